#pragma once
// The whole-database file: the world read from and written to one stream,
// section by section, into and out of the root that owns this file.
//
// Each section of the file is one pair of a reader and a writer in one
// table, so that the two directions cannot drift apart: a section is added
// in one place. A short or damaged file is logged, the half-built world is
// freed and the answer is false; nothing here throws.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CDatabaseHandler;

class CWorldFile {
public:
    explicit CWorldFile(CDatabaseHandler& db) : m_db(db) {}
    CWorldFile(const CWorldFile&) = delete;
    CWorldFile& operator=(const CWorldFile&) = delete;

    // Reads a whole world from the stream's position to its end. Every count
    // is checked against the bytes that follow and every identifier against
    // its range.
    bool Load(FILE* pFile);
    // The same from a whole file, read in one piece.
    bool LoadFile(const std::string& gamePath);
    // Writes the whole world; false (logged) when a record cannot be written.
    // The world is built in memory and goes out in one write.
    bool Save(FILE* pFile);
    // The same to and from bytes in memory.
    bool LoadFromBytes(const std::vector<uint8_t>& bytes);
    bool SaveToBytes(std::vector<uint8_t>& bytes);
    // The same through a reader or a writer of the caller's, for a saved
    // set's world, which passes through a window summed on the way rather
    // than lying whole in memory: the reader holds exactly the world's bytes.
    bool LoadFrom(CBinaryReader& reader);
    bool SaveTo(CBinaryWriter& writer) const;
    // A world file read or written alone keeps room for a world grown by
    // these eighths in its buffer, kept from one load or save to the next.
    static constexpr unsigned WORLD_SPARE_EIGHTHS = 4;

    // The current human as written to file: his place among the occupied
    // slots (abOccupied holds one flag a slot), which is where loading the
    // humans puts him (0 when his slot is empty).
    static uint8_t PackHumanIndex(const bool abOccupied[], uint8_t byCurrent);
    // The counters new offers, fixtures, components, scout queries and
    // training camps take their identifiers from, in file order.
    enum IDENTIFIERCOUNTER {
        COUNTER_OFFER = 0,
        COUNTER_LOAN_OFFER,
        COUNTER_FIXTURE,
        COUNTER_GROUND_COMPONENT,
        COUNTER_SCOUT_QUERY,
        COUNTER_TRAINING_CAMP,
        IDENTIFIER_COUNTERS
    };
    uint32_t GetIdentifierCounter(int nIndex) const;
    void SetIdentifierCounter(int nIndex, uint32_t dwValue);

private:
    // One section of the file: its reader and its writer. A section without
    // a writer (null) holds nothing on file and only settles what was read.
    struct SECTION {
        bool (CWorldFile::*pRead)(CBinaryReader&);
        bool (CWorldFile::*pWrite)(CBinaryWriter&) const;
    };
    static const SECTION s_aSections[];

    bool LoadWorld(CBinaryReader& reader);
    bool SaveWorld(CBinaryWriter& writer) const;
    // Empties the tables and counters that a load fills.
    void ResetWorldTables();
    // The sections in file order; false ends the load or the save.
    bool ReadWorldHeader(CBinaryReader& reader);
    bool WriteWorldHeader(CBinaryWriter& writer) const;
    bool ReadCountries(CBinaryReader& reader);
    bool WriteCountries(CBinaryWriter& writer) const;
    bool ReadGrounds(CBinaryReader& reader);
    bool WriteGrounds(CBinaryWriter& writer) const;
    bool ReadFreeYouths(CBinaryReader& reader);
    bool WriteFreeYouths(CBinaryWriter& writer) const;
    bool ReadPlayerCount(CBinaryReader& reader);
    bool WritePlayerCount(CBinaryWriter& writer) const;
    bool FillClubTable(CBinaryReader& reader);
    bool ReadCupFixtures(CBinaryReader& reader);
    bool WriteCupFixtures(CBinaryWriter& writer) const;
    bool ReadEuropeanRecords(CBinaryReader& reader);
    bool WriteEuropeanRecords(CBinaryWriter& writer) const;
    bool ReadListMarket(CBinaryReader& reader);
    bool WriteListMarket(CBinaryWriter& writer) const;
    bool ReadLoanMarket(CBinaryReader& reader);
    bool WriteLoanMarket(CBinaryWriter& writer) const;
    bool ReadBuyOffers(CBinaryReader& reader);
    bool WriteBuyOffers(CBinaryWriter& writer) const;
    bool ReadLoanOffers(CBinaryReader& reader);
    bool WriteLoanOffers(CBinaryWriter& writer) const;
    bool ReadPendingTransfers(CBinaryReader& reader);
    bool WritePendingTransfers(CBinaryWriter& writer) const;
    bool ReadStaffPool(CBinaryReader& reader);
    bool WriteStaffPool(CBinaryWriter& writer) const;
    bool ReadUnemployedManagers(CBinaryReader& reader);
    bool WriteUnemployedManagers(CBinaryWriter& writer) const;
    bool ReadFreeIdentifiers(CBinaryReader& reader);
    bool WriteFreeIdentifiers(CBinaryWriter& writer) const;
    bool ReadWorldEnd(CBinaryReader& reader);
    bool WriteWorldEnd(CBinaryWriter& writer) const;
    // Identifiers that the records cannot check alone.
    bool CheckWorldIdentifiers();

    CDatabaseHandler& m_db;
    // The size of the last world read or built, so that the next one built
    // takes its buffer at once.
    size_t m_nLastWorldBytes = 0;
    // The world file's bytes as last read or built: every load and save
    // reuses this storage instead of asking the system for fresh pages.
    std::vector<uint8_t> m_worldBytes;
};
