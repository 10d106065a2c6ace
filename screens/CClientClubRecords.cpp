/*
 * Fills two lists for one club, the players who hold its records and the records of the club
 * itself, for the running season, a finished one or all time. OnInitDialog decodes the club and
 * season from the change parameter, adds the controls and calls Refresh. There UpdateSeasonData
 * gathers the figures into m_Records before the two fill methods turn them into rows, so the
 * loading has to come first. A new choice in the title bar does not refill the lists directly: it
 * gives the navigation bar a new parameter to open the screen with.
 */
#include "screens/CClientClubRecords.h"

#include "screens/ScreenLook.h"
#include "screens/CClientClubGeneral.h"

#include "popups/CPopupPlayerDetails.h"
#include "screens/ClubSeasonSummary.h"
#include "screens/PrintButtonOffer.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/CDate.h"
#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRowHeight = 16;
constexpr int kPlayerRecordSet = 26;
constexpr int kClubRecordSet = 25;
constexpr int kCaptionSet = 181;
constexpr int kWordsSet = 114;
constexpr int kNoneWord = 6;
// These words run won, drawn, lost, while the run bytes are kept as lost, won, drawn.
// FormatCompetitionRecord pairs the two orders.
constexpr int kWonWord = 7, kDrawnWord = 8, kLostWord = 9, kAllTimeWord = 10;
constexpr COLORREF kWhite = 0xFFFFFF;

constexpr int kListLeft = 0, kListRight = 624;
constexpr int kPlayerTop = 60, kPlayerBottom = 284;
// The club list runs from 324 to 500, which is room for the 11 rows of 16 that FillClubRecords
// knows. The 224 pixels of the player list hold 14 rows, so its 17 records need the scroll bar.
constexpr int kClubTop = kPlayerBottom + 40, kClubBottom = kPlayerBottom + 216;

// The run kinds as the club keeps them.
constexpr int kRunLost = 0, kRunWon = 1, kRunDrawn = 2;

// Offsets in a club's season summary.
constexpr size_t kSummarySlots = 16;
constexpr size_t kSummaryFees = 196;
// Three groups of six bytes, of which ReadSummary takes the last three of each.
constexpr size_t kSummaryRuns = 244;
constexpr size_t kSummaryMatches = 262;
// Two club ids packed into 32 bits, followed by the two goal counts in 16 bits.
constexpr size_t kSummaryHighest = 294;
// Three 32-bit crowds and then two 16-bit club ids, 16 bytes together.
constexpr size_t kSummaryAttendance = 300;

// {left, right, margin, colour, alignment, offset, heading, sort, hot}
// The holder column holds a club's longest runs in words ("Ganados (4)
// Empatados (2) Perdidos (1)"); the figure column a score or a crowd.
constexpr int kHolderLeft = 232, kFigureLeft = 480, kFigureRight = 600;
// Both lists use these columns, so a row of either is one text with three cells parted by tabs.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = kHolderLeft, .wHeaderID = TXT_RECORD},
    {.nLeft = kHolderLeft, .nRight = kFigureLeft, .wHeaderID = TXT_HOLDER},
    {.nLeft = kFigureLeft,
     .nRight = kFigureRight,
     .nTextMargin = 10,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_FIGURE},
    LISTCOLUMN_END_ROW,
};

const char* None() { return GetTableTextOrEmpty(kWordsSet, kNoneWord); }

// Puts the bytes together low byte first, so a value can be read from an unaligned offset: 01 02
// 00 00 gives 1 + 2 * 256 = 513. The top byte is made unsigned before its shift, because 128 or
// more shifted by 24 does not fit a signed int.
int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Club id 0 means no club. It gives an empty text, as does a missing database or a club that is
// not found, and FillClubRecords shows an empty text as the none word.
std::string ClubName(CDatabaseHandler* pDatabase, uint16_t wClub)
{
    const CClubDatabase* pClub = pDatabase && wClub ? pDatabase->GetClubFromID(wClub) : nullptr;
    return pClub ? pClub->GetShortName() : std::string();
}

}  // namespace

using Shown = CClientClubRecords::Shown;

// Indexed by the number of the label in its table-text set, so a row moved here has to move there
// too. The negative slots are no indexes into aSlots; FillPlayerRecords tests for them before it
// reads a slot.
const CClientClubRecords::PLAYERROW CClientClubRecords::kPlayerRows[kPlayerRowCount] = {
    {CLUB_RECORD_GOALS, Shown::Count},
    {CLUB_RECORD_RATING, Shown::Count},
    {CLUB_RECORD_BEST_MATCH_RATING, Shown::Count},
    {CLUB_RECORD_CARDS, Shown::Count},
    {CLUB_RECORD_BOOKINGS, Shown::Count},
    {CLUB_RECORD_SENDINGS_OFF, Shown::Count},
    {CLUB_RECORD_STARTS, Shown::Count},
    {CLUB_RECORD_SUBSTITUTE, Shown::Count},
    {CLUB_RECORD_YOUNGEST, Shown::Age},
    {CLUB_RECORD_OLDEST, Shown::Age},
    {CLUB_RECORD_MAN_OF_THE_MATCH, Shown::Count},
    {CLUB_RECORD_BEST_MATCH_GOALS, Shown::Count},
    {CLUB_RECORD_CLEAN_SHEETS, Shown::Count},
    {kFeeReceived, Shown::Money},
    {kFeePaid, Shown::Money},
    {CLUB_RECORD_VALUE, Shown::Money},
    {CLUB_RECORD_WAGE, Shown::Money},
};

CClientClubRecords& GetClubRecordsScreen()
{
    // One object serves each opening of the screen, so its members keep their values from the last
    // opening until OnInitDialog sets them again.
    static CClientClubRecords s_Screen;
    return s_Screen;
}

CClientClubRecords::CClientClubRecords() { m_wScreenID = SCREEN_CLUB_RECORDS; }

CClientClubRecords::~CClientClubRecords() = default;

// Null when the control is missing or is not a list box; the callers test for that.
CXListBox* CClientClubRecords::GetPlayerList() const
{
    return dynamic_cast<CXListBox*>(const_cast<CClientClubRecords*>(this)->FindControl(ID_PLAYER_LIST));
}

CXListBox* CClientClubRecords::GetClubList() const
{
    return dynamic_cast<CXListBox*>(const_cast<CClientClubRecords*>(this)->FindControl(ID_CLUB_LIST));
}

// Unpacks a summary by fixed offsets. A null or short record gives false before anything is read
// or written, so the caller's records stay as they were.
bool CClientClubRecords::ReadSummary(const uint8_t* pRecord, size_t nBytes, RECORDS& records)
{
    if (!pRecord || nBytes < static_cast<size_t>(club_season_summary::kBytes))
        return false;
    for (int i = 0; i < CLUB_RECORD_SLOTS; ++i) {
        // A slot is three 32-bit values, 12 bytes in all, so slot 2 starts at 16 + 24 = 40.
        const uint8_t* p = pRecord + kSummarySlots + 12 * i;
        records.aSlots[i] = CLUBRECORDENTRY{ReadI32(p), ReadI32(p + 4), ReadI32(p + 8)};
    }
    // Fee n lies at 196 + 12 * n: the one paid at 196, the one received at 208.
    const auto fee = [&](int n) {
        const uint8_t* p = pRecord + kSummaryFees + 12 * n;
        CLUBFEERECORD record;
        record.idPlayer = ReadI32(p);
        record.idClub = ReadI32(p + 4);
        record.nAmount = ReadI32(p + 8);
        return record;
    };
    // The season's fee paid, then received.
    records.Paid = fee(0);
    records.Received = fee(1);
    // The first three bytes of a group are skipped. Group 1 is read from 244 + 6 + 3 = 253 up to
    // 255. The live club's m_abyResultRuns is read with the same offset of 3.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 3; ++r)
            records.abyRuns[g][r] = pRecord[kSummaryRuns + 6 * g + 3 + r];
    // Copied as raw bytes; CLUBMATCHRECORD::Read picks out the single matches when the rows are
    // made.
    std::memcpy(records.abyMatches, pRecord + kSummaryMatches, sizeof records.abyMatches);
    records.nHighestClubs = ReadI32(pRecord + kSummaryHighest);
    records.wHighestGoals = ReadU16(pRecord + kSummaryHighest + 4);
    const uint8_t* p = pRecord + kSummaryAttendance;
    records.Attendance.nAverage = ReadI32(p);
    records.Attendance.nHighest = ReadI32(p + 4);
    records.Attendance.nLowest = ReadI32(p + 8);
    records.Attendance.wHighestOpponent = ReadU16(p + 12);
    records.Attendance.wLowestOpponent = ReadU16(p + 14);
    return true;
}

bool CClientClubRecords::OnInitDialog()
{
    m_pClub = CClientClubGeneral::ParameterClub(m_dwChangeParameter);
    const CCountryDatabase* pCountry = m_pClub ? m_pClub->GetCountry() : nullptr;
    // The index counts from 1999, so season year 2003 is index 4. An earlier year, or a club
    // without a country, gives 0.
    m_nCurrentSeason = pCountry ? std::max(0, pCountry->GetSeasonYear() - kSeasonBase) : 0;
    // The byte holds the index plus one, which leaves 0 free to mean that no season was asked for.
    // A byte of 5 asks for index 4; a byte of 0 gives -1 and so the current season.
    const int nAsked = static_cast<int>((m_dwChangeParameter >> 16) & 0xFF) - 1;
    // Anything past all time is all time.
    m_nSelectedSeason = nAsked < 0 ? m_nCurrentSeason : std::min(nAsked, m_nCurrentSeason + 1);
    // Without this, a summary not found in UpdateSeasonData would leave the figures of the club
    // shown before on the screen.
    m_Records = RECORDS();

    const bool bResult = screen_look::OpenOnClub(*this,
                                                 {CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION,
                                                  CGameTitlebar::SELECTOR_CLUB, kSeasonSelector},
                                                 m_pClub);
    const struct {
        uint32_t dwList, dwBar, dwUp;
        int nTop, nBottom;
    } kLists[] = {{ID_PLAYER_LIST, ID_PLAYER_BAR, 887, kPlayerTop, kPlayerBottom},
                  {ID_CLUB_LIST, ID_CLUB_BAR, 885, kClubTop, kClubBottom}};
    for (const auto& place : kLists) {
        // The bar is added before its list because the list's SetUp takes the pointer to it.
        auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 50, place.dwBar, nullptr));
        if (pBar)
            pBar->Create(place.dwUp, place.dwUp + 1, 16, false, 0);
        auto* pList = static_cast<CXListBox*>(
            AddControl(XCONTROL_LISTBOX, kListLeft, place.nTop, kListRight, place.nBottom, place.dwList, nullptr));
        // Only the player records lead somewhere: their rows are chosen and
        // a double click opens the holder.
        const bool bPlayers = place.dwList == ID_PLAYER_LIST;
        if (pList)
            pList->SetUp(kRowHeight, 6, g_hSmallFont, bPlayers ? LISTSTYLE_NOTIFY_DOUBLE_CLICK : 0, bPlayers, pBar, true,
                         nullptr, true, 0, false, false, false);
    }
    // Has to follow the loop above, since it sets the columns of both lists and fills them.
    Refresh(true);
    OfferPrintButton();
    return bResult;
}

void CClientClubRecords::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    // The colour boxes wait for a background of the screen's own; without one they are left out.
    if (!MakeOwnBackground())
        return;
    screen_look::DrawClubColourBoxes(m_pClub);
}

// Hands over the all-time word too. That choice stands for the index after the current season,
// which IsAllTime tests for.
void CClientClubRecords::FillSeasonSelector()
{
    CClientClubGeneral::FillSeasonSelector(m_nCurrentSeason, m_nSelectedSeason,
                                           GetTableTextOrEmpty(kWordsSet, kAllTimeWord));
}

// Takes the figures from the club object for the running season and all time, and from a stored
// summary for a finished season. Both ways fill a local RECORDS first and assign it to m_Records
// at the end, so a failure never leaves a mixture of old and new figures.
bool CClientClubRecords::UpdateSeasonData()
{
    if (!m_pClub)
        return false;
    const CClubDatabase& club = *m_pClub;
    if (m_nSelectedSeason >= m_nCurrentSeason) {
        // The running season's figures are raised from the squad as it is
        // now; all time adds them to the closed seasons' records.
        RECORDS records;
        std::copy(std::begin(club.m_aSeasonClubRecords), std::end(club.m_aSeasonClubRecords), records.aSlots);
        // The update is given the copy made above, so raising the figures for display does not
        // write into the club's own season slots.
        club.UpdateClubRecords(records.aSlots);
        const bool bAllTime = IsAllTime();
        if (bAllTime) {
            // The merge likewise works on a copy of the all-time slots, and the result then takes
            // the place of the season's figures.
            CLUBRECORDENTRY aAllTime[CLUB_RECORD_SLOTS];
            std::copy(std::begin(club.m_aClubRecords), std::end(club.m_aClubRecords), aAllTime);
            CDatabaseHandler::MergeClubRecords(aAllTime, records.aSlots);
            std::copy(std::begin(aAllTime), std::end(aAllTime), records.aSlots);
        }
        // Entries 0 and 1 are the season's fee paid and received, entries 2 and 3 the same for all
        // time.
        records.Paid = club.m_aFeeRecords[bAllTime ? 2 : 0];
        records.Received = club.m_aFeeRecords[bAllTime ? 3 : 1];
        std::memcpy(records.abyMatches, bAllTime ? club.m_abyStatistics : club.m_abySeasonStatistics,
                    sizeof records.abyMatches);
        records.nHighestClubs = bAllTime ? club.m_nRecordResult : club.m_nSeasonResult;
        records.wHighestGoals = bAllTime ? club.m_wRecordResult : club.m_wSeasonResult;
        // The season's longest runs start at byte 3 of their group, while the all-time ones have
        // an array of their own that starts at 0.
        for (int g = 0; g < 3; ++g)
            for (int r = 0; r < 3; ++r)
                records.abyRuns[g][r] = bAllTime ? club.m_abyBestRuns[g][r] : club.m_abyResultRuns[g][3 + r];
        records.Attendance = bAllTime ? club.m_RecordAttendance : club.m_SeasonAttendance;
        m_Records = records;
        return true;
    }
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    std::vector<uint8_t> summary;
    RECORDS records;
    // A summary is found by how many seasons ago it was: with current index 5 and selected index 3
    // the argument is 2. It is at least 1 here, as the branch above has taken the other cases.
    if (pDatabase && club_season_summary::Find(*pDatabase, club.GetID(), m_nCurrentSeason - m_nSelectedSeason, summary) &&
        ReadSummary(summary.data(), summary.size(), records)) {
        m_Records = records;
        return true;
    }
    DebugLog(0, "[CClientClubRecords::UpdateSeasonData] Could not find the relevant season history record!");
    return false;
}

// The result of UpdateSeasonData is not tested. After a failure the lists show what m_Records
// still holds, which on opening is a set of empty records.
void CClientClubRecords::Refresh(bool bRefillSeasons)
{
    UpdateSeasonData();
    ShowAllControls(false);
    if (bRefillSeasons)
        FillSeasonSelector();
    ConstructScreen();
    RestoreBackground(0, 0, Width(), Height());
    const struct {
        CXListBox* pList;
        int nTop, nBottom;
    } kLists[] = {{GetPlayerList(), kPlayerTop, kPlayerBottom}, {GetClubList(), kClubTop, kClubBottom}};
    for (const auto& place : kLists)
        if (place.pList)
            place.pList->SetUpColumns(kListLeft, place.nTop, kListRight, place.nBottom, kColumns, false, false,
                                      place.nBottom - place.nTop, false);
    FillClubRecords();
    FillPlayerRecords();
    ShowAllControls(true);
    // The tabs come after RestoreBackground, which covers the whole screen and would paint over
    // them.
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // Above the lists' heading rows.
        const CXListBox* pPlayers = GetPlayerList();
        // With a heading row of 16 the tabs stand at 60 - 16 - 17 = 27 and 324 - 16 - 17 = 291.
        const int nHeader = pPlayers ? pPlayers->m_nHeaderHeight : kRowHeight;
        const CAPTIONTAB tabs[] = {{2, 0, 0, kListLeft, kPlayerTop - nHeader - 17, 232},
                                   {2, 1, 0, kListLeft, kClubTop - nHeader - 17, 232},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, kCaptionSet, tabs);
    }
}

// The label table decides how many rows there are: the loop ends at the first missing label. The
// item data of a row is the holder's player id, or 0 without a holder, and OnDoubleClicked reads
// it back.
void CClientClubRecords::FillPlayerRecords()
{
    CXListBox* pList = GetPlayerList();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList)
        return;
    pList->StartRefill();
    for (int nRow = 0;; ++nRow) {
        const char* pszLabel = GetTableText(kPlayerRecordSet, nRow);
        if (!pszLabel)
            break;
        // A label past the known rows still gets its row, but kPlayerRows must not be read beyond
        // its end.
        if (nRow >= kPlayerRowCount) {
            DebugLog(0, "Club Details : [tabDisplayRecords] Unrecognised Record.");
            const int nAdded = pList->AddString(kWhite, "%s\t%s\t%s", pszLabel, None(), None());
            if (nAdded >= 0)
                pList->SetItemData(nAdded, 0);
            continue;
        }
        const PLAYERROW& row = kPlayerRows[nRow];
        int32_t idPlayer = 0, nValue = 0;
        if (row.nSlot == kFeeReceived || row.nSlot == kFeePaid) {
            const CLUBFEERECORD& fee = row.nSlot == kFeePaid ? m_Records.Paid : m_Records.Received;
            idPlayer = fee.idPlayer;
            nValue = fee.nAmount;
        } else {
            idPlayer = m_Records.aSlots[row.nSlot].nData1;
            nValue = m_Records.aSlots[row.nSlot].nMeasure;
        }
        // A record counts only with a positive player id and a figure other than 0. Otherwise, or
        // when the player is not found, both cells show the none word.
        const CPlayerDatabase* pPlayer =
            pDatabase && idPlayer > 0 && nValue != 0 ? pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(idPlayer)) : nullptr;
        int nAdded;
        if (!pPlayer) {
            nAdded = pList->AddString(kWhite, "%s\t%s\t%s", pszLabel, None(), None());
        } else {
            std::string value;
            // An age has its years from bit 16 up: 17 years is 17 * 65536 plus the months and
            // days, and the shift gives 17 back.
            switch (row.shown) {
            case Shown::Count: value = std::to_string(nValue); break;
            // The slot keeps years, months and days; the years are shown.
            case Shown::Age: value = std::to_string(nValue >> 16); break;
            case Shown::Money: value = FormatMoney(nValue, 0, 0, MONEY_AS_STORED, 0, 1); break;
            }
            nAdded = pList->AddString(kWhite, "%s\t%s\t%s", pszLabel, pPlayer->GetShortName(), value.c_str());
        }
        if (nAdded >= 0)
            pList->SetItemData(nAdded, pPlayer ? static_cast<uint32_t>(idPlayer) : 0);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// The goals are turned round when the shown club was away, so a match that ended 1 - 3 reads 3 - 1
// for the away club.
void CClientClubRecords::FormatMatchRecord(const CLUBMATCHRECORD& record, std::string& opponent,
                                           std::string& score) const
{
    opponent.clear();
    score.clear();
    // A margin of 0 marks an entry that holds no match.
    if (!m_pClub || record.nMargin == 0)
        return;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    char szScore[16];
    if (record.wHomeClub == m_pClub->GetID()) {
        opponent = ClubName(pDatabase, record.wAwayClub);
        std::snprintf(szScore, sizeof szScore, "%d - %d", record.byHomeGoals, record.byAwayGoals);
    } else if (record.wAwayClub == m_pClub->GetID()) {
        opponent = ClubName(pDatabase, record.wHomeClub);
        std::snprintf(szScore, sizeof szScore, "%d - %d", record.byAwayGoals, record.byHomeGoals);
    } else {
        return;
    }
    score = szScore;
}

// Rebuilds a match record from the packed values so that FormatMatchRecord can do the rest. Club 3
// at home to club 5 is kept as 3 + 5 * 65536 = 327683, and goals of 4 and 2 as 4 + 2 * 256 = 516.
// The margin set here is a mere mark, as the real one would hide a 3 - 3.
void CClientClubRecords::FormatHighestScoringMatch(std::string& opponent, std::string& score) const
{
    CLUBMATCHRECORD match;
    match.wHomeClub = static_cast<uint16_t>(m_Records.nHighestClubs & 0xFFFF);
    match.wAwayClub = static_cast<uint16_t>(static_cast<uint32_t>(m_Records.nHighestClubs) >> 16);
    match.byHomeGoals = static_cast<uint8_t>(m_Records.wHighestGoals & 0xFF);
    match.byAwayGoals = static_cast<uint8_t>(m_Records.wHighestGoals >> 8);
    // Any scored match counts, a draw too.
    match.nMargin = match.byHomeGoals + match.byAwayGoals > 0 ? 1 : 0;
    FormatMatchRecord(match, opponent, score);
}

// Runs of 0 are left out. With 4 won, 0 drawn and 1 lost the text is the won word with (4), a
// space, and the lost word with (1).
std::string CClientClubRecords::FormatCompetitionRecord(int nGroup) const
{
    std::string text;
    if (nGroup < 0 || nGroup >= 3)
        return text;
    const struct {
        int nWord, nRun;
    } kWords[] = {{kWonWord, kRunWon}, {kDrawnWord, kRunDrawn}, {kLostWord, kRunLost}};
    for (const auto& word : kWords) {
        const int nValue = m_Records.abyRuns[nGroup][word.nRun];
        if (nValue == 0)
            continue;
        char szPart[64];
        std::snprintf(szPart, sizeof szPart, "%s%s (%d)", text.empty() ? "" : " ",
                      GetTableTextOrEmpty(kWordsSet, word.nWord), nValue);
        text += szPart;
    }
    return text;
}

// The row numbers in the switch follow the order of the labels in the table text, so the two have
// to be changed together.
void CClientClubRecords::FillClubRecords()
{
    CXListBox* pList = GetClubList();
    if (!pList)
        return;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    pList->StartRefill();
    // Used for both cells, so a record with no match or crowd shows the none word instead of a
    // blank.
    const auto cell = [](const std::string& text) { return text.empty() ? std::string(None()) : text; };
    const CLUBATTENDANCE& crowd = m_Records.Attendance;
    for (int nRow = 0;; ++nRow) {
        const char* pszLabel = GetTableText(kClubRecordSet, nRow);
        if (!pszLabel)
            break;
        std::string second, third;
        switch (nRow) {
        // The matches are not stored in the order of the rows: rows 0 to 3 read entries 2, 0, 3
        // and 1.
        case 0: FormatMatchRecord(CLUBMATCHRECORD::Read(m_Records.abyMatches, 2), second, third); break;
        case 1: FormatMatchRecord(CLUBMATCHRECORD::Read(m_Records.abyMatches, 0), second, third); break;
        case 2: FormatMatchRecord(CLUBMATCHRECORD::Read(m_Records.abyMatches, 3), second, third); break;
        case 3: FormatMatchRecord(CLUBMATCHRECORD::Read(m_Records.abyMatches, 1), second, third); break;
        case 4:
        case 5:
        // Rows 4, 5 and 6 are the run groups 0, 1 and 2: all, home and away matches.
        case 6: second = FormatCompetitionRecord(nRow - 4); break;
        case 7: FormatHighestScoringMatch(second, third); break;
        case 8:
            // A crowd of 0 counts as no record, and its cells stay empty.
            if (crowd.nHighest > 0) {
                second = ClubName(pDatabase, crowd.wHighestOpponent);
                third = FormatThousands(crowd.nHighest);
            }
            break;
        case 9:
            if (crowd.nAverage > 0)
                second = FormatThousands(crowd.nAverage);
            break;
        case 10:
            if (crowd.nLowest > 0) {
                second = ClubName(pDatabase, crowd.wLowestOpponent);
                third = FormatThousands(crowd.nLowest);
            }
            break;
        default:
            DebugLog(0, "Club Details : [tabDisplayRecords] Unrecognised Record.");
            break;
        }
        const int nAdded = pList->AddString(kWhite, "%s\t%s\t%s", pszLabel, cell(second).c_str(), cell(third).c_str());
        if (nAdded >= 0)
            pList->SetItemData(nAdded, static_cast<uint32_t>(nRow));
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

void CClientClubRecords::OnDoubleClicked(uint32_t dwID)
{
    const CXListBox* pList = GetPlayerList();
    const int nRow = pList ? pList->GetSelection() : -1;
    if (dwID != ID_PLAYER_LIST || nRow < 0)
        return;
    // A row without a holder carries 0, so it ends at the null test below.
    const auto idPlayer = static_cast<ID_PLAYER>(pList->GetItemData(nRow));
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CPlayerDatabase* pPlayer = pDatabase && idPlayer ? pDatabase->GetPlayerFromID(idPlayer) : nullptr;
    if (!pPlayer)
        return;
    if (pPlayer->IsRetired()) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, kRetiredMessage);
        return;
    }
    GetPlayerDetailsPopup().Show(pPlayer, 0, false);
}

void CClientClubRecords::OnSelChange(uint32_t dwID)
{
    uint32_t dwParameter = 0;
    // False leaves the control to the base class. True with a parameter of 0 changes nothing, so
    // the screen stays as it is.
    if (!CClientClubGeneral::ReadClubSelectors(dwID, m_pClub, m_nSelectedSeason, dwParameter))
        CGameClient::OnSelChange(dwID);
    else if (dwParameter)
        g_pNavigationBar->SetNextClient(this, dwParameter);
}

void CClientClubRecords::OnPrint() { PrintControl(ID_PLAYER_LIST); }
