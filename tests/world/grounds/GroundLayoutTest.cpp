// Stadiums generated on the ground plan: stands from the tables, seats that
// add up, nothing overlapping, the same draws giving the same stadium.
#include "../humans/HumanWorld.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/grounds/CGroundBook.h"
#include "world/grounds/CStadiumTables.h"
#include "world/grounds/StadiumTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A rectangle in cells of the ground plan: x and y are its first column and row, w and h its size,
// so it covers x to x + w - 1.
struct RECT {
    int x, y, w, h;
};

// The edges count as half open, so rectangles that merely touch do not overlap. With a 3 x 3 piece
// at column 5, a neighbour at column 8 fails 8 < 5 + 3 and passes as clear.
bool Overlaps(const RECT& a, const RECT& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Gives the tests below a loaded starting world. GoogleTest builds a new fixture object for each
// test, so grounds generated or a climate changed in one test do not reach the next.
class GroundWorld : public ::testing::Test {
protected:
    // The members are constructed before this runs, so m_folder is already in place when the world
    // loads.
    void SetUp() override
    {
        m_handler = humans_test::LoadStartingWorld();
        // A fatal failure in SetUp skips the test body, so H() is not reached with a null handler.
        ASSERT_NE(m_handler, nullptr) << "the generated starting world did not load";
    }
    CDatabaseHandler& H() { return *m_handler; }

    // Checks one generated ground; failures name the ground.
    void CheckGround(const CGroundDatabase& ground)
    {
        SCOPED_TRACE(ground.GetName());
        // Holds the stands and facilities met so far. Each newcomer is compared with those before
        // it, so each pair is tested once, stand against facility included.
        std::vector<RECT> rects;
        int nSeats = 0, nStands = 0, nFacilities = 0;
        std::vector<int> facilityKinds;
        int64_t nTableCapacity = 0;
        for (const CComponentDatabase* p : ground.GetComponents().Items<CComponentDatabase>()) {
            // Checked first because everything below reads the specific data as offsets, sizes and
            // table keys.
            ASSERT_TRUE(IsComponentDataValid(p->GetMainType(), p->GetSubType(), p->GetSpecificData()));
            if (p->GetMainType() == COMPONENT_FACILITY) {
                ++nFacilities;
                RECT r{};
                ASSERT_TRUE(CGroundDatabase::GetComponentRect(p->GetMainType(), p->GetSubType(),
                                                              p->GetSpecificData(), r.x, r.y, r.w, r.h));
                for (const RECT& other : rects)
                    EXPECT_FALSE(Overlaps(r, other)) << "facility " << int(p->GetSubType()) << " overlaps";
                // No failure count is passed here. With a count that has already reached 1025 the
                // check answers true even away from a road, as FacilityPositionAndRoadChecks
                // shows.
                EXPECT_TRUE(CGroundDatabase::CheckIfFacilityComponentNearRoad(p->GetSpecificData(), nullptr));
                rects.push_back(r);
                // Each kind once, in the smallest size the table has for it.
                const int nKind = p->GetSubType();
                EXPECT_EQ(std::count(facilityKinds.begin(), facilityKinds.end(), nKind), 0) << "facility " << nKind;
                facilityKinds.push_back(nKind);
                // The FACILITY_KIND slot holds the size built. A facility in size 2 passes if the
                // table has no record for sizes 0 and 1; for size 0 the loop has nothing to check.
                for (int nSmaller = 0; nSmaller < p->GetSpecificData()[FACILITY_KIND]; ++nSmaller)
                    EXPECT_EQ(H().GetFacilityTableRecord(nKind, nSmaller), nullptr)
                        << "facility " << nKind << " built in size " << int(p->GetSpecificData()[FACILITY_KIND]);
            }
            if (!p->IsStand())
                continue;
            ++nStands;
            // The four keys together select one table row. Its cost must be the stand's value, and
            // its capacity is the room available, which may differ from the seats actually given
            // to the stand.
            const STANDTABLERECORD* pRow =
                H().GetStandTableRecord(p->GetStandSide(), p->GetSubType(), p->GetStandSize(), p->GetStandQuality());
            ASSERT_NE(pRow, nullptr) << "side " << p->GetStandSide();
            EXPECT_EQ(p->GetValue(), pRow->dwCost);
            nTableCapacity += pRow->dwCapacity;
            nSeats += p->GetStandSeats();
            RECT r{};
            ASSERT_TRUE(CGroundDatabase::GetComponentRect(p->GetMainType(), p->GetSubType(), p->GetSpecificData(),
                                                          r.x, r.y, r.w, r.h));
            for (const RECT& other : rects)
                EXPECT_FALSE(Overlaps(r, other)) << "stand on side " << p->GetStandSide() << " overlaps";
            rects.push_back(r);
            // Each stand keeps clear of the pitch and of the road ring.
            const CGroundDatabase empty;
            // A ground without components is asked, so a clash can come only from the pitch, the
            // road or the plan's edge and not from this stand or its neighbours. The surround flag
            // is left out: standing close to the pitch is allowed.
            EXPECT_FALSE(empty.IsAreaOccupied(r.x, r.y, r.w, r.h, CGroundDatabase::AREA_INSIDE_PLAN, nullptr, nullptr))
                << "stand on side " << p->GetStandSide() << " is on the pitch or the road";
        }
        ASSERT_GT(nStands, 0);
        // One of each of the eight facility kinds; the plan has room for them all.
        EXPECT_EQ(nFacilities, 8);
        // The seats must add up exactly, so whatever is lost in rounding the shares has to be
        // given to some stand.
        EXPECT_EQ(nSeats, ground.GetCapacity());
        // A small ground stops adding stands once their room covers its capacity.
        if (ground.GetCapacity() < 17800 && nStands < STAND_SIDES) {
            EXPECT_GE(nTableCapacity, ground.GetCapacity());
        }
    }

    std::unique_ptr<CDatabaseHandler> m_handler;
    CurrentFolder m_folder{BRELLOX_GAME_DIR};
};

TEST_F(GroundWorld, EveryStartingGroundGetsAStadiumThatFitsItsCapacity)
{
    // A fixed seed makes a failing ground fail again on the next run.
    plat::srand(4242);
    ASSERT_GT(H().Grounds().GetGroundCount(), 0);
    int nChecked = 0;
    for (CGroundDatabase* pGround : H().Grounds().GetGrounds().Items<CGroundDatabase>()) {
        // A layout of zero names no stand on any side, so the generator has to choose the stands
        // itself. StandLayoutChoosesTierAndRoofPerSide covers a layout set beforehand.
        ASSERT_EQ(pGround->GetStandLayout(), 0u);
        ASSERT_EQ(pGround->GetComponentCount(), 0);
        // Stands go up before facilities, whose draws skip occupied cells and so have to find the
        // stands already in the component list.
        pGround->GenerateGroundStadiums();
        pGround->GenerateGroundFacilities();
        CheckGround(*pGround);
        ++nChecked;
        // An ASSERT inside CheckGround returns from that method alone, so the loop has to ask for
        // it and stop. Plain EXPECT failures let the remaining grounds be checked.
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(nChecked, H().Grounds().GetGroundCount());
}

// Turns a ground into rows of numbers that can be compared with ==. Column 0 is the main type and
// column 1 the sub type, which later tests rely on. Rows keep the list order, so the same
// components in another order count as different.
std::vector<std::vector<uint32_t>> Describe(const CGroundDatabase& ground)
{
    std::vector<std::vector<uint32_t>> out;
    for (const CComponentDatabase* p : ground.GetComponents().Items<CComponentDatabase>()) {
        std::vector<uint32_t> row{p->GetMainType(), p->GetSubType(), p->GetValue(), p->GetMaintenanceCost()};
        // The length of the specific data depends on the main type, so just that many bytes are
        // read.
        for (int i = 0; i < GetComponentDataSize(p->GetMainType()); ++i)
            row.push_back(p->GetSpecificData()[i]);
        out.push_back(row);
    }
    return out;
}

TEST_F(GroundWorld, SameSeedGivesTheSameStadium)
{
    const CGroundDatabase* pModel = nullptr;
    // The last match is kept. An owner is required because the grounds built below are given the
    // model's owner.
    for (const CGroundDatabase* pGround : H().Grounds().GetGrounds().Items<CGroundDatabase>())
        if (pGround->GetOwner() && pGround->GetCapacity() >= 10000 && pGround->GetCapacity() < 25000)
            pModel = pGround;
    ASSERT_NE(pModel, nullptr);
    // Copies the number, capacity and owner to a fresh ground and seeds right before generating,
    // so no other draw comes between the seed and the stadium.
    auto make = [&](unsigned nSeed) {
        auto pGround = std::make_unique<CGroundDatabase>();
        pGround->SetID(pModel->GetID());
        pGround->SetCapacity(pModel->GetCapacity());
        pGround->SetOwner(pModel->GetOwner());
        plat::srand(nSeed);
        pGround->GenerateGroundStadiums();
        pGround->GenerateGroundFacilities();
        return pGround;
    };
    const auto a = make(77), b = make(77);
    // Without this, two grounds that both generated nothing would pass as equal.
    EXPECT_FALSE(Describe(*a).empty());
    EXPECT_EQ(Describe(*a), Describe(*b));
    // Different draws change the roofs or the pitch items of some seed.
    bool bDiffers = false;
    // One seed may happen to give the same stadium as seed 77, so up to 19 are tried, ending at
    // the first difference.
    for (unsigned nSeed = 1; nSeed < 20 && !bDiffers; ++nSeed)
        bDiffers = Describe(*make(nSeed)) != Describe(*a);
    EXPECT_TRUE(bDiffers);
}

// A club's details show its ground built before the clubs are chosen, and a
// world loaded again builds it anew: its pitch features must come out the
// same whatever the game's draws stand at.
TEST_F(GroundWorld, AGroundsPitchFeaturesAreTheSameInEveryGame)
{
    // Keeps just the pitch item rows of Describe. Stands and facilities are left out, since the
    // game's draws may change those.
    auto features = [](const CGroundDatabase& ground) {
        std::vector<std::vector<uint32_t>> out;
        for (const auto& row : Describe(ground))
            if (row[0] == COMPONENT_PITCH_ITEM)
                out.push_back(row);
        return out;
    };
    // Seeds the shared sequence with a given state, as if a game had reached that point, then
    // builds a fresh ground with the model's number, capacity and owner.
    auto build = [](const CGroundDatabase& model, unsigned nGameState) {
        auto pGround = std::make_unique<CGroundDatabase>();
        pGround->SetID(model.GetID());
        pGround->SetCapacity(model.GetCapacity());
        pGround->SetOwner(model.GetOwner());
        plat::srand(nGameState);
        pGround->GenerateGroundStadiums();
        pGround->GenerateGroundFacilities();
        return pGround;
    };
    const auto isHeating = [](const std::vector<uint32_t>& row) {
        constexpr uint32_t kHeating = 12;
        return row[1] == kHeating;
    };
    int nGrounds = 0, nHeated = 0;
    for (const CGroundDatabase* pModel : H().Grounds().GetGrounds().Items<CGroundDatabase>()) {
        if (!pModel->GetOwner())
            continue;
        // State 11 gives the reference; the three other states must reproduce its rows exactly, in
        // the same order.
        const auto first = features(*build(*pModel, 11));
        for (unsigned nGameState : {12u, 4242u, 123456789u})
            EXPECT_EQ(features(*build(*pModel, nGameState)), first) << pModel->GetName() << " at " << nGameState;
        ++nGrounds;
        // The any_of result adds 0 or 1, so a ground is counted once.
        nHeated += std::any_of(first.begin(), first.end(), isHeating);
    }
    ASSERT_GT(nGrounds, 0);
    // Still a chance by ground: some have the heating, some not.
    EXPECT_GT(nHeated, 0);
    EXPECT_LT(nHeated, nGrounds);
}

// The stand layout packs four bits a side, with side n at bit 4 * n: side 4 sits at bit 16 and
// side 6 at bit 24. The roof layout has one bit a side, so 0x41 sets bits 0 and 6.
TEST_F(GroundWorld, StandLayoutChoosesTierAndRoofPerSide)
{
    CGroundDatabase ground;
    ground.SetID(900);
    ground.SetCapacity(30000);
    // Side 0 value 2 (tier 0), side 4 value 5 (tier 1), side 2 value 8 (tier 2), side 6 value 10 (tier 3);
    // the corners have none. Roofs on sides 0 and 6.
    ground.SetStandLayout(0x2u | (0x5u << 16) | (0x8u << 8) | (0xAu << 24));
    ground.SetRoofLayout(0x41);
    ground.GenerateGroundStadiums();
    // Four components and no more: a side whose four bits are zero gets no stand, and no
    // facilities were generated here.
    ASSERT_EQ(ground.GetComponentCount(), 4);
    const struct {
        int nSide, nKind;
        bool bRoof;
    } expected[] = {{0, 0, true}, {2, 2, false}, {4, 1, false}, {6, 3, true}};
    for (const auto& e : expected) {
        const CComponentDatabase* p = ground.GetStandOnSide(e.nSide);
        ASSERT_NE(p, nullptr) << "side " << e.nSide;
        EXPECT_EQ(p->GetSubType(), e.nKind) << "side " << e.nSide;
        EXPECT_EQ(p->GetStandRoof() != 0, e.bRoof) << "side " << e.nSide;
    }
    // Long sides weigh 4, ends 3: 30000 / 14 a share; what rounding leaves
    // goes to the last stand made (side 2).
    int nSum = 0;
    for (const CComponentDatabase* p : ground.GetComponents().Items<CComponentDatabase>())
        nSum += p->GetStandSeats();
    EXPECT_EQ(nSum, 30000);
    // The weights are 4 + 4 + 3 + 3 = 14, so a share is about 2142.86. Four shares cut down to
    // 8571 and three to 6428.
    EXPECT_EQ(ground.GetStandOnSide(0)->GetStandSeats(), static_cast<int>(30000.0 / 14 * 4));
    EXPECT_EQ(ground.GetStandOnSide(6)->GetStandSeats(), static_cast<int>(30000.0 / 14 * 3));
    // Side 2 would get 6428 as well, but takes what is left: 30000 - 17142 - 6428 = 6430.
    EXPECT_EQ(ground.GetStandOnSide(2)->GetStandSeats(), 30000 - 2 * 8571 - 6428);
}

TEST_F(GroundWorld, EveryStandALayoutNamesHasSectionsToSell)
{
    // Each of the ten values on side 0 alone: the stand it builds must split
    // into tiers with seats, or its club sells no tickets there.
    for (uint32_t nValue = 1; nValue <= 10; ++nValue) {
        CGroundDatabase ground;
        ground.SetID(901);
        ground.SetCapacity(20000);
        ground.SetStandLayout(nValue);
        ground.GenerateGroundStadiums();
        const CComponentDatabase* p = ground.GetStandOnSide(0);
        ASSERT_NE(p, nullptr) << "value " << nValue;
        // Asked separately because a stand without tiers would leave the loop below with nothing
        // to check.
        EXPECT_GT(p->GetNumberOfTiers(), 0) << "value " << nValue << " size " << int(p->GetSpecificData()[STAND_SIZE]);
        for (int nTier = 0; nTier < p->GetNumberOfTiers(); ++nTier)
            EXPECT_GT(p->GetSectionSeats(nTier), 0) << "value " << nValue << " tier " << nTier;
    }
}

TEST_F(GroundWorld, FacilityWithNoRoomLeftIsDroppedAndLogged)
{
    CGroundDatabase ground;
    ground.SetID(901);
    ground.SetName("Crowded Lane");
    plat::srand(5);
    // Fill the plan with the biggest facility until one no longer fits.
    LogCapture log;
    int nPlaced = 0;
    // The limit of 40 ends the loop even if placing never fails; the assertion after it then
    // reports that the plan was not filled.
    while (nPlaced < 40 && ground.PlaceNewFacility(10, 2))
        ++nPlaced;
    ASSERT_LT(nPlaced, 40);
    EXPECT_GT(nPlaced, 0);
    // The refused facility must not stay in the component list.
    EXPECT_EQ(ground.GetComponentCount(), nPlaced);
    // The ground has no owner and was given no capacity, which is why the club and country are
    // blank and the capacity reads 0.
    EXPECT_TRUE(log.Contains("[CGroundDatabase::GenerateGroundFacilities] Facility Position Failure: Owner Club , "
                             "Country , Ground Name Crowded Lane, Capacity 0"));
}

// The place the draws would find by asking IsAreaOccupied of each in turn, and
// the sequence's state after them; false when the tries run out.
bool FirstFreeDrawByARoad(const CGroundDatabase& ground, int nW, int nH, RECT& place)
{
    // Both checks below add to this one count, as the placing code's limit covers refusals of
    // either sort. A draw adds at most one, since the road is asked about only when the area is
    // free.
    int nFailures = 0;
    while (nFailures < 1025) {
        // x is drawn before y, and both on every try. Swapping them or skipping one would give
        // other places and leave the sequence in another state.
        const int x = plat::rand() % (CGroundDatabase::PLAN_WIDTH - nW);
        const int y = plat::rand() % (CGroundDatabase::PLAN_HEIGHT - nH);
        if (ground.IsAreaOccupied(x, y, nW, nH,
                                  CGroundDatabase::AREA_PITCH_SURROUND | CGroundDatabase::AREA_INSIDE_PLAN, nullptr,
                                  &nFailures))
            continue;
        // The road check takes the last cell, not the size, hence the - 1: a piece 4 wide at
        // column 10 ends at 13.
        if (CGroundDatabase::CheckIfFacilityComponentNearRoad(x, y, x + nW - 1, y + nH - 1, &nFailures)) {
            place = {x, y, nW, nH};
            return true;
        }
    }
    return false;
}

// Compares PlaceNewFacility with the slow search above. Both start from the same random state and
// must agree on success, place and the state left behind.
TEST_F(GroundWorld, AFacilityGoesWhereTheFirstFreeDrawByARoadLies)
{
    int nKinds = 0;
    const CStadiumTables::NewFacility* pKinds = H().Stadium().GetNewGroundFacilities(nKinds);
    ASSERT_GT(nKinds, 0);
    int nRefused = 0;
    for (unsigned nSeed = 1; nSeed <= 24; ++nSeed) {
        CGroundDatabase ground;
        ground.SetID(901);
        // Odd seeds build a large ground and even ones a small one, so the free space around the
        // stands differs.
        ground.SetCapacity(nSeed % 2 ? 30000 : 8000);
        plat::srand(nSeed * 7919u);
        ground.GenerateGroundStadiums();
        // A demolished facility on free ground leaves its cells free.
        auto* pOld = new CComponentDatabase(COMPONENT_FACILITY, 901);
        pOld->GetSpecificData()[FACILITY_FOOTPRINT] = 6;  // 4 x 4
        pOld->GetSpecificData()[FACILITY_X] = 4;
        pOld->GetSpecificData()[FACILITY_Y] = 5;
        pOld->SetDemolished(true);
        ground.AddComponent(pOld);
        // The demolished facility stays in the component list and is therefore among the positions
        // read back below.
        std::vector<std::pair<int, int>> expected = {{4, 5}};
        // Round the kinds until the plan is full, then a few refusals more.
        int nRefusedHere = 0;
        // The three refusals need not follow one another, as a smaller kind may still fit after a
        // larger one failed. The bound of 200 ends the loop if refusals do not come.
        for (int i = 0; nRefusedHere < 3 && i < 200; ++i) {
            const CStadiumTables::NewFacility& kind = pKinds[i % nKinds];
            const FACILITYCOMPONENTTABLERECORD* pShape =
                CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(kind.byKind, kind.bySize);
            ASSERT_NE(pShape, nullptr);
            int nW = 0, nH = 0;
            ASSERT_TRUE(CGroundDatabase::GetFacilityFootprint(pShape->byFootprint, nW, nH));
            // The state is saved, used up by the reference search and then restored through srand,
            // so PlaceNewFacility sees the very same draws.
            const unsigned nState = plat::randState();
            RECT place{};
            const bool bFree = FirstFreeDrawByARoad(ground, nW, nH, place);
            const unsigned nStateAfter = plat::randState();
            plat::srand(nState);
            ASSERT_EQ(ground.PlaceNewFacility(kind.byKind, kind.bySize), bFree)
                << "seed " << nSeed << " facility " << i;
            // Equal states show that the same number of draws was made, also when the facility was
            // refused.
            ASSERT_EQ(plat::randState(), nStateAfter) << "seed " << nSeed << " facility " << i;
            if (bFree)
                expected.emplace_back(place.x, place.y);
            else
                ++nRefusedHere;
            // All facilities are read back, not just the newest, so one that was moved or lost
            // would show. Both lists are sorted because the order of the components is not what is
            // tested.
            std::vector<std::pair<int, int>> placed;
            for (const CComponentDatabase* p : ground.GetComponents().Items<CComponentDatabase>())
                if (p->GetMainType() == COMPONENT_FACILITY)
                    placed.emplace_back(p->GetSpecificData()[FACILITY_X], p->GetSpecificData()[FACILITY_Y]);
            std::sort(placed.begin(), placed.end());
            std::vector<std::pair<int, int>> want = expected;
            std::sort(want.begin(), want.end());
            ASSERT_EQ(placed, want) << "seed " << nSeed << " facility " << i;
        }
        nRefused += nRefusedHere;
    }
    // The full plans were reached, so the tries running out was compared too.
    EXPECT_GT(nRefused, 0);
}

TEST_F(GroundWorld, PitchItemsFollowTheClimate)
{
    CGroundDatabase* pModel = nullptr;
    // Needs a ground with an owner that has a country, since the climate is set on that country
    // and reaches the new grounds through their owner.
    for (CGroundDatabase* pGround : H().Grounds().GetGrounds().Items<CGroundDatabase>())
        if (pGround->GetOwner() && pGround->GetOwner()->GetCountry())
            pModel = pGround;
    ASSERT_NE(pModel, nullptr);
    pModel->GetOwner()->GetCountry()->SetClimate(2);
    plat::srand(31);
    // Indexed by sub type; 17 slots cover 0 to 16.
    int anCount[17] = {};
    const int nGrounds = 400;
    // The chance is each ground's own: grounds of many numbers.
    for (int i = 0; i < nGrounds; ++i) {
        CGroundDatabase ground;
        // Numbers run from 1 to 400. Grounds sharing one number would share its chance, and the
        // counts would come out as all or nothing.
        ground.SetID(static_cast<uint16_t>(i + 1));
        ground.SetCapacity(pModel->GetCapacity());
        ground.SetOwner(pModel->GetOwner());
        ground.GenerateGroundFacilities();
        for (const CComponentDatabase* p : ground.GetComponents().Items<CComponentDatabase>())
            if (p->GetMainType() == COMPONENT_PITCH_ITEM)
                ++anCount[p->GetSubType()];
    }
    // Items 13 and 14 do not depend on chance here: 400 grounds give 400 of each.
    EXPECT_EQ(anCount[13], nGrounds);
    EXPECT_EQ(anCount[14], nGrounds);
    // 80, 10 and 10 in a hundred in a cold country.
    EXPECT_NEAR(anCount[16], nGrounds * 0.8, nGrounds * 0.08);
    // That is 40 expected with 24 either way, and for item 16 above 320 with 32 either way: about
    // four standard deviations of 400 independent draws in both cases.
    EXPECT_NEAR(anCount[12], nGrounds * 0.1, nGrounds * 0.06);
    EXPECT_NEAR(anCount[15], nGrounds * 0.1, nGrounds * 0.06);
}

// One world at a time: the records' class-wide root pointer is the last root built.
TEST(GroundNewGame, NewGameBuildsEveryGroundsStands)
{
    GameTreeCopy tree;
    CurrentFolder here(tree.Root());
    // The folder has to be set before the load, so the world comes from the tree made for this
    // test.
    auto handler = humans_test::LoadStartingWorld();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->SetUpNewGameRecords());
    for (const CGroundDatabase* pGround : handler->Grounds().GetGrounds().Items<CGroundDatabase>()) {
        EXPECT_NE(pGround->GetStandOnSide(0), nullptr) << pGround->GetName();
        EXPECT_GT(pGround->GetTotal(COMPONENT_STAND), 0) << pGround->GetName();
    }
}

TEST(GroundPlan, AreaChecksFindPitchRoadAndComponents)
{
    CGroundDatabase ground;
    CGroundDatabase::AREACLASH clash;
    int nFailures = 0;
    // The pitch, and its surround only when asked.
    EXPECT_TRUE(ground.IsAreaOccupied(30, 20, 1, 1, 0, &clash, &nFailures));
    EXPECT_EQ(clash.nKind, CGroundDatabase::CLASH_PITCH);
    // The same four cells are free without the surround flag and taken with it, so they lie in the
    // surround and not on the pitch.
    EXPECT_FALSE(ground.IsAreaOccupied(22, 14, 2, 2, 0, &clash, &nFailures));
    EXPECT_TRUE(ground.IsAreaOccupied(22, 14, 2, 2, CGroundDatabase::AREA_PITCH_SURROUND, &clash, &nFailures));
    EXPECT_EQ(clash.nKind, CGroundDatabase::CLASH_PITCH);
    // Road rows and the plan's edge.
    EXPECT_TRUE(ground.IsAreaOccupied(5, 2, 2, 2, CGroundDatabase::AREA_INSIDE_PLAN, &clash, &nFailures));
    EXPECT_EQ(clash.nKind, CGroundDatabase::CLASH_ROAD);
    // Columns 60 to 62 run past the plan, whose last column is 61. Leaving the plan is reported as
    // a road clash, not as a kind of its own.
    EXPECT_TRUE(ground.IsAreaOccupied(60, 5, 3, 1, CGroundDatabase::AREA_INSIDE_PLAN, &clash, &nFailures));
    EXPECT_EQ(clash.nKind, CGroundDatabase::CLASH_ROAD);
    EXPECT_FALSE(ground.IsAreaOccupied(5, 5, 4, 4, 3, &clash, &nFailures));
    // A free area also resets the clash, so the kind from the call before does not linger.
    EXPECT_EQ(clash.nKind, CGroundDatabase::CLASH_NONE);
    // Four of the six calls found the area occupied; the two free ones added nothing.
    EXPECT_EQ(nFailures, 4);

    // A finished facility occupies its footprint; a demolished one does not.
    auto* pFacility = new CComponentDatabase(COMPONENT_FACILITY, 0);
    uint8_t* pData = pFacility->GetSpecificData();
    pData[FACILITY_FOOTPRINT] = 5;  // 3 x 3
    pData[FACILITY_X] = 5;
    pData[FACILITY_Y] = 5;
    ground.AddComponent(pFacility);
    // The facility covers cells 5 to 7 both ways, so an area from 7 shares one corner cell, while
    // one from 8 merely touches it.
    EXPECT_TRUE(ground.IsAreaOccupied(7, 7, 2, 2, 3, &clash, nullptr));
    EXPECT_EQ(clash.nKind, CGroundDatabase::CLASH_COMPONENT);
    EXPECT_EQ(clash.pItem, pFacility);
    EXPECT_FALSE(ground.IsAreaOccupied(8, 8, 2, 2, 3, &clash, nullptr));
    // The ground holds this same object, not a copy, so the change shows in the next check.
    pFacility->SetDemolished(true);
    EXPECT_FALSE(ground.IsAreaOccupied(7, 7, 2, 2, 3, &clash, nullptr));
}

TEST(GroundPlan, ComponentsInAreaListsPitchRoadAndComponents)
{
    CGroundDatabase ground;
    auto* pFacility = new CComponentDatabase(COMPONENT_FACILITY, 0);
    uint8_t* pData = pFacility->GetSpecificData();
    pData[FACILITY_FOOTPRINT] = 4;  // 2 x 2
    pData[FACILITY_X] = 10;
    pData[FACILITY_Y] = 4;
    ground.AddComponent(pFacility);
    // Returns the kinds in the order the list has them, so the expectations also fix that order.
    // The list holds plain pointers to entries that the caller has to delete, which happens as
    // each is removed.
    auto kinds = [&](int x, int y, int w, int h, bool bSurround) {
        CXList list;
        ground.GetComponentsInArea(x, y, w, h, bSurround, list);
        std::vector<int> out;
        while (!list.IsEmpty()) {
            auto* p = static_cast<CGroundDatabase::AREACLASH*>(list.RemoveHead());
            out.push_back(p->nKind);
            if (p->nKind == CGroundDatabase::CLASH_COMPONENT) {
                EXPECT_EQ(p->pItem, pFacility);
            }
            delete p;
        }
        return out;
    };
    // Across row 3's road onto the facility.
    EXPECT_EQ(kinds(9, 2, 3, 3, false),
              (std::vector<int>{CGroundDatabase::CLASH_ROAD, CGroundDatabase::CLASH_COMPONENT}));
    // The facility covers 10 to 11 by 4 to 5, so this single cell is its far corner.
    EXPECT_EQ(kinds(11, 5, 1, 1, false), (std::vector<int>{CGroundDatabase::CLASH_COMPONENT}));
    EXPECT_EQ(kinds(22, 14, 2, 2, false), (std::vector<int>{}));
    EXPECT_EQ(kinds(22, 14, 2, 2, true), (std::vector<int>{CGroundDatabase::CLASH_PITCH}));
}

TEST(GroundPlan, FacilityPositionAndRoadChecks)
{
    // 51 + 11 = 62 and 36 + 8 = 44 are exactly the plan's width and height. One more step either
    // way, to x 52 or y 37, must be refused.
    uint8_t data[COMPONENT_FACILITY_DATA] = {0, 7, 51, 36};  // 11 x 8 reaching the far corner
    EXPECT_TRUE(CGroundDatabase::IsFacilityPositionValid(data));
    data[FACILITY_X] = 52;
    EXPECT_FALSE(CGroundDatabase::IsFacilityPositionValid(data));
    // Put back to 0 so that y alone can be the reason for the next refusal.
    data[FACILITY_X] = 0;
    data[FACILITY_Y] = 37;
    EXPECT_FALSE(CGroundDatabase::IsFacilityPositionValid(data));
    // FACILITY_FOOTPRINTS itself is one past the last footprint. With x and y at 0, the position
    // cannot be what is refused.
    data[FACILITY_FOOTPRINT] = FACILITY_FOOTPRINTS;
    data[FACILITY_Y] = 0;
    EXPECT_FALSE(CGroundDatabase::IsFacilityPositionValid(data));

    int nFailures = 0;
    // Row 3 is road: a cell on row 4 touches it, one on row 6 does not.
    EXPECT_TRUE(CGroundDatabase::CheckIfFacilityComponentNearRoad(10, 4, 10, 4, &nFailures));
    EXPECT_FALSE(CGroundDatabase::CheckIfFacilityComponentNearRoad(10, 6, 11, 7, &nFailures));
    EXPECT_EQ(nFailures, 1);
    // At this count the area just refused is accepted and a line logged. A true answer therefore
    // proves a road nearby only while the count is below the limit.
    nFailures = 1025;
    LogCapture log;
    EXPECT_TRUE(CGroundDatabase::CheckIfFacilityComponentNearRoad(10, 6, 11, 7, &nFailures));
    EXPECT_TRUE(log.Contains("[CGroundDatabase::CheckIfFacilityComponentNearRoad] Gone over road failure count!"));
}

TEST(GroundPlan, QualityTableCountsDownThenGivesLuxury)
{
    // The entries are how many of each quality remain, and the calls count them down in place. The
    // first takes the one 0, the next two skip the empty 1 and take both 2s.
    int table[3] = {1, 0, 2};
    EXPECT_EQ(CGroundDatabase::GetNextQualityValueFromTable(table), 0);
    EXPECT_EQ(CGroundDatabase::GetNextQualityValueFromTable(table), 2);
    EXPECT_EQ(CGroundDatabase::GetNextQualityValueFromTable(table), 2);
    // The table is now all zeros, so the fourth call falls back to 2 and logs it.
    LogCapture log;
    EXPECT_EQ(CGroundDatabase::GetNextQualityValueFromTable(table), 2);
    EXPECT_TRUE(log.Contains("[CGroundDatabase::GetNextQualityValueFromTable] There were no values"));
}

}  // namespace
