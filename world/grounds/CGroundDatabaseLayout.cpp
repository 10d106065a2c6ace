// The ground plan (pitch, roads, free ground), the checks made before a
// component is placed on it, and the stands and pitch items of a new game.
#include <algorithm>
#include <cstdlib>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/grounds/CStadiumTables.h"

namespace {

constexpr int kPlanW = CGroundDatabase::PLAN_WIDTH;
constexpr int kPlanH = CGroundDatabase::PLAN_HEIGHT;
// Shared by the road test and by PlaceNewFacility, which counts every rejected draw against it,
// whatever the reason for the rejection.
constexpr int kRoadFailureLimit = 1025;
// The pitch with its surround (the area inside the road ring).
constexpr int kSurroundX = CStadiumTables::kPitchCellX - 6;
constexpr int kSurroundY = CStadiumTables::kPitchCellY - 6;
// Counted from 6 cells before the pitch's first cell, so the 23 columns end at kPitchCellX + 16
// and the 20 rows below end at kPitchCellY + 13.
constexpr int kSurroundW = 6 + 17;
constexpr int kSurroundH = 6 + 14;

// Width and height in cells, indexed by the footprint byte of a facility's data. Several indexes
// share a shape, so the index cannot be worked back from the size.
const int s_anFootprints[FACILITY_FOOTPRINTS][2] = {{6, 6}, {6, 6}, {6, 6}, {1, 1}, {2, 2},
                                                    {3, 3}, {4, 4}, {11, 8}, {2, 1}};
// A ground's own chance (0-99) of a weather-bound pitch feature: the same in
// every game, so that the feature a club's details show before the clubs are
// chosen is the one the game then builds, however often the world is loaded.
int OwnFeatureChance(uint16_t wGround, int nSubType)
{
    // The subtype fills the low 8 bits and the ground number the 16 above, so two different pairs
    // never start from the same value. The steps below use unsigned arithmetic, where overflow
    // wraps by definition, and any change to them moves features on existing grounds.
    auto n = static_cast<uint32_t>(wGround) << 8 | static_cast<uint32_t>(nSubType);
    n ^= n >> 16;
    n *= 0x7FEB352Du;
    n ^= n >> 15;
    n *= 0x846CA68Bu;
    n ^= n >> 16;
    constexpr uint32_t kChances = 100;
    return static_cast<int>(n % kChances);
}

// Sides in the order stands are generated: long sides, ends, then corners.
const int s_anSideOrder[STAND_SIDES] = {0, 4, 6, 2, 7, 1, 3, 5};

// Tile kind (0-5 grass, 6 T-junction, 7 corner, 8 straight road, 9 road
// with a crossing, 10 cross roads) and orientation (0-3) of every cell.
struct PLANCELL {
    uint8_t byTerrain;
    uint8_t byOrientation;
};

// The roads: two across the plan (rows 3 and 41), the ring round the
// stadium plot (columns 19 and 43, rows 11 and 32), the access roads from
// the ring to the top and bottom edges along column 31 and to the side
// edges along row 21. Points just outside the plan continue the roads that
// run off it.
bool IsRoad(int x, int y)
{
    // These two rows are roads for any x, also -1 or kPlanW. That is what gives the cells at the
    // plan's edge a neighbour on both sides and keeps them straight pieces.
    if (y == 3 || y == 41)
        return true;
    if ((y == 11 || y == 32) && x >= 19 && x <= 43)
        return true;
    if ((x == 19 || x == 43) && y >= 11 && y <= 32)
        return true;
    // The rows up to 11 include 0 to 2, so the access road crosses row 3 and makes (31, 3) a cross
    // roads, while (31, 11) has no road to its south and becomes a T-junction.
    if (x == 31 && (y <= 11 || y >= 32))
        return true;
    return y == 21 && (x <= 19 || x >= 43);
}

// Directions as bits: east (+x), south (+y), west, north.
constexpr int kEast = 1, kSouth = 2, kWest = 4, kNorth = 8;

// The bits after k quarter turns east -> south -> west -> north.
int TurnMask(int nMask, int k)
{
    // A rotation within four bits: what is shifted out at the top comes back at the bottom. North
    // and east are 9; one turn gives 18 | 1 = 19, cut to 3, which is east and south. k must lie
    // between 0 and 4.
    return ((nMask << k) | (nMask >> (4 - k))) & 15;
}

// The whole plan is worked out from IsRoad and a hash of the position, with no input and no random
// draws, so each construction gives the same cells. Cells are indexed row first, then column.
struct PLAN {
    PLANCELL aCells[kPlanH][kPlanW];
    PLAN()
    {
        // The pedestrian crossings (column, row).
        static const int kCrossings[][2] = {{31, 4}, {43, 17}, {4, 21}, {19, 26}, {20, 41}};
        // The road pieces' ends at orientation 0, and the quarter turns each
        // orientation gives (0, 3pi/2, pi, pi/2 about the vertical).
        static const int kTurns[4] = {0, 3, 2, 1};
        for (int y = 0; y < kPlanH; ++y)
            for (int x = 0; x < kPlanW; ++x) {
                PLANCELL& cell = aCells[y][x];
                if (!IsRoad(x, y)) {
                    // Hashing the position makes the grass look irregular without touching the
                    // game's random sequence. The products may wrap, which is well defined for
                    // unsigned values.
                    const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
                    // Shade and turn are taken from different bits of the hash so that they do not
                    // follow each other visibly.
                    const unsigned nShade = (h >> 4) % 100, nTurn = (h >> 12) % 10;
                    // The thresholds are running totals: out of 100 shades, 55 give kind 0, 18
                    // give kind 1, 10 give kind 2, 5 each give kinds 3 and 4, and 7 give kind 5.
                    cell.byTerrain = static_cast<uint8_t>(nShade < 55 ? 0 : nShade < 73 ? 1 : nShade < 83 ? 2
                                                           : nShade < 88 ? 3 : nShade < 93 ? 4 : 5);
                    // Seven of the ten turn values keep orientation 0; 7, 8 and 9 become 1, 2 and
                    // 3.
                    cell.byOrientation = static_cast<uint8_t>(nTurn < 7 ? 0 : nTurn - 6);
                    continue;
                }
                // The neighbours are asked of IsRoad and not of aCells, because the cells to the
                // east and south are not filled in yet and those past the edge do not exist.
                const int nMask = (IsRoad(x + 1, y) ? kEast : 0) | (IsRoad(x, y + 1) ? kSouth : 0) |
                                  (IsRoad(x - 1, y) ? kWest : 0) | (IsRoad(x, y - 1) ? kNorth : 0);
                // Starts as a straight north-south piece; the number of road neighbours then
                // decides whether it is a junction or a corner instead. The base mask has to
                // describe the ends of the chosen piece at orientation 0, since the search below
                // turns it.
                int nKind = 8, nBase = kNorth | kSouth;
                switch (__builtin_popcount(static_cast<unsigned>(nMask))) {
                case 4: nKind = 10, nBase = 15; break;
                case 3: nKind = 6, nBase = kNorth | kSouth | kEast; break;
                case 2:
                    // Two opposite neighbours leave the piece straight; only two adjacent ones
                    // make a corner.
                    if (nMask != (kNorth | kSouth) && nMask != (kEast | kWest))
                        nKind = 7, nBase = kNorth | kEast;
                    break;
                default: break;
                }
                // A crossing replaces a straight piece only, so an entry in the list that fell on
                // a junction or corner would have no effect. It keeps the straight piece's base
                // mask and is turned in the same way.
                if (nKind == 8)
                    for (const auto& c : kCrossings)
                        if (c[0] == x && c[1] == y)
                            nKind = 9;
                cell.byTerrain = static_cast<uint8_t>(nKind);
                cell.byOrientation = 0;
                // Finds the orientation whose turned ends equal the neighbours. At (19, 11) the
                // road goes on east and south, mask 3; the corner's base 9 becomes 3 after one
                // turn, which is orientation 3. Symmetric pieces match more than once and the
                // lowest orientation wins, so an east-west straight gets 1 and a cross roads 0.
                for (uint8_t o = 0; o < 4; ++o)
                    if (TurnMask(nBase, kTurns[o]) == nMask) {
                        cell.byOrientation = o;
                        break;
                    }
            }
    }
};

const PLAN& Plan()
{
    // Built on the first call and shared from then on; callers get a constant reference that stays
    // valid until the program ends.
    static const PLAN s_plan;
    return s_plan;
}

// A plan row's cells as bits, column x at bit x.
using PlanRow = uint64_t;
static_assert(kPlanW <= 64, "a plan row fits one word");

// The cells a facility may not cover whatever the ground holds (the roads
// and the pitch with its surround), and the roads alone.
struct FIXEDBLOCKS {
    PlanRow anRows[kPlanH] = {};
    PlanRow anRoads[kPlanH] = {};
    FIXEDBLOCKS()
    {
        for (int y = 0; y < kPlanH; ++y)
            for (int x = 0; x < kPlanW; ++x) {
                // Kinds 6 to 10 are the road pieces and everything below is grass, so this
                // comparison depends on the numbering of the tile kinds.
                if (Plan().aCells[y][x].byTerrain >= 6)
                    anRoads[y] |= PlanRow{1} << x;
                if (Plan().aCells[y][x].byTerrain >= 6 ||
                    (x >= kSurroundX && x < kSurroundX + kSurroundW && y >= kSurroundY && y < kSurroundY + kSurroundH))
                    anRows[y] |= PlanRow{1} << x;
            }
    }
    // Does no range check, unlike GetPlanTerrain: x and y must lie on the plan, since a negative x
    // would be an invalid shift and a wrong y would read past the array.
    bool IsRoad(int x, int y) const { return (anRoads[y] >> x) & 1; }
};

// Marks the rectangle's cells on the plan; false when it covers no cell, for
// which the cell test and the rectangles' overlap could differ.
bool MarkRect(PlanRow* pRows, int nX, int nY, int nW, int nH)
{
    // Overlap can report a clash for an empty rectangle: one of width 0 at column 5 passes its
    // tests against columns 3 to 7, although there is no cell to mark. The false result tells the
    // caller that the bits cannot stand in for Overlap.
    if (nW < 1 || nH < 1)
        return false;
    // Parts outside the plan are cut off, which keeps the shifts and row indexes below in range.
    const int x0 = std::max(nX, 0), x1 = std::min(nX + nW, kPlanW);
    const int y0 = std::max(nY, 0), y1 = std::min(nY + nH, kPlanH);
    // A rectangle wholly to one side of the plan has nothing to mark but still counts as marked,
    // because no area inside the plan can touch it.
    if (x0 >= x1)
        return true;
    // A run of x1 - x0 ones moved to column x0: for columns 3 to 5 it is 7 << 3 = 56. The full
    // width of 64 is handled apart because shifting a 64-bit value by 64 is undefined.
    const PlanRow nBits = ((x1 - x0 == 64 ? ~PlanRow{0} : (PlanRow{1} << (x1 - x0)) - 1)) << x0;
    for (int y = y0; y < y1; ++y)
        pRows[y] |= nBits;
    return true;
}

// Rectangles are half-open, so ones that merely touch do not overlap: columns 0 to 5 (x 0, width
// 6) and a rectangle starting at 6 fail on 6 < 6.
bool Overlap(int x0, int y0, int w0, int h0, int x1, int y1, int w1, int h1)
{
    return x0 < x1 + w1 && x1 < x0 + w0 && y0 < y1 + h1 && y1 < y0 + h0;
}

// Relative share of the seats for each side. A ground with all eight stands has a total weight of
// 4 + 4 + 3 + 3 + 4 x 1 = 18.
int SideWeight(int nSide)
{
    if (nSide == 0 || nSide == 4)
        return 4;
    if (nSide == 2 || nSide == 6)
        return 3;
    return 1;
}

}  // namespace

// The -1 for cells outside the plan lies below every tile kind; IsAreaOccupied relies on it to
// refuse areas that leave the plan.
int CGroundDatabase::GetPlanTerrain(int nX, int nY)
{
    if (nX < 0 || nY < 0 || nX >= kPlanW || nY >= kPlanH)
        return -1;
    return Plan().aCells[nY][nX].byTerrain;
}

int CGroundDatabase::GetPlanTileOrientation(int nX, int nY)
{
    if (nX < 0 || nY < 0 || nX >= kPlanW || nY >= kPlanH)
        return -1;
    return Plan().aCells[nY][nX].byOrientation;
}

// On an unknown index both outputs keep their old values, so callers must test the result before
// using them.
bool CGroundDatabase::GetFacilityFootprint(int nFootprint, int& nWidth, int& nHeight)
{
    if (nFootprint < 0 || nFootprint >= FACILITY_FOOTPRINTS)
        return false;
    nWidth = s_anFootprints[nFootprint][0];
    nHeight = s_anFootprints[nFootprint][1];
    return true;
}

bool CGroundDatabase::IsFacilityPositionValid(const uint8_t* pData)
{
    int nW = 0, nH = 0;
    if (!GetFacilityFootprint(pData[FACILITY_FOOTPRINT], nW, nH))
        return false;
    // The position bytes are read as signed here, so a stored 200 counts as -56 and is refused.
    // The other methods read them as unsigned.
    const int nX = static_cast<int8_t>(pData[FACILITY_X]);
    const int nY = static_cast<int8_t>(pData[FACILITY_Y]);
    // The far edges are exclusive, so a facility may end flush with the plan's last column and
    // row.
    return nX >= 0 && nY >= 0 && nX + nW <= kPlanW && nY + nH <= kPlanH;
}

// Takes the first and last cells, both inclusive. It looks at the two cells straight outside each
// side at its corners, eight at most; a road that meets only the middle of a side, or touches only
// diagonally, is not found.
bool CGroundDatabase::CheckIfFacilityComponentNearRoad(int nX0, int nY0, int nX1, int nY1, int* pnFailures)
{
    // Once the shared count has reached the limit the answer is true without looking at the plan,
    // so a caller that repeats until it gets true comes to an end. With a null counter there is
    // neither limit nor counting.
    if (pnFailures && *pnFailures >= kRoadFailureLimit) {
        DebugLog(1, "[CGroundDatabase::CheckIfFacilityComponentNearRoad] Gone over road failure count!");
        return true;
    }
    bool bNear = false;
    if (nX0 > 0)
        bNear = bNear || IsRoadCell(nX0 - 1, nY0) || IsRoadCell(nX0 - 1, nY1);
    if (nY0 > 0)
        bNear = bNear || IsRoadCell(nX0, nY0 - 1) || IsRoadCell(nX1, nY0 - 1);
    if (nX1 < kPlanW - 2)
        bNear = bNear || IsRoadCell(nX1 + 1, nY0) || IsRoadCell(nX1 + 1, nY1);
    if (nY1 < kPlanH - 2)
        bNear = bNear || IsRoadCell(nX1, nY1 + 1) || IsRoadCell(nX0, nY1 + 1);
    // Only misses are counted; a hit leaves the caller's count as it is and does not reset it.
    if (!bNear && pnFailures)
        ++*pnFailures;
    return bNear;
}

bool CGroundDatabase::CheckIfFacilityComponentNearRoad(const uint8_t* pData, int* pnFailures)
{
    int nW = 0, nH = 0;
    if (!GetFacilityFootprint(pData[FACILITY_FOOTPRINT], nW, nH))
        return false;
    const int nX = pData[FACILITY_X];
    const int nY = pData[FACILITY_Y];
    // Turns position and size into inclusive end cells: x 10 with width 6 gives 10 and 15. An
    // unknown footprint has already returned false above without being counted.
    return CheckIfFacilityComponentNearRoad(nX, nY, nX + nW - 1, nY + nH - 1, pnFailures);
}

// The common way to get the cells a component covers. Kinds other than stands and facilities, such
// as pitch items, yield false and therefore never block an area. Null data also yields false, so
// callers may pass on a schedule's data untested.
bool CGroundDatabase::GetComponentRect(int nMainType, int nSubType, const uint8_t* pData, int& nX, int& nY,
                                       int& nWidth, int& nHeight)
{
    (void)nSubType;
    if (!pData)
        return false;
    // A stand stores no position; its rectangle follows from its size and side alone.
    if (nMainType == COMPONENT_STAND)
        return CStadiumTables::GetStadiumComponentGridRect(pData[STAND_SIZE], pData[STAND_SIDE], nX, nY, nWidth,
                                                           nHeight);
    if (nMainType == COMPONENT_FACILITY) {
        if (!GetFacilityFootprint(pData[FACILITY_FOOTPRINT], nWidth, nHeight))
            return false;
        nX = pData[FACILITY_X];
        nY = pData[FACILITY_Y];
        return true;
    }
    return false;
}

// Checks in a fixed order and stops at the first clash: pitch, roads, active schedules, finished
// components. When several things are in the way, the caller learns only of the first in that
// order.
bool CGroundDatabase::IsAreaOccupied(int nX, int nY, int nWidth, int nHeight, int nFlags, AREACLASH* pClash,
                                     int* pnFailures) const
{
    AREACLASH clash;
    // Wrapped in a lambda so that each early return still passes through the counting and the copy
    // to pClash below.
    const bool bOccupied = [&] {
        const bool bPitch =
            (nFlags & AREA_PITCH_SURROUND)
                ? Overlap(nX, nY, nWidth, nHeight, kSurroundX, kSurroundY, kSurroundW, kSurroundH)
                : Overlap(nX, nY, nWidth, nHeight, CStadiumTables::kPitchCellX, CStadiumTables::kPitchCellY,
                          CStadiumTables::kPitchWidthCells, CStadiumTables::kPitchHeightCells);
        if (bPitch) {
            clash.nKind = CLASH_PITCH;
            return true;
        }
        // Without this flag neither roads nor the plan's edge are considered. With it, a cell
        // beyond the edge is reported as a road clash too.
        if (nFlags & AREA_INSIDE_PLAN) {
            for (int y = nY; y < nY + nHeight; ++y)
                for (int x = nX; x < nX + nWidth; ++x)
                    if (GetPlanTerrain(x, y) < 0 || IsRoadCell(x, y)) {
                        clash.nKind = CLASH_ROAD;
                        return true;
                    }
        }
        for (const CComponentScheduleDatabase* pSchedule : m_lstSchedules.Items<CComponentScheduleDatabase>()) {
            if (!pSchedule->IsActive())
                continue;
            const CComponentDatabase* pComponent = pSchedule->GetComponent();
            const uint8_t* pData = pSchedule->GetAssociatedComponentSpecificData();
            int sx = 0, sy = 0, sw = 0, sh = 0;
            if (!pComponent || !GetComponentRect(pComponent->GetMainType(), pComponent->GetSubType(), pData, sx, sy,
                                                 sw, sh))
                continue;
            if (!Overlap(nX, nY, nWidth, nHeight, sx, sy, sw, sh))
                continue;
            // A schedule that is active but not yet due can be ignored on request, which lets an
            // area be judged by the work already under way.
            if ((nFlags & AREA_IGNORE_UNSTARTED) && !pSchedule->IsDue())
                continue;
            clash = {CLASH_SCHEDULE, pSchedule};
            return true;
        }
        for (const CComponentDatabase* pComponent : m_lstComponents.Items<CComponentDatabase>()) {
            int cx = 0, cy = 0, cw = 0, ch = 0;
            // A component that is not finished does not block by itself; the short-circuit also
            // keeps its rectangle from being fetched.
            if (!pComponent->IsFinished() || !GetComponentRect(pComponent->GetMainType(), pComponent->GetSubType(),
                                                               pComponent->GetSpecificData(), cx, cy, cw, ch))
                continue;
            if (Overlap(nX, nY, nWidth, nHeight, cx, cy, cw, ch)) {
                clash = {CLASH_COMPONENT, pComponent};
                return true;
            }
        }
        return false;
    }();
    if (bOccupied && pnFailures)
        ++*pnFailures;
    // Written for a free area as well, so the caller's structure never keeps a clash from an
    // earlier call.
    if (pClash)
        *pClash = clash;
    return bOccupied;
}

// Unlike IsAreaOccupied, this gathers every clash instead of stopping at the first, lists finished
// components before schedules, and has no exemption for schedules that are not due. Each entry is
// allocated with new and appended; entries already in the list stay.
void CGroundDatabase::GetComponentsInArea(int nX, int nY, int nWidth, int nHeight, bool bPitchSurround,
                                          CXList& lstOut) const
{
    const bool bPitch = bPitchSurround
                            ? Overlap(nX, nY, nWidth, nHeight, kSurroundX, kSurroundY, kSurroundW, kSurroundH)
                            : Overlap(nX, nY, nWidth, nHeight, CStadiumTables::kPitchCellX, CStadiumTables::kPitchCellY,
                                      CStadiumTables::kPitchWidthCells, CStadiumTables::kPitchHeightCells);
    if (bPitch)
        lstOut.AddTail(new AREACLASH{CLASH_PITCH, nullptr});
    // However many road cells the area covers, they give a single entry, so both loops stop at the
    // first one.
    bool bRoad = false;
    for (int y = nY; y < nY + nHeight && !bRoad; ++y)
        for (int x = nX; x < nX + nWidth && !bRoad; ++x)
            bRoad = IsRoadCell(x, y);
    if (bRoad)
        lstOut.AddTail(new AREACLASH{CLASH_ROAD, nullptr});
    for (const CComponentDatabase* pComponent : m_lstComponents.Items<CComponentDatabase>()) {
        int cx = 0, cy = 0, cw = 0, ch = 0;
        // The order of the conditions matters: GetComponentRect fills the rectangle that Overlap
        // then reads.
        if (pComponent->IsFinished() && GetComponentRect(pComponent->GetMainType(), pComponent->GetSubType(),
                                                         pComponent->GetSpecificData(), cx, cy, cw, ch) &&
            Overlap(nX, nY, nWidth, nHeight, cx, cy, cw, ch))
            lstOut.AddTail(new AREACLASH{CLASH_COMPONENT, pComponent});
    }
    for (const CComponentScheduleDatabase* pSchedule : m_lstSchedules.Items<CComponentScheduleDatabase>()) {
        const CComponentDatabase* pComponent = pSchedule->GetComponent();
        int sx = 0, sy = 0, sw = 0, sh = 0;
        if (pSchedule->IsActive() && pComponent &&
            GetComponentRect(pComponent->GetMainType(), pComponent->GetSubType(),
                             pSchedule->GetAssociatedComponentSpecificData(), sx, sy, sw, sh) &&
            Overlap(nX, nY, nWidth, nHeight, sx, sy, sw, sh))
            lstOut.AddTail(new AREACLASH{CLASH_SCHEDULE, pSchedule});
    }
}

// Takes one from the lowest quality that still has any left, changing the caller's table. With {0,
// 4, 4} the first four calls return 1, the next four 2, and later calls fall back to 2.
int CGroundDatabase::GetNextQualityValueFromTable(int* pnTable)
{
    for (int q = 0; q < 3; ++q)
        if (pnTable[q] > 0) {
            --pnTable[q];
            return q;
        }
    DebugLog(1, "[CGroundDatabase::GetNextQualityValueFromTable] There were no values in the table that could be "
                "used, returning luxury.");
    return 2;
}

// A ground without an owner belongs to the country that names it as its national ground. The
// result can be null, and the callers each choose their own fallback for that.
CCountryDatabase* CGroundDatabase::GetClimateCountry() const
{
    if (m_pOwner)
        return m_pOwner->GetCountry();
    if (!m_pDatabaseHandler)
        return nullptr;
    for (CCountryDatabase* pCountry : m_pDatabaseHandler->GetCountries().Items<CCountryDatabase>())
        if (pCountry->GetNationalGroundID() == m_wID)
            return pCountry;
    return nullptr;
}

// Works in one of two ways: from the stored stand layout if there is one, otherwise from the
// capacity and the size table. Both ways then look up costs, add the stands and share out the
// seats.
void CGroundDatabase::GenerateGroundStadiums()
{
    if (!m_pDatabaseHandler)
        return;
    // Number of stands of each quality, eight in all for the eight sides. As the lower qualities
    // are used up first, {6, 2, 0} gives quality 0 to the first six sides in the order and 1 to
    // the last two corners.
    int anQuality[3];
    if (m_pOwner && m_pOwner->GetClubRating() >= 90) {
        // The leading clubs play in luxury all round.
        anQuality[0] = 0, anQuality[1] = 0, anQuality[2] = 8;
    } else if (m_nCapacity >= 25000) {
        anQuality[0] = 0, anQuality[1] = 4, anQuality[2] = 4;
    } else if (m_nCapacity < 10000) {
        anQuality[0] = 6, anQuality[1] = 2, anQuality[2] = 0;
    } else {
        anQuality[0] = 4, anQuality[1] = 4, anQuality[2] = 0;
    }
    const bool bFromLayout = m_dwStandLayout != 0;
    // Small grounds without a layout stop getting stands once those built cover the capacity; all
    // others go through every side.
    const bool bLimited = !bFromLayout && m_nCapacity < 17800;
    bool bRoofAll = false;
    if (!bFromLayout) {
        // One draw settles the roofs of the whole ground. A ground without a country is treated as
        // climate 0, with a chance of 80 in 100. No random number is used when a layout exists.
        const CCountryDatabase* pCountry = GetClimateCountry();
        const int nClimate = pCountry ? pCountry->GetClimate() : 0;
        const int nChance = nClimate == 0 ? 80 : nClimate == 1 ? 50 : 10;
        bRoofAll = plat::rand() % 100 < nChance;
    }
    int64_t nRemaining = m_nCapacity;
    for (int nSide : s_anSideOrder) {
        if (nSide < 0 || nSide >= STAND_SIDES) {
            DebugLog(1, "[CGroundDatabase::GenerateGroundStadiums] Unknown stadium position!");
            continue;
        }
        if (bLimited && nRemaining < 1)
            break;
        int nKind = 0, nSize = 0;
        bool bRoof = bRoofAll;
        // Taken before it is known whether this side gets a stand, so a side left empty by the
        // layout still uses up one quality from the table.
        const int nQuality = GetNextQualityValueFromTable(anQuality);
        if (bFromLayout) {
            // Each side has four bits: side 3 is read from bits 12 to 15. Zero means no stand, and
            // values above 10 are passed over as well.
            const int nValue = static_cast<int>((m_dwStandLayout >> (4 * nSide)) & 0xF);
            if (nValue == 0 || nValue > 10)
                continue;
            // Values run through the sizes each tier is built in (0-2, 1-3,
            // 4-5, 4-5): the higher a value within its tier, the deeper the
            // stand. A stand of two or three tiers is never of size 0 or 3,
            // which have no composite type and so no sections to sell.
            static const int s_anGroupStart[4] = {1, 4, 7, 9};
            static const int s_anFirstSize[4] = {0, 1, 4, 4};
            nKind = nValue <= 3 ? 0 : nValue <= 6 ? 1 : nValue <= 8 ? 2 : 3;
            // Value 8 falls in the third group, so the size is 4 + 8 - 7 = 5 with kind 2.
            nSize = std::min(5, s_anFirstSize[nKind] + nValue - s_anGroupStart[nKind]);
            bRoof = (m_byRoofLayout >> nSide) & 1;
        } else {
            const STADIUMSIZETABLERECORD* pSize =
                m_pDatabaseHandler->GetStadiumSizeTableRecord(1, nQuality, static_cast<uint32_t>(m_nCapacity));
            // The lookup failing ends the method at once, so the seats, sorting and totals below
            // are not reached. A missing stand row further down costs only the one side.
            if (!pSize) {
                DebugLog(1, "[CGroundDatabase::GenerateGroundStadiums] No stand size for ground %u", m_wID);
                return;
            }
            nKind = pSize->byKind;
            nSize = pSize->bySize;
        }
        const STANDTABLERECORD* pStand = m_pDatabaseHandler->GetStandTableRecord(nSide, nKind, nSize, nQuality);
        if (!pStand) {
            DebugLog(1, "[CGroundDatabase::GenerateGroundStadiums] No stand row for ground %u side %d", m_wID, nSide);
            continue;
        }
        auto* pComponent = new CComponentDatabase(COMPONENT_STAND, m_wID);
        pComponent->SetSubType(static_cast<uint8_t>(nKind));
        uint8_t* pData = pComponent->GetSpecificData();
        pData[STAND_QUALITY] = static_cast<uint8_t>(nQuality);
        pData[STAND_SIDE] = static_cast<uint8_t>(nSide);
        pData[STAND_SIZE] = static_cast<uint8_t>(nSize);
        // Stored as quality plus one so that 0 can mean no roof; the adjustment lookup below takes
        // the one off again.
        pData[STAND_ROOF] = bRoof ? static_cast<uint8_t>(nQuality + 1) : 0;
        // Summed in 64 bits so that the parts cannot overflow the total before it is brought back
        // to 32 bits.
        int64_t nCost = pStand->dwMonthlyMaintenance;
        // Each part starts at its minimum count and adds its own upkeep: a minimum of 2 at 50 per
        // unit adds 100. A part without a row adds nothing.
        for (int nPart = 0; nPart < 3; ++nPart) {
            const STANDPARTTABLERECORD* pPart = m_pDatabaseHandler->GetStandPartTableRecord(nSide, nKind, nSize, nPart);
            if (!pPart)
                continue;
            pData[STAND_PARTS + nPart] = pPart->byMinimumCount;
            nCost += static_cast<int64_t>(pPart->byMinimumCount) * pPart->dwMonthlyMaintenancePerUnit;
        }
        if (bRoof) {
            const STANDADJUSTMENTTABLERECORD* pRoof =
                m_pDatabaseHandler->GetStandAdjustmentTableRecord(nSide, nKind, nSize, pData[STAND_ROOF] - 1);
            if (pRoof) {
                // The sign in the table is dropped, so a roof always lowers the upkeep: 10 and -10
                // both turn 1000 into 900. This comes after the parts so that the reduction covers
                // them too.
                const int nPercent = std::abs(static_cast<int>(pRoof->chMaintenancePercent));
                nCost -= static_cast<int64_t>(nPercent * 0.01 * static_cast<double>(nCost));
            }
        }
        pComponent->SetValue(pStand->dwCost);
        pComponent->SetMaintenanceCost(static_cast<uint32_t>(nCost < 0 ? 0 : nCost));
        pComponent->SetGround(this);
        AddComponent(pComponent);
        if (bLimited)
            nRemaining -= pStand->dwCapacity;
    }
    // Done once all stands are in the list, because the share of each depends on the combined
    // weight of all of them.
    DistributeSeats();
    SortComponents();
    RecalculateTotals();
}

void CGroundDatabase::DistributeSeats()
{
    int nWeight = 0;
    CComponentDatabase* pLast = nullptr;
    for (CComponentDatabase* pComponent : m_lstComponents.Items<CComponentDatabase>()) {
        if (!pComponent->IsStand())
            continue;
        pLast = pComponent;
        if (pComponent->IsFinished())
            nWeight += SideWeight(pComponent->GetStandSide());
    }
    // Without a stand there is nobody to take the remainder, and without weight the division below
    // would be by zero.
    if (!pLast || nWeight == 0)
        return;
    const int nCapacity = m_nCapacity < 0 ? 0 : m_nCapacity;
    int nGiven = 0;
    for (CComponentDatabase* pComponent : m_lstComponents.Items<CComponentDatabase>()) {
        if (!pComponent->IsStand())
            continue;
        // The cast cuts off fractions, so the shares can add up to less than the capacity. For
        // 10000 seats and weight 18 the weights 4, 3 and 1 get 2222, 1666 and 555, which over
        // eight stands makes 9996.
        const int nSeats = static_cast<int>(static_cast<double>(nCapacity) / nWeight *
                                            SideWeight(pComponent->GetStandSide()));
        pComponent->SetStandSeats(nSeats);
        nGiven += nSeats;
    }
    // The last stand in the list takes the difference, 4 seats in that example, so that the seats
    // add up to exactly the capacity.
    pLast->SetStandSeats(pLast->GetStandSeats() + nCapacity - nGiven);
}

void CGroundDatabase::GenerateGroundFacilities()
{
    if (!m_pDatabaseHandler)
        return;
    // A new ground has one of each facility kind, in its smallest size.
    int nKinds = 0;
    const CStadiumTables::NewFacility* pToBuild = m_pDatabaseHandler->Stadium().GetNewGroundFacilities(nKinds);
    // The result is ignored: a facility that finds no place is left out and the next one is tried.
    for (int i = 0; i < std::min(nKinds, FACILITIES_TO_BUILD); ++i)
        PlaceNewFacility(pToBuild[i].byKind, pToBuild[i].bySize);
    const CCountryDatabase* pCountry = GetClimateCountry();
    // With no country this is -1, not 0 as for the roofs, and the weather items are then not
    // created.
    const int nClimate = pCountry ? pCountry->GetClimate() : -1;
    const int nRatingByte = !m_pOwner || m_pOwner->GetClubRating() >= 85 ? 1 : 0;
    // Chances of the weather items by climate 0, 1, 2.
    static const int s_anChance[3][3] = {{80, 50, 10}, {50, 80, 10}, {10, 50, 80}};
    for (int nSubType = 12; nSubType <= 16; ++nSubType) {
        int nData = 0;
        bool bCreate = true;
        // These two are created on every ground and record the rating byte instead of depending on
        // the climate.
        if (nSubType == 13 || nSubType == 14) {
            nData = nRatingByte;
        } else {
            const int nRow = nSubType == 12 ? 0 : nSubType == 15 ? 1 : 2;
            bCreate = nClimate >= 0 && nClimate <= 2;
            // The game's draw is still taken, so that every later draw of the
            // game stays where it was.
            if (bCreate) {
                static_cast<void>(plat::rand());
                // Subtype 12 in climate 1 has a chance of 50, so it is built where the ground's
                // own number is 0 to 49.
                bCreate = OwnFeatureChance(m_wID, nSubType) < s_anChance[nRow][nClimate];
            }
        }
        if (!bCreate)
            continue;
        auto* pItem = new CComponentDatabase(COMPONENT_PITCH_ITEM, m_wID);
        pItem->SetSubType(static_cast<uint8_t>(nSubType));
        pItem->GetSpecificData()[0] = static_cast<uint8_t>(nData);
        // A missing cost row does not stop the item; it is added without a value or upkeep being
        // set here.
        if (const FACILITYTABLERECORD* pRow = m_pDatabaseHandler->GetExtraFacilityTableRecord(nSubType, nData)) {
            pItem->SetValue(pRow->dwCost);
            pItem->SetMaintenanceCost(pRow->dwMonthlyMaintenance);
        }
        pItem->SetGround(this);
        AddComponent(pItem);
    }
    SortComponents();
    RecalculateTotals();
}

// Draws random positions until one is free and next to a road, and gives up after 1025 rejected
// draws. A missing table row or an unknown footprint returns false before any random number is
// used.
bool CGroundDatabase::PlaceNewFacility(int nKind, int nSize)
{
    const FACILITYCOMPONENTTABLERECORD* pShape =
        CDatabaseHandler::GetFacilityComponentTableRecordFromTypeAndSize(nKind, nSize);
    const FACILITYTABLERECORD* pRow = m_pDatabaseHandler->GetFacilityTableRecord(nKind, nSize);
    int nW = 0, nH = 0;
    if (!pShape || !pRow || !GetFacilityFootprint(pShape->byFootprint, nW, nH))
        return false;
    uint8_t abyData[COMPONENT_FACILITY_DATA] = {static_cast<uint8_t>(nSize), pShape->byFootprint, 0, 0};
    // Every draw asks the same question of the same ground, so the cells it
    // may not cover are marked once: a draw then tests a word a row instead
    // of walking the plan's cells and every part of the ground. A draw lies
    // wholly inside the plan, where a cell marked is exactly a clash that
    // IsAreaOccupied(AREA_PITCH_SURROUND | AREA_INSIDE_PLAN) would find.
    static const FIXEDBLOCKS s_fixed;
    PlanRow anBlocked[kPlanH];
    std::copy(std::begin(s_fixed.anRows), std::end(s_fixed.anRows), anBlocked);
    bool bMarked = true;
    for (const CComponentScheduleDatabase* pSchedule : m_lstSchedules.Items<CComponentScheduleDatabase>()) {
        const CComponentDatabase* pComponent = pSchedule->GetComponent();
        int sx = 0, sy = 0, sw = 0, sh = 0;
        if (pSchedule->IsActive() && pComponent &&
            GetComponentRect(pComponent->GetMainType(), pComponent->GetSubType(),
                             pSchedule->GetAssociatedComponentSpecificData(), sx, sy, sw, sh))
            bMarked = MarkRect(anBlocked, sx, sy, sw, sh) && bMarked;
    }
    for (const CComponentDatabase* pComponent : m_lstComponents.Items<CComponentDatabase>()) {
        int cx = 0, cy = 0, cw = 0, ch = 0;
        if (pComponent->IsFinished() && GetComponentRect(pComponent->GetMainType(), pComponent->GetSubType(),
                                                         pComponent->GetSpecificData(), cx, cy, cw, ch))
            bMarked = MarkRect(anBlocked, cx, cy, cw, ch) && bMarked;
    }
    const PlanRow nFootprintBits = (PlanRow{1} << nW) - 1;
    const auto IsTaken = [&](int nX, int nY) {
        // If any rectangle could not be expressed as cells, each draw falls back to the full test
        // so that the outcome stays the same.
        if (!bMarked)
            return IsAreaOccupied(nX, nY, nW, nH, AREA_PITCH_SURROUND | AREA_INSIDE_PLAN, nullptr, nullptr);
        PlanRow nAny = 0;
        // Shifting by nX brings the footprint's first column to bit 0. With nX 10 and width 3 the
        // mask is 7, and a blocked column 11 shows up as bit 1.
        for (int y = nY; y < nY + nH; ++y)
            nAny |= anBlocked[y] >> nX;
        return (nAny & nFootprintBits) != 0;
    };
    int nFailures = 0;
    for (;;) {
        if (nFailures >= kRoadFailureLimit) {
            const CCountryDatabase* pCountry = GetClimateCountry();
            DebugLog(1,
                     "[CGroundDatabase::GenerateGroundFacilities] Facility Position Failure: Owner Club %s, Country %s, "
                     "Ground Name %s, Capacity %d",
                     m_pOwner ? m_pOwner->GetName() : "", pCountry ? pCountry->GetName() : "", m_szName, m_nCapacity);
            return false;
        }
        // The remainder keeps x at most kPlanW - nW - 1, so the last column is never covered and
        // the right-hand neighbour exists; rows work the same way. Each attempt takes exactly two
        // random numbers, x first, and changing that would shift every later draw.
        abyData[FACILITY_X] = static_cast<uint8_t>(plat::rand() % (kPlanW - nW));
        abyData[FACILITY_Y] = static_cast<uint8_t>(plat::rand() % (kPlanH - nH));
        if (!IsFacilityPositionValid(abyData)) {
            ++nFailures;
            continue;
        }
        if (IsTaken(abyData[FACILITY_X], abyData[FACILITY_Y])) {
            ++nFailures;
            continue;
        }
        // CheckIfFacilityComponentNearRoad's cells, read from the road rows:
        // a draw's neighbours all lie inside the plan.
        const int x0 = abyData[FACILITY_X], y0 = abyData[FACILITY_Y];
        const int x1 = x0 + nW - 1, y1 = y0 + nH - 1;
        // The edge conditions have to stay equal to those in CheckIfFacilityComponentNearRoad, or
        // new grounds would follow another rule than that method.
        const bool bNear = (x0 > 0 && (s_fixed.IsRoad(x0 - 1, y0) || s_fixed.IsRoad(x0 - 1, y1))) ||
                           (y0 > 0 && (s_fixed.IsRoad(x0, y0 - 1) || s_fixed.IsRoad(x1, y0 - 1))) ||
                           (x1 < kPlanW - 2 && (s_fixed.IsRoad(x1 + 1, y0) || s_fixed.IsRoad(x1 + 1, y1))) ||
                           (y1 < kPlanH - 2 && (s_fixed.IsRoad(x1, y1 + 1) || s_fixed.IsRoad(x0, y1 + 1)));
        if (bNear)
            break;
        ++nFailures;
    }
    // Allocated only after a place has been found, so the failing paths above have nothing to
    // release.
    auto* pFacility = new CComponentDatabase(COMPONENT_FACILITY, m_wID);
    pFacility->SetSubType(static_cast<uint8_t>(nKind));
    pFacility->SetSpecificData(abyData);
    pFacility->SetValue(pRow->dwCost);
    pFacility->SetMaintenanceCost(pRow->dwMonthlyMaintenance);
    pFacility->SetGround(this);
    AddComponent(pFacility);
    return true;
}
