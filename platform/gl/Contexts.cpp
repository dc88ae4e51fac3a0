// Rendering contexts, their off-screen surfaces, make-current and
// SwapBuffers.

#include <cstdint>
#include <cstring>

#include "platform/base/ThreadObject.h"
#include "platform/gl/GlInternals.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DeviceContext.h"

#include <GL/gl.h>  // after the platform headers, whose APIENTRY it keeps

namespace yrel::platform::gl {

// Implements the WGL context calls and SwapBuffers on top of EGL, with drawing kept in off-screen
// pbuffer surfaces. wglMakeCurrent resolves a DC to a target, takes a surface from SurfaceFor and
// binds it; the image reaches the window or bitmap when CopyCurrentToTarget reads it back and
// writes it into the GDI pixel surface. The maps in State are shared between threads under one
// recursive lock, while t_currentContext belongs to the calling thread. Context::thread and
// t_currentContext have to change together, since the busy checks and the copying rely on both.
void* RendererEntry(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

namespace {

// The client API is per thread in EGL (OpenGL ES by default): every thread
// that creates or makes current a context binds desktop OpenGL first.
void BindOpenGlOnThisThread() {
  // The initialiser of a thread_local runs once on each thread that gets here, so later calls on
  // the same thread do not bind the API again.
  thread_local const bool bound = eglBindAPI(EGL_OPENGL_API) == EGL_TRUE;
  (void)bound;
}


// Desktop OpenGL entry points for the read-back, looked up at run time through RendererEntry.
struct Renderer {
  void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  void (*pushAttrib)(GLbitfield);
  void (*popAttrib)();
  void (*pushClientAttrib)(GLbitfield);
  void (*popClientAttrib)();
  void (*pixelStorei)(GLenum, GLint);
  void (*readBuffer)(GLenum);
  void (*getIntegerv)(GLenum, GLint*);
  void (*finish)();
};

const Renderer& Gl() {
  // A function-local static is initialised once even if several threads arrive together, so the
  // finished table can be read without state.lock.
  static const Renderer renderer = [] {
    Renderer r{};
    r.readPixels = reinterpret_cast<decltype(r.readPixels)>(RendererEntry("glReadPixels"));
    r.pushAttrib = reinterpret_cast<decltype(r.pushAttrib)>(RendererEntry("glPushAttrib"));
    r.popAttrib = reinterpret_cast<decltype(r.popAttrib)>(RendererEntry("glPopAttrib"));
    r.pushClientAttrib = reinterpret_cast<decltype(r.pushClientAttrib)>(RendererEntry("glPushClientAttrib"));
    r.popClientAttrib = reinterpret_cast<decltype(r.popClientAttrib)>(RendererEntry("glPopClientAttrib"));
    r.pixelStorei = reinterpret_cast<decltype(r.pixelStorei)>(RendererEntry("glPixelStorei"));
    r.readBuffer = reinterpret_cast<decltype(r.readBuffer)>(RendererEntry("glReadBuffer"));
    r.getIntegerv = reinterpret_cast<decltype(r.getIntegerv)>(RendererEntry("glGetIntegerv"));
    r.finish = reinterpret_cast<decltype(r.finish)>(RendererEntry("glFinish"));
    return r;
  }();
  return renderer;
}

// The pointer is borrowed from the map: use it only while state.lock is held and the entry has not
// been erased. A handle that is not in the map, such as one already deleted, gives null.
Context* Find(State& state, HGLRC handle) {
  auto it = state.contexts.find(handle);
  return it == state.contexts.end() ? nullptr : it->second.get();
}

// The surface a context draws into on a target, made or remade at the
// target's present size.
// A window's contexts share its one surface, as the back buffer of a
// window is shared (a frame drawn on one thread is read on another); a
// context whose thread finds that surface current on another thread, and
// memory DCs, get one of their own.
EGLSurface SurfaceFor(State& state, const Target& target, HGLRC handle, const Format& format, bool own = false) {
  // A pbuffer's DC has a fixed surface made by wglCreatePbufferARB, so size checks and the
  // drawables map do not apply to it. The at() lookup relies on pbufferDcs being cleared before
  // its pbuffer is erased, and would throw otherwise.
  auto pbuffer = state.pbufferDcs.find(target.dc);
  if (pbuffer != state.pbufferDcs.end()) return state.pbuffers.at(pbuffer->second)->surface;
  int width = 0, height = 0;
  if (!TargetSize(state, target, &width, &height)) return EGL_NO_SURFACE;
  // The second half of the key is null for a window's shared surface and the context handle for a
  // private one. Contexts A and B on one window both find {target, null}; with own set, B finds
  // {target, B} instead.
  Drawable& drawable = state.drawables[{target, target.window && !own ? nullptr : handle}];
  // This runs only on make-current, so a resized window gets a surface of the new size when a
  // context is next made current on it. The old pixels are not carried over.
  if (drawable.surface != EGL_NO_SURFACE && (drawable.width != width || drawable.height != height)) {
    eglDestroySurface(state.display, drawable.surface);  // freed once it is no longer current
    drawable.surface = EGL_NO_SURFACE;
  }
  // If creation fails the entry stays in the map with EGL_NO_SURFACE, and the next call tries
  // again.
  if (drawable.surface == EGL_NO_SURFACE) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    drawable.surface = eglCreatePbufferSurface(state.display, format.config, attributes);
    drawable.width = width;
    drawable.height = height;
  }
  return drawable.surface;
}

// True for a current context whose format has no back buffer. Such drawing is not waiting for
// SwapBuffers, so wglMakeCurrent and wglDeleteContext copy it out before they let the context go.
// Pbuffer DCs are left out.
bool FollowsFlush(State& state, const Context& context) {
  if (!context.thread || state.pbufferDcs.count(context.currentTarget.dc)) return false;
  const Format* format = FindFormat(state, context.format);
  return format && !(format->entry.descriptor.dwFlags & PFD_DOUBLEBUFFER);
}

}  // namespace

bool CurrentFollowsFlush(State& state) {
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Context* context = Find(state, t_currentContext);
  return context && FollowsFlush(state, *context);
}

// Must run on the thread where the context is current, and before eglMakeCurrent changes that,
// because the GL calls read whatever is current. Returns false if there is no current context or
// its target has no pixel surface.
bool CopyCurrentToTarget(State& state) {
  std::shared_ptr<gdi::PixelSurface> surface;
  HWND window = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    Context* context = Find(state, t_currentContext);
    if (!context || !context->thread) return false;
    const Target& target = context->currentTarget;
    if (target.window) {
      HDC dc = GetDC(target.window);
      auto object = gdi::FindDc(dc);
      // The shared_ptr keeps the pixel surface alive after the DC is released and this block's
      // guard is gone.
      if (object) surface = object->surface;
      ReleaseDC(target.window, dc);
      window = target.window;
    } else if (auto object = gdi::FindDc(target.dc)) {
      surface = object->surface;
    }
  }
  if (!surface) return false;
  const Renderer& gl = Gl();
  const int width = surface->Width(), height = surface->Height();
  // The cast comes first so that the whole product is computed in size_t. A 640 by 480 surface
  // takes 640 * 480 * 4 = 1228800 bytes.
  std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
  GLint drawBuffer = GL_BACK;
  // Reads from the buffer the application is drawing to, which is the front one for a
  // single-buffered format. GL_BACK stands if the query writes nothing.
  gl.getIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  // The read buffer and the pack settings belong to the application, so both are saved here and
  // restored after the read. The pack values are reset because a leftover row length or skip would
  // shift the rows in the pixels vector.
  gl.pushAttrib(GL_PIXEL_MODE_BIT);
  gl.pushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.pixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl.pixelStorei(GL_PACK_SKIP_ROWS, 0);
  gl.pixelStorei(GL_PACK_SKIP_PIXELS, 0);
  gl.pixelStorei(GL_PACK_SWAP_BYTES, 0);
  gl.pixelStorei(GL_PACK_LSB_FIRST, 0);
  gl.readBuffer(static_cast<GLenum>(drawBuffer));
  // 0x00RRGGBB little-endian, as the DIB holds it.
  gl.readPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  gl.popClientAttrib();
  gl.popAttrib();
  for (int row = 0; row < height; ++row) {
    const BYTE* from = pixels.data() + static_cast<size_t>(row) * width * 4;
    // OpenGL returns the bottom row first while Row(0) is the top one: with a height of 480, row 0
    // goes to Row(479) and row 479 to Row(0).
    BYTE* to = surface->Row(height - 1 - row);
    if (surface->BitsPerPixel() == 32) {
      // A word a pixel, its top byte cleared.
      for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + 4 * x, 4);
        // For example the bytes 10 20 30 FF (blue, green, red, alpha) load as 0xFF302010 and are
        // stored as 0x00302010.
        pixel &= 0x00FFFFFFu;
        std::memcpy(to + 4 * x, &pixel, 4);
      }
    } else if (surface->BitsPerPixel() == 24) {
      // The source advances four bytes a pixel and the target three, which drops alpha and keeps
      // the blue, green, red order.
      for (int x = 0; x < width; ++x) std::memcpy(to + 3 * x, from + 4 * x, 3);
    }
  }
  // The change is reported for the top-level window, even when the context draws in a child.
  // Memory DCs leave window null and report nothing.
  if (window) yrel::platform::win::NativeContentChanged(GetAncestor(window, GA_ROOT));
  return true;
}

// Removes the context's private surfaces, and also shared window surfaces whose window no longer
// exists. Shared surfaces of live windows stay for the other contexts. The handle must not be
// null, as null is the key of every shared surface.
void DropDrawables(State& state, HGLRC context) {
  for (auto it = state.drawables.begin(); it != state.drawables.end();) {
    const bool goneWindow = !it->first.second && it->first.first.window && !IsWindow(it->first.first.window);
    if (it->first.second == context || goneWindow) {
      if (it->second.surface != EGL_NO_SURFACE) eglDestroySurface(state.display, it->second.surface);
      it = state.drawables.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace yrel::platform::gl

using namespace yrel::platform::gl;

extern "C" {

HGLRC wglCreateContext(HDC hdc) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Target target;
  int format = 0;
  if (!TargetOf(state, hdc, &target, &format)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const Format* chosen = FindFormat(state, format);
  // A format can be listed without an EGL config; no context can be made for it.
  if (!chosen || !chosen->config) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  auto context = std::make_unique<Context>();
  BindOpenGlOnThisThread();
  context->egl = eglCreateContext(state.display, chosen->config, EGL_NO_CONTEXT, nullptr);
  if (context->egl == EGL_NO_CONTEXT) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  context->format = format;
  // The handle is the address of the Context itself. It is taken before the move, which passes
  // ownership to the map but leaves the object where it is.
  HGLRC handle = reinterpret_cast<HGLRC>(context.get());
  state.contexts[handle] = std::move(context);
  return handle;
}

BOOL wglDeleteContext(HGLRC handle) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Context* context = Find(state, handle);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A context that is current on another thread cannot be deleted from here. One that is current
  // on this thread is released first.
  if (context->thread && context->thread != GetCurrentThreadId()) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  if (context->thread) {
    // The last single-buffered image is copied while the context can still be read; after the next
    // call it could not be.
    if (FollowsFlush(state, *context)) CopyCurrentToTarget(state);
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    t_currentContext = nullptr;
  }
  // Comes after the context is released, so that its surfaces are no longer current when they are
  // destroyed.
  DropDrawables(state, handle);
  eglDestroyContext(state.display, context->egl);
  state.contexts.erase(handle);
  return TRUE;
}

HGLRC wglGetCurrentContext(void) { return t_currentContext; }

HDC wglGetCurrentDC(void) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Context* context = Find(state, t_currentContext);
  return context ? context->currentDc : nullptr;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC handle) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Context* previous = Find(state, t_currentContext);
  // A null handle releases the current context, ignores hdc and succeeds even when nothing was
  // current.
  if (!handle) {
    if (previous) {
      if (FollowsFlush(state, *previous)) CopyCurrentToTarget(state);
      previous->thread = 0;
      previous->currentDc = nullptr;
    }
    t_currentContext = nullptr;
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return TRUE;
  }
  Context* context = Find(state, handle);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (context->thread && context->thread != GetCurrentThreadId()) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  Target target;
  int format = 0;
  if (!TargetOf(state, hdc, &target, &format)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The DC must carry the same pixel format the context was created with. This also means the
  // FindFormat results dereferenced below were already found once, in wglCreateContext.
  if (format != context->format) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // The outgoing context's image has to be read before the switch. It happens after the argument
  // checks, so a call rejected by them copies nothing.
  if (previous && FollowsFlush(state, *previous)) CopyCurrentToTarget(state);
  EGLSurface surface = SurfaceFor(state, target, handle, *FindFormat(state, format));
  BindOpenGlOnThisThread();
  bool made = surface != EGL_NO_SURFACE && eglMakeCurrent(state.display, surface, surface, context->egl);
  // EGL_BAD_ACCESS here means the window's shared surface is current on another thread, so the
  // context is retried with a surface of its own.
  if (!made && surface != EGL_NO_SURFACE && target.window && eglGetError() == EGL_BAD_ACCESS) {
    surface = SurfaceFor(state, target, handle, *FindFormat(state, format), true);
    made = surface != EGL_NO_SURFACE && eglMakeCurrent(state.display, surface, surface, context->egl);
  }
  if (!made) {
    SetLastError(ERROR_INVALID_OPERATION);
    return FALSE;
  }
  // The records change only after EGL has accepted the switch. When the same context is made
  // current again, its thread and DC are simply overwritten below.
  if (previous && previous != context) {
    previous->thread = 0;
    previous->currentDc = nullptr;
  }
  context->thread = GetCurrentThreadId();
  context->currentDc = hdc;
  context->currentTarget = target;
  context->everCurrent = true;
  t_currentContext = handle;
  return TRUE;
}

BOOL wglShareLists(HGLRC first, HGLRC second) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Context* source = Find(state, first);
  Context* target = Find(state, second);
  if (!source || !target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The renderer shares objects only from creation on: the second context
  // is made again, which is possible while it has never been used.
  if (target->everCurrent || source->format != target->format) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  BindOpenGlOnThisThread();
  // The new context is created before the old one is destroyed, so a failure leaves the second
  // context usable. Only the egl member is replaced, and the caller's handle stays valid.
  EGLContext shared = eglCreateContext(state.display, FindFormat(state, target->format)->config, source->egl, nullptr);
  if (shared == EGL_NO_CONTEXT) {
    SetLastError(ERROR_INVALID_OPERATION);
    return FALSE;
  }
  eglDestroyContext(state.display, target->egl);
  target->egl = shared;
  return TRUE;
}

// Nothing is exchanged in EGL: the frame is copied from the off-screen surface to the target, and
// the context goes on drawing into the same surface.
BOOL SwapBuffers(HDC hdc) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Target target;
  int format = 0;
  // A format of zero means no pixel format has been set on the DC, so there is nothing to swap.
  if (!TargetOf(state, hdc, &target, &format) || !format) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Context* context = Find(state, t_currentContext);
  // The calling thread's context must draw on this DC's window or bitmap.
  if (!context || !context->thread || context->currentTarget.window != target.window ||
      context->currentTarget.dc != target.dc) {
    SetLastError(ERROR_INVALID_OPERATION);
    return FALSE;
  }
  return CopyCurrentToTarget(state) ? TRUE : FALSE;
}

}  // extern "C"
