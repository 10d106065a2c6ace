// The home screen over a running game: the continue pressed on it, what its
// calendar, diary, notices and mail summary show, and how it looks on a few
// days of a season.
#include "CutCells.h"
#include "ScreenGame.h"
#include "screens/CClientClubGeneral.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "shell/CGameDay.h"
#include "shell/CGamePopup.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXCalendar.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using HomeScreen = ScreenGame;

// Drives the home screen the way a player would and compares its controls with values worked out
// from the same game world. A test first prepares the world or the manager's own lists, then calls
// ShowHome, and only then reads the diary, mail, graph or vacancy list, since these show the state
// at the time they are filled. A press of continue is followed by updates of the game before its
// effect is checked. Diary rows and month marks are also built by static functions, which some
// tests call directly. The constant is the bit that sets a notice's diary row apart, with the
// notice code in the low byte: notice 12 has 0x1000C.
constexpr uint32_t kNoticeRow = 0x10000;

// Returns a copy of the whole row, with its cells still separated by tabs. The buffer starts
// zeroed, so a row that writes nothing gives an empty string.
std::string RowText(const CXListBox& list, int nRow)
{
    char szText[LISTBOX_ROW_TEXT_SIZE] = {};
    list.GetString(nRow, szText);
    return szText;
}

class HomeScreenOneDay : public ScreenGame {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the flag already holds
    // when the game is set up.
    HomeScreenOneDay() { m_bOneDayAContinue = true; }
};

// Posts a letter on the old day and checks that it is counted on the new one, so date, calendar
// and mail summary must all have moved on together.
TEST_F(HomeScreenOneDay, ContinueAdvancesOneDayAndShowsThatDaysMail)
{
    ShowHome();
    const CDate yesterday = m_pWorld->GetGameDate();
    const CNewsItem* pLetter = Human().PostNews(NEWS_SQUAD_TOO_THIN, Human().GetClub());
    ASSERT_NE(pLetter, nullptr);
    // Pressed until the day's screens have passed and the next day's work ran.
    for (int i = 0; i < 4 && m_pWorld->GetGameDate() == yesterday; ++i) {
        g_pNavigationBar->ContinueGame();
        m_game.Update();
    }
    // The loop ends in the very pass that changes the date; one more update gives the game a turn
    // to bring up the home screen before it is checked.
    m_game.Update();
    // The second argument is a number of days added to the first, so this demands exactly one
    // day's advance and not merely a later date.
    EXPECT_EQ(m_pWorld->GetGameDate(), CDate(yesterday.GetValue(), 1));
    ASSERT_EQ(g_pCurrentClient, &Home());
    EXPECT_EQ(Home().GetCalendar()->m_Chosen, m_pWorld->GetGameDate()) << "the calendar opens on today";
    const CXListBox& mail = *Home().GetMailSummaryList();
    ASSERT_EQ(mail.GetCount(), CNewspaperManager::MAIL_FOLDERS);
    const CNewspaperManager& news = Human().GetNews();
    EXPECT_GE(news.CountFolderItems(0, true), 1) << "the letter is filed with the chairman's";
    for (int nFolder = 0; nFolder < CNewspaperManager::MAIL_FOLDERS; ++nFolder) {
        char szExpected[64];
        // Both columns come from the counts: the total, then the total less the count taken with
        // false. With 5 and 2 the text is a tab, " 5", a tab and " 3", each number padded to two
        // places.
        std::snprintf(szExpected, sizeof szExpected, "\t%2d\t%2d", news.CountFolderItems(nFolder, true),
                      news.CountFolderItems(nFolder, true) - news.CountFolderItems(nFolder, false));
        const std::string row = RowText(mail, nFolder);
        // Compares from the first tab on, which leaves the folder's name out. A row without a tab
        // makes substr throw, which fails the test as well.
        EXPECT_EQ(row.substr(row.find('\t')), szExpected) << "folder " << nFolder;
    }
    Shoot("home-after-continue");
}

// With two managers a continue ends only one turn. The test follows the index of the current
// manager, which must go from 0 to 1 on the same date and back to 0 on a later one.
TEST_F(HomeScreen, TheContinuePassesTheTurnToTheNextManagerWithHisMail)
{
    CClubDatabase* pSecondClub = m_pWorld->GetClubFromID(2);
    ASSERT_NE(pSecondClub, nullptr);
    CSaveGame* pSecond = CSaveGame::CreateNewHuman(*m_pWorld, 1, "Bo Ferris", 7, 1);
    ASSERT_NE(pSecond, nullptr);
    pSecond->TakeOverClub(pSecondClub);
    // Posted before the first manager continues, so the letter has to wait through another
    // manager's turn before it is filed.
    const CNewsItem* pLetter = pSecond->PostNews(NEWS_SQUAD_TOO_THIN, pSecondClub);
    ShowHome();
    const CDate today = m_pWorld->GetGameDate();
    g_pNavigationBar->ContinueGame();
    m_game.Update();
    m_game.Update();
    EXPECT_EQ(m_pWorld->GetCurrentHumanIndex(), 1) << "the second manager's turn";
    EXPECT_EQ(m_pWorld->GetGameDate(), today) << "the day waits for every manager";
    EXPECT_EQ(g_pCurrentClient, &Home());
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox && pBox->IsOnStack()) << "the message box names the manager to play";
    EXPECT_EQ(pBox->GetTextItem(), 0);
    Shoot("home-next-manager");
    pBox->OnClicked(884);
    m_game.Update();
    bool bFiled = false;
    // Compares pointers, so it is the posted letter itself that must be in the archive, not
    // another item with the same text.
    for (const CNewsItem* pItem : pSecond->GetNews().GetArchive().Items<CNewsItem>())
        bFiled = bFiled || pItem == pLetter;
    EXPECT_TRUE(bFiled) << "his mail is filed when his turn comes";
    // Back to the first manager: the day goes on.
    for (int i = 0; i < 4 && m_pWorld->GetGameDate() == today; ++i) {
        g_pNavigationBar->ContinueGame();
        m_game.Update();
    }
    EXPECT_GT(m_pWorld->GetGameDate(), today);
    EXPECT_EQ(m_pWorld->GetCurrentHumanIndex(), 0);
}

// Reads the notices back from the diary's rows and holds them against the list for text, icon,
// number and order.
TEST_F(HomeScreen, TheNoticesShownAreTheNoticeListsWithTheirStateIcons)
{
    CNoticeList& notices = Human().GetNotices();
    notices.AddNotice(12);
    notices.AddNotice(15);
    ShowHome();
    // The screen's recheck may change states; the rows follow the list as
    // it stands, in its order.
    ASSERT_GE(notices.GetCount(), 2);
    // The states are set after ShowHome, whose recheck could overwrite them, and the diary is then
    // filled again by hand. One notice is marked and the other has state 0, so two different
    // states are drawn.
    notices.FindNotice(12)->byResolved = CClientFootballToday::NOTICE_MARKED;
    notices.FindNotice(15)->byResolved = 0;
    Home().FillDayDiary();
    const CXListBox& diary = *Home().GetDiaryList();
    std::vector<const NOTICE*> shown;
    for (int nRow = 0; nRow < diary.GetCount(); ++nRow) {
        const int64_t nData = diary.GetItemData(nRow);
        // Rows without the bit are the day's ordinary diary lines and are passed over.
        if (!(nData & kNoticeRow))
            continue;
        const NOTICE* pNotice = notices.FindNotice(static_cast<uint8_t>(nData & 0xFF));
        ASSERT_NE(pNotice, nullptr) << RowText(diary, nRow);
        shown.push_back(pNotice);
        EXPECT_EQ(RowText(diary, nRow), std::string("\t") + GetTableText(0, pNotice->byCode));
        const CXListBox::Row* pRow = diary.GetRow(nRow);
        ASSERT_EQ(pRow->Graphics.size(), 1u);
        // The icons lie below one another in one graphic, 13 pixel rows apart, so icon 2 starts at
        // row 26.
        EXPECT_EQ(pRow->Graphics[0].pGraphic->m_nFirstY,
                  13 * CClientFootballToday::GetNoticeIcon(pNotice->byResolved));
    }
    std::vector<const NOTICE*> listed;
    for (const NOTICE* pNotice : notices.GetNotices().Items<NOTICE>())
        listed.push_back(pNotice);
    // Comparing the two sequences of pointers catches a missing, repeated or misplaced notice at
    // once.
    EXPECT_EQ(shown, listed);
    Shoot("home-notices");
}

// A click on a notice's words opens the screen it leads to, once, and the
// notice counts as seen: the next continue drops the welcome, which has no
// cause to raise it again.
TEST_F(HomeScreen, AClickOnANoticeOpensItsScreenAndTheWelcomeGoesOnTheNextContinue)
{
    CNoticeList& notices = Human().GetNotices();
    notices.AddNotice(0);
    ShowHome();
    CXListBox& diary = *Home().GetDiaryList();
    int nWelcome = -1;
    // Notice code 0 gives the item data 0x10000 exactly; without the bit it could not be told from
    // a plain row whose data is 0.
    for (int nRow = 0; nRow < diary.GetCount() && nWelcome < 0; ++nRow)
        if (diary.GetItemData(nRow) == (kNoticeRow | 0))
            nWelcome = nRow;
    ASSERT_GE(nWelcome, 0);
    // Brings the row into view first, because the click position below is reckoned from the first
    // visible row.
    diary.Scroll(4, nWelcome);
    // For example, with the list's top at 100, rows 15 high, the notice in row 7 and row 5 the
    // first visible, y is 100 + 2 * 15 + 4 = 134. The last 4 pixels put the click inside the row
    // and not on its edge.
    const int y = diary.m_nTop + (nWelcome - diary.GetFirstVisible()) * diary.m_nRowHeight + 4;
    // Taken before the clicks, so that two presses and the double click message together may add
    // just one entry.
    const int nHistory = m_game.GetScreenHistory().GetIndex();
    Home().OnLButtonDown(0, diary.m_nLeft + 100, y);
    Home().OnLButtonUp(0, diary.m_nLeft + 100, y);
    Home().OnLButtonDown(0, diary.m_nLeft + 100, y);  // a second click, as of a double click
    Home().OnLButtonUp(0, diary.m_nLeft + 100, y);
    Home().OnDoubleClicked(CClientFootballToday::ID_DIARY);
    EXPECT_EQ(m_game.GetScreenHistory().GetIndex(), nHistory + 1) << "opened once";
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient->m_wScreenID, CClientFootballToday::GetNoticeScreen(0));
    // Being seen only changes the state: the notice must still be in the list here, and it goes
    // with the continue further down.
    ASSERT_NE(notices.FindNotice(0), nullptr);
    EXPECT_NE(notices.FindNotice(0)->byResolved, 0) << "seen";
    ShowHome();
    g_pNavigationBar->ContinueGame();
    m_game.Update();
    EXPECT_EQ(notices.FindNotice(0), nullptr) << "the welcome is gone after the next continue";
}

// The notice to look at the tactics leads to the tactics, and a look there
// settles it for the next sixty days instead of raising it on every continue.
TEST_F(HomeScreen, TheTacticsNoticeRestsOnceTheTacticsHaveBeenSeen)
{
    CNoticeList& notices = Human().GetNotices();
    // Starts from an empty list, so notice 6 can only be there because UpdateNotices raised it.
    notices.RemoveAll();
    Human().SetDelegation(1, 0);
    notices.UpdateNotices();
    ASSERT_NE(notices.FindNotice(6), nullptr) << "never looked at";
    EXPECT_EQ(CClientFootballToday::GetNoticeScreen(6), SCREEN_PITCH_TACTICS);
    g_pNavigationBar->OnClientChange(SCREEN_PITCH_TACTICS, true);
    m_game.Update();
    ASSERT_EQ(g_pCurrentClient->m_wScreenID, SCREEN_PITCH_TACTICS);
    // The order matters. The recheck gives the notice a state other than 0, the removal then drops
    // it as seen, and the last update would raise it again if its cause still held.
    notices.RecheckNotices();
    EXPECT_NE(notices.FindNotice(6)->byResolved, 0) << "just looked at";
    notices.RemoveSeenNotices();
    notices.UpdateNotices();
    EXPECT_EQ(notices.FindNotice(6), nullptr) << "not raised again at once";
}

// Needs no running game, as the functions called are static and work on plain numbers.
TEST(HomeScreenNotices, AClickOnTheIconMarksAnUnreadNoticeAndUnmarksAMarkedOne)
{
    struct Case {
        uint8_t byState, byAfter;
    };
    // The mark is the top bit, 0x80. State 0 gains it, and a marked state loses only that bit, so
    // 0x85 becomes 5. The states 5 and 1 are not 0 and carry no mark, so a click leaves them
    // alone.
    const Case cases[] = {{0, 0x80}, {0x80, 0}, {0x85, 5}, {5, 5}, {1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CClientFootballToday::ToggleNoticeMark(c.byState), c.byAfter) << int(c.byState);
    // The value -1 stands for a notice that leads to no screen.
    EXPECT_EQ(CClientFootballToday::GetNoticeScreen(17), -1);
    EXPECT_EQ(CClientFootballToday::GetNoticeScreen(20), -1);
    EXPECT_EQ(CClientFootballToday::GetNoticeScreen(19), 17);
}

// Takes the club's next fixture from the world and looks for it both in the month's marks and in
// that day's diary rows, then moves the calendar a month on and back.
TEST_F(HomeScreen, TheCalendarMarksTheClubsMatchDaysAndTheDiaryNamesTheOpponent)
{
    const CClubDatabase* pClub = Human().GetClub();
    CDate match;
    const int nOpponent = m_pWorld->GetNextFixture(pClub, nullptr, nullptr, &match);
    // A negative number means that no next fixture was found, and then neither the opponent nor
    // the date could be used.
    ASSERT_GE(nOpponent, 0);
    const CClubDatabase* pOpponent = m_pWorld->GetClubFromID(static_cast<ID_CLUB>(nOpponent));
    const uint32_t dwMarks = CClientFootballToday::BuildMonthMarks(*m_pWorld, Human(), match);
    // The bit's number is the day of the month: a match on the 14th sets 1 << 14, or 0x4000. The
    // shifted 1 is unsigned so that day 31 fits.
    EXPECT_TRUE(dwMarks & (1u << match.GetDay()));
    const std::vector<std::string> rows = CClientFootballToday::BuildDiaryRows(*m_pWorld, Human(), match);
    bool bNamed = false;
    for (const std::string& row : rows)
        bNamed = bNamed || row.find(pOpponent->GetName()) != std::string::npos;
    EXPECT_TRUE(bNamed);
    // The month buttons move the calendar and mark the month shown.
    ShowHome();
    CXCalendar& calendar = *Home().GetCalendar();
    // A copy, because the calendar's own month changes with the click.
    const CDate shown = calendar.m_ShownMonth;
    Home().OnClicked(CClientFootballToday::ID_NEXT_MONTH);
    // December needs its own case: the month after 12 is month 1 of the following year.
    const CDate next =
        shown.GetMonth() == 12 ? CDate(shown.GetYear() + 1, 1, 1) : CDate(shown.GetYear(), shown.GetMonth() + 1, 1);
    EXPECT_EQ(calendar.m_ShownMonth, next);
    EXPECT_EQ(calendar.m_dwMarkedDays, CClientFootballToday::BuildMonthMarks(*m_pWorld, Human(), next));
    Home().OnClicked(CClientFootballToday::ID_PREVIOUS_MONTH);
    EXPECT_EQ(calendar.m_ShownMonth, shown);
    // An unmarked day of the month has an empty diary.
    for (int nDay = 1; nDay <= match.GetDaysInMonth(); ++nDay)
        if (!(dwMarks & (1u << nDay))) {
            // One unmarked day is enough, so the loop stops after the first it finds.
            EXPECT_TRUE(CClientFootballToday::BuildDiaryRows(*m_pWorld, Human(),
                                                             CDate(match.GetYear(), match.GetMonth(), nDay))
                            .empty());
            break;
        }
}

// A league match stays a league match in the diary once played; only a
// play-off fixture is called one.
TEST_F(HomeScreen, TheDiaryTellsAPlayedLeagueMatchFromAPlayOff)
{
    CClubDatabase* pClub = Human().GetClub();
    // The club's first league match (a strong club opens the season in the
    // super cup).
    CDate match = m_pWorld->GetGameDate();
    void* pFound = nullptr;
    int nKind = -1;
    const CClubDatabase* pFirstOpponent = nullptr;
    // Looks day by day for a fixture of kind 0, a league match. The results are cleared on each
    // pass, so a day without a fixture cannot keep the kind or the opponent of an earlier day.
    for (int nDay = 0; nDay < 90 && nKind != 0; ++nDay) {
        match = CDate(m_pWorld->GetGameDate().GetValue(), nDay);
        pFound = nullptr;
        nKind = -1;
        pFirstOpponent = m_pWorld->GetFixtureOpponent(pClub->GetID(), match, 0, 2, &pFound, &nKind);
    }
    ASSERT_NE(pFirstOpponent, nullptr);
    ASSERT_EQ(nKind, 0) << "the club has a league match in the season's first weeks";
    const int nOpponent = pFirstOpponent->GetID();
    // The cast relies on the kind checked above: the search hands back an untyped pointer, and for
    // kind 0 it is a division fixture.
    auto* pLeague = static_cast<CDivisionFixturesDatabase*>(pFound);
    const CClubDatabase* pOpponent = m_pWorld->GetClubFromID(static_cast<ID_CLUB>(nOpponent));
    // The day's row of the fixture (the season's start may come before it).
    const auto firstRow = [&](const CDate& date) {
        // Gives an empty string when no row names the opponent, so the checks on the row's
        // beginning fail instead of passing unnoticed.
        for (const std::string& row : CClientFootballToday::BuildDiaryRows(*m_pWorld, Human(), date))
            if (row.find(pOpponent->GetName()) != std::string::npos)
                return row;
        return std::string();
    };
    // rfind with position 0 tries only the start of the string, so a result of 0 means that the
    // row begins with this text.
    EXPECT_EQ(firstRow(match).rfind("\tLeague match : ", 0), 0u) << firstRow(match);
    // Played as the result writers record it.
    pLeague->SetGoals(2, 1);
    pLeague->SetState(1);
    EXPECT_EQ(firstRow(match).rfind("\tLeague match : ", 0), 0u) << firstRow(match);

    // A play-off on a free day after the last league fixture.
    CDivisionDatabase* pDivision = pClub->m_pDivision;
    ASSERT_NE(pDivision, nullptr);
    CDate last = match;
    // Starting from the match found, this moves on to the latest date among the division's
    // fixtures. Seven days after it no league fixture of the division can share the day, so the
    // opponent's row must come from the play-off.
    for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (last < p->GetDate())
            last = p->GetDate();
    CDate playOff = last;
    playOff.AddDays(7);
    // The new fixture is handed to the division's list and is not deleted here. It pairs the same
    // two clubs as the league match, so only its type can change the wording.
    pDivision->m_lstFixtures.AddTail(new CDivisionFixturesDatabase(
        0xFFFFFF00u, playOff, pClub->GetID(), static_cast<ID_CLUB>(nOpponent), 0, DIVISION_FIXTURE_PLAYOFF,
        pClub->m_wHomeGroundId));
    EXPECT_EQ(firstRow(playOff).rfind("\tPlay-off match : ", 0), 0u) << firstRow(playOff);
}

TEST_F(HomeScreen, ShotsOnAFewDaysOfTheSeason)
{
    ShowHome();
    Shoot("home-first-day");
    // These are steps and not totals: 6, then 14 more make 20, then 20 more make 40, as the
    // picture names say.
    const int aContinues[] = {6, 14, 20};
    const char* const apszNames[] = {"home-after-6-continues", "home-after-20-continues", "home-after-40-continues"};
    for (int n = 0; n < 3; ++n) {
        for (int i = 0; i < aContinues[n]; ++i) {
            CGameDay::ProcessDay(*m_pWorld);
            CGameDay::QueueMatchDayScreens(*m_pWorld);
            // The day's work queues match screens; clearing the list drops them, so they do not
            // pile up over many days or come up in place of the home screen.
            g_ClientList.clear();
            CGameDay::ProcessDailyNews(*m_pWorld);
        }
        ShowHome();
        ASSERT_GT(Home().GetMailSummaryList()->GetCount(), 0);
        Shoot(apszNames[n]);
    }
}

// Plays the world forward without its screens, stops on a match day before the match, and checks
// the graph's axis, its values and its month names.
TEST_F(HomeScreen, ThePositionGraphHoldsOnlyTheMatchesPlayedOnTheMorningOfAMatchDay)
{
    const CClubDatabase* pClub = Human().GetClub();
    ASSERT_NE(pClub, nullptr);
    CDivisionDatabase* pDivision = pClub->m_pDivision;
    ASSERT_NE(pDivision, nullptr);
    const ID_CLUB idClub = pClub->GetID();
    m_pWorld->SetContinueMode(0);
    // Two league matches played, then the morning of the third, before it is played.
    int nPlayed = 0;
    bool bMorning = false;
    for (int nDay = 0; nDay < 150 && !bMorning; ++nDay) {
        m_pWorld->ProcessDay();
        const CDate today = m_pWorld->GetGameDate();
        // The two counts differ only in their third argument, and the first is larger on a day
        // when the club has a league match.
        const bool bMatchDay =
            pDivision->CountClubMatchDays(today, idClub, 0, false) > pDivision->CountClubMatchDays(today, idClub, 1, false);
        // Once two matches are played, the next match day ends the loop before DoMatchDay is
        // called, which leaves today's match open.
        bMorning = bMatchDay && nPlayed == 2;
        if (!bMorning) {
            m_pWorld->DoMatchDay(today);
            nPlayed += bMatchDay ? 1 : 0;
        }
    }
    ASSERT_TRUE(bMorning) << "the club reached the day of its third league match";
    ShowHome();
    const CXGraph* pGraph = Home().GetPositionGraph();
    ASSERT_NE(pGraph, nullptr);
    // The axis runs in weeks from the club's first league match to its last:
    // one value a week, the standing after the week's last match played.
    std::vector<CDate> dates;
    CDate from = pDivision->m_SeasonStart, next;
    // Collects the club's match dates in order. The search goes on from the day after each match,
    // since starting on the same day would find that match again.
    while (pDivision->GetNextFixtureDateForClub(idClub, from, next)) {
        dates.push_back(next);
        from = CDate(next.GetValue(), 1);
    }
    ASSERT_GE(dates.size(), 3u);
    const CDate today = m_pWorld->GetGameDate();
    // Whole weeks between first and last match, plus one for the first week: a last match 266 days
    // after the first gives 38 + 1 = 39.
    EXPECT_EQ(pGraph->GetDivisions(), dates.back().DaysBetween(dates.front()) / 7 + 1);
    const std::vector<double>& places = pGraph->GetSeries(1).values;
    // The same reckoning up to today: 15 days after the first match gives 2 + 1 = 3 values, so the
    // weeks to come have none.
    EXPECT_EQ(static_cast<int>(places.size()), today.DaysBetween(dates.front()) / 7 + 1) << "up to this week";
    for (double dPlace : places) {
        EXPECT_GE(dPlace, 1.0);
        EXPECT_LE(dPlace, pDivision->GetClubCount());
    }
    const std::vector<uint8_t> records = pDivision->ReadClubHistory(idClub, 2);
    // The size is settled first because the check below reads byte 21 of the second record, which
    // is compared with the place drawn.
    ASSERT_EQ(records.size(), 2u * CDivisionDatabase::HISTORY_RECORD_BYTES);
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.back(), records[CDivisionDatabase::HISTORY_RECORD_BYTES + 21])
        << "today's match is not drawn before it is played: the last value is the second match's place";
    // Each month is named under the week its first day falls in.
    for (const CXGraph::ItemLabel& label : pGraph->GetItemLabels()) {
        // The label at the axis's start names the month in which the season's matches begin,
        // whatever the day, so the rule below does not hold for it.
        if (label.nIndex == 0)
            continue;
        // The last day of the label's week. A week that contains the first of a month ends on the
        // 1st to the 7th: with a first match on 9 August, week 3 runs from 30 August to 5
        // September and is named September.
        const CDate weekEnd(dates.front().GetValue(), label.nIndex * 7 + 6);
        EXPECT_LE(weekEnd.GetDay(), 7) << label.szText << " under week " << label.nIndex;
        EXPECT_EQ(std::string(label.szText), GetTableText(130, weekEnd.GetMonth() - 1));
    }
    Shoot("home-match-day-morning");
}

class HomeScreenOutOfWork : public ScreenGame {
protected:
    HomeScreenOutOfWork() { m_bWithoutClub = true; }
};

TEST_F(HomeScreenOutOfWork, AManagerWithoutAClubSeesTheClubsLookingForOne)
{
    for (int i = 0; i < 5; ++i)
        CGameDay::ProcessDay(*m_pWorld);
    // Two league clubs and, where a country has one, a club of the pool
    // outside the ladder start looking for a manager.
    int nLeague = 0, nPool = 0;
    for (CCountryDatabase* pCountry : m_pWorld->GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            const bool bPool = pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER;
            // Each kind has its own limit, one club of the pool and two of the other divisions,
            // and a division gives at most its first club. Empty divisions are passed over because
            // GetHead is read next.
            if ((bPool ? nPool : nLeague) >= (bPool ? 1 : 2) || pDivision->m_lstClubsByID.IsEmpty())
                continue;
            pCountry->AddClubReview(static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetHead()->pData));
            ++(bPool ? nPool : nLeague);
        }
    ShowHome();
    EXPECT_EQ(Home().GetPositionGraph(), nullptr);
    ASSERT_NE(Home().GetVacancyList(), nullptr);
    int nListed = 0;
    // Counts what the world holds instead of the clubs added above, as the days already processed
    // may have brought vacancies of their own. A club of the pool adds 0, any other 1.
    for (const CCountryDatabase* pCountry : m_pWorld->GetCountries().Items<CCountryDatabase>())
        for (const auto& vacancy : pCountry->GetManagerVacancies())
            nListed += vacancy.pClub->m_pDivision->m_byKind != DIVISION_KIND_BOTTOM_OTHER;
    EXPECT_GE(nListed, 2);
    EXPECT_EQ(Home().GetVacancyList()->GetCount(), nListed) << "the pool's clubs are not listed";
    Shoot("home-out-of-work");
}

// A double click on a club looking for a manager opens that club's overview
// at the current season, whichever club was shown there before.
TEST_F(HomeScreenOutOfWork, ADoubleClickedVacancyOpensThatClubThisSeason)
{
    std::vector<const CClubDatabase*> clubs;
    for (CCountryDatabase* pCountry : m_pWorld->GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision->m_byKind == DIVISION_KIND_LEAGUE && clubs.size() < 2 &&
                !pDivision->m_lstClubsByID.IsEmpty()) {
                auto* pClub = static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetTail()->pData);
                pCountry->AddClubReview(pClub);
                clubs.push_back(pClub);
            }
    ASSERT_EQ(clubs.size(), 2u);
    ShowHome();
    CXListBox* pList = Home().GetVacancyList();
    ASSERT_NE(pList, nullptr);
    for (const CClubDatabase* pWanted : clubs) {
        int nRow = -1;
        // The row is found by the club's ID in its item data, so the test does not depend on the
        // order of the list.
        for (int i = 0; i < pList->GetCount(); ++i)
            if (pList->GetItemData(i) == pWanted->GetID())
                nRow = i;
        ASSERT_GE(nRow, 0) << pWanted->GetName();
        pList->SetSelection(nRow);
        Home().OnDoubleClicked(CClientFootballToday::ID_VACANCIES);
        m_game.Update();
        ASSERT_EQ(g_pCurrentClient, &GetClubGeneralScreen());
        EXPECT_EQ(GetClubGeneralScreen().GetClub(), pWanted);
        // The screen numbers its seasons from a base year, so the country's season year is turned
        // into that number before the two are compared.
        const int nSeason = pWanted->GetCountry()->GetSeasonYear() - CClientClubGeneral::kSeasonBase;
        EXPECT_EQ(GetClubGeneralScreen().GetSelectedSeason(), nSeason) << pWanted->GetName();
        ShowHome();
        // Fetched again after each return to the home screen, so no pointer to the list is kept
        // across a change of screen.
        pList = Home().GetVacancyList();
        ASSERT_NE(pList, nullptr);
    }
}

// Puts every league club up for a manager, which fills the list with all the names, countries and
// divisions it may have to fit, and expects one row for each club.
TEST_F(HomeScreenOutOfWork, EveryLeagueClubLookingForAManagerIsListedWhole)
{
    int nLeagueClubs = 0;
    for (CCountryDatabase* pCountry : m_pWorld->GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
                for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                    pCountry->AddClubReview(pClub);
                    ++nLeagueClubs;
                }
    ShowHome();
    ASSERT_NE(Home().GetVacancyList(), nullptr);
    EXPECT_EQ(Home().GetVacancyList()->GetCount(), nLeagueClubs);
    EXPECT_EQ(CutCells(*Home().GetVacancyList()), std::vector<std::string>{}) << "no name, country or division cut";
    Shoot("home-out-of-work-all");
}

}  // namespace

namespace {

// Follows a failed objective from the continue to the message box, and from the answered box back
// to the start screen.
TEST_F(HomeScreenOutOfWork, AFailedScenarioIsToldAndTheGameStartsAgain)
{
    ShowHome();
    Human().SetBoardObjective(0, 5);
    g_pNavigationBar->ContinueGame();
    // The box may take a few updates to appear; waiting stops as soon as it is on the stack, so it
    // is still open for the checks.
    for (int i = 0; i < 3 && !GetGameMessageBox()->IsOnStack(); ++i)
        m_game.Update();
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_NE(pBox, nullptr);
    ASSERT_EQ(g_pCurrentClient, &Home());
    ASSERT_TRUE(pBox->IsOnStack());
    EXPECT_EQ(pBox->GetTextItem(), 150);
    Shoot("home-scenario-failed");
    pBox->OnClicked(884);
    // Gives the game a few updates after the answer, since the change to the start screen is
    // checked only once they have run.
    for (int i = 0; i < 4; ++i)
        m_game.Update();
    EXPECT_EQ(g_pCurrentClient, &m_start) << "the game went back to its start";
}

}  // namespace
