// The newspaper page: which layout a story's length asks for, how a body is
// cut between the columns, and pages of the stories the world prints.
#include "ScreenGame.h"

#include "world/countries/CCountryDatabase.h"
#include "screens/NewspaperPage.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "shell/CFormScript.h"
#include "shell/CGameDay.h"

#include <cstring>

namespace {

// The cases sit on both sides of each switch: 12 lines still give Short and 13 WithPicture, 19
// still WithPicture and 20 TwoColumns.
TEST(NewspaperPage, TheBodysLengthChoosesTheLayout)
{
    struct Case {
        int nLines;
        NewsLayout layout;
    };
    const Case cases[] = {{0, NewsLayout::Short},        {12, NewsLayout::Short},      {13, NewsLayout::WithPicture},
                          {19, NewsLayout::WithPicture}, {20, NewsLayout::TwoColumns}, {60, NewsLayout::TwoColumns}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseNewsLayout(c.nLines), c.layout) << c.nLines;
}

TEST(NewspaperPage, ACutEndsTheColumnAtASpaceOrASentencesEnd)
{
    // Ten characters a line, sixteen pixels a line.
    auto measure = [](const std::string& text) { return 16 * static_cast<int>((text.size() + 9) / 10); };
    // The body is 70 characters, so the measure above gives it 7 lines, or 112 pixels. Heights of
    // 1 to 6 lines must cut it, while 7 and 8 can take it whole.
    const std::string body = "The board met today. Results must improve soon or changes will follow.";
    for (int nLines = 1; nLines <= 8; ++nLines) {
        size_t nRest = 0;
        const size_t nKept = FitNewsColumn(body, 16 * nLines, measure, &nRest);
        EXPECT_LE(measure(body.substr(0, nKept)), 16 * nLines);
        // With the whole body kept there is no space after the cut to check or skip, so the rest
        // starts at the body's end.
        if (nKept == body.size()) {
            EXPECT_EQ(nRest, body.size());
            continue;
        }
        // The column ends at a word's end; only the space between goes.
        ASSERT_GT(nKept, 0u);
        EXPECT_NE(body[nKept - 1], ' ');
        EXPECT_EQ(body[nKept], ' ') << "cut inside a word at " << nKept;
        // The rest begins past the one space at the cut, so the next column doesn't open with a
        // blank.
        EXPECT_EQ(nRest, nKept + 1);
        // This holds only when the cut falls right after the first sentence. Two lines have room
        // for 20 characters, exactly its length with the full stop.
        if (body.compare(0, nKept, "The board met today.") == 0) {
            EXPECT_EQ(body[nKept - 1], '.') << "the sentence keeps its full stop";
        }
    }
    size_t nRest = 0;
    // Fifteen characters need two lines, 32 pixels, and only 16 are given. Nothing is kept and the
    // rest stays at 0, so no text is lost.
    EXPECT_EQ(FitNewsColumn("unbreakableword", 16, measure, &nRest), 0u) << "a word is never split";
    EXPECT_EQ(nRest, 0u);
}

using NewspaperPages = ScreenGame;

TEST_F(NewspaperPages, ShotsOfPrintedStories)
{
    ShowHome();
    CNewspaperStoryList& stories = *Human().GetCountry()->GetNewspaperStories();
    CNewspaperStory* pBuilding = stories.AddPendingStory(0, 296);
    CNewspaperStory* pEconomy = stories.AddPendingStory(0, 317);
    ASSERT_TRUE(pBuilding && pEconomy);
    // The slots are filled while the stories are still pending. Both pointers are used again after
    // publishing, to draw the stories.
    pBuilding->SetParameterSlot(NEWS_SLOT_CLUB_A, Human().GetClub()->GetID());
    pEconomy->SetParameterSlot(NEWS_SLOT_COUNTRY, Human().GetCountry()->GetID());
    CGameDay::PublishPendingStories(*m_pWorld);
    CFormScript script;
    ASSERT_TRUE(script.Load("English", "PendingNews.fmc", true));
    std::unique_ptr<CXSurface> pPage(LoadMainArchiveBitmap("newsSnip.bmp", false));
    ASSERT_NE(pPage, nullptr);
    CXSurface* pSurface = Home().m_pDrawingSurface;
    // Sampled before the first draw, since the check below needs the old pixel to compare with.
    const uint16_t wBefore = pSurface->m_pSurface->pixel(NEWSPAGE_LEFT + 20, NEWSPAGE_TOP + 120);
    DrawNewspaperStory(*pBuilding, pSurface, pPage.get(), script, m_pWorld);
    EXPECT_NE(pSurface->m_pSurface->pixel(NEWSPAGE_LEFT + 20, NEWSPAGE_TOP + 120), wBefore) << "the page is drawn";
    Shoot("news-building");
    DrawNewspaperStory(*pEconomy, pSurface, pPage.get(), script, m_pWorld);
    Shoot("news-economy");

    // A month of the season brings the month's awards.
    const CNewspaperStory* pAwards = nullptr;
    // Runs at most 120 days and stops after the first day whose printed stories include the
    // awards.
    for (int i = 0; i < 120 && !pAwards; ++i) {
        m_pWorld->SetContinueMode(0);
        CGameDay::ProcessDay(*m_pWorld);
        CGameDay::QueueMatchDayScreens(*m_pWorld);
        // Emptied daily so that entries don't carry over into the next simulated day.
        g_ClientList.clear();
        for (const CNewspaperStory* pStory : stories.GetPrintedStories().Items<CNewspaperStory>())
            if (pStory->GetKind() == STORY_KIND_PLAYER_AWARDS)
                pAwards = pStory;
    }
    ASSERT_NE(pAwards, nullptr) << "no month's awards were printed";
    DrawNewspaperStory(*pAwards, pSurface, pPage.get(), script, m_pWorld);
    Shoot("news-awards");
    // A team of the month is optional here: the first one found is drawn, and finding none fails
    // nothing.
    for (const CNewspaperStory* pStory : stories.GetPrintedStories().Items<CNewspaperStory>())
        if (pStory->GetKind() == STORY_KIND_BEST_ELEVEN) {
            DrawNewspaperStory(*pStory, pSurface, pPage.get(), script, m_pWorld);
            Shoot("news-team-of-the-month");
            break;
        }
}

}  // namespace
