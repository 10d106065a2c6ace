/*
 * Lets the user edit one player in a popup and hands the result to the document. Edit remembers
 * the player and opens the popup, OnInitDialog builds the controls, and ShowPlayer fills them from
 * the record. Changes by the user go through MarkChanged to UpdateStore, while m_bShowing silences
 * the handlers when the code itself fills or removes fields. StorePlayer writes everything at once
 * after FirstRefusal finds no objection, except that a shirt number may be swapped with a
 * team-mate as soon as its field is left.
 */
#include "editor/CPlayerDlg.h"

#include "editor/CEditorDocument.h"
#include "editor/EditorLook.h"
#include "editor/EditorTexts.h"

#include "world/people/CNameDictionary.h"
#include "world/people/NationalityTable.h"
#include "world/people/CPlayerDatabase.h"
#include "shell/CTableText.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/ClientText.h"
#include "xframework/DrawingFunctions.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace {

constexpr int kWidth = 640;
// The table-text set of the country names, by country id.
constexpr int kCountryNameSet = 92;
constexpr int kHeight = 470;

enum : uint32_t {
    kFirstName = 1003,
    kLastName = 1006,
    kBirthDay = 1023,
    kBirthMonth = 1123,
    kBirthYear = 1124,
    kNationality = 1026,
    kShirt = 1027,
    kPosition = 1110,
    kRole = 1112,
    kOk = EDITOR_BUTTON_PLAYER_OK,
    kCancel = EDITOR_BUTTON_PLAYER_CANCEL,
    kApply = EDITOR_BUTTON_APPLY,
    // The drop-downs' hidden scroll bars.
    kNationalityBar = 1221,
    kPositionBar = 1224,
    kRoleBar = 1227,
};

// What a record can hold: a database with a position or role past these
// ("any") is refused by the game, so none is offered.
const char* const kPositions[] = {"Goalkeeper", "Defender", "Midfielder", "Attacker"};
// Row numbers are used directly as the stored role, as with the positions above, so the order of
// the entries matters: row 0 is the goalkeeper and row 15 the striker.
const char* const kRoles[] = {"GoalKeeper",         "Sweeper",          "Left Back",          "Centre Back",
                              "Right Back",         "Left Wing Back",   "Right Wing Back",    "Defensive Midfielder",
                              "Left Midfielder",    "Central Midfielder", "Right Midfielder", "Attacking Midfielder",
                              "Left Winger",        "Right Winger",     "Centre Forward",     "Striker"};
static_assert(std::size(kPositions) == PLAYER_POSITION_COUNT && std::size(kRoles) == PLAYER_ROLE_COUNT);

// The fields a change stores, in the order their refusals are told.
const uint32_t kStoredFields[] = {kFirstName, kLastName, kBirthDay, kBirthMonth, kBirthYear, kShirt};

// Replaces the whole list, then selects nRow. The names go through "%s", so a percent sign in one
// is not taken as a format.
void FillCombo(CXComboBox* pCombo, const char* const* ppszNames, int nCount, int nRow)
{
    if (!pCombo)
        return;
    pCombo->StartRefill();
    for (int i = 0; i < nCount; ++i)
        pCombo->AddString(kEditorRowText, "%s", ppszNames[i]);
    pCombo->SetAutoRedraw(true);
    CPlayerDlg::SelectQuietly(pCombo, nRow);
}

}  // namespace

CPlayerDlg::CPlayerDlg()
{
    SetClientRect((800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight);
    m_rcTitle = {0, 0, kWidth, 26};
}

// A row outside the list is ignored: a nationality of 0, which ShowPlayer turns into row -1,
// selects nothing here.
void CPlayerDlg::SelectQuietly(CXComboBox* pCombo, int nRow)
{
    if (!pCombo || nRow < 0 || nRow >= pCombo->GetCount())
        return;
    pCombo->SetSelection(nRow);
    pCombo->Scroll(LISTSCROLL_TO_ROW, nRow);
    pCombo->Redraw();
}

void CPlayerDlg::FillCountryCombo(CXComboBox* pCombo, int nRow)
{
    // The game's own country names in the system's language where it has
    // one, else in the game's.
    static CTableText s_Countries;
    // The table is static and kept between calls; as long as it is not loaded, each call tries
    // again.
    if (!s_Countries.IsLoaded())
        s_Countries.LoadLanguage(SystemLanguage());
    // Both arrays are static, and the second points into the first. The pointers are taken anew in
    // each pass, since assigning a string may move its text.
    static std::string s_Names[NATIONALITY_COUNT];
    static const char* s_pNames[NATIONALITY_COUNT];
    for (int i = 0; i < NATIONALITY_COUNT; ++i) {
        // Text numbers start at 1 and rows at 0, so row 4 asks for text 5. A country without a
        // name in either table still gets a numbered row; leaving it out would shift the countries
        // after it.
        const char* pszName = s_Countries.GetTableText(kCountryNameSet, i + 1);
        if (!pszName || !*pszName)
            pszName = GetTableText(kCountryNameSet, i + 1);
        if (pszName && *pszName) {
            s_Names[i] = pszName;
        } else {
            char szName[32];
            std::snprintf(szName, sizeof szName, "Nationalit\xe9 %d", i + 1);
            s_Names[i] = szName;
        }
        s_pNames[i] = s_Names[i].c_str();
    }
    FillCombo(pCombo, s_pNames, NATIONALITY_COUNT, nRow);
}

void CPlayerDlg::FillPositionCombo(CXComboBox* pCombo, int nRow) { FillCombo(pCombo, kPositions, PLAYER_POSITION_COUNT, nRow); }

void CPlayerDlg::FillRoleCombo(CXComboBox* pCombo, int nRow) { FillCombo(pCombo, kRoles, PLAYER_ROLE_COUNT, nRow); }

// Refused while the popup is open, as the fields on show would then belong to another player than
// m_pPlayer. Both pointers are only borrowed and have to stay valid until the popup closes.
bool CPlayerDlg::Edit(CEditorDocument* pDocument, CPlayerDatabase* pPlayer)
{
    if (!pDocument || !pPlayer || IsOnStack())
        return false;
    m_pDocument = pDocument;
    m_pPlayer = pPlayer;
    m_bStored = false;
    // Centred anew at each opening, at 80, 65 on the 800 by 600 screen.
    SetClientRect((800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight);
    return Open();
}

// The casts here and in Combo are unchecked: an id has to go to the accessor that matches its
// control's kind. Before OnInitDialog has added the controls there is nothing to find.
CXEdit* CPlayerDlg::Edit(uint32_t dwID) const { return static_cast<CXEdit*>(FindControl(dwID)); }
CXComboBox* CPlayerDlg::Combo(uint32_t dwID) const { return static_cast<CXComboBox*>(FindControl(dwID)); }

bool CPlayerDlg::OnInitDialog()
{
    // Entry i labels attribute i, so this order has to follow that of m_awAttributes.
    static const int kRatingTexts[PLAYER_ATTRIBUTE_COUNT] = {121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
                                                             132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 106};
    // Rebuilt at each opening because the ratings are painted into it and belong to one player.
    // ShowPlayer refills the controls but does not repaint these figures.
    delete m_pBackground;
    m_pBackground = MakeEditorBackground(*this, kEditorBackground);
    if (m_pBackground) {
        plat::DeviceContext* pDC = m_pBackground->m_pSurface->getDC();
        DrawRectOutline(pDC, 0, 0, Width(), Height(), kEditorFrame, 1);
        DrawFilledRect(pDC, 1, 1, Width() - 1, 26, kEditorPanel);
        pDC->setBkMode(plat::TRANSPARENT);
        pDC->selectFont(g_hSmallBoldFont);
        DrawTextF(pDC, 10, 6, kEditorHeading, "%s", EditorText(119));
        DrawEditorGroup(pDC, 12, 40, 524, 458, EditorText(107));
        // The names have a row of their own, wide enough for the longest
        // name a dictionary holds.
        DrawEditorLabel(pDC, 26, 58, EditorText(105));
        DrawEditorLabel(pDC, 26, 88, EditorText(108));
        DrawEditorLabel(pDC, 290, 88, EditorText(112));
        DrawEditorLabel(pDC, 26, 118, EditorText(109));
        DrawEditorLabel(pDC, 290, 118, EditorText(174));
        DrawEditorLabel(pDC, 26, 148, EditorText(173));
        DrawEditorGroup(pDC, 24, 178, 512, 446, EditorText(118));
        // The ratings are shown, not edited: whole numbers of their hundredths,
        // lined up on the right.
        for (int i = 0; i < PLAYER_ATTRIBUTE_COUNT; ++i) {
            // Ratings run down columns of eight: number 10 falls in column 1, row 2, at x 196 and
            // y 256.
            const int x = 36 + (i / 8) * 160, y = 194 + (i % 8) * 31;
            DrawEditorLabel(pDC, x, y, EditorText(kRatingTexts[i]));
            pDC->selectFont(g_hSmallBoldFont);
            pDC->setTextColor(kEditorHeading);
            char szValue[16];
            // The division drops the fraction instead of rounding, so 7499 shows as 74.
            std::snprintf(szValue, sizeof szValue, "%d", m_pPlayer ? m_pPlayer->m_awAttributes[i] / 100 : 0);
            plat::Rect rc{x + 100, y, x + 130, y + 16};
            pDC->drawText(szValue, -1, &rc, plat::DT_RIGHT | plat::DT_SINGLELINE);
        }
        m_pBackground->m_pSurface->releaseDC(pDC);
    }
    CXPopup::OnInitDialog();

    const EDITORDATEFIELDS birth = EditorDateFields(100);
    const struct {
        uint32_t dwID;
        int x, y, nWidth, nMaxLength;
        bool bNumeric;
    } edits[] = {
        {kFirstName, 100, 56, 200, static_cast<int>(CNameDictionary::kMaxNameLength), false},
        {kLastName, 304, 56, 200, static_cast<int>(CNameDictionary::kMaxNameLength), false},
        {kBirthDay, birth.nDayX, 86, 26, 2, true},
        {kBirthMonth, birth.nMonthX, 86, 26, 2, true},
        {kBirthYear, birth.nYearX, 86, 44, 4, true},
        {kShirt, 400, 86, 36, 2, true},
    };
    for (const auto& field : edits)
        AddEditorEdit(*this, field.dwID, field.x, field.y, field.nWidth, field.nMaxLength, field.bNumeric);
    // Tab follows the order of this list, which leaves out the drop-downs.
    ChainEditorTabs(*this, {kFirstName, kLastName, kBirthDay, kBirthMonth, kBirthYear, kShirt});
    // The role box is as wide as its longest role. A drop-down's text starts
    // higher than an edit field's: its box sits at its label's height.
    const struct {
        uint32_t dwID, dwBarID;
        int x, y, nWidth, nDrop;
    } combos[] = {{kNationality, kNationalityBar, 100, 118, 160, 300},
                  {kPosition, kPositionBar, 360, 118, 146, 100},
                  {kRole, kRoleBar, 100, 148, 190, 290}};
    // Made at the first opening and kept for later ones. The drop-downs share it through a bare
    // pointer, so it has to outlive them.
    if (!m_pSelection)
        m_pSelection = MakeEditorSelection(240);
    for (const auto& field : combos)
        AddEditorCombo(*this, field.dwID, field.dwBarID, field.x, field.y, field.nWidth, field.nDrop,
                       m_pSelection.get());
    for (const auto& button : {std::pair{kOk, 40}, std::pair{kCancel, 74}, std::pair{kApply, 108}})
        AddEditorButton(*this, button.first, 540, button.second);
    ShowAllControls(true);
    // Has to follow the creation of the controls, since it uses the fields without checking that
    // they exist.
    ShowPlayer();
    return true;
}

// m_bShowing makes OnEditEnd return at once, before it reads any field through Edit.
void CPlayerDlg::OnDestroy()
{
    // Removing the field that has the keys ends its edit while the other
    // fields are already gone: a popup closed by Escape or by the program's
    // end checks nothing.
    m_bShowing = true;
    CXPopup::OnDestroy();
    m_bShowing = false;
}

void CPlayerDlg::ShowPlayer()
{
    if (!m_pPlayer)
        return;
    // Setting texts and rows can look like input by the user. The flag keeps the handlers from
    // marking a change, and from checking a mix of old and new values, until all the fields are
    // filled.
    m_bShowing = true;
    Edit(kFirstName)->SetText("%s", m_pPlayer->m_pszFirstName);
    Edit(kLastName)->SetText("%s", m_pPlayer->m_pszLastName);
    Edit(kBirthDay)->SetText("%d", m_pPlayer->m_DateOfBirth.byDay);
    Edit(kBirthMonth)->SetText("%d", m_pPlayer->m_DateOfBirth.byMonth);
    Edit(kBirthYear)->SetText("%d", m_pPlayer->m_DateOfBirth.wYear);
    Edit(kShirt)->SetText("%d", m_pPlayer->m_bySquadNumber);
    // Nationalities are stored from 1 and rows count from 0: nationality 5 is row 4, and
    // StorePlayer adds the 1 back. Positions and roles need no such shift.
    FillCountryCombo(Combo(kNationality), m_pPlayer->m_byNationality - 1);
    FillPositionCombo(Combo(kPosition), m_pPlayer->m_byPosition);
    FillRoleCombo(Combo(kRole), m_pPlayer->m_byRole);
    m_bShowing = false;
    MarkChanged(false);
}

void CPlayerDlg::MarkChanged(bool bChanged)
{
    m_bChanged = bChanged;
    UpdateStore();
}

void CPlayerDlg::UpdateStore()
{
    // Two facts count together: whether anything was changed, and whether a field would be
    // refused. The whole form is checked each time, as a fault in one field concerns the storing
    // of all.
    const bool bDisable = !m_bChanged || !FirstRefusal().empty();
    for (uint32_t dwID : {static_cast<uint32_t>(kOk), static_cast<uint32_t>(kApply)})
        if (auto* pButton = static_cast<CXButton*>(FindControl(dwID)))
            pButton->Enable(bDisable);
}

DATERECORD CPlayerDlg::ShownBirthDate() const
{
    // An empty field counts as 0. The fields take at most two digits for day and month and four
    // for the year, so 99 and 9999 are the largest values and the casts below lose nothing.
    auto number = [&](uint32_t dwID) { return *Edit(dwID)->Text() ? Edit(dwID)->ReadNumber() : 0; };
    DATERECORD birth;
    birth.byDay = static_cast<uint8_t>(number(kBirthDay));
    birth.byMonth = static_cast<uint8_t>(number(kBirthMonth));
    birth.wYear = static_cast<uint16_t>(number(kBirthYear));
    return birth;
}

// An empty result means the field may be stored. A name or shirt number that still reads as in the
// record passes unchecked, so an old value that breaks today's rules does not block other changes.
// The comparison is by text: "07" differs from a stored 7 and is checked. Day, month and year
// share one check, because only the whole date can be judged.
std::string CPlayerDlg::Refusal(uint32_t dwID) const
{
    if (!m_pPlayer || !m_pDocument || !Edit(dwID))
        return std::string();
    const std::string text = Edit(dwID)->Text();
    switch (dwID) {
    case kFirstName:
        return text == m_pPlayer->m_pszFirstName ? std::string() : CEditorDocument::NameRefusal(text);
    case kLastName:
        return text == m_pPlayer->m_pszLastName ? std::string() : CEditorDocument::NameRefusal(text);
    case kShirt:
        return text == std::to_string(m_pPlayer->m_bySquadNumber)
                   ? std::string()
                   : CEditorDocument::FigureRefusal(text, 0, CEditorDocument::kMaxShirtNumber);
    case kBirthDay:
    case kBirthMonth:
    case kBirthYear:
        return m_pDocument->BirthDateRefusal(ShownBirthDate(), m_pPlayer->m_DateOfBirth, CEditorDocument::kPlayerAges);
    default:
        return std::string();
    }
}

// Stops at the first objection, so a bad date, which all three of its fields would report, is told
// once.
std::string CPlayerDlg::FirstRefusal() const
{
    for (uint32_t dwID : kStoredFields) {
        std::string refusal = Refusal(dwID);
        if (!refusal.empty())
            return refusal;
    }
    return std::string();
}

// Takes the names as typed, which may differ from those in the record until they are stored.
std::string CPlayerDlg::DialogFullName() const
{
    return std::string(Edit(kFirstName)->Text()) + " " + Edit(kLastName)->Text();
}

// False means that a field was refused and nothing was handed to the document. Names the document
// does not take still give true, so OK closes the popup in that case too.
bool CPlayerDlg::StorePlayer()
{
    // Checked here as well as in UpdateStore, because Enter in a field gets here without either
    // button.
    const std::string refusal = FirstRefusal();
    if (!refusal.empty()) {
        m_Notice.Ask(EditorText(149), refusal, false, 0);
        return false;
    }
    const bool bNames = m_pDocument->ApplyPlayer(m_pPlayer, Edit(kFirstName)->Text(), Edit(kLastName)->Text(),
                                                 ShownBirthDate(), Combo(kNationality)->GetSelection() + 1,
                                                 Combo(kPosition)->GetSelection(), Combo(kRole)->GetSelection(),
                                                 Edit(kShirt)->ReadNumber());
    m_bStored = true;
    MarkChanged(false);
    if (!bNames) {
        // A name the dictionary cannot take: the fields show the record again.
        m_Notice.Ask(EditorText(149), EditorText(155), false, 0);
        ShowPlayer();
    }
    return true;
}

// More than a check: SwapShirtNumber may change the numbers at once, without waiting for OK. The
// result is the text to tell the user, or empty when no team-mate was involved.
std::string CPlayerDlg::CheckShirtNumber()
{
    const int nNumber = Edit(kShirt)->ReadNumber();
    // Read before the swap, because the message needs the number the player had until then.
    const int nOld = m_pPlayer->m_bySquadNumber;
    CPlayerDatabase* pMate = m_pDocument->SwapShirtNumber(m_pPlayer, DialogFullName(), nNumber);
    if (!pMate)
        return std::string();
    char szText[512];
    const std::string mate = std::string(pMate->m_pszFirstName) + " " + pMate->m_pszLastName;
    // The editor text serves as the format, so its placeholders have to be number, text, number,
    // text in this order: the new number, the mate, the old number, the player. A message over 511
    // bytes is cut.
    std::snprintf(szText, sizeof szText, EditorText(152), nNumber, mate.c_str(), nOld, DialogFullName().c_str());
    return szText;
}

// Any edit counts as a change, even one that types the old value back in.
void CPlayerDlg::OnEditChange(CXControl*)
{
    if (!m_bShowing)
        MarkChanged(true);
}

void CPlayerDlg::OnSelChange(uint32_t)
{
    if (!m_bShowing)
        MarkChanged(true);
}

// Runs when a field's edit ends and decides whether the user has to be told something. Half-typed
// dates are let go, then refusals are told, and only an accepted shirt number goes on to the swap.
void CPlayerDlg::OnEditEnd(uint32_t dwID)
{
    if (m_bShowing || !m_pPlayer)
        return;
    UpdateStore();
    const bool bDate = dwID == kBirthDay || dwID == kBirthMonth || dwID == kBirthYear;
    // A day its month lacks may be a date half typed (the 31st before its
    // month): it is told when Enter, OK or apply asks to store it.
    if (bDate && !CEditorDocument::IsCalendarDate(ShownBirthDate()))
        return;
    const std::string refusal = Refusal(dwID);
    if (!refusal.empty()) {
        // With the left button down the edit ended in the middle of a click, so the notice waits
        // for OnLButtonUp. Only the field's id is kept; its text is judged again then.
        if (m_bLeftButtonDown)
            m_dwRefusedField = dwID;
        else
            m_Notice.Ask(EditorText(149), refusal, false, 0);
        return;
    }
    const std::string swap = dwID == kShirt ? CheckShirtNumber() : std::string();
    if (swap.empty())
        return;
    // Here the text itself is kept, as the swap has been made and cannot be worked out again
    // later.
    if (m_bLeftButtonDown)
        m_PendingSwap = swap;
    else
        m_Notice.Ask(EditorText(149), swap, false, 0);
}

void CPlayerDlg::OnLButtonUp(uint32_t flags, int x, int y)
{
    // The base class goes first because the release may press a button and close the popup. If
    // Cancel is clicked after a bad date, IsOnStack is false below and the refusal is dropped.
    CXPopup::OnLButtonUp(flags, x, y);
    // Taking and clearing in one step makes sure that a parked notice is told once and does not
    // return with the next click.
    const uint32_t dwID = std::exchange(m_dwRefusedField, 0);
    // The swap was made either way and is told; a refusal no longer matters
    // once the popup is closed.
    std::string notice = std::exchange(m_PendingSwap, std::string());
    if (notice.empty() && dwID && IsOnStack())
        notice = Refusal(dwID);
    if (!notice.empty())
        m_Notice.Ask(EditorText(149), notice, false, 0);
}

void CPlayerDlg::OnClicked(uint32_t dwID)
{
    CXPopup::OnClicked(dwID);
    switch (dwID) {
    case kOk:
        // A refusal leaves the popup open with what was typed.
        if (StorePlayer())
            Close();
        break;
    case kApply:
        StorePlayer();
        break;
    case kCancel:
        // Drops what was typed since the last store. A record already stored by apply, or a shirt
        // number already swapped, is not put back.
        MarkChanged(false);
        Close();
        break;
    case kFirstName:
    case kLastName:
    case kBirthDay:
    case kBirthMonth:
    case kBirthYear:
    case kShirt:
        // Enter in a field presses the default button, the apply button,
        // once the field's own check (a shirt number's swap among them) has
        // let what was typed stand; a field that refuses its text says why.
        if (!m_bChanged)
            break;
        // OnEditEnd is called only when no field objects, so it can open just the swap notice.
        // Otherwise StorePlayer below tells the refusal, and the user sees it once.
        if (FirstRefusal().empty())
            OnEditEnd(dwID);
        // An open swap notice holds the store back; the other changes then wait for another Enter,
        // OK or apply.
        if (!m_Notice.IsOnStack())
            StorePlayer();
        break;
    default:
        break;
    }
}

void CPlayerDlg::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    // Escape closes without storing, and OnDestroy keeps the field being edited from raising a
    // notice on the way out. Other keys, Enter among them, go to the base class.
    if (key == plat::VK_ESCAPE)
        Close();
    else
        CXPopup::OnKeyDown(key, repeat, flags);
}
