#pragma once
// The money a run moves: every club's bookings summed by season, division
// number and finance category, for a person checking what each level of the
// game pays and charges and whether that drifts from season to season.
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

#include "world/clubs/CClubDatabase.h"
#include "world/money/CClubBooks.h"

namespace tools {

class BooksLog : public CClubBooks::FINANCEOBSERVER {
public:
    static constexpr int CATEGORIES = 103;

    // Watches every club's bookings from now until destroyed.
    BooksLog();
    ~BooksLog() override;
    BooksLog(const BooksLog&) = delete;
    BooksLog& operator=(const BooksLog&) = delete;

    void OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense) override;
    void OnBalanceSet(const CClubDatabase&, int32_t, int32_t) override {}
    void OnBanked(const CClubDatabase&) override {}

    // Bookings from now on count for the next season.
    void newSeason() { ++m_nSeason; }

    // One line a season, division number and category that moved money:
    // "season S division D category C income I expense E"; season 0 is the
    // run's first, division 0 a club without one.
    void write(std::FILE* pFile) const;

private:
    struct Sums {
        std::array<int64_t, CATEGORIES> anIncome{};
        std::array<int64_t, CATEGORIES> anExpense{};
    };

    std::map<std::pair<int, int>, Sums> m_sums;  // by season, division number
    int m_nSeason = 0;
    CClubBooks::FINANCEOBSERVER* m_pPrevious;
};

}  // namespace tools
