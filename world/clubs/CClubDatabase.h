#pragma once
// One club of the world: its league rows, names, money, confidence values,
// cup status and records, and the people it owns (squad, youth squad, staff
// and manager). A division owns the club; the club owns its people. Staff
// and the manager are held by identifier and found through the root's
// identifier tables.
#include "common/CDate.h"
#include "common/CPointerArray.h"
#include "common/CXList.h"
#include "common/Identifiers.h"
#include "world/grounds/StadiumTables.h"
#include "world/news/NewsTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CCountryDatabase;
class CDivisionDatabase;
class CDatabaseHandler;
class CGroundDatabase;
class CPlayerDatabase;
class CSaveGame;
class CYouthDatabase;
class CManagerDatabase;
class CNewsItem;
class CNewspaperStory;
class CStaffDatabase;
struct STANDATTENDANCE;

constexpr int CLUB_RECORD_BYTES = 936;
constexpr int CLUB_NAME_BYTES = 31;
constexpr int CLUB_SHORT_NAME_BYTES = 22;
constexpr int CLUB_SQUAD_LIMIT = 50;
constexpr int CLUB_CUP_SLOTS = 7;
constexpr int CLUB_STAFF_KINDS = 6;
// The staff kinds whose places hold the club's coaches, ground staff,
// scouts, commercial staff (who keep its books) and physiotherapists.
constexpr int CLUB_STAFF_KIND_COACH = 0;
constexpr int CLUB_STAFF_KIND_GROUND = 1;
constexpr int CLUB_STAFF_KIND_SCOUT = 2;
constexpr int CLUB_STAFF_KIND_COMMERCIAL = 3;
constexpr int CLUB_STAFF_KIND_PHYSIO = 4;
constexpr int CLUB_STAFF_PLACES = 10;
constexpr int CLUB_RECORD_SLOTS = 15;
constexpr int CLUB_FACILITY_ROWS = 17;     // match-day facility rows
constexpr int CLUB_SALES_ROWS = 10;        // of them, the ones also sold between matches
constexpr int CLUB_MATCHDAY_COST_ROWS = 7;
constexpr int CLUB_FINANCE_GROUPS = 15;
constexpr int CLUB_POSITION_SLOTS = 16;
constexpr int CLUB_POSITION_GROUPS = 4;
constexpr int CLUB_CUP_ENTRY_KINDS = 11;

// Ground ownership.
constexpr uint8_t CLUB_GROUND_RENTED = 0;
constexpr uint8_t CLUB_GROUND_OWNED = 1;
constexpr uint8_t CLUB_GROUND_SHARED = 2;

// Why a player cannot play a match for his club; the first that holds is
// given, in this order.
enum PLAYER_UNAVAILABILITY : int {
    PLAYER_AVAILABLE = 0,
    PLAYER_OUT_INJURED = 1,
    PLAYER_OUT_ON_LOAN = 2,
    PLAYER_OUT_SUSPENDED = 3,
    PLAYER_OUT_NO_PERMIT = 4,
    // What a human's team sheet adds: named for a club he is not at, or for
    // a cup he is tied to.
    PLAYER_OUT_NOT_AT_CLUB = 5,
    PLAYER_OUT_CUP_TIED = 6,
};

// Reasons a cup entry is made.
constexpr uint8_t REASON_EUROPEAN_CUP = 2;
constexpr uint8_t REASON_LOAD = 5;

// Places used of each staff kind.
extern const int g_anClubStaffPlaces[CLUB_STAFF_KINDS];

// Goals against, drawn, goals for, lost, played, won: the order on file.
struct CLUBLEAGUEROW {
    uint8_t byGoalsAgainst = 0;
    uint8_t byDrawn = 0;
    uint8_t byGoalsFor = 0;
    uint8_t byLost = 0;
    uint8_t byPlayed = 0;
    uint8_t byWon = 0;
};

struct CLUBCUPSTATUS {
    uint8_t byStage = 0xFF;
    uint8_t byRound = 0xFF;
};

struct CLUBFEERECORD {
    int32_t idPlayer = 0;
    int32_t idClub = 0;
    int32_t nAmount = 0;
};

// One of a club's four match records, 8 bytes each in its record bytes
// (entry 0 biggest home defeat, 1 away defeat, 2 home win, 3 away win): the
// two clubs, the margin for the club that keeps it and the score.
struct CLUBMATCHRECORD {
    static constexpr int kBytes = 8;
    static constexpr int kEntries = 4;
    uint16_t wHomeClub = 0;
    uint16_t wAwayClub = 0;
    int8_t nMargin = 0;
    uint8_t byHomeGoals = 0;
    uint8_t byAwayGoals = 0;

    static CLUBMATCHRECORD Read(const uint8_t* pbyRecords, int nEntry);
    void Write(uint8_t* pbyRecords, int nEntry) const;
};

struct CLUBATTENDANCE {
    int32_t nAverage = 0;
    int32_t nHighest = 0;
    int32_t nLowest = 0;
    uint16_t wHighestOpponent = 0;
    uint16_t wLowestOpponent = 0;
};

struct CLUBFUTUREPAYMENT {
    uint8_t abyData[16] = {};
};

// The player stays an identifier on file; the pointer is found after loading.
struct CLUBPENDINGPAYMENT {
    ID_PLAYER idPlayer = 0;
    uint32_t adwFields[2] = {};
    CPlayerDatabase* pPlayer = nullptr;
};

struct CLUBSCOUTQUERY {
    ID_STAFF idStaff = 0;
    uint32_t dwField = 0;
    CStaffDatabase* pStaff = nullptr;
};

struct CLUBTRANSFERTARGET {
    uint8_t abyData[16] = {};
};

// One cup entry that a club's cup-entry flags ask for when the file is
// loaded. byCounterRound 0 means the country's European-place counter is
// not raised; bFurtherCounter picks the second counter of that kind and round.
struct CLUBCUPENTRY {
    uint16_t wFlag = 0;
    bool bEuropean = false;
    uint8_t byCupKind = 0;
    uint8_t byRound = 0;
    uint8_t byReason = 0;
    uint8_t byCounterRound = 0;
    bool bFurtherCounter = false;
};

// What a new world's generator gives a club it makes; the rest of the
// record starts empty, the money through the club's books.
struct CLUBSETUP {
    ID_CLUB idClub = 0;
    ID_GROUND idGround = 0;
    uint8_t byReputation = 0;
    uint8_t bySupportLevel = 0;
    uint8_t bySupportExtra = 0;
    uint8_t byGroundOwnership = CLUB_GROUND_RENTED;
    int8_t nFanConfidence = 0;
    int8_t nBoardConfidence = 0;
    uint8_t byFinancialStability = 0;
    uint8_t byFormation = 0;
    uint8_t byPitchCondition = 0;
    // Attributes 0-5: the home and away colours, then the two kit designs.
    uint8_t abyKit[6] = {};
};

// The hemisphere byte of a map position that marks a club without one.
constexpr uint8_t CLUB_NO_MAP_POSITION = 4;

class CClubDatabase {
public:
    CClubDatabase();
    ~CClubDatabase();
    CClubDatabase(const CClubDatabase&) = delete;
    CClubDatabase& operator=(const CClubDatabase&) = delete;

    // Reads one club and its people. False (logged) for a short or damaged
    // club; whatever was read stays owned by the club, so deleting it leaves
    // nothing behind in the identifier tables.
    bool Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision);
    bool Save(CBinaryWriter& writer) const;
    // Turns the identifiers read by Load into pointers and links the ground.
    // An owner that shares its ground finds its tenant itself, so the link
    // does not depend on the order in which clubs are set up. Needs the
    // root's club table.
    void SetupPointers();

    // The entries asked for by the cup-entry flags, in the order they are to
    // be made; the cups register them while the world loads.
    int GetCupEntries(CLUBCUPENTRY aEntries[CLUB_CUP_ENTRY_KINDS]) const;
    static const CLUBCUPENTRY* GetCupEntryTable();

    // Squad bookkeeping; the counters follow the lists.
    void AddPlayer(CPlayerDatabase* pPlayer, bool bNotify);
    bool RemovePlayer(CPlayerDatabase* pPlayer, bool bNotify);
    void AddYouthPlayer(CYouthDatabase* pYouth);
    bool RemoveYouth(CYouthDatabase* pYouth);
    int AddLoanIn(CPlayerDatabase* pPlayer);
    bool RemoveLoanIn(CPlayerDatabase* pPlayer);
    void RemoveRetiredLoanIns();
    void AddStaff(ID_STAFF idStaff);
    void RemoveStaff(ID_STAFF idStaff);
    void UpdateSquadAverages();
    // Every squad player younger than the age is made that old (his birthday
    // moved back whole years); answers how many were changed.
    int MakeSquadVeterans(int nAge = 31);
    // Starts loading the squad's player records ahead of a walk over them:
    // the lines the walk reads of each (CPlayerDatabase::PrefetchScan and
    // PrefetchWeek), the scan line and the current career entry (a match's
    // counts of availability and bans), or the whole records and their
    // current career entries (the month's wages and clauses). After a few
    // seasons of transfers a squad's records lie scattered, and a walk would
    // wait for each in turn.
    enum class SquadLines { Scan, Week, MatchCounts, Careers };
    void PrefetchSquad(SquadLines lines) const;
    // Starts loading the nodes of the lists of staff, players, youths and
    // loans: each of the club's walks over them chases node to node, which in
    // a world too large for the cache waits for every line of nodes in turn.
    void PrefetchListNodes() const;
    // The lists' own heads in the record, which PrefetchListNodes reads.
    void PrefetchListHeads() const;
    // The squad-size and position checks written to the log; nLargeSquad is
    // the size above which a squad counts as large.
    void LogSquadDiagnostics(int nLargeSquad) const;

    // Manager.
    CManagerDatabase* GetManager() const;
    // Without bNotify only the identifier changes; with it the old manager
    // leaves the club and the new one joins it.
    void SetManager(ID_MANAGER idManager, bool bNotify);
    // The manager's second rating byte where the board and stability rules
    // ask for it; 50 for a club without a manager.
    int GetManagerTerm() const;

    // A news item for the human who runs the club, naming the club; null
    // for a computer-run club.
    CNewsItem* AddNewsItem(NEWSTYPE eType) const;
    // The season's count of injuries and of returns from injury.
    void CountInjury() { m_wSeasonInjuries = static_cast<uint16_t>(std::min(m_wSeasonInjuries + 1, 0xFFFF)); }
    void CountRecovery() { m_wSeasonRecoveries = static_cast<uint16_t>(std::min(m_wSeasonRecoveries + 1, 0xFFFF)); }
    // Each staff member's week by his kind's workload and the table; a
    // human hears of unhappy ones.
    void ReviewStaffWorkload();
    // Whether a member of the staff kind has written the human of this club
    // about his workload within the last four weeks (a letter of the type
    // still incoming, or a filed staff letter of his): a post that stays
    // overworked or idle says so once a month, not every week.
    bool HasRecentWorkloadLetter(uint16_t wNews, int nKind) const;
    // Mean ability of the kind's places up to the first empty one, or of the
    // first nPlaces of them (a member of another kind counts a quarter); 0
    // without anyone.
    int GetStaffQuality(int nType, int nPlaces = CLUB_STAFF_PLACES) const;
    // A human club's ground staff care: the quality of the first four
    // ground staff as a fraction, and how many of them were counted.
    float GetPitchCareFactor(int& nCounted) const;
    // What the club asks for a player: 85-115 % of his valuation, on the
    // money scale's steps.
    int32_t GetPlayerAskingValue(const CPlayerDatabase* pPlayer) const;
    // Shirt numbers: the lowest nobody wears (0 when all are taken), given
    // by a computer club to every player without one.
    uint8_t GetLowestFreeSquadNumber() const;
    void AssignSquadNumbers();
    // Every player without a number gets the lowest free one, whoever runs
    // the club (the human's players screen asks for this).
    void GiveFreeSquadNumbers();
    // A computer club without a manager looks for one: the search ends with
    // event 45, when the first man of the pool who fits is appointed, or the
    // search begins again with lower sights (the rating the club judges
    // candidates by; at first its own).
    // A club without a manager is on the job market from the day it loses
    // him (the search's entry keeps that day) until it appoints one.
    void StartManagerSearch();
    void StartManagerSearch(int nSights);
    // A club that has offered its post to a human waits for his answer
    // rather than give the post to a man of the pool.
    void OnManagerSearchEvent();
    // A man of the pool takes the post: the search ends, and every human's
    // application to the club is closed as the post is filled.
    void AppointManager(ID_MANAGER idManager);
    // The post is filled, by a man of the pool or a human: off the market,
    // and every other human's application closed.
    void EndManagerSearch() const;
    void CloseJobApplications() const;
    // A human holds the club's offer of its post and has not yet answered.
    bool AwaitsHumanAnswer() const;
    // 1 in the top fifth of the table, -1 in the bottom fifth, else 0.
    int GetTableZone() const;
    // The bank balance, with a human's savings.
    int64_t GetTotalFunds() const;
    // What the club pays a player it signs or keeps, as a percentage of the
    // going wage for his value (CWageBudget).
    int GetWagePayPercent() const;
    // 0 no opening (and outside the league divisions), 1 no manager, 2 the
    // board has lost faith in him.
    int GetManagerVacancyStatus() const;
    // 2 he would take the job, 1 he would not, 0 he cannot be had. For a
    // post without a manager the club's rating, or the given sights, is
    // weighed against his.
    int WouldManagerAcceptJob(ID_MANAGER idManager) const;
    int WouldManagerAcceptJob(ID_MANAGER idManager, int nSights) const;
    // The board's verdict on the season's target; true when met. Asked once
    // the season's end place is recorded and the club has been promoted or
    // relegated: the target division is the one it finished in.
    bool CheckSeasonTarget();
    // The squad's best figures into 15 record slots; the season's records
    // then join the all-time ones.
    void UpdateClubRecords(CLUBRECORDENTRY* pRecords) const;
    // A competitive match of one of the club's players: his rating and his
    // goals may be the best in one match of the season and of all time.
    void OfferMatchRecords(const CPlayerDatabase* pPlayer, int nRating, int nGoals);
    // The club's part of its division's season archive record: a manager
    // who did better than the one named, its fees of the season, its
    // players' places in the season's awards (pTopList: the country's five
    // top scorers, null to leave them) and its records merged slot by slot.
    void AddToSeasonArchive(uint8_t* pTopList, struct DIVISIONARCHIVERECORD& archive) const;
    void CloseSeasonClubRecords();
    // A pending story naming the club, its country and division, when the
    // papers follow its division (the top one, or one a human plays in).
    CNewspaperStory* AddNewspaperStory(uint8_t byKind, uint16_t wType) const;

    // Whether any club's award flag may be raised: every match day asks, and
    // on most of them no club need be read. Never false while one is raised.
    static bool AnyFeeRecordAwardDue() { return s_nFeeRecordAwardsDue > 0; }

    // Queries that the table and the generators use.
    int GetClubRating() const { return (m_bySupportLevel + m_byReputation) / 2; }
    // How strongly the club's supporters back it, 0-100.
    uint8_t GetSupportLevel() const { return m_bySupportLevel; }
    CCountryDatabase* GetCountry() const { return m_pCountry; }
    CGroundDatabase* GetGround() const { return m_pGround; }
    // Goals scored or goal difference by the division's rule.
    int GetGoalValue() const;
    int GetGoalsFor() const { return m_HomeRow.byGoalsFor + m_AwayRow.byGoalsFor; }
    int GetGoalsAgainst() const { return m_HomeRow.byGoalsAgainst + m_AwayRow.byGoalsAgainst; }
    const char* GetName() const { return m_szName; }
    const char* GetShortName() const { return m_szShortName; }
    void SetName(const char* pszName);
    void SetShortName(const char* pszShortName);
    ID_CLUB GetID() const { return m_wClubId; }
    bool HasStaff(ID_STAFF idStaff) const;
    // Whether the member stands in any used staff place, of any kind.
    bool IsStaffPlaced(ID_STAFF idStaff) const;
    // Loan-in identifiers not yet turned into players.
    int GetPendingLoanInCount() const { return static_cast<int>(m_PendingLoanIns.size()); }

    // ---- what other topics change on the club ----
    // A club made for a new world, placed nowhere on the map.
    void SetUp(const CLUBSETUP& setup);
    // The division that lists the club.
    void JoinDivision(CDivisionDatabase* pDivision, CCountryDatabase* pCountry, uint8_t byDivisionId)
    {
        m_pDivision = pDivision;
        m_pCountry = pCountry;
        m_byDivisionId = byDivisionId;
    }
    // The place the table's sort gives the club; the season's best and
    // worst follow it.
    void TakeLeaguePosition(uint8_t byPosition)
    {
        m_byLeaguePosition = byPosition;
        if (m_byBestPosition == 0 || byPosition < m_byBestPosition)
            m_byBestPosition = byPosition;
        if (m_byWorstPosition == 0 || byPosition > m_byWorstPosition)
            m_byWorstPosition = byPosition;
    }
    // The place of a new world's table, before any season's best and worst.
    void SetLeaguePosition(uint8_t byPosition) { m_byLeaguePosition = byPosition; }
    // Before a league match: the place the club plays it from.
    void NotePreviousPosition() { m_byPreviousPosition = m_byLeaguePosition; }
    // A league match in the home or away row, and its points.
    void AddLeagueResult(bool bHome, int nGoalsFor, int nGoalsAgainst)
    {
        CLUBLEAGUEROW& row = bHome ? m_HomeRow : m_AwayRow;
        ++row.byPlayed;
        if (nGoalsFor > nGoalsAgainst) {
            ++row.byWon;
            m_byPoints = static_cast<uint8_t>(m_byPoints + 3);
        } else if (nGoalsFor == nGoalsAgainst) {
            ++row.byDrawn;
            ++m_byPoints;
        } else {
            ++row.byLost;
        }
        row.byGoalsFor = static_cast<uint8_t>(row.byGoalsFor + nGoalsFor);
        row.byGoalsAgainst = static_cast<uint8_t>(row.byGoalsAgainst + nGoalsAgainst);
    }
    // A new league season: rows, places and the season's injury counts
    // start again.
    void StartLeagueSeason();
    // The division and place the season ended in.
    void SetSeasonEndPlace(uint8_t byDivisionId, uint8_t byPosition)
    {
        m_byTargetDivision = byDivisionId;
        m_byTargetPosition = byPosition;
    }
    // The kind of season target the board sets, by the club's standing in
    // its division.
    void SetTargetKind(uint8_t byKind) { m_byTargetKind = byKind; }
    // Reputation and support, as the country's turnover or the editor sets them.
    void SetStanding(uint8_t byReputation, uint8_t bySupportLevel)
    {
        m_byReputation = byReputation;
        m_bySupportLevel = bySupportLevel;
    }
    // The board's confidence in a manager who has just taken over.
    void SetBoardConfidence(int8_t nConfidence) { m_nBoardConfidence = nConfidence; }
    // The member of staff in a place of his kind (0 leaves it empty).
    void SetStaffPlace(int nKind, int nPlace, ID_STAFF idStaff) { m_awStaffSlots[nKind][nPlace] = idStaff; }
    // A player's injury points of the week: the season's total, and the
    // worst single week with the player who had it.
    void CountInjuryPoints(int nGained, int32_t idPlayer)
    {
        m_wSeasonInjuries = static_cast<uint16_t>(std::min(m_wSeasonInjuries + nGained, 0xFFFF));
        if (nGained > m_wSeasonRecoveries) {
            m_wSeasonRecoveries = static_cast<uint16_t>(nGained);
            m_nSeasonCounter4 = idPlayer;
        }
    }
    // A youth's value in the week's sum of the youth squad's.
    void AddYouthValue(int32_t nValue) { m_nYouthValue += nValue; }
    // How far the club has come in the cup of a slot (0 to CLUB_CUP_SLOTS - 1).
    void SetCupSlotStatus(int nSlot, const CLUBCUPSTATUS& status) { m_aCupStatus[nSlot] = status; }
    // A player the club took on loan this season.
    void CountSeasonLoan() { ++m_bySeasonLoans; }
    // A home match's crowd: the season's and the record's highest, lowest
    // and average.
    void NoteMatchAttendance(int nAttendance, const CClubDatabase* pOpponent);

    // Team selection (CClubDatabaseTeam.cpp). The eleven roles of the club's
    // standard formation (index above 5 counts as 0).
    const uint8_t* GetFormation() const;
    static const uint8_t* GetStandardFormation(int nIndex);
    // The role a substitute place 0-6 is picked for.
    static int GetSubstituteRole(int nPlace);
    // Fills apPlayers with the eleven of the formation's roles followed by
    // nSubstitutes substitutes; places nobody can fill stay null.
    void SelectTeam(const uint8_t* pbyFormation, CPlayerDatabase** apPlayers, int nMatchKind, int nSubstitutes);
    CPlayerDatabase* PickBestPlayerForRole(int nRole, int nMatchKind) const;
    CPlayerDatabase* PickBestSubstitute(int nRole, int nMatchKind) const;
    void ClearSelection();
    // Squad players who cannot play a match of the kind.
    int CountUnavailable(int nMatchKind) const;
    // Why a player cannot play a match of the kind for his club on the day
    // (PLAYER_AVAILABLE when he can): as things will stand that day, an
    // injury healed, a loan ended or a ban begun by then. A day not after
    // today reads him as he is.
    static int GetUnavailability(const CPlayerDatabase* pPlayer, int nMatchKind, const CDate& day);
    // The same for a match today.
    static bool IsAvailable(const CPlayerDatabase* pPlayer, int nMatchKind)
    {
        return GetUnavailability(pPlayer, nMatchKind, CDate()) == PLAYER_AVAILABLE;
    }
    // Map distance to another club in degrees; a large value when either
    // club has no map position.
    float GetMapDistance(const CClubDatabase* pOther) const;
    // The club's mood that a match result starts from, around 0.
    int GetMoraleValue() const;

    // ---- transfers: negotiation, targets and planning ----
    // (CClubTransferDesk does the work) Answers to offers for this club's
    // players: the margin by which the offer beats the club's figure
    // (accepted when above 0), or 0 after a refusal.
    int NegotiateBuyTransfer(class CBuyOfferDatabase* pOffer);
    // Whether a buy or loan offer still open (not ended, not lapsed) waits
    // for the answer of the club asked, with this club on either side: as
    // the bidder, or owning (for an extension, lending) the player.
    bool HasOpenTransferOffers() const;
    // A refused loan offer's reason is the letter a human borrower reads
    // (pwRefusalNews, when given; 0 for an acceptance).
    int NegotiateLoanTransfer(class CLoanOfferDatabase* pOffer, uint16_t* pwRefusalNews = nullptr);
    bool NegotiateExtendLoanTransfer(class CLoanOfferDatabase* pOffer);
    // Transfer targets (16-byte records, at most 10; CClubTransferDesk).
    int GetTransferTargetCount() const { return m_byTransferTargetCount; }
    // The club's transfer work and fee records read the record and change
    // it through these.
    friend class CClubTransferDesk;
    friend class CClubFeeRecords;
    void AppendTransferTarget(CLUBTRANSFERTARGET* pTarget)
    {
        m_TransferTargets.SetAtGrow(m_byTransferTargetCount, pTarget);
        ++m_byTransferTargetCount;
    }
    void DeleteTransferTarget(int nIndex)
    {
        delete static_cast<CLUBTRANSFERTARGET*>(m_TransferTargets.GetAt(nIndex));
        m_TransferTargets.RemoveAt(nIndex);
        --m_byTransferTargetCount;
    }
    void SetSearchMarks(int32_t nFunds, uint8_t byArea, uint8_t byMinRating)
    {
        m_nFundsMark = nFunds;
        m_bySearchArea = byArea;
        m_bySearchMinRating = byMinRating;
    }
    // Fee records 0-3: the season's paid and received, the club's ever
    // paid and received.
    void SetFeeRecord(int nSlot, const CLUBFEERECORD& record) { m_aFeeRecords[nSlot] = record; }
    // A record fee paid to the other club: the story waits for the next post.
    void RaiseFeeRecordAward(CClubDatabase* pOtherClub)
    {
        if (!m_nAwardFlag)
            ++s_nFeeRecordAwardsDue;
        m_nAwardFlag = 1;
        m_pAwardClub = pOtherClub;
    }
    // Whether a record fee's story was due; it is no longer.
    bool TakeFeeRecordAward()
    {
        if (!m_nAwardFlag)
            return false;
        m_nAwardFlag = 0;
        if (s_nFeeRecordAwardsDue > 0)
            --s_nFeeRecordAwardsDue;
        return true;
    }
    // Search marks, never saved.
    int32_t m_nFundsMark = 0;
    uint8_t m_bySearchMinRating = 0;
    uint8_t m_bySearchArea = 16;
    // ---- end of transfers ----

    // The root, set while it exists.
    static CDatabaseHandler* m_pDatabaseHandler;

    CCountryDatabase* m_pCountry = nullptr;
    CDivisionDatabase* m_pDivision = nullptr;
    CLUBLEAGUEROW m_AwayRow;
    ID_CLUB m_wClubId = 0;
    ID_GROUND m_wHomeGroundId = 0;
    uint8_t m_byLeaguePosition = 0;
    uint8_t m_byDivisionId = 0;
    uint8_t m_byBestPosition = 0;
    CLUBLEAGUEROW m_HomeRow;
    uint8_t m_byWorstPosition = 0;
    uint8_t m_byPoints = 0;
    uint8_t m_byPreviousPosition = 0;
    char m_szName[CLUB_NAME_BYTES] = {};
    char m_szShortName[CLUB_SHORT_NAME_BYTES] = {};
    uint8_t m_abyLatitude[3] = {};
    uint8_t m_abyLongitude[3] = {};
    uint16_t m_awResultTotals[2] = {};
    uint8_t m_byFormation = 0;
    uint8_t m_abyAttributes[12] = {};
    uint8_t m_byTargetKind = 0;
    uint8_t m_byTargetPosition = 0;
    uint8_t m_byTargetDivision = 0;
    int32_t m_nSquadValue = 0;
    int32_t m_nYouthValue = 0;
    uint8_t m_byReputation = 0;
    uint8_t m_abyStaffAverages[2] = {};
    int32_t m_nSeasonCounter1 = 0;
    uint16_t m_wSeasonInjuries = 0;    // players injured this season
    uint16_t m_wSeasonRecoveries = 0;  // players back from injury this season
    int32_t m_nSeasonCounter4 = 0;
    int32_t m_nLoan = 0;
    int32_t m_nLoanRepaid = 0;
    int32_t m_nLoanInstalment = 0;
    uint8_t m_byLoanByte = 0;
    uint8_t m_byInstalmentsLeft = 0;
    uint16_t m_wLoanWord = 0;
    int32_t m_nOverdraft = 0;
    uint8_t m_byOverdraftActive = 0;
    uint8_t m_byOverdraftRunsLeft = 0;
    int32_t m_nBankBalance = 0;
    int32_t m_nPreviousBalance = 0;
    uint8_t m_bySupportLevel = 0;
    uint8_t m_bySupportExtra = 0;
    uint8_t m_byPitchCondition = 0;
    uint8_t m_byGroundOwnership = 0;
    int8_t m_nFanConfidence = 0;
    int8_t m_nBoardConfidence = 0;
    uint8_t m_byStatusA = 0;
    uint8_t m_bySeasonLoans = 0;
    uint8_t m_byStatusB = 0;
    uint16_t m_wCupEntryFlags = 0;
    int8_t m_nSeasonMarker = 0;
    // Squad averages: recomputed, never saved.
    int32_t m_nAverageWage = 0;
    uint8_t m_byAverageFitness = 0;
    uint8_t m_byAverageMorale = 0;
    uint8_t m_byAveragePotential = 0;
    uint8_t m_byAverageReputation = 0;
    uint8_t m_byAverageRating = 0;
    CLUBCUPSTATUS m_aCupStatus[CLUB_CUP_SLOTS];
    uint8_t m_abyResultRuns[3][6] = {};
    uint8_t m_abyBestRuns[3][3] = {};
    uint8_t m_abySeasonStatistics[32] = {};
    uint8_t m_abyStatistics[32] = {};
    int32_t m_nSeasonResult = 0;
    uint16_t m_wSeasonResult = 0;
    int32_t m_nRecordResult = 0;
    uint16_t m_wRecordResult = 0;
    CLUBFEERECORD m_aFeeRecords[4];
    CLUBATTENDANCE m_SeasonAttendance;
    CLUBATTENDANCE m_RecordAttendance;
    CLUBRECORDENTRY m_aClubRecords[CLUB_RECORD_SLOTS] = {};
    CLUBRECORDENTRY m_aSeasonClubRecords[CLUB_RECORD_SLOTS] = {};
    int32_t m_anFinanceAccumulators[CLUB_FINANCE_GROUPS] = {};
    ID_STAFF m_awStaffSlots[CLUB_STAFF_KINDS][CLUB_STAFF_PLACES] = {};
    int32_t m_anClubValues[5] = {};
    int32_t m_nPlayerCount = 0;
    int32_t m_nYouthCount = 0;
    int32_t m_nLoanInCount = 0;
    uint8_t m_abyPlayersByPosition[CLUB_POSITION_SLOTS] = {};
    uint8_t m_abyYouthByPosition[CLUB_POSITION_SLOTS] = {};
    uint8_t m_abyPlayersByGroup[CLUB_POSITION_GROUPS] = {};
    uint8_t m_abyYouthByGroup[CLUB_POSITION_GROUPS] = {};
    int32_t m_nFuturePaymentCount = 0;
    int32_t m_nPendingPaymentCount = 0;
    uint16_t m_wScoutQueryCount = 0;
    uint8_t m_byLoadMarker = 0;
    int32_t m_nAwardFlag = 0;
    CClubDatabase* m_pAwardClub = nullptr;
    bool m_bBalanceRaised = false;  // at this season's start, story still to tell
    CXList m_lstStaff;  // ID_STAFF values
    CXList m_lstPlayers;
    CXList m_lstYouths;
    CXList m_lstLoanIns;
    ID_MANAGER m_wManagerId = 0;
    CGroundDatabase* m_pGround = nullptr;
    CClubDatabase* m_pTenant = nullptr;
    CXList m_lstFuturePayments;   // CLUBFUTUREPAYMENT
    CXList m_lstPaymentReceipts;  // CLUBFUTUREPAYMENT
    CXList m_lstPendingPayments;  // CLUBPENDINGPAYMENT
    CXList m_lstScoutQueries;     // CLUBSCOUTQUERY
    CPointerArray m_TransferTargets;  // CLUBTRANSFERTARGET
    uint8_t m_byTransferTargetCount = 0;
    uint8_t m_byFinancialStability = 0;

    // ---- week-to-week life: money, gate, confidence, form and staff ----
    // (CClubDatabaseMoney.cpp) The club's money questions, answered by its
    // books in world/money (CClubBooks, CMatchdaySales). Finance group 1-14
    // of a category 1-102, 0 when the category is unknown.
    static int FindFinanceCategory(int nCategory);
    void AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem = 0,
                               uint32_t dwExtra = 0);
    // What the cups do to the club is a CClubCupRun's (world/cups): the
    // squad's and the manager's bonuses for a won final, European or
    // domestic; the status in a cup (round reached and stage); category 57
    // for a paid tie of a domestic round.
    void PayCupFinalBonuses(uint8_t byEuropean);
    void SetCupStatus(CUP_NUMBER byCup, int nRound, int nStage);
    void AddCupRoundPayment(const struct CUP* pCup);
    // The monthly finance run: loan, wages, payments, then the books close.
    void DoFinance();
    // A payment the next finance run makes to a player (kind 0: the rest of
    // a released player's pay).
    void AddPendingPayment(CPlayerDatabase* pPlayer, int32_t nAmount, uint8_t byKind);
    const CXList& GetPendingPayments() const { return m_lstPendingPayments; }
    // A scout sent out by the club: his bill waits for the month's finance
    // run, which books it as scouting.
    void AddScoutPlayerQuery(ID_STAFF idScout, int32_t nCost);
    double GetOverdraftInterestRate() const;
    double GetExcessOverdraftInterestRate() const;
    // Money the bank would still lend, with the rate and term it offers.
    int32_t GetAvailableLoan(double* pdRate, int32_t* pnTerm) const;
    int32_t GetAvailableOverdraft(double* pdRate, double* pdExcessRate) const;
    void DoFuturePaymentsToOtherClubs();
    int GetStandardTicketPrices(int nTicketType) const;
    int GetAttendanceCapacity() const;
    // The crowd at this club's ground and the gate money booked for both
    // clubs; pnReceipts may be null. A human club's gate comes from its
    // ticket prices, stand by stand into pStands (32 entries) when given.
    int GetMatchAttendance(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                           STANDATTENDANCE* pStands = nullptr);
    // The crowd as a percentage of the capacity the crowd was drawn from.
    int GetMatchAttendanceAsPercentage(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts, int* pnAttendance,
                                       STANDATTENDANCE* pStands = nullptr);
    void UpdateGroundFacilityTotals();
    // A human club's projected month by category; nothing for other clubs.
    // With a from date, only the home matches still to come count.
    void ProjectFacilityMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense,
                                    const CDate* pFrom = nullptr) const;
    int64_t ProjectCategoryMatchIncome(int nCategory, int nMonth, const CDate* pFrom = nullptr) const;
    void GetProjectedMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense) const;
    // Positions in minutes of arc; a club without a position is near none.
    bool IsNearClub(const CClubDatabase* pOther, int nTolerance) const;

    // (CClubDatabaseLife.cpp) Confidence codes as the match, finance and
    // season steps raise them.
    void UpdateFanConfidence(uint8_t byModifier);
    // The fans' confidence after the change a code makes; unchanged for an
    // unknown code.
    static int GetChangedFanConfidence(int nConfidence, uint8_t byModifier);
    // Weekly: the fans' confidence drifts back toward the club's usual
    // level, more the further it has strayed.
    void PullFanConfidenceToUsual();
    // The confidence a week's drift leaves of the one given.
    int GetPulledFanConfidence(int nConfidence) const;
    // The table's weekly word on the club once it has played more than nine
    // league matches: 1 in the promotion places (or top of the first
    // division), -1 in the relegation places, else 0.
    int GetTableMood(int nLeaguePlayed) const;
    // The fans' confidence a week's work leaves of the one given: the drift
    // toward the usual, then the table's mood.
    int GetWeeklyFanConfidence(int nConfidence, int nTableMood) const;
    int GetUsualFanConfidence() const;
    void UpdateBoardConfidence(uint8_t byModifier, int32_t nAmount);
    void UpdateFinancialStability(uint8_t byModifier);
    // Group 0 all matches, 1 home, 2 away; result 0 loss, 1 win, 2 draw.
    void UpdateResultRuns(int nGroup, int nResult);
    void DoMatchResultUpdate(uint8_t byKind, int nGoalsFor, int nGoalsAgainst, bool bHome,
                             const CClubDatabase* pOpponent);
    // The season's and the all-time match records and highest-scoring match
    // after a competitive match: a win replaces the win record of its venue
    // when its margin is larger, a defeat the defeat record when its margin
    // is more negative, a draw neither; the highest-scoring match takes a
    // larger total of goals.
    void NoteMatchRecords(int nGoalsFor, int nGoalsAgainst, bool bHome, const CClubDatabase* pOpponent);
    // After a match: the result update and a match served by banned players.
    void UpdateAfterMatch(uint8_t byKind, int nGoalsFor, int nGoalsAgainst, bool bHome,
                          const CClubDatabase* pOpponent);
    static int PositionBand(int nPosition, int nClubs);
    // The weekly (bWeekly) club step: development, injuries, averages, mood.
    void ClubPeriodicStep(bool bWeekly);
    // (CClubDatabaseWeek.cpp) A human club's week of training: the figures
    // of its training manager and its coaches set the rate, threshold and
    // cap that player development reads.
    void DoWeeklyTraining(class CTrainingManager& training);
    // The coaches' workload target; fQuality their rating as a fraction.
    int GetCoachingFigures(float& fQuality) const;
    void AddStaffMorale(int nChange);
    class CStaffDatabase* GetFirstStaffOfKind(int nKind) const;
    // The pitch after a home match: worn by the weather, helped by pitch
    // items and ground staff, kept within 0-100.
    void UpdatePitchCondition();
    // Start-of-game ratings: standing from the division's level when it is
    // missing, the fans' and board's confidence, the pitch and the balance.
    void GenerateMissingRatings();
    void ClubMonthlyStep(bool bFinance);
    void UpdateStaffAverages();
    // The staff's identifier entries, then (once those have come) the
    // records they name, started loading ahead of a walk over the staff.
    void PrefetchStaffEntries() const;
    // The injured players' last injuries, ahead of the contract checks.
    void PrefetchInjuries() const;
    void PrefetchStaffRecords() const;
    int GetStaffCount(int nType) const;
    int GetStaffNeeded(int nType) const;
    // 0 overloaded, 1 right, 2 underused.
    int GetStaffWorkloadStatus(int nType, int nCount) const;
    // (CClubDatabaseSquad.cpp) Squad upkeep of a computer club. Players held
    // count the squad and the loaned-in players.
    int GetPlayersHeld() const;
    int CountSquadOfGroup(int nGroup) const;
    int CountYouthOfGroup(int nGroup) const;
    CYouthDatabase* FindYouthOfGroup(int nGroup) const;
    // The group's oldest youth of at least that age; null when none is.
    CYouthDatabase* FindOldestYouthOfGroup(int nGroup, int nMinimumAge) const;
    // The oldest youth of the group old enough to play, hired from
    // the world's youth pool into this club's youths; null when none is.
    CYouthDatabase* HireGrownYouth(int nGroup);
    // The youth becomes a squad player; null when he is not this club's.
    CPlayerDatabase* PromoteYouth(CYouthDatabase* pYouth);
    // New youths up to each group's minimum; how many were made.
    int FillYouthSquad();
    CPlayerDatabase* FindWeakestOfGroup(int nGroup) const;
    // The squad that counts against the group sizes: players neither listed,
    // out on loan, leaving nor released.
    int CountSquadForLimits() const;
    // A computer club's squad is above the size it wants, the player's group
    // above its minimum and he rates below the squad's average: the club can
    // do without him when his contract runs out.
    bool IsSurplusPlayer(const CPlayerDatabase* pPlayer) const { return SurplusCheck(*this).IsSurplus(pPlayer); }
    // The same rule for a pass that asks it of player after player and moves
    // nobody in or out of the squad: the squad is counted at the first
    // question that needs it, and once.
    class SurplusCheck {
    public:
        explicit SurplusCheck(const CClubDatabase& club) : m_club(club) {}
        bool IsSurplus(const CPlayerDatabase* pPlayer);

    private:
        const CClubDatabase& m_club;
        bool m_bCounted = false;
        int m_nSquad = 0;
        int m_anGroup[CLUB_POSITION_GROUPS] = {};
    };
    // A computer club decides on its youths of 18 and over: promoted when
    // ready or worth a place, else released to the youth pool.
    void SeasonYouthReview();
    // A computer club fills short groups and releases surplus players; a
    // human's squad is his own.
    void MaintainSquad();
    // Run every day: a computer club whose squad has fallen under the size
    // at which it fills its groups fills them at once.
    void HoldSquadMinimum();
    // The filling half of MaintainSquad: each group under its minimum takes
    // youths (a top division) or free and new players (the others).
    void FillShortGroups();
    // Hands every player marked retiring to the root's retirement; how many
    // went.
    int ReleaseRetired();
    // A human's club: each player whose contract has run out leaves as a
    // free player and the human is told by letter, unless the squad cannot
    // spare him or an offer for him stands (he is then listed on a free
    // transfer and writes); how many went.
    int LetEndedContractsGo(CSaveGame& human);
    void ClubQuarterlyStep(bool bFlag);
    // A computer club's periodic upkeep: its squad kept in shape and its
    // shirts numbered. Nothing for a human's club.
    void DoSquadUpkeep();
    int CountStaffOfType(int nType) const;
    // The club's own season reset: a computer club's balance is raised to
    // its lowest, the season's form, crowds, counters and books start again.
    void StartNewSeason();
    // The story of a balance raised at the season's start, told once the
    // new season's papers are empty (they are cleared after the clubs' start).
    void TellOfBalanceRaise();
    // Monthly staffing by need: at a computer club surplus staff are sacked,
    // and with bFlag the missing ones hired from the pool; a human club's
    // manager is only told (with bFlag) what is missing.
    void OnEventMonthly(bool bFlag);
    // ---- end of week-to-week life ----

private:
    // The clubs whose award flag NoteFeeOfFirstKind raised and no post has
    // cleared yet.
    static inline int s_nFeeRecordAwardsDue = 0;
    void CountPlayer(int nRole, int nPosition, int nStep, bool bYouth);
    void FreePeople();
    void FreeLists();

    std::vector<ID_PLAYER> m_PendingLoanIns;
};

// Calls step(pClub) for every club of the list in order, having asked for the
// next club's list nodes and for the lists' heads of the one after it, so that
// the next club's walks find their nodes arriving. Only hints: the clubs and
// their order are those of the list, and step may change any club's squad.
template <typename Step>
void ForEachClubAhead(const CXList& clubs, Step step)
{
    for (LPXLISTNODE pNode = clubs.GetHead(); pNode; pNode = pNode->pNext) {
        if (const LPXLISTNODE pNext = pNode->pNext) {
            static_cast<const CClubDatabase*>(pNext->pData)->PrefetchListNodes();
            if (pNext->pNext)
                static_cast<const CClubDatabase*>(pNext->pNext->pData)->PrefetchListHeads();
        }
        step(static_cast<CClubDatabase*>(pNode->pData));
    }
}
