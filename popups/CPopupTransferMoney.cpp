/*
 * Builds a small dialog with one number field, keeps the number read from it when OK is confirmed,
 * and hands that number to the opener once the popup has ended.
 */
#include "popups/CPopupTransferMoney.h"

#include "popups/PopupLook.h"
#include "shell/ScreenIDs.h"

#include "xframework/CXEdit.h"

namespace {

constexpr int kCaptionItem = 39;
constexpr int kLabels = 46;

}  // namespace

CPopupTransferMoney::CPopupTransferMoney()
{
    m_wScreenID = SCREEN_TRANSFER_MONEY_POPUP;
    SetPopupRect(355, 255, 250, 140);
}

void CPopupTransferMoney::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
    popup_look::DrawClubColourBoxes(*this);
}

bool CPopupTransferMoney::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    AddCloseButton(true, false);
    // Every opening starts again from 1, whatever was typed before.
    if (CXEdit* pAmount = popup_look::AddNumberEdit(*this, ID_AMOUNT, 90, 40, 70, true, 11, ID_AMOUNT_UP,
                                                    ID_AMOUNT_DOWN, 1000, 1, 999999999)) {
        pAmount->SetText("1");
        SetFocus(pAmount);
    }
    ShowAllControls(true);
    return true;
}

bool CPopupTransferMoney::Confirm()
{
    m_nAmount = popup_look::ReadMoney(dynamic_cast<const CXEdit*>(FindControl(ID_AMOUNT)));
    return true;
}

int32_t CPopupTransferMoney::ConfirmedAmount(const CXPopup* pEnded) const
{
    // The result is checked because m_nAmount outlives a Cancel: after 250 with OK, a second
    // opening that ends with Cancel gives 0 here while GetAmount() still returns 250.
    return pEnded == this && m_dwResultID == kOkButtonID ? m_nAmount : 0;
}
