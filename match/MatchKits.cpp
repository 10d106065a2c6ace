/*
 * Turns club colours into the recolouring entries, mask names and name codes that the texture
 * manager needs for players, officials and crowd. For a player, the kit choice gives the shirt
 * colours, a kit builder appends slot entries and then a skin entry to a ColourRecord and returns
 * the mask, and the mask and record are loaded as a texture onto which the number is drawn. The
 * two player builders append to the record they are given, while the officials' builders empty it
 * first. For the crowd, one function decides a stand segment's density and seating, and another
 * hands these and the club's colours to the texture manager.
 */
#include "match/MatchKits.h"

#include "match/CMatchEngine.h"
#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "shell/CGameTitlebar.h"
#include "shell/KitClash.h"
#include "match/CMatchEngineStadium.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct SLOTENTRY {
    uint16_t wKey, wRange;
};
// One paintable part of a mask: the hue, saturation and lightness its palette entries stand at,
// and the key and range pairs copied into a record's first and span. Only the first nEntries pairs
// count.
struct COLOURSLOT {
    float afReference[3];
    int nEntries;
    SLOTENTRY aEntries[4];
};
// Slot 0 has a reference and no entries.
constexpr COLOURSLOT kSlots[9] = {
    {{0, 255, 173}, 0, {}},
    {{37, 255, 220}, 1, {{108, 5}}},
    {{213, 255, 250}, 2, {{11, 17}, {255, 0}}},
    {{157, 250, 250}, 3, {{49, 19}, {70, 12}, {84, 7}}},
    {{64, 255, 74}, 4, {{0, 2}, {84, 0}, {88, 0}, {92, 0}}},
    {{97, 159, 160}, 1, {{92, 15}}},
    {{0, 203, 160}, 1, {{250, 5}}},
    {{200, 223, 48}, 1, {{28, 16}}},
    {{0, 203, 160}, 1, {{248, 1}}},
};

// Skin tone shifts in per cent (hue, saturation, lightness); tones above 6
// take tone 6's.
constexpr int kSkinShifts[7][3] = {{37, -29, 8}, {-65, 47, -10}, {-70, -30, 0}, {0, -100, -25},
                                   {33, -44, 25}, {0, -100, 30}, {-65, 47, -10}};
// Replaces tone 4's row of the table when the Black mask is used; the values equal those of tone
// 2.
constexpr int kBlackToneFourShift[3] = {-70, -30, 0};
constexpr uint16_t kSkinKey = 29, kSkinRange = 18;
// Entry positions run from 0 to 14; slot entries that would go beyond are dropped.
constexpr int kMaxEntries = 15;
constexpr uint32_t kWhite = 0xFFFFFF;

// Two kit colours within this on every channel count as the same shirt.
constexpr int kGoalkeeperNear = 20;

struct MASKNAMES {
    const char* pszNormal;
    const char* pszBlack;
    const char* pszItalian;
};
constexpr MASKNAMES kMasks[6] = {
    {"Mask_Sleeves.bmp", "Mask_Black_Sleeves.bmp", "Mask_Italian_Sleeves.bmp"},
    {"Master_Mask.bmp", "Master_Black_Mask.bmp", "Master_Italian_Mask.bmp"},
    {"Mask_Horizontal.bmp", "Mask_Black_Horizontal.bmp", "Mask_Italian_Horizontal.bmp"},
    {"Mask_Verticle.bmp", "Mask_Black_Verticle.bmp", "Mask_Italian_Verticle.bmp"},
    {"Mask_Checkers.bmp", "Mask_Black_Checkers.bmp", "Mask_Italian_Checkers.bmp"},
    {"Mask_Half.bmp", "Mask_Black_Half.bmp", "Mask_Italian_Half.bmp"},
};

int Channel(uint32_t dwColour, int nShift) { return int((dwColour >> nShift) & 0xFF); }

int ChannelSum(uint32_t dwColour) { return Channel(dwColour, 16) + Channel(dwColour, 8) + Channel(dwColour, 0); }

// Near means that all three channels differ by less than 20: a difference of 19 on each is near,
// while 20 on a single channel is enough to tell the colours apart.
bool IsNear(uint32_t dwFirst, uint32_t dwSecond)
{
    if (dwFirst == dwSecond)
        return true;
    for (int nShift : {16, 8, 0})
        if (std::abs(Channel(dwFirst, nShift) - Channel(dwSecond, nShift)) >= kGoalkeeperNear)
            return false;
    return true;
}

// Measures the colour against the slot's reference and appends the result at the record's current
// count.
void AddSlotColour(uint32_t dwColour, int nSlot, ColourRecord& record)
{
    float afShift[3];
    GetColourSlotShift(dwColour, nSlot, afShift);
    AddColourSlotEntries(afShift, nSlot, record);
}

// Takes a finished shift, so no reference is subtracted, unlike AddSlotColour.
void AddSlotShift(float fHue, float fSaturation, float fLightness, int nSlot, ColourRecord& record)
{
    const float afShift[3] = {fHue, fSaturation, fLightness};
    AddColourSlotEntries(afShift, nSlot, record);
}

}  // namespace

uint32_t GetKitColourRGB(int nIndex)
{
    return SwapRedAndBlue(CGameTitlebar::GetKitColour(nIndex));
}

MATCHKIT GetClubKit(const CClubDatabase& club, bool bAwayKit)
{
    // The home colours are attributes 0 and 1, the away colours 2 and 3.
    const int nFirst = bAwayKit ? 2 : 0;
    MATCHKIT kit;
    kit.dwShirt = GetKitColourRGB(club.m_abyAttributes[nFirst]);
    kit.dwSecond = GetKitColourRGB(club.m_abyAttributes[nFirst + 1]);
    kit.byPattern = GetKitDesign(club, bAwayKit);
    kit.dwFourth = kit.dwSecond;
    kit.dwFifth = kit.dwShirt;
    kit.dwSixth = kit.dwSecond;
    return kit;
}

void GetColourSlotShift(uint32_t dwColour, int nSlot, float afShift[3])
{
    // The bytes are handed over blue first, the reverse of how 0xRRGGBB reads.
    const uint8_t abyBGR[3] = {uint8_t(dwColour & 0xFF), uint8_t(dwColour >> 8 & 0xFF), uint8_t(dwColour >> 16 & 0xFF)};
    RGBToHSL(abyBGR, &afShift[0], &afShift[1], &afShift[2]);
    for (int i = 0; i < 3; ++i) {
        // Scaling comes before the subtraction because the references are on 0..255: a lightness
        // of 1.0 becomes 255, and less slot 2's 250 leaves 5. Slot 9 is used by callers that want
        // the scaled values themselves.
        afShift[i] *= 255.0f;
        if (nSlot >= 0 && nSlot <= 8)
            afShift[i] -= kSlots[nSlot].afReference[i];
    }
}

void AddColourSlotEntries(const float afShift[3], int nSlot, ColourRecord& record, const uint16_t* pwIndex)
{
    if (nSlot < 0 || nSlot > 8)
        return;
    const COLOURSLOT& slot = kSlots[nSlot];
    // With an index, writing starts there and overwrites what the record held: index 2 with slot
    // 3's three entries fills positions 2 to 4 and sets the count to 5, even if it was higher.
    int nAt = pwIndex ? *pwIndex : record.count;
    for (int e = 0; e < slot.nEntries && nAt < kMaxEntries; ++e, ++nAt) {
        record.first[nAt] = slot.aEntries[e].wKey;
        record.span[nAt] = slot.aEntries[e].wRange;
        for (int i = 0; i < 3; ++i)
            record.shift[nAt][i] = int16_t(afShift[i]);
    }
    record.count = uint16_t(nAt);
}

void AddSkinColourEntry(int nPosition, uint8_t bySkinTone, ColourRecord& record, bool bBlack)
{
    // A record already holding 15 entries therefore gets no skin entry and stays as it is.
    if (nPosition < 0 || nPosition >= kMaxEntries)
        return;
    const int* pnShift = bBlack && bySkinTone == 4 ? kBlackToneFourShift : kSkinShifts[bySkinTone < 6 ? bySkinTone : 6];
    record.first[nPosition] = kSkinKey;
    record.span[nPosition] = kSkinRange;
    // Per cent become steps of 255 by integer division, truncated towards zero: -29 gives -7395 /
    // 100 = -73.
    for (int i = 0; i < 3; ++i)
        record.shift[nPosition][i] = int16_t(pnShift[i] * 255 / 100);
    // Callers pass the current count to append; a lower position would cut off the entries after
    // it.
    record.count = uint16_t(nPosition + 1);
}

void GetKitMaskNames(uint8_t byPattern, const char** ppNormal, const char** ppBlack, const char** ppItalian)
{
    // A pattern above 5 falls back to the sleeves masks of pattern 0.
    const MASKNAMES& names = kMasks[byPattern < 6 ? byPattern : 0];
    if (ppNormal)
        *ppNormal = names.pszNormal;
    if (ppBlack)
        *ppBlack = names.pszBlack;
    if (ppItalian)
        *ppItalian = names.pszItalian;
}

int ChooseGoalkeeperColour(uint32_t dwClub1, uint32_t dwClub2, bool bFirstIsReference)
{
    const int nReference = ChannelSum(bFirstIsReference ? dwClub1 : dwClub2);
    int nChoice = -1, nBest = 0;
    for (int i = 0; i < kGoalkeeperCandidates; ++i) {
        const uint32_t dwCandidate = kGoalkeeperColours[i];
        if (IsNear(dwCandidate, dwClub1) || IsNear(dwCandidate, dwClub2))
            continue;
        // Against white (sum 765) and black (sum 0) no candidate is near. Measured from white the
        // distances are 360, 318, 255, 305 and 350, so index 0 wins; measured from black, index 2
        // wins with 510.
        const int nScore = std::abs(ChannelSum(dwCandidate) - nReference);
        // The first candidate not passed over is taken even with a score of 0; the strict
        // comparison then keeps the earlier one on a tie.
        if (nChoice < 0 || nScore > nBest)
            nChoice = i, nBest = nScore;
    }
    // Within 20 of a club colour a candidate is near at most one of them, so
    // two clubs pass over two at most and there is always a choice.
    return nChoice < 0 ? 0 : nChoice;
}

MATCHKITCHOICE ChooseMatchKits(const CClubDatabase& home, const CClubDatabase& away)
{
    MATCHKITCHOICE choice;
    // Must be settled first, since the away shirt that both goalkeeper choices are checked against
    // depends on it.
    choice.bAwayChanges = ShouldWearAwayKit(&home, &away);
    const uint32_t dwHome = GetClubKit(home, false).dwShirt;
    const uint32_t dwAway = GetClubKit(away, choice.bAwayChanges).dwShirt;
    choice.anGoalkeeper[0] = ChooseGoalkeeperColour(dwHome, dwAway, true);
    choice.anGoalkeeper[1] = ChooseGoalkeeperColour(dwHome, dwAway, false);
    return choice;
}

const char* MakeGoalkeeperKit(int nCandidate, uint32_t dwClubSixth, uint8_t bySkinTone, uint8_t byAppearance,
                              ColourRecord& record)
{
    if (nCandidate < 0 || nCandidate >= kGoalkeeperCandidates)
        nCandidate = 0;
    // Candidates pair off from the two ends: 0 with 4 and 1 with 3, while 2 is its own mirror and
    // gives shorts and socks in the shirt's colour.
    const uint32_t dwOther = kGoalkeeperColours[kGoalkeeperCandidates - 1 - nCandidate];
    AddSlotColour(kGoalkeeperColours[nCandidate], 2, record);
    AddSlotColour(dwOther, 5, record);
    AddSlotColour(dwOther, 6, record);
    // The sock trims take the club colour's own values as the shift.
    float afTrim[3];
    GetColourSlotShift(dwClubSixth, 9, afTrim);
    AddColourSlotEntries(afTrim, 1, record);
    const bool bBlack = byAppearance >= 3;
    // The skin goes last because its position is the count reached by the slot entries, here 5
    // when the record came in empty.
    AddSkinColourEntry(record.count, bySkinTone, record, bBlack);
    return bBlack ? "Master_Black_Mask.bmp" : "Master_Mask.bmp";
}

const char* MakeOutfieldKit(const MATCHKIT& kit, uint8_t bySkinTone, uint8_t byAppearance, ColourRecord& record)
{
    // Each colour has its fixed slot: shirt 2, second colour 3, socks 6, shorts 5 and sock trims
    // 1. Together they add eight entries, and the skin makes a ninth.
    AddSlotColour(kit.dwShirt, 2, record);
    AddSlotColour(kit.dwSecond, 3, record);
    AddSlotColour(kit.dwFifth, 6, record);
    AddSlotColour(kit.dwFourth, 5, record);
    AddSlotColour(kit.dwSixth, 1, record);
    const char *pszNormal, *pszBlack, *pszItalian;
    GetKitMaskNames(kit.byPattern, &pszNormal, &pszBlack, &pszItalian);
    const bool bBlack = byAppearance == 3 || byAppearance == 4;
    AddSkinColourEntry(record.count, bySkinTone, record, bBlack);
    // Appearance 0 takes the normal mask, 3 and 4 the Black one and all others the Italian one;
    // goalkeepers use the Black mask from 3 upwards and have no Italian one.
    return byAppearance == 0 ? pszNormal : bBlack ? pszBlack : pszItalian;
}

void MakeRefereeKit(ColourRecord& record)
{
    record = ColourRecord{};
    AddSlotShift(-199, -255, -43, 7, record);
    AddSlotShift(-43, -255, -235, 2, record);
    AddSlotShift(-128, -255, -144, 5, record);
    AddSlotColour(kWhite, 6, record);
    AddSlotColour(kWhite, 3, record);
    AddSlotShift(-29, -255, -231, 1, record);
    // This must stay the last entry, because MakeSecondAssistantKit removes exactly one entry to
    // replace it.
    AddSlotColour(0x00FFFF, 8, record);
}

void MakeSecondAssistantKit(ColourRecord& record)
{
    MakeRefereeKit(record);
    // Slot 8 has a single entry, so stepping the count back once drops the cyan and lets the blue
    // take its position.
    --record.count;
    AddSlotColour(0x0000FF, 8, record);
}

void MakePhysioKit(ColourRecord& record)
{
    record = ColourRecord{};
    AddSlotShift(-199, -255, -43, 7, record);
    AddSlotColour(0x00FF00, 5, record);
    AddSlotColour(0x00FF00, 2, record);
    AddSlotColour(kWhite, 6, record);
    AddSlotColour(kWhite, 3, record);
    AddSlotColour(kWhite, 1, record);
}

int GetShirtNumber(const CPlayerDatabase& player, int nSquadPosition)
{
    const CClubDatabase* pClub = player.GetCurrentClub();
    // The chain of tests covers a player without a club and a club without a division; both show
    // the squad position.
    const bool bNumbers = pClub && pClub->m_pDivision && pClub->m_pDivision->m_bySquadNumbers;
    // A player still without a number shows his place rather than a 0.
    return bNumbers && player.m_bySquadNumber != 0 ? player.m_bySquadNumber : nSquadPosition + 1;
}

int GetShirtNumberPictures(int nNumber, std::string asNames[2])
{
    // Reducing first means 105 becomes 5 and uses the single-digit picture, and 100 shows a 0.
    nNumber = std::abs(nNumber) % 100;
    char szName[16];
    if (nNumber < 10) {
        std::snprintf(szName, sizeof szName, "-%d-.bmp", nNumber);
        asNames[0] = szName;
        return 1;
    }
    std::snprintf(szName, sizeof szName, "%d-.bmp", nNumber / 10);
    asNames[0] = szName;
    std::snprintf(szName, sizeof szName, "-%d.bmp", nNumber % 10);
    asNames[1] = szName;
    return 2;
}

uint16_t LoadKitTexture(CTextureManager& textures, const char* pszMask, const ColourRecord& record)
{
    return textures.LoadTexture(pszMask, 1, &record);
}

uint16_t DrawShirtNumber(CTextureManager& textures, uint16_t wTexture, int nNumber)
{
    // A missing texture passes straight through, so the result of a load can be handed on
    // unchecked.
    if (wTexture == NO_TEXTURE)
        return wTexture;
    std::string asNames[2];
    const int nPictures = GetShirtNumberPictures(nNumber, asNames);
    // Both digits go onto the same texture, tens first: 23 draws "2-.bmp" and then "-3.bmp".
    for (int i = 0; i < nPictures; ++i)
        textures.ReplaceTexture(wTexture, asNames[i].c_str(), nullptr);
    return wTexture;
}

void AddCrowdShirtEntries(bool bShirts, ColourRecord& record, const CClubDatabase& club)
{
    record = ColourRecord{};
    if (!bShirts)
        return;
    const float afReference[3] = {76, 165, 85};
    float afShift[3];
    // Slot 9 leaves the scaled colour as it is; the crowd's own reference is subtracted in the
    // loop instead.
    GetColourSlotShift(GetKitColourRGB(club.m_abyAttributes[0]), 9, afShift);
    constexpr SLOTENTRY kKeys[] = {{105, 5}, {113, 69}, {184, 0}, {191, 0}, {195, 0}, {197, 0}, {202, 0}};
    for (const SLOTENTRY& key : kKeys) {
        // The record was emptied above, so the seven keys fill positions 0 to 6 and need no bound
        // check.
        const uint16_t j = record.count++;
        record.first[j] = key.wKey;
        record.span[j] = key.wRange;
        for (int i = 0; i < 3; ++i)
            record.shift[j][i] = int16_t(afShift[i] - afReference[i]);
    }
}

void AddCrowdScarfEntries(ColourRecord& record, const CClubDatabase& club)
{
    const float afReference[3] = {213, 119, 131};
    float afShift[3];
    GetColourSlotShift(GetKitColourRGB(club.m_abyAttributes[0]), 9, afShift);
    constexpr SLOTENTRY kKeys[] = {{8, 1}, {12, 21}, {37, 1}, {40, 7}};
    for (const SLOTENTRY& key : kKeys) {
        // Scarf entries are appended to what the record holds, so this stops at the limit; after
        // the shirts they take positions 7 to 10.
        if (record.count >= kMaxEntries)
            return;
        const uint16_t j = record.count++;
        record.first[j] = key.wKey;
        record.span[j] = key.wRange;
        for (int i = 0; i < 3; ++i)
            record.shift[j][i] = int16_t(afShift[i] - afReference[i]);
    }
}

float GetCrowdFill(uint32_t dwAttendance, uint32_t dwCapacity)
{
    // A ground without a capacity figure is taken as full rather than divided by.
    if (dwCapacity == 0)
        return 1.0f;
    // 15000 in a ground for 20000 gives about 0.75; an attendance above capacity is held at 1.
    const float fFill = float(dwAttendance) * (100.0f / float(dwCapacity)) / 100.0f;
    return fFill < 1.0f ? fFill : 1.0f;
}

bool IsHomeCrowdRow(int nRow, bool bHomeGround) { return nRow >= 0 && nRow <= (bHomeGround ? 6 : 3); }

STANDCROWD ChooseStandCrowd(const CComponentDatabase& stand, int nSegment, float fFill, bool bHomeGround)
{
    STANDCROWD crowd;
    // At least one row is assumed, which also keeps the seat division below from dividing by zero.
    crowd.nRows = stand.GetNumberOfTiers() > 0 ? stand.GetNumberOfTiers() : 1;
    crowd.bSeated = stand.GetSubType() >= 1;
    // The away supporters get the segments beyond the home club's share of
    // the ring: all but the last at its own ground, half of it elsewhere.
    crowd.bHomeColours = IsHomeCrowdRow(nSegment, bHomeGround);
    const int nSeatsPerRow = stand.GetStandSeats() / crowd.nRows;
    // Held at 65535 before the narrowing, so a huge stand does not wrap round to a small row.
    const auto wSeats = uint16_t(nSeatsPerRow < 0xFFFF ? nSeatsPerRow : 0xFFFF);
    // The density comes from seats and spectators per row: 1000 seats on 3 tiers make 333 a row,
    // and a fill of 0.75 puts 249 in them. The product fits 16 bits as long as the fill stays
    // within 0..1.
    crowd.byDensityCode = CMatchEngineStadium::GetCrowdDensityCode(wSeats, uint16_t(float(wSeats) * fFill));
    return crowd;
}

void ApplyStandCrowd(CTextureManager& textures, const STANDCROWD& crowd, const CClubDatabase& club)
{
    // The code becomes a single character, which is a digit only for codes 0 to 9.
    textures.SetNameCode('A', char('0' + crowd.byDensityCode));
    textures.SetNameCode('S', crowd.bSeated ? '1' : '0');
    ColourRecord colours;
    // Shirts go first because that call empties the record; in the other order the scarf entries
    // would be lost.
    AddCrowdShirtEntries(true, colours, club);
    AddCrowdScarfEntries(colours, club);
    // Each tier up to the third gets the same colours, and tiers beyond that set no slot. The
    // segment's bHomeColours is not read here: the colours are those of the club passed in.
    for (int nRow = 0; nRow < crowd.nRows && nRow < kCrowdColourSlots; ++nRow)
        textures.SetColourSlot(&colours, uint8_t(nRow));
}
