/*
 * Runs a modal picker that turns a typed or picked name into one full path the owner can save to.
 * Ask resets the state and opens the window, OnInitDialog builds the controls, and ShowFolder
 * fills the list from m_Folder each time the folder changes. Save, Return and a double-click on a
 * file all end in Accept, which opens a folder, refuses the name, asks about replacing files, or
 * calls Take. A question leaves its path in m_Pending until OnEndPopup reads the answer. m_Path
 * and m_bChosen carry the result and are still there after the window closes.
 */
#include "editor/CEditorFileDlg.h"

#include "editor/EditorLook.h"
#include "editor/EditorTexts.h"

#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/ClientText.h"
#include "xframework/DrawingFunctions.h"

#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kWidth = 580;
constexpr int kHeight = 420;
constexpr int kListLeft = 16;
constexpr int kListTop = 66;
constexpr int kListWidth = 532;
constexpr int kListHeight = 256;
constexpr int kFolderLeft = 110;
constexpr int kFolderTop = 40;

enum : uint32_t {
    kList = 1104,
    kListBar = 1105,
    kName = 1102,
    kSave = EDITOR_BUTTON_FILE_SAVE,
    kCancel = EDITOR_BUTTON_FILE_CANCEL,
};

// Row data of the list's note that a folder holds no file of the type.
constexpr uint32_t kNoteRow = 0xFFFFFFFF;
constexpr COLORREF kFolderRowText = plat::RGB(240, 200, 90);
constexpr COLORREF kNoteRowText = plat::RGB(170, 184, 200);

const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = kListWidth + 16, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

// A path as the disk spells it, without a trailing separator.
std::string Tidy(const std::filesystem::path& path)
{
    // Accept compares paths as plain text, so each has to go through here to get one spelling:
    // "/a/b/../c/" becomes "/a/c". The loop stops at one character so that the root stays "/".
    std::string text = plat::resolvePath(path.lexically_normal().string());
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Also false for a path that does not exist, so a new file must be judged by its folder instead.
bool Writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

CEditorFileDlg::CEditorFileDlg()
{
    SetClientRect((800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight);
    // The title strip has the height of the panel that DrawBackground paints, 26; change both
    // together.
    m_rcTitle = {0, 0, kWidth, 26};
}

bool CEditorFileDlg::Ask(int nTitle, int nFilter, const std::string& initialPath, const std::string& defaultExtension,
                         const std::vector<std::string>& taken, Companions companions)
{
    m_Companions = companions;
    if (IsOnStack())
        return false;
    m_nTitle = nTitle;
    // "Description|pattern||"
    const std::string filter = EditorText(nFilter) ? EditorText(nFilter) : "|*||";
    // For "Text|*.ext||" the first bar is at 4, so the description is "Text" and the pattern is
    // the 5 characters from 5 up to the next bar, "*.ext". Without a bar the whole text is the
    // description and the pattern is "*".
    const size_t nBar = filter.find('|');
    m_Description = filter.substr(0, nBar);
    m_Pattern = nBar == std::string::npos ? "*" : filter.substr(nBar + 1, filter.find('|', nBar + 1) - nBar - 1);
    m_DefaultExtension = defaultExtension;
    m_Taken = taken;
    // Climbs to the nearest folder that exists: with "/a/b/c.ext" and no "/a/b", "/a" is shown. A
    // relative path may run out of parents, and then the current directory is used.
    std::filesystem::path folder = std::filesystem::path(initialPath).parent_path();
    while (!folder.empty() && folder != folder.root_path() && !plat::directoryExists(folder.string()))
        folder = folder.parent_path();
    m_Folder = folder.empty() ? Tidy(std::filesystem::current_path()) : Tidy(folder);
    m_InitialName = std::filesystem::path(initialPath).filename().string();
    // The last outcome is cleared before opening, so that an earlier choice cannot be read as the
    // answer to this question.
    m_Path.clear();
    m_Pending.clear();
    m_bChosen = false;
    SetClientRect((800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight);
    return Open();
}

// The folder's name is part of the background picture, so the whole picture is made anew for each
// folder shown.
void CEditorFileDlg::DrawBackground()
{
    delete m_pBackground;
    m_pBackground = MakeEditorBackground(*this, kEditorBackground);
    if (!m_pBackground)
        return;
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    DrawRectOutline(pDC, 0, 0, Width(), Height(), kEditorFrame, 1);
    DrawFilledRect(pDC, 1, 1, Width() - 1, 26, kEditorPanel);
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallBoldFont);
    DrawTextF(pDC, 10, 6, kEditorHeading, "%s", EditorText(m_nTitle) ? EditorText(m_nTitle) : "");
    DrawEditorLabel(pDC, 16, kFolderTop, EditorText(300));
    DrawEditorLabel(pDC, 16, 338, EditorText(301));
    DrawEditorLabel(pDC, 16, 374, EditorText(302));
    DrawEditorLabel(pDC, 130, 374, m_Description.c_str());
    // A long folder keeps its end, the part that tells where one is.
    const int nRoom = kListLeft + kListWidth + 16 - kFolderLeft;
    std::string shown = m_Folder;
    // The font has to be selected before measuring, because the widths below hold only for the
    // font the folder is drawn with.
    pDC->selectFont(g_hSmallBoldFont);
    auto width = [&](const std::string& text) {
        plat::Size size{0, 0};
        pDC->getTextExtentPoint(text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    };
    if (width(shown) > nRoom) {
        // Characters go from the front until the rest fits together with the dots; at least one is
        // kept, however narrow the room.
        while (shown.size() > 1 && width("..." + shown) > nRoom)
            shown.erase(0, 1);
        shown = "..." + shown;
    }
    DrawTextF(pDC, kFolderLeft, kFolderTop, kEditorText, "%s", shown.c_str());
    m_pBackground->m_pSurface->releaseDC(pDC);
}

bool CEditorFileDlg::OnInitDialog()
{
    DrawBackground();
    // Made at the first opening and kept for later ones. The list gets only a bare pointer to it,
    // so the dialog must go on owning it.
    if (!m_pSelection)
        m_pSelection = MakeEditorSelection(kListWidth);
    CXPopup::OnInitDialog();
    AddEditorList(*this, kList, kListBar, kListLeft, kListTop, kListWidth, kListHeight, kColumns, m_pSelection.get());
    if (CXEdit* pName = AddEditorEdit(*this, kName, 130, 336, 310, 255, false)) {
        // A whole path may be typed, longer than the field.
        pName->m_bScrolls = 1;
        pName->SetText("%s", m_InitialName.c_str());
    }
    AddEditorButton(*this, kSave, 470, 334);
    AddEditorButton(*this, kCancel, 470, 368);
    ShowAllControls(true);
    // Comes after the list and the name field are made, since ShowFolder finds both by number and
    // selects the row that matches the name already typed in.
    ShowFolder(m_Folder);
    FocusName();
    return true;
}

void CEditorFileDlg::OnDestroy()
{
    m_Entries.clear();
    CXPopup::OnDestroy();
}

// Entries are stored as "..", then sub-folders, then files. Any ENTRY pointer taken before this
// call is invalid after it.
void CEditorFileDlg::ShowFolder(const std::string& folder)
{
    m_Folder = folder;
    m_Entries.clear();
    if (m_Folder != "/")
        m_Entries.push_back({"..", true});
    // Folders whose name starts with a dot are left out; they can still be opened by typing their
    // name.
    for (const std::string& name : plat::listFolders(m_Folder))
        if (name[0] != '.')
            m_Entries.push_back({name, true});
    bool bFiles = false;
    for (const std::string& name : plat::listFiles(m_Folder, m_Pattern)) {
        m_Entries.push_back({name, false});
        bFiles = true;
    }
    DrawBackground();
    RestoreBackground(kFolderLeft, kFolderTop - 4, Width() - kFolderLeft - 2, 24);
    auto* pList = static_cast<CXListBox*>(FindControl(kList));
    if (!pList)
        return;
    pList->StartRefill();
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const ENTRY& entry = m_Entries[i];
        if (entry.bFolder)
            pList->AddString(kFolderRowText, "[%s]", entry.name.c_str());
        else
            pList->AddString(kEditorRowText, "%s", entry.name.c_str());
        // Each row carries its index in m_Entries, which is how SelectedEntry finds the entry
        // again.
        pList->SetItemData(pList->GetCount() - 1, static_cast<uint32_t>(i));
    }
    // The note appears even when sub-folders are listed. Its row data lies outside m_Entries, so
    // choosing it selects no entry.
    if (!bFiles) {
        pList->AddString(kNoteRowText, "%s", EditorText(308));
        pList->SetItemData(pList->GetCount() - 1, kNoteRow);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    // The file named in the field, when the folder holds it, is the row shown.
    const auto* pName = static_cast<const CXEdit*>(FindControl(kName));
    // Row 0 stays selected when no file matches.
    int nRow = 0;
    for (size_t i = 0; pName && pName->Text() && i < m_Entries.size(); ++i)
        if (!m_Entries[i].bFolder && m_Entries[i].name == pName->Text())
            nRow = static_cast<int>(i);
    pList->SetSelection(nRow);
    // Aims four rows above the selected one to show what precedes it: row 10 gives 6, row 2 gives
    // 0.
    pList->Scroll(LISTSCROLL_TO_ROW, std::max(0, nRow - 4));
    pList->Redraw();
}

// Null when there is no list, no selection or only the note row is selected. The pointer lasts
// until the entries are next refilled or cleared.
const CEditorFileDlg::ENTRY* CEditorFileDlg::SelectedEntry() const
{
    const auto* pList = static_cast<const CXListBox*>(FindControl(kList));
    if (!pList || pList->GetSelection() < 0 || pList->GetSelection() >= pList->GetCount())
        return nullptr;
    const int64_t nData = pList->GetItemData(pList->GetSelection());
    return nData >= 0 && nData < static_cast<int64_t>(m_Entries.size()) ? &m_Entries[static_cast<size_t>(nData)]
                                                                        : nullptr;
}

void CEditorFileDlg::FocusName()
{
    // The keys go back to the name, so that it can be typed again at once.
    if (CXControl* pName = FindControl(kName))
        SetFocus(pName);
}

// With m_Pending empty, closing the message can only lead back to the name field, whatever its
// answer.
void CEditorFileDlg::Refuse(int nText, const std::string& path)
{
    m_Pending.clear();
    m_Notice.Ask(EditorText(149), FormatEditorText(nText, path), false, 0);
}

// The checks run in a fixed order, and the first that applies ends the call: empty, folder,
// missing parent, taken, not writable, replacing. Only a path that passes them all reaches Take
// directly.
void CEditorFileDlg::Accept(const std::string& typed)
{
    namespace fs = std::filesystem;
    std::string text = typed;
    std::replace(text.begin(), text.end(), '\\', '/');
    // Text of spaces alone is emptied by the first erase; the second then starts at 0 and does
    // nothing.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) {
        Refuse(305, "");
        return;
    }
    // A leading slash makes the text a full path; anything else starts from the folder shown, so
    // "../b" in "/a" means "/b".
    const fs::path typedPath = text[0] == '/' ? fs::path(text) : fs::path(m_Folder) / text;
    std::string path = Tidy(typedPath);
    // A folder is opened, not taken.
    if (plat::directoryExists(path)) {
        ShowFolder(path);
        if (auto* pName = static_cast<CXEdit*>(FindControl(kName)))
            pName->SetText("%s", "");
        FocusName();
        return;
    }
    const fs::path normal = typedPath.lexically_normal();
    const std::string parent = normal.has_parent_path() ? Tidy(normal.parent_path()) : std::string("/");
    // A text ending in a slash has no file name: it means a folder, and one that exists was opened
    // above, so the path itself is reported. Otherwise the missing parent is.
    if (normal.filename().empty() || !plat::directoryExists(parent)) {
        Refuse(304, normal.filename().empty() ? path : parent);
        return;
    }
    // The extension is appended as it stands, so it must bring its own dot. "name" gets it,
    // "name.x" does not, and ".name" does, because a leading dot starts no extension.
    if (normal.extension().empty())
        path = Tidy(fs::path(path + m_DefaultExtension));
    // Asked again because the added extension may have turned the path into the name of an
    // existing folder.
    if (plat::directoryExists(path)) {
        ShowFolder(path);
        FocusName();
        return;
    }
    // An exact text comparison: the taken paths must be spelled as Tidy spells them to be
    // recognised.
    if (std::find(m_Taken.begin(), m_Taken.end(), path) != m_Taken.end()) {
        Refuse(309, path);
        return;
    }
    const bool bExists = plat::fileExists(path);
    // The folder must be writable even when the file exists, as a save that puts a temporary file
    // beside its target needs.
    if (!Writable(parent) || (bExists && !Writable(path))) {
        Refuse(307, path);
        return;
    }
    // The files written with it that exist already, each written over.
    std::vector<std::string> replaced;
    for (const std::string& companion : m_Companions ? m_Companions(path) : std::vector<std::string>{})
        if (plat::fileExists(companion)) {
            if (!Writable(companion)) {
                Refuse(307, companion);
                return;
            }
            replaced.push_back(companion);
        }
    // When the chosen file is the only one to be replaced, a short question naming it is enough.
    if (replaced.empty() && bExists) {
        m_Pending = path;
        m_Notice.Ask(EditorText(m_nTitle), FormatEditorText(306, path), true, 0);
        return;
    }
    if (!replaced.empty()) {
        if (bExists)
            replaced.insert(replaced.begin(), path);
        // Named from the chosen file's folder, which the question names once.
        std::string question = FormatEditorText(323, parent) + "\n";
        // Files in the same folder show as bare names; one elsewhere shows its way there, such as
        // "../b/n.ext" from "/a".
        for (const std::string& file : replaced)
            question += "\n" + fs::path(file).lexically_relative(parent).string();
        question += "\n\n" + std::string(EditorText(324));
        // Stored before asking, because the answer arrives later in OnEndPopup, which takes this
        // path on yes.
        m_Pending = path;
        m_Notice.Ask(EditorText(m_nTitle), question, true, 0);
        return;
    }
    Take(path);
}

// The result is set before closing so that the owner finds it complete when told of the end.
void CEditorFileDlg::Take(const std::string& path)
{
    m_Path = path;
    m_bChosen = true;
    Close();
}

// An empty pending path means that a refusal was closed, not a question, so the picker just stays
// open. The same happens when replacing is declined.
void CEditorFileDlg::OnEndPopup(CXPopup* pPopup)
{
    if (pPopup != &m_Notice)
        return;
    const std::string pending = m_Pending;
    m_Pending.clear();
    if (!pending.empty() && m_Notice.GetAnswer() == CEditorMessageBox::ANSWER_YES)
        Take(pending);
    else
        FocusName();
}

void CEditorFileDlg::OnClicked(uint32_t dwID)
{
    CXPopup::OnClicked(dwID);
    if (dwID == kSave || dwID == kName) {
        const auto* pName = static_cast<CXEdit*>(FindControl(kName));
        Accept(pName && pName->Text() ? pName->Text() : "");
    } else if (dwID == kCancel) {
        m_bChosen = false;
        Close();
    }
}

// Selecting a file copies its name to the field; selecting a folder or the note leaves what was
// typed.
void CEditorFileDlg::OnSelChange(uint32_t dwID)
{
    if (dwID != kList)
        return;
    const ENTRY* pEntry = SelectedEntry();
    if (pEntry && !pEntry->bFolder)
        if (auto* pName = static_cast<CXEdit*>(FindControl(kName)))
            pName->SetText("%s", pEntry->name.c_str());
}

void CEditorFileDlg::OnDoubleClicked(uint32_t dwID)
{
    if (dwID != kList)
        return;
    const ENTRY* pEntry = SelectedEntry();
    if (!pEntry)
        return;
    // Copied: showing another folder empties the entries.
    const ENTRY entry = *pEntry;
    // A file from the list passes the same checks as a typed name, including the question about
    // replacing it.
    if (!entry.bFolder)
        Accept(entry.name);
    else if (entry.name == "..")
        ShowFolder(Tidy(std::filesystem::path(m_Folder).parent_path()));
    else
        ShowFolder(Tidy(std::filesystem::path(m_Folder) / entry.name));
    FocusName();
}

// Escape and Return are handled here and do not reach the base class; Return acts as the save
// button.
void CEditorFileDlg::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    if (key == plat::VK_ESCAPE) {
        m_bChosen = false;
        Close();
    } else if (key == plat::VK_RETURN) {
        OnClicked(kSave);
    } else {
        CXPopup::OnKeyDown(key, repeat, flags);
    }
}
