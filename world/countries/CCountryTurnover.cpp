// The country's season turnover: the season's archives, the rating rescale,
// the season record, promotion and relegation, and the new season's tables,
// history files and fixtures; the season-end prize money.
#include "world/countries/CCountryDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"

namespace {

// Season indices count from this year: 1998 is 0 and 2001 is 3.
constexpr int kFirstSeasonYear = 1998;
// Transaction kinds for AddFinanceTransaction, used in PayLeaguePrizeMoney.
constexpr int kFinancePrizeMoney = 55;
constexpr int kFinanceManagerBonus = 69;

constexpr int kDefaultGameLength = 5;

// Keeps the list largest first: the fee goes before the first smaller one
// and the fifth drops out.
void InsertFee(uint8_t* pList, const CLUBFEERECORD& fee)
{
    InsertRecordReference(pList, country_archive::kListPlaces,
                          PERSONREFERENCE{static_cast<uint32_t>(fee.idPlayer), static_cast<uint32_t>(fee.idClub),
                                          fee.nAmount});
}

// The final's winner and the other finalist at the competition's slot,
// each only when it is a club of the country.
void RecordFinalists(uint8_t* pRecord, int nSlot, const CUP* pCup, const CCountryDatabase& country)
{
    // Without a cup or a final the slot keeps what it held, which is zero in the record that
    // DoSeasonClose starts from.
    const CUPTIE* pFinal = pCup ? pCup->GetTie(0) : nullptr;
    if (!pFinal)
        return;
    // A byWinner of 0 means the home club won. Any other value counts as an away win, so callers
    // first make sure that the final has been decided.
    const ID_CLUB idWinner = pFinal->byWinner == 0 ? pFinal->wHomeClub : pFinal->wAwayClub;
    const ID_CLUB idRunnerUp = pFinal->byWinner == 0 ? pFinal->wAwayClub : pFinal->wHomeClub;
    if (country.IsClubOfCountry(idWinner))
        StoreRecordU16(pRecord + country_archive::kWinners + 2 * nSlot, idWinner);
    if (country.IsClubOfCountry(idRunnerUp))
        StoreRecordU16(pRecord + country_archive::kRunnersUp + 2 * nSlot, idRunnerUp);
}

}  // namespace

// Seasons the archives keep; a game without the setting keeps the default.
static int GameLength(const CDatabaseHandler* pHandler)
{
    // A missing handler and a setting of zero or less both lead to the default, so callers get at
    // least 1.
    const int nSeasons = pHandler ? pHandler->GetGameSetting(0) : 0;
    return nSeasons > 0 ? nSeasons : kDefaultGameLength;
}

int CCountryDatabase::GetSeasonsKept() const { return GameLength(m_pDatabaseHandler); }

int CCountryDatabase::GetSeasonIndex() const
{
    return GetSeasonYear() - kFirstSeasonYear;
}

// ---- the old season's close ----

void CCountryDatabase::DoSeasonClose(const CEuropeanCupDatabase* pEuropean)
{
    // The order matters throughout. Schedules, cup matches and transfers are archived while the
    // clubs still stand in their old divisions, and the index is read before the caller moves the
    // dates on.
    const int nSeasons = GameLength(m_pDatabaseHandler);
    const int nIndex = GetSeasonIndex();
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->WriteScheduleHistory(nIndex, nSeasons);
    WriteCupHistory(nIndex, nSeasons);
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->ArchiveTransfers(nIndex, nSeasons);

    StartRefereesNewSeason();
    // Ratings are rescaled while the league divisions still hold the clubs that played the season
    // in them.
    RescaleRatings();

    const uint8_t byKey = SeasonArchiveKey(GetSeasonYear());
    // One zeroed record is shared by all steps below: the league divisions enter their top
    // scorers, and AddSeasonRecord adds the rest before storing it.
    uint8_t abySeasonRecord[RAW_RECORD_LARGE] = {};
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        // The table is sorted before the places are recorded and archived, since both steps work
        // from the finished order.
        pDivision->SortLeagueTable(true);
        pDivision->RecordSeasonEndPlaces();
        DIVISIONARCHIVERECORD* pArchive = pDivision->AddSeasonArchiveRecord(byKey, nSeasons);
        // Divisions of other kinds pass null, so their scorers stay out of the country's record.
        pDivision->FillSeasonArchive(*pArchive, pDivision->m_byKind == DIVISION_KIND_LEAGUE
                                                    ? abySeasonRecord + country_archive::kTopScorers
                                                    : nullptr);
    }
    // Clubs move only after the loop above has archived every division; moving them earlier would
    // put them in the wrong division's archive.
    DoRelegationAndPromotion();
    // Each board judges the season by where its club finished and where that
    // has taken it.
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            pClub->CheckSeasonTarget();
    // The record carries the champion of the top division, written by the promotion pass.
    AddSeasonRecord(abySeasonRecord, pEuropean);
}

void CCountryDatabase::DoRelegationAndPromotion()
{
    // The automatic counts are reset from the zones in every division before any club moves, so no
    // division's pass can meet a neighbour's counts left over from last season.
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        DebugLog(2, "[CCountryDatabase::DoRelegationAndPromotion] %s %s Before %d", m_szName, pDivision->GetName(),
                 pDivision->GetClubCount());
        pDivision->m_byAutomaticPromotions = pDivision->m_byPromotionZone;
        pDivision->m_byAutomaticRelegations = pDivision->m_byRelegationZone;
    }
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->DoPromotionAndRelegation();
}

void CCountryDatabase::RescaleRatings()
{
    // Managers first, then clubs; a country whose values are all equal or
    // all zero keeps its ratings.
    int64_t nLow = 0, nHigh = 0;
    // A null pointer marks that no value has been seen yet, so no starting number has to stand in
    // for the lowest or highest.
    const CManagerDatabase* pLow = nullptr;
    const CManagerDatabase* pHigh = nullptr;
    // Both halves of the rescale visit the same clubs through this helper, the ones in league
    // divisions.
    auto leagueClubs = [this](auto&& visit) {
        for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
            if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
                for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
                    visit(pClub);
    };
    leagueClubs([&](CClubDatabase* pClub) {
        const CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
        // A manager with a season value of 0 is left out of both the range and the rescale, and so
        // keeps his old ratings.
        if (!pManager || pManager->m_dwSeasonValueA == 0)
            return;
        const int64_t nValue = pManager->m_dwSeasonValueA;
        if (!pLow || nValue < nLow) {
            nLow = nValue;
            pLow = pManager;
        }
        if (!pHigh || nValue > nHigh) {
            nHigh = nValue;
            pHigh = pManager;
        }
    });
    // The strict comparison also keeps the division below from having a zero divisor.
    if (pHigh && nHigh > nLow) {
        DebugLog(2, "COUNTRY HIGHEST MANAGER PERFORMANCE >>> %s %s %d", m_szName, pHigh->m_pszLastName,
                 static_cast<int>(nHigh));
        DebugLog(2, "COUNTRY LOWEST MANAGER PERFORMANCE >>> %s %s %d", m_szName, pLow->m_pszLastName,
                 static_cast<int>(nLow));
        leagueClubs([&](CClubDatabase* pClub) {
            CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
            if (!pManager || pManager->m_dwSeasonValueA == 0)
                return;
            // The lowest value maps to 0 and the highest to 100. With a range from 200 to 600, a
            // value of 300 gives 25; a manager rated 75 before gets 25 as the season's figure and
            // (75 + 25) / 2 = 50 as the blended one.
            const int nRating = static_cast<int>(static_cast<double>(pManager->m_dwSeasonValueA - nLow) * 100.0 /
                                                 static_cast<double>(nHigh - nLow));
            pManager->SetRatings(static_cast<uint8_t>(nRating),
                                 static_cast<uint8_t>((pManager->m_byRating + nRating) / 2));
        });
    }

    const CClubDatabase* pLowClub = nullptr;
    const CClubDatabase* pHighClub = nullptr;
    // The same search over the clubs' season counter, where 0 again means left out.
    leagueClubs([&](CClubDatabase* pClub) {
        if (pClub->m_nSeasonCounter1 == 0)
            return;
        if (!pLowClub || pClub->m_nSeasonCounter1 < pLowClub->m_nSeasonCounter1)
            pLowClub = pClub;
        if (!pHighClub || pClub->m_nSeasonCounter1 > pHighClub->m_nSeasonCounter1)
            pHighClub = pClub;
    });
    // The first club counted sets both pointers, so a high club guarantees a low one. Returning is
    // harmless to the managers, whose ratings are already set.
    if (!pHighClub || pHighClub->m_nSeasonCounter1 <= pLowClub->m_nSeasonCounter1)
        return;
    const int64_t nClubLow = pLowClub->m_nSeasonCounter1;
    const int64_t nClubHigh = pHighClub->m_nSeasonCounter1;
    DebugLog(2, "COUNTRY HIGHEST CLUB PERFORMANCE >>> %s %s %d", m_szName, pHighClub->GetName(),
             static_cast<int>(nClubHigh));
    DebugLog(2, "COUNTRY LOWEST CLUB PERFORMANCE >>> %s %s %d", m_szName, pLowClub->GetName(),
             static_cast<int>(nClubLow));
    leagueClubs([&](CClubDatabase* pClub) {
        if (pClub->m_nSeasonCounter1 == 0)
            return;
        // Same scale as for the managers: between 20 and 120, a counter of 80 gives 60. With a
        // support level of 41 the blend is (41 + 60) / 2 = 50, rounded down.
        const int nRating = static_cast<int>(static_cast<double>(pClub->m_nSeasonCounter1 - nClubLow) * 100.0 /
                                             static_cast<double>(nClubHigh - nClubLow));
        pClub->SetStanding(static_cast<uint8_t>(nRating),
                           static_cast<uint8_t>((pClub->m_bySupportLevel + nRating) / 2));
    });
}

void CCountryDatabase::AddSeasonRecord(uint8_t* abyRecord, const CEuropeanCupDatabase* pEuropean)
{
    // The first byte names the country, and the key byte is what FindSeasonRecord and
    // RecordEuropeanEntrants later compare. GetSeasonYear must still give the season being closed.
    abyRecord[0] = m_byID;
    abyRecord[country_archive::kKey] = SeasonArchiveKey(GetSeasonYear());
    // The season's largest fees of every league club.
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
                // Fee record 0 of each club goes to the fees paid and record 1 to the fees
                // received. Each insertion keeps the list sorted, so the order of the clubs
                // matters only between equal fees.
                InsertFee(abyRecord + country_archive::kFeesPaid, pClub->m_aFeeRecords[0]);
                InsertFee(abyRecord + country_archive::kFeesReceived, pClub->m_aFeeRecords[1]);
            }
    // The finals decided this season; a cup still running has no winner yet.
    constexpr int anDomestic[][2] = {{CUP_KIND_0, 0}, {CUP_KIND_1, 1}, {CUP_KIND_5, 3}};
    // Each pair holds a cup kind and its slot in the record. GetCupWinner serves purely as the
    // test for a decided final; the clubs themselves come from the tie.
    for (const auto& kind : anDomestic)
        if (GetCupWinner(kind[0]))
            RecordFinalists(abyRecord, kind[1], m_pDomesticCups->GetCup(kind[0]), *this);
    constexpr int anEuropean[][2] = {{CUP_KIND_0, 4}, {CUP_KIND_1, 5}, {CUP_KIND_SUPER, 6}};
    if (pEuropean)
        for (const auto& kind : anEuropean)
            if (pEuropean->GetCupWinner(kind[0]) != 0)
                RecordFinalists(abyRecord, kind[1], pEuropean->GetCup(kind[0]), *this);
    AddLargeRecord(abyRecord);
    const int nSeasons = GameLength(m_pDatabaseHandler);
    // The oldest record sits at the head, so trimming starts there. With 5 seasons kept, a sixth
    // record pushes out the first. The list owns its byte arrays, which are freed here.
    while (nSeasons > 0 && m_lstLargeRecords.GetCount() > nSeasons)
        delete[] static_cast<uint8_t*>(m_lstLargeRecords.RemoveHead());
}

void CCountryDatabase::RecordEuropeanEntrants(const std::vector<ID_CLUB>& finishedTable,
                                              const CEuropeanCupDatabase* pEuropean)
{
    // The record of the season just closed; the dates have moved on since.
    uint8_t* pRecord =
        m_lstLargeRecords.IsEmpty() ? nullptr : static_cast<uint8_t*>(m_lstLargeRecords.GetTail()->pData);
    // The newest record is at the tail. Its key must belong to last season, so nothing is written
    // when the turnover has not stored one or the year has not moved on.
    if (!pRecord || !pEuropean || pRecord[country_archive::kKey] != SeasonArchiveKey(GetSeasonYear() - 1))
        return;
    // The league's places in the order the season ended, then the cup
    // winners from anywhere else in the country.
    std::vector<ID_CLUB> clubs = finishedTable;
    // Clubs already in the finished table are skipped, so each club is tested once and the league
    // order stays in front.
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            if (std::find(clubs.begin(), clubs.end(), pClub->m_wClubId) == clubs.end())
                clubs.push_back(pClub->m_wClubId);
    const struct {
        int nKind, nOffset, nSlots;
    } kLists[] = {{CUP_KIND_1, country_archive::kFirstCupEntrants, country_archive::kFirstCupSlots},
                  {CUP_KIND_0, country_archive::kSecondCupEntrants, country_archive::kSecondCupSlots}};
    for (const auto& list : kLists) {
        // Both lists are cleared first, so a repeated call replaces the entrants rather than
        // adding them twice. An entry takes two bytes, hence the doubling.
        std::fill_n(pRecord + list.nOffset, 2 * list.nSlots, 0);
        for (const ID_CLUB idClub : clubs)
            if (pEuropean->IsClubPending(list.nKind, idClub))
                AppendArchiveClub(pRecord + list.nOffset, list.nSlots, idClub);
    }
}

bool CCountryDatabase::WriteCupHistory(int nSeasonIndex, int nSeasons)
{
    // Each country has its own file: number 12 writes TempDomCup12.shs. The file is a row of
    // season blocks, oldest first, each a four-byte count followed by that many fixtures.
    const std::string name = "TempDomCup" + std::to_string(m_byID) + ".shs";
    // With 5 seasons, indices 0 to 5 only append; from index 6 on the oldest block is dropped
    // before the new one goes in.
    if (nSeasonIndex > nSeasons && plat::fileExists(name)) {
        // The oldest block carries its own count.
        std::vector<uint8_t> bytes;
        size_t nSkip = 0;
        if (plat::readWholeFile(name, bytes) && bytes.size() >= 4) {
            // The count is stored with its lowest byte first: bytes 10, 1, 0, 0 give 10 + 256 =
            // 266.
            const uint32_t dwCount = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
            // The size is worked out in 64 bits, so a large count cannot wrap round to a small
            // block.
            const uint64_t nBlock = 4 + static_cast<uint64_t>(dwCount) * CCupFixturesDatabase::FILE_SIZE;
            // A block that claims more than the file holds is cut to the file's size, which
            // empties the file instead of reading past its end.
            nSkip = nBlock <= bytes.size() ? static_cast<size_t>(nBlock) : bytes.size();
        }
        else
            bytes.clear();
        // When the file could not be read or is shorter than a count, the bytes are empty and the
        // file is rewritten as empty. A failed write returns before the append, so the new season
        // is not added then.
        if (!plat::writeWholeFile(name, bytes.data() + nSkip, bytes.size() - nSkip)) {
            DebugLog(0, "[CCountryDatabase::WriteCupHistory] Could not rewrite %s", name.c_str());
            return false;
        }
    }
    if (!AppendCountedRecords<CCupFixturesDatabase>(name, m_lstCupFixtures, CCupFixturesDatabase::FILE_SIZE)) {
        DebugLog(0, "[CCountryDatabase::WriteCupHistory] Could not write %s", name.c_str());
        return false;
    }
    return true;
}

// ---- the new season's open ----

void CCountryDatabase::DoSeasonOpen()
{
    // Every division starts its season and drops its started mark before any fixture is made;
    // UpdateSeasonStarted sets the mark again by date.
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        pDivision->StartDivisionSeason();
        pDivision->m_bySeasonStarted = 0;
    }
    SetClubTargetBands();
    // The old season's cup fixtures are freed by the cups' own new season.
    DeleteMatchHistory();
    // The old match history is deleted before this point, so the new fixtures are made after the
    // clean-up. The calendar is rebuilt as part of the call, from the dates that TurnSeason has
    // already moved on.
    GenerateLeagueFixtures();
    CalculateSeasonEndDate();
    ApplyCountryLevel();
}

// ---- the season's end ----

void CCountryDatabase::PayLeaguePrizeMoney()
{
    // Five levels make a tier: 50 to 54 give 0 and 70 to 74 give 4. Levels 75 to 79 would give 5
    // and are held at 4.
    int nTier = (static_cast<int>(GetLevel()) - 50) / 5;
    if (nTier == 5)
        nTier = 4;
    // A level below 50 gives the lowest tier rather than wrapping round.
    if (nTier < 0)
        nTier = 0;
    const int32_t nUnit = CDatabaseHandler::GetMoneyTier(nTier);
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        // The prize falls by one unit with each place. In a division of 20 the first club gets 21
        // units and the last gets 2. The clubs are paid in list order, so the table must already
        // be in its final order.
        int32_t nPrize = (pDivision->GetClubCount() + 1) * nUnit;
        for (CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>()) {
            // League prize money goes to division 1 alone, but the manager's bonus below is looked
            // at in every division.
            if (pDivision->m_byDivisionNumber == 1) {
                pClub->AddFinanceTransaction(kFinancePrizeMoney, nPrize, 0);
                nPrize -= nUnit;
            }
            // A club without a manager still gets its prize, as the check comes after the payment.
            CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
            if (!pManager)
                continue;
            const bool bChampion = pDivision->m_byDivisionNumber == 1 && pClub->m_byLeaguePosition == 1;
            // Position 0 is ruled out explicitly, as it would otherwise pass the upper limit and
            // earn a bonus without a placing.
            const bool bPromoted = pClub->m_byLeaguePosition >= 1 && pClub->m_byLeaguePosition <= pDivision->m_byPromotionZone;
            if (bChampion || bPromoted) {
                // The bonus is a percentage of the wage, and the division comes first, so the part
                // of the wage below 100 is dropped: a wage of 12,345 with a bonus of 10 gives 123
                // * 10 = 1,230. It is paid once even when the manager is both champion and
                // promoted.
                const int32_t nBonus =
                    static_cast<int32_t>(pManager->m_Contract.dwWage / 100) * pManager->m_Contract.abyBonus[2];
                pClub->AddFinanceTransaction(kFinanceManagerBonus, 0, nBonus);
            }
        }
    }
}
