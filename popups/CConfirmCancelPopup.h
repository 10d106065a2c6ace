#pragma once
// The base of the popups answered by their confirm and cancel pair alone:
// cancel closes, confirm closes with 884 once the popup has taken what was
// entered. A refused confirm leaves the popup open with no result, so that
// closing it later by a key does not pass for a confirmation.
#include "shell/CGamePopup.h"

#include <cstdint>

class CConfirmCancelPopup : public CGamePopup {
public:
    void OnClicked(uint32_t dwID) override;

protected:
    // Confirm pressed while the popup is up: takes what was entered; false
    // refuses it and the popup stays open.
    virtual bool Confirm() = 0;
};
