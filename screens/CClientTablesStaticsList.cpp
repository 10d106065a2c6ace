/*
 * Runs a screen around one list of people, leaving the columns, the list's bottom edge and the
 * rows to derived classes through virtual calls. OpenList stores the division, country and filter
 * mask, builds the controls and does the first filling. After that a title-bar choice or a closed
 * filter popup changes this state and calls Refresh, which lays out the columns and calls
 * FillTable. A FillTable that starts with ClearList has to finish with EndFill, because the first
 * switches the list's redrawing off and the second switches it on again.
 */
#include "screens/CClientTablesStaticsList.h"
#include "screens/ScreenLook.h"
#include "shell/FilterButton.h"

#include "popups/CPopupListFilter.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenDrawing.h"

#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

namespace {

constexpr int kRowHeight = 16;
constexpr int kListLeft = 0, kListTop = 60, kListRight = 640;
constexpr int kFilterSize = 16;

}  // namespace

CClientTablesStaticsList::CClientTablesStaticsList() = default;
CClientTablesStaticsList::~CClientTablesStaticsList() = default;

CXListBox* CClientTablesStaticsList::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

void CClientTablesStaticsList::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

CDivisionDatabase* CClientTablesStaticsList::ParameterDivision() const
{
    // Only the low byte of the parameter is used, which leaves the higher bits to a derived
    // screen. Each fallback below runs only while the division is still null, and the result stays
    // null if all of them fail.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // The division asked for, else the human's, else his country's first.
    CDivisionDatabase* pDivision =
        pDatabase ? pDatabase->GetDivisionFromID(static_cast<uint8_t>(m_dwChangeParameter & 0xFF)) : nullptr;
    if (!pDivision && pHuman && pHuman->GetClub())
        pDivision = pHuman->GetClub()->m_pDivision;
    if (!pDivision && pHuman && pHuman->GetCountry() && pHuman->GetCountry()->GetDivisions().GetHead())
        pDivision = static_cast<CDivisionDatabase*>(pHuman->GetCountry()->GetDivisions().GetHead()->pData);
    return pDivision;
}

bool CClientTablesStaticsList::OpenList(std::initializer_list<int> selectors, CDivisionDatabase* pDivision,
                                        bool bAllDivisionsRow, uint32_t dwFilter)
{
    m_pDivision = pDivision;
    // A null division also leaves the country null here, until TakeDivision reads one from the
    // title bar.
    m_pCountry = pDivision ? pDivision->m_pCountry : nullptr;
    m_nFilter = dwFilter;
    const bool bResult = screen_look::OpenBars(*this, "bgMain.bmp");
    // While this flag is set OnSelChange does nothing. Otherwise a selection change reported
    // during the setup could replace m_pDivision with the answer of a half-filled selector.
    m_bFilling = true;
    if (g_pTitlebar) {
        g_pTitlebar->m_bDivisionAddAll = bAllDivisionsRow ? 1 : 0;
        g_pTitlebar->SetSelectors(selectors);
        g_pTitlebar->SelectDivision(m_pDivision);
    }
    FillOwnSelectors();
    m_bFilling = false;

    // The scroll bar is made before the list because the list's SetUp takes a pointer to it.
    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR, kRowHeight);
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, ListBottom(), ID_LIST, nullptr));
    if (pList)
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);
    AddFilterButton(*this, ID_FILTER, kListRight - kFilterSize, kListTop - kFilterSize, m_pFilterFace);
    // This calls Columns and FillTable of the derived class, so whatever those read must be set
    // before OpenList is called.
    Refresh();
    if (pList)
        SetFocus(pList);
    UpdateBars();
    return bResult;
}

void CClientTablesStaticsList::OnDestroy()
{
    CGameClient::OnDestroy();
    m_bFilling = false;
    // The button's picture is released only after the base class's teardown, since the filter
    // button was created with it.
    m_pFilterFace.reset();
}

void CClientTablesStaticsList::TakeDivision()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase || !g_pTitlebar)
        return;
    // The country selector is read first so that the country is known even when no single division
    // is chosen. A chosen division then overrides it with its own country.
    const CXComboBox* pCountries = g_pTitlebar->GetSelector(CGameTitlebar::SELECTOR_COUNTRY);
    const int nCountryRow = pCountries ? pCountries->GetSelection() : -1;
    if (nCountryRow >= 0)
        m_pCountry = pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(pCountries->GetItemData(nCountryRow)));
    const CDivisionDatabase* pSelected = g_pTitlebar->GetSelectedDivision();
    m_pDivision = pSelected ? pDatabase->GetDivisionFromID(pSelected->m_byDivisionId) : nullptr;
    if (m_pDivision)
        m_pCountry = m_pDivision->m_pCountry;
}

bool CClientTablesStaticsList::TakeSelectors(uint32_t dwID)
{
    if (dwID != ID_COUNTRY_CHOICE && dwID != ID_DIVISION_CHOICE)
        return false;
    TakeDivision();
    return true;
}

void CClientTablesStaticsList::OnSelChange(uint32_t dwID)
{
    // The flag is tested first because TakeSelectors changes the stored choices as well as
    // answering.
    if (!m_bFilling && TakeSelectors(dwID))
        Refresh();
}

void CClientTablesStaticsList::Refresh()
{
    CXListBox* pList = GetList();
    if (!pList)
        return;
    ShowAllControls(false);
    ResetOwnBackground();
    RestoreBackground(0, 0, Width(), Height());
    pList->SetUpColumns(kListLeft, kListTop, kListRight, ListBottom(), Columns(), true, false,
                        ListBottom() - kListTop, false);
    FillTable();
    // The button goes in after the columns are laid out, since its place is computed from the
    // list's width and header height.
    PlaceFilterButton();
    ShowAllControls(true);
}

void CClientTablesStaticsList::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    if (dwID == ID_FILTER)
        GetListFilterPopup().ShowBesideControl(FilterTextSet(), FindControl(ID_FILTER), m_nFilter);
}

void CClientTablesStaticsList::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // SetFilter ignores an unchanged mask, so closing the popup without a new choice causes no
    // refill.
    if (pPopup == &GetListFilterPopup())
        SetFilter(GetListFilterPopup().GetMask());
}

void CClientTablesStaticsList::PlaceFilterButton()
{
    const CXListBox* pList = GetList();
    CXControl* pFilter = FindControl(ID_FILTER);
    if (pList && pFilter)
        pFilter->Move(pList->m_nLeft + pList->Width(), pList->m_nTop - pList->m_nHeaderHeight, kFilterSize,
                      kFilterSize, false);
}

void CClientTablesStaticsList::SetFilter(uint32_t dwMask)
{
    if (dwMask == m_nFilter)
        return;
    m_nFilter = dwMask;
    Refresh();
}

void CClientTablesStaticsList::ClearList(CXListBox& list)
{
    list.SetAutoRedraw(false);
    // The cell pictures are removed by row index, so this has to happen while the rows still
    // exist.
    for (int nRow = 0; nRow < list.GetCount(); ++nRow)
        list.RemoveRowGraphics(nRow);
    list.ResetContent();
}

void CClientTablesStaticsList::EndFill(CXListBox& list, int nCaptionSet)
{
    list.Sort(0, true, LISTSORT_AFTER_BLANK, 0);
    // Selecting after the sort makes the top row of the sorted list the chosen one; an empty list
    // gets -1.
    list.SetSelection(list.GetCount() > 0 ? 0 : -1);
    list.UpdateScrollBar();
    list.SetAutoRedraw(true);
    list.Redraw();
    CXSurface* pTabs = GetCaptionTabBitmap();
    // With the list's top at 76 and a header 16 high, the tab starts at 43 and the background is
    // restored from 20 down to 60, where the header begins. The restoring comes first so that the
    // old caption does not show behind the new one.
    const int nTabTop = list.m_nTop - list.m_nHeaderHeight - 17;
    const CAPTIONTAB tabs[] = {{2, 0, 0, list.m_nLeft, nTabTop, list.Width()}, {0, 0, 0, 0, 0, 0}};
    RestoreBackground(0, 20, Width(), list.m_nTop - list.m_nHeaderHeight - 20);
    DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, nCaptionSet, tabs);
}

void CClientTablesStaticsList::OnPrint() { PrintControl(ID_LIST); }
