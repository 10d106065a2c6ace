// A club's side of the transfer markets: answering offers for its players,
// its asking terms, its transfer targets and the computer club's own
// planning (targets, bids, loan offers, listings and contract renewals).
#include "world/markets/CClubTransferDesk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketDigest.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"

namespace {

constexpr int kAreaNone = 16;
constexpr int kTargetLimit = 10;
// Loans a club may take in one season beyond which it is refused; the same
// in every country.
constexpr int kSeasonLoanLimit = 3;
// A computer club renews a contract with this many weeks or fewer left.
constexpr int kRenewalWeeks = 10;
// A club paying above the going wage raises a man paid this far below it.
constexpr int kRaiseMarginPercent = 25;
// The area of each role, the representative role of each area and the
// fewest players an area should have (indexed by representative role).
constexpr int kRoleArea[CLUB_POSITION_SLOTS] = {0, 1, 3, 1, 2, 3, 2, 4, 5, 4, 6, 4, 5, 6, 7, 7};
constexpr int kAreaRepresentative[8] = {0, 3, 4, 2, 9, 8, 10, 14};
constexpr int kMinimumPlayers[CLUB_POSITION_SLOTS] = {3, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 1};

// The score a fee-only bid needs against the player's standing fee: 98 %
// of it.
constexpr int kFeeOnlyAcceptScore = 60;
// A refused loan request's letter: a loan within one division (the
// governing body's rule), an offer under half of what the club asks, or
// the club's strongest reason to keep him (his standing in the squad, his
// place in its plans, a squad too small to spare him, his own wish to stay).
constexpr NEWSTYPE kNewsLoanRefusedFor[4] = {NEWS_LOAN_REFUSED_STANDING, NEWS_LOAN_REFUSED_IN_PLANS,
                                             NEWS_LOAN_REFUSED_SMALL_SQUAD, NEWS_LOAN_REFUSED_PLAYER_STAYS};

// A club does not go after a player rated more than this share of its
// squad's average (per cent): he would not drop to a club so far below him,
// and the lower divisions would fill with the top clubs' men.
constexpr int kTargetAboveSquadPercent = 115;
// A computer club keeps this many months of its players' wages back from
// the fees it bids.
constexpr int64_t kWageReserveMonths = 6;
// Field offsets of the 16-byte target record.
constexpr int kTargetPlayer = 0, kTargetClub = 4, kTargetAttempts = 8, kTargetReason = 9, kTargetFlag = 10,
              kTargetLoan = 11, kTargetOfferMade = 12, kTargetLastBid = 13;
// The last bid is kept in the three spare bytes, in whole thousands rounded
// up, so that what it reads back is never under what was bid.
constexpr int64_t kLastBidUnit = 1000, kLastBidMost = 0xFFFFFF;

int32_t TargetWord(const CLUBTRANSFERTARGET* p, int nOffset)
{
    int32_t n = 0;
    std::memcpy(&n, p->abyData + nOffset, sizeof(n));
    return n;
}

void SetTargetWord(CLUBTRANSFERTARGET* p, int nOffset, int32_t n)
{
    std::memcpy(p->abyData + nOffset, &n, sizeof(n));
}

int64_t TargetLastBid(const CLUBTRANSFERTARGET* p)
{
    const uint8_t* b = p->abyData + kTargetLastBid;
    return (static_cast<int64_t>(b[0]) | static_cast<int64_t>(b[1]) << 8 | static_cast<int64_t>(b[2]) << 16) *
           kLastBidUnit;
}

void SetTargetLastBid(CLUBTRANSFERTARGET* p, int64_t nBid)
{
    const int64_t n = std::clamp<int64_t>((nBid + kLastBidUnit - 1) / kLastBidUnit, 0, kLastBidMost);
    for (int i = 0; i < 3; ++i)
        p->abyData[kTargetLastBid + i] = static_cast<uint8_t>(n >> (8 * i));
}

// Term words: instalment amount, further amount, and the counts byte word.
constexpr int kTermInstalment = 6, kTermFurther = 7, kTermCounts = 8;

CDatabaseHandler* Root()
{
    return CClubDatabase::m_pDatabaseHandler;
}

int Percent(float fValue, float fA, float fB)
{
    return static_cast<int>(CDatabaseHandler::GetPercentageInRange(fValue, fA, fB));
}

int Attribute(const CPlayerDatabase* p, int n)
{
    return p->m_awAttributes[n] / 100;
}

// How much the club relies on him, 0-100: his rating against the squad's.
int Importance(const CClubDatabase* pClub, const CPlayerDatabase* pPlayer)
{
    const int nAverage = std::max<int>(1, pClub->m_byAverageRating);
    return std::clamp(pPlayer->m_byRating * 50 / nAverage, 0, 100);
}

// His wish to stay, 0-100: settled players with time left on their
// contract want to stay.
int WishToStay(const CPlayerDatabase* pPlayer)
{
    const int nWeeks = pPlayer->GetContractTimeLeft(0);
    return std::clamp(40 + nWeeks / 4, 0, 100);
}

// The entry after pNode, the head after the tail: a walk round the list
// from any entry, one step at a time.
LPXLISTNODE NextRound(const CXList& list, LPXLISTNODE pNode)
{
    return pNode->pNext ? pNode->pNext : list.GetHead();
}

}  // namespace

// ---- funds, terms and negotiation ----

int32_t CClubTransferDesk::GetTransferFunds() const
{
    return std::max<int32_t>(0, m_Club.m_nBankBalance);
}

int32_t CClubTransferDesk::GetComputerSpendingFunds() const
{
    const int64_t nYearlyWages = static_cast<int64_t>(m_Club.m_nAverageWage) * m_Club.m_nPlayerCount;
    const int64_t nReserve = nYearlyWages * kWageReserveMonths / 12;
    return static_cast<int32_t>(std::max<int64_t>(0, m_Club.m_nBankBalance - nReserve));
}

void CClubTransferDesk::BuildAskingTerms(uint32_t* pdwTerms, const CPlayerDatabase* pPlayer) const
{
    std::fill(pdwTerms, pdwTerms + CBuyOfferDatabase::TERMS, 0u);
    if (!pPlayer)
        return;
    // The asking value varies about the valuation from one asking to the next.
    const int64_t v = std::max<int64_t>(1, m_Club.GetPlayerAskingValue(pPlayer));
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    const float fCover = static_cast<float>(std::max<int64_t>(0, m_Club.m_nBankBalance) * 100 / v);
    const int n = std::clamp(static_cast<int>(Percent(fCover, 90.0f, 10.0f) * 0.24 + 1), 1, 25);
    pdwTerms[kTermInstalment] = static_cast<uint32_t>(v / n);
    uint32_t dwPercentage = 0;
    if (pPlayer->GetAge() < 22) {
        pdwTerms[kTermFurther] = static_cast<uint32_t>(v);
        dwPercentage = static_cast<uint32_t>(10 + plat::rand() % 5);
    }
    pdwTerms[kTermCounts] = static_cast<uint32_t>(n) | (static_cast<uint32_t>(n) << 8) | (dwPercentage << 16);
}

int32_t CClubTransferDesk::GetTermsTotal(const uint32_t* pdwTerms)
{
    const int64_t n = pdwTerms[kTermCounts] & 0xFF;
    return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, pdwTerms[kTermInstalment] * n));
}

int64_t CClubTransferDesk::ScaleTermFigure(int nPercent, int64_t nFirst, int64_t nSecond, int nWeight, int32_t nPayment)
{
    const int64_t nScaledPayment = static_cast<int64_t>(nPayment) * nPercent / 100;
    // No payment figure to scale against: the pair is worth nothing.
    if (nScaledPayment <= 0)
        return 0;
    const int64_t n = (100 - 10000 / nScaledPayment) * nFirst / 100 * nSecond / 100 * nWeight / 100;
    return std::max<int64_t>(0, n);
}

int64_t CClubTransferDesk::EvaluateTransferTerms(const CPlayerDatabase* pPlayer, const uint32_t* pdwTerms,
                                                 int64_t* pnParts) const
{
    int64_t an[5] = {};
    if (pPlayer && pdwTerms) {
        const int64_t n = pdwTerms[kTermCounts] & 0xFF;
        const int64_t nPercentage = (pdwTerms[kTermCounts] >> 16) & 0xFF;
        an[0] = (50 - n) * static_cast<int64_t>(pdwTerms[kTermInstalment]) * n * 2 / 100;
        // A share of a later sale counts only when it is a real share of
        // what he is worth.
        if (nPercentage > 0 && nPercentage * 1000 > static_cast<int64_t>(pPlayer->m_dwValue))
            an[1] = static_cast<int64_t>(pdwTerms[kTermFurther]) * nPercentage / 100;
        const int32_t nPayment = m_Club.m_pDivision ? m_Club.m_pDivision->m_anFigures[0] : 0;
        auto pair = [&](int nPair, int nWeight) {
            return ScaleTermFigure(75, static_cast<int32_t>(pdwTerms[2 * nPair]),
                                   static_cast<int32_t>(pdwTerms[2 * nPair + 1]), nWeight, nPayment);
        };
        an[4] = pair(0, 100);
        switch (pPlayer->m_byPosition) {
        case 0:
            an[2] = pair(2, 100);
            break;
        case 1:
            an[2] = pair(2, 75);
            an[3] = pair(2, 25);
            break;
        case 2:
            an[3] = pair(2, 60);
            break;
        case 3:
            an[3] = pair(2, 100);
            break;
        default:
            break;
        }
    }
    if (pnParts)
        std::copy(std::begin(an), std::end(an), pnParts);
    return an[0] + an[1] + an[2] + an[3] + an[4];
}

int CClubTransferDesk::GetBuyAcceptancePercent(const CPlayerDatabase* pPlayer, int* pnReason) const
{
    const int nAverageRating = std::max<int>(1, m_Club.m_byAverageRating);
    const int64_t nAverageValue =
        std::max<int64_t>(1, m_Club.m_nPlayerCount > 0 ? m_Club.m_nSquadValue / m_Club.m_nPlayerCount : 1);
    int an[6] = {};
    an[0] = 100 - Attribute(pPlayer, PLAYER_ATTRIBUTE_MORALE);
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    an[1] = Percent(static_cast<float>(pPlayer->m_byRating * 100 / nAverageRating), 90, 110);
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    an[2] = Percent(static_cast<float>(static_cast<int64_t>(pPlayer->m_dwValue) * 100 / nAverageValue), 90, 110);
    if (pPlayer->m_byRating * 10 <= nAverageRating * 11 || (pPlayer->m_dwFlags & PLAYER_FLAG_CONTRACT_REQUEST)) {
        an[3] = 100 - Importance(&m_Club, pPlayer);
        an[4] = Percent(static_cast<float>(m_Club.m_nPlayerCount), 25, 18);
    }
    an[5] = WishToStay(pPlayer);
    int nSum = 0, nBest = 0;
    for (int i = 0; i < 6; ++i) {
        nSum += an[i];
        if (an[i] > an[nBest])
            nBest = i;
    }
    if (pnReason)
        *pnReason = nBest;
    return 150 - nSum / 6;
}

int CClubTransferDesk::GetLoanAcceptancePercent(const CPlayerDatabase* pPlayer, int* pnReason) const
{
    const int nAverageRating = std::max<int>(1, m_Club.m_byAverageRating);
    int an[4] = {};
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    an[0] = Percent(static_cast<float>(pPlayer->m_byRating * 100 / nAverageRating), 90, 110);
    if (pPlayer->m_byRating * 10 <= nAverageRating * 11) {
        an[1] = 100 - Importance(&m_Club, pPlayer);
        an[2] = Percent(static_cast<float>(m_Club.m_nPlayerCount), 25, 18);
    }
    an[3] = WishToStay(pPlayer);
    int nSum = 0, nBest = 0;
    for (int i = 0; i < 4; ++i) {
        nSum += an[i];
        if (an[i] > an[nBest])
            nBest = i;
    }
    if (pnReason)
        *pnReason = nBest;
    return 150 - nSum / 4;
}

bool CClubTransferDesk::HasOpenTransferOffers() const
{
    if (!CClubDatabase::m_pDatabaseHandler)
        return false;
    // The club owns the player (or, for a loan extension, lent him out).
    auto owns = [this](ID_PLAYER idPlayer, bool bLent) {
        const CPlayerDatabase* pPlayer = CClubDatabase::m_pDatabaseHandler->GetPlayerFromID(idPlayer);
        if (!pPlayer)
            return false;
        return bLent
                   ? pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN && pPlayer->m_wLoanClubId == m_Club.m_wClubId
                   : pPlayer->m_pClub == &m_Club;
    };
    // An ended bid keeps its record with its countdown run out; a lapsed one
    // was given up by the bidder.
    for (const CBuyOfferDatabase* p :
         CClubDatabase::m_pDatabaseHandler->Markets().GetBuyOffers().Items<CBuyOfferDatabase>())
        if (!(p->GetFlags() & (BUYOFFER_ANSWERED | BUYOFFER_LAPSED)) && p->GetCountdown() != 0 &&
            (p->GetBiddingClubID() == m_Club.m_wClubId || owns(p->GetPlayerID(), false)))
            return true;
    // A loan offer's first byte says it is still open.
    for (const CLoanOfferDatabase* p :
         CClubDatabase::m_pDatabaseHandler->Markets().GetLoanOffers().Items<CLoanOfferDatabase>())
        if (!(p->GetFlags() & LOANOFFER_ANSWERED) && p->GetByte(0) != 0 &&
            (p->GetClubID() == m_Club.m_wClubId || owns(p->GetPlayerID(), p->GetKind() == 1)))
            return true;
    return false;
}

int CClubTransferDesk::NegotiateBuyTransfer(CBuyOfferDatabase* pOffer)
{
    CDatabaseHandler* pRoot = Root();
    CPlayerDatabase* pPlayer = pRoot && pOffer ? pRoot->GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
    if (!pPlayer || pPlayer->m_pClub != &m_Club) {
        DebugLog(1, "[CClubDatabase::NegotiateBuyTransfer] Could not find the player");
        return 0;
    }
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        return 0;
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_ANSWERED));
    CClubDatabase* pBidder = pRoot->GetClubFromID(pOffer->GetBiddingClubID());
    if (MustRefuseSale(pPlayer, pOffer->GetValue100(), pRoot->GetSaveGameForClub(pBidder), false)) {
        pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
        return 0;
    }
    // A released player goes for nothing.
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING)
        return 1;
    // A single fee is held against what his standing and age are worth; a
    // little under it still does.
    if (pOffer->IsFeeOnly()) {
        const int64_t nStanding = std::max<int32_t>(1, pPlayer->GetStandingFee());
        const int64_t nShare = static_cast<int64_t>(pOffer->GetValue100()) * 100 / nStanding;
        if (Percent(static_cast<float>(nShare), 110, 80) >= kFeeOnlyAcceptScore)
            return 1;
        pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
        return 0;
    }
    uint32_t adwAsking[CBuyOfferDatabase::TERMS];
    BuildAskingTerms(adwAsking, pPlayer);
    uint32_t adwOffered[CBuyOfferDatabase::TERMS];
    for (int i = 0; i < CBuyOfferDatabase::TERMS; ++i)
        adwOffered[i] = pOffer->GetTerm(i);
    const int64_t nAsking = EvaluateTransferTerms(pPlayer, adwAsking, nullptr);
    const int64_t nOffered = EvaluateTransferTerms(pPlayer, adwOffered, nullptr);
    const int64_t nFigure = static_cast<int64_t>(GetBuyAcceptancePercent(pPlayer, nullptr)) * nAsking / 100;
    // The margin is one above the difference, so that an offer that just
    // meets the figure is told apart from a refusal (0).
    if (nOffered >= nFigure)
        return static_cast<int>(std::min<int64_t>(INT32_MAX, nOffered - nFigure + 1));
    pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
    return 0;
}

int CClubTransferDesk::NegotiateLoanTransfer(CLoanOfferDatabase* pOffer, uint16_t* pwRefusalNews)
{
    if (pwRefusalNews)
        *pwRefusalNews = 0;
    CDatabaseHandler* pRoot = Root();
    CPlayerDatabase* pPlayer = pRoot && pOffer ? pRoot->GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
    if (!pPlayer || pPlayer->m_pClub != &m_Club) {
        DebugLog(1, "[CClubDatabase::NegotiateLoanTransfer] Could not find the player");
        return 0;
    }
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | LOANOFFER_ANSWERED));
    const CClubDatabase* pBidder = pRoot->GetClubFromID(pOffer->GetClubID());
    if (!pBidder || pBidder->m_pDivision == m_Club.m_pDivision) {
        if (pwRefusalNews)
            *pwRefusalNews = NEWS_LOAN_SAME_DIVISION;
        pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
        return 0;
    }
    const int64_t w = pOffer->GetHalf(0) / 7;
    const int64_t nOffered = static_cast<int64_t>(pOffer->GetWord(1)) / 52 * w;
    const int64_t nWage = static_cast<int64_t>(pPlayer->m_Contract.dwYearlyWage) / 52 * w;
    int nReason = 0;
    const int64_t nFigure = nWage * GetLoanAcceptancePercent(pPlayer, &nReason) / 100;
    // A player far above the squad is not lent at any price.
    const bool bKey = pPlayer->m_byRating * 100 > 3 * m_Club.m_byAverageRating * 40;
    if (!bKey && nOffered >= nFigure) {
        pOffer->SetClubAnswer(0);
        return static_cast<int>(std::min<int64_t>(INT32_MAX, nOffered - nFigure + 1));
    }
    // An offer under half the figure (a key player's counts as nothing) is
    // turned down for what it offers; a nearer one for the club's strongest
    // reason to keep him.
    if (pwRefusalNews) {
        const int64_t nCounted = bKey ? 0 : nOffered;
        *pwRefusalNews =
            nFigure <= 0 || nCounted * 100 / nFigure < 50 ? NEWS_LOAN_FAR_BELOW : kNewsLoanRefusedFor[nReason & 3];
    }
    pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
    return 0;
}

bool CClubTransferDesk::NegotiateExtendLoanTransfer(CLoanOfferDatabase* pOffer)
{
    CDatabaseHandler* pRoot = Root();
    CPlayerDatabase* pPlayer = pRoot && pOffer ? pRoot->GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
    if (!pPlayer || pPlayer->m_pClub != &m_Club) {
        DebugLog(1, "[CClubDatabase::NegotiateExtendLoanTransfer] Could not find the player");
        return false;
    }
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | LOANOFFER_ANSWERED));
    pOffer->SetClubAnswer(0);
    return true;
}

void CClubTransferDesk::AnswerLoanExtension(CLoanOfferDatabase* pOffer)
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot || !pOffer || !NegotiateExtendLoanTransfer(pOffer))
        return;
    if (pOffer->GetClubAnswer() == 0) {
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | LOANOFFER_ACCEPTED));
        if (m_Club.m_pCountry)
            m_Club.m_pCountry->AddEvent(MARKET_EVENT_EXTEND_LOAN, CDate(pRoot->GetGameDate().GetValue(), 7),
                                        pOffer->GetOfferID());
    }
}

void CClubTransferDesk::AnswerBuyOffers(CPlayerDatabase* pPlayer)
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot || !pPlayer || pPlayer->m_pClub != &m_Club || pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        return;
    for (LPXLISTNODE pNode : pRoot->Markets().GetPlayerBuyOffers(pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        if ((pOffer->GetFlags() & BUYOFFER_ANSWERED) || pOffer->GetCountdown() == 0)
            continue;
        CClubDatabase* pBidder = pRoot->GetClubFromID(pOffer->GetBiddingClubID());
        const bool bHumanBidder = IsClubHumanManaged(pBidder);
        const bool bAccepted = NegotiateBuyTransfer(pOffer) > 0;
        if (bAccepted)
            pOffer->SetClubAnswer(0);
        // A human hears the answer and acts on it himself; a computer bidder
        // puts its contract to the player at once, and its refused bid ends.
        if (bHumanBidder)
            pRoot->Markets().Negotiations().TellBidderOfAnswer(pOffer, &m_Club);
        else if (bAccepted && pBidder)
            CClubTransferDesk(*pBidder).ProposeBuyContract(pOffer);
        else if (!bAccepted)
            pOffer->SetCountdown(0);
    }
}

void CClubTransferDesk::AnswerLoanOffers(CPlayerDatabase* pPlayer)
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot || !pPlayer || pPlayer->m_pClub != &m_Club || pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        return;
    bool bAccepted = false;
    for (LPXLISTNODE pNode : pRoot->Markets().GetPlayerLoanOffers(pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CLoanOfferDatabase*>(pNode->pData);
        if (pOffer->GetKind() == 1 || (pOffer->GetFlags() & LOANOFFER_ANSWERED) || pOffer->GetByte(0) == 0)
            continue;
        uint16_t wRefusalNews = 0;
        const bool bLent = NegotiateLoanTransfer(pOffer, &wRefusalNews) > 0;
        if (bLent) {
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | LOANOFFER_ACCEPTED));
            bAccepted = true;
        }
        // A human hears the answer and may better a refused request; a
        // computer club's refused one ends.
        if (IsClubHumanManaged(pRoot->GetClubFromID(pOffer->GetClubID())))
            pRoot->Markets().Negotiations().TellBorrowerOfAnswer(pOffer, &m_Club, wRefusalNews);
        else if (!bLent)
            pOffer->SetByte(0, 0);
    }
    if (bAccepted && pPlayer->m_pCountry &&
        !pPlayer->m_pCountry->FindEvent(MARKET_EVENT_LOAN_PLAYER_ANSWER, pPlayer->m_idPerson))
        pPlayer->m_pCountry->AddEvent(MARKET_EVENT_LOAN_PLAYER_ANSWER, CDate(pRoot->GetGameDate().GetValue(), 7),
                                      pPlayer->m_idPerson);
}

void CClubTransferDesk::ProposeBuyContract(CBuyOfferDatabase* pOffer)
{
    CDatabaseHandler* pRoot = Root();
    CPlayerDatabase* pPlayer = pRoot && pOffer ? pRoot->GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
    if (!pPlayer)
        return;
    PLAYERCONTRACT contract;
    pPlayer->GenerateContract(contract, m_Club.m_pDivision, &m_Club, false);
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    CPlayerDatabase::PackContract(contract, adwWords);
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        pOffer->SetContractWord(i, adwWords[i]);
    pOffer->SetFlags(
        static_cast<uint16_t>((pOffer->GetFlags() & ~BUYOFFER_PLAYER_ANSWERED) | BUYOFFER_CONTRACT_PROPOSED));
    CCountryDatabase* pCountry = pPlayer->m_pCountry ? pPlayer->m_pCountry : m_Club.m_pCountry;
    if (pCountry && !pCountry->FindEvent(MARKET_EVENT_PLAYER_WEIGHS, pPlayer->m_idPerson))
        pCountry->AddEvent(MARKET_EVENT_PLAYER_WEIGHS, CDate(pRoot->GetGameDate().GetValue(), 7), pPlayer->m_idPerson);
}

// ---- the rules that stop a move ----

namespace {

constexpr int kSquadForSales = 19;
// A computer club with this many players under contract (those out on loan
// or on its lists included) buys and signs nobody more: a first team's squad
// in football holds some 22-32, and a club's upkeep wants 25. Without it a
// club short in one area kept buying for it while its weaker men stayed.
constexpr int kComputerSquadMost = 30;

// A refusal is told to this club's human and to the other side's, both
// naming the player; the other side's item names his own club first, as
// every item a human is told does, and this club second.
void TellRefusal(const CClubDatabase* pClub, NEWSTYPE eOwn, CSaveGame* pOther, NEWSTYPE eOther,
                 const CPlayerDatabase* pPlayer)
{
    if (CNewsItem* pItem = pClub->AddNewsItem(eOwn))
        pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
    if (pOther)
        if (CNewsItem* pItem = pOther->PostNews(eOther, pOther->GetClub())) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pClub->GetID());
        }
}

bool IsRetiring(const CPlayerDatabase* pPlayer)
{
    return (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) != 0;
}

}  // namespace

bool CClubTransferDesk::MustRefusePurchase(const CPlayerDatabase* pPlayer, int64_t nFee, CSaveGame* pOther)
{
    if (!pPlayer)
        return true;
    const bool bHuman = IsClubHumanManaged(&m_Club);
    const bool bRefuse = GetTransferFunds() < nFee || IsRetiring(pPlayer) ||
                         (bHuman && nFee > 2 * static_cast<int64_t>(pPlayer->m_dwValue)) || HasFullSquad();
    if (bRefuse) {
        TellRefusal(&m_Club, NEWS_CANNOT_BUY, pOther, NEWS_BUY_OFFER_WITHDRAWN, pPlayer);
        RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    }
    return bRefuse;
}

bool CClubTransferDesk::MustRefuseSale(const CPlayerDatabase* pPlayer, int64_t /*nFee*/, CSaveGame* pOther,
                                       bool bTellContract)
{
    if (!pPlayer)
        return true;
    // A released player may always go.
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING || pPlayer->m_dwValue == 0)
        return false;
    if (IsRetiring(pPlayer) || m_Club.m_nPlayerCount < kSquadForSales) {
        TellRefusal(&m_Club, NEWS_WILL_NOT_SELL, pOther, NEWS_BUY_OFFER_WITHDRAWN, pPlayer);
        return true;
    }
    if (bTellContract && CDate(pPlayer->m_Contract.dwEndDate) < Root()->GetGameDate())
        if (CNewsItem* pItem = m_Club.AddNewsItem(NEWS_CONTRACT_RUN_OUT))
            pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
    return false;
}

int64_t CClubTransferDesk::GetCounterFee(const CPlayerDatabase* pPlayer) const
{
    // No fee at all when the club would refuse any sale of him.
    if (!pPlayer || IsRetiring(pPlayer) || m_Club.m_nPlayerCount < kSquadForSales)
        return 0;
    uint32_t adwAsking[CBuyOfferDatabase::TERMS];
    BuildAskingTerms(adwAsking, pPlayer);
    const int64_t nFigure = static_cast<int64_t>(GetBuyAcceptancePercent(pPlayer, nullptr)) *
                            EvaluateTransferTerms(pPlayer, adwAsking, nullptr) / 100;
    // One payment at once is worth kOnePaymentWorth per cent of itself
    // (EvaluateTransferTerms); rounded up to a whole thousand.
    constexpr int64_t kOnePaymentWorth = 98, kRounding = 1000;
    const int64_t nFee = (nFigure * 100 + kOnePaymentWorth - 1) / kOnePaymentWorth;
    const int64_t nRounded = (nFee + kRounding - 1) / kRounding * kRounding;
    // A player kept back goes for no less than his asking price.
    const int64_t nFloor = (pPlayer->m_dwFlags & PLAYER_FLAG_NOT_FOR_SALE) ? pPlayer->m_dwAskingPrice : 0;
    return std::min<int64_t>(INT32_MAX, std::max(nRounded, nFloor));
}

bool CClubTransferDesk::HasUsedSeasonLoans() const
{
    return m_Club.m_bySeasonLoans > kSeasonLoanLimit;
}

bool CClubTransferDesk::HasFullSquad() const
{
    return m_Club.m_nPlayerCount + m_Club.m_nLoanInCount >= CLUB_SQUAD_LIMIT ||
           (m_Club.m_nPlayerCount >= kComputerSquadMost && !IsClubHumanManaged(&m_Club));
}

bool CClubTransferDesk::MustRefuseLoanIn(const CPlayerDatabase* pPlayer, CSaveGame* pOther)
{
    if (!pPlayer)
        return true;
    if (HasUsedSeasonLoans()) {
        if (IsClubHumanManaged(&m_Club))
            if (CNewsItem* pItem = m_Club.AddNewsItem(NEWS_SEASON_LOANS_USED))
                pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
        RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
        return true;
    }
    if (IsRetiring(pPlayer) || m_Club.m_nPlayerCount + m_Club.m_nLoanInCount >= CLUB_SQUAD_LIMIT) {
        TellRefusal(&m_Club, NEWS_CANNOT_BORROW, pOther, NEWS_LOAN_OFFER_WITHDRAWN, pPlayer);
        RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
        return true;
    }
    return false;
}

bool CClubTransferDesk::MustRefuseLoanOut(const CPlayerDatabase* pPlayer, CSaveGame* pOther)
{
    if (!pPlayer)
        return true;
    if (IsRetiring(pPlayer) || m_Club.m_nPlayerCount < kSquadForSales) {
        TellRefusal(&m_Club, NEWS_WILL_NOT_LEND, pOther, NEWS_LOAN_OFFER_WITHDRAWN, pPlayer);
        return true;
    }
    return false;
}

// ---- transfer targets ----

CLUBTRANSFERTARGET* CClubTransferDesk::GetTransferTarget(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_Club.m_byTransferTargetCount
               ? static_cast<CLUBTRANSFERTARGET*>(m_Club.m_TransferTargets.GetAt(nIndex))
               : nullptr;
}

bool CClubTransferDesk::HasTransferTarget(ID_PLAYER idPlayer) const
{
    for (int i = 0; i < m_Club.m_byTransferTargetCount; ++i)
        if (static_cast<ID_PLAYER>(TargetWord(GetTransferTarget(i), kTargetPlayer)) == idPlayer)
            return true;
    return false;
}

void CClubTransferDesk::AddTransferTarget(const CLUBTRANSFERTARGET& target)
{
    if (m_Club.m_byTransferTargetCount >= kTargetLimit)
        return;
    m_Club.AppendTransferTarget(new CLUBTRANSFERTARGET(target));
}

void CClubTransferDesk::RemoveTransferTarget(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_Club.m_byTransferTargetCount)
        return;
    m_Club.DeleteTransferTarget(nIndex);
}

void CClubTransferDesk::RemoveTransferTargetByPlayer(ID_PLAYER idPlayer)
{
    for (int i = m_Club.m_byTransferTargetCount - 1; i >= 0; --i)
        if (static_cast<ID_PLAYER>(TargetWord(GetTransferTarget(i), kTargetPlayer)) == idPlayer)
            RemoveTransferTarget(i);
}

void CClubTransferDesk::ClearTransferTargets()
{
    while (m_Club.m_byTransferTargetCount > 0)
        RemoveTransferTarget(m_Club.m_byTransferTargetCount - 1);
}

bool CClubTransferDesk::NoteTransferTarget(const CPlayerDatabase* pPlayer, int nReason, ID_CLUB idClub, bool bLoan)
{
    if (!pPlayer || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) || HasTransferTarget(pPlayer->m_idPerson) ||
        m_Club.m_byTransferTargetCount >= kTargetLimit)
        return false;
    CLUBTRANSFERTARGET target;
    SetTargetWord(&target, kTargetPlayer, static_cast<int32_t>(pPlayer->m_idPerson));
    SetTargetWord(&target, kTargetClub, idClub);
    target.abyData[kTargetReason] = static_cast<uint8_t>(nReason);
    target.abyData[kTargetLoan] = bLoan ? 1 : 0;
    AddTransferTarget(target);
    return true;
}

void CClubTransferDesk::CheckTransferTargets()
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot)
        return;
    if (m_Club.m_pCountry && !m_Club.m_pCountry->IsTransferWindowOpenToday()) {
        ClearTransferTargets();
        return;
    }
    for (int i = m_Club.m_byTransferTargetCount - 1; i >= 0; --i) {
        const CLUBTRANSFERTARGET* p = GetTransferTarget(i);
        const CPlayerDatabase* pPlayer = pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(TargetWord(p, kTargetPlayer)));
        const ID_CLUB idNoted = static_cast<ID_CLUB>(TargetWord(p, kTargetClub));
        if (!pPlayer || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) || p->abyData[kTargetAttempts] >= 4 ||
            pPlayer->m_pClub == &m_Club || (pPlayer->m_pClub && GetClubIdOf(pPlayer->m_pClub) != idNoted))
            RemoveTransferTarget(i);
    }
    // A bid or loan offer that ended without the move frees its target for
    // the next, higher one; the attempts counted above end the chase.
    for (int i = 0; i < m_Club.m_byTransferTargetCount; ++i) {
        const CLUBTRANSFERTARGET* p = GetTransferTarget(i);
        const auto idPlayer = static_cast<ID_PLAYER>(TargetWord(p, kTargetPlayer));
        if (p->abyData[kTargetLoan] == 0 && p->abyData[kTargetFlag] != 0 &&
            !pRoot->GetBuyOffer(idPlayer, m_Club.m_wClubId))
            ClearTargetFlag(idPlayer);
        else if (p->abyData[kTargetLoan] != 0 && p->abyData[kTargetOfferMade] != 0 &&
                 !pRoot->GetLoanOffer(idPlayer, m_Club.m_wClubId))
            ClearTargetOfferMade(idPlayer);
    }
}

void CClubTransferDesk::ClearTargetFlag(ID_PLAYER idPlayer)
{
    for (int i = 0; i < m_Club.m_byTransferTargetCount; ++i)
        if (CLUBTRANSFERTARGET* p = GetTransferTarget(i);
            static_cast<ID_PLAYER>(TargetWord(p, kTargetPlayer)) == idPlayer)
            p->abyData[kTargetFlag] = 0;
}

void CClubTransferDesk::ClearTargetOfferMade(ID_PLAYER idPlayer)
{
    for (int i = 0; i < m_Club.m_byTransferTargetCount; ++i)
        if (CLUBTRANSFERTARGET* p = GetTransferTarget(i);
            static_cast<ID_PLAYER>(TargetWord(p, kTargetPlayer)) == idPlayer)
            p->abyData[kTargetOfferMade] = 0;
}

// ---- choosing targets ----

void CClubTransferDesk::ChooseTransferTargets()
{
    if (!m_Club.m_pDivision || m_Club.m_pDivision->m_byKind != DIVISION_KIND_LEAGUE ||
        m_Club.m_byTransferTargetCount >= kTargetLimit || HasFullSquad() ||
        (m_Club.m_pCountry && !m_Club.m_pCountry->IsTransferWindowOpenToday()))
        return;
    int anSum[CLUB_POSITION_SLOTS] = {}, anCount[CLUB_POSITION_SLOTS] = {};
    int nTotal = 0;
    auto count = [&](const CXList& list) {
        for (const CPlayerDatabase* p : list.Items<CPlayerDatabase>()) {
            if (p->m_byRole >= CLUB_POSITION_SLOTS)
                continue;
            anSum[p->m_byRole] += p->m_byRating;
            ++anCount[p->m_byRole];
            nTotal += p->m_byRating;
        }
    };
    // Every club of the world asks this in one pass: its players' records
    // are asked for together, not waited for one after another.
    m_Club.PrefetchSquad(CClubDatabase::SquadLines::Scan);
    count(m_Club.m_lstPlayers);
    count(m_Club.m_lstLoanIns);
    const int nPeople = m_Club.m_lstPlayers.GetCount() + m_Club.m_lstLoanIns.GetCount();
    if (nPeople == 0)
        return;
    int anMeans[CLUB_POSITION_SLOTS] = {};
    for (int i = 0; i < CLUB_POSITION_SLOTS; ++i)
        anMeans[i] = anCount[i] ? anSum[i] / anCount[i] : 0;
    if (ChooseWeakestArea(nTotal / nPeople, anMeans) != kAreaNone)
        SearchTransferTargets();
}

int CClubTransferDesk::ChooseWeakestArea(int nMean, const int anRoleMeans[CLUB_POSITION_SLOTS])
{
    int m = 255, nCountArea = 0;
    for (int nRole = 0; nRole < CLUB_POSITION_SLOTS; ++nRole) {
        if (m_Club.m_abyPlayersByPosition[nRole] >= m)
            continue;
        const int nArea = kRoleArea[nRole];
        m = 0;
        for (int r = 0; r < CLUB_POSITION_SLOTS; ++r)
            if (kRoleArea[r] == nArea)
                m += m_Club.m_abyPlayersByPosition[r];
        nCountArea = kAreaRepresentative[nArea];
    }
    int w = 255, nRatingArea = 0;
    for (int nArea = 0; nArea < 8; ++nArea) {
        int nSum = 0, nRoles = 0;
        for (int r = 0; r < CLUB_POSITION_SLOTS; ++r)
            if (kRoleArea[r] == nArea) {
                nSum += anRoleMeans[r];
                ++nRoles;
            }
        const int nAreaMean = nRoles ? nSum / nRoles : 0;
        if (nAreaMean < w) {
            w = nAreaMean;
            nRatingArea = kAreaRepresentative[nArea];
        }
    }
    if (w > m_Club.m_byAverageRating - m_Club.m_byAverageRating / 5)
        return kAreaNone;
    const int nChosen = m <= kMinimumPlayers[nCountArea] ? nCountArea : nRatingArea;
    const int32_t nFunds = GetComputerSpendingFunds();
    m_Club.SetSearchMarks(nFunds, static_cast<uint8_t>(nChosen), static_cast<uint8_t>(std::clamp(nMean, 0, 255)));
    return nChosen;
}

CClubTransferDesk::TargetFacts CClubTransferDesk::TargetFacts::Of(const CPlayerDatabase& player)
{
    TargetFacts facts;
    facts.pClub = player.m_pClub;
    facts.pCountry = player.m_pCountry;
    facts.pDivision = player.m_pDivision;
    facts.dwFlags = player.m_dwFlags;
    facts.dwYearlyWage = player.m_Contract.dwYearlyWage;
    facts.byRating = player.m_byRating;
    facts.byRole = player.m_byRole;
    facts.byTransferState = player.m_byTransferState;
    return facts;
}

int CClubTransferDesk::GetRoleArea(int nRole)
{
    return nRole >= 0 && nRole < CLUB_POSITION_SLOTS ? kRoleArea[nRole] : -1;
}

bool CClubTransferDesk::IsSuitableTarget(int nArea, const CPlayerDatabase* pPlayer, bool bAnyCountry,
                                         int64_t nPrice) const
{
    return pPlayer && IsSuitableTarget(nArea, TargetFacts::Of(*pPlayer), bAnyCountry, nPrice);
}

int CClubTransferDesk::HighestMarkMet(const TargetFacts& facts)
{
    if (facts.dwFlags & PLAYER_FLAG_RETIRING)
        return -1;
    // A released player costs no fee: a squad player below the mark will do,
    // down to two thirds of it (rounded down), so any mark m with
    // 2m / 3 <= rating.
    const int nRating = facts.byRating;
    return facts.byTransferState == PLAYER_TRANSFER_LEAVING ? (3 * nRating + 2) / 2 : nRating;
}

bool CClubTransferDesk::IsSuitableTarget(int nArea, const TargetFacts& facts, bool bAnyCountry, int64_t nPrice) const
{
    if (facts.pClub == &m_Club || m_Club.m_bySearchMinRating > HighestMarkMet(facts))
        return false;
    if (facts.byRating * 100 > m_Club.m_byAverageRating * kTargetAboveSquadPercent)
        return false;
    if (nPrice != -1 && nPrice > m_Club.m_nFundsMark)
        return false;
    const CCountryDatabase* pCountry = facts.pCountry;
    if (!bAnyCountry && (!pCountry || !m_Club.m_pCountry || pCountry->GetID() != m_Club.m_pCountry->GetID()))
        return false;
    if (facts.byRole >= CLUB_POSITION_SLOTS || nArea < 0 || nArea >= CLUB_POSITION_SLOTS ||
        kRoleArea[facts.byRole] != kRoleArea[nArea])
        return false;
    return !pCountry || pCountry->IsTransferWindowOpenToday();
}

void CClubTransferDesk::SearchTransferTargets()
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot || !m_Club.m_pDivision || m_Club.m_pDivision->m_byKind != DIVISION_KIND_LEAGUE)
        return;
    const bool bAny =
        m_Club.m_pDivision->m_byDivisionNumber <= 2 && m_Club.m_pCountry && m_Club.m_pCountry->GetLevel() > 70;

    // The month's digest of the lists, when the clubs search together, passes
    // over the entries that cannot be targets without reading their players.
    const CXList& list = pRoot->Markets().GetListMarket();
    const CXList& loans = pRoot->Markets().GetLoanMarket();
    const CMarketDigest* pDigest = pRoot->Markets().GetMarketDigest();
    if (pDigest && !pDigest->Describes(list, loans))
        pDigest = nullptr;

    // The transfer list from a random entry round to the one before it; an
    // empty list draws nothing.
    const int nArea = GetRoleArea(m_Club.m_bySearchArea);
    const int nListed = list.GetCount();
    if (nListed > 0) {
        const int nStart = plat::rand() % nListed;
        const auto consider = [&](LPXLISTNODE pNode) {
            const auto* pEntry = static_cast<const CListMarketEntry*>(pNode->pData);
            // A player the club cannot afford is passed over unread.
            if (!pEntry || static_cast<int64_t>(pEntry->GetAskingPrice()) > m_Club.m_nFundsMark)
                return;
            const CPlayerDatabase* pPlayer = pRoot->GetPlayerFromID(pEntry->GetPlayerID());
            if (pPlayer && IsSuitableTarget(m_Club.m_bySearchArea, pPlayer, bAny, pEntry->GetAskingPrice()) &&
                pRoot->Markets().CountOpenBuyOffers(pPlayer->m_idPerson) <= 6)
                NoteTransferTarget(pPlayer, pPlayer->m_byRole, GetClubIdOf(pPlayer->m_pClub), false);
        };
        if (pDigest) {
            pDigest->Walk(
                false, nStart, bAny, m_Club.m_pCountry, nArea, m_Club.m_bySearchMinRating, m_Club.m_nFundsMark,
                [&](const CMarketDigest::Row& row) {
                    if (m_Club.m_byTransferTargetCount >= 7)
                        return false;
                    if (row.bEntry && static_cast<int64_t>(row.dwAskingPrice) <= m_Club.m_nFundsMark &&
                        (!row.bFacts || IsSuitableTarget(m_Club.m_bySearchArea, row.facts, bAny, row.dwAskingPrice)))
                        consider(row.pNode);
                    return true;
                });
        } else {
            LPXLISTNODE pNode = list.GetAt(nStart);
            for (int i = 0; i < nListed && m_Club.m_byTransferTargetCount < 7; ++i, pNode = NextRound(list, pNode))
                consider(pNode);
        }
    }

    // The country's free players cost no fee.
    if (m_Club.m_pCountry)
        for (const CPlayerDatabase* pPlayer : m_Club.m_pCountry->GetUnattachedPlayers().Items<CPlayerDatabase>()) {
            if (m_Club.m_byTransferTargetCount >= 7)
                break;
            if (IsSuitableTarget(m_Club.m_bySearchArea, pPlayer, bAny, 0) &&
                pRoot->Markets().CountOpenBuyOffers(pPlayer->m_idPerson) <= 6)
                NoteTransferTarget(pPlayer, pPlayer->m_byRole, 0, false);
        }

    SearchRandomClub(bAny);

    // The loan list, the same way.
    const int nLoans = loans.GetCount();
    if (nLoans > 0) {
        const int64_t nWageLimit = static_cast<int64_t>(m_Club.m_nAverageWage) * 3 * 50 / 100;
        const int nStart = plat::rand() % nLoans;
        const auto consider = [&](LPXLISTNODE pNode) {
            const auto* pEntry = static_cast<const CLoanMarketEntry*>(pNode->pData);
            const CPlayerDatabase* pPlayer = pEntry ? pRoot->GetPlayerFromID(pEntry->GetPlayerID()) : nullptr;
            if (pPlayer && pPlayer->m_pDivision != m_Club.m_pDivision &&
                pPlayer->m_Contract.dwYearlyWage <= nWageLimit &&
                IsSuitableTarget(m_Club.m_bySearchArea, pPlayer, bAny, -1) &&
                pRoot->Markets().CountOpenLoanOffers(pPlayer->m_idPerson) <= 6)
                NoteTransferTarget(pPlayer, pPlayer->m_byRole, GetClubIdOf(pPlayer->m_pClub), true);
        };
        if (pDigest) {
            pDigest->Walk(true, nStart, bAny, m_Club.m_pCountry, nArea, m_Club.m_bySearchMinRating, INT64_MAX,
                          [&](const CMarketDigest::Row& row) {
                              if (m_Club.m_byTransferTargetCount >= kTargetLimit)
                                  return false;
                              if (row.bEntry &&
                                  (!row.bFacts ||
                                   (row.facts.pDivision != m_Club.m_pDivision && row.facts.dwYearlyWage <= nWageLimit &&
                                    IsSuitableTarget(m_Club.m_bySearchArea, row.facts, bAny, -1))))
                                  consider(row.pNode);
                              return true;
                          });
        } else {
            LPXLISTNODE pNode = loans.GetAt(nStart);
            for (int i = 0; i < nLoans && m_Club.m_byTransferTargetCount < kTargetLimit;
                 ++i, pNode = NextRound(loans, pNode))
                consider(pNode);
        }
    }
}

void CClubTransferDesk::SearchRandomClub(bool bAnyCountry)
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot)
        return;
    // Abroad: every country of the world is as likely.
    CCountryDatabase* pCountry = m_Club.m_pCountry;
    const CXList& countries = pRoot->GetCountries();
    if (bAnyCountry && !countries.IsEmpty())
        pCountry = static_cast<CCountryDatabase*>(countries.GetAt(plat::rand() % countries.GetCount())->pData);
    const int nDivisions = pCountry ? pCountry->GetDivisions().GetCount() : 0;
    if (nDivisions <= 0)
        return;
    const auto* pDivision =
        static_cast<const CDivisionDatabase*>(pCountry->GetDivisions().GetAt(plat::rand() % nDivisions)->pData);
    const int nClubs = pDivision->m_lstClubsByTable.GetCount();
    if (nClubs <= 0)
        return;
    const auto* pOther =
        static_cast<const CClubDatabase*>(pDivision->m_lstClubsByTable.GetAt(plat::rand() % nClubs)->pData);
    if (pOther == &m_Club)
        return;
    const bool bLoan = (plat::rand() & 3) != 0;
    FindTargetInClub(pOther, bAnyCountry, bLoan);
}

bool CClubTransferDesk::FindTargetInClub(const CClubDatabase* pOther, bool bAnyCountry, bool bLoan)
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot || !pOther)
        return false;
    for (const CPlayerDatabase* p : pOther->m_lstPlayers.Items<CPlayerDatabase>()) {
        // The player's own facts first: most of a squad fails them, and the
        // count of his offers is a look-up.
        const bool bFits = bLoan ? pOther->m_pDivision != m_Club.m_pDivision &&
                                       IsSuitableTarget(m_Club.m_bySearchArea, p, bAnyCountry, -1) &&
                                       pRoot->Markets().CountOpenLoanOffers(p->m_idPerson) <= 6
                                 : IsSuitableTarget(m_Club.m_bySearchArea, p, bAnyCountry, p->m_dwAskingPrice) &&
                                       pRoot->Markets().CountOpenBuyOffers(p->m_idPerson) <= 6;
        if (bFits)
            return NoteTransferTarget(p, p->m_byRole, pOther->GetID(), bLoan);
    }
    return false;
}

// ---- the weekly steps ----

void CClubTransferDesk::MakeTargetBids()
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot)
        return;
    int i = 0;
    while (i < m_Club.m_byTransferTargetCount) {
        CLUBTRANSFERTARGET* p = GetTransferTarget(i);
        if (p->abyData[kTargetLoan] != 0 || p->abyData[kTargetFlag] != 0) {
            ++i;
            continue;
        }
        CPlayerDatabase* pPlayer = pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(TargetWord(p, kTargetPlayer)));
        if (!pPlayer || GetComputerSpendingFunds() < static_cast<int64_t>(pPlayer->m_dwAskingPrice)) {
            RemoveTransferTarget(i);
            continue;
        }
        uint32_t adwTerms[CBuyOfferDatabase::TERMS] = {};
        // A released player's club asks nothing for him.
        const bool bReleased = pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING;
        if (!bReleased)
            BuildAskingTerms(adwTerms, pPlayer);
        const int n = std::max(1, static_cast<int>(adwTerms[kTermCounts] & 0xFF));
        int64_t nTotal = GetTermsTotal(adwTerms);
        const int a = p->abyData[kTargetAttempts];
        if (a > 0)
            nTotal += nTotal / 10 * a;
        // His value may have fallen since the last bid; a bid raised after a
        // refusal still goes a tenth above it.
        if (const int64_t nLast = TargetLastBid(p); a > 0 && !bReleased && nTotal <= nLast)
            nTotal = nLast + nLast / 10;
        nTotal = std::min<int64_t>(nTotal, INT32_MAX);
        adwTerms[kTermInstalment] = static_cast<uint32_t>(nTotal / n);
        // Nothing to pay makes no bid, except for a released player, who
        // joins on a free transfer.
        if (nTotal == 0 && !bReleased) {
            ++i;
            continue;
        }
        if (pRoot->MakeBuyOfferToClub(pPlayer, &m_Club, static_cast<int32_t>(nTotal), adwTerms, 0, 0) == 0) {
            p->abyData[kTargetFlag] = 1;
            ++p->abyData[kTargetAttempts];
            SetTargetLastBid(p, nTotal);
            ++i;
        } else {
            RemoveTransferTarget(i);
        }
    }
}

void CClubTransferDesk::MakeTargetOffers()
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot)
        return;
    const CDate seasonStart = m_Club.m_pCountry ? m_Club.m_pCountry->GetSeasonStartDate() : pRoot->GetSeasonStartDate();
    const int w = std::clamp(pRoot->GetGameDate().DaysBetween(seasonStart) / 7, 0, 12);
    int i = 0;
    while (i < m_Club.m_byTransferTargetCount) {
        CLUBTRANSFERTARGET* p = GetTransferTarget(i);
        if (p->abyData[kTargetLoan] == 0 || p->abyData[kTargetOfferMade] != 0) {
            ++i;
            continue;
        }
        CPlayerDatabase* pPlayer = pRoot->GetPlayerFromID(static_cast<ID_PLAYER>(TargetWord(p, kTargetPlayer)));
        if (!pPlayer || !pPlayer->m_pClub || w < 4 || HasUsedSeasonLoans()) {
            RemoveTransferTarget(i);
            continue;
        }
        int64_t nFee = static_cast<int64_t>(pPlayer->m_Contract.dwYearlyWage) * (75 + plat::rand() % 75) / 100;
        nFee += nFee / 10 * p->abyData[kTargetAttempts];
        // Four weeks when the season is only four weeks old (no span to draw from).
        const int nDays = w > 4 ? 7 * (4 + plat::rand() % (w - 4)) : 28;
        if (pRoot->MakeLoanOffer(pPlayer, 0, m_Club.m_wClubId, static_cast<uint16_t>(nDays),
                                 static_cast<uint32_t>(std::min<int64_t>(nFee, UINT32_MAX))) != 0) {
            RemoveTransferTarget(i);
            continue;
        }
        p->abyData[kTargetOfferMade] = 1;
        ++p->abyData[kTargetAttempts];
        ++i;
    }
}

namespace {

// What decides whether a club lets a player go, read once from the squad:
// how many are free to play (not injured, suspended or on a market) and
// the best rating of each position.
struct ListingSquad {
    ListingSquad() = default;
    explicit ListingSquad(const CClubDatabase* pClub)
    {
        for (const CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            Count(p);
    }
    void Count(const CPlayerDatabase* p)
    {
        // Only an injured player's injury type says whether he is out.
        const bool bOut = p->IsInjured() && CPlayerDatabase::GetInjuryStatus(p->m_byInjuryType) == 2;
        nAvailable += !bOut && p->m_bySuspensionFlags == 0 && p->m_byTransferState == 0;
        abyBestRating[p->m_byPosition] = std::max(abyBestRating[p->m_byPosition], p->m_byRating);
    }
    // Nobody at all could be let go: too few to play.
    bool SparesNobody() const { return nAvailable <= kFewestToSpare; }
    // Nobody of his position rated above him.
    bool IsBestOfGroup(const CPlayerDatabase* pPlayer) const
    {
        return pPlayer->m_byRating >= abyBestRating[pPlayer->m_byPosition];
    }
    // Whether the club could let him go at all, before any draw: free to
    // move, more than eighteen to play without him, and not his position's best.
    bool MaySpare(const CPlayerDatabase* pPlayer) const
    {
        return !(pPlayer->m_dwFlags & (PLAYER_FLAG_RETIRING | PLAYER_FLAG_NOT_FOR_SALE | PLAYER_FLAG_NEWLY_SIGNED)) &&
               !SparesNobody() && !IsBestOfGroup(pPlayer);
    }
    static constexpr int kFewestToSpare = 18;

    int nAvailable = 0;
    uint8_t abyBestRating[256] = {};
};

// The mean of the listing scores (five, or six with fitness), 0-100.
int ListingScore(const CClubDatabase* pClub, const CPlayerDatabase* pPlayer, bool bWithFitness)
{
    const int nBestOf =
        std::max(Attribute(pPlayer, PLAYER_ATTRIBUTE_POTENTIAL), Attribute(pPlayer, PLAYER_ATTRIBUTE_REPUTATION));
    const int nBestAverage = std::max<int>(1, std::max(pClub->m_byAveragePotential, pClub->m_byAverageReputation));
    // The shares are cut to whole per cents before they are scaled.
    // NOLINTBEGIN(bugprone-integer-division)
    const int s1 = static_cast<int>(Percent(static_cast<float>(nBestOf * 100 / nBestAverage), 90, 110) + 50.0);
    const int s2 = Percent(static_cast<float>(Attribute(pPlayer, PLAYER_ATTRIBUTE_MORALE) * 100 /
                                              std::max<int>(1, pClub->m_byAverageMorale)),
                           90, 110);
    const int s3 =
        Percent(static_cast<float>(pPlayer->m_byRating * 100 / std::max<int>(1, pClub->m_byAverageRating)), 90, 110);
    const int s4 = 100 - Importance(pClub, pPlayer);
    const int s5 = WishToStay(pPlayer);
    if (!bWithFitness)
        return (s1 + s2 + s3 + s4 + s5) / 6;
    const int s6 = Percent(static_cast<float>(Attribute(pPlayer, PLAYER_ATTRIBUTE_FITNESS) * 100 /
                                              std::max<int>(1, pClub->m_byAverageFitness)),
                           90, 110);
    // NOLINTEND(bugprone-integer-division)
    return (s1 + s2 + s6 + s3 + s4 + s5) / 7;
}

// The draw that lets one spare player in eighty go.
bool DrawsLeave()
{
    return plat::rand() % 80 == 1;
}

// After a winning draw: puts him on the transfer list (or, bLoan, the loan
// list) when his scores say he may go.
bool ListWhenScored(CDatabaseHandler* pRoot, CClubDatabase* pClub, CPlayerDatabase* pPlayer, bool bLoan)
{
    if (ListingScore(pClub, pPlayer, bLoan) <= 60)
        return false;
    const auto wDays = static_cast<uint16_t>(7 * (6 + plat::rand() % 6));
    return (bLoan ? pRoot->AddPlayerToLoanMarket(pPlayer, wDays)
                  : pRoot->AddPlayerToListMarket(pPlayer, pPlayer->m_dwValue, PLAYER_TRANSFER_LISTED, wDays)) == 0;
}

// Lists him when the club can spare him, the draw lets him go and his scores
// say he may.
bool ConsiderListing(CClubDatabase* pClub, CPlayerDatabase* pPlayer, bool bLoan, const ListingSquad& squad)
{
    CDatabaseHandler* pRoot = Root();
    return pRoot && pPlayer && squad.MaySpare(pPlayer) && DrawsLeave() && ListWhenScored(pRoot, pClub, pPlayer, bLoan);
}

}  // namespace

bool CClubTransferDesk::ConsiderListingPlayer(CPlayerDatabase* pPlayer)
{
    return ConsiderListing(&m_Club, pPlayer, false, ListingSquad(&m_Club));
}

bool CClubTransferDesk::ConsiderLoanListing(CPlayerDatabase* pPlayer)
{
    return ConsiderListing(&m_Club, pPlayer, true, ListingSquad(&m_Club));
}

namespace {

// The packed start of the first year none of whose dates, whatever its
// month and day fields, lies within kRenewalWeeks whole weeks of day nToday;
// no such bound (the highest value) for a day before the first of 1970.
uint32_t FirstYearPastRenewal(int nToday)
{
    constexpr int kDaysPastRenewal = (kRenewalWeeks + 1) * 7;
    const int nFirstDayPast = nToday + kDaysPastRenewal;
    if (nFirstDayPast < 0)
        return UINT32_MAX;
    // No year is longer than 366 days: this year is not after the one sought.
    constexpr int kEpochYear = 1970;
    int nYear = kEpochYear + nFirstDayPast / 366;
    // A day field of 0 counts as the day before the year's first.
    while (CDate(nYear, 1, 1).GetDayNumber() - 1 < nFirstDayPast)
        ++nYear;
    return CDate::Pack(nYear, 0, 0);
}

// Whether his wage is more than kRaiseMarginPercent below what the club pays
// now for his value; a man out on loan is paid by the other club.
bool IsUnderpaid(const CPlayerDatabase& player, int nPayPercent)
{
    if (player.m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        return false;
    const int64_t nPaid = CPlayerDatabase::ContractWageAtPay(player.m_dwValue, nPayPercent);
    return int64_t{player.m_Contract.dwYearlyWage} * 100 < nPaid * (100 - kRaiseMarginPercent);
}

// Every contract with ten weeks or less to run is drawn anew, unless the
// player is about to move or the club no longer wants him. The walk counts
// each player into pSquad (when given) as it reaches him, before his own
// renewal; true when a contract was renewed, and pSquad then no longer holds.
bool RenewExpiring(CClubDatabase& club, ListingSquad* pSquad)
{
    CDatabaseHandler* pRoot = Root();
    if (!pRoot)
        return false;
    club.PrefetchSquad(CClubDatabase::SquadLines::Scan);
    const int nToday = CPlayerDatabase::GetContractToday();
    // Most contracts run into a later year: those are passed over without
    // working out their days.
    const uint32_t dwYearPastRenewal = FirstYearPastRenewal(nToday);
    // A renewal moves nobody in or out of the squad.
    CClubDatabase::SurplusCheck surplus(club);
    bool bRenewed = false;
    // A man whose worth has outgrown his pay is raised to what the club pays
    // for his value now, before his contract runs out: a rising player held to
    // the wage of his first years would be paid below men he now outplays.
    const int nPay = CPlayerDatabase::ClubPayPercent(&club);
    for (CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>()) {
        if (pSquad)
            pSquad->Count(pPlayer);
        const bool bDue = (pPlayer->m_Contract.dwEndDate < dwYearPastRenewal &&
                           pPlayer->GetContractWeeksLeft(nToday) <= kRenewalWeeks) ||
                          IsUnderpaid(*pPlayer, nPay);
        if (!bDue || pRoot->Markets().IsPendingTransfer(pPlayer->m_idPerson) ||
            pRoot->Markets().CountOpenBuyOffers(pPlayer->m_idPerson) > 0)
            continue;
        // A player about to retire, or one a squad too large can spare, is
        // let go when his contract runs out.
        if ((pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) || surplus.IsSurplus(pPlayer))
            continue;
        pPlayer->UpdateRatingAndValue(true);
        pPlayer->GenerateContract(pPlayer->m_Contract, club.m_pDivision, &club, false);
        pPlayer->DrawContractClauses();
        pPlayer->SetFlag(PLAYER_FLAG_CONTRACT_REQUEST, false);
        bRenewed = true;
    }
    // A renewal prices him anew: the squad's sums follow, as a load would
    // work them out.
    if (bRenewed)
        club.UpdateSquadAverages();
    return bRenewed;
}

}  // namespace

void CClubTransferDesk::RenewExpiringContracts()
{
    RenewExpiring(m_Club, nullptr);
}

void CClubTransferDesk::DoWeeklyTransferPlanning()
{
    CheckTransferTargets();
    MakeTargetBids();
    MakeTargetOffers();
    // The squad is read in the renewals' walk, again after a renewal (it
    // prices him anew) and after a player is listed. The draws are made here
    // in place, as ConsiderListing makes them: only one in eighty goes on to
    // the scores.
    ListingSquad squad;
    if (RenewExpiring(m_Club, &squad))
        squad = ListingSquad(&m_Club);
    CDatabaseHandler* pRoot = Root();
    if (!pRoot || squad.SparesNobody())
        return;
    for (CPlayerDatabase* pPlayer : m_Club.m_lstPlayers.Items<CPlayerDatabase>()) {
        if (pPlayer->m_byTransferState != 0 || !squad.MaySpare(pPlayer))
            continue;
        if (DrawsLeave() && ListWhenScored(pRoot, &m_Club, pPlayer, false))
            squad = ListingSquad(&m_Club);
        if (pPlayer->m_byTransferState == 0 && squad.MaySpare(pPlayer) && DrawsLeave() &&
            ListWhenScored(pRoot, &m_Club, pPlayer, true))
            squad = ListingSquad(&m_Club);
    }
}
