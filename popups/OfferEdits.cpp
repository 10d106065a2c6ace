/*
 * Gives the offer popups their edits, mainly by passing calls on to popup_look, and finds the
 * human's side of the game. Amounts are handed in as 64-bit numbers but shown and read back as
 * 32-bit ones, so writing has to clamp. Database, Human and HumanClub build on one another and
 * hand a null along, so a caller needs to test just the last result.
 */
#include "popups/OfferEdits.h"

#include "popups/PopupLook.h"

#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXEdit.h"

#include <cmath>
#include <limits>
#include <vector>

namespace offer_edits {

namespace {

constexpr COLORREF kNoClubColour = 0x009D37;
constexpr COLORREF kNoClubSecondColour = 0xFFFFFF;

}  // namespace

CXEdit* AddSpinEdit(CGamePopup& popup, uint32_t dwID, int x, int y, int nWidth, int nMinimum, int nMaximum,
                    int nChars, int nStep, uint32_t dwUpID)
{
    return popup_look::AddNumberEdit(popup, dwID, x, y, nWidth, false, nChars, dwUpID, dwUpID + 1, nStep, nMinimum,
                                     nMaximum);
}

void ChainTabs(CGamePopup& popup, const uint32_t* pdwIDs, int nCount)
{
    std::vector<CXControl*> chain;
    for (int i = 0; i < nCount; ++i)
        if (CXControl* pControl = popup.FindControl(pdwIDs[i]))
            chain.push_back(pControl);
    // Missing controls are already left out: with IDs 1, 2 and 3 but no control 2, 1 leads to 3
    // and 3 back to 1. A lone control leads to itself, and an empty chain never reaches the
    // modulo.
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i]->m_dwTabTargetID = chain[(i + 1) % chain.size()]->m_dwID;
}

void SetNumber(CXEdit* pEdit, int64_t nValue)
{
    // Clamped before the cast, so 3000000000 shows as 2147483647 instead of wrapping to a negative
    // number.
    if (pEdit)
        pEdit->SetText("%s", FormatThousands(static_cast<int32_t>(
                                 std::clamp<int64_t>(nValue, std::numeric_limits<int32_t>::min(), INT32_MAX))));
}

int ReadNumber(const CXEdit* pEdit) { return pEdit ? pEdit->ReadNumber() : 0; }

void SetMoney(CXEdit* pEdit, int64_t nAmount)
{
    popup_look::SetMoney(pEdit, static_cast<double>(nAmount));
}

int32_t ReadMoney(const CXEdit* pEdit)
{
    return popup_look::ReadMoney(pEdit);
}

void SetQuietly(CXEdit* pEdit, void (*pfnSet)(CXEdit*, int64_t), int64_t nValue)
{
    if (!pEdit)
        return;
    // The old flag is put back instead of a plain 1, so an edit that was already silent stays
    // silent, also when calls are nested.
    const uint8_t bNotify = pEdit->m_bNotify;
    pEdit->m_bNotify = 0;
    pfnSet(pEdit, nValue);
    pEdit->m_bNotify = bNotify;
}

void DrawClubColours(CGamePopup& popup, const CPlayerDatabase* pPlayer)
{
    const CClubDatabase* pClub = pPlayer ? pPlayer->m_pClub : nullptr;
    if (pClub)
        popup.DrawColourBoxesInFrame(CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]),
                                     CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]));
    else
        popup.DrawColourBoxesInFrame(kNoClubColour, kNoClubSecondColour);
}

CDatabaseHandler* Database()
{
    return GetDatabaseLoadedOrNot();
}

CSaveGame* Human()
{
    CDatabaseHandler* pDatabase = Database();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

CClubDatabase* HumanClub()
{
    CSaveGame* pHuman = Human();
    return pHuman ? pHuman->GetClub() : nullptr;
}

}  // namespace offer_edits
