/*
 * Opens a GL or GL ES context through EGL without window or surface, and closes it again. create
 * asks for Mesa's surfaceless display, initialises it, binds the API, makes the context and makes
 * it current, returning a message at the first step that fails. Display and context are stored as
 * they are gained, so the destructor can undo a create that stopped halfway. With no surface
 * bound, drawing has to go to a framebuffer object.
 */
#include <epoxy/egl.h>

#include "platform/render/GlRenderer.hpp"

namespace platform {

struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

OffscreenContext::OffscreenContext() : m_impl(std::make_unique<Impl>()) {}

OffscreenContext::~OffscreenContext() {
    // Without an initialised display there is nothing to undo. Otherwise the context is released
    // first, since EGL delays destroying one that is still current.
    if (m_impl->display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_impl->context != EGL_NO_CONTEXT) eglDestroyContext(m_impl->display, m_impl->context);
    eglTerminate(m_impl->display);
}

std::string OffscreenContext::create(bool gles) {
    // Asked without a display, because this extension belongs to the EGL client library and is
    // needed to get the display.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return "EGL has no surfaceless platform (Mesa's EGL, libegl-mesa0, is needed)";
    EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) return "eglGetPlatformDisplayEXT(surfaceless) found no display";
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) return "eglInitialize failed (no GL driver, libgl1-mesa-dri?)";
    // Stored only after eglInitialize succeeded, so the destructor terminates just what was
    // initialised.
    m_impl->display = dpy;
    // Must come before eglCreateContext, which makes a context for the API bound at that time.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return gles ? "EGL cannot bind OpenGL ES" : "EGL cannot bind desktop OpenGL";
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // No match is not an error yet: creation is tried without a config, and a driver that cannot
    // do that fails below.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
    const EGLint desktopAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    m_impl->context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, gles ? esAttribs : desktopAttribs);
    if (m_impl->context == EGL_NO_CONTEXT)
        return gles ? "EGL cannot make an OpenGL ES 3.0 context" : "EGL cannot make an OpenGL 3.3 core context";
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, m_impl->context))
        return "EGL cannot make the surfaceless context current";
    return {};
}

void OffscreenContext::makeCurrent() {
    // Does nothing before a successful create, and skips the switch when this context is already
    // current.
    if (m_impl->context != EGL_NO_CONTEXT && eglGetCurrentContext() != m_impl->context)
        eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_impl->context);
}

}  // namespace platform
