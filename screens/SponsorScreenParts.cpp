/*
 * Cuts a sheet of logos into animations, draws them clipped, and runs a screen's bottom buttons.
 * Load has to come before Get or DrawKeyed, since both read the array it fills. The two actions
 * that need confirming take two steps: OnBottomButton opens the message box and returns, and
 * AnswerQuestion, called once the box has closed, tells the question by its text and acts on it.
 * Both steps need the same BottomButtons values.
 */
#include "screens/SponsorScreenParts.h"

#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXClient.h"

#include <algorithm>

namespace sponsor_parts {

namespace {

constexpr int kCommercialKind = 3;

}  // namespace

bool Logos::Load()
{
    Free();
    const auto* pGame = GetRunningGame();
    m_pSheet.reset(GetHoardingBitmap(pGame ? pGame->GetOptions().GetLanguage() : nullptr));
    if (!m_pSheet || !m_pSheet->m_pSurface)
        return false;
    m_pSheet->m_pSurface->setColorKey(static_cast<uint16_t>(m_pSheet->ColorMatch(0xFF00FF)));
    for (int i = 0; i < kCount; ++i) {
        // Logo 7 lies in column 2 of row 1, so it is cut at (256, 32).
        const int x = (i % kPerRow) * kWidth, y = (i / kPerRow) * kHeight;
        // A sheet too small for a logo leaves that slot null, and Load still answers true, so
        // callers of Get must expect null even after a successful load.
        if (x + kWidth > m_pSheet->m_nWidth || y + kHeight > m_pSheet->m_nHeight)
            continue;
        auto pLogo = std::make_unique<CXAnimation>();
        pLogo->Setup(m_pSheet.get(), kWidth, kHeight, x, y, 1, 1);
        m_apLogo[static_cast<size_t>(i)] = std::move(pLogo);
    }
    return true;
}

void Logos::Free()
{
    // The logos keep a plain pointer to the sheet, so they are released before it.
    for (auto& pLogo : m_apLogo)
        pLogo.reset();
    m_pSheet.reset();
}

CXAnimation* Logos::Get(int nIndex) const
{
    return nIndex >= 0 && nIndex < kCount ? m_apLogo[static_cast<size_t>(nIndex)].get() : nullptr;
}

void Logos::DrawKeyed(CXSurface* pTarget, int nIndex, int x, int y) const
{
    const CXAnimation* pLogo = Get(nIndex);
    if (pLogo)
        BlitKeyedClipped(pTarget, pLogo->m_pSource, pLogo->m_nFirstX, pLogo->m_nFirstY, kWidth, kHeight, x, y);
}

void BlitKeyedClipped(CXSurface* pTarget, CXSurface* pSource, int nSourceX, int nSourceY, int nWidth, int nHeight,
                      int x, int y)
{
    if (!pTarget || !pTarget->m_pSurface || !pSource || !pSource->m_pSurface)
        return;
    // Works out the visible part in target coordinates and shifts the source by the same cut. With
    // a width of 128, x = -10 draws source columns 10 to 127 at 0; x = 600 on a target 640 wide
    // draws only columns 0 to 39.
    const int nCutLeft = std::max(0, -x), nCutTop = std::max(0, -y);
    const int nRight = std::min(x + nWidth, pTarget->m_nWidth), nBottom = std::min(y + nHeight, pTarget->m_nHeight);
    if (x + nCutLeft >= nRight || y + nCutTop >= nBottom)
        return;
    const plat::Rect rc{nSourceX + nCutLeft, nSourceY + nCutTop, nSourceX + (nRight - x), nSourceY + (nBottom - y)};
    pTarget->m_pSurface->bltFast(x + nCutLeft, y + nCutTop, *pSource->m_pSurface, &rc,
                                 plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
}

void ShowButton(CXClient& client, uint32_t dwID, bool bShown)
{
    auto* pButton = dynamic_cast<CXButton*>(client.FindControl(dwID));
    if (!pButton)
        return;
    pButton->Enable(!bShown);  // the toolkit's argument says "disable"
    if (bShown)
        pButton->Show(true, true);
    else {
        pButton->Show(false, false);
        client.RestoreBackground(pButton->m_nLeft, pButton->m_nTop, pButton->Width(), pButton->Height());
    }
}

bool HasCommercialManager(const CClubDatabase* pClub)
{
    return pClub && pClub->m_awStaffSlots[kCommercialKind][0] != 0;
}

void AnswerQuestion(CSaveGame& human, const BottomButtons& buttons, const std::function<void()>& onDelegated,
                    const std::function<void()>& onUndoAll)
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox || pBox->m_dwResultID != CGamePopup::kOkButtonID)
        return;
    // The text number is all that tells the two questions apart, so they must differ. The
    // delegation is set before the callback, which can therefore already read it.
    if (pBox->GetTextItem() == buttons.nDelegateText) {
        human.SetDelegation(buttons.byDelegation, 1);
        onDelegated();
    } else if (pBox->GetTextItem() == buttons.nUndoAllText)
        onUndoAll();
}

void ShowUndoButtons(CXClient& client, const BottomButtons& buttons, bool bShown)
{
    ShowButton(client, buttons.dwUndo, bShown);
    ShowButton(client, buttons.dwUndoAll, bShown);
}

bool OnBottomButton(uint32_t dwID, const BottomButtons& buttons, const std::function<void()>& onUndoLast)
{
    // A single undo runs at once, while the other two only ask here. True means the id was
    // recognised, not that anything changed.
    if (dwID == buttons.dwAutomatic)
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, buttons.nDelegateText);
    else if (dwID == buttons.dwUndo)
        onUndoLast();
    else if (dwID == buttons.dwUndoAll)
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, buttons.nUndoAllText);
    else
        return false;
    return true;
}

}  // namespace sponsor_parts
