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

// Every surface of this layer has one colour buffer, the back buffer; the
// front buffer of a single-buffered format is that buffer, and that of a
// double-buffered one holds the same picture right after a swap (the back
// buffer is copied and kept).
namespace {
GLenum OneBuffer(GLenum buffer) {
  switch (buffer) {
    case GL_FRONT:
    case GL_FRONT_AND_BACK: return GL_BACK;
    case GL_FRONT_LEFT: return GL_BACK_LEFT;
    case GL_FRONT_RIGHT: return GL_BACK_RIGHT;
    default: return buffer;
  }
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void glDrawBuffer(GLenum buffer) {
  static const auto draw = reinterpret_cast<void (*)(GLenum)>(Renderer("glDrawBuffer"));
  if (draw) draw(OneBuffer(buffer));
}

extern "C" __attribute__((visibility("default"))) void glReadBuffer(GLenum buffer) {
  static const auto read = reinterpret_cast<void (*)(GLenum)>(Renderer("glReadBuffer"));
  if (read) read(OneBuffer(buffer));
}

// Keeps the renderer among the module's dependencies, where the entries
// are found by name.
extern "C" __attribute__((visibility("default"))) const void* yrelOpenGlRenderer() {
  return reinterpret_cast<const void*>(&glGetString);
}
