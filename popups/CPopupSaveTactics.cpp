/*
 * Lists the saved files of one tactics kind, lets a name be chosen or typed, and turns it into a
 * confirmed name or a deletion. Show sets the kind, which picks the extension, the lookup for
 * shipped names and the record to remove. List and edit meet in TakeListSelection, and
 * GetTypedName is the one way the typed name is read. Overwriting and deleting take two steps:
 * OnClicked asks the question, and OnEndMessageBoxPopup acts on the answer, telling the two apart
 * by the box's text item. Nothing is written to a file here.
 */
#include "popups/CPopupSaveTactics.h"

#include "popups/SavedFileList.h"
#include "shell/CGame.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Files.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"
#include "world/humans/CTrainingManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <sys/stat.h>

#include <vector>

namespace {

constexpr int kLeft = 364;
constexpr int kTop = 195;
constexpr int kCaption = 19;
constexpr int kLabelsDescription = 41;
constexpr COLORREF kLabelColour = plat::RGB(255, 253, 173);
constexpr COLORREF kNoClubColour = 0x009D37;
constexpr int kListLeft = 8, kListTop = 84, kListRight = 208, kListBottom = 212;

// Column 0 holds the date and column 1 the name. The deletion reads the file's name from column 1,
// so the order of these rows matters beyond the look of the list.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 66, .nTextMargin = 6, .bySortType = LISTSORT_DATE, .bHot = 1},
    {.nLeft = 66, .nRight = 200, .nTextMargin = 6, .bySortType = LISTSORT_TEXT, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

CSaveGame* CurrentHuman()
{
    const auto* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

// The name "abc" with the extension "ct" gives Data\Saves\abc.ct. FillList scans the same folder
// under its own literal, so both have to change together.
std::string SavePath(const std::string& name, const char* pszExtension)
{
    return "Data\\Saves\\" + name + "." + pszExtension;
}

}  // namespace

CPopupSaveTactics::CPopupSaveTactics()
{
    m_wScreenID = SCREEN_SAVE_TACTICS_POPUP;
    SetPopupRect(kLeft, kTop, kWidth, kHeight);
}

const char* CPopupSaveTactics::GetExtension(int nKind)
{
    // Indexed by SAVEDIALOG_KIND, so the entries must keep the order of that enum: kind 2, the
    // corners, gives "crn".
    static const char* const kExtensions[] = {"ct", "frk", "crn", "ctp"};
    return nKind >= 0 && nKind <= SAVEDIALOG_TRAINING_PLAN ? kExtensions[nKind] : nullptr;
}

bool CPopupSaveTactics::Show(int nKind)
{
    // A second Show while the popup is open is refused before any member changes, so the kind and
    // name in use stay intact.
    if (IsOnStack())
        return false;
    m_nKind = nKind;
    // Name and result are reset before opening, so that after a cancel the owner does not find
    // those of an earlier run.
    m_ChosenName.clear();
    m_dwResultID = 0;
    return Open();
}

void CPopupSaveTactics::ConstructScreen()
{
    DrawCaptionFrame(kCaption);
    const CSaveGame* pHuman = CurrentHuman();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    // The box takes the kit colour of the current human's club, and a fixed colour when there is
    // no running game, human or club.
    DrawColourBoxPair(pClub ? CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]) : kNoClubColour);
    DrawSurfaceText(g_hNormalFont, m_pBackground, kLabelsDescription, kLabelColour);
}

bool CPopupSaveTactics::OnInitDialog()
{
    m_wScreenID = SCREEN_SAVE_TACTICS_POPUP;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, ConfirmX());
    AddConfirmButton(kCancelButtonID, CancelX());
    AddButton(ID_DELETE);
    m_pList = saved_files::AddList(*this, ID_LIST, ID_SCROLL_BAR, kListLeft, kListTop, kListRight, kListBottom,
                                   kColumns);
    m_pName = static_cast<CXEdit*>(AddControlXYWH(XCONTROL_EDIT, 68, 40, 140, 18, ID_NAME, nullptr));
    if (m_pName) {
        m_pName->m_hFont = g_hMediumFont;
        m_pName->SetMaxLength(kMaxNameLength);
    }
    // The list must exist before it is filled, and the edit before TakeListSelection, which copies
    // the chosen name into it and sets the state of OK.
    const int nListed = FillList();
    ShowAllControls(true);
    EnableButton(ID_DELETE, nListed > 0);
    SetFocus(m_pList);
    TakeListSelection();
    // With nothing saved there is no name to pick, so the focus moves from the list to the edit.
    if (nListed == 0)
        SetFocus(m_pName);
    return true;
}

void CPopupSaveTactics::OnDestroy()
{
    CGamePopup::OnDestroy();
    // The methods test these pointers before use, so clearing them here keeps a late call from
    // reaching controls of a closed dialog.
    m_pList = nullptr;
    m_pName = nullptr;
}

int CPopupSaveTactics::FillList()
{
    const char* pszExtension = GetExtension(m_nKind);
    // A kind without an extension lists nothing and returns 0, which the callers take as an empty
    // list.
    if (!m_pList || !pszExtension)
        return 0;
    std::vector<saved_files::FILEROW> files;
    for (const std::string& file : plat::listFiles("Data\\Saves", std::string("*.") + pszExtension)) {
        // "abc.ct" is listed as "abc"; a file called just ".ct" has an empty name and is skipped.
        const std::string name = file.substr(0, file.find('.'));
        if (name.empty())
            continue;
        struct stat info = {};
        // A file whose details cannot be read is still listed, with the time 0.
        const bool bStat = ::stat(plat::resolvePath("Data\\Saves\\" + file).c_str(), &info) == 0;
        files.push_back({name, bStat ? static_cast<int64_t>(info.st_mtime) : 0});
    }
    return saved_files::Fill(*m_pList, files);
}

std::string CPopupSaveTactics::GetTypedName() const
{
    // A tactics file is listed by its name up to the first dot.
    const std::string name = saved_files::TypedName(m_pName);
    // "abc.x" becomes "abc"; without a dot, find gives npos and the whole name is kept.
    return name.substr(0, name.find('.'));
}

// Copies the selected row's name into the edit and sets OK by whether there is one. It runs on
// opening, on each change of the selection and after a deletion, and replaces whatever was typed.
void CPopupSaveTactics::TakeListSelection()
{
    const std::string name = saved_files::ChosenName(m_pList);
    // Offered chosen, so that typing a new name replaces it rather than
    // adding to it.
    if (m_pName) {
        m_pName->SetText("%s", name.c_str());
        m_pName->ChooseAll();
    }
    EnableButton(kOkButtonID, !name.empty());
}

void CPopupSaveTactics::EnableButton(uint32_t dwID, bool bEnable)
{
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID)))
        pButton->Enable(!bEnable);
}

void CPopupSaveTactics::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_LIST)
        TakeListSelection();
}

void CPopupSaveTactics::OnDoubleClicked(uint32_t dwID)
{
    if (dwID == ID_LIST)
        OnClicked(kOkButtonID);
}

void CPopupSaveTactics::OnEditChange(CXControl* pControl)
{
    if (pControl == m_pName)
        EnableButton(kOkButtonID, !GetTypedName().empty());
}

// Looks the name up among the records of the popup's kind and reads the record's own mark. A name
// without a record, or an unknown kind, counts as not built in, so a new name passes.
bool CPopupSaveTactics::IsBuiltInName(const std::string& name) const
{
    switch (m_nKind) {
    case SAVEDIALOG_FORMATION: {
        const FORMATIONRECORD* pRecord = CTacticsFileManager::FindFormation(name.c_str());
        return pRecord && pRecord->byShipped != 0;
    }
    case SAVEDIALOG_FREE_KICKS: {
        const SETPIECERECORD* pSet = CTacticsFileManager::FindFreeKickSet(name.c_str());
        return pSet && pSet->byBuiltIn != 0;
    }
    case SAVEDIALOG_CORNERS: {
        const SETPIECERECORD* pSet = CTacticsFileManager::FindCornerSet(name.c_str());
        return pSet && pSet->byBuiltIn != 0;
    }
    case SAVEDIALOG_TRAINING_PLAN: {
        const TRAININGPLAN* pPlan = CTrainingManager::FindPlan(name.c_str());
        return pPlan && pPlan->byBuiltIn != 0;
    }
    default:
        return false;
    }
}

void CPopupSaveTactics::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    switch (dwID) {
    case kCancelButtonID:
        Close();
        break;
    case ID_DELETE:
        // Only the question is asked here; the row is read again once the answer comes.
        if (m_pList && m_pList->GetSelection() >= 0)
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_DELETE);
        break;
    case ID_NAME:
    // Checks run from cheap to final: known kind, name not empty, name allowed, file not there
    // yet. Each one that fails leaves the popup open without a result, and only a name that passes
    // them all closes it at once.
    case kOkButtonID: {
        const std::string name = GetTypedName();
        // The shortened name goes back into the edit, so the player sees what will be used, and
        // the overwrite answer, which reads the edit again, gets the name that was checked here.
        if (m_pName)
            m_pName->SetText("%s", name.c_str());
        const char* pszExtension = GetExtension(m_nKind);
        if (!pszExtension) {
            DebugLog(0, "[CPopupSaveTactics::OnClicked] Unhandled SAVEDIALOG_?");
            break;
        }
        if (name.empty())
            break;
        // A name the game ships, or one that is no plain file name, would
        // not be read back as this file.
        if (!CSaveGame::IsValidFileName(name.c_str()) || IsBuiltInName(name)) {
            ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_BUILT_IN_NAME);
            break;
        }
        if (plat::fileExists(SavePath(name, pszExtension))) {
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_OVERWRITE);
            break;
        }
        m_ChosenName = name;
        m_dwResultID = kOkButtonID;
        Close();
        break;
    }
    default:
        break;
    }
}

// Removes the record that goes with a file but not the file itself, which the caller deletes
// afterwards.
void CPopupSaveTactics::ForgetFile(const std::string& name)
{
    CSaveGame* pHuman = CurrentHuman();
    switch (m_nKind) {
    case SAVEDIALOG_FORMATION: {
        FORMATIONRECORD* pRecord = CTacticsFileManager::FindFormation(name.c_str());
        // An unknown or shipped formation has no record to remove here.
        if (!pRecord || pRecord->byShipped)
            break;
        // The human must be moved off the record before RemoveFormation takes it away, or he would
        // go on using a formation that is no longer listed. With A in use and the list A, B,
        // deleting A selects B; with A alone, or when B cannot be selected, his custom formation
        // is selected.
        if (pHuman && pHuman->GetCurrentFormation() == pRecord) {
            // The first listed formation takes over; without one the working
            // formation stays as the human's own.
            const CXList* pList = CTacticsFileManager::GetFormations();
            const FORMATIONRECORD* pFirst = nullptr;
            if (pList)
            for (const FORMATIONRECORD* p : pList->Items<FORMATIONRECORD>())
                if (p != pRecord) {
                    pFirst = p;
                    break;
                }
            if (!pFirst || !pHuman->SelectFormation(pFirst))
                pHuman->SelectFormation(&pHuman->GetCustomFormation());
        }
        CTacticsFileManager::RemoveFormation(name.c_str());
        break;
    }
    case SAVEDIALOG_FREE_KICKS:
        CTacticsFileManager::RemoveFreeKickSet(name.c_str());
        break;
    case SAVEDIALOG_CORNERS:
        CTacticsFileManager::RemoveCornerSet(name.c_str());
        break;
    case SAVEDIALOG_TRAINING_PLAN:
        // Plans are removed through the human's own training manager, so without a human this step
        // does nothing.
        if (pHuman)
            pHuman->GetTrainingManager().RemovePlan(name.c_str());
        break;
    default:
        DebugLog(0, "[CPopupSaveTactics::OnEndMessageBoxPopup] Unhandled SAVEDIALOG_?");
        break;
    }
}

void CPopupSaveTactics::OnEndMessageBoxPopup()
{
    CGamePopup::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    // Any answer but OK leaves the name, the files and the open popup as they were.
    if (!pBox || pBox->m_dwResultID != kOkButtonID)
        return;
    if (pBox->GetTextItem() == MESSAGE_OVERWRITE) {
        m_ChosenName = GetTypedName();
        m_dwResultID = kOkButtonID;
        Close();
    } else if (pBox->GetTextItem() == MESSAGE_DELETE) {
        // The buffer starts empty and stays so without a selected row; the test below then skips
        // both the record and the file.
        char szName[LISTBOX_ROW_TEXT_SIZE] = {};
        if (m_pList && m_pList->GetSelection() >= 0)
            m_pList->GetColumnText(m_pList->GetSelection(), 1, szName);
        const char* pszExtension = GetExtension(m_nKind);
        if (szName[0] && pszExtension) {
            ForgetFile(szName);
            plat::removeFile(SavePath(szName, pszExtension));
        }
        // The list is built anew from the folder, and the edit takes the new selection, so the
        // deleted name does not linger there.
        const int nLeft = FillList();
        EnableButton(ID_DELETE, nLeft > 0);
        SetFocus(m_pList);
        TakeListSelection();
    }
}
