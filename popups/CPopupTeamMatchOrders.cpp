/*
 * Lets the human set his team's match orders on sliders and ticked options, working on copies
 * until he confirms. Opening the popup fetches his record and loads the sliders and the option
 * array from it. Clicks on the tick column and the reset button then change only these controls
 * and that array. OK copies both back into the record before closing, while Cancel just closes.
 * The sliders hold their own working values, so the array is needed for the options alone.
 */
#include "popups/CPopupTeamMatchOrders.h"

#include "popups/MatchOrderRows.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"

#include "xframework/CXListBox.h"
#include "xframework/CXSlider.h"

namespace {

constexpr int kCaptionItem = 60;
constexpr int kLabels = 70;
constexpr int kOptionTextSet = 88;
constexpr int kRowHeight = 16;
constexpr int kTickColumn = 1;

// The tick column is wide enough for its header's word.
const LISTCOLUMN kOptionColumns[] = {
    {.nLeft = 0, .nRight = 150, .wHeaderID = CPopupTeamMatchOrders::ID_OPTION_NAME_COLUMN},
    {.nLeft = 150, .nRight = 186, .byAlignment = LISTALIGN_CENTRED,
     .wHeaderID = CPopupTeamMatchOrders::ID_OPTION_TICK_COLUMN},
    LISTCOLUMN_END_ROW,
};

CXAnimation* Tick()
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite("icnTick.bmp") : nullptr;
}

}  // namespace

CPopupTeamMatchOrders::CPopupTeamMatchOrders()
{
    m_wScreenID = kScreenID;
    SetPopupRect(352, 102, 256, 446);
}

CXSlider* CPopupTeamMatchOrders::GetSlider(int nOrder) const
{
    // The range test comes first because the slider ids run straight into the list's: order 8
    // would give 780 + 8 = 788, which is ID_OPTIONS.
    return nOrder >= 0 && nOrder < SAVEGAME_TEAM_ORDERS
               ? dynamic_cast<CXSlider*>(FindControl(ID_FIRST_SLIDER + static_cast<uint32_t>(nOrder)))
               : nullptr;
}

CXListBox* CPopupTeamMatchOrders::OptionList() const { return dynamic_cast<CXListBox*>(FindControl(ID_OPTIONS)); }

void CPopupTeamMatchOrders::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    // The tracks are painted with the same constants that place the sliders in OnInitDialog, so
    // both must move together. Order 7 lies at 40 + 40 * 7 = 320, just above the option list at
    // 360.
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        match_orders::DrawTrack(m_pBackground, "TrainBar.bmp", kSliderLeft, kFirstSliderTop + kSliderStep * i);
    popup_look::DrawLabels(m_pBackground, kLabels);
}

bool CPopupTeamMatchOrders::OnInitDialog()
{
    m_wScreenID = kScreenID;
    m_dwResultID = 0;
    // The record is fetched at each opening and Store writes to this same one. Without a human the
    // popup still opens, with standard sliders and no ticks, and OK stores nothing.
    m_pHuman = popup_look::CurrentHuman();
    ConstructScreen();
    // The swatch goes on the background that the frame has just made.
    popup_look::DrawClubColourBoxes(*this, m_pHuman ? m_pHuman->GetClub() : nullptr);
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    AddButton(ID_RESET);
    // The list spans 392 - 360 = 32, which is two rows of kRowHeight; another option or a taller
    // row needs more room.
    if (auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 8, 360, 194, 392, ID_OPTIONS, nullptr))) {
        pList->SetUp(kRowHeight, 6, g_hSmallFont, 3, true, nullptr, true, nullptr, true, 0, false, false, false);
        pList->SetUpColumns(8, 360, 194, 392, kOptionColumns, false, false, 392 - 360, false);
        pList->m_crCellFill = 0x70564C;
        pList->m_crCellLight = 0xE7BFB3;
    }
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        if (CXSlider* pSlider = match_orders::AddSlider(*this, ID_FIRST_SLIDER + static_cast<uint32_t>(i), kSliderLeft,
                                                        kFirstSliderTop + kSliderStep * i))
            pSlider->SetPos(m_pHuman ? m_pHuman->GetTeamOrderValue(i) : SAVEGAME_ORDER_STANDARD);
    // The options must be loaded before FillOptionList, which draws its ticks from this array.
    for (int n = 0; n < SAVEGAME_TEAM_OPTIONS; ++n)
        m_abOptions[static_cast<size_t>(n)] = m_pHuman && m_pHuman->GetTeamOrderOption(n);
    ShowAllControls(true);
    AddCloseButton(false, true);
    FillOptionList();
    return true;
}

void CPopupTeamMatchOrders::FillOptionList()
{
    CXListBox* pList = OptionList();
    if (!pList)
        return;
    pList->StartRefill();
    for (int n = 0; n < SAVEGAME_TEAM_OPTIONS; ++n) {
        // The rows are added in option order to an emptied list, so row and option number are the
        // same; the tick code and OnClicked rely on that.
        const int nRow = pList->AddString(0xFFFFFF, "%s\t", GetTableTextOrEmpty(kOptionTextSet, n));
        pList->SetItemData(nRow, static_cast<uint32_t>(n));
        // The tick can be set only once its row exists, since ShowOptionTick ignores an option
        // beyond the row count.
        ShowOptionTick(n);
    }
    pList->SetAutoRedraw(true);
    pList->Redraw();
}

void CPopupTeamMatchOrders::ShowOptionTick(int nOption)
{
    CXListBox* pList = OptionList();
    if (!pList || nOption < 0 || nOption >= pList->GetCount())
        return;
    // The old tick goes first, so an option switched off ends up with an empty cell and one
    // redrawn while on does not collect a second tick.
    pList->DeleteColumnGraphics(nOption, kTickColumn);
    if (CXAnimation* pTick = Tick(); pTick && GetWorkingOption(nOption))
        pList->AddAlignedColumnGraphic(nOption, pTick, LISTALIGN_CENTRED, kTickColumn, true);
    pList->RedrawRow(nOption, true);
}

void CPopupTeamMatchOrders::ToggleOption(int nOption)
{
    // The number comes straight from the list's selection, so one that names no option is dropped
    // here before it can index the array.
    if (nOption < 0 || nOption >= SAVEGAME_TEAM_OPTIONS)
        return;
    m_abOptions[static_cast<size_t>(nOption)] = !m_abOptions[static_cast<size_t>(nOption)];
    ShowOptionTick(nOption);
}

void CPopupTeamMatchOrders::Reset()
{
    // Only the popup's copies: the record changes on OK alone.
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        if (CXSlider* pSlider = GetSlider(i))
            pSlider->SetPos(SAVEGAME_ORDER_STANDARD);
    for (int n = 0; n < SAVEGAME_TEAM_OPTIONS; ++n) {
        m_abOptions[static_cast<size_t>(n)] = false;
        ShowOptionTick(n);
    }
}

void CPopupTeamMatchOrders::Store()
{
    if (!m_pHuman)
        return;
    // An order whose slider could not be found keeps its value in the record.
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        if (const CXSlider* pSlider = GetSlider(i))
            m_pHuman->SetTeamOrderValue(i, pSlider->GetValue());
    for (int n = 0; n < SAVEGAME_TEAM_OPTIONS; ++n)
        m_pHuman->SetTeamOrderOption(n, m_abOptions[static_cast<size_t>(n)]);
}

void CPopupTeamMatchOrders::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == ID_OPTIONS) {
        const CXListBox* pList = OptionList();
        // A click on the option's name does not toggle it; only the tick column does.
        if (pList && pList->m_dwClickedHeaderID == ID_OPTION_TICK_COLUMN)
            ToggleOption(pList->GetSelection());
    } else if (dwID == ID_RESET) {
        Reset();
    } else if (dwID == kOkButtonID && IsOnStack()) {
        // The values are read from the sliders, so they are stored before the popup closes.
        Store();
        m_dwResultID = kOkButtonID;
        Close();
    } else if (dwID == kCancelButtonID && IsOnStack()) {
        m_dwResultID = kCancelButtonID;
        Close();
    }
}
