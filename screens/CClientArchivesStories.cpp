/*
 * Runs a list of newspaper stories above a page on which the chosen one is printed, leaving the
 * source, the columns and the row text to derived screens. OnInitDialog builds the controls, lets
 * the derived screen prepare in OnOpen and then fills the list. Filling ends in OnSelChange, so
 * the first story is printed without a click. Rows refer to stories through an index into
 * m_RowStories, and GetSelectedStory checks that pointer against the live list before handing it
 * out.
 */
#include "screens/CClientArchivesStories.h"

#include "screens/NewspaperPage.h"
#include "shell/CGame.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "world/root/CDatabaseHandler.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/ClientText.h"
#include "xframework/DrawingFunctions.h"

namespace {

constexpr int kRowHeight = 16;
// 220 - 60 = 160 pixels of height, room for ten rows of 16.
constexpr int kListLeft = 0, kListTop = 60, kListRight = 624, kListBottom = 220;
constexpr uint32_t kScrollBarID = 901;
constexpr int kKindSet = 94;
// "Nothing to show yet", near-black on the page.
constexpr int kEmptyTextSet = 114, kEmptyTextItem = 26;
constexpr COLORREF kEmptyPageText = plat::RGB(40, 40, 40);

}  // namespace

CClientArchivesStories::CClientArchivesStories() = default;
CClientArchivesStories::~CClientArchivesStories() = default;

CSaveGame* CClientArchivesStories::Human()
{
    // Looked up on each call and not stored, so a change of the current human is followed; null
    // while no database is loaded.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

bool CClientArchivesStories::OnInitDialog()
{
    if (g_pNavigationBar)
        g_pNavigationBar->SetMode(2);
    if (g_pTitlebar) {
        g_pTitlebar->SetMode(2);
        g_pTitlebar->SetSelectors({});
    }
    SetBackgroundBitmap("bgMain.bmp");
    MakeOwnBackground();
    const bool bResult = CGameClient::OnInitDialog();
    const CGame* pGame = GetRunningGame();
    // The headlines are built from this script, so it has to be loaded before FillStoryList runs.
    m_Script.Load(pGame ? pGame->GetOptions().GetLanguage() : "English", "PendingNews.fmc", true);
    m_pPage.reset(LoadMainArchiveBitmap("newsSnip.bmp", false));
    AddBottomButton(ButtonID());

    // The scroll bar is made first because the list's SetUp takes it; both step by the same row
    // height.
    auto* pBar = AddScrollBar(10, 20, 24, 220, kScrollBarID, kRowHeight);
    m_pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, kListLeft, kListTop, kListRight, kListBottom, ListID(), nullptr));
    if (m_pList) {
        m_pList->SetUp(kRowHeight, 6, g_hSmallFont, LISTSTYLE_NOTIFY_SELECTION, true, pBar, true, nullptr, true, 0,
                       false, false, false);
        m_pList->SetUpColumns(kListLeft, kListTop, kListRight, kListBottom, Columns(), false, false,
                              kListBottom - kListTop, false);
        if (pGame)
            m_pList->SetDateOrder(pGame->GetOptions().m_nDate);
    }
    ClearNewspaperPage(m_pDrawingSurface, m_pPage.get());
    // The tab sits 17 pixels above the list's header, so it needs the list set up: a header 20
    // high would put it at 60 - 20 - 17 = 23. The all-zero entry ends the array.
    if (CXSurface* pTabs = pGame && m_pList ? GetRunningGame()->GetSharedBitmaps().GetBitmap("btnPTab.bmp") : nullptr) {
        const CAPTIONTAB tabs[] = {{2, 0, 0, kListLeft, kListTop - m_pList->m_nHeaderHeight - 17, 300},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pDrawingSurface, pTabs, g_hSmallFont, CaptionSet(), tabs);
    }
    // Must come before the fill: the newspaper resets its filter and loads its row icons here, and
    // IsListed and AddRow use them.
    OnOpen();
    ShowAllControls(true);
    FillStoryList();
    UpdateBars();
    return bResult;
}

void CClientArchivesStories::OnDestroy()
{
    CGameClient::OnDestroy();
    // The screen object lives on after closing, so the pointers to the list and the stories are
    // dropped here; a null list also makes FillStoryList and GetSelectedStory return early.
    m_pList = nullptr;
    m_RowStories.clear();
    m_Script.Free();
    m_pPage.reset();
}

void CClientArchivesStories::FillStoryList()
{
    if (!m_pList)
        return;
    // Redrawing is held back until the rows are complete and sorted, then done once at the end.
    m_pList->SetAutoRedraw(false);
    for (int nRow = 0; nRow < m_pList->GetCount(); ++nRow)
        m_pList->RemoveRowGraphics(nRow);
    m_pList->ResetContent();
    m_RowStories.clear();
    if (CNewspaperStoryList* pStories = Stories()) {
        CDatabaseHandler* pDatabase = GetLoadedDatabase();
        for (CNewspaperStory* pStory : pStories->GetPrintedStories().Items<CNewspaperStory>()) {
            if (!IsListed(*pStory))
                continue;
            const std::string headline = GetStoryHeadline(*pStory, m_Script, pDatabase);
            const CDate& date = pStory->GetDate();
            const int nRow = AddRow(*pStory, GetTableTextOrEmpty(kKindSet, pStory->GetKind()), headline.c_str(),
                                    FormatDate(date));
            // A row that could not be added stores no story, so the indexes in m_RowStories stay
            // in step with the row data.
            if (nRow < 0)
                continue;
            // The data is the index in m_RowStories and not the row number, because the sort below
            // moves rows: the third story added keeps data 2 wherever it lands.
            m_pList->SetItemData(nRow, static_cast<int64_t>(m_RowStories.size()));
            m_RowStories.push_back(pStory);
        }
    }
    m_pList->Sort(DateColumn(), true, LISTSORT_DATE, 0);
    m_pList->SetSelection(m_pList->GetCount() > 0 ? 0 : -1);
    m_pList->UpdateScrollBar();
    m_pList->SetAutoRedraw(true);
    m_pList->Redraw();
    // Called directly so that the page and the button follow the new selection, also when the list
    // came out empty. In the newspaper this marks the top story as read.
    OnSelChange(ListID());
}

int CClientArchivesStories::SelectedRow() const
{
    // A non-null story implies that the list exists, so the pointer can be used here.
    return GetSelectedStory() ? m_pList->GetSelection() : -1;
}

CNewspaperStory* CClientArchivesStories::GetSelectedStory() const
{
    const CNewspaperStoryList* pStories = Stories();
    if (!m_pList || !pStories || m_pList->GetSelection() < 0)
        return nullptr;
    const int64_t nData = m_pList->GetItemData(m_pList->GetSelection());
    if (nData < 0 || nData >= static_cast<int64_t>(m_RowStories.size()))
        return nullptr;
    // Only a story still in its list counts: an old one may have expired.
    CNewspaperStory* pStory = m_RowStories[static_cast<size_t>(nData)];
    // Only addresses are compared; the stored pointer is not read through, since its story may
    // already be deleted.
    for (CNewspaperStory* pListed : pStories->GetPrintedStories().Items<CNewspaperStory>())
        if (pListed == pStory)
            return pStory;
    return nullptr;
}

void CClientArchivesStories::EnableButton(bool bEnabled)
{
    if (auto* pButton = dynamic_cast<CXButton*>(FindControl(ButtonID())))
        pButton->Enable(!bEnabled);
}

void CClientArchivesStories::OnSelChange(uint32_t dwID)
{
    // The handler gets the id of whichever control changed; only this screen's list concerns the
    // page.
    if (dwID != ListID())
        return;
    CNewspaperStory* pStory = GetSelectedStory();
    if (!pStory) {
        ClearNewspaperPage(m_pDrawingSurface, m_pPage.get());
        // A blank page under an empty list would look like a story that
        // failed to print: it says there is nothing yet.
        if (m_pList && m_pList->GetCount() == 0 && m_pPage && m_pDrawingSurface && m_pDrawingSurface->m_pSurface)
            if (plat::DeviceContext* pDC = m_pDrawingSurface->m_pSurface->getDC()) {
                pDC->selectFont(g_hMediumFont);
                pDC->setBkMode(plat::TRANSPARENT);
                DrawTextCentredF(pDC, NEWSPAGE_LEFT, NEWSPAGE_TOP, NEWSPAGE_LEFT + m_pPage->GetWidth(),
                                 NEWSPAGE_TOP + m_pPage->GetHeight(), kEmptyPageText, "%s",
                                 GetTableTextOrEmpty(kEmptyTextSet, kEmptyTextItem));
                // Each context obtained from the surface has to be given back once the text is
                // drawn.
                m_pDrawingSurface->m_pSurface->releaseDC(pDC);
            }
        EnableButton(false);
        return;
    }
    DrawNewspaperStory(*pStory, m_pDrawingSurface, m_pPage.get(), m_Script, GetLoadedDatabase());
    // Comes after the drawing, with a valid row, since a story was found for the selection; the
    // newspaper sets the read bit and changes the row's mark here.
    OnStoryShown(m_pList->GetSelection(), *pStory);
    EnableButton(true);
}
