/*
 * Shows the human's archived news as letters: a list of sender, subject and date, with the chosen
 * letter written out below it. The news items stay in the save game's archive, and the form script
 * for an item's category supplies its subject, its body and the code that says where "go to"
 * leads. FillMailList builds the rows and the matching m_RowLetters, then runs OnSelChange, which
 * shows the letter, marks it read and sets the buttons. Deleting takes two steps: a button raises
 * a question, and OnEndMessageBoxPopup acts on the answer and refills the list. OnInitDialog has
 * to load the scripts and icons before that first fill.
 */
#include "screens/CClientArchivesMail.h"
#include "screens/HumanClub.h"

#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsCup.h"
#include "screens/CClientTransferHistory.h"
#include "screens/CClientTransferMarket.h"
#include "screens/CClientTransferOffers.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupStaffDetails.h"
#include "shell/CGame.h"
#include "shell/CScreenRegistry.h"
#include "shell/CGameDay.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/LetterSignature.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

#include <cstdio>

namespace {

constexpr int kCaptionSet = 3;
constexpr int kWordSet = 114;
constexpr int kClosingItem = 25;
// Size of one cell in the icon bitmap. The cells are stacked vertically, so the second begins 12
// pixels down.
constexpr int kIconWidth = 13;
constexpr int kIconHeight = 12;
constexpr int kRowHeight = 16;
constexpr COLORREF kRowColour = plat::RGB(242, 242, 234);
// Control ids of the two scroll bars. OnInitDialog also compares against kLettersBar to choose
// which pair of numbers a bar is created with.
constexpr uint32_t kLettersBar = 901, kLetterBar = 902;

// Mark, sender, subject, date. The mark is a small icon under no caption;
// the subject holds the longest headlines ("Se busca patrocinador:
// Patrocinador principal") in the bold of an unread letter.
constexpr int kSenderLeft = 24, kSubjectLeft = kSenderLeft + 180;
// The columns end at 608 while the list is 624 wide, which leaves 16 pixels for the scroll bar.
// The subject runs from 24 + 180 = 204 to 530, so 326 pixels. No count is passed to SetUpColumns,
// so the end row has to stay last.
const LISTCOLUMN kLetterColumns[] = {
    {.nLeft = 0, .nRight = kSenderLeft, .wHeaderID = TXT_UNREAD_LETTER_MARK},
    {.nLeft = kSenderLeft, .nRight = kSubjectLeft, .nTextMargin = 6, .wHeaderID = TXT_FROM_SENDER},
    {.nLeft = kSubjectLeft, .nRight = 530, .nTextMargin = 6, .wHeaderID = TXT_SUBJECT},
    {.nLeft = 530, .nRight = 608, .nTextMargin = 8, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_DATE_ARRIVED},
    LISTCOLUMN_END_ROW,
};

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

}  // namespace

CClientArchivesMail& GetArchivesMailScreen()
{
    // Built on the first call and kept until the program ends, so one object serves repeated
    // openings of the screen. That is why OnDestroy has to clear what OnInitDialog and
    // FillMailList set.
    static CClientArchivesMail s_Screen;
    return s_Screen;
}

CClientArchivesMail::CClientArchivesMail() { m_wScreenID = SCREEN_ARCHIVES_MAIL; }

CClientArchivesMail::~CClientArchivesMail() = default;

// Turns a script's target code into a screen number, or -1 when the code leads to no screen. Code
// 1 gives screen 0, so callers must test for >= 0 and not for non-zero. Runs of codes are shifted
// by a constant: 12 gives 14, 25 gives 24, 42 gives 37 and 45 gives 41. Codes 31 and 32, and those
// outside 1 to 45, fall through to -1.
int CClientArchivesMail::GetTargetScreen(int nCode)
{
    // These five follow no fixed offset, hence the table: code 4 reads kFirst[3] and gives 7, code
    // 5 gives 6.
    if (nCode >= 1 && nCode <= 5) {
        static const int kFirst[] = {0, 4, 5, 7, 6};
        return kFirst[nCode - 1];
    }
    if (nCode >= 6 && nCode <= 12)
        return nCode + 2;
    // From here some codes come in pairs that share a screen. TargetParameter tells the partners
    // apart for 15 to 20 and for 28 and 29, while 13 and 14 end up with the same result.
    if (nCode == 13 || nCode == 14)
        return 15;
    if (nCode == 15 || nCode == 16)
        return 16;
    if (nCode == 17 || nCode == 18)
        return 17;
    if (nCode == 19 || nCode == 20)
        return 19;
    if (nCode == 21)
        return 20;
    if (nCode >= 22 && nCode <= 25)
        return nCode - 1;
    if (nCode == 26)
        return 18;
    if (nCode == 27)
        return 25;
    if (nCode == 28 || nCode == 29)
        return 26;
    if (nCode == 30)
        return 27;
    if (nCode >= 33 && nCode <= 42)
        return nCode - 5;
    if (nCode >= 43 && nCode <= 45)
        return nCode - 4;
    return -1;
}

// Decides whether the "go to" button is offered, so it has to accept the same three kinds of
// target that GoToSubject handles: a screen, a player or a member of staff.
bool CClientArchivesMail::HasTarget(int nCode)
{
    return GetTargetScreen(nCode) >= 0 || IsPlayerTarget(nCode) || nCode == kStaffTarget;
}

// Builds the opening parameter for the screens that take one here; the rest get 0, which
// GoToSubject treats as a plain change of screen. For code 20, (20 - 15) % 2 is 1, so the history
// opens on loans; code 19 gives 0 and opens it on transfers. Without a human or a club, the
// division or club id falls back to 0.
uint32_t CClientArchivesMail::TargetParameter(int nCode, const CSaveGame* pHuman)
{
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    const int nScreen = GetTargetScreen(nCode);
    // Of each pair of codes the second asks for the loan market's view, or
    // for the club's youths.
    const bool bSecond = nCode >= 15 && nCode <= 20 ? (nCode - 15) % 2 == 1 : nCode == 29;
    switch (nScreen) {
    case SCREEN_TRANSFER_MARKET:
        return CClientTransferMarket::MakeParameter(0, bSecond ? CClientTransferMarket::LIST_LOAN
                                                               : CClientTransferMarket::LIST_TRANSFER);
    case SCREEN_TRANSFER_OFFERS:
        return static_cast<uint32_t>(bSecond ? CClientTransferOffers::KIND_LOAN : CClientTransferOffers::KIND_TRANSFER);
    case SCREEN_TRANSFER_HISTORY: {
        const uint8_t byDivision = pClub && pClub->m_pDivision ? pClub->m_pDivision->m_byDivisionId : 0;
        return CClientTransferHistory::MakeParameter(
            byDivision, bSecond ? CClientTransferHistory::KIND_LOANS : CClientTransferHistory::KIND_TRANSFERS, -1);
    }
    case SCREEN_CLUB_PLAYERS:
        return CClientClubPlayers::MakeParameter(
            pClub ? pClub->m_wClubId : 0,
            bSecond ? CClientClubPlayers::MODE_YOUTH_OVERVIEW : CClientClubPlayers::MODE_SQUAD_OVERVIEW);
    default:
        return 0;
    }
}

// Follows a letter to what it is about. Player and staff codes are dealt with first because they
// open a details popup over this screen; the remaining codes change the screen.
void CClientArchivesMail::GoToSubject(const CNewsItem& item, int nCode)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pDatabase || !g_pNavigationBar)
        return;
    if (IsPlayerTarget(nCode)) {
        const CPlayerDatabase* pPlayer =
            pDatabase->GetPlayerFromID(static_cast<ID_PLAYER>(item.GetSlot(NEWS_SLOT_PERSON)));
        // The popup is opened by the last condition, so it is tried only for a player who exists
        // and has not retired. The message covers all three failures, including a popup that
        // refuses to open. A missing staff member below is passed over without a message.
        if (!pPlayer || pPlayer->IsRetired() || !ShowPlayerDetails(pPlayer->m_idPerson, false))
            ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_PLAYER_GONE);
        return;
    }
    if (nCode == kStaffTarget) {
        const auto idStaff = static_cast<ID_STAFF>(item.GetSlot(NEWS_SLOT_STAFF));
        if (idStaff && pDatabase->GetStaffFromID(idStaff))
            ShowStaffDetails(idStaff);
        return;
    }
    const int nScreen = GetTargetScreen(nCode);
    if (nScreen == SCREEN_TRANSFER_SCOUT) {
        g_pNavigationBar->OpenScoutReport();
        return;
    }
    if (nScreen == SCREEN_TABLES_CUP) {
        // The cup and round the letter is about, not the screen's default.
        const ITEMTEXTPARAMETERS parameters = ITEMTEXTPARAMETERS::FromNewsItem(item, pDatabase);
        // The cup is handed to the screen object before the navigation bar switches to it, since
        // TargetParameter has no case for this screen and the choice can't travel as a parameter.
        if (auto* pCups = dynamic_cast<CClientTablesStaticsCup*>(GetScreenObject(SCREEN_TABLES_CUP)))
            pCups->SetCupToShow(parameters.byCupNumber, parameters.byCupRound);
    }
    CGameClient* pScreen = nScreen >= 0 ? GetScreenObject(nScreen) : nullptr;
    if (!pScreen)
        return;
    const uint32_t dwParameter = TargetParameter(nCode, LoadedHuman());
    // A non-zero parameter goes with the screen object through SetNextClient; zero means there is
    // nothing to pass on, and the screen is opened by its number.
    if (dwParameter)
        g_pNavigationBar->SetNextClient(pScreen, dwParameter);
    else
        g_pNavigationBar->OnClientChange(nScreen, false);
}

// The filed category is the index into m_aScripts, in the order OnInitDialog loaded them. A
// category out of range gives null, which callers must check. The pointer is into this object, and
// the script's contents last until OnDestroy frees them.
const CFormScript* CClientArchivesMail::ScriptOf(const CNewsItem& item) const
{
    const int nCategory = item.GetFiledCategory();
    return nCategory >= 0 && nCategory < MAIL_CATEGORIES ? &m_aScripts[nCategory] : nullptr;
}

std::string CClientArchivesMail::SenderName(const CNewsItem& item) const
{
    const CSaveGame* pHuman = LoadedHuman();
    return GetLetterSignature(item, GetLoadedDatabase(), pHuman ? pHuman->GetClub() : nullptr).from;
}

// Returns the letter as paragraphs in reading order: greeting, blank, body, blank, closing words,
// the signer's name if there is one, and the role. Empty strings stand for blank lines, and
// ShowLetter does the wrapping.
std::vector<std::string> CClientArchivesMail::BuildLetter(const CNewsItem& item) const
{
    std::vector<std::string> lines;
    const CSaveGame* pHuman = LoadedHuman();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CManagerDatabase* pManager =
        pHuman && pDatabase ? pDatabase->GetManagerFromID(pHuman->GetManagerID()) : nullptr;
    char szLine[FORMSCRIPT_TEXT_BYTES];
    std::snprintf(szLine, sizeof szLine, "%s,", pManager ? pManager->GetShortName() : "");
    lines.push_back(szLine);
    lines.emplace_back();
    // The buffer still holds the greeting. Without this reset, a letter with no script would
    // repeat the greeting as its body.
    szLine[0] = '\0';
    // ExpandItem has one buffer for the body and one for the subject; here the subject is left out
    // with null and 0, and FillMailList does the reverse.
    if (const CFormScript* pScript = ScriptOf(item))
        pScript->ExpandItem(item, pDatabase, szLine, sizeof szLine, nullptr, 0, 0);
    lines.push_back(szLine);
    lines.emplace_back();
    lines.push_back(Text(kWordSet, kClosingItem));
    const LETTERSIGNATURE signature = GetLetterSignature(item, pDatabase, pHuman ? pHuman->GetClub() : nullptr);
    if (!signature.name.empty())
        lines.push_back(signature.name);
    lines.push_back(signature.role);
    return lines;
}

bool CClientArchivesMail::OnInitDialog()
{
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    if (SetBackgroundBitmap("bgMain.bmp")) {
        delete m_pBackground;
        // The tabs are drawn on a separate surface that starts as a copy of the loaded background,
        // so the bitmap itself stays unmarked.
        m_pBackground = new CXSurface;
        if (m_pBackground->Create(Width(), Height(), false, false)) {
            CXSurface::Blit(m_pBackground, GetBackgroundSurface(), 0, 0);
            // No count is passed with the table, so the row of zeros marks its end.
            static const CAPTIONTAB kTabs[] = {{2, 6, 0, 0, 26, 200}, {2, 7, 0, 20, 286, 200}, {0, 0, 0, 0, 0, 0}};
            if (CXSurface* pTabs = GetCaptionTabBitmap())
                DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
        }
    }
    CGameClient::OnInitDialog();
    // Loaded in the language of the running game, or in English when there is none. FillMailList
    // below expands subjects from these scripts, so the loop has to come before it.
    for (int i = 0; i < MAIL_CATEGORIES; ++i) {
        const CGame* pGame = GetRunningGame();
        m_aScripts[i].Load(pGame ? pGame->GetOptions().GetLanguage() : "English", GetMailScriptFile(i), true);
    }
    m_pMailIcons.reset(LoadMainArchiveBitmap("icnMail.bmp", true));
    // Icon 0 is the unread mark, cut from the top of the sheet, and icon 1 the read mark, cut from
    // 12 pixels down. If the sheet fails to load, the animations exist but are not set up.
    for (int i = 0; i < 2; ++i) {
        m_apMailIcons[i] = std::make_unique<CXAnimation>();
        if (m_pMailIcons)
            m_apMailIcons[i]->Setup(m_pMailIcons.get(), kIconWidth, kIconHeight, 0, i * kIconHeight, 1, 1);
    }

    // Creates a scroll bar and the list it serves; the bar comes first because SetUp takes it.
    // Whether columns are given separates the two uses: the mail list has them, the letter pane
    // passes null and shows plain text.
    auto addList = [this](uint32_t dwID, uint32_t dwBarID, int nLeft, int nTop, int nRight, int nBottom,
                          const LISTCOLUMN* pColumns) {
        auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 0, 0, 16, 100, dwBarID, nullptr));
        if (pBar)
            pBar->Create(dwBarID == kLettersBar ? 885 : 887, dwBarID == kLettersBar ? 886 : 888, 16, false, 0);
        auto* pList =
            static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
        if (!pList)
            return pList;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, pColumns != nullptr, pBar,
                     pColumns != nullptr, nullptr, pColumns != nullptr, 0, false, pColumns != nullptr, false);
        if (pColumns)
            // The row background marks the chosen letter.
            pList->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, false, false, nBottom - nTop, true);
        pList->SetAutoRedraw(true);
        return pList;
    };
    m_pLetters = addList(ID_LETTERS, kLettersBar, 0, 60, 624, 284, kLetterColumns);
    m_pLetter = addList(ID_LETTER, kLetterBar, 20, 304, 604, 464, nullptr);
    if (m_pLetters)
        if (const CGame* pGame = GetRunningGame())
            m_pLetters->SetDateOrder(pGame->GetOptions().m_nDate);
    AddBottomButton(ID_DELETE_ALL);
    AddBottomButton(ID_DELETE);
    AddBottomButton(ID_GO_TO);
    // Both bits must be set before FillMailList runs, because it skips letters whose state is not
    // in the filter.
    m_byFilter = SHOW_READ | SHOW_UNREAD;
    ShowAllControls(true);
    FillMailList();
    UpdateBars();
    return true;
}

void CClientArchivesMail::OnDestroy()
{
    // The mail alert on the navigation bar is cleared on leaving, and only if nothing is left
    // unread; one unread letter keeps it.
    if (CSaveGame* pHuman = LoadedHuman(); pHuman && pHuman->GetNews().CountUnreadNewsItems() == 0)
        pHuman->SetNavigationAlert(MAIL_NAVIGATION_ALERT, 0);
    CGameClient::OnDestroy();
    // The screen object outlives its controls, so the list pointers are set to null; FillMailList,
    // ShowLetter and GetSelectedLetter test them before use.
    m_pLetters = m_pLetter = nullptr;
    m_RowLetters.clear();
    for (CFormScript& script : m_aScripts)
        script.Free();
    // The animations were set up on the sheet's raw pointer, so they are released before the
    // sheet.
    for (auto& pIcon : m_apMailIcons)
        pIcon.reset();
    m_pMailIcons.reset();
}

// Rebuilds the list from the archive and selects the last row. Opening the screen or deleting a
// letter therefore also marks the newest remaining letter as read, because the closing call to
// OnSelChange shows it.
void CClientArchivesMail::FillMailList()
{
    if (!m_pLetters)
        return;
    m_pLetters->ResetContent();
    m_RowLetters.clear();
    const CSaveGame* pHuman = LoadedHuman();
    if (pHuman) {
        char szSubject[FORMSCRIPT_TEXT_BYTES];
        for (CNewsItem* pItem : pHuman->GetNews().GetArchive().Items<CNewsItem>()) {
            const bool bRead = pItem->IsRead();
            if (!(m_byFilter & (bRead ? SHOW_READ : SHOW_UNREAD)))
                continue;
            szSubject[0] = '\0';
            if (const CFormScript* pScript = ScriptOf(*pItem))
                pScript->ExpandItem(*pItem, GetLoadedDatabase(), nullptr, 0, szSubject, sizeof szSubject, 0);
            const CDate& date = pItem->GetDate();
            // The text starts with a tab to leave the first column empty for the icon.
            const int nRow = m_pLetters->AddString(kRowColour, "\t%s\t%s\t%s", SenderName(*pItem).c_str(), szSubject,
                                                   FormatDate(date));
            if (nRow < 0)
                continue;
            // The row's data is the index its letter is about to get in m_RowLetters. The size is
            // read before the push, so the first letter gets 0 and the second 1. Rows that could
            // not be added are skipped above, which keeps the two in step.
            m_pLetters->SetItemData(nRow, static_cast<uint32_t>(m_RowLetters.size()));
            m_RowLetters.push_back(pItem);
            m_pLetters->SetRowFont(nRow, bRead ? g_hSmallFont : g_hSmallBoldFont);
            if (const auto& pIcon = m_apMailIcons[bRead ? 1 : 0])
                m_pLetters->AddAlignedColumnGraphic(nRow, pIcon.get(), LISTALIGN_CENTRED, 0, true);
        }
    }
    // The newest letter, the last filed, is the one shown.
    if (const int nCount = m_pLetters->GetCount(); nCount > 0) {
        m_pLetters->SetSelection(nCount - 1);
        m_pLetters->Scroll(7, 0);
    }
    // Called for an empty list too, where it clears the letter pane and updates the buttons for no
    // selection.
    OnSelChange(ID_LETTERS);
}

// Finds the letter behind the selected row, or null when there is no list, human, selection or
// valid index. The stored pointer is only compared with the archive's items and not followed, so a
// letter removed since the list was filled gives null.
CNewsItem* CClientArchivesMail::GetSelectedLetter() const
{
    const CSaveGame* pHuman = LoadedHuman();
    if (!m_pLetters || !pHuman || m_pLetters->GetSelection() < 0)
        return nullptr;
    const int64_t nData = m_pLetters->GetItemData(m_pLetters->GetSelection());
    if (nData < 0 || nData >= static_cast<int64_t>(m_RowLetters.size()))
        return nullptr;
    // Only a letter still filed counts.
    CNewsItem* pLetter = m_RowLetters[static_cast<size_t>(nData)];
    for (CNewsItem* pItem : pHuman->GetNews().GetArchive().Items<CNewsItem>())
        if (pItem == pLetter)
            return pItem;
    return nullptr;
}

// Both delete buttons share bDelete, since a selected letter also means the list is not empty. The
// flags are negated on the way into Enable, so a caller's true arrives there as false.
void CClientArchivesMail::EnableButtons(bool bGoTo, bool bDelete)
{
    for (uint32_t dwID : {ID_GO_TO, ID_DELETE, ID_DELETE_ALL})
        if (auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID)))
            pButton->Enable(!(dwID == ID_GO_TO ? bGoTo : bDelete));
}

// Writes the letter into the lower pane and marks it read; null just empties the pane.
void CClientArchivesMail::ShowLetter(CNewsItem* pItem)
{
    if (!m_pLetter)
        return;
    m_pLetter->ResetContent();
    if (!pItem)
        return;
    for (const std::string& line : BuildLetter(*pItem)) {
        // A blank line is added as a single space, which keeps the gaps around the body as rows of
        // their own.
        if (line.empty())
            m_pLetter->AddString(kRowColour, " ");
        else
            m_pLetter->AddWrappedString(line.c_str(), kRowColour, nullptr, LISTALIGN_LEFT);
    }
    pItem->SetRead(true);
}

// Brings the pane, the buttons and the row into line with the selection. Only the mail list
// matters here; selections in the letter pane are ignored.
void CClientArchivesMail::OnSelChange(uint32_t dwID)
{
    if (dwID != ID_LETTERS)
        return;
    CNewsItem* pItem = GetSelectedLetter();
    if (!pItem) {
        ShowLetter(nullptr);
        EnableButtons(false, false);
        return;
    }
    ShowLetter(pItem);
    const CFormScript* pScript = ScriptOf(*pItem);
    const CFormScript::Entry* pEntry = pScript ? pScript->GetEntry(pItem->GetFiledValue()) : nullptr;
    EnableButtons(pEntry && HasTarget(pEntry->wTarget), true);
    const int nRow = m_pLetters->GetSelection();
    // ShowLetter has just marked the letter read, so its row changes from bold to the normal font.
    // The old icon is removed before the read one is added, or the two would share the cell.
    m_pLetters->SetRowFont(nRow, g_hSmallFont);
    m_pLetters->DeleteColumnGraphics(nRow, 0);
    if (const auto& pIcon = m_apMailIcons[1])
        m_pLetters->AddAlignedColumnGraphic(nRow, pIcon.get(), LISTALIGN_CENTRED, 0, true);
    m_pLetters->RedrawRow(nRow, true);
}

// The delete buttons only ask, and only when there is something to delete; the removal waits for
// OnEndMessageBoxPopup. "Go to" looks the target code up again from the selected letter.
void CClientArchivesMail::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    switch (dwID) {
    case ID_DELETE:
        if (GetSelectedLetter())
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, ASK_DELETE);
        break;
    case ID_DELETE_ALL:
        if (m_pLetters && m_pLetters->GetCount() > 0)
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, ASK_DELETE_ALL);
        break;
    case ID_GO_TO: {
        const CNewsItem* pItem = GetSelectedLetter();
        const CFormScript* pScript = pItem ? ScriptOf(*pItem) : nullptr;
        const CFormScript::Entry* pEntry = pScript ? pScript->GetEntry(pItem->GetFiledValue()) : nullptr;
        if (pEntry)
            GoToSubject(*pItem, pEntry->wTarget);
        break;
    }
    default:
        break;
    }
}

// Acts on the answer to the two delete questions, told apart by the box's text item. Other results
// and other boxes, such as the notice that a player is gone, are left to the base class.
void CClientArchivesMail::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    CSaveGame* pHuman = LoadedHuman();
    if (!pBox || pBox->m_dwResultID != 884 || !pHuman) {
        CGameClient::OnEndMessageBoxPopup();
        return;
    }
    if (pBox->GetTextItem() == ASK_DELETE) {
        if (CNewsItem* pItem = GetSelectedLetter())
            pHuman->GetNews().DeleteNewsItem(pItem);
    } else if (pBox->GetTextItem() == ASK_DELETE_ALL) {
        pHuman->GetNews().RemoveAllNewsItems();
    } else {
        CGameClient::OnEndMessageBoxPopup();
        return;
    }
    // The rows and m_RowLetters still refer to the removed letters, so both are rebuilt at once.
    FillMailList();
}

void CClientArchivesMail::OnPrint() { PrintControl(ID_LETTER); }
