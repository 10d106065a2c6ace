/*
 * Opens the club screen for a club whose division is a league, passing its id to the navigation
 * bar, and shows a message box otherwise.
 */
#include "screens/ClubScreenLink.h"

#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/CScreenRegistry.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CDivisionDatabase.h"

namespace {

constexpr int kClubDetailsMessage = 66;

}  // namespace

void OpenClubScreenOrSay(const CClubDatabase* pClub)
{
    CGameClient* pClubScreen = GetScreenObject(SCREEN_CLUB_GENERAL);
    // The message also covers a missing navigation bar or club screen.
    if (pClub && pClub->m_pDivision && pClub->m_pDivision->m_byKind == DIVISION_KIND_LEAGUE && g_pNavigationBar &&
        pClubScreen)
        g_pNavigationBar->SetNextClient(pClubScreen, pClub->GetID());
    else
        ShowGameMessageBox(CGameMessageBox::MODE_OK, kClubDetailsMessage);
}
