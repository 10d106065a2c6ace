#pragma once
// The human's part of a saved game: the 100-byte descriptor that the load
// popup shows and the body with the whole record. Records of the world are
// written as identifiers and found again after the world is loaded.
//
// Each part of the body is one pair of a reader and a writer in one table,
// so that a part is added in one place and the two directions keep the
// same order.
#include <cstdio>

class CBinaryReader;
class CBinaryWriter;
class CSaveGame;

class CSaveGameFile {
public:
    // The body; false when the stream cannot take it whole.
    static bool Write(const CSaveGame& human, FILE* pFile);
    // False (logged) when the body is cut short or a count is larger than
    // what follows; the record may then hold part of the body. The caller
    // frees the half-read human with everything his lists hold.
    static bool Read(CSaveGame& human, FILE* pFile);
    // The summary the lists of saved games show, ahead of the bodies.
    static bool WriteDescriptor(const CSaveGame& human, FILE* pFile);
    // The month and season books and the transactions, as the body holds them.
    static bool WriteFinance(const CSaveGame& human, CBinaryWriter& writer);

private:
    // One part of the body: its reader (false ends the read) and its writer.
    struct PART {
        bool (*pRead)(CSaveGame&, CBinaryReader&);
        void (*pWrite)(const CSaveGame&, CBinaryWriter&);
    };
    static const PART s_aParts[];

    static bool ReadBody(CSaveGame& human, CBinaryReader& reader);
    // After a whole body: the formation in use, the names and the next fixture.
    static void SettleAfterRead(CSaveGame& human);

    // Runs of the human's fields, each one list read or written alike.
    template <class STREAM, class HUMAN>
    static void BoardAndPostFields(STREAM& stream, HUMAN& human);
    template <class STREAM, class HUMAN>
    static void ClubRunningFields(STREAM& stream, HUMAN& human);
    template <class STREAM, class HUMAN>
    static void ClosingFields(STREAM& stream, HUMAN& human);

    static bool ReadBoardAndPost(CSaveGame& human, CBinaryReader& reader);
    static void WriteBoardAndPost(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadTeamSheet(CSaveGame& human, CBinaryReader& reader);
    static void WriteTeamSheet(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadSeasonDiary(CSaveGame& human, CBinaryReader& reader);
    static void WriteSeasonDiary(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadOfferLists(CSaveGame& human, CBinaryReader& reader);
    static void WriteOfferLists(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadNewsAndShortlist(CSaveGame& human, CBinaryReader& reader);
    static void WriteNewsAndShortlist(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadClubRunning(CSaveGame& human, CBinaryReader& reader);
    static void WriteClubRunning(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadFinance(CSaveGame& human, CBinaryReader& reader);
    static void WriteFinancePart(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadScoutsAndSavings(CSaveGame& human, CBinaryReader& reader);
    static void WriteScoutsAndSavings(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadTrainingAndSponsors(CSaveGame& human, CBinaryReader& reader);
    static void WriteTrainingAndSponsors(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadSquadList(CSaveGame& human, CBinaryReader& reader);
    static void WriteSquadList(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadJobApplications(CSaveGame& human, CBinaryReader& reader);
    static void WriteJobApplications(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadStaffNegotiations(CSaveGame& human, CBinaryReader& reader);
    static void WriteStaffNegotiations(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadSquadOptions(CSaveGame& human, CBinaryReader& reader);
    static void WriteSquadOptions(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadEventHistory(CSaveGame& human, CBinaryReader& reader);
    static void WriteEventHistory(const CSaveGame& human, CBinaryWriter& writer);
    static bool ReadClosingFields(CSaveGame& human, CBinaryReader& reader);
    static void WriteClosingFields(const CSaveGame& human, CBinaryWriter& writer);
};
