// The fixed tables of the data kit: the match-day, stadium and play-off
// tables a world root reads when it is made (and the match-day sales worked
// out from them), the hoardings and sponsors' range tables, a name
// dictionary, and the match's commentary and crowd tables. The first byte
// picks the table (and the second a choice where the reader takes one); the
// rest is the file, written under the name its reader opens.
#include "fuzz/FuzzInput.h"
#include "match/CCommentary.h"
#include "match/CCrowdSounds.h"
#include "sound/CSoundManager.h"
#include "tools/gfxkit/BfsWriter.h"
#include "tools/soundkit/SoundWriters.h"
#include "world/clubs/CClubDatabase.h"
#include "world/money/CHoardingsManager.h"
#include "world/money/CMatchdaySales.h"
#include "world/money/CSponsorManager.h"
#include "world/people/CNameDictionary.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CGameTables.h"
#include "world/root/CRangeTable.h"

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The tables a world root reads as it is made, in the order of kRootTables.
const char* const kRootTables[] = {"M&C.txt",      "OtherRestrictions.txt", "MatchDay.txt", "PlayOffs.txt",
                                   "Stadiums.txt", "Roofing.txt",           "StaExtra.txt", "Facilities.txt",
                                   "Features.txt", "StadAlloc.txt"};
const char* const kSponsorTables[] = {"Kit.TXT", "Shirt.TXT", "Advert.TXT"};
constexpr int kRootTableCount = static_cast<int>(std::size(kRootTables));

enum Table : int { HOARDINGS = kRootTableCount, SPONSORS, NAMES, COMMENTARY, CROWD, TABLES };

// The crowds the sales are worked out for: none, a small one, a full ground.
const int kCrowds[] = {0, 1500, 120000};
// More than any range table has, so that rows past the end are asked for too.
constexpr int kRangeRowsAsked = 12;
constexpr int kRangeLinesAsked = 4;
// The samples a crowd list may name: more than the game's list has.
constexpr size_t kMaxArchiveMembers = 256;

std::string TablePath(const char* pszName)
{
    return std::string("Data/Tables/") + pszName;
}

// Makes a world root, which reads every table; then works out a club's
// match-day sales and costs from them.
void ReadRootTables()
{
    CDatabaseHandler handler;
    CClubDatabase club;
    const CMatchdaySales sales(club);
    for (int nRow = -1; nRow <= CGameTables::kMerchandiseRows; ++nRow) {
        int32_t nCost = 0, nPrice = 0;
        sales.GetFacilityPrices(nRow, nCost, nPrice);
        for (int nCrowd : kCrowds) {
            sales.GetExpectedBuyers(nRow, nCrowd);
            sales.GetMatchdayCostUnits(nRow, nCrowd);
        }
    }
}

void WalkRanges(const CRangeTable& table)
{
    for (int nRow = -1; nRow < kRangeRowsAsked; ++nRow)
        for (int nLine = -1; nLine < kRangeLinesAsked; ++nLine)
            for (int nColumn = -1; nColumn <= CRangeTable::COLUMNS; ++nColumn) {
                CRangeTable::Draw(table.Get(nRow, nLine, nColumn));
            }
}

void ReadNames(const std::string& path, bool bSorted)
{
    CNameDictionary names;
    if (!names.Load(path.c_str(), bSorted))
        return;
    for (int i = 0; i < names.GetCount(); ++i)
        if (const char* pszName = names.GetName(i)) {
            uint32_t dwOffset = 0;
            names.FindName(pszName, dwOffset);
            names.GetNameAtOffset(dwOffset);
        }
    uint32_t dwOffset = 0;
    names.FindName("", dwOffset);
}

// An archive holding a short wave under every word of the list that could
// name a sample, so that the list's samples load and the whole list is read.
void WriteSampleArchive(const std::string& list, const std::string& path)
{
    static const std::vector<uint8_t> wave = [] {
        tools::Pcm pcm;
        pcm.samples.assign(8, 0);
        std::vector<uint8_t> bytes;
        tools::encodeWave(pcm, bytes);
        return bytes;
    }();
    std::vector<tools::BfsMember> members{{"Loop1.wav", wave}};
    std::string word;
    for (size_t i = 0; i <= list.size(); ++i) {
        const unsigned char c = i < list.size() ? static_cast<unsigned char>(list[i]) : ' ';
        if (std::isgraph(c)) {
            word += static_cast<char>(c);
            continue;
        }
        if (!word.empty() && word.size() <= CCrowdSounds::kMaxSampleName && members.size() < kMaxArchiveMembers)
            members.push_back({word + ".wav", wave});
        word.clear();
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // Words that meet again without regard to case, or too many, are an archive
    // the encoder refuses: then an empty one, and the samples do not load.
    if (!tools::encodeBfs(members, bytes, error))
        tools::encodeBfs({}, bytes, error);
    fuzz::WriteScratchFile(path, bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2)
        return 0;
    // The tables' paths are relative to the current folder, as the game's are.
    [[maybe_unused]] static const bool bInScratch = ::chdir(fuzz::ScratchFolder().c_str()) == 0;
    const int nTable = pData[0] % TABLES;
    const uint8_t byChoice = pData[1];
    const uint8_t* pFile = pData + 2;
    const size_t nFile = nSize - 2;
    std::string written;
    if (nTable < kRootTableCount) {
        written = fuzz::WriteScratchFile(TablePath(kRootTables[nTable]), pFile, nFile);
        ReadRootTables();
    } else if (nTable == HOARDINGS) {
        written = fuzz::WriteScratchFile(TablePath("Hoard.TXT"), pFile, nFile);
        CHoardingsManager::LoadTable();
        WalkRanges(CHoardingsManager::GetTable());
    } else if (nTable == SPONSORS) {
        const int nType = byChoice % CSponsorManager::TYPES;
        written = fuzz::WriteScratchFile(TablePath(kSponsorTables[nType]), pFile, nFile);
        CSponsorManager::LoadTables();
        WalkRanges(CSponsorManager::GetTable(nType));
    } else if (nTable == NAMES) {
        written = fuzz::WriteScratchFile("Names.dat", pFile, nFile);
        ReadNames(written, (byChoice & 1) != 0);
    } else if (nTable == COMMENTARY) {
        written = fuzz::WriteScratchFile("commentary.frm", pFile, nFile);
        static const bool bArchives = [] {
            std::vector<uint8_t> empty;
            std::string error;
            tools::encodeBfs({}, empty, error);
            fuzz::WriteScratchFile("comment1.bfs", empty.data(), empty.size());
            fuzz::WriteScratchFile("comment2.bfs", empty.data(), empty.size());
            return true;
        }();
        CCommentary commentary;
        if (bArchives && commentary.Load(written.c_str(), "comment1.bfs", "comment2.bfs", nullptr))
            for (int nEvent = 0; nEvent < 4; ++nEvent)
                commentary.PickEntry(nEvent, byChoice % 4);
    } else if (nTable == CROWD) {
        written = fuzz::WriteScratchFile("CrowdSounds.frm", pFile, nFile);
        WriteSampleArchive(std::string(reinterpret_cast<const char*>(pFile), nFile), "CrowdSounds.bfs");
        CSoundManager manager(static_cast<uint32_t>(kMaxArchiveMembers), false, false, nullptr);
        CCrowdSounds crowd;
        crowd.Load(written.c_str(), "CrowdSounds.bfs", manager);
        for (int nCategory = 0; nCategory < CCrowdSounds::kCategoryCount; ++nCategory)
            crowd.GetRandomSample(nCategory);
        crowd.Free();
    }
    ::unlink(written.c_str());
    return 0;
}
