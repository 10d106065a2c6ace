/*
 * Common behaviour of the game's screens on top of CXClient. Entering a screen settles the music,
 * the automatic help, the title bar's icon and the navigation bar's lights. While it is shown,
 * function keys and confirmed popups are turned into screen changes, saves, loads, a restart or
 * the end of the program. Most of these go through the running game object and the two bars, which
 * are global pointers and are tested for null before use. A help held back by an open popup is
 * kept in one file-wide variable until OpenWaitingHelp is called with no popup left.
 */
#include "shell/CGameClient.h"

#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CMatchControls.h"
#include "shell/ScreenAnimation.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"
#include "shell/CTableText.h"
#include "shell/GameInPlay.h"

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "world/files/CSaveGameChecks.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "xframework/CXButton.h"
#include "xframework/CXPopup.h"

#include <cstdio>

namespace {

// The result a popup or message box must end with for its answer to be acted on here; any other
// result leaves things as they are.
constexpr uint32_t kOkButtonID = 884;
// Messages whose affirmative answer the screens act on.
constexpr int kQuitQuestion = 1;
constexpr int kQuitWithoutGameQuestion = 3;
constexpr int kStartAgainQuestion = 38;
// The messages 67 to 72, both ends included, share one answer: OK leads to the team selection.
constexpr int kFirstDayBlocked = 67;
constexpr int kLastDayBlocked = 72;
// Notices of a refused save or load, with the reason.
constexpr int kSaveRefused = 41;
constexpr int kLoadRefused = 42;
// The word of the table texts that says a save is done ("Game saved as %s").
constexpr int kSavedWordsSet = 114;
constexpr int kSavedAsWord = 43;
constexpr int kBottomButtonWidth = 84;
constexpr int kBottomButtonHeight = 26;

}  // namespace

// When set, it is called after a confirmed quit and before the quit message is posted; null means
// there is nothing to end.
void (*g_pfnEndRunningMatch)() = nullptr;

namespace {

// Stricter than GetCurrentHuman: the database must also be loaded. Callers may use the game and
// its database without further null tests once this is true.
bool HasCurrentHuman()
{
    const CGame* pGame = GetRunningGame();
    const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    return pDatabase && pDatabase->IsDatabaseLoaded() && pDatabase->GetCurrentSaveGame();
}

// Marks that no help is waiting. There is one slot, so a later screen's waiting help replaces an
// earlier one.
constexpr uint16_t kNoScreen = 0xFFFF;
// The screen whose help waits for the popup over it to be answered.
uint16_t g_wHelpWaiting = kNoScreen;

// The help opens by itself on a manager's first visit to a screen. The
// full-screen ground view runs at 640 x 480, where the help does not fit.
void OpenAutomaticHelp(uint16_t wScreenID)
{
    CGame* pGame = GetRunningGame();
    if (!pGame || !pGame->GetOptions().m_nAutoHelp || !HasCurrentHuman() || !g_pHelpPopup ||
        wScreenID == SCREEN_GROUND_VIEW)
        return;
    CSaveGame* pHuman = pGame->GetDatabase()->GetCurrentSaveGame();
    if (pHuman->IsHelpSeen(wScreenID) || g_pHelpPopup->IsOnStack())
        return;
    // A message already open (the next manager's turn, say) is read first;
    // help opened over it would hide it and take its answer.
    if (CXPopup::TopPopup()) {
        // Only the screen is remembered and the help is not marked as seen, so the later try
        // passes the same test again.
        g_wHelpWaiting = wScreenID;
        return;
    }
    // The visit counts as seen only when the help did open; after a failed opening the next visit
    // tries again.
    if (g_pHelpPopup->Open())
        pHuman->SetHelpSeen(wScreenID);
}

}  // namespace

void CGameClient::OpenWaitingHelp()
{
    if (g_wHelpWaiting == kNoScreen || CXPopup::TopPopup())
        return;
    const uint16_t wScreenID = g_wHelpWaiting;
    // Emptied before the screens are compared, so a help whose screen was left is dropped here. It
    // is still unseen, and entering that screen again offers it anew.
    g_wHelpWaiting = kNoScreen;
    // A help meant for a screen that has since been left is not shown.
    if (g_pCurrentClient && g_pCurrentClient->m_wScreenID == wScreenID)
        OpenAutomaticHelp(wScreenID);
}

// Null without a game, a database or a current human. It does not ask whether the database is
// loaded, so a caller that needs a loaded world must test that itself.
CSaveGame* CGameClient::GetCurrentHuman()
{
    const CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

int GetFunctionKeyScreen(uint32_t key)
{
    // One entry for each key from F2 to F10, in key order: F4 is index 2 and gives screen 8, F10
    // is index 8 and gives 38. The range test below relies on these nine entries.
    static const int kScreens[] = {0, 4, 8, 16, 21, 24, 28, 34, 38};
    constexpr uint32_t kF2 = plat::VK_F1 + 1;
    if (key < kF2 || key > plat::VK_F10)
        return -1;
    return kScreens[key - kF2];
}

namespace {

// Each screen's animated icon in the title bar, by its section: the bitmap
// of the animation archive and its frame count. The start-up and
// end-of-career screens have none.
struct CLIENTANIMATION {
    // Null together with 0 frames stands for a screen without an icon.
    const char* pszBitmap;
    int nFrames;
};
constexpr int kClientAnimationFrames = 40;
constexpr CLIENTANIMATION kClientHomeAnimation = {"aLogo.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientTeamAnimation = {"aTeam.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientTablesAnimation = {"aClub.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientTransferAnimation = {"aTransf.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientStaffAnimation = {"aStaff.bmp", 52};
constexpr CLIENTANIMATION kClientClubAnimation = {"aDetails.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientFinanceAnimation = {"aFinance.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientGroundAnimation = {"aGround.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientArchiveAnimation = {"aArchive.bmp", 32};
constexpr CLIENTANIMATION kClientNewGameAnimation = {"aNew.bmp", kClientAnimationFrames};
constexpr CLIENTANIMATION kClientNoAnimation = {nullptr, 0};

constexpr int kClientClubScheduleScreen = 27;

// Sorts screens into sections. A screen that is not listed falls to the default and shows no icon,
// so a new screen has to be added to its section here.
CLIENTANIMATION GetClientAnimation(int nScreen)
{
    switch (nScreen) {
    case SCREEN_FOOTBALL_TODAY:
    case SCREEN_MATCH:
        return kClientHomeAnimation;
    case SCREEN_NEW_GAME:
        return kClientNewGameAnimation;
    case SCREEN_PITCH_TACTICS:
        // Reached from a match, the screen keeps the match's icon.
        return g_pTitlebar && (g_pTitlebar->GetMode() == 3 || g_pTitlebar->GetMode() == 4) ? kClientHomeAnimation
                                                                                          : kClientTeamAnimation;
    case SCREEN_TEAM_SELECTION:
    case SCREEN_TRAINING_INDIVIDUAL:
    case SCREEN_TRAINING_TEAM:
        return kClientTeamAnimation;
    case SCREEN_TABLES_LEAGUE:
    case SCREEN_TABLES_HOME_AND_AWAY:
    case SCREEN_TABLES_FORM:
    case SCREEN_TABLES_FIXTURES:
    case SCREEN_TABLES_MANAGERS:
    case SCREEN_TABLES_PLAYERS:
    case SCREEN_TABLES_REFEREES:
    case SCREEN_TABLES_CUP:
    case SCREEN_LAST_MAIN:
        return kClientTablesAnimation;
    case SCREEN_TRANSFER_MARKET:
    case SCREEN_TRANSFER_OFFERS:
    case SCREEN_TRANSFER_HISTORY:
    case SCREEN_TRANSFER_SCOUT:
        return kClientTransferAnimation;
    case SCREEN_STAFF_MARKET:
    case SCREEN_STAFF_SELECTION:
    case SCREEN_STAFF_MANAGER_MARKET:
        return kClientStaffAnimation;
    case SCREEN_CLUB_RATINGS:
    case SCREEN_CLUB_GENERAL:
    case SCREEN_CLUB_RECORDS:
    case SCREEN_CLUB_PLAYERS:
    case kClientClubScheduleScreen:
        return kClientClubAnimation;
    case SCREEN_FINANCE_GENERAL:
    case SCREEN_FINANCE_CURRENT:
    case SCREEN_FINANCE_DEPOSIT:
    case SCREEN_FINANCE_PROJECTED:
    case SCREEN_FINANCE_MERCHANDISE:
    case SCREEN_FINANCE_SPONSORS:
        return kClientFinanceAnimation;
    case SCREEN_GROUND_GENERAL:
    case SCREEN_GROUND_DEVELOPMENT:
    case SCREEN_TICKET_PRICES:
    case SCREEN_GROUND_HOARDINGS:
    case SCREEN_GROUND_VIEW:
        return kClientGroundAnimation;
    case SCREEN_ARCHIVES_MAIL:
    case SCREEN_ARCHIVES_NEWSPAPER:
    case SCREEN_ARCHIVES_SCRAPBOOK:
        return kClientArchiveAnimation;
    default:
        return kClientNoAnimation;
    }
}

}  // namespace

// A screen that overrides this and adds bottom buttons must do so after the button position is
// reset here, or its first buttons and later ones would share places.
bool CGameClient::OnInitDialog()
{
    // The match has its own crowd and commentary: the music waits meanwhile.
    if (g_pGameSounds)
        g_pGameSounds->PauseMusic(m_wScreenID == SCREEN_MATCH || m_wScreenID == SCREEN_MATCH_FULL_VIEW);
    OpenAutomaticHelp(m_wScreenID);
    if (g_pTitlebar) {
        g_pTitlebar->ClearScreenState();
        const CLIENTANIMATION animation = GetClientAnimation(m_wScreenID);
        SetScreenAnimation(animation.pszBitmap, animation.nFrames);
    }
    DebugLog(4, "Entering %s", GetScreenName(m_wScreenID));
    m_nNextBottomButtonX = kFirstBottomButtonX;
    const bool bResult = CXClient::OnInitDialog();
    if (g_pNavigationBar) {
        // The start-up and new-game screens leave alerts and lights alone, while the history
        // buttons are refreshed for every screen.
        if (m_wScreenID != SCREEN_STARTUP && m_wScreenID != SCREEN_NEW_GAME) {
            // Resolved alerts are cleared before the lights are refreshed, so the refresh comes
            // after the manager's alerts are up to date.
            if (CSaveGame* pHuman = GetCurrentHuman())
                CSaveGameChecks::ClearResolvedNavigationAlerts(*pHuman);
            g_pNavigationBar->UpdateStatusLights();
        }
        g_pNavigationBar->UpdateHistoryButtons();
    }
    return bResult;
}

void CGameClient::OnDestroy()
{
    DebugLog(4, "Leaving %s", GetScreenName(m_wScreenID));
    CXClient::OnDestroy();
}

void CGameClient::OnPaint() { CXClient::OnPaint(); }

void CGameClient::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t)
{
    CXClient::OnKeyUp(key, repeat, 0);
    // F1 is the help on every screen, as in every popup: what the bar's help
    // command does, while the bar shows it in use.
    if (key == plat::VK_F1) {
        // The cast gives null when the control is missing or is not a button, and F1 then does
        // nothing.
        const auto* pHelp =
            g_pNavigationBar ? dynamic_cast<const CXButton*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_HELP))
                             : nullptr;
        if (pHelp && pHelp->m_bVisible && !pHelp->m_bDisabled)
            g_pNavigationBar->OnClicked(CGameNavigationBar::ID_HELP);
        return;
    }
    const int nScreen = GetFunctionKeyScreen(key);
    // Other keys give -1 and stop here. A jump also needs both bars and a manager in a loaded
    // game.
    if (nScreen < 0 || !g_pTitlebar || !g_pNavigationBar || !HasCurrentHuman())
        return;
    // In title bar modes 3 and 4, the ones that keep the match's icon, function keys do not change
    // the screen.
    if (g_pTitlebar->GetMode() == 3 || g_pTitlebar->GetMode() == 4)
        return;
    // The football-today screen is reachable without asking the bar; others only while their
    // button is enabled. F3, for example, gives screen 4 and works only if button 4 is enabled.
    if (nScreen == SCREEN_FOOTBALL_TODAY || g_pNavigationBar->IsButtonEnabled(nScreen))
        g_pNavigationBar->OnClientChange(nScreen, false);
}

// The options popup is known by its screen id, the saves popup by its type, which also tells
// whether a load or a save was meant.
void CGameClient::OnEndPopup(CXPopup* pPopup)
{
    CXClient::OnEndPopup(pPopup);
    if (!pPopup || pPopup->m_dwResultID != kOkButtonID)
        return;
    if (pPopup->m_wScreenID == SCREEN_OPTIONS_POPUP)
        UpdateBars();
    else if (const auto* pSaves = dynamic_cast<const CGameSavesPopup*>(pPopup))
        OnLoadSaveChosen(pSaves->IsLoad(), pSaves->GetChosenSet().c_str());
}

void CGameClient::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox || pBox->m_dwResultID != kOkButtonID)
        return;
    // One message box serves all questions, so the number of its text tells which one was
    // answered.
    const int nItem = pBox->GetTextItem();
    if (nItem == kQuitQuestion || nItem == kQuitWithoutGameQuestion) {
        if (g_pfnEndRunningMatch)
            g_pfnEndRunningMatch();
        plat::postQuitMessage(0);
    } else if (nItem == CGamePopup::kPrintQuestion) {
        OnPrint();
    } else if (nItem == kStartAgainQuestion) {
        // Only a request is left here; the game carries out the restart at the start of a later
        // frame, not in the middle of this popup's handling.
        if (CGame* pGame = GetRunningGame())
            pGame->m_bRestartRequest = 1;
    } else if (nItem >= kFirstDayBlocked && nItem <= kLastDayBlocked) {
        if (g_pNavigationBar)
            g_pNavigationBar->OnClientChange(SCREEN_TEAM_SELECTION, false);
    }
}

// Answers whether the load or save succeeded; false without a running game. A refusal is shown to
// the player here, so callers need not report it.
bool CGameClient::OnLoadSaveChosen(bool bLoad, const char* pszName)
{
    CGame* pGame = GetRunningGame();
    if (!pGame)
        return false;
    if (g_pNavigationBar && g_pNavigationBar->GetMode() == 0)
        g_pNavigationBar->CheckLastSaveGame();
    bool bResult = false;
    if (bLoad) {
        bResult = pGame->LoadGame(pszName, false);
        if (bResult) {
            // Done before the change of screen, so that going back cannot lead to places visited
            // in the replaced game.
            pGame->GetScreenHistory().ClearScreenHistory();
            if (g_pNavigationBar) {
                g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, true);
                g_pNavigationBar->UpdateStatusLights();
            }
            // A successful load ends here; what follows the branches serves saves and refused
            // loads.
            return true;
        }
    } else {
        bResult = pGame->SaveGame(pszName);
        // The player hears that the game is safe, and under which name.
        if (CGameMessageBox* pBox = bResult ? GetGameMessageBox() : nullptr) {
            const char* pszFormat = GetTableText(kSavedWordsSet, kSavedAsWord);
            char szText[160];
            // The table word is used as the format and may take one string only. Without it the
            // bare name is shown, and text beyond 159 characters is cut.
            std::snprintf(szText, sizeof szText, pszFormat ? pszFormat : "%s", GetGameInPlayName().c_str());
            pBox->ShowNotice(szText);
        }
    }
    // The notice box is tried first; only when it cannot show the reason does the navigation bar
    // show it as a message.
    if (!bResult && !ShowGameNotice(bLoad ? kLoadRefused : kSaveRefused, pGame->GetFileError()) && g_pNavigationBar)
        g_pNavigationBar->ShowMessage(pGame->GetFileError().c_str());
    if (g_pNavigationBar) {
        // A successful save changes the "LastSaveGame" option, so the check made before the save
        // is repeated.
        if (!bLoad && g_pNavigationBar->GetMode() == 0)
            g_pNavigationBar->CheckLastSaveGame();
        g_pNavigationBar->UpdateStatusLights();
    }
    return bResult;
}

// The continue button is left alone on the start-up and new-game screens and in title bar modes 3
// and 4; the title bar itself only needs a manager. Without a title bar neither is updated.
void CGameClient::UpdateBars()
{
    if (g_pTitlebar && m_wScreenID != SCREEN_STARTUP && m_wScreenID != SCREEN_NEW_GAME &&
        g_pTitlebar->GetMode() != 3 && g_pTitlebar->GetMode() != 4 && g_pNavigationBar)
        g_pNavigationBar->UpdateContinueButton();
    if (g_pTitlebar && HasCurrentHuman())
        g_pTitlebar->Update();
}

void CGameClient::OnRestoreBackground(int x, int y, int nWidth, int nHeight)
{
    CXSurface* pShared = GetBackgroundSurface();
    if (!pShared)
        return;
    if (!pShared->m_pSurface)
        return;
    // The rectangle holds edges, not sizes: x 10 with width 84 runs from 10 to 94. The same place
    // is read from the shared picture and written in the targets.
    const plat::Rect rc{x, y, x + nWidth, y + nHeight};
    // Both surfaces are restored, so a later copy from the screen's own background does not bring
    // old drawing back. Pixels in the shared picture's key colour are not copied.
    for (CXSurface* pTarget : {m_pBackground, m_pDrawingSurface})
        if (pTarget && pTarget->m_pSurface)
            pTarget->m_pSurface->bltFast(x, y, *pShared->m_pSurface, &rc, plat::BLTFAST_SRCCOLORKEY);
}

// With a navigation bar the change is handed to it rather than made directly; the base class does
// it only when there is no bar.
void CGameClient::SetNextClient(CXClient* pClient, uint32_t dwParameter)
{
    if (g_pNavigationBar)
        g_pNavigationBar->SetNextClient(pClient, dwParameter);
    else
        CXClient::SetNextClient(pClient, dwParameter);
}

// The row fills from right to left, one step for each call. When the next place falls below 1, the
// log notes it and the row starts again at the first place, over the button there.
CXButton* CGameClient::AddBottomButton(uint32_t dwTextID)
{
    if (m_nNextBottomButtonX < 1) {
        DebugLog(0, "[CGameClient::AddBottomButton] Too Many Bottom Buttons Added!");
        m_nNextBottomButtonX = kFirstBottomButtonX;
    }
    auto* pButton = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, m_nNextBottomButtonX, kBottomButtonY,
                                                          kBottomButtonWidth, kBottomButtonHeight, dwTextID, nullptr));
    // The place is used up even when no button could be made; the caller then gets null and must
    // test for it.
    m_nNextBottomButtonX -= kBottomButtonStep;
    if (!pButton)
        return nullptr;
    pButton->m_hFont = g_hSmallFont;
    if (auto* pGame = GetRunningGame())
        pButton->SetTextID(pGame->GetSharedBitmaps().GetBitmap("btnTog.bmp"), 0);
    return pButton;
}

// The old background is deleted first, so m_pBackground must be null or belong to this screen. On
// failure the new object stays without a usable picture, which the drawing methods here test for.
bool CGameClient::MakeOwnBackground()
{
    delete m_pBackground;
    m_pBackground = new CXSurface;
    if (!m_pBackground->Create(Width(), Height(), false, false))
        return false;
    ResetOwnBackground();
    return true;
}

void CGameClient::ResetOwnBackground()
{
    CXSurface* pShared = GetBackgroundSurface();
    // Does nothing when either picture is missing, or when both are the same surface, which would
    // be copied onto itself. Unlike OnRestoreBackground, this copies the whole picture without a
    // key colour, so everything drawn on the own background is replaced.
    if (pShared && pShared->m_pSurface && m_pBackground && m_pBackground->m_pSurface && pShared != m_pBackground)
        m_pBackground->m_pSurface->bltFast(0, 0, *pShared->m_pSurface, nullptr, plat::BLTFAST_WAIT);
}
