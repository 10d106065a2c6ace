// The crowd of a match: its excitement E and mood M (0-2 each) move with the
// events the match screen passes on, pick the reactions heard, and every
// five minutes of match time the background of chants and shouts is renewed
// for the score and the time. Every sound is recorded in the crowd-sound
// ring so that a replay repeats it. The rain or snow of the match's weather
// falls over the view.
#include "match/CMatchEngineCrowd.h"
#include "match/CMatchEngine.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "match/CCrowdSounds.h"
#include "match/CMatchClub.h"
#include "platform/Random.h"
#include "sound/CSoundManager.h"

namespace {

// Turns match events, the score and the time into crowd sounds through two shared values,
// excitement and mood. PlayCrowdReaction picks a single sound from the present state, while
// UpdateCrowdMood moves the state and lets SetCrowdState schedule a fresh background.
// QueueCrowdSound first calls CheckAtmosphere, which once in each new time slot replaces the state
// that events had built up. Samples drawn from the bank pass the test here before they are played
// or recorded, so a category without a sound stays silent.
bool IsNoSample(uint16_t wID)
{
    return wID == CCrowdSounds::kNoSample || wID == 9999;
}

}  // namespace

bool CMatchEngineCrowd::IsHomeGround() const
{
    // A missing home record or ground counts as not being at home, which makes the crowd neutral.
    return m_Engine.m_pHomeClubRecord && m_Engine.m_pGround &&
           m_Engine.m_pGround == m_Engine.m_pHomeClubRecord->GetGround();
}

// On neutral ground both clubs have the crowd behind them, even a null club; on the home ground
// only the home club has.
bool CMatchEngineCrowd::IsCrowdSide(const CMatchClub* pClub) const
{
    return !IsHomeGround() || (pClub && pClub->IsHome());
}

bool CMatchEngineCrowd::LoadCrowdSounds()
{
    m_Engine.m_pCrowdSounds = std::make_unique<CCrowdSounds>();
    if (m_Engine.m_pCrowdSoundManager &&
        m_Engine.m_pCrowdSounds->Load(CMatchEngine::kCrowdListFile, CMatchEngine::kCrowdArchive,
                                      *m_Engine.m_pCrowdSoundManager))
        return true;
    DebugLog(6, "[CMatchEngine::StartGame] Crowd sounds not loaded: no crowd");
    // After a failure the manager goes too, not just the bank, so a later call of this method
    // fails at once.
    m_Engine.m_pCrowdSounds.reset();
    m_Engine.m_pCrowdSoundManager.reset();
    m_Engine.m_bCrowdSoundsOn = false;
    return false;
}

void CMatchEngineCrowd::StartCrowdLoop()
{
    if (m_Engine.m_pCrowdSoundManager && m_Engine.m_pCrowdSounds && !IsNoSample(m_Engine.m_pCrowdSounds->GetLoopID()))
        m_Engine.m_pCrowdSoundManager->PlayLooped(m_Engine.m_pCrowdSounds->GetLoopID());
}

bool CMatchEngineCrowd::QueueCrowdSound(int nCategory, uint32_t dwDelay)
{
    if (!m_Engine.m_bCrowdSoundsOn || !m_Engine.m_pCrowdSounds)
        return false;
    // May renew the state and the background before the sound is picked. It cannot loop back here,
    // because SetCrowdState schedules its sounds with the manager directly.
    CheckAtmosphere();
    const uint16_t wSample = m_Engine.m_pCrowdSounds->GetRandomSample(nCategory);
    if (IsNoSample(wSample))
        return false;
    // Recorded before the test of the sound switch, so the ring has the sound even if it was not
    // heard. The result is then false all the same.
    if (m_Engine.m_pCrowdSoundRing)
        *m_Engine.m_pCrowdSoundRing->Write(m_Engine.m_dwEngineClock) = CROWDSOUNDRECORD{wSample, dwDelay};
    if (!m_Engine.m_bSoundOn || !m_Engine.m_pCrowdSoundManager)
        return false;
    const uint32_t dwDue = m_Engine.m_dwEngineClock + dwDelay;
    // A sound whose time has come is played at once; the rest wait in the queue until the engine
    // clock reaches the due time.
    if (!m_Engine.m_pCrowdSoundManager->PlayIfDue(wSample, m_Engine.m_dwEngineClock, dwDue))
        m_Engine.m_pCrowdSoundManager->QueuePrioritySound(wSample, dwDue);
    return true;
}

// Plays at once and leaves the atmosphere alone, unlike QueueCrowdSound; the record therefore has
// a delay of 0.
void CMatchEngineCrowd::PlayCrowdSound(int nCategory)
{
    if (!m_Engine.m_bCrowdSoundsOn || !m_Engine.m_pCrowdSounds)
        return;
    const uint16_t wSample = m_Engine.m_pCrowdSounds->GetRandomSample(nCategory);
    if (IsNoSample(wSample))
        return;
    if (m_Engine.m_pCrowdSoundRing)
        *m_Engine.m_pCrowdSoundRing->Write(m_Engine.m_dwEngineClock) = CROWDSOUNDRECORD{wSample, 0};
    if (m_Engine.m_bSoundOn && m_Engine.m_pCrowdSoundManager)
        m_Engine.m_pCrowdSoundManager->Play(wSample);
}

void CMatchEngineCrowd::PlayCrowdReaction(CMatchClub* pClub, int nCode)
{
    if (!m_Engine.m_bSoundOn || !m_Engine.m_pCrowdSoundManager || !m_Engine.m_pCrowdSounds)
        return;
    const bool bCrowdSide = IsCrowdSide(pClub);
    // Shifted to 1 to 3, so that the products below are never zero and can serve as divisors.
    const int e = int(m_Engine.m_dwCrowdExcitement) + 1;
    const int m = int(m_Engine.m_dwCrowdMood) + 1;
    switch (nCode) {
    case 9:
    case 16:
        if (!bCrowdSide)
            break;
        if (m_Engine.m_dwCrowdExcitement > 0) {
            // Silent in one of 5 * e draws: at excitement 1, e is 2 and about nine in ten are
            // heard. At excitement 0 with mood 2 nothing is heard.
            if (plat::tellRand() % (5 * e) != 0)
                QueueCrowdSound(CROWDSOUND_CROWDUNHAPPY, 0);
        } else if (m_Engine.m_dwCrowdMood < 2) {
            QueueCrowdSound(CROWDSOUND_CROWDANGRY, 0);
        }
        break;
    case 22:
        // m x e is at most 9, so the home divisor stays at least 1.
        if (plat::tellRand() % (bCrowdSide ? 10 - m * e : 10 * m * e) != 0)
            QueueCrowdSound(CROWDSOUND_CROWDNOISE, 0);
        break;
    case 27:
        if (!bCrowdSide)
            break;
        // Certain at excitement 2; at 1 it fails in one of 5 * m draws, and at 0 it is never
        // heard.
        if (m_Engine.m_dwCrowdExcitement == 2 || (m_Engine.m_dwCrowdExcitement == 1 && plat::tellRand() % (5 * m) != 0))
            QueueCrowdSound(CROWDSOUND_BREAKDOWN, 0);
        break;
    default:
        break;
    }
}

// Moves the two values for one event code and keeps both within 0 to 2. What lifts the crowd for
// its own side lowers it for the other; unlisted codes change nothing.
void CMatchEngineCrowd::MoveCrowdMood(bool bCrowdSide, int nCode, uint32_t& E, uint32_t& M)
{
    switch (nCode) {
    case 7:
    case 17:
        // Excitement moves first, and only when it is at its end does mood jump to its own end:
        // (2, 0) becomes (2, 2), and for the other side (0, 1) becomes (0, 0).
        if (bCrowdSide) {
            if (E < 2)
                ++E;
            else
                M = 2;
        } else if (E > 0) {
            --E;
        } else {
            M = 0;
        }
        break;
    case 13:
    case 29:
        // A crowd already stirred goes straight to the top, a quiet one to the middle. For the
        // other side (2, 1) drops to (1, 0).
        if (bCrowdSide) {
            if (E > 0)
                E = 2, M = 2;
            else
                E = 1, M = 1;
        } else {
            if (E > 0)
                --E;
            M = 0;
        }
        break;
    case 21:
        if (!bCrowdSide) {
            if (M > 0)
                --M;
        } else if (E == 2) {
            if (M == 0)
                M = 1;
        } else if (E == 0) {
            if (M < 2)
                ++M;
            else
                E = 1, M = 1;
        }
        break;
    case 23:
    case 25:
        if (bCrowdSide && M < 2 && E < 2)
            ++E, M = 0;
        break;
    default:
        break;
    }
}

void CMatchEngineCrowd::UpdateCrowdMood(CMatchClub* pClub, int nCode)
{
    if (!m_Engine.m_bSoundOn || !m_Engine.m_pCrowdSoundManager || !m_Engine.m_pCrowdSounds)
        return;
    // Works on copies and hands them over together. SetCrowdState runs even if neither value
    // moved, so each call schedules new background sounds.
    uint32_t E = m_Engine.m_dwCrowdExcitement, M = m_Engine.m_dwCrowdMood;
    MoveCrowdMood(IsCrowdSide(pClub), nCode, E, M);
    SetCrowdState(E, M);
}

// Sets both values afresh from time, score and support. The bounds are 15, 45 and 60 minutes in
// milliseconds; the first belongs to the later band, the other two to the earlier one.
void CMatchEngineCrowd::GetAtmosphere(uint32_t t, bool bAhead, bool bFavoured, int nSupporters, uint32_t& E,
                                      uint32_t& M)
{
    if (t < 900000) {
        if (bAhead)
            E = 2, M = bFavoured ? 2 : 1;
        else
            E = 0, M = 0;
    } else if (t <= 2700000) {
        if (!bAhead && !bFavoured)
            E = 0, M = 0;
        else if (bAhead && bFavoured)
            E = 2, M = 0;
        else
            E = 1, M = 1;
    } else if (t <= 3600000) {
        if (!bAhead)
            E = 1, M = 0;
        else if (!bFavoured)
            E = 1, M = 2;
        else
            E = 2, M = 0;
    } else if (!bAhead) {
        if (bFavoured)
            E = 1, M = 0;
        else if (nSupporters >= 30)
            E = 0, M = 0;
        else
            E = 0, M = 2;
    } else {
        E = 2, M = bFavoured ? 2 : 0;
    }
}

void CMatchEngineCrowd::CheckAtmosphere()
{
    const uint32_t dwSlot = m_Engine.m_dwMatchTime / CMatchEngine::kFiveMinutes;
    // 255 marks that no check has been made yet. Otherwise a slot is handled once, however often
    // sounds are queued within it.
    if (m_Engine.m_byLastAtmosphereSlot != 255 && dwSlot <= m_Engine.m_byLastAtmosphereSlot)
        return;
    DebugLog(0, "Five mins - Checking for atmosperic sounds");
    // Stored before the tests below, so a slot reached during a replay or with the sound off is
    // not made up for later. The cap of 254 keeps clear of the 255 marker.
    m_Engine.m_byLastAtmosphereSlot = uint8_t(dwSlot < 254 ? dwSlot : 254);
    if (m_Engine.m_bReplaying || !m_Engine.m_bSoundOn || !m_Engine.m_pCrowdSoundManager || !m_Engine.m_pCrowdSounds)
        return;
    m_Engine.m_pCrowdSoundManager->CleanSoundChain(m_Engine.m_dwEngineClock);
    uint8_t byHome = 0, byAway = 0;
    m_Engine.GetScore(byHome, byAway);
    const bool bHomeGround = IsHomeGround();
    const int nSupporters = m_Engine.m_pHomeClubRecord ? m_Engine.m_pHomeClubRecord->GetSupportLevel() : 0;
    // A draw counts as ahead for the home club. Off the home ground both flags are true, so the
    // score plays no part.
    const bool bAhead = !bHomeGround || byHome >= byAway;
    const bool bFavoured = !bHomeGround || m_Engine.m_bHomeCrowdFavoured || nSupporters > 50;
    uint32_t E = 1, M = 1;
    GetAtmosphere(m_Engine.m_dwMatchTime, bAhead, bFavoured, nSupporters, E, M);
    SetCrowdState(E, M);
}

void CMatchEngineCrowd::SetCrowdState(uint32_t dwExcitement, uint32_t dwMood)
{
    // The state is stored before the test for sounds, so it moves on even when nothing can be
    // heard.
    m_Engine.m_dwCrowdExcitement = dwExcitement;
    m_Engine.m_dwCrowdMood = dwMood;
    if (!m_Engine.m_pCrowdSoundManager || !m_Engine.m_pCrowdSounds)
        return;
    // Mood sets how many sounds are scheduled, 2, 6 or 15, and excitement their kind. Categories
    // without a sample are skipped, so fewer may come.
    const int nSamples = dwMood == 0 ? 2 : dwMood == 1 ? 6 : 15;
    for (int i = 0; i < nSamples; ++i) {
        const int r = plat::tellRand();
        int nCategory = CROWDSOUND_SHOUTS;
        if (dwExcitement == 0) {
            const int anAngry[3] = {CROWDSOUND_SHOUTS, CROWDSOUND_CROWDANGRY, CROWDSOUND_CROWDUNHAPPY};
            nCategory = anAngry[r % 3];
        } else if (dwExcitement == 1) {
            nCategory = r % 2 ? CROWDSOUND_RANDOMEVENTS : CROWDSOUND_SHOUTS;
        } else {
            nCategory = r % 2 ? CROWDSOUND_RANDOMEVENTS : CROWDSOUND_CHANTS;
        }
        const uint16_t wSample = m_Engine.m_pCrowdSounds->GetRandomSample(nCategory);
        if (IsNoSample(wSample))
            continue;
        // The record keeps the value ScheduleSound returns, not the 0 passed to it.
        const uint32_t dwHandle = m_Engine.m_pCrowdSoundManager->ScheduleSound(wSample, m_Engine.m_dwEngineClock, 0);
        if (m_Engine.m_pCrowdSoundRing)
            *m_Engine.m_pCrowdSoundRing->Write(m_Engine.m_dwEngineClock) = CROWDSOUNDRECORD{wSample, dwHandle};
    }
}

void CMatchEngineCrowd::DrawPrecipitation(plat::Surface& target, bool bTurning)
{
    const plat::Rect view = {m_Engine.m_ViewRect.nLeft, m_Engine.m_ViewRect.nTop, m_Engine.m_ViewRect.nRight,
                             m_Engine.m_ViewRect.nBottom};
    // Driven by the engine clock rather than the match time, and given the view rectangle as its
    // area.
    m_Engine.m_Precipitation.Draw(target, view, m_Engine.m_dwEngineClock, bTurning);
}
