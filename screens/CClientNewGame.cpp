/*
 * Lets the human managers pick their clubs one after another from a list narrowed by country and
 * division. A change in either box goes through ShowDivision, which refills the division box and
 * the club list; clicks and browsing set m_pSelectedClub, and ConfirmClub gives that club to the
 * human in m_ucHumanIndex and moves on to the next occupied slot. Restart puts the index on the
 * first occupied slot, and kAllChosen there means that nobody is left to choose. The list rows
 * point to kit icons owned by the screen, so the icons must be taken off the rows before they are
 * freed.
 */
#include "screens/CClientNewGame.h"
#include "screens/ScreenLook.h"

#include "popups/CPopupClubDetails.h"
#include "platform/Messages.h"

#include "popups/CPopupMessageBox.h"
#include "popups/PopupLook.h"
#include "screens/CClientStartup.h"
#include "shell/CGame.h"
#include "shell/CompetitionNames.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CHumanSlots.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kTargetTable = 93;
constexpr int kCurrencyTable = 65;
constexpr int kWordsTable = 114;
constexpr int kBalanceColumn = 3;
constexpr int kNextManagerItem = 36;
constexpr int kKitSize = 24;
// The column headers stand above the list, below the country and division
// boxes; the list ends short of the client's right edge so that its scroll
// bar beside it stays on the screen.
constexpr int kListTop = 52;
// Room for exactly kMaxRows full rows; FillClubList shrinks the list when a division has fewer
// clubs.
constexpr int kListBottom = kListTop + CClientNewGame::kMaxRows * CClientNewGame::kRowHeight;
constexpr int kListRight = 640 - CXScrollBar::kTrackWidth;
constexpr int kClientHeight = 515;
constexpr uint8_t kBoardConfidence = 80;
constexpr COLORREF kRowColour = 0xFFFFFF;

// The order must match the tab-separated fields FillClubList adds, and kBalanceColumn is the index
// of the last one. Each column starts where the one before ends. The first text margin of 36
// leaves room for the 24 pixel kit icon.
const LISTCOLUMN kClubColumns[] = {
    {.nLeft = 0, .nRight = 245, .nTextMargin = 36, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT},
    {.nLeft = 245,
     .nRight = 390,
     .nTextMargin = 2,
     .wHeaderID = TXT_MANAGER_OF_CLUB,
     .bySortType = LISTSORT_AFTER_BLANK},
    {.nLeft = 390, .nRight = 505, .nTextMargin = 2, .wHeaderID = TXT_CLUB_TARGET, .bySortType = LISTSORT_TEXT},
    {.nLeft = 505,
     .nRight = kListRight,
     .nTextMargin = 6,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_CLUB_BALANCE,
     .bySortType = LISTSORT_CURRENCY},
    LISTCOLUMN_END_ROW,
};

// The balance as the title bar shows it: the whole sum, not a week of it.
std::string FormatBalance(int32_t nAmount)
{
    return FormatMoney(nAmount, 0, 0, MONEY_AS_STORED, 0, 1);
}

// "Balance (Pounds)": the list stands before any money of the game is on
// screen, and its figures are too long to carry the currency's name each.
std::string BalanceCaption(int nCurrency)
{
    const char* pszBalance = g_pfnControlCaptionText ? g_pfnControlCaptionText(TXT_CLUB_BALANCE) : nullptr;
    const std::string balance = pszBalance ? pszBalance : "";
    const std::string currency = GetTableTextOrEmpty(kCurrencyTable, nCurrency);
    // Without a currency name the caption stays bare instead of ending in empty brackets.
    return currency.empty() ? balance : balance + " (" + currency + ")";
}

// Makes a drop-down box in the top row. The control and its columns get the same rectangle, so
// both calls must change together: x 40 and width 200 span 40 to 240. Returns null when the
// control cannot be added, which the users of the boxes test for.
CXComboBox* AddBox(CGameClient& screen, uint32_t dwID, int x, int nWidth)
{
    auto* pBox = static_cast<CXComboBox*>(screen.AddControl(XCONTROL_COMBOBOX, x, 10, x + nWidth, 10 + 260, dwID, nullptr));
    if (!pBox)
        return nullptr;
    pBox->SetUp(18, 4, g_hNormalFont, 3, false, nullptr, true, nullptr, false, 2, false, false, true);
    pBox->SetUpColumns(x, 10, x + nWidth, 10 + 260, popup_look::TextColumn(nWidth), false, false, 18, false);
    pBox->SetAutoRedraw(true);
    return pBox;
}

}  // namespace

CClientNewGame& NewGameScreen()
{
    static CClientNewGame s_Screen;
    return s_Screen;
}

CClientNewGame::CClientNewGame() { m_wScreenID = SCREEN_NEW_GAME; }

CClientNewGame::~CClientNewGame() { FreeKitIcons(); }

void CClientNewGame::Restart()
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // Stays at kAllChosen when there is no database or no occupied slot, and ConfirmClub then has
    // nothing to assign.
    m_ucHumanIndex = kAllChosen;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (pDatabase && pDatabase->GetHumanSlot(nSlot)) {
            m_ucHumanIndex = static_cast<uint8_t>(nSlot);
            break;
        }
    if (CDatabaseHandler* pChoosing = GetDatabaseLoadedOrNot(); pChoosing && m_ucHumanIndex < kAllChosen)
        pChoosing->SetCurrentHumanIndex(m_ucHumanIndex);
    // A club picked in an earlier round must not be confirmed for the new first manager.
    m_pSelectedClub = nullptr;
}

// Looks only at slots after nSlot: with slots 0 and 1 occupied it is true for 0 and false for 1.
// Without a database it is false.
bool CClientNewGame::HasFurtherHuman(int nSlot) const
{
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    for (int i = nSlot + 1; pDatabase && i < HUMAN_SLOTS; ++i)
        if (pDatabase->GetHumanSlot(i))
            return true;
    return false;
}

void CClientNewGame::FreeKitIcons()
{
    // The order matters: the rows hold plain pointers to the icons and the icons draw from the kit
    // surface, so rows are cleared first, then the icons, then the surface. The list is null once
    // the screen has closed, which is how the destructor can call this again.
    if (m_pClubList)
        for (int i = 0; i < m_pClubList->GetCount(); ++i)
            m_pClubList->RemoveRowGraphics(i);
    m_KitIcons.clear();
    delete m_pKitSurface;
    m_pKitSurface = nullptr;
}

bool CClientNewGame::OnInitDialog()
{
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(1);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(1);
    delete m_pBackground;
    m_pBackground = LoadMainArchiveBitmap("bgMain.bmp", false);
    // The club list runs to the area's bottom, its scroll bar into the corner.
    screen_look::WipeNameMark(m_pBackground);
    CGameClient::OnInitDialog();

    // Made before the list, whose SetUp takes the scroll bar.
    auto* pBar = AddScrollBar(10, 20, 24, 220, ID_SCROLL_BAR, 14);
    m_pClubList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, 0, kListTop, kListRight, kListBottom, ID_CLUB_LIST, nullptr));
    // Made once and kept while the screen object lives, so reopening the screen does not draw the
    // gradient again.
    if (!m_pSelectionBar) {
        m_pSelectionBar = std::make_unique<CXSurface>();
        if (m_pSelectionBar->Create(kListRight, kRowHeight, false, false))
            m_pSelectionBar->FillGradient(0, 0, kListRight, kRowHeight, plat::RGB(58, 111, 152),
                                          plat::RGB(31, 68, 102));
    }
    if (m_pClubList) {
        m_pClubList->SetUp(kRowHeight, 6, g_hNormalFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK,
                           true, pBar, true, m_pSelectionBar.get(), true, 0, false, true, false);
        m_pClubList->SetUpColumns(0, kListTop, kListRight, kListBottom, kClubColumns, false, false,
                                  kListBottom - kListTop, false);
        m_pClubList->SetAutoRedraw(true);
    }
    m_pCountryBox = AddBox(*this, ID_COUNTRY_BOX, 40, 200);
    m_pDivisionBox = AddBox(*this, ID_DIVISION_BOX, 260, 240);

    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    CGame* pGame = GetRunningGame();
    m_pCountry = nullptr;
    m_pDivision = nullptr;
    if (pDatabase) {
        int i = 0;
        const int nIndex = CClientStartup::LanguageCountryIndex(pGame ? pGame->GetOptions().GetLanguage() : "");
        for (CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>()) {
            if (m_pCountryBox) {
                const int nRow = m_pCountryBox->AddString(kRowColour, "%s", ShownCountryName(*pCountry));
                m_pCountryBox->SetItemData(nRow, pCountry->GetID());
            }
            // The first country is taken as a fallback and replaced when the language's index is
            // reached: with index 3, country 0 is held until country 3 comes by; with an index
            // that matches none, country 0 stays. The counter must stay on the left of the test so
            // that it advances for each country.
            if (i++ == nIndex || !m_pCountry)
                m_pCountry = pCountry;
        }
    }
    CDivisionDatabase* pFirst = nullptr;
    // The loop serves only to fetch the first division; a country without any leaves pFirst null,
    // which ShowDivision accepts.
    if (m_pCountry)
        for (CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            pFirst = pDivision;
            break;
        }
    m_pClubDetails = std::make_unique<CPopupClubDetails>();
    // The callback keeps a pointer to this screen, so the popup must not outlive it; OnDestroy
    // closes and frees it.
    m_pClubDetails->SetBrowse([this](bool bNext) { return bNext ? SelectNextClub() : SelectPreviousClub(); });
    ShowAllControls(true);
    // Comes after the controls are made and shown, since it fills the boxes and the list and picks
    // the first free club.
    ShowDivision(pFirst);
    UpdateStartButton();
    return true;
}

void CClientNewGame::OnDestroy()
{
    // Needs the list still alive to take the icons off its rows, so it runs before the base class
    // closes the screen.
    FreeKitIcons();
    if (m_pClubDetails && m_pClubDetails->IsOnStack())
        m_pClubDetails->Close();
    CGameClient::OnDestroy();
    m_pClubDetails.reset();
    // Other methods test these pointers before use, so they must not go on pointing to controls of
    // a closed screen.
    m_pClubList = nullptr;
    m_pCountryBox = m_pDivisionBox = nullptr;
}

void CClientNewGame::FillDivisionBox()
{
    if (!m_pDivisionBox)
        return;
    m_pDivisionBox->ResetContent();
    if (!m_pCountry)
        return;
    for (CDivisionDatabase* pDivision : m_pCountry->GetDivisions().Items<CDivisionDatabase>()) {
        const int nRow = m_pDivisionBox->AddString(kRowColour, "%s", pDivision->GetName());
        // The division's id is the link back: ShowDivision finds the row by it and OnSelChange
        // finds the division.
        m_pDivisionBox->SetItemData(nRow, pDivision->m_byDivisionId);
    }
}

// Brings both boxes and the club list in line with one division. Null is allowed: the country
// stays as it was and the club list ends up empty.
void CClientNewGame::ShowDivision(CDivisionDatabase* pDivision)
{
    m_pDivision = pDivision;
    // The division's own country wins over the one shown, so the two boxes cannot disagree.
    if (pDivision && pDivision->m_pCountry)
        m_pCountry = pDivision->m_pCountry;
    if (m_pCountryBox && m_pCountry) {
        const int nRow = m_pCountryBox->FindItemData(m_pCountry->GetID());
        if (nRow >= 0 && nRow != m_pCountryBox->GetSelection())
            m_pCountryBox->ShowSelection(nRow);
    }
    // Must come before the row is looked up, as the box may still hold another country's
    // divisions.
    FillDivisionBox();
    if (m_pDivisionBox && pDivision) {
        const int nRow = m_pDivisionBox->FindItemData(pDivision->m_byDivisionId);
        if (nRow >= 0)
            m_pDivisionBox->ShowSelection(nRow);
    }
    FillClubList();
}

void CClientNewGame::FillClubList()
{
    if (!m_pClubList)
        return;
    m_pClubList->Show(false, false);
    // The whole list area is restored, not just the new list's part, because the next division may
    // have fewer rows and would leave old ones showing below.
    RestoreBackground(0, kListTop, 640, kClientHeight - kListTop);
    // Goes before ResetContent, because it walks the rows that are still there.
    FreeKitIcons();
    m_pClubList->ResetContent();
    m_pClubList->Move(0, kListTop, kListRight, kListBottom - kListTop, false);
    m_nSelectedRow = 0;
    if (const CGame* pGame = GetRunningGame())
        m_pClubList->SetColumnCaption(kBalanceColumn, BalanceCaption(pGame->GetOptions().m_nCurrency));
    const CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!m_pDivision || !pDatabase) {
        m_pClubList->Show(true, true);
        return;
    }
    // The season's targets as the new season will set them, from the
    // clubs' standing.
    m_pDivision->SetClubTargetBands();
    const int nClubs = m_pDivision->GetClubCount();
    m_pKitSurface = new CXSurface;
    // One strip holds all the kits, 24 pixels for each club: 20 clubs make it 24 x 480. The
    // maximum keeps the height above zero for a division without clubs. GetClubCount must not be
    // lower than the number of clubs walked below, or the last kits would fall outside the strip.
    m_pKitSurface->Create(kKitSize, kKitSize * std::max(nClubs, 1), false, true);
    m_pKitSurface->Fill(0xFF00FF);
    bool bSelected = false;
    int nRow = 0;
    for (CClubDatabase* pClub : m_pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
        // The kit is drawn at the club's place in the strip, so the third club (nRow 2) starts at
        // 48; its icon below cuts out the same square.
        CGameTitlebar::DrawIcon(m_pKitSurface, GetKitDesign(*pClub, false), 0, kKitSize * nRow, CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]),
                                CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]), false);
        const CManagerDatabase* pManager = pClub->GetManager();
        const char* pszTarget = GetTableText(kTargetTable, pClub->m_byTargetKind);
        // A missing manager or target becomes an empty field, which keeps the later fields in
        // their columns.
        const int nAdded = m_pClubList->AddString(kRowColour, "%s\t%s\t%s\t%s", pClub->GetName(),
                                                  pManager ? pManager->GetShortName() : "", pszTarget ? pszTarget : "",
                                                  FormatBalance(pClub->m_nBankBalance).c_str());
        // Rows are traced back to clubs by id and not by position, since the list can be sorted.
        m_pClubList->SetItemData(nAdded, pClub->m_wClubId);
        auto pIcon = std::make_unique<CXAnimation>();
        pIcon->Setup(m_pKitSurface, kKitSize, kKitSize, 0, kKitSize * nRow, 1, 1);
        // The list gets a plain pointer while m_KitIcons keeps the ownership. Moving the
        // unique_ptr, or the vector growing, leaves the icon itself where it is.
        m_pClubList->AddGraphic(nAdded, pIcon.get(), 6, true);
        m_KitIcons.push_back(std::move(pIcon));
        // A club another human has taken cannot be chosen again.
        const bool bTaken = pDatabase->GetSaveGameForClub(pClub) != nullptr;
        m_pClubList->EnableRow(nAdded, !bTaken);
        // The first club no human holds becomes the choice, so the manager can confirm without
        // clicking.
        if (!bTaken && !bSelected) {
            bSelected = true;
            m_pSelectedClub = pClub;
            m_nSelectedRow = nAdded;
        }
        ++nRow;
    }
    // The list is only as tall as its rows, up to kMaxRows, and the Move below keeps it at least
    // one row high when there are none.
    const int nHeight = std::min(nRow, kMaxRows) * kRowHeight;
    m_pClubList->Move(0, kListTop, kListRight, std::max(nHeight, kRowHeight), false);
    m_pClubList->UpdateScrollBar();
    // With every club taken, or none in the division, no row is selected.
    m_pClubList->SetSelection(bSelected ? m_nSelectedRow : -1);
    m_pClubList->Show(true, true);
    UpdateBars();
}

// Picks a club in the division now shown. Returns false and keeps the earlier choice when the club
// is not in the list or its row is disabled because a human has it.
bool CClientNewGame::SelectClub(const CClubDatabase* pClub)
{
    if (!m_pClubList || !pClub)
        return false;
    const int nRow = m_pClubList->FindItemData(pClub->m_wClubId);
    if (nRow < 0 || !m_pClubList->IsRowEnabled(nRow))
        return false;
    m_pClubList->SetSelection(nRow);
    m_nSelectedRow = nRow;
    // The const is cast away because ConfirmClub later changes the chosen club.
    m_pSelectedClub = const_cast<CClubDatabase*>(pClub);
    return true;
}

void CClientNewGame::OnSelChange(uint32_t dwID)
{
    CGameClient::OnSelChange(dwID);
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pDatabase)
        return;
    if (dwID == ID_COUNTRY_BOX && m_pCountryBox && m_pCountryBox->GetSelection() >= 0) {
        const auto idCountry = static_cast<ID_COUNTRY>(m_pCountryBox->GetItemData(m_pCountryBox->GetSelection()));
        CCountryDatabase* pCountry = pDatabase->GetCountryFromID(idCountry);
        // A notice for the country already shown ends here, so the list is not rebuilt and the
        // choice in it is kept.
        if (!pCountry || pCountry == m_pCountry)
            return;
        m_pCountry = pCountry;
        CDivisionDatabase* pFirst = nullptr;
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            pFirst = pDivision;
            break;
        }
        ShowDivision(pFirst);
        // Takes the row that FillClubList has just selected over as the chosen club, by the same
        // path as a click.
        OnClicked(ID_CLUB_LIST);
    } else if (dwID == ID_DIVISION_BOX && m_pDivisionBox && m_pDivisionBox->GetSelection() >= 0) {
        const auto byDivision = static_cast<uint8_t>(m_pDivisionBox->GetItemData(m_pDivisionBox->GetSelection()));
        CDivisionDatabase* pDivision = pDatabase->GetDivisionFromID(byDivision);
        // As with the country, choosing the same division again changes nothing.
        if (pDivision && pDivision != m_pDivision) {
            ShowDivision(pDivision);
            OnClicked(ID_CLUB_LIST);
        }
    } else if (dwID == ID_CLUB_LIST) {
        OnClicked(ID_CLUB_LIST);
    }
}

void CClientNewGame::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    if (dwID != ID_CLUB_LIST || !m_pClubList)
        return;
    const int nRow = m_pClubList->GetSelection();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    // With no row selected, or a taken club's row, the earlier choice stands.
    if (nRow < 0 || !pDatabase || !m_pClubList->IsRowEnabled(nRow))
        return;
    if (CClubDatabase* pClub = pDatabase->GetClubFromID(static_cast<ID_CLUB>(m_pClubList->GetItemData(nRow)))) {
        m_pSelectedClub = pClub;
        m_nSelectedRow = nRow;
    }
}

void CClientNewGame::OnDoubleClicked(uint32_t dwID)
{
    if (dwID != ID_CLUB_LIST)
        return;
    // Takes over the row first, so that the details shown are those of the club double-clicked.
    OnClicked(ID_CLUB_LIST);
    if (m_pClubDetails && m_pSelectedClub)
        m_pClubDetails->Show(m_pSelectedClub);
}

// Moves the selection by sending the list a key press and its release, so browsing in the details
// popup steps through the rows in their sorted order. Returns the chosen club afterwards, which is
// the earlier one when the step reaches no row that can be chosen, or null without a list.
CClubDatabase* CClientNewGame::StepSelection(uint32_t dwKey)
{
    if (!m_pClubList)
        return nullptr;
    m_pClubList->OnKeyDown(dwKey, 1, 0);
    m_pClubList->OnKeyUp(dwKey, 1, 0);
    OnClicked(ID_CLUB_LIST);
    return m_pSelectedClub;
}

CClubDatabase* CClientNewGame::SelectPreviousClub() { return StepSelection(plat::VK_UP); }

CClubDatabase* CClientNewGame::SelectNextClub() { return StepSelection(plat::VK_DOWN); }

void CClientNewGame::OnSort(uint32_t /*dwID*/)
{
    // Sorting moves rows, so the row number is read again; m_pSelectedClub points to the club
    // itself and needs no change.
    if (m_pClubList)
        m_nSelectedRow = m_pClubList->GetSelection();
}

void CClientNewGame::UpdateStartButton()
{
    // The button offers the next manager while an occupied slot follows the current one; for the
    // last manager it lets the game go on.
    if (g_pNavigationBar)
        g_pNavigationBar->SetStartContinueButton(HasFurtherHuman(m_ucHumanIndex) ? CGameNavigationBar::LOOK_NEXT_MANAGER
                                                                                 : CGameNavigationBar::LOOK_MATCH_GOES_ON);
}

// Gives the chosen club to the current human and passes the turn on. True means that all have
// chosen and the game can begin. False covers two cases: the club could not be given, or it was
// given and another manager is still to choose. With slots 0 and 1 occupied, the first successful
// call returns false and the second true.
bool CClientNewGame::ConfirmClub()
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pDatabase)
        return false;
    if (m_ucHumanIndex >= kAllChosen)
        return true;
    CSaveGame* pHuman = pDatabase->GetHumanSlot(m_ucHumanIndex);
    // A club already managed by a human is never handed to another.
    if (!pHuman || !m_pSelectedClub || pDatabase->GetSaveGameForClub(m_pSelectedClub))
        return false;
    pHuman->TakeOverClub(m_pSelectedClub);
    m_pSelectedClub->SetBoardConfidence(kBoardConfidence);

    // The search starts after the current slot, so empty slots are passed over and nobody is asked
    // twice.
    int nNext = kAllChosen;
    for (int nSlot = m_ucHumanIndex + 1; nSlot < HUMAN_SLOTS; ++nSlot)
        if (pDatabase->GetHumanSlot(nSlot)) {
            nNext = nSlot;
            break;
        }
    m_ucHumanIndex = static_cast<uint8_t>(nNext);
    // The current human still points to the last one to choose, so it is set back to the first
    // occupied slot before the game starts.
    if (m_ucHumanIndex >= kAllChosen) {
        // The game begins with the first manager's turn.
        for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
            if (pDatabase->GetHumanSlot(nSlot)) {
                pDatabase->SetCurrentHumanIndex(static_cast<uint8_t>(nSlot));
                break;
            }
        return true;
    }
    // The title bar names the manager whose turn it is, and a message says so.
    pDatabase->SetCurrentHumanIndex(m_ucHumanIndex);
    if (pDatabase->Humans().GetCount() > 1)
        if (auto* pBox = dynamic_cast<CPopupMessageBox*>(GetGameMessageBox())) {
            const CSaveGame* pNext = pDatabase->GetHumanSlot(m_ucHumanIndex);
            const CManagerDatabase* pManager = pNext ? pDatabase->GetManagerFromID(pNext->GetManagerID()) : nullptr;
            const char* pszTurn = GetTableText(kWordsTable, kNextManagerItem);
            char szText[160];
            // A missing text or manager leaves its part empty, and snprintf cuts the message to
            // the 159 characters that fit.
            std::snprintf(szText, sizeof szText, "%s: %s", pszTurn ? pszTurn : "",
                          pManager ? pManager->GetShortName() : "");
            pBox->SetText(szText);
            pBox->Show(CGameMessageBox::MODE_OK, 0);
        }
    UpdateStartButton();
    // Refilled after the takeover, so the club just given away is disabled and the first free one
    // is preselected for the next manager.
    FillClubList();
    return false;
}
