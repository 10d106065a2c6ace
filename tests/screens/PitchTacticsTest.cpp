// The pitch tactics screen on a game in play, driven with the mouse as a
// manager drives it: markers dragged and swapped, roles changed by the
// areas, a group move undone in one step, the ball dragged between zones,
// free-kick routines, and formations and set pieces saved, overwritten,
// chosen again and deleted through the save tactics popup. The human's
// working formation (which the next match plays) is the witness.
#include "ScreenInPlay.h"

#include "popups/CPopupMatchRules.h"
#include "popups/CPopupMessageBox.h"
#include "popups/CPopupPlayerMatchOrders.h"
#include "popups/CPopupSaveTactics.h"
#include "popups/CPopupTeamMatchOrders.h"
#include "screens/CClientPitchTactics.h"
#include "shell/CGamePopup.h"
#include "shell/ScreenIDs.h"

#include "world/people/CPlayerDatabase.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/Messages.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Screen = CClientPitchTactics;
using B = CPitchTacticsBoard;
namespace fs = std::filesystem;

// Feeds mouse events and control clicks to the pitch tactics screen, then compares the board, the
// undo list, the human's stored formation and the files in Data/Saves with what a manager would
// expect. The helpers of the first fixture turn coordinates into button and move calls and end
// with m_game.Update(), so a test can read the outcome straight after. Tests take a marker's place
// from the board, drag from there, and reach the stored sheet by leaving the screen, which is when
// the board is written back. A message box has to be answered before the step that follows it. The
// second fixture builds a match in the global engine and leaves opening the screen to the tests,
// because the match state must be set before entry.
class PitchTactics : public ScreenInPlay {
protected:
    void SetUp() override
    {
        // The base goes first, because the lookup and OpenScreen below need the game it puts in
        // play.
        ScreenInPlay::SetUp();
        // The save tests look for files under this relative path. The call does nothing when the
        // folder is already there.
        fs::create_directories("Data/Saves");
        // The cast gives null for a missing screen and for one of another type alike. The assert
        // then ends SetUp, and gtest does not run the test body after a fatal failure there.
        m_pScreen = dynamic_cast<Screen*>(GetScreenObject(SCREEN_PITCH_TACTICS));
        ASSERT_NE(m_pScreen, nullptr) << "the screen is not registered";
        OpenScreen(SCREEN_PITCH_TACTICS);
    }

    // A click is a press and a release at one point with no move between them. The flags carry
    // held keys such as MK_CONTROL.
    void Press(int x, int y, uint32_t flags = 0)
    {
        m_pScreen->OnLButtonDown(flags, x, y);
        m_pScreen->OnLButtonUp(flags, x, y);
        m_game.Update();
    }
    // The pointer passes through the midpoint before it reaches the end, so a drag from x 100 to
    // 160 reports moves at 130 and 160. A picture asked for with pszShot is taken while the button
    // is still down and so shows the drag under way.
    void Drag(int x0, int y0, int x1, int y1, uint32_t flags = 0, const char* pszShot = nullptr)
    {
        m_pScreen->OnLButtonDown(flags, x0, y0);
        // A move message names the held button in its flags, so MK_LBUTTON is added to whatever
        // keys the caller passed.
        m_pScreen->OnMouseMove(plat::MK_LBUTTON | flags, (x0 + x1) / 2, (y0 + y1) / 2);
        m_pScreen->OnMouseMove(plat::MK_LBUTTON | flags, x1, y1);
        if (pszShot)
            Shoot(pszShot);
        m_pScreen->OnLButtonUp(flags, x1, y1);
        m_game.Update();
    }
    // The right button draws the ball's path in free-kick mode. One move straight to the end point
    // is sent, with no held keys.
    void RightDrag(int x0, int y0, int x1, int y1)
    {
        m_pScreen->OnRButtonDown(0, x0, y0);
        m_pScreen->OnMouseMove(plat::MK_RBUTTON, x1, y1);
        m_pScreen->OnRButtonUp(0, x1, y1);
        m_game.Update();
    }
    // Gives null when the control is missing or is no combo box, so callers assert on the result.
    CXComboBox* Combo(uint32_t dwID) { return dynamic_cast<CXComboBox*>(m_pScreen->FindControl(dwID)); }
    // Looks for the mode in the rows' item data instead of taking it as a row number, so a list
    // that leaves some modes out still works. A failure in here returns from this helper alone and
    // the calling test runs on, which is why tests check GetMode() afterwards.
    void ChooseMode(int nMode)
    {
        CXComboBox* pModes = Combo(Screen::ID_MODES);
        ASSERT_NE(pModes, nullptr);
        for (int nRow = 0; nRow < pModes->GetCount(); ++nRow)
            if (static_cast<int>(pModes->GetItemData(nRow)) == nMode) {
                pModes->SetCurSel(nRow);
                m_game.Update();
                return;
            }
        FAIL() << "mode " << nMode << " is not offered";
    }
    // Picks the row whose first column is exactly the given name, so the caller needs no knowledge
    // of the list's order.
    void ChooseFormation(const char* pszName)
    {
        CXComboBox* pList = Combo(Screen::ID_FORMATIONS);
        ASSERT_NE(pList, nullptr);
        char szText[LISTBOX_ROW_TEXT_SIZE];
        for (int nRow = 0; nRow < pList->GetCount(); ++nRow) {
            pList->GetColumnText(nRow, 0, szText);
            // The std::string makes this a comparison of characters. Comparing the array with the
            // pointer directly would compare addresses.
            if (std::string(szText) == pszName) {
                pList->SetCurSel(nRow);
                m_game.Update();
                return;
            }
        }
        FAIL() << pszName << " is not listed";
    }
    // True for a button that is present, enabled and visible. A missing control, or one that is no
    // button, also counts as not in use.
    bool IsInUse(const CXPopup& popup, uint32_t dwID)
    {
        const auto* pButton = dynamic_cast<const CXButton*>(popup.FindControl(dwID));
        return pButton && !pButton->m_bDisabled && pButton->m_bVisible;
    }
    // Saves through the popup: the save button, a name typed, OK.
    CPopupSaveTactics& OpenSave()
    {
        m_pScreen->OnClicked(Screen::ID_SAVE);
        m_game.Update();
        CPopupSaveTactics* pPopup = m_pScreen->GetSaveTacticsPopup();
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(pPopup && pPopup->IsOnStack());
        return *pPopup;
    }
    // Sends the name one character at a time through OnChar, so the edit handles it as typing. The
    // cast to unsigned char keeps characters above 127 from turning negative where char is signed.
    void TypeName(CPopupSaveTactics& popup, const char* pszName)
    {
        auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(CPopupSaveTactics::ID_NAME));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetText("%s", "");
        for (const char* p = pszName; *p; ++p)
            pEdit->OnChar(static_cast<unsigned char>(*p), 1, 0);
    }
    // Presses a button of the shared message box. The assert comes first, so a question that was
    // not asked is reported here and not as a puzzling result later.
    void AnswerBox(uint32_t dwButton)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        ASSERT_TRUE(pBox && pBox->IsOnStack());
        pBox->OnClicked(dwButton);
        m_game.Update();
    }
    // Finds a player's place on the sheet by his pointer, or -1 when he is not in the eleven.
    // Storing the board sorts the places by role, so a board index taken before leaving the screen
    // may belong to somebody else afterwards.
    int PlaceOf(const CPlayerDatabase* pPlayer)
    {
        for (int i = 0; i < SAVEGAME_LINEUP; ++i)
            if (m_pHuman->GetSheetPlayer(i) == pPlayer)
                return i;
        return -1;
    }
    // The centre of a role's area.
    static plat::Point AreaCentre(int nRole)
    {
        const plat::Rect rc = B::GetRoleArea(nRole);
        return plat::Point{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // An outfield starter whose role is one of the given range.
    int FirstStarterWithRole(int nFrom, int nTo)
    {
        // Both ends of the range count. The search starts at place 1 to pass over the goalkeeper,
        // and gives -1 when nobody fits, which the callers assert against.
        uint8_t abyRoles[B::kPlayers];
        m_pScreen->GetBoard().GetRoles(abyRoles);
        for (int i = 1; i < B::kPlayers; ++i)
            if (abyRoles[i] >= nFrom && abyRoles[i] <= nTo)
                return i;
        return -1;
    }
    // Opening another screen is what makes the tactics screen store its board, so tests call this
    // before they read the human's working formation.
    void LeaveScreen() { OpenScreen(SCREEN_TEAM_SELECTION); }

    // Borrowed from the screen registry and not deleted here.
    Screen* m_pScreen = nullptr;
};

// A drag that ends inside the player's own role area alters his coordinates and nothing else. The
// test follows those coordinates from the board to the working formation, to the custom record and
// back to the board.
TEST_F(PitchTactics, MovingAPlayerInHisAreaShapesTheFormationTheNextMatchPlays)
{
    Shoot("tactics_formation.png");
    EXPECT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_FORMATION);
    EXPECT_FALSE(m_pHuman->IsCustomFormationInUse());
    const int i = FirstStarterWithRole(8, 10);
    ASSERT_GE(i, 0) << "the formation has a midfielder";
    uint8_t abyRoles[B::kPlayers];
    m_pScreen->GetBoard().GetRoles(abyRoles);
    // The player is remembered by pointer, because his place number may be different once the
    // board is stored.
    const CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(i);
    // Copied by value, as the board's own point moves with the drag.
    const BOARDPOINT from = m_pScreen->GetBoard().m_aBase[i];
    // The target is built from the centre of the role he already has, so the drop cannot change
    // his role. The uneven offsets of 3 and -4 would show up swapped axes or a snap to the centre.
    const plat::Point to = AreaCentre(abyRoles[i]);
    Drag(from.x, from.y, to.x + 3, to.y - 4, 0, "tactics_dragging.png");
    // The int16_t casts avoid a narrowing error inside the braces, and the outer parentheses stop
    // the macro from splitting its argument at the comma.
    EXPECT_EQ(m_pScreen->GetBoard().m_aBase[i], (BOARDPOINT{int16_t(to.x + 3), int16_t(to.y - 4)}));
    // The two mouse moves of the drag make one undo step, not two.
    EXPECT_EQ(m_pScreen->GetUndoCount(), 1u);
    EXPECT_TRUE(m_pHuman->IsCustomFormationInUse()) << "the first change makes the formation the manager's own";
    EXPECT_FALSE(GetGameMessageBox()->IsOnStack()) << "no role changed";

    // Leaving the screen stores the board in the human's working formation.
    LeaveScreen();
    const int nPlace = PlaceOf(pPlayer);
    ASSERT_GE(nPlace, 0);
    EXPECT_EQ(m_pHuman->GetWorkingEntry(nPlace).wX, to.x + 3);
    EXPECT_EQ(m_pHuman->GetWorkingEntry(nPlace).wY, to.y - 4);
    EXPECT_EQ(m_pHuman->GetWorkingEntry(nPlace).byOrder, abyRoles[i]);
    EXPECT_EQ(m_pHuman->GetCustomFormation().aEntries[nPlace].wX, to.x + 3) << "the custom record follows";
    // The board loads it back as it was left.
    OpenScreen(SCREEN_PITCH_TACTICS);
    // The index is nPlace here and not i, since the reloaded board follows the order of the stored
    // places.
    EXPECT_EQ(m_pScreen->GetBoard().m_aBase[nPlace], (BOARDPOINT{int16_t(to.x + 3), int16_t(to.y - 4)}));
}

// The drop area decides the role. The first role change of a visit raises a message and sets all
// zone places back to the base points, a later one passes silently, and storing sorts the places
// by role.
TEST_F(PitchTactics, ADefenderDroppedUpFrontBecomesACentreForwardAndTheZonesStartAgain)
{
    const int i = FirstStarterWithRole(1, 6);
    ASSERT_GE(i, 0);
    const CPlayerDatabase* pDefender = m_pHuman->GetSheetPlayer(i);
    const BOARDPOINT from = m_pScreen->GetBoard().m_aBase[i];
    // Aiming at the centre of area 14 leaves no doubt at the borders about which role the drop
    // gives.
    const plat::Point forward = AreaCentre(14);
    Drag(from.x, from.y, forward.x, forward.y);
    uint8_t abyRoles[B::kPlayers];
    m_pScreen->GetBoard().GetRoles(abyRoles);
    EXPECT_EQ(abyRoles[i], 14);
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox->IsOnStack());
    EXPECT_EQ(pBox->GetTextItem(), Screen::MESSAGE_ROLES_CHANGED);
    Shoot("tactics_role_changed.png");
    AnswerBox(CGamePopup::kOkButtonID);
    // Every zone place of everybody is his base point again.
    const B& board = m_pScreen->GetBoard();
    // Three zones and the kick-off entry stand for the whole table, each with both sets and all
    // players. The assert stops at the first mismatch instead of printing hundreds.
    for (int e : {0, 12, 24, int(B::ENTRY_KICK_OFF)})
        for (int s = 0; s < B::kSets; ++s)
            for (int j = 0; j < B::kPlayers; ++j)
                ASSERT_EQ(board.m_aZone[e][s][j], board.m_aBase[j]) << "entry " << e << " set " << s << " player " << j;

    // A second role change in the same visit asks nothing.
    const int k = FirstStarterWithRole(7, 11);
    // The range 7 to 11 cannot pick the defender again, since his role is 14 by now. Area 12 lies
    // outside that range, so the next drag is sure to change a role.
    ASSERT_GE(k, 0);
    const plat::Point wing = AreaCentre(12);
    // The board is a reference into the screen, so these are the marker's present coordinates
    // after the reset.
    Drag(board.m_aBase[k].x, board.m_aBase[k].y, wing.x, wing.y);
    EXPECT_FALSE(pBox->IsOnStack());

    // Stored, the places are sorted by role and the defender plays up front.
    LeaveScreen();
    const int nPlace = PlaceOf(pDefender);
    ASSERT_GE(nPlace, 0);
    EXPECT_EQ(m_pHuman->GetWorkingEntry(nPlace).byOrder, 14);
    // Neighbours may share a role, so the order need only not fall from one place to the next.
    for (int j = 1; j < SAVEGAME_LINEUP; ++j)
        EXPECT_LE(m_pHuman->GetWorkingEntry(j - 1).byOrder, m_pHuman->GetWorkingEntry(j).byOrder) << "place " << j;
    // The stored block counts x from 100, so a board x of 350 is kept as 250. Entry 12 holds the
    // drop point because the role change set the zones to the base points.
    EXPECT_EQ(m_pHuman->GetWorkingBlock(nPlace).anFirst[12][0], forward.x - 100);
    EXPECT_EQ(pDefender->m_byRole, pDefender->m_byRoleCopy) << "the player's own role is left alone";
}

// In marking mode a drag moves the places of the present ball zone and set, not the base points. A
// group drag writes one undo record for each moved player, and a single undo has to take them back
// together.
TEST_F(PitchTactics, SelectingDraggingAGroupAndUndoingItInOneStep)
{
    ChooseMode(PITCHTACTICS_MODE_MARKING);
    ASSERT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_MARKING);
    const B& board = m_pScreen->GetBoard();
    const int nZone = m_pScreen->GetBallZone();
    const int nSet = m_pScreen->GetSet();
    // Copies, not references, so that the moved and the undone places can be compared with the
    // start. Player 9 is the one left out of the group.
    const BOARDPOINT a = board.m_aZone[nZone][nSet][3], b = board.m_aZone[nZone][nSet][7];
    const BOARDPOINT c = board.m_aZone[nZone][nSet][9];
    // A plain click chooses one player; Ctrl adds, and Ctrl on a chosen one keeps the others.
    Press(a.x, a.y);
    // The selection is a bit mask with one bit for each place, so place 3 gives 8, and places 3
    // and 7 together give 8 + 128 = 136.
    EXPECT_EQ(m_pScreen->GetSelection(), 1u << 3);
    Press(b.x, b.y, plat::MK_CONTROL);
    EXPECT_EQ(m_pScreen->GetSelection(), (1u << 3) | (1u << 7));
    Press(a.x, a.y, plat::MK_CONTROL);
    EXPECT_EQ(m_pScreen->GetSelection(), (1u << 3) | (1u << 7));
    // Dragging one of them moves both.
    Drag(a.x, a.y, a.x + 20, a.y + 10, 0, "tactics_group.png");
    // The drag began with a plain press on a marker already chosen. That press must keep the
    // selection, or player 7 would have stayed behind.
    EXPECT_EQ(board.m_aZone[nZone][nSet][3], (BOARDPOINT{int16_t(a.x + 20), int16_t(a.y + 10)}));
    EXPECT_EQ(board.m_aZone[nZone][nSet][7], (BOARDPOINT{int16_t(b.x + 20), int16_t(b.y + 10)}));
    EXPECT_EQ(board.m_aZone[nZone][nSet][9], c) << "not chosen, not moved";
    // Undo, with the mode change before it still on the list.
    const size_t nSteps = m_pScreen->GetUndoCount();
    m_pScreen->OnClicked(Screen::ID_UNDO);
    EXPECT_EQ(board.m_aZone[nZone][nSet][3], a);
    EXPECT_EQ(board.m_aZone[nZone][nSet][7], b);
    // With three records on the list, the mode change and two moves, one undo leaves one.
    EXPECT_EQ(m_pScreen->GetUndoCount(), nSteps - 2) << "the two records of one step";
    EXPECT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_MARKING);
    // A plain click on a player not chosen chooses him alone.
    Press(c.x, c.y);
    EXPECT_EQ(m_pScreen->GetSelection(), 1u << 9);
    // Undo all, after the question, goes back to the formation mode.
    m_pScreen->OnClicked(Screen::ID_UNDO_ALL);
    // Undo all waits for this answer. The mode change is on the list as well, so emptying it also
    // brings back the formation mode.
    AnswerBox(CGamePopup::kOkButtonID);
    EXPECT_EQ(m_pScreen->GetUndoCount(), 0u);
    EXPECT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_FORMATION);
}

// The orders popup works on the selected places and the rules popup on the next match. Each is
// opened, checked and closed again before the next button is pressed.
TEST_F(PitchTactics, TheOrdersAndRulesButtonsOpenTheirPopupsAndPlayerOrdersGoToEverySelectedPlace)
{
    const auto* pOrders = dynamic_cast<const CXButton*>(m_pScreen->FindControl(Screen::ID_PLAYER_ORDERS));
    ASSERT_NE(pOrders, nullptr);
    EXPECT_TRUE(pOrders->m_bDisabled) << "no place is selected";

    // Two places with different orders: the popup shows their average
    // (truncated), and OK gives it to both.
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i) {
        // Places 3 and 7 add up to -5, whose half is -2 when cut towards zero and would be -3 when
        // rounded down. Place 9 is not selected and must keep its 20.
        m_pHuman->SetTeamOrderAdjustment(3, i, -10);
        m_pHuman->SetTeamOrderAdjustment(7, i, 5);
        m_pHuman->SetTeamOrderAdjustment(9, i, 20);
    }
    const BOARDPOINT a = m_pScreen->GetBoard().m_aBase[3], b = m_pScreen->GetBoard().m_aBase[7];
    Press(a.x, a.y);
    Press(b.x, b.y, plat::MK_CONTROL);
    ASSERT_EQ(m_pScreen->GetSelection(), (1u << 3) | (1u << 7));
    EXPECT_FALSE(pOrders->m_bDisabled) << "places are selected";
    m_pScreen->OnClicked(Screen::ID_PLAYER_ORDERS);
    m_game.Update();
    CPopupPlayerMatchOrders* pPlayerPopup = m_pScreen->GetPlayerOrdersPopup();
    ASSERT_TRUE(pPlayerPopup && pPlayerPopup->IsOnStack());
    Shoot("tactics_player_orders.png");
    // OK is pressed with nothing touched, so what is written to both places is the average the
    // popup opened with.
    pPlayerPopup->OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_FALSE(pPlayerPopup->IsOnStack());
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i) {
        EXPECT_EQ(m_pHuman->GetTeamOrderAdjustment(3, i), -2) << "order " << i;
        EXPECT_EQ(m_pHuman->GetTeamOrderAdjustment(7, i), -2) << "order " << i;
        EXPECT_EQ(m_pHuman->GetTeamOrderAdjustment(9, i), 20) << "not selected, not changed";
    }
    // Cancel after a reset leaves the places alone.
    m_pScreen->OnClicked(Screen::ID_PLAYER_ORDERS);
    m_game.Update();
    ASSERT_TRUE(pPlayerPopup->IsOnStack());
    pPlayerPopup->OnClicked(CPopupPlayerMatchOrders::ID_RESET);
    pPlayerPopup->OnClicked(CGamePopup::kCancelButtonID);
    m_game.Update();
    // The -2 comes from the earlier OK. The reset was made inside the popup, and Cancel kept it
    // from reaching the human's orders.
    EXPECT_EQ(m_pHuman->GetTeamOrderAdjustment(3, 0), -2);

    m_pScreen->OnClicked(Screen::ID_TEAM_ORDERS);
    m_game.Update();
    CPopupTeamMatchOrders* pTeamPopup = m_pScreen->GetTeamOrdersPopup();
    ASSERT_TRUE(pTeamPopup && pTeamPopup->IsOnStack());
    Shoot("tactics_team_orders.png");
    pTeamPopup->OnClicked(CGamePopup::kCancelButtonID);
    m_game.Update();
    EXPECT_FALSE(pTeamPopup->IsOnStack());

    m_pScreen->OnClicked(Screen::ID_MATCH_RULES);
    m_game.Update();
    // This getter returns a reference, so there is no null to check as there is with the two
    // orders popups.
    CPopupMatchRules& rules = m_pScreen->GetRulesPopup();
    ASSERT_TRUE(rules.IsOnStack());
    EXPECT_GT(rules.GetRules().bySubstitutions, 0) << "the next match's rules, not an empty record";
    Shoot("tactics_rules.png");
    rules.OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_FALSE(rules.IsOnStack());
}

// While the ball is held, the markers follow it, and the zone is settled on release. The second
// half drags a range handle past both of its limits.
TEST_F(PitchTactics, TheBallDraggedBetweenZonesPlacesTheTeamAndSettlesOnAZone)
{
    EXPECT_FALSE(m_pScreen->IsModeAvailable(PITCHTACTICS_MODE_SUBSTITUTIONS)) << "substitutions only in a match";
    // Calls the mode change directly, past the list that does not offer this mode, to see that the
    // screen itself refuses it too.
    m_pScreen->DoModeChange(PITCHTACTICS_MODE_SUBSTITUTIONS, true);
    EXPECT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_FORMATION);
    ChooseMode(PITCHTACTICS_MODE_RANGES);
    EXPECT_EQ(m_pScreen->GetBallZone(), 12);
    const BOARDPOINT ball = m_pScreen->GetBallPoint();
    const BOARDPOINT target = B::GetZoneCentre(8);
    // With the opposition in front no own marker is in the way of the
    // ball; the own team behind shows the other set.
    m_pScreen->OnClicked(Screen::ID_SHOW_OWN);
    // The two sets are numbered 0 and 1, so the XOR gives the other one, 1 for 0 and 0 for 1.
    const int nOwnSet = m_pScreen->GetSet() ^ 1;
    // Held at zone 8's centre the markers stand as that zone puts them.
    m_pScreen->OnLButtonDown(0, ball.x, ball.y);
    // The button stays down until the markers have been compared, because the check is about the
    // ball in hand and not about the settled zone.
    m_pScreen->OnMouseMove(plat::MK_LBUTTON, target.x, target.y);
    Shoot("tactics_ball.png");
    const B& board = m_pScreen->GetBoard();
    for (int i = 1; i < B::kPlayers; ++i)
        EXPECT_EQ(m_pScreen->GetMarkerPoint(i), board.m_aZone[8][nOwnSet][i]) << "player " << i;
    m_pScreen->OnLButtonUp(0, target.x, target.y);
    EXPECT_EQ(m_pScreen->GetBallZone(), 8);
    // Dropped off the pitch the ball goes back.
    m_pScreen->OnLButtonDown(0, target.x, target.y);
    m_pScreen->OnMouseMove(plat::MK_LBUTTON, 560, 200);
    m_pScreen->OnLButtonUp(0, 560, 200);
    EXPECT_EQ(m_pScreen->GetBallZone(), 8);
    // Brings the own team to the front again, since the range part has to press one of its
    // markers.
    m_pScreen->OnClicked(Screen::ID_SHOW_OPPOSITION);
    // A range handle dragged: 30-200 pixels.
    const BOARDPOINT p = board.m_aZone[8][m_pScreen->GetSet()][4];
    // The player is selected first, so that the drag below takes hold of his range handle.
    Press(p.x, p.y);
    // Kept as a number, because the board's value changes during the drag.
    const int nRange = board.m_anRange[4];
    // The handle sits nRange pixels to the right of the marker. Pulling it to 400 pixels asks for
    // more than the limit, so the range stops at 200.
    Drag(p.x + nRange, p.y, p.x + 400, p.y);
    EXPECT_EQ(board.m_anRange[4], B::kRangeMax);
    // Starts from where the limit left the handle. Let go 5 pixels from the marker, the range
    // stops at 30.
    Drag(p.x + B::kRangeMax, p.y, p.x + 5, p.y);
    EXPECT_EQ(board.m_anRange[4], B::kRangeMin);
}

// Builds one routine with a moved player, a ball path and a taker, carries it through a change of
// area, then saves it, wipes it and reads it back.
TEST_F(PitchTactics, AFreeKickRoutineKeepsItsPlacesPathAndTakerAndIsSavedAsASet)
{
    ChooseMode(PITCHTACTICS_MODE_FREE_KICKS);
    ASSERT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_FREE_KICKS);
    EXPECT_EQ(m_pScreen->GetFreeKickArea(), 12);
    // A pointer to the live record, so the edits made with the mouse below can be read through it
    // without fetching it again.
    SETPIECEROUTINE* pRoutine = m_pScreen->GetCurrentRoutine();
    ASSERT_NE(pRoutine, nullptr);
    *pRoutine = SETPIECEROUTINE();
    // The record was emptied directly, without the screen knowing. Setting the kick again loads
    // the board from it, so the two agree before the dragging starts.
    m_pScreen->SetFreeKick(12, 0, false);
    // A player moved; the keeper can be moved for a set piece too.
    const BOARDPOINT p = m_pScreen->GetBoard().m_aSetPiece[6];
    Press(p.x, p.y);
    Drag(p.x, p.y, 450, 150);
    EXPECT_EQ(m_pScreen->GetBoard().m_aSetPiece[6], (BOARDPOINT{450, 150}));
    // The ball's path: from the ball to player 6, then to a free point.
    const BOARDPOINT ball = m_pScreen->GetBallPoint();
    RightDrag(ball.x, ball.y, 450, 150);
    // The second leg starts where the first ended and is sent without a move, so the release point
    // alone must set the new target.
    m_pScreen->OnRButtonDown(0, 450, 150);
    m_pScreen->OnRButtonUp(0, 470, 120);
    // The three targets are the ball itself, player 6 and the free point.
    ASSERT_EQ(pRoutine->byTargetCount, 3);
    // An x of 0xFFFF marks a target that is a player, and y then holds his place, here 6. A free
    // point holds its real coordinates, as the 470 below.
    EXPECT_EQ(pRoutine->awTargetX[1], 0xFFFF);
    EXPECT_EQ(pRoutine->awTargetY[1], 6);
    EXPECT_EQ(pRoutine->awTargetX[2], 470);
    // A player dropped on the taker box takes the kick and goes back.
    const BOARDPOINT q = m_pScreen->GetBoard().m_aSetPiece[9];
    Press(q.x, q.y);
    Drag(q.x, q.y, 30, 160);
    EXPECT_EQ(pRoutine->byTaker, 9);
    EXPECT_EQ(m_pScreen->GetBoard().m_aSetPiece[9], q);
    Shoot("tactics_free_kick.png");
    // Dropping the ball in the penalty area keeps the kick where it is
    // (the opposition in front, so that no own marker is grabbed).
    m_pScreen->OnClicked(Screen::ID_SHOW_OWN);
    Drag(ball.x, ball.y, 470, 150);
    // The next drag takes hold of the ball at the same point, so it also depends on the refused
    // drop having put the ball back.
    EXPECT_EQ(m_pScreen->GetFreeKickArea(), 12);
    // Another area: the routine in hand keeps its moved player.
    Drag(ball.x, ball.y, 420, 150);
    EXPECT_EQ(m_pScreen->GetFreeKickArea(), 21);
    // Area 21 is on the screen now, so area 12 is read from the human's own record.
    const SETPIECEROUTINE& kept = m_pHuman->FreeKickRoutine(12, 0);
    ASSERT_TRUE(kept.bHasPoints);
    EXPECT_EQ(kept.awPoints[6][0], 450);

    // Saved as a set and read back through the list.
    CPopupSaveTactics& popup = OpenSave();
    EXPECT_EQ(popup.GetKind(), SAVEDIALOG_FREE_KICKS);
    TypeName(popup, "Near.post");
    popup.OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_FALSE(popup.IsOnStack());
    ASSERT_TRUE(fs::exists("Data/Saves/Near.frk")) << "saved under the part before the full stop";
    EXPECT_NE(CTacticsFileManager::FindFreeKickSet("Near"), nullptr);
    // Emptied so that the values checked below can come from nowhere but the saved set.
    m_pHuman->FreeKickRoutine(12, 0) = SETPIECEROUTINE();
    CXComboBox* pSets = Combo(Screen::ID_FREE_KICKS);
    ASSERT_NE(pSets, nullptr);
    char szText[LISTBOX_ROW_TEXT_SIZE];
    for (int nRow = 0; nRow < pSets->GetCount(); ++nRow) {
        pSets->GetColumnText(nRow, 0, szText);
        if (std::string(szText) == "Near")
            pSets->SetCurSel(nRow);
    }
    // No Update runs after the choice in the list, so the set must be applied during SetCurSel
    // itself.
    EXPECT_TRUE(m_pHuman->FreeKickRoutine(12, 0).bHasPoints);
    EXPECT_EQ(m_pHuman->FreeKickRoutine(12, 0).byTaker, 9);
    EXPECT_EQ(m_pHuman->FreeKickRoutine(12, 0).byTargetCount, 3);
}

// Takes one formation through its whole life in the save popup. The order matters, as each part
// works on the Diamond file the part before left behind.
TEST_F(PitchTactics, AFormationIsSavedChosenAgainOverwrittenAndDeletedThroughThePopup)
{
    const int i = FirstStarterWithRole(8, 10);
    ASSERT_GE(i, 0);
    uint8_t abyRoles[B::kPlayers];
    m_pScreen->GetBoard().GetRoles(abyRoles);
    const BOARDPOINT from = m_pScreen->GetBoard().m_aBase[i];
    const plat::Point to = AreaCentre(abyRoles[i]);
    // Moving a player gives the manager a formation of his own, so the saved record differs from
    // the shipped ones.
    Drag(from.x, from.y, to.x, to.y + 5);

    CPopupSaveTactics& popup = OpenSave();
    EXPECT_EQ(popup.GetKind(), SAVEDIALOG_FORMATION);
    EXPECT_EQ(popup.GetList()->GetCount(), 0) << "nothing saved yet";
    EXPECT_FALSE(IsInUse(popup, CPopupSaveTactics::ID_DELETE));
    EXPECT_FALSE(IsInUse(popup, CGamePopup::kOkButtonID)) << "no name, no save";
    // A shipped formation's name is refused.
    TypeName(popup, "4-4-2");
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(GetGameMessageBox()->GetTextItem(), CPopupSaveTactics::MESSAGE_BUILT_IN_NAME);
    AnswerBox(CGamePopup::kOkButtonID);
    // The refusal shows a box over the popup but leaves the popup open, so another name can be
    // typed.
    EXPECT_TRUE(popup.IsOnStack());
    TypeName(popup, "Diamond");
    Shoot("tactics_save_popup.png");
    popup.OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    ASSERT_FALSE(popup.IsOnStack());
    ASSERT_TRUE(fs::exists("Data/Saves/Diamond.ct"));
    EXPECT_STREQ(m_pHuman->GetFormationName(), "Diamond");
    EXPECT_FALSE(m_pHuman->IsCustomFormationInUse());
    const FORMATIONRECORD* pSaved = CTacticsFileManager::FindFormation("Diamond");
    ASSERT_NE(pSaved, nullptr);
    // The pointers themselves are compared. The human uses the record held by the file manager,
    // not a copy of it.
    EXPECT_EQ(m_pHuman->GetCurrentFormation(), pSaved);
    const BOARDPOINT saved = m_pScreen->GetBoard().m_aBase[i];
    EXPECT_EQ(saved, (BOARDPOINT{int16_t(to.x), int16_t(to.y + 5)}));

    // Another formation, then the saved one again from the list.
    ChooseFormation("4-4-2");
    EXPECT_STREQ(m_pHuman->GetFormationName(), "4-4-2");
    // Going by way of another formation makes the board load the saved places anew instead of
    // still showing the old ones.
    ChooseFormation("Diamond");
    EXPECT_EQ(m_pScreen->GetBoard().m_aBase[i], saved);

    // Saving over it asks first; OK closes with the name.
    CPopupSaveTactics& again = OpenSave();
    ASSERT_EQ(again.GetList()->GetCount(), 1);
    EXPECT_EQ(again.GetTypedName(), "Diamond") << "the listed file's name is proposed";
    const auto* pOffered = dynamic_cast<const CXEdit*>(again.FindControl(CPopupSaveTactics::ID_NAME));
    ASSERT_NE(pOffered, nullptr);
    EXPECT_TRUE(pOffered->IsAllChosen()) << "offered chosen, for a name typed to replace it";
    again.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(GetGameMessageBox()->GetTextItem(), CPopupSaveTactics::MESSAGE_OVERWRITE);
    AnswerBox(CGamePopup::kOkButtonID);
    EXPECT_FALSE(again.IsOnStack());
    // The popup was closed by the answer in the message box and not directly by its own button, so
    // its result is checked as well.
    EXPECT_EQ(again.m_dwResultID, CGamePopup::kOkButtonID);

    // Deleting the formation in use hands over to the first listed one.
    CPopupSaveTactics& last = OpenSave();
    // After this is confirmed the record is gone from the list, so pSaved must not be used any
    // more.
    last.OnClicked(CPopupSaveTactics::ID_DELETE);
    EXPECT_EQ(GetGameMessageBox()->GetTextItem(), CPopupSaveTactics::MESSAGE_DELETE);
    AnswerBox(CGamePopup::kOkButtonID);
    EXPECT_FALSE(fs::exists("Data/Saves/Diamond.ct"));
    EXPECT_EQ(last.GetList()->GetCount(), 0);
    EXPECT_FALSE(IsInUse(last, CPopupSaveTactics::ID_DELETE));
    EXPECT_EQ(CTacticsFileManager::FindFormation("Diamond"), nullptr);
    const FORMATIONRECORD* pFirst =
        static_cast<const FORMATIONRECORD*>(CTacticsFileManager::GetFormations()->GetAt(0)->pData);
    EXPECT_EQ(m_pHuman->GetCurrentFormation(), pFirst);
    // Deleting leaves the popup open, so it has to be closed here.
    last.OnClicked(CGamePopup::kCancelButtonID);
    m_game.Update();
    EXPECT_FALSE(last.IsOnStack());
}

// The value 255 in byReplaced means that the substitute replaces nobody. It cannot be confused
// with a place in the eleven.
TEST_F(PitchTactics, SubstitutionCellsStartEmptyWhenAMatchBegins)
{
    m_pScreen->ResetGrid();
    for (int nSide = 0; nSide < 2; ++nSide)
        for (int k = 0; k < B::kSubstitutes; ++k)
            EXPECT_EQ(m_pScreen->GetGridCell(nSide, k)->byReplaced, 255);
    EXPECT_EQ(m_pScreen->GetGridCell(2, 0), nullptr) << "no cell outside the two sides";
    EXPECT_EQ(m_pScreen->GetGridCell(0, 7), nullptr);
}

}  // namespace

namespace {

// The screen opened from a running match of the human's club.
class PitchTacticsInMatch : public ScreenInPlay {
protected:
    // Builds the match but does not open the screen. The screen picks its mode on entry from the
    // match state, so each test sets that state first.
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        m_pScreen = dynamic_cast<Screen*>(GetScreenObject(SCREEN_PITCH_TACTICS));
        ASSERT_NE(m_pScreen, nullptr);
        // The return value is the opponent's club, negative when no match is left. The details
        // passed as null are not wanted here.
        const int32_t nOpponent = m_pHuman->GetNextFixture(nullptr, nullptr, nullptr, nullptr);
        ASSERT_GE(nOpponent, 0) << "the human's club has a next match";
        ITEMMATCHRULESINFORMATION rules;
        rules.abyRules[1] = 2;  // substitutions allowed
        rules.abyRules[2] = 5;  // substitutes named
        // A fixed seed, so the match is built from the same random numbers on each run.
        const uint32_t dwSeed = 5;
        ASSERT_TRUE(g_MatchEngine.StartGame(*Database(), m_pClub->m_wClubId, static_cast<ID_CLUB>(nOpponent), 0, rules,
                                            0, &dwSeed));
    }
    // The engine is global and outlives the fixture, so its match is ended before the base takes
    // the game down. There may be none to end, when SetUp stopped early or leaving the screen has
    // already finished it.
    void TearDown() override
    {
        if (g_MatchEngine.IsMatchBuilt())
            g_MatchEngine.EndGame();
        // Without this a later test would start with the state of this match and open the screen
        // in the wrong mode.
        g_MatchEngine.SetMatchState(MATCHSTATE_NONE);
        ScreenInPlay::TearDown();
    }
    Screen* m_pScreen = nullptr;
};

// Substitutes are dragged onto starters and into the strip, undone and handed over. The grid cells
// show what each substitute is asked to do, while the human's sheet must come through unchanged.
TEST_F(PitchTacticsInMatch, SubstitutesAreAssignedOnACopyOfTheElevenWithinTheAllowance)
{
    g_MatchEngine.SetMatchState(MATCHSTATE_STARTED);
    std::vector<CPlayerDatabase*> eleven;
    // The eleven is noted before the screen opens, to be compared after it is left.
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        eleven.push_back(m_pHuman->GetSheetPlayer(i));
    OpenScreen(SCREEN_PITCH_TACTICS);
    EXPECT_EQ(m_pScreen->GetMode(), PITCHTACTICS_MODE_SUBSTITUTIONS);
    EXPECT_TRUE(m_pScreen->IsModeAvailable(PITCHTACTICS_MODE_SUBSTITUTIONS));
    ASSERT_NE(m_pScreen->GetTeamPlayer(B::kPlayers), nullptr) << "the bench is on the board";
    Shoot("tactics_match.png");
    // A substitute dragged onto a starter, with either button, replaces him.
    auto assign = [this](int nSubstitute, int nStarter, bool bRight) {
        // Markers from kPlayers on are the bench, so substitute 0 is marker kPlayers and
        // substitute 2 is kPlayers + 2.
        const BOARDPOINT from = m_pScreen->GetMarkerPoint(B::kPlayers + nSubstitute);
        const BOARDPOINT to = m_pScreen->GetMarkerPoint(nStarter);
        if (bRight) {
            m_pScreen->OnRButtonDown(0, from.x, from.y);
            m_pScreen->OnMouseMove(plat::MK_RBUTTON, to.x, to.y);
            m_pScreen->OnRButtonUp(0, to.x, to.y);
        } else {
            m_pScreen->OnLButtonDown(0, from.x, from.y);
            m_pScreen->OnMouseMove(plat::MK_LBUTTON, to.x, to.y);
            m_pScreen->OnLButtonUp(0, to.x, to.y);
        }
        m_game.Update();
    };
    // The grid is kept by side, 0 for the home club and 1 for the away club, and the draw decides
    // which one is the human's.
    const int nSide = g_MatchEngine.GetHomeClub()->GetSaveGame() == m_pHuman ? 0 : 1;
    assign(0, 5, true);
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 0)->byReplaced, 5);
    // The same starter taken by another substitute is released by the
    // first; a marker dragged onto him goes back to the bench.
    const BOARDPOINT seat = m_pScreen->GetMarkerPoint(B::kPlayers + 1);
    assign(1, 5, false);
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 1)->byReplaced, 5);
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 0)->byReplaced, 255);
    EXPECT_EQ(m_pScreen->GetMarkerPoint(B::kPlayers + 1).x, seat.x);
    EXPECT_EQ(m_pScreen->GetMarkerPoint(B::kPlayers + 1).y, seat.y);
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 1)->byStrip, 0);
    // Undone: the second substitute asks for no one.
    m_pScreen->Undo();
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 1)->byReplaced, 255);
    // A substitute's marker dropped in the right-hand strip.
    const BOARDPOINT bench = m_pScreen->GetMarkerPoint(B::kPlayers + 2);
    m_pScreen->OnLButtonDown(0, bench.x, bench.y);
    m_pScreen->OnMouseMove(plat::MK_LBUTTON, 420, 320);
    m_pScreen->OnLButtonUp(0, 420, 320);
    m_game.Update();
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 2)->byStrip, 1);
    // In the strip the marker stays at the x where it was dropped, unlike a drop on a starter,
    // which sends it back to its seat.
    EXPECT_EQ(m_pScreen->GetMarkerPoint(B::kPlayers + 2).x, 420);
    m_pScreen->Undo();
    m_game.Update();
    EXPECT_EQ(m_pScreen->GetGridCell(nSide, 2)->byStrip, 0);
    EXPECT_EQ(m_pScreen->GetMarkerPoint(B::kPlayers + 2).x, bench.x);

    // Leaving hands the orders to the match and the eleven back to the sheet.
    OpenScreen(SCREEN_TEAM_SELECTION);
    EXPECT_TRUE(g_MatchEngine.IsMatchBuilt()) << "a running match goes on";
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        EXPECT_EQ(m_pHuman->GetSheetPlayer(i), eleven[static_cast<size_t>(i)]) << "place " << i;
}

// The counterpart of the test above. With the state ENDED, entering the screen leaves the match
// built, and leaving it ends the match and clears the state.
TEST_F(PitchTacticsInMatch, AMatchThatHasEndedIsFinishedWhenTheScreenIsLeft)
{
    g_MatchEngine.SetMatchState(MATCHSTATE_ENDED);
    OpenScreen(SCREEN_PITCH_TACTICS);
    EXPECT_TRUE(g_MatchEngine.IsMatchBuilt());
    OpenScreen(SCREEN_TEAM_SELECTION);
    EXPECT_FALSE(g_MatchEngine.IsMatchBuilt());
    EXPECT_EQ(g_MatchEngine.GetMatchState(), MATCHSTATE_NONE);
}

}  // namespace
