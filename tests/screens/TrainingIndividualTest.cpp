// The individual training screen: the balancing of the nine shares, the
// shares reaching the training record and the week's training, undo, the
// assistant taking over, and the skill graph drawn from the player history.
#include "ScreenInPlay.h"

#include "screens/CClientTrainingIndividual.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CTrainingManager.h"
#include "world/days/CWorkingFiles.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <array>
#include <numeric>

using Screen = CClientTrainingIndividual;
using Shares = std::array<int, TRAINING_AREAS>;

namespace {

// The start value 0 is an int, so both overloads add in int and a total above 255 does not wrap,
// even where the areas are held as bytes.
int Sum(const Shares& an) { return std::accumulate(an.begin(), an.end(), 0); }
int Sum(const INDIVIDUALTRAINING& entry) { return std::accumulate(std::begin(entry.abyAreas), std::end(entry.abyAreas), 0); }

}  // namespace

// BalanceShares works in place on the nine shares, given the area just dragged and the tick mask.
// In these cases the dragged share ends at the smaller of its own value and 100 less the other
// eight, and the ticked others move by one common whole-number step.
TEST(TrainingIndividualRules, BalancingSpreadsTheChangeOverTheTickedSharesAndNeverPassesTheWhole)
{
    // Second case traced: the total is 109, so 9 is spread over eight ticked shares and 9 / 8
    // gives a step of 1. That frees only 8, so the dragged 29 is cut to 100 - 72 = 28. Last case:
    // 107 is 7 too many, the shares of 2 or more are 40 and 60, and 7 / 2 = 3 takes 60 to 57 while
    // the ones stop at 0. The dragged 40 stays, as 100 - 57 = 43 leaves room for it.
    const struct {
        Shares before;
        int nDragged;
        // Bit i stands for area i: 0x1FF ticks all nine, 0x1FE leaves out area 0, and 0x006 ticks
        // areas 1 and 2.
        uint16_t wTicks;
        Shares after;
    } cases[] = {
        // One share up by 9 from a total of 100, all ticked: each of 2 or
        // more gives 9 / 9, and the dragged one keeps what is left.
        {{29, 10, 10, 10, 10, 10, 10, 10, 10}, 0, 0x1FF, {28, 9, 9, 9, 9, 9, 9, 9, 9}},
        // The other eight ticked but the dragged one: 9 / 8 = 1 each.
        {{29, 10, 10, 10, 10, 10, 10, 10, 10}, 0, 0x1FE, {28, 9, 9, 9, 9, 9, 9, 9, 9}},
        // Nothing ticked: nothing gives way and the dragged share is cut.
        {{50, 10, 10, 10, 10, 10, 10, 10, 10}, 0, 0, {20, 10, 10, 10, 10, 10, 10, 10, 10}},
        // Too little: the ticked shares rise by the difference over nine.
        {{0, 10, 10, 10, 10, 10, 10, 10, 10}, 0, 0x006, {0, 12, 12, 10, 10, 10, 10, 10, 10}},
        // Shares below 2 do not count when the step is worked out (7 over
        // two), but move with it and stop at 0.
        {{40, 1, 1, 1, 1, 1, 1, 1, 60}, 0, 0x1FF, {40, 0, 0, 0, 0, 0, 0, 0, 57}},
    };
    for (const auto& c : cases) {
        // The balancing overwrites its argument, so it gets a copy and the case table can stay
        // const.
        Shares an = c.before;
        Screen::BalanceShares(an, c.nDragged, c.wTicks);
        EXPECT_EQ(an, c.after) << "ticks " << c.wTicks;
        // 100 is a ceiling and not a target. The fourth case ends at 84, because 20 / 9 = 2 is
        // given to just two ticked shares, and the last one ends at 97.
        EXPECT_LE(Sum(an), 100);
    }
}

TEST(TrainingIndividualRules, TheNewestRecordedWeekIsThatOfTheLastMonday)
{
    // 1 January 1999 is a Friday and starts week 1; Monday 4 January records it.
    const struct {
        // Weeks start on Fridays here but are recorded on the Monday after. Friday 8 January opens
        // week 2, yet the 8th and the 10th still answer 1, and the answer turns to 2 on Monday the
        // 11th. The count does not restart at New Year: 3 January 2000 is 52 weeks after the first
        // recording Monday, which gives 53.
        CDate day;
        int nWeek;
    } cases[] = {{CDate(1999, 1, 4), 1},  {CDate(1999, 1, 7), 1},  {CDate(1999, 1, 8), 1},
                 {CDate(1999, 1, 10), 1}, {CDate(1999, 1, 11), 2}, {CDate(2000, 1, 3), 53}};
    for (const auto& c : cases)
        EXPECT_EQ(Screen::LastRecordedWeek(c.day), c.nWeek) << c.day.GetDay() << "/" << c.day.GetMonth();
}

TEST(TrainingIndividualRules, HoursAndMinutesOfAShare)
{
    // A session counts as one hour and the share is a percentage of all sessions: 25% of 6 is 1.5
    // hours, so 1 h 30 min, and 10% of 3 is 0.3 hours, so 18 min. No sessions or no share gives 0
    // and 0.
    const struct {
        int nShare, nSessions, nHours, nMinutes;
    } cases[] = {{50, 6, 3, 0}, {25, 6, 1, 30}, {10, 3, 0, 18}, {100, 0, 0, 0}, {0, 6, 0, 0}};
    for (const auto& c : cases) {
        // Starting from -1 shows up an output that was not written, which the cases expecting 0
        // would miss if the variables began at 0.
        int nHours = -1;
        int nMinutes = -1;
        Screen::ShareToHours(c.nShare, c.nSessions, nHours, nMinutes);
        EXPECT_EQ(nHours, c.nHours) << c.nShare << "% of " << c.nSessions;
        EXPECT_EQ(nMinutes, c.nMinutes) << c.nShare << "% of " << c.nSessions;
    }
}

// Fixture for the tests that drive the individual screen inside a running game. It puts individual
// sessions into the week before a test opens the screen, since without any the sliders are hidden
// and there is nothing to drag.
class TrainingIndividualScreen : public ScreenInPlay {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below work on the club and the
        // human of the game it starts. A fatal failure in SetUp makes the test framework skip the
        // test body.
        ScreenInPlay::SetUp();
        ASSERT_NE(m_pClub, nullptr);
        // Four individual sessions in the week.
        uint8_t abyWeek[TRAINING_WEEK_SLOTS];
        // The week is edited in a local copy and handed back whole through SetWeekPlan, so the
        // slots not touched below keep their kinds.
        std::copy_n(Training().GetWeekPlan(), TRAINING_WEEK_SLOTS, abyWeek);
        // i * TRAINING_SLOTS_PER_DAY is the first slot of day i, so the first four days get one
        // session each.
        for (int i = 0; i < 4; ++i)
            abyWeek[i * TRAINING_SLOTS_PER_DAY] = TRAINING_KIND_FREE;
        Training().SetWeekPlan(abyWeek);
    }
    // The manager is looked up through m_pHuman on each call. After a load the test has only to
    // renew m_pHuman for this to reach the loaded game's manager.
    CTrainingManager& Training() { return m_pHuman->GetTrainingManager(); }
    Screen& TheScreen() { return GetTrainingIndividualScreen(); }
    // Drags a slider to a value as the mouse does: begin, move, end.
    void Drag(int nArea, int nValue)
    {
        // The slider IDs run on from ID_FIRST_SLIDER in the order of the areas. The handlers are
        // told just the ID and not the value, so SetPos must come before OnScroll for the screen
        // to find the new position.
        const uint32_t dwID = Screen::ID_FIRST_SLIDER + static_cast<uint32_t>(nArea);
        TheScreen().OnBeginScroll(dwID);
        TheScreen().GetSlider(nArea)->SetPos(nValue);
        TheScreen().OnScroll(dwID);
        TheScreen().OnEndScroll(dwID);
    }
    // Returns a copy, so a test can hold on to the shares of one moment while later drags change
    // the entry. GetCurrentEntry can be null when the player has no entry, so this must not be
    // called in that state.
    Shares Current()
    {
        Shares an{};
        const INDIVIDUALTRAINING* pEntry = TheScreen().GetCurrentEntry();
        std::copy(std::begin(pEntry->abyAreas), std::end(pEntry->abyAreas), an.begin());
        return an;
    }
};

TEST_F(TrainingIndividualScreen, SharesReachTheTrainingRecordAndTheWeeksTraining)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    // The four sessions come from SetUp. Any further individual session in the week plan would
    // raise the count and stop the test here.
    ASSERT_EQ(TheScreen().GetSessions(), 4);
    const uint32_t idPlayer = TheScreen().GetCurrentPlayer();
    CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(idPlayer);
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_NE(TheScreen().GetCurrentEntry(), nullptr);
    ASSERT_EQ(TheScreen().GetCurrentEntry()->dwPlayerId, idPlayer);
    // The effort slots are not numbered like the areas: shooting is area 5 on the screen but slot
    // 4 here, while handling is 0 in both.
    float afBefore[18];
    ASSERT_TRUE(Training().GetPersonEfforts(*pPlayer, false, afBefore, 18));
    // Everything on shooting (effort slot 4): the rest is ticked and gives way.
    for (int nStep = 0; nStep < 12; ++nStep)
        Drag(5, 100);
    // One drag to 100 does not get there, since the others give way in whole steps. From 20 and
    // eight tens, all ticked, the excess is 80 and the step 80 / 9 = 8, so the others fall to 2
    // and the dragged share is cut to 84. Repeating the drag squeezes out the rest, hence the
    // twelve rounds.
    EXPECT_GT(Current()[5], 80);
    EXPECT_LE(Sum(Current()), 100);
    // The whole-number steps may leave part of the week unshared, so a total a little under 100 is
    // accepted.
    EXPECT_GE(Sum(Current()), 90);
    Shoot("training-individual.png");
    // Leaving the screen hands the shares to the manager.
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // This asks the manager and not the screen, so it shows that the shares were really handed
    // over on leaving.
    const INDIVIDUALTRAINING* pEntry = Training().FindPlayerEntry(idPlayer);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_GT(pEntry->abyAreas[5], 80);
    float afAfter[18];
    ASSERT_TRUE(Training().GetPersonEfforts(*pPlayer, false, afAfter, 18));
    EXPECT_GT(afAfter[4], afBefore[4]) << "more effort on shooting";
    // The shares are parts of one whole: what shooting gained was taken from the ticked others,
    // handling among them.
    EXPECT_LT(afAfter[0], afBefore[0]) << "less on handling";
    // A week of days trains with them: shooting, pushed hard, does not fall
    // behind handling, which got next to nothing.
    const int nShooting = pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_SHOOTING];
    // The values before training are kept so that the changes can be compared below. The two
    // skills may start at quite different levels, so their absolute values would say nothing.
    const int nHandling = pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_HANDLING];
    // Seven days take in each weekday once, so the whole week plan has its turn whatever day the
    // game stands on.
    for (int nDay = 0; nDay < 7; ++nDay)
        PlayDay();
    // The pointer was fetched before the days were played. This makes sure it is still the
    // player's record before his attributes are read through it.
    ASSERT_EQ(Database()->GetPlayerFromID(idPlayer), pPlayer);
    // The comparison is strict: shooting has to change by more than handling, and equal changes
    // fail.
    EXPECT_GT(pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_SHOOTING] - nShooting,
              pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_HANDLING] - nHandling);
    EXPECT_EQ(Training().FindPlayerEntry(idPlayer)->abyAreas[5], pEntry->abyAreas[5]);
}

// Each Undo is checked against a snapshot taken before the step it takes back. A drag also moves
// the ticked shares around it, so the comparison covers all nine shares and not just the dragged
// one.
TEST_F(TrainingIndividualScreen, UndoTakesBackDragsTicksAndPlayerChangesInReverse)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    const Shares start = Current();
    const uint16_t wTicks = TheScreen().GetCurrentEntry()->wTicks;
    Drag(0, 40);
    const Shares first = Current();
    Drag(3, 50);
    const Shares second = Current();
    // The tick boxes are numbered in area order too, so this toggles area 2. It comes between two
    // drags to show that ticks and shares go onto one common list in the order they were made.
    TheScreen().OnClicked(Screen::ID_FIRST_TICK + 2);
    EXPECT_NE(TheScreen().GetCurrentEntry()->wTicks, wTicks);
    Drag(6, 30);
    // Three drags and one tick make four steps. A drag counts once, although it reaches the screen
    // as begin, move and end.
    EXPECT_EQ(TheScreen().GetUndoCount(), 4);
    EXPECT_TRUE(TheScreen().FindControl(Screen::ID_UNDO)->m_bVisible);
    TheScreen().Undo();
    EXPECT_EQ(Current(), second);
    // This step takes back the tick and not a drag, so the tick mask is compared next.
    TheScreen().Undo();
    EXPECT_EQ(TheScreen().GetCurrentEntry()->wTicks, wTicks);
    TheScreen().Undo();
    EXPECT_EQ(Current(), first);
    TheScreen().Undo();
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(TheScreen().GetUndoCount(), 0);
    EXPECT_FALSE(TheScreen().FindControl(Screen::ID_UNDO)->m_bVisible);
    EXPECT_FALSE(TheScreen().FindControl(Screen::ID_UNDO_ALL)->m_bVisible);

    // A player change and a slider drag for him, undone all at once.
    CXListBoxEx* pList = TheScreen().GetPlayerList();
    ASSERT_GE(pList->GetCount(), 2);
    const uint32_t idFirst = TheScreen().GetCurrentPlayer();
    // Row 1 is the second player, hence the check for two rows. OnSelChange is called by hand to
    // tell the screen of the new selection.
    pList->SetSelection(1);
    TheScreen().OnSelChange(Screen::ID_PLAYERS);
    // If the player had not changed, the steps below would compare him with himself.
    ASSERT_NE(TheScreen().GetCurrentPlayer(), idFirst);
    const Shares second_player = Current();
    Drag(1, 70);
    EXPECT_NE(Current(), second_player);
    const uint32_t idSecond = TheScreen().GetCurrentPlayer();
    // Two steps are pending, the drag for the second player and the change to him. Taking back
    // both restores his shares and brings the first player back on show.
    TheScreen().UndoAll();
    EXPECT_EQ(TheScreen().GetCurrentPlayer(), idFirst);
    EXPECT_EQ(Current(), start);
    // A change of view is undone too, back to the first team's list.
    ASSERT_GT(m_pClub->m_lstYouths.GetCount(), 0);
    TheScreen().ChooseView(Screen::VIEW_YOUTH);
    EXPECT_EQ(TheScreen().GetView(), Screen::VIEW_YOUTH);
    // The list is refilled for the chosen view, so its length has to match the club's youth list
    // here and the first team's list after the undo.
    EXPECT_EQ(TheScreen().GetPlayerList()->GetCount(), m_pClub->m_lstYouths.GetCount());
    // Youths are looked up with GetYouthFromID, and a null here would mean that the current ID is
    // not that of a youth.
    ASSERT_NE(Database()->GetYouthFromID(TheScreen().GetCurrentPlayer()), nullptr);
    EXPECT_EQ(TheScreen().GetCurrentEntry()->dwPlayerId, TheScreen().GetCurrentPlayer()) << "the youth's own entry";
    Shoot("training-individual-youth.png");
    TheScreen().Undo();
    EXPECT_EQ(TheScreen().GetView(), Screen::VIEW_FIRST_TEAM);
    EXPECT_EQ(TheScreen().GetPlayerList()->GetCount(), m_pClub->m_lstPlayers.GetCount());
    const INDIVIDUALTRAINING* pSecond = nullptr;
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // The second player is not on show when the screen is left, so this checks that his undone
    // drag did not reach the manager either.
    pSecond = Training().FindPlayerEntry(idSecond);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(std::equal(second_player.begin(), second_player.end(), pSecond->abyAreas));
}

// Handing training over must replace the drag made by hand, empty the undo list and record the
// preference with the human. The entries are checked first on the screen and then in the manager
// after leaving.
TEST_F(TrainingIndividualScreen, TheAssistantReplacesEveryEntryAndClearsTheUndoList)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    Drag(5, 90);
    // One step has to be pending, or the count of 0 after the delegation would prove nothing.
    ASSERT_EQ(TheScreen().GetUndoCount(), 1);
    EXPECT_EQ(m_pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING), 0) << "a change by hand keeps the job";
    TheScreen().DelegateTraining(2);
    EXPECT_EQ(m_pHuman->GetDelegation(SAVEGAME_DELEGATION_TRAINING), 2);
    EXPECT_EQ(TheScreen().GetUndoCount(), 0);
    // Preference 2 is the balanced style: each player trains by his position.
    const INDIVIDUALTRAINING* pShown = TheScreen().GetCurrentEntry();
    // Just a target to be filled: SetDefaultIndividualTraining writes the areas for a position,
    // and those are the part compared.
    INDIVIDUALTRAINING expected;
    CTrainingManager::SetDefaultIndividualTraining(expected, Database()->GetPlayerFromID(pShown->dwPlayerId)->m_byPosition);
    EXPECT_TRUE(std::equal(std::begin(expected.abyAreas), std::end(expected.abyAreas), pShown->abyAreas));
    // The assistant's plan may hold no individual sessions: the sliders
    // then stand at 0 and hide.
    ASSERT_EQ(TheScreen().GetSessions(), Training().GetKind11SlotCount());
    // With no sessions the slider stands at 0 although the entry holds its shares, as the check
    // above has shown. The slider value alone therefore does not tell what is stored.
    EXPECT_EQ(TheScreen().GetSlider(5)->GetValue(), TheScreen().GetSessions() > 0 ? expected.abyAreas[5] : 0);
    EXPECT_FALSE(TheScreen().FindControl(Screen::ID_DELEGATE)->m_bVisible);
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        const INDIVIDUALTRAINING* pEntry = Training().FindPlayerEntry(pPlayer->m_idPerson);
        // A first-team player may have no entry of his own, and there is then nothing to compare.
        if (!pEntry)
            continue;
        CTrainingManager::SetDefaultIndividualTraining(expected, pPlayer->m_byPosition);
        EXPECT_TRUE(std::equal(std::begin(expected.abyAreas), std::end(expected.abyAreas), pEntry->abyAreas))
            << pPlayer->GetShortName();
        // The default shares come to exactly 100, unlike balanced ones, which may end a little
        // below.
        EXPECT_EQ(Sum(*pEntry), 100);
    }
}

// The shares and the ticks are both changed before copying, so that a copied entry can be told
// from the entries the other players had already.
TEST_F(TrainingIndividualScreen, CopyingGivesTheTrainingToEveryListedPlayerOfThePositionOnly)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    // The list starts sorted by position: its last row is a player of the
    // last position in the squad.
    CXListBoxEx* pList = TheScreen().GetPlayerList();
    pList->SetSelection(pList->GetCount() - 1);
    TheScreen().OnSelChange(Screen::ID_PLAYERS);
    const CPlayerDatabase* pShown = Database()->GetPlayerFromID(TheScreen().GetCurrentPlayer());
    ASSERT_NE(pShown, nullptr);
    Drag(2, 60);
    TheScreen().OnClicked(Screen::ID_FIRST_TICK + 4);
    // Taken by value, because the screen's entry is not to be relied on once the screen has been
    // left.
    const INDIVIDUALTRAINING source = *TheScreen().GetCurrentEntry();
    int nSamePosition = 0;
    // Each condition chain counts as 0 or 1. The shown player and players without an entry are
    // left out, which is also what CopyToPosition is expected to return.
    for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        nSamePosition += pPlayer != pShown && pPlayer->m_byPosition == pShown->m_byPosition &&
                         Training().FindPlayerEntry(pPlayer->m_idPerson);
    // With nobody else in the position the copy would have no one to reach and the test would show
    // nothing.
    ASSERT_GT(nSamePosition, 0);
    EXPECT_EQ(TheScreen().CopyToPosition(), nSamePosition);
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        const INDIVIDUALTRAINING* pEntry = Training().FindPlayerEntry(pPlayer->m_idPerson);
        if (!pEntry || pPlayer == pShown)
            continue;
        // Shares and ticks must both agree for an entry to count as a copy.
        const bool bCopy = std::equal(std::begin(source.abyAreas), std::end(source.abyAreas), pEntry->abyAreas) &&
                           pEntry->wTicks == source.wTicks;
        // This checks both directions: the same position must have the copy, and another position
        // must not.
        EXPECT_EQ(bCopy, pPlayer->m_byPosition == pShown->m_byPosition) << pPlayer->GetShortName();
    }
}

// Each slider row names its skill, with a swatch of the skill's line colour
// in the graph before the name.
TEST_F(TrainingIndividualScreen, EverySliderRowNamesItsSkillInItsGraphColour)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    const plat::Surface& surface = *TheScreen().m_pDrawingSurface->m_pSurface;
    // The colours are turned into the surface's own pixel format, since the pixels read below are
    // raw values in that format.
    const uint16_t wText = plat::colorToPixel(plat::RGB(242, 242, 234), surface.format());
    // Listed in area order, so entry i is the colour of row i and of line i in the graph.
    const COLORREF acrLines[TRAINING_AREAS] = {
        plat::RGB(255, 33, 33),  plat::RGB(255, 247, 33), plat::RGB(255, 66, 189),
        plat::RGB(115, 255, 33), plat::RGB(189, 57, 255), plat::RGB(173, 173, 181),
        plat::RGB(74, 41, 255),  plat::RGB(0, 173, 8),    plat::RGB(255, 140, 90)};
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        const int y = Screen::kRowTop + Screen::kRowStep * i;
        // One point inside the swatch, 8 pixels below the top of the row, is enough to tell the
        // nine colours apart.
        EXPECT_EQ(surface.pixel(290, y + 8), plat::colorToPixel(acrLines[i], surface.format())) << i;
        // Counts the pixels in the text colour in the box from x 298 to 355 and 18 lines down.
        // More than 20 of its 1044 pixels are taken to mean that a name was drawn, without
        // checking which.
        int nText = 0;
        for (int yy = y; yy < y + 18; ++yy)
            for (int x = 298; x < 356; ++x)
                nText += surface.pixel(x, yy) == wText;
        EXPECT_GT(nText, 20) << "row " << i << " has no name";
    }
}

TEST_F(TrainingIndividualScreen, WithoutIndividualSessionsTheSlidersHide)
{
    // A whole week of rest replaces the four sessions from SetUp, and it is set before the screen
    // is opened.
    uint8_t abyWeek[TRAINING_WEEK_SLOTS];
    std::fill(std::begin(abyWeek), std::end(abyWeek), TRAINING_KIND_REST);
    Training().SetWeekPlan(abyWeek);
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    EXPECT_EQ(TheScreen().GetSessions(), 0);
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        EXPECT_FALSE(TheScreen().GetSlider(i)->m_bVisible);
        EXPECT_EQ(TheScreen().GetSlider(i)->GetValue(), 0);
        // The cast gives null both for a missing control and for one of another type, so the
        // single check below covers the two.
        const auto* pHours =
            dynamic_cast<const CXStatic*>(TheScreen().FindControl(Screen::ID_FIRST_HOURS + static_cast<uint32_t>(i)));
        ASSERT_NE(pHours, nullptr);
        EXPECT_STREQ(pHours->Text(), "0 min");
    }
}

TEST_F(TrainingIndividualScreen, APlayerWithoutAnEntryGetsHisOwnAndNeverEditsAnothersTraining)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    const uint32_t idPlayer = TheScreen().GetCurrentPlayer();
    ASSERT_NE(idPlayer, 0u);
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // The entry is removed after the screen has been left. Leaving hands the screen's shares to
    // the manager, so the other order could bring the entry back.
    Training().RemovePlayerEntry(static_cast<ID_PLAYER>(idPlayer));
    ASSERT_EQ(Training().FindPlayerEntry(idPlayer), nullptr);
    // Another player's entry, the first one held.
    const INDIVIDUALTRAINING* pEntries = Training().GetFirstTeamEntries();
    const auto* pOther = std::find_if(pEntries, pEntries + TRAINING_ENTRIES,
                                      [](const INDIVIDUALTRAINING& e) { return e.dwPlayerId != 0; });
    // A player ID of 0 marks a free entry, so reaching the end would mean that no other player is
    // being trained.
    ASSERT_NE(pOther, pEntries + TRAINING_ENTRIES);
    // The index is kept because the entry is fetched again from the manager after the screen has
    // been used, and the copy below holds what it must still contain.
    const auto nOther = pOther - pEntries;
    const INDIVIDUALTRAINING first = *pOther;

    // He is given a free entry of his own; a drag changes his, not the other's.
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    ASSERT_EQ(TheScreen().GetCurrentPlayer(), idPlayer);
    ASSERT_NE(TheScreen().GetCurrentEntry(), nullptr);
    EXPECT_EQ(TheScreen().GetCurrentEntry()->dwPlayerId, idPlayer);
    Drag(5, 60);
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    const INDIVIDUALTRAINING* pOwn = Training().FindPlayerEntry(idPlayer);
    ASSERT_NE(pOwn, nullptr);
    // The drag has to show in his own entry. Together with the three checks below this rules out
    // that the screen edited the other player's entry in place of his.
    EXPECT_GT(pOwn->abyAreas[5], first.abyAreas[5]);
    const INDIVIDUALTRAINING& other = Training().GetFirstTeamEntries()[nOther];
    EXPECT_EQ(other.dwPlayerId, first.dwPlayerId);
    EXPECT_TRUE(std::equal(std::begin(other.abyAreas), std::end(other.abyAreas), std::begin(first.abyAreas)));

    // With every entry taken by others there is nothing of his to edit.
    INDIVIDUALTRAINING full[TRAINING_ENTRIES];
    std::copy_n(Training().GetFirstTeamEntries(), TRAINING_ENTRIES, full);
    // Free entries and his own get made-up IDs, each different and none of them 0: entry 3 becomes
    // 0xFFFF0003. No free entry is left for the screen to give him.
    for (int i = 0; i < TRAINING_ENTRIES; ++i)
        if (full[i].dwPlayerId == 0 || full[i].dwPlayerId == idPlayer)
            full[i].dwPlayerId = 0xFFFF0000u + static_cast<uint32_t>(i);
    Training().SetFirstTeamEntries(full);
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    ASSERT_EQ(TheScreen().GetCurrentPlayer(), idPlayer);
    // Null is the expected answer here, and the sliders hide because there is nothing behind them
    // to change.
    EXPECT_EQ(TheScreen().GetCurrentEntry(), nullptr);
    for (int i = 0; i < TRAINING_AREAS; ++i)
        EXPECT_FALSE(TheScreen().GetSlider(i)->m_bVisible) << i;
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // Opening and leaving the screen without an entry must not write anything back: IDs and shares
    // have to be as they were set.
    EXPECT_TRUE(std::equal(full, full + TRAINING_ENTRIES, Training().GetFirstTeamEntries(),
                           [](const INDIVIDUALTRAINING& a, const INDIVIDUALTRAINING& b) {
                               return a.dwPlayerId == b.dwPlayerId &&
                                      std::equal(std::begin(a.abyAreas), std::end(a.abyAreas), std::begin(b.abyAreas));
                           }));
}

TEST_F(TrainingIndividualScreen, AGameLoadedFromTheScreenKeepsItsOwnTraining)
{
    ASSERT_TRUE(m_game.SaveGame("Individual")) << m_game.GetFileError();
    const INDIVIDUALTRAINING* pSaved = Training().GetFirstTeamEntries();
    // A copy is needed, since the array pSaved points to belongs to the game that the load below
    // replaces.
    const std::vector<INDIVIDUALTRAINING> saved(pSaved, pSaved + TRAINING_ENTRIES);
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    // This drag comes after the save and is not handed over yet, so the value must not turn up in
    // the loaded game.
    Drag(0, 90);
    // The load frees the human the screen shows; leaving the screen must not
    // write into the freed record or into the loaded one.
    ASSERT_TRUE(TheScreen().OnLoadSaveChosen(true, "Individual")) << m_game.GetFileError();
    m_game.Update();
    // The old human is gone after the load, so the pointer must be renewed before Training() is
    // used again.
    m_pHuman = Database()->GetCurrentSaveGame();
    ASSERT_NE(m_pHuman, nullptr);
    const INDIVIDUALTRAINING* pLoaded = Training().GetFirstTeamEntries();
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(std::equal(std::begin(pLoaded[i].abyAreas), std::end(pLoaded[i].abyAreas),
                               std::begin(saved[i].abyAreas)))
            << "entry " << i;
}

class TrainingIndividualHistory : public TrainingIndividualScreen {
protected:
    // Set in the constructor because the framework runs it before SetUp, where the number of days
    // is needed.
    TrainingIndividualHistory() { m_nDays = 90; }
};

TEST_F(TrainingIndividualHistory, TheGraphShowsTheHistoryFilesWeeks)
{
    OpenScreen(SCREEN_TRAINING_INDIVIDUAL);
    const CPlayerDatabase* pPlayer = Database()->GetPlayerFromID(TheScreen().GetCurrentPlayer());
    ASSERT_NE(pPlayer, nullptr);
    // A negative offset means that the player has no slot in the history, and no record could then
    // be read for him.
    ASSERT_GE(pPlayer->GetHistoryHeaderOffset(), 0) << "the player has a history slot";
    const int nWeek = Screen::LastRecordedWeek(Database()->GetGameDate());
    uint8_t abyRecord[10] = {};
    // Reads the newest recorded week straight from the working files, so that the graph is held
    // against the stored bytes and not against the screen's own reading.
    ASSERT_TRUE(Database()->WorkingFiles().ReadPlayerHistory(pPlayer->GetHistoryRecordOffset(nWeek), abyRecord,
                                                             sizeof abyRecord));
    const CXGraph* pGraph = TheScreen().GetGraph();
    ASSERT_NE(pGraph, nullptr);
    for (int i = 0; i < TRAINING_AREAS; ++i) {
        const auto& values = pGraph->GetSeries(i).values;
        ASSERT_GE(values.size(), 2u) << "three months of days give several weeks";
        EXPECT_LE(values.size(), 52u);
        // The points run from old to new, so the last one must equal byte i of the newest record,
        // in the order of the areas.
        EXPECT_EQ(values.back(), abyRecord[i]) << "line " << i;
    }
    // An all-zero record would agree with a graph of zeros, so at least one of the two skills has
    // to be above 0.
    EXPECT_GT(abyRecord[0] + abyRecord[5], 0) << "the record holds the player's skills";
    Shoot("training-individual-history.png");
}
