// The script driver: what it accepts, and the input it makes of each command.
#include "shell/CScriptDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds script text to a CScriptDriver and examines the messages it posts. The fixture points the
// driver's post hook at Record, which appends to this shared list; Play parses a script and calls
// OnFrame with rising times until the driver has finished. Tests first compare the order of
// message kinds and then look into single entries by index. The refusal test stops at parsing, and
// the last test calls OnFrame itself to pin down the timing.
std::vector<plat::Message> g_Posted;

bool Record(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam)
{
    g_Posted.push_back({message, wParam, lParam});
    return true;
}

class ScriptDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is global and outlives the fixture, so messages of an earlier test would shift
        // the indexes the next one relies on.
        g_Posted.clear();
        m_driver.m_pfnPost = &Record;
    }
    // Parses and plays the whole script, one frame every 16 ms.
    void Play(const std::string& text)
    {
        std::string error;
        // A failed assertion here leaves only Play, not the calling test, so callers check the
        // number or kinds of messages before they index g_Posted.
        ASSERT_TRUE(m_driver.Parse(text, "t", error)) << error;
        // The bound on dwNow ends the loop after 6250 frames if a script never finishes; the
        // assertion below then reports it.
        for (uint32_t dwNow = 0; !m_driver.Finished() && dwNow < 100000; dwNow += 16)
            m_driver.OnFrame(dwNow, nullptr);
        ASSERT_TRUE(m_driver.Finished());
    }
    std::vector<uint32_t> Kinds() const
    {
        std::vector<uint32_t> out;
        for (const plat::Message& m : g_Posted)
            out.push_back(m.message);
        return out;
    }
    CScriptDriver m_driver;
};

TEST_F(ScriptDriver, RefusesWhatItCannotPlayWithTheLine)
{
    // Each script breaks one rule. Coordinates run from 0 to 799 and 0 to 599, so 800 and 600 are
    // already outside, and the last case shows that comment lines and blank lines count towards
    // the line number.
    const struct {
        const char* pszScript;
        const char* pszFault;
    } cases[] = {
        {"click 10 10\nhop 1", "t line 2: unknown command 'hop'"},
        {"click 800 10", "t line 1: the point 800,10 lies outside the 800 x 600 frame"},
        {"drag 1 1 5", "t line 1: drag takes X1 Y1 X2 Y2"},
        {"rdrag 1 1", "t line 1: rdrag takes X1 Y1 X2 Y2"},
        {"click 1 2 3", "t line 1: click takes X and Y"},
        {"key F13", "t line 1: key takes one key"},
        {"key Space", "t line 1: key takes one key"},
        {"wait -5", "t line 1: wait takes a number of milliseconds"},
        {"wheel 10 10 0", "t line 1: wheel takes X, Y and a number of notches"},
        {"wheel 10 10", "t line 1: wheel takes X, Y and a number of notches"},
        {"wheel 10 10 51", "t line 1: wheel takes X, Y and a number of notches"},
        {"wheel 10 600 1", "t line 1: the point 10,600 lies outside the 800 x 600 frame"},
        {"# note\n\nshot", "t line 3: shot takes the name of a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszScript);
        std::string error;
        EXPECT_FALSE(m_driver.Parse(c.pszScript, "t", error));
        // Finding the text at position 0 makes this a prefix test: the driver may add more after
        // the listed words.
        EXPECT_EQ(error.rfind(c.pszFault, 0), 0u) << error;
        // A refused script must leave nothing to play, although the same driver is used for all
        // the cases.
        EXPECT_TRUE(m_driver.Finished());
    }
    std::string error;
    EXPECT_FALSE(m_driver.Load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(ScriptDriver, MouseCommandsBecomeTheDesktopsMessagesInFrameCoordinates)
{
    // The script mixes both kinds of line ending, and 799,599 is the last point the frame accepts.
    Play("dblclick 30 40\r\nrclick 799 599\ndrag 10 20 90 100\n");
    const std::vector<uint32_t> expected = {
        plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP, plat::WM_LBUTTONDBLCLK, plat::WM_LBUTTONUP,
        plat::WM_MOUSEMOVE, plat::WM_RBUTTONDOWN, plat::WM_RBUTTONUP,
        plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE,
        plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE, plat::WM_MOUSEMOVE,
        plat::WM_LBUTTONUP};
    ASSERT_EQ(Kinds(), expected);
    // Entries 0 to 4 belong to the double click, 5 to 7 to the right click and 8 to 18 to the
    // drag.
    EXPECT_EQ(g_Posted[3].lParam, plat::makeLParam(30, 40));
    EXPECT_EQ(g_Posted[6].lParam, plat::makeLParam(799, 599));
    // The drag holds the button on its way and ends on the target.
    EXPECT_EQ(g_Posted[10].wParam, plat::MK_LBUTTON);
    // The drag makes eight moves between press and release, entries 10 to 17, so the last move
    // already reaches the target before the button goes up.
    EXPECT_EQ(g_Posted[17].lParam, plat::makeLParam(90, 100));
    EXPECT_EQ(g_Posted[18].lParam, plat::makeLParam(90, 100));
}

TEST_F(ScriptDriver, TheWheelMovesThePointerThenTurnsNotchByNotch)
{
    // A count of -2 has to give two messages of one notch each, not a single message with a
    // doubled delta.
    Play("wheel 30 40 -2\nwheel 50 60 1\n");
    const std::vector<uint32_t> expected = {plat::WM_MOUSEMOVE, plat::WM_MOUSEWHEEL, plat::WM_MOUSEWHEEL,
                                            plat::WM_MOUSEMOVE, plat::WM_MOUSEWHEEL};
    ASSERT_EQ(Kinds(), expected);
    EXPECT_EQ(g_Posted[0].lParam, plat::makeLParam(30, 40));
    EXPECT_EQ(plat::wheelDelta(g_Posted[1].wParam), -plat::WHEEL_DELTA) << "towards the user";
    EXPECT_EQ(plat::wheelDelta(g_Posted[2].wParam), -plat::WHEEL_DELTA);
    EXPECT_EQ(g_Posted[3].lParam, plat::makeLParam(50, 60));
    EXPECT_EQ(plat::wheelDelta(g_Posted[4].wParam), plat::WHEEL_DELTA) << "away from the user";
}

TEST_F(ScriptDriver, ARightDragHoldsTheRightButtonOnItsWay)
{
    Play("rdrag 10 20 90 100\n");
    const std::vector<uint32_t> kinds = Kinds();
    // One move to the start, the press, eight moves and the release make 11 messages, so entries 2
    // to 9 are the ones that must carry the held button.
    ASSERT_EQ(kinds.size(), 11u);
    EXPECT_EQ(kinds[1], plat::WM_RBUTTONDOWN);
    EXPECT_EQ(kinds[10], plat::WM_RBUTTONUP);
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(g_Posted[i].wParam, plat::MK_RBUTTON) << i;
    EXPECT_EQ(g_Posted[10].lParam, plat::makeLParam(90, 100));
}

TEST_F(ScriptDriver, KeysAndTypedTextBecomeKeyAndCharacterMessages)
{
    // Letters and Escape give a character message between key down and key up, the arrow gives
    // none, and F10 uses the system key messages. Typed text gives characters alone; é must arrive
    // as the single code 0xE9, not as its two UTF-8 bytes.
    Play("key a\nkey Escape\nkey F10\nkey up\ntype Zé!\n");
    const std::vector<uint32_t> expected = {
        plat::WM_KEYDOWN,    plat::WM_CHAR,     plat::WM_KEYUP,   plat::WM_KEYDOWN, plat::WM_CHAR,
        plat::WM_KEYUP,      plat::WM_SYSKEYDOWN, plat::WM_SYSKEYUP, plat::WM_KEYDOWN, plat::WM_KEYUP,
        plat::WM_CHAR,       plat::WM_CHAR,     plat::WM_CHAR};
    ASSERT_EQ(Kinds(), expected);
    EXPECT_EQ(g_Posted[0].wParam, 'A');
    EXPECT_EQ(g_Posted[1].wParam, 'a');
    EXPECT_EQ(g_Posted[4].wParam, 27u);
    EXPECT_EQ(g_Posted[6].wParam, plat::VK_F10);
    EXPECT_EQ(g_Posted[8].wParam, plat::VK_UP);
    EXPECT_EQ(g_Posted[10].wParam, 'Z');
    EXPECT_EQ(g_Posted[11].wParam, 0xE9u);
    EXPECT_EQ(g_Posted[12].wParam, '!');
}

TEST_F(ScriptDriver, ACommandWaitsForItsTimeAndForTwoFramesAfterTheLastInput)
{
    std::string error;
    ASSERT_TRUE(m_driver.Parse("click 1 1\nwait 100\nclick 2 2\n", "t", error));
    m_driver.OnFrame(0, nullptr);
    EXPECT_EQ(g_Posted.size(), 3u);
    // The wait starts only after two frames have followed the click.
    m_driver.OnFrame(16, nullptr);
    m_driver.OnFrame(32, nullptr);
    m_driver.OnFrame(120, nullptr);
    EXPECT_EQ(g_Posted.size(), 3u);
    // The frames at 16 and 32 are the two that must follow the click, so the wait runs from 32 to
    // 132. Counted from the click it would have ended at 100, and the frame at 120 would already
    // have posted the second click.
    m_driver.OnFrame(132, nullptr);
    EXPECT_EQ(g_Posted.size(), 6u);
    EXPECT_TRUE(m_driver.Finished());
}

}  // namespace
