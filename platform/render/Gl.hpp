#pragma once
// The GL entry points of this build, for platform/ implementation files only: libepoxy on the desktop (OpenGL
// 3.3 core in a window, or OpenGL ES 3 through EGL), the OpenGL ES 3 headers of WebGL 2 in the browser build.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

/// ES names the depth clear value's call glClearDepthf.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }

namespace platform::gl {
inline bool isDesktop() { return false; }
inline int version() { return 30; }  ///< WebGL 2 is OpenGL ES 3.0.
}  // namespace platform::gl
#else
#include <epoxy/gl.h>

namespace platform::gl {
inline bool isDesktop() { return epoxy_is_desktop_gl(); }
inline int version() { return epoxy_gl_version(); }  ///< Major * 10 + minor.
}  // namespace platform::gl
#endif
