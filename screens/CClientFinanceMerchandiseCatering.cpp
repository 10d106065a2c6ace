/*
 * Shows the products of one family in a table with their costs, prices and sales, draws the chosen
 * product's weeks in a graph below it, and lets the human set selling prices or choose a pricing
 * mode. Rows are rewritten from the stored price records, so the screen itself keeps little more
 * than the family, the chosen row and a stack of undo records. A change by the player pushes the
 * old value before the new one takes effect, and Undo takes the records back in reverse order.
 * m_bQuiet marks changes the code makes to the list or the selector, so that OnSelChange does not
 * record them as the player's.
 */
#include "screens/CClientFinanceMerchandiseCatering.h"
#include "screens/ChoiceQuestion.h"

#include "screens/FinanceScreenLook.h"
#include "screens/ScreenLook.h"

#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/CBinaryFile.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Files.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEditPopup.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSurface.h"
#include "world/money/CTicketPrices.h"
#include "world/matches/CMatchRecordBook.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <string>

namespace {

using Screen = CClientFinanceMerchandiseCatering;
// Ties the bottom buttons to their two message box questions and the three pricing choices. The
// order of the choices matters: OnEndMessageBoxPopup turns a choice's index plus 1 into the
// pricing mode.
const choice_question::Buttons kBottomButtons{Screen::ID_PRICING,
                                              Screen::ID_UNDO,
                                              Screen::ID_UNDO_ALL,
                                              Screen::MESSAGE_PRICING,
                                              Screen::MESSAGE_UNDO_ALL,
                                              {Screen::ID_PRICING_STANDARD, Screen::ID_PRICING_RATIO,
                                               Screen::ID_PRICING_COST_RATIO}};

// The family set is read up to its first empty text; the product set is indexed by the product
// number, which runs on through both families.
constexpr int kFamilyTextSet = 32;
constexpr int kProductTextSet = 33;
constexpr int kMerchandiseCaptionSet = 196;
constexpr int kCateringCaptionSet = 197;
constexpr int kShortMonthSet = 130;
constexpr int kRowHeight = 32;
constexpr int kListLeft = 0, kListTop = 60, kListRight = 640, kListBottom = 284;
using finance_look::kGraphBottom;
using finance_look::kGraphLeft;
using finance_look::kGraphRight;
using finance_look::kGraphTop;
// With kListBottom these bound the area UpdateGraph restores, from 10 to 630 across and 284 to 470
// down.
constexpr int kShadeLeft = 10, kShadeRight = 630, kShadeBottom = 470;
constexpr int kToggleTop = 484;
// A record of the weekly sales file: 17 entries {units, profit, price}.
constexpr int kWeekRecordBytes = CLUB_FACILITY_ROWS * 12;
constexpr int kCommercialStaff = 3;
constexpr COLORREF kRowColour = 0xffffff;
constexpr COLORREF kAxisColour = 0xffffff;
// A COLORREF keeps blue in the high byte: 0xff294a is red 74, green 41, blue 255. Each line colour
// is also used for the strip under its toggle.
constexpr COLORREF kSoldColour = 0xff294a;
constexpr COLORREF kPriceColour = 0x08ad00;
constexpr COLORREF kProfitColour = 0x2121ff;
// The colours of a screen without a club.
constexpr COLORREF kNoClubFirst = 0x9d37, kNoClubSecond = 0xffffff;
// The away shirt's icon takes the club's second kit.
constexpr int kAwayShirtIcon = 1;

// The name column holds the product's icon before its name; the figures'
// columns keep their widths and end nearer the scroll bar. The season's two
// columns take some of the room left of the scroll bar, so that their
// headers show whole.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 152, .nTextMargin = 34, .wHeaderID = TXT_PRODUCT},
    {.nLeft = 152, .nRight = 202, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_COST},
    {.nLeft = 202,
     .nRight = 262,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_PRICE_SELLING,
     .bHot = 1},
    {.nLeft = 262, .nRight = 322, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_MARGIN},
    {.nLeft = 322, .nRight = 372, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_OUTLETS},
    {.nLeft = 372, .nRight = 422, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SOLD},
    {.nLeft = 422, .nRight = 482, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PROFIT},
    {.nLeft = 482, .nRight = 542, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SEASON_SOLD},
    {.nLeft = 542, .nRight = 612, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_TOTAL_PROFIT},
    LISTCOLUMN_END_ROW,
};
// Only the selling price is typed in. The room holds the dearest price shown
// ("99,999.99"): a shorter one would cut the price the edit starts with, and
// accepting it unchanged would then lower the price.
const LISTCELLEDIT kCellEdits[] = {
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 9, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
};

// For costs, prices and margins, which keep their decimals, unlike the profits below. The 64-bit
// argument takes a margin that was widened before the subtraction.
std::string Hundredths(int64_t nAmount) { return FormatMoney(static_cast<double>(nAmount), 1, 1, MONEY_AS_STORED, 0, 1); }

// Profits are kept in hundredths and shown in whole money.
std::string WholeMoney(int64_t nHundredths) { return FormatMoney(static_cast<double>(nHundredths), 1, 0, MONEY_AS_STORED, 0, 1); }

std::string Thousands(int32_t nValue) { return FormatThousands(nValue); }

// Both families share one numbering: merchandise comes first, and catering follows from
// kMerchandiseRows up to CLUB_FACILITY_ROWS. EndProduct is one past the last product, and a family
// other than 0 counts as catering in both functions.
int FirstProduct(int nFamily) { return nFamily == 0 ? 0 : CClientFinanceMerchandiseCatering::kMerchandiseRows; }

int EndProduct(int nFamily)
{
    return nFamily == 0 ? CClientFinanceMerchandiseCatering::kMerchandiseRows : CLUB_FACILITY_ROWS;
}

}  // namespace

// The one object serves the whole run, which is why OnInitDialog resets the state of the last
// visit and OnDestroy lets go of controls and icons.
CClientFinanceMerchandiseCatering& GetFinanceMerchandiseCateringScreen()
{
    static CClientFinanceMerchandiseCatering s_Screen;
    return s_Screen;
}

CClientFinanceMerchandiseCatering::CClientFinanceMerchandiseCatering() { m_wScreenID = SCREEN_FINANCE_MERCHANDISE; }

void CClientFinanceMerchandiseCatering::ConstructScreen() { BuildBackground(); }

// Redraw runs this again as well, because the caption set depends on the family shown.
void CClientFinanceMerchandiseCatering::BuildBackground()
{
    finance_look::DrawBackground(*this, m_nFamily == FAMILY_MERCHANDISE ? kMerchandiseCaptionSet : kCateringCaptionSet,
                                 65);
    // The toggles' colour strips name the three lines.
    if (m_pBackground && m_pBackground->m_pSurface) {
        // The strips repeat the toggles' x positions and width from OnInitDialog and lie at 484 +
        // 27 = 511, one pixel clear of the 26 pixel high buttons.
        m_pBackground->FillGradient(8, kToggleTop + 27, 84, 3, kPriceColour, kPriceColour);
        m_pBackground->FillGradient(98, kToggleTop + 27, 84, 3, kProfitColour, kProfitColour);
        m_pBackground->FillGradient(188, kToggleTop + 27, 84, 3, kSoldColour, kSoldColour);
    }
}

// Prepares a fresh visit: human and club are looked up again, and family, row and undo records
// start over. Either pointer may stay null, so the methods that use them test them first.
bool CClientFinanceMerchandiseCatering::OnInitDialog()
{
    m_pList = nullptr;
    m_pGraph = nullptr;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    m_pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    m_pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    // The notice to review the prices counts from this visit.
    if (m_pHuman && pDatabase)
        m_pHuman->SetReminderDate(2, pDatabase->GetGameDate());
    m_nFamily = FAMILY_MERCHANDISE;
    m_nSelectedRow = 0;
    m_Undo.clear();
    const bool bResult = screen_look::Open(*this, {kFamilySelector});
    LoadIcons();

    // Created before the list, because the list's SetUp takes the bar.
    auto* pBar = AddScrollBar(10, 20, 24, 220, ID_SCROLLBAR);
    m_pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ID_LIST, nullptr));
    if (m_pList) {
        m_pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pBar, true, nullptr, true, 0,
                       false, true, false);
        m_pList->SetUpColumns(kListLeft, kListTop, kListRight, kListBottom, kColumns, true, false,
                              kListBottom - kListTop, false);
        m_pList->SetAutoRedraw(true);
        m_pList->SetCellEditTable(kCellEdits);
    }
    AddBottomButton(ID_PRICING);
    AddBottomButton(ID_UNDO);
    AddBottomButton(ID_UNDO_ALL);
    m_pGraph = static_cast<CXGraph*>(
        AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, ID_GRAPH, nullptr));
    CGame* pGame = GetRunningGame();
    CXSurface* pToggleFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog2.bmp") : nullptr;
    // The graph already exists here, since each toggle is tied to it and to one line. All three
    // start checked, so UpdateGraph hides none at first.
    for (const auto& [dwID, x, nLine] : {std::tuple{ID_PRICE_LINE, 8, int(LINE_PRICE)},
                                         std::tuple{ID_PROFIT_LINE, 98, int(LINE_PROFIT)},
                                         std::tuple{ID_SOLD_LINE, 188, int(LINE_SOLD)}})
        if (auto* pToggle = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, x, kToggleTop, 84, 26, dwID, nullptr))) {
            pToggle->m_hFont = g_hSmallFont;
            pToggle->SetToggleTextID(pToggleFace, 0, m_pGraph, nLine, 0);
            pToggle->SetChecked(1);
        }
    // The graph gets its plot area before anything shows it.
    UpdateGraph();
    FillFamilySelector();
    // Runs before Redraw so that the rows show the prices as the pricing leaves them.
    ApplyPricing(false);
    Redraw();
    return bResult;
}

// Clears what the visit built. The base class goes first, because the list's rows were given plain
// pointers to the icons.
void CClientFinanceMerchandiseCatering::OnDestroy()
{
    CGameClient::OnDestroy();
    m_Undo.clear();
    m_pList = nullptr;
    m_pGraph = nullptr;
    // The animations go before the sheets they were set up with.
    m_Icons.clear();
    m_pMerchIcons.reset();
    m_pCaterIcons.reset();
    m_pIconMasks.reset();
}

// Loads the icon sheets, paints the club's colours into the merchandise sheet and makes an
// animation for each product. m_Icons gets an entry for each product, null where a sheet is
// missing or too small, so that a product number stays valid as an index.
void CClientFinanceMerchandiseCatering::LoadIcons()
{
    m_Icons.clear();
    m_pMerchIcons.reset(LoadMainArchiveBitmap("MCMerch.bmp", true));
    m_pCaterIcons.reset(LoadMainArchiveBitmap("MCCater.bmp", true));
    m_pIconMasks.reset(LoadMainArchiveBitmap("MCMasks.bmp", true));
    const bool bClub = m_pClub != nullptr;
    for (int nIcon = 0; nIcon < kColouredIcons; ++nIcon) {
        // The attributes hold the kit colours in pairs, 0 and 1 for the first kit and 2 and 3 for
        // the second, so nKit is the index of a pair's first colour.
        const int nKit = nIcon == kAwayShirtIcon ? 2 : 0;
        ColourIcon(nIcon, bClub ? CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[nKit]) : kNoClubFirst,
                   bClub ? CGameTitlebar::GetKitColour(m_pClub->m_abyAttributes[nKit + 1]) : kNoClubSecond);
    }
    for (int nProduct = 0; nProduct < CLUB_FACILITY_ROWS; ++nProduct) {
        const bool bMerchandise = nProduct < kMerchandiseRows;
        CXSurface* pSheet = bMerchandise ? m_pMerchIcons.get() : m_pCaterIcons.get();
        // The catering sheet counts its rows from 0 again, so product kMerchandiseRows is its top
        // row.
        const int nRow = bMerchandise ? nProduct : nProduct - kMerchandiseRows;
        // The sheet must hold the product's whole row of frames; otherwise the animation would
        // reach outside the bitmap.
        if (!pSheet || pSheet->m_nHeight < (nRow + 1) * kIconSize || pSheet->m_nWidth < kIconFrames * kIconSize) {
            m_Icons.push_back(nullptr);
            continue;
        }
        auto pIcon = std::make_unique<CXAnimation>();
        pIcon->Setup(pSheet, kIconSize, kIconSize, 0, nRow * kIconSize, kIconFrames, kIconFrames);
        pIcon->m_dwPeriod = kIconPeriod;
        m_Icons.push_back(std::move(pIcon));
    }
}

// Recolours one icon's row of frames in place. Where the mask is white the pixel takes the first
// colour, where it is red the second, and elsewhere the icon keeps its own pixel.
void CClientFinanceMerchandiseCatering::ColourIcon(int nIcon, COLORREF crFirst, COLORREF crSecond)
{
    CXSurface* pIcons = m_pMerchIcons.get();
    const CXSurface* pMasks = m_pIconMasks.get();
    if (!pIcons || !pIcons->m_pSurface || !pMasks || !pMasks->m_pSurface)
        return;
    const int nTop = nIcon * kIconSize;
    const int nWidth = std::min({pIcons->m_nWidth, pMasks->m_nWidth, kIconFrames * kIconSize});
    // A row that does not lie wholly inside both bitmaps keeps its loaded colours.
    if (nTop + kIconSize > std::min(pIcons->m_nHeight, pMasks->m_nHeight))
        return;
    // Colours become 16-bit pixel values once, before the loop. White and red are matched through
    // the icon sheet and then compared with pixels of the mask, so both bitmaps need the same
    // pixel format.
    const auto wFirst = static_cast<uint16_t>(pIcons->ColorMatch(crFirst));
    const auto wSecond = static_cast<uint16_t>(pIcons->ColorMatch(crSecond));
    const auto wWhite = static_cast<uint16_t>(pIcons->ColorMatch(0xFFFFFF));
    const auto wRed = static_cast<uint16_t>(pIcons->ColorMatch(0x0000FF));
    for (int y = nTop; y < nTop + kIconSize; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const uint16_t wMask = pMasks->m_pSurface->pixel(x, y);
            if (wMask == wWhite)
                pIcons->m_pSurface->setPixel(x, y, wFirst);
            else if (wMask == wRed)
                pIcons->m_pSurface->setPixel(x, y, wSecond);
        }
}

// m_Icons keeps ownership. Null means a product out of range or one without an icon, and FillList
// then adds no graphic.
CXAnimation* CClientFinanceMerchandiseCatering::GetIcon(int nProduct) const
{
    return nProduct >= 0 && nProduct < static_cast<int>(m_Icons.size()) ? m_Icons[static_cast<size_t>(nProduct)].get()
                                                                        : nullptr;
}

// Fills the title bar's selector with the family names and selects the family shown. Each row
// carries its family number as data, and the row is looked up by that number. The quiet flag spans
// the whole refill.
void CClientFinanceMerchandiseCatering::FillFamilySelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kFamilySelector);
    if (!pBox)
        return;
    m_bQuiet = true;
    pBox->ResetContent();
    for (int i = 0;; ++i) {
        const char* pszName = GetTableTextOrEmpty(kFamilyTextSet, i);
        if (!*pszName)
            break;
        pBox->SetItemData(pBox->AddString(0xffffff, "%s", pszName), static_cast<uint32_t>(i));
    }
    const int nRow = pBox->FindItemData(static_cast<uint32_t>(m_nFamily));
    if (nRow >= 0)
        pBox->SetCurSel(nRow);
    m_bQuiet = false;
}

// Rebuilds the whole screen for the current family. The graph comes last because it takes its
// product from the filled list. FillList puts the choice back on row 0, so a caller that wants
// another row has to select it afterwards, as Undo does for a family.
void CClientFinanceMerchandiseCatering::Redraw()
{
    ShowAllControls(false);
    // The family's caption goes on the background.
    BuildBackground();
    RestoreBackground(0, 0, Width(), Height());
    FillList();
    ShowAllControls(true);
    if (m_pList)
        m_pList->Redraw();
    UpdateButtons();
    UpdateGraph();
}

// The undo buttons depend on whether the stack is empty, so PushUndo, ClearUndo and Undo each end
// with this call. The pricing button depends on the commercial staff slot and the pricing mode, so
// SetTypedPrice calls it as well after resetting the mode.
void CClientFinanceMerchandiseCatering::UpdateButtons()
{
    // Only a commercial manager can keep the prices, and only while the
    // human keeps them himself.
    const bool bCommercial = m_pClub && m_pClub->m_awStaffSlots[kCommercialStaff][0] != 0;
    const bool bByHand = m_pHuman && m_pHuman->GetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES) == 0;
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_PRICING))) {
        pButton->Enable(!(bCommercial && bByHand));
        pButton->Show(true, true);
    }
    for (uint32_t dwID : {ID_UNDO, ID_UNDO_ALL})
        if (auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID))) {
            pButton->Enable(m_Undo.empty());
            pButton->Show(true, true);
        }
}

// Lists the products of the family, each row carrying its product number as data, which the other
// methods use to get from row to product. The quiet flag keeps the reset of the choice off the
// undo stack.
void CClientFinanceMerchandiseCatering::FillList()
{
    if (!m_pList)
        return;
    m_bQuiet = true;
    m_pList->ResetContent();
    for (int nProduct = FirstProduct(m_nFamily); nProduct < EndProduct(m_nFamily); ++nProduct) {
        // The row starts with an empty text because UpdateRow needs an existing row and reads the
        // product from its data.
        const int nRow = m_pList->AddString(kRowColour, "%s", "");
        m_pList->SetItemData(nRow, static_cast<uint32_t>(nProduct));
        UpdateRow(nRow);
        if (CXAnimation* pIcon = GetIcon(nProduct))
            m_pList->AddAlignedColumnGraphic(nRow, pIcon, LISTALIGN_LEFT, COLUMN_NAME, false);
    }
    m_nSelectedRow = 0;
    m_pList->SetSelection(m_pList->GetCount() > 0 ? 0 : -1);
    m_pList->Redraw();
    m_bQuiet = false;
}

// Rewrites a row from the stored figures. SetTypedPrice relies on this to replace a refused text
// with the price still in force.
void CClientFinanceMerchandiseCatering::UpdateRow(int nRow)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetCount())
        return;
    const int nProduct = static_cast<int>(m_pList->GetItemData(nRow));
    // Without a human every figure reads as 0, so the rows still show the product names.
    auto field = [&](int nField) {
        return m_pHuman ? CTicketPrices::Of(*m_pHuman).GetTicketField(nProduct, nField) : 0;
    };
    const int32_t nCost = field(TICKET_FIELD_COST);
    const int32_t nPrice = field(TICKET_FIELD_PRICE);
    // The nine texts are separated by tabs and must follow the order of kColumns. The margin is
    // not stored but worked out: a price of 1500 and a cost of 900 give 600, in hundredths.
    m_pList->SetString(nRow, "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s", GetTableTextOrEmpty(kProductTextSet, nProduct),
                       Hundredths(nCost).c_str(), Hundredths(nPrice).c_str(),
                       Hundredths(static_cast<int64_t>(nPrice) - nCost).c_str(),
                       Thousands(field(TICKET_FIELD_STOCK)).c_str(), Thousands(field(TICKET_FIELD_LAST_BUYERS)).c_str(),
                       WholeMoney(field(TICKET_FIELD_LAST_PROFIT)).c_str(),
                       Thousands(field(TICKET_FIELD_SEASON_BUYERS)).c_str(),
                       WholeMoney(field(TICKET_FIELD_SEASON_PROFIT)).c_str());
    m_pList->RedrawRow(nRow, true);
}

// Goes by m_nSelectedRow, the screen's own record, and not by the list's selection. The -1 for no
// product is understood by the callers: the graph then reads no sales and Undo changes no price.
int CClientFinanceMerchandiseCatering::GetSelectedProduct() const
{
    if (!m_pList || m_nSelectedRow < 0 || m_nSelectedRow >= m_pList->GetCount())
        return -1;
    return static_cast<int>(m_pList->GetItemData(m_nSelectedRow));
}

// Moves the choice from code. It neither records an undo step nor redraws the graph, so callers do
// that where they need it.
void CClientFinanceMerchandiseCatering::SelectRow(int nRow)
{
    if (!m_pList || nRow < 0 || nRow >= m_pList->GetCount())
        return;
    m_bQuiet = true;
    m_nSelectedRow = nRow;
    m_pList->SetSelection(nRow);
    m_pList->Redraw();
    m_bQuiet = false;
}

// While m_bQuiet is set the event goes straight to the base class. Otherwise a new row or family
// is handled here and not passed on.
void CClientFinanceMerchandiseCatering::OnSelChange(uint32_t dwID)
{
    if (m_bQuiet) {
        CGameClient::OnSelChange(dwID);
        return;
    }
    if (dwID == ID_LIST && m_pList) {
        const int nRow = m_pList->GetSelection();
        // Choosing the current row again leaves no undo record. For a new one the old row must be
        // pushed before m_nSelectedRow is overwritten.
        if (nRow >= 0 && nRow != m_nSelectedRow) {
            PushUndo(UNDO_ROW, m_nSelectedRow);
            m_nSelectedRow = nRow;
            UpdateGraph();
        }
        return;
    }
    if (dwID == ID_FAMILY_LIST) {
        const CXComboBox* pBox = screen_look::TitleSelector(kFamilySelector);
        const int nRow = pBox ? pBox->GetSelection() : -1;
        // Compares the row's family number with the family shown, so choosing the same one again
        // neither rebuilds the screen nor adds undo records.
        if (nRow >= 0 && static_cast<int>(pBox->GetItemData(nRow)) != m_nFamily)
            SetFamily(static_cast<int>(pBox->GetItemData(nRow)), true);
        return;
    }
    CGameClient::OnSelChange(dwID);
}

// Switches the table to another family; other numbers are ignored. The selector is refilled as
// well, because on an undo the family changes without the player touching it.
void CClientFinanceMerchandiseCatering::SetFamily(int nFamily, bool bWithUndo)
{
    if (nFamily != FAMILY_MERCHANDISE && nFamily != FAMILY_CATERING)
        return;
    if (bWithUndo) {
        // The row goes onto the stack below the family, so Undo meets the family first. The row
        // can be restored only after that, since switching the family resets the choice to row 0.
        PushUndo(UNDO_ROW, m_nSelectedRow);
        PushUndo(UNDO_FAMILY, m_nFamily);
    }
    m_nFamily = nFamily;
    FillFamilySelector();
    Redraw();
}

// Stores a price typed into a row and returns whether it was taken. A refused text leaves price,
// mode and undo stack alone.
bool CClientFinanceMerchandiseCatering::SetTypedPrice(int nRow, const char* pszText)
{
    if (!m_pHuman || !m_pList || nRow < 0 || nRow >= m_pList->GetCount() || !pszText)
        return false;
    // A text without a digit is not a price, however the money reader takes it.
    if (std::none_of(pszText, pszText + std::strlen(pszText), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        UpdateRow(nRow);
        return false;
    }
    const double dPrice = MoneyValueFromText(pszText, 1);
    // Written as a negated range test so that a value that is not a number is refused too, since
    // its comparisons are false.
    if (!(dPrice >= 0.0 && dPrice <= kHighestPrice)) {
        UpdateRow(nRow);
        return false;
    }
    // The row priced becomes the chosen one, as a click on it makes it, so
    // that undoing the price finds its product.
    if (nRow != m_nSelectedRow) {
        PushUndo(UNDO_ROW, m_nSelectedRow);
        SelectRow(nRow);
    }
    const int nProduct = static_cast<int>(m_pList->GetItemData(nRow));
    // A typed price puts the pricing back into the human's own hands. Undoing it later restores
    // the price but not the earlier mode.
    m_pHuman->SetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES, 0);
    // The old price has to be read and pushed before the next statement replaces it.
    PushUndo(UNDO_PRICE, CTicketPrices::Of(*m_pHuman).GetTicketField(nProduct, TICKET_FIELD_PRICE));
    CTicketPrices(*m_pHuman).SetTicketField(nProduct, TICKET_FIELD_PRICE, static_cast<int32_t>(dPrice));
    UpdateRow(nRow);
    UpdateButtons();
    UpdateGraph();
    return true;
}

// Passes a finished cell edit on to SetTypedPrice. Notices from other screens, or from an edit in
// another column, are ignored.
void CClientFinanceMerchandiseCatering::OnListNotify(uint32_t dwScreenID)
{
    const CXEditPopup* pPopup = m_pList ? m_pList->CellEditPopup() : nullptr;
    if (dwScreenID != EDIT_POPUP_SCREEN_ID || !pPopup || pPopup->m_nColumn != COLUMN_PRICE)
        return;
    SetTypedPrice(pPopup->m_nRow, pPopup->Text());
}

// What nValue means depends on the kind: a row, a price or a family. A price record does not name
// its product; Undo gives the price to the row then chosen, so a change of row by the player has
// to be recorded as well.
void CClientFinanceMerchandiseCatering::PushUndo(uint8_t byKind, int32_t nValue)
{
    m_Undo.push_back({byKind, nValue});
    UpdateButtons();
}

void CClientFinanceMerchandiseCatering::ClearUndo()
{
    m_Undo.clear();
    UpdateButtons();
}

// Takes back the last step. A change of family fills two records but counts as one step, so its
// case calls Undo again for the row stored beneath it.
void CClientFinanceMerchandiseCatering::Undo()
{
    if (m_Undo.empty())
        return;
    // Copied and removed before it is acted on, so that the nested call below finds the row record
    // on top.
    const UNDORECORD record = m_Undo.back();
    m_Undo.pop_back();
    switch (record.byKind) {
    case UNDO_ROW:
        SelectRow(record.nValue);
        UpdateGraph();
        break;
    case UNDO_PRICE:
        // The price goes back to the product chosen at this moment. That is the right one because
        // later changes of row lay above this record and have been taken back already.
        if (const int nProduct = GetSelectedProduct(); nProduct >= 0 && m_pHuman) {
            CTicketPrices(*m_pHuman).SetTicketField(nProduct, TICKET_FIELD_PRICE, record.nValue);
            UpdateRow(m_nSelectedRow);
        }
        break;
    case UNDO_FAMILY:
        // The false keeps the restored family from being recorded as a new change; otherwise the
        // stack would grow again and UndoAll would not end.
        SetFamily(record.nValue, false);
        // The row chosen before the change was stored with it.
        Undo();
        break;
    default:
        break;
    }
    UpdateButtons();
}

// Ends because each Undo removes at least one record and adds none.
void CClientFinanceMerchandiseCatering::UndoAll()
{
    while (!m_Undo.empty())
        Undo();
}

// Runs the pricing for the human's current mode, after setting it to 0, pricing by hand, if bReset
// is true. The notices are cleared last so that they are judged by the new prices.
void CClientFinanceMerchandiseCatering::ApplyPricing(bool bReset)
{
    if (!m_pHuman)
        return;
    if (bReset)
        m_pHuman->SetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES, 0);
    CTicketPrices(*m_pHuman).ApplyProductPricing();
    m_pHuman->GetNotices().ClearResolvedNotices();
}

void CClientFinanceMerchandiseCatering::OnClicked(uint32_t dwID)
{
    // The bottom buttons are handled together in choice_question; the function passed in is the
    // action for a single undo.
    const bool bBottomButton = choice_question::OnBottomButton(dwID, kBottomButtons, [this] {
        Undo();
        if (m_pList)
            m_pList->Redraw();
    });
    if (bBottomButton)
        return;
    switch (dwID) {
    case ID_PRICE_LINE:
    case ID_PROFIT_LINE:
    case ID_SOLD_LINE:
        // The base class handles the click first, because UpdateGraph then reads the toggles'
        // checked state.
        CGameClient::OnClicked(dwID);
        UpdateGraph();
        return;
    default:
        CGameClient::OnClicked(dwID);
        return;
    }
}

// Hands the closed box to choice_question with two actions, one for a chosen pricing way and one
// for undoing everything. A box that belongs to neither question goes on to the base class.
void CClientFinanceMerchandiseCatering::OnEndMessageBoxPopup()
{
    // The ways are pricing modes 1 (standard prices) to 3.
    const bool bAnswered = choice_question::OnAnswer(
        GetGameMessageBox(), kBottomButtons,
        [this](int nChoice) {
            if (nChoice < 0 || !m_pHuman)
                return;
            // Choices count from 0 while mode 0 stands for pricing by hand, so choice 0 becomes
            // mode 1. A negative choice has already returned and changes nothing.
            m_pHuman->SetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES, static_cast<uint8_t>(nChoice + 1));
            ApplyPricing(false);
            Redraw();
        },
        [this] {
            UndoAll();
            Redraw();
        });
    if (!bAnswered)
        CGameClient::OnEndMessageBoxPopup();
}

// Returns one product's weeks from the file, oldest first and at most kWeeks of them. A product
// out of range, a file shorter than one record or one that will not open gives an empty list.
std::vector<CClientFinanceMerchandiseCatering::WEEKSALES> CClientFinanceMerchandiseCatering::ReadWeeklySales(
    const char* pszFile, int nProduct)
{
    std::vector<WEEKSALES> weeks;
    if (nProduct < 0 || nProduct >= CLUB_FACILITY_ROWS)
        return weeks;
    const int64_t nBytes = plat::fileSize(pszFile);
    if (nBytes < kWeekRecordBytes)
        return weeks;
    FILE* pFile = plat::openFile(pszFile, "rb");
    if (!pFile)
        return weeks;
    // Only whole records count; the last year is the file's last 52.
    const int64_t nRecords = nBytes / kWeekRecordBytes;
    // A record takes 17 * 12 = 204 bytes. A file of 12,300 bytes holds 60 whole records, so
    // reading starts at record 60 - 52 = 8, byte 1632, and the 60 bytes left over are not read.
    const int64_t nFirst = std::max<int64_t>(0, nRecords - kWeeks);
    if (std::fseek(pFile, static_cast<long>(nFirst * kWeekRecordBytes), SEEK_SET) == 0) {
        CBinaryReader reader(pFile);
        for (int64_t r = nFirst; r < nRecords; ++r) {
            WEEKSALES week;
            bool bRead = true;
            // All entries are read though just one is kept, so that the reader stands at the start
            // of the next record afterwards.
            for (int e = 0; e < CLUB_FACILITY_ROWS && bRead; ++e) {
                uint32_t dwUnits = 0, dwPrice = 0;
                int32_t nProfit = 0;
                bRead = reader.ReadU32(dwUnits) && reader.ReadI32(nProfit) && reader.ReadU32(dwPrice);
                if (bRead && e == nProduct) {
                    week.nUnits = dwUnits;
                    week.nProfit = nProfit;
                    week.nPrice = dwPrice;
                }
            }
            // A record that breaks off is dropped, and the weeks read before it are still
            // returned.
            if (!bRead)
                break;
            weeks.push_back(week);
        }
    }
    std::fclose(pFile);
    return weeks;
}

// Lays the weekly sales on a grid of kWeeks entries, the last being the current week, and adds
// what the product sold at home matches. Weeks without a record stay in the grid, and matches add
// units and profit but leave the price as it is.
std::vector<CClientFinanceMerchandiseCatering::WEEKSALES> CClientFinanceMerchandiseCatering::AddMatchdaySales(
    const std::vector<WEEKSALES>& weekly, const std::vector<HOMEMATCHSTANDS>& matches, const CDate& today, int nProduct)
{
    std::vector<WEEKSALES> weeks(kWeeks);
    const size_t nWeekly = std::min(weekly.size(), weeks.size());
    // Both ranges are aligned at their ends: ten weekly records fill entries 42 to 51.
    std::copy(weekly.end() - static_cast<std::ptrdiff_t>(nWeekly), weekly.end(),
              weeks.end() - static_cast<std::ptrdiff_t>(nWeekly));
    // Match figures exist just for the products below this number; for the others the weekly sales
    // are the whole result.
    if (nProduct < 0 || nProduct >= MATCHDAY_FACILITY_ROWS)
        return weeks;
    for (const HOMEMATCHSTANDS& match : matches) {
        if (!match.bHasSales)
            continue;
        const int nDaysAgo = today.DaysBetween(CDate(match.dwDate));
        // Leaves out matches still to come and those of 364 days ago or more, which keeps the
        // index below between 0 and 51.
        if (nDaysAgo < 0 || nDaysAgo >= 7 * kWeeks)
            continue;
        // A match 10 days ago falls in week 10 / 7 = 1, counted back from the end, and so goes to
        // entry 50.
        WEEKSALES& week = weeks[static_cast<size_t>(kWeeks - 1 - nDaysAgo / 7)];
        week.nUnits += match.Sales.adwFacilityBuyers[nProduct];
        week.nProfit += match.Sales.anFacilityProfit[nProduct];
    }
    return weeks;
}

// Redraws the graph from nothing for the chosen product. Without a club or database there are no
// weeks, and the axes are drawn with their smallest range.
void CClientFinanceMerchandiseCatering::UpdateGraph()
{
    if (!m_pGraph)
        return;
    // A line drawn to an earlier scale may reach above the shaded area.
    RestoreBackground(kShadeLeft, kListBottom, kShadeRight - kShadeLeft, kShadeBottom - kListBottom);
    m_pGraph->Clear();
    m_pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION | GRAPH_RIGHT_AXIS_DRAWN | GRAPH_LEFT_CURRENCY |
                        GRAPH_LEFT_ZERO_LINE,
                    kAxisColour, kAxisColour, 0.0, kAxisColour, 0);
    // A point a week; five labelled steps up each axis.
    m_pGraph->SetXAxis(kWeeks, 5, 5, kWeeks);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_PRICE, 1, kPriceColour, GRAPH_LINE, true, false, 0.0, 0);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_PROFIT, 1, kProfitColour, GRAPH_LINE, true, false, 0.0, 0);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_SOLD, 1, kSoldColour, GRAPH_LINE, false, false, 0.0, 0);

    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CDate today = pDatabase ? pDatabase->GetGameDate() : CDate();
    std::vector<WEEKSALES> weeks;
    if (m_pClub && pDatabase) {
        char szFile[32];
        // The weekly file is named after the club's number: club 12 reads Temp12.wmh.
        std::snprintf(szFile, sizeof szFile, "Temp%d.wmh", m_pClub->m_wClubId);
        weeks = AddMatchdaySales(ReadWeeklySales(szFile, GetSelectedProduct()),
                                 pDatabase->MatchRecords().GetHomeMatchStands(m_pClub), today, GetSelectedProduct());
    }
    // Weeks before the first sale and after the last are left out.
    auto first = std::find_if(weeks.begin(), weeks.end(), [](const WEEKSALES& w) { return w.nUnits != 0; });
    // The base of the reverse iterator is one past the last week with sales, just what the loop
    // needs as its end. Without any sale first is the end and last the beginning of the grid,
    // which is why the loop tests with < and not with !=.
    auto last = std::find_if(weeks.rbegin(), weeks.rend(), [](const WEEKSALES& w) { return w.nUnits != 0; }).base();
    // Least tops for the money and unit axes, so that few or no sales still give a usable scale.
    int64_t nMostMoney = 100, nMostUnits = 10;
    int nItem = 0;
    int nLastMonth = -1;
    for (auto it = first; it < last; ++it, ++nItem) {
        // The distance from the end gives the week's age: entry 51 of 52 is 0 weeks old, entry 47
        // is 4, which sets the date back 28 days.
        const int nWeeksAgo = static_cast<int>(weeks.end() - it) - 1;
        CDate date = today;
        date.AddDays(-7 * nWeeksAgo);
        // Labels just the first point of each month; the -1 at the start makes sure the first
        // point gets one.
        if (date.GetMonth() != nLastMonth) {
            m_pGraph->SetItemLabel(nItem, GetTableTextOrEmpty(kShortMonthSet, date.GetMonth() - 1));
            nLastMonth = date.GetMonth();
        }
        m_pGraph->AddValue(LINE_SOLD, static_cast<double>(it->nUnits));
        // Whole money is plotted, and the integer division drops the rest: 1299 becomes 12.
        m_pGraph->AddValue(LINE_PROFIT, static_cast<double>(it->nProfit / 100));
        m_pGraph->AddValue(LINE_PRICE, static_cast<double>(it->nPrice / 100));
        // Profit and price share the money scale, so its top has to cover the larger of the two.
        nMostMoney = std::max({nMostMoney, it->nProfit / 100, it->nPrice / 100});
        nMostUnits = std::max(nMostUnits, it->nUnits);
    }
    // The totals are 64 bits wide and are cut to the largest int before the cast, which could
    // otherwise change their value.
    m_pGraph->SetYRange(0, static_cast<int>(std::min<int64_t>(nMostMoney, INT32_MAX)), 0,
                        static_cast<int>(std::min<int64_t>(nMostUnits, INT32_MAX)), false, true, true);
    for (const auto& [dwID, nLine] : {std::pair{ID_PRICE_LINE, int(LINE_PRICE)}, std::pair{ID_PROFIT_LINE, int(LINE_PROFIT)},
                                      std::pair{ID_SOLD_LINE, int(LINE_SOLD)}}) {
        const auto* pToggle = dynamic_cast<CXButton*>(FindControl(dwID));
        m_pGraph->SetSeriesHidden(nLine, pToggle && !pToggle->m_bChecked);
    }
    m_pGraph->Draw();
    m_pGraph->Show(true, true);
}

// Prints the product table, not the graph.
void CClientFinanceMerchandiseCatering::OnPrint() { PrintControl(ID_LIST); }
