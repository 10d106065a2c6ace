/*
 * Lets the human manager pick his side for the next match: eleven, bench, reserves, set-piece
 * takers, formation, roles and match orders. The sheet itself lives in the save game behind
 * m_pHuman; handlers write a change there first and then refill the lists and redraw the pitch
 * from it. m_anRowPlaces, rebuilt at each refill, translates list rows into sheet places. On
 * opening, the next match's rules are read first, because they decide who is available and how
 * long the bench is, and the background and controls are laid out from that. Changes made by hand
 * pass through UpdatePickTeamButton, which ends a standing delegation.
 */
#include "screens/CClientTeamSelection.h"

#include "screens/CPitchTacticsBoard.h"
#include "popups/CPopupPlayerDetails.h"
#include "popups/CPopupMessageBox.h"
#include "popups/CPopupPlayerMatchOrders.h"
#include "popups/CPopupTeamMatchOrders.h"
#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"
#include "world/root/MatchRecords.h"
#include "world/cups/CCupBook.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBoxEx.h"
#include "xframework/CXScrollBar.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRowHeight = 16;
constexpr int kListLeft = 16;
constexpr int kListTop = 40;
constexpr int kStartersBottom = 216;
constexpr int kListGap = 20;
constexpr int kSetPieceLeft = 330;
constexpr int kSetPieceRight = 624;
constexpr int kShortRowWidth = 294;
constexpr int kFullRowWidth = 594;
constexpr int kIconWidth = 12;
constexpr int kFirstIconRight = 156;
// Used here just to choose the cross icon in AddRowIcons; whether a player may be named is decided
// by IsPlayerAvailable.
constexpr int kPlayerUnselectable = PLAYER_FLAG_WORK_PERMIT_SETTLED;
constexpr uint8_t kListedForLoan = 2;
constexpr uint8_t kListedLeaving = 4;
constexpr COLORREF kRowText = plat::RGB(242, 242, 234);
constexpr COLORREF kZoneLine = plat::RGB(204, 197, 0);
constexpr COLORREF kFrameColour = plat::RGB(255, 255, 0);
// Goalkeeper, defender, midfielder, attacker.
constexpr COLORREF kPositionColours[4] = {plat::RGB(77, 207, 41), plat::RGB(255, 204, 0), plat::RGB(48, 107, 225),
                                          plat::RGB(254, 73, 93)};
// Cell colours of a dragged starter, indexed like kPositionColours by the position his team role
// belongs to; rows dragged from other lists use kDragGrey.
constexpr COLORREF kDragColours[4] = {plat::RGB(55, 157, 0), plat::RGB(128, 128, 0), plat::RGB(0, 0, 128),
                                      plat::RGB(128, 0, 0)};
constexpr COLORREF kDragGrey = plat::RGB(88, 88, 88);
constexpr COLORREF kMagenta = plat::RGB(255, 0, 255);
constexpr int kViewTextSet = 9;
constexpr int kSquadCaptionSet = 155;
constexpr int kSetPieceCaptionSet = 156;
// The rating column, and the words of its tips (items of the squad
// captions' set): the header's, and a row's in and out of his own role.
constexpr int kRatingColumn = 4;
constexpr int kRatingHeaderTip = 3;
// Takes four words from RatingTip: the rating in the team role, that role's name, the rating in
// his own role and that role's name. The own-role text below takes just the last two.
constexpr int kRatingOutOfRoleTip = 4;
constexpr int kRatingOwnRoleTip = 5;
constexpr int kRoleNameSet = 118;

// Columns of the squad lists; the set-piece lists and the pitch view show
// the first five. Columns 2 and 3 carry numbers for the position and role
// icons drawn over them.
const LISTCOLUMN kFullColumns[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SHIRT_NUMBER},
    {.nLeft = 24, .nRight = 200, .nTextMargin = 4, .wHeaderID = TXT_NAME_SELECTION},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION},
    {.nLeft = 230, .nRight = 264, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROLE},
    {.nLeft = 264, .nRight = 294, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING},
    {.nLeft = 294, .nRight = 324, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_HANDLING_SELECTION},
    {.nLeft = 324, .nRight = 354, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_TACKLING_SELECTION},
    {.nLeft = 354, .nRight = 384, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PASSING_SELECTION},
    {.nLeft = 384, .nRight = 414, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_DRIBBLING_SELECTION},
    {.nLeft = 414, .nRight = 444, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_HEADING_SELECTION},
    {.nLeft = 444, .nRight = 474, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_SHOOTING_SELECTION},
    {.nLeft = 474, .nRight = 504, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_PACE_SELECTION},
    {.nLeft = 504, .nRight = 534, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_STRENGTH_SELECTION},
    {.nLeft = 534, .nRight = 564, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_FITNESS},
    {.nLeft = 564, .nRight = 594, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_MORALE},
    LISTCOLUMN_END_ROW,
};
// Repeats the first five columns of kFullColumns with the same edges and ends at 294, which is
// kShortRowWidth. An edge changed in one table has to change in the other three as well, or the
// columns shift between the views and between the starters and the lists below them.
const LISTCOLUMN kShortColumns[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_SHIRT_NUMBER},
    {.nLeft = 24, .nRight = 200, .nTextMargin = 4, .wHeaderID = TXT_NAME_SELECTION},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_POSITION},
    {.nLeft = 230, .nRight = 264, .byAlignment = LISTALIGN_HIDDEN, .wHeaderID = TXT_ROLE},
    {.nLeft = 264, .nRight = 294, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT, .wHeaderID = TXT_RATING},
    LISTCOLUMN_END_ROW,
};
// The same columns without header texts, for the lists built without a header line: bench,
// reserves and set pieces.
const LISTCOLUMN kShortPlainColumns[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 24, .nRight = 200, .nTextMargin = 4},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_HIDDEN},
    {.nLeft = 230, .nRight = 264, .byAlignment = LISTALIGN_HIDDEN},
    {.nLeft = 264, .nRight = 294, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};
// The headerless form of kFullColumns for bench and reserves in the list view; its last edge, 594,
// equals kFullRowWidth.
const LISTCOLUMN kFullPlainColumns[] = {
    {.nLeft = 0, .nRight = 24, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 24, .nRight = 200, .nTextMargin = 4},
    {.nLeft = 200, .nRight = 230, .byAlignment = LISTALIGN_HIDDEN},
    {.nLeft = 230, .nRight = 264, .byAlignment = LISTALIGN_HIDDEN},
    {.nLeft = 264, .nRight = 294, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 294, .nRight = 324, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 324, .nRight = 354, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 354, .nRight = 384, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 384, .nRight = 414, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 414, .nRight = 444, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 444, .nRight = 474, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 474, .nRight = 504, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 504, .nRight = 534, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 534, .nRight = 564, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 564, .nRight = 594, .nTextMargin = 5, .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};
const LISTCOLUMN kChoiceColumns[] = {
    {.nLeft = 0, .nRight = 140, .nTextMargin = 4, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

// The set-piece lists with their first place (counted from 0) and rows.
struct SETPIECELIST {
    uint32_t dwID;
    int nFirstPlace;
    int nRows;
    int nTop;
    int nCaption;
};
// Together the lists cover places 0 to 7 once each; the last two stand in reverse order, place 7
// above place 6. Each top is the one before plus its rows and a gap of 20: 40 + 16 + 20 = 76, 76 +
// 48 + 20 = 144, 144 + 32 + 20 = 196, 196 + 16 + 20 = 232. A changed row count therefore moves the
// tops below it.
const SETPIECELIST kSetPieceLists[] = {
    {CClientTeamSelection::ID_SETPIECE_FIRST, 0, 1, 40, 0},
    {CClientTeamSelection::ID_SETPIECE_FREEKICKS, 1, 3, 76, 1},
    {CClientTeamSelection::ID_SETPIECE_CORNERS, 4, 2, 144, 2},
    {CClientTeamSelection::ID_SETPIECE_EIGHTH, 7, 1, 196, 3},
    {CClientTeamSelection::ID_SETPIECE_SEVENTH, 6, 1, 232, 4},
};

// Also serves as the test for a set-piece list: null means that the id belongs to some other
// control.
const SETPIECELIST* FindSetPieceList(uint32_t dwID)
{
    for (const SETPIECELIST& list : kSetPieceLists)
        if (list.dwID == dwID)
            return &list;
    return nullptr;
}

// Relies on the ids of starters, substitutes and reserves following one another. The same order
// indexes m_anRowPlaces, as the distance from ID_STARTERS.
bool IsSquadList(uint32_t dwID)
{
    return dwID >= CClientTeamSelection::ID_STARTERS && dwID <= CClientTeamSelection::ID_RESERVES;
}

// Gives null without a running game, so callers test the result before drawing.
CXAnimation* Sprite(const char* pszName)
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(pszName) : nullptr;
}

// Single-precision constants multiplied in double precision and cut toward
// zero, as the pitch's arithmetic is done.
int Scaled(float fPercent, int nOrigin, int nSpan)
{
    // The float nearest to 0.01 lies slightly below it, so exact results can land one pixel lower:
    // 50 percent of a span of 200 from origin 100 gives 199.999998, cut to 199. Rounding, or a
    // double constant, would move the zone lines.
    const float fHundredth = 0.01f;
    return static_cast<int>(nOrigin + static_cast<double>(fPercent) * static_cast<double>(fHundredth) * nSpan);
}

}  // namespace

CClientTeamSelection::CClientTeamSelection() { m_wScreenID = SCREEN_TEAM_SELECTION; }

// Defaulted here, where the includes above make the owned popup classes complete for their
// deletion.
CClientTeamSelection::~CClientTeamSelection() = default;

// ---- rules ----

void CClientTeamSelection::ComputeListSizes(int nSubstitutesNamed, int nAvailable, int& nSubstituteRows,
                                            int& nReserveRows)
{
    // Bench and reserves share 14 rows for benches of 3, 5 or 7: 3 + 11, 5 + 9, 7 + 7. Each call
    // sets both results from scratch, whatever they held before.
    nReserveRows = nSubstitutesNamed == 3 ? 11 : nSubstitutesNamed == 7 ? 7 : 9;
    if (nAvailable < 11 + nSubstitutesNamed) {
        // Too few players for a full bench: it shrinks to those left after the eleven, and its
        // missing rows go to the reserves. With 7 named and 15 available the bench gets 4 rows and
        // the reserves 7 + 3 = 10.
        nSubstituteRows = std::max(0, nAvailable - 11);
        nReserveRows += nSubstitutesNamed - nSubstituteRows;
    } else {
        nSubstituteRows = nSubstitutesNamed;
    }
    // An empty bench still takes one row on the screen, so the reserves stop at 13 to stay within
    // the 14. With 7 named and 11 available they would otherwise get 7 + 7 = 14.
    if (nReserveRows > 12)
        nReserveRows = 13;
}

// Decides from the two list ids alone what a drop between lists means; whether the players and
// rows allow it is checked later by OnDragNotify and ExchangePlaces.
int CClientTeamSelection::GetDragRule(uint32_t dwSourceID, uint32_t dwTargetID)
{
    const bool bTargetSetPiece = FindSetPieceList(dwTargetID) != nullptr;
    // Moves within one list arrive through OnDragInternally instead.
    if (dwSourceID == dwTargetID)
        return DRAG_REFUSED;
    if (dwSourceID == ID_STARTERS)
        return IsSquadList(dwTargetID) ? DRAG_EXCHANGE : bTargetSetPiece ? DRAG_COPY : DRAG_REFUSED;
    // Unlike a starter, a man from the bench or the reserves cannot be copied to a set-piece
    // place; he has to come into the eleven first.
    if (dwSourceID == ID_SUBSTITUTES || dwSourceID == ID_RESERVES)
        return IsSquadList(dwTargetID) ? DRAG_EXCHANGE : DRAG_REFUSED;
    // A taker may be copied to a further set-piece list, so one man can hold several places.
    // Dropping him on a squad list has no meaning and is refused.
    if (FindSetPieceList(dwSourceID))
        return bTargetSetPiece ? DRAG_COPY : DRAG_REFUSED;
    return DRAG_REFUSED;
}

// Maps formation coordinates, x from 100 to 500 and y from 4 to 304, onto the pitch. Half a marker
// is taken off, so the result is the marker's top left corner and not its centre: (300, 154) puts
// the marker's middle on the middle of the pitch.
plat::Point CClientTeamSelection::FormationToPitch(int x, int y)
{
    const float fLengthStep = 0.0025f;
    const float fWidthStep = 1.0f / 300.0f;
    const double dX = (x - 100) * (kPitchWidth * static_cast<double>(fLengthStep)) + kPitchLeft - kMarkerSize / 2;
    const double dY = (y - 4) * (kPitchHeight * static_cast<double>(fWidthStep)) + kPitchTop - kMarkerSize / 2;
    return plat::Point{static_cast<int32_t>(dX), static_cast<int32_t>(dY)};
}

// Expects the centre of a marker, as LayoutCustomFormation gives it, while FormationToPitch
// returns a corner; the two do not undo each other without half a marker added. Multiplying before
// dividing keeps the integer arithmetic from losing the fraction too early.
plat::Point CClientTeamSelection::PitchToFormation(int x, int y)
{
    return plat::Point{(x - kPitchLeft) * 400 / kPitchWidth + 100, (y - kPitchTop) * 300 / kPitchHeight + 4};
}

plat::Rect CClientTeamSelection::RoleZone(int nRole)
{
    // The areas the tactics board gives the roles, on this screen's pitch.
    const float* p = CPitchTacticsBoard::RoleAreaPercent(nRole);
    // A role without an area gets an empty rectangle instead of a zone.
    if (!p)
        return plat::Rect{};
    // The percentages come as left, right, top, bottom, whereas the rectangle wants left, top,
    // right, bottom; hence the index order 0, 2, 1, 3.
    return plat::Rect{Scaled(p[0], kPitchLeft, kPitchWidth), Scaled(p[2], kPitchTop, kPitchHeight),
                      Scaled(p[1], kPitchLeft, kPitchWidth), Scaled(p[3], kPitchTop, kPitchHeight)};
}

// Spreads the men of each role around the middle of that role's zone and returns marker centres.
// The points come out grouped by rising role, not by lineup place, so they fit the lineup only if
// its entries are in role order too. pbyRoles must hold at least 11 bytes.
std::array<plat::Point, 11> CClientTeamSelection::LayoutCustomFormation(const uint8_t* pbyRoles)
{
    // The points start at (0, 0); entries with a role outside the valid range are not counted and
    // leave as many points at the end that way.
    std::array<plat::Point, 11> points{};
    int nPlace = 0;
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT && nPlace < 11; ++nRole) {
        const int nCount = static_cast<int>(std::count(pbyRoles, pbyRoles + 11, nRole));
        if (nCount == 0)
            continue;
        const plat::Rect zone = RoleZone(nRole);
        const int cx = zone.left + (zone.right - zone.left) / 2;
        const int cy = zone.top + (zone.bottom - zone.top) / 2;
        // Up to two men stand in one column, three or more in two, the first column taking the odd
        // man: five give three rows and two columns.
        const int nColumns = nCount < 3 ? 1 : 2;
        const int nRows = nCount < 3 ? nCount : (nCount + 1) / 2;
        // Shifts the start so that the whole block is centred: with one column x stays on the
        // centre, with two it starts half a marker to the left. The rows are treated likewise.
        int x = cx + (kMarkerSize - kMarkerSize * nColumns) / 2;
        int y = cy + (kMarkerSize - kMarkerSize * nRows) / 2;
        for (int i = 0; i < nCount && nPlace < 11; ++i) {
            // The first column is full: go back up to its top and one marker to the right. An odd
            // count leaves the second column one man short, so it starts half a marker lower; with
            // three men the third stands level with the middle of the pair.
            if (nColumns == 2 && i == nRows) {
                y -= kMarkerSize * nRows;
                x += kMarkerSize;
                if (nCount % 2 == 1)
                    y += kMarkerSize / 2;
            }
            points[static_cast<size_t>(nPlace++)] = plat::Point{x, y};
            y += kMarkerSize;
        }
    }
    return points;
}

// ---- the human's sheet ----

bool CClientTeamSelection::IsPlayerAvailable(const CPlayerDatabase* pPlayer) const
{
    // The match's own test (injury, suspension, a lapsed permit, a loan
    // elsewhere, the cup tie) as it will read on the match's day, as the
    // continue's check reads the sheet: no sheet is made that either would
    // turn down, and a player fit again by then may be named.
    if (!pPlayer)
        return false;
    // Without a human there is no next match day to ask about, so the club's present-day test is
    // used, with the cup tie checked separately.
    if (!m_pHuman)
        return CClubDatabase::IsAvailable(pPlayer, m_nMatchKind) && !pPlayer->IsCupTied(m_pCup);
    return m_pHuman->GetMatchUnavailability(pPlayer, m_nMatchKind, m_pCup, m_pHuman->GetNextMatchDay()) ==
           PLAYER_AVAILABLE;
}

// A man in the eleven has the role of his place in the working formation, anyone else his own.
// Rows, tips, ratings and icons ask here, so that they agree with each other.
int CClientTeamSelection::GetTeamRole(const CPlayerDatabase* pPlayer) const
{
    if (!pPlayer)
        return 0;
    if (m_pHuman)
        for (int i = 0; i < SAVEGAME_LINEUP; ++i)
            if (m_pHuman->GetSheetPlayer(i) == pPlayer)
                return std::clamp<int>(m_pHuman->GetWorkingEntry(i).byOrder, 0, PLAYER_ROLE_COUNT - 1);
    return pPlayer->m_byRole;
}

// Words the tip of a rating cell. A man playing in his own role gets the short text; otherwise
// both ratings are given, so that the loss or gain can be seen. Null gives an empty string, which
// makes the caller fall back on the usual tip.
std::string CClientTeamSelection::RatingTip(const CPlayerDatabase* pPlayer) const
{
    if (!pPlayer)
        return {};
    const int nRole = GetTeamRole(pPlayer);
    const int nOwnRole = std::clamp<int>(pPlayer->m_byRole, 0, PLAYER_ROLE_COUNT - 1);
    const std::string own = std::to_string(pPlayer->GetRatingForPosition(nOwnRole));
    if (nRole == nOwnRole)
        return FillWordMarks(GetTableTextOrEmpty(kSquadCaptionSet, kRatingOwnRoleTip),
                             {own, GetTableTextOrEmpty(kRoleNameSet, nOwnRole)});
    return FillWordMarks(GetTableTextOrEmpty(kSquadCaptionSet, kRatingOutOfRoleTip),
                         {std::to_string(pPlayer->GetRatingForPosition(nRole)),
                          GetTableTextOrEmpty(kRoleNameSet, nRole), own, GetTableTextOrEmpty(kRoleNameSet, nOwnRole)});
}

void CClientTeamSelection::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    std::string tip;
    // The column header is recognised by its text id, the rows by the id of their list together
    // with the column under the mouse.
    if (dwID == TXT_RATING) {
        tip = GetTableTextOrEmpty(kSquadCaptionSet, kRatingHeaderTip);
    } else if (const CXListBoxEx* pList = dwID >= ID_STARTERS && dwID <= ID_SETPIECE_SEVENTH ? GetList(dwID) : nullptr;
               pList && pList->HoverColumn() == kRatingColumn) {
        tip = RatingTip(GetRowPlayer(dwID, pList->HoverRow()));
    }
    // An empty tip leaves the answer to the base class. Ours is cut to TOOLTIP_TEXT_SIZE, so the
    // buffer handed in must be at least that long.
    if (tip.empty())
        CGameClient::OnGetToolTipText(dwID, pszText);
    else
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", tip.c_str());
}

// Rows and places differ among the reserves, because empty places are not listed: with a bench of
// 7 the reserves begin at place 18, and if that is empty, row 0 may stand for place 19. Gives -1
// for other lists and for rows not filled.
int CClientTeamSelection::PlaceOfRow(uint32_t dwListID, int nRow) const
{
    if (!IsSquadList(dwListID) || nRow < 0)
        return -1;
    const std::vector<int>& places = m_anRowPlaces[dwListID - ID_STARTERS];
    return nRow < static_cast<int>(places.size()) ? places[static_cast<size_t>(nRow)] : -1;
}

// Adds the row to the list's first place: row 1 of the corners is place 4 + 1 = 5. Rows beyond the
// list and ids of other controls give -1.
int CClientTeamSelection::SetPiecePlace(uint32_t dwListID, int nRow)
{
    const SETPIECELIST* pList = FindSetPieceList(dwListID);
    return pList && nRow >= 0 && nRow < pList->nRows ? pList->nFirstPlace + nRow : -1;
}

int CClientTeamSelection::SetPieceRows(uint32_t dwListID)
{
    const SETPIECELIST* pList = FindSetPieceList(dwListID);
    return pList ? pList->nRows : 0;
}

// Null when the control does not exist or is no list of this class, for instance while the screen
// is still being built; callers test for it.
CXListBoxEx* CClientTeamSelection::GetList(uint32_t dwID) const
{
    return dynamic_cast<CXListBoxEx*>(FindControl(dwID));
}

// Finds the player behind a row through the human's record and not through the list's own data. A
// row that stands for no place is passed on as -1, a value the record's getters have to accept.
CPlayerDatabase* CClientTeamSelection::GetRowPlayer(uint32_t dwListID, int nRow) const
{
    if (!m_pHuman)
        return nullptr;
    if (IsSquadList(dwListID))
        return m_pHuman->GetSheetPlayer(PlaceOfRow(dwListID, nRow));
    return m_pHuman->GetSetPiecePlayer(SetPiecePlace(dwListID, nRow));
}

// ---- entry and exit ----

void CClientTeamSelection::ReadNextMatch()
{
    // These values stand when no club or database is at hand. They are set before the lookup so
    // that nothing is left over from an earlier match.
    m_Rules = ITEMCUPMATCHRULES{0, 5, 7, 7, 0};
    m_nMatchKind = MATCHKIND_LEAGUE;
    m_pCup = nullptr;
    // With fixed squad numbers in the division, RenumberShirts leaves the shirts alone.
    m_bFixedNumbers = m_pClub && m_pClub->m_pDivision && m_pClub->m_pDivision->m_bySquadNumbers != 0;
    const CDatabaseHandler* pDatabase = CSaveGame::m_pDatabaseHandler;
    if (!pDatabase || !m_pClub)
        return;
    // Receives the match kind by pointer, so it has to run before the cup lookup below, which asks
    // with that kind.
    pDatabase->GetNextMatchRules(m_pClub, m_Rules, &m_nMatchKind);
    m_pCup = pDatabase->Cups().GetNextCupForClub(m_pClub, m_nMatchKind);
}

bool CClientTeamSelection::OnInitDialog()
{
    const CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    m_pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    m_pClub = m_pHuman ? m_pHuman->GetClub() : nullptr;
    // While this is false, OnSelChange ignores the formation and view boxes, so filling them
    // during the setup counts as no choice by the user.
    m_bInitialised = false;
    m_bDragging = false;
    m_nViewMode = VIEW_PITCH;
    m_dwActiveList = 0;
    if (m_pHuman && pDatabase)
        m_pHuman->SetReminderDate(0, pDatabase->GetGameDate());
    // Constructing a manager is enough to build the static formation lists, which outlast the
    // object; the temporary is dropped at once.
    if (!CTacticsFileManager::AreListsBuilt())
        CTacticsFileManager lists;
    // A side picked for the club when the human's sheet could not be played
    // leaves its pick marks on the players, and a marked player counts as
    // unavailable: between matches the marks mean nothing and would empty
    // the bench and keep the sheet from being played.
    if (m_pClub)
        m_pClub->ClearSelection();
    // Has to precede the count below: IsPlayerAvailable reads the match kind and the cup set here.
    ReadNextMatch();
    int nAvailable = 0;
    if (m_pClub)
        for (const CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            nAvailable += IsPlayerAvailable(pPlayer) ? 1 : 0;
    // Both ConstructScreen and BuildLists place the bench and the reserves from these sizes, so
    // they are fixed before either runs.
    ComputeListSizes(m_Rules.bySubstitutesNamed, nAvailable, m_nSubstituteRows, m_nReserveRows);
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar)
        g_pTitlebar->SetMode(2);
    SetBackgroundBitmap("bgMain.bmp");
    m_pPitch.reset(LoadMainArchiveBitmap("TSPitch.bmp", false));
    m_pMarkers.reset(LoadMainArchiveBitmap("TSCntr.bmp", true));
    for (const auto& [pszName, bLoaded] : {std::pair{"TSPitch.bmp", m_pPitch != nullptr}, {"TSCntr.bmp", m_pMarkers != nullptr}})
        if (!bLoaded)
            DebugLog(0, "[CClientTeamSelection::OnInitDialog] '%s' could not be loaded", pszName);
    m_pDragImage = std::make_unique<CXSurface>();
    // As wide as a full row, though just the first five columns are painted and at most
    // kShortRowWidth pixels of it are shown.
    m_pDragImage->Create(kFullRowWidth, kRowHeight, false, true);
    m_pTeamOrders = std::make_unique<CPopupTeamMatchOrders>();
    m_pPlayerOrders = std::make_unique<CPopupPlayerMatchOrders>();
    // -1 says that no place is waiting for the answer of the player orders popup.
    m_nOrdersPlace = -1;
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    BuildControls();
    FillFormationList();
    FillSquadLists();
    // From here on a selection in the boxes is a choice by the user. The calls below pass false
    // where opening the screen must not look like a change by hand.
    m_bInitialised = true;
    // No change is reported, so a standing delegation survives the opening and picks the side
    // again at once.
    UpdatePickTeamButton(false);
    UpdatePlayerOrdersButton();
    DrawPitch();
    UpdateBars();
    return bResult;
}

// Takes the popups off the stack before destroying them, then frees the surfaces.
void CClientTeamSelection::OnDestroy()
{
    for (CXPopup* pPopup : {static_cast<CXPopup*>(m_pPlayerOrders.get()), static_cast<CXPopup*>(m_pTeamOrders.get())})
        if (pPopup && pPopup->IsOnStack())
            pPopup->Close();
    m_pPlayerOrders.reset();
    m_pTeamOrders.reset();
    m_pPitch.reset();
    m_pMarkers.reset();
    m_pDragImage.reset();
    m_bDragging = false;
    m_bInitialised = false;
    CGameClient::OnDestroy();
    // The row icons are released after the base class's own teardown, since rows of the lists may
    // refer to them until then.
    m_RowIcons.Clear();
}

// Draws the caption tabs into the screen's own copy of the background. Called again by
// SetViewMode, because the set-piece captions belong to the pitch view alone.
void CClientTeamSelection::ConstructScreen()
{
    if (!MakeOwnBackground())
        return;
    CXSurface* pTabs = GetCaptionTabBitmap();
    // The same positions are worked out in BuildLists and the two have to stay in step. With 7
    // substitutes the bench starts at 216 + 20 = 236 and the reserves at 236 + 112 + 20 = 368,
    // each caption 17 pixels higher.
    const int nSubstitutesTop = kStartersBottom + kListGap;
    // An empty bench keeps the height of one row, so its caption does not run into that of the
    // reserves.
    const int nReservesTop = nSubstitutesTop + kRowHeight * std::max(1, m_nSubstituteRows) + kListGap;
    std::vector<CAPTIONTAB> squadTabs = {
        {2, 1, 0, kListLeft, nSubstitutesTop - 17, 120},
        {2, 2, 0, kListLeft, nReservesTop - 17, 120},
        {0, 0, 0, 0, 0, 0},
    };
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kSquadCaptionSet, squadTabs.data());
    if (m_nViewMode == VIEW_PITCH) {
        std::vector<CAPTIONTAB> setPieceTabs;
        for (const SETPIECELIST& list : kSetPieceLists)
            setPieceTabs.push_back({2, list.nCaption, 0, kSetPieceLeft, list.nTop - 17, 240});
        // An entry of zeros ends the array, as in squadTabs above.
        setPieceTabs.push_back({0, 0, 0, 0, 0, 0});
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kSetPieceCaptionSet, setPieceTabs.data());
    }
}

void CClientTeamSelection::BuildControls()
{
    m_RowIcons.Load();

    // Must exist before BuildLists, which finds it by its id and ties it to the reserves.
    AddScrollBar(10, 20, 24, 320, ID_SCROLLBAR);
    BuildLists();

    auto addChoice = [this](uint32_t dwID, int nLeft) {
        auto* pCombo =
            static_cast<CXComboBox*>(AddControl(XCONTROL_COMBOBOX, nLeft, 2, nLeft + 140, 200, dwID, nullptr));
        if (!pCombo)
            return;
        pCombo->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, false, nullptr, true, nullptr, false, 2,
                      false, false, true);
        pCombo->SetUpColumns(nLeft, 2, nLeft + 140, 200, kChoiceColumns, false, false, kRowHeight, false);
    };
    addChoice(ID_FORMATIONS, 330);
    addChoice(ID_VIEW, 484);
    if (auto* pView = dynamic_cast<CXComboBox*>(FindControl(ID_VIEW))) {
        // Redrawing is held back until both rows are in.
        pView->SetAutoRedraw(false);
        for (int i = 0; i < 2; ++i) {
            const char* pszText = GetTableText(kViewTextSet, i);
            pView->AddString(kRowText, "%s", pszText ? pszText : "");
            pView->SetItemData(i, static_cast<uint32_t>(i));
        }
        pView->SetAutoRedraw(true);
        pView->SetCurSel(m_nViewMode);
    }
    AddBottomButton(ID_PICK_TEAM);
    AddBottomButton(ID_MATCH_RULES);
    AddBottomButton(ID_PENALTY_TAKERS);
    {
        // The match orders take the two places left of the next match's own
        // buttons (its rules and the last meeting).
        const int nNextX = m_nNextBottomButtonX;
        m_nNextBottomButtonX = kFirstBottomButtonX - 3 * kBottomButtonStep;
        AddBottomButton(ID_TEAM_ORDERS);
        AddBottomButton(ID_PLAYER_ORDERS);
        // Puts the running position back, so that buttons added later continue after the ordinary
        // ones.
        m_nNextBottomButtonX = nNextX;
    }
}

// Removes the lists and makes them anew, because the two views need other widths and columns. The
// lists come out empty; FillSquadLists has to follow.
void CClientTeamSelection::BuildLists()
{
    // The list ids form one unbroken run from the starters to the last set-piece list, on which
    // the range tests of the input handlers rely as well.
    for (uint32_t dwID = ID_STARTERS; dwID <= ID_SETPIECE_SEVENTH; ++dwID)
        RemoveControlByID(dwID);
    const bool bPitch = m_nViewMode == VIEW_PITCH;
    const int nWidth = bPitch ? kShortRowWidth : kFullRowWidth;
    auto* pBar = dynamic_cast<CXScrollBar*>(FindControl(ID_SCROLLBAR));
    auto addList = [this](uint32_t dwID, int nLeft, int nTop, int nRight, int nBottom, const LISTCOLUMN* pColumns,
                          bool bHeaders, CXScrollBar* pScrollBar) {
        auto* pList = static_cast<CXListBoxEx*>(AddControl(XCONTROL_LISTBOXEX, nLeft, nTop, nRight, nBottom, dwID, nullptr));
        if (!pList)
            return;
        pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK, true,
                     pScrollBar, true, nullptr, bHeaders, 0, false, false, true);
        pList->SetUpColumns(nLeft, nTop, nRight, nBottom, pColumns, false, false, nBottom - nTop, false);
        // The screen decides what every drop means.
        pList->m_bReportOnlyOutside = 1;
        pList->m_bReportOnlyInside = 1;
        pList->m_bDragOut = 0;
    };
    const int nSubstitutesTop = kStartersBottom + kListGap;
    const int nSubstitutesBottom = nSubstitutesTop + kRowHeight * std::max(1, m_nSubstituteRows);
    const int nReservesTop = nSubstitutesBottom + kListGap;
    // The area from 40 to 216 holds eleven rows of 16. The starters alone get a header line; the
    // lists below line up under it by their equal column edges.
    addList(ID_STARTERS, kListLeft, kListTop, kListLeft + nWidth, kStartersBottom, bPitch ? kShortColumns : kFullColumns,
            true, nullptr);
    addList(ID_SUBSTITUTES, kListLeft, nSubstitutesTop, kListLeft + nWidth, nSubstitutesBottom,
            bPitch ? kShortPlainColumns : kFullPlainColumns, false, nullptr);
    // The one squad list with a scroll bar, as the reserves may outnumber their rows.
    addList(ID_RESERVES, kListLeft, nReservesTop, kListLeft + nWidth, nReservesTop + kRowHeight * m_nReserveRows,
            bPitch ? kShortPlainColumns : kFullPlainColumns, false, pBar);
    for (const SETPIECELIST& list : kSetPieceLists) {
        addList(list.dwID, kSetPieceLeft, list.nTop, kSetPieceRight, list.nTop + kRowHeight * list.nRows,
                kShortPlainColumns, false, nullptr);
        if (CXListBoxEx* pList = GetList(list.dwID)) {
            // A single row offers nothing to rearrange, so dragging within is allowed just for the
            // free kicks and the corners.
            pList->m_bDragWithin = list.nRows > 1 ? 1 : 0;
            // In the list view the wide squad rows cover this area. The set-piece lists are still
            // made, only hidden, so the filling code need not tell the views apart.
            if (!bPitch)
                pList->Show(false, false);
        }
    }
}

void CClientTeamSelection::FillFormationList()
{
    auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_FORMATIONS));
    if (!pCombo || !m_pHuman)
        return;
    pCombo->StartRefill();
    auto add = [pCombo](const FORMATIONRECORD* pRecord) { pCombo->AddString(kRowText, "%s", pRecord->szName); };
    std::vector<const FORMATIONRECORD*> records;
    if (const CXList* pList = CTacticsFileManager::GetFormations())
        for (const FORMATIONRECORD* pRecord : pList->Items<FORMATIONRECORD>())
            records.push_back(pRecord);
    // The custom formation is appended after the listed ones; OnSelChange counts on that order
    // when it turns a row back into a formation.
    if (m_pHuman->IsCustomFormationInUse())
        records.push_back(&m_pHuman->GetCustomFormation());
    const FORMATIONRECORD* pCurrent = m_pHuman->GetCurrentFormation();
    int nCurrent = -1;
    for (size_t i = 0; i < records.size(); ++i) {
        add(records[i]);
        // Compared by address: the current formation has to be one of the listed records or the
        // human's own custom one to be found. Otherwise nothing is selected.
        if (records[i] == pCurrent)
            nCurrent = static_cast<int>(i);
    }
    pCombo->SetAutoRedraw(true);
    // The box shows the current formation without telling the screen.
    if (nCurrent >= 0) {
        // With the flag down OnSelChange returns early. Otherwise the selection would call
        // ChooseFormation, which refills this box and would select again. The old value is put
        // back rather than true, as the box is also filled during the setup.
        const bool bWasInitialised = m_bInitialised;
        m_bInitialised = false;
        pCombo->SetCurSel(nCurrent);
        m_bInitialised = bWasInitialised;
    }
}

void CClientTeamSelection::RenumberShirts()
{
    if (m_bFixedNumbers || !m_pHuman)
        return;
    // Shirts follow the places: with a bench of 7, places 0 to 17 wear 1 to 18 and the rest get 0,
    // which the rows show as a dash.
    const int nNumbered = SAVEGAME_LINEUP + m_nSubstituteRows;
    for (int nPlace = 0; nPlace < SAVEGAME_SHEET_PLACES; ++nPlace)
        if (CPlayerDatabase* pPlayer = m_pHuman->GetSheetPlayer(nPlace))
            pPlayer->SetSquadNumber(static_cast<uint8_t>(nPlace < nNumbered ? nPlace + 1 : 0));
}

// Adds one row with the number, name, position, role and rating, and the attributes in the long
// form. The fields are tab-separated and must match the column table of the list in count and
// order.
void CClientTeamSelection::AddPlayerRow(CXListBoxEx* pList, CPlayerDatabase* pPlayer, bool bShort)
{
    // An empty place still gets its row, so that row numbers stay in step with m_anRowPlaces and
    // with the set-piece places.
    if (!pPlayer) {
        pList->AddString(kRowText, "%s", "");
        return;
    }
    char szNumber[8];
    if (pPlayer->m_bySquadNumber)
        std::snprintf(szNumber, sizeof szNumber, "%2d", pPlayer->m_bySquadNumber);
    else
        std::snprintf(szNumber, sizeof szNumber, "- ");
    const int nRole = GetTeamRole(pPlayer);
    // The rating for the role he plays in the team, so it changes when he is moved, while his
    // attributes do not.
    const int nRating = pPlayer->GetRatingForPosition(nRole);
    // Attributes are kept in hundredths of the figure shown: 7450 appears as 74, the rest being
    // cut off.
    const uint16_t* pw = pPlayer->m_awAttributes;
    int nRow;
    if (bShort)
        nRow = pList->AddString(kRowText, "%s\t%s\t%d\t%d\t%2d", szNumber, pPlayer->GetShortName(), pPlayer->m_byPosition,
                                nRole, nRating);
    else
        nRow = pList->AddString(kRowText, "%s\t%s\t%d\t%d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d\t%2d",
                                szNumber, pPlayer->GetShortName(), pPlayer->m_byPosition, nRole, nRating,
                                pw[PLAYER_ATTRIBUTE_HANDLING] / 100, pw[PLAYER_ATTRIBUTE_TACKLING] / 100,
                                pw[PLAYER_ATTRIBUTE_PASSING] / 100, pw[PLAYER_ATTRIBUTE_DRIBBLING] / 100,
                                pw[PLAYER_ATTRIBUTE_HEADING] / 100, pw[PLAYER_ATTRIBUTE_SHOOTING] / 100,
                                pw[PLAYER_ATTRIBUTE_PACE] / 100, pw[PLAYER_ATTRIBUTE_STRENGTH] / 100,
                                pw[PLAYER_ATTRIBUTE_FITNESS] / 100, pw[PLAYER_ATTRIBUTE_MORALE] / 100);
    if (nRow < 0)
        return;
    // Ties the row to the person's id. Done only for a row that was really added, as is the
    // placing of the icons.
    pList->SetItemData(nRow, pPlayer->m_idPerson);
    AddRowIcons(pList, nRow, pPlayer);
}

void CClientTeamSelection::AddRowIcons(CXListBoxEx* pList, int nRow, const CPlayerDatabase* pPlayer)
{
    // The order of the tests is the order on the screen: the first icon found stands furthest
    // right in the name column and later ones go to its left.
    std::vector<const char*> icons;
    const bool bInjured = pPlayer->IsInjured();
    const int nInjury = bInjured ? CPlayerDatabase::GetInjuryStatus(pPlayer->m_byInjuryType) : 0;
    if (nInjury == 2)
        icons.push_back("icnInj.bmp");
    if (bInjured && nInjury == 1)
        icons.push_back("icnFAid.bmp");
    if (pPlayer->IsSuspended(m_nMatchKind))
        icons.push_back("icnRed.bmp");
    // Asked only if the next match belongs to a cup; m_pCup is null otherwise.
    if (m_pCup && pPlayer->IsCupTied(m_pCup))
        icons.push_back("icnCupS.bmp");
    switch (pPlayer->m_byTransferState) {
    case PLAYER_TRANSFER_LISTED:
        icons.push_back("icnTranL.bmp");
        break;
    case kListedForLoan:
        icons.push_back("icnFree.bmp");
        break;
    case PLAYER_TRANSFER_ON_LOAN:
        // The loan club tells the direction: if it is the managed club the man has come here,
        // otherwise he is away.
        icons.push_back(m_pClub && pPlayer->m_wLoanClubId == m_pClub->m_wClubId ? "icnLoanI.bmp" : "icnLoanO.bmp");
        break;
    case kListedLeaving:
        icons.push_back("icnPend.bmp");
        break;
    default:
        break;
    }
    if (pPlayer->m_dwFlags & PLAYER_FLAG_NEEDS_WORK_PERMIT)
        icons.push_back("icnPermt.bmp");
    if (pPlayer->m_dwFlags & kPlayerUnselectable)
        icons.push_back("icnCross.bmp");
    if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)
        icons.push_back("icnRtrd.bmp");
    // Right to left inside the name column, the first ending at x 156.
    int nRight = kFirstIconRight;
    // The name column starts at 24, which is taken off to get a position inside it: the first icon
    // lies at 156 - 12 - 24 = 120, the second 14 further left at 106. A picture that cannot be
    // found leaves its gap.
    for (const char* pszIcon : icons) {
        if (CXAnimation* pIcon = Sprite(pszIcon))
            pList->AddColumnGraphic(nRow, pIcon, nRight - kIconWidth - 24, 1, true);
        nRight -= kIconWidth + 2;
    }
    // The last argument of these calls is the column: the flag goes to the name, while the
    // position and role icons cover the numbers in columns 2 and 3.
    PlayerRowIcons::AddForeignFlag(*pList, nRow, pPlayer->m_byNationality, 1);
    m_RowIcons.AddPosition(*pList, nRow, pPlayer->m_byPosition, 2);
    m_RowIcons.AddRole(*pList, nRow, GetTeamRole(pPlayer), 3);
}

// Rebuilds the row tables and the lists from the human's record. Whatever changes the sheet has to
// come through here before rows are turned into places again.
void CClientTeamSelection::FillSquadLists()
{
    if (!m_pHuman)
        return;
    // Comes first because the rows print the shirt numbers.
    RenumberShirts();
    const bool bShort = m_nViewMode == VIEW_PITCH;
    const int nSquad = m_pClub ? m_pClub->m_lstPlayers.GetCount() : 0;
    for (auto& places : m_anRowPlaces)
        places.clear();
    // Places of the eleven and of the bench are listed even when empty, so there a row is its
    // place, or its place less SAVEGAME_LINEUP.
    for (int nPlace = 0; nPlace < SAVEGAME_LINEUP; ++nPlace)
        m_anRowPlaces[0].push_back(nPlace);
    for (int i = 0; i < m_nSubstituteRows; ++i)
        m_anRowPlaces[1].push_back(SAVEGAME_LINEUP + i);
    // Reserve places are listed only when filled, and no more of them than the club has players.
    for (int nPlace = SAVEGAME_LINEUP + m_nSubstituteRows; nPlace < SAVEGAME_SHEET_PLACES; ++nPlace)
        if (m_pHuman->GetSheetPlayer(nPlace) && static_cast<int>(m_anRowPlaces[2].size()) < nSquad)
            m_anRowPlaces[2].push_back(nPlace);
    for (uint32_t dwID = ID_STARTERS; dwID <= ID_RESERVES; ++dwID) {
        CXListBoxEx* pList = GetList(dwID);
        if (!pList)
            continue;
        // Selection and scroll position are noted before the refill and put back after it, so that
        // a change does not throw the user back to the top.
        const int nSelected = pList->GetSelection();
        const int nFirst = pList->GetFirstVisible();
        pList->StartRefill();
        for (int nPlace : m_anRowPlaces[dwID - ID_STARTERS])
            AddPlayerRow(pList, m_pHuman->GetSheetPlayer(nPlace), bShort);
        pList->SetAutoRedraw(true);
        pList->Scroll(LISTSCROLL_TO_ROW, nFirst);
        // The list may have become shorter; a selection beyond its end is dropped.
        if (nSelected >= 0 && nSelected < pList->GetCount())
            pList->SetSelection(nSelected);
        pList->Redraw();
    }
    for (const SETPIECELIST& list : kSetPieceLists) {
        CXListBoxEx* pList = GetList(list.dwID);
        if (!pList)
            continue;
        pList->StartRefill();
        // The takers are shown in the short form in either view, as these lists have just the five
        // columns.
        for (int i = 0; i < list.nRows; ++i)
            AddPlayerRow(pList, m_pHuman->GetSetPiecePlayer(list.nFirstPlace + i), true);
        pList->SetAutoRedraw(true);
        pList->Redraw();
    }
}

// ---- changes ----

bool CClientTeamSelection::ExchangePlaces(int nPlaceA, int nPlaceB)
{
    // Swaps two players on the sheet, and refuses unless both places are filled and differ. Roles
    // belong to the places, so each man takes over the role of the place he comes to. m_pHuman
    // must not be null here; the drag handlers check it beforehand.
    CPlayerDatabase* pA = m_pHuman->GetSheetPlayer(nPlaceA);
    CPlayerDatabase* pB = m_pHuman->GetSheetPlayer(nPlaceB);
    if (!pA || !pB || nPlaceA == nPlaceB)
        return false;
    // Whoever comes into the eleven or onto the bench must be able to play.
    const int nPlaying = SAVEGAME_LINEUP + m_nSubstituteRows;
    // With a bench of 7, places below 18 count as playing. Exchanging place 3 with place 20 tests
    // just the man coming from 20; the one going to the reserves may be injured. Between two
    // playing places both men are tested.
    if ((nPlaceA < nPlaying && !IsPlayerAvailable(pB)) || (nPlaceB < nPlaying && !IsPlayerAvailable(pA)))
        return false;
    m_pHuman->SetSheetPlayer(nPlaceA, pB);
    m_pHuman->SetSheetPlayer(nPlaceB, pA);
    // A starter who leaves the eleven hands his set pieces to the one who
    // comes in.
    const bool bAStarter = nPlaceA < SAVEGAME_LINEUP, bBStarter = nPlaceB < SAVEGAME_LINEUP;
    // Exchanges within the eleven, or between bench and reserves, leave the takers as they are.
    if (bAStarter != bBStarter) {
        CPlayerDatabase* pOut = bAStarter ? pA : pB;
        CPlayerDatabase* pIn = bAStarter ? pB : pA;
        // The loop goes on after a hit, since one man can hold several set-piece places.
        for (int i = 0; i < SAVEGAME_SETPIECE_PLACES; ++i)
            if (m_pHuman->GetSetPiecePlayer(i) == pOut)
                m_pHuman->SetSetPiecePlayer(i, pIn);
    }
    return true;
}

void CClientTeamSelection::CopyToSetPiece(CPlayerDatabase* pPlayer, uint32_t dwTargetID, int nTargetRow)
{
    const int nPlace = SetPiecePlace(dwTargetID, nTargetRow);
    if (nPlace >= 0)
        m_pHuman->SetSetPiecePlayer(nPlace, pPlayer);
}

// Handles a drop from one list onto another. The sheet is changed first, then the lists are
// refilled through AfterDrop, and the target row is selected last.
void CClientTeamSelection::OnDragNotify(uint32_t dwSourceID, uint32_t dwTargetID, uint32_t dwTargetRow,
                                        uint32_t dwSourceRow)
{
    m_bDragging = false;
    if (!m_pHuman)
        return;
    // A row of 0xFFFFFFFF becomes -1 here and is turned away by the range checks.
    const int nTargetRow = static_cast<int>(dwTargetRow), nSourceRow = static_cast<int>(dwSourceRow);
    CPlayerDatabase* pPlayer = GetRowPlayer(dwSourceID, nSourceRow);
    // Only the managed club's players are moved about.
    if (!pPlayer || pPlayer->m_pClub != m_pClub)
        return;
    bool bAccepted = false;
    switch (GetDragRule(dwSourceID, dwTargetID)) {
    case DRAG_COPY:
        if (nTargetRow >= 0 && nTargetRow < SetPieceRows(dwTargetID)) {
            CopyToSetPiece(pPlayer, dwTargetID, nTargetRow);
            bAccepted = true;
        }
        break;
    case DRAG_EXCHANGE:
        bAccepted = ExchangePlaces(PlaceOfRow(dwSourceID, nSourceRow), PlaceOfRow(dwTargetID, nTargetRow));
        break;
    default:
        break;
    }
    // Reported only when the sheet really changed, as it ends a standing delegation.
    if (bAccepted)
        UpdatePickTeamButton(true);
    AfterDrop(dwTargetID, bAccepted);
    // Has to follow the refill in AfterDrop, which puts the earlier selection back.
    if (CXListBoxEx* pTarget = GetList(dwTargetID); pTarget && nTargetRow >= 0 && nTargetRow < pTarget->GetCount())
        pTarget->SetSelection(nTargetRow);
}

// Handles a drop within one list. Starters go through the full exchange with its availability
// test; the others just change their order.
void CClientTeamSelection::OnDragInternally(uint32_t dwID, int nTargetRow, uint32_t dwSourceRow)
{
    m_bDragging = false;
    if (!m_pHuman)
        return;
    const int nSourceRow = static_cast<int>(dwSourceRow);
    if (dwID == ID_STARTERS) {
        // Two starters change places, and with them their roles.
        ExchangePlaces(PlaceOfRow(dwID, nSourceRow), PlaceOfRow(dwID, nTargetRow));
    } else if (IsSquadList(dwID)) {
        // The order on the bench or among the reserves.
        const int nFrom = PlaceOfRow(dwID, nSourceRow), nTo = PlaceOfRow(dwID, nTargetRow);
        CPlayerDatabase* pFrom = m_pHuman->GetSheetPlayer(nFrom);
        CPlayerDatabase* pTo = m_pHuman->GetSheetPlayer(nTo);
        // No availability test is needed: both men stay on the bench, or both among the reserves.
        if (pFrom && pTo) {
            m_pHuman->SetSheetPlayer(nFrom, pTo);
            m_pHuman->SetSheetPlayer(nTo, pFrom);
        }
    } else if (const SETPIECELIST* pList = FindSetPieceList(dwID)) {
        // The taker moves to the drop position within his group.
        const int nFrom = SetPiecePlace(dwID, nSourceRow), nTo = SetPiecePlace(dwID, nTargetRow);
        if (nFrom >= 0 && nTo >= 0) {
            // The group is copied out, reordered and written back as a whole, because the men
            // between the two rows move up or down by one.
            CPlayerDatabase* apGroup[SAVEGAME_SETPIECE_PLACES] = {};
            for (int i = 0; i < pList->nRows; ++i)
                apGroup[i] = m_pHuman->GetSetPiecePlayer(pList->nFirstPlace + i);
            CPlayerDatabase* pMoved = apGroup[nSourceRow];
            // From A B C, dragging row 0 to row 2 gives B C A, and dragging row 2 to row 0 gives C
            // A B. Moving down shifts the men between forward to the front, moving up shifts them
            // back; the backward copy keeps overlapping entries from being overwritten. Equal rows
            // change nothing.
            if (nSourceRow < nTargetRow)
                std::move(apGroup + nSourceRow + 1, apGroup + nTargetRow + 1, apGroup + nSourceRow);
            else
                std::move_backward(apGroup + nTargetRow, apGroup + nSourceRow, apGroup + nSourceRow + 1);
            apGroup[nTargetRow] = pMoved;
            for (int i = 0; i < pList->nRows; ++i)
                m_pHuman->SetSetPiecePlayer(pList->nFirstPlace + i, apGroup[i]);
        }
    }
    UpdatePickTeamButton(true);
    AfterDrop(dwID, true);
    if (CXListBoxEx* pList = GetList(dwID); pList && nTargetRow >= 0 && nTargetRow < pList->GetCount())
        pList->SetSelection(nTargetRow);
}

void CClientTeamSelection::AfterDrop(uint32_t dwTargetID, bool /*bAccepted*/)
{
    // The record holds the sheet already; the lists show it again.
    Refresh();
    SetActiveList(dwTargetID);
}

void CClientTeamSelection::Refresh()
{
    // The lists come before the pitch, because filling them renumbers the shirts that the markers
    // show.
    FillSquadLists();
    DrawPitch();
    if (m_pHuman)
        m_pHuman->GetNotices().ClearResolvedNotices();
}

// Keeps the button, the delegation and the sheet in agreement. A change by hand takes the team
// picking back from the assistant; without a change, a standing preference is carried out at once
// and overwrites the sheet.
void CClientTeamSelection::UpdatePickTeamButton(bool bChanged)
{
    if (!m_pHuman)
        return;
    // Setting the delegation to 0 leads into the first branch below, so the sheet just changed by
    // hand is not picked over again.
    if (m_bInitialised && bChanged) {
        m_pHuman->SetDelegation(1, 0);
        m_pHuman->MarkSheetChangedByHand();
    }
    auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_PICK_TEAM));
    const uint8_t byPreference = m_pHuman->GetDelegation(1);
    if (byPreference == 0) {
        // A filled first staff slot means that there is somebody to pick the team. Enable takes
        // the disabled state, so the button can be used just when the slot is taken.
        const bool bAssistant = m_pClub && m_pClub->m_awStaffSlots[0][0] != 0;
        if (pButton) {
            pButton->Enable(!bAssistant);
            pButton->Show(bAssistant, true);
        }
    } else {
        // The pick may change both the players and the formation, so the box, the lists and the
        // pitch are all shown anew.
        m_pHuman->PickTeam();
        FillFormationList();
        FillSquadLists();
        DrawPitch();
        if (pButton) {
            pButton->Enable(true);
            pButton->Show(false, true);
        }
    }
    m_pHuman->GetNotices().ClearResolvedNotices();
}

void CClientTeamSelection::DelegateTeamPicking(uint8_t byPreference)
{
    // Preferences run from 1 to 3; 0 stands for picking by hand and is set by UpdatePickTeamButton
    // alone.
    if (!m_pHuman || byPreference < 1 || byPreference > 3)
        return;
    m_pHuman->SetDelegation(1, byPreference);
    // False, or the call would reset the preference just stored. With it in place the team is
    // picked right away.
    UpdatePickTeamButton(false);
}

void CClientTeamSelection::ChooseFormation(const FORMATIONRECORD* pFormation)
{
    if (!m_pHuman || !pFormation)
        return;
    // A failure is merely logged. The refill below then sets the box back to the formation that is
    // really in use.
    if (!m_pHuman->SelectFormation(pFormation))
        DebugLog(1, "[CClientTeamSelection] The formation %s could not be loaded", pFormation->szName);
    FillFormationList();
    FillSquadLists();
    DrawPitch();
    UpdatePickTeamButton(true);
}

// Gives an outfield starter another role and finds a formation to match. Row 0, the keeper's, is
// refused. Returns false without touching the sheet if a number is out of range.
bool CClientTeamSelection::ChangeStarterRole(int nRow, int nRole)
{
    if (!m_pHuman || nRow <= 0 || nRow >= SAVEGAME_LINEUP || nRole < 0 || nRole >= PLAYER_ROLE_COUNT)
        return false;
    // The man may end up on another place of the lineup; the place returned is the one selected at
    // the end.
    const int nPlace = m_pHuman->SetLineupRole(nRow, nRole);
    // The roles are read after the change, once as whole entries for the search and once as plain
    // bytes for the layout.
    FORMATIONENTRY aEntries[SAVEGAME_LINEUP];
    uint8_t abyRoles[SAVEGAME_LINEUP];
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        aEntries[i] = m_pHuman->GetWorkingEntry(i);
        abyRoles[i] = aEntries[i].byOrder;
    }
    // If a listed formation has the same roles it is taken over, with its own positions, and no
    // custom one is needed.
    if (const FORMATIONRECORD* pListed = CTacticsFileManager::FindFormationByRoles(aEntries)) {
        m_pHuman->SelectFormation(pListed);
    } else {
        // Laid out by role zones, the custom formation becomes current.
        const auto points = LayoutCustomFormation(abyRoles);
        for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
            // The layout gives marker centres in pitch pixels, while the entries are kept in
            // formation units.
            const plat::Point f = PitchToFormation(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y);
            m_pHuman->SetWorkingEntryPoint(i, f.x, f.y);
        }
        m_pHuman->ResetFormationPositions();
        // Selected only after the new points are stored, as the custom record is made from the
        // working entries.
        m_pHuman->SelectFormation(&m_pHuman->GetCustomFormation());
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_CUSTOM_FORMATION);
    }
    FillFormationList();
    FillSquadLists();
    DrawPitch();
    UpdatePickTeamButton(true);
    // Done after the refill, and with the new place instead of nRow, so the selection stays with
    // the man.
    if (CXListBoxEx* pStarters = GetList(ID_STARTERS); pStarters && nPlace >= 0)
        pStarters->SetSelection(nPlace);
    return true;
}

// The active list is the one that browsing, the player orders and the selection frame go by. Other
// ids leave it unchanged but still bring the orders button up to date.
void CClientTeamSelection::SetActiveList(uint32_t dwID)
{
    if (dwID >= ID_STARTERS && dwID <= ID_SETPIECE_SEVENTH)
        m_dwActiveList = dwID;
    UpdatePlayerOrdersButton();
}

// A selection left behind in the starters does not count while another list is active; the result
// is then -1.
int CClientTeamSelection::SelectedStarterPlace() const
{
    const CXListBoxEx* pStarters = GetList(ID_STARTERS);
    if (m_dwActiveList != ID_STARTERS || !pStarters)
        return -1;
    const int nPlace = PlaceOfRow(ID_STARTERS, pStarters->GetSelection());
    return nPlace >= 0 && nPlace < SAVEGAME_LINEUP ? nPlace : -1;
}

void CClientTeamSelection::UpdatePlayerOrdersButton()
{
    // The button's flag says disabled.
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ID_PLAYER_ORDERS)))
        pButton->Enable(!m_pHuman || SelectedStarterPlace() < 0);
}

// The popup works on a copy of the place's orders in m_abyPlaceOrders. OnEndPopup writes it back
// to the place remembered in m_nOrdersPlace, so cancelling changes nothing.
void CClientTeamSelection::OpenPlayerOrders()
{
    const int nPlace = SelectedStarterPlace();
    if (!m_pHuman || !m_pPlayerOrders || nPlace < 0)
        return;
    m_nOrdersPlace = nPlace;
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        m_abyPlaceOrders[static_cast<size_t>(i)] = m_pHuman->GetTeamOrderAdjustment(nPlace, i);
    if (!m_pPlayerOrders->Show(m_abyPlaceOrders.data()))
        m_nOrdersPlace = -1;
}


// Switches between pitch and list view. The background is rebuilt and copied over the old picture
// first, then the lists are made for the new width and filled, and the pitch is drawn last.
void CClientTeamSelection::SetViewMode(int nMode)
{
    // Also turns away -1, which a box without a selection would give.
    if (nMode != VIEW_PITCH && nMode != VIEW_LIST)
        return;
    m_nViewMode = nMode;
    ConstructScreen();
    if (m_pDrawingSurface && m_pDrawingSurface->m_pSurface && m_pBackground && m_pBackground->m_pSurface)
        m_pDrawingSurface->m_pSurface->bltFast(0, 0, *m_pBackground->m_pSurface, nullptr, plat::BLTFAST_WAIT);
    BuildLists();
    FillSquadLists();
    // Everything else shows again over the new background.
    for (int i = 0; i < GetControlCount(); ++i) {
        CXControl* pControl = GetControl(i);
        const uint32_t dwID = pControl->GetID();
        // The squad and set-piece lists are left out, since BuildLists has just decided which of
        // them show. The others are drawn again with their visibility unchanged.
        if (dwID < ID_STARTERS || dwID > ID_SETPIECE_SEVENTH)
            pControl->Show(pControl->m_bVisible != 0, true);
    }
    DrawPitch();
    UpdatePlayerOrdersButton();
}

// ---- input ----

void CClientTeamSelection::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_FORMATIONS) {
        if (!m_bInitialised)
            return;
        auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_FORMATIONS));
        if (!pCombo || !m_pHuman)
            return;
        const int nRow = pCombo->GetSelection();
        if (nRow < 0)
            return;
        // The rows follow the list of formations, the custom one last.
        const CXList* pList = CTacticsFileManager::GetFormations();
        // Rows below the count stand for listed formations, the row after them for the custom one:
        // with 20 listed, row 19 is the last of them and row 20 the custom one.
        const int nListed = pList ? pList->GetCount() : 0;
        const FORMATIONRECORD* pFormation = nullptr;
        if (nRow < nListed) {
            if (LPXLISTNODE pNode = pList->GetAt(nRow))
                pFormation = static_cast<const FORMATIONRECORD*>(pNode->pData);
        } else {
            pFormation = &m_pHuman->GetCustomFormation();
        }
        ChooseFormation(pFormation);
    } else if (dwID == ID_VIEW) {
        auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(ID_VIEW));
        // Choosing the view already shown does nothing, which saves rebuilding the lists.
        if (pCombo && m_bInitialised && pCombo->GetSelection() != m_nViewMode)
            SetViewMode(pCombo->GetSelection());
    } else if (dwID >= ID_STARTERS && dwID <= ID_SETPIECE_SEVENTH) {
        SetActiveList(dwID);
    }
}

void CClientTeamSelection::OnClicked(uint32_t dwID)
{
    if (dwID == ID_TEAM_ORDERS) {
        if (m_pHuman && m_pTeamOrders)
            m_pTeamOrders->Open();
        return;
    }
    if (dwID == ID_PLAYER_ORDERS) {
        OpenPlayerOrders();
        return;
    }
    if (dwID == ID_PICK_TEAM) {
        // The three choices are set before the box opens; the answer comes back through
        // OnEndMessageBoxPopup.
        if (auto* pBox = dynamic_cast<CPopupMessageBox*>(GetGameMessageBox()))
            pBox->SetExtraButtons({ID_PICK_DEFENSIVE, ID_PICK_BALANCED, ID_PICK_ATTACKING});
        ShowGameMessageBox(CGameMessageBox::MODE_CANCEL_AND_CHOICES, MESSAGE_WHO_PICKS);
        return;
    }
    if (dwID == ID_MATCH_RULES) {
        m_RulesPopup.SetRules(m_Rules);
        m_RulesPopup.Open();
        return;
    }
    if (dwID == ID_PENALTY_TAKERS) {
        if (m_pHuman)
            m_PenaltyTakersPopup.Open();
        return;
    }
    // A click on a list makes it active and still goes on to the base class, unlike the screen's
    // own buttons above.
    if (dwID >= ID_STARTERS && dwID <= ID_SETPIECE_SEVENTH)
        SetActiveList(dwID);
    CGameClient::OnClicked(dwID);
}

void CClientTeamSelection::UserSlot24(uint32_t dwID, uint32_t x, uint32_t y)
{
    // A list reports the mouse while one of its rows is dragged.
    if (!m_bDragging) {
        // The first report of a drag fixes the source, the player and the picture; later ones only
        // move m_DragPoint. m_bDragging tells the two apart, so each way a drag can end has to
        // clear it.
        CXListBoxEx* pList = GetList(dwID);
        const int nRow = pList ? pList->SourceRow() : -1;
        m_bDragging = true;
        m_dwDragSource = dwID;
        m_pDragged = GetRowPlayer(dwID, nRow);
        // Kept for starters alone, as just their places have a role to colour the cells by.
        m_nDraggedStarterRow = dwID == ID_STARTERS ? nRow : -1;
        // The dragged row as it will be drawn at the mouse.
        if (m_pDragImage && m_pDragImage->m_pSurface && pList && nRow >= 0) {
            COLORREF crCell = kDragGrey;
            if (m_nDraggedStarterRow >= 0 && m_pHuman) {
                const int nRole = m_pHuman->GetWorkingEntry(m_nDraggedStarterRow).byOrder;
                crCell = kDragColours[std::clamp(CPersonDatabase::GetPositionFromRole(nRole), 0, 3)];
            }
            // The whole picture is reset, so nothing of an earlier drag shows between or beside
            // the cells.
            m_pDragImage->Fill(kMagenta);
            plat::DeviceContext* pDC = m_pDragImage->m_pSurface->getDC();
            char szCell[LISTBOX_ROW_TEXT_SIZE];
            const LISTCOLUMN* pColumns = pList->GetColumns();
            pDC->setBkMode(plat::TRANSPARENT);
            pDC->selectFont(g_hSmallFont);
            pDC->setTextColor(kRowText);
            // Stops after five columns, as the dragged row is shown in the short form in either
            // view.
            for (int c = 0; pColumns && pColumns[c].nLeft != LISTCOLUMN_END && c < 5; ++c) {
                DrawFilledRect(pDC, pColumns[c].nLeft, 0, pColumns[c].nRight - 1, kRowHeight - 1, crCell);
                // Columns 2 and 3 hold bare numbers: their cells are filled but the text is left
                // out, and DrawDraggedRow puts the icons there.
                if (c == 2 || c == 3)
                    continue;
                pList->GetColumnText(nRow, c, szCell);
                plat::Rect rc{pColumns[c].nLeft + 3, 0, pColumns[c].nRight - 3, kRowHeight};
                pDC->drawText(szCell, -1, &rc, (c == 1 ? plat::DT_LEFT : plat::DT_RIGHT) | plat::DT_SINGLELINE);
            }
            m_pDragImage->m_pSurface->releaseDC(pDC);
        }
    }
    m_DragPoint = plat::Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void CClientTeamSelection::OnLButtonDown(uint32_t flags, int x, int y)
{
    // The base class goes first, so the controls have dealt with the press before the markers are
    // tried.
    CGameClient::OnLButtonDown(flags, x, y);
    if (m_nViewMode != VIEW_PITCH || !m_pHuman)
        return;
    // A press on a marker selects that starter in the list.
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        const plat::Point& corner = m_MarkerPoints[static_cast<size_t>(i)];
        // The marker points are kept in screen coordinates, the mouse comes relative to this
        // screen; hence the origin is taken off.
        const int nLeft = corner.x - m_nLeft, nTop = corner.y - m_nTop;
        if (x >= nLeft && x < nLeft + kMarkerSize && y >= nTop && y < nTop + kMarkerSize) {
            if (CXListBoxEx* pList = GetList(ID_STARTERS)) {
                SetFocus(pList);
                // The starters' rows equal their places, so the marker's index can be used as the
                // row. Where markers overlap, the lowest place wins.
                pList->SetSelection(i);
                SetActiveList(ID_STARTERS);
            }
            break;
        }
    }
}

void CClientTeamSelection::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    // Ends a drag that no list took; an accepted drop has already cleared the flag in its handler.
    if (m_bDragging) {
        m_bDragging = false;
        DrawPitch();
    }
}

void CClientTeamSelection::OnDoubleClicked(uint32_t dwID)
{
    // The keeper's place keeps its role; other roles change through the
    // player-role popup.
    const CXListBoxEx* pList = GetList(dwID);
    // Column 3 shows the role icon; a double click elsewhere in the row falls through to the
    // player's details.
    if (dwID == ID_STARTERS && pList && pList->m_nClickedColumn == 3) {
        const int nRow = pList->GetSelection();
        if (nRow == 0) {
            ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_KEEPER_ROLE);
            return;
        }
        // An outfield starter's role: never the goalkeeper's.
        if (const CPlayerDatabase* pPlayer = GetRowPlayer(dwID, nRow)) {
            SetActiveList(dwID);
            // Remembered for OnEndPopup, and set back at once if the popup does not open.
            m_nRoleRow = nRow;
            if (!m_RolePopup.Show(0, pPlayer, GetTeamRole(pPlayer)))
                m_nRoleRow = -1;
            return;
        }
    }
    // Any other row opens the player's details.
    if (const CPlayerDatabase* pPlayer = pList ? GetRowPlayer(dwID, pList->GetSelection()) : nullptr) {
        SetActiveList(dwID);
        ShowPlayerDetails(pPlayer->m_idPerson);
    }
}

void CClientTeamSelection::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    // The message box is shared, so the text it showed tells whose answer this is. Anything but
    // the question who picks goes to the base class.
    if (!pBox || pBox->GetTextItem() != MESSAGE_WHO_PICKS) {
        CGameClient::OnEndMessageBoxPopup();
        return;
    }
    // Turns the buttons into preferences, which run against their order: attacking is 1, balanced
    // 2, defensive 3.
    switch (pBox->m_dwResultID) {
    case ID_PICK_DEFENSIVE:
        DelegateTeamPicking(3);
        break;
    case ID_PICK_BALANCED:
        DelegateTeamPicking(2);
        break;
    case ID_PICK_ATTACKING:
        DelegateTeamPicking(1);
        break;
    default:
        // Closed without a choice: the stored preference stays as it was.
        UpdatePickTeamButton(false);
        break;
    }
}

void CClientTeamSelection::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // Decides for the popups below whether their result is taken over; any other way of closing
    // counts as cancelled.
    const bool bConfirmed = pPopup && pPopup->m_dwResultID == CGamePopup::kOkButtonID;
    if (pPopup && pPopup == m_pPlayerOrders.get()) {
        // The place keeps what the popup handed back only on OK.
        if (m_nOrdersPlace >= 0 && m_pHuman && bConfirmed)
            for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
                m_pHuman->SetTeamOrderAdjustment(m_nOrdersPlace, i, m_abyPlaceOrders[static_cast<size_t>(i)]);
        // Cleared after cancelling too, so a later popup cannot write to an old place.
        m_nOrdersPlace = -1;
    } else if (pPopup == &m_RolePopup) {
        // The sheet may have changed under the popup: the row must still
        // hold the player it was opened for, and an outfield place never
        // goes in goal.
        const int nRow = m_nRoleRow;
        // Forgotten before the change is made, so the row is used once at most.
        m_nRoleRow = -1;
        const int nRole = m_RolePopup.GetChosenRole();
        if (bConfirmed && m_pHuman && nRow > 0 && nRole > 0 &&
            GetRowPlayer(ID_STARTERS, nRow) == m_RolePopup.GetPlayer())
            ChangeStarterRole(nRow, nRole);
    } else if (!bConfirmed || !m_pHuman) {
        return;
    } else if (pPopup == &m_PenaltyTakersPopup) {
        // The first kicker is the penalty taker now: the lists show him.
        UpdatePickTeamButton(true);
        Refresh();
    }
}

// ---- browsing ----

uint32_t CClientTeamSelection::MoveSelection(int nStep)
{
    // Moves the selection by one row across the squad lists, which browse as one long list, and
    // returns the player's id. Returns 0 when no list is active, the target row does not exist or
    // the place is empty.
    CXListBoxEx* pList = GetList(m_dwActiveList);
    if (!pList)
        return 0;
    int nRow = pList->GetSelection() + nStep;
    uint32_t dwList = m_dwActiveList;
    if (nRow >= pList->GetCount() && nStep > 0) {
        // Down from the last starter to the bench, from the bench to the reserves.
        if (dwList == ID_STARTERS)
            dwList = m_nSubstituteRows > 0 ? ID_SUBSTITUTES : ID_RESERVES;
        else if (dwList == ID_SUBSTITUTES)
            dwList = ID_RESERVES;
        else
            nRow = pList->GetCount() - 1;
        // Entering the next list starts at its top. From row 10 of the starters a step down gives
        // 11, past the end, and so row 0 of the bench, or of the reserves if the bench has no
        // rows.
        if (dwList != m_dwActiveList)
            nRow = 0;
    } else if (nRow < 0 && nStep < 0) {
        if (dwList == ID_RESERVES)
            dwList = m_nSubstituteRows > 0 ? ID_SUBSTITUTES : ID_STARTERS;
        else if (dwList == ID_SUBSTITUTES)
            dwList = ID_STARTERS;
        else
            nRow = 0;
        // Going up, the list above is entered at its last row. At the top of the starters, or of a
        // set-piece list, the selection stays where it is.
        if (dwList != m_dwActiveList)
            nRow = GetList(dwList) ? GetList(dwList)->GetCount() - 1 : -1;
    }
    CXListBoxEx* pTarget = GetList(dwList);
    // An empty target list ends the move before anything is changed, so the old selection remains.
    if (!pTarget || nRow < 0 || nRow >= pTarget->GetCount())
        return 0;
    pTarget->SetSelection(nRow);
    pTarget->Scroll(LISTSCROLL_TO_ROW_TOO, nRow);
    // Makes the new list active, so that the next step starts from it and the orders button
    // follows.
    SetActiveList(dwList);
    const CPlayerDatabase* pPlayer = GetRowPlayer(dwList, nRow);
    return pPlayer ? pPlayer->m_idPerson : 0;
}

uint32_t CClientTeamSelection::GetNextListPlayer() { return MoveSelection(1); }

uint32_t CClientTeamSelection::GetPreviousListPlayer() { return MoveSelection(-1); }

uint32_t CClientTeamSelection::GetCurrentListPlayer()
{
    // A popup changed a player: his rows show again.
    FillSquadLists();
    const CPlayerDatabase* pPlayer = GetRowPlayer(m_dwActiveList, GetList(m_dwActiveList) ? GetList(m_dwActiveList)->GetSelection() : -1);
    return pPlayer ? pPlayer->m_idPerson : 0;
}

void CClientTeamSelection::UpdateBars() { CGameClient::UpdateBars(); }

void CClientTeamSelection::OnPrint() { PrintAllControls(); }

// ---- drawing ----

void CClientTeamSelection::DrawPitch()
{
    // Draws into the screen's drawing surface, not onto the visible screen. The role boxes belong
    // to both views, the pitch and its markers to the pitch view alone.
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface || !m_pHuman)
        return;
    DrawRoleBoxes();
    if (m_nViewMode != VIEW_PITCH)
        return;
    if (m_pPitch && m_pPitch->m_pSurface)
        m_pDrawingSurface->m_pSurface->bltFast(kPitchLeft, kPitchTop, *m_pPitch->m_pSurface, nullptr,
                                               plat::BLTFAST_WAIT);
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        const plat::Rect zone = RoleZone(nRole);
        DrawRectOutline(pDC, zone.left, zone.top, zone.right, zone.bottom, kZoneLine, 1);
    }
    // Given back before the markers, which are blitted and take a device context of their own.
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        const FORMATIONENTRY& entry = m_pHuman->GetWorkingEntry(i);
        const plat::Point point = FormationToPitch(entry.wX, entry.wY);
        // Kept with the screen's origin added, for the hit test in OnLButtonDown and the frame in
        // DrawSelectionFrame; the marker itself is drawn with the plain point.
        m_MarkerPoints[static_cast<size_t>(i)] = plat::Point{point.x + m_nLeft, point.y + m_nTop};
        DrawPlayerMarker(point, m_pHuman->GetSheetPlayer(i));
    }
}

void CClientTeamSelection::DrawPlayerMarker(const plat::Point& point, const CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return;
    // The marker's colour follows the man's own position, not the role he plays, so somebody out
    // of position stands out against the box beside his row.
    const int nCell = std::clamp<int>(pPlayer->m_byPosition, 0, 3);
    if (m_pMarkers && m_pMarkers->m_pSurface) {
        // The markers lie side by side in one bitmap, a cell for each position: position 2 is cut
        // from 2 to 3 marker widths.
        const plat::Rect rc{nCell * kMarkerSize, 0, (nCell + 1) * kMarkerSize, kMarkerSize};
        m_pDrawingSurface->m_pSurface->bltFast(point.x, point.y, *m_pMarkers->m_pSurface, &rc,
                                               plat::BLTFAST_SRCCOLORKEY);
    }
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallBoldFont);
    pDC->setTextColor(plat::RGB(0, 0, 0));
    char szNumber[8];
    std::snprintf(szNumber, sizeof szNumber, "%d", pPlayer->m_bySquadNumber);
    plat::Rect rc{point.x, point.y, point.x + kMarkerSize, point.y + kMarkerSize};
    pDC->drawText(szNumber, -1, &rc, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

void CClientTeamSelection::DrawRoleBoxes()
{
    plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        const int nRole = m_pHuman->GetWorkingEntry(i).byOrder;
        // Coloured by the role of the place, whoever fills it; the clamp keeps the index inside
        // the four colours.
        const COLORREF cr = kPositionColours[std::clamp(CPersonDatabase::GetPositionFromRole(nRole), 0, 3)];
        // Each box is lined up with its row: the fourth starter's begins at 40 + 3 * 16 + 1 = 89.
        const int nTop = kListTop + i * kRowHeight + 1;
        DrawColourBox(pDC, kListLeft - 7, nTop, kListLeft - 2, nTop + 13, cr, true);
    }
    // The three rows of the free-kick list, whose top is 76, get the colours of defender,
    // midfielder and attacker, skipping the goalkeeper's. The number has to follow that list's top
    // in kSetPieceLists.
    for (int i = 0; i < 3 && m_nViewMode == VIEW_PITCH; ++i) {
        const int nTop = 76 + i * kRowHeight + 1;
        DrawColourBox(pDC, kSetPieceLeft - 7, nTop, kSetPieceLeft - 2, nTop + 13, kPositionColours[i + 1], true);
    }
    m_pDrawingSurface->m_pSurface->releaseDC(pDC);
}

// Draws a pulsing frame around the selected starter's marker. It goes straight to the screen at
// each paint, so the drawing surface stays free of it and no old frame has to be erased there.
void CClientTeamSelection::DrawSelectionFrame()
{
    CXListBoxEx* pList = GetList(ID_STARTERS);
    if (m_dwActiveList != ID_STARTERS || !pList)
        return;
    const int nRow = pList->GetSelection();
    if (nRow < 0 || nRow >= SAVEGAME_LINEUP || !GetRowPlayer(ID_STARTERS, nRow))
        return;
    CXSurface* pScreen = GetScreenSurface();
    if (!pScreen || !pScreen->m_pSurface)
        return;
    const plat::Point p = m_MarkerPoints[static_cast<size_t>(nRow)];
    // Every 120 ms the remainder steps through 0 to 5, which makes the distance 3, 2, 1, 0, 1, 2:
    // the frame closes in and opens again within 720 ms.
    const int d = std::abs(static_cast<int>(plat::milliseconds() / 120 % 6) - 3);
    // At distance 3 the frame runs from 5 pixels before the marker's corner to 18 after it, at
    // distance 0 from 2 before to 15 after.
    const int l = p.x - d - 2, t = p.y - d - 2, r = p.x + 15 + d, b = p.y + 15 + d;
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    // Two lines of four pixels at each corner, two pixels wide.
    const int aCorners[4][4] = {{l, t, 1, 1}, {r, t, -1, 1}, {l, b, 1, -1}, {r, b, -1, -1}};
    // The last two numbers of a corner are the directions in which its lines run, so that they
    // point inwards from each of the four.
    for (const auto& c : aCorners) {
        DrawLine(pDC, c[0], c[1], c[0] + 4 * c[2], c[1], kFrameColour, 2, plat::PS_SOLID);
        DrawLine(pDC, c[0], c[1], c[0], c[1] + 4 * c[3], kFrameColour, 2, plat::PS_SOLID);
    }
    pScreen->m_pSurface->releaseDC(pDC);
}

void CClientTeamSelection::DrawDraggedRow()
{
    CXSurface* pScreen = GetScreenSurface();
    if (!m_bDragging || !m_pDragged || !pScreen || !pScreen->m_pSurface || !m_pDragImage || !m_pDragImage->m_pSurface)
        return;
    // Set off from the mouse, 2 pixels to the right and 16 down, so the pointer does not cover the
    // row.
    const int x = m_DragPoint.x + m_nLeft + 2, y = m_DragPoint.y + m_nTop + 16;
    // Cut at the right and lower edges so that the blit stays on the surface: at x 500 on a screen
    // 640 wide, 140 of the 294 pixels are drawn.
    const int nWidth = std::min(kShortRowWidth, pScreen->m_nWidth - x);
    const int nHeight = std::min(kRowHeight, pScreen->m_nHeight - y);
    if (nWidth <= 0 || nHeight <= 0)
        return;
    const plat::Rect rc{0, 0, nWidth, nHeight};
    pScreen->m_pSurface->bltFast(x, y, *m_pDragImage->m_pSurface, &rc, plat::BLTFAST_SRCCOLORKEY);
    // The icons are drawn separately over the empty cells, a few pixels inside columns 2 and 3,
    // which begin at 200 and 230.
    if (CXAnimation* pPosition = m_RowIcons.PositionIcon(m_pDragged->m_byPosition))
        pPosition->DrawFrame(pScreen, x + 205, y + 1, 0, true);
    if (CXAnimation* pRole = m_RowIcons.RoleIcon(GetTeamRole(m_pDragged)))
        pRole->DrawFrame(pScreen, x + 234, y + 1, 0, true);
}

void CClientTeamSelection::OnPaint()
{
    // The base class paints first; the frame and the dragged row are laid on top and have to be
    // drawn anew at each paint.
    CGameClient::OnPaint();
    // A game being loaded repaints the screen while the records it showed
    // are gone.
    const CGame* pGame = GetRunningGame();
    const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    // m_pHuman may point to a record that no longer exists, so it is only compared by address with
    // the current one and not followed before they agree.
    if (!m_pHuman || !pDatabase || pDatabase->GetCurrentSaveGame() != m_pHuman)
        return;
    if (m_nViewMode == VIEW_PITCH)
        DrawSelectionFrame();
    DrawDraggedRow();
}
