/*
 * Sends the physio to a patient, has him treat the man and brings him home again. GoToPerson sets
 * the patient and a first target; after that, repeated calls of MakeDecision carry him through the
 * stages. m_pPatient and the current action together hold the stage: with a patient he approaches
 * or treats, without one he walks back and goes inactive. During the animation, OnAnimationStep
 * shows the spray can on the frames that carry it.
 */
#include "match/actors/CMatchPhysio.h"

#include "common/DebugLog.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchPlayerTackles.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kEventInjury = 31;
constexpr uint8_t kActionSignalling = 18;  // what he does while treating
constexpr uint8_t kPropVisible = 2;

}  // namespace

CMatchPhysio::CMatchPhysio(CMatchEngine& engine) : CMatchPerson(engine, PERSONTYPE_PHYSIO)
{
    SetColour(kDebugColour);
}

// Needs a patient. Headings grow clockwise, so a side turn of +90 degrees is the patient's right.
CVector CMatchPhysio::PointBesidePatient(float fSideTurn, int32_t nDistance) const
{
    const float a = m_pPatient->GetFacing() + fSideTurn;
    return m_pPatient->GetPosition() +
           CVector(int32_t(float(nDistance) * std::sin(a)), int32_t(float(nDistance) * std::cos(a)), 0);
}

void CMatchPhysio::GoToPerson(CMatchPerson* pPatient)
{
    if (!pPatient) {
        DebugLog(6, "[CMatchPhysio::GoToPerson] No patient");
        return;
    }
    SetActive(true);
    m_pPatient = pPatient;
    SetTarget(PointBesidePatient(float(kPi / 2), kApproachOffset), kNoFacing);
}

void CMatchPhysio::MakeDecision()
{
    const bool bStanding = CAnimationLibrary::IsStandingMoveType(m_byMoveType);
    if (!m_pPatient) {
        if (bStanding && m_vPosition.SquaredDistance2D(m_vBasePosition) < kArrivalRange * kArrivalRange) {
            SetActive(false);
            return;
        }
        SetTarget(m_vBasePosition, kNoFacing);
        return;
    }
    // The action left by the previous decision marks the treatment as done. EndTreatment still
    // reads the patient, so the pointer is cleared last.
    if (m_byAction == kActionSignalling) {
        SetAction(ACTION_NOTHING);
        EndTreatment();
        SetTarget(m_vBasePosition, kNoFacing);
        m_pPatient = nullptr;
        return;
    }
    CVector side = PointBesidePatient(float(kPi / 2), kTreatingOffset);
    // The left side is taken without a check of its own.
    if (m_Engine.IsPointOccupied(side, this))
        side = PointBesidePatient(float(-kPi / 2), kTreatingOffset);
    SetTarget(side, kNoFacing);
    if (!bStanding || m_nDistanceToTarget >= kArrivalRange)
        return;
    const float b = float(m_vPosition.GetAngleTo(m_pPatient->GetPosition()));
    double d = double(m_fFacing) - b;
    // Brings the difference back within half a turn, so facings either side of the wrap compare as
    // close.
    if (d > kPi)
        d -= 2 * kPi;
    else if (d < -kPi)
        d += 2 * kPi;
    if (std::fabs(d) >= kPi / 4)
        return;  // the base turns him to the patient first
    // Without the spray animation the next decision ends the treatment at
    // once rather than leaving play stopped for a request nobody can play.
    SetAction(kActionSignalling);
    if (SelectRandomAction(kSprayAction)) {
        // Set after the selection, which replaces the whole request.
        m_Request.heading = b;
        m_Request.flags = 1;  // keep the heading
    }
}

// The order x, y in atan2 matches headings that start at +y.
void CMatchPhysio::SetFacingTarget()
{
    const CVector& to = m_pPatient ? m_pPatient->GetPosition() : m_vTarget;
    m_fFacingTarget = float(std::atan2(double(to.x - m_vPosition.x), double(to.y - m_vPosition.y)));
}

void CMatchPhysio::OnAnimationStep()
{
    MATCHPROP* pCan = m_Engine.GetSprayCan();
    if (!pCan || !m_pModel)
        return;
    D3DMATRIX frame;
    switch (m_pModel->GetCurrentFrameMatrix(&frame)) {
    case 2:
        pCan->byFlags |= kPropVisible;
        pCan->matrix = frame;
        break;
    case 0: case 1: case 3: pCan->byFlags &= uint8_t(~kPropVisible); break;
    default: break;
    }
}

void CMatchPhysio::EndTreatment()
{
    // Comes before the early return, so a man taken off is released as well.
    m_pPatient->SetHeldForReferee(false);
    // A man who could not go on has been taken off: he is not back on his feet.
    if (const CMatchPlayer* pPlayer = CMatchPlayerTackles::AsFootballer(m_pPatient);
        pPlayer && pPlayer->GetSpecialRole() == ROLE_BENCH)
        return;
    // The record is shared, so its fields are all set before the event is sent.
    ITEMMATCHEVENTINFORMATION& record = m_Engine.GetEventRecord();
    record.pPerson = m_pPatient;
    record.pSecondPerson = nullptr;  // the patient alone, not an earlier event's second man
    record.dwMatchTime = m_Engine.GetEngineClock();
    record.dwGameTime = m_Engine.GetMatchTime();
    record.byEvent = kEventInjury;
    record.byDetail = 0;
    m_Engine.SendMatchEvent();
}
