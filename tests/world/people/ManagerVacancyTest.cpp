// Managers on the starting world: the pool keeps offering fresh men, a
// manager's season performance is the season's, and a club no man of the
// pool measures up to still finds one.
#include "../days/DayLoopSupport.h"

#include "world/people/CManagerDatabase.h"
#include "world/root/IdentifierEntries.h"
#include "world/people/CPeoplePools.h"

#include <algorithm>
#include <map>
#include <set>

using namespace dayloop_test;

namespace {

class ManagerVacancy : public DayLoopWorld {
protected:
    std::vector<CManagerDatabase*> PoolManagers()
    {
        std::vector<CManagerDatabase*> managers;
        for (const void* pValue : H().Pools().GetUnemployedManagers().Items<void>())
            if (CManagerDatabase* pManager =
                    H().Identifiers().GetPoolManager(static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pValue))))
                managers.push_back(pManager);
        return managers;
    }
    CClubDatabase* FirstClub()
    {
        return static_cast<CClubDatabase*>(Divisions().front()->m_lstClubsByID.GetHead()->pData);
    }
    static void Rate(CManagerDatabase& manager, int nRating)
    {
        manager.m_byRating = manager.m_byAbility = static_cast<uint8_t>(nRating);
    }
};

TEST_F(ManagerVacancy, AQuarterMakesTheMadeUpMenOfThePoolAnew)
{
    const std::vector<CManagerDatabase*> pool = PoolManagers();
    ASSERT_GE(pool.size(), 3u);
    const int nYear = H().GetGameDate().GetYear();
    // A weak made-up man, a man who was never made up, one of retiring age;
    // and a weak man in a job.
    CManagerDatabase& weak = *pool[0];
    CManagerDatabase& own = *pool[1];
    CManagerDatabase& old = *pool[2];
    Rate(weak, 12);
    weak.m_DateOfBirth.wYear = static_cast<uint16_t>(nYear - 40);
    weak.AddCareerEntry(0, FirstClub()->GetID());
    Rate(own, 12);
    own.m_byStateFlags = 0;
    own.m_DateOfBirth.wYear = static_cast<uint16_t>(nYear - 40);
    old.m_DateOfBirth.wYear = static_cast<uint16_t>(nYear - 70);
    const ID_MANAGER idWeak = weak.GetId(), idOld = old.GetId();
    CManagerDatabase* pEmployed = FirstClub()->GetManager();
    ASSERT_NE(pEmployed, nullptr);
    Rate(*pEmployed, 12);
    pEmployed->m_DateOfBirth.wYear = static_cast<uint16_t>(nYear - 40);

    H().RetireOldManagers();

    ASSERT_EQ(H().Identifiers().GetManagerState(idWeak), MANAGERSTATE_POOL);
    CManagerDatabase* pWeak = H().Identifiers().GetPoolManager(idWeak);
    ASSERT_EQ(pWeak, &weak) << "the same man, made anew in his place";
    EXPECT_GE(weak.m_byRating, 40);
    EXPECT_LE(weak.m_byRating, 89);
    EXPECT_EQ(weak.m_byAbility, weak.m_byRating);
    EXPECT_GE(weak.GetAge(), 24);
    EXPECT_LE(weak.GetAge(), 65);
    EXPECT_EQ(weak.GetCareerEntry(-1), nullptr) << "a new man has no career";
    EXPECT_EQ(own.m_byRating, 12) << "only a made-up man is made anew";
    EXPECT_EQ(H().Identifiers().GetManagerState(own.GetId()), MANAGERSTATE_POOL);
    EXPECT_EQ(H().Identifiers().GetManagerState(idOld), MANAGERSTATE_RETIRED);
    EXPECT_EQ(pEmployed->m_byRating, 12) << "a man in a job keeps his record";
}

TEST_F(ManagerVacancy, AManagersSeasonPerformanceStartsAgainWithTheSeason)
{
    CClubDatabase* pClub = FirstClub();
    CManagerDatabase* pManager = pClub->GetManager();
    ASSERT_NE(pManager, nullptr);
    pManager->m_dwSeasonValueA = 54000;
    pManager->m_dwSeasonValueB = 700;
    pManager->m_bySeasonCounter = 3;
    const size_t nEntries = pManager->m_Career.size();
    pClub->StartNewSeason();
    EXPECT_EQ(pManager->m_dwSeasonValueA, 0u);
    EXPECT_EQ(pManager->m_dwSeasonValueB, 0u);
    EXPECT_EQ(pManager->m_bySeasonCounter, 0);
    ASSERT_EQ(pManager->m_Career.size(), nEntries + 1);
    EXPECT_EQ(pManager->GetCareerEntry(-1)->wClubId, pClub->GetID());
}

TEST_F(ManagerVacancy, TheSearchTakesTheFirstManOfThePoolWithinTenWhoWouldCome)
{
    CClubDatabase* pClub = FirstClub();
    const ID_MANAGER idSacked = pClub->m_wManagerId;
    pClub->m_byReputation = pClub->m_bySupportLevel = 60;
    H().SackManager(idSacked, true);
    const std::vector<CManagerDatabase*> pool = PoolManagers();
    ASSERT_GE(pool.size(), 6u);
    for (CManagerDatabase* pManager : pool)
        Rate(*pManager, 30);
    // In pool order: too good to be within 10, within 10 but not good enough
    // for the club (1.1 x 54 < 60), the man it had before, the first who fits,
    // and a better one behind him.
    Rate(*pool[0], 75);
    Rate(*pool[1], 54);
    Rate(*pool[2], 62);
    pool[2]->AddCareerEntry(0, pClub->GetID());
    Rate(*pool[3], 58);
    Rate(*pool[4], 68);
    ASSERT_EQ(H().Identifiers().GetPoolManager(idSacked), H().GetManagerFromID(idSacked))
        << "the sacked man waits in the pool";
    const ID_MANAGER idFirst = pool[3]->GetId();
    pClub->m_nBoardConfidence = 12;  // the board that sacked the last man

    // The month's turn leaves the post on the market for its search.
    H().Pools().FillManagerVacancies();
    EXPECT_EQ(pClub->m_wManagerId, 0);
    ASSERT_NE(pClub->m_pCountry->FindClubReview(pClub, nullptr), nullptr);

    pClub->OnManagerSearchEvent();

    EXPECT_EQ(pClub->m_wManagerId, idFirst) << "the first who fits, not the best";
    EXPECT_EQ(H().Identifiers().GetManagerState(idFirst), MANAGERSTATE_EMPLOYED);
    EXPECT_EQ(pClub->m_pCountry->FindClubReview(pClub, nullptr), nullptr) << "the search is over";
    EXPECT_EQ(pClub->m_nBoardConfidence, (60 + 58) / 2 + 25) << "the board judges the new man afresh";
}

TEST_F(ManagerVacancy, AClubAboveOrBelowEveryManOfThePoolSearchesWiderUntilItHasOne)
{
    // Rated 100 with a pool of 10-24 and one man of 30; rated 20 with a pool
    // of 70-84 and one man of 60: none is within 10 and would come.
    const struct {
        const char* pszName;
        int nClubRating, nPoolRating, nBestRating;
    } kCases[] = {{"top club, weak pool", 100, 10, 30}, {"small club, strong pool", 20, 70, 60}};
    CClubDatabase* pClub = FirstClub();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const ID_MANAGER idSacked = pClub->m_wManagerId;
        ASSERT_NE(idSacked, 0);
        H().SackManager(idSacked, true);
        ASSERT_EQ(pClub->m_wManagerId, 0);
        pClub->m_byReputation = pClub->m_bySupportLevel = static_cast<uint8_t>(c.nClubRating);
        const std::vector<CManagerDatabase*> pool = PoolManagers();
        ASSERT_GE(pool.size(), 2u);
        for (size_t i = 0; i < pool.size(); ++i)
            Rate(*pool[i], c.nPoolRating + static_cast<int>(i % 15));
        CManagerDatabase& nearest = *pool[pool.size() / 2];
        Rate(nearest, c.nBestRating);
        EXPECT_EQ(H().Pools().PickPoolManager(pClub, pClub->GetClubRating()), nullptr) << "nobody fits at first";

        // The month's turn finds nobody and starts the search.
        H().Pools().FillManagerVacancy(pClub);
        ASSERT_EQ(pClub->m_wManagerId, 0);
        int nSearches = 0;
        for (; nSearches < 20 && pClub->m_wManagerId == 0; ++nSearches) {
            ASSERT_NE(pClub->m_pCountry->FindClubReview(pClub, nullptr), nullptr) << "the search goes on";
            ASSERT_NE(pClub->m_pCountry->FindEvent(45, pClub->GetID(), nullptr), nullptr);
            pClub->OnManagerSearchEvent();
        }
        ASSERT_EQ(pClub->m_wManagerId, nearest.GetId()) << "the man nearest the club's rating";
        EXPECT_GT(nSearches, 1) << "not at the first search";
        // Each search lasts one to three weeks: the club has its man within
        // months, not seasons.
        EXPECT_LE(nSearches, 11);
        EXPECT_EQ(pClub->m_pCountry->FindClubReview(pClub, nullptr), nullptr);
        EXPECT_EQ(H().Identifiers().GetManagerState(nearest.GetId()), MANAGERSTATE_EMPLOYED);
        EXPECT_NE(pClub->m_wManagerId, idSacked);
    }
}

// The league clubs without a manager, and the clubs on the job market, each
// with the day its entry was made.
std::map<ID_CLUB, CDate> Vacant(CDatabaseHandler& handler)
{
    std::map<ID_CLUB, CDate> clubs;
    for (CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                if (pDivision->m_byKind == DIVISION_KIND_LEAGUE && pClub->m_wManagerId == 0)
                    clubs.emplace(pClub->GetID(), CDate());
    return clubs;
}
std::map<ID_CLUB, CDate> Listed(CDatabaseHandler& handler)
{
    std::map<ID_CLUB, CDate> clubs;
    for (CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CCountryDatabase::MANAGERVACANCY& vacancy : pCountry->GetManagerVacancies())
            if (vacancy.pClub->m_pDivision->m_byKind == DIVISION_KIND_LEAGUE)
                clubs.emplace(vacancy.pClub->GetID(), vacancy.date);
    return clubs;
}
std::set<ID_CLUB> Keys(const std::map<ID_CLUB, CDate>& clubs)
{
    std::set<ID_CLUB> keys;
    for (const auto& [id, date] : clubs)
        keys.insert(id);
    return keys;
}

TEST_F(ManagerVacancy, APostIsOnTheMarketFromTheDayItIsLeftUntilItIsFilled)
{
    // Three league clubs of the first division lose their men in the three
    // ways a computer club does, all on the first day.
    std::vector<CClubDatabase*> clubs;
    for (CClubDatabase* pClub : Divisions().front()->m_lstClubsByID.Items<CClubDatabase>())
        if (clubs.size() < 3)
            clubs.push_back(pClub);
    ASSERT_EQ(clubs.size(), 3u);
    const struct {
        const char* pszName;
        void (*leave)(CDatabaseHandler&, CClubDatabase&);
    } kCases[] = {
        {"a board that has lost patience at the month's review",
         [](CDatabaseHandler& h, CClubDatabase& club) {
             club.GetManager()->m_Contract.StartDate = {1990, 1, 1};
             club.m_nBoardConfidence = 12;
             h.Pools().ReviewManagers();
         }},
        {"a man of retiring age at the quarter",
         [](CDatabaseHandler& h, CClubDatabase& club) {
             club.GetManager()->m_DateOfBirth.wYear = 1920;
             h.RetireOldManagers();
         }},
        {"a club that lets him go between the month's turns",
         [](CDatabaseHandler& h, CClubDatabase& club) { h.SackManager(club.m_wManagerId, true); }},
    };
    const CDate today = H().GetGameDate();
    for (size_t i = 0; i < clubs.size(); ++i) {
        SCOPED_TRACE(kCases[i].pszName);
        CClubDatabase& club = *clubs[i];
        ASSERT_NE(club.GetManager(), nullptr);
        kCases[i].leave(H(), club);
        ASSERT_EQ(club.m_wManagerId, 0);
        const std::map<ID_CLUB, CDate> listed = Listed(H());
        ASSERT_EQ(listed.count(club.GetID()), 1u) << "listed the day he left";
        EXPECT_EQ(listed.at(club.GetID()), today);
    }
    // The month's turn of the same day gives the humans the weeks of the
    // search to apply.
    H().Pools().FillManagerVacancies();
    for (const CClubDatabase* pClub : clubs)
        EXPECT_EQ(pClub->m_wManagerId, 0) << pClub->GetName();

    // Every day, each league club without a manager is listed, from the day
    // it lost him, and no other; the three have new men within two months.
    std::map<ID_CLUB, CDate> firstListed = Listed(H());
    int nDays = 0;
    auto filled = [&] {
        return std::all_of(clubs.begin(), clubs.end(), [](const CClubDatabase* p) { return p->m_wManagerId != 0; });
    };
    for (; nDays < 60 && !filled(); ++nDays) {
        RunDays(1);
        const std::map<ID_CLUB, CDate> listed = Listed(H());
        ASSERT_EQ(Keys(listed), Keys(Vacant(H()))) << H().GetGameDate().GetDay() << "/" << H().GetGameDate().GetMonth();
        for (const auto& [id, date] : listed) {
            const auto first = firstListed.emplace(id, date).first;
            EXPECT_EQ(date, first->second) << "club " << id << " keeps the day its post fell vacant";
        }
    }
    EXPECT_TRUE(filled()) << "after " << nDays << " days";
    EXPECT_GE(nDays, 7) << "a search takes a week or more";
}

TEST_F(ManagerVacancy, AnEmptyPostIsJudgedByTheClubsSights)
{
    CClubDatabase* pClub = FirstClub();
    H().SackManager(pClub->m_wManagerId, true);
    pClub->m_byReputation = pClub->m_bySupportLevel = 90;
    CManagerDatabase& candidate = *PoolManagers().front();
    Rate(candidate, 80);
    // 1.1 x 80 = 88: a club rated 90 does not take him, nor do sights of 88;
    // sights of 87 do.
    const struct {
        int nSights, nExpected;
    } kCases[] = {{90, 1}, {88, 1}, {87, 2}, {0, 2}};
    EXPECT_EQ(pClub->WouldManagerAcceptJob(candidate.GetId()), 1);
    for (const auto& c : kCases)
        EXPECT_EQ(pClub->WouldManagerAcceptJob(candidate.GetId(), c.nSights), c.nExpected) << c.nSights;
}

}  // namespace
