/*
 * Edits the game's options on a private copy, spread over three pages whose controls are all
 * created at the start. OnInitDialog builds them, loads m_Copy from the running game and ends in
 * ShowPage, which hides everything, repaints the background for m_nPage and shows that page's
 * controls. Clicks, drop-down choices and slider moves then change m_Copy, and the volumes also go
 * straight to the game. OK hands the copy to ApplyOptions before closing, and OnDestroy sets the
 * volumes from the live options whichever answer was given.
 */
#include "popups/CPopupOptions.h"

#include "popups/CPopupGameSettings.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CTableText.h"
#include "shell/ScreenIDs.h"

#include "world/root/CDatabaseHandler.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"
#include "xframework/WrapWords.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kCaptionSet = 113, kCaptionItem = 27;
constexpr int kDisplayLabels = 30;
constexpr int kSoundLabels = 31;
constexpr int kGameLabels = 32;
constexpr int kTacticsTable = 62;
constexpr int kHighlightsTable = 63;
constexpr int kMatchViewTable = 64;
constexpr int kMatchTypeTable = 67;
constexpr int kRatingsTable = 68;
constexpr int kProcessTable = 70;
constexpr int k3DTable = 71;
constexpr int kTooltipTable = 72;
constexpr int kVolumeMaximum = 127;
constexpr int kFlagRowHeight = 16;

// The controls of each page.
const uint32_t kGamePage[] = {CPopupGameSettings::ID_LENGTH,
                              CPopupGameSettings::ID_SECOND_SETTING,
                              CPopupGameSettings::ID_THIRD_SETTING,
                              CPopupGameSettings::ID_CURRENCY,
                              CPopupGameSettings::ID_DATE,
                              CPopupGameSettings::ID_CONTRACTS,
                              CPopupOptions::ID_MATCH_TYPE,
                              CPopupOptions::ID_RATINGS,
                              CPopupOptions::ID_PROCESS_GAME,
                              CPopupOptions::ID_TOOLTIPS,
                              CPopupOptions::ID_3D,
                              CPopupOptions::ID_AUTO_HELP,
                              CPopupOptions::ID_ASSISTANT_NOTE,
                              CPopupOptions::ID_ASSISTANT_NOTE + 1,
                              CPopupOptions::ID_ASSISTANT_NOTE + 2};
static_assert(CPopupOptions::kAssistantNoteLines == 3, "the game page lists each line of the note");
// Under the game page's settings: what holds Continue back, and the
// assistant who can pick the team instead (a message text).
constexpr int kNoteMessageSet = 95;
constexpr int kAssistantNote = 451;
constexpr int kNoteLeft = 8;
constexpr int kNoteTop = 262;
constexpr int kNoteLineHeight = 15;
const uint32_t kSoundPage[] = {CPopupOptions::ID_MUSIC, CPopupOptions::ID_EFFECTS, CPopupOptions::ID_COMMENTARY,
                               CPopupOptions::ID_CROWD, CPopupOptions::ID_TEST_EFFECTS,
                               CPopupOptions::ID_TEST_COMMENTARY, CPopupOptions::ID_TEST_CROWD};
const uint32_t kDisplayPage[] = {CPopupOptions::ID_HIGHLIGHTS_LIST, CPopupOptions::ID_MATCH_VIEW_LIST,
                                 CPopupOptions::ID_TACTICS_LIST};
const uint32_t kAlwaysShown[] = {CPopupOptions::ID_TITLE, CGamePopup::kOkButtonID, CGamePopup::kCancelButtonID};
// Goes without a count to DrawTabbedFrame and AddButtonRow, so the closing 0 has to stay last.
const uint32_t kPageTabs[] = {CPopupOptions::ID_GAME_PAGE, CPopupOptions::ID_SOUND_PAGE, CPopupOptions::ID_DISPLAY_PAGE,
                              0};
// One row per slider, in the order music, effects, commentary, crowd. ConstructScreen paints the
// tracks from the same numbers, so a slider and its track move together.
const int kSliderY[] = {60, 100, 140, 180};

// Modes 3 and 4 of the navigation bar count as a match, and no bar counts as none. The answer
// decides the first page, the 3-D rows that can be chosen and whether the music slider shows.
bool InMatch() { return g_pNavigationBar && (g_pNavigationBar->GetMode() == 3 || g_pNavigationBar->GetMode() == 4); }

CXAnimation* Sprite(const char* pszName)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(pszName) : nullptr;
}

}  // namespace

CPopupOptions::CPopupOptions()
{
    m_wScreenID = SCREEN_OPTIONS_POPUP;
    SetTabbedPopupRect(278, 150, 404, 350, POPUP_FRAME_TOP);
}

// These three give null both for an id that is not on the popup and for a control of another kind.
CXComboBox* CPopupOptions::Box(uint32_t dwID) { return dynamic_cast<CXComboBox*>(FindControl(dwID)); }
CXListBox* CPopupOptions::List(uint32_t dwID) { return dynamic_cast<CXListBox*>(FindControl(dwID)); }
CXSlider* CPopupOptions::Slider(uint32_t dwID) { return dynamic_cast<CXSlider*>(FindControl(dwID)); }

// Paints the fixed parts of the page in m_nPage into the background, so m_nPage and m_Copy must be
// up to date before the call. Nothing here touches the controls; ShowPage brings the painted
// background forward and then shows them.
void CPopupOptions::ConstructScreen()
{
    // The tab row shows the other pages' buttons and hides this page's.
    DrawTabbedFrame(kPageTabs, m_nPage);
    if (m_nPage == PAGE_GAME) {
        popup_look::DrawLabels(m_pBackground, kGameLabels);
        m_pBackground->FillGradient(280, 234, 20, 18, plat::RGB(12, 29, 48), plat::RGB(12, 29, 48));
        m_pBackground->DrawRectOutline(plat::Rect{280, 234, 300, 252});
        // The tick follows the edited copy, not the live option, so it shows a click that OK has
        // not confirmed yet.
        if (CXAnimation* pTick = Sprite("icnTick.bmp"); pTick && m_Copy.m_nAutoHelp)
            pTick->DrawFrame(m_pBackground, 284, 236, 0, true);
    } else if (m_nPage == PAGE_SOUND) {
        popup_look::DrawLabels(m_pBackground, kSoundLabels);
        // The track under each slider.
        for (int y : kSliderY)
            m_pBackground->DrawShadedBar(140, y + 5, 136, 6, plat::RGB(58, 111, 152));
    } else {
        popup_look::DrawLabels(m_pBackground, kDisplayLabels);
    }
}

// The order matters: the controls are created first, then m_Copy is loaded, then the values are
// selected in the controls, and ShowPage comes last. The ConstructScreen call at the top still
// paints from the copy as it was before loading; the one inside ShowPage replaces that picture
// with the loaded values.
bool CPopupOptions::OnInitDialog()
{
    m_nPage = PAGE_GAME;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    using namespace popup_look;
    // Page 0: the game settings and the display options, shown only.
    CPopupGameSettings::AddGameSettingDropDowns(*this);
    CPopupGameSettings::AddDisplayDropDowns(*this);
    CXComboBox* pTooltips = AddDropDown(*this, ID_TOOLTIPS, 280, 64, 380, 128);
    // The rows carry the values 1 to 3, while the drop-downs below start at 0. The value is what
    // SelectValue looks for and what OnSelChange puts in the copy, so it has to match the stored
    // option.
    for (int i = 1; i <= 3; ++i)
        AddRow(pTooltips, kTooltipTable, i, static_cast<uint32_t>(i));
    CXComboBox* pMatchType = AddDropDown(*this, ID_MATCH_TYPE, 280, 98, 380, 146);
    for (int i = 0; i < 3; ++i)
        AddRow(pMatchType, kMatchTypeTable, i, static_cast<uint32_t>(i));
    CXComboBox* pRatings = AddDropDown(*this, ID_RATINGS, 280, 132, 380, 180);
    for (int i = 0; i < 3; ++i)
        AddRow(pRatings, kRatingsTable, i, static_cast<uint32_t>(i));
    CXComboBox* p3D = AddDropDown(*this, ID_3D, 280, 166, 380, 214);
    for (int i = 0; i < 3; ++i)
        AddRow(p3D, k3DTable, i, static_cast<uint32_t>(i));
    CXComboBox* pProcess = AddDropDown(*this, ID_PROCESS_GAME, 280, 200, 380, 232);
    for (int i = 0; i < 2; ++i)
        AddRow(pProcess, kProcessTable, i, static_cast<uint32_t>(i));
    // A button without a face: the panel draws its box and tick.
    AddControlXYWH(XCONTROL_BUTTON, 280, 234, 20, 18, ID_AUTO_HELP, nullptr);
    // The note, broken into the lines it takes at the page's width.
    const int nNoteWidth = Width() - 2 * kNoteLeft;
    const std::vector<std::string> note =
        WrapWords(GetTableTextOrEmpty(kNoteMessageSet, kAssistantNote), g_hSmallFont, nNoteWidth);
    for (int i = 0; i < kAssistantNoteLines; ++i)
        if (auto* pLine = static_cast<CXStatic*>(
                AddControlXYWH(XCONTROL_STATIC, kNoteLeft, kNoteTop + i * kNoteLineHeight, nNoteWidth, kNoteLineHeight,
                               ID_ASSISTANT_NOTE + static_cast<uint32_t>(i), nullptr))) {
            pLine->m_hFont = g_hSmallFont;
            pLine->m_crText = popup_look::kLabelColour;
            pLine->m_bFrame = 0;
            // A note of two wrapped lines leaves the third label empty. With five, the third label
            // gets pieces 2, 3 and 4 joined together.
            std::string line = i < static_cast<int>(note.size()) ? note[static_cast<size_t>(i)] : std::string();
            // What the last line cannot hold stays on it: the label shows it cut.
            for (auto j = static_cast<size_t>(kAssistantNoteLines); i == kAssistantNoteLines - 1 && j < note.size();
                 ++j)
                line += note[j];
            // Done after the joining and for one blank only, so that blanks between joined pieces
            // still part the words.
            if (!line.empty() && line.back() == ' ')
                line.pop_back();
            // The text goes in as an argument, since a percent sign in it would be read as a
            // format if it were passed directly.
            pLine->SetText("%s", line.c_str());
        }
    // Page 1: the volumes.
    const uint32_t sliders[] = {ID_MUSIC, ID_EFFECTS, ID_COMMENTARY, ID_CROWD};
    // sliders and kSliderY are paired by index and must keep the same order.
    for (size_t i = 0; i < std::size(sliders); ++i)
        if (auto* pSlider = static_cast<CXSlider*>(
                AddControlXYWH(XCONTROL_SLIDER, 140, kSliderY[i], 136, 16, sliders[i], nullptr))) {
            pSlider->SetUp(Sprite("sldTrain.bmp"));
            pSlider->SetRange(0, kVolumeMaximum);
        }
    CXSurface* pFace = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnYesNo.bmp") : nullptr;
    const uint32_t tests[] = {ID_TEST_EFFECTS, ID_TEST_COMMENTARY, ID_TEST_CROWD};
    // Music has no test button, so i + 1 skips its row: the effects button is at 100, the
    // commentary button at 140 and the crowd button at 180, each beside its own slider.
    for (size_t i = 0; i < std::size(tests); ++i)
        if (auto* pTest = static_cast<CXButton*>(
                AddControlXYWH(XCONTROL_BUTTON, 290, kSliderY[i + 1], 44, 20, tests[i], nullptr)))
            pTest->SetTextID(pFace, 0);
    // Page 2: the flags.
    const struct {
        uint32_t dwID;
        int nLeft, nTop, nRight, nBottom;
    } lists[] = {{ID_HIGHLIGHTS_LIST, 8, 90, 184, 234},
                 {ID_MATCH_VIEW_LIST, 218, 90, 394, 186},
                 {ID_TACTICS_LIST, 218, 226, 394, 306}};
    for (const auto& list : lists)
        if (auto* pList = static_cast<CXListBox*>(
                AddControl(XCONTROL_LISTBOX, list.nLeft, list.nTop, list.nRight, list.nBottom, list.dwID, nullptr))) {
            pList->SetUp(kFlagRowHeight, 4, g_hSmallFont, 0, true, nullptr, true, nullptr, false, 2, false, false,
                         true);
            // A single text column takes the whole width of the list, for instance 184 - 8 = 176
            // for the highlights.
            pList->SetUpColumns(list.nLeft, list.nTop, list.nRight, list.nBottom,
                                TextColumn(list.nRight - list.nLeft), false, false, list.nBottom - list.nTop, false);
            pList->SetAutoRedraw(true);
        }
    AddButtonRow(Width(), 0, kPageTabs);
    AddAnswerButtons(*this);
    AddHeading(*this, ID_TITLE, GetTableTextOrEmpty(kCaptionSet, kCaptionItem));

    CGame* pGame = GetRunningGame();
    if (pGame) {
        // A fresh copy at each opening drops whatever a cancelled one left behind. The 3-D setting
        // is then overwritten with what the game itself reports.
        m_Copy = pGame->GetOptions().Values();
        m_Copy.m_n3DSettings = pGame->Get3DSetting();
    }
    const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    // These three settings belong to the database of the running game and are not part of the
    // copy. Without a database the value 0 is selected.
    SelectValue(Box(CPopupGameSettings::ID_LENGTH), pDatabase ? pDatabase->GetGameSetting(0) : 0);
    SelectValue(Box(CPopupGameSettings::ID_SECOND_SETTING), pDatabase ? pDatabase->GetGameSetting(1) : 0);
    SelectValue(Box(CPopupGameSettings::ID_THIRD_SETTING), pDatabase ? pDatabase->GetGameSetting(2) : 0);
    SelectValue(Box(CPopupGameSettings::ID_CURRENCY), m_Copy.m_nCurrency);
    SelectValue(Box(CPopupGameSettings::ID_DATE), m_Copy.m_nDate);
    SelectValue(Box(CPopupGameSettings::ID_CONTRACTS), m_Copy.m_nContractsSalaries);
    SelectValue(Box(ID_TOOLTIPS), m_Copy.m_nToolTipsDelay);
    SelectValue(Box(ID_MATCH_TYPE), m_Copy.m_nMatchType);
    SelectValue(Box(ID_RATINGS), m_Copy.m_nRatings);
    SelectValue(Box(ID_3D), m_Copy.m_n3DSettings);
    SelectValue(Box(ID_PROCESS_GAME), m_Copy.m_nProcessGame);
    // These are chosen when a game is set up.
    for (uint32_t dwID : {CPopupGameSettings::ID_LENGTH, CPopupGameSettings::ID_SECOND_SETTING,
                          CPopupGameSettings::ID_THIRD_SETTING, CPopupGameSettings::ID_CURRENCY,
                          CPopupGameSettings::ID_DATE, CPopupGameSettings::ID_CONTRACTS})
        if (CXComboBox* pBox = Box(dwID)) {
            pBox->m_bNoDropDown = 1;
            if (pBox->ArrowButton())
                pBox->ArrowButton()->Enable(true);
        }
    // In a match the view cannot change its kind of device.
    if (CXComboBox* pBox = Box(ID_3D); pBox && InMatch()) {
        // Rows 0 and 1 form one kind and row 2 the other. With setting 2 just row 2 can be chosen;
        // with 0 or 1 the choice is between those two. Row numbers can stand for values here
        // because the rows were added in the order 0, 1, 2.
        pBox->EnableRow(2, m_Copy.m_n3DSettings == 2);
        pBox->EnableRow(0, m_Copy.m_n3DSettings != 2);
        pBox->EnableRow(1, m_Copy.m_n3DSettings != 2);
    }
    // The counts 9, 6 and 5 are repeated in OnClicked and must agree with it, or some rows would
    // show a flag that a click cannot change.
    FillFlagList(ID_HIGHLIGHTS_LIST, kHighlightsTable, m_Copy.m_MatchHighlightFlags, 9);
    FillFlagList(ID_MATCH_VIEW_LIST, kMatchViewTable, m_Copy.m_MatchDisplayFlags, 6);
    FillFlagList(ID_TACTICS_LIST, kTacticsTable, m_Copy.m_TacticsFlags, 5);
    // The positions are set after SetRange has given the sliders their scale of 0 to 127.
    Slider(ID_MUSIC)->SetPos(m_Copy.m_wMusicVolume);
    Slider(ID_EFFECTS)->SetPos(m_Copy.m_wSFXVolume);
    Slider(ID_COMMENTARY)->SetPos(m_Copy.m_wCommentaryVolume);
    Slider(ID_CROWD)->SetPos(m_Copy.m_wAmbientVolume);
    ShowPage(InMatch() ? PAGE_DISPLAY : PAGE_GAME);
    return true;
}

// Rebuilds the list so that row i stands for pFlags[i], with a tick at the right edge when the
// flag is set. A missing text still adds an empty row, because a skipped one would shift the later
// rows against their flags.
void CPopupOptions::FillFlagList(uint32_t dwID, int nTable, const uint8_t* pFlags, int nCount)
{
    CXListBox* pList = List(dwID);
    if (!pList)
        return;
    pList->ResetContent();
    for (int i = 0; i < nCount; ++i) {
        const char* pszText = GetTableText(nTable, i);
        const int nRow = pList->AddString(0xFFFFFF, "%s", pszText ? pszText : "");
        if (pFlags[i])
            pList->AddGraphic(nRow, Sprite("icnTick.bmp"), pList->Width() - 20, true);
    }
}

// Works from the list's chosen row, which is the index of the flag. No list, no selection or a row
// beyond nCount changes nothing.
void CPopupOptions::ToggleFlag(uint32_t dwID, uint8_t* pFlags, int nCount)
{
    CXListBox* pList = List(dwID);
    const int nRow = pList ? pList->GetSelection() : -1;
    if (nRow < 0 || nRow >= nCount)
        return;
    // Any value other than 0 counts as set and turns to 0, so a toggled flag is left as 0 or 1.
    pFlags[nRow] = pFlags[nRow] ? 0 : 1;
    // Filled again, the list keeps no row chosen, so that a click below the
    // rows toggles nothing.
    const int nTable = dwID == ID_HIGHLIGHTS_LIST ? kHighlightsTable : dwID == ID_MATCH_VIEW_LIST ? kMatchViewTable
                                                                                                : kTacticsTable;
    FillFlagList(dwID, nTable, pFlags, nCount);
}

// Reads the volumes of the copy, not the live ones, so the buttons follow a slider as soon as it
// is let go. ShowPage calls it for the sound page and OnEndScroll after each volume change.
void CPopupOptions::UpdateTestButtons()
{
    const struct {
        uint32_t dwID;
        uint16_t wVolume;
    } tests[] = {{ID_TEST_EFFECTS, m_Copy.m_wSFXVolume},
                 {ID_TEST_COMMENTARY, m_Copy.m_wCommentaryVolume},
                 {ID_TEST_CROWD, m_Copy.m_wAmbientVolume}};
    for (const auto& test : tests)
        if (auto* pButton = dynamic_cast<CXButton*>(FindControl(test.dwID)))
            pButton->Enable(test.wVolume == 0);
}

// Also used to redraw the current page. m_nPage is set first because ConstructScreen paints from
// it, and all controls are hidden before the new page's are shown, or those of the old page would
// stay on top.
void CPopupOptions::ShowPage(int nPage)
{
    m_nPage = nPage;
    ShowAllControls(false);
    ConstructScreen();
    RestoreBackground(0, 0, Width(), Height());
    // The array and its count are chosen by the same tests and must stay in step. A page that is
    // neither game nor sound is taken as display.
    const uint32_t* pFirst = nPage == PAGE_GAME ? kGamePage : nPage == PAGE_SOUND ? kSoundPage : kDisplayPage;
    const size_t nCount = nPage == PAGE_GAME ? std::size(kGamePage)
                          : nPage == PAGE_SOUND ? std::size(kSoundPage)
                                                : std::size(kDisplayPage);
    popup_look::ShowControls(*this, {pFirst, nCount});
    popup_look::ShowControls(*this, kAlwaysShown);
    if (nPage == PAGE_SOUND) {
        // The music belongs to the match while one is on.
        if (CXControl* pMusic = FindControl(ID_MUSIC); pMusic && InMatch())
            pMusic->Show(false, true);
        // Needed here too, since showing the page does not bring the buttons in line with the
        // volumes by itself.
        UpdateTestButtons();
    }
}

// Copies the choice of the five drop-downs that can be changed into m_Copy. The locked ones, such
// as currency and date, fall to the default case and leave the copy alone.
void CPopupOptions::OnSelChange(uint32_t dwID)
{
    CGamePopup::OnSelChange(dwID);
    // The present value goes along to SelectedValue, and the result is cut to the byte in which
    // the option is kept.
    auto value = [this, dwID](uint8_t byOld) {
        return static_cast<uint8_t>(popup_look::SelectedValue(Box(dwID), byOld));
    };
    switch (dwID) {
    case ID_MATCH_TYPE:
        m_Copy.m_nMatchType = value(m_Copy.m_nMatchType);
        break;
    case ID_RATINGS:
        m_Copy.m_nRatings = value(m_Copy.m_nRatings);
        break;
    case ID_PROCESS_GAME:
        m_Copy.m_nProcessGame = value(m_Copy.m_nProcessGame);
        break;
    case ID_TOOLTIPS:
        m_Copy.m_nToolTipsDelay = value(m_Copy.m_nToolTipsDelay);
        break;
    case ID_3D:
        m_Copy.m_n3DSettings = value(m_Copy.m_n3DSettings);
        break;
    default:
        break;
    }
}

// Stores the slider's final position in the copy and plays it on the matching channel. The channel
// numbers do not follow the slider order: effects 0, music 1, crowd 2, commentary 3.
// RestoreVolumes and the test buttons use the same numbers. Without a running game the copy still
// changes.
void CPopupOptions::OnEndScroll(uint32_t dwID)
{
    CXSlider* pSlider = Slider(dwID);
    CGame* pGame = GetRunningGame();
    if (!pSlider)
        return;
    const auto wVolume = static_cast<uint16_t>(pSlider->GetValue());
    // Heard at once; cancel puts the kept volumes back.
    switch (dwID) {
    case ID_MUSIC:
        m_Copy.m_wMusicVolume = wVolume;
        if (pGame)
            pGame->SetVolume(wVolume, 1);
        break;
    case ID_EFFECTS:
        m_Copy.m_wSFXVolume = wVolume;
        if (pGame)
            pGame->SetVolume(wVolume, 0);
        break;
    case ID_COMMENTARY:
        m_Copy.m_wCommentaryVolume = wVolume;
        if (pGame)
            pGame->SetVolume(wVolume, 3);
        break;
    case ID_CROWD:
        m_Copy.m_wAmbientVolume = wVolume;
        if (pGame)
            pGame->SetVolume(wVolume, 2);
        break;
    default:
        return;
    }
    UpdateTestButtons();
}

// Takes the volumes from the live options, which slider moves never write to, so this undoes
// whatever was tried out on the sound page.
void CPopupOptions::RestoreVolumes()
{
    CGame* pGame = GetRunningGame();
    if (!pGame)
        return;
    const OptionValues& live = pGame->GetOptions().Values();
    pGame->SetVolume(live.m_wMusicVolume, 1);
    pGame->SetVolume(live.m_wSFXVolume, 0);
    pGame->SetVolume(live.m_wAmbientVolume, 2);
    pGame->SetVolume(live.m_wCommentaryVolume, 3);
}

// Restoring here rather than in the cancel case covers every close that destroys the popup.
void CPopupOptions::OnDestroy()
{
    RestoreVolumes();
    CGamePopup::OnDestroy();
}

void CPopupOptions::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    CGame* pGame = GetRunningGame();
    switch (dwID) {
    case ID_GAME_PAGE:
    case ID_SOUND_PAGE:
    case ID_DISPLAY_PAGE:
        // Turns the button id into the page number, 647 to 0, 648 to 1 and 649 to 2. The ids must
        // stay consecutive and in the order of the PAGE values.
        ShowPage(static_cast<int>(dwID - ID_GAME_PAGE));
        break;
    case ID_HIGHLIGHTS_LIST:
        ToggleFlag(dwID, m_Copy.m_MatchHighlightFlags, 9);
        break;
    case ID_MATCH_VIEW_LIST:
        ToggleFlag(dwID, m_Copy.m_MatchDisplayFlags, 6);
        break;
    case ID_TACTICS_LIST:
        ToggleFlag(dwID, m_Copy.m_TacticsFlags, 5);
        break;
    case ID_AUTO_HELP:
        m_Copy.m_nAutoHelp = m_Copy.m_nAutoHelp ? 0 : 1;
        // The tick is part of the painted background and not of the button, so the whole page is
        // drawn again.
        ShowPage(m_nPage);
        break;
    case ID_TEST_EFFECTS:
    case ID_TEST_COMMENTARY:
    case ID_TEST_CROWD:
        if (pGame) {
            const uint32_t dwChannel = dwID == ID_TEST_EFFECTS ? 0 : dwID == ID_TEST_COMMENTARY ? 3 : 2;
            const uint16_t wVolume = dwID == ID_TEST_EFFECTS      ? m_Copy.m_wSFXVolume
                                     : dwID == ID_TEST_COMMENTARY ? m_Copy.m_wCommentaryVolume
                                                                  : m_Copy.m_wAmbientVolume;
            // Sets the channel to the edited volume first, so that the sample is heard at the
            // level the slider shows.
            pGame->SetVolume(wVolume, dwChannel);
            const UISOUNDIDS& ids = pGame->GetSoundIds();
            pGame->GameSoundPlay(dwChannel == 0 ? ids.wButton : dwChannel == 3 ? ids.wCommentary : ids.wDisappointment);
        }
        break;
    case kCancelButtonID:
        Close();
        break;
    case kOkButtonID:
        // A popup that has already left the stack applies nothing and is not closed a second time.
        if (!IsOnStack())
            break;
        // Must come before Close: OnDestroy sets the volumes from the live options, and with the
        // old ones still in force the new volumes would be lost.
        if (pGame)
            pGame->ApplyOptions(m_Copy);
        m_dwResultID = kOkButtonID;
        Close();
        break;
    default:
        break;
    }
}
