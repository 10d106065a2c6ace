// The managers' job market: the clubs searching for a manager and the
// human's own applications, each row naming its club; a club outside the
// leagues proper cannot be opened.
#include "ScreenInPlay.h"

#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "screens/CClientStaffManagerMarket.h"
#include "shell/CGamePopup.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"
#include "xframework/CXListBox.h"

#include <set>
#include <string>

namespace {

using Screen = CClientStaffManagerMarket;

class ManagerMarket : public ScreenInPlay {
protected:
    // A club of another country's top division, and the number of clubs
    // searching when the test starts.
    CClubDatabase* OtherClub()
    {
        for (CCountryDatabase* pCountry : Database()->GetCountries().Items<CCountryDatabase>())
            if (pCountry != m_pClub->m_pCountry && !pCountry->GetDivisions().IsEmpty()) {
                auto* pDivision = static_cast<CDivisionDatabase*>(pCountry->GetDivisions().GetHead()->pData);
                if (!pDivision->m_lstClubsByTable.IsEmpty())
                    return static_cast<CClubDatabase*>(pDivision->m_lstClubsByTable.GetHead()->pData);
            }
        return nullptr;
    }
    static std::set<uint32_t> ClubsOf(const CXListBox& list)
    {
        std::set<uint32_t> clubs;
        for (int i = 0; i < list.GetCount(); ++i)
            clubs.insert(static_cast<uint32_t>(list.GetItemData(i)));
        return clubs;
    }
};

TEST_F(ManagerMarket, ListsTheOpenPostsAndTheHumansApplications)
{
    // A club that lets its manager go is on the market the same day.
    CClubDatabase* pSearching = OtherClub();
    ASSERT_NE(pSearching, nullptr);
    ASSERT_NE(pSearching->m_wManagerId, 0);
    Database()->SackManager(pSearching->m_wManagerId, true);
    std::set<uint32_t> expected;
    for (const CCountryDatabase* pCountry : Database()->GetCountries().Items<CCountryDatabase>())
        for (const auto& vacancy : pCountry->GetManagerVacancies())
            if (vacancy.pClub->m_pDivision->m_byKind != DIVISION_KIND_BOTTOM_OTHER)
                expected.insert(vacancy.pClub->GetID());
    ASSERT_TRUE(expected.count(pSearching->GetID()));
    ASSERT_NE(m_pHuman->ApplyForJob(pSearching), nullptr);

    OpenScreen(SCREEN_STAFF_MANAGER_MARKET);
    Screen& screen = GetStaffManagerMarketScreen();
    EXPECT_EQ(ClubsOf(*screen.GetJobMarket()), expected);
    ASSERT_EQ(screen.GetApplications()->GetCount(), 1);
    std::string row;
    for (int i = 0; i < screen.GetJobMarket()->GetCount(); ++i)
        if (screen.GetJobMarket()->GetItemData(i) == pSearching->GetID())
            row = screen.GetJobMarket()->GetRow(i)->szText;
    const CDate today = Database()->GetGameDate();
    EXPECT_EQ(row.rfind(FormatDate(today), 0), 0u) << "dated today: " << row;
    row = screen.GetApplications()->GetRow(0)->szText;
    EXPECT_NE(row.find(pSearching->GetName()), std::string::npos) << row;
    EXPECT_NE(row.find(pSearching->m_pDivision->GetName()), std::string::npos) << row;
    Shoot("manager_market.png");

    // A club outside the leagues proper cannot be opened: the message says so.
    pSearching->m_pDivision->m_byKind = 3;
    screen.GetApplications()->OnLButtonDblClk(0, 20, 2);
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_TRUE(pBox && pBox->IsOnStack());
    EXPECT_EQ(pBox->GetTextItem(), Screen::kClubDetailsMessage);
    pBox->OnClicked(CGamePopup::kOkButtonID);
    pSearching->m_pDivision->m_byKind = DIVISION_KIND_LEAGUE;
}

}  // namespace
