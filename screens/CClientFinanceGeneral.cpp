/*
 * Builds the bank page and keeps it in step with the loaded human and his club. OnInitDialog opens
 * the screen, adds the buttons, value labels, graph and line toggles, and then fills both bank
 * panels and the graph. The panels are plain views that read the stored loan and overdraft state
 * afresh at each refresh, so a closed application popup or a confirmed withdrawal is followed just
 * by the matching update. The graph also depends on the selected season and on the checked state
 * of its toggles.
 */
#include "screens/CClientFinanceGeneral.h"
#include "screens/HumanClub.h"

#include "screens/ScreenLook.h"
#include "shell/CGame.h"
#include "shell/CGamePopup.h"
#include "shell/CGameTitlebar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/money/CFinanceMonthFile.h"
#include "world/humans/CSaveGame.h"
#include "world/money/CHumanBooks.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/DrawingFunctions.h"
#include "xframework/CXGraph.h"
#include "xframework/CXStatic.h"
#include "world/money/CClubBooks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sets 28 and 29 are indexed directly by the human's loan and overdraft kind, so the order of
// their texts must match those stored values.
constexpr int kLoanStatusSet = 28;
constexpr int kOverdraftStatusSet = 29;
constexpr int kCaptionSet = 189;
constexpr int kShortMonthSet = 130;
constexpr int kLabelTexts = 5;
constexpr int kLoanRepaymentCategory = 82;
// Seasons are numbered from this year: a country season year of 2004 gives season 5, and earlier
// years are held at 0.
constexpr int kSeasonBase = 1999;
// The same number goes to screen_look::Open in OnInitDialog as a literal 6, so the two have to
// change together.
constexpr int kSeasonSelector = 6;
// Both the width of the graph and the number of records taken for one finished season; the history
// arithmetic in UpdateGraph counts in this unit.
constexpr int kMonthsShown = 12;
// The current season draws at most this many past months, which leaves the rest of the axis to the
// projected month ends.
constexpr int kRecordsBeforeProjection = 5;

// These are edges, as AddControl takes them. RestoreBackground wants a size, so UpdateGraph
// subtracts them: 550 wide and 140 high.
constexpr int kGraphLeft = 45, kGraphTop = 310, kGraphRight = 595, kGraphBottom = 450;
constexpr int kButtonY = 484;

// A COLORREF keeps blue in the high byte: 0xff39bd is red 189, green 57, blue 255. The four line
// colours serve the strip under the toggle as well as the graph line, which is what links the two
// for the player.
constexpr COLORREF kIncomeColour = 0xff39bd;
constexpr COLORREF kExpenseColour = 0x08ad00;
constexpr COLORREF kBalanceColour = 0xff294a;
constexpr COLORREF kProjectionColour = 0x5a8cff;
constexpr COLORREF kAxisColour = 0xffffff;
constexpr COLORREF kValueColour = plat::RGB(242, 242, 234);
constexpr COLORREF kLabelTextColour = 0xadfdff;

const char* Text(int nSet, int nItem) { return GetTableTextOrEmpty(nSet, nItem); }

}  // namespace

// A function-local static: the screen is built at the first call and then kept for the whole run,
// so whatever belongs to one visit has to be reset in OnInitDialog.
CClientFinanceGeneral& GetFinanceGeneralScreen()
{
    static CClientFinanceGeneral s_Screen;
    return s_Screen;
}

CClientFinanceGeneral::CClientFinanceGeneral() { m_wScreenID = SCREEN_FINANCE_GENERAL; }

void CClientFinanceGeneral::ConstructScreen()
{
    SetBackgroundBitmap("bgMain.bmp");
    // The painting below goes into m_pBackground, so it needs a background of the screen's own; if
    // that fails, panels, strips, tabs and label texts are all left out.
    if (!MakeOwnBackground())
        return;
    screen_look::ShadePanel(*this, 8, 48, 318, 280);
    screen_look::ShadePanel(*this, 322, 48, 632, 280);
    screen_look::ShadePanel(*this, 10, 300, 630, 470);
    // Under each line's toggle a strip of the line's colour ties the two
    // together.
    const std::pair<int, COLORREF> kStrips[] = {
        {8, kIncomeColour}, {98, kExpenseColour}, {188, kBalanceColour}, {278, kProjectionColour}};
    // The strip lies at 484 + 27 = 511, one pixel clear of the 26 pixel high toggle, and x + 2
    // centres its 80 pixels under the toggle's 84. Equal start and end colours make the gradient a
    // plain fill. The x values repeat those of kToggles in OnInitDialog.
    for (const auto& [x, crColour] : kStrips)
        m_pBackground->FillGradient(x + 2, kButtonY + 27, 80, 3, crColour, crColour);
    if (CXSurface* pTabs = GetCaptionTabBitmap()) {
        static const CAPTIONTAB kTabs[] = {{2, 0, 0, 8, 32, 310}, {2, 1, 0, 322, 32, 310}, {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallBoldFont, kCaptionSet, kTabs);
    }
    DrawSurfaceText(g_hSmallFont, m_pBackground, kLabelTexts, kLabelTextColour);
    CSaveGame* pHuman = LoadedHuman();
    screen_look::DrawClubColourBoxes(pHuman ? pHuman->GetClub() : nullptr);
}

// Adds an empty, frameless label for one figure. The panel updates later find it again by its ID
// through Label, so the pointer returned here need not be kept; it is null when the control could
// not be added.
CXStatic* CClientFinanceGeneral::AddValueLabel(uint32_t dwID, int x, int y, int nWidth)
{
    auto* pLabel = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, x, y, nWidth, 18, dwID, nullptr));
    if (pLabel) {
        pLabel->m_hFont = g_hSmallFont;
        pLabel->m_crText = kValueColour;
        pLabel->m_bFrame = 0;
    }
    return pLabel;
}

// Gives null when the control is absent or is not a static, which is why callers test the result
// before using SetText on it.
CXStatic* CClientFinanceGeneral::Label(uint32_t dwID) const { return dynamic_cast<CXStatic*>(FindControl(dwID)); }

void CClientFinanceGeneral::ShowButton(uint32_t dwID, bool bShow)
{
    if (CXControl* pButton = FindControl(dwID))
        pButton->Show(bShow, true);
}

// Returns the result of the common opening. A button, toggle or graph that cannot be added is
// skipped and does not make the opening fail.
bool CClientFinanceGeneral::OnInitDialog()
{
    // The controls of an earlier opening went with it.
    m_pGraph = nullptr;
    const bool bResult = screen_look::Open(*this, {6});

    CGame* pGame = GetRunningGame();
    CXSurface* pFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog.bmp") : nullptr;
    // The apply and withdraw buttons of a kind share one place, 226 for the overdraft and 540 for
    // the loan, so EnableCorrectBankButtons has to leave just one of each pair visible.
    const struct {
        uint32_t dwID;
        int x;
    } kBankButtons[] = {{ID_APPLY_OVERDRAFT, 226}, {ID_WITHDRAW_OVERDRAFT, 226}, {ID_LOAN_NOTICE, 440},
                        {ID_APPLY_LOAN, 540},      {ID_WITHDRAW_LOAN, 540}};
    for (const auto& button : kBankButtons) {
        auto* pButton = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, button.x, 240, 84, 26, button.dwID, nullptr));
        if (pButton) {
            pButton->m_hFont = g_hSmallFont;
            pButton->SetTextID(pFace, 0);
        }
    }
    const struct {
        uint32_t dwID;
        int x, y, nWidth;
    } kLabels[] = {
        {ID_OVERDRAFT_STATUS, 90, 80, 220},  {ID_OVERDRAFT_EXCESS_RATE, 90, 114, 60},
        {ID_OVERDRAFT_RATE, 240, 114, 70},   {ID_OVERDRAFT_AVAILABLE, 90, 148, 100},
        {ID_OVERDRAFT_AMOUNT, 90, 182, 100}, {ID_OVERDRAFT_PERIODS, 240, 182, 70},
        {ID_LOAN_STATUS, 404, 80, 220},      {ID_LOAN_AVAILABLE, 404, 114, 74},
        {ID_LOAN_RATE, 554, 114, 70},        {ID_LOAN_AMOUNT, 404, 148, 70},
        {ID_LOAN_PAYMENTS, 554, 148, 70},    {ID_LOAN_OWED, 404, 182, 70},
        {ID_LOAN_INSTALMENT, 554, 182, 70},
    };
    for (const auto& label : kLabels)
        AddValueLabel(label.dwID, label.x, label.y, label.nWidth);

    CSaveGame* pHuman = LoadedHuman();
    const CCountryDatabase* pCountry = pHuman ? pHuman->GetCountry() : nullptr;
    m_nCurrentSeason = pCountry ? std::max(0, pCountry->GetSeasonYear() - kSeasonBase) : 0;
    // Each opening starts at the current season; the season chosen on an earlier visit is not
    // kept.
    m_nSelectedSeason = m_nCurrentSeason;
    // The graph has to exist before the toggles, which are tied to it by its pointer and their
    // line number.
    m_pGraph = static_cast<CXGraph*>(
        AddControl(XCONTROL_GRAPH, kGraphLeft, kGraphTop, kGraphRight, kGraphBottom, ID_GRAPH, nullptr));
    CXSurface* pToggleFace = pGame ? pGame->GetSharedBitmaps().GetBitmap("btnTog2.bmp") : nullptr;
    const struct {
        uint32_t dwID;
        int x, nLine;
    } kToggles[] = {{ID_INCOME_LINE, 8, LINE_INCOME},
                    {ID_EXPENSE_LINE, 98, LINE_EXPENSE},
                    {ID_BALANCE_LINE, 188, LINE_BALANCE},
                    {ID_PROJECTION_LINE, 278, LINE_PROJECTION}};
    for (const auto& toggle : kToggles) {
        auto* pButton = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, toggle.x, kButtonY, 84, 26, toggle.dwID, nullptr));
        if (!pButton)
            continue;
        pButton->m_hFont = g_hSmallFont;
        pButton->SetToggleTextID(pToggleFace, 0, m_pGraph, toggle.nLine, 0);
        // UpdateGraph hides the line of an unchecked toggle, so checking them before its first run
        // shows all four lines.
        pButton->SetChecked(1);
    }
    FillSeasonSelector();

    UpdateGraph();
    // Must come before the two panel updates: it shows both buttons of each pair, and the updates
    // then hide the one that does not fit the stored state.
    ShowAllControls(true);
    UpdateOverdraftPanel();
    UpdateLoanPanel();
    return bResult;
}

// Lists the kept seasons from oldest to newest and selects the last row added, the current season.
// If KeptSeasons gave 3, season 6 would list 3, 4, 5 and 6, while season 1 would list 0 and 1,
// because the start is held at 0.
void CClientFinanceGeneral::FillSeasonSelector()
{
    CXComboBox* pBox = screen_look::TitleSelector(kSeasonSelector);
    if (!pBox)
        return;
    pBox->ResetContent();
    int nRow = -1;
    for (int i = std::max(0, m_nCurrentSeason - screen_look::KeptSeasons()); i <= m_nCurrentSeason; ++i)
        nRow = screen_look::AddSeasonRow(*pBox, i);
    if (nRow >= 0)
        pBox->SetCurSel(nRow);
}

void CClientFinanceGeneral::OnSelChange(uint32_t dwID)
{
    if (dwID == ID_SEASON_LIST) {
        const CXComboBox* pBox = screen_look::TitleSelector(kSeasonSelector);
        if (pBox && pBox->GetSelection() >= 0) {
            // The season number sits in the low byte of the row's data, so the row's position does
            // not matter; the mask drops the upper bytes.
            m_nSelectedSeason = static_cast<int>(pBox->GetItemData(pBox->GetSelection()) & 0xFF);
            UpdateGraph();
        }
    }
    CGameClient::OnSelChange(dwID);
}

// Picks the visible button of each apply and withdraw pair from the stored kinds, and is run by
// both panel updates. Kind 0 offers the application; 1 to 3 for a loan, or 1 and 2 for an
// overdraft, offer its withdrawal. A higher value is logged and leaves that pair as it was. The
// outgoing button is hidden before its partner appears in the same place.
void CClientFinanceGeneral::EnableCorrectBankButtons()
{
    const CSaveGame* pHuman = LoadedHuman();
    if (!pHuman)
        return;
    if (pHuman->m_byLoanKind == 0) {
        ShowButton(ID_WITHDRAW_LOAN, false);
        ShowButton(ID_APPLY_LOAN, true);
    } else if (pHuman->m_byLoanKind <= 3) {
        ShowButton(ID_APPLY_LOAN, false);
        ShowButton(ID_WITHDRAW_LOAN, true);
    } else {
        DebugLog(0, "[CClientFinanceGeneral::EnableCorrectBankButtons] LoanStatus Must be corrupt!");
    }
    // The notice button shows while the two sides of the month's repayment entry differ; equal
    // sums, such as 0 and 0, hide it.
    const FINANCEENTRY& repayment = pHuman->GetMonthEntry(kLoanRepaymentCategory);
    ShowButton(ID_LOAN_NOTICE, repayment.nIncome != repayment.nExpense);
    if (pHuman->m_byOverdraftKind == 0) {
        ShowButton(ID_WITHDRAW_OVERDRAFT, false);
        ShowButton(ID_APPLY_OVERDRAFT, true);
    } else if (pHuman->m_byOverdraftKind <= 2) {
        ShowButton(ID_APPLY_OVERDRAFT, false);
        ShowButton(ID_WITHDRAW_OVERDRAFT, true);
    } else {
        DebugLog(0, "[CClientFinanceGeneral::EnableCorrectBankButtons] Overdraft Status Must be corrupt!");
    }
}

// Refreshes the loan half of the page. The status comes from the human, the amounts from his club;
// without both the labels keep their old text. It ends with the buttons, since a changed status
// also changes which one fits.
void CClientFinanceGeneral::UpdateLoanPanel()
{
    const CSaveGame* pHuman = LoadedHuman();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (!pClub)
        return;
    double dRate = 0.0;
    // The offered rate comes back through the pointer, so this call has to stay ahead of the rate
    // label.
    const int32_t nAvailable = pClub->GetAvailableLoan(&dRate, nullptr);
    if (CXStatic* p = Label(ID_LOAN_STATUS))
        p->SetText("%s", Text(kLoanStatusSet, pHuman->m_byLoanKind));
    SetMoneyText(Label(ID_LOAN_AVAILABLE), nAvailable, MONEY_AS_STORED);
    if (CXStatic* p = Label(ID_LOAN_RATE))
        p->SetText("%s", FormatRate(dRate));
    SetMoneyText(Label(ID_LOAN_AMOUNT), pClub->m_nLoan, MONEY_AS_STORED);
    // The bracketed figure is the same byte that GetLoanStillOwed passes to
    // CClubBooks::GetLoanTotal.
    if (CXStatic* p = Label(ID_LOAN_PAYMENTS))
        p->SetText("%d (%d)", pClub->m_byInstalmentsLeft, pClub->m_byLoanByte);
    SetMoneyText(Label(ID_LOAN_OWED), GetLoanStillOwed(*pClub), MONEY_AS_STORED);
    SetMoneyText(Label(ID_LOAN_INSTALMENT), pClub->m_nLoanInstalment, MONEY_AS_STORED);
    EnableCorrectBankButtons();
}

// The product is widened to 64 bits before multiplying: an instalment of 20,000,000 with 200 left
// makes 4,000,000,000, more than 32 bits hold.
int64_t CClientFinanceGeneral::GetLoanStillOwed(const CClubDatabase& club)
{
    // What the bank still takes: the instalments left. A loan without a
    // fixed instalment owes its total with interest less what was repaid.
    if (club.m_nLoanInstalment > 0)
        return static_cast<int64_t>(club.m_nLoanInstalment) * club.m_byInstalmentsLeft;
    // The rate is stored in ten-thousandths, so 850 becomes about 0.085. The float constant is
    // slightly off 0.0001 even as a double; writing it as a double could shift the truncated total
    // below.
    const double dRate = club.m_wLoanWord * static_cast<double>(0.0001f);
    // Repayments above the total give 0, not a negative debt.
    return std::max<int64_t>(
        0, static_cast<int64_t>(CClubBooks::GetLoanTotal(club.m_nLoan, dRate, club.m_byLoanByte)) - club.m_nLoanRepaid);
}

// Works like UpdateLoanPanel, with two rates returned through the pointers. The limit is turned
// into a double before its sign is changed, so a stored -50,000 shows as 50,000.
void CClientFinanceGeneral::UpdateOverdraftPanel()
{
    const CSaveGame* pHuman = LoadedHuman();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    if (!pClub)
        return;
    double dRate = 0.0, dExcessRate = 0.0;
    const int32_t nAvailable = pClub->GetAvailableOverdraft(&dRate, &dExcessRate);
    if (CXStatic* p = Label(ID_OVERDRAFT_STATUS))
        p->SetText("%s", Text(kOverdraftStatusSet, pHuman->m_byOverdraftKind));
    if (CXStatic* p = Label(ID_OVERDRAFT_EXCESS_RATE))
        p->SetText("%s", FormatRate(dExcessRate));
    if (CXStatic* p = Label(ID_OVERDRAFT_RATE))
        p->SetText("%s", FormatRate(dRate));
    SetMoneyText(Label(ID_OVERDRAFT_AVAILABLE), nAvailable, MONEY_AS_STORED);
    // The club keeps its overdraft as a negative limit.
    SetMoneyText(Label(ID_OVERDRAFT_AMOUNT), -static_cast<double>(pClub->m_nOverdraft), MONEY_AS_STORED);
    // The bank keeps the months left of a running overdraft, not its term.
    if (CXStatic* p = Label(ID_OVERDRAFT_PERIODS))
        p->SetText("%d", pClub->m_byOverdraftRunsLeft);
    EnableCorrectBankButtons();
}

// Redraws the graph from nothing for the selected season. The range can be set only after the
// values are added, since it comes from the extremes they reach, and the hidden lines are settled
// just before drawing.
void CClientFinanceGeneral::UpdateGraph()
{
    CSaveGame* pHuman = LoadedHuman();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!m_pGraph || !pHuman || !pDatabase)
        return;
    RestoreBackground(kGraphLeft, kGraphTop, kGraphRight - kGraphLeft, kGraphBottom - kGraphTop);
    m_pGraph->Clear();
    m_pGraph->SetUp(GRAPH_ITEM_LABELS | GRAPH_ITEM_LABELS_BY_DIVISION | GRAPH_LEFT_CURRENCY | GRAPH_LEFT_ZERO_LINE,
                    kAxisColour, kAxisColour, 0.0, kAxisColour, 0);
    m_pGraph->SetXAxis(kMonthsShown, 2, 0, kMonthsShown);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_INCOME, 2, kIncomeColour, GRAPH_LINE_WITH_POINTS, true, false, 0.0, 0);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_EXPENSE, 2, kExpenseColour, GRAPH_LINE_WITH_POINTS, true, false, 0.0, 0);
    // The projection first, so that the balance is drawn over it.
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_PROJECTION, 2, kProjectionColour, GRAPH_LINE, true, false, 0.0, 0);
    m_pGraph->SetUpLine(GRAPH_SERIES_BY_DIVISION, LINE_BALANCE, 2, kBalanceColour, GRAPH_LINE, true, false, 0.0, 0);

    const bool bCurrent = m_nSelectedSeason >= m_nCurrentSeason;
    std::vector<FINANCEMONTH> months;
    int nFirstMonth = 0;  // 1 January
    if (bCurrent) {
        // The current season is a moving window: with eight records the first three are dropped
        // and the last five drawn.
        months = CFinanceMonthFile::ReadMonths(pHuman->GetHistoryFileName());
        if (months.size() > static_cast<size_t>(kRecordsBeforeProjection))
            months.erase(months.begin(), months.end() - kRecordsBeforeProjection);
        // Counting back from the game month gives the first record's month. In February with five
        // records 2 - 5 = -3, which the correction below turns into 9, September.
        nFirstMonth = pDatabase->GetGameDate().GetMonth() - static_cast<int>(months.size());
    } else {
        // Each finished season's twelve months went to the history at its
        // turn, the latest last: counted from the end, a short first
        // season cannot shift the later ones.
        std::vector<FINANCEMONTH> all = CFinanceMonthFile::ReadMonths(pHuman->GetFinanceHistoryFileName());
        // With 31 records, current season 5 and season 3 selected, nBack is 2: the end is 31 - 12
        // = 19 and the beginning 7. Season 2 ends at 7 and begins at 0, so a short first season
        // yields its seven records. The clamps make a season older than the history an empty
        // range.
        const int64_t nBack = m_nCurrentSeason - m_nSelectedSeason;
        const int64_t nEnd = std::max<int64_t>(0, static_cast<int64_t>(all.size()) - kMonthsShown * (nBack - 1));
        const int64_t nBegin = std::max<int64_t>(0, nEnd - kMonthsShown);
        months.assign(std::make_move_iterator(all.begin() + nBegin), std::make_move_iterator(all.begin() + nEnd));
        const CCountryDatabase* pCountry = pHuman->GetCountry();
        // Without a valid start date the labels begin with month 7, July.
        nFirstMonth = pCountry && pCountry->GetSeasonStartDate().IsValid() ? pCountry->GetSeasonStartDate().GetMonth() : 7;
    }
    // One addition is enough: at most five records are counted back, so the lowest value is 1 - 5
    // = -4, which becomes 8.
    if (nFirstMonth <= 0)
        nFirstMonth += 12;
    // Labels stand at every second month. The text table counts from 0 and the remainder wraps
    // past December: a start in month 8 gives (7 + 6) % 12 = 1, February, at item 6.
    for (int i = 0; i < kMonthsShown; i += 2)
        m_pGraph->SetItemLabel(i, Text(kShortMonthSet, (nFirstMonth - 1 + i) % 12));

    // Starting both extremes at 0 keeps the zero line inside the range even when all balances are
    // positive.
    double dLowest = 0.0, dHighest = 0.0;
    // Values of hidden lines count towards the extremes too, so switching a line off does not
    // change the scale.
    auto add = [&](int nLine, double dValue) {
        m_pGraph->AddValue(nLine, dValue);
        dLowest = std::min(dLowest, dValue);
        dHighest = std::max(dHighest, dValue);
    };
    for (size_t i = 0; i < months.size(); ++i) {
        const FINANCEMONTH& month = months[i];
        // The two balance lines start with the balance before the first month and so have one
        // point more than the months. The projection repeats the real balances, which lets the
        // projected month ends continue from the last close.
        if (i == 0) {
            add(LINE_BALANCE, month.nBalanceBefore);
            add(LINE_PROJECTION, month.nBalanceBefore);
        }
        double dIncome = 0.0, dExpense = 0.0;
        for (const FINANCEENTRY& entry : month.aMonth) {
            dIncome += entry.nIncome;
            dExpense += entry.nExpense;
        }
        add(LINE_INCOME, dIncome);
        add(LINE_EXPENSE, dExpense);
        add(LINE_BALANCE, month.nBalanceAfter);
        add(LINE_PROJECTION, month.nBalanceAfter);
    }
    if (bCurrent) {
        // With no month record yet there is no opening point, so the club's previous balance
        // starts both lines.
        if (months.empty() && pHuman->GetClub()) {
            add(LINE_BALANCE, pHuman->GetClub()->m_nPreviousBalance);
            add(LINE_PROJECTION, pHuman->GetClub()->m_nPreviousBalance);
        }
        for (int64_t nBalance : CFinanceMonthFile::ReadProjectedMonthEnds(pHuman->GetProjectedFinanceFileName()))
            add(LINE_PROJECTION, static_cast<double>(nBalance));
    }
    // Without positive values the top would be 0, the same as the bottom if nothing is negative;
    // the 1 keeps the range from being empty.
    m_pGraph->SetYRange(static_cast<int>(dLowest), static_cast<int>(std::max(dHighest, 1.0)), 0, 100, false, true,
                        false);
    const struct {
        uint32_t dwToggle;
        int nLine;
    } kLines[] = {{ID_INCOME_LINE, LINE_INCOME},
                  {ID_EXPENSE_LINE, LINE_EXPENSE},
                  {ID_BALANCE_LINE, LINE_BALANCE},
                  {ID_PROJECTION_LINE, LINE_PROJECTION}};
    // A toggle that cannot be found leaves its line visible.
    for (const auto& line : kLines) {
        const auto* pToggle = dynamic_cast<CXButton*>(FindControl(line.dwToggle));
        m_pGraph->SetSeriesHidden(line.nLine, pToggle && !pToggle->m_bChecked);
    }
    m_pGraph->Draw();
    m_pGraph->Show(true, true);
}

// Withdrawing is only asked about here and carried out in OnEndMessageBoxPopup; applying opens a
// popup whose outcome OnEndPopup picks up. The base class gets the click in either case.
void CClientFinanceGeneral::OnClicked(uint32_t dwID)
{
    // Answered in OnEndMessageBoxPopup.
    static constexpr BUTTONQUESTION kQuestions[] = {{ID_WITHDRAW_LOAN, ASK_WITHDRAW_LOAN},
                                                    {ID_WITHDRAW_OVERDRAFT, ASK_WITHDRAW_OVERDRAFT}};
    AskQuestionOfButton(dwID, kQuestions);
    switch (dwID) {
    case ID_LOAN_NOTICE:
        ShowGameMessageBox(CGameMessageBox::MODE_OK, LOAN_NOTICE);
        break;
    case ID_APPLY_LOAN:
        m_LoanPopup.Open();
        break;
    case ID_APPLY_OVERDRAFT:
        m_OverdraftPopup.Open();
        break;
    default:
        break;
    }
    CGameClient::OnClicked(dwID);
}

// The popups are members of the screen, so their addresses tell which one closed. A cancelled
// application refreshes its panel too, which merely writes the same state again.
void CClientFinanceGeneral::OnEndPopup(CXPopup* pPopup)
{
    CGameClient::OnEndPopup(pPopup);
    // An application stored turns the apply button into the withdraw button.
    if (pPopup == &m_LoanPopup)
        UpdateLoanPanel();
    else if (pPopup == &m_OverdraftPopup)
        UpdateOverdraftPanel();
}

void CClientFinanceGeneral::OnEndMessageBoxPopup()
{
    CGameClient::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    CSaveGame* pHuman = LoadedHuman();
    // Nothing is withdrawn unless the box closed with result 884.
    if (!pBox || pBox->m_dwResultID != 884 || !pHuman)
        return;
    // The box is shared, so the text item, the same number the question was asked with, tells
    // which question this answer belongs to.
    switch (pBox->GetTextItem()) {
    case ASK_WITHDRAW_LOAN:
        CHumanBooks(*pHuman).WithdrawLoanApplication();
        UpdateLoanPanel();
        break;
    case ASK_WITHDRAW_OVERDRAFT:
        CHumanBooks(*pHuman).WithdrawOverdraftApplication();
        UpdateOverdraftPanel();
        break;
    case LOAN_NOTICE:
        UpdateLoanPanel();
        break;
    default:
        break;
    }
}

// Prints the graph alone, without the bank panels.
void CClientFinanceGeneral::OnPrint() { PrintControl(ID_GRAPH); }
