/*
 * Opens in-game screens in layers and draws parts they have in common. OpenOnClub calls Open,
 * which calls OpenBars, so the bars change mode first, the background is built next and the title
 * bar's selectors are set and filled last. The bars are globals that may be absent, and each use
 * of them tests for that. The drawing helpers keep no state of their own.
 */
#include "screens/ScreenLook.h"

#include "shell/CGame.h"
#include "shell/CGameClient.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/ScreenDrawing.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "xframework/CXComboBox.h"

namespace screen_look {

namespace {

constexpr COLORREF kNoClubFirst = 0x9D37, kNoClubSecond = 0xFFFFFF;
constexpr COLORREF kSeasonRowColour = 0xFFFFFF;
// The year the first season of every world starts in.
constexpr int kFirstSeasonYear = 1999;
// The game setting that says how many seasons back records are kept.
constexpr int kKeptSeasonsSetting = 0;

}  // namespace

CXComboBox* TitleSelector(int nSelector)
{
    return g_pTitlebar ? g_pTitlebar->GetSelector(nSelector) : nullptr;
}

int KeptSeasons()
{
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetGameSetting(kKeptSeasonsSetting) : 0;
}

int AddSeasonRow(CXComboBox& box, int nSeason)
{
    // Season 3 reads "2002 / 2003". The season is stored under the row AddString answers, so a
    // reader of the selection needs neither the text nor the row's position.
    const int nRow =
        box.AddString(kSeasonRowColour, "%d / %d", kFirstSeasonYear + nSeason, kFirstSeasonYear + 1 + nSeason);
    box.SetItemData(nRow, static_cast<uint32_t>(nSeason));
    return nRow;
}

bool OpenBars(CGameClient& screen, const char* pszBackground)
{
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    if (pszBackground)
        SetBackgroundBitmap(pszBackground);
    screen.ConstructScreen();
    // The qualified name runs the base version itself, so a screen that calls this from its own
    // OnInitDialog does not enter itself again.
    return screen.CGameClient::OnInitDialog();
}

bool Open(CGameClient& screen, std::initializer_list<int> selectors)
{
    const bool bResult = OpenBars(screen);
    if (g_pTitlebar)
        g_pTitlebar->SetSelectors(selectors);
    return bResult;
}

bool OpenOnClub(CGameClient& screen, std::initializer_list<int> selectors, const CClubDatabase* pClub)
{
    const bool bResult = Open(screen, selectors);
    if (g_pTitlebar && pClub)
        g_pTitlebar->SetSelectorItems(pClub);
    return bResult;
}

void ShadePanel(CGameClient& screen, int x1, int y1, int x2, int y2)
{
    // ShadeRectangle takes two corners but ShadeRect a corner and a size: (10, 20) to (110, 70) is
    // passed on as 100 by 50.
    CGame* pGame = GetRunningGame();
    if (CXSurface* pShading = pGame ? pGame->GetSharedBitmaps().GetShadingSurface() : nullptr)
        ShadeRectangle(screen.m_pBackground, pShading, x1, y1, x2, y2);
    else
        screen.ShadeRect(x1, y1, x2 - x1, y2 - y1);
}

void WipeNameMark(CXSurface* pBackground)
{
    // The right and bottom bounds are exclusive: a surface of exactly 636 by 508 passes, and the
    // last pixel written is (635, 507).
    if (!pBackground || !pBackground->m_pSurface || pBackground->GetWidth() < kNameMarkRight ||
        pBackground->GetHeight() < kNameMarkBottom)
        return;
    // The background there shades from top to bottom alone: each row takes
    // the colour it has just left of the mark.
    plat::Surface& surface = *pBackground->m_pSurface;
    for (int y = kNameMarkTop; y < kNameMarkBottom; ++y) {
        const uint16_t wRow = surface.pixel(kNameMarkLeft - 1, y);
        for (int x = kNameMarkLeft; x < kNameMarkRight; ++x)
            surface.setPixel(x, y, wRow);
    }
}

void DrawClubColourBoxes(const CClubDatabase* pClub)
{
    if (pClub)
        DrawColourBoxes(CGameTitlebar::GetKitColour(pClub->m_abyAttributes[0]),
                        CGameTitlebar::GetKitColour(pClub->m_abyAttributes[1]));
    else
        DrawColourBoxes(kNoClubFirst, kNoClubSecond);
}

}  // namespace screen_look
