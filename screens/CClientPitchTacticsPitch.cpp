// The board: the pitch with both teams' markers, picking and dragging them
// with the mouse, and drawing the pitch, the markers and the player panel.
#include "screens/CClientPitchTactics.h"

#include "popups/CPopupPlayerDetails.h"
#include "screens/PitchTacticsLook.h"
#include "shell/CTableText.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "world/humans/CSaveGame.h"
#include "xframework/ClientText.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

using namespace pitch_tactics_look;

namespace {

using B = CPitchTacticsBoard;

// Used both for the blit in OnPaint and for the pick-up box in HitBall, so a change alters how
// easily the ball is grabbed as well as its picture. The ball image has to be at least this wide
// and high.
constexpr int kBallSize = 12;
constexpr int kPanelTextSet = 11;
constexpr COLORREF kOverlayLine = plat::RGB(255, 255, 255);
constexpr COLORREF kFrameColour = plat::RGB(255, 204, 0);
constexpr COLORREF kMarkingLine = plat::RGB(255, 204, 0);
constexpr COLORREF kPathLine = plat::RGB(255, 255, 255);
constexpr COLORREF kUnavailable = plat::RGB(230, 40, 40);
constexpr COLORREF kMagenta = plat::RGB(255, 0, 255);

}  // namespace

// Tests the points as last filled by ComputeDisplayedMarkers, so a mouse handler that has just
// changed mode or board data has to call that first. Empty places are skipped, the bench is not
// searched, and where markers overlap the lowest index wins.
int CClientPitchTactics::HitOwnMarker(int x, int y) const
{
    for (int i = 0; i < B::kPlayers; ++i)
        if (GetTeamPlayer(i) && B::IsMarkerHit(m_aOwnShown[static_cast<size_t>(i)], x, y))
            return i;
    return -1;
}

int CClientPitchTactics::HitOppositionMarker(int x, int y) const
{
    if (!m_Board.HasOpposition())
        return -1;
    // Unlike the own markers, overlapping opposition markers are settled by distance, so a marking
    // line ends at the nearest one. Squared distances are enough for comparing: offsets (3, 4)
    // give 25 and (5, 1) give 26, so the first wins. On a tie the lower index stays, as the test
    // is strict.
    int nBest = -1, nBestDistance = 0;
    for (int i = 0; i < B::kPlayers; ++i) {
        const BOARDPOINT& p = m_aOppositionShown[static_cast<size_t>(i)];
        if (!B::IsMarkerHit(p, x, y))
            continue;
        const int nDistance = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (nBest < 0 || nDistance < nBestDistance)
            nBest = i, nBestDistance = nDistance;
    }
    return nBest;
}

// Returns the bench index, not the marker index, so callers add kPlayers before using it with
// GetTeamPlayer or m_nPicked. It reads the bench table directly and therefore does not depend on
// the points drawn last. Outside a match there is no bench to hit.
int CClientPitchTactics::HitSubstitute(int x, int y) const
{
    if (!InMatch())
        return -1;
    for (int k = 0; k < B::kSubstitutes; ++k)
        if (GetTeamPlayer(B::kPlayers + k) && B::IsMarkerHit(m_Board.m_aBench[m_nSide][k], x, y))
            return k;
    return -1;
}

// The order of the tests matters: a ball being dragged overrides the place the mode would give it,
// and only the modes without a fixed spot fall through to the zone.
BOARDPOINT CClientPitchTactics::GetBallPoint() const
{
    if (m_nDrag == DRAG_BALL)
        return m_BallDrag;
    if (IsSetPieceMode(m_nMode))
        return SetPieceSpot();
    if (m_nMode == PITCHTACTICS_MODE_PENALTY)
        return B::GetPenaltySpot(m_nSet);
    // The clamp keeps the lookup inside the zone table whatever m_nBallZone holds.
    return B::GetZoneCentre(std::clamp(m_nBallZone, 0, B::kZones - 1));
}

bool CClientPitchTactics::HitBall(int x, int y) const
{
    if (!ShowsBallZone(m_nMode) && !IsSetPieceMode(m_nMode))
        return false;
    const BOARDPOINT p = GetBallPoint();
    // A square box rather than a circle: 12 / 2 + 2 allows 8 pixels either way from the centre,
    // two more than the picture itself covers.
    return std::abs(x - p.x) <= kBallSize / 2 + 2 && std::abs(y - p.y) <= kBallSize / 2 + 2;
}

BOARDPOINT CClientPitchTactics::GetMarkerPoint(int nIndex) const
{
    // An index outside the board gives a default point instead of reading past the array.
    return nIndex >= 0 && nIndex < kBoardMarkers ? m_aOwnShown[static_cast<size_t>(nIndex)] : BOARDPOINT{};
}

// Rebuilds the points that drawing and hit testing share. The steps override one another: first
// the tables of the mode, then the opposition's answer to a set piece, then a ball in the hand. It
// runs on every paint and at the start of the button presses, so a press is judged by the current
// state.
void CClientPitchTactics::ComputeDisplayedMarkers()
{
    // The two teams are always in opposite sets, one attacking while the other defends; which of
    // them m_nSet describes depends on the team being edited.
    const int nOwnSet = OwnSet(), nOppositionSet = OppositionSet();
    for (int i = 0; i < B::kPlayers; ++i) {
        const size_t n = static_cast<size_t>(i);
        switch (m_nMode) {
        case PITCHTACTICS_MODE_FORMATION:
            m_aOwnShown[n] = m_Board.m_aBase[i];
            // The base formation has no ball zone of its own, so the opposition is taken from the
            // entry halfway through the zones. OnPaint does not draw it in this mode, but the
            // points are still kept filled.
            m_aOppositionShown[n] = m_Board.m_aOpposition[B::kZones / 2][nOppositionSet][i];
            break;
        case PITCHTACTICS_MODE_CORNERS:
        case PITCHTACTICS_MODE_FREE_KICKS:
            m_aOwnShown[n] = m_Board.m_aSetPiece[i];
            break;
        case PITCHTACTICS_MODE_KICK_OFF:
        case PITCHTACTICS_MODE_GOAL_KICK:
        case PITCHTACTICS_MODE_PENALTY:
            // Kick-off, goal kick and penalty use the same entry for both teams, in contrast to
            // the ball zones below, where the opposition's entry is mirrored.
            m_aOwnShown[n] = m_Board.m_aZone[CurrentEntry()][nOwnSet][i];
            m_aOppositionShown[n] = m_Board.m_aOpposition[CurrentEntry()][nOppositionSet][i];
            break;
        default:
            m_aOwnShown[n] = m_Board.m_aZone[CurrentEntry()][nOwnSet][i];
            // Marking, ranges and substitutions end here. The own team is read at the current
            // entry and the opposition at its mirrored zone, so using one index for both would
            // show the opposition's answer to a ball at the wrong end.
            m_aOppositionShown[n] = m_Board.m_aOpposition[B::MirrorZone(CurrentEntry())][nOppositionSet][i];
            break;
        }
    }
    if (IsSetPieceMode(m_nMode)) {
        // The switch left the opposition unset for corners and free kicks, so it is placed here by
        // the ball's spot. Null is passed for the own team so that its markers keep the places of
        // the routine.
        const BOARDPOINT spot = SetPieceSpot();
        m_Board.PlaceForBall(spot.x, spot.y, nOwnSet, nOppositionSet, nullptr, m_aOppositionShown.data());
    }
    // The ball being dragged places both teams between the zones.
    if (m_nDrag == DRAG_BALL && ShowsBallZone(m_nMode))
        m_Board.PlaceForBall(m_BallDrag.x, m_BallDrag.y, nOwnSet, nOppositionSet, m_aOwnShown.data(),
                             m_aOppositionShown.data());
    // The bench points are copied even outside a match; the callers that draw or describe them
    // check InMatch themselves.
    for (int k = 0; k < B::kSubstitutes; ++k)
        m_aOwnShown[static_cast<size_t>(B::kPlayers + k)] = m_Board.m_aBench[m_nSide][k];
}

// Decides what a press takes hold of and records the state that OnMouseMove and OnLButtonUp work
// from. The first hit wins: own marker, waiting substitute, range handle, ball, and finally a
// selection rectangle on the free pitch. Presses on a control are left to the control.
void CClientPitchTactics::OnLButtonDown(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonDown(flags, x, y);
    if (!m_pHuman || !m_bInitialised || ControlFromPoint(x, y))
        return;
    ComputeDisplayedMarkers();
    m_Mouse = plat::Point{x, y};
    m_DragStart = m_Mouse;
    if (m_bEditOwnTeam) {
        if (const int i = HitOwnMarker(x, y); i >= 0) {
            // Ctrl adds to the selection, while a plain press on a marker already selected keeps
            // the whole group so that it can be dragged together. With players 2 and 5 selected
            // (0x24), a press on 5 leaves 0x24, but a press on 7 makes it 0x80.
            const uint16_t wBit = static_cast<uint16_t>(1u << i);
            if (flags & plat::MK_CONTROL)
                m_wSelection |= wBit;
            else if (!(m_wSelection & wBit))
                m_wSelection = wBit;
            m_nPicked = i;
            m_nDrag = DRAG_PLAYERS;
            // Every selected player's start is kept, because the drag computes from it and undo
            // needs it. The (-1, -1) of the others is not used, since the later steps check the
            // selection bit first.
            for (int j = 0; j < B::kPlayers; ++j)
                m_aDragStart[static_cast<size_t>(j)] = m_wSelection & (1u << j) ? EditedPoint(j) : Pt(-1, -1);
            // The roles have to be read now, as the drag writes straight into the board's points
            // and the old ones could not be told afterwards.
            m_Board.GetRoles(m_abyRolesBefore.data());
            DrawPlayerPanel();
            return;
        }
        // A substitute whose change has been made can no longer be moved. Only one bench marker is
        // dragged at a time, so slot 0 of m_aDragStart holds its start.
        if (const int k = HitSubstitute(x, y); k >= 0 && !m_Board.m_aGrid[m_nSide][k].byDone) {
            m_nPicked = B::kPlayers + k;
            m_nDrag = DRAG_SUBSTITUTE;
            m_aDragStart[0] = m_Board.m_aBench[m_nSide][k];
            return;
        }
    }
    // m_nPicked is 255 until something is picked and may be a substitute's 11-17, so the test also
    // guards the range table. The handles belong to the player picked by an earlier press.
    if (m_nMode == PITCHTACTICS_MODE_RANGES && m_nPicked < B::kPlayers) {
        const BOARDPOINT p = m_aOwnShown[static_cast<size_t>(m_nPicked)];
        for (int nSign : {-1, 1}) {
            // One handle lies on each side at the distance of the range: with the marker at x 200
            // and a range of 40 they are at 160 and 240, and the right one answers from 237 to
            // 246.
            const int hx = p.x + nSign * m_Board.m_anRange[m_nPicked];
            if (x >= hx - 3 && x <= hx + 6 && y >= p.y - 3 && y <= p.y + 6) {
                m_nDrag = DRAG_RANGE;
                // The old range travels in the x of the start point, so that the release can
                // compare with it and hand it to undo.
                m_aDragStart[0] = Pt(m_Board.m_anRange[m_nPicked], 0);
                return;
            }
        }
    }
    if (HitBall(x, y)) {
        m_nDrag = DRAG_BALL;
        m_nZoneBeforeDrag = m_nBallZone;
        m_BallDrag = GetBallPoint();
        return;
    }
    if (B::IsOnPitch(x, y))
        m_nDrag = DRAG_RECTANGLE;
}

// Applies the drag live to the board's own tables, so each paint shows the result. Except for the
// taker box, no undo is recorded here; the release does that from the saved starts.
void CClientPitchTactics::OnMouseMove(uint32_t flags, int x, int y)
{
    CGameClient::OnMouseMove(flags, x, y);
    // The step since the last move must be taken before m_Mouse is overwritten, or it would be
    // zero.
    const int dx = x - m_Mouse.x, dy = y - m_Mouse.y;
    m_Mouse = plat::Point{x, y};
    switch (m_nDrag) {
    case DRAG_PLAYERS: {
        const bool bSetPiece = IsSetPieceMode(m_nMode);
        for (int i = 0; i < B::kPlayers; ++i) {
            // Player 0, the goalkeeper's place, does not follow the mouse except in a corner or
            // free-kick routine, even when he is part of a selected group.
            if (!(m_wSelection & (1u << i)) || (i == 0 && !bSetPiece))
                continue;
            const BOARDPOINT& start = m_aDragStart[static_cast<size_t>(i)];
            // Each place is worked out from the start of the drag and not from the last move, so
            // no error builds up. A marker at (200, 150) pressed at (203, 148) stands at (220,
            // 170) once the mouse is at (223, 168).
            EditedPoint(i) = Pt(start.x + x - m_DragStart.x, start.y + y - m_DragStart.y);
        }
        // One player dropped into the taker box takes the set piece.
        const bool bOne = m_wSelection && !(m_wSelection & (m_wSelection - 1));
        // This acts as soon as the mouse enters the box, without waiting for the button to be
        // released. A selection of several is refused, because a routine has a single taker.
        if (bSetPiece && bOne && x >= kTakerLeft && x < kTakerRight && y >= kTakerTop && y < kTakerBottom) {
            if (SETPIECEROUTINE* pRoutine = GetCurrentRoutine()) {
                // The undo record must come before the new taker is written, since it is to hold
                // the routine as it was.
                PushUndo(UNDO_PATH, 0, 0, true);
                pRoutine->byTaker = static_cast<uint8_t>(m_nPicked);
            }
            // The marker returns to where it was picked up, so naming a taker does not shift his
            // place in the routine. With the drag ended here, the later release finds nothing to
            // do.
            for (int i = 0; i < B::kPlayers; ++i)
                if (m_wSelection & (1u << i))
                    EditedPoint(i) = m_aDragStart[static_cast<size_t>(i)];
            m_nDrag = DRAG_NONE;
            DrawTakerBox();
        }
        break;
    }
    case DRAG_RANGE:
        // Only the horizontal distance counts, and without its sign, so either handle can be
        // pulled: marker at 200 and mouse at 165 give 35, then held within the allowed limits.
        if (m_nPicked < B::kPlayers)
            m_Board.m_anRange[m_nPicked] = static_cast<int16_t>(
                std::clamp(std::abs(x - m_aOwnShown[static_cast<size_t>(m_nPicked)].x), B::kRangeMin, B::kRangeMax));
        break;
    case DRAG_BALL:
        m_BallDrag = Pt(x, y);
        break;
    case DRAG_SUBSTITUTE:
        if (m_nPicked >= B::kPlayers && m_nPicked < kBoardMarkers) {
            BOARDPOINT& p = m_Board.m_aBench[m_nSide][m_nPicked - B::kPlayers];
            // A bench marker moves by steps, unlike the players above, so each move has to be
            // counted exactly once.
            p = Pt(p.x + dx, p.y + dy);
        }
        break;
    default:
        break;
    }
    // Hovering is looked up only while nothing is held, so the marker under a drag does not count
    // as hovered.
    if (m_nDrag == DRAG_NONE)
        m_nHovered = HitOwnMarker(x, y);
}

// Settles the drag: checks where it ended, records undo, and brings the changed points into their
// limits. A press without movement falls through the comparisons with the start and leaves the
// player places unchanged.
void CClientPitchTactics::OnLButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonUp(flags, x, y);
    const int nDrag = m_nDrag;
    // Cleared before anything else, so that functions called below which look at m_nDrag, such as
    // GetBallPoint, already see the drag as finished.
    m_nDrag = DRAG_NONE;
    switch (nDrag) {
    case DRAG_PLAYERS: {
        // One player dropped onto another in the formation: they swap.
        const bool bOne = m_wSelection && !(m_wSelection & (m_wSelection - 1));
        if (m_nMode == PITCHTACTICS_MODE_FORMATION && bOne) {
            for (int j = 0; j < B::kPlayers; ++j) {
                if (j == m_nPicked || !B::IsMarkerHit(m_Board.m_aBase[j], x, y))
                    continue;
                // The base points stay as they were and the two players trade places instead.
                // Dropping the player of place 3 on place 7 puts the dragged point of 3 back, then
                // exchanges who stands at 3 and 7.
                m_Board.m_aBase[m_nPicked] = m_aDragStart[static_cast<size_t>(m_nPicked)];
                // The goalkeeper's place takes no part in a swap. The dragged marker is already
                // back at its start, so the loop below finds nothing moved.
                if (m_nPicked == 0 || j == 0)
                    break;
                PushUndo(UNDO_SWAP, static_cast<uint8_t>(m_nPicked), j, true);
                CPlayerDatabase* p = GetTeamPlayer(m_nPicked);
                SetTeamPlayer(m_nPicked, GetTeamPlayer(j));
                SetTeamPlayer(j, p);
                UpdatePickTeamButton(true);
                DrawPlayerPanel();
                return;
            }
        }
        // Does two jobs: it marks the first undo record of a drag, so that the moves of a whole
        // group belong together, and if it is still true after the loop, nothing was moved.
        bool bFirst = true;
        // A routine's places are not in the zone table, so -1 stands for no entry.
        const int nEntry = IsSetPieceMode(m_nMode) ? -1 : CurrentEntry();
        for (int i = 0; i < B::kPlayers; ++i) {
            const BOARDPOINT& start = m_aDragStart[static_cast<size_t>(i)];
            if (!(m_wSelection & (1u << i)) || EditedPoint(i) == start)
                continue;
            // Set-piece places belong to the routine, not the formation.
            if (bFirst && !IsSetPieceMode(m_nMode))
                MakeCustomOnFirstChange();
            PushUndo(m_nMode == PITCHTACTICS_MODE_FORMATION ? UNDO_BASE : UNDO_POSITION, static_cast<uint8_t>(i),
                     Pack(start), bFirst, nEntry, OwnSet());
            // During the drag the markers follow the mouse freely; only here are they brought back
            // to where this player may stand. The record above already holds the start, so undo is
            // not affected by the clamp.
            EditedPoint(i) = B::ClampMarker(i, EditedPoint(i), IsSetPieceMode(m_nMode) ? -1 : nEntry, OwnSet());
            // The formation's base points stay on the pitch.
            if (m_nMode == PITCHTACTICS_MODE_FORMATION)
                EditedPoint(i) = Pt(std::clamp<int>(EditedPoint(i).x, B::kPitchLeft, B::kPitchRight - 1),
                                    std::clamp<int>(EditedPoint(i).y, B::kPitchTop, B::kPitchBottom - 1));
            bFirst = false;
        }
        // The dependent state is refreshed once for the whole group and after the clamping, so a
        // routine stores the final places and not the raw drop points.
        if (!bFirst) {
            if (m_nMode == PITCHTACTICS_MODE_FORMATION)
                CheckRoleChange();
            if (IsSetPieceMode(m_nMode))
                StoreRoutinePositions();
            UpdatePickTeamButton(true);
        }
        DrawPlayerPanel();
        break;
    }
    case DRAG_RANGE:
        // The range itself was changed while moving, so the release only compares it with the
        // saved one. A handle put back at its old distance leaves no undo record and does not
        // touch the formation.
        if (m_nPicked < B::kPlayers && m_Board.m_anRange[m_nPicked] != m_aDragStart[0].x) {
            MakeCustomOnFirstChange();
            PushUndo(UNDO_RANGE, static_cast<uint8_t>(m_nPicked), m_aDragStart[0].x, true);
        }
        break;
    case DRAG_BALL:
        if (!B::IsOnPitch(x, y)) {
            m_nBallZone = m_nZoneBeforeDrag;
        } else if (m_nMode == PITCHTACTICS_MODE_FREE_KICKS) {
            const int nArea = B::GetFreeKickArea(x, y);
            // A drop outside all areas, or in the area already chosen, changes nothing. The
            // routine number is kept when the area changes.
            if (nArea >= 0 && nArea != m_SetPieces.GetFreeKickArea())
                SetFreeKick(nArea, m_SetPieces.GetRoutine(), true);
        } else if (m_nMode == PITCHTACTICS_MODE_CORNERS) {
            // GetCornerSpot names a side for the drop, but the corner changes only if the ball
            // really landed on that side's spot.
            const int nSide = B::GetCornerSpot(m_nSet, x, y);
            if (B::IsCornerSpotHit(m_nSet, nSide, x, y) && nSide != m_SetPieces.GetCornerSide())
                SetCorner(nSide, m_SetPieces.GetRoutine(), true);
        } else {
            // Integer division turns the drop point into a zone: two and a half zone widths from
            // the left edge is column 2. The pitch test above keeps negative offsets out of it.
            SetBallZone((x - B::kPitchLeft) / B::kZoneWidth, (y - B::kPitchTop) / B::kZoneHeight, true);
        }
        break;
    case DRAG_RECTANGLE: {
        // The rectangle may be drawn in any direction, so its corners are sorted and cut to the
        // pitch. From (300, 200) to (250, 260) it runs from 250 to 300 across and 200 to 260 down.
        // A player is inside when his marker's centre is, edges included.
        const int l = std::max(std::min(m_DragStart.x, x), B::kPitchLeft);
        const int r = std::min(std::max(m_DragStart.x, x), B::kPitchRight);
        const int t = std::max(std::min(m_DragStart.y, y), B::kPitchTop);
        const int b = std::min(std::max(m_DragStart.y, y), B::kPitchBottom);
        uint16_t wSelected = 0;
        for (int i = 0; i < B::kPlayers && m_bEditOwnTeam; ++i) {
            const BOARDPOINT& p = m_aOwnShown[static_cast<size_t>(i)];
            if (GetTeamPlayer(i) && p.x >= l && p.x <= r && p.y >= t && p.y <= b)
                wSelected |= static_cast<uint16_t>(1u << i);
        }
        // Without Ctrl the rectangle replaces the selection, so an empty one clears it, as does
        // one drawn while the opposition is edited.
        m_wSelection = (flags & plat::MK_CONTROL) ? static_cast<uint16_t>(m_wSelection | wSelected) : wSelected;
        // The lowest selected player becomes the picked one: 0x24 gives 2. The test is needed
        // because an empty mask has no lowest bit and would give an index far outside the board.
        if (m_wSelection)
            m_nPicked = static_cast<int>(std::countr_zero(static_cast<unsigned>(m_wSelection)));
        DrawPlayerPanel();
        break;
    }
    case DRAG_SUBSTITUTE: {
        const int k = m_nPicked - B::kPlayers;
        if (k < 0 || k >= B::kSubstitutes)
            break;
        BOARDPOINT& p = m_Board.m_aBench[m_nSide][k];
        SUBSTITUTIONCELL& cell = m_Board.m_aGrid[m_nSide][k];
        const BOARDPOINT start = m_aDragStart[0];
        // Dropped onto a player on the pitch, the substitute is to replace
        // him (as the right-button line does); his marker goes back.
        if (const int j = HitOwnMarker(x, y); j >= 0) {
            // The marker goes back whether or not the change is accepted; AssignSubstitution
            // applies the rules and records its own undo.
            p = start;
            AssignSubstitution(k, j);
            break;
        }
        p = B::ClampMarker(m_nPicked, p, 0, 0);
        // Two old values share one number: the strip in the top byte and the packed start in the
        // lower 24 bits, so strip 1 adds 0x01000000. It has to be pushed before the strip is set
        // anew below.
        PushUndo(UNDO_STRIP, static_cast<uint8_t>(k),
                 static_cast<int32_t>(cell.byStrip) << 24 | (Pack(start) & 0xFFFFFF), true);
        cell.byStrip = p.x >= kStripSplit ? 1 : 0;
        break;
    }
    default:
        break;
    }
}

// Starts the lines drawn with the right button: whom a player marks, the ball's path in a routine,
// or whom a substitute replaces. Each mode offers one kind at most, and none is available while
// the opposition is edited.
void CClientPitchTactics::OnRButtonDown(uint32_t flags, int x, int y)
{
    CGameClient::OnRButtonDown(flags, x, y);
    if (!m_pHuman || !m_bInitialised || !m_bEditOwnTeam)
        return;
    ComputeDisplayedMarkers();
    m_DragStart = plat::Point{x, y};
    m_Mouse = m_DragStart;
    if (m_nMode == PITCHTACTICS_MODE_MARKING) {
        if (const int i = HitOwnMarker(x, y); i >= 0) {
            m_nPicked = i;
            m_nDrag = DRAG_MARKING;
        }
    } else if (m_nMode == PITCHTACTICS_MODE_FREE_KICKS ||
               (m_nMode == PITCHTACTICS_MODE_CORNERS && m_nSet == B::SET_ATTACKING)) {
        SETPIECEROUTINE* pRoutine = GetCurrentRoutine();
        if (!pRoutine)
            return;
        // The path can be taken up again at any of its points, and the ball itself counts as point
        // 0, which starts it afresh.
        int n = CPitchTacticsSetPieces::HitPathPoint(*pRoutine, m_aOwnShown.data(), x, y);
        if (n < 0 && HitBall(x, y))
            n = 0;
        if (n < 0)
            return;
        // Recorded before the cut, and the release adds no record of its own, so the cut and the
        // new point are covered by this one.
        PushUndo(UNDO_PATH, 0, 0, true);
        CPitchTacticsSetPieces::CutPath(*pRoutine, n, SetPieceSpot());
        m_nDrag = DRAG_PATH;
    } else if (m_nMode == PITCHTACTICS_MODE_SUBSTITUTIONS) {
        if (const int k = HitSubstitute(x, y); k >= 0 && !m_Board.m_aGrid[m_nSide][k].byDone) {
            m_nPicked = B::kPlayers + k;
            m_nDrag = DRAG_SUBSTITUTION;
        }
    }
}

void CClientPitchTactics::OnRButtonUp(uint32_t flags, int x, int y)
{
    CGameClient::OnRButtonUp(flags, x, y);
    const int nDrag = m_nDrag;
    switch (nDrag) {
    case DRAG_MARKING:
        m_nDrag = DRAG_NONE;
        // A release on no opponent, or on the one already marked, keeps the marking and leaves no
        // undo record.
        if (const int j = HitOppositionMarker(x, y);
            j >= 0 && m_nPicked < B::kPlayers && m_Board.m_abyMarking[m_nPicked] != j) {
            MakeCustomOnFirstChange();
            PushUndo(UNDO_MARKING, static_cast<uint8_t>(m_nPicked), m_Board.m_abyMarking[m_nPicked], true);
            m_Board.m_abyMarking[m_nPicked] = static_cast<uint8_t>(j);
        }
        break;
    case DRAG_PATH: {
        // Each release adds a point: a pass to a player or a free point.
        SETPIECEROUTINE* pRoutine = GetCurrentRoutine();
        // With the path full or the mouse off the pitch no point is added, but the cut made by the
        // press remains.
        if (!pRoutine || pRoutine->byTargetCount >= SETPIECE_TARGETS || !B::IsOnPitch(x, y)) {
            m_nDrag = DRAG_NONE;
            break;
        }
        CPitchTacticsSetPieces::AddPathPoint(*pRoutine, x, y, HitOwnMarker(x, y));
        m_nDrag = DRAG_NONE;
        break;
    }
    case DRAG_SUBSTITUTION:
        m_nDrag = DRAG_NONE;
        // A release on no player passes -1, which AssignSubstitution refuses.
        AssignSubstitution(m_nPicked - B::kPlayers, HitOwnMarker(x, y));
        break;
    default:
        m_nDrag = DRAG_NONE;
        break;
    }
}

std::vector<std::pair<int, int>> CClientPitchTactics::GetAskedSubstitutions() const
{
    std::vector<std::pair<int, int>> asked;
    if (!InMatch())
        return asked;
    for (int k = 0; k < B::kSubstitutes; ++k) {
        const SUBSTITUTIONCELL& cell = m_Board.m_aGrid[m_nSide][k];
        // A replaced index of 11 or more, such as the 255 set when a request is dropped, means
        // that nobody is to be replaced. Substitute 2 with a value of 7 is listed as (2, 7).
        if (!cell.byDone && cell.byReplaced < B::kPlayers)
            asked.emplace_back(k, cell.byReplaced);
    }
    return asked;
}

bool CClientPitchTactics::AssignSubstitution(int nSubstitute, int nStarter)
{
    // The allowance is compared with the changes already made, not with those merely asked for.
    // The index tests come first because the lookups after them rely on valid indices.
    if (nSubstitute < 0 || nSubstitute >= B::kSubstitutes || nStarter < 0 || nStarter >= B::kPlayers ||
        m_nSubstitutionsMade >= m_Rules.bySubstitutions || !GetTeamPlayer(B::kPlayers + nSubstitute) ||
        !m_abyAvailable[static_cast<size_t>(B::kPlayers + nSubstitute)])
        return false;
    SUBSTITUTIONCELL& cell = m_Board.m_aGrid[m_nSide][nSubstitute];
    if (cell.byDone || cell.byReplaced == nStarter)
        return false;
    PushUndo(UNDO_SUBSTITUTION, static_cast<uint8_t>(nSubstitute), cell.byReplaced, true);
    // A starter is replaced by one substitute at a time.
    for (SUBSTITUTIONCELL& other : m_Board.m_aGrid[m_nSide])
        if (&other != &cell && !other.byDone && other.byReplaced == nStarter)
            other.byReplaced = 255;
    // If substitute 1 was asked for starter 6 and substitute 3 is now dropped on 6, the loop has
    // set cell 1 to 255 and cell 3 takes the 6.
    cell.byReplaced = static_cast<uint8_t>(nStarter);
    return true;
}

void CClientPitchTactics::OnLButtonDblClk(uint32_t flags, int x, int y)
{
    CGameClient::OnLButtonDblClk(flags, x, y);
    if (!m_bInitialised || ControlFromPoint(x, y))
        return;
    ComputeDisplayedMarkers();
    int i = HitOwnMarker(x, y);
    if (i < 0) {
        const int k = HitSubstitute(x, y);
        i = k >= 0 ? B::kPlayers + k : -1;
    }
    // The index may still be -1 here, so this relies on GetTeamPlayer answering null for a place
    // that does not exist.
    CPlayerDatabase* pPlayer = GetTeamPlayer(i);
    if (!pPlayer)
        return;
    if (pPlayer->IsRetired())
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_RETIRED);
    else
        ShowPlayerDetails(pPlayer->m_idPerson, false);
}

// Redraws the pitch of the drawing surface for the current mode. The markers are not part of it;
// OnPaint puts them on the screen separately.
void CClientPitchTactics::DrawOverlay()
{
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface || !m_pBackground || !m_pBackground->m_pSurface)
        return;
    const int nWidth = B::kPitchRight - B::kPitchLeft, nHeight = B::kPitchBottom - B::kPitchTop;
    // The bare pitch again, then the mode's lines blended over it.
    const plat::Rect pitch{B::kPitchLeft, B::kPitchTop, B::kPitchRight, B::kPitchBottom};
    // Without restoring the background first, the half-transparent lines of the former mode would
    // remain and those of the same mode would grow stronger with each call.
    m_pDrawingSurface->m_pSurface->bltFast(B::kPitchLeft, B::kPitchTop, *m_pBackground->m_pSurface, &pitch,
                                           plat::BLTFAST_WAIT);
    if (!m_pOverlay || !m_pOverlay->m_pSurface)
        return;
    m_pOverlay->Fill(kMagenta);
    plat::DeviceContext* pDC = m_pOverlay->m_pSurface->getDC();
    auto outline = [pDC](const plat::Rect& rc) {
        // The overlay covers just the pitch, so board coordinates are shifted by the pitch's
        // corner: a rectangle starting 20 pixels inside the left edge is drawn at x 20.
        DrawRectOutline(pDC, rc.left - B::kPitchLeft, rc.top - B::kPitchTop, rc.right - B::kPitchLeft,
                        rc.bottom - B::kPitchTop, kOverlayLine, 2);
    };
    switch (m_nMode) {
    case PITCHTACTICS_MODE_FORMATION:
        for (int n = 0; n < B::kRoleAreas; ++n)
            outline(B::GetRoleArea(n));
        break;
    case PITCHTACTICS_MODE_MARKING:
    case PITCHTACTICS_MODE_RANGES:
        // Starts one zone in and stops before the edge, so only the inner divisions are drawn.
        for (int x = B::kZoneWidth; x < nWidth; x += B::kZoneWidth)
            DrawLine(pDC, x, 0, x, nHeight, kOverlayLine, 2, plat::PS_SOLID);
        for (int y = B::kZoneHeight; y < nHeight; y += B::kZoneHeight)
            DrawLine(pDC, 0, y, nWidth, y, kOverlayLine, 2, plat::PS_SOLID);
        break;
    case PITCHTACTICS_MODE_CORNERS:
        for (int nSide = 0; nSide < 2; ++nSide) {
            const BOARDPOINT p = B::GetCornerPoint(m_nSet, nSide);
            DrawCircleOutline(pDC, p.x - B::kPitchLeft, p.y - B::kPitchTop, B::kCornerReach, kOverlayLine, 2);
        }
        break;
    case PITCHTACTICS_MODE_FREE_KICKS:
        for (int n = 0; n < B::kFreeKickAreas; ++n)
            outline(B::GetFreeKickAreaRect(n));
        break;
    default:
        break;
    }
    // The device context is given back before the blend reads the surface, as drawing through it
    // has to be finished by then.
    m_pOverlay->m_pSurface->releaseDC(pDC);
    m_pDrawingSurface->BlendBltKeyed(m_pDrawingSurface, m_pOverlay.get(), B::kPitchLeft, B::kPitchTop, 0, 0,
                                     B::kPitchLeft, B::kPitchTop, nWidth, nHeight, 0.33f);
}

// Shows averages for the selected players, or for the whole eleven when none is selected. It has
// to be called again after changes to the selection or the places, because nothing in OnPaint
// refreshes it.
void CClientPitchTactics::DrawPlayerPanel()
{
    UpdatePlayerOrdersButton();
    std::vector<const CPlayerDatabase*> players;
    for (int i = 0; i < B::kPlayers; ++i)
        if (const CPlayerDatabase* p = GetTeamPlayer(i); p && (m_wSelection == 0 || (m_wSelection & (1u << i))))
            players.push_back(p);
    if (auto* pCaption = dynamic_cast<CXStatic*>(FindControl(ID_PANEL_CAPTION))) {
        if (m_wSelection == 0) {
            const char* pszText = GetTableText(kPanelTextSet, 0);
            pCaption->SetText("%s", pszText ? pszText : "");
        } else if (players.size() == 1) {
            // The table text serves as the format, so entry 2 must take a string and entry 1 a
            // number, just like their fallbacks.
            const char* pszFormat = GetTableText(kPanelTextSet, 2);
            pCaption->SetText(pszFormat ? pszFormat : "%s", players[0]->GetShortName());
        } else {
            const char* pszFormat = GetTableText(kPanelTextSet, 1);
            pCaption->SetText(pszFormat ? pszFormat : "%d", static_cast<int>(players.size()));
        }
    }
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface || !m_pBackground || !m_pBackground->m_pSurface)
        return;
    for (const PANELBAR& bar : kBars) {
        int nSum = 0;
        for (const CPlayerDatabase* p : players) {
            // The sign of nValue selects the source: an attribute index from 0 up, the general
            // rating at -1, and below that the rating for the role of the place he occupies.
            // Attributes are divided per player before adding, so 7350 counts as 73.
            if (bar.nValue >= 0)
                nSum += p->m_awAttributes[bar.nValue] / 100;
            else if (bar.nValue == -1)
                nSum += p->GetRatingForPosition(-1);
            else {
                // The list no longer knows the players' places, so his place is searched for
                // again; the std::min below keeps the index valid should the search run out.
                int nPlace = 0;
                while (nPlace < B::kPlayers && GetTeamPlayer(nPlace) != p)
                    ++nPlace;
                nSum += p->GetRatingForPosition(
                    B::GetRoleFromPitchPosition(m_Board.m_aBase[std::min(nPlace, B::kPlayers - 1)].x,
                                                m_Board.m_aBase[std::min(nPlace, B::kPlayers - 1)].y));
            }
        }
        // An empty list gives 0 and avoids dividing by zero. The average is cut to a whole number:
        // 73 and 68 give 70.
        const int nValue = players.empty() ? 0 : std::clamp(nSum / static_cast<int>(players.size()), 0, 100);
        const plat::Rect area{bar.x, bar.y, bar.x + kBarWidth, bar.y + kBarHeight};
        // The shading darkens what is there, so the background is put back first; otherwise the
        // bar would get darker with every call.
        m_pDrawingSurface->m_pSurface->bltFast(bar.x, bar.y, *m_pBackground->m_pSurface, &area, plat::BLTFAST_WAIT);
        m_pDrawingSurface->ShadeRect(bar.x, bar.y, kBarWidth, kBarHeight, 2);
        // The width is one pixel short of the scaled value to stay inside the frame: 50 gives 71
        // and 100 gives 143. Values 0 and 1 give -1 and 0, for which no bar is drawn.
        const int nWidth = -1 - static_cast<int>(static_cast<float>(nValue) * 0.01f * -144.0f);
        if (nWidth > 0)
            m_pDrawingSurface->BlendRect(bar.x + 1, bar.y + 1, nWidth, kBarHeight - 1, bar.cr, bar.cr, 0.85f);
        plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC();
        pDC->setBkMode(plat::TRANSPARENT);
        pDC->selectFont(g_hSmallFont);
        // The number sits over the bar from about half way: outlined in
        // black, white stays legible on the light bars (yellow, cyan, green).
        DrawOutlinedTextCentredF(pDC, bar.x, bar.y, bar.x + kBarWidth, bar.y + kBarHeight, plat::RGB(255, 255, 255),
                                 0x000000, "%d", nValue);
        m_pDrawingSurface->m_pSurface->releaseDC(pDC);
    }
}

void CClientPitchTactics::DrawMarker(CXSurface* pScreen, const BOARDPOINT& p, const CPlayerDatabase* pPlayer,
                                     int nNumber, bool bOwn)
{
    // Board points are marker centres relative to the screen window, so half a marker is taken off
    // and the window's position added.
    const int x = p.x - kMarkerSize / 2 + m_nLeft, y = p.y - kMarkerSize / 2 + m_nTop;
    if (!m_pMarkers || !m_pMarkers->m_pSurface)
        return;
    // Own markers by position, the opposition's in the last cell, faded.
    const int nCell = bOwn ? std::clamp<int>(pPlayer ? pPlayer->m_byPosition : 0, 0, 3) : 4;
    // The cells lie side by side in one row, so the cell number times the marker size is the left
    // edge. A missing player falls back to cell 0.
    const plat::Rect rc{nCell * kMarkerSize, 0, (nCell + 1) * kMarkerSize, kMarkerSize};
    if (bOwn)
        pScreen->m_pSurface->bltFast(x, y, *m_pMarkers->m_pSurface, &rc, plat::BLTFAST_SRCCOLORKEY);
    else
        pScreen->BlendBltKeyed(pScreen, m_pMarkers.get(), x, y, rc.left, 0, x, y, kMarkerSize, kMarkerSize, 0.5f);
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    pDC->setBkMode(plat::TRANSPARENT);
    pDC->selectFont(g_hSmallBoldFont);
    pDC->setTextColor(plat::RGB(0, 0, 0));
    char szNumber[8];
    std::snprintf(szNumber, sizeof szNumber, "%d", nNumber);
    plat::Rect rcText{x, y, x + kMarkerSize, y + kMarkerSize};
    pDC->drawText(szNumber, -1, &rcText, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    pScreen->m_pSurface->releaseDC(pDC);
}

// Draws the lines beneath the markers, which is why OnPaint calls it before them. It uses the
// points computed for this frame and adds the window's position to each.
void CClientPitchTactics::DrawFrame(CXSurface* pScreen)
{
    const int ox = m_nLeft, oy = m_nTop;
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    const SETPIECEROUTINE* pRoutine = GetCurrentRoutine();
    // The range of the picked player.
    if (m_nMode == PITCHTACTICS_MODE_RANGES && m_nPicked < B::kPlayers && GetTeamPlayer(m_nPicked)) {
        const BOARDPOINT p = m_aOwnShown[static_cast<size_t>(m_nPicked)];
        const int r = m_Board.m_anRange[m_nPicked];
        DrawCircleOutline(pDC, p.x + ox, p.y + oy, r, kFrameColour, 1);
        for (int nSign : {-1, 1})
            DrawFilledRect(pDC, p.x + nSign * r - 3 + ox, p.y - 3 + oy, p.x + nSign * r + 4 + ox, p.y + 4 + oy,
                           kFrameColour);
    }
    if (m_nDrag == DRAG_RECTANGLE)
        DrawRectOutline(pDC, std::min(m_DragStart.x, m_Mouse.x) + ox, std::min(m_DragStart.y, m_Mouse.y) + oy,
                        std::max(m_DragStart.x, m_Mouse.x) + ox, std::max(m_DragStart.y, m_Mouse.y) + oy, kFrameColour,
                        1);
    if (m_nMode == PITCHTACTICS_MODE_MARKING)
        for (int i = 0; i < B::kPlayers; ++i) {
            const uint8_t byTarget = m_Board.m_abyMarking[i];
            if (byTarget >= B::kPlayers || !GetTeamPlayer(i) || !m_Board.HasOpposition())
                continue;
            const BOARDPOINT a = m_aOwnShown[static_cast<size_t>(i)], b = m_aOppositionShown[byTarget];
            // The lines of selected players are drawn thicker, so that one man's marking can be
            // followed among eleven.
            DrawLine(pDC, a.x + ox, a.y + oy, b.x + ox, b.y + oy, kMarkingLine, (m_wSelection & (1u << i)) ? 2 : 1,
                     plat::PS_SOLID);
        }
    if (m_nDrag == DRAG_MARKING || m_nDrag == DRAG_SUBSTITUTION) {
        // The picked index may be a substitute's, and the limit keeps any larger value inside the
        // array of shown points.
        const BOARDPOINT a = m_aOwnShown[static_cast<size_t>(std::min(m_nPicked, kBoardMarkers - 1))];
        DrawLine(pDC, a.x + ox, a.y + oy, m_Mouse.x + ox, m_Mouse.y + oy, kMarkingLine, 1, plat::PS_DOT);
    }
    // The substitutions asked for, whatever the mode: a drop onto a player
    // asks for one in any mode.
    for (const auto& [nSubstitute, nStarter] : GetAskedSubstitutions()) {
        const BOARDPOINT a = m_aOwnShown[static_cast<size_t>(B::kPlayers + nSubstitute)],
                         b = m_aOwnShown[static_cast<size_t>(nStarter)];
        DrawLine(pDC, a.x + ox, a.y + oy, b.x + ox, b.y + oy, kPathLine, 1, plat::PS_SOLID);
    }
    // A line needs two points, so a path holding only its starting point is not drawn.
    if (pRoutine && pRoutine->byTargetCount > 1) {
        // The ball's path, point by point with a head at each end.
        for (int n = 1; n < pRoutine->byTargetCount && n < SETPIECE_TARGETS; ++n) {
            const BOARDPOINT a = CPitchTacticsSetPieces::GetPathPoint(*pRoutine, n - 1, m_aOwnShown.data()),
                             b = CPitchTacticsSetPieces::GetPathPoint(*pRoutine, n, m_aOwnShown.data());
            DrawLine(pDC, a.x + ox, a.y + oy, b.x + ox, b.y + oy, kPathLine, 2, plat::PS_SOLID);
            // The head is two strokes of 8 pixels turned 2.6 radians, about 149 degrees, from the
            // direction of travel, so they point backwards. For a line going straight right they
            // end 6 pixels back and 4 above and below.
            const double dAngle = std::atan2(b.y - a.y, b.x - a.x);
            for (double dSide : {2.6, -2.6})
                DrawLine(pDC, b.x + ox, b.y + oy, b.x + ox + static_cast<int>(8 * std::cos(dAngle + dSide)),
                         b.y + oy + static_cast<int>(8 * std::sin(dAngle + dSide)), kPathLine, 2, plat::PS_SOLID);
        }
    }
    pScreen->m_pSurface->releaseDC(pDC);
}

// Paints in layers from back to front: lines, the team not being edited, the edited team, dragged
// markers, rings and selection corners, and the ball on top.
void CClientPitchTactics::OnPaint()
{
    CGameClient::OnPaint();
    const CGame* pGame = GetRunningGame();
    const CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    CXSurface* pScreen = Screen();
    // Nothing is drawn unless this screen's human is the one currently playing, since the board
    // holds his players and formation.
    if (!m_bInitialised || !m_pHuman || !pDatabase || pDatabase->GetCurrentSaveGame() != m_pHuman || !pScreen ||
        !pScreen->m_pSurface)
        return;
    ComputeDisplayedMarkers();
    DrawFrame(pScreen);
    const bool bOppositionShown = m_Board.HasOpposition() && m_nMode != PITCHTACTICS_MODE_FORMATION;
    auto drawOwn = [&]() {
        for (int i = 0; i < kBoardMarkers; ++i) {
            if (i >= B::kPlayers && !InMatch())
                break;
            const CPlayerDatabase* pPlayer = GetTeamPlayer(i);
            // Dragged players are left out here and drawn after both teams, so that no other
            // marker covers them.
            if (!pPlayer || (m_nDrag == DRAG_PLAYERS && (m_wSelection & (1u << i))))
                continue;
            // With fixed numbers the player's squad number is shown, otherwise his place counted
            // from 1, so the bench runs from 12 to 18.
            const int nNumber = m_bFixedNumbers ? pPlayer->m_bySquadNumber : i + 1;
            DrawMarker(pScreen, m_aOwnShown[static_cast<size_t>(i)], pPlayer, nNumber, true);
        }
    };
    auto drawOpposition = [&]() {
        if (!bOppositionShown)
            return;
        for (int i = 0; i < B::kPlayers; ++i)
            DrawMarker(pScreen, m_aOppositionShown[static_cast<size_t>(i)], nullptr, i + 1, false);
    };
    // The team behind first.
    if (m_bEditOwnTeam) {
        drawOpposition();
        drawOwn();
    } else {
        drawOwn();
        drawOpposition();
    }
    // The dragged markers last.
    if (m_nDrag == DRAG_PLAYERS)
        for (int i = 0; i < B::kPlayers; ++i)
            if (m_wSelection & (1u << i))
                if (const CPlayerDatabase* pPlayer = GetTeamPlayer(i))
                    DrawMarker(pScreen, m_aOwnShown[static_cast<size_t>(i)], pPlayer,
                               m_bFixedNumbers ? pPlayer->m_bySquadNumber : i + 1, true);
    plat::DeviceContext* pDC = pScreen->m_pSurface->getDC();
    // Makes the selection corners pulse: the step changes every 120 milliseconds and d runs 3, 2,
    // 1, 0, 1, 2, repeating after 720 milliseconds. It depends on the clock alone, so no animation
    // state is kept.
    const int d = std::abs(static_cast<int>(plat::milliseconds() / 120 % 6) - 3);
    for (int i = 0; i < kBoardMarkers; ++i) {
        const BOARDPOINT p = m_aOwnShown[static_cast<size_t>(i)];
        if (!GetTeamPlayer(i) || (i >= B::kPlayers && !InMatch()))
            continue;
        const int cx = p.x + m_nLeft, cy = p.y + m_nTop;
        if (!m_abyAvailable[static_cast<size_t>(i)])
            DrawCircleOutline(pDC, cx, cy, kMarkerSize / 2 + 2, kUnavailable, 2);
        if (i >= B::kPlayers || !(m_wSelection & (1u << i)))
            continue;
        const int l = cx - 11 - d, t = cy - 11 - d, r = cx + 11 + d, b = cy + 11 + d;
        // Each row holds a corner and the directions that lead inwards from it, so one loop draws
        // the two 4-pixel strokes of all four corners.
        const int aCorners[4][4] = {{l, t, 1, 1}, {r, t, -1, 1}, {l, b, 1, -1}, {r, b, -1, -1}};
        for (const auto& c : aCorners) {
            DrawLine(pDC, c[0], c[1], c[0] + 4 * c[2], c[1], kFrameColour, 2, plat::PS_SOLID);
            DrawLine(pDC, c[0], c[1], c[0], c[1] + 4 * c[3], kFrameColour, 2, plat::PS_SOLID);
        }
    }
    pScreen->m_pSurface->releaseDC(pDC);
    const bool bBall = ShowsBallZone(m_nMode) || IsSetPieceMode(m_nMode) || m_nMode == PITCHTACTICS_MODE_PENALTY;
    if (bBall && m_pBall && m_pBall->m_pSurface) {
        const BOARDPOINT p = GetBallPoint();
        const plat::Rect ball{0, 0, kBallSize, kBallSize};
        pScreen->m_pSurface->bltFast(p.x - kBallSize / 2 + m_nLeft, p.y - kBallSize / 2 + m_nTop, *m_pBall->m_pSurface,
                                     &ball, plat::BLTFAST_SRCCOLORKEY);
    }
}
