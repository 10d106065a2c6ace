// The sponsor and hoardings money tables: the strict reader, and the
// generated tables' money rising with the club's rating band.
#include "world/money/CHoardingsManager.h"
#include "world/root/CRangeTable.h"
#include "world/money/CSponsorManager.h"

#include "../root/GameTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Checks the range tables in two ways: small fixture files show what the reader accepts and
// refuses, then the tables the sponsor and hoardings managers load must hold figures that rise in
// step. Both tests look a range up by row, group and column, counted from zero. The first finds
// its files through the path built here, while the second sets the game's folder before the
// managers load, as their loaders are given no path.
std::string Fixture(const char* pszName)
{
    return (std::filesystem::path(BRELLOX_TEST_FIXTURES) / "money" / pszName).string();
}

TEST(RangeTable, ReadsRowsOfFiveRangesAndRefusesDamagedFiles)
{
    CRangeTable table;
    ASSERT_TRUE(table.Read(Fixture("ranges_good.txt").c_str(), 2, 1, 0, 100));
    EXPECT_EQ(table.Get(1, 0, 2).nMin, 50);
    EXPECT_EQ(table.Get(1, 0, 2).nMax, 60);
    EXPECT_EQ(table.Get(0, 0, 4).nMax, 10);
    // With two rows asked for, the valid rows are 0 and 1, so row 2 is the first one outside.
    EXPECT_EQ(table.Get(2, 0, 0).nMax, 0) << "a place outside the table is an empty range";

    const struct {
        const char* pszFile;
        const char* pszWhy;
    } aDamaged[] = {
        {"ranges_min_above_max.txt", "a minimum above its maximum"},
        {"ranges_four_ranges.txt", "a line of four ranges"},
        {"ranges_cut.txt", "a file cut before its last row"},
        {"ranges_out_of_bounds.txt", "a value beyond the table's bounds"},
        {"no_such_file.txt", "a missing file"},
    };
    for (const auto& damaged : aDamaged) {
        CRangeTable refused;
        // A good table is loaded first so that the failed read has something to clear; on a fresh
        // table, the check that nothing is loaded would prove little.
        ASSERT_TRUE(refused.Read(Fixture("ranges_good.txt").c_str(), 2, 1, 0, 100));
        EXPECT_FALSE(refused.Read(Fixture(damaged.pszFile).c_str(), 2, 1, 0, 100)) << damaged.pszWhy;
        EXPECT_FALSE(refused.IsLoaded()) << damaged.pszWhy << " leaves no half-read table";
    }
}

TEST(RangeTable, GeneratedTablesPayMoreToBiggerClubsAndBiggerFirms)
{
    CurrentFolder here(BRELLOX_GAME_DIR);
    ASSERT_TRUE(CSponsorManager::LoadTables());
    ASSERT_TRUE(CHoardingsManager::LoadTable());
    const CRangeTable* apTables[] = {&CSponsorManager::GetTable(SPONSORFOR_KIT),
                                     &CSponsorManager::GetTable(SPONSORFOR_SHIRT),
                                     &CSponsorManager::GetTable(SPONSORFOR_BOARD), &CHoardingsManager::GetTable()};
    for (const CRangeTable* pTable : apTables) {
        // Stops here on a wrong row count, since the loop below reads bands 0 to 9.
        ASSERT_EQ(pTable->GetRows(), 10);
        for (int band = 0; band < 10; ++band)
            for (int column = 0; column < CRangeTable::COLUMNS; ++column) {
                // Group 0 holds the money and group 1 how often the contract runs.
                const RANGE money = pTable->Get(band, 0, column);
                EXPECT_GT(money.nMin, 0);
                EXPECT_GE(pTable->Get(band, 1, column).nMin, 1) << "a contract runs at least once";
                // Band 0 has none below it to compare with. Only the maxima must rise, and
                // strictly: 50 to 60 followed by 55 to 65 passes, though the ranges overlap.
                if (band > 0) {
                    EXPECT_GT(money.nMax, pTable->Get(band - 1, 0, column).nMax) << "band " << band;
                }
                if (column > 0) {
                    EXPECT_GT(money.nMax, pTable->Get(band, 0, column - 1).nMax) << "column " << column;
                }
            }
    }
    // A top club's shirt deal is worth some ten times a small club's, as a
    // famous name is in football, but not so many more that the big clubs'
    // money piles up past any use.
    const CRangeTable& shirt = CSponsorManager::GetTable(SPONSORFOR_SHIRT);
    // Both limits are strict and use the last column: if band 0 tops out at 1,000, band 9 must lie
    // between 5,001 and 14,999.
    EXPECT_GT(shirt.Get(9, 0, 4).nMax, 5 * shirt.Get(0, 0, 4).nMax);
    EXPECT_LT(shirt.Get(9, 0, 4).nMax, 15 * shirt.Get(0, 0, 4).nMax);
}

}  // namespace
