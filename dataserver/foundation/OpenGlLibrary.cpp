/*
 * Loads an OpenGL library with its matching utility library and calls their functions through one
 * table of entry points. Load tries the library pairs in turn, LoadLibraries opens a pair, and
 * BindEntries fills the table group by group. LoadExtensions fills the extension slots in a
 * separate step. The guarded methods find their slot by name and read the table on each call, so
 * they follow every Load and Unload and return 0 while their entry is null.
 */
#include "dataserver/foundation/OpenGlLibrary.h"

#include <cstring>
#include <string>

#include "platform/base/ErrorMode.h"

namespace {

// F must be the entry's real signature and calling convention, since the cast checks neither.
template <typename F>
F As(FARPROC entry) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(entry));
}

// Compares by text, so an optional name may stand anywhere in kGluNames.
bool IsOptionalGlu(const char* name) {
  for (const char* optional : kGluOptionalNames)
    if (std::strcmp(optional, name) == 0) return true;
  return false;
}

}  // namespace

// The table is cleared here because the guarded methods test its slots even if Load was never
// called.
COpenGlLibrary::COpenGlLibrary() : m_hGl(nullptr), m_hGlu(nullptr), m_hGdi(nullptr), m_bMesa(0), m_bOpenGlGlu(0) {
  ResetEntryPoints();
}

COpenGlLibrary::~COpenGlLibrary() { Unload(); }

BOOL COpenGlLibrary::PresentFrame() { return FALSE; }

void COpenGlLibrary::ResetEntryPoints() {
  for (FARPROC& entry : m_entries) entry = nullptr;
}

void COpenGlLibrary::Unload() {
  // The utility library goes first, the library it builds on last.
  if (m_hGlu) FreeLibrary(m_hGlu);
  if (m_hGl) FreeLibrary(m_hGl);
  m_hGl = nullptr;
  m_hGlu = nullptr;
  // Only forgotten, not freed: GetModuleHandleA adds no reference to the module.
  m_hGdi = nullptr;
  ResetEntryPoints();
}

BOOL COpenGlLibrary::Load() {
  yrel::platform::gl::RegisterOpenGlModules();
  // Starting from the empty state lets Load be called again, but it also clears the extension
  // slots, so LoadExtensions has to follow each new Load.
  Unload();
  m_hGdi = GetModuleHandleA("gdi32.dll");
  if (!m_hGdi) return FALSE;
  static const struct {
    const char* gl;
    const char* glu;
    BOOL mesa, alternate;
  } kPairs[] = {{"OPENGL32", "GLU32", FALSE, FALSE}, {"OPENGL", "GLU", FALSE, TRUE}, {"MESAGL", "MESAGLU", TRUE, FALSE}};
  for (const auto& pair : kPairs) {
    // Only a pair that cannot be opened moves the search on to the next one.
    if (!LoadLibraries(pair.gl, pair.glu, pair.mesa, pair.alternate)) continue;
    if (BindEntries()) return TRUE;
    break;  // a pair that loads but lacks an entry ends the search, as a corrupt library does
  }
  // Also drops what a failed attempt left behind: a lone OpenGL library or a partly filled table.
  Unload();
  return FALSE;
}

BOOL COpenGlLibrary::LoadLibraries(const char* glName, const char* gluName, BOOL mesa, BOOL alternate) {
  // An earlier attempt may have opened the first library but not the second. If OPENGL32 loads and
  // GLU32 does not, the OPENGL32 handle is still held when the next pair is tried, and is released
  // here.
  if (m_hGlu) FreeLibrary(m_hGlu);
  if (m_hGl) FreeLibrary(m_hGl);
  m_hGl = m_hGlu = nullptr;
  // Keeps Windows from showing an error box for a missing library. The mode belongs to the whole
  // process, so the previous value is put back on the way out.
  const UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
  m_hGl = yrel::platform::LoadRegisteredLibrary(glName);
  if (m_hGl) m_hGlu = yrel::platform::LoadRegisteredLibrary(gluName);
  if (m_hGl && m_hGlu) {
    // Set only when both libraries are open; BindEntries reads these flags to choose where the
    // window system functions come from.
    m_bMesa = mesa;
    m_bOpenGlGlu = alternate;
  }
  SetErrorMode(previous);
  // The utility library is opened only after the OpenGL one, so this handle alone proves that both
  // are present.
  return m_hGlu != nullptr;
}

// Needs all three module handles and both flags in place. On FALSE the slots bound so far stay
// filled, and Load clears them through Unload.
BOOL COpenGlLibrary::BindEntries() {
  FARPROC procAddress = GetProcAddress(m_hGl, "mglGetProcAddress");
  if (!procAddress) procAddress = GetProcAddress(m_hGl, "wglGetProcAddress");
  if (!procAddress) return FALSE;
  // The slot for the address lookup function is skipped because it may have been found under its
  // mgl name; requiring the wgl name here would reject such a library.
  for (std::size_t i = 0; i < kWglCount; ++i)
    if (kWglFirst + i != kProcAddressSlot && !(m_entries[kWglFirst + i] = GetProcAddress(m_hGl, kWglNames[i])))
      return FALSE;
  m_entries[kProcAddressSlot] = procAddress;
  if (!(m_entries[kUseFontAFirst] = GetProcAddress(m_hGl, "wglUseFontBitmapsA"))) return FALSE;
  if (!(m_entries[kUseFontAFirst + 1] = GetProcAddress(m_hGl, "wglUseFontOutlinesA"))) return FALSE;
  // Both pairs of font slots hold the same ANSI functions, so a call through either pair ends up
  // in the same place.
  m_entries[kUseFontFirst] = m_entries[kUseFontAFirst];
  m_entries[kUseFontFirst + 1] = m_entries[kUseFontAFirst + 1];
  const bool fromGl = m_bMesa || m_bOpenGlGlu;
  for (std::size_t i = 0; i < kWindowSystemCount; ++i) {
    // The Mesa and alternate pairs supply these functions themselves under a wgl prefix, so
    // SwapBuffers would be sought as wglSwapBuffers; otherwise gdi32 supplies the plain name. The
    // table position is the same in both cases.
    const std::string name = fromGl ? std::string("wgl") + kWindowSystemNames[i] : std::string(kWindowSystemNames[i]);
    if (!(m_entries[kWindowSystemFirst + i] = GetProcAddress(fromGl ? m_hGl : m_hGdi, name.c_str()))) return FALSE;
  }
  for (std::size_t i = 0; i < kOpenGlCoreCount; ++i)
    if (!(m_entries[kCoreFirst + i] = GetProcAddress(m_hGl, kOpenGlCoreNames[i]))) return FALSE;
  for (std::size_t i = 0; i < kGluCount; ++i) {
    m_entries[kGluFirst + i] = GetProcAddress(m_hGlu, kGluNames[i]);
    // A missing optional entry leaves its slot null and binding goes on; any other missing name
    // fails the whole load.
    if (!m_entries[kGluFirst + i] && !IsOptionalGlu(kGluNames[i])) return FALSE;
  }
  return TRUE;
}

// Call this with a rendering context current, because wglGetProcAddress finds extension functions
// only for the current context. It can be repeated: each extension slot is cleared before it is
// looked up again.
void COpenGlLibrary::LoadExtensions() {
  FARPROC procAddress = m_hGl ? GetProcAddress(m_hGl, "wglGetProcAddress") : nullptr;
  // Without a wglGetProcAddress export the slot keeps what BindEntries stored, while every
  // extension slot ends up null.
  m_entries[kProcAddressSlot] = procAddress ? procAddress : m_entries[kProcAddressSlot];
  auto ask = As<PROC (*)(LPCSTR)>(procAddress);
  for (std::size_t i = 0; i < kOpenGlExtensionCount; ++i) {
    FARPROC& entry = m_entries[kExtensionFirst + i];
    entry = nullptr;
    if (!ask) continue;
    entry = ask(kOpenGlExtensionNames[i][0]);
    // The second name is an alternative spelling and may itself be null, hence the test before
    // asking.
    if (!entry && kOpenGlExtensionNames[i][1]) entry = ask(kOpenGlExtensionNames[i][1]);
  }
}

// Turns a name into a table index: the name at position 4 of kGluNames gives kGluFirst + 4.
// kEntryCount means not found. Extension names are not searched.
std::size_t COpenGlLibrary::SlotOf(const char* name) {
  auto find = [&](const char* const* names, std::size_t count, std::size_t first) -> std::size_t {
    for (std::size_t i = 0; i < count; ++i)
      if (std::strcmp(names[i], name) == 0) return first + i;
    return kEntryCount;
  };
  std::size_t slot = find(kOpenGlCoreNames, kOpenGlCoreCount, kCoreFirst);
  if (slot == kEntryCount) slot = find(kGluNames, kGluCount, kGluFirst);
  if (slot == kEntryCount) slot = find(kWglNames, kWglCount, kWglFirst);
  if (slot == kEntryCount) slot = find(kWindowSystemNames, kWindowSystemCount, kWindowSystemFirst);
  return slot;
}

// Each guarded call: one null test and one call through the table.
#define YREL_GUARDED(R, name, params, args)                       \
  R COpenGlLibrary::name params {                                 \
    static const std::size_t slot = SlotOf(#name);                \
    auto entry = As<R(APIENTRY*) params>(Entry(slot));            \
    if (!entry) return static_cast<R>(0);                         \
    return entry args;                                            \
  }

// The slot is a function-level static, so the name search runs once per method and its result
// serves all objects; the entry itself is read anew on each call. A 0, FALSE or null result can
// therefore also mean that the entry is not bound. The parameter and argument lists must agree in
// order, and the name must be spelled as in the name tables.
YREL_GUARDED(void, glBegin, (GLenum mode), (mode))
YREL_GUARDED(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
YREL_GUARDED(void, glBitmap,
             (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
              const GLubyte* bitmap),
             (width, height, xorig, yorig, xmove, ymove, bitmap))
YREL_GUARDED(void, glClear, (GLbitfield mask), (mask))
YREL_GUARDED(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),
             (red, green, blue, alpha))
YREL_GUARDED(void, glClearDepth, (GLclampd depth), (depth))
YREL_GUARDED(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue))
YREL_GUARDED(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))
YREL_GUARDED(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
YREL_GUARDED(void, glDepthFunc, (GLenum func), (func))
YREL_GUARDED(void, glDisable, (GLenum cap), (cap))
YREL_GUARDED(void, glEnable, (GLenum cap), (cap))
YREL_GUARDED(void, glEnd, (), ())
YREL_GUARDED(void, glFinish, (), ())
YREL_GUARDED(void, glGetDoublev, (GLenum pname, GLdouble* params), (pname, params))
YREL_GUARDED(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params))
YREL_GUARDED(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))
YREL_GUARDED(const GLubyte*, glGetString, (GLenum name), (name))
YREL_GUARDED(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))
YREL_GUARDED(void, glLoadIdentity, (), ())
YREL_GUARDED(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))
YREL_GUARDED(void, glMatrixMode, (GLenum mode), (mode))
YREL_GUARDED(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))
YREL_GUARDED(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))
YREL_GUARDED(void, glRasterPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
YREL_GUARDED(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))
YREL_GUARDED(void, glShadeModel, (GLenum mode), (mode))
YREL_GUARDED(void, glTexCoord1f, (GLfloat s), (s))
YREL_GUARDED(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))
YREL_GUARDED(void, glTexImage1D,
             (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format,
              GLenum type, const void* pixels),
             (target, level, internalFormat, width, border, format, type, pixels))
YREL_GUARDED(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
YREL_GUARDED(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
YREL_GUARDED(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
YREL_GUARDED(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
YREL_GUARDED(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar),
             (fovy, aspect, zNear, zFar))
YREL_GUARDED(HGLRC, wglCreateContext, (HDC dc), (dc))
YREL_GUARDED(BOOL, wglDeleteContext, (HGLRC context), (context))
YREL_GUARDED(PROC, wglGetProcAddress, (LPCSTR name), (name))
YREL_GUARDED(BOOL, wglMakeCurrent, (HDC dc, HGLRC context), (dc, context))
YREL_GUARDED(BOOL, SwapBuffers, (HDC dc), (dc))
YREL_GUARDED(int, DescribePixelFormat, (HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor),
             (dc, format, size, descriptor))
YREL_GUARDED(int, ChoosePixelFormat, (HDC dc, const PIXELFORMATDESCRIPTOR* descriptor), (dc, descriptor))
YREL_GUARDED(BOOL, SetPixelFormat, (HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor),
             (dc, format, descriptor))

FARPROC COpenGlLibrary::Entry(const char* name) const {
  // Searches the same groups in the same order as SlotOf, but on every call, and returns the entry
  // instead of its index. Null means either an unknown name or an empty slot.
  auto find = [&](const char* const* names, std::size_t count, std::size_t first) -> FARPROC {
    for (std::size_t i = 0; i < count; ++i)
      if (std::strcmp(names[i], name) == 0) return m_entries[first + i];
    return nullptr;
  };
  if (FARPROC entry = find(kOpenGlCoreNames, kOpenGlCoreCount, kCoreFirst)) return entry;
  if (FARPROC entry = find(kGluNames, kGluCount, kGluFirst)) return entry;
  if (FARPROC entry = find(kWglNames, kWglCount, kWglFirst)) return entry;
  return find(kWindowSystemNames, kWindowSystemCount, kWindowSystemFirst);
}
