// The player comparison popup opened from the navigation bar on a game in
// play: it starts with the first four of the squad, takes players dragged
// from the squad or the shortlist onto its rows (never one it already
// shows) and draws each compared player's nine skills as bars.
#include "PopupInPlay.h"

#include "popups/CPopupPlayerComparison.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/PlayerRowIcons.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBoxEx.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Popup = CPopupPlayerComparison;

// Opens the popup the way a player would, through the navigation bar, and plays drags as raw mouse
// messages to its list boxes. Open hands back the popup on top of the stack, and the other helpers
// take it as an argument. RowOf turns a player into the row number that Drag needs. Bars and
// Expected give a graph slot and a player's skills in the same form, so a test can compare them
// whole.
class PlayerComparison : public PopupInPlay {
protected:
    // The checks are EXPECT and not ASSERT because gtest's fatal checks only compile in functions
    // that return void, and this one returns the popup.
    Popup& Open()
    {
        g_pNavigationBar->SetMode(2);
        const auto* pCompare = dynamic_cast<const CXButton*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_COMPARE));
        EXPECT_TRUE(pCompare && !pCompare->m_bDisabled) << "a manager with a club may compare players";
        g_pNavigationBar->OnClicked(CGameNavigationBar::ID_COMPARE);
        m_game.Update();
        auto* pPopup = dynamic_cast<Popup*>(CXPopup::TopPopup());
        EXPECT_NE(pPopup, nullptr);
        return *pPopup;
    }
    // Presses on a source row, carries it and lets go over a compared row.
    void Drag(Popup& popup, uint32_t dwSource, int nSourceRow, int nTargetRow, const char* pszShot = nullptr)
    {
        CXListBoxEx* pSource = popup.GetList(dwSource);
        CXListBoxEx* pTarget = popup.GetList(Popup::ID_COMPARED);
        ASSERT_TRUE(pSource && pTarget);
        // Scrolling comes first: the press point below is worked out from the first visible row,
        // which the scroll may change.
        pSource->Scroll(LISTSCROLL_TO_ROW_TOO, nSourceRow);
        // Rows are taken as 16 pixels high and 8 aims at the middle of one: source row 5 with row
        // 2 at the top gives (5 - 2) * 16 + 8 = 56.
        const int y0 = (nSourceRow - pSource->GetFirstVisible()) * 16 + 8;
        // The drop point in the source list's own coordinates, as that list gets the mouse
        // messages. With the source's left edge at 20 and the target's at 300, x1 is 300 - 20 + 40
        // = 320, which is 40 pixels into the target.
        const int x1 = pTarget->m_nLeft - pSource->m_nLeft + 40, y1 = pTarget->m_nTop - pSource->m_nTop + nTargetRow * 16 + 8;
        pSource->OnLButtonDown(0, 40, y0);
        // Two moves with the button held, one halfway and one over the target row, after which the
        // popup has to be in its row dragging mode.
        pSource->OnMouseMove(plat::MK_LBUTTON, x1 / 2, (y0 + y1) / 2);
        pSource->OnMouseMove(plat::MK_LBUTTON, x1, y1);
        EXPECT_EQ(popup.GetDragMode(), Popup::DRAG_ROW);
        if (pszShot)
            Shoot(pszShot);
        pSource->OnLButtonUp(0, x1, y1);
        // The popup gets the release too, in its own coordinates: adding the source's corner back
        // turns x1 into the target's left edge plus 40.
        popup.OnLButtonUp(0, pSource->m_nLeft + x1, pSource->m_nTop + y1);
        EXPECT_EQ(popup.GetDragMode(), Popup::DRAG_NONE);
        m_game.Update();
    }
    // Finds the row by the person ID kept as its item data. A missing list and a player who isn't
    // in it both give -1.
    int RowOf(Popup& popup, uint32_t dwList, const CPlayerDatabase* pPlayer)
    {
        const CXListBoxEx* pList = popup.GetList(dwList);
        for (int i = 0; pList && i < pList->GetCount(); ++i)
            if (pList->GetItemData(i) == pPlayer->m_idPerson)
                return i;
        return -1;
    }
    static std::vector<double> Bars(const CXGraph& graph, int nSlot)
    {
        return graph.GetSeries(nSlot).values;
    }
    static std::vector<double> Expected(const CPlayerDatabase& player)
    {
        std::vector<double> values;
        // The whole-number skills are widened to double, the type of the graph's values, so that
        // the two vectors compare directly.
        for (int n : Popup::GraphSkills(player))
            values.push_back(n);
        return values;
    }
};

// A player from another country than the manager's carries his flag at the
// right of his name; one of the manager's own country carries none.
TEST_F(PlayerComparison, AForeignPlayerCarriesHisCountrysFlag)
{
    std::vector<CPlayerDatabase*> squad;
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        squad.push_back(p);
    ASSERT_GE(squad.size(), 2u);
    const int nHome = GetCountryNationality(m_pHuman->GetCountry());
    ASSERT_GT(nHome, 0);
    // Any nationality other than the manager's will do: 13 is used, or 40 when 13 is his own.
    const uint8_t byForeign = nHome == 13 ? 40 : 13;
    // Both nationalities are set before the popup opens, so its rows are made from them. The first
    // two of the squad are used because they stand in the squad list and among the compared
    // players alike.
    squad[0]->m_byNationality = static_cast<uint8_t>(nHome);
    squad[1]->m_byNationality = byForeign;
    CXAnimation* pFlag = PlayerRowIcons::NationFlag(byForeign);
    ASSERT_NE(pFlag, nullptr) << "the kit draws the flag of every nationality";
    // The home nation has a flag as well, so its absence from the row further down can't come from
    // a missing picture.
    ASSERT_NE(PlayerRowIcons::NationFlag(nHome), nullptr);

    Popup& popup = Open();
    // Gathers the graphics of the name column only, so icons in other columns don't count.
    const auto flagsIn = [](const CXListBoxEx& list, int nRow) {
        std::vector<CXAnimation*> flags;
        for (const auto& graphic : list.GetRow(nRow)->Graphics)
            if (graphic.nColumn == 0)
                flags.push_back(graphic.pGraphic);
        return flags;
    };
    for (uint32_t dwList : {Popup::ID_SQUAD, Popup::ID_COMPARED}) {
        const CXListBoxEx& list = *popup.GetList(dwList);
        // Comparing with a vector of one asks for exactly one graphic in the column, and for this
        // very flag.
        EXPECT_EQ(flagsIn(list, RowOf(popup, dwList, squad[1])), std::vector<CXAnimation*>{pFlag}) << dwList;
        EXPECT_TRUE(flagsIn(list, RowOf(popup, dwList, squad[0])).empty()) << dwList;
    }
    Shoot("comparison_flags.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
}

// Every nationality of the world's players and of the nation names has a
// flag painted in its cell: something other than the clear colour key, as
// in the cell of nationality 0, which has none.
TEST_F(PlayerComparison, EveryNationalityOfTheWorldHasAFlag)
{
    const CXSurface* pFlags = m_game.GetSharedBitmaps().GetBitmap("Flags.bmp");
    ASSERT_TRUE(pFlags && pFlags->m_pSurface);
    // The middle pixel of cell 0 gives the clear colour. The cells lie side by side, so
    // nationality n begins at n times the cell width.
    const uint16_t wClear = pFlags->m_pSurface->pixel(CSharedBitmaps::kFlagWidth / 2, CSharedBitmaps::kFlagHeight / 2);
    std::set<int> nations;
    for (const CCountryDatabase* pCountry : Database()->GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                for (const CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                    nations.insert(pPlayer->m_byNationality);
    // Guards against a walk that found next to nothing: at least ten different nationalities must
    // have turned up before the flags are checked.
    ASSERT_GT(nations.size(), 9u);
    // Adds the numbers from 1 to 101 that have a name in text table 92, so nations without a
    // player in the clubs are checked too. Empty names are passed over.
    for (int n = 1; n <= 101; ++n)
        if (*GetTableTextOrEmpty(92, n))
            nations.insert(n);
    for (int n : nations) {
        ASSERT_NE(PlayerRowIcons::NationFlag(n), nullptr) << n;
        int nPainted = 0;
        // The outermost pixel on each side of the cell is left out. All the inner ones must differ
        // from the clear colour, so a cell of 20 by 14 would need 18 * 12 = 216.
        for (int y = 1; y < CSharedBitmaps::kFlagHeight - 1; ++y)
            for (int x = 1; x < CSharedBitmaps::kFlagWidth - 1; ++x)
                nPainted += pFlags->m_pSurface->pixel(n * CSharedBitmaps::kFlagWidth + x, y) != wClear;
        EXPECT_EQ(nPainted, (CSharedBitmaps::kFlagWidth - 2) * (CSharedBitmaps::kFlagHeight - 2))
            << "nationality " << n << " " << GetTableTextOrEmpty(92, n);
    }
}

TEST_F(PlayerComparison, StartsWithTheFirstFourOfTheSquadAndTakesDroppedPlayersOnce)
{
    std::vector<CPlayerDatabase*> squad;
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        squad.push_back(p);
    ASSERT_GE(squad.size(), 6u);
    // A player of another club on the shortlist.
    CPlayerDatabase* pStranger = nullptr;
    // Takes the first player of the first other club in the division that has one; once he is
    // found the remaining clubs are passed over.
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByID.Items<CClubDatabase>())
        if (pClub != m_pClub && !pStranger && pClub->m_lstPlayers.GetHead())
            pStranger = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
    ASSERT_NE(pStranger, nullptr);
    // He has to be on the shortlist before the popup opens, as the list's single row is expected
    // right afterwards.
    m_pHuman->AddToShortlist(pStranger);
    ASSERT_TRUE(m_pHuman->IsShortlisted(pStranger->m_idPerson));

    Popup& popup = Open();
    const auto compared = popup.GetCompared();
    for (int i = 0; i < Popup::kCompared; ++i)
        EXPECT_EQ(compared[static_cast<size_t>(i)], squad[static_cast<size_t>(i)]) << "row " << i;
    EXPECT_EQ(popup.GetList(Popup::ID_SQUAD)->GetCount(), static_cast<int>(squad.size()));
    EXPECT_EQ(popup.GetList(Popup::ID_SHORTLIST)->GetCount(), 1);
    CXGraph* pGraph = popup.GetGraph();
    ASSERT_NE(pGraph, nullptr);
    for (int i = 0; i < Popup::kCompared; ++i)
        EXPECT_EQ(Bars(*pGraph, i), Expected(*squad[static_cast<size_t>(i)])) << "slot " << i;
    Shoot("comparison_open.png");

    // The fifth of the squad onto the second row: he replaces its player and bars.
    Drag(popup, Popup::ID_SQUAD, RowOf(popup, Popup::ID_SQUAD, squad[4]), 1, "comparison_dragging.png");
    EXPECT_EQ(popup.GetCompared()[1], squad[4]);
    EXPECT_EQ(Bars(*pGraph, 1), Expected(*squad[4]));
    EXPECT_EQ(popup.GetCompared()[0], squad[0]) << "the other rows stay";
    EXPECT_EQ(popup.GetList(Popup::ID_SQUAD)->GetCount(), static_cast<int>(squad.size())) << "the source keeps its row";

    // Someone already compared changes nothing, wherever he is dropped.
    Drag(popup, Popup::ID_SQUAD, RowOf(popup, Popup::ID_SQUAD, squad[0]), 2);
    EXPECT_EQ(popup.GetCompared()[2], squad[2]);
    // Here the compared list is source and target at once: carrying row 0 onto row 3 neither moves
    // nor swaps the two players.
    Drag(popup, Popup::ID_COMPARED, 0, 3);
    EXPECT_EQ(popup.GetCompared()[3], squad[3]);
    EXPECT_EQ(popup.GetCompared()[0], squad[0]);

    // From the shortlist.
    Drag(popup, Popup::ID_SHORTLIST, 0, 3);
    // Row 3 still held the squad's fourth player after the refused drop, so this change comes from
    // the shortlist drag alone.
    EXPECT_EQ(popup.GetCompared()[3], pStranger);
    EXPECT_EQ(Bars(*pGraph, 3), Expected(*pStranger));
    Shoot("comparison_after.png");

    popup.OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_FALSE(popup.IsOnStack());
}

TEST_F(PlayerComparison, BarsFollowTheSkillsInTheirOrderAndTopOutAt99)
{
    auto* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    ASSERT_NE(pPlayer, nullptr);
    // Attributes are kept in hundredths and a bar shows the whole part: 4250 gives 42, 99 gives 0
    // and 9999 gives 99. The bar number is the place in the chart, which the attribute's own index
    // need not match.
    const struct {
        int nAttribute;
        uint16_t wValue;
        int nBar;
        int nExpected;
    } kCases[] = {
        {PLAYER_ATTRIBUTE_HANDLING, 9999, 0, 99}, {PLAYER_ATTRIBUTE_SHOOTING, 4250, 5, 42},
        {PLAYER_ATTRIBUTE_PACE, 7100, 6, 71},     {PLAYER_ATTRIBUTE_STRENGTH, 3300, 7, 33},
        {PLAYER_ATTRIBUTE_FITNESS, 99, 8, 0},
    };
    for (const auto& c : kCases)
        pPlayer->m_awAttributes[c.nAttribute] = c.wValue;
    // GraphSkills needs only the player, so this test opens no popup.
    const auto bars = Popup::GraphSkills(*pPlayer);
    for (const auto& c : kCases)
        EXPECT_EQ(bars[static_cast<size_t>(c.nBar)], c.nExpected) << "bar " << c.nBar;
}

}  // namespace
