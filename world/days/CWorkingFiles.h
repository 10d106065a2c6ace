#pragma once
// The working files of a running game held in memory: the weekly player
// history "temp.phs", and the flushing and dropping of every working file
// the world holds (the match and division histories with it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "world/days/CPlayerHistoryImage.h"

class CDatabaseHandler;
class CPersonDatabase;

class CWorkingFiles {
public:
    explicit CWorkingFiles(CDatabaseHandler& db) : m_db(db) {}
    CWorkingFiles(const CWorkingFiles&) = delete;
    CWorkingFiles& operator=(const CWorkingFiles&) = delete;

    // "temp.phs": a directory of N u16 week numbers, then a ring of 52
    // weekly blocks of N ten-byte records, N the history slots.
    static int64_t GetPlayerHistoryFileBytes(int nSlots)
    {
        return static_cast<int64_t>(CPlayerHistoryImage::kSlotBytes) * nSlots;
    }
    // The history is kept in memory and reaches "temp.phs" when the working
    // files are flushed; a new one is all zeros.
    bool CreatePlayerHistoryFile();
    // Writes this week's record of every player with a history slot into
    // the file; a slot above N is logged and skipped. The file must hold the
    // whole layout.
    bool SavePlayerHistory(FILE* pFile);
    // Writes this week's records into the history, which is read from
    // "temp.phs" first when none is held and made again zero-filled when
    // that file is missing or short.
    bool WritePlayerHistory();
    // nBytes of the history from nOffset (the layout of "temp.phs"); false
    // when they lie outside it.
    bool ReadPlayerHistory(int64_t nOffset, uint8_t* pDest, size_t nBytes);
    // The sum of a person's ten weekly skill bytes in the week before nWeek2
    // less that in nWeek1; 0 without a history slot or a record to read.
    int GetSkillChangeBetweenWeeks(const CPersonDatabase& person, int nWeek1, int nWeek2);
    // Holds the history in memory in the layout of nSlots slots. New youths
    // take slots beyond the file's count, so a history of fewer slots is laid
    // out again with every record kept; a missing or damaged one is made
    // again zero-filled (false).
    bool OpenPlayerHistory(int nSlots);
    // The history held in memory, which is newer than "temp.phs"; null when
    // none is held and the file is the history.
    const CPlayerHistoryImage* GetHeldPlayerHistory() const
    {
        return m_PlayerHistoryFile.IsOpen() ? &m_PlayerHistoryFile : nullptr;
    }
    // Holds a saved game's history, read into the image, as "temp.phs".
    void AdoptPlayerHistory(CPlayerHistoryImage&& image);

    // Writes every working file held in memory that changed (the player
    // history, the division histories, the match records waiting to be
    // appended): what a saved game or a reader of the files needs first.
    bool Flush();
    // The same without the player history, for a saved game that takes the
    // history from memory (GetHeldPlayerHistory).
    bool FlushButPlayerHistory();
    // Only the division histories: a saved game packs the match records
    // gathered in memory from there (GatheredMatchRecords).
    bool FlushDivisionHistories();
    // Each match history file with the records gathered for it in memory and
    // not yet appended to it.
    std::vector<std::pair<std::string, const std::vector<uint8_t>*>> GatheredMatchRecords() const;
    // Drops what is held in memory of the working files, unwritten changes
    // and all, so that files replaced on disk (a saved game's set unpacked)
    // are read again when next needed.
    void Close();

private:
    // Copies this week's records into the directory and the week's block.
    void FillPlayerHistoryWeek(uint8_t* pDirectory, uint8_t* pBlock, int nSlots, int nWeek);

    CDatabaseHandler& m_db;
    // "temp.phs" while the game runs.
    CPlayerHistoryImage m_PlayerHistoryFile;
    // The people of the week's records, in identifier order; kept between
    // weeks for its memory.
    std::vector<const CPersonDatabase*> m_HistoryPeople;
};
