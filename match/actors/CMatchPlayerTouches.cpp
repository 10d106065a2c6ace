// The footballer's ball-touch records: the passes and shots the ball hands
// him and the tackles he makes, the counters his club and his match rating
// read, and the good and bad moments each one gives his morale.
#include "match/actors/CMatchPlayerTouches.h"
#include "match/actors/CMatchPlayer.h"

#include "common/DebugLog.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/Random.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchPlayerCondition.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Morale moments of a touch.
constexpr int kEventPassCompleted = 1;
constexpr int kEventPassLost = 2;
constexpr int kEventAssist = 4;
constexpr int kEventShotMissed = 2;
constexpr int kEventGoal = 9;
constexpr int kEventTackleWon = 1;
constexpr int kEventTackleLost = 1;
constexpr int kEventDangerTackle = 4;
// A won tackle this close (in x) to his own offside line counts as one in danger.
constexpr int32_t kDangerLineDistance = 300;

// The kick trigger rows by pressure 0..3: shots; passes near goal and
// midfield, then deep; long balls and crosses the same way. A man closed
// down shields the ball and waits for a pass that is on rather than
// giving it away to the first one he sees. In the box a man closed down
// still waits for a fair chance: at 55 and 40 nearly every carry into the
// box ended in a shot, so a side shot as often as it got there.
constexpr int kTriggerShot[4] = {75, 65, 65, 60};
constexpr int kTriggerPass[2][4] = {{90, 85, 80, 65}, {85, 75, 60, 45}};
constexpr int kTriggerLong[2][4] = {{80, 75, 70, 60}, {80, 70, 50, 30}};
// A side settling for the draw, or easing off well ahead, shoots only from
// the clearest chance in the box and never from beyond it: it keeps the
// ball instead of giving it away with a hopeful shot. Without it equal
// sides won a third of their matches away and drew a fifth, against
// football's 28 and 27 %; a top side well ahead in a cup tie ran up 5-0s.
constexpr int kSettlingShotCaution = 35;
constexpr int kNeverTrigger = 100;

bool IsPassCause(uint8_t byCause)
{
    return byCause == BALLCAUSE_PASS || byCause == BALLCAUSE_CROSS || byCause == BALLCAUSE_LONGBALL;
}

// Each id ties a player's copy to the ball's record; 0 means none.
uint32_t NextTouchId()
{
    static uint32_t s_dwId = 0;
    if (++s_dwId == 0)
        ++s_dwId;
    return s_dwId;
}

// A share of successes in percent, kept within 20..100.
int Term(int nScore, int nCount)
{
    return std::clamp(nScore * 100 / nCount, 20, 100);
}

bool RemoveById(std::list<PLAYERTOUCH>& list, uint32_t dwId)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const PLAYERTOUCH& t) { return t.dwId == dwId; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

}  // namespace

void CMatchPlayerTouches::AddBallInfo(BALLTOUCHRECORD& touch)
{
    if (touch.dwLink != 0) {
        DebugLog(0, "[CMatchPlayer::AddBallInfo] - trying to Add a ballinfo item that has already been added!");
        return;
    }
    MATCHCLUBCOUNTERS& club = m_Player.m_pClub->GetCounters();
    std::list<PLAYERTOUCH>* pList = nullptr;
    if (IsPassCause(touch.byCause)) {
        switch (touch.byResult) {
        case 0:
            ++m_Player.m_nPassesCompleted, ++club.wPassesCompleted;
            m_Player.Condition().ApplyPositiveEvent(kEventPassCompleted);
            break;
        case 1:
            m_Player.Condition().ApplyNegativeEvent(kEventPassLost);
            break;
        case 2:
            ++m_Player.m_nPassesCredited, ++club.wPassesCompleted;
            m_Player.Condition().ApplyPositiveEvent(kEventAssist);
            break;
        default: break;
        }
        ++m_Player.m_nPasses, ++club.wPasses;
        pList = &m_Player.m_Passes;
    } else if (touch.byCause == BALLCAUSE_SHOT) {
        switch (touch.byResult) {
        case 0:
            ++m_Player.m_nShotsOnTarget, ++club.byShotsOnTarget;
            m_Player.Condition().ApplyNegativeEvent(kEventShotMissed);
            m_Player.SetDecision(DECISION_EMOTION_FRUSTRATION);
            break;
        case 1:
            m_Player.Condition().ApplyNegativeEvent(kEventShotMissed);
            m_Player.SetDecision(DECISION_EMOTION_FRUSTRATION);
            break;
        case 2:
            ++m_Player.m_nGoals, ++m_Player.m_nShotsOnTarget, ++club.byShotsOnTarget;
            m_Player.Condition().ApplyPositiveEvent(kEventGoal);
            m_Player.SetDecision(DECISION_EMOTION_CELEBRATION);
            break;
        default: break;
        }
        ++m_Player.m_nShots, ++club.byShots;
        pList = &m_Player.m_Shots;
    } else {
        return;
    }
    PLAYERTOUCH copy;
    copy.vStart = touch.vStart;
    copy.vEnd = touch.vEnd;
    copy.byResult = touch.byResult;
    copy.dwId = NextTouchId();
    pList->push_back(copy);
    touch.dwLink = copy.dwId;
}

void CMatchPlayerTouches::RemoveBallInfo(BALLTOUCHRECORD& touch)
{
    if (touch.dwLink == 0) {
        DebugLog(0, "[CMatchPlayer::RemoveBallInfo] - trying to remove a ballinfo item that doesnt have a LinkPos!");
        return;
    }
    MATCHCLUBCOUNTERS& club = m_Player.m_pClub->GetCounters();
    if (IsPassCause(touch.byCause)) {
        if (!RemoveById(m_Player.m_Passes, touch.dwLink))
            return;
        if (touch.byResult == 0)
            --m_Player.m_nPassesCompleted, --club.wPassesCompleted;
        else if (touch.byResult == 2)
            --m_Player.m_nPassesCredited, --club.wPassesCompleted;
        --m_Player.m_nPasses, --club.wPasses;
    } else if (touch.byCause == BALLCAUSE_SHOT) {
        if (!RemoveById(m_Player.m_Shots, touch.dwLink))
            return;
        if (touch.byResult == 0 || touch.byResult == 2) {
            --m_Player.m_nShotsOnTarget, --club.byShotsOnTarget;
            if (touch.byResult == 2)
                --m_Player.m_nGoals;
        }
        --m_Player.m_nShots, --club.byShots;
    } else {
        DebugLog(0, "[CMatchPlayer::RemoveBallinfo - Trying to remove a ballinfo that isn't a shot or a pass !!");
        return;
    }
    touch.dwLink = 0;
}

void CMatchPlayerTouches::AddTackleInfo(const TACKLERECORD& record)
{
    TACKLERECORD kept = record;
    if (kept.byResult == 1) {
        m_Player.Condition().ApplyNegativeEvent(kEventTackleLost);
    } else if (kept.byResult == 0) {
        ++m_Player.m_nTacklesWon;
        const bool bDanger = m_Player.m_pClub->IsInPenaltyArea(kept.vStart, false) ||
                             std::abs(kept.vStart.x - m_Player.m_pClub->GetOffsideLine()) <= kDangerLineDistance;
        if (bDanger) {
            ++m_Player.m_nDangerTackles;
            kept.byResult = 2;
        }
        m_Player.Condition().ApplyPositiveEvent(bDanger ? kEventDangerTackle : kEventTackleWon);
    }
    ++m_Player.m_nTackles;
    m_Player.m_Tackles.push_back(kept);
    m_Player.Tackles().KeepTackleRecord(record);  // his last tackle as he made it
}

uint8_t CMatchPlayerTouches::GetMatchRating() const
{
    if (!m_Player.m_bTookPart)
        return 0;
    const uint8_t byCode = m_Player.GetNaturalPosition();
    int nTackleWeight = 3, nShotWeight = 1;
    if (byCode >= 8 && byCode <= 10)
        nTackleWeight = 2, nShotWeight = 2;
    else if (byCode >= 11 && byCode <= 15)
        nTackleWeight = 1, nShotWeight = 3;
    constexpr int kPassWeight = 2;
    // A list with nothing in it weighs in at 100 whatever its weight.
    const double fTackles =
        m_Player.m_nTackles
            ? double(Term(2 * m_Player.m_nDangerTackles + m_Player.m_nTacklesWon, m_Player.m_nTackles) * nTackleWeight)
            : 100.0 / nTackleWeight;
    const double fShots =
        m_Player.m_nShots
            ? double(Term(2 * m_Player.m_nGoals + m_Player.m_nShotsOnTarget, m_Player.m_nShots) * nShotWeight)
            : 100.0 / nShotWeight;
    const double fPasses =
        m_Player.m_nPasses
            ? double(Term(2 * m_Player.m_nPassesCredited + m_Player.m_nPassesCompleted, m_Player.m_nPasses) *
                     kPassWeight)
            : 100.0 / kPassWeight;
    double fSum = (fTackles + fShots + fPasses) / 6.0;
    fSum += 10.0 * m_Player.m_nGoals + (m_Player.m_nGoals >= 3 ? 10.0 : 0.0);
    fSum -= 5.0 * m_Player.m_byYellowCards;
    if (m_Player.m_byRedCards)
        fSum -= 20.0;
    fSum -= 5.0 * m_Player.m_byOwnGoals;
    if (plat::rand() % 1000 > 500)
        fSum += 1.0;
    const int nBase = m_Player.m_pRecord ? m_Player.m_pRecord->GetRatingForPosition(byCode) : 0;
    // Read without wrapping, so that a poor match is never lifted to the top.
    int nRating = TruncateToInt((nBase + 2.0 * fSum) / 3.0);
    if (nRating < 40)
        nRating = 40 + plat::rand() % 20;
    else if (nRating > 100)
        nRating = 100 - plat::rand() % 10;
    return uint8_t(nRating);
}

uint8_t CMatchPlayerTouches::StoreMatchResult()
{
    m_Player.m_byMatchRating = GetMatchRating();
    return m_Player.m_byMatchRating;
}

int CMatchPlayerTouches::GetKickTriggerRating(uint8_t byAim, uint8_t byPressure) const
{
    const int nColumn = std::min<int>(byPressure, 3);
    // Deep in his own third the kicks go sooner.
    const int nRow = m_Player.m_pClub->GetZone(m_Player.m_vPosition.x, m_Player.m_vPosition.y) == 1 ? 1 : 0;
    switch (byAim) {
    case DECISION_SHOOT:
        // A challenge hurries a pass or a clearance away before the ball is
        // lost; a shot snapped from beyond the penalty area under one seldom
        // troubles the keeper, so from out there it waits for a chance that
        // would go unpressed, and he lays the ball off or carries it on.
        {
            const CMatchClub* pClub = m_Player.m_pClub;
            const int nCaution = pClub->IsSettlingForDraw() || pClub->IsEasingOff() ? kSettlingShotCaution : 0;
            if (m_Player.m_pOpponentClub && !m_Player.m_pOpponentClub->IsInPenaltyArea(m_Player.m_vPosition, false))
                return std::min(kTriggerShot[0] + nCaution, kNeverTrigger);
            return std::min(kTriggerShot[nColumn] + nCaution, kNeverTrigger);
        }
    case DECISION_PASS: return kTriggerPass[nRow][nColumn];
    case DECISION_LONG_BALL:
    case DECISION_CROSS: return kTriggerLong[nRow][nColumn];
    case DECISION_CLEAR: return 0;
    default: DebugLog(6, "CMatchPlayer::GetKickTriggerRating: Invalid Aim"); return 101;
    }
}
