// Form scripts: the compiler's sources to the reader's entries, every value
// code filled from its record, expansion bounded by its buffer, damaged
// scripts refused without reading past them, and the shipped letters of every
// language for every news item the game sends.
#include "GameInPlay.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/cups/CupRecords.h"
#include "world/humans/CSaveGame.h"
#include "world/cups/CupStructureTable.h"
#include "shell/CFormScript.h"
#include "shell/CompetitionNames.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "tools/scriptkit/ScriptCompiler.h"
#include "xframework/LanguageSeparators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace shell_test;

std::vector<uint8_t> Compile(const std::string& source, std::string* pError = nullptr)
{
    const fs::path path = fs::current_path() / "source.txt";
    std::ofstream(path) << source;
    std::string name, error;
    std::vector<uint8_t> bytes;
    const bool bCompiled = tools::compileFormScript(path.string(), name, bytes, error);
    if (pError)
        *pError = bCompiled ? "" : error;
    return bCompiled ? bytes : std::vector<uint8_t>{};
}

std::string Expand(const ITEMTEXTPARAMETERS& params, const std::string& source, Elision elision = Elision::None)
{
    char szOutput[FORMSCRIPT_TEXT_BYTES];
    CFormScript::ExpandTokens(params, source.c_str(), szOutput, sizeof szOutput, elision);
    return szOutput;
}

// A short text with one value: the mark and the code byte.
std::string Code(int nCode, const char* pszBefore = "")
{
    return std::string(pszBefore) + static_cast<char>(FORMSCRIPT_TOKEN_MARK) + static_cast<char>(nCode);
}

class FormScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world = StartGameInPlay(0);
        ASSERT_NE(m_world, nullptr) << "the generated starting world did not load";
        ASSERT_TRUE(m_tables.Load("English"));
        m_tables.Install();
        CFormScript::SetDatabase(m_world.get());
        m_pClubA = m_world->GetClubFromID(1);
        m_pClubB = m_world->GetClubFromID(2);
        ASSERT_TRUE(m_pClubA && m_pClubB && m_pClubA->m_pGround && m_pClubA->GetCountry() && m_pClubA->GetManager());
        m_pPlayer = static_cast<const CPlayerDatabase*>(m_pClubA->m_lstPlayers.GetHead()->pData);
        m_pStaff = m_world->GetStaffFromID(
            static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(m_pClubA->m_lstStaff.GetHead()->pData)));
        ASSERT_TRUE(m_pPlayer && m_pStaff);
        m_params.pClubA = m_pClubA;
        m_params.pClubB = m_pClubB;
        m_params.pCountry = m_pClubA->GetCountry();
        m_params.idPlayer = m_pPlayer->m_idPerson;
        m_params.idManager = m_pClubA->GetManager()->GetId();
        m_params.idStaff = m_pStaff->GetId();
        m_params.Date1 = {1999, 8, 21};
        m_params.Date2 = {2000, 5, 13};
    }
    void TearDown() override
    {
        CFormScript::SetDatabase(nullptr);
        m_tables.Free();
    }

    // The letter a script writes for a news item: its body and headline in
    // one variant; bFound is false when no entry of the script matches.
    struct Letter {
        bool bFound = false;
        std::string body, headline;
    };
    Letter Write(CFormScript& script, const CNewsItem& item, int nVariant = 0) const
    {
        const ITEMTEXTPARAMETERS params = ITEMTEXTPARAMETERS::FromNewsItem(item, m_world.get());
        script.SetEventToken(item.GetType());
        const uint16_t wEntry = script.FindMatchingEntry(params);
        Letter letter;
        if (wEntry == 0xFFFF)
            return letter;
        char szBody[FORMSCRIPT_TEXT_BYTES], szHeadline[FORMSCRIPT_TEXT_BYTES];
        script.GetEntryText(szBody, sizeof szBody, wEntry, nVariant, params);
        script.GetEntryHeadline(szHeadline, sizeof szHeadline, wEntry, nVariant, params);
        letter.bFound = true;
        letter.body = szBody;
        letter.headline = szHeadline;
        return letter;
    }

    GameFolder m_folder;
    std::unique_ptr<CDatabaseHandler> m_world;
    CTableText m_tables;
    const CClubDatabase* m_pClubA = nullptr;
    const CClubDatabase* m_pClubB = nullptr;
    const CPlayerDatabase* m_pPlayer = nullptr;
    const CStaffDatabase* m_pStaff = nullptr;
    ITEMTEXTPARAMETERS m_params;
};

TEST_F(FormScripts, EveryValueCodeFillsFromItsRecord)
{
    const std::string countryName = GetTableText(92, m_pClubA->GetCountry()->GetID());
    struct Case {
        std::string source;
        std::function<void(ITEMTEXTPARAMETERS&)> set;
        std::string expected;
    };
    auto none = [](ITEMTEXTPARAMETERS&) {};
    const Case cases[] = {
        {Code(33, "Win "), none, std::string("Win ") + m_pClubA->GetName()},
        {Code(34), none, m_pClubB->GetName()},
        {Code(28), none, m_pClubA->GetShortName()},
        {Code(35), [](auto& p) { p.nValue = 3; }, m_pClubA->GetName()},
        {Code(35), [](auto& p) { p.nValue = 8; }, m_pClubB->GetName()},
        {Code(36), [](auto& p) { p.nValue = 8; }, m_pClubA->GetName()},
        {Code(35, "x"), [](auto& p) { p.nValue = 12; }, "x"},
        {Code(20, "[") + "]", none, "[]"},
        {Code(20), [](auto& p) { p.nValue = 42; }, "42"},
        {Code(16), [](auto& p) { p.nValue = 1234567; }, FormatMoney(1234567, 0, 0, 255, 0, 1)},
        {Code(63), [](auto& p) { p.nAmount2 = 5000; }, FormatMoney(5000, 0, 0, 255, 0, 1)},
        {Code(18), none, FormatDateRecord({1999, 8, 21})},
        {Code(10), none, FormatDateRecord({2000, 5, 13})},
        {Code(18), [](auto& p) { p.Date1 = {}; }, ""},
        {Code(1), none, m_pPlayer->GetShortName()},
        {Code(14), none, std::to_string(m_pPlayer->m_byRating)},
        {Code(4), none, ""},
        {Code(59), none, m_pStaff->GetShortName()},
        {Code(26), none, m_pClubA->GetManager()->GetShortName()},
        {Code(11), none, m_pClubA->m_pGround->GetName()},
        {Code(13), none, std::to_string(m_pClubA->m_pGround->GetCapacity())},
        {Code(60), none, countryName},
        {Code(41), none, countryName},
        {Code(30), [&](auto& p) { p.nValue = m_pClubA->GetCountry()->GetID(); }, countryName},
        {Code(37), [](auto& p) { p.byGoalsFirst = 2, p.byGoalsSecond = 1, p.nValue = 8; },
         std::string("2 - 1 ") + GetTableText(114, 30)},
        {Code(37), [](auto& p) { p.byGoalsFirst = 3, p.byGoalsSecond = 0, p.nValue = 0; }, "3 - 0"},
        {Code(47), [](auto& p) { p.nValue = 250; }, "2.50"},
        {Code(64), [](auto& p) { p.fDecimal1 = 1.5f; }, "1.50"},
        {Code(64), none, ""},
        {Code(71), [](auto& p) { p.nValue = 1; }, GetTableText(54, 1)},
        {Code(72), none, "{ #NC }"},
        {Code(127), none, "{ #NC }"},
        {Code(-128), none, "{ #NC }"},
        {"the end @", none, "the end "},
    };
    for (const Case& c : cases) {
        ITEMTEXTPARAMETERS params = m_params;
        c.set(params);
        EXPECT_EQ(Expand(params, c.source), c.expected) << "code " << static_cast<int>(c.source.back());
    }
    // A decimal-comma language writes a letter's rates and figures its way.
    SetLanguageNumberSeparators(kNoBreakSpace, ',');
    ITEMTEXTPARAMETERS params = m_params;
    params.nValue = 1725;
    params.fDecimal1 = 1.5f;
    EXPECT_EQ(Expand(params, Code(47)), "17,25");
    EXPECT_EQ(Expand(params, Code(64)), "1,50");
    SetLanguageNumberSeparators(0, '.');
}

TEST_F(FormScripts, ExpansionNeverWritesPastItsBuffer)
{
    std::string source;
    for (int nCode = 1; nCode < 128; ++nCode)
        source += Code(nCode, " ");
    char szWhole[8192];
    ASSERT_TRUE(CFormScript::ExpandTokens(m_params, source.c_str(), szWhole, sizeof szWhole));
    const std::string whole = szWhole;
    ASSERT_GT(whole.size(), 200u);
    for (size_t nSize : {size_t{0}, size_t{1}, size_t{2}, size_t{17}, size_t{200}, whole.size(), whole.size() + 1}) {
        std::vector<char> buffer(nSize + 16, '#');
        const bool bWhole = CFormScript::ExpandTokens(m_params, source.c_str(), buffer.data(), nSize);
        EXPECT_EQ(bWhole, nSize > whole.size()) << nSize;
        for (size_t i = nSize; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '#') << "written past a buffer of " << nSize;
        if (nSize > 0) {
            const std::string cut(buffer.data());
            EXPECT_EQ(cut, whole.substr(0, std::min(whole.size(), nSize - 1))) << nSize;
        }
    }
}

// The cup of the competition codes, by its number (kind x 20 + country),
// and the round names of the first European cup: qualifying rounds, two
// group stages of eight and four groups, then the knock-out rounds.
TEST_F(FormScripts, CupAndRoundCodesNameTheCupAndItsRound)
{
    const CCountryDatabase* pCountry = m_pClubA->GetCountry();
    const uint8_t byEuropean = MakeCupNumberFromKind(CUP_KIND_1, 0);
    const uint8_t byDomestic = MakeCupNumberFromKind(CUP_KIND_1, pCountry->GetID());
    const CUP* pEuropean = m_world->GetCupFromCupNumber(byEuropean);
    const CUP* pDomestic = m_world->GetCupFromCupNumber(byDomestic);
    ASSERT_TRUE(pEuropean && pDomestic);
    const ITEMCUPSTRUCTUREINFORMATION* pDomesticRow = GetCupStructureRecord(CUP_KIND_1, pCountry->GetName());
    ASSERT_NE(pDomesticRow, nullptr);
    const int nLast = pEuropean->byRounds;
    ASSERT_GT(nLast, 12);
    struct Case {
        uint8_t byCup;
        int nCode;
        uint8_t byRound;
        std::string expected;
    };
    const Case cases[] = {
        {byEuropean, 22, 255, "KAVO Champions League"},
        {byEuropean, 49, 255, "KAVO Champions League"},
        {byDomestic, 22, 255, GetCompetitionDisplayName(pDomesticRow->byCupID - 1)},
        {255, 22, 255, ""},
        {byEuropean, 23, 1, "Round 1"},
        {byEuropean, 23, 3, "Round 3"},
        {byEuropean, 23, 4, "Group Stage 1"},
        {byEuropean, 23, 10, "Group Stage 2"},
        {byEuropean, 23, static_cast<uint8_t>(nLast - 2), "Quarter-final"},
        {byEuropean, 23, static_cast<uint8_t>(nLast - 1), "Semi-final"},
        {byEuropean, 23, static_cast<uint8_t>(nLast), "Final"},
        {byEuropean, 23, static_cast<uint8_t>(nLast + 1), "Replay"},
        {byEuropean, 23, static_cast<uint8_t>(nLast + 2), "Second Replay"},
        {byEuropean, 23, 255, ""},
        {255, 23, 2, ""},
    };
    for (const Case& c : cases) {
        ITEMTEXTPARAMETERS params = m_params;
        params.byCupNumber = c.byCup;
        params.byCupRound = c.byRound;
        EXPECT_EQ(Expand(params, Code(c.nCode, "[") + "]"), "[" + c.expected + "]")
            << "code " << c.nCode << " cup " << int(c.byCup) << " round " << int(c.byRound);
    }

    char szRound[16];
    FormatCupRoundName(nullptr, m_world.get(), 1, szRound, sizeof szRound);
    EXPECT_STREQ(szRound, "Friendly");
    char szCut[8];
    FormatCompetitionName(pEuropean, m_world.get(), szCut, sizeof szCut);
    EXPECT_STREQ(szCut, "KAVO Ch") << "cut to its buffer";
}

// A round's stage as its round table plays it: a knock-out tie, a leg of a
// two-legged tie or its replay, or the group match counted among the group
// rounds so far; no cup or a round the table does not hold gives nothing.
TEST_F(FormScripts, CupRoundStagesFollowTheRoundTable)
{
    const uint8_t byEuropean = MakeCupNumberFromKind(CUP_KIND_1, 0);
    const CUP* pEuropean = m_world->GetCupFromCupNumber(byEuropean);
    ASSERT_NE(pEuropean, nullptr);
    const ITEMCUPSTRUCTUREINFORMATION* pRow = FindCupDefinition(pEuropean, m_world.get());
    ASSERT_NE(pRow, nullptr);
    int nOneLeg = 0, nTwoLegs = 0, nFirstGroup = 0, nSecondGroup = 0;
    for (int r = 1; r <= pEuropean->byRounds; ++r) {
        const ITEMCUPROUNDINFORMATION* pRound = GetDefinitionRound(pRow, r);
        ASSERT_NE(pRound, nullptr);
        if (pRound->byLegs == CUP_LEGS_ONE && !nOneLeg)
            nOneLeg = r;
        if (pRound->byLegs == CUP_LEGS_TWO && !nTwoLegs)
            nTwoLegs = r;
        if (pRound->byLegs == CUP_LEGS_GROUP && nFirstGroup && !nSecondGroup)
            nSecondGroup = r;
        if (pRound->byLegs == CUP_LEGS_GROUP && !nFirstGroup)
            nFirstGroup = r;
    }
    ASSERT_TRUE(nOneLeg && nTwoLegs && nFirstGroup && nSecondGroup);
    struct Case {
        const CUP* pCup;
        int nRound;
        bool bReplay;
        int nValue;
        const char* pszExpected;
    };
    const Case cases[] = {
        {pEuropean, nOneLeg, false, 3, "Knock-out"},
        {pEuropean, nTwoLegs, false, 2, "Leg 2"},
        {pEuropean, nTwoLegs, true, 1, "Replay of Leg 1"},
        {pEuropean, nFirstGroup, false, 0, "Group Match 1"},
        {pEuropean, nSecondGroup, false, 0, "Group Match 2"},
        {pEuropean, 99, false, 1, ""},
        {nullptr, 1, false, 1, ""},
    };
    for (const Case& c : cases) {
        char szStage[32] = "#";
        FormatCupRoundStage(c.pCup, m_world.get(), c.nRound, c.bReplay, c.nValue, szStage, sizeof szStage);
        EXPECT_STREQ(szStage, c.pszExpected) << "round " << c.nRound;
    }
}

TEST_F(FormScripts, EntriesVariantsAndPictures)
{
    std::string error;
    const std::vector<uint8_t> bytes = Compile("script T.fmc\nheadlines\npictures\n"
                                               "entry 160\npictures 5 0 7 0 0 0\ntarget 16\n"
                                               "text first {club}\nheadline one\ntext second\nheadline two\n"
                                               "text third\nheadline three\n"
                                               "entry 161 162\ntext needs two\n"
                                               "entry 2\ntext scout\n",
                                               &error);
    ASSERT_FALSE(bytes.empty()) << error;
    CFormScript script;
    ASSERT_TRUE(script.LoadFromBytes(bytes, true, error)) << error;
    ASSERT_EQ(script.GetEntryCount(), 3);
    EXPECT_EQ(script.GetEntry(0)->wTarget, 16);
    EXPECT_EQ(script.GetEntry(1)->wTarget, 0) << "an entry without a target leads nowhere";

    char szText[FORMSCRIPT_TEXT_BYTES];
    script.GetEntryText(szText, sizeof szText, 0, 7, m_params);
    EXPECT_STREQ(szText, "second") << "variant 7 of 3 is variant 1";
    script.GetEntryHeadline(szText, sizeof szText, 0, 2, m_params);
    EXPECT_STREQ(szText, "three");
    script.GetEntryText(szText, sizeof szText, 5, 0, m_params);
    EXPECT_STREQ(szText, "") << "an entry that does not exist";

    // A letter filed with entry 0 of its script.
    CNewsItem item(160, CDate());
    item.SetSlot(NEWS_SLOT_CLUB_A, m_pClubA->GetID());
    item.File(0, 0);
    char szHeadline[80];
    for (auto [nSlot, nPicture] : {std::pair{3, 7}, std::pair{1, 5}, std::pair{5, 7}, std::pair{0, 5}})
        EXPECT_EQ(script.ExpandItem(item, m_world.get(), szText, sizeof szText, szHeadline, sizeof szHeadline, nSlot),
                  nPicture)
            << "slot " << nSlot;
    // The item's random number picks the variant.
    const char* const kBodies[] = {"first", "second", "third"};
    EXPECT_EQ(std::string(szText).rfind(kBodies[item.GetExtra() % 3], 0), 0u) << szText;

    // Conditions: the event token holds only while it is the current event.
    script.SetEventToken(160);
    EXPECT_EQ(script.FindMatchingEntry(m_params), 0);
    EXPECT_EQ(script.FindEntryIndex(), 0);
    ASSERT_TRUE(script.ExpandEntryIfAvailable(m_params, 0, szText, sizeof szText, 0));
    EXPECT_EQ(std::string(szText), std::string("* first ") + m_pClubA->GetName());
    script.SetEventToken(161);
    EXPECT_EQ(script.FindMatchingEntry(m_params), 0xFFFF) << "token 162 is not the event";
    EXPECT_FALSE(script.ExpandEntryIfAvailable(m_params, 1, szText, sizeof szText, 0));
    script.SetEventToken(2);
    EXPECT_EQ(script.FindMatchingEntry(m_params), 2);

    // An entry whose first condition is 0 is never chosen.
    CFormScript plain;
    std::vector<uint8_t> unconditional = Compile("script U.fmc\nentry 2\ntext a\nentry 2\ntext b\n");
    unconditional[FORMSCRIPT_HEADER_BYTES] = 0;
    unconditional[FORMSCRIPT_HEADER_BYTES + 1] = 0;
    ASSERT_TRUE(plain.LoadFromBytes(unconditional, true, error)) << error;
    plain.SetEventToken(2);
    EXPECT_EQ(plain.FindMatchingEntry(m_params), 1);
}

TEST_F(FormScripts, TheClubPlayerAndStaffAnswerTheirOwnTokens)
{
    auto* pClub = const_cast<CClubDatabase*>(m_pClubA);
    auto* pPlayer = const_cast<CPlayerDatabase*>(m_pPlayer);
    auto* pStaff = const_cast<CStaffDatabase*>(m_pStaff);
    CFormScript script;
    const struct {
        const char* pszWhat;
        uint16_t wToken;
        std::function<void(bool)> set;
    } kCases[] = {
        {"the club's target band", 445, [&](bool b) { pClub->m_byTargetKind = b ? 3 : 2; }},
        {"a player of class", 400, [&](bool b) { pPlayer->m_byRating = b ? 70 : 69; }},
        {"a leader", 401,
         [&](bool b) {
             pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_INFLUENCE] = b ? 7000 : 6999;
             pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_MORALE] = 8000;
         }},
        {"content staff", 407, [&](bool b) { pStaff->m_byMorale = b ? 70 : 69; }},
        {"discontented staff", 408, [&](bool b) { pStaff->m_byMorale = b ? 34 : 35; }},
        {"top staff", 409, [&](bool b) { pStaff->m_byRating = b ? 75 : 74; }},
        {"learning staff", 411, [&](bool b) { pStaff->m_byRating = b ? 39 : 40; }},
    };
    std::string error;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        const std::vector<uint8_t> bytes =
            Compile("script R.fmc\nentry " + std::to_string(c.wToken) + "\ntext yes\n", &error);
        ASSERT_TRUE(script.LoadFromBytes(bytes, true, error)) << error;
        char szText[FORMSCRIPT_TEXT_BYTES];
        c.set(true);
        EXPECT_TRUE(script.ExpandEntryIfAvailable(m_params, 0, szText, sizeof szText, 0));
        c.set(false);
        EXPECT_FALSE(script.ExpandEntryIfAvailable(m_params, 0, szText, sizeof szText, 0));
        script.Free();
    }
    // Without the record named, its tokens do not hold.
    pStaff->m_byRating = 90;
    ITEMTEXTPARAMETERS none;
    ASSERT_TRUE(script.LoadFromBytes(Compile("script R.fmc\nentry 409\ntext yes\n"), true, error)) << error;
    char szText[FORMSCRIPT_TEXT_BYTES];
    EXPECT_FALSE(script.ExpandEntryIfAvailable(none, 0, szText, sizeof szText, 0));
}

// The manager tokens answer from the current human manager's two flags, and
// only for a text that asks about its manager.
TEST_F(FormScripts, ManagerTokensAnswerFromTheHumansFlagsWhenAsked)
{
    CSaveGame* pHuman = m_world->GetCurrentSaveGame();
    ASSERT_NE(pHuman, nullptr);
    CFormScript script;
    const struct {
        uint16_t wToken;
        uint8_t byFirst, bySecond, byCondition;
        bool bHolds;
    } kCases[] = {
        {439, 1, 0, 1, true},  {439, 0, 1, 1, false}, {440, 0, 0, 1, true}, {440, 1, 0, 1, false},
        {441, 0, 1, 1, true},  {441, 1, 0, 1, false}, {439, 1, 1, 0, false}, {440, 0, 0, 0, false},
        {442, 1, 1, 1, false},
    };
    // No record of the text's may answer for these tokens.
    ITEMTEXTPARAMETERS params;
    std::string error;
    // A new game set the first flag for its human.
    params.byManagerCondition = 1;
    EXPECT_TRUE(script.IsTokenAvailable(params, 439));
    EXPECT_FALSE(script.IsTokenAvailable(params, 440));
    EXPECT_FALSE(script.IsTokenAvailable(params, 441));
    for (const auto& c : kCases) {
        ASSERT_TRUE(script.LoadFromBytes(Compile("script M.fmc\nentry " + std::to_string(c.wToken) + "\ntext yes\n"),
                                         true, error))
            << error;
        pHuman->m_abyStatus[0] = c.byFirst;
        pHuman->m_abyStatus[1] = c.bySecond;
        params.byManagerCondition = c.byCondition;
        EXPECT_EQ(script.IsTokenAvailable(params, c.wToken), c.bHolds)
            << "token " << c.wToken << " flags " << int(c.byFirst) << int(c.bySecond) << " asked " << int(c.byCondition);
        script.Free();
    }
}

TEST_F(FormScripts, TheCompilerRefusesWhatItCannotWrite)
{
    const char* const sources[] = {
        "entry 5\ntext a\n",                                   // no script named first
        "script T.txt\n",                                       // not a script file name
        "script T.fmc\nentry 0\ntext a\n",                      // token 0
        "script T.fmc\nentry 1 2 3 4 5 6 7\n",                  // seven conditions
        "script T.fmc\nentry 5\ntext a @ b\n",                  // a bare mark
        "script T.fmc\nentry 5\ntext {nobody}\n",               // an unknown value
        "script T.fmc\nentry 5\ntext {club\n",                  // a brace left open
        "script T.fmc\nentry 5\ntext club}\n",                  // a brace never opened
        "script T.fmc\nentry 5\ntext a\nheadline b\n",          // no headlines in this script
        "script T.fmc\npictures\nentry 5\npictures 1 2 3\n",    // three of six pictures
        "script T.fmc\ntext a\n",                               // a text outside an entry
        "script T.fmc\nentry 5\nshout a\n",                     // an unknown statement
        "script T.fmc\ntarget 3\n",                             // a target outside an entry
        "script T.fmc\nentry 5\ntarget 66\n",                  // no such target
    };
    for (const char* pszSource : sources) {
        std::string error;
        EXPECT_TRUE(Compile(pszSource, &error).empty()) << pszSource;
        EXPECT_NE(error.find("source.txt:"), std::string::npos) << error;
    }
}

TEST_F(FormScripts, DamagedScriptsAreRefusedWhole)
{
    std::string error;
    const std::vector<uint8_t> good = Compile("script T.fmc\nheadlines\nentry 160\ntext body {club}\nheadline head\n"
                                              "text other\nheadline again\nentry 161\ntext last\n",
                                              &error);
    ASSERT_FALSE(good.empty()) << error;
    CFormScript script;
    ASSERT_TRUE(script.LoadFromBytes(good, true, error)) << error;
    for (size_t nLength = 0; nLength < good.size(); ++nLength) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nLength));
        EXPECT_FALSE(script.LoadFromBytes(cut, true, error)) << "cut to " << nLength;
        EXPECT_EQ(script.GetEntryCount(), 0);
    }
    auto put32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    const size_t nFirstBody = FORMSCRIPT_HEADER_BYTES + 16;
    std::vector<uint8_t> unended = good;
    unended.back() = 'x';
    const std::vector<uint8_t> damaged[] = {
        put32(good, 0, 0x12345678),                         // not a form script
        put32(good, 4, 0xFFFF),                             // 65535 entries
        put32(good, 8, 0x7FFFFFFF),                         // a text block larger than the file
        put32(good, nFirstBody, 0x7FFFFFF0),                // a body past the text block
        put32(good, nFirstBody + 8, 0x00010000),            // a headline past the text block
        unended,                                            // the last text runs off the block
        put32(good, FORMSCRIPT_HEADER_BYTES + 12, 0x00020042),  // a target past the last
    };
    for (size_t i = 0; i < std::size(damaged); ++i) {
        EXPECT_FALSE(script.LoadFromBytes(damaged[i], true, error)) << "damage " << i;
        EXPECT_EQ(script.GetEntryCount(), 0) << "damage " << i;
    }

    // Random damage: refused, or read and expanded within the file's texts.
    std::mt19937 random(7);
    for (int nRound = 0; nRound < 3000; ++nRound) {
        std::vector<uint8_t> bytes = good;
        const int nFlips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < nFlips; ++i)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        if (!script.LoadFromBytes(bytes, true, error))
            continue;
        char szText[64];
        for (int nEntry = 0; nEntry < script.GetEntryCount(); ++nEntry)
            for (int nVariant = 0; nVariant < 3; ++nVariant) {
                script.GetEntryText(szText, sizeof szText, nEntry, nVariant, m_params);
                ASSERT_LT(std::strlen(szText), sizeof szText);
                script.GetEntryHeadline(szText, sizeof szText, nEntry, nVariant, m_params);
                ASSERT_LT(std::strlen(szText), sizeof szText);
            }
    }
}

// Every kind of news the game can post (the code posts only the listed
// kinds) has a letter in its sender's script in every language: the daily
// mail throws away an item its script cannot match. And every letter of a
// script is of a kind its sender writes, so none is written where the mail
// never looks for it.
TEST_F(FormScripts, EveryNewsItemTheGameSendsHasItsLetter)
{
    std::vector<std::string> languages;
    for (const auto& entry : fs::directory_iterator(fs::path(BRELLOX_GAME_DIR) / "Scripts"))
        languages.push_back(entry.path().filename().string());
    ASSERT_EQ(languages.size(), 5u);
    for (const std::string& language : languages)
        for (const NEWSTYPEROW& row : GetNewsTypes()) {
            const uint16_t wType = row.eType;
            const char* const where = row.pszName;
            const char* pszScript = GetMailScriptName(wType);
            ASSERT_NE(pszScript, nullptr) << "news " << wType << " of " << where << " has no sender";
            CFormScript script;
            ASSERT_TRUE(script.Load(language.c_str(), pszScript, true)) << language << " " << pszScript;
            CNewsItem item(wType, m_world->GetGameDate());
            item.SetSlot(NEWS_SLOT_CLUB_A, m_pClubA->GetID());
            item.SetSlot(NEWS_SLOT_CLUB_B, m_pClubB->GetID());
            item.SetSlot(NEWS_SLOT_COUNTRY, m_pClubA->GetCountry()->GetID());
            item.SetSlot(NEWS_SLOT_PERSON, m_pPlayer->m_idPerson);
            // The staff letters name their member of staff or the post (a staff kind).
            item.SetSlot(NEWS_SLOT_STAFF, m_pStaff->GetId());
            item.SetSlot(NEWS_SLOT_SUBTYPE, 1);
            // Letters that carry dates (an injury and the return from it)
            // read them from the first two value slots.
            item.SetSlot(NEWS_SLOT_VALUE, m_world->GetGameDate().GetValue());
            item.SetSlot(NEWS_SLOT_VALUE + 1, CDate(m_world->GetGameDate().GetValue(), 14).GetValue());
            for (int nVariant = 0; nVariant < 2; ++nVariant) {
                const Letter letter = Write(script, item, nVariant);
                EXPECT_TRUE(letter.bFound)
                    << "no letter for news " << wType << " of " << where << " in " << language << " " << pszScript;
                if (!letter.bFound)
                    break;
                for (const std::string& text : {letter.body, letter.headline}) {
                    const char* pszText = text.c_str();
                    EXPECT_GT(text.size(), 5u) << wType << " " << language;
                    EXPECT_EQ(std::strchr(pszText, FORMSCRIPT_TOKEN_MARK), nullptr) << pszText;
                    EXPECT_EQ(std::strstr(pszText, "{ #"), nullptr) << pszText;
                    EXPECT_EQ(std::strstr(pszText, "  "), nullptr) << "a value left out: " << pszText;
                }
                // A letter ends its last sentence: a value after it reads as a stray word.
                const std::string& body = letter.body;
                EXPECT_TRUE(!body.empty() && std::strchr(".?!", body.back()) != nullptr)
                    << "news " << wType << " in " << language << ": " << body;
            }
        }
    for (const std::string& language : languages)
        for (int nSender = 0; nSender < NEWSSENDER_COUNT; ++nSender) {
            CFormScript script;
            ASSERT_TRUE(script.Load(language.c_str(), GetMailScriptFile(nSender), false)) << language << nSender;
            for (int nEntry = 0; nEntry < script.GetEntryCount(); ++nEntry) {
                const uint16_t wType = script.GetEntry(nEntry)->awConditions[0];
                EXPECT_EQ(GetNewsSender(wType), nSender)
                    << "the letter for news " << wType << " in " << language << " " << GetMailScriptFile(nSender);
            }
        }
}

// Letters that come several to a week (a club short in two posts, four of
// its staff with too little to do) name the post or the member of staff, so
// that they do not read as one letter sent several times.
TEST_F(FormScripts, StaffLettersNameThePostOrTheMemberOfStaff)
{
    const CXList& staff = m_pClubA->m_lstStaff;
    ASSERT_GE(staff.GetCount(), 2);
    const CStaffDatabase* apStaff[2] = {
        m_pStaff, m_world->GetStaffFromID(static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(staff.GetAt(1)->pData)))};
    ASSERT_NE(apStaff[1], nullptr);
    ASSERT_STRNE(apStaff[0]->GetShortName(), apStaff[1]->GetShortName());
    for (uint16_t wType : {6, 7, 169, 170, 171}) {
        const bool bByPost = wType >= 169;
        CFormScript script;
        ASSERT_TRUE(script.Load("English", GetMailScriptName(wType), true));
        std::vector<std::string> headlines;
        for (int i = 0; i < 2; ++i) {
            CNewsItem item(wType, m_world->GetGameDate());
            item.SetSlot(NEWS_SLOT_CLUB_A, m_pClubA->GetID());
            if (bByPost)
                item.SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(i + 1));
            else
                item.SetSlot(NEWS_SLOT_STAFF, apStaff[i]->GetId());
            const Letter letter = Write(script, item);
            ASSERT_TRUE(letter.bFound) << wType;
            const char* pszName = bByPost ? GetTableText(121, i + 1) : apStaff[i]->GetShortName();
            ASSERT_NE(pszName, nullptr);
            EXPECT_NE(letter.body.find(pszName), std::string::npos) << letter.body;
            EXPECT_NE(letter.headline.find(pszName), std::string::npos) << letter.headline;
            headlines.push_back(letter.headline);
        }
        EXPECT_NE(headlines[0], headlines[1]) << wType;
    }
}

// Up to three sponsor places can stand empty on one day, each with its own
// letter: each letter names its place, in every language, so that the three
// do not read as one letter sent three times.
TEST_F(FormScripts, SponsorLettersNameTheEmptyPlace)
{
    constexpr uint16_t kPlaceEmpty = 235;
    for (const char* pszLanguage : {"English", "German", "French", "Italian", "Spanish"}) {
        CTableText tables;
        ASSERT_TRUE(tables.Load(pszLanguage));
        tables.Install();
        CFormScript script;
        ASSERT_TRUE(script.Load(pszLanguage, GetMailScriptName(kPlaceEmpty), true));
        std::set<std::string> headlines;
        for (int nPlace = 0; nPlace < 3; ++nPlace) {
            CNewsItem item(kPlaceEmpty, m_world->GetGameDate());
            item.SetSlot(NEWS_SLOT_CLUB_A, m_pClubA->GetID());
            item.SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(nPlace));
            const Letter letter = Write(script, item);
            ASSERT_TRUE(letter.bFound) << pszLanguage;
            const char* pszPlace = GetTableText(54, nPlace);
            ASSERT_TRUE(pszPlace && *pszPlace) << pszLanguage << " " << nPlace;
            EXPECT_NE(letter.body.find(pszPlace), std::string::npos) << pszLanguage << ": " << letter.body;
            EXPECT_NE(letter.headline.find(pszPlace), std::string::npos) << pszLanguage << ": " << letter.headline;
            headlines.insert(letter.headline);
        }
        EXPECT_EQ(headlines.size(), 3u) << pszLanguage;
        tables.Free();
    }
    m_tables.Install();
}

// French drops the vowel of "de" before a vowel ("d'Angleterre"): the
// league-break letters put the country where no "de" stands before it, so
// that no country's name reads "de Angleterre" or "de Italie".
TEST_F(FormScripts, FrenchBreakLettersNameEveryCountryWithoutAWrongDe)
{
    CTableText tables;
    ASSERT_TRUE(tables.Load("French"));
    tables.Install();
    static const std::regex kUnelided("\\bde [AEIOUY\xC9]");
    for (uint16_t wType : {262, 263}) {
        CFormScript script;
        ASSERT_TRUE(script.Load("French", GetMailScriptName(wType), true));
        for (const CCountryDatabase* pCountry : m_world->GetCountries().Items<CCountryDatabase>()) {
            CNewsItem item(wType, m_world->GetGameDate());
            item.SetSlot(NEWS_SLOT_CLUB_A, m_pClubA->GetID());
            item.SetSlot(NEWS_SLOT_COUNTRY, pCountry->GetID());
            const Letter letter = Write(script, item);
            ASSERT_TRUE(letter.bFound) << wType;
            EXPECT_FALSE(std::regex_search(letter.body, kUnelided)) << letter.body;
        }
    }
    tables.Free();
    m_tables.Install();
}

// French writes "d'", "l'" and "qu'" before a value that begins with a vowel
// or h; a consonant, a word that only ends in "de" (after a plain or an accented letter), a value that opens the
// text and every other language keep the text as written. The texts are in
// the 1252 code page (0xC9 is a capital e acute, 0xE0 an a grave).
TEST_F(FormScripts, FrenchElidesTheShortWordBeforeAValueThatBeginsWithAVowel)
{
    struct Case {
        const char* pszBefore;
        const char* pszClub;
        const char* pszFrench;
    };
    static const Case kCases[] = {
        {"Le compte de ", "Olympique Nordval", "Le compte d'Olympique Nordval."},
        {"Le compte de ", "\xC9toile Sud", "Le compte d'\xC9toile Sud."},
        {"Le compte de ", "Ysselbourg", "Le compte d'Ysselbourg."},
        {"Le compte de ", "Hautmont", "Le compte d'Hautmont."},
        {"Le compte de ", "Brestois", "Le compte de Brestois."},
        {"De ", "Olympique Nordval", "D'Olympique Nordval."},
        {"", "Olympique Nordval", "Olympique Nordval."},
        {"Le monde ", "Olympique Nordval", "Le monde Olympique Nordval."},
        {"Un rem\xE8"
         "de ",
         "Olympique Nordval",
         "Un rem\xE8"
         "de Olympique Nordval."},
        {"Battu par le ", "Auxerrois", "Battu par l'Auxerrois."},
        {"Devant la ", "\xE0rene", "Devant l'\xE0rene."},
        {"Pendant que ", "Union Sud", "Pendant qu'Union Sud."},
        {"Lorsque ", "Union Sud", "Lorsque Union Sud."},
    };
    CClubDatabase* pClub = m_world->GetClubFromID(m_pClubA->GetID());
    for (const Case& c : kCases) {
        pClub->SetName(c.pszClub);
        const std::string source = Code(33, c.pszBefore) + ".";
        EXPECT_EQ(Expand(m_params, source, Elision::French), c.pszFrench) << c.pszBefore << c.pszClub;
        EXPECT_EQ(Expand(m_params, source), std::string(c.pszBefore) + c.pszClub + ".") << c.pszBefore << c.pszClub;
    }
    // No value (no club): the word stays, with nothing to elide before.
    ITEMTEXTPARAMETERS noClub = m_params;
    noClub.pClubA = nullptr;
    EXPECT_EQ(Expand(noClub, Code(33, "Le compte de ") + ".", Elision::French), "Le compte de .");
    EXPECT_EQ(GetLanguageElision("French"), Elision::French);
    for (const char* pszLanguage : {"English", "German", "Italian", "Spanish", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(GetLanguageElision(pszLanguage), Elision::None) << (pszLanguage ? pszLanguage : "null");
}

// The bank's overdraft letter as a French player reads it, for a club whose
// name begins with a vowel; the Spanish one keeps its "de".
TEST_F(FormScripts, TheFrenchOverdraftLetterElidesTheClubsDe)
{
    m_world->GetClubFromID(m_pClubA->GetID())->SetName("Olympique Nordval");
    constexpr uint16_t kOverdrawnWithoutOverdraft = 220;
    CNewsItem item(kOverdrawnWithoutOverdraft, m_world->GetGameDate());
    item.SetSlot(NEWS_SLOT_CLUB_A, m_pClubA->GetID());
    struct Case {
        const char* pszLanguage;
        const char* pszBody;
    };
    static const Case kCases[] = {
        {"French", "Le compte d'Olympique Nordval est \xE0 d\xE9"
                   "couvert et le club n'a pas d'autorisation. Merci de "
                   "l'approvisionner au plus vite, ou de demander une autorisation de d\xE9"
                   "couvert sous Finances, Vue des finances. D'ici l\xE0, la banque applique son taux le plus "
                   "\xE9lev\xE9 \xE0 la dette."},
        {"Spanish", "La cuenta de Olympique Nordval est\xE1 en n\xFAmeros rojos y el club no tiene descubierto. Le "
                    "rogamos que ingrese dinero cuanto antes, o que solicite un descubierto en Finanzas, Resumen. "
                    "Hasta entonces el banco aplica a la deuda su tipo m\xE1s alto."},
    };
    for (const Case& c : kCases) {
        CFormScript script;
        ASSERT_TRUE(script.Load(c.pszLanguage, GetMailScriptName(kOverdrawnWithoutOverdraft), true)) << c.pszLanguage;
        const Letter letter = Write(script, item);
        ASSERT_TRUE(letter.bFound) << c.pszLanguage;
        EXPECT_EQ(letter.body, c.pszBody) << c.pszLanguage;
    }
}

}  // namespace
