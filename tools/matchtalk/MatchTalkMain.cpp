// matchtalk [--seed S] [--club ID] [--away ID] [--language NAME]
// Plays one whole 3-D match headless (run from the runtime data tree) as
// matchmeasure plays it, hands each event to the match screen's handling and
// lists it with the commentary line picked for it and the crowd's part.
#include "common/LanguageFiles.h"
#include "match/CCrowdSounds.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "matchday/CMatchCommentator.h"
#include "matchday/CMatchEventHandler.h"
#include "matchday/CMatchEventOutput.h"
#include "tools/sceneview/MatchView.h"
#include "tools/sceneview/NumberArgument.h"
#include "tools/sceneview/SceneView.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchEngineCrowd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int kEventCodes = 35;

// What each event code stands for, as the match screen handles it.
const char* const kEventNames[kEventCodes] = {"crowd before kick-off",
                                              "start of the match",
                                              "playing conditions",
                                              "-",
                                              "kick-off of a period",
                                              "pass",
                                              "booking",
                                              "sending off",
                                              "-",
                                              "free kick given",
                                              "whistle",
                                              "goal kick given",
                                              "handball",
                                              "hat-trick",
                                              "header",
                                              "period",
                                              "offside",
                                              "penalty",
                                              "arguing",
                                              "full time",
                                              "goal given",
                                              "ball closed",
                                              "throw-in given",
                                              "corner given",
                                              "corner taken",
                                              "passing move",
                                              "attacking move",
                                              "tackle",
                                              "save",
                                              "goal-mouth",
                                              "substitution",
                                              "injury",
                                              "extra time",
                                              "-",
                                              "state of the pitch"};

constexpr uint8_t kEventPeriod = 15;
constexpr uint8_t kEventInjury = 31;
constexpr uint8_t kEventPassingMove = 25, kEventRun = 26, kEventGoalGiven = 20;
// The events that tell a shot reaching the keeper or its goal, with the time
// its shooter struck it: a goal whose shot was told as saved is caught so.
constexpr uint8_t kShotEvents[] = {10, 13, 14, 17, 21, 26, 28, 29};
constexpr uint8_t kIncidentOwnGoal = 3;
constexpr uint32_t kHalfMs = 2700000;

// The commentator's name for a footballer, with his side.
std::string NameOf(const CMatchCommentator& commentator, const CMatchPerson* pPerson)
{
    if (!pPerson)
        return "-";
    const CPlayerDatabase* pPlayer = CMatchEventHandler::GetPlayerOfPerson(pPerson);
    if (!pPlayer)
        return pPerson->GetPersonType() == PERSONTYPE_REFEREE ? "(referee)" : "(official)";
    const CMatchClub* pClub = CMatchEventHandler::GetClubOfPerson(pPerson);
    const std::string name = commentator.Surname(pPerson);
    return (name.empty() ? "?" : name) + (pClub ? (pClub->IsHome() ? " (H)" : " (A)") : "");
}

// The match screen's receiver, its handling going to this listing: each
// event is printed with the line picked for it and the crowd's part.
class TalkListing : public CMatchEventReceiver, public CMatchEventOutput {
public:
    explicit TalkListing(CMatchEngine& engine) : m_Engine(engine), m_Commentator(engine), m_Handler(*this) {}

    void OnMatchEvent(const ITEMMATCHEVENTINFORMATION& event) override
    {
        m_Line.clear();
        m_Crowd.clear();
        ++m_Counts[event.byEvent];
        m_Handler.OnMatchEvent(event);
        const uint32_t s = event.dwGameTime / 1000;
        const char* pszName = event.byEvent < kEventCodes ? kEventNames[event.byEvent] : "?";
        std::printf("%3u:%02u  %2d/%d %-20s %s", s / 60, s % 60, event.byEvent, event.byDetail, pszName,
                    NameOf(m_Commentator, event.pPerson).c_str());
        if (event.pSecondPerson)
            std::printf(" / %s", NameOf(m_Commentator, event.pSecondPerson).c_str());
        Count(event);
        const std::string facts = Facts(event);
        if (!facts.empty())
            std::printf("\n        facts: %s", facts.c_str());
        std::printf("\n        says: %s\n        crowd: %s\n", m_Line.empty() ? "(no line)" : m_Line.c_str(),
                    m_Crowd.empty() ? "-" : m_Crowd.c_str());
    }
    void AddPendingEvent(const ITEMMATCHEVENTINFORMATION& event) override
    {
        m_nOwnGoals += event.byEvent == kIncidentOwnGoal;
        m_Handler.AddPendingEvent(event);
    }

    void AddToCommentary(const ITEMMATCHEVENTINFORMATION& event) override
    {
        const size_t nBefore = m_Commentator.GetLines().size();
        if (m_Commentator.AddToCommentary(event) && m_Commentator.GetLines().size() > nBefore)
            m_Line = m_Commentator.GetLines().back().Text;
    }
    void QueueCrowdSound(int nCategory, uint32_t dwDelay) override
    {
        Note(std::string("queue ") + CCrowdSounds::GetCategoryName(nCategory) +
             (dwDelay ? " +" + std::to_string(dwDelay) + "ms" : ""));
        m_Engine.Crowd().QueueCrowdSound(nCategory, dwDelay);
    }
    void PlayCrowdSound(int nCategory) override
    {
        Note(std::string("play ") + CCrowdSounds::GetCategoryName(nCategory));
        m_Engine.Crowd().PlayCrowdSound(nCategory);
    }
    void UpdateCrowdMood(CMatchClub* pClub, int nCode) override
    {
        const std::string before = State();
        m_Engine.Crowd().UpdateCrowdMood(pClub, nCode);
        Note("mood " + before + " -> " + State());
    }
    void PlayCrowdReaction(CMatchClub* pClub, int nCode) override
    {
        Note(std::string("reaction of the ") + (pClub->IsHome() ? "home" : "away") + " side's crowd at " + State());
        m_Engine.Crowd().PlayCrowdReaction(pClub, nCode);
    }
    void ShowIncident(const ITEMINCIDENTINFORMATION&) override {}

    void PrintCounts() const
    {
        std::printf("events by code:");
        for (const auto& [nCode, nCount] : m_Counts)
            std::printf(" %d:%d", nCode, nCount);
        std::printf("\n");
    }

    // The match's figures beside the listing: cards, own goals, injuries,
    // changes, the added time each half ran and the keepers' farthest point.
    void PrintFigures() const
    {
        int nBooked = 0, nSentOff = 0, nChanges = 0;
        for (const CMatchClub* pClub : {m_Engine.GetHomeClub(), m_Engine.GetAwayClub()}) {
            nBooked += pClub->GetCounters().byBookings;
            nChanges += pClub->GetSubstitutions();
            for (int i = 0; const CMatchPlayer* p = pClub->GetSlot(i); ++i)
                nSentOff += p->GetRedCards();
        }
        std::printf("booked %d, sent off %d, own goals %d, injuries %d (taken off %d), treatments %d, "
                    "substitutions %d; added time %.1f + %.1f min; keeper farthest from his line in open play: "
                    "home %.1f m, away %.1f m; off the pitch in open play over %u s: %d, longest %.1f s\n",
                    nBooked, nSentOff, m_nOwnGoals, m_nInjuries, m_nInjuredOff, m_nTreatments, nChanges,
                    m_adAdded[0] / 60.0, m_adAdded[1] / 60.0, m_anKeeperFarthest[0] / 100.0,
                    m_anKeeperFarthest[1] / 100.0, tools::OffPitchSpells::kTooLongMs / 1000, m_nStuckOff,
                    m_dwLongestOff / 1000.0);
    }

    // After each tick: how far each keeper stands from his line in open play,
    // who stands beyond the lines while play goes on, and who touched the
    // ball last.
    void AfterTick()
    {
        NoteMenOffThePitch();
        NoteTouches();
        if (m_Engine.GetMatchEvent() != MATCHEVENT_NONE)
            return;
        for (int s = 0; s < 2; ++s) {
            int32_t nFromLine = 0;
            if (tools::SideKeeper(m_Engine, s, nFromLine))
                m_anKeeperFarthest[s] = std::max(m_anKeeperFarthest[s], nFromLine);
        }
    }

private:
    // A man on the pitch's roll standing beyond a line by more than a stride
    // in open play: each spell longer than the watch's limit is listed once,
    // as it passes that mark, and counted.
    void NoteMenOffThePitch()
    {
        m_OffPitch.Update(m_Engine, [this](const CMatchPlayer& p, uint32_t dwSince, uint32_t dwFor, bool bPassed) {
            m_dwLongestOff = std::max(m_dwLongestOff, dwFor);
            if (!bPassed)
                return;
            ++m_nStuckOff;
            const uint32_t s = dwSince / 1000;
            const CVector& at = p.GetPosition();
            std::printf("%3u:%02u  off the pitch in open play: %s at %.1f, %.1f m; action %d, decision %d, role %d\n",
                        s / 60, s % 60, NameOf(m_Commentator, &p).c_str(), at.x / 100.0, at.y / 100.0, p.GetAction(),
                        p.GetDecision(), p.GetSpecialRole());
        });
    }

    // The side's passes in a row as the listing sees them: its completed
    // passes since it last came to the ball (the other side touched it, or
    // play stopped).
    void NoteTouches()
    {
        const CMatchBall* pBall = m_Engine.GetBall();
        const CMatchPerson* pToucher = pBall ? pBall->GetLastToucher() : nullptr;
        if (m_Engine.GetMatchEvent() != MATCHEVENT_NONE || !pToucher) {
            m_pRunClub = nullptr;
            return;
        }
        const CMatchClub* pClub = CMatchEventHandler::GetClubOfPerson(pToucher);
        if (pClub && pClub != m_pRunClub)
            m_nRunStart = pClub->GetCounters().wPassesCompleted;
        m_pRunClub = pClub;
    }

    // What the listing knows of the event beside the line: where a run ended
    // (metres from the goal line the runner attacks and off the middle), the
    // passes in a row of the side before a passing move, and when the
    // shooter struck a shot told as reaching the keeper or the goal.
    std::string Facts(const ITEMMATCHEVENTINFORMATION& event)
    {
        const auto* pPlayer = dynamic_cast<const CMatchPlayer*>(event.pPerson);
        const CMatchClub* pClub = pPlayer ? pPlayer->GetClub() : nullptr;
        if (!pClub)
            return "";
        std::string facts;
        if (event.byEvent == kEventPassingMove) {
            // The move is told as its last pass arrives, before that pass
            // is counted.
            NoteTouches();
            const int nRun = pClub == m_pRunClub ? pClub->GetCounters().wPassesCompleted - m_nRunStart + 1 : 0;
            facts = "passes in a row by " + std::string(pClub->IsHome() ? "H" : "A") + ": " + std::to_string(nRun);
        }
        if (event.byEvent == kEventRun && pClub->GetOpponent()) {
            CVector goal;
            pClub->GetOpponent()->GetGoalPosition(goal);
            const CVector& at = pPlayer->GetPosition();
            char sz[96];
            std::snprintf(sz, sizeof sz, "run to %.2f m from the goal line, %.2f m off the middle",
                          std::abs(at.x - goal.x) / 100.0, std::abs(at.y - goal.y) / 100.0);
            facts = sz;
        }
        const bool bShot =
            std::find(std::begin(kShotEvents), std::end(kShotEvents), event.byEvent) != std::end(kShotEvents);
        if (bShot || event.byEvent == kEventGoalGiven) {
            if (!facts.empty())
                facts += "; ";
            facts += "struck at ";
            facts += std::to_string(pPlayer->GetLastKickTime());
            facts += " ms";
        }
        return facts;
    }

    void Count(const ITEMMATCHEVENTINFORMATION& event)
    {
        if (event.byEvent == kEventInjury) {
            m_nInjuries += event.byDetail != 0;
            m_nInjuredOff += event.byDetail == 2;
            m_nTreatments += event.byDetail == 0;
        }
        // A half's end (detail 0 or 2): how far past its 45 minutes it ran.
        if (event.byEvent == kEventPeriod && (event.byDetail == 0 || event.byDetail == 2)) {
            const uint32_t dwEnd = kHalfMs * (event.byDetail == 0 ? 1u : 2u);
            m_adAdded[event.byDetail / 2] = event.dwGameTime > dwEnd ? (event.dwGameTime - dwEnd) / 1000.0 : 0.0;
        }
    }
    void Note(const std::string& what) { m_Crowd += (m_Crowd.empty() ? "" : "; ") + what; }
    // The crowd's excitement and mood, 0..2 each.
    std::string State() const
    {
        return "E" + std::to_string(m_Engine.GetCrowdExcitement()) + "M" + std::to_string(m_Engine.GetCrowdMood());
    }

    CMatchEngine& m_Engine;
    CMatchCommentator m_Commentator;
    CMatchEventHandler m_Handler;
    std::string m_Line, m_Crowd;
    std::map<int, int> m_Counts;
    int m_nOwnGoals = 0, m_nInjuries = 0, m_nInjuredOff = 0, m_nTreatments = 0;
    double m_adAdded[2] = {};
    int32_t m_anKeeperFarthest[2] = {};
    tools::OffPitchSpells m_OffPitch;
    int m_nStuckOff = 0;
    uint32_t m_dwLongestOff = 0;
    const CMatchClub* m_pRunClub = nullptr;
    int m_nRunStart = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: matchtalk [--seed S] [--club ID] [--away ID] [--language NAME]\n");
    return 2;
}

// A language the runtime data holds commentary for, by its folder's name.
bool HasCommentary(const std::string& language)
{
    return LanguageFile("Data\\Tables", language.c_str(), "commentary.frm") ==
           "Data\\Tables\\" + language + "\\commentary.frm";
}

}  // namespace

int main(int argc, char** argv)
{
    int seed = 1, club = 1, away = 0;
    std::string language = kFallbackLanguage;
    const bool bRead = tools::ParseOptionPairs(
        argc, argv, {{"--seed", 0, 1000000, &seed}, {"--club", 1, 65535, &club}, {"--away", 1, 65535, &away}},
        [&](const std::string& name, const char* value) {
            return name == "--language" && HasCommentary(language = value);
        });
    if (!bRead)
        return Usage();
    // The same scene of the match as matchmeasure's, so that a seed plays
    // the same match there and here.
    tools::SceneOptions options = tools::MatchSceneOptions(uint32_t(seed), club, away);
    options.width = options.height = 64;
    options.device = false;
    options.language = language;
    tools::SceneView view;
    if (!view.Setup(options)) {
        std::fprintf(stderr, "matchtalk: %s\n", view.GetError().c_str());
        return 1;
    }
    CMatchEngine& engine = *view.GetMatch();
    TalkListing listing(engine);
    engine.SetEventReceiver(&listing);
    std::printf("%s against %s, seed %d; commentary %s\n", engine.GetHomeClubRecord()->GetName(),
                engine.GetAwayClubRecord()->GetName(), seed, engine.GetCommentary() ? "loaded" : "missing");
    // Each skill's level of both sides, and the factor the match lifts it by.
    const SkillPoints homeLevels = engine.GetHomeClub()->GetStartersSkillLevels();
    const SkillPoints awayLevels = engine.GetAwayClub()->GetStartersSkillLevels();
    const SkillPoints lift = CMatchClub::GetSkillLift(homeLevels, awayLevels);
    std::printf("skill levels (home/away, lift):");
    for (size_t s = 0; s < lift.size(); ++s)
        std::printf(" %d/%d x%.2f", homeLevels[s], awayLevels[s], double(lift[s]) / CMatchPlayer::kUnlifted);
    std::printf("\n");
    const bool bFinished = tools::PlayMatchToFullTime(engine, [&] { listing.AfterTick(); });
    uint8_t byHome = 0, byAway = 0;
    engine.GetScore(byHome, byAway);
    std::printf("final score %d-%d\n", byHome, byAway);
    listing.PrintCounts();
    listing.PrintFigures();
    engine.SetEventReceiver(nullptr);
    return bFinished ? 0 : 1;
}
