/*
 * Runs the program's one SDL window: it turns SDL events into a queue of Windows-style messages
 * and shows 16-bit frames scaled into the window. Events reach translateEvent from the peek, get
 * and wait functions, and it appends messages to g_queue, from which getMessage takes them. Posted
 * messages make a detour through SDL's own queue, which also wakes a waiting thread.
 * Window::create has to succeed first, as it starts SDL's video and registers the event types that
 * posting needs; the destructor undoes this. present uploads only the span of rows that changed,
 * and m_redraw, set by window events, forces a drawing even when none did.
 */
#include "platform/Window.h"

#include "platform/Font.h"
#include "platform/GlContext.h"
#include "platform/InstanceLock.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

namespace plat {

namespace {

// Set by create and cleared by the destructor; while it is set, create refuses a second window.
Window* g_window = nullptr;
// Not guarded by a lock: everything here that touches it must run on the thread that handles the
// events. Other threads go through postMessage.
std::deque<Message> g_queue;
Uint32 g_postEvent = 0;  // SDL event type of posted messages
Uint32 g_wakeEvent = 0;  // SDL event type that only wakes the queue
std::string g_lastError;
// Closing the last window makes SDL report both a window close and a quit. The first of them sets
// this flag and the other adds no second WM_CLOSE; only create clears it.
bool g_closeQueued = false;
// The last pointer position in frame coordinates, not window ones. Wheel messages and
// cursorPosition reuse it.
Point g_mouse;

// The renderer draws through an OpenGL context whose rasteriser is software;
// its context is current once the renderer is made.
bool drawsThroughSoftwareGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    // Six characters are compared, so the OpenGL ES renderers, whose names start the same way, are
    // included.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // The function is looked up at run time through SDL, and without it the answer is simply no.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name && GlContext::isSoftwareRenderer(reinterpret_cast<const char*>(name));
}

// The texture format that the window is drawn from without a conversion:
// the window's own format when it has 32-bit pixels and the renderer takes
// it, else the frame's.
Uint32 textureFormatFor(SDL_Renderer* renderer, SDL_Window* window, Uint32 frameFormat)
{
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    SDL_RendererInfo info;
    // Only formats of four bytes a pixel qualify, because conversionTable yields 32-bit entries
    // and present writes them one per pixel.
    if (windowFormat == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(windowFormat) ||
        SDL_BYTESPERPIXEL(windowFormat) != 4 || SDL_GetRendererInfo(renderer, &info) != 0)
        return frameFormat;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == windowFormat)
            return windowFormat;
    return frameFormat;
}

// Each 16-bit pixel of the frame's format as a pixel of the texture's,
// converted by SDL itself so that the window shows the colours a blit would;
// empty when SDL cannot convert between the two.
std::vector<uint32_t> conversionTable(Uint32 frameFormat, Uint32 textureFormat)
{
    constexpr int kSide = 256;  // 256 x 256 pixels hold every 16-bit value once
    std::vector<uint16_t> every(kSide * kSide);
    // Each value sits at its own index, so after the conversion table[p] is the texture's pixel
    // for frame pixel p, and present needs one lookup per pixel.
    for (size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<uint16_t>(i);
    std::vector<uint32_t> table(every.size());
    // The pitches are in bytes: two per pixel going in, four coming out.
    if (SDL_ConvertPixels(kSide, kSide, frameFormat, every.data(), kSide * 2, textureFormat, table.data(), kSide * 4) !=
        0)
        table.clear();
    return table;
}

bool ensureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        g_lastError = SDL_GetError();
        return false;
    }
    // Without a display the video system falls back to drawing nowhere; that
    // is only wanted when asked for by name (headless runs and tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool displayless = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    // With SDL_VIDEODRIVER unset, a driver named dummy counts as a failure; with the variable set
    // to dummy the same driver is accepted.
    if (displayless && (!asked || SDL_strcasecmp(asked, driver) != 0)) {
        g_lastError = "no display was found";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (g_postEvent == 0) {
        // Both types come from one call and are consecutive. SDL answers with all bits set when it
        // has too few left to give.
        const Uint32 first = SDL_RegisterEvents(2);
        if (first == static_cast<Uint32>(-1)) {
            g_lastError = "no user events";
            return false;
        }
        g_postEvent = first;
        g_wakeEvent = first + 1;
    }
    return true;
}

void push(uint32_t message, WPARAM wParam, LPARAM lParam) { g_queue.push_back({message, wParam, lParam}); }

// Gives the Windows virtual-key code for an SDL key, or 0 for a key without one here, for which no
// key message is sent. Punctuation falls in that group; its characters still arrive as WM_CHAR
// through text input.
uint32_t virtualKey(SDL_Keycode sym)
{
    // SDL names letter keys by their lower-case characters while Windows uses the capitals, so
    // SDLK_c becomes 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + static_cast<uint32_t>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + static_cast<uint32_t>(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return VK_F1 + static_cast<uint32_t>(sym - SDLK_F1);
    // SDL orders the keypad 1 to 9 and then 0, whereas Windows starts at 0 with 0x60. The zero
    // therefore has its own case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return 0x61 + static_cast<uint32_t>(sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_KP_0:
        return 0x60;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

// Builds the button and modifier bits of a mouse message's wParam. The buttons come from the
// caller's SDL mask, Shift and Ctrl from the keyboard state at the time of the call.
WPARAM buttonFlags(Uint32 state)
{
    WPARAM flags = 0;
    if (state & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

// A window position in frame coordinates: the frame is shown scaled and
// centred; positions on the bars beside it are held to its edge.
Point framePoint(int x, int y)
{
    if (!g_window)
        return {x, y};
    const Rect shown = g_window->shownRect();
    const int w = g_window->frameWidth(), h = g_window->frameHeight();
    int fx = x, fy = y;
    if (shown.width() > 0 && shown.height() > 0) {
        // A 640 x 480 frame in a 1920 x 1080 window is shown 1440 wide from x = 240. Window x =
        // 960 gives 720 * 640 / 1440 = 320; x = 100, on the left bar, gives -62 and is held at 0.
        fx = static_cast<int>(static_cast<int64_t>(x - shown.left) * w / shown.width());
        fy = static_cast<int>(static_cast<int64_t>(y - shown.top) * h / shown.height());
    }
    return {std::clamp(fx, 0, std::max(0, w - 1)), std::clamp(fy, 0, std::max(0, h - 1))};
}

}  // namespace

// Turns one SDL event into zero, one or several messages. The argument has to point to an
// SDL_Event.
void translateEvent(const void* opaque)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(opaque);
    if (InstanceLock::takeFrontRequest() && g_window)
        g_window->bringToFront();
    // postMessage packed the message into code, data1 and data2, and here it is unpacked. The test
    // against 0 keeps an unregistered type from matching an event.
    if (e.type == g_postEvent && g_postEvent != 0) {
        push(static_cast<uint32_t>(e.user.code), reinterpret_cast<WPARAM>(e.user.data1),
             reinterpret_cast<LPARAM>(e.user.data2));
        return;
    }
    // It has done its work by making SDL's wait return, so nothing is queued.
    if (e.type == g_wakeEvent && g_wakeEvent != 0)
        return;
    switch (e.type) {
    case SDL_QUIT:
        if (!g_closeQueued) {
            g_closeQueued = true;
            push(WM_CLOSE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (!g_closeQueued) {
                g_closeQueued = true;
                push(WM_CLOSE, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The flag is kept besides the message because a later restore has to know whether the
            // window holds the focus.
            if (g_window)
                g_window->m_foreground = true;
            push(WM_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (g_window)
                g_window->m_foreground = false;
            push(WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // m_foreground is left alone here; the focus events alone change it.
            push(WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (g_window)
                g_window->m_redraw = true;
            // Being restored does not imply having the focus, so wParam repeats what the last
            // focus event said.
            push(WM_ACTIVATEAPP, g_window && g_window->m_foreground ? 1 : 0, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            push(WM_MOVE, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (g_window)
                g_window->m_redraw = true;
            push(WM_SIZE, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window's contents may be gone though the frame is the same, and without the flag
            // present would find no changed row and draw nothing.
            if (g_window)
                g_window->m_redraw = true;
            push(WM_PAINT, 0, 0);
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION: {
        g_mouse = framePoint(e.motion.x, e.motion.y);
        push(WM_MOUSEMOVE, buttonFlags(e.motion.state), makeLParam(g_mouse.x, g_mouse.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The position is taken before the button is looked at, so a press of an unhandled button
        // still updates it.
        g_mouse = framePoint(e.button.x, e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // The second press of a double click replaces its button-down.
        const bool doubleClick = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
        // SDL counts the presses of a quick series: clicks 1, 2, 3, 4 give down, double, down,
        // double. Buttons other than left and right send no message.
        uint32_t message;
        if (e.button.button == SDL_BUTTON_LEFT)
            message = down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            message = down ? (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
        else
            break;
        // SDL's button event carries no mask of the buttons held, so the present state is asked
        // for.
        push(message, buttonFlags(SDL_GetMouseState(nullptr, nullptr)), makeLParam(g_mouse.x, g_mouse.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Only vertical movement is used; a purely sideways scroll has y = 0 and sends nothing.
        int notches = e.wheel.y;
        // Flipped means that SDL reports the opposite sign, so it is turned back.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (notches == 0)
            break;
        // The delta has to fit the signed 16-bit upper half of wParam. The cast to uint16_t below
        // stops a negative delta from spreading its sign into higher bits: -120 is stored as
        // 0xFF88.
        const int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
        const WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) |
                              buttonFlags(SDL_GetMouseState(nullptr, nullptr));
        push(WM_MOUSEWHEEL, wParam, makeLParam(g_mouse.x, g_mouse.y));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const uint32_t vk = virtualKey(e.key.keysym.sym);
        if (vk == 0)
            break;
        const bool down = e.type == SDL_KEYDOWN;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // F10 and Alt combinations are system keys.
        const bool system = vk == VK_F10 || alt;
        // Laid out as Windows does it: repeat count 1 in the low word, scan code in bits 16 to 23,
        // Alt in bit 29, key was down before in bit 30, release in bit 31. The scan code is SDL's
        // own number. For the A key, which is 4 there, a press gives 0x00040001, a repeat
        // 0x40040001 and a release 0xC0040001.
        LPARAM lParam = 1 | (static_cast<LPARAM>(e.key.keysym.scancode & 0xFF) << 16);
        if (alt)
            lParam |= LPARAM{1} << 29;
        if (down && e.key.repeat)
            lParam |= LPARAM{1} << 30;
        if (!down)
            lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
        const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        push(message, vk, lParam);
        // These keys produce characters that text input does not report.
        if (down && !alt && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE))
            push(WM_CHAR, vk, lParam);
        break;
    }
    case SDL_TEXTINPUT: {
        // One event may hold several characters, and each becomes its own WM_CHAR. Those that
        // Windows-1252 cannot express arrive as '?'.
        const std::string ansi = utf8ToAnsi(e.text.text);
        for (char c : ansi) {
            const auto code = static_cast<uint8_t>(c);
            // Control characters are dropped because the key-down case above sends the ones that
            // are wanted.
            if (code >= 32 && code != 127)
                push(WM_CHAR, code, 1);
        }
        break;
    }
    default:
        break;
    }
}

namespace {

// Handles every event SDL has ready and returns without waiting.
void pump()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        translateEvent(&e);
    // Asked here too, since translateEvent does not run when no event was ready.
    if (InstanceLock::takeFrontRequest() && g_window)
        g_window->bringToFront();
}

}  // namespace

// Returns the new window, which the caller owns, or null with the reason in lastError. On success
// the window becomes g_window and a WM_ACTIVATEAPP is already queued.
Window* Window::create(const char* caption, int clientWidth, int clientHeight)
{
    if (g_window) {
        g_lastError = "a window exists already";
        return nullptr;
    }
    if (!ensureVideo())
        return nullptr;
    SDL_Window* sdlWindow = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                             clientHeight, SDL_WINDOW_SHOWN);
    if (!sdlWindow) {
        g_lastError = SDL_GetError();
        return nullptr;
    }
    // SDL's renderer may make a GL context of its own current: the 3-D
    // device's lets go of the thread whenever the window draws.
    GlContext::releaseCurrent();
    // OpenGL rasterised on the CPU costs far more a frame than SDL's own
    // software renderer, which copies the frame into the window as it is.
    // Without a graphics device that is known at once; otherwise the GL
    // renderer is made and asked (loading a GL driver costs more than the
    // start-up screen itself, so it is not loaded only to be let go).
    const bool bRendererAsked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    // When a render driver was asked for by hint, the shortcut is not taken: a renderer is made
    // first and judged by what it turns out to be.
    bool bSoftwareGl = !bRendererAsked && !GlContext::mayHaveHardware();
    if (!bSoftwareGl) {
        renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
        if (renderer && drawsThroughSoftwareGl(renderer)) {
            // SDL allows one renderer per window, so this one must go before another is made.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            bSoftwareGl = true;
        }
    }
    if (bSoftwareGl) {
        // Left to itself, SDL would show the software renderer's window
        // surface through that same OpenGL, a second rasterised copy of every
        // frame; the window system's own image transfer costs far less.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer)
            renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
    }
    // The last resort when the ordinary renderer could not be made at all.
    if (!renderer)
        renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        g_lastError = SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        return nullptr;
    }
    Window* window = new Window;
    window->m_window = sdlWindow;
    window->m_renderer = renderer;
    window->m_frameWidth = clientWidth;
    window->m_frameHeight = clientHeight;
    // SDL sends SDL_TEXTINPUT, the source of most WM_CHAR messages, only while text input is on.
    SDL_StartTextInput();
    g_window = window;
    g_closeQueued = false;
    // A new window of the program starts in the foreground.
    push(WM_ACTIVATEAPP, 1, 0);
    return window;
}

Window::~Window()
{
    // The parts go in reverse order of making: texture, renderer, window. Messages still queued
    // are lost with them.
    GlContext::releaseCurrent();
    if (m_texture)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(m_texture));
    SDL_DestroyRenderer(static_cast<SDL_Renderer*>(m_renderer));
    SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    if (g_window == this)
        g_window = nullptr;
    g_queue.clear();
    // The video system goes with the window, and with it what it holds
    // (the desktop bus connection among others).
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // This ends all of SDL, including subsystems started elsewhere. getMessage then finds no event
    // system and reports WM_QUIT, so a message loop still ends.
    SDL_Quit();
    // With zeros here postMessage and wakeMessageQueue do nothing, and the next create registers
    // new types.
    g_postEvent = 0;
    g_wakeEvent = 0;
}

Window* Window::current() { return g_window; }

// The pointer holds until the next error replaces the text. Success does not clear it, so it is
// worth reading only after a failure.
const char* Window::lastError() { return g_lastError.c_str(); }

// width and height are the size of the frame. A window takes the same size, while full screen
// keeps the desktop's resolution and present scales the frame to it.
bool Window::setDisplayMode(int width, int height, bool fullScreen)
{
    if (width <= 0 || height <= 0)
        return false;
    auto* window = static_cast<SDL_Window*>(m_window);
    if (fullScreen != m_fullScreen) {
        // The window is first made to cover the desktop itself, for desktops
        // without a window manager to carry out the full-screen request.
        SDL_DisplayMode desktop;
        if (fullScreen && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, 0, 0);
            SDL_SetWindowSize(window, desktop.w, desktop.h);
        } else if (!fullScreen) {
            SDL_SetWindowBordered(window, SDL_TRUE);
        }
        // On failure the recorded mode and the frame size stay as they were.
        if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            g_lastError = SDL_GetError();
            return false;
        }
        m_fullScreen = fullScreen;
    }
    if (!fullScreen) {
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // framePoint uses the new size at once, even before a frame of that size is presented.
    m_frameWidth = width;
    m_frameHeight = height;
    // Without a texture the next present makes one of the right size and forgets the rows it had
    // shown.
    if (m_texture) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(m_texture));
        m_texture = nullptr;
    }
    m_redraw = true;
    return true;
}

// Shows a frame: the texture is renewed if size or format changed, the changed rows are uploaded,
// and the whole texture is drawn to the window. True is also returned when nothing needed drawing;
// false leaves the reason in lastError.
bool Window::present(const Surface& frame)
{
    GlContext::releaseCurrent();
    auto* renderer = static_cast<SDL_Renderer*>(m_renderer);
    const int width = frame.width();
    const int height = frame.height();
    const Uint32 frameFormat = frame.format() == PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    // The format wanted; the texture falls back to the frame's when SDL cannot convert to it.
    const Uint32 format = textureFormatFor(renderer, static_cast<SDL_Window*>(m_window), frameFormat);
    int tw = 0, th = 0;
    if (m_texture)
        SDL_QueryTexture(static_cast<SDL_Texture*>(m_texture), nullptr, nullptr, &tw, &th);
    // m_textureFormat holds the format wanted, not the one used. After a fallback to the frame's
    // format the two differ, and comparing the one used would rebuild the texture for every frame.
    if (!m_texture || m_textureFormat != static_cast<int>(format) || m_shownFormat != frame.format() || tw != width ||
        th != height) {
        if (m_texture)
            SDL_DestroyTexture(static_cast<SDL_Texture*>(m_texture));
        // An empty table means that the texture has the frame's own format and rows are uploaded
        // as they are.
        m_toTexture = format == frameFormat ? std::vector<uint32_t>() : conversionTable(frameFormat, format);
        // SDL reads this hint when a texture is created, so it has to be set first; "1" asks for
        // linear filtering.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        m_texture = SDL_CreateTexture(renderer, m_toTexture.empty() ? frameFormat : format, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
        m_textureFormat = static_cast<int>(format);
        m_shownFormat = frame.format();
        if (!m_texture) {
            g_lastError = SDL_GetError();
            return false;
        }
        m_shown.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        m_redraw = true;
    }
    auto* texture = static_cast<SDL_Texture*>(m_texture);
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = width;
        oh = height;
    }
    if (ow != m_outputWidth || oh != m_outputHeight) {
        m_outputWidth = ow;
        m_outputHeight = oh;
        m_redraw = true;
    }

    // The rows that differ from the frame shown; none leaves the window as it is.
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    auto rowOf = [&frame](int y) {
        return static_cast<const uint8_t*>(frame.bytes()) + static_cast<size_t>(y) * frame.pitch();
    };
    auto shownRow = [this, width](int y) { return m_shown.data() + static_cast<size_t>(y) * width; };
    // Finds the first and last changed rows. If only rows 10 and 200 differ, rows 10 to 200 are
    // uploaded, 191 in all.
    int first = 0;
    while (first < height && std::memcmp(rowOf(first), shownRow(first), rowBytes) == 0)
        ++first;
    if (first == height && !m_redraw)
        return true;
    // When no row differs but a redraw is due, first equals height, so this loop and the upload
    // are both skipped and the old texture is drawn again.
    int last = height - 1;
    while (last > first && std::memcmp(rowOf(last), shownRow(last), rowBytes) == 0)
        --last;
    if (first < height) {
        const SDL_Rect rows = {0, first, width, last - first + 1};
        if (m_toTexture.empty()) {
            if (SDL_UpdateTexture(texture, &rows, rowOf(first), frame.pitch()) != 0) {
                g_lastError = SDL_GetError();
                return false;
            }
        } else {
            void* pixels = nullptr;
            int pitch = 0;
            // The locked memory begins at row first, hence y - first below. SDL does not promise
            // that it holds the old pixels, so every row of the span is written, unchanged ones
            // too.
            if (SDL_LockTexture(texture, &rows, &pixels, &pitch) != 0) {
                g_lastError = SDL_GetError();
                return false;
            }
            for (int y = first; y <= last; ++y) {
                const auto* source = reinterpret_cast<const uint16_t*>(rowOf(y));
                auto* target =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y - first) * pitch);
                for (int x = 0; x < width; ++x)
                    target[x] = m_toTexture[source[x]];
            }
            SDL_UnlockTexture(texture);
        }
        // Recorded only after the upload succeeded, so that rows which failed still count as
        // changed next time.
        for (int y = first; y <= last; ++y)
            std::memcpy(shownRow(y), rowOf(y), rowBytes);
    }
    m_redraw = false;
    // The frame scaled to fit the output with its aspect kept, centred.
    SDL_Rect target;
    // Compares the two aspect ratios by cross-multiplying, without rounding. For 640 x 480 in 1920
    // x 1080, 921600 exceeds 691200, so the height fills the output and the width is 1080 * 640 /
    // 480 = 1440.
    if (static_cast<int64_t>(ow) * frame.height() <= static_cast<int64_t>(oh) * frame.width()) {
        target.w = ow;
        target.h = static_cast<int>(static_cast<int64_t>(ow) * frame.height() / frame.width());
    } else {
        target.h = oh;
        target.w = static_cast<int>(static_cast<int64_t>(oh) * frame.width() / frame.height());
    }
    target.x = (ow - target.w) / 2;
    target.y = (oh - target.h) / 2;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // The whole output is drawn afresh, bars included, because SDL does not keep its contents
    // after a present.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    return true;
}

void Window::showCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void Window::bringToFront()
{
    auto* window = static_cast<SDL_Window*>(m_window);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

bool Window::isMinimized() const
{
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(m_window)) & SDL_WINDOW_MINIMIZED) != 0;
}

Point Window::cursorPosition() const { return g_mouse; }

// Where the frame appears, by the same fit as in present but in window coordinates, the units of
// mouse events; present works in output pixels, which can differ on high-density displays. A 640 x
// 480 frame in a 1280 x 1024 window gives {0, 32, 1280, 992}.
Rect Window::shownRect() const
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &ww, &wh);
    if (ww <= 0 || wh <= 0 || m_frameWidth <= 0 || m_frameHeight <= 0)
        return {0, 0, m_frameWidth, m_frameHeight};
    int w, h;
    if (static_cast<int64_t>(ww) * m_frameHeight <= static_cast<int64_t>(wh) * m_frameWidth) {
        w = ww;
        h = static_cast<int>(static_cast<int64_t>(ww) * m_frameHeight / m_frameWidth);
    } else {
        h = wh;
        w = static_cast<int>(static_cast<int64_t>(wh) * m_frameWidth / m_frameHeight);
    }
    const int x = (ww - w) / 2, y = (wh - h) / 2;
    return {x, y, x + w, y + h};
}

// Tells whether a message is waiting, without removing it or blocking. SDL is asked only once the
// queue has run empty.
bool peekMessage()
{
    if (g_queue.empty())
        pump();
    return !g_queue.empty();
}

// Waits for a message and removes it; false means WM_QUIT.
bool getMessage(Message& message)
{
    // A loop, because an event may produce no message, as a wake event does.
    while (g_queue.empty()) {
        if (!SDL_WasInit(SDL_INIT_EVENTS)) {
            message = {WM_QUIT, 0, 0};
            return false;
        }
        SDL_Event e;
        if (SDL_WaitEvent(&e))
            translateEvent(&e);
    }
    message = g_queue.front();
    g_queue.pop_front();
    return message.message != WM_QUIT;
}

// Returns at once if a message is queued, otherwise after an event. That event may have queued
// nothing, so callers have to check with peekMessage before they rely on a message.
void waitMessage()
{
    if (!g_queue.empty() || !SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    if (SDL_WaitEvent(&e))
        translateEvent(&e);
    pump();
}

void waitMessageFor(uint32_t milliseconds)
{
    if (!g_queue.empty() || !SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    // SDL takes a signed int: larger values would turn negative, so they are held to about 24.8
    // days.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint32_t>(milliseconds, 0x7FFFFFFF))))
        translateEvent(&e);
    pump();
}

// Goes straight into g_queue behind the messages already there, which are still delivered first.
// Unlike postMessage it belongs on the event thread.
void postQuitMessage(int exitCode) { push(WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

bool postMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (g_postEvent == 0 || !SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event e{};
    e.type = g_postEvent;
    e.user.code = static_cast<Sint32>(message);
    e.user.data1 = reinterpret_cast<void*>(wParam);
    e.user.data2 = reinterpret_cast<void*>(lParam);
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // failure.
    return SDL_PushEvent(&e) == 1;
}

// Makes a thread blocked in waitMessage or waitMessageFor return without giving it a message.
// getMessage goes back to waiting.
void wakeMessageQueue()
{
    if (g_wakeEvent == 0 || !SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
}

void showErrorBox(const char* title, const char* text)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy driver has no screen on which anyone could dismiss a box.
    if (driver && SDL_strcmp(driver, "dummy") == 0)
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text,
                             g_window ? static_cast<SDL_Window*>(g_window->m_window) : nullptr);
}

// The size of the first display's desktop; without video the frame size stands in, and without a
// window the result is 0 x 0.
Size screenSize()
{
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        return {mode.w, mode.h};
    return {g_window ? g_window->frameWidth() : 0, g_window ? g_window->frameHeight() : 0};
}

}  // namespace plat
