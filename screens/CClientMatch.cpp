/*
 * Plays one fixture of the match day on screen, from picking it out of the day's list to recording
 * its result. OnInitDialog takes up a match left running or has StartMatch set up a new one in the
 * global match engine. From then on painting drives the match: UpdateFrame advances the engine,
 * draws the view, clock and score, and refreshes the panel of the chosen display mode. The panels
 * remember what they last showed and redraw on a change, so whatever wipes the screen must also
 * reset those remembered values. EndMatch plays out the rest and records it, after which OnDestroy
 * takes the match down. A match still in play outlives the closing of the screen, so the tactics
 * board and the full view can return to it.
 */
#include "screens/CClientMatch.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/matches/MatchHistory.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchReferee.h"
#include "matchday/CShownMatchRecorder.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "popups/CPopupPlayerDetails.h"
#include "screens/CClientMatchFullView.h"
#include "screens/CClientPitchTactics.h"
#include "render3d/C3DEngine.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/MatchRecords.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "world/money/CClubBooks.h"
#include "world/cups/CCupBook.h"
#include "shell/KitClash.h"
#include "xframework/ClientText.h"
#include "match/actors/CMatchPlayerAlerts.h"
#include "match/CMatchEngineCrowd.h"
#include "match/CMatchEngineReplay.h"
#include "match/CMatchEngineCamera.h"
#include "match/CMatchEngineMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Table-text sets of the screen.
constexpr int kModeSet = 82;        // the display modes of list 797
constexpr int kFiguresSet = 5;      // the players' figures of list 798
constexpr int kCameraSet = 84;      // the cameras of list 807
constexpr int kStatisticSet = 96;   // the names of the statistic rows
constexpr int kCaptionSet = 149;    // what the caption says is going on, by caption kind
constexpr int kHeadingSet = 151;    // the players' columns: number, name, then three a figure kind
// The match display options: names, numbers, line-ups, then the alerts.
constexpr int kMatchLineUpsFlag = 2;
constexpr int kIncidentSet = 50;    // incident kinds in the incident lists

// The view covers x 290 to 610 and y 30 to 270. The camera draws into a surface of this size off
// the screen, which DrawView then copies here.
constexpr int kViewX = 290, kViewY = 30, kViewWidth = 320, kViewHeight = 240;
constexpr int kPlanViewX = 160;
// The radar draws the pitch upright, its length over the rectangle's width
// and its breadth over the height: these rectangles give it 201 by 227
// pixels, left of the 3-D view and in the middle of the view without 3-D.
constexpr MATCHRECT kSidePlan = {45, 36, 302, 264};
// Unlike kSidePlan, which is in screen coordinates, this rectangle is relative to the view's own
// surface, because the plan without 3-D is drawn into that surface and copied to kPlanViewX
// afterwards.
constexpr MATCHRECT kFullPlan = {60, 6, 317, 234};
constexpr int kPlanMargin = 6;
// The upper part of the screen ends four pixels above the first row: SetCamera wipes down to there
// and leaves the panel alone.
constexpr int kRowsY = 296, kRowStep = 18;
// A bar runs from x 236 to 404 between its two values, which end at 232 and start again at 408, so
// four pixels stay free on either side. Bars of 16 pixels in steps of 18 leave a gap of two.
constexpr int kBarX = 236, kBarWidth = 168, kBarHeight = 16;
constexpr int kHomeValueX = 198, kAwayValueX = 408, kValueWidth = 34;
constexpr int kRowHeight = 16;
// A cup fixture holds this in its home goals until it is played, so the value has to be tested
// before the goals are used as a score.
constexpr uint8_t kFirstLegUnplayed = 255;
constexpr uint8_t kRulesFirstLegDecides = 0x40;
constexpr uint32_t kMinute = 60000;
constexpr uint32_t kKeyPause = 'P';

const COLORREF kWhite = 0xFFFFFF;
const COLORREF kCommentaryColour = plat::RGB(255, 253, 173);
const COLORREF kPlanGrass = plat::RGB(24, 92, 40);
const COLORREF kPlanLines = plat::RGB(150, 200, 150);
// The bars' colours without the clubs.
const COLORREF kHomeBar = plat::RGB(196, 40, 40);
const COLORREF kAwayBar = plat::RGB(40, 80, 196);
const COLORREF kBarTextEdge = plat::RGB(16, 20, 40);
// Between two bars of alike shirts.
constexpr int kDividerWidth = 2;
// One row height of 16 above the players' lists, which start at 316.
constexpr int kHeadingY = 300;
// The indent is handed to the lists in BuildControls and added again by PlayerHeadingSpans, so
// headings and cells move together when it changes.
constexpr int kListIndent = 6, kListRightInset = 3;
// Shared by the lists and by their headings, which are painted separately on the background.
constexpr int kHomePlayersLeft = 8, kAwayPlayersLeft = 356;
// A marked player's row.
const COLORREF kMarkedRow = plat::RGB(255, 217, 90);
// The zoom slider's place for the plan, which has no zoom.
constexpr int kPlanZoomSlider = 100;
// Also the number of mark bits used per side, so it must stay within the 16 bits of a side's
// marks.
constexpr int kPlayerRows = 11;

// Shirt number, name and the three figures, the numbers right-aligned.
// The figures' columns hold two digits, but their headings are words
// ("Morale", "Goles"): each is as wide as its longest heading.
constexpr int kFigureWidth = 36, kFirstFigureLeft = 152;
const LISTCOLUMN kPlayerColumns[] = {
    {.nLeft = 0, .nRight = 26, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 32, .nRight = kFirstFigureLeft, .nTextMargin = 2},
    {.nLeft = kFirstFigureLeft,
     .nRight = kFirstFigureLeft + kFigureWidth,
     .nTextMargin = 2,
     .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = kFirstFigureLeft + kFigureWidth,
     .nRight = kFirstFigureLeft + 2 * kFigureWidth,
     .nTextMargin = 2,
     .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = kFirstFigureLeft + 2 * kFigureWidth,
     .nRight = kFirstFigureLeft + 3 * kFigureWidth,
     .nTextMargin = 2,
     .byAlignment = LISTALIGN_RIGHT},
    LISTCOLUMN_END_ROW,
};
// The heading of a players' column: number and name, then the three
// figures of the set shown.
int PlayerHeadingItem(int nColumn, int nFigures)
{
    // The first two headings serve every figure set. With set 1, column 2 gives 2 + 1 * 3 + 0 = 5
    // and column 4 gives 7, so the sets lie one after another in threes.
    return nColumn < 2 ? nColumn : 2 + nFigures * 3 + (nColumn - 2);
}
// Home club, score and away club of another match.
const LISTCOLUMN kResultColumns[] = {
    {.nLeft = 0, .nRight = 270, .nTextMargin = 4, .byAlignment = LISTALIGN_RIGHT},
    {.nLeft = 270, .nRight = 340, .byAlignment = LISTALIGN_CENTRED},
    {.nLeft = 340, .nRight = 600, .nTextMargin = 4},
    LISTCOLUMN_END_ROW,
};

// A side's pair of one statistic row: the figure whose caption the row shows.
void ReadStatistic(int nRow, uint8_t& byHome, uint8_t& byAway)
{
    // The row number is looked up as a caption number, not used as the engine's statistic number.
    // The same number picks the row's text in DrawStatistics, which keeps figure and caption
    // together.
    g_MatchEngine.GetStatistic(FindMatchStatisticByCaption(&MATCHSTATISTICROW::nScreenCaption, nRow), byHome, byAway);
}

// The three figures of a footballer by the kind chosen in list 798.
std::array<int, 3> Figures(const CMatchPlayer& player, uint8_t byKind)
{
    // The order of the three values is that of the headings and columns. Condition figures are
    // scaled down by whole-number division to fit their narrow columns: a fitness of 8750 shows as
    // 87, not 88.
    switch (byKind) {
    case CClientMatch::FIGURES_CONDITION:
        return {player.GetFitness() / 100, player.GetStamina() / 100, player.GetMorale() / 10};
    case CClientMatch::FIGURES_SHOTS:
        return {player.GetShotCount(), player.GetShotsOnTarget(), player.GetGoals()};
    case CClientMatch::FIGURES_PASSES:
        return {player.GetPassCount(), player.GetPassesCompleted(), player.GetPassesCredited()};
    default: {
        // Long passes: how many, how many kept, and the longest in metres.
        int nLong = 0, nKept = 0, nLongest = 0;
        for (const PLAYERTOUCH& touch : player.GetPasses()) {
            if (!CMatchPlayerAlerts::IsLongPass(touch))
                continue;
            // Length is measured over the ground, without height, in hundredths of a metre. A pass
            // going 3000 along and 4000 across is 5000 long and shows as 50 metres; fractions of a
            // metre are dropped.
            const double dx = touch.vEnd.x - touch.vStart.x, dy = touch.vEnd.y - touch.vStart.y;
            const int nLength = int(std::sqrt(dx * dx + dy * dy));
            ++nLong;
            nKept += touch.byResult != 0;
            nLongest = std::max(nLongest, nLength / 100);
        }
        return {nLong, nKept, nLongest};
    }
    }
}

bool IsGoalKind(uint8_t byKind)
{
    // An own goal counts as a goal here but belongs to the other side, so the caller has to credit
    // it there.
    return byKind == MATCHEVENT_GOAL || byKind == MATCHEVENT_PENALTY_SCORED || byKind == MATCHEVENT_OWN_GOAL;
}

}  // namespace

CClientMatch& GetMatchScreen()
{
    // One object serves the whole run of the program. The members therefore keep their values when
    // the screen closes, which lets a match in play be taken up again, and StartMatch has to reset
    // what belongs to a single match.
    static CClientMatch s_Screen;
    return s_Screen;
}

CClientMatch::CClientMatch() { m_wScreenID = SCREEN_MATCH; }

CClientMatch::~CClientMatch() = default;

bool CClientMatch::IsMatchRunning() const
{
    // A match that has ended but not been taken down still counts as running, so its figures can
    // be shown. Code that needs a match in play has to test for MATCHSTATE_STARTED as well.
    return g_MatchEngine.IsMatchBuilt() && g_MatchEngine.GetMatchState() != MATCHSTATE_NONE;
}

std::string CClientMatch::FormatScore(int nHome, int nAway, bool bTwoLegs, int nFirstLegHome, int nFirstLegAway)
{
    // The outer numbers are the totals over both legs. With 2 - 1 today after a first leg of 1 -
    // 3, today's home club has 2 + 3 = 5 and the away club 1 + 1 = 2, giving "(5)  2 -  1 (2)".
    char szText[48];
    // The first leg was played at today's away club: its away goals are
    // today's home club's.
    if (bTwoLegs)
        std::snprintf(szText, sizeof szText, "(%d) %2d - %2d (%d)", nHome + nFirstLegAway, nHome, nAway,
                      nAway + nFirstLegHome);
    else
        std::snprintf(szText, sizeof szText, "%2d - %2d", nHome, nAway);
    return szText;
}

std::string CClientMatch::FormatResultAt(const OTHERRESULT& result, int nMinute)
{
    // Counts the goals up to and including the given minute. Goals in minutes 12, 40 and 88 make 2
    // at minute 45, so the other matches' scores grow along with this one although they are
    // already decided.
    auto upTo = [nMinute](const std::vector<uint8_t>& minutes) {
        return std::count_if(minutes.begin(), minutes.end(), [nMinute](uint8_t m) { return m <= nMinute; });
    };
    char szText[160];
    // The tabs part the text into the three columns of kResultColumns. Text beyond the buffer is
    // cut off, not written past its end.
    std::snprintf(szText, sizeof szText, "%s\t%d - %d\t%s", result.Home.c_str(), int(upTo(result.HomeGoalMinutes)),
                  int(upTo(result.AwayGoalMinutes)), result.Away.c_str());
    return szText;
}

CClientMatch::STATISTICBARS CClientMatch::BarColours(uint32_t dwHomeKit, uint32_t dwAwayKit)
{
    // The kit colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000
    // is taken apart into 255, 128 and 0 before it is packed as a COLORREF.
    auto colour = [](uint32_t dwRGB) { return plat::RGB(dwRGB >> 16 & 0xFF, dwRGB >> 8 & 0xFF, dwRGB & 0xFF); };
    const COLORREF crHome = colour(dwHomeKit);
    const COLORREF crAway = colour(dwAwayKit);
    // A side's bar is its shirt, as the pitch shows it: shirts the eye
    // would mix up are told apart by the divider, not by a stranger colour.
    return {.crHome = crHome, .crAway = crAway, .bDivided = AreKitColoursClose(crHome, crAway)};
}

std::string CClientMatch::FormatCaption(const char* pszAction, const char* pszFirst, const char* pszSecond)
{
    const std::string action = pszAction ? pszAction : "";
    // An empty name is treated like a missing one, so the code below has a single case to test.
    const char* apszNames[2] = {pszFirst && *pszFirst ? pszFirst : nullptr,
                                pszSecond && *pszSecond ? pszSecond : nullptr};
    std::string caption = "  ";
    // An action that places the names itself ("%s off, %s on") takes them
    // in order; it is a language text, so no printf reads it.
    if (action.find("%s") != std::string::npos) {
        // The search resumes behind the last placeholder of the action text, so a name that itself
        // contains "%s" is never filled in again. "%s off, %s on" with Smith and no second name
        // becomes "  Smith off, ? on". A name without a placeholder is left out, and a third
        // placeholder stays as it is.
        size_t nFrom = 0;
        for (const char* pszName : apszNames) {
            const size_t nAt = action.find("%s", nFrom);
            if (nAt == std::string::npos)
                break;
            caption += action.substr(nFrom, nAt - nFrom) + (pszName ? pszName : "?");
            nFrom = nAt + 2;
        }
        return caption + action.substr(nFrom);
    }
    // Without placeholders the names go in front: Smith and Jones with "Tackle" give "  Smith -
    // Jones - Tackle", and a missing name leaves out its dash too.
    for (const char* pszName : apszNames)
        if (pszName)
            caption += std::string(pszName) + " - ";
    caption += action;
    // A kind without text leaves no dangling dash.
    if (caption.size() >= 3 && caption.compare(caption.size() - 3, 3, " - ") == 0)
        caption.resize(caption.size() - 3);
    return caption;
}

// Takes the first waiting fixture of the day and works out its clubs, match rules and first-leg
// goals, which StartMatch and the attendance then rely on. It returns false when nothing waits or
// a club is not found. In the second case the entry has already been taken from the day's list, so
// calling again does not find it.
bool CClientMatch::SetupFixture(CDatabaseHandler& database)
{
    // The screen object outlives a match, so the last fixture and its first-leg goals would
    // otherwise carry over into a match without a first leg.
    m_Fixture = MATCHDAYFIXTURE{};
    m_byFirstLegHome = m_byFirstLegAway = 0;
    MATCHDAYFIXTURE* pEntry = nullptr;
    for (MATCHDAYFIXTURE& entry : g_aMatchDayFixtures) {
        if (!entry.pFixture)
            continue;
        // A match held from another day or game is not today's to play.
        if (!CGameDay::IsMatchDayFixture(database, entry)) {
            DebugLog(0, "[CClientMatch::SetupFixture] The held fixture is not today's; dropped");
            entry = MATCHDAYFIXTURE{};
            continue;
        }
        pEntry = &entry;
        break;
    }
    if (!pEntry) {
        DebugLog(0, "[CClientMatch::SetupFixture] No fixture waits for the match screen");
        return false;
    }
    // The copy has to come first: pEntry points into the day's list, and clearing its pointer
    // would lose the fixture.
    m_Fixture = *pEntry;
    // A second match screen of the same day takes the next entry.
    pEntry->pFixture = nullptr;
    // These rules stay in force for a friendly, for a cup round that has no rules of its own and
    // for a home club without a division.
    ITEMCUPMATCHRULES rules = CUP_FRIENDLY_MATCH_RULES;
    // The fixture pointer carries no type of its own, and byKind alone says what it points to: 0
    // is a division fixture, anything else a cup fixture. The casts here and in
    // GetMatchAttendanceAsPercentage depend on that.
    if (m_Fixture.byKind == 0) {
        const auto* pFixture = static_cast<const CDivisionFixturesDatabase*>(m_Fixture.pFixture);
        m_pHomeClub = database.GetClubFromID(pFixture->GetHomeClubID());
        m_pAwayClub = database.GetClubFromID(pFixture->GetAwayClubID());
        if (m_pHomeClub && m_pHomeClub->m_pDivision)
            rules = m_pHomeClub->m_pDivision->m_MatchRules.AsMatchRules();
    } else {
        const auto* pFixture = static_cast<const CCupFixturesDatabase*>(m_Fixture.pFixture);
        m_pHomeClub = database.GetClubFromID(pFixture->GetHomeClubID());
        m_pAwayClub = database.GetClubFromID(pFixture->GetAwayClubID());
        if (!pFixture->IsFriendly())
            if (const ITEMCUPMATCHRULES* pRules =
                    database.Cups().GetCupRoundRules(database.GetCupFromCupNumber(pFixture->GetCupNumber())))
                rules = *pRules;
        const CCupFixturesDatabase* pFirstLeg = pFixture->GetOtherLeg();
        // The other leg can lie before or after this match, and the dates tell which. An earlier
        // one supplies goals; for a later one this match is itself the first leg.
        if (pFirstLeg && pFirstLeg->GetDate() < pFixture->GetDate()) {
            // Without a played first leg there is nothing to add up, so a rule set that depends on
            // it is cleared as a whole, not just by its one bit. Otherwise 255 would be taken for
            // a number of goals.
            if (pFirstLeg->GetHomeGoals() == kFirstLegUnplayed) {
                if (rules.byRules & kRulesFirstLegDecides)
                    rules.byRules = 0;
            } else {
                // Kept as the first leg's own home and away goals. Today's clubs had the opposite
                // roles then, so users of these two fields have to swap them.
                m_byFirstLegHome = pFirstLeg->GetHomeGoals();
                m_byFirstLegAway = pFirstLeg->GetAwayGoals();
            }
        } else if (pFirstLeg && (rules.byRules & kRulesFirstLegDecides)) {
            // This is the first leg: the round's tie-break rules are its
            // second leg's, as the quick result engine reads them, or a
            // level first leg went to extra time and penalties.
            rules.byRules = 0;
        }
    }
    m_Rules.abyRules[0] = rules.byRules;
    m_Rules.abyRules[1] = rules.bySubstitutions;
    m_Rules.abyRules[2] = rules.bySubstitutesNamed;
    m_Rules.abyRules[3] = rules.byByte3;
    m_Rules.byVenue = rules.byVenue;
    // The attendance and the kick-off events use both clubs without testing them, so a fixture
    // with an unknown club must stop here.
    if (!m_pHomeClub || !m_pAwayClub) {
        DebugLog(0, "[CClientMatch::SetupFixture] The fixture names a club that is not in the world");
        return false;
    }
    return true;
}

// Prepares a new match in an order that matters: the fixture supplies the clubs and rules, the
// attendance needs both, and the engine gets its settings before StartGame. The commentator and
// the event handler are made once the engine is set up, and the kick-off events need that handler.
// On false no match has been started and the screen opens without one.
bool CClientMatch::StartMatch(CDatabaseHandler& database)
{
    m_bRecorded = false;
    m_byDisplayMode = MODE_STATISTICS;
    m_byFigures = FIGURES_CONDITION;
    m_bHalted = m_bControlsHeld = false;
    auto* pGame = GetRunningGame();
    const COptions* pOptions = pGame ? &pGame->GetOptions() : nullptr;
    // The plan is chosen when the 3-D setting is 2 or no 3-D device exists; otherwise the match
    // begins with camera 0. OnInitDialog tests this again, because the setting can change while a
    // match is running.
    m_byCamera = (pGame && pGame->Get3DSetting() == 2) || !C3DEngine::Is3DAvailable() ? kPlanCamera : 0;
    m_awMarks[0] = m_awMarks[1] = 0;
    // Without a commentary volume the match takes no commentary at all.
    if (pOptions)
        g_MatchEngine.SetSoundVolumes(pOptions->m_wCommentaryVolume, pOptions->m_wAmbientVolume);
    if (!SetupFixture(database))
        return false;
    // Reads the venue rule, the fixture and the clubs, so it can only follow a successful
    // SetupFixture.
    m_byAttendancePercent = GetMatchAttendanceAsPercentage(database);
    g_MatchEngine.SetMatchType(database.GetMatchType());
    // With the line-ups shown the players walk out from the tunnel before
    // the kick-off; otherwise they start in their places.
    g_MatchEngine.SetShowLineUps(!pOptions || pOptions->m_MatchDisplayFlags[kMatchLineUpsFlag] != 0);
    // The commentary speaks the game's language, not the engine's default.
    if (pOptions)
        g_MatchEngine.SetLanguage(pOptions->GetLanguage());
    // The manager's bench orders reach the match from his tactics board.
    g_MatchEngine.SetBenchGrid(&GetPitchTacticsScreen());
    if (!g_MatchEngine.StartGame(database, m_pHomeClub->m_wClubId, m_pAwayClub->m_wClubId, 1, m_Rules,
                                 m_byAttendancePercent, nullptr)) {
        DebugLog(0, "[CClientMatch::StartMatch] The match engine cannot set the match up");
        return false;
    }
    // Together with the fixture this tells OnInitDialog later whether a match still running
    // belongs to the world now loaded.
    m_dwMatchWorldSerial = database.GetWorldSerial();
    m_bFullViewPending = false;
    g_MatchEngine.SetSpeedFactor(kShownMatchSpeed);
    // The goals are swapped on purpose: today's home club was the away club of the first leg.
    // After a first leg of 1 - 3 the engine is given 3 for the home side and 1 for the away side.
    g_MatchEngine.SetFirstLegGoals(m_byFirstLegAway, m_byFirstLegHome);
    g_MatchEngine.SetMatchState(MATCHSTATE_STARTED);
    m_pCommentator = std::make_unique<CMatchCommentator>(g_MatchEngine);
    // The engine is given a plain pointer and this screen keeps the ownership, so TakeDownMatch
    // has to detach the handler before destroying it.
    m_pHandler = std::make_unique<CMatchEventHandler>(*this);
    g_MatchEngine.SetEventReceiver(m_pHandler.get());
    // Opening the tactics board changes the current human. The index is kept here so that
    // OnDestroy can put it back once the match has ended.
    m_nSavedHuman = database.GetCurrentHumanIndex();
    m_nShownIncidents = m_nShownLines = 0;
    m_bStatisticsShown = false;
    SendKickOffEvents(database);
    return true;
}

// Returns the filled share of the ground as a number from 0 to 100. An unknown venue or a missing
// ground gives 0, so the match is then played without a crowd rather than refused.
uint8_t CClientMatch::GetMatchAttendanceAsPercentage(CDatabaseHandler& database) const
{
    // The crowd the match is played before; the gate itself is booked when
    // the match is recorded.
    const CGroundDatabase* pGround = nullptr;
    // Venue 0 is the home club's own ground. Venues 1 to 3 take the ground named in the fixture,
    // whichever of the three it is.
    if (m_Rules.byVenue == 0) {
        pGround = m_pHomeClub->GetGround();
    } else if (m_Rules.byVenue <= 3) {
        const ID_GROUND idGround =
            m_Fixture.byKind == 0 ? static_cast<const CDivisionFixturesDatabase*>(m_Fixture.pFixture)->GetGroundID()
                                  : static_cast<const CCupFixturesDatabase*>(m_Fixture.pFixture)->GetGroundID();
        pGround = database.GetGroundFromID(idGround);
    } else {
        DebugLog(0, "[CClientMatch::GetMatchAttendanceAsPercentage] Unknown rules venue");
        return 0;
    }
    if (!pGround) {
        DebugLog(0, "[CClientMatch::GetMatchAttendanceAsPercentage] Unable to find Ground!");
        return 0;
    }
    const int nKind = m_Fixture.byKind == 0
                          ? MATCHKIND_LEAGUE
                          : GetCupMatchKind(static_cast<const CCupFixturesDatabase*>(m_Fixture.pFixture)->GetCupNumber());
    const int nAttendance =
        pGround->CalculateAttendance(CClubBooks::Of(*m_pHomeClub).GetAttendanceFactor(m_pAwayClub, nKind));
    // The limit is applied before the value is narrowed to a byte: 300 would otherwise wrap round
    // to 44.
    return uint8_t(std::clamp(pGround->GetAttendancePercentage(nAttendance), 0, 100));
}

// Describes the setting of the match through events made here and given straight to the handler,
// without passing through the engine's event receiver. They take the same path into the commentary
// as events of play. The handler must already exist.
void CClientMatch::SendKickOffEvents(CDatabaseHandler& database)
{
    auto send = [this](uint8_t byEvent, uint8_t byDetail) {
        ITEMMATCHEVENTINFORMATION& event = g_MatchEngine.GetEventRecord();
        // The engine's single event record is reused, so it is emptied first or fields of the
        // event before would remain in this one.
        event = ITEMMATCHEVENTINFORMATION{};
        event.dwMatchTime = g_MatchEngine.GetEngineClock();
        event.dwGameTime = g_MatchEngine.GetMatchTime();
        event.byEvent = byEvent;
        event.byDetail = byDetail;
        m_pHandler->OnMatchEvent(event);
    };
    send(1, database.GetGameDate().GetDayOfWeek() == 6 ? 1 : 0);
    // A fan confidence from 25 to 75 sends nothing; 76 and more sends detail 1, 24 and less sends
    // detail 0.
    if (m_pHomeClub->m_nFanConfidence >= 76)
        send(0, 1);
    else if (m_pHomeClub->m_nFanConfidence < 25)
        send(0, 0);
    send(2, g_MatchEngine.Camera().GetConditionsCode(m_pHomeClub));
    // The remainder is above 70 in 29 cases of 100. Even then a pitch condition from 30 to 90 is
    // passed over, so only a very good or a very poor pitch gets an event.
    if (std::rand() % 100 > 70) {
        if (m_pHomeClub->m_byPitchCondition >= 91)
            send(34, 3);
        else if (m_pHomeClub->m_byPitchCondition < 30)
            send(34, 4);
    }
}

// Opens the screen for a new match as well as for the return to one in play. The match is settled
// before the controls are built and the camera is set, because the lists, the camera and the title
// bar all depend on it. With match type 0 nothing is shown for long: the match is played through
// and recorded before this method returns.
bool CClientMatch::OnInitDialog()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (auto* pGame = GetRunningGame())
        pGame->GetScreenHistory().ClearScreenHistory();
    SetBackgroundBitmap("bgMain.bmp");
    ConstructScreen();
    const bool bResult = CGameClient::OnInitDialog();
    // Neither value can be a real score or second, so the first frame draws both labels.
    m_dwShownScore = m_dwShownSecond = 0xFFFFFFFF;
    m_nResultsMinute = -1;
    m_bStatisticsShown = false;
    // The view's surface is made anew at every opening and holds no picture yet. Clearing
    // m_bViewDrawn makes DrawView render one frame even when the match is halted.
    m_pView = std::make_unique<CXSurface>();
    m_pView->Create(kViewWidth, kViewHeight, true, false);
    m_bViewDrawn = false;
    m_ViewPacer.Reset();
    const bool bShown = pDatabase && pDatabase->GetMatchType() != 0;
    // The view's device: the game's when it has one, else one for the view.
    m_bOwn3D = false;
    if (bShown && !C3DEngine::Is3DAvailable() && m_pView->m_pSurface)
        m_bOwn3D = C3DEngine::SetupStatics(m_pView->m_pSurface, C3DEngine::DEVICE_ZBUFFER);

    // The old match must be taken down before StartMatch runs, because both use the one global
    // engine. The serial tells worlds apart and the fixture test tells days apart; a match has to
    // pass both to be continued.
    bool bStarted = IsMatchRunning();
    // A match left running is taken up again only on its own day: one from
    // another day or game is dropped unplayed, and today's held match, if
    // any, starts instead.
    if (bStarted && !(pDatabase && pDatabase->GetWorldSerial() == m_dwMatchWorldSerial &&
                      CGameDay::IsMatchDayFixture(*pDatabase, m_Fixture))) {
        DebugLog(0, "[CClientMatch::OnInitDialog] The running match is not today's; dropped");
        TakeDownMatch();
        bStarted = false;
    }
    if (!bStarted && pDatabase)
        bStarted = StartMatch(*pDatabase);
    // SetDisplayMode below finds the controls by their IDs to show or hide them, so they have to
    // exist by then.
    BuildControls();
    if (bStarted) {
        g_MatchEngine.Enable3DDevice();
        g_MatchEngine.SetViewport(0, 0, kViewWidth, kViewHeight);
        // The 3-D settings may have asked for the plan since the match began.
        auto* pGame = GetRunningGame();
        if (!C3DEngine::Is3DAvailable() || (pGame && pGame->Get3DSetting() == 2))
            m_byCamera = kPlanCamera;
        // Needed even if the camera has not changed, since this call also gives the engine its
        // camera mode and the radar's rectangle.
        SetCamera(m_byCamera);
        // OnDestroy empties these results, so they are collected again on a return too. This must
        // come before FillTitleBarLists, which offers the results mode only when there are some.
        if (pDatabase)
            FillLatestResults(*pDatabase);
    }
    // The lists have just been built and are empty. Counting from nought puts the earlier
    // incidents and commentary of a resumed match back into them.
    m_nShownIncidents = m_nShownLines = 0;
    FillTitleBarLists();
    if (g_pNavigationBar) {
        g_pNavigationBar->EndProgress();
        g_pNavigationBar->ShowMessage("");
        g_pNavigationBar->SetMode(3);
        if (bStarted) {
            g_pNavigationBar->SetMatchControls(this);
            g_MatchEngine.SetViewListener(&CClientMatch::OnEngineViewChanged, this);
            if (auto* pGame = GetRunningGame())
                pGame->SetMatchVolumeHook([](uint32_t dwChannel, uint32_t dwVolume) {
                    // Channel 3 sets the commentary and channel 2 the ambient sound; the other
                    // volume is passed on as it stands. Values above 65535 are cut to that, since
                    // a plain cast would turn 65536 into silence.
                    const uint16_t wVolume = uint16_t(std::min<uint32_t>(dwVolume, 0xFFFF));
                    g_MatchEngine.ApplySoundVolumes(dwChannel == 3 ? wVolume : g_MatchEngine.GetCommentaryVolume(),
                                                    dwChannel == 2 ? wVolume : g_MatchEngine.GetAmbientVolume());
                });
            RefreshMatchControls();
            ShowPeriodProgress(true);
        }
    }
    SetContinueIcon();
    // Hides the controls of the other modes, which BuildControls has just created along with the
    // rest, and fills the panel of the current one.
    SetDisplayMode(m_byDisplayMode);
    // Back from the full view at half time: the tactics board.
    if (bStarted)
        OpenPendingTactics();
    if (!bStarted) {
        // Nothing to play: the day goes on.
        DebugLog(0, "[CClientMatch::OnInitDialog] No match to show");
        return bResult;
    }
    // A match of type 0 is not watched: EndMatch plays it through, records it and continues the
    // game at once.
    if (pDatabase && pDatabase->GetMatchType() == 0)
        EndMatch();
    return bResult;
}

void CClientMatch::ConstructScreen() { MakeOwnBackground(); }

// Creates the controls of every display mode together, several of them in the same place.
// SetDisplayMode decides which are visible, so nothing needs to be created or destroyed during the
// match.
void CClientMatch::BuildControls()
{
    auto* pCaption = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, kViewX, 12, kViewWidth, 16, ID_CAPTION,
                                                           nullptr));
    // The labels that change during the match wipe their old text first.
    if (pCaption) {
        pCaption->m_bClearBackground = 1;
        pCaption->SetText(" ");
    }
    if (auto* p = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, kSidePlan.nLeft, 10, 150, 18, ID_SCORE,
                                                        nullptr))) {
        p->m_bClearBackground = 1;
        p->SetText(" ");
    }
    if (auto* p = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, kSidePlan.nLeft + 160, 10, 60, 18,
                                                        ID_CLOCK, nullptr))) {
        p->m_bClearBackground = 1;
        p->SetText(" ");
    }
    // The IDs run on without a gap, first the home values from top to bottom, then the away
    // values. The remainder gives the row, and DrawStatistics finds the away value of row r at r +
    // kStatisticRows.
    for (int i = 0; i < 2 * kStatisticRows; ++i) {
        const int x = i < kStatisticRows ? kHomeValueX : kAwayValueX;
        const int y = kRowsY + (i % kStatisticRows) * kRowStep;
        if (auto* p = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, x, y, kValueWidth, 17,
                                                            ID_FIRST_HOME_STATISTIC + uint32_t(i), nullptr))) {
            p->m_bClearBackground = 1;
            // "100%" fits the painted box only in the tiny font.
            p->m_hFont = g_hTinyFont;
        }
    }
    struct ListPlace {
        uint32_t dwID;
        int nLeft, nTop, nRight, nBottom;
        uint32_t dwBar, dwUp, dwDown;
    };
    // The last three numbers are the IDs of the scroll bar and its two buttons; a nought leaves
    // the list without a bar. A bar takes the 16 pixels to the right of its list, which for lists
    // ending at 616 means up to 632.
    const ListPlace places[] = {
        {ID_HOME_INCIDENTS, 8, 316, 178, 492, 0, 0, 0},
        {ID_AWAY_INCIDENTS, 446, 316, 616, 492, 0, 0, 0},
        {ID_RESULTS, 8, 316, 616, 476, 901, 885, 886},
        {ID_HOME_PLAYERS, kHomePlayersLeft, 316, 284, 492, 902, 887, 888},
        {ID_AWAY_PLAYERS, kAwayPlayersLeft, 316, 616, 492, 903, 889, 890},
        {ID_COMMENTARY, 8, 300, 616, 492, 904, 891, 892},
    };
    for (const ListPlace& place : places) {
        CXScrollBar* pBar = nullptr;
        // The bar is made before its list because the list is given the bar when it is set up.
        if (place.dwBar) {
            pBar = static_cast<CXScrollBar*>(
                AddControl(XCONTROL_SCROLLBAR, place.nRight, place.nTop, place.nRight + 16, place.nBottom, place.dwBar,
                           nullptr));
            if (pBar)
                pBar->Create(place.dwUp, place.dwDown, 16, false, 0);
        }
        auto* pList = static_cast<CXListBox*>(
            AddControl(XCONTROL_LISTBOX, place.nLeft, place.nTop, place.nRight, place.nBottom, place.dwID, nullptr));
        if (!pList)
            continue;
        const LISTCOLUMN* pColumns = place.dwID == ID_RESULTS ? kResultColumns
                                     : place.dwID == ID_HOME_PLAYERS || place.dwID == ID_AWAY_PLAYERS ? kPlayerColumns
                                                                                                       : nullptr;
        // A double click on a player opens his details.
        const uint8_t byStyle = pColumns == kPlayerColumns
                                    ? LISTSTYLE_NOTIFY_SELECTION | LISTSTYLE_NOTIFY_DOUBLE_CLICK
                                    : LISTSTYLE_NOTIFY_SELECTION;
        pList->SetUp(kRowHeight, kListIndent, g_hSmallFont, byStyle, true, pBar, pColumns != nullptr, nullptr, false, 0,
                     place.dwID == ID_COMMENTARY, false, false);
        if (pColumns)
            pList->SetUpColumns(place.nLeft, place.nTop, place.nRight, place.nBottom, pColumns, false, false,
                                place.nBottom - place.nTop, false);
        pList->SetAutoRedraw(true);
    }
}

// Fills the three selectors of the title bar and greys out choices that cannot be made now. The
// three arrays belong together by position: selector, text set, number of rows and current choice
// of one list have the same index.
void CClientMatch::FillTitleBarLists()
{
    if (!g_pTitlebar)
        return;
    g_pTitlebar->SetMode(3);
    const int aSelectors[] = {15, 16, 26};
    const int aSets[] = {kModeSet, kFiguresSet, kCameraSet};
    const int aCounts[] = {MODE_COUNT, FIGURES_COUNT, kCameraCount};
    const uint8_t aSelected[] = {m_byDisplayMode, m_byFigures, m_byCamera};
    for (int k = 0; k < 3; ++k) {
        CXComboBox* pBox = g_pTitlebar->GetSelector(aSelectors[k]);
        if (!pBox)
            continue;
        pBox->ResetContent();
        // The row's number is stored with its text, and OnSelChange reads that number back as the
        // choice instead of relying on the row's position.
        for (int i = 0; i < aCounts[k]; ++i)
            pBox->SetItemData(pBox->AddString(kWhite, "%s", GetTableTextOrEmpty(aSets[k], i)), uint32_t(i));
        pBox->SetSelection(aSelected[k]);
    }
    if (CXComboBox* pModes = g_pTitlebar->GetSelector(15)) {
        const CDatabaseHandler* pDatabase = GetLoadedDatabase();
        // A club counts as human when some slot's manager has this very club object. Without a
        // database or a club the answer is no.
        auto isHuman = [pDatabase](const CClubDatabase* pClub) {
            for (int nSlot = 0; pDatabase && pClub && nSlot < HUMAN_SLOTS; ++nSlot)
                if (const CSaveGame* pHuman = pDatabase->GetHumanSlot(nSlot); pHuman && pHuman->GetClub() == pClub)
                    return true;
            return false;
        };
        // Tactics are offered for a club with a human manager while a match is running. The full
        // view also needs a 3-D device, a shown match and one that is not halted.
        pModes->EnableRow(MODE_RESULTS, !m_Results.empty());
        pModes->EnableRow(MODE_HOME_TACTICS, IsMatchRunning() && isHuman(m_pHomeClub));
        pModes->EnableRow(MODE_AWAY_TACTICS, IsMatchRunning() && isHuman(m_pAwayClub));
        pModes->EnableRow(MODE_FULL_VIEW, IsMatchRunning() && !m_bHalted && C3DEngine::Is3DAvailable() &&
                                              pDatabase && pDatabase->GetMatchType() != 0);
    }
    // The camera choice is kept to the plan without 3-D.
    if (CXComboBox* pCameras = g_pTitlebar->GetSelector(26))
        for (int i = 0; i < kCameraCount; ++i)
            pCameras->EnableRow(i, C3DEngine::Is3DAvailable() || i == kPlanCamera);
}

void CClientMatch::SetContinueIcon()
{
    // The screen that follows is read from the front of the client list but not removed. With an
    // empty list the button keeps its present look.
    if (!g_pNavigationBar || g_ClientList.empty())
        return;
    const CXClient* pNext = g_ClientList.front().pClient;
    if (pNext == this)
        g_pNavigationBar->SetContinueButton(CGameNavigationBar::LOOK_GO_ON);
    else if (pNext == GetScreenObject(SCREEN_TABLES_FIXTURES) || pNext == GetScreenObject(SCREEN_TABLES_CUP))
        g_pNavigationBar->SetContinueButton(CGameNavigationBar::LOOK_MATCH);
    else
        DebugLog(0, "[CClientMatch::DisplayDetails] Unknown next screen for continue icon!");
}

// Collects the day's other matches that already have a result, with the goal minutes of each side,
// so that RefreshResults can let their scores grow with the clock. Matches involving a human
// manager's club are left out. Both clubs of this match must be known before the call.
void CClientMatch::FillLatestResults(CDatabaseHandler& database)
{
    m_Results.clear();
    const CDate today = database.GetGameDate();
    auto isHuman = [&database](ID_CLUB idClub) {
        for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
            if (const CSaveGame* pHuman = database.GetHumanSlot(nSlot);
                pHuman && pHuman->GetClub() && pHuman->GetClub()->m_wClubId == idClub)
                return true;
        return false;
    };
    auto add = [&](ID_CLUB idHome, ID_CLUB idAway, uint32_t dwMatchID) {
        const CClubDatabase* pHome = database.GetClubFromID(idHome);
        const CClubDatabase* pAway = database.GetClubFromID(idAway);
        MATCHHISTORYHEADER header;
        MATCHRECORDBODY body;
        // The record is looked up last, after the cheaper tests. A match without a stored record
        // is skipped, as there would be no goal minutes to show.
        if (!pHome || !pAway || isHuman(idHome) || isHuman(idAway) || !database.FindMatchRecord(header, &body, dwMatchID))
            return;
        OTHERRESULT result{pHome->GetName(), pAway->GetName(), {}, {}};
        // An own goal counts for the other side.
        for (const MATCHEVENT& event : body.HomeEvents)
            if (IsGoalKind(event.byKind))
                (event.byKind == MATCHEVENT_OWN_GOAL ? result.AwayGoalMinutes : result.HomeGoalMinutes)
                    .push_back(event.byMinute);
        for (const MATCHEVENT& event : body.AwayEvents)
            if (IsGoalKind(event.byKind))
                (event.byKind == MATCHEVENT_OWN_GOAL ? result.HomeGoalMinutes : result.AwayGoalMinutes)
                    .push_back(event.byMinute);
        m_Results.push_back(std::move(result));
    };
    // Today's matches of the countries of the two clubs, their own cups' ties
    // among them, and today's European ties.
    for (const CClubDatabase* pClub : {m_pHomeClub, m_pAwayClub}) {
        const CCountryDatabase* pCountry = pClub ? pClub->GetCountry() : nullptr;
        // When both clubs come from the same country, the second pass is skipped; otherwise every
        // match of that country would be listed twice.
        if (!pCountry || (pClub == m_pAwayClub && m_pHomeClub && m_pHomeClub->GetCountry() == pCountry))
            continue;
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CDivisionFixturesDatabase* p : pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
                if (p->GetDate() == today && p->IsPlayed())
                    add(p->GetHomeClubID(), p->GetAwayClubID(), p->GetFixtureID());
        for (const CCupFixturesDatabase* p : pCountry->GetCupFixtures().Items<CCupFixturesDatabase>())
            if (p->GetDate() == today && p->IsPlayed())
                add(p->GetHomeClubID(), p->GetAwayClubID(), p->GetFixtureID());
    }
    // The world's own cup fixtures are tested by their goals instead of IsPlayed: 255 means not
    // yet played. Friendlies are left out here.
    for (const CCupFixturesDatabase* p : database.GetCupFixtures().Items<CCupFixturesDatabase>())
        if (p->GetDate() == today && p->GetHomeGoals() != kFirstLegUnplayed && !p->IsFriendly())
            add(p->GetHomeClubID(), p->GetAwayClubID(), p->GetFixtureID());
}

// Switches the lower panel, or leaves for another screen when a tactics board or the full view is
// chosen. Those choices do not change m_byDisplayMode, so the player finds the former panel on
// returning. Calling it with the current mode redraws the panel completely, which the change of
// figures makes use of.
void CClientMatch::SetDisplayMode(uint8_t byMode)
{
    if (byMode == MODE_HOME_TACTICS || byMode == MODE_AWAY_TACTICS) {
        CDatabaseHandler* pDatabase = GetLoadedDatabase();
        const CClubDatabase* pClub = byMode == MODE_HOME_TACTICS ? m_pHomeClub : m_pAwayClub;
        // The manager of the chosen club becomes the current human before the tactics board opens,
        // so with several managers the right one is current there. If no slot has that club,
        // nothing happens.
        for (int nSlot = 0; pDatabase && pClub && nSlot < HUMAN_SLOTS; ++nSlot)
            if (const CSaveGame* pHuman = pDatabase->GetHumanSlot(nSlot); pHuman && pHuman->GetClub() == pClub) {
                pDatabase->SetCurrentHumanIndex(uint8_t(nSlot));
                if (g_pNavigationBar)
                    g_pNavigationBar->SetNextClient(GetScreenObject(SCREEN_PITCH_TACTICS), 0);
                return;
            }
        return;
    }
    if (byMode == MODE_FULL_VIEW) {
        OpenFullView();
        return;
    }
    if (byMode >= MODE_HOME_TACTICS)
        return;
    m_byDisplayMode = byMode;
    if (g_pTitlebar) {
        if (byMode == MODE_PLAYERS)
            g_pTitlebar->SetSelectors({16, 15, 26});
        else
            g_pTitlebar->SetSelectors({15, 26});
    }
    // The bars and headings are painted into the screen's own background, so they would shine
    // through under the next mode. The background is renewed first and then copied over the whole
    // screen.
    ResetOwnBackground();
    RestoreBackground(0, 0, Width(), Height());
    m_ViewPacer.Reset();
    auto show = [this](uint32_t dwID, bool bShown) {
        if (CXControl* p = FindControl(dwID))
            p->Show(bShown, false);
    };
    show(ID_HOME_INCIDENTS, byMode == MODE_STATISTICS);
    show(ID_AWAY_INCIDENTS, byMode == MODE_STATISTICS);
    for (int i = 0; i < 2 * kStatisticRows; ++i)
        show(ID_FIRST_HOME_STATISTIC + uint32_t(i), byMode == MODE_STATISTICS);
    show(ID_HOME_PLAYERS, byMode == MODE_PLAYERS);
    show(ID_AWAY_PLAYERS, byMode == MODE_PLAYERS);
    // A scroll bar is a control of its own and does not follow its list, so 901 to 904 are shown
    // and hidden beside the lists they belong to.
    show(902, byMode == MODE_PLAYERS);
    show(903, byMode == MODE_PLAYERS);
    show(ID_COMMENTARY, byMode == MODE_COMMENTARY);
    show(904, byMode == MODE_COMMENTARY);
    show(ID_RESULTS, byMode == MODE_RESULTS);
    show(901, byMode == MODE_RESULTS);
    // The whole screen has just been wiped. Without these resets the clock, score, bars and
    // results would count as already shown and stay blank until their values changed.
    m_bStatisticsShown = false;
    m_nResultsMinute = -1;
    m_dwShownScore = m_dwShownSecond = 0xFFFFFFFF;
    m_bForceCaption = true;
    // Has to follow the renewal of the background, which would wipe headings painted earlier.
    if (byMode == MODE_PLAYERS)
        DrawPlayerHeadings();
    RefreshModePanel(true);
}

// Sets the camera and everything that depends on it. Without 3-D any request becomes the plan, and
// an unknown number becomes camera 0, so callers should read m_byCamera afterwards to learn what
// they got. The choice is remembered even when no match is running.
void CClientMatch::SetCamera(uint8_t byCamera)
{
    if (!C3DEngine::Is3DAvailable())
        byCamera = kPlanCamera;
    m_byCamera = byCamera < kCameraCount ? byCamera : 0;
    if (!IsMatchRunning())
        return;
    if (m_byCamera == kPlanCamera) {
        g_MatchEngine.SetCameraMode(CMatchEngine::CAMERA_NO_3D);
        // The radar's rectangle has to change with the camera: the full plan is drawn into the
        // view's surface, the side plan straight onto the screen.
        g_MatchEngine.SetRadarRect(kFullPlan);
    } else {
        g_MatchEngine.SetCameraMode(CMatchEngine::CAMERA_ORBIT);
        g_MatchEngine.Camera().SelectCameraView(m_byCamera);
        g_MatchEngine.SetRadarRect(kSidePlan);
    }
    g_MatchEngine.UpdateFog();
    ResetOwnBackground();
    RestoreBackground(0, 0, Width(), kRowsY - 4);
    m_ViewPacer.Reset();
    // Score and clock stand in the area just wiped, so they must be drawn again.
    m_dwShownScore = m_dwShownSecond = 0xFFFFFFFF;
}

// Called each frame with false, when a panel updates only what has changed, and with true after a
// wipe. Any mode not named here shows the results.
void CClientMatch::RefreshModePanel(bool bRebuild)
{
    if (!IsMatchRunning())
        return;
    switch (m_byDisplayMode) {
    case MODE_STATISTICS:
        DrawStatistics(bRebuild);
        RefreshIncidents();
        break;
    case MODE_PLAYERS: RefreshPlayers(bRebuild); break;
    case MODE_COMMENTARY: RefreshCommentary(); break;
    default: RefreshResults(bRebuild); break;
    }
}

// Shows each statistic as two numbers with a bar divided between them. The current values are
// compared with those shown last, so an unchanged frame costs no drawing. bForce is needed once
// the background has been wiped, since equal values would otherwise leave it empty.
void CClientMatch::DrawStatistics(bool bForce)
{
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface)
        return;
    // The home values fill the first half and the away values the second, in the same order as the
    // control IDs.
    std::array<uint8_t, 2 * kStatisticRows> values{};
    for (int r = 0; r < kStatisticRows; ++r)
        ReadStatistic(r, values[size_t(r)], values[size_t(r + kStatisticRows)]);
    if (!bForce && m_bStatisticsShown && values == m_abyShownStatistics)
        return;
    m_abyShownStatistics = values;
    m_bStatisticsShown = true;
    const CMatchClub* pHome = g_MatchEngine.GetHomeClub();
    const CMatchClub* pAway = g_MatchEngine.GetAwayClub();
    const STATISTICBARS bars = pHome && pAway ? BarColours(pHome->GetKitColour(), pAway->GetKitColour())
                                              : STATISTICBARS{.crHome = kHomeBar, .crAway = kAwayBar};
    plat::DeviceContext dc(m_pBackground->m_pSurface);
    dc.selectFont(g_hSmallFont);
    dc.setBkMode(plat::TRANSPARENT);
    for (int r = 0; r < kStatisticRows; ++r) {
        const int nHome = values[size_t(r)], nAway = values[size_t(r + kStatisticRows)];
        // The first two rows are percentages and get a percent sign.
        const bool bShare = r < 2;
        if (auto* p = static_cast<CXStatic*>(FindControl(ID_FIRST_HOME_STATISTIC + uint32_t(r))))
            bShare ? p->SetText("%d%%", nHome) : p->SetText("%d", nHome);
        if (auto* p = static_cast<CXStatic*>(FindControl(ID_FIRST_HOME_STATISTIC + uint32_t(r + kStatisticRows))))
            bShare ? p->SetText("%d%%", nAway) : p->SetText("%d", nAway);
        // The bar split by the pair, even when both are nought.
        const int y = kRowsY + r * kRowStep;
        // The home part is its share of the sum: 3 against 1 gives 168 * 3 / 4 = 126 pixels for
        // home and 42 for away. With 0 against 5 the whole bar is the away side's. Two noughts
        // would divide by zero, so the bar is then split in halves of 84.
        const int nSplit = nHome + nAway > 0 ? kBarWidth * nHome / (nHome + nAway) : kBarWidth / 2;
        m_pBackground->FillGradient(kBarX, y, nSplit, kBarHeight, bars.crHome, bars.crHome);
        m_pBackground->FillGradient(kBarX + nSplit, y, kBarWidth - nSplit, kBarHeight, bars.crAway, bars.crAway);
        // No divider is drawn when one side fills the whole bar, as there is no border to mark.
        if (bars.bDivided && nSplit > 0 && nSplit < kBarWidth)
            m_pBackground->FillGradient(kBarX + nSplit - kDividerWidth / 2, y, kDividerWidth, kBarHeight, kBarTextEdge,
                                        kBarTextEdge);
        // Outlined: a white or yellow shirt's bar would swallow plain white.
        DrawOutlinedTextCentredF(&dc, kBarX, y, kBarX + kBarWidth, y + kBarHeight, kWhite, kBarTextEdge, "%s",
                                 GetTableTextOrEmpty(kStatisticSet, r));
        // The bar was painted into the background; this brings its area onto the screen.
        RestoreBackground(kBarX, y, kBarWidth, kBarHeight);
    }
}

void CClientMatch::RefreshIncidents()
{
    if (!m_pHandler)
        return;
    const std::vector<ITEMINCIDENTINFORMATION>& incidents = m_pHandler->GetIncidents();
    // A count of nought means a new or reopened screen, so any old rows go before the list is
    // built up from the first incident.
    if (m_nShownIncidents == 0)
        for (uint32_t dwID : {ID_HOME_INCIDENTS, ID_AWAY_INCIDENTS})
            if (CXListBox* p = GetList(dwID))
                p->ResetContent();
    // The handler keeps the complete list and the count remembers how far it has been shown, so
    // only new incidents are added. One without a player is passed over but still counted, and is
    // not tried again.
    for (; m_nShownIncidents < incidents.size(); ++m_nShownIncidents) {
        const ITEMINCIDENTINFORMATION& incident = incidents[m_nShownIncidents];
        CXListBox* pList = GetList(incident.byHomeSide ? ID_HOME_INCIDENTS : ID_AWAY_INCIDENTS);
        if (!pList || !incident.pPlayer)
            continue;
        pList->AddString(kWhite, "%02d %s %s", incident.byMinute, incident.pPlayer->GetShortName(),
                         GetTableTextOrEmpty(kIncidentSet, incident.byKind));
    }
}

// Gives the left and right edge of each heading, measured from the left of its list, so one result
// serves both lists. For the number column the right edge is 26 - 2 - 3 = 21 and the heading ends
// there. For the name column the left edge is 6 + 32 + 2 = 40. Without a font every width is
// nought.
std::array<std::pair<int, int>, 5> CClientMatch::PlayerHeadingSpans(uint8_t byFigures, plat::Font* pFont)
{
    std::array<std::pair<int, int>, 5> spans{};
    for (int c = 0; c < 5; ++c) {
        const LISTCOLUMN& column = kPlayerColumns[c];
        const char* pszText = GetTableTextOrEmpty(kHeadingSet, PlayerHeadingItem(c, byFigures));
        const int nWidth = pFont ? pFont->textWidth(pszText, static_cast<int>(std::strlen(pszText))) : 0;
        // Over the list's text: it indents left-aligned cells and sets
        // right-aligned ones a little in from the column's margin.
        if (column.byAlignment == LISTALIGN_RIGHT) {
            const int nRight = column.nRight - column.nTextMargin - kListRightInset;
            spans[static_cast<size_t>(c)] = {nRight - nWidth, nRight};
        } else {
            const int nLeft = kListIndent + column.nLeft + column.nTextMargin;
            spans[static_cast<size_t>(c)] = {nLeft, nLeft + nWidth};
        }
    }
    return spans;
}

void CClientMatch::DrawPlayerHeadings()
{
    if (!m_pBackground || !m_pBackground->m_pSurface)
        return;
    // Painted into the background, so the headings survive when controls or the view restore parts
    // of it. They last until the background is renewed, after which SetDisplayMode has to call
    // this again.
    plat::DeviceContext dc(m_pBackground->m_pSurface);
    dc.selectFont(g_hTinyFont);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(kWhite);
    dc.setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    const auto spans = PlayerHeadingSpans(m_byFigures, g_hTinyFont);
    for (const int nListLeft : {kHomePlayersLeft, kAwayPlayersLeft})
        for (int c = 0; c < 5; ++c) {
            dc.textOut(nListLeft + spans[static_cast<size_t>(c)].first, kHeadingY,
                       GetTableTextOrEmpty(kHeadingSet, PlayerHeadingItem(c, m_byFigures)));
        }
    RestoreBackground(0, kHeadingY, Width(), kRowHeight);
}

// Keeps a row for each player on the pitch and rewrites it when one of his figures changes.
// bRebuild starts the rows afresh. The rows follow the slots of the club, which is what lets a row
// number be used for marks and for the player details.
void CClientMatch::RefreshPlayers(bool bRebuild)
{
    const CMatchClub* apClubs[2] = {g_MatchEngine.GetHomeClub(), g_MatchEngine.GetAwayClub()};
    for (int s = 0; s < 2; ++s) {
        CXListBox* pList = GetList(s == 0 ? ID_HOME_PLAYERS : ID_AWAY_PLAYERS);
        if (!pList || !apClubs[s])
            continue;
        // The shown figures are stored at s * 11 + i, so a twelfth player of the home side would
        // run into the away side's part.
        const int nOnPitch = std::min(apClubs[s]->GetOnPitchCount(), 11);
        // A change in the number of players, after a sending-off for example, makes the rows
        // invalid. The empty rows are added first because SetRowText fills rows that already
        // exist. The remembered figures of both sides are cleared, which costs the other side no
        // more than one needless rewrite.
        if (bRebuild || pList->GetCount() != nOnPitch) {
            pList->ResetContent();
            for (int i = 0; i < nOnPitch; ++i)
                pList->AddString(kWhite, " ");
            for (auto& figures : m_anShownFigures)
                figures = {-1, -1, -1};
        }
        for (int i = 0; i < nOnPitch; ++i) {
            const CMatchPlayer* p = apClubs[s]->GetSlot(i);
            if (!p || !p->GetRecord())
                continue;
            const std::array<int, 3> figures = Figures(*p, m_byFigures);
            std::array<int, 3>& shown = m_anShownFigures[size_t(s * 11 + i)];
            if (figures == shown && !bRebuild)
                continue;
            shown = figures;
            const CPlayerDatabase* pRecord = p->GetRecord();
            // A squad number of 0 means none was given; the player's place in the squad, counted
            // from 1, stands in for it.
            const int nNumber = pRecord->m_bySquadNumber ? pRecord->m_bySquadNumber : p->GetSquadPosition() + 1;
            char szRow[128];
            std::snprintf(szRow, sizeof szRow, "%d\t%s\t%d\t%d\t%d", nNumber, pRecord->GetShortName(), figures[0],
                          figures[1], figures[2]);
            pList->SetRowText(i, szRow);
        }
        // Colours are set apart from the texts and on every pass, because rebuilt rows start white
        // and the text loop skips players whose figures have not changed.
        for (int i = 0; i < nOnPitch; ++i)
            pList->SetRowColour(i, IsMarked(s, i) ? kMarkedRow : kWhite);
        pList->Redraw();
    }
}

void CClientMatch::RefreshCommentary()
{
    CXListBox* pList = GetList(ID_COMMENTARY);
    if (!pList || !m_pCommentator)
        return;
    const std::vector<MATCHCOMMENTARYTEXT>& lines = m_pCommentator->GetLines();
    // More lines shown than exist, or an empty list, means the count no longer fits the list, so
    // it is filled again from the first line.
    if (m_nShownLines > lines.size() || pList->GetCount() == 0)
        m_nShownLines = 0, pList->ResetContent();
    for (; m_nShownLines < lines.size(); ++m_nShownLines)
        pList->AddWrappedString(
            (std::string(lines[m_nShownLines].byMinute < 10 ? "0" : "") + std::to_string(lines[m_nShownLines].byMinute) +
             " : " + lines[m_nShownLines].Text)
                .c_str(),
            kCommentaryColour, g_hSmallFont, LISTALIGN_LEFT);
}

// The results are rebuilt once per minute of the match: a match time of 2,730,000 milliseconds is
// minute 45, and nothing changes again before 2,760,000. The value -1 stored on opening matches no
// minute and so forces the first filling.
void CClientMatch::RefreshResults(bool bForce)
{
    CXListBox* pList = GetList(ID_RESULTS);
    const int nMinute = int(g_MatchEngine.GetMatchTime() / kMinute);
    if (!pList || (!bForce && nMinute == m_nResultsMinute))
        return;
    m_nResultsMinute = nMinute;
    pList->ResetContent();
    for (const OTHERRESULT& result : m_Results)
        pList->AddString(kWhite, "%s", FormatResultAt(result, nMinute).c_str());
    pList->Redraw();
}

void CClientMatch::AddToCommentary(const ITEMMATCHEVENTINFORMATION& event)
{
    if (m_pCommentator)
        m_pCommentator->AddToCommentary(event);
}

void CClientMatch::QueueCrowdSound(int nCategory, uint32_t dwDelay)
{
    g_MatchEngine.Crowd().QueueCrowdSound(nCategory, dwDelay);
}
void CClientMatch::PlayCrowdSound(int nCategory)
{
    g_MatchEngine.Crowd().PlayCrowdSound(nCategory);
}
void CClientMatch::UpdateCrowdMood(CMatchClub* pClub, int nCode)
{
    g_MatchEngine.Crowd().UpdateCrowdMood(pClub, nCode);
}
void CClientMatch::PlayCrowdReaction(CMatchClub* pClub, int nCode)
{
    g_MatchEngine.Crowd().PlayCrowdReaction(pClub, nCode);
}
// Nothing to do at this moment: RefreshIncidents picks new incidents up from the handler's list
// when the statistics are shown.
void CClientMatch::ShowIncident(const ITEMINCIDENTINFORMATION&) {}

// Draws the grass and lines, then the players' dots, then the lines of marked players, so that
// each lies on top of the one before. It uses the radar rectangle last set by SetCamera, so the
// target must be the surface that rectangle is meant for.
void CClientMatch::DrawRadarPlan(plat::Surface& target) const
{
    plat::DeviceContext dc(&target);
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, xm = 0, ym = 0;
    // The corners and the centre go through the same conversion as the radar's points, so the
    // lines fit the dots in either rectangle.
    g_MatchEngine.Markers().RadarPoint(CVector(0, 0, 0), x0, y0);
    g_MatchEngine.Markers().RadarPoint(CVector(PITCH_LENGTH, PITCH_WIDTH, 0), x1, y1);
    g_MatchEngine.Markers().RadarPoint(CVector(PITCH_LENGTH / 2, PITCH_WIDTH / 2, 0), xm, ym);
    // The conversion may turn an axis round, so the smaller and larger values are sorted out
    // instead of assuming which corner lies left or on top.
    const int32_t nLeft = std::min(x0, x1), nRight = std::max(x0, x1), nTop = std::min(y0, y1),
                  nBottom = std::max(y0, y1);
    std::unique_ptr<plat::Brush> pGrass(plat::Brush::createSolid(kPlanGrass));
    // Right and bottom edges are exclusive, so one is added to have the margin equally wide on all
    // four sides.
    dc.fillRect({nLeft - kPlanMargin, nTop - kPlanMargin, nRight + kPlanMargin + 1, nBottom + kPlanMargin + 1},
                pGrass.get());
    plat::Pen lines(plat::PS_SOLID, 1, kPlanLines);
    dc.selectBrush(plat::Brush::hollow());
    dc.selectPen(&lines);
    dc.rectangle(nLeft, nTop, nRight + 1, nBottom + 1);
    dc.moveTo(nLeft, ym);
    dc.lineTo(nRight + 1, ym);
    dc.ellipse(xm - 18, ym - 18, xm + 19, ym + 19);
    // The pen is declared after dc and is therefore destroyed before it. It has to be released
    // here so that dc does not keep hold of a pen that is gone.
    dc.selectPen(nullptr);
    dc.selectBrush(nullptr);
    g_MatchEngine.Markers().DrawRadar(&target);
    DrawMarkedPlayers(target);
}

// Brings the view and the radar to the screen. The pacer decides whether a new picture is due,
// while the last one is copied in any case, so the view stays whole when other parts of the screen
// are repainted.
void CClientMatch::DrawView()
{
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface || !m_pView || !m_pView->m_pSurface)
        return;
    plat::Surface& view = *m_pView->m_pSurface;
    // A halted match's radar is drawn every frame (marks may change
    // meanwhile), and the whole view as soon as the match goes on.
    if (m_bHalted)
        m_ViewPacer.Reset();
    const bool bDue =
        m_bHalted ||
        m_ViewPacer.IsDue(plat::milliseconds(), g_MatchEngine.GetEngineClock() + g_MatchEngine.GetTickAccumulator(),
                          g_MatchEngine.Get3DEngine());
    int x = kViewX;
    // The plan is drawn into the view's surface itself, which is cleared first because the grass
    // does not cover all of it.
    if (m_byCamera == kPlanCamera) {
        x = kPlanViewX;
        if (bDue) {
            view.fill(nullptr, 0);
            DrawRadarPlan(view);
        }
    } else {
        // A halted match shows its last frame; a view made since (back from
        // the full view, say) is drawn once to have one.
        const bool bRender = !m_bHalted || !m_bViewDrawn;
        if (bRender && C3DEngine::SetRenderTarget(&view)) {
            // The camera moves every frame, as it did when every frame was drawn.
            g_MatchEngine.Get3DEngine()->UpdateCamera(0.04f);
            // The first picture on a new surface is drawn even if the pacer would wait, since the
            // copy below would otherwise show a surface without content.
            if (bDue || !m_bViewDrawn)
                g_MatchEngine.Camera().DrawOverlay(&view);
            m_bViewDrawn = true;
        }
        if (bDue) {
            // The radar's old dots and lines beyond its grass go first.
            RestoreBackground(kSidePlan.nLeft, kSidePlan.nTop, kViewX - kSidePlan.nLeft,
                              kSidePlan.nBottom - kSidePlan.nTop + 1);
            DrawRadarPlan(*m_pDrawingSurface->m_pSurface);
        }
    }
    // This copy replaces the whole view every frame. That is also why shading a halted match does
    // not get darker from frame to frame: it is applied to a fresh picture each time.
    m_pDrawingSurface->m_pSurface->bltFast(x, kViewY, view, nullptr, plat::BLTFAST_WAIT);
    if (m_bHalted)
        m_pDrawingSurface->ShadeRect(x, kViewY, kViewWidth, kViewHeight, 2);
}

void CClientMatch::UpdateClockAndScore()
{
    const uint32_t dwSecond = g_MatchEngine.GetMatchTime() / 1000;
    if (dwSecond != m_dwShownSecond) {
        m_dwShownSecond = dwSecond;
        if (auto* p = static_cast<CXStatic*>(FindControl(ID_CLOCK)))
            p->SetText("%d:%02d", int(dwSecond / 60), int(dwSecond % 60));
    }
    uint8_t byHome = 0, byAway = 0;
    g_MatchEngine.GetScore(byHome, byAway);
    // Both scores are packed into one number for a single comparison: 2 - 1 becomes 2 * 256 + 1 =
    // 513. No real score equals the 0xFFFFFFFF that asks for a redraw.
    const uint32_t dwScore = uint32_t(byHome) << 8 | byAway;
    if (dwScore != m_dwShownScore) {
        m_dwShownScore = dwScore;
        // The totals over two legs are shown when the rules count them, not whenever first-leg
        // goals happen to be stored.
        const bool bTwoLegs = (m_Rules.abyRules[0] & CMatchReferee::RULE_AGGREGATE) != 0;
        const std::string score = FormatScore(byHome, byAway, bTwoLegs, m_byFirstLegHome, m_byFirstLegAway);
        if (auto* p = static_cast<CXStatic*>(FindControl(ID_SCORE)))
            p->SetText("%s", score.c_str());
        if (g_pTitlebar && m_pHomeClub && m_pAwayClub)
            g_pTitlebar->SetMatch(m_pHomeClub->GetID(), m_pAwayClub->GetID(), score.c_str());
    }
    if (auto* p = static_cast<CXStatic*>(FindControl(ID_CAPTION))) {
        // What is going on now, and who is in it (the replay's as it was).
        const CAPTIONRECORD& now = g_MatchEngine.GetCaption();
        auto name = [](const CMatchPerson* pPerson) -> const char* {
            // The caption may name someone who is not a player. Such a person, a missing one and a
            // player without a record all come out as no name.
            const auto* pPlayer = dynamic_cast<const CMatchPlayer*>(pPerson);
            return pPlayer && pPlayer->GetRecord() ? pPlayer->GetRecord()->GetShortName() : nullptr;
        };
        const std::string caption =
            now.byKind == CMatchEngine::kNoCaption
                ? std::string(" ")
                : FormatCaption(GetTableTextOrEmpty(kCaptionSet, now.byKind), name(now.pFirst), name(now.pSecond));
        // The text is compared with the label's own, so an unchanged caption is not drawn again.
        // After a wipe the label still holds its text although the screen does not, hence the
        // forced redraw.
        if (m_bForceCaption || std::string(p->Text()) != caption)
            p->SetText("%s", caption.c_str());
        m_bForceCaption = false;
    }
}

// One step of the screen: advance the match, then draw the view, the labels and the panel from the
// state just reached. Without a running match it does nothing, so it can be called at any time.
void CClientMatch::UpdateFrame()
{
    if (!IsMatchRunning())
        return;
    // After the last whistle the match stands until it is recorded.
    if (g_MatchEngine.GetResultCode() != CMatchEngine::kNoResult && !m_bControlsHeld)
        SetControlState(true);
    // Worked out anew every frame, because the engine can also be paused without this screen's
    // methods, by a key for instance.
    m_bHalted = g_MatchEngine.IsPaused() || m_bControlsHeld;
    // A match that has ended still counts as running, so the state is tested here to keep it from
    // being advanced after EndMatch.
    if (!m_bHalted && g_MatchEngine.GetMatchState() == MATCHSTATE_STARTED)
        g_MatchEngine.Update();
    ShowPeriodProgress(false);
    DrawView();
    UpdateClockAndScore();
    RefreshModePanel(false);
}

void CClientMatch::OnPaint()
{
    // Painting is what drives the match: a step is taken before the controls are drawn, so they
    // show the new state.
    UpdateFrame();
    CGameClient::OnPaint();
}

void CClientMatch::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    CGameClient::OnKeyDown(key, repeat, flags);
    if (!IsMatchRunning() || g_MatchEngine.GetMatchState() != MATCHSTATE_STARTED)
        return;
    // The camera code deals with the key first, and the pause state is read afterwards so that it
    // includes whatever the key has changed.
    g_MatchEngine.Camera().HandleKey(key);
    if (key == kKeyPause)
        m_bHalted = g_MatchEngine.IsPaused() || m_bControlsHeld;
}

void CClientMatch::OnClicked(uint32_t dwID)
{
    CGameClient::OnClicked(dwID);
    if (dwID == ID_HOME_PLAYERS || dwID == ID_AWAY_PLAYERS) {
        // The row chosen is the player's slot, and clicking the same player again removes his
        // mark.
        if (const CXListBox* pList = GetList(dwID); pList && pList->GetSelection() >= 0)
            ToggleMark(dwID == ID_HOME_PLAYERS ? 0 : 1, pList->GetSelection());
        return;
    }
    // The first press ends the match, and EndMatch then continues the game by itself. A later
    // press finds the match recorded and only goes on.
    if (dwID == CGameNavigationBar::ID_CONTINUE_MATCH) {
        if (!m_bRecorded)
            EndMatch();
        else if (g_pNavigationBar)
            g_pNavigationBar->ContinueGame();
    }
}

void CClientMatch::OnSelChange(uint32_t dwID)
{
    CGameClient::OnSelChange(dwID);
    if (dwID != ID_DISPLAY_MODE && dwID != ID_PLAYER_FIGURES && dwID != ID_CAMERA)
        return;
    CXComboBox* pBox = g_pTitlebar ? g_pTitlebar->GetSelector(dwID == ID_DISPLAY_MODE     ? 15
                                                              : dwID == ID_PLAYER_FIGURES ? 16
                                                                                          : 26)
                                   : nullptr;
    if (!pBox || pBox->GetSelection() < 0)
        return;
    const uint8_t byChoice = uint8_t(pBox->GetItemData(pBox->GetSelection()));
    if (dwID == ID_DISPLAY_MODE)
        SetDisplayMode(byChoice);
    else if (dwID == ID_PLAYER_FIGURES && byChoice < FIGURES_COUNT) {
        // The headings are part of the background, so changing the figures needs the full redraw
        // of the mode, not just new rows.
        m_byFigures = byChoice;
        // The headings name the new figures.
        SetDisplayMode(m_byDisplayMode);
    } else if (dwID == ID_CAMERA) {
        SetCamera(byChoice);
        // SetCamera may have decided otherwise, for lack of 3-D say, and the list has to show the
        // camera really in use.
        if (m_byCamera != byChoice)
            pBox->SetSelection(m_byCamera);
        RefreshMatchControls();
    }
}

void CClientMatch::OnDoubleClicked(uint32_t dwID)
{
    CGameClient::OnDoubleClicked(dwID);
    if (dwID != ID_HOME_PLAYERS && dwID != ID_AWAY_PLAYERS)
        return;
    const CMatchClub* pClub = dwID == ID_HOME_PLAYERS ? g_MatchEngine.GetHomeClub() : g_MatchEngine.GetAwayClub();
    const CXListBox* pList = GetList(dwID);
    const int nRow = pList ? pList->GetSelection() : -1;
    // The row is checked against the number on the pitch now, because a selection can remain after
    // that number has fallen.
    if (!pClub || nRow < 0 || nRow >= pClub->GetOnPitchCount())
        return;
    if (const CMatchPlayer* p = pClub->GetSlot(nRow); p && p->GetRecord())
        GetPlayerDetailsPopup().Show(p->GetRecord(), 0, false);
}

// Finishes the match, records it once and moves the game on. Whatever was left to play is worked
// through without being shown. It returns false when there is nothing to record or the recording
// fails; in the latter case the game continues all the same.
bool CClientMatch::EndMatch()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!IsMatchRunning() || m_bRecorded || !pDatabase)
        return false;
    // The ended state keeps UpdateFrame from advancing the match and tells OnDestroy to take it
    // down. The pause is lifted before the remaining periods are played.
    g_MatchEngine.SetMatchState(MATCHSTATE_ENDED);
    g_MatchEngine.SetPaused(false);
    m_bHalted = true;
    // The rest is played through, period after period, to the referee's
    // last whistle.
    for (int nPeriod = 0; nPeriod < 8 && g_MatchEngine.GetResultCode() == CMatchEngine::kNoResult; ++nPeriod)
        g_MatchEngine.Replay().SkipToEvent(CMatchEngine::kNextPeriod);
    // Still without a result when the eight rounds of the loop were not enough; the recorder is
    // then told to decide by the score.
    const uint8_t byResult = g_MatchEngine.GetResultCode();
    // The engine keeps its players' ratings only when asked: unasked, every
    // one would go into the books at 0.
    for (CMatchClub* pClub : {g_MatchEngine.GetHomeClub(), g_MatchEngine.GetAwayClub()})
        if (pClub)
            pClub->StoreMatchRatings();
    const bool bRecorded = CShownMatchRecorder::Record(
        *pDatabase, m_Fixture, DescribeShownMatch(g_MatchEngine), m_pHandler->GetIncidents(),
        byResult == CMatchEngine::kNoResult ? CShownMatchRecorder::kScoreDecides : int(byResult));
    if (!bRecorded)
        DebugLog(0, "[CClientMatch::EndMatch] The match could not be recorded");
    // Set after a failure as well, so that pressing Continue again moves on instead of trying to
    // record a second time.
    m_bRecorded = true;
    // The last stretch was played unseen, so score, panel and view are brought up to the final
    // state before the game moves on.
    UpdateClockAndScore();
    RefreshModePanel(true);
    DrawView();
    if (auto* pGame = GetRunningGame())
        pGame->GetScreenHistory().ClearScreenHistory();
    if (g_pNavigationBar)
        g_pNavigationBar->ContinueGame();
    return bRecorded;
}

// Leaves the screen but not necessarily the match. Only an ended match is taken down here; one in
// play stays in the engine for the return from the tactics board or the full view. What points to
// this screen is detached in either case, as its controls and view are gone.
void CClientMatch::OnDestroy()
{
    CGameClient::OnDestroy();
    if (g_pNavigationBar && g_pNavigationBar->GetMatchControls() == this)
        g_pNavigationBar->SetMatchControls(nullptr);
    g_MatchEngine.SetViewListener(nullptr, nullptr);
    if (auto* pGame = GetRunningGame())
        pGame->SetMatchVolumeHook(nullptr);
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // Read before any clean-up, because TakeDownMatch sets the engine's state to none and the test
    // for the 3-D device below still needs the state at leaving.
    const uint8_t byState = g_MatchEngine.IsMatchBuilt() ? g_MatchEngine.GetMatchState() : uint8_t(MATCHSTATE_NONE);
    g_MatchEngine.Disable3DDevice();
    if (byState == MATCHSTATE_NONE)
        DebugLog(0, "[CClientMatch::OnDestroy] Match Engine not active");
    if (byState == MATCHSTATE_ENDED) {
        if (pDatabase)
            pDatabase->SetCurrentHumanIndex(uint8_t(m_nSavedHuman));
        TakeDownMatch();
    }
    // A device made for this screen is kept while the match is in play, so that the full view has
    // one to draw with.
    if (m_bOwn3D && byState != MATCHSTATE_STARTED) {
        C3DEngine::DestroyStatics();
        m_bOwn3D = false;
    }
    m_Results.clear();
    m_pView.reset();
    DebugLog(0, "[CClientMatch::OnDestroy] Left Client Match");
}

// Takes the match out of the engine and frees its helpers. The order matters: the event receiver
// is removed first, so that nothing EndGame does can reach the handler, and handler and
// commentator are destroyed last. Afterwards IsMatchRunning is false.
void CClientMatch::TakeDownMatch()
{
    if (g_pTitlebar)
        g_pTitlebar->SetMatch(0, 0, "");
    g_MatchEngine.SetEventReceiver(nullptr);
    g_MatchEngine.EndGame();
    g_MatchEngine.SetMatchState(MATCHSTATE_NONE);
    m_pHandler.reset();
    m_pCommentator.reset();
}

// A missing control and one of another kind both give null, so callers need a single test.
CXListBox* CClientMatch::GetList(uint32_t dwID) const { return dynamic_cast<CXListBox*>(FindControl(dwID)); }

std::string CClientMatch::ControlText(uint32_t dwID) const
{
    const auto* p = dynamic_cast<const CXStatic*>(FindControl(dwID));
    return p ? p->Text() : "";
}

// Applies the volumes from the options again and rebuilds the players' rows, whose names and
// numbers may have changed without their figures changing.
void CClientMatch::UpdateBars()
{
    CGameClient::UpdateBars();
    const auto* pGame = GetRunningGame();
    if (pGame && IsMatchRunning())
        g_MatchEngine.ApplySoundVolumes(pGame->GetOptions().m_wCommentaryVolume,
                                        pGame->GetOptions().m_wAmbientVolume);
    if (m_byDisplayMode == MODE_PLAYERS)
        RefreshPlayers(true);
}

void CClientMatch::SelectCamera(uint8_t byCamera)
{
    if (!IsMatchRunning())
        return;
    SetCamera(byCamera);
    RefreshMatchControls();
}

void CClientMatch::SetCameraZoom(float fZoom)
{
    if (IsMatchRunning() && m_byCamera != kPlanCamera)
        g_MatchEngine.Camera().SetZoom(fZoom);
}

void CClientMatch::SetMatchSpeed(float fSpeed)
{
    if (IsMatchRunning())
        g_MatchEngine.SetSpeedFactor(fSpeed);
}

// Lifting the pause does not always set the match going: while the controls are held, it stays
// halted.
void CClientMatch::SetMatchPaused(bool bPaused)
{
    if (!IsMatchRunning() || g_MatchEngine.GetMatchState() != MATCHSTATE_STARTED)
        return;
    g_MatchEngine.SetPaused(bPaused);
    m_bHalted = bPaused || m_bControlsHeld;
    RefreshMatchControls();
}

bool CClientMatch::IsMatchPaused() const { return IsMatchRunning() && g_MatchEngine.IsPaused(); }

// Jumps ahead while the controls are held, so that a frame drawn meanwhile does not advance the
// match a second time. m_bSkipping turns away a second request that arrives before the first is
// done.
void CClientMatch::SkipToNextHighlight()
{
    if (!IsMatchRunning() || g_MatchEngine.GetMatchState() != MATCHSTATE_STARTED || m_bSkipping)
        return;
    m_bSkipping = true;
    SetControlState(true);
    g_MatchEngine.Replay().SkipToHighlight();
    SetControlState(false);
    m_bSkipping = false;
    RefreshMatchControls();
}

void CClientMatch::ReplayLast(uint32_t dwMilliseconds)
{
    if (IsMatchRunning() && g_MatchEngine.GetMatchState() == MATCHSTATE_STARTED)
        g_MatchEngine.Replay().SeekReplay(dwMilliseconds);
}

void CClientMatch::TurnCamera(float fYaw, float fPitch)
{
    if (!IsMatchRunning() || m_byCamera == kPlanCamera)
        return;
    g_MatchEngine.Camera().SetCameraYaw(fYaw);
    g_MatchEngine.Camera().SetCameraPitch(fPitch);
}

// Holds or releases the match independently of the engine's pause. Releasing it while the engine
// is paused therefore leaves it halted. The full view is barred for as long as the match is held.
void CClientMatch::SetControlState(bool bHalted)
{
    m_bControlsHeld = bHalted;
    m_bHalted = bHalted || g_MatchEngine.IsPaused();
    if (g_pTitlebar)
        if (CXComboBox* pModes = g_pTitlebar->GetSelector(15))
            pModes->EnableRow(MODE_FULL_VIEW, !bHalted && IsMatchRunning() && C3DEngine::Is3DAvailable());
}

// Answers a request to leave the full view or to go to it. Leaving simply ends it. A request to
// open leads to the tactics board instead, either at once or, from the full view, by way of
// OnInitDialog when this screen opens again.
void CClientMatch::SwitchToFullView(bool bOpen)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    auto* pGame = GetRunningGame();
    if (!pGame || !pDatabase || pDatabase->GetMatchType() == 0)
        return;
    const bool bInFullView = g_pCurrentClient == &GetMatchFullViewScreen();
    if (!bOpen) {
        if (bInFullView)
            pGame->EndFullView();
        return;
    }
    // The second half is about to start: the manager gets his tactics
    // board (back from the full view first), not a view he cannot leave.
    // The rest of a match played through at its end asks for nothing.
    if (!IsMatchRunning() || g_MatchEngine.GetMatchState() != MATCHSTATE_STARTED)
        return;
    // Must be set before EndFullView, because this screen looks for it when it opens again.
    m_bFullViewPending = true;
    if (bInFullView)
        pGame->EndFullView();
    else if (g_pCurrentClient == this)
        OpenPendingTactics();
}

void CClientMatch::OpenPendingTactics()
{
    if (!m_bFullViewPending)
        return;
    // Cleared before the board is opened, so that coming back from it does not open it once more.
    m_bFullViewPending = false;
    const CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // The first slot whose manager has a club in this match decides, so with two managers facing
    // each other only one board is opened. If no manager takes part, the match simply goes on.
    for (int nSlot = 0; pDatabase && nSlot < HUMAN_SLOTS; ++nSlot)
        if (const CSaveGame* pHuman = pDatabase->GetHumanSlot(nSlot); pHuman && pHuman->GetClub()) {
            if (pHuman->GetClub() == m_pHomeClub) {
                SetDisplayMode(MODE_HOME_TACTICS);
                return;
            }
            if (pHuman->GetClub() == m_pAwayClub) {
                SetDisplayMode(MODE_AWAY_TACTICS);
                return;
            }
        }
}

void CClientMatch::OpenFullView()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    auto* pGame = GetRunningGame();
    // The full view draws the 3-D view alone: without 3-D, or with the
    // match over or held, it stays shut.
    if (!pGame || !pDatabase || pDatabase->GetMatchType() == 0 || !IsMatchRunning() ||
        g_MatchEngine.GetMatchState() != MATCHSTATE_STARTED || m_bHalted || !C3DEngine::Is3DAvailable() ||
        g_MatchEngine.GetResultCode() != CMatchEngine::kNoResult)
        return;
    pGame->RequestFullView(&GetMatchFullViewScreen(), this);
}

// Called by the engine after it has changed its view itself, to bring this screen into line. It is
// static because the engine keeps a plain function and a pointer, which is the screen given in
// OnInitDialog.
void CClientMatch::OnEngineViewChanged(void* pScreen)
{
    auto* pThis = static_cast<CClientMatch*>(pScreen);
    if (!pThis || !pThis->IsMatchRunning())
        return;
    // The keys may have left the plan for a 3-D camera or gone to the plan.
    const bool bEnginePlan = g_MatchEngine.GetCameraMode() == CMatchEngine::CAMERA_NO_3D;
    if (bEnginePlan && pThis->m_byCamera != kPlanCamera) {
        pThis->SetCamera(kPlanCamera);
    } else if (!bEnginePlan && pThis->m_byCamera == kPlanCamera) {
        // SetCamera is not used in this direction, as it would put the engine into the orbit mode
        // and override the camera just chosen. Only the radar's place and the background are
        // adjusted. A view number equal to the plan's becomes 0, or the screen would still believe
        // it shows the plan.
        const uint8_t byView = g_MatchEngine.GetSelectedView();
        pThis->m_byCamera = byView == kPlanCamera ? 0 : byView;
        g_MatchEngine.SetRadarRect(kSidePlan);
        pThis->ResetOwnBackground();
        pThis->RestoreBackground(0, 0, pThis->Width(), kRowsY - 4);
        pThis->m_ViewPacer.Reset();
    }
    pThis->m_bHalted = g_MatchEngine.IsPaused() || pThis->m_bControlsHeld;
    pThis->RefreshMatchControls();
}

void CClientMatch::RefreshMatchControls()
{
    if (!IsMatchRunning())
        return;
    // The bar is touched only while it serves this screen, so a match left running cannot move the
    // buttons of another one.
    if (g_pNavigationBar && g_pNavigationBar->GetMatchControls() == this) {
        g_pNavigationBar->ShowPauseButton(g_MatchEngine.IsPaused());
        g_pNavigationBar->PressCameraButton(m_byCamera);
        g_pNavigationBar->SetSliderPos(CGameNavigationBar::ID_MATCH_SPEED,
                                       CGameNavigationBar::SliderOfSpeed(g_MatchEngine.GetSpeedFactor()));
        g_pNavigationBar->SetSliderPos(CGameNavigationBar::ID_CAMERA_ZOOM,
                                       m_byCamera == kPlanCamera
                                           ? kPlanZoomSlider
                                           : CGameNavigationBar::SliderOfZoom(g_MatchEngine.Camera().GetZoom()));
        g_pNavigationBar->ShowCameraDisc(m_byCamera != kPlanCamera && C3DEngine::Is3DAvailable());
    }
    // The list is changed only if it shows a different camera, so an unchanged choice causes no
    // redraw.
    if (g_pTitlebar)
        if (CXComboBox* pCameras = g_pTitlebar->GetSelector(26); pCameras && pCameras->GetSelection() != m_byCamera)
            pCameras->ShowSelection(m_byCamera);
}

void CClientMatch::ShowPeriodProgress(bool bForce)
{
    g_MatchEngine.Replay().ShowPeriodProgress(0, bForce ? 1 : 0);
    const CMatchEngine::PERIODPROGRESS& progress = g_MatchEngine.GetPeriodProgress();
    // Passed on every frame, not only when this call saw it change: a
    // skipped stretch of the match moves the progress on by itself, and the
    // bar redraws only what differs from what it shows.
    if (g_pNavigationBar && g_pNavigationBar->GetMode() == 3)
        g_pNavigationBar->ShowProgress(GetTableTextOrEmpty(kPeriodTextSet, progress.byLastPeriod),
                                       double(progress.dwPercentage), true);
}

bool CClientMatch::IsMarked(int nSide, int nRow) const
{
    // Rows outside the range are simply not marked, which also keeps the shift within the bits in
    // use. Marks of 5, binary 101, mean rows 0 and 2.
    return nSide >= 0 && nSide < 2 && nRow >= 0 && nRow < kPlayerRows && (m_awMarks[nSide] >> nRow & 1) != 0;
}

void CClientMatch::ToggleMark(int nSide, int nRow)
{
    if (nSide < 0 || nSide > 1 || nRow < 0 || nRow >= kPlayerRows)
        return;
    // Flips the one bit: marks of 5 with row 2 become 1, and a second click brings back 5. A mark
    // belongs to the row, not to the player, so whoever fills that slot later carries it.
    m_awMarks[nSide] = uint16_t(m_awMarks[nSide] ^ (1u << nRow));
    if (CXListBox* pList = GetList(nSide == 0 ? ID_HOME_PLAYERS : ID_AWAY_PLAYERS); pList && nRow < pList->GetCount()) {
        pList->SetRowColour(nRow, IsMarked(nSide, nRow) ? kMarkedRow : kWhite);
        pList->Redraw();
    }
}

void CClientMatch::DrawMarkedPlayers(plat::Surface& target) const
{
    // Fitness, stamina and morale have no places on the pitch, so there is nothing to draw for
    // them. The marks themselves are kept for the other figures.
    if (m_byFigures == FIGURES_CONDITION)
        return;
    const CMatchClub* apClubs[2] = {g_MatchEngine.GetHomeClub(), g_MatchEngine.GetAwayClub()};
    for (int s = 0; s < 2; ++s) {
        if (!m_awMarks[s] || !apClubs[s])
            continue;
        const int nOnPitch = std::min(apClubs[s]->GetOnPitchCount(), kPlayerRows);
        for (int nRow = 0; nRow < nOnPitch; ++nRow) {
            // An unmarked row and an empty slot are both turned into null and skipped by the same
            // test.
            const CMatchPlayer* p = IsMarked(s, nRow) ? apClubs[s]->GetSlot(nRow) : nullptr;
            if (!p)
                continue;
            // Each of his shots, passes or long passes, as the list counts them.
            switch (m_byFigures) {
            case FIGURES_SHOTS:
                // Shots and passes are numbered from 1 for the drawing calls, so the loop includes
                // the size itself.
                for (size_t n = 1; n <= p->GetShots().size(); ++n)
                    p->Alerts().DrawShot(&target, uint16_t(n));
                break;
            case FIGURES_PASSES:
                for (size_t n = 1; n <= p->GetPasses().size(); ++n)
                    p->Alerts().DrawPass(&target, uint16_t(n));
                break;
            default:
                for (int n = 1; n <= p->Alerts().GetLongPassCount(); ++n)
                    p->Alerts().DrawLongPass(&target, uint16_t(n));
                break;
            }
        }
    }
}
