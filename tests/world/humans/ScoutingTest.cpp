// A human's scouts: queries that come due on their day, reports that carry
// the scout's judgement, and the scouting section of the .sav body.
#include "HumanWorld.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CScoutManager.h"
#include "world/humans/CHumanSlots.h"
#include "world/people/CPeoplePools.h"

#include <cstdlib>
#include <vector>

using namespace humans_test;

namespace {

// Returns the scouting section as raw bytes, so that two managers can be compared byte for byte. A
// failed save is reported, yet the bytes written so far are still returned.
std::vector<uint8_t> SaveScouts(const CScoutManager& scouts)
{
    std::vector<uint8_t> bytes;
    CBinaryWriter writer(bytes);
    EXPECT_TRUE(scouts.Save(writer));
    return bytes;
}

// The helpers give a test scouts of a known judging and people of club 2 to watch. Each test sends
// queries through the human's own scout manager and then either runs days or completes the queries
// by hand.
class Scouting : public HumanWorld {
protected:
    // A staff member of the pool made a scout with the given judging.
    CStaffDatabase* Scout(int nIndex, int nJudging)
    {
        // A pool node keeps the staff number itself in its pointer field, so the value is cast
        // back to a number and looked up, not dereferenced.
        LPXLISTNODE pNode = H().Pools().GetStaffPool().GetAt(nIndex);
        CStaffDatabase* pStaff =
            pNode ? H().GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pNode->pData))) : nullptr;
        // The judging is overwritten so that the size of the report errors does not depend on the
        // staff data. With no such node or staff member the helper returns null.
        if (pStaff)
            pStaff->m_abyAbilities[1] = static_cast<uint8_t>(nJudging);
        return pStaff;
    }
    // The first n players of another club.
    std::vector<CPlayerDatabase*> Targets(int n)
    {
        std::vector<CPlayerDatabase*> players;
        // The result is shorter than n when the club has too few players, so a test that needs an
        // exact number has to check the size.
        for (CPlayerDatabase* p : H().GetClubFromID(2)->m_lstPlayers.Items<CPlayerDatabase>())
            if (static_cast<int>(players.size()) < n)
                players.push_back(p);
        return players;
    }
    CScoutManager& Scouts() { return m_pHuman->GetScoutManager(); }
};

}  // namespace

// Two scouts leave on the same day, one for ten days and one for three, so that one run shows each
// query reporting on its own day and with its own scout's errors.
TEST_F(Scouting, AQueryReportsOnItsDayWithTheScoutsJudgement)
{
    CStaffDatabase* pPoor = Scout(0, 30);
    CStaffDatabase* pSharp = Scout(1, 95);
    ASSERT_NE(pPoor, nullptr);
    ASSERT_NE(pSharp, nullptr);
    const std::vector<CPlayerDatabase*> targets = Targets(4);
    ASSERT_EQ(targets.size(), 4u);
    // A club without youths is allowed: the pointer is then null and every check on a youth below
    // is skipped.
    CYouthDatabase* pYouth = static_cast<CYouthDatabase*>(H().GetClubFromID(2)->m_lstYouths.GetHead()
                                                              ? H().GetClubFromID(2)->m_lstYouths.GetHead()->pData
                                                              : nullptr);

    auto* pPoorQuery = new CScoutPlayerQuery;
    pPoorQuery->SetScout(pPoor);
    // Targets 0 to 2 go to the poor scout and target 3 to the sharp one, so a report on a player
    // tells which scout wrote it.
    for (int i = 0; i < 3; ++i)
        pPoorQuery->AddPlayer(targets[static_cast<size_t>(i)], false);
    if (pYouth)
        pPoorQuery->AddPlayer(pYouth, true);
    ASSERT_TRUE(Scouts().SendScout(pPoorQuery, 10));
    auto* pSharpQuery = new CScoutPlayerQuery;
    pSharpQuery->SetScout(pSharp);
    pSharpQuery->AddPlayer(targets[3], false);
    ASSERT_TRUE(Scouts().SendScout(pSharpQuery, 3));
    // The numbers must differ, because the completion event on the calendar finds its query by
    // this number.
    EXPECT_NE(pPoorQuery->m_dwID, pSharpQuery->m_dwID);
    EXPECT_TRUE(Scouts().IsPersonBeingScouted(targets[0]));
    EXPECT_TRUE(Scouts().IsScoutWatchingPlayer(pPoor, targets[1]));
    EXPECT_FALSE(Scouts().IsScoutWatchingPlayer(pSharp, targets[1]));
    if (pYouth) {
        EXPECT_TRUE(Scouts().IsScoutWatchingYouth(pPoor, pYouth));
    }

    // A busy scout takes no second query.
    {
        LogCapture log;
        // This query lives on the stack, unlike those handed over above. That works only because
        // the manager turns it away and keeps no pointer to it.
        CScoutPlayerQuery second;
        second.SetScout(pPoor);
        EXPECT_FALSE(Scouts().AddScoutPlayerQuery(&second));
        EXPECT_TRUE(log.Contains("There is already a player query active for this scout"));
        EXPECT_EQ(Scouts().GetQueryCount(), 2);
    }

    // The day of sending is kept because the runs of 2, 1 and 7 days below add up to the poor
    // scout's ten.
    const CDate sent = H().GetGameDate();
    RunDays(2);
    EXPECT_EQ(Scouts().GetReports().GetCount(), 0) << "nothing before the day";
    // The query is read here while it is still open. Once its scout has reported it leaves the
    // manager, so the pointer is not used after the next day's run.
    EXPECT_EQ(pSharpQuery->m_wDaysElapsed, 2) << "the scouting day counts";
    RunDays(1);
    ASSERT_NE(Scouts().FindReport(targets[3]->m_idPerson), nullptr) << "the sharp scout is back on day 3";
    EXPECT_EQ(Scouts().FindReport(targets[0]->m_idPerson), nullptr);
    // No error at all is accepted here, while the judge of 30 further down must be off in each
    // figure.
    for (int8_t nError : Scouts().FindReport(targets[3]->m_idPerson)->anErrors)
        EXPECT_EQ(nError, 0) << "a judge of 95 sees the true figures";
    EXPECT_EQ(m_pHuman->GetScoutReportStaff(), pSharp->GetId());

    RunDays(7);
    EXPECT_EQ(H().GetGameDate(), CDate(sent.GetValue(), 10));
    EXPECT_EQ(Scouts().GetQueryCount(), 0);
    // Three players and the youth from the poor scout plus one player from the sharp scout make
    // five, or four without a youth.
    EXPECT_EQ(Scouts().GetReports().GetCount(), pYouth ? 5 : 4);
    for (int i = 0; i < 3; ++i) {
        const SCOUTREPORT* pReport = Scouts().FindReport(targets[static_cast<size_t>(i)]->m_idPerson);
        ASSERT_NE(pReport, nullptr);
        EXPECT_EQ(pReport->Date, H().GetGameDate());
        EXPECT_EQ(pReport->dwScoutId, pPoor->GetId());
        EXPECT_EQ(pReport->byYouth, 0);
        // The error may go either way, so its size is compared: -22 and 23 both pass, 20 and 25 do
        // not.
        for (int8_t nError : pReport->anErrors)
            EXPECT_TRUE(std::abs(nError) >= 21 && std::abs(nError) <= 24) << "a judge of 30 is 21-24 out";
    }
    if (pYouth) {
        EXPECT_EQ(Scouts().FindReport(pYouth->m_idPerson)->byYouth, 1);
    }
    EXPECT_EQ(m_pHuman->GetNavigationAlert(1), 1);
    EXPECT_EQ(m_pHuman->GetScoutReportStaff(), pPoor->GetId());
    // The sharp scout may have left an item of the same type, so the whole list is searched for
    // one that carries the poor scout's number.
    bool bNews = false;
    for (const CNewsItem* pItem : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
        bNews = bNews || (pItem->GetType() == 2 && pItem->GetSlot(NEWS_SLOT_STAFF) == pPoor->GetId());
    EXPECT_TRUE(bNews) << "news item 2 names the scout";
}

// The reports are kept from oldest to newest and held to 300. The steps below fill the list, renew
// the report on one player and then add one on a new player.
TEST_F(Scouting, ReportsReplaceOlderOnesAndTheOldestGoesPastThreeHundred)
{
    CStaffDatabase* pScout = Scout(0, 75);
    ASSERT_NE(pScout, nullptr);
    std::vector<CPlayerDatabase*> all;
    // The size is tested only between clubs, so the list may end up longer than 301. Club numbers
    // without a club are skipped.
    for (int nClub = 2; all.size() < 301 && nClub < 40; ++nClub)
        if (CClubDatabase* pClub = H().GetClubFromID(static_cast<ID_CLUB>(nClub)))
            for (CPlayerDatabase* p : pClub->m_lstPlayers.Items<CPlayerDatabase>())
                all.push_back(p);
    ASSERT_GE(all.size(), 301u);
    // Adds a query and completes it at once, without SendScout and without running days. The same
    // scout and the number 900 can serve again because each query is finished before the next is
    // added. A failed assertion inside the lambda leaves only the lambda, not the test.
    auto complete = [&](size_t nFirst, size_t nCount) {
        auto* pQuery = new CScoutPlayerQuery;
        pQuery->SetScout(pScout);
        pQuery->m_dwID = 900;
        for (size_t i = nFirst; i < nFirst + nCount; ++i)
            pQuery->AddPlayer(all[i], false);
        ASSERT_TRUE(Scouts().AddScoutPlayerQuery(pQuery));
        Scouts().CompleteScoutQuery(pQuery);
    };
    complete(0, 300);
    EXPECT_EQ(Scouts().GetReports().GetCount(), 300);
    // The renewed report on player 0 moves to the tail, which makes the one on player 1 the
    // oldest.
    complete(0, 1);
    EXPECT_EQ(Scouts().GetReports().GetCount(), 300) << "a new report replaces the old one on the player";
    EXPECT_EQ(static_cast<const SCOUTREPORT*>(Scouts().GetReports().GetTail()->pData)->dwPersonId, all[0]->m_idPerson);
    // This would be report 301, so the head of the list goes: player 1, not player 0, whose report
    // was renewed.
    complete(300, 1);
    EXPECT_EQ(Scouts().GetReports().GetCount(), 300);
    EXPECT_EQ(Scouts().FindReport(all[1]->m_idPerson), nullptr) << "the oldest report went";
    ASSERT_NE(Scouts().FindReport(all[300]->m_idPerson), nullptr);
    for (int8_t nError : Scouts().FindReport(all[300]->m_idPerson)->anErrors)
        EXPECT_TRUE(std::abs(nError) >= 5 && std::abs(nError) <= 8);
}

TEST_F(Scouting, LeavingTheClubDropsTheQueriesWithTheirEvents)
{
    CStaffDatabase* pScout = Scout(0, 50);
    auto* pQuery = new CScoutPlayerQuery;
    pQuery->SetScout(pScout);
    pQuery->AddPlayer(Targets(1)[0], false);
    ASSERT_TRUE(Scouts().SendScout(pQuery, 20));
    // The number is copied while the query exists, since the lookups after the deletion can no
    // longer read it from there.
    const uint32_t dwId = pQuery->m_dwID;
    EXPECT_EQ(H().Humans().GetScoutQueryFromID(dwId), pQuery);
    ASSERT_NE(m_pHuman->GetCountry()->FindEvent(EVENT_SCOUT_COMPLETE, dwId), nullptr);
    Scouts().DoDeleteScoutPlayerQueries(true);
    EXPECT_EQ(m_pHuman->GetCountry()->FindEvent(EVENT_SCOUT_COMPLETE, dwId), nullptr);
    EXPECT_EQ(H().Humans().GetScoutQueryFromID(dwId), nullptr);
    LogCapture log;
    // One day more than the twenty of the trip, so that an event left on the calendar would come
    // due and log that its query is missing.
    RunDays(21);
    EXPECT_FALSE(log.Contains("Could not find the scout player query")) << "no event was left behind";
}

TEST_F(Scouting, ARecalledScoutTakesOnlyHisOwnEventAlong)
{
    auto* pRecalled = new CScoutPlayerQuery;
    pRecalled->SetScout(Scout(0, 50));
    pRecalled->AddPlayer(Targets(1)[0], false);
    ASSERT_TRUE(Scouts().SendScout(pRecalled, 20));
    auto* pKept = new CScoutPlayerQuery;
    pKept->SetScout(Scout(1, 60));
    // The second player is taken, so that the two scouts watch different people and the report at
    // the end can come only from the scout who was kept.
    pKept->AddPlayer(Targets(2)[1], false);
    ASSERT_TRUE(Scouts().SendScout(pKept, 20));
    // Both numbers are copied first: one query goes with the recall, the other when its scout
    // reports.
    const uint32_t dwRecalled = pRecalled->m_dwID, dwKept = pKept->m_dwID;
    Scouts().DeleteQuery(pRecalled);
    EXPECT_EQ(m_pHuman->GetCountry()->FindEvent(EVENT_SCOUT_COMPLETE, dwRecalled), nullptr);
    EXPECT_EQ(H().Humans().GetScoutQueryFromID(dwRecalled), nullptr);
    EXPECT_NE(m_pHuman->GetCountry()->FindEvent(EVENT_SCOUT_COMPLETE, dwKept), nullptr);
    EXPECT_EQ(Scouts().GetQueryCount(), 1);
    RunDays(21);
    EXPECT_EQ(H().Humans().GetScoutQueryFromID(dwKept), nullptr) << "the other scout still reports";
    EXPECT_NE(Scouts().FindReport(Targets(2)[1]->m_idPerson), nullptr);
}

TEST_F(Scouting, TheScoutingSectionRoundTripsAndRefusesDamage)
{
    CStaffDatabase* pScout = Scout(0, 65);
    const std::vector<CPlayerDatabase*> targets = Targets(3);
    // This query is completed by hand to put one report into the section. The second one stays
    // open, so the saved bytes hold both kinds of record.
    auto* pDone = new CScoutPlayerQuery;
    pDone->SetScout(Scout(1, 85));
    pDone->AddPlayer(targets[2], false);
    ASSERT_TRUE(Scouts().SendScout(pDone, 1));
    Scouts().CompleteScoutQuery(pDone);
    auto* pQuery = new CScoutPlayerQuery;
    pQuery->SetScout(pScout);
    pQuery->m_dwSecond = 0x01020304;
    pQuery->m_wValue = 9;
    pQuery->AddPlayer(targets[0], false);
    pQuery->AddPlayer(targets[1], false);
    ASSERT_TRUE(Scouts().SendScout(pQuery, 5));
    // Two days are counted without running the world, which gives the elapsed days a value other
    // than zero to survive the round trip.
    Scouts().AddDaysToQueries(2);

    const std::vector<uint8_t> bytes = SaveScouts(Scouts());
    // The section is 144 bytes, one byte for the query count, 20 for the query, 8 for each of its
    // two players, 4 for the report count and 24 for the report: 209 in all.
    EXPECT_EQ(bytes.size(), 4u * 36 + 1 + 20 + 2 * 8 + 4 + 24);
    CSaveGame other;
    CBinaryReader reader(bytes);
    ASSERT_TRUE(other.GetScoutManager().Load(reader));
    EXPECT_EQ(SaveScouts(other.GetScoutManager()), bytes);
    const CScoutPlayerQuery* pRead = other.GetScoutManager().FindScoutPlayerQuery(pQuery->m_dwID);
    ASSERT_NE(pRead, nullptr);
    // The scout is saved by number and found again in the same world, so the very same staff
    // object is expected.
    EXPECT_EQ(pRead->GetScout(), pScout);
    EXPECT_EQ(pRead->m_wDaysElapsed, 2);

    struct Damage {
        const char* pszWhat;
        size_t nOffset;
        uint8_t byValue;
        size_t nCut;
    };
    // The query starts at byte 145, right after its count at byte 144. The offsets in the table
    // below are reckoned from here.
    const size_t nQuery = 4 * 36 + 1;
    // Each case spoils one thing in a good section. Fifty entries of 8 bytes would need 400 bytes,
    // more than the section has, and the report count, at bytes 181 to 184, is raised in its
    // second byte far beyond the one report that follows.
    for (const Damage& d : {Damage{"a query count beyond the bytes", 4 * 36, 9, 0},
                            Damage{"an entry count beyond the bytes", nQuery + 8, 50, 0},
                            Damage{"a scout beyond the staff numbers", nQuery + 14, 1, 0},
                            Damage{"a report count beyond the bytes", nQuery + 20 + 16 + 1, 1, 0},
                            Damage{"a report cut short", 0, 0, 3}}) {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.end() - static_cast<long>(d.nCut));
        // A cut of zero means that a byte is replaced. The case with a cut leaves the bytes alone
        // and only loses the last three.
        if (d.nCut == 0)
            damaged[d.nOffset] = d.byValue;
        CBinaryReader damagedReader(damaged);
        EXPECT_FALSE(other.GetScoutManager().Load(damagedReader)) << d.pszWhat;
    }
}

// A youth promoted and a player retired while the scout is out leave
// nothing to report on; the rest of the query reports as ever.
TEST_F(Scouting, PeopleWhoLeaveTheWorldMeanwhileAreLeftOutOfTheReport)
{
    CClubDatabase* pClub = H().GetClubFromID(2);
    ASSERT_NE(pClub->m_lstYouths.GetHead(), nullptr);
    auto* pYouth = static_cast<CYouthDatabase*>(pClub->m_lstYouths.GetHead()->pData);
    // Copied before the promotion, because the youth record cannot be read afterwards.
    const ID_PLAYER idYouth = pYouth->m_idPerson;
    const std::vector<CPlayerDatabase*> targets = Targets(1);
    auto* pQuery = new CScoutPlayerQuery;
    pQuery->SetScout(Scout(0, 60));
    pQuery->AddPlayer(pYouth, true);
    pQuery->AddPlayer(targets[0], false);
    ASSERT_TRUE(Scouts().SendScout(pQuery, 2));
    pClub->PromoteYouth(pYouth);  // the youth record is gone
    RunDays(2);
    EXPECT_EQ(Scouts().GetQueryCount(), 0);
    EXPECT_EQ(Scouts().GetReports().GetCount(), 1);
    ASSERT_NE(Scouts().FindReport(targets[0]->m_idPerson), nullptr);
    // A report under the youth's old number is accepted only if it is not marked as one on a
    // youth.
    const SCOUTREPORT* pOnYouth = Scouts().FindReport(idYouth);
    EXPECT_TRUE(pOnYouth == nullptr || pOnYouth->byYouth == 0) << "no report on the youth who is no more";
}
