/*
 * Loads one match record by its id and shows it on three pages that share a single popup. Show
 * notes the match and the opener, and OnInitDialog loads the record, creates the controls of all
 * three pages at once and ends in ShowPage. ShowPage does each page change: it hides the controls,
 * repaints the background through ConstructScreen, then fills and shows what the page needs.
 * StepMatch swaps in another match and goes through ShowPage again, so m_Header, m_Body and the
 * two club pointers must be loaded before any drawing or filling.
 */
#include "popups/CPopupAdvancedMatchDetails.h"

#include "popups/CPopupPlayerDetails.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CGameClient.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/KitClash.h"
#include "shell/PlayerRowIcons.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/matches/CClub.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <tuple>

namespace {

constexpr int kCaptionItem = 40;
constexpr int kFigureTitleSet = 116;
constexpr int kCaptionSet = 205;
constexpr int kSubstitutesItem = 0;
constexpr int kNoRecordItem = 1;
constexpr int kFactLabels = 53;
constexpr int kRowHeight = 16;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kTitleColour = plat::RGB(255, 253, 173);

// The figures' rows: possession, then the sides' figures of the record.
constexpr int kFigureRows = CountCaptionedMatchStatistics(&MATCHSTATISTICROW::nDetailsCaption);
// Row i of the statistics page starts at 80 + 24 * i, both for the value labels made in
// OnInitDialog and for the bars drawn in DrawFigureBars, so the third row is at 128. Change the
// two together by changing these constants.
constexpr int kFigureTop = 80;
constexpr int kFigureStep = 24;
// The bar runs from x 58 to 466. The home value's label takes 16 to 54 and the away value's 470 to
// 508, so a wider bar would run under the numbers.
constexpr int kBarX = 58;
constexpr int kBarWidth = 408;

// The lists of the line-up and the events pages.
constexpr int kLeftListX = 16, kLeftListRight = 246, kRightListX = 270, kRightListRight = 500;
// With rows of 16 pixels the elevens have room for 11 rows (90 to 266), the benches for 5 (286 to
// 366) and the events for 10 (90 to 250). Longer lists depend on their scroll bar.
constexpr int kListTop = 90, kElevenBottom = 266, kBenchTop = 286, kBenchBottom = 366, kEventsBottom = 250;

// FillLineUp addresses these columns by index: 0 the name with the flag, 1 the position icon, 2
// the role icon, 3 the rating. A column put in between shifts the tabs of its text and the icon
// indexes too.
const LISTCOLUMN kElevenColumns[] = {
    {.nLeft = 0, .nRight = 136, .wHeaderID = TXT_PLAYER},
    {.nLeft = 136, .nRight = 166, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_POSITION},
    {.nLeft = 166, .nRight = 200, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_ROLE},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_RATING},
    LISTCOLUMN_END_ROW,
};
// The edges repeat those of kElevenColumns so that both lists line up and FillLineUp can serve
// either one. There are no header texts here.
const LISTCOLUMN kBenchColumns[] = {
    {.nLeft = 0, .nRight = 136, .nTextMargin = 8},
    {.nLeft = 136, .nRight = 166, .byAlignment = LISTALIGN_CENTRED},
    {.nLeft = 166, .nRight = 200, .byAlignment = LISTALIGN_CENTRED},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_CENTRED},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kEventColumns[] = {
    {.nLeft = 0, .nRight = 34, .nTextMargin = 8, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_MINUTE},
    {.nLeft = 34, .nRight = 230, .wHeaderID = TXT_PLAYER_EVENT},
    LISTCOLUMN_END_ROW,
};

// The icon of each event kind: a picture of the archive (with its frame
// width) or a shared sprite; the golden goal's picture follows.
struct EVENTICON {
    const char* pszName;
    // Read only for pictures the popup loads itself; a shared sprite is fetched by name and its
    // width here has no effect.
    int nWidth;
    bool bShared;
};
// Indexed directly by MATCHEVENT::byKind, so the order of the entries must follow the values of
// the event kinds. The last entry belongs to no kind and is reached only through kGoldenGoalIcon;
// a new kind goes before it and moves that index.
constexpr EVENTICON kEventIcons[] = {
    {"icnYelow.bmp", 12, true}, {"icnRed.bmp", 12, true},   {"icnGoal.bmp", 12, false},
    {"icnOGoal.bmp", 12, false}, {"icnFoul.bmp", 18, false}, {"icnInj.bmp", 12, true},
    {"icnSub1.bmp", 24, false},  {"icnSub2.bmp", 24, false}, {"icnPen.bmp", 20, false},
    {"icnMPen.bmp", 20, false},  {"icnGGoal.bmp", 12, false}};
constexpr size_t kGoldenGoalIcon = 10;
constexpr int kIconHeight = 12;

// The colour left of a starting place, by the position its role plays.
constexpr COLORREF kPositionColours[PLAYER_POSITION_COUNT] = {plat::RGB(240, 180, 0), plat::RGB(58, 111, 152),
                                                              plat::RGB(92, 192, 96), plat::RGB(216, 48, 48)};

// Shown on each page, and also when no record was found, so that the popup can still be closed and
// its title can say so.
const uint32_t kAlwaysShown[] = {CGamePopup::kOkButtonID,
                                 CPopupAdvancedMatchDetails::ID_LINEUPS_PAGE,
                                 CPopupAdvancedMatchDetails::ID_STATISTICS_PAGE,
                                 CPopupAdvancedMatchDetails::ID_EVENTS_PAGE,
                                 CPopupAdvancedMatchDetails::ID_TITLE,
                                 POPUP_HELP_BUTTON_ID};
const uint32_t kLineUpControls[] = {CPopupAdvancedMatchDetails::ID_HOME_ELEVEN, CPopupAdvancedMatchDetails::ID_AWAY_ELEVEN,
                                    CPopupAdvancedMatchDetails::ID_HOME_BENCH, CPopupAdvancedMatchDetails::ID_AWAY_BENCH};
const uint32_t kEventControls[] = {CPopupAdvancedMatchDetails::ID_HOME_EVENTS, CPopupAdvancedMatchDetails::ID_AWAY_EVENTS,
                                   CPopupAdvancedMatchDetails::ID_GROUND_NAME, CPopupAdvancedMatchDetails::ID_ATTENDANCE,
                                   CPopupAdvancedMatchDetails::ID_REFEREE, CPopupAdvancedMatchDetails::ID_AWARD,
                                   CPopupAdvancedMatchDetails::ID_SHARE_OF_PLAY, CPopupAdvancedMatchDetails::ID_WEATHER,
                                   CPopupAdvancedMatchDetails::ID_PITCH};

// The rows of the weather pictures: skies, rain or snow, winds 1-3.
constexpr int kWeatherRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13};
constexpr int kWeatherCell = 16, kWeatherWidth = 24;
// Indexes into m_WeatherIcons, which has one icon for each entry of kWeatherRows. Skies take 0 to
// 2, rain or snow 3 to 8 and winds 9 to 11. The wind base is 8 and not 9 because wind 0 draws
// nothing and wind 1 must land on 9.
constexpr size_t kFirstRainIcon = 3, kFirstWindIcon = 8;

bool IsGoldenGoalResult(uint8_t byResult)
{
    return byResult == MATCHRESULT_HOME_GOLDEN_GOAL || byResult == MATCHRESULT_AWAY_GOLDEN_GOAL;
}

// Loads a picture and wraps it in a new animation that the caller must own. The m_bOwnsSource flag
// marks the surface as belonging to the animation, since no one else here keeps a pointer to it.
// Null when the bitmap can't be loaded, which leaves the event row without an icon.
CXAnimation* OwnedPicture(const char* pszName, int nFrameWidth, int nFrameHeight)
{
    CXSurface* pSurface = LoadMainArchiveBitmap(pszName, true);
    if (!pSurface) {
        DebugLog(1, "[CPopupAdvancedMatchDetails::OnInitDialog] '%s' could not be loaded", pszName);
        return nullptr;
    }
    auto* pAnimation = new CXAnimation;
    pAnimation->Setup(pSurface, nFrameWidth, nFrameHeight, 0, 0, 1, 1);
    pAnimation->m_bOwnsSource = 1;
    return pAnimation;
}

}  // namespace

// Turns the record's statistics into rows, using three sources: saved figures are copied,
// possession is split from the home share, and fouls are worked out from free kicks and offsides.
// With 14 away free kicks and 3 home offsides the home side gets 14 - 3 = 11 fouls; a negative
// result becomes 0. ShowPage and DrawFigureBars both call this and use the index as the row, so it
// must give the same order for the same header.
std::vector<CPopupAdvancedMatchDetails::FIGURE> CPopupAdvancedMatchDetails::GetFigures(const MATCHHISTORYHEADER& header)
{
    const uint8_t* h = header.abySideStatistics[0];
    const uint8_t* a = header.abySideStatistics[1];
    std::vector<FIGURE> figures;
    for (const MATCHSTATISTICROW& row : kMatchStatistics) {
        // A negative caption keeps a statistic off this page. The count of value labels,
        // kFigureRows, is taken from the same field.
        const int nTitle = row.nDetailsCaption;
        if (nTitle < 0)
            continue;
        if (row.bSaved) {
            figures.push_back({nTitle, h[row.eStatistic], a[row.eStatistic], false});
        } else if (row.eStatistic == MATCHSTAT_POSSESSION) {
            // Capped at 100 so that the away share can't fall below zero: 57 gives 57 and 43,
            // while a stored 120 gives 100 and 0.
            const int nPossession = std::min<int>(header.Result.byHomePossession, 100);
            figures.push_back({nTitle, nPossession, 100 - nPossession, true});
        } else if (row.eStatistic == MATCHSTAT_FOULS) {
            // A side's fouls are the free kicks the other side won less the
            // other side's own offsides.
            figures.push_back({nTitle, std::max(0, a[MATCHSTAT_FREE_KICKS] - h[MATCHSTAT_OFFSIDES]),
                               std::max(0, h[MATCHSTAT_FREE_KICKS] - a[MATCHSTAT_OFFSIDES]), false});
        }
    }
    // The rows follow the caption numbers and not the order of kMatchStatistics. The stable sort
    // keeps the table's order for equal captions.
    std::stable_sort(figures.begin(), figures.end(),
                     [](const FIGURE& x, const FIGURE& y) { return x.nTitle < y.nTitle; });
    return figures;
}

// Own goals change sides here because they count for the opponents. If the home side scored at 23
// and 70 and an away player put one into his own net at 40, the home list reads 23, 40, 70 and the
// away list leaves the own goal out.
std::vector<MATCHEVENT> CPopupAdvancedMatchDetails::GetListedEvents(const MATCHRECORDBODY& body, bool bHome)
{
    const std::vector<MATCHEVENT>& own = bHome ? body.HomeEvents : body.AwayEvents;
    const std::vector<MATCHEVENT>& other = bHome ? body.AwayEvents : body.HomeEvents;
    std::vector<MATCHEVENT> events;
    for (const MATCHEVENT& e : own)
        if (e.byKind != MATCHEVENT_OWN_GOAL)
            events.push_back(e);
    for (const MATCHEVENT& e : other)
        if (e.byKind == MATCHEVENT_OWN_GOAL)
            events.push_back(e);
    // Both loops append in their own order, so the merged list has to be sorted. Being stable, the
    // sort keeps events of the same minute in recorded order, with the side's own ones before the
    // own goals taken over.
    std::stable_sort(events.begin(), events.end(),
                     [](const MATCHEVENT& a, const MATCHEVENT& b) { return a.byMinute < b.byMinute; });
    return events;
}

CPopupAdvancedMatchDetails::CPopupAdvancedMatchDetails()
{
    m_wScreenID = kScreenID;
    SetPopupRect(218, 120, 524, 410);
}

// Defaulted here and not in the header, which only forward-declares CXAnimation and CXSurface: the
// unique_ptr members need the complete types to delete what they hold.
CPopupAdvancedMatchDetails::~CPopupAdvancedMatchDetails() = default;

// The match id must be set before Open, because OnInitDialog loads the record from it. The opener
// is also taken beforehand, while the top popup is still the one this popup will cover. With no
// popup open it is the current screen.
bool CPopupAdvancedMatchDetails::Show(uint32_t dwMatchID, bool bFromList)
{
    m_dwMatchID = dwMatchID;
    m_bFromList = bFromList;
    m_pOpener = CXPopup::TopPopup() ? static_cast<CXClient*>(CXPopup::TopPopup()) : g_pCurrentClient;
    return Open();
}

// Cuts the weather icons out of one strip and loads the event icons. The weather icons only point
// into the strip, so they are cleared before the strip is replaced. If the strip fails to load,
// m_WeatherIcons stays empty and ShowWeather shows nothing.
void CPopupAdvancedMatchDetails::LoadIcons()
{
    m_WeatherIcons.clear();
    m_pWeatherStrip.reset(LoadMainArchiveBitmap("icnWethr.bmp", true));
    if (m_pWeatherStrip)
        for (int nRow : kWeatherRows) {
            auto pIcon = std::make_unique<CXAnimation>();
            pIcon->Setup(m_pWeatherStrip.get(), kWeatherWidth, kWeatherCell, 0, kWeatherCell * nRow, 1, 1);
            m_WeatherIcons.push_back(std::move(pIcon));
        }
    m_Icons.clear();
    // A shared icon still gets an empty slot, which keeps m_Icons in step with kEventIcons, so
    // that one index fits both.
    for (const EVENTICON& icon : kEventIcons)
        m_Icons.emplace_back(icon.bShared ? nullptr : OwnedPicture(icon.pszName, icon.nWidth, kIconHeight));
    m_RowIcons.Load();
}

// Picks the icon for an event, or null when there is none to draw. The returned animation stays
// owned by m_Icons or by the game's shared bitmaps, so callers must not delete it.
CXAnimation* CPopupAdvancedMatchDetails::EventIcon(const MATCHEVENT& event) const
{
    // Taking one off the size shuts out the golden goal entry as a kind of its own, and kinds
    // beyond the table get no icon.
    if (event.byKind >= std::size(kEventIcons) - 1)
        return nullptr;
    size_t nIcon = event.byKind;
    // The goal that ended a match in extra time on the golden-goal rule.
    if (event.byKind == MATCHEVENT_GOAL && event.byMinute >= 90 && IsGoldenGoalResult(m_Header.Result.byResult))
        nIcon = kGoldenGoalIcon;
    if (kEventIcons[nIcon].bShared) {
        CGame* pGame = GetRunningGame();
        return pGame ? pGame->GetSharedBitmaps().GetSprite(kEventIcons[nIcon].pszName) : nullptr;
    }
    return nIcon < m_Icons.size() ? m_Icons[nIcon].get() : nullptr;
}

// Creates a scroll bar and then the list tied to it; the bar comes first because the list's SetUp
// takes it as an argument.
CXListBox* CPopupAdvancedMatchDetails::AddList(uint32_t dwID, uint32_t dwBarID, int nLeft, int nTop, int nRight,
                                               int nBottom, const LISTCOLUMN* pColumns)
{
    auto* pBar = static_cast<CXScrollBar*>(AddControlXYWH(XCONTROL_SCROLLBAR, 10, 20, 14, 120, dwBarID, nullptr));
    if (pBar) {
        // Each bar gets two ids of its own for its buttons: bar 901 has 885 and 886, bar 906 has
        // 895 and 896. A further bar would go on at 897, so check that range for other uses first.
        const uint32_t dwFirst = 885 + 2 * (dwBarID - 901);
        pBar->Create(dwFirst, dwFirst + 1, kRowHeight, false, 0);
    }
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 3, true, pBar, true, nullptr, true, 0, false, false, false);
        pList->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, false, false, nBottom - nTop, false);
    }
    return pList;
}

bool CPopupAdvancedMatchDetails::OnInitDialog()
{
    m_nPage = PAGE_LINEUPS;
    // Loaded ahead of ConstructScreen, which reads m_bRecordFound and the home club to decide what
    // to draw. A missing record doesn't stop the popup from opening.
    m_bRecordFound = LoadMatch();
    ConstructScreen();
    CGamePopup::OnInitDialog();
    LoadIcons();
    AddConfirmButton(kOkButtonID, CancelX());
    AddCloseButton(false, true);
    for (uint32_t dwID : {ID_LINEUPS_PAGE, ID_STATISTICS_PAGE, ID_EVENTS_PAGE, ID_FINANCE})
        AddButton(dwID);
    m_pArrows.reset(LoadMainArchiveBitmap("btnMArrw.bmp", true));
    // Both faces come from one bitmap, at 0 for the previous arrow and 16 for the next. The
    // buttons are given a plain pointer, so m_pArrows has to outlive them. Without the bitmap the
    // buttons are still created.
    for (const auto& [dwID, x, nFace] : {std::tuple{ID_PREVIOUS, 8, 0}, {ID_NEXT, 26, 16}})
        if (auto* pArrow = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, x, 34, 16, 16, dwID, nullptr)))
            if (m_pArrows)
                pArrow->SetBitmap(m_pArrows.get(), nFace, 0, false, false);
    // 46 pixels are left free on either side, which centres the title and keeps it clear of the
    // arrows, whose right edge is at 42.
    if (auto* pTitle = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 46, 32, Width() - 92, 18, ID_TITLE, nullptr))) {
        pTitle->m_hFont = g_hSmallBoldFont;
        pTitle->m_crText = kTitleColour;
        pTitle->m_bFrame = 0;
        pTitle->m_byAlignment = 6;
        pTitle->m_bClearBackground = 1;
    }
    AddList(ID_HOME_ELEVEN, 901, kLeftListX, kListTop, kLeftListRight, kElevenBottom, kElevenColumns);
    AddList(ID_AWAY_ELEVEN, 902, kRightListX, kListTop, kRightListRight, kElevenBottom, kElevenColumns);
    AddList(ID_HOME_BENCH, 903, kLeftListX, kBenchTop, kLeftListRight, kBenchBottom, kBenchColumns);
    AddList(ID_AWAY_BENCH, 904, kRightListX, kBenchTop, kRightListRight, kBenchBottom, kBenchColumns);
    AddList(ID_HOME_EVENTS, 905, kLeftListX, kListTop, kLeftListRight, kEventsBottom, kEventColumns);
    AddList(ID_AWAY_EVENTS, 906, kRightListX, kListTop, kRightListRight, kEventsBottom, kEventColumns);
    // Ids run in pairs from ID_FIRST_FIGURE, home even and away odd: the away value of the fourth
    // row is 1200 + 2 * 3 + 1 = 1207. ShowPage finds the labels by the same sum.
    for (int i = 0; i < kFigureRows; ++i)
        for (int nSide = 0; nSide < 2; ++nSide)
            if (CXStatic* pValue = popup_look::AddValueLabel(*this, ID_FIRST_FIGURE + 2 * i + nSide, nSide ? 470 : 16,
                                                              kFigureTop + kFigureStep * i, 38))
                pValue->m_byAlignment = 6;
    // The facts in two columns under the event lists.
    for (const auto& [dwID, x, y, nWidth] :
         {std::tuple{ID_GROUND_NAME, 136, 272, 140}, {ID_ATTENDANCE, 136, 296, 140}, {ID_SHARE_OF_PLAY, 136, 320, 140},
          {ID_REFEREE, 136, 344, 140}, {ID_AWARD, 410, 272, 108}, {ID_WEATHER, 410, 296, 108},
          {ID_PITCH, 410, 320, 108}})
        popup_look::AddValueLabel(*this, dwID, x, y, nWidth);
    // Has to come last: it hides the controls made above and then shows by id those of the first
    // page.
    ShowPage(PAGE_LINEUPS);
    return true;
}

// Refills the header, body and club pointers for m_dwMatchID, and returns whether a record was
// found; callers store that in m_bRecordFound. Everything is reset first so that nothing of the
// previous match survives a step. Either club may be null even on success, when its id is no
// longer known, so each use has to check.
bool CPopupAdvancedMatchDetails::LoadMatch()
{
    m_Header = MATCHHISTORYHEADER();
    m_Body = MATCHRECORDBODY();
    m_pHome = m_pAway = nullptr;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase || !pDatabase->FindMatchRecord(m_Header, &m_Body, m_dwMatchID)) {
        DebugLog(1, "[CPopupAdvancedMatchDetails::LoadMatch] No record of match %u", m_dwMatchID);
        // Cleared again, since a failed search may have left part of a record in them, and
        // ShowPage reads the header's optional parts even without a record.
        m_Header = MATCHHISTORYHEADER();
        m_Body = MATCHRECORDBODY();
        return false;
    }
    m_pHome = pDatabase->GetClubFromID(m_Header.wHomeClub);
    m_pAway = pDatabase->GetClubFromID(m_Header.wAwayClub);
    return true;
}

// Paints the parts of the current page that aren't controls into m_pBackground. The frame and
// colour boxes come before the record check, so a popup without a record still looks complete.
// Clubs that can't be found leave their tabs blank.
void CPopupAdvancedMatchDetails::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    if (!m_pBackground)
        return;
    if (m_pHome)
        popup_look::DrawClubColourBoxes(*this, m_pHome);
    else
        DrawColourBoxPair(0x009D37);
    if (!m_bRecordFound)
        return;
    CXSurface* pTabs = GetCaptionTabBitmap();
    // 90 - 16 - 17 = 57, one row higher above the list than the bench tabs, which sit 17 above
    // theirs. The extra row leaves room for the column headers that the bench lists don't have.
    const int nTabY = kListTop - kRowHeight - 17;
    const char* pszHome = m_pHome ? m_pHome->GetName() : "";
    const char* pszAway = m_pAway ? m_pAway->GetName() : "";
    if (m_nPage == PAGE_LINEUPS || m_nPage == PAGE_EVENTS) {
        DrawCaptionTab(m_pBackground, pTabs, g_hSmallBoldFont, kLeftListX, nTabY, kLeftListRight - kLeftListX, pszHome);
        DrawCaptionTab(m_pBackground, pTabs, g_hSmallBoldFont, kRightListX, nTabY, kRightListRight - kRightListX,
                       pszAway);
    }
    if (m_nPage == PAGE_LINEUPS) {
        const char* pszBench = GetTableTextOrEmpty(kCaptionSet, kSubstitutesItem);
        DrawCaptionTab(m_pBackground, pTabs, g_hSmallBoldFont, kLeftListX, kBenchTop - 17, kLeftListRight - kLeftListX,
                       pszBench);
        DrawCaptionTab(m_pBackground, pTabs, g_hSmallBoldFont, kRightListX, kBenchTop - 17,
                       kRightListRight - kRightListX, pszBench);
        DrawLineUpMarks();
    } else if (m_nPage == PAGE_STATISTICS) {
        DrawFigureBars();
    } else {
        popup_look::DrawLabels(m_pBackground, kFactLabels);
    }
}

// Paints a small colour box in the margin left of each starting place, from 7 to 2 pixels before
// the list's edge. For the third home entry that is x 9 to 14 and y 124 to 136. An entry without a
// player gets no box.
void CPopupAdvancedMatchDetails::DrawLineUpMarks()
{
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    if (!pDC)
        return;
    const std::vector<MATCHPLAYERENTRY>* sides[] = {&m_Body.HomeLineUp, &m_Body.AwayLineUp};
    const int lefts[] = {kLeftListX, kRightListX};
    for (int nSide = 0; nSide < 2; ++nSide)
        for (int i = 0; i < std::min<int>(QUICKMATCH_STARTERS, static_cast<int>(sides[nSide]->size())); ++i) {
            const MATCHPLAYERENTRY& entry = (*sides[nSide])[static_cast<size_t>(i)];
            if (!entry.idPlayer)
                continue;
            // The clamp keeps the index inside kPositionColours whatever position the role code
            // gives.
            const int nPosition =
                std::clamp(CPersonDatabase::GetPositionFromRole(entry.bySlotCode), 0, PLAYER_POSITION_COUNT - 1);
            const int y = kListTop + kRowHeight * i;
            DrawColourBox(pDC, lefts[nSide] - 7, y + 2, lefts[nSide] - 2, y + kRowHeight - 2, kPositionColours[nPosition],
                          true);
        }
    m_pBackground->m_pSurface->releaseDC(pDC);
}

// Draws a bar for each figure, split in the ratio of the two values, with its title across it. The
// context taken from the surface has to be released at the end, so don't add a return inside the
// loop.
void CPopupAdvancedMatchDetails::DrawFigureBars()
{
    const std::vector<FIGURE> figures = GetFigures(m_Header);
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    if (!pDC)
        return;
    const COLORREF crHome = m_pHome ? CGameTitlebar::GetKitColour(m_pHome->m_abyAttributes[0]) : 0x009D37;
    // The away club's colour is attribute 2 when ShouldWearAwayKit says the kits clash, otherwise
    // attribute 0. A missing away club is drawn white.
    const COLORREF crAway = m_pAway ? CGameTitlebar::GetKitColour(
                                          m_pAway->m_abyAttributes[ShouldWearAwayKit(m_pHome, m_pAway) ? 2 : 0])
                                    : 0xFFFFFF;
    pDC->selectFont(g_hSmallFont);
    pDC->setBkMode(plat::TRANSPARENT);
    for (size_t i = 0; i < figures.size(); ++i) {
        const FIGURE& figure = figures[i];
        const int y = kFigureTop + kFigureStep * static_cast<int>(i);
        m_pBackground->ShadeRect(kBarX - 1, y, kBarWidth + 2, 18, 2);
        const int nTotal = figure.nHome + figure.nAway;
        // Guards the division when both sides have 0; such a row keeps only its shading and title.
        if (nTotal > 0) {
            // For 12 against 4 the home share is 408 * 12 / 16 = 306 pixels. The whole bar is
            // filled in the away colour first, the home colour then covers its left 306, and a
            // black line marks the border at x 364.
            const int nShare = kBarWidth * figure.nHome / nTotal;
            DrawFilledRect(pDC, kBarX, y + 1, kBarX + kBarWidth, y + 17, crAway);
            DrawFilledRect(pDC, kBarX, y + 1, kBarX + nShare, y + 17, crHome);
            DrawLine(pDC, kBarX + nShare, y + 1, kBarX + nShare, y + 17, 0x000000, 1, 0);
        }
        const char* pszTitle = GetTableTextOrEmpty(kFigureTitleSet, figure.nTitle);
        // The title is drawn twice, in black one pixel right and down and then in white on top.
        // The shadow keeps it readable on any kit colour, and the white pass must stay second.
        plat::Rect rc{kBarX + 1, y + 2, kBarX + kBarWidth + 1, y + 18};
        pDC->setTextColor(0x000000);
        pDC->drawText(pszTitle, -1, &rc, plat::DT_CENTER | plat::DT_NOPREFIX | plat::DT_SINGLELINE);
        rc = {kBarX, y + 1, kBarX + kBarWidth, y + 17};
        pDC->setTextColor(kWhite);
        pDC->drawText(pszTitle, -1, &rc, plat::DT_CENTER | plat::DT_NOPREFIX | plat::DT_SINGLELINE);
    }
    m_pBackground->m_pSurface->releaseDC(pDC);
}

// Also used to refresh the same page after a step to another match. The page number is stored
// first because ConstructScreen chooses its drawing by it, and the background is restored over the
// full popup so that nothing of the old page remains.
void CPopupAdvancedMatchDetails::ShowPage(int nPage)
{
    m_nPage = nPage;
    ShowAllControls(false);
    ConstructScreen();
    RestoreBackground(0, 0, Width(), Height());

    char szScore[64] = "";
    if (m_bRecordFound)
        FormatFixtureScore(0, szScore, sizeof(szScore), static_cast<int8_t>(m_Header.byHomeGoals),
                           static_cast<int8_t>(m_Header.byAwayGoals), m_Header.Result.byResult);
    if (auto* pTitle = dynamic_cast<CXStatic*>(FindControl(ID_TITLE))) {
        if (m_bRecordFound)
            pTitle->SetText("%s %s %s", m_pHome ? m_pHome->GetName() : "", szScore, m_pAway ? m_pAway->GetName() : "");
        else
            pTitle->SetText("%s", GetTableTextOrEmpty(kCaptionSet, kNoRecordItem));
    }
    auto show = [this](uint32_t dwID) {
        if (CXControl* pControl = FindControl(dwID))
            pControl->Show(true, true);
    };
    for (uint32_t dwID : kAlwaysShown)
        show(dwID);
    if (m_bFromList) {
        show(ID_PREVIOUS);
        show(ID_NEXT);
    }
    // The money of the day is kept with a human club's home matches.
    if (m_Header.byOptionalParts & MATCHPART_CLUB_MATCH)
        show(ID_FINANCE);
    for (uint32_t dwID : {ID_LINEUPS_PAGE, ID_STATISTICS_PAGE, ID_EVENTS_PAGE})
        if (auto* pTab = dynamic_cast<CXButton*>(FindControl(dwID)))
            pTab->Enable(dwID == ID_LINEUPS_PAGE + static_cast<uint32_t>(nPage));
    // Without a record only the title, the tabs and the other general controls stay visible;
    // filling the lists would have nothing to read.
    if (!m_bRecordFound)
        return;
    if (nPage == PAGE_LINEUPS) {
        // The line-up vectors hold the starters first and the named substitutes behind them, so
        // the bench is the range from QUICKMATCH_STARTERS up to this end. FillLineUp cuts the
        // range to the entries really there.
        const int nEntries = QUICKMATCH_STARTERS + m_Header.bySubstitutesNamed;
        FillLineUp(dynamic_cast<CXListBox*>(FindControl(ID_HOME_ELEVEN)), m_Body.HomeLineUp, 0, QUICKMATCH_STARTERS);
        FillLineUp(dynamic_cast<CXListBox*>(FindControl(ID_AWAY_ELEVEN)), m_Body.AwayLineUp, 0, QUICKMATCH_STARTERS);
        FillLineUp(dynamic_cast<CXListBox*>(FindControl(ID_HOME_BENCH)), m_Body.HomeLineUp, QUICKMATCH_STARTERS, nEntries);
        FillLineUp(dynamic_cast<CXListBox*>(FindControl(ID_AWAY_BENCH)), m_Body.AwayLineUp, QUICKMATCH_STARTERS, nEntries);
        for (uint32_t dwID : kLineUpControls)
            show(dwID);
    } else if (nPage == PAGE_STATISTICS) {
        const std::vector<FIGURE> figures = GetFigures(m_Header);
        for (size_t i = 0; i < figures.size(); ++i)
            for (int nSide = 0; nSide < 2; ++nSide)
                if (auto* pValue = dynamic_cast<CXStatic*>(FindControl(ID_FIRST_FIGURE + 2 * static_cast<uint32_t>(i) +
                                                                       static_cast<uint32_t>(nSide)))) {
                    const int nValue = nSide ? figures[i].nAway : figures[i].nHome;
                    if (figures[i].bPercent)
                        pValue->SetText("%d%%", nValue);
                    else
                        pValue->SetText("%d", nValue);
                    // Only labels with a figure are shown; ones left over from kFigureRows stay
                    // hidden from the start of ShowPage.
                    pValue->Show(true, true);
                }
    } else {
        FillEvents(dynamic_cast<CXListBox*>(FindControl(ID_HOME_EVENTS)), true);
        FillEvents(dynamic_cast<CXListBox*>(FindControl(ID_AWAY_EVENTS)), false);
        FillFacts();
        for (uint32_t dwID : kEventControls)
            show(dwID);
    }
}

// Fills a list with the entries from nFirst up to but not including nLast. Entries whose player is
// empty or no longer in the database are left out.
void CPopupAdvancedMatchDetails::FillLineUp(CXListBox* pList, const std::vector<MATCHPLAYERENTRY>& entries, int nFirst,
                                            int nLast)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList || !pDatabase)
        return;
    pList->StartRefill();
    for (int i = nFirst; i < std::min<int>(nLast, static_cast<int>(entries.size())); ++i) {
        const MATCHPLAYERENTRY& entry = entries[static_cast<size_t>(i)];
        const CPlayerDatabase* pPlayer = entry.idPlayer ? pDatabase->GetPlayerFromID(entry.idPlayer) : nullptr;
        if (!pPlayer)
            continue;
        // A substitute who never came on has no rating.
        char szRating[8] = "-";
        if (entry.byRating)
            std::snprintf(szRating, sizeof(szRating), "%d", entry.byRating);
        // The three tabs put the rating into column 3 and leave columns 1 and 2 empty for the
        // position and role icons added below.
        const int nRow = pList->AddString(kWhite, "%s\t\t\t%s", pPlayer->GetShortName(), szRating);
        if (nRow < 0)
            continue;
        // OnDoubleClicked reads this id back to open the player's details.
        pList->SetItemData(nRow, entry.idPlayer);
        PlayerRowIcons::AddForeignFlag(*pList, nRow, pPlayer->m_byNationality, 0);
        m_RowIcons.AddPosition(*pList, nRow, pPlayer->m_byPosition, 1);
        m_RowIcons.AddRole(*pList, nRow, entry.bySlotCode, 2);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Lists the events GetListedEvents gives for the side. Unlike a line-up entry, an event whose
// player can't be found keeps its row with a blank name, as its minute and icon still tell
// something.
void CPopupAdvancedMatchDetails::FillEvents(CXListBox* pList, bool bHome)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pList || !pDatabase)
        return;
    pList->StartRefill();
    for (const MATCHEVENT& event : GetListedEvents(m_Body, bHome)) {
        const CPlayerDatabase* pPlayer = event.idPlayer ? pDatabase->GetPlayerFromID(event.idPlayer) : nullptr;
        const int nRow = pList->AddString(kWhite, "%2d\t%s", event.byMinute, pPlayer ? pPlayer->GetShortName() : "");
        if (nRow < 0)
            continue;
        pList->SetItemData(nRow, event.idPlayer);
        if (CXAnimation* pIcon = EventIcon(event))
            pList->AddAlignedColumnGraphic(nRow, pIcon, LISTALIGN_RIGHT, 1, true);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Writes the facts under the event lists. Each one is looked up on its own, so an unknown referee,
// ground or player leaves just that label's text blank.
void CPopupAdvancedMatchDetails::FillFacts()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    auto label = [this](uint32_t dwID) { return dynamic_cast<CXStatic*>(FindControl(dwID)); };
    // The ground is the fixture's; the home club's own when the fixture is gone.
    ID_GROUND idGround = m_pHome ? m_pHome->m_wHomeGroundId : 0;
    bool bFixture = false;
    // A league match is looked for among the fixtures of the home club's present division, any
    // other kind among the cup fixtures. When neither search finds the match, the home club's
    // ground set above stands.
    if (m_Header.byMatchKind == MATCHKIND_LEAGUE) {
        if (const CDivisionDatabase* pDivision = m_pHome ? m_pHome->m_pDivision : nullptr)
            for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                if (p->GetFixtureID() == m_dwMatchID) {
                    idGround = p->GetGroundID();
                    bFixture = true;
                    break;
                }
    } else if (const CCupFixturesDatabase* pCup = pDatabase->FindCupFixtureByMatchId(m_dwMatchID)) {
        idGround = pCup->GetGroundID();
        bFixture = true;
    }
    if (!bFixture)
        DebugLog(2, "[CPopupAdvancedMatchDetails::FillFacts] Match %u has no fixture: the home ground is shown",
                 m_dwMatchID);
    const CGroundDatabase* pGround = idGround ? pDatabase->GetGroundFromID(idGround) : nullptr;
    if (CXStatic* p = label(ID_GROUND_NAME))
        p->SetText("%s", pGround ? pGround->GetName() : "");
    // The crowd is capped at INT32_MAX before the cast, as a larger unsigned value would turn
    // negative.
    if (CXStatic* p = label(ID_ATTENDANCE))
        p->SetText("%s - %d%%", FormatThousands(static_cast<int32_t>(std::min<uint32_t>(m_Header.dwAttendance, INT32_MAX))),
                   m_Header.byAttendancePercentage);
    const CRefereeDatabase* pReferee = m_Header.wRefereeID ? pDatabase->FindReferee(m_Header.wRefereeID) : nullptr;
    if (CXStatic* p = label(ID_REFEREE))
        p->SetText("%s", pReferee ? pReferee->GetName() : "");
    const CPlayerDatabase* pAward =
        m_Header.Result.idManOfTheMatch ? pDatabase->GetPlayerFromID(m_Header.Result.idManOfTheMatch) : nullptr;
    if (CXStatic* p = label(ID_AWARD)) {
        p->SetText("%s", pAward ? pAward->GetShortName() : "");
        p->SetAlignedImage(pAward ? PlayerRowIcons::ForeignFlag(pAward->m_byNationality) : nullptr, 2);
    }
    if (CXStatic* p = label(ID_SHARE_OF_PLAY))
        p->SetText("%d%%", m_Header.Result.byWinnerPercentage);
    if (CXStatic* p = label(ID_PITCH))
        p->SetText("%d", m_Header.byPitchCondition);
    ShowWeather(m_Header.byWeather);
}

// Unpacks the weather byte into up to three icons side by side. For 77 (1 + 3 * 4 + 2 * 32) the
// sky is 1, the rain or snow 3 and the wind 2, which gives icons 1, 3 + 3 = 6 and 8 + 2 = 10, the
// last cut from row 12 of the strip.
void CPopupAdvancedMatchDetails::ShowWeather(uint8_t byWeather)
{
    auto* pLabel = dynamic_cast<CXStatic*>(FindControl(ID_WEATHER));
    if (!pLabel)
        return;
    // The label is reused for each match and page change, so the old icons must go before new ones
    // are added.
    pLabel->RemoveAllImages();
    // The indexes below count on the full set; with the strip missing the label stays empty.
    if (m_WeatherIcons.size() != std::size(kWeatherRows))
        return;
    // Bits 0-1 the sky, 2-4 the rain or snow, 5-6 the wind (0 none).
    const size_t nSky = std::min(byWeather & 3, 2);
    // Three bits can hold up to 7 but there are six pictures, so 6 and 7 take the last one. The
    // sky is capped in the same way at 2.
    const size_t nRain = std::min((byWeather >> 2) & 7, 5);
    const size_t nWind = (byWeather >> 5) & 3;
    pLabel->AddImage(m_WeatherIcons[nSky].get(), 2, 1);
    pLabel->AddImage(m_WeatherIcons[kFirstRainIcon + nRain].get(), 11, 1);
    if (nWind)
        pLabel->AddImage(m_WeatherIcons[kFirstWindIcon + nWind].get(), 32, 1);
}

// Asks the opener for the neighbouring match, whether it is a list popup or a screen. A negative
// answer, or an opener of neither type, leaves the current match in place. The page stays the
// same, and a match without a record shows the title that says so.
void CPopupAdvancedMatchDetails::StepMatch(bool bNext)
{
    int32_t nMatch = -1;
    if (auto* pGeneral = dynamic_cast<CMatchListPopup*>(m_pOpener))
        nMatch = bNext ? pGeneral->GetNextMatch() : pGeneral->GetPreviousMatch();
    else if (auto* pScreen = dynamic_cast<CGameClient*>(m_pOpener))
        nMatch = bNext ? pScreen->GetNextFixture() : pScreen->GetPreviousFixture();
    if (nMatch < 0)
        return;
    m_dwMatchID = static_cast<uint32_t>(nMatch);
    m_bRecordFound = LoadMatch();
    ShowPage(m_nPage);
}

void CPopupAdvancedMatchDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    switch (dwID) {
    case kOkButtonID:
        // The base handler has already run, so the popup closes only if it is still on the stack.
        // The result is set before Close.
        if (IsOnStack()) {
            m_dwResultID = kOkButtonID;
            Close();
        }
        break;
    case ID_LINEUPS_PAGE:
    case ID_STATISTICS_PAGE:
    case ID_EVENTS_PAGE:
        // The page ids follow each other in the order of the PAGE_ values: 457 - 455 = 2 is
        // PAGE_EVENTS. Keep both enums in step.
        ShowPage(static_cast<int>(dwID - ID_LINEUPS_PAGE));
        break;
    case ID_PREVIOUS:
    case ID_NEXT:
        if (m_bFromList)
            StepMatch(dwID == ID_NEXT);
        break;
    case ID_FINANCE:
        // The same test that shows the button in ShowPage, repeated so that a click can't open the
        // finances of a match that has none.
        if (m_Header.byOptionalParts & MATCHPART_CLUB_MATCH)
            m_FinancePopup.Show(m_dwMatchID);
        break;
    default:
        break;
    }
}

void CPopupAdvancedMatchDetails::OnDoubleClicked(uint32_t dwID)
{
    CGamePopup::OnDoubleClicked(dwID);
    const uint32_t lists[] = {ID_HOME_ELEVEN, ID_AWAY_ELEVEN, ID_HOME_BENCH, ID_AWAY_BENCH, ID_HOME_EVENTS,
                              ID_AWAY_EVENTS};
    if (std::find(std::begin(lists), std::end(lists), dwID) == std::end(lists))
        return;
    const auto* pList = dynamic_cast<const CXListBox*>(FindControl(dwID));
    // No row is selected, for example when the list is empty.
    if (!pList || pList->GetSelection() < 0)
        return;
    // The details have no list of this popup's to step through.
    if (const auto idPlayer = static_cast<uint32_t>(pList->GetItemData(pList->GetSelection())))
        ShowPlayerDetails(idPlayer, false);
}

// The base goes first, while the pictures handed to the controls still exist. The weather icons
// are cleared before the strip they point into. OnInitDialog loads everything again at the next
// opening.
void CPopupAdvancedMatchDetails::OnDestroy()
{
    CGamePopup::OnDestroy();
    m_Icons.clear();
    m_RowIcons.Clear();
    m_pArrows.reset();
    m_WeatherIcons.clear();
    m_pWeatherStrip.reset();
}

// Built at the first call and kept until the program ends, so its members outlast a closing. Show
// and OnInitDialog set the match, opener, page and record anew each time; a new member that must
// not carry over needs its reset there.
CPopupAdvancedMatchDetails& GetAdvancedMatchDetailsPopup()
{
    static CPopupAdvancedMatchDetails s_Popup;
    return s_Popup;
}
