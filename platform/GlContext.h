#pragma once
// An OpenGL context of version 2.1 or later with frame buffer objects, for
// the 3-D device, made whichever way the machine offers one: EGL on the
// surfaceless platform, on a GPU device, on X11, on Wayland or EGL's own
// default, else GLX on X11. Each way is tried without a surface first and
// with a small pbuffer where a context cannot be current without one. A
// hardware renderer is preferred to a software one found earlier.
//
// The game's window draws its frames through SDL, which may hold a GL
// context of its own on the same thread; only one can be current at a time,
// so the two take turns: the device makes its context current before it
// works (taking the thread from SDL, which takes it back when it next
// draws), and the window releases the device's context before it draws.
#include <memory>
#include <string>

namespace plat {

class GlContext {
public:
    // Null when no way gives an allowed renderer; *why then tells each
    // way's reason.
    static std::unique_ptr<GlContext> create(bool allowHardware, bool allowSoftware, std::string* why);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes this context current on the thread; nothing to do when it is.
    void makeCurrent();
    // Leaves the thread without a device context, for the window to draw.
    static void releaseCurrent();

    bool isSoftware() const { return m_bSoftware; }
    // A GL renderer's name (GL_RENDERER) that rasterises on the CPU.
    static bool isSoftwareRenderer(const std::string& name);
    // Whether the machine shows a graphics device that OpenGL could drive
    // (a DRM node or a proprietary driver's node); without one, OpenGL can
    // only rasterise on the CPU, which is known without loading its driver.
    static bool mayHaveHardware();
    const std::string& rendererName() const { return m_renderer; }
    // Which way made it, for the log ("EGL surfaceless", "GLX on X11 with a pbuffer" ...).
    const std::string& way() const { return m_way; }

    struct Native;

private:
    GlContext() = default;
    bool bind();
    void unbind();

    std::unique_ptr<Native> m_native;
    bool m_bSoftware = false;
    std::string m_renderer;
    std::string m_way;
};

}  // namespace plat
