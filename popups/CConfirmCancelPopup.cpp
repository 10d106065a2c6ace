/*
 * Routes cancel and confirm clicks, after the base class has handled them.
 */
#include "popups/CConfirmCancelPopup.h"

void CConfirmCancelPopup::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == kCancelButtonID) {
        Close();
        return;
    }
    if (dwID != kOkButtonID || !IsOnStack())
        return;
    // Cleared before Confirm runs, so a refusal leaves 0 whatever stood here before.
    m_dwResultID = 0;
    if (!Confirm())
        return;
    m_dwResultID = kOkButtonID;
    Close();
}
