#pragma once
// One amount of money with OK and Cancel: the finance screens ask with it how
// much to move between the current and the deposit account, and decide what
// the amount does when it closes with OK. It moves no money itself.
#include "popups/CConfirmCancelPopup.h"

#include <cstdint>

class CPopupTransferMoney : public CConfirmCancelPopup {
public:
    enum : uint32_t { ID_AMOUNT = 1091, ID_AMOUNT_UP = 909, ID_AMOUNT_DOWN = 910 };

    CPopupTransferMoney();
    bool OnInitDialog() override;
    void ConstructScreen() override;

    // The amount read on OK; Cancel leaves the last one.
    int32_t GetAmount() const { return m_nAmount; }
    // The amount to move when pEnded is this popup closed with OK; 0 for
    // any other popup or answer.
    int32_t ConfirmedAmount(const CXPopup* pEnded) const;

private:
    bool Confirm() override;
    int32_t m_nAmount = 0;
};
