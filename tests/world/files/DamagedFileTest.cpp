// A cut or damaged world file is refused: the loader logs it, frees what it
// had built and reports failure.
#include "WorldFileSupport.h"

#include "common/CBinaryFile.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"

#include <algorithm>
#include <cstring>

using namespace worldfile_test;

namespace {

// Where the first club's record starts: its name stands at offset 822.
size_t FirstClubOffset(const Bytes& bytes, const CDatabaseHandler& handler)
{
    const CClubDatabase* pClub = handler.GetClubFromID(1);
    if (!pClub)
        return std::string::npos;
    Bytes name(31, '\0');
    std::copy_n(pClub->GetName(), std::strlen(pClub->GetName()), name.begin());
    const size_t at = bytes.find(name);
    return at == std::string::npos ? at : at - 822;
}

class DamagedFileTest : public WorldFileTest {
protected:
    void ExpectRefused(const Bytes& bytes, size_t nLength, const char* pszLogged = nullptr)
    {
        LogCapture log;
        EXPECT_FALSE(LoadBytes(*m_handler, bytes, nLength)) << "cut at " << nLength;
        ExpectEmptyWorld(*m_handler);
        EXPECT_TRUE(log.Contains("[CDatabaseHandler::Load] The world file is refused"));
        if (pszLogged) {
            EXPECT_TRUE(log.Contains(pszLogged)) << pszLogged;
        }
    }
};

// Every cut in the header and the first records, and cuts spread over the
// whole file down to its last byte.
TEST_F(DamagedFileTest, RefusesEveryCut)
{
    const Bytes bytes = StartingDatabase();
    ASSERT_GT(bytes.size(), 20000u);
    std::vector<size_t> cuts;
    for (size_t n = 0; n < 12000; ++n)
        cuts.push_back(n);
    for (size_t i = 1; i <= 48; ++i)
        cuts.push_back(12000 + (bytes.size() - 12000) * i / 49);
    // The pools, free identifiers, counters, settings and current human.
    for (size_t n = bytes.size() - 40; n < bytes.size(); ++n)
        cuts.push_back(n);
    for (size_t nCut : cuts) {
        EXPECT_FALSE(LoadBytes(*m_handler, bytes, nCut)) << "cut at " << nCut;
        if (m_handler->IsDatabaseLoaded() || m_handler->GetCountryCount() != 0 ||
            m_handler->Identifiers().GetPlayerTableSize() != 0 || m_handler->Identifiers().GetManagerTableSize() != 0) {
            ADD_FAILURE() << "a world stays after the cut at " << nCut;
            break;
        }
    }
    // One cut in full, with the log.
    ExpectRefused(bytes, bytes.size() / 2);
    // The whole file still loads in the same root afterwards.
    EXPECT_TRUE(LoadBytes(*m_handler, bytes));
}

TEST_F(DamagedFileTest, RefusesCountsLargerThanWhatFollows)
{
    const Bytes good = StartingDatabase();
    ASSERT_TRUE(LoadBytes(*m_handler, good));
    const size_t nClub = FirstClubOffset(good, *m_handler);
    ASSERT_NE(nClub, std::string::npos);
    // The counts at the end: free identifiers, then 24 bytes of counters,
    // 3 settings and the current human.
    const size_t nFreeCount = good.size() - 32;
    ASSERT_EQ(Get32(good, nFreeCount), 0u);

    struct CASE {
        const char* pszWhat;
        size_t nOffset;
        uint32_t dwValue;
    };
    const CASE cases[] = {
        {"countries", 7044, 1000},
        {"countries", 7044, 0x80000000u},
        {"players of a club", nClub + 760, 0x7FFFFFFF},
        {"staff of a club", nClub + 756, 5000},
        {"free identifiers", nFreeCount, 8},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Bytes bad = good;
        Put32(bad, c.nOffset, c.dwValue);
        ExpectRefused(bad, bad.size());
    }
}

TEST_F(DamagedFileTest, RefusesIdentifiersOutOfRange)
{
    const Bytes good = StartingDatabase();
    ASSERT_TRUE(LoadBytes(*m_handler, good));
    const size_t nClub = FirstClubOffset(good, *m_handler);
    ASSERT_NE(nClub, std::string::npos);
    const int nClubs = m_handler->Identifiers().GetClubTotal();

    {
        SCOPED_TRACE("a club identifier above the club total");
        Bytes bad = good;
        Put16(bad, nClub + 810, static_cast<uint16_t>(nClubs + 1));
        ExpectRefused(bad, bad.size(), "lies outside 1..");
    }
    {
        SCOPED_TRACE("two clubs with one identifier");
        Bytes bad = good;
        Put16(bad, nClub + 810, 2);
        ExpectRefused(bad, bad.size(), "or is used twice");
    }
    {
        SCOPED_TRACE("a home ground that does not exist");
        Bytes bad = good;
        Put16(bad, nClub + 812, 60000);
        ExpectRefused(bad, bad.size(), "which does not exist");
    }
    {
        SCOPED_TRACE("a current human outside the four slots");
        Bytes bad = good;
        bad.back() = 7;
        ExpectRefused(bad, bad.size(), "is not a slot");
    }
}

// A world of nothing but the root's own lists, one record in each: the
// starting database has none in most of them. The offsets are those of the
// lists' counts, found back from the file's end, where the sizes are fixed.
struct ROOTLISTS {
    Bytes bytes;
    size_t nYouths = 0;
    size_t nListMarket = 0;
    size_t nLoanMarket = 0;
    size_t nBuyOffers = 0;
    size_t nLoanOffers = 0;
    size_t nPending = 0;
    size_t nStaffPool = 0;
    size_t nManagerPool = 0;
    size_t nFreeIdentifiers = 0;
};

ROOTLISTS MakeRootListsWorld(CDatabaseHandler& handler)
{
    handler.SetGameDate(CDate(1999, 7, 1));
    handler.GetEuropeanCups()->SetSeasonDate(CDate(1999, 7, 5));
    handler.SetDefaultGameSettings();
    auto* pYouth = new CYouthDatabase(nullptr, PLAYER_POSITION_DEFENDER);
    handler.AddYouth(pYouth);
    const ID_PLAYER idPlayer = pYouth->m_idPerson;
    handler.Markets().AddListMarketEntry(new CListMarketEntry(250000, idPlayer, 12, 1));
    handler.Markets().AddLoanMarketEntry(new CLoanMarketEntry(idPlayer, 9));
    auto* pOffer = new CBuyOfferDatabase;
    pOffer->SetOfferID(5);
    pOffer->SetPlayerID(idPlayer);
    handler.Markets().AddBuyOffer(pOffer);
    auto* pLoan = new CLoanOfferDatabase;
    pLoan->SetOfferID(6);
    pLoan->SetPlayerID(idPlayer);
    handler.Markets().AddLoanOffer(pLoan);
    auto* pDeal = new CBuyOfferDatabase;
    pDeal->SetOfferID(7);
    pDeal->SetPlayerID(idPlayer);
    handler.AddPendingTransfer(CDate(1999, 7, 9).GetValue(), pDeal);
    const auto* pStaff = new CStaffDatabase;  // joins the pool, which frees him
    // A new manager is counted in the pool; this lists him there too.
    auto* pManager = new CManagerDatabase;
    handler.RemoveManagerFromFreePool(pManager->GetId());
    handler.AddManagerToFreePool(pManager->GetId());
    handler.Identifiers().AddFreeIdentifier(77);

    std::vector<uint8_t> staff;
    std::vector<uint8_t> manager;
    CBinaryWriter staffWriter(staff);
    CBinaryWriter managerWriter(manager);
    pStaff->Save(staffWriter);
    pManager->Save(managerWriter);

    ROOTLISTS world;
    world.bytes = SaveBytes(handler);
    // The date, the world block, no countries and no grounds.
    world.nYouths = 4 + 7040 + 4 + 4;
    // The current human, 3 settings, 6 counters and one free identifier.
    world.nFreeIdentifiers = world.bytes.size() - 1 - 3 - 24 - 4 - 4;
    world.nManagerPool = world.nFreeIdentifiers - manager.size() - 2;
    world.nStaffPool = world.nManagerPool - staff.size() - 2;
    world.nPending = world.nStaffPool - 4 - CBuyOfferDatabase::FILE_SIZE - 4;
    world.nLoanOffers = world.nPending - CLoanOfferDatabase::FILE_SIZE - 4;
    world.nBuyOffers = world.nLoanOffers - CBuyOfferDatabase::FILE_SIZE - 4;
    world.nLoanMarket = world.nBuyOffers - CLoanMarketEntry::FILE_SIZE - 4;
    world.nListMarket = world.nLoanMarket - CListMarketEntry::FILE_SIZE - 4;
    return world;
}

// Every cut from the youths on is refused and leaves nothing behind; each
// list refuses a count larger than what follows, a record its own Load
// refuses and, for people, an identifier that is empty.
TEST_F(DamagedFileTest, RefusesCutsAndDamageInTheRootsOwnLists)
{
    const ROOTLISTS world = MakeRootListsWorld(*m_handler);
    ASSERT_TRUE(LoadBytes(*m_handler, world.bytes));
    EXPECT_EQ(m_handler->Pools().GetStaffPool().GetCount(), 1);
    EXPECT_EQ(m_handler->Pools().GetUnemployedManagers().GetCount(), 1);
    EXPECT_TRUE(SaveBytes(*m_handler) == world.bytes) << "every list is read back whole";
    for (size_t nAt : {world.nYouths, world.nListMarket, world.nLoanMarket, world.nBuyOffers, world.nLoanOffers,
                       world.nPending, world.nFreeIdentifiers})
        ASSERT_EQ(Get32(world.bytes, nAt), 1u) << "the count at " << nAt;
    for (size_t nAt : {world.nStaffPool, world.nManagerPool})
        ASSERT_EQ(Get32(world.bytes, nAt) & 0xFFFF, 1u) << "the count at " << nAt;

    for (size_t nCut = world.nYouths; nCut < world.bytes.size(); ++nCut) {
        EXPECT_FALSE(LoadBytes(*m_handler, world.bytes, nCut)) << "cut at " << nCut;
        if (m_handler->IsDatabaseLoaded() || m_handler->Identifiers().GetPlayersInTable() != 0 ||
            !m_handler->Pools().GetStaffPool().IsEmpty() || !m_handler->Pools().GetUnemployedManagers().IsEmpty()) {
            ADD_FAILURE() << "a world stays after the cut at " << nCut;
            break;
        }
    }

    struct CASE {
        const char* pszWhat;
        size_t nAt;
        int nBytes;
        uint32_t dwValue;
        const char* pszLogged;
    };
    const size_t nPendingPlayer = world.nPending + 4 + 4 + 104;  // the deal's offer names its player there
    const CASE cases[] = {
        {"youth count", world.nYouths, 4, 1000, "counts 1000 youth players, more than it holds"},
        {"youth identifier", world.nYouths + 4 + 16, 4, 0, "Youth 1 has a used or empty identifier 0"},
        {"youth born in month 13", world.nYouths + 4 + 14, 1, 13, "Youth 1 of 1 is refused"},
        {"transfer-list count", world.nListMarket, 4, 1000, "counts 1000 transfer-list entries, more than"},
        {"loan market count", world.nLoanMarket, 4, 1000, "counts 1000 loan market entries, more than"},
        {"buy offer count", world.nBuyOffers, 4, 1000, "counts 1000 buy offers, more than it holds"},
        {"loan offer count", world.nLoanOffers, 4, 1000, "counts 1000 loan offers, more than it holds"},
        {"pending count", world.nPending, 4, 1000, "counts 1000 pending transfers, more than it holds"},
        {"pending offer for no player", nPendingPlayer, 4, 0, "Pending transfer 1 of 1 is refused"},
        {"staff pool count", world.nStaffPool, 2, 1000, "counts 1000 pool staff, more than it holds"},
        {"staff identifier", world.nStaffPool + 2 + 16, 2, 0, "Pool staff member 1 has a used or empty identifier 0"},
        {"staff of kind 6", world.nStaffPool + 2 + 25, 1, 6, "Pool staff member 1 of 1 is refused"},
        {"manager pool count", world.nManagerPool, 2, 1000, "counts 1000 unemployed managers, more than"},
        {"manager identifier", world.nManagerPool + 2, 2, 0, "Unemployed manager 1 has a used or empty identifier 0"},
        {"manager rated 101", world.nManagerPool + 2 + 42, 1, 101, "Unemployed manager 1 of 1 is refused"},
        {"free identifier count", world.nFreeIdentifiers, 4, 1000, "counts 1000 free identifiers, more than"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Bytes bad = world.bytes;
        if (c.nBytes == 1)
            bad.at(c.nAt) = static_cast<char>(c.dwValue);
        else if (c.nBytes == 2)
            Put16(bad, c.nAt, static_cast<uint16_t>(c.dwValue));
        else
            Put32(bad, c.nAt, c.dwValue);
        ExpectRefused(bad, bad.size(), c.pszLogged);
    }
}

}  // namespace
