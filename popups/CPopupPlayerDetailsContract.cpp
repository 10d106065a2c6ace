// The contract page of the player details popup: his value, asking price and
// insurance, every offer for him with where it stands, and the terms and
// contract of the offer chosen (or his own). Here the human answers offers
// for his players and confirms an agreed move, as buyer or seller.
#include "popups/CPopupPlayerDetails.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupBook.h"
#include "world/root/CDatabaseHandler.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketBook.h"
#include "world/markets/CMarketNegotiations.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr int kLabels = 39;
constexpr int kCaptionTabs = 224;
constexpr int kWordsSet = 114;
constexpr int kNoneItem = 6;
constexpr int kFeeItem = 27;
constexpr int kOfferKindSet = 74;
constexpr int kStateSet = 142;
constexpr int kContractLabels = 119;
constexpr int kTermsLabels = 120;
constexpr int kPeriodSet = 133;
constexpr int kCarSet = 136;
constexpr int kHousingSet = 137;
constexpr int kCupsSet = 44;
constexpr int kCoverSet = 52;
// The same index, 0 to 3, picks a cover in GetMonthlyInsurance, its bit in m_byContractClauses and
// its name in kCoverSet, so the three must stay in step.
constexpr int kCovers = 4;
constexpr COLORREF kRowColour = 0xFFFFFF;

// Money as the lists show it: converted, whole, in the period asked.
std::string Money(double dAmount, uint8_t byPeriod = MONEY_AS_STORED)
{
    return FormatMoney(dAmount, 0, 0, byPeriod, 0, 1);
}

// Results go straight into "%s" formats, so this must give a string even where the table has no
// entry.
const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

// The period of the contracts option: 1 months, 2 years, else weeks.
int PeriodsOf(int nDays, uint8_t byPeriod)
{
    // The cast drops the fraction, so only full periods count: 400 days are 13 months, 1 year or
    // 57 weeks.
    if (byPeriod == 1)
        return static_cast<int>(nDays / 365.0 * 12);
    if (byPeriod == 2)
        return static_cast<int>(nDays / 365.0);
    return nDays / 7;
}

// Contracts store the wage per year. The period codes match PeriodsOf, so the wage and the length
// in one list use the same unit: 52000 a year shows as 1000 for weeks.
double WageInPeriod(uint32_t dwYearly, uint8_t byPeriod)
{
    if (byPeriod == 1)
        return dwYearly / 12.0;
    if (byPeriod == 2)
        return dwYearly;
    return dwYearly / 52.0;
}

// Any code other than 1 or 2 falls back to item 0, the same default to weeks as in PeriodsOf and
// WageInPeriod.
int PeriodNameItem(uint8_t byPeriod) { return byPeriod == 1 || byPeriod == 2 ? byPeriod : 0; }

}  // namespace

// Tests run from the earliest stage to the latest and the first match wins, so their order
// matters. A reply of 0 is a yes, anything else a no. Flags 1, 2 and 8 with both replies 0 give 6;
// adding 16 and 32, the two confirmations, gives 7.
int CPopupPlayerDetails::OfferStateItem(uint16_t wFlags, uint32_t dwClubReply, uint32_t dwPlayerReply, bool bBuyOffer)
{
    if (!(wFlags & 1))
        return 0;
    if (!(wFlags & 2))
        return 1;
    // The club's no is tested before the player's part, so whatever the player's flags hold, a
    // refused offer shows 8 or 2.
    if (dwClubReply != 0)
        return (wFlags & 64) ? 8 : 2;
    if (wFlags & 8) {
        // Flag 128 counts only for buy offers; a loan offer the player refused gives 5 whatever
        // that bit holds.
        if (dwPlayerReply != 0)
            return bBuyOffer && (wFlags & 128) ? 9 : 5;
        return (wFlags & 16) && (wFlags & 32) ? 7 : 6;
    }
    return (wFlags & 4) ? 3 : 4;
}

// Adds up all four covers without looking at the clause bits, so it relies on GetMonthlyInsurance
// for what each one costs him. With no player the loop never runs and the premium is 0.
int32_t CPopupPlayerDetails::InsurancePremium() const
{
    int32_t nTotal = 0;
    for (int k = 0; m_pPlayer && k < kCovers; ++k)
        nTotal += m_pPlayer->GetMonthlyInsurance(k);
    return nTotal;
}

// BeginPage has to come first, as it hides the controls and draws the frame that the labels and
// tabs go on; EndPage shows the controls once they are filled. A player must be set, since his
// value and asking price are read directly.
void CPopupPlayerDetails::ShowContractPage()
{
    BeginPage(PAGE_CONTRACT);
    popup_look::DrawLabels(m_pBackground, kLabels);
    if (CXSurface* pTabs = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnPTab.bmp") : nullptr) {
        // The row of zeros closes the array; no count is passed to DrawCaptionTabs, so keep it
        // last when adding a tab.
        const CAPTIONTAB tabs[] = {{1, 0, ID_OFFERS, 0, 0, 0},
                                   {1, 1, ID_TERMS, 0, 0, 0},
                                   {1, 2, ID_CONTRACT, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionTabs, tabs);
    }
    // The offers go in before the terms and contract, because FillTermsAndContractLists looks up
    // the selected row in the m_OfferRows built here.
    FillOfferList();
    FillTermsAndContractLists();
    if (auto* pValue = dynamic_cast<CXStatic*>(FindControl(ID_CONTRACT_VALUE)))
        SetMoneyText(pValue, m_pPlayer->m_dwValue, MONEY_AS_STORED);
    if (auto* pAsking = dynamic_cast<CXStatic*>(FindControl(ID_ASKING_PRICE)))
        SetMoneyText(pAsking, m_pPlayer->m_dwAskingPrice, MONEY_AS_STORED);
    UpdateInsurance();
    const uint32_t page[] = {ID_TERMS,           ID_CONTRACT,        ID_OFFERS,         ID_INSURANCE_PREMIUM,
                             ID_INSURANCE_KINDS, ID_ASKING_PRICE,    ID_CONTRACT_VALUE};
    EndPage(page, std::size(page));
}

// The rows only point at offers held by the market, so clearing them deletes no offer. Any
// OfferRow pointer from SelectedOfferRow is invalid afterwards.
void CPopupPlayerDetails::FreeOfferRows() { m_OfferRows.clear(); }

void CPopupPlayerDetails::FillOfferList()
{
    CXListBox* pList = List(ID_OFFERS);
    CDatabaseHandler* pDatabase = Database();
    // Cleared before the early return, so that no pointers from an earlier fill stay behind when
    // there is no list, database or player.
    FreeOfferRows();
    if (!pList || !pDatabase || !m_pPlayer)
        return;
    pList->StartRefill();
    // The row of his present club carries no offer.
    if (m_pPlayer->m_pClub)
        pList->AddString(kRowColour, "%s\t%s\t%s\t%s", Text(kWordsSet, kNoneItem), m_pPlayer->m_pClub->GetName(),
                         Text(kWordsSet, kNoneItem), Text(kWordsSet, kNoneItem));
    auto clubName = [pDatabase](ID_CLUB idClub) {
        const CClubDatabase* pClub = pDatabase->GetClubFromID(idClub);
        return pClub ? pClub->GetName() : Text(kWordsSet, kNoneItem);
    };
    for (LPXLISTNODE pNode : pDatabase->Markets().GetPlayerBuyOffers(m_pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        // The offer keeps the days it has waited, not its date, so the date is counted back from
        // today: 3 days waited on the 10th gives the 7th.
        const CDate made(pDatabase->GetGameDate().GetValue(), -pOffer->GetDaysWaited());
        // A bid can come from the club he already plays for; it then gets its own kind, item 2,
        // instead of the ordinary transfer's item 0.
        const bool bOwnClub = m_pPlayer->m_pClub && pOffer->GetBiddingClubID() == m_pPlayer->m_pClub->GetID();
        const int nRow = pList->AddString(
            kRowColour, "%s\t%s\t%s\t%s", FormatDate(made), clubName(pOffer->GetBiddingClubID()),
            Text(kOfferKindSet, bOwnClub ? 2 : 0),
            Text(kStateSet, OfferStateItem(pOffer->GetFlags(), pOffer->GetClubAnswer(), pOffer->GetPlayerAnswer(), true)));
        if (nRow >= 0) {
            // The row stores its index in m_OfferRows plus one, which leaves 0 to mean a row
            // without an offer. The number must be taken before push_back: the first offer gets 1
            // and lands at index 0.
            pList->SetItemData(nRow, static_cast<uint32_t>(m_OfferRows.size() + 1));
            m_OfferRows.push_back({0, pOffer});
        }
    }
    // Loan offers follow in the same list and the same numbering; byKind 1 tells later code which
    // type to cast pOffer to. These offers do store a date, in word 0.
    for (LPXLISTNODE pNode : pDatabase->Markets().GetPlayerLoanOffers(m_pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CLoanOfferDatabase*>(pNode->pData);
        const int nRow = pList->AddString(
            kRowColour, "%s\t%s\t%s\t%s", FormatDate(CDate(pOffer->GetWord(0))), clubName(pOffer->GetClubID()),
            Text(kOfferKindSet, 1),
            Text(kStateSet, OfferStateItem(pOffer->GetFlags(), pOffer->GetClubAnswer(), pOffer->GetPlayerAnswer(), false)));
        if (nRow >= 0) {
            pList->SetItemData(nRow, static_cast<uint32_t>(m_OfferRows.size() + 1));
            m_OfferRows.push_back({1, pOffer});
        }
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Gives null when nothing is selected, when the selection is past the end, or when the row carries
// no offer. The pointer leads into m_OfferRows and lasts only until the next FillOfferList.
const CPopupPlayerDetails::OfferRow* CPopupPlayerDetails::SelectedOfferRow() const
{
    const CXListBox* pList = List(ID_OFFERS);
    const int nRow = pList ? pList->GetSelection() : -1;
    if (nRow < 0 || nRow >= pList->GetCount())
        return nullptr;
    const auto nItem = static_cast<size_t>(pList->GetItemData(nRow));
    // Turns the stored number back into an index: 2 gives m_OfferRows[1]. The range check rejects
    // 0 and numbers beyond the current rows.
    return nItem >= 1 && nItem <= m_OfferRows.size() ? &m_OfferRows[nItem - 1] : nullptr;
}

// Three cases: a buy offer shows its own terms and proposed contract, a loan offer its loan terms
// and no contract, and with no offer selected the player's current contract and transfer terms
// appear.
void CPopupPlayerDetails::FillTermsAndContractLists()
{
    if (!m_pPlayer)
        return;
    const OfferRow* pRow = SelectedOfferRow();
    if (pRow && pRow->byKind == 0) {
        const auto* pOffer = static_cast<const CBuyOfferDatabase*>(pRow->pOffer);
        // The offer holds the contract in packed words, so they are copied out and unpacked into a
        // local PLAYERCONTRACT. That local only has to live until FillContractList returns, which
        // keeps no pointer to it.
        uint32_t adwContract[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwContract[i] = pOffer->GetContractWord(i);
        PLAYERCONTRACT contract;
        CPlayerDatabase::UnpackContract(adwContract, contract);
        // Until terms are put to him the offer's contract block is blank.
        FillContractList((pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED) ? &contract : nullptr);
        uint32_t adwTerms[CBuyOfferDatabase::TERMS];
        for (int i = 0; i < CBuyOfferDatabase::TERMS; ++i)
            adwTerms[i] = pOffer->GetTerm(i);
        // A bid of one sum shows only its fee.
        if (((adwTerms[PLAYER_TERMS_COUNTS] >> 8) & 0xFF) == 0 && pOffer->GetValue100() != 0) {
            CXListBox* pTerms = List(ID_TERMS);
            if (pTerms) {
                pTerms->ResetContent();
                pTerms->AddString(kRowColour, "%s\t%s", Text(kWordsSet, kFeeItem), Money(pOffer->GetValue100()).c_str());
                pTerms->UpdateScrollBar();
                pTerms->Redraw();
            }
        } else {
            FillTransferTermsList(adwTerms);
        }
    } else if (pRow) {
        FillContractList(nullptr);
        FillLoanTermsList(*static_cast<const CLoanOfferDatabase*>(pRow->pOffer));
    } else {
        FillContractList(&m_pPlayer->m_Contract);
        FillTransferTermsList(m_pPlayer->m_adwTransferBlock);
    }
}

// A null contract is allowed and gives a single none row, as does an end date whose month is 0,
// which marks a blank date.
void CPopupPlayerDetails::FillContractList(const PLAYERCONTRACT* pContract)
{
    CXListBox* pList = List(ID_CONTRACT);
    CDatabaseHandler* pDatabase = Database();
    if (!pList)
        return;
    pList->StartRefill();
    if (!pContract || CDate(pContract->dwEndDate).GetMonth() == 0 || !pDatabase) {
        pList->AddString(kRowColour, "%s\t%s", Text(kWordsSet, kNoneItem), Text(kWordsSet, kNoneItem));
    } else {
        // Read once, so that wage, lengths and period name all follow the same setting even though
        // they are worked out separately.
        const auto byPeriod = static_cast<uint8_t>(GetContractUnit());
        const char* pszPeriod = Text(kPeriodSet, PeriodNameItem(byPeriod));
        pList->AddString(kRowColour, "%s %s\t%s", Text(kContractLabels, 10), pszPeriod,
                         Money(WageInPeriod(pContract->dwYearlyWage, byPeriod)).c_str());
        const CDate end(pContract->dwEndDate);
        // First the periods still to run from today, then in brackets the full length from start
        // to end. In weeks, 70 days left of a 730 day contract reads "10 (104)".
        pList->AddString(kRowColour, "%s %s\t%d (%d)", Text(kContractLabels, 11), pszPeriod,
                         PeriodsOf(end.DaysBetween(pDatabase->GetGameDate()), byPeriod),
                         PeriodsOf(end.DaysBetween(CDate(pContract->dwStartDate)), byPeriod));
        pList->AddString(kRowColour, "%s\t%s", Text(kContractLabels, 14), Money(pContract->dwSigningOnFee).c_str());
        pList->AddString(kRowColour, "%s\t%s", Text(kContractLabels, 12), Text(kCarSet, pContract->byClauseLevelB));
        pList->AddString(kRowColour, "%s\t%s", Text(kContractLabels, 13), Text(kHousingSet, pContract->byClauseLevelA));
        for (int nLabel = 0; nLabel < 3; ++nLabel)
            pList->AddString(kRowColour, "%s\t%s", Text(kContractLabels, nLabel), Money(0).c_str());
        // Amounts A to D, then the three count-and-amount conditions.
        const struct {
            // The rows are in label order, which differs from grouping by kind: labels 6, 8 and 9
            // carry a count, the others an amount alone. nBonus is the index into adwBonus.
            int nLabel;
            int nBonus;
            int nCount;  // -1: an amount alone
        } rows[] = {{3, 0, -1},
                    {4, 1, -1},
                    {5, 2, -1},
                    {6, 3, pContract->byGoalsTarget},
                    {7, 4, -1},
                    {8, 5, pContract->byBonusTarget},
                    {9, 6, pContract->byAppearancesTarget}};
        for (const auto& row : rows) {
            // A count above 0 shows as "10 - amount", or as just "10" when the amount is 0. A
            // count of 0 is treated like -1 and shows the amount alone.
            const uint32_t dwAmount = pContract->adwBonus[row.nBonus];
            if (row.nCount > 0 && dwAmount)
                pList->AddString(kRowColour, "%s\t%d - %s", Text(kContractLabels, row.nLabel), row.nCount,
                                 Money(dwAmount).c_str());
            else if (row.nCount > 0)
                pList->AddString(kRowColour, "%s\t%d", Text(kContractLabels, row.nLabel), row.nCount);
            else
                pList->AddString(kRowColour, "%s\t%s", Text(kContractLabels, row.nLabel), Money(dwAmount).c_str());
        }
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// pTerms must hold the full block: the counts word, the instalment, the further amount and two
// words for each condition. It comes either from an offer or from the player's own record, and
// both use this layout.
void CPopupPlayerDetails::FillTransferTermsList(const uint32_t* pTerms)
{
    CXListBox* pList = List(ID_TERMS);
    if (!pList)
        return;
    pList->StartRefill();
    // Three counts share one word, a byte each from the lowest up. 0x140C05 holds 5, 12 and 20: 5
    // multiplies the instalment amount, 12 fills the second row and 20 stands before the further
    // amount.
    const uint32_t dwCounts = pTerms[PLAYER_TERMS_COUNTS];
    const int nInstalments = static_cast<int>((dwCounts >> 8) & 0xFF);
    if (nInstalments == 0) {
        pList->AddString(kRowColour, "%s\t%s", Text(kWordsSet, kNoneItem), Text(kWordsSet, kNoneItem));
    } else {
        // The product is made as a double because 32 bits could overflow: 20,000,000 times 255 is
        // already past their limit of about 4.29 billion.
        pList->AddString(kRowColour, "%s\t%s", Text(kTermsLabels, 0),
                         Money(static_cast<double>(pTerms[PLAYER_TERMS_INSTALMENT]) * (dwCounts & 0xFF)).c_str());
        pList->AddString(kRowColour, "%s %s\t%d", Text(kTermsLabels, 1), Text(kPeriodSet, 1), nInstalments);
        pList->AddString(kRowColour, "%s\t%d - %s", Text(kTermsLabels, 2), static_cast<int>((dwCounts >> 16) & 0xFF),
                         Money(pTerms[PLAYER_TERMS_FURTHER]).c_str());
        // Each condition takes two words, the amount first and then its count in the low byte. For
        // i = 1 these are words 2 and 3, under label 4.
        for (int i = 0; i < PLAYER_TERMS_CONDITIONS; ++i)
            pList->AddString(kRowColour, "%s\t%d - %s", Text(kTermsLabels, 3 + i),
                             static_cast<int>(pTerms[2 * i + 1] & 0xFF), Money(pTerms[2 * i]).c_str());
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

// Unlike a contract, a loan is shown in weeks whatever the contracts option says: the length is
// stored in days, so 84 becomes 12, and the yearly wage is divided by 52.
void CPopupPlayerDetails::FillLoanTermsList(const CLoanOfferDatabase& offer)
{
    CXListBox* pList = List(ID_TERMS);
    CSaveGame* pHuman = Human();
    if (!pList || !m_pPlayer)
        return;
    pList->StartRefill();
    pList->AddString(kRowColour, "%s %s\t%d", Text(kTermsLabels, 7), Text(kPeriodSet, 0), offer.GetHalf(0) / 7);
    pList->AddString(kRowColour, "%s %s\t%s", Text(kTermsLabels, 6), Text(kPeriodSet, 0),
                     Money(offer.GetWord(1) / 52.0).c_str());
    // Whether he may play in the cups for the club that borrows him.
    const CClubDatabase* pHumanClub = HumanClub();
    const CCountryDatabase* pCountry = pHumanClub ? pHumanClub->GetCountry() : nullptr;
    (void)pHuman;
    const CDatabaseHandler* pDatabase = Database();
    // Being tied in either cup kind, 0 or 1, is enough. A null country asks for the European cups,
    // a real one for that country's own.
    auto tiedIn = [&](const CCountryDatabase* pCupCountry) {
        return pDatabase && (m_pPlayer->IsCupTiedIn(pDatabase->Cups().GetCupOfKind(0, pCupCountry)) ||
                             m_pPlayer->IsCupTiedIn(pDatabase->Cups().GetCupOfKind(1, pCupCountry)));
    };
    const bool bDomesticTied = tiedIn(pCountry);
    const bool bEuropeanTied = tiedIn(nullptr);
    auto* pGame = GetRunningGame();
    CXAnimation* pYes = pGame ? pGame->GetSharedBitmaps().GetSprite("icnTick.bmp") : nullptr;
    CXAnimation* pNo = pGame ? pGame->GetSharedBitmaps().GetSprite("icnCross.bmp") : nullptr;
    for (int i = 0; i < 2; ++i) {
        const bool bTied = i == 0 ? bDomesticTied : bEuropeanTied;
        // The text ends with a tab so that column 1 exists but stays empty for the icon. A tick
        // means he may play, a cross that he is tied; if the sprite is missing the row simply has
        // no icon.
        const int nRow = pList->AddString(kRowColour, "%s\t", Text(kCupsSet, i));
        if (nRow >= 0 && (bTied ? pNo : pYes))
            pList->AddAlignedColumnGraphic(nRow, bTied ? pNo : pYes, LISTALIGN_CENTRED, 1, true);
    }
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

void CPopupPlayerDetails::UpdateInsurance()
{
    if (!m_pPlayer)
        return;
    if (auto* pKinds = dynamic_cast<CXStatic*>(FindControl(ID_INSURANCE_KINDS))) {
        std::string names;
        // Bit k stands for cover k, so a clauses byte of 5 lists covers 0 and 2, joined by a
        // comma.
        for (int k = 0; k < kCovers; ++k)
            if (m_pPlayer->m_byContractClauses & (1u << k)) {
                if (!names.empty())
                    names += ", ";
                names += Text(kCoverSet, k);
            }
        // The names pass through "%s" rather than being the format themselves, so a percent sign
        // in a table text does no harm.
        pKinds->SetText("%s", names.empty() ? Text(kWordsSet, kNoneItem) : names.c_str());
    }
    if (auto* pPremium = dynamic_cast<CXStatic*>(FindControl(ID_INSURANCE_PREMIUM)))
        SetMoneyText(pPremium, InsurancePremium(), MONEY_AS_STORED);
}

// Works from the selected row, so it has to run again whenever the selection or an offer's flags
// change. All four buttons are hidden first, as each early return relies on none being left from
// the previous row.
void CPopupPlayerDetails::UpdateOfferAnswerButtons()
{
    for (uint32_t dwID : {ID_ACCEPT_BUY, ID_ACCEPT_LOAN, ID_REJECT_BUY, ID_REJECT_LOAN})
        if (CXControl* pButton = FindControl(dwID))
            pButton->Show(false, true);
    const CClubDatabase* pHumanClub = HumanClub();
    const OfferRow* pRow = SelectedOfferRow();
    if (!pHumanClub || !IsOwnPlayer() || m_pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN ||
        m_pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING || !pRow)
        return;
    if (pRow->byKind == 0) {
        const auto* pOffer = static_cast<const CBuyOfferDatabase*>(pRow->pOffer);
        // An offer whose countdown has reached 0 can no longer be answered, and a bid by the
        // human's own club is not his to accept or reject as seller.
        if (pOffer->GetCountdown() == 0 || pOffer->GetBiddingClubID() == pHumanClub->GetID())
            return;
        if (!(pOffer->GetFlags() & BUYOFFER_ANSWERED)) {
            PlaceButton(ID_ACCEPT_BUY);
            PlaceButton(ID_REJECT_BUY);
        } else {
            // Once answered, only the opposite answer is offered, so the human can change his
            // mind: after a no (nonzero) the accept button appears, after a yes (0) the reject
            // button.
            PlaceButton(pOffer->GetClubAnswer() != 0 ? ID_ACCEPT_BUY : ID_REJECT_BUY);
        }
        return;
    }
    const auto* pOffer = static_cast<const CLoanOfferDatabase*>(pRow->pOffer);
    // Byte 0 at zero closes a loan offer; Confirm sets it so on the rival offers when a loan is
    // confirmed.
    if (pOffer->GetByte(0) == 0)
        return;
    if (!(pOffer->GetFlags() & LOANOFFER_ANSWERED)) {
        PlaceButton(ID_ACCEPT_LOAN);
        PlaceButton(ID_REJECT_LOAN);
    } else {
        PlaceButton(pOffer->GetClubAnswer() == 0 ? ID_REJECT_LOAN : ID_ACCEPT_LOAN);
    }
}

// Also chooses what Confirm will act on: the offer pointers and m_bHumanIsBidder set here are its
// only input. The pointers are reset first, so an offer that is no longer agreed cannot be
// confirmed from an earlier call.
void CPopupPlayerDetails::UpdateConfirmButtons()
{
    for (uint32_t dwID : {ID_CONFIRM_TRANSFER, ID_CONFIRM_LOAN})
        if (CXControl* pButton = FindControl(dwID))
            pButton->Show(false, true);
    m_pOfferToConfirm = nullptr;
    m_pLoanOfferToConfirm = nullptr;
    CDatabaseHandler* pDatabase = Database();
    const CClubDatabase* pHumanClub = HumanClub();
    if (!pHumanClub || !pDatabase || !m_pPlayer)
        return;
    // The flags show that club and player have both answered, the zero replies that both said yes.
    // The flags are needed because a reply nobody has given yet may also read 0.
    auto agreed = [](uint16_t wFlags, uint32_t dwClubReply, uint32_t dwPlayerReply) {
        return (wFlags & 2) && (wFlags & 8) && dwClubReply == 0 && dwPlayerReply == 0;
    };
    bool bTransfer = false, bLoan = false;
    // For another club's player the human's own bid is looked up by player and club, so the
    // selected row plays no part. A transfer and a loan can both be ready, and then both buttons
    // appear.
    if (!IsOwnPlayer()) {
        CBuyOfferDatabase* pBuy = pDatabase->GetBuyOffer(m_pPlayer->m_idPerson, pHumanClub->GetID());
        if (pBuy && agreed(pBuy->GetFlags(), pBuy->GetClubAnswer(), pBuy->GetPlayerAnswer()) &&
            !(pBuy->GetFlags() & BUYOFFER_BIDDER_CONFIRMED)) {
            m_pOfferToConfirm = pBuy;
            bTransfer = true;
        }
        CLoanOfferDatabase* pLoan = pDatabase->GetLoanOffer(m_pPlayer->m_idPerson, pHumanClub->GetID());
        if (pLoan && agreed(pLoan->GetFlags(), pLoan->GetClubAnswer(), pLoan->GetPlayerAnswer()) &&
            !(pLoan->GetFlags() & LOANOFFER_BIDDER_CONFIRMED)) {
            m_pLoanOfferToConfirm = pLoan;
            bLoan = true;
        }
        // Set even when nothing is ready; it matters only once one of the two pointers is set.
        m_bHumanIsBidder = true;
    } else if (const OfferRow* pRow = SelectedOfferRow()) {
        if (pRow->byKind == 0) {
            auto* pBuy = static_cast<CBuyOfferDatabase*>(pRow->pOffer);
            if (agreed(pBuy->GetFlags(), pBuy->GetClubAnswer(), pBuy->GetPlayerAnswer()) &&
                !(pBuy->GetFlags() & BUYOFFER_SELLER_CONFIRMED)) {
                m_pOfferToConfirm = pBuy;
                m_bHumanIsBidder = false;
                bTransfer = true;
            }
        } else {
            auto* pLoan = static_cast<CLoanOfferDatabase*>(pRow->pOffer);
            if (agreed(pLoan->GetFlags(), pLoan->GetClubAnswer(), pLoan->GetPlayerAnswer())) {
                // For his own player the loan's kind decides whose confirmation is still due: kind
                // 0 waits for the seller's flag, kind 1 for the bidder's. Confirm later sets the
                // flag that m_bHumanIsBidder picks here.
                if (pLoan->GetKind() == 0 && !(pLoan->GetFlags() & LOANOFFER_SELLER_CONFIRMED)) {
                    m_bHumanIsBidder = false;
                    bLoan = true;
                } else if (pLoan->GetKind() == 1 && !(pLoan->GetFlags() & LOANOFFER_BIDDER_CONFIRMED)) {
                    m_bHumanIsBidder = true;
                    bLoan = true;
                }
                if (bLoan)
                    m_pLoanOfferToConfirm = pLoan;
            }
        }
    }
    if (bTransfer)
        PlaceButton(ID_CONFIRM_TRANSFER);
    if (bLoan)
        PlaceButton(ID_CONFIRM_LOAN);
}

// Button and selected row must be of the same kind; a loan button on a buy offer, or the reverse,
// does nothing. The check protects the casts, since pOffer is an untyped pointer.
void CPopupPlayerDetails::AnswerOffer(uint32_t dwID)
{
    CDatabaseHandler* pDatabase = Database();
    const OfferRow* pRow = SelectedOfferRow();
    if (!pRow || !pDatabase || !m_pPlayer)
        return;
    const bool bAccept = dwID == ID_ACCEPT_BUY || dwID == ID_ACCEPT_LOAN;
    if ((dwID == ID_ACCEPT_BUY || dwID == ID_REJECT_BUY) && pRow->byKind == 0) {
        // Another human who bid hears the answer at once.
        pDatabase->Markets().Negotiations().AnswerBidForHumansPlayer(static_cast<CBuyOfferDatabase*>(pRow->pOffer),
                                                                     bAccept);
    } else if ((dwID == ID_ACCEPT_LOAN || dwID == ID_REJECT_LOAN) && pRow->byKind == 1) {
        // Another human who asked for him hears the answer at once; a week
        // after a yes the player answers.
        pDatabase->Markets().Negotiations().AnswerLoanRequestForHumansPlayer(
            static_cast<CLoanOfferDatabase*>(pRow->pOffer), bAccept);
    } else {
        return;
    }
    // The answer is kept on the row it was given to.
    CXListBox* pList = List(ID_OFFERS);
    // Remembered before Redraw, because the page refills the offer list and the selection would be
    // lost. pRow must not be used after that either, as its vector is rebuilt.
    const int nSelected = pList ? pList->GetSelection() : -1;
    Redraw();
    // The refilled list may be shorter than before, so the old row is checked again. OnSelChange
    // is called by hand so that whatever depends on the selection follows the restored row.
    if (pList && nSelected >= 0 && nSelected < pList->GetCount()) {
        pList->SetSelection(nSelected);
        OnSelChange(ID_OFFERS);
    }
}

// Acts on the offer UpdateConfirmButtons last chose and does nothing if that kind has none
// waiting.
void CPopupPlayerDetails::Confirm(bool bLoan)
{
    CDatabaseHandler* pDatabase = Database();
    if (!pDatabase || !m_pPlayer)
        return;
    if (!bLoan && m_pOfferToConfirm) {
        // Both words given, the player moves at once and the offer is gone.
        // A move made changes the months ahead at once.
        const CClubDatabase* pFrom = m_pPlayer->m_pClub;
        pDatabase->Markets().Negotiations().ConfirmBuyOffer(m_pOfferToConfirm, m_bHumanIsBidder);
        // The offer may have been removed by the call above, so the pointer is dropped at once.
        m_pOfferToConfirm = nullptr;
        if (m_pPlayer->m_pClub != pFrom)
            pDatabase->SaveProjectedFinance();
    } else if (bLoan && m_pLoanOfferToConfirm) {
        CLoanOfferDatabase* pConfirmed = m_pLoanOfferToConfirm;
        // As bidder the human only gives his own word, so the other clubs' loan offers stay open
        // and the method ends here.
        if (m_bHumanIsBidder) {
            pConfirmed->SetFlags(pConfirmed->GetFlags() | LOANOFFER_BIDDER_CONFIRMED);
            return;
        }
        // As seller, his word for this loan also turns down every other loan offer for the player.
        pConfirmed->SetFlags(pConfirmed->GetFlags() | LOANOFFER_SELLER_CONFIRMED);
        for (LPXLISTNODE pNode : pDatabase->Markets().GetPlayerLoanOffers(m_pPlayer->m_idPerson)) {
            auto* pOther = static_cast<CLoanOfferDatabase*>(pNode->pData);
            if (pOther == pConfirmed)
                continue;
            // The rivals are marked answered, closed through byte 0 and given a raised club
            // answer, so a 0 that meant yes becomes 1, a no. OfferStateItem then shows them as
            // refused and UpdateOfferAnswerButtons gives them no buttons.
            pOther->SetFlags(pOther->GetFlags() | LOANOFFER_ANSWERED);
            pOther->SetByte(0, 0);
            pOther->SetClubAnswer(static_cast<uint8_t>(pOther->GetClubAnswer() + 1));
        }
    }
}
