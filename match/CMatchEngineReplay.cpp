// Fast-forward to the next period or highlight, the replay of the recent
// past, and what the replay plays back: the camera subject and the caption.
#include "match/CMatchEngineReplay.h"
#include "common/DebugLog.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "sound/CSoundManager.h"

namespace {

constexpr uint32_t kHighlightRewind = 20000;
constexpr uint32_t kPeriodEndRewind = 1000;

bool IsOnPitch(const CMatchPerson* p)
{
    const CVector& at = p->GetPosition();
    return at.x >= 0 && at.x <= PITCH_LENGTH && at.y >= 0 && at.y <= PITCH_WIDTH;
}

}  // namespace

std::vector<CMatchPerson*> CMatchEngineReplay::PersonsInTickOrder() const
{
    std::vector<CMatchPerson*> people(m_Engine.m_apHome);
    people.insert(people.end(), m_Engine.m_apAway.begin(), m_Engine.m_apAway.end());
    for (CMatchPerson* p :
         {m_Engine.m_pPhysio, m_Engine.m_pReferee, m_Engine.m_apAssistants[0], m_Engine.m_apAssistants[1]})
        if (p)
            people.push_back(p);
    return people;
}

void CMatchEngineReplay::SetHighlightOption(uint8_t byKind, bool bOn)
{
    if (byKind < CMatchEngine::HIGHLIGHT_PERIODEND)
        m_Engine.m_abHighlightOptions[byKind] = bOn;
}

void CMatchEngineReplay::MarkAttemptOnTarget()
{
    m_Engine.m_bAttemptOnTarget = true;
    m_Engine.m_dwAttemptTime = m_Engine.m_dwEngineClock;
}

bool CMatchEngineReplay::IsHighlightMoment(uint8_t* pbyKind) const
{
    const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
    if (!pReferee)
        return false;
    auto found = [pbyKind](uint8_t byKind) {
        if (pbyKind)
            *pbyKind = byKind;
        return true;
    };
    const uint8_t byCard = pReferee->GetCardLevel();
    if (byCard == 1 && m_Engine.m_abHighlightOptions[CMatchEngine::HIGHLIGHT_YELLOWCARD])
        return found(CMatchEngine::HIGHLIGHT_YELLOWCARD);
    if ((byCard == 2 || byCard == 3) && m_Engine.m_abHighlightOptions[CMatchEngine::HIGHLIGHT_REDCARD])
        return found(CMatchEngine::HIGHLIGHT_REDCARD);
    CMatchPlayer *pOff = nullptr, *pOn = nullptr;
    if (m_Engine.m_abHighlightOptions[CMatchEngine::HIGHLIGHT_SUBSTITUTION] &&
        pReferee->GetSubstitutionInProgress(&pOff, &pOn))
        return found(CMatchEngine::HIGHLIGHT_SUBSTITUTION);
    if (m_Engine.m_abHighlightOptions[CMatchEngine::HIGHLIGHT_GOAL] && pReferee->GetResolvedCause() == CAUSE_GOAL &&
        pReferee->GetTimeSinceEventStart() < 6000)
        return found(CMatchEngine::HIGHLIGHT_GOAL);

    // A restart stays a highlight for its first seconds of play.
    uint8_t byEvent = m_Engine.m_byMatchEvent;
    if (byEvent == MATCHEVENT_NONE)
        byEvent = pReferee->GetLastRestart() ? pReferee->GetLastRestart() : pReferee->GetPreviousRestart();
    if (byEvent == MATCHEVENT_HALFTIME || byEvent == MATCHEVENT_FULLTIME)
        return found(CMatchEngine::HIGHLIGHT_PERIODEND);
    const uint32_t dwInPlay = pReferee->GetTimeInPlay();
    struct RESTART {
        uint8_t byEvent, byKind;
        uint32_t dwWindow;
    };
    static constexpr RESTART kRestarts[] = {{MATCHEVENT_KICKOFF, CMatchEngine::HIGHLIGHT_KICKOFF, 5000},
                                            {MATCHEVENT_CORNER, CMatchEngine::HIGHLIGHT_CORNER, 10000},
                                            {MATCHEVENT_DIRECTFREEKICK, CMatchEngine::HIGHLIGHT_FREEKICK, 10000},
                                            {MATCHEVENT_PENALTY, CMatchEngine::HIGHLIGHT_PENALTY, 10000}};
    for (const RESTART& r : kRestarts)
        if (byEvent == r.byEvent && m_Engine.m_abHighlightOptions[r.byKind] && dwInPlay < r.dwWindow)
            return found(r.byKind);
    if (m_Engine.m_abHighlightOptions[CMatchEngine::HIGHLIGHT_ATTEMPT] && m_Engine.m_bAttemptOnTarget &&
        m_Engine.m_dwEngineClock >= m_Engine.m_dwAttemptTime &&
        m_Engine.m_dwEngineClock - m_Engine.m_dwAttemptTime < 10000)
        return found(CMatchEngine::HIGHLIGHT_ATTEMPT);
    return false;
}

bool CMatchEngineReplay::StepSkippedTick()
{
    m_Engine.Tick(MATCH_TICK_MS, m_Engine.m_dwEngineClock + MATCH_TICK_MS);
    m_Engine.PostTick();
    ShowPeriodProgress(1, 0);
    return !CheckUserAbort();
}

uint32_t CMatchEngineReplay::SkipToHighlight()
{
    uint8_t byKind = 0;
    const uint32_t dwNow = plat::milliseconds();
    if (IsHighlightMoment(&byKind) && byKind == CMatchEngine::HIGHLIGHT_PERIODEND) {
        m_Engine.m_dwTickAccumulator = 0;
        m_Engine.m_dwLastRealTime = dwNow;
        return dwNow;
    }
    const bool bSoundOn = m_Engine.m_bSoundOn;
    m_Engine.m_bSoundOn = false;
    m_Engine.m_bSkippingFinished = false;
    // A match that never reaches a highlight (no referee to end it) must not
    // hold the program: the same limit as a skip to a period.
    const uint32_t dwLimit = m_Engine.m_dwEngineClock + CMatchEngine::kSkipLimit;
    bool bAborted = false;
    while (m_Engine.m_bReplaying && !bAborted)
        bAborted = !StepSkippedTick();
    uint8_t byNow = 0;
    if (!bAborted && IsHighlightMoment(&byNow)) {
        uint8_t byStill = 0;
        while (!bAborted && IsHighlightMoment(&byStill) && byStill == byNow && m_Engine.m_dwEngineClock < dwLimit)
            bAborted = !StepSkippedTick();
    }
    while (!bAborted && !IsHighlightMoment(&byKind) && m_Engine.m_dwEngineClock < dwLimit)
        bAborted = !StepSkippedTick();
    if (!bAborted && IsHighlightMoment(&byKind)) {
        const uint32_t dwRewind = byKind == CMatchEngine::HIGHLIGHT_CORNER      ? 0
                                  : byKind == CMatchEngine::HIGHLIGHT_PERIODEND ? kPeriodEndRewind
                                                                                : kHighlightRewind;
        if (dwRewind)
            SeekReplay(dwRewind);
    }
    m_Engine.m_bSkippingFinished = true;
    m_Engine.m_dwTickAccumulator = 0;
    m_Engine.m_dwLastRealTime = plat::milliseconds();
    m_Engine.m_bSoundOn = bSoundOn;
    return m_Engine.m_dwLastRealTime;
}

uint32_t CMatchEngineReplay::SkipToEvent(uint8_t byTarget)
{
    const bool bSoundOn = m_Engine.m_bSoundOn;
    m_Engine.m_bSoundOn = false;
    const uint8_t byStart =
        m_Engine.m_byMatchPeriod ? m_Engine.m_byMatchPeriod : static_cast<uint8_t>(MATCHPERIOD_FIRSTHALF);
    if (m_Engine.m_pCommentarySoundManager)
        m_Engine.m_pCommentarySoundManager->EndAllSounds();
    if (m_Engine.m_pCrowdSoundManager)
        m_Engine.m_pCrowdSoundManager->EndOneShotSounds();
    const uint32_t dwLimit = m_Engine.m_dwEngineClock + CMatchEngine::kSkipLimit;
    m_Engine.m_bSkippingFinished = false;
    if (byTarget != CMatchEngine::kNextPeriod) {
        while ((m_Engine.m_byMatchEvent == MATCHEVENT_HALFTIME || m_Engine.m_byMatchPeriod != byTarget) &&
               m_Engine.m_dwEngineClock < dwLimit)
            if (!StepSkippedTick())
                break;
    } else if (m_Engine.m_byMatchEvent == MATCHEVENT_HALFTIME) {
        while (m_Engine.m_byMatchEvent == MATCHEVENT_HALFTIME && m_Engine.m_dwEngineClock < dwLimit)
            if (!StepSkippedTick())
                break;
    } else {
        while (m_Engine.m_dwEngineClock < dwLimit &&
               (m_Engine.m_byMatchEvent == MATCHEVENT_HALFTIME || m_Engine.m_byMatchPeriod == byStart ||
                m_Engine.m_byMatchPeriod == MATCHPERIOD_BEFOREKICKOFF))
            if (!StepSkippedTick())
                break;
    }
    m_Engine.m_bSkippingFinished = true;
    m_Engine.m_dwRealElapsed = 0;
    m_Engine.m_dwTickAccumulator = 0;
    m_Engine.m_dwLastRealTime = plat::milliseconds();
    m_Engine.m_bSoundOn = bSoundOn;
    return m_Engine.m_dwLastRealTime;
}

bool CMatchEngineReplay::TakeWaitingMessage(plat::Message& message)
{
    return plat::peekMessage() && plat::getMessage(message);
}

bool CMatchEngineReplay::CheckUserAbort()
{
    if (m_Engine.m_byMatchType == 0)
        return false;
    plat::Message message;
    // Asked through the engine, whose stand-in in a test feeds the keys.
    if (!m_Engine.TakeWaitingMessage(message))
        return false;
    if (message.message != plat::WM_KEYUP || message.wParam != plat::VK_ESCAPE)
        return false;
    if (m_Engine.m_byMatchType == 1) {
        m_Engine.m_bPaused = true;
        m_Engine.TellViewChanged();
    }
    return true;
}

void CMatchEngineReplay::SeekReplay(uint32_t dwRewind)
{
    if (!m_Engine.m_pCameraSubjectRing || !m_Engine.m_pBall)
        return;  // no replay without the rings
    uint32_t dwStart = m_Engine.m_dwEngineClock > dwRewind ? m_Engine.m_dwEngineClock - dwRewind : 0;
    if (!m_Engine.m_bReplaying)
        m_Engine.m_dwReplayEndTime = m_Engine.m_dwEngineClock;
    if (m_Engine.m_dwReplayEndTime - dwStart > CMatchEngine::kLongestReplay && m_Engine.m_dwReplayEndTime > dwStart)
        dwStart = m_Engine.m_dwReplayEndTime - CMatchEngine::kLongestReplay;
    m_Engine.m_bReplaying = true;
    m_Engine.m_dwEngineClock = dwStart;
    if (const auto* pSlot = m_Engine.m_pCameraSubjectRing->Seek(dwStart))
        m_Engine.m_CameraSubject = *pSlot->pRecord;
    for (CSoundManager* pManager : {m_Engine.m_pCrowdSoundManager.get(), m_Engine.m_pCommentarySoundManager.get()}) {
        if (!pManager)
            continue;
        if (pManager == m_Engine.m_pCrowdSoundManager.get())
            pManager->EndOneShotSounds();
        else
            pManager->EndAllSounds();
        pManager->CleanPriorityQueue(m_Engine.m_dwEngineClock);
        if (pManager->GetStandardQueue())
            pManager->GetStandardQueue()->Clean();
    }
    if (m_Engine.m_pCrowdSoundRing)
        m_Engine.m_pCrowdSoundRing->Seek(dwStart);
    // Seek places the reader on the last slot at or before the start, which
    // was spoken before the replay begins: reading goes on after it.
    for (auto& pRing : m_Engine.m_apCommentaryRings)
        if (pRing)
            pRing->Seek(dwStart);
    if (m_Engine.m_pCaptionRing)
        if (const auto* pSlot = m_Engine.m_pCaptionRing->Seek(dwStart))
            m_Engine.m_Caption = *pSlot->pRecord;
    for (CMatchPerson* p : PersonsInTickOrder())
        p->SeekReplay(dwStart);
    m_Engine.m_pBall->SeekReplay(dwStart);
}

void CMatchEngineReplay::PlayBackReplay()
{
    while (const CAMERASUBJECTRECORD* pRecord = m_Engine.m_pCameraSubjectRing->ReadNext(m_Engine.m_dwEngineClock))
        m_Engine.m_CameraSubject = *pRecord;
    if (m_Engine.m_pCaptionRing)
        if (const CAPTIONRECORD* pRecord = m_Engine.m_pCaptionRing->ReadNext(m_Engine.m_dwEngineClock))
            m_Engine.m_Caption = *pRecord;
    if (m_Engine.m_bSoundOn && m_Engine.m_pCrowdSoundRing && m_Engine.m_pCrowdSoundManager) {
        uint32_t dwTime = 0;
        while (const CROWDSOUNDRECORD* pRecord =
                   m_Engine.m_pCrowdSoundRing->ReadNext(m_Engine.m_dwEngineClock, &dwTime))
            if (!m_Engine.m_pCrowdSoundManager->Play(pRecord->wSampleID))
                m_Engine.m_pCrowdSoundManager->QueuePrioritySound(pRecord->wSampleID,
                                                                  m_Engine.m_dwEngineClock + pRecord->dwDelayOrHandle);
    }
    if (m_Engine.m_bSoundOn && m_Engine.m_pCommentarySoundManager) {
        for (int nRing = 0; nRing < CMatchEngine::COMMENTARY_RINGS; ++nRing) {
            CRingBuffer<COMMENTARYSOUNDRECORD>* pRing = m_Engine.m_apCommentaryRings[nRing].get();
            while (const COMMENTARYSOUNDRECORD* pRecord = pRing ? pRing->ReadNext(m_Engine.m_dwEngineClock) : nullptr) {
                const uint32_t dwDue = m_Engine.m_dwEngineClock + pRecord->dwDelay;
                if (nRing == CMatchEngine::COMMENTARY_FIRST)
                    m_Engine.m_pCommentarySoundManager->QueuePrioritySound(pRecord->wSampleID, dwDue);
                else
                    m_Engine.m_pCommentarySoundManager->QueuePrioritySoundLower(pRecord->wSampleID, dwDue);
            }
        }
    }
    if (m_Engine.m_dwEngineClock >= m_Engine.m_dwReplayEndTime)
        EndReplay();
}

void CMatchEngineReplay::RecordCommentary(int nRing, uint16_t wSampleID, uint32_t dwDelay)
{
    if (CRingBuffer<COMMENTARYSOUNDRECORD>* pRing = m_Engine.GetCommentaryRing(nRing))
        *pRing->Write(m_Engine.m_dwEngineClock) = {wSampleID, dwDelay};
}

void CMatchEngineReplay::EndReplay()
{
    // The clock takes up the live time again, whatever part of a tick the
    // rewind left over.
    m_Engine.m_bReplaying = false;
    m_Engine.m_dwEngineClock = m_Engine.m_dwReplayEndTime;
    m_Engine.m_pCameraSubjectRing->GetLatest();
    if (m_Engine.m_pCrowdSoundRing)
        m_Engine.m_pCrowdSoundRing->GetLatest();
    for (auto& pRing : m_Engine.m_apCommentaryRings)
        if (pRing)
            pRing->GetLatest();
    if (m_Engine.m_pCaptionRing)
        m_Engine.m_Caption = *m_Engine.m_pCaptionRing->GetLatest()->pRecord;
    m_Engine.m_CameraSubject = *m_Engine.m_pCameraSubjectRing->GetLatest()->pRecord;
    // Each person goes back to his newest record, carried on to the live time.
    const uint32_t dwLive = m_Engine.m_dwEngineClock;
    for (CMatchPerson* p : PersonsInTickOrder())
        if (p->SeekReplay(dwLive))
            p->EndReplay();
    if (m_Engine.m_pBall)
        m_Engine.m_pBall->EndReplay();
}

void CMatchEngineReplay::UpdateCameraSubject()
{
    CAMERASUBJECTRECORD subject;
    const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
    CMatchPlayer *pOff = nullptr, *pOn = nullptr;
    if (pReferee && pReferee->GetCardLevel() && pReferee->GetOffender())
        subject.pPerson = pReferee->GetOffender();
    else if (pReferee && (pReferee->GetCardLevel() || pReferee->GetAction() == ACTION_BOOKING_PLAYER))
        subject.pPerson = const_cast<CMatchReferee*>(pReferee);
    else if (pReferee && pReferee->GetResolvedCause() == CAUSE_GOAL && pReferee->GetOffender() &&
             pReferee->GetOffender()->GetDecision() == DECISION_CELEBRATE)
        subject.pPerson = pReferee->GetOffender();
    else if (pReferee && pReferee->GetSubstitutionInProgress(&pOff, &pOn) && (pOff || pOn))
        subject.pPerson = pOff && IsOnPitch(pOff) ? pOff : (pOn ? pOn : pOff);
    else if (m_Engine.m_pBall && m_Engine.m_pBall->GetHolder())
        subject.pPerson = m_Engine.m_pBall->GetHolder();
    subject.byFlag = subject.pPerson ? 1 : 0;
    if (subject.byFlag == m_Engine.m_CameraSubject.byFlag && subject.pPerson == m_Engine.m_CameraSubject.pPerson)
        return;
    m_Engine.m_CameraSubject = subject;
    if (m_Engine.m_pCameraSubjectRing)
        *m_Engine.m_pCameraSubjectRing->Write(m_Engine.m_dwEngineClock) = subject;
}

void CMatchEngineReplay::UpdateCaption()
{
    CAPTIONRECORD caption;
    const CMatchReferee* pReferee = m_Engine.m_pMatchReferee.get();
    if (!pReferee)
        return;
    CMatchPlayer *pOff = nullptr, *pOn = nullptr;
    const uint8_t byCard = pReferee->GetCardLevel();
    const uint8_t byCause = pReferee->GetResolvedCause();
    if (m_Engine.m_byMatchPeriod == MATCHPERIOD_SHOOTOUT) {
        caption = {21, pReferee->GetEventPlayer(), nullptr};
    } else if (byCard == 1) {
        caption = {18, pReferee->GetOffender(), nullptr};
    } else if (byCard == 2 || byCard == 3) {
        caption = {19, pReferee->GetOffender(), nullptr};
    } else if (m_Engine.m_byMatchEvent == MATCHEVENT_INJURY) {
        caption = {10, pReferee->GetInjuredPlayer(), nullptr};
    } else if (pReferee->GetSubstitutionInProgress(&pOff, &pOn)) {
        caption = {20, pOff, pOn};
    } else if (byCause >= CAUSE_AGGRESSIVE_PLAY && byCause <= CAUSE_TIME_WASTING) {
        caption = {uint8_t(byCause + 8), pReferee->GetOffender(), nullptr};
    } else if (m_Engine.m_byMatchEvent >= MATCHEVENT_HALFTIME && m_Engine.m_byMatchEvent <= MATCHEVENT_PENALTY) {
        caption = {m_Engine.m_byMatchEvent, pReferee->GetEventPlayer(), nullptr};
    } else {
        caption = {0, m_Engine.m_pBall ? m_Engine.m_pBall->GetLastToucher() : nullptr, nullptr};
    }
    if (caption.byKind == m_Engine.m_Caption.byKind && caption.pFirst == m_Engine.m_Caption.pFirst &&
        caption.pSecond == m_Engine.m_Caption.pSecond)
        return;
    m_Engine.m_Caption = caption;
    if (m_Engine.m_pCaptionRing)
        *m_Engine.m_pCaptionRing->Write(m_Engine.m_dwEngineClock) = caption;
}

void CMatchEngineReplay::ResetPeriodProgress()
{
    m_Engine.m_PeriodProgress = CMatchEngine::PERIODPROGRESS();
    m_Engine.m_PeriodProgress.dwPercentage = 100;  // the read-out shows a full bar with no text
}

void CMatchEngineReplay::ShowPeriodProgress(uint8_t byShow, uint8_t byForce)
{
    if (m_Engine.m_bFullView && byShow)
        return;  // the full view draws only its score panel
    CMatchEngine::PERIODPROGRESS& p = m_Engine.m_PeriodProgress;
    const uint8_t byPeriod = m_Engine.m_byMatchPeriod;
    bool bForce = byForce != 0;
    if (byPeriod != p.byLastPeriod) {
        p.byLastPeriod = byPeriod;
        p.dwStart = p.dwEnd = 0;
        GetMatchPeriodTimes(byPeriod, &p.dwStart, &p.dwEnd);
        p.dwLength = p.dwEnd - p.dwStart;
        bForce = true;
    }
    uint32_t dwPercentage = 0;
    if (p.dwLength == 0)
        dwPercentage = byPeriod == MATCHPERIOD_ENDOFNORMALTIME ? 100 : 0;
    else if (m_Engine.m_dwMatchTime > p.dwEnd)
        dwPercentage = 100;
    else
        dwPercentage = m_Engine.m_dwMatchTime > p.dwStart ? (m_Engine.m_dwMatchTime - p.dwStart) * 100 / p.dwLength : 0;
    p.bChanged = bForce || dwPercentage != p.dwPercentage;
    if (!p.bChanged)
        return;
    p.dwPercentage = dwPercentage;
}
