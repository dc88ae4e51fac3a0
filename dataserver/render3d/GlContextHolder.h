#pragma once
// CGlContextHolder: the rendering context of the data server's OpenGL
// window, or of its render thread. It chooses a pixel format for the DC by
// a fixed order of preferences, sets it, creates the context, makes it
// current, loads the extension entries and decides whether the back buffer
// may be trusted to survive SwapBuffers. Every call goes through the
// function table passed in (the window object itself); results are BOOL
// and nothing is recorded.
//
// Owner: the OpenGL window (one per drawing thread). The owner deletes the
// context before it releases the DC.
#include "dataserver/foundation/OpenGlLibrary.h"
#include "platform/base/WinTypes.h"

class CGlContextHolder {
 public:
  // Format flags: prefer a driver format, draw into a bitmap, double buffer.
  static constexpr LONG kHardware = 1, kBitmap = 2, kDoubleBuffer = 4;

  BOOL MakeCurrent(COpenGlLibrary* table, HDC dc, LONG flags);
  BOOL ReleaseCurrent(COpenGlLibrary* table);
  BOOL Delete(COpenGlLibrary* table);
  // TRUE when the rendering-context handle is set.
  BOOL HasContext() const { return m_context != nullptr; }
  // FALSE without a table; when the back buffer is trusted to survive a
  // swap, the result of SwapBuffers on the context's DC; else TRUE.
  BOOL SwapIfCopyTrusted(COpenGlLibrary* table) const;
  int ChoosePixelFormat(COpenGlLibrary* table, HDC dc, LONG flags);
  int FindPixelFormat(COpenGlLibrary* table, HDC dc, int suggested, DWORD required, DWORD forbidden);
  // Drivers whose swap is known to keep the back buffer: the vendor names
  // beginning "Microsoft" or "ATI" (any case).
  static BOOL IsSwapCopyVendor(const char* vendor);

  LONG Flags() const { return m_flags; }
  HGLRC Context() const { return m_context; }
  HDC Dc() const { return m_dc; }
  BOOL IsSwapCopyTrusted() const { return m_swapCopyTrusted; }
  int PixelFormat() const { return m_pixelFormat; }

 private:
  LONG m_flags = -1;
  HGLRC m_context = nullptr;
  HDC m_dc = nullptr;
  BOOL m_swapCopyTrusted = FALSE;
  int m_pixelFormat = 0;
};
