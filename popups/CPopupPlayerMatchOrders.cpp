/*
 * Lets the user adjust one set of match orders with sliders, beside markers showing the team's
 * values. Show keeps a pointer to the caller's array and opens the popup; OnInitDialog then draws
 * the background and sets the sliders from that array. Moving or resetting a slider changes
 * nothing outside the popup: OnClicked writes the offsets back on OK alone. The array must
 * therefore hold SAVEGAME_TEAM_ORDERS values and live until the popup has closed.
 */
#include "popups/CPopupPlayerMatchOrders.h"

#include "popups/MatchOrderRows.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "xframework/CXSlider.h"

#include <algorithm>

namespace {

constexpr int kCaptionItem = 41;
constexpr int kLabels = 34;
constexpr int kTrackCaptionSet = 220;

CXAnimation* TeamMarker()
{
    CGame* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite("icnTVal.bmp") : nullptr;
}

}  // namespace

CPopupPlayerMatchOrders::CPopupPlayerMatchOrders()
{
    m_wScreenID = kScreenID;
    SetPopupRect(252, 117, 456, 416);
}

// Maps the range from -limit to +limit onto 0 to 100, so an offset of 0 sits at 50 whatever the
// limit. The multiplication comes first because dividing first would lose the fraction.
int CPopupPlayerMatchOrders::OffsetToSlider(int nOffset)
{
    const int nLimit = SAVEGAME_ORDER_ADJUSTMENT_LIMIT;
    return (std::clamp(nOffset, -nLimit, nLimit) + nLimit) * 100 / (2 * nLimit);
}

// The inverse of OffsetToSlider: 0 gives -limit, 50 gives 0 and 100 gives +limit.
int CPopupPlayerMatchOrders::SliderToOffset(int nPosition)
{
    const int nLimit = SAVEGAME_ORDER_ADJUSTMENT_LIMIT;
    // Half a step up before the division: 52 (shown for +1) reads +1 again.
    return (std::clamp(nPosition, 0, 100) * 2 * nLimit + 50) / 100 - nLimit;
}

// Half the marker's width is taken off so that its middle points at the value. At value 0 a marker
// 10 pixels wide starts 5 pixels left of the track.
int CPopupPlayerMatchOrders::TeamMarkerX(int nTeamValue, int nMarkerWidth)
{
    return kTeamTrackLeft + std::clamp(nTeamValue, 0, 100) * match_orders::kTrackWidth / 100 - nMarkerWidth / 2;
}

bool CPopupPlayerMatchOrders::Show(int8_t* pValues)
{
    if (!pValues) {
        DebugLog(0, "[CPopupPlayerMatchOrders::Show] No orders to edit");
        return false;
    }
    m_pValues = pValues;
    return Open();
}

// The range test keeps a wrong order number from reaching the id of some other control.
CXSlider* CPopupPlayerMatchOrders::GetSlider(int nOrder) const
{
    return nOrder >= 0 && nOrder < SAVEGAME_TEAM_ORDERS
               ? dynamic_cast<CXSlider*>(FindControl(ID_FIRST_SLIDER + static_cast<uint32_t>(nOrder)))
               : nullptr;
}

void CPopupPlayerMatchOrders::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i) {
        const int y = kFirstRowTop + kRowStep * i;
        match_orders::DrawTrack(m_pBackground, "TrainBar.bmp", kTeamTrackLeft, y);
        match_orders::DrawTrack(m_pBackground, "PlayBar.bmp", kPlayerTrackLeft, y);
    }
    popup_look::DrawLabels(m_pBackground, kLabels);
    CXSurface* pTabs = GetCaptionTabBitmap();
    const CAPTIONTAB tabs[] = {{2, 0, 0, kTeamTrackLeft, kFirstRowTop - 20, match_orders::kTrackWidth},
                               {2, 1, 0, kPlayerTrackLeft, kFirstRowTop - 20, match_orders::kTrackWidth},
                               {0, 0, 0, 0, 0, 0}};
    DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kTrackCaptionSet, tabs);
    // The team's values do not change while the popup is up: their markers
    // belong to the background.
    DrawTeamMarkers();
}

void CPopupPlayerMatchOrders::DrawTeamMarkers()
{
    CXAnimation* pMarker = TeamMarker();
    const CSaveGame* pHuman = popup_look::CurrentHuman();
    if (!pMarker || !m_pBackground)
        return;
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i) {
        // Without a current human the markers stand at the standard value.
        const int nTeamValue = pHuman ? pHuman->GetTeamOrderValue(i) : SAVEGAME_ORDER_STANDARD;
        pMarker->DrawFrame(m_pBackground, TeamMarkerX(nTeamValue, pMarker->m_nFrameWidth), kFirstRowTop + kRowStep * i,
                           0, true);
    }
}

bool CPopupPlayerMatchOrders::OnInitDialog()
{
    m_wScreenID = kScreenID;
    // Clears the answer of an earlier showing, so that a result read later belongs to this one.
    m_dwResultID = 0;
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this);
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    AddButton(ID_RESET);
    // Without an array the sliders start in the middle, at offset 0.
    for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
        if (CXSlider* pSlider = match_orders::AddSlider(*this, ID_FIRST_SLIDER + static_cast<uint32_t>(i),
                                                        kPlayerTrackLeft, kFirstRowTop + kRowStep * i))
            pSlider->SetPos(OffsetToSlider(m_pValues ? m_pValues[i] : 0));
    ShowAllControls(true);
    AddCloseButton(false, true);
    return true;
}

// The base class handles the click first; OK and Cancel then act only if the popup is still on the
// stack.
void CPopupPlayerMatchOrders::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == ID_RESET) {
        // The sliders alone: the values change on OK.
        for (int i = 0; i < SAVEGAME_TEAM_ORDERS; ++i)
            if (CXSlider* pSlider = GetSlider(i))
                pSlider->SetPos(OffsetToSlider(0));
    } else if (dwID == kOkButtonID && IsOnStack()) {
        // An order whose slider is missing keeps its old value. The values are stored before
        // Close, so they are in place once the popup is gone.
        for (int i = 0; m_pValues && i < SAVEGAME_TEAM_ORDERS; ++i)
            if (const CXSlider* pSlider = GetSlider(i))
                m_pValues[i] = static_cast<int8_t>(SliderToOffset(pSlider->GetValue()));
        m_dwResultID = kOkButtonID;
        Close();
    } else if (dwID == kCancelButtonID && IsOnStack()) {
        m_dwResultID = kCancelButtonID;
        Close();
    }
}
