// The module that "OPENGL32" and "OPENGL" name: OpenGL 1.1 from the
// renderer it links, the wgl names and the pixel-format functions from the
// window-system group it links, and glFlush and glFinish, after which a
// single-buffered window or a memory DC's bitmap holds the picture.

#include "platform/gl/GlInternals.h"

#include <GL/gl.h>  // after the platform headers, whose APIENTRY it keeps

namespace {

using Call = void (*)();

Call Renderer(const char* name) { return reinterpret_cast<Call>(yrel::platform::gl::RendererEntry(name)); }

void AfterFlush() {
  yrel::platform::gl::State& state = yrel::platform::gl::GlState();
  if (yrel::platform::gl::CurrentFollowsFlush(state)) yrel::platform::gl::CopyCurrentToTarget(state);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glFlush() {
  static const Call flush = Renderer("glFlush");
  if (flush) flush();
  AfterFlush();
}

extern "C" __attribute__((visibility("default"))) void glFinish() {
  static const Call finish = Renderer("glFinish");
  if (finish) finish();
  AfterFlush();
}

// Keeps the renderer among the module's dependencies, where the entries
// are found by name.
extern "C" __attribute__((visibility("default"))) const void* yrelOpenGlRenderer() {
  return reinterpret_cast<const void*>(&glGetString);
}
