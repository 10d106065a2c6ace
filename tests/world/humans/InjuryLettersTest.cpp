// What a human manager hears of his players' injuries: the letter with the
// day he was hurt and the day he is due back, the physiotherapist's word on
// his return and on the cover that pays while he is out, the papers' story
// of a star's injury, and the end of a career with its insurance money.
#include "HumanWorld.h"

#include "world/countries/CCountryDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/people/CStaffDatabase.h"
#include "world/root/CEventsDatabase.h"

#include <vector>

namespace {

using humans_test::HumanWorld;

constexpr uint16_t kRetiring = 68;
constexpr uint16_t kInjuryCover = 240;
constexpr uint16_t kInsurancePaid = 241;
constexpr uint16_t kInjured = 276;
constexpr uint16_t kRecovered = 277;
constexpr uint16_t kStarInjuredInMatch = 318;
constexpr uint16_t kStarInjured = 319;

class InjuryLetters : public HumanWorld {
protected:
    void SetUp() override
    {
        HumanWorld::SetUp();
        for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (!p->IsInjured() && p->m_byTransferState == 0) {
                m_pPlayer = p;
                break;
            }
        ASSERT_NE(m_pPlayer, nullptr);
        m_pPlayer->m_byRating = 60;
        m_pPlayer->m_wInjuryDays = 0;
        m_pPlayer->m_Contract.wClauses = 0;
    }
    std::vector<const CNewsItem*> Letters(uint16_t wType) const
    {
        std::vector<const CNewsItem*> letters;
        for (const CNewsItem* p : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
            if (p->GetType() == wType && p->GetSlot(NEWS_SLOT_PERSON) == m_pPlayer->m_idPerson)
                letters.push_back(p);
        return letters;
    }
    int PendingStories(uint16_t wForm) const
    {
        int n = 0;
        for (const CNewspaperStory* p :
             m_pClub->m_pCountry->GetNewspaperStories()->GetPendingStories().Items<CNewspaperStory>())
            n += p->GetParameter() == wForm ? 1 : 0;
        return n;
    }
    CPlayerDatabase* m_pPlayer = nullptr;
};

TEST_F(InjuryLetters, TheManagerIsToldOfTheInjuryAndOfTheReturn)
{
    const CStaffDatabase* pPhysio = m_pClub->GetFirstStaffOfKind(CLUB_STAFF_KIND_PHYSIO);
    ASSERT_NE(pPhysio, nullptr) << "the starting club has a physiotherapist";
    const uint16_t wInjuriesBefore = m_pClub->m_wSeasonInjuries;
    const uint16_t wRecoveriesBefore = m_pClub->m_wSeasonRecoveries;
    const CDate today = H().GetGameDate();
    plat::srand(5);
    // Group 6 keeps him out a week or two and never ends a career.
    ASSERT_EQ(m_pPlayer->DoInjury(6, false), 0);

    const auto injured = Letters(kInjured);
    ASSERT_EQ(injured.size(), 1u);
    const auto* pEntry = static_cast<const INJURYENTRY*>(m_pPlayer->m_InjuryHistory.GetTail()->pData);
    const CDate back(today.GetValue(), pEntry->wDays);
    EXPECT_EQ(injured[0]->GetSlot(NEWS_SLOT_VALUE), today.GetValue()) << "the first date: the day he was hurt";
    EXPECT_EQ(injured[0]->GetSlot(7), back.GetValue()) << "the second date: the day he is due back";
    EXPECT_EQ(m_pClub->m_wSeasonInjuries, wInjuriesBefore + 1);
    EXPECT_EQ(PendingStories(kStarInjured), 0) << "no story for a player of 60";

    // The physiotherapist writes while the cover pays in the second week, and
    // again when he is fit; a player back within the first week has neither
    // the cover letter nor a second return letter.
    RunDays(back.DaysBetween(today));
    EXPECT_FALSE(m_pPlayer->IsInjured());
    const auto recovered = Letters(kRecovered);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0]->GetSlot(NEWS_SLOT_STAFF), pPhysio->GetId());
    EXPECT_EQ(m_pClub->m_wSeasonRecoveries, wRecoveriesBefore + 1);
}

// A human club's physiotherapists take days off the drawn length, the more
// the better they are; a computer club's player is out as long as drawn.
TEST_F(InjuryLetters, ThePhysiotherapistShortensAHumanClubsInjury)
{
    // Every row of group 6 lasts one or two weeks at most.
    constexpr int kGroup = 6;
    constexpr int kLongestWeeks = 2;
    const int nPhysiotherapy = m_pClub->GetStaffQuality(CLUB_STAFF_KIND_PHYSIO);
    ASSERT_GT(nPhysiotherapy, 0);
    const CClubDatabase* pComputerClub = H().GetClubFromID(2);
    ASSERT_NE(pComputerClub, nullptr);
    ASSERT_EQ(H().GetSaveGameForClub(pComputerClub), nullptr);
    ASSERT_FALSE(pComputerClub->m_lstPlayers.IsEmpty());
    auto* pOther = static_cast<CPlayerDatabase*>(pComputerClub->m_lstPlayers.GetHead()->pData);
    bool bShortened = false;
    for (unsigned nSeed : {1u, 2u, 7u, 11u, 23u}) {
        for (CPlayerDatabase* pPlayer : {m_pPlayer, pOther}) {
            plat::srand(nSeed);
            uint8_t byType = 0;
            const int nDrawn = CPlayerDatabase::DrawInjury(kGroup, false, byType);
            plat::srand(nSeed);
            pPlayer->m_dwFlags &= ~PLAYER_FLAG_INJURED;
            pPlayer->m_wInjuryDays = 0;
            ASSERT_EQ(pPlayer->DoInjury(kGroup, false), 0);
            const auto* pEntry = static_cast<const INJURYENTRY*>(pPlayer->m_InjuryHistory.GetTail()->pData);
            const int nExpected =
                pPlayer == m_pPlayer
                    ? nDrawn + static_cast<int>(nPhysiotherapy * ((nDrawn - kLongestWeeks) / 2.0) * -0.01)
                    : nDrawn;
            EXPECT_EQ(pEntry->wDays, nExpected) << "seed " << nSeed;
            EXPECT_EQ(pEntry->byType, byType);
            bShortened |= pEntry->wDays < nDrawn;
        }
    }
    EXPECT_TRUE(bShortened) << "no draw was shortened: the check means nothing";
    // The recovery falls on the shortened return date.
    const auto* pLast = static_cast<const INJURYENTRY*>(m_pPlayer->m_InjuryHistory.GetTail()->pData);
    const CDate back(H().GetGameDate().GetValue(), pLast->wDays);
    EXPECT_EQ(Letters(kInjured).back()->GetSlot(7), back.GetValue());
}

TEST_F(InjuryLetters, TheCoverLetterComesInTheSecondWeek)
{
    plat::srand(2);
    ASSERT_EQ(m_pPlayer->DoInjury(1, false), 0);
    const auto* pEntry = static_cast<const INJURYENTRY*>(m_pPlayer->m_InjuryHistory.GetTail()->pData);
    ASSERT_GE(pEntry->wDays, 14) << "group 1 keeps him out two weeks or more";
    const CDate start = H().GetGameDate();
    for (int nDay : {1, 8, 15, 22}) {
        H().SetGameDate(CDate(start.GetValue(), nDay));
        m_pPlayer->WeeklyContractCheck();
    }
    const auto cover = Letters(kInjuryCover);
    ASSERT_EQ(cover.size(), 1u) << "of the weekly checks only the second falls between a week and a fortnight";
    EXPECT_NE(cover[0]->GetSlot(NEWS_SLOT_STAFF), 0u);
}

// The cover is written of only for an injury the physiotherapist told him
// of, whether that letter still waits or has been filed; a player hurt
// before the game began brings none.
TEST_F(InjuryLetters, TheCoverLetterIsOnlyForAnInjuryHeWasToldOf)
{
    struct Case {
        const char* pszName;
        bool bTold, bFiled;
        size_t nLetters;
    };
    const Case cases[] = {
        {"told, the letter waiting", true, false, 1},
        {"told, the letter filed", true, true, 1},
        {"never told: hurt before the game began", false, false, 0},
    };
    const CDate start = H().GetGameDate();
    CNewspaperManager& news = m_pHuman->GetNews();
    for (const Case& c : cases) {
        H().SetGameDate(start);
        news.RemoveAllNewsItems();
        m_pPlayer->m_dwFlags &= ~PLAYER_FLAG_INJURED;
        if (c.bTold) {
            plat::srand(2);
            ASSERT_EQ(m_pPlayer->DoInjury(1, false), 0) << c.pszName;
        } else {
            auto* pEntry = new INJURYENTRY{};
            start.GetYMD(pEntry->Date);
            pEntry->dwPersonId = m_pPlayer->m_idPerson;
            pEntry->wDays = 21;
            pEntry->byType = 1;
            m_pPlayer->m_InjuryHistory.AddTail(pEntry);
            m_pPlayer->m_dwFlags |= PLAYER_FLAG_INJURED;
        }
        if (c.bFiled) {
            const auto told = Letters(kInjured);
            ASSERT_EQ(told.size(), 1u) << c.pszName;
            ASSERT_TRUE(news.FileNewsItem(NEWSSENDER_PHYSIO, const_cast<CNewsItem*>(told[0]), 0)) << c.pszName;
        }
        H().SetGameDate(CDate(start.GetValue(), 8));
        m_pPlayer->WeeklyContractCheck();
        EXPECT_EQ(Letters(kInjuryCover).size(), c.nLetters) << c.pszName;
    }
}

TEST_F(InjuryLetters, AStarsInjuryIsInThePapers)
{
    m_pPlayer->m_byRating = 95;
    ASSERT_NE(m_pClub->m_wManagerId, 0);
    plat::srand(3);
    ASSERT_EQ(m_pPlayer->DoInjury(6, true), 0);
    EXPECT_EQ(PendingStories(kStarInjuredInMatch), 1);
    m_pPlayer->m_dwFlags &= ~PLAYER_FLAG_INJURED;
    ASSERT_EQ(m_pPlayer->DoInjury(6, false), 0);
    EXPECT_EQ(PendingStories(kStarInjured), 1);
}

TEST_F(InjuryLetters, ACareerEndedByInjuryIsToldAndItsInsurancePaid)
{
    // A veteran whose season of injuries passes half a season retires.
    m_pPlayer->m_wInjuryDays = 300;
    m_pPlayer->m_DateOfBirth = DATERECORD{1964, 1, 1};
    m_pPlayer->m_Contract.wClauses = 1u << 8;
    m_pPlayer->m_dwValue = 1000000;
    plat::srand(4);
    ASSERT_EQ(m_pPlayer->DoInjury(6, false), 1);
    EXPECT_TRUE(m_pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING);
    EXPECT_EQ(Letters(kRetiring).size(), 1u);
    const auto paid = Letters(kInsurancePaid);
    ASSERT_EQ(paid.size(), 1u);
    const auto nPaid = static_cast<int32_t>(paid[0]->GetSlot(NEWS_SLOT_SUBTYPE));
    EXPECT_GE(nPaid, 900000);
    EXPECT_LT(nPaid, 1000000);
    EXPECT_EQ(Letters(kInjured).size(), 1u);
    EXPECT_EQ(Letters(kInjured)[0]->GetSlot(7), 0u) << "no return date for a career that is over";
}

}  // namespace
