#include "platform/Surface.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// 256 x 256 holds every 16-bit pixel value once.
constexpr int kWindowSide = 256;

// The first pixel where two pictures differ, told; empty when none does.
std::string FirstDifference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected)
{
    for (size_t i = 0; i < shown.size() && i < expected.size(); ++i)
        if (shown[i] != expected[i]) {
            char szText[96];
            std::snprintf(szText, sizeof(szText), "at %zu,%zu shown %08X, expected %08X", i % kWindowSide, i / kWindowSide,
                          shown[i], expected[i]);
            return szText;
        }
    return shown.size() == expected.size() ? "" : "sizes differ";
}

class WindowPresent : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pWindow.reset(plat::Window::create("Present", kWindowSide, kWindowSide));
        ASSERT_NE(m_pWindow, nullptr) << plat::Window::lastError();
        for (Uint32 id = 1; id < 256 && !m_pSdlWindow; ++id)
            m_pSdlWindow = SDL_GetWindowFromID(id);
        ASSERT_NE(m_pSdlWindow, nullptr);
        m_pRenderer = SDL_GetRenderer(m_pSdlWindow);
        ASSERT_NE(m_pRenderer, nullptr);
    }

    // What the window shows, as 32-bit ARGB.
    std::vector<uint32_t> Shown() const
    {
        std::vector<uint32_t> pixels(kWindowSide * kWindowSide);
        EXPECT_EQ(SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWindowSide * 4), 0)
            << SDL_GetError();
        return pixels;
    }

    // The frame as SDL's own conversion gives it, which the window showed
    // before it converted frames itself.
    static std::vector<uint32_t> Converted(const plat::Surface& frame)
    {
        std::vector<uint32_t> pixels(kWindowSide * kWindowSide);
        const Uint32 format =
            frame.format() == plat::PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
        EXPECT_EQ(SDL_ConvertPixels(kWindowSide, kWindowSide, format, frame.bytes(), frame.pitch(), SDL_PIXELFORMAT_ARGB8888,
                                    pixels.data(), kWindowSide * 4),
                  0);
        return pixels;
    }

    static void FillEveryValue(plat::Surface& frame)
    {
        for (int y = 0; y < kWindowSide; ++y)
            for (int x = 0; x < kWindowSide; ++x)
                frame.setPixel(x, y, static_cast<uint16_t>(y * kWindowSide + x));
    }

    // Draws over the window behind the frame's back.
    void Scribble() const
    {
        SDL_SetRenderDrawColor(m_pRenderer, 10, 200, 30, 255);
        SDL_RenderClear(m_pRenderer);
        SDL_RenderPresent(m_pRenderer);
    }

    std::unique_ptr<plat::Window> m_pWindow;
    SDL_Window* m_pSdlWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
};

TEST_F(WindowPresent, ShowsEveryPixelValueAsABlitWouldInBothFormats)
{
    for (const plat::PixelFormat format : {plat::PixelFormat::Rgb565, plat::PixelFormat::Rgb555}) {
        plat::Surface frame(kWindowSide, kWindowSide, format);
        FillEveryValue(frame);
        ASSERT_TRUE(m_pWindow->present(frame));
        EXPECT_EQ(FirstDifference(Shown(), Converted(frame)), "") << static_cast<int>(format);
    }
}

TEST_F(WindowPresent, SendsChangedRowsAndLeavesAnUnchangedFrameUntilTheWindowIsExposed)
{
    plat::Surface frame(kWindowSide, kWindowSide);
    FillEveryValue(frame);
    ASSERT_TRUE(m_pWindow->present(frame));

    // A few rows in the middle, the first and the last row change.
    for (const int y : {0, 100, 101, 102, kWindowSide - 1})
        for (int x = 0; x < kWindowSide; ++x)
            frame.setPixel(x, y, static_cast<uint16_t>(frame.pixel(x, y) ^ 0x5A5A));
    ASSERT_TRUE(m_pWindow->present(frame));
    EXPECT_EQ(FirstDifference(Shown(), Converted(frame)), "");

    // The same frame again is not drawn: the scribble stays.
    Scribble();
    const std::vector<uint32_t> scribbled = Shown();
    ASSERT_TRUE(m_pWindow->present(frame));
    EXPECT_EQ(FirstDifference(Shown(), scribbled), "");

    // Once the window is exposed the frame is drawn whole again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(m_pSdlWindow);
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    while (plat::peekMessage()) {
        plat::Message message;
        ASSERT_TRUE(plat::getMessage(message));
    }
    ASSERT_TRUE(m_pWindow->present(frame));
    EXPECT_EQ(FirstDifference(Shown(), Converted(frame)), "");
}

}  // namespace
