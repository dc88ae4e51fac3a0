// The renderer's display, the pixel formats made from its configurations,
// and the five pixel-format functions of gdi32.
#include <EGL/eglext.h>

#include <cstring>

#include "platform/gl/GlInternals.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DeviceContext.h"

namespace yrel::platform::gl {

// Starts the renderer's display on first need, builds the numbered list of pixel formats and
// records which number each window or memory DC was given. EnsureDisplay does the start once and
// pairs the descriptors with EGL configurations; the exported functions then read the list or
// write a choice into the shared state. A format number is the list index plus one, and 0 means
// none. Numbers up to describedCount can be described, chosen and set; pbuffer-only formats come
// after them. The state's lock is recursive, so a caller already holding it may call
// EnsureDisplay, which locks it again.
thread_local HGLRC t_currentContext = nullptr;

namespace {

const char kDefaultWglExtensions[] = "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_ARB_pixel_format "
                                     "WGL_ARB_pbuffer";

// The first RGBA 8-bit configuration with exactly these depth and stencil
// sizes that draws into pbuffers with desktop OpenGL.
EGLConfig FindConfig(EGLDisplay display, int depth, int stencil) {
  EGLint count = 0;
  // With a null array EGL reports only how many configurations exist; the second call fills the
  // vector sized from that.
  if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0) return nullptr;
  std::vector<EGLConfig> configs(count);
  eglGetConfigs(display, configs.data(), count, &count);
  for (EGLConfig config : configs) {
    auto get = [&](EGLint attribute) {
      EGLint value = 0;
      eglGetConfigAttrib(display, config, attribute, &value);
      return value;
    };
    // Sizes must be equal, whereas eglChooseConfig treats them as minimums: a request for depth 0
    // does not end up with a 24-bit depth buffer here.
    if (get(EGL_RED_SIZE) == 8 && get(EGL_GREEN_SIZE) == 8 && get(EGL_BLUE_SIZE) == 8 && get(EGL_ALPHA_SIZE) == 8 &&
        get(EGL_DEPTH_SIZE) == depth && get(EGL_STENCIL_SIZE) == stencil && (get(EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) &&
        (get(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT))
      return config;
  }
  return nullptr;
}

// The shifts put blue in the lowest byte, so a pixel reads 0xAARRGGBB. Fields not assigned, such
// as the accumulation bits and masks, stay zero.
PIXELFORMATDESCRIPTOR Descriptor(DWORD flags, int depth, int stencil, int colorBits = 32) {
  PIXELFORMATDESCRIPTOR d{};
  d.nSize = sizeof d;
  d.nVersion = 1;
  d.dwFlags = flags;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = static_cast<BYTE>(colorBits);
  d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
  d.cRedShift = 16;
  d.cGreenShift = 8;
  d.cBlueShift = 0;
  d.cAlphaBits = 8;
  d.cAlphaShift = 24;
  d.cDepthBits = static_cast<BYTE>(depth);
  d.cStencilBits = static_cast<BYTE>(stencil);
  d.iLayerType = PFD_MAIN_PLANE;
  return d;
}

// The order fixes the numbers. Each depth gives double-buffered window, single-buffered window and
// bitmap in turn: 1 to 3 have 24/8 depth and stencil, 4 to 6 have 16/0, 7 to 9 have neither.
// Reordering also changes which format ChoosePixelFormat returns on a tie.
void MakeDefaultFormats(State& state) {
  state.formats.clear();
  const DWORD window = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
  const DWORD bitmap = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI | PFD_GENERIC_FORMAT;
  const DWORD twice = PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
  struct Depth {
    int depth, stencil;
  };
  for (Depth d : {Depth{24, 8}, Depth{16, 0}, Depth{0, 0}}) {
    for (DWORD flags : {window | twice, window, bitmap}) {
      Format format;
      format.entry.descriptor = Descriptor(flags, d.depth, d.stencil);
      state.formats.push_back(format);
    }
  }
  // Taken before the pbuffer formats are appended: it is 9, so formats 10 and 11 stay outside what
  // DescribePixelFormat counts.
  state.describedCount = static_cast<int>(state.formats.size());
  for (Depth d : {Depth{24, 8}, Depth{16, 0}}) {
    Format format;
    format.entry.descriptor = Descriptor(PFD_SUPPORT_OPENGL, d.depth, d.stencil);
    format.entry.pbuffer = true;
    format.entry.acceleration = WGL_FULL_ACCELERATION_ARB;
    state.formats.push_back(format);
  }
}

// Falls back from the exact sizes to the same depth without stencil, then to 24/8. The descriptor
// keeps the sizes it advertises even when the configuration found is deeper. If all three searches
// fail the configuration stays null and SetPixelFormat refuses the format.
void BindConfigs(State& state) {
  for (Format& format : state.formats) {
    const PIXELFORMATDESCRIPTOR& d = format.entry.descriptor;
    format.config = FindConfig(state.display, d.cDepthBits, d.cStencilBits);
    if (!format.config) format.config = FindConfig(state.display, d.cDepthBits, 0);
    if (!format.config) format.config = FindConfig(state.display, 24, 8);
  }
}

}  // namespace

// Allocated once and never destroyed, so code running during static destruction can still use it.
State& GlState() {
  static State* state = new State;
  return *state;
}

bool EnsureDisplay(State& state) {
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  // Only the first call tries to start the renderer; a failure is remembered, and later calls
  // return false without another attempt.
  if (state.initialised) return state.display != EGL_NO_DISPLAY;
  state.initialised = true;
  state.wglExtensions = kDefaultWglExtensions;
  auto platformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = platformDisplay
                           ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                           : EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  // eglBindAPI selects the API for the calling thread only; another thread has to bind desktop
  // OpenGL itself.
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_API)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  // Stored only once all the steps above succeeded, so a display other than EGL_NO_DISPLAY means
  // it is ready for use.
  state.display = display;
  // A list installed by a test before the first start is kept and only gets its configurations
  // here.
  if (!state.testFormats) MakeDefaultFormats(state);
  BindConfigs(state);
  return true;
}

// Also finds the pbuffer-only formats; callers that must exclude them compare with describedCount
// first. The pointer goes into the vector and is invalid once the list is rebuilt.
const Format* FindFormat(State& state, int index) {
  if (index < 1 || index > static_cast<int>(state.formats.size())) return nullptr;
  return &state.formats[index - 1];
}

bool TargetOf(State& state, HDC hdc, Target* target, int* format) {
  auto dc = gdi::FindDc(hdc);
  if (!dc) return false;
  *target = Target{};
  *format = 0;
  if (dc->kind == gdi::DcKind::Window && dc->window) {
    // Keyed by window rather than DC, so a second DC of the same window finds the format set
    // through the first.
    target->window = dc->window;
    auto it = state.windowFormats.find(dc->window);
    if (it != state.windowFormats.end()) *format = it->second;
    return true;
  }
  if (dc->kind != gdi::DcKind::Memory) return false;
  target->dc = hdc;
  auto it = state.dcFormats.find(hdc);
  if (it != state.dcFormats.end()) *format = it->second;
  return true;
}

bool TargetSize(State& state, const Target& target, int* width, int* height) {
  if (target.window) {
    RECT client{};
    if (!GetClientRect(target.window, &client)) return false;
    *width = std::max<int>(1, client.right);
    *height = std::max<int>(1, client.bottom);
    return true;
  }
  // A pbuffer's DC is a memory DC too, so it is looked up here before the bitmap case; its size
  // comes from the pbuffer record.
  auto pbuffer = state.pbufferDcs.find(target.dc);
  if (pbuffer != state.pbufferDcs.end()) {
    // Relies on pbufferDcs naming only live pbuffers: at() throws if an entry outlives its
    // pbuffer.
    const Pbuffer& p = *state.pbuffers.at(pbuffer->second);
    *width = p.width;
    *height = p.height;
    return true;
  }
  auto dc = gdi::FindDc(target.dc);
  if (!dc || !dc->surface) return false;
  *width = dc->surface->Width();
  *height = dc->surface->Height();
  return true;
}

void SetPixelFormatsForTest(const PixelFormatEntry* entries, int count) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  // Recorded choices are numbers into the old list and would point at other formats after the
  // change.
  state.windowFormats.clear();
  state.dcFormats.clear();
  if (!entries || count <= 0) {
    state.testFormats = false;
    MakeDefaultFormats(state);
  } else {
    state.testFormats = true;
    state.formats.clear();
    state.describedCount = 0;
    for (int i = 0; i < count; ++i) {
      Format format;
      format.entry = entries[i];
      state.formats.push_back(format);
      // Counts up to the last entry that draws to a window or bitmap. A window entry followed by a
      // pbuffer-only one gives 1; a pbuffer-only entry placed between two window entries is
      // counted as well, giving 3.
      if (!entries[i].pbuffer || (entries[i].descriptor.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP)))
        state.describedCount = i + 1;
    }
  }
  // Without a display there is nothing to search yet; EnsureDisplay binds the list later.
  if (state.display != EGL_NO_DISPLAY) BindConfigs(state);
}

void SetWglExtensionsForTest(const char* extensions) {
  State& state = GlState();
  // Must come first: the initial start writes the default string and would overwrite the one given
  // here.
  EnsureDisplay(state);
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  state.wglExtensions = extensions ? extensions : kDefaultWglExtensions;
}

}  // namespace yrel::platform::gl

using namespace yrel::platform::gl;

extern "C" {

int DescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return 0;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  if (!yrel::platform::gdi::FindDc(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null descriptor asks only for the count, and the format number is then not checked.
  if (descriptor) {
    if (format < 1 || format > state.describedCount) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // A smaller size receives just the leading bytes; a larger one gets no more than the 40 of the
    // structure.
    std::memcpy(descriptor, &state.formats[format - 1].entry.descriptor,
                std::min<size_t>(size, sizeof(PIXELFORMATDESCRIPTOR)));
  }
  return state.describedCount;
}

// Filters by drawing kind, pixel type and buffering, then takes the lowest score. For a
// double-buffered window with depth 16, format 1 (depth 24) scores 8, format 4 (16) scores 0 and
// format 7 (0) scores 1016, so 4 is returned.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* wanted) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return 0;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  if (!wanted || !yrel::platform::gdi::FindDc(hdc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD must = wanted->dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI);
  int best = 0, bestScore = 1 << 30;
  for (int i = 0; i < state.describedCount; ++i) {
    const PIXELFORMATDESCRIPTOR& d = state.formats[i].entry.descriptor;
    if ((d.dwFlags & must) != must || d.iPixelType != wanted->iPixelType) continue;
    if (!(wanted->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) &&
        ((d.dwFlags & PFD_DOUBLEBUFFER) != (wanted->dwFlags & PFD_DOUBLEBUFFER)))
      continue;
    if (!(wanted->dwFlags & PFD_STEREO_DONTCARE) && ((d.dwFlags & PFD_STEREO) != (wanted->dwFlags & PFD_STEREO)))
      continue;
    // Enough depth first, then the least excess of depth and colour.
    int score = 0;
    if (!(wanted->dwFlags & PFD_DEPTH_DONTCARE)) {
      if (d.cDepthBits < wanted->cDepthBits) score += 1000;
      score += std::abs(d.cDepthBits - wanted->cDepthBits);
    }
    if (d.cColorBits < wanted->cColorBits) score += 500;
    if (d.dwFlags & PFD_NEED_PALETTE) score += 100;
    // Strictly less, so the earliest format wins a tie: with PFD_DEPTH_DONTCARE, formats 1, 4 and
    // 7 score alike and 1 is kept.
    if (score < bestScore) {
      bestScore = score;
      best = i + 1;
    }
  }
  if (!best) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return best;
}

int GetPixelFormat(HDC hdc) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Target target;
  int format = 0;
  if (!TargetOf(state, hdc, &target, &format)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!format) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return format;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  Target target;
  int current = 0;
  if (!TargetOf(state, hdc, &target, &current)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The number alone decides, as the descriptor argument is ignored. Numbers past describedCount
  // are refused although FindFormat knows them.
  const Format* chosen = format <= state.describedCount ? FindFormat(state, format) : nullptr;
  if (!chosen || !chosen->config) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // A window takes one format for its life; setting the same again is no change.
  if (current) {
    if (current == format) return TRUE;
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  const DWORD flags = chosen->entry.descriptor.dwFlags;
  if (target.window) {
    if (!(flags & PFD_DRAW_TO_WINDOW)) {
      SetLastError(ERROR_INVALID_PIXEL_FORMAT);
      return FALSE;
    }
    state.windowFormats[target.window] = format;
  } else {
    auto dc = yrel::platform::gdi::FindDc(hdc);
    // A pbuffer's DC skips the bitmap checks; any other memory DC needs a 24- or 32-bit bitmap
    // selected before its format is set.
    const bool isPbuffer = state.pbufferDcs.count(hdc) != 0;
    if (!isPbuffer && (!(flags & PFD_DRAW_TO_BITMAP) || !dc->surface ||
                       (dc->surface->BitsPerPixel() != 32 && dc->surface->BitsPerPixel() != 24))) {
      SetLastError(ERROR_INVALID_PIXEL_FORMAT);
      return FALSE;
    }
    state.dcFormats[hdc] = format;
  }
  return TRUE;
}

// These forward to the gdi32 names, so both sets share one table, one result and one last error.
int wglChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* descriptor) { return ChoosePixelFormat(hdc, descriptor); }
int wglDescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
  return DescribePixelFormat(hdc, format, size, descriptor);
}
int wglGetPixelFormat(HDC hdc) { return GetPixelFormat(hdc); }
BOOL wglSetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
  return SetPixelFormat(hdc, format, descriptor);
}
BOOL wglSwapBuffers(HDC hdc) { return SwapBuffers(hdc); }

}  // extern "C"
