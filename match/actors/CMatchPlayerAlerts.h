#pragma once
// The footballer's alert icons (low morale, low fitness, high anger) on the
// marker over his head, and the drawing of his passes, shots and long
// passes on the radar or the plan.
#include "match/actors/CMatchPlayer.h"

class CMatchPlayerAlerts {
public:
    explicit CMatchPlayerAlerts(CMatchPlayer& player) : m_Player(player) {}

    // Once a second: which alerts he shows (low morale, low fitness, high
    // anger, each only while its option is on); the marker shows the last
    // one found, anger over fitness over morale. Returns the alert bits.
    uint8_t UpdateAlertIcons();
    // Off the pitch he shows no alert.
    void ClearAlertIcons();
    // The marker over his head, made only with a 3-D view.
    void CreateMarker();
    void MoveMarker(const CVector& point);
    void DestroyMarker();
    // The n-th (from 1) of his passes, shots or long passes drawn as a line
    // on the plan when one is laid out in the plan view, else on the radar;
    // nothing (and a log line) for a number beyond his list.
    void DrawPass(plat::Surface* pSurface, uint16_t n) const;
    void DrawShot(plat::Surface* pSurface, uint16_t n) const;
    void DrawLongPass(plat::Surface* pSurface, uint16_t n) const;
    // A pass over a third of the pitch.
    static bool IsLongPass(const PLAYERTOUCH& pass);
    int GetLongPassCount() const;
    void OnMoved();

private:
    CMatchPlayer& m_Player;
};
