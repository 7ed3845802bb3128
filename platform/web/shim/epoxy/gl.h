// The renderer's GL entry points in the page build: WebGL 2 is OpenGL ES 3.0, linked directly.
#pragma once

#include <GLES3/gl3.h>

// The browser's context is always ES 3.0, so the renderer takes its GLSL ES 3.00 path.
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
// Only reached on desktop contexts; declared so the shared renderer source compiles.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
