// Managers on the starting world: the pool keeps offering fresh men, a
// manager's season performance is the season's, and a club no man of the
// pool measures up to still finds one.
#include "../dayloop/DayLoopSupport.h"

#include "database/CManagerDatabase.h"
#include "database/IdentifierEntries.h"

#include <algorithm>

using namespace dayloop_test;

namespace {

class ManagerVacancy : public DayLoopWorld {
protected:
    std::vector<CManagerDatabase*> PoolManagers()
    {
        std::vector<CManagerDatabase*> managers;
        for (const void* pValue : H().GetUnemployedManagers().Items<void>())
            if (CManagerDatabase* pManager =
                    H().GetPoolManager(static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pValue))))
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

    ASSERT_EQ(H().GetManagerState(idWeak), MANAGERSTATE_POOL);
    CManagerDatabase* pWeak = H().GetPoolManager(idWeak);
    ASSERT_EQ(pWeak, &weak) << "the same man, made anew in his place";
    EXPECT_GE(weak.m_byRating, 40);
    EXPECT_LE(weak.m_byRating, 89);
    EXPECT_EQ(weak.m_byAbility, weak.m_byRating);
    EXPECT_GE(weak.GetAge(), 24);
    EXPECT_LE(weak.GetAge(), 65);
    EXPECT_EQ(weak.GetCareerEntry(-1), nullptr) << "a new man has no career";
    EXPECT_EQ(own.m_byRating, 12) << "only a made-up man is made anew";
    EXPECT_EQ(H().GetManagerState(own.GetId()), MANAGERSTATE_POOL);
    EXPECT_EQ(H().GetManagerState(idOld), MANAGERSTATE_RETIRED);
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

TEST_F(ManagerVacancy, TheMonthTakesTheFirstManOfThePoolWithinTenWhoWouldCome)
{
    CClubDatabase* pClub = FirstClub();
    const ID_MANAGER idSacked = pClub->m_wManagerId;
    H().SackManager(idSacked, true);
    pClub->m_byReputation = pClub->m_bySupportLevel = 60;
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
    ASSERT_EQ(H().GetPoolManager(idSacked), H().GetManagerFromID(idSacked)) << "the sacked man waits in the pool";
    const ID_MANAGER idFirst = pool[3]->GetId();
    pClub->m_nBoardConfidence = 12;  // the board that sacked the last man

    H().FillManagerVacancies();

    EXPECT_EQ(pClub->m_wManagerId, idFirst) << "the first who fits, not the best";
    EXPECT_EQ(H().GetManagerState(idFirst), MANAGERSTATE_EMPLOYED);
    EXPECT_EQ(pClub->m_pCountry->FindClubReview(pClub, nullptr), nullptr) << "no search is needed";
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
        EXPECT_EQ(H().PickPoolManager(pClub, pClub->GetClubRating()), nullptr) << "nobody fits at first";

        // The month's turn finds nobody and starts the search.
        H().FillManagerVacancy(pClub);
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
        EXPECT_EQ(H().GetManagerState(nearest.GetId()), MANAGERSTATE_EMPLOYED);
        EXPECT_NE(pClub->m_wManagerId, idSacked);
    }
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
