#pragma once
// The window-system group of OpenGL: pixel formats on window and memory
// DCs, rendering contexts, make-current, SwapBuffers, the pixel-format and
// pbuffer extensions and the extension string, shaped like the Win32
// interfaces (same names, arguments and results). Drawn by Mesa's software
// renderer over EGL: every DC draws into an off-screen colour and depth
// surface of its size; SwapBuffers copies it into the window's picture and
// keeps the back buffer (PFD_SWAP_COPY); a memory DC's bitmap and a
// single-buffered window receive the picture at glFlush and glFinish of the
// module that "OPENGL32" names, and when the context is made not current.
// Each surface has one colour buffer: that module's glDrawBuffer and
// glReadBuffer take the front buffer for it.
//
// The functions are exported unmangled, so the library's users find them
// by name in the modules "OPENGL32" / "OPENGL" (wgl names and OpenGL 1.1)
// and "gdi32.dll" (the five pixel-format functions).
//
// Threads: a context is current on one thread at a time; every thread
// binds desktop OpenGL before it makes or uses a context. The contexts of
// one window share its surface (a frame drawn on one thread is read back on
// another); a context whose thread finds that surface current on another
// thread draws into a surface of its own.
#include "platform/base/Module.h"
#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

typedef FARPROC PROC;
#ifndef ERROR_INVALID_OPERATION
#define ERROR_INVALID_OPERATION 4317L
#endif
#ifndef ERROR_INVALID_PIXEL_FORMAT
#define ERROR_INVALID_PIXEL_FORMAT 2000L
#endif

struct HGLRC__;
typedef HGLRC__* HGLRC;
struct HPBUFFERARB__;
typedef HPBUFFERARB__* HPBUFFERARB;

typedef struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes");

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_SWAP_LAYER_BUFFERS 0x00000800
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

// WGL_ARB_pixel_format and WGL_ARB_pbuffer.
#define WGL_NUMBER_PIXEL_FORMATS_ARB 0x2000
#define WGL_DRAW_TO_WINDOW_ARB 0x2001
#define WGL_DRAW_TO_BITMAP_ARB 0x2002
#define WGL_ACCELERATION_ARB 0x2003
#define WGL_SUPPORT_GDI_ARB 0x200F
#define WGL_SUPPORT_OPENGL_ARB 0x2010
#define WGL_DOUBLE_BUFFER_ARB 0x2011
#define WGL_STEREO_ARB 0x2012
#define WGL_PIXEL_TYPE_ARB 0x2013
#define WGL_COLOR_BITS_ARB 0x2014
#define WGL_RED_BITS_ARB 0x2015
#define WGL_GREEN_BITS_ARB 0x2017
#define WGL_BLUE_BITS_ARB 0x2019
#define WGL_ALPHA_BITS_ARB 0x201B
#define WGL_DEPTH_BITS_ARB 0x2022
#define WGL_STENCIL_BITS_ARB 0x2023
#define WGL_NO_ACCELERATION_ARB 0x2025
#define WGL_GENERIC_ACCELERATION_ARB 0x2026
#define WGL_FULL_ACCELERATION_ARB 0x2027
#define WGL_TYPE_RGBA_ARB 0x202B
#define WGL_DRAW_TO_PBUFFER_ARB 0x202D
#define WGL_MAX_PBUFFER_PIXELS_ARB 0x202E
#define WGL_MAX_PBUFFER_WIDTH_ARB 0x202F
#define WGL_MAX_PBUFFER_HEIGHT_ARB 0x2030
#define WGL_PBUFFER_LARGEST_ARB 0x2033
#define WGL_PBUFFER_WIDTH_ARB 0x2034
#define WGL_PBUFFER_HEIGHT_ARB 0x2035
#define WGL_PBUFFER_LOST_ARB 0x2036

extern "C" {
// gdi32.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* descriptor);
int DescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
int GetPixelFormat(HDC hdc);
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SwapBuffers(HDC hdc);

// opengl32.
HGLRC wglCreateContext(HDC hdc);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext(void);
HDC wglGetCurrentDC(void);
PROC wglGetProcAddress(LPCSTR name);
BOOL wglMakeCurrent(HDC hdc, HGLRC context);
BOOL wglShareLists(HGLRC first, HGLRC second);
BOOL wglUseFontBitmapsA(HDC hdc, DWORD first, DWORD count, DWORD listBase);
BOOL wglUseFontBitmapsW(HDC hdc, DWORD first, DWORD count, DWORD listBase);
BOOL wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation, FLOAT extrusion,
                         int format, void* metrics);
BOOL wglUseFontOutlinesW(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation, FLOAT extrusion,
                         int format, void* metrics);
// The same five as gdi32's, under the names the OpenGL module gives them.
int wglChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* descriptor);
int wglDescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
int wglGetPixelFormat(HDC hdc);
BOOL wglSetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL wglSwapBuffers(HDC hdc);

// Extensions, reached through wglGetProcAddress.
const char* wglGetExtensionsStringEXT(void);
const char* wglGetExtensionsStringARB(HDC hdc);
BOOL wglGetPixelFormatAttribivARB(HDC hdc, int format, int layer, UINT count, const int* attributes, int* values);
BOOL wglGetPixelFormatAttribfvARB(HDC hdc, int format, int layer, UINT count, const int* attributes, FLOAT* values);
BOOL wglChoosePixelFormatARB(HDC hdc, const int* intAttributes, const FLOAT* floatAttributes, UINT maxFormats,
                             int* formats, UINT* count);
HPBUFFERARB wglCreatePbufferARB(HDC hdc, int format, int width, int height, const int* attributes);
HDC wglGetPbufferDCARB(HPBUFFERARB pbuffer);
int wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC hdc);
BOOL wglDestroyPbufferARB(HPBUFFERARB pbuffer);
BOOL wglQueryPbufferARB(HPBUFFERARB pbuffer, int attribute, int* value);
}

namespace yrel::platform::gl {

// Registers the Windows names of the OpenGL modules ("OPENGL32", "OPENGL",
// "MESAGL" for the module of this layer; "GLU32", "GLU", "MESAGLU" for
// GLU; "gdi32.dll") with the module loader. Idempotent.
void RegisterOpenGlModules();

// A pixel format the layer offers: its descriptor, whether it can draw
// into a pbuffer, and its WGL_ACCELERATION_ARB value. Formats that draw to
// a pbuffer only are listed after every format DescribePixelFormat counts.
struct PixelFormatEntry {
  PIXELFORMATDESCRIPTOR descriptor{};
  bool pbuffer = false;
  int acceleration = WGL_NO_ACCELERATION_ARB;
};

// Test hooks: replace the offered formats (an empty list restores the
// formats made from the renderer's configurations) and the WGL extension
// string (null restores it). Take effect for DCs that have no format yet.
void SetPixelFormatsForTest(const PixelFormatEntry* entries, int count);
void SetWglExtensionsForTest(const char* extensions);

}  // namespace yrel::platform::gl
