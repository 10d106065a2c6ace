/*
 * Obtains an OpenGL context by trying a numbered list of ways, the EGL displays first and GLX
 * last, and keeps track of which context holds the thread. For each way create() builds a context,
 * makes it current, checks its version and renderer, and either keeps it or lets its destructor
 * undo the attempt. A hardware renderer ends the search, while the first software one is held back
 * as a fallback. g_pCurrent names the device context believed current, and makeCurrent(),
 * releaseCurrent() and the destructor all decide by it. SDL's own context is put aside before one
 * of these is made current.
 */
#include "platform/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace plat {

// The handles of one context. bGlx tells which set is in use: display, context and surface for
// EGL, or pXDisplay, glxContext and pbuffer for GLX. The displays are shared between contexts and
// outlive them, so the destructor frees only the context and its surface.
struct GlContext::Native {
    bool bGlx = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    ::Display* pXDisplay = nullptr;
    GLXContext glxContext = nullptr;
    GLXPbuffer pbuffer = 0;
};

namespace {

// The device draws into frame buffer objects of its own; a pbuffer only
// gives a context something to be current with.
constexpr int kPbufferSide = 16;
constexpr int kMaxEglDevices = 4;
constexpr int kOpenGlNeeded = 21;          // 2.1, as major * 10 + minor
constexpr int kFrameBuffersInCore = 30;  // 3.0

// Set by create() and bind(), cleared by unbind() and by a bind() that fails. SDL taking the
// thread does not change it.
GlContext* g_pCurrent = nullptr;
// The way that last gave the renderer chosen, tried first next time so that
// the others are not probed again for each new device.
int g_nChosenWay = -1;

// Finds a whole word in a space-separated list. A plain strstr would also accept a longer
// extension name that merely contains the one sought, so both neighbours of the match are checked.
// A null list has no words.
bool HasWord(const char* pszList, const char* pszWord)
{
    if (!pszList)
        return false;
    const size_t n = std::strlen(pszWord);
    for (const char* p = std::strstr(pszList, pszWord); p; p = std::strstr(p + 1, pszWord))
        if ((p == pszList || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

// SDL's renderer keeps its own context current between frames; it must let
// go of the thread before another context can be made current on it.
void TakeThreadFromWindow()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

// An empty failure means that display is initialised and can be used.
struct EGLWAY {
    std::string name;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string failure;  // why the display itself cannot be had
};

// Every EGL display the machine offers, opened once and kept for the life
// of the process: each driver is then loaded once however often devices
// come and go.
const std::vector<EGLWAY>& EglWays()
{
    // The list is built on the first call, so the environment is read only then. Displays that
    // fail stay in it with their reason, which keeps every index the same from one call to the
    // next, as g_nChosenWay needs.
    static const std::vector<EGLWAY> ways = [] {
        std::vector<EGLWAY> list;
        auto add = [&list](const std::string& name, EGLDisplay display) {
            EGLWAY way{name, EGL_NO_DISPLAY, ""};
            if (display == EGL_NO_DISPLAY)
                way.failure = "no display";
            else if (!eglInitialize(display, nullptr, nullptr))
                way.failure = "the display does not initialise";
            else
                way.display = display;
            list.push_back(way);
        };
        // Without client extension support this gives null. HasWord then finds nothing, and only
        // the default display at the end is added.
        const char* pszClient = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            HasWord(pszClient, "EGL_EXT_platform_base")
                ? reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"))
                : nullptr;
        if (getPlatformDisplay) {
            if (HasWord(pszClient, "EGL_MESA_platform_surfaceless"))
                add("EGL surfaceless",
                    getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
            auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
            if (HasWord(pszClient, "EGL_EXT_platform_device") && queryDevices) {
                EGLDeviceEXT devices[kMaxEglDevices];
                EGLint nDevices = 0;
                if (queryDevices(kMaxEglDevices, devices, &nDevices))
                    for (EGLint i = 0; i < nDevices; ++i)
                        add("EGL device " + std::to_string(i),
                            getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
            }
            // The default native display of these platforms is the one the
            // environment names, opened by EGL itself.
            if (std::getenv("DISPLAY") &&
                (HasWord(pszClient, "EGL_KHR_platform_x11") || HasWord(pszClient, "EGL_EXT_platform_x11")))
                add("EGL on X11", getPlatformDisplay(EGL_PLATFORM_X11_KHR, EGL_DEFAULT_DISPLAY, nullptr));
            if (std::getenv("WAYLAND_DISPLAY") &&
                (HasWord(pszClient, "EGL_KHR_platform_wayland") || HasWord(pszClient, "EGL_EXT_platform_wayland")))
                add("EGL on Wayland", getPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, EGL_DEFAULT_DISPLAY, nullptr));
        }
        add("EGL default display", eglGetDisplay(EGL_DEFAULT_DISPLAY));
        return list;
    }();
    return ways;
}

// A context on the EGL display, current without a surface where the display
// allows it, else with a small pbuffer.
bool MakeEglContext(EGLDisplay display, GlContext::Native& native, std::string& failure, std::string& suffix)
{
    // EGL starts each thread with OpenGL ES as the bound API, so without this eglCreateContext
    // would not make a desktop context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        failure = "no desktop OpenGL";
        return false;
    }
    const char* pszExtensions = eglQueryString(display, EGL_EXTENSIONS);
    const EGLint pbufferAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                        EGL_NONE};
    const EGLint anyAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint nConfigs = 0;
    // A configuration that allows pbuffers is asked for first, because the pbuffer below must be
    // made with the same one as the context. If there is none, any OpenGL configuration will do,
    // or none at all where the display allows that, but then the context must work without a
    // surface.
    bool bPbufferConfig = eglChooseConfig(display, pbufferAttributes, &config, 1, &nConfigs) && nConfigs > 0;
    if (!bPbufferConfig && !(eglChooseConfig(display, anyAttributes, &config, 1, &nConfigs) && nConfigs > 0)) {
        config = EGL_NO_CONFIG_KHR;
        if (!HasWord(pszExtensions, "EGL_KHR_no_config_context")) {
            failure = "no OpenGL configuration";
            return false;
        }
    }
    // Handles go into native as soon as they exist, so that a failure further down leaves them to
    // the destructor of the GlContext.
    native.display = display;
    native.context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (native.context == EGL_NO_CONTEXT) {
        failure = "no OpenGL context";
        return false;
    }
    TakeThreadFromWindow();
    // On success native.surface stays EGL_NO_SURFACE, which is what bind() passes again later.
    if (HasWord(pszExtensions, "EGL_KHR_surfaceless_context") &&
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, native.context))
        return true;
    if (!bPbufferConfig) {
        failure = "the context cannot be made current without a surface, and no pbuffer can be made";
        return false;
    }
    const EGLint sizeAttributes[] = {EGL_WIDTH, kPbufferSide, EGL_HEIGHT, kPbufferSide, EGL_NONE};
    native.surface = eglCreatePbufferSurface(display, config, sizeAttributes);
    if (native.surface == EGL_NO_SURFACE) {
        failure = "the context cannot be made current without a surface, and the pbuffer is refused";
        return false;
    }
    if (!eglMakeCurrent(display, native.surface, native.surface, native.context)) {
        failure = "the context cannot be made current, with or without a pbuffer";
        return false;
    }
    suffix = " with a pbuffer";
    return true;
}

int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

// A GLX context on the X display with a small pbuffer. X errors of the
// attempt are caught, so that a refusal is a failure and not the end of the
// program.
bool MakeGlxContext(GlContext::Native& native, std::string& failure)
{
    if (!std::getenv("DISPLAY")) {
        failure = "no X display named";
        return false;
    }
    // Opened on the first call that finds DISPLAY set, then shared by all GLX contexts. A failure
    // to open is remembered too and not tried again.
    static ::Display* s_pDisplay = XOpenDisplay(nullptr);
    if (!s_pDisplay) {
        failure = "the X display does not open";
        return false;
    }
    int nErrorBase = 0, nEventBase = 0;
    if (!glXQueryExtension(s_pDisplay, &nErrorBase, &nEventBase)) {
        failure = "the X server has no GLX";
        return false;
    }
    // Set before anything is created, so that the destructor takes the GLX branch even after a
    // half-finished attempt.
    native.bGlx = true;
    native.pXDisplay = s_pDisplay;
    // The handler belongs to the whole process, so the previous one is put back once the attempt
    // is over.
    auto previous = XSetErrorHandler(IgnoreXError);
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int nConfigs = 0;
    GLXFBConfig* pConfigs = glXChooseFBConfig(s_pDisplay, DefaultScreen(s_pDisplay), configAttributes, &nConfigs);
    if (pConfigs && nConfigs > 0) {
        native.glxContext = glXCreateNewContext(s_pDisplay, pConfigs[0], GLX_RGBA_TYPE, nullptr, True);
        const int sizeAttributes[] = {GLX_PBUFFER_WIDTH, kPbufferSide, GLX_PBUFFER_HEIGHT, kPbufferSide, None};
        if (native.glxContext)
            native.pbuffer = glXCreatePbuffer(s_pDisplay, pConfigs[0], sizeAttributes);
    }
    if (pConfigs)
        XFree(pConfigs);
    // X errors arrive some time after the request that caused them. Waiting for the server here,
    // and again after the context is made current, brings them in while IgnoreXError is still
    // installed; otherwise they would reach the previous handler, and Xlib's default one ends the
    // program.
    XSync(s_pDisplay, False);
    bool bCurrent = false;
    if (native.glxContext && native.pbuffer) {
        TakeThreadFromWindow();
        bCurrent = glXMakeContextCurrent(s_pDisplay, native.pbuffer, native.pbuffer, native.glxContext);
        XSync(s_pDisplay, False);
    }
    XSetErrorHandler(previous);
    // The tests follow the order of the steps above, so the reason given is the first step that
    // failed.
    if (!pConfigs || nConfigs <= 0)
        failure = "no pbuffer configuration";
    else if (!native.glxContext)
        failure = "no OpenGL context";
    else if (!native.pbuffer)
        failure = "the pbuffer is refused";
    else if (!bCurrent)
        failure = "the context cannot be made current";
    return bCurrent;
}

// The current context's renderer, when it gives what the device needs.
bool CheckRenderer(std::string& failure, std::string& renderer)
{
    // glGetString answers for the current context, so the caller must have made the new one
    // current.
    const char* pszVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* pszRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    int nMajor = 0, nMinor = 0;
    // "4.6 ..." counts as 46 and passes, "1.4 ..." as 14 and is refused. A string that does not
    // begin with a number, such as "OpenGL ES 3.2", fails the scan and is refused as well.
    if (!pszVersion || std::sscanf(pszVersion, "%d.%d", &nMajor, &nMinor) != 2 ||
        nMajor * 10 + nMinor < kOpenGlNeeded) {
        failure = std::string("OpenGL 2.1 or later needed, found ") + (pszVersion ? pszVersion : "none");
        return false;
    }
    const char* pszExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Only versions from 2.1 up to 3.0 need the extension. From 3.0 on the list is not consulted,
    // and there it may be null.
    if (nMajor * 10 + nMinor < kFrameBuffersInCore && !HasWord(pszExtensions, "GL_ARB_framebuffer_object")) {
        failure = std::string("no frame buffer objects in OpenGL ") + pszVersion;
        return false;
    }
    renderer = pszRenderer ? pszRenderer : "";
    return true;
}

}  // namespace

bool GlContext::isSoftwareRenderer(const std::string& name)
{
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos || name.find("Software") != std::string::npos;
}

bool GlContext::mayHaveHardware()
{
    namespace fs = std::filesystem;
    auto hasEntryStartingWith = [](const char* pszFolder, const char* pszPrefix) {
        std::error_code error;
        // A folder that is missing or unreadable sets error, so the loop does not run and the
        // answer is no.
        for (fs::directory_iterator it(pszFolder, error), end; !error && it != end; it.increment(error))
            if (it->path().filename().string().rfind(pszPrefix, 0) == 0)
                return true;
        return false;
    };
    return hasEntryStartingWith("/dev/dri", "renderD") || hasEntryStartingWith("/dev/dri", "card") ||
           hasEntryStartingWith("/dev", "nvidia");
}

std::unique_ptr<GlContext> GlContext::create(bool allowHardware, bool allowSoftware, std::string* why)
{
    // Ways 0 to eglWays.size() - 1 are the EGL displays and the next number is GLX: with five
    // displays, GLX is way 5.
    const std::vector<EGLWAY>& eglWays = EglWays();
    const int nWays = int(eglWays.size()) + 1;  // GLX last
    std::string reasons;
    auto note = [&reasons](const std::string& way, const std::string& failure) {
        reasons += (reasons.empty() ? "" : "; ") + way + ": " + failure;
    };
    // Tries one way from start to finish. Returning null destroys the context, which releases the
    // thread and frees whatever had been made, and its reason has by then been added to reasons.
    auto attempt = [&](int nWay) -> std::unique_ptr<GlContext> {
        std::unique_ptr<GlContext> context(new GlContext());
        context->m_native = std::make_unique<Native>();
        std::string failure, suffix;
        bool bMade;
        if (nWay < int(eglWays.size())) {
            context->m_way = eglWays[nWay].name;
            failure = eglWays[nWay].failure;
            bMade = failure.empty() && MakeEglContext(eglWays[nWay].display, *context->m_native, failure, suffix);
        } else {
            context->m_way = "GLX on X11";
            suffix = " with a pbuffer";
            bMade = MakeGlxContext(*context->m_native, failure);
        }
        if (bMade) {
            // The context was made current directly and not through bind(), so it is recorded
            // here. Without this, a context refused below would be destroyed while still current.
            g_pCurrent = context.get();
            context->m_way += suffix;
            bMade = CheckRenderer(failure, context->m_renderer);
        }
        if (!bMade) {
            note(context->m_way, failure);
            return nullptr;
        }
        context->m_bSoftware = isSoftwareRenderer(context->m_renderer);
        // A software renderer is judged by allowSoftware alone and any other by allowHardware
        // alone; with both false every way is refused.
        if (context->m_bSoftware ? !allowSoftware : !allowHardware) {
            note(context->m_way, "the renderer " + context->m_renderer + " is not allowed");
            return nullptr;
        }
        return context;
    };
    // The way chosen before is taken again when it still gives hardware, or
    // software where no hardware is wanted or was found then.
    const int nTriedFirst = g_nChosenWay >= 0 && g_nChosenWay < nWays ? g_nChosenWay : -1;
    if (nTriedFirst >= 0) {
        if (std::unique_ptr<GlContext> context = attempt(nTriedFirst)) {
            context->makeCurrent();
            return context;
        }
    }
    std::unique_ptr<GlContext> fallback;
    int nFallbackWay = -1;
    for (int nWay = 0; nWay < nWays; ++nWay) {
        // The way tried first has already failed and noted its reason, so it is not tried twice.
        std::unique_ptr<GlContext> context = nWay == nTriedFirst ? nullptr : attempt(nWay);
        if (!context)
            continue;
        if (!context->m_bSoftware) {
            g_nChosenWay = nWay;
            context->makeCurrent();
            return context;
        }
        // Later software contexts are dropped at the end of their turn, so the earliest way wins
        // among them.
        if (!fallback) {
            fallback = std::move(context);
            nFallbackWay = nWay;
        }
        // With hardware not allowed, whatever passed attempt() is software, and no later way could
        // be better.
        if (!allowHardware)
            break;
    }
    if (fallback) {
        g_nChosenWay = nFallbackWay;
        // Attempts made after the fallback was found may have taken the thread from it or left it
        // with no context, so it is made current again.
        fallback->makeCurrent();
        return fallback;
    }
    if (why)
        *why = reasons.empty() ? "no way to OpenGL" : reasons;
    return nullptr;
}

GlContext::~GlContext()
{
    if (!m_native)
        return;
    // A context that is current is not really destroyed until it is released, so it leaves the
    // thread first.
    if (g_pCurrent == this)
        unbind();
    Native& n = *m_native;
    if (n.bGlx) {
        if (n.glxContext)
            glXDestroyContext(n.pXDisplay, n.glxContext);
        if (n.pbuffer)
            glXDestroyPbuffer(n.pXDisplay, n.pbuffer);
        return;
    }
    if (n.surface != EGL_NO_SURFACE)
        eglDestroySurface(n.display, n.surface);
    if (n.context != EGL_NO_CONTEXT)
        eglDestroyContext(n.display, n.context);
}

void GlContext::makeCurrent()
{
    // Trusts g_pCurrent and does not ask EGL or GLX. The window must therefore call
    // releaseCurrent() before it draws: if SDL took the thread without that, this would find its
    // own pointer there and do nothing.
    if (g_pCurrent != this)
        bind();
}

void GlContext::releaseCurrent()
{
    // Acts on whichever context holds the thread, and does nothing when none does.
    if (g_pCurrent)
        g_pCurrent->unbind();
}

bool GlContext::bind()
{
    TakeThreadFromWindow();
    const Native& n = *m_native;
    const bool bBound = n.bGlx ? glXMakeContextCurrent(n.pXDisplay, n.pbuffer, n.pbuffer, n.glxContext)
                               : eglMakeCurrent(n.display, n.surface, n.surface, n.context);
    // After a failure no context is recorded, so the next makeCurrent() tries again.
    g_pCurrent = bBound ? this : nullptr;
    return bBound;
}

void GlContext::unbind()
{
    const Native& n = *m_native;
    if (n.bGlx)
        glXMakeContextCurrent(n.pXDisplay, None, None, nullptr);
    else
        eglMakeCurrent(n.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    g_pCurrent = nullptr;
}

}  // namespace plat
