// What a human manager is told of his club's money and of contracts that
// end: the bank's and the board's letters while the club is short or in
// debt, the sponsors he must sign himself, and players whose contracts run
// out leaving the club.
#include "HumanWorld.h"

#include "world/money/CHumanBooks.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/NewsTypes.h"

#include <algorithm>
#include <vector>

namespace humans_test {
namespace {

// Puts a human manager's club into a chosen state by writing its fields directly, runs one step of
// the game, and reads the result from his incoming news. The money tests call the review, bank,
// finance or daily step themselves, while the contract tests let whole days pass until the weekly
// step on Monday. Incoming letters pile up, so tests that count them empty the list before the
// step they measure. Both fixtures build on HumanWorld, which supplies the club, the manager and
// the running game.
class ClubMoneyLetters : public HumanWorld {
protected:
    CNewspaperManager& News() { return m_pHuman->GetNews(); }
    // Counts instead of stopping at the first hit, so a letter sent twice shows up as 2.
    int CountIncoming(uint16_t wType)
    {
        int n = 0;
        for (const CNewsItem* pItem : News().GetIncoming().Items<CNewsItem>())
            n += pItem->GetType() == wType;
        return n;
    }
};

TEST_F(ClubMoneyLetters, TheBoardWritesOfTheFinancesWhileFundsAreLowGraverTheShakierTheClub)
{
    struct Case {
        int32_t nBalance;
        uint8_t byStability;
        NEWSTYPE eExpected;  // NEWS_NONE: no letter on the finances
    };
    // The pairs sit on the borders: stability 23 is still grave and 24 strained, 79 still strained
    // and 80 merely low. A balance of exactly 0 already counts as low, and with ample funds even a
    // stability of 20 brings no letter.
    const Case cases[] = {
        {0, 20, NEWS_FINANCES_GRAVE},    {-5000000, 23, NEWS_FINANCES_GRAVE},
        {0, 24, NEWS_FINANCES_STRAINED}, {0, 79, NEWS_FINANCES_STRAINED},
        {0, 80, NEWS_FUNDS_LOW},         {0, 100, NEWS_FUNDS_LOW},
        {100000000, 20, NEWS_NONE},      {100000000, 100, NEWS_NONE},
    };
    const NEWSTYPE aLetters[] = {NEWS_FINANCES_GRAVE, NEWS_FINANCES_STRAINED, NEWS_FUNDS_LOW};
    for (const Case& c : cases) {
        News().RemoveAllIncomingNewsItems();
        m_pClub->m_nBankBalance = c.nBalance;
        m_pClub->m_byFinancialStability = c.byStability;
        m_pHuman->DoPeriodicReview();
        // All three letters are checked in each case, so a second, milder letter beside the right
        // one fails as well.
        for (NEWSTYPE eLetter : aLetters)
            EXPECT_EQ(CountIncoming(eLetter), eLetter == c.eExpected ? 1 : 0)
                << "balance " << c.nBalance << ", stability " << int(c.byStability) << ", letter " << eLetter;
    }
}

TEST_F(ClubMoneyLetters, TheBankWritesTheDayTheAccountIsOverdrawnAndAtEachMonthsCloseNotEveryDay)
{
    struct Case {
        const char* pszWhat;
        int32_t nOverdraft;  // kept as a negative limit
        int32_t nBalance;
        NEWSTYPE eLetter;
    };
    const Case cases[] = {
        {"no overdraft", 0, -1000000, NEWS_IN_THE_RED},
        {"beyond the overdraft", -500000, -1000000, NEWS_OVER_OVERDRAFT_LIMIT},
    };
    for (const Case& c : cases) {
        m_pClub->m_nOverdraft = c.nOverdraft;
        m_pClub->m_nBankBalance = 0;
        // Without this reset the second case would carry on with the count of days left by the
        // first.
        m_pHuman->m_byDaysInRed = 0;
        H().SetGameDate(CDate(1999, 9, 20));
        // An update with the balance at 0 comes first, so that the 21st is the day the account
        // turns red.
        m_pHuman->DoBankUpdate();
        m_pClub->m_nBankBalance = c.nBalance;
        std::vector<int> letters;
        // Only these days are run, not those between. They take in the first day in the red, two
        // ordinary days in the same month, two firsts of a month and a day after one.
        for (const CDate day : {CDate(1999, 9, 21), CDate(1999, 9, 22), CDate(1999, 9, 30), CDate(1999, 10, 1),
                                CDate(1999, 10, 2), CDate(1999, 11, 1)}) {
            News().RemoveAllIncomingNewsItems();
            H().SetGameDate(day);
            m_pHuman->DoBankUpdate();
            letters.push_back(CountIncoming(c.eLetter));
        }
        EXPECT_EQ(letters, (std::vector<int>{1, 0, 0, 1, 0, 1}))
            << c.pszWhat << ": the first day in the red and each 1st of the month";
    }
    // Within an agreed overdraft the bank is content.
    m_pClub->m_nOverdraft = -2000000;
    m_pClub->m_nBankBalance = -1000000;
    m_pHuman->m_byDaysInRed = 0;
    News().RemoveAllIncomingNewsItems();
    // A 1st of the month, when the bank would write if the debt of 1000000 went beyond the agreed
    // 2000000.
    H().SetGameDate(CDate(1999, 12, 1));
    m_pHuman->DoBankUpdate();
    EXPECT_EQ(CountIncoming(NEWS_IN_THE_RED) + CountIncoming(NEWS_OVER_OVERDRAFT_LIMIT), 0);
}

TEST_F(ClubMoneyLetters, FinancialStabilityFallsOnlyBelowTheAgreedOverdraftSavingsCounted)
{
    struct Case {
        int32_t nOverdraft;
        int32_t nBalance;
        int32_t nSavings;
        int nChange;
    };
    const Case cases[] = {
        {-2000000, -1000000, 0, +3},  // within the overdraft
        {-500000, -1000000, 0, -3},   // beyond it
        {0, -1000000, 0, -3},         // in the red without one
        {0, -1000000, 2000000, +3},   // the savings cover the debt
        {0, 1000000, 0, +3},
    };
    for (const Case& c : cases) {
        BALANCERECORD record;
        record.wKind = BALANCE_WITHDRAWAL;
        // Withdraws whatever the case before left, so that the deposit below makes the savings
        // exactly nSavings. After the fourth case, for example, 2000000 would otherwise remain.
        record.nAmount = m_pHuman->GetSavings();
        CHumanBooks(*m_pHuman).AddBalanceRecord(record);
        record.wKind = BALANCE_DEPOSIT;
        record.nAmount = c.nSavings;
        CHumanBooks(*m_pHuman).AddBalanceRecord(record);
        m_pClub->m_nOverdraft = c.nOverdraft;
        m_pClub->m_byOverdraftActive = c.nOverdraft != 0;
        m_pClub->m_byOverdraftRunsLeft = 6;
        m_pClub->m_nBankBalance = c.nBalance;
        // Starts in the middle of the scale, leaving room for the step either way: 53 when
        // content, 47 when not. In the fourth case a debt of 1000000 against savings of 2000000
        // leaves 1000000 to the good, hence the rise.
        m_pClub->m_byFinancialStability = 50;
        m_pClub->DoFinance();
        EXPECT_EQ(m_pClub->m_byFinancialStability, 50 + c.nChange)
            << "overdraft " << c.nOverdraft << ", balance " << c.nBalance << ", savings " << c.nSavings;
    }
}

TEST_F(ClubMoneyLetters, RuinousDebtsEndTheJobOnlyWhenTheSavingsDoNotCoverThem)
{
    BALANCERECORD record;
    record.wKind = BALANCE_DEPOSIT;
    record.nAmount = 2000000;
    CHumanBooks(*m_pHuman).AddBalanceRecord(record);
    // With the 2000000 saved this is a debt of 29 millions, and without it 31, so the limit for
    // dismissal lies between the two.
    m_pClub->m_nBankBalance = -31000000;
    m_pHuman->DoDailyUpdate();
    ASSERT_EQ(m_pHuman->GetClub(), m_pClub) << "29 millions in debt, savings counted: he keeps his job";
    // The record still holds the 2000000, so changing its kind alone takes the whole deposit out
    // again.
    record.wKind = BALANCE_WITHDRAWAL;
    CHumanBooks(*m_pHuman).AddBalanceRecord(record);
    m_pHuman->DoDailyUpdate();
    EXPECT_EQ(m_pHuman->GetClub(), nullptr);
    EXPECT_NE(News().FindIncoming(NEWS_DEBTS_TOO_LARGE), nullptr) << "the board says why";
}

TEST_F(ClubMoneyLetters, ANewManagerHearsThatTheSponsorsAreHisToSign)
{
    CClubDatabase* pOther = H().GetClubFromID(2);
    ASSERT_NE(pOther, nullptr);
    m_pHuman->TakeOverClub(pOther);
    const CNewsItem* pLetter = News().FindIncoming(NEWS_SPONSORS_TO_SIGN);
    ASSERT_NE(pLetter, nullptr) << "a club taken over starts with its sponsor places empty";
    // The slot must name the club taken over, not the one he came from.
    EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_CLUB_A), pOther->GetID());
    EXPECT_EQ(GetNewsSender(NEWS_SPONSORS_TO_SIGN), NEWSSENDER_CHAIRMAN);
}

// Some contracts of the squad ended on 30 June 1999, before the game
// starts; the first Monday's weekly step finds them.
class EndedContracts : public HumanWorld {
protected:
    // Copies the pointers out of the club's list, so that a caller can go on looping while players
    // leave it.
    std::vector<CPlayerDatabase*> Squad() const
    {
        std::vector<CPlayerDatabase*> squad;
        for (CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            squad.push_back(pPlayer);
        return squad;
    }
    // Keeps the first nPlayers in list order and sacks the rest. A failed ASSERT here ends only
    // this helper, not the test that called it.
    void ShrinkSquadTo(size_t nPlayers)
    {
        std::vector<CPlayerDatabase*> squad = Squad();
        ASSERT_GE(squad.size(), nPlayers);
        for (size_t i = nPlayers; i < squad.size(); ++i)
            ASSERT_TRUE(H().SackPlayer(squad[i]));
        ASSERT_EQ(m_pHuman->GetClub(), m_pClub);
    }
    // Ends the contracts of the first n players of the squad.
    std::vector<CPlayerDatabase*> EndContracts(size_t n)
    {
        std::vector<CPlayerDatabase*> ended = Squad();
        // The squad must have at least n players, as a longer vector would be filled up with null
        // pointers that the loop below then follows.
        ended.resize(n);
        for (CPlayerDatabase* pPlayer : ended)
            pPlayer->m_Contract.dwEndDate = CDate(1999, 6, 30).GetValue();
        return ended;
    }
    void RunToMonday()
    {
        // Always runs at least one day, so a call made on a Monday goes on to the next one.
        do
            RunDays(1);
        while (H().GetGameDate().GetDayOfWeek() != 1);
    }
    // Matches the person as well as the type, since several players may get the same kind of
    // letter. Answers null when there is none.
    const CNewsItem* LetterFor(uint16_t wType, const CPlayerDatabase* pPlayer) const
    {
        for (const CNewsItem* pItem : m_pHuman->GetNews().GetIncoming().Items<CNewsItem>())
            if (pItem->GetType() == wType && pItem->GetSlot(NEWS_SLOT_PERSON) == pPlayer->m_idPerson)
                return pItem;
        return nullptr;
    }
};

TEST_F(EndedContracts, APlayerWhoseContractEndsLeavesTheHumansClubAndTheManagerIsTold)
{
    const std::vector<CPlayerDatabase*> ended = EndContracts(2);
    // Taken before the days run, to measure how many have left.
    const size_t nSquad = Squad().size();
    ASSERT_GE(nSquad, 22u) << "a squad that can spare them";
    RunToMonday();
    for (const CPlayerDatabase* pPlayer : ended) {
        EXPECT_NE(pPlayer->m_pClub, m_pClub) << pPlayer->GetShortName() << " has gone, and his wage with him";
        const CNewsItem* pLetter = LetterFor(NEWS_CONTRACT_ENDED, pPlayer);
        ASSERT_NE(pLetter, nullptr) << pPlayer->GetShortName();
        // The slot holds the contract's last day, not the Monday on which the game noticed it.
        EXPECT_EQ(pLetter->GetSlot(NEWS_SLOT_VALUE), CDate(1999, 6, 30).GetValue()) << "the letter names the day";
    }
    EXPECT_EQ(Squad().size(), nSquad - ended.size());
    EXPECT_EQ(m_pHuman->GetClub(), m_pClub);
}

TEST_F(EndedContracts, ASquadThatCannotSpareThemKeepsTheBestOnAFreeTransferAndTheManagerKeepsHisJob)
{
    // One player above the smallest squad while three contracts end: only one can go and two have
    // to stay.
    ShrinkSquadTo(CSaveGame::kSmallestSquad + 1);
    const std::vector<CPlayerDatabase*> ended = EndContracts(3);
    // Clears what the shrinking of the squad may have brought, so that the letters found below
    // come from the days run next.
    m_pHuman->GetNews().RemoveAllIncomingNewsItems();
    RunToMonday();
    ASSERT_EQ(m_pHuman->GetClub(), m_pClub) << "the contracts' end does not end his job";
    EXPECT_EQ(Squad().size(), static_cast<size_t>(CSaveGame::kSmallestSquad));
    // The weakest goes; the two better ones stay, listed free, and write.
    std::vector<const CPlayerDatabase*> gone, kept;
    for (const CPlayerDatabase* pPlayer : ended)
        (pPlayer->m_pClub == m_pClub ? kept : gone).push_back(pPlayer);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_NE(LetterFor(NEWS_CONTRACT_ENDED, gone[0]), nullptr);
    for (const CPlayerDatabase* pPlayer : kept) {
        // Equal ratings are allowed; what matters is that nobody better than a kept player's
        // rating was let go.
        EXPECT_GE(pPlayer->m_byRating, gone[0]->m_byRating) << pPlayer->GetShortName();
        EXPECT_EQ(pPlayer->m_byTransferState, PLAYER_TRANSFER_LEAVING) << pPlayer->GetShortName();
        EXPECT_NE(LetterFor(NEWS_CONTRACT_RUN_OUT, pPlayer), nullptr) << pPlayer->GetShortName();
        EXPECT_EQ(LetterFor(NEWS_CONTRACT_ENDED, pPlayer), nullptr) << pPlayer->GetShortName();
    }
    // Told once: a week on they are still there, and no letter repeats it.
    m_pHuman->GetNews().RemoveAllIncomingNewsItems();
    // Seven days from a Monday reach the next one, so the weekly step comes round once more for
    // the same players.
    RunDays(7);
    for (const CPlayerDatabase* pPlayer : kept)
        EXPECT_EQ(LetterFor(NEWS_CONTRACT_RUN_OUT, pPlayer), nullptr) << pPlayer->GetShortName();
}

}  // namespace
}  // namespace humans_test
