/*
 * Binds OpenGL at run time and forwards calls through tables of entry points held by each
 * COpenGlBinding. Load fills the core, wgl and pixel format tables from one process-wide module
 * and, usually, GDI; if an entry is missing it fails and empties them. LoadExtensions is a
 * separate later step, since extension entries are optional and need a current context. The
 * generated wrappers at the end look up their slot and answer zero when the entry is null, so a
 * call on an unloaded binding does nothing.
 */
#include "dataserver/render3d/device/OpenGlBinding.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/OpenGlEntryNames.h"
#include "dataserver/render3d/core/LibraryMessages.h"

// The name list and the m_core table come from different headers but share their indices, so their
// lengths must agree.
static_assert(kOpenGlCoreCount == COpenGlBinding::kCoreCount, "one list of the OpenGL 1.1 names");

namespace {

// The process-wide module: loaded by the first binding, never freed.
HMODULE g_module = nullptr;
// True when the module came from the second name, OPENGL; Bind then takes the pixel format
// functions from that module instead of GDI.
BOOL g_alternate = FALSE;

// The order must match WglSlot below, because Bind stores the entry of name i in slot i.
const char* const kBindingWglNames[11] = {
    "wglGetProcAddress", "wglCreateContext", "wglDeleteContext",   "wglGetCurrentContext", "wglGetCurrentDC",
    "wglMakeCurrent",    "wglShareLists",    "wglUseFontBitmapsW", "wglUseFontOutlinesW",  "wglUseFontBitmapsA",
    "wglUseFontOutlinesA"};
// Slots of the table of wgl entries (two more for the unsuffixed font names).
enum WglSlot {
  kGetProcAddress,
  kCreateContext,
  kDeleteContext,
  kGetCurrentContext,
  kGetCurrentDC,
  kMakeCurrent,
  kShareLists,
  kUseFontBitmapsW,
  kUseFontOutlinesW,
  kUseFontBitmapsA,
  kUseFontOutlinesA,
  // These two slots have no name in the list above; Bind copies the A variants into them.
  kUseFontBitmaps,
  kUseFontOutlines,
};
// Kept in the order of PixelFormatSlot, which indexes the table filled from these names.
const char* const kPixelFormatNames[COpenGlBinding::kPixelFormatCount] = {
    "SwapBuffers", "DescribePixelFormat", "ChoosePixelFormat", "GetPixelFormat", "SetPixelFormat"};
enum PixelFormatSlot { kSwapBuffers, kDescribePixelFormat, kChoosePixelFormat, kGetPixelFormat, kSetPixelFormat };

// The values are positions in kExtensionNames, with just the slots used by this code listed. A row
// inserted or removed there moves the later ones, so these numbers must change with it:
// glColorTableEXT is row 10, counted from 0.
enum ExtensionSlot {
  kColorTableEXT = 10,
  kTexImage3DEXT = 15,
  kColorTableSGI = 22,
  // Spelled with Ext because unscoped enumerators share one scope and kChoosePixelFormat is
  // already a slot of the pixel format table.
  kChoosePixelFormatExt = 30,
  kCreatePbuffer = 35,
  kGetPbufferDC = 36,
  kReleasePbufferDC = 37,
  kDestroyPbuffer = 38,
  kGetExtensionsString = 40,
};

// A linear search by name; the core wrappers run it once each and keep the slot.
std::size_t CoreSlot(const char* name) {
  for (std::size_t i = 0; i < kOpenGlCoreCount; ++i)
    if (std::strcmp(kOpenGlCoreNames[i], name) == 0) return i;
  return kOpenGlCoreCount;  // never: every wrapped name is an OpenGL 1.1 command
}

template <typename F>
F As(FARPROC entry) {
  // The step through a plain function pointer converts between unrelated function types without a
  // direct cast. F must be the entry's real signature and calling convention, as nothing checks
  // it.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(entry));
}

// Looks for a name in a space-separated list and accepts a hit only where the name ends, at a
// space or the end of the list. For GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture" the first
// hit is followed by 3 and passed over, the second is accepted.
bool FoundAfter(const char* list, const char* name) {
  // An empty name must be refused here, since strstr finds it in every string. A null list, as
  // OpenGL gives without a current context, counts as not found.
  if (!list || !name || !*name) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    const char next = at[length];
    if (next == ' ' || next == '\0') return true;
  }
  return false;
}

}  // namespace

// Each row holds the name to try first and an alternative, or null if there is none. The row
// number is the slot in m_extensions.
const char* const COpenGlBinding::kExtensionNames[kExtensionCount][2] = {
    {"glArrayElementEXT", nullptr},
    {"glColorPointerEXT", nullptr},
    {"glDrawArraysEXT", nullptr},
    {"glEdgeFlagPointerEXT", nullptr},
    {"glGetPointervEXT", nullptr},
    {"glIndexPointerEXT", nullptr},
    {"glNormalPointerEXT", nullptr},
    {"glTexCoordPointerEXT", nullptr},
    {"glVertexPointerEXT", nullptr},
    {"glColorSubTableEXT", nullptr},
    {"glColorTableEXT", nullptr},
    {"glCopyColorTableEXT", nullptr},
    {"glGetColorTableEXT", nullptr},
    {"glGetColorTableParameterfvEXT", nullptr},
    {"glGetColorTableParameterivEXT", nullptr},
    {"glTexImage3DEXT", nullptr},
    {"glLockArraysSGI", "glLockArraysEXT"},
    {"glUnlockArraysSGI", "glUnlockArraysEXT"},
    {"glCullParameterdvSGI", "glCullParameterdvEXT"},
    {"glCullParameterfvSGI", "glCullParameterfvEXT"},
    {"glIndexFuncSGI", "glIndexFuncEXT"},
    {"glIndexMaterialSGI", "glIndexMaterialEXT"},
    {"glColorTableSGI", nullptr},
    {"glAddSwapHintRectWIN", nullptr},
    {"glVertexArrayRangeNV", nullptr},
    {"glFlushVertexArrayRangeNV", nullptr},
    {"wglFreeMemoryNV", nullptr},
    {"wglAllocateMemoryNV", nullptr},
    {"wglGetPixelFormatAttribivEXT", "wglGetPixelFormatAttribivARB"},
    {"wglGetPixelFormatAttribfvEXT", "wglGetPixelFormatAttribfvARB"},
    {"wglChoosePixelFormatEXT", "wglChoosePixelFormatARB"},
    {"wglCreateBufferRegionEXT", "wglCreateBufferRegionARB"},
    {"wglDeleteBufferRegionEXT", "wglDeleteBufferRegionARB"},
    {"wglSaveBufferRegionEXT", "wglSaveBufferRegionARB"},
    {"wglRestoreBufferRegionEXT", "wglRestoreBufferRegionARB"},
    {"wglCreatePbufferEXT", "wglCreatePbufferARB"},
    {"wglGetPbufferDCEXT", "wglGetPbufferDCARB"},
    {"wglReleasePbufferDCEXT", "wglReleasePbufferDCARB"},
    {"wglDestroyPbufferEXT", "wglDestroyPbufferARB"},
    {"wglQueryPbufferEXT", "wglQueryPbufferARB"},
    {"wglGetExtensionsStringEXT", nullptr},
};

// Unload does the nulling of the tables, so the wrappers can already test their entries before
// Load has run.
COpenGlBinding::COpenGlBinding() : m_gdi32(nullptr), m_accelerated(FALSE), m_alternate(FALSE) { Unload(); }

COpenGlBinding::~COpenGlBinding() { Unload(); }

// Frees nothing: the GDI handle comes from GetModuleHandle, which adds no reference, and the
// OpenGL module is shared by the bindings of the process.
void COpenGlBinding::Unload() {
  m_gdi32 = nullptr;
  for (FARPROC& entry : m_core) entry = nullptr;
  for (FARPROC& entry : m_extensions) entry = nullptr;
  for (FARPROC& entry : m_wgl) entry = nullptr;
  for (FARPROC& entry : m_pixelFormat) entry = nullptr;
}

// Makes the next Bind search for the module again. The module is not unloaded, so entries already
// held by other bindings stay usable.
void COpenGlBinding::ForgetModuleForTest() {
  g_module = nullptr;
  g_alternate = FALSE;
}

// All or nothing: after a failure or an exception the tables are empty again, never half filled.
// The error mode object lives for the whole call and so covers the module loading.
HRESULT COpenGlBinding::Load() {
  CQuietErrorMode quiet;
  try {
    const HRESULT hr = Bind();
    if (FAILED(hr)) Unload();
    return hr;
  } catch (...) {
    Unload();
    return RecordError(E_UNEXPECTED);
  }
}

HRESULT COpenGlBinding::Bind() {
  yrel::platform::gl::RegisterOpenGlModules();
  // Just looks up the library that is already in the process; it does not load it.
  m_gdi32 = GetModuleHandleA("gdi32.dll");
  if (!m_gdi32) return RecordError(kErrNoGdiLibrary);
  // Only the platform's modules behind the registered names are loaded:
  // never a file beside the data server or one found on a search path.
  std::string path;
  // Runs until one binding has found the module; later ones reuse it. OPENGL32 is tried first and
  // OPENGL only if that fails.
  if (!g_module) {
    for (const char* name : {"OPENGL32", "OPENGL"}) {
      if (HMODULE module = yrel::platform::LoadRegisteredLibrary(name)) {
        g_module = module;
        g_alternate = std::strcmp(name, "OPENGL") == 0;
        path = name;
        break;
      }
    }
    if (!g_module) return RecordError(kErrNoOpenGlLibrary);
    char file[4096] = {};
    // Until this succeeds, path holds the registered name, so an error can still tell which module
    // was meant. For a later binding path stays empty and the message has the entry name alone.
    if (GetModuleFileNameA(g_module, file, sizeof file)) path = file;
  }
  // Copied into the object, so each binding knows which kind of module its entries came from.
  m_alternate = g_alternate;
  // Takes path by reference and so reports its value at the time of the failure, not at this line.
  auto missing = [&](const char* name) { return RecordErrorFormat(kErrOpenGlEntryMissing, "%s %s", name, path.c_str()); };
  for (std::size_t i = 0; i < 11; ++i)
    if (!(m_wgl[i] = GetProcAddress(g_module, kBindingWglNames[i]))) return missing(kBindingWglNames[i]);
  // The unsuffixed font functions mean the ANSI ones here, whose entries the loop above has
  // already checked.
  m_wgl[kUseFontBitmaps] = m_wgl[kUseFontBitmapsA];
  m_wgl[kUseFontOutlines] = m_wgl[kUseFontOutlinesA];
  for (std::size_t i = 0; i < kPixelFormatCount; ++i) {
    // The alternate module has to export the five pixel format functions itself; with the usual
    // one they come from GDI, and a failure names that library instead.
    if (m_alternate) {
      if (!(m_pixelFormat[i] = GetProcAddress(g_module, kPixelFormatNames[i]))) return missing(kPixelFormatNames[i]);
    } else if (!(m_pixelFormat[i] = GetProcAddress(m_gdi32, kPixelFormatNames[i]))) {
      return RecordErrorFormat(kErrEntryMissing, "%s %s", kPixelFormatNames[i], "GDI32.dll");
    }
  }
  // Every core name is required: the first one missing ends the binding, and Load then clears what
  // was found so far.
  for (std::size_t i = 0; i < kCoreCount; ++i)
    if (!(m_core[i] = GetProcAddress(g_module, kOpenGlCoreNames[i]))) return missing(kOpenGlCoreNames[i]);
  return S_OK;
}

// Call it with a rendering context current, because wglGetProcAddress answers for the current
// context, and again when a context with another pixel format is used. A missing extension is no
// error; its slot stays null.
void COpenGlBinding::LoadExtensions() {
  auto getProcAddress = g_module ? As<PROC (*)(LPCSTR)>(GetProcAddress(g_module, "wglGetProcAddress")) : nullptr;
  for (std::size_t i = 0; i < kExtensionCount; ++i) {
    // Cleared before the lookup, so that no entry from an earlier context survives when this one
    // lacks the function.
    m_extensions[i] = nullptr;
    if (!getProcAddress) continue;
    m_extensions[i] = getProcAddress(kExtensionNames[i][0]);
    // The second name is tried only when the first is unknown: a driver with just
    // wglCreatePbufferARB still fills the slot of wglCreatePbufferEXT.
    if (!m_extensions[i] && kExtensionNames[i][1]) m_extensions[i] = getProcAddress(kExtensionNames[i][1]);
  }
}

FARPROC COpenGlBinding::CoreEntry(const char* name) const {
  const std::size_t slot = CoreSlot(name);
  // An unknown name gives the slot one past the end, which the test turns into null. A known name
  // also gives null while nothing is loaded.
  return slot < kCoreCount ? m_core[slot] : nullptr;
}

// Asks the OpenGL extension string first, then the separate one for wgl extensions. The second
// needs LoadExtensions to have filled its slot; otherwise the first list alone decides.
BOOL COpenGlBinding::IsExtensionSupported(const char* name) {
  if (FoundAfter(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name)) return TRUE;
  if (m_extensions[kGetExtensionsString] && FoundAfter(wglGetExtensionsStringEXT(), name)) return TRUE;
  return FALSE;
}

// Reading an error also clears it, so call this right after the calls to be judged: an older error
// still pending would be blamed on them. On a binding without entries glGetError answers 0, which
// is GL_NO_ERROR, and the result is S_OK.
HRESULT COpenGlBinding::CheckGlError(COpenGlBinding* binding) {
  if (!binding) return RecordError(E_UNEXPECTED);
  const GLenum error = binding->glGetError();
  switch (error) {
    case GL_NO_ERROR: return S_OK;
    case GL_INVALID_ENUM:
    case GL_INVALID_VALUE: return RecordError(kErrOpenGlInvalidValue);
    case GL_INVALID_OPERATION: return RecordError(kErrOpenGlInvalidOperation);
    case GL_OUT_OF_MEMORY: return RecordError(kErrOpenGlOutOfMemory);
    // Other codes are reported by their decimal number, for example GL_STACK_OVERFLOW, 0x0503, as
    // 1283.
    default: {
      char number[32];
      std::snprintf(number, sizeof number, "%ld", static_cast<long>(error));
      return RecordErrorFormat(kErrOpenGlUnknown, "%s", number);
    }
  }
}

BOOL COpenGlBinding::SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
  // Reset first, so that a failed call does not keep the answer for an earlier format.
  m_accelerated = FALSE;
  auto set = As<BOOL (*)(HDC, int, const PIXELFORMATDESCRIPTOR*)>(m_pixelFormat[kSetPixelFormat]);
  if (!set || !set(dc, format, descriptor)) return 0;
  // A format counts as accelerated only when neither generic flag is set, meaning the driver
  // implements it fully. Without a descriptor there is nothing to judge by and the flag stays
  // FALSE.
  if (descriptor && !(descriptor->dwFlags & (PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED))) m_accelerated = TRUE;
  return 1;
}

HPBUFFERARB COpenGlBinding::CreatePbuffer(HDC dc, int format, int width, int height, const int* attributes) {
  m_accelerated = FALSE;
  // Tested before the wrapper is called, although that would also answer null; the extension is
  // missing until LoadExtensions has found it.
  if (!m_extensions[kCreatePbuffer]) return nullptr;
  HPBUFFERARB pbuffer = wglCreatePbuffer(dc, format, width, height, attributes);
  // A pbuffer that could be created is taken as accelerated; no descriptor is examined as in
  // SetPixelFormat.
  if (pbuffer) m_accelerated = TRUE;
  return pbuffer;
}

// Each wrapper: one null test and one call through the table.
#define YREL_CORE(R, name, params, args)                                       \
  R COpenGlBinding::name params {                                              \
    static const std::size_t slot = CoreSlot(#name);                           \
    auto entry = As<R(APIENTRY*) params>(m_core[slot]);                        \
    if (!entry) return static_cast<R>(0);                                                    \
    return entry args;                                                         \
  }
// Differs from YREL_CORE in that the table and the slot are given as constants, so no name is
// searched. For a void function the cast of 0 to void makes the early return valid, so one macro
// serves each return type.
#define YREL_TABLE(R, name, table, slot, params, args) \
  R COpenGlBinding::name params {                     \
    auto entry = As<R(APIENTRY*) params>(table[slot]); \
    if (!entry) return static_cast<R>(0);                            \
    return entry args;                                 \
  }

// The static slot is found on a wrapper's first call and shared by all bindings, while the entry
// is read from the object's own table each time. A wrapper added here must be named exactly as in
// kOpenGlCoreNames, since the macro uses the slot without a range test.
YREL_CORE(void, glBegin, (GLenum mode), (mode))
YREL_CORE(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
YREL_CORE(void, glBitmap,
          (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
           const GLubyte* bitmap),
          (width, height, xorig, yorig, xmove, ymove, bitmap))
YREL_CORE(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
YREL_CORE(void, glCallList, (GLuint list), (list))
YREL_CORE(void, glClear, (GLbitfield mask), (mask))
YREL_CORE(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha))
YREL_CORE(void, glClearDepth, (GLclampd depth), (depth))
YREL_CORE(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue))
YREL_CORE(void, glDeleteLists, (GLuint list, GLsizei range), (list, range))
YREL_CORE(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
YREL_CORE(void, glDepthFunc, (GLenum func), (func))
YREL_CORE(void, glDisable, (GLenum cap), (cap))
YREL_CORE(void, glDrawBuffer, (GLenum mode), (mode))
YREL_CORE(void, glDrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels),
          (width, height, format, type, pixels))
YREL_CORE(void, glEnable, (GLenum cap), (cap))
YREL_CORE(void, glEnd, (), ())
YREL_CORE(void, glEndList, (), ())
YREL_CORE(void, glFrontFace, (GLenum mode), (mode))
YREL_CORE(void, glFrustum,
          (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar),
          (left, right, bottom, top, zNear, zFar))
YREL_CORE(GLuint, glGenLists, (GLsizei range), (range))
YREL_CORE(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
YREL_CORE(void, glGetDoublev, (GLenum pname, GLdouble* params), (pname, params))
YREL_CORE(GLenum, glGetError, (), ())
YREL_CORE(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))
YREL_CORE(const GLubyte*, glGetString, (GLenum name), (name))
YREL_CORE(GLboolean, glIsEnabled, (GLenum cap), (cap))
YREL_CORE(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))
YREL_CORE(void, glLightModeliv, (GLenum pname, const GLint* params), (pname, params))
YREL_CORE(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))
YREL_CORE(void, glLineWidth, (GLfloat width), (width))
YREL_CORE(void, glLoadIdentity, (), ())
YREL_CORE(void, glLoadMatrixd, (const GLdouble* m), (m))
YREL_CORE(void, glLoadMatrixf, (const GLfloat* m), (m))
YREL_CORE(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))
YREL_CORE(void, glMatrixMode, (GLenum mode), (mode))
YREL_CORE(void, glNewList, (GLuint list, GLenum mode), (list, mode))
YREL_CORE(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))
YREL_CORE(void, glNormal3fv, (const GLfloat* v), (v))
YREL_CORE(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
YREL_CORE(void, glPixelTransferf, (GLenum pname, GLfloat param), (pname, param))
YREL_CORE(void, glPixelTransferi, (GLenum pname, GLint param), (pname, param))
YREL_CORE(void, glPrioritizeTextures, (GLsizei n, const GLuint* textures, const GLclampf* priorities),
          (n, textures, priorities))
YREL_CORE(void, glRasterPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
YREL_CORE(void, glRasterPos3i, (GLint x, GLint y, GLint z), (x, y, z))
YREL_CORE(void, glReadBuffer, (GLenum mode), (mode))
YREL_CORE(void, glReadPixels,
          (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
          (x, y, width, height, format, type, pixels))
YREL_CORE(void, glShadeModel, (GLenum mode), (mode))
YREL_CORE(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
YREL_CORE(void, glTexCoord3f, (GLfloat s, GLfloat t, GLfloat r), (s, t, r))
YREL_CORE(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))
YREL_CORE(void, glTexImage2D,
          (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
           GLenum format, GLenum type, const void* pixels),
          (target, level, internalFormat, width, height, border, format, type, pixels))
YREL_CORE(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
YREL_CORE(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
YREL_CORE(void, glVertex3fv, (const GLfloat* v), (v))
YREL_CORE(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

YREL_TABLE(void, glColorTableEXT, m_extensions, kColorTableEXT,
           (GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type, const void* table),
           (target, internalFormat, width, format, type, table))
YREL_TABLE(void, glTexImage3DEXT, m_extensions, kTexImage3DEXT,
           (GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height, GLsizei depth,
            GLint border, GLenum format, GLenum type, const void* pixels),
           (target, level, internalFormat, width, height, depth, border, format, type, pixels))
YREL_TABLE(void, glColorTableSGI, m_extensions, kColorTableSGI,
           (GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type, const void* table),
           (target, internalFormat, width, format, type, table))
YREL_TABLE(HGLRC, wglCreateContext, m_wgl, kCreateContext, (HDC dc), (dc))
YREL_TABLE(BOOL, wglDeleteContext, m_wgl, kDeleteContext, (HGLRC context), (context))
YREL_TABLE(HGLRC, wglGetCurrentContext, m_wgl, kGetCurrentContext, (), ())
YREL_TABLE(PROC, wglGetProcAddress, m_wgl, kGetProcAddress, (LPCSTR name), (name))
YREL_TABLE(BOOL, wglMakeCurrent, m_wgl, kMakeCurrent, (HDC dc, HGLRC context), (dc, context))
YREL_TABLE(BOOL, wglChoosePixelFormat, m_extensions, kChoosePixelFormatExt,
           (HDC dc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats, int* formats,
            UINT* count),
           (dc, intAttributes, floatAttributes, maxFormats, formats, count))
YREL_TABLE(HPBUFFERARB, wglCreatePbuffer, m_extensions, kCreatePbuffer,
           (HDC dc, int format, int width, int height, const int* attributes), (dc, format, width, height, attributes))
YREL_TABLE(HDC, wglGetPbufferDC, m_extensions, kGetPbufferDC, (HPBUFFERARB pbuffer), (pbuffer))
YREL_TABLE(int, wglReleasePbufferDC, m_extensions, kReleasePbufferDC, (HPBUFFERARB pbuffer, HDC dc), (pbuffer, dc))
YREL_TABLE(BOOL, wglDestroyPbuffer, m_extensions, kDestroyPbuffer, (HPBUFFERARB pbuffer), (pbuffer))
YREL_TABLE(const char*, wglGetExtensionsStringEXT, m_extensions, kGetExtensionsString, (), ())
YREL_TABLE(BOOL, SwapBuffers, m_pixelFormat, kSwapBuffers, (HDC dc), (dc))
YREL_TABLE(int, DescribePixelFormat, m_pixelFormat, kDescribePixelFormat,
           (HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor), (dc, format, size, descriptor))
YREL_TABLE(int, ChoosePixelFormat, m_pixelFormat, kChoosePixelFormat,
           (HDC dc, const PIXELFORMATDESCRIPTOR* descriptor), (dc, descriptor))
