/*
 * Lists the stories the current human has kept and lets him take them out one at a time. The base
 * class fills the list and prints the chosen story; this code supplies the human's own scrapbook
 * as the source and handles removal. OnClicked only asks the question, and OnEndMessageBoxPopup
 * removes the story, refills the list and picks the next row.
 */
#include "screens/CClientArchivesScrapbook.h"

#include "shell/CGameNavigationBar.h"
#include "shell/CGamePopup.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"

#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXListBox.h"

#include <algorithm>

namespace {

constexpr COLORREF kRowColour = plat::RGB(242, 242, 234);

// Kind, headline, date: a kept story's kind and headline in the room the
// newspaper gave them.
constexpr int kHeadlineLeft = CClientArchivesStories::kKindWidth;
// 160 + 346 = 506, with the date up to 584: the newspaper's layout shifted left by its 24 pixel
// mark column.
constexpr int kDateLeft = kHeadlineLeft + CClientArchivesStories::kHeadlineWidth;
const LISTCOLUMN kColumns[] = {
    CClientArchivesStories::TextColumn(0, kHeadlineLeft, TXT_KIND_STORY_SCRAPBOOK),
    CClientArchivesStories::TextColumn(kHeadlineLeft, kDateLeft, TXT_HEADLINE_SCRAPBOOK),
    CClientArchivesStories::DateColumn(kDateLeft, kDateLeft + 78),
    LISTCOLUMN_END_ROW,
};

}  // namespace

CClientArchivesScrapbook& GetArchivesScrapbookScreen()
{
    static CClientArchivesScrapbook s_Screen;
    return s_Screen;
}

CClientArchivesScrapbook::CClientArchivesScrapbook() { m_wScreenID = SCREEN_ARCHIVES_SCRAPBOOK; }

const LISTCOLUMN* CClientArchivesScrapbook::Columns() const { return kColumns; }

CNewspaperStoryList* CClientArchivesScrapbook::Stories() const
{
    // This is the human's own list and not a copy, so a removal through it changes what he has
    // kept.
    CSaveGame* pHuman = Human();
    return pHuman ? &pHuman->GetScrapbook() : nullptr;
}

int CClientArchivesScrapbook::AddRow(const CNewspaperStory&, const char* pszKind, const char* pszHeadline,
                                     const char* pszDate)
{
    // There is no mark column, so the text starts without a tab and the date has index 2, as
    // DateColumn says.
    return m_pList->AddString(kRowColour, "%s\t%s\t%s", pszKind, pszHeadline, pszDate);
}

void CClientArchivesScrapbook::OnClicked(uint32_t dwID)
{
    CClientArchivesStories::OnClicked(dwID);
    if (dwID == ID_REMOVE && GetSelectedStory())
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, ASK_REMOVE);
}

void CClientArchivesScrapbook::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    CNewspaperStoryList* pStories = Stories();
    CNewspaperStory* pStory = GetSelectedStory();
    if (!pBox || pBox->m_dwResultID != 884 || pBox->GetTextItem() != ASK_REMOVE || !pStories || !pStory) {
        CClientArchivesStories::OnEndMessageBoxPopup();
        return;
    }
    // Read before the refill, which resets the selection to the top. Removing row 4 of five leaves
    // four rows, so min(4, 3) chooses row 3.
    const int nRow = m_pList->GetSelection();
    // Out of the scrapbook, which no longer refers to it.
    if (pStories->RemoveStory(pStory))
        delete pStory;
    // The row table still holds the deleted story's pointer until this refill rebuilds it.
    FillStoryList();
    if (m_pList->GetCount() == 0) {
        UpdateBars();
        if (g_pNavigationBar)
            g_pNavigationBar->OnClientChange(SCREEN_FOOTBALL_TODAY, false);
        return;
    }
    // The row that took its place is shown.
    m_pList->SetSelection(std::min(nRow, m_pList->GetCount() - 1));
    // The refill has already printed the top row's story, so the page must be drawn again for the
    // row now chosen.
    OnSelChange(ID_LIST);
}
