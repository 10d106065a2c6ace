/*
 * Shows one youth on either of two pages of a shared popup and lets the human act on him. The
 * popup holds the youth's id, not his record, and looks him up anew for each step, so a youth who
 * has gone shows up as null. SelectPage leads to the screen: it hides the controls, draws into the
 * background, shows the page's controls and settles which action buttons appear. An action button
 * only asks a question; the deed follows in OnEndMessageBoxPopup once the box has closed with OK.
 * Browsing swaps the id and runs SelectPage again.
 */
#include "popups/CPopupYouthDetails.h"

#include "popups/OfferEdits.h"
#include "popups/PopupLook.h"
#include "popups/SkillHistory.h"
#include "shell/CGame.h"
#include "shell/ControlTextIds.h"
#include "shell/PlayerRowIcons.h"
#include "shell/CGameClient.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CYouthDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "xframework/CXAnimation.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXListBox.h"
#include "xframework/CXScrollBar.h"
#include "xframework/CXStatic.h"
#include "xframework/CXSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int kWidth = 536, kHeight = 442;
constexpr int kLeft = 212, kTop = 104;
constexpr int kTabStrip = POPUP_FRAME_TOP;
constexpr int kButtonWidth = 84, kButtonHeight = 26;
constexpr COLORREF kTitleColour = 0xADFDFF;
constexpr COLORREF kRowColour = 0xFFFFFF;
constexpr uint32_t kPrintButton = CGamePopup::kPrintButtonID;
constexpr uint32_t kHelpButton = 1057;
constexpr int kDetailsLabels = 80;
constexpr int kSkillsLabels = 36;
constexpr int kCaptionTabs = 208;
constexpr int kNationalitySet = 92;
constexpr int kRoleSet = 118;
constexpr int kInjurySet = 115;
constexpr int kMessageSet = 95;
// The order counts: ConstructScreen names the open page by its place here, 0 for details and 1 for
// skills. The last 0 closes the list.
const uint32_t kPageTabs[] = {CPopupYouthDetails::ID_PAGE_DETAILS, CPopupYouthDetails::ID_PAGE_SKILLS, 0};
// The stored word that lets a human treat the youths without a club as his.
constexpr char kUnattachedWord[] = "Vexil";

// {left, right, margin, colour, alignment, offset, heading, sort, hot}
const LISTCOLUMN kHistoryColumns[] = {
    {.nLeft = 0,
     .nRight = 56,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_FROM_DAY_YOUTH,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 56,
     .nRight = 112,
     .nTextMargin = 4,
     .byAlignment = LISTALIGN_RIGHT,
     .wHeaderID = TXT_BACK_YOUTH,
     .bySortType = LISTSORT_DATE},
    {.nLeft = 112, .nRight = 236, .nTextMargin = 4, .wHeaderID = TXT_INJURY, .bySortType = LISTSORT_TEXT},
    LISTCOLUMN_END_ROW,
};

using popup_look::SharedFace;

// Null when the control is missing or is not a CXStatic, so callers test the result before they
// write to it.
CXStatic* Label(CXClient& client, uint32_t dwID) { return dynamic_cast<CXStatic*>(client.FindControl(dwID)); }

}  // namespace

const uint32_t CPopupYouthDetails::kToggleIDs[kSkillLines] = {497, 498, 499, 500, 501, 502, 503, 504, 506, 514};

CPopupYouthDetails& GetYouthDetailsPopup()
{
    // Built on the first call and kept until the program ends, so the page and the youth's id of
    // the last opening are still in it when it opens again.
    static CPopupYouthDetails s_Popup;
    return s_Popup;
}

bool ShowYouthDetails(uint32_t idYouth)
{
    CDatabaseHandler* pDatabase = offer_edits::Database();
    // Id 0 stands for no youth and is not looked up; an id that finds no youth also ends in false
    // without opening anything.
    CYouthDatabase* pYouth = pDatabase && idYouth ? pDatabase->GetYouthFromID(idYouth) : nullptr;
    return pYouth && GetYouthDetailsPopup().Show(pYouth);
}

CPopupYouthDetails::CPopupYouthDetails()
{
    m_wScreenID = kScreenID;
    SetTabbedPopupRect(kLeft, kTop, kWidth, kHeight, kTabStrip);
}

CPopupYouthDetails::~CPopupYouthDetails() = default;

CDatabaseHandler* CPopupYouthDetails::Database() { return offer_edits::Database(); }

CSaveGame* CPopupYouthDetails::Human()
{
    return offer_edits::Human();
}

CClubDatabase* CPopupYouthDetails::HumanClub() { return offer_edits::HumanClub(); }

CYouthDatabase* CPopupYouthDetails::GetYouth() const
{
    // Held by id: a promoted youth's record is gone, and his id then names a
    // squad player.
    CDatabaseHandler* pDatabase = Database();
    return pDatabase && m_idYouth ? pDatabase->GetYouthFromID(m_idYouth) : nullptr;
}

bool CPopupYouthDetails::IsOwnYouth() const
{
    const CYouthDatabase* pYouth = GetYouth();
    // The club is tested for null first: a youth without a club and a human without a club would
    // otherwise compare equal and count as his own.
    return pYouth && pYouth->m_pClub && pYouth->m_pClub == HumanClub();
}

bool CPopupYouthDetails::TreatsUnattachedAsOwn() const
{
    const CClubDatabase* pClub = HumanClub();
    const CSaveGame* pHuman = Human();
    // The surname must match the word exactly, capitals included. A human without a club is turned
    // down whatever his name, as there would be no club for the youth to join.
    return pClub && pHuman && std::strcmp(pHuman->GetSurname(), kUnattachedWord) == 0;
}

CXGraph* CPopupYouthDetails::Graph() const
{
    // FindControl is not const, hence the cast here and in List(); both give null until
    // AddControls has made the control, or when the id belongs to another type.
    return dynamic_cast<CXGraph*>(const_cast<CPopupYouthDetails*>(this)->FindControl(ID_GRAPH));
}

CXListBox* CPopupYouthDetails::List(uint32_t dwID) const
{
    return dynamic_cast<CXListBox*>(const_cast<CPopupYouthDetails*>(this)->FindControl(dwID));
}

bool CPopupYouthDetails::Show(CYouthDatabase* pYouth)
{
    // There is one popup object for all youths, so a second Show while it is open must not change
    // the id under the page on display.
    if (!pYouth || IsOnStack())
        return false;
    // Set before Open, because OnInitDialog finds the youth by this id.
    m_idYouth = pYouth->m_idPerson;
    return Open();
}

void CPopupYouthDetails::ConstructScreen()
{
    DrawTabbedFrame(kPageTabs, m_dwPage == ID_PAGE_SKILLS ? 1 : 0);
}

bool CPopupYouthDetails::OnInitDialog()
{
    ConstructScreen();
    CGamePopup::OnInitDialog();
    AddControls();
    ShowAllControls(true);
    // The scripts must be loaded, and m_pClub set, before SelectPage below: the details page fills
    // its report lists from the scripts and BeginPage draws the club's colour boxes from m_pClub.
    popup_look::LoadReports(m_PlayerReport, m_TrainerReport);
    const CYouthDatabase* pYouth = GetYouth();
    m_pClub = pYouth ? pYouth->m_pClub : nullptr;
    // Each opening starts on the details page, even when m_dwPage still holds the skills page from
    // the last one.
    SelectPage(ID_PAGE_DETAILS);
    return true;
}

void CPopupYouthDetails::AddControls()
{
    AddButtonRow(kWidth, 0, kPageTabs);
    CXSurface* pButtonFace = SharedFace("btnTog.bmp");
    // Sign and Promote share the place at x = 8, which works because ShowActionButtons shows at
    // most one of them. Release stands 6 pixels after Promote: 8 + 84 + 6 = 98. All three lie at y
    // = 442 - 32 = 410.
    const struct {
        uint32_t dwID;
        int x;
    } kActions[] = {{ID_SIGN, 8}, {ID_PROMOTE, 8}, {ID_RELEASE, 98}};
    for (const auto& action : kActions)
        if (auto* pButton = static_cast<CXButton*>(AddControlXYWH(XCONTROL_BUTTON, action.x, kHeight - 32,
                                                                  kButtonWidth, kButtonHeight, action.dwID, nullptr))) {
            pButton->m_hFont = g_hSmallFont;
            pButton->SetTextID(pButtonFace, 0);
        }
    AddConfirmButton(kOkButtonID, CancelX());
    if (CXStatic* pPosition = popup_look::AddDetailsTitle(*this, ID_TITLE, ID_POSITION, kWidth, kTitleColour))
        pPosition->m_crText = kTitleColour;
    AddCloseButton(true, true);
    popup_look::AddBrowseArrows(*this, ID_PREVIOUS, ID_NEXT, popup_look::LoadSmallFacesWithPrint(*this, m_pSmallFaces));
    // The graph inside its frame {10, 60, W - 10, 220}.
    AddControl(XCONTROL_GRAPH, 45, 70, kWidth - 45, 200, ID_GRAPH, nullptr);
    popup_look::AddDetailsList(*this, ID_HISTORY, 901, 885, 8, 294, 244, 374, kHistoryColumns, false, true);
    // The report lists run from x = 276 to 512, so their single text column is 512 - 276 = 236
    // wide; change the edges and the column together.
    popup_look::AddDetailsList(*this, ID_PLAYER_REPORT, 902, 887, 276, 76, 512, 220, popup_look::TextColumn(236),
                               false, false);
    popup_look::AddDetailsList(*this, ID_TRAINER_REPORT, 903, 889, 276, 250, 512, 374, popup_look::TextColumn(236),
                               false, false);
    // Comes after the graph control has been added, since the toggles are given the graph they
    // work on.
    popup_look::AddSkillToggles(*this, kToggleIDs, Graph());
    popup_look::AddPersonValues(*this, {ID_BIRTH, ID_AGE, ID_NATIONALITY, ID_ROLE, ID_MORALE, ID_RATING});
    popup_look::AddValueLabel(*this, ID_WAGE, 90, 226, 120);
}

void CPopupYouthDetails::OnDestroy()
{
    m_PlayerReport.Free();
    m_TrainerReport.Free();
    m_pPositionIcon.reset();
    m_pRoleIcon.reset();
    CGamePopup::OnDestroy();
    // The browse arrows and the print button draw from these faces until the
    // base has let go of the one under the pointer.
    m_pSmallFaces.reset();
}

// ---- pages ----

void CPopupYouthDetails::SelectPage(uint32_t dwPage)
{
    // OnClicked passes every clicked id through here, so ids that are not pages must fall out
    // without touching m_dwPage. A youth who is gone leaves the old page standing.
    if ((dwPage != ID_PAGE_DETAILS && dwPage != ID_PAGE_SKILLS) || !GetYouth())
        return;
    // Stored before the page is drawn: ConstructScreen picks the tab by it and EndPage decides on
    // the print button by it.
    m_dwPage = dwPage;
    if (dwPage == ID_PAGE_DETAILS) {
        ShowDetailsPage();
    } else {
        // The graph is filled first because the skills page reads its bar values from the graph
        // for a youth who is not the human's own.
        SetUpGraph();
        ShowSkillsPage();
    }
}

void CPopupYouthDetails::BeginPage()
{
    // Hiding comes first: ConstructScreen shows a tab button, which a later hiding of all controls
    // would take away again.
    ShowAllControls(false);
    // The tab row shows the other page's button and hides this page's.
    ConstructScreen();
    popup_look::DrawClubColourBoxes(*this, m_pClub);
}

void CPopupYouthDetails::EndPage(const uint32_t* pIDs, size_t nCount)
{
    // The page has been drawn into the background surface by now; this brings it to the screen
    // before the controls are shown on top of it. Drawing into m_pBackground after this call would
    // not appear until the next restore.
    RestoreBackground(0, 0, Width(), Height());
    const uint32_t common[] = {kOkButtonID, ID_NEXT, ID_PREVIOUS, ID_TITLE, ID_POSITION, kHelpButton};
    popup_look::ShowControls(*this, common);
    popup_look::ShowControls(*this, {pIDs, nCount});
    // Only the skills page prints.
    if (auto* pPrint = dynamic_cast<CXButton*>(FindControl(kPrintButton))) {
        pPrint->Enable(m_dwPage != ID_PAGE_SKILLS);
        pPrint->Show(m_dwPage == ID_PAGE_SKILLS, true);
    }
    // The title and the action buttons come last, after BeginPage has hidden everything, so that
    // they follow the youth now held and not the one shown before.
    DrawTitle();
    ShowActionButtons();
}

void CPopupYouthDetails::DrawTitle()
{
    const CYouthDatabase* pYouth = GetYouth();
    if (!pYouth)
        return;
    if (CXStatic* pTitle = Label(*this, ID_TITLE))
        pTitle->SetText("%s", pYouth->GetShortName());
    popup_look::ShowPosition(Label(*this, ID_POSITION), pYouth->m_byPosition, m_pPositionIcon);
}

void CPopupYouthDetails::ShowDetailsPage()
{
    const CYouthDatabase* pYouth = GetYouth();
    if (!pYouth)
        return;
    BeginPage();
    m_pBackground->ShadeRect(8, 77, 240, 180, 2);
    popup_look::DrawLabels(m_pBackground, kDetailsLabels);
    if (CXSurface* pTabs = SharedFace("btnPTab.bmp")) {
        // The injuries' tab stands above the list's heading row.
        const CXListBox* pHistory = List(ID_HISTORY);
        // The tab's top is worked out from the list's top edge at 294. With a heading row of 16,
        // the fallback when there is no list, it is 294 - 16 - 17 = 261.
        const int nHeader = pHistory ? pHistory->m_nHeaderHeight : 16;
        const CAPTIONTAB tabs[] = {{2, 0, 0, 8, 60, 240},
                                   {1, 1, ID_PLAYER_REPORT, 0, 0, 0},
                                   {1, 2, ID_TRAINER_REPORT, 0, 0, 0},
                                   {2, 3, 0, 8, 294 - nHeader - 17, 236},
                                   {0, 0, 0, 0, 0, 0}};
        DrawCaptionTabs(this, m_pBackground, pTabs, g_hSmallFont, kCaptionTabs, tabs);
    }
    const CYouthDatabase& youth = *pYouth;
    if (CXStatic* p = Label(*this, ID_BIRTH))
        p->SetText("%s", FormatDateRecord(youth.m_DateOfBirth));
    if (CXStatic* p = Label(*this, ID_AGE))
        p->SetText("%d", youth.GetAge());
    if (CXStatic* p = Label(*this, ID_NATIONALITY)) {
        p->SetText("%s", GetTableTextOrEmpty(kNationalitySet, youth.m_byNationality));
        p->SetAlignedImage(PlayerRowIcons::NationFlag(youth.m_byNationality), 2);
    }
    if (CXStatic* p = Label(*this, ID_ROLE)) {
        p->SetText("%s", GetTableTextOrEmpty(kRoleSet, youth.m_byRole));
        // The label was given a plain pointer to the old icon, so it has to let go of it before
        // make_unique below destroys that icon. It also leaves no stale picture when the new role
        // has none.
        p->RemoveAllImages();
        CXSurface* pRoles = SharedFace("Role.bmp");
        // The strip holds one cell of 26 by 13 pixels for each role, side by side: role 3 starts
        // at x = 78. A role beyond the count would point past the strip, so it gets text only.
        if (pRoles && youth.m_byRole < PLAYER_ROLE_COUNT) {
            m_pRoleIcon = std::make_unique<CXAnimation>();
            m_pRoleIcon->Setup(pRoles, 26, 13, 26 * youth.m_byRole, 0, 1, 1);
            p->AddAlignedImage(m_pRoleIcon.get(), 2);
        }
    }
    // Attributes are stored in hundredths and the division drops the rest: 7450 is shown as 74.
    if (CXStatic* p = Label(*this, ID_MORALE))
        p->SetText("%d", youth.m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100);
    if (CXStatic* p = Label(*this, ID_RATING))
        p->SetText("%d", youth.GetRatingForPosition(-1));
    if (CXStatic* p = Label(*this, ID_WAGE))
        SetMoneyText(p, youth.m_dwValue, MONEY_AS_STORED);
    FillHistoryList();
    FillReports();
    const uint32_t page[] = {ID_HISTORY, ID_PLAYER_REPORT, ID_TRAINER_REPORT, ID_BIRTH, ID_AGE,
                             ID_NATIONALITY, ID_ROLE, ID_MORALE, ID_RATING, ID_WAGE};
    EndPage(page, std::size(page));
}

void CPopupYouthDetails::FillHistoryList()
{
    CXListBox* pList = List(ID_HISTORY);
    const CYouthDatabase* pYouth = GetYouth();
    if (!pList || !pYouth)
        return;
    // Opens a refill that ends with SetAutoRedraw(true) below; keep both, with no return between
    // them, so that the list is drawn once when it is complete.
    pList->StartRefill();
    for (const INJURYENTRY* pEntry : pYouth->m_InjuryHistory.Items<INJURYENTRY>()) {
        // The date of return is not stored; it is built from the day of the injury and the number
        // of days it lasts.
        const CDate back(CDate::Pack(pEntry->Date.wYear, pEntry->Date.byMonth, pEntry->Date.byDay), pEntry->wDays);
        // Each formatter hands back a rotating buffer: copy the first date.
        char szStart[32];
        std::snprintf(szStart, sizeof szStart, "%s", FormatDateRecord(pEntry->Date));
        pList->AddString(kRowColour, "%s\t%s\t%s", szStart, FormatDate(back),
                         GetTableTextOrEmpty(kInjurySet, pEntry->byType));
    }
    // The first row is selected, or -1 for no selection when he has had no injuries.
    pList->SetSelection(pList->GetCount() > 0 ? 0 : -1);
    pList->SetAutoRedraw(true);
    pList->UpdateScrollBar();
    pList->Redraw();
}

void CPopupYouthDetails::FillReports()
{
    CXListBox* pPlayerList = List(ID_PLAYER_REPORT);
    CXListBox* pTrainerList = List(ID_TRAINER_REPORT);
    const CYouthDatabase* pYouth = GetYouth();
    if (!pPlayerList || !pTrainerList || !pYouth)
        return;
    ITEMTEXTPARAMETERS params;
    params.idPlayer = pYouth->m_idPerson;
    params.pClubA = pYouth->m_pClub;
    // Shared by both reports: it empties the list, adds the texts the script finds fitting, and
    // falls back to one line chosen by the youth's id when there are none, as is the case for
    // every youth without a club.
    const auto fill = [&](const CFormScript& script, CXListBox* pList) {
        pList->ResetContent();
        // Only a club's staff report on a youth.
        const int nRows = pYouth->m_pClub ? AddScriptedTextsToList(pList, script, params,
                                                                   static_cast<int>(pYouth->m_idPerson), g_hSmallFont)
                                          : 0;
        char szText[FORMSCRIPT_TEXT_BYTES];
        // Without anything to say, a word of the form, the same for the same youth.
        const int nCount = script.GetEntryCount();
        // The id picks the entry and, in the same way, the body within it, so no random number is
        // needed. Id 1234 with 7 entries takes entry 2, and with 3 bodies there takes body 1. An
        // empty script gives -1 and no line.
        const int nEntry = nCount > 0 ? static_cast<int>(pYouth->m_idPerson % static_cast<uint32_t>(nCount)) : -1;
        const CFormScript::Entry* pEntry = nEntry >= 0 ? script.GetEntry(nEntry) : nullptr;
        // The test for empty bodies also guards the remainder by bodies.size() below, which would
        // divide by zero.
        if (nRows == 0 && pEntry && !pEntry->bodies.empty()) {
            script.GetEntryText(szText, sizeof szText, nEntry,
                                static_cast<int>(pYouth->m_idPerson % pEntry->bodies.size()), params);
            // The 4 extra bytes make room for the star and the space in front, so a text that
            // fills szText is not cut.
            char szRow[FORMSCRIPT_TEXT_BYTES + 4];
            std::snprintf(szRow, sizeof szRow, "* %s", szText);
            pList->AddWrappedString(szRow, kRowColour, g_hSmallFont, LISTALIGN_LEFT);
        }
        pList->UpdateScrollBar();
        pList->Redraw();
    };
    fill(m_PlayerReport, pPlayerList);
    fill(m_TrainerReport, pTrainerList);
}

void CPopupYouthDetails::SetUpGraph()
{
    CXGraph* pGraph = Graph();
    CDatabaseHandler* pDatabase = Database();
    const CYouthDatabase* pYouth = GetYouth();
    if (!pGraph || !pDatabase || !pYouth)
        return;
    // Another club's youth is known as far as the human's scout saw him,
    // else not at all.
    CDate lastSeen;
    CSaveGame* pHuman = Human();
    // Without a human or a report on this youth, lastSeen keeps its default value and goes to
    // FillGraph like that.
    if (const SCOUTREPORT* pReport = pHuman ? pHuman->GetScoutManager().FindReport(pYouth->m_idPerson) : nullptr)
        lastSeen = pReport->Date;
    skill_history::FillGraph(*pGraph, *pDatabase, *pYouth, IsOwnYouth(), lastSeen, nullptr, "CPopupYouthDetails");
}

void CPopupYouthDetails::GetSkillValues(int anValues[kSkillLines]) const
{
    const CYouthDatabase* pYouth = GetYouth();
    const bool bOwn = IsOwnYouth();
    // Own youths are read from their current attributes, 7450 giving 74. For others the graph's
    // last value is used, so SetUpGraph must have run for the same youth before this is called.
    for (int i = 0; i < kSkillLines; ++i)
        anValues[i] = bOwn && pYouth ? pYouth->m_awAttributes[skill_history::kLineTable[i].nAttribute] / 100
                                     : skill_history::GetLastValue(Graph(), i);
}

void CPopupYouthDetails::ShowSkillsPage()
{
    const CYouthDatabase* pYouth = GetYouth();
    if (!pYouth)
        return;
    BeginPage();
    // ShadeRect takes a width and height where AddControl takes edges: 10 + 516 = 526 and 60 + 160
    // = 220 are the right and bottom of the frame that encloses the graph.
    m_pBackground->ShadeRect(10, 60, kWidth - 20, 160, 2);
    popup_look::DrawLabels(m_pBackground, kSkillsLabels);
    int anValues[kSkillLines];
    GetSkillValues(anValues);
    skill_history::DrawSkillBars(m_pBackground, Graph(), anValues);
    CSaveGame* pHuman = Human();
    // An own youth needs no report; any other counts as known only when the human's scouts have
    // one on him.
    const bool bKnown = IsOwnYouth() || (pHuman && pHuman->GetScoutManager().FindReport(pYouth->m_idPerson));
    skill_history::LabelToggles(*this, kToggleIDs, anValues, bKnown);
    // The ten toggles fill places 0 to 9 and the graph takes place 10, hence the one extra.
    uint32_t page[kSkillLines + 1];
    std::copy(std::begin(kToggleIDs), std::end(kToggleIDs), page);
    page[kSkillLines] = ID_GRAPH;
    EndPage(page, std::size(page));
    skill_history::ShowGraph(Graph());
}

// ---- actions ----

std::vector<uint32_t> CPopupYouthDetails::GetActionButtons() const
{
    std::vector<uint32_t> buttons;
    // Reads what is visible at this moment instead of repeating the rules of ShowActionButtons, so
    // the answer holds only after a page has been shown.
    for (uint32_t dwID : {ID_SIGN, ID_PROMOTE, ID_RELEASE})
        if (const CXControl* pButton = const_cast<CPopupYouthDetails*>(this)->FindControl(dwID);
            pButton && pButton->m_bVisible)
            buttons.push_back(dwID);
    return buttons;
}

void CPopupYouthDetails::ShowActionButtons()
{
    // All three are hidden first, because the youth may have changed hands or been swapped by
    // browsing since they were last shown.
    for (uint32_t dwID : {ID_SIGN, ID_PROMOTE, ID_RELEASE})
        if (CXControl* pButton = FindControl(dwID))
            pButton->Show(false, true);
    const CYouthDatabase* pYouth = GetYouth();
    if (!pYouth || !HumanClub())
        return;
    // Three cases: an own youth can be promoted or released, one without a club can be signed, and
    // another club's youth gets no button at all.
    if (IsOwnYouth())
        ShowOwnClubActions();
    else if (!pYouth->m_pClub)
        ShowUnattachedActions();
}

void CPopupYouthDetails::ShowOwnClubActions()
{
    for (uint32_t dwID : {ID_PROMOTE, ID_RELEASE})
        if (CXControl* pButton = FindControl(dwID))
            pButton->Show(true, true);
}

void CPopupYouthDetails::ShowUnattachedActions()
{
    if (TreatsUnattachedAsOwn()) {
        ShowOwnClubActions();
        return;
    }
    if (CXControl* pButton = FindControl(ID_SIGN))
        pButton->Show(true, true);
}

void CPopupYouthDetails::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    // Called for every click; it acts only on the two page ids. The visible buttons are gathered
    // after it, so they match the page now shown.
    SelectPage(dwID);
    const std::vector<uint32_t> shown = GetActionButtons();
    // An action id is obeyed only while its button is visible, so the rules that hide a button
    // also block its question.
    const bool bShown = std::find(shown.begin(), shown.end(), dwID) != shown.end();
    switch (dwID) {
    case ID_SIGN:
        if (bShown)
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_SIGN);
        break;
    case ID_PROMOTE:
        // A full squad is told at once rather than after the question.
        if (bShown)
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, SquadHasRoom() ? MESSAGE_PROMOTE : MESSAGE_SQUAD_FULL);
        break;
    case ID_RELEASE:
        if (bShown)
            ShowGameMessageBox(CGameMessageBox::MODE_OK_CANCEL, MESSAGE_RELEASE);
        break;
    case ID_NEXT:
    case ID_PREVIOUS:
        Browse(dwID == ID_NEXT);
        break;
    case kOkButtonID:
        Close();
        break;
    default:
        break;
    }
}

void CPopupYouthDetails::Browse(bool bNext)
{
    // The owner is the screen below; a popup between them has no list.
    if (CXPopup::StackEntry(0) != this)
        return;
    auto* pOwner = dynamic_cast<CGameClient*>(g_pCurrentClient);
    CDatabaseHandler* pDatabase = Database();
    if (!pOwner || !pDatabase)
        return;
    const uint32_t idYouth = bNext ? pOwner->GetNextPlayer() : pOwner->GetPreviousPlayer();
    CYouthDatabase* pYouth = idYouth ? pDatabase->GetYouthFromID(idYouth) : nullptr;
    // A list with a single youth can give back the one already shown; redrawing him would change
    // nothing.
    if (!pYouth || idYouth == m_idYouth)
        return;
    m_idYouth = idYouth;
    // The id and the club must change together, or BeginPage would draw the new youth with the
    // colours of the old one's club.
    m_pClub = pYouth->m_pClub;
    // The open page is kept, so stepping through the list on the skills page stays there and
    // refills the graph for each youth.
    SelectPage(m_dwPage);
}

bool CPopupYouthDetails::SquadHasRoom()
{
    const CClubDatabase* pHumanClub = HumanClub();
    // A squad at the limit is full, so the last place is free only while the count is one below
    // it. A human without a club has no room.
    return pHumanClub && pHumanClub->GetPlayersHeld() < CLUB_SQUAD_LIMIT;
}

void CPopupYouthDetails::Tell(int nMessage)
{
    // Told while the question's box is still closing: it opens again after.
    if (CGameMessageBox* pBox = GetGameMessageBox())
        pBox->ShowNotice(GetTableTextOrEmpty(kMessageSet, nMessage));
}

bool CPopupYouthDetails::Promote(CYouthDatabase& youth)
{
    CClubDatabase* pHumanClub = HumanClub();
    CDatabaseHandler* pDatabase = Database();
    if (!pHumanClub || !pDatabase)
        return false;
    // Asked again although OnClicked did so before the question, and ahead of HireYouth: otherwise
    // a youth without a club could be signed and then find no place in the squad.
    if (!SquadHasRoom()) {
        Tell(MESSAGE_SQUAD_FULL);
        return false;
    }
    // A youth without a club joins the human's youths first.
    if (!youth.m_pClub && !pDatabase->HireYouth(&youth, pHumanClub)) {
        Tell(MESSAGE_NOT_SIGNED);
        return false;
    }
    // HireYouth is expected to have set the club by now; if it did not, or the club refuses him,
    // the popup stays open without a notice. Once PromoteYouth succeeds his youth record is gone,
    // so the reference must not be used below.
    if (youth.m_pClub != pHumanClub || !pHumanClub->PromoteYouth(&youth))
        return false;
    if (const CSaveGame* pHuman = Human(); pHuman && pHuman->GetAutomaticSquadNumbers())
        pHumanClub->GiveFreeSquadNumbers();
    // The averages depend on who is in the squad, so they are worked out again once he has joined.
    pHumanClub->UpdateSquadAverages();
    return true;
}

void CPopupYouthDetails::OnEndMessageBoxPopup()
{
    CGamePopup::OnEndMessageBoxPopup();
    const CGameMessageBox* pBox = GetGameMessageBox();
    CYouthDatabase* pYouth = GetYouth();
    CDatabaseHandler* pDatabase = Database();
    // A Cancel ends here. The youth is looked up again by id because the answer arrives in a later
    // call than the question, and he may be gone by then.
    if (!pBox || pBox->m_dwResultID != kOkButtonID || !pYouth || !pDatabase)
        return;
    switch (pBox->GetTextItem()) {
    case MESSAGE_RELEASE:
        // A youth without a club has no one to release him.
        if (pYouth->m_pClub && pYouth->m_pClub == HumanClub())
            pDatabase->ReleaseYouth(pYouth);
        Close();
        break;
    case MESSAGE_PROMOTE:
        if (Promote(*pYouth))
            Close();
        break;
    case MESSAGE_SIGN:
        // He may have found a club while the question was open, so that is tested before hiring.
        // HireYouth stands last in the chain and is tried only when the other conditions hold.
        if (pYouth->m_pClub || !HumanClub() || !pDatabase->HireYouth(pYouth, HumanClub())) {
            Tell(MESSAGE_NOT_SIGNED);
            break;
        }
        Close();
        break;
    // The full-squad message from OnClicked also closes with OK and arrives here, with nothing
    // left to do.
    default:
        break;
    }
}
