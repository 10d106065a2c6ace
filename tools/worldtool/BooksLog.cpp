/*
 * Hooks itself in as the one finance observer of the club books and adds each booking to 64-bit
 * sums by season and division, which write() prints in key order, leaving out categories without
 * movement.
 */
#include "tools/worldtool/BooksLog.h"

#include "world/countries/CDivisionDatabase.h"
#include "world/money/CClubBooks.h"

#include <cinttypes>

namespace tools {

BooksLog::BooksLog() : m_pPrevious(CClubBooks::s_pFinanceObserver)
{
    CClubBooks::s_pFinanceObserver = this;
}

BooksLog::~BooksLog()
{
    // Logs that overlap must end in the reverse order of their start, as each puts back the
    // observer it found.
    CClubBooks::s_pFinanceObserver = m_pPrevious;
}

void BooksLog::OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense)
{
    if (nCategory < 0 || nCategory >= CATEGORIES)
        return;
    const int nDivision = club.m_pDivision ? club.m_pDivision->m_byDivisionNumber : 0;
    Sums& sums = m_sums[{m_nSeason, nDivision}];
    sums.anIncome[static_cast<size_t>(nCategory)] += nIncome;
    sums.anExpense[static_cast<size_t>(nCategory)] += nExpense;
}

void BooksLog::write(std::FILE* pFile) const
{
    for (const auto& [key, sums] : m_sums)
        for (size_t c = 0; c < sums.anIncome.size(); ++c)
            if (sums.anIncome[c] != 0 || sums.anExpense[c] != 0)
                std::fprintf(pFile, "season %d division %d category %zu income %" PRId64 " expense %" PRId64 "\n",
                             key.first, key.second, c, sums.anIncome[c], sums.anExpense[c]);
}

}  // namespace tools
