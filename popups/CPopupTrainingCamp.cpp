/*
 * Books a training camp by letting each choice narrow or price the others. The length comes first:
 * it decides which camp kinds and start dates are offered, and with the kinds, the lodgings and
 * the squad's size it makes the price. The drop-downs carry table rows, day counts or date values
 * as item data, and the getters read the choices back from there, so no separate copy is kept. A
 * flag holds off selection handling while the boxes are being filled. On OK the date is tested
 * again, then the camp is added to the human's training manager and two events to the country of
 * his club.
 */
#include "popups/CPopupTrainingCamp.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTrainingManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCaptionItem = 91;
constexpr int kLabels = 13;
constexpr int kFirstChoiceSet = 46;
constexpr int kSecondChoiceSet = 47;
constexpr int kThirdChoiceSet = 48;
constexpr int kThirdChoices = 3;
constexpr int kWordsSet = 114;
constexpr int kNoDaysLeftWord = 90;
constexpr uint8_t kEventCampStart = 35;
constexpr uint8_t kEventCampEnd = 36;

// A booking's id: one past the highest of every human's camps, so that the
// country events of two camps never share one.
uint32_t NextCampID(const CDatabaseHandler& database)
{
    // Ids start at 1 when nobody has a camp; if the highest ids of two humans are 4 and 7, the
    // next is 8. Empty human slots are passed over.
    uint32_t dwNext = 1;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        const CSaveGame* pHuman = database.GetHumanSlot(nSlot);
        // The position starts afresh for each human, so that every list is walked from its
        // beginning.
        LPXLISTNODE pPosition = nullptr;
        while (const TRAININGCAMP* pCamp = pHuman ? pHuman->GetTrainingManager().GetNextTrainingCamp(pPosition) : nullptr)
            dwNext = std::max(dwNext, pCamp->GetID() + 1);
    }
    return dwNext;
}

}  // namespace

CPopupTrainingCamp::CPopupTrainingCamp()
{
    m_wScreenID = kScreenID;
    SetPopupRect(350, 175, 260, 300);
}

// Returns row numbers of kRates, not positions in the drop-down: 3 days give row 0, 7 days rows 0
// and 1, and 10 or 14 days all three.
std::vector<int> CPopupTrainingCamp::FirstChoicesFor(int nDays)
{
    std::vector<int> rows;
    for (int i = 0; i < static_cast<int>(kRates.size()); ++i)
        if (nDays >= kRates[static_cast<size_t>(i)].nMinimumDays)
            rows.push_back(i);
    return rows;
}

int32_t CPopupTrainingCamp::Price(int nFirstChoice, int nSecondChoice, int nSquadSize, int nDays)
{
    // Rows outside the table are clamped to its ends, so a stray value still finds a rate.
    const auto rate = [](int nRow) -> const RATE& {
        return kRates[static_cast<size_t>(std::clamp(nRow, 0, static_cast<int>(kRates.size()) - 1))];
    };
    // The product is widened to 64 bits before multiplying and capped afterwards, so a large squad
    // or length cannot overflow. Kind row 1 with lodgings row 2 for 25 players over 7 days costs
    // (300 + 75) * 25 * 7 = 65,625. A negative squad size or length counts as 0.
    const int64_t nPrice = static_cast<int64_t>(rate(nFirstChoice).nFirstRate + rate(nSecondChoice).nSecondRate) *
                           std::max(0, nSquadSize) * std::max(0, nDays);
    return static_cast<int32_t>(std::min<int64_t>(nPrice, INT32_MAX));
}

bool CPopupTrainingCamp::IsStartFree(const CDatabaseHandler& database, const CSaveGame& human, const CDate& start,
                                     int nDays)
{
    // Without a club there are no fixtures to test against, so no date counts as free.
    const CClubDatabase* pClub = human.GetClub();
    if (!pClub)
        return false;
    // The day the squad comes back counts too: it cannot travel on a match day.
    if (database.GetFixtureOpponent(pClub->m_wClubId, start, nDays, 1))
        return false;
    return !human.GetTrainingManager().FindClashingCamp(start, nDays, nullptr);
}

std::vector<CDate> CPopupTrainingCamp::StartDates(const CDatabaseHandler& database, const CSaveGame& human, int nDays,
                                                  bool* pbNoDaysLeft)
{
    std::vector<CDate> dates;
    const CDate first(database.GetGameDate().GetValue(), kNoticeDays);
    CDate seasonEnd;
    database.GetSeasonEndDate(seasonEnd);
    // Counts the start days that let the camp end before the season does. If the season ends 20
    // days after the first possible start, a 14-day camp has 20 - 14 = 6 starts, offsets 0 to 5,
    // and the last one ends on day 19.
    const int nCount = seasonEnd.DaysBetween(first) - nDays;
    // This tells a season that is too short from one whose remaining days are all taken: in the
    // second case the list is empty too, but the flag is false. The caller may pass null.
    if (pbNoDaysLeft)
        *pbNoDaysLeft = nCount < 1;
    for (int d = 0; d < nCount; ++d) {
        const CDate day(first.GetValue(), d);
        if (IsStartFree(database, human, day, nDays))
            dates.push_back(day);
    }
    return dates;
}

CSaveGame* CPopupTrainingCamp::Human() const { return popup_look::CurrentHuman(); }

const CClubDatabase* CPopupTrainingCamp::Club() const
{
    const CSaveGame* pHuman = Human();
    return pHuman ? pHuman->GetClub() : nullptr;
}

CXComboBox* CPopupTrainingCamp::Box(uint32_t dwID) const { return dynamic_cast<CXComboBox*>(FindControl(dwID)); }

// Falls back to the shortest length, 3 days, when nothing is selected.
int CPopupTrainingCamp::GetDays() const
{
    return static_cast<int>(popup_look::SelectedValue(Box(ID_LENGTH), static_cast<uint32_t>(kLengths[0])));
}

// A date value of 0 means no start date: it comes back when nothing is selected and is also the
// item data of the row saying that no days are left.
CDate CPopupTrainingCamp::GetStart() const { return CDate(popup_look::SelectedValue(Box(ID_START), 0)); }

void CPopupTrainingCamp::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
    popup_look::DrawClubColourBoxes(*this);
}

bool CPopupTrainingCamp::OnInitDialog()
{
    m_wScreenID = kScreenID;
    // Cleared at each opening, so that an index from an earlier booking is not taken for this one.
    m_nBookedIndex = -1;
    // Selection changes are ignored until all boxes are filled; the end date and price are then
    // worked out once, at the end.
    m_bFilling = true;
    ConstructScreen();
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    AddCloseButton(true, false);
    // Made before the drop-downs because the start date box is handed it as its scroll bar.
    auto* pBar = AddScrollBar(10, 20, 24, 50, ID_START_BAR);
    using popup_look::AddDropDown;
    using popup_look::TextColumn;
    AddDropDown(*this, ID_LENGTH, 90, 40, 220, 104);
    AddDropDown(*this, ID_FIRST_CHOICE, 90, 74, 220, 122);
    AddDropDown(*this, ID_SECOND_CHOICE, 90, 108, 220, 156);
    AddDropDown(*this, ID_THIRD_CHOICE, 90, 142, 220, 174);
    AddDropDown(*this, ID_START, 90, 176, 220, 304, TextColumn(130), pBar);
    popup_look::AddValueLabel(*this, ID_END, 90, 210, 100);
    popup_look::AddValueLabel(*this, ID_PRICE, 90, 244, 100);
    ShowAllControls(true);
    // The scroll bar only serves the open date list.
    if (pBar)
        pBar->Show(false, false);

    // The lengths must be filled and selected first, as both the camp kinds and the start dates
    // are built from GetDays.
    FillLengths();
    FillFirstChoices();
    CXComboBox* pSecond = Box(ID_SECOND_CHOICE);
    for (int i = 0; i < static_cast<int>(kRates.size()); ++i)
        popup_look::AddRow(pSecond, kSecondChoiceSet, i, static_cast<uint32_t>(i));
    CXComboBox* pThird = Box(ID_THIRD_CHOICE);
    for (int i = 0; i < kThirdChoices; ++i)
        popup_look::AddRow(pThird, kThirdChoiceSet, i, static_cast<uint32_t>(i));
    for (CXComboBox* pBox : {pSecond, pThird})
        if (pBox && pBox->GetCount() > 0)
            pBox->SetCurSel(0);
    FillStartDates();
    m_bFilling = false;
    ShowEndDate();
    ShowPrice();
    return true;
}

void CPopupTrainingCamp::FillLengths()
{
    CXComboBox* pBox = Box(ID_LENGTH);
    if (!pBox)
        return;
    pBox->ResetContent();
    for (int nDays : kLengths) {
        char szText[16];
        std::snprintf(szText, sizeof szText, "%d", nDays);
        popup_look::AddTextRow(pBox, szText, static_cast<uint32_t>(nDays));
    }
    pBox->SetCurSel(0);
}

void CPopupTrainingCamp::FillFirstChoices()
{
    CXComboBox* pBox = Box(ID_FIRST_CHOICE);
    if (!pBox)
        return;
    // The kind chosen stays when the new length still allows it.
    const uint32_t dwKept = popup_look::SelectedValue(pBox, 0);
    pBox->ResetContent();
    // The row number goes along as item data, so a choice keeps its meaning although the list
    // grows and shrinks with the length.
    for (int nRow : FirstChoicesFor(GetDays()))
        popup_look::AddRow(pBox, kFirstChoiceSet, nRow, static_cast<uint32_t>(nRow));
    // Going from 14 days to 7 with kind row 2 chosen finds only rows 0 and 1, so the first row is
    // selected instead.
    if (!popup_look::SelectValue(pBox, dwKept) && pBox->GetCount() > 0)
        pBox->SetCurSel(0);
    pBox->Redraw();
}

void CPopupTrainingCamp::FillStartDates()
{
    CXComboBox* pBox = Box(ID_START);
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    const CSaveGame* pHuman = Human();
    if (!pBox)
        return;
    // The chosen day is looked up again in the new list, so a change of length keeps it if the
    // longer or shorter camp still fits there.
    const uint32_t dwKept = popup_look::SelectedValue(pBox, 0);
    pBox->ResetContent();
    // Starts as true so that, with no database, human or club to work from, the box still shows
    // the row for no days left.
    bool bNoDaysLeft = true;
    const std::vector<CDate> dates =
        pDatabase && pHuman && pHuman->GetClub() ? StartDates(*pDatabase, *pHuman, GetDays(), &bNoDaysLeft)
                                                 : std::vector<CDate>();
    for (const CDate& date : dates)
        popup_look::AddTextRow(pBox, FormatDate(date), date.GetValue());
    if (bNoDaysLeft)
        popup_look::AddTextRow(pBox, GetTableTextOrEmpty(kWordsSet, kNoDaysLeftWord), 0);
    // When days remain but none is free, the box has no rows at all; GetStart then gives 0, just
    // as for the row for no days left.
    if (!popup_look::SelectValue(pBox, dwKept) && pBox->GetCount() > 0)
        pBox->SetCurSel(0);
    // Nothing to book without a free day.
    const bool bBookable = !dates.empty();
    pBox->m_bNoDropDown = bBookable ? 0 : 1;
    if (CXButton* pArrow = pBox->ArrowButton())
        pArrow->Enable(!bBookable);
    if (auto* pOk = dynamic_cast<CXButton*>(FindControl(kOkButtonID)))
        pOk->Enable(!bBookable);
    pBox->Redraw();
}

void CPopupTrainingCamp::ShowEndDate()
{
    auto* pEnd = dynamic_cast<CXStatic*>(FindControl(ID_END));
    if (!pEnd)
        return;
    // The end shown is the start plus the length, the day the squad is back: a 7-day camp from the
    // 10th ends on the 17th. IsStartFree tests that day as well and Book puts the end event on it.
    const CDate start = GetStart();
    if (start.GetValue() == 0)
        pEnd->SetText("%s", GetTableTextOrEmpty(kWordsSet, kNoDaysLeftWord));
    else
        pEnd->SetText("%s", FormatDate(CDate(start.GetValue(), GetDays())));
}

void CPopupTrainingCamp::ShowPrice()
{
    const CClubDatabase* pClub = Club();
    // Without a club the squad counts as 0 and so does the price.
    const int nSquad = pClub ? pClub->m_lstPlayers.GetCount() : 0;
    const int32_t nPrice = Price(static_cast<int>(popup_look::SelectedValue(Box(ID_FIRST_CHOICE), 0)),
                                 static_cast<int>(popup_look::SelectedValue(Box(ID_SECOND_CHOICE), 0)), nSquad,
                                 GetDays());
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_PRICE)), nPrice, MONEY_AS_STORED);
}

void CPopupTrainingCamp::OnSelChange(uint32_t dwID)
{
    if (m_bFilling)
        return;
    // Set while the boxes are refilled, so that a change of selection made by the refill does not
    // start this handler again.
    m_bFilling = true;
    switch (dwID) {
    case ID_LENGTH:
        // The length touches everything, so the lists are rebuilt first and the end date and price
        // are read from the new selections.
        FillFirstChoices();
        FillStartDates();
        ShowEndDate();
        ShowPrice();
        break;
    // The kind and the lodgings change only the price; the third choice has no part in it and goes
    // to the base class.
    case ID_FIRST_CHOICE:
    case ID_SECOND_CHOICE:
        ShowPrice();
        break;
    case ID_START:
        ShowEndDate();
        break;
    default:
        CGamePopup::OnSelChange(dwID);
        break;
    }
    m_bFilling = false;
}

bool CPopupTrainingCamp::Book()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CSaveGame* pHuman = Human();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    CCountryDatabase* pCountry = pClub ? pClub->m_pCountry : nullptr;
    const CDate start = GetStart();
    const int nDays = GetDays();
    // The country was reached through the human and his club, so testing it covers all three.
    // Every refusal comes before the camp is created, so a failed booking leaves nothing behind.
    if (!pDatabase || !pCountry || start.GetValue() == 0)
        return false;
    // The list was made when the popup opened; the day may have gone since.
    if (start < CDate(pDatabase->GetGameDate().GetValue(), kNoticeDays) ||
        !IsStartFree(*pDatabase, *pHuman, start, nDays)) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, kMessageDateTaken);
        return false;
    }
    auto* pCamp = new TRAININGCAMP;
    // The id is taken before the new camp joins the list, and both country events carry it to tie
    // them to this booking.
    const uint32_t dwID = NextCampID(*pDatabase);
    const int nFirst = static_cast<int>(popup_look::SelectedValue(Box(ID_FIRST_CHOICE), 0));
    const int nSecond = static_cast<int>(popup_look::SelectedValue(Box(ID_SECOND_CHOICE), 0));
    // The price is worked out anew from the selections and the squad as it is now, not read from
    // the label.
    pCamp->SetBooking(dwID, static_cast<uint32_t>(Price(nFirst, nSecond, pClub->m_lstPlayers.GetCount(), nDays)));
    pCamp->Start = start;
    pCamp->byKind = static_cast<uint8_t>(nFirst);
    pCamp->byFacility = static_cast<uint8_t>(nSecond);
    pCamp->byExtra = static_cast<uint8_t>(popup_look::SelectedValue(Box(ID_THIRD_CHOICE), 0));
    pCamp->byLength = static_cast<uint8_t>(nDays);
    CTrainingManager& training = pHuman->GetTrainingManager();
    // The camp is handed to the training manager's list here and is not deleted by this popup.
    training.AddTrainingCamp(pCamp);
    // Relies on the new camp having been added at the end of the list.
    m_nBookedIndex = training.GetCampCount() - 1;
    pCountry->AddEvent(kEventCampStart, start, dwID);
    // The end event falls on the start plus the length, the same day the popup shows as the end.
    pCountry->AddEvent(kEventCampEnd, CDate(start.GetValue(), nDays), dwID);
    DebugLog(1, "[CPopupTrainingCamp::Book] Camp %u of %d days from %s booked", dwID, nDays,
             FormatDate(start));
    return true;
}

bool CPopupTrainingCamp::Confirm()
{
    // Kept open on the refusal's message.
    return Book();
}
