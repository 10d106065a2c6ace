// A human's training: plans shape his players, camps change the week's
// figures, and the training section of the .sav body.
#include "HumanWorld.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/humans/CHumanSlots.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

using namespace humans_test;

namespace {

// A fatal ASSERT needs a function returning void, so a failed save is recorded with EXPECT and the
// bytes written up to then still go back to the caller.
std::vector<uint8_t> SaveTraining(const CTrainingManager& training)
{
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    EXPECT_TRUE(training.Save(writer));
    return bytes;
}

// Builds a booking on the heap. The tests hand the pointer straight to AddTrainingCamp and do not
// delete it themselves.
TRAININGCAMP* MakeCamp(uint32_t dwId, const CDate& start, int nLength, int nKind, int nFacility, int nExtra)
{
    auto* pCamp = new TRAININGCAMP;
    // The id is stored as four bytes, lowest first, whatever the byte order of the machine: 0x51
    // becomes 51 00 00 00.
    for (int b = 0; b < 4; ++b)
        pCamp->abyBooking[b] = static_cast<uint8_t>(dwId >> (8 * b));
    pCamp->Start = start;
    pCamp->byLength = static_cast<uint8_t>(nLength);
    pCamp->byKind = static_cast<uint8_t>(nKind);
    pCamp->byFacility = static_cast<uint8_t>(nFacility);
    pCamp->byExtra = static_cast<uint8_t>(nExtra);
    return pCamp;
}

}  // namespace

TEST_F(HumanWorld, TheBuiltInPlansAreListedAndLoadedFromTheDataKit)
{
    ASSERT_GE(CTrainingManager::GetBuiltInPlanCount(), 4);
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    ASSERT_NE(training.GetCurrentPlan(), nullptr);
    EXPECT_STREQ(training.GetCurrentPlan()->szFile, "Normal") << "a new game trains on the normal plan";
    EXPECT_GT(training.GetPlannedActivityCount(), 0);
    EXPECT_EQ(CTrainingManager::FindPlan("weekoff"), CTrainingManager::FindPlan("WeekOff")) << "names ignore case";

    // The plan must not already carry today's date, or the date check after the load would prove
    // nothing.
    ASSERT_NE(training.GetPlanDate(), H().GetGameDate());
    training.LoadTrainingPlan(CTrainingManager::FindPlan("WeekOff"));
    EXPECT_EQ(training.GetPlannedActivityCount(), 0);
    EXPECT_EQ(training.GetPlanDate(), H().GetGameDate()) << "another plan is a change of the week";
    training.CalculateWeek(H().GetGameDate());
    EXPECT_EQ(training.GetWeekTotals()[TRAINING_TOTAL_MORALE].wSum, 4200) << "a week of rest is all rest";
    EXPECT_EQ(training.GetWeekTotals()[TRAINING_TOTAL_SHOOTING].wSum, 0);

    // A damaged plan file leaves the week as it was; a club plan is saved
    // and found again by the next listing.
    uint8_t abyWeek[TRAINING_WEEK_SLOTS];
    // A uniform week of 4s differs both from the week off and from the damaged file's body, so
    // slot 0 later tells which of them is in force.
    std::memset(abyWeek, 4, sizeof abyWeek);
    training.SetWeekPlan(abyWeek);
    EXPECT_EQ(training.GetPlanDate(), H().GetGameDate()) << "a changed week is dated today";
    // The length is given because the header holds a zero byte, at which a plain C string would
    // end. The body is 42 bytes of 1, so a wrongly accepted file would show 1 in slot 0 instead of
    // 4.
    WriteFile("Data/Saves/Broken.ctp", std::string("\x0f\x0f\x00\x02", 4) + std::string(42, '\1'));
    LogCapture log;
    // The file was written after the plans were last listed, so they are listed again before it is
    // looked up by name.
    CTrainingManager::ListPlans();
    training.LoadTrainingPlan(CTrainingManager::FindPlan("Broken"));
    EXPECT_TRUE(log.Contains("Unknown File Version!"));
    EXPECT_EQ(training.GetWeekPlan()[0], 4);
    ASSERT_NE(training.SaveTrainingPlan("Hard Week", nullptr), nullptr);
    // Listing again makes the lookup depend on the file on disk, not on an entry left behind by
    // the save.
    CTrainingManager::ListPlans();
    const TRAININGPLAN* pSaved = CTrainingManager::FindPlan("hard week");
    ASSERT_NE(pSaved, nullptr);
    EXPECT_EQ(pSaved->byBuiltIn, 0);
    // Zeroed first, so a read that filled nothing could not pass for the week of 4s.
    uint8_t abyRead[TRAINING_WEEK_SLOTS] = {};
    ASSERT_TRUE(CTrainingManager::ReadPlanFile("Data\\Saves\\Hard Week.ctp", abyRead));
    EXPECT_EQ(0, std::memcmp(abyRead, abyWeek, sizeof abyWeek));
    EXPECT_EQ(training.SaveTrainingPlan("../escape", nullptr), nullptr) << "a plan name is a plain file name";
    // A built-in plan is not overwritten, and a plan that cannot be written
    // is not listed as saved.
    const int nPlans = CTrainingManager::GetPlans().GetCount();
    // The lower-case spelling must be refused too, as plan names ignore case. The week in memory
    // is still all 4s, so an overwritten Normal.ptp would compare equal to abyWeek below.
    EXPECT_EQ(training.SaveTrainingPlan("normal", nullptr), nullptr);
    ASSERT_TRUE(CTrainingManager::ReadPlanFile("Data\\Training\\Normal.ptp", abyRead));
    EXPECT_NE(0, std::memcmp(abyRead, abyWeek, sizeof abyWeek));
    // Without the folder the plan cannot be written. This comes last because it also deletes the
    // saved "Hard Week". The count taken before both refused saves must still hold afterwards.
    std::filesystem::remove_all("Data/Saves");
    EXPECT_EQ(training.SaveTrainingPlan("Lost Week", nullptr), nullptr);
    EXPECT_EQ(CTrainingManager::FindPlan("Lost Week"), nullptr);
    EXPECT_EQ(CTrainingManager::GetPlans().GetCount(), nPlans);
}

// The same squad trains a season twice from the same start, once on each
// plan: the attacking plan leaves better shooting, the defensive one better
// tackling.
TEST_F(HumanWorld, TwoPlansOnTwinSquadsMoveDevelopmentTheirOwnWay)
{
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    ASSERT_GT(m_pClub->GetStaffCount(0), 0) << "the club has coaches";
    // The pointers are collected once, so all seasons develop the players in the same order and
    // draw random numbers in the same order.
    std::vector<CPlayerDatabase*> players;
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        players.push_back(p);
    ASSERT_GE(players.size(), 15u);
    std::map<CPlayerDatabase*, std::vector<uint16_t>> start;
    for (CPlayerDatabase* p : players)
        start[p].assign(std::begin(p->m_awAttributes), std::end(p->m_awAttributes));
    // Morale is kept by staff place and read back by the same index, which relies on the number of
    // staff staying the same between seasons.
    std::vector<uint8_t> morale;
    for (int i = 0; i < m_pClub->GetStaffCount(0); ++i)
        morale.push_back(H().GetStaffFromID(m_pClub->m_awStaffSlots[0][i])->m_byMorale);
    const CDate firstDay = H().GetGameDate();

    // Plays one season from the saved start: attributes, staff morale, date and random seed are
    // put back first, so that the plan is the intended difference between runs.
    auto season = [&](const char* pszPlan) {
        for (CPlayerDatabase* p : players)
            std::copy(start[p].begin(), start[p].end(), p->m_awAttributes);
        for (int i = 0; i < m_pClub->GetStaffCount(0); ++i)
            H().GetStaffFromID(m_pClub->m_awStaffSlots[0][i])->m_byMorale = morale[static_cast<size_t>(i)];
        H().SetGameDate(firstDay);
        // The same seed starts the same sequence of random numbers for each plan.
        plat::srand(77);
        // The plan is selected first because the load below takes its argument from
        // GetCurrentPlan. That returns a const pointer while LoadTrainingPlan wants a mutable one,
        // hence the cast.
        training.SetCurrentPlan(CTrainingManager::FindPlan(pszPlan));
        training.LoadTrainingPlan(const_cast<TRAININGPLAN*>(training.GetCurrentPlan()));
        for (int nWeek = 0; nWeek < 40; ++nWeek) {
            // The second argument is a number of days to add, so the first training falls a week
            // after firstDay.
            H().SetGameDate(CDate(H().GetGameDate().GetValue(), 7));
            // The club's weekly step sets the training figures shared by all players in
            // CPlayerDatabase, so it has to run before the players develop.
            m_pClub->DoWeeklyTraining(training);
            for (CPlayerDatabase* p : players)
                p->DevelopPlayer(false, false);
        }
        // The squad's shooting and tackling after the season.
        std::pair<long, long> sums{0, 0};
        for (CPlayerDatabase* p : players) {
            sums.first += p->m_awAttributes[PLAYER_ATTRIBUTE_SHOOTING];
            sums.second += p->m_awAttributes[PLAYER_ATTRIBUTE_TACKLING];
        }
        return sums;
    };
    const auto attacking = season("Offensive");
    const auto defending = season("Defensive");
    // The seasons are compared with each other, not with fixed totals, so the check does not
    // depend on exact development figures.
    EXPECT_GT(attacking.first, defending.first);
    EXPECT_GT(defending.second, attacking.second);
    // A season of weeks off lets the playing skills slip against work.
    const auto resting = season("WeekOff");
    // Rest is measured against the plan that favours the skill less: shooting against the
    // defensive season, tackling against the attacking one. Even that lighter work must beat no
    // work.
    EXPECT_LT(resting.first, defending.first);
    EXPECT_LT(resting.second, attacking.second);
}

TEST_F(HumanWorld, ACampCoversItsDaysAndSetsTheWeeksFactors)
{
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    const CDate start(1999, 8, 2);
    training.AddTrainingCamp(MakeCamp(0x51, start, 7, 2, 2, 0));
    // Three days from 6 September end on the 8th, which the last clash case below uses. As the
    // second booking, this camp has index 1.
    training.AddTrainingCamp(MakeCamp(0x52, CDate(1999, 9, 6), 3, 0, 0, 1));
    EXPECT_EQ(training.FindCamp(0x52)->Start, CDate(1999, 9, 6));
    EXPECT_EQ(training.FindCamp(0x53), nullptr);
    // Comparing pointers shows that the root returns the very same booking, not a copy of it.
    EXPECT_EQ(H().Humans().GetTrainingCampFromID(0x51), training.FindCamp(0x51)) << "the root finds a human's booking";

    // The camp's seven days clash with a cup date; the day after does not.
    int nIndex = -1;
    struct Case {
        CDate day;
        bool bClash;
        int nIndex;
    };
    // The cases sit on the edges of the first camp: seven days from 2 August run to the 8th
    // inclusive, so the 1st and the 9th are free.
    for (const Case& c : {Case{CDate(1999, 8, 1), false, -1}, Case{start, true, 0}, Case{CDate(1999, 8, 8), true, 0},
                          Case{CDate(1999, 8, 9), false, -1}, Case{CDate(1999, 9, 8), true, 1}}) {
        // Reset for each case, so an index left by the previous clash cannot pass for a result of
        // this one.
        nIndex = -1;
        EXPECT_EQ(training.FindClashingCamp(c.day, 0, &nIndex), c.bClash) << c.day.GetDay() << "/" << c.day.GetMonth();
        EXPECT_EQ(nIndex, c.nIndex);
    }

    // A week in the camp: kind 2 trains harder (threshold 1.0, cap 7.0) and
    // the best facility with the first extra earns both bonuses each day.
    training.CalculateWeek(start);
    // 0.14285715 is one seventh: daily values are summed and averaged over the week. Seven camp
    // days at 1.0 give 1.0, and the cap below gives 7.0 in the same way.
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fFactorA, 7 * 1.0f * 0.14285715f);
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fFactorB, 7 * 7.0f * 0.14285715f);
    // The daily points are percentages: 8 + 4 + 4 = 16 on all seven days averages to 0.16, and the
    // 8 + 4 of the second bonus to 0.12.
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fCampBonusA, 7 * (8 + 4 + 4) * 0.14285715f * 0.01f);
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fCampBonusB, 7 * (8 + 4) * 0.14285715f * 0.01f);
    // Two days of a week in it.
    training.CalculateWeek(CDate(1999, 7, 28));
    // The week runs forward from the date given, 28 July to 3 August. Five days at the plain 1.5
    // and two camp days at 1.0 make 9.5 / 7, about 1.357.
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fFactorA, (5 * 1.5f + 2 * 1.0f) * 0.14285715f);
    // No camp: the plain week.
    training.CalculateWeek(CDate(1999, 10, 4));
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fFactorA, 1.5f);
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fFactorB, 6.0f);
    EXPECT_FLOAT_EQ(CTrainingManager::GetFactors().fCampBonusA, 0.0f);

    // The weekly step takes the camp week into player development.
    H().SetGameDate(CDate(1999, 8, 9));
    m_pClub->DoWeeklyTraining(training);
    EXPECT_FLOAT_EQ(CPlayerDatabase::s_fEffortThreshold, 7 * 1.0f * 0.14285715f);
    EXPECT_GT(CPlayerDatabase::s_fTrainingRate, 0.3f);

    // Removal goes by list index, not by booking id. Index 0 is booking 0x51, and 0x52 remains.
    training.RemoveTrainingCamp(0);
    EXPECT_EQ(training.FindCamp(0x51), nullptr);
    EXPECT_EQ(training.GetCampCount(), 1);
}

TEST_F(HumanWorld, DelegationPicksThePlanAndTheIndividualSplits)
{
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    const CPlayerDatabase* pFirst = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    // The pointer is kept through the three weeks below, so the checks rely on the weekly step
    // changing this entry in place.
    const INDIVIDUALTRAINING* pEntry = training.FindPlayerEntry(pFirst->m_idPerson);
    ASSERT_NE(pEntry, nullptr) << "every squad player has his split";
    EXPECT_EQ(pEntry->abyAreas[0], 11);
    EXPECT_EQ(pEntry->wTicks, 65535);

    struct Case {
        uint8_t byDelegation;
        const char* pszPlan;
    };
    for (const Case& c : {Case{1, "Offensive"}, Case{2, "Normal"}, Case{3, "Defensive"}}) {
        m_pHuman->SetDelegation(SAVEGAME_DELEGATION_TRAINING, c.byDelegation);
        m_pClub->DoWeeklyTraining(training);
        EXPECT_STREQ(training.GetCurrentPlan()->szFile, c.pszPlan);
        // The split is read again after each weekly step. Its areas are percentages of one effort,
        // so they must add up to 100 whichever style was applied.
        int nSum = 0;
        for (uint8_t by : pEntry->abyAreas)
            nSum += by;
        EXPECT_EQ(nSum, 100) << "a style row shares out the whole effort";
    }
    LogCapture log;
    // Style 7 is outside the three tried above. DoDelegate is called directly, so the message
    // comes from it and not from another part of the weekly step.
    m_pHuman->SetDelegation(SAVEGAME_DELEGATION_TRAINING, 7);
    training.DoDelegate();
    EXPECT_TRUE(log.Contains("[CTrainingManager::DoDelegate] Unknown Delegation Style"));
}

TEST_F(HumanWorld, TheTrainingSectionRoundTripsAndRefusesDamage)
{
    CTrainingManager& training = m_pHuman->GetTrainingManager();
    training.AddTrainingCamp(MakeCamp(0x77, CDate(1999, 8, 2), 5, 1, 1, 2));
    uint8_t abyWeek[TRAINING_WEEK_SLOTS];
    // Cycling through the activity kinds makes neighbouring slots differ, so a shifted or
    // misplaced byte shows up where a uniform week would hide it.
    for (int i = 0; i < TRAINING_WEEK_SLOTS; ++i)
        abyWeek[i] = static_cast<uint8_t>(i % TRAINING_ACTIVITY_KINDS);
    // The date is set before SetWeekPlan because that call stamps the plan with today's date,
    // which must come back as 20 July after loading.
    H().SetGameDate(CDate(1999, 7, 20));
    training.SetWeekPlan(abyWeek);
    // A null plan makes the club's own plan current, the case in which the loader has no plan file
    // to look for.
    training.SetCurrentPlan(nullptr);
    training.UpdateEmphasisFlags();
    const std::vector<uint8_t> bytes = SaveTraining(training);
    // The parts add up to 1875 bytes. The last 16 are the single camp booked above and the 4
    // before them the camp count, so another camp would lengthen the section.
    EXPECT_EQ(bytes.size(), 80u + 42 + 1600 + 1 + 4 + 42 + 81 + 1 + 4 + 4 + 16u);

    CSaveGame other;
    CBinaryReader reader(bytes);
    ASSERT_TRUE(other.GetTrainingManager().Load(reader));
    // Saving the loaded copy again and comparing all bytes covers the whole section without naming
    // its fields.
    EXPECT_EQ(SaveTraining(other.GetTrainingManager()), bytes);
    EXPECT_EQ(other.GetTrainingManager().GetCurrentPlan(), &other.GetTrainingManager().GetClubPlan())
        << "the club's own plan stays current though no file holds it";
    EXPECT_EQ(other.GetTrainingManager().GetPlanDate(), CDate(1999, 7, 20));

    // A named plan that has gone falls back to "Normal".
    std::vector<uint8_t> gone = bytes;
    // The section starts with the plan name. Eleven bytes are the ten letters and the closing
    // zero, which cuts off whatever is left of the old name.
    std::memcpy(gone.data(), "NoSuchPlan", 11);
    CBinaryReader goneReader(gone);
    ASSERT_TRUE(other.GetTrainingManager().Load(goneReader));
    EXPECT_STREQ(other.GetTrainingManager().GetCurrentPlan()->szFile, "Normal");

    struct Damage {
        const char* pszWhat;
        size_t nOffset;
        uint8_t byValue;
        size_t nCut;
    };
    // Counted back from the end: one 16-byte camp, then the 4-byte count, which puts the count at
    // offset 1855.
    const size_t nCampCount = bytes.size() - 16 - 4;
    // Offset 80 is the first week slot, just after the name field. With the low byte first, a 1 in
    // the count's second byte turns 1 camp into 257, with only 16 bytes to read. Cutting 9 bytes
    // leaves 7 of the camp's 16.
    for (const Damage& d : {Damage{"an activity kind off the table", 80, 12, 0},
                            Damage{"a camp count beyond the bytes", nCampCount + 1, 1, 0},
                            Damage{"a section cut short", 0, 0, 9}}) {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.end() - static_cast<long>(d.nCut));
        // A case either cuts the section or changes one byte. When it cuts, its offset and value
        // are not used.
        if (d.nCut == 0)
            damaged[d.nOffset] = d.byValue;
        CBinaryReader damagedReader(damaged);
        EXPECT_FALSE(other.GetTrainingManager().Load(damagedReader)) << d.pszWhat;
    }
}

// A week when the assistants have nothing to do: their post writes one
// idle letter, not one from each of them. The training week's letter names
// the first of them; with the training left to an assistant, the staff
// review's names the first one unhappy enough to write, and nobody writes
// while all are content. Each case is four weeks on from the last, when the
// post may write again.
TEST_F(HumanWorld, IdleAssistantsWriteOneLetterForTheirPost)
{
    // A handful of players for the assistants and a week of rest.
    while (m_pClub->m_lstYouths.GetCount() > 0) {
        // Taking the head works only because RemoveYouth unlinks it. The ASSERT ends the test if
        // it refuses, as the loop would otherwise never finish. The removed youth is then deleted
        // here.
        auto* pYouth = static_cast<CYouthDatabase*>(m_pClub->m_lstYouths.GetHead()->pData);
        ASSERT_TRUE(m_pClub->RemoveYouth(pYouth));
        delete pYouth;
    }
    while (m_pClub->m_lstPlayers.GetCount() > 6)
        ASSERT_TRUE(
            m_pClub->RemovePlayer(static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetTail()->pData), false));
    // Collected in the order of the staff places, so index 0 is the first assistant, the one the
    // letter of the training week must name. Other kinds of staff in the same department are left
    // out.
    std::vector<CStaffDatabase*> assistants;
    for (int nPlace = 0; nPlace < m_pClub->GetStaffCount(0); ++nPlace)
        if (CStaffDatabase* pStaff = H().GetStaffFromID(m_pClub->m_awStaffSlots[0][nPlace]))
            if (pStaff->m_byKind == 0)
                assistants.push_back(pStaff);
    ASSERT_GE(assistants.size(), 2u) << "the club starts with several assistant managers";
    // Letters about idleness need an underused post, so this is checked before any case runs.
    ASSERT_EQ(m_pClub->GetStaffWorkloadStatus(0, m_pClub->GetStaffCount(0)), 2) << "the assistants are underused";
    // Returns the staff id named by each idle letter dated today. The date check keeps letters
    // from earlier cases out of the count.
    const auto idleLetters = [this] {
        std::vector<uint32_t> writers;
        for (const CNewsItem* pItem : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
            if (pItem->GetType() == 6 && pItem->GetDate() == H().GetGameDate())
                writers.push_back(pItem->GetSlot(NEWS_SLOT_STAFF));
        return writers;
    };

    const struct {
        const char* pszWhat;
        uint8_t byDelegation;
        uint8_t byFirstMorale;  // the others are unhappy (5) or content (90)
        uint8_t byOthersMorale;
        int nWriter;  // index into the assistants, -1 for no letter
    } cases[] = {
        {"the training week writes, about the first", 0, 5, 5, 0},
        {"the review writes, from the first unhappy one", 1, 90, 5, 1},
        {"all content: the review writes nothing", 1, 90, 90, -1},
    };
    CDate monday(1999, 8, 9);
    for (const auto& c : cases) {
        m_pHuman->SetDelegation(SAVEGAME_DELEGATION_TRAINING, c.byDelegation);
        for (size_t i = 0; i < assistants.size(); ++i)
            assistants[i]->m_byMorale = i == 0 ? c.byFirstMorale : c.byOthersMorale;
        // Loaded again for each case, because a delegated week picks a plan of its own and could
        // leave the club training.
        m_pHuman->GetTrainingManager().LoadTrainingPlan(CTrainingManager::FindPlan("WeekOff"));
        // The date must be set before the step, as the letters are later matched against the
        // current game date.
        H().SetGameDate(monday);
        m_pClub->ClubPeriodicStep(true);
        const std::vector<uint32_t> writers = idleLetters();
        if (c.nWriter < 0) {
            EXPECT_TRUE(writers.empty()) << c.pszWhat;
        } else {
            // Exactly one letter is required. In the first case all the assistants are unhappy, so
            // one from each of them would show up here.
            ASSERT_EQ(writers.size(), 1u) << c.pszWhat;
            EXPECT_EQ(writers[0], assistants[static_cast<size_t>(c.nWriter)]->GetId()) << c.pszWhat;
        }
        // The cases fall on 9 August, 6 September and 4 October, all Mondays.
        monday = CDate(monday.GetValue(), 28);
    }
}
