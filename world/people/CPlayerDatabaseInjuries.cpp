// What the season does to a player between matches: bans from bookings and
// sendings-off, recovery from injury on its date, the work-permit review, the
// retirement announcement, and the weekly passes over his contract and his
// place on the transfer list.
#include "world/people/CPlayerDatabase.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/news/CNewspaperManager.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"

namespace {

constexpr uint8_t kEventLoanReturn = 26;
constexpr uint8_t kEventRecovery = 27;
constexpr uint8_t kEventWorkPermit = 28;
constexpr uint8_t kEventBan = 29;

// Disciplinary rules: every so many bookings of a season in a competition
// family cost one match, and a sending-off costs one match. Friendlies have
// no consequences.
constexpr int kDomesticBookingsPerBan = 5;
constexpr int kEuropeanBookingsPerBan = 3;
constexpr int kCompetitionEuropean = 2;
constexpr int kCompetitionFriendly = 3;

// The disciplinary entry: the ban's start date (u16 year, month, day), the
// player, the ban marks, the matches, the competition kind and a zero.
constexpr int kEntryMarks = DISCIPLINARYENTRY::MARKS;
constexpr int kEntryMatches = DISCIPLINARYENTRY::MATCHES;
constexpr int kEntryKind = DISCIPLINARYENTRY::KIND;

// Injury cover by contract clause, and the cost factor of each injury type.
constexpr uint16_t kClauseWageCover = 1u << 1;
constexpr uint16_t kClauseValueCover = 1u << 2;
constexpr int kCategoryWageCover = 70;
constexpr int kCategoryValueCover = 71;
constexpr int kInjuryCostFactor[PERSON_INJURY_TYPES] = {0,   100, 25,  150, 75,  100, 100, 200, 150,
                                                        150, 75,  75,  100, 75,  125, 200, 300, 150,
                                                        200, 100, 75,  250, 100, 50,  50,  150};
constexpr int kCoverAfterDays = 7;
// The physiotherapist writes of a player out for a week or two.
constexpr int kCoverLetterBeforeDays = 15;
// The slot a letter's first date is read from.
constexpr int kSlotLetterDate = NEWS_SLOT_VALUE;
constexpr int kSettlingInDays = 182;

constexpr int kPermitPlayedPercentage = 75;
constexpr int kPermitMatches = 11;
// A player stops some years past his role's peak: around this many, three
// either way by the player, one either way for each of his fitness and his
// standing in his squad, one sooner below the top two divisions, and between
// the ages below (a keeper's two years later), so that a club loses one or
// two men a season, in their thirties.
constexpr int kRetirementYearsPastPeak = 5;
constexpr int kRetirementSpread = 3;
constexpr int kEarliestRetirementAge = 29;
constexpr int kLatestRetirementAge = 35;
constexpr int kKeeperRetiresLater = 2;
// The latest age a man of this role stops at.
int LatestRetirementAge(int nRole)
{
    return kLatestRetirementAge + (nRole == PLAYER_ROLE_GOALKEEPER ? kKeeperRetiresLater : 0);
}
// A man at a club who reaches his age to stop plays out a contract that runs
// past the coming season, though not beyond this many years past that age nor
// past the latest age: so a club's old men leave as their contracts end, not
// all at one turn.
constexpr int kPlaysOutYears = 1;
constexpr int kLastSeasonWeeks = 52;
constexpr int kFitToPlayOn = 75;
constexpr int kUnfitToPlayOn = 45;
constexpr int kAboveSquadToPlayOn = 5;
constexpr int kBelowSquadToStop = 10;
// A computer club's listing runs out after this many days; a player rated
// above this share of the squad's average rating is taken back instead.
constexpr int kListedTooLongDays = 150;
constexpr int kTakenBackPercent = 110;

void WriteEntryDate(DISCIPLINARYENTRY& entry, const CDate& date)
{
    entry.abyData[0] = static_cast<uint8_t>(date.GetYear() & 0xFF);
    entry.abyData[1] = static_cast<uint8_t>(date.GetYear() >> 8);
    entry.abyData[2] = static_cast<uint8_t>(date.GetMonth());
    entry.abyData[3] = static_cast<uint8_t>(date.GetDay());
}

CDate ReadEntryDate(const DISCIPLINARYENTRY& entry)
{
    return entry.GetDate();
}

// The first pending event of the type for the person: his own country's
// queue first, then the others' (a player who has moved abroad keeps what
// his old country scheduled). Invalid when none is pending.
CDate PendingEventDate(const CCountryDatabase* pOwn, const CDatabaseHandler* pRoot, uint8_t byType,
                       uint32_t idPerson)
{
    if (pOwn)
        if (const CEventsDatabase* pEvent = pOwn->FindEvent(byType, idPerson))
            return pEvent->GetDate();
    if (pRoot)
        for (const CCountryDatabase* pCountry : pRoot->GetCountries().Items<CCountryDatabase>())
            if (pCountry != pOwn)
                if (const CEventsDatabase* pEvent = pCountry->FindEvent(byType, idPerson))
                    return pEvent->GetDate();
    return CDate();
}

}  // namespace

void CPlayerDatabase::RecordCard(int nCompetition, int nBookings, bool bSentOff)
{
    if (nCompetition < 0 || nCompetition >= kCompetitionFriendly || (nBookings <= 0 && !bSentOff))
        return;
    const bool bEuropean = nCompetition == kCompetitionEuropean;
    // The season's bookings of the family, this match's included.
    int nTotal = 0;
    if (bEuropean)
        nTotal = GetMatchInformationField(kCompetitionEuropean, MATCH_INFORMATION_BOOKINGS);
    else
        nTotal = GetMatchInformationField(0, MATCH_INFORMATION_BOOKINGS) +
                 GetMatchInformationField(1, MATCH_INFORMATION_BOOKINGS);
    const int nPerBan = bEuropean ? kEuropeanBookingsPerBan : kDomesticBookingsPerBan;
    const int nBefore = std::max(nTotal - std::max(nBookings, 0), 0);
    int nMatches = nTotal / nPerBan - nBefore / nPerBan;
    if (bSentOff)
        ++nMatches;
    if (nMatches <= 0)
        return;

    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    const CDate start(today.GetValue(), 1);
    auto* pEntry = new DISCIPLINARYENTRY;
    WriteEntryDate(*pEntry, start);
    for (int i = 0; i < 4; ++i)
        pEntry->abyData[4 + i] = static_cast<uint8_t>(m_idPerson >> (8 * i));
    pEntry->abyData[kEntryMarks] = bEuropean ? PLAYER_SUSPENDED_EUROPEAN
                                             : static_cast<uint8_t>(PLAYER_SUSPENDED_DOMESTIC |
                                                                    PLAYER_SUSPENDED_DOMESTIC_MARK);
    pEntry->abyData[kEntryMatches] = static_cast<uint8_t>(std::min(nMatches, 255));
    pEntry->abyData[kEntryKind] = static_cast<uint8_t>(nCompetition);
    m_DisciplinaryHistory.AddTail(pEntry);
    if (m_pCountry)
        m_pCountry->AddEvent(kEventBan, start, m_idPerson);
    else
        DebugLog(1, "[CPlayerDatabase::RecordCard] %s has no country to start his ban", GetShortName());
}

CDate CPlayerDatabase::GetRecoveryDate() const
{
    return IsInjured() ? PendingEventDate(m_pCountry, m_pDatabaseHandler, kEventRecovery, m_idPerson) : CDate();
}

CDate CPlayerDatabase::GetLoanReturnDate() const
{
    return m_byTransferState == PLAYER_TRANSFER_ON_LOAN
               ? PendingEventDate(m_pCountry, m_pDatabaseHandler, kEventLoanReturn, m_idPerson)
               : CDate();
}

bool CPlayerDatabase::IsBanStartingBy(int nKind, const CDate& day) const
{
    // A domestic ban keeps him out of kinds 0 and 1, a European one of 2.
    const uint8_t byMark = nKind == 0 || nKind == 1 ? PLAYER_SUSPENDED_DOMESTIC
                           : nKind == 2             ? PLAYER_SUSPENDED_EUROPEAN
                                                    : 0;
    if (byMark == 0 || !m_pDatabaseHandler)
        return false;
    // An entry dated after today is a ban whose start is still to run.
    const CDate today = m_pDatabaseHandler->GetGameDate();
    for (const DISCIPLINARYENTRY* pEntry : m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>()) {
        const CDate start = ReadEntryDate(*pEntry);
        if (start > today && start <= day && (pEntry->abyData[kEntryMarks] & byMark))
            return true;
    }
    return false;
}

void CPlayerDatabase::OnEvent(int nEvent, const CDate& date)
{
    switch (nEvent) {
    case kEventRecovery:
        m_byInjuryType = 0;
        m_dwFlags &= ~PLAYER_FLAG_INJURED;
        if (m_pClub) {
            m_pClub->CountRecovery();
            PostPhysioNews(NEWS_RECOVERED);
        }
        break;
    case kEventWorkPermit:
        ReviewWorkPermit();
        break;
    case kEventBan: {
        for (const DISCIPLINARYENTRY* pEntry : m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>()) {
            if (ReadEntryDate(*pEntry) != date)
                continue;
            const uint8_t byMarks = pEntry->abyData[kEntryMarks];
            const uint8_t byMatches = pEntry->abyData[kEntryMatches];
            m_bySuspensionFlags |= byMarks;
            // The entry's own marks say which ban it is, so a European ban
            // never lengthens a domestic one that happens to be running.
            if (byMarks & PLAYER_SUSPENDED_DOMESTIC_MARK)
                m_byDomesticBanMatches = static_cast<uint8_t>(std::min(m_byDomesticBanMatches + byMatches, 255));
            else
                m_byEuropeanBanMatches = static_cast<uint8_t>(std::min(m_byEuropeanBanMatches + byMatches, 255));
            return;
        }
        DebugLog(1, "Suspension Event not found");
        break;
    }
    default:
        DebugLog(2, "[CPlayerDatabase::OnEvent] Event %d for %s is not the player's", nEvent, GetShortName());
        break;
    }
}

void CPlayerDatabase::PostPhysioNews(NEWSTYPE eType) const
{
    const CStaffDatabase* pPhysio = m_pClub ? m_pClub->GetFirstStaffOfKind(CLUB_STAFF_KIND_PHYSIO) : nullptr;
    if (CNewsItem* pNews = pPhysio ? m_pClub->AddNewsItem(eType) : nullptr) {
        pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
        pNews->SetSlot(NEWS_SLOT_STAFF, pPhysio->GetId());
    }
}

bool CPlayerDatabase::IsInjuryAnnounced(const CDate& start) const
{
    const CSaveGame* pHuman = m_pClub && m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(m_pClub) : nullptr;
    if (!pHuman)
        return false;
    auto tells = [&](const CNewsItem& item) {
        return item.GetSlot(NEWS_SLOT_PERSON) == m_idPerson && item.GetSlot(kSlotLetterDate) == start.GetValue();
    };
    return pHuman->GetNews().HoldsLetter(NEWS_INJURED, NEWSSENDER_PHYSIO, tells);
}

void CPlayerDatabase::ReviewWorkPermit()
{
    if (!(m_dwFlags & PLAYER_FLAG_NEEDS_WORK_PERMIT))
        return;
    if (GetPlayedPercentage() >= kPermitPlayedPercentage || GetMatchesAvailable() < kPermitMatches)
        return;
    m_dwFlags |= PLAYER_FLAG_WORK_PERMIT_SETTLED;
    if (!m_pClub || !m_pDatabaseHandler)
        return;
    const CDate today = m_pDatabaseHandler->GetGameDate();
    if (IsClubHumanManaged(m_pClub)) {
        // The human decides what to do with him; he may no longer play.
        DebugLog(7, "[CPlayerDatabase::ReviewWorkPermit] %s: work permit has lapsed", GetShortName());
        if (CSaveGame* pHuman = m_pDatabaseHandler->GetSaveGameForClub(m_pClub))
            pHuman->PostNews(NEWS_WORK_PERMIT_LAPSED, m_pClub)->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
        return;
    }
    if (m_byTransferState == 0) {
        m_pDatabaseHandler->AddPlayerToListMarket(this, m_dwValue / 2, PLAYER_TRANSFER_LISTED, 65535);
        DebugLog(7, "%s : %s on list for 1/2 price as work permit has expired %02d/%02d/%d", m_pClub->m_szShortName,
                 GetShortName(), today.GetDay(), today.GetMonth(), today.GetYear());
    }
}

int CPlayerDatabase::GetRetirementAge() const
{
    // The player's own spread, the same at every check: a hash of his
    // identifier.
    const uint32_t dwHash = static_cast<uint32_t>(m_idPerson) * 2654435761u;
    int nYears =
        kRetirementYearsPastPeak + static_cast<int>((dwHash >> 16) % (2 * kRetirementSpread + 1)) - kRetirementSpread;
    const int nFitness = m_awAttributes[PLAYER_ATTRIBUTE_FITNESS] / 100;
    nYears += nFitness >= kFitToPlayOn ? 1 : (nFitness < kUnfitToPlayOn ? -1 : 0);
    VALUEBANDFACTORS factors;
    GetValueBandFactors(factors);
    if (factors.nDivisionLevel == 0 || factors.nDivisionLevel >= 3)
        --nYears;
    if (m_pClub) {
        const int nSquad = m_pClub->m_byAverageRating;
        nYears += m_byRating >= nSquad + kAboveSquadToPlayOn ? 1 : (m_byRating + kBelowSquadToStop < nSquad ? -1 : 0);
    }
    const int nLatest = LatestRetirementAge(m_byRole);
    return std::clamp(GetPeakAge(m_byRole) + nYears, nLatest - (kLatestRetirementAge - kEarliestRetirementAge),
                      nLatest);
}

bool CPlayerDatabase::CheckRetirementAge()
{
    if (m_dwFlags & PLAYER_FLAG_RETIRING)
        return false;
    const int nAge = GetAge();
    const int nStop = GetRetirementAge();
    if (nAge < nStop)
        return false;
    if (m_pClub && nAge < nStop + kPlaysOutYears && nAge < LatestRetirementAge(m_byRole) &&
        GetContractWeeksLeft(GetContractToday()) > kLastSeasonWeeks)
        return false;
    m_dwFlags |= PLAYER_FLAG_RETIRING;
    return true;
}

void CPlayerDatabase::WeeklyContractCheck()
{
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    // A player out for more than a week is paid for by his injury cover. His
    // injury history is read only when he is injured.
    const LPXLISTNODE pLast = IsInjured() && m_pClub ? m_InjuryHistory.GetTail() : nullptr;
    if (pLast) {
        const auto* pEntry = static_cast<const INJURYENTRY*>(pLast->pData);
        const CDate start(pEntry->Date.wYear, pEntry->Date.byMonth, pEntry->Date.byDay);
        const int nDaysOut = today.DaysBetween(start);
        // The cover is written of only for an injury he has been told of:
        // not for one the player brought from the start of the game or from
        // another club.
        if (nDaysOut > kCoverAfterDays && nDaysOut < kCoverLetterBeforeDays && IsInjuryAnnounced(start))
            PostPhysioNews(NEWS_INJURY_COVER);
        if (nDaysOut > kCoverAfterDays) {
            if (m_Contract.wClauses & kClauseWageCover)
                m_pClub->AddFinanceTransaction(kCategoryWageCover, 0, static_cast<int32_t>(m_Contract.dwYearlyWage / 52),
                                               m_idPerson);
            else if (m_Contract.wClauses & kClauseValueCover) {
                const int nFactor = kInjuryCostFactor[m_byInjuryType < PERSON_INJURY_TYPES ? m_byInjuryType : 0];
                m_pClub->AddFinanceTransaction(
                    kCategoryValueCover, 0,
                    static_cast<int32_t>(0.24 * 0.01 * m_dwValue * (1.0 / 12.0) * (nFactor / 100.0)), m_idPerson);
            }
        }
    }
    // A new signing has settled in after half a year.
    if ((m_dwFlags & PLAYER_FLAG_NEWLY_SIGNED) && CDate(m_Contract.dwStartDate).IsValid() &&
        today.DaysBetween(CDate(m_Contract.dwStartDate)) > kSettlingInDays) {
        m_dwFlags &= ~PLAYER_FLAG_NEWLY_SIGNED;
        ReviewSigning();
    }
    // A contract that has run out lets him go for nothing; a fee or loan
    // listing gives way to the free one. A player out on loan waits until he
    // is back. A human's club lets him go outright after its weekly walk
    // over the squad (CClubDatabase::LetEndedContractsGo).
    // The date's order is tested before its validity: nearly every contract
    // runs on, and the order is one comparison.
    const CDate end(m_Contract.dwEndDate);
    if (m_pClub && m_pDatabaseHandler && end <= today && end.IsValid() &&
        m_byTransferState != PLAYER_TRANSFER_LEAVING && m_byTransferState != PLAYER_TRANSFER_ON_LOAN &&
        !m_pDatabaseHandler->GetSaveGameForClub(m_pClub)) {
        m_pDatabaseHandler->RemovePlayerFromListMarket(this, 0, 2, 0);
        m_pDatabaseHandler->RemovePlayerFromLoanMarket(this, 0, 2, 0);
        m_pDatabaseHandler->AddPlayerToListMarket(this, 0, PLAYER_TRANSFER_LEAVING, 0);
    }
    PostContractNotice();
}

void CPlayerDatabase::PostContractNotice() const
{
    if (m_byTransferState == PLAYER_TRANSFER_LEAVING || !m_pDatabaseHandler)
        return;
    CSaveGame* pHuman = m_pDatabaseHandler->GetSaveGameForClub(m_pClub);
    if (!pHuman)
        return;
    const int nWeeksLeft = GetContractTimeLeft(0);
    const NEWSTYPE eNews = nWeeksLeft == 10  ? NEWS_CONTRACT_TEN_WEEKS
                           : nWeeksLeft == 4 ? NEWS_CONTRACT_FOUR_WEEKS
                                             : NEWS_NONE;
    if (eNews == NEWS_NONE)
        return;
    CNewsItem* pNews = pHuman->PostNews(eNews, m_pClub);
    pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
    pNews->SetSlot(kSlotLetterDate, m_Contract.dwEndDate);
}

void CPlayerDatabase::WeeklyListingUpdate(bool bWeekly)
{
    // The listing may end in a move or in retirement; the points of the
    // weeks before stay with the club they were won for.
    PostSeasonPoints();
    if (!bWeekly || !m_pClub || !m_pDatabaseHandler)
        return;
    // A human's player may ask for a better contract, four weeks in five.
    // (Asked of every player every week: the root answers inline.)
    if (m_pDatabaseHandler->GetSaveGameForClub(m_pClub)) {
        if (plat::rand() % 5 != 0 && m_byTransferState == 0 && !(m_dwFlags & PLAYER_FLAG_CONTRACT_REQUEST))
            CheckContractRequest();
        return;
    }
    if (m_wDaysListed < kListedTooLongDays)
        return;
    const bool bTakenBack = m_byRating * 100 > m_pClub->m_byAverageRating * kTakenBackPercent;
    const CDate today = m_pDatabaseHandler->GetGameDate();
    if (m_byTransferState == PLAYER_TRANSFER_LISTED) {
        m_pDatabaseHandler->RemovePlayerFromListMarket(this, 0, 2, 4);
        if (bTakenBack) {
            // Back in the squad: he counts in his group again.
            m_dwFlags &= ~PLAYER_FLAG_RELEASED;
            return;
        }
        m_pDatabaseHandler->AddPlayerToListMarket(this, 0, PLAYER_TRANSFER_LEAVING, 0);
        DebugLog(7, "%s : %s on list too long for 1/2 price so put on for free %02d/%02d/%d", m_pClub->m_szShortName,
                 GetShortName(), today.GetDay(), today.GetMonth(), today.GetYear());
    }
    else if (m_byTransferState == PLAYER_TRANSFER_LEAVING && !(m_dwFlags & PLAYER_FLAG_RETIRING)) {
        if (bTakenBack) {
            m_pDatabaseHandler->RemovePlayerFromListMarket(this, 0, 2, 4);
            m_dwFlags &= ~PLAYER_FLAG_RELEASED;
            return;
        }
        // Nobody wanted him even for nothing: he retires at the season's end.
        m_dwFlags |= PLAYER_FLAG_RETIRING;
        DebugLog(7, "%s : %s on list too long for free so retire %02d/%02d/%d", m_pClub->m_szShortName,
                 GetShortName(), today.GetDay(), today.GetMonth(), today.GetYear());
    }
}
