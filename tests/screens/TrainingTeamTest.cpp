// The team training screen: the dates of the week's rows and where a fixture
// is played, dragging sessions into the week (reaching the training manager
// and the week's totals), choosing a listed plan, the assistant taking the
// week over, undo, and the club's own plan kept through save and load.
#include "ScreenInPlay.h"

#include "popups/CPopupSaveTactics.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"

#include "screens/CClientTrainingTeam.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/humans/CTrainingManager.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

using Screen = CClientTrainingTeam;
using Week = std::array<uint8_t, TRAINING_WEEK_SLOTS>;

TEST(TrainingTeamRules, TheRowsRunMondayToSundayWithPastDaysAWeekOn)
{
    // 4 March 2001 is a Sunday, 8 March a Thursday.
    const struct {
        // On Thursday 8 March rows 0 to 2 have passed and show the 12th to the 14th, while row 3
        // is today. On Sunday 4 March the whole week ahead is shown, so the Sunday row reads the
        // 11th and not today.
        CDate today;
        CDate rows[TRAINING_DAYS];
    } cases[] = {
        {CDate(2001, 3, 4),
         {CDate(2001, 3, 5), CDate(2001, 3, 6), CDate(2001, 3, 7), CDate(2001, 3, 8), CDate(2001, 3, 9),
          CDate(2001, 3, 10), CDate(2001, 3, 11)}},
        {CDate(2001, 3, 8),
         {CDate(2001, 3, 12), CDate(2001, 3, 13), CDate(2001, 3, 14), CDate(2001, 3, 8), CDate(2001, 3, 9),
          CDate(2001, 3, 10), CDate(2001, 3, 11)}},
        // A Monday across the turn of a year.
        {CDate(2001, 12, 31),
         {CDate(2001, 12, 31), CDate(2002, 1, 1), CDate(2002, 1, 2), CDate(2002, 1, 3), CDate(2002, 1, 4),
          CDate(2002, 1, 5), CDate(2002, 1, 6)}},
    };
    // Each row is worked out from today's date and its own number alone, so all seven are checked
    // for each date.
    for (const auto& c : cases)
        for (int nRow = 0; nRow < TRAINING_DAYS; ++nRow)
            EXPECT_EQ(Screen::RowDate(c.today, nRow), c.rows[nRow]) << c.today.GetDay() << "/" << c.today.GetMonth()
                                                                   << " row " << nRow;
}

// Home needs both our club as the home side and our ground, and away needs both the opponent as
// the home side and his ground. Any other pairing is elsewhere, even our own ground when the
// opponent is the home side.
TEST(TrainingTeamRules, AFixtureIsHomeAwayOrElsewhereByTheHomeSideAndTheGround)
{
    // Our club 5 plays at ground 50, the opponent 9 at ground 90.
    const struct {
        ID_CLUB idHome;
        ID_GROUND idGround;
        int nVenue;
    } cases[] = {{5, 50, Screen::VENUE_HOME},      {9, 90, Screen::VENUE_AWAY},      {5, 77, Screen::VENUE_ELSEWHERE},
                 {9, 77, Screen::VENUE_ELSEWHERE}, {5, 90, Screen::VENUE_ELSEWHERE}, {9, 50, Screen::VENUE_ELSEWHERE}};
    // The arguments are our club, the home side, the ground played on, our ground and the
    // opponent's ground. Both grounds are passed so that a neutral one, such as 77, can be told
    // from either.
    for (const auto& c : cases)
        EXPECT_EQ(Screen::FixtureVenue(5, c.idHome, c.idGround, 50, 90), c.nVenue)
            << "home " << c.idHome << " ground " << c.idGround;
}

// Fixture for the team screen. Its helpers turn slots and session kinds into mouse positions, and
// read the week both from the screen and from the manager, so that a test can tell a change still
// on the screen from one handed over.
class TrainingTeamScreen : public ScreenInPlay {
protected:
    CTrainingManager& Training() { return m_pHuman->GetTrainingManager(); }
    Screen& TheScreen() { return GetTrainingTeamScreen(); }
    // The slots run day by day: the remainder gives the column and the quotient the row. The added
    // 30 moves the point from the cell's corner to its inside.
    static int CellX(int nSlot) { return Screen::kCellLeft + Screen::kCellWidth * (nSlot % TRAINING_SLOTS_PER_DAY) + 30; }
    static int CellY(int nSlot) { return Screen::kCellTop + Screen::kDayStep * (nSlot / TRAINING_SLOTS_PER_DAY) + 30; }
    // The palette is filled downwards, six kinds to a column: kind 9 lies in column 9 / 6 = 1 and
    // row 9 % 6 = 3.
    static int PaletteX(int nKind) { return Screen::kPaletteLeft + Screen::kPaletteStep * (nKind / 6) + 30; }
    // The palette rows use the same step as the days of the week.
    static int PaletteY(int nKind) { return Screen::kPaletteTop + Screen::kDayStep * (nKind % 6) + 20; }
    // Presses, moves and lets go as the mouse does (client coordinates).
    // With a name, the frame before the release is shot, the pointer there.
    void Drag(int x, int y, int nToX, int nToY, const char* pszShot = nullptr)
    {
        TheScreen().OnLButtonDown(0, x, y);
        // A fatal check in a helper leaves just the helper. The calling test goes on, and its own
        // checks then show that the drop did not happen.
        ASSERT_TRUE(TheScreen().IsDragging());
        TheScreen().OnMouseMove(0, nToX, nToY);
        // The update runs with the button still held down, so the dragged session goes through a
        // frame before it is dropped.
        m_game.Update();
        if (pszShot) {
            // The pointer globals count from the corner of the whole display, while the mouse
            // handlers take client coordinates, so the screen's position is added.
            g_nMouseX = TheScreen().m_nLeft + nToX;
            g_nMouseY = TheScreen().m_nTop + nToY;
            Shoot(pszShot);
        }
        TheScreen().OnLButtonUp(0, nToX, nToY);
        EXPECT_FALSE(TheScreen().IsDragging());
    }
    void DragKind(int nKind, int nSlot) { Drag(PaletteX(nKind), PaletteY(nKind), CellX(nSlot), CellY(nSlot)); }
    Week Cells()
    {
        Week week{};
        for (int i = 0; i < TRAINING_WEEK_SLOTS; ++i)
            week[static_cast<size_t>(i)] = TheScreen().GetCellKind(i);
        return week;
    }
    // The manager's week follows the screen's when the screen is left, so the two may differ while
    // changes are being made.
    Week ManagersWeek()
    {
        Week week{};
        std::copy_n(Training().GetWeekPlan(), TRAINING_WEEK_SLOTS, week.begin());
        return week;
    }
    static Week PlanFile(const char* pszName)
    {
        Week week{};
        // A plan that is not found leaves 0xFF in all slots, a kind none of these tests puts into
        // a week, so the comparison in the test fails as well.
        week.fill(0xFF);
        const TRAININGPLAN* pPlan = CTrainingManager::FindPlan(pszName);
        EXPECT_NE(pPlan, nullptr) << pszName;
        // EXPECT_NE reports but does not stop, so the null pointer has to be caught before it is
        // used below.
        if (!pPlan)
            return week;
        // Built-in plans and the player's own lie in different folders with different extensions:
        // a saved plan with the file name Back Four is read from Data\Saves\Back Four.ctp.
        const std::string path = std::string(pPlan->byBuiltIn ? "Data\\Training\\" : "Data\\Saves\\") +
                                 pPlan->szFile + (pPlan->byBuiltIn ? ".ptp" : ".ctp");
        EXPECT_TRUE(CTrainingManager::ReadPlanFile(path.c_str(), week.data())) << path;
        return week;
    }
    // Returns the lowest slot that holds the kind on the screen, or -1 if the week has none.
    int FirstSlotOf(uint8_t byKind)
    {
        const Week week = Cells();
        const auto it = std::find(week.begin(), week.end(), byKind);
        return it == week.end() ? -1 : static_cast<int>(it - week.begin());
    }
    // The selector in the title bar knows only row numbers, and its rows stand in the order of
    // GetListedPlans. A missing selector, no selection or a row past the list gives null.
    const TRAININGPLAN* SelectedPlan()
    {
        const CXComboBox* pList = g_pTitlebar->GetSelector(Screen::kPlanSelector);
        const int nRow = pList ? pList->GetSelection() : -1;
        const auto& plans = TheScreen().GetListedPlans();
        return nRow >= 0 && nRow < static_cast<int>(plans.size()) ? plans[static_cast<size_t>(nRow)] : nullptr;
    }
    // Looks for the exact file name, capitals included, and returns -1 when the plan is not
    // listed. Rows can shift when plans come and go, so a row is best looked up just before it is
    // used.
    int RowOf(const char* pszFile)
    {
        const auto& plans = TheScreen().GetListedPlans();
        for (size_t i = 0; i < plans.size(); ++i)
            if (std::strcmp(plans[i]->szFile, pszFile) == 0)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(TrainingTeamScreen, ADraggedSessionChangesTheWeekItsTotalsAndMakesTheClubsOwnPlan)
{
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    const CXControl* pPrint = g_pNavigationBar->FindControl(1058);
    ASSERT_NE(pPrint, nullptr);
    // Noted on another screen first, so that the check after leaving can tell that the button came
    // back to its former state and was not simply switched on.
    const bool bPrintShown = pPrint->m_bVisible != 0;
    OpenScreen(SCREEN_TRAINING_TEAM);
    EXPECT_FALSE(pPrint->m_bVisible) << "nothing to print here";
    EXPECT_EQ(Cells(), ManagersWeek());
    EXPECT_FALSE(TheScreen().IsModified());
    ASSERT_NE(SelectedPlan(), nullptr);
    EXPECT_EQ(SelectedPlan(), Training().GetCurrentPlan());
    // The totals are worked out on demand, so they must be calculated before they are read, here
    // and again after the change.
    Training().CalculateWeek(Database()->GetGameDate());
    // Copied by value, because the second calculation will overwrite the manager's totals.
    const TRAININGTOTAL before = Training().GetWeekTotals()[TRAINING_TOTAL_SHOOTING];
    const int nPlanned = Training().GetPlannedActivityCount();
    // A rest slot is chosen because filling it must raise the number of planned activities, which
    // is checked at the end.
    const int nRest = FirstSlotOf(TRAINING_KIND_REST);
    ASSERT_GE(nRest, 0);
    const Week start = Cells();

    // A drop off the week, or on the palette, changes nothing.
    Drag(PaletteX(2), PaletteY(2), 10, 480);
    Drag(PaletteX(2), PaletteY(2), PaletteX(5), PaletteY(5));
    EXPECT_EQ(Cells(), start);
    // A failed drop must not leave an undo step behind either, or Undo would seem to do nothing.
    EXPECT_EQ(TheScreen().GetUndoCount(), 0);
    EXPECT_FALSE(TheScreen().IsModified());

    DragKind(2, nRest);
    Week expected = start;
    expected[static_cast<size_t>(nRest)] = 2;
    EXPECT_EQ(Cells(), expected);
    EXPECT_TRUE(TheScreen().IsModified());
    EXPECT_EQ(TheScreen().GetUndoCount(), 1);
    EXPECT_TRUE(TheScreen().FindControl(Screen::ID_UNDO)->m_bVisible);
    // The addresses are compared, so the selected row has to be the manager's club plan itself and
    // not another plan with the same contents.
    EXPECT_EQ(SelectedPlan(), &Training().GetClubPlan()) << "the club's own plan is listed and chosen";
    // A session dragged from one slot to another copies it there.
    const int nOther = nRest == 0 ? 1 : 0;
    Drag(CellX(nRest), CellY(nRest), CellX(nOther) + 20, CellY(nOther) + 10, "training-team-drag.png");
    // The slot the session came from keeps its entry in expected, since the drag copies and does
    // not move.
    expected[static_cast<size_t>(nOther)] = 2;
    EXPECT_EQ(Cells(), expected);
    // Dropping the kind a slot holds still counts as a step.
    DragKind(2, nOther);
    EXPECT_EQ(TheScreen().GetUndoCount(), 3);
    Shoot("training-team-custom.png");

    OpenScreen(SCREEN_FOOTBALL_TODAY);
    EXPECT_EQ(pPrint->m_bVisible != 0, bPrintShown);
    // The drops were made on the screen, and leaving it is what brings them to the manager.
    EXPECT_EQ(ManagersWeek(), expected);
    EXPECT_EQ(Training().GetCurrentPlan(), &Training().GetClubPlan());
    EXPECT_EQ(Training().GetDaysSincePlanChange(), 0);
    Training().CalculateWeek(Database()->GetGameDate());
    const int nShooting = CTrainingManager::GetActivityValue(TRAINING_TOTAL_SHOOTING, 2);
    // Two slots now hold kind 2, and what they held before is taken off. If the sum was 40, kind 2
    // is worth 5, the other slot's old kind 3 and rest 0, the new sum is 40 + 10 - 3 - 0 = 47.
    EXPECT_EQ(Training().GetWeekTotals()[TRAINING_TOTAL_SHOOTING].wSum,
              before.wSum + nShooting * 2 - CTrainingManager::GetActivityValue(TRAINING_TOTAL_SHOOTING, start[nOther]) -
                  CTrainingManager::GetActivityValue(TRAINING_TOTAL_SHOOTING, TRAINING_KIND_REST));
    // Rest does not count as an activity, so the first drop adds one. The other slot adds a second
    // only if it was resting too, which can happen just when the first rest slot is slot 0 and the
    // other is slot 1.
    EXPECT_EQ(Training().GetPlannedActivityCount(), nPlanned + 1 + (start[nOther] == TRAINING_KIND_REST ? 1 : 0));

    // Back on the screen the week and the club's plan are still there.
    OpenScreen(SCREEN_TRAINING_TEAM);
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(SelectedPlan(), &Training().GetClubPlan());
}

// Four drops are made on two slots, with slot 0 changed twice, so that an undo has to bring back
// the kind before the step and not the kind the week began with.
TEST_F(TrainingTeamScreen, UndoTakesTheDropsBackInReverse)
{
    OpenScreen(SCREEN_TRAINING_TEAM);
    const Week start = Cells();
    // A slot given the kind it holds already: a step, and the plan the club's own.
    DragKind(start[7], 7);
    EXPECT_EQ(Cells(), start);
    EXPECT_EQ(TheScreen().GetUndoCount(), 1);
    EXPECT_TRUE(TheScreen().IsModified());
    DragKind(4, 0);
    // At this point slot 0 holds kind 4. The second undo must return to this and not to the start.
    const Week first = Cells();
    DragKind(9, 0);
    DragKind(11, 7);
    ASSERT_EQ(TheScreen().GetUndoCount(), 4);
    TheScreen().Undo();
    // The newest drop, kind 11 on slot 7, goes first and leaves slot 0 at kind 9.
    EXPECT_EQ(TheScreen().GetCellKind(7), start[7]);
    TheScreen().Undo();
    EXPECT_EQ(Cells(), first);
    // Two steps are left here, kind 4 on slot 0 and the drop that changed nothing, and both are
    // taken back at once.
    TheScreen().UndoAll();
    EXPECT_EQ(Cells(), start);
    EXPECT_FALSE(TheScreen().FindControl(Screen::ID_UNDO)->m_bVisible);
    EXPECT_FALSE(TheScreen().FindControl(Screen::ID_UNDO_ALL)->m_bVisible);
}

TEST_F(TrainingTeamScreen, AChosenPlanReplacesTheWeekAndDiscardsTheChanges)
{
    OpenScreen(SCREEN_TRAINING_TEAM);
    const int nOffensive = RowOf("Offensive");
    ASSERT_GE(nOffensive, 0);
    DragKind(9, 0);
    DragKind(9, 41);
    ASSERT_TRUE(TheScreen().IsModified());
    // The row was looked up before the drags put the club's own plan on the list, so this relies
    // on that plan not being inserted above it.
    TheScreen().ChoosePlan(nOffensive);
    // The week is compared with the plan's file, so both drops must be gone and not merged into
    // the plan.
    EXPECT_EQ(Cells(), PlanFile("Offensive"));
    EXPECT_FALSE(TheScreen().IsModified());
    EXPECT_EQ(TheScreen().GetUndoCount(), 0);
    EXPECT_EQ(RowOf(Training().GetClubPlan().szFile), -1) << "the club's plan leaves the list";
    ASSERT_NE(SelectedPlan(), nullptr);
    EXPECT_STREQ(SelectedPlan()->szFile, "Offensive");
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    EXPECT_EQ(ManagersWeek(), PlanFile("Offensive"));
    ASSERT_NE(Training().GetCurrentPlan(), nullptr);
    EXPECT_STREQ(Training().GetCurrentPlan()->szFile, "Offensive");
}

TEST_F(TrainingTeamScreen, ASavedPlanIsWrittenListedAndCurrent)
{
    OpenScreen(SCREEN_TRAINING_TEAM);
    DragKind(6, 5);
    DragKind(6, 11);
    const Week custom = Cells();
    // Counted after the drops, so the club's own plan is included. A refused name must leave the
    // list at this length.
    const size_t nListed = TheScreen().GetListedPlans().size();
    // Refused: no plain file name, a built-in plan's name, a plan that
    // cannot be written (the game folder here has no saves folder yet).
    for (const char* pszName : {"../Away", "", "normal", "Back Four"}) {
        EXPECT_FALSE(TheScreen().SavePlanAs(pszName)) << pszName;
        // After each refusal the plan still counts as changed and the club's own plan stays
        // selected, so the manager can try another name.
        EXPECT_TRUE(TheScreen().IsModified());
        EXPECT_EQ(TheScreen().GetListedPlans().size(), nListed);
        EXPECT_EQ(SelectedPlan(), &Training().GetClubPlan());
    }
    EXPECT_EQ(Cells(), custom);

    // The name refused a moment ago is now accepted, which shows that only the missing folder
    // stood in its way.
    std::filesystem::create_directories("Data/Saves");
    ASSERT_TRUE(TheScreen().SavePlanAs("Back Four"));
    // Read back from the file, so this checks what was written and not just what the screen still
    // shows.
    EXPECT_EQ(PlanFile("Back Four"), custom);
    EXPECT_FALSE(TheScreen().IsModified());
    EXPECT_EQ(TheScreen().GetUndoCount(), 0);
    ASSERT_NE(SelectedPlan(), nullptr);
    EXPECT_STREQ(SelectedPlan()->szFile, "Back Four");
    EXPECT_EQ(RowOf(Training().GetClubPlan().szFile), -1) << "the saved plan takes the club plan's row";
    // Another plan and back: the saved one loads from its file.
    TheScreen().ChoosePlan(RowOf("WeekOff"));
    // Going to another plan first makes the screen drop the saved week, so the cells must come
    // from the file again.
    TheScreen().ChoosePlan(RowOf("Back Four"));
    EXPECT_EQ(Cells(), custom);
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    EXPECT_STREQ(Training().GetCurrentPlan()->szFile, "Back Four");
}

TEST_F(TrainingTeamScreen, TheSaveButtonNamesThePlanInThePopupWhichAlsoDeletesIt)
{
    // Saving needs this folder, as a plan cannot be written without it.
    std::filesystem::create_directories("Data/Saves");
    OpenScreen(SCREEN_TRAINING_TEAM);
    DragKind(6, 5);
    const Week custom = Cells();
    TheScreen().OnClicked(Screen::ID_SAVE);
    CPopupSaveTactics* pPopup = TheScreen().GetSavePlanPopup();
    ASSERT_TRUE(pPopup && pPopup->IsOnStack());
    // The popup serves more than one kind of save, so its kind is checked before it is used.
    EXPECT_EQ(pPopup->GetKind(), SAVEDIALOG_TRAINING_PLAN);
    auto* pName = dynamic_cast<CXEdit*>(pPopup->FindControl(CPopupSaveTactics::ID_NAME));
    ASSERT_NE(pName, nullptr);
    // The name is typed letter by letter through the edit control, as from the keyboard. The cast
    // keeps a character from arriving as a negative number.
    for (const char* p = "Sprints"; *p; ++p)
        pName->OnChar(static_cast<unsigned char>(*p), 1, 0);
    pPopup->OnClicked(CGamePopup::kOkButtonID);
    m_game.Update();
    EXPECT_FALSE(pPopup->IsOnStack());
    EXPECT_EQ(PlanFile("Sprints"), custom);
    ASSERT_NE(SelectedPlan(), nullptr);
    EXPECT_STREQ(SelectedPlan()->szFile, "Sprints");

    // Deleted in the popup: the file and the plan go, the club's own week stays.
    TheScreen().OnClicked(Screen::ID_SAVE);
    ASSERT_TRUE(pPopup->IsOnStack());
    // One row only: the popup lists the plan just saved and leaves out the built-in plans, which
    // the screen's own list does hold.
    ASSERT_EQ(pPopup->GetList()->GetCount(), 1);
    pPopup->OnClicked(CPopupSaveTactics::ID_DELETE);
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox && pBox->IsOnStack());
    // Deleting asks first, so the file goes when this box is confirmed. The popup stays open
    // behind it and is closed on its own with Cancel.
    pBox->OnClicked(CGamePopup::kOkButtonID);
    pPopup->OnClicked(CGamePopup::kCancelButtonID);
    m_game.Update();
    EXPECT_FALSE(std::filesystem::exists("Data/Saves/Sprints.ctp"));
    EXPECT_EQ(RowOf("Sprints"), -1);
    // The week on show has lost its file but not its contents, so it becomes the club's own plan
    // once more.
    EXPECT_EQ(SelectedPlan(), &Training().GetClubPlan());
    EXPECT_EQ(Cells(), custom);
}

TEST_F(TrainingTeamScreen, TheAssistantTakesTheWeekOverUntilTheManagerChangesIt)
{
    OpenScreen(SCREEN_TRAINING_TEAM);
    // The button must be shown exactly when the first staff slot is filled, whichever way the
    // game's club happens to stand.
    EXPECT_EQ(TheScreen().FindControl(Screen::ID_DELEGATE)->m_bVisible != 0, m_pClub->m_awStaffSlots[0][0] != 0)
        << "the button stands only with an assistant";
    // This gives the delegation a change and an undo step to clear, so that the checks below mean
    // something.
    DragKind(9, 0);
    // Preference 3 is the defensive week.
    TheScreen().DelegateTraining(3);
    EXPECT_EQ(m_pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING), 3);
    // The preference number picks a listed plan, and its week replaces the one on the screen,
    // including the session just dropped.
    EXPECT_EQ(Cells(), PlanFile("Defensive"));
    EXPECT_FALSE(TheScreen().IsModified());
    EXPECT_EQ(TheScreen().GetUndoCount(), 0);
    EXPECT_FALSE(TheScreen().FindControl(Screen::ID_DELEGATE)->m_bVisible);
    ASSERT_NE(SelectedPlan(), nullptr);
    EXPECT_STREQ(SelectedPlan()->szFile, "Defensive");
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    EXPECT_EQ(ManagersWeek(), PlanFile("Defensive"));
    EXPECT_EQ(m_pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING), 3) << "leaving keeps the assistant on";
    // A change by hand takes the job back.
    OpenScreen(SCREEN_TRAINING_TEAM);
    DragKind(9, 0);
    // The delegation ends with the drop itself, before the screen is left.
    EXPECT_EQ(m_pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING), 0);
}

TEST_F(TrainingTeamScreen, TheClubsOwnPlanSurvivesSaveAndLoad)
{
    OpenScreen(SCREEN_TRAINING_TEAM);
    DragKind(7, 3);
    DragKind(11, 20);
    const Week custom = Cells();
    // The save stores the manager's week, so the screen has to be left first to hand the drops
    // over.
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    ASSERT_TRUE(m_game.SaveGame("Training")) << m_game.GetFileError();
    OpenScreen(SCREEN_TRAINING_TEAM);
    TheScreen().ChoosePlan(RowOf("WeekOff"));
    // The screen must show another week than the saved one, or a wrong write into the loaded game
    // would go unnoticed.
    ASSERT_NE(Cells(), custom);
    // Loaded from this screen: the week it shows goes with the game it
    // belonged to, not into the loaded one.
    ASSERT_TRUE(TheScreen().OnLoadSaveChosen(true, "Training")) << m_game.GetFileError();
    m_game.Update();
    // A load ends on this screen, so the team screen is closed by it without the test opening
    // another.
    ASSERT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_FOOTBALL_TODAY));
    // The load brings in a new human, and the helpers would use the old one until the pointer is
    // renewed.
    m_pHuman = Database()->GetCurrentSaveGame();
    EXPECT_EQ(ManagersWeek(), custom);
    // The loaded manager's current plan has to point to his own club plan and not to a built-in
    // plan or to the game before.
    EXPECT_EQ(Training().GetCurrentPlan(), &Training().GetClubPlan());
    OpenScreen(SCREEN_TRAINING_TEAM);
    EXPECT_EQ(Cells(), custom);
    EXPECT_EQ(SelectedPlan(), &Training().GetClubPlan());
}

// A few days before the club's first match of the season.
class TrainingTeamBeforeAMatch : public TrainingTeamScreen {
protected:
    // Set before SetUp runs, so that the first league match is near enough to fall within the
    // seven rows.
    TrainingTeamBeforeAMatch() { m_nDays = 33; }
};

// The test finds the club's league matches itself from the division's fixtures and then holds each
// row against them, so it does not depend on a fixed opponent or date.
TEST_F(TrainingTeamBeforeAMatch, TheWeeksFixturesAndCampsStandOnTheirDays)
{
    // The club's league matches by date, and a camp booked for the day after
    // the first one ahead.
    const CDate today = Database()->GetGameDate();
    // Returns the division's fixture on that date with our club on either side, or null when there
    // is none.
    auto leagueMatchOn = [this](const CDate& date) -> const CDivisionFixturesDatabase* {
        for (const CDivisionFixturesDatabase* p : m_pClub->m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetDate() == date &&
                (p->GetHomeClubID() == m_pClub->m_wClubId || p->GetAwayClubID() == m_pClub->m_wClubId))
                return p;
        return nullptr;
    };
    // A date value of 0 stands for not found yet. The loop ends at the first match, so the
    // earliest one from today on is kept.
    CDate firstMatch;
    for (int nDay = 0; nDay < TRAINING_DAYS && !firstMatch.GetValue(); ++nDay)
        if (leagueMatchOn(CDate(today.GetValue(), nDay)))
            firstMatch = CDate(today.GetValue(), nDay);
    ASSERT_NE(firstMatch.GetValue(), 0u) << "a league match falls in the week shown";
    // The camp is handed to the manager and not deleted here. The checks below still read it
    // through this pointer, so it has to outlive the loop.
    auto* pCamp = new TRAININGCAMP;
    pCamp->Start = CDate(firstMatch.GetValue(), 1);
    pCamp->byLength = 1;
    Training().AddTrainingCamp(pCamp);
    OpenScreen(SCREEN_TRAINING_TEAM);
    int nMatches = 0;
    for (int nDay = 0; nDay < TRAINING_DAYS; ++nDay) {
        const Screen::DAYROW& row = TheScreen().GetDayRow(nDay);
        // With a length of one day the camp covers its start date alone, so one comparison settles
        // each row in both directions.
        EXPECT_EQ(row.bCamp, row.date == pCamp->Start) << "row " << nDay;
        // The row's own date is used and not today plus the row number, since the rows run from
        // Monday and past days show the week after.
        const CDivisionFixturesDatabase* pMatch = leagueMatchOn(row.date);
        if (!pMatch)
            continue;
        ++nMatches;
        const bool bHome = pMatch->GetHomeClubID() == m_pClub->m_wClubId;
        ASSERT_NE(row.pOpponent, nullptr) << "row " << nDay;
        // The opponent is whichever side is not our club.
        EXPECT_EQ(row.pOpponent->m_wClubId, bHome ? pMatch->GetAwayClubID() : pMatch->GetHomeClubID());
        // A league match is expected at the home side's ground, so the venue follows from the home
        // club alone.
        EXPECT_EQ(row.nVenue, bHome ? Screen::VENUE_HOME : Screen::VENUE_AWAY);
    }
    // Guards against a loop that found no match in the rows and so compared no opponent.
    EXPECT_GE(nMatches, 1);
    Shoot("training-team.png");
}
