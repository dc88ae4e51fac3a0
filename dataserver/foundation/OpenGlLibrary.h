#pragma once
// COpenGlLibrary: owns the run-time loaded OpenGL and GLU modules and the
// table of their entry points; nothing links OpenGL. Only the platform's
// modules behind the names "OPENGL32"/"GLU32", "OPENGL"/"GLU" and
// "MESAGL"/"MESAGLU" are loaded, in that order: never a file beside the
// data server or one found on a search path. A missing required entry makes
// Load fail without recording anything; the guarded calls do nothing (and
// return 0) while their entry is missing.
//
// Owner: the OpenGL render window, which derives from it and is the only code
// that builds and destroys one. No lock: Load, Unload, destruction and calls
// through the table must not overlap. Destruction unloads.
#include <cstddef>

#include "dataserver/foundation/OpenGlEntryNames.h"
#include "platform/base/Module.h"
#include "platform/gl/OpenGl.h"

class COpenGlLibrary {
 public:
  // Slots of the entry-point table, group by group.
  static constexpr std::size_t kCoreFirst = 0;
  static constexpr std::size_t kExtensionFirst = kCoreFirst + kOpenGlCoreCount;
  static constexpr std::size_t kGluFirst = kExtensionFirst + kOpenGlExtensionCount;
  static constexpr std::size_t kWglFirst = kGluFirst + kGluCount;
  static constexpr std::size_t kUseFontFirst = kWglFirst + kWglCount;        // wglUseFontBitmaps, wglUseFontOutlines
  static constexpr std::size_t kUseFontAFirst = kUseFontFirst + 2;           // wglUseFontBitmapsA, wglUseFontOutlinesA
  static constexpr std::size_t kWindowSystemFirst = kUseFontAFirst + 2;
  static constexpr std::size_t kEntryCount = kWindowSystemFirst + kWindowSystemCount;
  static constexpr std::size_t kProcAddressSlot = kWglFirst + 4;

  COpenGlLibrary();
  // Not virtual: only ever destroyed as part of the render window.
  ~COpenGlLibrary();
  COpenGlLibrary(const COpenGlLibrary&) = delete;
  COpenGlLibrary& operator=(const COpenGlLibrary&) = delete;

  virtual BOOL PresentFrame();

  // Loads the first pair that is present, releasing any pair held before.
  // TRUE with the table filled; FALSE after Unload.
  BOOL Load();
  void Unload();
  void ResetEntryPoints();
  // Frees the pair held and loads the named one; TRUE when both loaded.
  BOOL LoadLibraries(const char* glName, const char* gluName, BOOL mesa, BOOL alternate);
  // Asks the current context's wglGetProcAddress for the extension entries.
  void LoadExtensions();

  // Guarded calls, with the arguments of the functions they call.
  void glBegin(GLenum mode);
  void glBindTexture(GLenum target, GLuint texture);
  void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                const GLubyte* bitmap);
  void glClear(GLbitfield mask);
  void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
  void glClearDepth(GLclampd depth);
  void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
  void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
  void glDeleteTextures(GLsizei n, const GLuint* textures);
  void glDepthFunc(GLenum func);
  void glDisable(GLenum cap);
  void glEnable(GLenum cap);
  void glEnd();
  void glFinish();
  void glGetDoublev(GLenum pname, GLdouble* params);
  void glGetFloatv(GLenum pname, GLfloat* params);
  void glGetIntegerv(GLenum pname, GLint* params);
  const GLubyte* glGetString(GLenum name);
  void glLightfv(GLenum light, GLenum pname, const GLfloat* params);
  void glLoadIdentity();
  void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
  void glMatrixMode(GLenum mode);
  void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
  void glPolygonMode(GLenum face, GLenum mode);
  void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z);
  void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
  void glShadeModel(GLenum mode);
  void glTexCoord1f(GLfloat s);
  void glTexEnvf(GLenum target, GLenum pname, GLfloat param);
  void glTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format,
                    GLenum type, const void* pixels);
  void glTexParameteri(GLenum target, GLenum pname, GLint param);
  void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
  void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
  void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
  HGLRC wglCreateContext(HDC dc);
  BOOL wglDeleteContext(HGLRC context);
  PROC wglGetProcAddress(LPCSTR name);
  BOOL wglMakeCurrent(HDC dc, HGLRC context);
  BOOL SwapBuffers(HDC dc);
  int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
  int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
  BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);

  bool IsLoaded() const { return m_hGl != nullptr; }
  HMODULE GlModule() const { return m_hGl; }
  HMODULE GluModule() const { return m_hGlu; }
  HMODULE GdiModule() const { return m_hGdi; }
  BOOL IsMesa() const { return m_bMesa; }
  BOOL IsOpenGlGlu() const { return m_bOpenGlGlu; }
  FARPROC Entry(std::size_t slot) const { return slot < kEntryCount ? m_entries[slot] : nullptr; }
  // The entry of a named function, or null when it is not in the table or not bound.
  FARPROC Entry(const char* name) const;
  // The slot of a named entry, kEntryCount when there is none.
  static std::size_t SlotOf(const char* name);

 private:
  BOOL BindEntries();

  HMODULE m_hGl;
  HMODULE m_hGlu;
  HMODULE m_hGdi;  // not owned: looked up, never released
  BOOL m_bMesa;
  BOOL m_bOpenGlGlu;
  FARPROC m_entries[kEntryCount];
};
