/*
 * Builds one footballer from his database record and keeps the state that his fourteen helper
 * objects work on. Construction makes the helpers first, then derives ratings, kick table and
 * condition, because the kick table reads the strength rating and the marker is made through a
 * helper. During the match, form shifts the in-play ratings from a stored base, and a skill lift
 * derives ratings and kicks afresh. The engine's virtual calls arrive here and most are handed
 * straight to a helper, which as a friend reads and writes this object's private fields. Booking,
 * sending-off, base position and the walk-out are handled here directly.
 */
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchPlayerAlerts.h"
#include "match/actors/CMatchPlayerBallContact.h"
#include "match/actors/CMatchPlayerCondition.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerGoalkeeper.h"
#include "match/actors/CMatchPlayerKickChoice.h"
#include "match/actors/CMatchPlayerKicking.h"
#include "match/actors/CMatchPlayerOpenPlay.h"
#include "match/actors/CMatchPlayerPositioning.h"
#include "match/actors/CMatchPlayerReactions.h"
#include "match/actors/CMatchPlayerSetPieces.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchPlayerTakeBall.h"
#include "match/actors/CMatchPlayerTouches.h"

#include "world/clubs/CClubDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/CMatchEngineCrowd.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by tenths of a value, so both a 0..100 rating and a 0..999 form value can use it once
// divided down.
constexpr int kTenthModifiers[10] = {-10, -7, -4, -2, -1, 0, 2, 4, 7, 10};
// This table and the next two share the kick kind as index. A kick's value is the base plus the
// strength weight scaled by strength per cent, and the same addition goes to both vertical and
// kick speed.
constexpr int32_t kKickBaseVertical[KICK_KINDS] = {1100, 200, 300, 600, 1200};
constexpr int32_t kKickStrengthWeight[KICK_KINDS] = {400, 400, 300, 400, 600};
constexpr int32_t kKickBaseSpeed[KICK_KINDS] = {1600, 600, 300, 700, 1800};
// In cm/s², to match the kick speeds in cm/s.
constexpr int32_t kGravity = 981;
// The home side's footballers play with this much more composure on their
// own ground (rating points on every skill in play): the crowd and the
// familiar pitch. Without it equal sides won nearly as often away as at home.
constexpr int kHomeComposure = 5;
// Highest value a uint8_t rating holds; a lifted skill above it would wrap round to a small
// number.
constexpr int kMaxRawRating = 255;

}  // namespace

const CVector CMatchPlayer::kReferencePoints[5] = {
    {10000, 0, 0}, {10000, 7500, 0}, {5000, 3750, 0}, {5000, 0, 0}, {5000, 7500, 0}};
// Eleven distinct offsets, so no two line indices share a spot.
const CVector CMatchPlayer::kKickOffOffsets[11] = {
    {0, 0, 0},      {0, 150, 0},     {0, -150, 0},    {150, 0, 0},    {-150, 0, 0},  {100, 100, 0},
    {-100, 100, 0}, {-100, -100, 0}, {100, -100, 0},  {-170, 170, 0}, {170, -170, 0}};
// Sideways aims 240 cm either side of the goal centre, then the centre itself.
const CVector CMatchPlayer::kShotAimOffsets[3] = {{0, 240, 0}, {0, -240, 0}, {0, 0, 0}};

// Integer division picks the tenth: 72 gives index 7 and +4, 55 gives index 5 and 0. The clamp
// lets 100 share the last entry with 90..99 and sends negative values to the first.
int CMatchPlayer::GetTenthModifier(int nValue)
{
    return kTenthModifiers[std::clamp(nValue / 10, 0, 9)];
}

uint8_t CMatchPlayer::ClampRating(int nValue)
{
    return uint8_t(nValue < 1 ? 1 : nValue >= 99 ? 98 : nValue);
}

KICKENTRY CMatchPlayer::MakeKickEntry(int nKind, int nStrength)
{
    KICKENTRY entry;
    const int32_t nStrengthPart = int32_t(nStrength * 0.01 * kKickStrengthWeight[nKind]);
    entry.nMaxVerticalSpeed = kKickBaseVertical[nKind] + nStrengthPart;
    entry.nKickSpeed = kKickBaseSpeed[nKind] + nStrengthPart;
    // Whole seconds in the air, then the distance covered at the kick speed.
    entry.nMaxRange = int32_t((2 * entry.nMaxVerticalSpeed / kGravity) * entry.nKickSpeed * 1.5);
    return entry;
}

CMatchPlayer::CMatchPlayer(CPlayerDatabase* pRecord, uint8_t bySquadPosition, int nMatchKind, CMatchClub* pClub)
    : CMatchPerson(pClub->GetEngine(), PERSONTYPE_FOOTBALLER), m_pRecord(pRecord), m_pClub(pClub),
      m_bySquadPosition(bySquadPosition), m_byStartingSquadPosition(bySquadPosition)
{
    // The helpers must exist before anything below calls an accessor such as Alerts(), which
    // dereferences its pointer.
    m_pAlerts = std::make_unique<CMatchPlayerAlerts>(*this);
    m_pBallContact = std::make_unique<CMatchPlayerBallContact>(*this);
    m_pCondition = std::make_unique<CMatchPlayerCondition>(*this);
    m_pDecisions = std::make_unique<CMatchPlayerDecisions>(*this);
    m_pGoalkeeper = std::make_unique<CMatchPlayerGoalkeeper>(*this);
    m_pKickChoice = std::make_unique<CMatchPlayerKickChoice>(*this);
    m_pKicking = std::make_unique<CMatchPlayerKicking>(*this);
    m_pOpenPlay = std::make_unique<CMatchPlayerOpenPlay>(*this);
    m_pPositioning = std::make_unique<CMatchPlayerPositioning>(*this);
    m_pReactions = std::make_unique<CMatchPlayerReactions>(*this);
    m_pSetPieces = std::make_unique<CMatchPlayerSetPieces>(*this);
    m_pTackles = std::make_unique<CMatchPlayerTackles>(*this);
    m_pTakeBall = std::make_unique<CMatchPlayerTakeBall>(*this);
    m_pTouches = std::make_unique<CMatchPlayerTouches>(*this);
    // Positions 0 to 10 start the match; from 11 on he gets a bench seat as base position and does
    // not count as having taken part.
    if (bySquadPosition >= 11) {
        m_bySpecialRole = ROLE_BENCH;
        SetDecision(DECISION_SUBSTITUTE_BENCH);
        m_bTookPart = false;
        m_bAvailableSubstitute = true;
        SetBasePosition(pClub->GetBenchSeat(bySquadPosition));
    } else {
        m_bySpecialRole = ROLE_NONE;
        SetDecision(DECISION_POSITION_BASE);
        m_bTookPart = true;
    }
    DeriveRatings();
    for (int k = 0; k < KICK_KINDS; ++k)
        m_aKicks[k] = MakeKickEntry(k, m_abyRatings[RATING_STRENGTH]);
    // Kind 0 is also the initial kick kind, so speed and kind agree from the start.
    m_nCurrentKickSpeed = m_aKicks[0].nKickSpeed;
    DeriveCondition(nMatchKind);
    Alerts().CreateMarker();
}

// The angle is cached in mutable fields, hence const. Before the first SetBallDistance the flag is
// already true and the answer is 0.
float CMatchPlayer::GetBallAngle() const
{
    if (!m_bBallAngleKnown) {
        m_fBallAngle = float(m_vBallAngleFrom.GetAngleTo(m_vBallAngleTo));
        m_bBallAngleKnown = true;
    }
    return m_fBallAngle;
}

// Both places are stored by value, so the angle belongs to the moment of this call even if he or
// the ball has moved since. Clearing the flag is what makes GetBallAngle work it out again.
void CMatchPlayer::SetBallDistance(int32_t nDistance, const CVector& at, const CVector& ball)
{
    m_nBallDistance = nDistance;
    m_vBallAngleFrom = at;
    m_vBallAngleTo = ball;
    m_bBallAngleKnown = false;
}

// Without a record the position code is 0.
uint8_t CMatchPlayer::GetNaturalPosition() const
{
    return m_pRecord ? m_pRecord->m_byRole : 0;
}

// Lifts below 1000 are raised to 1000, so a lift cannot weaken him. It replaces the previous lift
// rather than adding to it. Deriving the ratings again also drops any form or home modifier from
// the in-play ratings until ApplyFormToRatings next runs.
void CMatchPlayer::LiftSkills(const SkillPoints& lift)
{
    for (size_t s = 0; s < lift.size(); ++s)
        m_SkillLift[s] = std::max(kUnlifted, lift[s]);
    DeriveRatings();
    // Strength may have changed, so the kick table must be rebuilt from the new rating.
    for (int k = 0; k < KICK_KINDS; ++k)
        m_aKicks[k] = MakeKickEntry(k, m_abyRatings[RATING_STRENGTH]);
    m_nCurrentKickSpeed = m_aKicks[0].nKickSpeed;
}

// Fills the ratings in dependency order: raw attributes, then the mixed ratings, then the in-play
// ones that confidence and agility adjust. With no record each raw attribute counts as 1.
void CMatchPlayer::DeriveRatings()
{
    auto attribute = [this](PLAYER_ATTRIBUTE a) {
        // Record values are in hundredths: 7250 becomes 72, and a lift of 1100 makes it 72 * 1100
        // / 1000 = 79. The lift array covers only the first PLAYER_SKILL_COUNT attributes, so
        // others must not index it.
        int n = m_pRecord ? m_pRecord->m_awAttributes[a] / 100 : 0;
        if (a < PLAYER_SKILL_COUNT)
            n = std::min(n * m_SkillLift[a] / kUnlifted, kMaxRawRating);
        return n < 1 ? 1 : n;
    };
    uint8_t* r = m_abyRatings;
    r[RATING_INTELLIGENCE] = uint8_t(attribute(PLAYER_ATTRIBUTE_INTELLIGENCE));
    r[RATING_PACE] = uint8_t(attribute(PLAYER_ATTRIBUTE_PACE));
    r[RATING_CONFIDENCE] = uint8_t(attribute(PLAYER_ATTRIBUTE_CONFIDENCE));
    r[RATING_AGILITY] = uint8_t(attribute(PLAYER_ATTRIBUTE_AGILITY));
    r[RATING_INJURY_PRONENESS] = uint8_t(attribute(PLAYER_ATTRIBUTE_INJURYPRONE));
    r[RATING_GREED] = uint8_t(attribute(PLAYER_ATTRIBUTE_GREED));
    r[RATING_STRENGTH] = uint8_t(attribute(PLAYER_ATTRIBUTE_STRENGTH));
    r[RATING_DRIBBLING] = uint8_t(attribute(PLAYER_ATTRIBUTE_DRIBBLING));
    r[RATING_HANDLING] = uint8_t(attribute(PLAYER_ATTRIBUTE_HANDLING));
    r[RATING_HEADING] = uint8_t(attribute(PLAYER_ATTRIBUTE_HEADING));
    r[RATING_PASSING] = uint8_t(attribute(PLAYER_ATTRIBUTE_PASSING));
    r[RATING_SHOOTING] = uint8_t(attribute(PLAYER_ATTRIBUTE_SHOOTING));
    r[RATING_TACKLING] = uint8_t(attribute(PLAYER_ATTRIBUTE_TACKLING));
    r[RATING_DEFENSIVE_READING] = uint8_t((r[RATING_TACKLING] + r[RATING_INTELLIGENCE]) / 2);
    // A quarter of the sum plus 50 keeps vision in the upper half: passing 80 and intelligence 60
    // give 140 / 4 + 50 = 85.
    r[RATING_PASS_VISION] = uint8_t((r[RATING_PASSING] + r[RATING_INTELLIGENCE]) / 4 + 50);
    r[RATING_SHOT_VISION] = uint8_t((r[RATING_SHOOTING] + r[RATING_INTELLIGENCE]) / 4 + 50);

    // Confidence 72 gives +4 and agility 55 gives 0, so ball skills move by 4 here. The two vision
    // ratings follow confidence alone, and strength is only clamped.
    const int nConfidence = GetTenthModifier(r[RATING_CONFIDENCE]);
    const int nBoth = nConfidence + GetTenthModifier(r[RATING_AGILITY]);
    r[RATING_STRENGTH_IN_PLAY] = ClampRating(r[RATING_STRENGTH]);
    r[RATING_DRIBBLING_IN_PLAY] = ClampRating(r[RATING_DRIBBLING] + nBoth);
    r[RATING_HANDLING_IN_PLAY] = ClampRating(r[RATING_HANDLING] + nBoth);
    r[RATING_HEADING_IN_PLAY] = ClampRating(r[RATING_HEADING] + nBoth);
    r[RATING_PASSING_IN_PLAY] = ClampRating(r[RATING_PASSING] + nBoth);
    r[RATING_SHOOTING_IN_PLAY] = ClampRating(r[RATING_SHOOTING] + nBoth);
    r[RATING_TACKLING_IN_PLAY] = ClampRating(r[RATING_TACKLING] + nBoth);
    r[RATING_PASS_VISION_IN_PLAY] = ClampRating(r[RATING_PASS_VISION] + nConfidence);
    r[RATING_SHOT_VISION_IN_PLAY] = ClampRating(r[RATING_SHOT_VISION] + nConfidence);
    // Relies on the in-play ratings being the last, unbroken run of the MATCHRATING enum; a rating
    // added among them changes the base array's size with it.
    std::copy(r + RATING_STRENGTH_IN_PLAY, r + RATING_COUNT, m_abyBaseInPlay);
    m_nRunningSpeed = r[RATING_PACE] + 300;
}

// The record's fitness attribute sets stamina, while match fitness starts at its maximum for
// everyone. Values are cut to whole hundreds first: fitness 7350 gives stamina 7300, aggression
// 6480 gives 640. Stamina cap, temper and match morale are kept at 1 or more, also without a
// record.
void CMatchPlayer::DeriveCondition(int nMatchKind)
{
    const int nFitness = m_pRecord ? m_pRecord->m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] : 0;
    m_nFitness = kMaxFitness;
    m_nStamina = nFitness / 100 * 100;
    m_nStaminaCap = std::max(1, m_nStamina);
    const int nAggression = m_pRecord ? m_pRecord->m_awAttributes[PLAYER_ATTRIBUTE_AGGRESSION] / 100 * 10 : 0;
    m_wAggression = uint16_t(nAggression);
    m_wTemper = uint16_t(std::max(1, nAggression));
    m_nAnger = 0;
    int nMatchMorale = 0;
    if (m_pRecord)
        nMatchMorale = m_pRecord->GetMatchMorale(nMatchKind, m_Engine.GetHomeClubRecord(), m_Engine.GetAwayClubRecord());
    m_nMatchMorale = std::max(1, nMatchMorale * 10);
    m_nMorale = kStartMorale;
}

// Both conditions count: the nominal home side on a ground that is not its own gets no bonus.
bool CMatchPlayer::IsPlayingAtHome() const
{
    return m_pClub->IsHome() && m_Engine.Crowd().IsHomeGround();
}

// Starts from the stored base each time, so repeated calls do not pile up. Form 730 gives +4, at
// home +9, and a base of 80 becomes 89; the result stays within 1..98.
void CMatchPlayer::ApplyFormToRatings(int nForm)
{
    const int nModifier = kTenthModifiers[std::clamp(nForm / 100, 0, 9)] + (IsPlayingAtHome() ? kHomeComposure : 0);
    for (int i = 0; i < IN_PLAY_RATINGS; ++i)
        m_abyRatings[RATING_STRENGTH_IN_PLAY + i] = ClampRating(m_abyBaseInPlay[i] + nModifier);
}

void CMatchPlayer::GetPaceAttributes(int32_t* pnFirst, int32_t* pnMean) const
{
    *pnFirst = m_abyRatings[RATING_PACE];
    *pnMean = (m_abyRatings[RATING_PACE] + m_abyRatings[RATING_AGILITY]) / 2;
}

// Outside the case below the base position stays as last set, and he is simply sent there again.
void CMatchPlayer::UpdateBasePosition()
{
    // In open play his place slides between where the shape stands without
    // the ball and with it, as far as his side is on top, and stays onside.
    if (m_bySpecialRole == ROLE_NONE && m_bFormationInterpolated && m_Engine.GetMatchEvent() == MATCHEVENT_NONE)
        m_vBasePosition = m_pClub->GetPosInPlayArea(SetPieces().GetFormationPlace(m_pClub->GetThreatBias()));
    SetTarget(m_vBasePosition, kNoFacing);
}

// Only the first yellow raises the club's count; a second one is recorded on the player alone, and
// no sending-off follows from here.
void CMatchPlayer::ReceiveBooking()
{
    if (m_byYellowCards++ == 0)
        m_pClub->GetCounters().byBookings++;
}

// He leaves by the club's substitution routine, with the red card already counted when it runs.
void CMatchPlayer::SendOff()
{
    ++m_byRedCards;
    m_pClub->CompleteSubstitution(this);
}

// The walk-out: with the line-ups shown the players come out of the tunnel one
// after another before a kick-off, and the referee waits until each of them
// has reached his place; a substitute's restart waits until he is on the pitch.
namespace {

// Within this of the place he was sent to he has arrived.
constexpr int32_t kArrived = 100;

}  // namespace

// Runs at each decision and clears the two waiting flags. Coming on is settled before the early
// return, since a substitute need not be walking out.
void CMatchPlayer::UpdateWalkOut()
{
    const bool bOnPitch =
        m_vPosition.x >= 0 && m_vPosition.x <= PITCH_LENGTH && m_vPosition.y >= 0 && m_vPosition.y <= PITCH_WIDTH;
    // Without a model nobody walks: nothing is waited for.
    if (bOnPitch || !GetModel())
        m_bComingOn = false;
    if (!m_bWalkingOut)
        return;
    // Without a model (no 3-D view) nobody walks: he comes out straight to
    // his place.
    if (!GetModel()) {
        ResetToBasePosition();
        m_bWalkingOut = false;
        return;
    }
    // The kick-off's taker is out once he has the ball at his feet.
    if (m_bySpecialRole == ROLE_EVENT_PLAYER) {
        // Evaluated anew at each call, and his place on the pitch plays no part: the ball alone
        // decides.
        m_bWalkingOut = !m_bHasBall;
        return;
    }
    // A player told to hold where he stands is where he is wanted.
    if (bOnPitch && (!m_bRunningToTarget || m_vPosition.SquaredDistance2D(m_vTarget) < kArrived * kArrived))
        m_bWalkingOut = false;
}

// Defined here, where the helper headers are included, because unique_ptr needs complete types to
// delete them. The body runs before the members are destroyed, so Alerts() is still usable for
// removing the marker.
CMatchPlayer::~CMatchPlayer()
{
    Alerts().DestroyMarker();
}

void CMatchPlayer::OnMoved()
{
    Alerts().OnMoved();
}

void CMatchPlayer::OnAnimationStep()
{
    BallContact().OnAnimationStep();
}

bool CMatchPlayer::IsBusy()
{
    return BallContact().IsBusy();
}

void CMatchPlayer::UpdateIdle()
{
    BallContact().UpdateIdle();
}

bool CMatchPlayer::HasReachedTarget(const CVector& point)
{
    return BallContact().HasReachedTarget(point);
}

int32_t CMatchPlayer::GetMoveSpeed(uint8_t byStepDirection)
{
    return BallContact().GetMoveSpeed(byStepDirection);
}

bool CMatchPlayer::IsReadyToKick()
{
    return Kicking().IsReadyToKick();
}

float CMatchPlayer::AssessPosition(const CVector& point)
{
    return Positioning().AssessPosition(point);
}

bool CMatchPlayer::IsOffPitchInPlay() const
{
    return Positioning().IsOffPitchInPlay();
}

float CMatchPlayer::TryAssessPosition(const CVector& point)
{
    return Positioning().TryAssessPosition(point);
}

void CMatchPlayer::ChooseSpeedGrade()
{
    Positioning().ChooseSpeedGrade();
}

void CMatchPlayer::SetFacingTarget()
{
    Positioning().SetFacingTarget();
}

// The decision step enters through the set-piece helper rather than Decisions(), as does the gain
// of possession below.
void CMatchPlayer::MakeDecision()
{
    SetPieces().MakeDecision();
}

void CMatchPlayer::OnPossessionGained()
{
    SetPieces().OnPossessionGained();
}

void CMatchPlayer::UpdateWhileBusy()
{
    Tackles().UpdateWhileBusy();
}

void CMatchPlayer::PreUpdate()
{
    Tackles().PreUpdate();
}

bool CMatchPlayer::GetFacingOverride(float* pfAngle)
{
    return TakeBall().GetFacingOverride(pfAngle);
}

bool CMatchPlayer::IsPositionFree(const CVector& point, bool bInPenaltyArea)
{
    return TakeBall().IsPositionFree(point, bInPenaltyArea);
}
