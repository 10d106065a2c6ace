/*
 * Builds and paints the bar along the top of the game: background, labels, kits, weather, bank
 * balance and a row of drop-down selectors. OnInitDialog creates the labels, scroll bars and boxes
 * hidden; SetMode then picks a background and a set of labels and ends in Update, which paints
 * what the mode calls for. SetSelectors lays out the boxes a screen asks for and fills country,
 * division and club in that order, since each list is read from the choice in the one before. A
 * change by the user goes through OnSelChange, which refills the dependent lists before the
 * current client hears of it. The kit and venue pictures are shared at file level, loaded by
 * OnInitDialog and freed by OnDestroy.
 */
#include "shell/CGameTitlebar.h"

#include "shell/CGame.h"
#include "shell/FormattingFunctions.h"
#include "shell/KitClash.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenAnimation.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/clubs/KitColourPalette.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/countries/CPlayOffTemplates.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "shell/CTableText.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <set>

CGameTitlebar* g_pTitlebar = nullptr;

namespace {

constexpr COLORREF kLabelColour = 0xADFDFF;

enum : uint32_t {
    LABEL_HEADLINE = 939,
    LABEL_HOME_CLUB = 1145,
    LABEL_AWAY_CLUB = 1146,
    LABEL_HOME_MANAGER = 1147,
    LABEL_AWAY_MANAGER = 1148,
    LABEL_BANK = 1101,
    LABEL_DATE = 1149,
    LABEL_WEATHER = 1083,
    LABEL_NEXT_MATCH_DATE = 1150,
    LABEL_MATCH_HOME = 1154,
    LABEL_MATCH_AWAY = 1155,
    LABEL_TEXT_LINE = 1153,
    LABEL_SECOND_LINE = 1156,
};

struct LabelLayout {
    uint32_t dwID;
    int x, y, nWidth, nHeight;
    bool bLarge;
    uint8_t byAlignment;
};

// The bank's balance holds a rich club's in every currency (125,100,000k);
// the home side's labels beside it end where they did.
constexpr int kBankWidth = 80;
// The home labels start two pixels inside the bank box and run to 230, which is also where the
// home kit is drawn, so they are 230 - 78 = 152 pixels wide. Widening the bank box narrows them by
// the same amount.
constexpr int kHomeSideLeft = kBankWidth - 2;
constexpr int kHomeSideRight = 230;
// Several rows share the same ground: the next match date and the second line have one rectangle,
// and the headline lies across the middle of the others. That works because no list below shows
// two overlapping labels together; keep to that when adding a label to a mode.
const LabelLayout kLabels[CGameTitlebar::kLabelCount] = {
    {LABEL_HEADLINE, 210, 14, 184, 16, false, 6},
    {LABEL_HOME_CLUB, kHomeSideLeft, 6, kHomeSideRight - kHomeSideLeft, 16, false, 2},
    {LABEL_AWAY_CLUB, 372, 6, 160, 16, false, 0},
    {LABEL_HOME_MANAGER, kHomeSideLeft, 24, kHomeSideRight - kHomeSideLeft, 16, false, 2},
    {LABEL_AWAY_MANAGER, 372, 24, 160, 16, false, 0},
    {LABEL_BANK, 0, 4, kBankWidth, 16, false, 2},
    {LABEL_DATE, 576, 4, 58, 16, false, 2},
    {LABEL_WEATHER, 533, 4, 48, 16, false, 0},
    {LABEL_NEXT_MATCH_DATE, 259, 26, 84, 16, false, 6},
    {LABEL_MATCH_HOME, 70, 4, 160, 18, true, 2},
    {LABEL_MATCH_AWAY, 372, 4, 160, 18, true, 0},
    {LABEL_TEXT_LINE, 259, 6, 84, 16, false, 6},
    {LABEL_SECOND_LINE, 259, 26, 84, 16, false, 6},
};

// The lists are passed on as bare pointers, so each must end in 0 to mark where it stops.
const uint32_t kModeOne[] = {LABEL_HEADLINE, 0};
const uint32_t kJobless[] = {LABEL_HEADLINE, LABEL_DATE, LABEL_WEATHER, 0};
const uint32_t kFixture[] = {LABEL_HOME_CLUB, LABEL_HOME_MANAGER, LABEL_AWAY_CLUB, LABEL_AWAY_MANAGER, LABEL_DATE,
                             LABEL_NEXT_MATCH_DATE, LABEL_BANK, LABEL_WEATHER, 0};
const uint32_t kClubOnly[] = {LABEL_HEADLINE, LABEL_DATE, LABEL_BANK, LABEL_WEATHER, 0};
const uint32_t kMatch[] = {LABEL_MATCH_HOME, LABEL_MATCH_AWAY, LABEL_TEXT_LINE, LABEL_SECOND_LINE, LABEL_DATE,
                           LABEL_WEATHER, LABEL_HOME_MANAGER, LABEL_AWAY_MANAGER, 0};

struct BlockSpec {
    const char* pszBitmap;
    int x, y;
};
// The position in this table is the kind passed to SetBlock, and Update also walks kinds 0 to 3 in
// a loop. Moving or inserting an entry changes what those calls draw.
const BlockSpec kBlocks[] = {
    {"blkDate.bmp", 532, 5}, {"blkBank.bmp", 0, 5}, {"blkBank.bmp", 0, 27},
    {"blkTeams.bmp", 77, 6}, {"blkMang.bmp", 77, 6},
};

// The kit strip and its shading mask, while the bar lives.
CXSurface* s_pKitStrip = nullptr;
CXSurface* s_pKitMask = nullptr;
// Kit cells are square. The home kit covers x 230 to 254 and the away kit 348 to 372, so the away
// labels, which start at 372, sit flush against it.
constexpr int kKitCell = 24;
constexpr int kHomeKitX = 230;
constexpr int kAwayKitX = 348;
constexpr int kKitY = 12;

// The next fixture's competition byte: none (a league match), a friendly,
// else a cup's type.
constexpr uint8_t kNoCompetition = 255;
constexpr uint8_t kFriendlyCompetition = 200;
constexpr int kVenueCellWidth = 20;
constexpr int kVenueCellHeight = 16;
constexpr int kVenueX = 293;
constexpr int kVenueY = 9;
// The venue pictures, while the bar lives.
CXSurface* s_pVenueIcons = nullptr;

void DrawVenueIcon(CXSurface* pTarget, uint8_t byCompetition)
{
    // Nothing is drawn when the strip did not load or the target has no surface, so callers need
    // not check either.
    if (!s_pVenueIcons || !s_pVenueIcons->m_pSurface || !pTarget || !pTarget->m_pSurface)
        return;
    // The cells from the top: a friendly, a cup tie, a league match.
    const int nCellY = byCompetition == kNoCompetition       ? 2 * kVenueCellHeight
                       : byCompetition == kFriendlyCompetition ? 0
                                                               : kVenueCellHeight;
    // The cell is cut from a vertical strip. A league match gives nCellY = 2 * 16 = 32 and so rows
    // 32 to 48, which means the strip must be at least 48 high for that picture to appear.
    const plat::Rect rcCell{0, nCellY, kVenueCellWidth, nCellY + kVenueCellHeight};
    if (s_pVenueIcons->m_nHeight < rcCell.bottom || s_pVenueIcons->m_nWidth < rcCell.right)
        return;
    pTarget->m_pSurface->bltFast(kVenueX, kVenueY, *s_pVenueIcons->m_pSurface, &rcCell,
                                 plat::BLTFAST_WAIT | plat::BLTFAST_NOCOLORKEY);
}


// The selectors by id (1 to 27): control id, width, the bottom of the
// opened list and the scroll bar (0 none, else 1 to 3). The date box is wide
// enough for a whole date in the small font.
struct SelectorLayout {
    uint32_t dwID;
    int nWidth;
    // This is a y position in the bar and not a height. With the boxes at y 68, a bottom of 228
    // leaves 160 pixels for the box and its opened list, well past the bar's own 85 rows.
    int nListBottom;
    int nScrollBar;
};
// The competition selector (19) holds the longest cup name in the game's
// smallest face; the stage selector (25) a round's stage in every language.
constexpr SelectorLayout kSelectors[CGameTitlebar::SELECTOR_LAST + 1] = {
    {0, 0, 0, 0},       {1138, 110, 228, 0}, {1139, 110, 228, 0}, {1140, 110, 228, 0}, {1142, 70, 388, 1},
    {1143, 62, 388, 1}, {1141, 90, 228, 2},  {795, 90, 228, 0},   {789, 90, 228, 0},   {790, 90, 228, 3},
    {791, 90, 228, 0},  {792, 90, 228, 0},   {793, 90, 228, 0},   {794, 90, 228, 0},   {1144, 110, 228, 0},
    {797, 110, 228, 0}, {798, 110, 228, 0},  {796, 110, 228, 0},  {799, 110, 228, 0},  {800, 140, 228, 0},
    {801, 110, 228, 0}, {802, 90, 228, 0},   {803, 110, 228, 0},  {804, 110, 228, 0},  {805, 110, 228, 0},
    {806, 90, 388, 0},  {807, 90, 228, 0},   {808, 90, 228, 0},
};
// Indexed by a selector's nScrollBar less one. Selectors 4 and 5 both name bar 1 and so share one
// control, which suits them only as long as their lists are not open together.
constexpr uint32_t kSelectorScrollBars[3] = {901, 902, 903};
// Every box is created at this x; SetSelectors later moves the shown ones sideways and leaves
// their y as it is.
constexpr int kSelectorX = 348;
constexpr int kSelectorY = 68;
constexpr int kSelectorLeftEdge = 10;
constexpr int kSelectorRightEdge = 512;
// The widest gap between two boxes; SetSelectors narrows it when the row is crowded.
constexpr int kSelectorGap = 24;
constexpr int kSelectorLabelRise = 18;
constexpr int kSelectorLabelSet = 89;
constexpr int kSelectorTextSet = 10;
constexpr int kWordsSet = 114;
constexpr int kAllWord = 15;
constexpr int kCountryNameSet = 92;
constexpr COLORREF kSelectorRowColour = 0xFFFFFF;
// The small pictures beside a match day: a play-off day, a friendly.
constexpr const char* kFixtureMarker = "icnPOff.bmp";
constexpr const char* kEventMarker = "icnFrien.bmp";

// One column as wide as its box, for each box width in use; the tables live
// as long as the lists.
const LISTCOLUMN* ColumnsForWidth(int nWidth)
{
    static const LISTCOLUMN k62[] = {{.nLeft = 0, .nRight = 62, .nTextMargin = 6, .bHot = 1}, LISTCOLUMN_END_ROW};
    static const LISTCOLUMN k70[] = {{.nLeft = 0, .nRight = 70, .nTextMargin = 6, .bHot = 1}, LISTCOLUMN_END_ROW};
    static const LISTCOLUMN k90[] = {{.nLeft = 0, .nRight = 90, .nTextMargin = 6, .bHot = 1}, LISTCOLUMN_END_ROW};
    static const LISTCOLUMN k110[] = {{.nLeft = 0, .nRight = 110, .nTextMargin = 6, .bHot = 1}, LISTCOLUMN_END_ROW};
    static const LISTCOLUMN k140[] = {{.nLeft = 0, .nRight = 140, .nTextMargin = 6, .bHot = 1}, LISTCOLUMN_END_ROW};
    // A width with no table of its own falls back to the 110 column. A new box width in kSelectors
    // therefore needs a table and a case here, or its column will not match its box.
    switch (nWidth) {
    case 62:
        return k62;
    case 70:
        return k70;
    case 90:
        return k90;
    case 140:
        return k140;
    default:
        return k110;
    }
}

// A division's row data: its id one up, so that no division reads as "all".
uint32_t DivisionData(const CDivisionDatabase* pDivision) { return pDivision ? pDivision->m_byDivisionId + 1u : 0; }

// Empties a selector for filling (null stays null); AfterFill shows what it
// holds.
CXComboBox* BeforeFill(CXComboBox* pBox)
{
    if (pBox) {
        pBox->StartRefill();
    }
    return pBox;
}
// Callers add this row after sorting, so it stays at the end instead of being filed among the
// names. If the word is missing from the text table the row is still added, empty but with its
// data.
void AddAllRow(CXComboBox* pBox)
{
    const char* pszAll = GetTableText(kWordsSet, kAllWord);
    pBox->SetItemData(pBox->AddString(kSelectorRowColour, "%s", pszAll ? pszAll : ""), CGameTitlebar::kAllRowData);
}
void AfterFill(CXComboBox* pBox)
{
    // Every refill ends on the first row, so the earlier choice is lost. A caller that wants a
    // particular row must pick it with SelectQuietly after the fill. An empty box gets no
    // selection.
    pBox->SetAutoRedraw(true);
    pBox->UpdateScrollBar();
    if (pBox->GetCount() > 0)
        pBox->SetSelection(0);
    pBox->Redraw();
}

// Gives an empty string when there is no club or no manager, so the result can go straight to a
// %s.
const char* ManagerShortName(const CClubDatabase* pClub)
{
    const CManagerDatabase* pManager = pClub ? pClub->GetManager() : nullptr;
    return pManager ? pManager->GetShortName() : "";
}

}  // namespace

CGameTitlebar::CGameTitlebar()
{
    m_wScreenID = SCREEN_TITLEBAR;
    SetClientRect(160, 0, 640, 85);
}

// The global pointer is cleared only if it still refers to this bar, so destroying an old bar does
// not wipe out a newer one.
CGameTitlebar::~CGameTitlebar()
{
    // The icons were set up on the strip, so they go before it. OnInitDialog and OnDestroy keep
    // the same order.
    m_WeatherIcons.clear();
    delete m_pWeatherStrip;
    if (g_pTitlebar == this)
        g_pTitlebar = nullptr;
}

void CGameTitlebar::ConstructScreen()
{
    delete m_pBackground;
    m_pBackground = LoadMainArchiveBitmap("Toolbar1.bmp", false);
}

bool CGameTitlebar::OnInitDialog()
{
    // No real mode is -1, so the first SetMode after this counts as a change and loads its own
    // background, whatever mode the bar was in before.
    m_nMode = -1;
    FreeScreenAnimation();
    ConstructScreen();
    CXClient::OnInitDialog();
    // Old pictures are deleted before loading, so the dialog can be initialised again without
    // leaking them.
    delete s_pKitStrip;
    delete s_pKitMask;
    s_pKitStrip = LoadMainArchiveBitmap("Shirts.bmp", true);
    s_pKitMask = LoadMainArchiveBitmap("mskShrt.bmp", true);
    m_WeatherIcons.clear();
    delete m_pWeatherStrip;
    m_pWeatherStrip = LoadMainArchiveBitmap("icnWethr.bmp", true);
    delete s_pVenueIcons;
    s_pVenueIcons = LoadMainArchiveBitmap("icnVs.bmp", false);
    // Strip rows 9 and 10 are skipped, which leaves twelve icons: indexes 0 to 8 are rows 0 to 8,
    // and indexes 9 to 11 are rows 11 to 13. DrawWeather counts on exactly this order and number.
    // If the strip fails to load the list stays empty and no weather is drawn.
    if (m_pWeatherStrip)
        for (int nRow : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}) {
            auto pIcon = std::make_unique<CXAnimation>();
            pIcon->Setup(m_pWeatherStrip, 24, 16, 0, 16 * nRow, 1, 1);
            m_WeatherIcons.push_back(std::move(pIcon));
        }
    for (const LabelLayout& label : kLabels) {
        auto* pLabel = static_cast<CXStatic*>(
            AddControlXYWH(XCONTROL_STATIC, label.x, label.y, label.nWidth, label.nHeight, label.dwID, nullptr));
        if (!pLabel)
            continue;
        pLabel->m_hFont = label.bLarge ? g_hLargeFont : g_hSmallFont;
        pLabel->m_byAlignment = label.byAlignment;
        pLabel->m_bFrame = 0;
        pLabel->m_bShadow = 1;
        // The headline is written over the picture that DrawManagerLabel lays down just before it,
        // so this label leaves its background alone.
        pLabel->m_bClearBackground = label.dwID == LABEL_HEADLINE ? 0 : 1;
        pLabel->m_crText = kLabelColour;
    }
    // The scroll bars are made before the boxes because SetUp takes a pointer to the bar a box
    // uses. A bar that could not be created stays null here and is passed on as null.
    CXScrollBar* apBars[3] = {};
    for (int i = 0; i < 3; ++i) {
        apBars[i] = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 30, kSelectorScrollBars[i], nullptr));
        // Each bar gets its own pair of numbers: 885 and 886 for the first, 887 and 888 for the
        // second, 889 and 890 for the third.
        if (apBars[i])
            apBars[i]->Create(885 + 2 * static_cast<uint32_t>(i), 886 + 2 * static_cast<uint32_t>(i), 16, false, 0);
    }
    // Selector ids start at 1; entry 0 of the table is padding, so that an id can be used directly
    // as an index.
    for (int nSelector = 1; nSelector <= SELECTOR_LAST; ++nSelector) {
        const SelectorLayout& layout = kSelectors[nSelector];
        const int nRight = kSelectorX + layout.nWidth;
        auto* pBox = static_cast<CXComboBox*>(
            AddControl(XCONTROL_COMBOBOX, kSelectorX, kSelectorY, nRight, layout.nListBottom, layout.dwID, nullptr));
        // A failed creation is stored as null, which GetSelector hands on; its users treat that
        // like an unknown id.
        m_apSelectors[nSelector] = pBox;
        if (!pBox)
            continue;
        pBox->SetUp(16, 6, g_hSmallFont, 3, true, layout.nScrollBar ? apBars[layout.nScrollBar - 1] : nullptr, false,
                    nullptr, false, 2, false, false, true);
        pBox->SetUpColumns(kSelectorX, kSelectorY, nRight, layout.nListBottom, ColumnsForWidth(layout.nWidth), false,
                           false, 16, false);
        pBox->m_crCellFill = 0x70564C;
        pBox->m_crCellLight = 0xE7BFB3;
        pBox->m_crCellDark = 0x533830;
        pBox->SetAutoRedraw(true);
    }
    // The texts come from a fixed table and not from the loaded database, so this list can be
    // filled once here. The country, division, club and date lists wait until they are shown or a
    // choice is made.
    FillTextSelector();
    ShowAllControls(false);
    return true;
}

// Returns null for an id outside 1 to SELECTOR_LAST as well as for a box that was never created,
// so one null check covers both.
CXComboBox* CGameTitlebar::GetSelector(int nSelector) const
{
    return nSelector >= 1 && nSelector <= SELECTOR_LAST ? m_apSelectors[nSelector] : nullptr;
}

uint32_t CGameTitlebar::GetSelectorControlID(int nSelector)
{
    return nSelector >= 1 && nSelector <= SELECTOR_LAST ? kSelectors[nSelector].dwID : 0;
}

bool CGameTitlebar::IsSelectorShown(int nSelector) const
{
    const CXComboBox* pBox = GetSelector(nSelector);
    return pBox && pBox->m_bVisible;
}

// Replaces the whole row: every box is hidden, the strip is wiped, and then the listed ones are
// placed, labelled and shown. Match day and date lists are not filled here; SelectDivision and
// RefillAfter do that, and they skip boxes that are not shown, so call this before them.
void CGameTitlebar::SetSelectors(std::initializer_list<int> selectors)
{
    for (CXComboBox* pBox : m_apSelectors)
        if (pBox)
            pBox->Show(false, true);
    // The label strips of the earlier screen's selectors go too.
    const int nStripTop = kSelectorY - kSelectorLabelRise;
    // The labels are painted into the bar's surface and are not controls, so hiding the boxes
    // leaves them behind. The wipe runs from 68 - 18 = 50 down to the bottom of the bar.
    RestoreBackground(0, nStripTop, Width(), Height() - nStripTop);
    // Right to left: the last listed stands rightmost. A row too wide for
    // the strip closes its gaps up rather than run off its left edge.
    int nWidths = 0, nShown = 0;
    for (int nSelector : selectors)
        if (const CXComboBox* pBox = GetSelector(nSelector)) {
            nWidths += pBox->Width();
            ++nShown;
        }
    const int nRoom = kSelectorRightEdge - kSelectorLeftEdge - nWidths;
    // Four boxes of 110 leave 502 - 440 = 62 pixels, and 62 / 3 gives a gap of 20, which puts them
    // at x 402, 272, 142 and 12. Three such boxes would have 172 / 2 = 86 to spare and get the
    // full 24. The test for more than one box also prevents a division by zero.
    const int nGap = nShown > 1 ? std::clamp(nRoom / (nShown - 1), 0, kSelectorGap) : kSelectorGap;
    int x = kSelectorRightEdge;
    for (auto it = std::rbegin(selectors); it != std::rend(selectors); ++it) {
        CXComboBox* pBox = GetSelector(*it);
        // An id without a box takes up no room, because the width sum above skipped it by the same
        // test.
        if (!pBox) {
            DebugLog(0, "[CGameTitlebar::SetSelectors] Unknown SELECTOR_? !");
            continue;
        }
        x -= pBox->Width();
        pBox->Move(x, pBox->m_nTop, pBox->Width(), pBox->Height(), false);
        const char* pszLabel = GetTableText(kSelectorLabelSet, *it);
        DrawSelectorLabel(pBox, pszLabel ? pszLabel : "");
        x -= nGap;
        pBox->Show(true, true);
    }
    // The order matters: the division list is read from the selected country and the club list
    // from the selected division. Filled the other way round, a list would reflect a choice that
    // is about to be reset.
    if (IsSelectorShown(SELECTOR_COUNTRY))
        FillCountrySelector(m_bCountryAddAll);
    if (IsSelectorShown(SELECTOR_DIVISION))
        FillDivisionSelector(m_bDivisionAddAll);
    if (IsSelectorShown(SELECTOR_CLUB))
        FillClubSelector();
}

// Paints a heading directly into the bar's surface, 18 pixels above the box and as wide as it. If
// the frame picture is missing the text is still written, on the plain background.
void CGameTitlebar::DrawSelectorLabel(const CXComboBox* pBox, const char* pszText)
{
    CXSurface* pFrame = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnSort.bmp") : nullptr;
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    const int nLeft = pBox->m_nLeft, nTop = pBox->m_nTop - kSelectorLabelRise;
    if (pFrame && pFrame->m_pSurface)
        DrawHeaderCell(*m_pDrawingSurface->m_pSurface, nLeft, nTop, pBox->Width(), *pFrame->m_pSurface, 0);
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    pDC->selectFont(g_hSmallFont);
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->setTextColor(0xFFFFFF);
    pDC->textOut(nLeft + 5, nTop + 1, pszText);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

void CGameTitlebar::OnSelChange(uint32_t dwID)
{
    // Zero stands for not found, which is free because real ids start at 1. Controls that are not
    // selectors are ignored.
    int nSelector = 0;
    for (int i = 1; i <= SELECTOR_LAST; ++i)
        if (kSelectors[i].dwID == dwID)
            nSelector = i;
    if (nSelector == 0)
        return;
    // The dependent lists are refilled first, so that when the client reads the selected division,
    // club or date it gets values that belong to the new choice.
    RefillAfter(nSelector);
    if (g_pCurrentClient)
        g_pCurrentClient->OnSelChange(dwID);
}

// The comparisons lean on the numeric order of the SELECTOR_ values: an id up to SELECTOR_DIVISION
// refreshes the clubs, and one up to SELECTOR_CLUB refreshes the match days and dates. Renumbering
// the selectors changes which lists follow which. The division list comes first because the later
// fills read its selection.
void CGameTitlebar::RefillAfter(int nSelector)
{
    if (nSelector == SELECTOR_COUNTRY && IsSelectorShown(SELECTOR_DIVISION))
        FillDivisionSelector(m_bDivisionAddAll);
    if (nSelector <= SELECTOR_DIVISION && IsSelectorShown(SELECTOR_CLUB))
        FillClubSelector();
    if (nSelector <= SELECTOR_CLUB) {
        if (IsSelectorShown(SELECTOR_MATCH_DAY))
            FillMatchDaySelector();
        if (IsSelectorShown(SELECTOR_DATE))
            FillDateSelector();
    }
}

// Picks the row that carries the given data. When the box or the row does not exist the selection
// stays as it was. Nothing that depends on the box is refilled, so callers such as SelectDivision
// do that themselves.
void CGameTitlebar::SelectQuietly(int nSelector, uint32_t dwData)
{
    CXComboBox* pBox = GetSelector(nSelector);
    const int nRow = pBox ? pBox->FindItemData(dwData) : -1;
    if (nRow < 0)
        return;
    pBox->ShowSelection(nRow);
}

// Points the selectors at a club, working from country to division to club. A null club, or one
// without a division, leaves everything as it stands.
void CGameTitlebar::SetSelectorItems(const CClubDatabase* pClub)
{
    const CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : nullptr;
    if (!pDivision)
        return;
    SelectDivision(pDivision);
    if (IsSelectorShown(SELECTOR_CLUB)) {
        FillClubSelector();
        // This must follow the refill, which has just put the box back on its first row.
        SelectQuietly(SELECTOR_CLUB, pClub->GetID());
    }
}

// Null selects the row for all and refills nothing. Otherwise the country is chosen first, because
// the division list holds just that country's divisions and the wanted row may not exist until it
// is rebuilt. The club list is left to the caller, as in SetSelectorItems.
void CGameTitlebar::SelectDivision(const CDivisionDatabase* pDivision)
{
    if (!pDivision) {
        SelectQuietly(SELECTOR_DIVISION, kAllRowData);
        return;
    }
    if (pDivision->m_pCountry) {
        SelectQuietly(SELECTOR_COUNTRY, pDivision->m_pCountry->GetID());
        if (IsSelectorShown(SELECTOR_DIVISION))
            FillDivisionSelector(m_bDivisionAddAll);
    }
    SelectQuietly(SELECTOR_DIVISION, DivisionData(pDivision));
    if (IsSelectorShown(SELECTOR_MATCH_DAY))
        FillMatchDaySelector();
    if (IsSelectorShown(SELECTOR_DATE))
        FillDateSelector();
}

// Undoes the shift made by DivisionData: division 0 is stored as 1 and comes back as 0. Row data
// of zero or less, a missing box and an unloaded database all give null.
const CDivisionDatabase* CGameTitlebar::GetSelectedDivision() const
{
    const CXComboBox* pBox = GetSelector(SELECTOR_DIVISION);
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const int64_t nData = pBox && pDatabase ? pBox->GetItemData(pBox->GetSelection()) : 0;
    return nData > 0 ? pDatabase->GetDivisionFromID(static_cast<uint8_t>(nData - 1)) : nullptr;
}

const CClubDatabase* CGameTitlebar::GetSelectedClub() const
{
    const CXComboBox* pBox = GetSelector(SELECTOR_CLUB);
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // Club ids are stored unshifted, unlike division ids, so an id of 0 would read as no club.
    const int64_t nData = pBox && pDatabase ? pBox->GetItemData(pBox->GetSelection()) : 0;
    return nData > 0 ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(nData)) : nullptr;
}

void CGameTitlebar::FillCountrySelector(bool bAddAll)
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CXComboBox* pBox = BeforeFill(GetSelector(SELECTOR_COUNTRY));
    if (!pBox)
        return;
    if (pDatabase)
        for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>()) {
            // Only countries with a league to follow.
            if (pCountry->GetDivisions().IsEmpty())
                continue;
            const char* pszName = GetTableText(kCountryNameSet, pCountry->GetID());
            pBox->SetItemData(pBox->AddString(kSelectorRowColour, "%s", pszName ? pszName : pCountry->GetName()),
                              pCountry->GetID());
        }
    // Sorting happens before the row for all is added, which keeps that row last.
    pBox->Sort(0, true, LISTSORT_TEXT, 0);
    if (bAddAll)
        AddAllRow(pBox);
    AfterFill(pBox);
}

// Lists the divisions of the selected country in the order the country holds them, without
// sorting. If the country box has no country chosen, the list is left empty apart from the row for
// all, when that is wanted.
void CGameTitlebar::FillDivisionSelector(bool bAddAll)
{
    const CXComboBox* pCountries = GetSelector(SELECTOR_COUNTRY);
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CXComboBox* pBox = BeforeFill(GetSelector(SELECTOR_DIVISION));
    if (!pBox)
        return;
    const int64_t nCountry = pCountries ? pCountries->GetItemData(pCountries->GetSelection()) : 0;
    const CCountryDatabase* pCountry =
        pDatabase && nCountry > 0 ? pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(nCountry)) : nullptr;
    if (pCountry)
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            pBox->SetItemData(pBox->AddString(kSelectorRowColour, "%s", pDivision->GetName()), DivisionData(pDivision));
    if (bAddAll)
        AddAllRow(pBox);
    AfterFill(pBox);
}

void CGameTitlebar::FillClubSelector()
{
    CXComboBox* pBox = BeforeFill(GetSelector(SELECTOR_CLUB));
    if (!pBox)
        return;
    // Once one name fails the test for the opened list this stays true, and the loop further down
    // then changes every row. It can be decided only after all names are in, which is why the font
    // is not set while adding.
    bool bBoxFace = false;
    if (const CDivisionDatabase* pDivision = GetSelectedDivision())
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
            // The short name only where the full one would be cut.
            const char* pszName = pClub->GetName();
            // An empty short name is not used, so a club without one keeps its full name even if
            // that is cut.
            if (!pBox->FitsClosed(pszName) && *pClub->GetShortName())
                pszName = pClub->GetShortName();
            bBoxFace = bBoxFace || !pBox->FitsOpened(pszName);
            pBox->SetItemData(pBox->AddString(kSelectorRowColour, "%s", pszName), pClub->GetID());
        }
    // A name too wide for the opened list's bolder face puts every row in the
    // box's own face, so that the list reads evenly.
    for (int i = 0; bBoxFace && i < pBox->GetCount(); ++i)
        pBox->SetRowFont(i, pBox->m_hFont);
    pBox->Sort(0, true, LISTSORT_TEXT, 0);
    AfterFill(pBox);
}

std::vector<uint32_t> CGameTitlebar::SelectedDivisionDates() const
{
    std::vector<uint32_t> dates;
    if (const CDivisionDatabase* pDivision = GetSelectedDivision())
        for (const CDivisionFixturesDatabase* pFixture : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            dates.push_back(pFixture->GetDate().GetValue());
    // Many fixtures fall on one day. std::unique removes only neighbouring duplicates, so the sort
    // has to come first: 30, 10, 30 becomes 10, 30, 30 and then 10, 30. FillDateSelector also
    // relies on the rising order.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

// Merges three sources into one row a date: the division's own fixtures, play-off days of the
// division below, and friendlies of its clubs. The order of the three matters, since the first to
// add a date decides its marker; a friendly on a league day adds no row and no picture.
void CGameTitlebar::FillMatchDaySelector()
{
    CXComboBox* pBox = BeforeFill(GetSelector(SELECTOR_MATCH_DAY));
    if (!pBox)
        return;
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CDivisionDatabase* pDivision = GetSelectedDivision();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const uint32_t dwToday = pDatabase ? pDatabase->GetGameDate().GetValue() : 0;
    // Today's row stands out in the colour of the current player's club, or in the ordinary colour
    // if there is no current save.
    const COLORREF crToday = pHuman ? pHuman->GetColourForClub() : kSelectorRowColour;
    auto* pGame = GetRunningGame();
    CXAnimation* pFixtureMarker = pGame ? pGame->GetSharedBitmaps().GetSprite(kFixtureMarker) : nullptr;
    CXAnimation* pEventMarker = pGame ? pGame->GetSharedBitmaps().GetSprite(kEventMarker) : nullptr;
    // One row a date, whichever list names it first.
    std::set<uint32_t> added;
    auto addDate = [&](uint32_t dwDate, CXAnimation* pMarker) {
        // The result tells the caller whether a new row was made; the play-off count below depends
        // on it.
        if (!added.insert(dwDate).second)
            return false;
        const int nRow = pBox->AddString(dwDate == dwToday ? crToday : kSelectorRowColour, "%s",
                                         FormatDate(CDate(dwDate)));
        pBox->SetItemData(nRow, dwDate);
        if (pMarker)
            pBox->AddAlignedColumnGraphic(nRow, pMarker, LISTALIGN_RIGHT, 0, true);
        return true;
    };
    if (pDivision && pDatabase) {
        for (const CDivisionFixturesDatabase* pFixture : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            addDate(pFixture->GetDate().GetValue(),
                    pFixture->GetRound() == DIVISION_FIXTURE_PLAYOFF ? pFixtureMarker : nullptr);
        // Clubs above the relegation places may play off in the division
        // below: its play-off days, as many as its rounds take.
        const CDivisionDatabase* pBelow =
            pDivision->m_byLowerPlayOffPlaces > 0 ? pDivision->GetNeighbourDivision(1) : nullptr;
        const PLAYOFFTEMPLATE* pTemplate = pBelow ? pBelow->GetPlayOffTemplate() : nullptr;
        int nPlayOffDays = 0;
        // A template with one round of two legs and one single match gives 2 + 1 = 3 days. Without
        // a template the count stays 0 and no day is borrowed from the division below.
        for (const PLAYOFFROUND& round : pTemplate ? pTemplate->Rounds : std::vector<PLAYOFFROUND>())
            nPlayOffDays += round.byForm == PLAYOFF_FORM_TWO_LEGS ? 2 : 1;
        if (pBelow)
            for (const CDivisionFixturesDatabase* pFixture : pBelow->m_lstFixtures.Items<CDivisionFixturesDatabase>()) {
                if (nPlayOffDays <= 0)
                    break;
                // The count drops only when a date is new. Several play-off matches on the same
                // day therefore use up one day between them, and a date already listed uses up
                // none.
                if (pFixture->GetRound() == DIVISION_FIXTURE_PLAYOFF &&
                    addDate(pFixture->GetDate().GetValue(), pFixtureMarker))
                    --nPlayOffDays;
            }
        // The friendlies of the division's clubs.
        for (const CCupFixturesDatabase* pFixture : pDatabase->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            if (pFixture->GetKind() != CCupFixturesDatabase::KIND_FRIENDLY)
                continue;
            const CClubDatabase* pHome = pDatabase->GetClubFromID(pFixture->GetHomeClubID());
            const CClubDatabase* pAway = pDatabase->GetClubFromID(pFixture->GetAwayClubID());
            // One club from the division is enough, at home or away, so a friendly against a side
            // from elsewhere is listed too.
            if ((pHome && pHome->m_pDivision == pDivision) || (pAway && pAway->m_pDivision == pDivision))
                addDate(pFixture->GetDate().GetValue(), pEventMarker);
        }
    }
    // Rows were added source by source, so they are put in order by the date held as their data.
    // This has to precede AfterFill, which selects whatever row is then first.
    pBox->SortByItemData(true);
    AfterFill(pBox);
}

void CGameTitlebar::FillDateSelector()
{
    CXComboBox* pBox = BeforeFill(GetSelector(SELECTOR_DATE));
    if (!pBox)
        return;
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const uint32_t dwToday = pDatabase ? pDatabase->GetGameDate().GetValue() : 0;
    for (uint32_t dwDate : SelectedDivisionDates()) {
        const int nRow = pBox->AddString(kSelectorRowColour, "%s", FormatDate(CDate(dwDate)));
        pBox->SetItemData(nRow, dwDate);
        // Today and later days are greyed out, but the first row never is, because AfterFill
        // selects it. With dates 100, 107 and 114 and today 107, the last two are disabled; with
        // today 90 the first remains open all the same.
        if (nRow > 0 && dwDate >= dwToday)
            pBox->EnableRow(nRow, false);
    }
    AfterFill(pBox);
}

void CGameTitlebar::FillTextSelector()
{
    CXComboBox* pBox = BeforeFill(GetSelector(SELECTOR_TEXT));
    if (!pBox)
        return;
    int nCount = 0;
    const char* const* ppszTexts = GetTableTextSet(kSelectorTextSet, &nCount);
    // Each row's data is its index in the text set. Reading stops at the count or at the first
    // null entry, whichever comes first.
    for (int i = 0; ppszTexts && i < nCount && ppszTexts[i]; ++i)
        pBox->SetItemData(pBox->AddString(kSelectorRowColour, "%s", ppszTexts[i]), static_cast<uint32_t>(i));
    AfterFill(pBox);
}

void CGameTitlebar::OnDestroy()
{
    CXClient::OnDestroy();
    // The base class has just torn the controls down, so the pointers are cleared and GetSelector
    // gives null from here on.
    std::fill(std::begin(m_apSelectors), std::end(m_apSelectors), nullptr);
    delete s_pKitStrip;
    delete s_pKitMask;
    s_pKitStrip = s_pKitMask = nullptr;
    m_WeatherIcons.clear();
    delete m_pWeatherStrip;
    // Set to null because the destructor deletes the strip again, and deleting null does nothing.
    m_pWeatherStrip = nullptr;
    delete s_pVenueIcons;
    s_pVenueIcons = nullptr;
    FreeScreenAnimation();
}

COLORREF CGameTitlebar::GetKitColour(int nIndex)
{
    // An index past the palette (a damaged record) shows white rather than reading past it.
    return nIndex >= 0 && nIndex < kKitColourCount ? KitColourPalette[nIndex] : 0xFFFFFF;
}

void CGameTitlebar::DrawIcon(CXSurface* pTarget, int nCell, int x, int y, COLORREF crFirst, COLORREF crSecond,
                             bool bKeyed)
{
    DrawKitPicture(pTarget, s_pKitStrip, s_pKitMask, nCell, kKitCell, kKitCell, x, y, crFirst, crSecond, bKeyed);
}

void CGameTitlebar::DrawKits(const CClubDatabase* pHome, const CClubDatabase* pAway)
{
    // The home side in its home kit; the away side changes when the kits clash.
    if (pHome)
        DrawIcon(m_pDrawingSurface, GetKitDesign(*pHome, false), kHomeKitX, kKitY,
                 GetKitColour(pHome->m_abyAttributes[0]), GetKitColour(pHome->m_abyAttributes[1]), true);
    if (pAway) {
        const bool bAwayKit = ShouldWearAwayKit(pHome, pAway);
        // A club's colours lie in pairs: attribute bytes 0 and 1 for the first kit, 2 and 3 for
        // the away kit. The design and the colours must both follow bAwayKit, or the shirt would
        // mix two kits.
        const int nFirstByte = bAwayKit ? 2 : 0;
        DrawIcon(m_pDrawingSurface, GetKitDesign(*pAway, bAwayKit), kAwayKitX, kKitY,
                 GetKitColour(pAway->m_abyAttributes[nFirstByte]), GetKitColour(pAway->m_abyAttributes[nFirstByte + 1]),
                 true);
    }
}

void CGameTitlebar::OnPaint()
{
    // The base class paints first, so the animation lands on top of the bar. It is drawn to the
    // screen's surface and so needs the bar's own offset added, unlike the DrawFrame call in
    // SetMode, which draws into the bar's surface.
    CXClient::OnPaint();
    if (CXAnimation* pAnimation = GetScreenAnimation())
        pAnimation->Draw(GetScreenSurface(), m_nLeft + kScreenAnimationX, m_nTop + kScreenAnimationY, true);
}

// Null when no such control exists; callers check before writing to it.
CXStatic* CGameTitlebar::GetLabel(uint32_t dwID) const { return static_cast<CXStatic*>(FindControl(dwID)); }

void CGameTitlebar::ShowLabels(const uint32_t* pIDs) { EnableBatch(pIDs, true); }

// Hides every control, selectors included, so SetSelectors belongs after this call. The background
// is reloaded only on a change of mode, but it is repainted each time, which also wipes blocks,
// kits and selector headings. Modes without a case, such as 0, 5 and 7, show no labels.
void CGameTitlebar::SetMode(int nMode)
{
    ShowAllControls(false);
    if (nMode != m_nMode) {
        m_nMode = nMode;
        const char* pszBitmap = nMode == 0 ? "Toolbar0.bmp" : nMode == 7 ? "Toolbar2.bmp" : "Toolbar1.bmp";
        // The new picture is loaded before the old one is deleted, so a failed load keeps the
        // previous background instead of leaving none.
        if (CXSurface* pBackground = LoadMainArchiveBitmap(pszBitmap, false)) {
            delete m_pBackground;
            m_pBackground = pBackground;
        }
    }
    RestoreBackground(0, 0, Width(), Height());
    if (CXAnimation* pAnimation = GetScreenAnimation())
        pAnimation->DrawFrame(m_pDrawingSurface, kScreenAnimationX, kScreenAnimationY, -1, true);
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    switch (nMode) {
    case 1:
        ShowLabels(kModeOne);
        break;
    // The three label sets answer to the three ways Update paints this mode: no club, a club with
    // a fixture to come, and a club without one. Both places make the same tests, so change them
    // together. A club implies a loaded database, hence no separate check.
    case 2:
        if (!pClub)
            ShowLabels(kJobless);
        else if (pDatabase->GetNextFixture(pClub, nullptr, nullptr, nullptr) >= 0)
            ShowLabels(kFixture);
        else
            ShowLabels(kClubOnly);
        break;
    case 3:
    case 4:
    case 6:
        ShowLabels(kMatch);
        break;
    default:
        break;
    }
    Update();
}

void CGameTitlebar::SetBlock(int nKind)
{
    // An unknown kind is ignored, as is a call made while the bar has no surface to draw on.
    if (nKind < 0 || nKind >= static_cast<int>(std::size(kBlocks)) || !m_pDrawingSurface)
        return;
    const BlockSpec& block = kBlocks[nKind];
    if (CXSurface* pBlock = LoadMainArchiveBitmap(block.pszBitmap, false)) {
        CXSurface::Blit(m_pDrawingSurface, pBlock, block.x, block.y);
        delete pBlock;
    }
}

void CGameTitlebar::Update()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // Without a current save there is nothing to show. Modes 0 and 7 fall outside the range and
    // stay as the bare background.
    if (!pHuman || m_nMode < 1 || m_nMode > 6)
        return;
    const CClubDatabase* pClub = pHuman->GetClub();
    switch (m_nMode) {
    case 1:
        DrawManagerLabel();
        break;
    case 2:
        if (!pClub) {
            // With no club there is no balance to write, so both bank pictures are laid down and
            // DrawBank is not called.
            SetBlock(1);
            SetBlock(2);
            DrawManagerLabel();
        } else {
            if (pDatabase->GetNextFixture(pClub, nullptr, nullptr, nullptr) >= 0) {
                DrawFixtureBlock();
                DrawNextMatchDate();
            } else {
                DrawManagerLabel();
            }
            DrawBank();
        }
        DrawWeather();
        DrawDate();
        break;
    case 5:
        for (int nKind = 0; nKind <= 3; ++nKind)
            SetBlock(nKind);
        break;
    default:
        // The match modes show the score while a match runs.
        DrawMatchTeams();
        DrawWeather();
        DrawDate();
        break;
    }
}

void CGameTitlebar::DrawManagerLabel()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CManagerDatabase* pManager = pHuman ? pDatabase->GetManagerFromID(pHuman->GetManagerID()) : nullptr;
    CXStatic* pLabel = GetLabel(LABEL_HEADLINE);
    if (!pManager || !pLabel)
        return;
    // The picture goes down before the text is set, as it would otherwise cover the name. It comes
    // after the check above, so nothing is painted when the manager or the label is missing.
    SetBlock(4);
    pLabel->m_hFont = g_hSmallBoldFont;
    pLabel->m_crText = pHuman->GetColourForClub();
    pLabel->SetText("%s", pManager->GetShortName());
}

void CGameTitlebar::DrawFixtureBlock()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    uint8_t byHome = 0;
    uint8_t byCompetition = kNoCompetition;
    // A negative result means there is no match to come. The call also fills byHome and
    // byCompetition, and their starting values mark a league match away from home.
    const int nOpponent = pDatabase ? pDatabase->GetNextFixture(pClub, &byHome, &byCompetition, nullptr) : -1;
    const CClubDatabase* pOpponent = nOpponent >= 0 ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(nOpponent)) : nullptr;
    // The block is painted even when no opponent is found, and before the kits and the venue
    // picture, which are drawn on top of it.
    SetBlock(3);
    if (!pOpponent)
        return;
    const CClubDatabase* pHomeClub = byHome ? pClub : pOpponent;
    const CClubDatabase* pAwayClub = byHome ? pOpponent : pClub;
    DrawKits(pHomeClub, pAwayClub);
    DrawVenueIcon(m_pDrawingSurface, byCompetition);
    struct Side {
        uint32_t dwClub, dwManager;
        const CClubDatabase* pSideClub;
    };
    for (const Side& side : {Side{LABEL_HOME_CLUB, LABEL_HOME_MANAGER, pHomeClub},
                             Side{LABEL_AWAY_CLUB, LABEL_AWAY_MANAGER, pAwayClub}}) {
        const COLORREF crClub = GetClubColour(*side.pSideClub);
        if (CXStatic* pName = GetLabel(side.dwClub)) {
            // The player's own club is set in bold, whichever side it plays on.
            pName->m_hFont = side.pSideClub == pClub ? g_hSmallBoldFont : g_hSmallFont;
            pName->m_crText = crClub;
            // The full name has to be set first: m_bCut is read after it to learn whether the text
            // fitted.
            pName->SetText("%s", side.pSideClub->GetName());
            // A name too long for the room beside the bank's balance gives way
            // to the club's short name.
            if (pName->m_bCut && *side.pSideClub->GetShortName())
                pName->SetText("%s", side.pSideClub->GetShortName());
        }
        if (CXStatic* pManager = GetLabel(side.dwManager)) {
            pManager->m_crText = crClub;
            pManager->SetText("%s", ManagerShortName(side.pSideClub));
        }
    }
}

// The match is remembered in any mode but repainted only in 3, 4 and 6. It may therefore be called
// before SetMode, whose closing Update picks the values up. A club id of 0 means no club, and a
// null score becomes an empty text.
void CGameTitlebar::SetMatch(uint16_t wHomeClub, uint16_t wAwayClub, const char* pszScore)
{
    m_wMatchHome = wHomeClub;
    m_wMatchAway = wAwayClub;
    m_sMatchScore = pszScore ? pszScore : "";
    if (m_nMode == 3 || m_nMode == 4 || m_nMode == 6)
        Update();
}

void CGameTitlebar::DrawMatchTeams()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CClubDatabase* pHome = pDatabase && m_wMatchHome ? pDatabase->GetClubFromID(m_wMatchHome) : nullptr;
    const CClubDatabase* pAway = pDatabase && m_wMatchAway ? pDatabase->GetClubFromID(m_wMatchAway) : nullptr;
    // It takes both clubs to make a match. With just one known, all names, managers and the score
    // are blanked, so the labels never show half a pairing or keep an earlier one.
    const bool bMatch = pHome && pAway;
    if (bMatch)
        DrawKits(pHome, pAway);
    struct Side {
        uint32_t dwClub, dwManager;
        const CClubDatabase* pClub;
    };
    for (const Side& side :
         {Side{LABEL_MATCH_HOME, LABEL_HOME_MANAGER, pHome}, Side{LABEL_MATCH_AWAY, LABEL_AWAY_MANAGER, pAway}}) {
        // The club pointer may be null when there is no match, so every use of it in this loop
        // hangs on bMatch.
        const COLORREF crClub = bMatch ? GetClubColour(*side.pClub) : kLabelColour;
        if (CXStatic* pName = GetLabel(side.dwClub)) {
            pName->m_crText = crClub;
            pName->SetText("%s", bMatch ? side.pClub->GetShortName() : "");
        }
        if (CXStatic* pManager = GetLabel(side.dwManager)) {
            pManager->m_crText = crClub;
            pManager->SetText("%s", bMatch ? ManagerShortName(side.pClub) : "");
        }
    }
    if (CXStatic* pScore = GetLabel(LABEL_TEXT_LINE))
        pScore->SetText("%s", bMatch ? m_sMatchScore.c_str() : "");
}

void CGameTitlebar::DrawNextMatchDate()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    CDate date;
    // The call fills the date only as part of finding a fixture, so a negative result leaves the
    // label as it was.
    if (!pHuman || pDatabase->GetNextFixture(pHuman->GetClub(), nullptr, nullptr, &date) < 0)
        return;
    if (CXStatic* pLabel = GetLabel(LABEL_NEXT_MATCH_DATE))
        pLabel->SetText("%s", FormatDate(date));
}

void CGameTitlebar::DrawBank()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    CXStatic* pLabel = GetLabel(LABEL_BANK);
    if (!pClub || !pLabel)
        return;
    pLabel->SetText("%s", FormatMoney(static_cast<double>(pClub->m_nBankBalance), 0, 1, 255, 0, 1));
}

void CGameTitlebar::DrawDate()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CXStatic* pLabel = GetLabel(LABEL_DATE);
    if (!pDatabase || !pLabel)
        return;
    const CDate& today = pDatabase->GetGameDate();
    pLabel->SetText("%s", FormatDate(today));
}

void CGameTitlebar::DrawWeather()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CCountryDatabase* pCountry = pHuman ? pHuman->GetCountry() : nullptr;
    CXStatic* pLabel = GetLabel(LABEL_WEATHER);
    // The indexes used below reach 8 + 3 = 11, so the icons are used only when all twelve are
    // there.
    if (!pCountry || !pLabel || m_WeatherIcons.size() != 12)
        return;
    const uint8_t byWeather = pCountry->GetWeather();
    // Bits 0-1 the sky, 2-4 the rain or snow, 5-6 the wind (0 none).
    const int nSky = std::min(byWeather & 3, 2);
    // The three bits could hold up to 7 but there are six pictures, so 6 and 7 are drawn as 5. The
    // sky is held to 2 in the same way, which keeps each group inside its own part of the icon
    // list.
    const int nRain = std::min((byWeather >> 2) & 7, 5);
    const int nWind = (byWeather >> 5) & 3;
    // Update can run many times on one label; without this each run would add its pictures to the
    // earlier ones.
    pLabel->RemoveAllImages();
    // Icons 0 to 2 are the sky, 3 to 8 the rain or snow and 9 to 11 the wind. A weather byte of 45
    // gives sky 1, rain 3 and wind 1, and so icons 1, 6 and 9. With no wind the third picture is
    // left out.
    pLabel->AddImage(m_WeatherIcons[static_cast<size_t>(nSky)].get(), 2, 1);
    pLabel->AddImage(m_WeatherIcons[static_cast<size_t>(3 + nRain)].get(), 11, 1);
    if (nWind)
        pLabel->AddImage(m_WeatherIcons[static_cast<size_t>(8 + nWind)].get(), 32, 1);
    pLabel->Draw();
}
