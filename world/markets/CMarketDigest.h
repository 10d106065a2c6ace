#pragma once
// The transfer and loan lists as the computer clubs' monthly searches read
// them: each entry's node and asking price beside the facts of its player
// that decide whether a club may want him, side by side in list order. Every
// club's search walks both lists, and without the digest each entry costs a
// look-up and a read of a player's record lying anywhere in memory: over a
// month's searches the lists are read once a club, their players once.
// Made for one round of searches, during which neither the lists nor the
// players change; a search still checks in full every entry the digest
// lets through.
#include "common/CXList.h"
#include "world/clubs/CClubDatabase.h"
#include "world/markets/CClubTransferDesk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CDatabaseHandler;

class CMarketDigest {
public:
    struct Row {
        LPXLISTNODE pNode = nullptr;
        bool bEntry = false;   // the node holds an entry
        bool bFacts = false;   // a player in memory: the facts below are his
        uint32_t dwAskingPrice = 0;
        CClubTransferDesk::TargetFacts facts;
    };

    explicit CMarketDigest(CDatabaseHandler& root);

    const std::vector<Row>& GetListed() const { return m_listed; }
    const std::vector<Row>& GetLoans() const { return m_loans; }
    // Whether the digest still describes the lists: the same counts and ends.
    bool Describes(const CXList& listed, const CXList& loans) const;

    // Hands visit the rows of a list a search may take, from the row at
    // nStart round to the one before it, while visit answers true: the rows
    // whose players are of the area (CClubTransferDesk::GetRoleArea) asked for,
    // of any country for a search of every country, else of the country
    // asked for, whose players meet the search's mark
    // (CClubTransferDesk::HighestMarkMet) and whose asking price is within
    // nMaxPrice, and those left to the full check within the price. Rows
    // without an entry are never handed over: a search passes over them
    // anyway.
    template <typename Visit>
    void Walk(bool bLoans, int nStart, bool bEveryCountry, const CCountryDatabase* pCountry, int nArea, int nMark,
              int64_t nMaxPrice, Visit visit) const
    {
        const std::vector<Row>& rows = bLoans ? m_loans : m_listed;
        if (rows.empty())
            return;
        const Index& index = bLoans ? m_loanIndex : m_listedIndex;
        const std::vector<Candidate>& candidates =
            bEveryCountry ? index.OfEveryCountry(nArea) : index.Of(pCountry, nArea);
        const auto first = std::lower_bound(candidates.begin(), candidates.end(), nStart,
                                            [](const Candidate& c, int nRow) { return c.nRow < nRow; });
        // Most candidates of a long list fail the mark or the price: those
        // are passed over here, on the few bytes kept for them.
        const auto visitFrom = [&](auto it, auto end) {
            for (; it != end; ++it)
                if (it->nMarkMet >= nMark && static_cast<int64_t>(it->dwAskingPrice) <= nMaxPrice &&
                    !visit(rows[static_cast<size_t>(it->nRow)]))
                    return false;
            return true;
        };
        if (visitFrom(first, candidates.end()))
            visitFrom(candidates.begin(), first);
    }

private:
    // A list's rows by the country and area of their players, and by the
    // area alone, in list order; the rows left to the full check are in
    // every one.
    // A row of an index: its place in the list, the highest mark its player
    // meets (every mark for a row left to the full check) and its price.
    struct Candidate {
        int nRow = 0;
        int nMarkMet = 0;
        uint32_t dwAskingPrice = 0;
    };
    struct Index {
        static constexpr int kAreas = 8;
        std::vector<int> anSlots = std::vector<int>(256 * kAreas, -1);  // country id * 8 + area
        std::vector<std::vector<Candidate>> buckets;
        std::vector<std::vector<Candidate>> areaBuckets = std::vector<std::vector<Candidate>>(kAreas);
        std::vector<Candidate> fullCheck;
        void Build(const std::vector<Row>& rows);
        const std::vector<Candidate>& Of(const CCountryDatabase* pCountry, int nArea) const;
        const std::vector<Candidate>& OfEveryCountry(int nArea) const;
    };

    std::vector<Row> m_listed;
    std::vector<Row> m_loans;
    Index m_listedIndex;
    Index m_loanIndex;
};
