#include "editor/EditorLook.h"

#include "shell/FormattingFunctions.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXManager.h"
#include "xframework/CXScrollBar.h"
#include "xframework/ClientText.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

void DrawEditorGroup(plat::DeviceContext* pDC, int nLeft, int nTop, int nRight, int nBottom, const char* pszCaption,
                     COLORREF crFill)
{
    DrawRectOutline(pDC, nLeft, nTop, nRight, nBottom, kEditorFrame, 1);
    if (!pszCaption || !*pszCaption)
        return;
    pDC->selectFont(g_hSmallBoldFont);
    plat::Size size{0, 0};
    pDC->getTextExtentPoint(pszCaption, static_cast<int>(std::strlen(pszCaption)), &size);
    DrawFilledRect(pDC, nLeft + 8, nTop - 1, nLeft + 14 + size.cx, nTop + 1, crFill);
    pDC->setBkMode(plat::TRANSPARENT);
    DrawTextF(pDC, nLeft + 11, nTop - 8, kEditorHeading, "%s", pszCaption);
}

void DrawEditorLabel(plat::DeviceContext* pDC, int x, int y, const char* pszText)
{
    pDC->selectFont(g_hSmallFont);
    pDC->setBkMode(plat::TRANSPARENT);
    DrawTextF(pDC, x, y, kEditorText, "%s", pszText ? pszText : "");
}

CXSurface* MakeEditorBackground(CXClient& client, COLORREF crFill)
{
    auto* pSurface = new CXSurface;
    if (!pSurface->Create(client.Width(), client.Height(), false, false)) {
        delete pSurface;
        return nullptr;
    }
    pSurface->Fill(crFill);
    return pSurface;
}

CXSurface* MakeEditorDialogFrame(CXClient& client, const char* pszTitle,
                                 const std::function<void(plat::DeviceContext*)>& draw)
{
    CXSurface* pSurface = MakeEditorBackground(client, kEditorPanel);
    if (!pSurface)
        return nullptr;
    plat::DeviceContext* pDC = pSurface->m_pSurface->getDC();
    DrawRectOutline(pDC, 0, 0, client.Width(), client.Height(), kEditorFrame, 1);
    DrawFilledRect(pDC, 1, 1, client.Width() - 1, 26, kEditorBackground);
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallBoldFont);
    DrawTextF(pDC, 10, 6, kEditorHeading, "%s", pszTitle ? pszTitle : "");
    draw(pDC);
    pSurface->m_pSurface->releaseDC(pDC);
    return pSurface;
}

std::unique_ptr<CXSurface> MakeEditorSelection(int nWidth)
{
    auto pSurface = std::make_unique<CXSurface>();
    if (!pSurface->Create(nWidth, 16, false, false))
        return nullptr;
    pSurface->Fill(plat::RGB(70, 110, 150));
    return pSurface;
}

CXEdit* AddEditorEdit(CXClient& client, uint32_t dwID, int x, int y, int nWidth, int nMaxLength, bool bNumeric)
{
    auto* pEdit = static_cast<CXEdit*>(client.AddControlXYWH(XCONTROL_EDIT, x, y, nWidth, 18, dwID, nullptr));
    if (!pEdit)
        return nullptr;
    pEdit->m_hFont = g_hSmallFont;
    if (bNumeric) {
        pEdit->m_bAllowLetters = 0;
        pEdit->m_bAllowOthers = 0;
        // Years and figures, not amounts: no thousands separator.
        pEdit->m_bGrouped = 0;
    }
    pEdit->SetMaxLength(nMaxLength);
    return pEdit;
}

CXListBox* AddEditorList(CXClient& client, uint32_t dwID, uint32_t dwBarID, int x, int y, int nWidth, int nHeight,
                         const LISTCOLUMN* pColumns, CXSurface* pSelection)
{
    auto* pBar = static_cast<CXScrollBar*>(client.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwBarID + 1, dwBarID + 2, 16, false, 0);
    auto* pList =
        static_cast<CXListBox*>(client.AddControl(XCONTROL_LISTBOX, x, y, x + nWidth, y + nHeight, dwID, nullptr));
    if (!pList)
        return nullptr;
    // The rows keep clear of the list's left edge, as the drop-downs' do.
    pList->SetUp(16, 4, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true, pBar, false,
                 pSelection, false, 0, false, true, false);
    pList->SetUpColumns(x, y, x + nWidth, y + nHeight, pColumns, false, false, nHeight, false);
    return pList;
}

CXComboBox* AddEditorCombo(CXClient& client, uint32_t dwID, uint32_t dwBarID, int x, int y, int nWidth,
                           int nDropHeight, CXSurface* pSelection)
{
    // One column as wide as the box, so that the chosen row's mark fits the
    // open list (a wider one is not drawn at all); the tables live as long
    // as the program, one for each width.
    static std::map<int, std::array<LISTCOLUMN, 2>> s_Columns;
    auto [it, bNew] = s_Columns.try_emplace(nWidth);
    if (bNew)
        it->second = {LISTCOLUMN{.nLeft = 0, .nRight = static_cast<int16_t>(nWidth), .nTextMargin = 2, .bHot = 1},
                      LISTCOLUMN_END_ROW};
    const LISTCOLUMN* kColumns = it->second.data();
    // The box's own bar stays hidden; having one gives the open list a bar
    // of its own when the rows outnumber the drop-down's height.
    auto* pBar = static_cast<CXScrollBar*>(client.AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwBarID + 1, dwBarID + 2, 16, false, 0);
    auto* pCombo = static_cast<CXComboBox*>(
        client.AddControl(XCONTROL_COMBOBOX, x, y, x + nWidth, y + nDropHeight, dwID, nullptr));
    if (!pCombo)
        return nullptr;
    // The selection picture marks the chosen row in the open list.
    pCombo->SetUp(16, 4, g_hSmallFont, 3, false, pBar, true, pSelection, false, 2, false, true, true);
    pCombo->SetUpColumns(x, y, x + nWidth, y + nDropHeight, kColumns, false, false, 16, false);
    // The closed box is framed and shaded on the background as an edit
    // field is, so that it reads as a field and not as loose text.
    if (CXSurface* pBackground = client.m_pBackground; pBackground && pBackground->m_pSurface) {
        const plat::Rect rc{x, y - 1, x + nWidth, y + 16};
        pBackground->ShadeRect(rc.left + 1, rc.top + 1, rc.right - rc.left - 1, rc.bottom - rc.top - 1, 2);
        plat::DeviceContext* pDC = pBackground->m_pSurface->getDC();
        DrawRectOutline(pDC, rc.left, rc.top, rc.right + 1, rc.bottom + 1, kEditorFieldFrame, 1);
        pBackground->m_pSurface->releaseDC(pDC);
        client.RestoreBackground(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1);
    }
    return pCombo;
}

namespace {
// The Date option's order (0 day/month/year, 1 month/day/year, 2
// year/month/day), read from the game's own way of writing a date so that the
// editor follows whatever options that writing was given: a day, month and
// year that differ show where each stands.
int DateOrder()
{
    const std::string probe = FormatDate(31, 12, 2099);
    return probe.rfind("12", 0) == 0 ? 1 : probe.rfind("99", 0) == 0 ? 2 : 0;
}
}  // namespace

EDITORDATEFIELDS EditorDateFields(int x)
{
    switch (DateOrder()) {
    case 1:
        return {x + 30, x, x + 60};
    case 2:
        return {x + 78, x + 48, x};
    default:
        return {x, x + 30, x + 60};
    }
}

std::string FormatEditorDate(int nDay, int nMonth, int nYear)
{
    char szDate[32];
    switch (DateOrder()) {
    case 1:
        std::snprintf(szDate, sizeof szDate, "%02d/%02d/%04d", nMonth, nDay, nYear);
        break;
    case 2:
        std::snprintf(szDate, sizeof szDate, "%04d/%02d/%02d", nYear, nMonth, nDay);
        break;
    default:
        std::snprintf(szDate, sizeof szDate, "%02d/%02d/%04d", nDay, nMonth, nYear);
        break;
    }
    return szDate;
}

void ChainEditorTabs(CXClient& client, std::initializer_list<uint32_t> fields)
{
    std::vector<CXControl*> chain;
    for (uint32_t dwID : fields)
        if (CXControl* pControl = client.FindControl(dwID))
            chain.push_back(pControl);
    // Each run of fields on one line, left to right.
    for (auto first = chain.begin(); first != chain.end();) {
        const auto last =
            std::find_if(first, chain.end(), [&](const CXControl* p) { return p->m_nTop != (*first)->m_nTop; });
        std::sort(first, last, [](const CXControl* a, const CXControl* b) { return a->m_nLeft < b->m_nLeft; });
        first = last;
    }
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i]->m_dwTabTargetID = chain[(i + 1) % chain.size()]->m_dwID;
}

namespace {
// The shared caption face: two states of 84 x 26 side by side.
constexpr int kFaceWidth = 84;
constexpr int kFaceHeight = 26;
CXSurface* SharedFace() { return g_pfnSharedBitmap ? g_pfnSharedBitmap("btnTog.bmp") : nullptr; }
}  // namespace

CXButton* AddEditorButton(CXClient& client, uint32_t dwID, int x, int y, CXSurface* pFace)
{
    if (!pFace)
        pFace = SharedFace();
    const int nWidth = pFace && pFace != SharedFace() ? pFace->GetWidth() / 2 : kFaceWidth;
    auto* pButton =
        static_cast<CXButton*>(client.AddControlXYWH(XCONTROL_BUTTON, x, y, nWidth, kFaceHeight, dwID, nullptr));
    if (pButton)
        pButton->SetTextID(pFace, 0);
    return pButton;
}

std::unique_ptr<CXSurface> MakeEditorButtonFace(int nWidth)
{
    CXSurface* pShared = SharedFace();
    if (!pShared || !pShared->m_pSurface || nWidth < kFaceWidth)
        return nullptr;
    auto pFace = std::make_unique<CXSurface>();
    if (!pFace->Create(nWidth * 2, kFaceHeight, false, false))
        return nullptr;
    // Each state keeps its bevelled ends and repeats its middle column.
    constexpr int kEnd = 8;
    for (int nState = 0; nState < 2; ++nState) {
        const int nSource = nState * kFaceWidth, nTarget = nState * nWidth;
        const plat::Rect left{nSource, 0, nSource + kEnd, kFaceHeight};
        const plat::Rect right{nSource + kFaceWidth - kEnd, 0, nSource + kFaceWidth, kFaceHeight};
        const plat::Rect middle{nSource + kFaceWidth / 2, 0, nSource + kFaceWidth / 2 + 1, kFaceHeight};
        pFace->m_pSurface->bltFast(nTarget, 0, *pShared->m_pSurface, &left, plat::BLTFAST_WAIT);
        for (int x = kEnd; x < nWidth - kEnd; ++x)
            pFace->m_pSurface->bltFast(nTarget + x, 0, *pShared->m_pSurface, &middle, plat::BLTFAST_WAIT);
        pFace->m_pSurface->bltFast(nTarget + nWidth - kEnd, 0, *pShared->m_pSurface, &right, plat::BLTFAST_WAIT);
    }
    return pFace;
}
