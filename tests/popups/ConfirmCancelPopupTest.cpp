// The confirm and cancel pair of the bank forms, the game settings and the
// booking popups: what closes them, when the popup is asked to take the
// entry, and the result their owner reads when they close. An owner books
// or stores on 884 alone, so a refused entry must not leave 884 behind for
// an Escape that follows.
#include "PopupGame.h"

#include "popups/CConfirmCancelPopup.h"
#include "popups/PopupLook.h"

#include "platform/Font.h"
#include "platform/Messages.h"
#include "shell/CGame.h"
#include "xframework/CXButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <variant>
#include <vector>

namespace {

using namespace popups_test;

class AnsweredPopup : public CConfirmCancelPopup {
public:
    AnsweredPopup() { SetPopupRect(200, 150, 300, 200); }
    void ConstructScreen() override { DrawCaptionFrame(-1); }
    bool OnInitDialog() override
    {
        ConstructScreen();
        CGamePopup::OnInitDialog();
        popup_look::AddAnswerButtons(*this);
        ShowAllControls(true);
        return true;
    }

    bool bAccepts = true;
    int nConfirms = 0;

private:
    bool Confirm() override
    {
        ++nConfirms;
        return bAccepts;
    }
};

struct Click {
    uint32_t dwID;
};
struct Key {
    uint32_t key;
};
using Step = std::variant<Click, Key>;

struct Case {
    const char* pszName;
    bool bOpen;
    bool bAccepts;
    std::vector<Step> steps;
    int nConfirms;
    bool bStillOpen;
    uint32_t dwResult;
};

class ConfirmCancelPopup : public PopupGame {};

TEST_F(ConfirmCancelPopup, ClosesAndAnswersByButtonAndKey)
{
    constexpr uint32_t kOk = CGamePopup::kOkButtonID, kCancel = CGamePopup::kCancelButtonID;
    const Case cases[] = {
        {"cancel", true, true, {Click{kCancel}}, 0, false, kCancel},
        {"confirm taken", true, true, {Click{kOk}}, 1, false, kOk},
        {"Return presses confirm", true, true, {Key{plat::VK_RETURN}}, 1, false, kOk},
        {"confirm refused", true, false, {Click{kOk}}, 1, true, 0},
        {"refused, then Escape", true, false, {Click{kOk}, Key{plat::VK_ESCAPE}}, 1, false, 0},
        {"refused, then cancel", true, false, {Click{kOk}, Click{kCancel}}, 1, false, kCancel},
        {"refused, then taken", true, false, {Click{kOk}, Click{kOk}}, 2, false, kOk},
        {"another control", true, true, {Click{4242}}, 0, true, 4242},
        {"confirm while closed", false, true, {Click{kOk}}, 0, false, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        AnsweredPopup popup;
        popup.bAccepts = c.bAccepts;
        if (c.bOpen) {
            ASSERT_TRUE(popup.Open());
        }
        for (const Step& step : c.steps) {
            if (const auto* pClick = std::get_if<Click>(&step))
                popup.OnClicked(pClick->dwID);
            else
                popup.OnKeyUp(std::get<Key>(step).key, 1, 0);
            // A second confirm after a refusal is accepted.
            popup.bAccepts = true;
        }
        EXPECT_EQ(popup.nConfirms, c.nConfirms);
        EXPECT_EQ(popup.IsOnStack(), c.bStillOpen);
        EXPECT_EQ(popup.m_dwResultID, c.dwResult);
        if (c.bOpen && !c.bStillOpen) {
            EXPECT_NE(std::find(m_screen.ended.begin(), m_screen.ended.end(), &popup), m_screen.ended.end())
                << "the owner hears the popup closed";
        }
        if (popup.IsOnStack())
            popup.Close();
        m_screen.ended.clear();
    }
}

TEST_F(ConfirmCancelPopup, AnAnswerCaptionTooWideForItsButtonTakesTheSmallerFace)
{
    // The captions as a language may give them: each stands clear of its
    // button's edges, in the usual face while it can.
    static const char* s_pszCaption = nullptr;
    const ControlCaptionLookup pfnGameCaptions = g_pfnControlCaptionText;
    g_pfnControlCaptionText = [](uint32_t dwID) { return dwID == CGamePopup::kCancelButtonID ? s_pszCaption : "OK"; };
    // The five languages' words, as the game holds them (one byte a letter).
    for (const char* pszCaption : {"Cancel", "Annuler", "Zur\374ck", "Annulla", "Anular"}) {
        s_pszCaption = pszCaption;
        AnsweredPopup popup;
        ASSERT_TRUE(popup.Open());
        const auto* pCancel = dynamic_cast<const CXButton*>(popup.FindControl(CGamePopup::kCancelButtonID));
        ASSERT_NE(pCancel, nullptr);
        ASSERT_STREQ(pCancel->Caption(), pszCaption);
        const auto width = [&](const plat::Font* pFont) {
            return pFont->textWidth(pszCaption, static_cast<int>(std::strlen(pszCaption)));
        };
        const bool bFitsUsual = width(g_hSmallFont) <= pCancel->Width() - 4;
        EXPECT_EQ(pCancel->m_hFont, bFitsUsual ? g_hSmallFont : g_hTinyFont) << pszCaption;
        EXPECT_LE(width(pCancel->m_hFont), pCancel->Width() - 4) << pszCaption << " stands clear of the edges";
        popup.Close();
    }
    g_pfnControlCaptionText = pfnGameCaptions;
    // The French word is the one that reached the edge.
    EXPECT_GT(g_hSmallFont->textWidth("Annuler", 7), 44 - 4);
    EXPECT_LE(g_hSmallFont->textWidth("Cancel", 6), 44 - 4) << "the English word keeps the usual face";
}

}  // namespace
