#pragma once
// COpenGlBinding: the 3D library's run-time OpenGL binding. The OpenGL
// module is loaded once per process and never freed; each binding holds
// the module's entry points and offers each call through a wrapper that
// does nothing and returns 0 (or null) while its entry is missing.
//
// Owner: the render window, its render thread, the pbuffer (which derives
// from it); the device and the context holder borrow their owner's. One
// thread at a time uses a binding; OpenGL needs the caller's context
// current. Destruction unloads (the module stays).
#include <cstddef>

#include "platform/base/Module.h"
#include "platform/gl/OpenGl.h"

class COpenGlBinding {
 public:
  static constexpr std::size_t kCoreCount = 336;
  static constexpr std::size_t kExtensionCount = 41;
  static constexpr std::size_t kWglCount = 13;
  static constexpr std::size_t kPixelFormatCount = 5;

  COpenGlBinding();
  ~COpenGlBinding();
  COpenGlBinding(const COpenGlBinding&) = delete;
  COpenGlBinding& operator=(const COpenGlBinding&) = delete;

  // 0 with every required entry bound, else the recorded error (the
  // binding is then empty).
  HRESULT Load();
  // Clears the entries; the module stays loaded. The flags keep their values.
  void Unload();
  // Asks the current context's wglGetProcAddress for the extension entries.
  void LoadExtensions();
  BOOL IsExtensionSupported(const char* name);
  BOOL IsAccelerated() const { return m_accelerated; }
  BOOL IsAlternateLibrary() const { return m_alternate; }
  // 0, or the recorded code of the oldest pending OpenGL error.
  static HRESULT CheckGlError(COpenGlBinding* binding);

  FARPROC CoreEntry(std::size_t slot) const { return slot < kCoreCount ? m_core[slot] : nullptr; }
  FARPROC ExtensionEntry(std::size_t slot) const { return slot < kExtensionCount ? m_extensions[slot] : nullptr; }
  // The core entry of a name, or null.
  FARPROC CoreEntry(const char* name) const;
  // The names of the extension table (second null where there is one name).
  static const char* const kExtensionNames[kExtensionCount][2];

  // Wrappers: the OpenGL call with its arguments unchanged.
  void glBegin(GLenum mode);
  void glBindTexture(GLenum target, GLuint texture);
  void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                const GLubyte* bitmap);
  void glBlendFunc(GLenum sfactor, GLenum dfactor);
  void glCallList(GLuint list);
  void glClear(GLbitfield mask);
  void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
  void glClearDepth(GLclampd depth);
  void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
  void glDeleteLists(GLuint list, GLsizei range);
  void glDeleteTextures(GLsizei n, const GLuint* textures);
  void glDepthFunc(GLenum func);
  void glDisable(GLenum cap);
  void glDrawBuffer(GLenum mode);
  void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels);
  void glEnable(GLenum cap);
  void glEnd();
  void glEndList();
  void glFrontFace(GLenum mode);
  void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
  GLuint glGenLists(GLsizei range);
  void glGenTextures(GLsizei n, GLuint* textures);
  void glGetDoublev(GLenum pname, GLdouble* params);
  GLenum glGetError();
  void glGetIntegerv(GLenum pname, GLint* params);
  const GLubyte* glGetString(GLenum name);
  GLboolean glIsEnabled(GLenum cap);
  void glLightModelfv(GLenum pname, const GLfloat* params);
  void glLightModeliv(GLenum pname, const GLint* params);
  void glLightfv(GLenum light, GLenum pname, const GLfloat* params);
  void glLineWidth(GLfloat width);
  void glLoadIdentity();
  void glLoadMatrixd(const GLdouble* m);
  void glLoadMatrixf(const GLfloat* m);
  void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
  void glMatrixMode(GLenum mode);
  void glNewList(GLuint list, GLenum mode);
  void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
  void glNormal3fv(const GLfloat* v);
  void glPixelStorei(GLenum pname, GLint param);
  void glPixelTransferf(GLenum pname, GLfloat param);
  void glPixelTransferi(GLenum pname, GLint param);
  void glPrioritizeTextures(GLsizei n, const GLuint* textures, const GLclampf* priorities);
  void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z);
  void glRasterPos3i(GLint x, GLint y, GLint z);
  void glReadBuffer(GLenum mode);
  void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
  void glShadeModel(GLenum mode);
  void glTexCoord2f(GLfloat s, GLfloat t);
  void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r);
  void glTexEnvf(GLenum target, GLenum pname, GLfloat param);
  void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                    GLenum format, GLenum type, const void* pixels);
  void glTexParameteri(GLenum target, GLenum pname, GLint param);
  void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
  void glVertex3fv(const GLfloat* v);
  void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void glColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                       const void* table);
  void glTexImage3DEXT(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                       GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels);
  void glColorTableSGI(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                       const void* table);
  HGLRC wglCreateContext(HDC dc);
  BOOL wglDeleteContext(HGLRC context);
  HGLRC wglGetCurrentContext();
  PROC wglGetProcAddress(LPCSTR name);
  BOOL wglMakeCurrent(HDC dc, HGLRC context);
  BOOL wglChoosePixelFormat(HDC dc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                            int* formats, UINT* count);
  HPBUFFERARB wglCreatePbuffer(HDC dc, int format, int width, int height, const int* attributes);
  HDC wglGetPbufferDC(HPBUFFERARB pbuffer);
  int wglReleasePbufferDC(HPBUFFERARB pbuffer, HDC dc);
  BOOL wglDestroyPbuffer(HPBUFFERARB pbuffer);
  const char* wglGetExtensionsStringEXT();
  BOOL SwapBuffers(HDC dc);
  int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
  int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
  // Also keep the accelerated flag: a set format counts when it is neither
  // generic kind; a created pbuffer always.
  BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
  HPBUFFERARB CreatePbuffer(HDC dc, int format, int width, int height, const int* attributes);

  // Test hook: forgets the process-wide module, as in a fresh process.
  static void ForgetModuleForTest();

 private:
  HRESULT Bind();

  HMODULE m_gdi32;
  BOOL m_accelerated;
  BOOL m_alternate;
  FARPROC m_core[kCoreCount];
  FARPROC m_extensions[kExtensionCount];
  FARPROC m_wgl[kWglCount];
  FARPROC m_pixelFormat[kPixelFormatCount];
};
