/*
 * Draws one round of one cup: knockout ties with their scores, or a group's table with that match
 * day's fixtures under it. Four title bar selectors hold the choice of owner, cup, round and leg
 * or group, mirrored in m_nCountry, m_nKind, m_nRound and m_nLegOrGroup. A change of owner or cup
 * goes through SelectCup, which finds the cup, refills the selectors in that order and ends in
 * DrawRound; a change of round or leg skips straight to the later steps. m_bFilling must be set
 * while selectors are refilled, so that OnSelChange ignores the changes the code makes itself.
 */
#include "screens/CClientTablesStaticsCup.h"

#include "screens/ScreenLook.h"
#include "screens/FixtureScreenParts.h"
#include "world/people/PersonOwners.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CompetitionNames.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/matches/MatchHistory.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXSurface.h"
#include "xframework/DrawingFunctions.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

constexpr int kRowHeight = 28;
constexpr int kGroupRowHeight = 16;
// Sixteen rows of kRowHeight 28 make 448, the greatest height FillFixtures gives the list; a round
// with more ties keeps that height.
constexpr int kMaxFixtureRows = 16;
constexpr int kFixturesCaptionSet = 167;
constexpr int kGroupCaptionSet = 168;
constexpr int kLegTextSet = 145;
constexpr int kWordsSet = 114;
constexpr int kEuropeanWord = 17;
constexpr int kCountryNameSet = 92;
constexpr COLORREF kWhite = 0xFFFFFF;
// "Nothing to show yet".
constexpr int kEmptyTextSet = 114, kEmptyTextItem = 26;
// Serves twice: as the cap on the groups offered in the leg selector, and as the number of groups
// at which third place earns a mark of its own.
constexpr int kEightGroups = 8;

const LISTCOLUMN kFixtureColumns[] = {
    {.nLeft = 0, .nRight = 182, .nTextMargin = 30, .wHeaderID = CClientTablesStaticsCup::ID_HOME_HEADER, .bHot = 1},
    {.nLeft = 182, .nRight = 272, .nTextMargin = 4, .byAlignment = LISTALIGN_CENTRED,
     .wHeaderID = CClientTablesStaticsCup::ID_SCORE_HEADER, .bHot = 1},
    {.nLeft = 272, .nRight = 454, .nTextMargin = 30, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = CClientTablesStaticsCup::ID_AWAY_HEADER, .bHot = 1},
    LISTCOLUMN_END_ROW,
};
// The headers the league table uses for the same figures.
const LISTCOLUMN kGroupColumns[] = {
    {.nLeft = 0, .nRight = 36, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_TABLE_POSITION},
    {.nLeft = 36, .nRight = 188, .nTextMargin = 4, .wHeaderID = TXT_CLUB},
    {.nLeft = 188, .nRight = 218, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PLAYED},
    {.nLeft = 218, .nRight = 248, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_WON},
    {.nLeft = 248, .nRight = 278, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DRAWN},
    {.nLeft = 278, .nRight = 308, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_LOST},
    {.nLeft = 308, .nRight = 338, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_FOR},
    {.nLeft = 338, .nRight = 368, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOALS_AGAINST},
    {.nLeft = 368, .nRight = 398, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_GOAL_DIFFERENCE},
    {.nLeft = 398, .nRight = 428, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_POINTS},
    LISTCOLUMN_END_ROW,
};

// A competition's name too long for the selector's width, in the closed box
// or in its opened list's bolder face, is written in a smaller face of its
// own rather than cut.
void FitRowFont(CXComboBox* pBox, int nRow, const char* pszText)
{
    // A name that fits both the closed box and the opened list keeps the default face.
    if (pBox->FitsClosed(pszText) && pBox->FitsOpened(pszText))
        return;
    // A name too wide just for the opened list takes the box's own font there; one too wide for
    // the closed box as well takes the tiny font.
    pBox->SetRowFont(nRow, pBox->FitsClosed(pszText) ? pBox->m_hFont : g_hTinyFont);
}

constexpr int kCountrySelector = 18;
constexpr int kCupSelector = 19;
constexpr int kRoundSelector = 20;
constexpr int kLegSelector = 25;

// The running cup of an owner (0: European) and kind.
CUP* FindCup(const CDatabaseHandler& database, int nCountry, int nKind)
{
    // Owner 0 has no country record, so its cups come from the European database. Null comes back
    // when the owner, its cup database or the kind is absent, and callers test for it.
    if (nCountry == 0)
        return database.GetEuropeanCups() ? database.GetEuropeanCups()->GetCup(nKind) : nullptr;
    const CCountryDatabase* pCountry = database.GetCountryFromID(static_cast<ID_COUNTRY>(nCountry));
    return pCountry && pCountry->GetDomesticCups() ? pCountry->GetDomesticCups()->GetCup(nKind) : nullptr;
}

// Looks the match up in the recorded history for the way it was decided; a match without a record
// counts as 0.
uint8_t ResultKind(CDatabaseHandler& database, uint32_t dwMatchID)
{
    MATCHHISTORYHEADER header;
    return database.FindMatchRecord(header, nullptr, dwMatchID) ? header.Result.byResult : 0;
}

std::string PlainScore(int nHome, int nAway)
{
    char szScore[32];
    FormatScore(szScore, sizeof(szScore), nHome, nAway);
    return szScore;
}

void BeginFill(CXComboBox* pBox)
{
    pBox->StartRefill();
}

// Ends what BeginFill started. SelectCurrentRound also calls it without a refill, just to move the
// shown row.
void EndFill(CXComboBox* pBox, int nSelected)
{
    pBox->SetAutoRedraw(true);
    pBox->ShowSelection(nSelected);
    pBox->Redraw();
}

}  // namespace

CClientTablesStaticsCup::CClientTablesStaticsCup() { m_wScreenID = SCREEN_TABLES_CUP; }

CClientTablesStaticsCup::~CClientTablesStaticsCup() = default;

// Gives the score text of a tie row. An unplayed fixture is a dash in every view. A single match
// is written with its result kind, a first leg as the bare score, and a second leg with the
// aggregate in brackets on both sides. bSecondLegView must be true only when the fixture passed in
// is itself the second leg, since the aggregate crosses the two legs' home and away goals.
std::string CClientTablesStaticsCup::TieScore(CDatabaseHandler& database, const CCupFixturesDatabase& fixture,
                                              bool bTwoLegs, bool bSecondLegView)
{
    if (!bTwoLegs) {
        if (!fixture.IsPlayed())
            return "-";
        char szScore[64];
        FormatFixtureScore(0, szScore, sizeof(szScore), static_cast<int8_t>(fixture.GetHomeGoals()),
                           static_cast<int8_t>(fixture.GetAwayGoals()), ResultKind(database, fixture.GetFixtureID()));
        return szScore;
    }
    if (!fixture.IsPlayed())
        return "-";
    if (!bSecondLegView)
        return PlainScore(fixture.GetHomeGoals(), fixture.GetAwayGoals());
    // The fixture is the second leg: its home club played away first.
    const CCupFixturesDatabase* pFirst = fixture.GetOtherLeg();
    // Without a played first leg there is no aggregate to give, so the match's own score stands
    // alone.
    if (!pFirst || !pFirst->IsPlayed()) {
        DebugLog(1, "No next leg");
        return PlainScore(fixture.GetHomeGoals(), fixture.GetAwayGoals());
    }
    // The clubs swap ends between legs, so the first leg's away goals belong to this leg's home
    // club. A first leg of 0 to 1 and a second of 2 to 1 give 2 + 1 = 3 for the home club and 1 +
    // 0 = 1 for the visitors, written as (3), the second leg's score, (1).
    char szText[80];
    std::snprintf(szText, sizeof(szText), "(%d) %s (%d)", fixture.GetHomeGoals() + pFirst->GetAwayGoals(),
                  PlainScore(fixture.GetHomeGoals(), fixture.GetAwayGoals()).c_str(),
                  fixture.GetAwayGoals() + pFirst->GetHomeGoals());
    return szText;
}

// ---- entry and exit ----

bool CClientTablesStaticsCup::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    m_Rows.Clear();
    // A non-empty client list at entry marks a match day. The flag is kept because the navigation
    // set up below and a later double click on a fixture both depend on it.
    m_bMatchDay = !g_ClientList.empty();
    m_nCupNumber = m_dwChangeParameter;
    // Copied before the member is reset below, as the round can be chosen only after SelectCup has
    // filled the round selector.
    const uint8_t byRoundToShow = m_byRoundToShow;
    // A change parameter takes precedence over m_byCupToShow, where 255 stands for no request and
    // 0 for the European cups.
    if (m_nCupNumber == 0 && m_byCupToShow != 255)
        m_nCupNumber = m_byCupToShow == 0 ? kFirstEuropeanCup : m_byCupToShow;
    // The request holds for one entry; without the reset, the next visit would open on the same
    // cup and round again.
    m_byCupToShow = m_byRoundToShow = 255;
    if (CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr)
        pHuman->SetNavigationAlert(3, 0);
    SetBackgroundBitmap("bgMain.bmp");
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    fixture_screens::SetUpNavigation(this, m_bMatchDay, SCREEN_TABLES_FIXTURES, "CClientTablesStaticsCup");
    if (g_pTitlebar) {
        g_pTitlebar->SetMode(2);
        g_pTitlebar->SetSelectors({kCountrySelector, kCupSelector, kRoundSelector, kLegSelector});
    }
    auto* pBar = AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    auto* pGroupBar =
        static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 320, ID_GROUP_SCROLLBAR, nullptr));
    if (pGroupBar)
        pGroupBar->Create(887, 888, 16, false, 0);
    if (auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 40, 640, 488, ID_FIXTURES, nullptr)))
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pBar, true, nullptr, true, 0, false, false, false);
    if (auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 40, 640, 488, ID_GROUP, nullptr)))
        pList->SetUp(kGroupRowHeight, 6, g_hSmallFont, 0, false, nullptr, true, nullptr, true, 0, false, false, false);
    // Nothing shows until a round is drawn. SelectCup below ends in DrawRound, which shows the
    // lists the round needs.
    for (uint32_t dwID : {ID_FIXTURES, ID_GROUP, ID_SCROLLBAR, ID_GROUP_SCROLLBAR})
        if (CXControl* pControl = FindControl(dwID))
            pControl->Show(false, true);

    // The cup of the parameter, else the human's first cup, else the
    // European competitions.
    int nCountry = 0, nKind = 1;
    // This number is tested before the split by 20 below, which would read it as an ordinary
    // country and kind.
    if (m_nCupNumber == kFirstEuropeanCup) {
        nKind = 0;
    } else if (m_nCupNumber != 0) {
        // A cup number is the kind times 20 plus the country: 43 gives country 3 and kind 2. A
        // country that is not in the world falls back to owner 0, the European cups.
        nCountry = pDatabase && pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(m_nCupNumber % 20))
                       ? static_cast<int>(m_nCupNumber % 20)
                       : 0;
        nKind = static_cast<int>(m_nCupNumber / 20);
    } else if (const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
               pHuman && pHuman->GetCountry()) {
        nCountry = pHuman->GetCountry()->GetID();
        nKind = 0;
    }
    // SelectCup settles on the current round by itself, so a requested round has to be chosen
    // after it or it would be overwritten.
    SelectCup(nCountry, nKind);
    if (byRoundToShow != 255)
        ChooseRound(byRoundToShow);
    UpdateBars();
    return bResult;
}

void CClientTablesStaticsCup::OnDestroy()
{
    CGameClient::OnDestroy();
    FreeKits();
}

// Takes the graphics off the rows of both lists and then forgets the fixture rows. DrawRound must
// call it before emptying the lists, because it walks the rows by their count and an emptied list
// has none left to visit.
void CClientTablesStaticsCup::FreeKits()
{
    for (CXListBox* pList : {GetFixtureList(), GetGroupList()})
        if (pList)
            for (int nRow = 0; nRow < pList->GetCount(); ++nRow)
                pList->RemoveRowGraphics(nRow);
    m_Rows.Clear();
}

void CClientTablesStaticsCup::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
}

CXListBox* CClientTablesStaticsCup::GetFixtureList() const
{
    return dynamic_cast<CXListBox*>(FindControl(ID_FIXTURES));
}

CXListBox* CClientTablesStaticsCup::GetGroupList() const { return dynamic_cast<CXListBox*>(FindControl(ID_GROUP)); }

const FixtureKitRow* CClientTablesStaticsCup::GetRow(int nListRow) const
{
    return m_Rows.Get(GetFixtureList(), nListRow);
}

// ---- the cup and its rounds ----

const ITEMCUPSTRUCTUREINFORMATION* CClientTablesStaticsCup::Definition() const
{
    return m_pCup ? FindCupDefinition(m_pCup, GetDatabaseLoadedOrNot()) : nullptr;
}

// Depends on m_nRound, and so does RoundDate through it; FillRoundSelector uses this to ask about
// rounds other than the chosen one. Null when there is no cup or no such round.
const ITEMCUPROUNDINFORMATION* CClientTablesStaticsCup::RoundInfo() const
{
    return GetDefinitionRound(Definition(), m_nRound);
}

// Asks the calendar of the chosen cup's owner for the date of m_nRound's first or second leg. The
// domestic calendar also needs the kind, the European one does not. On false the date must not be
// used.
bool CClientTablesStaticsCup::RoundDate(bool bSecondLeg, CDate& date) const
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const ITEMCUPROUNDINFORMATION* pRound = RoundInfo();
    if (!pDatabase || !pRound)
        return false;
    if (m_nCountry == 0)
        return pDatabase->GetEuropeanCups() && pDatabase->GetEuropeanCups()->GetRoundDate(pRound, bSecondLeg, date);
    const CCountryDatabase* pCountry = pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(m_nCountry));
    return pCountry && pCountry->GetDomesticCups() &&
           pCountry->GetDomesticCups()->GetRoundDate(pRound, bSecondLeg, date, m_nKind);
}

// Gives 0 when there is no world or no cup, which is below the first round number, so a caller
// that needs a real round has to raise it to 1.
int CClientTablesStaticsCup::CurrentRound(bool bRoundBefore) const
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    return pDatabase && m_pCup ? pDatabase->GetCurrentCupRound(pDatabase->GetGameDate(), m_pCup, bRoundBefore) : 0;
}

// Makes a cup the shown one and brings everything that hangs on it up to date. m_pCup is found
// first because the round and leg fills read the cup's definition through it. The leg selector is
// filled after SelectCurrentRound, as its entries depend on the round.
void CClientTablesStaticsCup::SelectCup(int nCountry, int nKind)
{
    m_nCountry = nCountry;
    m_nKind = nKind;
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    m_pCup = pDatabase ? FindCup(*pDatabase, nCountry, nKind) : nullptr;
    // Filling moves the selectors' selections; with this set, OnSelChange leaves at once instead
    // of starting another SelectCup in the middle of this one.
    m_bFilling = true;
    FillCountrySelector();
    FillCupSelector();
    FillRoundSelector();
    SelectCurrentRound();
    FillLegSelector();
    m_bFilling = false;
    DrawRound();
}

void CClientTablesStaticsCup::FillCountrySelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kCountrySelector);
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pBox || !pDatabase)
        return;
    BeginFill(pBox);
    const char* pszEuropean = GetTableText(kWordsSet, kEuropeanWord);
    // The item data is the owner number, 0 for Europe and the country's ID otherwise. That is the
    // same value m_nCountry holds, so the selection can be found again by it.
    pBox->SetItemData(pBox->AddString(kWhite, "%s", pszEuropean ? pszEuropean : ""), 0);
    for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>()) {
        bool bHasCup = false;
        // A country is listed when at least one of its kinds has a cup. The test for a cup
        // database sits in the loop condition, so a country without one ends the loop at once and
        // is left out.
        for (int nKind = 0; nKind < CDomesticCupsDatabase::KIND_COUNT && pCountry->GetDomesticCups(); ++nKind)
            bHasCup = bHasCup || pCountry->GetDomesticCups()->GetCup(nKind);
        if (!bHasCup)
            continue;
        // The name comes from the language's texts, with the country's own name as the fallback.
        const char* pszName = GetTableText(kCountryNameSet, pCountry->GetID());
        const int nRow = pBox->AddString(kWhite, "%s", pszName ? pszName : pCountry->GetName());
        pBox->SetItemData(nRow, pCountry->GetID());
        if (CXAnimation* pFlag = PlayerRowIcons::NationFlag(GetCountryNationality(pCountry)))
            pBox->AddAlignedColumnGraphic(nRow, pFlag, LISTALIGN_RIGHT, 0, true);
    }
    EndFill(pBox, pBox->FindItemData(static_cast<uint32_t>(m_nCountry)));
}

void CClientTablesStaticsCup::FillCupSelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kCupSelector);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pBox || !pDatabase)
        return;
    BeginFill(pBox);
    const CCountryDatabase* pCountry =
        m_nCountry ? pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(m_nCountry)) : nullptr;
    const char* pszOwner = pCountry ? pCountry->GetName() : CUP_OWNER_EUROPEAN;
    // The structure table ends at a row without an owner name. Its rows are matched to the owner
    // by name, ignoring case.
    for (const ITEMCUPSTRUCTUREINFORMATION* pRow = GetCupStructureTable(); pRow && pRow->pszOwnerName; ++pRow) {
        if (strcasecmp(pRow->pszOwnerName, pszOwner) != 0)
            continue;
        const CUP* pCup = FindCup(*pDatabase, m_nCountry, pRow->byKind);
        // A kind is offered once, and only if its cup exists in this world. Further table rows of
        // a kind already listed are passed over, which keeps the item data unique for
        // FindItemData.
        if (!pCup || pBox->FindItemData(pRow->byKind) >= 0)
            continue;
        char szName[96];
        FormatCompetitionName(pCup, pDatabase, szName, sizeof(szName));
        const int nRow = pBox->AddString(kWhite, "%s", szName);
        pBox->SetItemData(nRow, pRow->byKind);
        FitRowFont(pBox, nRow, szName);
    }
    EndFill(pBox, pBox->FindItemData(static_cast<uint32_t>(m_nKind)));
}

void CClientTablesStaticsCup::FillRoundSelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kRoundSelector);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pBox || !pDatabase)
        return;
    BeginFill(pBox);
    const int nCurrent = CurrentRound(false);
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = Definition();
    for (int nRound = 1; pDefinition && nRound <= pDefinition->byRounds; ++nRound) {
        char szName[96];
        FormatCupRoundName(m_pCup, pDatabase, nRound, szName, sizeof(szName));
        const int nRow = pBox->AddString(kWhite, "%s", szName);
        pBox->SetItemData(nRow, static_cast<uint32_t>(nRound));
        // A round not begun yet has nothing to show.
        CDate first;
        // RoundDate works on m_nRound, so the member is lent to the round being tested and put
        // back straight after. Leaving it changed would alter the chosen round.
        const int nSaved = m_nRound;
        m_nRound = nRound;
        const bool bBegun = RoundDate(false, first) && !(first > pDatabase->GetGameDate());
        m_nRound = nSaved;
        // Rounds before the current one stay open whatever their date; with current round 3,
        // rounds 1 and 2 can be chosen. Any other round opens on the day of its first leg, that
        // day included. ChooseRound refuses a row disabled here.
        pBox->EnableRow(nRow, nRound < nCurrent || bBegun);
    }
    EndFill(pBox, pBox->FindItemData(static_cast<uint32_t>(m_nRound)));
}

void CClientTablesStaticsCup::SelectCurrentRound()
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // CurrentRound may give 0, but rounds count from 1.
    m_nRound = std::max(1, CurrentRound(true));
    m_nLegOrGroup = 0;
    const ITEMCUPROUNDINFORMATION* pRound = RoundInfo();
    // A two-legged round opens on its second leg from the day that leg is played, and on the first
    // leg until then.
    if (pDatabase && pRound && pRound->byLegs == CUP_LEGS_TWO) {
        CDate second;
        if (RoundDate(true, second) && !(second > pDatabase->GetGameDate()))
            m_nLegOrGroup = 1;
    }
    // FillRoundSelector ran while m_nRound still held the former cup's round, so the right row is
    // shown here.
    if (CXComboBox* pBox = screen_look::TitleSelector(kRoundSelector)) {
        const int nRow = pBox->FindItemData(static_cast<uint32_t>(m_nRound));
        if (nRow >= 0)
            EndFill(pBox, nRow);
    }
}

bool CClientTablesStaticsCup::InGroupStageInPlay() const
{
    // The cup stays on the first match day of its group stage until the
    // stage is over; every match day of that stage shares its groups. A new
    // stage starts where the number of ties changes.
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = Definition();
    const ITEMCUPROUNDINFORMATION* pFirst = m_pCup ? GetDefinitionRound(pDefinition, m_pCup->byRound) : nullptr;
    // Domestic cups never pass, nor do rounds before the one the cup stands on.
    if (m_nCountry != 0 || !pFirst || pFirst->byLegs != CUP_LEGS_GROUP || m_nRound < m_pCup->byRound)
        return false;
    // Checks the rounds after the cup's own up to the chosen one. With the cup on round 5 and 16
    // ties, round 7 passes if 6 and 7 are both group rounds of 16 ties; if round 7 has 8 ties, it
    // belongs to another stage and fails. The cup's own round passes without a step.
    for (int nRound = m_pCup->byRound + 1; nRound <= m_nRound; ++nRound) {
        const ITEMCUPROUNDINFORMATION* pRound = GetDefinitionRound(pDefinition, nRound);
        if (!pRound || pRound->byLegs != CUP_LEGS_GROUP || pRound->byTies != pFirst->byTies)
            return false;
    }
    return true;
}

// Finds the group m_nLegOrGroup points at. Null for a round outside the group stage in play or an
// index beyond the list. The group belongs to the European database and must not be freed here.
const MINILEAGUEGROUP* CClientTablesStaticsCup::SelectedGroup() const
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pDatabase || !pDatabase->GetEuropeanCups() || !InGroupStageInPlay())
        return nullptr;
    const CXList& groups = pDatabase->GetEuropeanCups()->GetGroups();
    return m_nLegOrGroup >= 0 && m_nLegOrGroup < groups.GetCount()
               ? static_cast<const MINILEAGUEGROUP*>(groups.GetAt(m_nLegOrGroup)->pData)
               : nullptr;
}

// Fills the fourth selector with two legs, the groups or a single entry, according to the chosen
// round. For two legs m_nLegOrGroup is kept as the caller set it; for the other kinds it is chosen
// here. The caller draws the round afterwards.
void CClientTablesStaticsCup::FillLegSelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kLegSelector);
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pBox)
        return;
    // SelectCup calls this with the flag already set, OnSelChange with it clear. Putting back the
    // former value, rather than false, keeps SelectCup's own guard in force.
    const bool bWasFilling = m_bFilling;
    m_bFilling = true;
    BeginFill(pBox);
    const ITEMCUPROUNDINFORMATION* pRound = RoundInfo();
    const int nLegs = pRound ? pRound->byLegs : static_cast<int>(CUP_LEGS_ONE);
    char szStage[64];
    if (nLegs == CUP_LEGS_TWO) {
        // Legs are numbered 1 and 2 for their text but stored as 0 and 1, the values m_nLegOrGroup
        // takes.
        for (int nLeg = 1; nLeg <= 2; ++nLeg) {
            FormatCupRoundStage(m_pCup, pDatabase, m_nRound, false, nLeg, szStage, sizeof szStage);
            pBox->SetItemData(pBox->AddString(kWhite, "%s", szStage), static_cast<uint32_t>(nLeg - 1));
        }
    } else if (nLegs == CUP_LEGS_GROUP) {
        // Outside the stage in play there are no groups to count, so the number comes from the
        // ties of a match day: 16 ties at two to a group give 8 groups. The round cannot be null
        // here, because a missing round is treated as one leg above.
        const int nGroups = pDatabase && pDatabase->GetEuropeanCups() && InGroupStageInPlay()
                                ? pDatabase->GetEuropeanCups()->GetGroups().GetCount()
                                : pRound->byTies / 2;
        const ID_CLUB idHuman = pDatabase && pDatabase->GetCurrentSaveGame() && pDatabase->GetCurrentSaveGame()->GetClub()
                                    ? pDatabase->GetCurrentSaveGame()->GetClub()->m_wClubId
                                    : 0;
        int nHumanGroup = -1;
        for (int nGroup = 0; nGroup < nGroups && nGroup < kEightGroups; ++nGroup) {
            const std::string group = FormatTableText(GetTableText(kLegTextSet, 3), "%c", 'A' + nGroup);
            pBox->SetItemData(pBox->AddString(kWhite, "%s", group.c_str()), static_cast<uint32_t>(nGroup));
            // SelectedGroup reads m_nLegOrGroup, so the member is lent to each group in turn while
            // the human's club is looked for, then restored.
            const int nSaved = m_nLegOrGroup;
            m_nLegOrGroup = nGroup;
            if (const MINILEAGUEGROUP* pGroup = SelectedGroup())
                for (int r = 0; r < pGroup->byFilled; ++r)
                    if (idHuman && pGroup->pRows[r].dwClub == idHuman)
                        nHumanGroup = nGroup;
            m_nLegOrGroup = nSaved;
        }
        // Opens on the group of the human's club, or on the first group when he has no club or it
        // is in none of them.
        m_nLegOrGroup = std::max(nHumanGroup, 0);
    } else {
        FormatCupRoundStage(m_pCup, pDatabase, m_nRound, false, 0, szStage, sizeof szStage);
        pBox->SetItemData(pBox->AddString(kWhite, "%s", szStage), 0);
        m_nLegOrGroup = 0;
    }
    EndFill(pBox, pBox->FindItemData(static_cast<uint32_t>(m_nLegOrGroup)));
    m_bFilling = bWasFilling;
}

// Copies the four selections into the members. A selector that is missing or has nothing chosen
// leaves its member as it was.
void CClientTablesStaticsCup::TakeSelection()
{
    const CXComboBox* pCountries = screen_look::TitleSelector(kCountrySelector);
    const CXComboBox* pCups = screen_look::TitleSelector(kCupSelector);
    const CXComboBox* pRounds = screen_look::TitleSelector(kRoundSelector);
    const CXComboBox* pLegs = screen_look::TitleSelector(kLegSelector);
    if (pCountries && pCountries->GetSelection() >= 0)
        m_nCountry = static_cast<int>(pCountries->GetItemData(pCountries->GetSelection()));
    if (pCups && pCups->GetSelection() >= 0)
        m_nKind = static_cast<int>(pCups->GetItemData(pCups->GetSelection()));
    if (pRounds && pRounds->GetSelection() >= 0)
        m_nRound = static_cast<int>(pRounds->GetItemData(pRounds->GetSelection()));
    if (pLegs && pLegs->GetSelection() >= 0)
        m_nLegOrGroup = static_cast<int>(pLegs->GetItemData(pLegs->GetSelection()));
}

void CClientTablesStaticsCup::OnSelChange(uint32_t dwID)
{
    // Changes made while the selectors are being filled are not the user's and must not start a
    // new fill.
    if (m_bFilling)
        return;
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pDatabase)
        return;
    if (dwID == ID_COUNTRY_CHOICE) {
        const CXComboBox* pCountries = screen_look::TitleSelector(kCountrySelector);
        const int nRow = pCountries ? pCountries->GetSelection() : -1;
        if (nRow < 0)
            return;
        const int nCountry = static_cast<int>(pCountries->GetItemData(nRow));
        // The owner's first cup.
        int nKind = -1;
        // Takes the first of these kinds, in this order, for which the owner has a cup. If none is
        // found, kind 0 is passed on and SelectCup copes with a null cup.
        for (const int nTry : {0, 1, 3, 5})
            if (nKind < 0 && FindCup(*pDatabase, nCountry, nTry))
                nKind = nTry;
        SelectCup(nCountry, std::max(nKind, 0));
    } else if (dwID == ID_CUP_CHOICE) {
        TakeSelection();
        // TakeSelection has also read the old cup's round and leg, but SelectCup chooses both
        // anew.
        SelectCup(m_nCountry, m_nKind);
    } else if (dwID == ID_ROUND_CHOICE) {
        TakeSelection();
        // The leg just read belongs to the former round, so the new round starts from its first
        // leg or group before the selector is filled again.
        m_nLegOrGroup = 0;
        FillLegSelector();
        DrawRound();
    } else if (dwID == ID_LEG_CHOICE) {
        TakeSelection();
        DrawRound();
    }
}

// Chooses a round as the user would: m_nRound is not set here but by OnSelChange, in answer to the
// new selection. The final comparison therefore tells whether the change got through. False also
// for a round that is not listed or has not begun.
bool CClientTablesStaticsCup::ChooseRound(int nRound)
{
    CXComboBox* pBox = screen_look::TitleSelector(kRoundSelector);
    const int nRow = pBox ? pBox->FindItemData(static_cast<uint32_t>(nRound)) : -1;
    if (nRow < 0 || !pBox->IsRowEnabled(nRow))
        return false;
    pBox->SetCurSel(nRow);
    return m_nRound == nRound;
}

// Takes a row of the selector, not its item data; the two agree because FillLegSelector numbers
// its entries from 0.
bool CClientTablesStaticsCup::ChooseLegOrGroup(int nRow)
{
    CXComboBox* pBox = screen_look::TitleSelector(kLegSelector);
    if (!pBox || nRow < 0 || nRow >= pBox->GetCount())
        return false;
    pBox->SetCurSel(nRow);
    return true;
}

// ---- drawing ----

void CClientTablesStaticsCup::DrawRound()
{
    for (uint32_t dwID : {ID_FIXTURES, ID_GROUP, ID_SCROLLBAR, ID_GROUP_SCROLLBAR})
        if (CXControl* pControl = FindControl(dwID))
            pControl->Show(false, true);
    // Comes before the lists are emptied, while the rows that carry graphics can still be reached.
    FreeKits();
    m_GroupMarks.clear();
    if (CXListBox* pList = GetFixtureList())
        pList->ResetContent();
    if (CXListBox* pList = GetGroupList())
        pList->ResetContent();
    // The group's marks are painted on the surface beside the table, so hiding the table does not
    // remove them; the background is restored over the whole screen.
    RestoreBackground(0, 0, Width(), Height());
    const ITEMCUPROUNDINFORMATION* pRound = RoundInfo();
    if (!pRound)
        return;
    if (pRound->byLegs == CUP_LEGS_GROUP)
        ShowGroup();
    else
        FillFixtures();
}

// Lists the ties of a knockout round. Ties are always found by their first leg, and in the second
// leg's view each is swapped for its other leg, so the search is the same in both views.
void CClientTablesStaticsCup::FillFixtures()
{
    CXListBox* pList = GetFixtureList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const ITEMCUPROUNDINFORMATION* pRound = RoundInfo();
    CDate first;
    if (!pList || !pDatabase || !pRound || !RoundDate(false, first))
        return;
    const bool bTwoLegs = pRound->byLegs == CUP_LEGS_TWO;
    const bool bSecondLegView = bTwoLegs && m_nLegOrGroup == 1;
    // The fixture list holds ties of several cups, so the rows are picked by this number together
    // with the round's date.
    const CUP_NUMBER byCup = MakeCupNumberFromKind(m_nKind, m_nCountry);
    // A country keeps its own cups' ties; the world's list holds the European ones.
    const CCountryDatabase* pCountry =
        m_nCountry ? pDatabase->GetCountryFromID(static_cast<ID_COUNTRY>(m_nCountry)) : nullptr;
    const CXList& fixtures = pCountry ? pCountry->GetCupFixtures() : pDatabase->GetCupFixtures();
    pList->SetAutoRedraw(false);
    pList->SetUpColumns(0, 40, 640, 488, kFixtureColumns, true, true, kRowHeight, false);
    for (const CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>()) {
        // Stops at the number of ties the round is defined to have.
        if (m_Rows.Count() >= pRound->byTies)
            break;
        // Matching on the first date leaves out second legs, which are reached through
        // GetOtherLeg. Replays are left out by their own test.
        if (p->GetCupNumber() != byCup || p->GetDate() != first || p->IsReplay())
            continue;
        const CCupFixturesDatabase* pShown = p;
        if (bSecondLegView) {
            pShown = p->GetOtherLeg();
            if (!pShown) {
                DebugLog(1, "No next leg");
                pShown = p;
            }
        }
        // When the other leg is missing, the first leg is shown in its place, and the aggregate
        // form must then be off because it expects a second leg.
        const std::string score = TieScore(*pDatabase, *pShown, bTwoLegs, bSecondLegView && pShown != p);
        m_Rows.Add(*pList, *pDatabase, pShown->GetFixtureID(), pDatabase->GetClubFromID(pShown->GetHomeClubID()),
                   pDatabase->GetClubFromID(pShown->GetAwayClubID()), pShown->IsPlayed(), score.c_str());
    }
    // A round not drawn yet says so rather than stand as an empty box.
    if (m_Rows.Count() == 0)
        pList->SetItemData(pList->AddString(kWhite, "%s", GetTableTextOrEmpty(kEmptyTextSet, kEmptyTextItem)), -1);
    const int nPairings = pRound->byTies;
    // Five ties give 140, and 16 or more give 448. At least one row is kept, which leaves room for
    // the text of an empty round.
    const int nHeight = nPairings >= kMaxFixtureRows ? 448 : kRowHeight * std::max(1, nPairings);
    pList->SetUpColumns(0, 40, 640, 488, kFixtureColumns, true, true, nHeight, false);
    fixture_screens::DrawListCaption(*this, *pList, kFixturesCaptionSet);
    pList->UpdateScrollBar();
    pList->SetAutoRedraw(true);
    pList->Redraw();
    pList->Show(true, true);
}

// Shows a group as it stood after the chosen match day, and that day's fixtures below it. Without
// a selected group both lists stay hidden, as DrawRound left them.
void CClientTablesStaticsCup::ShowGroup()
{
    CXListBox* pTable = GetGroupList();
    CXListBox* pList = GetFixtureList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const MINILEAGUEGROUP* pGroup = SelectedGroup();
    if (!pTable || !pList || !pDatabase || !pGroup)
        return;
    // Each group round is one match day: the table as it stood after it,
    // and that day's fixtures below.
    CDate matchDay;
    const bool bDated = RoundDate(false, matchDay);
    // The day's table is a copy owned here, and it must live as long as the reference below is
    // used. For a round without a date the group's present table is shown instead and no fixtures
    // are listed.
    const std::unique_ptr<MINILEAGUEGROUP> pDayTable =
        bDated ? CEuropeanCupDatabase::TableAfterDay(*pGroup, matchDay) : nullptr;
    const MINILEAGUEGROUP& table = pDayTable ? *pDayTable : *pGroup;
    pTable->SetAutoRedraw(false);
    pTable->SetUpColumns(0, 150, 640, 214, kGroupColumns, true, true, kGroupRowHeight * std::max<int>(1, pGroup->byFilled),
                         false);
    // Rows in table order; the table's rows stand where the group's do.
    std::vector<int> order;
    // Row indices are sorted rather than the rows, since the same indices pick the clubs' fixtures
    // from the group itself further down. Clubs level on position keep their row order.
    for (int r = 0; r < table.byFilled; ++r)
        order.push_back(r);
    std::stable_sort(order.begin(), order.end(),
                     [&table](int a, int b) { return table.pRows[a].byPosition < table.pRows[b].byPosition; });
    const bool bEightGroups = pDatabase->GetEuropeanCups()->GetGroups().GetCount() == kEightGroups;
    for (int r : order) {
        const MINILEAGUEROW* pRow = &table.pRows[r];
        const CClubDatabase* pClub = pDatabase->GetClubFromID(static_cast<ID_CLUB>(pRow->dwClub));
        const CSaveGame* pHuman = pClub ? pDatabase->GetSaveGameForClub(pClub) : nullptr;
        // The tabs part the text into the ten columns of kGroupColumns, so the two must change
        // together. Matches played, goal difference and points are worked out here: two wins, a
        // draw and a loss make 4 played and 3 * 2 + 1 = 7 points. A club run by a human takes his
        // colour.
        const int nRow = pTable->AddString(
            pHuman ? pHuman->GetColourForClub() : kWhite, "%2d\t%s\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%+2d\t%2d",
            pRow->byPosition, pClub ? pClub->GetName() : "", pRow->byWon + pRow->byDrawn + pRow->byLost, pRow->byWon,
            pRow->byDrawn, pRow->byLost, pRow->byGoalsFor, pRow->byGoalsAgainst, pRow->byGoalsFor - pRow->byGoalsAgainst,
            3 * pRow->byWon + pRow->byDrawn);
        if (nRow < 0)
            continue;
        pTable->SetItemData(nRow, pRow->dwClub);
        // One entry per row, 0 for no mark, so that an index here is also a row of the table. Rows
        // 0 and 1 qualify; row 2 is marked only when there are eight groups.
        m_GroupMarks.push_back(nRow < 2 ? kQualifyMark : nRow == 2 && bEightGroups ? kThirdPlaceMark : 0);
    }
    pTable->SetAutoRedraw(true);
    pTable->Redraw();
    pTable->Show(true, true);
    // The qualifying places marked beside the table.
    if (m_pDrawingSurface && m_pDrawingSurface->m_pSurface) {
        plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
        for (size_t i = 0; i < m_GroupMarks.size(); ++i)
            if (m_GroupMarks[i] != 0) {
                // Places the mark by row height: the third row's begins 2 * 16 + 1 = 33 below the
                // table's top. At 13 high it leaves a gap between neighbouring marks.
                const int nTop = pTable->m_nTop + static_cast<int>(i) * kGroupRowHeight + 1;
                DrawColourBox(pDC, pTable->m_nLeft - 7, nTop, pTable->m_nLeft - 2, nTop + 13, m_GroupMarks[i], true);
            }
        // The device context has to be given back once the marks are drawn.
        m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    }

    pList->SetAutoRedraw(false);
    // Half as many fixtures as clubs: four clubs give two rows, 56 high.
    pList->SetUpColumns(0, 254, 640, 310, kFixtureColumns, true, true, kRowHeight * std::max(1, pGroup->byFilled / 2),
                        false);
    for (int r : order)
        for (const CCupFixturesDatabase* p : pGroup->pRows[r].lstFixtures.Items<CCupFixturesDatabase>()) {
            // A fixture is taken from its home club's row alone, so one held in both clubs' lists
            // appears once. The rows follow the table order of the home clubs.
            if (!bDated || p->GetDate() != matchDay || p->GetHomeClubID() != pGroup->pRows[r].dwClub)
                continue;
            const std::string score = p->IsPlayed() ? PlainScore(p->GetHomeGoals(), p->GetAwayGoals()) : " - ";
            m_Rows.Add(*pList, *pDatabase, p->GetFixtureID(), pDatabase->GetClubFromID(p->GetHomeClubID()),
                       pDatabase->GetClubFromID(p->GetAwayClubID()), p->IsPlayed(), score.c_str());
        }
    fixture_screens::DrawListCaption(*this, *pList, kFixturesCaptionSet);
    fixture_screens::DrawListCaption(*this, *pTable, kGroupCaptionSet);
    pList->SetAutoRedraw(true);
    pList->Redraw();
    pList->Show(true, true);
}

// Just the fixture list answers a double click; the group table has no action.
void CClientTablesStaticsCup::OnDoubleClicked(uint32_t dwID)
{
    if (dwID == ID_FIXTURES)
        m_Rows.OnDoubleClick(GetFixtureList(), m_bMatchDay);
}

// Stepping works in group rounds as well as knockout rounds, because both fill the same fixture
// list.
int32_t CClientTablesStaticsCup::GetPreviousFixture()
{
    return m_Rows.Step(GetFixtureList(), false);
}

int32_t CClientTablesStaticsCup::GetNextFixture()
{
    return m_Rows.Step(GetFixtureList(), true);
}

void CClientTablesStaticsCup::OnPrint() { PrintControl(ID_FIXTURES); }
