// The merchandise and catering screen over a running game: a typed price is
// the human's and sells at the next home match, the figures shown are the
// books', undo walks the changes back, and the pricing choice needs a
// commercial manager.
#include "ScreenGame.h"

#include "world/clubs/CClubDatabase.h"
#include "screens/CClientFinanceMerchandiseCatering.h"
#include "world/humans/CSaveGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"
#include "world/clubs/KitColourPalette.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXSurface.h"
#include "xframework/CXButton.h"
#include "xframework/CXEditPopup.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "world/money/CTicketPrices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Screen = CClientFinanceMerchandiseCatering;

// The tests drive the screen directly and then compare three things: the ticket fields in the
// books, the text in the list cells and the state of the buttons. Expected cell texts are built
// with the game's own formatters, so a check holds whatever form money is shown in.
class MerchandiseCatering : public ScreenGame {
protected:
    Screen& TheScreen() { return GetFinanceMerchandiseCateringScreen(); }
    // An ASSERT leaves just the function it stands in, so a failed opening is reported here while
    // the calling test runs on.
    void Open()
    {
        g_pNavigationBar->OnClientChange(SCREEN_FINANCE_MERCHANDISE, true);
        m_game.Update();
        m_game.Update();
        ASSERT_EQ(g_pCurrentClient, &TheScreen());
    }
    // A control that is missing or is no button counts as not clickable, since the cast then gives
    // null. A false answer alone does not tell this apart from a hidden or disabled button.
    bool Clickable(uint32_t dwID)
    {
        const auto* pButton = dynamic_cast<CXButton*>(TheScreen().FindControl(dwID));
        return pButton && pButton->m_bVisible && !pButton->m_bDisabled;
    }
    // The buffer starts zeroed, so a cell that gets no text reads as an empty string.
    std::string Cell(int nRow, int nColumn)
    {
        char szText[LISTBOX_ROW_TEXT_SIZE] = {};
        TheScreen().GetList()->GetColumnText(nRow, nColumn, szText);
        return szText;
    }
    // Rows carry their product number as item data. A product's row depends on the family listed,
    // so choose the family before asking; a negative answer means that the product is not in the
    // list.
    int RowOf(int nProduct) { return TheScreen().GetList()->FindItemData(static_cast<uint32_t>(nProduct)); }
    // Takes hundredths, as the books store prices: 455 stands for 4.55. It differs from Profit in
    // the third formatter argument alone, and each must match the column it is compared with.
    static std::string Price(int32_t nHundredths) { return FormatMoney(nHundredths, 1, 1, MONEY_AS_STORED, 0, 1); }
    static std::string Profit(int32_t nHundredths) { return FormatMoney(nHundredths, 1, 0, MONEY_AS_STORED, 0, 1); }
    // Checks that the expected question is up before pressing a button in it, so that an answer
    // cannot go unnoticed to another message box.
    void Answer(uint32_t dwButton, int nExpectedItem)
    {
        CGameMessageBox* pBox = GetGameMessageBox();
        ASSERT_TRUE(pBox && pBox->IsOnStack());
        EXPECT_EQ(pBox->GetTextItem(), nExpectedItem);
        pBox->OnClicked(dwButton);
        m_game.Update();
        m_game.Update();
    }
};

// The product number, used both as row of the ticket fields and as item data in the list; the
// number below is the entry in the human's monthly accounts where burger income is booked.
constexpr int kBurger = 11;
constexpr int kBurgerCategory = 39;

TEST_F(MerchandiseCatering, ATypedPriceSellsAtTheNextHomeMatchAndTheRowShowsTheBooks)
{
    Open();
    Shoot("merchandise");
    TheScreen().SetFamily(Screen::FAMILY_CATERING, true);
    const int nRow = RowOf(kBurger);
    ASSERT_GE(nRow, 0) << "the burger is a catering product";
    // Set away from 0 first, so that the 0 found after the typed price can only come from typing
    // it.
    Human().SetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES, 2);
    // The price goes in as formatted text, so the screen has to read back the form it shows
    // itself.
    ASSERT_TRUE(TheScreen().SetTypedPrice(nRow, Price(455).c_str()));
    EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_PRICE), 455);
    EXPECT_EQ(Human().GetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES), 0) << "a typed price is kept by hand";
    EXPECT_EQ(Cell(nRow, Screen::COLUMN_PRICE), Price(455));
    const int32_t nCost = CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_COST);
    EXPECT_EQ(Cell(nRow, Screen::COLUMN_MARGIN), Price(455 - nCost));
    Shoot("catering_typed_price");

    // Day by day until the club has sold burgers at a home match.
    bool bSold = false;
    int32_t nMatchBuyers = 0;
    for (int nDay = 0; nDay < 120 && !bSold; ++nDay) {
        m_pWorld->ProcessDay();
        // The starting ground has no shops or stalls: the club is given some.
        CTicketPrices(Human()).SetTicketField(kBurger, TICKET_FIELD_STOCK, 5000);
        // Product 0 is stocked as well because the end of this test looks for shirt sales in the
        // merchandise graph.
        CTicketPrices(Human()).SetTicketField(0, TICKET_FIELD_STOCK, 5000);
        // The month's entry adds up, so the match's income is a difference. The first reading
        // comes after ProcessDay, which keeps anything booked by the day's processing out of it.
        const int32_t nBefore = Human().GetMonthEntry(kBurgerCategory).nIncome;
        m_pWorld->DoMatchDay(m_pWorld->GetGameDate());
        const int32_t nIncome = Human().GetMonthEntry(kBurgerCategory).nIncome - nBefore;
        // No burger income means no home match today, so the loop tries the next day.
        if (nIncome == 0)
            continue;
        bSold = true;
        const int32_t nBuyers = CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_LAST_BUYERS);
        ASSERT_GT(nBuyers, 0);
        nMatchBuyers = nBuyers;
        // Income is booked in whole units with the fraction cut off, while profit stays in
        // hundredths. With 101 buyers, 4.55 * 101 = 459.55 is booked as 459.
        EXPECT_EQ(nIncome, static_cast<int32_t>(455 * 0.01 * nBuyers)) << "sold at the typed price";
        EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_LAST_PROFIT),
                  (455 - nCost) * nBuyers);
    }
    ASSERT_TRUE(bSold) << "no home match in 120 days";
    EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_PRICE), 455) << "nobody repriced it";

    Open();
    TheScreen().SetFamily(Screen::FAMILY_CATERING, false);
    // Looked up afresh, because the screen has been opened again and its list filled since nRow
    // was found.
    const int nShown = RowOf(kBurger);
    EXPECT_EQ(Cell(nShown, Screen::COLUMN_PRICE), Price(455));
    // Columns 5 to 8 hold the last match's buyers and profit, then the season's buyers and profit.
    EXPECT_EQ(Cell(nShown, 5),
              FormatThousands(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_LAST_BUYERS)));
    EXPECT_EQ(Cell(nShown, 6), Profit(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_LAST_PROFIT)));
    EXPECT_EQ(Cell(nShown, 7),
              FormatThousands(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_SEASON_BUYERS)));
    EXPECT_EQ(Cell(nShown, 8), Profit(CTicketPrices::Of(Human()).GetTicketField(kBurger, TICKET_FIELD_SEASON_PROFIT)));
    Shoot("catering_after_match");
    // Burgers sell only at home matches: the graph's one week of sales is
    // the match's.
    TheScreen().GetList()->SetSelection(nShown);
    // The handler is called by hand after the selection is set, so that the screen takes over the
    // product and draws its graph.
    TheScreen().OnSelChange(Screen::ID_LIST);
    ASSERT_EQ(TheScreen().GetSelectedProduct(), kBurger);
    const CXGraph& graph = *TheScreen().GetGraph();
    ASSERT_EQ(graph.GetSeries(Screen::LINE_SOLD).values.size(), 1u) << "the weeks without sales are left out";
    EXPECT_EQ(graph.GetSeries(Screen::LINE_SOLD).values[0], static_cast<double>(nMatchBuyers));
    // The graph shows profit in whole units, and the division is done in integers before the cast.
    // With a cost of 200 and 101 buyers, 255 * 101 = 25755 becomes 257, not 257.55.
    EXPECT_EQ(graph.GetSeries(Screen::LINE_PROFIT).values[0], static_cast<double>((455 - nCost) * nMatchBuyers / 100));
    Shoot("catering_graph_after_match");
    TheScreen().SetFamily(Screen::FAMILY_MERCHANDISE, false);
    Shoot("merchandise_weekly_graph");
    // Calling OnClicked directly does not press the button, so its tick is cleared first for the
    // handler to find.
    dynamic_cast<CXButton*>(TheScreen().FindControl(Screen::ID_PRICE_LINE))->SetChecked(0);
    TheScreen().OnClicked(Screen::ID_PRICE_LINE);
    EXPECT_TRUE(TheScreen().GetGraph()->GetSeries(Screen::LINE_PRICE).bHidden);
    EXPECT_FALSE(TheScreen().GetGraph()->GetSeries(Screen::LINE_SOLD).bHidden);
    EXPECT_FALSE(TheScreen().GetGraph()->GetSeries(Screen::LINE_SOLD).values.empty()) << "the shirts sold by the week";
}

// Each product's row carries its animated icon; the club-coloured ones are
// painted in the club's kit, the away shirt in its second kit.
TEST_F(MerchandiseCatering, ProductIconsAnimateInTheirRowsInTheClubsColours)
{
    CClubDatabase& club = *Human().GetClub();
    // Four different colours, so that a mix-up of slots shows: 0 is the home shirt, 1 its collar,
    // 2 the away shirt and 3 its collar. They are set before Open, so that the icons are painted
    // with them.
    const uint8_t abyKits[4] = {KITCOLOUR_RED, KITCOLOUR_WHITE, KITCOLOUR_BLUE, KITCOLOUR_YELLOW};
    std::copy(std::begin(abyKits), std::end(abyKits), club.m_abyAttributes);
    Open();
    for (int nProduct = 0; nProduct < CLUB_FACILITY_ROWS; ++nProduct) {
        const CXAnimation* pIcon = TheScreen().GetIcon(nProduct);
        ASSERT_NE(pIcon, nullptr) << "product " << nProduct;
        EXPECT_EQ(pIcon->m_nFrameCount, Screen::kIconFrames);
        EXPECT_EQ(pIcon->m_dwPeriod, 100u);
    }
    EXPECT_NE(TheScreen().GetIcon(0)->m_pSource, TheScreen().GetIcon(kBurger)->m_pSource) << "two sheets";
    for (int nFamily : {Screen::FAMILY_MERCHANDISE, Screen::FAMILY_CATERING}) {
        TheScreen().SetFamily(nFamily, false);
        const CXListBox& list = *TheScreen().GetList();
        for (int nRow = 0; nRow < list.GetCount(); ++nRow) {
            const auto& graphics = list.GetRow(nRow)->Graphics;
            ASSERT_EQ(graphics.size(), 1u) << "row " << nRow;
            // The icon goes by the row's product, not by the row number; the two part ways in the
            // catering list, where the burger is product 11.
            EXPECT_EQ(graphics[0].pGraphic, TheScreen().GetIcon(static_cast<int>(list.GetItemData(nRow))));
            EXPECT_FALSE(graphics[0].bStill) << "an animation";
        }
    }
    Shoot("catering_icons");
    TheScreen().SetFamily(Screen::FAMILY_MERCHANDISE, false);
    Shoot("merchandise_icons");
    // The frame shows the home shirt in the club's red at the start of the
    // first row.
    {
        const CXListBox& list = *TheScreen().GetList();
        CXSurface& frame = *GetScreenSurface();
        // Pixels are compared exactly, so the kit colour is first converted to the surface's own
        // 16-bit form. The icon sheet below does its own conversion for the same reason.
        const auto wRed = static_cast<uint16_t>(frame.ColorMatch(CGameTitlebar::GetKitColour(KITCOLOUR_RED)));
        // The list's position is relative to the screen's, so both offsets are added to reach
        // frame pixels.
        const int nLeft = TheScreen().m_nLeft + list.m_nLeft, nTop = TheScreen().m_nTop + list.m_nTop;
        int nRed = 0;
        for (int y = nTop; y < nTop + list.m_nHeaderHeight + list.m_nRowHeight; ++y)
            for (int x = nLeft; x < nLeft + Screen::kIconSize + 8; ++x)
                nRed += frame.m_pSurface->pixel(x, y) == wRed;
        // A count is used instead of a fixed point because the icon moves, and any of its frames
        // may be up when the picture is taken.
        EXPECT_GT(nRed, 150) << "the shirt's body";
    }

    // A point of each shirt's body and collar, in every frame.
    CXSurface& sheet = *TheScreen().GetMerchandiseIcons();
    const auto colour = [&](int nKit) {
        return static_cast<uint16_t>(sheet.ColorMatch(CGameTitlebar::GetKitColour(abyKits[nKit])));
    };
    // The drawing's vertical shift in each frame: it rises two pixels and comes back. In frame 2
    // the home body is therefore probed at y = 18 and the collar at y = 3; the away shirt lies one
    // icon height lower in the sheet.
    constexpr int kLift[Screen::kIconFrames] = {0, -1, -2, -1};
    for (int nFrame = 0; nFrame < Screen::kIconFrames; ++nFrame) {
        const int x = nFrame * Screen::kIconSize + 16;
        const int y = kLift[nFrame];
        EXPECT_EQ(sheet.m_pSurface->pixel(x, y + 20), colour(0)) << "home shirt, frame " << nFrame;
        EXPECT_EQ(sheet.m_pSurface->pixel(x, y + 5), colour(1)) << "home collar, frame " << nFrame;
        EXPECT_EQ(sheet.m_pSurface->pixel(x, Screen::kIconSize + y + 20), colour(2)) << "away shirt, frame " << nFrame;
        EXPECT_EQ(sheet.m_pSurface->pixel(x, Screen::kIconSize + y + 5), colour(3)) << "away collar, frame " << nFrame;
    }
}

TEST_F(MerchandiseCatering, TextThatIsNoPriceIsRefusedAndChangesNothing)
{
    Open();
    // SetTypedPrice takes a row and GetTicketField a product. Both are 0 here because the screen
    // opens on merchandise, whose first row is product 0.
    const int32_t nPrice = CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE);
    // Nothing typed, no number, a negative price, and a number too large for the 32-bit field that
    // holds prices.
    for (const char* pszText : {"", "abc", "-5", "99999999999"}) {
        EXPECT_FALSE(TheScreen().SetTypedPrice(0, pszText)) << '"' << pszText << '"';
        EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE), nPrice) << '"' << pszText << '"';
    }
    // A refused text must not leave an undo step behind either, or Undo would offer to take back
    // nothing.
    EXPECT_EQ(TheScreen().GetUndoCount(), 0u);
    EXPECT_FALSE(Clickable(Screen::ID_UNDO));
}

TEST_F(MerchandiseCatering, ThePriceCellEditsInPlaceAndAnUntouchedEditKeepsThePrice)
{
    Open();
    CXListBox& list = *TheScreen().GetList();
    // A price wider than five characters, as dear shirts are.
    CTicketPrices(Human()).SetTicketField(0, TICKET_FIELD_PRICE, 11235);
    // The price was written straight into the books, so the family is set again to fill the rows
    // with it before the cell is edited.
    TheScreen().SetFamily(Screen::FAMILY_MERCHANDISE, false);
    const int x = list.m_nLeft + list.GetColumns()[Screen::COLUMN_PRICE].nLeft + 10;
    const int y = list.m_nTop + list.m_nRowHeight / 2;
    // Opens the cell's editor by a double click, types over the text unless given null, and
    // accepts with Return. The lambda has to return void, since ASSERT_TRUE is used inside it.
    auto edit = [&](const char* pszTyped) {
        TheScreen().OnLButtonDblClk(0, x, y);
        CXEditPopup* pPopup = list.CellEditPopup();
        ASSERT_TRUE(pPopup && pPopup->IsOnStack() && pPopup->Edit());
        if (pszTyped)
            pPopup->Edit()->SetText("%s", pszTyped);
        pPopup->Edit()->OnChar(plat::VK_RETURN, 1, 0);
        m_game.Update();
    };
    // Catches an editor that shortens its text: 112.35 cut to five characters would come back as
    // 112.3 and be stored as 11230.
    edit(nullptr);
    EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE), 11235) << "accepted as it stood";
    // Typed figures are whole units, so 50 is stored as 5000 hundredths.
    edit("50");
    EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE), 5000);
    EXPECT_EQ(Cell(0, Screen::COLUMN_PRICE), Price(5000));
}

TEST_F(MerchandiseCatering, UndoTakesBackPricesFamilyAndRowInTurn)
{
    Open();
    EXPECT_FALSE(Clickable(Screen::ID_UNDO));
    EXPECT_FALSE(Clickable(Screen::ID_UNDO_ALL));
    const int32_t nShirt = CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE);
    ASSERT_TRUE(TheScreen().SetTypedPrice(0, Price(nShirt + 1000).c_str()));
    EXPECT_TRUE(Clickable(Screen::ID_UNDO));
    EXPECT_TRUE(Clickable(Screen::ID_UNDO_ALL));
    // The row chosen in merchandise, then the family changed.
    TheScreen().GetList()->SetSelection(3);
    // Choosing a row is an undo step of its own, so three steps are now stacked: price, row,
    // family. The undos below must take them back in the reverse order.
    TheScreen().OnSelChange(Screen::ID_LIST);
    TheScreen().SetFamily(Screen::FAMILY_CATERING, true);
    ASSERT_EQ(TheScreen().GetFamily(), Screen::FAMILY_CATERING);

    TheScreen().Undo();
    EXPECT_EQ(TheScreen().GetFamily(), Screen::FAMILY_MERCHANDISE);
    EXPECT_EQ(TheScreen().GetSelectedProduct(), 3) << "the row chosen before the family change";
    TheScreen().Undo();
    EXPECT_EQ(TheScreen().GetSelectedProduct(), 0);
    // The second undo touched the row alone; the price change lies one step deeper.
    EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE), nShirt + 1000);
    TheScreen().Undo();
    EXPECT_EQ(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE), nShirt);
    EXPECT_EQ(Cell(0, Screen::COLUMN_PRICE), Price(nShirt));
    EXPECT_EQ(TheScreen().GetUndoCount(), 0u);
    EXPECT_FALSE(Clickable(Screen::ID_UNDO)) << "nothing left to undo";
    EXPECT_FALSE(Clickable(Screen::ID_UNDO_ALL));

    // Undo all asks first.
    ASSERT_TRUE(TheScreen().SetTypedPrice(1, Price(111).c_str()));
    ASSERT_TRUE(TheScreen().SetTypedPrice(1, Price(222).c_str()));
    TheScreen().OnClicked(Screen::ID_UNDO_ALL);
    Answer(Screen::ID_CONFIRM, Screen::MESSAGE_UNDO_ALL);
    EXPECT_EQ(TheScreen().GetUndoCount(), 0u);
    // Had just the last step been undone the price would be 111, and with none undone 222, so
    // ruling out both shows that the two changes went.
    EXPECT_NE(CTicketPrices::Of(Human()).GetTicketField(1, TICKET_FIELD_PRICE), 111);
    EXPECT_NE(CTicketPrices::Of(Human()).GetTicketField(1, TICKET_FIELD_PRICE), 222);
}

TEST_F(MerchandiseCatering, OnlyACommercialManagerKeepsThePrices)
{
    CClubDatabase& club = *Human().GetClub();
    // Zero in this staff slot means that the post is vacant; any change to it is followed by
    // another Open, so that the button is judged on the new staff.
    club.m_awStaffSlots[3][0] = 0;
    Open();
    EXPECT_FALSE(Clickable(Screen::ID_PRICING)) << "no commercial manager";

    club.m_awStaffSlots[3][0] = 1;
    Open();
    ASSERT_TRUE(Clickable(Screen::ID_PRICING));
    // One hundredth is far below a real price, so anything above 1 afterwards proves that the
    // standard prices were written.
    for (int r = 0; r < CLUB_FACILITY_ROWS; ++r)
        CTicketPrices(Human()).SetTicketField(r, TICKET_FIELD_PRICE, 1);
    TheScreen().OnClicked(Screen::ID_PRICING);
    Shoot("merchandise_pricing_question");
    Answer(Screen::ID_PRICING_STANDARD, Screen::MESSAGE_PRICING);
    EXPECT_EQ(Human().GetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES), 1);
    EXPECT_GT(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE), 1) << "the standard prices were set";
    EXPECT_EQ(Cell(0, Screen::COLUMN_PRICE), Price(CTicketPrices::Of(Human()).GetTicketField(0, TICKET_FIELD_PRICE)));
    EXPECT_FALSE(Clickable(Screen::ID_PRICING)) << "the manager keeps them now";

    // The daily upkeep keeps them too.
    CTicketPrices(Human()).SetTicketField(2, TICKET_FIELD_PRICE, 1);
    // Product 2 was just put back to 1, so a higher price can only come from this update, with the
    // prices still delegated.
    Human().DoDailyUpdate();
    EXPECT_GT(CTicketPrices::Of(Human()).GetTicketField(2, TICKET_FIELD_PRICE), 1);
}

TEST_F(MerchandiseCatering, WeeklySalesAreReadFromWholeRecordsOnly)
{
    // The file is written to the working directory and read back by its bare name. The inner block
    // closes the stream, so all bytes are on disk before the reading starts.
    const std::string name = "TempWeeks.wmh";
    {
        std::ofstream file(std::filesystem::current_path() / name, std::ios::binary);
        // Two whole weeks and half of a third.
        for (int nWeek = 0; nWeek < 2; ++nWeek)
            for (int e = 0; e < CLUB_FACILITY_ROWS; ++e)
                for (int32_t n : {e == 4 ? 10 + nWeek : 0, e == 4 ? 700 : 0, e == 4 ? 950 : 0})
                    file.write(reinterpret_cast<const char*>(&n), 4);
        // Product 4's entry would lie at bytes 48 to 59 of the third week, inside these 100 bytes.
        // A reader that checked for its own entry alone would thus return a third week of huge
        // numbers.
        file.write(std::string(100, '\x7f').data(), 100);
    }
    const auto weeks = Screen::ReadWeeklySales(name.c_str(), 4);
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].nUnits, 10);
    EXPECT_EQ(weeks[1].nUnits, 11);
    EXPECT_EQ(weeks[1].nProfit, 700);
    EXPECT_EQ(weeks[1].nPrice, 950);
    EXPECT_TRUE(Screen::ReadWeeklySales("NoSuchFile.wmh", 4).empty());
    // Products count from 0, so this number is one past the last and gives no weeks, just as a
    // missing file does.
    EXPECT_TRUE(Screen::ReadWeeklySales(name.c_str(), CLUB_FACILITY_ROWS).empty());
}

}  // namespace
