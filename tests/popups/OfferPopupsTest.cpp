// The popups that put offers to players and clubs, over a game in play with
// a human at club 1: the terms and bids they store, the terms and bids they
// refuse with a message, and the day processing answering what they stored.
#include "../screens/ScreenInPlay.h"

#include "popups/CPopupApproachClubBuy.h"
#include "popups/CPopupApproachClubLoan.h"
#include "popups/CPopupPlayerNegotiation.h"
#include "shell/FormattingFunctions.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketBook.h"
#include "world/markets/CMarketNegotiations.h"
#include "world/people/CPlayerDatabase.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "platform/Random.h"

#include <string>

namespace {

// Drives the negotiation, club bid and loan popups through their controls, then checks what lands
// in the game database. The fixture picks a player of the human's club and one of another club.
// Its helpers type, choose and read back by control ID, take the message a popup raised, and let
// days pass. The tests share one path: show a popup, fill it in, click OK, then look for either a
// message or a stored offer. The players and clubs belong to the running game, so edits to their
// contracts and values stay in force for the rest of a test.
class OfferPopups : public ScreenInPlay {
protected:
    // The base set-up has to run first, because the club, its division and its player list are
    // read straight after it. The loop has no break: the check that m_pOtherClub is still null
    // keeps the first match and passes over later ones.
    void SetUp() override
    {
        ScreenInPlay::SetUp();
        m_pClub->m_nBankBalance = 60000000;
        m_pOwnPlayer = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetHead()->pData);
        // A player of another club of the human's division.
        for (CClubDatabase* pClub : m_pClub->m_pDivision->m_lstClubsByID.Items<CClubDatabase>())
            if (pClub != m_pClub && !m_pOtherClub)
                m_pOtherClub = pClub;
        // A fatal failure here ends SetUp and keeps the test body from running, so neither the
        // next line nor a test goes through a null club.
        ASSERT_NE(m_pOtherClub, nullptr);
        m_pOtherPlayer = static_cast<CPlayerDatabase*>(m_pOtherClub->m_lstPlayers.GetHead()->pData);
    }
    // Puts text into an edit and then tells the popup, in that order, so its handler finds the new
    // text when it recalculates dependent fields. The handler is called by hand with the edit
    // itself. A failed assertion leaves only this helper; the calling test goes on.
    static void Type(CXPopup& popup, uint32_t dwID, const std::string& text)
    {
        auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(dwID));
        ASSERT_NE(pEdit, nullptr) << dwID;
        // The text is passed as an argument to "%s", so a percent sign in it is not read as a
        // format.
        pEdit->SetText("%s", text.c_str());
        popup.OnEditChange(pEdit);
    }
    // Tries the control as an edit first and then as a label, since the popups show some values in
    // one and some in the other. An absent control gives "(missing)", which a test can tell from
    // an empty text.
    static std::string Text(CXPopup& popup, uint32_t dwID)
    {
        if (auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(dwID)))
            return pEdit->Text();
        auto* pLabel = dynamic_cast<CXStatic*>(popup.FindControl(dwID));
        return pLabel ? pLabel->Text() : "(missing)";
    }
    // Picks a combo box row by the value attached to it, not by its position, so tests can name a
    // level or a person ID whatever the row order. A value that is not in the list fails the check
    // before the selection changes.
    static void Choose(CXPopup& popup, uint32_t dwBox, uint32_t dwValue)
    {
        auto* pBox = dynamic_cast<CXComboBox*>(popup.FindControl(dwBox));
        ASSERT_NE(pBox, nullptr);
        ASSERT_GE(pBox->FindItemData(dwValue), 0);
        pBox->SetCurSel(pBox->FindItemData(dwValue));
        popup.OnSelChange(dwBox);
    }
    // The message the popup answered with, closed again; 0 when none opened.
    // Its words go to pWords when asked for.
    static int TakeMessage(std::string* pWords = nullptr)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        if (!pBox || !pBox->IsOnStack())
            return 0;
        // The item and the words are copied out before the box is closed. Since it is closed here,
        // a second call without a new message gives 0, and one test's step cannot pass on the
        // message of an earlier step.
        const int nItem = pBox->GetTextItem();
        if (pWords)
            *pWords = pBox->GetText();
        pBox->Close();
        return nItem;
    }
    // Plays the world on day by day as the continue command does.
    void PlayDays(int nDays)
    {
        // The end date is fixed before the loop, because the game date moves while it runs. With
        // today as day 100 and nDays 9, the loop stops once the date has reached day 109.
        const CDate target(Database()->GetGameDate().GetValue(), nDays);
        while (Database()->GetGameDate() < target) {
            Database()->ProcessDay();
            // The date is read again here, so the matches played are those of the date ProcessDay
            // left behind, not of the date the loop tested.
            Database()->DoMatchDay(Database()->GetGameDate());
        }
    }
    // Finds the human club's offer for a player, or null when there is none. It serves own players
    // too: new terms for them are stored as an offer from the club they already play for.
    CBuyOfferDatabase* Offer(const CPlayerDatabase* pPlayer)
    {
        return Database()->GetBuyOffer(pPlayer->m_idPerson, m_pClub->GetID());
    }

    CPlayerDatabase* m_pOwnPlayer = nullptr;
    // Has to start as null: SetUp uses that to tell whether a club has been picked yet.
    CClubDatabase* m_pOtherClub = nullptr;
    CPlayerDatabase* m_pOtherPlayer = nullptr;
};

// Follows new terms from the edits through the stored offer to the signed contract. The steps
// build on each other: the clause left ticked early on is looked for in the stored offer, and the
// end date read from that offer is compared with the contract after signing.
TEST_F(OfferPopups, NewTermsForAnOwnPlayerAreStoredOnHisOfferAndSignedWhenHeTakesThem)
{
    CPopupPlayerNegotiation popup;
    PLAYERCONTRACT& current = m_pOwnPlayer->m_Contract;
    current.dwStartDate = Database()->GetGameDate().GetValue();
    // Three years and a day come to 1096 days, which is 156 whole weeks and 4 days over, so the
    // weeks field must drop the remainder to show 156.
    current.dwEndDate = CDate(current.dwStartDate, 3 * 365 + 1).GetValue();
    ASSERT_TRUE(popup.Show(m_pOwnPlayer));
    EXPECT_TRUE(popup.IsOwnOrFreePlayer());
    EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_WEEKS), "156") << "whole days / 7 of three years";
    // For an own player the percentage edit does not exist at all; a label with its own ID shows a
    // dash in its place. Code that looks for the edit must therefore expect null.
    EXPECT_EQ(popup.FindControl(CPopupPlayerNegotiation::ID_PERCENTAGE), nullptr);
    EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_AGREED_FEE), "-");
    EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_NO_PERCENTAGE), "-");
    // Tab skips the percentage an own player has none of, and wraps round.
    EXPECT_EQ(popup.FindControl(CPopupPlayerNegotiation::ID_FEE_SHARE)->m_dwTabTargetID,
              CPopupPlayerNegotiation::ID_AMOUNT_A);
    EXPECT_EQ(popup.FindControl(CPopupPlayerNegotiation::ID_CONDITION_3)->m_dwTabTargetID,
              CPopupPlayerNegotiation::ID_WEEKS);
    Shoot("negotiation-own.png");

    // A clause ticked twice is as it was; once sets its bit.
    auto* pClauses = dynamic_cast<CXListBox*>(popup.FindControl(CPopupPlayerNegotiation::ID_CLAUSES));
    ASSERT_NE(pClauses, nullptr);
    const uint16_t wBefore = popup.GetTerms().wClauses;
    // Row 1 stands for bit 1 of the clauses, hence the 2 in the comparison below. The clicked
    // column is set by hand because OnClicked gets just the list's ID and has to learn from the
    // list where the click fell.
    pClauses->SetSelection(1);
    pClauses->m_nClickedColumn = 1;
    popup.OnClicked(CPopupPlayerNegotiation::ID_CLAUSES);
    EXPECT_EQ(popup.GetTerms().wClauses, wBefore ^ 2);
    popup.OnClicked(CPopupPlayerNegotiation::ID_CLAUSES);
    EXPECT_EQ(popup.GetTerms().wClauses, wBefore);
    pClauses->m_nClickedColumn = 0;
    popup.OnClicked(CPopupPlayerNegotiation::ID_CLAUSES);
    EXPECT_EQ(popup.GetTerms().wClauses, wBefore) << "a click on the clause's name ticks nothing";
    pClauses->m_nClickedColumn = 1;
    // This third click in the tick column leaves the bit flipped, so the terms sent below differ
    // from the opening ones by that clause.
    popup.OnClicked(CPopupPlayerNegotiation::ID_CLAUSES);

    // Twice the present weekly wage plus 1000: a yearly 52,000 gives 1000 * 2 + 1000 = 3000. The
    // added 1000 keeps the offer above nought even if his contract pays nothing. The result is a
    // copy, so it still holds after signing replaces the contract.
    const uint32_t dwWeekly = current.dwYearlyWage / 52 * 2 + 1000;
    Type(popup, CPopupPlayerNegotiation::ID_WEEKS, "200");
    Type(popup, CPopupPlayerNegotiation::ID_WAGE, std::to_string(dwWeekly));
    Type(popup, CPopupPlayerNegotiation::ID_AMOUNT_A, "5000");
    // The nought is typed on purpose, to show below that a bonus of 0 leaves its clause bit clear
    // while the 5000 above sets one.
    Type(popup, CPopupPlayerNegotiation::ID_AMOUNT_C, "0");
    Type(popup, CPopupPlayerNegotiation::ID_COUNT_2, "12");
    Choose(popup, CPopupPlayerNegotiation::ID_ALLOWANCE_1, 2);
    Choose(popup, CPopupPlayerNegotiation::ID_ALLOWANCE_2, 5);
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), 0);
    EXPECT_FALSE(popup.IsOnStack());

    CBuyOfferDatabase* pOffer = Offer(m_pOwnPlayer);
    ASSERT_NE(pOffer, nullptr) << "the offer is made for his own club";
    // An own player has no transfer fee, so the offer carries the value 0 and the proposed
    // contract alone.
    EXPECT_EQ(pOffer->GetValue100(), 0u);
    EXPECT_NE(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0);
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        adwWords[i] = pOffer->GetContractWord(i);
    PLAYERCONTRACT sent;
    // The offer holds the contract as packed words, so it is unpacked into a local copy before its
    // fields are compared. The copy also outlives the offer, which is gone once he has signed.
    CPlayerDatabase::UnpackContract(adwWords, sent);
    const CDate today = Database()->GetGameDate();
    EXPECT_EQ(sent.dwYearlyWage, dwWeekly * 52);
    EXPECT_EQ(sent.dwStartDate, today.GetValue());
    // The new contract runs from today, not from the old start date: 200 weeks are 1400 days on
    // from the game date.
    EXPECT_EQ(sent.dwEndDate, CDate(today.GetValue(), 200 * 7).GetValue());
    EXPECT_EQ(sent.adwBonus[0], 5000u);
    EXPECT_EQ(sent.adwBonus[2], 0u);
    // The mask keeps the three low clause bits, one of which was ticked above. The bits tested
    // next, 0x08 and 0x20, belong to the first and third bonus amounts.
    EXPECT_EQ(sent.wClauses & 0x7, (wBefore ^ 2) & 0x7);
    EXPECT_NE(sent.wClauses & 0x08, 0) << "a bonus offered counts with its bit";
    EXPECT_EQ(sent.wClauses & 0x20, 0) << "a bonus of 0 has none";
    EXPECT_EQ(sent.byGoalsTarget, 12);
    EXPECT_EQ(sent.byClauseLevelA, 2);
    EXPECT_EQ(sent.byClauseLevelB, 5);

    // Re-opened, the popup shows what was sent: the wage per week again.
    ASSERT_TRUE(popup.Show(m_pOwnPlayer));
    // The yearly wage was stored as the weekly one times 52, so dividing it back loses nothing.
    // The popup groups the digits when it fills the edit itself, unlike text put there by Type.
    EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_WAGE), FormatThousands(static_cast<int32_t>(dwWeekly)));
    EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_WEEKS), "200");
    popup.OnClicked(CGamePopup::kCancelButtonID);

    // A better contract than his own: he takes it within the week and signs.
    PlayDays(9);
    // The offer is looked up afresh, not through the earlier pointer, because signing removes it
    // from the database.
    EXPECT_EQ(Offer(m_pOwnPlayer), nullptr);
    EXPECT_EQ(m_pOwnPlayer->m_pClub, m_pClub);
    EXPECT_EQ(m_pOwnPlayer->m_Contract.dwYearlyWage, dwWeekly * 52);
    EXPECT_EQ(m_pOwnPlayer->m_Contract.dwEndDate, sent.dwEndDate);
}

// Opened on a player's own contract, the popup adds the target bonuses he
// proposes for the human's club (appearances, a season's goals, clean
// sheets) where his contract has none, and leaves the ones it has.
TEST_F(OfferPopups, TheTargetBonusesAPlayerProposesJoinTheTermsHisContractLacks)
{
    CPopupPlayerNegotiation popup;
    // The order of these slots, appearances, goals and then clean sheets, is also that of the
    // asked and anTargets arrays below, which are matched by index.
    const int kSlots[] = {PlayerBonusSlot(PLAYER_BONUS_APPEARANCES_TARGET), PlayerBonusSlot(PLAYER_BONUS_GOALS_TARGET),
                          PlayerBonusSlot(PLAYER_BONUS_CLEAN_SHEETS_TARGET)};
    int nProposed = 0;
    for (CPlayerDatabase* pPlayer : {m_pOwnPlayer, m_pOtherPlayer}) {
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            SCOPED_TRACE(nSeed);
            PLAYERCONTRACT& contract = pPlayer->m_Contract;
            // The amount, target and clause bit of the three bonuses are all cleared on each pass,
            // since this is the player's live contract and the pass before may have left 7000 and
            // 30 in it.
            for (int nSlot : kSlots)
                contract.adwBonus[nSlot] = 0;
            contract.byAppearancesTarget = contract.byGoalsTarget = contract.byBonusTarget = 0;
            contract.wClauses &= static_cast<uint16_t>(~(PLAYER_BONUS_APPEARANCES_TARGET | PLAYER_BONUS_GOALS_TARGET |
                                                         PLAYER_BONUS_CLEAN_SHEETS_TARGET));
            // Every third opening his contract already pays for appearances.
            const bool bHasAppearances = nSeed % 3 == 0;
            // True for seeds 3, 6, 9 and 12.
            if (bHasAppearances) {
                contract.adwBonus[kSlots[0]] = 7000;
                contract.byAppearancesTarget = 30;
            }
            // Each proposal lands in its own bonus and target.
            struct Asked {
                bool bMade;
                int nTarget, nAmount;
            } asked[3] = {};
            plat::srand(nSeed);
            // The three questions are put in a fixed order after seeding, because they draw on the
            // same random sequence. ProposeTargetBonuses must ask in this order too, or the same
            // seed would give other amounts.
            asked[0].bMade = pPlayer->ProposeAppearanceBonus(m_pClub, asked[0].nTarget, asked[0].nAmount);
            asked[1].bMade = pPlayer->GetClubSeasonGoals(m_pClub, asked[1].nTarget, asked[1].nAmount);
            asked[2].bMade = pPlayer->GetClubSeasonCleanSheets(m_pClub, asked[2].nTarget, asked[2].nAmount);
            PLAYERCONTRACT empty;
            plat::srand(nSeed);
            // Filling blank terms lets through whatever he proposes, even on passes where his
            // contract already pays for appearances. The comparison with 0 below relies on a new
            // PLAYERCONTRACT starting with these bonuses and targets at nought.
            CPopupPlayerNegotiation::ProposeTargetBonuses(*pPlayer, *m_pClub, empty);
            const int anTargets[] = {empty.byAppearancesTarget, empty.byGoalsTarget, empty.byBonusTarget};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(empty.adwBonus[kSlots[i]], asked[i].bMade ? static_cast<uint32_t>(asked[i].nAmount) : 0u);
                EXPECT_EQ(anTargets[i], asked[i].bMade ? asked[i].nTarget : 0);
            }

            // What he proposes with this seed, as the popup asks him.
            PLAYERCONTRACT expected = contract;
            plat::srand(nSeed);
            // Works on a copy of the contract, so the player's own is untouched when the popup
            // opens on it.
            CPopupPlayerNegotiation::ProposeTargetBonuses(*pPlayer, *m_pClub, expected);
            // Seeded once more so that Show gets the same draws as the call above. A random number
            // taken in Show before the proposals would shift them and break the comparison.
            plat::srand(nSeed);
            ASSERT_TRUE(popup.Show(pPlayer));
            const PLAYERCONTRACT& terms = popup.GetTerms();
            EXPECT_EQ(terms.byAppearancesTarget, expected.byAppearancesTarget);
            EXPECT_EQ(terms.byGoalsTarget, expected.byGoalsTarget);
            EXPECT_EQ(terms.byBonusTarget, expected.byBonusTarget);
            for (int nSlot : kSlots) {
                EXPECT_EQ(terms.adwBonus[nSlot], expected.adwBonus[nSlot]) << "slot " << nSlot;
                // Counts the bonuses that were really proposed. The 7000 put in by the test is
                // left out, as it would otherwise make the final check pass with no proposal at
                // all.
                nProposed += terms.adwBonus[nSlot] != 0 && !(bHasAppearances && nSlot == kSlots[0]);
            }
            EXPECT_EQ(terms.wClauses, expected.wClauses);
            if (bHasAppearances) {
                EXPECT_EQ(terms.adwBonus[kSlots[0]], 7000u) << "a bonus his contract has is kept";
                EXPECT_EQ(terms.byAppearancesTarget, 30);
            }
            // A proposal shows in its edits: the count beside its amount.
            EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_COUNT_2), std::to_string(terms.byGoalsTarget));
            // Cancelling stores no offer, so the next opening starts from the player's contract
            // again and not from terms sent earlier.
            popup.OnClicked(CGamePopup::kCancelButtonID);
        }
    }
    // Without this the test could pass with nothing proposed, as noughts would match noughts in
    // all 24 openings.
    EXPECT_GT(nProposed, 0) << "some proposals were made";
}

// Checks that a refusal gives its own message, keeps the popup open and stores nothing, first for
// faulty terms and then for a bid the other club has not accepted.
TEST_F(OfferPopups, TermsThatCannotBeSentAreRefusedWithAMessageAndKept)
{
    CPopupPlayerNegotiation popup;
    // Each case breaks one rule and keeps the others, so the message can have just one cause. The
    // 51 weeks are 357 days, short of a year, while 100 weeks and a wage of 1000 pass wherever
    // they are not the point.
    const struct {
        const char* name;
        bool bOwn;
        const char* weeks;
        const char* wage;
        int nMessage;
    } cases[] = {
        {"a contract under a year", true, "51", "1000", CPopupPlayerNegotiation::MESSAGE_SHORT_CONTRACT},
        {"no wage", true, "100", "0", CPopupPlayerNegotiation::MESSAGE_NO_WAGE},
        {"another club's player without a bid", false, "100", "1000", CPopupPlayerNegotiation::MESSAGE_NO_AGREED_FEE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerDatabase* pPlayer = c.bOwn ? m_pOwnPlayer : m_pOtherPlayer;
        ASSERT_TRUE(popup.Show(pPlayer));
        Type(popup, CPopupPlayerNegotiation::ID_WEEKS, c.weeks);
        Type(popup, CPopupPlayerNegotiation::ID_WAGE, c.wage);
        popup.OnClicked(CGamePopup::kOkButtonID);
        EXPECT_EQ(TakeMessage(), c.nMessage);
        EXPECT_TRUE(popup.IsOnStack()) << "the terms stay to be mended";
        // The edit still holds the typed digits without grouping, which shows that the refusal did
        // not fill the popup in again.
        EXPECT_EQ(Text(popup, CPopupPlayerNegotiation::ID_WAGE), c.wage);
        EXPECT_EQ(Offer(pPlayer), nullptr);
        // A refused popup is still on the stack, so it is closed here before the next case shows
        // it again.
        popup.Close();
    }

    // A bid the club has not answered yet, then one it turned down: no terms
    // go to the player.
    ASSERT_EQ(Database()->MakeBuyOfferToClub(m_pOtherPlayer, m_pClub, 1000, nullptr, 0, 0), 0);
    CBuyOfferDatabase* pOffer = Offer(m_pOtherPlayer);
    ASSERT_NE(pOffer, nullptr);
    for (const bool bAnswered : {false, true}) {
        if (bAnswered) {
            pOffer->SetFlags(BUYOFFER_ANSWERED);
            // An answer of 0 is acceptance, as the test of the full bid below shows, so 1 makes
            // this a bid turned down. Both passes use the same offer, hence the unanswered case
            // has to come first.
            pOffer->SetClubAnswer(1);
        }
        ASSERT_TRUE(popup.Show(m_pOtherPlayer));
        popup.OnClicked(CGamePopup::kOkButtonID);
        EXPECT_EQ(TakeMessage(), CPopupPlayerNegotiation::MESSAGE_NO_AGREED_FEE);
        EXPECT_EQ(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0);
        popup.Close();
    }
}

// Takes one transfer from a refused bid to the confirmed move. The order matters: the bid must be
// stored before the club can answer, the club must accept before terms can go to the player, and
// he must agree before the buyer confirms.
TEST_F(OfferPopups, ABidWithInstalmentsConditionsAndAnExchangePlayerIsStoredAnsweredAndFollowedByTerms)
{
    CPopupApproachClubBuy bid;
    ASSERT_TRUE(bid.Show(m_pOtherPlayer));
    // The popup opens with the player's value as the suggested fee.
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_FEE), FormatThousands(static_cast<int32_t>(m_pOtherPlayer->m_dwValue)));
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_FEE_AND_EXCHANGE),
              std::string(FormatMoney(m_pOtherPlayer->m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1)))
        << "no exchange player: the fee alone";
    // A human may bid up to twice a player's value.
    const int32_t nFee = static_cast<int32_t>(m_pOtherPlayer->m_dwValue) * 2 - 1;
    // The fee is one below twice his value, so it is odd: a value of 1,000,000 gives 1,999,999,
    // and adding 2 below makes 2,000,001, just over the limit. Being odd, it also leaves a
    // remainder when halved. Above 3, it gives an instalment of at least 1 when split in three.
    ASSERT_GT(nFee, 3);
    // More than twice his value is not a bid a human may make: told, kept.
    Type(bid, CPopupApproachClubBuy::ID_FEE, std::to_string(nFee + 2));
    bid.OnClicked(CGamePopup::kOkButtonID);
    Shoot("bid-refused.png");
    EXPECT_EQ(TakeMessage(), CPopupApproachClubBuy::MESSAGE_BID_REFUSED);
    EXPECT_TRUE(bid.IsOnStack());
    EXPECT_EQ(Offer(m_pOtherPlayer), nullptr);
    // The 77 is there to be overwritten. Typing a fee resets this field, so a further sum other
    // than the fee has to be typed after it.
    Type(bid, CPopupApproachClubBuy::ID_FURTHER, "77");
    Type(bid, CPopupApproachClubBuy::ID_FEE, std::to_string(nFee));
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_FURTHER), FormatThousands(nFee)) << "a new fee resets it";
    Type(bid, CPopupApproachClubBuy::ID_INSTALMENTS, "3");
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_INSTALMENT),
              std::string(FormatMoney(nFee / 3, 0, 0, MONEY_AS_STORED, 0, 1)));
    // The second condition is left blank on purpose, so that the stored terms can show that it
    // stays at nought between the first and the third.
    Type(bid, CPopupApproachClubBuy::ID_PERCENTAGE, "15");
    Type(bid, CPopupApproachClubBuy::ID_COUNT_1, "20");
    Type(bid, CPopupApproachClubBuy::ID_AMOUNT_1, "40000");
    Type(bid, CPopupApproachClubBuy::ID_COUNT_3, "5");
    Type(bid, CPopupApproachClubBuy::ID_AMOUNT_3, "25000");
    CPlayerDatabase* pExchange = static_cast<CPlayerDatabase*>(m_pClub->m_lstPlayers.GetTail()->pData);
    Choose(bid, CPopupApproachClubBuy::ID_EXCHANGE, pExchange->m_idPerson);
    // The sum is taken as a double, so a large fee and value cannot wrap round in 32 bits.
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_FEE_AND_EXCHANGE),
              std::string(FormatMoney(static_cast<double>(nFee) + pExchange->m_dwValue, 0, 0, MONEY_AS_STORED, 0, 1)));
    Shoot("bid.png");
    bid.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(bid.IsOnStack());
    // The manager is told the bid went, for how much and to whom.
    Shoot("bid-made.png");
    std::string words;
    EXPECT_EQ(TakeMessage(&words), CPopupApproachClubBuy::MESSAGE_BID_MADE);
    for (const std::string& detail :
         {std::string(FormatMoney(nFee, 0, 0, MONEY_AS_STORED, 0, 1)), std::string(m_pOtherPlayer->GetShortName()),
          std::string(m_pOtherClub->GetName())})
        EXPECT_NE(words.find(detail), std::string::npos) << detail << " in: " << words;

    CBuyOfferDatabase* pOffer = Offer(m_pOtherPlayer);
    ASSERT_NE(pOffer, nullptr);
    // The full fee is stored next to the rounded instalment. With 1,999,999 in three parts, the
    // instalment is 666,666 and the odd 1 remains only in the fee.
    EXPECT_EQ(pOffer->GetValue100(), static_cast<uint32_t>(nFee));
    EXPECT_EQ(pOffer->GetTerm(PLAYER_TERMS_INSTALMENT), static_cast<uint32_t>(nFee / 3));
    // Several small numbers share this term, one to a byte: 3, 3 and, in the third byte, the
    // percentage 15. The mask drops the top byte, which this test does not check.
    EXPECT_EQ(pOffer->GetTerm(PLAYER_TERMS_COUNTS) & 0xFFFFFF, 3u | 3u << 8 | 15u << 16);
    EXPECT_EQ(pOffer->GetTerm(PLAYER_TERMS_FURTHER), static_cast<uint32_t>(nFee));
    // Conditions are stored in pairs, amount first and count second: the first at terms 0 and 1,
    // the third at 4 and 5.
    EXPECT_EQ(pOffer->GetTerm(0), 40000u);
    EXPECT_EQ(pOffer->GetTerm(1), 20u);
    EXPECT_EQ(pOffer->GetTerm(2), 0u);
    EXPECT_EQ(pOffer->GetTerm(4), 25000u);
    EXPECT_EQ(pOffer->GetTerm(5), 5u);
    EXPECT_EQ(pOffer->GetExchangePlayerID(), pExchange->m_idPerson);

    // Re-opened: the fee in whole instalments.
    ASSERT_TRUE(bid.Show(m_pOtherPlayer));
    // The fee is rebuilt from the instalment, so the remainder is lost: 3 * 666,666 shows as
    // 1,999,998. That is why the full fee is typed again before the bid is renewed below.
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_FEE), FormatThousands(nFee / 3 * 3));
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_INSTALMENTS), "3");
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_PERCENTAGE), "15");
    EXPECT_EQ(Text(bid, CPopupApproachClubBuy::ID_COUNT_3), "5");
    bid.OnClicked(CGamePopup::kCancelButtonID);

    // Made again, the bid replaces the standing one, its exchange player kept.
    const uint32_t dwOfferID = pOffer->GetOfferID();
    ASSERT_TRUE(bid.Show(m_pOtherPlayer));
    Type(bid, CPopupApproachClubBuy::ID_FEE, std::to_string(nFee));
    Type(bid, CPopupApproachClubBuy::ID_INSTALMENTS, "2");
    bid.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), CPopupApproachClubBuy::MESSAGE_BID_MADE);
    pOffer = Offer(m_pOtherPlayer);
    ASSERT_NE(pOffer, nullptr);
    // The same offer ID and a count of one show that the standing bid was changed in place and no
    // second one was added.
    EXPECT_EQ(pOffer->GetOfferID(), dwOfferID);
    EXPECT_EQ(Database()->Markets().CountOpenBuyOffers(m_pOtherPlayer->m_idPerson), 1);
    EXPECT_EQ(pOffer->GetTerm(PLAYER_TERMS_INSTALMENT), static_cast<uint32_t>(nFee / 2));
    EXPECT_EQ(pOffer->GetExchangePlayerID(), pExchange->m_idPerson);

    // His club answers the next day.
    PlayDays(2);
    pOffer = Offer(m_pOtherPlayer);
    ASSERT_NE(pOffer, nullptr);
    ASSERT_NE(pOffer->GetFlags() & BUYOFFER_ANSWERED, 0);
    // The answered flag is checked before this, because an answer of 0 means acceptance only once
    // the club has replied.
    ASSERT_EQ(pOffer->GetClubAnswer(), 0) << "twice his value is accepted";

    // The terms that go with the agreed fee: the share linked to the fee.
    CPopupPlayerNegotiation terms;
    ASSERT_TRUE(terms.Show(m_pOtherPlayer));
    EXPECT_FALSE(terms.IsOwnOrFreePlayer());
    // Tabbing through the share on the way to the wage leaves it at nought,
    // and a digit typed into a nought reads as that digit.
    auto edit = [&terms](uint32_t dwID) { return dynamic_cast<CXEdit*>(terms.FindControl(dwID)); };
    ASSERT_EQ(Text(terms, CPopupPlayerNegotiation::ID_PERCENTAGE), "0");
    terms.SetFocus(edit(CPopupPlayerNegotiation::ID_PERCENTAGE));
    terms.SetFocus(edit(CPopupPlayerNegotiation::ID_WAGE));
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_PERCENTAGE), "0");
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_FEE_SHARE), "0");
    terms.SetFocus(edit(CPopupPlayerNegotiation::ID_PERCENTAGE));
    // The digit goes in as a key press, since Type would replace the whole text and could not show
    // what happens to the nought already there.
    edit(CPopupPlayerNegotiation::ID_PERCENTAGE)->OnChar('3', 1, 0);
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_PERCENTAGE), "3");
    // Three per cent of 1,999,999 is 59,999.97, which is cut to 59,999 and not rounded up.
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_FEE_SHARE),
              FormatThousands(static_cast<int32_t>(3 * 0.01 * nFee)));
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_AGREED_FEE),
              std::string(FormatMoney(nFee, 0, 0, MONEY_AS_STORED, 0, 1)));
    Type(terms, CPopupPlayerNegotiation::ID_PERCENTAGE, "100");
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_FEE_SHARE), FormatThousands(nFee));
    // The link also works the other way, from share to percentage. Half of 1,999,999 is cut to
    // 999,999, a hair under 50 per cent, and so shows as 49.
    Type(terms, CPopupPlayerNegotiation::ID_FEE_SHARE, std::to_string(nFee / 2));
    EXPECT_EQ(Text(terms, CPopupPlayerNegotiation::ID_PERCENTAGE), "49") << "truncated";
    Type(terms, CPopupPlayerNegotiation::ID_FEE_SHARE, std::to_string(nFee + 1));
    terms.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), CPopupPlayerNegotiation::MESSAGE_SHARE_ABOVE_FEE);
    Type(terms, CPopupPlayerNegotiation::ID_FEE_SHARE, "1000");
    // Three times his present weekly wage plus 500, so that he has reason to agree: a yearly
    // 104,000 gives 2000 * 3 + 500 = 6500.
    Type(terms, CPopupPlayerNegotiation::ID_WAGE, std::to_string(m_pOtherPlayer->m_Contract.dwYearlyWage / 52 * 3 + 500));
    Shoot("negotiation-transfer.png");
    terms.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), 0);
    EXPECT_NE(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED, 0);
    // The first contract word carries his share of the fee, here the 1000 typed above.
    EXPECT_EQ(pOffer->GetContractWord(0), 1000u);

    // He answers within the week; the move waits for the buyer's word.
    PlayDays(9);
    ASSERT_TRUE(pOffer->IsAgreed());
    EXPECT_EQ(m_pOtherPlayer->m_pClub, m_pOtherClub) << "nothing moves before he confirms";
    // The talks opened again do not put the agreed terms to him a second time.
    const uint16_t wAgreedFlags = pOffer->GetFlags();
    ASSERT_TRUE(terms.Show(m_pOtherPlayer));
    terms.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), 0);
    EXPECT_FALSE(terms.IsOnStack());
    EXPECT_EQ(pOffer->GetFlags(), wAgreedFlags);
    EXPECT_TRUE(pOffer->IsAgreed()) << "still agreed, not back with the player";
    // Confirmed, as the bid or the player's details record it: the move and
    // the exchange follow at once.
    EXPECT_EQ(Database()->Markets().Negotiations().ConfirmBuyOffer(pOffer, true), 0);
    // One confirmation moves both players: the one bought joins the human's club and the exchange
    // player goes the other way.
    EXPECT_EQ(m_pOtherPlayer->m_pClub, m_pClub);
    EXPECT_EQ(pExchange->m_pClub, m_pOtherClub);
}

// Checks the weekly sums first, through static functions that need no open popup, and then a loan
// offer made with them.
TEST_F(OfferPopups, ALoanOfferCostsTheContributionAndSurchargesForItsWeeks)
{
    // The weekly wage: halves go up.
    const struct {
        uint32_t dwYearly;
        int32_t nWeekly;
    } wages[] = {{52026, 1001}, {51974, 1000}, {52000, 1000}, {0, 0}};
    // 52,026 / 52 is 1000.5 and goes up to 1001; 51,974 / 52 is 999.5 and goes up to 1000. A wage
    // of 0 stays 0.
    for (const auto& w : wages) {
        m_pOtherPlayer->m_Contract.dwYearlyWage = w.dwYearly;
        EXPECT_EQ(CPopupApproachClubLoan::WeeklyWage(*m_pOtherPlayer), w.nWeekly) << w.dwYearly;
    }
    m_pOtherPlayer->m_dwValue = 5200000;
    // The value 0x5 sets bits 0 and 2, and two surcharges are expected, 250 and 260, together 510
    // a week. The clauses are cleared again below so that the total is the contribution alone.
    m_pOtherPlayer->m_byContractClauses = 0x5;
    EXPECT_EQ(CPopupApproachClubLoan::WeeklySurcharges(*m_pOtherPlayer), 250 + 260);

    m_pOtherPlayer->m_byContractClauses = 0;
    m_pOtherPlayer->m_Contract.dwYearlyWage = 104000;
    CPopupApproachClubLoan loan;
    ASSERT_TRUE(loan.Show(m_pOtherPlayer));
    EXPECT_EQ(Text(loan, CPopupApproachClubLoan::ID_WEEKS), "4");
    // A yearly 104,000 is 2000 a week, so the popup starts by offering to pay the whole wage.
    EXPECT_EQ(Text(loan, CPopupApproachClubLoan::ID_CONTRIBUTION), "2,000");
    Type(loan, CPopupApproachClubLoan::ID_WEEKS, "10");
    Type(loan, CPopupApproachClubLoan::ID_CONTRIBUTION, "1500");
    EXPECT_EQ(Text(loan, CPopupApproachClubLoan::ID_TOTAL), std::string(FormatMoney(15000, 0, 0, MONEY_AS_STORED, 0, 1)))
        << "no surcharges: contribution x weeks";
    Shoot("loan.png");
    loan.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), 0);
    const CLoanOfferDatabase* pOffer = Database()->GetLoanOffer(m_pOtherPlayer->m_idPerson, m_pClub->GetID());
    ASSERT_NE(pOffer, nullptr);
    // The offer keeps the length in days and the contribution per year: 10 weeks become 70, and
    // 1500 a week becomes 78,000.
    EXPECT_EQ(pOffer->GetHalf(0), 70);
    EXPECT_EQ(pOffer->GetWord(1), 1500u * 52);

    // His own player cannot be lent to him.
    ASSERT_TRUE(loan.Show(m_pOwnPlayer));
    loan.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(TakeMessage(), CPopupApproachClubLoan::MESSAGE_LOAN_REFUSED);
    // As with refused bids and terms, the popup stays open after its message and has to be closed
    // by hand.
    EXPECT_TRUE(loan.IsOnStack());
    loan.Close();
}

}  // namespace
