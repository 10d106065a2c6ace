/*
 * Runs the tactics screen, where a human manager edits positions, set pieces and, in a match, his
 * players on a pitch board. Opening the screen reads the next fixture, the last meeting and any
 * running match, then builds the controls and fills their lists before handlers react to
 * selections. Edits collect in m_Board and, during a match, in m_apMatchPlayers; they reach the
 * human's formation and team sheet when a store step runs, at the latest on closing. Choices push
 * their old value on m_Undo before replacing it. Popups and message boxes answer later through the
 * OnEnd methods, which refill lists that saved or deleted files may have changed.
 */
#include "screens/CClientPitchTactics.h"

#include "popups/CPopupAdvancedMatchDetails.h"
#include "popups/CPopupMessageBox.h"
#include "popups/CPopupSaveTactics.h"
#include "screens/PitchTacticsLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"
#include "world/root/MatchRecords.h"
#include "world/matches/CMatchRecordBook.h"
#include "xframework/CXButton.h"
#include "xframework/ClientText.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>

using namespace pitch_tactics_look;

namespace {

using B = CPitchTacticsBoard;

constexpr int kRowHeight = 16;
constexpr int kChoiceLeft = 506;
constexpr int kChoiceWidth = 116;
constexpr int kButtonHeight = 26;
// These sets are read by position: the mode names by mode number, the bar names by index in kBars
// and the undo names by an entry's kind. A change in any of those orders needs the same change in
// the texts.
constexpr int kModeTextSet = 202;
constexpr int kBarTextSet = 203;
constexpr int kUndoTextSet = 12;
// The human's reminder date of his last look at the tactics.
constexpr int kTacticsReminder = 1;
constexpr COLORREF kStripColour = plat::RGB(30, 60, 40);

const LISTCOLUMN kChoiceColumns[] = {
    {.nLeft = 0, .nRight = kChoiceWidth, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

}  // namespace

// The object is built at the first call and lives until the program ends, so fields keep their
// values between visits. OnInitDialog therefore has to reset whatever must not carry over, while
// the substitution cells survive leaving and re-entering the screen within one match.
CClientPitchTactics& GetPitchTacticsScreen()
{
    static CClientPitchTactics s_Screen;
    return s_Screen;
}

CClientPitchTactics::CClientPitchTactics()
{
    m_wScreenID = SCREEN_PITCH_TACTICS;
    m_Board.ResetGrid();
}
CClientPitchTactics::~CClientPitchTactics() = default;

CXSurface* CClientPitchTactics::Screen() const { return GetScreenSurface(); }

// A player's source depends on the situation: the copied match squad during a match, the human's
// team sheet otherwise. Index 255 is no squad place but stands for the set piece's taker. The
// result is null for an empty or out-of-range place, so callers have to check it.
CPlayerDatabase* CClientPitchTactics::GetTeamPlayer(int nIndex) const
{
    if (nIndex == 255) {
        // The set piece's taker from the team sheet's takers.
        if (!m_pHuman)
            return nullptr;
        // Corners have a sheet taker just for the attacking set, free kicks for either set. The
        // last argument tells the two kinds apart: true asks for the corner taker, false for the
        // free-kick taker.
        if ((m_nMode == PITCHTACTICS_MODE_CORNERS && m_nSet == B::SET_ATTACKING) ||
            m_nMode == PITCHTACTICS_MODE_FREE_KICKS)
            return m_SetPieces.GetSheetTaker(*m_pHuman, m_nMode == PITCHTACTICS_MODE_CORNERS);
        return nullptr;
    }
    if (nIndex < 0 || nIndex >= kBoardMarkers)
        return nullptr;
    // Outside a match only the first kPlayers markers have a player here; during a match the limit
    // is the number of places copied by CopyMatchPlayers, so substitutes are reachable too.
    if (InMatch())
        return nIndex < m_nMatchSquad ? m_apMatchPlayers[static_cast<size_t>(nIndex)] : nullptr;
    return nIndex < B::kPlayers && m_pHuman ? m_pHuman->GetSheetPlayer(nIndex) : nullptr;
}

// During a match the change stays in the screen's own array and reaches the team sheet later,
// through StoreBoardToFormation or OnDestroy. Outside a match it goes to the sheet at once.
void CClientPitchTactics::SetTeamPlayer(int nIndex, CPlayerDatabase* pPlayer)
{
    if (nIndex < 0 || nIndex >= kBoardMarkers)
        return;
    if (InMatch())
        m_apMatchPlayers[static_cast<size_t>(nIndex)] = pPlayer;
    else if (m_pHuman && nIndex < B::kPlayers)
        m_pHuman->SetSheetPlayer(nIndex, pPlayer);
}

// The pointer leads into the board itself, so writing through it changes the stored substitution.
// A side other than 0 or 1, or an index outside the substitutes, gives null.
SUBSTITUTIONCELL* CClientPitchTactics::GetGridCell(int nSide, int nIndex)
{
    if (nSide < 0 || nSide > 1 || nIndex < 0 || nIndex >= B::kSubstitutes)
        return nullptr;
    return &m_Board.m_aGrid[nSide][nIndex];
}

void CClientPitchTactics::ResetGrid() { m_Board.ResetGrid(); }

// Finds the club's next opponent and the rules of that match. It needs m_pHuman and m_pClub to be
// set, and has to run before FindLastMeeting, which compares match records against m_pOpponent.
void CClientPitchTactics::ReadNextMatch()
{
    // Both results are reset before the first early return, so a visit without a game, human or
    // club does not show the opponent or rules of an earlier visit.
    m_pOpponent = nullptr;
    m_Rules = ITEMCUPMATCHRULES{0, 3, 7, 7, 0};
    const CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    if (!pDatabase || !m_pHuman || !m_pClub)
        return;
    // The fixture call returns the opponent's club id in a wider signed type. A negative value or
    // one above 0xFFFF does not fit a club id and leaves the opponent null, instead of being cut
    // down to some other club's id.
    const int32_t nOpponent = m_pHuman->GetNextFixture(nullptr, nullptr, nullptr, nullptr);
    if (nOpponent >= 0 && nOpponent <= 0xFFFF)
        m_pOpponent = pDatabase->GetClubFromID(static_cast<ID_CLUB>(nOpponent));
    if (m_pOpponent == m_pClub)
        m_pOpponent = nullptr;
    int nKind = 0;
    // The kind is taken because the call asks for it; nothing here uses it afterwards.
    pDatabase->GetNextMatchRules(m_pClub, m_Rules, &nKind);
}

void CClientPitchTactics::FindLastMeeting()
{
    // The value -1 means that the clubs have not met. It lies below every unsigned match id, so
    // the first meeting found replaces it, and OnClicked and BuildControls test for a negative
    // value.
    m_nLastMeeting = -1;
    const CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    if (!pDatabase || !m_pClub || !m_pOpponent)
        return;
    const ID_CLUB idOwn = m_pClub->m_wClubId, idOther = m_pOpponent->m_wClubId;
    // Match ids grow with time: the highest between the two is the last.
    pDatabase->MatchRecords().ReadAllMatchHeaders([&](const MATCHHISTORYHEADER& header) {
        // Either club may have been at home, so both pairings count. The comparison is made in 64
        // bits so that a high unsigned id does not turn negative and lose against -1.
        const bool bMet = (header.wHomeClub == idOwn && header.wAwayClub == idOther) ||
                          (header.wHomeClub == idOther && header.wAwayClub == idOwn);
        if (bMet && static_cast<int64_t>(header.dwMatchID) > m_nLastMeeting)
            m_nLastMeeting = header.dwMatchID;
    });
}

// Takes the human's squad out of the match engine into the screen's own arrays. The substitution
// cells must be settled before this runs, because the last loop reads them to rule out substitutes
// already used.
void CClientPitchTactics::CopyMatchPlayers()
{
    m_apMatchPlayers.fill(nullptr);
    m_nMatchSquad = 0;
    m_abyAvailable.fill(0);
    m_nSide = 0;
    m_nSubstitutionsMade = 0;
    const CMatchClub* pClub = nullptr;
    for (int nSide = 0; nSide < 2 && !pClub; ++nSide) {
        const CMatchClub* p = nSide == 0 ? g_MatchEngine.GetHomeClub() : g_MatchEngine.GetAwayClub();
        // The human's side is recognised by the save game attached to the club, home first. When
        // neither club matches, m_nSide stays 0 and the squad stays empty, so GetTeamPlayer
        // returns null for every squad place.
        if (p && p->GetSaveGame() == m_pHuman) {
            pClub = p;
            m_nSide = nSide;
        }
    }
    const ITEMMATCHRULESINFORMATION& rules = g_MatchEngine.GetMatchRules();
    // The running match's limits replace those read for the next fixture, even when the human's
    // club is not found below.
    m_Rules.bySubstitutions = rules.abyRules[1];
    m_Rules.bySubstitutesNamed = rules.abyRules[2];
    if (!pClub)
        return;
    m_nSubstitutionsMade = pClub->GetSubstitutions();
    for (int i = 0; i < kBoardMarkers && i < pClub->GetSquadCount(); ++i) {
        const CMatchPlayer* p = pClub->GetPlayer(i, false);
        m_apMatchPlayers[static_cast<size_t>(i)] = p ? p->GetRecord() : nullptr;
        // The count includes empty places, so that an index here means the same place as in the
        // engine. With 18 places and nobody in place 4, m_nMatchSquad ends at 18, while entry 4 is
        // null and marked unavailable.
        m_nMatchSquad = i + 1;
        m_abyAvailable[static_cast<size_t>(i)] = p ? 1 : 0;
    }
    for (int k = 0; k < B::kSubstitutes; ++k)
        if (m_Board.m_aGrid[m_nSide][k].byDone)
            m_abyAvailable[static_cast<size_t>(B::kPlayers + k)] = 0;
}

// The order matters: human and club come first, then the fixture, the meeting and the match squad,
// then the bitmaps that ConstructScreen paints. Controls follow the base class's opening, and
// their lists are filled after the board is loaded. The result is the one the base class returned.
bool CClientPitchTactics::OnInitDialog()
{
    m_pHuman = GetCurrentHuman();
    m_pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    // While this is false OnSelChange returns at once, so selections set during the filling below
    // are not taken for choices by the user. It turns true just before the first mode is entered.
    m_bInitialised = false;
    m_byMatchState = g_MatchEngine.IsMatchBuilt() ? g_MatchEngine.GetMatchState() : 0;
    if (m_byMatchState == MATCHSTATE_ENDED)
        DebugLog(0, "[CClientPitchTactics::OnInitDialog] Finish match triggered");
    m_bMatchOver = m_byMatchState == MATCHSTATE_ENDED;
    m_nDrag = DRAG_NONE;
    m_nPicked = 255;
    m_nHovered = -1;
    m_bEditOwnTeam = 1;
    m_nSet = B::SET_ATTACKING;
    m_wSelection = 0;
    m_bCopied = false;
    m_bMadeCustom = false;
    m_bRolesMessageShown = false;
    m_Undo.clear();
    m_bFixedNumbers = m_pClub && m_pClub->m_pDivision && m_pClub->m_pDivision->m_bySquadNumbers != 0;
    // The object is dropped at once; what counts is the effect of constructing it. The lists are
    // read through static functions afterwards.
    if (!CTacticsFileManager::AreListsBuilt())
        CTacticsFileManager lists;
    ReadNextMatch();
    FindLastMeeting();
    // Outside a match every marker counts as available. During a match CopyMatchPlayers clears
    // this and marks the places really filled.
    m_abyAvailable.fill(1);
    // The notice to look at the tactics counts from this visit.
    if (CDatabaseHandler* pDatabase = m_pHuman ? GetLoadedDatabase() : nullptr)
        m_pHuman->SetReminderDate(kTacticsReminder, pDatabase->GetGameDate());
    if (InMatch()) {
        // The engine knows nothing of this screen: a match it has not seen
        // before starts with empty substitution cells.
        if (g_MatchEngine.GetSeed() != m_dwGridMatch || !m_bGridMatchKnown)
            ResetGrid();
        m_dwGridMatch = g_MatchEngine.GetSeed();
        m_bGridMatchKnown = true;
        CopyMatchPlayers();
    }
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(InMatch() ? 4 : 2);
    // In a match the title bar keeps the score, and its match mode keeps the
    // function keys from leaving the match unplayed.
    if (g_pTitlebar)
        g_pTitlebar->SetMode(InMatch() ? 4 : 2);
    SetBackgroundBitmap("bgMain.bmp");
    m_pPitch.reset(LoadMainArchiveBitmap("PTPitch.bmp", false));
    m_pMarkers.reset(LoadMainArchiveBitmap("PTCntr.bmp", true));
    m_pBall.reset(LoadMainArchiveBitmap("icnGoal.bmp", true));
    for (const auto& [pszName, bLoaded] : {std::pair{"PTPitch.bmp", m_pPitch != nullptr},
                                          {"PTCntr.bmp", m_pMarkers != nullptr},
                                          {"icnGoal.bmp", m_pBall != nullptr}})
        if (!bLoaded)
            DebugLog(0, "[CClientPitchTactics::OnInitDialog] '%s' could not be loaded", pszName);
    m_pOverlay = std::make_unique<CXSurface>();
    // A surface that could not be created is dropped, leaving a null pointer to test instead of an
    // object without a usable surface.
    if (!m_pOverlay->Create(B::kPitchRight - B::kPitchLeft, B::kPitchBottom - B::kPitchTop, false, true))
        m_pOverlay.reset();
    m_pSaveTactics = std::make_unique<CPopupSaveTactics>();
    m_Orders.Create();
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    BuildControls();
    if (m_pHuman) {
        m_pFormation = m_pHuman->GetCurrentFormation();
        LoadBoardFromFormation();
    }
    FillModeList();
    FillFormationList();
    FillOppositionList();
    FillSetPieceList(ID_FREE_KICKS);
    FillSetPieceList(ID_CORNERS);
    FillRoutineList();
    // Without an opponent the first formation of the list is shown. No undo entry is recorded,
    // since this is the opening state and not a change by the user.
    ChooseOpposition(m_pOpponent ? m_pOpponent->m_byFormation : 0, false);
    m_bInitialised = true;
    DoModeChange(InMatch() ? PITCHTACTICS_MODE_SUBSTITUTIONS : PITCHTACTICS_MODE_FORMATION, false);
    UpdatePickTeamButton(false);
    UpdateUndoButtons();
    UpdateBars();
    return bResult;
}

// Writes pending edits back first, then ends a finished match, then releases what the screen
// holds. The pointers to human and clubs are cleared last because the earlier steps still use
// them.
void CClientPitchTactics::OnDestroy()
{
    if (m_pHuman) {
        const CGame* pGame = GetRunningGame();
        const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
        // A game loaded over this screen took the human with it.
        if (pDatabase && pDatabase->GetCurrentSaveGame() == m_pHuman) {
            if (IsSetPieceMode(m_nMode))
                StoreRoutinePositions();
            if (m_bBoardChanged)
                StoreBoardToFormation();
            if (m_byMatchState == MATCHSTATE_STARTED && g_MatchEngine.IsMatchBuilt())
                g_MatchEngine.ApplyTeamOrders();
            // StoreBoardToFormation does this as well, but it runs only when positions changed.
            // This loop also carries over player changes made without moving anyone on the board.
            if (InMatch())
                for (int i = 0; i < B::kPlayers; ++i)
                    m_pHuman->PutInLineup(i, m_apMatchPlayers[static_cast<size_t>(i)]);
        }
    }
    // The match state is read before it is zeroed below. A match that was already over when the
    // screen opened is closed here, after the line-up has gone back to the sheet.
    if (m_byMatchState == MATCHSTATE_ENDED && g_MatchEngine.IsMatchBuilt()) {
        g_MatchEngine.EndGame();
        g_MatchEngine.SetMatchState(MATCHSTATE_NONE);
    }
    m_byMatchState = 0;
    m_bInitialised = false;
    m_nDrag = DRAG_NONE;
    m_Undo.clear();
    m_pPitch.reset();
    m_pMarkers.reset();
    m_pBall.reset();
    m_pOverlay.reset();
    // Open popups are closed while the base class can still handle them; the popup objects
    // themselves are destroyed only after its OnDestroy.
    m_Orders.CloseOpen();
    if (m_RulesPopup.IsOnStack())
        m_RulesPopup.Close();
    CGameClient::OnDestroy();
    m_pSaveTactics.reset();
    m_Orders.Destroy();
    m_pHuman = nullptr;
    m_pClub = nullptr;
    m_pOpponent = nullptr;
}

// Paints the parts that do not change into the screen's own background, so that RestoreBackground
// can bring them back later. The pitch goes first because the strips and names are drawn on top of
// it. If there is no background of its own, nothing is painted.
void CClientPitchTactics::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
    if (!m_pBackground || !m_pBackground->m_pSurface)
        return;
    CXSurface* pBack = m_pBackground;
    if (m_pPitch && m_pPitch->m_pSurface)
        pBack->m_pSurface->bltFast(B::kPitchLeft, B::kPitchTop, *m_pPitch->m_pSurface, nullptr, plat::BLTFAST_WAIT);
    plat::DeviceContext* pDC = pBack->m_pSurface->getDC();
    if (InMatch()) {
        // The two strips the substitutes are dropped in.
        DrawFilledRectFramed(pDC, B::kPitchLeft, kStripTop, kStripSplit, kStripBottom, kStripColour, 0, kRowText);
        DrawFilledRectFramed(pDC, kStripSplit, kStripTop, B::kPitchRight, kStripBottom, kStripColour, 0, kRowText);
    }
    // The bars' names left of each column.
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallFont);
    pDC->setTextColor(kRowText);
    for (size_t i = 0; i < std::size(kBars); ++i) {
        const char* pszName = GetTableText(kBarTextSet, static_cast<int>(i));
        // Each name gets a box 88 wide that ends 4 to the left of its bar and is right-aligned in
        // it. For a bar at x = 200 the text lies between 108 and 196.
        plat::Rect rc{kBars[i].x - 92, kBars[i].y, kBars[i].x - 4, kBars[i].y + kBarHeight};
        pDC->drawText(pszName ? pszName : "", -1, &rc, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    pBack->m_pSurface->releaseDC(pDC);
}

// Creates all controls of the screen, including pairs that share one place, such as the two at 324
// and the two at 356. ShowAllControls shows everything for the moment; ShowModeControls later
// leaves one of each pair visible.
void CClientPitchTactics::BuildControls()
{
    CGame* pGame = GetRunningGame();
    CXSurface* pFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog.bmp") : nullptr;
    auto addButton = [this, pFace](uint32_t dwID, int y) {
        auto* pButton = static_cast<CXButton*>(
            AddControlXYWH(XCONTROL_BUTTON, kButtonLeft, y, kButtonWidth, kButtonHeight, dwID, nullptr));
        if (pButton) {
            pButton->m_hFont = g_hSmallFont;
            pButton->SetTextID(pFace, 0);
        }
    };
    addButton(ID_SHOW_OPPOSITION, 324);
    addButton(ID_SHOW_OWN, 324);
    addButton(ID_SET_ATTACKING, 356);
    addButton(ID_SET_DEFENDING, 356);
    addButton(ID_PLAYER_ORDERS, 388);
    addButton(ID_TEAM_ORDERS, 420);
    addButton(ID_SAVE, 452);
    if (auto* pCaption = static_cast<CXStatic*>(
            AddControlXYWH(XCONTROL_STATIC, 140, 358, 260, 18, ID_PANEL_CAPTION, nullptr))) {
        pCaption->m_hFont = g_hSmallBoldFont;
        pCaption->m_bFrame = 0;
        pCaption->m_bClearBackground = 1;
    }
    for (uint32_t dwID : {ID_PICK_TEAM, ID_MATCH_RULES, ID_LAST_MEETING, ID_UNDO, ID_UNDO_ALL, ID_PASTE, ID_COPY})
        AddBottomButton(dwID);
    // The set-piece lists take the formation lists' places.
    const struct {
        uint32_t dwID;
        int y;
    } kChoices[] = {{ID_MODES, 4},       {ID_FORMATIONS, 34}, {ID_OPPOSITION, 64},
                    {ID_FREE_KICKS, 34}, {ID_CORNERS, 34},    {ID_ROUTINE, 64}};
    for (const auto& [dwID, y] : kChoices) {
        auto* pCombo = static_cast<CXComboBox*>(
            AddControl(XCONTROL_COMBOBOX, kChoiceLeft, y, kChoiceLeft + kChoiceWidth, y + 200, dwID, nullptr));
        if (pCombo) {
            pCombo->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, false, nullptr, true, nullptr, false,
                          2, false, false, true);
            pCombo->SetUpColumns(kChoiceLeft, y, kChoiceLeft + kChoiceWidth, y + 200, kChoiceColumns, false, false,
                                 kRowHeight, false);
        }
    }
    ShowAllControls(true);
    UpdatePlayerOrdersButton();
    // Enable takes a disabled flag, so true greys the button. That happens when no meeting was
    // found and there would be no match to show.
    if (auto* pLast = dynamic_cast<CXButton*>(FindControl(ID_LAST_MEETING)))
        pLast->Enable(m_nLastMeeting < 0);
    if (m_byMatchState == MATCHSTATE_STARTED && m_bMatchOver)
        for (uint32_t dwID : {ID_TEAM_ORDERS, ID_PLAYER_ORDERS})
            if (CXControl* p = FindControl(dwID))
                p->Show(false, true);
}

// Unavailable modes are skipped, so a row's number is not its mode number. The mode is kept as the
// row's item data, and OnSelChange and ShowModeControls read it from there.
void CClientPitchTactics::FillModeList()
{
    auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_MODES));
    if (!pCombo)
        return;
    pCombo->StartRefill();
    // Only the modes that can be used are offered.
    for (int nMode = 0; nMode < PITCHTACTICS_MODE_COUNT; ++nMode) {
        if (!IsModeAvailable(nMode))
            continue;
        const char* pszText = GetTableText(kModeTextSet, nMode);
        const int nRow = pCombo->AddString(kRowText, "%s", pszText ? pszText : "");
        pCombo->SetItemData(nRow, static_cast<uint32_t>(nMode));
    }
    pCombo->SetAutoRedraw(true);
}

// The formation can be edited at any time and substitutions need a running match. The remaining
// modes need a fixture ahead or a match; a number outside the range is refused.
bool CClientPitchTactics::IsModeAvailable(int nMode) const
{
    if (nMode == PITCHTACTICS_MODE_FORMATION)
        return true;
    if (nMode == PITCHTACTICS_MODE_SUBSTITUTIONS)
        return InMatch();
    return nMode > 0 && nMode < PITCHTACTICS_MODE_COUNT && (HasNextFixture() || InMatch());
}

// Rows follow the order of the file manager's list, because OnSelChange uses the row as an index
// into it. The custom formation is appended only while in use: with 12 listed formations it is row
// 12, which is no longer below the count and so is recognised as custom.
void CClientPitchTactics::FillFormationList()
{
    auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_FORMATIONS));
    if (!pCombo || !m_pHuman)
        return;
    const bool bWasInitialised = m_bInitialised;
    // Selecting the current row must not look like a user's choice, which would lead through
    // OnSelChange back into ChooseFormation. The old value is restored afterwards, since this also
    // runs while the screen is still being built.
    m_bInitialised = false;
    pCombo->StartRefill();
    int nCurrent = -1;
    int nRow = 0;
    const FORMATIONRECORD* pCurrent = m_pHuman->GetCurrentFormation();
    if (const CXList* pList = CTacticsFileManager::GetFormations())
        for (const FORMATIONRECORD* pRecord : pList->Items<FORMATIONRECORD>()) {
            pCombo->AddString(kRowText, "%s", pRecord->szName);
            if (pRecord == pCurrent)
                nCurrent = nRow;
            ++nRow;
        }
    if (m_pHuman->IsCustomFormationInUse()) {
        pCombo->AddString(kRowText, "%s", m_pHuman->GetCustomFormation().szName);
        nCurrent = nRow;
    }
    pCombo->SetAutoRedraw(true);
    if (nCurrent >= 0)
        pCombo->SetCurSel(nCurrent);
    m_bInitialised = bWasInitialised;
}

// Leaves the box without setting a selection; callers follow with ChooseOpposition or set the row
// themselves. Rows match the file manager's list, so a row serves directly as
// m_nOppositionFormation.
void CClientPitchTactics::FillOppositionList()
{
    auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_OPPOSITION));
    if (!pCombo)
        return;
    pCombo->StartRefill();
    if (const CXList* pList = CTacticsFileManager::GetFormations())
        for (const FORMATIONRECORD* pRecord : pList->Items<FORMATIONRECORD>())
            pCombo->AddString(kRowText, "%s", pRecord->szName);
    pCombo->SetAutoRedraw(true);
}

// Brings the visible controls and the mode box into line with m_nMode, m_nSet and m_bEditOwnTeam.
// It has to be called after each change of these fields, and it also puts the mode box back when a
// chosen mode was refused.
void CClientPitchTactics::ShowModeControls()
{
    const bool bSetPiece = IsSetPieceMode(m_nMode);
    // The two pairs: front team and position set; none in the formation mode.
    const bool bPairs = m_nMode != PITCHTACTICS_MODE_FORMATION;
    const std::pair<uint32_t, bool> shown[] = {
        {ID_FORMATIONS, !bSetPiece},
        {ID_OPPOSITION, !bSetPiece},
        {ID_FREE_KICKS, m_nMode == PITCHTACTICS_MODE_FREE_KICKS},
        {ID_CORNERS, m_nMode == PITCHTACTICS_MODE_CORNERS},
        {ID_ROUTINE, bSetPiece},
        {ID_SHOW_OWN, bPairs && m_bEditOwnTeam},
        {ID_SHOW_OPPOSITION, bPairs && !m_bEditOwnTeam},
        {ID_SET_ATTACKING, bPairs && m_nSet == B::SET_ATTACKING},
        {ID_SET_DEFENDING, bPairs && m_nSet == B::SET_DEFENDING},
    };
    // Controls share places: those that go are wiped before the others show.
    for (bool bShow : {false, true})
        for (const auto& [dwID, bVisible] : shown)
            if (CXControl* p = FindControl(dwID); p && bVisible == bShow)
                p->Show(bShow, true);
    if (auto* pModes = dynamic_cast<CXComboBox*>(FindControl(ID_MODES))) {
        const bool bWasInitialised = m_bInitialised;
        m_bInitialised = false;
        for (int nRow = 0; nRow < pModes->GetCount(); ++nRow)
            if (static_cast<int>(pModes->GetItemData(nRow)) == m_nMode)
                pModes->SetCurSel(nRow);
        m_bInitialised = bWasInitialised;
    }
}

// Replaces the board by the human's current formation. Unsaved edits are lost and the changed flag
// is cleared, so callers that want to keep them run StoreBoardToFormation first.
void CClientPitchTactics::LoadBoardFromFormation()
{
    if (!m_pHuman)
        return;
    m_Board.LoadFromFormation(*m_pHuman);
    m_Board.GetRoles(m_abyRolesBefore.data());
    m_bBoardChanged = false;
}

// Writes the board into the human's working formation and then reloads it, because storing may
// reorder players and places. Afterwards the board, the players and the sheet agree and
// m_bBoardChanged is false.
void CClientPitchTactics::StoreBoardToFormation()
{
    if (!m_pHuman)
        return;
    // In a match the screen's eleven go through the sheet, which the roles
    // sort together with the places.
    if (InMatch())
        for (int i = 0; i < B::kPlayers; ++i)
            m_pHuman->PutInLineup(i, m_apMatchPlayers[static_cast<size_t>(i)]);
    m_pHuman->SetWorkingFormation(m_Board.StoreToFormation(*m_pHuman));
    // The players are read back since the sheet may have been sorted. Keeping the old array would
    // show players at places they no longer have.
    if (InMatch())
        for (int i = 0; i < B::kPlayers; ++i)
            m_apMatchPlayers[static_cast<size_t>(i)] = m_pHuman->GetSheetPlayer(i);
    LoadBoardFromFormation();
}

void CClientPitchTactics::MakeCustomOnFirstChange()
{
    // Set before the early return, so that later changes to a formation already custom are marked
    // for storing too.
    m_bBoardChanged = true;
    if (!m_pHuman || m_pHuman->IsCustomFormationInUse())
        return;
    // The first change to a listed formation makes it the human's own.
    m_pHuman->SelectFormation(&m_pHuman->GetCustomFormation());
    m_pFormation = m_pHuman->GetCurrentFormation();
    m_bMadeCustom = true;
    FillFormationList();
}

void CClientPitchTactics::ChooseFormation(const FORMATIONRECORD* pFormation)
{
    if (!m_pHuman || !pFormation)
        return;
    // Pending edits are stored under the old formation before another is selected; the reload
    // below would otherwise overwrite them.
    if (m_bBoardChanged)
        StoreBoardToFormation();
    if (!m_pHuman->SelectFormation(pFormation)) {
        // The box already shows the refused row, so refilling it moves the selection back to the
        // formation still in use.
        FillFormationList();
        return;
    }
    m_pFormation = m_pHuman->GetCurrentFormation();
    m_bMadeCustom = false;
    LoadBoardFromFormation();
    // Earlier entries hold values from the previous formation and must not be applied to the new
    // one.
    m_Undo.clear();
    UpdateUndoButtons();
    FillFormationList();
    UpdatePickTeamButton(true);
}

void CClientPitchTactics::ChooseOpposition(int nItem, bool bRecordUndo)
{
    const CXList* pList = CTacticsFileManager::GetFormations();
    const LPXLISTNODE pNode = pList ? pList->GetAt(nItem) : nullptr;
    if (!pNode)
        return;
    char szPath[260] = {};
    CTacticsFileManager::GetFormationPath(static_cast<const FORMATIONRECORD*>(pNode->pData), szPath, sizeof szPath);
    if (!m_Board.LoadOpposition(szPath))
        return;
    // The entry is recorded only after the file has loaded, and before the index changes, so it
    // holds the formation to return to. A failed load leaves board, index and undo list as they
    // were.
    if (bRecordUndo)
        PushUndo(UNDO_OPPOSITION, 0, m_nOppositionFormation, true);
    m_nOppositionFormation = nItem;
    if (auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_OPPOSITION))) {
        const bool bWasInitialised = m_bInitialised;
        m_bInitialised = false;
        pCombo->SetCurSel(nItem);
        m_bInitialised = bWasInitialised;
    }
}

// Tells which position table the current mode edits. The three fixed situations have their own
// entry; other modes use the ball's zone, clamped so that it stays a valid index.
int CClientPitchTactics::CurrentEntry() const
{
    switch (m_nMode) {
    case PITCHTACTICS_MODE_KICK_OFF:
        return B::ENTRY_KICK_OFF;
    case PITCHTACTICS_MODE_GOAL_KICK:
        return B::ENTRY_GOAL_KICK;
    case PITCHTACTICS_MODE_PENALTY:
        return B::ENTRY_PENALTY;
    default:
        return std::clamp(m_nBallZone, 0, B::kZones - 1);
    }
}

// Returns a reference into the board, so an assignment moves the player in the set being edited.
// The index is clamped, not refused: a number past the end means the last player.
BOARDPOINT& CClientPitchTactics::EditedPoint(int nPlayer)
{
    nPlayer = std::clamp(nPlayer, 0, B::kPlayers - 1);
    if (m_nMode == PITCHTACTICS_MODE_FORMATION)
        return m_Board.m_aBase[nPlayer];
    if (IsSetPieceMode(m_nMode))
        return m_Board.m_aSetPiece[nPlayer];
    return m_Board.m_aZone[CurrentEntry()][OwnSet()][nPlayer];
}

// Leaves one mode and enters another. The undo entry and the routine's positions both depend on
// the old mode and set, so they are saved before m_nMode changes; the redrawing at the end relies
// on the new values.
void CClientPitchTactics::DoModeChange(int nMode, bool bRecordUndo)
{
    if (nMode < 0 || nMode >= PITCHTACTICS_MODE_COUNT) {
        DebugLog(0, "[CClientPitchTactics::DoModeChange] Unhandled PITCHTACTICS_MODE_? !");
        return;
    }
    if (!IsModeAvailable(nMode)) {
        ShowModeControls();
        return;
    }
    if (bRecordUndo)
        PushUndo(UNDO_MODE, 0, m_nMode, true);
    if (IsSetPieceMode(m_nMode))
        StoreRoutinePositions();
    m_nMode = nMode;
    m_nDrag = DRAG_NONE;
    switch (nMode) {
    case PITCHTACTICS_MODE_MARKING:
    case PITCHTACTICS_MODE_RANGES:
    case PITCHTACTICS_MODE_SUBSTITUTIONS:
        // Zone 12 is the middle of the grid of five by five: column 2 plus 5 times row 2.
        m_nBallZone = 12;
        break;
    case PITCHTACTICS_MODE_CORNERS:
        m_SetPieces.StartCorners();
        LayOutSetPiece();
        break;
    case PITCHTACTICS_MODE_FREE_KICKS:
        m_SetPieces.StartFreeKicks();
        LayOutSetPiece();
        break;
    default:
        break;
    }
    FillRoutineList();
    ShowModeControls();
    DrawOverlay();
    DrawTakerBox();
    DrawPlayerPanel();
}

void CClientPitchTactics::SetBallZone(int nColumn, int nRow, bool bRecordUndo)
{
    // Zones are counted row by row. Column 3 in row 1 gives 3 + 5 = 8; values outside the grid are
    // moved to its edge, so the result lies between 0 and 24.
    const int nZone = std::clamp(nColumn, 0, 4) + 5 * std::clamp(nRow, 0, 4);
    if (bRecordUndo && nZone != m_nBallZone)
        PushUndo(UNDO_BALL_ZONE, 0, m_nBallZone, true);
    m_nBallZone = nZone;
}

// Delegation value 0 means the human picks the team himself; another value has the team picked
// here at once and the board reloaded. With bChanged set the choice was made by hand, so the
// delegation is taken back first and nothing is picked over it.
void CClientPitchTactics::UpdatePickTeamButton(bool bChanged)
{
    auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_PICK_TEAM));
    if (!pButton)
        return;
    // A disabled button leaves its face behind: the background goes back over it.
    auto hide = [this, pButton]() {
        // True disables here, as with the other buttons of this screen.
        pButton->Enable(true);
        RestoreBackground(pButton->m_nLeft, pButton->m_nTop, pButton->Width(), pButton->Height());
    };
    if (InMatch() || !m_pHuman) {
        hide();
        return;
    }
    if (bChanged) {
        m_pHuman->SetDelegation(1, 0);
        m_pHuman->MarkSheetChangedByHand();
    }
    const uint8_t byPreference = m_pHuman->GetDelegation(1);
    if (byPreference == 0) {
        const bool bAssistant = m_pClub && m_pClub->m_awStaffSlots[0][0] != 0;
        // The button is offered only when the club's first staff slot is filled; without an
        // assistant there is nobody to hand the choice to.
        if (bAssistant) {
            pButton->Enable(false);
            pButton->Show(true, true);
        } else {
            hide();
        }
    } else {
        hide();
        m_pHuman->PickTeam();
        m_pFormation = m_pHuman->GetCurrentFormation();
        m_bMadeCustom = false;
        LoadBoardFromFormation();
        FillFormationList();
    }
    m_pHuman->GetNotices().ClearResolvedNotices();
}

void CClientPitchTactics::OnClicked(uint32_t dwID)
{
    switch (dwID) {
    case ID_SHOW_OPPOSITION:
    case ID_SHOW_OWN:
        PushUndo(UNDO_FRONT, 0, m_bEditOwnTeam, true);
        // Each button stands for the state now shown, so a click switches to the other one:
        // ID_SHOW_OWN is visible while the flag is set and clears it. The attacking and defending
        // pair below works the same way.
        m_bEditOwnTeam = dwID == ID_SHOW_OWN ? 0 : 1;
        ShowModeControls();
        return;
    case ID_SET_ATTACKING:
    case ID_SET_DEFENDING:
        // The positions on the board belong to the set still selected, so they are stored before
        // m_nSet changes.
        if (IsSetPieceMode(m_nMode))
            StoreRoutinePositions();
        PushUndo(UNDO_SET, 0, m_nSet, true);
        m_nSet = dwID == ID_SET_ATTACKING ? B::SET_DEFENDING : B::SET_ATTACKING;
        if (m_nMode == PITCHTACTICS_MODE_CORNERS)
            LayOutSetPiece();
        ShowModeControls();
        DrawTakerBox();
        return;
    case ID_SAVE:
        if (!m_pSaveTactics)
            return;
        if (m_nMode == PITCHTACTICS_MODE_CORNERS) {
            m_pSaveTactics->Show(SAVEDIALOG_CORNERS);
        } else if (m_nMode == PITCHTACTICS_MODE_FREE_KICKS) {
            m_pSaveTactics->Show(SAVEDIALOG_FREE_KICKS);
        } else {
            // The working formation is brought up to date before the popup opens, so edits on the
            // board are already in it.
            if (m_bBoardChanged)
                StoreBoardToFormation();
            m_pSaveTactics->Show(SAVEDIALOG_FORMATION);
        }
        return;
    case ID_PICK_TEAM:
        // The three answers are only offered here. The one chosen arrives in OnEndMessageBoxPopup,
        // which recognises the question by its text item.
        if (auto* pBox = dynamic_cast<CPopupMessageBox*>(GetGameMessageBox()))
            pBox->SetExtraButtons({ID_PICK_DEFENSIVE, ID_PICK_BALANCED, ID_PICK_ATTACKING});
        ShowGameMessageBox(CGameMessageBox::MODE_CANCEL_AND_CHOICES, MESSAGE_WHO_PICKS);
        return;
    case ID_LAST_MEETING:
        if (m_nLastMeeting >= 0)
            GetAdvancedMatchDetailsPopup().Show(static_cast<uint32_t>(m_nLastMeeting), false);
        return;
    case ID_TEAM_ORDERS:
        m_Orders.OpenTeamOrders(m_pHuman);
        return;
    case ID_PLAYER_ORDERS:
        m_Orders.OpenPlayerOrders(m_pHuman, m_wSelection);
        return;
    case ID_MATCH_RULES:
        m_RulesPopup.SetRules(m_Rules);
        m_RulesPopup.Open();
        return;
    case ID_UNDO:
        Undo();
        return;
    case ID_UNDO_ALL:
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_UNDO_ALL);
        return;
    case ID_COPY:
        Copy();
        return;
    case ID_PASTE:
        Paste();
        return;
    default:
        CGameClient::OnClicked(dwID);
        return;
    }
}

// Handles user choices in the drop-down boxes. Selections made by the program are kept out by
// m_bInitialised, which the filling methods clear around their own calls; a box with no selected
// row is ignored.
void CClientPitchTactics::OnSelChange(uint32_t dwID)
{
    if (!m_bInitialised || !m_pHuman)
        return;
    auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(dwID));
    const int nRow = pCombo ? pCombo->GetSelection() : -1;
    if (nRow < 0)
        return;
    switch (dwID) {
    case ID_MODES:
        DoModeChange(static_cast<int>(pCombo->GetItemData(nRow)), true);
        break;
    case ID_FORMATIONS: {
        const CXList* pList = CTacticsFileManager::GetFormations();
        const int nListed = pList ? pList->GetCount() : 0;
        if (nRow < nListed) {
            if (LPXLISTNODE pNode = pList->GetAt(nRow))
                ChooseFormation(static_cast<const FORMATIONRECORD*>(pNode->pData));
        } else {
            ChooseFormation(&m_pHuman->GetCustomFormation());
        }
        break;
    }
    case ID_OPPOSITION:
        ChooseOpposition(nRow, true);
        break;
    case ID_FREE_KICKS:
    case ID_CORNERS:
        LoadSetPieces(dwID, nRow);
        break;
    case ID_ROUTINE:
        // The routine box serves both kinds of set piece, so the mode decides what the row means.
        // The area or corner side stays as it is and only the routine changes.
        if (m_nMode == PITCHTACTICS_MODE_FREE_KICKS)
            SetFreeKick(m_SetPieces.GetFreeKickArea(), nRow, true);
        else if (m_nMode == PITCHTACTICS_MODE_CORNERS)
            SetCorner(m_SetPieces.GetCornerSide(), nRow, true);
        break;
    default:
        break;
    }
}

void CClientPitchTactics::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    if (dwID != ID_UNDO || m_Undo.empty() || !pszText)
        return;
    const char* pszItem = GetTableText(kUndoTextSet, m_Undo.back().byKind);
    // The text names the newest entry, the one Undo would take back next. The caller's buffer must
    // hold at least 256 characters, as no size is passed in.
    std::snprintf(pszText, 256, "%s", pszItem ? pszItem : "");
}

void CClientPitchTactics::UpdatePlayerOrdersButton()
{
    // The button's flag says disabled: the orders need a selected place.
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_PLAYER_ORDERS)))
        pButton->Enable(!m_pHuman || m_wSelection == 0);
}

void CClientPitchTactics::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // The orders get the first look at a closed popup and report whether it was theirs. Only the
    // save popup is handled after that.
    if (m_Orders.OnEndPopup(pPopup, m_pHuman))
        return;
    if (!pPopup || pPopup != m_pSaveTactics.get())
        return;
    if (pPopup->m_dwResultID == CGamePopup::kOkButtonID)
        SaveChosenName(m_pSaveTactics->GetChosenName());
    else
        AfterPopupFilesChanged();
    // Saving or deleting may have changed the lists and the current formation, so old entries
    // could point to the wrong row or values. They are dropped after a cancel as well, because
    // files can be deleted before cancelling.
    m_Undo.clear();
    UpdateUndoButtons();
}

// Saves the board under the chosen name and makes the saved file the current formation. Set pieces
// take their own path. An empty name does nothing, and a failed write shows a message and leaves
// the lists untouched.
void CClientPitchTactics::SaveChosenName(const std::string& name)
{
    if (!m_pHuman || name.empty())
        return;
    // The folder of saves may not be there before the first save.
    plat::makeDirectories("Data\\Saves");
    if (IsSetPieceMode(m_nMode)) {
        SaveSetPieces(name);
        return;
    }
    // The board has to be in the working formation before SaveTactics runs, or the file would lack
    // the latest moves.
    StoreBoardToFormation();
    if (!m_pHuman->SaveTactics(name.c_str())) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_NOT_WRITTEN);
        return;
    }
    FORMATIONRECORD* pRecord = CTacticsFileManager::GetOrAddFormation(name.c_str());
    if (pRecord) {
        pRecord->byShipped = 0;
        CTacticsFileManager::GetPresetRoles(pRecord);
    }
    // If the saved record cannot be added or selected, the human's custom formation takes its
    // place, so that a formation is still chosen for the reload below.
    if (!pRecord || !m_pHuman->SelectFormation(pRecord))
        m_pHuman->SelectFormation(&m_pHuman->GetCustomFormation());
    m_pFormation = m_pHuman->GetCurrentFormation();
    m_bMadeCustom = false;
    LoadBoardFromFormation();
    FillFormationList();
    FillOppositionList();
    if (auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_OPPOSITION))) {
        const bool bWasInitialised = m_bInitialised;
        m_bInitialised = false;
        pCombo->SetCurSel(m_nOppositionFormation);
        m_bInitialised = bWasInitialised;
    }
}

void CClientPitchTactics::AfterPopupFilesChanged()
{
    // Files may have been deleted in the popup.
    if (m_nMode == PITCHTACTICS_MODE_CORNERS) {
        FillSetPieceList(ID_CORNERS);
        return;
    }
    if (m_nMode == PITCHTACTICS_MODE_FREE_KICKS) {
        FillSetPieceList(ID_FREE_KICKS);
        return;
    }
    if (!m_pHuman)
        return;
    // When the human's formation is no longer the one this screen loaded, the board is read again.
    // If it is the same, the board keeps its unsaved edits.
    if (m_pHuman->GetCurrentFormation() != m_pFormation) {
        m_pFormation = m_pHuman->GetCurrentFormation();
        LoadBoardFromFormation();
    }
    FillFormationList();
    FillOppositionList();
    const CXList* pList = CTacticsFileManager::GetFormations();
    // A shorter list may no longer reach the remembered row. With index 9 and 9 formations left, 9
    // is past the last row, 8, so the first formation is loaded instead; otherwise the row is just
    // selected again.
    if (pList && m_nOppositionFormation >= pList->GetCount())
        ChooseOpposition(0, false);
    else if (auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_OPPOSITION))) {
        const bool bWasInitialised = m_bInitialised;
        m_bInitialised = false;
        pCombo->SetCurSel(m_nOppositionFormation);
        m_bInitialised = bWasInitialised;
    }
}

void CClientPitchTactics::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox) {
        CGameClient::OnEndMessageBoxPopup();
        return;
    }
    if (pBox->GetTextItem() == MESSAGE_WHO_PICKS) {
        // Zero stands for any other result, such as cancel, and leaves the delegation as it was.
        uint8_t byPreference = 0;
        if (pBox->m_dwResultID == ID_PICK_DEFENSIVE)
            byPreference = 3;
        else if (pBox->m_dwResultID == ID_PICK_BALANCED)
            byPreference = 2;
        else if (pBox->m_dwResultID == ID_PICK_ATTACKING)
            byPreference = 1;
        if (byPreference && m_pHuman) {
            m_pHuman->SetDelegation(1, byPreference);
            m_Undo.clear();
            UpdateUndoButtons();
        }
        // With a preference just stored, this call picks the team and reloads the board at once.
        // After a cancel it only refreshes the button.
        UpdatePickTeamButton(false);
        return;
    }
    if (pBox->GetTextItem() == MESSAGE_UNDO_ALL) {
        if (pBox->m_dwResultID == CGamePopup::kOkButtonID)
            while (!m_Undo.empty())
                Undo();
        return;
    }
    CGameClient::OnEndMessageBoxPopup();
}

void CClientPitchTactics::UpdateBars()
{
    CGameClient::UpdateBars();
}
