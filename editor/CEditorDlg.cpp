/*
 * Runs the editor's main screen: countries, clubs, the chosen club's fields, its manager and its
 * squad. Choices cascade downwards, from country to club list to club, manager and players, and
 * every fill sets m_bFilling so that the controls' own notices are not taken for the user's
 * typing. Typed text stays in the fields until ApplyChanges stores it in the document; a save
 * applies it first, then asks for a path and writes the file when the picker closes. Answers of
 * all popups come back through OnEndPopup.
 */
#include "editor/CEditorDlg.h"

#include "editor/EditorLook.h"
#include "editor/EditorTexts.h"

#include "common/NameOrder.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CNameDictionary.h"
#include "world/people/CPlayerDatabase.h"
#include "shell/CGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/ClientText.h"
#include "xframework/DrawingFunctions.h"

#include "platform/Files.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>
#include <utility>

namespace {

// The numbers tie controls to handlers and to caption look-ups; the birth date's three ids are not
// consecutive, so code must name them singly and not test a range.
enum : uint32_t {
    kCountry = 1105,
    kLongName = 1019,
    kShortName = 1028,
    kReputation = 1036,
    kRating = 1038,
    kClubs = 1001,
    kClubsBar = 1201,
    kFirstName = 1002,
    kLastName = 1005,
    kBirthDay = 1022,
    kBirthMonth = 1122,
    kBirthYear = 1123,
    kManagerReputation = 1037,
    kNationality = 1024,
    kPlayers = 1004,
    kPlayersBar = 1204,
    kCountryBar = 1211,
    kNationalityBar = 1214,
    kEditPlayer = EDITOR_BUTTON_EDIT_PLAYER,
    kSave = EDITOR_BUTTON_SAVE,
    kQuit = EDITOR_BUTTON_QUIT,
    kApply = EDITOR_BUTTON_APPLY,
    kAbout = EDITOR_BUTTON_ABOUT,
    // Spin buttons of the three figures.
    kSpinBase = 1300,
};

// The figures with spin buttons, whose ids follow kSpinBase two by two.
const uint32_t kSpunFigures[] = {kReputation, kRating, kManagerReputation};
// The fields a change stores, in the order their refusals are told.
const uint32_t kStoredFields[] = {kLongName,  kShortName, kReputation, kRating,    kFirstName,
                                  kLastName,  kBirthDay,  kBirthMonth, kBirthYear, kManagerReputation};

// Refusal uses this to pass over the manager's fields when the club has no manager, before it
// reads anything from him.
bool IsManagerField(uint32_t dwID)
{
    return dwID == kFirstName || dwID == kLastName || dwID == kBirthDay || dwID == kBirthMonth ||
           dwID == kBirthYear || dwID == kManagerReputation;
}

bool IsBirthDateField(uint32_t dwID) { return dwID == kBirthDay || dwID == kBirthMonth || dwID == kBirthYear; }

// Questions the screen asks.
enum { kAskQuit = 1 };

// The name dictionaries a database is saved with, in the Names folder beside
// it, as the game reads Data\Data.bin with Data\Names.
const char* const kDictionaryNames[2] = {"FirstNames.dat", "LastNames.dat"};

// For Data/Data.bin this gives Data/Names/FirstNames.dat and Data/Names/LastNames.dat.
// SaveToDatabase relies on the first names coming first. The file picker is given the same
// function, so it asks about the very files the save will write.
std::vector<std::string> DictionariesBeside(const std::string& database)
{
    const std::filesystem::path names = std::filesystem::path(database).parent_path() / "Names";
    return {(names / kDictionaryNames[0]).string(), (names / kDictionaryNames[1]).string()};
}

const LISTCOLUMN kNameColumns[] = {
    {.nLeft = 0, .nRight = 236, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

ControlCaptionLookup s_pfnGameCaptions = nullptr;

// The editor's own captions win; other ids fall through to the look-up that was installed before,
// if there was one.
const char* Caption(uint32_t dwID)
{
    if (const char* pszCaption = EditorControlCaption(dwID))
        return pszCaption;
    return s_pfnGameCaptions ? s_pfnGameCaptions(dwID) : nullptr;
}

// A figure's field: the value, or empty when there is none to show.
void SetFigure(CXEdit* pEdit, bool bShown, int nValue)
{
    if (bShown)
        pEdit->SetText("%d", nValue);
    else
        pEdit->SetText("%s", "");
}

// The sorted lists order their rows as the game orders names.
bool RowBefore(const std::string& a, const std::string& b) { return CompareNames(a.c_str(), b.c_str()) < 0; }

}  // namespace

CEditorDlg::CEditorDlg(const char* pszDatabase) : m_DatabasePath(pszDatabase) { SetClientRect(0, 0, 800, 600); }

CEditorDlg::~CEditorDlg() = default;

// Runs twice when loading leaves a message: once before the load, so there is a screen behind the
// progress box, and again to paint the message in.
void CEditorDlg::BuildBackground()
{
    delete m_pBackground;
    m_pBackground = MakeEditorBackground(*this, kEditorBackground);
    if (!m_pBackground)
        return;
    plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hLargeBoldFont);
    DrawTextF(pDC, 20, 12, kEditorHeading, "%s", EditorText(120));
    // A label sits 2 pixels below its field's top, level with the field's
    // text; a drop-down's text starts higher, so its box sits at the label.
    DrawEditorGroup(pDC, 14, 56, 380, 520, EditorText(102));
    DrawEditorLabel(pDC, 28, 76, EditorText(167));
    DrawEditorLabel(pDC, 28, 108, EditorText(113));
    DrawEditorLabel(pDC, 28, 138, EditorText(114));
    DrawEditorLabel(pDC, 28, 168, EditorText(106));
    DrawEditorLabel(pDC, 28, 198, EditorText(171));
    DrawEditorLabel(pDC, 28, 232, EditorText(105));
    DrawEditorGroup(pDC, 396, 56, 786, 520, EditorText(103));
    DrawEditorGroup(pDC, 410, 80, 772, 270, EditorText(104));
    DrawEditorLabel(pDC, 424, 100, EditorText(105));
    DrawEditorLabel(pDC, 424, 158, EditorText(108));
    DrawEditorLabel(pDC, 424, 190, EditorText(106));
    DrawEditorLabel(pDC, 424, 222, EditorText(109));
    DrawEditorGroup(pDC, 410, 290, 772, 506, EditorText(107));
    if (!m_LoadMessage.empty()) {
        // Below the bottom buttons, wrapped: a long message (a path, a
        // count) runs to a second line instead of off the screen.
        pDC->selectFont(g_hSmallBoldFont);
        pDC->setTextColor(plat::RGB(250, 120, 90));
        plat::Rect rc{20, 562, Width() - 16, Height() - 2};
        pDC->drawText(m_LoadMessage.c_str(), -1, &rc, plat::DT_WORDBREAK);
    }
    // Gives back the device context taken with getDC above; the path without a background returned
    // before taking one.
    m_pBackground->m_pSurface->releaseDC(pDC);
}

// Makes the controls anew each time the screen is initialised. The lists and drop-downs are given
// the shared selection surface, so OnInitDialog has to make that first.
void CEditorDlg::AddControls()
{
    AddEditorCombo(*this, kCountry, kCountryBar, 130, 76, 220, 330, m_pSelection.get());
    // One byte fewer than the stored name's size, which leaves room for the closing zero.
    AddEditorEdit(*this, kLongName, 130, 106, 220, CLUB_NAME_BYTES - 1, false);
    AddEditorEdit(*this, kShortName, 130, 136, 220, CLUB_SHORT_NAME_BYTES - 1, false);
    AddEditorEdit(*this, kReputation, 130, 166, 44, 3, true);
    AddEditorEdit(*this, kRating, 130, 196, 44, 3, true);
    AddEditorList(*this, kClubs, kClubsBar, 130, 230, 220, 272, kNameColumns, m_pSelection.get());
    // As wide as the longest name a dictionary holds.
    AddEditorEdit(*this, kFirstName, 530, 98, 220, static_cast<int>(CNameDictionary::kMaxNameLength), false);
    AddEditorEdit(*this, kLastName, 530, 124, 220, static_cast<int>(CNameDictionary::kMaxNameLength), false);
    const EDITORDATEFIELDS birth = EditorDateFields(530);
    AddEditorEdit(*this, kBirthDay, birth.nDayX, 156, 26, 2, true);
    AddEditorEdit(*this, kBirthMonth, birth.nMonthX, 156, 26, 2, true);
    AddEditorEdit(*this, kBirthYear, birth.nYearX, 156, 44, 4, true);
    AddEditorEdit(*this, kManagerReputation, 530, 188, 44, 3, true);
    AddEditorCombo(*this, kNationality, kNationalityBar, 530, 222, 220, 280, m_pSelection.get());
    AddEditorList(*this, kPlayers, kPlayersBar, 424, 308, 220, 188, kNameColumns, m_pSelection.get());
    // The tab order runs through the club's fields and then the manager's; the lists and
    // drop-downs are not part of it.
    ChainEditorTabs(*this, {kLongName, kShortName, kReputation, kRating, kFirstName, kLastName, kBirthDay, kBirthMonth,
                            kBirthYear, kManagerReputation});
    uint32_t dwSpin = kSpinBase;
    for (uint32_t dwID : kSpunFigures) {
        auto* pEdit = static_cast<CXEdit*>(FindControl(dwID));
        if (!pEdit)
            continue;
        // Both reputations run from 0 to 100, the club rating to the document's own limit.
        // OnClicked reads these limits back from the field when a spin button is pressed.
        pEdit->SetNumericRange(false, 0, dwID == kRating ? CEditorDocument::kMaxClubRating : 100);
        // The pairs are 1300 and 1301 for the club's reputation, 1302 and 1303 for the rating,
        // 1304 and 1305 for the manager's reputation. OnClicked works back from the id to the
        // figure, so the order of kSpunFigures matters to both places.
        pEdit->AddSpinButtons(dwSpin, dwSpin + 1, 1);
        dwSpin += 2;
    }
    // The bottom row's captions are longer than the shared face.
    if (!m_pBottomFace)
        m_pBottomFace = MakeEditorButtonFace(94);
    // A null face leaves the button with the shared one; the others borrow a face that a member
    // owns, which must outlive the button.
    const struct {
        uint32_t dwID;
        int x, y;
        CXSurface* pFace;
    } buttons[] = {{kEditPlayer, 672, 308, nullptr},
                   {kSave, 494, 532, m_pBottomFace.get()},
                   {kQuit, 592, 532, m_pBottomFace.get()},
                   {kApply, 690, 532, m_pBottomFace.get()}};
    for (const auto& button : buttons)
        AddEditorButton(*this, button.dwID, button.x, button.y, button.pFace);
    if (!m_pAboutFace)
        m_pAboutFace = MakeEditorButtonFace(226);
    AddEditorButton(*this, kAbout, 560, 12, m_pAboutFace.get());
}

// Installs the captions, paints the screen, loads the database the first time, then adds the
// controls and fills them. The captions come before the buttons are made, and the fill comes last
// because it needs both the document and the controls.
bool CEditorDlg::OnInitDialog()
{
    // Without this test a second initialisation would save Caption as the game's look-up, and
    // Caption would then call itself without end for an id it does not know.
    if (g_pfnControlCaptionText != &Caption) {
        s_pfnGameCaptions = g_pfnControlCaptionText;
        g_pfnControlCaptionText = &Caption;
    }
    // The game's tips belong to its own controls of the same numbers: the
    // editor's own say what its bottom buttons do.
    g_pfnControlToolTipText = &EditorControlToolTip;
    BuildBackground();
    if (!m_pSelection)
        m_pSelection = MakeEditorSelection(240);
    CXClient::OnInitDialog();
    // The game object built the database code; the document loads into it
    // once, with the progress box over the screen while it does.
    const bool bLoading = !m_pDocument;
    if (bLoading) {
        m_Progress.Begin(0, 14, 1, 161);
        m_Progress.Step(156);
        m_Progress.StepIt();
        auto* pGame = GetRunningGame();
        if (pGame && pGame->GetDatabase()) {
            m_pDocument = std::make_unique<CEditorDocument>(*pGame->GetDatabase());
            if (!m_pDocument->Load(m_DatabasePath, m_LoadMessage, &m_Progress))
                DebugLog(0, "[CEditorDlg::OnInitDialog] %s", m_LoadMessage.c_str());
            // Without the fixed tables the editor cannot go on: OnEndPopup quits the program once
            // the notice is closed.
            m_bQuitAfterNotice = !pGame->GetDatabase()->AreFixedTablesLoaded();
        } else {
            m_LoadMessage = EditorText(319);
            m_bQuitAfterNotice = true;
        }
        if (!m_LoadMessage.empty()) {
            BuildBackground();
            RestoreBackground(0, 0, Width(), Height());
        }
    }
    AddControls();
    ShowAllControls(true);
    MarkChanged(false);
    if (bLoading) {
        // One step for each of the three figures' spin buttons just made.
        for (int i = 0; i < 3; ++i)
            m_Progress.StepIt();
        m_Progress.Step(160);
        m_Progress.StepIt();
        m_Progress.End();
    }
    // One call fills everything, since each fill ends by running the handler of its first selected
    // row.
    FillCountryList();
    // Told last, so the notice stands over a finished screen.
    if (!m_LoadMessage.empty())
        Notify(149, m_LoadMessage);
    return true;
}

void CEditorDlg::OnDestroy()
{
    // These hold plain pointers into the database, so they are dropped when the screen goes and
    // read afresh by the next fill.
    m_Countries.clear();
    m_Clubs.clear();
    m_Squad.clear();
    // Removing the field that has the keys ends its edit while the other
    // fields are already gone: the program's end checks nothing.
    m_bFilling = true;
    CXClient::OnDestroy();
    m_bFilling = false;
}

void CEditorDlg::MarkChanged(bool bChanged)
{
    m_bChanged = bChanged;
    UpdateApply();
}

void CEditorDlg::UpdateApply()
{
    if (auto* pButton = static_cast<CXButton*>(FindControl(kApply)))
        pButton->Enable(!m_pClub || !m_bChanged || !FirstRefusal().empty());
}

std::string CEditorDlg::FieldText(uint32_t dwID) const
{
    const auto* pEdit = static_cast<const CXEdit*>(FindControl(dwID));
    return pEdit ? pEdit->Text() : "";
}

// An empty or absent field counts as 0, which makes the date incomplete and not an error here. The
// fields take two, two and four digits, so the values fit the record's narrower types.
DATERECORD CEditorDlg::ShownBirthDate() const
{
    auto number = [&](uint32_t dwID) {
        const auto* pEdit = static_cast<const CXEdit*>(FindControl(dwID));
        return pEdit && *pEdit->Text() ? pEdit->ReadNumber() : 0;
    };
    DATERECORD birth;
    birth.byDay = static_cast<uint8_t>(number(kBirthDay));
    birth.byMonth = static_cast<uint8_t>(number(kBirthMonth));
    birth.wYear = static_cast<uint16_t>(number(kBirthYear));
    return birth;
}

// Gives the reason a field's text cannot be stored, or an empty string when it can. Except for the
// club's two names, text equal to the stored value is accepted without a check, so a database
// whose old value breaks today's limits can still be edited elsewhere.
std::string CEditorDlg::Refusal(uint32_t dwID) const
{
    if (!m_pClub || !m_pDocument || (IsManagerField(dwID) && !m_pManager))
        return std::string();
    const std::string text = FieldText(dwID);
    switch (dwID) {
    case kLongName:
    case kShortName:
        return CEditorDocument::NameRefusal(text);
    case kFirstName:
        return text == m_pManager->m_pszFirstName ? std::string() : CEditorDocument::NameRefusal(text);
    case kLastName:
        return text == m_pManager->m_pszLastName ? std::string() : CEditorDocument::NameRefusal(text);
    case kReputation:
        // If 120 is stored and still shown, it passes; once the text differs from the stored
        // number it has to lie within 0 to 100.
        return text == std::to_string(m_pClub->m_byReputation) ? std::string()
                                                               : CEditorDocument::FigureRefusal(text, 0, 100);
    case kManagerReputation:
        return text == std::to_string(m_pManager->m_byRating) ? std::string()
                                                              : CEditorDocument::FigureRefusal(text, 0, 100);
    case kRating:
        return text == std::to_string(m_pClub->m_bySupportLevel)
                   ? std::string()
                   : CEditorDocument::FigureRefusal(text, 0, CEditorDocument::kMaxClubRating);
    case kBirthDay:
    case kBirthMonth:
    case kBirthYear:
        // A date is judged as a whole, so all three fields give the same answer, and FirstRefusal
        // meets it at the day. The stored date goes along for comparison.
        return m_pDocument->BirthDateRefusal(ShownBirthDate(), m_pManager->m_DateOfBirth, CEditorDocument::kManagerAges);
    default:
        return std::string();
    }
}

// Stops at the first field that refuses, in the order of kStoredFields, so the user is told about
// one field at a time.
std::string CEditorDlg::FirstRefusal() const
{
    for (uint32_t dwID : kStoredFields) {
        std::string refusal = Refusal(dwID);
        if (!refusal.empty())
            return refusal;
    }
    return std::string();
}

void CEditorDlg::Notify(int nTitle, const std::string& text) { m_Notice.Ask(EditorText(nTitle), text, false, 0); }

// Reads the countries from the document, shows them by name and selects the first. Without a
// loaded document the list stays empty and the fills below it show an empty screen.
void CEditorDlg::FillCountryList()
{
    auto* pCombo = static_cast<CXComboBox*>(FindControl(kCountry));
    if (!pCombo)
        return;
    m_bFilling = true;
    pCombo->ResetContent();
    m_Countries = m_pDocument && m_pDocument->IsLoaded() ? m_pDocument->GetCountries() : std::vector<CCountryDatabase*>();
    // A sorted drop-down: by name, each row holding its country's index.
    std::vector<int> order(m_Countries.size());
    // The indices are sorted and m_Countries is left as it is. With Spain at 0 and France at 1 the
    // order becomes 1, 0, so row 0 shows France and carries 1 as its item data. A row number must
    // therefore never be used on m_Countries directly; equal names keep the document's order.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return RowBefore(m_Countries[static_cast<size_t>(a)]->GetName(), m_Countries[static_cast<size_t>(b)]->GetName());
    });
    pCombo->SetAutoRedraw(false);
    for (int nIndex : order) {
        pCombo->AddString(kEditorRowText, "%s", m_Countries[static_cast<size_t>(nIndex)]->GetName());
        pCombo->SetItemData(pCombo->GetCount() - 1, static_cast<uint32_t>(nIndex));
    }
    pCombo->SetAutoRedraw(true);
    CPlayerDlg::SelectQuietly(pCombo, 0);
    m_bFilling = false;
    // The selection above was made quietly, so the handler is called by hand, after m_bFilling is
    // cleared.
    OnCountrySelected();
}

// Translates the chosen row into a country through its item data; an empty drop-down leaves none,
// and the club list is then asked for with a null country.
void CEditorDlg::OnCountrySelected()
{
    auto* pCombo = static_cast<CXComboBox*>(FindControl(kCountry));
    m_pCountry = nullptr;
    if (pCombo && pCombo->GetSelection() >= 0 && pCombo->GetSelection() < pCombo->GetCount())
        m_pCountry = m_Countries[static_cast<size_t>(pCombo->GetItemData(pCombo->GetSelection()))];
    FillClubList(-1);
}

// Takes an index into m_Clubs, not a row, and finds the row that index gets after sorting; -1
// matches nothing and selects the first row. The index is used on the list as just read again, so
// a caller that keeps a club selected relies on GetClubs giving the clubs in the same order as
// before.
void CEditorDlg::FillClubList(int nSelectClub)
{
    auto* pList = static_cast<CXListBox*>(FindControl(kClubs));
    if (!pList)
        return;
    m_bFilling = true;
    pList->StartRefill();
    m_Clubs = m_pDocument ? m_pDocument->GetClubs(m_pCountry) : std::vector<CClubDatabase*>();
    std::vector<int> order(m_Clubs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return RowBefore(m_Clubs[static_cast<size_t>(a)]->GetName(), m_Clubs[static_cast<size_t>(b)]->GetName());
    });
    int nSelectRow = 0;
    for (int nIndex : order) {
        if (nIndex == nSelectClub)
            nSelectRow = pList->GetCount();
        pList->AddString(kEditorRowText, "%s", m_Clubs[static_cast<size_t>(nIndex)]->GetName());
        pList->SetItemData(pList->GetCount() - 1, static_cast<uint32_t>(nIndex));
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    if (pList->GetCount() > 0) {
        pList->SetSelection(nSelectRow);
        // Leaves up to four rows visible above the selected one: row 10 scrolls to row 6, row 2 to
        // the top.
        pList->Scroll(LISTSCROLL_TO_ROW, std::max(0, nSelectRow - 4));
    }
    pList->Redraw();
    m_bFilling = false;
    OnClubSelected();
}

// Moves the whole right side to the chosen club: fields, manager, squad and player. ApplyChanges
// also reaches it through FillClubList, which is how the fields come to show what was really
// stored.
void CEditorDlg::OnClubSelected()
{
    auto* pList = static_cast<CXListBox*>(FindControl(kClubs));
    m_pClub = nullptr;
    m_pManager = nullptr;
    if (pList && pList->GetSelection() >= 0 && pList->GetSelection() < pList->GetCount())
        m_pClub = m_Clubs[static_cast<size_t>(pList->GetItemData(pList->GetSelection()))];
    m_pManager = m_pClub ? m_pClub->GetManager() : nullptr;
    ShowClub();
    ShowManager();
    FillPlayerList();
    OnPlayerSelected();
    // Comes last: the fields now show stored values, so whatever was typed for the club before no
    // longer counts as a change.
    MarkChanged(false);
}

void CEditorDlg::ShowClub()
{
    // SetText would otherwise reach OnEditChange and mark the club as changed merely for being
    // shown.
    m_bFilling = true;
    const struct {
        uint32_t dwID;
        const char* pszText;
    } texts[] = {{kLongName, m_pClub ? m_pClub->GetName() : ""}, {kShortName, m_pClub ? m_pClub->GetShortName() : ""}};
    for (const auto& text : texts)
        if (auto* pEdit = static_cast<CXEdit*>(FindControl(text.dwID)))
            pEdit->SetText("%s", text.pszText);
    // Without a club (nothing loaded) the figures are empty, not 0.
    const struct {
        uint32_t dwID;
        int nValue;
    } figures[] = {{kReputation, m_pClub ? m_pClub->m_byReputation : 0},
                   {kRating, m_pClub ? m_pClub->m_bySupportLevel : 0}};
    for (const auto& figure : figures)
        if (auto* pEdit = static_cast<CXEdit*>(FindControl(figure.dwID)))
            SetFigure(pEdit, m_pClub != nullptr, figure.nValue);
    m_bFilling = false;
}

void CEditorDlg::ShowManager()
{
    m_bFilling = true;
    const CManagerDatabase* p = m_pManager;
    static_cast<CXEdit*>(FindControl(kFirstName))->SetText("%s", p ? p->m_pszFirstName : "");
    static_cast<CXEdit*>(FindControl(kLastName))->SetText("%s", p ? p->m_pszLastName : "");
    // A club without a manager shows his figures empty, not 0.
    SetFigure(static_cast<CXEdit*>(FindControl(kBirthDay)), p != nullptr, p ? p->m_DateOfBirth.byDay : 0);
    SetFigure(static_cast<CXEdit*>(FindControl(kBirthMonth)), p != nullptr, p ? p->m_DateOfBirth.byMonth : 0);
    SetFigure(static_cast<CXEdit*>(FindControl(kBirthYear)), p != nullptr, p ? p->m_DateOfBirth.wYear : 0);
    SetFigure(static_cast<CXEdit*>(FindControl(kManagerReputation)), p != nullptr, p ? p->m_byRating : 0);
    // Without a manager there is no nationality to choose: the drop-down
    // opens empty instead of offering countries for nobody.
    auto* pNationality = static_cast<CXComboBox*>(FindControl(kNationality));
    // Nationalities count from 1 and the drop-down's rows from 0, so nationality 5 selects row 4.
    // ApplyChanges adds the 1 again, which works as long as the rows keep that order.
    if (p)
        CPlayerDlg::FillCountryCombo(pNationality, p->m_byNationality - 1);
    else if (pNationality)
        pNationality->ResetContent();
    m_bFilling = false;
}

// Lists the squad and selects its first row, but does not set m_pPlayer. Each caller runs
// OnPlayerSelected afterwards, or m_pPlayer would still point to the player chosen before.
void CEditorDlg::FillPlayerList()
{
    auto* pList = static_cast<CXListBox*>(FindControl(kPlayers));
    if (!pList)
        return;
    m_bFilling = true;
    pList->StartRefill();
    m_Squad = m_pDocument ? m_pDocument->GetSquad(m_pClub) : std::vector<CPlayerDatabase*>();
    std::vector<std::string> names(m_Squad.size());
    std::vector<int> order(m_Squad.size());
    // The full names are built once and serve both the sorting and the rows; the comparison sees
    // the text exactly as it is shown, first name first.
    for (size_t i = 0; i < m_Squad.size(); ++i) {
        names[i] = std::string(m_Squad[i]->m_pszFirstName) + " " + m_Squad[i]->m_pszLastName;
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return RowBefore(names[static_cast<size_t>(a)], names[static_cast<size_t>(b)]); });
    for (int nIndex : order) {
        pList->AddString(kEditorRowText, "%s", names[static_cast<size_t>(nIndex)].c_str());
        pList->SetItemData(pList->GetCount() - 1, static_cast<uint32_t>(nIndex));
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    if (pList->GetCount() > 0)
        pList->SetSelection(0);
    pList->Scroll(LISTSCROLL_TO_ROW, 0);
    pList->Redraw();
    m_bFilling = false;
}

// Sets m_pPlayer from the row's item data, or to null when no row is selected, which makes
// OnEditPlayer do nothing.
void CEditorDlg::OnPlayerSelected()
{
    auto* pList = static_cast<CXListBox*>(FindControl(kPlayers));
    m_pPlayer = nullptr;
    m_nPlayerRow = pList ? pList->GetSelection() : -1;
    if (pList && m_nPlayerRow >= 0 && m_nPlayerRow < pList->GetCount())
        m_pPlayer = m_Squad[static_cast<size_t>(pList->GetItemData(m_nPlayerRow))];
}

void CEditorDlg::OnEditPlayer()
{
    if (m_pPlayer && m_pDocument)
        m_PlayerDlg.Edit(m_pDocument.get(), m_pPlayer);
}

// Stores the shown club and manager in the document, not in a file. It returns false only after
// telling a refusal; having no club or document counts as success, so that a save can go on.
bool CEditorDlg::ApplyChanges()
{
    if (!m_pClub || !m_pDocument)
        return true;
    const std::string refusal = FirstRefusal();
    if (!refusal.empty()) {
        Notify(149, refusal);
        return false;
    }
    auto number = [&](uint32_t dwID) { return static_cast<CXEdit*>(FindControl(dwID))->ReadNumber(); };
    bool bNames = m_pDocument->ApplyClub(m_pClub, FieldText(kLongName), FieldText(kShortName), number(kReputation),
                                         number(kRating));
    if (m_pManager) {
        // With no row selected GetSelection gives -1 and the number stored is 0.
        const int nNationality = static_cast<CXComboBox*>(FindControl(kNationality))->GetSelection() + 1;
        // ApplyManager stands before the && on purpose: written after bNames it would be skipped
        // whenever the club's part had failed, and the manager would not be stored.
        bNames = m_pDocument->ApplyManager(m_pManager, FieldText(kFirstName), FieldText(kLastName),
                                           ShownBirthDate(), number(kManagerReputation), nNationality) &&
                 bNames;
    }
    // The renamed club keeps its place in the sorted list by its new name.
    const auto it = std::find(m_Clubs.begin(), m_Clubs.end(), m_pClub);
    FillClubList(it == m_Clubs.end() ? -1 : static_cast<int>(it - m_Clubs.begin()));
    // A name the dictionary cannot take: the list filled again shows the
    // manager as stored.
    if (!bNames)
        Notify(149, EditorText(155));
    return true;
}

void CEditorDlg::OnApply()
{
    if (ApplyChanges())
        MarkChanged(false);
}

// Saves in two steps: the fields are applied and the picker opened here, and OnEndPopup calls
// SaveToDatabase once a path is chosen. After a cancelled picker the changes remain in the
// document, unsaved.
void CEditorDlg::OnSave()
{
    if (!m_pDocument || !m_pDocument->IsLoaded()) {
        Notify(144, m_LoadMessage.empty() ? std::string(EditorText(318)) : m_LoadMessage);
        return;
    }
    // The shown club and manager are stored with the save: a field that
    // refuses its text is put right first.
    const std::string refusal = FirstRefusal();
    if (!refusal.empty()) {
        Notify(149, refusal);
        return;
    }
    if (!ApplyChanges())
        return;
    MarkChanged(false);
    // One choice, the database; its dictionaries go beside it, and the
    // picker asks once before replacing any of the three.
    const std::string initial = (std::filesystem::current_path() / plat::resolvePath(m_DatabasePath)).string();
    if (!m_FilePicker.Ask(165, 148, initial, ".bin", {}, &DictionariesBeside))
        DebugLog(0, "[CEditorDlg::OnSave] the picker cannot open; nothing is saved");
}

void CEditorDlg::OnQuit()
{
    // With nothing typed and nothing stored since the last save there is
    // nothing to lose: the editor closes without asking.
    if (!m_bChanged && (!m_pDocument || !m_pDocument->HasUnsavedChanges())) {
        plat::postQuitMessage(0);
        return;
    }
    m_Question.Ask(EditorText(143), EditorText(145), true, kAskQuit);
}

// Every popup of this screen ends here and is told apart by its address. The notice is looked at
// first, since closing it may have to end the program.
void CEditorDlg::OnEndPopup(CXPopup* pPopup)
{
    if (pPopup == &m_Notice && m_bQuitAfterNotice) {
        plat::postQuitMessage(0);
        return;
    }
    if (pPopup == &m_FilePicker) {
        // A cancel ends the save with nothing written.
        if (m_FilePicker.WasChosen())
            SaveToDatabase(m_FilePicker.GetPath());
        return;
    }
    if (pPopup == &m_PlayerDlg) {
        // The names and numbers may have changed: the squad is shown again.
        if (m_PlayerDlg.WasStored())
            FillPlayerList();
        OnPlayerSelected();
        return;
    }
    // Past this point only a question answered with yes counts; its tag says which question it
    // was.
    if (pPopup != &m_Question || m_Question.GetAnswer() != CEditorMessageBox::ANSWER_YES)
        return;
    if (m_Question.GetTag() == kAskQuit) {
        MarkChanged(false);
        plat::postQuitMessage(0);
    }
}

void CEditorDlg::SaveToDatabase(const std::string& database)
{
    const std::vector<std::string> dictionaries = DictionariesBeside(database);
    std::error_code error;
    // Makes the Names folder when it is missing. The call with an error code does not throw, so a
    // failure here leaves the report to Save, whose result decides the message.
    std::filesystem::create_directories(std::filesystem::path(dictionaries[0]).parent_path(), error);
    m_Progress.Begin(0, 8, 1, 166);
    std::string failed;
    // The order of the arguments is first names, last names, database; on failure Save fills the
    // text that is added to the message.
    const bool bSaved = m_pDocument->Save(dictionaries[0], dictionaries[1], database, failed, &m_Progress);
    m_Progress.End();
    if (bSaved)
        Notify(144, EditorText(160));
    else
        Notify(144, std::string(EditorText(147)) + " " + failed);
}

void CEditorDlg::OnClicked(uint32_t dwID)
{
    CXClient::OnClicked(dwID);
    // Six ids belong to three figures. For 1303 the offset is 3, halved to 1, which is the rating;
    // the odd and even id of a pair reach the same field.
    if (dwID >= kSpinBase && dwID < kSpinBase + 6) {
        // The spin steps past the figure's ends; the figure stops at them.
        if (auto* pEdit = static_cast<CXEdit*>(FindControl(kSpunFigures[(dwID - kSpinBase) / 2]))) {
            const int nValue = pEdit->ReadNumber();
            if (nValue < pEdit->m_nMinimum || nValue > pEdit->m_nMaximum) {
                // Writing the bounded value back, 101 to 100 for a reputation, is not typing, so
                // the change notice is held off; the click itself is marked as a change below.
                m_bFilling = true;
                pEdit->SetText("%d", std::clamp(nValue, pEdit->m_nMinimum, pEdit->m_nMaximum));
                m_bFilling = false;
            }
        }
        MarkChanged(true);
        return;
    }
    switch (dwID) {
    case kLongName:
    case kShortName:
    case kReputation:
    case kRating:
    case kFirstName:
    case kLastName:
    case kBirthDay:
    case kBirthMonth:
    case kBirthYear:
    case kManagerReputation:
        // Enter in a field presses the default button, the apply button;
        // a field that refuses its text says why instead.
        if (m_bChanged)
            OnApply();
        break;
    case kEditPlayer:
        OnEditPlayer();
        break;
    case kApply:
        OnApply();
        break;
    case kSave:
        OnSave();
        break;
    case kQuit:
        OnQuit();
        break;
    case kAbout:
        m_About.Show();
        break;
    default:
        break;
    }
}

// Ignores the selections the fills make themselves; those call the matching handler on their own
// when they are done. The nationality is the one choice here that changes data and does not merely
// show other data.
void CEditorDlg::OnSelChange(uint32_t dwID)
{
    if (m_bFilling)
        return;
    if (dwID == kCountry)
        OnCountrySelected();
    else if (dwID == kClubs)
        OnClubSelected();
    else if (dwID == kPlayers)
        OnPlayerSelected();
    else if (dwID == kNationality)
        MarkChanged(true);
}

void CEditorDlg::OnDoubleClicked(uint32_t dwID)
{
    if (dwID != kPlayers)
        return;
    // Reads the selection again first, so the player edited is the one in the row just clicked.
    OnPlayerSelected();
    OnEditPlayer();
}

void CEditorDlg::OnEditChange(CXControl* pControl)
{
    // Fills set text through the same controls, and such changes must not count as the user's.
    if (m_bFilling || !pControl)
        return;
    switch (pControl->m_dwID) {
    case kLongName:
    case kShortName:
    case kFirstName:
    case kLastName:
    case kReputation:
    case kRating:
    case kManagerReputation:
    case kBirthDay:
    case kBirthMonth:
    case kBirthYear:
        MarkChanged(true);
        break;
    default:
        break;
    }
}

// Checks a field when the user leaves it. The text is not put back or stored; a refusal is just
// told, at once or when the mouse button comes up.
void CEditorDlg::OnEditEnd(uint32_t dwID)
{
    if (m_bFilling)
        return;
    UpdateApply();
    // A day its month lacks may be a date half typed (the 31st before its
    // month): it is told when Enter or a save asks to store it.
    if (IsBirthDateField(dwID) && !CEditorDocument::IsCalendarDate(ShownBirthDate()))
        return;
    const std::string refusal = Refusal(dwID);
    if (refusal.empty())
        return;
    // The field may be left by a mouse press on another control. A notice opened now would come
    // between press and release, so the field is remembered and OnLButtonUp tells it.
    if (m_bLeftButtonDown)
        m_dwRefusedField = dwID;
    else
        Notify(149, refusal);
}

void CEditorDlg::OnLButtonUp(uint32_t flags, int x, int y)
{
    CXClient::OnLButtonUp(flags, x, y);
    // Read and cleared in one step, so a refusal is told once. The base class has handled the
    // release by then, and the text is tested again as it stands now.
    const uint32_t dwID = std::exchange(m_dwRefusedField, 0);
    // The press may have put the field right (another club shown).
    const std::string refusal = dwID ? Refusal(dwID) : std::string();
    if (!refusal.empty())
        Notify(149, refusal);
}

void CEditorDlg::OnChar(uint32_t key, uint32_t repeat, uint32_t flags)
{
    auto* pList = dynamic_cast<CXListBox*>(m_pFocused);
    // Takes over printable one-byte characters, and just for the club and player lists; spaces,
    // control keys and other focus go to the base class.
    if (!pList || (pList->m_dwID != kClubs && pList->m_dwID != kPlayers) || key <= ' ' || key > 0xFF) {
        CXClient::OnChar(key, repeat, flags);
        return;
    }
    // From the row after the chosen one round to it, by the letter each row
    // is filed under in the lists' order, so "E" finds "Émile" too.
    const char szKey[2] = {static_cast<char>(key), 0};
    const int nLetter = NameFilingLetter(szKey);
    if (nLetter == 0)
        return;
    const int nCount = pList->GetCount();
    const int nFrom = pList->GetSelection();
    for (int i = 1; i <= nCount; ++i) {
        // With 5 rows and row 3 chosen the search visits 4, 0, 1, 2 and 3. With nothing chosen,
        // -1, it starts at row 0; adding nCount keeps the sum from going negative. Pressing a
        // letter again thus steps through its rows.
        const int nRow = (nFrom + i + nCount) % nCount;
        const CXListBox::Row* pRow = pList->GetRow(nRow);
        if (!pRow || NameFilingLetter(pRow->szText) != nLetter)
            continue;
        // The search came round to the chosen row itself: no other row has this letter, and
        // showing the same club again would drop what was typed.
        if (nRow != nFrom) {
            pList->SetSelection(nRow);
            // Scrolls only when the row found lies outside the visible part, so the list does not
            // jump needlessly.
            if (nRow < pList->GetFirstVisible() || nRow >= pList->GetFirstVisible() + pList->RowsPerView())
                pList->Scroll(LISTSCROLL_TO_ROW, nRow);
            OnSelChange(pList->m_dwID);
        }
        return;
    }
}

void CEditorDlg::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    // Escape asks as the quit button does.
    if (key == plat::VK_ESCAPE)
        OnQuit();
    else
        CXClient::OnKeyDown(key, repeat, flags);
}
