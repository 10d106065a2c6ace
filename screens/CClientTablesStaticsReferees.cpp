/*
 * Builds a division's referee table from the stored match headers. FillTable goes over the
 * headers, keeps those whose competition kind passes the filter and in which the home or the away
 * club plays in the division, and lets AddRefereeMatch sum them into m_Totals. A second pass turns
 * the totals into rows. The count of totals sets m_nListRows, from which ListBottom derives the
 * list's height, so the counting has to come before the column layout and the layout before the
 * rows.
 */
#include "screens/CClientTablesStaticsReferees.h"

#include "shell/CGame.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/root/MatchRecords.h"
#include "world/matches/CMatchRecordBook.h"
#include "xframework/CXListBox.h"

#include <algorithm>

namespace {

constexpr int kRowHeight = 16;
constexpr int kListTop = 60;
constexpr int kCaptionSet = 166;
// "Nothing to show yet".
constexpr int kEmptyTextSet = 114, kEmptyTextItem = 26;
constexpr COLORREF kText = 0xFFFFFF;
// Places of the figures inside a result's abyRefereeStatistics; they must agree with the order in
// which the array is filled.
constexpr int kBookings = 0, kSendingsOff = 1, kFouls = 2, kPenalties = 3;

const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 176, .nTextMargin = 4, .wHeaderID = TXT_REFEREE, .bySortType = LISTSORT_AFTER_BLANK},
    {.nLeft = 176, .nRight = 214, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_MATCHES,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 214, .nRight = 238, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_BOOKINGS_GIVEN,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 238, .nRight = 262, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED,
     .wHeaderID = TXT_SENDINGS_OFF_GIVEN, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 262, .nRight = 300, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_FOULS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 300, .nRight = 338, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_PENALTIES_GIVEN,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};

}  // namespace

CClientTablesStaticsReferees::CClientTablesStaticsReferees() { m_wScreenID = SCREEN_TABLES_REFEREES; }

const LISTCOLUMN* CClientTablesStaticsReferees::Columns() const { return kColumns; }

int CClientTablesStaticsReferees::ListBottom() const { return kListTop + kRowHeight * m_nListRows; }

bool CClientTablesStaticsReferees::OnInitDialog()
{
    // One row stands in until FillTable has counted the referees: ListBottom then gives 60 + 16 *
    // 1 = 76.
    m_nListRows = 1;
    return OpenList({CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION}, ParameterDivision(), false,
                    kInitialFilter);
}

void CClientTablesStaticsReferees::AddRefereeMatch(std::vector<REFEREETOTALS>& totals,
                                                   const MATCHHISTORYHEADER& header)
{
    auto found = std::find_if(totals.begin(), totals.end(),
                              [&](const REFEREETOTALS& entry) { return entry.wRefereeID == header.wRefereeID; });
    if (found == totals.end()) {
        totals.push_back(REFEREETOTALS());
        // push_back may move the vector's storage, so the iterator is taken afresh rather than
        // reused.
        found = totals.end() - 1;
        found->wRefereeID = header.wRefereeID;
    }
    const uint8_t* pFigures = header.Result.abyRefereeStatistics;
    ++found->nMatches;
    found->nBookings += pFigures[kBookings];
    found->nSendingsOff += pFigures[kSendingsOff];
    found->nFouls += pFigures[kFouls];
    found->nPenalties += pFigures[kPenalties];
}

void CClientTablesStaticsReferees::FillTable()
{
    CXListBox* pList = GetList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList || !pDatabase)
        return;
    ClearList(*pList);
    m_Totals.clear();
    // The test for m_pDivision keeps a club without a division from matching when no division is
    // chosen, as two null pointers would compare equal.
    auto ofDivision = [&](ID_CLUB idClub) {
        const CClubDatabase* pClub = pDatabase->GetClubFromID(idClub);
        return pClub && m_pDivision && pClub->m_pDivision == m_pDivision;
    };
    pDatabase->MatchRecords().ReadAllMatchHeaders([&](const MATCHHISTORYHEADER& header) {
        // The bound comes first because shifting a 32-bit mask by 32 or more is undefined. With
        // the mask at 1, kind 0 passes and kind 2 does not. A match between two clubs of the
        // division counts once.
        if (header.byMatchKind < 32 && (m_nFilter >> header.byMatchKind & 1u) &&
            (ofDivision(header.wHomeClub) || ofDivision(header.wAwayClub)))
            AddRefereeMatch(m_Totals, header);
    });
    // The list stands as high as its rows.
    m_nListRows = ListRows(static_cast<int>(m_Totals.size()));
    // ListBottom reads m_nListRows, set just above: 10 referees end the list at 60 + 160 = 220,
    // none at 252 (12 rows) and 40 at 444 (24 rows).
    pList->SetUpColumns(0, kListTop, 640, ListBottom(), kColumns, true, false, ListBottom() - kListTop, false);
    for (const REFEREETOTALS& entry : m_Totals) {
        // A referee id the database does not know still gets its row, under a question mark.
        const CRefereeDatabase* pReferee = pDatabase->FindReferee(entry.wRefereeID);
        const int nRow = pList->AddString(kText, "%s\t%d\t%d\t%d\t%d\t%d", pReferee ? pReferee->GetName() : "?",
                                          entry.nMatches, entry.nBookings, entry.nSendingsOff, entry.nFouls,
                                          entry.nPenalties);
        if (nRow >= 0)
            pList->SetItemData(nRow, entry.wRefereeID);
    }
    // Before the first match there is no referee to list: the empty list says
    // so, as the game's other empty lists do.
    if (m_Totals.empty())
        pList->AddString(kText, "%s", GetTableTextOrEmpty(kEmptyTextSet, kEmptyTextItem));
    EndFill(*pList, kCaptionSet);
}
