/*
 * Finds a pixel format for a device context, makes an OpenGL context with it and keeps the handles
 * until they are deleted. MakeCurrent drives the work: the format flags become an ordered list of
 * attempts, the first format that fits is set, and the context is created and made current.
 * Whether a buffer swap may be relied on to keep the back buffer is decided in two steps, first by
 * the attempt that matched and then by the driver's vendor name. SwapIfCopyTrusted acts on that
 * result.
 */
#include "dataserver/render3d/GlContextHolder.h"

#include <strings.h>

#include <vector>

#include "dataserver/foundation/PixelFormatSearch.h"

namespace {

// One attempt in the search: whether to offer the system's suggestion, the flags a format must and
// must not have, and whether a match may count as keeping its back buffer.
struct Try {
  bool suggested;
  DWORD required;
  DWORD forbidden;
  bool trusted;
};

}  // namespace

// Compares only the beginning, so "Microsoft Corporation" matches. A null vendor string counts as
// no match.
BOOL CGlContextHolder::IsSwapCopyVendor(const char* vendor) {
  if (!vendor) return FALSE;
  return strncasecmp(vendor, "Microsoft", 9) == 0 || strncasecmp(vendor, "ATI", 3) == 0;
}

int CGlContextHolder::FindPixelFormat(COpenGlLibrary* table, HDC dc, int suggested, DWORD required,
                                      DWORD forbidden) {
  return FindFittingPixelFormat(*table, dc, suggested, required, forbidden);
}

int CGlContextHolder::ChoosePixelFormat(COpenGlLibrary* table, HDC dc, LONG flags) {
  // A bitmap request cancels double buffering: the flags 6 (bitmap and double buffer) are handled
  // as bitmap alone.
  const bool bitmap = flags & kBitmap, twice = (flags & kDoubleBuffer) && !bitmap, hardware = flags & kHardware;
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = 24;
  wanted.cDepthBits = 16;
  wanted.dwFlags = PFD_SUPPORT_OPENGL | (bitmap ? PFD_DRAW_TO_BITMAP : PFD_DRAW_TO_WINDOW);
  if (twice) wanted.dwFlags |= PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
  if (!hardware) wanted.dwFlags |= PFD_GENERIC_FORMAT;
  const int suggestion = table->ChoosePixelFormat(dc, &wanted);

  const DWORD W = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  // D asks only for a double buffer, C also for a swap that copies. Both are 0 for a
  // single-buffered request, so the same lists serve both cases.
  const DWORD D = twice ? PFD_DOUBLEBUFFER : 0;
  const DWORD C = twice ? (PFD_DOUBLEBUFFER | PFD_SWAP_COPY) : 0;
  // A single-buffered request also forbids double-buffered formats.
  const DWORD S = PFD_STEREO | (twice ? 0 : PFD_DOUBLEBUFFER);
  std::vector<Try> tries;
  if (bitmap) {
    tries = {{true, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT, PFD_DOUBLEBUFFER | PFD_STEREO, false},
             {false, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, PFD_DOUBLEBUFFER | PFD_STEREO, false}};
  } else if (hardware) {
    const DWORD both = twice ? (PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE | PFD_SWAP_COPY) : 0;
    // Driver formats come first, and generic ones are accepted only in the last two attempts. The
    // final attempt no longer forbids exchanging swaps, so its match is not trusted.
    tries = {{true, W | D, S | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED | PFD_SWAP_EXCHANGE, true},
             {false, W | both, S | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED, true},
             {false, W | PFD_GENERIC_FORMAT | D, S | PFD_SWAP_EXCHANGE, true},
             {false, W | PFD_GENERIC_FORMAT | D, S, false}};
  } else {
    // Prefers the generic implementation, then a driver, then an accelerated generic format, all
    // with a copying swap. The last two attempts drop that demand and with it the trust.
    tries = {{true, W | PFD_GENERIC_FORMAT | C, S, true},
             {false, W | C, S | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED, true},
             {false, W | PFD_GENERIC_ACCELERATED | C, S, true},
             {false, W | D, S | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED, false},
             {false, W | PFD_GENERIC_ACCELERATED | D, S, false}};
  }
  // Cleared first, so a search that finds nothing does not leave the trust of an earlier format
  // behind.
  m_swapCopyTrusted = FALSE;
  for (const Try& t : tries) {
    if (int format = FindPixelFormat(table, dc, t.suggested ? suggestion : 0, t.required, t.forbidden)) {
      m_swapCopyTrusted = t.trusted ? TRUE : FALSE;
      return format;
    }
  }
  return 0;
}

BOOL CGlContextHolder::MakeCurrent(COpenGlLibrary* table, HDC dc, LONG flags) {
  // -1 marks a holder without a context, so it cannot be accepted as a request; it would match
  // m_flags below with no context to make current.
  if (!table || !dc || flags == -1) return FALSE;
  if (flags == m_flags) return table->wglMakeCurrent(dc, m_context);
  const int format = ChoosePixelFormat(table, dc, flags);
  PIXELFORMATDESCRIPTOR d{};
  // The format must be set on the DC before the context is created, since wglCreateContext takes
  // its format from the DC.
  if (!format || !table->DescribePixelFormat(dc, format, sizeof d, &d) || !table->SetPixelFormat(dc, format, &d))
    return FALSE;
  HGLRC context = table->wglCreateContext(dc);
  if (!context) return FALSE;
  // Stored before the context is made current, so that Delete can still free it if that step
  // fails.
  m_context = context;
  m_dc = dc;
  m_flags = flags;
  if (!table->wglMakeCurrent(dc, context)) return FALSE;
  // Extension entries and the vendor string can be obtained only while a context is current, hence
  // after wglMakeCurrent.
  table->LoadExtensions();
  if (m_swapCopyTrusted && !IsSwapCopyVendor(reinterpret_cast<const char*>(table->glGetString(GL_VENDOR))))
    m_swapCopyTrusted = FALSE;
  m_pixelFormat = format;
  return TRUE;
}

BOOL CGlContextHolder::ReleaseCurrent(COpenGlLibrary* table) {
  if (!table || !m_context) return FALSE;
  return table->wglMakeCurrent(nullptr, nullptr);
}

BOOL CGlContextHolder::Delete(COpenGlLibrary* table) {
  if (!table) return FALSE;
  if (m_context) table->wglDeleteContext(m_context);
  m_context = nullptr;
  m_dc = nullptr;
  // With the flags back at -1 the next MakeCurrent chooses a format and creates a context again.
  m_flags = -1;
  return TRUE;
}

BOOL CGlContextHolder::SwapIfCopyTrusted(COpenGlLibrary* table) const {
  if (!table) return FALSE;
  // TRUE without trust means that nothing was swapped, not that a frame was shown.
  return m_swapCopyTrusted ? table->SwapBuffers(m_dc) : TRUE;
}
