/*
 * Offers a single fee for a player, starting from his standing fee after rounding, with all other
 * terms left at zero and no exchange player.
 */
#include "popups/CPopupBosman.h"

#include "popups/PopupLook.h"
#include "shell/ScreenIDs.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXEdit.h"

namespace {
constexpr int kCaptionItem = 36;
constexpr int kLabels = 14;
}  // namespace

CPopupBosman::CPopupBosman() : CDecisionPopup(SCREEN_BOSMAN_POPUP, kCaptionItem, kLabels, 355, 255, 250, 140) {}

const CClubDatabase* CPopupBosman::ColourClub() const { return PlayerClub(); }

int32_t CPopupBosman::StartingFee(const CPlayerDatabase& player)
{
    return CDatabaseHandler::RoundMoneyValue(player.GetStandingFee());
}

void CPopupBosman::AddControls()
{
    CXEdit* pFee = AddMoneyEdit(ID_FEE, 90, 40, 60, 1, 99999999, 1000, 10, 909);
    SetMoney(pFee, m_pPlayer ? StartingFee(*m_pPlayer) : 0);
    SetFocus(pFee);
}

// Returns false only when the bid is refused, after asking for the message. A missing database or
// player gives true without any bid having been made.
bool CPopupBosman::Confirm()
{
    CDatabaseHandler* pDatabase = Database();
    if (!pDatabase || !m_pPlayer)
        return true;
    const uint32_t adwTerms[PLAYER_TRANSFER_BLOCK_WORDS] = {};
    const int32_t nFee = popup_look::ReadMoney(dynamic_cast<CXEdit*>(FindControl(ID_FEE)));
    if (pDatabase->MakeBuyOfferToClub(m_pPlayer, HumanClub(), nFee, adwTerms, 0, 0) != 0) {
        Refuse(MESSAGE_BID_REFUSED);
        return false;
    }
    return true;
}
