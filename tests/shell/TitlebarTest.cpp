// The title bar over a small played world: the screen's animated icon from
// the animation archive (and a bar drawn whole without it), the next
// fixture's clubs in their colours with the venue between the kits, and the
// kits in their clubs' shirt designs.
#include "LogCapture.h"
#include "TitlebarInPlay.h"

#include "shell/CFileManager.h"
#include "shell/CGameClient.h"
#include "shell/CGameTitlebar.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenAnimation.h"

#include "tools/gfxkit/BfsWriter.h"
#include "tools/gfxkit/BmpWriter.h"

#include "world/clubs/CClubDatabase.h"
#include "world/clubs/ClubQueries.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/cups/CupStructureTable.h"
#include "world/humans/CSaveGame.h"
#include "world/root/CDatabaseHandler.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>

namespace {

using namespace shell_test;
using Bar = CGameTitlebar;

class TitlebarScreen : public CGameClient {
public:
    TitlebarScreen() { m_wScreenID = 0; }
};

// Whether a w x h area of one surface at (ax, ay) holds the same pixels as
// that of another at (bx, by), leaving out the other's pixels of the key.
bool SameTitlebarArea(const CXSurface& a, int ax, int ay, const CXSurface& b, int bx, int by, int w, int h,
                      uint32_t dwSkip = 0xFFFFFFFF)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint16_t wB = b.m_pSurface->pixel(bx + i, by + j);
            if (wB != dwSkip && a.m_pSurface->pixel(ax + i, ay + j) != wB)
                return false;
        }
    return true;
}

class Titlebar : public TitlebarInPlay<TitlebarScreen> {
protected:
    void TearDown() override
    {
        // A test that swapped the animation archive puts the game's back.
        if (m_pSavedArchive)
            g_pAnimArchive = m_pSavedArchive;
        TitlebarInPlay::TearDown();
    }
    const CXSurface& Drawn() { return *g_pTitlebar->m_pDrawingSurface; }
    // The animation archive stands in for the game's while the test runs.
    void UseAnimationArchive(CFileManager* pArchive)
    {
        if (!m_pSavedArchive)
            m_pSavedArchive = g_pAnimArchive;
        g_pAnimArchive = pArchive;
    }

    CFileManager* m_pSavedArchive = nullptr;
};

TEST_F(Titlebar, EachSectionsAnimationLoadsWithItsFrames)
{
    const struct {
        const char* pszBitmap;
        int nFrames;
    } kSections[] = {{"aLogo.bmp", 40},    {"aTeam.bmp", 40},    {"aClub.bmp", 40},    {"aTransf.bmp", 40},
                     {"aStaff.bmp", 52},   {"aDetails.bmp", 40}, {"aFinance.bmp", 40}, {"aGround.bmp", 40},
                     {"aArchive.bmp", 32}, {"aNew.bmp", 40}};
    for (const auto& section : kSections) {
        ASSERT_TRUE(SetScreenAnimation(section.pszBitmap, section.nFrames)) << section.pszBitmap;
        const CXAnimation* pAnimation = GetScreenAnimation();
        ASSERT_NE(pAnimation, nullptr);
        EXPECT_EQ(pAnimation->m_nFrameCount, section.nFrames);
        EXPECT_EQ(pAnimation->m_nFrameWidth, 104);
        EXPECT_EQ(pAnimation->m_nFrameHeight, 56);
        EXPECT_EQ(pAnimation->m_nFramesPerRow, 4);
        EXPECT_EQ(pAnimation->m_dwPeriod, 100u);
    }
    // A screen entered sets its section's icon; the start-up screen none.
    const std::pair<uint16_t, int> kScreens[] = {{30, 40}, {22, 52}, {38, 32}, {1, 0}};
    for (const auto& [wScreen, nFrames] : kScreens) {
        TitlebarScreen screen;
        screen.m_wScreenID = wScreen;
        screen.OnInitDialog();
        const CXAnimation* pAnimation = GetScreenAnimation();
        EXPECT_EQ(pAnimation ? pAnimation->m_nFrameCount : 0, nFrames) << wScreen;
        screen.OnDestroy();
    }
}

// Each paint shows the frame due and steps on with the time passed.
TEST_F(Titlebar, TheIconIsPaintedBesideTheDateAndSteps)
{
    ASSERT_TRUE(SetScreenAnimation("aStaff.bmp", 52));
    const CXAnimation& animation = *GetScreenAnimation();
    CXSurface* pScreen = GetScreenSurface();
    ASSERT_NE(pScreen, nullptr);
    const int x = g_pTitlebar->m_nLeft + kScreenAnimationX, y = g_pTitlebar->m_nTop + kScreenAnimationY;
    auto showsFrame = [&](int nFrame) {
        return SameTitlebarArea(*pScreen, x, y, *animation.m_pSource, (nFrame % 4) * 104, (nFrame / 4) * 56, 104, 56);
    };
    const int nFirst = animation.m_nCurrentFrame;
    g_pTitlebar->OnPaint();
    EXPECT_TRUE(showsFrame(nFirst));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    g_pTitlebar->OnPaint();
    const int nSecond = animation.m_nCurrentFrame;
    g_pTitlebar->OnPaint();
    EXPECT_NE(nSecond, nFirst) << "the hand did not move";
    EXPECT_TRUE(showsFrame(nSecond));
    EXPECT_FALSE(showsFrame(nFirst));
}

// Without its archive, with a damaged one, a missing member or a bitmap too
// small for its frames the icon is refused with a reason, and the bar is
// still drawn whole around the empty place.
TEST_F(Titlebar, AnIconThatCannotBeHadIsRefusedAndTheBarStillDrawn)
{
    const fs::path folder = m_folder.Path();
    {
        // A directory of 65535 members in a file of a few bytes.
        const char kDamaged[] = {'B', 'F', 'S', '1', '\xff', '\xff', 0, 0, 'x', 'y'};
        std::ofstream damaged(folder / "Damaged.BFS", std::ios::binary);
        damaged.write(kDamaged, sizeof kDamaged);
    }
    plat::BitmapInfoHeader header;
    header.width = 104;
    header.height = 56;
    std::unique_ptr<plat::Bitmap> pSmall(plat::Bitmap::create(header));
    std::string error;
    ASSERT_TRUE(tools::writeBfs({{"aSmall.bmp", tools::encodeBmp(*pSmall)}}, (folder / "Small.BFS").string(), error))
        << error;
    CFileManager damaged, small;
    {
        LogCapture log;
        EXPECT_FALSE(damaged.Open((folder / "Damaged.BFS").c_str()));
        EXPECT_TRUE(log.Contains("[CFileManager::Open]"));
    }
    ASSERT_TRUE(small.Open((folder / "Small.BFS").c_str()));

    const struct {
        CFileManager* pArchive;
        const char* pszBitmap;
        const char* pszReason;
    } kCases[] = {
        {nullptr, "aLogo.bmp", "The animation archive is not open: aLogo.bmp"},
        {&damaged, "aLogo.bmp", "The animation archive is not open: aLogo.bmp"},
        {&small, "aLogo.bmp", "aLogo.bmp is missing from the animation archive"},
        {&small, "aSmall.bmp", "aSmall.bmp (104 x 56) does not hold 40 frames"},
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(SetScreenAnimation("aLogo.bmp", 40)) << "the game's own archive";
        UseAnimationArchive(c.pArchive);
        LogCapture log;
        EXPECT_FALSE(SetScreenAnimation(c.pszBitmap, 40)) << c.pszReason;
        EXPECT_TRUE(log.Contains(c.pszReason)) << c.pszReason;
        EXPECT_EQ(GetScreenAnimation(), nullptr) << "the last screen's icon stayed";
        // The place of the icon is the bar's background again, and the rest
        // of the bar is drawn.
        g_pTitlebar->SetMode(2);
        g_pTitlebar->OnPaint();
        EXPECT_TRUE(SameTitlebarArea(Drawn(), kScreenAnimationX, kScreenAnimationY, *g_pTitlebar->m_pBackground,
                                     kScreenAnimationX, kScreenAnimationY, 104, 56));
        const CXStatic* pDate = g_pTitlebar->GetLabel(1149);
        ASSERT_NE(pDate, nullptr);
        EXPECT_TRUE(pDate->m_bVisible);
        EXPECT_STRNE(pDate->Text(), "");
        UseAnimationArchive(m_pSavedArchive);
    }
}

// The next fixture: the human's club in his colour and the other in white,
// the managers likewise, and the venue's picture between the kits.
TEST_F(Titlebar, TheNextFixtureShowsTheClubsInTheirColoursAndItsVenue)
{
    std::unique_ptr<CXSurface> pVenues(LoadMainArchiveBitmap("icnVs.bmp", false));
    ASSERT_NE(pVenues, nullptr);
    auto showsVenueCell = [&](int nCellY) { return SameTitlebarArea(Drawn(), 293, 9, *pVenues, 0, nCellY, 20, 16); };

    // The strongest club opens the season in the super cup: a cup tie's
    // picture.
    constexpr uint8_t kLeague = 255;
    uint8_t byCompetition = 0;
    ASSERT_GE(World().GetNextFixture(&HumanClub(), nullptr, &byCompetition, nullptr), 0);
    ASSERT_EQ(byCompetition, CUP_KIND_SUPER) << "the first fixture is the super cup";
    g_pTitlebar->SetMode(2);
    EXPECT_TRUE(showsVenueCell(16)) << "the cup tie's picture";

    // Its first league match, once the super cup is played.
    ASSERT_TRUE(PlayOnToTheFirstLeagueFixture(World(), &HumanClub()));
    uint8_t byHome = 0;
    const int nOpponent = World().GetNextFixture(&HumanClub(), &byHome, &byCompetition, nullptr);
    ASSERT_GE(nOpponent, 0);
    ASSERT_EQ(byCompetition, kLeague) << "the next fixture is a league match";
    g_pTitlebar->Update();
    const uint32_t dwOwnName = byHome ? 1145 : 1146, dwOtherName = byHome ? 1146 : 1145;
    const uint32_t dwOwnManager = byHome ? 1147 : 1148, dwOtherManager = byHome ? 1148 : 1147;
    EXPECT_EQ(g_pTitlebar->GetLabel(dwOwnName)->m_crText, Human().GetColourForClub());
    EXPECT_EQ(g_pTitlebar->GetLabel(dwOwnManager)->m_crText, Human().GetColourForClub());
    EXPECT_STREQ(g_pTitlebar->GetLabel(dwOwnName)->Text(), HumanClub().GetName());
    EXPECT_EQ(g_pTitlebar->GetLabel(dwOtherName)->m_crText, 0xFFFFFFu);
    EXPECT_EQ(g_pTitlebar->GetLabel(dwOtherManager)->m_crText, 0xFFFFFFu);
    EXPECT_TRUE(showsVenueCell(32)) << "the league's picture";

    // A friendly before it becomes the next fixture: the friendly's picture.
    CClubDatabase* pOther = World().GetClubFromID(static_cast<ID_CLUB>(nOpponent == 2 ? 3 : 2));
    ASSERT_NE(pOther, nullptr);
    auto* pFriendly = new CCupFixturesDatabase;
    pFriendly->Set(CCupFixturesDatabase::KIND_FRIENDLY, CDate(World().GetGameDate().GetValue(), 2), HumanClub().GetID(),
                   pOther->GetID(), 0, 0, 0, CUP_NUMBER_NONE, 0);
    World().AddCupFixture(pFriendly);
    ASSERT_EQ(World().GetNextFixture(&HumanClub(), nullptr, &byCompetition, nullptr), pOther->GetID());
    g_pTitlebar->Update();
    EXPECT_TRUE(showsVenueCell(0)) << "the friendly's picture";
    EXPECT_EQ(g_pTitlebar->GetLabel(1146)->m_crText, 0xFFFFFFu);
}

// The bank balance of a rich club or one deep in debt shows whole in every
// currency: a figure cut short loses its thousands mark ("k") and reads as a
// thousandth of the sum.
TEST_F(Titlebar, TheBankBalanceShowsWholeInEveryCurrency)
{
    constexpr uint32_t kBankLabel = 1101;
    g_pTitlebar->SetMode(2);
    OptionValues values = m_game.GetOptions();
    for (uint8_t nCurrency = 0; nCurrency < COptions::kCurrencyCount; ++nCurrency)
        for (int32_t nBalance : {45'000'000, -9'999'999}) {
            values.m_nCurrency = nCurrency;
            ASSERT_TRUE(m_game.ApplyOptions(values));
            HumanClub().m_nBankBalance = nBalance;
            g_pTitlebar->Update();
            const CXStatic* pBank = g_pTitlebar->GetLabel(kBankLabel);
            ASSERT_NE(pBank, nullptr);
            EXPECT_FALSE(pBank->m_bCut) << pBank->Text();
            EXPECT_STREQ(pBank->Text(), FormatMoney(nBalance, 0, 1, MONEY_AS_STORED, 0, 1));
        }
    // Beside it, every club's name, or its short name where the name is too
    // long, fits the home side's label in the human's bold face.
    CXStatic* pHome = g_pTitlebar->GetLabel(1145);
    ASSERT_NE(pHome, nullptr);
    pHome->m_hFont = g_hSmallBoldFont;
    for (CCountryDatabase* pCountry : World().GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                pHome->SetText("%s", pClub->GetName());
                if (pHome->m_bCut)
                    pHome->SetText("%s", pClub->GetShortName());
                EXPECT_FALSE(pHome->m_bCut) << pClub->GetName() << " / " << pClub->GetShortName();
            }
    // So the bar writes it for the human's own club, at home in a friendly
    // before his other fixtures.
    CClubDatabase* pOther = World().GetClubFromID(2);
    ASSERT_NE(pOther, nullptr);
    auto* pFriendly = new CCupFixturesDatabase;
    pFriendly->Set(CCupFixturesDatabase::KIND_FRIENDLY, CDate(World().GetGameDate().GetValue(), 1), HumanClub().GetID(),
                   pOther->GetID(), 0, 0, 0, CUP_NUMBER_NONE, 0);
    World().AddCupFixture(pFriendly);
    uint8_t byHome = 0;
    ASSERT_EQ(World().GetNextFixture(&HumanClub(), &byHome, nullptr, nullptr), pOther->GetID());
    ASSERT_EQ(byHome, 1);
    const std::string name = HumanClub().GetName(), shortName = HumanClub().GetShortName();
    HumanClub().SetName("Westerhoven Combinatie");
    HumanClub().SetShortName("Westerhoven");
    g_pTitlebar->Update();
    EXPECT_STREQ(g_pTitlebar->GetLabel(1145)->Text(), "Westerhoven")
        << "the home side's label is narrowed by the bank's";
    EXPECT_STREQ(g_pTitlebar->GetLabel(1146)->Text(), pOther->GetName());
    HumanClub().SetName(name.c_str());
    HumanClub().SetShortName(shortName.c_str());
}

// Each club's kit is drawn in its own shirt design; a design past the
// strip draws the first.
TEST_F(Titlebar, KitsAreDrawnInTheirClubsDesigns)
{
    auto kit = [&](int nCell, const CClubDatabase& club) {
        auto pKit = std::make_unique<CXSurface>();
        EXPECT_NE(pKit->Create(24, 24, true, true), nullptr);
        pKit->Fill(0xFF00FF);
        Bar::DrawIcon(pKit.get(), nCell, 0, 0, Bar::GetKitColour(club.m_abyAttributes[0]),
                      Bar::GetKitColour(club.m_abyAttributes[1]), false);
        return pKit;
    };
    CClubDatabase& club = HumanClub();
    // The same colours away as at home, whichever kit the fixture takes.
    club.m_abyAttributes[2] = club.m_abyAttributes[0];
    club.m_abyAttributes[3] = club.m_abyAttributes[1];
    uint8_t byHome = 0;
    ASSERT_GE(World().GetNextFixture(&club, &byHome, nullptr, nullptr), 0);
    const int nKitX = byHome ? 230 : 348;
    for (uint8_t byDesign = 1; byDesign < KIT_DESIGN_COUNT; ++byDesign) {
        club.m_abyAttributes[KIT_HOME_DESIGN] = byDesign;
        club.m_abyAttributes[KIT_AWAY_DESIGN] = byDesign;
        g_pTitlebar->Update();
        const auto pExpected = kit(byDesign, club);
        const uint32_t dwMagenta = pExpected->ColorMatch(0xFF00FF);
        EXPECT_TRUE(SameTitlebarArea(Drawn(), nKitX, 12, *pExpected, 0, 0, 24, 24, dwMagenta)) << int{byDesign};
        EXPECT_FALSE(SameTitlebarArea(Drawn(), nKitX, 12, *kit(0, club), 0, 0, 24, 24, dwMagenta)) << int{byDesign};
    }
    EXPECT_TRUE(SameTitlebarArea(*kit(KIT_DESIGN_COUNT, club), 0, 0, *kit(0, club), 0, 0, 24, 24));
}

}  // namespace
