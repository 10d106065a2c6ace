/*
 * Moves one body on the pitch through a cycle of choosing and playing animations. Update makes the
 * choice when a decision is due and leaves it as one pending request; UpdateAnimation advances the
 * model, installs the request when the running animation ends, and lets FollowModel copy position,
 * facing and pace back from the model. m_bRequestPending is the hand-over between them: while it
 * is set, Update chooses nothing new. Live installs also go into a ring, from which SeekReplay and
 * ReplayStep feed the same model again. The shared library has to be loaded before SetupModel,
 * which builds from its object data.
 */
#include "match/actors/CMatchPerson.h"

#include "common/DebugLog.h"
#include "match/CMatchBall.h"
#include "match/CMatchEngine.h"
#include "render3d/CObjectData.h"
#include "match/CMatchEngineCamera.h"

#include <bit>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kStandAction = 10;
// How long a person on his way to a far target stands blocked before he
// walks through people and goal zones; a footballer off the pitch in open
// play waits far less.
constexpr uint32_t kBlockedPatienceMs = 5000;
constexpr uint32_t kOffPitchPatienceMs = 1000;

CAnimationLibrary& Library()
{
    // Built on first use and shared by every person, so loading or freeing it affects them all.
    static CAnimationLibrary library;
    return library;
}
}  // namespace

void CMatchPerson::LoadAnimations(CObjectData& objects, uint16_t wMeshIndex, const std::string& folder)
{
    Library().Load(objects, wMeshIndex, folder);
}

void CMatchPerson::FreeAnimations()
{
    Library().Free();
}

const CAnimationLibrary& CMatchPerson::GetAnimationLibrary()
{
    return Library();
}

CMatchPerson::CMatchPerson(CMatchEngine& engine, uint8_t byPersonType) : m_Engine(engine), m_byPersonType(byPersonType)
{
    ClearAnimationRequest(m_Request);
    ClearAnimationRequest(m_Candidate);
    // Match type 0 gets no ring: nothing is recorded, SeekReplay answers false and EndReplay null.
    // Otherwise a first record is written at once, so the ring has an entry before a model exists.
    if (engine.GetMatchType() != 0) {
        m_pReplayRing = std::make_unique<CRingBuffer<PERSONREPLAYRECORD>>(kReplayCapacity);
        PERSONREPLAYRECORD* pRecord = m_pReplayRing->Write(engine.GetEngineClock());
        pRecord->vPosition = m_vPosition;
        pRecord->fFacing = m_fFacing;
    }
}

bool CMatchPerson::GetFacingOverride(float*)
{
    return false;
}

// Gives the heading to take towards the point, turning at most 45 degrees at a time. From facing
// 0, a point at angle 1.0 gives about 0.785 for both heading and turn. One at angle 2.0 is beyond
// 90 degrees and gives kTurnTooFar, while *pfTurn still holds the full 2.0.
float CMatchPerson::GetTurnToTarget(const CVector& point, float* pfTurn)
{
    const double fAngle = m_vPosition.GetAngleTo(point);
    const double fTurn = WrapAngle(fAngle - m_fFacing);
    if (pfTurn)
        *pfTurn = float(fTurn);
    if (std::fabs(fTurn) > kPi / 2)
        return kTurnTooFar;
    if (fTurn < -kPi / 4) {
        if (pfTurn)
            *pfTurn = float(-kPi / 4);
        return float(m_fFacing - kPi / 4);
    }
    if (fTurn > kPi / 4) {
        if (pfTurn)
            *pfTurn = float(kPi / 4);
        return float(m_fFacing + kPi / 4);
    }
    return float(fAngle);
}

// Falls from 1.0 on the target to 0.5 at 3000 and 0 at 10000, and goes negative beyond. The two
// slopes meet at 3000; a distance of 1500 rates 0.75 and 6500 rates 0.25.
float CMatchPerson::AssessPosition(const CVector& point)
{
    const int32_t d = IntegerRoot(uint32_t(point.SquaredDistance2D(m_vTarget)));
    if (d == 0)
        return 1.0f;
    if (d < 3000)
        return 1.0f - d / 6000.0f;
    return 0.5f - (d - 3000) / 14000.0f;
}

float CMatchPerson::GetDistanceRating(const CVector& a, const CVector& b, int32_t nKnee, float fValueAtKnee)
{
    const int32_t d = IntegerRoot(uint32_t(a.SquaredDistance2D(b)));
    if (d == 0)
        return 1.0f;
    if (nKnee > 0 && d < nKnee)
        return 1.0f - d * fValueAtKnee / nKnee;
    // The division below needs a knee under 10000; at 10000 the divisor would be zero.
    if (nKnee >= 10000)
        return fValueAtKnee;
    return fValueAtKnee - (d - nKnee) * (1.0f - fValueAtKnee) / (10000 - nKnee);
}

void CMatchPerson::SetFacingTarget()
{
    if (m_byPersonType == PERSONTYPE_ASSISTANTREFEREE) {
        m_fFacingTarget = m_vPosition.y >= GOAL_CENTRE_Y ? float(kPi) : 0.0f;
        return;
    }
    if (m_byDecision != 0)
        m_fFacingTarget = float(m_vPosition.GetAngleTo(m_vTarget));
    else if (!m_bHasBall)
        m_fFacingTarget = m_fRestFacing;
    else
        m_fFacingTarget = float(m_vPosition.GetAngleTo(CVector(5000, GOAL_CENTRE_Y, 0)));
}

bool CMatchPerson::HasReachedTarget(const CVector& point)
{
    // A running person is judged by the stored distance and the point passed in is ignored. A
    // holding one is judged by rating: the default reach rating of 1.0 wants him exactly on the
    // target, while 0.9 accepts about 600 away.
    if (m_bRunningToTarget)
        return m_nDistanceToTarget < 100;
    return AssessPosition(point) >= m_fReachRating;
}

bool CMatchPerson::IsPositionFree(const CVector& point, bool)
{
    // The penalty-area condition belongs to the footballer and his club.
    if (m_Engine.IsPathBlocked(m_vPosition, point, 25, m_bAvoidGoalZones))
        return false;
    if (m_bAvoidPersons && m_Engine.IsPathBlockedByPerson(m_vPosition, point, 25, this))
        return false;
    return true;
}

void CMatchPerson::Update()
{
    // Choosing opens again within the last tick of an animation, so that the next request is ready
    // when it ends and the model does not run dry.
    if (m_bRequestPending || (m_pModel && m_pModel->GetAnimationTimeLeft() > MATCH_TICK_MS)) {
        UpdateWhileBusy();
        return;
    }
    if (!m_bUnderDecisionControl) {
        int32_t nDx = 0, nDy = 0;
        const bool bActive = m_Engine.Camera().GetInputSteering(&nDx, &nDy);
        ControlByInput(bActive, nDx, nDy);
        return;
    }
    PreUpdate();
    // The decision works from where the model stands now, read from the translation row of its
    // world matrix. The saved values come back at the end, so a position or facing set inside the
    // decision is lost.
    const CVector vSavedPosition = m_vPosition;
    const float fSavedFacing = m_fFacing;
    if (m_pModel) {
        const D3DMATRIX& world = m_pModel->GetWorldMatrix();
        m_vPosition.Set(TruncateToInt(world.m[3][0]), TruncateToInt(world.m[3][1]), 0);
        m_fFacing = m_pModel->GetHeading();
    }
    const bool bDue = IsDecisionDue();
    if (!bDue) {
        UpdateIdle();
    } else {
        const uint32_t dwStanding = m_Engine.GetEngineClock() - m_dwStandingSince;
        const uint32_t dwPatience = IsOffPitchInPlay() ? kOffPitchPatienceMs : kBlockedPatienceMs;
        // Avoidance is dropped only when all three hold: the patience has run out, he is running
        // to a target, and it is at least 70 away. Before that, a crowded person ignores other
        // people but still keeps out of the goal zones.
        if (dwStanding < dwPatience || !m_bRunningToTarget || m_nDistanceToTarget < 70) {
            m_bAvoidPersons = !m_Engine.IsPersonCrowded(this);
            m_bAvoidGoalZones = true;
        } else {
            // Stuck on the way to a far target: walk through.
            m_bAvoidPersons = false;
            m_bAvoidGoalZones = false;
        }
        m_bMoveChosen = false;
        // This order matters: the decision sets the target and decision code that the default
        // facing choice reads. It may also request an animation itself, and then no movement is
        // chosen over it.
        MakeDecision();
        SetFacingTarget();
        ChooseSpeedGrade();
        if (!m_bRequestPending && m_pModel) {
            SetAction(ACTION_MOVING);
            ChooseMovementType();
            PlanStep();
            if (!IsBusy() && !IsReadyToKick() && !m_bRequestPending) {
                m_fBestScore = kNoBestScore;
                // Set before the request is filled: holding the place is tried first, then the
                // fallback, and UpdateAnimation will install whatever m_Request holds after that.
                m_bRequestPending = true;
                if (!TryHoldPosition())
                    InstallFallbackMove();
            }
        }
    }
    // Coming to a stand, or idling until the next decision, restarts the standing time. Standing
    // on through due decisions keeps the old start, which lets the patience above run out.
    if (!(CAnimationLibrary::IsStandingMoveType(m_byMoveType) && bDue) &&
        CAnimationLibrary::IsStandingMoveType(m_byNextMoveType))
        m_dwStandingSince = m_Engine.GetEngineClock();
    m_vPosition = vSavedPosition;
    m_fFacing = fSavedFacing;
}

void CMatchPerson::UpdateAnimation(uint16_t wStep)
{
    if (!m_pModel) {
        DebugLog(6, "[CMatchPerson::UpdateAnimation] Model not initialised");
        return;
    }
    if (m_byMoveType >= MOVETYPE_COUNT)
        DebugLog(6, "[CMatchPerson::UpdateAnimation] Invalid Move Type :%d", m_byMoveType);
    ANIMATIONREQUEST state;
    const uint32_t dwElapsed = wStep;
    bool bEnded = m_pModel->Update(&state, &dwElapsed);
    // A record read in a replay counts as the end of the running animation, so its request is
    // installed in this same step.
    if (m_bReplaying && ReplayStep())
        bEnded = true;
    OnAnimationStep();
    if ((bEnded || m_bReinstall) && m_bRequestPending) {
        m_bReinstall = false;
        // The part of the step left over when the old animation ended is played into the new one,
        // so no time is lost. With a step of 40 and a remainder of 25, the change is recorded at
        // clock + 15 and the new animation starts 25 in.
        const uint32_t dwRemainder = bEnded ? state.remainder : 0;
        // Has to come before the replay record, which copies the move type set here.
        InstallRequest();
        if (!m_bReplaying && m_pReplayRing)
            PushReplayRecord(m_Engine.GetEngineClock() + dwElapsed - dwRemainder, m_pModel->GetX(), m_pModel->GetY(),
                             m_pModel->GetStartHeading());
        m_pModel->Update(&state, &dwRemainder);
        OnAnimationStep();
    }
    FollowModel(state.x, state.y, state.heading);
}

void CMatchPerson::FollowModel(float x, float y, float fHeading)
{
    // A footballer's marker follows him here.
    m_vPosition.Set(TruncateToInt(x), TruncateToInt(y), 0);
    OnMoved();
    m_fFacing = fHeading;
    // The pace changes only with the move and its frame time, the velocity
    // only with the pace and the facing: most steps reuse both.
    const float fFrameTime = m_pModel->GetFrameTime();
    Pace& pace = m_Pace;
    if (!pace.bKnown || pace.byMoveType != m_byMoveType ||
        std::bit_cast<uint32_t>(pace.fFrameTime) != std::bit_cast<uint32_t>(fFrameTime)) {
        const MOVETYPEENTRY* pMoveType = Library().GetMoveType(m_byMoveType);
        // An unknown move type counts as covering no distance, so speed and velocity become zero.
        const float fPerFrame = pMoveType ? pMoveType->fDistancePerFrame : 0.0f;
        pace.bKnown = true;
        pace.byMoveType = m_byMoveType;
        pace.fFrameTime = fFrameTime;
        pace.nSpeed = TruncateToInt(fFrameTime * fPerFrame);
        pace.nSpeedPerFrame = TruncateToInt(fPerFrame);
        pace.bVelocityKnown = false;
    }
    m_nSpeed = pace.nSpeed;
    m_nSpeedPerFrame = pace.nSpeedPerFrame;
    m_dwAnimationTimeLeft = m_pModel->GetAnimationTimeLeft();
    if (std::bit_cast<uint32_t>(pace.fFacing) != std::bit_cast<uint32_t>(m_fFacing)) {
        pace.fFacing = m_fFacing;
        pace.bVelocityKnown = false;
    }
    // From here GetVelocity works from the pace again; a value given to SetVelocity lasts until
    // the next model step.
    m_bVelocityFromPace = true;
}

const CVector& CMatchPerson::GetVelocity() const
{
    if (!m_bVelocityFromPace)
        return m_vVelocity;
    Pace& pace = m_Pace;
    if (!pace.bVelocityKnown) {
        double dSin, dCos;
        FacingSinCos(pace.fFacing, &dSin, &dCos);
        // Sine goes to x and cosine to y: facing 0 at speed 120 gives (0, 120).
        pace.vVelocity.Set(TruncateToInt(dSin * pace.nSpeed), TruncateToInt(dCos * pace.nSpeed), 0);
        pace.bVelocityKnown = true;
    }
    m_vVelocity = pace.vVelocity;
    return m_vVelocity;
}

void CMatchPerson::FacingSinCos(float fFacing, double* pSin, double* pCos) const
{
    // Compared bit for bit, so that a NaN facing is kept like any other.
    if (std::bit_cast<uint32_t>(fFacing) != std::bit_cast<uint32_t>(m_fTrigFacing)) {
        m_fTrigFacing = fFacing;
        m_dFacingSin = std::sin(double(fFacing));
        m_dFacingCos = std::cos(double(fFacing));
    }
    *pSin = m_dFacingSin;
    *pCos = m_dFacingCos;
}

void CMatchPerson::InstallRequest()
{
    if (m_byNextMoveType >= MOVETYPE_COUNT)
        DebugLog(6, "[CMatchPerson::UpdateAnimation] Installing invalid move type :%d", m_byNextMoveType);
    m_pModel->SetAnimation(&m_Request);
    m_wInstalledAnimation = m_Request.animation;
    m_byMoveType = m_byNextMoveType;
    // Frees Update to choose again.
    m_bRequestPending = false;
}

void CMatchPerson::PushReplayRecord(uint32_t dwTime, float x, float y, float fHeading)
{
    PERSONREPLAYRECORD* pRecord = m_pReplayRing->Write(dwTime);
    pRecord->request = m_Request;
    pRecord->byMoveType = m_byMoveType;
    pRecord->vPosition.Set(TruncateToInt(x), TruncateToInt(y), 0);
    pRecord->fFacing = fHeading;
}

bool CMatchPerson::ReplayStep()
{
    bool bRead = false;
    // Looks one tick ahead because live records are stamped with the moment inside the step at
    // which the animation changed. When several are due, the last one read wins.
    while (const PERSONREPLAYRECORD* pRecord = m_pReplayRing->ReadNext(m_Engine.GetEngineClock() + MATCH_TICK_MS)) {
        m_bRequestPending = true;
        m_Request = pRecord->request;
        m_pModel->SetPositionAndHeading(float(pRecord->vPosition.x), float(pRecord->vPosition.y), pRecord->fFacing);
        m_byNextMoveType = pRecord->byMoveType;
        bRead = true;
    }
    return bRead;
}

bool CMatchPerson::SeekReplay(uint32_t dwTime)
{
    if (!m_pReplayRing || !m_pModel)
        return false;
    const auto* pSlot = m_pReplayRing->Seek(dwTime);
    if (!pSlot)
        return false;
    const PERSONREPLAYRECORD& record = *pSlot->pRecord;
    m_bReplaying = true;
    // A live request still waiting would otherwise be installed over the replay when the animation
    // ends.
    m_bRequestPending = false;
    m_pModel->SetPositionAndHeading(float(record.vPosition.x), float(record.vPosition.y), record.fFacing);
    ANIMATIONREQUEST request = record.request;
    m_pModel->SetAnimation(&request);
    m_wInstalledAnimation = request.animation;
    m_byMoveType = m_byNextMoveType = record.byMoveType;
    ANIMATIONREQUEST state;
    // Plays the found animation on to the wanted moment: a record of 12000 sought at 12300 is
    // advanced by 300. A record later than the wanted time is shown from its start, which also
    // keeps the unsigned difference from wrapping.
    const uint32_t dwSince = dwTime > pSlot->dwTime ? dwTime - pSlot->dwTime : 0;
    m_pModel->Update(&state, &dwSince);
    FollowModel(state.x, state.y, state.heading);
    return true;
}

const PERSONREPLAYRECORD* CMatchPerson::EndReplay()
{
    // The model stays where the replay left it; the returned record gives the caller the latest
    // recorded state.
    m_bReplaying = false;
    return m_pReplayRing ? m_pReplayRing->GetLatest()->pRecord : nullptr;
}

// Call this after SetupModel: the index is stored either way, but it goes on the meshes only of a
// model that exists now.
void CMatchPerson::SetKitTexture(uint16_t wTexture)
{
    m_wKitTexture = wTexture;
    if (m_pModel)
        m_pModel->SetMeshTexture(wTexture);
}

void CMatchPerson::SetupModel(uint16_t wModelIndex)
{
    m_pModel.reset();
    // Fixes the current velocity as a plain value before the pace it may depend on is thrown away.
    m_vVelocity = GetVelocity();  // the pace it comes from starts again
    m_bVelocityFromPace = false;
    m_Pace = Pace();  // worked out from the animations loaded for this model
    CObjectData* pObjects = Library().GetObjectData();
    if (pObjects) {
        auto pModel = std::make_unique<CModel>(*pObjects, wModelIndex, 0);
        if (pModel->IsValid())
            m_pModel = std::move(pModel);
    }
    if (!m_pModel) {
        DebugLog(6, "[CMatchEngine::SetupModel] Model creation failed: %d", wModelIndex);
        return;
    }
    m_pModel->AddToMeshManager(0);
    m_pModel->SetPositionAndHeading(float(m_vPosition.x), float(m_vPosition.y), m_fFacing);
    ClearAnimationRequest(m_Request);
    m_byMoveType = m_byIntendedMoveType = m_byNextMoveType = MOVETYPE_STAND;
    const ACTIONENTRY* pStand = Library().GetAction(kStandAction);
    if (pStand && !pStand->records.empty()) {
        m_Request.animation = pStand->records[0].wAnimation;
        m_pModel->SetAnimation(&m_Request);
        m_wInstalledAnimation = m_Request.animation;
    }
    if (m_pReplayRing)
        PushReplayRecord(m_Engine.GetEngineClock(), float(m_vPosition.x), float(m_vPosition.y), m_fFacing);
    // Cleared only now, because the replay record above copies the standing request.
    ClearAnimationRequest(m_Request);
    m_bMoveChosen = m_bRequestPending = m_bReinstall = false;
    m_dwStandingSince = m_Engine.GetEngineClock();
    BuildSpeedGrades();
    m_dwAnimationTimeLeft = m_pModel->GetAnimationTimeLeft();
}

bool CMatchPerson::IsDecisionDue() const
{
    // A held or inactive person is not due however late it is; Update then calls UpdateIdle
    // instead.
    return m_bActive && !m_bHeldForReferee && m_Engine.GetEngineClock() >= m_dwNextDecisionTime;
}

void CMatchPerson::SetDecisionDelay(float fSeconds)
{
    // A negative delay means at once, never 49 days ahead.
    const int32_t nDelay = TruncateToInt(double(fSeconds) * 1000.0);
    m_dwNextDecisionTime = m_Engine.GetEngineClock() + uint32_t(nDelay > 0 ? nDelay : 0);
}

void CMatchPerson::SetTarget(const CVector& point, float fFacingAtTarget)
{
    m_bRunningToTarget = true;
    m_vTarget = point;
    m_Engine.FindPathAroundZones(this, m_vPosition, m_vTarget);
    m_Engine.IsPointInZone(m_vTarget, 50);
    // The footballer's club keeps him inside its play area; that joins with the clubs.
    m_vTarget.z = 0;
    // Measured after the zone calls, from the target as it finally stands.
    m_nDistanceToTarget = IntegerRoot(uint32_t(m_vPosition.SquaredDistance2D(m_vTarget)));
    m_fFacingAtTarget = fFacingAtTarget;
    // Any negative angle means no wanted facing, so a real one has to be passed as zero or more.
    m_bFacingAtTargetWanted = fFacingAtTarget >= 0.0f;
}

void CMatchPerson::SetHoldTarget(const CVector& point)
{
    m_vTarget = point;
    // Marks him as holding, not running: HasReachedTarget then goes by rating, and Update does not
    // let him walk through people for being blocked.
    m_bRunningToTarget = false;
    m_bFacingAtTargetWanted = false;
    m_fFacingAtTarget = kNoFacing;
    m_nDistanceToTarget = IntegerRoot(uint32_t(m_vPosition.SquaredDistance2D(m_vTarget)));
}

void CMatchPerson::SetPosition(const CVector& point)
{
    m_vPosition.Set(point.x, point.y, 0);
    OnMoved();
    if (m_pModel) {
        // The model has to move too, or the next FollowModel would pull him back to its old place.
        m_pModel->SetPositionAndHeading(float(point.x), float(point.y), m_fFacing);
        // A person put somewhere (a restart, a substitution) is put there
        // in the replay too.
        if (m_pReplayRing && !m_bReplaying)
            PushReplayRecord(m_Engine.GetEngineClock(), float(point.x), float(point.y), m_fFacing);
    }
}

void CMatchPerson::SetPossession(bool bHasBall)
{
    m_bHasBall = bHasBall;
    m_bFacingOverrideWanted = false;
    // Any change of possession, gain or loss, ends a run-up and its action.
    if (m_bRunUp) {
        m_bRunUp = false;
        SetAction(0);
    }
    if (!bHasBall) {
        SetBallControl(0);
        return;
    }
    m_dwPossessionTime = m_Engine.GetMatchTime();
    m_vPossessionPosition = m_vPosition;
    SetBallControl(2);
    OnPossessionGained();
}

void CMatchPerson::SetBallControl(uint8_t byState)
{
    // In a replay the move type comes from the records and is left alone.
    if (!m_bReplaying && byState == 0 && m_byMoveType == 8)
        m_byMoveType = 0;
    m_byBallReleaseState = byState;
    if (CMatchBall* pBall = m_Engine.GetBall())
        pBall->SetReceiverWaiting(byState);
}

void CMatchPerson::SetReleaseTarget(const CVector& target, float fSeconds)
{
    m_vReleaseTarget = target;
    m_fReleaseTime = fSeconds;
}

void CMatchPerson::ReleaseBall()
{
    // Uses the stored target and time, so they must be set before the call. This method does not
    // itself clear m_bHasBall.
    if (CMatchBall* pBall = m_Engine.GetBall())
        pBall->PlayTo(m_vReleaseTarget, m_fReleaseTime, this);
    SetBallControl(1);
}

void CMatchPerson::SetColour(uint32_t dwRGB)
{
    m_dwColour = dwRGB;
    const uint32_t dwMean = ((dwRGB >> 16 & 0xFF) + (dwRGB >> 8 & 0xFF) + (dwRGB & 0xFF)) / 3;
    // Picks black or white to contrast with the colour: 0xFF8000 has a mean of (255 + 128 + 0) / 3
    // = 127 and gets a white label.
    m_dwLabelColour = dwMean >= 128 ? 0x000000 : 0xFFFFFF;
}

uint32_t CMatchPerson::GetTimeSinceMoment() const
{
    const uint32_t dwNow = m_Engine.GetMatchTime();
    // A stored moment still ahead gives 0 rather than a wrapped, huge number.
    return dwNow > m_dwStoredMoment ? dwNow - m_dwStoredMoment : 0;
}

bool CMatchPerson::IsAngleNearFacingTarget(float fAngle) const
{
    // Wrapping first makes 3.1 and -3.1 about 0.08 apart instead of 6.2.
    return std::fabs(WrapAngle(double(fAngle) - m_fFacingTarget)) < kPi / 4;
}

CVector CMatchPerson::PredictPosition(float fSeconds) const
{
    const int64_t n = TruncateToInt(double(fSeconds) * 1000.0);
    // Until the current animation ends he is taken to stay where he is; only the time after it
    // carries him along his facing. With 1 second asked, 160 ms left and 10 per frame, that is 840
    // * 10 / 42 = 200.
    if (int64_t(m_dwAnimationTimeLeft) > n)
        return m_vPosition;
    const double fDistance = double(n - m_dwAnimationTimeLeft) * m_nSpeedPerFrame / 42.0;
    double dSin, dCos;
    GetFacingSinCos(&dSin, &dCos);
    return CVector(m_vPosition.x + TruncateToInt(dSin * fDistance), m_vPosition.y + TruncateToInt(dCos * fDistance), 0);
}

// Adds up to 50 for nearness and up to 50 for facing the point. At 2000 away, straight ahead rates
// 25 + 50 = 75 and directly behind 25; from 4000 on only the angle counts. The assistant's noise
// relies on the sum staying within 100.
uint8_t CMatchPerson::GetViewRating(const CVector& point) const
{
    const int32_t d = IntegerRoot(uint32_t(m_vPosition.SquaredDistance2D(point)));
    int32_t nDistancePart = d < 4000 ? (4000 - d) / 80 : 0;
    if (nDistancePart > 50)
        nDistancePart = 50;
    const double fDiff = WrapAngle(double(m_fFacing) - m_vPosition.GetAngleTo(point));
    int32_t nAnglePart = TruncateToInt((kPi - std::fabs(fDiff)) * 50.0 / kPi);
    if (nAnglePart > 50)
        nAnglePart = 50;
    return uint8_t(nDistancePart + nAnglePart);
}

const char* CMatchPerson::GetEventName() const
{
    return GetMatchEventName(m_Engine.GetMatchEvent());
}
