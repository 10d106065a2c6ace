/*
 * Shows one club's page for one season and answers its buttons. OnInitDialog decodes the change
 * parameter into a club and a season index, creates the controls and calls Refresh, which repaints
 * the background, lists, labels and graph. A running season and a finished one take the same path
 * to the screen: CurrentFacts copies live data, or UpdateSeasonData reads a stored record, into a
 * CLUBSEASONSUMMARY that ShowFacts displays. Choosing another club or season does not refill the
 * page in place; OnSelChange asks the navigation bar to open the same screen object again with a
 * new parameter. The bottom buttons first ask a question, and the action follows in
 * OnEndMessageBoxPopup.
 */
#include "screens/CClientClubGeneral.h"
#include "screens/ScreenLook.h"
#include "screens/HumanClub.h"

#include "popups/CPopupManagerDetails.h"
#include "screens/ClubSeasonSummary.h"
#include "screens/PrintButtonOffer.h"

#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/CompetitionNames.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/CBinaryFile.h"
#include "common/CDate.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "platform/Files.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRowHeight = 16;
constexpr int kMonthSet = 130;
constexpr int kTargetSet = 93;
constexpr int kWordsSet = 114;
// Also stands in for a league place that is still zero, so this text serves two purposes in
// ShowFacts.
constexpr int kNoManagerWord = 6;
constexpr int kCaptionSet = 180;
constexpr int kLabelsDescription = 62;
// A cup round with this value gets no row in the cup list.
constexpr uint8_t kNotEntered = 255;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLabelColour = plat::RGB(242, 242, 234);
// COLORREF keeps red in the lowest byte, so 0x2121FF is a red (255, 33, 33) and 0xFF294A below is
// a blue (74, 41, 255).
constexpr COLORREF kPositionColour = 0x2121FF;
constexpr COLORREF kPointsColour = 0xFF294A;

// The graph is 550 pixels wide, and FillGraph divides that width by the number of match days. The
// shaded panel reaches beyond it on all four sides: 35 pixels left and right, 10 above and 20
// below.
constexpr int kGraphLeft = 45, kGraphTop = 310, kGraphRight = 595, kGraphBottom = 450;
constexpr int kPanelLeft = 10, kPanelTop = 300, kPanelRight = 630, kPanelBottom = 470;
constexpr int kToggleY = 484;

// The two lists on the right leave room in the lists' face for the longest
// competition's name beside the longest round's, clear of the scroll bar.
constexpr int kListsLeft = 328, kListsRight = 610;
// Edges count from the list's own left side. The order must match the tab-separated values that
// ShowFacts adds, because a row carries no column names. The last column ends at 264 of the 282
// pixels between kListsLeft and kListsRight.
const LISTCOLUMN kRecordColumns[] = {
    {.nLeft = 0, .nRight = 38, .wHeaderID = TXT_PLAYED, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 38, .nRight = 76, .wHeaderID = TXT_WON, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 76, .nRight = 114, .wHeaderID = TXT_DRAWN, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 114, .nRight = 152, .wHeaderID = TXT_LOST, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 152, .nRight = 190, .wHeaderID = TXT_GOALS_FOR, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 190, .nRight = 228, .wHeaderID = TXT_GOALS_AGAINST, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 228, .nRight = 264, .wHeaderID = TXT_POINTS, .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
// The longest competition ("KAVO Champions League") beside the longest round,
// a group round's name with its group ("Phase de groupes 1").
constexpr int kReachedLeft = 160;
// Two columns for the two tab-separated texts ShowFacts adds per cup. The round gets what the
// competition leaves: 282 - 160 = 122 pixels.
const LISTCOLUMN kCupColumns[] = {
    {.nLeft = 0, .nRight = kReachedLeft, .wHeaderID = TXT_COMPETITION, .bySortType = LISTSORT_TEXT},
    {.nLeft = kReachedLeft,
     .nRight = kListsRight - kListsLeft,
     .wHeaderID = TXT_REACHED,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};

// One label's control ID, its place on the screen and the alignment handed to the static control.
struct LabelPlace {
    uint32_t dwID;
    int x, y, nWidth;
    uint8_t byAlignment;
};
// ShowFacts reaches the money and figure labels by adding an index to ID_FIRST_MONEY and
// ID_FIRST_FIGURE, so those IDs must stay consecutive and in the order of anMoney and abyPlaces:
// 944 to 948 and 959 to 962.
constexpr LabelPlace kLabels[] = {
    {CClientClubGeneral::ID_MANAGER, 80, 30, 160, 0},
    {CClientClubGeneral::ID_DIVISION, 80, 64, 160, 0},
    {CClientClubGeneral::ID_EXPECTATION, 80, 98, 160, 0},
    {CClientClubGeneral::ID_GROUND, 80, 142, 160, 0},
    {CClientClubGeneral::ID_CAPACITY, 242, 142, 70, 0},
    // Room for a club's worth in the hundreds of millions.
    {CClientClubGeneral::ID_FIRST_MONEY, 80, 186, 88, 0},
    {CClientClubGeneral::ID_FIRST_MONEY + 1, 170, 186, 88, 0},
    {CClientClubGeneral::ID_FIRST_MONEY + 2, 80, 230, 88, 0},
    {CClientClubGeneral::ID_FIRST_MONEY + 3, 170, 230, 88, 0},
    {CClientClubGeneral::ID_FIRST_MONEY + 4, 260, 230, 88, 0},
    {CClientClubGeneral::ID_MONEY_TOTAL, 80, 274, 88, 0},
    {CClientClubGeneral::ID_FIRST_FIGURE, 400, 230, 54, 6},
    {CClientClubGeneral::ID_FIRST_FIGURE + 1, 456, 230, 54, 6},
    {CClientClubGeneral::ID_FIRST_FIGURE + 2, 512, 230, 54, 6},
    {CClientClubGeneral::ID_FIRST_FIGURE + 3, 568, 230, 54, 6},
};

const char* Word(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

}  // namespace

// Walks the record from front to back, so the order and width of the reads are the file format.
// After the skip to byte 316 come 20 bytes of money, 4 of balance, 4 of capacity, two 2-byte IDs,
// 7 record bytes, 4 places, the target band and the division, which ends at byte 361 of 364.
bool CLUBSEASONSUMMARY::Read(const uint8_t* pRecord, size_t nBytes)
{
    // A longer buffer is accepted, but the reader below is limited to the first kBytes bytes.
    if (!pRecord || nBytes < static_cast<size_t>(kBytes))
        return false;
    CBinaryReader reader(pRecord, static_cast<size_t>(kBytes));
    for (uint8_t& byRound : abyCupRound) {
        // Each cup takes two bytes, and the first is read just to step over it. Seven pairs make
        // the 14 bytes subtracted below.
        uint8_t byStage = 0;
        reader.ReadU8(byStage);
        reader.ReadU8(byRound);
    }
    // Moves the reader from byte 14 to byte 316, where the money figures start; changing the
    // number of cups read above would shift everything after it.
    std::vector<uint8_t> skipped(316 - 14);
    reader.ReadBytes(skipped.data(), skipped.size());
    for (int32_t& nMoney : anMoney)
        reader.ReadI32(nMoney);
    // Read and dropped, because the capacity lies directly behind it.
    int32_t nBalance = 0;
    reader.ReadI32(nBalance);
    reader.ReadI32(nCapacity);
    reader.ReadU16(wClubId);
    reader.ReadU16(wManagerId);
    for (uint8_t& byValue : abyRecord)
        reader.ReadU8(byValue);
    for (uint8_t& byPlace : abyPlaces)
        reader.ReadU8(byPlace);
    reader.ReadU8(byTargetBand);
    return reader.ReadU8(byDivisionId);
}

// There is one screen object, built on the first call and kept until the program ends. That is why
// m_abyKeptLines and m_bRestore survive the closing and reopening of the screen.
CClientClubGeneral& GetClubGeneralScreen()
{
    static CClientClubGeneral s_Screen;
    return s_Screen;
}

CClientClubGeneral::CClientClubGeneral() { m_wScreenID = SCREEN_CLUB_GENERAL; }

CClientClubGeneral::~CClientClubGeneral() = default;

// These three getters give null when the control does not exist or is of another class, so callers
// test the result.
CXGraph* CClientClubGeneral::GetGraph() const { return dynamic_cast<CXGraph*>(FindControl(ID_GRAPH)); }
CXListBox* CClientClubGeneral::GetRecordList() const { return dynamic_cast<CXListBox*>(FindControl(ID_RECORD_LIST)); }
CXListBox* CClientClubGeneral::GetCupList() const { return dynamic_cast<CXListBox*>(FindControl(ID_CUP_LIST)); }

// Takes the club from the low 16 bits and ignores the season in the upper ones. When that ID gives
// no club, the human's club is used; the result is still null if there is no loaded human either.
CClubDatabase* CClientClubGeneral::ParameterClub(uint32_t dwParameter)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CClubDatabase* pClub = pDatabase ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(dwParameter & 0xFFFF)) : nullptr;
    const CSaveGame* pHuman = LoadedHuman();
    return !pClub && pHuman ? pHuman->GetClub() : pClub;
}

std::string CClientClubGeneral::LabelText(uint32_t dwID) const
{
    const auto* pLabel = dynamic_cast<const CXStatic*>(FindControl(dwID));
    return pLabel ? pLabel->Text() : std::string();
}

// Decodes the parameter first, because the title selectors and the choice of bottom buttons depend
// on the club. Refresh comes after the controls are created, since it looks them up by ID to fill
// them.
bool CClientClubGeneral::OnInitDialog()
{
    m_pClub = ParameterClub(m_dwChangeParameter);
    m_pDivision = m_pClub ? m_pClub->m_pDivision : nullptr;
    const CCountryDatabase* pCountry = m_pClub ? m_pClub->GetCountry() : nullptr;
    // Seasons are indices counted from kSeasonBase: a country in 2004 gives 2004 - 1999 = 5. Years
    // before the base count as 0.
    m_nCurrentSeason = pCountry ? std::max(0, pCountry->GetSeasonYear() - kSeasonBase) : 0;
    // The upper half holds the index plus one, so 4 there asks for season 3, while 0 becomes -1
    // and means the current season. A season later than the current one is cut back to it.
    const int nAsked = static_cast<int>(m_dwChangeParameter >> 16) - 1;
    m_nSelectedSeason = nAsked < 0 ? m_nCurrentSeason : std::min(nAsked, m_nCurrentSeason);
    m_bSummaryFound = false;

    const bool bResult = screen_look::OpenOnClub(*this,
                                                 {CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION,
                                                  CGameTitlebar::SELECTOR_CLUB, kSeasonSelector},
                                                 m_pClub);

    // Made before the lists because the cup list takes it in SetUp; the record list gets no scroll
    // bar.
    auto* pBar = AddScrollBar(10, 20, 24, 50, ID_CUP_BAR);
    // Both lists start with the same rectangle. Refresh gives each its own top and bottom through
    // SetUpColumns.
    for (uint32_t dwID : {ID_RECORD_LIST, ID_CUP_LIST}) {
        auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, kListsLeft, 70, kListsRight, 86, dwID, nullptr));
        if (pList)
            pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, false, dwID == ID_CUP_LIST ? pBar : nullptr, true, nullptr,
                         true, 0, false, false, false);
    }
    for (const LabelPlace& place : kLabels) {
        auto* pLabel =
            static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, place.x, place.y, place.nWidth, 18, place.dwID, nullptr));
        if (!pLabel)
            continue;
        pLabel->m_hFont = g_hSmallFont;
        pLabel->m_bFrame = 0;
        pLabel->m_byAlignment = place.byAlignment;
    }
    // The manager's name opens his details.
    if (auto* pManager = dynamic_cast<CXStatic*>(FindControl(ID_MANAGER))) {
        pManager->m_bClickable = 1;
        pManager->m_bPointer = 1;
    }
    // Created before the toggle buttons, which are handed the graph and the number of the line
    // they switch.
    auto* pGraph = static_cast<CXGraph*>(
        AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, ID_GRAPH, nullptr));
    CGame* pGame = GetRunningGame();
    CXSurface* pToggleFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog2.bmp") : nullptr;
    // The order, position then points, must match the ID array in OnDestroy, because
    // m_abyKeptLines is saved and restored by index.
    const struct {
        uint32_t dwID;
        int x, nLine;
    } kToggles[] = {{ID_POSITION_LINE, 8, LINE_POSITION}, {ID_POINTS_LINE, 98, LINE_POINTS}};
    for (const auto& toggle : kToggles) {
        auto* pButton =
            static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, toggle.x, kToggleY, 84, 26, toggle.dwID, nullptr));
        if (!pButton)
            continue;
        pButton->m_hFont = g_hSmallFont;
        pButton->SetToggleTextID(pToggleFace, 0, pGraph, toggle.nLine, 0);
        // Checked means the line is shown, so a fresh opening starts with both lines visible.
        pButton->SetChecked(1);
    }
    // Adds the buttons that could apply to this kind of club; ShowBottomButtons then decides which
    // of them are visible at the moment. The scenario button is not part of that decision: it
    // exists just when a scenario is running. Without a club no bottom button is added.
    if (IsLoadedHumansClub(m_pClub)) {
        if (const CSaveGame* pHuman = LoadedHuman(); pHuman && pHuman->GetScenario() != CSaveGame::SCENARIO_NONE)
            AddBottomButton(ID_SCENARIO);
        AddBottomButton(ID_RESIGN);
        AddBottomButton(ID_BOARD_DECISION);
    } else if (m_pClub) {
        AddBottomButton(ID_WITHDRAW);
        AddBottomButton(ID_APPLY);
        AddBottomButton(ID_ACCEPT);
    }

    Refresh(true);
    // Set by OnSelChange alone and cleared here at once, so the kept lines come back only after a
    // change made with this screen's own selectors. Opening it from elsewhere leaves both lines
    // on.
    if (m_bRestore) {
        m_bRestore = false;
        for (size_t k = 0; k < m_abyKeptLines.size(); ++k) {
            const auto& toggle = kToggles[k];
            auto* pButton = dynamic_cast<CXButton*>(FindControl(toggle.dwID));
            if (!pButton)
                continue;
            // Check mark, pressed picture and graph line are three separate states that must
            // agree. A kept value of 0 gives an unchecked button, drawn pressed, and a hidden
            // series.
            pButton->SetChecked(m_abyKeptLines[k]);
            pButton->SetPressed(pButton->m_bChecked ? 0 : 1);
            if (pGraph)
                pGraph->SetSeriesHidden(toggle.nLine, !pButton->m_bChecked);
        }
        // Refresh has already drawn the graph with its lines as set up there, so it is drawn again
        // with the restored choice.
        if (pGraph)
            pGraph->Draw();
    }
    OfferPrintButton();
    return bResult;
}

// Reads the toggle buttons before handing over to the base class, while they can still be looked
// up. A missing button counts as a shown line. The values are saved on each closing, but
// OnInitDialog uses them only if m_bRestore is set.
void CClientClubGeneral::OnDestroy()
{
    const uint32_t ids[] = {ID_POSITION_LINE, ID_POINTS_LINE};
    for (size_t k = 0; k < m_abyKeptLines.size(); ++k) {
        const auto* pButton = dynamic_cast<const CXButton*>(FindControl(ids[k]));
        m_abyKeptLines[k] = pButton ? pButton->m_bChecked : 1;
    }
    CGameClient::OnDestroy();
}

// Builds the static part of the page. The shading and the fixed texts go into m_pBackground, so
// the work stops if the screen cannot get a background of its own. Refresh calls this before
// RestoreBackground, and ShowButton later uses the same background to wipe a hidden button.
void CClientClubGeneral::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    if (!MakeOwnBackground())
        return;
    CGame* pGame = GetRunningGame();
    if (CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr)
        ShadeRectangle(m_pBackground, pShading, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
    DrawSurfaceText(g_hSmallFont, m_pBackground, kLabelsDescription, kLabelColour);
    screen_look::DrawClubColourBoxes(m_pClub);
}

void CClientClubGeneral::FillSeasonSelector() { FillSeasonSelector(m_nCurrentSeason, m_nSelectedSeason); }

// Fills the rows from the oldest kept season to the current one, never below index 0. If the
// current season is 12 and KeptSeasons() gives 10, the rows run from 2 to 12.
void CClientClubGeneral::FillSeasonSelector(int nCurrentSeason, int nSelectedSeason, const char* pszAfterCurrent)
{
    CXComboBox* pBox = screen_look::TitleSelector(kSeasonSelector);
    if (!pBox)
        return;
    pBox->StartRefill();
    for (int i = std::max(0, nCurrentSeason - screen_look::KeptSeasons()); i <= nCurrentSeason; ++i)
        screen_look::AddSeasonRow(*pBox, i);
    // The extra row carries the index after the current season, so a caller can tell it from the
    // real seasons by its item data.
    if (pszAfterCurrent)
        pBox->SetItemData(pBox->AddString(kWhite, "%s", pszAfterCurrent), static_cast<uint32_t>(nCurrentSeason + 1));
    pBox->SetAutoRedraw(true);
    // Looks for the season by item data, not by row number: when the list starts at season 2,
    // season 5 stands in row 3. A season that is not in the list leaves the selection untouched.
    const int nRow = pBox->FindItemData(static_cast<uint32_t>(nSelectedSeason));
    if (nRow >= 0)
        pBox->SetCurSel(nRow);
    pBox->Redraw();
}

// Turns the selected season into a distance from the current one, so season 3 seen from season 5
// is 2 back. The current season has no stored summary and returns false without a log line.
bool CClientClubGeneral::UpdateSeasonData()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const int nBack = m_nCurrentSeason - m_nSelectedSeason;
    m_bSummaryFound = false;
    if (!pDatabase || !m_pClub || nBack <= 0)
        return false;
    // Read into a local first, so that a failed search leaves m_Summary as it was.
    CLUBSEASONSUMMARY summary;
    if (FindSeasonSummary(*pDatabase, *m_pClub, nBack, summary)) {
        m_Summary = summary;
        m_bSummaryFound = true;
        return true;
    }
    DebugLog(0, "[CClientClubGeneral::UpdateSeasonData] Could not find the relevant season history record!");
    return false;
}

// The record is parsed only once it has been found, and a record shorter than kBytes also counts
// as not found.
bool CClientClubGeneral::FindSeasonSummary(const CDatabaseHandler& database, const CClubDatabase& club, int nBack,
                                           CLUBSEASONSUMMARY& summary)
{
    std::vector<uint8_t> record;
    return club_season_summary::Find(database, club.GetID(), nBack, record) &&
           summary.Read(record.data(), record.size());
}

// Puts live club data into the shape of a stored record, so ShowFacts needs no second path. The
// array orders must be the same as in CLUBSEASONSUMMARY::Read. Without a club the result keeps its
// default zeros.
CLUBSEASONSUMMARY CClientClubGeneral::CurrentFacts() const
{
    CLUBSEASONSUMMARY facts;
    if (!m_pClub)
        return facts;
    for (size_t k = 0; k < facts.abyCupRound.size(); ++k)
        facts.abyCupRound[k] = m_pClub->m_aCupStatus[k].byRound;
    const CGroundDatabase* pGround = m_pClub->GetGround();
    // The order decides which money label shows which value. A club without a ground gets zero for
    // the last three.
    facts.anMoney = {m_pClub->m_nSquadValue, m_pClub->m_nYouthValue, pGround ? pGround->GetTotal(0) : 0,
                     pGround ? pGround->GetTotal(1) : 0, pGround ? pGround->GetTotal(2) : 0};
    facts.nCapacity = pGround ? pGround->GetCapacity() : 0;
    facts.wClubId = m_pClub->GetID();
    facts.wManagerId = m_pClub->m_wManagerId;
    const CLUBLEAGUEROW& home = m_pClub->m_HomeRow;
    const CLUBLEAGUEROW& away = m_pClub->m_AwayRow;
    // Home and away rows are added as int, which leaves room for sums above 255 before they go
    // into bytes.
    const int anRecord[7] = {home.byPlayed + away.byPlayed, home.byWon + away.byWon, home.byDrawn + away.byDrawn,
                             home.byLost + away.byLost,     m_pClub->GetGoalsFor(),  m_pClub->GetGoalsAgainst(),
                             m_pClub->m_byPoints};
    // The summary stores bytes, so larger values stop at 255. Without the limit 260 goals would be
    // stored as 4.
    for (size_t k = 0; k < facts.abyRecord.size(); ++k)
        facts.abyRecord[k] = static_cast<uint8_t>(std::min(anRecord[k], 255));
    facts.abyPlaces = {m_pClub->m_byLeaguePosition, m_pClub->m_byBestPosition, m_pClub->m_byWorstPosition,
                       m_pClub->m_byPreviousPosition};
    facts.byTargetBand = m_pClub->m_byTargetKind;
    facts.byDivisionId = m_pClub->m_byDivisionId;
    return facts;
}

// Rebuilds the page in a fixed order: data, background, lists, graph, labels, and finally the
// parts drawn over them. The controls are hidden while this happens and shown again once they are
// filled. Pass true to refill the season selector as well.
void CClientClubGeneral::Refresh(bool bRefillSeasons)
{
    const bool bCurrent = m_nSelectedSeason >= m_nCurrentSeason;
    if (!bCurrent)
        UpdateSeasonData();
    ShowAllControls(false);
    if (bRefillSeasons)
        FillSeasonSelector();
    ConstructScreen();
    RestoreBackground(0, 0, Width(), Height());
    CXListBox* pRecord = GetRecordList();
    CXListBox* pCups = GetCupList();
    if (pRecord) {
        pRecord->SetUpColumns(kListsLeft, 70, kListsRight, 86, kRecordColumns, false, false, 16, false);
        pRecord->ResetContent();
    }
    if (pCups) {
        pCups->SetUpColumns(kListsLeft, 126, kListsRight, 190, kCupColumns, false, false, 64, false);
        pCups->ResetContent();
    }
    FillGraph();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // A finished season without a summary shows the last one read.
    const CLUBSEASONSUMMARY facts = bCurrent ? CurrentFacts() : m_Summary;
    // A finished season names the division stored in its summary, since the club may play in
    // another one now. An unknown division ID gives null, which ShowFacts shows as an empty label.
    const CDivisionDatabase* pDivision =
        bCurrent ? m_pDivision : (pDatabase ? pDatabase->GetDivisionFromID(facts.byDivisionId) : nullptr);
    ShowFacts(facts, pDivision);
    ShowAllControls(true);
    // The rows were added earlier; the scroll bar is updated before the redraw so that both match
    // the new content.
    for (CXListBox* pList : {pRecord, pCups})
        if (pList) {
            pList->SetAutoRedraw(true);
            pList->UpdateScrollBar();
            pList->Redraw();
        }
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // Above the lists' header rows.
        const int nHeader = pRecord ? pRecord->m_nHeaderHeight : kRowHeight;
        // The tabs sit 17 pixels above the header rows. With a header of 16 pixels they start at
        // 70 - 16 - 17 = 37 and 126 - 16 - 17 = 93. The row of zeros ends the table, which is
        // passed without a count.
        const CAPTIONTAB tabs[] = {{2, 0, 0, kListsLeft, 70 - nHeader - 17, kListsRight - kListsLeft},
                                   {2, 1, 0, kListsLeft, 126 - nHeader - 17, kListsRight - kListsLeft},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, kCaptionSet, tabs);
    }
    // Must follow ShowAllControls(true), which would otherwise leave buttons visible that do not
    // fit the present state, such as applying and withdrawing together.
    ShowBottomButtons();
    if (CXGraph* pGraph = GetGraph())
        pGraph->Draw();
}

// Writes one set of facts into the labels and lists, whether live or stored. Refresh empties both
// lists beforehand, because rows are only added here. A missing label is skipped.
void CClientClubGeneral::ShowFacts(const CLUBSEASONSUMMARY& facts, const CDivisionDatabase* pDivision)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const auto label = [this](uint32_t dwID) { return dynamic_cast<CXStatic*>(FindControl(dwID)); };
    // Manager ID 0 means the post is empty, so no lookup is made.
    const CManagerDatabase* pManager =
        pDatabase && facts.wManagerId ? pDatabase->GetManagerFromID(facts.wManagerId) : nullptr;
    if (CXStatic* pLabel = label(ID_MANAGER)) {
        pLabel->SetText("%s", pManager ? pManager->GetShortName() : Word(kWordsSet, kNoManagerWord));
        pLabel->SetAlignedImage(pManager ? PlayerRowIcons::NationFlag(pManager->m_byNationality) : nullptr, 2);
    }
    // Remembered for OnClicked; 0 makes a click on the name do nothing.
    m_idShownManager = pManager ? pManager->GetId() : 0;
    if (CXStatic* pLabel = label(ID_DIVISION))
        pLabel->SetText("%s", pDivision ? pDivision->GetName() : "");
    // The target band is used directly as the item number in the text set.
    if (CXStatic* pLabel = label(ID_EXPECTATION))
        pLabel->SetText("%s", Word(kTargetSet, facts.byTargetBand));
    // The summary holds no ground name, so the name comes from the club's present ground, while
    // the capacity below is that of the given facts.
    const CGroundDatabase* pGround = m_pClub ? m_pClub->GetGround() : nullptr;
    if (CXStatic* pLabel = label(ID_GROUND))
        pLabel->SetText("%s", pGround ? pGround->GetName() : "");
    if (CXStatic* pLabel = label(ID_CAPACITY))
        pLabel->SetText("%s", FormatThousands(facts.nCapacity));
    // Summed as a double because five 32-bit amounts can exceed the range of an int; at most they
    // reach about 10.7 billion, which a double still holds exactly.
    double dTotal = 0;
    for (size_t k = 0; k < facts.anMoney.size(); ++k) {
        SetMoneyText(label(ID_FIRST_MONEY + static_cast<uint32_t>(k)), facts.anMoney[k], MONEY_AS_STORED);
        dTotal += facts.anMoney[k];
    }
    SetMoneyText(label(ID_MONEY_TOTAL), dTotal, MONEY_AS_STORED);
    for (size_t k = 0; k < facts.abyPlaces.size(); ++k)
        if (CXStatic* pLabel = label(ID_FIRST_FIGURE + static_cast<uint32_t>(k))) {
            // No place before the first match day.
            if (facts.abyPlaces[k])
                pLabel->SetText("%d", facts.abyPlaces[k]);
            else
                pLabel->SetText("%s", Word(kWordsSet, kNoManagerWord));
        }
    // Seven tab-separated values in the column order of kRecordColumns, which is also the order of
    // abyRecord.
    if (CXListBox* pRecord = GetRecordList()) {
        const auto& r = facts.abyRecord;
        pRecord->AddString(kWhite, "%2d\t%2d\t%2d\t%2d\t%3d\t%3d\t%2d", r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    }
    CXListBox* pCups = GetCupList();
    const CCountryDatabase* pCountry = m_pClub ? m_pClub->GetCountry() : nullptr;
    // The index of the cup byte is at the same time the competition index for the club's country,
    // so the array must not be sorted or compacted. A competition with no cup for that country
    // gets no row.
    for (size_t k = 0; pCups && pDatabase && k < facts.abyCupRound.size(); ++k) {
        if (facts.abyCupRound[k] == kNotEntered)
            continue;
        const CUP* pCup = pDatabase->GetCupByCompetitionIndex(static_cast<int>(k), pCountry);
        if (!pCup)
            continue;
        char szCompetition[96], szRound[96];
        FormatCompetitionName(pCup, pDatabase, szCompetition, sizeof szCompetition);
        FormatCupRoundName(pCup, pDatabase, facts.abyCupRound[k], szRound, sizeof szRound);
        pCups->AddString(kWhite, "%s\t%s", szCompetition, szRound);
    }
}

// A button that was never added is ignored, so ShowBottomButtons need not know which ones exist
// for this club.
void CClientClubGeneral::ShowButton(uint32_t dwID, bool bShown)
{
    auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID));
    if (!pButton)
        return;
    pButton->Enable(!bShown);
    if (bShown)
        pButton->Show(true, true);
    else  // Disabling leaves its pressed picture behind; nothing of it stays.
        RestoreBackground(pButton->m_nLeft, pButton->m_nTop, pButton->Width(), pButton->Height());
}

// Sets the buttons from the human's present state, and runs after a full refresh as well as after
// an answered question. For another club, no application shows the apply button, an existing one
// shows withdraw, and status 3 adds accept beside it.
void CClientClubGeneral::ShowBottomButtons()
{
    const CSaveGame* pHuman = LoadedHuman();
    if (IsLoadedHumansClub(m_pClub)) {
        ShowButton(ID_RESIGN, !pHuman->m_byResign);
        // Hidden as long as either flag is set, so a second request cannot be started from here.
        ShowButton(ID_BOARD_DECISION, !pHuman->m_byBoardRequest && !pHuman->m_byBoardPending);
        return;
    }
    const JOBAPPLICATION* pApplication = pHuman && m_pClub ? pHuman->FindJobApplication(m_pClub) : nullptr;
    ShowButton(ID_APPLY, pHuman && !pApplication);
    ShowButton(ID_WITHDRAW, pApplication != nullptr);
    ShowButton(ID_ACCEPT, pApplication && pApplication->dwStatus == 3);
}

// Sets up the axes and month labels for the division's match days, then adds one point per played
// day to each line. It prepares the graph; the callers draw it.
void CClientClubGeneral::FillGraph()
{
    CXGraph* pGraph = GetGraph();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pGraph || !pDatabase)
        return;
    // At least one match day, because the graph's width is divided by this number below. With 34
    // match days an item is 550 / 34, or about 16.2 pixels wide.
    const int nMatchDays = std::max(1, m_pDivision ? m_pDivision->GetHistoryRecordsPerClub() : 0);
    // At least two clubs keeps the span of places at one or more, which the axis range and the
    // step search below need.
    const int nClubs = std::max(2, m_pDivision ? m_pDivision->GetClubCount() : 0);
    const bool bCurrent = m_nSelectedSeason >= m_nCurrentSeason;
    // Index 6 of the record is the points; they set the upper end of the right axis, which is
    // never below 2.
    const int nPoints = bCurrent ? (m_pClub ? m_pClub->m_byPoints : 0) : m_Summary.abyRecord[6];
    const double dItemWidth = static_cast<double>(kGraphRight - kGraphLeft) / nMatchDays;
    pGraph->Clear();
    pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_LEFT_DOWNWARD | GRAPH_RIGHT_AXIS_DRAWN, kWhite, kWhite, dItemWidth, 0,
                  kWhite);
    pGraph->SetYRange(1, nClubs, 0, std::max(nPoints, 2), true, false, false);
    // Whole places on the left axis: the most steps up to eight that divide
    // the span between the first place and the last.
    int nPlaceSteps = std::min(8, nClubs - 1);
    // With 16 clubs the span is 15: 8, 7 and 6 do not divide it, so 5 steps of three places
    // remain. A prime span such as 19 ends at a single step, and 1 always stops the loop.
    while (nPlaceSteps > 1 && (nClubs - 1) % nPlaceSteps != 0)
        --nPlaceSteps;
    pGraph->SetXAxis(nMatchDays, nPlaceSteps, 2, nMatchDays);
    pGraph->m_szLeftCaption[0] = pGraph->m_szRightCaption[0] = pGraph->m_szBottomCaption[0] = '\0';

    // A month's name under the first match day that falls in it.
    CDate date(1900, 1, 1);
    // No month has the number 0, so the first match day always gets a label.
    int nLastMonth = 0;
    for (int d = 0; m_pClub && m_pDivision && d < nMatchDays; ++d) {
        CDate next;
        // Each search starts from the fixture found before, beginning with a date long before any
        // season. The loop ends early when the club has no further fixture.
        if (!m_pDivision->GetNextFixtureDateForClub(m_pClub->GetID(), date, next))
            break;
        date = next;
        if (date.GetMonth() != nLastMonth) {
            nLastMonth = date.GetMonth();
            // Months count from 1 and the texts from 0, so August, month 8, uses item 7.
            pGraph->SetItemLabel(d, Word(kMonthSet, nLastMonth - 1));
        }
    }
    pGraph->SetUpLine(0, LINE_POSITION, 2, kPositionColour, GRAPH_LINE, true, false, dItemWidth, 0);
    pGraph->SetUpLine(0, LINE_POINTS, 2, kPointsColour, GRAPH_LINE, false, false, dItemWidth, 0);
    // The match days played so far; a finished season keeps no such history.
    if (bCurrent && m_pClub && m_pDivision) {
        // The call takes a list of clubs, here just one, so the count wanted is the first element.
        const std::vector<int> played =
            m_pDivision->CountPlayedMatchDays(pDatabase->GetGameDate(), {m_pClub->GetID()});
        // Limited to the number of match days, because the axis has no more items than that.
        const int nPlayed = played.empty() ? 0 : std::min(played[0], nMatchDays);
        // History rows are numbered from 1, and both lines get a value for the same day so that
        // they stay level with each other.
        for (int d = 1; d <= nPlayed; ++d) {
            const DIVISIONHISTORYROW row = m_pDivision->GetClubHistoryRow(m_pClub->GetID(), d);
            pGraph->AddValue(LINE_POINTS, row.byPoints);
            pGraph->AddValue(LINE_POSITION, row.byPosition);
        }
    }
    pGraph->Show(true, false);
}

void CClientClubGeneral::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    // Answered in OnEndMessageBoxPopup.
    static constexpr BUTTONQUESTION kQuestions[] = {{ID_RESIGN, MESSAGE_RESIGN},
                                                    {ID_BOARD_DECISION, MESSAGE_BOARD_DECISION},
                                                    {ID_APPLY, MESSAGE_APPLY},
                                                    {ID_WITHDRAW, MESSAGE_WITHDRAW},
                                                    {ID_ACCEPT, MESSAGE_ACCEPT}};
    // The buttons in the table lead only to a question here; nothing changes in the game until it
    // is answered. The switch below handles the remaining controls.
    if (AskQuestionOfButton(dwID, kQuestions))
        return;
    switch (dwID) {
    case ID_MANAGER:
        if (m_idShownManager)
            ShowManagerDetails(m_idShownManager);
        break;
    case ID_POSITION_LINE:
    case ID_POINTS_LINE:
        // A hidden line's button stays down, a shown one's up.
        if (auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID)))
            pButton->SetPressed(pButton->m_bChecked ? 0 : 1);
        break;
    case ID_SCENARIO:
        // The running scenario's page with its introduction.
        if (const CSaveGame* pHuman = LoadedHuman(); pHuman && pHuman->GetScenario() != CSaveGame::SCENARIO_NONE)
            if (auto* pPopup = dynamic_cast<CGameScenarioPopup*>(GetPopupObject(SCREEN_SCENARIO_POPUP)))
                pPopup->Show(pHuman->GetScenario(), 0);
        break;
    default:
        break;
    }
}

// Carries out the action of a question that was answered with OK; any other result changes
// nothing. The message number tells which question it was, and the conditions on the club are
// tested again before acting.
void CClientClubGeneral::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    CSaveGame* pHuman = LoadedHuman();
    if (!pBox || pBox->m_dwResultID != CGamePopup::kOkButtonID || !pHuman || !m_pClub)
        return;
    const bool bHumanClub = IsLoadedHumansClub(m_pClub);
    switch (pBox->GetTextItem()) {
    case MESSAGE_BOARD_DECISION:
        if (bHumanClub)
            pHuman->RequestBoardDecision();
        break;
    case MESSAGE_RESIGN:
        if (bHumanClub)
            pHuman->Resign();
        break;
    case MESSAGE_APPLY:
        // The search for an existing application keeps a club from getting a second one.
        if (!bHumanClub && !pHuman->FindJobApplication(m_pClub))
            pHuman->ApplyForJob(m_pClub);
        break;
    case MESSAGE_WITHDRAW:
        if (JOBAPPLICATION* pApplication = pHuman->FindJobApplication(m_pClub))
            pHuman->RemoveJobApplication(pApplication);
        break;
    case MESSAGE_ACCEPT:
        // After a successful acceptance the player is sent to another screen, so the function
        // returns without updating this one's buttons. A failed acceptance goes on to the update.
        if (!bHumanClub && pHuman->AcceptJobOffer(m_pClub)) {
            if (g_pNavigationBar)
                g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, true);
            return;
        }
        break;
    default:
        // Other message boxes can end here too, and they do not concern these buttons.
        return;
    }
    // Shows the result at once: after an application, for example, the apply button goes and
    // withdraw appears.
    ShowBottomButtons();
}

// The return value and the parameter answer different questions: true with 0 means the change was
// one of these selectors but nothing needs to open, while false leaves the event to the caller's
// base class.
bool CClientClubGeneral::ReadClubSelectors(uint32_t dwID, const CClubDatabase* pShown, int nSelectedSeason,
                                           uint32_t& dwParameter)
{
    const bool bSelector = dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_COUNTRY) ||
                           dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_DIVISION) ||
                           dwID == CGameTitlebar::GetSelectorControlID(CGameTitlebar::SELECTOR_CLUB) ||
                           dwID == CGameTitlebar::GetSelectorControlID(kSeasonSelector);
    if (!bSelector || !g_pTitlebar || !g_pNavigationBar)
        return false;
    const CClubDatabase* pChosen = g_pTitlebar->GetSelectedClub();
    const CXComboBox* pSeasons = g_pTitlebar->GetSelector(kSeasonSelector);
    const int nRow = pSeasons ? pSeasons->GetSelection() : -1;
    // With no row selected the season shown now is kept, so changing the club alone stays in the
    // same season.
    const int nSeason = nRow >= 0 ? static_cast<int>(pSeasons->GetItemData(nRow)) : nSelectedSeason;
    const bool bSame = !pChosen || (pChosen == pShown && nSeason == nSelectedSeason);
    // Club 300 in season 5 gives 300 + 6 * 65536 = 393516. The season is stored plus one, so a
    // real choice never yields 0 and that value is free to mean no change.
    dwParameter = bSame ? 0 : MakeParameter(pChosen->GetID(), nSeason);
    return true;
}

void CClientClubGeneral::OnSelChange(uint32_t dwID)
{
    uint32_t dwParameter = 0;
    if (!ReadClubSelectors(dwID, m_pClub, m_nSelectedSeason, dwParameter)) {
        CGameClient::OnSelChange(dwID);
    } else if (dwParameter) {
        // The screen opens again on the choice with the graph's lines as they are.
        m_bRestore = true;
        // The navigation bar is not tested here because ReadClubSelectors returns true only when
        // it exists. The restore flag is set first, so that it is in place when OnInitDialog runs
        // again.
        g_pNavigationBar->SetNextClient(this, dwParameter);
    }
}

// Printing covers the graph control alone, not the labels or lists.
void CClientClubGeneral::OnPrint() { PrintControl(ID_GRAPH); }
