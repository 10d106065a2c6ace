// The club screens print their page: each offers the bar's print button
// again, whatever the screen before it had made of it.
#include "ScreenInPlay.h"

#include "screens/CClientClubSchedule.h"
#include "shell/CGameNavigationBar.h"
#include "shell/ScreenIDs.h"
#include "xframework/CXButton.h"

#include <gtest/gtest.h>

namespace {

class ClubScreensPrint : public ScreenInPlay {};

CXButton* PrintButton()
{
    return g_pNavigationBar ? dynamic_cast<CXButton*>(g_pNavigationBar->FindControl(CGameNavigationBar::ID_PRINT))
                            : nullptr;
}

TEST_F(ClubScreensPrint, EachClubScreenOffersThePrintButtonAgain)
{
    const struct {
        const char* pszWhat;
        int nScreenID;
    } screens[] = {
        {"overview", SCREEN_CLUB_GENERAL},
        {"ratings", SCREEN_CLUB_RATINGS},
        {"records", SCREEN_CLUB_RECORDS},
        {"schedule", CClientClubSchedule::kScreenID},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.pszWhat);
        OpenScreen(SCREEN_FOOTBALL_TODAY);
        CXButton* pPrint = PrintButton();
        ASSERT_NE(pPrint, nullptr);
        // Greyed and hidden, as a screen without a page to print leaves it.
        pPrint->Enable(true);
        ASSERT_TRUE(pPrint->m_bDisabled);
        ASSERT_FALSE(pPrint->m_bVisible);
        OpenScreen(s.nScreenID);
        EXPECT_FALSE(pPrint->m_bDisabled);
        EXPECT_TRUE(pPrint->m_bVisible);
    }
}

}  // namespace
