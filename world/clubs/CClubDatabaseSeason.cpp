// What a club makes of its season and its manager's job: where it stands in
// the table, what money it can reach, whether its job is open and whom it
// would take, the board's verdict on the season's target and the club
// records its players set.
#include "world/clubs/CClubDatabase.h"

#include <algorithm>
#include <utility>

#include "common/CDate.h"
#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"

namespace {

constexpr uint8_t kBoardTargetMet = 9;
constexpr uint8_t kBoardTargetMissed = 19;
// Confidence must be below this for a club with a manager to count as open: 29 does, 30 does not.
constexpr int kVacancyBoardConfidence = 30;

// An age as the records keep it: years << 16 | months << 8 | days, so that
// an older player's is the larger.
int32_t PackedAge(const DATERECORD& born, const CDate& today)
{
    int nYears = today.GetYear() - born.wYear;
    int nMonths = today.GetMonth() - born.byMonth;
    int nDays = today.GetDay() - born.byDay;
    // A negative day count borrows a month. Born 20 March 1990 and seen on 5 May 2015, he has 25
    // years, 2 months and -15 days, which April's 30 days turn into 25 years, 1 month and 15 days.
    if (nDays < 0) {
        --nMonths;
        const int nPreviousMonth = today.GetMonth() == 1 ? 12 : today.GetMonth() - 1;
        nDays += today.GetDaysInMonth(nPreviousMonth);
    }
    // This follows the day step because that step can itself take the months from 0 to -1.
    if (nMonths < 0) {
        --nYears;
        nMonths += 12;
    }
    // A birth date after today gives 0, which no record slot accepts as a measure.
    if (nYears < 0)
        return 0;
    // The days can still be negative after the borrow: born on the 31st and seen on 1 March, 1 -
    // 31 + 28 is -2. Unclamped, its sign bits would overwrite the years and months.
    return (nYears << 16) | (nMonths << 8) | std::max(nDays, 0);
}

// A larger number is a lower division. No division gives 0, which compares as higher than the
// first.
int DivisionLevel(const CDivisionDatabase* pDivision)
{
    return pDivision ? pDivision->m_byDivisionNumber : 0;
}

}  // namespace

int CClubDatabase::GetTableZone() const
{
    if (!m_pDivision)
        return 0;
    const int nClubs = m_pDivision->GetClubCount();
    // The fraction is cut off: 24 clubs give 4.8 and so a band of 4, where positions below 4
    // return 1 and those above 20 return -1.
    const int nBand = static_cast<int>(nClubs * 0.2);
    if (m_byLeaguePosition < nBand)
        return 1;
    if (m_byLeaguePosition > nClubs - nBand)
        return -1;
    return 0;
}

int64_t CClubDatabase::GetTotalFunds() const
{
    int64_t nFunds = m_nBankBalance;
    // Only a club run by a human has savings to add; for the others the bank balance is the whole
    // answer.
    if (const CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr)
        nFunds += pHuman->GetSavings();
    return nFunds;
}

int CClubDatabase::GetManagerVacancyStatus() const
{
    if (!m_pDivision || m_pDivision->m_byKind != DIVISION_KIND_LEAGUE)
        return 0;
    // Tested before confidence, so a club without a manager returns 1 however content its board
    // is.
    if (m_wManagerId == 0)
        return 1;
    return m_nBoardConfidence < kVacancyBoardConfidence ? 2 : 0;
}

int CClubDatabase::WouldManagerAcceptJob(ID_MANAGER idManager) const
{
    // Uses the club's own rating as the sights, which count only if the club has no manager at
    // present.
    return WouldManagerAcceptJob(idManager, GetClubRating());
}

int CClubDatabase::WouldManagerAcceptJob(ID_MANAGER idManager, int nSights) const
{
    // Without a handler the candidate is null too, so the return below also protects the unchecked
    // use of the handler in the loop.
    const CManagerDatabase* pCandidate = m_pDatabaseHandler ? m_pDatabaseHandler->GetManagerFromID(idManager) : nullptr;
    if (!pCandidate)
        return 0;
    // A human whose present club would have to be paid off beyond half of
    // what this club can reach cannot be had.
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (const CSaveGame* pHuman = m_pDatabaseHandler->GetHumanSlot(nSlot))
            if (pHuman->GetManagerID() == idManager && pHuman->m_nCompensation > GetTotalFunds() / 2)
                return 0;
    const CManagerDatabase* pPresent = GetManager();
    // An empty job is settled here without the score. For a mean rating of 60 the bar is 66:
    // sights of 65 return 2, sights of 67 return 1.
    if (!pPresent)
        return nSights < 1.1 * pCandidate->GetMeanRating() ? 2 : 1;
    // Equal men score 50, and each point of difference moves that by one within 0 to 100.
    auto against = [](int nCandidate, int nPresent) { return std::clamp(50 + nCandidate - nPresent, 0, 100); };
    double dScore = against(pCandidate->m_byAbility, pPresent->m_byAbility) +
                    against(pCandidate->m_byRating, pPresent->m_byRating) +
                    against(pCandidate->GetMeanRating(), pPresent->GetMeanRating()) +
                    (100 - std::clamp<int>(m_nBoardConfidence, 0, 100)) + m_byReputation + m_byAverageRating;
    // An equal candidate gets 150 from the three comparisons. With board confidence 40, reputation
    // 70 and average rating 70 the sum is 350, which scales to 52.5.
    dScore *= 0.15;
    const int nCandidateLevel = DivisionLevel(pCandidate->m_pDivision);
    const int nLevel = DivisionLevel(m_pDivision);
    // Coming from a lower division adds most, and a candidate without a club gets nothing. The
    // 52.5 above becomes 61.5 and returns 2, but from the same level only 57, which returns 1.
    if (pCandidate->m_pClub && nCandidateLevel > nLevel)
        dScore += 9.0;
    else if (pCandidate->m_pClub && nCandidateLevel == nLevel)
        dScore += 4.5;
    return dScore > 60.0 ? 2 : 1;
}

void CClubDatabase::StartLeagueSeason()
{
    m_HomeRow = CLUBLEAGUEROW();
    m_AwayRow = CLUBLEAGUEROW();
    m_byLeaguePosition = 0;
    m_byPoints = 0;
    m_byBestPosition = 0;
    m_byWorstPosition = 0;
    m_byPreviousPosition = 0;
    m_awResultTotals[0] = m_awResultTotals[1] = 0;
    // CheckSeasonTarget reads this position and the division below, so its verdict has to be taken
    // before they are cleared. The target's kind is not reset here.
    m_byTargetPosition = 0;
    m_byTargetDivision = 0;
    m_wSeasonInjuries = 0;
    m_wSeasonRecoveries = 0;
}

bool CClubDatabase::CheckSeasonTarget()
{
    // Stays null without a country or a matching division, and target kinds 3, 4 and 5 then fail.
    const CDivisionDatabase* pTarget =
        m_pCountry ? m_pCountry->FindDivision(m_byTargetDivision) : nullptr;
    const int nLevel = DivisionLevel(m_pDivision);
    bool bMet = true;
    switch (m_byTargetKind) {
    case 0:
        bMet = nLevel == 1 && m_byTargetPosition < 5;
        break;
    case 3:
        // The division by 3 comes first and drops the remainder: 20 clubs give 2 * 6, so position
        // 12 meets the target and 13 misses it.
        bMet = pTarget && m_byTargetPosition <= 2 * (pTarget->GetClubCount() / 3);
        break;
    case 4:
        // Met if the club still plays in that division or now plays in a higher one, which has the
        // smaller number.
        bMet = pTarget && (pTarget == m_pDivision || DivisionLevel(pTarget) > nLevel);
        break;
    case 5:
        // Promotion: it finished a division lower than it now plays in.
        bMet = pTarget && DivisionLevel(pTarget) > nLevel;
        break;
    // A kind without a case of its own keeps bMet true and counts as met.
    default:
        break;
    }
    if (bMet) {
        AddNewsItem(NEWS_TARGET_MET);
        UpdateBoardConfidence(kBoardTargetMet, 0);
    }
    else {
        if (CNewsItem* pNews = AddNewsItem(NEWS_TARGET_MISSED))
            pNews->SetSlot(NEWS_SLOT_DIVISION, m_pDivision ? m_pDivision->m_byDivisionId : 0);
        // Outside the news test, so the board reacts even when no news item was made.
        UpdateBoardConfidence(kBoardTargetMissed, 0);
    }
    return bMet;
}

// ---- club records ----

void CClubDatabase::UpdateClubRecords(CLUBRECORDENTRY* pRecords) const
{
    auto offer = [&](int nSlot, const CPlayerDatabase* pPlayer, int32_t nMeasure) {
        CLUBRECORDENTRY& record = pRecords[nSlot];
        // Both comparisons are strict, so on a tie the earlier holder keeps the record. For the
        // youngest the smaller age wins, and 0 marks an empty slot, or it could never be beaten.
        const bool bTake = nSlot == CLUB_RECORD_YOUNGEST
                               ? nMeasure != 0 && (record.nMeasure == 0 || nMeasure < record.nMeasure)
                               : nMeasure > record.nMeasure;
        if (bTake)
            record = CLUBRECORDENTRY{static_cast<int32_t>(pPlayer->m_idPerson), m_wClubId, nMeasure};
    };
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    for (const CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>()) {
        // Leaves him out of every record below, those for age, value and wage included.
        if (!pPlayer->GetCurrentCareerEntry())
            continue;
        // A season's records are set in competitive matches: friendlies
        // count for none of them.
        auto season = [pPlayer](int nField) { return pPlayer->GetSeasonCompetitiveTotal(nField); };
        const int nBookings = season(MATCH_INFORMATION_BOOKINGS);
        const int nSendingsOff = season(MATCH_INFORMATION_SENDINGS_OFF);
        offer(CLUB_RECORD_GOALS, pPlayer, season(MATCH_INFORMATION_GOALS));
        offer(CLUB_RECORD_RATING, pPlayer, pPlayer->m_byRating);
        offer(CLUB_RECORD_CARDS, pPlayer, nBookings + nSendingsOff);
        offer(CLUB_RECORD_STARTS, pPlayer, season(MATCH_INFORMATION_STARTS));
        offer(CLUB_RECORD_SUBSTITUTE, pPlayer, season(MATCH_INFORMATION_SUBSTITUTE));
        offer(CLUB_RECORD_MAN_OF_THE_MATCH, pPlayer, season(MATCH_INFORMATION_MAN_OF_THE_MATCH));
        offer(CLUB_RECORD_CLEAN_SHEETS, pPlayer, pPlayer->m_wSeasonCleanSheets);
        const int32_t nAge = PackedAge(pPlayer->m_DateOfBirth, today);
        offer(CLUB_RECORD_OLDEST, pPlayer, nAge);
        offer(CLUB_RECORD_YOUNGEST, pPlayer, nAge);
        // Capped before the cast, since a value above INT32_MAX would turn negative and lose to
        // every other.
        offer(CLUB_RECORD_VALUE, pPlayer, static_cast<int32_t>(std::min<uint32_t>(pPlayer->m_dwValue, INT32_MAX)));
        offer(CLUB_RECORD_WAGE, pPlayer,
              static_cast<int32_t>(std::min<uint32_t>(pPlayer->m_Contract.dwYearlyWage, INT32_MAX)));
        offer(CLUB_RECORD_BOOKINGS, pPlayer, nBookings);
        offer(CLUB_RECORD_SENDINGS_OFF, pPlayer, nSendingsOff);
    }
}

void CClubDatabase::OfferMatchRecords(const CPlayerDatabase* pPlayer, int nRating, int nGoals)
{
    if (!pPlayer)
        return;
    // Match records enter both tables at once, because UpdateClubRecords works from season totals
    // and does not offer these two slots.
    for (CLUBRECORDENTRY* pRecords : {m_aSeasonClubRecords, m_aClubRecords})
        for (const auto& [nSlot, nMeasure] : {std::pair{CLUB_RECORD_BEST_MATCH_RATING, nRating},
                                               {CLUB_RECORD_BEST_MATCH_GOALS, nGoals}})
            if (nMeasure > pRecords[nSlot].nMeasure)
                pRecords[nSlot] = CLUBRECORDENTRY{static_cast<int32_t>(pPlayer->m_idPerson), m_wClubId, nMeasure};
}

void CClubDatabase::AddToSeasonArchive(uint8_t* pTopList, DIVISIONARCHIVERECORD& archive) const
{
    if (const CManagerDatabase* pManager = m_wManagerId ? GetManager() : nullptr) {
        const auto nValue = static_cast<int32_t>(std::min<uint32_t>(pManager->m_dwSeasonValueA, INT32_MAX));
        InsertRecordReference(archive.abyData + division_archive::kManager, 1, pManager->FillReference(nValue, this));
    }
    auto fee = [](const CLUBFEERECORD& record) {
        return PERSONREFERENCE{static_cast<uint32_t>(record.idPlayer), static_cast<uint32_t>(record.idClub),
                               record.nAmount};
    };
    InsertRecordReference(archive.abyData + division_archive::kFeePaid, 1, fee(m_aFeeRecords[0]));
    InsertRecordReference(archive.abyData + division_archive::kFeeReceived, 1, fee(m_aFeeRecords[1]));
    for (const CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        pPlayer->UpdateSeasonAwards(pTopList, archive);

    // Starts from zeros, not from m_aSeasonClubRecords, so the division is offered figures worked
    // out afresh from the present squad.
    CLUBRECORDENTRY aSeason[CLUB_RECORD_SLOTS] = {};
    UpdateClubRecords(aSeason);
    CLUBRECORDENTRY aDivision[CLUB_RECORD_SLOTS] = {};
    for (int i = 0; i < CLUB_RECORD_SLOTS; ++i) {
        const PERSONREFERENCE slot = PERSONREFERENCE::Load(archive.abyData + division_archive::kRecords + i * PERSONREFERENCE::BYTES);
        // The archive holds the two ids in the opposite order, so they are swapped here and
        // swapped back on storing. Change both places together, or players and clubs change roles.
        aDivision[i] = CLUBRECORDENTRY{static_cast<int32_t>(slot.dwSecond), static_cast<int32_t>(slot.dwFirst),
                                       slot.nValue};
    }
    // The division's stored records are loaded, merged with this club's and written back, so what
    // other clubs set stays unless it is beaten.
    CDatabaseHandler::MergeClubRecords(aDivision, aSeason);
    for (int i = 0; i < CLUB_RECORD_SLOTS; ++i)
        PERSONREFERENCE{static_cast<uint32_t>(aDivision[i].nData2), static_cast<uint32_t>(aDivision[i].nData1),
                        aDivision[i].nMeasure}
            .Store(archive.abyData + division_archive::kRecords + i * PERSONREFERENCE::BYTES);
}

void CClubDatabase::CloseSeasonClubRecords()
{
    // Must come before the merge, or the final season totals would not reach the club's lasting
    // records.
    UpdateClubRecords(m_aSeasonClubRecords);
    CDatabaseHandler::MergeClubRecords(m_aClubRecords, m_aSeasonClubRecords);
}
