/*
 * Shows a short text in a box with OK, Cancel or extra choice buttons, and closes on a click on
 * one of them. Show settles the mode and the text before it opens the box, because ConstructScreen
 * paints the text into the background and OnInitDialog picks the buttons by mode. The extra
 * buttons serve one opening: they are dropped when the box is destroyed or fails to open.
 */
#include "popups/CPopupMessageBox.h"

#include "shell/CGame.h"
#include "shell/CTableText.h"

#include "platform/DeviceContext.h"
#include "xframework/CXButton.h"

#include <algorithm>

namespace {

constexpr int kPanelX = 8;
constexpr int kPanelY = 40;
constexpr int kPanelHeight = 56;
constexpr int kTextMargin = 12;
constexpr int kChoiceWidth = 84;
constexpr int kChoiceHeight = 26;
constexpr int kChoiceStep = 90;
constexpr COLORREF kTextColour = plat::RGB(255, 253, 173);
constexpr COLORREF kShadowColour = 0x000000;

}  // namespace

CPopupMessageBox::CPopupMessageBox()
{
    m_wScreenID = kScreenID;
    SetPopupRect(kLeft, kTop, kWidth, kHeight);
    g_pMessageBoxPopup = this;
}

CPopupMessageBox::~CPopupMessageBox()
{
    // The pointer is cleared only while it still names this box, so a box constructed later keeps
    // its place.
    if (g_pMessageBoxPopup == this)
        g_pMessageBoxPopup = nullptr;
}

bool CPopupMessageBox::Show(int nMode, int nTextItem)
{
    // The flag is used up even when the call is refused, so a given text cannot turn up in a later
    // box.
    const bool bTextGiven = m_bTextGiven;
    m_bTextGiven = false;
    // Refused before the mode, text or extra buttons change, since the open box still needs them
    // for its clicks.
    if (IsOnStack())
        return false;
    m_nMode = nMode;
    m_nTextItem = nTextItem;
    // A given text wins over the table item. With item 0 and no given text, m_Text stays as it
    // was.
    if (bTextGiven) {
        m_Text = m_NextText;
    } else if (nTextItem != 0) {
        const char* pszText = GetTableText(kMessageSet, nTextItem);
        m_Text = pszText ? pszText : "";
    }
    if (!Open()) {
        m_ExtraButtons.clear();
        return false;
    }
    return true;
}

void CPopupMessageBox::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    if (!m_pBackground)
        return;
    m_pBackground->ShadeRect(kPanelX, kPanelY, Width() - 2 * kPanelX, kPanelHeight, 2);
    if (m_Text.empty())
        return;
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    if (!pDC)
        return;
    pDC->selectFont(g_hNormalFont);
    pDC->setBkMode(plat::TRANSPARENT);
    // The wrapped block is measured in the panel, then centred in the box.
    plat::Rect rcBlock{kTextMargin, kPanelY, Width() - kTextMargin, kPanelY + kPanelHeight};
    // DT_CALCRECT draws nothing; it only fits rcBlock to the wrapped text. Just the width and
    // height are used from it, as the position is worked out anew below.
    pDC->drawText(m_Text.c_str(), -1, &rcBlock, plat::DT_WORDBREAK | plat::DT_CENTER | plat::DT_CALCRECT |
                                                 plat::DT_NOPREFIX);
    const int nBlockW = rcBlock.right - rcBlock.left, nBlockH = rcBlock.bottom - rcBlock.top;
    const int nLeft = Width() / 2 - nBlockW / 2, nTop = Height() / 2 - nBlockH / 2;
    plat::Rect rc{nLeft, nTop, nLeft + nBlockW, nTop + nBlockH};
    const uint32_t dwFormat = plat::DT_WORDBREAK | plat::DT_CENTER | plat::DT_NOPREFIX | plat::DT_NOCLIP;
    // The shadow goes first and the coloured text over it, one pixel up and to the left; the other
    // way round the shadow would cover the text.
    pDC->setTextColor(kShadowColour);
    pDC->drawText(m_Text.c_str(), -1, &rc, dwFormat);
    rc = {nLeft - 1, nTop - 1, nLeft - 1 + nBlockW, nTop - 1 + nBlockH};
    pDC->setTextColor(kTextColour);
    pDC->drawText(m_Text.c_str(), -1, &rc, dwFormat);
    m_pBackground->m_pSurface->releaseDC(pDC);
}

bool CPopupMessageBox::OnInitDialog()
{
    m_wScreenID = kScreenID;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    switch (m_nMode) {
    case MODE_OK:
        // A lone OK takes the place that Cancel has when both are shown. A mode outside these
        // three adds no standard button here, so the extra buttons have to offer the choices.
        AddConfirmButton(kOkButtonID, CancelX());
        break;
    case MODE_OK_CANCEL:
        AddConfirmButton(kOkButtonID, ConfirmX());
        AddConfirmButton(kCancelButtonID, CancelX());
        break;
    case MODE_CANCEL_AND_CHOICES:
        AddConfirmButton(kCancelButtonID, CancelX());
        break;
    default:
        break;
    }
    auto* pGame = GetRunningGame();
    CXSurface* pFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog.bmp") : nullptr;
    for (size_t i = 0; i < m_ExtraButtons.size(); ++i) {
        // Buttons 84 wide at steps of 90 leave gaps of 6. The place follows from the index, so a
        // button that could not be added leaves its space empty.
        const int x = kFirstButtonX + kChoiceStep * static_cast<int>(i);
        auto* pButton = static_cast<CXButton*>(
            AddControlXYWH(XCONTROL_BUTTON, x, Height() - 32, kChoiceWidth, kChoiceHeight, m_ExtraButtons[i], nullptr));
        if (!pButton)
            continue;
        pButton->m_hFont = g_hTinyFont;
        pButton->SetTextID(pFace, 0);
    }
    ShowAllControls(true);
    return true;
}

void CPopupMessageBox::OnDestroy()
{
    CGamePopup::OnDestroy();
    m_ExtraButtons.clear();
}

void CPopupMessageBox::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Worked out before Close, because OnDestroy empties the list of extra buttons.
    const bool bExtra = std::find(m_ExtraButtons.begin(), m_ExtraButtons.end(), dwID) != m_ExtraButtons.end();
    if (dwID == kOkButtonID || dwID == kCancelButtonID || bExtra)
        Close();
}
