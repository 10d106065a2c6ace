// Referees: file form, names from the surname dictionary, availability and
// match statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../root/GameTree.h"
#include "../root/RecordBytes.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CRefereeDatabase.h"
#include "world/people/CNameGenerator.h"

namespace {

// LoadBytes calls its last argument with the object and the reader alone, so this lambda fills in
// Load's second argument with null.
auto LoadReferee = [](CRefereeDatabase& referee, CBinaryReader& reader) { return referee.Load(reader, nullptr); };

} // namespace

TEST(Referee, FileFormAndNames)
{
    // Declared before the handler, so the handler is built and destroyed while the folder object
    // still exists.
    CurrentFolder folder(BRELLOX_GAME_DIR);
    CDatabaseHandler handler;
    const CNameDictionary& surnames = handler.Names().GetNameDictionary(NAMEDICTIONARY_LAST);
    // Stops the test before names 0 and 1 are read from a dictionary too small to hold them.
    ASSERT_GE(surnames.GetCount(), 2);
    const std::string first = surnames.GetName(0);
    // A surname is stored as a byte offset into the name block, where each name ends in one zero
    // byte. If the first name has six letters, the second starts at 7.
    const uint32_t dwSecondOffset = static_cast<uint32_t>(first.size() + 1);
    const std::string second = surnames.GetName(1);

    CRefereeDatabase referee;
    referee.Set(12, 'K', dwSecondOffset);
    referee.SetAttributes(3, 4, 500, 6);
    // The order is bookings, sendings-off, fouls, penalties; the third value, 20, comes back below
    // as wFouls.
    const uint8_t stats[4] = {2, 1, 20, 1};
    referee.AddMatchStatistics(1, stats);
    const std::vector<uint8_t> bytes = SaveBytes(referee);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CRefereeDatabase::FILE_SIZE));
    // The bytes the program does not write are zeros.
    EXPECT_EQ(bytes[38], 0);
    EXPECT_EQ(bytes[39], 0);
    EXPECT_EQ(bytes[45], 'K');
    EXPECT_EQ(bytes[46], 0);
    EXPECT_EQ(bytes[47], 0);

    CRefereeDatabase copy;
    ASSERT_TRUE(LoadBytes(copy, bytes, LoadReferee));
    // Saving the copy again compares the whole form byte for byte, so fields without a check of
    // their own are covered too.
    EXPECT_EQ(SaveBytes(copy), bytes);
    EXPECT_EQ(copy.GetID(), 12);
    EXPECT_EQ(copy.GetAttributeC(), 500);
    EXPECT_EQ(copy.GetStatistics(1).wFouls, 20);
    EXPECT_EQ(std::string(copy.GetName()), "K. " + second);
    // Tries each shorter length, from no bytes to one byte missing; Load has to report failure for
    // all of them.
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        CRefereeDatabase cut;
        EXPECT_FALSE(LoadBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + nCut), LoadReferee))
            << "cut at " << nCut;
    }

    // No initial: the surname alone. The name lives in one shared buffer.
    CRefereeDatabase plain;
    plain.Set(13, 0, 0);
    const char* pszName = plain.GetName();
    EXPECT_EQ(std::string(pszName), first);
    // GetName rewrites the shared buffer, so this call turns the text behind pszName from the
    // first surname into the copy's name. That is why the plain name had to be compared before it.
    EXPECT_EQ(copy.GetName(), pszName);
    EXPECT_EQ(std::string(pszName), "K. " + second);

    // An offset that is no name start (inside a name, beyond the block) gives
    // an empty surname, never a pointer outside the dictionary.
    for (uint32_t dwOffset : {1u, surnames.GetTextSize() + 100, 0xFFFFFFFFu}) {
        std::vector<uint8_t> damaged = bytes;
        // The surname offset is the first field of the form, so overwriting four bytes at 0 leaves
        // the initial and the rest intact.
        PutU32(damaged, 0, dwOffset);
        CRefereeDatabase bad;
        // A bad offset does not make Load fail; it only shows when the name is looked up, and the
        // initial is still printed.
        ASSERT_TRUE(LoadBytes(bad, damaged, LoadReferee)) << dwOffset;
        EXPECT_STREQ(bad.GetSurname(), "") << dwOffset;
        EXPECT_STREQ(bad.GetName(), "K. ") << dwOffset;
    }
}

TEST(Referee, Availability)
{
    CRefereeDatabase referee;
    referee.Set(5, 'K', 0);
    EXPECT_TRUE(referee.IsAvailable(CDate(2024, 9, 14).GetValue()));

    // Fixtures name the referee they are assigned to.
    CDivisionFixturesDatabase league(1, CDate(2024, 9, 14), 1, 2, 5, 1, 1);
    CCupFixturesDatabase cup;
    cup.Set(1, CDate(2024, 9, 18), 3, 4, 2, 0, 0, 3, 3);
    cup.SetReferee(5);
    CCupFixturesDatabase european;
    european.Set(2, CDate(2024, 9, 21), 5, 6, 3, 0, 0, 20, 5);
    european.SetReferee(5);
    league.AttachToReferee(&referee);
    cup.AttachToReferee(&referee, REFEREE_ASSIGNMENT_COUNTRY_CUP);
    european.AttachToReferee(&referee, REFEREE_ASSIGNMENT_CUP);
    // Assignments of other kinds are not counted.
    CCupFixturesDatabase other;
    other.Set(2, CDate(2024, 9, 25), 5, 6, 4, 0, 0, 20, 5);
    // Kind 3 still takes a place in the list, which brings the count to 4, but the date check
    // passes over it: 25 September comes out free below.
    referee.AddAssignment(&other, 3);
    EXPECT_EQ(referee.GetAssignmentCount(), 4);

    struct Case {
        CDate date;
        bool bAvailable;
    } cases[] = {{CDate(2024, 9, 14), false}, {CDate(2024, 9, 18), false}, {CDate(2024, 9, 21), false},
                 {CDate(2024, 9, 25), true},  {CDate(2024, 9, 15), true}};
    // A match blocks its own day and no other, so 15 September is free although he has one on the
    // 14th.
    for (const Case& c : cases)
        EXPECT_EQ(referee.IsAvailable(c.date.GetValue()), c.bAvailable) << c.date.GetDay();

    // A fixture moved after it was assigned takes the referee with it; a
    // move of another referee's fixture leaves him as he is.
    CDivisionFixturesDatabase elsewhere(3, CDate(2024, 9, 14), 9, 10, 6, 1, 1);
    elsewhere.SetDate(CDate(2024, 9, 16));
    EXPECT_FALSE(referee.IsAvailable(CDate(2024, 9, 14).GetValue()));
    league.SetDate(CDate(2024, 9, 15));
    EXPECT_TRUE(referee.IsAvailable(CDate(2024, 9, 14).GetValue()));
    EXPECT_FALSE(referee.IsAvailable(CDate(2024, 9, 15).GetValue()));
    // Calling Set again with a new date moves the match from the 18th to the 19th and keeps the
    // referee attached.
    cup.Set(1, CDate(2024, 9, 19), 3, 4, 2, 0, 0, 3, 3);
    EXPECT_TRUE(referee.IsAvailable(CDate(2024, 9, 18).GetValue()));
    EXPECT_FALSE(referee.IsAvailable(CDate(2024, 9, 19).GetValue()));
    // Puts the league match back on the 14th, so that the next fixture shares its date.
    league.SetDate(CDate(2024, 9, 14));
    // Two fixtures on one date: he stays busy until both are gone.
    CDivisionFixturesDatabase second(2, CDate(2024, 9, 14), 7, 8, 5, 1, 1);
    second.AttachToReferee(&referee);
    // The league match still holds the 14th, so removing one assignment must not free the date
    // outright.
    referee.RemoveAssignment(&second);
    EXPECT_FALSE(referee.IsAvailable(CDate(2024, 9, 14).GetValue()));

    // Of the four assignments left only the one attached as REFEREE_ASSIGNMENT_CUP goes; the
    // league match, the country cup match and the kind 3 entry stay.
    referee.RemoveEuropeanAssignments();
    EXPECT_EQ(referee.GetAssignmentCount(), 3);
    EXPECT_TRUE(referee.IsAvailable(CDate(2024, 9, 21).GetValue()));
    referee.RemoveAssignment(&league);
    EXPECT_TRUE(referee.IsAvailable(CDate(2024, 9, 14).GetValue()));
    referee.RemoveAllAssignments();
    EXPECT_EQ(referee.GetAssignmentCount(), 0);

    LogCapture log;
    // A null referee is allowed: the fixture reports it in the log and carries on.
    league.AttachToReferee(nullptr);
    EXPECT_TRUE(log.Contains("[CDivisionFixturesDatabase::SetupPointers] Could not find the referee!"));
}

TEST(Referee, MatchStatistics)
{
    CRefereeDatabase referee;
    const uint8_t stats[4] = {3, 1, 25, 2};
    referee.AddMatchStatistics(0, stats);
    // The second call shows that matches add up: bookings go from 3 to 6, fouls from 25 to 50, and
    // byMatches counts the calls.
    referee.AddMatchStatistics(0, stats);
    const REFEREESTATISTICS& league = referee.GetStatistics(0);
    EXPECT_EQ(league.wBookings, 6);
    EXPECT_EQ(league.bySendingsOff, 2);
    EXPECT_EQ(league.wFouls, 50);
    EXPECT_EQ(league.byPenalties, 4);
    EXPECT_EQ(league.byMatches, 2);
    // Competitions outside 0-3 change nothing.
    referee.AddMatchStatistics(4, stats);
    referee.AddMatchStatistics(-1, stats);
    for (int c = 1; c < CRefereeDatabase::COMPETITIONS; ++c)
        EXPECT_EQ(referee.GetStatistics(c).byMatches, 0);
    EXPECT_EQ(referee.GetStatistics(0).byMatches, 2);
}
