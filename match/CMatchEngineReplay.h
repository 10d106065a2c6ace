#pragma once
// Fast-forward to the next period or highlight, the replay of the recent
// past, and what the replay plays back: the camera subject and the caption.
#include "match/CMatchEngine.h"

class CMatchEngineReplay {
public:
    explicit CMatchEngineReplay(CMatchEngine& engine) : m_Engine(engine) {}

    // The options MatchHighlights... by highlight kind (the period ends always count).
    void SetHighlightOption(uint8_t byKind, bool bOn);
    bool IsHighlightMoment(uint8_t* pbyKind) const;
    uint32_t SkipToHighlight();
    // Target 1-6: runs until that period; 7: until the period changes.
    uint32_t SkipToEvent(uint8_t byTarget);
    // Drops a waiting message; true when it was the release of Escape.
    bool CheckUserAbort();
    void SeekReplay(uint32_t dwRewind);
    // A shot on target: a highlight for the next ten seconds.
    void MarkAttemptOnTarget();
    void ShowPeriodProgress(uint8_t byShow, uint8_t byForce);
    void ResetPeriodProgress();
    void RecordCommentary(int nRing, uint16_t wSampleID, uint32_t dwDelay);
    // Replay, highlights and camera state.
    std::vector<CMatchPerson*> PersonsInTickOrder() const;
    bool StepSkippedTick();
    void PlayBackReplay();
    void EndReplay();
    void UpdateCameraSubject();
    void UpdateCaption();
    bool TakeWaitingMessage(plat::Message& message);

private:
    CMatchEngine& m_Engine;
};
