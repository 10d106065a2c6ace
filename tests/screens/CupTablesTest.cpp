// The cup tables: the score cell of a tie, and the screen over a game some
// weeks into the season showing a played two-legged tie with its totals.
#include "ScreenInPlay.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "screens/CClientTablesStaticsCup.h"
#include "screens/FixtureKitRow.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupRecords.h"
#include "shell/CTableText.h"
#include "xframework/CXListBox.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXButton.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSurface.h"
#include "shell/ScreenDrawing.h"
#include "platform/Surface.h"
#include "platform/DeviceContext.h"
#include "world/countries/CCountryDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/cups/CupStructureTable.h"
#include "shell/CGameTitlebar.h"
#include "shell/PlayerRowIcons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Cup = CClientTablesStaticsCup;

// The title bar's cup and leg selectors.
constexpr int kCupSelector = 19;
constexpr int kLegSelector = 25;

std::string Cell(const CXListBox* pList, int nRow, int nColumn)
{
    char szCell[LISTBOX_ROW_TEXT_SIZE];
    pList->GetColumnText(nRow, nColumn, szCell);
    return szCell;
}

// The leg selector's rows, in order.
std::vector<std::string> LegRows()
{
    std::vector<std::string> rows;
    if (const CXComboBox* pLegs = g_pTitlebar->GetSelector(kLegSelector))
        for (int nRow = 0; nRow < pLegs->GetCount(); ++nRow)
            rows.push_back(Cell(pLegs, nRow, 0));
    return rows;
}

class CupTables : public ScreenInPlay {
protected:
    // A played second leg of a European or domestic tie, once the season
    // has run far enough to have one.
    const CCupFixturesDatabase* RunToPlayedSecondLeg()
    {
        for (int i = 0; i < 150; ++i) {
            for (const CCupFixturesDatabase* p : Database()->GetCupFixtures().Items<CCupFixturesDatabase>())
                if (p->IsPlayed() && p->GetOtherLeg() && p->GetOtherLeg()->IsPlayed() &&
                    p->GetOtherLeg()->GetDate() < p->GetDate() && !p->IsReplay())
                    return p;
            PlayDay();
        }
        return nullptr;
    }
    // The first group of the European group stage once its first match day
    // is played.
    const MINILEAGUEGROUP* RunToPlayedGroupDay()
    {
        const CEuropeanCupDatabase* pEurope = Database()->GetEuropeanCups();
        auto playedGroup = [pEurope]() -> const MINILEAGUEGROUP* {
            if (!pEurope || pEurope->GetGroups().IsEmpty())
                return nullptr;
            const auto* pGroup = static_cast<const MINILEAGUEGROUP*>(pEurope->GetGroups().GetHead()->pData);
            const MINILEAGUEROW& row = pGroup->pRows[0];
            return row.byWon + row.byDrawn + row.byLost > 0 ? pGroup : nullptr;
        };
        for (int i = 0; i < 240 && !playedGroup(); ++i)
            PlayDay();
        return playedGroup();
    }
    const CUP* GroupCup()
    {
        const CEuropeanCupDatabase* pEurope = Database()->GetEuropeanCups();
        const CUP* pGroupCup = nullptr;
        for (int nKind : {0, 1, 3})
            if (const CUP* pCup = pEurope ? pEurope->GetCup(nKind) : nullptr; pCup && pCup->byLegs == CUP_LEGS_GROUP)
                pGroupCup = pCup;
        return pGroupCup;
    }
    void OpenCup(uint32_t dwParameter)
    {
        g_pNavigationBar->SetNextClient(GetScreenObject(SCREEN_TABLES_CUP), dwParameter);
        m_game.Update();
        m_game.Update();
    }
    static int FindRow(const Cup* pScreen, uint32_t dwMatchID)
    {
        const CXListBox* pList = pScreen->GetFixtureList();
        for (int nRow = 0; pList && nRow < pList->GetCount(); ++nRow)
            if (pScreen->GetRow(nRow) && pScreen->GetRow(nRow)->GetMatchID() == dwMatchID)
                return nRow;
        return -1;
    }
};

TEST_F(CupTables, ATieScoresOneMatchFirstLegsAndTotalsOverBothLegs)
{
    CCupFixturesDatabase first, second;
    first.Set(1, CDate(2026, 8, 5), 10, 20, 901, 1, 0, 20, 0);
    second.Set(1, CDate(2026, 8, 19), 20, 10, 902, 1, 0, 20, 0);
    first.SetOtherLeg(&second);
    second.SetOtherLeg(&first);
    struct Case {
        bool bFirstPlayed, bSecondPlayed, bSecondView;
        const CCupFixturesDatabase* pShown;
        const char* pszExpected;
    } cases[] = {
        {false, false, false, &first, "-"},
        {true, false, false, &first, "3 - 1"},
        {true, false, true, &second, "-"},          // the second leg still to come
        {true, true, false, &first, "3 - 1"},       // the first-leg view keeps its own score
        {true, true, true, &second, "(3) 2 - 1 (4)"},  // club 20: 2 + 1 away; club 10: 1 + 3
    };
    for (const Case& c : cases) {
        first.SetGoals(c.bFirstPlayed ? 3 : 255, c.bFirstPlayed ? 1 : 255);
        second.SetGoals(c.bSecondPlayed ? 2 : 255, c.bSecondPlayed ? 1 : 255);
        EXPECT_EQ(Cup::TieScore(*Database(), *c.pShown, true, c.bSecondView), c.pszExpected)
            << c.bFirstPlayed << c.bSecondPlayed << c.bSecondView;
    }
}

TEST_F(CupTables, ATwoLeggedRoundShowsTheTotalsInTheSecondLegView)
{
    const CCupFixturesDatabase* pSecond = RunToPlayedSecondLeg();
    ASSERT_NE(pSecond, nullptr) << "no two-legged tie played in the season's first months";
    const CCupFixturesDatabase* pFirst = pSecond->GetOtherLeg();
    const CUP_NUMBER byCup = pSecond->GetCupNumber();
    OpenCup(byCup == 0 ? Cup::kFirstEuropeanCup : byCup);
    auto* pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    ASSERT_NE(pScreen->GetCup(), nullptr);
    EXPECT_EQ(MakeCupNumberFromKind(pScreen->GetCup()->byKind, pScreen->GetCountryID()), byCup);

    // The round whose first legs the tie's first leg belongs to.
    int nFirstRow = -1;
    for (int nRound = 1; nRound <= pScreen->GetCup()->byRounds && nFirstRow < 0; ++nRound)
        if (pScreen->ChooseRound(nRound) && pScreen->ChooseLegOrGroup(0))
            nFirstRow = FindRow(pScreen, pFirst->GetFixtureID());
    ASSERT_GE(nFirstRow, 0) << "the tie's round is not listed";
    Shoot("cup_first_leg.png");
    const CXListBox* pList = pScreen->GetFixtureList();
    EXPECT_EQ(pScreen->FindControl(Cup::ID_SCROLLBAR)->m_bVisible != 0, pList->GetCount() > pList->RowsPerView())
        << "the bar only for rows out of view";
    EXPECT_EQ(Cell(pList, nFirstRow, 1),
              std::to_string(pFirst->GetHomeGoals()) + " - " + std::to_string(pFirst->GetAwayGoals()));

    // The legs are named as the round table plays them.
    EXPECT_EQ(LegRows(), (std::vector<std::string>{"Leg 1", "Leg 2"}));
    ASSERT_TRUE(pScreen->ChooseLegOrGroup(1));
    EXPECT_EQ(pScreen->GetLegOrGroup(), 1);
    Shoot("cup_second_leg.png");
    const int nRow = FindRow(pScreen, pSecond->GetFixtureID());
    ASSERT_GE(nRow, 0);
    const FixtureKitRow* pRow = pScreen->GetRow(nRow);
    EXPECT_EQ(pRow->GetHomeClub()->m_wClubId, pSecond->GetHomeClubID()) << "the clubs as they play the second leg";
    const std::string expected = "(" + std::to_string(pSecond->GetHomeGoals() + pFirst->GetAwayGoals()) + ") " +
                                 std::to_string(pSecond->GetHomeGoals()) + " - " +
                                 std::to_string(pSecond->GetAwayGoals()) + " (" +
                                 std::to_string(pSecond->GetAwayGoals() + pFirst->GetHomeGoals()) + ")";
    EXPECT_EQ(Cell(pScreen->GetFixtureList(), nRow, 1), expected);

    // A double click on the score opens the match's details.
    CXListBox* pFixtures = pScreen->GetFixtureList();
    pFixtures->Scroll(LISTSCROLL_TO_ROW, nRow);
    const int nRowY = (nRow - pFixtures->GetFirstVisible()) * pFixtures->m_nRowHeight + pFixtures->m_nRowHeight / 2;
    pFixtures->OnLButtonDblClk(0, pFixtures->GetColumns()[1].nLeft + 10, nRowY);
    CPopupAdvancedMatchDetails& details = GetAdvancedMatchDetailsPopup();
    ASSERT_TRUE(details.IsOnStack());
    EXPECT_EQ(details.GetMatchID(), pRow->GetMatchID());
    details.Close();
}

// A country keeps its own cups' ties apart from the European ones: a played
// tie of the human's country's cup is listed in its round, with its score.
TEST_F(CupTables, APlayedDomesticTieIsListedInItsRound)
{
    const CCountryDatabase* pCountry = m_pClub->GetCountry();
    ASSERT_NE(pCountry, nullptr);
    const CCupFixturesDatabase* pPlayed = nullptr;
    for (int i = 0; i < 60 && !pPlayed; ++i) {
        PlayDay();
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (!pPlayed && p->IsPlayed() && !p->IsReplay())
                pPlayed = p;
    }
    ASSERT_NE(pPlayed, nullptr) << "no domestic cup tie played in the season's first weeks";
    OpenCup(pPlayed->GetCupNumber());
    auto* pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    ASSERT_NE(pScreen->GetCup(), nullptr);
    EXPECT_EQ(pScreen->GetCountryID(), pCountry->GetID());

    int nRow = -1;
    for (int nRound = 1; nRound <= pScreen->GetCup()->byRounds && nRow < 0; ++nRound)
        if (pScreen->ChooseRound(nRound) && pScreen->ChooseLegOrGroup(0))
            nRow = FindRow(pScreen, pPlayed->GetFixtureID());
    Shoot("cup_domestic.png");
    ASSERT_GE(nRow, 0) << "the played tie is in none of the cup's rounds";
    EXPECT_EQ(Cell(pScreen->GetFixtureList(), nRow, 1),
              Cup::TieScore(*Database(), *pPlayed, pPlayed->GetOtherLeg() != nullptr, false));
}

TEST_F(CupTables, AGroupRoundShowsTheGroupTableAndItsMatchDay)
{
    // On to the first played match day of a European group stage.
    const CEuropeanCupDatabase* pEurope = Database()->GetEuropeanCups();
    ASSERT_NE(pEurope, nullptr);
    ASSERT_NE(RunToPlayedGroupDay(), nullptr) << "no group match day in the season's first months";
    const CUP* pGroupCup = GroupCup();
    ASSERT_NE(pGroupCup, nullptr);
    OpenCup(pGroupCup->byKind == 0 ? Cup::kFirstEuropeanCup : MakeCupNumberFromKind(pGroupCup->byKind, 0));
    auto* pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    ASSERT_EQ(pScreen->GetCup(), pGroupCup);
    EXPECT_EQ(pScreen->GetRound(), pGroupCup->byRound) << "the round in play";
    ASSERT_TRUE(pScreen->ChooseLegOrGroup(0));
    Shoot("cup_group.png");
    const auto* pGroup = static_cast<const MINILEAGUEGROUP*>(pEurope->GetGroups().GetHead()->pData);
    // On the latest match day the table is the running one.
    auto expectRunningTable = [&]() {
        const CXListBox* pTable = pScreen->GetGroupList();
        ASSERT_EQ(pTable->GetCount(), pGroup->byFilled);
        for (int r = 0; r < pGroup->byFilled; ++r) {
            const MINILEAGUEROW& row = pGroup->pRows[r];
            const int nRow = row.byPosition - 1;
            ASSERT_GE(nRow, 0);
            EXPECT_EQ(pTable->GetItemData(nRow), row.dwClub);
            EXPECT_EQ(std::stoi(Cell(pTable, nRow, 2)), row.byWon + row.byDrawn + row.byLost);
            EXPECT_EQ(std::stoi(Cell(pTable, nRow, 9)), 3 * row.byWon + row.byDrawn);
        }
    };
    expectRunningTable();
    ASSERT_GE(pScreen->GetGroupMarks().size(), 2u);
    EXPECT_EQ(pScreen->GetGroupMarks()[0], Cup::kQualifyMark);
    EXPECT_EQ(pScreen->GetGroupMarks()[1], Cup::kQualifyMark);
    // The group's matches of its match day: each club of the group once,
    // all in view, so without a scroll bar.
    const CXListBox* pList = pScreen->GetFixtureList();
    EXPECT_EQ(pList->GetCount(), pGroup->byFilled / 2);
    ASSERT_LE(pList->GetCount(), pList->RowsPerView());
    EXPECT_FALSE(pScreen->FindControl(Cup::ID_SCROLLBAR)->m_bVisible);
    const CDate firstDay = Database()->GetGameDate();

    // Two match days on, the cup still stands on its first group round: the
    // screen opens on the third match day with the same groups and that
    // day's matches, and goes back to the first day's matches.
    const int nFirstRound = pGroupCup->byRound;
    auto played = [&]() { return pGroup->pRows[0].byWon + pGroup->pRows[0].byDrawn + pGroup->pRows[0].byLost; };
    for (int i = 0; i < 60 && played() < 3; ++i)
        PlayDay();
    ASSERT_EQ(played(), 3);
    ASSERT_EQ(pGroupCup->byRound, nFirstRound);
    OpenCup(pGroupCup->byKind == 0 ? Cup::kFirstEuropeanCup : MakeCupNumberFromKind(pGroupCup->byKind, 0));
    pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(pScreen->GetRound(), nFirstRound + 2);
    ASSERT_TRUE(pScreen->ChooseLegOrGroup(0));
    Shoot("cup_group_third_day.png");
    auto expectMatchDay = [&](const CDate& day) {
        EXPECT_EQ(pScreen->GetGroupList()->GetCount(), pGroup->byFilled);
        ASSERT_EQ(pScreen->GetFixtureList()->GetCount(), pGroup->byFilled / 2);
        for (int nRow = 0; nRow < pScreen->GetFixtureList()->GetCount(); ++nRow) {
            const FixtureKitRow* pRow = pScreen->GetRow(nRow);
            ASSERT_NE(pRow, nullptr);
            const CCupFixturesDatabase* pFixture = Database()->FindCupFixtureByMatchId(pRow->GetMatchID());
            ASSERT_NE(pFixture, nullptr);
            EXPECT_TRUE(pFixture->GetDate() == day);
            EXPECT_TRUE(pFixture->IsPlayed());
        }
    };
    expectMatchDay(Database()->GetGameDate());
    expectRunningTable();
    ASSERT_TRUE(pScreen->ChooseRound(nFirstRound));
    ASSERT_TRUE(pScreen->ChooseLegOrGroup(0));
    expectMatchDay(firstDay);
    Shoot("cup_group_first_day.png");

    // The table as it stood after the first day: one match each, ranked by
    // that day's results alone.
    const CUP_NUMBER byCup = MakeCupNumberFromKind(pGroupCup->byKind, 0);
    auto firstDayPoints = [&](uint32_t dwClub) {
        for (const CCupFixturesDatabase* p : Database()->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            if (p->GetCupNumber() != byCup || !(p->GetDate() == firstDay) ||
                (p->GetHomeClubID() != dwClub && p->GetAwayClubID() != dwClub))
                continue;
            const bool bHome = p->GetHomeClubID() == dwClub;
            const int nFor = bHome ? p->GetHomeGoals() : p->GetAwayGoals();
            const int nAgainst = bHome ? p->GetAwayGoals() : p->GetHomeGoals();
            return nFor > nAgainst ? 3 : nFor == nAgainst ? 1 : 0;
        }
        return -1;
    };
    const CXListBox* pTable = pScreen->GetGroupList();
    ASSERT_EQ(pTable->GetCount(), pGroup->byFilled);
    for (int nRow = 0; nRow < pTable->GetCount(); ++nRow) {
        const int nPoints = firstDayPoints(static_cast<uint32_t>(pTable->GetItemData(nRow)));
        EXPECT_EQ(std::stoi(Cell(pTable, nRow, 0)), nRow + 1);
        EXPECT_EQ(std::stoi(Cell(pTable, nRow, 2)), 1);
        EXPECT_EQ(std::stoi(Cell(pTable, nRow, 9)), nPoints);
        if (nRow > 0) {
            EXPECT_LE(nPoints, std::stoi(Cell(pTable, nRow - 1, 9))) << "ranked by the day's points";
        }
    }
}

// A round too long for the view shows the match list's scroll bar; a group
// round of two matches chosen after it on the same screen hides it, and the
// screen's background stands where the bar stood.
TEST_F(CupTables, AHiddenScrollBarLeavesNoTrackBehind)
{
    ASSERT_NE(RunToPlayedGroupDay(), nullptr) << "no group match day in the season's first months";
    const CUP* pGroupCup = GroupCup();
    ASSERT_NE(pGroupCup, nullptr);
    OpenCup(Cup::kFirstEuropeanCup);
    auto* pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    auto* pBar = dynamic_cast<CXScrollBar*>(pScreen->FindControl(Cup::ID_SCROLLBAR));
    ASSERT_NE(pBar, nullptr);
    for (int nRound = 1; nRound <= pScreen->GetCup()->byRounds && !pBar->m_bVisible; ++nRound)
        pScreen->ChooseRound(nRound);
    ASSERT_TRUE(pBar->m_bVisible) << "no round longer than the view";
    ASSERT_NE(pBar->UpButton(), nullptr);
    ASSERT_NE(pBar->DownButton(), nullptr);
    const plat::Rect rcBar{pBar->m_nLeft, pBar->UpButton()->m_nTop, pBar->m_nRight, pBar->DownButton()->m_nBottom};
    Shoot("cup_bar_shown.png");

    CXComboBox* pCups = g_pTitlebar->GetSelector(kCupSelector);
    ASSERT_NE(pCups, nullptr);
    pCups->SetCurSel(pCups->FindItemData(pGroupCup->byKind));
    ASSERT_EQ(pScreen->GetCup(), pGroupCup);
    ASSERT_TRUE(pScreen->ChooseRound(pGroupCup->byRound));
    ASSERT_TRUE(pScreen->ChooseLegOrGroup(0));
    ASSERT_TRUE(pScreen->GetGroupList()->m_bVisible);
    EXPECT_FALSE(pBar->m_bVisible);
    Shoot("cup_bar_hidden.png");

    // The bar's left column is the list outline's right edge, drawn by the
    // list; the rest is background.
    const CXSurface* pBackground = GetBackgroundSurface();
    ASSERT_TRUE(pBackground && pBackground->m_pSurface);
    const plat::Surface& screen = *pScreen->m_pDrawingSurface->m_pSurface;
    int nDiffering = 0;
    for (int y = rcBar.top; y < rcBar.bottom; ++y)
        for (int x = rcBar.left + 1; x < rcBar.right; ++x)
            nDiffering += screen.pixel(x, y) != pBackground->m_pSurface->pixel(x, y);
    EXPECT_EQ(nDiffering, 0);
}

// Each country of the country selector carries its flag beside its name.
TEST_F(CupTables, ARoundNotDrawnYetSaysSo)
{
    OpenCup(MakeCupNumberFromKind(CUP_KIND_1, 1));
    auto* pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    const CXListBox* pList = pScreen->GetFixtureList();
    ASSERT_NE(pList, nullptr);
    Shoot("cup_not_drawn.png");
    ASSERT_EQ(pList->GetCount(), 1) << "the first round is drawn later in the season";
    EXPECT_EQ(LegRows(), std::vector<std::string>{"Knock-out"}) << "a domestic cup's first round is one match";
    EXPECT_EQ(Cell(pList, 0, 0), GetTableText(114, 26));
    EXPECT_EQ(pScreen->GetRow(0), nullptr) << "the row stands for no match";
}

TEST_F(CupTables, TheCountrySelectorShowsEachCountrysFlag)
{
    OpenCup(MakeCupNumberFromKind(CUP_KIND_1, 1));
    auto* pScreen = dynamic_cast<Cup*>(g_pCurrentClient);
    ASSERT_NE(pScreen, nullptr);
    // The title bar's cup country selector.
    constexpr int kCountrySelector = 18;
    const CXComboBox* pCountries = g_pTitlebar->GetSelector(kCountrySelector);
    ASSERT_NE(pCountries, nullptr);
    int nCountries = 0;
    for (int nRow = 0; nRow < pCountries->GetCount(); ++nRow) {
        const CCountryDatabase* pCountry =
            Database()->GetCountryFromID(static_cast<ID_COUNTRY>(pCountries->GetItemData(nRow)));
        if (!pCountry)
            continue;  // the European competitions
        ++nCountries;
        CXAnimation* pFlag = PlayerRowIcons::NationFlag(GetCountryNationality(pCountry));
        ASSERT_NE(pFlag, nullptr) << pCountry->GetName();
        bool bFlag = false;
        for (const auto& graphic : pCountries->GetRow(nRow)->Graphics)
            bFlag = bFlag || graphic.pGraphic == pFlag;
        EXPECT_TRUE(bFlag) << pCountry->GetName();
    }
    EXPECT_EQ(nCountries, 9);
    Shoot("cup_countries.png");
}

// The width of a text in a font, as the list box measures it.
int TextWidth(plat::Font* pFont, const char* pszText)
{
    return pFont && pszText ? pFont->textWidth(pszText, static_cast<int>(std::strlen(pszText))) : -1;
}

TEST_F(CupTables, CompetitionsNamesFitTheirSelectorClosedAndOpen)
{
    for (uint32_t dwCup : {static_cast<uint32_t>(Cup::kFirstEuropeanCup), static_cast<uint32_t>(MakeCupNumberFromKind(CUP_KIND_1, 1))}) {
        OpenCup(dwCup);
        ASSERT_NE(dynamic_cast<Cup*>(g_pCurrentClient), nullptr);
        const CXComboBox* pCups = g_pTitlebar->GetSelector(kCupSelector);
        ASSERT_NE(pCups, nullptr);
        ASSERT_GT(pCups->GetCount(), 0);
        const int nRoom = pCups->Width() - pCups->m_nTextIndent;
        for (int nRow = 0; nRow < pCups->GetCount(); ++nRow) {
            const CXListBox::Row* pRow = pCups->GetRow(nRow);
            SCOPED_TRACE(pRow->szText);
            // The closed box writes in its own face, the opened list in the
            // buttons' bolder one, unless the row has a face of its own.
            EXPECT_LE(TextWidth(pRow->hFont ? pRow->hFont : pCups->m_hFont, pRow->szText), nRoom);
            EXPECT_LE(TextWidth(pRow->hFont ? pRow->hFont : g_hButtonFont, pRow->szText), nRoom);
        }
    }
    Shoot("cup_competitions.png");
}

}  // namespace
