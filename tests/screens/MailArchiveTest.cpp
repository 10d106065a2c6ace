// The mail archive over a running game: the letters the day filed, each
// shown in full and read on opening, deleted one by one or all at once after
// the question, and the way to what a letter is about.
#include "ScreenGame.h"

#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/people/CStaffDatabase.h"
#include "screens/CClientArchivesMail.h"
#include "screens/CClientClubPlayers.h"
#include "screens/CClientTablesStaticsCup.h"
#include "screens/CClientTransferHistory.h"
#include "screens/CClientTransferMarket.h"
#include "screens/CClientTransferOffers.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupStaffDetails.h"
#include "popups/GamePopups.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/cups/CupRecords.h"
#include "world/cups/CupStructureTable.h"
#include "xframework/CXPopup.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "world/markets/CMarketBook.h"
#include "shell/CGameDay.h"
#include "shell/FormattingFunctions.h"
#include "shell/LetterSignature.h"
#include "shell/CGamePopup.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr NEWSTYPE kSquadTooThin = NEWS_SQUAD_TOO_THIN;  // the chairman's, leading to the transfer market
constexpr NEWSTYPE kLeaguePayment = NEWS_LEVEL_PAYMENT;  // the accountant's, leading nowhere

class MailArchive : public ScreenGame {
protected:
    CClientArchivesMail& Mail() { return GetArchivesMailScreen(); }

    void FileLetters()
    {
        Human().GetNews().RemoveAllNewsItems();
        Human().PostNews(kSquadTooThin, Human().GetClub());
        Human().PostNews(kLeaguePayment, Human().GetClub());
        ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 2);
    }
    void ShowMail()
    {
        g_pNavigationBar->OnClientChange(SCREEN_ARCHIVES_MAIL, true);
        m_game.Update();
        m_game.Update();
        ASSERT_EQ(g_pCurrentClient, &Mail());
    }
    bool Enabled(uint32_t dwID)
    {
        const auto* pButton = dynamic_cast<CXButton*>(Mail().FindControl(dwID));
        return pButton && !pButton->m_bDisabled;
    }
    std::vector<std::string> LetterRows()
    {
        std::vector<std::string> rows;
        const CXListBox& letter = *Mail().GetLetterText();
        for (int i = 0; i < letter.GetCount(); ++i) {
            char szRow[LISTBOX_ROW_TEXT_SIZE] = {};
            letter.GetString(i, szRow);
            rows.push_back(szRow);
        }
        return rows;
    }
};

TEST_F(MailArchive, EachLetterIsListedShownInFullAndReadOnOpening)
{
    FileLetters();
    ShowMail();
    CXListBox& letters = *Mail().GetLetterList();
    ASSERT_EQ(letters.GetCount(), 2);
    // The newest letter is open and marked: the accountant's, signed by the
    // club's commercial manager, who keeps its books; without one, the post.
    EXPECT_EQ(letters.GetSelection(), 1);
    ASSERT_NE(Mail().GetSelectedLetter(), nullptr);
    EXPECT_TRUE(Mail().GetSelectedLetter()->IsRead());
    if (const CStaffDatabase* pBooks = Human().GetClub()->GetFirstStaffOfKind(CLUB_STAFF_KIND_COMMERCIAL))
        EXPECT_EQ(LetterRows().back(), GetTableText(121, 3)) << pBooks->GetShortName();
    else
        EXPECT_EQ(LetterRows().back(), GetTableText(39, 3));
    EXPECT_FALSE(Enabled(CClientArchivesMail::ID_GO_TO)) << "a letter without a target leads nowhere";
    m_game.Update();
    const plat::Surface& drawn = *Mail().m_pDrawingSurface->m_pSurface;
    const uint16_t wMarked = plat::colorToPixel(letters.m_crCellFill, drawn.format());
    const int xCell = letters.m_nLeft + 300;
    // Marked: most of the row's second line of pixels is the marking fill
    // (the text leaves the rest).
    auto rowMarked = [&](int nRow) {
        const int yRow = letters.m_nTop + (nRow - letters.GetFirstVisible()) * letters.m_nRowHeight + 1;
        int nFilled = 0, nAll = 0;
        for (int x = letters.m_nLeft + 2; x < letters.m_nRight - 2; ++x, ++nAll)
            nFilled += drawn.pixel(x, yRow) == wMarked;
        return 2 * nFilled > nAll;
    };
    EXPECT_TRUE(rowMarked(1));
    EXPECT_FALSE(rowMarked(0));

    // The older letter, clicked: addressed to the manager, signed by the chairman.
    const int yFirst = letters.m_nTop + (0 - letters.GetFirstVisible()) * letters.m_nRowHeight + 4;
    Mail().OnLButtonDown(0, xCell, yFirst);
    Mail().OnLButtonUp(0, xCell, yFirst);
    EXPECT_EQ(letters.GetSelection(), 0);
    EXPECT_TRUE(rowMarked(0)) << "the clicked row is marked";
    EXPECT_FALSE(rowMarked(1));
    const std::vector<std::string> rows = LetterRows();
    ASSERT_GE(rows.size(), 5u);
    const CManagerDatabase* pManager = m_pWorld->GetManagerFromID(Human().GetManagerID());
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(rows.front(), std::string(pManager->GetShortName()) + ",");
    // Signed by the chairman by name, with his post and his club.
    const std::string chairman = GetChairmanName(*Human().GetClub(), *m_pWorld);
    EXPECT_FALSE(chairman.empty());
    EXPECT_EQ(rows[rows.size() - 2], chairman);
    EXPECT_EQ(rows.back(), std::string(GetTableText(39, 0)) + ", " + Human().GetClub()->GetName());
    EXPECT_TRUE(Enabled(CClientArchivesMail::ID_GO_TO)) << "the chairman's letter leads to the transfer market";
    EXPECT_EQ(CClientArchivesMail::GetTargetScreen(15), 16);
    EXPECT_EQ(Human().GetNews().CountUnreadNewsItems(), 0);
    Shoot("mail-archive");

    // The accountant's letter names no member of the staff: the club's
    // commercial manager, who keeps its books, signs it; without one, the post.
    Mail().GetLetterList()->SetSelection(1);
    Mail().OnSelChange(CClientArchivesMail::ID_LETTERS);
    if (const CStaffDatabase* pBooks = Human().GetClub()->GetFirstStaffOfKind(CLUB_STAFF_KIND_COMMERCIAL)) {
        const std::vector<std::string> signedRows = LetterRows();
        EXPECT_EQ(signedRows[signedRows.size() - 2], pBooks->GetShortName());
        EXPECT_EQ(signedRows.back(), GetTableText(121, 3));
    } else {
        EXPECT_EQ(LetterRows().back(), GetTableText(39, 3));
    }
    EXPECT_FALSE(Enabled(CClientArchivesMail::ID_GO_TO)) << "a letter without a target leads nowhere";
    EXPECT_EQ(Human().GetNews().CountUnreadNewsItems(), 0);

    // Going to what the first letter is about.
    Mail().GetLetterList()->SetSelection(0);
    Mail().OnSelChange(CClientArchivesMail::ID_LETTERS);
    Mail().OnClicked(CClientArchivesMail::ID_GO_TO);
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_TRANSFER_MARKET));
}

TEST_F(MailArchive, AClubsInvitationToApplyNamesItAndLeadsToTheManagersJobMarket)
{
    const CClubDatabase* pClub = m_pWorld->GetClubFromID(Human().GetClub()->GetID() == 5 ? 6 : 5);
    ASSERT_NE(pClub, nullptr);
    Human().GetNews().RemoveAllNewsItems();
    Human().PostNews(NEWS_INVITED_TO_APPLY, pClub);
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
    ShowMail();
    std::string text;
    for (const std::string& row : LetterRows())
        text += row + " ";
    EXPECT_NE(text.find(pClub->GetName()), std::string::npos) << text;
    Shoot("mail-invitation");
    ASSERT_TRUE(Enabled(CClientArchivesMail::ID_GO_TO));
    Mail().OnClicked(CClientArchivesMail::ID_GO_TO);
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_STAFF_MANAGER_MARKET));
}

// A player bought from another club: the chairman's letter names him and
// the club he came from, and leads to the squad.
TEST_F(MailArchive, ASigningIsTheChairmansLetterLeadingToTheSquad)
{
    const CClubDatabase* pFrom = m_pWorld->GetClubFromID(Human().GetClub()->GetID() == 5 ? 6 : 5);
    ASSERT_TRUE(pFrom && pFrom->m_lstPlayers.GetCount() > 0);
    CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(pFrom->m_lstPlayers.GetHead()->pData);
    Human().GetNews().RemoveAllNewsItems();
    auto* pOffer = new CBuyOfferDatabase;
    pOffer->SetPlayerID(pPlayer->m_idPerson);
    pOffer->SetBiddingClubID(Human().GetClub()->GetID());
    pOffer->SetValue100(250000);
    ASSERT_EQ(m_pWorld->TransferPlayer(pOffer), 0);
    ASSERT_EQ(pPlayer->m_pClub, Human().GetClub());
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
    ShowMail();
    std::string text;
    for (const std::string& row : LetterRows())
        text += row + " ";
    EXPECT_NE(text.find(pPlayer->GetShortName()), std::string::npos) << text;
    EXPECT_NE(text.find(pFrom->GetName()), std::string::npos) << text;
    Shoot("mail-signing");
    ASSERT_TRUE(Enabled(CClientArchivesMail::ID_GO_TO));
    Mail().OnClicked(CClientArchivesMail::ID_GO_TO);
    m_game.Update();
    EXPECT_EQ(g_pCurrentClient, GetScreenObject(SCREEN_CLUB_PLAYERS));
}

// The answers to the human's bids are letters that name the player and the
// club that answered (the fee, for a single-fee bid), and lead to the
// transfer market; so is the player's last refusal of his contract.
TEST_F(MailArchive, TheAnswersToHisBidsAreLettersNamingThePlayerAndTheClub)
{
    const CClubDatabase* pSeller = m_pWorld->GetClubFromID(Human().GetClub()->GetID() == 5 ? 6 : 5);
    ASSERT_TRUE(pSeller && pSeller->m_lstPlayers.GetCount() > 0);
    const CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(pSeller->m_lstPlayers.GetHead()->pData);
    struct Case {
        uint16_t wCode;
        bool bNamesClub;
        bool bNamesFee;
    };
    for (const Case& c : {Case{177, true, false}, Case{178, true, false}, Case{211, true, true},
                          Case{212, true, false}, Case{247, true, true}, Case{74, false, false}}) {
        SCOPED_TRACE(c.wCode);
        Human().GetNews().RemoveAllNewsItems();
        CNewsItem* pItem = Human().PostNews(static_cast<NEWSTYPE>(c.wCode), Human().GetClub());
        pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
        pItem->SetSlot(NEWS_SLOT_CLUB_B, pSeller->GetID());
        pItem->SetSlot(NEWS_SLOT_SUBTYPE, 1234567);
        ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
        ShowMail();
        std::string text;
        for (const std::string& row : LetterRows())
            text += row + " ";
        // A name may be wrapped onto the next row.
        const auto joined = [](std::string words) {
            words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
            return words;
        };
        EXPECT_NE(joined(text).find(joined(pPlayer->GetShortName())), std::string::npos) << text;
        EXPECT_EQ(joined(text).find(joined(pSeller->GetName())) != std::string::npos, c.bNamesClub) << text;
        const std::string fee = FormatMoney(1234567.0, 0, 0, 255, 0, 1);
        EXPECT_EQ(text.find(fee) != std::string::npos, c.bNamesFee) << text << " / " << fee;
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_TRUE(Enabled(CClientArchivesMail::ID_GO_TO));
        if (c.wCode == 177)
            Shoot("mail-bid-accepted");
        if (c.wCode == 212)
            Shoot("mail-bid-refused-last");
    }
}

// The answers to his loan requests are letters naming the player and the
// club that answered, and so are the rules' refusals of a loan; a player who
// turns his terms down or asks for better ones writes himself, and the
// board judges a signing half a year on. Each leads on to where he acts.
TEST_F(MailArchive, LoanAnswersAndThePlayersReasonsAreLettersNamingThePlayer)
{
    const CClubDatabase* pLender = m_pWorld->GetClubFromID(Human().GetClub()->GetID() == 5 ? 6 : 5);
    ASSERT_TRUE(pLender && pLender->m_lstPlayers.GetCount() > 0);
    const CPlayerDatabase* pPlayer = static_cast<CPlayerDatabase*>(pLender->m_lstPlayers.GetHead()->pData);
    struct Case {
        uint16_t wCode;
        bool bNamesClub;
    };
    for (const Case& c : {Case{192, true}, Case{190, true}, Case{193, true}, Case{194, true}, Case{195, true},
                          Case{196, true}, Case{191, true}, Case{269, true}, Case{270, false}, Case{70, false},
                          Case{71, false}, Case{72, false}, Case{73, false}, Case{208, false}, Case{209, false},
                          Case{210, false}, Case{108, false}, Case{109, false}}) {
        SCOPED_TRACE(c.wCode);
        Human().GetNews().RemoveAllNewsItems();
        CNewsItem* pItem = Human().PostNews(static_cast<NEWSTYPE>(c.wCode), Human().GetClub());
        pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
        if (c.bNamesClub)
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pLender->GetID());
        ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
        ShowMail();
        // The rows joined as one text: a name wrapped over two rows reads
        // whole again.
        std::string text;
        for (const std::string& row : LetterRows())
            for (char ch : row + " ")
                if (ch != ' ' || (!text.empty() && text.back() != ' '))
                    text += ch;
        EXPECT_NE(text.find(pPlayer->GetShortName()), std::string::npos) << text;
        EXPECT_EQ(text.find(pLender->GetName()) != std::string::npos, c.bNamesClub) << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_TRUE(Enabled(CClientArchivesMail::ID_GO_TO));
        if (c.wCode == 194)
            Shoot("mail-loan-refused");
        if (c.wCode == 208)
            Shoot("mail-contract-refused-clause");
        if (c.wCode == 72)
            Shoot("mail-contract-refused-place");
    }
}

// A league match moved for a cup tie is the governing body's letter naming
// the opponent and the day it is now played on. Moved again the same day
// (the tie's replay day cleared too), it stays one letter, with the day that
// holds; another match moved that day has a letter of its own.
TEST_F(MailArchive, AMovedLeagueMatchIsOneLetterWithTheDayItIsNowPlayedOn)
{
    const CClubDatabase* pClub = Human().GetClub();
    CDivisionDatabase* pDivision = pClub->m_pDivision;
    ASSERT_NE(pDivision, nullptr);
    const auto opponent = [&](const CDivisionFixturesDatabase& fixture) {
        return fixture.GetHomeClubID() == pClub->GetID() ? fixture.GetAwayClubID() : fixture.GetHomeClubID();
    };
    // The club's next two league matches against different clubs.
    std::vector<CDivisionFixturesDatabase*> fixtures;
    for (CDate day = m_pWorld->GetGameDate(); fixtures.size() < 2 && day <= pClub->GetCountry()->GetSeasonEndDate();
         ++day) {
        CDivisionFixturesDatabase* pFixture = nullptr;
        if (pDivision->GetFixtureOpponent(pClub->GetID(), day, 0, 1, &pFixture) >= 0 && pFixture &&
            (fixtures.empty() || opponent(*fixtures[0]) != opponent(*pFixture)))
            fixtures.push_back(pFixture);
    }
    ASSERT_EQ(fixtures.size(), 2u);
    Human().GetNews().RemoveAllNewsItems();
    pDivision->ScheduleExtraFixture(fixtures[0], nullptr);
    const CDate firstDay = fixtures[0]->GetDate();
    pDivision->ScheduleExtraFixture(fixtures[0], nullptr);
    const CDate lastDay = fixtures[0]->GetDate();
    ASSERT_FALSE(lastDay == firstDay) << "the second move found another day";
    pDivision->ScheduleExtraFixture(fixtures[1], nullptr);
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 2) << "one letter for each match moved";
    ShowMail();
    CXListBox& letters = *Mail().GetLetterList();
    ASSERT_EQ(letters.GetCount(), 2);
    std::string texts[2];
    for (int nRow = 0; nRow < 2; ++nRow) {
        const int y = letters.m_nTop + (nRow - letters.GetFirstVisible()) * letters.m_nRowHeight + 4;
        Mail().OnLButtonDown(0, letters.m_nLeft + 300, y);
        Mail().OnLButtonUp(0, letters.m_nLeft + 300, y);
        for (const std::string& row : LetterRows())
            texts[nRow] += row + " ";
    }
    const std::string names[2] = {m_pWorld->GetClubFromID(opponent(*fixtures[0]))->GetName(),
                                  m_pWorld->GetClubFromID(opponent(*fixtures[1]))->GetName()};
    EXPECT_NE(texts[0].find(names[0]), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(FormatDate(lastDay)), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find(FormatDate(firstDay)), std::string::npos) << "the day no longer holds: " << texts[0];
    EXPECT_NE(texts[1].find(names[1]), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find(FormatDate(fixtures[1]->GetDate())), std::string::npos) << texts[1];
    Shoot("mail-league-match-moved");
}

// The division's payment at the season's end is the letter of the
// commercial manager, who keeps the books, whoever heads the staff list.
TEST_F(MailArchive, TheDivisionsPaymentIsSignedByTheCommercialManager)
{
    CClubDatabase* pClub = Human().GetClub();
    const CStaffDatabase* pBooks = pClub->GetFirstStaffOfKind(CLUB_STAFF_KIND_COMMERCIAL);
    ASSERT_NE(pBooks, nullptr);
    ASSERT_FALSE(pClub->m_lstStaff.IsEmpty());
    const CStaffDatabase* pHead = m_pWorld->GetStaffFromID(
        static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pClub->m_lstStaff.GetHead()->pData)));
    ASSERT_TRUE(pHead && pHead->m_byKind != CLUB_STAFF_KIND_COMMERCIAL) << "another post heads the list";
    ASSERT_NE(pClub->m_pDivision->GetPaymentPerClub(1), 0);
    Human().GetNews().RemoveAllNewsItems();
    pClub->m_pDivision->ApplyLevelPayments(1);
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
    ShowMail();
    const std::vector<std::string> rows = LetterRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2], pBooks->GetShortName());
    EXPECT_EQ(rows.back(), GetTableText(121, CLUB_STAFF_KIND_COMMERCIAL));
}

// A player whose contract has run out, when a bid for him is weighed,
// writes himself: the subject and the signature name him.
TEST_F(MailArchive, APlayerWhoseContractHasRunOutIsNamedInHisLetter)
{
    CClubDatabase* pClub = Human().GetClub();
    ASSERT_GE(pClub->m_lstPlayers.GetCount(), 19) << "a squad that may sell";
    auto* pPlayer = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
    pPlayer->m_Contract.dwEndDate = CDate(m_pWorld->GetGameDate().GetValue(), -1).GetValue();
    Human().GetNews().RemoveAllNewsItems();
    EXPECT_FALSE(CClubTransferDesk(*pClub).MustRefuseSale(pPlayer, 0, nullptr, true));
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
    ShowMail();
    char szSubject[LISTBOX_ROW_TEXT_SIZE] = {};
    Mail().GetLetterList()->GetColumnText(0, 2, szSubject);
    EXPECT_EQ(std::string(szSubject).rfind(pPlayer->GetShortName(), 0), 0u) << szSubject;
    const std::vector<std::string> rows = LetterRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2], pPlayer->GetShortName());
}

// A human's player writes ten and four weeks before his contract ends,
// naming himself and the day it ends; other weeks bring no letter, and the
// trainer writes when a foreign player's work permit lapses.
TEST_F(MailArchive, APlayerWritesTenAndFourWeeksBeforeHisContractEnds)
{
    CClubDatabase* pClub = Human().GetClub();
    auto* pPlayer = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
    const CDate today = m_pWorld->GetGameDate();
    const struct {
        int nWeeksLeft;
        bool bLetter;
    } kCases[] = {{11, false}, {10, true}, {9, false}, {4, true}, {3, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nWeeksLeft);
        const CDate end(today.GetValue(), 7 * c.nWeeksLeft);
        pPlayer->m_Contract.dwEndDate = end.GetValue();
        ASSERT_EQ(pPlayer->GetContractTimeLeft(0), c.nWeeksLeft);
        Human().GetNews().RemoveAllNewsItems();
        pPlayer->WeeklyContractCheck();
        ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), c.bLetter ? 1 : 0);
        if (!c.bLetter)
            continue;
        ShowMail();
        char szSubject[LISTBOX_ROW_TEXT_SIZE] = {};
        Mail().GetLetterList()->GetColumnText(0, 2, szSubject);
        EXPECT_EQ(std::string(szSubject).rfind(pPlayer->GetShortName(), 0), 0u) << szSubject;
        const std::vector<std::string> rows = LetterRows();
        std::string body;
        for (const std::string& row : rows)
            body += row + ' ';
        EXPECT_NE(body.find(FormatDate(end)), std::string::npos) << body;
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[rows.size() - 2], pPlayer->GetShortName());
    }

    // Foreign, short of matches with enough of them played: his permit lapses.
    constexpr int kMatchesAvailable = 20;
    pPlayer->m_dwFlags |= PLAYER_FLAG_NEEDS_WORK_PERMIT;
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_WORK_PERMIT_SETTLED;
    PLAYERCAREERENTRY* pEntry = pPlayer->GetCurrentCareerEntry();
    ASSERT_NE(pEntry, nullptr);
    *pEntry = PLAYERCAREERENTRY{};
    pEntry->byMatchesAvailable = kMatchesAvailable;
    Human().GetNews().RemoveAllNewsItems();
    pPlayer->ReviewWorkPermit();
    EXPECT_TRUE(pPlayer->m_dwFlags & PLAYER_FLAG_WORK_PERMIT_SETTLED);
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "the trainer's letter";
    ShowMail();
    char szSubject[LISTBOX_ROW_TEXT_SIZE] = {};
    Mail().GetLetterList()->GetColumnText(0, 2, szSubject);
    EXPECT_EQ(std::string(szSubject).rfind(pPlayer->GetShortName(), 0), 0u) << szSubject;
}

// Every sender, a post of the staff or a department, is named whole in the
// bold face of an unread letter.
TEST_F(MailArchive, EverySendersNameFitsItsColumnInTheUnreadFace)
{
    FileLetters();
    ShowMail();
    const CXListBox& letters = *Mail().GetLetterList();
    ASSERT_NE(letters.GetColumns(), nullptr);
    const int nRoom = CellTextRoom(letters.GetColumns()[1], letters.m_nTextIndent);
    constexpr int kSenderSet = 39, kStaffRoleSet = 121;
    int nNames = 0;
    for (int nSet : {kSenderSet, kStaffRoleSet})
        for (int i = 0; const char* pszName = GetTableText(nSet, i); ++i, ++nNames)
            EXPECT_LE(g_hSmallBoldFont->textWidth(pszName, static_cast<int>(std::strlen(pszName))), nRoom) << pszName;
    EXPECT_GT(nNames, 10);
}

// A member of staff who has too little or too much to do signs his letter
// himself, so he writes it in his own voice, not about himself as of
// somebody else.
TEST_F(MailArchive, AStaffMembersLetterAboutHisWorkIsInHisOwnVoice)
{
    constexpr uint16_t kTooLittle = 6, kTooMuch = 7;
    const CStaffDatabase* pStaff = Human().GetClub()->GetFirstStaffOfKind(CLUB_STAFF_KIND_COACH);
    ASSERT_NE(pStaff, nullptr);
    Human().GetNews().RemoveAllNewsItems();
    for (uint16_t wCode : {kTooLittle, kTooMuch})
        Human().PostNews(static_cast<NEWSTYPE>(wCode), Human().GetClub())->SetSlot(NEWS_SLOT_STAFF, pStaff->GetId());
    ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 2);
    ShowMail();
    ASSERT_EQ(Mail().GetLetterList()->GetCount(), 2);
    const std::string name = pStaff->GetShortName();
    for (int i = 0; i < 2; ++i) {
        Mail().GetLetterList()->SetSelection(i);
        Mail().OnSelChange(CClientArchivesMail::ID_LETTERS);
        const std::vector<std::string> rows = LetterRows();
        ASSERT_GE(rows.size(), 5u);
        EXPECT_EQ(rows[rows.size() - 2], name) << "he signs it";
        EXPECT_EQ(rows.back(), GetTableText(121, pStaff->m_byKind)) << "with his post";
        EXPECT_NE(rows[2].find(": I "), std::string::npos) << rows[2];
        EXPECT_NE(rows[2].find(GetTableText(121, pStaff->m_byKind)), std::string::npos) << "it names his post";
    }
}

// A post that stays overworked or idle, its men unhappy, says so in a letter
// and again four weeks on, not every week.
TEST_F(MailArchive, AnUnhappyPostWritesOfItsWorkloadOnceInFourWeeks)
{
    CClubDatabase* pClub = Human().GetClub();
    Human().GetNews().RemoveAllNewsItems();
    std::vector<int> letters;
    for (int nWeek = 0; nWeek < 6; ++nWeek) {
        m_pWorld->SetGameDate(CDate(m_pWorld->GetGameDate().GetValue(), 7));
        for (const void* pValue : pClub->m_lstStaff.Items<void>())
            if (CStaffDatabase* pStaff =
                    m_pWorld->GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue))))
                pStaff->m_byMorale = 10;
        pClub->ReviewStaffWorkload();
        letters.push_back(CGameDay::ProcessDailyNews(*m_pWorld));
    }
    ASSERT_GT(letters[0], 0) << "some post of the club has too much or too little to do";
    EXPECT_EQ(letters, (std::vector<int>{letters[0], 0, 0, 0, letters[0], 0}));
}

// Each letter is signed by the person who writes it, by name and post: the
// chairman of the club it comes from, the player, the member of staff; only
// the bank and the governing body sign by office. The list's sender column
// names the same writer.
TEST_F(MailArchive, EachLetterIsSignedByItsWriterByNameAndPost)
{
    CClubDatabase* pOwn = Human().GetClub();
    const CClubDatabase* pOther = m_pWorld->GetClubFromID(pOwn->GetID() == 5 ? 6 : 5);
    ASSERT_NE(pOther, nullptr);
    const CPlayerDatabase* pPlayer = static_cast<const CPlayerDatabase*>(pOwn->m_lstPlayers.GetHead()->pData);
    const CStaffDatabase* pPhysio = pOwn->GetFirstStaffOfKind(4);
    const CStaffDatabase* pCoach = pOwn->GetFirstStaffOfKind(CLUB_STAFF_KIND_COACH);
    const CStaffDatabase* pBooks = pOwn->GetFirstStaffOfKind(CLUB_STAFF_KIND_COMMERCIAL);
    ASSERT_TRUE(pPlayer && pPhysio && pCoach && pBooks);
    const std::string chairman = std::string(GetTableText(39, 0)) + ", ";
    struct Case {
        uint16_t wCode;
        const CClubDatabase* pClubA;
        const CClubDatabase* pClubB;
        const CStaffDatabase* pStaff;
        std::string name, role;  // no name: signed by office alone
        std::string from;        // the list's sender; empty: the post signed
    };
    const Case cases[] = {
        {NEWS_WELCOME_TO_CLUB, pOwn, nullptr, nullptr, GetChairmanName(*pOwn, *m_pWorld), chairman + pOwn->GetName(),
         chairman + pOwn->GetShortName()},
        {206, pOwn, pOther, nullptr, GetChairmanName(*pOther, *m_pWorld), chairman + pOther->GetName(),
         chairman + pOther->GetShortName()},
        {202, pOther, nullptr, nullptr, GetChairmanName(*pOther, *m_pWorld), chairman + pOther->GetName(),
         chairman + pOther->GetShortName()},
        {68, pOwn, nullptr, nullptr, pPlayer->GetShortName(), GetTableText(39, 7), ""},
        {278, pOwn, nullptr, pPhysio, pPhysio->GetShortName(), GetTableText(121, 4), ""},
        {83, pOwn, nullptr, nullptr, pCoach->GetShortName(), GetTableText(121, 0), ""},
        {216, pOwn, nullptr, nullptr, "", GetTableText(39, 5), ""},
        // The books' letters are the commercial manager's, even one that
        // speaks of the physio who treats a player.
        {242, pOwn, nullptr, nullptr, pBooks->GetShortName(), GetTableText(121, CLUB_STAFF_KIND_COMMERCIAL), ""},
        {240, pOwn, nullptr, pPhysio, pBooks->GetShortName(), GetTableText(121, CLUB_STAFF_KIND_COMMERCIAL), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wCode);
        Human().GetNews().RemoveAllNewsItems();
        CNewsItem* pItem = Human().PostNews(static_cast<NEWSTYPE>(c.wCode), c.pClubA);
        pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
        if (c.pClubB)
            pItem->SetSlot(NEWS_SLOT_CLUB_B, c.pClubB->GetID());
        if (c.pStaff)
            pItem->SetSlot(NEWS_SLOT_STAFF, c.pStaff->GetId());
        ASSERT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
        ShowMail();
        const std::vector<std::string> rows = LetterRows();
        ASSERT_GE(rows.size(), 6u);
        EXPECT_FALSE(c.role.empty());
        EXPECT_EQ(rows.back(), c.role);
        EXPECT_EQ(rows[rows.size() - 2], c.name.empty() ? std::string(GetTableText(114, 25)) : c.name);
        for (const std::string& row : rows)
            EXPECT_EQ(row.find(GetTableText(39, 8)), std::string::npos) << row;
        char szFrom[LISTBOX_ROW_TEXT_SIZE] = {};
        Mail().GetLetterList()->GetColumnText(0, 1, szFrom);
        EXPECT_EQ(std::string(szFrom), c.from.empty() ? c.role : c.from) << "the list names the signer";
    }
    // The chairmen of two clubs are two people, each the same on every letter.
    EXPECT_NE(GetChairmanName(*pOwn, *m_pWorld), GetChairmanName(*pOther, *m_pWorld));
    EXPECT_EQ(GetChairmanName(*pOwn, *m_pWorld), GetChairmanName(*pOwn, *m_pWorld));
}

// Letters that lead to one view of a screen or to a popup: the loan side of
// the offers, the cup and round of a knock-out, the player who wrote (or the
// word that he is gone), and the member of staff ready to talk.
TEST_F(MailArchive, GoingToALettersSubjectOpensTheViewOrPopupItIsAbout)
{
    CreateGamePopups();
    const auto goTo = [this]() {
        EXPECT_EQ(CGameDay::ProcessDailyNews(*m_pWorld), 1) << "filed as a letter";
        ShowMail();
        EXPECT_TRUE(Enabled(CClientArchivesMail::ID_GO_TO));
        Mail().OnClicked(CClientArchivesMail::ID_GO_TO);
        m_game.Update();
        m_game.Update();
    };
    CClubDatabase* pClub = Human().GetClub();
    const CClubDatabase* pLender = m_pWorld->GetClubFromID(pClub->GetID() == 5 ? 6 : 5);
    ASSERT_TRUE(pLender && pLender->m_lstPlayers.GetCount() > 0);
    const auto* pLent = static_cast<const CPlayerDatabase*>(pLender->m_lstPlayers.GetHead()->pData);

    // A loan agreed: the offers screen on its loan side.
    Human().GetNews().RemoveAllNewsItems();
    CNewsItem* pItem = Human().PostNews(NEWS_LOAN_LENT, pClub);
    pItem->SetSlot(NEWS_SLOT_PERSON, pLent->m_idPerson);
    pItem->SetSlot(NEWS_SLOT_CLUB_B, pLender->GetID());
    goTo();
    auto* pOffers = dynamic_cast<CClientTransferOffers*>(g_pCurrentClient);
    ASSERT_NE(pOffers, nullptr);
    EXPECT_EQ(pOffers->GetKind(), CClientTransferOffers::KIND_LOAN);

    // Out of the cup: that cup at that round.
    const CUP_NUMBER byCup = MakeCupNumberFromKind(CUP_KIND_0, pClub->GetCountry()->GetID());
    ASSERT_NE(m_pWorld->GetCupFromCupNumber(byCup), nullptr);
    const CDate today = m_pWorld->GetGameDate();
    m_pWorld->SetGameDate(CDate(today.GetYear() + 1, 6, 1));  // every round begun
    Human().GetNews().RemoveAllNewsItems();
    pItem = Human().PostNews(NEWS_KNOCKED_OUT, pClub);
    pItem->SetCup(byCup, 2);
    goTo();
    auto* pCups = dynamic_cast<CClientTablesStaticsCup*>(g_pCurrentClient);
    ASSERT_NE(pCups, nullptr);
    ASSERT_NE(pCups->GetCup(), nullptr);
    EXPECT_EQ(MakeCupNumberFromKind(pCups->GetCup()->byKind, pCups->GetCountryID()), byCup);
    EXPECT_EQ(pCups->GetRound(), 2);
    m_pWorld->SetGameDate(today);

    // A player of the squad asks for better terms: his details.
    CPlayerDatabase* pOwn = static_cast<CPlayerDatabase*>(pClub->m_lstPlayers.GetHead()->pData);
    const ID_PLAYER idOwn = pOwn->m_idPerson;
    for (int nPass = 0; nPass < 2; ++nPass) {
        Human().GetNews().RemoveAllNewsItems();
        Human().PostNews(NEWS_BETTER_CONTRACT, pClub)->SetSlot(NEWS_SLOT_PERSON, idOwn);
        goTo();
        if (nPass == 0) {
            ASSERT_EQ(CXPopup::TopPopup(), &GetPlayerDetailsPopup());
            EXPECT_EQ(GetPlayerDetailsPopup().GetPlayer(), pOwn);
            GetPlayerDetailsPopup().Close();
            m_game.Update();
            // Gone from the game since: the letter says so instead.
            pOwn->m_dwFlags |= PLAYER_FLAG_RETIRING;
            ASSERT_TRUE(m_pWorld->Markets().RetirePlayer(pOwn));
        } else {
            AnswerOk(CClientArchivesMail::MESSAGE_PLAYER_GONE);
        }
    }

    // A member of staff he talks to has decided: his details, to settle it.
    const CStaffDatabase* pStaff = pClub->GetFirstStaffOfKind(CLUB_STAFF_KIND_COACH);
    ASSERT_NE(pStaff, nullptr);
    Human().GetNews().RemoveAllNewsItems();
    Human().PostNews(NEWS_STAFF_DECIDED, pClub)->SetSlot(NEWS_SLOT_STAFF, pStaff->GetId());
    goTo();
    ASSERT_EQ(CXPopup::TopPopup(), &GetStaffDetailsPopup());
    EXPECT_EQ(GetStaffDetailsPopup().GetStaff(), pStaff);
}

TEST_F(MailArchive, DeletingAsksFirstAndTheLastDeletionEmptiesTheScreen)
{
    FileLetters();
    ShowMail();
    CNewsItem* pFirst = Mail().GetSelectedLetter();
    Mail().OnClicked(CClientArchivesMail::ID_DELETE);
    AnswerOk(CClientArchivesMail::ASK_DELETE);
    EXPECT_EQ(Human().GetNews().GetArchive().GetCount(), 1);
    EXPECT_NE(Mail().GetSelectedLetter(), pFirst);
    ASSERT_EQ(Mail().GetLetterList()->GetCount(), 1);

    Mail().OnClicked(CClientArchivesMail::ID_DELETE_ALL);
    AnswerOk(CClientArchivesMail::ASK_DELETE_ALL);
    EXPECT_EQ(Human().GetNews().GetArchive().GetCount(), 0);
    EXPECT_EQ(Mail().GetLetterList()->GetCount(), 0);
    EXPECT_EQ(Mail().GetLetterText()->GetCount(), 0);
    for (uint32_t dwID : {CClientArchivesMail::ID_GO_TO, CClientArchivesMail::ID_DELETE,
                          CClientArchivesMail::ID_DELETE_ALL})
        EXPECT_FALSE(Enabled(dwID)) << dwID;
}

TEST(MailArchiveTargets, EachCodeLeadsToItsScreen)
{
    struct Case {
        int nCode, nScreen;
    };
    const Case cases[] = {{0, -1},  {1, 0},   {5, 6},   {6, 8},   {12, 14}, {14, 15}, {16, 16}, {18, 17},
                          {20, 19}, {21, 20}, {22, 21}, {25, 24}, {26, 18}, {27, 25}, {29, 26}, {30, 27},
                          {31, -1}, {33, 28}, {42, 37}, {45, 41}, {46, -1}, {48, -1}, {65, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CClientArchivesMail::GetTargetScreen(c.nCode), c.nScreen) << c.nCode;
    // The popups' codes lead somewhere too; the unused ones nowhere.
    for (int nCode : {48, 51, 65})
        EXPECT_TRUE(CClientArchivesMail::HasTarget(nCode)) << nCode;
    for (int nCode : {0, 31, 46, 47, 52, 64, 66})
        EXPECT_FALSE(CClientArchivesMail::HasTarget(nCode)) << nCode;
    // The pairs of codes: the transfer or loan view, the squad or the youths.
    struct View {
        int nCode;
        uint32_t dwParameter;
    };
    for (const View& v : {View{15, CClientTransferMarket::MakeParameter(0, CClientTransferMarket::LIST_TRANSFER)},
                          View{16, CClientTransferMarket::MakeParameter(0, CClientTransferMarket::LIST_LOAN)},
                          View{17, CClientTransferOffers::KIND_TRANSFER}, View{18, CClientTransferOffers::KIND_LOAN},
                          View{20, CClientTransferHistory::MakeParameter(0, CClientTransferHistory::KIND_LOANS, -1)},
                          View{29, CClientClubPlayers::MakeParameter(0, CClientClubPlayers::MODE_YOUTH_OVERVIEW)}})
        EXPECT_EQ(CClientArchivesMail::TargetParameter(v.nCode, nullptr), v.dwParameter) << v.nCode;
}

}  // namespace
