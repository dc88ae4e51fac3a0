/*
 * Gives a DC an OpenGL context and makes it current. The first MakeCurrent walks an ordered list
 * of pixel format demands, sets the first format found, creates the context and keeps its handle;
 * later calls just make that context current. Delete forgets the handle, so the next MakeCurrent
 * starts again with a fresh choice.
 */
#include "dataserver/render3d/device/OpenGlContext.h"

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/PixelFormatSearch.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {

// One step of the search: whether the suggested format is offered first, the flags a format must
// have and those it must not have.
struct Try {
  bool suggested;
  DWORD required;
  DWORD forbidden;
};

}  // namespace

int COpenGlContext::FindPixelFormat(COpenGlBinding* binding, HDC dc, int suggested, DWORD required,
                                    DWORD forbidden) {
  return FindFittingPixelFormat(*binding, dc, suggested, required, forbidden);
}

int COpenGlContext::ChoosePixelFormat(COpenGlBinding* binding, HDC dc, LONG options) {
  // The bitmap tries forbid PFD_DOUBLEBUFFER, so options 6 (bitmap and double buffer) go on as 2.
  if (options & kBitmap) options &= ~kDoubleBuffer;
  const bool bitmap = options & kBitmap, twice = options & kDoubleBuffer, accelerated = options & kAccelerated;
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = bitmap ? 32 : 24;
  wanted.cDepthBits = 16;
  wanted.dwFlags = bitmap ? (PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL) : (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
  if (twice) wanted.dwFlags |= PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
  if (!accelerated) wanted.dwFlags |= PFD_GENERIC_FORMAT;
  const int suggestion = binding->ChoosePixelFormat(dc, &wanted);

  const DWORD W = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  const DWORD D = twice ? PFD_DOUBLEBUFFER : 0;
  const DWORD copied = twice ? (PFD_DOUBLEBUFFER | PFD_SWAP_COPY) : 0;
  const DWORD both = twice ? (PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE | PFD_SWAP_COPY) : 0;
  std::vector<Try> tries;
  if (bitmap) {
    tries = {{true, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT, PFD_DOUBLEBUFFER | PFD_STEREO},
             {false, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, PFD_DOUBLEBUFFER | PFD_STEREO}};
  } else if (accelerated) {
    // The first two tries refuse generic formats; the last two accept them, so an accelerated
    // request can still end with a software format.
    tries = {{true, W | D, PFD_STEREO | PFD_GENERIC_FORMAT | PFD_SWAP_EXCHANGE | PFD_GENERIC_ACCELERATED},
             {false, W | both, PFD_STEREO | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED},
             {false, W | PFD_GENERIC_FORMAT | D, PFD_STEREO | PFD_SWAP_EXCHANGE},
             {false, W | PFD_GENERIC_FORMAT | D, PFD_STEREO}};
  } else {
    // Here the generic format comes first. The last two tries repeat the second and third without
    // demanding a copying swap.
    tries = {{true, W | PFD_GENERIC_FORMAT | copied, PFD_STEREO},
             {false, W | copied, PFD_STEREO | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED},
             {false, W | PFD_GENERIC_ACCELERATED | copied, PFD_STEREO},
             {false, W | D, PFD_STEREO | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED},
             {false, W | PFD_GENERIC_ACCELERATED | D, PFD_STEREO}};
  }
  // The order is the preference: the first non-zero format wins.
  for (const Try& t : tries)
    if (int format = FindPixelFormat(binding, dc, t.suggested ? suggestion : 0, t.required, t.forbidden)) return format;
  return 0;
}

HRESULT COpenGlContext::MakeCurrent(COpenGlBinding* binding, HDC dc, LONG options) {
  if (!binding || !dc || options == -1) return RecordError(E_INVALIDARG);
  // The options are not compared once a context exists; other options take effect after Delete.
  if (m_context) return binding->wglMakeCurrent(dc, m_context) ? S_OK : RecordOsError(kErrOsError);
  const int format = ChoosePixelFormat(binding, dc, options);
  if (!format) return RecordError(kErrNoPixelFormat);
  PIXELFORMATDESCRIPTOR d{};
  if (!binding->DescribePixelFormat(dc, format, sizeof d, &d)) return RecordOsError(kErrOsError);
  if (!binding->SetPixelFormat(dc, format, &d)) return RecordOsError(kErrOsError);
  HGLRC context = binding->wglCreateContext(dc);
  if (!context) return RecordOsError(kErrOsError);
  // Kept before it is made current, so that Delete can free it if that step fails.
  m_context = context;
  m_dc = dc;
  m_options = options;
  // A context that fails to become current stays; the next call only retries that.
  if (!binding->wglMakeCurrent(dc, context)) return RecordOsError(kErrOsError);
  // Extension entries are looked up for the current context, so this must follow wglMakeCurrent.
  binding->LoadExtensions();
  m_pixelFormat = format;
  return S_OK;
}

HRESULT COpenGlContext::ReleaseCurrent(COpenGlBinding* binding) {
  if (!binding) return RecordError(E_INVALIDARG);
  if (!m_context) return RecordError(E_UNEXPECTED);
  return binding->wglMakeCurrent(nullptr, nullptr) ? S_OK : RecordOsError(kErrOsError);
}

HRESULT COpenGlContext::Delete(COpenGlBinding* binding) {
  if (!binding) return RecordError(E_INVALIDARG);
  if (!m_context) return RecordError(E_UNEXPECTED);
  // On failure the handle is kept and Delete can be called again.
  if (!binding->wglDeleteContext(m_context)) return RecordOsError(kErrOsError);
  m_context = nullptr;
  m_dc = nullptr;
  m_options = -1;
  return S_OK;
}
