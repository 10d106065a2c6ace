// Where play is: who is in possession, the focus point and zone of play for
// open play and for each restart, told to the clubs when it changes; the
// grid cells the clubs place their players by; ends, score-line codes and
// the result.
#include "match/CMatchEngineRestarts.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"

#include <algorithm>
#include <cmath>

namespace {

// Larger than a reach cost is expected to be. FastestOf starts from it and leaves it in *pfCost
// when it finds nobody.
constexpr float kNoReach = 999999.0f;

// Cells of the placement grid in percent of the length and the width.
struct GRIDCELLPERCENT {
    float fLeft, fRight, fTop, fBottom;
};
// A row's index is the cell number GetGridCell returns, so reordering rows renumbers the cells.
// They do not cover the whole pitch: a point strictly inside 85 to 100 percent of the length and
// 20 to 80 of the width is in no cell.
constexpr GRIDCELLPERCENT kGridCells[] = {
    {0, 20, 0, 20},       {0, 20, 20, 40},      {0, 20, 40, 60},      {0, 20, 60, 80},      {0, 20, 80, 100},
    {20, 40, 0, 20},      {20, 40, 20, 40},     {20, 40, 40, 60},     {20, 40, 60, 80},     {20, 40, 80, 100},
    {40, 60, 0, 20},      {40, 60, 20, 40},     {40, 60, 40, 60},     {40, 60, 60, 80},     {40, 60, 80, 100},
    {60, 75, 0, 33.3f},   {60, 75, 33.3f, 66.6f}, {60, 75, 66.6f, 100},
    {75, 100, 0, 10},
    {75, 85, 10, 20},     {75, 85, 20, 40},     {75, 85, 40, 60},     {75, 85, 60, 80},     {75, 85, 80, 90},
    {75, 100, 90, 100},
    {85, 92.5f, 10, 20},  {92.5f, 100, 10, 20}, {85, 92.5f, 80, 90},  {92.5f, 100, 80, 90},
};

CMatchPlayer* FastestOf(const CMatchClub* pClub, float* pfCost)
{
    CMatchPlayer* pBest = nullptr;
    float fBest = kNoReach;
    for (int i = 0; pClub && i < pClub->GetOnPitchCount(); ++i) {
        CMatchPlayer* p = pClub->GetSlot(i);
        // A reach cost of exactly 0 is skipped; otherwise it would beat every real one.
        if (!p || !p->IsBallChaser() || p->GetBallReachCost() == 0.0f)
            continue;
        // Strictly less, so on equal costs the earlier slot stays.
        if (p->GetBallReachCost() < fBest)
            pBest = p, fBest = p->GetBallReachCost();
    }
    *pfCost = fBest;
    return pBest;
}

}  // namespace

// Turns percent into pitch units, 100 to a percent of the length and 75 to one of the width, with
// fractions cut off: 33.3 percent of the width becomes 2497. Until this has run, GetGridCell finds
// no cell for any point.
void CMatchEngineRestarts::BuildGridCells()
{
    m_Engine.m_aGridCells.clear();
    for (const GRIDCELLPERCENT& c : kGridCells)
        m_Engine.m_aGridCells.push_back({int32_t(c.fLeft * 100.0f), int32_t(c.fTop * 75.0f), int32_t(c.fRight * 100.0f),
                                         int32_t(c.fBottom * 75.0f)});
}

int CMatchEngineRestarts::GetGridCell(const CVector& point) const
{
    // All four edges count as inside and the first match wins, so a point on a shared edge goes to
    // the earlier row: x 2000, y 0 is cell 0, not 5.
    for (size_t i = 0; i < m_Engine.m_aGridCells.size(); ++i) {
        const MATCHRECT& r = m_Engine.m_aGridCells[i];
        if (point.x >= r.nLeft && point.x <= r.nRight && point.y >= r.nTop && point.y <= r.nBottom)
            return int(i);
    }
    return CMatchEngine::kNoGridCell;
}

int CMatchEngineRestarts::GetZoneOfPoint(const CVector& point)
{
    // Zones run 0 to 24, five along the length in each of five rows. The point (6500, 3750) is
    // column 3, row 2, so zone 13. The clamp keeps a point on or past a line in the nearest zone:
    // x 10000 would give column 5 and becomes 4.
    const int nColumn = std::clamp(point.x / 2000, 0, 4);
    const int nRow = std::clamp(point.y / 1500, 0, 4);
    return nRow * 5 + nColumn;
}

bool CMatchEngineRestarts::UpdatePossession()
{
    if (!m_Engine.m_pBall)
        return false;
    if (m_Engine.m_pBall->GetHolder()) {
        m_Engine.m_pBall->SetFastestPlayers(nullptr, nullptr, nullptr);
    } else {
        float fHome = kNoReach, fAway = kNoReach;
        CMatchPlayer* pHome = FastestOf(m_Engine.m_pHomeClub.get(), &fHome);
        CMatchPlayer* pAway = FastestOf(m_Engine.m_pAwayClub.get(), &fAway);
        // On equal costs the away player is taken; with one side missing it is the other side's
        // man, or null when both are.
        CMatchPlayer* pOverall = pHome && (!pAway || fHome < fAway) ? pHome : pAway;
        m_Engine.m_pBall->SetFastestPlayers(pHome, pAway, pOverall);
    }
    bool bChanged = false;
    CMatchClub* pClub = nullptr;
    const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
    // During a restart the club awarded it has possession, whoever holds or is nearest the ball.
    if (m_Engine.m_byMatchEvent != MATCHEVENT_NONE && pReferee && pReferee->GetRestartClub()) {
        pClub = pReferee->GetRestartClub();
        // Must be read before the SetHasBall loop below brings the flag up to date.
        bChanged = !pClub->HasBall();
    } else if (const CMatchPerson* pHolder = m_Engine.m_pBall->GetHolder()) {
        // A holder who is not a footballer leaves pClub null, so neither club has the ball.
        if (pHolder->GetPersonType() == PERSONTYPE_FOOTBALLER)
            pClub = static_cast<const CMatchPlayer*>(pHolder)->GetClub();
    } else if (const CMatchPerson* pFastest = m_Engine.m_pBall->GetFastest()) {
        pClub = static_cast<const CMatchPlayer*>(pFastest)->GetClub();
    }
    // Compares with the club stored by the previous call, so it has to come before the assignment.
    if (!pClub && m_Engine.m_pClubInPossession)
        bChanged = true;  // possession became open
    m_Engine.m_pClubInPossession = pClub;
    for (CMatchClub* p : {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()})
        if (p)
            p->SetHasBall(p == pClub);
    return bChanged;
}

bool CMatchEngineRestarts::SetupEventPositions()
{
    const uint8_t e = m_Engine.m_byMatchEvent;
    // Runs on every call, even when the zone turns out unchanged, because it also refreshes the
    // ball's fastest players and both clubs' possession flags.
    const bool bPossessionChanged = UpdatePossession();
    const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
    const CVector event = pReferee ? pReferee->GetEventPosition() : CVector(5000, GOAL_CENTRE_Y, 0);
    int nZone;
    switch (e) {
    case MATCHEVENT_NONE:
        if (!m_Engine.m_pBall || (m_Engine.m_pBall->GetHolder() && m_Engine.m_pBall->IsHeldInHands()))
            m_Engine.m_vFocusPoint.Set(5000, GOAL_CENTRE_Y, 0);
        else if (m_Engine.m_pBall->IsPlayTo())
            m_Engine.m_vFocusPoint = m_Engine.m_pBall->GetTarget();
        else
            m_Engine.m_vFocusPoint = m_Engine.m_pBall->GetPosition();
        nZone = GetZoneOfPoint(m_Engine.m_vFocusPoint);
        break;
    case MATCHEVENT_KICKOFF:
        m_Engine.m_vFocusPoint = event;
        nZone = CMatchEngine::ZONE_KICKOFF;
        break;
    case MATCHEVENT_GOALKICK:
        m_Engine.m_vFocusPoint.Set(5000, GOAL_CENTRE_Y, 0);
        nZone = CMatchEngine::ZONE_GOALKICK;
        break;
    case MATCHEVENT_CORNER:
        m_Engine.m_vFocusPoint = event;
        nZone = event.y <= GOAL_CENTRE_Y ? CMatchEngine::ZONE_CORNER_NEAR : CMatchEngine::ZONE_CORNER_FAR;
        break;
    case MATCHEVENT_FREEKICK:
    case MATCHEVENT_DIRECTFREEKICK: {
        // 2000 on from the kick towards the goal its club attacks.
        const CMatchClub* pClub = pReferee ? pReferee->GetRestartClub() : nullptr;
        const int32_t nGoalX = pClub && !pClub->AttacksHighEnd() ? 0 : PITCH_LENGTH;
        // The x difference is passed first, so the sine gives the step along the length and the
        // cosine the one across. A kick level with the goal centre at x 6000, towards the high
        // end, puts the focus at x 8000. From x 9000 it lands at 11000, beyond the line, and
        // GetZoneOfPoint clamps it to the last column.
        const double a = std::atan2(double(nGoalX - event.x), double(GOAL_CENTRE_Y - event.y));
        m_Engine.m_vFocusPoint.Set(event.x + TruncateToInt(2000.0 * std::sin(a)),
                                   event.y + TruncateToInt(2000.0 * std::cos(a)), 0);
        nZone = GetZoneOfPoint(m_Engine.m_vFocusPoint);
        break;
    }
    case MATCHEVENT_PENALTY:
        m_Engine.m_vFocusPoint = event;
        nZone = CMatchEngine::ZONE_PENALTY;
        break;
    default:
        m_Engine.m_vFocusPoint = event;
        nZone = GetZoneOfPoint(m_Engine.m_vFocusPoint);
        break;
    }
    // The clubs are placed again only if the zone, the event or possession differs from the last
    // telling; movement of the focus point within a zone is not enough.
    if (nZone == m_Engine.m_nLastZoneTold && int(e) == m_Engine.m_nLastEventTold && !bPossessionChanged)
        return false;
    m_Engine.m_nLastZoneTold = int8_t(nZone);
    m_Engine.m_nLastEventTold = int8_t(e);
    ++m_Engine.m_dwZoneTellings;
    if (m_Engine.m_pHomeClub)
        m_Engine.m_pHomeClub->PlaceForZone(nZone);
    if (m_Engine.m_pAwayClub)
        m_Engine.m_pAwayClub->PlaceForZone(nZone);
    return true;
}

void CMatchEngineRestarts::SwapEnds()
{
    // Each club's own flag is flipped, so the two stay opposite only if they were so before.
    for (CMatchClub* pClub : {m_Engine.m_pHomeClub.get(), m_Engine.m_pAwayClub.get()})
        if (pClub)
            pClub->SetAttacksHighEnd(!pClub->AttacksHighEnd());
}

uint8_t CMatchEngineRestarts::GetGoalScoreCode() const
{
    uint8_t byHome = 0, byAway = 0;
    m_Engine.GetScore(byHome, byAway);
    return byHome == byAway ? 0 : byHome > byAway ? 1 : 2;
}

void CMatchEngineRestarts::SetResultCode(uint8_t byCode)
{
    // Stored before the receiver is called, so the engine already holds the new code during the
    // callback.
    m_Engine.m_byResultCode = byCode;
    if (m_Engine.m_pEventReceiver)
        m_Engine.m_pEventReceiver->OnMatchResult(byCode);
}
