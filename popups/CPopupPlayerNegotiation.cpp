/*
 * Edits one set of contract terms, m_Terms, through the popup's controls and sends it to the
 * player as an offer. OnInitDialog builds the controls and loads m_Terms from terms already put to
 * the player, or else from his present contract, and Display copies them into the controls. Clause
 * ticks and allowance choices change m_Terms at once, while the edits are read back only when OK
 * runs Send, which calls ReadTerms. For another club's player, OnEditChange keeps the fee share
 * and its percentage in step. m_pOffer is null while the club has no offer for the player, and
 * that case runs through the methods.
 */
#include "popups/CPopupPlayerNegotiation.h"

#include "popups/OfferEdits.h"
#include "popups/PopupLook.h"
#include "shell/CGame.h"
#include "shell/CSharedBitmaps.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace offer_edits;

namespace {

constexpr uint16_t kScreenID = 69;
constexpr int kCaptionItem = 23;
constexpr int kLabels = 35;
constexpr int kClauseTable = 119;
constexpr int kAllowance1Table = 137;
constexpr int kAllowance2Table = 136;
constexpr int kNotApplicableTable = 114;
constexpr int kNotApplicableItem = 6;
constexpr int kWeeksPerYear = 52;
constexpr int kMonthsPerYear = 12;
constexpr int kMaximumMoney = 9999999;
// The count edits beside the conditional amounts take 0-99.
constexpr int kMaximumCount = 99;

// The tick column (control id 665 of the clause list).
constexpr int kTickColumn = 1;

// The bonus amounts of words 4-10 in the edits' order of the contract, and
// the clause bit that makes each count (slot i belongs to bit 0x08 << i).
constexpr uint32_t kBonusEdits[PLAYER_CONTRACT_BONUSES] = {
    CPopupPlayerNegotiation::ID_AMOUNT_A,    CPopupPlayerNegotiation::ID_AMOUNT_B,
    CPopupPlayerNegotiation::ID_AMOUNT_C,    CPopupPlayerNegotiation::ID_CONDITION_2,
    CPopupPlayerNegotiation::ID_AMOUNT_D,    CPopupPlayerNegotiation::ID_CONDITION_3,
    CPopupPlayerNegotiation::ID_CONDITION_1,
};
// The three bits below this one are the clauses the user ticks in the list, so the bonus bits that
// ReadTerms sets and clears never touch them.
constexpr uint16_t kFirstBonusBit = 0x08;

// The second column has index 1, which is kTickColumn; a column put before it would move the ticks
// and the click test in OnClicked.
const LISTCOLUMN kClauseColumns[] = {
    {.nLeft = 0, .nRight = 140, .nTextMargin = 2},
    {.nLeft = 140, .nRight = 160, .byAlignment = LISTALIGN_CENTRED},
    LISTCOLUMN_END_ROW,
};
// Shared by both allowance boxes: the two columns fill the 200 pixels between 90 and 290 at which
// OnInitDialog places each box.
const LISTCOLUMN kAllowanceColumns[] = {
    {.nLeft = 0, .nRight = 130, .nTextMargin = 2, .bHot = 1},
    {.nLeft = 130, .nRight = 200, .nTextMargin = 2, .byAlignment = LISTALIGN_RIGHT, .bHot = 1},
    LISTCOLUMN_END_ROW,
};

// Falls back to a dash when the text table has no entry, so callers can pass the result to a %s
// without a test.
const char* NotApplicable()
{
    const char* psz = GetTableText(kNotApplicableTable, kNotApplicableItem);
    return psz ? psz : "-";
}

// Null when no game is running, so callers test the result and leave the cell without a graphic.
CXAnimation* Sprite(const char* pszName)
{
    auto* pGame = GetRunningGame();
    return pGame ? pGame->GetSharedBitmaps().GetSprite(pszName) : nullptr;
}

}  // namespace

CPopupPlayerNegotiation::CPopupPlayerNegotiation()
{
    m_wScreenID = kScreenID;
    SetPopupRect(220, 78, 360, 444);
}

bool CPopupPlayerNegotiation::Show(CPlayerDatabase* pPlayer)
{
    // The player is stored before Open because OnInitDialog takes the terms, the offer and the
    // choice of controls from him.
    if (!pPlayer)
        return false;
    m_pPlayer = pPlayer;
    return Open();
}

void CPopupPlayerNegotiation::ConstructScreen()
{
    DrawCaptionFrame(kCaptionItem);
    DrawClubColours(*this, m_pPlayer);
    popup_look::DrawLabels(m_pBackground, kLabels);
}

// Gives null for a control that is not an edit; the percentage, for one, is an edit only when the
// player is neither own nor free.
CXEdit* CPopupPlayerNegotiation::Edit(uint32_t dwID) const { return dynamic_cast<CXEdit*>(FindControl(dwID)); }

// The order matters here: m_bOwnOrFree decides which controls are made, the controls must exist
// before Display fills them, and m_pOffer and m_Terms must be set before Display reads them.
bool CPopupPlayerNegotiation::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    CDatabaseHandler* pDatabase = Database();
    const CClubDatabase* pClub = HumanClub();
    // A player without a club is as free as one listed on a free transfer.
    m_bOwnOrFree = m_pPlayer && ((pClub && m_pPlayer->m_pClub == pClub) || !m_pPlayer->m_pClub ||
                                 m_pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING);
    m_bShowFeeShare = m_bShowAgreedFee = !m_bOwnOrFree;

    popup_look::AddAnswerButtons(*this);
    // The list is 48 pixels high, exactly the three clauses at 16 pixels a row; another clause
    // needs a taller rectangle here and in SetUpColumns.
    if (auto* pList = static_cast<CXListBox*>(AddControl(XCONTROL_LISTBOX, 8, 374, 168, 422, ID_CLAUSES, nullptr))) {
        pList->SetUp(16, 4, g_hSmallFont, 0, true, nullptr, true, nullptr, false, 0, false, false, true);
        pList->SetUpColumns(8, 374, 168, 422, kClauseColumns, false, false, 16, false);
        pList->SetAutoRedraw(true);
    }
    popup_look::AddDropDown(*this, ID_ALLOWANCE_1, 90, 142, 290, 238, kAllowanceColumns);
    popup_look::AddDropDown(*this, ID_ALLOWANCE_2, 90, 176, 290, 272, kAllowanceColumns);
    popup_look::AddValueLabel(*this, ID_AGREED_FEE, 90, 40, 60);
    // The spin buttons pair from 909 in the order of the edits.
    AddSpinEdit(*this, ID_WAGE, 90, 108, 50, 1, 999999, 7, 100, 909);
    AddSpinEdit(*this, ID_WEEKS, 90, 74, 30, kMinimumWeeks, kMaximumWeeks, 3, 1, 911);
    // With no fee between clubs a percentage has no meaning, so a label takes the place of the
    // edit and Display writes the not-applicable text into it.
    if (m_bOwnOrFree)
        popup_look::AddValueLabel(*this, ID_NO_PERCENTAGE, 270, 108, 30);
    else
        // From nought: the share starts at nought, and leaving the box on
        // the way to another must not raise it to 1 and the fee share with it.
        AddSpinEdit(*this, ID_PERCENTAGE, 270, 108, 30, 0, 100, 3, 1, 913);
    AddSpinEdit(*this, ID_FEE_SHARE, 270, 74, 60, 0, 99999999, 10, 100, 915);
    // Counts stop at 99 and step by 1, amounts stop at kMaximumMoney and step by 100.
    // ProposeTargetBonuses cuts its proposals to the same limits, so that they fit these edits.
    const struct {
        uint32_t dwID;
        int x, y, nWidth, nMaximum, nChars, nStep;
    } edits[] = {
        {ID_AMOUNT_A, 90, 210, 54, kMaximumMoney, 10, 100},  {ID_AMOUNT_B, 270, 210, 54, kMaximumMoney, 10, 100},
        {ID_AMOUNT_C, 90, 244, 54, kMaximumMoney, 10, 100},  {ID_AMOUNT_D, 270, 244, 54, kMaximumMoney, 10, 100},
        {ID_COUNT_1, 90, 278, 30, kMaximumCount, 3, 1},                 {ID_CONDITION_1, 270, 278, 54, kMaximumMoney, 10, 100},
        {ID_COUNT_2, 90, 312, 30, kMaximumCount, 3, 1},                 {ID_CONDITION_2, 270, 312, 54, kMaximumMoney, 10, 100},
        {ID_COUNT_3, 90, 346, 30, kMaximumCount, 3, 1},                 {ID_CONDITION_3, 270, 346, 54, kMaximumMoney, 10, 100},
    };
    // Each edit uses up two ids, so the ten edits start at 917, 919 and so on up to 935. A new
    // edit goes at the end if the existing ids are to stay as they are.
    uint32_t dwSpin = 917;
    for (const auto& e : edits) {
        AddSpinEdit(*this, e.dwID, e.x, e.y, e.nWidth, 0, e.nMaximum, e.nChars, e.nStep, dwSpin);
        dwSpin += 2;
    }

    // Weeks come before the wage here although the wage edit is made first; the focus set at the
    // end of this method starts on the same first entry.
    static const uint32_t kTabOrder[] = {ID_WEEKS,    ID_WAGE,     ID_FEE_SHARE, ID_PERCENTAGE, ID_AMOUNT_A,
                                         ID_AMOUNT_B, ID_AMOUNT_C, ID_AMOUNT_D,  ID_COUNT_1,    ID_CONDITION_1,
                                         ID_COUNT_2,  ID_CONDITION_2, ID_COUNT_3, ID_CONDITION_3};
    ChainTabs(*this, kTabOrder, static_cast<int>(std::size(kTabOrder)));

    // Offers are looked up by player and club together, so this is the human club's own offer and
    // not a rival's.
    m_pOffer = pDatabase && pClub && m_pPlayer ? pDatabase->GetBuyOffer(m_pPlayer->m_idPerson, pClub->GetID()) : nullptr;
    // The offer's contract once one was put to the player; before that his
    // own contract is the starting point.
    if (m_pOffer && (m_pOffer->GetFlags() & (BUYOFFER_CONTRACT_PROPOSED | BUYOFFER_PLAYER_ANSWERED))) {
        // The offer keeps the contract as packed words; all of them are copied out first because
        // UnpackContract takes the whole array.
        uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwWords[i] = m_pOffer->GetContractWord(i);
        CPlayerDatabase::UnpackContract(adwWords, m_Terms);
    } else {
        m_Terms = m_pPlayer ? m_pPlayer->m_Contract : PLAYERCONTRACT{};
        // When an offer exists but holds no terms yet, the signing-on fee of his old contract must
        // not appear as a share of the new transfer fee, so it starts at nought.
        m_Terms.dwSigningOnFee = m_pOffer ? 0 : m_Terms.dwSigningOnFee;
        if (m_pPlayer && pClub)
            ProposeTargetBonuses(*m_pPlayer, *pClub, m_Terms);
    }
    Display();
    ShowAllControls(true);
    SetFocus(Edit(ID_WEEKS));
    return true;
}

// Works only on its arguments, so it can fill any contract. A target bonus that already has an
// amount is left alone; otherwise amount, target and clause bit are written together, since
// ReadTerms treats an amount and its bit as belonging together.
void CPopupPlayerNegotiation::ProposeTargetBonuses(const CPlayerDatabase& player, const CClubDatabase& club,
                                                   PLAYERCONTRACT& terms)
{
    // Appearances, a season's goals, clean sheets: what the player asks for
    // the target bonuses his terms leave out, priced for the club. Each
    // proposal is drawn whether or not it is taken, in this order.
    using Proposal = bool (CPlayerDatabase::*)(const CClubDatabase*, int&, int&) const;
    // Each row ties a proposal method to the clause bit that makes the bonus count and to the
    // field that holds its target; the row order is the order of the draws.
    const struct {
        Proposal propose;
        uint16_t wBit;
        uint8_t PLAYERCONTRACT::*pTarget;
    } kProposals[] = {
        {&CPlayerDatabase::ProposeAppearanceBonus, PLAYER_BONUS_APPEARANCES_TARGET, &PLAYERCONTRACT::byAppearancesTarget},
        {&CPlayerDatabase::GetClubSeasonGoals, PLAYER_BONUS_GOALS_TARGET, &PLAYERCONTRACT::byGoalsTarget},
        {&CPlayerDatabase::GetClubSeasonCleanSheets, PLAYER_BONUS_CLEAN_SHEETS_TARGET, &PLAYERCONTRACT::byBonusTarget},
    };
    for (const auto& proposal : kProposals) {
        int nTarget = 0, nAmount = 0;
        // The call stands before the test of the present amount on purpose: skipping it for a
        // bonus already in the terms would leave out a draw and change the ones after it.
        if (!(player.*proposal.propose)(&club, nTarget, nAmount))
            continue;
        // A reference into the terms, so the assignment below writes the bonus slot directly.
        uint32_t& dwAmount = terms.adwBonus[PlayerBonusSlot(proposal.wBit)];
        if (dwAmount != 0 || nAmount <= 0)
            continue;
        // A proposal of 12000000 is cut to 9999999 and a target of 120 to 99, which also keeps the
        // target within its single byte.
        dwAmount = static_cast<uint32_t>(std::min(nAmount, kMaximumMoney));
        terms.*proposal.pTarget = static_cast<uint8_t>(std::clamp(nTarget, 0, kMaximumCount));
        terms.wClauses = static_cast<uint16_t>(terms.wClauses | proposal.wBit);
    }
}

// Rebuilds the clause list from m_Terms.wClauses, where row i shows bit i. With wClauses at 5,
// rows 0 and 2 get a tick and row 1 a cross.
void CPopupPlayerNegotiation::FillClauses()
{
    auto* pList = dynamic_cast<CXListBox*>(FindControl(ID_CLAUSES));
    if (!pList)
        return;
    pList->ResetContent();
    for (int i = 0; i < kClauses; ++i) {
        const char* pszClause = GetTableText(kClauseTable, i);
        const int nRow = pList->AddString(kValueColour, "%s\t%s", pszClause ? pszClause : "", "");
        // The row carries its bit number, which OnClicked uses to flip the right clause.
        pList->SetItemData(nRow, static_cast<uint32_t>(i));
        const bool bSet = (m_Terms.wClauses >> i) & 1;
        if (CXAnimation* pImage = Sprite(bSet ? "icnTick.bmp" : "icnCross.bmp"))
            pList->AddAlignedColumnGraphic(nRow, pImage, LISTALIGN_CENTRED, kTickColumn, true);
    }
}

// Lists the levels of one allowance with their amounts divided by nDivisor. The second allowance
// is stored by the year and shown by the month: 4800 appears as 400, and 6400 as 533 because the
// division drops the remainder.
void CPopupPlayerNegotiation::FillAllowances(CXComboBox* pBox, int nTable, const int32_t* pnAmounts, int nDivisor,
                                             uint8_t bySelected)
{
    if (!pBox)
        return;
    pBox->ResetContent();
    for (int i = 0; i < kAllowanceLevels; ++i) {
        const char* pszName = GetTableText(nTable, i);
        const int nRow = pBox->AddString(kValueColour, "%s\t%s", pszName ? pszName : "",
                                         FormatMoney(pnAmounts[i] / nDivisor, 0, 0, MONEY_AS_STORED, 0, 1));
        // The level travels as item data, and OnSelChange stores it in the terms; the amount shown
        // is never read back.
        pBox->SetItemData(nRow, static_cast<uint32_t>(i));
    }
    // A stored level past the table selects level 0 instead of a row that does not exist.
    pBox->SetCurSel(bySelected < kAllowanceLevels ? bySelected : 0);
}

// Copies m_Terms into the controls, converting where the units differ: the wage is kept by the
// year but edited by the week, and the length is derived from the two dates. ReadTerms makes the
// opposite conversions.
void CPopupPlayerNegotiation::Display()
{
    SetMoney(Edit(ID_WAGE), static_cast<int64_t>(m_Terms.dwYearlyWage * (1.0 / kWeeksPerYear)));
    SetNumber(Edit(ID_WEEKS), CDate(m_Terms.dwEndDate).DaysBetween(CDate(m_Terms.dwStartDate)) / 7);
    for (int i = 0; i < PLAYER_CONTRACT_BONUSES; ++i)
        SetMoney(Edit(kBonusEdits[i]), m_Terms.adwBonus[i]);
    SetNumber(Edit(ID_COUNT_1), m_Terms.byAppearancesTarget);
    SetNumber(Edit(ID_COUNT_2), m_Terms.byGoalsTarget);
    SetNumber(Edit(ID_COUNT_3), m_Terms.byBonusTarget);
    FillClauses();
    FillAllowances(dynamic_cast<CXComboBox*>(FindControl(ID_ALLOWANCE_1)), kAllowance1Table, kAllowance1, 1,
                   m_Terms.byClauseLevelA);
    FillAllowances(dynamic_cast<CXComboBox*>(FindControl(ID_ALLOWANCE_2)), kAllowance2Table, kAllowance2,
                   kMonthsPerYear, m_Terms.byClauseLevelB);

    auto* pAgreedFee = dynamic_cast<CXStatic*>(FindControl(ID_AGREED_FEE));
    if (auto* pNoPercentage = dynamic_cast<CXStatic*>(FindControl(ID_NO_PERCENTAGE)))
        pNoPercentage->SetText("%s", NotApplicable());
    // Without an offer there is no fee to share, so both fields start at nought whatever
    // signing-on fee the present contract holds.
    if (!m_pOffer) {
        if (pAgreedFee)
            pAgreedFee->SetText("%s", NotApplicable());
        SetQuietly(Edit(ID_FEE_SHARE), SetMoney, 0);
        SetQuietly(Edit(ID_PERCENTAGE), SetNumber, 0);
        return;
    }
    SetQuietly(Edit(ID_FEE_SHARE), SetMoney, m_Terms.dwSigningOnFee);
    if (m_bShowAgreedFee) {
        SetMoneyText(pAgreedFee, m_pOffer->GetValue100(), MONEY_AS_STORED);
        const int64_t nFee = m_pOffer->GetValue100();
        // The test for a fee above nought avoids a division by zero.
        SetQuietly(Edit(ID_PERCENTAGE), SetNumber, nFee > 0 ? m_Terms.dwSigningOnFee * 100 / nFee : 0);
    } else if (pAgreedFee) {
        pAgreedFee->SetText("%s", NotApplicable());
    }
}

// Typing in either the share or the percentage recomputes the other from the agreed fee. At a fee
// of 200000, a share of 50000 gives 25 percent, and 25 percent gives 50000.
void CPopupPlayerNegotiation::OnEditChange(CXControl* pControl)
{
    CGamePopup::OnEditChange(pControl);
    if (!pControl || !m_pOffer || m_bOwnOrFree)
        return;
    const int64_t nFee = m_pOffer->GetValue100();
    if (pControl->m_dwID == ID_FEE_SHARE && nFee > 0) {
        const int64_t nPercentage = static_cast<int64_t>(ReadMoney(Edit(ID_FEE_SHARE))) * 100 / nFee;
        // The other field is set through SetQuietly because a change reported from it would come
        // back here: a share of 50999 gives 25 percent, which would then overwrite the typed share
        // with 50000.
        SetQuietly(Edit(ID_PERCENTAGE), SetNumber, nPercentage & 0xFF);
    } else if (pControl->m_dwID == ID_PERCENTAGE) {
        const auto nShare = static_cast<int64_t>(ReadNumber(Edit(ID_PERCENTAGE)) * 0.01 * static_cast<double>(nFee));
        SetQuietly(Edit(ID_FEE_SHARE), SetMoney, nShare);
    }
}

void CPopupPlayerNegotiation::OnSelChange(uint32_t dwID)
{
    CGamePopup::OnSelChange(dwID);
    const auto* pBox = dynamic_cast<CXComboBox*>(FindControl(dwID));
    if (!pBox || (dwID != ID_ALLOWANCE_1 && dwID != ID_ALLOWANCE_2))
        return;
    // Goes straight into m_Terms, as ReadTerms does not look at the allowance boxes.
    const auto byLevel = static_cast<uint8_t>(popup_look::SelectedValue(pBox, 0));
    (dwID == ID_ALLOWANCE_1 ? m_Terms.byClauseLevelA : m_Terms.byClauseLevelB) = byLevel;
}

void CPopupPlayerNegotiation::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    if (dwID == ID_CLAUSES) {
        auto* pList = dynamic_cast<CXListBox*>(FindControl(ID_CLAUSES));
        const int nRow = pList ? pList->GetSelection() : -1;
        // Only a click in the tick column flips a clause; a click on its name just selects the
        // row.
        if (nRow < 0 || nRow >= kClauses || pList->m_nClickedColumn != kTickColumn)
            return;
        // Exclusive or flips the one bit and keeps the rest: row 1 turns 0x08 into 0x0A, and a
        // second click turns it back.
        m_Terms.wClauses ^= static_cast<uint16_t>(1u << pList->GetItemData(nRow));
        // The old graphic goes first, or tick and cross would both be in the cell.
        pList->DeleteColumnGraphics(nRow, kTickColumn);
        if (CXAnimation* pImage = Sprite((m_Terms.wClauses >> nRow) & 1 ? "icnTick.bmp" : "icnCross.bmp"))
            pList->AddAlignedColumnGraphic(nRow, pImage, LISTALIGN_CENTRED, kTickColumn, true);
        pList->RedrawRow(nRow, true);
        return;
    }
    if (dwID == kCancelButtonID) {
        Close();
        return;
    }
    // Once the popup has left the stack a further OK sends nothing, so one opening cannot send its
    // terms twice.
    if (dwID == kOkButtonID && IsOnStack())
        Send();
}

// Every check comes before the first write to the terms, so a refusal leaves the dates, wage and
// bonuses in m_Terms as they were. The caller must have made sure of the database, which is used
// here without a test.
int CPopupPlayerNegotiation::ReadTerms()
{
    // Another club's player comes only with the fee his club agreed.
    if (!m_bOwnOrFree && (!m_pOffer || !(m_pOffer->GetFlags() & BUYOFFER_ANSWERED) || m_pOffer->GetClubAnswer() != 0))
        return MESSAGE_NO_AGREED_FEE;
    const int nWeeks = ReadNumber(Edit(ID_WEEKS));
    if (nWeeks < kMinimumWeeks || nWeeks > kMaximumWeeks)
        return MESSAGE_SHORT_CONTRACT;
    const int32_t nWeekly = ReadMoney(Edit(ID_WAGE));
    if (nWeekly < 1)
        return MESSAGE_NO_WAGE;
    const int32_t nShare = ReadMoney(Edit(ID_FEE_SHARE));
    // m_pOffer can be used here because the first check has already turned away another club's
    // player without an offer; for an own or free player the left side stops the test before it.
    if (!m_bOwnOrFree && nShare > static_cast<int64_t>(m_pOffer->GetValue100()))
        return MESSAGE_SHARE_ABOVE_FEE;

    const CDate today = Database()->GetGameDate();
    m_Terms.dwStartDate = today.GetValue();
    // Whole weeks are stored as days, so 52 weeks end 364 days after today and Display divides
    // back to 52.
    m_Terms.dwEndDate = CDate(today.GetValue(), nWeeks * 7).GetValue();
    // A weekly 500 is stored as 26000 a year.
    m_Terms.dwYearlyWage = static_cast<uint32_t>(nWeekly) * kWeeksPerYear;
    m_Terms.dwSigningOnFee = static_cast<uint32_t>(nShare);
    for (int i = 0; i < PLAYER_CONTRACT_BONUSES; ++i) {
        m_Terms.adwBonus[i] = static_cast<uint32_t>(ReadMoney(Edit(kBonusEdits[i])));
        // A bonus counts for the player only with its clause bit.
        const auto wBit = static_cast<uint16_t>(kFirstBonusBit << i);
        // Slot 0 goes with bit 0x08 and slot 6 with 0x200. An amount of nought clears its bit, so
        // emptying an edit also withdraws the bonus.
        m_Terms.wClauses = static_cast<uint16_t>(m_Terms.adwBonus[i] ? m_Terms.wClauses | wBit : m_Terms.wClauses & ~wBit);
    }
    m_Terms.byAppearancesTarget = static_cast<uint8_t>(ReadNumber(Edit(ID_COUNT_1)));
    m_Terms.byGoalsTarget = static_cast<uint8_t>(ReadNumber(Edit(ID_COUNT_2)));
    m_Terms.byBonusTarget = static_cast<uint8_t>(ReadNumber(Edit(ID_COUNT_3)));
    return 0;
}

// Refusals show a message and return with the popup still open. The result becomes OK only after
// the terms have been handed over, so the opener can tell a sent offer from a popup that merely
// closed.
void CPopupPlayerNegotiation::Send()
{
    CDatabaseHandler* pDatabase = Database();
    CClubDatabase* pClub = HumanClub();
    if (!pDatabase || !pClub || !m_pPlayer) {
        Close();
        return;
    }
    // Terms the player has agreed to are settled: sent again they would go
    // back to him for a week's thought. The move is completed from the bid.
    if (m_pOffer && m_pOffer->IsAgreed()) {
        Close();
        return;
    }
    if (const int nMessage = ReadTerms()) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, nMessage);
        return;
    }
    // Terms are stored under the player and club ids, so an own or free player first gets an offer
    // with a fee of nought to hold them. Another club's player cannot arrive here without an
    // offer, as ReadTerms has refused him.
    if (!m_pOffer && m_bOwnOrFree &&
        pDatabase->MakeBuyOfferToClub(m_pPlayer, pClub, 0, nullptr, 0, 0) != 0) {
        DebugLog(1, "[CPopupPlayerNegotiation::Send] No offer could be made for %s", m_pPlayer->GetShortName());
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_OFFER_REFUSED);
        return;
    }
    pDatabase->MakeOfferToPlayer(m_pPlayer->m_idPerson, pClub->GetID(), m_Terms);
    m_dwResultID = kOkButtonID;
    Close();
}
