/*
 * Shows one scenario's page and, when a new game is being chosen, turns the page shown into a
 * running world with a human manager. Show fixes the mode, OnInitDialog builds the controls for
 * it, and DrawPage fills them from the record that m_byScenario indexes. The arrows change only
 * that index and draw again. In choosing mode OK goes to Confirm, which loads a world, creates the
 * manager and only then sets the result and closes; a failure on the way leaves the popup open. In
 * showing mode OK just closes with its result.
 */
#include "popups/CPopupScenario.h"

#include "popups/CPopupSelectPlayer.h"
#include "popups/PopupLook.h"
#include "shell/ScreenAnimation.h"
#include "shell/CGame.h"
#include "shell/CTableText.h"
#include "shell/FormattingFunctions.h"
#include "shell/ScreenDrawing.h"
#include "shell/ScreenIDs.h"

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXStatic.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 542, kHeight = 420;
constexpr int kLabels = 42;
// The title, description, introduction, achieved and failed tables are indexed by a record's
// byTextItem, the goal setter's by byGoalItem and the goal time's by byGoalKind.
constexpr int kTitleTable = 78, kDescriptionTable = 79, kIntroductionTable = 80, kAchievedTable = 83,
              kFailedTable = 85, kGoalTimeTable = 86, kGoalSetterTable = 87, kNationTable = 92;
constexpr int kMaxNameLength = 18;
constexpr int kPictureX = 8, kPictureY = 70;
// The scenario that starts in a world of its own.
constexpr int kSinkingShipScenario = 1;
constexpr const char* kSinkingShipWorld = "Data/ScenarioData/SinkingShip/SinkingShip.bin";
// The bankrupt club's description names the money it must raise.
constexpr int kBankruptScenario = 4;
constexpr int32_t kBankruptTarget = 15000000;
constexpr uint32_t kArrowRepeatDelay = 250;

// Objectives as the human's board judges them at a season's end: 0 a top-six
// place, 1 and 2 out of the relegation places, 3 the title, 4 out of the
// relegation places with 15,000,000 in the bank, 6 in the top division.
const SCENARIORECORD kScenarioTable[CPopupScenario::kScenarios] = {
    {"scnCare.bmp", 0, 0, 0, 6000000, 0, 1, 0},
    {"scnShip.bmp", 1, 0, 1, 4000000, 2, 15, 0},
    {"scnCris.bmp", 2, 1, 0, 1000000, 0, 1, 1},
    {"scnPClub.bmp", 3, 0, 2, 25000000, 1, 2, 0},
    {"scnBank.bmp", 4, 0, 4, 0, 0, 1, 0},
    {"scnDoub.bmp", 5, 0, 3, 30000000, 0, 1, 0},
    {"scnGiant.bmp", 6, 2, 6, 20000000, 1, 2, 2},
    {"scnKAVO.bmp", 7, 0, 0, 60000000, 1, 3, 0},
};

// Gives null when the control is missing or is no static text, so callers test the result before
// setting text.
CXStatic* Label(CXClient& popup, uint32_t dwID)
{
    return dynamic_cast<CXStatic*>(popup.FindControl(dwID));
}

}  // namespace

CPopupScenario::CPopupScenario()
{
    m_wScreenID = SCREEN_SCENARIO_POPUP;
    SetPopupRect(209, 115, kWidth, kHeight);
}

CPopupScenario::~CPopupScenario() = default;

const SCENARIORECORD* CPopupScenario::GetScenario(int nScenario)
{
    return nScenario >= 0 && nScenario < kScenarios ? &kScenarioTable[nScenario] : nullptr;
}

uint8_t CPopupScenario::GoalSeasons(const SCENARIORECORD& record)
{
    // The value counts seasons for kind 1 only: the fourth record, kind 1 with value 2, gives 2,
    // while the second, kind 2 with value 15, gives 1. The maximum lifts a kind 1 value of 0 to
    // one season.
    return record.byGoalKind == 1 ? std::max<uint8_t>(record.byGoalValue, 1) : 1;
}

bool CPopupScenario::Show(uint8_t byFixedScenario, uint8_t byTextKind)
{
    // kChoosing is no scenario number and has to be let through before the range check; any other
    // number without a record is refused and the popup does not open.
    if (byFixedScenario != kChoosing && !GetScenario(byFixedScenario)) {
        DebugLog(1, "[CPopupScenario::Show] There is no scenario %d", byFixedScenario);
        return false;
    }
    m_byFixedScenario = byFixedScenario;
    // A text kind above TEXT_ACHIEVED, such as 3, falls back to the introduction, so DrawPage
    // meets known kinds only.
    m_byTextKind = byTextKind <= TEXT_ACHIEVED ? byTextKind : static_cast<uint8_t>(TEXT_INTRODUCTION);
    return Open();
}

void CPopupScenario::ConstructScreen()
{
    DrawCaptionFrame(-1);
    popup_look::DrawLabels(m_pBackground, kLabels);
}

CXEdit* CPopupScenario::NameEdit() { return dynamic_cast<CXEdit*>(FindControl(ID_NAME)); }

CXComboBox* CPopupScenario::NationalityBox() { return dynamic_cast<CXComboBox*>(FindControl(ID_NATIONALITY)); }

bool CPopupScenario::OnInitDialog()
{
    // The outcome of an earlier run is cleared here, so a popup opened again and cancelled reports
    // no created manager.
    m_bCreated = false;
    m_pszRefusal = "";
    // The archive is a member that outlives one showing, so it is closed before being opened
    // again. It stays open while the dialog lives, because each page turn loads a picture from it.
    m_Archive.Close();
    m_Archive.Open("GFX\\Scenarios.BFS");
    ConstructScreen();
    CGamePopup::OnInitDialog();

    const bool bChoosing = IsChoosing();
    // Choosing starts at the first scenario, showing at the given one; DrawPage and Confirm work
    // from this index alone.
    m_byScenario = bChoosing ? 0 : m_byFixedScenario;
    if (bChoosing) {
        m_pArrowFaces.reset(LoadMainArchiveBitmap("btnArrw.bmp", true));
        for (uint32_t dwID : {ID_PREVIOUS, ID_NEXT})
            if (auto* pArrow = static_cast<CXButton*>(
                    AddControlXYWH(XCONTROL_BUTTON, dwID == ID_PREVIOUS ? 8 : 26, 9, 16, 16, dwID, nullptr))) {
                // Both arrows share one bitmap, the next arrow's faces starting 32 pixels into it.
                // The buttons are handed a plain pointer, so m_pArrowFaces has to live as long as
                // they do.
                pArrow->SetBitmap(m_pArrowFaces.get(), dwID == ID_PREVIOUS ? 0 : 32, 0, false, true);
                pArrow->m_dwRepeatDelay = kArrowRepeatDelay;
            }
    }
    if (auto* pTitle = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 88, 8, kWidth - 134, 18, ID_TITLE, nullptr))) {
        pTitle->m_hFont = g_hMediumFont;
        pTitle->m_crText = popup_look::kLabelColour;
        pTitle->m_byAlignment = 6;
        pTitle->m_bShadow = 1;
        pTitle->m_bFrame = 0;
        pTitle->m_bClearBackground = 1;
    }
    if (auto* pNumber = static_cast<CXStatic*>(AddControlXYWH(XCONTROL_STATIC, 46, 8, 40, 18, ID_NUMBER, nullptr))) {
        pNumber->m_hFont = g_hSmallFont;
        pNumber->m_crText = popup_look::kLabelColour;
        pNumber->m_byAlignment = 6;
        pNumber->m_bFrame = 0;
        pNumber->m_bClearBackground = 1;
    }
    for (const auto& [dwID, y] : {std::pair{ID_GOAL_SETTER, 294}, std::pair{ID_MONEY, 328}, std::pair{ID_GOAL_TIME, 362}})
        popup_look::AddValueLabel(*this, dwID, 408, y, 126);
    popup_look::AddTextList(*this, ID_DESCRIPTION, 901, 885, 334, 70, 520, 282);
    popup_look::AddTextList(*this, ID_OUTCOME_TEXT, 902, 887, 8, 276, 320, 382);

    CGame* pGame = GetRunningGame();
    CDatabaseHandler* pDatabase = pGame ? pGame->GetDatabase() : nullptr;
    if (bChoosing) {
        if (auto* pEdit = static_cast<CXEdit*>(AddControlXYWH(XCONTROL_EDIT, 90, 40, 190, 18, ID_NAME, nullptr))) {
            pEdit->m_hFont = g_hNormalFont;
            pEdit->SetMaxLength(kMaxNameLength);
        }
        CXComboBox* pBox = popup_look::AddDropDown(*this, ID_NATIONALITY, 350, 40, 500, 264);
        popup_look::AddNationRows(pBox);
        // The nationality starts at the default for the game's language, or for an empty language
        // name when no game is running.
        popup_look::SelectValue(
            pBox, CPopupSelectPlayer::DefaultNationality(pGame ? pGame->GetOptions().GetLanguage() : ""));
        popup_look::AddAnswerButtons(*this);
    } else {
        // The running scenario's manager, shown and not changed.
        const CSaveGame* pHuman = pDatabase ? pDatabase->GetCurrentSaveGame() : nullptr;
        // A human can only have come from a database, so testing pHuman is enough before pDatabase
        // is used.
        const CManagerDatabase* pManager = pHuman ? pDatabase->GetManagerFromID(pHuman->GetManagerID()) : nullptr;
        // The same IDs carry labels here and an edit and a drop-down when choosing. NameEdit and
        // NationalityBox cast by type and so give null in this mode.
        if (CXStatic* pName = popup_look::AddValueLabel(*this, ID_NAME, 90, 40, 190); pName && pManager)
            pName->SetText("%s %s", pManager->m_pszFirstName, pManager->m_pszLastName);
        if (CXStatic* pNation = popup_look::AddValueLabel(*this, ID_NATIONALITY, 360, 40, 140); pNation && pManager)
            pNation->SetText("%s", GetTableTextOrEmpty(kNationTable, pManager->m_byNationality));
        // The single button stands at the cancel button's place but carries the OK ID, so pressing
        // it ends the popup with the OK result.
        AddConfirmButton(kOkButtonID, CancelX());
    }
    // The page is drawn last because DrawPage finds the labels and lists by their IDs and fills
    // only those that exist.
    DrawPage();
    ShowAllControls(true);
    if (bChoosing)
        SetFocus(NameEdit());
    return true;
}

void CPopupScenario::OnDestroy()
{
    // The arrows go first: the one under the pointer redraws with its face as it is let go.
    CGamePopup::OnDestroy();
    m_Archive.Close();
    m_pArrowFaces.reset();
}

// Redraws everything that depends on the scenario; it is called once on opening and after each
// page turn. A missing control or picture is skipped and the rest is still filled in.
void CPopupScenario::DrawPage()
{
    const SCENARIORECORD* pRecord = GetScenario(m_byScenario);
    if (!pRecord)
        return;
    // The picture goes onto the background, over the last one.
    if (std::unique_ptr<CXSurface> pPicture{LoadArchiveBitmap(&m_Archive, pRecord->pszPicture, false)};
        pPicture && pPicture->m_pSurface && m_pBackground && m_pBackground->m_pSurface) {
        // The whole picture is copied into the background at its own size, and just that rectangle
        // is then restored on the screen.
        const plat::Rect rc{0, 0, pPicture->GetWidth(), pPicture->GetHeight()};
        m_pBackground->m_pSurface->bltFast(kPictureX, kPictureY, *pPicture->m_pSurface, &rc, plat::BLTFAST_WAIT);
        RestoreBackground(kPictureX, kPictureY, pPicture->GetWidth(), pPicture->GetHeight());
    }

    // A copy is taken so that the bankrupt club's text can be changed: its first "%s" is replaced
    // by the formatted 15,000,000. A text without that mark stays as it is.
    std::string description = GetTableTextOrEmpty(kDescriptionTable, pRecord->byTextItem);
    if (m_byScenario == kBankruptScenario)
        if (const size_t nAt = description.find("%s"); nAt != std::string::npos)
            description.replace(nAt, 2, FormatMoney(kBankruptTarget, 0, 0, MONEY_AS_STORED, 0, 1));
    popup_look::SetListText(dynamic_cast<CXListBox*>(FindControl(ID_DESCRIPTION)), description.c_str());
    // The text kind picks the table and the scenario picks the item in it, so all three texts of a
    // scenario share one item number.
    const int nTextTable = m_byTextKind == TEXT_FAILED     ? kFailedTable
                           : m_byTextKind == TEXT_ACHIEVED ? kAchievedTable
                                                           : kIntroductionTable;
    popup_look::SetListText(dynamic_cast<CXListBox*>(FindControl(ID_OUTCOME_TEXT)),
                            GetTableTextOrEmpty(nTextTable, pRecord->byTextItem));

    // The shadowed title reaches a pixel past its label: the last one goes whole.
    RestoreBackground(88, 8, kWidth - 134 + 2, 18 + 2);
    if (CXStatic* pTitle = Label(*this, ID_TITLE))
        pTitle->SetText("%s", GetTableTextOrEmpty(kTitleTable, pRecord->byTextItem));
    // The index counts from 0 and the display from 1: scenario 0 shows as 1/8 and scenario 7 as
    // 8/8.
    if (CXStatic* pNumber = Label(*this, ID_NUMBER))
        pNumber->SetText("%d/%d", m_byScenario + 1, kScenarios);
    if (CXStatic* pSetter = Label(*this, ID_GOAL_SETTER))
        pSetter->SetText("%s", GetTableTextOrEmpty(kGoalSetterTable, pRecord->byGoalItem));
    if (CXStatic* pMoney = Label(*this, ID_MONEY))
        pMoney->SetText("%s", FormatMoney(pRecord->nMoney, 0, 0, MONEY_AS_STORED, 0, 1));
    if (CXStatic* pTime = Label(*this, ID_GOAL_TIME)) {
        // The table's text serves as a format only for kind 1 and only when it holds "%d"; the
        // last record, with value 3, puts 3 there. Other texts go through "%s", so a percent sign
        // in them is not read as a format.
        const std::string format = GetTableTextOrEmpty(kGoalTimeTable, pRecord->byGoalKind);
        if (pRecord->byGoalKind == 1 && format.find("%d") != std::string::npos)
            pTime->SetText(format.c_str(), pRecord->byGoalValue);
        else
            pTime->SetText("%s", format.c_str());
    }
}

void CPopupScenario::OnClicked(uint32_t dwID)
{
    CGamePopup::OnClicked(dwID);
    switch (dwID) {
    case ID_PREVIOUS:
        // Paging stops at both ends instead of wrapping. The test also guards the unsigned index:
        // one step below 0 would make it 255.
        if (IsChoosing() && m_byScenario > 0) {
            --m_byScenario;
            DrawPage();
        }
        break;
    case ID_NEXT:
        // The last page is index 7, so the next arrow does nothing there.
        if (IsChoosing() && m_byScenario < kScenarios - 1) {
            ++m_byScenario;
            DrawPage();
        }
        break;
    case ID_NAME:
    case kOkButtonID:
        // When choosing, the name edit's ID confirms just as OK does. When showing, that ID
        // belongs to a label and is passed over, and only OK closes.
        if (IsChoosing()) {
            Confirm();
            return;
        }
        if (dwID != kOkButtonID)
            break;
        m_dwResultID = kOkButtonID;
        Close();
        break;
    case kCancelButtonID:
        // No result is set on this path, so a cancel does not look like a confirmation.
        Close();
        break;
    default:
        break;
    }
}

// Turns the page shown into a new game in a fixed order: check the name, load the world, find a
// country, create the manager, give him the scenario, then close. Every early return comes before
// the result is set.
void CPopupScenario::Confirm()
{
    // Only a manager made here confirms the popup.
    m_dwResultID = 0;
    m_bCreated = false;
    CXEdit* pEdit = NameEdit();
    const std::string name = CPopupSelectPlayer::TrimName(pEdit ? pEdit->Text() : "");
    // An empty name ends the attempt before a world is loaded, so the game in memory is untouched
    // and the player can go on typing.
    if (name.empty() || !IsOnStack())
        return;
    CGame* pGame = GetRunningGame();
    // The sinking ship starts in a world of its own, half a season on; every
    // other scenario from the starting world, which the game's own set-up
    // then shapes.
    const bool bOwnWorld = m_byScenario == kSinkingShipScenario;
    // A missing game and a failed load are handled alike: the reason is kept for GetRefusal and
    // logged, and the popup stays open.
    if (!pGame || !(bOwnWorld ? pGame->LoadScenarioWorld(kSinkingShipWorld) : pGame->LoadStartingWorld())) {
        m_pszRefusal = bOwnWorld ? "the scenario's world could not be loaded" : "the starting world could not be loaded";
        DebugLog(0, "[CPopupScenario] %s", m_pszRefusal);
        return;
    }
    // The database is fetched after the load, since the manager must be created in the world just
    // loaded.
    CDatabaseHandler* pDatabase = pGame->GetDatabase();
    const auto byNation = static_cast<uint8_t>(popup_look::SelectedValue(NationalityBox(), 1));
    // A nation without a league of its own plays in the first country.
    ID_COUNTRY idCountry = pDatabase->GetCountryFromID(byNation) ? byNation : ID_COUNTRY(0);
    // An ID of 0 means that the chosen nation has no country here. The loop takes the first
    // country and stops; with no countries at all the ID stays 0.
    if (!idCountry)
        for (const CCountryDatabase* pCountry : pDatabase->GetCountries().Items<CCountryDatabase>()) {
            idCountry = pCountry->GetID();
            break;
        }
    // The chosen nationality is passed unchanged, even when idCountry had to fall back to another
    // country.
    CSaveGame* pHuman = CSaveGame::CreateNewHuman(*pDatabase, 0, name.c_str(), byNation, idCountry);
    if (!pHuman) {
        m_pszRefusal = "the manager could not be created";
        DebugLog(0, "[CPopupScenario] %s (%s)", m_pszRefusal, name.c_str());
        return;
    }
    // The scenario's number goes in with the seasons its goal allows: scenario 3 gives 2, scenario
    // 0 gives 1.
    pHuman->SetScenario(m_byScenario, GoalSeasons(kScenarioTable[m_byScenario]));
    m_bCreated = true;
    // The screen history is dropped only once the manager exists; the failures above leave it
    // alone.
    pGame->GetScreenHistory().ClearScreenHistory();
    m_dwResultID = kOkButtonID;
    Close();
}
