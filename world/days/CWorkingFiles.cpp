// The working files of a running game: the weekly player history
// "temp.phs" held in memory, and the flushing and dropping of every working
// file the world holds.
#include "world/days/CWorkingFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/Prefetch.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPersonDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/matches/CMatchRecordBook.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char kPlayerHistoryFile[] = "temp.phs";
constexpr int kHistoryRecordBytes = static_cast<int>(CPlayerHistoryImage::kRecordBytes);
constexpr int kHistoryWeeks = static_cast<int>(CPlayerHistoryImage::kWeeks);
// The skills of a weekly record, in file order: the seventh and eighth
// change places.
constexpr int kHistorySkills[kHistoryRecordBytes] = {
    PLAYER_ATTRIBUTE_HANDLING, PLAYER_ATTRIBUTE_TACKLING, PLAYER_ATTRIBUTE_PASSING, PLAYER_ATTRIBUTE_DRIBBLING,
    PLAYER_ATTRIBUTE_HEADING,  PLAYER_ATTRIBUTE_SHOOTING, PLAYER_ATTRIBUTE_PACE,    PLAYER_ATTRIBUTE_STRENGTH,
    PLAYER_ATTRIBUTE_FITNESS,  PLAYER_ATTRIBUTE_MORALE};

// One person's weekly record: each skill in whole numbers, kept to its low
// byte.
inline void FillHistoryRecord(const CPersonDatabase& person, uint8_t* pRecord)
{
#if defined(__SSE2__)
    // The first eight are the record's first eight attributes with the
    // seventh and eighth exchanged, the last two the next two attributes;
    // x / 100 is ((x >> 2) * 5243 >> 16) >> 1 for every 16-bit x.
    static_assert(kHistorySkills[0] == 0 && kHistorySkills[1] == 1 && kHistorySkills[2] == 2 &&
                  kHistorySkills[3] == 3 && kHistorySkills[4] == 4 && kHistorySkills[5] == 5 &&
                  kHistorySkills[6] == 7 && kHistorySkills[7] == 6 && kHistorySkills[8] == 8 &&
                  kHistorySkills[9] == 9 && PLAYER_ATTRIBUTE_COUNT >= kHistoryRecordBytes);
    const auto lowByteOfWhole = [](__m128i x) {
        return _mm_and_si128(_mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(x, 2), _mm_set1_epi16(5243)), 1),
                             _mm_set1_epi16(0xFF));
    };
    const __m128i first = _mm_shufflehi_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(person.m_awAttributes)),
                                              _MM_SHUFFLE(2, 3, 1, 0));
    int32_t nLastTwo = 0;
    std::memcpy(&nLastTwo, &person.m_awAttributes[8], sizeof(nLastTwo));
    const __m128i bytes = _mm_packus_epi16(lowByteOfWhole(first), lowByteOfWhole(_mm_cvtsi32_si128(nLastTwo)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pRecord), bytes);
    const auto wLastTwo = static_cast<uint16_t>(_mm_extract_epi16(bytes, 4));
    std::memcpy(pRecord + 8, &wLastTwo, sizeof(wLastTwo));
#else
    for (int j = 0; j < kHistoryRecordBytes; ++j)
        pRecord[j] = static_cast<uint8_t>(person.m_awAttributes[kHistorySkills[j]] / 100);
#endif
}

// The week's records of the people: each person's record into his slot of
// the block, and the week into his directory entry when it has none.
// kCheckPlace: the week's block may start inside the directory, so each
// record's place is checked.
template <bool kCheckPlace>
void FillWeekRecords(const CPersonDatabase* const* ppPeople, size_t nPeople, uint8_t* pDirectory, uint8_t* pBlock,
                     int nSlots, int nWeek)
{
    const auto fill = [&](const CPersonDatabase* pPerson) {
        const int nSlot = pPerson->m_nHistorySlot;
        // Slot 0 (and below) is a man without a history.
        if (static_cast<uint32_t>(nSlot) - 1u >= static_cast<uint32_t>(nSlots)) {
            if (nSlot > nSlots)
                DebugLog(1,
                         "[CDatabaseHandler::SavePlayerHistory] The player to save has gone over the safety net in the "
                         "file!  Player ID is %d however there is only room for up to graph ID %d.",
                         nSlot, nSlots);
            return;
        }
        if (kCheckPlace && pPerson->GetHistoryRecordOffset(nWeek) < 2L * nSlots) {
            DebugLog(1, "[CDatabaseHandler::SavePlayerHistory] Invalid player file position!");
            return;
        }
        uint8_t* pEntryWeek = &pDirectory[static_cast<size_t>(2 * (nSlot - 1))];
        if ((pEntryWeek[0] | pEntryWeek[1]) == 0) {
            pEntryWeek[0] = static_cast<uint8_t>(nWeek & 0xFF);
            pEntryWeek[1] = static_cast<uint8_t>((nWeek >> 8) & 0xFF);
        }
        FillHistoryRecord(*pPerson, &pBlock[static_cast<size_t>(kHistoryRecordBytes * (nSlot - 1))]);
    };
    // In identifier order the records lie scattered once players have moved:
    // the lines a record is made from are loaded a few people ahead, and
    // only those, the rest of the record would cost memory traffic for nothing.
    constexpr size_t kAhead = 16;
    const auto prefetch = [](const CPersonDatabase* pPerson) {
        PrefetchBytes(&pPerson->m_nHistorySlot, sizeof(pPerson->m_nHistorySlot));
        PrefetchBytes(pPerson->m_awAttributes, sizeof(pPerson->m_awAttributes));
    };
    for (size_t i = 0; i < std::min(kAhead, nPeople); ++i)
        prefetch(ppPeople[i]);
    size_t i = 0;
    for (; i + kAhead < nPeople; ++i) {
        prefetch(ppPeople[i + kAhead]);
        fill(ppPeople[i]);
    }
    for (; i < nPeople; ++i)
        fill(ppPeople[i]);
}

int64_t StreamSize(FILE* pFile)
{
    const long nHere = std::ftell(pFile);
    if (nHere < 0 || std::fseek(pFile, 0, SEEK_END) != 0)
        return -1;
    const long nSize = std::ftell(pFile);
    std::fseek(pFile, nHere, SEEK_SET);
    return nSize;
}

// The week's block of the ring, and where it starts in the file.
size_t WeekBlock(int nWeek)
{
    return static_cast<size_t>(((nWeek % kHistoryWeeks) + kHistoryWeeks) % kHistoryWeeks);
}

size_t WeekBlockOffset(int nSlots, int nWeek)
{
    return 2 * static_cast<size_t>(nSlots) +
           static_cast<size_t>(kHistoryRecordBytes) * static_cast<size_t>(nSlots) * WeekBlock(nWeek);
}

// The person whose weekly record an identifier entry asks for: a player or
// youth in memory, none for a retired one.
const CPersonDatabase* HistoryPerson(const ITEMPLAYERINFORMATION* pEntry)
{
    if (!pEntry || (pEntry->dwFlags & PLAYERINFO_RETIRED))
        return nullptr;
    if (pEntry->pPlayer)
        return pEntry->pPlayer;
    return pEntry->pYouth;
}

}  // namespace

bool CWorkingFiles::CreatePlayerHistoryFile()
{
    m_PlayerHistoryFile.Reset(kPlayerHistoryFile, m_db.GetHistorySlotCount());
    return true;
}

void CWorkingFiles::FillPlayerHistoryWeek(uint8_t* pDirectory, uint8_t* pBlock, int nSlots, int nWeek)
{
    // The people in memory, in identifier order, from the entries that can
    // hold one: the table's retired and released cost nothing.
    const int nEntries = m_db.Identifiers().GetPlayerTableSize();
    void* const* ppEntries = m_db.Identifiers().GetPlayerEntries();
    CLiveEntryList& liveEntries = m_db.Identifiers().GetLivePlayerEntries();
    m_HistoryPeople.resize(liveEntries.GetCount());
    const CPersonDatabase** ppPeople = m_HistoryPeople.data();
    size_t nPeople = 0;
    liveEntries.Walk([&](int nIndex) {
        const CPersonDatabase* pPerson =
            nIndex < nEntries ? HistoryPerson(static_cast<const ITEMPLAYERINFORMATION*>(ppEntries[nIndex])) : nullptr;
        ppPeople[nPeople] = pPerson;
        nPeople += pPerson != nullptr;
        return pPerson != nullptr;
    });
    // A record's place is the week's block start plus ten bytes a slot before
    // it: past the directory for every slot once the block's is (a week of
    // the ring from 0 on), so the check is made for each only otherwise.
    if (((nWeek % kHistoryWeeks) + 1) * kHistoryRecordBytes - 8 >= 2)
        FillWeekRecords<false>(ppPeople, nPeople, pDirectory, pBlock, nSlots, nWeek);
    else
        FillWeekRecords<true>(ppPeople, nPeople, pDirectory, pBlock, nSlots, nWeek);
}

bool CWorkingFiles::SavePlayerHistory(FILE* pFile)
{
    const int nSlots = m_db.GetHistorySlotCount();
    if (!pFile || nSlots <= 0)
        return false;
    if (StreamSize(pFile) < GetPlayerHistoryFileBytes(nSlots)) {
        DebugLog(0, "[CDatabaseHandler::SavePlayerHistory] The history file is shorter than its %d slots", nSlots);
        return false;
    }
    const int nWeek = CDatabaseHandler::GetWeekNumber(m_db.GetGameDate());
    const long nBlock = static_cast<long>(WeekBlockOffset(nSlots, nWeek));

    // The directory and this week's block are read whole, changed in memory
    // and written back, so that slots without a record keep what they hold.
    std::vector<uint8_t> directory(static_cast<size_t>(2 * nSlots));
    std::vector<uint8_t> block(static_cast<size_t>(kHistoryRecordBytes) * nSlots);
    bool bRead = std::fseek(pFile, 0, SEEK_SET) == 0 &&
                 std::fread(directory.data(), 1, directory.size(), pFile) == directory.size() &&
                 std::fseek(pFile, nBlock, SEEK_SET) == 0 &&
                 std::fread(block.data(), 1, block.size(), pFile) == block.size();
    if (!bRead) {
        DebugLog(0, "[CDatabaseHandler::SavePlayerHistory] Could not read the history file");
        return false;
    }
    FillPlayerHistoryWeek(directory.data(), block.data(), nSlots, nWeek);
    CBinaryWriter writer(pFile);
    if (std::fseek(pFile, 0, SEEK_SET) == 0)
        writer.WriteBytes(directory.data(), directory.size());
    if (std::fseek(pFile, nBlock, SEEK_SET) == 0)
        writer.WriteBytes(block.data(), block.size());
    if (writer.Failed() || std::fflush(pFile) != 0) {
        DebugLog(0, "[CDatabaseHandler::SavePlayerHistory] Could not write the history file");
        return false;
    }
    return true;
}

bool CWorkingFiles::OpenPlayerHistory(int nSlots)
{
    return m_PlayerHistoryFile.Open(kPlayerHistoryFile, nSlots);
}

bool CWorkingFiles::WritePlayerHistory()
{
    const int nSlots = m_db.GetHistorySlotCount();
    if (nSlots <= 0)
        return false;
    if (!OpenPlayerHistory(nSlots))
        DebugLog(1, "[CDatabaseHandler::WritePlayerHistory] %s is missing or short: made again", kPlayerHistoryFile);
    const int nWeek = CDatabaseHandler::GetWeekNumber(m_db.GetGameDate());
    FillPlayerHistoryWeek(m_PlayerHistoryFile.GetDirectory(), m_PlayerHistoryFile.GetBlock(WeekBlock(nWeek)), nSlots,
                          nWeek);
    m_PlayerHistoryFile.MarkChanged();
    return true;
}

bool CWorkingFiles::ReadPlayerHistory(int64_t nOffset, uint8_t* pDest, size_t nBytes)
{
    const int nSlots = m_db.GetHistorySlotCount();
    if (nSlots <= 0 || nOffset < 0)
        return false;
    if (!OpenPlayerHistory(nSlots))
        DebugLog(1, "[CDatabaseHandler::ReadPlayerHistory] %s is missing or short: made again", kPlayerHistoryFile);
    return m_PlayerHistoryFile.Read(static_cast<uint64_t>(nOffset), pDest, nBytes);
}

int CWorkingFiles::GetSkillChangeBetweenWeeks(const CPersonDatabase& person, int nWeek1, int nWeek2)
{
    if (person.m_nHistorySlot == 0)
        return 0;
    int anSums[2] = {0, 0};
    const int anWeeks[2] = {nWeek1, nWeek2 - 1};
    for (int i = 0; i < 2; ++i) {
        uint8_t abyRecord[10];
        const int nOffset = person.GetHistoryRecordOffset(anWeeks[i]);
        if (nOffset < 0 || !ReadPlayerHistory(nOffset, abyRecord, sizeof(abyRecord)))
            return 0;
        for (uint8_t bySkill : abyRecord)
            anSums[i] += bySkill;
    }
    return anSums[1] - anSums[0];
}

bool CWorkingFiles::Flush()
{
    bool bFlushed = true;
    if (!m_PlayerHistoryFile.Flush()) {
        DebugLog(0, "[CDatabaseHandler::WritePlayerHistory] Could not write %s", kPlayerHistoryFile);
        bFlushed = false;
    }
    return FlushButPlayerHistory() && bFlushed;
}

void CWorkingFiles::AdoptPlayerHistory(CPlayerHistoryImage&& image)
{
    m_PlayerHistoryFile.Adopt(kPlayerHistoryFile, std::move(image));
}

bool CWorkingFiles::FlushButPlayerHistory()
{
    bool bFlushed = m_db.m_MatchRecords.FlushCupMatchHistory();
    for (CCountryDatabase* pCountry : m_db.m_lstCountries.Items<CCountryDatabase>())
        bFlushed = pCountry->FlushMatchHistory() && bFlushed;
    return FlushDivisionHistories() && bFlushed;
}

bool CWorkingFiles::FlushDivisionHistories()
{
    bool bFlushed = true;
    for (CCountryDatabase* pCountry : m_db.m_lstCountries.Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            bFlushed = pDivision->FlushHistoryFiles() && bFlushed;
    return bFlushed;
}

std::vector<std::pair<std::string, const std::vector<uint8_t>*>> CWorkingFiles::GatheredMatchRecords() const
{
    std::vector<std::pair<std::string, const std::vector<uint8_t>*>> files;
    files.emplace_back(CMatchRecordBook::GetCupMatchHistoryFileName(),
                       &m_db.m_MatchRecords.GetCupMatchHistory().GetGathered());
    for (CCountryDatabase* pCountry : m_db.m_lstCountries.Items<CCountryDatabase>())
        files.emplace_back(pCountry->GetMatchHistoryFileName(), &pCountry->GetMatchHistory().GetGathered());
    return files;
}

void CWorkingFiles::Close()
{
    m_PlayerHistoryFile.Close();
    m_db.m_MatchRecords.GetCupMatchHistory().Discard();
    for (CCountryDatabase* pCountry : m_db.m_lstCountries.Items<CCountryDatabase>()) {
        pCountry->DiscardMatchHistory();
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            pDivision->CloseHistoryFiles();
    }
}
