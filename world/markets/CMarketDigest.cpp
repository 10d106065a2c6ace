/*
 * Flattens the two market lists into rows, then sorts the row numbers into buckets so that a
 * search need not touch the players' records. The constructor fills both row lists through
 * Describe before Index::Build files them by country and area, by area alone, and in a separate
 * list for players whose facts could not be taken. Of and OfEveryCountry pick the bucket that Walk
 * goes through, and Describes tells whether the lists still match the rows.
 */
#include "world/markets/CMarketDigest.h"

#include <climits>

#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/markets/CMarketEntries.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/markets/CMarketBook.h"

namespace {

// The facts of the player an entry names, when he is in memory; a retired
// player (read back from his file) or a youth is left to the full check.
template <typename Entry>
void Describe(CDatabaseHandler& root, const CXList& list, std::vector<CMarketDigest::Row>& rows)
{
    rows.reserve(static_cast<size_t>(list.GetCount()));
    for (LPXLISTNODE pNode = list.GetHead(); pNode; pNode = pNode->pNext) {
        CMarketDigest::Row row;
        row.pNode = pNode;
        if (const auto* pEntry = static_cast<const Entry*>(pNode->pData)) {
            row.bEntry = true;
            // Loan entries have no asking price: their rows keep 0 and pass a price limit of 0 or
            // more.
            if constexpr (requires { pEntry->GetAskingPrice(); })
                row.dwAskingPrice = pEntry->GetAskingPrice();
            const LPITEMPLAYERINFORMATION pInfo = root.Identifiers().GetPlayerInformation(pEntry->GetPlayerID());
            if (pInfo && !(pInfo->dwFlags & (PLAYERINFO_YOUTH | PLAYERINFO_RETIRED)) && pInfo->pPlayer) {
                row.bFacts = true;
                row.facts = CClubTransferDesk::TargetFacts::Of(*pInfo->pPlayer);
            }
        }
        // A node without an entry gets a row too, so that row numbers follow list places and
        // Describes can compare the counts.
        rows.push_back(row);
    }
}

}  // namespace

CMarketDigest::CMarketDigest(CDatabaseHandler& root)
{
    Describe<CListMarketEntry>(root, root.Markets().GetListMarket(), m_listed);
    Describe<CLoanMarketEntry>(root, root.Markets().GetLoanMarket(), m_loans);
    m_listedIndex.Build(m_listed);
    m_loanIndex.Build(m_loans);
}

namespace {

// The slot of a row's player by country and area; -1 for a player no search
// of one country can take (no country, or a role outside the areas).
int KeyOf(const CClubTransferDesk::TargetFacts& facts)
{
    const int nArea = CClubTransferDesk::GetRoleArea(facts.byRole);
    // Country 3 and area 2 give 3 * 8 + 2 = 26; the 256 * 8 places of anSlots hold country ids up
    // to 255.
    return facts.pCountry && nArea >= 0 && nArea < 8 ? facts.pCountry->GetID() * 8 + nArea : -1;
}

}  // namespace

void CMarketDigest::Index::Build(const std::vector<Row>& rows)
{
    // The buckets are all opened before a row is filed: a full-check row goes into every bucket,
    // and one opened later would lack those that came before it.
    for (const Row& row : rows)
        if (row.bEntry && row.bFacts)
            if (const int nKey = KeyOf(row.facts); nKey >= 0 && anSlots[static_cast<size_t>(nKey)] < 0) {
                anSlots[static_cast<size_t>(nKey)] = static_cast<int>(buckets.size());
                buckets.emplace_back();
            }
    // Rows are filed in rising order, which the binary search in Walk relies on.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!row.bEntry)
            continue;
        Candidate candidate;
        candidate.nRow = static_cast<int>(i);
        candidate.dwAskingPrice = row.dwAskingPrice;
        if (!row.bFacts) {
            // This player's mark is not known, so the largest value lets him past any mark asked
            // for; the price is still tested.
            candidate.nMarkMet = INT32_MAX;
            fullCheck.push_back(candidate);
            for (std::vector<Candidate>& bucket : buckets)
                bucket.push_back(candidate);
            for (std::vector<Candidate>& bucket : areaBuckets)
                bucket.push_back(candidate);
            continue;
        }
        candidate.nMarkMet = CClubTransferDesk::HighestMarkMet(row.facts);
        if (const int nKey = KeyOf(row.facts); nKey >= 0)
            buckets[static_cast<size_t>(anSlots[static_cast<size_t>(nKey)])].push_back(candidate);
        // A search of every country takes a player of no country too.
        if (const int nArea = CClubTransferDesk::GetRoleArea(row.facts.byRole); nArea >= 0 && nArea < kAreas)
            areaBuckets[static_cast<size_t>(nArea)].push_back(candidate);
    }
}

const std::vector<CMarketDigest::Candidate>& CMarketDigest::Index::OfEveryCountry(int nArea) const
{
    return nArea >= 0 && nArea < kAreas ? areaBuckets[static_cast<size_t>(nArea)] : fullCheck;
}

const std::vector<CMarketDigest::Candidate>& CMarketDigest::Index::Of(const CCountryDatabase* pCountry, int nArea) const
{
    if (!pCountry || nArea < 0 || nArea >= kAreas)
        return fullCheck;
    const int nSlot = anSlots[static_cast<size_t>(pCountry->GetID()) * kAreas + nArea];
    // No slot means no described player of that country and area, which leaves just the full-check
    // rows.
    return nSlot < 0 ? fullCheck : buckets[static_cast<size_t>(nSlot)];
}

bool CMarketDigest::Describes(const CXList& listed, const CXList& loans) const
{
    const auto same = [](const CXList& list, const std::vector<Row>& rows) {
        // An empty vector has no front or back to read, so empty lists match on their count alone.
        return static_cast<size_t>(list.GetCount()) == rows.size() &&
               (rows.empty() || (list.GetHead() == rows.front().pNode && list.GetTail() == rows.back().pNode));
    };
    return same(listed, m_listed) && same(loans, m_loans);
}
