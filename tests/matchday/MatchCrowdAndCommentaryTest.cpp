// The crowd and the commentary of a shown match between two clubs of the
// starting world: the crowd's excitement and mood move with each event and
// its side, the background is set when the first crowd sound comes, each
// event's crowd sound is of its category, each event picks a commentary
// line of its kind with the names of the event filled in, and a whole match
// runs headless to its end with the sound off.
#include "../match/RestartsFixture.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CCommentary.h"
#include "match/CCrowdSounds.h"
#include "matchday/CMatchCommentator.h"
#include "matchday/CMatchEventHandler.h"
#include "matchday/CMatchEventOutput.h"
#include "world/grounds/CGroundDatabase.h"
#include "sound/CSoundManager.h"
#include "match/CMatchEngineCrowd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// What the match screen connects the event handling to: the commentator and
// the engine's crowd.
class EngineOutput : public CMatchEventOutput {
public:
    // Both objects are held by reference and must outlive this output.
    EngineOutput(CMatchEngine& engine, CMatchCommentator& commentator) : m_Engine(engine), m_Commentator(commentator) {}
    void AddToCommentary(const ITEMMATCHEVENTINFORMATION& event) override { m_Commentator.AddToCommentary(event); }
    void QueueCrowdSound(int nCategory, uint32_t dwDelay) override
    {
        // The crowd's own call tells whether a sample was found, but the interface returns
        // nothing, so that answer is dropped here.
        m_Engine.Crowd().QueueCrowdSound(nCategory, dwDelay);
    }
    void PlayCrowdSound(int nCategory) override { m_Engine.Crowd().PlayCrowdSound(nCategory); }
    void UpdateCrowdMood(CMatchClub* pClub, int nCode) override { m_Engine.Crowd().UpdateCrowdMood(pClub, nCode); }
    void PlayCrowdReaction(CMatchClub* pClub, int nCode) override { m_Engine.Crowd().PlayCrowdReaction(pClub, nCode); }
    // Incidents have no effect in these tests.
    void ShowIncident(const ITEMINCIDENTINFORMATION&) override {}

private:
    CMatchEngine& m_Engine;
    CMatchCommentator& m_Commentator;
};

// Plays single events through the whole chain. Send fills the engine's event record, the engine
// hands it to m_Handler, and the handler calls m_Output, which passes it on to m_Commentator and
// to the engine's crowd. The tests then read the commentary lines, the crowd's state and the ring
// of crowd sounds. StartShown has to succeed before Home, Away, Club or Send with a named player
// is used, because these go through the club pointers it sets.
class MatchCrowdAndCommentary : public RestartsFixture {
protected:
    // Returns false instead of failing by itself, so the tests wrap it in ASSERT_TRUE and stop
    // before they touch a missing club. A venue of 2 gives the neutral ground, and an ambient
    // volume of 0 leaves the engine without crowd sounds.
    bool StartShown(uint8_t byVenue = 0, uint16_t wAmbient = 73)
    {
        if (!s_pWorld)
            return false;
        ITEMMATCHRULESINFORMATION rules;
        rules.abyRules[1] = 3;  // substitutions allowed
        rules.abyRules[2] = 5;
        rules.byVenue = byVenue;
        // A fixed seed gives each test the same start.
        const uint32_t dwSeed = 5;
        m_Engine.SetSoundVolumes(96, wAmbient);
        if (!m_Engine.StartGame(*s_pWorld, 1, 2, 1, rules, 0, &dwSeed))
            return false;
        // The handler is connected after StartGame, so it gets no event sent while the match is
        // being set up, and the tests can count lines and sounds from the events they send
        // themselves.
        m_Engine.SetEventReceiver(&m_Handler);
        m_pHome = m_Engine.GetHomeClub();
        m_pAway = m_Engine.GetAwayClub();
        return m_pHome && m_pAway;
    }
    CMatchPlayer* Home(int n) const { return m_pHome->GetPlayerBySquadIndex(n); }
    CMatchPlayer* Away(int n) const { return m_pAway->GetPlayerBySquadIndex(n); }
    // h<n> and a<n>: a home or away player by squad index; "-" nobody.
    CMatchPerson* Person(const char* psz) const
    {
        if (psz[0] == '-')
            return nullptr;
        // "h12" is the home player with squad index 12. Any first letter but h or - means the away
        // side, and the rest has to be a number or stoi throws.
        const int n = std::stoi(psz + 1);
        return psz[0] == 'h' ? Home(n) : Away(n);
    }
    CMatchClub* Club(char c) const { return c == 'h' ? m_pHome : m_pAway; }
    void Send(uint8_t byEvent, uint8_t byDetail, const char* pszActor, const char* pszSecond = "-")
    {
        ITEMMATCHEVENTINFORMATION& event = m_Engine.GetEventRecord();
        // The record belongs to the engine and is used again for each event, so it is cleared
        // first; otherwise a person or detail of the event before could stay in it.
        event = ITEMMATCHEVENTINFORMATION{};
        event.pPerson = Person(pszActor);
        event.pSecondPerson = Person(pszSecond);
        event.dwGameTime = m_Engine.GetMatchTime();
        event.byEvent = byEvent;
        event.byDetail = byDetail;
        m_Engine.SendMatchEvent();
    }
    static std::string Surname(const CMatchPerson* p)
    {
        // The result is used without a check, so the person must be a player and not an official.
        return CMatchEventHandler::GetPlayerOfPerson(p)->GetLastName();
    }
    std::string State() const
    {
        // Gives two digits, excitement first: "20" is an excited crowd in a low mood.
        return std::to_string(m_Engine.GetCrowdExcitement()) + std::to_string(m_Engine.GetCrowdMood());
    }
    // Every sound id the category may give.
    std::set<uint16_t> SamplesOf(int nCategory) const
    {
        std::set<uint16_t> ids;
        // GetRandomSample gives one id at a time, so the set is gathered by drawing repeatedly.
        for (int i = 0; i < 300; ++i)
            ids.insert(m_Engine.GetCrowdSounds()->GetRandomSample(nCategory));
        return ids;
    }
    uint32_t RingCount() { return m_Engine.GetCrowdSoundRing()->GetCount(); }

    // These three are built in the order they are declared, and each takes a reference to one
    // before it: the output needs the commentator, and the handler needs the output.
    CMatchCommentator m_Commentator{m_Engine};
    EngineOutput m_Output{m_Engine, m_Commentator};
    CMatchEventHandler m_Handler{m_Output};
};

TEST_F(MatchCrowdAndCommentary, TheCrowdsMoodRisesForTheHomeSideAndFallsForTheAway)
{
    ASSERT_TRUE(StartShown());
    ASSERT_NE(m_Engine.GetCrowdSounds(), nullptr);
    ASSERT_TRUE(m_Engine.Crowd().IsHomeGround());
    // The same code can act differently by side and by the state before it. A home goal takes "11"
    // straight to "22", but a quiet crowd at "01" only wakes to "11"; an away goal takes "22" down
    // to "10".
    struct Case {
        const char* pszName;
        char cClub;
        int nCode;
        const char* pszBefore;  // excitement and mood
        const char* pszAfter;
    } cases[] = {
        {"home goal", 'h', 13, "11", "22"},
        {"home goal to a quiet crowd", 'h', 13, "01", "11"},
        {"home goal by the ball", 'h', 29, "10", "22"},
        {"away goal", 'a', 13, "22", "10"},
        {"away goal to a quiet crowd", 'a', 29, "02", "00"},
        {"home side's card for the other", 'h', 7, "11", "21"},
        {"home side's card when excited", 'h', 17, "20", "22"},
        {"away side's card", 'a', 7, "21", "11"},
        {"away side's card to a quiet crowd", 'a', 17, "02", "00"},
        {"away miss", 'a', 21, "12", "11"},
        {"away miss to a sullen crowd", 'a', 21, "10", "10"},
        {"home miss when excited", 'h', 21, "20", "21"},
        {"home miss to a quiet crowd", 'h', 21, "01", "02"},
        {"home miss to a quiet, hopeful crowd", 'h', 21, "02", "11"},
        {"home miss at ease", 'h', 21, "12", "12"},
        {"home corner", 'h', 23, "11", "20"},
        {"home corner when excited", 'h', 23, "21", "21"},
        {"home corner to a happy crowd", 'h', 25, "12", "12"},
        {"away corner", 'a', 23, "11", "11"},
        {"an event without a rule", 'h', 9, "22", "22"},
    };
    for (const Case& c : cases) {
        // The state is set afresh for each row, so no row depends on the one before.
        m_Engine.Crowd().SetCrowdState(uint32_t(c.pszBefore[0] - '0'), uint32_t(c.pszBefore[1] - '0'));
        m_Engine.Crowd().UpdateCrowdMood(Club(c.cClub), c.nCode);
        EXPECT_EQ(State(), c.pszAfter) << c.pszName;
    }
}

TEST_F(MatchCrowdAndCommentary, ExcitementDecaysWhileTheAwaySidePresses)
{
    ASSERT_TRUE(StartShown());
    m_Engine.Crowd().SetCrowdState(2, 2);
    std::vector<std::string> states;
    for (int i = 0; i < 4; ++i) {
        // From "22" excitement falls first, to "12" and "02", while the mood holds. Once
        // excitement is 0 the next event drops the mood to 0, and "00" is the floor.
        m_Engine.Crowd().UpdateCrowdMood(m_pAway, 7);
        states.push_back(State());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"12", "02", "00", "00"}));
}

TEST_F(MatchCrowdAndCommentary, AtANeutralGroundEveryClubsGoalLiftsTheCrowd)
{
    ASSERT_TRUE(StartShown(2));
    // The test needs a ground that is nobody's home; at a home ground an away goal lowers the
    // mood, as the table of the first test shows.
    ASSERT_FALSE(m_Engine.Crowd().IsHomeGround()) << "the home country has no national ground";
    for (char cClub : {'h', 'a'}) {
        m_Engine.Crowd().SetCrowdState(1, 0);
        m_Engine.Crowd().UpdateCrowdMood(Club(cClub), 13);
        // Both sides' goals must lift "10" to "22", which at home is what a goal of the home side
        // does.
        EXPECT_EQ(State(), "22") << cClub;
    }
}

TEST_F(MatchCrowdAndCommentary, TheFirstCrowdSoundSetsTheBackgroundAndAHappyCrowdSchedulesFifteen)
{
    ASSERT_TRUE(StartShown());
    m_Engine.SetHomeCrowdFavoured(true);
    ASSERT_EQ(RingCount(), 0u);
    // Level at the start, at home, favoured: an excited, happy crowd with
    // fifteen background samples, then the sound itself.
    ASSERT_TRUE(m_Engine.Crowd().QueueCrowdSound(CROWDSOUND_START, 0));
    EXPECT_EQ(State(), "22");
    // Fifteen background samples and the queued sound make 16 records.
    EXPECT_EQ(RingCount(), 16u);
    // Within the same five minutes no new background.
    ASSERT_TRUE(m_Engine.Crowd().QueueCrowdSound(CROWDSOUND_GOAL, 500));
    EXPECT_EQ(RingCount(), 17u);
    // For a queued sound this field holds the delay it was asked for.
    EXPECT_EQ(m_Engine.GetCrowdSoundRing()->GetLatest()->pRecord->dwDelayOrHandle, 500u);
    // A category without samples gives nothing and records nothing.
    EXPECT_FALSE(m_Engine.Crowd().QueueCrowdSound(CROWDSOUND_COUNT, 0));
    EXPECT_EQ(RingCount(), 17u);
}

TEST_F(MatchCrowdAndCommentary, EachEventQueuesACrowdSoundOfItsCategory)
{
    ASSERT_TRUE(StartShown());
    // The actor's side can decide the category: code 20 gives the scorer's sound for a home player
    // and an unhappy crowd for an away one. Of these rows only the substitution is delayed.
    struct Case {
        uint8_t byCode, byDetail;
        const char* pszActor;
        int nCategory;
        uint32_t dwDelay;
    } cases[] = {
        {0, 0, "-", CROWDSOUND_ANNOUNCEMENTS, 0}, {1, 0, "-", CROWDSOUND_START, 0},
        {4, 0, "-", CROWDSOUND_HALFTIME, 0},      {6, 0, "a4", CROWDSOUND_CROWDANGRY, 0},
        {8, 5, "-", CROWDSOUND_CHANTS, 0},        {10, 0, "-", CROWDSOUND_CROWDNOISE, 0},
        {18, 1, "h8", CROWDSOUND_DECISIONS, 0},   {19, 0, "-", CROWDSOUND_FINISH, 0},
        {20, 0, "h9", CROWDSOUND_SCORER, 0},      {20, 0, "a9", CROWDSOUND_CROWDUNHAPPY, 0},
        {28, 0, "a0", CROWDSOUND_BREAKDOWN, 0},   {29, 2, "a9", CROWDSOUND_DISALLOWED, 0},
        {30, 0, "h12", CROWDSOUND_SUBSTITUTION, 20000},
    };
    for (const Case& c : cases) {
        Send(c.byCode, c.byDetail, c.pszActor, c.byCode == 30 ? "h7" : "-");
        // Just the latest record is looked at, because the first crowd sound also brings
        // background samples into the ring, and the event's own sound is written after them.
        const CROWDSOUNDRECORD& latest = *m_Engine.GetCrowdSoundRing()->GetLatest()->pRecord;
        // The sample is drawn at random, so the test asks whether it belongs to the category and
        // not which one it is.
        EXPECT_EQ(SamplesOf(c.nCategory).count(latest.wSampleID), 1u) << "code " << int(c.byCode);
        EXPECT_EQ(latest.dwDelayOrHandle, c.dwDelay) << "code " << int(c.byCode);
    }
}

TEST_F(MatchCrowdAndCommentary, WithoutCrowdSoundsNoEventMovesOrRecordsTheCrowd)
{
    ASSERT_TRUE(StartShown(0, 0));
    EXPECT_EQ(m_Engine.GetCrowdSounds(), nullptr);
    Send(13, 2, "h9");
    Send(7, 0, "a5");
    Send(27, 2, "h6");
    Send(19, 0, "-");
    // The crowd has not moved from "11". With sounds on, code 13 for the home side takes this same
    // state to "22" in the mood table.
    EXPECT_EQ(State(), "11");
    EXPECT_EQ(RingCount(), 0u);
}

TEST_F(MatchCrowdAndCommentary, EachEventPicksACommentaryLineWithItsNames)
{
    ASSERT_TRUE(StartShown());
    ASSERT_NE(m_Engine.GetCommentary(), nullptr);
    ASSERT_TRUE(m_Engine.IsCommentaryOn());
    const std::string home = m_pHome->GetRecord()->GetName();
    const std::string away = m_pAway->GetRecord()->GetName();
    const std::string ground = m_Engine.GetGround()->GetName();
    // The words are what the line must contain: the names of the event and, for some, the score or
    // the reason. The rest of the wording is left open, so the table does not depend on which line
    // is picked.
    struct Case {
        uint8_t byCode, byDetail;
        const char* pszActor;
        const char* pszSecond;
        std::vector<std::string> words;
    } cases[] = {
        {0, 0, "-", "-", {ground, home, away}},
        {6, 1, "a4", "-", {Surname(Away(4))}},
        {7, 0, "h5", "-", {Surname(Home(5))}},
        {17, 1, "h9", "a0", {Surname(Home(9)), Surname(m_pAway->GetSlot(0))}},
        {19, 1, "-", "-", {home, "0-0"}},
        {20, 2, "a9", "-", {Surname(Away(9)), away, "0-0"}},
        {20, 3, "h9", "-", {Surname(Home(9))}},
        {6, 0, "a4", "-", {Surname(Away(4)), "dissent"}},
        {6, 2, "a4", "-", {Surname(Away(4)), "behind"}},
        {7, 2, "h5", "-", {Surname(Home(5)), "second yellow"}},
        {30, 0, "h12", "h7", {home, Surname(Home(12)), Surname(Home(7))}},
        {15, 9, "-", "-", {home, away, "0-0"}},  // a detail beyond the types: the first type
    };
    for (const Case& c : cases) {
        // Each event is sent three times, so that a different choice of line is checked as well.
        for (int nTimes = 0; nTimes < 3; ++nTimes) {
            const size_t nBefore = m_Commentator.GetLines().size();
            Send(c.byCode, c.byDetail, c.pszActor, c.pszSecond);
            // This has to stop the test: without a new line, back() would give the text of an
            // earlier event.
            ASSERT_EQ(m_Commentator.GetLines().size(), nBefore + 1) << "code " << int(c.byCode);
            const std::string& text = m_Commentator.GetLines().back().Text;
            for (const std::string& word : c.words)
                EXPECT_NE(text.find(word), std::string::npos) << "code " << int(c.byCode) << ": " << text;
            // A field left in the text would mean that the line has more fields than the event has
            // names.
            EXPECT_EQ(text.find("%s"), std::string::npos) << text;
        }
    }
    // An event the table has no line for adds none.
    const size_t nBefore = m_Commentator.GetLines().size();
    Send(3, 0, "h1");
    // The count is compared, not the text, since the last line is still that of the event before.
    EXPECT_EQ(m_Commentator.GetLines().size(), nBefore);
}

TEST_F(MatchCrowdAndCommentary, GoalLinesNameTheScoringSidesStandingAndOwnGoals)
{
    ASSERT_TRUE(StartShown());
    const std::string home = m_pHome->GetRecord()->GetName();
    const std::string away = m_pAway->GetRecord()->GetName();
    // The away side leads 3-1: its goal is told from its side of the score,
    // a home own goal as an own goal, never as a goal of the home side's.
    m_pHome->SetGoals(1);
    // With the score set by hand, the side that scored comes first in the text: "3-1" for the away
    // player, "1-3" for the home player.
    m_pAway->SetGoals(3);
    struct Case {
        uint8_t byDetail;
        const char* pszActor;
        // The absent words catch a line told from the wrong side: the other club's name in a goal
        // line, or talk of a lead or an equaliser after an own goal.
        std::vector<std::string> words, absent;
    } cases[] = {
        {1, "a9", {Surname(Away(9)), away, "3-1"}, {home}},
        {2, "h9", {Surname(Home(9)), home, "1-3"}, {away}},
        {3, "h4", {Surname(Home(4))}, {"lead", "levels"}},
    };
    for (const Case& c : cases)
        for (int nTimes = 0; nTimes < 4; ++nTimes) {
            // Sending the event does not itself add a goal, so the score stays 3-1 through all the
            // repeats.
            Send(20, c.byDetail, c.pszActor);
            const std::string& text = m_Commentator.GetLines().back().Text;
            for (const std::string& word : c.words)
                EXPECT_NE(text.find(word), std::string::npos) << text;
            for (const std::string& word : c.absent)
                EXPECT_EQ(text.find(word), std::string::npos) << text;
        }
}

TEST_F(MatchCrowdAndCommentary, TwoMenOfOneSurnameAreToldApartByTheirInitial)
{
    ASSERT_TRUE(StartShown());
    CPlayerDatabase* pHomeMan = Home(9)->GetRecord();
    CPlayerDatabase* pAwayMan = Away(9)->GetRecord();
    // A man whose surname nobody else in the two squads has is named by it alone.
    bool bOwnSurname = false;
    // The search ends at the first home player who is named by his surname alone; empty slots are
    // skipped.
    for (int i = 0; i < CMatchClub::kSlots && !bOwnSurname; ++i)
        if (const CMatchPlayer* p = m_pHome->GetSlot(i))
            bOwnSurname = m_Commentator.Surname(p) == p->GetRecord()->GetLastName();
    EXPECT_TRUE(bOwnSurname) << "every home player is named with his initial";
    // Both men given the dictionaries' first names and surname.
    pHomeMan->SetNameOffsets(0, 0);
    pAwayMan->SetNameOffsets(0, 0);
    // Both records now point at the same names, so the short name of one is the expected name of
    // both.
    const std::string shortName = pHomeMan->GetShortName();
    // Despite its name, Surname gives the short name with the initial once two men share a
    // surname, whichever side they play for.
    EXPECT_EQ(m_Commentator.Surname(Home(9)), shortName);
    EXPECT_EQ(m_Commentator.Surname(Away(9)), shortName);
    Send(5, 0, "h9", "a9");
    EXPECT_NE(m_Commentator.GetLines().back().Text.find(shortName), std::string::npos)
        << m_Commentator.GetLines().back().Text;
}

TEST(MatchCommentatorText, FieldsAreFilledInOrder)
{
    // Insertions are used up from left to right. A field with none left becomes empty, so "%s and
    // %s " with one name gives "one and" followed by two spaces; surplus insertions are ignored.
    // "%%" becomes a single percent sign, while "%d" and a percent sign at the end stay as they
    // are.
    struct Case {
        const char* pszText;
        std::vector<std::string> insertions;
        const char* pszExpected;
    } cases[] = {
        {" %s  scores", {"Tarrow"}, " Tarrow  scores"},
        {"%s beats %s now", {"Tarrow", "Obi"}, "Tarrow beats Obi now"},
        {"%s and %s ", {"one"}, "one and  "},
        {"100%% effort", {}, "100% effort"},
        {"no fields", {"unused"}, "no fields"},
        {"a stray %d and a last %", {}, "a stray %d and a last %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMatchCommentator::FormatText(c.pszText, c.insertions), c.pszExpected) << c.pszText;
}

// French commentary elides the short word before a name that begins with a
// vowel or h, as the letters do; other languages keep the text as it stands.
TEST(MatchCommentatorText, FrenchElidesTheWordBeforeANameBeginningWithAVowel)
{
    // Only a whole short word right before the field is elided: "de" and "que" become "d'" and
    // "qu'", a capital D is kept, and "monde" stays although it ends in "de". An empty name elides
    // nothing. The byte \xC9 is a capital E with an acute accent in Latin-1; the escape ends at
    // the m because that is no hex digit.
    struct Case {
        const char* pszText;
        std::vector<std::string> insertions;
        const char* pszFrench;
    } cases[] = {
        {"Le gardien de %s plonge", {"Olympique Nordval"}, "Le gardien d'Olympique Nordval plonge"},
        {"Le gardien de %s plonge", {"\xC9mile Dorsant"}, "Le gardien d'\xC9mile Dorsant plonge"},
        {"Le gardien de %s plonge", {"Hartley"}, "Le gardien d'Hartley plonge"},
        {"Le gardien de %s plonge", {"Radstow"}, "Le gardien de Radstow plonge"},
        {"De %s, une frappe", {"Arnaud"}, "D'Arnaud, une frappe"},
        {"Le monde %s", {"entier"}, "Le monde entier"},
        {"Plus que %s et %s", {"Ortiz", "Idris"}, "Plus qu'Ortiz et Idris"},
        {"de %s", {""}, "de "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMatchCommentator::FormatText(c.pszText, c.insertions, Elision::French), c.pszFrench) << c.pszText;
        const std::string unchanged = CMatchCommentator::FormatText(c.pszText, c.insertions);
        // Neither the texts nor the names contain an apostrophe, so finding one would mean that
        // elision had also been applied without the French setting.
        EXPECT_EQ(unchanged.find('\''), std::string::npos) << c.pszText;
    }
}

TEST_F(MatchCrowdAndCommentary, AWholeMatchRunsToItsEndWithTheSoundOff)
{
    // Start is used in place of StartShown, so the handler has to be connected here by hand.
    ASSERT_TRUE(Start(0));
    m_Engine.SetEventReceiver(&m_Handler);
    m_Engine.ChangeSpeedFactor(10.0f);
    ASSERT_FALSE(m_Engine.IsSoundOn());
    // The limit of 200000 ticks keeps the test from hanging if full time never comes, and the
    // assertion after the loop tells the two endings apart.
    for (int i = 0; i < 200000 && m_Engine.GetMatchEvent() != MATCHEVENT_FULLTIME; ++i)
        Tick();
    ASSERT_EQ(m_Engine.GetMatchEvent(), MATCHEVENT_FULLTIME);
    // The crowd was recorded for the replay though nothing was heard, and
    // the commentary followed the match to its end.
    EXPECT_GT(RingCount(), 0u);
    ASSERT_FALSE(m_Commentator.GetLines().empty());
    // The last line must come from the end of the match, not from some way before it.
    EXPECT_GE(m_Commentator.GetLines().back().byMinute, 90);
    uint8_t byHome = 0, byAway = 0;
    m_Engine.GetScore(byHome, byAway);
    const std::string score = std::to_string(byHome) + "-" + std::to_string(byAway);
    // The final line gives the score with the home side first, so the expected text is built in
    // that order from the engine's own result.
    EXPECT_NE(m_Commentator.GetLines().back().Text.find(score), std::string::npos)
        << m_Commentator.GetLines().back().Text;
}

}  // namespace
