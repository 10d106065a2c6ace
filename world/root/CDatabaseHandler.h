#pragma once
// The one root of the game world. It owns the countries (and through them
// divisions, clubs and their people), the grounds, fixtures, offers and
// markets, the identifier tables that find players, managers, staff and clubs
// by identifier, the human managers' slots, the name dictionaries with the
// nationality name pools, and the fixed stadium tables read at start-up.
//
// Start-up data that is missing or malformed is logged and leaves
// AreFixedTablesLoaded() false; the program that built the root then refuses
// to start. Nothing here throws.
#include "common/CDate.h"
#include "common/CPointerArray.h"
#include "common/CXList.h"
#include "common/Identifiers.h"
#include "world/root/CGameTables.h"
#include "world/root/CHumanManagers.h"
#include "world/root/CLiveEntryList.h"
#include "world/root/CPlayerMarkets.h"
#include "world/root/CWorkingFileImage.h"
#include "world/root/CIdentifierTables.h"
#include "world/root/IdentifierEntries.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The topics' objects: made and freed with the root (CDatabaseHandlerLife.cpp
// in files/) and held by reference, so that this header names them only.
class CNameGenerator;
class CStadiumTables;
class CRetiredRecords;
class CPeoplePools;
class CGroundBook;
class CPlayOffTemplates;
class CCupBook;
class CLeagueStatistics;
class CHumanSlots;
class CMarketBook;
class CMatchRecordBook;
class CQuickMatchPools;
class CGameCalendar;
class CFriendlyBook;
class CWorkingFiles;
class CWorldFile;

class CSaveGame;
class CComponentScheduleDatabase;
class CManagerDatabase;
class CPlayerDatabase;
class CYouthDatabase;
class CPersonDatabase;
class CStaffDatabase;
class CCountryDatabase;
class CGroundDatabase;
class CClubDatabase;
class CCupFixturesDatabase;
class CBuyOfferDatabase;
class CLoanOfferDatabase;
class CEuropeanCupDatabase;
class CListMarketEntry;
class CLoanMarketEntry;
class CBinaryReader;
class CBinaryWriter;
class CDivisionDatabase;
class CEventsDatabase;
class CRefereeDatabase;
struct CUP;
struct ITEMCUPMATCHRULES;
struct CUPEXTRA;
struct CUPTIE;
struct ITEMCUPSTRUCTUREINFORMATION;
struct MATCHPARAMETERS;
struct MATCHSIDERECORD;
struct MATCHHISTORYHEADER;
struct MATCHRECORDBODY;
struct HOMEMATCHSTANDS;
struct PLAYERCONTRACT;
struct STANDTABLERECORD;
struct STANDADJUSTMENTTABLERECORD;
struct STANDPARTTABLERECORD;
struct FACILITYTABLERECORD;
struct STADIUMSIZETABLERECORD;
struct FACILITYCOMPONENTTABLERECORD;
struct CLUBRECORDENTRY;

// The human managers' slots of a game.
constexpr int HUMAN_SLOTS = 4;

class CDatabaseHandler {
public:
    // Builds the empty world and reads the dictionaries, the name pools and
    // the six stadium tables from the current folder.
    CDatabaseHandler();
    ~CDatabaseHandler();
    CDatabaseHandler(const CDatabaseHandler&) = delete;
    CDatabaseHandler& operator=(const CDatabaseHandler&) = delete;

    // True when every dictionary, pool and table was read; false means the
    // installation is damaged and the log says which file.
    bool AreFixedTablesLoaded() const { return m_bFixedTablesLoaded; }

    // ---- world lifecycle ----
    // Frees the loaded world, keeps the fixed tables; only when a world is loaded.
    void DeleteDatabase();
    bool IsDatabaseLoaded() const { return m_nDatabaseLoaded != 0; }
    // A number no other world of this process has had: renewed whenever the
    // world is freed, so whatever holds pointers into a world can tell that
    // the one it was built from is gone (a new handler may reuse an address).
    uint32_t GetWorldSerial() const { return m_dwWorldSerial; }
    // Drops the world in memory, humans included, as a refused load does.
    void UnloadWorld()
    {
        FreeWorld();
        m_nDatabaseLoaded = 0;
    }
    void SetDatabaseLoaded(bool bLoaded) { m_nDatabaseLoaded = bLoaded ? 1 : 0; }
    // Keeps the cup fixture just played for the match screen; null clears it.
    void SetPendingCupFixture(CCupFixturesDatabase* pFixture);
    CCupFixturesDatabase* GetPendingCupFixture() const { return m_pPendingCupFixture; }
    bool HasPendingCupFixture() const { return m_byPendingCupFixture != 0; }
    // The human whose turn it is; null for an empty slot.
    CSaveGame* GetCurrentSaveGame() const;
    int GetCurrentHumanIndex() const;
    // Game length in seasons and the two other settings: 5, 0, 6.
    void SetDefaultGameSettings();
    uint8_t GetGameSetting(int nIndex) const { return nIndex >= 0 && nIndex < 3 ? m_byGameSettings[nIndex] : 0; }
    void SetGameSetting(int nIndex, uint8_t byValue)
    {
        if (nIndex >= 0 && nIndex < 3)
            m_byGameSettings[nIndex] = byValue;
    }
    const CDate& GetGameDate() const { return m_GameDate; }

    // ---- identifiers ----
    // The tables that find people and clubs by identifier.
    CIdentifierTables& Identifiers() { return m_Identifiers; }
    const CIdentifierTables& Identifiers() const { return m_Identifiers; }
    // Asked about a million times a season (the list market's daily walk,
    // the clubs' transfer planning): the usual answer inline, a retired
    // man's record read back out of line.
    CPlayerDatabase* GetPlayerFromID(ID_PLAYER idPlayer)
    {
        const LPITEMPLAYERINFORMATION pEntry = m_Identifiers.GetPlayerInformation(idPlayer);
        if (!pEntry || (pEntry->dwFlags & PLAYERINFO_YOUTH))
            return nullptr;
        return (pEntry->dwFlags & PLAYERINFO_RETIRED) ? ReloadRetiredPlayer(pEntry) : pEntry->pPlayer;
    }
    CYouthDatabase* GetYouthFromID(ID_PLAYER idPlayer) const
    {
        const LPITEMPLAYERINFORMATION pEntry = m_Identifiers.GetPlayerInformation(idPlayer);
        return pEntry && (pEntry->dwFlags & PLAYERINFO_YOUTH) ? pEntry->pYouth : nullptr;
    }
    // A retired manager's record is read back from his file.
    CManagerDatabase* GetManagerFromID(ID_MANAGER idManager)
    {
        const LPITEMMANAGERINFORMATION pEntry = m_Identifiers.GetManagerInformation(idManager);
        if (!pEntry)
            return nullptr;
        if (pEntry->byState == MANAGERSTATE_RETIRED)
            return LoadRetiredManager(idManager);
        return pEntry->byState == MANAGERSTATE_EMPLOYED || pEntry->byState == MANAGERSTATE_POOL ? pEntry->pManager
                                                                                                : nullptr;
    }
    // Asked for every man of every club's staff several times a week: the
    // usual answer inline, a retired man's record read back out of line.
    CStaffDatabase* GetStaffFromID(ID_STAFF idStaff)
    {
        const LPITEMSTAFFINFORMATION pEntry = m_Identifiers.GetStaffInformation(idStaff);
        if (pEntry && !(pEntry->dwFlags & STAFFINFO_RETIRED))
            return pEntry->pStaff;
        return pEntry ? ReloadRetiredStaff(idStaff) : nullptr;
    }
    CClubDatabase* GetClubFromID(ID_CLUB idClub) const { return m_Identifiers.GetClubFromID(idClub); }

private:
    // A retired man's record read back from his file.
    CPlayerDatabase* ReloadRetiredPlayer(LPITEMPLAYERINFORMATION pEntry);
    CStaffDatabase* ReloadRetiredStaff(ID_STAFF idStaff);
    CIdentifierTables m_Identifiers;
    // ---- end of identifiers ----

public:
    // ---- names ----
    // The name dictionaries and the nationalities' name pools.
    CNameGenerator& Names() { return m_Names; }
    const CNameGenerator& Names() const { return m_Names; }
    bool CreateNameGenerationTables();

private:
    CNameGenerator& m_Names;
    // ---- end of names ----

public:
    // ---- stadium tables and value rules ----
    // The fixed stadium tables, read at start-up.
    const CStadiumTables& Stadium() const { return m_Stadium; }
    CStadiumTables& Stadium() { return m_Stadium; }
    const STANDTABLERECORD* GetStandTableRecord(int nPosition, int nKind, int nSize, int nOption) const;
    const STANDADJUSTMENTTABLERECORD* GetStandAdjustmentTableRecord(int nPosition, int nKind, int nSize,
                                                                    int nOption) const;
    const STANDPARTTABLERECORD* GetStandPartTableRecord(int nPosition, int nKind, int nSize, int nPart) const;
    const FACILITYTABLERECORD* GetFacilityTableRecord(int nType, int nSize) const;
    const FACILITYTABLERECORD* GetExtraFacilityTableRecord(int nType, int nSize) const;
    const STADIUMSIZETABLERECORD* GetStadiumSizeTableRecord(int nKey1, int nKey2, uint32_t dwValue) const;
    void SortStadiumSizeTable();
    static const FACILITYCOMPONENTTABLERECORD* GetFacilityComponentTableRecordFromTypeAndSize(int nType, int nSize);
    static int32_t RoundMoneyValue(int32_t nAmount);
    // The attendance curve of the stadium tables (CStadiumTables).
    static float GetAttendanceCurveEntry(int nIndex);
    // The merchandise, restriction and match-day cost rows of Data\Tables.
    const CGameTables& GetGameTables() const { return m_GameTables; }
    // The divisions' play-off rounds, by country and place in its list.
    const CPlayOffTemplates& GetPlayOffTemplates() const { return m_PlayOffTemplates; }
    CPlayOffTemplates& GetPlayOffTemplates() { return m_PlayOffTemplates; }
    // 100 at a, 0 at b, linear between; 100 when a equals b.
    static float GetPercentageInRange(float fValue, float fA, float fB);
    static void MergeClubRecords(CLUBRECORDENTRY* pTarget, const CLUBRECORDENTRY* pOther);

private:
    CStadiumTables& m_Stadium;

public:
    // ---- cup numbers and money tiers ----
    // CUP_NUMBER_NONE (logged) when the type or the country does not fit.
    static CUP_NUMBER MakeCupNumber(int nCupType, ID_COUNTRY idCountry);
    static int GetCupTypeFromCupNumber(CUP_NUMBER cupNumber) { return cupNumber / 20; }
    static ID_COUNTRY GetCountryFromCupNumber(CUP_NUMBER cupNumber) { return static_cast<ID_COUNTRY>(cupNumber % 20); }
    // Level 0 gives 25,000 rising to 162,000 at level 4 and above.
    static int32_t GetMoneyTier(int nLevel);

    // ---- people: the pools, history slots and the retired-record files ----
    // (CDatabaseHandlerPeople.cpp; the forwarders in CDatabaseHandlerPools.cpp)
    // Sets the class-wide root pointer of the people records for as long as
    // this root exists.
    struct PEOPLELINK {
        explicit PEOPLELINK(CDatabaseHandler* pHandler);
        ~PEOPLELINK();
        PEOPLELINK(const PEOPLELINK&) = delete;
        PEOPLELINK& operator=(const PEOPLELINK&) = delete;
    };
    void SetGameDate(const CDate& date) { m_GameDate = date; }
    // The people without a club, and the retired people's files.
    CPeoplePools& Pools() { return m_Pools; }
    const CPeoplePools& Pools() const { return m_Pools; }
    CRetiredRecords& Retired() { return m_Retired; }
    const CRetiredRecords& Retired() const { return m_Retired; }
    // Slots of the weekly player history file in use: the largest slot read.
    int GetHistorySlotCount() const { return m_nHistorySlots; }
    void RaiseHistorySlotCount(int nSlot)
    {
        if (nSlot > m_nHistorySlots)
            m_nHistorySlots = nSlot;
    }
    bool RetireManager(ID_MANAGER idManager);
    bool RetireStaff(ID_STAFF idStaff);
    CPlayerDatabase* LoadPlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo);
    CManagerDatabase* LoadRetiredManager(ID_MANAGER idManager);
    CStaffDatabase* LoadRetiredStaff(ID_STAFF idStaff);

private:
    int32_t m_nHistorySlots = 0;
    PEOPLELINK m_PeopleLink{this};
    CRetiredRecords& m_Retired;
    CPeoplePools& m_Pools;
    // ---- end of people ----

public:
    // ---- fixtures, referees and grounds ----
    // (CDatabaseHandlerGrounds.cpp)
    // Sets the class-wide root pointer of the ground records for as long
    // as this root exists.
    struct RECORDSLINK {
        explicit RECORDSLINK(CDatabaseHandler* pHandler);
        ~RECORDSLINK();
        RECORDSLINK(const RECORDSLINK&) = delete;
        RECORDSLINK& operator=(const RECORDSLINK&) = delete;
    };
    // The grounds, their lookup and the component identifier counter.
    const CGroundBook& Grounds() const { return m_Grounds; }
    CGroundBook& Grounds() { return m_Grounds; }
    // The ground with that identifier, with the list position after it.
    CGroundDatabase* GetGroundFromID(ID_GROUND idGround, LPXLISTNODE* ppNext = nullptr) const;

private:
    RECORDSLINK m_RecordsLink{this};
    CGroundBook& m_Grounds;
    // ---- end of fixtures, referees and grounds ----

public:
    // ---- clubs, divisions and youths ----
    // (CDatabaseHandlerClubs.cpp)
    // Sets the class-wide root pointer of the club and division records for
    // as long as this root exists.
    struct CLUBSLINK {
        explicit CLUBSLINK(CDatabaseHandler* pHandler);
        ~CLUBSLINK();
        CLUBSLINK(const CLUBSLINK&) = delete;
        CLUBSLINK& operator=(const CLUBSLINK&) = delete;
    };
    // The league statistics that shape generated youths (the world block).
    CLeagueStatistics& LeagueStatistics() { return m_LeagueStatistics; }
    const CLeagueStatistics& LeagueStatistics() const { return m_LeagueStatistics; }
    // While set, loading a club attaches its manager with notice and counts
    // the European places its cup entries take.
    bool IsCountingEuropeanPlaces() const { return m_byFlags[0] != 0; }
    void SetCountingEuropeanPlaces(bool bCount) { m_byFlags[0] = bCount ? 1 : 0; }

private:
    CLUBSLINK m_ClubsLink{this};
    CLeagueStatistics& m_LeagueStatistics;
    // ---- end of clubs, divisions and youths ----

public:
    // ---- countries and cups ----
    // (CDatabaseHandlerCountries.cpp)
    // Sets the class-wide root pointer of the country, story and cup records
    // for as long as this root exists.
    struct COUNTRIESLINK {
        explicit COUNTRIESLINK(CDatabaseHandler* pHandler);
        ~COUNTRIESLINK();
        COUNTRIESLINK(const COUNTRIESLINK&) = delete;
        COUNTRIESLINK& operator=(const COUNTRIESLINK&) = delete;
    };
    // The country with that identifier byte (or second identifier), with the
    // list position after it; null when absent.
    CCountryDatabase* GetCountryFromID(ID_COUNTRY idCountry, LPXLISTNODE* ppNext = nullptr) const;
    CCountryDatabase* GetCountryFromSecondID(uint8_t bySecondID, LPXLISTNODE* ppNext = nullptr) const;
    const CXList& GetCountries() const { return m_lstCountries; }
    int GetCountryCount() const { return m_nCountryCount; }
    // The root takes the country; its divisions join the division total.
    void AddCountry(CCountryDatabase* pCountry);
    int GetDivisionTotal() const { return m_nDivisionTotal; }
    // The division with that identifier in any country.
    CDivisionDatabase* GetDivisionFromID(uint8_t byDivisionID) const;
    // The referee with that identifier in any country.
    CRefereeDatabase* FindReferee(uint16_t wRefereeID) const;
    // Country 0 of the number asks the European competitions, any other the
    // domestic cups of that country; null when there is no such cup.
    CUP* GetCupFromCupNumber(CUP_NUMBER byCup) const;
    // The rules of the club's next match (its division's for a league
    // match, its cup round's for a cup match, the friendly rules
    // {0, 5, 7, 7, 0} for a friendly or without a fixture) and its match
    // kind (MATCHKIND_*, league without a fixture). False without a fixture.
    bool GetNextMatchRules(const CClubDatabase* pClub, ITEMCUPMATCHRULES& rules, int* pnMatchKind) const;
    // Friendlies (CFriendlyBook): the fixture is entered at once and the
    // second club answers the next day.
    CCupFixturesDatabase* OrganiseFriendlyFixture(CClubDatabase* pClub1, CClubDatabase* pClub2, const CDate& date,
                                                  bool bSwap);
    // The root's cups: its cup and friendly fixtures, the European
    // competitions, the cup look-ups and round helpers.
    CCupBook& Cups() { return m_Cups; }
    const CCupBook& Cups() const { return m_Cups; }
    // The one European competitions object, made with the root.
    CEuropeanCupDatabase* GetEuropeanCups() const;
    void AddEventToAllCountries(uint8_t byType, const CDate& date, uint32_t dwDataID);
    // Every country whose name has a fixed calendar gets it.
    void AttachCupCalendars();
    // The root's cup and friendly fixtures: added fixtures are linked to
    // their European cup and lower the earliest cup date.
    void AddCupFixture(CCupFixturesDatabase* pFixture);
    const CXList& GetCupFixtures() const;
    void SortCupFixtures();
    // The root's list first, then each country's.
    CCupFixturesDatabase* FindCupFixtureByMatchId(uint32_t dwMatchID) const;

    // ---- cup look-ups (CDatabaseHandlerCups.cpp) ----
    // The cup shown at a competition index: 0-3 the country's domestic
    // kinds 0, 1, 3, 5; 4-6 the European kinds 0, 1, 3; null otherwise.
    CUP* GetCupByCompetitionIndex(int nIndex, const CCountryDatabase* pCountry) const;
    // The first round from the cup's present one whose first match is after
    // the date (with bRoundBefore the round before it); the cup's own round
    // when none is.
    int GetCurrentCupRound(const CDate& date, const CUP* pCup, bool bRoundBefore) const;
    // The group match days of the European cup played before the reference
    // round, for the cup tables screen (with bIncludeToday, today's too).
    int GetCupRoundsPlayed(const struct ITEMCUPROUNDINFORMATION* pReference,
                           const ITEMCUPSTRUCTUREINFORMATION* pDefinition, bool bIncludeToday) const;
    // The window keeps its length and starts today.
    void ShiftDateWindow(CDate& start, CDate& end) const;
    // Entry nIndex of the per-country cup table of the country with that
    // identifier; null for a country without a row or an index beyond it.
    const ITEMCUPSTRUCTUREINFORMATION* GetCountryCupEntry(int nIndex, ID_COUNTRY idCountry) const;
    // Event key of a European cup round event: the low byte is 200 + kind.
    static constexpr uint32_t EUROPEAN_CUP_EVENT_BASE = 200;

private:
    COUNTRIESLINK m_CountriesLink{this};
    CCupBook& m_Cups;
    // ---- end of countries and cups ----

public:
    // ---- the whole-database file ----
    // (CDatabaseHandlerFile.cpp; the file itself is CWorldFile)
    // Reads a whole world from the stream's position to its end; a short or
    // damaged file is logged, the half-built world is freed and the answer
    // is false.
    bool Load(FILE* pFile);
    // Writes the whole world; false (logged) when a record cannot be written.
    bool Save(FILE* pFile);
    // The world file: loading from a path or bytes, saving to bytes, its
    // buffer and the identifier counters it carries.
    CWorldFile& WorldFile() { return m_WorldFile; }
    const CWorldFile& WorldFile() const { return m_WorldFile; }

    // After Load: the countries' pointer pass and the referees of the cup fixtures.
    void SetupPointers();
    // Links the root's cup fixtures to their running cups.
    void AttachCupFixturesToCups();

    // The root's own lists; the root takes ownership of what is added.
    void AddYouth(CYouthDatabase* pYouth);
    const CXList& GetYouths() const;
    int GetYouthCount() const;
    void AddPendingTransfer(uint32_t dwDate, CBuyOfferDatabase* pOffer);
    void AddManagerToFreePool(ID_MANAGER idManager);
    void RemoveManagerFromFreePool(ID_MANAGER idManager);
    int GetPlayerLimit() const { return m_nPlayerLimit; }
    void SetCurrentHumanIndex(uint8_t byIndex);

private:
    friend class CWorldFile;
    CWorldFile& m_WorldFile;
    // ---- end of the whole-database file ----

public:
    // ---- human managers ----
    // The four slots, the current human and the match type (CHumanSlots).
    CHumanSlots& Humans() { return m_Humans; }
    const CHumanSlots& Humans() const { return m_Humans; }
    // What the lower topics ask of the humans, answered through the
    // interface the root declares (CHumanManagers).
    CSaveGame* GetHumanSlot(int nSlot) const { return m_HumanManagers.GetSlot(nSlot); }
    bool HasHumans() const { return m_HumanManagers.HasHumans(); }
    // The human who runs the club, or null; asked millions of times a season.
    CSaveGame* GetSaveGameForClub(const CClubDatabase* pClub) const
    {
        return m_HumanManagers.GetSaveGameForClub(pClub);
    }
    int GetIndexForHumanPlayer(const CSaveGame* pHuman) const { return m_HumanManagers.GetIndexOf(pHuman); }
    CSaveGame* GetSaveGameForManager(const CManagerDatabase* pManager) const
    {
        return m_HumanManagers.GetSaveGameForManager(pManager);
    }
    int GetNextHumanPlayerIndex() const;
    CSaveGame* SelectNextHumanPlayer();
    // A human's tie waits for his match screen.
    bool IsFixtureHeldForMatchScreen(const CClubDatabase* pHome, const CClubDatabase* pAway) const
    {
        return m_HumanManagers.IsFixtureHeldForMatchScreen(pHome, pAway);
    }
    void SetMatchType(uint8_t byMatchType);
    uint8_t GetMatchType() const;

private:
    CHumanSlots& m_Humans;
    const CHumanManagers& m_HumanManagers;  // the slots, as the lower topics see them
    // ---- end of human managers ----

public:
    // ---- quick-match pools ----
    // The memory chunks of the quick-match sides and player records: taken
    // as the pools grow, given back only when the root goes.
    const CQuickMatchPools& QuickMatchPools() const { return m_QuickMatchPools; }

private:
    CQuickMatchPools& m_QuickMatchPools;
    // ---- end of quick-match pools ----

public:
    // ---- fixture numbers, grounds and free dates ----
    // (CDatabaseHandlerFixtures.cpp)
    // The next match number of a new fixture; the counter then rises by one.
    uint32_t TakeNextFixtureID() { return m_dwFixtureID++; }
    uint32_t GetNextFixtureID() const { return m_dwFixtureID; }
    void SetNextFixtureID(uint32_t dwID) { m_dwFixtureID = dwID; }
    // Where a cup, play-off or friendly fixture is played by the venue byte
    // of its match rules (0 home ground, 1 the home country's choice, 2 the
    // national ground, 3 a third country); 0 (logged) for another venue.
    ID_GROUND GenerateFixtureGround(uint8_t byVenue, ID_CLUB idHome, ID_CLUB idAway) const;
    // A ground in one of the first nine countries that is neither club's;
    // without such a country the home country chooses (logged).
    ID_GROUND GetNeutralCountryGround(ID_CLUB idHome, ID_CLUB idAway) const;
    // No home league match from the day before to the day after, and its
    // ground free of cup and friendly fixtures on the date.
    bool CanClubHostOnDate(const CDate& date, const CClubDatabase* pClub) const;
    bool IsGroundFreeOnDate(const CDate& date, ID_GROUND idGround) const;
    // The club's fixture in the window round the date (0: date - days ..
    // date, 1: date .. date + days, 2: both sides): its country's league and
    // cup fixtures first, then the root's list. Kind 0 league (the fixture a
    // CDivisionFixturesDatabase), 1 the country's cups, 2 the root's cups, 3
    // a friendly (all CCupFixturesDatabase). Null when there is none.
    CClubDatabase* GetFixtureOpponent(ID_CLUB idClub, const CDate& date, int nDays, int nWindow,
                                      void** ppFixture = nullptr, int* pnKind = nullptr) const;
    // The day before the first Monday of July that ends the present season.
    void GetSeasonEndDate(CDate& date) const;
    // The building schedule with that identifier on any ground; null when none.
    class CComponentScheduleDatabase* FindComponentSchedule(uint32_t dwScheduleID) const;

    // ---- end of fixture numbers, grounds and free dates ----

public:
    // ---- the day advance, match play and the working history files ----
    // (CDatabaseHandlerDays.cpp, CDatabaseHandlerMatches.cpp,
    // CDatabaseHandlerHistory.cpp)
    // The world's part of starting a new game once its humans are chosen:
    // referees for a country without any, the history slots and "temp.phs",
    // the season dates of every country for the season beginning in 1999,
    // the game date 1 July 1999, the season start (the first Monday of July),
    // the league fixtures of every division with their history files and the
    // countries' level payments. The caller seeds the generator. False
    // (logged) without a world or when a working file cannot be made.
    bool SetUpNewGameRecords();
    // Enters the next day and runs its work in order: the countries' and
    // divisions' daily steps, the week (Mondays), the month (the 1st), the
    // quarter (1 March, June, September, December), the season turn (only
    // with bySeasonChange non-zero), the countries' scheduled events. The
    // flags come back 0 or 1; the new-month flag is only ever set here.
    void DoNextDay(CDate& date, uint8_t& byNewWeek, uint8_t& byNewMonth, uint8_t& byNewSeason,
                   uint8_t bySeasonChange);
    // The reduced step of the pre-start run: the date is not moved.
    void DoDayEnd(CDate& date, uint8_t& byNewWeek, uint8_t& byNewMonth);
    // The season start and the continue command's stops (CGameCalendar).
    CGameCalendar& Calendar() { return m_Calendar; }
    const CGameCalendar& Calendar() const { return m_Calendar; }
    CFriendlyBook& Friendlies() { return m_Friendlies; }
    const CFriendlyBook& Friendlies() const { return m_Friendlies; }
    void GetContinueDate(CDate& date) const;
    void SetContinueMode(uint8_t byMode);
    // The first Monday of July that began the present season, kept in the
    // European competitions object.
    CDate GetSeasonStartDate() const;
    // The continue command: enters days up to the continue date, playing
    // every day's fixtures except the last day's, which are left for the
    // match-day screens (DoMatchDay). Answers the days entered; the flag
    // (when given) tells whether a new season began on the way, and the
    // callback (when given) hears after each day entered how many of how
    // many are done.
    int ProcessDay(bool* pbNewSeason = nullptr, const std::function<void(int, int)>& onDay = {});
    // The pre-start run of a new game up to (not including) the target,
    // reporting its progress week by week (progress message 21).
    void ProcessDaysToDate(const CDate& target);
    // Plays every fixture of the date: the root's cup and friendly fixtures,
    // then each country's league fixtures. Answers the fixtures played.
    int DoMatchDay(const CDate& date);
    // Every club's new fee record becomes its newspaper story.
    void PostClubPlayerAwards();
    void DoNewWeek();
    void DoWeeklyUpdate();
    void DoNewMonth(uint8_t byFlag);
    void DoQuarterUpdate(uint8_t byFlag);
    void DoNewSeason();
    void UpdateHumanNextFixtures();
    void SaveProjectedFinance();
    // Empties the club table and enters every club of every division again.
    void RebuildClubIDTable();
    // Lays the records of the clubs' players out again squad after squad,
    // in the order the weekly steps walk the clubs, and points every holder
    // at the new places. Answers the records that moved.
    int RelayPlayerRecords();

    // Plays one fixture through the quick result engine and appends its
    // record through pHistory (none written when null): the 52-byte header,
    // both line-ups of 11 + S entries, both sides' events. A record is never
    // written with counts that disagree with what follows.
    void ProcessMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory);
    // The records played matches leave and the readers of their files.
    CMatchRecordBook& MatchRecords() { return m_MatchRecords; }
    // The root's cup and friendly fixtures of the date, into "temp.mhs"
    // (gathered in memory, appended when the working files are flushed).
    int PlayCupAndFriendlyFixtures(const CDate& date);
    // "temp.mhs", then each country's file: the first that holds the match.
    // The records gathered in memory are appended first.
    bool FindMatchRecord(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID);
    // The club's next unplayed fixture from today (league, its country's
    // cups or our list): the opponent's id or -1; competition 255 league,
    // 200 friendly, else the cup type.
    int GetNextFixture(const CClubDatabase* pClub, uint8_t* pbyHome, uint8_t* pbyCompetition, CDate* pDate) const;
    // Whether the club has a match after the date, and its date.
    bool GetNextMatchDate(const CClubDatabase* pClub, const CDate& date, CDate& next) const;

    // Week 1 is the week of 1 January 1999.
    static int GetWeekNumber(const CDate& date);
    static CDate GetDateFromWeekNumber(int nWeek);
    // Writes this week's record of every player with a history slot into
    // "temp.phs" opened as the file (CWorkingFiles::SavePlayerHistory).
    bool SavePlayerHistory(FILE* pFile);
    // The working files held in memory: the player history, their flushing
    // and dropping.
    CWorkingFiles& WorkingFiles() { return m_WorkingFiles; }
    const CWorkingFiles& WorkingFiles() const { return m_WorkingFiles; }
    // Appends the season's cup and friendly fixtures to "TempEuroCup.shs".
    bool SaveEuroCupSchedule();
    // "Temp*.wmh", "Temp*.hhs" and "Temp.eml" in the current folder.
    void DeleteTempHistoryFiles();
    // Deletes the files of the folder (the current one for null) that
    // match the pattern; answers how many.
    static int DeleteMatchingFiles(const char* pszPattern, const char* pszFolder);

private:
    friend class CWorkingFiles;
    CWorkingFiles& m_WorkingFiles;
    CMatchRecordBook& m_MatchRecords;
    CGameCalendar& m_Calendar;
    CFriendlyBook& m_Friendlies;
    // ---- end of the day advance ----

public:
    // ---- markets, offers, transfers and the people pools ----
    // (the markets in CMarketBook; the pools in CPeoplePools)
    // The market book: the two markets, the offers, the moves held back and
    // the talks that follow offers.
    CMarketBook& Markets() { return m_Markets; }
    const CMarketBook& Markets() const { return m_Markets; }
    // The next offer identifiers (counted on file with the others).
    uint32_t IssueOfferID() { return ++m_dwOfferID; }
    uint32_t IssueLoanOfferID() { return ++m_dwLoanOfferID; }
    // The book's work, asked of the root (see CMarketBook); what the lower
    // topics ask goes through the interface the root declares (CPlayerMarkets).
    int AddPlayerToListMarket(CPlayerDatabase* pPlayer, uint32_t dwAskingPrice, uint8_t byState, uint16_t wDays)
    {
        return m_PlayerMarkets.AddPlayerToListMarket(pPlayer, dwAskingPrice, byState, wDays);
    }
    int AddPlayerToLoanMarket(CPlayerDatabase* pPlayer, uint16_t wDays)
    {
        return m_PlayerMarkets.AddPlayerToLoanMarket(pPlayer, wDays);
    }
    bool RemovePlayerFromListMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
    {
        return m_PlayerMarkets.RemovePlayerFromListMarket(pPlayer, idClub, nMode, nKind);
    }
    bool RemovePlayerFromLoanMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
    {
        return m_PlayerMarkets.RemovePlayerFromLoanMarket(pPlayer, idClub, nMode, nKind);
    }
    CBuyOfferDatabase* GetBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const;
    bool HasBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const { return m_PlayerMarkets.HasBuyOffer(idPlayer, idClub); }
    CLoanOfferDatabase* GetLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const;
    int MakeBuyOfferToClub(CPlayerDatabase* pPlayer, CClubDatabase* pClub, int32_t nTotal, const uint32_t* pTerms,
                           uint32_t dwValue1, uint32_t dwValue2);
    int MakeLoanOffer(CPlayerDatabase* pPlayer, uint8_t byKind, ID_CLUB idClub, uint16_t wDays, uint32_t dwWage);
    int WithdrawBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify);
    int WithdrawLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify);
    void WithdrawPlayerBuyOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep);
    void WithdrawPlayerLoanOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep);
    int TransferPlayer(CBuyOfferDatabase* pOffer) { return m_PlayerMarkets.TransferPlayer(pOffer); }
    void AnnouncePlayerMove(const CPlayerDatabase* pPlayer, const CClubDatabase* pNewClub, bool bExchange);
    int TransferPlayerLoan(CPlayerDatabase* pPlayer, ID_CLUB idClub, bool bLoan, uint16_t wDays)
    {
        return m_PlayerMarkets.TransferPlayerLoan(pPlayer, idClub, bLoan, wDays);
    }
    void ExtendLoan(CPlayerDatabase* pPlayer, int nDays);
    bool TransferPlayerExchange(CPlayerDatabase* pPlayer, CClubDatabase* pOfferingClub, CClubDatabase* pReceiver);
    int MakeOfferToPlayer(ID_PLAYER idPlayer, ID_CLUB idClub, const PLAYERCONTRACT& contract);
    void DoTransferBuyEventsUpdate(const CDate& previous);
    void DoTransferLoanEventsUpdate(const CDate& previous);
    // A club lets a player go into its country's free players (off the
    // markets, without number, listing or contract; the club's papers tell
    // of it); a free player released again is marked to leave the game.
    // False when nothing changed.
    bool SackPlayer(CPlayerDatabase* pPlayer) { return m_PlayerMarkets.ReleasePlayer(pPlayer); }
    // A free player leaving the game goes off the markets (CMarketBook).
    bool RetirePlayer(CPlayerDatabase* pPlayer) { return m_PlayerMarkets.RetirePlayer(pPlayer); }

    // Pools (the work is CPeoplePools').
    void SackManager(ID_MANAGER idManager, bool bRecord);
    void DoJoinManagerToClub(ID_MANAGER idManager, CClubDatabase* pClub);
    void TopUpManagerPool();
    void RetireOldManagers();
    void AddStaffToPool(ID_STAFF idStaff);
    bool RemoveStaffFromPool(ID_STAFF idStaff);
    int HireStaff(ID_STAFF idStaff, CClubDatabase* pClub);
    void SackStaff(ID_STAFF idStaff);
    void TopUpStaffPool();
    // The youth pool (positions 0-3), CPeoplePools'.
    void AddYouthToPool(CYouthDatabase* pYouth);
    void ReleaseYouth(CYouthDatabase* pYouth);
    bool HireYouth(CYouthDatabase* pYouth, CClubDatabase* pClub);
    // As HireYouth, with a new youth of his position generated for the pool.
    bool HireYouthAndRegenerate(CYouthDatabase* pYouth, CClubDatabase* pClub);
    CYouthDatabase* GetFirstPoolYouth() const;
    void TopUpYouthPool();
    int GetYouthReleaseCounter() const;

private:
    CMarketBook& m_Markets;
    CPlayerMarkets& m_PlayerMarkets;  // the market book, as the lower topics see it
    // ---- end of markets and pools ----
    // Frees every record and entry of the world that exists; safe when empty.
    void FreeWorld();

    int32_t m_nCountryCount = 0;
    int32_t m_nDivisionTotal = 0;
    int32_t m_nPlayerLimit = 0;
    uint32_t m_dwOfferID = 0;
    uint32_t m_dwLoanOfferID = 0;
    uint32_t m_dwFixtureID = 0;
    uint32_t m_dwScoutQueryID = 0;
    uint32_t m_dwTrainingCampID = 0;
    uint8_t m_byGameSettings[3] = {};
    CGameTables m_GameTables;
    CPlayOffTemplates& m_PlayOffTemplates;
    int32_t m_nYouthsPerHuman[HUMAN_SLOTS] = {};
    uint8_t m_byFlags[2] = {};
    uint8_t m_byPendingCupFixture = 0;
    CCupFixturesDatabase* m_pPendingCupFixture = nullptr;
    CXList m_lstCountries;
    int32_t m_nDatabaseLoaded = 0;

    CDate m_GameDate;
    bool m_bFixedTablesLoaded = false;
    uint32_t m_dwWorldSerial;
};
