/*
 * Keeps the state of one player row carried by the pointer and has it drawn over the popup. A
 * derived popup calls PrepareCarrying when it opens, PickUpRow at the start of a carry and
 * MoveCarriedRow as the pointer moves. OnPaint then calls its DrawDraggedRow, which can leave the
 * work to DrawCarriedRow. Releasing the button or destroying the popup ends the carry.
 */
#include "popups/CRowCarryingPopup.h"

#include "popups/PopupLook.h"

#include "common/DebugLog.h"
#include "xframework/CXListBoxEx.h"

CRowCarryingPopup::CRowCarryingPopup(int nImageWidth, int nImageHeight)
    : m_nImageWidth(nImageWidth), m_nImageHeight(nImageHeight)
{
}

CRowCarryingPopup::~CRowCarryingPopup() = default;

void CRowCarryingPopup::PrepareCarrying()
{
    m_pDragImage = std::make_unique<CXSurface>();
    // A failed picture does not stop the carrying: DrawCarriedRow finds none and draws nothing.
    if (!m_pDragImage->Create(m_nImageWidth, m_nImageHeight, false, true))
        m_pDragImage.reset();
    m_RowIcons.Load();
    m_dwDragMode = DRAG_NONE;
    m_pDragged = nullptr;
}

void CRowCarryingPopup::OnDestroy()
{
    CGamePopup::OnDestroy();
    m_pDragImage.reset();
    m_RowIcons.Clear();
    m_dwDragMode = DRAG_NONE;
    m_pDragged = nullptr;
}

void CRowCarryingPopup::PickUpRow(int nRow, const CPlayerDatabase* pPlayer)
{
    m_dwDragMode = DRAG_ROW;
    m_nDraggedRow = nRow;
    m_pDragged = pPlayer;
}

void CRowCarryingPopup::MoveCarriedRow(uint32_t x, uint32_t y)
{
    m_DragPoint = plat::Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void CRowCarryingPopup::OnLButtonUp(uint32_t flags, int x, int y)
{
    // A derived popup that drops the row must read the dragged player before it calls this
    // handler, which forgets him below.
    CGamePopup::OnLButtonUp(flags, x, y);
    m_dwDragMode = DRAG_NONE;
    m_pDragged = nullptr;
    m_nDraggedRow = -1;
}

void CRowCarryingPopup::OnPaint()
{
    CGamePopup::OnPaint();
    switch (m_dwDragMode) {
    case DRAG_NONE:
        break;
    case DRAG_ROW:
        DrawDraggedRow();
        break;
    default:
        DebugLog(1, "[CRowCarryingPopup::OnPaint] Unknown Drag Mode!");
        break;
    }
}

std::optional<plat::Rect> CRowCarryingPopup::DrawCarriedRow(const CXListBoxEx* pList, std::optional<COLORREF> crText,
                                                            int nNameColumn, int nPositionColumn, int dxFlag,
                                                            int dxPosition)
{
    CXSurface* pScreen = GetScreenSurface();
    // The row is held by its index, so a list that has shrunk meanwhile is caught here: row 5 of 5
    // is past the end.
    if (!m_pDragged || !pList || !pScreen || !pScreen->m_pSurface || !m_pDragImage || !m_pDragImage->m_pSurface ||
        m_nDraggedRow < 0 || m_nDraggedRow >= pList->GetCount())
        return std::nullopt;
    // Below and right of the pointer.
    const int x = m_nLeft + m_DragPoint.x + 2, y = m_nTop + m_DragPoint.y + 16;
    return popup_look::DrawCarriedPlayerRow(*pList, m_nDraggedRow, crText.value_or(pList->GetRowColour(m_nDraggedRow)),
                                            nNameColumn, nPositionColumn, *m_pDragImage, *pScreen, x, y, *m_pDragged,
                                            m_RowIcons, dxFlag, dxPosition);
}
