// The footballer's contact with the ball: the strike that sends it towards
// his aim with the error his skill and the pressure on him allow, and the
// goalkeeper's save: how hard the shot is to stop and whether he catches,
// parries or dives.
#include "match/actors/CMatchPlayerKicking.h"
#include "match/actors/CMatchPlayer.h"

#include "common/DebugLog.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayerTouches.h"
#include "match/CMatchEngineRules.h"

#include <algorithm>
#include <cmath>

namespace {

// A player who has had the ball at his feet this long kicks whatever he chose.
constexpr uint32_t kLongestOnBallMs = 6000;

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kGravity = 981;

// Error in percent by rating / 10, then by pressure level.
constexpr int kPassError[10] = {18, 16, 14, 12, 10, 8, 6, 4, 2, 0};
constexpr int kPassPressureError[4] = {5, 8, 11, 14};
constexpr int kShotError[10] = {51, 47, 43, 39, 35, 31, 27, 23, 19, 15};
constexpr int kShotPressureError[4] = {10, 15, 20, 25};
constexpr int kHeaderError[10] = {33, 30, 27, 24, 21, 18, 15, 12, 9, 6};
constexpr int kHeaderPressureError[4] = {5, 9, 13, 17};
constexpr int kMovingTargetError = 20;
constexpr int kPenaltyError = -15;
// No footballer strikes a ball harder than this (cm/s): a short flight
// time asked of a long kick would otherwise send it off at any pace.
constexpr int32_t kFastestKick = 3400;

// Save difficulty by half seconds since the kick, and by the restart.
constexpr int kSaveTimeDifficulty[6] = {0, 0, -5, -10, -15, -20};
constexpr int kSaveEventDifficulty[MATCHEVENT_NEXTEVENT] = {0, 0, 0, 0, 0, 0, 0, 0, 10, 15, 0};
constexpr uint32_t kSaveReassessMs = 500;
// A keeper's handling below this makes a save harder by this share
// (percent) of the shortfall, times the share the shooter's own rating
// falls short of 100: a weak keeper misjudges the scuffed and bobbling
// shots of weak forwards that a good one reads, while a clean strike he
// sees coming like anyone else.
constexpr int kSureHandling = 60;
constexpr int kHandlingShortfallPercent = 35;
// Struck from within this (cm) of the goal, a shot is met by reflex: what
// his handling buys a keeper farther out, reading it and getting set, is
// worth this share (percent of his handling) less to the save.
constexpr int32_t kCloseShotRange = 1100;
constexpr int kCloseShotHandlingPercent = 20;
// A shot slower than this (cm/s), or met within this reach (cm) of his
// middle, he takes in his arms.
constexpr int32_t kHoldablePace = 1500;
// A shot met above this (cm), over the bar with a ball's breadth, is no
// save for him to make.
constexpr int32_t kHighestSave = 310;
constexpr int32_t kHoldableReach = 100;
// A parry met from this height (cm) goes over the bar; a lower one round
// the post, aimed this far (cm) from the middle of the goal on its line, at
// least at this pace (cm/s).
constexpr int32_t kTipOverHeight = 150;
constexpr int32_t kPalmWide = 800;
constexpr int32_t kPalmPace = 1000;

constexpr uint8_t kKickKindHeader = 2;
constexpr uint8_t kActionCatchInPlace = 9;
constexpr uint8_t kActionDivingSave = 33;
constexpr uint8_t kActionCatch = 43;
constexpr uint8_t kActionParry = 54;
constexpr uint8_t kMoveTypeSaving = 10;
constexpr uint8_t kMoveTypeHolding = 8;
// Kick animations: along the ground short and long, chipped short and long,
// the throw-in and the goalkeeper's punt.
constexpr uint8_t kActionShortKick = 20;
constexpr uint8_t kActionLongKick = 21;
constexpr uint8_t kActionShortChip = 22;
constexpr uint8_t kActionLongChip = 23;
constexpr uint8_t kActionThrowIn = 24;
constexpr uint8_t kActionKeeperPunt = 25;
// The match events a restart's kick raises, and the lengths that make a
// throw long and a corner aimed outside the area played short rather than
// to the edge of the box.
constexpr uint8_t kEventKickOff = 4;
constexpr uint8_t kEventThrowIn = 22;
constexpr uint8_t kEventCornerTaken = 24;
constexpr uint8_t kDetailLongThrow = 1;
constexpr uint8_t kDetailCornerSwungIn = 0;
constexpr uint8_t kDetailCornerShort = 1;
constexpr uint8_t kDetailCornerToEdgeOfBox = 2;
constexpr int32_t kLongThrowLength = 1800;
constexpr int32_t kShortCornerLength = 1500;

int32_t Distance2D(const CVector& a, const CVector& b)
{
    return IntegerRoot(a.SquaredDistance2D(b));
}

int RatingTable(const int (&table)[10], int nRating)
{
    return table[std::clamp(nRating / 10, 0, 9)];
}

// One draw of the error spread: -e .. e - 1.
int ErrorDraw(int e)
{
    return plat::rand() % (2 * e) - e;
}

double AngleDraw(int e)
{
    return ErrorDraw(e) * kPi / 400.0;
}

// The angle error: two rounds of a draw that stops at -pi/4, the second
// only while the first stayed below pi/4.
double AngleError(int e)
{
    auto round = [e]() { return AngleDraw(e) <= -kPi / 4 ? -kPi / 4 : AngleDraw(e); };
    const double fFirst = round();
    return fFirst < kPi / 4 ? round() : kPi / 4;
}

uint8_t CauseOf(uint8_t byDecision)
{
    switch (byDecision) {
    case DECISION_PASS: return BALLCAUSE_PASS;
    case DECISION_CROSS: return BALLCAUSE_CROSS;
    case DECISION_SHOOT: return BALLCAUSE_SHOT;
    case DECISION_LONG_BALL: return BALLCAUSE_LONGBALL;
    case DECISION_CLEAR: return BALLCAUSE_CLEARANCE;
    default: return BALLCAUSE_NONE;
    }
}

}  // namespace

double CMatchPlayerKicking::DrawAngleError(int nError)
{
    return nError > 0 ? AngleError(nError) : 0.0;
}

int CMatchPlayerKicking::GetKickError() const
{
    const int nPressure = std::min<int>(m_Player.m_byPressureLevel, 3);
    int e = 0;
    if (m_Player.m_byKickKind == kKickKindHeader) {
        e = RatingTable(kHeaderError, m_Player.m_abyRatings[RATING_HEADING_IN_PLAY]) + kHeaderPressureError[nPressure];
    } else {
        switch (m_Player.m_byDecision) {
        case DECISION_PASS: case DECISION_CROSS: case DECISION_LONG_BALL:
            e = RatingTable(kPassError, m_Player.m_abyRatings[RATING_PASSING_IN_PLAY]) + kPassPressureError[nPressure];
            break;
        case DECISION_SHOOT:
            e = RatingTable(kShotError, m_Player.m_abyRatings[RATING_SHOOTING_IN_PLAY]) + kShotPressureError[nPressure];
            break;
        case DECISION_CLEAR:
            break;
        default:
            DebugLog(6, "[CMatchPlayer::KickBall] Invalid aim: %d", m_Player.m_byDecision);
            break;
        }
    }
    if (m_Player.m_bMovingTarget)
        e += kMovingTargetError;
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    if (byEvent != MATCHEVENT_NONE && m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER && byEvent == MATCHEVENT_PENALTY)
        e += kPenaltyError;
    return e;
}

bool CMatchPlayerKicking::IsKickAllowed() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return false;
    if (m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE) {
        const CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
        return m_Player.m_bySpecialRole != ROLE_EVENT_PLAYER || !pReferee ||
               m_Player.m_byKickSafety >= pReferee->GetRestartPatience();
    }
    if (pBall->IsHeldInHands()) {
        // Never in the first two seconds, then ever less fussy; gone by five.
        static constexpr int kHeldThresholds[6] = {101, 100, 80, 50, 0, 0};
        const float fHeld = pBall->GetHeldSeconds();
        if (fHeld > 5.0f)
            return true;
        return m_Player.m_byKickSafety > kHeldThresholds[std::clamp(int(fHeld), 0, 5)];
    }
    if (m_Player.m_pClub->IsInPenaltyArea(m_Player.m_vPosition, false) && !m_Player.Decisions().CanHandleBall())
        return true;
    return m_Player.m_byKickSafety >
               m_Player.Touches().GetKickTriggerRating(m_Player.m_byDecision, m_Player.m_byOnBallPressure) ||
           m_Player.m_Engine.GetMatchTime() - m_Player.m_dwPossessionTime > kLongestOnBallMs;
}

bool CMatchPlayerKicking::IsReadyToKick()
{
    if (!m_Player.m_bHasBall)
        return false;
    switch (m_Player.m_byDecision) {
    case DECISION_PASS:
    case DECISION_CROSS:
    case DECISION_SHOOT:
    case DECISION_CLEAR:
    case DECISION_LONG_BALL: return IsKickAllowed() && StartKick();
    default: return false;
    }
}

bool CMatchPlayerKicking::StartKick()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || !m_Player.m_pModel)
        return false;
    const CVector aim = m_Player.GetTarget();
    const bool bShort = Distance2D(pBall->GetPosition(), aim) < 1500;
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    const bool bTaker = m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER && byEvent != MATCHEVENT_NONE;
    uint8_t byKick = bShort ? kActionShortKick : kActionLongKick, byFallback = 0;
    auto chipped = [&](bool bChip) {
        byKick = bChip ? kActionShortChip : kActionLongChip;
        byFallback = bChip ? kActionShortKick : kActionLongKick;
    };
    if (m_Player.m_byKickKind == 3) {
        byKick = kActionThrowIn;
    } else if (m_Player.m_byKickKind == 4) {
        const int32_t d = Distance2D(pBall->GetPosition(), aim);
        byKick = d < 1000 ? kActionShortKick : d < 2000 ? kActionKeeperPunt : kActionLongKick;
    } else if (bTaker && (byEvent == MATCHEVENT_GOALKICK || byEvent == MATCHEVENT_CORNER)) {
        chipped(bShort);
    } else if (bTaker && (byEvent == MATCHEVENT_FREEKICK || byEvent == MATCHEVENT_DIRECTFREEKICK)) {
        if (!bShort)
            chipped(false);
        else if (plat::rand() % 100 < 10)
            chipped(true);
        else
            byKick = kActionShortKick;
    } else if (bTaker && byEvent == MATCHEVENT_PENALTY) {
        chipped(aim.z < 30 && plat::rand() % 100 < 50);
    }
    const float fAim = float(m_Player.m_vPosition.GetAngleTo(aim));
    float fRest = 0.0f;
    if (!m_Player.SelectActionByHeadingChange(byKick, fAim, &fRest) &&
        !(byFallback && m_Player.SelectActionByHeadingChange(byFallback, fAim, &fRest))) {
        const bool bInHands = pBall->GetHolder() == (&m_Player) && pBall->IsHeldInHands();
        m_Player.InstallMoveCycle(bInHands                     ? kMoveTypeHolding
                                  : m_Player.m_byMoveType == 3 ? 2
                                                               : 0,
                                  CMatchPlayer::kDefaultFrameTime);
        return false;
    }
    const double fTurn = WrapAngle(double(fAim) - m_Player.m_fFacing);
    if (std::fabs(fTurn) < kPi / 4)
        m_Player.m_fFacing = float(WrapAngle(m_Player.m_fFacing + fTurn));
    if (m_Player.m_pDecisionPartner)
        m_Player.m_pDecisionPartner->SetAimOverride(AIMOVERRIDE_AWAIT_PASS, (&m_Player));
    m_Player.SetAction(ACTION_KICKING);
    m_Player.m_dwLastKickTime = m_Player.m_Engine.GetMatchTime();
    m_Player.SetBallControl(1);
    return true;
}

CVector CMatchPlayerKicking::GetKickVelocity() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return CVector();
    const CVector aim = m_Player.GetTarget();
    const CVector d = aim - pBall->GetPosition();
    const int32_t h = HorizontalLength(d);
    const bool bGround = aim.z == 0 && h < CMatchPlayer::kLongestGroundKick;

    // The free ball's pull: gravity once it is lofted, the curl, and the
    // rolling friction or air drag that slows it along the kick, so that
    // the ball reaches its aim in the flight time instead of dying short.
    CVector a = bGround ? CVector() : CVector(0, 0, -kGravity);
    if (m_Player.m_bCurl)
        a = a + m_Player.m_vCurl;
    if (h > 0) {
        const double fDrag = bGround ? CMatchBall::kRollingFriction : CMatchBall::kAirDrag;
        a = a - CVector(TruncateToInt(d.x * fDrag / h), TruncateToInt(d.y * fDrag / h), 0);
    }
    const float t = m_Player.m_fFlightTime > 0.0f ? m_Player.m_fFlightTime : 0.001f;
    CVector v, fall;
    d.DivideByFloat(t, v);
    a.Scale(t * 0.5f, fall);
    v = v - fall;
    if (m_Player.m_byDecision == DECISION_PASS && m_Player.m_pDecisionPartner &&
        m_Player.m_pDecisionPartner->GetSquadPosition() != 0)
        v.ScaleBy(1.2f, v);

    const int32_t nKindLimit = m_Player.m_aKicks[m_Player.m_byKickKind].nMaxVerticalSpeed;
    v.z = bGround ? std::min(v.z / 4, nKindLimit) : std::min(v.z, nKindLimit);
    const int32_t nDecisionLimit = m_Player.KickChoice().GetMaximumVerticalKickSpeed(m_Player.m_byDecision);
    v.z = std::clamp(v.z, -nDecisionLimit, nDecisionLimit);
    return v;
}

void CMatchPlayerKicking::KickBall()
{
    CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall)
        return;
    m_Player.SetPieces().AdvanceSetPieceRoutine();
    m_Player.KickChoice().ChoosePassAgainAtStrike();
    CVector v = GetKickVelocity();
    if (m_Player.m_bCurl)
        pBall->SetExtraVelocity(m_Player.m_vCurl);
    pBall->SetPossessor(nullptr);
    m_Player.SetBallControl(0);
    pBall->StartBallInfo(CauseOf(m_Player.m_byDecision), (&m_Player));
    CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
    // No restart is taken before the card for its foul is shown: a kick
    // begun before the whistle took the free kick at once, and the card
    // came seconds later in open play, never told.
    const bool bTakesRestart = pReferee && m_Player.m_bySpecialRole == ROLE_EVENT_PLAYER &&
                               m_Player.m_Engine.GetMatchEvent() != MATCHEVENT_NONE &&
                               pReferee->GetEventPlayer() == (&m_Player) && pReferee->GetCardLevel() == 0;

    const int e = GetKickError();
    if (e > 0) {
        v.z = TruncateToInt((ErrorDraw(e) + 100) * 0.01 * v.z);
        const double fDirection = WrapAngle(std::atan2(double(v.x), double(v.y)) + AngleError(e));
        int32_t nHorizontal = HorizontalLength(v);
        const int f = plat::rand() % 100 < 50 ? 25 : 100;
        const int m = f * e / 100;
        if (m > 0)
            nHorizontal = TruncateToInt(double(plat::rand() % (2 * m) - m + 100) * nHorizontal / 100.0);
        v.x = TruncateToInt(std::sin(fDirection) * nHorizontal);
        v.y = TruncateToInt(std::cos(fDirection) * nHorizontal);
    }
    const double fPace = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (fPace > kFastestKick) {
        // In doubles: a wild kick's components times the limit overflow an int.
        const auto scaled = [fPace](int32_t n) { return TruncateToInt(double(n) * kFastestKick / fPace); };
        v = CVector(scaled(v.x), scaled(v.y), scaled(v.z));
    }
    pBall->SetVelocity(v);
    pBall->RecordTrajectory(m_Player.m_Engine.GetMatchTime(), (&m_Player));
    // Judged while the restart is still on, so that nobody is offside from
    // a throw-in, a goal kick or a corner.
    m_Player.m_Engine.Rules().CheckOffside((&m_Player));
    // A ball met on the move may have come off his arm on the way.
    if (m_Player.m_bMovingTarget)
        m_Player.m_Engine.Rules().CheckHandball((&m_Player));
    // The taker playing the ball at a restart puts it back in play.
    if (bTakesRestart) {
        RaiseSetPieceEvent(HorizontalLength(m_Player.GetTarget() - pBall->GetPosition()));
        pReferee->OnRestartTaken();
    }
    m_Player.SetAction(ACTION_HAS_KICKED);
    m_Player.m_bMovingTarget = false;
}

void CMatchPlayerKicking::RaiseSetPieceEvent(int32_t nKickLength)
{
    uint8_t byCode = 0;
    uint8_t byDetail = 0;
    switch (m_Player.m_Engine.GetMatchEvent()) {
    case MATCHEVENT_THROWIN:
        if (nKickLength <= kLongThrowLength)
            return;
        byCode = kEventThrowIn;
        byDetail = kDetailLongThrow;
        break;
    case MATCHEVENT_CORNER:
        // Told by where it is aimed: a near-post ball is as short as a
        // ball pulled back, but it goes into the area.
        byCode = kEventCornerTaken;
        if (m_Player.m_pOpponentClub && m_Player.m_pOpponentClub->IsInPenaltyArea(m_Player.GetTarget(), false))
            byDetail = kDetailCornerSwungIn;
        else
            byDetail = nKickLength <= kShortCornerLength ? kDetailCornerShort : kDetailCornerToEdgeOfBox;
        break;
    case MATCHEVENT_KICKOFF: {
        CMatchReferee* pReferee = m_Player.m_Engine.GetReferee();
        if (!pReferee || !pReferee->TakeKickOffAnnouncement())
            return;
        byCode = kEventKickOff;
        switch (m_Player.m_Engine.GetMatchPeriod()) {
        case MATCHPERIOD_SECONDHALF: byDetail = 1; break;
        case MATCHPERIOD_EXTRATIMEFIRSTHALF: byDetail = 2; break;
        case MATCHPERIOD_EXTRATIMESECONDHALF: byDetail = 3; break;
        default: byDetail = 0; break;
        }
        break;
    }
    default:
        return;
    }
    m_Player.m_Engine.RaiseMatchEvent(byCode, byDetail, (&m_Player), nullptr);
}

const SAVEASSESSMENT& CMatchPlayerKicking::AssessSave(int32_t nReach)
{
    const uint32_t dwNow = m_Player.m_Engine.GetMatchTime();
    if (m_Player.m_bSaveAssessed && dwNow - m_Player.m_dwSaveAssessedAt <= kSaveReassessMs)
        return m_Player.m_Save;
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const CMatchPerson* pLast = pBall ? pBall->GetLastKicker() : nullptr;
    const CMatchPlayer* pKicker =
        pLast && pLast->GetPersonType() == PERSONTYPE_FOOTBALLER ? static_cast<const CMatchPlayer*>(pLast) : nullptr;
    const int nShooting = pKicker ? pKicker->GetRating(RATING_SHOOTING_IN_PLAY) : 0;
    const int nHandling = m_Player.m_abyRatings[RATING_HANDLING_IN_PLAY];
    const uint8_t byEvent = m_Player.m_Engine.GetMatchEvent();
    int nDifficulty;
    if (byEvent == MATCHEVENT_PENALTY) {
        nDifficulty = 80 + nShooting / 5 - nHandling / 5;
    } else {
        int nBase = nReach < 400 ? 5 + 40 * nReach / 400 : 45;
        nBase += kSaveEventDifficulty[std::min<int>(byEvent, MATCHEVENT_NEXTEVENT - 1)];
        // The time the shot has been on its way when it reaches him: read as
        // soon as it comes at him, it had hardly left the boot, and a shot
        // that takes a second and a half to arrive was as hard to stop as one
        // struck from close in.
        uint32_t dwSinceKick = pKicker ? dwNow - pKicker->GetLastKickTime() : 0;
        if (pKicker && m_Player.m_fInterceptTimeFactor > 0.0f)
            dwSinceKick += uint32_t(TruncateToInt(m_Player.m_fInterceptTimeFactor * 1000.0f));
        nBase += kSaveTimeDifficulty[std::min<uint32_t>(dwSinceKick / 500, 5)];
        nDifficulty = TruncateToInt(double(nShooting * 50 - nHandling * 100 + 10000) * nBase / 10000.0) +
                      std::max(0, kSureHandling - nHandling) * kHandlingShortfallPercent * (100 - nShooting) / 10000;
        if (IsCloseShot())
            nDifficulty += nHandling * kCloseShotHandlingPercent / 100;
    }
    m_Player.m_Save.nDifficulty = nDifficulty;
    m_Player.m_Save.nSuccess = nDifficulty > 100 ? 0 : nDifficulty < 0 ? 100 : 100 - nDifficulty;
    m_Player.m_Save.bSucceeds = plat::rand() % 100 < m_Player.m_Save.nSuccess;
    m_Player.m_Save.bCaught = plat::rand() % 110 < m_Player.m_Save.nSuccess;
    m_Player.m_bSaveAssessed = true;
    m_Player.m_dwSaveAssessedAt = dwNow;
    DebugLog(0,
             "[CMatchPlayer::TrySavingBall] Successful: %d, Caught: %d, Difficulty: %d, Target Time: %d, Shooting: %d, "
             "Handling: %d",
             int(m_Player.m_Save.bSucceeds), int(m_Player.m_Save.bCaught), nDifficulty,
             TruncateToInt(m_Player.m_fInterceptTimeFactor * 1000.0), nShooting, nHandling);
    return m_Player.m_Save;
}

bool CMatchPlayerKicking::IsCloseShot() const
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const BALLTOUCHRECORD* pTouch = pBall ? pBall->GetCurrentTouch() : nullptr;
    if (!pTouch || pTouch->byCause != BALLCAUSE_SHOT)
        return false;
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    return pTouch->vStart.SquaredDistance2D(goal) < int64_t(kCloseShotRange) * kCloseShotRange;
}

CVector CMatchPlayerKicking::GetSavePoint() const
{
    // Where the ball will be when he meets it, at its height then: the
    // meeting point on its way is measured across the ground only.
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || m_Player.m_fInterceptTimeFactor <= 0.0f)
        return m_Player.m_vInterceptPoint;
    return pBall->PredictPosition(m_Player.m_fInterceptTimeFactor, false);
}

bool CMatchPlayerKicking::CatchBall()
{
    if (!m_Player.SelectSaveAnimationAtPoint(kActionCatch, GetSavePoint(), 2, m_Player.m_fInterceptTimeFactor, false))
        return false;
    m_Player.SetAction(ACTION_CATCHING);
    return true;
}

bool CMatchPlayerKicking::ParryBall()
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const CVector point = GetSavePoint();
    if (!pBall || !m_Player.SelectSaveAnimationAtPoint(kActionParry, point, 2, m_Player.m_fInterceptTimeFactor, false))
        return false;
    m_Player.SetAction(ACTION_PARRYING);
    m_Player.m_vDeflection = GetParryDeflection(pBall->GetVelocity(), point);
    return true;
}

CVector CMatchPlayerKicking::GetParryDeflection(const CVector& velocity, const CVector& point) const
{
    CVector push;
    velocity.Scale(0.5f, push);
    CVector goal;
    m_Player.m_pClub->GetGoalPosition(goal);
    const bool bLowGoal = m_Player.m_pClub->AttacksHighEnd();
    if (point.z < kTipOverHeight) {
        // Low, he palms it round the post, turning it on its way: pushed
        // back out in front of him it fell to the forwards following in.
        // The post is the one on the side where it would have crossed his
        // line.
        const int32_t nToLine = std::abs(goal.x - point.x);
        const int32_t nGoalwards = bLowGoal ? -velocity.x : velocity.x;
        const int64_t nAtLine =
            nGoalwards > 0 ? point.y + int64_t(velocity.y) * nToLine / nGoalwards : int64_t(point.y);
        const int32_t nSide = nAtLine >= goal.y ? 1 : -1;
        const int32_t nPace = std::max(kPalmPace, HorizontalLength(push));
        const double a = point.GetAngleTo(CVector(goal.x, goal.y + nSide * kPalmWide, 0));
        return CVector(TruncateToInt(std::sin(a) * nPace), TruncateToInt(std::cos(a) * nPace), push.z);
    }
    // High, he tips it over the bar.
    const int32_t nWide = point.y >= goal.y ? 1 : -1;
    push.z += 500;
    const int32_t nAway = plat::rand() % 800;
    push.x += bLowGoal ? nAway : -nAway;
    // Half the shot's pace kept on towards the goal carried the ball in
    // behind him from a parry near his line. It goes on only when it is
    // tipped over the bar (behind for a corner); else that part goes wide
    // off his palm: round his post when that carries it clear of the mouth,
    // else along his line.
    const int32_t nTowards = bLowGoal ? -push.x : push.x;
    if (nTowards > 0 && !ClearsGoalMouth(push, point, nTowards, goal)) {
        push.y += nWide * nTowards;
        if (!ClearsGoalMouth(push, point, nTowards, goal))
            push.x = 0;
    }
    return push;
}

bool CMatchPlayerKicking::ClearsGoalMouth(const CVector& push, const CVector& point, int32_t nTowards,
                                          const CVector& goal)
{
    // The mouth with a ball's margin beyond its posts and bar, reached
    // within half a second.
    constexpr int32_t kBarClear = 320;
    constexpr double kGravity = 981.0;
    const double t = double(std::abs(goal.x - point.x)) / nTowards;
    if (t > 0.5)
        return false;  // too slow to be carried behind
    const double y = point.y + push.y * t;
    const double z = point.z + push.z * t - kGravity * t * t / 2;
    return std::fabs(y - goal.y) > GOAL_MOUTH_HALF_WIDTH || z > kBarClear;
}

bool CMatchPlayerKicking::TrySavingBall(int32_t nReach)
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    if (!pBall || pBall->GetVelocity() == CVector())
        return false;
    const CVector toMe = m_Player.m_vPosition - pBall->GetPosition();
    const CVector& v = pBall->GetVelocity();
    if (int64_t(v.x) * toMe.x + int64_t(v.y) * toMe.y < 1 || !m_Player.Decisions().CanHandleBall() ||
        m_Player.Goalkeeper().LetsShotGo())
        return false;
    const SAVEASSESSMENT save = AssessSave(nReach);
    const uint8_t byMoveType = m_Player.m_byMoveType;
    m_Player.m_byMoveType = kMoveTypeSaving;
    // Standing in his pose, on his way or turning, he does not finish that
    // first: the save is timed from now and goes in at once.
    m_Player.m_bSaveCutsIn = MayBreakOffForSave(m_Player.m_byAction);
    const bool bStarted = StartSave(save);
    if (bStarted && m_Player.m_bSaveCutsIn)
        m_Player.m_bReinstall = true;
    m_Player.m_bSaveCutsIn = false;
    if (!bStarted)
        m_Player.m_byMoveType = byMoveType;
    return bStarted;
}

bool CMatchPlayerKicking::MayBreakOffForSave(uint8_t byAction)
{
    switch (byAction) {
    case ACTION_NOTHING: case ACTION_MOVING: case ACTION_STOPPING: case ACTION_TURNING: case ACTION_STEPPING:
    case ACTION_TRANSITION:
        return true;
    default:
        return false;
    }
}

bool CMatchPlayerKicking::StartSave(const SAVEASSESSMENT& save)
{
    const CMatchBall* pBall = m_Player.m_Engine.GetBall();
    const bool bOpenPlay = m_Player.m_Engine.GetMatchEvent() == MATCHEVENT_NONE;
    // A shot that came off a defender on its way is still a shot to him: only
    // holding out for a clean one, he stood and watched every deflection in.
    // Its height is judged where he meets it: by its height now, a shot
    // rising over 2 m before it dipped under the bar was never dived for
    // until it came too close to reach in time.
    const uint8_t byCause = pBall->GetLastCause();
    const bool bShot = bOpenPlay && m_Player.m_bySquadPosition == 0 &&
                       (byCause == BALLCAUSE_SHOT || byCause == BALLCAUSE_DEFLECTION) &&
                       GetSavePoint().z < kHighestSave;
    // A keeper holds a shot he can take at his body or one that comes
    // softly; a hard one he must reach for he palms away rather than spill
    // it at a forward's feet.
    const bool bHolds =
        save.bCaught && (pBall->GetSpeed() < kHoldablePace ||
                         m_Player.m_vPosition.SquaredDistance2D(GetSavePoint()) < kHoldableReach * kHoldableReach);
    // The catch in place is not timed to the ball: it is no save for a
    // keeper who could start it only after what is left of a step or a turn.
    if (save.bSucceeds && (bHolds || !bShot) && (m_Player.m_bSaveCutsIn || !m_Player.m_bSavingWhileBusy) &&
        m_Player.SelectSaveAnimation(kActionCatchInPlace, 2, false)) {
        m_Player.SetAction(ACTION_CATCHING);
        return true;
    }
    if (bShot) {
        if (save.bSucceeds) {
            const bool bSaved = bHolds ? (CatchBall() || ParryBall()) : (ParryBall() || CatchBall());
            if (bSaved)
                return true;
            if (m_Player.SelectSaveAnimationAtPoint(kActionDivingSave, GetSavePoint(), 4,
                                                    m_Player.m_fInterceptTimeFactor, false)) {
                m_Player.SetAction(ACTION_CONTROLLING);
                return true;
            }
        } else if (pBall->GetPosition().z < 150 && m_Player.m_fInterceptTimeFactor >= 0.1f &&
                   m_Player.m_fInterceptTimeFactor <= 0.75f) {
            // Beaten, he goes down all the same.
            const float fAngle = float(m_Player.m_vPosition.GetAngleTo(m_Player.m_vInterceptPoint));
            float fRest = 0.0f;
            if (m_Player.SelectActionByHeadingChange(kActionParry, fAngle, &fRest)) {
                m_Player.SetAction(ACTION_DIVING);
                return true;
            }
        }
    }
    return false;
}
