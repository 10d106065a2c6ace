// Cups in play on the starting world: domestic cups drawn, played and won
// round by round, two-leg and level ties decided, European groups, cup-tied
// marks, and a whole season through the day loop.
#include "../money/ClubBooks.h"
#include "../days/DayLoopSupport.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CCupReplays.h"
#include "world/cups/CCupRounds.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/cups/CEuropeanCupDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/MatchRecords.h"
#include "world/cups/CCupBook.h"
#include "world/days/CFriendlyBook.h"

#include <algorithm>
#include <map>
#include <set>

namespace cups_test {

using dayloop_test::DayLoopWorld;

// Flag bits added to the key of a European draw, beside the event base and the cup kind, before
// the key goes to RunCupRoundEvent.
constexpr uint32_t kDrawOnly = 0x400;
constexpr uint32_t kPrepare = 0x200;

// Drives cups on the starting world, mostly without the day loop: the helpers draw a cup, find its
// next match day, play it and settle it, setting the game date themselves. Tests that need the
// whole calendar call RunDays instead.
class CupRounds : public DayLoopWorld {
protected:
    // Compares the exact name and returns null when no country has it, so callers assert the
    // result before they use it or pass it on as a reference.
    CCountryDatabase* Country(const char* pszName)
    {
        for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
            if (std::string(pCountry->GetName()) == pszName)
                return pCountry;
        return nullptr;
    }

    // The earliest unplayed fixture date of the cup number in the list; an
    // empty date when none is left.
    static CDate NextDate(const CXList& fixtures, CUP_NUMBER byCup)
    {
        // The date starts invalid, which lets the first matching fixture in whatever its date is.
        // After that only an earlier one replaces it.
        CDate next;
        for (const CCupFixturesDatabase* p : fixtures.Items<CCupFixturesDatabase>())
            if (p->GetCupNumber() == byCup && !p->IsPlayed() && (!next.IsValid() || p->GetDate() < next))
                next = p->GetDate();
        return next;
    }

    // Club id 0 marks an empty side and is left out. Since a set holds each id once, a size equal
    // to the cup's wClubsDrawn shows that no club was drawn twice and no counted place is empty.
    static std::set<ID_CLUB> ClubsOfRound(const CUP& cup)
    {
        std::set<ID_CLUB> clubs;
        for (int t = 0; t < cup.GetTiesInUse(); ++t) {
            if (cup.GetTie(t)->wHomeClub)
                clubs.insert(cup.GetTie(t)->wHomeClub);
            if (cup.GetTie(t)->wAwayClub)
                clubs.insert(cup.GetTie(t)->wAwayClub);
        }
        return clubs;
    }

    // A picture of one round taken before its first match day. nClubs is the cup's own count and
    // clubs comes from the ties, so the tests can hold one against the other.
    struct RoundSeen {
        int nRound;
        int nClubs;
        std::set<ID_CLUB> clubs;
        std::set<ID_CLUB> winners;
    };

    // Draws round 1 as the draw event does, then plays each match day of the
    // cup and runs the next day's settlement, recording every round.
    std::vector<RoundSeen> PlayDomesticCup(CCountryDatabase& country, int nKind)
    {
        std::vector<RoundSeen> rounds;
        CDomesticCupsDatabase& cups = *country.GetDomesticCups();
        // The draw has to come first, because the loop below ends at once when NextDate finds no
        // unplayed fixture.
        country.RunCupRoundEvent(GetCupDrawEventKey(nKind));
        const CUP_NUMBER byCup = MakeCupNumberFromKind(nKind, country.GetID());
        // The loop normally ends when no fixture is left. The limit of 40 match days only stops a
        // cup that never finishes.
        for (int nGuard = 0; nGuard < 40; ++nGuard) {
            const CUP* pCup = cups.GetCup(nKind);
            const CDate date = NextDate(country.GetCupFixtures(), byCup);
            if (!pCup || !date.IsValid())
                break;
            // A round can take several match days, for two legs or replays, and is recorded only
            // on the first of them, when the round number differs from the last one noted.
            if (rounds.empty() || rounds.back().nRound != pCup->byRound)
                rounds.push_back({pCup->byRound, pCup->wClubsDrawn, ClubsOfRound(*pCup), {}});
            H().SetGameDate(date);
            // A day on which nothing is played would leave the same date as the earliest unplayed
            // one, and the loop would repeat it until the limit.
            EXPECT_GT(country.PlayCupFixtures(date, nullptr), 0);
            // The second argument of CDate adds days to the first, so this is the day after the
            // match.
            H().SetGameDate(CDate(date.GetValue(), 1));
            // The bare kind is the key of the settlement, unlike the draw key used above. It
            // decides the ties and brings on the next round, whose fixtures the next pass then
            // finds.
            country.RunCupRoundEvent(static_cast<uint32_t>(nKind));
        }
        return rounds;
    }
};

TEST_F(CupRounds, DomesticCupGoesFromDrawToFinalHalvingTheField)
{
    // Holland's national cup: 32 clubs, one match a round, no new entrants
    // after round 1.
    CCountryDatabase* pHolland = Country("Holland");
    ASSERT_NE(pHolland, nullptr);
    const std::vector<RoundSeen> rounds = PlayDomesticCup(*pHolland, CUP_KIND_0);
    // Asserted rather than expected, since the later checks read the rounds by index and use the
    // last one.
    ASSERT_EQ(rounds.size(), 5u);
    for (size_t i = 0; i < rounds.size(); ++i) {
        EXPECT_EQ(rounds[i].nRound, static_cast<int>(i) + 1);
        // Shifting right halves the field each time: 32, 16, 8, 4 and 2, so the fifth round is the
        // final.
        EXPECT_EQ(rounds[i].nClubs, 32 >> i) << "round " << i + 1;
        EXPECT_EQ(rounds[i].clubs.size(), static_cast<size_t>(32 >> i));
        // Only clubs of the round before go on.
        if (i > 0) {
            for (ID_CLUB id : rounds[i].clubs)
                EXPECT_TRUE(rounds[i - 1].clubs.count(id)) << "club " << id << " in round " << i + 1;
        }
    }
    const CClubDatabase* pWinner = pHolland->GetCupWinner(CUP_KIND_0);
    ASSERT_NE(pWinner, nullptr);
    // The last round recorded holds the two finalists, and the winner must be one of them.
    EXPECT_TRUE(rounds.back().clubs.count(pWinner->m_wClubId));
    // Every tie of every round had a winner: no fixture is left unplayed.
    for (const CCupFixturesDatabase* p : pHolland->GetCupFixtures().Items<CCupFixturesDatabase>())
        EXPECT_TRUE(p->IsPlayed());
}

TEST_F(CupRounds, EuropeanClubsGetTheirByeIntoTheSecondRound)
{
    // Scotland's national cup: 24 clubs in round 1, the clubs waiting for the
    // European cups join the 12 winners in round 2.
    CCountryDatabase* pScotland = Country("Scotland");
    ASSERT_NE(pScotland, nullptr);
    // The byes are collected before the cup is played, while the entries for round 2 still wait in
    // the pending list.
    std::set<ID_CLUB> byes;
    for (const CUPENTRY* pEntry : pScotland->GetDomesticCups()->GetPendingList(CUP_KIND_0)->Items<CUPENTRY>())
        if (pEntry->byRound == 2)
            byes.insert(static_cast<ID_CLUB>(pEntry->dwClub));
    // Without any bye the loop over them further down would check nothing and the test would pass
    // for no reason.
    ASSERT_FALSE(byes.empty());
    const std::vector<RoundSeen> rounds = PlayDomesticCup(*pScotland, CUP_KIND_0);
    ASSERT_GE(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].nClubs, 24);
    for (ID_CLUB id : byes) {
        EXPECT_FALSE(rounds[0].clubs.count(id)) << "a club with a bye played round 1";
        EXPECT_TRUE(rounds[1].clubs.count(id)) << "a club with a bye is missing from round 2";
    }
    // 12 winners of round 1 and four clubs with a bye make 16. From there the field halves to 8, 4
    // and 2, which gives the five rounds expected below.
    EXPECT_EQ(rounds[1].nClubs, 16);
    EXPECT_EQ(rounds.size(), 5u);
    EXPECT_NE(pScotland->GetCupWinner(CUP_KIND_0), nullptr);
}

TEST_F(CupRounds, EveryCupHasFullRoundsAndEachClubEntersOnce)
{
    // The cups' definitions name more divisions, or other numbers of clubs,
    // than the countries have: the rounds are sized from the clubs there are.
    struct Case {
        // One cup to be played from draw to final. The club count is the number of different clubs
        // over all rounds, not the size of the first round.
        const char* pszCountry;
        int nKind;
        int nClubs;  // clubs that take part
        bool bReplays;
    };
    const Case cases[] = {
        {"England", CUP_KIND_1, 96, true},   {"England", CUP_KIND_5, 48, false}, {"Scotland", CUP_KIND_1, 30, false},
        {"France", CUP_KIND_1, 40, false},   {"France", CUP_KIND_0, 40, false},  {"Italy", CUP_KIND_0, 38, false},
        {"Germany", CUP_KIND_0, 56, false},  {"Spain", CUP_KIND_0, 62, false},   {"Holland", CUP_KIND_0, 32, false},
        {"Belgium", CUP_KIND_0, 36, false},  {"Portugal", CUP_KIND_0, 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszCountry) + " kind " + std::to_string(c.nKind));
        CCountryDatabase* pCountry = Country(c.pszCountry);
        ASSERT_NE(pCountry, nullptr);
        const CDomesticCupsDatabase& cups = *pCountry->GetDomesticCups();
        // The number of rounds comes from the cup's definition, so this part of the expectation
        // follows the table and needs no number in the cases.
        const int nRounds = cups.GetDefinition(c.nKind)->byRounds;
        const std::vector<RoundSeen> rounds = PlayDomesticCup(*pCountry, c.nKind);
        ASSERT_EQ(rounds.size(), static_cast<size_t>(nRounds));
        // Gathers the clubs of the rounds already checked. It is extended only after a round's own
        // check, so a club is never compared with its own appearance in the same round.
        std::set<ID_CLUB> seen;
        for (size_t i = 0; i < rounds.size(); ++i) {
            // GetRound counts rounds from 0 while the cup's byRound starts at 1, so the loop index
            // fits as it is.
            const int nTies = cups.GetRound(c.nKind, static_cast<int>(i))->byTies;
            // Each tie takes two clubs, so an odd number would leave somebody without an opponent.
            EXPECT_EQ(rounds[i].nClubs % 2, 0) << "round " << i + 1;
            EXPECT_EQ(rounds[i].clubs.size(), static_cast<size_t>(rounds[i].nClubs)) << "round " << i + 1;
            // From the third round on every round is as full as the cup's own.
            if (i >= 2) {
                // The first two rounds are exempt because they are sized from the clubs the
                // country really has and may be smaller than the definition says.
                EXPECT_EQ(rounds[i].nClubs, 2 * nTies) << "round " << i + 1;
            }
            // A club new to a round has played no earlier one. (A replay's
            // winner takes his place in the next round only after it was
            // drawn, so a cup with replays is not followed this way.)
            for (ID_CLUB id : rounds[i].clubs)
                if (!c.bReplays && (i == 0 || !rounds[i - 1].clubs.count(id))) {
                    // A club missing from the round before but seen earlier was knocked out and
                    // has come back, which is what this catches.
                    EXPECT_FALSE(seen.count(id)) << "club " << id << " enters again in round " << i + 1;
                }
            seen.insert(rounds[i].clubs.begin(), rounds[i].clubs.end());
        }
        // Later entrants count here too, so the total can exceed the first round's field, as it
        // does for England's 96 clubs.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.nClubs));
        EXPECT_NE(pCountry->GetCupWinner(c.nKind), nullptr);
    }
}

TEST_F(CupRounds, TheTopDivisionsOfAShortCountryEnterTheirOwnRound)
{
    // England's cup names six divisions for its first round; the country has
    // four. Its first two divisions come in at round 3 only, and the third
    // division's best placed wait for round 2.
    CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    // Maps each club to its division, counted from 0 at the top. A club missing from the map would
    // read as 0 and so fail the check on the first two rounds.
    std::map<ID_CLUB, int> division;
    int nIndex = 0;
    for (const CDivisionDatabase* pDivision : pEngland->GetDivisions().Items<CDivisionDatabase>()) {
        for (const CClubDatabase* pClub : pDivision->m_lstClubsByTable.Items<CClubDatabase>())
            division[pClub->m_wClubId] = nIndex;
        ++nIndex;
    }
    // Four divisions give indexes 0 to 3. The checks below depend on 2 and 3 being the lower half.
    ASSERT_EQ(nIndex, 4);
    const std::vector<RoundSeen> rounds = PlayDomesticCup(*pEngland, CUP_KIND_1);
    ASSERT_GE(rounds.size(), 3u);
    // Round 1's 32 clubs leave 16 winners, and 16 more join them to make 32 in round 2. Its 16
    // winners then meet 48 newcomers in a round of 64.
    EXPECT_EQ(rounds[0].nClubs, 32);
    EXPECT_EQ(rounds[1].nClubs, 32);
    EXPECT_EQ(rounds[2].nClubs, 64);
    for (int i = 0; i < 2; ++i)
        for (ID_CLUB id : rounds[static_cast<size_t>(i)].clubs)
            EXPECT_GE(division[id], 2) << "a club of the top two divisions in round " << i + 1;
    int nTopTwo = 0;
    // Each comparison adds 1 for a club of the top two divisions and 0 for the others. The
    // remaining 16 clubs of the round are those that came through round 2.
    for (ID_CLUB id : rounds[2].clubs)
        nTopTwo += division[id] < 2;
    EXPECT_EQ(nTopTwo, 48);
}

TEST_F(CupRounds, AShortEuropeanRoundIsToppedUpFromEveryCountryInTurn)
{
    // The top-up is called directly, with no draw or match before it. The expected givers and the
    // entries already waiting are therefore noted first, because the call changes the pending
    // list.
    CEuropeanCupDatabase& europe = *H().GetEuropeanCups();
    // Each country's first-division clubs not yet in Europe, in table order.
    std::map<const CCountryDatabase*, std::vector<ID_CLUB>> eligible;
    for (const CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>()) {
        // A country with exclusion 1 is not expected to give clubs, and it does not count towards
        // the number asked for either.
        if (pCountry->GetEuropeanExclusion() == 1)
            continue;
        const auto* pFirst = static_cast<const CDivisionDatabase*>(pCountry->GetDivisions().GetHead()->pData);
        std::vector<ID_CLUB>& clubs = eligible[pCountry];
        // A club already waiting for either of the two European cups cannot be given again, so
        // only the others stay in the expected list, still in table order.
        for (const CClubDatabase* pClub : pFirst->m_lstClubsByTable.Items<CClubDatabase>())
            if (!europe.IsClubPending(CUP_KIND_0, pClub->m_wClubId) && !europe.IsClubPending(CUP_KIND_1, pClub->m_wClubId))
                clubs.push_back(pClub->m_wClubId);
    }
    ASSERT_GT(eligible.size(), 1u);
    // Remembers who was waiting before the top-up, since the pending list afterwards holds old and
    // new entries together.
    std::set<uint32_t> before;
    for (const CUPENTRY* pEntry : europe.GetPendingList(CUP_KIND_0)->Items<CUPENTRY>())
        before.insert(pEntry->dwClub);
    // Three clubs for each country make the top-up go round several times, which shows whether the
    // turns are shared evenly. With ten countries this would ask for 30.
    const int nNeeded = 3 * static_cast<int>(eligible.size());
    // The return value is the number of clubs added, which must be all that were asked for.
    ASSERT_EQ(europe.AddPendingClubs(CUP_KIND_0, nNeeded, 1, nullptr), nNeeded);

    // Clubs are filed under their country in the order of the pending list, so the comparison
    // below checks the order of choice as well as the choice itself.
    std::map<const CCountryDatabase*, std::vector<ID_CLUB>> added;
    for (const CUPENTRY* pEntry : europe.GetPendingList(CUP_KIND_0)->Items<CUPENTRY>())
        if (!before.count(pEntry->dwClub))
            added[H().GetClubFromID(static_cast<ID_CLUB>(pEntry->dwClub))->m_pCountry].push_back(
                static_cast<ID_CLUB>(pEntry->dwClub));
    // Every country gives its best-placed clubs, and none gives two more
    // than another that still had clubs to give.
    size_t nFewest = SIZE_MAX, nMost = 0;
    for (const auto& [pCountry, clubs] : eligible) {
        SCOPED_TRACE(pCountry->GetName());
        const std::vector<ID_CLUB>& given = added[pCountry];
        // This has to hold before std::equal runs, because that reads as many elements from clubs
        // as there are in given.
        ASSERT_LE(given.size(), clubs.size());
        // The clubs given must be the front part of the eligible list, with nobody skipped in
        // between.
        EXPECT_TRUE(std::equal(given.begin(), given.end(), clubs.begin()));
        nMost = std::max(nMost, given.size());
        // A country that gave all it had could not keep up with the others, so it does not count
        // as the one that gave fewest. The comparison below needs at least one country with clubs
        // left over.
        if (given.size() < clubs.size())
            nFewest = std::min(nFewest, given.size());
    }
    // When clubs are taken in turn, two countries that can both still give differ by at most one,
    // for example 3 and 2.
    EXPECT_LE(nMost, nFewest + 1);
    EXPECT_GE(nFewest, 2u);
}

TEST_F(CupRounds, TwoLegCupIsDecidedOverBothLegs)
{
    // Spain's national cup has two legs in every round but the final.
    CCountryDatabase* pSpain = Country("Spain");
    ASSERT_NE(pSpain, nullptr);
    const std::vector<RoundSeen> rounds = PlayDomesticCup(*pSpain, CUP_KIND_0);
    // Seven rounds, although six of them take two match days each: PlayDomesticCup notes a round
    // once, not once per leg.
    EXPECT_EQ(rounds.size(), 7u);
    ASSERT_NE(pSpain->GetCupWinner(CUP_KIND_0), nullptr);
    // Every tie of a two-leg round had both legs played, the second the
    // other way round.
    std::map<uint32_t, const CCupFixturesDatabase*> byId;
    // Gathers the fixtures by id, so that each one is looked at once below whatever order the list
    // has.
    for (const CCupFixturesDatabase* p : pSpain->GetCupFixtures().Items<CCupFixturesDatabase>())
        byId[p->GetFixtureID()] = p;
    int nSecondLegs = 0;
    // Both legs point at each other, so the date decides which is the second. Each pair is counted
    // once, and the final, having no other leg, is passed over.
    for (const auto& [id, p] : byId)
        if (p->GetOtherLeg() && p->GetOtherLeg()->GetDate() < p->GetDate()) {
            ++nSecondLegs;
            EXPECT_EQ(p->GetHomeClubID(), p->GetOtherLeg()->GetAwayClubID());
            EXPECT_TRUE(p->IsPlayed());
        }
    // Makes sure that the checks inside the loop ran at all.
    EXPECT_GT(nSecondLegs, 0);
}

// Ties set up by hand in a running cup, settled by the round settlement.
TEST_F(CupRounds, LevelTiesAreDecidedByTheResultByte)
{
    CCountryDatabase* pSpain = Country("Spain");
    CCountryDatabase* pHolland = Country("Holland");
    ASSERT_TRUE(pSpain && pHolland);
    struct Case {
        CCountryDatabase* pCountry;  // Spain: two legs in round 1, Holland: one match
        // Goals are given from the home side of each match, and in the second leg that is the
        // tie's away club. 3-0 and then 1-0 therefore means 3 + 0 against 0 + 1, a 3-1 win for the
        // tie's home club. A second leg of -1 means a single match.
        int nFirstHome, nFirstAway, nSecondHome, nSecondAway;
        uint8_t byResult;  // of the deciding fixture
        // 0 stands for the tie's home club and 1 for its away club, whichever of them was at home
        // in the deciding match.
        uint8_t byWinner;  // expected winning side
    };
    const Case cases[] = {
        {pSpain, 2, 1, 2, 1, 3, 1},    // 3-3, away goals for the second leg's home side: the tie's away club
        {pSpain, 2, 1, 2, 1, 9, 0},    // away goals for the second leg's away side: the tie's home club
        {pSpain, 3, 0, 1, 0, 0, 0},    // 3-1 over both legs
        {pSpain, 0, 1, 1, 1, 0, 1},    // 1-2 over both legs
        {pHolland, 1, 1, -1, -1, 1, 0},  // shoot-out to the home side
        {pHolland, 1, 1, -1, -1, 7, 1},  // shoot-out to the away side
        {pHolland, 0, 0, -1, -1, 0, 0},  // level and undecided: the home club
        {pHolland, 0, 2, -1, -1, 0, 1},
    };
    for (const Case& c : cases) {
        CDomesticCupsDatabase& cups = *c.pCountry->GetDomesticCups();
        CUP* pCup = cups.GetCup(CUP_KIND_0);
        ASSERT_NE(pCup, nullptr);
        // Several cases use the same country, so the cup is emptied each time and the next two
        // clubs land in tie 0 of round 1 again.
        cups.ResetCup(CUP_KIND_0);
        const auto* pDivision = static_cast<CDivisionDatabase*>(c.pCountry->GetDivisions().GetHead()->pData);
        auto it = pDivision->m_lstClubsByTable.Items<CClubDatabase>().begin();
        const ID_CLUB idHome = (*it)->m_wClubId;
        ++it;
        const ID_CLUB idAway = (*it)->m_wClubId;
        // The order of these two calls matters: the first club drawn takes the home side of tie 0
        // and the second the away side.
        cups.AddToDraw(CUP_KIND_0, idHome);
        cups.AddToDraw(CUP_KIND_0, idAway);
        CUPTIE* pTie = pCup->GetTie(0);
        const CUP_NUMBER byCup = MakeCupNumberFromKind(CUP_KIND_0, c.pCountry->GetID());
        auto* pFirst = new CCupFixturesDatabase;
        // Every fixture takes a fresh id from the handler, because the tie refers to its matches
        // by id and earlier cases have left their fixtures in the country's list.
        pFirst->Set(1, CDate(1999, 8, 1), idHome, idAway, H().TakeNextFixtureID(), 0, 0, byCup, 0);
        pFirst->SetGoals(static_cast<uint8_t>(c.nFirstHome), static_cast<uint8_t>(c.nFirstAway));
        pFirst->SetLeg(c.byResult);
        c.pCountry->AddCupFixture(pFirst);
        // The tie is joined to its match only through this id, from which the settlement gets the
        // score.
        pTie->dwFirstMatch = pFirst->GetFixtureID();
        if (c.nSecondHome >= 0) {
            auto* pSecond = new CCupFixturesDatabase;
            // The clubs change sides for the return match, and the first leg's id is passed along.
            pSecond->Set(1, CDate(1999, 8, 8), idAway, idHome, H().TakeNextFixtureID(), 0, pFirst->GetFixtureID(),
                         byCup, 0);
            pSecond->SetGoals(static_cast<uint8_t>(c.nSecondHome), static_cast<uint8_t>(c.nSecondAway));
            pSecond->SetLeg(c.byResult);
            // The legs are linked in both directions, so that either can be reached from the
            // other.
            pFirst->SetOtherLeg(pSecond);
            pSecond->SetOtherLeg(pFirst);
            c.pCountry->AddCupFixture(pSecond);
            pTie->dwSecondMatch = pSecond->GetFixtureID();
        }
        // 0 means that nothing in the round is still open. While second legs are outstanding,
        // FirstLegsOnlyRecordTheScore expects 1 from the same call.
        EXPECT_EQ(CCupRounds(H()).SettleRound(CUP_KIND_0, c.pCountry), 0);
        EXPECT_EQ(pTie->byWinner, c.byWinner) << c.pCountry->GetName() << " " << c.nFirstHome << "-"
                                              << c.nFirstAway << " " << c.nSecondHome << "-" << c.nSecondAway
                                              << " result " << int(c.byResult);
        // The winner takes the first place of the next round.
        CCupRounds(H()).AdvanceWinners(CUP_KIND_0, c.pCountry);
        // With a single tie only one club goes on, so round 2 holds one club on the home side of
        // its first tie and nobody opposite.
        EXPECT_EQ(pCup->byRound, 2);
        EXPECT_EQ(pCup->wClubsDrawn, 1);
        EXPECT_EQ(pCup->GetTie(0)->wHomeClub, c.byWinner == 0 ? idHome : idAway);
    }
}

TEST_F(CupRounds, FirstLegsOnlyRecordTheScore)
{
    CCountryDatabase* pSpain = Country("Spain");
    ASSERT_NE(pSpain, nullptr);
    CDomesticCupsDatabase& cups = *pSpain->GetDomesticCups();
    // The real draw is used here instead of ties set by hand, so both legs have their dates and
    // only the first has been played when the round is settled.
    pSpain->RunCupRoundEvent(GetCupDrawEventKey(CUP_KIND_0));
    const CUP* pCup = cups.GetCup(CUP_KIND_0);
    ASSERT_EQ(pCup->byLegs, CUP_LEGS_TWO);
    // The earliest open date of a cup just drawn is the day of the first legs.
    const CDate first = NextDate(pSpain->GetCupFixtures(), MakeCupNumberFromKind(CUP_KIND_0, pSpain->GetID()));
    H().SetGameDate(first);
    pSpain->PlayCupFixtures(first, nullptr);
    // The result 1 reports a round that is not finished, and the cup must therefore stay at round
    // 1.
    EXPECT_EQ(CCupRounds(H()).SettleRound(CUP_KIND_0, pSpain), 1);
    EXPECT_EQ(pCup->byRound, 1);
    const CUPTIE* pTie = pCup->GetTie(0);
    const CCupFixturesDatabase* pLeg = pSpain->FindCupFixture(pTie->dwFirstMatch);
    ASSERT_NE(pLeg, nullptr);
    // After a first leg the tie's marks hold that match's goals, from the tie's home and away
    // side, and no winner is chosen yet.
    EXPECT_EQ(pTie->byHomeMark, pLeg->GetHomeGoals());
    EXPECT_EQ(pTie->byAwayMark, pLeg->GetAwayGoals());
}

TEST_F(CupRounds, GroupRankingByPointsGoalDifferenceAndGoals)
{
    // The group is built by hand with four rows and no clubs, since the ranking needs only the
    // results in each row.
    MINILEAGUEGROUP group(4);
    // Fills one row in the order won, drawn, lost, goals for, goals against. No points are stored:
    // the ranking has to work them out.
    auto set = [&](int r, int w, int d, int l, int f, int a) {
        MINILEAGUEROW& row = group.pRows[r];
        row.byWon = static_cast<uint8_t>(w);
        row.byDrawn = static_cast<uint8_t>(d);
        row.byLost = static_cast<uint8_t>(l);
        row.byGoalsFor = static_cast<uint8_t>(f);
        row.byGoalsAgainst = static_cast<uint8_t>(a);
    };
    // Rows 1 and 2 level on points and difference: more goals ranks higher;
    // rows 0 and 3 fully level: the earlier keeps its place.
    set(0, 1, 1, 1, 3, 3);
    set(1, 2, 0, 1, 4, 2);
    set(2, 2, 0, 1, 5, 3);
    set(3, 1, 1, 1, 3, 3);
    // The return value is the number of passes made. Rows out of order need at least one pass that
    // changes something and one that finds nothing left to do.
    EXPECT_GE(CEuropeanCupDatabase::SortGroup(group), 2);
    // The sort writes the rank into byPosition and leaves the rows where they are. Row 2 (5-3) and
    // row 1 (4-2) both have a difference of 2, so the five goals put row 2 first.
    EXPECT_EQ(group.pRows[2].byPosition, 1);
    EXPECT_EQ(group.pRows[1].byPosition, 2);
    EXPECT_EQ(group.pRows[0].byPosition, 3);
    EXPECT_EQ(group.pRows[3].byPosition, 4);
    // Already in order: one pass.
    EXPECT_EQ(CEuropeanCupDatabase::SortGroup(group), 1);
}

TEST_F(CupRounds, CupTiedMarksFollowTheRunningCups)
{
    CCountryDatabase* pItaly = Country("Italy");
    ASSERT_NE(pItaly, nullptr);
    const auto* pDivision = static_cast<CDivisionDatabase*>(pItaly->GetDivisions().GetHead()->pData);
    const auto* pClub = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    ASSERT_FALSE(pClub->m_lstPlayers.IsEmpty());
    auto* pPlayer = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
    const uint32_t dwItalyBit = GetCupTiedBit(CUP_KIND_0, pItaly->GetID());
    const uint32_t dwEuropeBit = GetCupTiedBit(CUP_KIND_1, 0);
    // The player starts tied in an Italian cup and in a European one, with the second mask empty,
    // so each call below shows which bits it handles.
    pPlayer->m_dwCupTiedMask = dwItalyBit | dwEuropeBit;
    pPlayer->m_dwRuleCupTiedMask = 0;
    pItaly->GetDomesticCups()->MarkPlayerCupTied(pPlayer);
    // The country's cups carry over only their own bit. The European one appears after the
    // European cups have been asked as well.
    EXPECT_EQ(pPlayer->m_dwRuleCupTiedMask, dwItalyBit);
    H().GetEuropeanCups()->MarkPlayerCupTied(pPlayer);
    EXPECT_EQ(pPlayer->m_dwRuleCupTiedMask, dwItalyBit | dwEuropeBit);
    pItaly->GetDomesticCups()->ClearPlayerCupMarks(pPlayer);
    // Clearing takes the country's bits out of both masks and must leave the European bit in each.
    EXPECT_EQ(pPlayer->m_dwCupTiedMask, dwEuropeBit);
    EXPECT_EQ(pPlayer->m_dwRuleCupTiedMask, dwEuropeBit);
    // Countries above 15 wrap round instead of shifting past the mask.
    EXPECT_EQ(GetCupTiedBit(1, 19), 1u << 7);
}

TEST_F(CupRounds, EuropeanGroupTablesAddUp)
{
    // European cup events are run through the country with id 1, both for the draw and for the
    // daily events further down.
    CCountryDatabase* pFirst = H().GetCountryFromID(1);
    ASSERT_NE(pFirst, nullptr);
    CEuropeanCupDatabase& europe = *H().GetEuropeanCups();
    const uint32_t dwDraw = kDrawOnly | kPrepare | (CDatabaseHandler::EUROPEAN_CUP_EVENT_BASE + CUP_KIND_1);
    pFirst->RunCupRoundEvent(dwDraw);
    const CUP* pCup = europe.GetCup(CUP_KIND_1);
    ASSERT_NE(pCup, nullptr);
    // Qualifying rounds, then the six match days of the first group stage.
    for (int nGuard = 0; nGuard < 40 && pCup->byRound < 10; ++nGuard) {
        const CDate date = NextDate(H().GetCupFixtures(), MakeCupNumberFromKind(CUP_KIND_1, 0));
        if (!date.IsValid())
            break;
        H().SetGameDate(date);
        H().PlayCupAndFriendlyFixtures(date);
        // The tables are checked once, after the first group match day and before the next day's
        // event can move the cup on.
        if (pCup->byLegs == CUP_LEGS_GROUP && pCup->byRound == 4) {
            for (const MINILEAGUEGROUP* pGroup : europe.GetGroups().Items<MINILEAGUEGROUP>()) {
                // nPlayed starts at -1 so that the first row sets the number of matches and the
                // other rows are held to it.
                int nWon = 0, nLost = 0, nFor = 0, nAgainst = 0, nPlayed = -1;
                std::set<int> positions;
                for (int r = 0; r < pGroup->bySize; ++r) {
                    const MINILEAGUEROW& row = pGroup->pRows[r];
                    nWon += row.byWon;
                    nLost += row.byLost;
                    nFor += row.byGoalsFor;
                    nAgainst += row.byGoalsAgainst;
                    const int n = row.byWon + row.byDrawn + row.byLost;
                    EXPECT_TRUE(nPlayed < 0 || nPlayed == n);
                    nPlayed = n;
                    positions.insert(row.byPosition);
                }
                // Inside a group each win is another club's loss and each goal scored is one
                // conceded, so the sums must agree.
                EXPECT_EQ(nWon, nLost);
                EXPECT_EQ(nFor, nAgainst);
                // Four different values among four rows mean that no two clubs share a position.
                EXPECT_EQ(positions.size(), 4u);
            }
            EXPECT_EQ(europe.GetGroups().GetCount(), 8);
        }
        H().SetGameDate(CDate(date.GetValue(), 1));
        // The event is found by its date here, not by a key as in PlayDomesticCup, so the calendar
        // is tested along with the settlement.
        pFirst->DoSpecialEvent(H().GetGameDate());
    }
    // Two of each group of the first stage go into the second.
    EXPECT_EQ(pCup->byRound, 10);
    // Two clubs from each of eight groups make 16, which form the four groups of four checked
    // next.
    EXPECT_EQ(pCup->wClubsDrawn, 16);
    EXPECT_EQ(europe.GetGroups().GetCount(), 4);
}

TEST_F(CupRounds, ASeasonThroughTheDayLoopCrownsEveryCup)
{
    // From the new game's 1 July to the last days of June, before the
    // season turns.
    RunDays(363);
    ASSERT_LT(H().GetGameDate(), CDate(2000, 7, 3));
    int nCups = 0;
    for (const CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>()) {
        const CDomesticCupsDatabase& cups = *pCountry->GetDomesticCups();
        for (int nKind : {CUP_KIND_0, CUP_KIND_1, CUP_KIND_5}) {
            // Not every country has all these cups. Those missing are passed over, and the total
            // after the loop shows that none was lost by mistake.
            if (!cups.GetCup(nKind))
                continue;
            ++nCups;
            EXPECT_NE(pCountry->GetCupWinner(nKind), nullptr) << pCountry->GetName() << " kind " << nKind;
        }
        // A super cup starts again at round 1 once its final is played.
        if (const CUP* pSuper = cups.GetCup(CUP_KIND_SUPER)) {
            ++nCups;
            // The round number says nothing about a super cup being finished, so its single played
            // match is counted instead.
            EXPECT_EQ(pSuper->byRound, 1);
            int nPlayed = 0;
            for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
                nPlayed += p->GetCupNumber() == MakeCupNumberFromKind(CUP_KIND_SUPER, pCountry->GetID()) && p->IsPlayed();
            EXPECT_EQ(nPlayed, 1) << pCountry->GetName() << " super cup";
        }
    }
    EXPECT_EQ(nCups, 16);
    const CEuropeanCupDatabase& europe = *H().GetEuropeanCups();
    EXPECT_NE(europe.GetCupWinner(CUP_KIND_0), 0u);
    EXPECT_NE(europe.GetCupWinner(CUP_KIND_1), 0u);
    // The two European winners meet in the next super cup; the first cup's
    // winner defends it from the group stage.
    for (int nKind : {CUP_KIND_0, CUP_KIND_1})
        EXPECT_TRUE(europe.IsClubPending(CUP_KIND_SUPER, europe.GetCupWinner(nKind))) << "kind " << nKind;
    bool bDefends = false;
    // Round 4 is the first group match day, so an entry for that round means the winner skips the
    // qualifying rounds.
    for (const CUPENTRY* pEntry : europe.GetPendingList(CUP_KIND_1)->Items<CUPENTRY>())
        bDefends |= pEntry->dwClub == europe.GetCupWinner(CUP_KIND_1) && pEntry->byRound == 4;
    EXPECT_TRUE(bDefends);
    int nSuperPlayed = 0;
    for (const CCupFixturesDatabase* p : H().GetCupFixtures().Items<CCupFixturesDatabase>())
        nSuperPlayed += p->GetCupNumber() == MakeCupNumberFromKind(CUP_KIND_SUPER, 0) && p->IsPlayed();
    EXPECT_EQ(nSuperPlayed, 1);
    // No cup fixture was left behind unplayed.
    for (const CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            EXPECT_TRUE(p->IsPlayed()) << pCountry->GetName() << " fixture " << p->GetFixtureID();

    // No club plays twice on one day: league, play-offs, both countries'
    // cups, replays and the European cups all share the calendar.
    std::map<std::pair<uint32_t, ID_CLUB>, int> matchesOnDay;
    // The key is a day together with a club. The first match raises its counter to 1, and a second
    // match on that day raises it to 2 and fails with the club and date.
    auto count = [&](const CDate& date, ID_CLUB idHome, ID_CLUB idAway) {
        for (ID_CLUB idClub : {idHome, idAway})
            EXPECT_EQ(++matchesOnDay[std::make_pair(date.GetValue(), idClub)], 1)
                << "club " << idClub << " plays twice on " << date.GetDay() << "/" << date.GetMonth() << "/"
                << date.GetYear();
    };
    for (const CDivisionDatabase* pDivision : Divisions())
        for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            count(p->GetDate(), p->GetHomeClubID(), p->GetAwayClubID());
    for (const CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            count(p->GetDate(), p->GetHomeClubID(), p->GetAwayClubID());
    for (const CCupFixturesDatabase* p : H().GetCupFixtures().Items<CCupFixturesDatabase>())
        count(p->GetDate(), p->GetHomeClubID(), p->GetAwayClubID());

    // England's main cup replays its level ties; the replay's winner plays
    // on in the cup and its loser never again.
    const CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    const CUP_NUMBER byMainCup = MakeCupNumberFromKind(CUP_KIND_1, pEngland->GetID());
    int nReplays = 0;
    for (const CCupFixturesDatabase* pReplay : pEngland->GetCupFixtures().Items<CCupFixturesDatabase>()) {
        // Only replays of the main cup are followed. The country's other cups share this fixture
        // list.
        if (pReplay->GetCupNumber() != byMainCup || !pReplay->IsReplay())
            continue;
        ++nReplays;
        ASSERT_TRUE(pReplay->IsPlayed());
        // Goals decide first. A level replay goes to the away side when its result byte lies
        // between 7 and 11, and otherwise to the home side: 1-1 with 7 is an away win, 1-1 with 1
        // a home win.
        const bool bAwayWon = pReplay->GetAwayGoals() > pReplay->GetHomeGoals() ||
                              (pReplay->GetAwayGoals() == pReplay->GetHomeGoals() && pReplay->GetLeg() >= 7 &&
                               pReplay->GetLeg() <= 11);
        const ID_CLUB idWinner = bAwayWon ? pReplay->GetAwayClubID() : pReplay->GetHomeClubID();
        const ID_CLUB idLoser = bAwayWon ? pReplay->GetHomeClubID() : pReplay->GetAwayClubID();
        bool bWinnerLater = false, bLoserLater = false;
        for (const CCupFixturesDatabase* p : pEngland->GetCupFixtures().Items<CCupFixturesDatabase>()) {
            // Only matches after the replay count, which leaves out the replay itself and the
            // first match between the two clubs.
            if (p->GetCupNumber() != byMainCup || p->GetDate() <= pReplay->GetDate())
                continue;
            bWinnerLater |= p->IsClubInvolved(idWinner);
            bLoserLater |= p->IsClubInvolved(idLoser);
        }
        // The winner must have a later match, so this also requires that the final itself did not
        // go to a replay.
        EXPECT_TRUE(bWinnerLater) << "replay " << pReplay->GetFixtureID();
        EXPECT_FALSE(bLoserLater) << "replay " << pReplay->GetFixtureID();
    }
    // Level scores depend on how the season went, so this confirms that there was at least one
    // replay to check.
    EXPECT_GT(nReplays, 0);
}

// The super cup opens the season: last season's league champion against
// its cup winner. A new game has no last season: its two strongest clubs by
// reputation stand in for them, never a club drawn at random from the lower
// divisions nor the first two of a table in name order.
TEST_F(CupRounds, TheSuperCupIsTheLeagueChampionAgainstTheCupWinner)
{
    CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    CDomesticCupsDatabase& cups = *pEngland->GetDomesticCups();
    std::vector<const CClubDatabase*> top;
    for (const CClubDatabase* pClub : Divisions()[0]->m_lstClubsByTable.Items<CClubDatabase>())
        top.push_back(pClub);
    ASSERT_EQ(Divisions()[0]->m_pCountry, pEngland);
    // Reputation leads and the support level, below 256, only separates equals: 10 and 0 give
    // 2560, ahead of 9 and 255 with 2559. Clubs equal in both keep their table order because the
    // sort is stable.
    std::stable_sort(top.begin(), top.end(), [](const CClubDatabase* a, const CClubDatabase* b) {
        return a->m_byReputation * 256 + a->m_bySupportLevel > b->m_byReputation * 256 + b->m_bySupportLevel;
    });
    const std::set<ID_CLUB> strongest = {top[0]->GetID(), top[1]->GetID()};
    const std::vector<ID_CLUB> table = pEngland->GetFirstDivisionTable();
    // The cases further down use the third club of the table as cup winner.
    ASSERT_GE(table.size(), 3u);
    // If the strongest two were also the first two of the table, the test could not tell the right
    // choice from the wrong one.
    ASSERT_NE(strongest, (std::set<ID_CLUB>{table[0], table[1]})) << "the name order would pass as well";
    // Reads the list anew on each call, so the same lambda serves before and after every change.
    auto pending = [&cups]() {
        std::set<ID_CLUB> clubs;
        for (const CUPENTRY* pEntry : cups.GetPendingList(CUP_KIND_SUPER)->Items<CUPENTRY>())
            clubs.insert(static_cast<ID_CLUB>(pEntry->dwClub));
        return clubs;
    };
    EXPECT_EQ(pending(), strongest);
    const CUP_NUMBER bySuper = MakeCupNumberFromKind(CUP_KIND_SUPER, pEngland->GetID());
    const CCupFixturesDatabase* pFinal = nullptr;
    // Runs day by day and stops as soon as the match has been played, within 60 days at most.
    for (int nDay = 0; nDay < 60 && !pFinal; ++nDay) {
        RunDays(1);
        for (const CCupFixturesDatabase* p : pEngland->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p->GetCupNumber() == bySuper && p->IsPlayed())
                pFinal = p;
    }
    ASSERT_NE(pFinal, nullptr) << "played in the season's first days";
    // Compared as sets, since either club may be the one at home.
    EXPECT_EQ((std::set<ID_CLUB>{pFinal->GetHomeClubID(), pFinal->GetAwayClubID()}), strongest);

    // A season's turn: the cup winner already waits; the champion joins
    // him, or the runner-up when the champion won the cup too.
    struct Case {
        const char* pszName;
        ID_CLUB idCupWinner;
        std::set<ID_CLUB> clubs;
    };
    const Case cases[] = {
        {"champion and cup winner", table[2], {table[0], table[2]}},
        {"the double: the runner-up", table[0], {table[0], table[1]}},
    };
    for (const Case& c : cases) {
        // Both calls are needed to forget the season start and the previous case, so that the same
        // clubs can be entered again. The assertion after them confirms that nobody is waiting.
        cups.ResetCup(CUP_KIND_SUPER);
        cups.ClearListed();
        ASSERT_TRUE(pending().empty()) << c.pszName;
        cups.AddPending(CUP_KIND_SUPER, c.idCupWinner, 1, REASON_PREV_WINNER);
        // One club is entered in both cases, because the cup winner is already waiting: the
        // champion in the first, the runner-up in the second.
        EXPECT_EQ(pEngland->EnterSuperCupClubsFromLeague(table), 1) << c.pszName;
        EXPECT_EQ(pending(), c.clubs) << c.pszName;
        // The draw takes the two waiting clubs, and the next pass relies on that when it asserts
        // an empty list.
        cups.DrawRound(CUP_KIND_SUPER, 1);
    }
}

TEST_F(CupRounds, TheCupScreensFindCupsRoundsAndDateWindows)
{
    CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    CDomesticCupsDatabase& cups = *pEngland->GetDomesticCups();
    const CEuropeanCupDatabase& europe = *H().GetEuropeanCups();
    // Competition indexes 0 to 3 lead to the country's own cups and those from 4 on to the
    // European ones. The order is not that of the kinds, as the super cup comes at 2, before
    // CUP_KIND_5.
    EXPECT_EQ(H().GetCupByCompetitionIndex(0, pEngland), cups.GetCup(CUP_KIND_0));
    EXPECT_EQ(H().GetCupByCompetitionIndex(1, pEngland), cups.GetCup(CUP_KIND_1));
    EXPECT_EQ(H().GetCupByCompetitionIndex(2, pEngland), cups.GetCup(CUP_KIND_SUPER));
    EXPECT_EQ(H().GetCupByCompetitionIndex(3, pEngland), cups.GetCup(CUP_KIND_5));
    EXPECT_EQ(H().GetCupByCompetitionIndex(4, pEngland), europe.GetCup(CUP_KIND_0));
    EXPECT_EQ(H().GetCupByCompetitionIndex(6, pEngland), europe.GetCup(CUP_KIND_SUPER));
    // Two null pointers would also compare equal above, so one of the cups is shown to exist.
    EXPECT_NE(H().GetCupByCompetitionIndex(1, pEngland), nullptr);
    // An index beyond the last cup, a negative one or a missing country gives null.
    EXPECT_EQ(H().GetCupByCompetitionIndex(7, pEngland), nullptr);
    EXPECT_EQ(H().GetCupByCompetitionIndex(-1, pEngland), nullptr);
    EXPECT_EQ(H().GetCupByCompetitionIndex(0, nullptr), nullptr);

    // The main cup, still at round 1: on round 2's day the next round to
    // come is the third, and the one before it the second.
    const CUP* pMain = cups.GetCup(CUP_KIND_1);
    ASSERT_NE(pMain, nullptr);
    ASSERT_EQ(pMain->byRound, 1);
    EXPECT_EQ(H().GetCurrentCupRound(H().GetGameDate(), pMain, false), 1);
    CDate second;
    // Index 1 is round 2, and its date comes back through the third argument.
    ASSERT_TRUE(cups.GetRoundDate(cups.GetRound(CUP_KIND_1, 1), false, second, CUP_KIND_1));
    // A round on the very day asked about no longer counts as to come. The last argument steps
    // back from that answer by one round, from 3 to 2.
    EXPECT_EQ(H().GetCurrentCupRound(second, pMain, false), 3);
    EXPECT_EQ(H().GetCurrentCupRound(second, pMain, true), 2);
    EXPECT_EQ(H().GetCurrentCupRound(CDate(2010, 1, 1), pMain, false), pMain->byRound) << "all rounds past";

    CDate start(2000, 1, 1), end(2000, 1, 11);
    // The window moves to the game date and keeps its length: 1 to 11 January is ten days, so the
    // new end is ten days after the new start. Both dates are changed in place.
    H().ShiftDateWindow(start, end);
    EXPECT_EQ(start, H().GetGameDate());
    EXPECT_EQ(end, CDate(H().GetGameDate().GetValue(), 10));
}

TEST_F(CupRounds, GroupMatchDaysPlayedCountForTheCupTables)
{
    // The first European cup: group match days are rounds 4 to 15 (indexes
    // 3 to 14), a second group stage from index 9.
    const ITEMCUPSTRUCTUREINFORMATION* pCup = GetCupStructureRecord(CUP_KIND_1, nullptr);
    ASSERT_NE(pCup, nullptr);
    ASSERT_EQ(pCup->pRounds[3].byLegs, CUP_LEGS_GROUP);
    ASSERT_EQ(pCup->pRounds[14].byLegs, CUP_LEGS_GROUP);
    // Both group stages use the same leg type, so the change in the number of ties is what marks
    // the border between index 8 and index 9.
    ASSERT_NE(pCup->pRounds[9].byTies, pCup->pRounds[8].byTies);
    const CDate season = H().GetEuropeanCups()->GetSeasonDate();
    // Works out the date of a round from its index in this season, so the test contains no fixed
    // dates.
    const auto day = [&](int i) { return GetEuropeanCupRoundDate(pCup->pRounds[i], false, season); };
    // Index 8 is the sixth match day of the first stage, which runs from index 3 to 8, and index
    // 14 is the last of the second.
    const ITEMCUPROUNDINFORMATION* pSixth = &pCup->pRounds[8];
    const ITEMCUPROUNDINFORMATION* pLast = &pCup->pRounds[14];

    H().SetGameDate(season);
    EXPECT_EQ(H().GetCupRoundsPlayed(pSixth, pCup, false), 0) << "nothing played yet";
    H().SetGameDate(CDate(day(14).GetValue(), 1));
    // Indexes 3 to 7 come before the sixth match day and make five. The later days do not count
    // for its table, although they are already over.
    EXPECT_EQ(H().GetCupRoundsPlayed(pSixth, pCup, false), 5) << "the days before the sixth";
    // Indexes 3 to 13 are eleven days, and the completed first stage adds one more.
    EXPECT_EQ(H().GetCupRoundsPlayed(pLast, pCup, false), 12) << "eleven days and the finished first stage";
    H().SetGameDate(day(4));
    // On the second match day the last argument alone changes the answer, from 0 to 1.
    EXPECT_EQ(H().GetCupRoundsPlayed(pLast, pCup, false), 0);
    EXPECT_EQ(H().GetCupRoundsPlayed(pLast, pCup, true), 1);
}

TEST_F(CupRounds, ALevelTieIsReplayedAtTheOtherGroundAndItsWinnerTakesTheDrawnPlace)
{
    CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    CDomesticCupsDatabase& cups = *pEngland->GetDomesticCups();
    pEngland->RunCupRoundEvent(GetCupDrawEventKey(CUP_KIND_1));
    CUP* pCup = cups.GetCup(CUP_KIND_1);
    ASSERT_NE(pCup, nullptr);
    const CUP_NUMBER byCup = MakeCupNumberFromKind(CUP_KIND_1, pEngland->GetID());
    const CDate date = NextDate(pEngland->GetCupFixtures(), byCup);
    ASSERT_TRUE(date.IsValid());
    // Every home club wins but in tie 0, which ends 2-2 with nothing else decided.
    const CUPTIE tie0 = *pCup->GetTie(0);
    // tie0 is a copy, because the cup's own ties are filled with round 2 once this round is
    // settled, and the clubs of round 1 are still needed then.
    ASSERT_TRUE(tie0.wHomeClub && tie0.wAwayClub);
    // The scores are written into the fixtures instead of being played, so exactly one tie is
    // level and exactly one replay can follow.
    for (CCupFixturesDatabase* p : pEngland->GetCupFixtures().Items<CCupFixturesDatabase>())
        if (p->GetCupNumber() == byCup && p->GetDate() == date) {
            const bool bLevel = p->GetFixtureID() == tie0.dwFirstMatch;
            p->SetGoals(bLevel ? 2 : 1, bLevel ? 2 : 0);
            // A result byte of 0 records no shoot-out or other decision, so the 2-2 stays open.
            p->SetLeg(0);
        }
    H().SetGameDate(CDate(date.GetValue(), 1));
    pEngland->RunCupRoundEvent(CUP_KIND_1);
    ASSERT_EQ(pCup->byRound, 2);
    // The cup moves on to round 2 although a replay is outstanding, and the extra record keeps
    // track of it.
    ASSERT_EQ(pCup->byExtraCount, 1);
    const CUPEXTRA* pRecord = pCup->GetExtra(0);
    ASSERT_NE(pRecord, nullptr);

    // The replay: ten days on, at the away club's ground.
    const CCupFixturesDatabase* pReplay = pEngland->FindCupFixture(pRecord->dwValue);
    ASSERT_NE(pReplay, nullptr);
    EXPECT_TRUE(pReplay->IsReplay());
    EXPECT_EQ(pReplay->GetHomeClubID(), tie0.wAwayClub);
    EXPECT_EQ(pReplay->GetAwayClubID(), tie0.wHomeClub);
    EXPECT_EQ(pReplay->GetDate(), CDate(date.GetValue(), 10));
    // Its home club stands in for the winner in the next round's draw.
    ASSERT_NE(pRecord->abyValues[CUPEXTRA_TIE], CUPEXTRA_NO_TIE);
    // The record also names the tie in round 2 that holds the place. The value for no tie is ruled
    // out first, as it is not an index.
    CUPTIE* pNext = pCup->GetTie(pRecord->abyValues[CUPEXTRA_TIE]);
    ASSERT_TRUE(pNext->wHomeClub == tie0.wAwayClub || pNext->wAwayClub == tie0.wAwayClub);
    const std::set<ID_CLUB> round2 = ClubsOfRound(*pCup);
    EXPECT_FALSE(round2.count(tie0.wHomeClub)) << "one place for the two";

    // The tie's home club wins the replay away and takes the place, fixture included.
    CCupFixturesDatabase* pPlayed = pEngland->FindCupFixture(pRecord->dwValue);
    // The grounds were changed, so the away side of the replay is the tie's original home club,
    // and 0-1 is its win.
    pPlayed->SetGoals(0, 1);
    // Noted before the replay is settled, because the payment for the round is booked by that
    // step.
    const int64_t nBalance = BookedBalance(*H().GetClubFromID(tie0.wHomeClub));
    // The number returned is that of the replays settled. The record is dropped with it, as the
    // next check shows.
    EXPECT_EQ(CCupReplays(H()).Settle(CUP_KIND_1, pEngland), 1);
    EXPECT_EQ(pCup->byExtraCount, 0);
    // The draw may have put the place on either side of the tie, so both sides are looked at.
    EXPECT_TRUE(pNext->wHomeClub == tie0.wHomeClub || pNext->wAwayClub == tie0.wHomeClub);
    EXPECT_FALSE(pNext->wHomeClub == tie0.wAwayClub || pNext->wAwayClub == tie0.wAwayClub);
    const CCupFixturesDatabase* pNextFixture = pEngland->FindCupFixture(pNext->dwFirstMatch);
    ASSERT_NE(pNextFixture, nullptr);
    EXPECT_TRUE(pNextFixture->IsClubInvolved(tie0.wHomeClub));
    EXPECT_FALSE(pNextFixture->IsClubInvolved(tie0.wAwayClub));
    EXPECT_GT(BookedBalance(*H().GetClubFromID(tie0.wHomeClub)), nBalance) << "the round's payment";
}

TEST_F(CupRounds, CountryCupEntriesNameTheCountrysCups)
{
    struct Case {
        const char* pszCountry;
        int nIndex;
        int nKind;  // -1: no entry
    };
    // The index counts from 1, so 0 finds nothing, and neither does a number above the country's
    // last entry. The order is the table's own: England's kind 1 comes before its kind 0.
    const Case cases[] = {
        {"England", 0, -1}, {"England", 1, CUP_KIND_1}, {"England", 2, CUP_KIND_0}, {"England", 3, CUP_KIND_5},
        {"England", 4, -1}, {"Spain", 1, CUP_KIND_0},   {"Spain", 2, -1},           {"Holland", 1, CUP_KIND_0},
        {"Belgium", 1, CUP_KIND_0}, {"Italy", 1, -1},   {"Portugal", 1, -1},
    };
    for (const Case& c : cases) {
        const ITEMCUPSTRUCTUREINFORMATION* p = GetCountryCupEntryByName(c.pszCountry, c.nIndex);
        if (c.nKind < 0) {
            EXPECT_EQ(p, nullptr) << c.pszCountry << " " << c.nIndex;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.pszCountry << " " << c.nIndex;
        EXPECT_STREQ(p->pszOwnerName, c.pszCountry);
        EXPECT_EQ(p->byKind, c.nKind) << c.pszCountry << " " << c.nIndex;
    }
    const CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    // The handler looks the entry up by country id and must arrive at the very same record, not an
    // equal copy. Id 0 belongs to no country and gives null.
    EXPECT_EQ(H().GetCountryCupEntry(2, pEngland->GetID()), GetCountryCupEntryByName("England", 2));
    EXPECT_EQ(H().GetCountryCupEntry(1, 0), nullptr);
}

TEST_F(CupRounds, FinalWinnersPayTheirCupBonuses)
{
    CCountryDatabase* pEngland = Country("England");
    ASSERT_NE(pEngland, nullptr);
    const auto* pDivision = static_cast<CDivisionDatabase*>(pEngland->GetDivisions().GetHead()->pData);
    auto* pClub = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    int64_t nDomestic = 0, nEuropean = 0;
    // Both bonuses are set to different sums, so paying the wrong one would show in the total.
    for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        pPlayer->m_Contract.adwBonus[0] = 1000;
        pPlayer->m_Contract.adwBonus[1] = 3000;
        nDomestic += 1000;
        nEuropean += 3000;
    }
    if (CManagerDatabase* pManager = pClub->GetManager()) {
        pManager->m_Contract.dwWage = 10050;
        pManager->m_Contract.abyBonus[0] = 10;
        pManager->m_Contract.abyBonus[1] = 20;
        // The manager's bonus is a percentage of whole hundreds of his wage: 10050 / 100 gives
        // 100, and 10 percent is 1000, not 1005.
        nDomestic += 100 * 10;
        nEuropean += 100 * 20;
    }
    struct Case {
        uint8_t byEuropean;
        int nCategory;
        int64_t nPaid;
    };
    // Both cases are booked on the same club one after the other, so each compares with the
    // figures taken just before its own payment.
    for (const Case& c : {Case{0, 60, nDomestic}, Case{1, 61, nEuropean}}) {
        // The category number is turned into the index of the accumulator that collects it.
        const int nGroup = CClubDatabase::FindFinanceCategory(c.nCategory);
        const int32_t nBefore = pClub->m_anFinanceAccumulators[nGroup];
        int32_t nOtherBefore = 0;
        // Adding up all accumulators catches an amount booked under any other group as well.
        for (int32_t n : pClub->m_anFinanceAccumulators)
            nOtherBefore += n;
        pClub->PayCupFinalBonuses(c.byEuropean);
        int32_t nOtherAfter = 0;
        for (int32_t n : pClub->m_anFinanceAccumulators)
            nOtherAfter += n;
        // A cost lowers the accumulators, so the sum before minus the sum after is the amount
        // paid.
        EXPECT_EQ(nOtherBefore - nOtherAfter, c.nPaid) << "European " << int(c.byEuropean);
        EXPECT_LT(pClub->m_anFinanceAccumulators[nGroup], nBefore);
    }
}

TEST_F(CupRounds, ACupMatchTakesTheDayOfALeagueMatchAndCallsOffAFriendly)
{
    std::vector<CDivisionDatabase*> divisions = Divisions();
    ASSERT_GE(divisions.size(), 2u);
    auto* pClub = static_cast<CClubDatabase*>(divisions[0]->m_lstClubsByTable.GetHead()->pData);
    auto* pOther = static_cast<CClubDatabase*>(divisions[1]->m_lstClubsByTable.GetHead()->pData);
    // The club's first league match day, and a free day for a friendly.
    CDate leagueDay;
    ASSERT_TRUE(divisions[0]->GetNextFixtureDateForClub(pClub->GetID(), H().GetGameDate(), leagueDay));
    CDate friendlyDay(H().GetGameDate().GetValue(), 3);
    // The search starts three days ahead and goes on a day at a time until both clubs are free, as
    // either could already have a match.
    while (!(H().Friendlies().IsClubFreeOnDate(pClub, friendlyDay) &&
             H().Friendlies().IsClubFreeOnDate(pOther, friendlyDay)))
        friendlyDay = CDate(friendlyDay.GetValue(), 1);
    // Only the id is kept, because the fixture itself is expected to disappear when the cup takes
    // the day.
    const uint32_t dwFriendly = H().OrganiseFriendlyFixture(pClub, pOther, friendlyDay, false)->GetFixtureID();

    // Both days are claimed for a cup match: the first holds a league match, which has to move,
    // and the second a friendly, which has to go.
    H().Cups().ClearClubDateForCup(pClub->GetID(), leagueDay);
    H().Cups().ClearClubDateForCup(pClub->GetID(), friendlyDay);
    CDate next;
    // The search starts the day before, so a match still standing on the old league day would be
    // found.
    ASSERT_TRUE(divisions[0]->GetNextFixtureDateForClub(pClub->GetID(), CDate(leagueDay.GetValue(), -1), next));
    EXPECT_NE(next, leagueDay) << "the league match moved off the cup day";
    for (const CCupFixturesDatabase* p : H().GetCupFixtures().Items<CCupFixturesDatabase>())
        EXPECT_NE(p->GetFixtureID(), dwFriendly) << "the friendly is called off";
}

TEST_F(CupRounds, ACupNumberNamesTheKindItsMatchesArePlayedAs)
{
    // Country id 0 stands for the European cups, so the same kind is played as a domestic or a
    // European cup depending on the id. A match without a cup number is a friendly.
    const struct {
        CUP_NUMBER byCup;
        int nKind;
    } cases[] = {
        {MakeCupNumberFromKind(CUP_KIND_0, 1), MATCHKIND_DOMESTIC_CUP},
        {MakeCupNumberFromKind(CUP_KIND_1, 9), MATCHKIND_DOMESTIC_CUP},
        {MakeCupNumberFromKind(CUP_KIND_5, 4), MATCHKIND_DOMESTIC_CUP},
        {MakeCupNumberFromKind(CUP_KIND_SUPER, 2), MATCHKIND_DOMESTIC_CUP},
        {MakeCupNumberFromKind(CUP_KIND_0, 0), MATCHKIND_EUROPEAN_CUP},
        {MakeCupNumberFromKind(CUP_KIND_1, 0), MATCHKIND_EUROPEAN_CUP},
        {MakeCupNumberFromKind(CUP_KIND_SUPER, 0), MATCHKIND_EUROPEAN_CUP},
        {CUP_NUMBER_NONE, MATCHKIND_FRIENDLY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCupMatchKind(c.byCup), c.nKind) << "cup number " << int(c.byCup);
}

// A cup match counts in its own block of the players' season records and
// its cards are judged by its own rules: a country's cup by the country's,
// which its league shares, a European cup by the European ones. Every player
// of the day's clubs starts with four league and two European bookings, one
// short of a ban under either rule (five and three), so each booking of the
// day shows which rule judged it.
TEST_F(CupRounds, ACupMatchIsCountedAndJudgedInItsOwnCompetition)
{
    CCountryDatabase* pHolland = Country("Holland");
    CCountryDatabase* pFirst = H().GetCountryFromID(1);
    ASSERT_TRUE(pHolland && pFirst);
    const struct {
        // Each case names the event that draws the cup, the country that runs it, the list its
        // matches go to, and the record block and suspension mark that must and must not change.
        const char* pszCup;
        CUP_NUMBER byCup;
        uint32_t dwDraw;
        CCountryDatabase* pDrawer;
        const CXList* pFixtures;
        int nBlock;
        int nOtherCupBlock;
        uint8_t byBan;
        uint8_t byOtherBan;
    } cases[] = {
        {"Holland's cup", MakeCupNumberFromKind(CUP_KIND_0, pHolland->GetID()), GetCupDrawEventKey(CUP_KIND_0),
         pHolland, &pHolland->GetCupFixtures(), MATCHKIND_DOMESTIC_CUP, MATCHKIND_EUROPEAN_CUP,
         PLAYER_SUSPENDED_DOMESTIC, PLAYER_SUSPENDED_EUROPEAN},
        {"the second European cup", MakeCupNumberFromKind(CUP_KIND_1, 0),
         kDrawOnly | kPrepare | (CDatabaseHandler::EUROPEAN_CUP_EVENT_BASE + CUP_KIND_1), pFirst,
         &H().GetCupFixtures(), MATCHKIND_EUROPEAN_CUP, MATCHKIND_DOMESTIC_CUP, PLAYER_SUSPENDED_EUROPEAN,
         PLAYER_SUSPENDED_DOMESTIC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCup);
        // The draw creates the fixtures, whose first date then decides which clubs have to be
        // prepared.
        c.pDrawer->RunCupRoundEvent(c.dwDraw);
        const CDate date = NextDate(*c.pFixtures, c.byCup);
        ASSERT_TRUE(date.IsValid());
        // Values from before the match day. Only differences are judged, since players may have
        // starts and entries from an earlier case.
        struct Before {
            int nEntries;
            int nBookings;
            int nStarts;
            int nOtherCupStarts;
        };
        std::map<CPlayerDatabase*, Before> primed;
        for (const CCupFixturesDatabase* p : c.pFixtures->Items<CCupFixturesDatabase>()) {
            if (p->GetDate() != date || p->GetCupNumber() != c.byCup)
                continue;
            for (ID_CLUB idClub : {p->GetHomeClubID(), p->GetAwayClubID()})
                if (CClubDatabase* pClub = H().GetClubFromID(idClub))
                    for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
                        // A club may have played the case before: set, not added.
                        for (auto [nBlock, nBookings] : {std::pair{MATCHKIND_LEAGUE, 4},
                                                         std::pair{MATCHKIND_EUROPEAN_CUP, 2}})
                            pPlayer->IncrementMatchInformationField(
                                nBlock, MATCH_INFORMATION_BOOKINGS,
                                nBookings - pPlayer->GetMatchInformationField(nBlock, MATCH_INFORMATION_BOOKINGS));
                        // Taken after the bookings have been set, so a later difference comes from
                        // the match day alone.
                        primed[pPlayer] = {
                            pPlayer->m_DisciplinaryHistory.GetCount(),
                            pPlayer->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_BOOKINGS),
                            pPlayer->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_STARTS),
                            pPlayer->GetMatchInformationField(c.nOtherCupBlock, MATCH_INFORMATION_STARTS)};
                    }
        }
        ASSERT_FALSE(primed.empty());
        H().SetGameDate(date);
        // A country plays its own cup matches, while the handler plays the European ones.
        if (c.pDrawer == pHolland)
            ASSERT_GT(pHolland->PlayCupFixtures(date, nullptr), 0);
        else
            ASSERT_GT(H().PlayCupAndFriendlyFixtures(date), 0);

        int nStarts = 0, nBooked = 0;
        for (const auto& [pPlayer, before] : primed) {
            nStarts += pPlayer->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_STARTS) - before.nStarts;
            // A match in one cup must leave the starts in the other kind's block untouched.
            EXPECT_EQ(pPlayer->GetMatchInformationField(c.nOtherCupBlock, MATCH_INFORMATION_STARTS),
                      before.nOtherCupStarts);
            const int nBooked0 = pPlayer->GetMatchInformationField(c.nBlock, MATCH_INFORMATION_BOOKINGS) - before.nBookings;
            int nEntry = 0, nBans = 0;
            for (const DISCIPLINARYENTRY* pEntry : pPlayer->m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>()) {
                // Skips the entries that were there before. This relies on new ones being added at
                // the end of the history.
                if (nEntry++ < before.nEntries)
                    continue;
                ++nBans;
                // The entry must name the block of the cup played, and its marks must suspend the
                // player there and not in the other competition.
                EXPECT_EQ(pEntry->abyData[DISCIPLINARYENTRY::KIND], c.nBlock);
                EXPECT_TRUE(pEntry->abyData[DISCIPLINARYENTRY::MARKS] & c.byBan);
                EXPECT_FALSE(pEntry->abyData[DISCIPLINARYENTRY::MARKS] & c.byOtherBan);
            }
            // One more booking brings four to five under the country's rule, or two to three under
            // the European one, so it must bring exactly one ban.
            if (nBooked0 > 0) {
                ++nBooked;
                EXPECT_EQ(nBans, 1) << "a booking one short of a ban bans him";
            }
        }
        // The matches are really played and their cards are not fixed in advance, so these two
        // checks confirm that the loop had starts and bookings to judge.
        EXPECT_GT(nStarts, 0);
        EXPECT_GT(nBooked, 0) << "somebody was booked";
    }
}

}  // namespace cups_test
