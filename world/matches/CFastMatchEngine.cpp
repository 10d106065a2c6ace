// The match flow of the quick result engine: set-up, the action loop with its
// periods, substitutions, the decision of a tie, the shoot-out, and what the
// match leaves behind (ratings, morale, man of the match, referee figures,
// manager points).
#include "world/matches/CFastMatchEngine.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "platform/Random.h"
#include "world/people/CRefereeDatabase.h"
#include "world/cups/CupStructureTable.h"

#include <algorithm>
#include <array>

namespace {

// A mark no match reaches: extra time ends after 278 actions at the latest (209 + 69), so a period
// set to this value does not come up.
constexpr int kNoMark = 10000;
constexpr int kShootOutKicks = 5;
// Eleven further rounds, after which a draw of the generator names the winner, so the shoot-out
// cannot go on without end.
constexpr int kSuddenDeathRounds = 11;
// The value in the parameter block's goal bytes that stands for no first-leg score.
constexpr uint8_t kNoFirstLeg = 255;
// How often (per cent) the weaker side, level late on, keeps the ball
// instead of shooting. Without it a league saw some 24 % draws and 6 %
// goalless matches, where football sees 25-27 % and 7-9 %.
constexpr int kHoldForDrawPercent = 60;

// The sum of the ratings of a side's eleven, as its players' records give
// them: both sides field eleven, so the sums compare as their means would.
int ElevenRatingSum(const CClub* pSide)
{
    // Places without a player add nothing, so a side short of men counts as weaker.
    int nSum = 0;
    for (int i = 0; i < QUICKMATCH_STARTERS; ++i)
        if (const CQuickPlayer* pPlayer = pSide->m_apPlayers[i]; pPlayer && pPlayer->m_pPlayer)
            nSum += pPlayer->m_pPlayer->m_byRating;
    return nSum;
}

uint8_t ClampByte(int nValue)
{
    return static_cast<uint8_t>(std::clamp(nValue, 0, 255));
}

}  // namespace

CFastMatchEngine::~CFastMatchEngine()
{
    ReleaseSides();
}

// Frees both sides, and with each side its quick-player records; the pointers cleared after that
// lead into those records or sides and would dangle. The sides of a played match stay alive until
// the next ProcessMatch or the destructor. Deleting null does nothing, so the first call needs no
// test.
void CFastMatchEngine::ReleaseSides()
{
    delete m_pHomeSide;
    delete m_pAwaySide;
    m_pHomeSide = m_pAwaySide = nullptr;
    m_pAttacking = m_pDefending = nullptr;
    m_pHolder = m_pLastTackler = nullptr;
    m_pContentWithDraw = nullptr;
}

// Puts the state of a match back to its start. A period or substitution point that stays at -1 was
// not reached or not set: the action counter starts at 0 and only grows, so it cannot equal -1.
void CFastMatchEngine::ResetState()
{
    m_pFixture = nullptr;
    m_nAction = QUICKACTION_CHOOSE;
    m_nActionCounter = 0;
    m_nActionsSinceKickOff = 0;
    m_nActionTotal = 0;
    m_nHalfTimeMark = m_nFullTimeMark = m_nExtraTimeHalfMark = m_nExtraTimeEndMark = kNoMark;
    m_anSubstitutionPoints[0] = m_anSubstitutionPoints[1] = -1;
    m_nNextMarkCheck = 0;
    std::fill(std::begin(m_anPeriodActions), std::end(m_anPeriodActions), -1);
    m_fMinutesPerAction = 0.0f;
    m_byCompetition = 0;
    m_abyFirstLegGoals[0] = m_abyFirstLegGoals[1] = kNoFirstLeg;
    m_bTwoLegs = m_bExtraTimeRule = m_bGoldenGoalRule = m_bAwayGoalsRule = m_bShootOutRule = false;
    m_bInExtraTime = m_bFinished = m_bShootOut = false;
    m_pSecondHalfKickOff = nullptr;
    m_pContentWithDraw = nullptr;
    m_byResult = MATCHRESULT_HOME;
}

// Plays one fixture from set-up to the written result. Each turn of the loop plays one action; the
// action counter is the match clock, and passing a mark puts a period action in place of the next
// one. The loop ends when an action sets m_bFinished: full time does so for a decided match, the
// end of extra time in any case. With a club missing it returns before the fixture is written to.
void CFastMatchEngine::ProcessMatch(CRefereeDatabase* pReferee, MATCHPARAMETERS* pFixture)
{
    ReleaseSides();
    ResetState();
    if (!pFixture || !pFixture->pHomeClub || !pFixture->pAwayClub) {
        DebugLog(0, "[CFastMatchEngine::ProcessMatch] The clubs of the match are missing; match not played");
        return;
    }
    m_pFixture = pFixture;
    m_byCompetition = pFixture->byMatchKind;

    // Must come before the goals and the result are cleared below: on entry those same bytes carry
    // the first leg's goals and the leg state, and on return this match's result.
    const LEGRULES legs = ReadLegRules(*pFixture);
    m_bTwoLegs = legs.bTwoLegs;
    m_abyFirstLegGoals[0] = legs.abyFirstLegGoals[0];
    m_abyFirstLegGoals[1] = legs.abyFirstLegGoals[1];
    pFixture->byHomeGoals = pFixture->byAwayGoals = 0;
    pFixture->byResult = MATCHRESULT_HOME;
    if (pFixture->pHeader) {
        // The shoot-out counts its goals up directly in this record, so it has to start fresh for
        // each match.
        pFixture->pHeader->Result = MATCHRESULTRECORD();
        pFixture->pHeader->byHomeGoals = pFixture->pHeader->byAwayGoals = 0;
    }
    m_bExtraTimeRule = legs.bExtraTime;
    m_bGoldenGoalRule = legs.bGoldenGoal;
    m_bShootOutRule = legs.bShootOut;
    m_bAwayGoalsRule = legs.bAwayGoals;

    m_pHomeSide = new CClub(pFixture, 0);
    m_pAwaySide = new CClub(pFixture, 1);
    // The sides have to know each other before their tables are built, since the morale factor
    // takes the opponent's club, and before GiveBall, which finds the defending side through this
    // pointer.
    m_pHomeSide->m_pOpponent = m_pAwaySide;
    m_pAwaySide->m_pOpponent = m_pHomeSide;
    BuildSideTables(m_pHomeSide);
    BuildSideTables(m_pAwaySide);
    // With equal sums the away side is the one content with a draw.
    m_pContentWithDraw = ElevenRatingSum(m_pHomeSide) < ElevenRatingSum(m_pAwaySide) ? m_pHomeSide : m_pAwaySide;
    TossPossession();
    // The side that lost the toss is defending now and kicks off after the break.
    m_pSecondHalfKickOff = m_pDefending;
    m_nAction = QUICKACTION_KICK_OFF;

    // A match has 200 to 209 actions. With 200, half-time follows once the count passes 100 and
    // full time once it passes 199; extra time, where the rules have it, turns at 233 and ends at
    // 266.
    m_nActionTotal = 200 + plat::rand() % 10;
    const int n = m_nActionTotal;
    m_nHalfTimeMark = n / 2;
    m_nFullTimeMark = n - 1;
    if (m_bExtraTimeRule) {
        m_nExtraTimeHalfMark = n + n / 6;
        m_nExtraTimeEndMark = n + n / 3;
    }
    // Each side gets its own late moment for a change, 10 to 39 actions before the end: with 200
    // actions, somewhere from 161 to 190, well after half-time.
    m_anSubstitutionPoints[0] = n - 10 - plat::rand() % 30;
    m_anSubstitutionPoints[1] = n - 10 - plat::rand() % 30;
    // With 200 actions each one lasts 0.45 minutes. Extra time runs at the same pace, so action
    // 266 falls in minute 119.
    m_fMinutesPerAction = 90.0f / static_cast<float>(n);
    m_nNextMarkCheck = NextMarkCheck();

    while (!m_bFinished) {
        // The ball stays with the side's current player unless there is none, or he was sent off
        // or left the pitch since; then another is drawn and becomes the current player.
        CQuickPlayer* pHolder = m_pAttacking->m_pCurrentPlayer;
        if (!pHolder || pHolder->m_bySentOff || !pHolder->m_byOnPitch)
            pHolder = m_pAttacking->PickRandomPlayer();
        m_pHolder = pHolder;
        // Touches are counted once a turn for whoever holds the ball, period actions included;
        // FinishMatch makes the possession figure from them.
        ++m_pHolder->m_nTouches;
        // An action may have named its successor, as a kick-off names a pass. Only when none did
        // is there a choice to make.
        if (m_nAction == QUICKACTION_CHOOSE)
            m_nAction = ChooseAction(m_pAttacking, m_pHolder);
        RunAction();
        // Only counts the action; the conditions themselves are worked out when one is next read.
        m_pHomeSide->TireAll();
        m_pAwaySide->TireAll();
        ++m_nActionCounter;
        ++m_nActionsSinceKickOff;
        // Leaves before the marks are looked at, so that no period action is set up after the end.
        if (m_bFinished)
            break;
        // Most turns end here: nothing is due before this count.
        if (m_nActionCounter < m_nNextMarkCheck)
            continue;
        // A test for equality is enough, because the counter rises by one and NextMarkCheck makes
        // sure that the checks run at exactly this count.
        if (m_nActionCounter == m_anSubstitutionPoints[0])
            TacticalSubstitution(m_pHomeSide, 1);
        if (m_nActionCounter == m_anSubstitutionPoints[1])
            TacticalSubstitution(m_pAwaySide, 1);
        // From here on a period replaces whatever action the last one left pending. The mark stays
        // passed until the period's own action moves it in the next turn.
        if (m_nActionCounter > m_nFullTimeMark)
            m_nAction = QUICKACTION_FULL_TIME;
        if (m_nActionCounter > m_nHalfTimeMark)
            m_nAction = QUICKACTION_HALF_TIME;
        if (m_nActionCounter > m_nExtraTimeEndMark)
            m_nAction = QUICKACTION_EXTRA_TIME_END;
        if (m_nActionCounter > m_nExtraTimeHalfMark)
            m_nAction = QUICKACTION_EXTRA_TIME_HALF;
        m_nNextMarkCheck = NextMarkCheck();
    }
    FinishMatch(pReferee);
}

// The lowest count at which one of the checks in the loop can hold. With 200 actions the first is
// 101, one past the half-time mark, as marks must be exceeded while substitution points are met
// exactly.
int CFastMatchEngine::NextMarkCheck() const
{
    // A period's action only ever moves marks later, so no check can come
    // true before this count; a passed mark keeps the checks on until its
    // period's action has moved it.
    int nNext = std::min({m_nFullTimeMark, m_nHalfTimeMark, m_nExtraTimeEndMark, m_nExtraTimeHalfMark}) + 1;
    // A point equal to the counter has just been handled, so only later ones count.
    for (const int nPoint : m_anSubstitutionPoints)
        if (nPoint > m_nActionCounter)
            nNext = std::min(nNext, nPoint);
    return nNext;
}

// Gives each player his match value and the starters their outcome tables. Both sides must exist
// and be linked as opponents by now.
void CFastMatchEngine::BuildSideTables(CClub* pSide)
{
    const CClubDatabase* pClub = pSide->m_pClub;
    const CClubDatabase* pOpponent = pSide->m_pOpponent ? pSide->m_pOpponent->m_pClub : nullptr;
    // The side's own players share one factor (a league match's weighs the
    // clubs' distance).
    const float fOwnFactor = CPlayerDatabase::GetMatchMoraleFactor(m_byCompetition, pClub, pClub, pOpponent);
    // The three cases: an empty place gets the middling value 50, a player of this club or of none
    // uses the shared factor, and a player whose record names another club has his morale worked
    // out separately.
    for (int i = 0; i < pSide->m_nSquadSize; ++i) {
        CQuickPlayer* pPlayer = pSide->m_apPlayers[i];
        if (!pPlayer)
            continue;
        const CPlayerDatabase* pRecord = pPlayer->m_pPlayer;
        if (!pRecord)
            pPlayer->m_nMatchValue = 50;
        else if (!pRecord->m_pClub || pRecord->m_pClub == pClub)
            pPlayer->m_nMatchValue = pRecord->GetMatchMorale(fOwnFactor);
        else
            pPlayer->m_nMatchValue = pRecord->GetMatchMorale(m_byCompetition, pClub, pOpponent);
        // The bench's tables wait until a substitute comes on: most never do,
        // and nothing his tables are made from moves while he sits.
        if (i < QUICKMATCH_STARTERS)
            pPlayer->BuildTables();
    }
}

// Plays the pending action. The pending action is copied and reset to a free choice first, so that
// a handler can name the next one; resetting it afterwards would wipe out that follow-up.
void CFastMatchEngine::RunAction()
{
    const int nAction = m_nAction;
    m_nAction = QUICKACTION_CHOOSE;
    switch (nAction) {
    case QUICKACTION_PASS: ActionPassing(); break;
    case QUICKACTION_SHOT: ActionShooting(); break;
    case QUICKACTION_HEADER: ActionHeading(); break;
    case QUICKACTION_RUN: ActionTackling(); break;
    case QUICKACTION_THROW_IN: ActionThrowin(); break;
    case QUICKACTION_CORNER: ActionCornerKick(); break;
    case QUICKACTION_ATTACKING_FREE_KICK: ActionAttackingFreeKick(); break;
    case QUICKACTION_FREE_KICK: ActionNormalFreeKick(); break;
    case QUICKACTION_GOAL_KICK: ActionGoalKick(); break;
    case QUICKACTION_KICK_OFF: ActionKickOff(); break;
    case QUICKACTION_HALF_TIME: ActionHalfTime(); break;
    case QUICKACTION_FULL_TIME: ActionFullTime(); break;
    case QUICKACTION_ATTACKING_HEADER: ActionAttackingHeading(); break;
    case QUICKACTION_PENALTY: ActionPenalty(); break;
    case QUICKACTION_EXTRA_TIME_HALF: ActionExtraTimeHalf(); break;
    case QUICKACTION_EXTRA_TIME_END: ActionExtraTimeEnd(); break;
    default:
        // An unknown action costs one turn and no more: the next action is already set to a free
        // choice.
        DebugLog(5, "Warning Undefined Action in ProcessMatch!");
        break;
    }
}

// Draws what the holder does from the row of his own class in the side's action table. The loop
// only repeats for a shot drawn too soon after a kick-off, and every outfield row leaves at least
// 70 in 100 draws for a run or a pass, so it soon ends.
int CFastMatchEngine::ChooseAction(const CClub* pSide, const CQuickPlayer* pHolder) const
{
    // The class is an index into the four rows of the table, hence the clamp.
    const int nClass = std::clamp<int>(pHolder->m_nClass, QUICKCLASS_GOALKEEPER, QUICKCLASS_ATTACKER);
    const uint8_t* pRow = pSide->m_pActionTable[nClass];
    for (;;) {
        // A draw of 0-99 below a row's bound falls in its band.
        const int r = plat::rand() % 100;
        // With the normal midfielder's row {40, 95}, draws 0-39 are a run, 40-94 a pass and 95-99
        // a shot. The goalkeeper's {0, 100} leaves him nothing but the pass.
        const int nAction = r < pRow[0] ? QUICKACTION_RUN : r < pRow[1] ? QUICKACTION_PASS : QUICKACTION_SHOT;
        if (nAction != QUICKACTION_SHOT)
            return nAction;
        // No shot straight from a kick-off.
        if (m_nActionsSinceKickOff < 4)
            continue;
        // Level in the last third, the weaker side settles for the point
        // and keeps the ball more often than it tries its luck.
        if (pSide == m_pContentWithDraw && m_nActionCounter >= m_nActionTotal * 2 / 3 &&
            pSide->GetGoals() == pSide->m_pOpponent->GetGoals() && plat::rand() % 100 < kHoldForDrawPercent)
            return QUICKACTION_PASS;
        // A shot outside the cases above. For a normal attacker holding out for a draw, some 25
        // shots in 100 choices come down to about 10.
        return nAction;
    }
}

// ---- possession ----

void CFastMatchEngine::GiveBall(CClub* pSide, CQuickPlayer* pPlayer)
{
    // Both sides are set together, so attacker and defender are always each other's opponent. A
    // null player is allowed: the loop in ProcessMatch then draws a holder.
    m_pAttacking = pSide;
    m_pDefending = pSide->m_pOpponent;
    pSide->m_pCurrentPlayer = pPlayer;
}

void CFastMatchEngine::TossPossession()
{
    CClub* pSide = (plat::rand() & 1) ? m_pHomeSide : m_pAwaySide;
    GiveBall(pSide, PickReceiver(pSide, pSide->m_pCurrentPlayer));
}

// Both arguments are read from the defending side before GiveBall changes the members, so the
// exchange needs no temporary. Two calls in a row give the ball back.
void CFastMatchEngine::SwapPossession()
{
    // The side that wins the ball plays on with its own current player.
    GiveBall(m_pDefending, m_pDefending->m_pCurrentPlayer);
}

// The order matters: PassToReceiver picks for the attacking side, which has to be the new one by
// then.
void CFastMatchEngine::SwapAndPick()
{
    SwapPossession();
    PassToReceiver();
}

void CFastMatchEngine::PassToReceiver()
{
    m_pAttacking->m_pCurrentPlayer = PickReceiver(m_pAttacking, m_pAttacking->m_pCurrentPlayer);
}

// The minute of the current action, rounded down: action 101 of a 200-action match is 45.45 and
// gives 45. In extra time it goes on past 90.
int CFastMatchEngine::GetMinute() const
{
    return static_cast<int>(static_cast<float>(m_nActionCounter) * m_fMinutesPerAction);
}

// Does nothing without a player, so callers need not test for one.
void CFastMatchEngine::AddEvent(const CQuickPlayer* pPlayer, int nKind) const
{
    if (pPlayer)
        pPlayer->AddEvent(nKind, GetMinute(), m_byCompetition);
}

// ---- periods ----

void CFastMatchEngine::ActionKickOff()
{
    // The returned player is not needed here, since the call also makes him the side's current
    // player.
    m_pAttacking->PickRandomPlayer();
    m_nAction = QUICKACTION_PASS;
    // The choice after this action is the first of four without a shot.
    m_nActionsSinceKickOff = -1;
}

void CFastMatchEngine::ActionHalfTime()
{
    // Each period notes the action count at which it was played; for a match of 200 actions
    // half-time is noted at 101.
    m_anPeriodActions[QUICKPERIOD_HALF_TIME] = m_nActionCounter;
    // Recovery comes before the changes, so the most tired man is picked by his condition after
    // the break.
    m_pHomeSide->HalfTimeRecovery();
    m_pAwaySide->HalfTimeRecovery();
    TacticalSubstitution(m_pHomeSide, 2);
    TacticalSubstitution(m_pAwaySide, 2);
    // No player is passed along, so the next turn draws one for the side that did not start the
    // match.
    if (m_pSecondHalfKickOff)
        GiveBall(m_pSecondHalfKickOff, nullptr);
    m_nAction = QUICKACTION_KICK_OFF;
    // Out of reach like kNoMark, as a match stays below 300 actions. Without the move half-time
    // would be played again in every turn.
    m_nHalfTimeMark = 1000;
}

// Ends the match or leads into extra time. IsDecided returns false only under the extra-time rule,
// so a match without that rule finishes here even when level.
void CFastMatchEngine::ActionFullTime()
{
    m_anPeriodActions[QUICKPERIOD_FULL_TIME] = m_nActionCounter;
    if (IsDecided()) {
        m_bFinished = true;
        return;
    }
    // No side is named for this kick-off: the one attacking at the whistle takes it.
    m_nAction = QUICKACTION_KICK_OFF;
    m_bInExtraTime = true;
    m_nFullTimeMark = kNoMark;
}

// The turn of extra time has the recovery of half-time, but no substitutions, and the attacking
// side keeps the kick-off.
void CFastMatchEngine::ActionExtraTimeHalf()
{
    m_anPeriodActions[QUICKPERIOD_EXTRA_TIME_HALF] = m_nActionCounter;
    m_pHomeSide->HalfTimeRecovery();
    m_pAwaySide->HalfTimeRecovery();
    m_nAction = QUICKACTION_KICK_OFF;
    m_nExtraTimeHalfMark = kNoMark;
}

void CFastMatchEngine::ActionExtraTimeEnd()
{
    m_anPeriodActions[QUICKPERIOD_EXTRA_TIME_END] = m_nActionCounter;
    // IsDecided has to be asked first and in every case, because it also stores the result after
    // extra time; a shoot-out then overwrites it. The match ends here whatever the score.
    if (!IsDecided() && m_bShootOutRule)
        TakeShootOut();
    m_bFinished = true;
}

// Turns the incoming parameter block into the leg state and the tie-break rules that apply to this
// match. It has to see the block before the match clears it.
CFastMatchEngine::LEGRULES CFastMatchEngine::ReadLegRules(const MATCHPARAMETERS& block)
{
    LEGRULES legs;
    // The incoming goals of a first leg; a second leg whose first leg was
    // never played counts it as 0-0.
    const uint8_t byLegState = block.byResult;
    // Either the leg state or a pair of real goal counts marks a second leg; one count alone does
    // not.
    legs.bTwoLegs = byLegState == MATCHLEG_SECOND_UNPLAYED || byLegState == MATCHLEG_SECOND_PLAYED ||
                    (block.byHomeGoals != kNoFirstLeg && block.byAwayGoals != kNoFirstLeg);
    legs.abyFirstLegGoals[0] = block.byHomeGoals == kNoFirstLeg ? 0 : block.byHomeGoals;
    legs.abyFirstLegGoals[1] = block.byAwayGoals == kNoFirstLeg ? 0 : block.byAwayGoals;
    // The tie-break rules of a two-legged round are for the deciding leg.
    const uint8_t byRules = block.pRules ? block.pRules->byRules : 0;
    // A rule set flagged CUP_RULE_THIS_LEG is left out of a match without a first leg, which can
    // then end level.
    const bool bRulesApply = !(byRules & CUP_RULE_THIS_LEG) || legs.bTwoLegs;
    legs.bExtraTime = bRulesApply && (byRules & CUP_RULE_EXTRA_TIME);
    // Golden goal and shoot-out depend on extra time: a rule byte with the shoot-out bit but not
    // the extra-time bit gives neither.
    legs.bGoldenGoal = legs.bExtraTime && (byRules & CUP_RULE_GOLDEN_GOAL);
    legs.bShootOut = legs.bExtraTime && (byRules & CUP_RULE_SHOOT_OUT);
    legs.bAwayGoals = bRulesApply && legs.bTwoLegs && (byRules & CUP_RULE_AWAY_GOALS);
    return legs;
}

// Finds the result from the goals and the rules; false means level with extra time in the rules.
// Say the first leg ended 2-1 and this one 1-0: the home club has 1 + 1 = 2, the away club 0 + 2 =
// 2. Under the away-goals rule the home club's 1 away goal beats the other's 0, and it goes
// through.
bool CFastMatchEngine::DecideResult(const LEGRULES& legs, int nHome, int nAway, uint8_t& byResult)
{
    // Over both legs each club's first-leg goals were scored the other way round.
    const int h = nHome + legs.abyFirstLegGoals[1];
    const int a = nAway + legs.abyFirstLegGoals[0];
    if (h != a) {
        if (legs.bTwoLegs)
            byResult = h > a ? MATCHRESULT_HOME_TWO_LEGS : MATCHRESULT_AWAY_TWO_LEGS;
        else
            byResult = h > a ? MATCHRESULT_HOME : MATCHRESULT_AWAY;
        return true;
    }
    // This match's home club scored its away goals in the first leg.
    if (legs.bAwayGoals && legs.abyFirstLegGoals[1] != nAway) {
        byResult = legs.abyFirstLegGoals[1] > nAway ? MATCHRESULT_HOME_AWAY_GOALS : MATCHRESULT_AWAY_AWAY_GOALS;
        return true;
    }
    // A level match carries the same code as a home win, so a draw shows only in the goals.
    byResult = MATCHRESULT_HOME;
    return !legs.bExtraTime;
}

// Compares the present score with the rules and stores the outcome in m_byResult on every call.
// Golden goal and shoot-out are not copied, since DecideResult does not read them.
bool CFastMatchEngine::IsDecided()
{
    LEGRULES legs;
    legs.bTwoLegs = m_bTwoLegs;
    legs.bExtraTime = m_bExtraTimeRule;
    legs.bAwayGoals = m_bAwayGoalsRule;
    legs.abyFirstLegGoals[0] = m_abyFirstLegGoals[0];
    legs.abyFirstLegGoals[1] = m_abyFirstLegGoals[1];
    return DecideResult(legs, m_pHomeSide->GetGoals(), m_pAwaySide->GetGoals(), m_byResult);
}

// ---- substitutions ----

bool CFastMatchEngine::Substitute(CClub* pSide, CQuickPlayer* pLeaving)
{
    // Refused for a man no longer on the pitch or once the side's changes are used up; nothing has
    // been altered at that point.
    if (!pLeaving || !pLeaving->m_byOnPitch || pSide->m_nSubstitutionsMade >= pSide->m_bySubstitutionsAllowed)
        return false;
    CQuickPlayer* pComing = nullptr;
    // The bench is searched in order: the first man of the leaving player's class wins, otherwise
    // the first one available of another class.
    for (int i = QUICKMATCH_STARTERS; i < pSide->m_nSquadSize; ++i) {
        CQuickPlayer* pBench = pSide->m_apPlayers[i];
        // A player taken off sits on the bench too, but does not come back.
        if (!pBench || pBench->IsEmpty() || pBench->m_byCameOn || pBench->m_byOnPitch ||
            pBench->m_nEntry < QUICKMATCH_STARTERS)
            continue;
        if (pBench->m_nClass == pLeaving->m_nClass) {
            pComing = pBench;
            break;
        }
        if (!pComing)
            pComing = pBench;
    }
    if (!pComing)
        return false;
    // Both slots are read before anything moves. The two records trade places, but each keeps its
    // m_nEntry, so condition, rating and line-up entry still belong to the right man.
    const int nSlot = pLeaving->m_nSlot;
    const int nBench = pComing->m_nSlot;
    pSide->m_apPlayers[nSlot] = pComing;
    pSide->m_apPlayers[nBench] = pLeaving;
    pComing->m_nSlot = nSlot;
    pLeaving->m_nSlot = nBench;
    pLeaving->m_byOnPitch = 0;
    pComing->m_byOnPitch = 1;
    pComing->m_byCameOn = 1;
    // His tables were not built at the start of the match, and have to be before he takes part in
    // an action.
    pComing->BuildTables();
    ++pSide->m_nSubstitutionsMade;
    AddEvent(pLeaving, MATCHEVENT_SUBSTITUTED_OFF);
    AddEvent(pComing, MATCHEVENT_SUBSTITUTED_ON);
    // What still points to the man who left is redirected: the ball goes to his substitute, while
    // the last tackler and the set-piece taker are forgotten.
    if (pSide->m_pCurrentPlayer == pLeaving)
        pSide->m_pCurrentPlayer = pComing;
    if (m_pHolder == pLeaving)
        m_pHolder = pComing;
    if (m_pLastTackler == pLeaving)
        m_pLastTackler = nullptr;
    if (pSide->m_pSetPieceTaker == pLeaving)
        pSide->m_pSetPieceTaker = nullptr;
    return true;
}

// Changes the most tired defender of a side leading by nMargin or more, or the most tired attacker
// of one trailing by as much. At half-time the margin is 2, so a 1-0 score changes nobody; late in
// the match 1 is enough.
void CFastMatchEngine::TacticalSubstitution(CClub* pSide, int nMargin)
{
    const int nLead = pSide->GetGoals() - pSide->m_pOpponent->GetGoals();
    int nClass;
    if (nLead >= nMargin)
        nClass = QUICKCLASS_DEFENDER;
    else if (nLead <= -nMargin)
        nClass = QUICKCLASS_ATTACKER;
    else
        return;
    CQuickPlayer* pTired = nullptr;
    // Higher than any condition, so the first suitable player is always taken; after that only a
    // lower one replaces him, and of equals the lower slot stays.
    float fLowest = 99999.0f;
    for (int i = 0; i < QUICKMATCH_STARTERS; ++i) {
        CQuickPlayer* pPlayer = pSide->m_apPlayers[i];
        // A substitute is not taken off again here, nor is a man of another class.
        if (!pPlayer->m_byOnPitch || pPlayer->m_byCameOn || pPlayer->m_bySentOff || pPlayer->m_nClass != nClass)
            continue;
        if (pPlayer->Condition() < fLowest) {
            fLowest = pPlayer->Condition();
            pTired = pPlayer;
        }
    }
    if (pTired)
        Substitute(pSide, pTired);
}

// ---- shoot-out ----

bool CFastMatchEngine::TakeShootOutPenalty(CQuickPlayer* pTaker, CQuickPlayer* pGoalkeeper)
{
    // Reduces the outcome code to scored or not. A code outside the list is logged and counts as a
    // miss, so the shoot-out goes on.
    const int nCode = ResolvePenalty(pTaker, pGoalkeeper);
    switch (nCode) {
    case 91:
    case 92:
        return true;
    case 11:
    case 93:
    case 94:
    case 95:
    case 96:
        return false;
    default:
        DebugLog(5, "[CFastMatchEngine::TakeShootOutPenalty] Warning Undefined PENALTY_? [%d]", nCode);
        return false;
    }
}

void CFastMatchEngine::TakeShootOut()
{
    // The order of the kicks by slot: 9 down to 1, then the goalkeeper in slot 0, and slot 10
    // last.
    static constexpr int kOrder[QUICKMATCH_STARTERS] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10};
    m_bShootOut = true;
    CClub* apSides[2] = {m_pHomeSide, m_pAwaySide};
    int anNext[2] = {0, 0};
    int anScored[2] = {0, 0};
    int anTaken[2] = {0, 0};
    // The position in the order carries on from kick to kick and starts again after eleven. Empty
    // places and men sent off are passed over; if a whole round finds nobody, the goalkeeper slot
    // is used.
    auto nextTaker = [&](int s) {
        for (int n = 0; n < QUICKMATCH_STARTERS; ++n) {
            CQuickPlayer* pPlayer = apSides[s]->m_apPlayers[kOrder[anNext[s]++ % QUICKMATCH_STARTERS]];
            if (pPlayer && !pPlayer->IsEmpty() && !pPlayer->m_bySentOff)
                return pPlayer;
        }
        return apSides[s]->GetGoalkeeper();
    };
    auto kick = [&](int s) {
        if (TakeShootOutPenalty(nextTaker(s), apSides[1 - s]->GetGoalkeeper())) {
            ++anScored[s];
            // The header is optional; the count in anScored decides the shoot-out without it.
            if (m_pFixture->pHeader)
                ++m_pFixture->pHeader->Result.abyShootOutGoals[s];
        }
        ++anTaken[s];
    };
    for (int k = 0; k < kShootOutKicks; ++k) {
        for (int s = 0; s < 2; ++s) {
            kick(s);
            // Stops as soon as the other side cannot catch up: at 3-0 after three kicks each, two
            // kicks are left and 3 > 0 + 2. The test runs after every single kick.
            if (anScored[0] > anScored[1] + (kShootOutKicks - anTaken[1])) {
                m_byResult = MATCHRESULT_HOME_SHOOT_OUT;
                return;
            }
            if (anScored[1] > anScored[0] + (kShootOutKicks - anTaken[0])) {
                m_byResult = MATCHRESULT_AWAY_SHOOT_OUT;
                return;
            }
        }
    }
    // Only a level score gets here, since any lead after five kicks each has returned above. Both
    // sides kick before the score is compared.
    for (int round = 0; round < kSuddenDeathRounds; ++round) {
        kick(0);
        kick(1);
        if (anScored[0] != anScored[1]) {
            m_byResult = anScored[0] > anScored[1] ? MATCHRESULT_HOME_SHOOT_OUT : MATCHRESULT_AWAY_SHOOT_OUT;
            return;
        }
    }
    // Still level after sixteen kicks each: the low bit of a draw decides, because a shoot-out
    // must name a winner.
    m_byResult = (plat::rand() & 1) ? MATCHRESULT_HOME_SHOOT_OUT : MATCHRESULT_AWAY_SHOOT_OUT;
}

// ---- after the match ----

int CFastMatchEngine::ComputeRating(const CQuickPlayer& player)
{
    // Each row adds up to 7, the divisor below, so components all tried at 100 average to 100. A
    // change of one weight has to keep that sum.
    static constexpr int kWeights[QUICKCLASS_COUNT][QUICKRATING_COUNT] = {
        {2, 3, 1, 1}, {3, 2, 1, 1}, {1, 2, 2, 2}, {2, 1, 3, 1}};
    // 100 / weight, worked out once: a quotient of two doubles is the same
    // whenever it is taken.
    static constexpr auto kUntriedShares = [] {
        std::array<std::array<double, QUICKRATING_COUNT>, QUICKCLASS_COUNT> shares{};
        for (int nClass = 0; nClass < QUICKCLASS_COUNT; ++nClass)
            for (int c = 0; c < QUICKRATING_COUNT; ++c)
                shares[nClass][c] = 100.0 / kWeights[nClass][c];
        return shares;
    }();
    const int nClass = std::clamp<int>(player.m_nClass, 0, QUICKCLASS_COUNT - 1);
    double dTotal = 0.0;
    for (int c = 0; c < QUICKRATING_COUNT; ++c) {
        const RATINGCOMPONENT& component = player.m_aRating[c];
        const int nWeight = kWeights[nClass][c];
        // An untried component adds 100 divided by its weight, 33.3 at weight 3 and 100 at weight
        // 1; this also keeps the division below away from zero.
        if (component.nAttempts == 0) {
            dTotal += kUntriedShares[nClass][c];
            continue;
        }
        // With 10 attempts, 4 successes and 1 clean success this is (4 + 2) * 100 / 10 = 60. The
        // clamp keeps a poor component from falling under 20.
        const int q = std::clamp((component.nSuccesses + 2 * component.nCleanSuccesses) * 100 / component.nAttempts,
                                 20, 100);
        dTotal += static_cast<double>(q * nWeight);
    }
    // Three goals bring 30 points and 10 more on top; each booking or own goal takes 5, a
    // sending-off 20.
    double dResult = dTotal / 7.0 + 10.0 * player.m_nGoals + (player.m_nGoals >= 3 ? 10.0 : 0.0) -
                     5.0 * player.m_nBookings - (player.m_bySentOff ? 20.0 : 0.0) - 5.0 * player.m_nOwnGoals;
    // The floor, without a call: the result is a few hundred at most either way.
    int nResult = static_cast<int>(dResult);
    if (dResult < nResult)
        --nResult;
    // Rounds to nearest with an exact half going down: 71.5 gives 71, 71.6 gives 72.
    if (dResult - nResult > 0.5)
        ++nResult;
    const int nPlayerRating = player.m_pPlayer ? player.m_pPlayer->m_byRating : 0;
    // The player's own rating counts one third, the match two thirds: 70 and 85 give (70 + 170) /
    // 3 = 80. Values outside 40-100 are drawn again near the edge, 40-59 or 91-100, so the result
    // fits the entry's byte.
    int nRating = (nPlayerRating + 2 * nResult) / 3;
    if (nRating < 40)
        nRating = 40 + plat::rand() % 20;
    else if (nRating > 100)
        nRating = 100 - plat::rand() % 10;
    return nRating;
}

void CFastMatchEngine::RateSide(CClub* pSide)
{
    for (int i = 0; i < pSide->m_nSquadSize; ++i) {
        CQuickPlayer* pPlayer = pSide->m_apPlayers[i];
        // Goes by the line-up entry, not the slot: a starter who was taken off now sits in a bench
        // slot but is still rated. Substitutes who stayed on the bench are not.
        const bool bStarted = pPlayer->m_nEntry < QUICKMATCH_STARTERS;
        if (pPlayer->IsEmpty() || (!bStarted && !pPlayer->m_byCameOn))
            continue;
        pPlayer->m_nRating = ComputeRating(*pPlayer);
        pSide->m_aEntries[pPlayer->m_nEntry].byRating = static_cast<uint8_t>(pPlayer->m_nRating);
    }
}

// Copies a side into the form the recording steps read. It has to follow RateSide, as it takes
// over the ratings, and it files each player under his entry, undoing the slot changes of
// substitutions.
void CFastMatchEngine::MakeSideRecord(const CClub* pSide, MATCHSIDERECORD& record)
{
    record = MATCHSIDERECORD{};
    record.pClub = pSide->m_pClub;
    record.nEntries = pSide->GetEntryCount();
    record.nGoals = pSide->GetGoals();
    std::copy(std::begin(pSide->m_aEntries), std::end(pSide->m_aEntries), std::begin(record.aEntries));
    for (int i = 0; i < pSide->m_nSquadSize; ++i) {
        const CQuickPlayer* pPlayer = pSide->m_apPlayers[i];
        if (!pPlayer || pPlayer->IsEmpty())
            continue;
        const int nEntry = pPlayer->m_nEntry;
        record.apPlayers[nEntry] = pPlayer->m_pPlayer;
        PLAYERQUICKMATCH& match = record.aPlayed[nEntry];
        match.bStarted = nEntry < QUICKMATCH_STARTERS;
        match.bCameOn = pPlayer->m_byCameOn != 0;
        match.nGoals = pPlayer->m_nGoals;
        match.nBookings = pPlayer->m_nBookings;
        match.bSentOff = pPlayer->m_bySentOff != 0;
        match.nRating = pPlayer->m_nRating;
    }
    std::copy(std::begin(pSide->m_anStatistics), std::end(pSide->m_anStatistics), std::begin(record.anStatistics));
    record.nOffsideFreeKicks = pSide->m_abyStatistics[QUICKBYTE_OFFSIDE_FREE_KICKS];
}

// Works out what the match leaves behind and writes the result back. The steps build on each
// other: touches before possession, ratings before the side records, and those before the players'
// and managers' records.
void CFastMatchEngine::FinishMatch(CRefereeDatabase* pReferee)
{
    CClub* pHome = m_pHomeSide;
    CClub* pAway = m_pAwaySide;
    const int nHomeGoals = pHome->GetGoals();
    const int nAwayGoals = pAway->GetGoals();
    // Starts from the header's record, which already holds the shoot-out goals; a blank one would
    // lose them when it is written back below.
    MATCHRESULTRECORD result;
    if (m_pFixture->pHeader)
        result = m_pFixture->pHeader->Result;

    // The home side's share of the play, from goals, shots and corners.
    auto attackingScore = [](const CClub* p) {
        const int32_t* s = p->m_anStatistics;
        return 3 * s[QUICKSTAT_GOALS] + 2 * s[QUICKSTAT_SHOTS_ON_TARGET] + s[QUICKSTAT_SHOTS] +
               s[QUICKSTAT_CORNERS] + s[QUICKSTAT_ATTACKING_FREE_KICKS];
    };
    const int nScore = attackingScore(pHome);
    const int nTotal = nScore + attackingScore(pAway);
    // Home 30 and away 20 give 100 / 50 * 30 = 60. A match without any attacking figures would
    // divide by zero and gets 0.
    result.byWinnerPercentage = nTotal ? ClampByte(static_cast<int>(100.0f / nTotal * nScore)) : 0;

    auto both = [&](int nStat) { return pHome->m_anStatistics[nStat] + pAway->m_anStatistics[nStat]; };
    result.abyRefereeStatistics[0] = ClampByte(both(QUICKSTAT_BOOKINGS));
    result.abyRefereeStatistics[1] = ClampByte(both(QUICKSTAT_SENDINGS_OFF));
    // Offsides are taken out of the free kicks, and the clamp keeps the difference from going
    // below zero.
    result.abyRefereeStatistics[2] = ClampByte(both(QUICKSTAT_FREE_KICKS) - both(QUICKSTAT_OFFSIDES));
    result.abyRefereeStatistics[3] = ClampByte(both(QUICKSTAT_PENALTIES));
    if (pReferee)
        pReferee->AddMatchStatistics(m_byCompetition, result.abyRefereeStatistics);

    // The totals read just below are only made by these calls.
    pHome->AddPossession();
    pAway->AddPossession();
    result.byHomePossession =
        ClampByte(static_cast<int>(static_cast<float>(pHome->m_nPossessionTotal) / (m_nActionCounter + 1) * 100.0f));

    RateSide(pHome);
    RateSide(pAway);
    MakeSideRecord(pHome, m_aSideRecords[0]);
    MakeSideRecord(pAway, m_aSideRecords[1]);
    RecordPlayersMatch(m_aSideRecords[0], m_aSideRecords[1], m_byCompetition);
    // An id of 0 means nobody was chosen, and the record keeps what it had.
    if (const ID_PLAYER idBest = RecordManOfTheMatch(m_aSideRecords[0], m_aSideRecords[1], m_byCompetition))
        result.idManOfTheMatch = idBest;

    const CDivisionDatabase* pLeague = m_pFixture->pAwayClub->m_pDivision;
    // Called once for each side, with its own record first and the opponent's second.
    RecordManagerPoints(m_aSideRecords[0], m_aSideRecords[1], m_byCompetition, pLeague);
    RecordManagerPoints(m_aSideRecords[1], m_aSideRecords[0], m_byCompetition, pLeague);

    result.byResult = m_byResult;
    // These bytes held the first leg's goals and the leg state on entry; from here on they hold
    // this match's score and result. The header, if there is one, gets the same values.
    m_pFixture->byHomeGoals = ClampByte(nHomeGoals);
    m_pFixture->byAwayGoals = ClampByte(nAwayGoals);
    m_pFixture->byResult = m_byResult;
    if (m_pFixture->pHeader) {
        m_pFixture->pHeader->Result = result;
        m_pFixture->pHeader->byHomeGoals = m_pFixture->byHomeGoals;
        m_pFixture->pHeader->byAwayGoals = m_pFixture->byAwayGoals;
    }
}
