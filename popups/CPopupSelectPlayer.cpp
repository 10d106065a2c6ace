/*
 * Turns up to four typed names into human managers in a freshly loaded starting world. Opening the
 * popup builds the name and nation fields and loads that world; each edit then updates the OK
 * button and the note about full names. OK, or Return in a name field, leads to Confirm, which
 * checks everything again and creates the managers. It closes with the OK result if at least one
 * was made. The world has to be loaded before Confirm runs, because the managers are created
 * inside it.
 */
#include "popups/CPopupSelectPlayer.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CTableText.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCaptionItem = 43;
// "The game was not loaded: %s"
constexpr int kWorldRefusedNotice = 42;
constexpr int kLabels = 47;
// One entry per player, 34 pixels apart. The frames, name fields and drop-downs all take their
// height from here.
constexpr int kRowY[CPopupSelectPlayer::kPlayers] = {40, 74, 108, 142};
// The drop-down's rows are lower than the name field: set down to the
// field's foot, its text stands on the "Nation" label's line.
constexpr int kNationDrop = 2;
// "A name holds at most %d characters", shown while a name is full.
constexpr int kWordsSet = 114;
constexpr int kFullNameWord = 42;

std::string UpperCase(const char* pszText)
{
    std::string text = pszText ? pszText : "";
    // The cast matters: toupper is undefined for a negative value, which an accented letter can be
    // where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The loop leaves on its first pass, so this is the first country in the database's own order, or
// 0 when there is none.
ID_COUNTRY FirstCountryID(const CDatabaseHandler& database)
{
    for (const CCountryDatabase* pCountry : database.GetCountries().Items<CCountryDatabase>())
        return pCountry->GetID();
    return 0;
}

}  // namespace

CPopupSelectPlayer::CPopupSelectPlayer()
{
    m_wScreenID = SCREEN_SELECT_PLAYER_POPUP;
    SetPopupRect(215, 215, 530, 220);
}

// Capitals do not matter: "German" is compared as "GERMAN" and gives 5. An empty, null or unlisted
// language gives 1.
uint8_t CPopupSelectPlayer::DefaultNationality(const char* pszLanguage)
{
    // Nations of the country-name table: 1 England, 3 France, 4 Italy,
    // 5 Germany, 6 Spain.
    static const std::pair<const char*, uint8_t> kLanguages[] = {
        {"ENGLISH", 1}, {"ITALIAN", 4}, {"FRENCH", 3}, {"GERMAN", 5}, {"SPANISH", 6}};
    const std::string language = UpperCase(pszLanguage);
    for (const auto& [pszName, byNation] : kLanguages)
        if (language == pszName)
            return byNation;
    return 1;
}

// Only spaces are cut, and those between words stay: in "  Bob " the first letter is at 2 and the
// last at 4, so 4 - 2 + 1 = 3 characters are kept.
std::string CPopupSelectPlayer::TrimName(const char* pszText)
{
    std::string name = pszText ? pszText : "";
    const size_t nFirst = name.find_first_not_of(' ');
    // Without this return a name of blanks would reach substr with npos as its start, which
    // throws.
    if (nFirst == std::string::npos)
        return "";
    return name.substr(nFirst, name.find_last_not_of(' ') - nFirst + 1);
}

void CPopupSelectPlayer::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
    // A small frame left of each name, the place the player's turn shows.
    if (!m_pBackground->m_pSurface)
        return;
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    plat::Pen pen(plat::PS_SOLID, 1, popup_look::kLabelColour);
    pDC->selectPen(&pen);
    // The hollow brush leaves the background inside the frame untouched.
    pDC->selectBrush(plat::Brush::hollow());
    for (int y : kRowY)
        pDC->rectangle(75, y + 5, 83, y + 13);
    m_pBackground->m_pSurface->releaseDC(pDC);
}

// The ids run on from the first one: 859 to 862 for the names, 863 to 866 for the nations, and 867
// is the settings button. A fifth player would collide with the next range, so the ids must move
// if kPlayers grows. Null when the control is missing.
CXEdit* CPopupSelectPlayer::Edit(int nPlayer)
{
    return dynamic_cast<CXEdit*>(FindControl(ID_FIRST_NAME_EDIT + static_cast<uint32_t>(nPlayer)));
}

CXComboBox* CPopupSelectPlayer::Nationality(int nPlayer)
{
    return dynamic_cast<CXComboBox*>(FindControl(ID_FIRST_NATIONALITY + static_cast<uint32_t>(nPlayer)));
}

bool CPopupSelectPlayer::OnInitDialog()
{
    // Forgets the count of an earlier opening, so that a cancelled one reports no managers.
    m_nCreated = 0;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    if (CXButton* pSettings = AddButton(ID_SETTINGS))
        pSettings->m_hFont = g_hSmallBoldFont;
    popup_look::AddAnswerButtons(*this);

    CGame* pGame = GetRunningGame();
    const uint8_t byDefault = DefaultNationality(pGame ? pGame->GetOptions().GetLanguage() : "");
    for (int i = 0; i < kPlayers; ++i) {
        const uint32_t dwID = ID_FIRST_NATIONALITY + static_cast<uint32_t>(i);
        // The bottom edge lies far below the field to leave room for the opened list.
        CXComboBox* pBox = popup_look::AddDropDown(*this, dwID, 350, kRowY[i] + kNationDrop, 500, kRowY[i] + 224);
        popup_look::AddNationRows(pBox);
        popup_look::SelectValue(pBox, byDefault);
    }
    for (int i = 0; i < kPlayers; ++i) {
        auto* pEdit = static_cast<CXEdit*>(AddControlXYWH(XCONTROL_EDIT, 90, kRowY[i], 190, 18,
                                                          ID_FIRST_NAME_EDIT + static_cast<uint32_t>(i), nullptr));
        if (!pEdit)
            continue;
        pEdit->m_hFont = g_hNormalFont;
        // Matches the test in OnEditChange: the note appears at exactly the length where the field
        // stops taking letters.
        pEdit->SetMaxLength(kMaxNameLength);
    }
    if (auto* pNote =
            static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 100, 194, 320, 16, ID_NAME_NOTE, nullptr))) {
        pNote->m_hFont = g_hSmallFont;
        pNote->m_bFrame = 0;
        pNote->m_crText = popup_look::kWarningColour;
        pNote->m_bClearBackground = 1;
    }
    ShowAllControls(true);
    SetFocus(Edit(0));
    if (auto* pOk = dynamic_cast<CXButton*>(FindControl(kOkButtonID)))
        pOk->Enable(true);

    // Every attempt starts from the starting world, so that a cancelled one
    // leaves nothing behind.
    m_bWorldLoaded = pGame && pGame->LoadStartingWorld();
    if (g_pNavigationBar) {
        g_pNavigationBar->ShowMessage("");
        g_pNavigationBar->SetBlock(1);
    }
    // A refused world is told in a notice: the bar's read-out holds a few words only.
    if (pGame && !m_bWorldLoaded && !ShowGameNotice(kWorldRefusedNotice, pGame->GetFileError()) && g_pNavigationBar)
        g_pNavigationBar->ShowMessage(pGame->GetFileError().c_str());
    return true;
}

void CPopupSelectPlayer::OnDestroy()
{
    // The settings popup is a member of this one and must not stay on the stack after its owner
    // has gone.
    if (m_GameSettings.IsOnStack())
        m_GameSettings.Close();
    CGamePopup::OnDestroy();
}

// Names are trimmed as in Confirm, so a field of blanks counts as empty in both places.
bool CPopupSelectPlayer::AnyName()
{
    for (int i = 0; i < kPlayers; ++i)
        if (CXEdit* pEdit = Edit(i); pEdit && !TrimName(pEdit->Text()).empty())
            return true;
    return false;
}

void CPopupSelectPlayer::OnEditChange(CXControl* /*pControl*/)
{
    if (auto* pOk = dynamic_cast<CXButton*>(FindControl(kOkButtonID)))
        pOk->Enable(!(AnyName() && m_bWorldLoaded));
    // A full name field takes no more letters; the note says why, so that a
    // long name is not cut without a word.
    bool bFull = false;
    // The untrimmed length is measured, because blanks use up the field's 18 characters too.
    for (int i = 0; i < kPlayers; ++i)
        if (const CXEdit* pEdit = Edit(i); pEdit && std::strlen(pEdit->Text()) >= kMaxNameLength)
            bFull = true;
    if (auto* pNote = dynamic_cast<CXStatic*>(FindControl(ID_NAME_NOTE))) {
        // The table text is itself the format and takes the limit as its number. A missing text
        // leaves the note blank.
        const char* pszNote = bFull ? GetTableText(kWordsSet, kFullNameWord) : nullptr;
        pNote->SetText(pszNote ? pszNote : "", kMaxNameLength);
    }
}

std::string CPopupSelectPlayer::GetNameNote() const
{
    const auto* pNote = dynamic_cast<const CXStatic*>(FindControl(ID_NAME_NOTE));
    return pNote ? pNote->Text() : std::string();
}

void CPopupSelectPlayer::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t)
{
    // Tab runs round the four names.
    if (key == plat::VK_TAB) {
        // From the fourth name, (3 + 1) % 4 = 0 leads back to the first. The test of m_pFocused
        // keeps a missing field, which is null, from matching when nothing has the focus.
        for (int i = 0; i < kPlayers; ++i)
            if (m_pFocused && m_pFocused == Edit(i)) {
                SetFocus(Edit((i + 1) % kPlayers));
                return;
            }
        SetFocus(Edit(0));
        return;
    }
    CGamePopup::OnKeyDown(key, repeat, 0);
}

void CPopupSelectPlayer::OnEndPopup(CXPopup* /*pPopup*/) { KillToolTip(); }

void CPopupSelectPlayer::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == ID_SETTINGS) {
        m_GameSettings.Open();
        return;
    }
    if (dwID == kCancelButtonID) {
        Close();
        return;
    }
    // A click carrying a name field's id, 859 to 862, counts as OK.
    const bool bEditReturn = dwID >= ID_FIRST_NAME_EDIT && dwID < ID_FIRST_NAME_EDIT + kPlayers;
    if (dwID == kOkButtonID || bEditReturn)
        Confirm();
}

void CPopupSelectPlayer::Confirm()
{
    CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    // Tested here as well as on the button, since Return in a name field arrives without going
    // through OK.
    if (!IsOnStack() || !m_bWorldLoaded || !pDatabase || !AnyName())
        return;
    // Counts managers made, not fields read, so the slots have no gaps: names in the first and
    // third fields get slots 0 and 1. If a creation fails, the next name takes the same slot.
    int nSlot = 0;
    for (int i = 0; i < kPlayers; ++i) {
        CXEdit* pEdit = Edit(i);
        const std::string name = TrimName(pEdit ? pEdit->Text() : "");
        if (name.empty())
            continue;
        // Stays the manager's nationality even when another country is chosen for him below.
        const auto byNation = static_cast<uint8_t>(popup_look::SelectedValue(Nationality(i), 1));
        // A nation without a league of its own in the world is managed from
        // the first country until the manager has a club.
        const ID_COUNTRY idCountry = pDatabase->GetCountryFromID(byNation) ? byNation : ID_COUNTRY(0);
        CSaveGame* pHuman = CSaveGame::CreateNewHuman(*pDatabase, nSlot, name.c_str(), byNation,
                                                      idCountry ? idCountry : FirstCountryID(*pDatabase));
        if (!pHuman) {
            DebugLog(0, "[CPopupSelectPlayer] Manager %d (%s) could not be created", i + 1, name.c_str());
            continue;
        }
        ++nSlot;
    }
    m_nCreated = nSlot;
    // With nobody created the popup stays open and the screen history is kept.
    if (nSlot == 0)
        return;
    pGame->GetScreenHistory().ClearScreenHistory();
    // Set before closing, so that the result is in place when the popup ends.
    m_dwResultID = kOkButtonID;
    Close();
}
