/*
 * Builds a panel of tick-box lists from plain strings and keeps the ticks as bits of one mask.
 * Show splits the entries into groups, sizes and places the panel and opens it; OnInitDialog then
 * makes one list for each group that has rows. A row carries its bit number as item data, so a
 * click leads from the list through OnClicked to ToggleCriterion, which changes m_dwMask and that
 * row's tick. The mask outlives the closing of the panel and can be read with GetMask until the
 * next Show replaces it.
 */
#include "popups/CPopupListFilter.h"

#include "shell/CGame.h"
#include "shell/CSharedBitmaps.h"
#include "shell/CTableText.h"

#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "xframework/CXListBox.h"
#include "xframework/CXSurface.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTickColumn = 1;
constexpr COLORREF kRowColour = 0xFFFFFF;
// The panel's navy body, its bevel and its dark edge.
constexpr COLORREF kPanelTop = plat::RGB(0x1f, 0x44, 0x66);
constexpr COLORREF kPanelBottom = plat::RGB(0x18, 0x38, 0x50);
constexpr COLORREF kBevelLight = plat::RGB(0x3a, 0x6f, 0x98);
constexpr COLORREF kBevelDark = plat::RGB(0x0a, 0x18, 0x26);
constexpr COLORREF kEdge = plat::RGB(0x05, 0x0c, 0x14);
// The frame the panel must stay inside, or the pointer could never reach
// what hangs outside it.
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// The text and the tick of a criterion row.
const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 176},
    {.nLeft = 176, .nRight = 196, .byAlignment = LISTALIGN_CENTRED},
    LISTCOLUMN_END_ROW,
};

CXAnimation* Tick()
{
    auto* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite("icnTick.bmp") : nullptr;
}

// An empty entry is no heading, so it becomes a criterion and uses up a bit. The test for empty
// also guards the look at the first character.
bool IsHeading(const std::string& entry) { return !entry.empty() && entry[0] == '"'; }

}  // namespace

CPopupListFilter::CPopupListFilter()
{
    m_wScreenID = kScreenID;
    // A provisional size: no entries still make one empty group, so the height is the two margins,
    // 16 pixels. Show sets the real place and height.
    SetPopupRect(0, 0, kWidth, HeightFor({}));
}

std::vector<std::string> CPopupListFilter::TableEntries(int nSet)
{
    std::vector<std::string> entries;
    int nCount = 0;
    const char* const* ppItems = GetTableTextSet(nSet, &nCount);
    for (int i = 0; ppItems && i < nCount && ppItems[i]; ++i)
        entries.emplace_back(ppItems[i]);
    return entries;
}

std::vector<std::vector<CPopupListFilter::Criterion>> CPopupListFilter::SplitIntoGroups(
    const std::vector<std::string>& entries)
{
    // The first group exists before any heading, so criteria ahead of the first heading have a
    // place. When the entries begin with a heading, this group stays empty.
    std::vector<std::vector<Criterion>> groups(1);
    // The bit count runs on across the groups and headings use none. With two criteria in one
    // group, the first of the next group owns bit 2.
    int nBit = 0;
    for (const std::string& entry : entries) {
        if (IsHeading(entry)) {
            // Headings past the last group add their criteria to it.
            if (static_cast<int>(groups.size()) < kMaxGroups)
                groups.emplace_back();
            continue;
        }
        // A further criterion would need a bit beyond the 32 of the mask.
        if (nBit >= kMaxCriteria) {
            DebugLog(0, "[CPopupListFilter] More than %d criteria; \"%s\" left out", kMaxCriteria, entry.c_str());
            continue;
        }
        groups.back().push_back({entry, nBit++});
    }
    return groups;
}

// Must agree with the layout in OnInitDialog. For heading, two criteria, heading, one criterion
// there are three groups, the first empty, and three rows: 2 * 8 + 16 * 3 + 4 * 2 = 72 pixels.
int CPopupListFilter::HeightFor(const std::vector<std::string>& entries)
{
    const auto groups = SplitIntoGroups(entries);
    int nRows = 0;
    for (const auto& group : groups)
        nRows += static_cast<int>(group.size());
    return 2 * kMargin + kRowHeight * nRows + kGroupGap * (static_cast<int>(groups.size()) - 1);
}

bool CPopupListFilter::ShowBesideControl(const std::vector<std::string>& entries, const CXControl* pControl,
                                         uint32_t dwMask)
{
    if (!pControl)
        return false;
    // Show takes x as the panel's right edge. For a control with right 500 and top 100 in an owner
    // at (0, 0), the panel spans 302 to 516 and starts at 84. It so covers the control's right
    // end, and a pointer resting there is already inside when OnMouseMove first tests it.
    return Show(entries, pControl->m_nRight + 16, pControl->m_nTop - 16, dwMask);
}

bool CPopupListFilter::Show(const std::vector<std::string>& entries, int x, int y, uint32_t dwMask)
{
    // An open panel is left as it is, because its rows were built from the present groups and
    // mask.
    if (IsOnStack())
        return false;
    m_Entries = entries;
    m_Groups = SplitIntoGroups(m_Entries);
    m_dwMask = dwMask;
    // The owner has to be found before Open, while the top popup is still the caller. Coordinates
    // are relative to it, or to the current client when no popup is open.
    const CXClient* pOwner = CXPopup::TopPopup();
    if (!pOwner)
        pOwner = g_pCurrentClient;
    const int nOwnerLeft = pOwner ? pOwner->m_nLeft : 0, nOwnerTop = pOwner ? pOwner->m_nTop : 0;
    const int nHeight = HeightFor(m_Entries);
    const int nLeft = std::clamp(nOwnerLeft + x - kWidth, 0, kFrameWidth - kWidth);
    // A panel taller than the frame starts at 0. The inner maximum keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    const int nTop = std::clamp(nOwnerTop + y, 0, std::max(0, kFrameHeight - nHeight));
    SetPopupRect(nLeft, nTop, kWidth, nHeight);
    return Open();
}

void CPopupListFilter::ConstructScreen()
{
    // A plain framed panel: the shared popup picture's title band has no
    // place on a panel without a caption.
    delete m_pBackground;
    m_pBackground = new CXSurface;
    const int w = Width(), h = Height();
    if (!m_pBackground->Create(w, h, false, true)) {
        delete m_pBackground;
        m_pBackground = nullptr;
        return;
    }
    m_pBackground->Fill(0xFF00FF);
    m_pBackground->FillGradient(0, 0, w, h, kPanelTop, kPanelBottom);
    // A gradient between two equal colours gives a solid bar, used here for lines one pixel thick.
    const auto line = [this](int x, int y, int nWidth, int nHeight, COLORREF crColour) {
        m_pBackground->FillGradient(x, y, nWidth, nHeight, crColour, crColour);
    };
    line(1, 1, w - 2, 1, kBevelLight);
    line(1, 1, 1, h - 2, kBevelLight);
    line(1, h - 2, w - 2, 1, kBevelDark);
    line(w - 2, 1, 1, h - 2, kBevelDark);
    line(0, 0, w, 1, kEdge);
    line(0, h - 1, w, 1, kEdge);
    line(0, 0, 1, h, kEdge);
    line(w - 1, 0, 1, h, kEdge);
}

CXListBox* CPopupListFilter::GroupList(int nGroup) const
{
    return dynamic_cast<CXListBox*>(FindControl(kFirstGroupID + static_cast<uint32_t>(nGroup)));
}

bool CPopupListFilter::OnInitDialog()
{
    m_wScreenID = kScreenID;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    int y = kMargin;
    for (size_t g = 0; g < m_Groups.size(); ++g) {
        const int nHeight = kRowHeight * static_cast<int>(m_Groups[g].size());
        // A group without rows gets no list, but the gap below it is still added, as HeightFor
        // counts it. The ids follow the group number, so a skipped group leaves a hole and
        // GroupList returns null for it.
        if (nHeight > 0) {
            const uint32_t dwID = kFirstGroupID + static_cast<uint32_t>(g);
            auto* pList = static_cast<CXListBox*>(
                AddControl(XCONTROL_LISTBOX, kMargin, y, Width() - 2, y + nHeight, dwID, nullptr));
            if (pList) {
                pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, true, nullptr, true, nullptr, false, 0, false, false,
                             false);
                pList->SetUpColumns(kMargin, y, Width() - 2, y + nHeight, kColumns, false, false, nHeight, false);
                pList->SetAutoRedraw(false);
                for (const Criterion& criterion : m_Groups[g]) {
                    const int nRow = pList->AddString(kRowColour, "%s\t", criterion.text.c_str());
                    // The bit number travels with the row, since a row's position tells its place
                    // in the group but not its bit. SetRowTick reads it back, so it must be set
                    // first.
                    pList->SetItemData(nRow, static_cast<uint32_t>(criterion.nBit));
                    SetRowTick(pList, nRow);
                }
                pList->SetAutoRedraw(true);
            }
        }
        y += nHeight + kGroupGap;
    }
    ShowAllControls(true);
    for (int g = 0; g < GetGroupCount(); ++g)
        if (CXListBox* pList = GroupList(g))
            pList->Redraw();
    return true;
}

void CPopupListFilter::SetRowTick(CXListBox* pList, int nRow)
{
    pList->DeleteColumnGraphics(nRow, kTickColumn);
    const int nBit = static_cast<int>(pList->GetItemData(nRow));
    if (nBit >= 0 && nBit < kMaxCriteria && (m_dwMask >> nBit & 1))
        if (CXAnimation* pTick = Tick())
            pList->AddAlignedColumnGraphic(nRow, pTick, LISTALIGN_CENTRED, kTickColumn, true);
}

// Finds the group that holds the criterion, as the rule of one tick applies per group. With bits 0
// and 1 in a group and a mask of 1, toggling 0 changes nothing, while toggling 1 gives 3, after
// which 0 can be unticked. An unknown number matches no row and is ignored.
void CPopupListFilter::ToggleCriterion(int nCriterion)
{
    for (int g = 0; g < GetGroupCount(); ++g) {
        const auto& group = m_Groups[static_cast<size_t>(g)];
        for (size_t r = 0; r < group.size(); ++r) {
            if (group[r].nBit != nCriterion)
                continue;
            const uint32_t dwBit = 1u << nCriterion;
            if (m_dwMask & dwBit) {
                // Each group keeps at least one criterion ticked.
                const bool bOtherTicked = std::any_of(group.begin(), group.end(), [&](const Criterion& other) {
                    return other.nBit != nCriterion && (m_dwMask >> other.nBit & 1);
                });
                if (!bOtherTicked)
                    return;
                m_dwMask &= ~dwBit;
            } else {
                m_dwMask |= dwBit;
            }
            // The mask has changed by now whether or not the list exists; only the drawing depends
            // on it.
            if (CXListBox* pList = GroupList(g)) {
                SetRowTick(pList, static_cast<int>(r));
                pList->RedrawRow(static_cast<int>(r), true);
            }
            return;
        }
    }
}

void CPopupListFilter::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Each group list has the id kFirstGroupID plus its group number, so ids outside that range
    // belong to other controls.
    if (dwID < kFirstGroupID || dwID >= kFirstGroupID + static_cast<uint32_t>(GetGroupCount()))
        return;
    CXListBox* pList = GroupList(static_cast<int>(dwID - kFirstGroupID));
    if (!pList || pList->GetSelection() < 0)
        return;
    ToggleCriterion(static_cast<int>(pList->GetItemData(pList->GetSelection())));
}

void CPopupListFilter::OnMouseMove(uint32_t flags, int x, int y)
{
    CGamePopup::OnMouseMove(flags, x, y);
    // A drag may carry the pointer outside without closing the panel. The base call may also have
    // closed it already, hence the test that it is still open.
    if (m_bDragging || !IsOnStack())
        return;
    // The coordinates are relative to the panel, so the right and bottom limits are its width and
    // height, themselves outside.
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        Close();
}

void CPopupListFilter::OnGetToolTipText(uint32_t dwID, char* pszText)
{
    if (dwID < kFirstGroupID || dwID >= kFirstGroupID + static_cast<uint32_t>(GetGroupCount()))
        return;
    // Without a text in the table the caller's buffer is left untouched.
    if (const char* pszTip = GetTableText(kToolTipSet, kToolTipItem))
        std::snprintf(pszText, TOOLTIP_TEXT_SIZE, "%s", pszTip);
}

CPopupListFilter& GetListFilterPopup()
{
    // Created on the first call and shared by every caller, so one owner's entries and mask last
    // until another calls Show.
    static CPopupListFilter s_Popup;
    return s_Popup;
}
