/*
 * Lets the user set a player's asking price and least bid in two linked money fields and stores
 * both. AddControls fills the fields from the player and his squad entry, OnEditChange moves one
 * field after the other, and Confirm writes them back. m_bAdjusting keeps amounts set by the code
 * from setting off the linking.
 */
#include "popups/CPopupNotForSale.h"

#include "popups/PopupLook.h"
#include "shell/ScreenIDs.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXEdit.h"

namespace {
constexpr int kCaptionItem = 34;
constexpr int kLabels = 49;
}  // namespace

CPopupNotForSale::CPopupNotForSale()
    : CDecisionPopup(SCREEN_NOT_FOR_SALE_POPUP, kCaptionItem, kLabels, 370, 255, 220, 140)
{
}

CXEdit* CPopupNotForSale::Edit(uint32_t dwID) { return dynamic_cast<CXEdit*>(FindControl(dwID)); }

void CPopupNotForSale::AddControls()
{
    // While only the price is filled in, a change notice would compare it with a bid that is not
    // there yet.
    m_bAdjusting = true;
    CXEdit* pPrice = AddMoneyEdit(ID_ASKING_PRICE, 90, 40, 70, 1, 99999999, 1000, 10, 909);
    CXEdit* pLeast = AddMoneyEdit(ID_LEAST_BID, 90, 74, 70, 1, 99999999, 1000, 10, 911);
    const CSaveGame* pHuman = Human();
    const SQUADENTRY* pEntry = pHuman && m_pPlayer ? pHuman->FindSquadEntry(m_pPlayer->m_idPerson) : nullptr;
    SetMoney(pPrice, m_pPlayer ? static_cast<int32_t>(m_pPlayer->m_dwAskingPrice) : 0);
    SetMoney(pLeast, pEntry ? pEntry->nValue1 : 0);
    m_bAdjusting = false;
    SetFocus(pPrice);
}

void CPopupNotForSale::OnEditChange(CXControl* pControl)
{
    CXEdit* pPrice = Edit(ID_ASKING_PRICE);
    CXEdit* pLeast = Edit(ID_LEAST_BID);
    if (m_bAdjusting || !pPrice || !pLeast)
        return;
    const int32_t nPrice = popup_look::ReadMoney(pPrice), nLeast = popup_look::ReadMoney(pLeast);
    m_bAdjusting = true;
    // The field just edited wins. From 5000 and 4000, a price cut to 3000 pulls the bid down to
    // 3000, and a bid of 6000 lifts the price to 6000.
    if (pControl == pPrice && nPrice < nLeast)
        SetMoney(pLeast, nPrice);
    else if (pControl == pLeast && nLeast > nPrice)
        SetMoney(pPrice, nLeast);
    m_bAdjusting = false;
}

bool CPopupNotForSale::Confirm()
{
    CSaveGame* pHuman = Human();
    if (!m_pPlayer)
        return true;
    m_pPlayer->SetAskingPrice(static_cast<uint32_t>(popup_look::ReadMoney(Edit(ID_ASKING_PRICE))));
    m_pPlayer->SetFlag(kNotForSaleFlag, true);
    if (!pHuman)
        return true;
    SQUADENTRY* pEntry = pHuman->FindSquadEntry(m_pPlayer->m_idPerson);
    // If no entry can be added either, the price and the flag still stand.
    if (!pEntry)
        pEntry = pHuman->AddSquadEntry(m_pPlayer);
    if (pEntry) {
        pEntry->nValue1 = popup_look::ReadMoney(Edit(ID_LEAST_BID));
        pEntry->nValue2 = static_cast<int32_t>(Database()->GetGameDate().GetValue());
    }
    return true;
}
