// The alerts a club's players raise: low fitness, high anger, low morale.
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchPlayerAlerts.h"
#include "match/CMatchEngineMarkers.h"

namespace {

// Turns the alert bits of single players into one standing alert per kind for the club.
// UpdateAlerts raises an alert with its player and match time and withdraws it once it no longer
// holds; GetAlertPlayer just reads that state. One index serves kAlertBits, the players and the
// times alike.
constexpr uint8_t kAlertBits[3] = {CMatchPlayer::ALERTBIT_FITNESS, CMatchPlayer::ALERTBIT_ANGER,
                                   CMatchPlayer::ALERTBIT_MORALE};

}  // namespace

void CMatchClub::UpdateAlerts()
{
    m_Engine.Markers().ReadAlertOptions();
    for (int i = 0; i < m_nOnPitch; ++i) {
        CMatchPlayer* p = m_apSlots[i].get();
        if (!p)
            continue;
        const uint8_t byBits = p->Alerts().UpdateAlertIcons();
        for (int a = 0; a < 3; ++a)
            if ((byBits & kAlertBits[a]) && !(m_byAlertBits & kAlertBits[a])) {
                // The first raiser keeps the alert; a second man with the same bit changes neither
                // name nor time.
                m_byAlertBits |= kAlertBits[a];
                m_apAlertPlayers[a] = p;
                m_adwAlertTimes[a] = m_Engine.GetMatchTime();
            }
    }
    for (int i = m_nOnPitch; i < m_nSquadCount; ++i)
        if (CMatchPlayer* p = m_apSlots[i].get())
            p->Alerts().ClearAlertIcons();
    for (int a = 0; a < 3; ++a) {
        if (!(m_byAlertBits & kAlertBits[a]))
            continue;
        const CMatchPlayer* pRaiser = m_apAlertPlayers[a];
        bool bOnPitch = false;
        for (int i = 0; i < m_nOnPitch && !bOnPitch; ++i)
            bOnPitch = m_apSlots[i].get() == pRaiser;
        if (!bOnPitch || !(pRaiser->GetAlertBits() & kAlertBits[a])) {
            m_byAlertBits &= uint8_t(~kAlertBits[a]);
            m_apAlertPlayers[a] = nullptr;
        }
    }
}

CMatchPlayer* CMatchClub::GetAlertPlayer(int nAlert, uint32_t dwWindow) const
{
    if (nAlert < 0 || nAlert >= 3 || !(m_byAlertBits & kAlertBits[nAlert]))
        return nullptr;
    // Raised at 500 with a window of 100, the alert shows at 599 but no longer at 600.
    return m_Engine.GetMatchTime() - m_adwAlertTimes[nAlert] < dwWindow ? m_apAlertPlayers[nAlert] : nullptr;
}
