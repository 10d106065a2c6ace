/*
 * Shows the weeks left on a player's contract with the sum they come to, and on OK puts him on the
 * list as leaving and books that sum as a pending payment at his club.
 */
#include "popups/CPopupFreeTransfer.h"

#include "popups/PopupLook.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXStatic.h"

namespace {
constexpr int kCaptionItem = 33;
constexpr int kLabels = 19;
}  // namespace

CPopupFreeTransfer::CPopupFreeTransfer()
    : CDecisionPopup(SCREEN_FREE_TRANSFER_POPUP, kCaptionItem, kLabels, 370, 255, 220, 140)
{
}

const CClubDatabase* CPopupFreeTransfer::ColourClub() const { return PlayerClub(); }

void CPopupFreeTransfer::AddControls()
{
    // Both readouts are made before the player is checked, so without a player they are there but
    // get no text.
    CXStatic* pWeeks = AddReadout(ID_WEEKS_LEFT, 100, 40, 50);
    CXStatic* pPayOff = AddReadout(ID_PAY_OFF, 100, 74, kMoneyReadoutWidth);
    if (!m_pPlayer)
        return;
    if (pWeeks)
        pWeeks->SetText("%d", WeeksLeft(*m_pPlayer));
    SetMoneyText(pPayOff, PayOff(*m_pPlayer), MONEY_AS_STORED);
}

bool CPopupFreeTransfer::Confirm()
{
    CDatabaseHandler* pDatabase = Database();
    if (!pDatabase || !m_pPlayer)
        return true;
    // Listed first: a player who cannot go on the list is not paid off.
    if (pDatabase->AddPlayerToListMarket(m_pPlayer, 0, PLAYER_TRANSFER_LEAVING, 0) != 0) {
        Refuse(MESSAGE_ALREADY_LISTED);
        return false;
    }
    // The sum is worked out afresh, not read back from the readout. A player without a club is
    // listed but nothing is booked.
    if (m_pPlayer->m_pClub)
        m_pPlayer->m_pClub->AddPendingPayment(m_pPlayer, PayOff(*m_pPlayer), 0);
    return true;
}
