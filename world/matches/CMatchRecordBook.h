#pragma once
// The records every played match leaves: a match written into its history
// file through the root's clubs and grounds, the cup and friendly records of
// "temp.mhs" gathered in memory until the next flush, and the readers of the
// match history files. The root owns one.
#include "common/Identifiers.h"
#include "world/root/CWorkingFileImage.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CBinaryWriter;
class CClubDatabase;
class CCupFixturesDatabase;
class CDatabaseHandler;
class CDate;
class CPlayerDatabase;
struct HOMEMATCHSTANDS;
struct ITEMCUPMATCHRULES;
struct MATCHHISTORYHEADER;
struct MATCHPARAMETERS;
struct MATCHRECORDBODY;
struct MATCHSIDERECORD;

class CMatchRecordBook {
public:
    explicit CMatchRecordBook(CDatabaseHandler& handler) : m_Handler(handler) {}
    CMatchRecordBook(const CMatchRecordBook&) = delete;
    CMatchRecordBook& operator=(const CMatchRecordBook&) = delete;

    // A played match into the world, whichever engine played it: the gate,
    // the record through pHistory (header from pBlock->pHeader with the
    // engine's result fields, both line-ups, the events of the block's lists,
    // which are freed), the clubs' results and the home pitch. The players'
    // own records are the engine's (RecordPlayersMatch). Who took part goes
    // to pBlock->pTookPart when given.
    void RecordMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory, const MATCHSIDERECORD& home,
                     const MATCHSIDERECORD& away);
    // The block of a cup or friendly fixture of the root's list: the round's
    // rules (a friendly's own without them) and the first leg of a tie.
    void MakeCupMatchBlock(const CCupFixturesDatabase* pFixture, CClubDatabase* pHome, CClubDatabase* pAway,
                           const ITEMCUPMATCHRULES* pRoundRules, MATCHPARAMETERS& block) const;
    // A played cup or friendly fixture's leg state and goals into it; its
    // players become cup-tied where the cup says so.
    void RecordCupResult(CCupFixturesDatabase* pFixture, const MATCHPARAMETERS& block) const;
    // A cup or friendly fixture played through the quick result engine (its
    // record through pHistory when given) and its result recorded; false,
    // with nothing recorded, when a club is missing.
    bool PlayCupFixture(CCupFixturesDatabase* pFixture, CClubDatabase* pHome, CClubDatabase* pAway,
                        const ITEMCUPMATCHRULES* pRoundRules, CBinaryWriter* pHistory);
    // The root's cup and friendly fixtures of the date, into "temp.mhs"
    // (gathered in memory, appended when the working files are flushed); a
    // human's tie waits for his match screen. European rounds played are
    // settled at once (a group match day) or the next day. Answers the
    // fixtures played.
    int PlayCupAndFriendlyFixtures(const CDate& date);
    // Plays one fixture through the quick result engine and appends its
    // record through pHistory (none written when null): the 52-byte header,
    // both line-ups of 11 + S entries, both sides' events. A record is never
    // written with counts that disagree with what follows.
    void ProcessMatch(MATCHPARAMETERS* pBlock, ID_GROUND idGround, CBinaryWriter* pHistory);

    // "temp.mhs", the file of cup and friendly match records.
    static const char* GetCupMatchHistoryFileName();
    // Where the records of "temp.mhs" gather until the next flush.
    CWorkingFileAppends& GetCupMatchHistory() { return m_CupMatchHistory; }
    // Appends the gathered cup and friendly match records to "temp.mhs".
    bool FlushCupMatchHistory();
    // Deletes "temp.mhs" with the records not yet appended to it.
    void DeleteCupMatchHistory();
    // The match history files, "temp.mhs" first, with every record gathered
    // in memory appended.
    std::vector<std::string> FlushMatchHistoryFiles();

    // Reads the record at the stream's position: false at the end of the
    // file or (logged) for a record cut short. pBody may be null.
    static bool ReadNextMatchRecord(FILE* pFile, MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody);
    // Every match record's header, "temp.mhs" first, then each country's
    // file in the countries' order (the records gathered in memory appended
    // first); a missing file gives nothing, a damaged one its whole records.
    void ReadAllMatchHeaders(const std::function<void(const MATCHHISTORYHEADER&)>& visit);
    // Every record of "temp.mhs", then of each country's file in list order
    // (the records gathered in memory appended first), until visit answers
    // false; a file that does not open is passed over.
    void ForEachMatchRecord(const std::function<bool(const MATCHHISTORYHEADER&, const MATCHRECORDBODY&)>& visit);
    // The club's home matches at its own ground up to today, oldest first,
    // each with its record's stand block and sales when the record was found
    // (today's match counts only once it is played).
    std::vector<HOMEMATCHSTANDS> GetHomeMatchStands(const CClubDatabase* pClub);
    // "temp.mhs", then each country's file: the first that holds the match.
    // The records gathered in memory are appended first.
    bool FindMatchRecord(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID);

private:
    // After a cup match: everyone who took part has played in the cup.
    void MarkCupTiedPlayers(CUP_NUMBER byCup, const std::vector<CPlayerDatabase*>& tookPart) const;
    // The home club's match-day sales and costs; for a human home club its
    // 204- and 28-byte parts, the gate value and the stands' 256-byte block
    // follow the record (nothing is written without a writer).
    void WriteMatchRecordExtras(CBinaryWriter* pWriter, CClubDatabase* pHome, CClubDatabase* pAway,
                                uint32_t dwAttendance, int32_t nValue, const struct STANDATTENDANCE* pStands,
                                uint32_t dwItem);
    // From nPosition on (updated to the record's start), the record of the
    // match id; false when the file ends first.
    static bool FindMatchInHistoryFile(MATCHHISTORYHEADER& header, MATCHRECORDBODY* pBody, uint32_t dwMatchID,
                                       FILE* pFile, long& nPosition);

    CDatabaseHandler& m_Handler;
    // Records of "temp.mhs" not yet appended.
    CWorkingFileAppends m_CupMatchHistory{kMatchRecordsRoom};
};
