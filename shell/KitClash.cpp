/*
 * Decides whether the away side changes kit by comparing colours in pairs. The club overload turns
 * two club records into three kits and hands them to the kit overload, which calls
 * AreKitColoursClose for each pair. That test splits both colours into channels, classes them and
 * picks a threshold by class. Nothing is stored between calls.
 */
#include "shell/KitClash.h"

#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "shell/CGameTitlebar.h"

#include <cstdlib>

namespace {

constexpr int kGrey = 3;
constexpr int kGreyLevels = 201;
constexpr int kGreySpread = 50;
constexpr int kSameClassDistance = 100;
constexpr int kOtherClassDistance = 190;

struct Channels {
    int an[3];  // blue, green, red
};

// The order matters: ColourClass returns an index into this array, and AreKitColoursClose uses it
// to pick the channel to compare.
Channels Split(COLORREF cr) { return {{plat::GetBValue(cr), plat::GetGValue(cr), plat::GetRValue(cr)}}; }

int ColourClass(const Channels& c)
{
    if (c.an[0] == c.an[1] && c.an[1] == c.an[2])
        return kGrey;
    int nClass = 0;
    // With >= a tie moves to the later channel: blue 10, green 200, red 200 gives class 2.
    for (int i = 1; i < 3; ++i)
        if (c.an[i] >= c.an[nClass])
            nClass = i;
    return nClass;
}

bool IsPlain(uint8_t byPattern) { return byPattern <= 1; }

KITCOLOURS ClubKit(const CClubDatabase* pClub, bool bAway)
{
    // Each kit takes two colour bytes, shirt then second colour: bytes 0 and 1 for the first kit,
    // 2 and 3 for the away kit.
    const int nFirstByte = bAway ? 2 : 0;
    return {CGameTitlebar::GetKitColour(pClub->m_abyAttributes[nFirstByte]),
            CGameTitlebar::GetKitColour(pClub->m_abyAttributes[nFirstByte + 1]), GetKitDesign(*pClub, bAway)};
}

}  // namespace

bool AreKitColoursClose(COLORREF crFirst, COLORREF crSecond, int* pnDistance)
{
    const Channels a = Split(crFirst);
    const Channels b = Split(crSecond);
    const int nClassA = ColourClass(a);
    const int nClassB = ColourClass(b);
    int nDistance = 0;
    bool bClose = false;
    if (nClassA == kGrey && nClassB == kGrey) {
        bClose = std::abs(a.an[0] - b.an[0]) < kGreyLevels;
    } else if (nClassA == kGrey || nClassB == kGrey) {
        // Only the colour's own spread counts here, not how light the grey is.
        const Channels& c = nClassA == kGrey ? b : a;
        bClose = std::abs(c.an[0] - c.an[1]) <= kGreySpread && std::abs(c.an[1] - c.an[2]) <= kGreySpread &&
                 std::abs(c.an[0] - c.an[2]) <= kGreySpread;
    } else if (nClassA == nClassB) {
        // The other two channels are ignored: reds of 220 and 130 differ by 90 and are close.
        nDistance = std::abs(a.an[nClassA] - b.an[nClassA]);
        bClose = nDistance < kSameClassDistance;
    } else {
        for (int i = 0; i < 3; ++i)
            nDistance += std::abs(a.an[i] - b.an[i]);
        bClose = nDistance < kOtherClassDistance;
    }
    if (pnDistance)
        *pnDistance = nDistance;
    return bClose;
}

bool ShouldWearAwayKit(const KITCOLOURS& home, const KITCOLOURS& awayHome, const KITCOLOURS& awayAway)
{
    // The same shirt and pattern settle it at once, without looking at the away kit.
    if (home.crShirt == awayHome.crShirt && home.byPattern == awayHome.byPattern)
        return true;
    bool bChange = false;
    bool bComparedDistances = false;
    if (AreKitColoursClose(home.crShirt, awayHome.crShirt)) {
        if (!AreKitColoursClose(home.crShirt, awayAway.crShirt)) {
            bChange = true;
        } else {
            bComparedDistances = true;
            int nAwayShirtDistance = 0;
            int nFirstShirtDistance = 0;
            AreKitColoursClose(awayAway.crShirt, home.crShirt, &nAwayShirtDistance);
            AreKitColoursClose(awayHome.crShirt, home.crShirt, &nFirstShirtDistance);
            // Both shirts are close to the home shirt, so the farther one wins; equal distances
            // keep the first kit.
            bChange = nAwayShirtDistance > nFirstShirtDistance;
        }
    }
    if (IsPlain(awayHome.byPattern) && IsPlain(home.byPattern))
        return bChange;
    bool bClose = false;
    // One side is patterned by now, so if the away side's first kit is plain, the home second
    // colour is the one to test.
    if (IsPlain(awayHome.byPattern))
        bClose = AreKitColoursClose(home.crSecond, bComparedDistances ? awayAway.crShirt : awayHome.crShirt);
    else
        bClose = AreKitColoursClose(home.crShirt, awayHome.crSecond);
    if (!bClose)
        return false;
    return !AreKitColoursClose(home.crShirt, awayAway.crShirt);
}

bool ShouldWearAwayKit(const CClubDatabase* pHome, const CClubDatabase* pAway)
{
    if (!pHome || !pAway)
        return false;
    return ShouldWearAwayKit(ClubKit(pHome, false), ClubKit(pAway, false), ClubKit(pAway, true));
}
