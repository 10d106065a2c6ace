/*
 * Shows one manager on tabbed pages: his general facts, his league and cup career and, when he is
 * the current human manager with a club, the choices of what he delegates. Show keeps only the
 * manager's id, and each page looks the record up again. OnInitDialog creates the controls of all
 * pages at once; SetPage then picks one, whose method paints between BeginPage, which hides
 * everything, and EndPage, which shows that page's controls. Preferences are edited in the copy
 * m_Preferences, which reaches the save game only on OK.
 */
#include "popups/CPopupManagerDetails.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGameClient.h"
#include "shell/CTableText.h"
#include "shell/CompetitionNames.h"
#include "shell/FormattingFunctions.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <iterator>

namespace {

constexpr int kWidth = 460, kHeight = 340;
constexpr int kLeft = 250, kTop = 170;
constexpr int kTabStrip = POPUP_FRAME_TOP;
constexpr COLORREF kTitleColour = 0xADFDFF;
constexpr COLORREF kRowColour = 0xFFFFFF;
constexpr int kGeneralLabels = CPopupManagerDetails::kGeneralLabelsDescription;
// Where the painted labels of the bonuses start.
constexpr int kBonusLabelsLeft = 246;
constexpr int kPreferenceLabels = 29;
constexpr int kCareerLabels = 45;
constexpr int kNationalitySet = 92;
constexpr int kWordsSet = 114;
constexpr int kNoClubItem = 13;
constexpr int kPresetSet = 56;
// A career entry keeps its season as an offset from this year: 1 is shown as 2000 / 2001.
constexpr int kSeasonBase = 1999;
// Marks a cup slot without an entry. Zero is therefore a round like the others and gets its row.
constexpr uint8_t kNotEntered = 255;
constexpr int kAssistantKind = 0;
constexpr int kCommercialKind = 3;
// Counted in preference bytes, where byte 0 is the preset: choices 1 to 3 depend on an assistant,
// 4 to 7 on a commercial manager.
constexpr int kFirstCommercialChoice = 4;
constexpr int kPresets = 3;
// Each choice's texts: team picking, training, squad numbers, sponsors,
// hoardings, ticket prices and shop prices.
constexpr int kChoiceSets[CPopupManagerDetails::kChoices] = {57, 58, 59, 59, 59, 60, 61};
// The number of rows in each drop-down, in the order of kChoiceSets. A preset's byte must stay
// below the count of its choice.
constexpr int kChoiceValues[CPopupManagerDetails::kChoices] = {4, 4, 2, 2, 2, 4, 4};
// Byte 0 repeats the preset's own row number and bytes 1 to 7 are the choices in the order of
// kChoiceSets. The last byte has no drop-down and ApplyPreset does not copy it.
const CPopupManagerDetails::Preferences kPresetBytes[kPresets] = {
    {0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 2, 2, 1, 1, 1, 2, 2, 1},
    {2, 3, 3, 1, 1, 1, 3, 3, 1},
};
// The order must follow the page numbers, as SetPage uses one index for both. The closing zero
// ends the row for the loop that counts the tabs.
const uint32_t kTabIDs[CPopupManagerDetails::PAGE_COUNT + 1] = {CPopupManagerDetails::ID_TAB_GENERAL,
                                                                CPopupManagerDetails::ID_TAB_CAREER,
                                                                CPopupManagerDetails::ID_TAB_PREFERENCES, 0};
// Another manager's details have no preferences page, and no tab for it.
const uint32_t kOtherManagerTabIDs[] = {CPopupManagerDetails::ID_TAB_GENERAL, CPopupManagerDetails::ID_TAB_CAREER, 0};

// {left, right, margin, colour, alignment, offset, heading, sort, hot}
// The club's name takes the room the figures leave: the longest name of the
// world in the list's face, beside figures of up to three digits where a
// season's goals and points can reach them.
const LISTCOLUMN kLeagueColumns[] = {
    {.nLeft = 0, .nRight = 78, .nTextMargin = 4, .wHeaderID = TXT_SEASON},
    {.nLeft = 78, .nRight = 234, .nTextMargin = 4, .wHeaderID = TXT_CLUB},
    {.nLeft = 234, .nRight = 258, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_PLAYED},
    {.nLeft = 258, .nRight = 282, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_WON},
    {.nLeft = 282, .nRight = 306, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_DRAWN},
    {.nLeft = 306, .nRight = 330, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_LOST},
    {.nLeft = 330, .nRight = 358, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_GOALS_FOR},
    {.nLeft = 358, .nRight = 386, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_GOALS_AGAINST},
    {.nLeft = 386, .nRight = 414, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_POINTS},
    {.nLeft = 414, .nRight = 442, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_TABLE_POSITION},
    LISTCOLUMN_END_ROW,
};
// The columns must match the tab-separated fields that ShowCareerPage writes: season, club,
// competition and round.
const LISTCOLUMN kCupColumns[] = {
    {.nLeft = 0, .nRight = 70, .nTextMargin = 4, .wHeaderID = TXT_SEASON},
    {.nLeft = 70, .nRight = 200, .nTextMargin = 4, .wHeaderID = TXT_CLUB},
    {.nLeft = 200, .nRight = 340, .nTextMargin = 4, .wHeaderID = TXT_COMPETITION},
    {.nLeft = 340, .nRight = 438, .nTextMargin = 4, .wHeaderID = TXT_REACHED},
    LISTCOLUMN_END_ROW,
};

CXStatic* Label(CXClient& client, uint32_t dwID) { return dynamic_cast<CXStatic*>(client.FindControl(dwID)); }

}  // namespace

// One instance, built at the first call and used for every showing, so OnInitDialog has to reset
// what the last showing left behind.
CPopupManagerDetails& GetManagerDetailsPopup()
{
    static CPopupManagerDetails s_Popup;
    return s_Popup;
}

// False for a zero or unknown id, without a loaded database, and when the popup is already open.
bool ShowManagerDetails(ID_MANAGER idManager)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CManagerDatabase* pManager = pDatabase && idManager ? pDatabase->GetManagerFromID(idManager) : nullptr;
    return pManager && GetManagerDetailsPopup().Show(pManager);
}

CPopupManagerDetails::CPopupManagerDetails()
{
    m_wScreenID = kScreenID;
    SetTabbedPopupRect(kLeft, kTop, kWidth, kHeight, kTabStrip);
}

CPopupManagerDetails::~CPopupManagerDetails() = default;

// Works on a copy and returns it, leaving the current bytes alone. Preset 1 with an assistant but
// no commercial manager gives 1, 2, 2, 1 and then four zeros; the last byte keeps its current
// value.
CPopupManagerDetails::Preferences CPopupManagerDetails::ApplyPreset(const Preferences& current, int nPreset,
                                                                    bool bAssistant, bool bCommercialManager)
{
    Preferences result = current;
    // A number outside the table, such as the drop-down's extra fourth row, only marks the set as
    // custom and keeps each choice as it was.
    if (nPreset < 0 || nPreset >= kPresets) {
        result[0] = kCustomPreset;
        return result;
    }
    const Preferences& preset = kPresetBytes[nPreset];
    result[0] = preset[0];
    for (int n = 1; n <= kChoices; ++n) {
        const bool bStaffed = n < kFirstCommercialChoice ? bAssistant : bCommercialManager;
        // A choice that needs a member of staff the club does not have falls to 0, whatever the
        // preset says.
        result[n] = bStaffed ? preset[n] : 0;
    }
    return result;
}

CManagerDatabase* CPopupManagerDetails::GetManager() const
{
    // A retired manager lives in the database's small cache of reloaded
    // records: he is looked up again by his id.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase && m_idManager ? pDatabase->GetManagerFromID(m_idManager) : nullptr;
}

// Gives the save game only while the shown manager is its own and it is still the one recorded by
// OnInitDialog. Browsing to another manager or loading another game therefore turns the answer to
// null. m_pHuman is only compared here, not read through.
CSaveGame* CPopupManagerDetails::HumanShown() const
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    return pHuman && pHuman == m_pHuman && m_idManager && pHuman->GetManagerID() == m_idManager ? pHuman : nullptr;
}

// A human manager without a club has no preferences to edit. This answer decides the tab row,
// whether SetPage admits the page and whether OnSelChange takes a choice.
bool CPopupManagerDetails::MayEditPreferences() const
{
    const CSaveGame* pHuman = HumanShown();
    return pHuman && pHuman->GetClub();
}

CXListBox* CPopupManagerDetails::List(uint32_t dwID) const
{
    return dynamic_cast<CXListBox*>(const_cast<CPopupManagerDetails*>(this)->FindControl(dwID));
}

CXComboBox* CPopupManagerDetails::Choice(uint32_t dwID) const
{
    return dynamic_cast<CXComboBox*>(const_cast<CPopupManagerDetails*>(this)->FindControl(dwID));
}

// Refused while the popup is on the stack, as changing the id would swap the manager under an open
// page.
bool CPopupManagerDetails::Show(CManagerDatabase* pManager)
{
    if (!pManager || IsOnStack())
        return false;
    m_idManager = pManager->GetId();
    return Open();
}

// Draws by m_nPage, so the page number has to be set before this is called.
void CPopupManagerDetails::ConstructScreen()
{
    DrawTabbedFrame(PageTabs(), m_nPage);
}

const uint32_t* CPopupManagerDetails::PageTabs() const
{
    return MayEditPreferences() ? kTabIDs : kOtherManagerTabIDs;
}

// The number of tabs varies with the manager shown, so the buttons are moved each time a page
// begins. Places are counted from the right: with two tabs the first stands where the second of
// three would.
void CPopupManagerDetails::PlaceTabButtons()
{
    const uint32_t* pTabs = PageTabs();
    int nTabs = 0;
    while (pTabs[nTabs])
        ++nTabs;
    // Each button under its tab, as the framework's button row lays them
    // under a row of that many tabs.
    for (int i = 0; i < nTabs; ++i)
        if (CXControl* pButton = FindControl(pTabs[i]))
            pButton->Move(kWidth - (POPUP_TAB_WIDTH - POPUP_TAB_STEP) - POPUP_TAB_STEP * (nTabs - i), 0,
                          POPUP_TAB_WIDTH - 2, POPUP_TAB_HEIGHT, false);
}

// The page number is set before the frame is drawn from it, and the save game is recorded before
// SetPage asks whether the preferences may be edited.
bool CPopupManagerDetails::OnInitDialog()
{
    m_nPage = PAGE_GENERAL;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    m_pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    // Takes a copy of the delegation bytes, zeros when there is no human manager. Edits touch this
    // copy alone, so Cancel has nothing to undo.
    for (int n = 0; n < kPreferenceBytes; ++n)
        m_Preferences[static_cast<size_t>(n)] = m_pHuman ? m_pHuman->GetDelegation(n) : 0;
    m_bPreferencesChanged = false;
    m_bFilling = false;
    AddControls();
    ShowAllControls(true);
    m_nPage = PAGE_GENERAL;
    // Draws the tab row again, now that m_pHuman is known and the preferences tab can be offered.
    SetPage(PAGE_GENERAL);
    return true;
}

void CPopupManagerDetails::AddControls()
{
    // Buttons are made for all three tabs even when only two will be used; PlaceTabButtons and the
    // page drawing sort out which are seen and where.
    AddButtonRow(kWidth, 0, kTabIDs);
    popup_look::AddAnswerButtons(*this);
    if (auto* pTitle =
            static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 46, 32, kWidth - 92, 18, ID_TITLE, nullptr))) {
        pTitle->m_hFont = g_hMediumFont;
        pTitle->m_crText = kTitleColour;
        pTitle->m_byAlignment = 6;
        pTitle->m_bFrame = 0;
        pTitle->m_bClearBackground = 1;
    }
    // The popup owns this bitmap and the arrows are given a bare pointer to it, so it has to stay
    // until the controls are done with in OnDestroy.
    m_pSmallFaces.reset(LoadMainArchiveBitmap("btnArrw.bmp", true));
    popup_look::AddBrowseArrows(*this, ID_PREVIOUS, ID_NEXT, m_pSmallFaces.get());
    // Adds a value after its painted label and limits how far right it may reach. A value at x 90
    // stops at 242, short of the bonus labels; one at 340 may run to 452.
    auto value = [this](uint32_t dwID, int x, int y, int nWidth) {
        // The bonuses' column starts at the next labels, the rest stays in the popup.
        const int nRight = x < kBonusLabelsLeft ? kBonusLabelsLeft - 4 : kWidth - 8;
        if (CXStatic* pLabel = popup_look::AddValueLabelAfter(*this, dwID, kGeneralLabels, x, y, nWidth, nRight))
            pLabel->m_byAlignment = 0;
    };
    value(ID_BIRTH, 90, 60, 60);
    value(ID_AGE, 190, 60, 20);
    value(ID_NATIONALITY, 90, 94, 130);
    value(ID_RATING, 90, 128, 20);
    value(ID_WAGE, 90, 162, 90);
    for (uint32_t i = 0; i < 3; ++i)
        value(ID_FIRST_BONUS + i, 340, 94 + 34 * static_cast<int>(i), 100);
    // Each list uses two ids for its scroll bar's buttons, the given one and the next: 885 and 886
    // here, 887 and 888 for the cups.
    AddList(ID_LEAGUE_CAREER, 901, 885, 90, 170, kLeagueColumns, g_hSmallFont);
    // Forty pixels below the league list. A season's club, competition and
    // round at their longest fit side by side only in the smaller face.
    AddList(ID_CUP_CAREER, 902, 887, 210, 290, kCupColumns, g_hTinyFont);
    // Each drop-down's arrow stands right of its box, inside the frame.
    AddChoice(ID_PRESET, 90, 64, 204, 128, kPresetSet);
    // The rectangle allows sixteen pixels for each row of the drop-down: 64 for four values, as
    // from 98 to 162, and 32 for two, as from 166 to 198. A change in kChoiceValues needs a
    // matching change here.
    AddChoice(ID_FIRST_CHOICE, 90, 98, 204, 162, kChoiceSets[0]);
    AddChoice(ID_FIRST_CHOICE + 1, 90, 132, 204, 196, kChoiceSets[1]);
    AddChoice(ID_FIRST_CHOICE + 2, 90, 166, 204, 198, kChoiceSets[2]);
    AddChoice(ID_FIRST_CHOICE + 3, 320, 64, 434, 96, kChoiceSets[3]);
    AddChoice(ID_FIRST_CHOICE + 4, 320, 98, 434, 130, kChoiceSets[4]);
    AddChoice(ID_FIRST_CHOICE + 5, 320, 132, 434, 196, kChoiceSets[5]);
    AddChoice(ID_FIRST_CHOICE + 6, 320, 166, 434, 230, kChoiceSets[6]);
}

// The scroll bar is created before the list because SetUp takes it as an argument.
void CPopupManagerDetails::AddList(uint32_t dwID, uint32_t dwBarID, uint32_t dwUp, int nTop, int nBottom,
                                   const LISTCOLUMN* pColumns, plat::Font* hFont)
{
    auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 220, dwBarID, nullptr));
    if (pBar)
        pBar->Create(dwUp, dwUp + 1, 16, false, 0);
    auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, nTop, kWidth, nBottom, dwID, nullptr));
    if (!pList)
        return;
    pList->SetUp(16, 6, hFont, 0, true, pBar, true, nullptr, true, 0, false, false, false);
    pList->SetUpColumns(0, nTop, kWidth, nBottom, pColumns, true, false, nBottom - nTop, false);
    pList->SetAutoRedraw(true);
    pList->m_crCellFill = 0x70564C;
    pList->m_crCellLight = 0xE7BFB3;
}

// Fills a drop-down whose row n carries the value n, the same number that is kept in the
// preference byte, so SelectValue and SelectedValue need no conversion.
void CPopupManagerDetails::AddChoice(uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom, int nTable)
{
    CXComboBox* pBox = popup_look::AddDropDown(*this, dwID, nLeft, nTop, nRight, nBottom);
    // The preset box gets one row more than there are presets, for a custom set. Other boxes find
    // their count by their distance from ID_FIRST_CHOICE: the third choice has index 2 and so two
    // rows.
    const int nValues = nTable == kPresetSet ? kPresets + 1
                                             : kChoiceValues[dwID >= ID_FIRST_CHOICE && dwID <= ID_LAST_CHOICE
                                                                 ? dwID - ID_FIRST_CHOICE
                                                                 : 0];
    for (int n = 0; n < nValues; ++n)
        popup_look::AddRow(pBox, nTable, n, static_cast<uint32_t>(n));
}

void CPopupManagerDetails::OnDestroy()
{
    // The base class goes first, so that the arrows' bitmap is released only after its own
    // teardown. Clearing m_pHuman then makes HumanShown answer null until the next opening.
    CGamePopup::OnDestroy();
    m_pSmallFaces.reset();
    m_pHuman = nullptr;
}

// ---- pages ----

void CPopupManagerDetails::SetPage(uint32_t dwPage)
{
    // Takes either a page number, as Browse and OnInitDialog pass, or the id of a tab button, as
    // OnClicked passes.
    int nPage = -1;
    if (dwPage < PAGE_COUNT)
        nPage = static_cast<int>(dwPage);
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (dwPage == kTabIDs[i])
            nPage = i;
    // A refused page leaves the present one as it is. The page methods rely on this test, since
    // they use GetManager's result without checking it for null.
    if (nPage < 0 || !GetManager() || (nPage == PAGE_PREFERENCES && !MayEditPreferences()))
        return;
    m_nPage = nPage;
    m_dwCurrentTabID = kTabIDs[nPage];
    switch (nPage) {
    case PAGE_GENERAL:
        ShowGeneralPage();
        break;
    case PAGE_CAREER:
        ShowCareerPage();
        break;
    default:
        ShowPreferencesPage();
        break;
    }
}

// Clears the way for a page. Whatever the page paints on the background must come after this,
// which draws the frame, and before EndPage, which restores the background over the whole popup.
void CPopupManagerDetails::BeginPage(int nPage)
{
    ShowAllControls(false);
    PlaceTabButtons();
    // The tab row shows the other pages' buttons and hides this page's.
    DrawTabbedFrame(PageTabs(), nPage);
    // The colours are those of the manager shown, not of the human's club, and so must be drawn
    // anew after browsing.
    const CManagerDatabase* pManager = GetManager();
    popup_look::DrawClubColourBoxes(*this, pManager ? pManager->m_pClub : nullptr);
}

// Shows the controls common to all pages and then those in the caller's list. A control left out
// of that list stays hidden, as BeginPage hid them all; the tab buttons are left to the frame
// drawing.
void CPopupManagerDetails::EndPage(const uint32_t* pIDs, size_t nCount)
{
    RestoreBackground(0, 0, Width(), Height());
    const uint32_t common[] = {kOkButtonID, kCancelButtonID, ID_PREVIOUS, ID_NEXT, ID_TITLE};
    popup_look::ShowControls(*this, common);
    popup_look::ShowControls(*this, {pIDs, nCount});
    if (auto* pTitle = Label(*this, ID_TITLE))
        if (const CManagerDatabase* pManager = GetManager())
            pTitle->SetText("%s", pManager->GetShortName());
}

void CPopupManagerDetails::ShowGeneralPage()
{
    BeginPage(PAGE_GENERAL);
    m_pBackground->ShadeRect(8, 56, kWidth - 16, 130, 2);
    popup_look::DrawLabels(m_pBackground, kGeneralLabels);
    const CManagerDatabase& manager = *GetManager();
    if (CXStatic* p = Label(*this, ID_BIRTH))
        p->SetText("%s", FormatDateRecord(manager.m_DateOfBirth));
    if (CXStatic* p = Label(*this, ID_AGE))
        p->SetText("%d", manager.GetAge());
    if (CXStatic* p = Label(*this, ID_NATIONALITY)) {
        p->SetText("%s", GetTableTextOrEmpty(kNationalitySet, manager.m_byNationality));
        p->SetAlignedImage(PlayerRowIcons::NationFlag(manager.m_byNationality), 2);
    }
    if (CXStatic* p = Label(*this, ID_RATING))
        p->SetText("%d", manager.m_byRating);
    // The wage is shown for the period the player has chosen, while the bonuses are worked out
    // from the stored figure. It is divided by 100 in whole numbers first: a wage of 52000 with a
    // bonus of 10 gives 520 times 10, or 5200.
    const uint32_t dwWage = manager.m_Contract.dwWage;
    SetMoneyText(Label(*this, ID_WAGE), dwWage, GetWagePeriod());
    // Each bonus is a percentage of his yearly wage.
    for (uint32_t i = 0; i < 3; ++i)
        SetMoneyText(Label(*this, ID_FIRST_BONUS + i),
                     static_cast<double>(manager.m_Contract.abyBonus[i]) * static_cast<double>(dwWage / 100),
                     MONEY_AS_STORED);
    const uint32_t page[] = {ID_BIRTH, ID_AGE, ID_NATIONALITY, ID_RATING, ID_WAGE, ID_FIRST_BONUS,
                             ID_FIRST_BONUS + 1, ID_FIRST_BONUS + 2};
    EndPage(page, std::size(page));
}

void CPopupManagerDetails::ShowCareerPage()
{
    BeginPage(PAGE_CAREER);
    popup_look::DrawLabels(m_pBackground, kCareerLabels);
    CXListBox* pLeague = List(ID_LEAGUE_CAREER);
    CXListBox* pCups = List(ID_CUP_CAREER);
    const CManagerDatabase& manager = *GetManager();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (pLeague && pCups && pDatabase) {
        // The lists outlive a page change and a browse, so the rows of the manager shown before
        // have to go first.
        pLeague->ResetContent();
        pCups->ResetContent();
        for (const MANAGERCAREERENTRY& entry : manager.m_Career) {
            const MANAGERCAREERENTRY* pEntry = &entry;
            // An entry with no club id, or one whose club cannot be found, still gets its row,
            // with a text from the word table as the name.
            const CClubDatabase* pClub = pEntry->wClubId ? pDatabase->GetClubFromID(pEntry->wClubId) : nullptr;
            const char* pszClub = pClub ? pClub->GetName() : GetTableTextOrEmpty(kWordsSet, kNoClubItem);
            // A season stored as 3 becomes 2002, and the row reads 2002 / 2003.
            const int nFirstYear = kSeasonBase + pEntry->bySeason;
            // The tabs separate ten fields, one for each column of kLeagueColumns and in the same
            // order.
            pLeague->AddString(kRowColour, "%d / %d\t%s\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d", nFirstYear,
                               nFirstYear + 1, pszClub, pEntry->byMatches, pEntry->byWon, pEntry->byDrawn,
                               pEntry->byLost, pEntry->byGoalsFor, pEntry->byGoalsAgainst, pEntry->byPoints,
                               pEntry->byLeaguePosition);
            // One season can give several cup rows, one for each slot entered, or none.
            for (int k = 0; k < MANAGER_CUP_SLOTS; ++k) {
                // Each slot keeps the club's cup status pair: the stage, then
                // the round reached.
                const uint8_t byRound = pEntry->abyCupSlots[k][1];
                if (byRound == kNotEntered)
                    continue;
                // The slot number is also the competition index. The club's country goes with it,
                // or null when the entry has no club.
                const CUP* pCup = pDatabase->GetCupByCompetitionIndex(k, pClub ? pClub->GetCountry() : nullptr);
                char szCompetition[96], szRound[96];
                FormatCompetitionName(pCup, pDatabase, szCompetition, sizeof szCompetition);
                FormatCupRoundName(pCup, pDatabase, byRound, szRound, sizeof szRound);
                pCups->AddString(kRowColour, "%d / %d\t%s\t%s\t%s", nFirstYear, nFirstYear + 1, pszClub,
                                 szCompetition, szRound);
            }
        }
        // Done once both lists are full, so that the scroll bars match the final number of rows.
        for (CXListBox* pList : {pLeague, pCups}) {
            pList->UpdateScrollBar();
            pList->Redraw();
        }
    }
    const uint32_t page[] = {ID_LEAGUE_CAREER, ID_CUP_CAREER};
    EndPage(page, std::size(page));
}

void CPopupManagerDetails::ShowPreferencesPage()
{
    BeginPage(PAGE_PREFERENCES);
    popup_look::DrawLabels(m_pBackground, kPreferenceLabels);
    SelectPreferences();
    // Holds the preset's id followed by those of the choices, hence one more than kChoices.
    uint32_t page[kChoices + 1];
    page[0] = ID_PRESET;
    for (uint32_t n = 0; n < kChoices; ++n)
        page[n + 1] = ID_FIRST_CHOICE + n;
    EndPage(page, std::size(page));
}

// Brings the drop-downs into line with m_Preferences. The flag makes OnSelChange ignore selections
// set here, which would otherwise count as the player's own, mark the copy as changed and turn a
// preset into a custom set.
void CPopupManagerDetails::SelectPreferences()
{
    m_bFilling = true;
    popup_look::SelectValue(Choice(ID_PRESET), m_Preferences[0]);
    for (uint32_t n = 0; n < kChoices; ++n)
        popup_look::SelectValue(Choice(ID_FIRST_CHOICE + n), m_Preferences[n + 1]);
    m_bFilling = false;
}

// ---- clicks and choices ----

CGameClient* CPopupManagerDetails::Owner() const
{
    // The screen below; a popup between them has no list of managers.
    if (CXPopup::StackEntry(0) != this)
        return nullptr;
    // Null when the current screen is not a CGameClient, in which case Browse does nothing.
    return dynamic_cast<CGameClient*>(g_pCurrentClient);
}

void CPopupManagerDetails::Browse(bool bNext)
{
    CGameClient* pOwner = Owner();
    if (!pOwner)
        return;
    // The screen below decides the order of the managers; zero means it has none to offer.
    const uint32_t idManager = bNext ? pOwner->GetNextManager() : pOwner->GetPreviousManager();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // The new id is looked up before it is taken over, so a failed step leaves the manager shown
    // in place.
    if (!idManager || !pDatabase || !pDatabase->GetManagerFromID(static_cast<ID_MANAGER>(idManager)))
        return;
    // Has to be set before SetPage, which reads it through GetManager and MayEditPreferences.
    // Calling SetPage with the same page number is enough to redraw the page for the new manager.
    m_idManager = static_cast<ID_MANAGER>(idManager);
    // Another manager's page of preferences does not exist.
    SetPage(m_nPage == PAGE_PREFERENCES && !MayEditPreferences() ? static_cast<uint32_t>(PAGE_GENERAL) : static_cast<uint32_t>(m_nPage));
}

void CPopupManagerDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    switch (dwID) {
    case ID_TAB_GENERAL:
    case ID_TAB_CAREER:
    case ID_TAB_PREFERENCES:
        SetPage(dwID);
        break;
    case ID_PREVIOUS:
    case ID_NEXT:
        Browse(dwID == ID_NEXT);
        break;
    case kOkButtonID: {
        // The copy is written back only when it was changed, and only into
        // the record it was taken from (a game loaded meanwhile has another).
        CDatabaseHandler* pDatabase = GetLoadedDatabase();
        CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
        if (m_bPreferencesChanged && pHuman && pHuman == m_pHuman) {
            // Writes the whole set back, including the byte that no drop-down changes, which
            // returns as it was read.
            for (int n = 0; n < kPreferenceBytes; ++n)
                pHuman->SetDelegation(n, m_Preferences[static_cast<size_t>(n)]);
            // Comes after the bytes are written, so that the notices are gone through with the new
            // settings in place.
            pHuman->GetNotices().ClearResolvedNotices();
        }
        m_dwResultID = kOkButtonID;
        Close();
        break;
    }
    case kCancelButtonID:
        // The edited copy is simply left behind; the next OnInitDialog reads the bytes afresh.
        m_dwResultID = kCancelButtonID;
        Close();
        break;
    default:
        break;
    }
}

// Takes a choice into the copy and then refreshes all the boxes, since one selection can alter
// others: a preset sets each choice, and a single choice changes the preset box.
void CPopupManagerDetails::OnSelChange(uint32_t dwID)
{
    CGamePopup::OnSelChange(dwID);
    // Selections made by SelectPreferences, or while another page is up, are not the player's and
    // must not reach the copy.
    if (m_bFilling || m_nPage != PAGE_PREFERENCES || !MayEditPreferences())
        return;
    if (dwID == ID_PRESET) {
        const CClubDatabase* pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
        const int nPreset = static_cast<int>(popup_look::SelectedValue(Choice(ID_PRESET), kCustomPreset));
        // The staff are counted at each selection; a club with neither an assistant nor a
        // commercial manager gets zeros for all seven choices.
        m_Preferences = ApplyPreset(m_Preferences, nPreset, pClub && pClub->GetStaffCount(kAssistantKind) > 0,
                                    pClub && pClub->GetStaffCount(kCommercialKind) > 0);
    } else if (dwID >= ID_FIRST_CHOICE && dwID <= ID_LAST_CHOICE) {
        // Byte 0 is the preset, so each choice lies one further on: the drop-down ID_FIRST_CHOICE
        // + 3 is byte 4.
        const size_t n = dwID - ID_FIRST_CHOICE + 1;
        m_Preferences[n] = static_cast<uint8_t>(popup_look::SelectedValue(Choice(dwID), m_Preferences[n]));
        // A choice made by hand always makes the set custom, even if the bytes then equal a
        // preset.
        m_Preferences[0] = kCustomPreset;
    } else {
        // Other controls leave before the flag below is set, so they cannot cause a write on OK.
        return;
    }
    m_bPreferencesChanged = true;
    // Shows what was really stored, such as a choice that fell to 0 for want of staff.
    SelectPreferences();
}
