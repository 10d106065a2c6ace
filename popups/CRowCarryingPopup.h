#pragma once
// The base of the popups whose player rows the pointer picks up and carries
// to another row: what is carried, where the pointer is, and the picture the
// row is drawn on below and right of the pointer while it is carried.
#include "shell/CGamePopup.h"
#include "shell/PlayerRowIcons.h"

#include <cstdint>
#include <memory>
#include <optional>

class CPlayerDatabase;
class CXListBoxEx;

class CRowCarryingPopup : public CGamePopup {
public:
    enum : uint32_t { DRAG_NONE = 0, DRAG_ROW = 1 };

    ~CRowCarryingPopup() override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnLButtonUp(uint32_t flags, int x, int y) override;

    uint32_t GetDragMode() const { return m_dwDragMode; }
    const CPlayerDatabase* GetDraggedPlayer() const { return m_pDragged; }

protected:
    CRowCarryingPopup(int nImageWidth, int nImageHeight);
    // After the base's OnInitDialog: the picture, the row icons, nothing carried.
    void PrepareCarrying();
    // The first report of a carry picks up the row; every report moves it.
    bool IsCarrying() const { return m_dwDragMode != DRAG_NONE; }
    void PickUpRow(int nRow, const CPlayerDatabase* pPlayer);
    void MoveCarriedRow(uint32_t x, uint32_t y);
    // The carried row of the list as popup_look draws it, in crText or, without
    // one, in the row's own colour: the rectangle it drew, none when nothing
    // is carried or there is nowhere to draw.
    std::optional<plat::Rect> DrawCarriedRow(const CXListBoxEx* pList, std::optional<COLORREF> crText, int nNameColumn,
                                             int nPositionColumn, int dxFlag, int dxPosition);
    // Draws the carried row where the pointer is.
    virtual void DrawDraggedRow() = 0;

    PlayerRowIcons m_RowIcons;

private:
    int m_nImageWidth;
    int m_nImageHeight;
    uint32_t m_dwDragMode = DRAG_NONE;
    const CPlayerDatabase* m_pDragged = nullptr;
    int m_nDraggedRow = -1;
    plat::Point m_DragPoint{0, 0};
    std::unique_ptr<CXSurface> m_pDragImage;
};
