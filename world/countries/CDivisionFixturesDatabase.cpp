/*
 * Keeps one fixture of a division, with its date, clubs, ground, referee and result, and carries
 * it to and from the save file. Fixtures take their memory from one shared record pool. A loaded
 * fixture knows its referee only by ID, so SetupPointers has to run after the referees can be
 * found, to enter the fixture among his assignments. Later changes of date go through SetDate,
 * which also notifies the referee class.
 */
#include "world/countries/CDivisionFixturesDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/DebugLog.h"
#include "common/FieldBlock.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CRefereeDatabase.h"

namespace {

// Made on first use and kept to the end of the program, so that no fixture
// outlives the pool it came from.
CRecordPool& FixturePool()
{
    static CRecordPool* s_pPool = new CRecordPool(sizeof(CDivisionFixturesDatabase), 4096);
    return *s_pPool;
}

}  // namespace

// The pool's records have the size of this class, so a larger derived object is taken from the
// general heap instead.
void* CDivisionFixturesDatabase::operator new(size_t nBytes)
{
    if (nBytes > FixturePool().GetRecordBytes())
        return ::operator new(nBytes);
    return FixturePool().Allocate();
}

// Must decide by the same size test as operator new, so that each block goes back to where it came
// from.
void CDivisionFixturesDatabase::operator delete(void* pFixture, size_t nBytes)
{
    if (nBytes > FixturePool().GetRecordBytes())
        ::operator delete(pFixture);
    else
        FixturePool().Free(pFixture);
}

CDivisionFixturesDatabase::CDivisionFixturesDatabase(uint32_t dwIdentifier, const CDate& date, ID_CLUB wHome,
                                                     ID_CLUB wAway, uint32_t dwReferee, uint8_t byRound,
                                                     ID_GROUND wGround)
    : m_Date(date), m_wHomeClub(wHome), m_wAwayClub(wAway), m_wGround(wGround), m_dwReferee(dwReferee),
      m_dwFixtureID(dwIdentifier), m_byRound(byRound)
{
}

void CDivisionFixturesDatabase::SetDate(const CDate& date)
{
    // Setting the same date again is not reported as a change.
    if (date == m_Date)
        return;
    m_Date = date;
    CRefereeDatabase::NoteFixtureDateChanged(GetRefereeID());
}

bool CDivisionFixturesDatabase::Load(CBinaryReader& reader)
{
    // Taken whole, its length checked once rather than a field at a time:
    // a season's fixtures are thousands.
    uint8_t abyRecord[FILE_SIZE];
    if (!reader.ReadBytes(abyRecord, sizeof(abyRecord))) {
        DebugLog(1, "[CDivisionFixturesDatabase::Load] The fixture record is cut short");
        return false;
    }
    // The fields must be read in the order in which Save writes them: 16, 6 and 4 bytes, then 2 of
    // padding, 28 in all.
    CFieldBlockReader block(abyRecord, sizeof(abyRecord));
    const uint32_t dwDate = block.U32();
    m_dwResult = block.U32();
    m_dwReferee = block.U32();
    m_dwFixtureID = block.U32();
    m_wHomeClub = block.U16();
    m_wAwayClub = block.U16();
    m_wGround = block.U16();
    m_byHomeGoals = block.U8();
    m_byAwayGoals = block.U8();
    m_byRound = block.U8();
    m_byState = block.U8();
    block.Skip(2);
    m_Date.Set(dwDate);
    // A date of 0 is accepted as no date. On any other bad value the fields have already been
    // overwritten, so the caller must not use the fixture after a false result.
    if (dwDate != 0 && !m_Date.IsValid()) {
        DebugLog(1, "[CDivisionFixturesDatabase::Load] Fixture %u has an invalid date %08x", m_dwFixtureID, dwDate);
        reader.Fail();
        return false;
    }
    if (m_wHomeClub == 0 || m_wAwayClub == 0) {
        DebugLog(1, "[CDivisionFixturesDatabase::Load] Fixture %u names no club", m_dwFixtureID);
        reader.Fail();
        return false;
    }
    return true;
}

bool CDivisionFixturesDatabase::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(m_Date.GetValue());
    writer.WriteU32(m_dwResult);
    writer.WriteU32(m_dwReferee);
    writer.WriteU32(m_dwFixtureID);
    writer.WriteU16(m_wHomeClub);
    writer.WriteU16(m_wAwayClub);
    writer.WriteU16(m_wGround);
    writer.WriteU8(m_byHomeGoals);
    writer.WriteU8(m_byAwayGoals);
    writer.WriteU8(m_byRound);
    writer.WriteU8(m_byState);
    // Fills the two bytes that Load skips.
    writer.WriteZeros(2);
    return !writer.Failed();
}

// Without a handler the referee counts as not found.
void CDivisionFixturesDatabase::SetupPointers()
{
    CDatabaseHandler* pHandler = CDivisionDatabase::m_pDatabaseHandler;
    AttachToReferee(pHandler ? pHandler->FindReferee(GetRefereeID()) : nullptr);
}

void CDivisionFixturesDatabase::AttachToReferee(CRefereeDatabase* pReferee)
{
    // The fixture stays usable and keeps its referee's ID; it is only missing from the
    // assignments.
    if (!pReferee) {
        DebugLog(1, "[CDivisionFixturesDatabase::SetupPointers] Could not find the referee!");
        return;
    }
    pReferee->AddAssignment(this, REFEREE_ASSIGNMENT_LEAGUE);
}
