/*
 * Shows one player on four tabbed pages and offers the actions that his club, transfer state and
 * open offers allow. Show stores the player and the start page, OnInitDialog creates the controls
 * and the child popups, and SetPage then draws a page, which ends by working out the action
 * buttons afresh. A click either asks a question, answered in OnEndMessageBoxPopup, or opens a
 * child popup, answered in OnEndPopup, or acts at once; changes lead back to a redraw. The player
 * is kept both as a pointer and as an id, and the pointer is looked up again from the id before
 * pages and clicks use it.
 */
#include "popups/CPopupPlayerDetails.h"

#include "popups/CPopupApproachClubBuy.h"
#include "popups/CPopupApproachClubLoan.h"
#include "popups/CPopupBosman.h"
#include "popups/CPopupDebugPlayer.h"
#include "popups/CPopupExtendLoan.h"
#include "popups/CPopupFreeTransfer.h"
#include "popups/CPopupInsurance.h"
#include "popups/CPopupNotForSale.h"
#include "popups/CPopupPlayerNegotiation.h"
#include "popups/CPopupSackPlayer.h"
#include "popups/CPopupSellPlayer.h"
#include "popups/OfferEdits.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CGameClient.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <algorithm>
#include <iterator>

namespace {

// The general page's labels (a text description) and the right end of the
// values beside them, short of the reports.
constexpr int kGeneralPageLabels = 37;
constexpr int kGeneralValuesRight = 240;

// The column tables and control rectangles below are laid out for this width, so a change here has
// to be carried through to them.
constexpr int kWidth = 536, kHeight = 442;
constexpr int kLeft = 212, kTop = 104;
// The tabs stand in a keyed strip above the frame.
constexpr int kTabStrip = POPUP_FRAME_TOP;
// The tabs stand in page order with consecutive ids, because SetPage gets the page number by
// subtracting ID_TAB_GENERAL.
constexpr uint32_t kPageTabs[] = {CPopupPlayerDetails::ID_TAB_GENERAL, CPopupPlayerDetails::ID_TAB_GENERAL + 1,
                                   CPopupPlayerDetails::ID_TAB_GENERAL + 2, CPopupPlayerDetails::ID_TAB_CONTRACT, 0};
// Five buttons fill a row: the fifth ends at 8 + 4 * 90 + 84 = 452, while a sixth would end at
// 542, outside the popup's 536.
constexpr int kButtonWidth = 84, kButtonHeight = 26, kButtonStep = 90, kButtonRowStep = 32, kButtonsPerRow = 5;
// The event type that LoanReturnEvents looks for; the event's data id then names the player.
constexpr uint8_t kLoanReturnEvent = 26;
constexpr COLORREF kTitleColour = 0xADFDFF;
constexpr uint32_t kPrintButton = CGamePopup::kPrintButtonID;
constexpr uint32_t kHelpButton = 1057;

// {left, right, margin, colour, alignment, offset, heading, sort, hot}
// Dates, seasons and the "n (n)" counts get the room they need in the list
// font; the career columns stay centred in the popup, the single figures
// narrow so that the club's name has room.
const LISTCOLUMN kCareerColumns[] = {
    {.nLeft = 0, .nRight = 78, .nTextMargin = 4, .wHeaderID = TXT_SEASON, .bySortType = LISTSORT_NUMBER},
    {.nLeft = 78, .nRight = 210, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT},
    {.nLeft = 210, .nRight = 250, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_APPEARANCES,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 250, .nRight = 276, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_ASSISTS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 276, .nRight = 294, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_GOALS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 294, .nRight = 322, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_SHOTS_ON_TARGET,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 322, .nRight = 352, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_CONCEDED,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 352, .nRight = 392, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_CARDS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 392, .nRight = 430, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_MAN_OF_THE_MATCH,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 430, .nRight = 452, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_BOOKINGS,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 452, .nRight = 478, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_SENDINGS_OFF,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 478, .nRight = 508, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_PENALTIES_SCORED,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
// Ends at 296, the width of the list's rectangle in AddControls, 8 to 304.
const LISTCOLUMN kInjuryColumns[] = {
    {.nLeft = 0, .nRight = 56, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FROM_DAY,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 56, .nRight = 112, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_BACK,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 112, .nRight = 236, .nTextMargin = 4, .wHeaderID = TXT_KIND_INCIDENT, .bySortType = LISTSORT_TEXT},
    {.nLeft = 236, .nRight = 296, .nTextMargin = 4, .wHeaderID = TXT_LEVEL, .bySortType = LISTSORT_TEXT},
    LISTCOLUMN_END_ROW,
};
// Ends at 174, the width of the list's rectangle, 334 to 508.
const LISTCOLUMN kSuspensionColumns[] = {
    {.nLeft = 0, .nRight = 56, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FROM_DAY,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 56, .nRight = 136, .nTextMargin = 4, .wHeaderID = TXT_KIND_INCIDENT, .bySortType = LISTSORT_TEXT},
    {.nLeft = 136, .nRight = 174, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_MATCHES_BANNED,
     .bySortType = LISTSORT_NUMBER},
    LISTCOLUMN_END_ROW,
};
// Ends at 472, the width of the list's rectangle, 8 to 480. The state of an offer has no sort
// type.
const LISTCOLUMN kOfferColumns[] = {
    {.nLeft = 0, .nRight = 56, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DATE,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 56, .nRight = 210, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT},
    {.nLeft = 210, .nRight = 274, .nTextMargin = 4, .wHeaderID = TXT_KIND_OFFER, .bySortType = LISTSORT_TEXT},
    {.nLeft = 274, .nRight = 472, .nTextMargin = 4, .wHeaderID = TXT_STATE_OFFER},
    LISTCOLUMN_END_ROW,
};
// Serves two lists, the terms and the contract, whose rectangles are both 220 wide, so that the
// two can be read against each other.
const LISTCOLUMN kTermsColumns[] = {
    {.nLeft = 0, .nRight = 140, .nTextMargin = 4, .wHeaderID = TXT_TERM},
    {.nLeft = 140, .nRight = 220, .nTextMargin = 10, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PRICE},
    LISTCOLUMN_END_ROW,
};

// The buttons that AddControls creates and UpdateActionButtons hides before it places the ones in
// use. A new action button has to be listed here, or it would neither exist nor be cleared away.
const uint32_t kActionIDs[] = {727, 728, 729, 730, 731, 732, 733, 734, 735, 736, 737, 738,
                               739, 740, 741, 742, 743, 748, 749, 750, 751, 752, 753, 754};

using popup_look::SharedFace;

// The club he plays for: the borrowing club while he is out on loan.
const CClubDatabase* PlayingClub(const CPlayerDatabase& player, CDatabaseHandler* pDatabase)
{
    // Needs the loan state, a borrower's id and a club found under it; if one of them is missing,
    // the club that owns him is the answer.
    if (player.m_byTransferState == PLAYER_TRANSFER_ON_LOAN && player.m_wLoanClubId && pDatabase)
        if (const CClubDatabase* pBorrower = pDatabase->GetClubFromID(player.m_wLoanClubId))
            return pBorrower;
    return player.m_pClub;
}

// The country event that ends his loan, in his own or his club's country.
std::vector<CEventsDatabase*> LoanReturnEvents(const CPlayerDatabase& player)
{
    // Looks in both countries, since the event may be kept in either. He may have no country or no
    // club, which gives a null to skip.
    std::vector<CEventsDatabase*> events;
    for (CCountryDatabase* pCountry : {player.m_pCountry, player.m_pClub ? player.m_pClub->GetCountry() : nullptr}) {
        // When both countries are the same one and it has given events already, a second pass
        // would list each of them twice.
        if (!pCountry || (!events.empty() && events.front()->GetCountry() == pCountry))
            continue;
        for (CEventsDatabase* pEvent : pCountry->GetEvents().Items<CEventsDatabase>())
            if (pEvent->GetType() == kLoanReturnEvent && pEvent->GetDataID() == player.m_idPerson)
                events.push_back(pEvent);
    }
    return events;
}

}  // namespace

// One id for each skill line. They do not run on without gaps (701, 703, 722), so an id cannot be
// worked out from its line number.
const uint32_t CPopupPlayerDetails::kToggleIDs[kSkillLines] = {694, 695, 696, 697, 698, 699, 700, 701, 703, 722};

// There is one details popup for the whole program, made at the first call. Screens share it, so
// it can show one player at a time.
CPopupPlayerDetails& GetPlayerDetailsPopup()
{
    static CPopupPlayerDetails s_Popup;
    return s_Popup;
}

// Opens the general page for a player id. False means that no such player was found or that the
// popup did not open, for example because it is already up.
bool ShowPlayerDetails(uint32_t idPlayer, bool bBrowse)
{
    CDatabaseHandler* pDatabase = offer_edits::Database();
    CPlayerDatabase* pPlayer = pDatabase ? pDatabase->GetPlayerFromID(idPlayer) : nullptr;
    return pPlayer && GetPlayerDetailsPopup().Show(pPlayer, 0, bBrowse);
}

CPopupPlayerDetails::CPopupPlayerDetails()
{
    m_wScreenID = kScreenID;
    SetTabbedPopupRect(kLeft, kTop, kWidth, kHeight, kTabStrip);
}

CPopupPlayerDetails::~CPopupPlayerDetails() = default;

CDatabaseHandler* CPopupPlayerDetails::Database() { return offer_edits::Database(); }

CSaveGame* CPopupPlayerDetails::Human()
{
    return offer_edits::Human();
}

CClubDatabase* CPopupPlayerDetails::HumanClub()
{
    return offer_edits::HumanClub();
}

// Goes by the club he plays for, not the one that owns him: a player borrowed by the human's club
// counts as own, and one it has lent out does not.
bool CPopupPlayerDetails::IsOwnPlayer() const
{
    const CClubDatabase* pHumanClub = HumanClub();
    return m_pPlayer && pHumanClub && PlayingClub(*m_pPlayer, Database()) == pHumanClub;
}

// Renews the pointer from the id. If the database or the player is not found, the old pointer
// stays as it was.
void CPopupPlayerDetails::ResolvePlayer()
{
    CDatabaseHandler* pDatabase = Database();
    if (CPlayerDatabase* pPlayer = pDatabase && m_idPlayer ? pDatabase->GetPlayerFromID(m_idPlayer) : nullptr)
        m_pPlayer = pPlayer;
}

// False also when there is no player, so callers that need one test m_pPlayer as well.
bool CPopupPlayerDetails::IsRetired() const { return m_pPlayer && m_pPlayer->IsRetired(); }

CXGraph* CPopupPlayerDetails::Graph() const
{
    return dynamic_cast<CXGraph*>(const_cast<CPopupPlayerDetails*>(this)->FindControl(ID_GRAPH));
}

CXListBox* CPopupPlayerDetails::List(uint32_t dwID) const
{
    return dynamic_cast<CXListBox*>(const_cast<CPopupPlayerDetails*>(this)->FindControl(dwID));
}

// Maps an action button to the popup it opens; both talk buttons lead to the same negotiation. The
// result is null for other ids, and for these too while the popup is closed, as the children live
// from OnInitDialog to OnDestroy.
CXPopup* CPopupPlayerDetails::ChildPopup(uint32_t dwActionID) const
{
    switch (dwActionID) {
    case ID_APPROACH_BUY:
        return m_pApproachBuy.get();
    case ID_TALK:
    case ID_TALK_FREE:
        return m_pNegotiation.get();
    case ID_NOT_FOR_SALE:
        return m_pNotForSale.get();
    case ID_INSURANCE:
        return m_pInsurance.get();
    case ID_APPROACH_LOAN:
        return m_pApproachLoan.get();
    case ID_EXTEND_LOAN:
        return m_pExtendLoan.get();
    case ID_SELL:
        return m_pSellPlayer.get();
    case ID_FREE_TRANSFER:
        return m_pFreeTransfer.get();
    default:
        return nullptr;
    }
}

bool CPopupPlayerDetails::Show(CPlayerDatabase* pPlayer, int nStartPage, bool bBrowse)
{
    // An open popup keeps the player it shows.
    if (!pPlayer || IsOnStack())
        return false;
    // The player and start page are stored before Open, because OnInitDialog builds the first page
    // from them.
    m_pPlayer = pPlayer;
    m_idPlayer = pPlayer->m_idPerson;
    m_nStartPage = static_cast<uint8_t>(nStartPage);
    m_bBrowse = bBrowse;
    return Open();
}

void CPopupPlayerDetails::ConstructScreen() { DrawTabbedFrame(kPageTabs, m_nPage); }

// Builds everything for one showing. The children are made before the controls and the first page,
// as the startup command at the end may open one of them at once.
bool CPopupPlayerDetails::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    m_pNegotiation = std::make_unique<CPopupPlayerNegotiation>();
    m_pInsurance = std::make_unique<CPopupInsurance>();
    m_pApproachBuy = std::make_unique<CPopupApproachClubBuy>();
    m_pApproachLoan = std::make_unique<CPopupApproachClubLoan>();
    m_pBosman = std::make_unique<CPopupBosman>();
    m_pExtendLoan = std::make_unique<CPopupExtendLoan>();
    m_pFreeTransfer = std::make_unique<CPopupFreeTransfer>();
    m_pNotForSale = std::make_unique<CPopupNotForSale>();
    m_pSackPlayer = std::make_unique<CPopupSackPlayer>();
    m_pSellPlayer = std::make_unique<CPopupSellPlayer>();
    m_pDebugPlayer = std::make_unique<CPopupDebugPlayer>();
    m_nButtonRow = 1;
    m_nButtonColumn = 0;
    AddControls();
    ShowAllControls(true);
    // The reports are loaded before SetPage draws the first page.
    popup_look::LoadReports(m_PlayerReport, m_TrainerReport);
    m_dwHistoryFilter = 7;
    m_pClub = m_pPlayer ? m_pPlayer->m_pClub : nullptr;
    SetPage(static_cast<uint32_t>(m_nStartPage));
    // Runs last, so that a child popup opens over a finished page.
    if (m_byStartupCommand)
        DoStartupCommand(m_byStartupCommand);
    return true;
}

// Creates the controls of all pages together. Switching pages then just hides and shows them, and
// nothing is created or destroyed while the popup is up.
void CPopupPlayerDetails::AddControls()
{
    AddButtonRow(kWidth, 0, kPageTabs);
    CXSurface* pButtonFace = SharedFace("btnTog.bmp");
    // The action buttons are all made at the same spot, and PlaceButton moves those in use to
    // their own places.
    for (uint32_t dwID : kActionIDs)
        if (auto* pButton = static_cast<CXButton*>(
                AddControlXYWH(XCONTROL_BUTTON, 8, kHeight - 32, kButtonWidth, kButtonHeight, dwID, nullptr))) {
            pButton->m_hFont = g_hSmallFont;
            pButton->SetTextID(pButtonFace, 0);
        }
    AddConfirmButton(kOkButtonID, CancelX());
    popup_look::AddDetailsTitle(*this, ID_TITLE, ID_POSITION, kWidth, kTitleColour);
    AddCloseButton(true, true);
    // The arrows and the print look come with the popup's own small faces.
    popup_look::AddBrowseArrows(*this, ID_PREVIOUS, ID_NEXT, popup_look::LoadSmallFacesWithPrint(*this, m_pSmallFaces));
    // Enable works the other way round from its name: passing true switches the arrow off. Here
    // that is done when there is no list to browse, and EndPage uses it in the same sense.
    for (uint32_t dwID : {ID_PREVIOUS, ID_NEXT})
        if (auto* pArrow = dynamic_cast<CXButton*>(FindControl(dwID)); pArrow && !m_bBrowse)
            pArrow->Enable(true);
    // The skills graph inside its shaded area.
    AddControl(XCONTROL_GRAPH, 45, 70, kWidth - 45, 200, ID_GRAPH, nullptr);
    // The lists and their scroll bars (one pair of arrow ids a bar).
    popup_look::AddDetailsList(*this, ID_SCOUT_REPORT, 903, 889, 276, 76, 512, 220, popup_look::TextColumn(236),
                               false, false);
    popup_look::AddDetailsList(*this, ID_TRAINER_REPORT, 904, 891, 276, 240, 512, 368, popup_look::TextColumn(236),
                               false, false);
    popup_look::AddDetailsList(*this, ID_CAREER, 902, 887, 0, 90, kWidth, 202, kCareerColumns, true, false);
    popup_look::AddDetailsList(*this, ID_INJURIES, 901, 885, 8, 242, 304, 354, kInjuryColumns, false, true);
    popup_look::AddDetailsList(*this, ID_SUSPENSIONS, 908, 899, 334, 242, 508, 354, kSuspensionColumns, false, true);
    popup_look::AddDetailsList(*this, ID_OFFERS, 905, 893, 8, 136, 480, 232, kOfferColumns, false, true);
    popup_look::AddDetailsList(*this, ID_TERMS, 906, 895, 8, 252, 228, 364, kTermsColumns, false, false);
    popup_look::AddDetailsList(*this, ID_CONTRACT, 907, 897, 290, 252, 510, 364, kTermsColumns, false, false);
    // The added style is what makes a selected offer reach OnSelChange, which refills the terms
    // and the answer buttons.
    if (CXListBox* pOffers = List(ID_OFFERS))
        pOffers->m_byStyle |= LISTSTYLE_NOTIFY_SELECTION;
    // Comes after the graph has been added, because the toggles are handed the graph they act on.
    popup_look::AddSkillToggles(*this, kToggleIDs, Graph());
    popup_look::AddPersonValues(*this, {ID_BIRTH, ID_AGE, ID_NATIONALITY, ID_ROLE, ID_MORALE, ID_RATING});
    // Past the end of a longer label on their row, as some languages have.
    popup_look::AddValueLabelAfter(*this, ID_VALUE, kGeneralPageLabels, 90, 226, 120, kGeneralValuesRight);
    popup_look::AddValueLabelAfter(*this, ID_LISTING, kGeneralPageLabels, 90, 260, 150, kGeneralValuesRight);
    popup_look::AddValueLabelAfter(*this, ID_INJURY, kGeneralPageLabels, 90, 294, 150, kGeneralValuesRight);
    popup_look::AddValueLabelAfter(*this, ID_SUSPENSION, kGeneralPageLabels, 90, 328, 150, kGeneralValuesRight);
    popup_look::AddValueLabel(*this, ID_CONTRACT_VALUE, 90, 76, 90);
    popup_look::AddValueLabel(*this, ID_ASKING_PRICE, 190, 76, 90);
    popup_look::AddValueLabel(*this, ID_INSURANCE_KINDS, 330, 76, 110);
    popup_look::AddValueLabel(*this, ID_INSURANCE_PREMIUM, 442, 76, 80);
}

// Lets go of everything that belongs to one showing, partly before and partly after the base
// class, and the order counts.
void CPopupPlayerDetails::OnDestroy()
{
    FreeOfferRows();
    m_PlayerReport.Free();
    m_TrainerReport.Free();
    m_pPositionIcon.reset();
    m_pRoleIcon.reset();
    // The offers waiting for a yes are forgotten, not deleted: these members only point at them.
    m_pOfferToConfirm = nullptr;
    m_pLoanOfferToConfirm = nullptr;
    CGamePopup::OnDestroy();
    // The browse arrows and the print button draw from these faces until the
    // base has let go of the one under the pointer.
    m_pSmallFaces.reset();
    // After this ChildPopup gives null until the next OnInitDialog makes new children.
    m_pNegotiation.reset();
    m_pInsurance.reset();
    m_pApproachBuy.reset();
    m_pApproachLoan.reset();
    m_pBosman.reset();
    m_pExtendLoan.reset();
    m_pFreeTransfer.reset();
    m_pNotForSale.reset();
    m_pSackPlayer.reset();
    m_pSellPlayer.reset();
    m_pDebugPlayer.reset();
}

void CPopupPlayerDetails::DoStartupCommand(uint8_t byCommand)
{
    // Command 1 opens the insurance popup over the page. Any other command, or command 1 without a
    // player, is just logged.
    if (byCommand == 1 && m_pInsurance && m_pPlayer) {
        m_pInsurance->SetPlayer(m_pPlayer);
        m_pInsurance->Open();
    } else {
        DebugLog(0, "[CPopupPlayerDetails::DoStartupCommand] Unhandled Startup Command!");
    }
    // Cleared in both cases, so the command runs once and is not repeated at the next opening.
    m_byStartupCommand = 0;
}

// ---- pages ----

void CPopupPlayerDetails::SetPage(uint32_t dwPage)
{
    // Takes either a page number or a tab id: 2 and ID_TAB_GENERAL + 2 both give page 2. Anything
    // else leaves -1, and the page on show stays.
    int nPage = -1;
    if (dwPage < PAGE_COUNT)
        nPage = static_cast<int>(dwPage);
    else if (dwPage >= ID_TAB_GENERAL && dwPage <= ID_TAB_CONTRACT)
        nPage = static_cast<int>(dwPage - ID_TAB_GENERAL);
    ResolvePlayer();
    if (nPage < 0 || !m_pPlayer)
        return;
    m_nPage = nPage;
    m_dwCurrentTabID = ID_TAB_GENERAL + static_cast<uint32_t>(nPage);
    // A retired player gets the general page whatever was asked for, while m_nPage keeps the page
    // asked for. Code that goes by m_nPage therefore has to test IsRetired too, as EndPage,
    // UpdateActionButtons and OnPrint do.
    if (IsRetired() || nPage == PAGE_GENERAL) {
        ShowGeneralPage();
        return;
    }
    switch (nPage) {
    case PAGE_SKILLS:
        // The graph is set up before the page that shows it.
        SetUpGraph();
        ShowSkillsPage();
        break;
    case PAGE_HISTORY:
        ShowHistoryPage();
        break;
    default:
        ShowContractPage();
        break;
    }
}

// Clears the way for a page: hides all controls and draws the frame afresh on the background,
// which wipes what the last page drew there. The page number is passed in because it can differ
// from m_nPage.
void CPopupPlayerDetails::BeginPage(int nPage)
{
    ShowAllControls(false);
    // The selected tab is the page shown (a retired player shows only his
    // general page).
    DrawTabbedFrame(kPageTabs, nPage);
    popup_look::DrawClubColourBoxes(*this, m_pPlayer ? m_pPlayer->m_pClub : nullptr);
}

// Finishes a page: brings the background to the screen, then shows the shared controls and those
// named by the caller. Drawing meant for the background has to be done before this call.
void CPopupPlayerDetails::EndPage(const uint32_t* pIDs, size_t nCount)
{
    // Comes before the controls are shown, since it covers the whole popup and would paint over
    // them.
    RestoreBackground(0, 0, Width(), Height());
    // The tab row showed the page tabs' buttons itself.
    const uint32_t common[] = {kOkButtonID, ID_NEXT, ID_PREVIOUS, ID_TITLE, ID_POSITION, kHelpButton, kPrintButton};
    popup_look::ShowControls(*this, common);
    popup_look::ShowControls(*this, {pIDs, nCount});
    // True switches an arrow off here, so the arrows work only when the popup was opened from a
    // list to browse.
    for (uint32_t dwID : {ID_PREVIOUS, ID_NEXT})
        if (auto* pArrow = dynamic_cast<CXButton*>(FindControl(dwID)))
            pArrow->Enable(!m_bBrowse);
    // Only the skills graph prints.
    if (auto* pPrint = dynamic_cast<CXButton*>(FindControl(kPrintButton)))
        pPrint->Enable(m_nPage != PAGE_SKILLS || IsRetired());
    DrawTitle();
    // Last, because it hides all action buttons and shows those that fit the player as he is now.
    UpdateActionButtons();
}

void CPopupPlayerDetails::DrawTitle()
{
    if (!m_pPlayer)
        return;
    if (auto* pTitle = dynamic_cast<CXStatic*>(FindControl(ID_TITLE))) {
        // A squad number of 0 means that he has none, and the brackets are left out; number 9 puts
        // "(9)" before the name.
        if (m_pPlayer->m_bySquadNumber)
            pTitle->SetText("(%d) %s", m_pPlayer->m_bySquadNumber, m_pPlayer->GetShortName());
        else
            pTitle->SetText("%s", m_pPlayer->GetShortName());
    }
    popup_look::ShowPosition(dynamic_cast<CXStatic*>(FindControl(ID_POSITION)), m_pPlayer->m_byPosition,
                             m_pPositionIcon);
}

// ---- actions ----

std::vector<uint32_t> CPopupPlayerDetails::GetActionButtons() const
{
    // Works out the buttons without touching a control. The order in which they are added is the
    // order on the popup. The cases run from a player of the human's own team, through one he has
    // lent out, to everyone else, and each returns before the next.
    std::vector<uint32_t> buttons;
    CDatabaseHandler* pDatabase = Database();
    CSaveGame* pHuman = Human();
    const CClubDatabase* pHumanClub = HumanClub();
    if (!pDatabase || !pHumanClub || !m_pPlayer || IsRetired())
        return buttons;
    // An agreed move waiting for its day leaves nothing to do.
    if (pDatabase->Markets().IsPendingTransfer(m_pPlayer->m_idPerson))
        return buttons;
    const ID_CLUB idHuman = pHumanClub->GetID();
    // Both lookups are for offers made by the human's club, so another club's bid for the player
    // does not count here.
    const CBuyOfferDatabase* pBuy = pDatabase->GetBuyOffer(m_pPlayer->m_idPerson, idHuman);
    const CLoanOfferDatabase* pLoan = pDatabase->GetLoanOffer(m_pPlayer->m_idPerson, idHuman);
    const uint8_t byState = m_pPlayer->m_byTransferState;
    const bool bNotForSale = (m_pPlayer->m_dwFlags & PLAYER_FLAG_NOT_FOR_SALE) != 0;
    if (IsOwnPlayer()) {
        // A new contract can be talked about when there is no offer from the human's club, or when
        // the player has answered it with something other than 0. While his answer is awaited, the
        // talk button stays away.
        const bool bMayRenegotiate =
            !pBuy || ((pBuy->GetFlags() & BUYOFFER_PLAYER_ANSWERED) && pBuy->GetPlayerAnswer() != 0);
        // The buttons of a listed player: the given one to take him off his list, then talk,
        // insurance and the sale switch. Listed for transfer and listed for loan differ only in
        // the first.
        auto contractButtons = [&](uint32_t dwFirst) {
            buttons.push_back(dwFirst);
            if (bMayRenegotiate)
                buttons.push_back(ID_TALK);
            buttons.push_back(ID_INSURANCE);
            buttons.push_back(bNotForSale ? ID_FOR_SALE_AGAIN : ID_NOT_FOR_SALE);
        };
        switch (byState) {
        // On no list. This can come to six buttons, one more than a row holds, so the last starts
        // a second row above.
        case 0:
            buttons = {ID_SELL, ID_OFFER_ON_LOAN};
            if (bMayRenegotiate)
                buttons.push_back(ID_TALK);
            buttons.push_back(ID_INSURANCE);
            buttons.push_back(bNotForSale ? ID_FOR_SALE_AGAIN : ID_NOT_FOR_SALE);
            buttons.push_back(ID_FREE_TRANSFER);
            break;
        case 1:
            contractButtons(ID_OFF_TRANSFER_LIST);
            break;
        case 2:
            contractButtons(ID_OFF_LOAN_LIST);
            break;
        // He is on loan at the human's club. With a loan offer already made it can be withdrawn;
        // otherwise a longer loan can be asked for.
        case PLAYER_TRANSFER_ON_LOAN:
            buttons.push_back(pLoan ? ID_WITHDRAW_LOAN : ID_EXTEND_LOAN);
            break;
        case PLAYER_TRANSFER_LEAVING:
            if (bMayRenegotiate)
                buttons.push_back(ID_TALK_FREE);
            break;
        default:
            break;
        }
        return buttons;
    }
    // Out on loan from the human's club: he can only be called back.
    if (byState == PLAYER_TRANSFER_ON_LOAN && m_pPlayer->m_pClub == pHumanClub) {
        // Without a return event still to come the list stays empty, and he has no action buttons.
        if (LoanOfferCanRecall())
            buttons.push_back(ID_RECALL);
        return buttons;
    }
    // Every player who gets this far belongs to another team or to none, and can be put on the
    // shortlist or taken off it.
    buttons.push_back(pHuman && pHuman->IsShortlisted(m_pPlayer->m_idPerson) ? ID_SHORTLIST_REMOVE
                                                                             : ID_SHORTLIST_ADD);
    // A player who is leaving is spoken to directly, with no approach to his club first.
    if (byState == PLAYER_TRANSFER_LEAVING && !pBuy) {
        buttons.push_back(ID_TALK_FREE);
        return buttons;
    }
    if (!pBuy && !pLoan) {
        buttons.push_back(ID_APPROACH_BUY);
        buttons.push_back(ID_APPROACH_LOAN);
        return buttons;
    }
    // Either offer may be missing but not both, as that case has returned above. With no buy
    // offer, pLoan is therefore not null and can be used without a test.
    if (!pBuy) {
        buttons.push_back(ID_WITHDRAW_LOAN);
        const uint16_t wFlags = pLoan->GetFlags();
        // A new loan approach is offered once the club or the player has given an answer other
        // than 0. Until then the offer can just be withdrawn.
        if (((wFlags & LOANOFFER_ANSWERED) && pLoan->GetClubAnswer() != 0) ||
            ((wFlags & LOANOFFER_PLAYER_ANSWERED) && pLoan->GetPlayerAnswer() != 0))
            buttons.push_back(ID_APPROACH_LOAN);
        return buttons;
    }
    buttons.push_back(ID_WITHDRAW_BUY);
    const uint16_t wFlags = pBuy->GetFlags();
    // Before the club answers, only withdrawing is possible. An answer other than 0 allows a new
    // approach; 0 leads on to talks with the player. Once a contract has been proposed, the talk
    // button returns only after he has answered with something other than 0.
    if (wFlags & BUYOFFER_ANSWERED) {
        if (pBuy->GetClubAnswer() != 0)
            buttons.push_back(ID_APPROACH_BUY);
        else if (!(wFlags & BUYOFFER_CONTRACT_PROPOSED) ||
                 ((wFlags & BUYOFFER_PLAYER_ANSWERED) && pBuy->GetPlayerAnswer() != 0))
            buttons.push_back(ID_TALK_FREE);
    }
    return buttons;
}

// A recall needs a return event later than today. After Recall has moved the event to today this
// is false, and the button goes.
bool CPopupPlayerDetails::LoanOfferCanRecall() const
{
    CDatabaseHandler* pDatabase = Database();
    if (!m_pPlayer || !pDatabase)
        return false;
    for (const CEventsDatabase* pEvent : LoanReturnEvents(*m_pPlayer))
        if (pDatabase->GetGameDate() < pEvent->GetDate())
            return true;
    return false;
}

// Puts a button in the next free place, from left to right and from the bottom row upwards. The
// first is at 8, 410 and the fifth at 368, 410; the sixth begins the next row at 8, 378.
void CPopupPlayerDetails::PlaceButton(uint32_t dwID)
{
    auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID));
    if (!pButton)
        return;
    pButton->Move(8 + kButtonStep * m_nButtonColumn, kHeight - kButtonRowStep * m_nButtonRow, kButtonWidth,
                  kButtonHeight, false);
    pButton->Show(true, true);
    if (++m_nButtonColumn >= kButtonsPerRow) {
        m_nButtonColumn = 0;
        ++m_nButtonRow;
    }
}

void CPopupPlayerDetails::UpdateActionButtons()
{
    // All are hidden first, so that a button from the last page or player does not stay behind.
    for (uint32_t dwID : kActionIDs)
        if (CXControl* pButton = FindControl(dwID))
            pButton->Show(false, true);
    // PlaceButton counts on from these two. They go back to the start each time, or the buttons
    // would climb the popup with each update.
    m_nButtonRow = 1;
    m_nButtonColumn = 0;
    for (uint32_t dwID : GetActionButtons())
        PlaceButton(dwID);
    // These follow the normal buttons, when row and column already point at the next free place. A
    // retired player is left out, since his page is the general one even if m_nPage says
    // otherwise.
    if (m_nPage == PAGE_CONTRACT && !IsRetired()) {
        UpdateOfferAnswerButtons();
        UpdateConfirmButtons();
    }
}

// Steps to the next or previous player of the list on the screen below. If there is no such list,
// or its player is not found, the popup stays with the one it shows.
void CPopupPlayerDetails::Browse(bool bNext)
{
    if (!m_bBrowse)
        return;
    CGameClient* pOwner = Owner();
    if (!pOwner)
        return;
    const uint32_t idPlayer = bNext ? pOwner->GetNextListPlayer() : pOwner->GetPreviousListPlayer();
    CDatabaseHandler* pDatabase = Database();
    CPlayerDatabase* pPlayer = idPlayer && pDatabase ? pDatabase->GetPlayerFromID(idPlayer) : nullptr;
    if (!pPlayer)
        return;
    // Pointer, id and club change together, because ResolvePlayer would otherwise bring back the
    // old player from the old id.
    m_pPlayer = pPlayer;
    m_idPlayer = pPlayer->m_idPerson;
    m_pClub = pPlayer->m_pClub;
    Redraw();
}

// Gives null unless this popup is the first entry on the stack and the current screen is a
// CGameClient; callers test for that.
CGameClient* CPopupPlayerDetails::Owner() const
{
    // The owner is the screen below; a popup between them has no list.
    if (CXPopup::StackEntry(0) != this)
        return nullptr;
    return dynamic_cast<CGameClient*>(g_pCurrentClient);
}

// Used after an action that may have changed the player, to bring both the popup and the screen's
// list up to date.
void CPopupPlayerDetails::AfterChange()
{
    Redraw();
    // The screen's row of the player is drawn again.
    if (CGameClient* pOwner = Owner())
        pOwner->GetCurrentListPlayer();
}

void CPopupPlayerDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Tabs are dealt with first, since SetPage looks the player up itself.
    if (dwID >= ID_TAB_GENERAL && dwID <= ID_TAB_CONTRACT) {
        SetPage(dwID);
        return;
    }
    ResolvePlayer();
    if (!m_pPlayer)
        return;
    // Answered in OnEndMessageBoxPopup.
    static constexpr BUTTONQUESTION kQuestions[] = {
        {ID_SHORTLIST_ADD, MESSAGE_ADD_TO_SHORTLIST},  {ID_SHORTLIST_REMOVE, MESSAGE_REMOVE_FROM_SHORTLIST},
        {ID_OFFER_ON_LOAN, MESSAGE_OFFER_ON_LOAN},     {ID_OFF_LOAN_LIST, MESSAGE_TAKE_OFF_LIST},
        {ID_OFF_TRANSFER_LIST, MESSAGE_TAKE_OFF_LIST}, {ID_CONFIRM_TRANSFER, MESSAGE_CONFIRM_TRANSFER},
        {ID_CONFIRM_LOAN, MESSAGE_CONFIRM_LOAN},       {ID_RECALL, MESSAGE_RECALL}};
    // For the buttons in the table the click only asks; nothing has changed until the answer comes
    // back.
    if (AskQuestionOfButton(dwID, kQuestions))
        return;
    CDatabaseHandler* pDatabase = Database();
    const CClubDatabase* pHumanClub = HumanClub();
    // Without a club the id is 0; it is used by the two withdraw actions below.
    const ID_CLUB idHuman = pHumanClub ? pHumanClub->GetID() : 0;
    switch (dwID) {
    case kOkButtonID:
        m_dwResultID = kOkButtonID;
        Close();
        break;
    case ID_PREVIOUS:
    case ID_NEXT:
        Browse(dwID == ID_NEXT);
        break;
    case ID_APPROACH_BUY:
        // The children are used without a test here and below, relying on OnInitDialog having made
        // them.
        m_pApproachBuy->Show(m_pPlayer);
        break;
    case ID_TALK:
    case ID_TALK_FREE:
        m_pNegotiation->Show(m_pPlayer);
        break;
    case ID_APPROACH_LOAN:
        m_pApproachLoan->Show(m_pPlayer);
        break;
    case ID_NOT_FOR_SALE:
        m_pNotForSale->SetPlayer(m_pPlayer);
        m_pNotForSale->Open();
        break;
    case ID_INSURANCE:
        m_pInsurance->SetPlayer(m_pPlayer);
        m_pInsurance->Open();
        break;
    case ID_EXTEND_LOAN:
        m_pExtendLoan->SetPlayer(m_pPlayer);
        m_pExtendLoan->Open();
        break;
    case ID_SELL:
        m_pSellPlayer->SetPlayer(m_pPlayer);
        m_pSellPlayer->Open();
        break;
    case ID_FREE_TRANSFER:
        m_pFreeTransfer->SetPlayer(m_pPlayer);
        m_pFreeTransfer->Open();
        break;
    // Acts at once, without a question, unlike putting him down as not for sale, which opens a
    // popup of its own.
    case ID_FOR_SALE_AGAIN:
        m_pPlayer->SetFlag(PLAYER_FLAG_NOT_FOR_SALE, false);
        Redraw();
        break;
    case ID_WITHDRAW_BUY:
        if (pDatabase)
            pDatabase->WithdrawBuyOffer(m_pPlayer->m_idPerson, idHuman, true);
        Redraw();
        break;
    case ID_WITHDRAW_LOAN:
        if (pDatabase)
            pDatabase->WithdrawLoanOffer(m_pPlayer->m_idPerson, idHuman, true);
        Redraw();
        break;
    case ID_ACCEPT_BUY:
    case ID_ACCEPT_LOAN:
    case ID_REJECT_BUY:
    case ID_REJECT_LOAN:
        AnswerOffer(dwID);
        break;
    default:
        break;
    }
}

// Carries out what a question button asked for. Only OK goes on; any other answer leaves the
// player as he is.
void CPopupPlayerDetails::OnEndMessageBoxPopup()
{
    CGamePopup::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox || pBox->m_dwResultID != kOkButtonID || !m_pPlayer)
        return;
    CDatabaseHandler* pDatabase = Database();
    CSaveGame* pHuman = Human();
    // The text of the message tells which question was answered, so each message that needs a
    // different action must have its own text item.
    switch (pBox->GetTextItem()) {
    case MESSAGE_ADD_TO_SHORTLIST:
        if (pHuman)
            pHuman->AddToShortlist(m_pPlayer);
        break;
    case MESSAGE_REMOVE_FROM_SHORTLIST:
        if (pHuman)
            pHuman->RemoveFromShortlist(m_pPlayer);
        break;
    case MESSAGE_TAKE_OFF_LIST:
        if (!pDatabase)
            break;
        // Both buttons for taking him off a list ask the same question, so his transfer state
        // decides which market he leaves: 1 or leaving for the transfer list, 2 for the loan list.
        if (m_pPlayer->m_byTransferState == 1 || m_pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING)
            pDatabase->RemovePlayerFromListMarket(m_pPlayer, 0, 2, 4);
        else if (m_pPlayer->m_byTransferState == 2)
            pDatabase->RemovePlayerFromLoanMarket(m_pPlayer, 0, 2, 5);
        break;
    case MESSAGE_OFFER_ON_LOAN:
        if (pDatabase)
            pDatabase->AddPlayerToLoanMarket(m_pPlayer, 65535);
        break;
    case MESSAGE_CONFIRM_TRANSFER:
        Confirm(false);
        break;
    case MESSAGE_CONFIRM_LOAN:
        Confirm(true);
        break;
    case MESSAGE_RECALL:
        Recall();
        break;
    // A message that was not asked for one of these actions changes nothing, so the redraw below
    // is skipped.
    default:
        return;
    }
    AfterChange();
}

// Does not move the player itself: it brings the return event forward and leaves the rest to that
// event.
void CPopupPlayerDetails::Recall()
{
    CDatabaseHandler* pDatabase = Database();
    if (!pDatabase || !m_pPlayer)
        return;
    // The loan ends today: its return event moves to this day.
    for (CEventsDatabase* pEvent : LoanReturnEvents(*m_pPlayer)) {
        pEvent->SetDate(pDatabase->GetGameDate());
        // A changed date can put the event out of its place, so the country's events are sorted
        // again.
        if (CCountryDatabase* pCountry = pEvent->GetCountry())
            pCountry->SortEvents();
    }
}

// Follows up a child popup closed with OK; one closed in another way needs no redraw.
void CPopupPlayerDetails::OnEndPopup(CXPopup* pPopup)
{
    KillToolTip();
    CGamePopup::OnEndPopup(pPopup);
    if (!pPopup || pPopup->m_dwResultID != kOkButtonID)
        return;
    // Insurance changes just its own figures, so those are renewed if the contract page is
    // showing, and the page is not drawn again.
    if (pPopup == m_pInsurance.get()) {
        if (m_nPage == PAGE_CONTRACT)
            UpdateInsurance();
        return;
    }
    const CXPopup* pRedrawing[] = {m_pApproachBuy.get(), m_pApproachLoan.get(), m_pNegotiation.get(),
                                   m_pBosman.get(),      m_pNotForSale.get(),   m_pSellPlayer.get(),
                                   m_pFreeTransfer.get(), m_pExtendLoan.get()};
    // Children are told apart by address. A null in the table does no harm, because pPopup has
    // been tested above.
    if (std::find(std::begin(pRedrawing), std::end(pRedrawing), pPopup) != std::end(pRedrawing))
        AfterChange();
}

void CPopupPlayerDetails::OnPrint()
{
    // The same condition as for the print button in EndPage; the two must agree, or the button
    // would be live with nothing to print.
    if (m_nPage == PAGE_SKILLS && !IsRetired())
        PrintControl(ID_GRAPH);
}

void CPopupPlayerDetails::OnSelChange(uint32_t dwID)
{
    // Other lists do not matter here, and the offers belong to the contract page.
    if (dwID != ID_OFFERS || m_nPage != PAGE_CONTRACT)
        return;
    // The terms are refilled for the newly selected offer first, and then the buttons are placed
    // again, those for answering an offer included.
    FillTermsAndContractLists();
    UpdateActionButtons();
}
