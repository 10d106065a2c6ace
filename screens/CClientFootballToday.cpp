/*
 * Builds the manager's daily page: a calendar with marked days, the chosen day's diary followed by
 * the notices, a mail count, and either two graphs for a manager with a club or a vacancy list for
 * one without. OnInitDialog creates the controls and then fills them from the loaded database;
 * controls of the layout not used stay null, which the handlers test. BuildDiaryRows supplies both
 * the diary text and the calendar marks. The end of a scenario sets a flag and reopens the page,
 * whose OnInitDialog then asks for the restart.
 */
#include "screens/CClientFootballToday.h"

#include "screens/ScreenLook.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/CompetitionNames.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScenarioObjectives.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXCalendar.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Table-text sets of this screen.
constexpr int kNoticeTextSet = 0;
constexpr int kDiaryTextSet = 1;
constexpr int kMailFolderSet = 2;
constexpr int kCaptionSet = 3;
constexpr int kWordSet = 114;
// Read with the month number itself, 1 to 12, unlike the short names below, which are read with
// the month number less one.
constexpr int kMonthNameSet = 128;
constexpr int kShortMonthSet = 130;
// Read with the country's ID as the item number.
constexpr int kCountryNameSet = 92;

// Messages of the message box: a club whose screen cannot be opened, and
// the end of a scenario.
constexpr int kClubNotShown = 66;
// These two numbers are also how OnEndMessageBoxPopup recognises that the closed box was the end
// of a scenario.
constexpr int kScenarioFailed = 150;
constexpr int kScenarioAchieved = 151;

// Items of the diary set.
enum : int {
    // Only the items used by name are listed; EventRow picks others, between 4 and 19, by number.
    DIARY_SEASON_START = 0,
    DIARY_SEASON_END = 1,
    DIARY_FRIENDLY = 2,
    DIARY_LEAGUE_MATCH = 3,
    DIARY_CONTRACT_ENDS = 20,
    DIARY_PLAY_OFF = 21,
};
// Items of the word set: the venue from the human club's side.
constexpr int kWordHome = 0;
constexpr int kWordAway = 1;
constexpr int kWordNeutral = 35;

// Scroll bars of the three lists and their arrows.
constexpr uint32_t kDiaryBar = 901, kMailBar = 902, kVacancyBar = 903;

// One cell of the icon picture, in which four icons stand one below the other.
constexpr int kIconWidth = 20;
constexpr int kIconHeight = 13;
constexpr int kRowHeight = 16;

// Each line colour is used twice, for the graph line and for the strip under its toggle button, so
// that the two match.
constexpr COLORREF kPointsColour = 0xff294a;
constexpr COLORREF kPositionColour = 0x2121ff;
constexpr COLORREF kBalanceColour = 0xff294a;
constexpr COLORREF kProjectionColour = 0x5a8cff;
constexpr COLORREF kAxisColour = plat::RGB(111, 156, 192);
constexpr COLORREF kLabelColour = plat::RGB(242, 242, 234);
constexpr COLORREF kRowColour = plat::RGB(242, 242, 234);
constexpr COLORREF kDefaultClubColour = 0x9d37;

// The weekly finance records shown before the projection.
constexpr int kFinanceRecordsShown = 5;
// Five closed months give six values, the opening balance and five month ends, which leaves room
// for up to six projected months.
constexpr int kGraphPoints = 12;

// Bytes of a division history record the position graph draws.
constexpr int kHistoryPoints = 20;
// Byte positions within one record of HISTORY_RECORD_BYTES. A position of 0 marks a record not yet
// written.
constexpr int kHistoryPosition = 21;
constexpr int kDaysAWeek = 7;

// The first column is for the icon alone. OnClicked tells by it whether a click toggles the mark
// of a notice or opens the notice's screen.
const LISTCOLUMN kDiaryColumns[] = {
    {.nLeft = 0, .nRight = 18, .wHeaderID = TXT_NOTICE_MARK},
    {.nLeft = 18, .nRight = 286, .nTextMargin = 6, .wHeaderID = TXT_DIARY_AND_NOTICES},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kMailColumns[] = {
    {.nLeft = 0, .nRight = 172, .nTextMargin = 6, .wHeaderID = TXT_FOLDER},
    {.nLeft = 172, .nRight = 226, .nTextMargin = 10, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_TOTAL_LETTERS},
    {.nLeft = 226, .nRight = 286, .nTextMargin = 10, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_UNREAD},
    LISTCOLUMN_END_ROW,
};
// The sort types matter for the date column: compared as text, dates would not come out in order
// of time.
const LISTCOLUMN kVacancyColumns[] = {
    {.nLeft = 0, .nRight = 80, .nTextMargin = 8, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_DATE,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 80, .nRight = 290, .nTextMargin = 6, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT},
    {.nLeft = 290, .nRight = 430, .nTextMargin = 6, .wHeaderID = TXT_COUNTRY, .bySortType = LISTSORT_TEXT},
    {.nLeft = 430, .nRight = 592, .nTextMargin = 6, .wHeaderID = TXT_DIVISION, .bySortType = LISTSORT_TEXT},
    LISTCOLUMN_END_ROW,
};
const CALENDARDAYNAME kDayNames[] = {
    {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {CALENDAR_DAY_NAMES_END, 0, 0},
};

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// Formats may use up to five %s. Those a format does not use are passed as empty texts, which
// snprintf ignores; a longer row is cut to the size of the buffer.
std::string Format(const char* pszFormat, const char* a, const char* b = "", const char* c = "",
                   const char* d = "", const char* e = "")
{
    char szRow[LISTBOX_ROW_TEXT_SIZE];
    std::snprintf(szRow, sizeof szRow, pszFormat, a, b, c, d, e);
    return szRow;
}

// The fixture row of the diary: text, venue word, opponent and, once played,
// the result word and the score.
std::string FixtureRow(CDatabaseHandler& database, const CClubDatabase& club, const CDate& date)
{
    // GetFixtureOpponent fills both: the fixture record and its kind. Kind 0 means a league
    // fixture, and any other is read as a cup fixture, so the casts below depend on nKind.
    void* pFixture = nullptr;
    int nKind = 0;
    const CClubDatabase* pOpponent = database.GetFixtureOpponent(club.GetID(), date, 0, 2, &pFixture, &nKind);
    if (!pOpponent || !pFixture)
        return {};
    ID_CLUB idHome = 0;
    ID_GROUND idGround = 0;
    int8_t cHome = -1, cAway = -1;
    bool bPlayed = false;
    const char* pszText = "";
    char szCompetition[64] = {};
    if (nKind == 0) {
        const auto* pLeague = static_cast<const CDivisionFixturesDatabase*>(pFixture);
        idHome = pLeague->GetHomeClubID();
        idGround = pLeague->GetGroundID();
        cHome = static_cast<int8_t>(pLeague->GetHomeGoals());
        cAway = static_cast<int8_t>(pLeague->GetAwayGoals());
        bPlayed = pLeague->IsPlayed();
        // The round byte tells a play-off from a league match; the state byte
        // only says whether it has been played.
        pszText = Text(kDiaryTextSet,
                       pLeague->GetRound() == DIVISION_FIXTURE_PLAYOFF ? DIARY_PLAY_OFF : DIARY_LEAGUE_MATCH);
    } else {
        const auto* pCup = static_cast<const CCupFixturesDatabase*>(pFixture);
        idHome = pCup->GetHomeClubID();
        idGround = pCup->GetGroundID();
        cHome = static_cast<int8_t>(pCup->GetHomeGoals());
        cAway = static_cast<int8_t>(pCup->GetAwayGoals());
        bPlayed = pCup->IsPlayed();
        // A fixture without a cup leaves szCompetition empty and is therefore shown as a friendly.
        if (pCup->GetCup())
            FormatCompetitionName(pCup->GetCup(), &database, szCompetition, sizeof szCompetition);
        pszText = szCompetition[0] ? szCompetition : Text(kDiaryTextSet, DIARY_FRIENDLY);
    }
    const CClubDatabase* pHome = database.GetClubFromID(idHome);
    // Home or away holds only on the home club's own ground. On any other ground the venue word is
    // the neutral one, whichever club is named as the host.
    const bool bAtHomeGround = pHome && idGround == pHome->m_wHomeGroundId;
    const bool bHumanAtHome = idHome == club.GetID();
    const char* pszVenue =
        Text(kWordSet, !bAtHomeGround ? kWordNeutral : bHumanAtHome ? kWordHome : kWordAway);
    // The leading tab leaves the first column free for the icon. Without a played match the row
    // ends at the opponent's name.
    if (!bPlayed)
        return Format("\t%s : %s : %s", pszText, pszVenue, pOpponent->GetName());
    char szScore[32];
    // The side passed is 0 when the human's club is at home and 1 when it is away.
    const char* pszResult = FormatFixtureScore(bHumanAtHome ? 0 : 1, szScore, sizeof szScore, cHome, cAway, 0);
    return Format("\t%s : %s : %s : %s %s", pszText, pszVenue, pOpponent->GetName(), pszResult ? pszResult : "",
                  szScore);
}

// An ID that belongs to no player gives an empty name, so the event's row still appears without
// one.
const char* PersonName(CDatabaseHandler& database, uint32_t idPerson)
{
    if (const CPlayerDatabase* pPlayer = database.GetPlayerFromID(idPerson))
        return pPlayer->GetShortName();
    return "";
}

// The diary row of an event that concerns the club; empty for a type the
// diary does not show.
std::string EventRow(CDatabaseHandler& database, const CEventsDatabase& event)
{
    const uint8_t byType = event.GetType();
    switch (byType) {
    case 0:
        return Format("\t%s", Text(kDiaryTextSet, 7));
    case 25:
    case 26:
    case 27:
    case 28:
    case 29: {
        // Indexed by the type less 25, so type 27 takes the third entry, item 6. The order here
        // must follow the case labels above.
        static const int kItems[] = {8, 9, 6, 4, 5};
        return Format("\t%s : %s", Text(kDiaryTextSet, kItems[byType - 25]), PersonName(database, event.GetDataID()));
    }
    case 30:
    case 33:
    case 34:
    case 35:
    case 36:
    case EVENT_BLOCKED_PERIOD_START:
    case EVENT_BLOCKED_PERIOD_END: {
        // Indexed by the type less 30: type 33 gives item 11. The two zeros only fill the places
        // of types 31 and 32, which have no case here and never reach the table.
        static const int kItems[] = {10, 0, 0, 11, 12, 13, 14, 15, 16};
        return Format("\t%s", Text(kDiaryTextSet, kItems[byType - 30]));
    }
    case EVENT_CUP_ROUND:
        return Format("\t%s", Text(kDiaryTextSet, 17));
    case 43:
    case 44:
        return Format("\t%s", Text(kDiaryTextSet, byType == 43 ? 18 : 19));
    default:
        // The empty row tells BuildDiaryRows to leave the event out, so it does not mark the day
        // in the calendar either.
        return {};
    }
}

}  // namespace

// The same object is used at each visit, so the flags that ask for a restart or a continue live on
// from one opening to the next.
CClientFootballToday& GetFootballTodayScreen()
{
    static CClientFootballToday s_Screen;
    return s_Screen;
}

CClientFootballToday::CClientFootballToday() { m_wScreenID = SCREEN_FOOTBALL_TODAY; }

CClientFootballToday::~CClientFootballToday() { FreeIcons(); }

// Collects all that happens on one day, without notices or icons. FillDayDiary shows the rows and
// BuildMonthMarks only asks whether there are any, so a new kind of row marks its days with no
// further change.
std::vector<std::string> CClientFootballToday::BuildDiaryRows(CDatabaseHandler& database, const CSaveGame& human,
                                                              const CDate& date)
{
    std::vector<std::string> rows;
    const CClubDatabase* pClub = human.GetClub();
    // A manager out of work has no club to give the country, so his own is used, and the season
    // dates still appear.
    const CCountryDatabase* pCountry = pClub ? pClub->m_pCountry : human.GetCountry();
    if (pCountry) {
        if (pCountry->GetSeasonStartDate() == date)
            rows.push_back(Format("\t%s", Text(kDiaryTextSet, DIARY_SEASON_START)));
        if (pCountry->GetSeasonEndDate() == date)
            rows.push_back(Format("\t%s", Text(kDiaryTextSet, DIARY_SEASON_END)));
    }
    // The fixture, the events and the contracts all depend on a club; without one only the season
    // dates are listed.
    if (!pClub)
        return rows;
    if (std::string fixture = FixtureRow(database, *pClub, date); !fixture.empty())
        rows.push_back(fixture);
    for (const CCountryDatabase* pEventCountry : database.GetCountries().Items<CCountryDatabase>())
        for (const CEventsDatabase* pEvent : pEventCountry->GetEvents().Items<CEventsDatabase>()) {
            // Leaves the loop at the first later event, which counts on each country's events
            // standing in order of date.
            if (pEvent->GetDate() > date)
                break;
            if (pEvent->GetDate() == date && pEvent->IsClubEvent(pClub))
                if (std::string row = EventRow(database, *pEvent); !row.empty())
                    rows.push_back(row);
        }
    for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_Contract.dwEndDate == date.GetValue())
            rows.push_back(Format("\t%s : %s", Text(kDiaryTextSet, DIARY_CONTRACT_ENDS), pPlayer->GetShortName()));
    return rows;
}

// Sets bit n for day n, so day 1 is the value 2, day 31 is the top bit and bit 0 stays unused. It
// builds the full diary of each day in the month, so the cost grows with the events, players and
// days.
uint32_t CClientFootballToday::BuildMonthMarks(CDatabaseHandler& database, const CSaveGame& human, const CDate& month)
{
    uint32_t dwMarks = 0;
    CDate day(month.GetYear(), month.GetMonth(), 1);
    const int nDays = day.GetDaysInMonth();
    for (int nDay = 1; nDay <= nDays; ++nDay) {
        day.SetDay(nDay);
        // The shifted 1 is unsigned, so that day 31 can use the highest bit.
        if (!BuildDiaryRows(database, human, day).empty())
            dwMarks |= 1u << nDay;
    }
    return dwMarks;
}

// Maps a notice code to the screen that deals with it: code 3 leads to screen 33. A code outside
// the table, or one with the entry -1 such as 17, has no screen, and OpenNotice then does nothing.
int CClientFootballToday::GetNoticeScreen(int nCode)
{
    static const int kScreens[] = {27, 7, 7, 33, 37, 4, 5, 38, 32, 35, 36, 21, 20, 28, 17, 39, 26, -1, 17, 17};
    return nCode >= 0 && nCode < static_cast<int>(std::size(kScreens)) ? kScreens[nCode] : -1;
}

int CClientFootballToday::GetNoticeIcon(uint8_t byState)
{
    // The mark is tested first, so a notice that is both marked and read shows the mark.
    if (byState & NOTICE_MARKED)
        return ICON_NOTICE_MARKED;
    return byState ? ICON_NOTICE_READ : ICON_NOTICE_UNREAD;
}

// An unread notice becomes marked, and a marked one loses only the mark bit and keeps the others.
// A notice that is read but not marked stays as it is, so the value 1 comes back as 1.
uint8_t CClientFootballToday::ToggleNoticeMark(uint8_t byState)
{
    if (byState == 0)
        return NOTICE_MARKED;
    if (byState & NOTICE_MARKED)
        return static_cast<uint8_t>(byState & ~NOTICE_MARKED);
    return byState;
}

// The animations go first, because they were set up on the calendar picture freed after them.
void CClientFootballToday::FreeIcons()
{
    for (auto& pIcon : m_apDiaryIcons)
        pIcon.reset();
    m_pCalendarIcons.reset();
    m_pMonthButtons.reset();
}

// Draws the fixed parts for one of two layouts. Must run before the controls are shown on top, and
// bHasClub must agree with the choice OnInitDialog makes for the controls.
void CClientFootballToday::BuildBackground(bool bHasClub)
{
    if (!SetBackgroundBitmap("bgMain.bmp") || !MakeOwnBackground())
        return;
    if (bHasClub) {
        screen_look::ShadePanel(*this, 10, 280, 310, 470);
        screen_look::ShadePanel(*this, 330, 280, 630, 470);
        // Under each line's toggle a strip of the line's colour ties the
        // two together.
        const std::pair<int, COLORREF> kStrips[] = {
            {8, kPositionColour}, {98, kPointsColour}, {330, kBalanceColour}, {420, kProjectionColour}};
        // The buttons are 84 wide and 26 high, so a strip of 80 starting 2 in and 27 down is
        // centred just below its button. The x values must match those in AddGraphButtons.
        for (const auto& [x, crColour] : kStrips)
            m_pBackground->FillGradient(x + 2, kBottomButtonY + 27, 80, 3, crColour, crColour);
    } else {
        // One panel across both holds the vacancies, set in as the graphs are.
        screen_look::ShadePanel(*this, 10, 280, 630, 470);
    }
    CXSurface* pTabs = GetCaptionTabBitmap();
    if (!pTabs)
        return;
    // The lists carry their own headers; the graphs and the vacancies get a
    // caption tab each.
    static const CAPTIONTAB kWithClub[] = {
        {2, 3, 0, 16, 284, 200},
        {2, 4, 0, 336, 284, 200},
        {0, 0, 0, 0, 0, 0},
    };
    static const CAPTIONTAB kWithoutClub[] = {
        {2, 5, 0, 16, 284, 220},
        {0, 0, 0, 0, 0, 0},
    };
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, bHasClub ? kWithClub : kWithoutClub);
}

// Makes a list together with its scroll bar and arrows. The bar comes first because the list is
// handed it in SetUp; the list asks for notice of selections and double clicks, which lead to
// OnClicked and OnDoubleClicked.
CXListBox* CClientFootballToday::AddList(uint32_t dwID, uint32_t dwBarID, uint32_t dwUpID, uint32_t dwDownID,
                                         int nLeft, int nTop, int nRight, int nBottom, const LISTCOLUMN* pColumns)
{
    auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwUpID, dwDownID, 16, false, 0);
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (!pList)
        return nullptr;
    pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, pBar,
                 true, nullptr, true, 0, false, false, false);
    pList->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, false, false, nBottom - nTop, false);
    pList->SetAutoRedraw(true);
    return pList;
}

// Must be called after both graphs were made, since each button is handed the graph whose line it
// switches.
void CClientFootballToday::AddGraphButtons()
{
    CGame* pGame = GetRunningGame();
    CXSurface* pFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog2.bmp") : nullptr;
    struct TOGGLE {
        uint32_t dwID;
        int x;
        CXGraph* pGraph;
        int nLine;
    };
    // The last number is the line's index and must match the SetUpLine calls: 0 points, 1
    // position, 2 projection and 4 balance.
    const TOGGLE kToggles[] = {
        {ID_POSITION_LINE, 8, m_pPositionGraph, 1},
        {ID_POINTS_LINE, 98, m_pPositionGraph, 0},
        {ID_BALANCE_LINE, 330, m_pFinanceGraph, 4},
        {ID_PROJECTION_LINE, 420, m_pFinanceGraph, 2},
    };
    for (const TOGGLE& toggle : kToggles) {
        auto* pButton = static_cast<CXButton*>(
            AddControlXYWH(XCONTROL_BUTTON, toggle.x, kBottomButtonY, 84, 26, toggle.dwID, nullptr));
        if (!pButton)
            continue;
        pButton->m_hFont = g_hSmallFont;
        pButton->SetToggleTextID(pFace, 0, toggle.pGraph, toggle.nLine, 0);
        // All four buttons start pressed, so every line is shown at first.
        pButton->SetChecked(1);
    }
}

bool CClientFootballToday::OnInitDialog()
{
    // Set when the end of a scenario has been acknowledged, just before this page is opened again.
    // That second opening does no more than pass the request to the game and build an empty page.
    if (m_bReturnToStartup) {
        // The game starts again from the start-up screen.
        m_bReturnToStartup = 0;
        if (CGame* pGame = GetRunningGame())
            pGame->m_bRestartRequest = 1;
        return CGameClient::OnInitDialog();
    }
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // Null for a manager out of work, and from here on the choice between the graphs and the
    // vacancy list.
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    BuildBackground(pClub != nullptr);
    CGameClient::OnInitDialog();
    // Cleared before the call, so that an opening of this page caused by the continue does not
    // start another one.
    if (m_bContinueOnShow) {
        m_bContinueOnShow = 0;
        if (g_pNavigationBar)
            g_pNavigationBar->ContinueGame();
    }

    FreeIcons();
    m_pCalendarIcons.reset(LoadMainArchiveBitmap("icnCal.bmp", true));
    if (m_pCalendarIcons)
        for (int i = 0; i < 4; ++i) {
            m_apDiaryIcons[i] = std::make_unique<CXAnimation>();
            // The cells start at 0, 13, 26 and 39 pixels down, in the order in which the ICON_
            // values index the array.
            m_apDiaryIcons[i]->Setup(m_pCalendarIcons.get(), kIconWidth, kIconHeight, 0, i * kIconHeight, 1, 1);
        }
    if (g_pNavigationBar)
        g_pNavigationBar->UpdateContinueButton();
    // Done before the diary is filled further down, so that the list shows the notices as they
    // stand now.
    if (pHuman)
        pHuman->GetNotices().RecheckNotices();

    m_pCalendar = static_cast<CXCalendar*>(AddControl(XCONTROL_CALENDAR, 8, 40, 316, 270, ID_CALENDAR, nullptr));
    m_pMonthButtons.reset(LoadMainArchiveBitmap("btnMonth.bmp", true));
    for (uint32_t dwID : {ID_PREVIOUS_MONTH, ID_NEXT_MONTH}) {
        const int x = dwID == ID_PREVIOUS_MONTH ? 282 : 300;
        auto* pButton = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, x, 6, 16, 16, dwID, nullptr));
        // Both arrows come from one picture: the previous month's at 0, the next one's 16 pixels
        // to the right.
        if (pButton && m_pMonthButtons)
            pButton->SetBitmap(m_pMonthButtons.get(), 0, dwID == ID_PREVIOUS_MONTH ? 0 : 16, true, true);
    }
    m_pMonthLabel = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 10, 4, 180, 22, ID_MONTH_LABEL, nullptr));
    if (m_pMonthLabel) {
        m_pMonthLabel->m_hFont = g_hLargeBoldFont;
        m_pMonthLabel->m_crText = 0x00FFFFFF;
        m_pMonthLabel->m_bFrame = 0;
    }
    m_pDiaryList = AddList(ID_DIARY, kDiaryBar, 885, 886, 330, 40, 616, 136, kDiaryColumns);
    m_pMailSummaryList = AddList(ID_MAIL, kMailBar, 887, 888, 330, 176, 616, 272, kMailColumns);
    // Reset here because only one layout's controls are made below, and the handlers take a null
    // pointer to mean that the control is not on the page.
    m_pPositionGraph = nullptr;
    m_pFinanceGraph = nullptr;
    m_pVacancyList = nullptr;
    if (pClub) {
        m_pPositionGraph =
            static_cast<CXGraph*>(AddControl(XCONTROL_GRAPH, 45, 306, 275, 450, ID_POSITION_GRAPH, nullptr));
        m_pFinanceGraph =
            static_cast<CXGraph*>(AddControl(XCONTROL_GRAPH, 365, 306, 595, 450, ID_FINANCE_GRAPH, nullptr));
        AddGraphButtons();
    } else {
        m_pVacancyList = AddList(ID_VACANCIES, kVacancyBar, 889, 890, 16, 320, 608, 464, kVacancyColumns);
    }

    if (m_pCalendar && pDatabase) {
        m_pCalendar->SetDate(pDatabase->GetGameDate().GetValue());
        // The manager's colour, darkened so that the day's white number on
        // it stays readable.
        const COLORREF crColour = pHuman ? pHuman->GetColourForClub() : kDefaultClubColour;
        // Each channel is cut to 45 percent. The default colour 0x9d37 has red 55 and green 157,
        // which become 24 and 70.
        m_pCalendar->m_crChosenFill = plat::RGB(static_cast<uint8_t>((crColour & 0xFF) * 45 / 100),
                                                static_cast<uint8_t>(((crColour >> 8) & 0xFF) * 45 / 100),
                                                static_cast<uint8_t>(((crColour >> 16) & 0xFF) * 45 / 100));
        m_pCalendar->SetDayNames(kDayNames);
    }
    // These read the month and the day chosen in the calendar, so they must follow SetDate above.
    UpdateMonthLabel();
    MarkCalendarMonth();
    FillDayDiary();
    FillMailSummary();
    // Follows the same test as the controls, so FillFinanceGraph can count on a club.
    if (pClub) {
        FillLeaguePositionGraph();
        FillFinanceGraph();
    } else {
        FillVacancyList();
    }
    ShowAllControls(true);
    UpdateBars();
    // A scenario decided by the day just run ends the game here.
    if (const int nOutcome = CScenarioObjectives::TakeOutcome(); nOutcome != CScenarioObjectives::SCENARIO_UNDECIDED)
        ShowScenarioOutcome(nOutcome == CScenarioObjectives::SCENARIO_ACHIEVED);
    return true;
}

// The page is tried first, and the message box stands in when there is no scenario number or the
// page cannot be shown. Either way the game ends only when the player closes it, through
// OnEndPopup or OnEndMessageBoxPopup.
void CClientFootballToday::ShowScenarioOutcome(bool bAchieved)
{
    // The scenario's own page tells how it ended; a game without its
    // scenario number is told in the message box.
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    auto* pScenario = dynamic_cast<CGameScenarioPopup*>(GetPopupObject(SCREEN_SCENARIO_POPUP));
    // Show is reached only after the other tests hold; 2 stands for achieved and 1 for failed.
    if (pScenario && pHuman && pHuman->GetScenario() != CSaveGame::SCENARIO_NONE &&
        pScenario->Show(pHuman->GetScenario(), bAchieved ? 2 : 1)) {
        // Tells OnEndPopup that the scenario page closing next is the end of the game and not a
        // page opened merely to read.
        m_bScenarioOutcomeShown = 1;
        return;
    }
    ShowGameMessageBox(CGameMessageBox::MODE_OK, bAchieved ? kScenarioAchieved : kScenarioFailed);
}

void CClientFootballToday::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // Other popups, and a scenario page opened without an outcome, end here without effect.
    if (!m_bScenarioOutcomeShown || !dynamic_cast<const CGameScenarioPopup*>(pPopup))
        return;
    // The scenario is over: the game starts again from the start-up screen.
    m_bScenarioOutcomeShown = 0;
    // Opening this same page again brings the flag to OnInitDialog, which turns it into the
    // restart request.
    m_bReturnToStartup = 1;
    if (g_pNavigationBar)
        g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, true);
}

void CClientFootballToday::OnEndMessageBoxPopup()
{
    // The box is recognised by the text it showed. With no box the number is 0, which matches
    // neither message, and the base class handles the rest.
    const CGameMessageBox* pBox = GetGameMessageBox();
    const int nItem = pBox ? pBox->GetTextItem() : 0;
    if (nItem == kScenarioAchieved || nItem == kScenarioFailed) {
        m_bReturnToStartup = 1;
        if (g_pNavigationBar)
            g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, true);
        return;
    }
    CGameClient::OnEndMessageBoxPopup();
}

// The object outlives its controls, so the pointers are cleared; every fill method and handler
// checks them before use. The icons go last, after the lists that were given them.
void CClientFootballToday::OnDestroy()
{
    CGameClient::OnDestroy();
    m_pDiaryList = m_pMailSummaryList = m_pVacancyList = nullptr;
    m_pCalendar = nullptr;
    m_pMonthLabel = nullptr;
    m_pPositionGraph = m_pFinanceGraph = nullptr;
    FreeIcons();
}

// Needed after each change of the shown month, as the label is a control of its own and does not
// follow the calendar.
void CClientFootballToday::UpdateMonthLabel()
{
    if (!m_pMonthLabel || !m_pCalendar)
        return;
    const CDate& shown = m_pCalendar->m_ShownMonth;
    m_pMonthLabel->SetText("%s %d", Text(kMonthNameSet, shown.GetMonth()), shown.GetYear());
}

void CClientFootballToday::MarkCalendarMonth()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!m_pCalendar)
        return;
    // Worked out for the shown month only, so it must be called again whenever the month changes.
    // Without a loaded human no day is marked.
    m_pCalendar->m_dwMarkedDays = pHuman ? BuildMonthMarks(*pDatabase, *pHuman, m_pCalendar->m_ShownMonth) : 0;
    m_pCalendar->DrawMonth();
}

// Rebuilds the list for the chosen day and adds the notices after it. The notices do not depend on
// the day and so appear under every one.
void CClientFootballToday::FillDayDiary()
{
    if (!m_pDiaryList)
        return;
    m_pDiaryList->ResetContent();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (pHuman && m_pCalendar)
        for (const std::string& row : BuildDiaryRows(*pDatabase, *pHuman, m_pCalendar->m_Chosen)) {
            // Passed through "%s" because the row is already finished text; a percent sign in a
            // name would otherwise be read as a format.
            const int nRow = m_pDiaryList->AddString(kRowColour, "%s", row.c_str());
            if (nRow >= 0 && m_apDiaryIcons[ICON_DIARY])
                m_pDiaryList->AddAlignedColumnGraphic(nRow, m_apDiaryIcons[ICON_DIARY].get(), LISTALIGN_CENTRED, 0,
                                                      true);
        }
    AddNoticeRows();
}

// Appends to the list without clearing it, so it must follow the ResetContent in FillDayDiary.
void CClientFootballToday::AddNoticeRows()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!m_pDiaryList || !pHuman)
        return;
    for (const NOTICE* pNotice : pHuman->GetNotices().GetNotices().Items<NOTICE>()) {
        const int nRow = m_pDiaryList->AddString(kRowColour, "\t%s", Text(kNoticeTextSet, pNotice->byCode));
        if (nRow < 0)
            continue;
        // The low byte holds the code, the next byte the state, and bit 16 says that the row is a
        // notice: code 3 with state 1 gives 0x10103. That bit also keeps an unread notice of code
        // 0 from looking like a row without data.
        m_pDiaryList->SetItemData(nRow, pNotice->byCode | static_cast<uint32_t>(pNotice->byResolved) << 8 | 0x10000u);
        if (const auto& pIcon = m_apDiaryIcons[GetNoticeIcon(pNotice->byResolved)])
            m_pDiaryList->AddAlignedColumnGraphic(nRow, pIcon.get(), LISTALIGN_CENTRED, 0, true);
    }
}

void CClientFootballToday::FillMailSummary()
{
    if (!m_pMailSummaryList)
        return;
    m_pMailSummaryList->ResetContent();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!pHuman)
        return;
    const CNewspaperManager& news = pHuman->GetNews();
    for (int nFolder = 0; nFolder < CNewspaperManager::MAIL_FOLDERS; ++nFolder) {
        const int nTotal = news.CountFolderItems(nFolder, true);
        // The second count leaves out the unread letters, so the difference is theirs: 12 in all
        // and 9 without them give 3 unread.
        const int nUnread = nTotal - news.CountFolderItems(nFolder, false);
        m_pMailSummaryList->AddString(kRowColour, "%s\t%2d\t%2d", Text(kMailFolderSet, nFolder), nTotal, nUnread);
    }
}

// Lists the open posts of all countries for a manager without a club. Clubs in divisions of the
// kind DIVISION_KIND_BOTTOM_OTHER are left out, while a club without a division is listed with
// that cell empty.
void CClientFootballToday::FillVacancyList()
{
    if (!m_pVacancyList)
        return;
    m_pVacancyList->ResetContent();
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>())
        for (const CCountryDatabase::MANAGERVACANCY& vacancy : pCountry->GetManagerVacancies()) {
            const CDivisionDatabase* pDivision = vacancy.pClub->m_pDivision;
            if (pDivision && pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER)
                continue;
            const int nRow = m_pVacancyList->AddString(
                kRowColour, "%s\t%s\t%s\t%s", FormatDate(vacancy.date), vacancy.pClub->GetName(),
                Text(kCountryNameSet, pCountry->GetID()), pDivision ? pDivision->GetName() : "");
            // The row keeps the club's ID, by which OnDoubleClicked finds the club again, so it
            // does not depend on the order of the rows.
            if (nRow >= 0)
                m_pVacancyList->SetItemData(nRow, vacancy.pClub->GetID());
        }
    // Sorted once at the end, because the rows were added country by country.
    m_pVacancyList->Sort(0, true, LISTSORT_DATE, 0);
}

// Draws points and league position week by week up to today. It lists the club's match dates, lays
// the axis over the weeks between them, and reads the standings after each match from the
// division's history.
void CClientFootballToday::FillLeaguePositionGraph()
{
    CXGraph* pGraph = m_pPositionGraph;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : nullptr;
    if (!pGraph || !pDivision)
        return;
    pGraph->Clear();
    // At least 1, as the next line divides by it.
    const int nClubs = std::max(1, pDivision->GetClubCount());
    // Every fixture counts for two clubs, so 380 fixtures among 20 clubs give 2 * (380 / 20) = 38
    // match days.
    const int nMatchDays = std::max(1, 2 * (pDivision->m_lstFixtures.GetCount() / nClubs));
    const int nPoints = pClub->m_byPoints;
    // The next even number above the points, and at least 2: 7 points give 8, 8 points give 10 and
    // none give 2. The line therefore never touches the top.
    const int nTopPoints = std::max(2, (nPoints | 1) + 1);
    pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION | GRAPH_RIGHT_AXIS_DRAWN | GRAPH_RIGHT_DOWNWARD,
                  kAxisColour, kLabelColour, 0.0, 0, 0);
    // Points run from 0 on one axis and positions from 1 to the number of clubs on the other; the
    // downward flag puts first place at the top.
    pGraph->SetYRange(0, nTopPoints, 1, nClubs, false, false, false);
    pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, 0, 2, kPointsColour, GRAPH_LINE, true, false, 0.0, 0);
    pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, 1, 2, kPositionColour, GRAPH_LINE, false, false, 0.0, 0);
    // The club's league match days, in order.
    std::vector<CDate> matchDates;
    CDate date = pDivision->m_SeasonStart;
    for (int nDay = 0; nDay < nMatchDays; ++nDay) {
        CDate next;
        // The search ends when no further fixture is found, so fewer dates than nMatchDays are
        // possible.
        if (!pDivision->GetNextFixtureDateForClub(pClub->GetID(), date, next))
            break;
        matchDates.push_back(next);
        // One day past the match just found; searching from the same day would find it again.
        date = CDate(next.GetValue(), 1);
    }
    // Without any match date there is no first week to count from, so the axis is set by match
    // days alone and the graph stays empty.
    if (matchDates.empty()) {
        pGraph->SetXAxis(nMatchDays, 2, 2, nMatchDays);
        return;
    }
    // The axis runs in weeks from the first match to the last, so that each
    // month takes its share of the season however many matches it holds; a
    // month's name stands under the week its first day falls in.
    const CDate first = matchDates.front();
    // A last match 266 days after the first gives 266 / 7 + 1 = 39 weeks, counting the week of the
    // first match.
    const int nWeeks = matchDates.back().DaysBetween(first) / kDaysAWeek + 1;
    pGraph->SetXAxis(nWeeks, 2, 2, nWeeks);
    int nLastMonth = -1;
    for (int nWeek = 0; nWeek < nWeeks; ++nWeek) {
        // The first week is named after the day of the first match, later ones after their last
        // day, so week 1 looks at day 13. A month that begins in the middle of a week is thus
        // named under that week.
        const CDate shown(first.GetValue(), nWeek == 0 ? 0 : nWeek * kDaysAWeek + kDaysAWeek - 1);
        if (shown.GetMonth() != nLastMonth) {
            pGraph->SetItemLabel(nWeek, Text(kShortMonthSet, shown.GetMonth() - 1));
            nLastMonth = shown.GetMonth();
        }
    }
    const CDate today = pDatabase->GetGameDate();
    const int nPlayed = pDivision->CountClubMatchDays(today, pClub->GetID(), 0, false);
    // One record for each match, laid end to end in the order played; a shorter result is handled
    // by the loop below.
    const std::vector<uint8_t> records = pDivision->ReadClubHistory(pClub->GetID(), nPlayed);
    // On a match day before its matches are played, today's match is counted
    // but its record not yet written: a place of 0 is no match.
    size_t nRecorded = 0;
    // The length is tested before the byte is read, so a cut-off last record is never touched.
    while ((nRecorded + 1) * CDivisionDatabase::HISTORY_RECORD_BYTES <= records.size() &&
           records[nRecorded * CDivisionDatabase::HISTORY_RECORD_BYTES + kHistoryPosition] != 0)
        ++nRecorded;
    // Each week up to this one shows the standing after its last match played.
    size_t nMatches = 0;
    // Stops at the week that begins after today, so the lines end there while the axis runs on to
    // the end of the season.
    for (int nWeek = 0; nWeek < nWeeks && CDate(first.GetValue(), nWeek * kDaysAWeek) <= today; ++nWeek) {
        const CDate weekEnd(first.GetValue(), nWeek * kDaysAWeek + kDaysAWeek - 1);
        // The count only moves forward, so a week without a match repeats the standing of the week
        // before, and one with two matches shows the later.
        while (nMatches < nRecorded && nMatches < matchDates.size() && matchDates[nMatches] <= weekEnd)
            ++nMatches;
        // The first match falls in week 0, so a count of 0 there means that no result is recorded
        // yet.
        if (nMatches == 0)
            break;
        // The count is one more than the index of the last match, so three matches lead to the
        // third record, at twice the record length.
        const size_t nOffset = (nMatches - 1) * CDivisionDatabase::HISTORY_RECORD_BYTES;
        pGraph->AddValue(0, records[nOffset + kHistoryPoints]);
        pGraph->AddValue(1, records[nOffset + kHistoryPosition]);
    }
}

// Draws the balance at the end of recent months and continues it with the projection. It must be
// called with a club, whose bank balance is the starting point when no month is closed.
void CClientFootballToday::FillFinanceGraph()
{
    CXGraph* pGraph = m_pFinanceGraph;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!pGraph || !pHuman)
        return;
    pGraph->Clear();
    pGraph->SetUp(GRAPH_LEFT_AUTOMATIC | GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION | GRAPH_LEFT_CURRENCY |
                      GRAPH_LEFT_ZERO_LINE,
                  kAxisColour, kLabelColour, 0.0, kAxisColour, 0);
    pGraph->SetXAxis(kGraphPoints, 2, 0, kGraphPoints);
    // The projection first, so that the balance is drawn over it.
    pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, 2, 2, kProjectionColour, GRAPH_LINE, true, false, 0.0, 0);
    pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, 4, 2, kBalanceColour, GRAPH_LINE, true, false, 0.0, 0);

    // The balances of the months closed: each record {u32 length, i32
    // previous balance, i32 balance, ...}.
    std::vector<std::pair<int32_t, int32_t>> balances;
    // A history that cannot be opened is treated like one without records, and the graph starts
    // from today's balance.
    if (FILE* pFile = plat::openFile(pHuman->GetHistoryFileName(), "rb")) {
        uint8_t abyLength[4];
        while (std::fread(abyLength, 1, 4, pFile) == 4) {
            // Put together byte by byte with the lowest first, so the result does not depend on
            // the machine's byte order. The top byte is widened to unsigned before the shift, to
            // stay clear of the sign bit.
            const uint32_t dwLength = abyLength[0] | abyLength[1] << 8 | abyLength[2] << 16 |
                                      static_cast<uint32_t>(abyLength[3]) << 24;
            uint8_t abyBalances[8];
            // The length does not count its own four bytes but does count the two balances, so 8
            // are taken off before the rest is skipped: a length of 40 skips 32. A shorter length
            // or a failed read ends the loop, and the records read so far are kept.
            if (dwLength < 8 || std::fread(abyBalances, 1, 8, pFile) != 8 ||
                std::fseek(pFile, static_cast<long>(dwLength - 8), SEEK_CUR) != 0)
                break;
            auto i32 = [](const uint8_t* p) {
                return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
            };
            balances.emplace_back(i32(abyBalances), i32(abyBalances + 4));
        }
        std::fclose(pFile);
    }
    // Keeps the last five records, which are the newest since the file is read from its start.
    if (balances.size() > static_cast<size_t>(kFinanceRecordsShown))
        balances.erase(balances.begin(), balances.end() - kFinanceRecordsShown);
    const int nShown = static_cast<int>(balances.size());
    // May be zero or negative, which the label loop folds back into the year. In February with
    // five records it is -3, and the first label is ((-4 % 12) + 12) % 12 = 8, September counted
    // from 0.
    const int nFirstMonth = pDatabase->GetGameDate().GetMonth() - nShown;
    // Every other month is named: twelve names do not fit under the axis.
    for (int i = 0; i < kGraphPoints; i += 2)
        pGraph->SetItemLabel(i, Text(kShortMonthSet, ((nFirstMonth - 1 + i) % 12 + 12) % 12));
    if (!balances.empty()) {
        // The first point is the balance before the oldest record shown, so five records make six
        // points.
        pGraph->AddValue(4, balances.front().first);
        pGraph->AddValue(2, balances.front().first);
        for (const auto& balance : balances) {
            pGraph->AddValue(4, balance.second);
            // The projection gets the same past values, so both lines share their points up to the
            // last closed month and the projection continues from there.
            pGraph->AddValue(2, balance.second);
        }
    } else {
        // No month closed yet: both lines start from today's balance.
        const double dBalance = pHuman->GetClub()->m_nBankBalance;
        pGraph->AddValue(4, dBalance);
        pGraph->AddValue(2, dBalance);
    }
    // The projection goes on from there, each month at the balance it is
    // projected to end with.
    int nValues = static_cast<int>(balances.size()) + 1;
    for (int64_t nEnd : CFinanceMonthFile::ReadProjectedMonthEnds(pHuman->GetProjectedFinanceFileName())) {
        // The axis has room for twelve values; projected months beyond that are not drawn.
        if (nValues >= kGraphPoints)
            break;
        pGraph->AddValue(2, static_cast<double>(nEnd));
        ++nValues;
    }
}

void CClientFootballToday::OnClicked(uint32_t dwID)
{
    switch (dwID) {
    case ID_DIARY:
        if (m_pDiaryList) {
            const int nRow = m_pDiaryList->GetSelection();
            const int64_t nData = m_pDiaryList->GetItemData(nRow);
            CDatabaseHandler* pDatabase = GetLoadedDatabase();
            CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
            // A click beside the mark column opens the notice. Ordinary diary rows lack bit 16 and
            // pass both branches without effect.
            if (nData > 0 && (nData & 0x10000) && m_pDiaryList->m_nClickedColumn != 0) {
                OpenNotice(nRow);
            } else if (nData > 0 && (nData & 0x10000) && pHuman) {
                NOTICE* pNotice = pHuman->GetNotices().FindNotice(static_cast<uint8_t>(nData & 0xFF));
                if (pNotice) {
                    // The notice itself is changed, so the mark is still there when the page is
                    // opened again.
                    pNotice->byResolved = ToggleNoticeMark(pNotice->byResolved);
                    // The item data repeats the state and is rewritten with it; the code and bit
                    // 16 stay as they were.
                    m_pDiaryList->SetItemData(nRow, pNotice->byCode |
                                                        static_cast<uint32_t>(pNotice->byResolved) << 8 | 0x10000u);
                    // The old icon must go first, or the new one would be added beside it. Only
                    // this row is redrawn, which keeps the selection and the scroll position.
                    m_pDiaryList->DeleteColumnGraphics(nRow, 0);
                    if (const auto& pIcon = m_apDiaryIcons[GetNoticeIcon(pNotice->byResolved)])
                        m_pDiaryList->AddAlignedColumnGraphic(nRow, pIcon.get(), LISTALIGN_CENTRED, 0, true);
                    m_pDiaryList->RedrawRow(nRow, true);
                }
            }
        }
        break;
    case ID_PREVIOUS_MONTH:
    case ID_NEXT_MONTH:
        if (m_pCalendar) {
            if (dwID == ID_PREVIOUS_MONTH)
                m_pCalendar->PreviousMonth();
            else
                m_pCalendar->NextMonth();
            // Turning the page changes the shown month and not the chosen day, so the diary is
            // left alone; OnSelChange refills it when a day is chosen.
            UpdateMonthLabel();
            MarkCalendarMonth();
        }
        break;
    default:
        break;
    }
    CGameClient::OnClicked(dwID);
}

// Marks a notice as read and goes to the screen for it. Both a click and a double click lead here,
// with the row as the only argument; rows that are no notices are turned away by bit 16.
void CClientFootballToday::OpenNotice(int nRow)
{
    const int64_t nData = m_pDiaryList ? m_pDiaryList->GetItemData(nRow) : -1;
    // The click before a double click has opened it already.
    if (nData <= 0 || !(nData & 0x10000) || g_pNextClient || !g_pNavigationBar)
        return;
    const auto byCode = static_cast<uint8_t>(nData & 0xFF);
    const int nScreen = GetNoticeScreen(byCode);
    // Returns before the state is touched, so a notice without a screen stays unread.
    if (nScreen < 0)
        return;
    // Seen: the next continue drops it, and raises it again only while its
    // cause holds.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // Only an unread notice is set to 1. One that carries the mark keeps its value, as writing 1
    // over it could lose the mark.
    if (NOTICE* pNotice = pHuman ? pHuman->GetNotices().FindNotice(byCode) : nullptr; pNotice && !pNotice->byResolved)
        pNotice->byResolved = 1;
    // Last, since everything needed from the list and the notice has been read and written by
    // then.
    g_pNavigationBar->OnClientChange(nScreen, true);
}

void CClientFootballToday::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_CALENDAR)
        FillDayDiary();
}

void CClientFootballToday::OnDoubleClicked(uint32_t dwID)
{
    switch (dwID) {
    case ID_DIARY:
        if (m_pDiaryList && m_pDiaryList->GetCount() > 0)
            OpenNotice(m_pDiaryList->GetSelection());
        break;
    case ID_MAIL:
        if (g_pNavigationBar)
            g_pNavigationBar->OnClientChange(SCREEN_ARCHIVES_MAIL, true);
        break;
    case ID_VACANCIES: {
        // An empty list can still be double clicked, and there is then no row to read.
        if (!m_pVacancyList || m_pVacancyList->GetCount() == 0)
            return;
        const CDatabaseHandler* pDatabase = GetLoadedDatabase();
        const int64_t nClub = m_pVacancyList->GetItemData(m_pVacancyList->GetSelection());
        // IDs of 0 or less stand for no club, which covers a missing selection as well.
        const CClubDatabase* pClub =
            pDatabase && nClub > 0 ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(nClub)) : nullptr;
        if (!pClub)
            return;
        // Only a club in a division of the league kind has its screen opened; for any other, also
        // one without a division, the message box says so.
        if (pClub->m_pDivision && pClub->m_pDivision->m_byKind == DIVISION_KIND_LEAGUE) {
            // The club of the row, at the current season: a manager out of
            // work has no club of his own for the screen to fall back on.
            CGameClient* pClubScreen = GetScreenObject(SCREEN_CLUB_GENERAL);
            if (g_pNavigationBar && pClubScreen)
                g_pNavigationBar->SetNextClient(pClubScreen, pClub->GetID());
        } else {
            ShowGameMessageBox(CGameMessageBox::MODE_OK, kClubNotShown);
        }
        break;
    }
    default:
        break;
    }
}

// Without a club both pointers are null, so neither graph is sent to the printer.
void CClientFootballToday::OnPrint()
{
    if (m_pPositionGraph)
        PrintControl(ID_POSITION_GRAPH);
    if (m_pFinanceGraph)
        PrintControl(ID_FINANCE_GRAPH);
}
