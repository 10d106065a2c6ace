// The career page of the player details popup: his seasons with the match
// figures of the competitions in the filter summed, his injuries and his
// suspensions.
#include "popups/CPopupPlayerDetails.h"

#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXListBox.h"

#include <iterator>

namespace {

constexpr int kCaptionTabs = 225;
constexpr int kWordsSet = 114;
constexpr int kNoneItem = 6;
constexpr int kInjurySet = 115;
constexpr int kInjuryStatusSet = 77;
constexpr int kSuspensionSet = 76;
// Season numbers count from here: 0 is shown as 1999 / 2000 and 3 as 2002 / 2003.
constexpr int kFirstSeasonYear = 1999;
constexpr int kCounters = 13;
constexpr COLORREF kRowColour = 0xFFFFFF;

// The thirteen counters of a competition's block: the twelve fields and the
// byte after them.
int Counter(const MATCHINFORMATION& info, int n)
{
    // Index 12 must go to the separate byte, as it lies beyond the last element of abyFields.
    return n < MATCH_INFORMATION_FIELD_COUNT ? info.abyFields[n] : info.byZero;
}

}  // namespace

// Draws the tabs before filling the lists, but the lists do not depend on them: without the tab
// bitmap they are still filled. The fill methods test for the player themselves, so nothing is
// read from him here.
void CPopupPlayerDetails::ShowHistoryPage()
{
    BeginPage(PAGE_HISTORY);
    if (CXSurface* pTabs = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnPTab.bmp") : nullptr) {
        const CAPTIONTAB tabs[] = {{1, 0, ID_CAREER, 0, 0, 0},
                                   {1, 1, ID_INJURIES, 0, 0, 0},
                                   {1, 2, ID_SUSPENSIONS, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionTabs, tabs);
    }
    FillCareerList();
    FillInjuryAndSuspensionLists();
    const uint32_t page[] = {ID_CAREER, ID_INJURIES, ID_SUSPENSIONS};
    EndPage(page, std::size(page));
}

// Adds one row for each career entry, summing its counters over the competitions chosen in
// m_dwHistoryFilter. A changed filter shows only after this has run again, as the sums are not
// kept.
void CPopupPlayerDetails::FillCareerList()
{
    CXListBox* pList = List(ID_CAREER);
    CDatabaseHandler* pDatabase = Database();
    if (!pList || !m_pPlayer)
        return;
    pList->StartRefill();
    for (const PLAYERCAREERENTRY* pEntry : m_pPlayer->m_Career.Items<PLAYERCAREERENTRY>()) {
        // An entry whose club cannot be found keeps its row and shows the placeholder word as the
        // club.
        const CClubDatabase* pClub = pDatabase ? pDatabase->GetClubFromID(pEntry->wClubId) : nullptr;
        int anSum[kCounters] = {};
        // Bit k of the filter stands for competition k: a filter of 5 adds up competitions 0 and
        // 2. With no bit set the season still gets its row, with zeros.
        for (int k = 0; k < PLAYER_CAREER_COMPETITIONS; ++k)
            if (m_dwHistoryFilter & (1u << k))
                for (int n = 0; n < kCounters; ++n)
                    anSum[n] += Counter(pEntry->aMatchInformation[k], n);
        const int nYear = kFirstSeasonYear + pEntry->bySeason;
        // The counters are not in column order, so arguments and format must be changed together.
        // The second bracketed pair shows counters 7 and 6 added, with counter 6 in brackets: 3
        // and 2 give "5 (2)". Counter 2 is summed but has no column.
        pList->AddString(kRowColour, "%d / %d\t%s\t%2d (%2d)\t%2d\t%2d\t%2d\t%2d\t%2d (%2d)\t%2d\t%2d\t%2d\t%2d", nYear,
                         nYear + 1, pClub ? pClub->GetName() : GetTableTextOrEmpty(kWordsSet, kNoneItem), anSum[0],
                         anSum[1], anSum[3], anSum[4], anSum[8], anSum[5], anSum[7] + anSum[6], anSum[6], anSum[9],
                         anSum[11], anSum[10], anSum[12]);
    }
    // Redrawing is switched on again only after the last row, followed by one scroll bar update
    // and one redraw.
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Rebuilds both lists from the player's histories with redrawing off, so that the rows do not
// appear one at a time. As with the reports, a missing list leaves the other one untouched too.
void CPopupPlayerDetails::FillInjuryAndSuspensionLists()
{
    CXListBox* pInjuries = List(ID_INJURIES);
    CXListBox* pSuspensions = List(ID_SUSPENSIONS);
    if (!pInjuries || !pSuspensions || !m_pPlayer)
        return;
    pInjuries->SetAutoRedraw(false);
    pSuspensions->SetAutoRedraw(false);
    pInjuries->ResetContent();
    pSuspensions->ResetContent();
    for (const INJURYENTRY* pEntry : m_pPlayer->m_InjuryHistory.Items<INJURYENTRY>()) {
        // The second date is the first plus the length in days: 20 January and 14 days give 3
        // February.
        const CDate back(CDate::Pack(pEntry->Date.wYear, pEntry->Date.byMonth, pEntry->Date.byDay), pEntry->wDays);
        // Each formatter hands back a rotating buffer: copy the first date.
        char szStart[32];
        std::snprintf(szStart, sizeof szStart, "%s", FormatDateRecord(pEntry->Date));
        pInjuries->AddString(kRowColour, "%s\t%s\t%s\t%s", szStart, FormatDate(back),
                             GetTableTextOrEmpty(kInjurySet, pEntry->byType),
                             GetTableTextOrEmpty(kInjuryStatusSet, CPlayerDatabase::GetInjuryStatus(pEntry->byType)));
    }
    for (const DISCIPLINARYENTRY* pEntry : m_pPlayer->m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>()) {
        const uint8_t byFlags = pEntry->abyData[DISCIPLINARYENTRY::MARKS];
        // The same choice of text as on the general page, made here from the flags stored with the
        // entry: the second text if the masked bit is set, otherwise the first.
        const uint8_t byMask = (byFlags & PLAYER_SUSPENDED_DOMESTIC) ? PLAYER_SUSPENDED_EUROPEAN : 2;
        pSuspensions->AddString(kRowColour, "%s\t%s\t%d", FormatDate(pEntry->GetDate()),
                                GetTableTextOrEmpty(kSuspensionSet, (byFlags & byMask) ? 2 : 1),
                                pEntry->abyData[9]);
    }
    for (CXListBox* pList : {pInjuries, pSuspensions}) {
        pList->SetAutoRedraw(true);
        pList->UpdateScrollBar();
        pList->Redraw();
    }
}
