#pragma once
// The footballer's tackles: whether he goes in and would win, his tackle
// force, the standing tackle that resolves once he reaches his man, the
// tackle resolved where he meets the ball, and a loose ball or a ball
// played to somebody else that he gets to first. A tackle that comes only
// from intent to foul (not from in front of his man), or a challenge from
// beside him that meets the man rather than the ball, is reported to the
// rules as a tackle from behind; every tackle is reported as aggressive
// play by its force. A tackle may knock (and injure) the tackled player,
// and is kept in the tackler's records.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerTackles {
public:
    explicit CMatchPlayerTackles(CMatchPlayer& player) : m_Player(player) {}

    // Tackles. The assessment of a challenge:
    // whether he goes in and would win, the goalkeeper's own roll; whether
    // he may tackle now and how hard; the standing tackle that resolves on
    // contact and the one resolved where he meets the ball.
    // The footballer a person is, or null for an official or the physio.
    static CMatchPlayer* AsFootballer(CMatchPerson* pPerson);
    bool RollTackle(const CMatchPlayer& target, bool* pbGoesIn) const;
    bool RollKeeperTackle(const CMatchPlayer& target) const;
    bool IsInFrontOfPartner() const;
    // How far round from the man's facing he stands, 0 to pi.
    double AngleOffFacingOf(const CMatchPlayer& man) const;
    // In his own penalty area a defender may not wait to get goal-side: he
    // challenges from beside the man too, reaching round him for the ball.
    bool MayChallengeFromSide() const;
    // Whether a challenge from beside or behind gets round the man's body
    // to the ball before it meets the man.
    bool ReachesRoundMan(const CMatchPlayer& man) const;
    bool CanTackle();
    void UpdateTackle();
    bool ResolveTackle(bool bFlag);
    // A tackle reported to the referee: by its whole force when it meets the
    // man, who is then provoked and knocked by it, else by a third.
    void ReportChallenge(CMatchPlayer& partner, const CVector& at, bool bMeetsMan);
    void UpdateWhileBusy();
    void PreUpdate();
    // A loose ball: whether he touches it in this tick (how far along its
    // last movement), then he takes it or it glances off him.
    bool CanReachLooseBall(int32_t* pnDistance) const;
    void TakeLooseBall();
    // Whether a ball going from the point at that velocity runs on into his
    // own goal mouth, a ball's breadth beyond the posts included.
    bool IsHeadingIntoOwnGoal(const CVector& from, const CVector& velocity) const;
    // A ball coming off him towards his own goal turned the least that takes
    // it wide of the posts.
    CVector TurnAwayFromOwnGoal(const CVector& from, const CVector& velocity) const;
    // He plays a ball played to somebody else when he gets there first.
    bool ContestBall(bool bCheckPath);
    // The force his tackle lands on a man with, for the man's knock check.
    int32_t GetChallengeForce(const CMatchPlayer& man) const;
    // Tackles at once on the ball's holder: a standing tackle when he is
    // near enough, else the lunge that resolves on contact.
    bool TryTackleNow();
    bool StartStandingTackle();
    void KeepTackleRecord(const TACKLERECORD& record);

private:
    CMatchPlayer& m_Player;
};
