/*
 * Shows the offers other clubs have made for the human's players above the offers his own club has
 * made, as transfers or as loans according to m_nKind. DrawPanel sets up both lists for that kind
 * and fills them from the market book, the lower one also from the human's reports. A row carries
 * one number, an offer id in the upper list and a person id in the lower, and RowPlayerAndClub
 * relies on that difference to find the player and club again. A double click records the list in
 * m_pLastList and the popup in m_pOpened, so that OnEndPopup can refill the list it came from.
 * Completing an agreed transfer runs through a message box instead, with the player held in
 * m_idToComplete until OnEndMessageBoxPopup.
 */
#include "screens/CClientTransferOffers.h"

#include "popups/CPopupPlayerDetails.h"
#include "screens/ClubScreenLink.h"
#include "screens/TransferScreenLists.h"
#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/CBinaryFile.h"
#include "common/CDate.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketBook.h"
#include "world/markets/CMarketNegotiations.h"
#include "world/people/CPlayerDatabase.h"
#include "popups/CPopupApproachClubBuy.h"
#include "popups/CPopupApproachClubLoan.h"
#include "popups/CPopupPlayerNegotiation.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORREF kText = plat::RGB(242, 242, 234);
// Rows made from the human's reports get this colour; offers still in the market book get kText.
constexpr COLORREF kReport = plat::RGB(255, 0, 0);
// Indexed by the result of StatusItem, so the items of this set and the numbers returned there
// must stay in step.
constexpr int kOfferStatusSet = 142;
constexpr int kLapsedItem = 10;
constexpr int kTransferCaptionSet = 171;
constexpr int kLoanCaptionSet = 172;
constexpr int kWordsSet = 114;
constexpr int kNoClubItem = 13;
// Shown when the double-clicked player has retired.
constexpr int kClubDetailsMessage = 66;
// "Complete the agreed transfer of this player?"
constexpr int kCompleteTransferMessage = 55;
// These bounds go both to OpenScreen and to SetUpColumns, which must agree on where each list
// lies.
constexpr int kReceivedTop = 60, kReceivedBottom = 284;
constexpr int kOwnTop = 324, kOwnBottom = 500;
constexpr int kListLeft = 0, kListRight = 624;
// A buy report keeps its age over the copied offer's day count and flags;
// the offer itself is kept beside it under the same identifier.
constexpr size_t kBuyReportBytes = 132;
// A loan report is read straight into an offer, and no age is taken from it.
constexpr size_t kLoanReportBytes = 36;

// Date, player, club, position, rating, fee or length, status.
constexpr LISTCOLUMN kOfferedPlayer[] = {
    {.nLeft = 0, .nRight = 68, .nTextMargin = 4, .wHeaderID = TXT_DATE, .bySortType = LISTSORT_DATE},
    {.nLeft = 68, .nRight = 186, .nTextMargin = 4, .wHeaderID = TXT_PLAYER, .bySortType = LISTSORT_TEXT},
    {.nLeft = 186, .nRight = 330, .nTextMargin = 4, .wHeaderID = TXT_CLUB, .bySortType = LISTSORT_TEXT, .bHot = 1},
    {.nLeft = 330, .nRight = 360, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION,
     .bySortType = LISTSORT_NUMBER},
    {.nLeft = 360, .nRight = 390, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING,
     .bySortType = LISTSORT_NUMBER},
};
// Kept apart from the first five columns because the amount column, 390 to 460, has to come
// between them.
constexpr LISTCOLUMN kOfferStatus[] = {
    {.nLeft = 460, .nRight = 620, .nTextMargin = 4, .wHeaderID = TXT_STATUS, .bySortType = LISTSORT_TEXT},
};
// The seven columns stand in the order of the tab-separated fields that AddOfferRow writes; moving
// one means changing both, and kClubColumn with them.
constexpr auto kTransferColumns = JoinColumns(kOfferedPlayer, {
    {.nLeft = 390, .nRight = 460, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FEE_OFFERED,
     .bySortType = LISTSORT_NUMBER},
}, kOfferStatus);
// Differs from the transfer columns only in the header of the amount, which lets AddOfferRow fill
// either layout with one format.
constexpr auto kLoanColumns = JoinColumns(kOfferedPlayer, {
    {.nLeft = 390, .nRight = 460, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_DAYS,
     .bySortType = LISTSORT_NUMBER},
}, kOfferStatus);
// Counted from 0: date 0, player 1, club 2. This is the column marked bHot, and a double click on
// it opens the club instead of the offer.
constexpr int kClubColumn = 2;

// The human's own club; null without a human.
const CClubDatabase* HumansClub()
{
    // The callers here test just the club, which covers a missing human as well.
    const CSaveGame* pHuman = CGameClient::GetCurrentHuman();
    return pHuman ? pHuman->GetClub() : nullptr;
}

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

}  // namespace

CClientTransferOffers::CClientTransferOffers() { m_wScreenID = SCREEN_TRANSFER_OFFERS; }

CClientTransferOffers::~CClientTransferOffers() = default;

// Follows the negotiation step by step, each test relying on the earlier ones not having returned,
// so their order matters. An answer of 0 is a yes and anything else a no, but an answer counts
// only once its answered flag is set. For example, a transfer with the club's answer flagged and
// 0, the player's answer flagged and 0, and only the bidder's confirmation gives 6; the seller's
// confirmation turns it into 7.
int CClientTransferOffers::StatusItem(uint16_t wFlags, uint32_t dwClubAnswer, uint32_t dwPlayerAnswer, bool bTransfer)
{
    // An offer that has moved on is past presenting even where the presented
    // flag was never set (a contract offer to one's own player starts
    // answered).
    if (!(wFlags & (OFFER_PRESENTED | OFFER_CLUB_ANSWERED | OFFER_AGREED_WITH_CLUB | OFFER_PLAYER_ANSWERED)))
        return 0;
    // Neither club nor player said no: the bidder's own time ran out.
    if (bTransfer && (wFlags & OFFER_LAPSED))
        return kLapsedItem;
    // Even an offer flagged as agreed or answered by the player stays at 1 until the club's
    // answered flag is set.
    if (!(wFlags & OFFER_CLUB_ANSWERED))
        return 1;
    // The club's refusal decides the status whatever the player said, and its last word counts for
    // loans as well as transfers.
    if (dwClubAnswer != 0)
        return (wFlags & OFFER_CLUB_LAST_WORD) ? 8 : 2;
    // From here on the club has said yes, so only the player's side and the confirmations are
    // left.
    if (!(wFlags & OFFER_PLAYER_ANSWERED))
        return (wFlags & OFFER_AGREED_WITH_CLUB) ? 3 : 4;
    // The player's last word is told apart for transfers only; a loan he refuses is always 5.
    if (dwPlayerAnswer != 0)
        return bTransfer && (wFlags & OFFER_PLAYER_LAST_WORD) ? 9 : 5;
    if ((wFlags & OFFER_BIDDER_CONFIRMED) && (wFlags & OFFER_SELLER_CONFIRMED))
        return 7;
    return 6;
}

CXListBox* CClientTransferOffers::GetReceivedList() const
{
    return dynamic_cast<CXListBox*>(FindControl(ID_RECEIVED_LIST));
}
CXListBox* CClientTransferOffers::GetOwnList() const { return dynamic_cast<CXListBox*>(FindControl(ID_OWN_LIST)); }

// ---- entry and exit ----

bool CClientTransferOffers::OnInitDialog()
{
    // Any parameter other than KIND_LOAN opens the transfer offers.
    m_nKind = m_dwChangeParameter == KIND_LOAN ? KIND_LOAN : KIND_TRANSFER;
    m_pLastList = nullptr;
    m_pOpened = nullptr;
    // The result is only handed back at the end: the rest of the set-up runs either way, and
    // DrawPanel returns early if a list is missing.
    const bool bResult = transfer_lists::OpenScreen(
        *this, m_RowIcons, {ID_RECEIVED_LIST, ID_RECEIVED_BAR, kReceivedTop, kReceivedBottom},
        {ID_OWN_LIST, ID_OWN_BAR, kOwnTop, kOwnBottom}, kListLeft, kListRight);
    if (CXComboBox* pKinds = transfer_lists::AddChoice(*this, ID_KIND_CHOICE, 16)) {
        // Keeps OnSelChange from taking the selection made here for a choice by the human.
        m_bFilling = true;
        transfer_lists::FillKindChoice(pKinds);
        // The kind is used as a row index here, while OnSelChange reads it from the row's item
        // data. The two agree only as long as FillKindChoice adds the kinds in the order of their
        // values.
        pKinds->SetCurSel(m_nKind);
        m_bFilling = false;
    }
    // Reset before DrawPanel, because the fill functions pass these rows on to FinishList; -1
    // stands for no row.
    m_nUpperSel = m_nLowerSel = -1;
    DrawPanel();
    UpdateBars();
    return bResult;
}

void CClientTransferOffers::OnDestroy()
{
    CGameClient::OnDestroy();
    // Neither pointer owns anything. The list is one of this screen's controls and must not be
    // used after the screen is gone.
    m_pLastList = nullptr;
    m_pOpened = nullptr;
    m_RowIcons.Clear();
}

void CClientTransferOffers::ConstructScreen() { MakeOwnBackground(); }

void CClientTransferOffers::OnSelChange(uint32_t dwID)
{
    if (m_bFilling || dwID != ID_KIND_CHOICE)
        return;
    const auto* pKinds = dynamic_cast<CXComboBox*>(FindControl(ID_KIND_CHOICE));
    const int nRow = pKinds ? pKinds->GetSelection() : -1;
    if (nRow < 0)
        return;
    m_nKind = pKinds->GetItemData(nRow) == KIND_LOAN ? KIND_LOAN : KIND_TRANSFER;
    // OnInitDialog takes the kind from this parameter, so writing the choice back keeps the two in
    // agreement.
    m_dwChangeParameter = static_cast<uint32_t>(m_nKind);
    // The remembered rows belong to the other kind's offers. Dropping the last list as well stops
    // StepLastList from walking through it until a row is double-clicked again.
    m_nUpperSel = m_nLowerSel = -1;
    m_pLastList = nullptr;
    DrawPanel();
}

void CClientTransferOffers::UpdateBars()
{
    CGameClient::UpdateBars();
    ApplyRatingsOption(GetReceivedList());
    ApplyRatingsOption(GetOwnList());
}

// ---- the lists ----

void CClientTransferOffers::DrawPanel()
{
    CXListBox* pReceived = GetReceivedList();
    CXListBox* pOwn = GetOwnList();
    if (!pReceived || !pOwn)
        return;
    // The controls stay hidden while the panel is rebuilt and are shown again at the end. A return
    // added in between would leave them hidden, which is why the lists are checked first.
    ShowAllControls(false);
    // The captions are drawn onto the background and differ by kind, so the old ones have to be
    // wiped before the new ones are drawn.
    RestoreBackground(0, 0, Width(), Height());
    const LISTCOLUMN* pColumns = m_nKind == KIND_LOAN ? kLoanColumns : kTransferColumns;
    pReceived->SetUpColumns(kListLeft, kReceivedTop, kListRight, kReceivedBottom, pColumns, false, false,
                            kReceivedBottom - kReceivedTop, false);
    pOwn->SetUpColumns(kListLeft, kOwnTop, kListRight, kOwnBottom, pColumns, false, false, kOwnBottom - kOwnTop, false);
    transfer_lists::DrawCaptions(*this, m_nKind == KIND_LOAN ? kLoanCaptionSet : kTransferCaptionSet, kListLeft + 8,
                                 *pReceived, *pOwn);
    // The rows can only be added once the columns for the current kind are in place.
    FillReceivedOffers();
    FillOwnOffers();
    ShowAllControls(true);
}

// Reads dwAmount by m_nKind: a number of days for loans, money for transfers. The caller must
// therefore pass an offer of the kind on show. dwRowData is what RowPlayerAndClub later gets back
// from the row.
void CClientTransferOffers::AddOfferRow(CXListBox* pList, COLORREF crRow, const CPlayerDatabase& player,
                                        const CClubDatabase* pClub, uint32_t dwDate, uint32_t dwAmount, int nStatus,
                                        uint32_t dwRowData)
{
    const char* pszAmount = "";
    // Declared outside the branch because pszAmount may point into it until AddString has run. A
    // 32-bit number has at most ten digits, so it fits with its terminator.
    char szLength[16];
    if (m_nKind == KIND_LOAN) {
        std::snprintf(szLength, sizeof szLength, "%u", dwAmount);
        pszAmount = szLength;
    } else {
        pszAmount = FormatMoney(static_cast<double>(dwAmount), 0, 0, MONEY_AS_STORED, 0, 1);
    }
    // A row without a club gets a text from the word set in its place, so the number of fields
    // never changes.
    const int nRow = pList->AddString(crRow, "%s\t%s\t%s\t%d\t%d\t%s\t%s", FormatDate(CDate(dwDate)),
                                      player.GetShortName(), pClub ? pClub->GetName() : Text(kWordsSet, kNoClubItem),
                                      player.m_byPosition, player.GetRatingForPosition(-1), pszAmount,
                                      Text(kOfferStatusSet, nStatus));
    // A negative row means nothing was added, so there is no row to take the data and the icon.
    if (nRow < 0)
        return;
    pList->SetItemData(nRow, dwRowData);
    // Column 3 is the position, whose number remains in the row for sorting.
    m_RowIcons.AddPosition(*pList, nRow, player.m_byPosition, 3);
}

// nDaysOld is 0 for an offer still in the book and the report's age for an ended one. With 4 days
// waited and an age of 10, the date shown is 14 days before the game date. An offer whose player
// is not found gets no row.
void CClientTransferOffers::AddBuyOfferRow(CXListBox* pList, COLORREF crRow, const CBuyOfferDatabase& offer,
                                           const CClubDatabase* pClub, int nDaysOld)
{
    // Not tested here, since both fill functions return before adding rows when there is no
    // database.
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(offer.GetPlayerID());
    if (!pPlayer)
        return;
    // The record keeps how long it has waited, not the day it was made.
    const CDate made(pDatabase->GetGameDate().GetValue(), -(offer.GetDaysWaited() + nDaysOld));
    // Several clubs may bid for one player, so a received row needs the offer's own id. In the
    // lower list the person id is enough, because OpenOwnOffer looks the offer up by player and
    // own club, and it also serves report rows.
    AddOfferRow(pList, crRow, *pPlayer, pClub, made.GetValue(), offer.GetValue100(),
                StatusItem(offer.GetFlags(), offer.GetClubAnswer(), offer.GetPlayerAnswer(), true),
                pList == GetReceivedList() ? offer.GetOfferID() : pPlayer->m_idPerson);
}

void CClientTransferOffers::AddLoanOfferRow(CXListBox* pList, COLORREF crRow, const CLoanOfferDatabase& offer,
                                            const CClubDatabase* pClub)
{
    // A loan offer holds its date itself, so neither the days waited nor a report's age has to be
    // counted back from today.
    const CPlayerDatabase* pPlayer = GetDatabaseLoadedOrNot()->GetPlayerFromID(offer.GetPlayerID());
    if (!pPlayer)
        return;
    // The offer's day and length are its first word and first half.
    AddOfferRow(pList, crRow, *pPlayer, pClub, offer.GetWord(0), offer.GetHalf(0),
                StatusItem(offer.GetFlags(), offer.GetClubAnswer(), offer.GetPlayerAnswer(), false),
                pList == GetReceivedList() ? offer.GetOfferID() : pPlayer->m_idPerson);
}

void CClientTransferOffers::FillReceivedOffers()
{
    CXListBox* pList = GetReceivedList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    if (!pList || !pDatabase)
        return;
    const CClubDatabase* pOwnClub = HumansClub();
    // The sort returned here is given to FinishList after the last row, so early returns belong
    // above this line.
    const transfer_lists::KeptSort sort = transfer_lists::StartList(*pList);
    // A player on loan stays his parent club's: an extension request comes
    // to the club he belongs to.
    auto ownedHere = [&](ID_PLAYER idPlayer) {
        // The club is tested here too, so without one no offer matches and the loops below never
        // reach pOwnClub->GetID().
        const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(idPlayer);
        return pOwnClub && pPlayer && pPlayer->m_pClub == pOwnClub;
    };
    if (m_nKind == KIND_LOAN) {
        // Offers from the human's own club are left out even when the player is his, as with a
        // contract offer to one of his own men; those belong in the lower list.
        for (const CLoanOfferDatabase* pOffer : pDatabase->Markets().GetLoanOffers().Items<CLoanOfferDatabase>())
            if (ownedHere(pOffer->GetPlayerID()) && pOffer->GetClubID() != pOwnClub->GetID())
                AddLoanOfferRow(pList, kText, *pOffer, pDatabase->GetClubFromID(pOffer->GetClubID()));
    } else {
        for (const CBuyOfferDatabase* pOffer : pDatabase->Markets().GetBuyOffers().Items<CBuyOfferDatabase>())
            if (ownedHere(pOffer->GetPlayerID()) && pOffer->GetBiddingClubID() != pOwnClub->GetID())
                AddBuyOfferRow(pList, kText, *pOffer, pDatabase->GetClubFromID(pOffer->GetBiddingClubID()), 0);
    }
    transfer_lists::FinishList(*pList, sort, m_nUpperSel);
}

void CClientTransferOffers::FillOwnOffers()
{
    CXListBox* pList = GetOwnList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CSaveGame* pHuman = GetCurrentHuman();
    if (!pList || !pDatabase)
        return;
    // May be null while pHuman is not. The offers in the book need the club, the reports only the
    // human.
    const CClubDatabase* pOwnClub = pHuman ? pHuman->GetClub() : nullptr;
    const transfer_lists::KeptSort sort = transfer_lists::StartList(*pList);
    auto playerClub = [&](ID_PLAYER idPlayer) -> const CClubDatabase* {
        const CPlayerDatabase* pPlayer = pDatabase->GetPlayerFromID(idPlayer);
        return pPlayer ? pPlayer->m_pClub : nullptr;
    };
    // A bid names the club it was made to, even once the player has moved on.
    auto bidClub = [&](const CBuyOfferDatabase& offer) -> const CClubDatabase* {
        // A second party of 0, or one that no club is found for, falls back to the club the player
        // is at now.
        const CClubDatabase* pSeller =
            offer.GetSecondParty() ? pDatabase->GetClubFromID(static_cast<ID_CLUB>(offer.GetSecondParty())) : nullptr;
        return pSeller ? pSeller : playerClub(offer.GetPlayerID());
    };
    // Looking at the list is seeing the answers in it.
    auto markSeen = [](auto* pOffer, bool bClubAnswerCounts) {
        // Only a refusal is marked, never a yes. For loans the caller leaves the club's answer
        // out, so a loan refused by the club alone stays unmarked, while a bid refused by the club
        // is marked. The offer itself is changed, which is why the loops below take it as
        // non-const.
        const uint16_t wFlags = pOffer->GetFlags();
        if ((bClubAnswerCounts && (wFlags & OFFER_CLUB_ANSWERED) && pOffer->GetClubAnswer() != 0) ||
            ((wFlags & OFFER_PLAYER_ANSWERED) && pOffer->GetPlayerAnswer() != 0))
            pOffer->SetFlags(static_cast<uint16_t>(wFlags | OFFER_ANSWER_SEEN));
    };
    if (m_nKind == KIND_LOAN) {
        for (CLoanOfferDatabase* pOffer : pDatabase->Markets().GetLoanOffers().Items<CLoanOfferDatabase>())
            if (pOwnClub && pOffer->GetClubID() == pOwnClub->GetID()) {
                markSeen(pOffer, false);
                AddLoanOfferRow(pList, kText, *pOffer, playerClub(pOffer->GetPlayerID()));
            }
        // The reports hang on the human and not on his club, so they are listed even when he has
        // none.
        if (pHuman)
            for (const uint8_t* pReport : pHuman->GetLoanOfferReports().Items<uint8_t>()) {
                CBinaryReader reader(pReport, kLoanReportBytes);
                // Lives for one pass only; the row takes its text and the person id from it, not
                // the offer itself. A report that does not load is skipped.
                CLoanOfferDatabase offer;
                if (offer.Load(reader))
                    AddLoanOfferRow(pList, kReport, offer, playerClub(offer.GetPlayerID()));
            }
    } else {
        for (CBuyOfferDatabase* pOffer : pDatabase->Markets().GetBuyOffers().Items<CBuyOfferDatabase>())
            if (pOwnClub && pOffer->GetBiddingClubID() == pOwnClub->GetID()) {
                markSeen(pOffer, true);
                AddBuyOfferRow(pList, kText, *pOffer, bidClub(*pOffer), 0);
            }
        if (pHuman)
            for (const uint8_t* pReport : pHuman->GetTransferOfferReports().Items<uint8_t>()) {
                CBinaryReader reader(pReport, kBuyReportBytes);
                CBuyOfferDatabase copy;
                if (!copy.Load(reader))
                    continue;
                // The report's age covers the copy's day count and flags:
                // the kept offer under its identifier has them whole.
                const CBuyOfferDatabase* pKept = pHuman->GetEndedBuyOffers().FindItem<CBuyOfferDatabase>(
                    [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == copy.GetOfferID(); });
                // Read from the raw report and passed on as nDaysOld. A kept offer that had waited
                // 5 days, with a report 3 days old, is dated 8 days back.
                const int nAge = CEndedOfferReports::GetTransferReportAge(pReport);
                if (pKept)
                    AddBuyOfferRow(pList, kReport, *pKept, bidClub(*pKept), nAge);
                else {
                    // Without the kept offer these two fields hold the report's age. Left in
                    // place, it would be counted a second time as days waited, and StatusItem
                    // would read it as flags. Cleared, the row is dated by the age alone and shows
                    // status 0.
                    copy.SetDaysWaited(0);
                    copy.SetFlags(0);
                    AddBuyOfferRow(pList, kReport, copy, bidClub(copy), nAge);
                }
            }
    }
    transfer_lists::FinishList(*pList, sort, m_nLowerSel);
}

// ---- offers opened ----

void CClientTransferOffers::OnDoubleClicked(uint32_t dwID)
{
    if (dwID != ID_RECEIVED_LIST && dwID != ID_OWN_LIST)
        return;
    CXListBox* pList = dwID == ID_RECEIVED_LIST ? GetReceivedList() : GetOwnList();
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const int nRow = pList ? pList->GetSelection() : -1;
    if (nRow < 0 || !pDatabase)
        return;
    m_pLastList = pList;
    // Both selections are noted, since either list may be filled again later and FinishList is
    // given these rows.
    m_nUpperSel = GetReceivedList()->GetSelection();
    m_nLowerSel = GetOwnList()->GetSelection();
    CPlayerDatabase* pPlayer = nullptr;
    const CClubDatabase* pClub = nullptr;
    // The player comes back null when the offer behind a received row is no longer found, and then
    // nothing opens.
    RowPlayerAndClub(pList, nRow, pPlayer, pClub);
    if (!pPlayer)
        return;
    // Tested before retirement, so the club can still be opened from a retired player's row.
    if (pList->HoverColumn() == kClubColumn) {
        OpenClubScreenOrSay(pClub);
        return;
    }
    if (pPlayer->IsRetired()) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, kClubDetailsMessage);
        return;
    }
    // A bid for one of his own players is answered in the player's details.
    if (dwID == ID_OWN_LIST) {
        OpenOwnOffer(pPlayer);
    } else if (ShowPlayerDetails(pPlayer->m_idPerson)) {
        // Set only when the details were really shown, so that OnEndPopup has a popup to wait for.
        m_pOpened = &GetPlayerDetailsPopup();
    }
}

void CClientTransferOffers::RowPlayerAndClub(const CXListBox* pList, int nRow, CPlayerDatabase*& pPlayer,
                                             const CClubDatabase*& pClub) const
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    pPlayer = nullptr;
    pClub = nullptr;
    if (!pDatabase || nRow < 0 || nRow >= pList->GetCount())
        return;
    // What the number means depends on the list and must match what AddBuyOfferRow and
    // AddLoanOfferRow stored. Any list other than the received one is taken to hold person ids.
    const auto dwData = static_cast<uint32_t>(pList->GetItemData(nRow));
    if (pList != GetReceivedList()) {
        pPlayer = pDatabase->GetPlayerFromID(dwData);
        pClub = pPlayer ? pPlayer->m_pClub : nullptr;
    } else if (m_nKind == KIND_LOAN) {
        // The offer is looked up by id each time instead of being kept as a pointer, so one that
        // has gone since the list was filled just leaves both results null.
        if (const CLoanOfferDatabase* pOffer = pDatabase->Markets().FindLoanOfferByID(dwData)) {
            pPlayer = pDatabase->GetPlayerFromID(pOffer->GetPlayerID());
            pClub = pDatabase->GetClubFromID(pOffer->GetClubID());
        }
    } else if (const CBuyOfferDatabase* pOffer = pDatabase->Markets().FindBuyOfferByID(dwData)) {
        pPlayer = pDatabase->GetPlayerFromID(pOffer->GetPlayerID());
        pClub = pDatabase->GetClubFromID(pOffer->GetBiddingClubID());
    }
}

// Loans have a single popup. For a transfer the state of the offer decides between confirming the
// move, negotiating with the player and bidding.
void CClientTransferOffers::OpenOwnOffer(CPlayerDatabase* pPlayer)
{
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CClubDatabase* pOwnClub = HumansClub();
    if (!pOwnClub)
        return;
    // Cleared first, so that a popup that does not open leaves nothing for OnEndPopup to match.
    m_pOpened = nullptr;
    if (m_nKind == KIND_LOAN) {
        // Each popup is created on first use and then kept by the screen, which keeps the plain
        // pointer in m_pOpened valid while it is open.
        if (!m_pLoanPopup)
            m_pLoanPopup = std::make_unique<CPopupApproachClubLoan>();
        if (m_pLoanPopup->Show(pPlayer))
            m_pOpened = m_pLoanPopup.get();
        return;
    }
    // A move the player agreed to is completed from here; talks opened again
    // would put the agreed terms to him a second time. A fee the selling
    // club has agreed leaves the player's terms to settle; anything else is
    // bid for again.
    const CBuyOfferDatabase* pOffer = pDatabase->GetBuyOffer(pPlayer->m_idPerson, pOwnClub->GetID());
    // The answer counts as a yes only together with the answered flag. With no offer in the book,
    // as can happen on a report row, this is false and the bid popup opens.
    const bool bFeeAgreed = pOffer && (pOffer->GetFlags() & OFFER_CLUB_ANSWERED) && pOffer->GetClubAnswer() == 0;
    if (pOffer && pOffer->IsAgreed()) {
        // Once the bidder has confirmed, there is nothing left to do from here and no box appears.
        if (!(pOffer->GetFlags() & OFFER_BIDDER_CONFIRMED)) {
            // The box is answered later, in OnEndMessageBoxPopup, so the player's id is kept and
            // the offer is looked up afresh there.
            m_idToComplete = pPlayer->m_idPerson;
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, kCompleteTransferMessage);
        }
    } else if (bFeeAgreed) {
        if (!m_pNegotiationPopup)
            m_pNegotiationPopup = std::make_unique<CPopupPlayerNegotiation>();
        if (m_pNegotiationPopup->Show(pPlayer))
            m_pOpened = m_pNegotiationPopup.get();
    } else {
        if (!m_pBidPopup)
            m_pBidPopup = std::make_unique<CPopupApproachClubBuy>();
        if (m_pBidPopup->Show(pPlayer))
            m_pOpened = m_pBidPopup.get();
    }
}

void CClientTransferOffers::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // The human may have improved or answered an offer there.
    if (pPopup && pPopup == m_pOpened) {
        // The null test above matters: with nothing opened, a null popup would otherwise match the
        // empty pointer.
        m_pOpened = nullptr;
        if (m_pLastList == GetReceivedList())
            FillReceivedOffers();
        else if (m_pLastList == GetOwnList())
            FillOwnOffers();
    }
}

void CClientTransferOffers::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    // Copied before the member is cleared. Other boxes end here too, such as the one for a retired
    // player; the text item tells them apart, and they leave the id alone.
    const ID_PLAYER idPlayer = m_idToComplete;
    if (!pBox || pBox->GetTextItem() != kCompleteTransferMessage)
        return;
    // Cleared for OK and Cancel alike, so no later box can complete this transfer.
    m_idToComplete = 0;
    CDatabaseHandler* pDatabase = GetDatabaseLoadedOrNot();
    const CClubDatabase* pOwnClub = HumansClub();
    if (pBox->m_dwResultID != CGamePopup::kOkButtonID || !pDatabase || !pOwnClub)
        return;
    // The fee and the new wage change the months ahead at once.
    if (CBuyOfferDatabase* pOffer = pDatabase->GetBuyOffer(idPlayer, pOwnClub->GetID());
        pOffer && pDatabase->Markets().Negotiations().ConfirmBuyOffer(pOffer, true) == 0)
        pDatabase->SaveProjectedFinance();
    // Runs after every OK, whether or not the offer was found and confirmed; only a confirmation
    // that returns 0 saves the projected finance.
    FillOwnOffers();
    UpdateBars();
}

uint32_t CClientTransferOffers::StepLastList(int nStep)
{
    // Steps through the list that was last double-clicked; a step of 0 asks for the current row. A
    // negative row means there is none, which callers see as player id 0.
    const int nRow = transfer_lists::StepSelection(m_pLastList, nStep);
    if (nRow < 0)
        return 0;
    CPlayerDatabase* pPlayer = nullptr;
    const CClubDatabase* pClub = nullptr;
    RowPlayerAndClub(m_pLastList, nRow, pPlayer, pClub);
    return pPlayer ? pPlayer->m_idPerson : 0;
}
