#pragma once
// COpenGlPbuffer: an OpenGL binding that also owns one pbuffer with its DC
// and rendering context, for rendering off-screen at a bitmap's size. The
// extension entries it needs are asked for under a throw-away context on a
// hidden probe window.
//
// Owner: the off-screen render window; used by its render thread. Release
// and the destructor free the pbuffer, its DC and context (no context of it
// may be current then).
#include "dataserver/render3d/device/OpenGlBinding.h"

class COpenGlPbuffer : public COpenGlBinding {
 public:
  COpenGlPbuffer() = default;
  ~COpenGlPbuffer();

  // On success the pbuffer exists and no context is current.
  HRESULT Create(int width, int height);
  HRESULT MakeCurrent();
  HRESULT ReleaseCurrent();
  HDC GetDC() const { return m_dc; }
  void Release();
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  HRESULT Make(int width, int height, HWND probe, HDC probeDc, HGLRC* temporary);
  // Deletes the context, releases the DC and destroys the pbuffer.
  void FreeHandles();

  HPBUFFERARB m_pbuffer = nullptr;
  HDC m_dc = nullptr;
  HGLRC m_context = nullptr;
  int m_width = 0;
  int m_height = 0;
};
