// The staff details popup over a game in play: opened from the staff market
// and the staff chart as a player opens it, what it shows of the staff
// member, the offer, withdrawal and agreement of a job offer, and sacking
// through the chart or without it, each only after yes.
#include "PopupInPlay.h"

#include "popups/CPopupStaffDetails.h"
#include "popups/CPopupStaffNegotiation.h"
#include "popups/StaffRows.h"
#include "screens/CClientStaffMarket.h"
#include "screens/CClientStaffSelection.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/people/CPeoplePools.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXStatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Details = CPopupStaffDetails;
using Buttons = std::vector<uint32_t>;

// Drives the staff details popup with the clicks a player would make, then compares its labels and
// buttons with the staff record, the human's negotiations, the club's staff list and the month's
// bookings. The helpers look controls up by ID on the popup that GetStaffDetailsPopup() returns.
// Press() may open a message box, and Answer() closes that box and updates the game once, so an
// action that asks must be answered before its result is checked. A test reaches the popup by a
// double click in a screen's list or through ShowStaffDetails() with an ID.
class StaffDetails : public PopupInPlay {
protected:
    Details& Popup() { return GetStaffDetailsPopup(); }
    // A missing control, or one that is not a static label, gives "(none)", so a comparison fails
    // with readable text instead of following a null pointer.
    std::string Text(uint32_t dwID)
    {
        auto* pLabel = dynamic_cast<CXStatic*>(Popup().FindControl(dwID));
        return pLabel ? pLabel->Text() : "(none)";
    }
    // The action buttons the popup shows.
    Buttons Shown()
    {
        // The order of the IDs in the loop is the order of the result, so an expected list must
        // name ID_WITHDRAW before ID_AGREE to compare equal.
        Buttons shown;
        for (uint32_t dwID : {Details::ID_SACK, Details::ID_OFFER, Details::ID_WITHDRAW, Details::ID_NEW_WAGE,
                              Details::ID_AGREE})
            if (CXControl* pButton = Popup().FindControl(dwID); pButton && pButton->m_bVisible)
                shown.push_back(dwID);
        return shown;
    }
    // Presses an action button that is shown.
    void Press(uint32_t dwID)
    {
        // The click goes straight to the popup and not through the button, so a hidden button has
        // to be caught here.
        CXControl* pButton = Popup().FindControl(dwID);
        ASSERT_TRUE(pButton && pButton->m_bVisible) << dwID;
        Popup().OnClicked(dwID);
    }
    // Answers the open message box; its text, or "(none)" without one.
    std::string Answer(uint32_t dwButton)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        // A box object can exist without being open; being on top of the popup stack is what shows
        // that it is asking now.
        if (!pBox || CXPopup::TopPopup() != pBox)
            return "(none)";
        // A nonzero text item is looked up in table 95, while item 0 falls back to the box's own
        // string. Both are read before the box is closed.
        const std::string text = pBox->GetTextItem() ? GetTableTextOrEmpty(95, pBox->GetTextItem()) : pBox->GetText();
        if (dwButton == 0) {
            // Escape.
            pBox->m_dwResultID = 0;
            pBox->Close();
        } else {
            pBox->OnClicked(dwButton);
        }
        m_game.Update();
        return text;
    }
};

// Follows one record through an offer: byStatus is 0 once it is sent, the test sets 3 for his
// acceptance, and agreeing makes it 4. pTalks is used throughout, so the record must stay where it
// is while the offer stands.
TEST_F(StaffDetails, AFreeStaffMemberIsOfferedAJobWithdrawnAndAgreedTo)
{
    OpenScreen(SCREEN_STAFF_MARKET);
    auto* pMarket = dynamic_cast<CClientStaffMarket*>(g_pCurrentClient);
    ASSERT_NE(pMarket, nullptr);
    CXListBox* pList = pMarket->GetMarketList();
    ASSERT_GT(pList->GetCount(), 1);
    // Row 1 lets the ID check below tell the clicked row from a first row shown by default. With
    // the list unscrolled the click lands at y = 1 * 16 + 8 = 24.
    DoubleClickRow(pList, 1, 80);
    ASSERT_EQ(CXPopup::TopPopup(), &Popup());
    const CStaffDatabase* pStaff = Popup().GetStaff();
    ASSERT_NE(pStaff, nullptr);
    EXPECT_EQ(pStaff->GetId(), pList->GetItemData(1));
    ASSERT_EQ(pStaff->m_pClub, nullptr);
    Shoot("staff_details_free.png");

    // What it shows is his record.
    EXPECT_EQ(Text(Details::ID_TITLE), pStaff->GetShortName());
    EXPECT_EQ(Text(Details::ID_ROLE), StaffPostName(pStaff->m_byKind));
    EXPECT_EQ(Text(Details::ID_AGE), std::to_string(pStaff->GetAge()));
    EXPECT_EQ(Text(Details::ID_RATING), std::to_string(pStaff->m_byRating));
    EXPECT_EQ(Text(Details::ID_WAGE), FormatMoney(pStaff->m_dwWage, 0, 0, GetWagePeriod(), 0, 1));
    EXPECT_EQ(Text(Details::ID_QUALIFICATIONS), StaffQualifications(*pStaff));
    ASSERT_NE(Popup().Report(), nullptr);
    ASSERT_GT(Popup().Report()->GetCount(), 0);
    char szReport[256] = {};
    Popup().Report()->GetString(0, szReport);
    EXPECT_NE(std::string(szReport).find(pStaff->GetShortName()), std::string::npos) << szReport;

    // Out of work and not asked yet: he can only be offered a job.
    EXPECT_EQ(Shown(), Buttons{Details::ID_OFFER});
    Press(Details::ID_OFFER);
    CPopupStaffNegotiation* pOffer = Popup().Negotiation();
    ASSERT_TRUE(pOffer && CXPopup::TopPopup() == pOffer);
    // Cancel sends nothing.
    pOffer->OnClicked(CGamePopup::kCancelButtonID);
    EXPECT_EQ(m_pHuman->FindStaffNegotiation(pStaff->GetId()), nullptr);
    EXPECT_EQ(Shown(), Buttons{Details::ID_OFFER});
    // The second press has to open the same negotiation popup again, because pOffer from before
    // the cancel is used on.
    Press(Details::ID_OFFER);
    auto* pWage = dynamic_cast<CXEdit*>(pOffer->FindControl(CPopupStaffNegotiation::ID_WEEKLY_WAGE));
    ASSERT_NE(pWage, nullptr);
    pWage->SetText("%s", "900");
    pOffer->OnClicked(CGamePopup::kOkButtonID);
    ASSERT_EQ(CXPopup::TopPopup(), &Popup());
    STAFFNEGOTIATION* pTalks = m_pHuman->FindStaffNegotiation(pStaff->GetId());
    ASSERT_NE(pTalks, nullptr);
    // The wage is typed by the week and stored by the year: 900 * 52 = 46800.
    EXPECT_EQ(pTalks->nOffer, 900 * 52);
    EXPECT_EQ(pTalks->byStatus, 0);
    EXPECT_EQ(Shown(), Buttons{Details::ID_WITHDRAW});

    // Withdrawing is asked first: no keeps the offer.
    Press(Details::ID_WITHDRAW);
    EXPECT_EQ(Answer(CGamePopup::kCancelButtonID), GetTableTextOrEmpty(95, Details::MESSAGE_WITHDRAW));
    EXPECT_EQ(m_pHuman->FindStaffNegotiation(pStaff->GetId()), pTalks);

    // Once he has accepted, the manager may agree; then the day's work
    // brings him to the club.
    pTalks->byStatus = 3;
    // The status was changed behind the popup's back. Browsing away and back makes it choose its
    // buttons anew, and the assert below confirms that it returned to the same man.
    Popup().OnClicked(Details::ID_PREVIOUS);
    Popup().OnClicked(Details::ID_NEXT);
    ASSERT_EQ(Popup().GetStaff(), pStaff);
    EXPECT_EQ(Shown(), (Buttons{Details::ID_WITHDRAW, Details::ID_AGREE}));
    Press(Details::ID_AGREE);
    Answer(CGamePopup::kCancelButtonID);
    EXPECT_EQ(pTalks->byStatus, 3);
    Press(Details::ID_AGREE);
    Answer(CGamePopup::kOkButtonID);
    EXPECT_EQ(pTalks->byStatus, 4);
    EXPECT_TRUE(Shown().empty());
    Popup().OnClicked(CGamePopup::kOkButtonID);
    EXPECT_FALSE(Popup().IsOnStack());
    // Called directly, so no day has to be played; the club and the yearly wage of 46800 are
    // looked for after it.
    m_pHuman->UpdateStaffNegotiations();
    EXPECT_EQ(pStaff->m_pClub, m_pClub);
    EXPECT_EQ(pStaff->m_dwWage, 900u * 52);
}

TEST_F(StaffDetails, AnOfferIsWithdrawnAfterYesAndTheMarketShowsIt)
{
    OpenScreen(SCREEN_STAFF_MARKET);
    auto* pMarket = dynamic_cast<CClientStaffMarket*>(g_pCurrentClient);
    ASSERT_NE(pMarket, nullptr);
    const auto idStaff = static_cast<ID_STAFF>(pMarket->GetMarketList()->GetItemData(0));
    m_pHuman->AddStaffNegotiation(idStaff, 600 * 52);
    // The offer was added without the screen knowing, so its list has to be filled before row 0
    // can be clicked.
    pMarket->FillNegotiations();
    DoubleClickRow(pMarket->GetNegotiationList(), 0, 80);
    ASSERT_EQ(CXPopup::TopPopup(), &Popup());
    ASSERT_EQ(Popup().GetStaff()->GetId(), idStaff);
    Press(Details::ID_WITHDRAW);
    Answer(CGamePopup::kOkButtonID);
    EXPECT_EQ(m_pHuman->FindStaffNegotiation(idStaff), nullptr);
    EXPECT_EQ(Shown(), Buttons{Details::ID_OFFER});
    Popup().OnClicked(CGamePopup::kOkButtonID);
    EXPECT_EQ(pMarket->GetNegotiationList()->GetCount(), 0);
}

TEST_F(StaffDetails, TheChartSacksItsChosenMemberAfterYesAndGoesOnWithTheNext)
{
    OpenScreen(SCREEN_STAFF_SELECTION);
    auto* pChart = dynamic_cast<CClientStaffSelection*>(g_pCurrentClient);
    ASSERT_NE(pChart, nullptr);
    CXListBoxEx* pAll = pChart->GetList(CClientStaffSelection::ID_ALL_STAFF);
    ASSERT_GT(pAll->GetCount(), 1);
    DoubleClickRow(pAll, 0, 80);
    ASSERT_EQ(CXPopup::TopPopup(), &Popup());
    CStaffDatabase* pStaff = Popup().GetStaff();
    // Popup and chart must agree on the member, since the rest of the test compares the popup with
    // the chart's selection.
    ASSERT_EQ(pStaff, pChart->GetSelectedStaff());
    EXPECT_EQ(Shown(), (Buttons{Details::ID_SACK, Details::ID_NEW_WAGE}));
    Shoot("staff_details_own.png");

    // The chart pays a month of his yearly wage; the question names it.
    pStaff->m_dwWage = 6007;
    // Whole-number division drops the rest: 6007 / 12 gives 500, with 7 left over.
    const int32_t nCost = 6007 / 12;
    EXPECT_EQ(Popup().SackCost(), nCost);
    // Entry 78 may already hold expenses, so the sacking is measured as a difference from this
    // amount.
    const int32_t nBooked = m_pHuman->GetMonthEntry(78).nExpense;
    const ID_STAFF idStaff = pStaff->GetId();
    Press(Details::ID_SACK);
    const std::string question = Answer(CGamePopup::kCancelButtonID);
    EXPECT_NE(question.find(FormatMoney(nCost, 0, 0, MONEY_AS_STORED, 0, 1)), std::string::npos) << question;
    EXPECT_TRUE(m_pClub->HasStaff(idStaff));
    EXPECT_EQ(m_pHuman->GetMonthEntry(78).nExpense, nBooked);

    Press(Details::ID_SACK);
    Answer(CGamePopup::kOkButtonID);
    EXPECT_FALSE(m_pClub->HasStaff(idStaff));
    // The record outlives the sacking: the member leaves the club's list, but pStaff can still be
    // read.
    EXPECT_EQ(pStaff->m_pClub, nullptr);
    EXPECT_EQ(m_pHuman->GetMonthEntry(78).nExpense, nBooked + nCost);
    // The popup stays on the chart's next member.
    ASSERT_TRUE(Popup().IsOnStack());
    ASSERT_NE(Popup().GetStaff(), nullptr);
    EXPECT_EQ(Popup().GetStaff(), pChart->GetSelectedStaff());
    EXPECT_EQ(Text(Details::ID_TITLE), Popup().GetStaff()->GetShortName());

    // The last one sacked closes it.
    for (int nLeft = pAll->GetCount(); nLeft > 1; --nLeft) {
        ASSERT_NE(pChart->GetSelectedStaff(), nullptr);
        pChart->SackSelectedStaff();
    }
    ASSERT_EQ(pAll->GetCount(), 1);
    // Those sackings went through the chart and not the popup, so Next brings the popup to the one
    // member left.
    Popup().OnClicked(Details::ID_NEXT);
    ASSERT_EQ(Popup().GetStaff(), pChart->GetSelectedStaff());
    ASSERT_NE(Popup().GetStaff(), nullptr);
    Press(Details::ID_SACK);
    Answer(CGamePopup::kOkButtonID);
    EXPECT_FALSE(Popup().IsOnStack());
    EXPECT_TRUE(m_pClub->m_lstStaff.IsEmpty());
}

// Escape with the pointer still on a browse arrow closes the popup whole: the
// lit arrow is let go with its face still there.
TEST_F(StaffDetails, EscapeWithThePointerOnAnArrowClosesThePopupWhole)
{
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    // The list node holds the staff ID itself in its pointer field, not an address, hence the cast
    // through uintptr_t. The club needs at least one staff member here.
    const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(m_pClub->m_lstStaff.GetHead()->pData));
    for (const uint32_t dwArrow : {Details::ID_PREVIOUS, Details::ID_NEXT}) {
        SCOPED_TRACE(dwArrow);
        // The popup closes at the end of each pass, so it is opened again for the second arrow.
        ASSERT_TRUE(ShowStaffDetails(idStaff));
        const CXControl* pArrow = Popup().FindControl(dwArrow);
        ASSERT_NE(pArrow, nullptr);
        // Four pixels inside the arrow's corner, which puts the pointer on it before the key is
        // released.
        Popup().OnMouseMove(0, pArrow->m_nLeft + 4, pArrow->m_nTop + 4);
        Popup().OnKeyUp(plat::VK_ESCAPE, 1, 0);
        EXPECT_FALSE(Popup().IsOnStack());
    }
}

TEST_F(StaffDetails, WithoutTheChartBehindASackingPaysAMonthsWage)
{
    OpenScreen(SCREEN_FOOTBALL_TODAY);
    const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(m_pClub->m_lstStaff.GetHead()->pData));
    CStaffDatabase* pStaff = Database()->GetStaffFromID(idStaff);
    ASSERT_NE(pStaff, nullptr);
    pStaff->m_dwWage = 12011;
    ASSERT_TRUE(ShowStaffDetails(idStaff));
    const int32_t nBooked = m_pHuman->GetMonthEntry(78).nExpense;
    Press(Details::ID_SACK);
    Answer(0);
    EXPECT_TRUE(m_pClub->HasStaff(idStaff)) << "Escape changes nothing";
    Press(Details::ID_SACK);
    Answer(CGamePopup::kOkButtonID);
    EXPECT_FALSE(Popup().IsOnStack());
    EXPECT_FALSE(m_pClub->HasStaff(idStaff));
    // The month is rounded down here too: 12011 / 12 gives 1000. The wage was set before the popup
    // opened.
    EXPECT_EQ(m_pHuman->GetMonthEntry(78).nExpense, nBooked + 12011 / 12);
    // The sacked member must be back in the staff pool, which is searched by the ID stored as a
    // pointer value, as in the club's list.
    EXPECT_NE(Database()->Pools().GetStaffPool().Find(reinterpret_cast<void*>(static_cast<uintptr_t>(idStaff))),
              nullptr);
}

}  // namespace
