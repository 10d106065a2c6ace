#pragma once
// One footballer of a match club: the person with what he takes from his
// database record. His match ratings (1..100, the playing skills lifted or
// lowered by his confidence and agility), the kick table of his five kick
// kinds (from his strength), his condition values and the tactics orders of
// his club, and the working fields that his decisions fill. The club makes
// one for every member of its match squad and owns him.
#include "match/actors/CMatchPerson.h"
#include "render3d/CBillboard.h"
#include "world/people/CPersonDatabase.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>

class CMatchClub;
class CPlayerDatabase;
struct BALLTOUCHRECORD;
struct MATCHLAYOUTENTRY;

// Points for each of the eight playing skills, in attribute order.
using SkillPoints = std::array<int, PLAYER_SKILL_COUNT>;

// Special roles of a footballer.
enum : uint8_t {
    ROLE_NONE = 0, ROLE_FETCHER = 1, ROLE_OFFSIDE_TRAP = 2, ROLE_EVENT_PLAYER = 3, ROLE_SECOND_EVENT_PLAYER = 4,
    ROLE_BENCH = 5
};
constexpr uint8_t DECISION_POSITION_BASE = 0;
constexpr uint8_t DECISION_POSITION_SPACE = 1;
constexpr uint8_t DECISION_POSITION_CROSS = 2;
constexpr uint8_t DECISION_POSITION_SHOT = 3;
constexpr uint8_t DECISION_POSITION_MARK = 4;
constexpr uint8_t DECISION_PASS = 6;
constexpr uint8_t DECISION_CROSS = 7;
constexpr uint8_t DECISION_SHOOT = 8;
constexpr uint8_t DECISION_TACKLE = 9;
constexpr uint8_t DECISION_PROTECT_GOAL = 10;
constexpr uint8_t DECISION_MAKE_RUN = 11;
constexpr uint8_t DECISION_CLEAR = 12;
constexpr uint8_t DECISION_LONG_BALL = 13;
constexpr uint8_t DECISION_ARGUE = 14;
constexpr uint8_t DECISION_CELEBRATE = 15;
constexpr uint8_t DECISION_JUDGE = 16;
constexpr uint8_t DECISION_SUBSTITUTE_BENCH = 17;
constexpr uint8_t DECISION_GOING_ON = 19;
constexpr uint8_t DECISION_TO_REFEREE = 20;

// Footballer actions beyond the movement ones.
enum : uint8_t {
    ACTION_KICKING = 2, ACTION_HAS_KICKED = 3, ACTION_CONTROLLING = 7, ACTION_CATCHING = 8, ACTION_PARRYING = 9,
    ACTION_DIVING = 14
};

// Aim overrides: none, called to the referee, waiting for a team-mate's pass.
enum : uint8_t { AIMOVERRIDE_NONE = 0, AIMOVERRIDE_REFEREE = 1, AIMOVERRIDE_AWAIT_PASS = 2 };

// The six instruction weights of the kick candidates.
enum : uint8_t {
    WEIGHT_SHOOTING, WEIGHT_RUN, WEIGHT_CROSS, WEIGHT_CLEARANCE, WEIGHT_LONG_BALL, WEIGHT_PASS, INSTRUCTION_WEIGHTS
};

// The outcome of a goalkeeper's save assessment.
struct SAVEASSESSMENT {
    int nDifficulty = 0;
    int nSuccess = 0;
    bool bSucceeds = false;
    bool bCaught = false;
};

// One tackle as it ended: where it began and ended, and its result: 0 won,
// 1 lost, 2 won inside his own penalty area.
struct TACKLERECORD {
    CVector vStart, vEnd;
    uint8_t byResult = 1;
};
constexpr uint8_t ACTION_TACKLING = 4;
constexpr uint8_t ACTION_HAS_TACKLED = 5;
constexpr uint8_t ACTION_FALLING_OVER = 17;
constexpr uint8_t DECISION_EMOTION_FRUSTRATION = 22;
constexpr uint8_t DECISION_EMOTION_CELEBRATION = 23;

// One pass or shot in a player's own list: where it began and ended, and
// how it came out (passes: 0 reached a team-mate, 1 lost, 2 credited with a
// goal; shots: 0 on target, 1 off target, 2 goal). The id ties it to the
// ball's touch record that handed it over, so that a credit can be taken back.
struct PLAYERTOUCH {
    CVector vStart, vEnd;
    uint8_t byResult = 0;
    uint32_t dwId = 0;
};

// The footballer's match ratings, in the order they are derived.
enum MATCHRATING : uint8_t {
    RATING_INTELLIGENCE, RATING_PACE, RATING_CONFIDENCE, RATING_AGILITY, RATING_INJURY_PRONENESS, RATING_GREED,
    RATING_DEFENSIVE_READING, RATING_STRENGTH, RATING_DRIBBLING, RATING_HANDLING, RATING_HEADING, RATING_PASSING,
    RATING_SHOOTING, RATING_TACKLING, RATING_PASS_VISION, RATING_SHOT_VISION,
    // In play: these nine follow his form through the match.
    RATING_STRENGTH_IN_PLAY, RATING_DRIBBLING_IN_PLAY, RATING_HANDLING_IN_PLAY, RATING_HEADING_IN_PLAY,
    RATING_PASSING_IN_PLAY, RATING_SHOOTING_IN_PLAY, RATING_TACKLING_IN_PLAY, RATING_PASS_VISION_IN_PLAY,
    RATING_SHOT_VISION_IN_PLAY, RATING_COUNT
};
constexpr int IN_PLAY_RATINGS = RATING_COUNT - RATING_STRENGTH_IN_PLAY;

// Kick kinds: 0 a ball he does not hold, 1 and 2 from the kick animation's
// contact (2 a header), 3 an outfield player holding it, 4 a goalkeeper.
constexpr int KICK_KINDS = 5;
struct KICKENTRY {
    int32_t nMaxVerticalSpeed = 0;  // cm/s
    int32_t nKickSpeed = 0;         // cm/s
    int32_t nMaxRange = 0;          // cm
};

// The eight team orders, in the order of their setters.
enum TEAMORDER : uint8_t {
    ORDER_MATCH_URGENCY, ORDER_PASSING_DISTANCE, ORDER_PASSING_DIRECTION, ORDER_TACKLING_STRENGTH, ORDER_CLEARANCE,
    ORDER_MARKING, ORDER_SHOOTING, ORDER_ADVANCE, TEAM_ORDERS
};

class CMatchPlayerAlerts;
class CMatchPlayerBallContact;
class CMatchPlayerCondition;
class CMatchPlayerDecisions;
class CMatchPlayerGoalkeeper;
class CMatchPlayerKickChoice;
class CMatchPlayerKicking;
class CMatchPlayerOpenPlay;
class CMatchPlayerPositioning;
class CMatchPlayerReactions;
class CMatchPlayerSetPieces;
class CMatchPlayerTackles;
class CMatchPlayerTakeBall;
class CMatchPlayerTouches;

class CMatchPlayer : public CMatchPerson {
public:
    static constexpr int32_t kMaxFitness = 9999;
    static constexpr int32_t kMinFitness = 150;
    static constexpr int32_t kStartMorale = 500;
    // A kick aimed on the ground shorter than this stays on the ground.
    static constexpr int32_t kLongestGroundKick = 2000;
    // A goalkeeper leaves a ball, or a man on it, farther than this from his
    // goal line to his team-mates: he keeps his goal rather than sweep.
    static constexpr int32_t kKeeperRange = 2500;
    // The modifier of a 0..100 value by tenths: -10 .. +10.
    static int GetTenthModifier(int nValue);
    // 1 below 1, 98 from 99 on.
    static uint8_t ClampRating(int nValue);
    // The kick table of a strength rating.
    static KICKENTRY MakeKickEntry(int nKind, int nStrength);

    // Squad positions from 11 on sit on the bench. The club gives the bench
    // seat; nMatchKind picks the match morale of the record.
    CMatchPlayer(CPlayerDatabase* pRecord, uint8_t bySquadPosition, int nMatchKind, CMatchClub* pClub);

    void GetPaceAttributes(int32_t* pnFirst, int32_t* pnMean) const override;

    CPlayerDatabase* GetRecord() const { return m_pRecord; }
    CMatchClub* GetClub() const { return m_pClub; }
    CMatchClub* GetOpponentClub() const { return m_pOpponentClub; }
    void SetOpponentClub(CMatchClub* pClub) { m_pOpponentClub = pClub; }
    uint8_t GetSquadPosition() const { return m_bySquadPosition; }
    void SetSquadPosition(uint8_t byPosition) { m_bySquadPosition = byPosition; }
    uint8_t GetStartingSquadPosition() const { return m_byStartingSquadPosition; }
    uint8_t GetLineIndex() const { return m_byLineIndex; }
    void SetLineIndex(uint8_t byIndex) { m_byLineIndex = byIndex; }
    uint8_t GetSpecialRole() const { return m_bySpecialRole; }
    void SetSpecialRole(uint8_t byRole) { m_bySpecialRole = byRole; }
    // The position code he was picked for, and the one of his record.
    uint8_t GetSelectedPosition() const { return m_bySelectedPosition; }
    void SetSelectedPosition(uint8_t byPosition) { m_bySelectedPosition = byPosition; }
    uint8_t GetNaturalPosition() const;
    bool TookPart() const { return m_bTookPart; }
    bool IsEligible() const { return m_bEligible; }
    bool IsInjured() const { return m_bInjured; }
    void SetInjured(bool bInjured) { m_bInjured = bInjured; }
    void SetTookPart(bool bTookPart) { m_bTookPart = bTookPart; }

    // Restart flags: still on his way to his place at a stoppage; picked to
    // take the restart being prepared; may still come on from the bench;
    // has taken a shoot-out kick.
    bool IsNotInPlace() const { return m_bNotInPlace; }
    void SetNotInPlace(bool bNotInPlace) { m_bNotInPlace = bNotInPlace; }
    bool IsChosenForRestart() const { return m_bChosenForRestart; }
    void SetChosenForRestart(bool bChosen) { m_bChosenForRestart = bChosen; }
    bool IsAvailableSubstitute() const { return m_bAvailableSubstitute; }
    void SetAvailableSubstitute(bool bAvailable) { m_bAvailableSubstitute = bAvailable; }
    bool HasTakenPenalty() const { return m_bHasTakenPenalty; }
    void SetHasTakenPenalty(bool bTaken) { m_bHasTakenPenalty = bTaken; }
    // Whether he is one of his club's ball chasers, and what reaching the
    // ball costs him (0 none); the possession step picks the fastest.
    bool IsBallChaser() const { return m_bBallChaser; }
    void SetBallChaser(bool bChaser) { m_bBallChaser = bChaser; }
    float GetBallReachCost() const { return m_fBallReachCost; }
    void SetBallReachCost(float fCost) { m_fBallReachCost = fCost; }
    // Heads for his base position.
    void UpdateBasePosition();
    // Cards: a first yellow counts for his club's bookings; a sending-off
    // takes him off the pitch.
    uint8_t GetYellowCards() const { return m_byYellowCards; }
    uint8_t GetRedCards() const { return m_byRedCards; }
    void ReceiveBooking();
    void SendOff();

    uint8_t GetRating(MATCHRATING byRating) const { return m_abyRatings[byRating]; }
    // Each of the eight playing skills (handling to pace) scaled by its own
    // lift for the match, per mille of his skill, never below it (the
    // ratings are derived again; the rest of his make-up stays as it is).
    static constexpr int kUnlifted = 1000;
    void LiftSkills(const SkillPoints& lift);
    const SkillPoints& GetSkillLift() const { return m_SkillLift; }
    // The in-play ratings rebuilt from those of the set-up and the form
    // value (0..999): each moves by the modifier of form / 10, and at his
    // own club's ground by the home side's composure.
    void ApplyFormToRatings(int nForm);
    // He plays for the home club at its own ground.
    bool IsPlayingAtHome() const;
    const KICKENTRY& GetKickEntry(int nKind) const { return m_aKicks[nKind]; }

    int32_t GetFitness() const { return m_nFitness; }
    int32_t GetStamina() const { return m_nStamina; }
    int32_t GetStaminaCap() const { return m_nStaminaCap; }
    uint16_t GetAggression() const { return m_wAggression; }
    uint16_t GetTemper() const { return m_wTemper; }
    int32_t GetAnger() const { return m_nAnger; }
    int32_t GetMatchMorale() const { return m_nMatchMorale; }
    int32_t GetMorale() const { return m_nMorale; }
    void SetMorale(int32_t nMorale) { m_nMorale = nMorale; }

    uint8_t GetTeamOrder(TEAMORDER byOrder) const { return m_abyTeamOrders[byOrder]; }
    static float GetLongBallColumnWeight(int nColumn) { return kLongBallColumns[nColumn]; }
    static float GetLongBallLaneWeight(int nLane) { return kLongBallLanes[nLane]; }

    // Planar distance and angle to the ball, written by the engine each tick
    // from where he and the ball stand; few players ask for the angle, so it
    // is worked out from those places when first asked for.
    int32_t GetBallDistance() const { return m_nBallDistance; }
    float GetBallAngle() const;
    void SetBallDistance(int32_t nDistance, const CVector& at, const CVector& ball);
    // The rating StoreMatchResult kept at the end of the match (0 before).
    uint8_t GetStoredMatchRating() const { return m_byMatchRating; }
    void SetMatchRating(uint8_t byRating) { m_byMatchRating = byRating; }
    uint8_t GetPressureLevel() const { return m_byPressureLevel; }
    uint8_t GetOnBallPressure() const { return m_byOnBallPressure; }
    bool IsGoingForBall() const { return m_bGoingForBall; }
    const CVector& GetInterceptPoint() const { return m_vInterceptPoint; }
    float GetInterceptTimeFactor() const { return m_fInterceptTimeFactor; }
    const CVector& GetKickPoint() const { return m_vKickPoint; }
    void SetKickPoint(const CVector& point) { m_vKickPoint = point; }

    // The tactics values his club's orders give him and the instruction
    // weights that steer the kick candidates.
    int GetTacticsMatchUrgency() const { return m_ucTacticsMatchUrgency; }
    int GetTacticsPassingDirection() const { return m_ucTacticsPassingDirection; }
    int GetTacticsTacklingStrength() const { return m_ucTacticsTacklingStrength; }
    int GetTacticsClearance() const { return m_ucTacticsClearance; }
    int GetTacticsShooting() const { return m_ucTacticsShooting; }
    int GetTacticsAdvance() const { return m_ucTacticsAdvance; }
    // The kick kind of a header.
    static constexpr uint8_t KICKKIND_HEADER = 2;
    uint8_t GetKickKind() const { return m_byKickKind; }
    int32_t GetCurrentKickSpeed() const { return m_nCurrentKickSpeed; }
    void SetAimOverride(uint8_t byOverride, CMatchPlayer* pSource) { m_byAimOverride = byOverride, m_pAimSource = pSource; }
    uint8_t GetAimOverride() const { return m_byAimOverride; }

    float GetBestKickRating() const { return m_fBestKickRating; }
    uint8_t GetKickSafety() const { return m_byKickSafety; }
    float GetFlightTime() const { return m_fFlightTime; }
    CMatchPlayer* GetDecisionPartner() const { return m_pDecisionPartner; }
    bool HasCurl() const { return m_bCurl; }
    const CVector& GetCurl() const { return m_vCurl; }
    bool IsMovingTarget() const { return m_bMovingTarget; }
    void SetMovingTarget(bool bMoving) { m_bMovingTarget = bMoving; }

    // Positioning: the score of a point for his current decision, the speed
    // grade he moves at and the way he faces.
    float AssessPosition(const CVector& point) override;
    float TryAssessPosition(const CVector& point) override;
    void ChooseSpeedGrade() override;
    void SetFacingTarget() override;
    // Speed intent 0..10 behind the grade.
    uint8_t GetSpeedIntent() const { return m_bySpeedIntent; }
    void SetMarkedOpponent(const CMatchPlayer* pOpponent) { m_pMarkedOpponent = pOpponent; }
    // The latest assessment and the match time it was made, 0 before any.
    const SAVEASSESSMENT& GetSaveAssessment() const { return m_Save; }
    uint32_t GetSaveAssessedAt() const { return m_bSaveAssessed ? m_dwSaveAssessedAt : 0; }
    const CVector& GetDeflection() const { return m_vDeflection; }
    uint32_t GetLastKickTime() const { return m_dwLastKickTime; }
    void SetLastKickTime(uint32_t dwTime) { m_dwLastKickTime = dwTime; }
    void UpdateWhileBusy() override;
    // Once his animation is over: a tackle that never reached its man failed.
    void PreUpdate() override;
    bool IsReadyToKick() override;
    // The ball met, held and struck through his animations: at the contact
    // frames of the animation
    // he plays, the ball he just played is touched, the ball he holds is
    // carried or caught, and a kick or parry strikes it.
    void OnAnimationStep() override;
    // With the ball, its held flag follows his move type (in the hands or
    // at his feet); busy while an animation request is pending.
    bool IsBusy() override;
    // A player held for the referee waits with his idle action.
    void UpdateIdle() override;
    // The taker counts as arrived once the referee's set-up is complete.
    bool HasReachedTarget(const CVector& point) override;
    // The goalkeeper's wider steps.
    int32_t GetMoveSpeed(uint8_t byStepDirection) override;

private:
public:
    void SetDecisionPartner(CMatchPlayer* pPartner) { m_pDecisionPartner = pPartner; }
    void SetInterceptPoint(const CVector& point, float fTimeFactor)
    {
        m_vInterceptPoint = point, m_fInterceptTimeFactor = fTimeFactor;
    }
    int32_t GetTackleForce() const { return m_nTackleForce; }
    void SetTackleForce(int32_t nForce) { m_nTackleForce = nForce; }
    bool HasFoulIntent() const { return m_bFoulIntent; }
    void SetFoulIntent(bool bIntent) { m_bFoulIntent = bIntent; }
    bool IsFoulTackle() const { return m_bFoulTackle; }
    const TACKLERECORD& GetLastTackle() const { return m_LastTackle; }
    const std::list<PLAYERTOUCH>& GetPasses() const { return m_Passes; }
    const std::list<PLAYERTOUCH>& GetShots() const { return m_Shots; }
    const std::list<TACKLERECORD>& GetTackles() const { return m_Tackles; }
    int GetPassCount() const { return m_nPasses; }
    int GetPassesCompleted() const { return m_nPassesCompleted; }
    int GetPassesCredited() const { return m_nPassesCredited; }
    int GetShotCount() const { return m_nShots; }
    int GetShotsOnTarget() const { return m_nShotsOnTarget; }
    int GetGoals() const { return m_nGoals; }
    int GetTackleCount() const { return m_nTackles; }
    int GetTacklesWon() const { return m_nTacklesWon; }
    int GetDangerTackles() const { return m_nDangerTackles; }
    uint8_t GetOwnGoals() const { return m_byOwnGoals; }
    void AddOwnGoal() { ++m_byOwnGoals; }
    CMatchPerson* GetProvoker() const { return m_pProvoker; }
    void SetCondition(int32_t nFitness, int32_t nStamina, uint16_t wTemper, int32_t nAnger, int32_t nMatchMorale)
    {
        m_nFitness = nFitness, m_nStamina = nStamina, m_wTemper = wTemper, m_nAnger = nAnger;
        m_nMatchMorale = nMatchMorale;
    }
    void SetStaminaCap(int32_t nCap) { m_nStaminaCap = nCap; }
    // Which of his side's kits he wears: the goalkeeper's or the outfield's.
    bool WearsGoalkeeperKit() const { return m_bGoalkeeperKit; }
    void SetGoalkeeperKit(bool bGoalkeeperKit) { m_bGoalkeeperKit = bGoalkeeperKit; }
    int GetTacticsPassingDistance() const { return m_ucTacticsPassingDistance; }
    int GetTacticsMarking() const { return m_ucTacticsMarking; }
    // The decision step: the aim overrides, his reactions, then by special
    // role, the shoot-out and the match event the routines below.
    void MakeDecision() override;
    static const CVector kCelebrationPoints[5];
    uint32_t GetCelebrationTime() const { return m_dwCelebrationTime; }
    // The person who last provoked him (dropped once he has answered).
    void SetProvoker(CMatchPerson* pPerson) { m_pProvoker = pPerson; }
    bool IsFormationInterpolated() const { return m_bFormationInterpolated; }
    const CVector& GetFormationStart() const { return m_vFormationStart; }
    const CVector& GetFormationSecond() const { return m_vFormationSecond; }
    const CVector& GetFormationDelta() const { return m_vFormationDelta; }
    const CMatchPlayer* GetMarkedOpponent() const { return m_pMarkedOpponent; }
    const CVector& GetMarkingPoint() const { return m_vMarkingPoint; }
    void SetMarkingPoint(const CVector& point) { m_vMarkingPoint = point; }
    const CVector& GetRunPoint() const { return m_vRunPoint; }
    void SetRunPoint(const CVector& point) { m_vRunPoint = point; }

    // Reference points of the attacked end, kick-off offsets by line index
    // and the shot aims beside the goal centre.
    static const CVector kReferencePoints[5];
    static const CVector kKickOffOffsets[11];
    static const CVector kShotAimOffsets[3];

private:
    static constexpr float kLongBallColumns[10] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kLongBallLanes[3] = {0.5f, 1.0f, 0.5f};

    void DeriveRatings();
    void DeriveCondition(int nMatchKind);

    CPlayerDatabase* m_pRecord;
    CMatchClub* m_pClub;
    CMatchClub* m_pOpponentClub = nullptr;
    uint8_t m_bySquadPosition;
    uint8_t m_byStartingSquadPosition;
    uint8_t m_byLineIndex = 0;
    uint8_t m_bySpecialRole = ROLE_NONE;
    uint8_t m_bySelectedPosition = 0;
    bool m_bTookPart = true;
    bool m_bEligible = true;
    bool m_bInjured = false;
    uint8_t m_byYellowCards = 0;
    uint8_t m_byRedCards = 0;
    bool m_bNotInPlace = false;
    bool m_bChosenForRestart = false;
    bool m_bAvailableSubstitute = false;
    bool m_bHasTakenPenalty = false;
    bool m_bBallChaser = false;
    float m_fBallReachCost = 0.0f;

    int32_t m_nBallDistance = 0;
    CVector m_vBallAngleFrom, m_vBallAngleTo;
    mutable float m_fBallAngle = 0.0f;
    mutable bool m_bBallAngleKnown = true;

    uint8_t m_abyRatings[RATING_COUNT] = {};
    SkillPoints m_SkillLift = {kUnlifted, kUnlifted, kUnlifted, kUnlifted, kUnlifted, kUnlifted, kUnlifted, kUnlifted};
    // The in-play ratings as the set-up derived them; form moves them.
    uint8_t m_abyBaseInPlay[IN_PLAY_RATINGS] = {};
    KICKENTRY m_aKicks[KICK_KINDS];
    uint8_t m_byKickKind = 0;
    int32_t m_nCurrentKickSpeed = 0;

    int32_t m_nFitness = kMaxFitness;
    int32_t m_nStaminaCap = 1;
    int32_t m_nStamina = 0;
    uint16_t m_wAggression = 0;
    uint16_t m_wTemper = 1;
    int32_t m_nAnger = 0;
    int32_t m_nMatchMorale = 1;
    int32_t m_nMorale = kStartMorale;

    uint8_t m_abyTeamOrders[TEAM_ORDERS] = {50, 50, 50, 50, 50, 50, 50, 50};
    uint8_t m_byPressureLevel = 0;
    uint8_t m_byOnBallPressure = 0;
    bool m_bGoingForBall = false;
    CVector m_vKickPoint;
    CVector m_vInterceptPoint;
    float m_fInterceptTimeFactor = -1.0f;
    uint8_t m_byMatchRating = 0;

    float m_fBestKickRating = 0.0f;
    uint8_t m_byKickSafety = 0;
    float m_fFlightTime = 0.0f;
    CMatchPlayer* m_pDecisionPartner = nullptr;
    bool m_bCurl = false;
    CVector m_vCurl;
    bool m_bMovingTarget = false;
    uint8_t m_byAimOverride = AIMOVERRIDE_NONE;
    CMatchPlayer* m_pAimSource = nullptr;
    bool m_bIllegalPosition = false;
    const CMatchPlayer* m_pMarkedOpponent = nullptr;
    uint8_t m_bySpeedIntent = 0;
    float m_fSpeedFactor = 1.0f;
    CVector m_vDeflection;
    uint32_t m_dwLastKickTime = 0;
    SAVEASSESSMENT m_Save;
    uint32_t m_dwSaveAssessedAt = 0;
    bool m_bSaveAssessed = false;
    // The shot he last read (its shooter and strike time) and by how much he
    // misreads where it passes his goal.
    const CMatchPlayer* m_pShotRead = nullptr;
    uint32_t m_dwShotReadAt = 0;
    int32_t m_nShotMisread = 0;
    // Set while he looks for a save in the middle of an animation: a save
    // not timed to the ball cannot wait for that animation's end.
    bool m_bSavingWhileBusy = false;

    // The tackle fields: the assessment against the partner, the force he
    // goes in with, and his last tackle.
    bool m_bChallengeWon = false;
    bool m_bTackleRoll = false;
    bool m_bGoesIn = false;
    bool m_bKeeperTackleRoll = false;
    bool m_bFoulIntent = false;
    bool m_bFoulTackle = false;
    // He went in from beside his man, as only in his own penalty area.
    bool m_bSideChallenge = false;
    int32_t m_nTackleForce = 0;
    TACKLERECORD m_LastTackle;
    // His celebration of a goal.
    uint32_t m_dwCelebrationTime = 0;

    // Ball-touch lists and their counters.
    std::list<PLAYERTOUCH> m_Passes, m_Shots;
    std::list<TACKLERECORD> m_Tackles;
    int m_nPasses = 0, m_nPassesCompleted = 0, m_nPassesCredited = 0;
    int m_nShots = 0, m_nShotsOnTarget = 0, m_nGoals = 0;
    int m_nTackles = 0, m_nTacklesWon = 0, m_nDangerTackles = 0;
    uint8_t m_byOwnGoals = 0;
    // Condition: who provoked him last, when he began to warm up.
    CMatchPerson* m_pProvoker = nullptr;
    uint32_t m_dwWarmUpStart = 0;
    // Match time of his last treatment; 0 before any.
    uint32_t m_dwTreatedAt = 0;
    bool m_bGoalkeeperKit = false;
    // The tactics values the setters store (defaults: every order at 50).
    uint8_t m_ucTacticsMatchUrgency = 50;
    uint8_t m_ucTacticsPassingDistance = 12;
    uint8_t m_ucTacticsPassingDirection = 100;
    uint8_t m_ucTacticsTacklingStrength = 100;
    uint8_t m_ucTacticsClearance = 100;
    uint8_t m_ucTacticsMarking = 50;
    uint8_t m_ucTacticsShooting = 12;
    uint8_t m_ucTacticsAdvance = 25;
    uint8_t m_abyInstructionWeights[INSTRUCTION_WEIGHTS] = {12, 8, 10, 3, 8, 4};
    // When he gains the ball: the routine goes on only if he was its next receiver.
    void OnPossessionGained() override;
    CVector m_vFormationStart, m_vFormationSecond, m_vFormationDelta;
    bool m_bFormationInterpolated = false;

    // Open play: where he marks, where he last reported a run from, where
    // he dribbles to and when he last weighed up a tackle.
    CVector m_vMarkingPoint;
    CVector m_vRunPoint;
    CVector m_vDribblePoint;
    uint32_t m_dwTackleAssessedAt = 0;

    // ---- alert icons, the marker over his head and the drawing of his
    // passes, shots and tackles ----
public:
    enum : uint8_t { ALERTBIT_FITNESS = 1, ALERTBIT_ANGER = 2, ALERTBIT_MORALE = 4 };
    ~CMatchPlayer() override;
    uint8_t GetAlertBits() const { return m_byAlertBits; }
    const CBillboard* GetMarker() const { return m_pMarker.get(); }
    static constexpr float kMarkerHeight = 340.0f;
    static constexpr float kMarkerHalfSize = 50.0f;
    bool IsIllegalPosition() const { return m_bIllegalPosition; }

private:
    void OnMoved() override;
    uint8_t m_byAlertBits = 0;
    std::unique_ptr<CBillboard> m_pMarker;
    bool m_bMarkerInScene = false;

    // ---- meeting the moving ball: the save, the
    // first-time kick, the header, control on the move and the plain
    // control, each through the contact animation that meets the ball ----
public:
    // In open play he may face a point of his own choosing.
    bool GetFacingOverride(float* pfAngle) override;
    void ClearFacingOverride() { m_bFacingOverrideWanted = false; }
    // Off the edges: with the ball he keeps 400 inside the lines, without it
    // on the pitch, once he stands there; the person's rule decides the rest.
    // A goalkeeper's move with his hands may also end just behind his own
    // goal line inside the goal.
    bool IsPositionFree(const CVector& point, bool bInPenaltyArea) override;
    bool IsOffPitchInPlay() const override;

private:
    CVector m_vFacingPoint;

    // ---- the walk-out before a kick-off ----
public:
    // With the line-ups shown he walks out to his place on the pitch; until
    // he is there the kick-off waits for him.
    void StartWalkOut() { m_bWalkingOut = true; }
    bool IsWalkingOut() const { return m_bWalkingOut; }
    // At each decision: the walk-out ends once he stands on the pitch at
    // the place he was sent to, and a substitute's coming on once he stands
    // on the pitch.
    void UpdateWalkOut();
    // A substitute sent on from the bench: the restart waits until he is on
    // the pitch, or play would go on with him still at the dugout.
    void StartComingOn() { m_bComingOn = true; }
    bool IsComingOn() const { return m_bComingOn; }

private:
    bool m_bWalkingOut = false;
    bool m_bComingOn = false;

public:
    CMatchPlayerAlerts& Alerts() { return *m_pAlerts; }
    const CMatchPlayerAlerts& Alerts() const { return *m_pAlerts; }
    CMatchPlayerBallContact& BallContact() { return *m_pBallContact; }
    const CMatchPlayerBallContact& BallContact() const { return *m_pBallContact; }
    CMatchPlayerCondition& Condition() { return *m_pCondition; }
    const CMatchPlayerCondition& Condition() const { return *m_pCondition; }
    CMatchPlayerDecisions& Decisions() { return *m_pDecisions; }
    const CMatchPlayerDecisions& Decisions() const { return *m_pDecisions; }
    CMatchPlayerGoalkeeper& Goalkeeper() { return *m_pGoalkeeper; }
    const CMatchPlayerGoalkeeper& Goalkeeper() const { return *m_pGoalkeeper; }
    CMatchPlayerKickChoice& KickChoice() { return *m_pKickChoice; }
    const CMatchPlayerKickChoice& KickChoice() const { return *m_pKickChoice; }
    CMatchPlayerKicking& Kicking() { return *m_pKicking; }
    const CMatchPlayerKicking& Kicking() const { return *m_pKicking; }
    CMatchPlayerOpenPlay& OpenPlay() { return *m_pOpenPlay; }
    const CMatchPlayerOpenPlay& OpenPlay() const { return *m_pOpenPlay; }
    CMatchPlayerPositioning& Positioning() { return *m_pPositioning; }
    const CMatchPlayerPositioning& Positioning() const { return *m_pPositioning; }
    CMatchPlayerReactions& Reactions() { return *m_pReactions; }
    const CMatchPlayerReactions& Reactions() const { return *m_pReactions; }
    CMatchPlayerSetPieces& SetPieces() { return *m_pSetPieces; }
    const CMatchPlayerSetPieces& SetPieces() const { return *m_pSetPieces; }
    CMatchPlayerTackles& Tackles() { return *m_pTackles; }
    const CMatchPlayerTackles& Tackles() const { return *m_pTackles; }
    CMatchPlayerTakeBall& TakeBall() { return *m_pTakeBall; }
    const CMatchPlayerTakeBall& TakeBall() const { return *m_pTakeBall; }
    CMatchPlayerTouches& Touches() { return *m_pTouches; }
    const CMatchPlayerTouches& Touches() const { return *m_pTouches; }

private:
    friend class CMatchPlayerAlerts;
    friend class CMatchPlayerBallContact;
    friend class CMatchPlayerCondition;
    friend class CMatchPlayerDecisions;
    friend class CMatchPlayerGoalkeeper;
    friend class CMatchPlayerKickChoice;
    friend class CMatchPlayerKicking;
    friend class CMatchPlayerOpenPlay;
    friend class CMatchPlayerPositioning;
    friend class CMatchPlayerReactions;
    friend class CMatchPlayerSetPieces;
    friend class CMatchPlayerTackles;
    friend class CMatchPlayerTakeBall;
    friend class CMatchPlayerTouches;
    std::unique_ptr<CMatchPlayerAlerts> m_pAlerts;
    std::unique_ptr<CMatchPlayerBallContact> m_pBallContact;
    std::unique_ptr<CMatchPlayerCondition> m_pCondition;
    std::unique_ptr<CMatchPlayerDecisions> m_pDecisions;
    std::unique_ptr<CMatchPlayerGoalkeeper> m_pGoalkeeper;
    std::unique_ptr<CMatchPlayerKickChoice> m_pKickChoice;
    std::unique_ptr<CMatchPlayerKicking> m_pKicking;
    std::unique_ptr<CMatchPlayerOpenPlay> m_pOpenPlay;
    std::unique_ptr<CMatchPlayerPositioning> m_pPositioning;
    std::unique_ptr<CMatchPlayerReactions> m_pReactions;
    std::unique_ptr<CMatchPlayerSetPieces> m_pSetPieces;
    std::unique_ptr<CMatchPlayerTackles> m_pTackles;
    std::unique_ptr<CMatchPlayerTakeBall> m_pTakeBall;
    std::unique_ptr<CMatchPlayerTouches> m_pTouches;
};
