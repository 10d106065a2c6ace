/*
 * Builds the common part of popups that show and take money figures. The constructor only stores
 * the caption item, label count, screen id and rectangle; OnInitDialog later draws from them and
 * then adds the controls. Drawing and control making go through popup_look, and the game's data is
 * looked up through offer_edits.
 */
#include "popups/CDecisionPopup.h"

#include "popups/OfferEdits.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/FormattingFunctions.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXEdit.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cmath>

CDecisionPopup::CDecisionPopup(uint16_t wScreenID, int nCaptionItem, int nLabels, int x, int y, int nWidth,
                               int nHeight)
    : m_nCaptionItem(nCaptionItem), m_nLabels(nLabels)
{
    m_wScreenID = wScreenID;
    SetPopupRect(x, y, nWidth, nHeight);
}

CDatabaseHandler* CDecisionPopup::Database()
{
    return offer_edits::Database();
}

CSaveGame* CDecisionPopup::Human()
{
    return offer_edits::Human();
}

CClubDatabase* CDecisionPopup::HumanClub()
{
    return offer_edits::HumanClub();
}

const CClubDatabase* CDecisionPopup::ColourClub() const { return HumanClub(); }

// Null when no player is set, so callers must allow for it.
const CClubDatabase* CDecisionPopup::PlayerClub() const { return m_pPlayer ? m_pPlayer->m_pClub : nullptr; }

void CDecisionPopup::ConstructScreen()
{
    DrawCaptionFrame(m_nCaptionItem);
    popup_look::DrawLabels(m_pBackground, m_nLabels);
}

bool CDecisionPopup::OnInitDialog()
{
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this, ColourClub());
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    // Added before ShowAllControls, so that the call covers these controls too.
    AddControls();
    ShowAllControls(true);
    return true;
}

// Takes two control ids for the spin buttons, dwSpinUp and the one after it, so both must be free
// in the popup.
CXEdit* CDecisionPopup::AddMoneyEdit(uint32_t dwID, int x, int y, int nWidth, int nMinimum, int nMaximum, int nStep,
                                     int nChars, uint32_t dwSpinUp)
{
    CXEdit* pEdit = popup_look::AddNumberEdit(*this, dwID, x, y, nWidth, true, nChars, dwSpinUp, dwSpinUp + 1, nStep,
                                              nMinimum, nMaximum);
    if (pEdit)
        pEdit->m_nAlignment = 2;
    return pEdit;
}

CXStatic* CDecisionPopup::AddReadout(uint32_t dwID, int x, int y, int nWidth)
{
    CXStatic* pStatic = popup_look::AddValueLabel(*this, dwID, x, y, nWidth);
    if (pStatic)
        pStatic->m_byAlignment = 2;
    return pStatic;
}

void CDecisionPopup::SetMoney(CXEdit* pEdit, int32_t nAmount)
{
    popup_look::SetMoney(pEdit, nAmount);
}

// A contract that has run out has no weeks left to pay off.
int CDecisionPopup::WeeksLeft(const CPlayerDatabase& player) { return std::max(0, player.GetContractTimeLeft(0)); }

int32_t CDecisionPopup::PayOff(const CPlayerDatabase& player)
{
    // The weekly wage is rounded down before the multiplication: 52,100 a year gives 1,001 a week,
    // so 10 weeks cost 10,010. The product is formed in 64 bits and narrowed only at the end.
    return static_cast<int32_t>(static_cast<int64_t>(WeeksLeft(player)) * (player.m_Contract.dwYearlyWage / 52));
}

void CDecisionPopup::Refuse(int nMessage) { ShowGameMessageBox(CGameMessageBox::MODE_OK, nMessage); }
