#pragma once
// What the game's screens share as they open and draw their own background:
// the bars in the in-game mode with the title bar's selectors, panels shaded
// into the background, and the club's colour boxes.
#include <initializer_list>

class CClubDatabase;
class CGameClient;
class CXComboBox;
class CXSurface;

namespace screen_look {

// The opening every in-game screen shares: the navigation and title bars in
// their in-game mode, the shared background pszBackground loaded when one is
// named, the screen's background drawn and the base opening; answers the
// base opening's result.
bool OpenBars(CGameClient& screen, const char* pszBackground = nullptr);
// The opening most screens share: OpenBars, then the title bar's selectors.
bool Open(CGameClient& screen, std::initializer_list<int> selectors);
// The same with the title bar's selectors set on the club (none: as they were).
bool OpenOnClub(CGameClient& screen, std::initializer_list<int> selectors, const CClubDatabase* pClub);
// A panel from (x1, y1) to (x2, y2) shaded into the screen's own background
// through the shared shading, or darkened plain where the game has none.
void ShadePanel(CGameClient& screen, int x1, int y1, int x2, int y2);
// The title bar's selector nSelector; null without a title bar.
CXComboBox* TitleSelector(int nSelector);
// How many seasons before the current one the world keeps records of (0
// without a world).
int KeptSeasons();
// A season list's row "1999 / 2000" for season nSeason (0 the first), the
// season its data; answers the row.
int AddSeasonRow(CXComboBox& box, int nSeason);
// The two colour boxes in the club's kit colours, green and white for none,
// on the shared swatch surface.
void DrawClubColourBoxes(const CClubDatabase* pClub);
// The shared background's name mark, low in its right corner, wiped into
// the background round it, for a screen whose list or buttons cover that
// corner (the mark would stand in their rows and under their arrows).
void WipeNameMark(CXSurface* pBackground);
// Where the mark stands on the shared background.
constexpr int kNameMarkLeft = 580, kNameMarkTop = 488, kNameMarkRight = 636, kNameMarkBottom = 508;

}  // namespace screen_look
