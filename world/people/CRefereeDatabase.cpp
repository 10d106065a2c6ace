/*
 * Keeps one referee's record, his statistics and the fixtures he is assigned to, and works out the
 * dates on which he is busy. The assignment list is what counts; a sorted vector of dates is built
 * from it on demand, then patched or dropped as the list changes. The dates themselves live in the
 * fixtures, so a moved fixture puts its referee's identifier in a log shared by all referees. Each
 * referee reads the part of that log he has not yet seen before he relies on his vector again. He
 * owns his assignments but not the fixtures they point to.
 */
#include "world/people/CRefereeDatabase.h"

#include <algorithm>
#include <cstdio>

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CNameGenerator.h"
#include "world/people/CPersonDatabase.h"

std::vector<uint32_t> CRefereeDatabase::s_adwMovedFixtureReferees;
uint32_t CRefereeDatabase::s_dwMovedLogRound = 0;

// The list nodes hold plain pointers, so the assignments have to be deleted here.
CRefereeDatabase::~CRefereeDatabase()
{
    RemoveAllAssignments();
}

void CRefereeDatabase::Set(uint16_t wID, char chInitial, uint32_t dwSurnameOffset)
{
    m_wID = wID;
    m_chInitial = chInitial;
    m_dwSurnameOffset = dwSurnameOffset;
    ResolveSurname();
}

void CRefereeDatabase::SetAttributes(uint8_t byA, uint8_t byB, uint16_t wC, uint8_t byD)
{
    m_byAttributeA = byA;
    m_byAttributeB = byB;
    m_wAttributeC = wC;
    m_byAttributeD = byD;
}

// The surname is a pointer looked up from the offset, so this must run whenever the offset
// changes, or the two name different people.
void CRefereeDatabase::ResolveSurname()
{
    m_pszSurname = CPersonDatabase::GetDictionaryName(NAMEDICTIONARY_LAST, m_dwSurnameOffset);
}

// The fields ahead of the initial, in file order, read or written alike.
template <class STREAM, class REFEREE>
void CRefereeDatabase::Fields(STREAM& stream, REFEREE& referee)
{
    // Load passes a reader and Save a writer, so this one order is the file layout for both. The
    // offset takes 4 bytes, the four statistics blocks 8 each, the identifier and its padding 4,
    // the attributes 5: 45 in all. The initial and two more bytes make the 48 of FILE_SIZE.
    stream.Field(referee.m_dwSurnameOffset);
    for (auto& stats : referee.m_Statistics) {
        stream.Field(stats.wBookings);
        stream.Field(stats.wFouls);
        stream.Field(stats.bySendingsOff);
        stream.Field(stats.byMatches);
        stream.Field(stats.byPenalties);
        stream.Pad(1);
    }
    stream.Field(referee.m_wID);
    stream.Pad(2);
    stream.Field(referee.m_wAttributeC);
    stream.Field(referee.m_byAttributeA);
    stream.Field(referee.m_byAttributeB);
    stream.Field(referee.m_byAttributeD);
}

bool CRefereeDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry)
{
    Fields(reader, *this);
    uint8_t byInitial = 0;
    reader.ReadU8(byInitial);
    reader.Skip(2);
    // One check covers all the reads above. A short record may by then have changed some fields,
    // but the country and the surname pointer are still the old ones.
    if (reader.Failed()) {
        DebugLog(1, "[CRefereeDatabase::Load] The referee record is cut short");
        return false;
    }
    m_chInitial = static_cast<char>(byInitial);
    m_pCountry = pCountry;
    ResolveSurname();
    if (!*m_pszSurname)
        DebugLog(1, "[CRefereeDatabase::Load] Referee %u has no surname at offset %u", m_wID, m_dwSurnameOffset);
    return true;
}

bool CRefereeDatabase::Save(CBinaryWriter& writer) const
{
    Fields(writer, *this);
    writer.WriteU8(static_cast<uint8_t>(m_chInitial));
    writer.WriteZeros(2);
    return !writer.Failed();
}

const char* CRefereeDatabase::GetName() const
{
    static char s_szName[64];
    if (m_chInitial)
        std::snprintf(s_szName, sizeof s_szName, "%c. %s", m_chInitial, m_pszSurname);
    else
        std::snprintf(s_szName, sizeof s_szName, "%s", m_pszSurname);
    return s_szName;
}

void* REFEREEASSIGNMENT::operator new(size_t nBytes)
{
    return NewPooledRecord<REFEREEASSIGNMENT>(nBytes);
}

void REFEREEASSIGNMENT::operator delete(void* pAssignment, size_t nBytes)
{
    DeletePooledRecord<REFEREEASSIGNMENT>(pAssignment, nBytes);
}

namespace {

// The date an assignment keeps the referee busy on, or none for the kinds
// that do not count.
const CDate* BusyDate(const REFEREEASSIGNMENT* p)
{
    // The pointer returned leads into the fixture itself, so the fixture must still exist, and the
    // date is the one it has now.
    if (p->dwKind > REFEREE_ASSIGNMENT_CUP)
        return nullptr;
    return p->pLeagueFixture ? &p->pLeagueFixture->GetDate() : p->pCupFixture ? &p->pCupFixture->GetDate() : nullptr;
}

}  // namespace

void CRefereeDatabase::NoteFixtureDateChanged(uint32_t dwRefereeID)
{
    // Kept short: a few seasons of moves, then a new round.
    constexpr size_t kLogLimit = 4096;
    // The entry that finds the log full empties it and becomes the first of the new round. Without
    // the round number, a referee who had seen exactly one entry would take the new log for the
    // one he knows.
    if (s_adwMovedFixtureReferees.size() >= kLogLimit) {
        s_adwMovedFixtureReferees.clear();
        ++s_dwMovedLogRound;
    }
    s_adwMovedFixtureReferees.push_back(dwRefereeID);
}

void CRefereeDatabase::RefreshBusyDates() const
{
    const std::vector<uint32_t>& log = s_adwMovedFixtureReferees;
    // The round is compared before the search because m_nSeenMoves is a position in the log of
    // that round; after a clear it could lie past the end. Only entries added since his last look
    // are searched.
    if (m_bBusyDatesKnown && m_dwSeenLogRound == s_dwMovedLogRound &&
        std::find(log.begin() + static_cast<long>(m_nSeenMoves), log.end(), m_wID) == log.end()) {
        // None of the new moves was his: the dates stand, and the next search starts after these
        // entries.
        m_nSeenMoves = log.size();
        return;
    }
    m_adwBusyDates.clear();
    for (const REFEREEASSIGNMENT* p : m_lstAssignments.Items<REFEREEASSIGNMENT>())
        if (const CDate* pDate = BusyDate(p))
            m_adwBusyDates.push_back(pDate->GetValue());
    std::sort(m_adwBusyDates.begin(), m_adwBusyDates.end());
    m_bBusyDatesKnown = true;
    m_dwSeenLogRound = s_dwMovedLogRound;
    m_nSeenMoves = log.size();
}

void CRefereeDatabase::AddAssignment(CDivisionFixturesDatabase* pFixture, uint32_t dwKind)
{
    auto* p = new REFEREEASSIGNMENT;
    p->pLeagueFixture = pFixture;
    p->dwKind = dwKind;
    AddAssignment(p);
}

void CRefereeDatabase::AddAssignment(CCupFixturesDatabase* pFixture, uint32_t dwKind)
{
    auto* p = new REFEREEASSIGNMENT;
    p->pCupFixture = pFixture;
    p->dwKind = dwKind;
    AddAssignment(p);
}

void CRefereeDatabase::AddAssignment(REFEREEASSIGNMENT* p)
{
    m_lstAssignments.AddTail(p);
    const CDate* pDate = BusyDate(p);
    // A known index is patched in place, which keeps it sorted for the binary search. An unknown
    // one is left alone, as the next refresh reads this assignment from the list.
    if (pDate && m_bBusyDatesKnown) {
        const uint32_t dwDate = pDate->GetValue();
        m_adwBusyDates.insert(std::upper_bound(m_adwBusyDates.begin(), m_adwBusyDates.end(), dwDate), dwDate);
    }
}

void CRefereeDatabase::RemoveAssignment(const void* pFixture)
{
    LPXLISTNODE pNode = m_lstAssignments.GetHead();
    while (pNode) {
        // The next node is taken first, since removing the current one ends its use. The walk goes
        // on after a match, so several assignments to one fixture all go.
        LPXLISTNODE pNext = pNode->pNext;
        auto* p = static_cast<REFEREEASSIGNMENT*>(pNode->pData);
        if (p->pLeagueFixture == pFixture || p->pCupFixture == pFixture) {
            m_lstAssignments.Remove(pNode);
            delete p;
            m_bBusyDatesKnown = false;
        }
        pNode = pNext;
    }
}

void CRefereeDatabase::RemoveAllAssignments()
{
    while (!m_lstAssignments.IsEmpty())
        delete static_cast<REFEREEASSIGNMENT*>(m_lstAssignments.RemoveHead());
    m_bBusyDatesKnown = false;
}

void CRefereeDatabase::RemoveEuropeanAssignments()
{
    LPXLISTNODE pNode = m_lstAssignments.GetHead();
    while (pNode) {
        LPXLISTNODE pNext = pNode->pNext;
        auto* p = static_cast<REFEREEASSIGNMENT*>(pNode->pData);
        // Only kind 2 goes; league assignments and those of kind 1 stay.
        if (p->dwKind == REFEREE_ASSIGNMENT_CUP) {
            m_lstAssignments.Remove(pNode);
            delete p;
            m_bBusyDatesKnown = false;
        }
        pNode = pNext;
    }
}

void CRefereeDatabase::StartNewSeason()
{
    for (REFEREESTATISTICS& stats : m_Statistics)
        stats = REFEREESTATISTICS();
}

void CRefereeDatabase::AddMatchStatistics(int nCompetition, const uint8_t abyStats[4])
{
    if (nCompetition < 0 || nCompetition >= COMPETITIONS)
        return;
    REFEREESTATISTICS& stats = m_Statistics[nCompetition];
    // The order of abyStats is not that of the structure: sendings-off come second and fouls
    // third. Sums are cut to the width of their field, so a byte counter at 255 goes back to 0 on
    // the next one.
    stats.wBookings = static_cast<uint16_t>(stats.wBookings + abyStats[0]);
    stats.bySendingsOff = static_cast<uint8_t>(stats.bySendingsOff + abyStats[1]);
    stats.wFouls = static_cast<uint16_t>(stats.wFouls + abyStats[2]);
    stats.byPenalties = static_cast<uint8_t>(stats.byPenalties + abyStats[3]);
    stats.byMatches = static_cast<uint8_t>(stats.byMatches + 1);
}

const REFEREESTATISTICS& CRefereeDatabase::GetStatistics(int nCompetition) const
{
    // A competition out of range gets this all-zero record, so the reference returned can be read
    // in either case.
    static const REFEREESTATISTICS s_None;
    if (nCompetition < 0 || nCompetition >= COMPETITIONS)
        return s_None;
    return m_Statistics[nCompetition];
}
