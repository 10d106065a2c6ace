#pragma once
// The orders the tactics screen opens over the board: the team's orders, and
// the orders of the selected places, which the popup shows as their average
// and which OK gives to each of those places alike.
#include "world/humans/CSaveGame.h"

#include <array>
#include <cstdint>
#include <memory>

class CPopupPlayerMatchOrders;
class CPopupTeamMatchOrders;
class CXPopup;

class CPitchTacticsOrders {
public:
    CPitchTacticsOrders();
    ~CPitchTacticsOrders();

    // The popups live while the screen is open.
    void Create();
    // Closes those still open, before the screen's controls go.
    void CloseOpen();
    void Destroy();

    void OpenTeamOrders(const CSaveGame* pHuman);
    // wSelection holds a bit for each selected place (0-10).
    void OpenPlayerOrders(const CSaveGame* pHuman, uint16_t wSelection);
    // True when the popup was the player orders popup; its values, on OK,
    // went to the places it was opened for.
    bool OnEndPopup(const CXPopup* pPopup, CSaveGame* pHuman);

    CPopupTeamMatchOrders* GetTeamOrdersPopup() const { return m_pTeamOrders.get(); }
    CPopupPlayerMatchOrders* GetPlayerOrdersPopup() const { return m_pPlayerOrders.get(); }

private:
    std::unique_ptr<CPopupTeamMatchOrders> m_pTeamOrders;
    std::unique_ptr<CPopupPlayerMatchOrders> m_pPlayerOrders;
    // The selection the player orders popup was opened for, and the
    // averaged orders it edits.
    uint16_t m_wSelection = 0;
    std::array<int8_t, SAVEGAME_TEAM_ORDERS> m_abySelectionOrders{};
};
