/*
 * Shows a club's ground as a grid plan and lets the current human move or cancel building work
 * that has not begun. OnInitDialog picks the club, decides whether it may be edited and keeps a
 * bare copy of the plan. RebuildPlan copies that back and draws the finished components, then the
 * schedules, adding buttons that tie plan areas to records for the tooltips. OnPaint calls it when
 * m_bRedraw is set or the date or record counts have changed. The mouse handlers share one drag
 * state: press chooses a schedule, painting draws it at the pointer, release moves or removes it.
 */
#include "screens/CClientGroundDevelopment.h"
#include "screens/CClientGroundView.h"
#include "screens/ScreenLook.h"

#include "shell/CFileManager.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/grounds/CStadiumTables.h"
#include "xframework/CXButton.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The set numbers down to kFacilityNameSet are groups of the text table from which
// OnGetToolTipText puts its words together.
constexpr int kFeatureNameSet = 103;
constexpr int kStandKindSet = 104;
constexpr int kQualityNameSet = 105;
constexpr int kSizeNameSet = 106;
constexpr int kFacilityNameSet = 108;
constexpr int kCaptionSet = 201;
constexpr int kCaptionItem = 2;
// The number of the navigation alert that is cleared when the ground is opened.
constexpr int kGroundAlert = 8;
constexpr const char* kPlanArchive = "GFX\\PlanGrnd.BFS";
constexpr COLORREF kFrameColour = 0xffffff;
constexpr COLORREF kMissingStandColour = 0xff0000;
constexpr COLORREF kStandEdgeColour = 0x141010;
// The weight DrawGridRect hands to BlendRect when it fills a box, so the ground under the box is
// mixed in and not simply painted over.
constexpr float kFillBlend = 0.4f;
// The pitch's place is kept in cells of ten pixels, counted from the top-left corner of the plan.
constexpr int kPitchX = CClientGroundDevelopment::kPlanLeft + CStadiumTables::kPitchCellX * 10;
constexpr int kPitchY = CClientGroundDevelopment::kPlanTop + CStadiumTables::kPitchCellY * 10;

// The colour of a facility whose bitmap the archive lacks, by sub type.
COLORREF FacilityColour(int nSubType)
{
    switch (nSubType) {
    case 4: return 0x00ffff;
    case 5: return 0xff0000;
    case 6: return 0xffffff;
    case 7: return 0x009d37;
    case 8: return 0x838383;
    case 9: return 0x0000ff;
    case 10: return 0x00ff00;
    // Sub types outside 4 to 10 share this colour, so every facility can still be drawn as a box.
    default: return 0xffa45b;
    }
}

// Main type, sub type and specific data of a component or of the component
// a schedule builds, improves or takes down.
struct RECORDVIEW {
    // -1 stands for no record or an unknown kind. DrawComponentOnGrid then reaches its default
    // branch and draws nothing.
    int nMainType = -1;
    int nSubType = 0;
    // Borrowed from the record, so the view must not outlive it. Null means there is nothing to
    // place or draw, and callers test it before reading a byte.
    const uint8_t* pData = nullptr;
};

// Lets the drawing, hit testing and tooltips treat standing components and schedules alike. nKind
// must match the real type behind pRecord, because the cast is not checked; a null record or
// another kind gives the empty view.
RECORDVIEW ViewOf(int nKind, const void* pRecord)
{
    RECORDVIEW view;
    if (!pRecord)
        return view;
    if (nKind == CClientGroundDevelopment::RECORD_COMPONENT) {
        const auto* p = static_cast<const CComponentDatabase*>(pRecord);
        view = {p->GetMainType(), p->GetSubType(), p->GetSpecificData()};
    } else if (nKind == CClientGroundDevelopment::RECORD_SCHEDULE) {
        const auto* p = static_cast<const CComponentScheduleDatabase*>(pRecord);
        view = {p->GetComponentMainType(), p->GetComponentSubType(), p->GetAssociatedComponentSpecificData()};
    }
    return view;
}

// Repeats the picture over the rectangle, the last row and column cut to it.
void TileKeyed(CXSurface* pTarget, CXSurface* pTile, const plat::Rect& rc)
{
    // The size test also keeps the loops below finite: a picture of zero width or height would
    // never advance them.
    if (!pTarget || !pTarget->m_pSurface || !pTile || !pTile->m_pSurface || pTile->m_nWidth <= 0 ||
        pTile->m_nHeight <= 0)
        return;
    for (int y = rc.top; y < rc.bottom; y += pTile->m_nHeight)
        for (int x = rc.left; x < rc.right; x += pTile->m_nWidth) {
            // Example: a picture 50 wide over a rectangle 120 wide is laid at offsets 0, 50 and
            // 100, and the last copy is cut to 20 by min(50, 120 - 100).
            const plat::Rect part{0, 0, std::min(pTile->m_nWidth, rc.right - x), std::min(pTile->m_nHeight, rc.bottom - y)};
            pTarget->m_pSurface->bltFast(x, y, *pTile->m_pSurface, &part, plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
        }
}

// The right and bottom edges lie outside, so neighbouring rectangles never share a point and an
// empty rectangle holds none. Records without a place on the plan can therefore not be hit.
bool Inside(const plat::Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

}  // namespace

CClientGroundDevelopment& GetGroundDevelopmentScreen()
{
    // Built at the first call and kept until the program ends, so members hold their values
    // between visits and OnInitDialog has to set them afresh.
    static CClientGroundDevelopment s_Screen;
    return s_Screen;
}

CClientGroundDevelopment::CClientGroundDevelopment() { m_wScreenID = SCREEN_GROUND_DEVELOPMENT; }

CClientGroundDevelopment::~CClientGroundDevelopment() = default;

// Null without a club; callers test the result before using it.
CGroundDatabase* CClientGroundDevelopment::Ground() const { return m_pClub ? m_pClub->m_pGround : nullptr; }

void CClientGroundDevelopment::CellOfPoint(int x, int y, int& nColumn, int& nRow)
{
    // The division rounds toward zero, so a point less than one cell left of or above the plan
    // still gives 0, while a full cell gives -1. A caller that needs the exact border has to test
    // the pixels itself, as OnLButtonDblClk does.
    nColumn = static_cast<int8_t>((x - kPlanLeft) / kCell);
    nRow = static_cast<int8_t>((y - kPlanTop) / kCell);
}

// Gives the pixel rectangle of a record in the screen's own coordinates. An empty rectangle means
// it has no place on the plan; drawing, buttons and hit tests then all pass it over.
plat::Rect CClientGroundDevelopment::GetRecordRect(int nKind, const void* pRecord)
{
    const RECORDVIEW view = ViewOf(nKind, pRecord);
    if (!view.pData)
        return {};
    int x = 0, y = 0, nWidth = 0, nHeight = 0;
    if (view.nMainType == COMPONENT_STAND) {
        // A stand stores no position: its size and side select the rectangle from the stadium
        // tables.
        if (!CStadiumTables::GetStadiumComponentScreenRect(view.pData[STAND_SIZE], view.pData[STAND_SIDE], x, y, nWidth,
                                                           nHeight))
            return {};
        return {x, y, x + nWidth, y + nHeight};
    }
    if (view.nMainType == COMPONENT_FACILITY &&
        CGroundDatabase::GetFacilityFootprint(view.pData[FACILITY_FOOTPRINT], nWidth, nHeight)) {
        // A facility stores its top-left cell, one signed byte each way, and its extent comes from
        // the footprint code. Cell 3 with a footprint 2 wide covers kPlanLeft + 3 * kCell up to,
        // but not including, kPlanLeft + 5 * kCell.
        x = kPlanLeft + static_cast<int8_t>(view.pData[FACILITY_X]) * kCell;
        y = kPlanTop + static_cast<int8_t>(view.pData[FACILITY_Y]) * kCell;
        return {x, y, x + nWidth * kCell, y + nHeight * kCell};
    }
    return {};
}

void CClientGroundDevelopment::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    MakeOwnBackground();
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        static const CAPTIONTAB kTabs[] = {{2, kCaptionItem, 0, 70, 8, 200}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
    }
}

bool CClientGroundDevelopment::OnInitDialog()
{
    // Only the list is emptied here. RemoveComponentControls, which also removes the buttons, has
    // already run in OnDestroy when the screen was last left.
    m_ComponentControls.clear();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // The low 16 bits of the change parameter carry the club's ID. If no club is found by it, the
    // current human's own club is shown.
    m_pClub = pDatabase ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(m_dwChangeParameter & 0xFFFF)) : nullptr;
    CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    if (!m_pClub && pHuman)
        m_pClub = pHuman->GetClub();
    // The alert belongs to whichever human manages the club shown, who need not be the current
    // one.
    if (CSaveGame* pOwner = m_pClub && pDatabase ? pDatabase->GetSaveGameForClub(m_pClub) : nullptr)
        pOwner->SetNavigationAlert(kGroundAlert, 0);
    // Only the current human's own club, on a ground it owns, is built on.
    m_bEditable = m_pClub && pHuman && pHuman->GetClub() == m_pClub &&
                  m_pClub->m_byGroundOwnership != CLUB_GROUND_RENTED && Ground();

    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    ConstructScreen();
    screen_look::DrawClubColourBoxes(m_pClub);
    const bool bResult = CGameClient::OnInitDialog();

    // The archive must be open before the first LoadPlanBitmap below and stays open until
    // OnDestroy, because every rebuild and every drag frame loads pictures from it. Without it the
    // pictures come back null and plain colours take their place.
    m_pPlanArchive = std::make_unique<CFileManager>();
    if (!m_pPlanArchive->Open(kPlanArchive)) {
        DebugLog(0, "[CClientGroundDevelopment::OnInitDialog] '%s' could not be opened", kPlanArchive);
        m_pPlanArchive.reset();
    }
    m_pPitchSurface.reset(LoadPlanBitmap("Pitch.bmp"));
    const CCountryDatabase* pCountry = m_pClub ? m_pClub->GetCountry() : nullptr;
    char szFloor[16];
    // The mask keeps the number within 0 to 3: a weather value of 6 gives 6 & 3 = 2 and so
    // Floor2.bmp. Without a country it is Floor0.bmp.
    std::snprintf(szFloor, sizeof szFloor, "Floor%d.bmp", pCountry ? pCountry->GetWeather() & 3 : 0);
    m_pFloorSurface.reset(LoadPlanBitmap(szFloor));

    if (g_pTitlebar) {
        g_pTitlebar->SetSelectors(
            {CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION, CGameTitlebar::SELECTOR_CLUB});
        if (m_pClub)
            g_pTitlebar->SetSelectorItems(m_pClub);
    }
    if (auto* pLabel = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 280, 8, 349, 16, ID_CAPACITY, nullptr))) {
        pLabel->m_hFont = g_hSmallFont;
        pLabel->m_byAlignment = 2;
        pLabel->m_bFrame = 0;
        pLabel->m_crText = 0xffffff;
    }
    if (m_pFloorSurface)
        CXSurface::Blit(m_pBackground, m_pFloorSurface.get(), kPlanLeft, kPlanTop);
    else
        m_pBackground->FillGradient(kPlanLeft, kPlanTop, kPlanRight - kPlanLeft, kPlanBottom - kPlanTop, 0x20582e,
                                    0x20582e);
    if (m_pPitchSurface)
        CXSurface::Blit(m_pBackground, m_pPitchSurface.get(), kPitchX, kPitchY);
    // Taken once floor and pitch are on the background but before any building is, so that
    // RebuildPlan can wipe old buildings by copying from it. Drawing anything of the plan's base
    // after this point would be lost at the first rebuild.
    m_pBareBackground = std::make_unique<CXSurface>();
    if (m_pBareBackground->Create(Width(), Height(), false, false))
        CXSurface::Blit(m_pBareBackground.get(), m_pBackground, 0, 0);
    RestoreBackground(0, 0, Width(), Height());
    // The plan is not drawn here; the flag makes the first OnPaint do it through RebuildPlan.
    m_bRedraw = true;
    m_nDragMode = DRAG_NONE;
    m_pDragSchedule = nullptr;
    m_DevelopmentPopup.SetClub(m_pClub);
    if (m_bEditable)
        AddBottomButton(ID_DEVELOP);
    ShowAllControls(true);
    // The 3-D view of the ground, unless the options turned 3-D off.
    if (CXButton* pView = AddBottomButton(ID_GROUND_VIEW)) {
        CGame* pGame = GetRunningGame();
        // Setting 2 means 3-D is off. Without a running game it counts as on.
        const bool b3D = !pGame || pGame->Get3DSetting() != 2;
        pView->Enable(!b3D);  // the flag disables
        pView->Show(b3D, false);
    }
    if (g_pNavigationBar)
        if (auto* pPrint = dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(1058))) {
            pPrint->Enable(false);
            pPrint->Show(false, true);
        }
    ShowCapacity();
    return bResult;
}

// Without a ground the label keeps the text it had. RebuildPlan calls this too, so the figure
// follows changes to the ground.
void CClientGroundDevelopment::ShowCapacity()
{
    auto* pLabel = dynamic_cast<CXStatic*>(FindControl(ID_CAPACITY));
    const CGroundDatabase* pGround = Ground();
    if (pLabel && pGround)
        pLabel->SetText("%s (%s)", pGround->GetName(), FormatThousands(pGround->GetCapacity()));
}

// Returns a new surface that the caller owns, or null if the archive is closed, the name is not in
// it or the bitmap cannot be read. Nothing is cached, so each call reads the picture again.
CXSurface* CClientGroundDevelopment::LoadPlanBitmap(const char* pszName)
{
    if (!m_pPlanArchive)
        return nullptr;
    bool bFound = false;
    long nSize = 0;
    FILE* pFile = m_pPlanArchive->Get(pszName, &nSize, &bFound);
    if (!bFound || !pFile)
        return nullptr;
    auto* pSurface = new CXSurface;
    // The entry's size goes along because the picture is one entry inside a larger archive file,
    // not a file of its own.
    if (!pSurface->CreateFromBitmap(pFile, true, true, nSize)) {
        delete pSurface;
        return nullptr;
    }
    return pSurface;
}

void CClientGroundDevelopment::OnDestroy()
{
    m_nDragMode = DRAG_NONE;
    m_pDragSchedule = nullptr;
    // Has to run while the buttons still exist, since it asks each one for its ID; hence before
    // the base class's OnDestroy.
    RemoveComponentControls();
    m_pPlanArchive.reset();
    m_pPitchSurface.reset();
    m_pFloorSurface.reset();
    m_pBareBackground.reset();
    CGameClient::OnDestroy();
}

// Buttons and list entries go together. The next rebuild gives out the same IDs again from
// ID_FIRST_COMPONENT, so a button left behind would share its ID with a new one.
void CClientGroundDevelopment::RemoveComponentControls()
{
    for (const COMPONENTCONTROL& entry : m_ComponentControls)
        if (entry.pButton)
            RemoveControlByID(entry.pButton->GetID());
    m_ComponentControls.clear();
}

// Draws an outline and, if bFilled, a blended fill under it. Without the fill crFill is ignored,
// which is why callers that want only the frame pass 0.
void CClientGroundDevelopment::DrawGridRect(CXSurface* pSurface, int x, int y, int nWidth, int nHeight,
                                            COLORREF crFill, COLORREF crFrame, bool bFilled)
{
    if (!pSurface || !pSurface->m_pSurface || nWidth <= 0 || nHeight <= 0)
        return;
    if (bFilled)
        pSurface->BlendRect(x, y, nWidth, nHeight, crFill, crFill, kFillBlend);
    // The blend is finished before the device context is taken, and the context is released at
    // once after the outline; the two calls must stay paired.
    plat::DeviceContext* pDC = pSurface->m_pSurface->getDC();
    DrawRectOutline(pDC, x, y, x + nWidth, y + nHeight, crFrame, 1);
    pSurface->m_pSurface->releaseDC(pDC);
}

// Draws one record by its main type and, if pdwNextID is given, lays a button over it. The draw
// methods report the rectangle through rc, which stays empty for what has no place. With
// bAtGivenPlace the record is drawn at x, y instead of its stored position.
void CClientGroundDevelopment::DrawComponentOnGrid(CXSurface* pSurface, int nKind, const void* pRecord,
                                                   uint32_t* pdwNextID, plat::Rect* pRect, bool bAtGivenPlace, int x,
                                                   int y)
{
    if (nKind != RECORD_COMPONENT && nKind != RECORD_SCHEDULE) {
        DebugLog(0, "[CClientGroundDevelopment::DrawComponentOnGrid] Unknown record type!");
        return;
    }
    plat::Rect rc{};
    switch (ViewOf(nKind, pRecord).nMainType) {
    case COMPONENT_STAND:
        DrawStadiumComponentOnGrid(pSurface, nKind, pRecord, &rc, bAtGivenPlace, x, y);
        break;
    case COMPONENT_FACILITY:
        DrawFacilityComponentOnGrid(pSurface, nKind, pRecord, &rc, bAtGivenPlace, x, y);
        break;
    case COMPONENT_PITCH_ITEM:
        DrawFeatureComponentOnGrid(nKind, pRecord, &rc);
        break;
    default:
        DebugLog(0, "[CClientGroundDevelopment::DrawComponentOnGrid] Unknown main component type!");
        return;
    }
    if (pRect)
        *pRect = rc;
    // A record without an area takes neither a button nor an ID, so the numbers stay consecutive.
    if (!pdwNextID || rc.width() <= 0 || rc.height() <= 0)
        return;
    // An invisible button over the part, there for its tooltip.
    auto* pButton = static_cast<CXButton*>(AddControl(XCONTROL_BUTTON, rc.left, rc.top, rc.right, rc.bottom,
                                                      *pdwNextID, nullptr));
    if (pButton) {
        pButton->Show(true, false);
        // The entry keeps the bare record pointer, which does not keep the record alive. Users of
        // the list check it with IsRecordOnGround first.
        m_ComponentControls.push_back({pButton, nKind, pRecord});
    }
    ++*pdwNextID;
}

void CClientGroundDevelopment::DrawStadiumComponentOnGrid(CXSurface* pSurface, int nKind, const void* pRecord,
                                                          plat::Rect* pRect, bool bAtGivenPlace, int x, int y)
{
    if (nKind != RECORD_COMPONENT && nKind != RECORD_SCHEDULE) {
        DebugLog(0, "[CClientGroundDevelopment::DrawStadiumComponentOnGrid] Unknown record type!");
        return;
    }
    const RECORDVIEW view = ViewOf(nKind, pRecord);
    if (view.nMainType != COMPONENT_STAND || !view.pData) {
        DebugLog(0, "[CClientGroundDevelopment::DrawStadiumComponentOnGrid] Component is not a stadium!");
        return;
    }
    char szBase[16] = {}, szOverlay[16] = {};
    // Leaving here keeps the caller's rectangle empty, so the stand gets no button and no frame
    // either.
    if (!GetStand2DFilenames(view.nSubType, view.pData, szBase, szOverlay))
        return;
    plat::Rect rc = GetRecordRect(nKind, pRecord);
    // Only the corner moves; the size still comes from the record. OnPaint uses this to draw the
    // stand at the pointer.
    if (bAtGivenPlace)
        rc = {x, y, x + rc.width(), y + rc.height()};
    // Set before the picture is loaded, so a stand drawn as a plain box still gets its button and
    // its frame.
    if (pRect)
        *pRect = rc;
    std::unique_ptr<CXSurface> pBase(LoadPlanBitmap(szBase));
    if (!pBase) {
        DrawGridRect(pSurface, rc.left, rc.top, rc.width(), rc.height(), kMissingStandColour, kFrameColour, true);
        return;
    }
    // One picture serves a stand of every depth: it is laid over the stand
    // from its top-left corner as often as the stand is wide and deep.
    TileKeyed(pSurface, pBase.get(), rc);
    // The overlay goes on top of the base picture, so it must come second, and the edge last of
    // all. If its picture is missing, the stand is shown without it.
    if (view.pData[STAND_ROOF] != 0)
        if (std::unique_ptr<CXSurface> pOverlay{LoadPlanBitmap(szOverlay)})
            TileKeyed(pSurface, pOverlay.get(), rc);
    DrawGridRect(pSurface, rc.left, rc.top, rc.width(), rc.height(), 0, kStandEdgeColour, false);
}

void CClientGroundDevelopment::DrawFacilityComponentOnGrid(CXSurface* pSurface, int nKind, const void* pRecord,
                                                           plat::Rect* pRect, bool bAtGivenPlace, int x, int y)
{
    if (nKind != RECORD_COMPONENT && nKind != RECORD_SCHEDULE) {
        DebugLog(0, "[CClientGroundDevelopment::DrawFacilityComponentOnGrid] Unknown record type!");
        return;
    }
    const RECORDVIEW view = ViewOf(nKind, pRecord);
    if (view.nMainType != COMPONENT_FACILITY || !view.pData) {
        DebugLog(0, "[CClientGroundDevelopment::DrawFacilityComponentOnGrid] Component is not a facility!");
        return;
    }
    plat::Rect rc = GetRecordRect(nKind, pRecord);
    if (bAtGivenPlace)
        rc = {x, y, x + rc.width(), y + rc.height()};
    if (pRect)
        *pRect = rc;
    // Sub type and size byte together choose the table row, which names the bitmap. If row or
    // bitmap is missing, a coloured box the size of the footprint stands in.
    const FACILITYCOMPONENTTABLERECORD* pRow =
        CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(view.nSubType, view.pData[0]);
    if (!pRow) {
        DebugLog(0, "[CClientGroundDevelopment::DrawFacilityComponentOnGrid] Could not find the required facility "
                    "record");
        DrawGridRect(pSurface, rc.left, rc.top, rc.width(), rc.height(), FacilityColour(view.nSubType), kFrameColour,
                     true);
        return;
    }
    std::unique_ptr<CXSurface> pBitmap(LoadPlanBitmap(pRow->pszBitmap));
    if (!pBitmap) {
        DrawGridRect(pSurface, rc.left, rc.top, rc.width(), rc.height(), FacilityColour(view.nSubType), kFrameColour,
                     true);
        return;
    }
    if (pBitmap->m_nWidth % 4 != 0)
        DebugLog(0, "[CClientGroundDevelopment::DrawFacilityComponentOnGrid] Component width is not a multiple of 4!");
    // The bitmap is drawn once at its own size, not tiled or stretched to the footprint as a
    // stand's picture is tiled to its rectangle.
    CXSurface::BlitKeyed(pSurface, pBitmap.get(), rc.left, rc.top);
}

void CClientGroundDevelopment::DrawFeatureComponentOnGrid(int nKind, const void* pRecord, plat::Rect* pRect)
{
    if (nKind != RECORD_COMPONENT && nKind != RECORD_SCHEDULE) {
        DebugLog(0, "[CClientGroundDevelopment::DrawFeatureComponentOnGrid] Unknown record type!");
        return;
    }
    if (ViewOf(nKind, pRecord).nMainType != COMPONENT_PITCH_ITEM)
        DebugLog(0, "[CClientGroundDevelopment::DrawFeatureComponentOnGrid] Component is not a feature!");
    // A pitch feature has no place of its own on the plan.
    *pRect = {};
}

// Draws the work of a schedule and frames it: one colour for all work not begun, otherwise a
// colour by kind. The frame is drawn last so that the picture does not cover it.
void CClientGroundDevelopment::DrawScheduledComponentOnGrid(CComponentScheduleDatabase* pSchedule, bool bStarted)
{
    COLORREF crStarted = kBuildStarted;
    uint32_t dwNextID = 0;
    switch (pSchedule->GetKind()) {
    case SCHEDULE_BUILD:
        crStarted = kBuildStarted;
        break;
    case SCHEDULE_IMPROVE:
        crStarted = kImproveStarted;
        break;
    case SCHEDULE_DEMOLISH:
        crStarted = kDemolishStarted;
        break;
    default:
        return;
    }
    // Only planned buildings take a button of their own: what they improve
    // or take down has one already.
    uint32_t* pdwID = nullptr;
    if (pSchedule->GetKind() == SCHEDULE_BUILD) {
        // Continues after the buttons already listed: with five in the list the next ID is
        // ID_FIRST_COMPONENT + 5. This needs the finished components drawn first and each button
        // entered in the list.
        dwNextID = ID_FIRST_COMPONENT + static_cast<uint32_t>(m_ComponentControls.size());
        pdwID = &dwNextID;
    }
    plat::Rect rc{};
    DrawComponentOnGrid(m_pBackground, RECORD_SCHEDULE, pSchedule, pdwID, &rc, false, 0, 0);
    if (rc.width() > 0 && rc.height() > 0)
        DrawGridRect(m_pBackground, rc.left, rc.top, rc.width(), rc.height(), 0, bStarted ? crStarted : kNotStarted,
                     false);
}

// Redraws the whole plan from the ground's records: bare floor, finished components, then open
// schedules on top. Buttons are made anew as well, so pointers to records that have since gone are
// dropped with the old list.
void CClientGroundDevelopment::RebuildPlan()
{
    m_bRedraw = false;
    RemoveComponentControls();
    CGroundDatabase* pGround = Ground();
    CDatabaseHandler* pHandler = GetLoadedDatabase();
    // Date and counts are noted before the early return below. OnPaint compares against them, and
    // stale values would make it rebuild at every paint.
    m_dwPlanDate = pHandler ? pHandler->GetGameDate().GetValue() : 0;
    m_nPlanComponents = pGround ? pGround->GetComponentCount() : 0;
    m_nPlanSchedules = pGround ? pGround->GetScheduleCount() : 0;
    if (!m_pBackground || !m_pBackground->m_pSurface)
        return;
    // Create may have failed and left the object without a surface, so both are tested. The copy
    // covers only the plan; the rest of the background is not touched.
    if (m_pBareBackground && m_pBareBackground->m_pSurface) {
        const plat::Rect rcPlan{kPlanLeft, kPlanTop, kPlanRight, kPlanBottom};
        m_pBackground->m_pSurface->bltFast(kPlanLeft, kPlanTop, *m_pBareBackground->m_pSurface, &rcPlan,
                                           plat::BLTFAST_WAIT);
    }
    if (pGround) {
        uint32_t dwNextID = ID_FIRST_COMPONENT;
        for (const CComponentDatabase* p : pGround->GetComponents().Items<CComponentDatabase>())
            if (p->IsFinished())
                DrawComponentOnGrid(m_pBackground, RECORD_COMPONENT, p, &dwNextID, nullptr, false, 0, 0);
        CDatabaseHandler* pDatabase = GetLoadedDatabase();
        const CDate today = pDatabase ? pDatabase->GetGameDate() : CDate();
        for (CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>())
            if (!p->HasDurationElapsed(today))
                DrawScheduledComponentOnGrid(p, p->IsDue(today));
    }
    RestoreBackground(kPlanLeft, kPlanTop, kPlanRight - kPlanLeft, kPlanBottom - kPlanTop);
    ShowCapacity();
}

// Looks the pointer up in the ground's current list, so a record kept from an earlier rebuild or
// button press can be tested before it is used.
bool CClientGroundDevelopment::IsRecordOnGround(int nKind, const void* pRecord) const
{
    const CGroundDatabase* pGround = Ground();
    if (!pGround || !pRecord)
        return false;
    const CXList& list = nKind == RECORD_COMPONENT ? pGround->GetComponents() : pGround->GetSchedules();
    return list.Find(pRecord) != nullptr;
}

void CClientGroundDevelopment::OnPaint()
{
    // Work the day brought (begun, finished or called off) shows at once.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CGroundDatabase* pGround = Ground();
    const uint32_t dwDate = pDatabase ? pDatabase->GetGameDate().GetValue() : 0;
    // This catches changes made outside the screen. A change that leaves date and both counts
    // alike, such as moving a facility, goes unnoticed here, so the code that makes it must set
    // m_bRedraw itself.
    if (pGround && (dwDate != m_dwPlanDate || pGround->GetComponentCount() != m_nPlanComponents ||
                    pGround->GetScheduleCount() != m_nPlanSchedules))
        m_bRedraw = true;
    if (m_bRedraw)
        RebuildPlan();
    // The base class paints first; the dragged building goes on after it, or it would be painted
    // over.
    CGameClient::OnPaint();
    if (m_nDragMode == DRAG_NONE || !m_pDragSchedule)
        return;
    // The dragged building follows the pointer on the display itself.
    const int x = m_nMouseX - m_nGrabX + kClientX, y = m_nMouseY - m_nGrabY + kClientY;
    if (m_nDragMode == DRAG_STAND)
        DrawStadiumComponentOnGrid(GetScreenSurface(), RECORD_SCHEDULE, m_pDragSchedule, nullptr, true, x, y);
    else if (m_nDragMode == DRAG_FACILITY)
        DrawFacilityComponentOnGrid(GetScreenSurface(), RECORD_SCHEDULE, m_pDragSchedule, nullptr, true, x, y);
}

// Starts a drag if the press hits a planned building that has not begun. Where rectangles overlap,
// the first schedule in the list wins. Nothing in the record changes until OnLButtonUp.
void CClientGroundDevelopment::OnLButtonDown(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonDown(flags, x, y);
    CGroundDatabase* pGround = Ground();
    if (!m_bEditable || !pGround)
        return;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CDate today = pDatabase ? pDatabase->GetGameDate() : CDate();
    for (CComponentScheduleDatabase* p : pGround->GetSchedules().Items<CComponentScheduleDatabase>()) {
        // Work on what stands, and work begun, stay where they are.
        if (p->GetKind() != SCHEDULE_BUILD || p->IsDue(today) || p->HasDurationElapsed(today))
            continue;
        const int nMainType = p->GetComponentMainType();
        if (nMainType == COMPONENT_PITCH_ITEM)
            continue;
        const plat::Rect rc = GetRecordRect(RECORD_SCHEDULE, p);
        if (!Inside(rc, x, y))
            continue;
        m_nDragMode = nMainType == COMPONENT_STAND ? DRAG_STAND : DRAG_FACILITY;
        m_pDragSchedule = p;
        // The distance from the building's corner to the pointer keeps it from jumping. A building
        // at 100 grabbed at 112 gives 12; with the pointer at 150 its left edge is drawn at 138,
        // plus the client offset.
        m_nGrabX = x - rc.left;
        m_nGrabY = y - rc.top;
        // Set here too, so that a paint before the first mouse move does not use an old position.
        m_nMouseX = x;
        m_nMouseY = y;
        return;
    }
}

void CClientGroundDevelopment::OnMouseMove(uint32_t flags, int x, int y)
{
    CGameClient::OnMouseMove(flags, x, y);
    m_nMouseX = x;
    m_nMouseY = y;
}

// Tells whether the scheduled facility could stand with its top-left cell at this column and row:
// the whole footprint must lie on the grid and the area must hold nothing but the schedule itself.
bool CClientGroundDevelopment::CanPlaceFacility(const CComponentScheduleDatabase& schedule, int nColumn,
                                                int nRow) const
{
    const CGroundDatabase* pGround = Ground();
    const uint8_t* pData = schedule.GetAssociatedComponentSpecificData();
    int nWidth = 0, nHeight = 0;
    if (!pGround || !pData || !CGroundDatabase::GetFacilityFootprint(pData[FACILITY_FOOTPRINT], nWidth, nHeight))
        return false;
    // A footprint 3 wide may start at column kColumns - 3 at the latest.
    if (nColumn < 0 || nRow < 0 || nColumn + nWidth > kColumns || nRow + nHeight > kRows)
        return false;
    CXList found;
    pGround->GetComponentsInArea(nColumn, nRow, nWidth, nHeight, true, found);
    bool bFree = found.IsEmpty();
    // Moved by a single cell, a building of several cells overlaps its own old place. That one
    // clash is allowed; a second entry, or any other item, blocks the move.
    if (found.GetCount() == 1) {
        const auto* pOnly = static_cast<const CGroundDatabase::AREACLASH*>(found.GetHead()->pData);
        bFree = pOnly->nKind == CGroundDatabase::CLASH_SCHEDULE && pOnly->pItem == &schedule;
    }
    // The entries filled in by GetComponentsInArea belong to the caller and are freed here. pOnly
    // points into them, so bFree has to be settled first.
    while (!found.IsEmpty())
        delete static_cast<CGroundDatabase::AREACLASH*>(found.RemoveHead());
    return bFree;
}

void CClientGroundDevelopment::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    // Mode and schedule are copied and the members cleared before anything else, so every return
    // below ends the drag.
    const int nMode = m_nDragMode;
    CComponentScheduleDatabase* pSchedule = m_pDragSchedule;
    m_nDragMode = DRAG_NONE;
    m_pDragSchedule = nullptr;
    CGroundDatabase* pGround = Ground();
    // The schedule was remembered at the press and may have left the ground since; its pointer is
    // looked up before it is followed.
    if (!pSchedule || !pGround || (nMode != DRAG_STAND && nMode != DRAG_FACILITY) ||
        !IsRecordOnGround(RECORD_SCHEDULE, pSchedule))
        return;
    // The pointer decides, not the building: a building that hangs over the edge still counts as
    // on the plan while the pointer is inside.
    const bool bOnPlan = x >= kPlanLeft && x < kPlanRight && y >= kPlanTop && y < kPlanBottom;
    if (!bOnPlan) {
        // Dropped off the plan: the building is not wanted after all. The
        // buttons that name it go with it before anyone can ask them.
        RemoveComponentControls();
        pGround->RemoveComponentSchedule(pSchedule);
        m_bRedraw = true;
        return;
    }
    // A stand's place follows from its side, so dropping one on the plan changes nothing. Dragging
    // it serves only to take it off.
    if (nMode != DRAG_FACILITY)
        return;
    int nColumn = 0, nRow = 0;
    // The grab offset is taken away, so the cell is that of the building's corner and not the one
    // under the pointer.
    CellOfPoint(x - m_nGrabX, y - m_nGrabY, nColumn, nRow);
    if (!CanPlaceFacility(*pSchedule, nColumn, nRow))
        return;
    // The position is written to the schedule's own data and to that of its component, if it has
    // one, so that the two agree. CanPlaceFacility has already kept the values within the grid, so
    // they fit a byte.
    for (uint8_t* pData : {pSchedule->GetComponentData(),
                           pSchedule->GetComponent() ? pSchedule->GetComponent()->GetSpecificData() : nullptr})
        if (pData) {
            pData[FACILITY_X] = static_cast<uint8_t>(nColumn);
            pData[FACILITY_Y] = static_cast<uint8_t>(nRow);
        }
    m_bRedraw = true;
}

void CClientGroundDevelopment::OnSelChange(uint32_t dwID)
{
    const bool bSelector = dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_COUNTRY) ||
                           dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_DIVISION) ||
                           dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_CLUB);
    // Stays null when another control changed, and the event then goes to the base class, as it
    // does when the club already shown is chosen again.
    const CClubDatabase* pChosen = bSelector && g_pTitlebar ? g_pTitlebar->GetSelectedClub() : nullptr;
    if (pChosen && pChosen != m_pClub && g_pNavigationBar) {
        // Asks for this same screen again with the new club's ID, which OnInitDialog reads from
        // the change parameter.
        g_pNavigationBar->SetNextClient(this, pChosen->GetID());
        return;
    }
    CGameClient::OnSelChange(dwID);
}

void CClientGroundDevelopment::OnLButtonDblClk(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonDblClk(flags, x, y);
    int nColumn = 0, nRow = 0;
    CellOfPoint(x, y, nColumn, nRow);
    // The pixels are tested because CellOfPoint also gives 0 for points just outside the left and
    // top edges. The cell worked out above is not used before this test.
    if (!m_pClub || x < kPlanLeft || y < kPlanTop || x >= kPlanRight || y >= kPlanBottom)
        return;
    m_DevelopmentPopup.SetClub(m_pClub);
    // Choosing the component comes before Open, and an empty cell opens nothing.
    if (m_DevelopmentPopup.GetComponentAt(nColumn, nRow))
        m_DevelopmentPopup.Open();
}

void CClientGroundDevelopment::OnClicked(uint32_t dwID)
{
    if (dwID == ID_DEVELOP && m_bEditable) {
        m_DevelopmentPopup.SetClub(m_pClub);
        // No cell is meant here, and the result is ignored: the button opens the popup in any
        // case.
        m_DevelopmentPopup.GetComponentAt(-1, -1);
        m_DevelopmentPopup.Open();
    }
    if (dwID == ID_GROUND_VIEW && m_pClub)
        if (CGame* pGame = GetRunningGame()) {
            // The view is given its club before it is requested.
            GetGroundViewScreen().SetClub(m_pClub);
            pGame->RequestFullView(&GetGroundViewScreen(), this);
        }
    CGameClient::OnClicked(dwID);
}

void CClientGroundDevelopment::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // The popup may have changed work without altering the number of records, which OnPaint would
    // not notice.
    if (pPopup == &m_DevelopmentPopup)
        m_bRedraw = true;
}

// Finds the record behind the button and builds its text from two table words, or one for a pitch
// feature. pszText must hold TOOLTIP_TEXT_SIZE characters; it is left as it was when the button is
// not in the list or its record has gone.
void CClientGroundDevelopment::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    const auto it = std::find_if(m_ComponentControls.begin(), m_ComponentControls.end(),
                                 [dwID](const COMPONENTCONTROL& e) { return e.pButton && e.pButton->GetID() == dwID; });
    if (it == m_ComponentControls.end() || !IsRecordOnGround(it->nKind, it->pRecord))
        return;
    const RECORDVIEW view = ViewOf(it->nKind, it->pRecord);
    if (!view.pData)
        return;
    switch (view.nMainType) {
    case COMPONENT_STAND:
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s %s", GetTableTextOrEmpty(kQualityNameSet, view.pData[0]),
                      GetTableTextOrEmpty(kStandKindSet, view.nSubType));
        break;
    case COMPONENT_FACILITY:
        // Facility sub types start at 4 while the name set starts at 0, so sub type 7 reads item
        // 3.
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s %s", GetTableTextOrEmpty(kSizeNameSet, view.pData[0]),
                      GetTableTextOrEmpty(kFacilityNameSet, view.nSubType - 4));
        break;
    case COMPONENT_PITCH_ITEM:
        // Feature names are offset in the same way: sub type 12 reads item 0.
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", GetTableTextOrEmpty(kFeatureNameSet, view.nSubType - 12));
        break;
    default:
        break;
    }
}
