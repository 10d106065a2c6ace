/*
 * Collects the length and the wage share of a loan and hands them to the database as days and a
 * yearly wage. OnInitDialog works out the player's weekly surcharges and wage, limits the weeks by
 * the season's end and lists whether he is cup-tied. The surcharges stay in m_nSurcharges, because
 * ShowTotal adds them to the contribution each time an edit changes. Send converts the weekly
 * figures and closes the popup when the offer is accepted.
 */
#include "popups/CPopupApproachClubLoan.h"

#include "popups/OfferEdits.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CSharedBitmaps.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupBook.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <algorithm>

using namespace offer_edits;

namespace {

constexpr uint16_t kScreenID = 44;
constexpr int kCaptionItem = 30;
constexpr int kLabels = 11;
constexpr int kCupTable = 44;
constexpr int kWeeksPerYear = 52;

const LISTCOLUMN kCupColumns[] = {
    {.nLeft = 0, .nRight = 150, .nTextMargin = 2},
    {.nLeft = 150, .nRight = 170, .byAlignment = LISTALIGN_CENTRED},
    LISTCOLUMN_END_ROW,
};

}  // namespace

CPopupApproachClubLoan::CPopupApproachClubLoan()
{
    m_wScreenID = kScreenID;
    SetPopupRect(270, 150, 260, 290);
}

bool CPopupApproachClubLoan::Show(CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return false;
    m_pPlayer = pPlayer;
    return Open();
}

// Each surcharge whose bit is set is cut to a whole number before it is added. With a value of
// 100,000 and bits 0 and 1 set, 4.8 and 4.6 a week become 4 and 4, so the sum is 8.
int32_t CPopupApproachClubLoan::WeeklySurcharges(const CPlayerDatabase& player)
{
    int32_t nSum = 0;
    for (int i = 0; i < 4; ++i)
        if ((player.m_byContractClauses >> i) & 1)
            nSum += static_cast<int32_t>(kSurchargeRates[i] * 0.01 * player.m_dwValue * (1.0 / kWeeksPerYear));
    return nSum;
}

int32_t CPopupApproachClubLoan::WeeklyWage(const CPlayerDatabase& player)
{
    // Works in hundredths to round halves up with integers: 10,030 a year gives 19,288, whose 88
    // adds 100, and 19,388 / 100 is 193.
    auto nHundredths = static_cast<int64_t>(player.m_Contract.dwYearlyWage * (1.0 / kWeeksPerYear) * 100);
    if (nHundredths % 100 >= 50)
        nHundredths += 100;
    return static_cast<int32_t>(nHundredths / 100);
}

void CPopupApproachClubLoan::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    DrawClubColours(*this, m_pPlayer);
    popup_look::DrawLabels(m_pBackground, kLabels);
}

CXEdit* CPopupApproachClubLoan::Edit(uint32_t dwID) const { return dynamic_cast<CXEdit*>(FindControl(dwID)); }

bool CPopupApproachClubLoan::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    CDatabaseHandler* pDatabase = Database();
    CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
    const CCountryDatabase* pCountry = pHuman ? pHuman->GetCountry() : nullptr;
    // A loan runs at most to the end of the human's season.
    int nMaximum = kMaximumWeeks;
    // Only whole weeks count: 59 days left allow 8. Without a country the limit stays at
    // kMaximumWeeks.
    if (pCountry && pDatabase)
        nMaximum = std::min(nMaximum, pCountry->GetSeasonEndDate().DaysBetween(pDatabase->GetGameDate()) / 7);
    // With fewer than four weeks left the upper limit is raised to kMinimumWeeks, as the range
    // would otherwise be upside down.
    AddSpinEdit(*this, ID_WEEKS, 90, 40, 30, kMinimumWeeks, std::max(kMinimumWeeks, nMaximum), 2, 1, 909);
    popup_look::AddValueLabel(*this, ID_SURCHARGES, 90, 74, 70);
    popup_look::AddValueLabel(*this, ID_WAGE, 90, 106, 70);
    AddSpinEdit(*this, ID_CONTRIBUTION, 90, 140, 50, 1, 999999, 7, 100, 911);
    popup_look::AddValueLabel(*this, ID_TOTAL, 90, 176, 70);
    auto* pCups = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 8, 206, 178, 238, ID_CUPS, nullptr));
    if (pCups) {
        pCups->SetUp(16, 4, g_hSmallFont, 0, false, nullptr, true, nullptr, false, 0, false, false, true);
        pCups->SetUpColumns(8, 206, 178, 238, kCupColumns, false, false, 16, false);
        pCups->SetAutoRedraw(true);
    }

    SetNumber(Edit(ID_WEEKS), kMinimumWeeks);
    // Must be set before ShowTotal, which reads it rather than working the sum out again.
    m_nSurcharges = m_pPlayer ? WeeklySurcharges(*m_pPlayer) : 0;
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_SURCHARGES)), m_nSurcharges, MONEY_AS_STORED);
    const int32_t nWage = m_pPlayer ? WeeklyWage(*m_pPlayer) : 0;
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_WAGE)), nWage, MONEY_AS_STORED);
    // The offer starts at the full weekly wage, but at no less than 1, the edit's lower limit.
    SetQuietly(Edit(ID_CONTRIBUTION), SetMoney, std::max(1, nWage));
    ShowTotal();
    auto* pGame = GetRunningGame();
    for (int nRow = 0; pCups && m_pPlayer && nRow < 2; ++nRow) {
        // Row 0 the human's domestic cups, row 1 the European ones.
        const CCountryDatabase* pCupCountry = nRow == 0 ? pCountry : nullptr;
        const CCupBook* pCupBook = pDatabase ? &pDatabase->Cups() : nullptr;
        // He must be free in both cup kinds of a row to get the tick; without a cup book he counts
        // as free.
        const bool bFree = !pCupBook || (!m_pPlayer->IsCupTiedIn(pCupBook->GetCupOfKind(0, pCupCountry)) &&
                                         !m_pPlayer->IsCupTiedIn(pCupBook->GetCupOfKind(1, pCupCountry)));
        const char* pszText = GetTableText(kCupTable, nRow);
        // The second column gets empty text because the tick or cross is drawn there. The list
        // starts empty, so nRow is also the index of the row just added.
        pCups->AddString(kValueColour, "%s\t%s", pszText ? pszText : "", "");
        if (CXAnimation* pImage =
                pGame ? pGame->GetSharedBitmaps().GetSprite(bFree ? "icnTick.bmp" : "icnCross.bmp") : nullptr)
            pCups->AddAlignedColumnGraphic(nRow, pImage, LISTALIGN_CENTRED, 1, true);
    }
    ShowAllControls(true);
    SetFocus(Edit(ID_WEEKS));
    return true;
}

void CPopupApproachClubLoan::ShowTotal()
{
    // For example, a contribution of 193 with surcharges of 8 over 4 weeks costs 804.
    const int64_t nTotal = (static_cast<int64_t>(ReadMoney(Edit(ID_CONTRIBUTION))) + m_nSurcharges) *
                           ReadNumber(Edit(ID_WEEKS));
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_TOTAL)), static_cast<double>(nTotal), MONEY_AS_STORED);
}

void CPopupApproachClubLoan::OnEditChange(CXControl* pControl)
{
    CGamePopup::OnEditChange(pControl);
    ShowTotal();
}

void CPopupApproachClubLoan::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == kCancelButtonID)
        Close();
    else if (dwID == kOkButtonID && IsOnStack())
        Send();
}

void CPopupApproachClubLoan::Send()
{
    CDatabaseHandler* pDatabase = Database();
    const CClubDatabase* pClub = HumanClub();
    if (!pDatabase || !pClub || !m_pPlayer) {
        Close();
        return;
    }
    const int nWeeks = std::clamp(ReadNumber(Edit(ID_WEEKS)), kMinimumWeeks, kMaximumWeeks);
    // The offer takes a yearly wage and a length in days: 200 a week becomes 10,400, and 8 weeks
    // become 56 days.
    const auto dwWage = static_cast<uint32_t>(std::max(1, ReadMoney(Edit(ID_CONTRIBUTION)))) * kWeeksPerYear;
    if (pDatabase->MakeLoanOffer(m_pPlayer, 0, pClub->GetID(), static_cast<uint16_t>(nWeeks * 7), dwWage) != 0) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_LOAN_REFUSED);
        return;
    }
    m_dwResultID = kOkButtonID;
    Close();
}
