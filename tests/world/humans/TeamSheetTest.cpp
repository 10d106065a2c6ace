// A human's team sheet when a starter cannot play on the day or leaves the
// club: the rest of the sheet stands, the bench gives the player for the
// empty place, and the quick match plays that side.
#include "HumanWorld.h"

#include "world/matches/CClub.h"
#include "world/cups/CupStructureTable.h"
#include "world/root/MatchRecords.h"
#include "world/files/CSaveGameChecks.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace humans_test;

namespace {

constexpr int G = PLAYER_POSITION_GOALKEEPER, D = PLAYER_POSITION_DEFENDER, M = PLAYER_POSITION_MIDFIELDER,
              A = PLAYER_POSITION_ATTACKER;

class TeamSheet : public HumanWorld {
protected:
    void SetUp() override
    {
        HumanWorld::SetUp();
        ASSERT_TRUE(H().GetNextMatchRules(m_pClub, m_Rules, &m_nKind));
        ASSERT_GE(m_Rules.bySubstitutesNamed, 3);
        m_pOther = H().GetClubFromID(2);
        ASSERT_NE(m_pOther, nullptr);
    }

    int PositionOfPlace(int nPlace) const
    {
        return CPersonDatabase::GetPositionOfRole(m_pHuman->GetWorkingEntry(nPlace).byOrder);
    }
    int FirstPlaceOf(int nPosition) const
    {
        for (int i = 0; i < SAVEGAME_LINEUP; ++i)
            if (PositionOfPlace(i) == nPosition)
                return i;
        return -1;
    }
    bool IsNamed(const CPlayerDatabase* p, int nCount) const
    {
        for (int i = 0; i < nCount; ++i)
            if (m_pHuman->GetSheetPlayer(i) == p)
                return true;
        return false;
    }
    CPlayerDatabase* Unnamed(int nPosition, int nCount) const
    {
        for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
            if (p->m_byPosition == nPosition && !IsNamed(p, nCount))
                return p;
        return nullptr;
    }
    // Everybody fit, so that only what a case does counts; then the eleven,
    // each in a place of his own position, the bench of the positions given
    // and, when asked, every other player after it. The number of places
    // named.
    int NameSheet(const std::vector<int>& bench, bool bReserves)
    {
        for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
            p->m_dwFlags &= ~(PLAYER_FLAG_INJURED | PLAYER_FLAG_WORK_PERMIT_SETTLED);
            p->m_bySuspensionFlags = 0;
        }
        for (int i = 0; i < SAVEGAME_SHEET_PLACES; ++i)
            m_pHuman->SetSheetPlayer(i, nullptr);
        int n = 0;
        for (int i = 0; i < SAVEGAME_LINEUP; ++i, ++n)
            m_pHuman->SetSheetPlayer(n, Unnamed(PositionOfPlace(i), n));
        for (int nPosition : bench) {
            m_pHuman->SetSheetPlayer(n, Unnamed(nPosition, n));
            ++n;
        }
        for (int i = 0; i < n; ++i)
            EXPECT_NE(m_pHuman->GetSheetPlayer(i), nullptr) << "the squad has too few players of a position";
        if (bReserves)
            for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
                if (!IsNamed(p, n))
                    m_pHuman->SetSheetPlayer(n++, p);
        return n;
    }
    std::vector<CPlayerDatabase*> Sheet() const
    {
        std::vector<CPlayerDatabase*> sheet;
        for (int i = 0; i < SAVEGAME_SHEET_PLACES; ++i)
            sheet.push_back(m_pHuman->GetSheetPlayer(i));
        return sheet;
    }
    // The players of the quick match's side for the human's club, in its
    // entry order.
    std::vector<ID_PLAYER> QuickSide()
    {
        MATCHPARAMETERS block;
        CXList homeEvents, awayEvents;
        block.pHomeClub = m_pClub;
        block.pAwayClub = m_pOther;
        block.pHomeEvents = &homeEvents;
        block.pAwayEvents = &awayEvents;
        block.pRules = &m_Rules;
        block.byMatchKind = static_cast<uint8_t>(m_nKind);
        auto* pSide = new CClub(&block, 0);
        std::vector<ID_PLAYER> ids;
        for (int i = 0; i < pSide->GetSquadSize(); ++i)
            ids.push_back(pSide->m_aEntries[i].idPlayer);
        delete pSide;
        FreeMatchEvents(homeEvents);
        FreeMatchEvents(awayEvents);
        return ids;
    }
    static std::vector<ID_PLAYER> Ids(const std::vector<CPlayerDatabase*>& players)
    {
        std::vector<ID_PLAYER> ids;
        for (const CPlayerDatabase* p : players)
            ids.push_back(p ? p->m_idPerson : 0);
        return ids;
    }

    ITEMCUPMATCHRULES m_Rules{};
    int m_nKind = MATCHKIND_LEAGUE;
    CClubDatabase* m_pOther = nullptr;
};

struct SheetCase {
    const char* pszName;
    int nOutPosition;  // the starter out: the first place of this position
    std::vector<int> bench;
    bool bReserves;
    int nExpectedBench;  // the bench place that takes his place, -1 none
};

const SheetCase kCases[] = {
    {"a defender out: the bench's defender, not the first on the bench", D, {G, D, M, A, M}, true, 1},
    {"the goalkeeper out: the reserve goalkeeper", G, {D, M, G, A, M}, true, 2},
    {"no defender on the bench: an outfield player before the goalkeeper", D, {G, M}, false, 1},
    {"only a goalkeeper left on the bench: he goes in", D, {G}, false, 0},
    {"no bench player left", D, {}, false, -1},
};

// The starter cannot play on the day: the sheet he named stays as it is,
// and the match plays it with the bench's player in the empty place and the
// bench moving up.
TEST_F(TeamSheet, AStarterUnfitOnTheDayIsReplacedFromTheBenchAndTheRestOfTheSheetPlays)
{
    for (const SheetCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const int nNamed = NameSheet(c.bench, c.bReserves);
        const int nPlace = FirstPlaceOf(c.nOutPosition);
        ASSERT_GE(nPlace, 0);
        CPlayerDatabase* pOut = m_pHuman->GetSheetPlayer(nPlace);
        ASSERT_NE(pOut, nullptr);
        pOut->m_dwFlags |= PLAYER_FLAG_INJURED;
        pOut->m_byInjuryType = 1;
        pOut->m_wInjuryDays = 20;
        const std::vector<CPlayerDatabase*> named = Sheet();

        // What the side should be: the eleven with the bench's player in
        // his place (nobody to replace him: he plays, as in the club's own
        // pick), then the rest of the bench in its order.
        std::vector<CPlayerDatabase*> expected(named.begin(), named.begin() + SAVEGAME_LINEUP);
        std::vector<CPlayerDatabase*> rest(named.begin() + SAVEGAME_LINEUP, named.begin() + nNamed);
        if (c.nExpectedBench >= 0) {
            expected[static_cast<size_t>(nPlace)] = rest[static_cast<size_t>(c.nExpectedBench)];
            rest.erase(rest.begin() + c.nExpectedBench);
        }
        rest.resize(std::min<size_t>(rest.size(), m_Rules.bySubstitutesNamed));
        expected.insert(expected.end(), rest.begin(), rest.end());

        EXPECT_EQ(QuickSide(), Ids(expected)) << "the quick match plays the human's sheet, mended";
        EXPECT_EQ(Sheet(), named) << "the sheet he named is kept";
        pOut->m_dwFlags &= ~PLAYER_FLAG_INJURED;
        pOut->m_wInjuryDays = 0;
    }
}

// The starter is sold: his place takes the bench's player and the bench
// closes up on the stored sheet; a player who joins goes into the first
// empty place.
TEST_F(TeamSheet, AStarterSoldIsReplacedInHisOwnPlaceAndTheBenchClosesUp)
{
    for (const SheetCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const int nNamed = NameSheet(c.bench, c.bReserves);
        const int nPlace = FirstPlaceOf(c.nOutPosition);
        ASSERT_GE(nPlace, 0);
        CPlayerDatabase* pSold = m_pHuman->GetSheetPlayer(nPlace);
        ASSERT_NE(pSold, nullptr);
        // His set piece goes to the player in the sheet's place three.
        m_pHuman->SetSetPiecePlayer(0, pSold);
        std::vector<CPlayerDatabase*> expected = Sheet();
        if (c.nExpectedBench >= 0) {
            const size_t nFrom = SAVEGAME_LINEUP + static_cast<size_t>(c.nExpectedBench);
            expected[static_cast<size_t>(nPlace)] = expected[nFrom];
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(nFrom));
            expected.push_back(nullptr);
        } else {
            expected[static_cast<size_t>(nPlace)] = nullptr;
        }

        ASSERT_TRUE(H().TransferPlayerExchange(pSold, m_pClub, m_pOther));
        EXPECT_EQ(Sheet(), expected);
        EXPECT_EQ(m_pHuman->GetSetPiecePlayer(0), m_pHuman->GetSheetPlayer(2));
        const int nRest = nNamed - SAVEGAME_LINEUP - (c.nExpectedBench >= 0 ? 1 : 0);
        std::vector<CPlayerDatabase*> side(expected.begin(),
                                           expected.begin() + SAVEGAME_LINEUP +
                                               std::min<int>(nRest, m_Rules.bySubstitutesNamed));
        EXPECT_EQ(QuickSide(), Ids(side)) << "the quick match plays the sheet as it now stands";

        // He comes back: into the empty line-up place when there is one,
        // else after the last player named.
        ASSERT_TRUE(H().TransferPlayerExchange(pSold, m_pOther, m_pClub));
        const int nBack = c.nExpectedBench >= 0 ? nNamed - 1 : nPlace;
        EXPECT_EQ(m_pHuman->GetSheetPlayer(nBack), pSold);
        EXPECT_NE(m_pHuman->FindSquadEntry(pSold->m_idPerson), nullptr) << "and his squad list";
    }
}

TEST_F(TeamSheet, ASubstituteWhoLeavesOnlyClosesTheBench)
{
    NameSheet({G, D, M, A, M}, true);
    std::vector<CPlayerDatabase*> expected = Sheet();
    CPlayerDatabase* pSold = expected[SAVEGAME_LINEUP + 1];
    expected.erase(expected.begin() + SAVEGAME_LINEUP + 1);
    expected.push_back(nullptr);
    ASSERT_TRUE(H().TransferPlayerExchange(pSold, m_pClub, m_pOther));
    EXPECT_EQ(Sheet(), expected);
}

// The match's tactics screen hands its eleven back to the sheet one place at
// a time: each player put into a line-up place swaps with the one there, so
// that nobody is named twice or dropped.
TEST_F(TeamSheet, PuttingAPlayerIntoTheLineUpSwapsHimWithTheOneHeReplaces)
{
    const int nNamed = NameSheet({G, D, M, A, M}, false);
    const std::vector<CPlayerDatabase*> named = Sheet();
    CPlayerDatabase* pStranger = nullptr;
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (!pStranger && std::find(named.begin(), named.end(), p) == named.end())
            pStranger = p;
    ASSERT_NE(pStranger, nullptr);
    const struct {
        const char* pszName;
        CPlayerDatabase* pIn;
        int nFormerTo;  // where the player of place 3 goes
    } cases[] = {
        {"a substitute", named[SAVEGAME_LINEUP + 1], SAVEGAME_LINEUP + 1},
        {"another starter", named[5], 5},
        {"a player not on the sheet", pStranger, nNamed},
        {"nobody", nullptr, nNamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        NameSheet({G, D, M, A, M}, false);
        std::vector<CPlayerDatabase*> expected = named;
        expected[3] = c.pIn;
        expected[static_cast<size_t>(c.nFormerTo)] = named[3];
        m_pHuman->PutInLineup(3, c.pIn);
        EXPECT_EQ(Sheet(), expected);
    }
}

// With his assistant picking, the assistant picks the sheet again for the
// match: an unfit starter of an old sheet is simply left out.
TEST_F(TeamSheet, AnAssistantPicksTheSheetAfreshForTheMatch)
{
    NameSheet({G, D, M, A, M}, true);
    CPlayerDatabase* pOut = m_pHuman->GetSheetPlayer(FirstPlaceOf(M));
    pOut->m_dwFlags |= PLAYER_FLAG_INJURED;
    pOut->m_byInjuryType = 1;
    pOut->m_wInjuryDays = 20;
    m_pHuman->SetDelegation(1, 2);
    const std::vector<ID_PLAYER> side = QuickSide();
    std::vector<CPlayerDatabase*> sheet = Sheet();
    sheet.resize(side.size());
    EXPECT_EQ(side, Ids(sheet)) << "the match plays the sheet he picked";
    EXPECT_TRUE(std::find(side.begin(), side.end(), pOut->m_idPerson) == side.end());
    EXPECT_TRUE(m_pHuman->IsLineupFit(m_nKind));
}

// The club's pick names its set-piece places from its eleven, each by the
// skill the place asks for: never simply by a place on the sheet.
TEST_F(TeamSheet, TheClubsPickNamesTheCaptainAndTheTakersByTheirSkills)
{
    const auto startingEleven = [this] {
        std::vector<CPlayerDatabase*> sheet = Sheet();
        sheet.resize(SAVEGAME_LINEUP);
        return sheet;
    };
    m_pHuman->PickTeam();
    const std::vector<CPlayerDatabase*> eleven = startingEleven();
    for (const CPlayerDatabase* p : eleven)
        ASSERT_NE(p, nullptr);
    struct Place {
        const char* pszName;
        int nPlace;
        bool bGoalkeeperToo;
        int (*measure)(const CPlayerDatabase*);
    };
    static const auto passing = [](const CPlayerDatabase* p) { return int{p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING]}; };
    const Place places[] = {
        {"captain", SAVEGAME_CAPTAIN, true,
         [](const CPlayerDatabase* p) { return int{p->m_awAttributes[PLAYER_ATTRIBUTE_INFLUENCE]}; }},
        {"free kicks from the back", SAVEGAME_FREEKICK_BACK, false,
         [](const CPlayerDatabase* p) {
             return p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING] + p->m_awAttributes[PLAYER_ATTRIBUTE_STRENGTH];
         }},
        {"free kicks in the middle", SAVEGAME_FREEKICK_MIDDLE, false, passing},
        {"free kicks in front", SAVEGAME_FREEKICK_FRONT, false,
         [](const CPlayerDatabase* p) {
             return p->m_awAttributes[PLAYER_ATTRIBUTE_PASSING] + p->m_awAttributes[PLAYER_ATTRIBUTE_SHOOTING];
         }},
        {"corners from the left", SAVEGAME_CORNER_LEFT, false, passing},
        {"corners from the right", SAVEGAME_CORNER_RIGHT, false, passing},
        {"long throws", SAVEGAME_LONG_THROWS, false,
         [](const CPlayerDatabase* p) { return int{p->m_awAttributes[PLAYER_ATTRIBUTE_STRENGTH]}; }},
        {"penalties", SAVEGAME_PENALTY_TAKER, false,
         [](const CPlayerDatabase* p) { return int{p->m_awAttributes[PLAYER_ATTRIBUTE_SHOOTING]}; }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.pszName);
        const CPlayerDatabase* pTaker = m_pHuman->GetSetPiecePlayer(place.nPlace);
        const auto at = std::find(eleven.begin(), eleven.end(), pTaker);
        ASSERT_NE(at, eleven.end()) << "one of the eleven";
        if (!place.bGoalkeeperToo) {
            EXPECT_NE(at, eleven.begin()) << "an outfield player";
        }
        for (size_t i = place.bGoalkeeperToo ? 0 : 1; i < eleven.size(); ++i)
            EXPECT_LE(place.measure(eleven[i]), place.measure(pTaker)) << "a better one on the sheet: place " << i;
    }

    // The leader of the side captains it wherever he plays, the goalkeeper
    // too; skills outside the ratings leave the eleven as they were.
    for (size_t nLeader : {size_t{4}, size_t{10}, size_t{0}}) {
        SCOPED_TRACE(nLeader);
        for (CPlayerDatabase* p : eleven)
            p->m_awAttributes[PLAYER_ATTRIBUTE_INFLUENCE] = 3000;
        eleven[nLeader]->m_awAttributes[PLAYER_ATTRIBUTE_INFLUENCE] = 9000;
        m_pHuman->PickTeam();
        ASSERT_EQ(startingEleven(), eleven);
        EXPECT_EQ(m_pHuman->GetSetPiecePlayer(SAVEGAME_CAPTAIN), eleven[nLeader]);
    }
}

// A whole day's road to the match: the starter is hurt on its eve, and the
// match day plays the human's eleven with the bench's defender for him.
TEST_F(TeamSheet, TheMatchDayPlaysTheSheetWithTheBenchsDefenderForAStarterHurtOnTheEve)
{
    CDate match;
    ASSERT_GE(H().GetNextFixture(m_pClub, nullptr, nullptr, &match), 0);
    while (H().GetGameDate().GetValue() < CDate(match.GetValue(), -1).GetValue())
        RunDays(1);
    NameSheet({G, D, M, A, M}, true);
    const int nPlace = FirstPlaceOf(D);
    CPlayerDatabase* pOut = m_pHuman->GetSheetPlayer(nPlace);
    CPlayerDatabase* pIn = m_pHuman->GetSheetPlayer(SAVEGAME_LINEUP + 1);
    CPlayerDatabase* pKeeper = m_pHuman->GetSheetPlayer(SAVEGAME_LINEUP);
    pOut->m_dwFlags |= PLAYER_FLAG_INJURED;
    pOut->m_byInjuryType = 1;
    pOut->m_wInjuryDays = 30;
    std::vector<CPlayerDatabase*> eleven = Sheet();
    eleven.resize(SAVEGAME_LINEUP);
    eleven[static_cast<size_t>(nPlace)] = pIn;
    std::vector<int> startsBefore;
    for (const CPlayerDatabase* p : eleven)
        startsBefore.push_back(p->GetSeasonStarts());
    const int nOutBefore = pOut->GetSeasonStarts(), nKeeperBefore = pKeeper->GetSeasonStarts();
    H().SetMatchType(0);
    RunDays(1);
    ASSERT_EQ(H().GetGameDate().GetValue(), match.GetValue());
    for (size_t i = 0; i < eleven.size(); ++i)
        EXPECT_EQ(eleven[i]->GetSeasonStarts(), startsBefore[i] + 1) << eleven[i]->GetShortName();
    EXPECT_EQ(pOut->GetSeasonStarts(), nOutBefore);
    EXPECT_EQ(pKeeper->GetSeasonStarts(), nKeeperBefore) << "the reserve goalkeeper stays on the bench";
    EXPECT_EQ(m_pHuman->GetSheetPlayer(nPlace), pOut) << "his place on the sheet waits for him";
}

}  // namespace

namespace {

// What is on the calendar for a player named on the sheet, and whether it
// keeps him out of the next match: the continue's check and the match day's
// side read him alike, as he stands on the match's day.
class SheetForTheMatchDay : public TeamSheet {
protected:
    static int TypeOfStatus(int nStatus)
    {
        for (int nType = 1; nType < PERSON_INJURY_TYPES; ++nType)
            if (CPlayerDatabase::GetInjuryStatus(nType) == nStatus)
                return nType;
        return -1;
    }
    // Hurt today, fit again on the day given.
    static void Injure(CPlayerDatabase& p, int nStatus, const CDate& back)
    {
        p.m_dwFlags |= PLAYER_FLAG_INJURED;
        p.m_byInjuryType = static_cast<uint8_t>(TypeOfStatus(nStatus));
        p.m_pCountry->AddEvent(27, back, p.m_idPerson);
    }
    // A domestic ban of one match that starts on the day.
    static void BanFrom(CPlayerDatabase& p, const CDate& start)
    {
        auto* pBan = new DISCIPLINARYENTRY;
        pBan->abyData[0] = static_cast<uint8_t>(start.GetYear() & 0xFF);
        pBan->abyData[1] = static_cast<uint8_t>(start.GetYear() >> 8);
        pBan->abyData[2] = static_cast<uint8_t>(start.GetMonth());
        pBan->abyData[3] = static_cast<uint8_t>(start.GetDay());
        pBan->abyData[DISCIPLINARYENTRY::MARKS] = PLAYER_SUSPENDED_DOMESTIC | PLAYER_SUSPENDED_DOMESTIC_MARK;
        pBan->abyData[9] = 1;
        p.m_DisciplinaryHistory.AddTail(pBan);
        p.m_pCountry->AddEvent(29, start, p.m_idPerson);
    }
    void Lend(CPlayerDatabase& p, const CDate& back)
    {
        const int nDays = back.GetDayNumber() - H().GetGameDate().GetDayNumber();
        ASSERT_EQ(H().TransferPlayerLoan(&p, m_pOther->GetID(), true, static_cast<uint16_t>(nDays)), 0);
    }
};

struct DayCase {
    const char* pszName;
    int nProblem;  // the check's answer for the sheet naming him alone
    int nWhy;
};

const DayCase kDayCases[] = {
    {"injured, fit again the day before the match", 0, PLAYER_AVAILABLE},
    {"injured, fit again on the match's day", 0, PLAYER_AVAILABLE},
    {"injured, fit again the day after the match", 1, PLAYER_OUT_INJURED},
    {"a knock he plays with for weeks", 0, PLAYER_AVAILABLE},
    {"banned for the next match", 2, PLAYER_OUT_SUSPENDED},
    {"sent off today: his ban starts tomorrow", 2, PLAYER_OUT_SUSPENDED},
    {"a ban that starts the day after the match", 0, PLAYER_AVAILABLE},
    {"banned in European matches only", 0, PLAYER_AVAILABLE},
    {"on loan away, back the day before the match", 0, PLAYER_AVAILABLE},
    {"on loan away until after the match", 1, PLAYER_OUT_ON_LOAN},
    {"marked by a side picked for the club", 0, PLAYER_AVAILABLE},
    {"his work permit lapsed", 6, PLAYER_OUT_NO_PERMIT},
};
// The cases that last to the match's day, each for one of the eleven.
constexpr size_t kMatchDayCases = 11;
// The player who plays on with a knock.
constexpr size_t kKnockCase = 3;

TEST_F(SheetForTheMatchDay, TheCheckAndTheMatchReadAPlayerAsHeWillStandOnTheMatchsDay)
{
    // A league match a few days ahead.
    CDate match;
    for (int i = 0; i < 400; ++i) {
        m_pHuman->UpdateNextFixture();
        match = m_pHuman->GetNextMatchDay();
        const int nAhead = match.GetDayNumber() - H().GetGameDate().GetDayNumber();
        if (m_pHuman->GetNextMatchKind() == MATCHKIND_LEAGUE && nAhead >= 3 && nAhead <= 9)
            break;
        RunDays(1);
    }
    ASSERT_EQ(m_pHuman->GetNextMatchKind(), MATCHKIND_LEAGUE);
    const CDate today = H().GetGameDate();
    ASSERT_GE(match.GetDayNumber() - today.GetDayNumber(), 3);
    ASSERT_TRUE(H().GetNextMatchRules(m_pClub, m_Rules, &m_nKind));
    const int nSubstitutes = m_Rules.bySubstitutesNamed;
    ASSERT_GE(nSubstitutes, 4) << "the bench must cover the starters out";

    // One player for each case; the others fit. The marked one is the
    // goalkeeper every side picked for the club takes.
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>()) {
        p->m_dwFlags &= ~(PLAYER_FLAG_INJURED | PLAYER_FLAG_WORK_PERMIT_SETTLED | PLAYER_FLAG_NEEDS_WORK_PERMIT);
        p->m_bySuspensionFlags = 0;
    }
    CPlayerDatabase* apPicked[SAVEGAME_SHEET_PLACES] = {};
    auto pickForTheClub = [&] {
        std::fill(std::begin(apPicked), std::end(apPicked), nullptr);
        m_pClub->SelectTeam(nullptr, apPicked, m_nKind, nSubstitutes);
    };
    pickForTheClub();
    CPlayerDatabase* pMarked = apPicked[0];
    m_pClub->ClearSelection();
    std::vector<CPlayerDatabase*> squad;
    for (CPlayerDatabase* p : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        if (p->m_byTransferState != PLAYER_TRANSFER_ON_LOAN && p != pMarked &&
            !p->IsBanStartingBy(MATCHKIND_LEAGUE, CDate(match.GetValue(), 30)))
            squad.push_back(p);
    squad.insert(squad.begin() + 10, pMarked);
    constexpr size_t nCases = std::size(kDayCases);
    ASSERT_GE(squad.size(), nCases + SAVEGAME_LINEUP - 1);
    const std::vector<CPlayerDatabase*> cased(squad.begin(), squad.begin() + nCases);
    const std::vector<CPlayerDatabase*> fit(squad.begin() + nCases, squad.end());
    Injure(*cased[0], 2, CDate(match.GetValue(), -1));
    Injure(*cased[1], 2, match);
    Injure(*cased[2], 2, CDate(match.GetValue(), 1));
    Injure(*cased[3], 1, CDate(match.GetValue(), 20));
    cased[4]->m_bySuspensionFlags = PLAYER_SUSPENDED_DOMESTIC;
    cased[4]->m_byDomesticBanMatches = 1;
    cased[5]->RecordCard(0, 0, true);
    BanFrom(*cased[6], CDate(match.GetValue(), 1));
    cased[7]->m_bySuspensionFlags = PLAYER_SUSPENDED_EUROPEAN;
    cased[7]->m_byEuropeanBanMatches = 1;
    Lend(*cased[8], CDate(match.GetValue(), -1));
    Lend(*cased[9], CDate(match.GetValue(), 3));
    cased[11]->m_dwFlags |= PLAYER_FLAG_WORK_PERMIT_SETTLED;

    // Named alone among fit players, first of the eleven.
    auto name = [&](const std::vector<CPlayerDatabase*>& players) {
        for (int i = 0; i < SAVEGAME_SHEET_PLACES; ++i)
            m_pHuman->SetSheetPlayer(i, i < static_cast<int>(players.size()) ? players[static_cast<size_t>(i)] : nullptr);
    };
    for (size_t k = 0; k < nCases; ++k) {
        const DayCase& c = kDayCases[k];
        SCOPED_TRACE(c.pszName);
        std::vector<CPlayerDatabase*> sheet = {cased[k]};
        sheet.insert(sheet.end(), fit.begin(), fit.end());
        name(sheet);
        // A side picked for the club marks the players it took.
        if (k == 10) {
            pickForTheClub();
            ASSERT_EQ(apPicked[0], pMarked);
        }
        const CPlayerDatabase* pWho = nullptr;
        int nWhy = -1;
        EXPECT_EQ(CSaveGameChecks::CheckNextMatchSheet(*m_pHuman, &pWho, &nWhy), c.nProblem);
        EXPECT_EQ(nWhy, c.nWhy);
        EXPECT_EQ(pWho, c.nProblem ? cased[k] : nullptr);
        EXPECT_EQ(m_pHuman->IsLineupFit(m_nKind), c.nProblem == 0) << "the line-up's readiness agrees";
        m_pClub->ClearSelection();
    }

    // The eleven of the cases that last to the match, the fit players on
    // the bench; on the day the side plays those the check let through and
    // gives the others' places to the bench.
    std::vector<CPlayerDatabase*> sheet(cased.begin(), cased.begin() + kMatchDayCases);
    sheet.insert(sheet.end(), fit.begin(), fit.end());
    name(sheet);
    while (CDate(H().GetGameDate().GetValue(), 1) < match)
        RunDays(1);
    H().ProcessDay();
    ASSERT_EQ(H().GetGameDate(), match);
    pickForTheClub();
    ASSERT_EQ(apPicked[0], pMarked);
    CPlayerDatabase* apSide[SAVEGAME_SHEET_PLACES] = {};
    ASSERT_TRUE(m_pHuman->GetMatchSheet(apSide, m_nKind, nSubstitutes));
    for (size_t k = 0; k < kMatchDayCases; ++k) {
        SCOPED_TRACE(kDayCases[k].pszName);
        const bool bPlays = std::find(apSide, apSide + SAVEGAME_LINEUP, cased[k]) != apSide + SAVEGAME_LINEUP;
        // The days run to the match may hurt the player with the knock
        // again, worse (training and the world draw at random); then he is
        // rightly left out.
        const bool bHurtWorseSince = k == kKnockCase && (cased[k]->m_dwFlags & PLAYER_FLAG_INJURED) &&
                                     CPlayerDatabase::GetInjuryStatus(cased[k]->m_byInjuryType) > 1;
        EXPECT_EQ(bPlays, kDayCases[k].nProblem == 0 && !bHurtWorseSince);
        if (bPlays) {
            EXPECT_EQ(apSide[k], cased[k]) << "in the place he was named for";
        }
    }
}

}  // namespace
