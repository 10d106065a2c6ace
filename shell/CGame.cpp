/*
 * Runs the game shell: it brings display, fonts, texts, archives, world database and sound up and
 * down, and composes the frames in between. OnGameStart and OnGameEnd are a pair; a restart
 * between them remakes the display and what hangs on it, but keeps options, archives, database and
 * sound. The rest of the program reaches the game through global hooks that OnGameStart installs
 * and OnGameEnd clears. Screens share g_pCurrentClient and g_pNextClient: requests are only noted,
 * and Update carries them out at the start of a pass, then draws bars, screen, popups and pointer
 * on the back surface. PresentIfChanged decides whether that frame is shown.
 */
#include "shell/CGame.h"
#include "shell/CFormScript.h"
#include "shell/CGameClient.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenAnimation.h"
#include "shell/CTableText.h"
#include "shell/UserFolders.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "xframework/CPrintJob.h"
#include "xframework/CXCalendar.h"
#include "xframework/CXEditPopup.h"
#include "xframework/CXGraph.h"
#include "xframework/CXPopup.h"

#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "xframework/DrawingFunctions.h"
#include "platform/DeviceContext.h"
#include "platform/Random.h"
#include "world/money/CClubBooks.h"
#include "world/grounds/CStadiumTables.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <ctime>

// These fonts exist between CreateFonts and DeleteFonts and are null outside that time. A pointer
// kept across a display change would dangle, since the fonts are made anew.
HFONT g_hSmallFont = nullptr;
HFONT g_hSmallBoldFont = nullptr;
HFONT g_hTinyFont = nullptr;
HFONT g_hMediumFont = nullptr;
HFONT g_hLargeFont = nullptr;
HFONT g_hLargeBoldFont = nullptr;
HFONT g_hNormalFont = nullptr;
HFONT g_hTitleFont = nullptr;

// Opened on the first start and kept through display changes. A non-null pointer does not mean an
// open archive: m_pFile tells that.
CFileManager* g_pMainArchive = nullptr;
CFileManager* g_pAnimArchive = nullptr;
CFileManager* g_pMatchTexturesArchive = nullptr;

// Becomes the current screen on a first start, so it has to be set before OnGameStart(false, ...)
// runs.
CXClient* g_pStartScreen = nullptr;
CGameSounds* g_pGameSounds = nullptr;

namespace {

// Holds the address of a global rather than a font, so one table drives both creation and
// deletion.
struct FontSpec {
    HFONT* pFont;
    int nHeight;
    int nWeight;
};
// In their order of creation.
const FontSpec kFonts[] = {
    {&g_hSmallFont, 14, 100},     {&g_hSmallBoldFont, 14, 700}, {&g_hTinyFont, 12, 100},
    {&g_hMediumFont, 16, 400},    {&g_hLargeFont, 18, 400},     {&g_hLargeBoldFont, 18, 700},
    {&g_hNormalFont, 15, 400},    {&g_hTitleFont, 24, 900},
};

// Answers an object even when the archive could not be opened, with the failure only logged. The
// caller owns it and gives it back through CloseArchive.
CFileManager* OpenArchive(const char* pszName)
{
    auto* pArchive = new CFileManager;
    if (!pArchive->Open(pszName))
        DebugLog(0, "[CGame::OnGameStart] Could not open the archive %s", pszName);
    return pArchive;
}

// The printed page's footer and the notice of a finished printing, in the
// message texts; the footer's two %s take the page and the count.
constexpr int kPrintMessageSet = 95;
constexpr int kPrintedPageWords = 452;
constexpr int kPrintedNotice = 453;

// The footer's words with each number two wide, as a short count lines up.
std::string PrintedPageText(int nPage, int nPageCount)
{
    // Without the table text the English words stand in, so the footer is not left empty.
    const char* pszWords = GetTableText(kPrintMessageSet, kPrintedPageWords);
    std::string words = pszWords ? pszWords : "Page %s of %s";
    for (int nNumber : {nPage, nPageCount}) {
        // Each pass fills the first mark still left, so the page goes in before the count: page 3
        // of 12 gives "Page  3 of 12", the 3 padded to two places. A text with a single mark shows
        // the page alone.
        const size_t nAt = words.find("%s");
        if (nAt == std::string::npos)
            break;
        char szNumber[16];
        std::snprintf(szNumber, sizeof szNumber, "%2d", nNumber);
        words.replace(nAt, 2, szNumber);
    }
    return words;
}

// Takes the pointer by reference and leaves it null, so a second call does nothing. An archive
// that never opened is deleted without being closed.
void CloseArchive(CFileManager*& pArchive)
{
    if (!pArchive)
        return;
    if (pArchive->m_pFile)
        pArchive->Close();
    delete pArchive;
    pArchive = nullptr;
}

}  // namespace

// Null when there is no game, and also when g_pGame is a manager of another class.
CGame* GetRunningGame()
{
    return dynamic_cast<CGame*>(g_pGame);
}

// For callers that need a world to read: null without a game, without a database, or while the
// database holds nothing. GetDatabaseLoadedOrNot leaves out the last test.
CDatabaseHandler* GetLoadedDatabase()
{
    const CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    return pDatabase && pDatabase->IsDatabaseLoaded() ? pDatabase : nullptr;
}

CDatabaseHandler* GetDatabaseLoadedOrNot()
{
    const CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetDatabase() : nullptr;
}

// With no running game the answer is the default a fresh OptionValues carries.
int GetContractUnit()
{
    const auto* pGame = GetRunningGame();
    return pGame ? pGame->GetOptions().m_nContractsSalaries : OptionValues{}.m_nContractsSalaries;
}

// Any unit other than 1 or 2 counts as weekly, so an unexpected option value still yields a
// period.
uint8_t GetWagePeriod()
{
    const int nUnit = GetContractUnit();
    return nUnit == 1 ? MONEY_PER_MONTH : nUnit == 2 ? MONEY_AS_STORED : MONEY_PER_WEEK;
}

CXSurface* LoadMainArchiveBitmap(const char* pszName, bool bColorKey)
{
    return LoadArchiveBitmap(g_pMainArchive, pszName, bColorKey);
}

CGame::CGame() = default;

// The globals cleared here point into members of this object, and members are destroyed only after
// this body has run. Clearing them first keeps other code from reaching a half-destroyed game.
CGame::~CGame()
{
    CFormScript::SetDatabase(nullptr);
    g_pNavigationBar = nullptr;
    g_pTitlebar = nullptr;
    InstallFormattingOptions(nullptr);
    g_ClientList.clear();
    m_ScreenHistory.ClearScreenHistory();
}

// The two tables are installed only after all three loads have succeeded. The language comes from
// m_Options, which therefore must be loaded before this is called.
bool CGame::LoadTexts()
{
    if (!m_ControlText.LoadLanguage(m_Options.GetLanguage())) {
        DebugLog(0, "OnGameStart : LoadControlText Failed");
        return false;
    }
    if (!m_TableText.LoadLanguage(m_Options.GetLanguage()) ||
        !m_TextDescription.LoadLanguage(m_Options.GetLanguage())) {
        DebugLog(0, "OnGameStart : LoadTableText Failed");
        return false;
    }
    m_TableText.Install();
    m_TextDescription.Install();
    return true;
}

void CGame::FreeTexts()
{
    m_ControlText.Free();
    m_TableText.Free();
    m_TextDescription.Free();
}

// The toolkit's font pointers are set after the loop and merely share the fonts made there; they
// own nothing. A font added to kFonts is created and deleted without further code.
void CGame::CreateFonts()
{
    for (const FontSpec& font : kFonts) {
        // Frees a font left from an earlier start; for a null pointer this does nothing.
        delete *font.pFont;
        *font.pFont = plat::Font::create(font.nHeight, font.nWeight, "Arial");
    }
    g_hToolTipFont = g_hSmallFont;
    g_hButtonFont = g_hSmallBoldFont;
    g_hEditPopupFont = g_hSmallFont;
    g_hListFont = g_hSmallFont;
    g_hTabFont = g_hSmallBoldFont;
}

// The shared pointers are dropped before the fonts they point to are deleted. They must not be
// deleted themselves, or the small fonts would be freed twice.
void CGame::DeleteFonts()
{
    g_hToolTipFont = nullptr;
    g_hButtonFont = nullptr;
    g_hEditPopupFont = nullptr;
    g_hListFont = nullptr;
    g_hTabFont = nullptr;
    for (const FontSpec& font : kFonts) {
        delete *font.pFont;
        *font.pFont = nullptr;
    }
}

// All three are tried even if one fails. OnGameStart insists on the main archive only.
void CGame::OpenArchives()
{
    g_pMainArchive = OpenArchive("GFX\\Main.BFS");
    g_pAnimArchive = OpenArchive("GFX\\Anim.BFS");
    g_pMatchTexturesArchive = OpenArchive("GFX\\MatchTextures.BFS");
}

void CGame::CloseArchives()
{
    CloseArchive(g_pMatchTexturesArchive);
    CloseArchive(g_pMainArchive);
    CloseArchive(g_pAnimArchive);
}

// A false answer comes with a sentence for the player in m_pszStartFailure. With bRestart set,
// everything that outlives a display change is skipped, and g_pCurrentClient is taken as the
// caller left it.
bool CGame::OnGameStart(bool bRestart, uint32_t dwWidth, uint32_t dwHeight)
{
    // The display is 16-bit in full screen and windowed alike.
    const uint32_t dwFlags = g_bFullScreen ? (XMODE_FULLSCREEN | XMODE_BACKBUFFER | XMODE_GAME)
                                           : (XMODE_BACKBUFFER | XMODE_GAME);
    m_pszStartFailure = nullptr;
    if (!SetUp(dwWidth, dwHeight, 16, dwFlags)) {
        m_pszStartFailure = "The display could not be set up.";
        return false;
    }
    // Taken anew on each start, because OnGameEnd releases the surfaces and clears this pointer.
    g_pScreenSurface = GetBackSurface();
    CreateFonts();
    CXPopup::ResetStack();

    if (!bRestart) {
        // The options come before texts and sound, since both ask m_Options for the language.
        m_Options.LoadLanguageConfig();
        m_Options.LoadOptions();
        // Without a way to ask, there is no 3-D to be had: settled at once.
        m_b3DSettingSettled = s_pfnCan3D == nullptr;
        if (m_b3DSettingSettled)
            m_Options.Settle3DSetting(false);
        g_dwToolTipsDelayOption = m_Options.m_nToolTipsDelay;
        // The formatting functions are given the address of m_Options, not a copy made here; the
        // destructor withdraws it.
        InstallFormattingOptions(&m_Options);
        Apply3DSettings();
        StartMusic();
    }
    if (!LoadTexts()) {
        m_pszStartFailure = "The game's texts are missing or damaged.";
        return false;
    }
    // The hooks capture nothing and look the game up on each call, so they answer null once no
    // game is running instead of using a stale pointer.
    g_pfnControlToolTipText = [](uint32_t dwID) -> const char* {
        const auto* pGame = GetRunningGame();
        return pGame ? pGame->GetControlText().GetTooltip(static_cast<int>(dwID)) : nullptr;
    };
    g_pfnControlCaptionText = [](uint32_t dwID) -> const char* {
        const auto* pGame = GetRunningGame();
        return pGame ? pGame->GetControlText().GetText(static_cast<int>(dwID)) : nullptr;
    };
    g_pfnGraphEmptyText = [] { return GetTableText(114, 26); };
    g_pfnTableText = [](int nSet, int nItem) { return GetTableText(nSet, nItem); };

    if (!bRestart) {
        g_pCurrentClient = g_pStartScreen;
        SweepAbandonedFiles();
        OpenArchives();
        // Every screen, button and cursor is painted from the main archive:
        // without it the game would open on a black screen, so it stops here
        // as it does without its texts.
        if (!g_pMainArchive || !g_pMainArchive->m_pFile) {
            m_pszStartFailure = "The game's pictures are missing or damaged.";
            return false;
        }
        // Seeded on the first start only, so a display change does not begin a new random
        // sequence.
        plat::srand(static_cast<unsigned>(std::time(nullptr)));
        // The world's start-up tables, before anything reads them.
        CPlayerDatabase::InitialisePlayerValueTables();
        CClubBooks::BuildClubMoneyScale();
        CStadiumTables::BuildAttendanceCurve();
        // A database that already exists is kept with its contents.
        if (!m_pDatabase) {
            m_pDatabase = std::make_unique<CDatabaseHandler>();
            if (!m_pDatabase->AreFixedTablesLoaded()) {
                DebugLog(0, "[CGame::OnGameStart] The game's fixed tables could not be read");
                // When the start screen reports the failure itself, the start goes on with a
                // database whose fixed tables are not loaded. Code running after this point can
                // therefore not take those tables for granted.
                if (!m_bStartScreenReportsDataFailure) {
                    m_pszStartFailure = "The game's data files are missing or damaged.";
                    // Dropped so that another start would try again, rather than find a database
                    // here and skip the check.
                    m_pDatabase.reset();
                    return false;
                }
            }
            m_pDatabase->SetDefaultGameSettings();
        }
        // A human's fixtures wait for the match screen unless the options ask
        // for quick results throughout.
        m_pDatabase->SetMatchType(m_Options.m_nMatchType);
        CFormScript::SetDatabase(m_pDatabase.get());
        BuildColourTables();
    }

    g_pfnLoadControlBitmap = [](const char* pszName) { return LoadMainArchiveBitmap(pszName, false); };
    if (g_pMainArchive)
        m_SharedBitmaps.LoadBitmaps(*g_pMainArchive);
    m_SharedBitmaps.SetMousePointer(0, 0, 0);
    g_pfnResetMousePointer = [] {
        if (auto* pGame = GetRunningGame())
            pGame->GetSharedBitmaps().SetMousePointer(0, 0, 0);
    };
    g_pfnSetMousePointer = [](int nKind, int nHotX, int nHotY) {
        if (auto* pGame = GetRunningGame())
            pGame->GetSharedBitmaps().SetMousePointer(nKind, nHotX, nHotY);
    };
    g_pfnSharedBitmap = [](const char* pszName) -> CXSurface* {
        auto* pGame = GetRunningGame();
        return pGame ? pGame->GetSharedBitmaps().GetBitmap(pszName) : nullptr;
    };
    g_pfnEditCaret = []() -> CXAnimation* {
        auto* pGame = GetRunningGame();
        return pGame ? pGame->GetSharedBitmaps().GetCaret() : nullptr;
    };
    g_pfnConvertCurrency = &ConvertCurrency;
    // Printed pages go to the folder the options name, else the documents.
    g_pfnPrintFolder = [] {
        // The stored folder counts only if it could be read and is not empty.
        char szFolder[255] = {};
        auto pKey = GetRegistryKey(COptions::kOptionsKey);
        return GetRegistryString(*pKey, "PrintFolder", szFolder) && szFolder[0] ? std::string(szFolder)
                                                                                 : GetDocumentsFolder();
    };
    g_pfnPrintDate = [](const CDate& date) { return FormatDate(date); };
    g_pfnPrintPageText = &PrintedPageText;
    // The player is told where the pages went: the file and its folder.
    g_pfnPrinted = [](const char* pszPath) {
        // The path is split for the notice's two marks: "/docs/page1.pdf" gives "page1.pdf" first
        // and "/docs" second. A null path gives two empty words.
        const std::filesystem::path path(pszPath ? pszPath : "");
        if (CGameMessageBox* pBox = GetGameMessageBox())
            pBox->ShowNotice(GameMessageWords(kPrintedNotice, {path.filename().string(), path.parent_path().string()}));
    };
    // The handler carries plain numbers, so any value other than 0 switches the read-out or the
    // redraw on.
    SetProgressHandler([](double dDone, int nStage, int nValue, int nFlag) {
        if (auto* pGame = GetRunningGame())
            pGame->ShowProgress(dDone, nStage, nValue != 0, nFlag != 0);
    });
    // The bars stand before any screen: screens set their modes on entry.
    if (!m_pNavigationBar) {
        // The bars are created once and survive OnGameEnd, which only calls their OnDestroy. That
        // is why OnInitDialog runs on them at each start, outside this test.
        m_pNavigationBar = std::make_unique<CGameNavigationBar>();
        m_pTitlebar = std::make_unique<CGameTitlebar>();
    }
    g_pNavigationBar = m_pNavigationBar.get();
    g_pTitlebar = m_pTitlebar.get();
    m_pTitlebar->OnInitDialog();
    m_pNavigationBar->OnInitDialog();
    if (g_pCurrentClient)
        g_pCurrentClient->OnInitDialog();

    if (!bRestart) {
        // Cleared after the first screen has been set up, so anything recorded on the way is
        // dropped and the history begins with the start screen added below.
        m_ScreenHistory.ClearScreenHistory();
        m_Options.LoadGeneralConfig();
    }
    g_ClientList.reserve(10);
    if (g_pCurrentClient && g_pCurrentClient == g_pStartScreen)
        m_ScreenHistory.AddScreenHistory(g_pStartScreen, 0);
    // Makes sure the first frame on the new display is shown, even if it equals what the front
    // surface holds.
    m_bPresentNeeded = 1;
    return true;
}

void CGame::ShowProgress(double dDone, int nIndex, bool bShow, bool bRedrawScreen)
{
    constexpr int kProgressTextSet = 140;
    // Only the low byte of the index picks the text: 261 reads item 5. A missing text becomes an
    // empty one.
    const char* pszText = GetTableText(kProgressTextSet, nIndex & 255);
    ShowProgressNow(dDone, pszText ? pszText : "", bShow, bRedrawScreen);
}

// Runs in the middle of a long step, when Update gets no turn, so it draws the bars and presents
// the frame by itself.
void CGame::ShowProgressNow(double dDone, const char* pszText, bool bShow, bool bRedrawScreen)
{
    if (!m_pNavigationBar)
        return;
    // A long step reports far more often than the eye can follow: drawing the
    // read-out at each new figure took longer than the step itself. Once up,
    // it is drawn again at most once an interval, and always when the step is
    // done or the read-out is taken down, so that each step is seen to its end.
    const auto now = std::chrono::steady_clock::now();
    // Skips a report only if the read-out is to stay up, is already up, is below 100 and was drawn
    // less than an interval ago. So a report of 40 may be dropped, while 100 and the taking down
    // pass through.
    if (bShow && dDone < 100.0 && m_pNavigationBar->GetLastProgress() >= 0 &&
        now - m_LastProgressShown < kProgressShowInterval)
        return;
    // If the bar answers false, nothing is drawn and the time stays as it was, so the next report
    // is not held back by this one.
    if (!m_pNavigationBar->ShowProgress(pszText, dDone, bShow))
        return;
    m_LastProgressShown = now;
    if (bRedrawScreen && g_pCurrentClient)
        g_pCurrentClient->BlitToScreen(nullptr);
    for (CXClient* pBar : {static_cast<CXClient*>(m_pNavigationBar.get()), static_cast<CXClient*>(m_pTitlebar.get())}) {
        pBar->BlitToScreen(nullptr);
        pBar->OnPaint();
    }
    if (bRedrawScreen && g_pCurrentClient)
        g_pCurrentClient->OnPaint();
    PresentIfChanged();
}

const CGameTables& CGame::GetGameTables() const
{
    // An empty set that lives as long as the program, so the returned reference is valid without a
    // database too.
    static const CGameTables s_none;
    return m_pDatabase ? m_pDatabase->GetGameTables() : s_none;
}

// Screens, popups and bars go first, while the bitmaps, fonts and texts they may use still exist;
// the display goes last. With bRestart set, archives and sound stay for the OnGameStart that
// follows.
void CGame::OnGameEnd(bool bRestart)
{
    if (g_pCurrentClient)
        g_pCurrentClient->OnDestroy();
    // Top first, each taken off as it goes: a popup frees the child popups
    // it opened when it is destroyed, and they may still stand above it.
    while (CXPopup* pTop = CXPopup::TopPopup()) {
        pTop->OnDestroy();
        CXPopup::PopTop();
    }
    if (m_pNavigationBar) {
        m_pNavigationBar->OnDestroy();
        m_pTitlebar->OnDestroy();
    }
    FreeToolTip();
    m_SharedBitmaps.FreeBitmaps();
    FreeBackgroundBitmap();
    // Each hook cleared here and below is set again by the next OnGameStart. A new hook needs a
    // line in both.
    g_pfnResetMousePointer = nullptr;
    g_pfnSetMousePointer = nullptr;
    g_pfnSharedBitmap = nullptr;
    g_pfnEditCaret = nullptr;
    g_pfnConvertCurrency = nullptr;
    g_pfnPrintFolder = nullptr;
    g_pfnPrinted = nullptr;
    g_pfnPrintPageText = nullptr;
    g_pfnPrintDate = nullptr;
    SetProgressHandler(nullptr);
    DeleteFonts();
    if (!bRestart) {
        CloseArchives();
        StopMusic();
    }
    FreeTexts();
    g_pfnControlToolTipText = nullptr;
    g_pfnControlCaptionText = nullptr;
    g_pfnGraphEmptyText = nullptr;
    g_pfnTableText = nullptr;
    g_pfnLoadControlBitmap = nullptr;
    g_pScreenSurface = nullptr;
    ReleaseDirectDraw();
}

// Empties the world but keeps the handler object, so the pointer handed to CFormScript stays
// valid.
void CGame::DeleteDatabase()
{
    if (m_pDatabase && m_pDatabase->IsDatabaseLoaded())
        m_pDatabase->DeleteDatabase();
}

// One pass of the game loop. A display change is settled first, then a full view, a restart or a
// new screen each takes the whole pass; only when none is due is a normal frame composed.
void CGame::Update()
{
    if (m_bDisplayChangeRequest) {
        // Must run while g_pCurrentClient is still the old screen, as that is the one it destroys.
        // The new screen is set afterwards, and OnGameStart calls its OnInitDialog.
        OnGameEnd(true);
        if (m_bFullView) {
            g_pCurrentClient = m_pFullViewScreen;
            OnGameStart(true, 640, 480);
        } else {
            g_pCurrentClient = m_pReturnScreen;
            // The screen comes back as it was asked for before the view.
            if (m_pReturnScreen)
                m_pReturnScreen->m_dwChangeParameter = m_dwReturnParameter;
            OnGameStart(true, 800, 600);
        }
        m_bDisplayChangeRequest = 0;
        // The bars were made again: they show the game as it stands.
        if (m_pNavigationBar && !m_bFullView)
            m_pNavigationBar->UpdateStatusLights();
        if (m_pTitlebar && !m_bFullView)
            m_pTitlebar->Update();
    }
    // While the view runs, a restart or a next screen stays queued and is handled once the view
    // has ended.
    if (m_bFullView) {
        UpdateFullView();
        return;
    }
    if (m_bRestartRequest) {
        // Cleared before the change, so a request raised during it is kept for the next pass.
        m_bRestartRequest = 0;
        ChangeScreenMode();
        return;
    }
    if (g_pNextClient) {
        if (g_pCurrentClient)
            g_pCurrentClient->OnDestroy();
        g_pCurrentClient = g_pNextClient;
        // Cleared before the new screen is set up: if that screen asks for yet another one in
        // OnInitDialog, the request survives and is met on the next pass.
        g_pNextClient = nullptr;
        // Set before OnInitDialog, so the screen can read on entry what it was opened for.
        g_pCurrentClient->m_dwChangeParameter = g_dwChangeParameter;
        g_pCurrentClient->OnInitDialog();
        g_pCurrentClient->OnPaint();
        return;
    }
    CGameClient::OpenWaitingHelp();
    CXSurface* pBack = GetBackSurface();
    if (!pBack)
        return;
    // Counts frames drawn; m_dwFramesShown counts those presented, so the difference shows how
    // many were found unchanged.
    ++m_dwFramesComposed;
    RECT rcPopupArea{0, 0, 0, 0};
    const RECT* pExcluded = nullptr;
    if (CXPopup* pLowest = CXPopup::StackEntry(0)) {
        // The area of the lowest popup is left out when the bars and the screen are blitted, as
        // the popup covers it. A tabbed popup gives up its top 24 rows: with its top at 100 the
        // area starts at 124, and the strip beside the tabs is still redrawn.
        rcPopupArea = {pLowest->m_nLeft, pLowest->m_nTop, pLowest->m_nRight, pLowest->m_nBottom};
        if (pLowest->m_bTabbed)
            rcPopupArea.top += 24;
        pExcluded = &rcPopupArea;
    }
    // A screen that covers the whole window leaves the bars out.
    const bool bBars = g_pCurrentClient && (g_pCurrentClient->m_nLeft > 0 || g_pCurrentClient->m_nTop > 0);
    if (bBars && m_pNavigationBar) {
        for (CXClient* pBar : {static_cast<CXClient*>(m_pNavigationBar.get()), static_cast<CXClient*>(m_pTitlebar.get())}) {
            pBar->BlitToScreen(pExcluded);
            pBar->OnPaint();
        }
    }
    if (CXClient* pScreen = g_pCurrentClient) {
        // The popup's area takes precedence; the reserved area counts only while no popup is open.
        pScreen->BlitToScreen(pExcluded ? pExcluded : g_bReservedValid ? &g_rcReserved : nullptr);
        pScreen->OnPaint();
    }
    // From the lowest up, so a later popup covers those beneath it. The top is read again on each
    // turn, which matters if painting a popup changes the stack.
    for (int i = 0; i <= CXPopup::StackTop(); ++i) {
        CXPopup* pPopup = CXPopup::StackEntry(i);
        pPopup->BlitToScreen(nullptr);
        pPopup->OnPaint();
    }
    if (m_bShowFPS && pBack->m_pSurface) {
        plat::DeviceContext* pDC = pBack->m_pSurface->getDC();
        // Two lines crossing at the mouse position; in full screen they take the place of the
        // pointer, which DrawCursorAndToolTip leaves out in this mode.
        plat::Pen pen(plat::PS_SOLID, 1, 0xFFFFFF);
        pDC->selectPen(&pen);
        pDC->moveTo(g_nMouseX, 0);
        pDC->lineTo(g_nMouseX, pBack->m_nHeight);
        pDC->moveTo(0, g_nMouseY);
        pDC->lineTo(pBack->m_nWidth, g_nMouseY);
        pBack->m_pSurface->releaseDC(pDC);
    }
    // Drawn after everything else, so that pointer and tip lie above the popups.
    DrawCursorAndToolTip(pBack);
    PresentIfChanged();
}

void CGame::DrawCursorAndToolTip(CXSurface* pBack)
{
    if (g_bFullScreen && !m_bShowFPS)
        m_SharedBitmaps.DrawMousePointer(pBack, g_nMouseX, g_nMouseY);
    if (!g_pToolTip || !g_pToolTip->m_pSurface)
        return;
    const CXAnimation* pPointer = m_SharedBitmaps.GetMousePointer();
    const int nPointerHeight = pPointer ? pPointer->m_nFrameHeight : 0;
    int x = g_nMouseX;
    // The tip stands one row below the pointer's picture. With the mouse at 300, a picture 32 high
    // and the hot spot 8 down, it starts at 300 + 24 + 1 = 325.
    int y = g_nMouseY + (nPointerHeight - m_SharedBitmaps.GetHotSpotY()) + 1;
    // At the right edge the tip is pushed back: 60 wide at x 780 on an 800 surface, it moves to
    // 740. At the bottom edge it moves above the mouse instead, since pushing it up would lay it
    // over the pointer.
    if (x + g_pToolTip->m_nWidth > pBack->m_nWidth)
        x = pBack->m_nWidth - g_pToolTip->m_nWidth;
    if (y + g_pToolTip->m_nHeight > pBack->m_nHeight)
        y = g_nMouseY - g_pToolTip->m_nHeight;
    CXSurface::BlitKeyed(pBack, g_pToolTip, x, y);
}

// A pending m_bPresentNeeded, the m_bShowFPS mode or a missing surface skips the comparison and
// presents at once. Whoever changes the window without changing the frame has to set
// m_bPresentNeeded.
void CGame::PresentIfChanged()
{
    // A frame equal to the one shown is not shown again: a still screen costs
    // the composing only.
    CXSurface* pBack = GetBackSurface();
    CXSurface* pFront = GetFrontSurface();
    if (!m_bPresentNeeded && !m_bShowFPS && pBack && pFront && pBack->m_pSurface && pFront->m_pSurface) {
        const plat::Surface& back = *pBack->m_pSurface;
        const plat::Surface& front = *pFront->m_pSurface;
        // Pitch and height must agree before the bytes are compared, or the comparison would read
        // past the smaller surface. At 800 by 600 in 16 bits it covers 960,000 bytes if the rows
        // are not padded.
        if (back.pitch() == front.pitch() && back.height() == front.height() &&
            std::memcmp(back.bytes(), front.bytes(), static_cast<size_t>(back.pitch()) * back.height()) == 0)
            return;
    }
    m_bPresentNeeded = 0;
    ++m_dwFramesShown;
    Present();
}

// The screen's OnPaint draws the whole frame here: there is no background blit, and neither bars
// nor popups are drawn.
void CGame::UpdateFullView()
{
    CXSurface* pBack = GetBackSurface();
    if (!pBack)
        return;
    if (g_pCurrentClient)
        g_pCurrentClient->OnPaint();
    DrawCursorAndToolTip(pBack);
    PresentIfChanged();
}

// Whether 3-D can be had. OnGameStart reads this pointer, so it must be set beforehand; null is
// taken as no.
bool (*CGame::s_pfnCan3D)() = nullptr;
bool (*CGame::s_pfnIs3DActive)() = nullptr;

// Setting 2 joins the bits of the other two, 2 | 1 = 3. An unknown setting gives 0, no bits at
// all.
uint8_t CGame::DeviceFlagsOf3DSetting(int n3DSetting)
{
    switch (n3DSetting) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 3;
    default: return 0;
    }
}

// The question is put off until someone needs the answer, and asked only if the setting is still
// 0.
uint8_t CGame::Get3DSetting()
{
    if (!m_b3DSettingSettled) {
        // Marked before the work is done: Apply3DSettings may rebuild the screen, and if that
        // screen calls back here it must not start the question again.
        m_b3DSettingSettled = true;
        if (m_Options.m_n3DSettings == 0) {
            m_Options.Settle3DSetting(s_pfnCan3D && s_pfnCan3D());
            Apply3DSettings();
        }
    }
    return m_Options.m_n3DSettings;
}

void CGame::Apply3DSettings()
{
    const uint8_t byFlags = DeviceFlagsOf3DSetting(m_Options.m_n3DSettings);
    // Compares device flags rather than settings, so a call that changes nothing does not rebuild
    // the screen.
    if (byFlags == m_by3DDeviceFlags)
        return;
    m_by3DDeviceFlags = byFlags;
    if (!s_pfnIs3DActive || !s_pfnIs3DActive() || !g_pCurrentClient)
        return;
    DebugLog(4, "[CGame::Apply3DSettings] The 3-D settings changed: the screen is built again");
    // The same screen is taken down and set up again in place, after the new flags are stored,
    // with no change of g_pNextClient or the history.
    g_pCurrentClient->OnDestroy();
    g_pCurrentClient->OnInitDialog();
}

// Only notes the wish; Update makes the change on its next pass, outside the calling screen's own
// code. Without a return screen the current one is used.
void CGame::RequestFullView(CXClient* pScreen, CXClient* pReturn)
{
    if (!pScreen)
        return;
    m_pFullViewScreen = pScreen;
    m_pReturnScreen = pReturn ? pReturn : g_pCurrentClient;
    // Kept because Update writes it back before the return screen is set up again.
    m_dwReturnParameter = m_pReturnScreen ? m_pReturnScreen->m_dwChangeParameter : 0;
    m_bFullView = 1;
    m_bDisplayChangeRequest = 1;
}

// Does nothing when no view is on, so the display is not rebuilt for nothing. Otherwise Update
// finds m_bFullView at 0 and goes back to 800 by 600.
void CGame::EndFullView()
{
    if (!m_bFullView)
        return;
    m_bFullView = 0;
    m_bDisplayChangeRequest = 1;
}

void CGame::DispatchMessage(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The screen comes first, and the tests below run after it, so a full view it requests while
    // handling the message already keeps that message from the bars.
    if (g_pCurrentClient)
        g_pCurrentClient->WindowProc(message, wParam, lParam);
    // Then the bars, unless a full view runs or a screen change is queued.
    if (m_bFullView || !m_pNavigationBar || !g_pCurrentClient ||
        (g_pCurrentClient->m_nLeft == 0 && g_pCurrentClient->m_nTop == 0))
        return;
    m_pTitlebar->WindowProc(message, wParam, lParam);
    m_pNavigationBar->WindowProc(message, wParam, lParam);
}

// Until the program has been inactive once, activation only asks for a new present: the surfaces
// were just made and need no restoring. The mark is not taken back here, so each later activation
// restores them.
void CGame::OnActivate(bool bActive)
{
    if (bActive) {
        DebugLog(0, "Program is active");
    } else {
        DebugLog(0, "Program is not active");
        m_bInactiveOnce = 1;
    }
    m_bPresentNeeded = 1;
    if (!m_bInactiveOnce)
        return;
    CXManager::OnActivate(bActive);
    if (bActive) {
        // The bars are made again before the screen, whose entry sets their
        // modes; remaking the navigation bar records no history.
        if (m_pTitlebar)
            m_pTitlebar->RestoreSurfaces();
        if (m_pNavigationBar) {
            m_pNavigationBar->m_bRecordHistory = 0;
            m_pNavigationBar->RestoreSurfaces();
            m_pNavigationBar->m_bRecordHistory = 1;
        }
        if (g_pCurrentClient)
            g_pCurrentClient->RestoreSurfaces();
        if (m_pNavigationBar && m_pTitlebar) {
            m_pNavigationBar->UpdateStatusLights();
            m_pTitlebar->Update();
        }
    }
    if (g_pGameSounds) {
        if (bActive)
            g_pGameSounds->ResumeSoundOutput();
        else
            g_pGameSounds->SuspendSoundOutput();
    }
}

// The click hook is set only if the effects could be created; the music is started either way.
void CGame::StartMusic()
{
    if (!m_bStartStop || !g_pGameSounds)
        return;
    if (g_pGameSounds->CreateEffects(m_Options.GetLanguage(), m_Options.m_wSFXVolume, m_SoundIds)) {
        g_pfnPlayButtonClick = [] {
            if (auto* pGame = GetRunningGame())
                pGame->GameSoundPlay(pGame->GetSoundIds().wButton);
        };
    }
    g_pGameSounds->StartMusicList(m_Options.m_wMusicVolume);
}

void CGame::StopMusic()
{
    if (!m_bStartStop || !g_pGameSounds)
        return;
    // Cleared before the managers are deleted, so no button click reaches for a sound that is
    // gone.
    g_pfnPlayButtonClick = nullptr;
    g_pGameSounds->DeleteManagers();
}

void CGame::GameSoundPlay(uint16_t wSoundId)
{
    if (!g_pGameSounds || !g_pGameSounds->HasEffects()) {
        DebugLog(0, "[CGame::GameSoundPlay] No sound to play!");
        return;
    }
    if (!g_pGameSounds->PlayEffect(wSoundId))
        DebugLog(0, "[CGame::GameSoundPlay] Cannot play sound!");
}

void CGame::SetVolume(uint32_t dwVolume, uint32_t dwChannel)
{
    // The match is told before the tests below, so it gets its volume even when the game's own
    // sounds are absent. Note that the callback takes the channel first, the reverse of this
    // method.
    if (m_pfnMatchVolume && (dwChannel == 2 || dwChannel == 3))
        m_pfnMatchVolume(dwChannel, dwVolume);
    // Effects and music must both be there, even for a channel that uses only one of them.
    if (!g_pGameSounds || !g_pGameSounds->HasEffects() || !g_pGameSounds->HasMusic())
        return;
    // The match's crowd and commentary managers join channels 2 and 3 when
    // the match is built.
    switch (dwChannel) {
    case 0:
        g_pGameSounds->SetEffectVolume(m_SoundIds.wIcon, dwVolume);
        g_pGameSounds->SetEffectVolume(m_SoundIds.wButton, dwVolume);
        break;
    case 1:
        g_pGameSounds->SetMusicVolume(dwVolume);
        break;
    case 2:
        g_pGameSounds->SetEffectVolume(m_SoundIds.wDisappointment, dwVolume);
        break;
    case 3:
        g_pGameSounds->SetEffectVolume(m_SoundIds.wCommentary, dwVolume);
        break;
    default:
        break;
    }
}

// The values take effect for this session even if storing them fails; the answer tells only
// whether they were saved.
bool CGame::ApplyOptions(const OptionValues& values)
{
    m_Options.SetValues(values);
    const bool bSaved = m_Options.SaveOptions();
    SetNumberSeparatorOption(m_Options.m_nCurrency);
    g_dwToolTipsDelayOption = m_Options.m_nToolTipsDelay;
    if (m_pDatabase)
        m_pDatabase->SetMatchType(m_Options.m_nMatchType);
    SetVolume(m_Options.m_wSFXVolume, 0);
    SetVolume(m_Options.m_wMusicVolume, 1);
    SetVolume(m_Options.m_wAmbientVolume, 2);
    SetVolume(m_Options.m_wCommentaryVolume, 3);
    // Comes last because it may rebuild the current screen, which then finds every other option
    // already applied.
    Apply3DSettings();
    if (!bSaved)
        DebugLog(0, "[CGame::ApplyOptions] The option store refused a value");
    return bSaved;
}
