// The club schedule on a game in play, reached from the navigation tree:
// every competition's matches of the club in date order with the free days
// between them, the competition filter, a friendly arranged on a free date
// and played by the day loop (a date taken meanwhile refused with a
// message), a training camp booked and cancelled from the schedule and from
// team training, a friendly cancelled, stepping through the played matches,
// and a finished season read back from the history files.
#include "PressButton.h"
#include "../popups/PopupInPlay.h"
#include "../shell/ScriptedProgram.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "popups/CPopupListFilter.h"
#include "popups/CPopupTrainingCamp.h"
#include "popups/GamePopups.h"
#include "screens/CClientClubGeneral.h"
#include "screens/CClientClubSchedule.h"
#include "screens/CClientTrainingTeam.h"
#include "screens/CPopupArrangeFriendly.h"
#include "shell/CGamePopup.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/humans/CTrainingManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXPopup.h"
#include "xframework/CXStatic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Screen = CClientClubSchedule;

// Checks the club schedule screen against the world behind it. Expectations are gathered straight
// from the fixture lists of the divisions, the country and the database, then compared with the
// item data of the rows, where one 32-bit word packs row kind flags with a fixture ID or a camp's
// number. Bookings and cancellations go in through the popups' own boxes and buttons, and the
// result is read back from both the world and the list. A test that changes the world directly
// does so before it opens the screen or popup whose first contents must show the change. A fixture
// that must be followed across played days is kept by its ID and looked up again.
class ClubSchedule : public PopupInPlay {
protected:
    ClubSchedule() : PopupInPlay(20) {}
    // The schedule from the navigation tree: the human's club, this season.
    Screen& OpenFromTree()
    {
        OpenScreen(Screen::kScreenID);
        auto* pScreen = dynamic_cast<Screen*>(g_pCurrentClient);
        // The ASSERT macros return without a value, so a helper that returns a reference has to
        // use EXPECT here.
        EXPECT_NE(pScreen, nullptr);
        return *pScreen;
    }
    static std::vector<uint32_t> RowData(const CXListBox& list)
    {
        // The item data is narrowed to 32 bits so that it compares directly with the ROW flags and
        // with fixture IDs.
        std::vector<uint32_t> rows;
        for (int i = 0; i < list.GetCount(); ++i)
            rows.push_back(static_cast<uint32_t>(list.GetItemData(i)));
        return rows;
    }
    static std::string Cell(const CXListBox& list, int nRow, int nColumn)
    {
        // The buffer lives on the stack, and returning a std::string copies the text out of it, so
        // a caller can hold several cells at once.
        char szText[LISTBOX_ROW_TEXT_SIZE];
        list.GetColumnText(nRow, nColumn, szText);
        return szText;
    }
    // The whole word is compared, flags included. A played match is therefore found only when
    // ROW_PLAYED is joined to its ID, and a bare ID finds the match only while it is unplayed.
    // With several equal rows, as for the days of one camp, the first is returned; -1 means there
    // is none.
    static int RowOf(const CXListBox& list, uint32_t dwData)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (static_cast<uint32_t>(list.GetItemData(i)) == dwData)
                return i;
        return -1;
    }
    // The date of each row as the list prints it, turned back into days.
    static std::vector<int> RowDays(const CXListBox& list)
    {
        std::vector<int> days;
        for (int i = 0; i < list.GetCount(); ++i) {
            int d = 0, m = 0, y = 0;
            // A row that does not parse fails the test but still adds an entry, so index i of the
            // result stays the day of row i, which the callers rely on.
            EXPECT_EQ(std::sscanf(Cell(list, i, 0).c_str(), "%d/%d/%d", &d, &m, &y), 3) << Cell(list, i, 0);
            // The year is taken as two digits with the turn at 90: 99 becomes 1999, while 5
            // becomes 2005.
            days.push_back(CDate(y >= 90 ? 1900 + y : 2000 + y, m, d).GetDayNumber());
        }
        return days;
    }
    // Every fixture of the club this season: id and date.
    std::vector<std::pair<uint32_t, CDate>> ClubFixtures(bool bLeague, bool bDomestic, bool bEuropean,
                                                         bool bFriendlies)
    {
        std::vector<std::pair<uint32_t, CDate>> fixtures;
        const ID_CLUB idClub = m_pClub->m_wClubId;
        // All the country's divisions are walked, not just the club's own, because a play-off
        // match of the club is held by a different division and still belongs on the schedule.
        if (bLeague)
            for (const CDivisionDatabase* pDivision : m_pClub->GetCountry()->GetDivisions().Items<CDivisionDatabase>())
                for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                    if (p->IsClubInvolved(idClub))
                        fixtures.emplace_back(p->GetFixtureID(), p->GetDate());
        if (bDomestic)
            for (const CCupFixturesDatabase* p : m_pClub->GetCountry()->GetCupFixtures().Items<CCupFixturesDatabase>())
                if (p->IsClubInvolved(idClub))
                    fixtures.emplace_back(p->GetFixtureID(), p->GetDate());
        // The database keeps friendlies and the other cup matches in this one list, so the kind
        // decides which flag applies: a friendly obeys bFriendlies and anything else obeys
        // bEuropean.
        for (const CCupFixturesDatabase* p : Database()->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            const bool bFriendly = p->GetKind() == CCupFixturesDatabase::KIND_FRIENDLY;
            if (p->IsClubInvolved(idClub) && (bFriendly ? bFriendlies : bEuropean))
                fixtures.emplace_back(p->GetFixtureID(), p->GetDate());
        }
        return fixtures;
    }
    static std::set<uint32_t> FixtureRows(const CXListBox& list)
    {
        // Free days and camps carry no fixture, so they are left out, and the mask strips
        // ROW_PLAYED so that played and unplayed matches both compare with GetFixtureID. Being a
        // set, the result says nothing about order or about a match listed twice.
        std::set<uint32_t> ids;
        for (uint32_t dwData : RowData(list))
            if (!(dwData & (Screen::ROW_CAMP | Screen::ROW_FREE_DAY)))
                ids.insert(dwData & Screen::ROW_VALUE_MASK);
        return ids;
    }
    // A club of another league of the human's country, whom a friendly
    // request suits.
    CClubDatabase* ClubOfAnotherLeague()
    {
        // Takes the first club in table order of the first other division that is a league; the
        // kind test passes over divisions of other kinds. The result is null when the country has
        // no such club, so callers assert on it before use.
        for (CDivisionDatabase* pDivision : m_pClub->GetCountry()->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision != m_pClub->m_pDivision && pDivision->m_byKind == DIVISION_KIND_LEAGUE)
                for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                    return pClub;
        return nullptr;
    }
    // The friendly popup with the opponent chosen as a player would.
    CPopupArrangeFriendly& OpenFriendlyPopup(Screen& screen, const CClubDatabase& opponent)
    {
        PressButton(screen, Screen::ID_ARRANGE_FRIENDLY);
        CPopupArrangeFriendly& popup = screen.GetFriendlyPopup();
        EXPECT_TRUE(popup.IsOnStack());
        // The division has to be chosen before the club, since the club box lists the clubs of the
        // chosen division. Setting them the other way round would look the opponent up in the
        // wrong list.
        CXComboBox* pDivisions = popup.Box(CPopupArrangeFriendly::ID_DIVISION);
        pDivisions->SetCurSel(pDivisions->FindItemData(opponent.m_pDivision->m_byDivisionId));
        CXComboBox* pClubs = popup.Box(CPopupArrangeFriendly::ID_CLUB);
        pClubs->SetCurSel(pClubs->FindItemData(opponent.m_wClubId));
        EXPECT_EQ(popup.GetOpponent(), &opponent);
        return popup;
    }
    static std::vector<uint32_t> OfferedDates(const CXComboBox& box)
    {
        // The result is simply the item data of each row, so this also serves for boxes that hold
        // something other than dates, such as the camp kinds. For a date box each value can be
        // turned back with CDate(value).
        std::vector<uint32_t> dates;
        for (int i = 0; i < box.GetCount(); ++i)
            dates.push_back(static_cast<uint32_t>(box.GetItemData(i)));
        return dates;
    }
    const CCupFixturesDatabase* FriendlyOf(const CClubDatabase& opponent)
    {
        // Both clubs have to be in the fixture, because the list also holds friendlies between
        // other clubs. Who plays at home makes no difference here. Null means that the two have no
        // friendly booked.
        for (const CCupFixturesDatabase* p : Database()->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p->GetKind() == CCupFixturesDatabase::KIND_FRIENDLY && p->IsClubInvolved(m_pClub->m_wClubId) &&
                p->IsClubInvolved(opponent.m_wClubId))
                return p;
        return nullptr;
    }
    void PlayDaysTo(const CDate& date)
    {
        // The loop ends when the game date has passed the given date, not when it reaches it, so
        // the day itself is played too. The limit of 400 keeps a clock that stands still from
        // hanging the test.
        for (int n = 0; n < 400 && !(date < Database()->GetGameDate()); ++n)
            PlayDay();
    }
};

TEST_F(ClubSchedule, ListsEveryCompetitionInDateOrderWithTheFreeDays)
{
    // A friendly of the club so that every kind of row is there.
    CClubDatabase* pOpponent = ClubOfAnotherLeague();
    ASSERT_NE(pOpponent, nullptr);
    // The second argument counts days onward from the first, so this is 40 days after today, well
    // beyond the first week in which no free day is listed.
    const CDate friendlyDate(Database()->GetGameDate().GetValue(), 40);
    Database()->OrganiseFriendlyFixture(m_pClub, pOpponent, friendlyDate, false);
    Screen& screen = OpenFromTree();
    Shoot("club_schedule.png");
    ASSERT_EQ(screen.GetClub(), m_pClub);
    const CXListBox& list = *screen.GetList();

    std::set<uint32_t> expected;
    for (const auto& fixture : ClubFixtures(true, true, true, true))
        expected.insert(fixture.first);
    // Guards the comparison that follows: two empty sets would be equal and prove nothing.
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(FixtureRows(list), expected);

    const std::vector<int> days = RowDays(list);
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    // Free days: from a week on, none within two days of a match of the club.
    std::vector<int> matchDays;
    for (const auto& fixture : ClubFixtures(true, true, true, true))
        matchDays.push_back(fixture.second.GetDayNumber());
    // The earliest day a free row may carry is today plus seven: on day 100 the first is day 107.
    const int nFirstFree = Database()->GetGameDate().GetDayNumber() + 7;
    int nFree = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        // A free day's word is the bare flag with no value beside it, so plain equality picks
        // these rows out.
        if (static_cast<uint32_t>(list.GetItemData(i)) != Screen::ROW_FREE_DAY)
            continue;
        ++nFree;
        EXPECT_GE(days[static_cast<size_t>(i)], nFirstFree);
        // Strictly greater, so with two clear days a match on day 120 rules out days 118 to 122,
        // while 117 and 123 may still be free.
        for (int nMatch : matchDays)
            EXPECT_GT(std::abs(days[static_cast<size_t>(i)] - nMatch), Screen::kClearDays) << Cell(list, i, 0);
    }
    // Without at least one free row the checks inside the loop would have passed without looking
    // at anything.
    EXPECT_GT(nFree, 0);
    // The friendly's row says where it is played and against whom.
    const int nRow = RowOf(list, FriendlyOf(*pOpponent)->GetFixtureID());
    ASSERT_GE(nRow, 0);
    // Entry 0 of this text table marks a home match, as the human's club was given first when the
    // friendly was organised. Entry 1, used in the test of an arranged friendly, marks an away
    // match.
    EXPECT_EQ(Cell(list, nRow, 1), GetTableTextOrEmpty(114, 0));
    EXPECT_EQ(Cell(list, nRow, 2), pOpponent->GetName());
}

TEST_F(ClubSchedule, TheFilterNarrowsTheCompetitionsListed)
{
    CClubDatabase* pOpponent = ClubOfAnotherLeague();
    ASSERT_NE(pOpponent, nullptr);
    Database()->OrganiseFriendlyFixture(m_pClub, pOpponent, CDate(Database()->GetGameDate().GetValue(), 40), false);
    Screen& screen = OpenFromTree();
    // Each criterion unticked through the filter panel hides its kind alone.
    struct Case {
        // Position of the tick in the filter panel. The four flags beside it are passed on to
        // ClubFixtures and say which kinds should remain listed once that tick is gone.
        int nCriterion;
        bool bLeague, bDomestic, bEuropean, bFriendlies;
    };
    const Case cases[] = {
        {0, false, true, true, true},
        {1, true, false, true, true},
        {2, true, true, false, true},
        {3, true, true, true, false},
    };
    for (const Case& c : cases) {
        PressButton(screen, Screen::ID_FILTER);
        CPopupListFilter& filter = GetListFilterPopup();
        ASSERT_TRUE(filter.IsOnStack());
        // This flips the tick rather than setting it, so each case has to visit the panel a second
        // time to put it back. Otherwise the second case would run with two kinds hidden.
        filter.ToggleCriterion(c.nCriterion);
        filter.Close();
        std::set<uint32_t> expected;
        for (const auto& fixture : ClubFixtures(c.bLeague, c.bDomestic, c.bEuropean, c.bFriendlies))
            expected.insert(fixture.first);
        EXPECT_EQ(FixtureRows(*screen.GetList()), expected) << "criterion " << c.nCriterion;
        // Ticked again for the next case.
        PressButton(screen, Screen::ID_FILTER);
        GetListFilterPopup().ToggleCriterion(c.nCriterion);
        GetListFilterPopup().Close();
        // Confirms that all the ticks are back, so the next case starts from the full list and a
        // failure there cannot be the leftover of this one.
        EXPECT_EQ(screen.GetMask(), static_cast<uint32_t>(Screen::SHOW_ALL));
    }
}

TEST_F(ClubSchedule, AFriendlyArrangedOnAFreeDateIsPlayedByTheDayLoop)
{
    CClubDatabase* pOpponent = ClubOfAnotherLeague();
    ASSERT_NE(pOpponent, nullptr);
    Screen& screen = OpenFromTree();
    CPopupArrangeFriendly& popup = OpenFriendlyPopup(screen, *pOpponent);
    Shoot("club_schedule_friendly.png");
    // The human's own club is never an opponent.
    CXComboBox* pDivisions = popup.Box(CPopupArrangeFriendly::ID_DIVISION);
    // Looking at the human's own division changes the choice made when the popup was opened. The
    // opponent's division and then the opponent are therefore chosen again below, before the dates
    // are read, since the dates depend on who the opponent is.
    pDivisions->SetCurSel(pDivisions->FindItemData(m_pClub->m_pDivision->m_byDivisionId));
    // FindItemData gives a negative row when the value is not in the box.
    EXPECT_LT(popup.Box(CPopupArrangeFriendly::ID_CLUB)->FindItemData(m_pClub->m_wClubId), 0);
    pDivisions->SetCurSel(pDivisions->FindItemData(pOpponent->m_pDivision->m_byDivisionId));
    CXComboBox* pClubs = popup.Box(CPopupArrangeFriendly::ID_CLUB);
    pClubs->SetCurSel(pClubs->FindItemData(pOpponent->m_wClubId));

    // Only dates on which neither club plays within two days.
    const CXComboBox& dates = *popup.Box(CPopupArrangeFriendly::ID_DATE);
    // An empty date box would let the loop below pass without a check and would leave no row 0 to
    // choose.
    ASSERT_GT(dates.GetCount(), 0);
    for (uint32_t dwDate : OfferedDates(dates))
        for (const CClubDatabase* pSide : {static_cast<const CClubDatabase*>(m_pClub),
                                           static_cast<const CClubDatabase*>(pOpponent)})
            EXPECT_EQ(Database()->GetFixtureOpponent(pSide->m_wClubId, CDate(dwDate), 2, 2), nullptr)
                << FormatDate(CDate(dwDate));
    // A date a week or so ahead, played away.
    const uint32_t dwDate = static_cast<uint32_t>(dates.GetItemData(0));
    popup.Box(CPopupArrangeFriendly::ID_DATE)->SetCurSel(0);
    CXComboBox* pVenues = popup.Box(CPopupArrangeFriendly::ID_VENUE);
    // Playing away makes the opponent the home club of the fixture, which the check on
    // GetHomeClubID relies on.
    pVenues->SetCurSel(pVenues->FindItemData(CPopupArrangeFriendly::VENUE_AWAY));
    PressButton(popup, CGamePopup::kOkButtonID);
    EXPECT_FALSE(popup.IsOnStack());

    const CCupFixturesDatabase* pFriendly = FriendlyOf(*pOpponent);
    ASSERT_NE(pFriendly, nullptr);
    EXPECT_EQ(pFriendly->GetDate().GetValue(), dwDate);
    EXPECT_EQ(pFriendly->GetHomeClubID(), pOpponent->m_wClubId);
    // The ID is kept because the fixture is looked up afresh after the days are played: a refused
    // friendly would no longer be there, and the ID is what ties the later row to this booking.
    const uint32_t dwID = pFriendly->GetFixtureID();
    const int nRow = RowOf(*screen.GetList(), dwID);
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(Cell(*screen.GetList(), nRow, 1), GetTableTextOrEmpty(114, 1));

    // The other club agrees the next day, and the match day plays it.
    PlayDaysTo(CDate(dwDate));
    pFriendly = FriendlyOf(*pOpponent);
    ASSERT_NE(pFriendly, nullptr) << "the friendly was refused";
    EXPECT_TRUE(pFriendly->IsPlayed());
    Screen& again = OpenFromTree();
    // Once played, the row's word holds the ID together with ROW_PLAYED, so searching for the ID
    // alone would not find it.
    EXPECT_GE(RowOf(*again.GetList(), dwID | Screen::ROW_PLAYED), 0);
}

TEST_F(ClubSchedule, ADateTakenMeanwhileIsRefusedWithAMessage)
{
    CClubDatabase* pOpponent = ClubOfAnotherLeague();
    ASSERT_NE(pOpponent, nullptr);
    Screen& screen = OpenFromTree();
    CPopupArrangeFriendly& popup = OpenFriendlyPopup(screen, *pOpponent);
    CXComboBox* pDates = popup.Box(CPopupArrangeFriendly::ID_DATE);
    ASSERT_GT(pDates->GetCount(), 0);
    pDates->SetCurSel(0);
    const CDate date(static_cast<uint32_t>(pDates->GetItemData(0)));
    // The opponent arranges another friendly on that day before OK.
    CClubDatabase* pThird = nullptr;
    // There is no break, so this ends on the last club of the table that is not the opponent. The
    // human's club cannot come up, as the opponent was taken from another division.
    for (CClubDatabase* pClub : pOpponent->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != pOpponent)
            pThird = pClub;
    ASSERT_NE(pThird, nullptr);
    // Booked behind the open popup, whose date box was filled earlier and still has this date
    // selected. OK must therefore check the date against the world again and not trust its own
    // list.
    Database()->OrganiseFriendlyFixture(pOpponent, pThird, date, false);
    // Counted after the rival friendly went in, so an unchanged count later shows that neither OK
    // nor Cancel added or removed a fixture.
    const size_t nFixtures = Database()->GetCupFixtures().GetCount();

    PressButton(popup, CGamePopup::kOkButtonID);
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->IsOnStack());
    EXPECT_EQ(pBox->GetTextItem(), CPopupArrangeFriendly::kMessageDateTaken);
    EXPECT_FALSE(std::string(GetTableTextOrEmpty(95, CPopupArrangeFriendly::kMessageDateTaken)).empty());
    pBox->OnClicked(CGamePopup::kOkButtonID);
    // Nothing booked; the choice stays open for another date.
    EXPECT_TRUE(popup.IsOnStack());
    EXPECT_EQ(Database()->GetCupFixtures().GetCount(), nFixtures);
    // The opponent does have a friendly now, but with the third club. FriendlyOf also asks for the
    // human's club, so it still finds nothing.
    EXPECT_EQ(FriendlyOf(*pOpponent), nullptr);
    // Cancel leaves the world as it was.
    PressButton(popup, CGamePopup::kCancelButtonID);
    EXPECT_FALSE(popup.IsOnStack());
    EXPECT_EQ(Database()->GetCupFixtures().GetCount(), nFixtures);
}

TEST_F(ClubSchedule, AFriendlyIsCancelledFromItsRow)
{
    CClubDatabase* pOpponent = ClubOfAnotherLeague();
    ASSERT_NE(pOpponent, nullptr);
    const CDate date(Database()->GetGameDate().GetValue(), 40);
    const CCupFixturesDatabase* pFriendly = Database()->OrganiseFriendlyFixture(m_pClub, pOpponent, date, false);
    ASSERT_NE(pFriendly, nullptr);
    const uint32_t dwID = pFriendly->GetFixtureID();
    CCountryDatabase* pCountry = m_pClub->GetCountry();
    // Organising the friendly also leaves an event 46 with the country, tied to it by the fixture
    // ID. Cancelling has to remove both, and the end of the test looks for this event again.
    ASSERT_NE(pCountry->FindEvent(46, dwID), nullptr);
    Screen& screen = OpenFromTree();
    CXListBox& list = *screen.GetList();
    // Cancel on the question keeps it.
    list.SetSelection(RowOf(list, dwID));
    screen.OnDoubleClicked(Screen::ID_LIST);
    ASSERT_EQ(GetGameMessageBox()->GetTextItem(), Screen::MESSAGE_CANCEL_FRIENDLY);
    GetGameMessageBox()->OnClicked(CGamePopup::kCancelButtonID);
    EXPECT_EQ(FriendlyOf(*pOpponent), pFriendly);

    list.SetSelection(RowOf(list, dwID));
    screen.OnDoubleClicked(Screen::ID_LIST);
    GetGameMessageBox()->OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(FriendlyOf(*pOpponent), nullptr);
    EXPECT_EQ(pCountry->FindEvent(46, dwID), nullptr);
    EXPECT_LT(RowOf(*screen.GetList(), dwID), 0);
    // A league match's row asks nothing.
    for (uint32_t dwData : RowData(*screen.GetList()))
        if (!(dwData & (Screen::ROW_CAMP | Screen::ROW_FREE_DAY | Screen::ROW_PLAYED))) {
            screen.GetList()->SetSelection(RowOf(*screen.GetList(), dwData));
            screen.OnDoubleClicked(Screen::ID_LIST);
            EXPECT_FALSE(GetGameMessageBox()->IsOnStack());
            // One unplayed match is enough. The friendly has just been cancelled, so its row
            // cannot be the one picked here.
            break;
        }
}

TEST_F(ClubSchedule, ACampIsBookedOnFreeDaysAndCancelled)
{
    Screen& screen = OpenFromTree();
    PressButton(screen, Screen::ID_BOOK_CAMP);
    CPopupTrainingCamp& popup = screen.GetCampPopup();
    ASSERT_TRUE(popup.IsOnStack());
    Shoot("club_schedule_camp.png");
    // The camp kinds a length allows.
    const struct {
        int nDays;
        // Each longer camp keeps the kinds of the shorter ones and may add to them: three days
        // allow kind 0 alone, seven add kind 1 and ten add kind 2, while fourteen add nothing
        // more.
        std::vector<uint32_t> kinds;
    } lengths[] = {{3, {0}}, {7, {0, 1}}, {10, {0, 1, 2}}, {14, {0, 1, 2}}};
    CXComboBox* pLength = popup.Box(CPopupTrainingCamp::ID_LENGTH);
    for (const auto& length : lengths) {
        pLength->SetCurSel(pLength->FindItemData(static_cast<uint32_t>(length.nDays)));
        EXPECT_EQ(OfferedDates(*popup.Box(CPopupTrainingCamp::ID_FIRST_CHOICE)), length.kinds) << length.nDays;
    }
    // A week at the tactics camp in basic lodgings.
    pLength->SetCurSel(pLength->FindItemData(7));
    CXComboBox* pKind = popup.Box(CPopupTrainingCamp::ID_FIRST_CHOICE);
    pKind->SetCurSel(pKind->FindItemData(1));
    const int nSquad = m_pClub->m_lstPlayers.GetCount();
    // The price is a daily rate per player times squad times days: (300 + 25) * 20 * 7 = 45500.
    // The label and the booked camp are checked below by the same sum with the club's real squad
    // size.
    EXPECT_EQ(CPopupTrainingCamp::Price(1, 0, 20, 7), 45500);
    const auto* pPrice = dynamic_cast<const CXStatic*>(popup.FindControl(CPopupTrainingCamp::ID_PRICE));
    ASSERT_NE(pPrice, nullptr);
    EXPECT_STREQ(pPrice->Text(), FormatMoney((300 + 25) * nSquad * 7, 0, 1, MONEY_AS_STORED, 0, 1));
    // No start date lets the camp meet a match.
    const CXComboBox& starts = *popup.Box(CPopupTrainingCamp::ID_START);
    ASSERT_GT(starts.GetCount(), 0);
    for (uint32_t dwStart : OfferedDates(starts))
        EXPECT_EQ(Database()->GetFixtureOpponent(m_pClub->m_wClubId, CDate(dwStart), 7, 1), nullptr)
            << FormatDate(CDate(dwStart));
    // The date is copied before OK is pressed, so the camp, its events and its rows can be checked
    // against it after the popup has closed.
    const CDate start(static_cast<uint32_t>(starts.GetItemData(0)));
    popup.Box(CPopupTrainingCamp::ID_START)->SetCurSel(0);
    PressButton(popup, CGamePopup::kOkButtonID);
    EXPECT_FALSE(popup.IsOnStack());

    CTrainingManager& training = m_pHuman->GetTrainingManager();
    ASSERT_EQ(training.GetCampCount(), 1);
    // A null position starts the walk at the first camp, which is the only one here.
    LPXLISTNODE pPosition = nullptr;
    const TRAININGCAMP* pCamp = training.GetNextTrainingCamp(pPosition);
    EXPECT_EQ(pCamp->Start, start);
    EXPECT_EQ(pCamp->byLength, 7);
    EXPECT_EQ(pCamp->byKind, 1);
    EXPECT_EQ(pCamp->GetPrice(), static_cast<uint32_t>((300 + 25) * nSquad * 7));
    const uint32_t dwCamp = pCamp->GetID();
    CCountryDatabase* pCountry = m_pClub->GetCountry();
    const CEventsDatabase* pBegins = pCountry->FindEvent(35, dwCamp);
    const CEventsDatabase* pEnds = pCountry->FindEvent(36, dwCamp);
    ASSERT_NE(pBegins, nullptr);
    ASSERT_NE(pEnds, nullptr);
    EXPECT_EQ(pBegins->GetDate(), start);
    // The end event falls on the day after the last camp day: a seven-day camp from day 100 fills
    // days 100 to 106 and ends on day 107.
    EXPECT_EQ(pEnds->GetDate(), CDate(start.GetValue(), 7));

    // Seven camp rows, and none of those days is free any more.
    CXListBox& list = *screen.GetList();
    std::vector<int> campRows;
    for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<uint32_t>(list.GetItemData(i)) == Screen::ROW_CAMP)
            campRows.push_back(i);
    ASSERT_EQ(campRows.size(), 7u);
    EXPECT_EQ(Cell(list, campRows[0], 0), FormatDate(start));
    EXPECT_EQ(Cell(list, campRows[0], 2), GetTableTextOrEmpty(114, 19));
    const std::vector<int> days = RowDays(list);
    for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<uint32_t>(list.GetItemData(i)) == Screen::ROW_FREE_DAY) {
            // The camp covers its start day up to, but not including, start plus seven, so a free
            // day may lie on start plus seven but not on start plus six.
            EXPECT_TRUE(days[static_cast<size_t>(i)] < start.GetDayNumber() ||
                        days[static_cast<size_t>(i)] >= start.GetDayNumber() + 7)
                << Cell(list, i, 0);
        }
    Shoot("club_schedule_camp_booked.png");

    // A second camp cannot overlap the first.
    PressButton(screen, Screen::ID_BOOK_CAMP);
    for (uint32_t dwStart : OfferedDates(*popup.Box(CPopupTrainingCamp::ID_START)))
        EXPECT_FALSE(training.FindClashingCamp(CDate(dwStart), 3, nullptr)) << FormatDate(CDate(dwStart));
    PressButton(popup, CGamePopup::kCancelButtonID);
    EXPECT_EQ(training.GetCampCount(), 1);

    // Cancelled from one of its days.
    list.SetSelection(campRows[3]);
    screen.OnDoubleClicked(Screen::ID_LIST);
    ASSERT_EQ(GetGameMessageBox()->GetTextItem(), Screen::MESSAGE_CANCEL_CAMP);
    GetGameMessageBox()->OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(training.GetCampCount(), 0);
    EXPECT_EQ(pCountry->FindEvent(35, dwCamp), nullptr);
    EXPECT_EQ(pCountry->FindEvent(36, dwCamp), nullptr);
    EXPECT_LT(RowOf(*screen.GetList(), Screen::ROW_CAMP), 0);
}

// A booked camp is paid once, under its own category of the books, on the
// day it begins; a camp cancelled before then costs nothing.
TEST_F(ClubSchedule, ACampIsPaidOnTheDayItBeginsAndACancelledOneCostsNothing)
{
    constexpr int kCampCategory = 74;
    Screen& screen = OpenFromTree();
    CPopupTrainingCamp& popup = screen.GetCampPopup();
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    // A week's camp from the first date offered, then three days from the last.
    const auto book = [&](int nDays, bool bLast) {
        PressButton(screen, Screen::ID_BOOK_CAMP);
        EXPECT_TRUE(popup.IsOnStack());
        CXComboBox* pLength = popup.Box(CPopupTrainingCamp::ID_LENGTH);
        pLength->SetCurSel(pLength->FindItemData(static_cast<uint32_t>(nDays)));
        CXComboBox* pStarts = popup.Box(CPopupTrainingCamp::ID_START);
        // The first and last rows have to be different dates, or the two bookings would ask for
        // the same one.
        EXPECT_GT(pStarts->GetCount(), 1);
        const int nRow = bLast ? pStarts->GetCount() - 1 : 0;
        pStarts->SetCurSel(nRow);
        const CDate start(static_cast<uint32_t>(pStarts->GetItemData(nRow)));
        PressButton(popup, CGamePopup::kOkButtonID);
        EXPECT_FALSE(popup.IsOnStack());
        return start;
    };
    const CDate start = book(7, false);
    const CDate cancelled = book(3, true);
    ASSERT_EQ(training.GetCampCount(), 2);
    // The first camp must be over before the second would begin. The days around the cancelled
    // camp's start then lie well after the one payment, and a charge for it would stand out.
    ASSERT_LT(CDate(start.GetValue(), 7), cancelled);
    LPXLISTNODE pPosition = nullptr;
    const TRAININGCAMP* pCamp = training.GetNextTrainingCamp(pPosition);
    ASSERT_EQ(pCamp->Start, start);
    const int32_t nPrice = static_cast<int32_t>(pCamp->GetPrice());
    ASSERT_GT(nPrice, 0);

    // The later camp (the second booked) called off from one of its rows.
    CXListBox& list = *screen.GetList();
    const int nLaterCampRow = RowOf(list, Screen::ROW_CAMP | 1);
    ASSERT_GE(nLaterCampRow, 0);
    list.SetSelection(nLaterCampRow);
    screen.OnDoubleClicked(Screen::ID_LIST);
    ASSERT_EQ(GetGameMessageBox()->GetTextItem(), Screen::MESSAGE_CANCEL_CAMP);
    GetGameMessageBox()->OnClicked(CGamePopup::kOkButtonID);
    ASSERT_EQ(training.GetCampCount(), 1);
    pPosition = nullptr;
    ASSERT_EQ(training.GetNextTrainingCamp(pPosition)->Start, start) << "the first camp is kept";

    // The projection of the camp's month holds its price until it is paid.
    const auto projected = [&]() {
        // The call fills in both sums for the category and month; a camp is a cost, so only the
        // expense is passed back.
        int64_t nIncome = 0, nExpense = 0;
        m_pHuman->ComputeProjectedFinance(kCampCategory, start.GetMonth(), start.GetYear(), nIncome, nExpense);
        return nExpense;
    };
    EXPECT_EQ(projected(), nPrice);
    // Taken before any day is played, so that later values are judged by their change and not by
    // what the books already held.
    const int32_t nBefore = m_pHuman->GetSeasonEntry(kCampCategory).nExpense;
    // Runs on until the date is more than four days past the start of the cancelled camp, so the
    // whole three-day stretch it would have filled is played. With that start on day 150, the loop
    // stops at day 155.
    while (!(CDate(cancelled.GetValue(), 4) < Database()->GetGameDate())) {
        PlayDay();
        const bool bBegun = !(Database()->GetGameDate() < start);
        // Checked after each day and not just at the end: a payment that is early, late or
        // repeated fails on the day it happens, and the message names that date.
        ASSERT_EQ(m_pHuman->GetSeasonEntry(kCampCategory).nExpense, nBefore + (bBegun ? nPrice : 0))
            << FormatDate(Database()->GetGameDate());
        if (Database()->GetGameDate() == start) {
            EXPECT_EQ(projected(), 0) << "a camp paid is not projected again";
        }
    }
}

TEST_F(ClubSchedule, LateInTheSeasonNoCampOrFriendlyCanBeBooked)
{
    CClubDatabase* pOpponent = ClubOfAnotherLeague();
    ASSERT_NE(pOpponent, nullptr);
    CDate seasonEnd;
    Database()->GetSeasonEndDate(seasonEnd);
    // A camp of the days, the season's end this many days after today.
    const struct {
        // A camp starts seven days from today at the earliest and must end before the season does,
        // so it fits when 7 + days is less than the days left. Three days: 10 < 10 fails, 10 < 11
        // holds. Seven days: 14 < 14 fails. Fourteen days: 21 < 30 holds.
        int nDaysToEnd;
        int nCampDays;
        bool bNoneLeft;
    } cases[] = {{10, 3, true}, {11, 3, false}, {14, 7, true}, {30, 14, false}};
    for (const auto& c : cases) {
        // The clock is set without playing the days between, so the fixtures stay as they were and
        // just the distance to the season's end changes.
        Database()->SetGameDate(CDate(seasonEnd.GetValue(), -c.nDaysToEnd));
        bool bNoneLeft = false;
        const std::vector<CDate> starts =
            CPopupTrainingCamp::StartDates(*Database(), *m_pHuman, c.nCampDays, &bNoneLeft);
        EXPECT_EQ(bNoneLeft, c.bNoneLeft) << c.nDaysToEnd << " " << c.nCampDays;
        for (const CDate& start : starts)
            EXPECT_LT(CDate(start.GetValue(), c.nCampDays), seasonEnd);
    }
    // The friendly's last three days of the season are never offered.
    Database()->SetGameDate(CDate(seasonEnd.GetValue(), -11));
    // Starts as true, so that reading false after the call shows that FreeDates wrote the answer
    // itself.
    bool bNoneLeft = true;
    for (const CDate& date : CPopupArrangeFriendly::FreeDates(*Database(), *m_pHuman, *pOpponent, &bNoneLeft))
        EXPECT_LT(CDate(date.GetValue(), 3), seasonEnd);
    EXPECT_FALSE(bNoneLeft);
    // One day later nothing is left: the earliest date is seven days away and needs three more
    // before the end, and 7 + 3 is not less than 10.
    Database()->SetGameDate(CDate(seasonEnd.GetValue(), -10));
    EXPECT_TRUE(CPopupArrangeFriendly::FreeDates(*Database(), *m_pHuman, *pOpponent, &bNoneLeft).empty());
    EXPECT_TRUE(bNoneLeft);

    // The popup says so and cannot book.
    Screen& screen = OpenFromTree();
    PressButton(screen, Screen::ID_BOOK_CAMP);
    CPopupTrainingCamp& popup = screen.GetCampPopup();
    const CXComboBox& starts = *popup.Box(CPopupTrainingCamp::ID_START);
    // The single row is a line of text in place of a date, so the count is one and not nought.
    ASSERT_EQ(starts.GetCount(), 1);
    EXPECT_EQ(Cell(starts, 0, 0), GetTableTextOrEmpty(114, 90));
    auto* pOk = dynamic_cast<CXButton*>(popup.FindControl(CGamePopup::kOkButtonID));
    ASSERT_NE(pOk, nullptr);
    EXPECT_TRUE(pOk->m_bDisabled);
    // Calls the handler directly, past the disabled button, to show that the popup itself refuses
    // to book when no date is left.
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(m_pHuman->GetTrainingManager().GetCampCount(), 0);
}

TEST_F(ClubSchedule, TeamTrainingBooksItsCampThroughTheSamePopup)
{
    OpenScreen(SCREEN_TRAINING_TEAM);
    auto* pTraining = dynamic_cast<CClientTrainingTeam*>(g_pCurrentClient);
    ASSERT_NE(pTraining, nullptr);
    PressButton(*pTraining, CClientTrainingTeam::ID_CAMP);
    CPopupTrainingCamp& popup = pTraining->GetCampPopup();
    ASSERT_TRUE(popup.IsOnStack());
    // The first day on offer: a week from today at the earliest.
    CXComboBox* pStarts = popup.Box(CPopupTrainingCamp::ID_START);
    ASSERT_GT(pStarts->GetCount(), 0);
    pStarts->SetCurSel(0);
    const CDate start(static_cast<uint32_t>(pStarts->GetItemData(0)));
    // Written as not earlier than, so a start exactly seven days from today is accepted.
    EXPECT_FALSE(start < CDate(Database()->GetGameDate().GetValue(), 7));
    PressButton(popup, CGamePopup::kOkButtonID);
    ASSERT_EQ(m_pHuman->GetTrainingManager().GetCampCount(), 1);
    // A stretch of zero days from the start still meets the camp, which shows that the booking
    // made from this screen covers the date chosen.
    EXPECT_TRUE(m_pHuman->GetTrainingManager().FindClashingCamp(start, 0, nullptr));
}

TEST_F(ClubSchedule, TheMatchDetailsStepOverRowsWithoutAPlayedMatch)
{
    // Some league match days played.
    for (int nDay = 0; nDay < 90 && m_pClub->m_HomeRow.byPlayed + m_pClub->m_AwayRow.byPlayed < 3; ++nDay)
        PlayDay();
    Screen& screen = OpenFromTree();
    Shoot("club_schedule_played.png");
    CXListBox& list = *screen.GetList();
    std::vector<int> played;
    for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<uint32_t>(list.GetItemData(i)) & Screen::ROW_PLAYED)
            played.push_back(i);
    // Stepping needs a played match to start from and another to arrive at.
    ASSERT_GE(played.size(), 2u);
    // A played match opens its details.
    list.SetSelection(played[0]);
    screen.OnDoubleClicked(Screen::ID_LIST);
    CPopupAdvancedMatchDetails& details = GetAdvancedMatchDetailsPopup();
    ASSERT_TRUE(details.IsOnStack());
    // The row's word also carries ROW_PLAYED, so it is masked down to the plain fixture ID before
    // the comparison.
    EXPECT_EQ(details.GetMatchID(), static_cast<uint32_t>(list.GetItemData(played[0])) & Screen::ROW_VALUE_MASK);
    details.Close();
    // From a played match to the next: one row between them is stepped over.
    for (size_t k = 0; k + 1 < played.size(); ++k)
        if (played[k + 1] - played[k] <= 2) {
            // Just pairs of played matches next to each other or with a single row between are
            // tried: rows 4 and 6 qualify, rows 4 and 7 do not.
            list.SetSelection(played[k]);
            // The call does two things, and both are checked: it returns the ID of the next played
            // match and moves the list's selection to that row.
            const int32_t nNext = screen.GetNextFixture();
            EXPECT_EQ(nNext, static_cast<int32_t>(static_cast<uint32_t>(list.GetItemData(played[k + 1])) &
                                                  Screen::ROW_VALUE_MASK));
            EXPECT_EQ(list.GetSelection(), played[k + 1]);
        }
}

TEST_F(ClubSchedule, AFinishedSeasonComesFromTheHistoryFiles)
{
    CDivisionDatabase* pDivision = m_pClub->m_pDivision;
    CCountryDatabase* pCountry = m_pClub->GetCountry();
    // The season so far written away as if it had finished, then the next begun.
    std::set<uint32_t> expected;
    for (const auto& fixture : ClubFixtures(true, false, true, true))
        expected.insert(fixture.first);
    // The files have to be written while this season's fixtures are still the current ones. Moving
    // the start date to the base year plus one then makes the current season number 1, so that
    // season 0 counts as finished and is read from the files.
    ASSERT_TRUE(pDivision->WriteScheduleHistory(1, 5));
    ASSERT_TRUE(Database()->SaveEuroCupSchedule());
    pCountry->SetSeasonStartDate(CDate(CClientClubGeneral::kSeasonBase + 1, 7, 1));
    // Fixtures of other divisions (play-offs) are not in the league's file.
    std::set<uint32_t> own;
    // Only the club's own division is walked here, unlike in ClubFixtures, because that is the one
    // division whose history was written.
    for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->IsClubInvolved(m_pClub->m_wClubId))
            own.insert(p->GetFixtureID());
    // European matches and friendlies share the database's cup list, which was saved as a whole,
    // so both are expected back. The domestic cup is left out of the expected rows.
    for (const auto& fixture : ClubFixtures(false, false, true, true))
        own.insert(fixture.first);

    // Opened with an explicit parameter, club and season 0, because the navigation tree leads to
    // the season in play. The updates that follow carry out the change of screen.
    g_pNavigationBar->SetNextClient(&GetClubScheduleScreen(), CClientClubGeneral::MakeParameter(m_pClub->GetID(), 0));
    m_game.Update();
    m_game.Update();
    auto* pScreen = dynamic_cast<Screen*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetSelectedSeason(), 0);
    EXPECT_EQ(pScreen->GetCurrentSeason(), 1);
    Shoot("club_schedule_finished.png");
    EXPECT_EQ(FixtureRows(*pScreen->GetList()), own);
    // No free days or bookings in a finished season.
    for (uint32_t dwData : RowData(*pScreen->GetList()))
        EXPECT_FALSE(dwData & (Screen::ROW_FREE_DAY | Screen::ROW_CAMP));
}

// In the running program: the tree's club group, then its schedule row,
// then the friendly button of the bottom bar.
TEST(ClubScheduleInTheProgram, TheTreeOpensTheScheduleAndItsButtonTheFriendlyPopup)
{
    shell_test::GameFolder folder;
    const std::string dir = folder.Path().string();
    ASSERT_NO_FATAL_FAILURE(shell_test::SaveGameInPlayForTheProgram(folder, 20));
    // Pictures go to the folder named by the environment when it is set, and otherwise into the
    // test's own game folder.
    const char* pszShots = std::getenv("BRELLOX_SHOTS");
    const std::string shots = pszShots ? pszShots : dir;
    // The clicks are fixed pixel positions, so moving a tree row or the bottom bar's button means
    // changing them here. The waits let each screen or popup come up before the next click, and
    // Escape closes the popup before the program is told to quit.
    const std::string script = "wait 100\nclick 81 320\nwait 50\nclick 13 229\nwait 50\nclick 85 317\nwait 50\nshot " +
                               shots + "/program_schedule.png\nclick 750 582\nwait 50\nshot " + shots +
                               "/program_friendly.png\nkey Escape\nwait 10\nquit\n";
    // The checks below read the program's log, so it has to be switched on before the run starts.
    // It is switched off again straight afterwards so that later tests do not inherit it.
    setenv("BRELLOX_LOG", "1", 1);
    const ScriptedRun run = RunScriptedProgram("Brellox", dir, script, false, 600, (folder.Path() / "play").string());
    unsetenv("BRELLOX_LOG");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    const size_t nSchedule = run.output.find("Entering Client Club Schedule");
    ASSERT_NE(nSchedule, std::string::npos) << run.output;
    // The search begins where the schedule was entered, so the popup counts only if it was opened
    // after that screen.
    const size_t nFriendly = run.output.find("Pop Arrangefriendly", nSchedule);
    EXPECT_NE(nFriendly, std::string::npos) << run.output;
    // A bitmap that cannot be loaded does not show in the exit code, so the log is searched for
    // its message. The finds above have already shown that the log was being written, so the
    // absence of a message means something.
    for (const char* pszBitmap : {"icnDrby.bmp", "icnSDrby.bmp", "icnTCamp.bmp"})
        EXPECT_EQ(run.output.find(std::string("'") + pszBitmap + "' could not be loaded"), std::string::npos)
            << pszBitmap;
}

}  // namespace
