// The extension entries: wglGetProcAddress, the extension strings,
// WGL_ARB_pixel_format and WGL_ARB_pbuffer over the renderer's pbuffers,
// and the font bitmaps.

#include <cstring>

#include "platform/gl/GlInternals.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/WinGdi.h"

#include <GL/gl.h>  // after the platform headers, whose APIENTRY it keeps

namespace yrel::platform::gl {
namespace {

// Answers wglGetProcAddress and implements the WGL extension calls for pixel formats and pbuffers,
// plus the font bitmap lists. Entry lookups are filtered by the advertised extension strings
// before they reach the renderer. Pixel format calls read the format table in State, numbered from
// 1, and a pbuffer is created from one of those formats. Its DC is then registered in pbufferDcs
// and dcFormats, which is how wglMakeCurrent gets from that DC to the pbuffer's surface. The
// shared maps are used under the recursive state.lock, which lets one entry call another while
// holding it.
bool HasWord(const char* list, const char* word) {
  if (!list || !word || !*word) return false;
  const size_t length = std::strlen(word);
  // A hit inside a longer name does not count. Looking for GL_EXT_texture in "GL_EXT_texture3D
  // GL_EXT_texture" first stops at the 3, then goes on one character later and accepts the second
  // name. The test for the start of the list comes first so that at[-1] is not read before it.
  for (const char* at = std::strstr(list, word); at; at = std::strstr(at + 1, word)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// Extension entries the renderer is asked for only when the current
// context offers their extension; its other names are answered by it.
struct ExtensionEntry {
  const char* name;
  const char* extension;
};
// An address from eglGetProcAddress does not prove that a function is supported, so these names
// are checked against the extension string first. A name that needs such a check has to be added
// here.
const ExtensionEntry kExtensionEntries[] = {
    {"glColorTableEXT", "GL_EXT_paletted_texture"},
    {"glColorSubTableEXT", "GL_EXT_paletted_texture"},
    {"glGetColorTableEXT", "GL_EXT_paletted_texture"},
    {"glGetColorTableParameterfvEXT", "GL_EXT_paletted_texture"},
    {"glGetColorTableParameterivEXT", "GL_EXT_paletted_texture"},
    {"glCopyColorTableEXT", "GL_EXT_paletted_texture"},
    {"glColorTableSGI", "GL_SGI_color_table"},
    {"glTexImage3DEXT", "GL_EXT_texture3D"},
    {"glLockArraysEXT", "GL_EXT_compiled_vertex_array"},
    {"glUnlockArraysEXT", "GL_EXT_compiled_vertex_array"},
    {"glLockArraysSGI", "GL_SGI_compiled_vertex_array"},
    {"glUnlockArraysSGI", "GL_SGI_compiled_vertex_array"},
    {"glCullParameterdvEXT", "GL_EXT_cull_vertex"},
    {"glCullParameterfvEXT", "GL_EXT_cull_vertex"},
    {"glIndexFuncEXT", "GL_EXT_index_func"},
    {"glIndexMaterialEXT", "GL_EXT_index_material"},
    {"glAddSwapHintRectWIN", "GL_WIN_swap_hint"},
    {"glVertexArrayRangeNV", "GL_NV_vertex_array_range"},
    {"glFlushVertexArrayRangeNV", "GL_NV_vertex_array_range"},
    {"glArrayElementEXT", "GL_EXT_vertex_array"},
    {"glColorPointerEXT", "GL_EXT_vertex_array"},
    {"glDrawArraysEXT", "GL_EXT_vertex_array"},
    {"glEdgeFlagPointerEXT", "GL_EXT_vertex_array"},
    {"glGetPointervEXT", "GL_EXT_vertex_array"},
    {"glIndexPointerEXT", "GL_EXT_vertex_array"},
    {"glNormalPointerEXT", "GL_EXT_vertex_array"},
    {"glTexCoordPointerEXT", "GL_EXT_vertex_array"},
    {"glVertexPointerEXT", "GL_EXT_vertex_array"},
};

// A WGL function implemented by this layer, with the extension that must be advertised before its
// address is given out.
struct WglEntry {
  const char* name;
  const char* extension;
  PROC entry;
};
// PROC is only a common pointer type: a caller has to cast the address back to the function's real
// signature before calling it.
const WglEntry kWglEntries[] = {
    {"wglGetExtensionsStringEXT", "WGL_EXT_extensions_string", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglGetExtensionsStringEXT))},
    {"wglGetExtensionsStringARB", "WGL_ARB_extensions_string", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglGetExtensionsStringARB))},
    {"wglGetPixelFormatAttribivARB", "WGL_ARB_pixel_format", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglGetPixelFormatAttribivARB))},
    {"wglGetPixelFormatAttribfvARB", "WGL_ARB_pixel_format", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglGetPixelFormatAttribfvARB))},
    {"wglChoosePixelFormatARB", "WGL_ARB_pixel_format", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglChoosePixelFormatARB))},
    {"wglCreatePbufferARB", "WGL_ARB_pbuffer", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglCreatePbufferARB))},
    {"wglGetPbufferDCARB", "WGL_ARB_pbuffer", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglGetPbufferDCARB))},
    {"wglReleasePbufferDCARB", "WGL_ARB_pbuffer", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglReleasePbufferDCARB))},
    {"wglDestroyPbufferARB", "WGL_ARB_pbuffer", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglDestroyPbufferARB))},
    {"wglQueryPbufferARB", "WGL_ARB_pbuffer", reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&wglQueryPbufferARB))},
};

// Translates a WGL attribute into a value from the format's descriptor or table entry. Returns
// false for an attribute it does not know and leaves *value alone, which the callers turn into
// ERROR_INVALID_PARAMETER.
bool GetAttribute(const Format& format, int attribute, int* value) {
  const PIXELFORMATDESCRIPTOR& d = format.entry.descriptor;
  switch (attribute) {
    case WGL_DRAW_TO_WINDOW_ARB: *value = (d.dwFlags & PFD_DRAW_TO_WINDOW) ? 1 : 0; return true;
    case WGL_DRAW_TO_BITMAP_ARB: *value = (d.dwFlags & PFD_DRAW_TO_BITMAP) ? 1 : 0; return true;
    case WGL_DRAW_TO_PBUFFER_ARB: *value = format.entry.pbuffer ? 1 : 0; return true;
    case WGL_ACCELERATION_ARB: *value = format.entry.acceleration; return true;
    case WGL_SUPPORT_GDI_ARB: *value = (d.dwFlags & PFD_SUPPORT_GDI) ? 1 : 0; return true;
    case WGL_SUPPORT_OPENGL_ARB: *value = (d.dwFlags & PFD_SUPPORT_OPENGL) ? 1 : 0; return true;
    case WGL_DOUBLE_BUFFER_ARB: *value = (d.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0; return true;
    case WGL_STEREO_ARB: *value = (d.dwFlags & PFD_STEREO) ? 1 : 0; return true;
    case WGL_PIXEL_TYPE_ARB: *value = d.iPixelType == PFD_TYPE_RGBA ? WGL_TYPE_RGBA_ARB : 0x202C; return true;
    case WGL_COLOR_BITS_ARB: *value = d.cColorBits; return true;
    case WGL_RED_BITS_ARB: *value = d.cRedBits; return true;
    case WGL_GREEN_BITS_ARB: *value = d.cGreenBits; return true;
    case WGL_BLUE_BITS_ARB: *value = d.cBlueBits; return true;
    case WGL_ALPHA_BITS_ARB: *value = d.cAlphaBits; return true;
    case WGL_DEPTH_BITS_ARB: *value = d.cDepthBits; return true;
    case WGL_STENCIL_BITS_ARB: *value = d.cStencilBits; return true;
    // The limits are zero for a format that cannot make pbuffers. The pixel limit is the product
    // of the two sides, 8192 * 8192 = 67108864, which fits in an int.
    case WGL_MAX_PBUFFER_WIDTH_ARB:
    case WGL_MAX_PBUFFER_HEIGHT_ARB: *value = format.entry.pbuffer ? 8192 : 0; return true;
    case WGL_MAX_PBUFFER_PIXELS_ARB: *value = format.entry.pbuffer ? 8192 * 8192 : 0; return true;
    default: return false;
  }
}

// Attributes whose value is a minimum; the others must match exactly.
bool IsMinimum(int attribute) {
  switch (attribute) {
    case WGL_COLOR_BITS_ARB:
    case WGL_RED_BITS_ARB:
    case WGL_GREEN_BITS_ARB:
    case WGL_BLUE_BITS_ARB:
    case WGL_ALPHA_BITS_ARB:
    case WGL_DEPTH_BITS_ARB:
    case WGL_STENCIL_BITS_ARB: return true;
    default: return false;
  }
}

}  // namespace
}  // namespace yrel::platform::gl

using namespace yrel::platform::gl;

extern "C" {

// Looks in three places in turn: this layer's own WGL functions, then the names tied to a GL
// extension, then the renderer. A null name gives null.
PROC wglGetProcAddress(LPCSTR name) {
  State& state = GlState();
  if (!name || !EnsureDisplay(state)) return nullptr;
  // Like the system's, it answers only while a context is current.
  if (!t_currentContext) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::string wglExtensions;
  {
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // Copied under the lock so that the search below can run without holding it.
    wglExtensions = state.wglExtensions;
  }
  for (const WglEntry& entry : kWglEntries)
    if (std::strcmp(entry.name, name) == 0) return HasWord(wglExtensions.c_str(), entry.extension) ? entry.entry : nullptr;
  // WGL names end here and are not passed to the renderer, which is only asked for other names.
  if (std::strncmp(name, "wgl", 3) == 0) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  auto getString = reinterpret_cast<const GLubyte* (*)(GLenum)>(RendererEntry("glGetString"));
  // The string describes the current context, so the answer for a listed entry can differ between
  // contexts. If it is null, HasWord returns false and each entry in the table is refused.
  const char* glExtensions = getString ? reinterpret_cast<const char*>(getString(GL_EXTENSIONS)) : nullptr;
  for (const ExtensionEntry& entry : kExtensionEntries) {
    if (std::strcmp(entry.name, name) == 0 && !HasWord(glExtensions, entry.extension)) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
  }
  return reinterpret_cast<PROC>(RendererEntry(name));
}

const char* wglGetExtensionsStringEXT(void) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  // The pointer leads into the string held in State and is used after the lock is released, so
  // that string must stay unchanged once it has been handed out.
  return state.wglExtensions.c_str();
}

const char* wglGetExtensionsStringARB(HDC) { return wglGetExtensionsStringEXT(); }

// Fills values in the order of attributes and stops at the first one it cannot answer, so values
// before it may already be written on failure. The layer argument is ignored, and a count of zero
// succeeds for a known DC.
BOOL wglGetPixelFormatAttribivARB(HDC hdc, int format, int, UINT count, const int* attributes, int* values) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  if (!yrel::platform::gdi::FindDc(hdc) || (count && (!attributes || !values))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (UINT i = 0; i < count; ++i) {
    // The number of formats does not depend on a particular one, so it is answered before format
    // is looked up. A caller can ask for it with format 0.
    if (attributes[i] == WGL_NUMBER_PIXEL_FORMATS_ARB) {
      values[i] = static_cast<int>(state.formats.size());
      continue;
    }
    const Format* chosen = FindFormat(state, format);
    if (!chosen || !GetAttribute(*chosen, attributes[i], &values[i])) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  return TRUE;
}

// Gets the values as integers from the integer version and converts them. The count is checked
// first because the buffer has room for 64; if the query fails, the caller's array is left
// untouched.
BOOL wglGetPixelFormatAttribfvARB(HDC hdc, int format, int layer, UINT count, const int* attributes, FLOAT* values) {
  if (count > 64 || (count && !values)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int whole[64];
  if (!wglGetPixelFormatAttribivARB(hdc, format, layer, count, attributes, whole)) return FALSE;
  for (UINT i = 0; i < count; ++i) values[i] = static_cast<FLOAT>(whole[i]);
  return TRUE;
}

// Lists the formats that meet every requested pair, in table order and without ranking them.
// Finding none is still a success, with *count at zero.
BOOL wglChoosePixelFormatARB(HDC hdc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                             int* formats, UINT* count) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  if (!yrel::platform::gdi::FindDc(hdc) || !count || (maxFormats && !formats)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Float attributes: only the empty list is understood.
  if (floatAttributes && floatAttributes[0] != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *count = 0;
  // Format numbers start at 1 while the vector starts at 0, so format 1 is formats[0].
  for (size_t index = 1; index <= state.formats.size(); ++index) {
    const Format& format = state.formats[index - 1];
    // Formats without an EGL config are passed over, as wglCreateContext would refuse them.
    bool fits = format.config != nullptr;
    // The list is made of attribute and value pairs and ends at an attribute of zero. A null list
    // asks for nothing, so each format with a config fits.
    for (const int* pair = intAttributes; fits && pair && pair[0]; pair += 2) {
      int value = 0;
      if (!GetAttribute(format, pair[0], &value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      // Asking for 16 depth bits accepts a format with 24, while asking for double buffering as 1
      // accepts only 1.
      fits = IsMinimum(pair[0]) ? value >= pair[1] : value == pair[1];
    }
    if (!fits) continue;
    // Matches beyond maxFormats are counted but not stored, and the count is cut back after the
    // loop. With maxFormats 2 and five matches, two numbers are written and *count goes from 5 to
    // 2.
    if (*count < maxFormats) formats[*count] = static_cast<int>(index);
    ++*count;
  }
  if (*count > maxFormats) *count = maxFormats;
  return TRUE;
}

// Creates the EGL surface straight away, while the DC waits until wglGetPbufferDCARB asks for one.
// The hdc only has to be a known DC; the format comes from the argument.
HPBUFFERARB wglCreatePbufferARB(HDC hdc, int format, int width, int height, const int* attributes) {
  State& state = GlState();
  if (!EnsureDisplay(state)) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  const Format* chosen = FindFormat(state, format);
  if (!yrel::platform::gdi::FindDc(hdc) || width <= 0 || height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!chosen || !chosen->entry.pbuffer || !chosen->config) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  bool largest = false;
  for (const int* pair = attributes; pair && pair[0]; pair += 2) {
    // The only attribute accepted is the request for the largest available size. Any other one
    // fails the call before a surface has been made.
    if (pair[0] == WGL_PBUFFER_LARGEST_ARB) largest = pair[1] != 0;
    else {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
  }
  const EGLint eglAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_LARGEST_PBUFFER, largest ? 1 : 0,
                                  EGL_NONE};
  auto pbuffer = std::make_unique<Pbuffer>();
  pbuffer->surface = eglCreatePbufferSurface(state.display, chosen->config, eglAttributes);
  if (pbuffer->surface == EGL_NO_SURFACE) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // With the largest option EGL may give a smaller surface than was asked for, so the real size is
  // read back and kept for wglQueryPbufferARB. If a query fails, the requested size stands.
  EGLint realWidth = width, realHeight = height;
  eglQuerySurface(state.display, pbuffer->surface, EGL_WIDTH, &realWidth);
  eglQuerySurface(state.display, pbuffer->surface, EGL_HEIGHT, &realHeight);
  pbuffer->format = format;
  pbuffer->width = realWidth;
  pbuffer->height = realHeight;
  // As with contexts, the handle is the object's address, taken before ownership moves to the map.
  HPBUFFERARB handle = reinterpret_cast<HPBUFFERARB>(pbuffer.get());
  state.pbuffers[handle] = std::move(pbuffer);
  return handle;
}

HDC wglGetPbufferDCARB(HPBUFFERARB handle) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  auto it = state.pbuffers.find(handle);
  if (it == state.pbuffers.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Pbuffer& pbuffer = *it->second;
  // The DC is made on first use and then kept, so repeated calls return the same one. There is no
  // use count: one release ends it for all who got it.
  if (!pbuffer.dc) {
    pbuffer.dc = CreateCompatibleDC(nullptr);
    if (!pbuffer.dc) return nullptr;
    // pbufferDcs leads SurfaceFor from the DC to this pbuffer, and dcFormats records the pixel
    // format the DC stands for. The two entries are added and removed together.
    state.pbufferDcs[pbuffer.dc] = handle;
    state.dcFormats[pbuffer.dc] = pbuffer.format;
  }
  return pbuffer.dc;
}

int wglReleasePbufferDCARB(HPBUFFERARB handle, HDC hdc) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  auto it = state.pbuffers.find(handle);
  // The DC must be the one this pbuffer handed out; another pbuffer's DC is refused.
  if (it == state.pbuffers.end() || !hdc || it->second->dc != hdc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The entries go before the DC is deleted, since the system may reuse the handle value and a new
  // DC would then be taken for this pbuffer.
  state.pbufferDcs.erase(hdc);
  state.dcFormats.erase(hdc);
  DeleteDC(hdc);
  // Cleared so that the next wglGetPbufferDCARB makes a new DC.
  it->second->dc = nullptr;
  return 1;
}

BOOL wglDestroyPbufferARB(HPBUFFERARB handle) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  auto it = state.pbuffers.find(handle);
  if (it == state.pbuffers.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A DC still held is released first, because a pbufferDcs entry left behind would make the at()
  // lookup in SurfaceFor throw. The nested call takes the recursive lock again and does not touch
  // state.pbuffers, so the iterator stays valid.
  if (HDC dc = it->second->dc) wglReleasePbufferDCARB(handle, dc);
  eglDestroySurface(state.display, it->second->surface);  // freed once no context draws into it
  state.pbuffers.erase(it);
  return TRUE;
}

BOOL wglQueryPbufferARB(HPBUFFERARB handle, int attribute, int* value) {
  State& state = GlState();
  std::lock_guard<std::recursive_mutex> guard(state.lock);
  auto it = state.pbuffers.find(handle);
  if (it == state.pbuffers.end() || !value) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  switch (attribute) {
    // This is the size EGL really gave, which may be smaller than the one requested.
    case WGL_PBUFFER_WIDTH_ARB: *value = it->second->width; return TRUE;
    case WGL_PBUFFER_HEIGHT_ARB: *value = it->second->height; return TRUE;
    // A pbuffer is reported as never lost.
    case WGL_PBUFFER_LOST_ARB: *value = 0; return TRUE;
    default: SetLastError(ERROR_INVALID_DATA); return FALSE;
  }
}

// Each character becomes a display list drawing its glyph in the DC's font
// with glBitmap at the raster position, which then moves on by its advance.
BOOL wglUseFontBitmapsA(HDC hdc, DWORD first, DWORD count, DWORD listBase) {
  auto newList = reinterpret_cast<void (*)(GLuint, GLenum)>(RendererEntry("glNewList"));
  auto endList = reinterpret_cast<void (*)()>(RendererEntry("glEndList"));
  auto bitmap = reinterpret_cast<void (*)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*)>(
      RendererEntry("glBitmap"));
  auto pixelStorei = reinterpret_cast<void (*)(GLenum, GLint)>(RendererEntry("glPixelStorei"));
  // The lists are compiled into the current context, so there must be one, along with each entry
  // point used below.
  if (!t_currentContext || !newList || !endList || !bitmap || !pixelStorei) {
    SetLastError(ERROR_INVALID_OPERATION);
    return FALSE;
  }
  HFONT font = static_cast<HFONT>(GetCurrentObject(hdc, OBJ_FONT));
  TEXTMETRICA metrics{};
  HDC memory = CreateCompatibleDC(hdc);
  if (!memory) return FALSE;
  // The glyphs are drawn in a separate memory DC, so the font is carried over and the caller's own
  // bitmap is left alone.
  if (font) SelectObject(memory, font);
  GetTextMetricsA(memory, &metrics);
  const int height = std::max<int>(1, metrics.tmHeight);
  // Rows of the mask are padded to four bytes, and this makes glBitmap step through them the same
  // way.
  pixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (DWORD i = 0; i < count; ++i) {
    const char character = static_cast<char>(first + i);
    SIZE extent{};
    GetTextExtentPoint32A(memory, &character, 1, &extent);
    // A bitmap cannot have zero width, so the glyph gets at least one pixel. The advance below
    // still uses extent.cx, so a character without width does not move the raster position.
    const int width = std::max<int>(1, extent.cx);
    // Rounds one bit a pixel up to whole 32-bit words: a width of 10 gives 4 bytes, and a width of
    // 33 gives 8.
    const int stride = ((width + 31) / 32) * 4;
    BITMAPINFO info{};
    // The positive height makes the rows bottom-up, the order glBitmap expects, so no flip is
    // needed. At 32 bits a pixel the rows have no padding and can be indexed as row * width + x.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP glyph = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!glyph) {
      DeleteDC(memory);
      return FALSE;
    }
    HGDIOBJ old = SelectObject(memory, glyph);
    RECT all{0, 0, width, height};
    // A new DIB section starts out as zeros, which is black. Without the white fill the whole cell
    // would count as glyph.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    TextOutA(memory, 0, 0, &character, 1);
    // GDI may still be holding the drawing back, so it is flushed before the bits are read
    // directly.
    GdiFlush();
    // Bottom-up rows of bits, one where the glyph is dark.
    std::vector<GLubyte> mask(static_cast<size_t>(stride) * height, 0);
    // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of
    // the row. A smoothed edge of 0x7F7F7F counts as dark, 0x808080 does not.
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int row = 0; row < height; ++row)
      for (int x = 0; x < width; ++x)
        if ((pixels[static_cast<size_t>(row) * width + x] & 0xFFFFFF) < 0x808080)
          mask[static_cast<size_t>(row) * stride + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
    // The glyph has to be taken out of the DC before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(memory, old);
    DeleteObject(glyph);
    // Lists are numbered by position, not by character code. With first 32 and listBase 1000, the
    // character 65 has i = 33 and becomes list 1033.
    newList(listBase + i, GL_COMPILE);
    // The origin is raised by the descent so that the baseline, not the bottom of the cell, sits
    // at the raster position. Compiling the list copies the bits, so mask may be freed at the end
    // of the pass.
    bitmap(width, height, 0, static_cast<GLfloat>(metrics.tmDescent), static_cast<GLfloat>(extent.cx), 0, mask.data());
    endList();
  }
  DeleteDC(memory);
  return TRUE;
}

BOOL wglUseFontBitmapsW(HDC hdc, DWORD first, DWORD count, DWORD listBase) {
  return wglUseFontBitmapsA(hdc, first, count, listBase);
}

// Outline fonts are not drawn by this layer.
BOOL wglUseFontOutlinesA(HDC, DWORD, DWORD, DWORD, FLOAT, FLOAT, int, void*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}
BOOL wglUseFontOutlinesW(HDC, DWORD, DWORD, DWORD, FLOAT, FLOAT, int, void*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

}  // extern "C"
