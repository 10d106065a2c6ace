// CMatchPerson's animation requests and movement: the speed grades, the move
// type a decision asks for, steps, transitions, cycles, arrivals and standing
// turns. Each writes the one request that UpdateAnimation installs when the
// model's current animation ends.
#include "match/actors/CMatchPerson.h"

#include "common/DebugLog.h"
#include "platform/Random.h"
#include "match/CMatchEngine.h"
#include "render3d/CAnimationManager.h"
#include "render3d/CObjectData.h"
#include "match/CMatchEngineCamera.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979323846f;
// 45 degrees, an eighth of a full turn: the "quarter" is of pi, not of a circle.
constexpr float kQuarter = kPi / 4;
// An arrival move may be stretched to at most one and a half times the distance it naturally
// covers.
constexpr float kArrivalFactor = 1.5f;
// In radians, about 23 degrees. Smaller differences in facing get no turn animation.
constexpr float kTurnDeadZone = 0.4f;
constexpr uint16_t kMinFrameTime = 20;
constexpr uint16_t kMaxFrameTime = 45;
// Must rise from grade to grade, because BuildSpeedGrades walks the limits below forward only.
constexpr uint8_t kGradePercent[CMatchPerson::kGrades] = {30, 40, 50, 65, 75, 80, 85, 90, 95, 100};
constexpr uint8_t kHeadingAndScale = ANIMREQ_USE_START_HEADING | ANIMREQ_SCALE_Z;
// Pointer steering: within this distance of the view's centre the person
// stands; each further step of this size is one speed grade more.
constexpr float kInputDeadZone = 40.0f;
constexpr float kInputGradeStep = 80.0f;

// A row applies to speeds up to and including nUpTo.
struct GradeLimit {
    uint8_t byMoveType;
    int32_t nUpTo;
};
// One table for each GRADES_ value, in that order. Limits must ascend and the last row must catch
// everything, hence INT_MAX.
const std::vector<GradeLimit> kGradeLimits[CMatchPerson::GRADE_TABLES] = {
    {{MOVETYPE_WALK, 300}, {MOVETYPE_JOG, 500}, {MOVETYPE_RUN, INT_MAX}},
    {{MOVETYPE_DRIBBLE_WALK, 300}, {MOVETYPE_DRIBBLE_JOG, 600}, {MOVETYPE_DRIBBLE_RUN, INT_MAX}},
    {{MOVETYPE_HOLD_WALK, INT_MAX}},
    {{MOVETYPE_LIMP, INT_MAX}},
};

float Wrap(float fAngle)
{
    return float(WrapAngle(fAngle));
}

uint16_t ClampFrameTime(uint32_t dwMs)
{
    return uint16_t(dwMs < kMinFrameTime ? kMinFrameTime : dwMs > kMaxFrameTime ? kMaxFrameTime : dwMs);
}

const CAnimationLibrary& Library()
{
    return CMatchPerson::GetAnimationLibrary();
}

// Sets the value and its flag together and leaves the request's other flags alone.
void SetHeading(ANIMATIONREQUEST& request, float fHeading)
{
    request.flags |= ANIMREQ_USE_START_HEADING;
    request.startHeading = Wrap(fHeading);
}

}  // namespace

// PlanStep compares this with the distance to the target, so in effect it is how far away a target
// may lie and still be reached by a single step.
int32_t CMatchPerson::GetMoveSpeed(uint8_t byStepDirection)
{
    return byStepDirection <= STEP_BACKWARD ? 200 : 300;
}

// With these values BuildSpeedGrades arrives at a pace of 650 without the ball and 550 with it.
void CMatchPerson::GetPaceAttributes(int32_t* pnFirst, int32_t* pnMean) const
{
    *pnFirst = 50;
    *pnMean = 50;
}

void CMatchPerson::ClearAnimationRequest(ANIMATIONREQUEST& request)
{
    request = ANIMATIONREQUEST();
    request.frameTime = kDefaultFrameTime;
}

// Replaces whatever request was waiting, so the last call before the installation wins. The move
// type given here is the one the person will be in once the animation has ended.
void CMatchPerson::TakeRequest(const ANIMATIONREQUEST& request, uint8_t byEventKind, uint8_t byNextMoveType)
{
    m_Request = request;
    // The action's event kind tells the model how to report its ball
    // contact frames (receiving, releasing, striking).
    m_Request.handledObjectMode = byEventKind;
    m_byRequestEventKind = byEventKind;
    m_byNextMoveType = byNextMoveType;
    m_bRequestPending = true;
}

// Returns true in every case so that the selecting methods can pass the result straight on.
bool CMatchPerson::TakeActionRecord(const ACTIONENTRY& entry, const ACTIONRECORD& record)
{
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    request.animation = record.wAnimation;
    TakeRequest(request, entry.byEventKind, record.byEndMoveType);
    return true;
}

// Plays the current move type's template and stays in that type. Without a template nothing is
// written and an earlier request stays as it was.
void CMatchPerson::InstallMoveTypeTemplate()
{
    const MOVETYPEENTRY* pEntry = Library().GetMoveType(m_byMoveType);
    if (!pEntry || pEntry->wTemplate == NO_TEMPLATE_ANIMATION)
        return;
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    request.animation = pEntry->wTemplate;
    TakeRequest(request, 0, m_byMoveType);
}

// The pending flag takes the result of the transition. A person already in his standing type gets
// false from ChooseTransition, and that also drops a request that was waiting.
bool CMatchPerson::InstallStandingTransition()
{
    m_bRequestPending =
        ChooseTransition(m_byMoveType, CAnimationLibrary::GetStandingMoveType(m_byMoveType), kDefaultFrameTime);
    return m_bRequestPending;
}

// Does not look at the record's start move type, so the caller must know that the action suits the
// current pose. On false the earlier request is untouched.
bool CMatchPerson::SelectRandomAction(uint8_t byAction)
{
    const ACTIONENTRY* pEntry = Library().GetAction(byAction);
    if (!pEntry || pEntry->records.empty())
        return false;
    return TakeActionRecord(*pEntry, pEntry->records[size_t(plat::rand()) % pEntry->records.size()]);
}

// Takes the first record that starts from the current move type, so the order of the records
// decides between several.
bool CMatchPerson::SelectActionOfMoveType(uint8_t byAction)
{
    const ACTIONENTRY* pEntry = Library().GetAction(byAction);
    if (!pEntry) {
        DebugLog(6, "[CMatchPerson::SelectActionOfMoveType] Invalid Action Type: %d", byAction);
        return false;
    }
    for (const ACTIONRECORD& record : pEntry->records)
        if (record.byStartMoveType == m_byMoveType)
            return TakeActionRecord(*pEntry, record);
    return false;
}

// Goes through the records in random order and takes the first that starts from the current move
// type. With bTest set, its predicted end must also be free ground.
bool CMatchPerson::SelectActionOfMoveType(uint8_t byAction, bool bTest, bool bInPenaltyArea)
{
    const ACTIONENTRY* pEntry = Library().GetAction(byAction);
    if (!pEntry) {
        DebugLog(6, "[CMatchPerson::SelectActionOfMoveType] Invalid Action Type: %d", byAction);
        return false;
    }
    const size_t nCount = pEntry->records.size();
    std::vector<bool> tried(nCount, false);
    for (size_t nTried = 0; nTried < nCount; ++nTried) {
        size_t r = size_t(plat::rand()) % nCount;
        // Draws again until an untried record comes up. The outer loop runs once for each record,
        // so at least one is still untried here and the draw can end.
        while (tried[r])
            r = size_t(plat::rand()) % nCount;
        tried[r] = true;
        const ACTIONRECORD& record = pEntry->records[r];
        if (record.byStartMoveType != m_byMoveType)
            continue;
        // Without a model no end can be predicted, and the record is taken untested.
        if (bTest && m_pModel) {
            // m_Candidate serves as scratch here; a rejected record leaves m_Request unchanged.
            ClearAnimationRequest(m_Candidate);
            m_Candidate.animation = record.wAnimation;
            m_pModel->PredictAnimationEnd(&m_Candidate);
            if (!IsPositionFree(CVector(TruncateToInt(m_Candidate.x), TruncateToInt(m_Candidate.y), 0),
                                bInPenaltyArea))
                continue;
        }
        return TakeActionRecord(*pEntry, record);
    }
    return false;
}

// The argument picks the case, but the template calls look up m_byMoveType, which may differ when
// TryHoldPosition passes the intended type. All cases finish with ACTION_NOTHING.
void CMatchPerson::ChooseIdleAnimation(uint8_t byStandingMoveType)
{
    const bool bEvent = m_Engine.GetMatchEvent() != MATCHEVENT_NONE;
    switch (byStandingMoveType) {
    case MOVETYPE_STAND:
    case MOVETYPE_DRIBBLE_STAND:
        // The random draw comes last in the test, so it is made only for a man with the ball
        // during a match event. It succeeds 2 times in 100.
        if (m_bHasBall && bEvent && plat::rand() % 100 < 2)
            SelectRandomAction(15);
        else if (m_bHasBall || m_bFacingOverrideWanted || m_bStandReady)
            InstallMoveTypeTemplate();
        else
            SelectRandomAction(m_byDecision == DECISION_SUBSTITUTE_WARMUP ? 12 : 10);
        break;
    case MOVETYPE_HOLD_STAND:
        // Action 13 comes up 95 times in 100 and action 14 the other 5.
        SelectRandomAction(plat::rand() % 100 >= 5 ? 13 : 14);
        break;
    case MOVETYPE_CROUCH:
        // The referee's hold on the restart joins this test with the referee.
        if (bEvent)
            SelectRandomAction(18);
        else
            InstallMoveTypeTemplate();
        break;
    case MOVETYPE_COVER:
        InstallMoveTypeTemplate();
        break;
    case MOVETYPE_SEATED:
        SelectRandomAction(19);
        break;
    case MOVETYPE_POORLY:
        SelectRandomAction(17);
        break;
    default:
        break;
    }
    SetAction(ACTION_NOTHING);
}

// Spreads the given time over the frames still to play. With 20 frames left, 600 ms gives 30 ms a
// frame, while 200 ms would give 10 and is raised to 20, so the animation can then overrun the
// time asked for.
void CMatchPerson::FitAnimationToTime(uint32_t dwMs)
{
    if (!m_pModel)
        return;
    const uint32_t dwFrames = m_pModel->GetFramesLeft();
    if (dwFrames != 0)
        m_pModel->SetFrameTime(ClampFrameTime(dwMs / dwFrames));
    // The recorded request holds one frame time for the whole animation, so the time already
    // played is added and the sum divided by all its frames: 300 ms played and 600 ms to go over
    // 30 frames is 30 ms. During a replay the recording must not change.
    if (m_pReplayRing && !m_bReplaying && m_pModel->GetEndFrame() != 0) {
        auto* pLatest = m_pReplayRing->GetLatest();
        const uint32_t dwSince = m_Engine.GetEngineClock() - pLatest->dwTime;
        pLatest->pRecord->request.frameTime = ClampFrameTime((dwSince + dwMs) / m_pModel->GetEndFrame());
    }
}

// Only the flag is cleared; m_Request keeps its old contents until the next TakeRequest.
void CMatchPerson::CancelPendingAnimation()
{
    m_bRequestPending = false;
}

// Turns the pace attributes into a move type and frame time for each grade of each table. At a
// pace of 650 without the ball, grade 1 is 260 and a walk, grade 2 is 325 and a jog, and grade 5
// is 520 and a run. It has to run again when the attributes change.
void CMatchPerson::BuildSpeedGrades()
{
    int32_t nFirst = 50, nMean = 50;
    GetPaceAttributes(&nFirst, &nMean);
    // Each attribute point is worth 3 units of speed, so 0 to 100 spans 500 to 800.
    m_anPace[GRADES_NO_BALL] = 500 + nFirst * 300 / 100;
    m_anPace[GRADES_BALL] = 400 + nMean * 300 / 100;
    m_anPace[GRADES_HOLDING] = 250;
    m_anPace[GRADES_INJURED] = 250;
    for (int t = 0; t < GRADE_TABLES; ++t) {
        size_t k = 0;
        for (int g = 0; g < kGrades; ++g) {
            SPEEDGRADE& grade = m_aSpeedGrades[t][g];
            grade.nSpeed = kGradePercent[g] * m_anPace[t] / 100;
            // k is kept from one grade to the next, as speeds only rise within a table. The size
            // test keeps it on the last row.
            while (k + 1 < kGradeLimits[t].size() && grade.nSpeed > kGradeLimits[t][k].nUpTo)
                ++k;
            grade.byMoveType = kGradeLimits[t][k].byMoveType;
            const MOVETYPEENTRY* pEntry = Library().GetMoveType(grade.byMoveType);
            // Distance in thousandths over speed gives the frame time: 13 units a frame at speed
            // 650 is 13000 / 650 = 20. An unknown move type or a zero speed yields 0.
            const int32_t nPerFrame = pEntry ? TruncateToInt(pEntry->fDistancePerFrame * 1000.0f) : 0;
            const int32_t nFrameTime = grade.nSpeed > 0 ? nPerFrame / grade.nSpeed : 0;
            // The field is one byte, so a slow grade is capped at 255 instead of wrapping round to
            // a short time.
            grade.byFrameTime = uint8_t(nFrameTime > 255 ? 255 : nFrameTime);
        }
    }
}

// Turns m_bySpeedGrade into the intended move type and frame time. The class of the current move
// type picks the grade table, and m_bMoveChosen records that the intent is settled.
void CMatchPerson::ChooseMovementType()
{
    if (m_byPersonType == PERSONTYPE_PHYSIO) {
        m_byIntendedMoveType = MOVETYPE_PHYSIO_JOG;
        m_wIntendedFrameTime = kDefaultFrameTime;
        m_bMoveChosen = true;
        return;
    }
    const uint8_t byClass = CAnimationLibrary::GetMoveClass(m_byMoveType);
    int nTable = GRADES_NO_BALL;
    switch (byClass) {
    case 0:
    case 1:
        // An intent already settled is kept. Callers that want the grade read afresh clear the
        // flag first, as ControlByInput does.
        if (m_bMoveChosen)
            return;
        // From another standing pose he has to come back to MOVETYPE_STAND first. The flag stays
        // false, so the grade is applied by a later call, once he stands.
        if (CAnimationLibrary::IsStandingMoveType(m_byMoveType) && m_byMoveType != MOVETYPE_STAND) {
            m_byIntendedMoveType = MOVETYPE_STAND;
            m_wIntendedFrameTime = kDefaultFrameTime;
            return;
        }
        nTable = m_bHasBall ? GRADES_BALL : GRADES_NO_BALL;
        break;
    case 2:
        // Unless a move of the holding class was already chosen, a man standing with the ball held
        // goes back to the plain stand.
        if (m_byMoveType == MOVETYPE_HOLD_STAND &&
            (!m_bMoveChosen || CAnimationLibrary::GetMoveClass(m_byIntendedMoveType) != 2)) {
            m_byIntendedMoveType = MOVETYPE_STAND;
            m_wIntendedFrameTime = kDefaultFrameTime;
            return;
        }
        nTable = GRADES_HOLDING;
        break;
    case 3:
        nTable = GRADES_INJURED;
        break;
    default:
        DebugLog(6, "[CMatchPerson::ChooseMovementType] Current move class is invalid: %d", byClass);
        return;
    }
    // A grade beyond the table counts as the fastest one.
    const SPEEDGRADE& grade = m_aSpeedGrades[nTable][m_bySpeedGrade < kGrades ? m_bySpeedGrade : kGrades - 1];
    // Refuses just one case: a standing type other than MOVETYPE_STAND, asked for from some
    // different pose. The earlier intent then stays in force.
    if (m_byMoveType == MOVETYPE_STAND || grade.byMoveType == MOVETYPE_STAND || grade.byMoveType == m_byMoveType ||
        !CAnimationLibrary::IsStandingMoveType(grade.byMoveType)) {
        m_byIntendedMoveType = grade.byMoveType;
        m_wIntendedFrameTime = grade.byFrameTime;
        m_bMoveChosen = true;
    }
}

// Decides whether a short target can be reached by one step without turning to it, and stores the
// step's action, direction and body heading for InstallFallbackMove.
void CMatchPerson::PlanStep()
{
    m_bStepPlanned = false;
    if (!m_bRunningToTarget)
        return;
    const float fDir = float(m_vPosition.GetAngleTo(m_vTarget));
    switch (m_byMoveType) {
    case MOVETYPE_STAND:
        m_byStepAction = m_bHasBall ? 3 : 1;
        break;
    case MOVETYPE_HOLD_STAND:
        m_byStepAction = 4;
        break;
    case MOVETYPE_CROUCH:
        m_byStepAction = 2;
        break;
    default:
        // A moving person takes no steps. Close to the target he keeps the facing he has been
        // given, since the bearing swings widely over so short a distance.
        if (m_nDistanceToTarget >= 70)
            m_fFacingTarget = fDir;
        return;
    }
    // Compares the facing he wants with the direction he must travel. With the target at 0 and a
    // wanted facing of 1.5 the difference lies between 45 and 135 degrees, so he steps left with
    // his body at 1.57.
    const float d = Wrap(m_fFacingTarget - fDir);
    if (std::fabs(d) < kQuarter) {
        m_byStepDirection = STEP_FORWARD;
        m_fStepHeading = fDir;
    } else if (std::fabs(d) <= 3 * kQuarter) {
        // Headings grow clockwise: facing a quarter clockwise of the target's
        // direction, the target lies to the left.
        m_byStepDirection = d >= 0 ? STEP_LEFT : STEP_RIGHT;
        m_fStepHeading = Wrap(d >= 0 ? fDir + kPi / 2 : fDir - kPi / 2);
    } else {
        m_byStepDirection = STEP_BACKWARD;
        // Stepping backward, the body points directly away from the target.
        m_fStepHeading = Wrap(fDir - kPi);
    }
    // From a crouch the distance plays no part; what counts is that he has settled on staying
    // crouched.
    if (m_byMoveType == MOVETYPE_CROUCH)
        m_bStepPlanned = m_bMoveChosen && m_byIntendedMoveType == MOVETYPE_CROUCH;
    else
        m_bStepPlanned = GetMoveSpeed(m_byStepDirection) >= m_nDistanceToTarget;
    // Without a step he will have to travel normally, and so must face the way he goes.
    if (!m_bStepPlanned)
        m_fFacingTarget = fDir;
}

// Looks through the step actions in the table for an animation whose own displacement can carry
// him to the target while his body stays close to fFacing. The winner is turned and scaled to land
// there. False means that no step fits or that its end is taken.
bool CMatchPerson::TakePositioningStep(const POSITIONINGSTEP* pTable, size_t nCount, float fFacing, int32_t nReach)
{
    if (!m_pModel || m_nDistanceToTarget < kArrived || m_nDistanceToTarget > nReach)
        return false;
    const float fDir = float(m_vPosition.GetAngleTo(m_vTarget));
    const ACTIONRECORD* pBest = nullptr;
    float fBestLength = 0.0f, fBestHeading = 0.0f;
    uint16_t wBestFrameTime = 0;
    bool bBestReaches = false;
    for (size_t i = 0; i < nCount; ++i) {
        const ACTIONENTRY* pEntry = Library().GetAction(pTable[i].byAction);
        if (!pEntry)
            continue;
        for (const ACTIONRECORD& record : pEntry->records) {
            if (record.byStartMoveType != m_byMoveType)
                continue;
            float d[3] = {0, 0, 0};
            float fTurn = 0;
            Library().GetObjectData()->GetAnimationManager().GetAnimationDisplacement(record.wAnimation, d, &fTurn);
            const float fLength = std::sqrt(d[0] * d[0] + d[2] * d[2]);
            // So short a displacement has no usable direction, and its length is a divisor further
            // down.
            if (fLength < 1.0f)
                continue;
            // The root moves forward along -z and right along +x of the heading.
            const float fHeading = Wrap(fDir - std::atan2(d[0], -d[2]));
            // Turned from the play, or snapped round by more than a quarter
            // turn, he would not step: the ordinary turn comes first.
            if (std::fabs(Wrap(fHeading - fFacing)) > kQuarter + 0.01f ||
                std::fabs(Wrap(fHeading - m_fFacing)) > 2 * kQuarter)
                continue;
            // A step reaches if stretching it by at most kMostStepScale covers the distance.
            const bool bReaches = float(m_nDistanceToTarget) <= fLength * kMostStepScale;
            // Among steps that reach, the shortest wins, as it needs the least shrinking. If none
            // reaches, the longest wins and gets him closest.
            const bool bBetter =
                !pBest || (bReaches ? !bBestReaches || fLength < fBestLength : !bBestReaches && fLength > fBestLength);
            if (bBetter) {
                pBest = &record;
                fBestLength = fLength;
                fBestHeading = fHeading;
                wBestFrameTime = pTable[i].wFrameTime;
                bBestReaches = bReaches;
            }
        }
    }
    if (!pBest)
        return false;
    const float fRatio = std::min(float(m_nDistanceToTarget) / fBestLength, kMostStepScale);
    ClearAnimationRequest(m_Candidate);
    m_Candidate.animation = pBest->wAnimation;
    // Both ground axes are scaled because a step may travel sideways as well as forward.
    m_Candidate.flags = ANIMREQ_USE_START_HEADING | ANIMREQ_SCALE_X | ANIMREQ_SCALE_Z;
    m_Candidate.startHeading = fBestHeading;
    m_Candidate.scale = fRatio;
    // The frame time follows the scale, so a shortened step also takes less time and keeps its
    // speed. kLeastStepStretch stops very short steps from flashing by.
    m_Candidate.frameTime = uint16_t(std::lround(wBestFrameTime * std::max(fRatio, kLeastStepStretch)));
    // The step is not meant to compete with moves rated earlier, so the score starts from the
    // bottom.
    m_fBestScore = kNoBestScore;
    if (!TestAnimationAgainstCurrentBest(pBest->byEndMoveType))
        return false;
    // Replaces the ACTION_MOVING that the test sets when it takes the request.
    SetAction(ACTION_STOPPING);
    return true;
}

// Predicts where m_Candidate ends, rates that point and makes the candidate the request if it
// beats m_fBestScore. The result says only that the end is free, not that the candidate won. The
// score carries over between calls, so moves tried after TryHoldPosition compete with the rating
// it left.
bool CMatchPerson::TestAnimationAgainstCurrentBest(uint8_t byEndMoveType)
{
    if (byEndMoveType >= MOVETYPE_COUNT)
        DebugLog(6, "[CMatchPerson::TestAnimationAgainstCurrentBest] Invalid End Type: %d", byEndMoveType);
    if (!m_pModel)
        return false;
    m_pModel->PredictAnimationEnd(&m_Candidate);
    const CVector end(TruncateToInt(m_Candidate.x), TruncateToInt(m_Candidate.y), 0);
    if (!IsPositionFree(end, false))
        return false;
    const float fRating = TryAssessPosition(end);
    // On equal ratings the earlier candidate stays, so the order in which moves are tried matters.
    if (fRating > m_fBestScore) {
        m_fBestScore = fRating;
        TakeRequest(m_Candidate, 0, byEndMoveType);
        SetAction(ACTION_MOVING);
    }
    return true;
}

// Tries m_Candidate under several headings and leaves the best rated as the request. True means
// that at least one of them ended on free ground.
bool CMatchPerson::TryHeadings(uint8_t byEndMoveType)
{
    if (!m_bRunningToTarget) {
        // Without a target he tries the candidate as it was passed in, then 45 degrees to each
        // side.
        bool bFree = TestAnimationAgainstCurrentBest(byEndMoveType);
        for (float fTurn : {-kQuarter, kQuarter}) {
            SetHeading(m_Candidate, m_fFacing + fTurn);
            // The test stands before bFree so that it runs for both sides; the other way round,
            // one free end would skip the rest.
            bFree = TestAnimationAgainstCurrentBest(byEndMoveType) || bFree;
        }
        return bFree;
    }
    const bool bEvent = m_Engine.GetMatchEvent() != MATCHEVENT_NONE;
    const bool bStanding = CAnimationLibrary::IsStandingMoveType(m_byMoveType);
    float fHeading = 0;
    // From a stand in open play he may set off straight at the target. Otherwise the heading comes
    // from GetTurnToTarget, which can refuse the turn as too far.
    if (!bEvent && bStanding) {
        fHeading = float(m_vPosition.GetAngleTo(m_vTarget));
    } else {
        fHeading = GetTurnToTarget(m_vTarget, nullptr);
        if (fHeading == kTurnTooFar)
            return false;
    }
    SetHeading(m_Candidate, fHeading);
    if (TestAnimationAgainstCurrentBest(byEndMoveType))
        return true;
    // During a match event a moving person goes towards his target or not at all; the detours
    // below are for the other cases.
    if (bEvent && !bStanding)
        return false;
    bool bFree = false;
    // These detours lie about 39 degrees either side of his present facing, not of the target's
    // direction.
    for (float fTurn : {-(kQuarter - 0.1f), kQuarter - 0.1f}) {
        SetHeading(m_Candidate, m_fFacing + fTurn);
        bFree = TestAnimationAgainstCurrentBest(byEndMoveType) || bFree;
    }
    return bFree;
}

// True means that the pair has an animation and was handled. For a moving goal that does not
// promise a request: every candidate may have ended on taken ground or rated too low. False lets
// callers fall back to a cycle or an idle animation.
bool CMatchPerson::ChooseTransition(uint8_t byCurrent, uint8_t byIntended, uint16_t wFrameTime)
{
    if (byCurrent == byIntended)
        return false;
    if (byCurrent >= MOVETYPE_COUNT || byIntended >= MOVETYPE_COUNT) {
        if (byCurrent >= MOVETYPE_COUNT)
            DebugLog(6, "[CMatchPerson::ChooseTransition] Current Move Type Invalid: %d", byCurrent);
        else
            DebugLog(6, "[CMatchPerson::ChooseTransition] Intended Move Type Invalid: %d", byIntended);
        return false;
    }
    const TRANSITIONENTRY& pair = *Library().GetTransition(byCurrent, byIntended);
    if (pair.animations.empty())
        return false;
    // Changes to a standing type are picked at random, with no check or rating of where they end.
    if (CAnimationLibrary::IsStandingMoveType(byIntended)) {
        ANIMATIONREQUEST request;
        ClearAnimationRequest(request);
        request.animation = pair.animations[size_t(plat::rand()) % pair.animations.size()];
        request.frameTime = wFrameTime;
        TakeRequest(request, 0, byIntended);
        SetAction(ACTION_TRANSITION);
        return true;
    }
    if (m_bRunningToTarget && ArriveWithTransition(pair, byIntended))
        return true;
    // Testing writes predicted values into the candidate, and SetHeading adds a flag, so it is
    // cleared before each new animation.
    ClearAnimationRequest(m_Candidate);
    m_Candidate.animation = pair.animations[0];
    m_Candidate.frameTime = wFrameTime;
    TryHeadings(byIntended);
    // Only the first animation is tried under several headings; the alternatives are tested just
    // along the current facing.
    for (size_t i = 1; i < pair.animations.size(); ++i) {
        ClearAnimationRequest(m_Candidate);
        m_Candidate.animation = pair.animations[i];
        m_Candidate.frameTime = wFrameTime;
        SetHeading(m_Candidate, m_fFacing);
        TestAnimationAgainstCurrentBest(byIntended);
    }
    SetAction(ACTION_TRANSITION);
    return true;
}

// Fits the transition to the target if it is near enough. With 200 needed, a distance of 250 gives
// a scale of 1.25, while 301 is beyond the 1.5 limit and is refused. The request is taken without
// rating its end, and at the default frame time.
bool CMatchPerson::ArriveWithTransition(const TRANSITIONENTRY& pair, uint8_t byIntended)
{
    const int32_t nNeeded = Library().GetMoveType(byIntended)->nStartDistance + pair.nDistance;
    // A needed distance of zero or less cannot be scaled, and it is the divisor below.
    if (nNeeded <= 0 || m_nDistanceToTarget > nNeeded * kArrivalFactor)
        return false;
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    request.animation = pair.animations[0];
    request.flags = kHeadingAndScale;
    request.startHeading = float(m_vPosition.GetAngleTo(m_vTarget));
    request.scale = float(m_nDistanceToTarget) / float(nNeeded);
    TakeRequest(request, 0, byIntended);
    SetAction(ACTION_STOPPING);
    return true;
}

// As with ChooseTransition, true means that the cycle exists and was tried, not that a request was
// written.
bool CMatchPerson::InstallMoveCycle(uint8_t byMoveType, uint16_t wFrameTime)
{
    const MOVETYPEENTRY* pEntry = Library().GetMoveType(byMoveType);
    if (!pEntry || CAnimationLibrary::IsStandingMoveType(byMoveType) || pEntry->items.empty())
        return false;
    ClearAnimationRequest(m_Candidate);
    m_Candidate.animation = pEntry->items[0].wAnimation;
    m_Candidate.frameTime = wFrameTime;
    TryHeadings(byMoveType);
    return true;
}

// Installs the plain stop as a fallback but returns false so that the search goes on. Needs a
// model and a stop animation, which TryHoldPosition looks up before it gets here.
bool CMatchPerson::StopNow()
{
    const uint8_t byStanding = CAnimationLibrary::GetStandingMoveType(m_byMoveType);
    const TRANSITIONENTRY& stop = *Library().GetTransition(m_byMoveType, byStanding);
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    request.animation = stop.animations[0];
    m_pModel->PredictAnimationEnd(&request);
    TakeRequest(request, 0, byStanding);
    SetAction(ACTION_MOVING);
    // The rating is halved so that other moves can beat the stop easily: an end rated 0.8 now
    // counts as 0.4.
    m_fBestScore = AssessPosition(CVector(TruncateToInt(request.x), TruncateToInt(request.y), 0)) * 0.5f;
    return false;
}

// Brings a running man to his target. Near it, the stop animation is scaled to end there; a little
// farther out, one more cycle is scaled first. If neither fits, or the target is taken, he simply
// stops.
bool CMatchPerson::ArriveOrStop()
{
    const uint8_t byStanding = CAnimationLibrary::GetStandingMoveType(m_byMoveType);
    const TRANSITIONENTRY& stop = *Library().GetTransition(m_byMoveType, byStanding);
    const MOVETYPEENTRY& current = *Library().GetMoveType(m_byMoveType);
    const float fHeading = float(m_vPosition.GetAngleTo(m_vTarget));
    if (!IsPositionFree(m_vTarget, false))
        return StopNow();
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    request.startHeading = fHeading;
    const float fDistance = float(m_nDistanceToTarget);
    // With a start distance of 120 this covers targets up to 180 away, and one at 90 plays the
    // stop at scale 0.75.
    if (current.nStartDistance > 0 && fDistance <= current.nStartDistance * kArrivalFactor) {
        request.animation = stop.animations[0];
        // Within 20 units the bearing is too unsteady to turn him by, so he keeps his own heading.
        request.flags = uint8_t((fDistance > 20 ? ANIMREQ_USE_START_HEADING : 0) | ANIMREQ_SCALE_Z);
        request.scale = fDistance / float(current.nStartDistance);
        TakeRequest(request, 0, byStanding);
        SetAction(ACTION_STOPPING);
        return true;
    }
    // He stays in his move type here, leaving the stop itself to a later decision. For a value of
    // 300 this takes distances below 450, and 360 gives a scale of 1.2.
    if (current.nStartPlusStride > 0 && fDistance < current.nStartPlusStride * kArrivalFactor &&
        !current.items.empty()) {
        request.animation = current.items[0].wAnimation;
        request.flags = kHeadingAndScale;
        request.scale = fDistance / float(current.nStartPlusStride);
        TakeRequest(request, 0, m_byMoveType);
        SetAction(ACTION_STOPPING);
        return true;
    }
    return StopNow();
}

// Installs what he would do by staying: a stop if he is moving, otherwise a change of pose, a turn
// or an idle animation. The result tells whether that is good enough, measured against
// m_fReachRating. On false the request and its score remain as the mark for the moves tried next.
bool CMatchPerson::TryHoldPosition()
{
    const uint8_t byStanding = CAnimationLibrary::GetStandingMoveType(m_byMoveType);
    if (!CAnimationLibrary::IsStandingMoveType(m_byMoveType)) {
        const TRANSITIONENTRY* pStop = Library().GetTransition(m_byMoveType, byStanding);
        if (!pStop || pStop->animations.empty())
            return false;
        if (m_bRunningToTarget)
            return ArriveOrStop();
        ANIMATIONREQUEST request;
        ClearAnimationRequest(request);
        request.animation = pStop->animations[0];
        m_pModel->PredictAnimationEnd(&request);
        TakeRequest(request, 0, byStanding);
        SetAction(ACTION_MOVING);
        // With no target to run to, the stop's end is rated in full, not halved as in StopNow.
        m_fBestScore = AssessPosition(CVector(TruncateToInt(request.x), TruncateToInt(request.y), 0));
        return m_fBestScore >= m_fReachRating;
    }
    if (CAnimationLibrary::IsStandingMoveType(m_byIntendedMoveType) && m_byIntendedMoveType != m_byMoveType) {
        if (!ChooseTransition(m_byMoveType, m_byIntendedMoveType, kDefaultFrameTime))
            ChooseIdleAnimation(m_byIntendedMoveType);
    } else if (SelectStandingTurn(m_byMoveType)) {
        SetAction(ACTION_TURNING);
    } else {
        ChooseIdleAnimation(m_byMoveType);
        SetAction(ACTION_NOTHING);
        // Must follow the idle choice, because TakeRequest replaces the whole request and would
        // lose the heading. It absorbs the small difference for which no turn was played.
        SetHeading(m_Request, m_fFacingTarget);
    }
    // The event player's hold at a restart joins here with the referee.
    if (m_fReachRating == 1.0f && m_bRunningToTarget && m_nDistanceToTarget < 70)
        return true;
    // Reached while he is standing, so his present position is what gets rated.
    m_fBestScore = AssessPosition(m_vPosition);
    return m_fBestScore >= m_fReachRating;
}

// Tries the planned step, or else the transition to the intended type, or else that type's cycle.
// A planned step that cannot be played does not lead on to the other two.
void CMatchPerson::InstallFallbackMove()
{
    if (m_bStepPlanned) {
        const ACTIONENTRY* pStep = Library().GetAction(m_byStepAction);
        // The direction is used as an index, so the step action's records must be in STEP_ order.
        if (!pStep || m_byStepDirection >= pStep->records.size())
            return;
        ClearAnimationRequest(m_Candidate);
        m_Candidate.animation = pStep->records[m_byStepDirection].wAnimation;
        m_Candidate.frameTime = kStepFrameTime;
        SetHeading(m_Candidate, m_fStepHeading);
        if (TestAnimationAgainstCurrentBest(m_byMoveType))
            SetAction(ACTION_STEPPING);
        return;
    }
    // The transition fails when he is already in the intended type or the pair has no animation;
    // the cycle then carries him on.
    if (!ChooseTransition(m_byMoveType, m_byIntendedMoveType, m_wIntendedFrameTime))
        InstallMoveCycle(m_byIntendedMoveType, m_wIntendedFrameTime);
}

// Picks the turn whose size and side best match the difference between wanted and present facing.
// False means that no turn is needed or none is available, and TryHoldPosition then idles.
bool CMatchPerson::SelectStandingTurn(uint8_t byMoveType)
{
    // With the ball at his feet the plain stand borrows the turns of the dribbling stand.
    const uint8_t byTurns = byMoveType == MOVETYPE_STAND && m_bHasBall ? uint8_t(MOVETYPE_DRIBBLE_STAND) : byMoveType;
    const MOVETYPEENTRY* pEntry = Library().GetMoveType(byTurns);
    if (!pEntry) {
        DebugLog(6, "[CMatchPerson::SelectStandingTurn] Invalid Move Type: %d", byTurns);
        return false;
    }
    if (!CAnimationLibrary::IsStandingMoveType(byTurns) || pEntry->items.empty())
        return false;
    const float d = Wrap(m_fFacingTarget - m_fFacing);
    const float fSize = std::fabs(d);
    if (fSize < kTurnDeadZone)
        return false;
    // The bands end at 67.5 and 157.5 degrees. A difference of +1.6 falls in band 1 to the right
    // and gives item 3; -1.0 falls in band 0 to the left and gives item 0. The items must be
    // stored in that order.
    const int nBand = fSize <= 3 * kPi / 8 ? 0 : fSize <= 7 * kPi / 8 ? 1 : 2;
    // Headings grow clockwise, so a positive difference is a turn to the right.
    const size_t nTurn = nBand == 2 ? size_t(TURN_180) : size_t(nBand * 2 + (d > 0 ? 1 : 0));
    if (nTurn >= pEntry->items.size()) {
        DebugLog(6, "[CMatchPerson::SelectStandingTurn] Selecting invalid turn: %d, %d, %d", int(nTurn), nBand,
                 TruncateToInt(fSize * 1000));
        return false;
    }
    const MOVETYPEITEM& turn = pEntry->items[nTurn];
    if (turn.byEndMoveType >= MOVETYPE_COUNT)
        DebugLog(6, "[CMatchPerson::SelectStandingTurn] Invalid Anim End Type: %d", turn.byEndMoveType);
    float afDisplacement[3] = {0, 0, 0};
    float fChange = 0;
    Library().GetObjectData()->GetAnimationManager().GetAnimationDisplacement(turn.wAnimation, afDisplacement,
                                                                             &fChange);
    // What the animation's own turn leaves over. Adding it to the start heading makes the turn end
    // on the wanted facing: for a difference of 1.8 and a turn of 1.57 he starts 0.23 further
    // round.
    const float fRest = Wrap(d - fChange);
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    request.animation = turn.wAnimation;
    if (fRest < kQuarter)
        SetHeading(request, m_fFacing + fRest);
    TakeRequest(request, 0, turn.byEndMoveType);
    return true;
}

// Steers the person from the pointer's offset to the view's centre. The choice is made directly
// from direction and distance, without rating positions; only a taken end is looked at,
// afterwards.
void CMatchPerson::ControlByInput(bool bInputActive, int32_t nDx, int32_t nDy)
{
    const uint8_t byStanding = CAnimationLibrary::GetStandingMoveType(m_byMoveType);
    // A move that would end on taken ground is played on the spot.
    auto holdOnTakenGround = [this] {
        if (!m_bRequestPending || !m_pModel)
            return;
        m_pModel->PredictAnimationEnd(&m_Request);
        if (!IsPositionFree(CVector(TruncateToInt(m_Request.x), TruncateToInt(m_Request.y), 0), false)) {
            // With a scale of zero along the heading the animation still plays but carries him
            // nowhere forward.
            m_Request.scale = 0.0f;
            m_Request.flags |= ANIMREQ_SCALE_Z;
        }
    };
    // With no input he comes to a stand. If he already stands, ChooseTransition returns false and
    // adds nothing.
    if (!bInputActive) {
        m_byIntendedMoveType = byStanding;
        ChooseTransition(m_byMoveType, byStanding, kDefaultFrameTime);
        holdOnTakenGround();
        return;
    }
    const float fDistance = std::sqrt(float(nDx) * float(nDx) + float(nDy) * float(nDy));
    // Screen y grows downward, hence the minus: a pointer straight above the centre gives the
    // view's own heading, one straight to the right adds 90 degrees.
    m_fFacingTarget = Wrap(m_Engine.Camera().GetViewHeading() + std::atan2(float(nDx), float(-nDy)));
    // Otherwise ChooseMovementType could keep an earlier choice and ignore the new grade.
    m_bMoveChosen = false;
    if (fDistance < kInputDeadZone) {
        m_byIntendedMoveType = byStanding;
        // Inside the dead zone a standing person still turns towards the pointer.
        if (CAnimationLibrary::IsStandingMoveType(m_byMoveType)) {
            SelectStandingTurn(m_byMoveType);
            return;
        }
        ChooseTransition(m_byMoveType, byStanding, kDefaultFrameTime);
        holdOnTakenGround();
        return;
    }
    // A distance of 200 gives (200 - 40) / 80 = grade 2; from 760 on it is the top grade.
    const int nGrade = int((fDistance - kInputDeadZone) / kInputGradeStep);
    m_bySpeedGrade = uint8_t(nGrade < kGrades ? nGrade : kGrades - 1);
    ChooseMovementType();
    const TRANSITIONENTRY* pPair = Library().GetTransition(m_byMoveType, m_byIntendedMoveType);
    const MOVETYPEENTRY* pCycle = Library().GetMoveType(m_byIntendedMoveType);
    ANIMATIONREQUEST request;
    ClearAnimationRequest(request);
    // A change of type goes through its transition if there is one; otherwise the new type's cycle
    // starts at once. With neither, the earlier request stays.
    if (pPair && !pPair->animations.empty() && m_byMoveType != m_byIntendedMoveType)
        request.animation = pPair->animations[0];
    else if (pCycle && !pCycle->items.empty())
        request.animation = pCycle->items[0].wAnimation;
    else
        return;
    request.frameTime = m_wIntendedFrameTime;
    SetHeading(request, m_fFacingTarget);
    TakeRequest(request, 0, m_byIntendedMoveType);
    holdOnTakenGround();
}

// Rates a point in each of several directions, stores the best in m_vLookPoint and returns its
// rating.
float CMatchPerson::UpdateFacing()
{
    // The points lie as far off as the target, but no farther than 500.
    const int32_t nReach = m_nDistanceToTarget < 500 ? m_nDistanceToTarget : 500;
    std::vector<float> directions;
    // Adds a glance of about 119 degrees to the left. On equal ratings the earlier direction wins,
    // so this one takes precedence.
    if (m_bLookAround)
        directions.push_back(m_fFacing - (kPi / 2 + 0.5f));
    directions.insert(directions.end(), {m_fFacing + 0.3f, m_fFacing - 0.3f, float(m_vPosition.GetAngleTo(m_vTarget)),
                                         m_fFacing, float(m_vPosition.GetAngleTo(m_vBasePosition))});
    float fBest = -99999.0f;
    for (float fDirection : directions) {
        // Heading 0 points along +y, so x takes the sine and y the cosine.
        const CVector point(m_vPosition.x + TruncateToInt(nReach * std::sin(double(fDirection))),
                            m_vPosition.y + TruncateToInt(nReach * std::cos(double(fDirection))), 0);
        const float fRating = TryAssessPosition(point);
        if (fRating > fBest) {
            fBest = fRating;
            m_vLookPoint = point;
        }
    }
    return fBest;
}
