// The events of a shown match: each event code's commentary, whistles,
// crowd sounds and crowd mood, and the incident lines of each incident kind,
// for a match of two clubs of the starting world set up by the engine.
#include "../world/humans/HumanWorld.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "matchday/CMatchEventHandler.h"
#include "matchday/CMatchEventOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every call as a short word: C commentary, Q<category>+<delay>,
// P<category>, M<h|a><code> mood, R<h|a><code> reaction, L incident line.
class ListeningOutput : public CMatchEventOutput {
public:
    void AddToCommentary(const ITEMMATCHEVENTINFORMATION&) override { Add("C"); }
    void QueueCrowdSound(int nCategory, uint32_t dwDelay) override
    {
        Add("Q" + std::to_string(nCategory) + "+" + std::to_string(dwDelay));
    }
    void PlayCrowdSound(int nCategory) override { Add("P" + std::to_string(nCategory)); }
    void UpdateCrowdMood(CMatchClub* pClub, int nCode) override
    {
        Add(std::string("M") + (pClub->IsHome() ? "h" : "a") + std::to_string(nCode));
    }
    void PlayCrowdReaction(CMatchClub* pClub, int nCode) override
    {
        Add(std::string("R") + (pClub->IsHome() ? "h" : "a") + std::to_string(nCode));
    }
    void ShowIncident(const ITEMINCIDENTINFORMATION&) override { Add("L"); }

    // Swapping with an empty string returns the log and clears it in one step, so the next case
    // sees only its own calls.
    std::string Take()
    {
        std::string s;
        s.swap(m_Calls);
        return s;
    }

private:
    // Words are joined by one space with none in front of the first, so a case's calls can be
    // compared as one exact string in which their order counts as well as their presence.
    void Add(const std::string& word) { m_Calls += (m_Calls.empty() ? "" : " ") + word; }
    std::string m_Calls;
};

// One engine, one handler and one output serve a whole test. The handler is bound to the output
// when it is constructed, so m_Output has to stay declared above m_Handler: members are built in
// the order of their declaration.
class MatchEventHandling : public humans_test::StartingWorldSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_pWorld, nullptr) << "the generated starting world did not load";
        ITEMMATCHRULESINFORMATION rules;
        rules.abyRules[1] = 3;  // substitutions allowed
        rules.abyRules[2] = 5;
        // A fixed seed, handed over by pointer, sets the match up the same way in every run.
        const uint32_t dwSeed = 5;
        // Club 1 is the home side and club 2 the away side, which is what the h and a of the
        // expected words refer to.
        ASSERT_TRUE(m_Engine.StartGame(*s_pWorld, 1, 2, 0, rules, 0, &dwSeed));
        m_Engine.SetEventReceiver(&m_Handler);
    }
    void TearDown() override { m_Engine.EndGame(); }

    CMatchPlayer* Home(int nSquad) const { return m_Engine.GetHomeClub()->GetPlayerBySquadIndex(nSquad); }
    CMatchPlayer* Away(int nSquad) const { return m_Engine.GetAwayClub()->GetPlayerBySquadIndex(nSquad); }
    // Who a case names: h<n> and a<n> a home or away player by squad index,
    // "-" nobody.
    CMatchPerson* Person(const char* psz) const
    {
        // The first character alone decides between nobody and a player. The rest is read as the
        // squad index, so "h12" gives index 12 of the home club; a first letter other than h or -
        // means the away club.
        if (psz[0] == '-')
            return nullptr;
        const int n = std::stoi(psz + 1);
        return psz[0] == 'h' ? Home(n) : Away(n);
    }
    // Fills the engine's one record and sends it, as the actors do.
    void Send(uint8_t byEvent, uint8_t byDetail, CMatchPerson* pActor, CMatchPerson* pSecond, uint32_t dwGameTime,
              bool bIncident)
    {
        ITEMMATCHEVENTINFORMATION& event = m_Engine.GetEventRecord();
        // The record is the same object for every send, so it is cleared first; otherwise an
        // actor, second person or detail of the last case would still be there in the next.
        event = ITEMMATCHEVENTINFORMATION{};
        event.pPerson = pActor;
        event.pSecondPerson = pSecond;
        event.dwGameTime = dwGameTime;
        event.byEvent = byEvent;
        event.byDetail = byDetail;
        // The byEvent field serves both ways of sending: it holds an event code for SendMatchEvent
        // and an INCIDENT_ kind for SendIncident, so the flag has to fit the number passed in.
        if (bIncident)
            m_Engine.SendIncident();
        else
            m_Engine.SendMatchEvent();
    }

    CMatchEngine m_Engine;
    ListeningOutput m_Output;
    CMatchEventHandler m_Handler{m_Output};
};

TEST_F(MatchEventHandling, EachEventCodeGivesItsCommentaryWhistlesCrowdSoundsAndMood)
{
    // The calls are listed in the order in which they must come. Code 7 with actor a5 expects "Ma7
    // P22 C Q0+0": the away club's mood changes, sound 22 plays at once, the commentary follows,
    // and crowd sound 0 is queued last without a delay. An empty string means that the event must
    // cause no call at all.
    struct Case {
        uint8_t byCode, byDetail;
        const char* pszActor;
        const char* pszSecond;
        const char* pszCalls;
    } cases[] = {
        {0, 1, "-", "-", "C Q8+0"},
        {1, 0, "-", "-", "C Q19+0"},
        {2, 3, "-", "-", "C Q7+0"},
        {3, 0, "h1", "-", ""},
        {4, 2, "-", "-", "P21 C Q13+0"},
        {5, 1, "a2", "-", "C Ra5"},
        {5, 1, "-", "-", "C"},
        {6, 0, "h4", "-", "C Q10+0"},
        {7, 0, "a5", "h6", "Ma7 P22 C Q0+0"},
        {12, 0, "h5", "-", "Mh12 P22 C Q0+0"},
        {8, 5, "-", "-", "C Q3+0"},
        {8, 0, "-", "-", "C Q2+0"},
        {9, 0, "h2", "-", "P22 Rh9 C"},
        {9, 5, "h2", "-", "Rh9 C"},
        {16, 2, "a2", "-", "Ra16 C"},
        {16, 3, "-", "-", "P22 C"},
        {10, 0, "-", "-", "P23 C Q11+0"},
        {24, 0, "a3", "-", "P23 C Q11+0"},
        {11, 0, "a1", "-", "P22 C Q2+0"},
        {13, 2, "h9", "-", "P21 Q6+0 Mh13 C"},
        {14, 0, "h9", "-", "C Q6+0 Mh14"},
        {14, 4, "h9", "-", "C"},
        {14, 3, "a9", "-", "C Q9+0 Ma21"},
        {15, 2, "-", "-", "C Q8+0"},
        {17, 1, "h3", "a7", "P22 Ma17 Q17+0 C"},
        {17, 1, "a3", "-", "P22 C"},
        {17, 4, "a8", "-", "P22 Q6+0 C"},
        {17, 8, "h8", "-", "P22 Q9+0 C"},
        {17, 2, "h8", "-", "P22 C"},
        {18, 1, "h8", "-", "P22 C Q1+0"},
        {19, 0, "-", "-", "C Q20+0"},
        {20, 0, "h9", "-", "C Q18+0"},
        {20, 0, "a9", "-", "C Q17+0"},
        // An own goal cheers the crowd of the side it counts for.
        {20, 3, "a4", "-", "C Q18+0"},
        {20, 3, "h4", "-", "C Q17+0"},
        {21, 0, "a9", "-", "C Q6+0 Ma21"},
        {21, 1, "h9", "-", "C Q9+0 Mh21"},
        {22, 0, "a2", "-", "P23 C Ra22"},
        {23, 0, "h10", "-", "P22 C Q11+0 Mh23"},
        {25, 1, "a6", "-", "Ma25 C Q3+0"},
        {26, 2, "h6", "-", "Mh26 C Q3+0"},
        {27, 2, "h6", "-", "C Rh27"},
        {28, 0, "a0", "-", "C Q2+0"},
        {29, 2, "a9", "-", "P21 Q12+0 C"},
        {29, 4, "a9", "-", "P21 Q6+0 Ma29 C"},
        {29, 4, "-", "-", "P21 C"},
        {30, 0, "h12", "h7", "C Q7+3000 Q14+20000"},
        {30, 3, "h12", "h7", "C Q17+3000 Q14+20000"},
        // The second event of the same change, its kind, is neither told nor cheered again.
        {30, 1, "h12", "h7", ""},
        {30, 2, "a12", "a7", ""},
        {31, 0, "a4", "-", "C Q10+0"},
        {32, 2, "-", "-", "C Q7+0"},
        {33, 0, "-", "-", ""},
        {34, 3, "-", "-", "C Q11+0"},
        {35, 0, "h1", "-", ""},
        {255, 0, "h1", "-", ""},
    };
    for (const Case& c : cases) {
        // All the cases pass through the same handler one after another, each at 600000 ms, ten
        // minutes into the match. The last argument sends them as events, not as incidents.
        Send(c.byCode, c.byDetail, Person(c.pszActor), Person(c.pszSecond), 600000, false);
        // Take empties the log even when the comparison fails, so one wrong case does not spoil
        // those after it. The codes are cast to int because a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(m_Output.Take(), c.pszCalls) << "code " << int(c.byCode) << " detail " << int(c.byDetail)
                                                << " actor " << c.pszActor;
    }
    EXPECT_TRUE(m_Handler.GetIncidents().empty()) << "events are not incidents";
}

TEST_F(MatchEventHandling, IncidentsBecomeLinesOfTheirSidesList)
{
    struct Line {
        const char* pszPlayer;
        int nMinute, nKind, nHome;
    };
    // An incident may give no line, one or two. An empty list of lines states that the incident is
    // dropped, as it is without an actor, for a substitution that lacks its second player, and for
    // a kind equal to INCIDENT_KIND_COUNT.
    struct Case {
        const char* pszName;
        uint8_t byKind;
        const char* pszActor;
        const char* pszSecond;
        uint32_t dwGameTime;
        std::vector<Line> lines;
    } cases[] = {
        {"home goal at the kick-off", INCIDENT_GOAL, "h9", "-", 0, {{"h9", 1, 2, 1}}},
        {"a millisecond before 90:00", INCIDENT_BOOKING, "a4", "-", 5399999, {{"a4", 90, 0, 0}}},
        {"at 90:00 exactly", INCIDENT_SENDING_OFF, "a4", "-", 5400000, {{"a4", 91, 1, 0}}},
        {"own goal of a home player", INCIDENT_OWN_GOAL, "h3", "-", 2400000, {{"h3", 41, 3, 0}}},
        {"own goal of an away player", INCIDENT_OWN_GOAL, "a3", "-", 60000, {{"a3", 2, 3, 1}}},
        {"substitution", INCIDENT_SUBSTITUTION, "h12", "h7", 3600000, {{"h12", 61, 6, 1}, {"h7", 61, 7, 1}}},
        {"substitution without the player going off", INCIDENT_SUBSTITUTION, "a12", "-", 3600000, {}},
        {"injured and replaced", INCIDENT_INJURED, "a5", "a13", 1000, {{"a5", 1, 5, 0}, {"a13", 1, 7, 0}}},
        {"injured", INCIDENT_INJURED, "a5", "-", 1000, {{"a5", 1, 5, 0}}},
        {"penalty missed", INCIDENT_PENALTY_MISSED, "h10", "-", 4500000, {{"h10", 76, 9, 1}}},
        {"no actor", INCIDENT_GOAL, "-", "-", 0, {}},
        {"kind beyond the list", INCIDENT_KIND_COUNT, "h9", "-", 0, {}},
    };
    // The handler's list keeps growing through the cases, so each case looks only at the lines
    // from this index on.
    size_t nBefore = 0;
    for (const Case& c : cases) {
        Send(c.byKind, 0, Person(c.pszActor), Person(c.pszSecond), c.dwGameTime, true);
        const auto& incidents = m_Handler.GetIncidents();
        // This has to stop the test on a mismatch, since the loop below indexes the list by the
        // number of lines wanted and could otherwise read past its end.
        ASSERT_EQ(incidents.size() - nBefore, c.lines.size()) << c.pszName;
        std::string shown;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const ITEMINCIDENTINFORMATION& got = incidents[nBefore + i];
            const Line& want = c.lines[i];
            // The downcast holds because Person gives back either a player or null, and no
            // expected line names "-".
            EXPECT_EQ(got.pPlayer, static_cast<CMatchPlayer*>(Person(want.pszPlayer))->GetRecord()) << c.pszName;
            // Minutes are counted from 1, with the time divided by 60000 and rounded down: 0 ms is
            // minute 1, 5399999 ms is still 90, and 5400000 ms is 91.
            EXPECT_EQ(got.byMinute, want.nMinute) << c.pszName;
            EXPECT_EQ(got.byKind, want.nKind) << c.pszName;
            // The flag names the side the line counts for. An own goal therefore turns it round:
            // h3 gives 0 and a3 gives 1, while the line still names the player who scored it.
            EXPECT_EQ(got.byHomeSide, want.nHome) << c.pszName;
            // Builds the log that must result, one L for each line: "L L" for a full substitution,
            // and an empty string when the incident is dropped, so that nothing may be shown then
            // either.
            shown += shown.empty() ? "L" : " L";
        }
        EXPECT_EQ(m_Output.Take(), shown) << c.pszName << ": each line is shown as it comes";
        nBefore = incidents.size();
    }
}

}  // namespace
