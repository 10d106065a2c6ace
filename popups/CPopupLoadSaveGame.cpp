/*
 * Lets the user pick or type the name of a saved game, to load it or to save under it, and shows
 * what the file holds. The name edit is the centre: choosing a row writes the name there, and each
 * change of the edit runs OnEditChange, which reads the summaries, fills the manager list and
 * labels and decides whether OK can be used. Loading and saving are not done here; an accepted
 * name leaves its set in m_ChosenSet and kOkButtonID in m_dwResultID. Overwriting and deleting are
 * first confirmed in a message box, whose answer arrives in OnEndMessageBoxPopup while this popup
 * is still open.
 */
#include "popups/CPopupLoadSaveGame.h"

#include "popups/PopupLook.h"
#include "popups/SavedFileList.h"
#include "shell/CGame.h"
#include "shell/GameInPlay.h"
#include "shell/CTableText.h"
#include "shell/SavedGameProblem.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"
#include "xframework/WrapWords.h"

#include "common/DebugLog.h"
#include "platform/Files.h"
#include "world/files/CSavedGameSet.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int kLeft = 245;
constexpr int kTop = 160;
constexpr int kLoadCaption = 17;
constexpr int kSaveCaption = 18;
constexpr int kLabelsDescription = 26;
constexpr int kCountrySet = 92;
constexpr int kWordsSet = 114;
constexpr int kNoSummaryWord = 6;
// Why a save name is refused: a name with a character names may not hold,
// no name.
constexpr int kRefusedInNameWord = 40;
constexpr int kNoNameWord = 41;
// The two lines of the reason, in reading order. A line's place comes from its id's distance to
// ID_NAME_PROBLEM: distance 0 is at 288, distance 1 at 288 + 15 = 303. The ids must therefore stay
// consecutive.
constexpr uint32_t kProblemLines[] = {CPopupLoadSaveGame::ID_NAME_PROBLEM, CPopupLoadSaveGame::ID_NAME_PROBLEM_MORE};
constexpr int kProblemTop = 288;
constexpr int kProblemWidth = 264;
constexpr int kProblemLineHeight = 15;
constexpr COLORREF kLabelColour = plat::RGB(255, 253, 173);
constexpr COLORREF kRowColour = 0xFFFFFF;
constexpr int kRowHeight = 16;

// The written time is in column 0 and the name in column 1. ChooseName reads the name by that
// number, so the two may not be swapped here alone.
const LISTCOLUMN kSaveColumns[] = {
    {.nLeft = 0, .nRight = 62, .nTextMargin = 6, .bySortType = LISTSORT_DATE, .bHot = 1},
    {.nLeft = 62, .nRight = 200, .nTextMargin = 6, .bySortType = LISTSORT_TEXT, .bHot = 1},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kManagerColumns[] = {
    {.nLeft = 0, .nRight = 140, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

// The summary labels: id, place and width, right-aligned or not.
struct SummaryLabel {
    uint32_t dwID;
    int x, y, nWidth;
    bool bRight;
};
// OnInitDialog creates the labels from this table and ShowEmptySummary goes through it again. A
// label added here also needs its value set in ShowSummary, or it would keep an old text when a
// summary is shown.
constexpr SummaryLabel kSummaryLabels[] = {
    {CPopupLoadSaveGame::ID_CLUB, 300, 74, 150, false},      {CPopupLoadSaveGame::ID_COUNTRY, 300, 108, 150, false},
    {CPopupLoadSaveGame::ID_DIVISION, 300, 142, 150, false}, {CPopupLoadSaveGame::ID_POSITION, 300, 186, 38, true},
    {CPopupLoadSaveGame::ID_PLAYED, 340, 186, 38, true},     {CPopupLoadSaveGame::ID_POINTS, 380, 186, 38, true},
    {CPopupLoadSaveGame::ID_BALANCE, 300, 220, 100, false},  {CPopupLoadSaveGame::ID_GAME_DATE, 300, 264, 62, false},
    {CPopupLoadSaveGame::ID_SAVED_DATE, 366, 264, 62, false},
};

const char* NoSummaryText()
{
    const char* pszText = GetTableText(kWordsSet, kNoSummaryWord);
    return pszText ? pszText : "";
}

}  // namespace

CPopupLoadSaveGame::CPopupLoadSaveGame()
{
    m_wScreenID = SCREEN_LOAD_GAME_POPUP;
    SetPopupRect(kLeft, kTop, kWidth, kHeight);
}

bool CPopupLoadSaveGame::Show(bool bLoad)
{
    if (IsOnStack())
        return false;
    // The mode has to be set before Open, because the caption, the screen id and the first name
    // offered all depend on it.
    m_bLoad = bLoad;
    return Open();
}

void CPopupLoadSaveGame::ConstructScreen()
{
    DrawCaptionFrame(m_bLoad ? kLoadCaption : kSaveCaption);
    DrawSurfaceText(g_hNormalFont, m_pBackground, kLabelsDescription, kLabelColour);
}

bool CPopupLoadSaveGame::OnInitDialog()
{
    // The same object serves both modes, so the id given by the constructor is replaced at each
    // opening.
    m_wScreenID = m_bLoad ? SCREEN_LOAD_GAME_POPUP : SCREEN_SAVE_GAME_POPUP;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    // Summaries from an earlier opening are dropped before the controls are made.
    m_Summaries.clear();

    AddConfirmButton(kOkButtonID, ConfirmX());
    AddConfirmButton(kCancelButtonID, CancelX());
    AddButton(ID_DELETE);

    m_pList = saved_files::AddList(*this, ID_LIST, ID_SCROLL_BAR, 8, 88, 208, 280, kSaveColumns);
    m_pManagers = static_cast<CXComboBox*>(AddControl(XCONTROL_COMBOBOX, 300, 40, 440, 104, ID_MANAGERS, nullptr));
    if (m_pManagers) {
        m_pManagers->SetUp(kRowHeight, 4, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, nullptr, false,
                           saved_files::SelectionBar(), false, 2, false, false, true);
        m_pManagers->SetUpColumns(300, 40, 440, 104, kManagerColumns, false, false, kRowHeight, false);
        m_pManagers->SetAutoRedraw(true);
    }
    m_pName = static_cast<CXEdit*>(AddControlXYWH(XCONTROL_EDIT, 68, 40, 140, 18, ID_NAME, nullptr));
    if (m_pName) {
        m_pName->m_hFont = g_hSmallFont;
        m_pName->SetMaxLength(kMaxNameLength);
    }
    for (const SummaryLabel& label : kSummaryLabels)
        if (auto* pLabel = static_cast<CXStatic*>(
                AddControlXYWH(XCONTROL_STATIC, label.x, label.y, label.nWidth, 18, label.dwID, nullptr))) {
            pLabel->m_hFont = g_hSmallFont;
            pLabel->m_bFrame = 0;
            pLabel->m_byAlignment = label.bRight ? 2 : 0;
            // Another game's summary is written over this one's.
            pLabel->m_bClearBackground = 1;
        }

    // Between the Delete button and OK, a reason may take two lines.
    for (uint32_t dwID : kProblemLines)
        if (auto* pProblem = static_cast<CXStatic*>(AddControlXYWH(
                XCONTROL_STATIC, 96, kProblemTop + static_cast<int>(dwID - ID_NAME_PROBLEM) * kProblemLineHeight,
                kProblemWidth, kProblemLineHeight, dwID, nullptr))) {
            pProblem->m_hFont = g_hSmallFont;
            pProblem->m_bFrame = 0;
            pProblem->m_crText = popup_look::kWarningColour;
            pProblem->m_bClearBackground = 1;
        }

    // The count of saved games decides whether Delete can be used. It is applied after the
    // controls are shown.
    const int nSaved = FillSaveList();
    ShowAllControls(true);
    EnableDelete(nSaved > 0);
    // Offering the first name comes last on purpose: setting the edit's text runs OnEditChange,
    // which writes to the manager list, the summary labels, the reason lines and OK. All of these
    // must exist by then.
    SetFocus(m_pName);
    // A save offers the game in play, never another career's name.
    if (!m_bLoad)
        ChooseName(GetGameInPlayName());
    else
        TakeListSelection();
    return true;
}

// The pointers are cleared after the base class has closed the dialog, so that the null tests in
// the other methods hold until the next opening.
void CPopupLoadSaveGame::OnDestroy()
{
    CGamePopup::OnDestroy();
    m_pList = nullptr;
    m_pManagers = nullptr;
    m_pName = nullptr;
}

int CPopupLoadSaveGame::FillSaveList()
{
    std::vector<saved_files::FILEROW> games;
    for (const CGame::SavedGameEntry& game : CGame::ListSavedGames())
        games.push_back({game.name, game.nWrittenTime});
    // The number of games is returned even when the list could not be made.
    return m_pList ? saved_files::Fill(*m_pList, games) : static_cast<int>(games.size());
}

std::string CPopupLoadSaveGame::GetTypedName() const
{
    return saved_files::TypedName(m_pName);
}

void CPopupLoadSaveGame::TakeListSelection()
{
    // The edit tells OnEditChange. The name is offered chosen, so that
    // typing a new one replaces it rather than adding to it.
    if (m_pName) {
        m_pName->SetText("%s", saved_files::ChosenName(m_pList).c_str());
        m_pName->ChooseAll();
    }
}

void CPopupLoadSaveGame::ChooseName(const std::string& name)
{
    if (m_pList) {
        // The first row whose name is exactly equal is taken. With no match the row stays -1,
        // which leaves no row selected, as for a game in play that has no save yet; the name is
        // still put in the edit below.
        int nRow = -1;
        char szName[LISTBOX_ROW_TEXT_SIZE] = {};
        for (int i = 0; i < m_pList->GetCount() && nRow < 0; ++i)
            if (m_pList->GetColumnText(i, 1, szName); name == szName)
                nRow = i;
        m_pList->SetSelection(nRow);
        m_pList->Redraw();
    }
    if (m_pName) {
        m_pName->SetText("%s", name.c_str());
        m_pName->ChooseAll();
    }
}

// The typed name is turned into a set name, the set into a path without extension, and the
// summaries are read from its .sav member. An empty name, or a set without a path, leaves the
// summaries empty, which OnEditChange shows as no summary.
void CPopupLoadSaveGame::ReadSummaries()
{
    m_Summaries.clear();
    const std::string name = GetTypedName();
    const std::string stem = name.empty() ? "" : CGame::GetSavePath(CGame::GetSavedGameSet(name).c_str());
    // A committed save not yet put in place is read where it waits.
    if (!stem.empty())
        ReadSaveGameSummaries(CSavedGameSet(stem + ".bin").GetMemberReadPath(".sav"), m_Summaries);
    // An unknown type is only logged; the summary stays in the list and can be shown.
    for (const SAVEGAMESUMMARY& summary : m_Summaries)
        if (summary.byGameType > 2)
            DebugLog(0, "[CPopupLoadSaveGame::OnSelChange] Unknown Game Type");
}

// Runs for typing and for names set by code alike. The order matters: the summaries are read
// first, because the manager list, the labels and the state of OK are all worked out from them.
void CPopupLoadSaveGame::OnEditChange(CXControl* pControl)
{
    if (pControl != m_pName)
        return;
    // A character a name may not hold is taken out again, and the reason shown.
    std::string typed = m_pName->Text() ? m_pName->Text() : "";
    if (typed.find_first_of(kRefusedInSaveNames) != std::string::npos) {
        // std::strchr also finds the zero that ends its string, so the test of c before it keeps a
        // zero character from counting as refused.
        typed.erase(
            std::remove_if(typed.begin(), typed.end(), [](char c) { return c && std::strchr(kRefusedInSaveNames, c); }),
            typed.end());
        // This sets off OnEditChange again with the cleaned text, which contains no refused
        // character and so runs to the end. That inner call writes its own reason or clears it, so
        // the reason for the removal has to be shown afterwards, and nothing is left to do but
        // return.
        m_pName->SetText("%s", typed.c_str());
        ShowProblem(GetTableTextOrEmpty(kWordsSet, kRefusedInNameWord));
        return;
    }
    ReadSummaries();
    if (m_pManagers) {
        m_pManagers->ResetContent();
        if (m_Summaries.empty())
            m_pManagers->AddString(kRowColour, "%s", NoSummaryText());
        // The item data is the summary's index plus one: summary 0 carries 1. OnSelChange takes
        // only data above 0 and subtracts one again, so the row that says there is no summary
        // selects nothing.
        for (size_t i = 0; i < m_Summaries.size(); ++i)
            m_pManagers->SetItemData(m_pManagers->AddString(kRowColour, "%s", m_Summaries[i].manager.c_str()),
                                     static_cast<uint32_t>(i + 1));
        m_pManagers->SetSelection(0);
        m_pManagers->Redraw();
    }
    if (m_Summaries.empty())
        ShowEmptySummary();
    else
        ShowSummary(0);
    const std::string name = GetTypedName();
    // A name counts only when it also leads to a save path; one that does not is treated like no
    // name at all.
    const bool bNamed = !name.empty() && !CGame::GetSavePath(CGame::GetSavedGameSet(name).c_str()).empty();
    const std::string stem = bNamed ? CGame::GetSavePath(CGame::GetSavedGameSet(name).c_str()) : std::string();
    // The file is checked only when loading a usable name; a save needs no existing file.
    const bool bLoadable = m_bLoad && bNamed && IsSavedGameLoadable(stem);
    std::string problem;
    if (m_bLoad && bNamed && !bLoadable)
        problem = GetSavedGameProblem(stem);
    // Loading needs both a readable summary and a loadable set. Saving needs just a usable name,
    // so a new name with no file behind it shows an empty summary and still enables OK.
    EnableOk(m_bLoad ? !m_Summaries.empty() && bLoadable : bNamed);
    // A save or load that is out of use says why, so that a person can mend
    // the name or choose another game.
    if (!m_bLoad && !bNamed)
        problem = GetTableTextOrEmpty(kWordsSet, kNoNameWord);
    // Called with an empty text too, which clears a reason left from the previous name.
    ShowProblem(problem);
}

// Wraps the text to the width of the first line and spreads it over both labels. Lines not needed
// are set to empty, so a short reason never leaves the tail of a longer one standing.
void CPopupLoadSaveGame::ShowProblem(const std::string& problem)
{
    const auto* pFirst = dynamic_cast<const CXStatic*>(FindControl(kProblemLines[0]));
    // The left margin takes part of the label's width, so it is deducted from the room for words.
    const int nRoom = pFirst ? pFirst->Width() - pFirst->m_nLeftMargin : kProblemWidth;
    std::vector<std::string> lines = WrapWords(problem.c_str(), g_hSmallFont, nRoom);
    // What a second line cannot hold stays on it, so that the label says it
    // is cut and shows it whole as its tooltip.
    const size_t nLines = std::size(kProblemLines);
    // With four wrapped lines, the third and fourth are appended to the second, and the first is
    // left alone.
    for (size_t i = nLines; i < lines.size(); ++i)
        lines[nLines - 1] += lines[i];
    for (size_t i = 0; i < nLines; ++i)
        if (auto* pLine = dynamic_cast<CXStatic*>(FindControl(kProblemLines[i]))) {
            std::string line = i < lines.size() ? lines[i] : std::string();
            // A space at the end of a line is dropped once the overflow has been joined, when it
            // no longer separates two words. GetNameProblem puts one space back between the lines.
            if (!line.empty() && line.back() == ' ')
                line.pop_back();
            pLine->SetText("%s", line.c_str());
        }
}

// Reads the reason back from the labels instead of keeping a copy. The lines "a" and "b" give "a
// b"; empty lines add nothing.
std::string CPopupLoadSaveGame::GetNameProblem() const
{
    std::string problem;
    for (uint32_t dwID : kProblemLines)
        if (const auto* pLine = dynamic_cast<const CXStatic*>(FindControl(dwID)); pLine && pLine->Text()[0])
            problem += (problem.empty() ? "" : " ") + std::string(pLine->Text());
    return problem;
}

void CPopupLoadSaveGame::ShowEmptySummary()
{
    for (const SummaryLabel& label : kSummaryLabels)
        if (auto* pLabel = dynamic_cast<CXStatic*>(FindControl(label.dwID)))
            pLabel->SetText("%s", NoSummaryText());
}

void CPopupLoadSaveGame::ShowSummary(int nManager)
{
    // An index outside the summaries leaves the labels as they are.
    if (nManager < 0 || nManager >= static_cast<int>(m_Summaries.size()))
        return;
    const SAVEGAMESUMMARY& summary = m_Summaries[static_cast<size_t>(nManager)];
    auto label = [this](uint32_t dwID) { return dynamic_cast<CXStatic*>(FindControl(dwID)); };
    if (CXStatic* p = label(ID_CLUB))
        p->SetText("%s", summary.club.c_str());
    if (CXStatic* p = label(ID_COUNTRY)) {
        // A country number without a text gives an empty label.
        const char* pszCountry = GetTableText(kCountrySet, static_cast<int>(summary.dwCountry));
        p->SetText("%s", pszCountry ? pszCountry : "");
    }
    if (CXStatic* p = label(ID_DIVISION))
        p->SetText("%s", summary.division.c_str());
    if (CXStatic* p = label(ID_POSITION))
        p->SetText("%d", summary.byLeaguePosition);
    if (CXStatic* p = label(ID_PLAYED))
        p->SetText("%d", summary.byPlayed);
    if (CXStatic* p = label(ID_POINTS))
        p->SetText("%d", summary.byPoints);
    if (CXStatic* p = label(ID_BALANCE))
        SetMoneyText(p, summary.nBankBalance, MONEY_AS_STORED);
    if (CXStatic* p = label(ID_GAME_DATE))
        p->SetText("%s", FormatDate(summary.anGameDate[0], summary.anGameDate[1], summary.anGameDate[2]));
    if (CXStatic* p = label(ID_SAVED_DATE))
        p->SetText("%s", FormatDate(summary.anSavedDate[0], summary.anSavedDate[1], summary.anSavedDate[2]));
}

void CPopupLoadSaveGame::EnableOk(bool bEnable)
{
    if (auto* pOk = dynamic_cast<CXButton*>(FindControl(kOkButtonID)))
        pOk->Enable(!bEnable);
}

void CPopupLoadSaveGame::EnableDelete(bool bEnable)
{
    if (auto* pDelete = dynamic_cast<CXButton*>(FindControl(ID_DELETE)))
        pDelete->Enable(!bEnable);
}

void CPopupLoadSaveGame::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_LIST) {
        // Passing through the edit lets OnEditChange do the whole update, the same as for a typed
        // name.
        TakeListSelection();
    } else if (dwID == ID_MANAGERS && m_pManagers) {
        // Another manager of the same file changes only the labels; the name, the reason and OK
        // concern the whole set and stay.
        const int64_t nData = m_pManagers->GetItemData(m_pManagers->GetSelection());
        if (nData > 0)
            ShowSummary(static_cast<int>(nData - 1));
    }
}

void CPopupLoadSaveGame::OnDoubleClicked(uint32_t dwID)
{
    const auto* pOk = dynamic_cast<const CXButton*>(FindControl(kOkButtonID));
    // A double click on a row stands for OK, but only while OK can be used, since it bypasses the
    // button itself.
    if (dwID == ID_LIST && pOk && !pOk->m_bDisabled)
        OnClicked(kOkButtonID);
}

void CPopupLoadSaveGame::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Name, set and path are worked out once for all the branches below, in the same way as in
    // OnEditChange, so a click acts on the game whose summary is shown.
    const std::string name = GetTypedName();
    const std::string set = CGame::GetSavedGameSet(name);
    const std::string stem = name.empty() ? "" : CGame::GetSavePath(set.c_str());
    switch (dwID) {
    case kCancelButtonID:
        Close();
        break;
    case ID_DELETE:
        // Only a saved game that is there is offered for deleting.
        if (!stem.empty() && plat::fileExists(stem + ".sav"))
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, kDeleteQuestion);
        break;
    case kOkButtonID: {
        const auto* pOk = dynamic_cast<const CXButton*>(FindControl(kOkButtonID));
        // The disabled state is tested here as well, because this branch can be reached by a call
        // that did not come from the button.
        if (stem.empty() || (pOk && pOk->m_bDisabled))
            break;
        if (m_pName)
            m_pName->SetText("%s", name.c_str());
        // An existing file is not replaced without asking. The popup stays open with no result
        // set, and the save goes on in OnEndMessageBoxPopup if the answer is OK. A load never
        // asks.
        if (!m_bLoad && plat::fileExists(stem + ".sav")) {
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, kOverwriteQuestion);
            break;
        }
        // The set and the result are both in place before Close, so whoever reacts to the closing
        // finds them ready.
        m_ChosenSet = set;
        m_dwResultID = kOkButtonID;
        Close();
        break;
    }
    default:
        break;
    }
}

void CPopupLoadSaveGame::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t)
{
    // Return on a name a save refuses keeps the popup, the reason shown
    // under the name, so that it can be mended; a popup whose OK is greyed
    // would otherwise close as if cancelled.
    const auto* pOk = dynamic_cast<const CXButton*>(FindControl(kOkButtonID));
    if (key == plat::VK_RETURN && !m_bLoad && pOk && pOk->m_bDisabled) {
        // The popup's own Return (OK, or Cancel when OK is greyed) is passed
        // over: a refused name keeps the popup open.
        CXClient::OnKeyUp(key, repeat, 0);  // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    CGamePopup::OnKeyUp(key, repeat, 0);
}

void CPopupLoadSaveGame::OnEndMessageBoxPopup()
{
    CGamePopup::OnEndMessageBoxPopup();
    // Both questions use the same message box, so its text item tells which one was answered. Any
    // result but OK ends here, with the file, the name and the popup unchanged.
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox || pBox->m_dwResultID != kOkButtonID)
        return;
    // The set is worked out again from the edit, which still holds the name the question was
    // about.
    const std::string set = CGame::GetSavedGameSet(GetTypedName());
    if (pBox->GetTextItem() == kOverwriteQuestion) {
        // The save replaces the old set whole, or keeps it when it fails.
        m_ChosenSet = set;
        m_dwResultID = kOkButtonID;
        Close();
    } else if (pBox->GetTextItem() == kDeleteQuestion) {
        if (auto* pGame = GetRunningGame())
            pGame->DeleteSaveGame(set.c_str());
        // After a deletion the list is filled anew and Delete follows the number of games left, 0
        // turning it off. Taking the list's selection then replaces the deleted name in the edit,
        // which also refreshes the summary and OK through OnEditChange.
        const int nLeft = FillSaveList();
        EnableDelete(nLeft > 0);
        SetFocus(m_pList);
        TakeListSelection();
    }
}
