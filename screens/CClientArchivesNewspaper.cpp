/*
 * Lists the newspaper stories of the current human's country and tracks which of them he has read.
 * The base class drives the work: it fills the list through Stories, IsListed and AddRow, then
 * calls OnStoryShown for the row it prints. Read state lives in the story as a bit mask, one bit
 * per player number, so humans who share a country share its stories but not their marks.
 * Questions and the filter panel are opened in OnClicked, and their answers are acted on later in
 * OnEndMessageBoxPopup and OnEndPopup.
 */
#include "screens/CClientArchivesNewspaper.h"
#include "shell/ControlTextIds.h"
#include "shell/FilterButton.h"

#include "popups/CPopupListFilter.h"

#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/ScreenIDs.h"

#include "world/countries/CCountryDatabase.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"

namespace {

constexpr int kIconSize = 12;
constexpr int kNewspaperAlert = 5;
constexpr COLORREF kRowColour = plat::RGB(242, 242, 234);

// Mark, kind, headline, date. The mark is a small icon under no caption;
// the kind column holds a month's awards ("Managers of the Month") in bold.
constexpr int kKindLeft = 24, kKindRight = kKindLeft + CClientArchivesStories::kKindWidth;
// 24 + 160 + 346 = 530, which leaves the date 78 pixels up to 608.
constexpr int kDateLeft = kKindRight + CClientArchivesStories::kHeadlineWidth;
// The column order is tied to AddRow's tabs and to DateColumn, which returns 3 for the last column
// here.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = kKindLeft, .wHeaderID = TXT_UNREAD_STORY_MARK},
    CClientArchivesStories::TextColumn(kKindLeft, kKindRight, TXT_KIND_STORY),
    CClientArchivesStories::TextColumn(kKindRight, kDateLeft, TXT_HEADLINE),
    CClientArchivesStories::DateColumn(kDateLeft, 608),
    LISTCOLUMN_END_ROW,
};

}  // namespace

CClientArchivesNewspaper& GetArchivesNewspaperScreen()
{
    static CClientArchivesNewspaper s_Screen;
    return s_Screen;
}

CClientArchivesNewspaper::CClientArchivesNewspaper() { m_wScreenID = SCREEN_ARCHIVES_NEWSPAPER; }

CClientArchivesNewspaper::~CClientArchivesNewspaper() = default;

const LISTCOLUMN* CClientArchivesNewspaper::Columns() const { return kColumns; }

CNewspaperStoryList* CClientArchivesNewspaper::Stories() const
{
    const CSaveGame* pHuman = Human();
    return pHuman && pHuman->GetCountry() ? pHuman->GetCountry()->GetNewspaperStories() : nullptr;
}

void CClientArchivesNewspaper::OnOpen()
{
    // The screen object is static and outlives each visit, so the filter of the last visit is
    // reset here, before the base fills the list.
    m_byFilter = SHOW_READ | SHOW_UNREAD;
    m_pIconStrip.reset(LoadMainArchiveBitmap("icnNews.bmp", true));
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the unread icon at offset 0 of the strip, index 1 the read one at offset 12;
        // MarkRow picks by the same index.
        m_apIcons[i] = std::make_unique<CXAnimation>();
        if (m_pIconStrip)
            m_apIcons[i]->Setup(m_pIconStrip.get(), kIconSize, kIconSize, 0, i * kIconSize, 1, 1);
    }
    AddFilterButton(*this, ID_FILTER, 624, 44, m_pFilterFace);
}

void CClientArchivesNewspaper::OnDestroy()
{
    // Every story read: the newspaper's light goes out.
    const CNewspaperStoryList* pStories = Stories();
    // The count runs over the country's whole list, so stories hidden by the filter still keep the
    // light on.
    if (CSaveGame* pHuman = Human(); pHuman && pStories && pStories->CountUnreadStories(pHuman->GetPlayerNumber()) == 0)
        pHuman->SetNavigationAlert(kNewspaperAlert, 0);
    // The base closes first, because the rows were given the icons as raw pointers; the images are
    // released after it.
    CClientArchivesStories::OnDestroy();
    for (auto& pIcon : m_apIcons)
        pIcon.reset();
    m_pIconStrip.reset();
    m_pFilterFace.reset();
}

bool CClientArchivesNewspaper::IsRead(const CNewspaperStory& story) const
{
    const CSaveGame* pHuman = Human();
    // The shift binds before the mask: with mask 5, player 2 gets 5 >> 2 & 1 = 1, read, and player
    // 1 gets 0, unread. Without a human everything counts as unread.
    return pHuman && (story.GetReadMask() >> pHuman->GetPlayerNumber() & 1) != 0;
}

bool CClientArchivesNewspaper::IsListed(const CNewspaperStory& story) const
{
    return (m_byFilter & (IsRead(story) ? SHOW_READ : SHOW_UNREAD)) != 0;
}

int CClientArchivesNewspaper::AddRow(const CNewspaperStory& story, const char* pszKind, const char* pszHeadline,
                                     const char* pszDate)
{
    // The leading tab leaves column 0 without text, for the mark.
    const int nRow = m_pList->AddString(kRowColour, "\t%s\t%s\t%s", pszKind, pszHeadline, pszDate);
    if (nRow >= 0)
        MarkRow(nRow, IsRead(story));
    return nRow;
}

void CClientArchivesNewspaper::MarkRow(int nRow, bool bRead)
{
    m_pList->SetRowFont(nRow, bRead ? g_hSmallFont : g_hSmallBoldFont);
    // A row is marked again when its story is read, so the old icon has to go before the new one
    // is added.
    m_pList->DeleteColumnGraphics(nRow, 0);
    if (const auto& pIcon = m_apIcons[bRead ? 1 : 0])
        m_pList->AddAlignedColumnGraphic(nRow, pIcon.get(), LISTALIGN_CENTRED, 0, true);
}

void CClientArchivesNewspaper::OnStoryShown(int nRow, CNewspaperStory& story)
{
    const CSaveGame* pHuman = Human();
    if (!pHuman)
        return;
    // Mask 1 shown to player 2 becomes 1 | 4 = 5. The mask is eight bits wide, so only player
    // numbers 0 to 7 fit. The row stays listed even under an unread-only filter until the next
    // fill.
    story.SetReadMask(static_cast<uint8_t>(story.GetReadMask() | 1u << pHuman->GetPlayerNumber()));
    MarkRow(nRow, true);
    m_pList->RedrawRow(nRow, true);
}

void CClientArchivesNewspaper::SetFilter(uint8_t byFilter)
{
    byFilter &= SHOW_READ | SHOW_UNREAD;
    // An unchanged filter keeps the chosen row; a refill would jump to the top row and mark that
    // story read.
    if (byFilter == m_byFilter)
        return;
    m_byFilter = byFilter;
    FillStoryList();
}

void CClientArchivesNewspaper::OnClicked(uint32_t dwID)
{
    CClientArchivesStories::OnClicked(dwID);
    if (dwID == ID_FILTER)
        GetListFilterPopup().ShowBesideControl(kFilterTextSet, FindControl(ID_FILTER), m_byFilter);
    else if (dwID == ID_KEEP && GetSelectedStory())
        ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, ASK_KEEP);
}

void CClientArchivesNewspaper::OnEndPopup(CXPopup* pPopup)
{
    CClientArchivesStories::OnEndPopup(pPopup);
    if (pPopup == &GetListFilterPopup())
        SetFilter(static_cast<uint8_t>(GetListFilterPopup().GetMask()));
}

void CClientArchivesNewspaper::OnEndMessageBoxPopup()
{
    const CGameMessageBox* pBox = GetGameMessageBox();
    CSaveGame* pHuman = Human();
    const CNewspaperStory* pStory = GetSelectedStory();
    // The message box is shared, so both its result and its question must match; other answers go
    // to the base. The story is looked up again because it may have left the list while the
    // question stood open.
    if (!pBox || pBox->m_dwResultID != 884 || pBox->GetTextItem() != ASK_KEEP || !pHuman || !pStory) {
        CClientArchivesStories::OnEndMessageBoxPopup();
        return;
    }
    // A copy of its own: the country's story expires, the kept one stays.
    pHuman->GetScrapbook().AddStory(pStory->Copy());
    UpdateBars();
}
