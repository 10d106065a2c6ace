// What a human club's staff do for its pitch and its injured players, and
// how a low place in the table weighs on his players after a match.
#include "../humans/HumanWorld.h"
#include "world/matches/MatchSideRecord.h"
#include "world/news/CNewspaperManager.h"
#include "world/people/CStaffDatabase.h"

#include <vector>

using namespace humans_test;

namespace {

constexpr int kGroundStaff = CLUB_STAFF_KIND_GROUND;
constexpr int kPhysio = CLUB_STAFF_KIND_PHYSIO;
constexpr uint16_t kNewsPhysioCleared = 278;

class StaffCare : public HumanWorld {
protected:
    // Staff members of the world, taken from wherever they work.
    std::vector<CStaffDatabase*> SomeStaff(size_t nWanted)
    {
        std::vector<CStaffDatabase*> staff;
        for (int id = 1; id < H().Identifiers().GetStaffTableSize() && staff.size() < nWanted; ++id)
            if (CStaffDatabase* p = H().GetStaffFromID(static_cast<ID_STAFF>(id)))
                staff.push_back(p);
        return staff;
    }
    // The places of a kind hold these staff, each made of the kind and
    // rating given, and nothing after them.
    void PlaceStaff(int nKind, const std::vector<CStaffDatabase*>& staff, const std::vector<int>& kinds, int nRating)
    {
        for (ID_STAFF& id : m_pClub->m_awStaffSlots[nKind])
            id = 0;
        for (size_t i = 0; i < staff.size(); ++i) {
            staff[i]->m_byKind = static_cast<uint8_t>(kinds[i]);
            staff[i]->m_byRating = static_cast<uint8_t>(nRating);
            m_pClub->m_awStaffSlots[nKind][i] = staff[i]->GetId();
        }
    }
    int NewsOfType(uint16_t wType) const
    {
        int n = 0;
        for (const CNewsItem* pItem : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
            n += pItem->GetType() == wType;
        return n;
    }
};

}  // namespace

// The first four ground staff tend the pitch, each a quarter as well when
// his own post is another; the human's pitch gains 5 x quality / 100 for
// each of them.
TEST_F(StaffCare, PitchCareIsTheQualityOfTheFirstFourGroundStaff)
{
    ASSERT_NE(H().GetSaveGameForClub(m_pClub), nullptr);
    m_pClub->m_wHomeGroundId = 0;  // no pitch items to help
    m_pClub->m_HomeRow.byPlayed = 0;
    m_pClub->m_pCountry->SetWeather(0);
    constexpr int kWear = -1;  // no match played, weather 0
    const std::vector<CStaffDatabase*> staff = SomeStaff(4);
    ASSERT_EQ(staff.size(), 4u);
    struct Case {
        const char* pszName;
        size_t nPlaced;
        std::vector<int> kinds;
        int nRating, nQuality, nGain;
    };
    const Case cases[] = {
        {"four ground staff rated 60", 4, {1, 1, 1, 1}, 60, 60, 12},
        {"a coach in a ground staff place counts a quarter", 4, {1, 1, 1, 0}, 60, (3 * 60 + 15) / 4, 9},
        {"two ground staff", 2, {1, 1}, 80, 80, 8},
        {"none", 0, {}, 60, 0, 0},
    };
    for (const Case& c : cases) {
        PlaceStaff(kGroundStaff,
                   std::vector<CStaffDatabase*>(staff.begin(), staff.begin() + static_cast<std::ptrdiff_t>(c.nPlaced)),
                   c.kinds, c.nRating);
        EXPECT_EQ(m_pClub->GetStaffQuality(kGroundStaff), c.nQuality) << c.pszName;
        int nCounted = -1;
        EXPECT_FLOAT_EQ(m_pClub->GetPitchCareFactor(nCounted), c.nQuality / 100.0f) << c.pszName;
        EXPECT_EQ(nCounted, static_cast<int>(c.nPlaced)) << c.pszName;
        m_pClub->m_byPitchCondition = 50;
        m_pClub->UpdatePitchCondition();
        EXPECT_EQ(m_pClub->m_byPitchCondition, 50 + kWear + c.nGain) << c.pszName;
    }
    // A member beyond the first empty place is not counted.
    PlaceStaff(kGroundStaff, staff, {1, 1, 1, 1}, 60);
    m_pClub->m_awStaffSlots[kGroundStaff][1] = 0;
    EXPECT_EQ(m_pClub->GetStaffQuality(kGroundStaff), 60);
    int nCounted = 0;
    m_pClub->GetPitchCareFactor(nCounted);
    EXPECT_EQ(nCounted, 1);
}

// In the first half of an injury the physiotherapists keep up a player's
// form as much as their quality; before the game goes live one of them has a
// long injury behind him at once and tells the human so.
TEST_F(StaffCare, PhysiotherapistsKeepUpFormAndClearALongInjuryBeforeTheGameGoesLive)
{
    const std::vector<CStaffDatabase*> staff = SomeStaff(1);
    ASSERT_EQ(staff.size(), 1u);
    CPlayerDatabase::s_fTrainingRate = 1.0f;
    CPlayerDatabase::s_fEffortCap = 6.0f;
    struct Case {
        const char* pszName;
        bool bPhysio, bLive;
        int nDays;
        bool bCleared, bLifted;
    };
    const Case cases[] = {
        {"a physio, live", true, true, 28, false, true},
        {"a physio, before the game is live", true, false, 28, true, true},
        {"a short injury stays", true, false, 14, false, true},
        {"no physio", false, false, 28, false, false},
    };
    int nPlayer = 0;
    for (const Case& c : cases) {
        PlaceStaff(kPhysio, c.bPhysio ? staff : std::vector<CStaffDatabase*>{}, {kPhysio}, 100);
        CPlayerDatabase* p = nullptr;
        int i = 0;
        for (CPlayerDatabase* q : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (!q->IsInjured() && i++ == nPlayer)
                p = q;
        ++nPlayer;
        ASSERT_NE(p, nullptr) << c.pszName;
        p->DoInjury(0, false);
        auto* pEntry = static_cast<INJURYENTRY*>(p->m_InjuryHistory.GetTail()->pData);
        pEntry->wDays = static_cast<uint16_t>(c.nDays);
        H().GetGameDate().GetYMD(pEntry->Date);
        // Passing halfway between a quarter of its target and the target.
        const int nAge = p->GetAge() - PERSON_AGE_CURVE_FIRST_AGE;
        const int nTarget = p->GetAttributeForAge(PLAYER_ATTRIBUTE_PASSING, nAge, 0) * 100;
        ASSERT_GE(nTarget, 400) << c.pszName;
        const int nBefore = nTarget * 5 / 8;
        p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING] = static_cast<uint16_t>(nBefore);
        const int nNewsBefore = NewsOfType(kNewsPhysioCleared);

        p->DevelopInjuredPlayer(c.bLive, nAge);

        EXPECT_EQ(!p->IsInjured(), c.bCleared) << c.pszName;
        EXPECT_EQ(NewsOfType(kNewsPhysioCleared) - nNewsBefore, c.bCleared ? 1 : 0) << c.pszName;
        if (c.bLifted)
            EXPECT_GT(p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING], nBefore) << c.pszName;
        else
            EXPECT_EQ(p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING], nBefore) << c.pszName;
    }
    // Past half of the injury the physio has nothing to keep up.
    PlaceStaff(kPhysio, staff, {kPhysio}, 100);
    CPlayerDatabase* p = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetTail()->pData);
    p->DoInjury(0, false);
    auto* pEntry = static_cast<INJURYENTRY*>(p->m_InjuryHistory.GetTail()->pData);
    pEntry->wDays = 28;
    CDate(H().GetGameDate().GetValue(), -14).GetYMD(pEntry->Date);
    const int nAge = p->GetAge() - PERSON_AGE_CURVE_FIRST_AGE;
    const int nBefore = p->GetAttributeForAge(PLAYER_ATTRIBUTE_PASSING, nAge, 0) * 100 * 5 / 8;
    p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING] = static_cast<uint16_t>(nBefore);
    p->DevelopInjuredPlayer(true, nAge);
    EXPECT_EQ(p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING], nBefore);
    EXPECT_TRUE(p->IsInjured());
}

// A goalless match rated 60 leaves a player's morale as it was while his
// club's fans are neutral, unless he plays for a human whose club stands in
// the bottom places of its table: then it costs him 10 / 2 points.
TEST_F(StaffCare, AHumansPlayersTakeAResultHarderInTheBottomPlaces)
{
    CClubDatabase* pComputer = nullptr;
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub)
            pComputer = pClub;
    ASSERT_NE(pComputer, nullptr);
    const int nClubs = m_pClub->m_pDivision->GetClubCount();
    struct Case {
        const char* pszName;
        int nPosition;
        int nHumanChange, nComputerChange;
    };
    const Case cases[] = {
        {"both at the top", 1, 0, 0},
        {"both in mid-table", nClubs / 2, 0, 0},
        {"both at the bottom", nClubs, -500, 0},
    };
    for (const Case& c : cases) {
        MATCHSIDERECORD sides[2];
        CClubDatabase* apClubs[2] = {m_pClub, pComputer};
        int anBefore[2] = {};
        for (int s = 0; s < 2; ++s) {
            apClubs[s]->m_byLeaguePosition = static_cast<uint8_t>(c.nPosition);
            apClubs[s]->m_nFanConfidence = 50;
            sides[s].pClub = apClubs[s];
            sides[s].nEntries = 1;
            sides[s].apPlayers[0] = static_cast<CPlayerDatabase*>(apClubs[s]->m_lstPlayers.GetHead()->pData);
            sides[s].aPlayed[0].bStarted = true;
            sides[s].aPlayed[0].nRating = 60;
            sides[s].apPlayers[0]->m_awAttributes[PLAYER_ATTRIBUTE_MORALE] = 5000;
            anBefore[s] = 5000;
        }
        RecordPlayersMatch(sides[0], sides[1], 0);
        EXPECT_EQ(sides[0].apPlayers[0]->m_awAttributes[PLAYER_ATTRIBUTE_MORALE] - anBefore[0], c.nHumanChange)
            << c.pszName;
        EXPECT_EQ(sides[1].apPlayers[0]->m_awAttributes[PLAYER_ATTRIBUTE_MORALE] - anBefore[1], c.nComputerChange)
            << c.pszName;
    }
}
