// Formation files (".pdt" shipped, ".ct" the player's), free-kick (".frk")
// and corner (".crn") sets, their conversion into match units and the
// human's line-up operations.
#include "world/humans/CSaveGame.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CTacticsFileManager.h"
#include "world/root/MatchRecords.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "world/cups/CCupBook.h"
#include "world/cups/CupStructureTable.h"

namespace {

// Moves the human's formation and set pieces between disk, the working copies in this record and
// the match's units, and keeps the team sheet in step with them. Files are read into scratch data
// and replace the working copy once the whole file has passed. The sheet's first eleven places run
// parallel to the working entries and blocks, so code that reorders one has to reorder the others.
// PickTeam fills the sheet automatically, the edit methods change it by hand, and GetMatchSheet
// derives the players for one match from it.
constexpr int kMatchUnits = 25;
constexpr int kOrders = 16;
// The pitch in grid units; a block's value is no larger than its length.
constexpr int32_t kPitchLength = 400;
// At 25 match units per grid unit the pitch becomes 10000 by 7500.
constexpr int32_t kPitchWidth = 300;

// Both edges count as on the pitch: a length of 0 or 400 passes, 401 does not.
bool IsOnPitch(const int32_t (&an)[2])
{
    return an[0] >= 0 && an[0] <= kPitchLength && an[1] >= 0 && an[1] <= kPitchWidth;
}

// The name goes into the path as it is, so callers run IsValidFileName first. The extension is the
// caller's choice too: "Home", false and ".ct" give Data\Saves\Home.ct.
std::string TacticsPath(const char* pszName, bool bShipped, const char* pszExtension)
{
    return std::string(bShipped ? "Data\\Tactics\\" : "Data\\Saves\\") + pszName + pszExtension;
}

// The record's length varies, because the points follow only when the flag is set. ReadRoutine has
// to take the fields in this same order.
void WriteRoutine(CBinaryWriter& writer, const SETPIECEROUTINE& routine)
{
    writer.WriteU32(routine.bHasPoints ? 1 : 0);
    for (uint16_t w : routine.awTargetX)
        writer.WriteU16(w);
    for (uint16_t w : routine.awTargetY)
        writer.WriteU16(w);
    writer.WriteU8(routine.byTaker);
    writer.WriteU8(routine.byTargetCount);
    writer.WriteBytes(routine.abyExtra, 2);
    if (routine.bHasPoints)
        for (const auto& aw : routine.awPoints) {
            writer.WriteU16(aw[0]);
            writer.WriteU16(aw[1]);
        }
}

// Fills the routine field by field, so after a false return it may be half read. ReadSetPieceFile
// therefore hands in scratch records and not the human's own.
bool ReadRoutine(CBinaryReader& reader, SETPIECEROUTINE& routine)
{
    uint32_t dwHasPoints = 0;
    reader.ReadU32(dwHasPoints);
    for (uint16_t& w : routine.awTargetX)
        reader.ReadU16(w);
    for (uint16_t& w : routine.awTargetY)
        reader.ReadU16(w);
    reader.ReadU8(routine.byTaker);
    reader.ReadU8(routine.byTargetCount);
    reader.ReadBytes(routine.abyExtra, 2);
    // Has to be known before going on, since it decides whether point data comes next or the
    // following routine already begins. Any non-zero flag counts as set.
    routine.bHasPoints = dwHasPoints != 0;
    if (routine.bHasPoints)
        for (auto& aw : routine.awPoints) {
            reader.ReadU16(aw[0]);
            reader.ReadU16(aw[1]);
        }
    // Seven targets is all a routine has room for.
    if (routine.byTargetCount > SETPIECE_TARGETS) {
        DebugLog(0, "[CSaveGame::LoadFreeKicks] A routine names %u targets", routine.byTargetCount);
        return false;
    }
    // The single reads above ignore their results; this one test catches a file that ended in any
    // of them.
    return !reader.Failed();
}

// File coordinates start at (100, 4), so that origin comes off before scaling by 25. A point at
// (300, 154) becomes (200 * 25, 150 * 25) = (5000, 3750).
void ConvertRoutine(MATCHSETPIECE& out, const SETPIECEROUTINE& routine)
{
    // Starts from a fresh record, so that points and targets not filled below don't keep values
    // from an earlier routine.
    out = MATCHSETPIECE();
    out.byTaker = routine.byTaker;
    out.byTargetCount = routine.byTargetCount;
    out.byHasPoints = routine.bHasPoints ? 1 : 0;
    if (routine.bHasPoints)
        for (int i = 0; i < SETPIECE_POINTS; ++i) {
            out.anPoints[i][0] = static_cast<int16_t>((routine.awPoints[i][0] - 100) * kMatchUnits);
            out.anPoints[i][1] = static_cast<int16_t>((routine.awPoints[i][1] - 4) * kMatchUnits);
        }
    // Capped by the array size as well as by the count, so a routine that did not come through
    // ReadRoutine's check still stays inside the arrays.
    for (int i = 0; i < routine.byTargetCount && i < SETPIECE_TARGETS; ++i) {
        // 65535 in X is a marker and not a coordinate, so it and its Y pass through unscaled.
        // Converted like the others it would wrap to 63011 and no longer be recognised.
        if (routine.awTargetX[i] == 65535) {
            out.awTargetX[i] = 65535;
            out.awTargetY[i] = routine.awTargetY[i];
        }
        else {
            // The same origin shift as for the points, multiplied out: 100 * 25 = 2500 here and 4
            // * 25 = 100 for Y.
            out.awTargetX[i] = static_cast<uint16_t>(routine.awTargetX[i] * kMatchUnits - 2500);
            out.awTargetY[i] = static_cast<uint16_t>(routine.awTargetY[i] * kMatchUnits - 100);
        }
    }
}

// Blocks are stored with the (100, 4) origin already removed, unlike entries and set pieces, so
// scaling is all they need: (200, 150) gives (5000, 3750). pLayout must have room for the whole
// line-up. The block's nExtra is not carried over.
void ConvertBlocks(MATCHLAYOUTENTRY* pLayout, const POSITIONBLOCK* pBlocks)
{
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        MATCHLAYOUTENTRY& entry = pLayout[i];
        for (int z = 0; z < FORMATION_ZONES; ++z)
            for (int c = 0; c < 2; ++c) {
                entry.anFirst[z][c] = pBlocks[i].anFirst[z][c] * kMatchUnits;
                entry.anSecond[z][c] = pBlocks[i].anSecond[z][c] * kMatchUnits;
            }
        entry.nValue = pBlocks[i].nValue * kMatchUnits;
        entry.wSlot = 255;
    }
}

}  // namespace

// ---- file forms ----

void CSaveGame::WritePositionBlock(CBinaryWriter& writer, const POSITIONBLOCK& block)
{
    // All first positions go out before the second ones, then the two single values.
    // ReadPositionBlock relies on this order.
    for (const auto& an : block.anFirst) {
        writer.WriteI32(an[0]);
        writer.WriteI32(an[1]);
    }
    for (const auto& an : block.anSecond) {
        writer.WriteI32(an[0]);
        writer.WriteI32(an[1]);
    }
    writer.WriteI32(block.nValue);
    writer.WriteI32(block.nExtra);
}

// Reads the whole block before judging it. A short file and an off-pitch position both leave the
// reader failed, so the caller needs a single test for either.
bool CSaveGame::ReadPositionBlock(CBinaryReader& reader, POSITIONBLOCK& block)
{
    bool bOnPitch = true;
    for (auto& an : block.anFirst) {
        reader.ReadI32(an[0]);
        reader.ReadI32(an[1]);
        // Remembers the result and reads on, so the reader doesn't stop in the middle of a block.
        bOnPitch = bOnPitch && IsOnPitch(an);
    }
    for (auto& an : block.anSecond) {
        reader.ReadI32(an[0]);
        reader.ReadI32(an[1]);
        bOnPitch = bOnPitch && IsOnPitch(an);
    }
    reader.ReadI32(block.nValue);
    reader.ReadI32(block.nExtra);
    // Comes before the range test, because values from a failed read say nothing about the pitch.
    if (reader.Failed())
        return false;
    if (!bOnPitch || block.nValue < 0 || block.nValue > kPitchLength) {
        DebugLog(0, "[CSaveGame::ReadPositionBlock] A formation position or value lies off the pitch");
        // ReadFormationFile just leaves its loop on a false return and then asks the reader, so
        // the bad position has to be recorded there.
        reader.Fail();
        return false;
    }
    return true;
}

// The entries pass and the blocks pass both sort by byOrder, so the n-th block in the file belongs
// to the n-th entry. Orders 5, 0, 5 go out as slots 1, 0, 2. A place reaches the file only if its
// order is from 0 to 15.
bool CSaveGame::WriteFormationFile(const std::string& path, const FORMATIONDATA& data)
{
    const bool bOk = plat::writeFileSafely(path, [&data](FILE* pFile) {
        CBinaryWriter writer(pFile);
        writer.WriteU16(FORMATION_FILE_MAGIC);
        writer.WriteU16(FORMATION_FILE_VERSION);
        // Places go out by position order, slot order within one order.
        for (int nOrder = 0; nOrder < kOrders; ++nOrder)
            for (const FORMATIONENTRY& entry : data.aEntries)
                if (entry.byOrder == nOrder) {
                    writer.WriteU16(entry.wX);
                    writer.WriteU16(entry.wY);
                    writer.WriteU8(entry.byOrder);
                    writer.WriteU8(entry.byExtra);
                }
        // Repeats the entries' ordering exactly; changing one pass without the other would pair
        // places with the wrong blocks.
        for (int nOrder = 0; nOrder < kOrders; ++nOrder)
            for (int i = 0; i < SAVEGAME_LINEUP; ++i)
                if (data.aEntries[i].byOrder == nOrder)
                    WritePositionBlock(writer, data.aBlocks[i]);
        return !writer.Failed();
    });
    if (!bOk)
        DebugLog(0, "[CSaveGame::SaveTactics] Cannot write %s", path.c_str());
    return bOk;
}

// Checks the header first, then reads entries and blocks in file order. Places therefore come back
// sorted by position order, which need not be the slots they had when saved.
bool CSaveGame::ReadFormationFile(const std::string& path, FORMATIONDATA& data)
{
    FILE* pFile = plat::openFile(path, "rb");
    if (!pFile)
        return false;
    CBinaryReader reader(pFile);
    uint16_t wMagic = 0, wVersion = 0;
    reader.ReadU16(wMagic);
    reader.ReadU16(wVersion);
    bool bOk = !reader.Failed();
    if (bOk && wMagic != FORMATION_FILE_MAGIC) {
        DebugLog(0, "[CSaveGame::LoadTactics] This is not a valid Formation Data file!");
        bOk = false;
    }
    else if (bOk && wVersion != FORMATION_FILE_VERSION) {
        DebugLog(0, "[CSaveGame::LoadTactics] Unsupported File Version!");
        bOk = false;
    }
    // Scratch copy, so that the caller's data survives a file that fails halfway through.
    FORMATIONDATA read;
    if (bOk) {
        for (FORMATIONENTRY& entry : read.aEntries) {
            reader.ReadU16(entry.wX);
            reader.ReadU16(entry.wY);
            reader.ReadU8(entry.byOrder);
            reader.ReadU8(entry.byExtra);
        }
        for (POSITIONBLOCK& block : read.aBlocks)
            if (!ReadPositionBlock(reader, block))
                break;
        // Covers entries cut short as well as a block that ReadPositionBlock refused.
        if (reader.Failed()) {
            DebugLog(0, "[CSaveGame::LoadTactics] %s is cut short or off the pitch", path.c_str());
            bOk = false;
        }
    }
    // Rejected files come through here as well, so the handle is closed whatever the checks found.
    std::fclose(pFile);
    // A bad file changes nothing.
    if (bOk)
        data = read;
    return bOk;
}

// The number of routines is not written to the file. Reader and writer have to use the same nCount
// for a given kind of set, and pRoutines must hold that many.
bool CSaveGame::WriteSetPieceFile(const std::string& path, const SETPIECEROUTINE* pRoutines, int nCount)
{
    const bool bOk = plat::writeFileSafely(path, [pRoutines, nCount](FILE* pFile) {
        CBinaryWriter writer(pFile);
        writer.WriteU16(SETPIECE_FILE_MAGIC);
        writer.WriteU16(SETPIECE_FILE_VERSION);
        for (int i = 0; i < nCount; ++i)
            WriteRoutine(writer, pRoutines[i]);
        return !writer.Failed();
    });
    if (!bOk)
        DebugLog(0, "[CSaveGame::SaveFreeKicks] Cannot write %s", path.c_str());
    return bOk;
}

// All or nothing: pRoutines is written after every routine has been read, so a damaged file leaves
// the set in use as it was. A file that cannot be opened returns false without a log line.
bool CSaveGame::ReadSetPieceFile(const std::string& path, SETPIECEROUTINE* pRoutines, int nCount)
{
    FILE* pFile = plat::openFile(path, "rb");
    if (!pFile)
        return false;
    CBinaryReader reader(pFile);
    // Passes over the two 16-bit header words that WriteSetPieceFile puts in front of the
    // routines.
    reader.Skip(4);
    std::vector<SETPIECEROUTINE> read(nCount);
    bool bOk = !reader.Failed();
    for (int i = 0; bOk && i < nCount; ++i)
        bOk = ReadRoutine(reader, read[i]);
    std::fclose(pFile);
    if (!bOk) {
        DebugLog(0, "[CSaveGame::LoadFreeKicks] %s is cut short or damaged", path.c_str());
        return false;
    }
    std::copy(read.begin(), read.end(), pRoutines);
    return true;
}

// ---- the human's formation ----

bool CSaveGame::SaveTactics(const char* pszName)
{
    // Saves the working entries and blocks, not the own formation's copy. The remembered name and
    // the modified mark change after the file is written, so a failed save leaves both alone.
    if (!IsValidFileName(pszName)) {
        DebugLog(0, "[CSaveGame::SaveTactics] A formation name without path marks, at most %d characters",
                 SAVEGAME_MAX_TYPED_NAME);
        return false;
    }
    FORMATIONDATA data;
    std::copy(std::begin(m_aWorkingEntries), std::end(m_aWorkingEntries), data.aEntries);
    std::copy(std::begin(m_aWorkingBlocks), std::end(m_aWorkingBlocks), data.aBlocks);
    if (!WriteFormationFile(TacticsPath(pszName, false, ".ct"), data))
        return false;
    // pszName may point at m_szFormationName itself, and snprintf must not read from the buffer it
    // is writing. The temporary string breaks that overlap.
    std::snprintf(m_szFormationName, sizeof(m_szFormationName), "%s", std::string(pszName).c_str());
    m_byModified = 0;
    return true;
}

// Replaces entries and blocks together and nothing else. The formation name, the team sheet and
// the own formation are left to the callers, which differ in what they need updated.
void CSaveGame::ApplyFormation(const FORMATIONDATA& data)
{
    std::copy(std::begin(data.aEntries), std::end(data.aEntries), m_aWorkingEntries);
    std::copy(std::begin(data.aBlocks), std::end(data.aBlocks), m_aWorkingBlocks);
}

// Loads a file as the new working formation: ".pdt" from the shipped folder or ".ct" from the
// saves. On failure the formation, its name and the flag byte stay as they were.
bool CSaveGame::LoadTactics(const char* pszName, bool bShipped)
{
    bool bOk = false;
    if (pszName && IsValidFileName(pszName)) {
        const std::string name(pszName);  // the name may be this record's own
        FORMATIONDATA data;
        bOk = ReadFormationFile(TacticsPath(name.c_str(), bShipped, bShipped ? ".pdt" : ".ct"), data);
        if (bOk) {
            ApplyFormation(data);
            std::snprintf(m_szFormationName, sizeof(m_szFormationName), "%s", name.c_str());
            // The counterpart of SelectFormation, which sets this byte to 1 when the own formation
            // is chosen.
            m_abyFormationBytes[0] = 0;
        }
    }
    return bOk;
}

// Fills a match layout from a shipped formation without touching the human's working one. With a
// bad name or file the layout is still written, from a default formation, and the result is false.
bool CSaveGame::LoadTactics(const char* pszName, MATCHLAYOUTENTRY* pLayout)
{
    FORMATIONDATA data;
    const bool bOk = pszName && IsValidFileName(pszName) && ReadFormationFile(TacticsPath(pszName, true, ".pdt"), data);
    if (!bOk)
        data = FORMATIONDATA();
    ConvertBlocks(pLayout, data.aBlocks);
    return bOk;
}

// Reads the blocks and ignores the entries' points, so a place moved with SetWorkingEntryPoint
// looks the same here until ResetFormationPositions carries the point over.
void CSaveGame::GetMatchFormation(MATCHLAYOUTENTRY* pLayout) const
{
    ConvertBlocks(pLayout, m_aWorkingBlocks);
}

// ---- set pieces ----

bool CSaveGame::SaveFreeKicks(const char* pszName)
{
    if (!IsValidFileName(pszName))
        return false;
    if (!WriteSetPieceFile(TacticsPath(pszName, false, ".frk"), m_aFreeKicks, FREEKICK_ROUTINE_TOTAL))
        return false;
    // Goes through a temporary for the same reason as the formation name: the caller may pass
    // m_szFreeKickSet itself.
    std::snprintf(m_szFreeKickSet, sizeof(m_szFreeKickSet), "%s", std::string(pszName).c_str());
    return true;
}

// On failure both the routines and the remembered set name keep their former state.
bool CSaveGame::LoadFreeKicks(const char* pszName, bool bShipped)
{
    if (!IsValidFileName(pszName) ||
        !ReadSetPieceFile(TacticsPath(pszName, bShipped, ".frk"), m_aFreeKicks, FREEKICK_ROUTINE_TOTAL))
        return false;
    std::snprintf(m_szFreeKickSet, sizeof(m_szFreeKickSet), "%s", std::string(pszName).c_str());
    return true;
}

// Unlike the free kicks, a corner set's name is not remembered here, either on saving or on
// loading.
bool CSaveGame::SaveCorners(const char* pszName)
{
    return IsValidFileName(pszName) &&
           WriteSetPieceFile(TacticsPath(pszName, false, ".crn"), m_aCorners, CORNER_ROUTINE_TOTAL);
}

bool CSaveGame::LoadCorners(const char* pszName, bool bShipped)
{
    return IsValidFileName(pszName) &&
           ReadSetPieceFile(TacticsPath(pszName, bShipped, ".crn"), m_aCorners, CORNER_ROUTINE_TOTAL);
}

// Counts the routines that are set, which need not be the first ones: a result of 1 doesn't mean
// that routine 0 is usable. A zone out of range gives 0.
int CSaveGame::GetFreeKickRoutineCount(int nZone) const
{
    if (nZone < 0 || nZone >= FREEKICK_ZONES)
        return 0;
    int nCount = 0;
    // Three routines per zone lie next to each other, so zone 2 starts at index 6. The 3 has to
    // agree with SETPIECE_ROUTINES.
    for (int r = 0; r < SETPIECE_ROUTINES; ++r)
        nCount += m_aFreeKicks[nZone * 3 + r].IsSet();
    return nCount;
}

int CSaveGame::GetCornerRoutineCount(int nSide, int nVariant) const
{
    if (nSide < 0 || nSide > 1 || nVariant < 0 || nVariant > 1)
        return 0;
    int nCount = 0;
    // The two variants of a routine are neighbours, inside the three routines of a side. Side 1,
    // routine 2, variant 1 is (1 * 3 + 2) * 2 + 1 = 11.
    for (int r = 0; r < SETPIECE_ROUTINES; ++r)
        nCount += m_aCorners[(nSide * 3 + r) * 2 + nVariant].IsSet();
    return nCount;
}

// True means the indices were in range, not that the routine is set; an unset one is converted
// too. On false, out is left untouched.
bool CSaveGame::GetFreeKickRoutine(MATCHSETPIECE& out, int nZone, int nRoutine) const
{
    if (nZone < 0 || nZone >= FREEKICK_ZONES || nRoutine < 0 || nRoutine >= SETPIECE_ROUTINES)
        return false;
    ConvertRoutine(out, m_aFreeKicks[nZone * 3 + nRoutine]);
    return true;
}

// Uses the same index layout as GetCornerRoutineCount, and its result means the same as for
// GetFreeKickRoutine.
bool CSaveGame::GetCornerRoutine(MATCHSETPIECE& out, int nSide, int nVariant, int nRoutine) const
{
    if (nSide < 0 || nSide > 1 || nVariant < 0 || nVariant > 1 || nRoutine < 0 || nRoutine >= SETPIECE_ROUTINES)
        return false;
    ConvertRoutine(out, m_aCorners[(nSide * 3 + nRoutine) * 2 + nVariant]);
    return true;
}

// ---- line-up ----

void CSaveGame::PickTeam(const FORMATIONRECORD* pFormation)
{
    // Without a given formation the delegation setting chooses one. With setting 0, or a list too
    // short for the choice, the pick uses the working formation as it stands.
    if (!pFormation) {
        // The three assistants' formations: the second, the first and the
        // third of the list.
        static const int kPreferenceItems[] = {1, 0, 2};
        const uint8_t byPreference = GetDelegation(1);
        // The object is made for what its constructor does and ends at once; the lists are read
        // through the static GetFormations afterwards.
        if (byPreference != 0 && !CTacticsFileManager::AreListsBuilt())
            CTacticsFileManager lists;
        const CXList* pList = CTacticsFileManager::GetFormations();
        // The range test guards the table index: setting 1 reads item 1, 2 reads item 0 and 3
        // reads item 2.
        if (byPreference >= 1 && byPreference <= 3 && pList)
            if (LPXLISTNODE pNode = pList->GetAt(kPreferenceItems[byPreference - 1]))
                pFormation = static_cast<const FORMATIONRECORD*>(pNode->pData);
    }
    // Has to come before the roles are gathered, as it replaces the working entries they are read
    // from. If the file cannot be loaded, the pick goes on with the formation already there.
    if (pFormation)
        SelectFormation(pFormation);
    ClearTeamSheet();
    if (!m_pClub)
        return;
    // The eleven places in the current formation's roles, and the
    // substitutes and match kind of the next match.
    uint8_t abyRoles[SAVEGAME_LINEUP];
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        abyRoles[i] = m_aWorkingEntries[i].byOrder;
    ITEMCUPMATCHRULES rules{};
    int nMatchKind = 0;
    int nSubstitutes = 7;
    if (m_pDatabaseHandler) {
        m_pDatabaseHandler->GetNextMatchRules(m_pClub, rules, &nMatchKind);
        // The rules may allow more substitutes than the sheet has places after the eleven.
        nSubstitutes = std::min<int>(rules.bySubstitutesNamed, SAVEGAME_SHEET_PLACES - SAVEGAME_LINEUP);
    }
    // Starts out all null, so a place the club cannot fill stays empty.
    std::vector<CPlayerDatabase*> picked(static_cast<size_t>(SAVEGAME_LINEUP + nSubstitutes), nullptr);
    m_pClub->SelectTeam(abyRoles, picked.data(), nMatchKind, nSubstitutes);
    // The pick's marks are for one match only.
    m_pClub->ClearSelection();
    // Counts the places filled so far. The lambda holds it by reference, so the search covers the
    // growing part of the sheet.
    int nPlace = 0;
    auto isOnSheet = [this, &nPlace](const CPlayerDatabase* p) {
        return std::find(m_apTeamSheet, m_apTeamSheet + nPlace, p) != m_apTeamSheet + nPlace;
    };
    // A player picked twice leaves his second place empty and does not pull the others up, since
    // the index is also the role's place. The right side of the assignment is evaluated before
    // nPlace++, so the search does not yet include the place being filled.
    for (CPlayerDatabase* pPlayer : picked)
        if (nPlace < SAVEGAME_SHEET_PLACES)
            m_apTeamSheet[nPlace++] = pPlayer && !isOnSheet(pPlayer) ? pPlayer : nullptr;
    // The rest of the squad fills the remaining places in the club's list order, whether fit or
    // not.
    for (CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (nPlace < SAVEGAME_SHEET_PLACES && !isOnSheet(pPlayer))
            m_apTeamSheet[nPlace++] = pPlayer;
    // Needs the finished sheet, because it chooses among the eleven starters.
    AssignSetPieceTakers();
    m_bySheetLeftToClub = 1;
}

// Fills the set-piece places from the current starters by comparing attributes. A place becomes
// null when no starter qualifies, for instance on an empty sheet.
void CSaveGame::AssignSetPieceTakers()
{
    auto skill = [](const CPlayerDatabase* p, int nAttribute) { return static_cast<int>(p->m_awAttributes[nAttribute]); };
    // The best starter by a measure; the goalkeeper's place (place 0) only
    // when he may be chosen.
    auto best = [this](bool bWithGoalkeeper, auto measure) {
        CPlayerDatabase* pBest = nullptr;
        int nBest = 0;
        for (int nPlace = bWithGoalkeeper ? 0 : 1; nPlace < SAVEGAME_LINEUP; ++nPlace) {
            CPlayerDatabase* p = m_apTeamSheet[nPlace];
            // The first man found is taken whatever his score, later ones only when strictly
            // better. With 12, 15 and 15 the earlier 15 keeps the job.
            if (p && (!pBest || measure(p) > nBest)) {
                pBest = p;
                nBest = measure(p);
            }
        }
        return pBest;
    };
    m_apSetPieces[SAVEGAME_CAPTAIN] =
        best(true, [&](const CPlayerDatabase* p) { return skill(p, PLAYER_ATTRIBUTE_INFLUENCE); });
    m_apSetPieces[SAVEGAME_FREEKICK_BACK] = best(false, [&](const CPlayerDatabase* p) {
        return skill(p, PLAYER_ATTRIBUTE_PASSING) + skill(p, PLAYER_ATTRIBUTE_STRENGTH);
    });
    // Must be chosen before the corner places, which copy this result.
    m_apSetPieces[SAVEGAME_FREEKICK_MIDDLE] =
        best(false, [&](const CPlayerDatabase* p) { return skill(p, PLAYER_ATTRIBUTE_PASSING); });
    m_apSetPieces[SAVEGAME_FREEKICK_FRONT] = best(false, [&](const CPlayerDatabase* p) {
        return skill(p, PLAYER_ATTRIBUTE_PASSING) + skill(p, PLAYER_ATTRIBUTE_SHOOTING);
    });
    // No foot is recorded: the best crosser takes them from both sides.
    m_apSetPieces[SAVEGAME_CORNER_LEFT] = m_apSetPieces[SAVEGAME_CORNER_RIGHT] =
        m_apSetPieces[SAVEGAME_FREEKICK_MIDDLE];
    m_apSetPieces[SAVEGAME_LONG_THROWS] =
        best(false, [&](const CPlayerDatabase* p) { return skill(p, PLAYER_ATTRIBUTE_STRENGTH); });
    m_apSetPieces[SAVEGAME_PENALTY_TAKER] =
        best(false, [&](const CPlayerDatabase* p) { return skill(p, PLAYER_ATTRIBUTE_SHOOTING); });
}

// Renews the sheet when team selection is delegated or the last pick was left to the club, and
// returns whether it did. A sheet the human looks after himself is not touched.
bool CSaveGame::RepickSheetLeftToOthers()
{
    if (!m_pClub || (GetDelegation(1) == 0 && !IsSheetLeftToClub()))
        return false;
    PickTeam();
    return true;
}

// For the own formation this is a pointer into the record itself. SelectFormation recognises it by
// that address, so callers must pass the pointer on and not a copy.
const FORMATIONRECORD* CSaveGame::GetCurrentFormation() const
{
    return IsCustomFormationInUse() ? &m_OwnFormation : CTacticsFileManager::FindFormation(m_szFormationName);
}

bool CSaveGame::SelectFormation(const FORMATIONRECORD* pFormation)
{
    if (!pFormation)
        return false;
    // Compares addresses, not names. The working formation is copied into the own one, replacing
    // its earlier entries and blocks, and no file is read.
    if (pFormation == &m_OwnFormation) {
        std::copy(std::begin(m_aWorkingEntries), std::end(m_aWorkingEntries), m_OwnFormation.aEntries);
        std::copy(std::begin(m_aWorkingBlocks), std::end(m_aWorkingBlocks), m_aOwnBlocks);
        std::snprintf(m_szFormationName, sizeof(m_szFormationName), "%s", m_OwnFormation.szName);
        m_abyFormationBytes[0] = 1;
        return true;
    }
    return LoadTactics(pFormation->szName, pFormation->byShipped != 0);
}

// Limits the point to the pitch in file coordinates, 100 to 500 by 4 to 304, so an X of 520
// becomes 500. The place's block is not moved.
void CSaveGame::SetWorkingEntryPoint(int nPlace, int nX, int nY)
{
    if (nPlace < 0 || nPlace >= SAVEGAME_LINEUP)
        return;
    FORMATIONENTRY& entry = m_aWorkingEntries[nPlace];
    entry.wX = static_cast<uint16_t>(std::clamp(nX, 100, 100 + kPitchLength));
    entry.wY = static_cast<uint16_t>(std::clamp(nY, 4, 4 + kPitchWidth));
    // While the own formation is in use, its entries mirror the working ones.
    if (IsCustomFormationInUse())
        m_OwnFormation.aEntries[nPlace] = entry;
}

// Gives the first reason found, in a fixed order: not at the club, then the club's own reasons,
// then cup-tied. A null player counts as not at the club, so callers can pass an empty sheet place
// without testing it.
int CSaveGame::GetMatchUnavailability(const CPlayerDatabase* pPlayer, int nMatchKind, const CUP* pCup,
                                      const CDate& day) const
{
    if (!pPlayer || !m_pClub || pPlayer->m_pClub != m_pClub)
        return PLAYER_OUT_NOT_AT_CLUB;
    if (const int nWhy = CClubDatabase::GetUnavailability(pPlayer, nMatchKind, day))
        return nWhy;
    return pPlayer->IsCupTied(pCup) ? PLAYER_OUT_CUP_TIED : PLAYER_AVAILABLE;
}

// A negative opponent means that no match is arranged, and today's game date stands in. Without a
// database handler the result is a default date.
CDate CSaveGame::GetNextMatchDay() const
{
    if (m_nNextOpponent >= 0)
        return m_NextDate;
    return m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
}

// Asks with a default date, whereas IsLineupFit asks for the day of the next match.
bool CSaveGame::CanPlayMatch(const CPlayerDatabase* pPlayer, int nMatchKind, const CUP* pCup) const
{
    return GetMatchUnavailability(pPlayer, nMatchKind, pCup, CDate()) == PLAYER_AVAILABLE;
}

// Returns an index into apCandidates, so that callers can take the man out of their own list, or
// -1 when there are no candidates. nPlace must be a line-up place and no candidate may be null.
// Unavailable players rank last but are not excluded.
int CSaveGame::PickReplacement(int nPlace, CPlayerDatabase* const* apCandidates, int nCount, int nMatchKind,
                               const CUP* pCup) const
{
    // Position orders go up to 15, and the clamp keeps the value within the known roles before it
    // is looked up.
    const int nRole = std::clamp<int>(m_aWorkingEntries[nPlace].byOrder, 0, PLAYER_ROLE_COUNT - 1);
    const int nPosition = CPersonDatabase::GetPositionOfRole(nRole);
    // Best first: fit to play, then the place's own position, then any
    // outfield player for an outfield place (a goalkeeper only when nothing
    // else is left), then the score the club's own pick would give.
    auto rank = [&](const CPlayerDatabase& player) {
        const bool bKeeper = player.m_byPosition == PLAYER_POSITION_GOALKEEPER;
        // For an outfield place this gives 0 to the matching position, 1 to other outfield players
        // and 2 to goalkeepers. For the goalkeeper's place goalkeepers get 0 and all others 1.
        const int nGroup = player.m_byPosition == nPosition                              ? 0
                           : nPosition == PLAYER_POSITION_GOALKEEPER || !bKeeper ? 1
                                                                                  : 2;
        // Tuples compare from left to right and the smallest wins, so the score matters only
        // between men equal in the first two. It is negated to let the higher one win: 80 becomes
        // -80, ahead of -60.
        return std::make_tuple(CanPlayMatch(&player, nMatchKind, pCup) ? 0 : 1, nGroup,
                               -player.GetMatchSelectionScore(nRole, nMatchKind, false));
    };
    // Equal ranks keep the earlier candidate, so the sheet's order settles ties.
    int nBest = -1;
    for (int i = 0; i < nCount; ++i)
        if (nBest < 0 || rank(*apCandidates[i]) < rank(*apCandidates[nBest]))
            nBest = i;
    return nBest;
}

// Looks at the eleven and not at the bench. An empty place makes the line-up unfit, and so does
// having no club.
bool CSaveGame::IsLineupFit(int nMatchKind) const
{
    const CUP* pCup = m_pDatabaseHandler ? m_pDatabaseHandler->Cups().GetNextCupForClub(m_pClub, nMatchKind) : nullptr;
    const CDate day = GetNextMatchDay();
    return m_pClub && std::all_of(m_apTeamSheet, m_apTeamSheet + SAVEGAME_LINEUP, [&](const CPlayerDatabase* p) {
               return GetMatchUnavailability(p, nMatchKind, pCup, day) == PLAYER_AVAILABLE;
           });
}

// Works out who plays without writing replacements back to the team sheet. apPlayers needs room
// for the eleven plus nSubstitutes; the line-up comes first, then the bench, with null for places
// nobody can fill.
bool CSaveGame::GetMatchSheet(CPlayerDatabase** apPlayers, int nMatchKind, int nSubstitutes)
{
    if (!m_pClub)
        return false;
    // Comes first, because it may replace the whole sheet that is read below.
    RepickSheetLeftToOthers();
    nSubstitutes = std::clamp(nSubstitutes, 0, SAVEGAME_SHEET_PLACES - SAVEGAME_LINEUP);
    const CUP* pCup = m_pDatabaseHandler ? m_pDatabaseHandler->Cups().GetNextCupForClub(m_pClub, nMatchKind) : nullptr;
    // The fit players after the eleven in the sheet's order: the first
    // nSubstitutes of them are the bench, which moves up as it gives players.
    CPlayerDatabase* apBench[SAVEGAME_SHEET_PLACES];
    int nBench = 0;
    for (int i = SAVEGAME_LINEUP; i < SAVEGAME_SHEET_PLACES; ++i) {
        CPlayerDatabase* pPlayer = m_apTeamSheet[i];
        // A damaged sheet may name a starter twice; he plays once.
        if (CanPlayMatch(pPlayer, nMatchKind, pCup) &&
            std::find(m_apTeamSheet, m_apTeamSheet + SAVEGAME_LINEUP, pPlayer) == m_apTeamSheet + SAVEGAME_LINEUP)
            apBench[nBench++] = pPlayer;
    }
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        CPlayerDatabase* pNamed = m_apTeamSheet[i];
        if (CanPlayMatch(pNamed, nMatchKind, pCup)) {
            apPlayers[i] = pNamed;
            continue;
        }
        // Only the men on the bench at this moment may step in. With nine fit reserves and seven
        // substitutes the first seven are considered; once one is used, the eighth moves onto the
        // bench.
        const int nPick = PickReplacement(i, apBench, std::min(nBench, nSubstitutes), nMatchKind, pCup);
        if (nPick >= 0) {
            apPlayers[i] = apBench[nPick];
            std::copy(apBench + nPick + 1, apBench + nBench, apBench + nPick);
            --nBench;
        } else {
            // With no replacement left, the named man keeps his place despite being unavailable,
            // as long as he belongs to the club and isn't cup-tied. Otherwise the place stays
            // empty.
            apPlayers[i] = pNamed && pNamed->m_pClub == m_pClub && !pNamed->IsCupTied(pCup) ? pNamed : nullptr;
        }
    }
    for (int i = 0; i < nSubstitutes; ++i)
        apPlayers[SAVEGAME_LINEUP + i] = i < nBench ? apBench[i] : nullptr;
    return true;
}

// Puts both positions of a place, in all zones, on its entry's point. The file origin comes off
// first, so an entry at (300, 154) gives blocks at (200, 150). The block's nValue and nExtra are
// kept.
void CSaveGame::ResetFormationPositions()
{
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        POSITIONBLOCK& block = m_aWorkingBlocks[i];
        const int nX = m_aWorkingEntries[i].wX - 100;
        const int nY = m_aWorkingEntries[i].wY - 4;
        for (int z = 0; z < FORMATION_ZONES; ++z) {
            block.anFirst[z][0] = block.anSecond[z][0] = nX;
            block.anFirst[z][1] = block.anSecond[z][1] = nY;
        }
    }
    std::copy(std::begin(m_aWorkingBlocks), std::end(m_aWorkingBlocks), m_aOwnBlocks);
}

// Changes one place's role, restores the ascending order of roles and returns where that place
// ended up, or -1 for bad input. With roles 0, 2, 2, 4 at the front, giving place 3 role 1 moves
// it to place 1.
int CSaveGame::SetLineupRole(int nPlace, int nRole)
{
    if (nPlace < 0 || nPlace >= SAVEGAME_LINEUP || nRole < 0 || nRole >= kOrders)
        return -1;
    m_aWorkingEntries[nPlace].byOrder = static_cast<uint8_t>(nRole);
    int anOrder[SAVEGAME_LINEUP];
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        anOrder[i] = i;
    // Stable, so that places sharing a role keep their order and their players are not shuffled
    // without need.
    std::stable_sort(std::begin(anOrder), std::end(anOrder), [this](int a, int b) {
        return m_aWorkingEntries[a].byOrder < m_aWorkingEntries[b].byOrder;
    });
    FORMATIONDATA data;
    CPlayerDatabase* apPlayers[SAVEGAME_LINEUP];
    int nNewPlace = -1;
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        // Entry, block and player move by the same index, so a starter keeps his position on the
        // pitch while his place number changes.
        data.aEntries[i] = m_aWorkingEntries[anOrder[i]];
        data.aBlocks[i] = m_aWorkingBlocks[anOrder[i]];
        apPlayers[i] = m_apTeamSheet[anOrder[i]];
        if (anOrder[i] == nPlace)
            nNewPlace = i;
    }
    ApplyFormation(data);
    std::copy(std::begin(apPlayers), std::end(apPlayers), m_apTeamSheet);
    return nNewPlace;
}

// Takes a formation in any slot order and sorts it by role. The starters are moved along with it,
// so slot i of data must describe the man now at sheet place i.
void CSaveGame::SetWorkingFormation(const FORMATIONDATA& data)
{
    int anOrder[SAVEGAME_LINEUP];
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        anOrder[i] = i;
    std::stable_sort(std::begin(anOrder), std::end(anOrder), [&data](int a, int b) {
        return data.aEntries[a].byOrder < data.aEntries[b].byOrder;
    });
    FORMATIONDATA sorted;
    CPlayerDatabase* apPlayers[SAVEGAME_LINEUP];
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        sorted.aEntries[i] = data.aEntries[anOrder[i]];
        sorted.aBlocks[i] = data.aBlocks[anOrder[i]];
        apPlayers[i] = m_apTeamSheet[anOrder[i]];
    }
    ApplyFormation(sorted);
    std::copy(std::begin(apPlayers), std::end(apPlayers), m_apTeamSheet);
    // The own formation follows, so that it doesn't fall behind the working copy while it is in
    // use.
    if (IsCustomFormationInUse()) {
        std::copy(std::begin(m_aWorkingEntries), std::end(m_aWorkingEntries), m_OwnFormation.aEntries);
        std::copy(std::begin(m_aWorkingBlocks), std::end(m_aWorkingBlocks), m_aOwnBlocks);
    }
}

// Puts the player behind starters of the same or a lower role and pushes the rest back one place.
// Whoever stood last leaves the eleven and is not put on the bench here.
void CSaveGame::InsertPlayerIntoLineup(CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return;
    MarkSheetChangedByHand();
    CPlayerDatabase** pLineup = m_apTeamSheet;
    CPlayerDatabase** pEnd = pLineup + SAVEGAME_LINEUP;
    // A man already in the line-up is taken out first, so that he isn't listed twice. The others
    // close up, and the freed last place absorbs the shift below.
    if (CPlayerDatabase** p = std::find(pLineup, pEnd, pPlayer); p != pEnd) {
        std::move(p + 1, pEnd, p);
        pLineup[SAVEGAME_LINEUP - 1] = nullptr;
    }
    // Used when nobody has a higher role: the new man then takes the last place.
    int nAt = SAVEGAME_LINEUP - 1;
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        if (pLineup[i] && pLineup[i]->m_byRole > pPlayer->m_byRole) {
            nAt = i;
            break;
        }
    // Shifts right within the same array, so it has to copy from the back; a forward copy would
    // overwrite men not yet moved.
    std::move_backward(pLineup + nAt, pEnd - 1, pEnd);
    pLineup[nAt] = pPlayer;
    // Roles now follow the men in the places; an empty place keeps the role it had.
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        if (pLineup[i])
            m_aWorkingEntries[i].byOrder = pLineup[i]->m_byRole;
    // Entries and blocks sorted by position order, slot order kept within one.
    FORMATIONDATA data;
    int n = 0;
    for (int nOrder = 0; nOrder < kOrders; ++nOrder)
        for (int i = 0; i < SAVEGAME_LINEUP; ++i)
            if (m_aWorkingEntries[i].byOrder == nOrder) {
                data.aEntries[n] = m_aWorkingEntries[i];
                data.aBlocks[n++] = m_aWorkingBlocks[i];
            }
    // A smaller n means that some role was outside 0 to 15, and applying the result would lose
    // that place.
    if (n == SAVEGAME_LINEUP)
        ApplyFormation(data);
}

// Exchanges two men when the player is already on the sheet, in the line-up or on the bench. A
// null player empties the place and sends its man to the reserves.
void CSaveGame::PutInLineup(int nPlace, CPlayerDatabase* pPlayer)
{
    if (nPlace < 0 || nPlace >= SAVEGAME_LINEUP || m_apTeamSheet[nPlace] == pPlayer)
        return;
    CPlayerDatabase** pEnd = std::end(m_apTeamSheet);
    CPlayerDatabase** pFormer = std::find(std::begin(m_apTeamSheet), pEnd, pPlayer);
    // A player not on the sheet leaves the one he replaces in the first
    // empty place after the eleven.
    if (!pPlayer || pFormer == pEnd)
        pFormer = std::find(m_apTeamSheet + SAVEGAME_LINEUP, pEnd, nullptr);
    // If he came from outside and no place is free, the man he replaces drops off the sheet.
    if (pFormer != pEnd)
        *pFormer = m_apTeamSheet[nPlace];
    m_apTeamSheet[nPlace] = pPlayer;
    MarkSheetChangedByHand();
}

// Removes men who no longer belong to the club, then fills gaps in the eleven from the bench. To
// be used after the squad has changed.
void CSaveGame::CompactTeamSheet()
{
    auto stays = [this](const CPlayerDatabase* p) { return p && m_pClub && p->m_pClub == m_pClub; };
    // The rest of the sheet closes up in its order; a line-up place left
    // empty takes the best of the next match's bench, so that the other
    // starters keep their places and no reserve goalkeeper moves up into
    // the eleven.
    CPlayerDatabase* apRest[SAVEGAME_SHEET_PLACES];
    int nRest = 0;
    for (int i = SAVEGAME_LINEUP; i < SAVEGAME_SHEET_PLACES; ++i)
        if (stays(m_apTeamSheet[i]))
            apRest[nRest++] = m_apTeamSheet[i];
    ITEMCUPMATCHRULES rules = CUP_FRIENDLY_MATCH_RULES;
    int nMatchKind = MATCHKIND_LEAGUE;
    const CUP* pCup = nullptr;
    if (m_pDatabaseHandler && m_pClub) {
        m_pDatabaseHandler->GetNextMatchRules(m_pClub, rules, &nMatchKind);
        pCup = m_pDatabaseHandler->Cups().GetNextCupForClub(m_pClub, nMatchKind);
    }
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        if (stays(m_apTeamSheet[i]))
            continue;
        // The list holds unfit men too, so one of them can be chosen if the bench offers nobody
        // better.
        const int nPick = PickReplacement(i, apRest, std::min<int>(nRest, rules.bySubstitutesNamed), nMatchKind, pCup);
        m_apTeamSheet[i] = nPick >= 0 ? apRest[nPick] : nullptr;
        if (nPick >= 0) {
            // Takes the chosen man out and closes the gap, so he can't fill a second place.
            std::copy(apRest + nPick + 1, apRest + nRest, apRest + nPick);
            --nRest;
        }
    }
    // Written back after the eleven are settled, since the list shrinks with each man who moves
    // up.
    std::copy(apRest, apRest + nRest, m_apTeamSheet + SAVEGAME_LINEUP);
    std::fill(m_apTeamSheet + SAVEGAME_LINEUP + nRest, std::end(m_apTeamSheet), nullptr);
    // Needs the finished sheet: a job whose holder is missing or has left goes to the man two
    // places further on, so job 0 falls to sheet place 2.
    for (int i = 0; i < SAVEGAME_SETPIECE_PLACES; ++i)
        if (!m_apSetPieces[i] || m_apSetPieces[i]->m_pClub != m_pClub)
            m_apSetPieces[i] = m_apTeamSheet[i + 2];
}

// Lists all the line-up places once each: the named taker, then the stored order, then the rest by
// number. With the taker at place 9 and 4, 10 stored first and zeros after, it gives 9, 3, 0, 1,
// 2, 4 and so on.
void CSaveGame::GetPenaltyOrder(uint8_t abyPlaces[SAVEGAME_LINEUP]) const
{
    bool abTaken[SAVEGAME_LINEUP] = {};
    int nCount = 0;
    // Refuses repeats and places outside the eleven, so the output array cannot overflow. Stored
    // entries are one higher than the place, so an unset 0 arrives as -1 and is skipped.
    auto add = [&](int nPlace) {
        if (nPlace >= 0 && nPlace < SAVEGAME_LINEUP && !abTaken[nPlace]) {
            abTaken[nPlace] = true;
            abyPlaces[nCount++] = static_cast<uint8_t>(nPlace);
        }
    };
    // The taker named on the team sheet kicks first, wherever he stands.
    if (const CPlayerDatabase* pTaker = GetSetPiecePlayer(SAVEGAME_PENALTY_TAKER))
        for (int nPlace = 0; nPlace < SAVEGAME_LINEUP; ++nPlace)
            if (m_apTeamSheet[nPlace] == pTaker)
                add(nPlace);
    // A damaged or repeated entry is passed over, never trusted.
    for (uint8_t byEntry : m_abyPenaltyOrder)
        add(static_cast<int>(byEntry) - 1);
    // Completes the list, so that empty or partial stored data still gives a full order.
    for (int nPlace = 0; nPlace < SAVEGAME_LINEUP; ++nPlace)
        add(nPlace);
}

// Accepts the order only if it names all the places exactly once and the first one has a player.
// On false nothing has been changed.
bool CSaveGame::SetPenaltyOrder(const uint8_t abyPlaces[SAVEGAME_LINEUP])
{
    bool abSeen[SAVEGAME_LINEUP] = {};
    for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
        // The range test stands first because the value then indexes abSeen.
        if (abyPlaces[i] >= SAVEGAME_LINEUP || abSeen[abyPlaces[i]])
            return false;
        abSeen[abyPlaces[i]] = true;
    }
    CPlayerDatabase* pFirst = m_apTeamSheet[abyPlaces[0]];
    if (!pFirst)
        return false;
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        m_abyPenaltyOrder[i] = static_cast<uint8_t>(abyPlaces[i] + 1);
    // GetPenaltyOrder puts the named taker in front, so he has to become the first man of the new
    // order; otherwise the former taker would still kick first.
    m_apSetPieces[SAVEGAME_PENALTY_TAKER] = pFirst;
    MarkSheetChangedByHand();
    return true;
}
