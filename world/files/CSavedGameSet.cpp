#include "world/files/CSavedGameSet.h"

#include "common/CBinaryFile.h"
#include "common/Checksum.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/days/CPlayerHistoryImage.h"
#include "world/people/PersonNames.h"
#include "platform/FileEvents.h"
#include "platform/Files.h"
#include "platform/FolderListing.h"
#include "platform/SafeFile.h"
#include "platform/SparseFileWriter.h"
#include "platform/WorkingFolder.h"
#include "world/humans/CSaveGame.h"
#include "world/days/CWorkingFiles.h"
#include "world/files/CWorldFile.h"
#include "world/humans/CHumanSlots.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How the working files of one family are packed into its member.
enum class Packing {
    COPY,           // the one working file, byte for byte
    RECORD_COUNTS,  // for each working file a u16 record count and its records
    LENGTHS,        // for each working file a u32 byte length and its bytes
};

struct Family {
    const char* pszExtension;
    Packing packing;
    int nRecordBytes;                // RECORD_COUNTS only
    std::vector<std::string> files;  // an empty name is a place without a file
};

constexpr const char kHumansExtension[] = ".sav";
// The member that holds the length and checksum of every other member, so
// that a set damaged anywhere (a flipped byte, a zeroed block, a cut) is
// refused before anything of it is read. Putting it in place commits a save.
constexpr const char kChecksumsExtension[] = ".sum";
// A new member waits under this suffix until its save is committed.
constexpr const char kStagedSuffix[] = ".next";
// The stream buffer a staged member is written through.
constexpr size_t kStagedBufferBytes = size_t{64} << 10;
// The checksums member: this mark, the set identity (u64), the count of
// members (u32), each member's length and CRC (u32 each), then the CRC of all
// that comes before it.
constexpr uint8_t kRecordMark[8] = {'S', 'E', 'T', 'S', 'U', 'M', 'S', '4'};
// The marks of sets an older version saved, which this one cannot read:
// '2' while the name dictionaries folded accents (their people point into
// dictionaries in another order, so they would load with the wrong names);
// '3' before the match records kept each side's figures and the day's
// weather, and while the clubs' player records were laid out otherwise.
constexpr char kOlderRecordMarks[] = {'2', '3'};
constexpr size_t kRecordHeadBytes = sizeof(kRecordMark) + 8 + 4;
constexpr size_t kRecordSumBytes = 8;
// Every member of a game in play ends with this mark and the set identity.
constexpr uint8_t kIdentityMark[8] = {'S', 'E', 'T', 'I', 'D', 'E', 'N', 'T'};
constexpr size_t kIdentityBytes = sizeof(kIdentityMark) + 8;
// The 64-bit FNV-1a hash that makes an identity from the members' sums.
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;
// The progress stage of unpacking a saved game (its text says so).
constexpr int kUnpackStage = 17;
constexpr int kClubHistoryRecordBytes = 10;

// The families in the order the set is written; the retired-record files
// are read with the world file itself.
std::vector<Family> MakeFamilies()
{
    return {
        {".chs", Packing::RECORD_COUNTS, kClubHistoryRecordBytes, {}},
        {".dhs", Packing::RECORD_COUNTS, CDivisionDatabase::HISTORY_RECORD_BYTES, {}},
        {".phs", Packing::COPY, 0, {"temp.phs"}},
        {".mhs", Packing::LENGTHS, 0, {"temp.mhs"}},
        {".fty", Packing::LENGTHS, 0, {}},
        {".fhs", Packing::LENGTHS, 0, {}},
        {".pfn", Packing::LENGTHS, 0, {}},
        {".shs", Packing::LENGTHS, 0, {}},
        {".ths", Packing::LENGTHS, 0, {}},
        {".lhs", Packing::LENGTHS, 0, {}},
        {".eml", Packing::COPY, 0, {"temp.eml"}},
        {".rtp", Packing::COPY, 0, {"temp.rtp"}},
        {".rtm", Packing::COPY, 0, {"temp.rtm"}},
        {".rts", Packing::COPY, 0, {"temp.rts"}},
        {".wmh", Packing::LENGTHS, 0, {}},
        {".hhs", Packing::LENGTHS, 0, {}},
    };
}

// The families as MakeFamilies lists them, made once for the lookups that
// only read them.
const std::vector<Family>& Families()
{
    static const std::vector<Family> families = MakeFamilies();
    return families;
}

// The weekly player history: the largest member by far, which the running
// game holds in memory.
bool IsHistoryFamily(const Family& family)
{
    return std::string(family.pszExtension) == ".phs";
}

bool IsRetiredFamily(const Family& family)
{
    const std::string extension = family.pszExtension;
    return extension == ".rtp" || extension == ".rtm" || extension == ".rts";
}

Family& FindFamily(std::vector<Family>& families, const char* pszExtension)
{
    for (Family& family : families)
        if (std::string(family.pszExtension) == pszExtension)
            return family;
    return families.front();  // every caller names a family of the list
}

std::string Numbered(const char* pszFormat, int nNumber)
{
    char szName[40];
    std::snprintf(szName, sizeof(szName), pszFormat, nNumber);
    return szName;
}

// Every working file of the world in memory, by family, in the order of its
// countries, divisions and human slots.
std::vector<Family> WorkingFamilies(const CDatabaseHandler& handler)
{
    std::vector<Family> families = MakeFamilies();
    std::vector<std::string> divisionSchedules, cupSchedules;
    Family& clubSchedules = FindFamily(families, ".shs");
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>()) {
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>()) {
            const int nId = pDivision->m_byDivisionId;
            FindFamily(families, ".chs").files.push_back(pDivision->GetClubHistoryFileName());
            FindFamily(families, ".dhs").files.push_back(pDivision->GetHistoryFileName());
            clubSchedules.files.push_back(Numbered("TempClubDivision%d.shs", nId));
            divisionSchedules.push_back(Numbered("TempDivision%d.shs", nId));
            FindFamily(families, ".ths").files.push_back(Numbered("temp%d.ths", nId));
            FindFamily(families, ".lhs").files.push_back(Numbered("temp%d.lhs", nId));
        }
        FindFamily(families, ".mhs").files.push_back(pCountry->GetMatchHistoryFileName());
        cupSchedules.push_back(Numbered("TempDomCup%d.shs", pCountry->GetID()));
    }
    clubSchedules.files.insert(clubSchedules.files.end(), divisionSchedules.begin(), divisionSchedules.end());
    clubSchedules.files.insert(clubSchedules.files.end(), cupSchedules.begin(), cupSchedules.end());
    clubSchedules.files.push_back("TempEuroCup.shs");

    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        const CSaveGame* pHuman = handler.GetHumanSlot(nSlot);
        if (!pHuman)
            continue;
        FindFamily(families, ".fty").files.push_back(pHuman->GetHistoryFileName());
        FindFamily(families, ".fhs").files.push_back(pHuman->GetFinanceHistoryFileName());
        FindFamily(families, ".pfn").files.push_back(pHuman->GetProjectedFinanceFileName());
        const CClubDatabase* pClub = pHuman->GetClub();
        FindFamily(families, ".wmh").files.push_back(pClub ? Numbered("Temp%d.wmh", pClub->GetID()) : "");
        FindFamily(families, ".hhs").files.push_back(pClub ? Numbered("Temp%d.hhs", pClub->GetID()) : "");
    }
    return families;
}

// A member's bytes as runs where they lie: the running game's memory, the
// working files read for it and the lengths between them. Summed and written
// run by run, never gathered into one block of fresh memory.
struct PackedMember {
    std::vector<std::pair<const uint8_t*, size_t>> runs;
    // What the runs point into that the member itself holds; a deque, so
    // that what is held already stays where it is.
    std::deque<std::vector<uint8_t>> held;
    // Working files held in memory that the runs point into, kept while the
    // member is written even if a flush puts them in the folder meanwhile.
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> shared;

    void Add(const uint8_t* p, size_t nBytes)
    {
        if (nBytes != 0)
            runs.emplace_back(p, nBytes);
    }
    void Add(const std::vector<uint8_t>& bytes) { Add(bytes.data(), bytes.size()); }
    std::vector<uint8_t>& Hold() { return held.emplace_back(); }
    size_t Size() const
    {
        size_t nBytes = 0;
        for (const auto& run : runs)
            nBytes += run.second;
        return nBytes;
    }
};

// Writes the family's working files into its member; a missing working file
// packs as empty. A working file still held in memory is packed from there,
// else the working folder's listing tells which are there; records gathered
// in memory for a file (gathered) follow what its file holds.
bool PackFamily(const Family& family, const plat::FolderListing& working,
                const std::unordered_map<std::string, const std::vector<uint8_t>*>& gathered, PackedMember& member,
                std::string& error)
{
    for (const std::string& name : family.files) {
        const std::vector<uint8_t>* pOnDisk = nullptr;
        if (auto pHeld = name.empty() ? nullptr : plat::heldWorkingFile(name)) {
            // Held and in the folder as well only when writing it failed and
            // another was made: which is the game's is not known.
            if (working.contains(name)) {
                error = "cannot write the working file " + name;
                return false;
            }
            pOnDisk = pHeld.get();
            member.shared.push_back(std::move(pHeld));
        } else if (!name.empty() && working.contains(name)) {
            std::vector<uint8_t>& bytes = member.Hold();
            if (!plat::readWholeFile(working.pathOf(name), bytes)) {
                error = "cannot read the working file " + name;
                return false;
            }
            pOnDisk = &bytes;
        }
        const auto found = name.empty() ? gathered.end() : gathered.find(name);
        const std::vector<uint8_t>* pGathered = found == gathered.end() ? nullptr : found->second;
        const size_t nBytes = (pOnDisk ? pOnDisk->size() : 0) + (pGathered ? pGathered->size() : 0);
        if (family.packing == Packing::RECORD_COUNTS) {
            const size_t nRecords = nBytes / family.nRecordBytes;
            if (nBytes % family.nRecordBytes != 0 || nRecords > UINT16_MAX) {
                error = "the working file " + name + " does not hold whole records";
                return false;
            }
            std::vector<uint8_t>& count = member.Hold();
            count = {static_cast<uint8_t>(nRecords), static_cast<uint8_t>(nRecords >> 8)};
            member.Add(count);
        }
        else if (family.packing == Packing::LENGTHS) {
            if (nBytes > UINT32_MAX) {
                error = "the working file " + name + " is too large";
                return false;
            }
            std::vector<uint8_t>& length = member.Hold();
            for (int nShift = 0; nShift < 32; nShift += 8)
                length.push_back(static_cast<uint8_t>(nBytes >> nShift));
            member.Add(length);
        }
        if (pOnDisk)
            member.Add(*pOnDisk);
        if (pGathered)
            member.Add(*pGathered);
    }
    return true;
}

uint32_t ReadLittleEndian(const uint8_t* p, int nBytes)
{
    uint32_t dwValue = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        dwValue = dwValue << 8 | p[i];
    return dwValue;
}

uint64_t ReadU64(const uint8_t* p)
{
    return static_cast<uint64_t>(ReadLittleEndian(p + 4, 4)) << 32 | ReadLittleEndian(p, 4);
}

// Gives the member's parts back under their working names, held in memory
// where no file of the name is in the working folder (its listing given),
// else written there; false when the member does not split into exactly the
// family's working files.
bool UnpackFamily(const Family& family, const std::vector<uint8_t>& bytes, const std::string& memberPath,
                  const plat::FolderListing& working, std::string& error)
{
    const std::string damaged = memberPath + " is damaged or belongs to another world";
    size_t nAt = 0;
    for (const std::string& name : family.files) {
        uint64_t nLength = bytes.size();
        const int nPrefix = family.packing == Packing::RECORD_COUNTS ? 2 : family.packing == Packing::LENGTHS ? 4 : 0;
        if (nPrefix) {
            if (bytes.size() - nAt < static_cast<size_t>(nPrefix)) {
                error = damaged;
                return false;
            }
            nLength = ReadLittleEndian(bytes.data() + nAt, nPrefix);
            if (family.packing == Packing::RECORD_COUNTS)
                nLength *= family.nRecordBytes;
            nAt += nPrefix;
        }
        if (nLength > bytes.size() - nAt || (nLength > 0 && name.empty())) {
            error = damaged;
            return false;
        }
        // The working files were all removed before a load, so each is new;
        // one made since (by the world's own load) is replaced safely.
        const uint8_t* pPart = bytes.data() + nAt;
        const bool bHeld = nLength > 0 && !working.contains(name) &&
                           plat::holdWorkingFile(name, std::vector<uint8_t>(pPart, pPart + nLength));
        if (nLength > 0 && !bHeld && !plat::writeNewFile(name, pPart, static_cast<size_t>(nLength)) &&
            !plat::writeWholeFile(name, pPart, static_cast<size_t>(nLength))) {
            error = "cannot write the working file " + name;
            return false;
        }
        nAt += static_cast<size_t>(nLength);
    }
    if (nAt != bytes.size()) {
        error = damaged;
        return false;
    }
    return true;
}

std::string FileName(const std::string& path)
{
    const size_t nSlash = path.find_last_of("/\\");
    return nSlash == std::string::npos ? path : path.substr(nSlash + 1);
}

std::string FolderName(const std::string& path)
{
    const size_t nSlash = path.find_last_of("/\\");
    return nSlash == std::string::npos ? "." : path.substr(0, nSlash);
}

std::string JoinNames(const std::vector<std::string>& paths)
{
    std::string names;
    for (const std::string& path : paths) {
        if (!names.empty())
            names += ", ";
        names += FileName(path);
    }
    return names;
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t dwValue)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(dwValue >> (8 * i)));
}

void AppendU64(std::vector<uint8_t>& bytes, uint64_t qwValue)
{
    AppendU32(bytes, static_cast<uint32_t>(qwValue));
    AppendU32(bytes, static_cast<uint32_t>(qwValue >> 32));
}

void (*g_pfnStepHook)(const char*) = nullptr;

void Step(const char* pszStep)
{
    if (g_pfnStepHook)
        g_pfnStepHook(pszStep);
}

// What the checksums member holds: the set identity and the length and CRC of
// each member, the world file first. A world saved alone has one member.
struct CommitRecord {
    uint64_t qwIdentity = 0;
    std::vector<std::pair<uint32_t, uint32_t>> sums;
};

enum class RecordState { MISSING, OLD_FORMAT, DAMAGED, READ };

RecordState ReadRecord(const std::string& path, size_t nMembers, CommitRecord& record)
{
    std::vector<uint8_t> bytes;
    if (!plat::fileExists(path))
        return RecordState::MISSING;
    if (!plat::readWholeFile(path, bytes))
        return RecordState::DAMAGED;
    const bool bSummed =
        bytes.size() >= 4 && ReadLittleEndian(bytes.data() + bytes.size() - 4, 4) == Crc32(bytes.data(), bytes.size() - 4);
    // The format before identities: a length and CRC for each member and the CRC of those.
    if (bSummed && bytes.size() == nMembers * kRecordSumBytes + 4 &&
        std::memcmp(bytes.data(), kRecordMark, sizeof(kRecordMark)) != 0)
        return RecordState::OLD_FORMAT;
    if (bSummed && bytes.size() >= sizeof(kRecordMark) &&
        std::memcmp(bytes.data(), kRecordMark, sizeof(kRecordMark) - 1) == 0 &&
        std::memchr(kOlderRecordMarks, bytes[sizeof(kRecordMark) - 1], sizeof(kOlderRecordMarks)))
        return RecordState::OLD_FORMAT;
    if (!bSummed || bytes.size() < kRecordHeadBytes + 4 ||
        std::memcmp(bytes.data(), kRecordMark, sizeof(kRecordMark)) != 0)
        return RecordState::DAMAGED;
    record.qwIdentity = ReadU64(bytes.data() + sizeof(kRecordMark));
    const uint32_t dwCount = ReadLittleEndian(bytes.data() + sizeof(kRecordMark) + 8, 4);
    if ((dwCount != 1 && dwCount != nMembers) || bytes.size() != kRecordHeadBytes + dwCount * kRecordSumBytes + 4)
        return RecordState::DAMAGED;
    record.sums.clear();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const uint8_t* p = bytes.data() + kRecordHeadBytes + i * kRecordSumBytes;
        record.sums.emplace_back(ReadLittleEndian(p, 4), ReadLittleEndian(p + 4, 4));
    }
    return RecordState::READ;
}

// The checksums member as the folder's listing finds it: a missing one costs
// no second look through the folder for another spelling.
RecordState ReadRecordIn(const plat::FolderListing& folder, const std::string& path, size_t nMembers,
                         CommitRecord& record)
{
    const std::string name = FileName(path);
    return folder.contains(name) ? ReadRecord(folder.pathOf(name), nMembers, record) : RecordState::MISSING;
}

std::vector<uint8_t> RecordBytes(const CommitRecord& record)
{
    std::vector<uint8_t> bytes(kRecordMark, kRecordMark + sizeof(kRecordMark));
    AppendU64(bytes, record.qwIdentity);
    AppendU32(bytes, static_cast<uint32_t>(record.sums.size()));
    for (const auto& [dwLength, dwCrc] : record.sums) {
        AppendU32(bytes, dwLength);
        AppendU32(bytes, dwCrc);
    }
    AppendU32(bytes, Crc32(bytes.data(), bytes.size()));
    return bytes;
}

std::pair<uint32_t, uint32_t> SumOf(const std::vector<uint8_t>& bytes)
{
    return {static_cast<uint32_t>(bytes.size()), Crc32(bytes.data(), bytes.size())};
}

std::pair<uint32_t, uint32_t> SumOf(const PackedMember& member)
{
    uint32_t dwCrc = 0;
    for (const auto& [p, nBytes] : member.runs)
        dwCrc = Crc32(p, nBytes, dwCrc);
    return {static_cast<uint32_t>(member.Size()), dwCrc};
}

// The sum of the history's file bytes, taken where they lie in memory unless
// the history still knows it (nothing written since a load or a save).
std::pair<uint32_t, uint32_t> SumOf(const CPlayerHistoryImage& history)
{
    const uint32_t dwLength = static_cast<uint32_t>(history.GetSize());
    if (uint32_t dwKnown = 0; history.GetKnownSum(dwKnown))
        return {dwLength, dwKnown};
    uint32_t dwCrc = 0;
    history.ForEachRun([&dwCrc](const uint8_t* p, size_t nBytes) {
        dwCrc = Crc32(p, nBytes, dwCrc);
        return true;
    });
    history.NoteSum(dwCrc);
    return {dwLength, dwCrc};
}

// The identity of a set is made from the sums of what its members hold, so
// that the same world saved twice is the same set, and members of two sets
// differ in it.
uint64_t MakeIdentity(const std::vector<std::pair<uint32_t, uint32_t>>& sums)
{
    uint64_t qwHash = kFnvOffsetBasis;
    for (const auto& [dwLength, dwCrc] : sums) {
        std::vector<uint8_t> sum;
        AppendU32(sum, dwLength);
        AppendU32(sum, dwCrc);
        for (const uint8_t byByte : sum)
            qwHash = (qwHash ^ byByte) * kFnvPrime;
    }
    return qwHash;
}

void AppendIdentity(std::vector<uint8_t>& bytes, uint64_t qwIdentity)
{
    bytes.insert(bytes.end(), kIdentityMark, kIdentityMark + sizeof(kIdentityMark));
    AppendU64(bytes, qwIdentity);
}

// The identity at the end of a member, taken off its bytes; false when it has none.
bool TakeIdentity(std::vector<uint8_t>& bytes, uint64_t& qwIdentity)
{
    if (bytes.size() < kIdentityBytes)
        return false;
    const uint8_t* pMark = bytes.data() + bytes.size() - kIdentityBytes;
    if (std::memcmp(pMark, kIdentityMark, sizeof(kIdentityMark)) != 0)
        return false;
    qwIdentity = ReadU64(pMark + sizeof(kIdentityMark));
    bytes.resize(bytes.size() - kIdentityBytes);
    return true;
}

// The bytes a writer puts into a stream, gathered in memory.
bool WriteToBytes(const std::function<bool(FILE*)>& write, std::vector<uint8_t>& bytes)
{
    char* pBuffer = nullptr;
    size_t nSize = 0;
    FILE* pStream = open_memstream(&pBuffer, &nSize);
    if (!pStream)
        return false;
    const bool bWritten = write(pStream) && std::fflush(pStream) == 0 && !std::ferror(pStream);
    std::fclose(pStream);
    if (bWritten)
        bytes.assign(pBuffer, pBuffer + nSize);
    std::free(pBuffer);
    return bWritten;
}

// A staged member's stream, written with every whole block of zeros left as
// a hole; once ended, its file is kept open to be flushed to the disk with
// the other members.
class StagedStream {
public:
    // The members of many small runs (the record counts and lengths of the
    // working files) go out in few writes rather than one every 4 KB, through
    // pBuffer (kStagedBufferBytes, outliving the stream); one handed over in
    // blocks already (the world) goes without a buffer (null), which would
    // only copy it once more.
    StagedStream(std::string path, char* pBuffer)
        : m_path(std::move(path)), m_pFile(std::fopen(m_path.c_str(), "wb")), m_sparse(m_pFile)
    {
        if (m_pFile)
            std::setvbuf(m_pFile, pBuffer, pBuffer ? _IOFBF : _IONBF, pBuffer ? kStagedBufferBytes : 0);
    }
    ~StagedStream()
    {
        if (m_pFile)
            std::fclose(m_pFile);
        if (m_nFile >= 0)
            ::close(m_nFile);
    }
    StagedStream(const StagedStream&) = delete;
    StagedStream& operator=(const StagedStream&) = delete;

    FILE* File() const { return m_pFile; }
    bool Write(const uint8_t* p, size_t nBytes) { return m_pFile && m_sparse.write(p, nBytes); }
    // The written bytes ended (a last hole given its length), handed to the
    // system and their writing to the disk begun; the stream (and its
    // buffer) is done with, the file stays open for Sync. False when bOk
    // was, or any of it failed.
    bool End(bool bOk, bool bSparse)
    {
        if (!m_pFile)
            return false;
        bOk = bOk && (!bSparse || m_sparse.finish()) && plat::beginFlushToDisk(m_pFile, m_path) &&
              (m_nFile = ::fcntl(::fileno(m_pFile), F_DUPFD_CLOEXEC, 0)) >= 0;
        bOk = std::fclose(m_pFile) == 0 && bOk;
        m_pFile = nullptr;
        return bOk;
    }
    // The ended member on the disk; false when it is not.
    bool Sync()
    {
        const bool bSynced = m_nFile >= 0 && plat::endFlushToDisk(m_nFile, m_path);
        const bool bClosed = m_nFile >= 0 && ::close(m_nFile) == 0;
        m_nFile = -1;
        return bSynced && bClosed;
    }

private:
    std::string m_path;
    FILE* m_pFile;
    int m_nFile = -1;
    plat::SparseFileWriter m_sparse;
};

// The history's bytes at the start of its staged member, summed on the way:
// each run is summed just before it is written, while the write can still
// find it in the cache. Its length and sum go to sum; bCopied tells that the
// system copied them (see WriteStaged).
bool WriteStagedHistory(StagedStream& staged, const CPlayerHistoryImage& history, std::pair<uint32_t, uint32_t>& sum,
                        bool& bCopied)
{
    FILE* pFile = staged.File();
    bCopied = false;
    if (!pFile)
        return false;
    if (history.CopyUnchangedTo(::fileno(pFile))) {
        // A history still in the member it was loaded from went across by
        // the system, its holes kept, its sum the one taken at the load.
        bCopied = true;
        sum = SumOf(history);
        return ::fseeko(pFile, static_cast<off_t>(history.GetSize()), SEEK_SET) == 0;
    }
    // Blocks of zeros (most of a young game's history) are left as holes;
    // what a copy that fell short left is cleared first.
    if (::ftruncate(::fileno(pFile), 0) != 0)
        return false;
    uint32_t dwCrc = 0;
    const bool bWritten = history.ForEachRun([&staged, &dwCrc](const uint8_t* p, size_t nBytes) {
        dwCrc = Crc32(p, nBytes, dwCrc);
        return staged.Write(p, nBytes);
    });
    if (!bWritten)
        return false;
    history.NoteSum(dwCrc);
    sum = {static_cast<uint32_t>(history.GetSize()), dwCrc};
    return true;
}

// A staged member, written and ended (to be flushed before the commit names
// it): the member's runs and the trailer, after whatever the stream holds
// already. After a history the system copied (bCopiedHistory) they go
// straight on where the copy ended, with no holes: the stream's own count of
// what it wrote knows nothing of the copy.
bool WriteStaged(StagedStream& staged, bool bCopiedHistory, const PackedMember& member,
                 const std::vector<uint8_t>& trailer)
{
    FILE* pFile = staged.File();
    if (!pFile)
        return false;
    bool bOk = true;
    const auto write = [&](const uint8_t* p, size_t nBytes) {
        return bCopiedHistory ? std::fwrite(p, 1, nBytes, pFile) == nBytes : staged.Write(p, nBytes);
    };
    for (const auto& [p, nBytes] : member.runs)
        bOk = bOk && write(p, nBytes);
    bOk = bOk && write(trailer.data(), trailer.size());
    return staged.End(bOk, !bCopiedHistory);
}

bool FileHasSum(const std::string& path, const std::pair<uint32_t, uint32_t>& sum)
{
    std::vector<uint8_t> bytes;
    return plat::fileSize(path) == sum.first && plat::readWholeFile(path, bytes) && SumOf(bytes) == sum;
}

enum class MemberRead { UNREADABLE, DAMAGED, READ };

// The history member handed to the image, which sums its bytes and keeps
// them in the member until the game writes into them; then the identity.
// Its length is checked against the sum before anything is read or any
// memory given to it.
MemberRead ReadHistoryMember(const std::string& path, const std::pair<uint32_t, uint32_t>& sum,
                             CPlayerHistoryImage& history, bool& bIdentified, uint64_t& qwIdentity)
{
    FILE* pFile = plat::openFile(path, "rb");
    if (!pFile)
        return MemberRead::UNREADABLE;
    struct stat info {};
    if (::fstat(::fileno(pFile), &info) != 0 || info.st_size != static_cast<off_t>(sum.first) ||
        sum.first < kIdentityBytes) {
        std::fclose(pFile);
        return MemberRead::DAMAGED;
    }
    uint8_t abyTrailer[kIdentityBytes];
    const bool bRead = history.ReadFrom(pFile, sum.first - kIdentityBytes) &&
                       std::fread(abyTrailer, 1, sizeof(abyTrailer), pFile) == sizeof(abyTrailer) &&
                       std::fgetc(pFile) == EOF;
    const bool bFailed = std::ferror(pFile) != 0;
    std::fclose(pFile);
    if (bFailed)
        return MemberRead::UNREADABLE;
    if (!bRead)
        return MemberRead::DAMAGED;
    const auto [dwLength, dwCrc] = SumOf(history);
    if (dwLength + kIdentityBytes != sum.first || Crc32(abyTrailer, sizeof(abyTrailer), dwCrc) != sum.second)
        return MemberRead::DAMAGED;
    bIdentified = std::memcmp(abyTrailer, kIdentityMark, sizeof(kIdentityMark)) == 0;
    if (bIdentified)
        qwIdentity = ReadU64(abyTrailer + sizeof(kIdentityMark));
    return MemberRead::READ;
}

// The world member parsed through a window as it is read, summed on the
// way; its bytes are summed to the end however far the parse came, so that a
// damaged member is told from a refused world. bIdentified: it ends with
// qwIdentity.
MemberRead ReadWorldMember(CWorldFile& worldFile, const std::string& path, const std::pair<uint32_t, uint32_t>& sum,
                           uint64_t qwIdentity, bool& bIdentified, bool& bParsed)
{
    bIdentified = bParsed = false;
    const int nFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return MemberRead::UNREADABLE;
    struct stat info {};
    if (::fstat(nFd, &info) != 0 || info.st_size != static_cast<off_t>(sum.first) || sum.first < kIdentityBytes) {
        ::close(nFd);
        return MemberRead::DAMAGED;
    }
    const uint64_t nBody = sum.first - kIdentityBytes;
    uint64_t nAt = 0;
    uint32_t dwCrc = 0;
    bool bReadFailed = false;
    // Reads on from nAt, summing; a file cut short gives its last bytes.
    const auto readOn = [&](uint8_t* pDest, size_t nMax, size_t& nRead) {
        ssize_t n = 0;
        do
            n = ::pread(nFd, pDest, nMax, static_cast<off_t>(nAt));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            bReadFailed = true;
            return false;
        }
        nRead = static_cast<size_t>(n);
        nAt += nRead;
        dwCrc = Crc32(pDest, nRead, dwCrc);
        return true;
    };
    {
        CBinaryReader reader(nBody, readOn);
        bParsed = worldFile.LoadFrom(reader);
        // Bytes the world's records do not account for were put there since.
        if (bParsed && reader.Consumed() != static_cast<int64_t>(nBody)) {
            DebugLog(0, "[CSavedGameSet::Load] %s holds %lld bytes past its records", path.c_str(),
                     static_cast<long long>(nBody) - static_cast<long long>(reader.Consumed()));
            bParsed = false;
        }
    }
    std::vector<uint8_t> rest(nAt < nBody ? CBinaryReader::DEFAULT_WINDOW_BYTES : 0);
    while (nAt < nBody && !bReadFailed) {
        size_t nRead = 0;
        if (!readOn(rest.data(), static_cast<size_t>(std::min<uint64_t>(rest.size(), nBody - nAt)), nRead) ||
            nRead == 0)
            break;
    }
    uint8_t abyTrailer[kIdentityBytes];
    ssize_t nTrailer = 0;
    if (nAt == nBody && !bReadFailed)
        nTrailer = ::pread(nFd, abyTrailer, sizeof(abyTrailer), static_cast<off_t>(nBody));
    ::close(nFd);
    if (bReadFailed || nTrailer < 0)
        return MemberRead::UNREADABLE;
    if (nTrailer != static_cast<ssize_t>(sizeof(abyTrailer)) ||
        Crc32(abyTrailer, sizeof(abyTrailer), dwCrc) != sum.second)
        return MemberRead::DAMAGED;
    bIdentified = std::memcmp(abyTrailer, kIdentityMark, sizeof(kIdentityMark)) == 0 &&
                  ReadU64(abyTrailer + sizeof(kIdentityMark)) == qwIdentity;
    return MemberRead::READ;
}

// The place of the weekly history's member among the summed members.
size_t HistoryMemberIndex()
{
    const std::vector<Family>& families = Families();
    for (size_t i = 0; i < families.size(); ++i)
        if (IsHistoryFamily(families[i]))
            return 2 + i;
    return 0;
}

// A temporary that a safe write of an older build left: "NAME.EXT.XXXXXX".
bool IsOldTemporaryOfMember(const std::string& name, const std::vector<std::string>& extensions)
{
    constexpr size_t kRandomChars = 6;
    if (name.size() < kRandomChars + 2 || name[name.size() - kRandomChars - 1] != '.')
        return false;
    for (size_t i = name.size() - kRandomChars; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    const std::string member = name.substr(0, name.size() - kRandomChars - 1);
    for (const std::string& extension : extensions)
        if (member.size() > extension.size() && member.compare(member.size() - extension.size(), extension.size(), extension) == 0)
            return true;
    return false;
}

}  // namespace

void CSavedGameSet::SetStepHook(void (*pfnHook)(const char* pszStep)) { g_pfnStepHook = pfnHook; }

std::vector<std::string> CSavedGameSet::GetSummedMembers() const
{
    std::vector<std::string> paths = {m_worldPath, GetMemberPath(kHumansExtension)};
    for (const Family& family : Families())
        paths.push_back(GetMemberPath(family.pszExtension));
    return paths;
}

bool CSavedGameSet::WriteChecksums(std::string& error) const
{
    CommitRecord record;
    bool bIdentified = false;
    for (const std::string& path : GetSummedMembers()) {
        std::vector<uint8_t> bytes;
        if (!plat::readWholeFile(path, bytes) || bytes.size() > UINT32_MAX) {
            error = "cannot read " + path + " back";
            return false;
        }
        record.sums.push_back(SumOf(bytes));
        if (!bIdentified && !TakeIdentity(bytes, record.qwIdentity)) {
            error = path + " carries no set identity";
            return false;
        }
        bIdentified = true;
    }
    const std::vector<uint8_t> bytes = RecordBytes(record);
    const std::string path = GetMemberPath(kChecksumsExtension);
    if (!plat::writeWholeFile(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool CSavedGameSet::ReadCheckedMembers(const plat::FolderListing& folder, WorldMember& world,
                                       CPlayerHistoryImage& history, std::vector<std::vector<uint8_t>>& members,
                                       std::string& error) const
{
    const std::string sumsPath = GetMemberPath(kChecksumsExtension);
    const std::vector<std::string> paths = GetSummedMembers();
    CommitRecord record;
    const RecordState state = ReadRecordIn(folder, sumsPath, paths.size(), record);
    if (state == RecordState::OLD_FORMAT) {
        error = m_worldPath + " was saved by an older version of the game, whose sets this version cannot read; it "
                              "cannot be loaded";
        return false;
    }
    if (state != RecordState::READ || record.sums.size() != paths.size()) {
        error = sumsPath + " is damaged or belongs to another world";
        return false;
    }
    members.assign(paths.size(), {});
    const size_t nHistoryMember = HistoryMemberIndex();
    // A committed save that could not be put in place (a folder that cannot
    // be written) is read from its staged members: the recovery done in memory.
    for (size_t i = 0; i < paths.size(); ++i) {
        MemberRead read = MemberRead::DAMAGED;
        uint64_t qwIdentity = 0;
        bool bIdentified = true;
        const std::string staged = FileName(paths[i]) + kStagedSuffix;
        std::vector<std::string> candidates = {paths[i]};
        if (folder.contains(staged))
            candidates.insert(candidates.begin(), folder.pathOf(staged));
        if (i == 0) {
            // The world is summed as it is parsed, from a file of its length.
            world = {{}, record.sums[0].first, record.sums[0].second, record.qwIdentity};
            for (const std::string& path : candidates)
                if (plat::fileSize(path) == static_cast<int64_t>(world.dwLength))
                    world.paths.push_back(path);
            if (world.paths.empty()) {
                error = paths[0] + " is damaged or belongs to another world";
                return false;
            }
            continue;
        }
        for (const std::string& path : candidates) {
            bIdentified = true;
            if (i == nHistoryMember) {
                read = ReadHistoryMember(path, record.sums[i], history, bIdentified, qwIdentity);
            } else {
                std::vector<uint8_t>& bytes = members[i];
                read = MemberRead::DAMAGED;
                if (!plat::readWholeFile(path, bytes))
                    read = MemberRead::UNREADABLE;
                else if (SumOf(bytes) == record.sums[i]) {
                    read = MemberRead::READ;
                    bIdentified = TakeIdentity(bytes, qwIdentity);
                }
            }
            if (read == MemberRead::READ)
                break;
        }
        if (read == MemberRead::UNREADABLE) {
            error = "cannot read " + paths[i];
            return false;
        }
        if (read == MemberRead::DAMAGED) {
            error = paths[i] + " is damaged or belongs to another world";
            return false;
        }
        if (!bIdentified || qwIdentity != record.qwIdentity) {
            error = paths[i] + " belongs to another saved game than " + FileName(m_worldPath);
            return false;
        }
    }
    return true;
}

bool CSavedGameSet::LoadWorldMember(CDatabaseHandler& handler, const WorldMember& world, std::string& error) const
{
    MemberRead read = MemberRead::DAMAGED;
    bool bIdentified = false, bParsed = false;
    for (const std::string& path : world.paths) {
        read = ReadWorldMember(handler.WorldFile(), path, {world.dwLength, world.dwCrc}, world.qwIdentity, bIdentified,
                               bParsed);
        if (read == MemberRead::READ)
            break;
    }
    if (read == MemberRead::UNREADABLE)
        error = "cannot read " + m_worldPath;
    else if (read == MemberRead::DAMAGED)
        error = m_worldPath + " is damaged or belongs to another world";
    else if (!bIdentified)
        error = m_worldPath + " belongs to another saved game than " + FileName(m_worldPath);
    else if (!bParsed)
        error = m_worldPath + " is refused (BRELLOX_LOG=1 shows why)";
    return read == MemberRead::READ && bIdentified && bParsed;
}

CSavedGameSet::CSavedGameSet(std::string worldPath) : m_worldPath(std::move(worldPath))
{
    const size_t nDot = m_worldPath.rfind('.');
    const size_t nSlash = m_worldPath.find_last_of("/\\");
    const bool bHasExtension = nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash);
    m_stem = bHasExtension ? m_worldPath.substr(0, nDot) : m_worldPath;
}

std::string CSavedGameSet::GetMemberPath(const char* pszExtension) const { return m_stem + pszExtension; }

std::string CSavedGameSet::GetMemberReadPath(const char* pszExtension) const
{
    const std::string path = GetMemberPath(pszExtension);
    const plat::FolderListing folder(FolderName(m_worldPath));
    const std::string staged = FileName(path) + kStagedSuffix;
    return folder.contains(staged) ? folder.pathOf(staged) : path;
}

void CSavedGameSet::DeleteWorkingFiles()
{
    std::vector<std::string> patterns;
    for (const Family& family : Families())
        patterns.push_back(std::string("Temp*") + family.pszExtension);
    plat::removeFiles(plat::workingFolder(), patterns);
}

bool CSavedGameSet::IsGameInPlay(const CDatabaseHandler& handler)
{
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            if (!pDivision->m_lstFixtures.IsEmpty())
                return true;
    return false;
}

std::vector<std::string> CSavedGameSet::GetMissingMembers() const
{
    return GetMissingMembers(plat::FolderListing(FolderName(m_worldPath)));
}

std::vector<std::string> CSavedGameSet::GetMissingMembers(const plat::FolderListing& folder) const
{
    std::vector<std::string> missing;
    const std::string stemName = FileName(m_stem);
    std::string name;
    const auto check = [&](const char* pszExtension) {
        name.assign(stemName).append(pszExtension);
        if (folder.contains(name))
            return;
        if (!folder.contains(name.append(kStagedSuffix)))
            missing.push_back(GetMemberPath(pszExtension));
    };
    check(kHumansExtension);
    check(kChecksumsExtension);
    for (const Family& family : Families())
        check(family.pszExtension);
    return missing;
}

bool CSavedGameSet::RollForward(bool bVerify, std::string& error) const
{
    const std::vector<std::string> paths = GetSummedMembers();
    // One listing of the folder finds the staged members (rare but for a
    // save's own) and where each goes, where looking each up would search
    // the folder for another spelling of every one of them.
    const plat::FolderListing folder(FolderName(m_worldPath));
    CommitRecord record;
    const bool bCommitted =
        ReadRecordIn(folder, GetMemberPath(kChecksumsExtension), paths.size(), record) == RecordState::READ;
    bool bPlaced = false, bRemoved = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string staged = FileName(paths[i]) + kStagedSuffix;
        if (!folder.contains(staged))
            continue;
        // A staged member the checksums do not name is of a save never committed.
        if (!bCommitted || i >= record.sums.size() || (bVerify && !FileHasSum(folder.pathOf(staged), record.sums[i]))) {
            plat::removeFile(folder.pathOf(staged));
            bRemoved = true;
            continue;
        }
        bPlaced = true;
        // The listing spelled both names already; a new name goes as given.
        if (!plat::renameFoundFile(folder.pathOf(staged), folder.pathOf(FileName(paths[i])))) {
            error = "cannot put " + paths[i] + " in place";
            return false;
        }
        Step("placed");
    }
    if (bCommitted && record.sums.size() == 1) {
        // A world saved alone keeps no member of an earlier set beside it.
        for (size_t i = 1; i < paths.size(); ++i)
            if (plat::removeFile(paths[i]))
                Step("removed");
        plat::removeFile(GetMemberPath(kChecksumsExtension));
        bRemoved = true;
    }
    // A save's own members, just flushed under a commit already on the disk,
    // need no flush of their new names: whichever of the renames a cut loses,
    // the next recovery makes again from the same staged members. Removals
    // and a recovery's renames are flushed before anything builds on them.
    if (bRemoved || (bPlaced && bVerify))
        plat::syncFolder(FolderName(m_worldPath));
    return true;
}

bool CSavedGameSet::Recover(std::string& error) const { return RollForward(true, error); }

CSavedGameSet::Condition CSavedGameSet::Examine() const
{
    const std::vector<std::string> paths = GetSummedMembers();
    CommitRecord record;
    const plat::FolderListing folder(FolderName(m_worldPath));
    // A member of a committed save not yet put in place counts where it waits.
    // Sizes are taken by the names the listing found, so that a missing
    // member costs no search of the folder for another spelling.
    const auto sizeOf = [&folder](const std::string& path) -> int64_t {
        const std::string name = FileName(path), staged = name + kStagedSuffix;
        if (folder.contains(staged))
            return plat::fileSize(folder.pathOf(staged));
        return folder.contains(name) ? plat::fileSize(folder.pathOf(name)) : -1;
    };
    switch (ReadRecordIn(folder, GetMemberPath(kChecksumsExtension), paths.size(), record)) {
    case RecordState::MISSING: {
        if (sizeOf(m_worldPath) < 0)
            return Condition::MISSING;
        // A world saved alone has no other member.
        return GetMissingMembers(folder).size() == Families().size() + 2 ? Condition::WHOLE : Condition::INCOMPLETE;
    }
    case RecordState::OLD_FORMAT:
        return Condition::OTHER_VERSION;
    case RecordState::DAMAGED:
        return Condition::DAMAGED;
    case RecordState::READ:
        break;
    }
    for (size_t i = 0; i < record.sums.size(); ++i) {
        const int64_t nSize = sizeOf(paths[i]);
        if (nSize < 0)
            return Condition::INCOMPLETE;
        if (nSize != record.sums[i].first)
            return Condition::DAMAGED;
    }
    return Condition::WHOLE;
}

bool CSavedGameSet::LooksWhole() const
{
    return Examine() == Condition::WHOLE;
}

int CSavedGameSet::SweepFolder(const std::string& folder)
{
    std::vector<std::string> extensions = {".bin", kHumansExtension, kChecksumsExtension};
    for (const Family& family : Families())
        extensions.emplace_back(family.pszExtension);
    int nRemoved = plat::removeAbandonedTemporaries(folder);
    std::set<std::string> stems;
    for (const std::string& name : plat::listFiles(folder, "*")) {
        if (IsOldTemporaryOfMember(name, extensions) && plat::removeFile(folder + "/" + name))
            ++nRemoved;
        const size_t nSuffix = name.size() - std::strlen(kStagedSuffix);
        if (name.size() > std::strlen(kStagedSuffix) && name.compare(nSuffix, std::string::npos, kStagedSuffix) == 0) {
            const std::string member = name.substr(0, nSuffix);
            stems.insert(member.substr(0, member.rfind('.')));
        }
        else if (plat::wildcardMatch(std::string("*") + kChecksumsExtension, name))
            stems.insert(name.substr(0, name.size() - std::strlen(kChecksumsExtension)));
    }
    for (const std::string& stem : stems) {
        std::string error;
        if (!CSavedGameSet(folder + "/" + stem + ".bin").Recover(error))
            DebugLog(0, "[CSavedGameSet::SweepFolder] %s", error.c_str());
    }
    return nRemoved;
}

bool CSavedGameSet::Save(CDatabaseHandler& handler, std::string& error) const
{
    auto fail = [&error](const std::string& reason) {
        if (error.empty())
            error = reason;
        DebugLog(0, "[CSavedGameSet::Save] %s", error.c_str());
        return false;
    };
    error.clear();
    // A save cut short earlier is finished or undone before its staged
    // members could be written over.
    if (!Recover(error))
        return fail(error);
    plat::removeAbandonedTemporaries(FolderName(m_worldPath));

    const bool bInPlay = IsGameInPlay(handler);
    const std::vector<std::string> paths =
        bInPlay ? GetSummedMembers() : std::vector<std::string>{m_worldPath};
    // No staged member is left after the recovery above: each goes where its
    // name puts it in the set's folder.
    const plat::FolderListing folder(FolderName(m_worldPath));
    const auto stagedPath = [&folder](const std::string& path) {
        return folder.pathOf(FileName(path) + kStagedSuffix);
    };
    auto abandon = [&paths, &stagedPath]() {
        for (const std::string& path : paths)
            plat::removeFile(stagedPath(path));
    };
    std::vector<PackedMember> members(paths.size());
    // The history the game holds goes from memory straight into its member,
    // never through its working file; that member's runs stay empty.
    const CPlayerHistoryImage* pHistory = bInPlay ? handler.WorkingFiles().GetHeldPlayerHistory() : nullptr;
    size_t nHistoryMember = paths.size();
    std::vector<uint8_t> humanBytes;
    if (bInPlay) {
        // What the running game holds in memory of its working files goes to
        // them first, but for the history and the match records gathered,
        // which are packed from memory (the records reach their files once
        // the members are written).
        if (!(pHistory ? handler.WorkingFiles().FlushDivisionHistories() : handler.WorkingFiles().Flush()))
            return fail("cannot write the working files of the game");
        if (!WriteToBytes([&handler](FILE* pFile) { return handler.Humans().Save(pFile); }, humanBytes))
            return fail("cannot write " + paths[1]);
        members[1].Add(humanBytes);
        std::unordered_map<std::string, const std::vector<uint8_t>*> gathered;
        for (const auto& [name, pBytes] : handler.WorkingFiles().GatheredMatchRecords())
            gathered.emplace(name, pBytes);
        const std::vector<Family> families = WorkingFamilies(handler);
        const plat::FolderListing working(plat::workingFolder());
        for (size_t i = 0; i < families.size(); ++i) {
            if (pHistory && IsHistoryFamily(families[i]))
                nHistoryMember = 2 + i;
            else if (!PackFamily(families[i], working, gathered, members[2 + i], error))
                return fail("cannot write " + paths[2 + i]);
        }
    }
    // The world goes into its staged member as it is built, a block at a
    // time, summed on the way; its identity follows once every member is
    // summed.
    StagedStream world(stagedPath(paths[0]), nullptr);
    uint64_t nWorldBytes = 0;
    uint32_t dwWorldCrc = 0;
    {
        CBinaryWriter writer([&](const uint8_t* p, size_t nBytes) {
            nWorldBytes += nBytes;
            dwWorldCrc = Crc32(p, nBytes, dwWorldCrc);
            return world.Write(p, nBytes);
        });
        if (!world.File() || !handler.WorldFile().SaveTo(writer)) {
            abandon();
            return fail("cannot write " + m_worldPath);
        }
    }

    // The history goes into its staged member before the identity is known
    // (it follows the bytes), summed as it is written rather than in a pass
    // of its own. Its stream has no buffer: its runs are large, and the one
    // buffer the other members share is theirs.
    std::unique_ptr<StagedStream> historyStream;
    std::pair<uint32_t, uint32_t> historySum;
    bool bHistoryCopied = false;
    if (pHistory) {
        if (pHistory->GetSize() > UINT32_MAX - kIdentityBytes) {
            abandon();
            return fail(m_worldPath + " is too large to save");
        }
        historyStream = std::make_unique<StagedStream>(stagedPath(paths[nHistoryMember]), nullptr);
        if (!WriteStagedHistory(*historyStream, *pHistory, historySum, bHistoryCopied)) {
            historyStream.reset();
            abandon();
            return fail("cannot write " + paths[nHistoryMember]);
        }
    }
    CommitRecord record;
    for (size_t i = 0; i < members.size(); ++i) {
        const uint64_t nBytes = i == 0 ? nWorldBytes : i == nHistoryMember ? historySum.first : members[i].Size();
        if (nBytes > UINT32_MAX - kIdentityBytes) {
            abandon();
            return fail(m_worldPath + " is too large to save");
        }
        record.sums.push_back(i == 0                ? std::make_pair(static_cast<uint32_t>(nBytes), dwWorldCrc)
                              : i == nHistoryMember ? historySum
                                                    : SumOf(members[i]));
    }
    // Every member ends with the identity, written after its bytes rather
    // than appended to them (which could move a large member in memory);
    // each sum is carried on over it rather than taken again.
    std::vector<uint8_t> identity;
    if (bInPlay) {
        record.qwIdentity = MakeIdentity(record.sums);
        AppendIdentity(identity, record.qwIdentity);
        for (std::pair<uint32_t, uint32_t>& sum : record.sums)
            sum = {static_cast<uint32_t>(sum.first + identity.size()),
                   Crc32(identity.data(), identity.size(), sum.second)};
    }
    // The other members are written one after another through one buffer,
    // which is never cleared: each stream fills what it writes. All are
    // flushed to the disk once all are written, each before the commit.
    const std::unique_ptr<char[]> streamBuffer(new char[kStagedBufferBytes]);
    std::vector<std::unique_ptr<StagedStream>> others;
    for (size_t i = 0; i < paths.size(); ++i) {
        bool bWritten = false;
        if (i == 0) {
            bWritten = world.End(world.Write(identity.data(), identity.size()), true);
        } else {
            StagedStream& staged = *others.emplace_back(
                i == nHistoryMember ? std::move(historyStream)
                                    : std::make_unique<StagedStream>(stagedPath(paths[i]), streamBuffer.get()));
            bWritten = WriteStaged(staged, i == nHistoryMember && bHistoryCopied, members[i], identity);
        }
        if (!bWritten) {
            abandon();
            return fail("cannot write " + paths[i]);
        }
        Step("staged");
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!(i == 0 ? world : *others[i - 1]).Sync()) {
            abandon();
            return fail("cannot write " + paths[i]);
        }
    }
    // The match records packed from memory reach their working files as well,
    // as every working file does at a save; a reader of the files or a load
    // that is refused finds them there.
    if (pHistory && !handler.WorkingFiles().FlushButPlayerHistory()) {
        abandon();
        return fail("cannot write the working files of the game");
    }
    // The commit: from here on the new set is the one a load finds.
    const std::string sumsPath = GetMemberPath(kChecksumsExtension);
    const std::vector<uint8_t> sums = RecordBytes(record);
    if (!plat::syncFolder(FolderName(m_worldPath)) ||
        !plat::writeWholeFile(sumsPath, sums.data(), sums.size(), true)) {
        abandon();
        return fail("cannot write " + sumsPath);
    }
    Step("committed");
    return RollForward(false, error) || fail(error);
}

bool CSavedGameSet::Refuse(CDatabaseHandler& handler, std::string& error, const std::string& reason,
                           bool bUnpacked) const
{
    handler.UnloadWorld();
    // The load began by removing every working file; before it unpacked
    // any there is none to remove again.
    if (bUnpacked)
        DeleteWorkingFiles();
    error = reason;
    DebugLog(0, "[CSavedGameSet::Load] %s", reason.c_str());
    return false;
}

bool CSavedGameSet::Load(CDatabaseHandler& handler, std::string& error) const
{
    error.clear();
    // Nothing of an earlier game may be read into this one.
    DeleteWorkingFiles();
    // A folder that cannot be written keeps a cut-short save as it is; the
    // members are then read as the recovery would have placed them.
    if (!Recover(error)) {
        DebugLog(0, "[CSavedGameSet::Load] %s; the set is read as recovered", error.c_str());
        error.clear();
    }
    plat::removeAbandonedTemporaries(FolderName(m_worldPath));
    // One look at the folder, after the recovery, serves the whole load.
    const plat::FolderListing folder(FolderName(m_worldPath));
    const std::string worldName = FileName(m_worldPath);
    if (!folder.contains(worldName) && !folder.contains(worldName + kStagedSuffix))
        return Refuse(handler, error, "cannot open " + m_worldPath, false);
    const std::vector<std::string> missing = GetMissingMembers(folder);
    const size_t nMembers = Families().size() + 2;
    if (!missing.empty() && missing.size() < nMembers)
        return Refuse(handler, error, "the set of " + m_worldPath + " lacks " + JoinNames(missing), false);
    const bool bWholeSet = missing.empty();
    std::vector<std::vector<uint8_t>> members;
    CPlayerHistoryImage history;
    WorldMember world;
    if (bWholeSet && !ReadCheckedMembers(folder, world, history, members, error))
        return Refuse(handler, error, std::string(error), false);
    const std::vector<Family>& families = Families();
    constexpr size_t kFirstFamilyMember = 2;

    // The retired records are read with the world file itself.
    if (bWholeSet) {
        const plat::FolderListing working(plat::workingFolder());
        for (size_t i = 0; i < families.size(); ++i)
            if (IsRetiredFamily(families[i]) && !UnpackFamily(families[i], members[kFirstFamilyMember + i],
                                                              GetMemberPath(families[i].pszExtension), working, error))
                return Refuse(handler, error, std::string(error));
    }
    if (bWholeSet && !LoadWorldMember(handler, world, error))
        return Refuse(handler, error, std::string(error));
    if (!bWholeSet && !handler.WorldFile().LoadFile(folder.pathOf(
                          folder.contains(worldName + kStagedSuffix) ? worldName + kStagedSuffix : worldName))) {
        return Refuse(handler, error,
                      m_worldPath +
                          " is refused (BRELLOX_LOG=1 shows why); a game in play needs its set beside "
                          "it, and it lacks " +
                          JoinNames(missing));
    }
    // Names that point at no name of the dictionaries beside the world would
    // leave those people nameless for the whole game.
    if (const int nMissing = CountNamesMissingFromDictionaries(handler); nMissing > 0)
        return Refuse(handler, error,
                      m_worldPath + " does not match the name dictionaries in Data/Names: " +
                          std::to_string(nMissing) + " of its people's names are not in them");
    handler.SetupPointers();
    if (!bWholeSet) {
        if (IsGameInPlay(handler))
            return Refuse(handler, error,
                          m_worldPath + " is a game in play and its set lacks " + JoinNames(missing));
        return true;
    }

    const std::string humans = GetMemberPath(kHumansExtension);
    std::vector<uint8_t>& humanBytes = members[1];
    FILE* pHumans = humanBytes.empty() ? nullptr : fmemopen(humanBytes.data(), humanBytes.size(), "rb");
    // The managers' records end where the member does.
    const bool bHumans =
        pHumans && handler.Humans().Load(pHumans) && std::ftell(pHumans) == static_cast<long>(humanBytes.size());
    if (pHumans)
        std::fclose(pHumans);
    if (!bHumans)
        return Refuse(handler, error, humans + " is damaged or belongs to another world");
    // The working files are unpacked one family at a time, shown as progress.
    // The history goes to memory as the game holds it, not to its working file.
    const std::vector<Family> working = WorkingFamilies(handler);
    const plat::FolderListing workingFolder(plat::workingFolder());
    size_t nHistoryBytes = 0;
    for (size_t i = 0; i < working.size(); ++i) {
        const Family& family = working[i];
        if (IsHistoryFamily(family)) {
            // A moved-from image holds no bytes, so a second history family adopts nothing.
            nHistoryBytes = history.GetSize();  // NOLINT(bugprone-use-after-move)
            if (nHistoryBytes > 0)
                handler.WorkingFiles().AdoptPlayerHistory(std::move(history));
        } else if (!IsRetiredFamily(family) && !UnpackFamily(family, members[kFirstFamilyMember + i],
                                                             GetMemberPath(family.pszExtension), workingFolder, error))
            return Refuse(handler, error, std::string(error));
        ProgressCallback(static_cast<double>(i + 1) * 100.0 / static_cast<double>(working.size()), kUnpackStage, 1, 0);
    }

    // The weekly history keeps the layout it was made with.
    if (nHistoryBytes > 0)
        handler.RaiseHistorySlotCount(static_cast<int>(nHistoryBytes / CWorkingFiles::GetPlayerHistoryFileBytes(1)));
    return true;
}
