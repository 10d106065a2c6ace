/*
 * Keeps a country's divisions, cup fixtures, referees, unattached players, events and season
 * records, and moves them to and from a binary stream. Load empties the country, reads a fixed
 * block holding the list counts, then the lists and the cups, and finally links the cup fixtures;
 * Save writes the same layout. SetupPointers is a separate later step that resolves IDs through
 * the root. The lists own their records, and FreeAll deletes them. Calendar dates are derived from
 * tables and rebuilt, not saved.
 */
#include "world/countries/CCountryDatabase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/TextField.h"
#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/countries/CWorldRecordFinder.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CPlayerRelocation.h"
#include "world/countries/CountryCalendars.h"
#include "platform/Random.h"
#include "world/cups/CDomesticCupsDatabase.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/people/CRefereeDatabase.h"

// Shared by all countries and null while no handler is linked, so the methods below test it before
// use.
CDatabaseHandler* CCountryDatabase::m_pDatabaseHandler = nullptr;

namespace {

// The smallest record each list can hold on file, to bound counts read.
constexpr uint64_t kRefereeBytes = CRefereeDatabase::FILE_SIZE;
constexpr uint64_t kPlayerMinimumBytes = 24;
// Fixtures of the country's own cups; friendlies and European ties live at the root.
constexpr uint8_t kDomesticCupFixtureKind = 1;

// Domestic cups are written in this order of kinds.
constexpr int kCupFileOrder[] = {CUP_KIND_1, CUP_KIND_0, CUP_KIND_SUPER, CUP_KIND_5};

// A date takes four bytes: two for the year, then one each for month and day.
void WriteDateRecord(CBinaryWriter& writer, const CDate& date)
{
    writer.WriteU16(static_cast<uint16_t>(date.GetYear()));
    writer.WriteU8(static_cast<uint8_t>(date.GetMonth()));
    writer.WriteU8(static_cast<uint8_t>(date.GetDay()));
}

bool ReadDateRecord(CBinaryReader& reader, CDate& date)
{
    uint16_t wYear = 0;
    uint8_t byMonth = 0, byDay = 0;
    reader.ReadU16(wYear);
    reader.ReadU8(byMonth);
    reader.ReadU8(byDay);
    date.Set(CDate::Pack(wYear, byMonth, byDay));
    // A value of 0 means no date and is accepted; anything else must be a real day. A short read
    // is not reported here, so the caller has to ask the reader.
    return date.GetValue() == 0 || date.IsValid();
}

}  // namespace

// These two objects live as long as the country. FreeAll only empties them, which is why the other
// methods use them without a null test.
CCountryDatabase::CCountryDatabase()
    : m_pDomesticCups(new CDomesticCupsDatabase(this)), m_pStories(new CNewspaperStoryList)
{
}

CCountryDatabase::~CCountryDatabase()
{
    // Must run before the deletes, since it still calls into the cups and the stories.
    FreeAll();
    delete m_pDomesticCups;
    delete m_pStories;
}

void CCountryDatabase::FreeAll()
{
    // The cups first: their ties' fixtures are about to go.
    for (int nKind : kCupFileOrder)
        m_pDomesticCups->SetCup(nKind, nullptr);
    // The list hands back untyped pointers, so each loop casts to the type that was added, or the
    // wrong destructor would run.
    while (!m_lstDivisions.IsEmpty())
        delete static_cast<CDivisionDatabase*>(m_lstDivisions.RemoveHead());
    while (!m_lstCupFixtures.IsEmpty())
        delete static_cast<CCupFixturesDatabase*>(m_lstCupFixtures.RemoveHead());
    while (!m_lstReferees.IsEmpty())
        delete static_cast<CRefereeDatabase*>(m_lstReferees.RemoveHead());
    // The map holds the same pointers as the list just emptied, so it is cleared without deleting
    // anything.
    m_RefereesByID.clear();
    m_pStories->RemoveAll();
    while (!m_lstUnattachedPlayers.IsEmpty())
        delete static_cast<CPlayerDatabase*>(m_lstUnattachedPlayers.RemoveHead());
    while (!m_lstEvents.IsEmpty())
        delete static_cast<CEventsDatabase*>(m_lstEvents.RemoveHead());
    // The key index, the counts by type and the nodes by date all describe the events just
    // deleted, and have to be reset together with the list.
    m_EventsByKey.Clear();
    m_anEventsOfType.fill(0);
    m_EventNodesByDate.clear();
    // Season records are plain byte arrays, hence delete[] here and in the next loop.
    while (!m_lstLargeRecords.IsEmpty())
        delete[] static_cast<uint8_t*>(m_lstLargeRecords.RemoveHead());
    while (!m_lstSmallRecords.IsEmpty())
        delete[] static_cast<uint8_t*>(m_lstSmallRecords.RemoveHead());
    FreeCalendarDates();
    // The ground comes from a lookup in the root and is not owned here, so the pointer is only
    // dropped.
    m_pNationalGround = nullptr;
}

// The three arrays run in parallel and share one count. Resetting the count makes
// GetCalendarPeriod refuse every index, and nulling the pointers lets this be called repeatedly.
void CCountryDatabase::FreeCalendarDates()
{
    delete[] m_pCalendarStart;
    delete[] m_pCalendarEnd;
    delete[] m_pCalendarKinds;
    m_pCalendarStart = m_pCalendarEnd = nullptr;
    m_pCalendarKinds = nullptr;
    m_nCalendarPeriods = 0;
}

// Without a root this gives a default date, which GetSeasonYear and UpdateWeather then work from.
CDate CCountryDatabase::GameDate() const
{
    return m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
}

void CCountryDatabase::SetName(const char* pszName)
{
    CopyTextField(m_szName, sizeof m_szName, pszName);
}

int CCountryDatabase::GetSeasonYear() const
{
    // A known season start settles the year.
    if (m_SeasonStart.GetValue() != 0)
        return m_SeasonStart.GetYear();
    // Otherwise the season is taken to turn in July: August 2004 belongs to season 2004, and March
    // 2005 does as well.
    const CDate today = GameDate();
    return today.GetMonth() >= 7 ? today.GetYear() : today.GetYear() - 1;
}

// ---- file form ----

// The economy, the name and the settings, in file order, read or written alike.
template <class STREAM, class COUNTRY>
void CCountryDatabase::EconomyAndNameFields(STREAM& stream, COUNTRY& country)
{
    // Save passes a const country and Load a mutable one, hence the second template parameter.
    // Moving or adding a field here changes the file form in both directions at once.
    stream.Field(country.m_wEconomyIndex);
    stream.Field(country.m_wNationalGround);
    stream.Field(country.m_wPreviousEconomyIndex);
    stream.Field(country.m_nEconomyTrend);
    stream.Bytes(country.m_szName, NAME_SIZE);
    stream.Field(country.m_byID);
    stream.Field(country.m_bySecondID);
    stream.Bytes(country.m_abySettings, 3);
    stream.Field(country.m_byClimate);
    stream.Field(country.m_byWeather);
    stream.Field(country.m_bySeasonFlag);
    stream.Bytes(country.m_abyMore, 3);
}

// Reads the fixed part of the record and hands the list counts back, because the lists themselves
// come later in the file. On false the reader has been marked as failed or has already run short.
bool CCountryDatabase::LoadBlock(CBinaryReader& reader, uint32_t& dwCupFixtures, uint32_t& dwUnattached,
                                 uint32_t& dwEvents, uint8_t& byDivisions, uint8_t& byReferees, uint8_t& byLarge,
                                 uint8_t& bySmall)
{
    // The values form one array in memory but three runs on file: this run, a single value after
    // the counts, then the later values. The indices continue from one run to the next.
    for (int i = 0; i < STORED_VALUES + MORE_VALUES; ++i)
        reader.ReadI32(m_anValues[i]);
    const bool bDates = ReadDateRecord(reader, m_SeasonStart) & ReadDateRecord(reader, m_LeagueEnd) &
                        ReadDateRecord(reader, m_SeasonEnd);
    reader.ReadU32(dwCupFixtures);
    reader.ReadU32(dwUnattached);
    reader.ReadU32(dwEvents);
    reader.ReadI32(m_anValues[STORED_VALUES + MORE_VALUES]);
    for (int i = 0; i < LATER_VALUES; ++i)
        reader.ReadI32(m_anValues[STORED_VALUES + MORE_VALUES + 1 + i]);
    EconomyAndNameFields(reader, *this);
    reader.ReadU8(byDivisions);
    reader.ReadU8(byReferees);
    reader.ReadU8(byLarge);
    reader.ReadU8(bySmall);
    // One test covers all the reads above, so no value from a record cut short reaches the checks
    // below.
    if (reader.Failed()) {
        DebugLog(0, "[CCountryDatabase::Load] The country record is cut short");
        return false;
    }

    // Each later check runs only while the record is still valid, so just the first problem is
    // logged. The name comes first because the other messages print it as a string.
    bool bValid = true;
    if (std::memchr(m_szName, 0, NAME_SIZE) == nullptr) {
        DebugLog(0, "[CCountryDatabase::Load] The country name is not terminated");
        bValid = false;
    }
    else {
        // Whatever followed the terminator is not kept, so that the name saves the same each time.
        const size_t nLength = std::strlen(m_szName);
        std::memset(m_szName + nLength, 0, NAME_SIZE - nLength);
    }
    // An ID of 20 in kind 1 would give cup number 40, the same as kind 2 with ID 0.
    if (bValid && (m_byID == 0 || m_byID >= 20)) {
        // Cup numbers are kind x 20 + country, with 0 meaning the European competitions.
        DebugLog(0, "[CCountryDatabase::Load] Country %s has the identifier %d, outside 1-19", m_szName, m_byID);
        bValid = false;
    }
    if (bValid && (m_wEconomyIndex < ECONOMY_MIN || m_wEconomyIndex > ECONOMY_MAX)) {
        DebugLog(0, "[CCountryDatabase::Load] Country %s has the economy index %d, outside 300-800", m_szName,
                 m_wEconomyIndex);
        bValid = false;
    }
    if (bValid && m_byClimate > 2) {
        DebugLog(0, "[CCountryDatabase::Load] Country %s has the unknown climate %d", m_szName, m_byClimate);
        bValid = false;
    }
    if (bValid && !bDates) {
        DebugLog(0, "[CCountryDatabase::Load] Country %s has an invalid season date", m_szName);
        bValid = false;
    }
    if (!bValid) {
        // The bytes were readable but their values were not acceptable, so the reader is failed by
        // hand to let later readers of the stream see it.
        reader.Fail();
        return false;
    }
    return true;
}

// Replaces whatever the country held. A refusal part way leaves it partly filled; the records
// already listed stay owned by their lists and go with the next FreeAll or the destructor.
bool CCountryDatabase::Load(CBinaryReader& reader)
{
    FreeAll();
    m_pDomesticCups->ClearDefinitions();
    m_pLeagueCalendar = nullptr;
    m_pCupCalendar = nullptr;

    // The cup byes and the two flags come first.
    reader.ReadBytes(m_abyCupByes, CUP_BYES);
    reader.ReadBytes(m_abyFlags, 2);
    uint32_t dwCupFixtures = 0, dwUnattached = 0, dwEvents = 0;
    uint8_t byDivisions = 0, byReferees = 0, byLarge = 0, bySmall = 0;
    if (reader.Failed()) {
        DebugLog(0, "[CCountryDatabase::Load] The country record is cut short");
        return false;
    }
    if (!LoadBlock(reader, dwCupFixtures, dwUnattached, dwEvents, byDivisions, byReferees, byLarge, bySmall))
        return false;
    // Rows of the cup table are matched by country name, so this has to wait until LoadBlock has
    // read the name. The season end calculated further down needs the definitions installed here.
    InstallDomesticCups();

    if (!m_pStories->Load(reader)) {
        DebugLog(0, "[CCountryDatabase::Load] The stories of %s are refused", m_szName);
        return false;
    }
    // Each list's count is held against what the file can still contain before anything is
    // allocated, so a corrupt count is refused at once instead of driving a long loop.
    if (!reader.CheckCount(byDivisions, DIVISION_RECORD_BYTES)) {
        DebugLog(0, "[CCountryDatabase::Load] %s counts %d divisions, more than the file holds", m_szName,
                 byDivisions);
        return false;
    }
    for (int i = 0; i < byDivisions; ++i) {
        auto* pDivision = new CDivisionDatabase;
        // Listed before it is loaded, so a refused division already has an owner and must not be
        // deleted here. The other record types are listed only after loading and are deleted by
        // hand when refused.
        m_lstDivisions.AddTail(pDivision);
        if (!pDivision->Load(reader, this)) {
            DebugLog(0, "[CCountryDatabase::Load] Division %d of %s is refused", i, m_szName);
            reader.Fail();
            return false;
        }
    }
    if (!reader.CheckCount(dwCupFixtures, CCupFixturesDatabase::FILE_SIZE)) {
        DebugLog(0, "[CCountryDatabase::Load] %s counts %u cup fixtures, more than the file holds", m_szName,
                 dwCupFixtures);
        return false;
    }
    for (uint32_t i = 0; i < dwCupFixtures; ++i) {
        auto* pFixture = new CCupFixturesDatabase;
        if (!pFixture->Load(reader)) {
            delete pFixture;
            DebugLog(0, "[CCountryDatabase::Load] Cup fixture %u of %s is refused", i, m_szName);
            return false;
        }
        m_lstCupFixtures.AddTail(pFixture);
    }
    if (!reader.CheckCount(byReferees, kRefereeBytes)) {
        DebugLog(0, "[CCountryDatabase::Load] %s counts %d referees, more than the file holds", m_szName, byReferees);
        return false;
    }
    for (int i = 0; i < byReferees; ++i) {
        auto* pReferee = new CRefereeDatabase;
        if (!pReferee->Load(reader, this)) {
            delete pReferee;
            DebugLog(0, "[CCountryDatabase::Load] Referee %d of %s is refused", i, m_szName);
            reader.Fail();
            return false;
        }
        // Added only after loading, because AddReferee files him under the ID just read.
        AddReferee(pReferee);
    }
    // Players are checked against a minimum size only: 1000 of them need at least 24000 bytes.
    if (!reader.CheckCount(dwUnattached, kPlayerMinimumBytes)) {
        DebugLog(0, "[CCountryDatabase::Load] %s counts %u unattached players, more than the file holds", m_szName,
                 dwUnattached);
        return false;
    }
    for (uint32_t i = 0; i < dwUnattached; ++i) {
        // The player reads himself in his constructor, which has no return value, so IsLoaded
        // tells whether the record was accepted.
        auto* pPlayer = new CPlayerDatabase(reader, this, nullptr, nullptr, false);
        if (!pPlayer->IsLoaded()) {
            delete pPlayer;
            DebugLog(0, "[CCountryDatabase::Load] Unattached player %u of %s is refused", i, m_szName);
            reader.Fail();
            return false;
        }
        m_lstUnattachedPlayers.AddTail(pPlayer);
    }
    if (!reader.CheckCount(dwEvents, CEventsDatabase::FILE_SIZE)) {
        DebugLog(0, "[CCountryDatabase::Load] %s counts %u events, more than the file holds", m_szName, dwEvents);
        return false;
    }
    for (uint32_t i = 0; i < dwEvents; ++i) {
        auto* pEvent = new CEventsDatabase;
        if (!pEvent->Load(reader, this)) {
            delete pEvent;
            return false;
        }
        ListEvent(pEvent, false);
    }
    // Both kinds of season record are turned into one total of bytes and checked as that many
    // items of size 1. A separate check of each could pass although the two together exceed the
    // file.
    if (!reader.CheckCount(static_cast<uint64_t>(byLarge) * RAW_RECORD_LARGE + static_cast<uint64_t>(bySmall) *
                                                                                  RAW_RECORD_SMALL,
                           1)) {
        DebugLog(0, "[CCountryDatabase::Load] %s counts more season records than the file holds", m_szName);
        return false;
    }
    for (int i = 0; i < byLarge; ++i) {
        auto* pRecord = new uint8_t[RAW_RECORD_LARGE];
        // The result is not tested per record. The Failed test after both loops catches a short
        // read, and the buffers are in their lists by then, so they are not leaked.
        reader.ReadBytes(pRecord, RAW_RECORD_LARGE);
        m_lstLargeRecords.AddTail(pRecord);
    }
    for (int i = 0; i < bySmall; ++i) {
        auto* pRecord = new uint8_t[RAW_RECORD_SMALL];
        reader.ReadBytes(pRecord, RAW_RECORD_SMALL);
        m_lstSmallRecords.AddTail(pRecord);
    }
    if (reader.Failed()) {
        DebugLog(0, "[CCountryDatabase::Load] The records of %s are cut short", m_szName);
        return false;
    }

    // The default depends only on whether the country's ID is 1. AttachCupCalendars can later
    // replace it with a calendar found by name.
    m_pLeagueCalendar = GetDefaultCountryCalendar(m_byID == 1);
    // The calendar is built first, so a period running to the season's end takes the end date read
    // from the file, not the one calculated on the next line.
    if (m_bySeasonFlag) {
        BuildCalendarDates();
        CalculateSeasonEndDate();
    }
    for (int nKind : kCupFileOrder) {
        if (!m_pDomesticCups->Load(reader, nKind)) {
            DebugLog(0, "[CCountryDatabase::Load] Cup kind %d of %s is refused", nKind, m_szName);
            reader.Fail();
            return false;
        }
    }
    // Needs both the cup fixtures and the cups in place, so it comes last.
    LinkCountryFixtures();
    return true;
}

// Writes what Load reads, in the layout Load expects. The size check comes before the first byte,
// but a later failure leaves a partial record in the writer, so on false the output must not be
// used.
bool CCountryDatabase::Save(CBinaryWriter& writer) const
{
    // Counts kept in one byte on file: a larger list cannot be written whole.
    if (m_lstDivisions.GetCount() > 255 || m_lstReferees.GetCount() > 255 || m_lstLargeRecords.GetCount() > 255 ||
        m_lstSmallRecords.GetCount() > 255) {
        DebugLog(0, "[CCountryDatabase::Save] %s has more divisions, referees or season records than its record holds",
                 m_szName);
        return false;
    }
    writer.WriteBytes(m_abyCupByes, CUP_BYES);
    writer.WriteBytes(m_abyFlags, 2);

    for (int i = 0; i < STORED_VALUES + MORE_VALUES; ++i)
        writer.WriteI32(m_anValues[i]);
    WriteDateRecord(writer, m_SeasonStart);
    WriteDateRecord(writer, m_LeagueEnd);
    WriteDateRecord(writer, m_SeasonEnd);
    // These three counts take 32 bits each and sit between the dates and the remaining values. The
    // one-byte counts follow the name fields.
    writer.WriteU32(static_cast<uint32_t>(m_lstCupFixtures.GetCount()));
    writer.WriteU32(static_cast<uint32_t>(m_lstUnattachedPlayers.GetCount()));
    writer.WriteU32(static_cast<uint32_t>(m_lstEvents.GetCount()));
    writer.WriteI32(m_anValues[STORED_VALUES + MORE_VALUES]);
    for (int i = 0; i < LATER_VALUES; ++i)
        writer.WriteI32(m_anValues[STORED_VALUES + MORE_VALUES + 1 + i]);
    EconomyAndNameFields(writer, *this);
    // The casts lose nothing because of the check at the top. A count of 256 would otherwise be
    // written as 0, and Load would take the records for whatever comes next.
    writer.WriteU8(static_cast<uint8_t>(m_lstDivisions.GetCount()));
    writer.WriteU8(static_cast<uint8_t>(m_lstReferees.GetCount()));
    writer.WriteU8(static_cast<uint8_t>(m_lstLargeRecords.GetCount()));
    writer.WriteU8(static_cast<uint8_t>(m_lstSmallRecords.GetCount()));

    if (!m_pStories->Save(writer))
        return false;
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        if (!pDivision->Save(writer))
            return false;
    for (const CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        pFixture->Save(writer);
    for (const CRefereeDatabase* pReferee : m_lstReferees.Items<CRefereeDatabase>())
        pReferee->Save(writer);
    for (const CPlayerDatabase* pPlayer : m_lstUnattachedPlayers.Items<CPlayerDatabase>())
        if (!pPlayer->Save(writer))
            return false;
    for (const CEventsDatabase* pEvent : m_lstEvents.Items<CEventsDatabase>())
        pEvent->Save(writer);
    for (const uint8_t* pRecord : m_lstLargeRecords.Items<uint8_t>())
        writer.WriteBytes(pRecord, RAW_RECORD_LARGE);
    for (const uint8_t* pRecord : m_lstSmallRecords.Items<uint8_t>())
        writer.WriteBytes(pRecord, RAW_RECORD_SMALL);
    for (int nKind : kCupFileOrder)
        if (!m_pDomesticCups->Save(writer, nKind))
            return false;
    // The saves whose results are not tested above, and the plain writes, report their errors only
    // through this flag.
    return !writer.Failed();
}

void CCountryDatabase::LinkCountryFixtures()
{
    for (CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>()) {
        // The fixture stores only a cup number, from which the kind and then the cup object are
        // found. With numbers built as kind x 20 + country, 23 is kind 1 of country 3.
        pFixture->SetCup(m_pDomesticCups->GetCup(CDomesticCupsDatabase::GetKindFromCupNumber(pFixture->GetCupNumber())));
        // Without an other leg of its own the fixture keeps the link its tie gave it.
        const uint32_t dwOther = pFixture->GetRoundValue();
        if (dwOther == 0)
            continue;
        // For these fixtures the round value is the ID of the other leg, looked up within this
        // country only.
        CCupFixturesDatabase* pOther = FindCupFixture(dwOther);
        if (!pOther)
            DebugLog(1,
                     "[CCountryDatabase::LinkCountryFixtures] Failed to link country fixture ID %u with country "
                     "fixture ID %u!",
                     pFixture->GetFixtureID(), dwOther);
        // Also reached when the lookup failed, so the fixture then ends up with no other leg.
        pFixture->SetOtherLeg(pOther);
    }
}

// Turns stored IDs into pointers. Grounds and the records that stories speak of are found through
// the root, so those must exist there before this is called.
void CCountryDatabase::SetupPointers()
{
    for (CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        pDivision->SetupPointers();
    if (m_pDatabaseHandler) {
        // The finder lives only until the end of this block, so its address is good for this one
        // call.
        const CWorldRecordFinder finder(*m_pDatabaseHandler);
        m_pStories->SetupPointers(&finder);
    } else
        m_pStories->SetupPointers(nullptr);
    for (CCupFixturesDatabase* pFixture : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        if (pFixture->GetTieKind() == kDomesticCupFixtureKind)
            pFixture->AttachToReferee(GetRefereeFromID(pFixture->GetRefereeID()), REFEREE_ASSIGNMENT_COUNTRY_CUP);
    // Without a root the ground stays null although its ID is kept, and the ID is what Save
    // writes.
    m_pNationalGround = m_pDatabaseHandler ? m_pDatabaseHandler->GetGroundFromID(m_wNationalGround) : nullptr;
}

// ---- lookups ----

CDivisionDatabase* CCountryDatabase::FindDivision(uint8_t byDivisionID, LPXLISTNODE* ppNext) const
{
    return m_lstDivisions.FindItemAndNext<CDivisionDatabase>(
        [&](const CDivisionDatabase* p) { return p->m_byDivisionId == byDivisionID; }, ppNext);
}

// Numbers the clubs straight through the divisions in list order. With divisions of 20 and 24
// clubs, index 25 passes the first division, becomes 5, and picks position 5 of the second. An
// index past the last club gives null.
CClubDatabase* CCountryDatabase::GetClubByIndex(int nIndex) const
{
    if (nIndex < 0)
        return nullptr;
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        const int nClubs = pDivision->m_lstClubsByID.GetCount();
        if (nIndex < nClubs)
            return static_cast<CClubDatabase*>(pDivision->m_lstClubsByID.GetAt(nIndex)->pData);
        nIndex -= nClubs;
    }
    return nullptr;
}

// Counts the same lists that GetClubByIndex walks, so its valid indices are 0 up to this count
// less one.
int CCountryDatabase::GetClubCount() const
{
    int nClubs = 0;
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        nClubs += pDivision->m_lstClubsByID.GetCount();
    return nClubs;
}

// Despite the form of a question it returns the club itself, or null if no division of the country
// has it.
CClubDatabase* CCountryDatabase::IsClubOfCountry(ID_CLUB idClub) const
{
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>())
        if (CClubDatabase* pClub = pDivision->GetClubFromID(idClub))
            return pClub;
    return nullptr;
}

CRefereeDatabase* CCountryDatabase::GetRefereeFromID(uint16_t wRefereeID) const
{
    const auto it = m_RefereesByID.find(wRefereeID);
    return it != m_RefereesByID.end() ? it->second : nullptr;
}

CCupFixturesDatabase* CCountryDatabase::FindCupFixture(uint32_t dwFixtureID, LPXLISTNODE* ppNext) const
{
    return m_lstCupFixtures.FindItemAndNext<CCupFixturesDatabase>(
        [&](const CCupFixturesDatabase* p) { return p->GetFixtureID() == dwFixtureID; }, ppNext);
}

// ---- lists ----

void CCountryDatabase::AddDivision(CDivisionDatabase* pDivision)
{
    // From here on the country owns the division, and FreeAll deletes it.
    pDivision->m_pCountry = this;
    m_lstDivisions.AddTail(pDivision);
}

void CCountryDatabase::AddReferee(CRefereeDatabase* pReferee)
{
    // The referee's ID must be final before this call, since it becomes his key in the map and is
    // not updated afterwards.
    pReferee->SetCountry(this);
    m_lstReferees.AddTail(pReferee);
    m_RefereesByID.emplace(pReferee->GetID(), pReferee);
}

void CCountryDatabase::AddCupFixture(CCupFixturesDatabase* pFixture)
{
    // Appends without regard to date; SortCupFixtures puts the list in order.
    m_lstCupFixtures.AddTail(pFixture);
}

bool CCountryDatabase::RemoveCupFixture(CCupFixturesDatabase* pFixture)
{
    // Only a fixture found in this list is unlinked and freed. One that belongs elsewhere is left
    // untouched and the answer is false.
    LPXLISTNODE pNode = m_lstCupFixtures.Find(pFixture);
    if (!pNode)
        return false;
    m_lstCupFixtures.Remove(pNode);
    // Nothing may point at the fixture once it is freed.
    if (CRefereeDatabase* pReferee = GetRefereeFromID(pFixture->GetRefereeID()))
        pReferee->RemoveAssignment(pFixture);
    // The fixture itself is already off the list, so this walk meets only the survivors and clears
    // those that name it as their other leg.
    for (CCupFixturesDatabase* pOther : m_lstCupFixtures.Items<CCupFixturesDatabase>())
        if (pOther->GetOtherLeg() == pFixture)
            pOther->SetOtherLeg(nullptr);
    delete pFixture;
    return true;
}

// Empties the list into a vector, sorts that and refills the list. The sort is stable, so fixtures
// on the same day keep their order. List nodes obtained before the call are no longer valid after
// it.
void CCountryDatabase::SortCupFixtures()
{
    std::vector<CCupFixturesDatabase*> fixtures;
    while (!m_lstCupFixtures.IsEmpty())
        fixtures.push_back(static_cast<CCupFixturesDatabase*>(m_lstCupFixtures.RemoveHead()));
    std::stable_sort(fixtures.begin(), fixtures.end(),
                     [](const CCupFixturesDatabase* a, const CCupFixturesDatabase* b) { return a->GetDate() < b->GetDate(); });
    for (CCupFixturesDatabase* pFixture : fixtures)
        m_lstCupFixtures.AddTail(pFixture);
}

void CCountryDatabase::AddCountryPlayer(CPlayerDatabase* pPlayer)
{
    // A player already listed is ignored. Listed twice, he would be deleted twice by FreeAll.
    if (!pPlayer || m_lstUnattachedPlayers.Find(pPlayer))
        return;
    m_lstUnattachedPlayers.AddTail(pPlayer);
    pPlayer->SetPlace(this, nullptr, nullptr);
}

void CCountryDatabase::UpdatePlayerPlaces(const CPlayerRelocation& relocation)
{
    relocation.UpdateList(m_lstUnattachedPlayers);
}

// Takes the player off the list without deleting him, unlike RemoveCupFixture, so the caller has
// to give him a new owner.
bool CCountryDatabase::RemoveCountryPlayer(CPlayerDatabase* pPlayer)
{
    const LPXLISTNODE pNode = pPlayer ? m_lstUnattachedPlayers.Find(pPlayer) : nullptr;
    if (!pNode)
        return false;
    m_lstUnattachedPlayers.Remove(pNode);
    return true;
}

int CCountryDatabase::PurgeLeftPlayers()
{
    // Retiring takes a player off the list, so the walk is over a copy.
    std::vector<CPlayerDatabase*> leaving;
    for (CPlayerDatabase* pPlayer : m_lstUnattachedPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)
            leaving.push_back(pPlayer);
    int nGone = 0;
    // Counts only the players whom the root reports as retired. Without a root nobody leaves and
    // the result is 0.
    for (CPlayerDatabase* pPlayer : leaving)
        nGone += m_pDatabaseHandler && m_pDatabaseHandler->RetirePlayer(pPlayer);
    return nGone;
}

// Keeps its own copy, so the caller's buffer stays the caller's. It must hold at least
// RAW_RECORD_LARGE bytes.
void CCountryDatabase::AddLargeRecord(const uint8_t* pRecord)
{
    auto* pCopy = new uint8_t[RAW_RECORD_LARGE];
    std::memcpy(pCopy, pRecord, RAW_RECORD_LARGE);
    m_lstLargeRecords.AddTail(pCopy);
}

// Works like AddLargeRecord, with RAW_RECORD_SMALL bytes.
void CCountryDatabase::AddSmallRecord(const uint8_t* pRecord)
{
    auto* pCopy = new uint8_t[RAW_RECORD_SMALL];
    std::memcpy(pCopy, pRecord, RAW_RECORD_SMALL);
    m_lstSmallRecords.AddTail(pCopy);
}

// The event is handed to ListEvent, and the pointer returned is for use only: the caller must not
// delete it.
CEventsDatabase* CCountryDatabase::AddEvent(uint8_t byType, const CDate& date, uint32_t dwDataID)
{
    auto* pEvent = new CEventsDatabase(byType, date, dwDataID, this);
    ListEvent(pEvent, true);
    return pEvent;
}

// ---- cups and calendars ----

void CCountryDatabase::InstallDomesticCups()
{
    // Clearing first keeps definitions from an earlier name or an earlier call from surviving.
    m_pDomesticCups->ClearDefinitions();
    // The table ends at a row without an owner name, and a null table means no turns at all.
    for (const ITEMCUPSTRUCTUREINFORMATION* pRow = GetCupStructureTable(); pRow && pRow->pszOwnerName; ++pRow) {
        if (std::strcmp(pRow->pszOwnerName, m_szName) != 0)
            continue;
        switch (pRow->byKind) {
        case CUP_KIND_0:
        case CUP_KIND_1:
        case CUP_KIND_SUPER:
        case CUP_KIND_5:
            m_pDomesticCups->SetDefinition(pRow->byKind, pRow);
            break;
        case 2:
        case 4:
            DebugLog(1, "[CCountryDatabase::InstallDomesticCups] Cannot Have European Domestic Cup!");
            break;
        default:
            DebugLog(1, "[CCountryDatabase::InstallDomesticCups] Unknown Cup Type!");
            break;
        }
    }
}

bool CCountryDatabase::AttachCupCalendars()
{
    // A country without a calendar of its own keeps the one it had, with its dates, and the answer
    // is false.
    const COUNTRYCALENDAR* pCalendar = FindCountryCalendar(m_szName);
    if (!pCalendar)
        return false;
    m_pLeagueCalendar = pCalendar;
    m_pCupCalendar = nullptr;
    for (const ITEMCUPSTRUCTUREINFORMATION* pRow = GetCupStructureTable(); pRow && pRow->pszOwnerName; ++pRow)
        if (std::strcmp(pRow->pszOwnerName, m_szName) == 0) {
            // Stops at the first row of this country, whatever its cup kind.
            m_pCupCalendar = pRow;
            break;
        }
    // The dates in memory were derived from the previous calendar, so they are rebuilt at once.
    BuildCalendarDates();
    return true;
}

// Turns the calendar's rules into actual dates for the current season. The old arrays go first, so
// a country with no calendar or no periods ends with a count of 0.
void CCountryDatabase::BuildCalendarDates()
{
    FreeCalendarDates();
    if (!m_pLeagueCalendar || m_pLeagueCalendar->byPeriods == 0)
        return;
    m_nCalendarPeriods = m_pLeagueCalendar->byPeriods;
    m_pCalendarStart = new CDate[m_nCalendarPeriods];
    m_pCalendarEnd = new CDate[m_nCalendarPeriods];
    m_pCalendarKinds = new uint8_t[m_nCalendarPeriods];
    const int nYear = GetSeasonYear();
    for (int i = 0; i < m_nCalendarPeriods; ++i) {
        const COUNTRYCALENDARPERIOD& period = m_pLeagueCalendar->pPeriods[i];
        m_pCalendarKinds[i] = period.byKind;
        if (period.byKind == CALENDAR_PERIOD_SINGLE_DAY) {
            // A day of the first half of the year falls in the season's second year.
            const int nDayYear = nYear + period.byStartYearOffset + (period.byStartMonth < 7 ? 1 : 0);
            // For a single day the week field holds the day of the month. In season 2004, month 3
            // with 15 there and offset 0 gives 15 March 2005 as both start and end.
            m_pCalendarStart[i] = m_pCalendarEnd[i] = CDate(nDayYear, period.byStartMonth, period.byStartWeek);
            continue;
        }
        // Other periods start on the nth given weekday of a month. No July rule applies here: in
        // season 2004, a start in March 2005 needs a year offset of 1.
        m_pCalendarStart[i].SetNthWeekday(period.byStartMonth, nYear + period.byStartYearOffset, period.byStartWeekday,
                                          period.byStartWeek);
        // This marker month copies the season's end as it stands now. A later change of
        // m_SeasonEnd does not reach the array until the dates are rebuilt.
        if (period.byEndMonth == CALENDAR_MONTH_SEASON_END)
            m_pCalendarEnd[i] = m_SeasonEnd;
        else
            m_pCalendarEnd[i].SetNthWeekday(period.byEndMonth, nYear + period.byEndYearOffset, period.byEndWeekday,
                                            period.byEndWeek);
    }
}

bool CCountryDatabase::GetCalendarPeriod(int nIndex, uint8_t& byKind, CDate& start, CDate& end) const
{
    // On false the three outputs are left as the caller set them.
    if (nIndex < 0 || nIndex >= m_nCalendarPeriods)
        return false;
    byKind = m_pCalendarKinds[nIndex];
    start = m_pCalendarStart[nIndex];
    end = m_pCalendarEnd[nIndex];
    return true;
}

// Puts the season's end one day after the latest cup final or last division fixture. With a final
// on 21 May and a last league match on 15 May, it becomes 22 May.
void CCountryDatabase::CalculateSeasonEndDate()
{
    CDate latest;
    // Kind 5 is the one domestic kind not consulted.
    static constexpr int kFinalKinds[] = {CUP_KIND_SUPER, CUP_KIND_1, CUP_KIND_0};
    for (int nKind : kFinalKinds) {
        const ITEMCUPSTRUCTUREINFORMATION* pDefinition = m_pDomesticCups->GetDefinition(nKind);
        if (!pDefinition || pDefinition->byRounds == 0)
            continue;
        // Rounds count from 0, so the final is the last index. The test above skips cups with no
        // rounds, which would ask for round -1.
        const ITEMCUPROUNDINFORMATION* pFinal = m_pDomesticCups->GetRound(nKind, pDefinition->byRounds - 1);
        CDate date;
        if (m_pDomesticCups->GetRoundDate(pFinal, pFinal && pFinal->byLegs == CUP_LEGS_TWO, date, nKind) &&
            date > latest)
            latest = date;
    }
    for (const CDivisionDatabase* pDivision : m_lstDivisions.Items<CDivisionDatabase>()) {
        CDate last;
        // The tail is taken as the last match, so the division's fixtures must be in date order. A
        // league with no fixtures yet offers its own season end instead, and other divisions
        // without fixtures offer nothing.
        if (LPXLISTNODE pTail = pDivision->m_lstFixtures.GetTail())
            last = static_cast<const CDivisionFixturesDatabase*>(pTail->pData)->GetDate();
        else if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
            last = pDivision->m_SeasonEnd;
        if (last > latest)
            latest = last;
    }
    // With no cup and no division giving a date, the stored season end is kept.
    if (latest.GetValue() == 0)
        return;
    latest.AddDays(1);
    m_SeasonEnd = latest;
}

// ---- weather and economy ----

void CCountryDatabase::UpdateWeather()
{
    // The climate was limited to 0-2 when the country was loaded.
    m_byWeather = GameDate().PickWeather(m_byClimate);
}

void CCountryDatabase::UpdateEconomyIndex()
{
    // Saved before any draw, so it equals the current index after a call that changes nothing.
    m_wPreviousEconomyIndex = m_wEconomyIndex;
    // Worked out as a signed int, so that a sum below zero is clamped to the minimum instead of
    // wrapping round in 16 bits.
    int nIndex = m_wEconomyIndex;
    // About one call in three tries a jump, and the others follow the trend.
    if (plat::rand() % 3 == 0) {
        static constexpr int kChanges[4] = {-50, -25, 50, 25};
        const int nDraw = plat::rand() % 10;
        // Draws 0 to 3 pick a jump, and 4 to 9 leave the index alone. The return then skips the
        // trend too, so about one call in five changes nothing.
        const int nChange = nDraw < 4 ? kChanges[nDraw] : 0;
        if (nChange == 0)
            return;
        nIndex += nChange;
        // Tested before the clamp, because afterwards the two cases look alike. With a maximum of
        // 800, 790 + 50 is cut to 800 and makes no story, while 750 + 50 lands exactly on 800 and
        // does.
        const bool bBounded = nIndex < ECONOMY_MIN || nIndex > ECONOMY_MAX;
        nIndex = std::clamp(nIndex, static_cast<int>(ECONOMY_MIN), static_cast<int>(ECONOMY_MAX));
        m_wEconomyIndex = static_cast<uint16_t>(nIndex);
        if (bBounded)
            return;
        // The story's kind follows the direction of the jump, and its slots carry the country's ID
        // and the new index. Changes by trend make no story.
        CNewspaperStory* pStory = m_pStories->AddPendingStory(0, nChange < 0 ? STORY_ECONOMY_FALL : STORY_ECONOMY_RISE);
        pStory->SetParameterSlot(4, m_byID);
        pStory->SetParameterSlot(6, static_cast<uint32_t>(nIndex));
        return;
    }
    // The trend alone never takes the index out of its range either.
    nIndex = std::clamp(nIndex + m_nEconomyTrend, static_cast<int>(ECONOMY_MIN), static_cast<int>(ECONOMY_MAX));
    m_wEconomyIndex = static_cast<uint16_t>(nIndex);
}
