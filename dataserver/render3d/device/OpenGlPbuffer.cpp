/*
 * Builds a pbuffer with its own DC and context for drawing off-screen. Create drops any earlier
 * pbuffer, loads the entries and opens a probe window; Make then finds the extensions under a
 * temporary context and creates the three handles. MakeCurrent and ReleaseCurrent work once Create
 * has succeeded.
 */
#include "dataserver/render3d/device/OpenGlPbuffer.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "platform/win/WinUser.h"

// Runs before the base destructor, while the entries that free the handles are still bound.
COpenGlPbuffer::~COpenGlPbuffer() { Release(); }

// The context goes before its DC and the DC before its pbuffer. Nulling the handles makes a second
// call harmless. Must run before Unload, after which the wrappers do nothing.
void COpenGlPbuffer::FreeHandles() {
  if (m_context) wglDeleteContext(m_context);
  if (m_dc) wglReleasePbufferDC(m_pbuffer, m_dc);
  if (m_pbuffer) wglDestroyPbuffer(m_pbuffer);
  m_context = nullptr;
  m_dc = nullptr;
  m_pbuffer = nullptr;
}

void COpenGlPbuffer::Release() {
  FreeHandles();
  Unload();
}

HRESULT COpenGlPbuffer::Create(int width, int height) {
  Release();
  if (HRESULT hr = Load(); FAILED(hr)) return hr;
  HWND probe = nullptr;
  HDC probeDc = nullptr;
  HGLRC temporary = nullptr;
  HRESULT result;
  try {
    probe = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    probeDc = probe ? ::GetDC(probe) : nullptr;
    result = probeDc ? Make(width, height, probe, probeDc, &temporary) : RecordOsError(kErrOsError);
  } catch (...) {
    // Caught here so that the clean-up below still runs; the temporary context is known through
    // the pointer given to Make.
    result = RecordError(E_UNEXPECTED);
  }
  // The probe window, its DC and the temporary context never outlive Create.
  if (temporary) wglDeleteContext(temporary);
  if (probeDc) ::ReleaseDC(probe, probeDc);
  if (probe) ::DestroyWindow(probe);
  if (FAILED(result)) {
    FreeHandles();
    m_width = m_height = 0;
  }
  return result;
}

HRESULT COpenGlPbuffer::Make(int width, int height, HWND, HDC probeDc, HGLRC* temporary) {
  const PIXELFORMATDESCRIPTOR none{};
  // Pixel format numbers start at 1. The probe is not drawn to, so the first format serves.
  if (!SetPixelFormat(probeDc, 1, &none)) return RecordOsError(kErrOsError);
  *temporary = wglCreateContext(probeDc);
  if (!*temporary || !wglMakeCurrent(probeDc, *temporary)) return RecordOsError(kErrOsError);
  LoadExtensions();
  const bool pixelFormats = IsExtensionSupported("WGL_EXT_pixel_format") || IsExtensionSupported("WGL_ARB_pixel_format");
  const bool pbuffers = IsExtensionSupported("WGL_EXT_pbuffer") || IsExtensionSupported("WGL_ARB_pbuffer");
  // Unbound before the checks below, so that Create deletes a context that is no longer current.
  wglMakeCurrent(nullptr, nullptr);
  if (!pixelFormats || !pbuffers) return RecordError(kErrExtensionMissing);
  const int first[] = {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_SUPPORT_OPENGL_ARB, 1,
                       WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_DOUBLE_BUFFER_ARB, 0, WGL_COLOR_BITS_ARB, 32,
                       WGL_DEPTH_BITS_ARB, 16, 0};
  // Asks for 16 colour bits in place of 32 and leaves double buffering open.
  const int second[] = {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_SUPPORT_OPENGL_ARB, 1,
                        WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_COLOR_BITS_ARB, 16, WGL_DEPTH_BITS_ARB, 16, 0};
  const FLOAT noFloats[] = {0};
  const int noAttributes[] = {0};
  int format = 0;
  UINT count = 0;
  if (!wglChoosePixelFormat(probeDc, first, noFloats, 1, &format, &count)) return RecordOsError(kErrOsError);
  // The call can succeed without a match, so the format is tested as well as the result.
  if (format < 1) {
    format = 0;
    if (!wglChoosePixelFormat(probeDc, second, noFloats, 1, &format, &count)) return RecordOsError(kErrOsError);
    if (format < 1) return RecordError(kErrExtensionMissing);
  }
  m_pbuffer = CreatePbuffer(probeDc, format, width, height, noAttributes);
  if (!m_pbuffer) return RecordOsError(kErrOsError);
  // If this or a later step fails, Create frees what already exists through FreeHandles.
  m_dc = wglGetPbufferDC(m_pbuffer);
  if (!m_dc) return RecordOsError(kErrOsError);
  m_context = wglCreateContext(m_dc);
  if (!m_context) return RecordOsError(kErrOsError);
  m_width = width;
  m_height = height;
  return S_OK;
}

HRESULT COpenGlPbuffer::MakeCurrent() {
  if (!m_context || !m_dc) return RecordError(E_UNEXPECTED);
  return wglMakeCurrent(m_dc, m_context) ? S_OK : RecordOsError(kErrOsError);
}

HRESULT COpenGlPbuffer::ReleaseCurrent() {
  if (!m_context) return RecordError(E_UNEXPECTED);
  return wglMakeCurrent(nullptr, nullptr) ? S_OK : RecordOsError(kErrOsError);
}
