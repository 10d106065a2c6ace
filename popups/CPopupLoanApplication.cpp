/*
 * Takes an amount and a number of payments, prices the loan as they change and hands the result to
 * CHumanBooks as an application. OnInitDialog builds the controls, reads the available loan and
 * the rate from the manager's club, fills both edits and runs OnEditChange once so that the
 * derived figures are there at opening. OnEditChange leaves the repayment in m_nInstalment, and
 * Confirm stores that value with m_dRate and m_nCharge instead of working them out again, so both
 * steps must have run before it.
 */
#include "popups/CPopupLoanApplication.h"

#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenIDs.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/humans/CSaveGame.h"
#include "world/money/CHumanBooks.h"
#include "xframework/CXEdit.h"
#include "xframework/CXStatic.h"
#include "world/money/CClubBooks.h"

#include <tuple>

namespace {

constexpr int kCaptionItem = 20;
constexpr int kLabels = 27;
// The figures offered when the save game holds no pending request.
constexpr int32_t kFirstAmount = 10000;
constexpr int kFirstPayments = 6;

}  // namespace

CPopupLoanApplication::CPopupLoanApplication()
{
    m_wScreenID = SCREEN_LOAN_APPLICATION_POPUP;
    SetPopupRect(170, 120, 330, 310);
}

void CPopupLoanApplication::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    popup_look::DrawLabels(m_pBackground, kLabels);
    popup_look::DrawClubColourBoxes(*this);
}

// Null when the control is missing or is not an edit, so callers test the result before reading a
// number from it.
CXEdit* CPopupLoanApplication::Edit(uint32_t dwID) const { return dynamic_cast<CXEdit*>(FindControl(dwID)); }

// The amount is looked at first, so borrowing more with a new term counts as a further loan, not
// as a change of payments. With a running loan of 20000 over 12 payments, 5000 typed gives
// STATUS_FURTHER, 0 with 24 payments gives STATUS_PAYMENTS, and 0 with 12 gives STATUS_NONE.
uint8_t CPopupLoanApplication::ApplicationStatus(int32_t nAmount, int nPayments, int32_t nRunningLoan,
                                                 int nRunningPayments)
{
    if (nAmount != 0)
        return nRunningLoan == 0 ? STATUS_NEW : STATUS_FURTHER;
    if (nRunningLoan != 0 && nPayments != nRunningPayments)
        return STATUS_PAYMENTS;
    return STATUS_NONE;
}

bool CPopupLoanApplication::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    popup_look::AddAnswerButtons(*this);
    AddCloseButton(true, false);
    using popup_look::AddValueLabel;
    // Only the first entry names std::tuple: the list's type is deduced from it and the braces
    // after it convert to the same type.
    for (const auto& [dwID, x, y, nWidth] :
         {std::tuple{ID_AVAILABLE, 80, 40, 85}, {ID_RATE, 240, 40, 80}, {ID_CHARGE, 80, 74, 85},
          {ID_RUNNING_AMOUNT, 80, 108, 85}, {ID_RUNNING_PAYMENTS, 240, 108, 80}, {ID_PRINCIPAL, 80, 176, 85},
          {ID_PRINCIPAL_PAYMENTS, 240, 176, 80}, {ID_INTEREST, 80, 210, 85}, {ID_TOTAL, 80, 244, 85},
          {ID_INSTALMENT, 240, 244, 80}})
        AddValueLabel(*this, dwID, x, y, nWidth);
    CXEdit* pAmount = popup_look::AddNumberEdit(*this, ID_AMOUNT, 80, 142, 65, true, 10, ID_AMOUNT_UP,
                                                ID_AMOUNT_DOWN, 1000, 1, 99999999);
    CXEdit* pPayments = popup_look::AddNumberEdit(*this, ID_PAYMENTS, 240, 142, 30, false, 2, ID_PAYMENTS_UP,
                                                  ID_PAYMENTS_DOWN, 1, 6, 99);

    const CSaveGame* pHuman = popup_look::CurrentHuman();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    // Zero stands when there is no club, as GetAvailableLoan is then not called to fill it in.
    m_dRate = 0.0;
    // The bank's charge by club level is nothing at every level.
    m_nCharge = 0;
    m_nAvailable = pClub ? pClub->GetAvailableLoan(&m_dRate, nullptr) : 0;
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_AVAILABLE)), m_nAvailable, MONEY_AS_STORED);
    if (auto* p = dynamic_cast<CXStatic*>(FindControl(ID_RATE)))
        p->SetText("%s", FormatRate(m_dRate));
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_CHARGE)), m_nCharge, MONEY_AS_STORED);
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_RUNNING_AMOUNT)), pClub ? pClub->m_nLoan : 0,
                 MONEY_AS_STORED);
    if (auto* p = dynamic_cast<CXStatic*>(FindControl(ID_RUNNING_PAYMENTS)))
        p->SetText("%d", pClub ? pClub->m_byLoanByte : 0);
    // A pending application reopens with its own figures.
    const int32_t nAmount = pHuman && pHuman->m_nLoanRequest ? pHuman->m_nLoanRequest : kFirstAmount;
    // A stored term of zero means none was asked for, so the default is offered.
    const int nPayments = pHuman && pHuman->m_byLoanTerm ? pHuman->m_byLoanTerm : kFirstPayments;
    if (pAmount)
        pAmount->SetText("%d", nAmount);
    if (pPayments)
        pPayments->SetText("%d", nPayments);
    // Must come after the rate and both edits are set, since it reads all three. The argument is
    // unused, so a null edit does no harm here.
    OnEditChange(pAmount);
    ShowAllControls(true);
    return true;
}

void CPopupLoanApplication::OnEditChange(CXControl* /*pControl*/)
{
    const CSaveGame* pHuman = popup_look::CurrentHuman();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    const CXEdit* pAmount = Edit(ID_AMOUNT);
    const CXEdit* pPayments = Edit(ID_PAYMENTS);
    // The loan is priced on the whole debt, the typed amount plus the running loan: 10000 typed on
    // top of 20000 gives 30000. The sum is made in 64 bits so that it cannot overflow 32.
    const int64_t nPrincipal = static_cast<int64_t>(popup_look::ReadMoney(pAmount)) + (pClub ? pClub->m_nLoan : 0);
    const int nPayments = pPayments ? pPayments->ReadNumber() : 0;
    // Nothing can be priced, so the labels and m_nInstalment keep their last values.
    if (nPrincipal == 0 || nPayments <= 0)
        return;
    // The rate is carried as the single-precision hundredth times the
    // percentage, as the bank works it out.
    const double dRate = m_dRate * static_cast<double>(0.01f);
    const auto nTotal =
        static_cast<int64_t>(CClubBooks::GetLoanTotal(static_cast<double>(nPrincipal), dRate, nPayments));
    m_nInstalment =
        static_cast<int32_t>(CClubBooks::GetLoanRepayment(static_cast<double>(nPrincipal), dRate, nPayments));
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_PRINCIPAL)), static_cast<double>(nPrincipal), MONEY_AS_STORED);
    if (auto* p = dynamic_cast<CXStatic*>(FindControl(ID_PRINCIPAL_PAYMENTS)))
        p->SetText("%d", nPayments);
    // Interest is what the total exceeds the principal by: 33000 repaid on 30000 shows 3000.
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_INTEREST)), static_cast<double>(nTotal - nPrincipal),
                 MONEY_AS_STORED);
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_INSTALMENT)), m_nInstalment, MONEY_AS_STORED);
    SetMoneyText(dynamic_cast<CXStatic*>(FindControl(ID_TOTAL)), static_cast<double>(nTotal), MONEY_AS_STORED);
}

bool CPopupLoanApplication::Confirm()
{
    CSaveGame* pHuman = popup_look::CurrentHuman();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    const CXEdit* pPayments = Edit(ID_PAYMENTS);
    // Unlike the principal in OnEditChange, this is the newly typed amount alone; the stored
    // instalment covers the running loan as well.
    const int32_t nAmount = popup_look::ReadMoney(Edit(ID_AMOUNT));
    const int nPayments = pPayments ? pPayments->ReadNumber() : 0;
    const uint8_t byStatus =
        ApplicationStatus(nAmount, nPayments, pClub ? pClub->m_nLoan : 0, pClub ? pClub->m_byLoanByte : 0);
    // With nothing borrowed and no term changed, no application is stored, yet the method still
    // returns true.
    if (pHuman && byStatus != STATUS_NONE) {
        CHumanBooks::LOANAPPLICATION application;
        application.byKind = byStatus;
        application.nAmount = nAmount;
        application.nInstalment = m_nInstalment;
        application.byPayments = static_cast<uint8_t>(nPayments);
        application.nFee = m_nCharge;
        // The rate is stored in hundredths of a percent, so 8.5 becomes 850; the cast drops any
        // finer fraction.
        application.wInterest = static_cast<uint16_t>(m_dRate * 100.0);
        CHumanBooks(*pHuman).ApplyForLoan(application);
    }
    return true;
}
