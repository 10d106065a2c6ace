// The form, managers and players statistics tables on a world played some
// weeks into the season.
#include "ListCells.h"
#include "ScreenInPlay.h"

#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsForm.h"
#include "screens/CClientTablesStaticsManagers.h"
#include "screens/CClientTablesStaticsPlayers.h"
#include "screens/CClientTablesStaticsReferees.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/people/CRefereeDatabase.h"
#include "world/root/MatchRecords.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the statistics screens against figures counted afresh from the game's own records. The
// fixture plays 45 days so that results exist, then each screen test opens its table by screen ID,
// takes it from g_pCurrentClient and compares the trimmed cells row by row. A row's item data
// holds the ID of its club, player or referee, which is how a row is traced back to its record.
// Tests that change the world do so before the table is filled or refilled. The two plain tests
// call static rules of the screens and need no world.
class StatisticsTables : public ScreenInPlay {
protected:
    StatisticsTables() : ScreenInPlay(1) {}
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // check the next line could use a club that was never set.
        if (HasFatalFailure())
            return;
        m_pDivision = m_pClub->m_pDivision;
        ASSERT_NE(m_pDivision, nullptr);
        // Some weeks of league matches.
        for (int i = 0; i < 45; ++i)
            PlayDay();
    }
    // The club's results in the played league fixtures up to the date
    // (before it when bBefore), latest first, by venue.
    std::string ExpectedForm(ID_CLUB idClub, const CDate& date, bool bBefore, bool bHome) const
    {
        std::vector<std::string> letters;
        for (const CDivisionFixturesDatabase* p : m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
            // Play-offs never count towards the form. With bBefore a match on the date itself is
            // left out; without it that day's matches are included.
            if (p->GetRound() == DIVISION_FIXTURE_PLAYOFF || (bBefore ? !(p->GetDate() < date) : p->GetDate() > date))
                continue;
            const ID_CLUB idSide = bHome ? p->GetHomeClubID() : p->GetAwayClubID();
            if (idSide != idClub || !p->IsPlayed())
                continue;
            // Goals are turned to the club's own side: a 2-1 home win reads 2 for and 1 against at
            // home, while the visitors' away form reads the same match as 1 for and 2 against.
            const int nFor = bHome ? p->GetHomeGoals() : p->GetAwayGoals();
            const int nAgainst = bHome ? p->GetAwayGoals() : p->GetHomeGoals();
            // Entries 2, 3 and 4 of text table 114 stand for win, draw and defeat, and only the
            // first letter of each is used. Taking them from the table keeps the test in step with
            // the screen's wording.
            const int nItem = nFor > nAgainst ? 2 : nFor == nAgainst ? 3 : 4;
            // Putting each result in front reverses the fixture list's order, so the latest comes
            // first as long as the fixtures are kept by date.
            letters.insert(letters.begin(), std::string(1, GetTableText(114, nItem)[0]));
        }
        std::string form;
        // The cut to six comes after the reversal and so keeps the newest. Six letters with five
        // spaces between them make 11 characters, the length by which the form test knows a full
        // row; a club without results gives an empty string.
        for (size_t i = 0; i < letters.size() && i < 6; ++i)
            form += (form.empty() ? "" : " ") + letters[i];
        return form;
    }

    // The division of the human's club, null until SetUp has run. It belongs to the world, so the
    // tests may change its fields but must not delete it.
    CDivisionDatabase* m_pDivision = nullptr;
};

// Two views are compared: today's, which counts matches strictly before the game date, and the
// first match date, which counts that day too. With the 45 days of SetUp, 135 days have been
// played by the time the screen opens.
TEST_F(StatisticsTables, FormTableShowsTheLastSixResultsAtHomeAndAway)
{
    // Far enough in for more than six matches at home and away.
    for (int i = 0; i < 90; ++i)
        PlayDay();
    OpenScreen(SCREEN_TABLES_FORM);
    auto* pScreen = dynamic_cast<CClientTablesStaticsForm*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("tables_form.png");
    const CXListBox* pList = pScreen->GetTable();
    ASSERT_EQ(pList->GetCount(), m_pDivision->GetClubCount());
    const CDate today = Database()->GetGameDate();
    int nFullForms = 0;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const auto cells = TrimmedCells(pList, nRow);
        ASSERT_EQ(cells.size(), 7u);
        const CClubDatabase* pClub = Database()->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(nRow)));
        ASSERT_NE(pClub, nullptr);
        SCOPED_TRACE(pClub->GetName());
        EXPECT_EQ(cells[0], std::to_string(nRow + 1));
        EXPECT_EQ(cells[1], pClub->GetName());
        EXPECT_EQ(cells[2], ExpectedForm(pClub->m_wClubId, today, true, true));
        EXPECT_EQ(cells[3], ExpectedForm(pClub->m_wClubId, today, true, false));
        // Adds one only when both venues show six results, 11 characters each. Clubs with fewer
        // are allowed; the check after the loop wants at least one full row, so that the limit of
        // six is really exercised.
        nFullForms += cells[2].size() == 11 && cells[3].size() == 11;
        int nBookings = 0;
        for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            nBookings += pPlayer->GetMatchInformationField(0, MATCH_INFORMATION_BOOKINGS);
        // The bookings column is the sum over the club's present players, so it is rebuilt here
        // from their records and not from the fixtures.
        EXPECT_EQ(std::stoi(cells[5]), nBookings);
    }
    EXPECT_GT(nFullForms, 0) << "months in, clubs have six results at home and six away";
    // The rows stand in the league table's order.
    int nRank = 0;
    for (const CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        EXPECT_EQ(pList->GetItemData(nRank++), pClub->m_wClubId);

    // The first match date: a club shows the one result it had then, or
    // none; later results are not counted.
    ASSERT_TRUE(pScreen->ChooseDateRow(0));
    // The date is read back from the screen, so the expected forms follow whatever day row 0
    // stands for.
    const CDate first = pScreen->GetViewDate();
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const auto cells = TrimmedCells(pList, nRow);
        const auto idClub = static_cast<ID_CLUB>(pList->GetItemData(nRow));
        EXPECT_EQ(cells[2], ExpectedForm(idClub, first, false, true));
        EXPECT_EQ(cells[3], ExpectedForm(idClub, first, false, false));
        // Each cell may be empty or hold one letter, and a club plays at one venue on that day, so
        // the two lengths together come to 0 or 1. A second letter would mean a later match had
        // slipped in.
        EXPECT_LE(cells[2].size() + cells[3].size(), 1u);
    }
    // A move of 2 means there is no earlier position to compare with, as on the first match date;
    // 0 would mean an unchanged place.
    for (int nMove : pScreen->GetMoves())
        EXPECT_EQ(nMove, 2);
}

TEST_F(StatisticsTables, ManagersTableListsEachClubsManager)
{
    // One club without a manager, one without a previous position.
    CClubDatabase* pVacant = nullptr;
    // The loop runs to its end, so the club chosen is the lowest in the table that is not the
    // human's. The human's club must keep its manager, who is given the award below.
    for (CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub)
            pVacant = pClub;
    ASSERT_NE(pVacant, nullptr);
    // Kept so that the link can be put back at the end; an ID of 0 is what marks a club without a
    // manager.
    const ID_MANAGER idVacantManager = pVacant->m_wManagerId;
    pVacant->m_wManagerId = 0;
    const uint8_t byOldPrevious = m_pClub->m_byPreviousPosition;
    m_pClub->m_byPreviousPosition = 0;
    // The human holds the division's manager award.
    const CManagerDatabase* pHumanManager = m_pClub->GetManager();
    ASSERT_NE(pHumanManager, nullptr);
    // Set before the screen opens because the star is worked out when the table is filled; the
    // later change of this field needs an explicit FillTable to show.
    m_pDivision->m_nManagerOfPeriod = pHumanManager->GetId();

    OpenScreen(SCREEN_TABLES_MANAGERS);
    auto* pScreen = dynamic_cast<CClientTablesStaticsManagers*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("tables_managers.png");
    CXListBox* pList = pScreen->GetTable();
    ASSERT_EQ(pList->GetCount(), m_pDivision->GetClubCount());
    int nRow = 0;
    for (const CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
        SCOPED_TRACE(pClub->GetName());
        const auto cells = TrimmedCells(pList, nRow);
        ASSERT_EQ(cells.size(), 6u);
        EXPECT_EQ(pList->GetItemData(nRow), pClub->m_wClubId);
        EXPECT_EQ(cells[1], pClub->GetName());
        EXPECT_EQ(std::stoi(cells[5]), pClub->m_nFanConfidence);
        // The ID is tested first, so the manager is looked up only for a club that has one.
        const CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
        if (pClub == pVacant) {
            EXPECT_EQ(cells[2], GetTableText(114, 18));
            EXPECT_EQ(cells[3], "-");
            EXPECT_EQ(cells[4], "-");
        } else {
            ASSERT_NE(pManager, nullptr);
            EXPECT_EQ(cells[2], pManager->GetShortName());
            EXPECT_EQ(std::stoi(cells[3]), pManager->m_byRating);
            EXPECT_EQ(std::stoi(cells[4]), pManager->m_byAbility);
        }
        const int nMove = pScreen->GetMoves()[static_cast<size_t>(nRow)];
        // The human's club had its previous position cleared, so its move is a fixed 2. For the
        // others the expected value comes from the screen's own function, which proves only that
        // the right two positions are passed in; the function itself is checked in the
        // ManagerMoves test.
        if (pClub == m_pClub) {
            EXPECT_EQ(nMove, 2) << "no previous position, no arrow";
            EXPECT_EQ(pScreen->GetStarredRow(), nRow) << "the award holder's row";
        }
        else
            EXPECT_EQ(nMove, CClientTablesStaticsManagers::MoveFromPositions(pClub->m_byPreviousPosition,
                                                                             pClub->m_byLeaguePosition));
        ++nRow;
    }
    // Browsing stops at the ends.
    pList->SetSelection(0);
    const CClubDatabase* pFirst = Database()->GetClubFromID(static_cast<ID_CLUB>(pList->GetItemData(0)));
    const uint32_t idFirst = pFirst->m_wManagerId ? pFirst->GetManager()->GetId() : 0;
    // Stepping back from row 0 keeps the selection there and still returns that row's manager, or
    // 0 if the club has none.
    EXPECT_EQ(pScreen->GetPreviousManager(), idFirst);
    EXPECT_EQ(pList->GetSelection(), 0);
    pScreen->GetNextManager();
    EXPECT_EQ(pList->GetSelection(), 1);

    // Nobody starred when the award is held outside the division.
    m_pDivision->m_nManagerOfPeriod = 0;
    // An award ID of 0 matches no manager in the table, and the refill then reports -1 in place of
    // a row number.
    pScreen->FillTable();
    EXPECT_EQ(pScreen->GetStarredRow(), -1);

    pVacant->m_wManagerId = idVacantManager;
    m_pClub->m_byPreviousPosition = byOldPrevious;
}

// A smaller number is a higher place: from 5 to 3 is a climb and gives 1, from 2 to 3 a fall and
// gives -1. A previous position of 0 means none is known and gives 2, which keeps it apart from
// the 0 of an unchanged place.
TEST(ManagerMoves, PreviousAgainstCurrentPosition)
{
    EXPECT_EQ(CClientTablesStaticsManagers::MoveFromPositions(0, 3), 2);
    EXPECT_EQ(CClientTablesStaticsManagers::MoveFromPositions(5, 3), 1);
    EXPECT_EQ(CClientTablesStaticsManagers::MoveFromPositions(2, 3), -1);
    EXPECT_EQ(CClientTablesStaticsManagers::MoveFromPositions(3, 3), 0);
}

TEST_F(StatisticsTables, PlayersTableMatchesTheSeasonRecordsAndFilters)
{
    OpenScreen(SCREEN_TABLES_PLAYERS);
    auto* pScreen = dynamic_cast<CClientTablesStaticsPlayers*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("tables_players.png");
    ASSERT_EQ(pScreen->GetDivision(), m_pDivision);
    CXListBox* pList = pScreen->GetList();
    // The nationality that the home and foreign filters are measured against is that of the
    // human's country, not of the division shown.
    const int nHome = GetCountryNationality(m_pHuman->GetCountry());
    std::vector<const CPlayerDatabase*> players;
    for (const CClubDatabase* pClub : m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            players.push_back(pPlayer);

    // Everyone at first, with his league record, by surname.
    ASSERT_EQ(pList->GetCount(), static_cast<int>(players.size()));
    int nAppeared = 0;
    std::string previousSurname;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const auto cells = TrimmedCells(pList, nRow);
        ASSERT_EQ(cells.size(), 11u);
        const CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)));
        ASSERT_NE(pPlayer, nullptr);
        SCOPED_TRACE(pPlayer->GetShortName());
        EXPECT_EQ(cells[0], pPlayer->GetShortName());
        EXPECT_EQ(cells[1], pPlayer->m_pClub->GetName());
        const int nStarts = pPlayer->GetMatchInformationField(0, MATCH_INFORMATION_STARTS);
        const int nSubstitute = pPlayer->GetMatchInformationField(0, MATCH_INFORMATION_SUBSTITUTE);
        char szApps[32];
        std::snprintf(szApps, sizeof szApps, "%d (%d)", nStarts, nSubstitute);
        EXPECT_EQ(cells[5], szApps);
        EXPECT_EQ(std::stoi(cells[6]), pPlayer->GetMatchInformationField(0, MATCH_INFORMATION_GOALS));
        EXPECT_EQ(std::stoi(cells[8]), pPlayer->GetMatchInformationField(0, MATCH_INFORMATION_BOOKINGS));
        nAppeared += nStarts + nSubstitute > 0;
        const std::string name = cells[0];
        // Takes all that follows the first space. For a name without a space find returns npos,
        // and adding 1 wraps to 0, so the whole name serves as the surname.
        std::string surname = name.substr(name.find(' ') + 1);
        // The cast to unsigned char matters for accented letters: toupper is undefined for
        // negative values, which a plain char may hold.
        for (char& c : surname)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Only the initials are compared, so players sharing one may stand in any order. For the
        // first row the previous surname is empty, which sorts before everything.
        EXPECT_LE(previousSurname.substr(0, 1), surname.substr(0, 1)) << "ordered by surname";
        previousSurname = surname;
    }
    EXPECT_GT(nAppeared, 11) << "weeks in, players have appeared";

    auto appeared = [](const CPlayerDatabase* p) {
        return p->GetMatchInformationField(0, 0) + p->GetMatchInformationField(0, 1) > 0;
    };
    // Each mask clears bits from 0xFF1, and a cleared bit hides a group. 0xFB1 lacks 0x40 and
    // drops home nationals, 0xF71 lacks 0x80 and drops foreigners. Bits 0x100 to 0x800 stand for
    // positions 0 to 3, so 0xAF1 leaves positions 1 and 3, the odd ones. Without 0x20 only players
    // who appeared remain, without 0x10 only those with a record but no appearance. 0xFD0 also
    // loses the competition bit 0x1, so no appearances are summed and nobody qualifies.
    const struct {
        const char* pszWhat;
        uint32_t dwMask;
        std::function<bool(const CPlayerDatabase*)> listed;
    } cases[] = {
        {"foreign only", 0xFB1, [&](const CPlayerDatabase* p) { return p->m_byNationality != nHome; }},
        {"home nationality only", 0xF71, [&](const CPlayerDatabase* p) { return p->m_byNationality == nHome; }},
        {"goalkeepers only", 0x1F1, [](const CPlayerDatabase* p) { return p->m_byPosition == 0; }},
        {"attackers and defenders", 0xAF1, [](const CPlayerDatabase* p) { return p->m_byPosition % 2 == 1; }},
        {"with an appearance", 0xFD1, appeared},
        {"noted without an appearance", 0xFE1,
         [&](const CPlayerDatabase* p) { return p->GetMatchInformation(0) && !appeared(p); }},
        {"no competition summed, appearance asked: nobody", 0xFD0, [](const CPlayerDatabase*) { return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        pScreen->SetFilter(c.dwMask);
        int nExpected = 0;
        for (const CPlayerDatabase* pPlayer : players)
            nExpected += c.listed(pPlayer);
        EXPECT_EQ(pList->GetCount(), nExpected);
        // Every case must drop somebody, or a mask that the screen ignored could pass unnoticed.
        EXPECT_LT(pList->GetCount(), static_cast<int>(players.size()));
        // The count alone would not notice a wrong player standing in for a right one, so each
        // listed row is tested as well.
        for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
            EXPECT_TRUE(c.listed(Database()->GetPlayerFromID(static_cast<ID_PLAYER>(pList->GetItemData(nRow)))));
    }
    // The filter outlasts the change of kind, and the last case lists nobody; the contracts count
    // below expects every player again.
    pScreen->SetFilter(CClientTablesStaticsPlayers::kInitialFilter);

    // Contracts from the kind selector.
    CXComboBox* pKinds = g_pTitlebar->GetSelector(14);
    ASSERT_NE(pKinds, nullptr);
    ASSERT_EQ(pKinds->GetCount(), 2);
    pKinds->SetCurSel(1);
    EXPECT_EQ(pScreen->GetKind(), CClientTablesStaticsPlayers::KIND_CONTRACTS);
    Shoot("tables_players_contracts.png");
    ASSERT_EQ(pList->GetCount(), static_cast<int>(players.size()));
    EXPECT_EQ(TrimmedCells(pList, 0).size(), 7u);

    // The whole country: the players of its league divisions.
    CXComboBox* pDivisions = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_DIVISION);
    // The row for all divisions is found by its item data, so the test does not depend on where it
    // stands in the selector.
    const int nAllRow = pDivisions->FindItemData(CGameTitlebar::kAllRowData);
    ASSERT_GE(nAllRow, 0);
    pDivisions->SetCurSel(nAllRow);
    // A null division is how the screen says that the whole country is shown.
    EXPECT_EQ(pScreen->GetDivision(), nullptr);
    int nCountryPlayers = 0;
    for (const CDivisionDatabase* pDivision : m_pDivision->m_pCountry->GetDivisions().Items<CDivisionDatabase>())
        if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                nCountryPlayers += pClub->m_lstPlayers.GetCount();
    EXPECT_EQ(pList->GetCount(), nCountryPlayers);
    // Strictly more, so the country needs another league division with players; otherwise this
    // view could not be told from the single division.
    EXPECT_GT(nCountryPlayers, static_cast<int>(players.size()));
}

// The details popup steps through the table's rows: held within the list,
// the chosen row brought into view, an empty list naming nobody.
TEST_F(StatisticsTables, PlayersTableIsBrowsedRowByRowFromTheDetails)
{
    OpenScreen(SCREEN_TABLES_PLAYERS);
    auto* pScreen = dynamic_cast<CClientTablesStaticsPlayers*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    // The browsing calls go through the base client type, the general interface and not the
    // players screen's own.
    CGameClient* pClient = pScreen;
    CXListBox* pList = pScreen->GetList();
    ASSERT_GT(pList->GetCount(), pList->RowsPerView() + 1) << "more rows than the view shows";
    pList->SetSelection(0);
    EXPECT_EQ(pClient->GetPreviousListPlayer(), pList->GetItemData(0)) << "the first row stays";
    EXPECT_EQ(pClient->GetNextListPlayer(), pList->GetItemData(1));
    EXPECT_EQ(pClient->GetCurrentListPlayer(), pList->GetItemData(1));
    EXPECT_EQ(pList->GetSelection(), 1);
    // The steps start from row 1 and overshoot on purpose: with 30 rows, 32 steps would lead to
    // row 33, but the selection must stop at row 29.
    for (int i = 0; i < pList->GetCount() + 2; ++i)
        pClient->GetNextListPlayer();
    const int nLast = pList->GetCount() - 1;
    EXPECT_EQ(pList->GetSelection(), nLast) << "the last row stays";
    EXPECT_EQ(pClient->GetCurrentListPlayer(), pList->GetItemData(nLast));
    EXPECT_LE(pList->GetFirstVisible(), nLast);
    // First visible row plus rows per view is the row just below the view. If 10 rows fit and the
    // last is row 29, the first visible must be at least row 20.
    EXPECT_GT(pList->GetFirstVisible() + pList->RowsPerView(), nLast) << "the chosen row is in view";
    // A filter that lists nobody.
    pScreen->SetFilter(0xFD0);
    ASSERT_EQ(pList->GetCount(), 0);
    EXPECT_EQ(pClient->GetNextListPlayer(), 0u);
    EXPECT_EQ(pClient->GetCurrentListPlayer(), 0u);
}

TEST(RefereeTotals, AMatchAddsToItsRefereeOnly)
{
    using Referees = CClientTablesStaticsReferees;
    std::vector<Referees::REFEREETOTALS> totals;
    auto match = [](uint16_t wReferee, uint8_t byBookings, uint8_t bySendingsOff, uint8_t byFouls, uint8_t byPenalties) {
        MATCHHISTORYHEADER header;
        header.wRefereeID = wReferee;
        // The order bookings, sendings-off, fouls, penalties is the layout in which the referee
        // statistics are read back; swapping two here would credit the wrong totals.
        const uint8_t figures[4] = {byBookings, bySendingsOff, byFouls, byPenalties};
        std::copy(std::begin(figures), std::end(figures), header.Result.abyRefereeStatistics);
        return header;
    };
    // Referee 7 comes back after referee 4, so his second match must find an entry that is not the
    // latest one added. His fouls, 250 and 250, make 500, more than a byte can hold.
    Referees::AddRefereeMatch(totals, match(7, 3, 1, 250, 1));
    Referees::AddRefereeMatch(totals, match(4, 1, 0, 20, 0));
    Referees::AddRefereeMatch(totals, match(7, 2, 0, 250, 2));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].wRefereeID, 7) << "in the order first met";
    EXPECT_EQ(totals[0].nMatches, 2);
    EXPECT_EQ(totals[0].nBookings, 5);
    EXPECT_EQ(totals[0].nSendingsOff, 1);
    EXPECT_EQ(totals[0].nFouls, 500) << "totals do not wrap at a byte";
    EXPECT_EQ(totals[0].nPenalties, 3);
    EXPECT_EQ(totals[1].nMatches, 1);
    EXPECT_EQ(totals[1].nFouls, 20);

    // An empty list still takes twelve rows, a short one takes just its own, and a long one stops
    // at 24, so 25 referees give 24 rows.
    EXPECT_EQ(Referees::ListRows(0), 12);
    EXPECT_EQ(Referees::ListRows(5), 5);
    EXPECT_EQ(Referees::ListRows(25), 24);
}

TEST_F(StatisticsTables, RefereesTableTotalsTheDivisionsMatches)
{
    OpenScreen(SCREEN_TABLES_REFEREES);
    auto* pScreen = dynamic_cast<CClientTablesStaticsReferees*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    Shoot("tables_referees.png");
    ASSERT_EQ(pScreen->GetDivision(), m_pDivision);
    EXPECT_EQ(pScreen->GetFilter(), 1u) << "the league alone at first";
    // Each played league fixture of the division, under its referee.
    std::map<uint16_t, int> matches;
    // The expected figures are counted from the fixtures themselves, a different source from the
    // screen's totals. A referee enters the map with his first match, so its size is the number of
    // rows to expect.
    for (const CDivisionFixturesDatabase* p : m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
        if (p->IsPlayed() && p->GetRound() != DIVISION_FIXTURE_PLAYOFF)
            ++matches[p->GetRefereeID()];
    ASSERT_FALSE(matches.empty());
    CXListBox* pList = pScreen->GetList();
    ASSERT_EQ(pList->GetCount(), static_cast<int>(matches.size()));
    EXPECT_EQ(pList->Height(), 16 * CClientTablesStaticsReferees::ListRows(pList->GetCount()));
    int nCompared = 0;
    std::string previousSurname;
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
        const auto cells = TrimmedCells(pList, nRow);
        ASSERT_EQ(cells.size(), 6u);
        const auto wReferee = static_cast<uint16_t>(pList->GetItemData(nRow));
        const CRefereeDatabase* pReferee = Database()->FindReferee(wReferee);
        ASSERT_NE(pReferee, nullptr);
        SCOPED_TRACE(pReferee->GetName());
        EXPECT_EQ(cells[0], pReferee->GetName());
        // Looking up a referee who has no fixture here adds him with 0 matches, so a row that does
        // not belong shows up as a mismatch.
        EXPECT_EQ(std::stoi(cells[1]), matches[wReferee]);
        // A referee whose league matches were all this division's has his
        // own season's figures here.
        const REFEREESTATISTICS& own = pReferee->GetStatistics(MATCHKIND_LEAGUE);
        // The referee's own record covers all his league matches, whatever the division. With 9 of
        // his own and 6 here the figures cannot be compared and the row is passed over; the check
        // after the loop makes sure at least one referee was compared.
        if (own.byMatches == matches[wReferee]) {
            EXPECT_EQ(std::stoi(cells[2]), own.wBookings);
            EXPECT_EQ(std::stoi(cells[3]), own.bySendingsOff);
            EXPECT_EQ(std::stoi(cells[4]), own.wFouls);
            EXPECT_EQ(std::stoi(cells[5]), own.byPenalties);
            ++nCompared;
        }
        const std::string surname = pReferee->GetSurname();
        EXPECT_LE(previousSurname, surname) << "ordered by surname";
        previousSurname = surname;
    }
    EXPECT_GT(nCompared, 0);

    // No kind counted: an empty list twelve rows high; every kind: the cups
    // and friendlies of the division's clubs come on top of the league.
    int nLeagueMatches = 0;
    for (const auto& [wReferee, nCount] : matches)
        nLeagueMatches += nCount;
    pScreen->SetFilter(0);
    EXPECT_TRUE(pScreen->GetTotals().empty());
    // The totals are empty but the list is not: it holds one row with a notice, which must not be
    // read as a referee. The height still follows the twelve rows of an empty list, 192 pixels.
    ASSERT_EQ(pList->GetCount(), 1) << "the one row that says the list is empty";
    EXPECT_EQ(TrimmedCells(pList, 0)[0], GetTableText(114, 26));
    EXPECT_EQ(pList->Height(), 16 * 12);
    Shoot("tables_referees_empty.png");
    // All four kind bits are set. The total must exceed the league's strictly, so at least one cup
    // match or friendly has to have been played by now.
    pScreen->SetFilter(0xF);
    Shoot("tables_referees_all.png");
    int nAllMatches = 0;
    for (const auto& entry : pScreen->GetTotals())
        nAllMatches += entry.nMatches;
    EXPECT_GT(nAllMatches, nLeagueMatches);
}

}  // namespace
