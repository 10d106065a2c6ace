/*
 * Shows one staff member and offers the actions that his standing with the human's club allows.
 * The popup keeps his id rather than his record and looks him up anew for each step. ShowStaff
 * repaints everything for that id and runs again after browsing, after a sacking that leaves a
 * next man, and after a negotiation. Withdrawing, agreeing and sacking first put a question, and
 * the answer is handled when the message box ends. The screen below supplies the browsing order
 * and may carry out the sacking itself.
 */
#include "popups/CPopupStaffDetails.h"

#include "popups/CPopupStaffNegotiation.h"
#include "popups/PopupLook.h"
#include "popups/StaffRows.h"
#include "shell/CGame.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGameClient.h"
#include "shell/CGameNavigationBar.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CStaffDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 420, kHeight = 400;
constexpr int kLeft = 270, kTop = 140;
constexpr COLORREF kTitleColour = 0xADFDFF;
constexpr COLORREF kReportColour = 0xFFFFFF;
constexpr int kLabels = CPopupStaffDetails::kLabelsDescription;
constexpr int kNationalitySet = 92;
constexpr int kMessageSet = 95;
constexpr int kButtonWidth = 84, kButtonHeight = 26, kButtonStep = 90, kButtonRowStep = 32;
constexpr int kReportTop = 226, kReportBottom = 326;
// Sacking pays a month's wage as compensation.
constexpr int kSackCategory = 78;
// Wages are divided by this, so a wage of 60000 costs 5000 to end.
constexpr uint32_t kMonthsInYear = 12;
constexpr int kScoutAlert = 1;

// The negotiation states that drive the buttons.
enum : uint8_t { TALKS_NEW = 0, TALKS_PENDING = 1, TALKS_ANSWERED = 3, TALKS_ENDED = 5 };

// A button's place in a grid whose rows count upward from the popup's foot. With a height of 400,
// row 1 lies at 400 - 32 = 368 and row 2 at 336; columns 0, 1 and 2 start at 8, 98 and 188.
struct BUTTONPLACE {
    uint32_t dwID;
    int nColumn, nRow;
};
constexpr BUTTONPLACE kButtonPlaces[] = {
    {CPopupStaffDetails::ID_SACK, 0, 1},     {CPopupStaffDetails::ID_OFFER, 0, 2},
    {CPopupStaffDetails::ID_WITHDRAW, 1, 1}, {CPopupStaffDetails::ID_NEW_WAGE, 1, 2},
    {CPopupStaffDetails::ID_AGREE, 2, 1},
};

// A value label clear of the painted label before it on its row.
void AddValue(CXClient& popup, uint32_t dwID, int x, int y, int nWidth)
{
    popup_look::AddValueLabelAfter(popup, dwID, kLabels, x, y, nWidth, kWidth - 8);
}

// Asked for at each use, so no pointer to a human outlives the database it came from. Null while
// no database is loaded.
CSaveGame* Human()
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
}

CXStatic* Label(CXClient& client, uint32_t dwID) { return dynamic_cast<CXStatic*>(client.FindControl(dwID)); }

}  // namespace

// One popup shared by all callers, built at the first call. Show turns down a second opening while
// it is up.
CPopupStaffDetails& GetStaffDetailsPopup()
{
    static CPopupStaffDetails s_Popup;
    return s_Popup;
}

// False for id 0, for an id without a record and when the popup is already open.
bool ShowStaffDetails(ID_STAFF idStaff, uint8_t byOption)
{
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    CStaffDatabase* pStaff = pDatabase && idStaff ? pDatabase->GetStaffFromID(idStaff) : nullptr;
    return pStaff && GetStaffDetailsPopup().Show(pStaff, byOption);
}

CPopupStaffDetails::CPopupStaffDetails()
{
    m_wScreenID = kScreenID;
    SetPopupRect(kLeft, kTop, kWidth, kHeight);
}

CPopupStaffDetails::~CPopupStaffDetails() = default;

// Null when he has gone or no database is loaded, so each caller has to test the result. Do not
// keep the pointer across a step that may remove him.
CStaffDatabase* CPopupStaffDetails::GetStaff() const
{
    // A record can go while the popup is open (he retires): looked up by id.
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    return pDatabase && m_idStaff ? pDatabase->GetStaffFromID(m_idStaff) : nullptr;
}

CXListBox* CPopupStaffDetails::Report() const
{
    return dynamic_cast<CXListBox*>(const_cast<CPopupStaffDetails*>(this)->FindControl(ID_REPORT));
}

bool CPopupStaffDetails::Show(CStaffDatabase* pStaff, uint8_t byOption)
{
    if (!pStaff || IsOnStack())
        return false;
    // Stored before opening, because filling the dialog looks the man up by this id.
    m_idStaff = pStaff->GetId();
    m_byOption = byOption;
    return Open();
}

void CPopupStaffDetails::ConstructScreen() { DrawCaptionFrame(-1); }

bool CPopupStaffDetails::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    m_pNegotiation = std::make_unique<CPopupStaffNegotiation>();
    // Drops a question left from an earlier opening, so that its answer cannot sack anyone now.
    m_idAskedToSack = 0;
    AddControls();
    ShowAllControls(true);
    // Comes after AddControls, since it writes into the labels and the list made there.
    ShowStaff();
    return true;
}

void CPopupStaffDetails::OnDestroy()
{
    // Frees the script text that FillReport loaded for the last man shown.
    m_Report.Free();
    CGamePopup::OnDestroy();
    // The browse arrows draw from these faces until the base has let go of
    // the one under the pointer.
    m_pSmallFaces.reset();
    m_pNegotiation.reset();
}

void CPopupStaffDetails::AddControls()
{
    AddConfirmButton(kOkButtonID, CancelX());
    // Null when no bitmap source is set; the buttons are still made, then without a face.
    CXSurface* pButtonFace = g_pfnSharedBitmap ? g_pfnSharedBitmap("btnTog.bmp") : nullptr;
    // All five are created once. UpdateActionButtons shows and hides them later and finds them by
    // id.
    for (const BUTTONPLACE& place : kButtonPlaces)
        if (auto* pButton = static_cast<CXButton*>(
                AddControlXYWH(XCONTROL_BUTTON, 8 + kButtonStep * place.nColumn, kHeight - kButtonRowStep * place.nRow,
                               kButtonWidth, kButtonHeight, place.dwID, nullptr))) {
            pButton->m_hFont = g_hSmallFont;
            pButton->SetTextID(pButtonFace, 0);
        }
    // This popup owns the picture and the arrows get just a bare pointer to it, so it has to
    // outlive them.
    m_pSmallFaces.reset(LoadMainArchiveBitmap("btnArrw.bmp", true));
    popup_look::AddBrowseArrows(*this, ID_PREVIOUS, ID_NEXT, m_pSmallFaces.get());
    if (auto* pTitle = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 46, 32, 154, 18, ID_TITLE, nullptr))) {
        pTitle->m_hFont = g_hMediumFont;
        pTitle->m_crText = kTitleColour;
        pTitle->m_bFrame = 0;
        pTitle->m_bClearBackground = 1;
    }
    if (CXStatic* pRole = popup_look::AddValueLabel(*this, ID_ROLE, 202, 32, kWidth - 8 - 202))
        pRole->m_byAlignment = 2;
    AddValue(*this, ID_BIRTH, 90, 60, 60);
    AddValue(*this, ID_AGE, 190, 60, 20);
    AddValue(*this, ID_NATIONALITY, 90, 94, 130);
    AddValue(*this, ID_RATING, 90, 128, 20);
    AddValue(*this, ID_PREVIOUS_RATING, 190, 128, 20);
    AddValue(*this, ID_WAGE, 90, 162, 90);
    AddValue(*this, ID_QUALIFICATIONS, 90, 196, kWidth - 8 - 90);
    // Made before the list, whose setup takes it as its scroll bar.
    auto* pBar = AddScrollBar(10, 20, 24, 220, 901);
    auto* pList = static_cast<CXListBox*>(
        AddControl(XCONTROL_LISTBOX, 8, kReportTop, kWidth - 24, kReportBottom, ID_REPORT, nullptr));
    if (pList) {
        pList->SetUp(16, 6, g_hSmallFont, 0, true, pBar, false, nullptr, false, 0, false, false, false);
        pList->SetUpColumns(8, kReportTop, kWidth - 24, kReportBottom, popup_look::TextColumn(kWidth - 32), false,
                            false, kReportBottom - kReportTop, false);
        pList->SetAutoRedraw(true);
    }
}

// ---- what he shows ----

void CPopupStaffDetails::ShowStaff()
{
    const CStaffDatabase* pStaff = GetStaff();
    if (!pStaff)
        return;
    // The labels and colour boxes are painted into the background itself, so the frame is drawn
    // afresh first and nothing of the man shown before stays under the new ones.
    ConstructScreen();
    const CSaveGame* pHuman = Human();
    popup_look::DrawClubColourBoxes(*this, pHuman ? pHuman->GetClub() : nullptr);
    m_pBackground->ShadeRect(8, 56, kWidth - 16, 162, 2);
    popup_look::DrawLabels(m_pBackground, kLabels);
    // Copies the finished background to the popup, wiping the old values before the controls are
    // drawn again.
    RestoreBackground(0, 0, Width(), Height());
    // Everything stands on the new background again; the actions his
    // situation offers are chosen below.
    ShowAllControls(true);
    if (CXStatic* p = Label(*this, ID_TITLE))
        p->SetText("%s", pStaff->GetShortName());
    if (CXStatic* p = Label(*this, ID_ROLE))
        p->SetText("%s", StaffPostName(pStaff->m_byKind));
    if (CXStatic* p = Label(*this, ID_BIRTH))
        p->SetText("%s", FormatDateRecord(pStaff->m_DateOfBirth));
    if (CXStatic* p = Label(*this, ID_AGE))
        p->SetText("%d", pStaff->GetAge());
    if (CXStatic* p = Label(*this, ID_NATIONALITY)) {
        p->SetText("%s", GetTableTextOrEmpty(kNationalitySet, pStaff->m_byNationality));
        p->SetAlignedImage(PlayerRowIcons::NationFlag(pStaff->m_byNationality), 2);
    }
    if (CXStatic* p = Label(*this, ID_RATING))
        p->SetText("%d", pStaff->m_byRating);
    if (CXStatic* p = Label(*this, ID_PREVIOUS_RATING))
        p->SetText("%d", pStaff->m_byPreviousRating);
    SetMoneyText(Label(*this, ID_WAGE), pStaff->m_dwWage, GetWagePeriod());
    if (CXStatic* p = Label(*this, ID_QUALIFICATIONS))
        p->SetText("%s", StaffQualifications(*pStaff).c_str());
    FillReport(*pStaff);
    // Has to follow ShowAllControls, which has just shown all five action buttons whatever his
    // situation.
    UpdateActionButtons();
}

void CPopupStaffDetails::FillReport(const CStaffDatabase& staff)
{
    CXListBox* pList = Report();
    if (!pList)
        return;
    pList->ResetContent();
    // Used when no game is running to name a language.
    const char* pszLanguage = "English";
    if (const auto* pGame = GetRunningGame())
        pszLanguage = pGame->GetOptions().GetLanguage();
    // His own club's trainer talks of a colleague; anyone else is heard as
    // at an interview.
    m_Report.Free();
    m_Report.Load(pszLanguage, staff.m_pClub ? "ReportStaff.fmc" : "ReportStaffInterview.fmc", true);
    ITEMTEXTPARAMETERS params;
    // The texts are filled in for this man and his club; the club is null for someone without one.
    params.idStaff = staff.GetId();
    params.pClubA = staff.m_pClub;
    const int nRows = AddScriptedTextsToList(pList, m_Report, params, static_cast<int>(staff.GetId()), g_hSmallFont);
    char szText[FORMSCRIPT_TEXT_BYTES];
    // Without anything else to say, one of the script's last words, the same
    // for the same man. The trainer's words on players would name nobody.
    const int nLast = m_Report.GetEntryCount() - 1;
    const CFormScript::Entry* pEntry = m_Report.GetEntry(nLast);
    // The test for empty bodies also guards the remainder below, which would otherwise divide by
    // zero.
    if (nRows == 0 && pEntry && !pEntry->bodies.empty()) {
        // The id picks the text: with five bodies, id 17 gives 17 % 5 = 2 each time he is shown.
        m_Report.GetEntryText(szText, sizeof szText, nLast, static_cast<int>(staff.GetId() % pEntry->bodies.size()),
                              params);
        // The extra bytes make room for the "* " in front, so a text of full length is not cut.
        char szRow[FORMSCRIPT_TEXT_BYTES + 4];
        std::snprintf(szRow, sizeof szRow, "* %s", szText);
        pList->AddWrappedString(szRow, kReportColour, g_hSmallFont, LISTALIGN_LEFT);
    }
    pList->UpdateScrollBar();
    pList->Redraw();
}

// The rules for what can be done, worked out afresh from the club and the talks at each call.
// Nothing is offered to a human without a club.
std::vector<uint32_t> CPopupStaffDetails::GetActionButtons() const
{
    const CSaveGame* pHuman = Human();
    const CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    const CStaffDatabase* pStaff = GetStaff();
    if (!pClub || !pStaff)
        return {};
    if (pStaff->m_pClub == pClub)
        return {ID_SACK, ID_NEW_WAGE};
    // A club was found above, so the human cannot be null here.
    const STAFFNEGOTIATION* pTalks = pHuman->FindStaffNegotiation(pStaff->GetId());
    if (!pTalks)
        return {ID_OFFER};
    switch (pTalks->byStatus) {
    case TALKS_NEW:
    case TALKS_PENDING:
        return {ID_WITHDRAW};
    case TALKS_ANSWERED:
        return {ID_WITHDRAW, ID_AGREE};
    case TALKS_ENDED:
        // Ended talks leave their record behind but count as none: a new offer can be made.
        return {ID_OFFER};
    // Includes status 4, which an agreement sets: nothing is left to press while it stands.
    default:
        return {};
    }
}

// Hides all the buttons before showing any, so none is left over from the former state or man. The
// background is put back at each place, or a hidden button's picture would stay on the screen.
void CPopupStaffDetails::UpdateActionButtons()
{
    for (const BUTTONPLACE& place : kButtonPlaces)
        if (CXControl* pButton = FindControl(place.dwID)) {
            pButton->Show(false, false);
            RestoreBackground(pButton->m_nLeft, pButton->m_nTop, pButton->Width(), pButton->Height());
        }
    for (uint32_t dwID : GetActionButtons())
        if (CXControl* pButton = FindControl(dwID))
            pButton->Show(true, true);
}

// ---- the screen behind ----

CGameClient* CPopupStaffDetails::Owner() const
{
    // The screen below; a popup between them has no list of staff.
    if (CXPopup::StackEntry(0) != this)
        return nullptr;
    // Null as well when the screen is of another kind, so each caller has to test it.
    return dynamic_cast<CGameClient*>(g_pCurrentClient);
}

// True when the screen below is to do the sacking: it gives a cost of 0 or more and its current
// man is the one shown here. Without the second test the screen could sack somebody else.
bool CPopupStaffDetails::OwnerSacks() const
{
    CGameClient* pOwner = Owner();
    return pOwner && m_idStaff && pOwner->GetCurrentStaffSackCost() >= 0 && pOwner->GetCurrentStaff() == m_idStaff;
}

// The question and the booking both take the amount from here, so the human pays what he was told.
// The division drops the remainder: a wage of 25000 gives 2083.
int32_t CPopupStaffDetails::SackCost() const
{
    if (OwnerSacks())
        return Owner()->GetCurrentStaffSackCost();
    const CStaffDatabase* pStaff = GetStaff();
    return pStaff ? static_cast<int32_t>(pStaff->m_dwWage / kMonthsInYear) : 0;
}

// Steps through the screen's own list. When it has no further man, or no screen with a list lies
// directly below, the present one stays.
void CPopupStaffDetails::Browse(bool bNext)
{
    CGameClient* pOwner = Owner();
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    if (!pOwner || !pDatabase)
        return;
    const uint32_t idStaff = bNext ? pOwner->GetNextStaff() : pOwner->GetPreviousStaff();
    if (!idStaff || !pDatabase->GetStaffFromID(static_cast<ID_STAFF>(idStaff)))
        return;
    m_idStaff = static_cast<ID_STAFF>(idStaff);
    ShowStaff();
}

// ---- actions ----

void CPopupStaffDetails::AskToSack()
{
    const CStaffDatabase* pStaff = GetStaff();
    CGameMessageBox* pBox = GetGameMessageBox();
    if (!pStaff || !pBox)
        return;
    const std::string cost = FormatMoney(SackCost(), 0, 0, MONEY_AS_STORED, 0, 1);
    const std::string text =
        FormatTableText(GetTableText(kMessageSet, MESSAGE_SACK), "%s (%s)", pStaff->GetShortName(), cost.c_str());
    // The box is given a finished text instead of a table entry, so its answer comes back as text
    // item 0.
    pBox->SetText(text.c_str());
    // Set before the box opens and cleared if it does not, so a stale id cannot turn a later
    // answer into a sacking.
    m_idAskedToSack = pStaff->GetId();
    if (!ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, 0))
        m_idAskedToSack = 0;
}

void CPopupStaffDetails::Sack()
{
    CStaffDatabase* pStaff = GetStaff();
    CSaveGame* pHuman = Human();
    CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
    CDatabaseHandler* pDatabase = GetLoadedDatabase();
    // Only one of the human's own staff can be sacked, and only the one asked about.
    if (!pStaff || !pClub || !pDatabase || pStaff->m_pClub != pClub || pStaff->GetId() != m_idAskedToSack)
        return;
    // The screen does the work in this branch, and it returns before the booking below; falling
    // through would charge the club here as well.
    if (OwnerSacks()) {
        CGameClient* pOwner = Owner();
        if (pOwner->SackCurrentStaff()) {
            // The screen's list goes on with its next member.
            const auto idNext = static_cast<ID_STAFF>(pOwner->GetCurrentStaff());
            // With a next man the popup stays open and shows him. If there is none, or the screen
            // did not sack, it closes.
            if (idNext && pDatabase->GetStaffFromID(idNext)) {
                m_idStaff = idNext;
                ShowStaff();
                return;
            }
        }
        m_dwResultID = kOkButtonID;
        Close();
        return;
    }
    // Copied now because the record is not to be used once SackStaff has run.
    const ID_STAFF idStaff = pStaff->GetId();
    // Booked before he is removed, since SackCost reads the wage from his record and gives 0 when
    // it cannot be found.
    pClub->AddFinanceTransaction(kSackCategory, 0, SackCost(), idStaff);
    // A scout gives up his scouting slot, and his reports are nobody's.
    if (SCOUTSLOT* pSlot = pHuman->GetScoutManager().FindScoutSlot(idStaff))
        pSlot->wStaffId = 0;
    // The waiting report is cleared just when it came from this man; another scout's report and
    // its alert stay.
    if (pHuman->GetScoutReportStaff() == idStaff) {
        pHuman->SetScoutReport(0, 0);
        pHuman->SetNavigationAlert(kScoutAlert, 0);
        if (g_pNavigationBar)
            g_pNavigationBar->UpdateStatusLights();
    }
    // Last of the changes, after each step that still needs his record or his id.
    pDatabase->SackStaff(idStaff);
    m_dwResultID = kOkButtonID;
    Close();
}

void CPopupStaffDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Answered in OnEndMessageBoxPopup.
    static constexpr BUTTONQUESTION kQuestions[] = {{ID_WITHDRAW, MESSAGE_WITHDRAW}, {ID_AGREE, MESSAGE_AGREE}};
    // These two buttons do nothing further here: their effect waits for the answer.
    if (AskQuestionOfButton(dwID, kQuestions))
        return;
    CStaffDatabase* pStaff = GetStaff();
    switch (dwID) {
    case kOkButtonID:
        m_dwResultID = kOkButtonID;
        Close();
        break;
    case ID_PREVIOUS:
    case ID_NEXT:
        Browse(dwID == ID_NEXT);
        break;
    case ID_SACK:
        AskToSack();
        break;
    // An offer to an outsider and a new wage for one of the club's own go through the same
    // negotiation popup, which has to be given the man before it opens.
    case ID_OFFER:
    case ID_NEW_WAGE:
        if (pStaff && m_pNegotiation) {
            m_pNegotiation->SetStaff(pStaff);
            m_pNegotiation->Open();
        }
        break;
    default:
        break;
    }
}

// The box's text item tells which question was answered. The talks are looked up again here, as no
// pointer to them is kept while the box is open.
void CPopupStaffDetails::OnEndMessageBoxPopup()
{
    CGamePopup::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    if (!pBox)
        return;
    const bool bYes = pBox->m_dwResultID == kOkButtonID;
    CSaveGame* pHuman = Human();
    const CStaffDatabase* pStaff = GetStaff();
    STAFFNEGOTIATION* pTalks = pHuman && pStaff ? pHuman->FindStaffNegotiation(pStaff->GetId()) : nullptr;
    switch (pBox->GetTextItem()) {
    case 0:
        // The id shows that the question came from AskToSack, as other boxes may carry item 0 too.
        // It is cleared whatever the answer, so one yes sacks one man at most.
        if (m_idAskedToSack && bYes)
            Sack();
        m_idAskedToSack = 0;
        return;
    case MESSAGE_WITHDRAW:
        if (bYes && pTalks)
            pHuman->RemoveStaffNegotiation(pTalks);
        break;
    case MESSAGE_AGREE:
        // Only an answer he gave can be agreed to.
        if (bYes && pTalks && pTalks->byStatus == TALKS_ANSWERED)
            pTalks->byStatus = 4;
        break;
    // The answer to some other box changes nothing here.
    default:
        return;
    }
    // Once the talks are withdrawn the offer button comes back; after an agreement no action
    // button is left.
    UpdateActionButtons();
}

// Compared by address, so other popups that end cause no repaint. The whole view is built again,
// since wage, report and buttons may all differ now.
void CPopupStaffDetails::OnEndPopup(CXPopup* pPopup)
{
    CGamePopup::OnEndPopup(pPopup);
    // A new wage or an offer changes what he shows and what can be done.
    if (pPopup == m_pNegotiation.get())
        ShowStaff();
}
