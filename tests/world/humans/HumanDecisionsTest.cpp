// What a human's requests come to: a job application answered by the club
// (and noticed by his own board), staff offers weighed against the club's
// purse and the man's asking wage, and friendlies he asks for.
#include "HumanWorld.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/files/CSaveGameChecks.h"
#include "world/days/CFriendlyBook.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPeoplePools.h"

#include <algorithm>

using namespace humans_test;

namespace {

// The pool's list keeps each id in the data pointer itself, so the value is cast back to a number
// and must not be dereferenced. An empty pool gives 0, which the caller has to check before
// looking the man up.
ID_STAFF FirstPoolStaff(CDatabaseHandler& handler)
{
    for (const void* pValue : handler.Pools().GetStaffPool().Items<void>())
        return static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
    return 0;
}

TEST_F(HumanWorld, AnApplicationElsewhereIsHeardOfByHisBoard)
{
    CClubDatabase* pOther = H().GetClubFromID(5);
    ASSERT_NE(pOther, nullptr);
    CManagerDatabase* pManager = H().GetManagerFromID(m_pHuman->GetManagerID());
    ASSERT_NE(pManager, nullptr);
    // The two figures are chosen to show both the cut and its floor. Ability goes from 60 to 50, a
    // loss of ten; the same loss would take the rating from 22 to 12, but it stops at 20.
    pManager->m_byAbility = 60;
    pManager->m_byRating = 22;
    ASSERT_NE(m_pHuman->ApplyForJob(pOther), nullptr);
    // The answer comes within a month; a turned-down application is
    // dropped some two weeks later, so it is read on the day it is decided.
    uint32_t dwStatus = 0;
    // Days are run one at a time and the loop stops at the first status of 2 or more. The
    // application is looked up afresh each day because it can be removed while days run, and the
    // assert stops the test before a null pointer is read.
    for (int nDay = 0; nDay < 30 && dwStatus < 2; ++nDay) {
        RunDays(1);
        const JOBAPPLICATION* pApplication = m_pHuman->FindJobApplication(pOther);
        ASSERT_NE(pApplication, nullptr) << "dropped unanswered, day " << nDay;
        dwStatus = pApplication->dwStatus;
    }
    // The loop would also end on an offer, status 3, so the exact value still has to be checked
    // here.
    EXPECT_EQ(dwStatus, 2u) << "a man in a job is turned down";
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(248), nullptr) << "his board heard of it";
    EXPECT_EQ(pManager->m_byAbility, 50);
    EXPECT_EQ(pManager->m_byRating, 20) << "never below 20";
}

// A league club of another division whose manager has been sacked, rated
// as asked; every man of the pool but the first is far from that rating, and
// the first would come.
CClubDatabase* VacantClub(CDatabaseHandler& handler, const CClubDatabase* pOwn, int nRating, int nFirstRating)
{
    // Neither loop breaks off; the test on pVacant keeps the first match. The club count is
    // checked before the head of the table is read, since an empty division has no head to follow.
    // With no match at all the result is null, and callers assert on it.
    CClubDatabase* pVacant = nullptr;
    for (CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (!pVacant && pDivision != pOwn->m_pDivision && pDivision->m_byKind == DIVISION_KIND_LEAGUE &&
                pDivision->GetClubCount() > 0)
                pVacant = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    if (!pVacant)
        return nullptr;
    // Rated first: the club's search judges men by its rating when it began.
    pVacant->m_byReputation = pVacant->m_bySupportLevel = static_cast<uint8_t>(nRating);
    // A caller may get the same club on a second call, with a manager appointed in between, so the
    // post is emptied again here. A club already without a manager has nobody to sack.
    if (pVacant->m_wManagerId != 0)
        handler.SackManager(pVacant->m_wManagerId, true);
    pVacant->StartManagerSearch();
    bool bFirst = true;
    // The men are rated after the search has begun, which works because they are judged when it
    // ends or when the vacancy is filled. Ids that lead to no manager are skipped without using up
    // the first place, so nFirstRating goes to the first man really found. For a club rated 60 the
    // others, at 5, are 55 away.
    for (const void* pValue : handler.Pools().GetUnemployedManagers().Items<void>())
        if (CManagerDatabase* pManager =
                handler.Identifiers().GetPoolManager(static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pValue)))) {
            const int nPoolRating = bFirst ? nFirstRating : 5;
            pManager->m_byAbility = pManager->m_byRating = static_cast<uint8_t>(nPoolRating);
            bFirst = false;
        }
    return pVacant;
}

TEST_F(HumanWorld, AClubWithoutAManagerTellsAHumanWhoWouldSuitItAndWaitsForHim)
{
    CClubDatabase* pVacant = VacantClub(H(), m_pClub, 60, 60);
    ASSERT_NE(pVacant, nullptr);
    CManagerDatabase* pManager = H().GetManagerFromID(m_pHuman->GetManagerID());
    ASSERT_NE(pManager, nullptr);
    const CDate today = H().GetGameDate();
    // Each case in turn: the last leaves a career entry at the club behind.
    const struct {
        const char* pszName;
        // The mean is written to both ability and rating, so their average is exactly this number.
        // Against a club rated 60, 64 is 4 away and 66 is 6 away. Each of the three failing rows
        // breaks one condition and meets the others.
        int nMean, nDaysInJob;
        bool bManagedThere, bTold;
    } kCases[] = {
        {"within 5, long enough in his job", 64, 300, false, true},
        {"6 away from the club's rating", 66, 300, false, false},
        {"new in his job", 60, 269, false, false},
        {"the club had him before", 60, 300, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // A case in which the human is not told ends with a man of the pool in the post, so it has
        // to be emptied before the next one. After the case in which he is told, the post is still
        // open.
        if (pVacant->m_wManagerId != 0)
            H().SackManager(pVacant->m_wManagerId, true);
        // The pool's first man fits the club again.
        for (const void* pValue : H().Pools().GetUnemployedManagers().Items<void>()) {
            CManagerDatabase* pFirst =
                H().Identifiers().GetPoolManager(static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(pValue)));
            // A man who has already managed this club is passed over, including one appointed by
            // an earlier case. The next one in the pool is given the club's own rating of 60, so
            // somebody suitable is there when the human is not.
            if (pFirst && !pFirst->HasManagedClub(pVacant->GetID())) {
                pFirst->m_byAbility = pFirst->m_byRating = 60;
                break;
            }
        }
        // News left from an earlier case would be found again below: the 202 of the first row
        // would make the later rows fail.
        m_pHuman->GetNews().RemoveAllIncomingNewsItems();
        pManager->m_byAbility = pManager->m_byRating = static_cast<uint8_t>(c.nMean);
        // The start of his contract is moved back from today, so a row with 300 makes him 300 days
        // in the job without running any days.
        CDate(today.GetValue(), -c.nDaysInJob).GetYMD(pManager->m_Contract.StartDate);
        if (c.bManagedThere)
            pManager->AddCareerEntry(0, pVacant->GetID());

        // The vacancy is handled directly rather than by running days, so nothing else in the
        // world can change the ratings or the news between the setup and the checks.
        H().Pools().FillManagerVacancy(pVacant);

        const CNewsItem* pNews = m_pHuman->GetNews().FindIncoming(202);
        if (c.bTold) {
            ASSERT_NE(pNews, nullptr);
            // The item has to name both the club with the vacancy and the human's own manager
            // record, not the man of the pool who would also suit.
            EXPECT_EQ(pNews->GetSlot(NEWS_SLOT_CLUB_A), pVacant->GetID());
            EXPECT_EQ(pNews->GetSlot(NEWS_SLOT_PERSON), pManager->GetId());
            EXPECT_EQ(pVacant->m_wManagerId, 0) << "the club waits for him this month";
            EXPECT_NE(pVacant->m_pCountry->FindClubReview(pVacant, nullptr), nullptr)
                << "the post is on the market, where he can find it";
        }
        else {
            EXPECT_EQ(pNews, nullptr);
            // The post stays on the market until its search ends.
            EXPECT_EQ(pVacant->m_wManagerId, 0);
            // The end of the search is called by hand. Until then the post is open in both
            // branches, so only this step shows that the club does not go on waiting for a man it
            // has not told.
            pVacant->OnManagerSearchEvent();
            EXPECT_NE(pVacant->m_wManagerId, 0) << "a man of the pool takes the post";
        }
    }
}

TEST_F(HumanWorld, AnApplicationIsClosedWhenTheClubFillsThePostNotWhenItsSearchFails)
{
    // Rated 100 with nobody in the pool near it: the first search fails.
    CClubDatabase* pVacant = VacantClub(H(), m_pClub, 100, 5);
    ASSERT_NE(pVacant, nullptr);
    CManagerDatabase* pManager = H().GetManagerFromID(m_pHuman->GetManagerID());
    ASSERT_NE(pManager, nullptr);
    // At 50 he is 50 points from the club's rating of 100, so the only thing that ties him to the
    // post is the application made next.
    pManager->m_byAbility = pManager->m_byRating = 50;  // not one the club would tell
    JOBAPPLICATION* pApplication = m_pHuman->ApplyForJob(pVacant);
    ASSERT_NE(pApplication, nullptr);
    // The application is put straight into the waiting state, status 1, instead of running days
    // until the club deals with it. The search is then started again with the application already
    // in place.
    pApplication->dwStatus = 1;
    pVacant->StartManagerSearch();
    pVacant->OnManagerSearchEvent();
    ASSERT_EQ(pVacant->m_wManagerId, 0);
    ASSERT_NE(pVacant->m_pCountry->FindClubReview(pVacant, nullptr), nullptr) << "it searches again";
    // Getting the same pointer back shows that the failed search neither dropped the application
    // nor replaced it with a new one.
    EXPECT_EQ(m_pHuman->FindJobApplication(pVacant), pApplication);
    EXPECT_EQ(pApplication->dwStatus, 1u) << "still waiting for the club's decision";
    EXPECT_EQ(m_pHuman->GetNews().FindIncoming(204), nullptr);

    // A man the club wants turns up, and the next search's end appoints him.
    CManagerDatabase* pFirst = H().Identifiers().GetPoolManager(
        static_cast<ID_MANAGER>(reinterpret_cast<uintptr_t>(H().Pools().GetUnemployedManagers().GetHead()->pData)));
    ASSERT_NE(pFirst, nullptr);
    pFirst->m_byAbility = pFirst->m_byRating = 95;
    pVacant->OnManagerSearchEvent();
    EXPECT_EQ(pVacant->m_wManagerId, pFirst->GetId());
    // Status 6 is kept apart from the refusal, status 2, and only a refusal brings news 204. The
    // record can still be read here, so closing an application does not remove it at once.
    EXPECT_EQ(pApplication->dwStatus, 6u) << "closed: the post is filled";
    EXPECT_EQ(m_pHuman->GetNews().FindIncoming(204), nullptr) << "closing is no refusal";
    EXPECT_EQ(pVacant->m_pCountry->FindClubReview(pVacant, nullptr), nullptr) << "the search is over";
}

// Looks through the vacancies of the club's own country and compares by address, so it must be
// given the club object held by the database and not a copy.
bool IsListed(const CClubDatabase& club)
{
    for (const CCountryDatabase::MANAGERVACANCY& vacancy : club.m_pCountry->GetManagerVacancies())
        if (vacancy.pClub == &club)
            return true;
    return false;
}

TEST_F(HumanWorld, AHumanOutOfWorkAppliesToAListedPostAndIsTakenOrRefused)
{
    // He loses his job: his club's post is on the market the same day.
    const ID_MANAGER idHuman = m_pHuman->GetManagerID();
    H().SackManager(idHuman, true);
    m_pHuman->LeaveClub();
    EXPECT_TRUE(IsListed(*m_pClub)) << "the club he left";
    CManagerDatabase* pManager = H().GetManagerFromID(idHuman);
    ASSERT_NE(pManager, nullptr);

    // A club rated 60 takes a man whose mean rating, times 1.1, is above
    // its own; its pool holds one man it would take.
    const struct {
        const char* pszName;
        int nMean;
        uint32_t dwStatus;
        uint16_t wNews;
    } kCases[] = {
        {"refused: 1.1 x 54 is under 60", 54, 2, 204},
        {"offered: 1.1 x 55 is over 60", 55, 3, 203},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        CClubDatabase* pVacant = VacantClub(H(), m_pClub, 60, 60);
        ASSERT_NE(pVacant, nullptr);
        ASSERT_TRUE(IsListed(*pVacant));
        // If the second row gets the same club, the application closed in the first is still on
        // his list. It is removed so that the new one starts from the beginning.
        if (JOBAPPLICATION* pEarlier = m_pHuman->FindJobApplication(pVacant))
            m_pHuman->RemoveJobApplication(pEarlier);
        // This has to follow VacantClub, which rates again every man it finds in the unemployed
        // pool; a rating given to him earlier would be lost if he is among them.
        pManager->m_byAbility = pManager->m_byRating = static_cast<uint8_t>(c.nMean);
        m_pHuman->GetNews().RemoveAllIncomingNewsItems();
        JOBAPPLICATION* pApplication = m_pHuman->ApplyForJob(pVacant);
        ASSERT_NE(pApplication, nullptr);
        RunDays(2);  // a club without a manager answers the next day
        ASSERT_EQ(pApplication->dwStatus, c.dwStatus);
        EXPECT_NE(m_pHuman->GetNews().FindIncoming(c.wNews), nullptr);
        EXPECT_EQ(pVacant->m_wManagerId, 0);
        EXPECT_TRUE(IsListed(*pVacant));

        // The search's end: a refused man's application is closed as the
        // post is filled; one holding the offer is waited for.
        pVacant->OnManagerSearchEvent();
        // The man of the pool rated 60 is appointed, the waiting list loses the post, and
        // accepting must fail because no offer was ever made to the human.
        if (c.dwStatus == 2) {
            EXPECT_NE(pVacant->m_wManagerId, 0) << "a man of the pool takes the post";
            EXPECT_EQ(pApplication->dwStatus, 6u);
            EXPECT_FALSE(IsListed(*pVacant));
            EXPECT_FALSE(m_pHuman->AcceptJobOffer(pVacant));
            continue;
        }
        EXPECT_EQ(pVacant->m_wManagerId, 0) << "the club waits for his answer";
        EXPECT_TRUE(IsListed(*pVacant));
        // Waiting must not leave the club without a manager for good: event 45 has to be pending
        // for it, so that the search comes to an end again later.
        ASSERT_NE(pVacant->m_pCountry->FindEvent(45, pVacant->GetID(), nullptr), nullptr) << "and looks again";

        // Accepting changes several records that must agree: the human's club, the club's manager
        // id, the manager's state and the list of vacancies.
        ASSERT_TRUE(m_pHuman->AcceptJobOffer(pVacant));
        EXPECT_EQ(m_pHuman->GetClub(), pVacant);
        EXPECT_EQ(pVacant->m_wManagerId, idHuman);
        EXPECT_EQ(H().Identifiers().GetManagerState(idHuman), MANAGERSTATE_EMPLOYED);
        EXPECT_FALSE(IsListed(*pVacant)) << "the post is filled";
        // The search's last end finds the post filled and leaves him be.
        pVacant->OnManagerSearchEvent();
        EXPECT_EQ(pVacant->m_wManagerId, idHuman);
    }
}

TEST_F(HumanWorld, StaffOffersAreWeighedByPurseAndAskingWage)
{
    const ID_STAFF idStaff = FirstPoolStaff(H());
    ASSERT_NE(idStaff, 0);
    CStaffDatabase* pStaff = H().GetStaffFromID(idStaff);
    ASSERT_NE(pStaff, nullptr);
    // The offers below are built from the man's own wage, so the test does not depend on who is
    // first in the pool. It must be above 0: at 0 the half offer would equal the asking wage and
    // the first case would no longer be too low.
    const int nAsking = pStaff->GetAcceptedWage(1 << 30);
    ASSERT_GT(nAsking, 0);
    struct Case {
        const char* pszName;
        int32_t nBalance;
        int32_t nOffer;
        uint8_t byStatus;
        uint16_t wNews;
    };
    // The second and third rows make the same offer and differ only in the bank balance, so the
    // purse alone turns status 3 into status 5. The first row has plenty of money, so there only
    // the wage can be the reason.
    const Case cases[] = {
        {"below his asking wage", 500000000, nAsking / 2, 2, 8},
        {"beyond the club's purse", 0, nAsking, 5, 167},
        {"a fair offer the club can pay", 500000000, nAsking, 3, 10},
    };
    for (const Case& c : cases) {
        m_pClub->m_nBankBalance = c.nBalance;
        STAFFNEGOTIATION* p = m_pHuman->AddStaffNegotiation(idStaff, c.nOffer);
        // The first update only takes the new negotiation to status 1, waiting for a decision. The
        // decision date is then moved to today, so the second update settles it without running
        // days.
        m_pHuman->UpdateStaffNegotiations();
        ASSERT_EQ(p->byStatus, 1) << c.pszName;
        p->Decision = H().GetGameDate();
        m_pHuman->UpdateStaffNegotiations();
        EXPECT_EQ(p->byStatus, c.byStatus) << c.pszName;
        EXPECT_NE(m_pHuman->GetNews().FindIncoming(c.wNews), nullptr) << c.pszName;
        // Every row deals with the same man, so the settled negotiation is removed before another
        // is added. The pointer must not be used after this.
        m_pHuman->RemoveStaffNegotiation(p);
    }
    // Confirmed: he joins on the offered wage.
    STAFFNEGOTIATION* p = m_pHuman->AddStaffNegotiation(idStaff, nAsking + 100);
    p->byStatus = 4;
    m_pHuman->UpdateStaffNegotiations();
    EXPECT_EQ(pStaff->m_pClub, m_pClub);
    EXPECT_EQ(pStaff->m_dwWage, static_cast<uint32_t>(nAsking + 100));
    // The update removes the negotiation once he has joined, so p must not be read from here on.
    EXPECT_EQ(m_pHuman->FindStaffNegotiation(idStaff), nullptr);
}

TEST_F(HumanWorld, AHumanHearsTheAnswerToHisFriendly)
{
    // A club of another division, then one of his own.
    CClubDatabase* pOther = nullptr;
    CClubDatabase* pSame = nullptr;
    for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByTable.Items<CClubDatabase>())
        if (pClub != m_pClub && !pSame)
            pSame = pClub;
    for (CCountryDatabase* pCountry : H().GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (pDivision != m_pClub->m_pDivision && !pOther && pDivision->GetClubCount() > 0)
                pOther = static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pSame, nullptr);
    // The search starts five days ahead and moves on by two until the dates suit. The two
    // friendlies are put on neighbouring days so that they do not fall together. Four days are run
    // in all, and the second match is at least six days off, so both answers come before the
    // matches are played.
    CDate date(H().GetGameDate().GetValue(), 5);
    while (!H().Friendlies().IsClubFreeOnDate(m_pClub, date) || !H().Friendlies().IsClubFreeOnDate(pOther, date) ||
           !H().Friendlies().IsClubFreeOnDate(pSame, CDate(date.GetValue(), 1)))
        date = CDate(date.GetValue(), 2);
    ASSERT_NE(H().OrganiseFriendlyFixture(m_pClub, pOther, date, false), nullptr);
    RunDays(2);
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(206), nullptr) << "accepted";
    ASSERT_NE(H().OrganiseFriendlyFixture(m_pClub, pSame, CDate(date.GetValue(), 1), false), nullptr);
    RunDays(2);
    EXPECT_NE(m_pHuman->GetNews().FindIncoming(207), nullptr) << "refused";
}

TEST_F(HumanWorld, APlayerOnAPoorContractAsksForABetterOne)
{
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    ASSERT_NE(pPlayer, nullptr);
    // The flag is cleared first, so that finding it set later can only come from the check itself.
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_CONTRACT_REQUEST;
    // Paid like a king: content.
    pPlayer->m_Contract.dwYearlyWage = 1000000000;
    EXPECT_FALSE(pPlayer->CheckContractRequest());
    EXPECT_FALSE(pPlayer->m_dwFlags & PLAYER_FLAG_CONTRACT_REQUEST);
    // Paid nothing: he asks, and says why.
    pPlayer->m_Contract = PLAYERCONTRACT{};
    // The whole contract is emptied here, not just the wage. The return value, the flag and the
    // news item must all tell the same story, with the item naming this player.
    EXPECT_TRUE(pPlayer->CheckContractRequest());
    EXPECT_TRUE(pPlayer->m_dwFlags & PLAYER_FLAG_CONTRACT_REQUEST);
    const CNewsItem* pNews = m_pHuman->GetNews().FindIncoming(71);
    ASSERT_NE(pNews, nullptr);
    EXPECT_EQ(pNews->GetSlot(NEWS_SLOT_PERSON), pPlayer->m_idPerson);
}

TEST_F(HumanWorld, APlayerWorriesAboutHisPlaceOnlyOnceLeftOut)
{
    // Every man of the squad a defender: the position is as crowded as it gets.
    for (CPlayerDatabase* pMan : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        pMan->m_byPosition = 1;
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    PLAYERCAREERENTRY* pEntry = pPlayer->GetCurrentCareerEntry();
    ASSERT_NE(pEntry, nullptr);
    // Matches already on record would count in his playing time. With all of them wiped, the
    // figures written to the first entry below are the only ones left.
    for (MATCHINFORMATION& info : pEntry->aMatchInformation)
        info = MATCHINFORMATION{};
    constexpr int kPlace = 2, kPlayingTime = 3;
    // Writes the matches he could have played and those he started, then asks for his reason. The
    // reason starts at -1, so a call that sets none can be told from a real one. The figures stay
    // in the career entry, and offerReason below is judged on them, so the order of the calls
    // matters.
    const auto reasonAfter = [&](int nAvailable, int nStarts) {
        pEntry->byMatchesAvailable = static_cast<uint8_t>(nAvailable);
        pEntry->aMatchInformation[0].abyFields[MATCH_INFORMATION_STARTS] = static_cast<uint8_t>(nStarts);
        int nReason = -1;
        pPlayer->GetContractHappiness(nReason);
        return nReason;
    };
    // Why he turns down his own club's offer that gives every clause.
    PLAYERCONTRACT offer = pPlayer->m_Contract;
    offer.wClauses = 0x7;
    const auto offerReason = [&] {
        int nReason = -1;
        pPlayer->GetOfferAttraction(offer, m_pClub, nReason);
        return nReason;
    };
    EXPECT_LT(reasonAfter(0, 0), kPlace) << "before any match only the manager or the club can weigh with him";
    EXPECT_NE(offerReason(), kPlace) << "before any match";
    EXPECT_NE(reasonAfter(10, 10), kPlace) << "a regular";
    // Three starts in ten matches make his place the reason, while ten in ten do not. The offer
    // check that follows sees the same three in ten.
    EXPECT_EQ(reasonAfter(10, 3), kPlace) << "left out of most";
    EXPECT_EQ(offerReason(), kPlace) << "left out of most";
    // Left out where few play his position, it is the matches he misses.
    for (CPlayerDatabase* pMan : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        pMan->m_byPosition = pMan == pPlayer ? 1 : 3;
    // He is now the only man at position 1, so the crowd there can no longer be the cause and the
    // missed matches themselves are given.
    EXPECT_EQ(reasonAfter(10, 0), kPlayingTime);
}

TEST_F(HumanWorld, TheTeamSheetCheckNamesThePlayerWhoCannotPlay)
{
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    // The sheet is emptied so that only the men placed by this test can bring an answer other than
    // 0.
    for (int nPlace = 0; nPlace < SAVEGAME_SHEET_PLACES; ++nPlace)
        m_pHuman->SetSheetPlayer(nPlace, nullptr);
    m_pHuman->SetSheetPlayer(0, pPlayer);
    m_pHuman->UpdateNextFixture();
    ASSERT_GE(m_pHuman->GetNextFixture(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 0) << "a fit player";
    pPlayer->m_dwFlags |= PLAYER_FLAG_INJURED;
    // The injured flag stays set for both checks; the type decides. Type 1 keeps him out and type
    // 2 does not, so the flag alone is not enough to bar a player.
    pPlayer->m_byInjuryType = 1;
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 1) << "injured";
    pPlayer->m_byInjuryType = 2;
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 0) << "a knock he can play with";
    pPlayer->m_bySuspensionFlags = PLAYER_SUSPENDED_DOMESTIC;
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 2) << "banned";
    // One call raises the alert and the other only takes it away, once its cause is gone. The ban
    // is lifted between the two clearing calls to show both outcomes.
    m_pHuman->UpdateNavigationAlerts();
    EXPECT_EQ(m_pHuman->GetNavigationAlert(7), 1);
    CSaveGameChecks::ClearResolvedNavigationAlerts(*m_pHuman);
    EXPECT_EQ(m_pHuman->GetNavigationAlert(7), 1) << "still banned: the light stays";
    pPlayer->m_bySuspensionFlags = 0;
    CSaveGameChecks::ClearResolvedNavigationAlerts(*m_pHuman);
    EXPECT_EQ(m_pHuman->GetNavigationAlert(7), 0) << "nothing left to mend on the sheet";

    // The league's rules: five substitutes named, one player who needs a
    // work permit. A second such player among the named is one too many;
    // beyond the substitutes' places nobody counts.
    CDivisionDatabase* pDivision = m_pClub->m_pDivision;
    // The rules are packed a byte apiece: the 1 in the top byte is the limit on work permit
    // players and the 5 below it the substitutes named. Eleven players and five substitutes fill
    // places 0 to 15, so place 15 is the last that counts and 16 the first that does not.
    pDivision->m_MatchRules.nRules = (1 << 24) | (5 << 16) | (3 << 8);
    std::vector<CPlayerDatabase*> others;
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p != pPlayer && others.size() < 2) {
            // Injuries and bans are cleared because they would give an answer of their own, and
            // the settled flag because a man whose permit is settled would not count as
            // restricted.
            p->m_dwFlags &= ~(PLAYER_FLAG_INJURED | PLAYER_FLAG_WORK_PERMIT_SETTLED);
            p->m_bySuspensionFlags = 0;
            others.push_back(p);
        }
    ASSERT_EQ(others.size(), 2u);
    pPlayer->m_dwFlags |= PLAYER_FLAG_NEEDS_WORK_PERMIT;
    others[0]->m_dwFlags |= PLAYER_FLAG_NEEDS_WORK_PERMIT;
    m_pHuman->SetSheetPlayer(16, others[0]);
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 0) << "the second is not named";
    m_pHuman->SetSheetPlayer(15, others[0]);
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 5) << "two restricted players";
    m_pHuman->SetDelegation(1, 1);
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 0) << "his assistant picks the team";
    // The team is taken back from the assistant, or the checks below would all give 0. Putting the
    // other man in place 15 also leaves a single restricted player among the named, so the next
    // answer can only come from the squad number.
    m_pHuman->SetDelegation(1, 0);
    m_pHuman->SetSheetPlayer(15, others[1]);

    // A division that numbers its squads wants every named player numbered,
    // unless the set pieces are left to his staff.
    others[1]->m_bySquadNumber = 0;
    pDivision->m_bySquadNumbers = 1;
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 3) << "no squad number";
    m_pHuman->SetDelegation(3, 1);
    EXPECT_EQ(m_pHuman->CheckTeamSheet(0), 0);
}

TEST_F(HumanWorld, AnOfferForOneOfHisPlayersRaisesAnAlertUntilHeAnswers)
{
    // The alert must be off before the bid is made; otherwise finding it on afterwards would prove
    // nothing.
    m_pHuman->UpdateNavigationAlerts();
    EXPECT_EQ(m_pHuman->GetNavigationAlert(0), 0);
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    CClubDatabase* pBidder = H().GetClubFromID(2);
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBidder, static_cast<int32_t>(pPlayer->m_dwValue), nullptr, 0, 0), 0);
    EXPECT_TRUE(H().Markets().HasOfferAwaitingAnswer(m_pClub));
    // This question is one-sided and asks who owes an answer. HasOpenTransferOffers, used in the
    // next test, is true for both clubs.
    EXPECT_FALSE(H().Markets().HasOfferAwaitingAnswer(pBidder)) << "the bidder waits for an answer, it owes none";
    m_pHuman->UpdateNavigationAlerts();
    EXPECT_EQ(m_pHuman->GetNavigationAlert(0), 1);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(pPlayer->m_idPerson, pBidder->GetID());
    ASSERT_NE(pOffer, nullptr);
    // The answered flag is added to those already set, so nothing else about the offer changes
    // between the two checks.
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_ANSWERED));
    EXPECT_FALSE(H().Markets().HasOfferAwaitingAnswer(m_pClub));
}

// An offer involves the seller and the bidder alike while it waits for the
// answer; once answered, or ended unanswered, it is no longer open, and the
// transfer alert goes out when the next screen opens.
TEST_F(HumanWorld, AnOfferIsOpenForBothClubsUntilAnsweredOrEnded)
{
    auto* pPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
    CClubDatabase* pBidder = H().GetClubFromID(2);
    CClubDatabase* pBystander = H().GetClubFromID(3);
    ASSERT_NE(pBystander, nullptr);
    EXPECT_FALSE(m_pClub->HasOpenTransferOffers());
    ASSERT_EQ(H().MakeBuyOfferToClub(pPlayer, pBidder, static_cast<int32_t>(pPlayer->m_dwValue), nullptr, 0, 0), 0);
    CBuyOfferDatabase* pOffer = H().GetBuyOffer(pPlayer->m_idPerson, pBidder->GetID());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_TRUE(m_pClub->HasOpenTransferOffers()) << "pending: the seller";
    EXPECT_TRUE(pBidder->HasOpenTransferOffers()) << "pending: the bidder";
    EXPECT_FALSE(pBystander->HasOpenTransferOffers());
    m_pHuman->UpdateNavigationAlerts();
    CSaveGameChecks::ClearResolvedNavigationAlerts(*m_pHuman);
    EXPECT_EQ(m_pHuman->GetNavigationAlert(0), 1) << "still pending";

    // The flags are kept so that the offer can be made unanswered again. The countdown of 0 is
    // then tried by itself, and ending is shown to close an offer without any answer.
    const uint16_t wFlags = pOffer->GetFlags();
    pOffer->SetFlags(static_cast<uint16_t>(wFlags | BUYOFFER_ANSWERED));
    EXPECT_FALSE(m_pClub->HasOpenTransferOffers()) << "answered";
    EXPECT_FALSE(pBidder->HasOpenTransferOffers()) << "answered";
    pOffer->SetFlags(wFlags);
    pOffer->SetCountdown(0);
    EXPECT_FALSE(m_pClub->HasOpenTransferOffers()) << "ended";
    CSaveGameChecks::ClearResolvedNavigationAlerts(*m_pHuman);
    EXPECT_EQ(m_pHuman->GetNavigationAlert(0), 0);

    // A loan offer, for another of his players, counts the same way.
    auto* pLent = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pNext->pData);
    ASSERT_EQ(H().MakeLoanOffer(pLent, 0, pBidder->GetID(), 60, 1000), 0);
    CLoanOfferDatabase* pLoan = H().GetLoanOffer(pLent->m_idPerson, pBidder->GetID());
    ASSERT_NE(pLoan, nullptr);
    EXPECT_TRUE(m_pClub->HasOpenTransferOffers()) << "a pending loan offer";
    EXPECT_TRUE(pBidder->HasOpenTransferOffers());
    pLoan->SetFlags(static_cast<uint16_t>(pLoan->GetFlags() | LOANOFFER_ANSWERED));
    EXPECT_FALSE(m_pClub->HasOpenTransferOffers()) << "an answered loan offer";
}

TEST_F(HumanWorld, ANewManagerIsRatedAsTheClubHeTakes)
{
    const CManagerDatabase* pManager = H().GetManagerFromID(m_pHuman->GetManagerID());
    ASSERT_NE(pManager, nullptr);
    const int nRating = m_pClub->GetClubRating();
    EXPECT_EQ(pManager->m_byRating, nRating);
    // Ability may lie up to 5 either side of the club's rating but stays within 0 to 100: a club
    // rated 98 allows 93 to 100, one rated 3 allows 0 to 8.
    EXPECT_GE(pManager->m_byAbility, std::max(nRating - 5, 0));
    EXPECT_LE(pManager->m_byAbility, std::min(nRating + 5, 100));
    ASSERT_NE(pManager->GetCareerEntry(-1), nullptr);
    EXPECT_EQ(pManager->GetCareerEntry(-1)->wClubId, m_pClub->GetID());
    EXPECT_GT(pManager->m_Contract.dwWage, 0u);
}

}  // namespace
