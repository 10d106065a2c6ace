/*
 * Lists one club's matches of one season by date, and for the loaded human's club in the running
 * season its free days and camp days too. Refresh clears the list and builds it again from live
 * fixtures or, for a finished season, from stored history, as far as the filter mask allows. The
 * item data of a row says what the row stands for, and double clicks and cancelling rely on it.
 * Popups and message boxes answer later through OnEndPopup and OnEndMessageBoxPopup, so the row a
 * question is about waits in m_dwQuestionRow.
 */
#include "screens/CClientClubSchedule.h"
#include "screens/ScreenLook.h"
#include "screens/HumanClub.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "popups/CPopupListFilter.h"
#include "screens/CClientClubGeneral.h"
#include "screens/PrintButtonOffer.h"
#include "shell/ControlTextIds.h"
#include "shell/FilterButton.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/cups/CupScheduleHistory.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTrainingManager.h"
#include "world/root/MatchRecords.h"
#include "world/days/CFriendlyBook.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRowHeight = 16;
constexpr int kWordsSet = 114;
constexpr int kHomeWord = 0;
constexpr int kAwayWord = 1;
constexpr int kNeutralWord = 35;
constexpr int kCampWord = 19;
constexpr int kCompetitionsSet = 107;
constexpr int kCaptionSet = 188;
constexpr int kListLeft = 0, kListTop = 60, kListRight = 640, kListBottom = 476;
// Event types that RemoveEvents clears when something is cancelled: this one for a friendly, the
// two below for a camp.
constexpr uint8_t kEventFriendlyAnswer = 46;
constexpr uint8_t kEventCampStart = 35;
constexpr uint8_t kEventCampEnd = 36;
constexpr COLORREF kWhite = 0xFFFFFF;

// The rows are texts with cells parted by tabs, so AddRow, AddFreeDays and AddCampDays depend on
// this order. The icons go into column 2, the opponent, and Refresh sorts by column 0, the date.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0,
     .nRight = 64,
     .nTextMargin = 8,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_DATE,
     .bySortType = LISTSORT_DATE},
    // Wide enough for a final on neutral ground: "Neutral".
    {.nLeft = 64, .nRight = 122, .nTextMargin = 8, .wHeaderID = TXT_VENUE, .bySortType = LISTSORT_TEXT},
    {.nLeft = 122, .nRight = 300, .wHeaderID = TXT_OPPONENT, .bySortType = LISTSORT_TEXT},
    {.nLeft = 300, .nRight = 340, .wHeaderID = TXT_RESULT, .bySortType = LISTSORT_TEXT},
    // Wide enough for a cup tie settled on away goals: "(gol fuori casa) 2 - 2".
    {.nLeft = 340, .nRight = 490, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_SCORE_SCHEDULE},
    {.nLeft = 490,
     .nRight = 560,
     .nTextMargin = 12,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_CROWD_SCHEDULE,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
// Has to equal the right edge of the last column, because the centring and the shaded panel are
// worked out from it. The list starts at (640 - 560) / 2 = 40, less half the width of the scroll
// bar's track.
constexpr int kColumnsWidth = 560;
// Where the list stands once its columns are centred beside their scroll bar.
constexpr int kCentredLeft = kListLeft + (kListRight - kListLeft - kColumnsWidth) / 2 - CXScrollBar::kTrackWidth / 2;

const char* Word(int nItem) { return GetTableTextOrEmpty(kWordsSet, nItem); }

// Null when no game is running; AddRow then leaves the kind icon out.
CXAnimation* SharedSprite(const char* pszName)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(pszName) : nullptr;
}

// A row icon from its own bitmap in the main archive.
std::unique_ptr<CXAnimation> LoadIcon(std::unique_ptr<CXSurface>& pSurface, const char* pszName, int nWidth,
                                      int nHeight, int nFrames)
{
    // The caller owns both the surface and the icon. The icon is set up on a plain pointer to the
    // surface, so the surface has to live at least as long.
    pSurface.reset(LoadMainArchiveBitmap(pszName, true));
    // A missing bitmap is logged and gives a null icon, which the row methods test for, so the
    // rows appear without it.
    if (!pSurface) {
        DebugLog(0, "[CClientClubSchedule::OnInitDialog] '%s' could not be loaded", pszName);
        return nullptr;
    }
    auto pIcon = std::make_unique<CXAnimation>();
    pIcon->Setup(pSurface.get(), nWidth, nHeight, 0, 0, nFrames, nFrames);
    return pIcon;
}

// The season's first day and the next season's, for a season index.
void SeasonDates(const CCountryDatabase* pCountry, int nSeason, CDate& from, CDate& before)
{
    // Without a country the season is taken to start in month 7. A month of 0 is raised to 1, so
    // that the dates made below are real ones.
    const int nMonth = pCountry ? pCountry->GetSeasonStartDate().GetMonth() : 7;
    from = CDate(CClientClubGeneral::kSeasonBase + nSeason, std::max(1, nMonth), 1);
    before = CDate(CClientClubGeneral::kSeasonBase + nSeason + 1, std::max(1, nMonth), 1);
}

// Takes an event of the kind about the object out of the country's list,
// and every copy of it out of the human's event history.
void RemoveEvents(CCountryDatabase* pCountry, CSaveGame* pHuman, uint8_t byType, uint32_t dwDataID)
{
    // Searches again after each removal, so several events of the same kind about the same object
    // all go. The break is needed: if an event could not be removed, FindEvent would keep finding
    // it and the loop would not end. An event taken out of the list is deleted here.
    while (CEventsDatabase* pEvent = pCountry ? pCountry->FindEvent(byType, dwDataID) : nullptr) {
        if (!pCountry->RemoveEvent(pEvent))
            break;
        delete pEvent;
    }
    if (!pHuman)
        return;
    // The records are collected first and deleted afterwards, because deleting them during the
    // walk would change the list being walked.
    std::vector<EVENTHISTORYRECORD*> records;
    for (EVENTHISTORYRECORD* pRecord : pHuman->GetEventHistory().Items<EVENTHISTORYRECORD>())
        if (pRecord->pEvent && pRecord->pEvent->GetType() == byType && pRecord->pEvent->GetDataID() == dwDataID)
            records.push_back(pRecord);
    for (EVENTHISTORYRECORD* pRecord : records)
        pHuman->DeleteEventHistoryRecord(pRecord);
}

}  // namespace

CClientClubSchedule& GetClubScheduleScreen()
{
    // The same object is used for each opening, so OnInitDialog sets the club, the seasons and the
    // mask afresh.
    static CClientClubSchedule s_Screen;
    return s_Screen;
}

CClientClubSchedule::CClientClubSchedule() { m_wScreenID = kScreenID; }

CClientClubSchedule::~CClientClubSchedule() = default;

// Null when the control is missing or is not a list box; the callers test for that.
CXListBox* CClientClubSchedule::GetList() const { return dynamic_cast<CXListBox*>(FindControl(ID_LIST)); }

bool CClientClubSchedule::OnInitDialog()
{
    m_pClub = CClientClubGeneral::ParameterClub(m_dwChangeParameter);
    m_pDivision = m_pClub ? m_pClub->m_pDivision : nullptr;
    m_pCountry = m_pClub ? m_pClub->GetCountry() : nullptr;
    // Counts seasons from kSeasonBase and stays at 0 for an earlier year or a club without a
    // country.
    m_nCurrentSeason = m_pCountry ? std::max(0, m_pCountry->GetSeasonYear() - CClientClubGeneral::kSeasonBase) : 0;
    // The upper half of the parameter holds the season index plus one: 5 asks for index 4, and 0
    // gives -1, which means the current season. An index past the current season is brought back
    // to it, as there is no all-time choice here.
    const int nAsked = static_cast<int>(m_dwChangeParameter >> 16) - 1;
    m_nSelectedSeason = nAsked < 0 ? m_nCurrentSeason : std::min(nAsked, m_nCurrentSeason);
    // Each opening starts with everything shown; a filter chosen earlier is not kept.
    m_dwMask = SHOW_ALL;

    const bool bResult = screen_look::OpenOnClub(*this,
                                                 {CGameTitlebar::SELECTOR_COUNTRY, CGameTitlebar::SELECTOR_DIVISION,
                                                  CGameTitlebar::SELECTOR_CLUB, CClientClubGeneral::kSeasonSelector},
                                                 m_pClub);
    // The icons have to be loaded before Refresh runs at the end, because the rows are given
    // pointers to them.
    m_pDerbyIcon = LoadIcon(m_pDerbySurface, "icnDrby.bmp", 20, 12, 1);
    m_pNearDerbyIcon = LoadIcon(m_pNearDerbySurface, "icnSDrby.bmp", 20, 12, 1);
    m_pCampIcon = LoadIcon(m_pCampSurface, "icnTCamp.bmp", 12, 12, 2);

    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ID_LIST, nullptr));
    if (pList) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 3, true, pBar, true, nullptr, true, 0, false, false, false);
        // The date option is set before the first rows are added, as Refresh sorts the list by its
        // date column.
        if (CGame* pGame = GetRunningGame())
            pList->SetDateOrder(pGame->GetOptions().Values().m_nDate);
    }
    AddFilterButton(*this, ID_FILTER, kListRight - 16, kListTop - 16, m_pFilterFace);
    // Friendlies and camps are arranged for the human's own club alone, so for another club the
    // buttons are not added.
    if (IsLoadedHumansClub(m_pClub)) {
        AddBottomButton(ID_ARRANGE_FRIENDLY);
        AddBottomButton(ID_BOOK_CAMP);
    }
    Refresh(true);
    OfferPrintButton();
    return bResult;
}

void CClientClubSchedule::OnDestroy()
{
    CGameClient::OnDestroy();
    // The icons go before the surfaces they were set up on.
    m_pDerbyIcon.reset();
    m_pNearDerbyIcon.reset();
    m_pCampIcon.reset();
    m_pDerbySurface.reset();
    m_pNearDerbySurface.reset();
    m_pCampSurface.reset();
    m_pFilterFace.reset();
}

void CClientClubSchedule::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    // Without a background of the screen's own, neither the panel nor the colour boxes are drawn.
    if (!MakeOwnBackground())
        return;
    // A shaded panel under the list and its header keeps the rows legible.
    CGame* pGame = GetRunningGame();
    // The panel starts at 60 - 32 - 4 = 24, high enough to take in the heading row and the caption
    // tab, and ends at 480. Sideways it covers the columns and the scroll bar's track with 6
    // pixels to spare at each end.
    if (CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr)
        ShadeRectangle(m_pBackground, pShading, kCentredLeft - 6, kListTop - 2 * kRowHeight - 4,
                       kCentredLeft + kColumnsWidth + CXScrollBar::kTrackWidth + 6, kListBottom + 4);
    screen_look::DrawClubColourBoxes(m_pClub);
}

// The season selector is filled on opening only. Filtering, booking and cancelling also end here,
// but they leave the season as it is.
void CClientClubSchedule::Refresh(bool bRefillSeasons)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CXListBox* pList = GetList();
    ShowAllControls(false);
    if (bRefillSeasons)
        CClientClubGeneral::FillSeasonSelector(m_nCurrentSeason, m_nSelectedSeason);
    ConstructScreen();
    RestoreBackground(0, 0, Width(), Height());
    if (!pList)
        return;
    // Redrawing stays off until the rows are added and sorted, so the list is not painted while
    // half built.
    pList->SetAutoRedraw(false);
    // The graphics are taken off while their rows still exist; ResetContent then drops the rows.
    for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
        pList->RemoveRowGraphics(nRow);
    pList->ResetContent();
    pList->SetUpColumns(kListLeft, kListTop, kListRight, kListBottom, kColumns, true, false, kListBottom - kListTop,
                        false);

    const bool bCurrent = IsCurrentSeason();
    CDate from, before;
    SeasonDates(m_pCountry, m_nSelectedSeason, from, before);
    if (pDatabase && m_pClub && (m_dwMask & SHOW_LEAGUE)) {
        // The running season comes from the live fixture lists, a finished one from the history
        // between the two dates.
        if (bCurrent) {
            // Play-off ties stand in the list of the division they are for.
            if (m_pCountry)
                for (const CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>())
                    for (const CDivisionFixturesDatabase* p :
                         pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                        if (p->IsClubInvolved(m_pClub->m_wClubId))
                            AddLeagueFixtureRow(*p);
        } else {
            // The division the club played in that season, else its own.
            CLUBSEASONSUMMARY summary;
            const CDivisionDatabase* pDivision = m_pDivision;
            // The summary is found by the number of seasons back: with index 5 now and 3 selected
            // the argument is 2. Its division matters because a club can go up or down between
            // seasons, and the history of its present division might then hold none of its
            // matches.
            if (CClientClubGeneral::FindSeasonSummary(*pDatabase, *m_pClub, m_nCurrentSeason - m_nSelectedSeason,
                                                      summary)) {
                if (const CDivisionDatabase* pThen = pDatabase->GetDivisionFromID(summary.byDivisionId))
                    pDivision = pThen;
            } else {
                DebugLog(0, "[CClientClubSchedule::UpdateSeasonData] Could not find the relevant season history record!");
            }
            // The history covers the whole division, so each match is tested for the club, as the
            // live ones are.
            if (pDivision)
                for (const CDivisionFixturesDatabase& fixture : pDivision->ReadScheduleHistory(from, before))
                    if (fixture.IsClubInvolved(m_pClub->m_wClubId))
                        AddLeagueFixtureRow(fixture);
        }
    }
    // European ties and friendlies share one list, so it is walked once if either is wanted.
    if (pDatabase && m_pClub && (m_dwMask & (SHOW_EUROPEAN_CUPS | SHOW_FRIENDLIES))) {
        // Holds a fixture against the mask by its kind, so with friendlies alone switched on the
        // European ties in the same list are passed over.
        const auto take = [this](const CCupFixturesDatabase& fixture) {
            const bool bFriendly = fixture.GetKind() == CCupFixturesDatabase::KIND_FRIENDLY;
            if (fixture.IsClubInvolved(m_pClub->m_wClubId) &&
                (m_dwMask & (bFriendly ? SHOW_FRIENDLIES : SHOW_EUROPEAN_CUPS)))
                AddCupFixtureRow(fixture, false);
        };
        if (bCurrent)
            for (const CCupFixturesDatabase* p : pDatabase->GetCupFixtures().Items<CCupFixturesDatabase>())
                take(*p);
        else
            for (const CCupFixturesDatabase& fixture : ReadCupScheduleHistory("TempEuroCup.shs", from, before))
                take(fixture);
    }
    if (pDatabase && m_pClub && m_pCountry && (m_dwMask & SHOW_DOMESTIC_CUPS)) {
        if (bCurrent) {
            for (const CCupFixturesDatabase* p : m_pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
                if (p->IsClubInvolved(m_pClub->m_wClubId))
                    AddCupFixtureRow(*p, true);
        } else {
            // Each country has a history file of its own: country id 3 reads TempDomCup3.shs.
            const std::string name = "TempDomCup" + std::to_string(m_pCountry->GetID()) + ".shs";
            for (const CCupFixturesDatabase& fixture : ReadCupScheduleHistory(name, from, before))
                if (fixture.IsClubInvolved(m_pClub->m_wClubId))
                    AddCupFixtureRow(fixture, true);
        }
    }
    // Free days and camps come from today's date and the human's training manager, so they belong
    // to that club and the running season alone. The filter mask does not apply to them.
    if (bCurrent && IsLoadedHumansClub(m_pClub)) {
        AddFreeDays();
        AddCampDays();
    }

    // The rows were added source by source and get their date order here. The selection is set
    // after the sort, so it falls on the top row of the finished list.
    pList->Sort(0, true, LISTSORT_DATE, 0);
    if (pList->GetCount() > 0)
        pList->SetSelection(0);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    // The filter button stands above the scroll bar, beside the caption tab.
    if (CXControl* pFilter = FindControl(ID_FILTER))
        pFilter->Move(pList->m_nLeft + pList->Width(), pList->m_nTop - pList->m_nHeaderHeight - 16, 16, 16, false);
    ShowAllControls(true);
    SetFocus(pList);
    pList->Redraw();
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        // The tab is as wide as the list and stands 17 pixels above its heading row. The entry of
        // zeros ends the array.
        const CAPTIONTAB tabs[] = {{2, 0, 0, pList->m_nLeft, pList->m_nTop - pList->m_nHeaderHeight - 17,
                                    pList->Width()},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, kCaptionSet, tabs);
    }
}

// Adds one match as seen from the shown club, for league and cup fixtures alike. A match the shown
// club does not play in adds nothing.
void CClientClubSchedule::AddRow(const CDate& date, uint32_t dwFixtureID, bool bPlayed, ID_CLUB idHome, ID_CLUB idAway,
                                 ID_GROUND idGround, int nHomeGoals, int nAwayGoals, uint8_t byResultKind,
                                 CXAnimation* pKindIcon)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CXListBox* pList = GetList();
    if (!pDatabase || !pList || !m_pClub || (idHome != m_pClub->m_wClubId && idAway != m_pClub->m_wClubId))
        return;
    // Decides which club is named as the opponent, which venue word is used and from which side
    // the score is told.
    const bool bAway = idAway == m_pClub->m_wClubId;
    const CClubDatabase* pHome = pDatabase->GetClubFromID(idHome);
    const CClubDatabase* pOpponent = pDatabase->GetClubFromID(bAway ? idHome : idAway);
    // A match away from the home club's ground is on neutral ground.
    const bool bHomeGround = pHome && pHome->m_wHomeGroundId == idGround;
    // When the home club is not found its ground cannot be compared, and the row says neutral.
    const char* pszVenue = Word(bHomeGround ? (bAway ? kAwayWord : kHomeWord) : kNeutralWord);
    std::string word, score, crowd;
    if (bPlayed) {
        MATCHHISTORYHEADER header;
        // A match record, where one is found, supplies the result kind and the crowd. Without one
        // the kind passed in by the caller is used and the crowd cell stays empty. A match not yet
        // played leaves result, score and crowd empty.
        const bool bRecord = pDatabase->FindMatchRecord(header, nullptr, dwFixtureID);
        char szScore[64];
        const char* pszWord =
            FormatFixtureScore(bAway ? 1 : 0, szScore, sizeof szScore, static_cast<int8_t>(nHomeGoals),
                               static_cast<int8_t>(nAwayGoals), bRecord ? header.Result.byResult : byResultKind);
        // A null word becomes an empty text, because a std::string cannot be assigned from a null
        // pointer.
        word = pszWord ? pszWord : "";
        score = szScore;
        if (bRecord)
            crowd = FormatThousands(static_cast<int32_t>(header.dwAttendance));
    }
    const int nRow = pList->AddString(kWhite, "%s\t%s\t%s\t%s\t%s\t%s", FormatDate(date), pszVenue,
                                      pOpponent ? pOpponent->GetName() : "", word.c_str(), score.c_str(), crowd.c_str());
    if (nRow < 0)
        return;
    // Keeps the fixture id together with the played flag. A match still to come has no flag, which
    // lets OnDoubleClicked compare its data with a fixture id directly.
    pList->SetItemData(nRow, (dwFixtureID & ROW_VALUE_MASK) | (bPlayed ? ROW_PLAYED : 0));
    // The icons stand at the right of the opponent's cell.
    const CClubDatabase* pAway = pDatabase->GetClubFromID(idAway);
    if (pHome && pAway) {
        // The limit of 5 has to be tried before 15: the other way round, a pair that passes both
        // would get the icon of the wider one. If the icon for 5 is not loaded, the pair is still
        // tried against 15.
        if (pHome->IsNearClub(pAway, 5) && m_pNearDerbyIcon)
            pList->AddAlignedColumnGraphic(nRow, m_pNearDerbyIcon.get(), LISTALIGN_RIGHT, 2, true);
        else if (pHome->IsNearClub(pAway, 15) && m_pDerbyIcon)
            pList->AddAlignedColumnGraphic(nRow, m_pDerbyIcon.get(), LISTALIGN_RIGHT, 2, true);
    }
    // Added to the same column as the derby icon and independent of it, so a cup derby carries
    // both.
    if (pKindIcon)
        pList->AddAlignedColumnGraphic(nRow, pKindIcon, LISTALIGN_RIGHT, 2, true);
}

void CClientClubSchedule::AddLeagueFixtureRow(const CDivisionFixturesDatabase& fixture)
{
    // The fixture's own result value goes along for the case that AddRow finds no match record.
    // League rows have no kind icon.
    AddRow(fixture.GetDate(), fixture.GetFixtureID(), fixture.IsPlayed(), fixture.GetHomeClubID(),
           fixture.GetAwayClubID(), fixture.GetGroundID(), fixture.GetHomeGoals(), fixture.GetAwayGoals(),
           static_cast<uint8_t>(fixture.GetResultValue()), nullptr);
}

void CClientClubSchedule::AddCupFixtureRow(const CCupFixturesDatabase& fixture, bool bDomestic)
{
    // The friendly is tested first, so bDomestic only decides between the two cup icons.
    const char* pszIcon = fixture.GetKind() == CCupFixturesDatabase::KIND_FRIENDLY ? "icnFrien.bmp"
                          : bDomestic                                            ? "icnCupS.bmp"
                                                                                 : "icnCupG.bmp";
    // The result kind is passed as 0, so for a cup tie the real kind can come only from the match
    // record that AddRow looks up.
    AddRow(fixture.GetDate(), fixture.GetFixtureID(), fixture.IsPlayed(), fixture.GetHomeClubID(),
           fixture.GetAwayClubID(), fixture.GetGroundID(), fixture.GetHomeGoals(), fixture.GetAwayGoals(), 0,
           SharedSprite(pszIcon));
}

// Adds a row for each day on which neither a fixture nor a camp is in the way, from kNoticeDays
// after today to the end of the season.
void CClientClubSchedule::AddFreeDays()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = LoadedHuman();
    CXListBox* pList = GetList();
    if (!pDatabase || !pHuman || !pList || !m_pClub)
        return;
    CDate seasonEnd;
    pDatabase->GetSeasonEndDate(seasonEnd);
    const CTrainingManager& training = pHuman->GetTrainingManager();
    // A CDate made from a value and a number lies that many days later, so the loop moves on by
    // one day. The test asks whether the end lies before the day, which keeps the last day itself
    // in the list.
    for (CDate day(pDatabase->GetGameDate().GetValue(), CPopupArrangeFriendly::kNoticeDays); !(seasonEnd < day);
         day = CDate(day.GetValue(), 1)) {
        // A fixture found by the kClearDays test or a clashing camp is enough to leave the day
        // out.
        if (pDatabase->GetFixtureOpponent(m_pClub->m_wClubId, day, kClearDays, 2) ||
            training.FindClashingCamp(day, 0, nullptr))
            continue;
        // The tabs leave the other columns empty. The item data set below is the bare ROW_FREE_DAY
        // flag, which OnDoubleClicked tests by equality.
        const int nRow = pList->AddString(kFreeDayColour, "%s\t\t\t\t\t", FormatDate(day));
        if (nRow >= 0)
            pList->SetItemData(nRow, ROW_FREE_DAY);
    }
}

void CClientClubSchedule::AddCampDays()
{
    const CSaveGame* pHuman = LoadedHuman();
    CXListBox* pList = GetList();
    if (!pHuman || !pList)
        return;
    LPXLISTNODE pPosition = nullptr;
    // Counts the camps in the order GetNextTrainingCamp gives them. CancelCamp walks in the same
    // order to find the camp again, so the two have to stay alike.
    uint32_t dwIndex = 0;
    while (const TRAININGCAMP* pCamp = pHuman->GetTrainingManager().GetNextTrainingCamp(pPosition)) {
        // One row for each day: a camp of 3 days from the 10th gives the 10th, 11th and 12th. They
        // carry the same index, so a double click on one of them asks about the whole camp.
        for (int d = 0; d < pCamp->byLength; ++d) {
            const CDate day(pCamp->Start.GetValue(), d);
            const int nRow = pList->AddString(kWhite, "%s\t\t%s", FormatDate(day), Word(kCampWord));
            if (nRow < 0)
                continue;
            pList->SetItemData(nRow, ROW_CAMP | dwIndex);
            if (m_pCampIcon)
                pList->AddAlignedColumnGraphic(nRow, m_pCampIcon.get(), LISTALIGN_RIGHT, 2, true);
        }
        // Stands outside the loop over the days, so a camp is counted even when none of its rows
        // could be added.
        ++dwIndex;
    }
}

void CClientClubSchedule::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    // The popups are only opened here; their outcome is taken up in OnEndPopup.
    switch (dwID) {
    case ID_ARRANGE_FRIENDLY:
        if (IsLoadedHumansClub(m_pClub))
            m_FriendlyPopup.Open();
        break;
    case ID_BOOK_CAMP:
        if (IsLoadedHumansClub(m_pClub))
            m_CampPopup.Open();
        break;
    case ID_FILTER:
        GetListFilterPopup().ShowBesideControl(kCompetitionsSet, FindControl(ID_FILTER), m_dwMask);
        break;
    default:
        break;
    }
}

void CClientClubSchedule::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    if (pPopup == &GetListFilterPopup()) {
        // Bits outside SHOW_ALL are dropped. An empty choice is ignored, as it would hide every
        // match, and an unchanged one saves the rebuild.
        const uint32_t dwMask = GetListFilterPopup().GetMask() & SHOW_ALL;
        if (dwMask != m_dwMask && dwMask != 0) {
            m_dwMask = dwMask;
            Refresh(false);
        }
    } else if (pPopup == &m_FriendlyPopup) {
        if (m_FriendlyPopup.m_dwResultID == CGamePopup::kOkButtonID)
            BookFriendly();
    } else if (pPopup == &m_CampPopup) {
        // Unlike the friendly, nothing is booked here; the list is built again to take in the
        // camps as the training manager now has them.
        if (m_CampPopup.m_dwResultID == CGamePopup::kOkButtonID)
            Refresh(false);
    }
}

void CClientClubSchedule::BookFriendly()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = LoadedHuman();
    CClubDatabase* pOpponent = m_FriendlyPopup.GetOpponent();
    const CDate date = m_FriendlyPopup.GetDate();
    // A missing opponent or an invalid date ends the booking without a message; only a date
    // already taken gets one.
    if (!pDatabase || !pHuman || !IsLoadedHumansClub(m_pClub) || !pOpponent || !date.IsValid())
        return;
    // The popup checked the date on OK; nothing has run since, but a match
    // is never booked onto a day either club is already playing.
    if (!CPopupArrangeFriendly::IsDateFree(*pDatabase, *pHuman, *pOpponent, date)) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, CPopupArrangeFriendly::kMessageDateTaken);
        return;
    }
    // The last argument is true for the away venue alone; another choice in the popup counts as
    // false.
    pDatabase->OrganiseFriendlyFixture(m_pClub, pOpponent, date,
                                       m_FriendlyPopup.GetVenue() == CPopupArrangeFriendly::VENUE_AWAY);
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    // The rebuild adds the row of the new match and also leaves out the days that are no longer
    // free because of it.
    Refresh(false);
}

// Acts on the running season only. A played match opens its details whichever club is shown, while
// the questions about cancelling are kept to the human's own club.
void CClientClubSchedule::OnDoubleClicked(uint32_t dwID)
{
    const CXListBox* pList = GetList();
    if (dwID != ID_LIST || !pList || !IsCurrentSeason())
        return;
    const int nRow = pList->GetSelection();
    if (nRow < 0 || nRow >= pList->GetCount())
        return;
    const auto dwData = static_cast<uint32_t>(pList->GetItemData(nRow));
    if (dwData & ROW_PLAYED) {
        GetAdvancedMatchDetailsPopup().Show(dwData & ROW_VALUE_MASK, true);
        return;
    }
    if (!IsLoadedHumansClub(m_pClub) || dwData == ROW_FREE_DAY)
        return;
    // The answer arrives in OnEndMessageBoxPopup after this method has returned, so the row has to
    // be remembered. Its data is kept and not its number, which a sort or a refill could give to
    // another row.
    m_dwQuestionRow = dwData;
    if (dwData & ROW_CAMP) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_CANCEL_CAMP);
        return;
    }
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase)
        return;
    // The row data does not tell a friendly from another match to come, so the fixture is looked
    // up. For a league match or a cup tie no friendly is found and nothing is asked.
    for (const CCupFixturesDatabase* p : pDatabase->GetCupFixtures().Items<CCupFixturesDatabase>())
        if (p->GetFixtureID() == dwData && p->GetKind() == CCupFixturesDatabase::KIND_FRIENDLY) {
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_CANCEL_FRIENDLY);
            return;
        }
}

void CClientClubSchedule::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    // The club is tested again because the answer comes later than the question.
    if (!pBox || pBox->m_dwResultID != CGamePopup::kOkButtonID || !IsLoadedHumansClub(m_pClub))
        return;
    // The message box is shared with other messages, so its text item tells which question was
    // answered, and the flags of the remembered row have to agree with it. A friendly has none of
    // the three flags, so its data is the fixture id as it stands.
    if (pBox->GetTextItem() == MESSAGE_CANCEL_FRIENDLY && !(m_dwQuestionRow & (ROW_CAMP | ROW_FREE_DAY | ROW_PLAYED)))
        CancelFriendly(m_dwQuestionRow);
    else if (pBox->GetTextItem() == MESSAGE_CANCEL_CAMP && (m_dwQuestionRow & ROW_CAMP))
        CancelCamp(static_cast<int>(m_dwQuestionRow & ROW_VALUE_MASK));
}

void CClientClubSchedule::CancelFriendly(uint32_t dwFixtureID)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase || !m_pClub)
        return;
    CCupFixturesDatabase* pFixture = nullptr;
    for (CCupFixturesDatabase* p : pDatabase->GetCupFixtures().Items<CCupFixturesDatabase>())
        if (p->GetFixtureID() == dwFixtureID)
            pFixture = p;
    // Played in the meantime, or not the club's: nothing to cancel.
    if (!pFixture || !pFixture->IsFriendly() || pFixture->IsPlayed() || !pFixture->IsClubInvolved(m_pClub->m_wClubId))
        return;
    // The events are found by the fixture id and go first. After Remove has been given the
    // fixture, the pointer is not used again.
    RemoveEvents(m_pCountry, LoadedHuman(), kEventFriendlyAnswer, dwFixtureID);
    pDatabase->Friendlies().Remove(pFixture);
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    Refresh(false);
}

void CClientClubSchedule::CancelCamp(int nIndex)
{
    CSaveGame* pHuman = LoadedHuman();
    // The index comes from a row of the list, so it is held against the present number of camps
    // before the walk.
    if (!pHuman || nIndex < 0 || nIndex >= pHuman->GetTrainingManager().GetCampCount())
        return;
    CTrainingManager& training = pHuman->GetTrainingManager();
    LPXLISTNODE pPosition = nullptr;
    const TRAININGCAMP* pCamp = nullptr;
    // The walk reaches the camps one by one: index 2 takes three calls, for i = 0, 1 and 2.
    for (int i = 0; i <= nIndex; ++i)
        pCamp = training.GetNextTrainingCamp(pPosition);
    if (!pCamp)
        return;
    // The events know the camp by its id, the training manager by its index. The id is read while
    // the camp still exists, and pCamp is not used after the removal.
    const uint32_t dwID = pCamp->GetID();
    for (uint8_t byType : {kEventCampStart, kEventCampEnd})
        RemoveEvents(m_pCountry, pHuman, byType, dwID);
    training.RemoveTrainingCamp(nIndex);
    // The rows of later camps hold positions counted with the removed camp among them, so they
    // have to be made again before another one is cancelled.
    Refresh(false);
}

void CClientClubSchedule::OnSelChange(uint32_t dwID)
{
    uint32_t dwParameter = 0;
    // A choice of club or season does not call Refresh. A parameter other than 0 goes to the
    // navigation bar, and OnInitDialog decodes it when the screen opens with it.
    if (!CClientClubGeneral::ReadClubSelectors(dwID, m_pClub, m_nSelectedSeason, dwParameter))
        CGameClient::OnSelChange(dwID);
    else if (dwParameter)
        g_pNavigationBar->SetNextClient(this, dwParameter);
}

// Moves the selection as the arrow keys would and gives the fixture id of the played match it
// lands on, or -1. At most two steps are taken: from a match followed by two free days, going down
// uses up both steps and gives -1, with the selection left on the second free day.
int32_t CClientClubSchedule::StepFixture(bool bDown)
{
    constexpr uint32_t kKeyUp = 38, kKeyDown = 40;
    CXListBox* pList = GetList();
    if (!pList)
        return -1;
    // No selection reads as 0, which lacks the played flag and so counts as a row without a played
    // match.
    const auto rowData = [pList] {
        const int nRow = pList->GetSelection();
        return nRow >= 0 && nRow < pList->GetCount() ? static_cast<uint32_t>(pList->GetItemData(nRow)) : 0u;
    };
    pList->OnKeyDown(bDown ? kKeyDown : kKeyUp, 1, 0);
    // One step over a row that holds no played match.
    if (!(rowData() & ROW_PLAYED))
        pList->OnKeyDown(bDown ? kKeyDown : kKeyUp, 1, 0);
    const uint32_t dwData = rowData();
    return dwData & ROW_PLAYED ? static_cast<int32_t>(dwData & ROW_VALUE_MASK) : -1;
}

int32_t CClientClubSchedule::GetPreviousFixture() { return StepFixture(false); }

int32_t CClientClubSchedule::GetNextFixture() { return StepFixture(true); }

void CClientClubSchedule::OnPrint() { PrintControl(ID_LIST); }
