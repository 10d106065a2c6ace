/*
 * Shows the stands of the human's club as a price list, a clickable ground plan and a graph of
 * takings and crowds, and writes edited ticket prices straight into his record. FillSections
 * builds list, plan and clickable areas together; a choice in the list or on the plan then runs
 * through SelectSection, which redraws the graph. A typed price goes from OnListNotify to
 * SetPrice, which turns the policy to manual and adds to an undo stack. Choosing a policy empties
 * that stack and refills the list. m_bFilling marks changes made by the code, so that OnSelChange
 * does not take them for the user's.
 */
#include "screens/CClientTicketPrices.h"
#include "screens/ChoiceQuestion.h"

#include "screens/FinanceScreenLook.h"
#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXEditPopup.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"
#include "world/money/CTicketPrices.h"
#include "world/matches/CMatchRecordBook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Screen = CClientTicketPrices;
// The three policy buttons stand in the order raise, standard, lower. OnEndMessageBoxPopup adds
// the number of the answer to POLICY_RAISE, so this order has to match the order of the policy
// values.
const choice_question::Buttons kBottomButtons{Screen::ID_POLICY,
                                              Screen::ID_UNDO,
                                              Screen::ID_UNDO_ALL,
                                              Screen::MESSAGE_POLICY,
                                              Screen::MESSAGE_UNDO_ALL,
                                              {Screen::ID_POLICY_RAISE, Screen::ID_POLICY_STANDARD,
                                               Screen::ID_POLICY_LOWER}};

constexpr int kCaptionSet = 198;
// This set is indexed by the side of the ground, the next one by the stand's subtype and the one
// after by the section, as AddSectionRow reads them.
constexpr int kPositionNameSet = 102;
constexpr int kStandKindSet = 104;
constexpr int kSectionNameSet = 38;
// The commercial manager sets the prices when a policy is chosen.
constexpr int kCommercialManager = 3;
constexpr int kPolicyDelegation = 6;
constexpr int kRowHeight = 16;
constexpr int kGraphLeft = 45, kGraphTop = 250, kGraphRight = 285, kGraphBottom = 450;
// These bounds, in client coordinates, limit both the clicks OnLButtonUp treats as a choice and
// the outline DrawOutline paints.
constexpr int kPictureLeft = 350, kPictureTop = 230, kPictureRight = 624, kPictureBottom = 473;
constexpr COLORREF kRowColour = 0xffffff;
constexpr COLORREF kAxisColour = 0xffffff;
constexpr COLORREF kTakingsColour = 0x2121ff;
constexpr COLORREF kCrowdColour = 0xff294a;
// The plan is filled with this colour before the bands are drawn, and the keyed blend leaves it
// out. A band in the same colour would vanish from the screen.
constexpr COLORREF kKeyColour = 0xff00ff;
constexpr COLORREF kNoRowColour = 0xffffff;
constexpr COLORREF kAddedPartsColour = 0x00ffff;
constexpr COLORREF kOutlineColour = 0xffffff;
constexpr float kPlanBlend = 0.7f;

// Each column as wide as its widest header and text in any of the
// languages, so that the list and its scroll bar stay on the screen.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 78, .nTextMargin = 6, .wHeaderID = TXT_STAND},
    {.nLeft = 78, .nRight = 158, .nTextMargin = 6, .wHeaderID = TXT_KIND_STAND},
    {.nLeft = 158, .nRight = 208, .nTextMargin = 6, .wHeaderID = TXT_PART_STAND},
    {.nLeft = 208, .nRight = 246, .nTextMargin = 6, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROOF},
    {.nLeft = 246, .nRight = 296, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SEATS},
    {.nLeft = 296, .nRight = 342, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_SOLD_SEASON_TICKETS},
    {.nLeft = 342, .nRight = 390, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FILLED_PART},
    {.nLeft = 390, .nRight = 448, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FRIENDLY},
    {.nLeft = 448, .nRight = 506, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_LEAGUE},
    {.nLeft = 506, .nRight = 563, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_CUP},
    {.nLeft = 563, .nRight = 622, .nTextMargin = 6, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SEASON_TICKET},
    LISTCOLUMN_END_ROW,
};
// Equal to the right edge of the last column in kColumns; the control and its column area are both
// set up with it, so change them together.
constexpr int kListRight = 622;
constexpr LISTCELLEDIT kPriceCell{1, 8, 0, 0, 0};
constexpr LISTCELLEDIT kFixedCell{0, 0, 0, 0, 0};
// One entry for each column of kColumns, in the same order: seven fixed cells from the stand's
// name to the filled part, then four prices that can be typed over. A column added there needs an
// entry here.
const LISTCELLEDIT kCellEdits[] = {kFixedCell, kFixedCell, kFixedCell, kFixedCell, kFixedCell, kFixedCell,
                                   kFixedCell, kPriceCell, kPriceCell, kPriceCell, kPriceCell};

// A stand side's area on the plan beside the pitch (x, y, width, height;
// a negative size grows up or left, away from the pitch).
struct SIDEAREA {
    int x, y, nWidth, nHeight;
};
// The sides run clockwise from the top: 0 top, 1 top right, 2 right and so on to 7 top left. Even
// numbers are the straight sides and odd ones the corners, which BandRect relies on. Together they
// surround a space of 128 by 97 from (58, 58) to (186, 155).
const SIDEAREA kSideAreas[STAND_SIDES] = {
    {58, 58, 128, -58}, {186, 58, 58, -58}, {186, 155, 58, -97}, {186, 155, 58, 58},
    {58, 155, 128, 58}, {58, 155, -58, 58}, {58, 155, -58, -97}, {58, 58, -58, -58},
};
constexpr int kPlanMargin = 10;

// The bands a stand of each composite type shows, outermost first: sections
// from-to, colour, and the list row's section (-1: no row).
struct BAND {
    int nFrom, nTo;
    COLORREF crColour;
    int nRowSection;
};
// The end is marked by -2 because -1 already stands for a band without a row.
constexpr BAND kBandsEnd{0, 0, 0, -2};
// Indexed by the stand's composite type; entry 0 has no bands and also serves types outside 1-7.
// Each type has room for three bands and the end mark, which must be there because FillSections
// walks until it meets it.
const BAND kBands[8][4] = {
    {kBandsEnd},
    {{2, 2, 0xffffff, -1}, {1, 1, 0xffffff, -1}, {0, 0, 0x0000ff, 0}, kBandsEnd},
    {{2, 2, 0xffffff, -1}, {0, 1, 0xff0000, 0}, kBandsEnd},
    {{0, 2, 0x00ff00, 0}, kBandsEnd},
    {{2, 2, 0xffffff, -1}, {1, 1, 0xff0000, 1}, {0, 0, 0xb75200, 0}, kBandsEnd},
    {{1, 2, 0x00ff00, 1}, {0, 1, 0x009d37, 0}, kBandsEnd},
    {{2, 2, 0x1bff6b, 2}, {1, 1, 0x00ff00, 1}, {0, 0, 0x009d37, 0}, kBandsEnd},
    {{2, 2, 0x1bff6b, 2}, {1, 1, 0x00ff00, 1}, {0, 0, 0x009d37, 0}, kBandsEnd},
};

// The plan rectangle of the band that reaches section n: (n + 1) thirds of
// the side's depth, the square corners growing both ways.
plat::Rect BandRect(int nPosition, int nSection)
{
    // Example: side 0 is 128 wide and -58 high, so section 0 gets a height of -58 * 1 / 3 = -19.
    // With the margin it runs from (68, 68) to (196, 49), which the last line turns into left 68,
    // top 49, right 196, bottom 68.
    const SIDEAREA& a = kSideAreas[nPosition];
    const bool bCorner = nPosition % 2 == 1;
    const bool bWide = std::abs(a.nWidth) > std::abs(a.nHeight);
    int nWidth = a.nWidth, nHeight = a.nHeight;
    // A straight side keeps its full length along the pitch and is cut in its depth alone. Corner
    // 1 at section 1 shrinks both ways: 58 * 2 / 3 = 38 wide and -38 high.
    if (bCorner || !bWide)
        nWidth = a.nWidth * (nSection + 1) / 3;
    if (bCorner || bWide)
        nHeight = a.nHeight * (nSection + 1) / 3;
    const int x1 = a.x + kPlanMargin, y1 = a.y + kPlanMargin;
    const int x2 = x1 + nWidth, y2 = y1 + nHeight;
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Flat index of a section, side by side: with STAND_SECTIONS entries to a side, section 1 of side
// 2 is 2 * STAND_SECTIONS + 1. The match records' takings and crowds are read with the same index,
// so its order cannot change on its own.
int Entry(int nPosition, int nSection) { return nPosition * STAND_SECTIONS + nSection; }

std::string Money(double dAmount) { return FormatMoney(dAmount, 0, 0, MONEY_AS_STORED, 0, 1); }

// The right and bottom edges do not belong to the rectangle, so a click on the border between two
// neighbouring areas hits one of them, not both.
bool Inside(const plat::Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// A button out of use is disabled and gone from the screen, its pressed
// look wiped off.
void ShowButton(CXClient& client, uint32_t dwID, bool bOn)
{
    // A missing control, or one that is not a button, gives null here and the call does nothing.
    auto* pButton = dynamic_cast<CXButton*>(client.FindControl(dwID));
    if (!pButton)
        return;
    pButton->Enable(!bOn);
    if (bOn)
        pButton->Show(true, true);
    else
        client.RestoreBackground(pButton->m_nLeft, pButton->m_nTop, pButton->Width(), pButton->Height());
}

}  // namespace

// One instance is made on the first call and kept until the program ends. Its fields therefore
// outlive a closing of the screen, which is why OnInitDialog and OnDestroy reset them.
CClientTicketPrices& GetTicketPricesScreen()
{
    static CClientTicketPrices s_Screen;
    return s_Screen;
}

CClientTicketPrices::CClientTicketPrices() { m_wScreenID = SCREEN_TICKET_PRICES; }

// Null when no database is loaded. The callers test for it, since the screen can be asked to paint
// or act while there is no game.
CSaveGame* CClientTicketPrices::Human() const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

void CClientTicketPrices::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    if (!MakeOwnBackground())
        return;
    // The panel behind the graph and the caption tabs become part of the background, so that
    // restoring the background under the graph brings them back too.
    screen_look::ShadePanel(*this, 10, 240, 320, 470);
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        static const CAPTIONTAB kTabs[] = {{2, 0, 0, 20, 14, 200}, {2, 1, 0, 20, 222, 200}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
    }
    CSaveGame* pHuman = Human();
    screen_look::DrawClubColourBoxes(pHuman ? pHuman->GetClub() : nullptr);
}

bool CClientTicketPrices::OnInitDialog()
{
    // The controls of an earlier opening went with it.
    m_pSections = nullptr;
    m_pGraph = nullptr;
    // Undo entries refer to the list of this opening, so the stack starts empty.
    m_Undo.clear();
    const bool bResult = screen_look::Open(*this, {});

    // The bitmap is owned here and both icons point into it, so it has to stay alive as long as
    // they do. The roofed cell is the upper 16 by 12 pixels, the open one starts 12 pixels lower.
    // Without the bitmap both icons stay null and the roof column stays empty.
    m_pRoofSurface.reset(LoadMainArchiveBitmap("icnRoof.bmp", true));
    m_pRoofIcon.reset();
    m_pOpenIcon.reset();
    if (m_pRoofSurface) {
        m_pRoofIcon = std::make_unique<CXAnimation>();
        m_pRoofIcon->Setup(m_pRoofSurface.get(), 16, 12, 0, 0, 1, 1);
        m_pOpenIcon = std::make_unique<CXAnimation>();
        m_pOpenIcon->Setup(m_pRoofSurface.get(), 16, 12, 0, 12, 1, 1);
    }
    else
        DebugLog(0, "[CClientTicketPrices::OnInitDialog] 'icnRoof.bmp' could not be loaded");

    // The graph must exist before the toggles, which are given a pointer to it.
    m_pGraph = static_cast<CXGraph*>(
        AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, ID_GRAPH, nullptr));
    finance_look::AddGraphToggles(*this, m_pGraph, {{ID_SHOW_TAKINGS, LINE_TAKINGS}, {ID_SHOW_CROWD, LINE_CROWD}});
    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    m_pSections = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 50, kListRight, 210, ID_SECTIONS, nullptr));
    if (m_pSections) {
        m_pSections->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pBar, true, nullptr, true,
                           0, false, true, false);
        m_pSections->SetUpColumns(0, 50, kListRight, 210, kColumns, false, false, 210 - 50, false);
        m_pSections->SetCellEditTable(kCellEdits);
        m_pSections->SetAutoRedraw(true);
    }
    // Counting starts at the seats column and goes on to season tickets and filled places, so the
    // three labels must be listed in that order. Each label ends where its column's text ends: for
    // seats, 296 - 6 - 49 = 241 is the left edge and 290 the right.
    int nColumn = 4;
    for (uint32_t dwID : {ID_TOTAL_CAPACITY, ID_TOTAL_SEASON, ID_TOTAL_FILLED}) {
        const LISTCOLUMN& column = kColumns[nColumn++];
        const int x = column.nRight - column.nTextMargin - 49;
        if (auto* pLabel = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, x, 212, 49, 18, dwID, nullptr))) {
            pLabel->m_hFont = g_hSmallFont;
            pLabel->m_byAlignment = 2;
            pLabel->m_bFrame = 0;
        }
    }
    AddBottomButton(ID_POLICY);
    AddBottomButton(ID_UNDO);
    AddBottomButton(ID_UNDO_ALL);
    ShowButton(*this, ID_UNDO, false);
    ShowButton(*this, ID_UNDO_ALL, false);

    // A policy in force sets its prices before the rows are built; the other way round the list
    // would show the old ones.
    if (CSaveGame* pHuman = Human())
        pHuman->ApplyTicketPolicy();
    FillSections();
    m_nSelPosition = kNoPosition;
    m_bWholeGround = false;
    if (m_pSections && m_pSections->GetCount() > 0) {
        // The first row is chosen without an undo step, so a freshly opened screen has nothing to
        // undo. The guard around SetSelection keeps OnSelChange from choosing the row a second
        // time with one.
        const auto dwRow = static_cast<uint32_t>(m_pSections->GetItemData(0));
        m_bFilling = true;
        m_pSections->SetSelection(0);
        m_bFilling = false;
        SelectSection(static_cast<int>(dwRow >> 16), static_cast<int>(dwRow & 0xFFFF), false);
    }
    else
        SetupGraph();
    ShowAllControls(true);
    UpdateButtons(false);
    if (g_pNavigationBar)
        if (CXControl* pPrint = g_pNavigationBar->FindControl(1058))
            pPrint->Show(true, true);
    return bResult;
}

// m_pLastMatch points into m_HomeMatches and is dropped along with it. The icons go before the
// bitmap they are cut from.
void CClientTicketPrices::OnDestroy()
{
    CGameClient::OnDestroy();
    m_Undo.clear();
    m_pSections = nullptr;
    m_pGraph = nullptr;
    m_pPlan.reset();
    m_HomeMatches.clear();
    m_pLastMatch = nullptr;
    m_pRoofIcon.reset();
    m_pOpenIcon.reset();
    m_pRoofSurface.reset();
}

// Client coordinates of the section's area on the plan. Empty for numbers out of range and for a
// section that has no row.
plat::Rect CClientTicketPrices::GetSectionRect(int nPosition, int nSection) const
{
    if (nPosition < 0 || nPosition >= STAND_SIDES || nSection < 0 || nSection >= STAND_SECTIONS)
        return {};
    return m_arcSection[Entry(nPosition, nSection)];
}

void CClientTicketPrices::DrawBand(int nPosition, int nFromSection, int nToSection, COLORREF crColour, bool bRow)
{
    // The rectangle reaches from the pitch out to nToSection, not just from nFromSection. Bands
    // must therefore be drawn from the outermost inwards, each one covering the inner part of the
    // one before.
    const plat::Rect rc = BandRect(nPosition, nToSection);
    if (m_pPlan && m_pPlan->m_pSurface) {
        plat::Rect clipped{std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, kPlanWidth),
                           std::min(rc.bottom, kPlanHeight)};
        if (clipped.right > clipped.left && clipped.bottom > clipped.top)
            m_pPlan->FillGradient(clipped.left, clipped.top, clipped.width(), clipped.height(), crColour, crColour);
    }
    // Bands with a row record their clickable area under the row's section, moved from plan to
    // client coordinates. For a stand of type 5, row 1 records the full depth and row 0 the inner
    // two thirds, so the areas overlap; OnLButtonUp settles which one wins.
    if (bRow)
        m_arcSection[Entry(nPosition, nFromSection)] = {rc.left + kPlanX, rc.top + kPlanY, rc.right + kPlanX,
                                                        rc.bottom + kPlanY};
}

void CClientTicketPrices::AddSectionRow(int nPosition, int nSection, const CComponentDatabase& stand)
{
    const CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!m_pSections || !pHuman || !pDatabase)
        return;
    const int nCapacity = stand.GetSectionSeats(nSection);
    const int nSeason = CTicketPrices::Of(*pHuman).GetStandPrice(nPosition, nSection, STAND_PRICE_SOLD);
    const CGroundDatabase* pGround = pHuman->GetClub() ? pHuman->GetClub()->m_pGround : nullptr;
    // When building work on this side is due by the game's date, the last match's crowd is not
    // shown for the stand and the filled column reads 0. It also reads 0 when no home match has
    // stand figures.
    const auto* pSchedule = pGround ? pGround->GetScheduledStandOnSide(nPosition) : nullptr;
    // The crowd each section held, season-ticket holders among them.
    int nFilled = 0;
    if (m_pLastMatch && !(pSchedule && pSchedule->IsDue(pDatabase->GetGameDate())))
        nFilled = m_pLastMatch->awCrowd[Entry(nPosition, nSection)];
    // The roof column stays empty for its icon.
    std::string row = std::string(GetTableTextOrEmpty(kPositionNameSet, nPosition)) + '\t' +
                      GetTableTextOrEmpty(kStandKindSet, stand.GetSubType()) + '\t' +
                      GetTableTextOrEmpty(kSectionNameSet, nSection) + "\t\t" + FormatThousands(nCapacity) + '\t';
    row += std::string(FormatThousands(nSeason)) + '\t';
    row += FormatThousands(nFilled);
    for (int nKind = 0; nKind < kPriceKinds; ++nKind)
        row += '\t' + Money(CTicketPrices::Of(*pHuman).GetStandPrice(nPosition, nSection, nKind));
    const int nRow = m_pSections->AddString(kRowColour, "%s", row.c_str());
    // Side in the upper 16 bits, section in the lower: side 3, section 1 is stored as 0x00030001.
    // Clicks, edits and undo read the row's section back from this value, so they do not depend on
    // the order of the rows.
    m_pSections->SetItemData(nRow, static_cast<uint32_t>(nPosition) << 16 | static_cast<uint32_t>(nSection));
    const bool bRoofed = stand.GetSpecificData()[STAND_ROOF] != 0;
    if (CXAnimation* pIcon = bRoofed ? m_pRoofIcon.get() : m_pOpenIcon.get())
        m_pSections->AddAlignedColumnGraphic(nRow, pIcon, LISTALIGN_CENTRED, 3, true);
    // Season tickets and filled places are summed row by row, while FillSections adds the capacity
    // for whole stands. It sets all three totals to zero before the first row.
    m_nTotalSeason += nSeason;
    m_nTotalFilled += nFilled;
}

// Rebuilds everything that depends on the stands: totals, clickable areas, rows and plan. It
// leaves the chosen section alone, so a caller that wants the choice kept has to call
// SelectSection afterwards.
void CClientTicketPrices::FillSections()
{
    m_nTotalCapacity = m_nTotalSeason = m_nTotalFilled = 0;
    std::fill(std::begin(m_apSectionRecord), std::end(m_apSectionRecord), nullptr);
    std::fill(std::begin(m_arcSection), std::end(m_arcSection), plat::Rect{});
    // Stays set until the last row is in, so that emptying and filling the list cannot push undo
    // steps through OnSelChange.
    m_bFilling = true;
    if (m_pSections)
        m_pSections->ResetContent();
    m_pPlan = std::make_unique<CXSurface>();
    if (m_pPlan->Create(kPlanWidth, kPlanHeight, false, true))
        m_pPlan->Fill(kKeyColour);
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    m_HomeMatches.clear();
    m_pLastMatch = nullptr;
    if (pDatabase && pClub)
        m_HomeMatches = pDatabase->MatchRecords().GetHomeMatchStands(pClub);
    for (const HOMEMATCHSTANDS& match : m_HomeMatches) {
        if (!match.bRecordFound)
            DebugLog(1, "[CClientTicketPrices::SetupGraph] Could not find the match record from the ID.");
        // The last match in the list that has stand figures wins. The pointer is into
        // m_HomeMatches, so that vector must not change until both are refilled.
        if (match.bHasStands)
            m_pLastMatch = &match;
    }
    const CGroundDatabase* pGround = pClub ? pClub->m_pGround : nullptr;
    for (int p = 0; p < STAND_SIDES; ++p) {
        const CComponentDatabase* pStand = pGround ? pGround->GetStandOnSide(p) : nullptr;
        // A side without a finished stand still gets three plain bands, but no row, no clickable
        // area and no seats in the total.
        if (!pStand || !pStand->IsFinished()) {
            for (int s = STAND_SECTIONS - 1; s >= 0; --s)
                DrawBand(p, s, s, kNoRowColour, false);
            continue;
        }
        m_nTotalCapacity += pStand->GetStandSeats();
        // Rows are noted while drawing and added afterwards. Drawing has to run from the outside
        // in, while the list runs from section 0 upwards; and a section drawn twice, as the
        // outermost one of types 6 and 7 is, still gets a single row.
        bool abRow[STAND_SECTIONS] = {};
        const bool bAddedParts = pStand->GetSectionSeats(STAND_SECTIONS - 1) > 0;
        DrawBand(p, STAND_SECTIONS - 1, STAND_SECTIONS - 1, bAddedParts ? kAddedPartsColour : kNoRowColour,
                 bAddedParts);
        abRow[STAND_SECTIONS - 1] = bAddedParts;
        const int nType = pStand->GetStadiumCompositeType();
        for (const BAND* pBand = nType > 0 && nType < 8 ? kBands[nType] : kBands[0]; pBand->nRowSection != -2;
             ++pBand) {
            // A section the gate never fills gets no row.
            const bool bRow = pBand->nRowSection >= 0 && pStand->GetSectionSeats(pBand->nRowSection) > 0;
            // A band whose section has no seats is painted all the same but cannot be clicked.
            DrawBand(p, bRow ? pBand->nRowSection : pBand->nFrom, pBand->nTo, pBand->crColour, bRow);
            if (bRow)
                abRow[pBand->nRowSection] = true;
        }
        for (int s = 0; s < STAND_SECTIONS; ++s)
            if (abRow[s]) {
                // A record here tells OnLButtonUp that the section has a row and may be chosen.
                m_apSectionRecord[Entry(p, s)] = pStand;
                AddSectionRow(p, s, *pStand);
            }
    }
    m_bFilling = false;
    const std::pair<uint32_t, int64_t> totals[] = {
        {ID_TOTAL_CAPACITY, m_nTotalCapacity}, {ID_TOTAL_SEASON, m_nTotalSeason}, {ID_TOTAL_FILLED, m_nTotalFilled}};
    // The totals are kept in 64 bits and capped before the cast, so a sum too large for the label
    // shows the highest 32-bit number instead of a negative one.
    for (const auto& [dwID, nTotal] : totals)
        if (auto* pLabel = dynamic_cast<CXStatic*>(FindControl(dwID)))
            pLabel->SetText("%s", FormatThousands(static_cast<int32_t>(std::min<int64_t>(nTotal, INT32_MAX))));
    DrawPlan();
}

void CClientTicketPrices::DrawPlan()
{
    // Without the plan's surface or the screen's background there is nothing to blend into, and
    // the list still works on its own.
    if (!m_pPlan || !m_pPlan->m_pSurface || !m_pBackground)
        return;
    // The pitch in the middle, on top of the bands.
    if (std::unique_ptr<CXSurface> pPitch{LoadMainArchiveBitmap("PTTicket.bmp", false)})
        CXSurface::Blit(m_pPlan.get(), pPitch.get(), (kPlanWidth - 140) / 2, (kPlanHeight - 105) / 2);
    if (std::unique_ptr<CXSurface> pCompass{LoadMainArchiveBitmap("icnComp.bmp", true)})
        CXSurface::BlitKeyed(m_pPlan.get(), pCompass.get(), (kPlanWidth - 140) / 2 + 5, (kPlanHeight - 105) / 2 + 5);
    // Over the plain backdrop each time, so that plans never pile up.
    CXSurface* pBackdrop = GetBackgroundSurface();
    if (!pBackdrop)
        return;
    // The blended plan goes into the background first and is then copied to the screen from there.
    // Later restores of that area thus bring the plan back without drawing it again.
    m_pBackground->BlendBltKeyed(pBackdrop, m_pPlan.get(), kPlanX, kPlanY, 0, 0, kPlanX, kPlanY, kPlanWidth,
                                 kPlanHeight, kPlanBlend);
    RestoreBackground(kPlanX, kPlanY, kPlanWidth, kPlanHeight);
}

// Makes a section the current choice and brings list and graph into line with it. The callers set
// m_bWholeGround beforehand, since it decides whether the list follows and what the graph adds up.
void CClientTicketPrices::SelectSection(int nPosition, int nSection, bool bUndo)
{
    // The old choice has to be pushed before the fields below are overwritten.
    if (bUndo)
        PushUndo(UNDOENTRY::SELECTION, static_cast<uint32_t>(m_nSelPosition) << 16 | static_cast<uint32_t>(m_nSelSection));
    // A position outside the sides counts as no choice. An undo entry whose upper half unpacks to
    // such a number therefore clears the choice as well.
    if (nPosition == kNoPosition || nPosition < 0 || nPosition >= STAND_SIDES) {
        m_nSelPosition = kNoPosition;
        m_nSelSection = 0;
        m_bWholeGround = false;
        if (m_pSections) {
            m_bFilling = true;
            m_pSections->SetSelection(-1);
            m_bFilling = false;
        }
        SetupGraph();
        return;
    }
    m_nSelPosition = nPosition;
    m_nSelSection = std::clamp(nSection, 0, STAND_SECTIONS - 1);
    if (m_pSections && !m_bWholeGround) {
        const int nRow = m_pSections->FindItemData(static_cast<uint32_t>(nPosition) << 16 |
                                                   static_cast<uint32_t>(m_nSelSection));
        // When the choice came from the list its row is already selected, and selecting it again
        // is skipped.
        if (nRow >= 0 && nRow != m_pSections->GetSelection()) {
            m_bFilling = true;
            m_pSections->SetSelection(nRow);
            m_bFilling = false;
        }
        SetFocus(m_pSections);
    }
    SetupGraph();
}

void CClientTicketPrices::PushUndo(uint8_t byKind, uint32_t dwValue)
{
    m_Undo.push_back({static_cast<decltype(UNDOENTRY::byKind)>(byKind), dwValue});
    ShowUndoButtons();
}

void CClientTicketPrices::ShowUndoButtons()
{
    ShowButton(*this, ID_UNDO, !m_Undo.empty());
    ShowButton(*this, ID_UNDO_ALL, !m_Undo.empty());
}

// Stores one typed price and makes it undoable. Rows and columns outside the price cells are
// ignored.
void CClientTicketPrices::SetPrice(int nRow, int nColumn, int nPrice)
{
    CSaveGame* pHuman = Human();
    if (!pHuman || !m_pSections || nRow < 0 || nRow >= m_pSections->GetCount() || nColumn < kFirstPriceColumn ||
        nColumn >= kFirstPriceColumn + kPriceKinds)
        return;
    const auto dwRow = static_cast<uint32_t>(m_pSections->GetItemData(nRow));
    const int nPosition = static_cast<int>(dwRow >> 16), nSection = static_cast<int>(dwRow & 0xFFFF);
    // The edited row becomes the choice first, so that undo finds it again.
    if (nPosition != m_nSelPosition || nSection != m_nSelSection || m_bWholeGround) {
        m_bWholeGround = false;
        // This pushes the earlier choice below the price entry. Undo then takes back the price
        // first, while its row is still selected, and returns to the earlier row with the next
        // step. In the other order the price would be restored in the wrong row.
        SelectSection(nPosition, nSection, true);
    }
    const int nKind = nColumn - kFirstPriceColumn;
    // The old price is read before the new one is stored. It is 16 bits wide, so it fits beside
    // the column number in one undo value.
    const uint16_t wPrevious = CTicketPrices::Of(*pHuman).GetStandPrice(nPosition, nSection, nKind);
    const auto wPrice = static_cast<uint16_t>(std::clamp(nPrice, 0, 65535));
    pHuman->SetStandTicketPrice(nKind, nPosition, nSection, wPrice, 1.0f);
    PushUndo(UNDOENTRY::PRICE, static_cast<uint32_t>(nColumn) << 16 | wPrevious);
    m_pSections->SetColumnText(nRow, nColumn, Money(wPrice).c_str());
    // Passing true sets the policy to manual before it is tested, so the undo step just pushed
    // survives. Under any other policy UpdateButtons would clear the stack and reapply the policy
    // over the typed price.
    UpdateButtons(true);
}

void CClientTicketPrices::Undo()
{
    if (m_Undo.empty())
        return;
    const UNDOENTRY entry = m_Undo.back();
    // The entry is taken off before anything else, even if the price can then not be restored.
    // UndoAll relies on this: each call shortens the stack by one, so its loop ends.
    m_Undo.pop_back();
    ShowUndoButtons();
    const int nHigh = static_cast<int>(entry.dwValue >> 16);
    const int nLow = static_cast<int>(entry.dwValue & 0xFFFF);
    if (entry.byKind == UNDOENTRY::SELECTION) {
        m_bWholeGround = false;
        // No new undo step is pushed here, otherwise undoing would keep refilling the stack.
        SelectSection(nHigh, nLow, false);
        return;
    }
    CSaveGame* pHuman = Human();
    // A price entry does not name its row; it belongs to the row selected at this moment, which
    // SetPrice and the order of the stack make the right one.
    const int nRow = m_pSections ? m_pSections->GetSelection() : -1;
    if (!pHuman || nRow < 0 || nHigh < kFirstPriceColumn || nHigh >= kFirstPriceColumn + kPriceKinds)
        return;
    const auto dwRow = static_cast<uint32_t>(m_pSections->GetItemData(nRow));
    pHuman->SetStandTicketPrice(nHigh - kFirstPriceColumn, static_cast<int>(dwRow >> 16),
                                static_cast<int>(dwRow & 0xFFFF), static_cast<uint16_t>(nLow), 1.0f);
    m_pSections->SetColumnText(nRow, nHigh, Money(nLow).c_str());
}

void CClientTicketPrices::UndoAll()
{
    while (!m_Undo.empty())
        Undo();
}

// With bReset the policy first becomes manual, as after a typed price. A manual policy offers the
// policy button if the club employs a commercial manager; any other policy hides it, sets the
// prices itself and drops the undo steps, whose old prices no longer apply.
void CClientTicketPrices::UpdateButtons(bool bReset)
{
    CSaveGame* pHuman = Human();
    if (!pHuman)
        return;
    if (bReset)
        pHuman->SetDelegation(kPolicyDelegation, POLICY_MANUAL);
    if (pHuman->GetDelegation(kPolicyDelegation) == POLICY_MANUAL) {
        const CClubDatabase* pClub = pHuman->GetClub();
        ShowButton(*this, ID_POLICY, pClub && pClub->GetStaffCount(kCommercialManager) > 0);
    }
    else {
        m_Undo.clear();
        pHuman->ApplyTicketPolicy();
        ShowButton(*this, ID_POLICY, false);
    }
    ShowUndoButtons();
    pHuman->GetNotices().ClearResolvedNotices();
}

// Draws the takings and crowds of the current choice for the season's home matches. Without a
// choice the axes are drawn with no points.
void CClientTicketPrices::SetupGraph()
{
    m_TakingsPoints.clear();
    m_CrowdPoints.clear();
    CSaveGame* pHuman = Human();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (!m_pGraph || !pClub || !pDatabase)
        return;
    // The season's home matches: the league's, then the cup and friendly
    // fixtures at home drawn so far.
    int nSlots = 0;
    // Half of a club's league matches are at home: 18 clubs meeting twice give 17 * 2 / 2 = 17
    // slots. With 12 clubs and three meetings, 33 / 2 is rounded down to 16.
    if (const CDivisionDatabase* pDivision = pClub->m_pDivision)
        nSlots = std::max(pDivision->GetClubCount() - 1, 0) * pDivision->GetMeetings() / 2;
    // A cup or friendly fixture counts when the club is the home side and plays on its own ground,
    // so one moved to another ground adds no slot.
    auto countHome = [&](const CXList& fixtures) {
        for (const CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
            if (p->GetHomeClubID() == pClub->m_wClubId && p->GetGroundID() == pClub->m_wHomeGroundId)
                ++nSlots;
    };
    if (pClub->m_pCountry)
        countHome(pClub->m_pCountry->GetCupFixtures());
    countHome(pDatabase->GetCupFixtures());

    if (m_nSelPosition != kNoPosition)
        for (const HOMEMATCHSTANDS& match : m_HomeMatches) {
            // A match without its record or stand block has no point.
            if (!match.bHasStands)
                continue;
            double dTakings = 0.0, dCrowd = 0.0;
            if (m_bWholeGround) {
                int nPaying = 0;
                // For the whole ground the crowd is a sum but the takings are an average over the
                // sections that took money. Takings of 3000, 5000 and 0 give 8000 / 2 = 4000;
                // crowds of 200, 300 and 0 give 500. With no takings at all the result is 0
                // instead of a division by zero.
                for (int e = 0; e < MATCH_STAND_ENTRIES; ++e) {
                    dTakings += match.adwTakings[e];
                    nPaying += match.adwTakings[e] != 0 ? 1 : 0;
                    dCrowd += match.awCrowd[e];
                }
                dTakings = nPaying ? dTakings / nPaying : 0.0;
            }
            else {
                dTakings = match.adwTakings[Entry(m_nSelPosition, m_nSelSection)];
                dCrowd = match.awCrowd[Entry(m_nSelPosition, m_nSelSection)];
            }
            m_TakingsPoints.push_back(dTakings);
            m_CrowdPoints.push_back(dCrowd);
        }
    // The axis never has fewer slots than points, and at least one, even for a club without a
    // division or fixtures.
    nSlots = std::max({nSlots, static_cast<int>(m_TakingsPoints.size()), 1});

    RestoreBackground(kGraphLeft, kGraphTop, kGraphRight - kGraphLeft, kGraphBottom - kGraphTop);
    m_pGraph->Clear();
    m_pGraph->SetUp(GRAPH_LEFT_CURRENCY | GRAPH_RIGHT_AXIS_DRAWN, kAxisColour, kAxisColour, 0.0, kAxisColour,
                    kAxisColour);
    // A slot for each home match; the money on the left, the crowd on the right.
    m_pGraph->SetXAxis(nSlots, 4, 4, nSlots);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_TAKINGS, 2, kTakingsColour, GRAPH_LINE_WITH_POINTS, true,
                        false, 0.0, 0);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_CROWD, 2, kCrowdColour, GRAPH_LINE_WITH_POINTS, false, false,
                        0.0, 0);
    for (size_t i = 0; i < m_TakingsPoints.size(); ++i) {
        m_pGraph->AddValue(LINE_TAKINGS, m_TakingsPoints[i]);
        m_pGraph->AddValue(LINE_CROWD, m_CrowdPoints[i]);
    }
    // The floor keeps the axis from collapsing when there are no points or just small ones: it
    // then reaches 1000 for takings and 100 for crowds. The cap at 2.0e9 keeps the cast within an
    // int.
    auto highest = [](const std::vector<double>& values, double dFloor) {
        double d = dFloor;
        for (double v : values)
            d = std::max(d, v);
        return static_cast<int>(std::min(d, 2.0e9));
    };
    m_pGraph->SetYRange(0, highest(m_TakingsPoints, 1000.0), 0, highest(m_CrowdPoints, 100.0), false, true, true);
    for (const auto& [dwID, nLine] : {std::pair{ID_SHOW_TAKINGS, LINE_TAKINGS}, std::pair{ID_SHOW_CROWD, LINE_CROWD}}) {
        const auto* pToggle = dynamic_cast<CXButton*>(FindControl(dwID));
        // A checked toggle hides its line; a toggle that is missing leaves the line shown.
        m_pGraph->SetSeriesHidden(nLine, pToggle && pToggle->m_bChecked);
    }
    m_pGraph->Draw();
    m_pGraph->Show(true, true);
}

void CClientTicketPrices::DrawOutline()
{
    plat::Rect rc;
    if (m_bWholeGround)
        rc = {kPitchLeft, kPitchTop, kPitchRight, kPitchBottom};
    else if (m_nSelPosition != kNoPosition)
        rc = GetSectionRect(m_nSelPosition, m_nSelSection);
    // Clipped to the picture while still in client coordinates. An empty rectangle ends up with
    // its left edge at 350 and its right edge at 0, so the test below returns without drawing.
    rc = {std::max<int32_t>(rc.left, kPictureLeft), std::max<int32_t>(rc.top, kPictureTop),
          std::min<int32_t>(rc.right, kPictureRight), std::min<int32_t>(rc.bottom, kPictureBottom)};
    CXSurface* pScreen = GetScreenSurface();
    if (rc.right <= rc.left || rc.bottom <= rc.top || !pScreen || !pScreen->m_pSurface)
        return;
    // Moved to screen coordinates; the 1 taken off right and bottom puts the lines on the last
    // pixel inside the area.
    rc = {rc.left + m_nLeft, rc.top + m_nTop, rc.right + m_nLeft - 1, rc.bottom + m_nTop - 1};
    // Marks three pixels long that creep along the edges.
    const int nPhase = std::abs(static_cast<int>(plat::milliseconds() / 120 % 6) - 3);
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    for (int x = rc.left + nPhase; x + 2 <= rc.right; x += 6) {
        DrawLine(pDC, x, rc.top, x + 2, rc.top, kOutlineColour, 2, plat::PS_SOLID);
        DrawLine(pDC, x, rc.bottom, x + 2, rc.bottom, kOutlineColour, 2, plat::PS_SOLID);
    }
    for (int y = rc.top + nPhase; y + 2 <= rc.bottom; y += 6) {
        DrawLine(pDC, rc.left, y, rc.left, y + 2, kOutlineColour, 2, plat::PS_SOLID);
        DrawLine(pDC, rc.right, y, rc.right, y + 2, kOutlineColour, 2, plat::PS_SOLID);
    }
    // The context taken above has to be given back on the way out; there is no return between the
    // two calls.
    pScreen->m_pSurface->releaseDC(pDC);
}

void CClientTicketPrices::OnPaint()
{
    CGameClient::OnPaint();
    // A game being loaded repaints the screen while its records are gone.
    if (Human())
        DrawOutline();
}

// Turns a click on the plan into a choice: the pitch means the whole ground, a section with a row
// means that section, and any other spot in the picture clears the choice. Clicks outside the
// picture are left to the base class.
void CClientTicketPrices::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    if (x < kPictureLeft || x >= kPictureRight || y < kPictureTop || y >= kPictureBottom)
        return;
    if (Inside({kPitchLeft, kPitchTop, kPitchRight, kPitchBottom}, x, y)) {
        // Set before the call, so that SelectSection leaves the list's row alone and the graph
        // adds up the whole ground. No undo step is pushed for this choice.
        m_bWholeGround = true;
        SelectSection(0, 0, false);
        return;
    }
    // Sections are tried from the pitch outwards. Where areas overlap, the inner one is found
    // first, and that is the band painted on top at this spot.
    for (int p = 0; p < STAND_SIDES; ++p)
        for (int s = 0; s < STAND_SECTIONS; ++s)
            if (m_apSectionRecord[Entry(p, s)] && Inside(m_arcSection[Entry(p, s)], x, y)) {
                m_bWholeGround = false;
                SelectSection(p, s, true);
                return;
            }
    m_bWholeGround = false;
    SelectSection(kNoPosition, 0, true);
}

void CClientTicketPrices::OnSelChange(uint32_t dwID)
{
    // Changes made while m_bFilling is set go to the base class and do not alter the choice or the
    // undo stack.
    if (dwID != ID_SECTIONS || m_bFilling || !m_pSections) {
        CGameClient::OnSelChange(dwID);
        return;
    }
    const int nRow = m_pSections->GetSelection();
    if (nRow < 0)
        return;
    const auto dwRow = static_cast<uint32_t>(m_pSections->GetItemData(nRow));
    m_bWholeGround = false;
    SelectSection(static_cast<int>(dwRow >> 16), static_cast<int>(dwRow & 0xFFFF), true);
}

void CClientTicketPrices::OnListNotify(uint32_t dwID)
{
    // The list's edit popup holds the typed text along with the row and column it belongs to.
    // Notices from any other source end here.
    const CXEditPopup* pEdit = m_pSections ? m_pSections->CellEditPopup() : nullptr;
    if (dwID != EDIT_POPUP_SCREEN_ID || !pEdit)
        return;
    // Text without a number leaves the price as it was.
    if (!std::any_of(pEdit->Text(), pEdit->Text() + std::strlen(pEdit->Text()),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return;
    // The typed amount is in the shown currency; prices are kept as stored.
    const double dPrice = MoneyValueFromText(pEdit->Text(), 0);
    // Clamped while still a double, so a huge amount cannot overflow the cast; 70000 becomes
    // 65535. Any fraction left is cut off.
    SetPrice(pEdit->m_nRow, pEdit->m_nColumn, static_cast<int>(std::clamp(dPrice, 0.0, 65535.0)));
}

void CClientTicketPrices::OnClicked(uint32_t dwID)
{
    // The policy and undo buttons are dealt with here first; what remains is the graph's toggles
    // and the base class's own controls.
    if (choice_question::OnBottomButton(dwID, kBottomButtons, [this] { Undo(); }))
        return;
    switch (dwID) {
    case ID_SHOW_TAKINGS:
    case ID_SHOW_CROWD:
        CGameClient::OnClicked(dwID);
        // The graph reads the toggles' checked state when it is drawn, so it is set up after the
        // base class has handled the click.
        SetupGraph();
        return;
    default:
        CGameClient::OnClicked(dwID);
        return;
    }
}

// Deals with the answers to the two questions the bottom buttons ask, the choice of a policy and
// undoing everything. Any other message box goes to the base class.
void CClientTicketPrices::OnEndMessageBoxPopup()
{
    const bool bAnswered = choice_question::OnAnswer(
        GetGameMessageBox(), kBottomButtons,
        [this](int nChoice) {
            CSaveGame* pHuman = Human();
            if (!pHuman || nChoice < 0)
                return;
            pHuman->SetDelegation(kPolicyDelegation, static_cast<uint8_t>(POLICY_RAISE + nChoice));
            // Applies the new policy and empties the undo stack. It has to come before
            // FillSections, which reads the prices into the rows.
            UpdateButtons(false);
            const int nPosition = m_nSelPosition, nSection = m_nSelSection;
            FillSections();
            // Refilling the list loses its selected row, so the earlier choice is made again,
            // without an undo step.
            if (nPosition != kNoPosition)
                SelectSection(nPosition, nSection, false);
        },
        [this] { UndoAll(); });
    if (!bAnswered)
        CGameClient::OnEndMessageBoxPopup();
}

void CClientTicketPrices::OnPrint() { PrintControl(ID_SECTIONS); }
