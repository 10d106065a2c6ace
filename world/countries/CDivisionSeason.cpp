// The division's part of the season turnover: final places, promotion and
// relegation with the parent and reserve club rule, the archive records, the
// season's history files and the monthly awards.
#include "world/countries/CDivisionDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "platform/Random.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/news/CNewspaperStoryList.h"

namespace {

// One byte is stored for each rating, so a set in the history file takes this many bytes for every
// club of the division.
constexpr int kClubHistoryBytes = CLUB_RATING_COUNT;
constexpr int kClubHistorySets = 52;
// Marks an empty place in the eleven. It lies far below zero so that a player with negative points
// still beats it in OfferElevenWeek.
constexpr int kPeriodNoPoints = -32000;
constexpr int kStoryPromotionRace = 320;
constexpr int kStoryRelegationRace = 321;

// Appends a club id to the first free slot of a list of the archive record;
// a full list keeps its four.
void AppendArchiveClub(DIVISIONARCHIVERECORD* pRecord, int nOffset, ID_CLUB idClub)
{
    // A null record is passed over silently, so callers can hand on GetNewestArchiveRecord's
    // result even when the archive is empty.
    if (pRecord && !::AppendArchiveClub(pRecord->abyData + nOffset, division_archive::kClubSlots, idClub))
        DebugLog(1, "[CDivisionDatabase] Archive list at %d is full: club %u not recorded", nOffset, idClub);
}

// Drops the first nBytes of the file and keeps the rest; a file shorter
// than that is emptied.
bool DropFileHead(const std::string& name, int64_t nBytes)
{
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(name, bytes))
        bytes.clear();
    // A negative size drops nothing, and a size past the end is cut to the file's length.
    // AppendCountedBlock relies on that when it passes INT64_MAX to empty a damaged file.
    size_t nSkip = nBytes < 0 ? 0 : static_cast<size_t>(nBytes);
    if (nSkip > bytes.size())
        nSkip = bytes.size();
    return plat::writeWholeFile(name, bytes.data() + nSkip, bytes.size() - nSkip);
}

// The size of the first block of a file of u32-counted blocks of records of
// nRecordBytes; -1 when the file holds no whole first block.
int64_t FirstCountedBlockBytes(const std::string& name, int nRecordBytes)
{
    FILE* pFile = plat::openFile(name, "rb");
    if (!pFile)
        return -1;
    CBinaryReader reader(pFile);
    uint32_t dwCount = 0;
    int64_t nBytes = -1;
    // The block is its 4-byte count and the records: 3 records of 20 bytes give 64. The product is
    // formed in 64 bits so that a large count cannot overflow it.
    if (reader.ReadU32(dwCount) && reader.CheckCount(dwCount, static_cast<uint64_t>(nRecordBytes)))
        nBytes = 4 + static_cast<int64_t>(dwCount) * nRecordBytes;
    std::fclose(pFile);
    return nBytes;
}

// Writes one u32-counted block of records to the end of the file, dropping
// the oldest block first when bDropOldest. A damaged archive is started
// again rather than read past its end.
template <typename T>
bool AppendCountedBlock(const std::string& name, int nRecordBytes, bool bDropOldest, const CXList& records)
{
    if (plat::fileExists(name) && bDropOldest) {
        const int64_t nFirst = FirstCountedBlockBytes(name, nRecordBytes);
        if (nFirst < 0)
            DebugLog(1, "[CDivisionDatabase] %s is damaged: started again", name.c_str());
        // A failed drop ends the call before anything is appended. One block too many would shift
        // the seasons, which SeasonRecords finds by counting blocks from the front.
        if (!DropFileHead(name, nFirst < 0 ? INT64_MAX : nFirst))
            return false;
    }
    if (!AppendCountedRecords<T>(name, records, static_cast<size_t>(nRecordBytes))) {
        DebugLog(0, "[CDivisionDatabase] Could not write %s", name.c_str());
        return false;
    }
    return true;
}

// Must equal the bytes WriteClubSeasonSummary writes for one club. WriteScheduleHistory multiplies
// it by the number of clubs to cut the oldest season off the file, so a field added there has to
// be added here.
constexpr int kClubSummaryBytes = 364;

// A club's season summary: cup runs, records, fees, form, statistics, gate,
// money and its league row, as the club screens read it back.
void WriteClubSeasonSummary(CBinaryWriter& writer, const CClubDatabase& club)
{
    // Every club must give the same number of bytes, whatever it lacks, because the summaries are
    // stored back to back without a count or a separator.
    for (const CLUBCUPSTATUS& status : club.m_aCupStatus) {
        writer.WriteU8(status.byStage);
        writer.WriteU8(status.byRound);
    }
    writer.WriteZeros(2);
    for (const CLUBRECORDENTRY& entry : club.m_aSeasonClubRecords) {
        writer.WriteI32(entry.nData1);
        writer.WriteI32(entry.nData2);
        writer.WriteI32(entry.nMeasure);
    }
    for (const CLUBFEERECORD& fee : club.m_aFeeRecords) {
        writer.WriteI32(fee.idPlayer);
        writer.WriteI32(fee.idClub);
        writer.WriteI32(fee.nAmount);
    }
    for (const auto& runs : club.m_abyResultRuns)
        writer.WriteBytes(runs, sizeof(runs));
    writer.WriteBytes(club.m_abySeasonStatistics, sizeof(club.m_abySeasonStatistics));
    writer.WriteI32(club.m_nSeasonResult);
    writer.WriteU16(club.m_wSeasonResult);
    writer.WriteI32(club.m_SeasonAttendance.nAverage);
    writer.WriteI32(club.m_SeasonAttendance.nHighest);
    writer.WriteI32(club.m_SeasonAttendance.nLowest);
    writer.WriteU16(club.m_SeasonAttendance.wHighestOpponent);
    writer.WriteU16(club.m_SeasonAttendance.wLowestOpponent);
    writer.WriteI32(club.m_nSquadValue);
    writer.WriteI32(club.m_nYouthValue);
    // A club without a ground writes zeros here and for the capacity below, which keeps the
    // summary's length fixed.
    for (int i = 0; i < 3; ++i)
        writer.WriteI32(club.m_pGround ? club.m_pGround->GetTotal(i) : 0);
    writer.WriteI32(club.m_nBankBalance);
    writer.WriteI32(club.m_pGround ? club.m_pGround->GetCapacity() : 0);
    writer.WriteU16(club.m_wClubId);
    writer.WriteU16(club.m_wManagerId);
    const CLUBLEAGUEROW& home = club.m_HomeRow;
    const CLUBLEAGUEROW& away = club.m_AwayRow;
    // Home and away are added as ints and held to 255 before the cast: 200 and 100 goals are
    // stored as 255, where a plain cast of 300 would store 44.
    const int anRow[6] = {home.byPlayed + away.byPlayed, home.byWon + away.byWon,
                          home.byDrawn + away.byDrawn,   home.byLost + away.byLost,
                          home.byGoalsFor + away.byGoalsFor, home.byGoalsAgainst + away.byGoalsAgainst};
    for (int nValue : anRow)
        writer.WriteU8(static_cast<uint8_t>(nValue > 255 ? 255 : nValue));
    writer.WriteU8(club.m_byPoints);
    writer.WriteU8(club.m_byLeaguePosition);
    // The season's best and worst places and the place before the last match
    // day, which the club screen shows beside the final one.
    writer.WriteU8(club.m_byBestPosition);
    writer.WriteU8(club.m_byWorstPosition);
    writer.WriteU8(club.m_byPreviousPosition);
    writer.WriteU8(club.m_byTargetKind);
    writer.WriteU8(club.m_byDivisionId);
    writer.WriteZeros(3);
}

template <typename T>
void FreeRecords(CXList& list)
{
    // The list hands back untyped pointers, so T must be the type the records were created with,
    // or the wrong destructor would run.
    while (!list.IsEmpty())
        delete static_cast<T*>(list.RemoveHead());
}

}  // namespace

// ---- links, archive records and final places ----

CClubDatabase* CDivisionDatabase::GetLinkedClub(const CClubDatabase* pClub, int nLinkType)
{
    // Type 1 gives the parent of a reserve club, type 2 the reserve club of a parent. Null means
    // there is no such club, or no club was given. AddClub asks in both directions to find a
    // clash, while MakePlayOffs and PromoteClubs ask for the parent.
    if (!pClub)
        return nullptr;
    switch (nLinkType) {
    case 1: {
        // A club renting its ground plays as the reserve of the owner that shares it.
        if (pClub->m_byGroundOwnership != CLUB_GROUND_RENTED || !m_pDatabaseHandler)
            return nullptr;
        const CGroundDatabase* pGround = pClub->m_pGround;
        CClubDatabase* pOwner = pGround ? pGround->GetOwner() : nullptr;
        // All the conditions must hold: the ground has an owner, it is another club, and that
        // owner shares the ground. A club that rents from an owner of another kind is therefore no
        // reserve club.
        return pOwner && pOwner != pClub && pOwner->m_byGroundOwnership == CLUB_GROUND_SHARED ? pOwner : nullptr;
    }
    case 2:
        return pClub->m_pTenant != pClub ? pClub->m_pTenant : nullptr;
    default:
        DebugLog(1, "[CClubDatabase::GetLinkedClubs] Unknown linked club type!");
        return nullptr;
    }
}

void CDivisionDatabase::RecordSeasonEndPlaces()
{
    // Places count from 0, so the leader gets 0. The list is taken as it stands, so the table must
    // be sorted before the call.
    int nIndex = 0;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>()) {
        pClub->SetSeasonEndPlace(m_byDivisionId, static_cast<uint8_t>(nIndex++));
    }
}

// Adds the new record at the tail and then drops the oldest from the head: with nKeep 10 and 10
// records there, one goes. An nKeep of 0 or less keeps them all. The list owns the record; the
// caller may fill it but must not delete it.
DIVISIONARCHIVERECORD* CDivisionDatabase::AddSeasonArchiveRecord(uint8_t byKey, int nKeep)
{
    auto* pRecord = new DIVISIONARCHIVERECORD;
    pRecord->abyData[division_archive::kDivision] = m_byDivisionId;
    pRecord->abyData[division_archive::kKey] = byKey;
    m_lstSeasonArchive.AddTail(pRecord);
    while (nKeep > 0 && m_lstSeasonArchive.GetCount() > nKeep)
        delete static_cast<DIVISIONARCHIVERECORD*>(m_lstSeasonArchive.RemoveHead());
    return pRecord;
}

void CDivisionDatabase::FillSeasonArchive(DIVISIONARCHIVERECORD& archive, uint8_t* pTopList) const
{
    namespace layout = division_archive;
    // All clubs enter their figures before anyone is told, since a later club can still change the
    // record that an earlier one has filled.
    for (const CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        pClub->AddToSeasonArchive(pTopList, archive);
    if (!m_pDatabaseHandler)
        return;
    auto player = [this](const uint8_t* pEntry) {
        return m_pDatabaseHandler->GetPlayerFromID(PERSONREFERENCE::Load(pEntry).dwSecond);
    };
    for (int i = 0; i < layout::kElevenPlaces; ++i)
        if (const CPlayerDatabase* pPlayer = player(archive.abyData + layout::kEleven + i * PERSONREFERENCE::BYTES))
            pPlayer->AnnounceToClub(1);
    if (const CPlayerDatabase* pPlayer = player(archive.abyData + layout::kTopScorer))
        pPlayer->AnnounceToClub(0);
    // The manager's id is in the first half of the reference, while the players above are looked
    // up by the second. An id of 0 means that no manager was chosen.
    const uint32_t idManager = PERSONREFERENCE::Load(archive.abyData + layout::kManager).dwFirst;
    if (const CManagerDatabase* pManager =
            idManager ? m_pDatabaseHandler->GetManagerFromID(static_cast<ID_MANAGER>(idManager)) : nullptr)
        pManager->AnnounceToOwnManager();
}

// AddSeasonArchiveRecord appends at the tail, so the tail is the newest record. The result is null
// before the first one is added.
DIVISIONARCHIVERECORD* CDivisionDatabase::GetNewestArchiveRecord() const
{
    const LPXLISTNODE pTail = m_lstSeasonArchive.GetTail();
    return pTail ? static_cast<DIVISIONARCHIVERECORD*>(pTail->pData) : nullptr;
}

// ---- moving clubs ----

bool CDivisionDatabase::RemoveClub(CClubDatabase* pClub)
{
    // Both lists are searched before either is changed, so a club missing from one of them is not
    // taken out of the other and the two keep the same members.
    const LPXLISTNODE pTable = m_lstClubsByTable.Find(pClub);
    const LPXLISTNODE pByID = m_lstClubsByID.Find(pClub);
    if (!pTable || !pByID) {
        DebugLog(1, "[CDivisionDatabase::RemoveClub] %s is not in %s", pClub ? pClub->GetName() : "No club",
                 m_szName);
        return false;
    }
    m_lstClubsByTable.Remove(pTable);
    m_lstClubsByID.Remove(pByID);
    m_nClubCount = m_lstClubsByTable.GetCount();
    return true;
}

// Returns 0 when the club joined, 2 when it joined and its reserve club was in this division, and
// 1 when it was refused or null. A refused club is in no list of this division, so PromoteClubs
// has to put it back where it came from.
int CDivisionDatabase::AddClub(CClubDatabase* pClub)
{
    if (!pClub)
        return 1;
    int nResult = 0;
    // Walk a copy: a reserve club sent down leaves the list.
    std::vector<CClubDatabase*> members;
    for (CClubDatabase* pMember : m_lstClubsByTable.Items<CClubDatabase>())
        members.push_back(pMember);
    for (CClubDatabase* pMember : members) {
        // The member's reserve club is the one that wants to come in, and the two may not share a
        // division. The parent stays and the newcomer is refused.
        if (GetLinkedClub(pMember, 2) == pClub) {
            DebugLog(2, "AddClub() Cant Add Club %s, because parent team %s is in the division %s", pClub->GetName(),
                     pMember->GetName(), m_szName);
            return 1;
        }
        if (GetLinkedClub(pMember, 1) != pClub)
            continue;
        CDivisionDatabase* pBelow = GetNeighbourDivision(1);
        if (pBelow) {
            RemoveClub(pMember);
            pBelow->AppendClub(pMember);
            // The division below has taken a club it did not expect, so it may send one more up.
            // PromoteClubs reads this count when that division has its turn.
            ++pBelow->m_byAutomaticPromotions;
            // The reserve club went down without passing through RelegateClubs, so it has to be
            // entered in the archive here.
            AppendArchiveClub(GetNewestArchiveRecord(), division_archive::kRelegated, pMember->m_wClubId);
            // The reserve club's human manager (news, and the sack in the
            // pool) is told by the human manager record.
        }
        else
            DebugLog(2, "AddClub - A and B team are in the 'bottom other' division");
        DebugLog(2, "AddClub() Added Club %s, relegated child team %s because of division clash %s", pClub->GetName(),
                 pMember->GetName(), m_szName);
        nResult = 2;
    }
    AppendClub(pClub);
    return nResult;
}

void CDivisionDatabase::PromoteClubs(DIVISIONARCHIVERECORD* pRecord)
{
    CDivisionDatabase* pAbove = GetNeighbourDivision(-1);
    // The top division has nowhere to promote to, so the head of its table, the champion, is
    // entered in the promoted list instead.
    if (!pAbove) {
        if (const LPXLISTNODE pHead = m_lstClubsByTable.GetHead())
            AppendArchiveClub(pRecord, division_archive::kPromoted, static_cast<CClubDatabase*>(pHead->pData)->m_wClubId);
        if (m_byPromotionZone + m_byPlayOffPromotions > 0)
            DebugLog(1, "Promotion has been specified but is not possible from this division!  Division ID is %d",
                     m_byDivisionId);
        return;
    }
    int nPromoted = 0;
    // The club leaves this division before the one above is asked, and comes back at the foot of
    // the list if refused. A refusal is not counted, so with 2 automatic places and the second
    // club refused, the third is offered the place.
    auto offerUp = [&](CClubDatabase* pClub) {
        RemoveClub(pClub);
        if (pAbove->AddClub(pClub) == 1) {
            AppendClub(pClub);
            return false;
        }
        AppendArchiveClub(pRecord, division_archive::kPromoted, pClub->m_wClubId);
        ++nPromoted;
        return true;
    };

    if (m_byKind != DIVISION_KIND_BOTTOM_OTHER) {
        // offerUp changes the club list, so the walk goes over a copy.
        std::vector<CClubDatabase*> table;
        for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
            table.push_back(pClub);
        for (CClubDatabase* pClub : table) {
            if (nPromoted >= m_byAutomaticPromotions)
                break;
            // A club that came in during this turnover stays put.
            if (pClub->m_byTargetDivision == m_byDivisionId)
                offerUp(pClub);
        }
        // Play-off winners go up in addition to the automatic places, taken from the front of
        // Entries. A club that is not found or came in during this turnover is skipped, and its
        // place is not given to another.
        if (m_pPlayOff)
            for (int k = 0; k < m_byPlayOffPromotions && k < static_cast<int>(m_pPlayOff->Entries.size()); ++k) {
                CClubDatabase* pClub = GetClubFromID(static_cast<ID_CLUB>(m_pPlayOff->Entries[k].idClub));
                if (pClub && pClub->m_byTargetDivision == m_byDivisionId)
                    offerUp(pClub);
            }
    }
    else {
        // Random draws from the clubs that can go up; each club is offered
        // once, so the loop ends when nobody can be promoted.
        std::vector<CClubDatabase*> candidates;
        // Reserve clubs are left out of the draw whichever division their parent plays in, and so
        // are clubs that came in during this turnover.
        for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
            if (!GetLinkedClub(pClub, 1) && pClub->m_byTargetDivision == m_byDivisionId)
                candidates.push_back(pClub);
        while (nPromoted < m_byAutomaticPromotions && !candidates.empty()) {
            const size_t nPick = static_cast<size_t>(plat::rand()) % candidates.size();
            CClubDatabase* pClub = candidates[nPick];
            // Taking the club out before the offer means a refused one cannot be drawn again, so
            // the loop makes at most as many turns as there are candidates.
            candidates.erase(candidates.begin() + static_cast<long>(nPick));
            offerUp(pClub);
        }
        if (nPromoted < m_byAutomaticPromotions)
            DebugLog(1, "[CDivisionDatabase::PromoteClubs] %s could promote only %d of %d clubs", m_szName, nPromoted,
                     m_byAutomaticPromotions);
    }
    // The promoted clubs were appended at the end of both lists above, so its table and id order
    // are restored here. This division's own lists are sorted by DoPromotionAndRelegation.
    pAbove->SortLeagueTable(false);
    pAbove->SortClubsByID();
}

void CDivisionDatabase::RelegateClubs(DIVISIONARCHIVERECORD* pRecord)
{
    CDivisionDatabase* pBelow = GetNeighbourDivision(1);
    if (!pBelow) {
        if (m_byRelegationZone + m_byPlayOffRelegations > 0)
            DebugLog(1, "Relegation has been specified but is not possible from this division!  Division ID is %d",
                     m_byDivisionId);
        return;
    }
    std::vector<CClubDatabase*> table;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        table.insert(table.begin(), pClub);
    int nRelegated = 0;
    for (CClubDatabase* pClub : table) {
        if (nRelegated >= m_byAutomaticRelegations)
            break;
        // Clubs that came in during this turnover are passed over without being counted, so the
        // next one up the table goes down in their place.
        if (pClub->m_byTargetDivision != m_byDivisionId)
            continue;
        RemoveClub(pClub);
        pBelow->AddClub(pClub);
        AppendArchiveClub(pRecord, division_archive::kRelegated, pClub->m_wClubId);
        ++nRelegated;
    }
}

void CDivisionDatabase::DoPromotionAndRelegation()
{
    // The season's record must already be in the archive, since both steps write their clubs into
    // the newest one. Promotion runs first, while the league order and the play-off winners are
    // still in place.
    DIVISIONARCHIVERECORD* pRecord = GetNewestArchiveRecord();
    PromoteClubs(pRecord);
    // A club refused above went back at the foot of the list; the walk from
    // the bottom must find it at its real place, not relegate it.
    SortLeagueTable(false);
    RelegateClubs(pRecord);
    SortLeagueTable(false);
    SortClubsByID();
    // Comes after PromoteClubs, which takes the play-off winners from this record.
    if (m_pPlayOff)
        ResetPlayOff();
}

void CDivisionDatabase::OfferElevenWeek(int nPosition, ID_CLUB idClub, int32_t idPlayer, int nGained)
{
    // The groups of the eleven lie one after another in a single array, and nPosition picks the
    // first place and the size of its group. It is not checked, so it must be a valid group
    // number.
    DIVISIONPERIODENTRY* pGroup = &m_aEleven[division_archive::kElevenFirst[nPosition]];
    const int nPlaces = division_archive::kElevenGroupPlaces[nPosition];
    // A player already in keeps his better week; the group stays in
    // descending points.
    int nPlace = nPlaces;
    for (int i = 0; i < nPlaces; ++i)
        if (pGroup[i].idPlayer == idPlayer) {
            if (pGroup[i].nPoints >= nGained)
                return;
            nPlace = i;
            break;
        }
    if (nPlace == nPlaces) {
        // The last place holds the group's lowest points, so one comparison settles whether the
        // player gets in. Equal points do not displace him who is there.
        if (pGroup[nPlaces - 1].nPoints >= nGained)
            return;
        nPlace = nPlaces - 1;
    }
    pGroup[nPlace] = DIVISIONPERIODENTRY{idClub, idPlayer, nGained};
    // Moves the entry up past lower ones. With 9, 7 and 4 in a group, a new player with 8 replaces
    // the 4 and rises one place, giving 9, 8, 7. A player already there with the 7 who now gains
    // 10 ends up first.
    for (int i = nPlace; i > 0 && pGroup[i].nPoints > pGroup[i - 1].nPoints; --i)
        std::swap(pGroup[i], pGroup[i - 1]);
}

// ---- the new season ----

bool CDivisionDatabase::StartDivisionSeason()
{
    // The clubs start their season before the table is sorted, so the new order rests on the fresh
    // rows and not on last season's.
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
        pClub->StartLeagueSeason();
    FreeFixtures();
    m_NextMatchDate = CDate();
    m_byTableChanged = 0;
    SortLeagueTable(true);
    return CreateDivisionHistory();
}

// ---- history files ----

std::string CDivisionDatabase::GetClubHistoryFileName() const
{
    return "TempDivision" + std::to_string(m_byDivisionId) + ".chs";
}

bool CDivisionDatabase::WriteClubHistory()
{
    SortLeagueTable(true);
    const std::string name = GetClubHistoryFileName();
    // One set holds the ratings of all clubs for one call. A division without clubs has an empty
    // set and nothing to write, which counts as success.
    const int64_t nSet = static_cast<int64_t>(GetClubCount()) * kClubHistoryBytes;
    if (nSet == 0)
        return true;
    // Kept in memory and written whole when the working files are flushed; a
    // missing file starts empty.
    if (!m_ClubHistoryFile.IsOpen() || m_ClubHistoryFile.GetName() != name)
        m_nClubHistoryPushedOut = 0;
    m_ClubHistoryFile.Open(name, 0);
    // Old sets are first just counted as pushed out and stay at the front of the buffer. Erasing
    // the front moves all the bytes behind it, so it is put off until a full 52 sets have
    // gathered. At that point 103 sets are held, 52 are dropped, and the new one makes 52 again.
    std::vector<uint8_t>& bytes = m_ClubHistoryFile.GetBytes();
    // A full year of sets pushes out the oldest.
    if (static_cast<int64_t>(bytes.size() - m_nClubHistoryPushedOut) >= nSet * kClubHistorySets)
        m_nClubHistoryPushedOut += static_cast<size_t>(nSet);
    if (static_cast<int64_t>(m_nClubHistoryPushedOut) >= nSet * kClubHistorySets)
        DropPushedOutClubHistory();
    m_ClubHistoryFile.MarkChanged();
    CBinaryWriter writer(bytes);
    // ReadClubHistory finds a club by its position in this same id-ordered list, so both must walk
    // it alike.
    for (const CClubDatabase* pClub : m_lstClubsByID.Items<CClubDatabase>()) {
        const CLUBRATINGS ratings = GetClubRatings(*pClub);
        // Negative ratings are stored as their low byte, so -5 becomes 251; ReadClubHistory turns
        // them back.
        for (int nRating : ratings.anRating)
            writer.WriteU8(static_cast<uint8_t>(nRating));
    }
    return true;
}

void CDivisionDatabase::DropPushedOutClubHistory()
{
    // Must run before the sets are read from the front of the buffer, or sets older than the 52
    // kept would be returned. Afterwards the counter is 0, as it is an offset into these very
    // bytes.
    if (m_nClubHistoryPushedOut == 0)
        return;
    std::vector<uint8_t>& bytes = m_ClubHistoryFile.GetBytes();
    bytes.erase(bytes.begin(),
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(m_nClubHistoryPushedOut, bytes.size())));
    m_nClubHistoryPushedOut = 0;
}

CLUBRATINGS CDivisionDatabase::GetClubRatings(const CClubDatabase& club)
{
    // The order of the values is the order of the bytes in the history file. Entries 0, 8 and 9
    // are the signed ones, and ReadClubHistory names them by index, so a change of order has to be
    // made there as well. A club without a manager gets ability 0.
    const CManagerDatabase* pManager = club.m_wManagerId ? club.GetManager() : nullptr;
    return CLUBRATINGS{{static_cast<int8_t>(club.m_byFinancialStability), club.m_byReputation, club.m_bySupportLevel,
                        club.m_bySupportExtra, club.m_byAverageRating, club.m_byAveragePotential,
                        club.m_byAverageMorale, pManager ? pManager->m_byAbility : 0, club.m_nBoardConfidence,
                        club.m_nFanConfidence}};
}

std::vector<CLUBRATINGS> CDivisionDatabase::ReadClubHistory(const CClubDatabase& club)
{
    std::vector<CLUBRATINGS> weeks;
    // The sets list the clubs in id order.
    int nSlot = 0;
    for (const CClubDatabase* pClub : m_lstClubsByID.Items<CClubDatabase>()) {
        if (pClub == &club)
            break;
        ++nSlot;
    }
    const int nClubs = m_lstClubsByID.GetCount();
    // The walk reached the end without finding the club, so it is not in this division and has no
    // history here. This also rules out an empty division, whose set size of 0 would keep the loop
    // below from ending.
    if (nSlot >= nClubs)
        return weeks;
    const std::string name = GetClubHistoryFileName();
    if (!m_ClubHistoryFile.IsOpen() || m_ClubHistoryFile.GetName() != name)
        m_nClubHistoryPushedOut = 0;
    m_ClubHistoryFile.Open(name, 0);
    DropPushedOutClubHistory();
    const std::vector<uint8_t>& bytes = m_ClubHistoryFile.GetBytes();
    const size_t nSet = static_cast<size_t>(nClubs) * kClubHistoryBytes;
    // Goes forward set by set, oldest first, and leaves out an incomplete set at the end. In a
    // division of 18 clubs the fourth by id is slot 3, so its bytes start 3 records into each set.
    for (size_t nAt = 0; nAt + nSet <= bytes.size(); nAt += nSet) {
        const uint8_t* pRecord = bytes.data() + nAt + static_cast<size_t>(nSlot) * kClubHistoryBytes;
        CLUBRATINGS week;
        for (int i = 0; i < kClubHistoryBytes; ++i)
            week.anRating[i] = pRecord[i];
        // These three can be negative, so their bytes are read again as signed: 251 becomes -5.
        for (int i : {0, 8, 9})
            week.anRating[i] = static_cast<int8_t>(pRecord[i]);
        weeks.push_back(week);
    }
    return weeks;
}

bool CDivisionDatabase::WriteScheduleHistory(int nSeasonIndex, int nSeasons)
{
    // The clubs' season summaries in table order, then the fixtures.
    const std::string clubs = "TempClubDivision" + std::to_string(m_byDivisionId) + ".shs";
    // Once more seasons have been played than are kept, one season is cut from the front before
    // the new one is added: with 5 kept, this starts at season 6. The file holds no counts, so a
    // season's length is worked out from the present number of clubs.
    if (nSeasonIndex > nSeasons && plat::fileExists(clubs) &&
        !DropFileHead(clubs, static_cast<int64_t>(GetClubCount()) * kClubSummaryBytes))
        DebugLog(0, "[CDivisionDatabase::WriteScheduleHistory] Could not rewrite %s", clubs.c_str());
    // Each file's records are gathered in memory and appended in one write,
    // not one small write a field.
    CWorkingFileAppends summaries;
    summaries.Touch();
    {
        CBinaryWriter writer(summaries.GetBytes(), CBinaryWriter::Staged::Yes);
        for (const CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>())
            WriteClubSeasonSummary(writer, *pClub);
    }
    // A failure with the summaries is logged and the fixtures are still written; the return value
    // speaks for the fixtures file alone.
    if (!summaries.Flush(clubs))
        DebugLog(0, "[CDivisionDatabase::WriteScheduleHistory] Could not write %s", clubs.c_str());

    const std::string name = "TempDivision" + std::to_string(m_byDivisionId) + ".shs";
    // Cut in the same way, with the length of a season taken from the present number of fixtures
    // at 28 bytes each. If the cut fails, the new season is not appended.
    if (nSeasonIndex > nSeasons && plat::fileExists(name) &&
        !DropFileHead(name, static_cast<int64_t>(m_lstFixtures.GetCount()) * CDivisionFixturesDatabase::FILE_SIZE)) {
        DebugLog(0, "[CDivisionDatabase::WriteScheduleHistory] Could not rewrite %s", name.c_str());
        return false;
    }
    CWorkingFileAppends fixtures;
    fixtures.Touch();
    {
        CBinaryWriter writer(fixtures.GetBytes(), CBinaryWriter::Staged::Yes);
        for (const CDivisionFixturesDatabase* pFixture : m_lstFixtures.Items<CDivisionFixturesDatabase>())
            pFixture->Save(writer);
    }
    if (!fixtures.Flush(name)) {
        DebugLog(0, "[CDivisionDatabase::WriteScheduleHistory] Could not write %s", name.c_str());
        return false;
    }
    return true;
}

// Returns the fixtures from the first date on and before the second, so neighbouring periods share
// none. The dates must pick out the season, as the file does not mark where one ends. The results
// are copies that are not registered with their referees.
std::vector<CDivisionFixturesDatabase> CDivisionDatabase::ReadScheduleHistory(const CDate& from,
                                                                             const CDate& before) const
{
    std::vector<CDivisionFixturesDatabase> fixtures;
    std::vector<uint8_t> bytes;
    const std::string name = "TempDivision" + std::to_string(m_byDivisionId) + ".shs";
    if (!plat::readWholeFile(name, bytes))
        return fixtures;
    if (bytes.size() % CDivisionFixturesDatabase::FILE_SIZE != 0)
        DebugLog(1, "[CDivisionDatabase::ReadScheduleHistory] %s ends in a part record", name.c_str());
    CBinaryReader reader(bytes);
    // The division leaves a part record out: 100 bytes give 3 records of 28, and the last 16 bytes
    // are not read.
    for (size_t n = bytes.size() / CDivisionFixturesDatabase::FILE_SIZE; n > 0; --n) {
        CDivisionFixturesDatabase fixture;
        if (!fixture.Load(reader)) {
            DebugLog(1, "[CDivisionDatabase::ReadScheduleHistory] %s is damaged: the rest is left out", name.c_str());
            break;
        }
        if (!(fixture.GetDate() < from) && fixture.GetDate() < before)
            fixtures.push_back(fixture);
    }
    return fixtures;
}

// The list owns the entry until ArchiveTransfers writes and frees it. The counter goes up with the
// list and is set back there too.
void CDivisionDatabase::AddTransferRecord(const TRANSFERHISTORYVALUES& values)
{
    auto* pEntry = new CTransferHistoryEntry;
    pEntry->Set(values);
    m_lstSeasonTransfers.AddTail(pEntry);
    ++m_nTransferCount;
}

void CDivisionDatabase::AddLoanRecord(const LOANHISTORYVALUES& values)
{
    auto* pEntry = new CLoanHistoryEntry;
    pEntry->Set(values);
    m_lstSeasonLoans.AddTail(pEntry);
    ++m_nLoanCount;
}

// Entries are appended as they happen and the walk does not stop at a match, so the latest loan of
// the player to that club wins. The pointer leads into the list and is valid until
// ArchiveTransfers frees the entries.
const LOANHISTORYVALUES* CDivisionDatabase::FindSeasonLoan(uint32_t idPlayer, ID_CLUB idBorrower) const
{
    const LOANHISTORYVALUES* pLatest = nullptr;
    for (const CLoanHistoryEntry* p : m_lstSeasonLoans.Items<CLoanHistoryEntry>())
        if (p->Get().dwValue == idPlayer && p->Get().awValues[1] == idBorrower)
            pLatest = &p->Get();
    return pLatest;
}

bool CDivisionDatabase::ArchiveTransfers(int nSeasonIndex, int nSeasons)
{
    const bool bDrop = nSeasonIndex > nSeasons;
    const std::string id = std::to_string(m_byDivisionId);
    bool bOk = AppendCountedBlock<CTransferHistoryEntry>("temp" + id + ".ths", CTransferHistoryEntry::FILE_SIZE, bDrop,
                                                         m_lstSeasonTransfers);
    // The loans are written before bOk is looked at. With bOk in front, a failure of the transfers
    // file would skip the loans file altogether.
    bOk = AppendCountedBlock<CLoanHistoryEntry>("temp" + id + ".lhs", CLoanHistoryEntry::FILE_SIZE, bDrop,
                                                m_lstSeasonLoans) &&
          bOk;
    if (!bOk)
        DebugLog(0, "[CDivisionDatabase::ArchiveTransfers] %s: the season's transfers were not all archived",
                 m_szName);
    // The lists are emptied even after a failed write, so the new season does not begin with the
    // old one's records.
    FreeRecords<CTransferHistoryEntry>(m_lstSeasonTransfers);
    FreeRecords<CLoanHistoryEntry>(m_lstSeasonLoans);
    m_nTransferCount = 0;
    m_nLoanCount = 0;
    return bOk;
}

namespace {

// The blocks of a file of u32-counted blocks of records, oldest first; a
// block cut short or with an impossible count ends the reading (logged).
template <typename T, typename V>
std::vector<std::vector<V>> ReadCountedBlocks(const std::string& name, int nRecordBytes)
{
    std::vector<std::vector<V>> blocks;
    FILE* pFile = plat::openFile(name, "rb");
    if (!pFile)
        return blocks;
    CBinaryReader reader(pFile);
    while (reader.Remaining() > 0) {
        uint32_t dwCount = 0;
        if (!reader.ReadU32(dwCount) || !reader.CheckCount(dwCount, static_cast<uint64_t>(nRecordBytes))) {
            DebugLog(1, "[CDivisionDatabase] %s is damaged after %zu seasons", name.c_str(), blocks.size());
            break;
        }
        std::vector<V> records;
        // The count has passed CheckCount by now, so a damaged one does not reach this
        // reservation.
        records.reserve(dwCount);
        T entry;
        for (uint32_t i = 0; i < dwCount && entry.Load(reader); ++i)
            records.push_back(entry.Get());
        // A block that ends early is thrown away whole, and the complete blocks before it are
        // still returned.
        if (records.size() != dwCount) {
            DebugLog(1, "[CDivisionDatabase] %s is cut short after %zu seasons", name.c_str(), blocks.size());
            break;
        }
        blocks.push_back(std::move(records));
    }
    std::fclose(pFile);
    return blocks;
}

// The records of one season: the running season's from the list, a closed
// one's from the archive, which holds one block for each closed season it
// keeps, oldest first.
template <typename T, typename V>
std::vector<V> SeasonRecords(const CDivisionDatabase& division, const CXList& running, const char* pszExtension,
                             int nRecordBytes, int nSeasonYear)
{
    std::vector<V> records;
    const CCountryDatabase* pCountry = division.m_pCountry;
    // Without a country the year asked for counts as the running one, so the branch below returns
    // and pCountry is not null after it.
    const int nRunningYear = pCountry ? pCountry->GetSeasonYear() : nSeasonYear;
    if (nSeasonYear >= nRunningYear) {
        for (const T* pEntry : running.Items<T>())
            records.push_back(pEntry->Get());
        return records;
    }
    // The season index counts the running season, so one less have been closed. With running year
    // 2005, index 4 and 10 seasons kept, 3 are closed and the first kept is 2002; the year 2003 is
    // then block 1. A year before the first kept, or a block the file lacks, gives an empty list.
    const int nClosed = pCountry->GetSeasonIndex() - 1;
    const int nFirstKept = nRunningYear - std::min(nClosed, pCountry->GetSeasonsKept());
    if (nSeasonYear < nFirstKept)
        return records;
    const std::string name = "temp" + std::to_string(division.m_byDivisionId) + pszExtension;
    std::vector<std::vector<V>> blocks = ReadCountedBlocks<T, V>(name, nRecordBytes);
    const size_t nBlock = static_cast<size_t>(nSeasonYear - nFirstKept);
    if (nBlock < blocks.size())
        records = std::move(blocks[nBlock]);
    return records;
}

}  // namespace

// The extension and record type must match those ArchiveTransfers writes with, here and in
// GetSeasonLoans.
std::vector<TRANSFERHISTORYVALUES> CDivisionDatabase::GetSeasonTransfers(int nSeasonYear) const
{
    return SeasonRecords<CTransferHistoryEntry, TRANSFERHISTORYVALUES>(*this, m_lstSeasonTransfers, ".ths",
                                                                       CTransferHistoryEntry::FILE_SIZE, nSeasonYear);
}

std::vector<LOANHISTORYVALUES> CDivisionDatabase::GetSeasonLoans(int nSeasonYear) const
{
    return SeasonRecords<CLoanHistoryEntry, LOANHISTORYVALUES>(*this, m_lstSeasonLoans, ".lhs",
                                                               CLoanHistoryEntry::FILE_SIZE, nSeasonYear);
}

// ---- monthly awards ----

bool CDivisionDatabase::IsStoryDue(int nStoryCode) const
{
    if (nStoryCode == 0)
        return true;
    if (nStoryCode != kStoryPromotionRace && nStoryCode != kStoryRelegationRace)
        return false;
    const int nEndMonth = GetEndMonth();
    // The races are told two months before the end month: a season ending in May has them in
    // March. An end month of 1 or 2 would give no valid month, so it is refused.
    if (m_byKind != DIVISION_KIND_LEAGUE || nEndMonth <= 2 || !m_pDatabaseHandler)
        return false;
    return m_pDatabaseHandler->GetGameDate().GetMonth() == nEndMonth - 2;
}

void CDivisionDatabase::ProcessAwards(uint8_t byFinance)
{
    int64_t nBestManager = 0;
    int nBestPlayer = 0;
    CManagerDatabase* pChosenManager = nullptr;
    CPlayerDatabase* pChosenPlayer = nullptr;
    for (CClubDatabase* pClub : m_lstClubsByTable.Items<CClubDatabase>()) {
        CManagerDatabase* pManager = pClub->m_wManagerId ? pClub->GetManager() : nullptr;
        // The comparison is strict and starts from 0, so a manager needs a value above 0 and, of
        // two equal ones, the one whose club stands higher in the list is kept.
        if (pManager && static_cast<int64_t>(pManager->m_dwSeasonValueA) > nBestManager) {
            nBestManager = pManager->m_dwSeasonValueA;
            pChosenManager = pManager;
        }
        // Here m_wSeasonRecoveries serves as the points to beat and m_nSeasonCounter4 as the id of
        // the player who earned them. The best is raised only once the player is found, so an
        // unknown id does not shut out the clubs after it.
        if (pClub->m_wSeasonRecoveries > nBestPlayer && m_pDatabaseHandler) {
            if (CPlayerDatabase* pPlayer =
                    m_pDatabaseHandler->GetPlayerFromID(static_cast<ID_PLAYER>(pClub->m_nSeasonCounter4))) {
                pChosenPlayer = pPlayer;
                nBestPlayer = pClub->m_wSeasonRecoveries;
            }
        }
        // The club's monthly step starts the next period's counters, so the
        // month's points are read before it.
        pClub->ClubMonthlyStep(byFinance != 0);
    }
    // Before the season has started the clubs still take their monthly step, but the two winners
    // are left as they were.
    if (m_bySeasonStarted) {
        if (pChosenPlayer)
            pChosenPlayer->RecordSeasonEvent();
        m_nPlayerOfPeriod = pChosenPlayer ? static_cast<int32_t>(pChosenPlayer->m_idPerson) : 0;
        m_nManagerOfPeriod = pChosenManager ? pChosenManager->GetId() : 0;
        if (pChosenPlayer)
            DebugLog(8, "[CDivisionDatabase::ProcessAwards] %s: player of the period %u", m_szName,
                     static_cast<unsigned>(pChosenPlayer->m_idPerson));
    }
    CNewspaperStoryList* pStories = m_pCountry ? m_pCountry->GetNewspaperStories() : nullptr;
    // The story has to be added before the loop below empties the eleven it tells of.
    if (pStories)
        pStories->AddBestElevenStory(*this);
    // The eleven was filled by the weeks' postings and is now told; the
    // next period starts from nobody.
    for (DIVISIONPERIODENTRY& entry : m_aEleven) {
        entry.idClub = 0;
        entry.idPlayer = 0;
        // Ids of 0 alone would not free a place, since OfferElevenWeek compares points.
        entry.nPoints = kPeriodNoPoints;
    }
    // IsStoryDue applies the same test to both race codes, so this one question covers the
    // relegation story too. With stories at hand m_pCountry is not null, which the code below
    // relies on.
    if (!pStories || !IsStoryDue(kStoryPromotionRace))
        return;
    const LPXLISTNODE pTop = m_lstClubsByTable.GetHead();
    const LPXLISTNODE pBottom = m_lstClubsByTable.GetTail();
    auto addRace = [&](uint8_t byKind, uint16_t wParameter, const CClubDatabase* pClub, uint8_t byOther) {
        CNewspaperStory* pStory = pStories->AddPendingStory(byKind, wParameter);
        if (!pStory)
            return;
        pStory->SetParameterSlot(4, m_pCountry->GetID());
        pStory->SetParameterSlot(0, pClub->m_wClubId);
        pStory->SetParameterSlot(5, m_byDivisionId);
        pStory->SetParameterSlot(11, byOther);
    };
    // Division number 1 gets no promotion story. Elsewhere the leader is named with the division
    // above, or with this division's own id if there is none.
    if (m_byDivisionNumber != 1 && pTop) {
        const CDivisionDatabase* pAbove = GetNeighbourDivision(-1);
        addRace(4, kStoryPromotionRace, static_cast<CClubDatabase*>(pTop->pData),
                pAbove ? pAbove->m_byDivisionId : m_byDivisionId);
    }
    const int nDivisions = m_pCountry->GetDivisions().GetCount();
    const CDivisionDatabase* pBelow = GetNeighbourDivision(1);
    // The last club is named in a relegation story if the division below is a league as well; a
    // drop into a division of another kind is not told.
    if (m_byDivisionNumber != nDivisions - 1 && pBelow && pBelow->m_byKind == DIVISION_KIND_LEAGUE && pBottom)
        addRace(5, kStoryRelegationRace, static_cast<CClubDatabase*>(pBottom->pData), pBelow->m_byDivisionId);
}
