// The popups that set a new game up and change the options, driven as their
// controls report to them: the names typed for the managers, the game
// settings and the options, each kept only on confirmation.
#include "GameOnScreen.h"
#include "PopupTabs.h"

#include "popups/CPopupGameSettings.h"
#include "popups/CPopupOptions.h"
#include "popups/CPopupSelectPlayer.h"
#include "shell/CGameClient.h"
#include "shell/CGameNavigationBar.h"
#include "shell/COptions.h"
#include "shell/CScreenRegistry.h"
#include "shell/CTableText.h"
#include "shell/ScreenIDs.h"

#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CHumanSlots.h"
#include "xframework/CXButton.h"
#include "xframework/CXComboBox.h"
#include "xframework/CXEdit.h"
#include "xframework/CXListBox.h"
#include "xframework/CXSlider.h"
#include "xframework/CXStatic.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Puts values into the popups' controls, calls the handlers those controls would call, and reads
// the outcome from the game database, the live options and the stored options. Opening the manager
// popup loads the starting world afresh, so managers and settings from an earlier opening are
// gone; the game settings popup is opened from it and changes that same world. The tests leave a
// popup through its OK id, which keeps the changes, or through 883, which drops them. The small
// screen class only supplies the startup screen's number for the fixture.
class BareStart : public CGameClient {
public:
    BareStart() { m_wScreenID = SCREEN_STARTUP; }
};

class NewGamePopups : public GameOnScreen {
protected:
    // The member is built after the base class, so the base's constructor may keep a reference to
    // the screen but must not use it yet.
    NewGamePopups() : GameOnScreen(m_start) {}

    CPopupSelectPlayer& SelectPlayer()
    {
        // This is the game's registered object, not a fresh one, so the tests also cover opening
        // the same popup again.
        return *dynamic_cast<CPopupSelectPlayer*>(GetPopupObject(SCREEN_SELECT_PLAYER_POPUP));
    }
    CPopupOptions& Options() { return *dynamic_cast<CPopupOptions*>(GetPopupObject(SCREEN_OPTIONS_POPUP)); }
    static std::string Stored(const char* pszName)
    {
        // Reads the stored value and not the live options, which shows whether a change was really
        // written. A value that is not there gives "(missing)", so it cannot be mistaken for an
        // empty one.
        auto pKey = GetRegistryKey(COptions::kOptionsKey);
        char szValue[255] = {};
        return GetRegistryString(*pKey, pszName, szValue) ? szValue : "(missing)";
    }
    // Picks the row by the value attached to it, so the order of the rows does not matter. A
    // failed assertion leaves only this helper, and the calling test runs on.
    static void Choose(CXPopup& popup, uint32_t dwBox, uint32_t dwValue)
    {
        auto* pBox = dynamic_cast<CXComboBox*>(popup.FindControl(dwBox));
        ASSERT_NE(pBox, nullptr);
        ASSERT_GE(pBox->FindItemData(dwValue), 0);
        pBox->SetCurSel(pBox->FindItemData(dwValue));
    }
    static bool IsOkDisabled(CXPopup& popup)
    {
        auto* pOk = dynamic_cast<CXButton*>(popup.FindControl(CGamePopup::kOkButtonID));
        // A popup without an OK button counts as one that cannot be confirmed.
        return !pOk || pOk->m_bDisabled;
    }

    BareStart m_start;
};

// A starting world in which one player's last name points into the middle of
// a name: the game refuses it, and the player is told why in a notice.
TEST_F(NewGamePopups, AStartingWorldWithANameOffTheDictionaryIsRefusedAndTold)
{
    ASSERT_TRUE(m_game.LoadStartingWorld()) << m_game.GetFileError();
    CDatabaseHandler& database = *m_game.GetDatabase();
    const LPITEMPLAYERINFORMATION pEntry = database.Identifiers().GetPlayerInformation(1);
    ASSERT_TRUE(pEntry && pEntry->pPlayer);
    CPlayerDatabase& player = *pEntry->pPlayer;
    // The name needs at least two characters, so that one step further on is still inside it and
    // not at its end.
    ASSERT_GT(std::char_traits<char>::length(player.m_pszLastName), 1u);
    // Only the last name's offset moves: a name stored as "Smith" would now be read from "mith",
    // which is not where a dictionary entry begins.
    player.SetNameOffsets(player.m_dwFirstNameOffset, player.m_dwLastNameOffset + 1);
    // The folder's Data.bin is a link to the shared tree: the damaged world replaces the link.
    std::filesystem::remove("Data/Data.bin");
    FILE* pFile = std::fopen("Data/Data.bin", "wb");
    ASSERT_NE(pFile, nullptr);
    // The result is kept and checked after the file is closed, because a failed assertion would
    // leave the test with the file still open.
    const bool bSaved = database.Save(pFile);
    std::fclose(pFile);
    ASSERT_TRUE(bSaved);

    CPopupSelectPlayer& popup = SelectPlayer();
    // The opening itself succeeds even though the world is refused; the notice then lies over the
    // popup.
    ASSERT_TRUE(popup.Open());
    CGameMessageBox* pBox = GetGameMessageBox();
    ASSERT_NE(pBox, nullptr);
    ASSERT_TRUE(pBox->IsOnStack());
    EXPECT_EQ(pBox->GetText(), "The game was not loaded: Data.bin does not match the name dictionaries in Names: 1 of "
                               "its people's names are not in them");
    EXPECT_FALSE(popup.IsWorldLoaded());
    // The world loaded at the start of the test must be gone too, not left in place behind the
    // refusal.
    EXPECT_FALSE(database.IsDatabaseLoaded());
    pBox->Close();
    auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT));
    ASSERT_NE(pEdit, nullptr);
    // SetText takes a format, so the name is passed as an argument and a percent sign in it would
    // do no harm.
    pEdit->SetText("%s", "Ada Lovell");
    popup.OnEditChange(pEdit);
    EXPECT_TRUE(IsOkDisabled(popup));
    // The handler is called although the button is disabled, so the refusal has to hold in the
    // handler as well.
    popup.OnClicked(CGamePopup::kOkButtonID);
    EXPECT_TRUE(popup.IsOnStack()) << "no game begins from the refused world";
    EXPECT_EQ(database.Humans().GetCount(), 0);
}

TEST_F(NewGamePopups, ManagersAreMadeFromTheFilledNamesInTheirOrder)
{
    using Names = std::vector<std::pair<std::string, std::string>>;
    // Outer spaces are dropped and the first space inside a name divides it: "Ada Byron Lovell"
    // gives "Ada" and "Byron Lovell". A single word becomes the last name, so "Pele  " gives an
    // empty first name and "Pele". Fields that are empty or hold only spaces make no manager.
    const struct {
        const char* typed[CPopupSelectPlayer::kPlayers];
        Names expected;  // first name, last name of the managers made
    } cases[] = {
        {{"Ada Lovell", "", "  Bo Kerr", ""}, {{"Ada", "Lovell"}, {"Bo", "Kerr"}}},
        {{"Pele  ", "   ", "", "Ada Byron Lovell"}, {{"", "Pele"}, {"Ada", "Byron Lovell"}}},
        {{"", "    ", "", ""}, {}},
    };
    CPopupSelectPlayer& popup = SelectPlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed[0]) + "|" + c.typed[1] + "|" + c.typed[2] + "|" + c.typed[3]);
        ASSERT_TRUE(popup.Open());
        ASSERT_TRUE(popup.IsWorldLoaded());
        CDatabaseHandler* pDatabase = m_game.GetDatabase();
        ASSERT_EQ(pDatabase->Humans().GetCount(), 0) << "each opening starts from the starting world";
        // With nothing typed yet, there is nothing to confirm.
        EXPECT_TRUE(IsOkDisabled(popup));
        for (int i = 0; i < CPopupSelectPlayer::kPlayers; ++i) {
            auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT + i));
            ASSERT_NE(pEdit, nullptr);
            pEdit->SetText("%s", c.typed[i]);
            // The test reports each edit as the control would on typing; the state of the OK
            // button is checked after the last one.
            popup.OnEditChange(pEdit);
        }
        EXPECT_EQ(IsOkDisabled(popup), c.expected.empty());
        popup.OnClicked(CGamePopup::kOkButtonID);
        EXPECT_EQ(popup.IsOnStack(), c.expected.empty()) << "a confirmation without a name does nothing";
        ASSERT_EQ(pDatabase->Humans().GetCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The index counts managers made, not name fields: in the first case "Bo Kerr" stands
            // in the third field but fills slot 1.
            const CSaveGame* pHuman = pDatabase->GetHumanSlot(static_cast<int>(i));
            ASSERT_NE(pHuman, nullptr) << "the managers fill the first slots";
            const CManagerDatabase* pManager = pDatabase->GetManagerFromID(pHuman->GetManagerID());
            ASSERT_NE(pManager, nullptr);
            EXPECT_EQ(pManager->m_pszFirstName, c.expected[i].first);
            EXPECT_EQ(pManager->m_pszLastName, c.expected[i].second);
            // Managers begin without a club.
            EXPECT_EQ(pHuman->GetClub(), nullptr);
        }
        // Only the case without names is still open here; it is cancelled so that the next round
        // opens a closed popup.
        if (popup.IsOnStack())
            popup.OnClicked(883);
        EXPECT_FALSE(popup.IsOnStack());
    }
}

TEST_F(NewGamePopups, ANameStopsAtTheLengthTheEditTakes)
{
    CPopupSelectPlayer& popup = SelectPlayer();
    ASSERT_TRUE(popup.Open());
    auto* pEdit = dynamic_cast<CXEdit*>(popup.FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT));
    ASSERT_NE(pEdit, nullptr);
    // Typed characters go to the control with the focus, so the field needs it before the first
    // one.
    popup.SetFocus(pEdit);
    EXPECT_EQ(popup.GetNameNote(), "");
    // Typed one character at a time: of the 24 characters the first 18 stay, and the note appears
    // because the rest did not fit.
    for (char c : std::string("Maximilianthelongestname"))
        popup.OnChar(static_cast<uint8_t>(c), 1, 0);
    EXPECT_EQ(std::string(pEdit->Text()), "Maximilianthelonge");
    EXPECT_EQ(popup.GetNameNote(), "A name holds at most 18 characters") << "the cut is not silent";
    popup.OnClicked(CGamePopup::kOkButtonID);
    ASSERT_EQ(m_game.GetDatabase()->Humans().GetCount(), 1);
    const CManagerDatabase* pManager =
        m_game.GetDatabase()->GetManagerFromID(m_game.GetDatabase()->GetHumanSlot(0)->GetManagerID());
    ASSERT_NE(pManager, nullptr);
    // The name has no space, so all of it lands in the last name.
    EXPECT_EQ(std::string(pManager->m_pszLastName), "Maximilianthelonge");
}

TEST_F(NewGamePopups, EachNationStandsOnItsNameFieldsLine)
{
    CPopupSelectPlayer& popup = SelectPlayer();
    ASSERT_TRUE(popup.Open());
    for (int i = 0; i < CPopupSelectPlayer::kPlayers; ++i) {
        // The ids of the name fields and of the nation boxes each run on by one per row, so the
        // same index gives the two controls of one line.
        const CXControl* pEdit = popup.FindControl(CPopupSelectPlayer::ID_FIRST_NAME_EDIT + i);
        const CXControl* pNation = popup.FindControl(CPopupSelectPlayer::ID_FIRST_NATIONALITY + i);
        ASSERT_NE(pEdit, nullptr);
        ASSERT_NE(pNation, nullptr);
        // The drop-down's closed row is 16 high; it ends where the field ends.
        EXPECT_EQ(pNation->m_nTop + 16, pEdit->m_nBottom) << "row " << i;
    }
    popup.OnClicked(883);
}

TEST_F(NewGamePopups, GameSettingsAreKeptOnlyOnConfirmation)
{
    CPopupSelectPlayer& select = SelectPlayer();
    ASSERT_TRUE(select.Open());
    CDatabaseHandler* pDatabase = m_game.GetDatabase();
    // Setting 0 is the value that the length box changes; it starts at 5, so the choice of 15
    // below can be told from it.
    ASSERT_EQ(pDatabase->GetGameSetting(0), 5) << "an opening starts from the default settings";
    const uint8_t byCurrency = m_game.GetOptions().m_nCurrency;
    const std::string stored = Stored("Currency");
    // The currency chosen below is 5, so the starting one must differ, or a change could not be
    // seen.
    ASSERT_NE(byCurrency, 5);
    // The cancelled round comes first and must leave everything as it was, so the confirmed round
    // starts from the same values.
    for (bool bConfirm : {false, true}) {
        SCOPED_TRACE(bConfirm ? "confirmed" : "cancelled");
        // The settings popup opens over the manager popup and is therefore found as the topmost
        // one.
        select.OnClicked(CPopupSelectPlayer::ID_SETTINGS);
        auto* pSettings = dynamic_cast<CPopupGameSettings*>(CXPopup::TopPopup());
        ASSERT_NE(pSettings, nullptr);
        Choose(*pSettings, CPopupGameSettings::ID_LENGTH, 15);
        Choose(*pSettings, CPopupGameSettings::ID_CURRENCY, 5);
        EXPECT_EQ(pDatabase->GetGameSetting(0), 5) << "nothing changes before the confirmation";
        pSettings->OnClicked(bConfirm ? CGamePopup::kOkButtonID : 883);
        EXPECT_FALSE(pSettings->IsOnStack());
        EXPECT_EQ(pDatabase->GetGameSetting(0), bConfirm ? 15 : 5);
        // The length belongs to the game's database, but the currency is an option: it must change
        // in the live options and in the stored value together.
        EXPECT_EQ(m_game.GetOptions().m_nCurrency, bConfirm ? 5 : byCurrency);
        EXPECT_EQ(Stored("Currency"), bConfirm ? "5" : stored);
    }
}

TEST_F(NewGamePopups, OptionsAreKeptOnlyOnConfirmationAndSurviveARestart)
{
    CPopupOptions& popup = Options();
    for (bool bConfirm : {false, true}) {
        SCOPED_TRACE(bConfirm ? "confirmed" : "cancelled");
        // A copy, not a reference, because a confirmation changes the live values it is later
        // compared with.
        const OptionValues before = m_game.GetOptions().Values();
        const std::string storedDelay = Stored("ToolTipsDelay");
        // The test sets the delay to 3 and the volume to 0, so neither may start there. In the
        // second round this also shows that the cancelled one changed nothing.
        ASSERT_NE(before.m_nToolTipsDelay, 3);
        ASSERT_NE(before.m_wCommentaryVolume, 0);
        ASSERT_TRUE(popup.Open());
        EXPECT_EQ(popup.GetPage(), CPopupOptions::PAGE_GAME);
        const std::initializer_list<uint32_t> tabs = {CPopupOptions::ID_GAME_PAGE, CPopupOptions::ID_SOUND_PAGE,
                                                      CPopupOptions::ID_DISPLAY_PAGE};
        ExpectTabOpen(popup, tabs, CPopupOptions::ID_GAME_PAGE);
        Choose(popup, CPopupOptions::ID_TOOLTIPS, 3);
        popup.OnClicked(CPopupOptions::ID_DISPLAY_PAGE);
        EXPECT_EQ(popup.GetPage(), CPopupOptions::PAGE_DISPLAY);
        ExpectTabOpen(popup, tabs, CPopupOptions::ID_DISPLAY_PAGE);
        auto* pHighlights = dynamic_cast<CXListBox*>(popup.FindControl(CPopupOptions::ID_HIGHLIGHTS_LIST));
        ASSERT_NE(pHighlights, nullptr);
        pHighlights->SetSelection(4);
        popup.OnClicked(CPopupOptions::ID_HIGHLIGHTS_LIST);
        // The click flips the flag of the selected row, 1 to 0 or 0 to 1, in the popup's working
        // copy.
        EXPECT_EQ(popup.GetCopy().m_MatchHighlightFlags[4], before.m_MatchHighlightFlags[4] ? 0 : 1);
        // A click below the rows changes nothing.
        popup.OnClicked(CPopupOptions::ID_HIGHLIGHTS_LIST);
        EXPECT_EQ(popup.GetCopy().m_MatchHighlightFlags[4], before.m_MatchHighlightFlags[4] ? 0 : 1);
        popup.OnClicked(CPopupOptions::ID_SOUND_PAGE);
        ExpectTabOpen(popup, tabs, CPopupOptions::ID_SOUND_PAGE);
        auto* pCommentary = dynamic_cast<CXSlider*>(popup.FindControl(CPopupOptions::ID_COMMENTARY));
        auto* pTest = dynamic_cast<CXButton*>(popup.FindControl(CPopupOptions::ID_TEST_COMMENTARY));
        ASSERT_NE(pCommentary, nullptr);
        ASSERT_NE(pTest, nullptr);
        EXPECT_FALSE(pTest->m_bDisabled);
        pCommentary->SetPos(0);
        // The end of the scroll is reported by hand after the slider is moved; the test button's
        // state is checked after that.
        popup.OnEndScroll(CPopupOptions::ID_COMMENTARY);
        EXPECT_TRUE(pTest->m_bDisabled) << "nothing to hear at volume 0";
        EXPECT_EQ(m_game.GetOptions().m_nToolTipsDelay, before.m_nToolTipsDelay) << "the live options wait";

        popup.OnClicked(bConfirm ? CGamePopup::kOkButtonID : 883);
        EXPECT_FALSE(popup.IsOnStack());
        const OptionValues& after = m_game.GetOptions().Values();
        // A second options object that loads from the store takes the part of a restarted game, so
        // it sees only what was written.
        COptions restarted;
        restarted.LoadOptions(false);
        if (bConfirm) {
            EXPECT_EQ(after.m_nToolTipsDelay, 3);
            EXPECT_EQ(after.m_wCommentaryVolume, 0);
            // The flag's starting value is not fixed, so the check is that it differs from before,
            // not that it has a certain value.
            EXPECT_NE(after.m_MatchHighlightFlags[4], before.m_MatchHighlightFlags[4]);
            EXPECT_EQ(restarted.m_nToolTipsDelay, 3);
            EXPECT_EQ(restarted.m_wCommentaryVolume, 0);
            EXPECT_EQ(restarted.m_MatchHighlightFlags[4], after.m_MatchHighlightFlags[4]);
        } else {
            EXPECT_EQ(after.m_nToolTipsDelay, before.m_nToolTipsDelay);
            EXPECT_EQ(after.m_wCommentaryVolume, before.m_wCommentaryVolume);
            EXPECT_EQ(after.m_MatchHighlightFlags[4], before.m_MatchHighlightFlags[4]);
            // A cancelled popup must leave the store alone as well as the live options.
            EXPECT_EQ(Stored("ToolTipsDelay"), storedDelay);
            EXPECT_EQ(restarted.m_wCommentaryVolume, before.m_wCommentaryVolume);
        }
    }
}

TEST_F(NewGamePopups, TheOptionsGamePageNamesTheAssistantWhoPicksTheTeamBeforeEveryMatch)
{
    // The note's lines, read in order, hold the whole text; they show on the
    // game page alone.
    CPopupOptions& popup = Options();
    ASSERT_TRUE(popup.Open());
    // Joins the note's visible, non-empty lines with single spaces, reading the controls anew on
    // each call. A word lost in the wrapping or a line out of order makes the result differ from
    // the full text, and on a page that hides the lines it is empty.
    auto noteShown = [&] {
        std::string shown;
        for (uint32_t i = 0; i < static_cast<uint32_t>(CPopupOptions::kAssistantNoteLines); ++i) {
            const auto* pLine = dynamic_cast<const CXStatic*>(popup.FindControl(CPopupOptions::ID_ASSISTANT_NOTE + i));
            if (pLine && pLine->m_bVisible && *pLine->Text())
                shown += (shown.empty() ? "" : " ") + std::string(pLine->Text());
        }
        return shown;
    };
    const std::string note = GetTableTextOrEmpty(95, 451);
    // An empty text would match a popup that shows no note at all.
    ASSERT_FALSE(note.empty());
    EXPECT_EQ(noteShown(), note);
    popup.OnClicked(CPopupOptions::ID_SOUND_PAGE);
    EXPECT_EQ(noteShown(), "");
    // Going back to the first page must bring the lines back, so hiding them may not clear their
    // text for good.
    popup.OnClicked(CPopupOptions::ID_GAME_PAGE);
    EXPECT_EQ(noteShown(), note);
    popup.OnClicked(883);
}

}  // namespace
