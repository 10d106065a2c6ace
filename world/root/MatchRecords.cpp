/*
 * Turns match events, line-up entries and match headers into their fixed file bytes and back, and
 * supplies the memory for events. Each Write has Store lay the record out in a stack buffer and
 * passes that on in one call, while Read takes the same fields one after another from the reader.
 * Store and Read therefore describe one layout twice and have to change together. The header's
 * goals and the referee's figures are not read as fields of their own but worked out from the
 * sides' figures.
 */
#include "world/root/MatchRecords.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "world/root/RecordBytes.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace {

CRecordPool& EventPool()
{
    // Made on first use and kept to the end of the program: events may be
    // freed by objects that outlive any other owner.
    static CRecordPool* s_pPool = new CRecordPool(sizeof(MATCHEVENT), 4096);
    return *s_pPool;
}

// An event and a line-up entry are both a player's identifier and four bytes.
uint8_t* StorePlayerAndFourBytes(uint8_t* p, uint32_t idPlayer, uint8_t by0, uint8_t by1, uint8_t by2, uint8_t by3)
{
    StoreRecordU32(p, idPlayer);
    p[4] = by0;
    p[5] = by1;
    p[6] = by2;
    p[7] = by3;
    return p + 8;
}

// What StorePlayerAndFourBytes lays out, the bytes past those asked for
// being padding.
bool ReadPlayerAndFourBytes(CBinaryReader& reader, uint32_t& idPlayer, std::initializer_list<uint8_t*> apbyBytes)
{
    // The single reads are not checked; the reader is asked once at the end, so the fields count
    // only when the answer is true.
    reader.ReadU32(idPlayer);
    for (uint8_t* pby : apbyBytes)
        reader.ReadU8(*pby);
    // An event asks for three bytes and skips one, a line-up entry asks for two and skips two.
    // More than four would wrap the unsigned subtraction.
    reader.Skip(4 - apbyBytes.size());
    return !reader.Failed();
}

// A record written as the bytes its Store lays out.
template <size_t nBytes, typename Record>
bool WriteStored(CBinaryWriter& writer, const Record& record)
{
    // The buffer has no spare room: nBytes must be the full length that the record's Store writes.
    uint8_t aby[nBytes];
    record.Store(aby);
    return writer.WriteBytes(aby, sizeof aby);
}

// Where the sides' figures and the bytes after them lie in the header.
constexpr int kHeaderStatistics = 22;
constexpr int kHeaderTail = kHeaderStatistics + 2 * MATCHSTAT_BYTES;

}  // namespace

void* MATCHEVENT::operator new(size_t nBytes)
{
    // The pool's slots fit exactly one MATCHEVENT, so a request of another size, as from a derived
    // type, goes to the global heap.
    if (nBytes != sizeof(MATCHEVENT))
        return ::operator new(nBytes);
    return EventPool().Allocate();
}

void MATCHEVENT::operator delete(void* pEvent, size_t nBytes)
{
    // The same size test as in operator new, so that a block returns to where it was taken from.
    if (nBytes != sizeof(MATCHEVENT))
        ::operator delete(pEvent);
    else
        EventPool().Free(pEvent);
}

uint8_t* MATCHEVENT::Store(uint8_t* p) const
{
    return StorePlayerAndFourBytes(p, idPlayer, byKind, byMinute, byCompetition, 0);
}

bool MATCHEVENT::Write(CBinaryWriter& writer) const
{
    return WriteStored<MATCH_EVENT_BYTES>(writer, *this);
}

bool MATCHEVENT::Read(CBinaryReader& reader)
{
    return ReadPlayerAndFourBytes(reader, idPlayer, {&byKind, &byMinute, &byCompetition});
}

uint8_t* MATCHPLAYERENTRY::Store(uint8_t* p) const
{
    return StorePlayerAndFourBytes(p, idPlayer, bySlotCode, byRating, 0, 0);
}

bool MATCHPLAYERENTRY::Write(CBinaryWriter& writer) const
{
    return WriteStored<MATCH_ENTRY_BYTES>(writer, *this);
}

bool MATCHPLAYERENTRY::Read(CBinaryReader& reader)
{
    return ReadPlayerAndFourBytes(reader, idPlayer, {&bySlotCode, &byRating});
}

uint8_t* MATCHHISTORYHEADER::Store(uint8_t* p) const
{
    StoreRecordU32(p, dwAttendance);
    StoreRecordU32(p + 4, dwMatchID);
    StoreRecordU32(p + 8, Result.idManOfTheMatch);
    StoreRecordU16(p + 12, wRefereeID);
    StoreRecordU16(p + 14, wHomeClub);
    StoreRecordU16(p + 16, wAwayClub);
    p[18] = byMatchKind;
    p[19] = byRulesByte1;
    p[20] = bySubstitutesNamed;
    p[21] = byAttendancePercentage;
    std::memcpy(p + kHeaderStatistics, abySideStatistics, sizeof abySideStatistics);
    // Written after the copy on purpose: the goal fields replace the first byte of each side's
    // figures, so the file carries the goals even when the figures were not brought up to date.
    p[kHeaderStatistics] = byHomeGoals;
    p[kHeaderStatistics + MATCHSTAT_BYTES] = byAwayGoals;
    const uint8_t abyTail[] = {Result.byHomePossession,
                               byHomeEvents,
                               byAwayEvents,
                               Result.byWinnerPercentage,
                               byWeather,
                               byPitchCondition,
                               byOptionalParts,
                               Result.byResult,
                               Result.abyShootOutGoals[0],
                               Result.abyShootOutGoals[1]};
    // With ten figures a side the tail starts at 22 + 20 = 42, and its ten bytes end at 52. A byte
    // added to the tail alone stops the build here.
    static_assert(kHeaderTail + sizeof abyTail == MATCH_HEADER_BYTES, "the header's bytes");
    std::memcpy(p + kHeaderTail, abyTail, sizeof abyTail);
    return p + MATCH_HEADER_BYTES;
}

bool MATCHHISTORYHEADER::Write(CBinaryWriter& writer) const
{
    return WriteStored<MATCH_HEADER_BYTES>(writer, *this);
}

bool MATCHHISTORYHEADER::Read(CBinaryReader& reader)
{
    // The reader has no offsets to go by: this order alone matches each field to its place in
    // Store.
    reader.ReadU32(dwAttendance);
    reader.ReadU32(dwMatchID);
    reader.ReadU32(Result.idManOfTheMatch);
    reader.ReadU16(wRefereeID);
    reader.ReadU16(wHomeClub);
    reader.ReadU16(wAwayClub);
    reader.ReadU8(byMatchKind);
    reader.ReadU8(byRulesByte1);
    reader.ReadU8(bySubstitutesNamed);
    reader.ReadU8(byAttendancePercentage);
    reader.ReadBytes(&abySideStatistics[0][0], sizeof abySideStatistics);
    reader.ReadU8(Result.byHomePossession);
    reader.ReadU8(byHomeEvents);
    reader.ReadU8(byAwayEvents);
    reader.ReadU8(Result.byWinnerPercentage);
    reader.ReadU8(byWeather);
    reader.ReadU8(byPitchCondition);
    reader.ReadU8(byOptionalParts);
    reader.ReadU8(Result.byResult);
    reader.ReadBytes(Result.abyShootOutGoals, 2);
    // The goals have no bytes of their own on file, so they are taken back from the figures where
    // Store put them.
    byHomeGoals = abySideStatistics[0][MATCHSTAT_GOALS];
    byAwayGoals = abySideStatistics[1][MATCHSTAT_GOALS];
    // The referee's figures of the match, as the sides' figures give them.
    const auto both = [this](int nByte) { return abySideStatistics[0][nByte] + abySideStatistics[1][nByte]; };
    Result.abyRefereeStatistics[0] = MatchRecordByte(both(MATCHSTAT_BOOKINGS));
    Result.abyRefereeStatistics[1] = MatchRecordByte(both(MATCHSTAT_SENDINGS_OFF));
    // Offsides are taken out of the free kicks to leave the fouls: 25 free kicks and 4 offsides
    // give 21. The sum is an int, so a negative result is held at 0 and one above 255 at 255
    // instead of wrapping.
    Result.abyRefereeStatistics[2] = MatchRecordByte(both(MATCHSTAT_FREE_KICKS) - both(MATCHSTAT_OFFSIDES));
    Result.abyRefereeStatistics[3] = MatchRecordByte(both(MATCHSTAT_PENALTIES));
    return !reader.Failed();
}

uint32_t MATCHHISTORYHEADER::GetBodyBytes() const
{
    // Line-up entries and events take 8 bytes each. With 5 substitutes named, 6 home and 4 away
    // events this is 8 * (10 + 22 + 10) = 336, and 340 with the value part. The golden-goal flag
    // shares the byte of the part bits but adds no length.
    uint32_t dwBytes = 8u * (2u * bySubstitutesNamed + 22u + byHomeEvents + byAwayEvents);
    if (byOptionalParts & MATCHPART_CLUB_MATCH)
        dwBytes += 204;
    if (byOptionalParts & MATCHPART_CLUB_SEVEN)
        dwBytes += 28;
    if (byOptionalParts & MATCHPART_VALUE)
        dwBytes += 4;
    if (byOptionalParts & MATCHPART_ATTENDANCE)
        dwBytes += 256;
    return dwBytes;
}

void FreeMatchEvents(CXList& list)
{
    // The list must hold only events made with new: the cast is unchecked, and deleting through
    // MATCHEVENT sends each one back to the event pool. An empty list is left as it is.
    while (!list.IsEmpty())
        delete static_cast<MATCHEVENT*>(list.RemoveHead());
}
