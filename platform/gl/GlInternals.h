#pragma once
// The state behind the window-system group: the EGL display, the offered
// pixel formats, the format set on each window and memory DC, contexts,
// their off-screen surfaces and pbuffers. Internal to platform/gl.
//
// Ownership: one process-wide table, guarded by its own lock, holds every
// context and pbuffer from its creation until it is deleted. Threads: a
// context is current on at most one thread; each thread knows its own.
#include <EGL/egl.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/WinGl.h"

namespace yrel::platform::gl {

struct Format {
  PixelFormatEntry entry;
  EGLConfig config = nullptr;  // the renderer's configuration behind it
};

// Where a DC draws: a window (all its DCs share it), a memory DC's
// bitmap, or a pbuffer.
struct Target {
  HWND window = nullptr;
  HDC dc = nullptr;  // memory and pbuffer DCs
  bool operator<(const Target& other) const {
    return window != other.window ? window < other.window : dc < other.dc;
  }
};

struct Context {
  EGLContext egl = EGL_NO_CONTEXT;
  int format = 0;            // the 1-based index it was made for
  bool everCurrent = false;  // lists are shared only before first use
  DWORD thread = 0;          // the thread it is current on, 0 when none
  HDC currentDc = nullptr;
  Target currentTarget;
};

// The off-screen surface of one context on one window or memory DC.
struct Drawable {
  EGLSurface surface = EGL_NO_SURFACE;
  int width = 0, height = 0;
};

struct Pbuffer {
  EGLSurface surface = EGL_NO_SURFACE;
  int format = 0;
  int width = 0, height = 0;
  HDC dc = nullptr;  // a memory DC standing for the pbuffer, null while released
};

struct State {
  std::recursive_mutex lock;
  EGLDisplay display = EGL_NO_DISPLAY;
  bool initialised = false;
  std::vector<Format> formats;  // index 0 is format 1
  int describedCount = 0;       // formats DescribePixelFormat counts
  bool testFormats = false;
  std::string wglExtensions;
  std::map<HWND, int> windowFormats;
  std::map<HDC, int> dcFormats;
  std::map<HGLRC, std::unique_ptr<Context>> contexts;
  std::map<std::pair<Target, HGLRC>, Drawable> drawables;
  std::map<HPBUFFERARB, std::unique_ptr<Pbuffer>> pbuffers;
  std::map<HDC, HPBUFFERARB> pbufferDcs;
};

// The state, with the display initialised and the formats made (false:
// no renderer could be started; last error set).
State& GlState();
bool EnsureDisplay(State& state);
const Format* FindFormat(State& state, int index);
// The target a DC draws into and its format (0: none set).
bool TargetOf(State& state, HDC hdc, Target* target, int* format);
// The pixel size of a target's surface (window client area, bitmap, pbuffer).
bool TargetSize(State& state, const Target& target, int* width, int* height);
// Copies the calling thread's current drawing into the target's picture
// (window surface or memory DC bitmap); false when nothing is current.
bool CopyCurrentToTarget(State& state);
// Whether the calling thread's current context draws single-buffered into
// a window or a bitmap, whose picture follows each flush.
bool CurrentFollowsFlush(State& state);
// Tears down every surface of a context (it is not current anywhere).
void DropDrawables(State& state, HGLRC context);
// Entry of the renderer by name.
void* RendererEntry(const char* name);

extern thread_local HGLRC t_currentContext;

}  // namespace yrel::platform::gl
