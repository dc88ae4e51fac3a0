#pragma once
// COpenGlContext: one OpenGL rendering context made for one DC (a window's
// or a memory DC with a DIB selected). The pixel format is chosen on first
// use by a fixed order of preferences for the options (accelerated,
// bitmap, double buffer); every call goes through the binding passed in,
// which the holder does not own.
//
// Owner: the render window (one for its window thread, one for its render
// thread); used by one thread. The owner deletes the context before the DC
// is released or the window destroyed.
#include "dataserver/render3d/device/OpenGlBinding.h"

class COpenGlContext {
 public:
  static constexpr LONG kAccelerated = 1, kBitmap = 2, kDoubleBuffer = 4;

  COpenGlContext() = default;
  COpenGlContext(const COpenGlContext&) = delete;
  COpenGlContext& operator=(const COpenGlContext&) = delete;

  HRESULT MakeCurrent(COpenGlBinding* binding, HDC dc, LONG options);
  HRESULT ReleaseCurrent(COpenGlBinding* binding);
  HRESULT Delete(COpenGlBinding* binding);
  BOOL HasContext() const { return m_context != nullptr; }
  int ChoosePixelFormat(COpenGlBinding* binding, HDC dc, LONG options);
  int FindPixelFormat(COpenGlBinding* binding, HDC dc, int suggested, DWORD required, DWORD forbidden);

  HGLRC Context() const { return m_context; }
  HDC Dc() const { return m_dc; }
  LONG Options() const { return m_options; }
  int PixelFormat() const { return m_pixelFormat; }

 private:
  HGLRC m_context = nullptr;
  HDC m_dc = nullptr;
  LONG m_options = -1;
  int m_pixelFormat = 0;
};
