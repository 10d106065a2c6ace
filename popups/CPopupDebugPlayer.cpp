/*
 * Lists a player's attributes, each with his present value beside the one the generation rule
 * gives for his age. OnInitDialog creates the scroll bar and the list and fills it at once, so
 * SetPlayer has to be called before opening; a player set later shows only after another FillList.
 */
#include "popups/CPopupDebugPlayer.h"

#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/ScreenIDs.h"

#include "world/people/CPlayerDatabase.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"

namespace {

constexpr int kCaptionItem = 46;
constexpr int kRowHeight = 16;
constexpr uint32_t kScrollUpID = 885;
constexpr uint32_t kScrollDownID = 886;
// Ages are counted on the generation curve from 14.
constexpr int kFirstCurveAge = 14;

const LISTCOLUMN kColumns[] = {
    {.nLeft = 0, .nRight = 80, .nTextMargin = 4, .wHeaderID = TXT_ATTRIBUTE},
    {.nLeft = 80, .nRight = 120, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_NOW},
    {.nLeft = 120, .nRight = 160, .byAlignment = LISTALIGN_CENTRED, .wHeaderID = TXT_NORM},
    LISTCOLUMN_END_ROW,
};

}  // namespace

// The header declares the name array with a plain 22. A new attribute stops the build here until
// that size and the names below are brought into step.
static_assert(PLAYER_ATTRIBUTE_COUNT == 22, "one name an attribute");

// The position of a name is the attribute's index in m_awAttributes, so the order must match the
// attribute numbering.
const char* const CPopupDebugPlayer::kAttributeNames[PLAYER_ATTRIBUTE_COUNT] = {
    "Handling", "Tackling",     "Passing",   "Dribbling", "Heading",     "Shooting", "Strength", "Pace",
    "Fitness",  "Morale",       "Agility",   "Aggression", "Confidence", "Empathy",  "Greed",    "Intelligence",
    "Willpower", "Influence",   "Injuryprone", "Marking", "Potential",   "Reputation"};

CPopupDebugPlayer::CPopupDebugPlayer()
{
    m_wScreenID = SCREEN_DEBUG_PLAYER_POPUP;
    SetPopupRect(380, 95, 200, 460);
}

void CPopupDebugPlayer::ConstructScreen() { DrawCaptionFrame(kCaptionItem); }

bool CPopupDebugPlayer::OnInitDialog()
{
    ConstructScreen();
    DrawColourBoxPair(0x009D37);
    CGamePopup::OnInitDialog();
    AddConfirmButton(kOkButtonID, CancelX());
    // Created before the list, whose SetUp takes the bar.
    auto* pBar = static_cast<CXScrollBar*>(AddControl(XCONTROL_SCROLLBAR, 10, 20, 24, 120, ID_SCROLL_BAR, nullptr));
    if (pBar)
        pBar->Create(kScrollUpID, kScrollDownID, kRowHeight, false, 0);
    m_pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 0, 60, Width(), 412, ID_LIST, nullptr));
    if (m_pList) {
        m_pList->SetUp(kRowHeight, 6, g_hSmallFont, 0, true, pBar, true, nullptr, true, 0, false, false, false);
        m_pList->SetUpColumns(0, 60, Width(), 412, kColumns, true, false, 412 - 60, false);
    }
    FillList();
    ShowAllControls(true);
    return true;
}

void CPopupDebugPlayer::FillList()
{
    if (!m_pList)
        return;
    m_pList->StartRefill();
    // The curve's index 0 is age 14, so a player of 20 is looked up at 6.
    const int nAgeIndex = m_pPlayer ? m_pPlayer->GetAge() - kFirstCurveAge : 0;
    // Without a player the loop doesn't run and the list is left empty. The stored values are
    // divided by 100 and lose their remainder, so 6540 shows as 65; the curve's value is printed
    // as it comes.
    for (int i = 0; m_pPlayer && i < PLAYER_ATTRIBUTE_COUNT; ++i)
        m_pList->AddString(0xFFFFFF, "%s\t%d\t%d", kAttributeNames[i], m_pPlayer->m_awAttributes[i] / 100,
                           m_pPlayer->GetAttributeForAge(i, nAgeIndex, 0));
    m_pList->SetAutoRedraw(true);
    m_pList->UpdateScrollBar();
    m_pList->Redraw();
}

void CPopupDebugPlayer::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == kOkButtonID) {
        // Set before Close, so that the result is in place when the popup ends.
        m_dwResultID = kOkButtonID;
        Close();
    }
}
