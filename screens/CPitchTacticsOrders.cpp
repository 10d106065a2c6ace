/*
 * Owns the two orders popups and carries the selected places' orders to and from one of them.
 * OpenPlayerOrders averages the orders into a member array and remembers the selection; OnEndPopup
 * writes that array back to the same places. Create must come before opening, and CloseOpen before
 * Destroy, which does not take an open popup off the stack.
 */
#include "screens/CPitchTacticsOrders.h"

#include "popups/CPopupPlayerMatchOrders.h"
#include "popups/CPopupTeamMatchOrders.h"
#include "screens/CPitchTacticsBoard.h"
#include "shell/CGamePopup.h"

using B = CPitchTacticsBoard;

CPitchTacticsOrders::CPitchTacticsOrders() = default;
CPitchTacticsOrders::~CPitchTacticsOrders() = default;

void CPitchTacticsOrders::Create()
{
    m_pTeamOrders = std::make_unique<CPopupTeamMatchOrders>();
    m_pPlayerOrders = std::make_unique<CPopupPlayerMatchOrders>();
    m_wSelection = 0;
}

void CPitchTacticsOrders::CloseOpen()
{
    for (CXPopup* pPopup : {static_cast<CXPopup*>(m_pPlayerOrders.get()), static_cast<CXPopup*>(m_pTeamOrders.get())})
        if (pPopup && pPopup->IsOnStack())
            pPopup->Close();
}

void CPitchTacticsOrders::Destroy()
{
    m_pTeamOrders.reset();
    m_pPlayerOrders.reset();
}

void CPitchTacticsOrders::OpenTeamOrders(const CSaveGame* pHuman)
{
    if (pHuman && m_pTeamOrders)
        m_pTeamOrders->Open();
}

void CPitchTacticsOrders::OpenPlayerOrders(const CSaveGame* pHuman, uint16_t wSelection)
{
    if (!pHuman || !m_pPlayerOrders || wSelection == 0)
        return;
    std::array<int, SAVEGAME_TEAM_ORDERS> anSum{};
    int nPlaces = 0;
    for (int nPlace = 0; nPlace < B::kPlayers; ++nPlace) {
        if (!(wSelection & (1u << nPlace)))
            continue;
        ++nPlaces;
        for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
            anSum[static_cast<size_t>(i)] += pHuman->GetTeamOrderAdjustment(nPlace, i);
    }
    // Bits above place 10 are ignored, so a non-zero selection can still hold no place; this also
    // guards the division.
    if (nPlaces == 0)
        return;
    // The division cuts towards zero, so orders of 3 and 4 average to 3.
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        m_abySelectionOrders[static_cast<size_t>(i)] = static_cast<int8_t>(anSum[static_cast<size_t>(i)] / nPlaces);
    m_wSelection = wSelection;
    if (!m_pPlayerOrders->Show(m_abySelectionOrders.data()))
        m_wSelection = 0;
}

bool CPitchTacticsOrders::OnEndPopup(const CXPopup* pPopup, CSaveGame* pHuman)
{
    if (!pPopup || pPopup != m_pPlayerOrders.get())
        return false;
    // Without OK the places keep their own orders, but the selection is still dropped and the
    // popup counts as handled.
    if (pHuman && pPopup->m_dwResultID == CGamePopup::kOkButtonID)
        for (int nPlace = 0; nPlace < B::kPlayers; ++nPlace)
            if (m_wSelection & (1u << nPlace))
                for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
                    pHuman->SetTeamOrderAdjustment(nPlace, i, m_abySelectionOrders[static_cast<size_t>(i)]);
    m_wSelection = 0;
    return true;
}
