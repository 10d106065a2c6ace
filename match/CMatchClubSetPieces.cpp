// The club's side of a stoppage: who takes the restart and who stands by
// him, where everyone stands for a zone or restart, the defensive wall, a
// human manager's set-piece routines, the penalty taker, and every way a
// player leaves or joins the pitch.
#include "match/CMatchClub.h"

#include "common/DebugLog.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchBall.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/CMatchEngineRestarts.h"
#include "match/CMatchEnginePlayerModels.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a stoppage into base positions, roles and readiness flags for the club's players, and
// keeps the squad array in order as men come and go. The first m_nOnPitch slots of m_apSlots are
// the men on the pitch and the rest are those off it, so a departure or a substitution moves slots
// and then has RebuildLineUp renew what is derived from them. PlaceForZone gives the men their
// places by role, drawing on ChooseRoutine and BuildWall. The Choose methods for restart players
// leave the role to their caller.
constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t EVENT_SUBSTITUTION = 30;
constexpr uint8_t INCIDENT_INJURED_OFF = 5, INCIDENT_SUBSTITUTION = 6;

// Where the players of each slot wait during a shoot-out, round their
// side's spot in the centre circle.
const CVector kShootOutOffsets[11] = {{0, 0, 0},      {0, 150, 0},    {0, -150, 0},   {150, 0, 0},
                                      {-150, 0, 0},   {100, 100, 0},  {-100, 100, 0}, {-100, -100, 0},
                                      {100, -100, 0}, {-170, 170, 0}, {170, -170, 0}};

bool IsOnPitchPoint(const CVector& p)
{
    return p.x >= 0 && p.x <= PITCH_LENGTH && p.y >= 0 && p.y <= PITCH_WIDTH;
}

}  // namespace

CVector CMatchClub::GetTouchLinePoint() const
{
    return CMatchEngine::kStartPoint;
}

// The lower the value, the less the side can do without the position: the priority rule in
// ReshapeAfterSendingOff fills a gap with a man whose own position has a higher one. A gap at 12,
// worth 35, can thus be filled just from 14 or 15, worth 50. Positions from 16 up get 0.
int CMatchClub::GetPositionPriority(uint8_t byPosition)
{
    static const uint8_t kPriorities[16] = {0, 5, 15, 5, 15, 15, 15, 10, 20, 12, 20, 12, 35, 35, 50, 50};
    return byPosition < 16 ? kPriorities[byPosition] : 0;
}

// A human's named takers are looked up afresh, and the last man on the pitch stands in for one who
// is not found. Without a save game just entries 0 and 6 are filled, from slots 9 and 2, and the
// others stay null, so a reader needs a fallback, as ChooseEventPlayer has in the nearest man.
void CMatchClub::UpdateSetPieceTakers()
{
    for (CMatchPlayer*& p : m_apTakers)
        p = nullptr;
    if (m_pSaveGame) {
        CMatchPlayer* pLast = GetSlot(m_nOnPitch - 1);
        for (int k = 0; k < kSetPieceTakers; ++k) {
            const CPlayerDatabase* pRecord = m_pSaveGame->GetSetPiecePlayer(k);
            CMatchPlayer* p = pRecord ? GetPlayerByRecord(pRecord, true) : nullptr;
            m_apTakers[k] = p ? p : pLast;
        }
        return;
    }
    m_apTakers[0] = m_nOnPitch > 9 ? GetSlot(9) : nullptr;
    m_apTakers[6] = m_nOnPitch > 2 ? GetSlot(2) : nullptr;
}

// Must follow a change of slot order or of squad numbers: until it has run, line indices and the
// lookup by number still describe the old line-up. A number that nobody holds is left null in
// m_apByLineUp.
void CMatchClub::RebuildLineUp()
{
    // Slot 0 is the goalkeeper's: whoever holds number 0 on the pitch stands there.
    for (int i = 1; i < m_nOnPitch; ++i)
        if (m_apSlots[i] && m_apSlots[i]->GetSquadPosition() == 0 &&
            !(m_apSlots[0] && m_apSlots[0]->GetSquadPosition() == 0))
            std::swap(m_apSlots[0], m_apSlots[i]);
    for (CMatchPlayer*& p : m_apByLineUp)
        p = nullptr;
    for (int i = 0; i < m_nSquadCount; ++i) {
        CMatchPlayer* p = m_apSlots[i].get();
        if (!p)
            continue;
        p->SetLineIndex(uint8_t(i));
        const int nLineUp = p->GetSquadPosition();
        // A player who left the pitch keeps his number; whoever holds it now comes first.
        if (nLineUp < kLineUpNumbers && (!m_apByLineUp[nLineUp] || i < m_nOnPitch))
            m_apByLineUp[nLineUp] = p;
    }
}

// Tries the named taker, then in a shoot-out the human's order, then the best shooting rating on
// the pitch. That last search wants a rating above 0, so it returns null when nobody is left or
// those left rate 0; in a shoot-out ChooseEventPlayer takes the null as the end of a round.
CMatchPlayer* CMatchClub::PickPenaltyTaker(bool bSkipThoseWhoTook)
{
    CMatchPlayer* pTaker = m_apTakers[TAKER_PENALTY];
    // The role check rules out a named taker who has gone to the bench since the table was filled.
    if (pTaker && pTaker->GetSpecialRole() != ROLE_BENCH && (!bSkipThoseWhoTook || !pTaker->HasTakenPenalty()))
        return pTaker;
    // A shoot-out follows the human's order of the line-up places, as far
    // as their players are still on the pitch.
    if (m_pSaveGame && bSkipThoseWhoTook) {
        uint8_t abyOrder[SAVEGAME_LINEUP];
        m_pSaveGame->GetPenaltyOrder(abyOrder);
        for (uint8_t byPlace : abyOrder) {
            const CPlayerDatabase* pRecord = m_pSaveGame->GetSheetPlayer(byPlace);
            CMatchPlayer* p = pRecord ? GetPlayerByRecord(pRecord, true) : nullptr;
            if (p && p->GetSpecialRole() != ROLE_BENCH && !p->HasTakenPenalty())
                return p;
        }
    }
    CMatchPlayer* pBest = nullptr;
    int nBest = 0;
    for (int i = 0; i < m_nOnPitch; ++i) {
        CMatchPlayer* p = m_apSlots[i].get();
        if (!p || (bSkipThoseWhoTook && p->HasTakenPenalty()))
            continue;
        const int nRating = p->GetRating(RATING_SHOOTING_IN_PLAY);
        if (nRating > nBest)
            pBest = p, nBest = nRating;
    }
    return pBest;
}

// Picks in falling order of preference: the routine's taker, the rule for this kind of restart,
// then the man nearest to the spot. He gets the spot as his base and is flagged as chosen, but the
// event role is left for the caller to set, as RemoveFromPitch does.
CMatchPlayer* CMatchClub::ChooseEventPlayer()
{
    const CMatchReferee* pReferee = m_Engine.GetReferee();
    if (!pReferee)
        return nullptr;
    const CVector& e = pReferee->GetEventPosition();
    const uint8_t byEvent = m_Engine.GetMatchEvent();
    const bool bFreeKick = byEvent == MATCHEVENT_FREEKICK || byEvent == MATCHEVENT_DIRECTFREEKICK;
    // ChooseRoutine has already turned the cell for a side attacking the low end, so it must not
    // be turned again here. Cells 0 to 9 count as defence, 10 to 14 as midfield and the rest as
    // attack.
    auto takerForZone = [this](int nZone) {
        return m_apTakers[nZone < 10 ? TAKER_DEFENCE_FREE_KICK : nZone < 15 ? TAKER_MIDFIELD_FREE_KICK
                                                                            : TAKER_ATTACK_FREE_KICK];
    };
    CMatchPlayer* pTaker = nullptr;
    if (m_bRoutineChosen) {
        // 255 means that the routine names no taker of its own, and the club's table decides.
        if (m_Routine.byTaker < 255)
            pTaker = GetPlayer(m_Routine.byTaker, true);
        else if (byEvent == MATCHEVENT_CORNER)
            pTaker = m_apTakers[m_byCornerSide ? TAKER_CORNER_HIGH : TAKER_CORNER_LOW];
        else if (bFreeKick)
            pTaker = takerForZone(m_byFreeKickZone);
    }
    if (!pTaker) {
        const bool bHuman = m_pSaveGame != nullptr;
        if (byEvent == MATCHEVENT_GOALKICK) {
            pTaker = GetSlot(0);
        } else if (byEvent == MATCHEVENT_CORNER && bHuman) {
            const bool bLow = (!m_bAttacksHighEnd && e.y < 3750) || (m_bAttacksHighEnd && e.y >= 3751);
            pTaker = m_apTakers[bLow ? TAKER_CORNER_LOW : TAKER_CORNER_HIGH];
        } else if (bFreeKick && IsInPenaltyArea(e, false)) {
            pTaker = GetSlot(0);
        } else if (bFreeKick && bHuman) {
            const int nZone = GetZone(e.x, e.y);
            pTaker = m_apTakers[nZone == 1   ? TAKER_DEFENCE_FREE_KICK
                                : nZone == 2 ? TAKER_MIDFIELD_FREE_KICK
                                             : TAKER_ATTACK_FREE_KICK];
        } else if (byEvent == MATCHEVENT_PENALTY) {
            if (m_Engine.GetMatchPeriod() == MATCHPERIOD_SHOOTOUT) {
                pTaker = PickPenaltyTaker(true);
                if (!pTaker) {
                    // Everyone has taken one: a new round begins.
                    for (int i = 0; i < m_nOnPitch; ++i)
                        if (m_apSlots[i])
                            m_apSlots[i]->SetHasTakenPenalty(false);
                    pTaker = PickPenaltyTaker(false);
                }
                // Marked when picked, not when he shoots, so later picks pass him over until the
                // flags are cleared for a new round.
                if (pTaker)
                    pTaker->SetHasTakenPenalty(true);
            } else {
                pTaker = PickPenaltyTaker(false);
            }
        }
    }
    if (!pTaker || pTaker->GetSpecialRole() == ROLE_BENCH)
        pTaker = GetNearestToTarget(e, nullptr);
    // The keeper takes his goal kicks and the free kicks in his own area;
    // named for any other, he went up the pitch after the ball to fetch it.
    if (pTaker && pTaker->GetSquadPosition() == 0 && byEvent != MATCHEVENT_GOALKICK && !IsInPenaltyArea(e, false))
        pTaker = GetNearestToTargetExcept(e, pTaker, nullptr);
    if (pTaker) {
        pTaker->SetBasePosition(e);
        // Not ready until he stands at the spot with the ball.
        pTaker->SetNotInPlace(true);
        pTaker->SetChosenForRestart(true);
    }
    return pTaker;
}

CMatchPlayer* CMatchClub::ChooseSecondEventPlayer()
{
    const CMatchReferee* pReferee = m_Engine.GetReferee();
    if (!pReferee)
        return nullptr;
    const CVector& p = pReferee->GetSecondEventPosition();
    CMatchPlayer* pSecond = nullptr;
    switch (m_Engine.GetMatchEvent()) {
    case MATCHEVENT_THROWIN: {
        int32_t nDistance = 0;
        pSecond = GetNearestToTargetExcept(p, pReferee->GetEventPlayer(), &nDistance);
        // Distances are in hundredths of a metre, so a second man goes to a throw-in just when the
        // nearest one, the taker aside, is 15 metres away or more: at 1499 nobody is named, at
        // 1500 he is.
        if (nDistance < 1500)
            pSecond = nullptr;  // somebody is near enough already
        break;
    }
    case MATCHEVENT_PENALTY:
        pSecond = GetSlot(0);
        break;
    case MATCHEVENT_INJURY: {
        // The cast is valid only for a footballer, so the type is checked first; for anyone else
        // nobody is left out of the search.
        const CMatchPerson* pInjured = pReferee->GetInjuredPlayer();
        pSecond = GetNearestToTargetExcept(
            p, pInjured && pInjured->GetPersonType() == PERSONTYPE_FOOTBALLER ? static_cast<const CMatchPlayer*>(pInjured)
                                                                              : nullptr,
            nullptr);
        break;
    }
    default:
        pSecond = GetNearestToTargetExcept(p, pReferee->GetEventPlayer(), nullptr);
        break;
    }
    if (pSecond) {
        pSecond->SetBasePosition(p);
        // Unlike the taker he is not marked as out of place, so this flag does not make
        // IsReadyForRestart wait for him.
        pSecond->SetNotInPlace(false);
    }
    return pSecond;
}

// Looks through the whole squad and not just the men on the pitch, so a flag left on a man who
// went off would still count. That is why RemoveFromPitch, LeaveForBench and SubstitutePlayer
// clear it.
bool CMatchClub::IsEventPlayerUnassigned() const
{
    for (int i = 0; i < m_nSquadCount; ++i)
        if (m_apSlots[i] && m_apSlots[i]->IsChosenForRestart())
            return false;
    return true;
}

bool CMatchClub::IsReadyForRestart() const
{
    // A side still celebrating its goal is not back for the kick-off.
    for (int i = 0; i < m_nOnPitch; ++i)
        if (m_apSlots[i] && (m_apSlots[i]->IsNotInPlace() || m_apSlots[i]->IsWalkingOut() ||
                             m_apSlots[i]->IsComingOn() || m_apSlots[i]->GetDecision() == DECISION_CELEBRATE))
            return false;
    return true;
}

int CMatchClub::GetWallSize(const CVector& kick, const CVector& goal)
{
    // The mouth from post to post as the kicker sees it.
    const CVector post1(goal.x, goal.y - 416, 0), post2(goal.x, goal.y + 416, 0);
    // From 3000 straight in front, the mouth spans about 0.276 radians: not above 0.4 * pi / 4,
    // about 0.314, but above 0.3 * pi / 4, about 0.236, so the wall has 4 men. WrapAngle keeps the
    // difference right where the two bearings lie either side of a full turn.
    const double fVisible = std::fabs(WrapAngle(kick.GetAngleTo(post1) - kick.GetAngleTo(post2)));
    const double afAbove[4] = {0.4, 0.3, 0.2, 0.1};
    for (int i = 0; i < 4; ++i)
        if (fVisible > afAbove[i] * kPi / 4)
            return 5 - i;
    return 1;
}

void CMatchClub::BuildWall(const CVector& kick)
{
    CVector goal;
    GetGoalPosition(goal);
    const int nSize = GetWallSize(kick, goal);
    const double a = kick.GetAngleTo(goal);
    // Bearings are measured from the y axis, so the sine goes with x and the cosine with y. The
    // wall's centre lies 1015 from the ball towards the middle of the goal.
    const CVector centre(kick.x + TruncateToInt(std::sin(a) * 1015), kick.y + TruncateToInt(std::cos(a) * 1015), 0);
    // Across the line of the kick, alternately either side of the centre.
    const double fAcrossX = std::cos(a), fAcrossY = -std::sin(a);
    // The steps add up: 0, 100, -200, 300 and -400 give the offsets 0, 100, -100, 200 and -200,
    // which puts the men 100 apart.
    const int32_t anSteps[5] = {0, 100, -200, 300, -400};
    int32_t nOffset = 0;
    // Men are drawn from the last slot on the pitch downwards, and the bound stops short of slot
    // 0, which keeps the goalkeeper out. A man passed over below still uses up his place, so the
    // wall then has a gap or fewer men than nSize.
    for (int i = 0; i < nSize && m_nOnPitch - 1 - i > 0; ++i) {
        nOffset += anSteps[i];
        CMatchPlayer* p = GetSlot(m_nOnPitch - 1 - i);
        const CVector point(centre.x + TruncateToInt(fAcrossX * nOffset), centre.y + TruncateToInt(fAcrossY * nOffset),
                            0);
        if (!p || !IsOnPitchPoint(point) || p->GetSpecialRole() != ROLE_NONE)
            continue;
        // This role makes PlaceForZone leave him where he is now put; its next call takes the role
        // away again before it places anyone.
        p->SetSpecialRole(ROLE_FETCHER);
        p->SetBasePosition(point);
        p->SetNotInPlace(false);
    }
}

// The result is the routine's byHasPoints, not whether one was chosen: 0 can also mean a routine
// without points, which still has its say on the taker through m_bRoutineChosen.
uint8_t CMatchClub::ChooseRoutine()
{
    const uint8_t byEvent = m_Engine.GetMatchEvent();
    // A routine under way goes on in open play as long as the side has the ball; without this
    // return it would be dropped here at the next placing.
    if (m_bRoutineLive && byEvent == MATCHEVENT_NONE && m_bHasBall)
        return m_Routine.byHasPoints;
    m_bRoutineChosen = m_bRoutineLive = false;
    const CMatchReferee* pReferee = m_Engine.GetReferee();
    if (!m_pSaveGame || !pReferee)
        return 0;
    const CVector& e = pReferee->GetEventPosition();
    const bool bOurs = pReferee->GetRestartClub() == this;
    if (byEvent == MATCHEVENT_CORNER) {
        const int nSide = m_bAttacksHighEnd ? (e.y > 3750) : (e.y < 3751);
        const int nKind = bOurs ? 1 : 0;
        const int nCount = m_pSaveGame->GetCornerRoutineCount(nSide, nKind);
        // The count is tested first, as a remainder by 0 is undefined. A corner draws a routine
        // for either side, kind 1 for our own and 0 for theirs, while a free kick draws one just
        // for our own.
        if (nCount > 0 && m_pSaveGame->GetCornerRoutine(m_Routine, nSide, nKind, plat::rand() % nCount)) {
            m_bRoutineChosen = true;
            m_byCornerSide = uint8_t(nSide);
        }
    } else if ((byEvent == MATCHEVENT_FREEKICK || byEvent == MATCHEVENT_DIRECTFREEKICK) && bOurs) {
        // Cells are counted as a side attacking the high end sees them, so for the other direction
        // the spot is given half a turn. PlaceForZone turns the routine's points in the same way.
        const CVector seen = m_bAttacksHighEnd ? e : CVector(PITCH_LENGTH - e.x, PITCH_WIDTH - e.y, 0);
        const int nZone = m_Engine.Restarts().GetGridCell(seen);
        m_byFreeKickZone = uint8_t(nZone);
        const int nCount = nZone == CMatchEngine::kNoGridCell ? 0 : m_pSaveGame->GetFreeKickRoutineCount(nZone);
        if (nCount > 0 && m_pSaveGame->GetFreeKickRoutine(m_Routine, nZone, plat::rand() % nCount))
            m_bRoutineChosen = true;
    }
    m_bRoutineLive = m_bRoutineChosen;
    m_nRoutineStep = 0;
    return m_bRoutineChosen ? m_Routine.byHasPoints : 0;
}

void CMatchClub::AdvanceRoutineStep()
{
    // With a byTargetCount of 3 the routine stays live after the first two calls and ends at the
    // third; a count of 0 ends it at the first. The cap ends it at SETPIECE_TARGETS even if the
    // stored count is larger.
    if (++m_nRoutineStep >= std::min<int>(m_Routine.byTargetCount, SETPIECE_TARGETS))
        m_bRoutineLive = false;
}

// Ratings belong to the line-up number, not to the man or his slot, so whoever takes over a number
// takes over its rating too. A number out of range reads as 0, and SetThreatRating ignores it.
uint8_t CMatchClub::GetThreatRating(int nLineUp) const
{
    return nLineUp >= 0 && nLineUp < kLineUpNumbers ? m_abyThreatRatings[nLineUp] : 0;
}

void CMatchClub::SetThreatRating(int nLineUp, uint8_t byRating)
{
    if (nLineUp >= 0 && nLineUp < kLineUpNumbers)
        m_abyThreatRatings[nLineUp] = std::min<uint8_t>(byRating, 100);
}

int CMatchClub::GetShootingZone(int32_t x, int32_t y) const
{
    // Measured at the goal the club attacks.
    const int32_t d = m_bAttacksHighEnd ? x : PITCH_LENGTH - x;
    // The small zone lies inside the larger one and must be tested first. For a club attacking the
    // high end, x 9000 and y 3750 miss the 9800 here but pass the 8350 below, which gives 1; with
    // y 1000 the result is 2.
    if (d >= 9800 && d <= PITCH_LENGTH && y >= 3334 && y <= 4166)
        return 0;
    if (d >= 8350 && d <= PITCH_LENGTH && y >= 1684 && y <= 5816)
        return 1;
    return 2;
}

void CMatchClub::PlaceForZone(int nZone)
{
    const CMatchReferee* pReferee = m_Engine.GetReferee();
    const CVector e = pReferee ? pReferee->GetEventPosition() : CVector(5000, GOAL_CENTRE_Y, 0);
    const CVector second = pReferee ? pReferee->GetSecondEventPosition() : e;
    const uint8_t byEvent = m_Engine.GetMatchEvent();
    // The layout is drawn from the club's own end: for the club attacking the
    // low end a ball zone turns with the pitch, and a corner by one touch
    // line is, seen from its end, a corner by the other.
    int nOwnZone = nZone;
    // Half a turn of a grid of five by five: zone 7 is row 1, column 2 and becomes row 3, column
    // 2, which is 17. The middle zone 12 stays 12.
    if (!m_bAttacksHighEnd && nZone < 25)
        nOwnZone = (4 - nZone / 5) * 5 + (4 - nZone % 5);
    else if (!m_bAttacksHighEnd && nZone == CMatchEngine::ZONE_CORNER_FAR)
        nOwnZone = CMatchEngine::ZONE_CORNER_NEAR;
    else if (!m_bAttacksHighEnd && nZone == CMatchEngine::ZONE_CORNER_NEAR)
        nOwnZone = CMatchEngine::ZONE_CORNER_FAR;
    // The last wall is released before BuildWall, which passes over men who have a role, and
    // before the placing below, which would leave them standing in it.
    for (int i = 0; i < m_nOnPitch; ++i)
        if (CMatchPlayer* p = m_apSlots[i].get();
            p && (p->GetSpecialRole() == ROLE_FETCHER || p->GetSpecialRole() == ROLE_OFFSIDE_TRAP))
            p->SetSpecialRole(ROLE_NONE);
    if (byEvent == MATCHEVENT_DIRECTFREEKICK && pReferee && pReferee->GetRestartClub() == m_pOpponent &&
        GetZone(e.x, e.y) == 1)
        BuildWall(e);
    const uint8_t byRoutine = ChooseRoutine();
    const bool bShootOut = m_Engine.GetMatchPeriod() == MATCHPERIOD_SHOOTOUT;
    for (int i = 0; i < m_nOnPitch; ++i) {
        CMatchPlayer* p = m_apSlots[i].get();
        if (!p)
            continue;
        const int nLineUp = p->GetSquadPosition();
        CVector base = p->GetBasePosition();
        switch (p->GetSpecialRole()) {
        case ROLE_EVENT_PLAYER:
            base = e;
            break;
        case ROLE_SECOND_EVENT_PLAYER:
            base = second;
            break;
        case ROLE_NONE:
            if (bShootOut) {
                // The slot, not the number, decides the place here, and std::min keeps the index
                // within the eleven offsets.
                base = i == 0 ? CVector(100, 1684, 0)
                              : CVector(4500, m_bHome ? 4250 : 3250, 0) + kShootOutOffsets[std::min(i, 10)];
            } else if (byRoutine && nLineUp < SETPIECE_POINTS) {
                const CVector point(m_Routine.anPoints[nLineUp][0], m_Routine.anPoints[nLineUp][1], 0);
                base = m_bAttacksHighEnd ? point : CVector(PITCH_LENGTH - point.x, PITCH_WIDTH - point.y, 0);
            } else if (byEvent == MATCHEVENT_HALFTIME || byEvent == MATCHEVENT_FULLTIME) {
                base = GetTouchLinePoint();
            } else if (const MATCHLAYOUTENTRY* pEntry = nZone < 25 ? GetLayoutEntry(nLineUp) : nullptr) {
                p->SetPieces().SetFormationPosition(*pEntry, nOwnZone);
                base = m_bHasBall ? p->GetFormationSecond() : p->GetFormationStart();
            } else {
                // Reached for zones from 25 up and for a number that has no layout entry.
                base = GetFormationPoint(nLineUp, nOwnZone, m_bHasBall);
            }
            break;
        default:
            continue;  // the wall stays where it was built
        }
        p->SetBasePosition(base);
        p->SetNotInPlace(false);
        p->UpdateBasePosition();
    }
}

// Returns false and changes nothing when the man is not on the pitch, so callers can stop there.
// He stays in the squad array, and his role and seat are left to LeaveForBench.
bool CMatchClub::RemoveFromPitch(CMatchPlayer* pPlayer)
{
    int nSlot = -1;
    for (int i = 0; i < m_nOnPitch; ++i)
        if (m_apSlots[i].get() == pPlayer)
            nSlot = i;
    if (nSlot < 0) {
        DebugLog(6, "[CMatchClub::RemoveFromPitch] The player is not on the pitch");
        return false;
    }
    // With 11 on the pitch and a squad of 18, a man leaving slot 4 goes to slot 17 and those
    // behind him move down by one. The count falls to 10, so the first bench player, now in slot
    // 10, is still the first one past the pitch.
    std::rotate(m_apSlots + nSlot, m_apSlots + nSlot + 1, m_apSlots + m_nSquadCount);
    --m_nOnPitch;
    // Line-up and takers are renewed before a new restart player is chosen, since
    // ChooseEventPlayer reads both and could otherwise come back to the man who is leaving.
    RebuildLineUp();
    UpdateSetPieceTakers();
    CMatchReferee* pReferee = m_Engine.GetReferee();
    if (!pReferee)
        return true;
    // His restart role passes on to whoever is chosen now.
    if (pReferee->GetEventPlayer() == pPlayer) {
        pPlayer->SetChosenForRestart(false);
        CMatchPlayer* pNew = ChooseEventPlayer();
        pReferee->ReplaceEventPlayer(pNew);
        if (pNew) {
            pNew->SetSpecialRole(ROLE_EVENT_PLAYER);
            pNew->UpdateBasePosition();
        }
    }
    // Comes after the first replacement because ChooseSecondEventPlayer may leave out the
    // referee's event player, who has to be the new one by then.
    if (pReferee->GetSecondEventPlayer() == pPlayer) {
        CMatchPlayer* pNew = ChooseSecondEventPlayer();
        pReferee->ReplaceSecondEventPlayer(pNew);
        if (pNew) {
            pNew->SetSpecialRole(ROLE_SECOND_EVENT_PLAYER);
            pNew->UpdateBasePosition();
        }
    }
    return true;
}

void CMatchClub::LeaveForBench(CMatchPlayer* pPlayer, const CVector& seat)
{
    pPlayer->SetSpecialRole(ROLE_BENCH);
    pPlayer->SetDecision(DECISION_SUBSTITUTE_BENCH);
    pPlayer->SetBasePosition(seat);
    pPlayer->SetNotInPlace(false);
    // He cannot be brought on again: SubstitutePlayer and the bench search in
    // ReshapeAfterSendingOff both ask for this flag.
    pPlayer->SetAvailableSubstitute(false);
    pPlayer->SetChosenForRestart(false);
    pPlayer->UpdateBasePosition();
}

// Takes a man off with nobody coming on for him. A second call for the same man ends at
// RemoveFromPitch and sends no second incident.
void CMatchClub::TakePlayerOff(CMatchPlayer* pPlayer)
{
    if (!pPlayer || !RemoveFromPitch(pPlayer))
        return;
    if (pPlayer->IsInjured()) {
        ITEMMATCHEVENTINFORMATION& record = m_Engine.GetEventRecord();
        record.pPerson = pPlayer;
        record.pSecondPerson = nullptr;
        record.dwMatchTime = m_Engine.GetEngineClock();
        record.dwGameTime = m_Engine.GetMatchTime();
        record.byEvent = INCIDENT_INJURED_OFF;
        record.byDetail = 0;
        m_Engine.SendIncident();
    }
    LeaveForBench(pPlayer, GetTouchLinePoint());
}

void CMatchClub::CompleteSubstitution(CMatchPlayer* pPlayer)
{
    if (!pPlayer)
        return;
    const uint8_t byPosition = pPlayer->GetSelectedPosition();
    const int nLineUp = pPlayer->GetSquadPosition();
    if (!RemoveFromPitch(pPlayer))
        return;
    // Has to come before the reshaping: the man now lies among the slots searched there for a
    // substitute, and just his cleared flag keeps him from being picked.
    LeaveForBench(pPlayer, GetTouchLinePoint());
    if (!m_pSaveGame)
        ReshapeAfterSendingOff(byPosition, nLineUp);
    m_Counters.bySubstitutions++;
}

void CMatchClub::ReshapeAfterSendingOff(uint8_t byPosition, int nLeavingLineUp)
{
    if (byPosition == 14 || byPosition == 15)
        return;
    // He is off the pitch by now but still carries his number, which is how the vacancy is handed
    // on: a swap of numbers with him gives his place to another man.
    CMatchPlayer* pLeaving = GetPlayer(nLeavingLineUp, false);
    const int nPriority = GetPositionPriority(byPosition);
    auto swapNumbers = [this](CMatchPlayer* a, CMatchPlayer* b) {
        const uint8_t byA = a->GetSquadPosition();
        a->SetSquadPosition(b->GetSquadPosition());
        b->SetSquadPosition(byA);
        RebuildLineUp();
    };
    // Moves the gap to a place the side needs less. The best rated man for the position takes the
    // number, provided his own position has a higher priority value, and a rating of 0 does not
    // qualify.
    auto byPriorityRule = [&]() {
        CMatchPlayer* pBest = nullptr;
        int nBest = 0;
        for (int i = 0; i < m_nOnPitch; ++i) {
            CMatchPlayer* p = m_apSlots[i].get();
            if (!p || GetPositionPriority(p->GetSelectedPosition()) <= nPriority)
                continue;
            const int nRating = p->GetRecord() ? p->GetRecord()->GetRatingForPosition(byPosition) : 0;
            if (nRating > nBest)
                pBest = p, nBest = nRating;
        }
        if (pBest && pLeaving)
            swapNumbers(pBest, pLeaving);
    };
    if (!MaySubstitute()) {
        byPriorityRule();
        return;
    }
    CMatchPlayer* pHighest = nullptr;
    for (int i = 0; i < m_nOnPitch; ++i) {
        CMatchPlayer* p = m_apSlots[i].get();
        if (p && (!pHighest || GetPositionPriority(p->GetSelectedPosition()) >
                                   GetPositionPriority(pHighest->GetSelectedPosition())))
            pHighest = p;
    }
    // Starting from -1 lets in the first available man even at a rating of 0; later ones must beat
    // the best so far.
    int nBench = -1, nBestRating = 0;
    for (int i = m_nOnPitch; i < m_nSquadCount; ++i) {
        CMatchPlayer* p = m_apSlots[i].get();
        if (!p || !p->IsAvailableSubstitute())
            continue;
        if (byPosition == 0 && (p->GetNaturalPosition() == 0 || p->GetSelectedPosition() == 0)) {
            nBench = i;  // a goalkeeper on the bench goes in goal at once
            break;
        }
        const int nRating = p->GetRecord() ? p->GetRecord()->GetRatingForPosition(byPosition) : 0;
        if (nBench < 0 || nRating > nBestRating)
            nBench = i, nBestRating = nRating;
    }
    CMatchReferee* pReferee = m_Engine.GetReferee();
    if (pHighest && nBench >= 0 && pReferee && GetPositionPriority(pHighest->GetSelectedPosition()) >= nPriority) {
        // The player to be taken off carries the vacant number until the
        // substitution hands it to the bench player.
        if (pLeaving)
            swapNumbers(pLeaving, pHighest);
        // Looked up after the swap, because RebuildLineUp may have moved him to slot 0 if the
        // vacant number was the goalkeeper's. Bench slots are not moved by it, so nBench still
        // holds.
        int nOff = 0;
        for (int i = 0; i < m_nOnPitch; ++i)
            if (m_apSlots[i].get() == pHighest)
                nOff = i;
        // The substitute is given by his place on the bench: slot 13 with 10 men on the pitch is
        // 3.
        pReferee->RequestSubstitution(m_bHome ? 0 : 1, nBench - m_nOnPitch, nOff);
        return;
    }
    byPriorityRule();
}

// SubstitutePlayer raises this count without testing the limit, so whoever asks for a change has
// to ask here first.
bool CMatchClub::MaySubstitute() const
{
    return m_bySubstitutions < m_Engine.GetSubstitutionLimit();
}

void CMatchClub::SubstitutePlayer(int nOffSlot, int nOnSlot)
{
    CMatchPlayer* pOff = nOffSlot >= 0 && nOffSlot < m_nOnPitch ? GetSlot(nOffSlot) : nullptr;
    CMatchPlayer* pOn = nOnSlot >= m_nOnPitch ? GetSlot(nOnSlot) : nullptr;
    if (!pOff || !pOn || !pOn->IsAvailableSubstitute()) {
        DebugLog(6, "[CMatchClub::SubstitutePlayer] No substitution of slot %d by slot %d", nOffSlot, nOnSlot);
        return;
    }
    DebugLog(6, "[CMatchClub::SubstitutePlayer] On: %s, Off: %s",
             pOn->GetRecord() ? pOn->GetRecord()->GetShortName() : "?",
             pOff->GetRecord() ? pOff->GetRecord()->GetShortName() : "?");
    // Read while the man going off still has his number; after the exchange below it would be the
    // substitute's old one.
    pOn->SetRoamingRadius(GetFormationRoamingRadius(pOff->GetSquadPosition()));
    CMatchBall* pBall = m_Engine.GetBall();
    // At a stoppage the ball is taken from its holder, whoever he is, before the men change
    // places.
    if (pBall && pBall->GetHolder() && m_Engine.GetMatchEvent() != MATCHEVENT_NONE) {
        pBall->SetPossessor(nullptr);
        pBall->RecordTrajectory(m_Engine.GetEngineClock(), nullptr);
    }
    CMatchReferee* pReferee = m_Engine.GetReferee();
    const uint8_t byRole = pOff->GetSpecialRole();
    if (byRole == ROLE_EVENT_PLAYER && pReferee && pReferee->GetEventPlayer() == pOff) {
        pReferee->ReplaceEventPlayer(pOn);
        // The chosen flag moves along with the role, so that the squad still has its restart
        // player and the man going off no longer counts as one.
        pOn->SetChosenForRestart(pOff->IsChosenForRestart());
        pOff->SetChosenForRestart(false);
    } else if (byRole == ROLE_SECOND_EVENT_PLAYER && pReferee && pReferee->GetSecondEventPlayer() == pOff) {
        pReferee->ReplaceSecondEventPlayer(pOn);
    }
    pOn->SetSpecialRole(byRole);

    ITEMMATCHEVENTINFORMATION& record = m_Engine.GetEventRecord();
    m_Engine.RaiseMatchEvent(EVENT_SUBSTITUTION, pOff->Touches().GetMatchRating() < 41 ? 3 : 0, pOn, pOff);
    m_Engine.RaiseMatchEvent(EVENT_SUBSTITUTION, pOff->IsInjured() ? 2 : 1, pOn, pOff);
    // The incident lists and the match record read a substitution's person
    // as the one coming on and its second person as the one going off; an
    // injured player's own line comes first, so that his replacement is
    // still credited with coming on.
    record.byDetail = 0;
    if (pOff->IsInjured()) {
        record.pPerson = pOff;
        record.pSecondPerson = nullptr;
        record.byEvent = INCIDENT_INJURED_OFF;
        m_Engine.SendIncident();
    }
    record.pPerson = pOn;
    record.pSecondPerson = pOff;
    record.byEvent = INCIDENT_SUBSTITUTION;
    m_Engine.SendIncident();

    // The numbers change places: if 7 goes off for 14, the newcomer plays as 7 and the other keeps
    // 14. The kit check and RebuildLineUp below rely on the new numbers.
    const uint8_t byOffNumber = pOff->GetSquadPosition();
    pOff->SetSquadPosition(pOn->GetSquadPosition());
    pOn->SetSquadPosition(byOffNumber);
    if (pOn->GetSpecialRole() == ROLE_BENCH)
        pOn->SetSpecialRole(ROLE_NONE);
    pOn->Condition().ApplyWarmUpBonus();  // while his decision still tells how long he warmed up
    pOn->SetDecision(DECISION_POSITION_BASE);
    // Taken over before LeaveForBench replaces it with the seat, or the newcomer would be sent to
    // the bench.
    pOn->SetBasePosition(pOff->GetBasePosition());
    pOn->SetNotInPlace(false);
    pOn->StartComingOn();
    pOn->UpdateBasePosition();
    // The seat is that of nOnSlot, the slot he gets in the swap below.
    LeaveForBench(pOff, GetBenchSeat(nOnSlot));
    pOn->SetColour(pOff->GetColour());
    pOn->SetTookPart(true);
    pOn->SetAvailableSubstitute(false);
    // An outfield player going in goal gets the keeper's kit, a keeper
    // coming on outfield the side's shirt.
    const bool bInGoal = pOn->GetSquadPosition() == 0;
    if (bInGoal != pOn->WearsGoalkeeperKit())
        m_Engine.PlayerModels().DressPlayer(*this, *pOn, bInGoal);

    // One goes in for one, so the slots are simply exchanged and m_nOnPitch stays as it is, unlike
    // in RemoveFromPitch. If the newcomer has number 0, RebuildLineUp then sees that slot 0 holds
    // a goalkeeper.
    std::swap(m_apSlots[nOffSlot], m_apSlots[nOnSlot]);
    RebuildLineUp();
    ++m_bySubstitutions;
    m_Counters.bySubstitutions++;
    ApplyTeamOrders();
}
