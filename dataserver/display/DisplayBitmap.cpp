/*
 * Keeps a memory bitmap for a picture, with a pixel depth that suits the device, and the DC,
 * surfaces and timers that belong to it. Prepare reuses the bitmap while it fits and otherwise
 * clears everything through Destroy and builds a new one. Geometry describes the current pixel
 * memory, and the composite functions pass two such descriptions to the shared copy routines.
 * Where both locks are needed, the frame lock is taken before the present lock.
 */
#include "dataserver/display/DisplayBitmap.h"

#include <algorithm>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/SectionLock.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

CDisplayBitmap::CDisplayBitmap(const char* timerModule) : m_timers(timerModule) {
  InitializeCriticalSection(&m_frameLock);
  InitializeCriticalSection(&m_presentLock);
}

CDisplayBitmap::~CDisplayBitmap() {
  // Destroy enters both locks, so they may be deleted only after it, and it kills the timers
  // before their module is unloaded.
  Destroy();
  m_video.reset();
  DeleteCriticalSection(&m_presentLock);
  DeleteCriticalSection(&m_frameLock);
  m_timers.Unload();
}

void CDisplayBitmap::Destroy() {
  // The timers are killed before the present lock is taken: a stage that
  // waits for the lock would otherwise never let the kill return.
  if (const UINT first = m_firstTimer) m_timers.KillEvent(first);
  if (const UINT second = m_secondTimer) m_timers.KillEvent(second);
  yrel::platform::SectionLock frame(m_frameLock);  // frame before present, as everywhere
  yrel::platform::SectionLock present(m_presentLock);
  m_firstTimer = 0;
  m_secondTimer = 0;
  if (m_memoryDc) {
    // A bitmap cannot be deleted while it is selected into a DC, so the previous one is put back
    // first.
    if (m_previous) SelectObject(m_memoryDc, m_previous);
    DeleteDC(m_memoryDc);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
  m_memoryDc = nullptr;
  m_previous = nullptr;
  m_bitmap = nullptr;
  m_bits = nullptr;
  m_fullWidth = m_fullHeight = m_visibleWidth = m_visibleHeight = m_originX = m_originY = 0;
  m_stride = 0;
  m_dibWidth = m_dibHeight = 0;
  m_contentValid = 0;
  // An open frame still holds the surface locked; it has to be unlocked before the surface is
  // released below.
  if (m_frameOpen && m_surface) m_surface->Unlock();
  m_frameOpen = false;
  m_surfaceBits = nullptr;
  m_surfacePitch = 0;
  m_frameOwner = 0;
  m_surface.reset();
  m_pending.reset();
  m_primary.reset();
  m_window = nullptr;
  m_screenHeight = 0;
}

int CDisplayBitmap::Prepare(HDC hdc, int originX, int originY, int visibleWidth, int visibleHeight, int fullWidth,
                            int fullHeight, BOOL silent, BOOL exact, BOOL* recreated) {
  if (recreated) *recreated = FALSE;
  HDC screen = nullptr;
  if (!hdc) {
    screen = GetDC(nullptr);
    if (!screen) {
      if (!silent) ReportMessage(kMsgDisplayLowOnMemory);
      Destroy();
      return 0;
    }
    hdc = screen;
  }
  // Releases the screen DC if this call fetched it; a DC passed in by the caller stays the
  // caller's.
  auto finish = [&](int result) {
    if (screen) ReleaseDC(nullptr, screen);
    return result;
  };
  // The product is formed in 64 bits: 70000 by 70000 is 4.9 billion and would overflow an int. A
  // refusal here leaves the existing bitmap as it was.
  if (visibleWidth < 0 || visibleHeight < 0 ||
      static_cast<long long>(visibleWidth) * visibleHeight > kMaximumPixels) {
    if (!silent) ReportMessage(kMsgInvalidImageOutput);
    return finish(0);
  }
  const int deviceBits = GetDeviceCaps(hdc, BITSPIXEL);
  const UINT w = static_cast<UINT>(visibleWidth), h = static_cast<UINT>(visibleHeight);
  // A 32-bit device gets 4 bytes a pixel and every other depth gets 3. An exact request rebuilds
  // on a different size, while a loose one rebuilds just to grow, so 640 by 480 fits in an
  // existing 800 by 600.
  bool recreate = !m_bitmap || (m_bytesPerPixel == 4 && deviceBits != 32) || (m_bytesPerPixel == 3 && deviceBits == 32);
  if (exact && (w != m_dibWidth || h != m_dibHeight)) recreate = true;
  if (!exact && (w > m_dibWidth || h > m_dibHeight)) recreate = true;
  bool moved = originX != m_originX || originY != m_originY;
  if (moved) m_contentValid = 0;
  if (recreate) {
    // Worked out before Destroy sets the old size to zero. A loose request keeps the larger side:
    // 640 by 700 after 800 by 600 gives 800 by 700.
    UINT newWidth = exact ? w : std::max(w, m_dibWidth);
    UINT newHeight = exact ? h : std::max(h, m_dibHeight);
    Destroy();
    m_bytesPerPixel = deviceBits == 32 ? 4 : 3;
    std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    // The negative height makes the rows run from top to bottom. A side of 0 is raised to 1,
    // because a DIB section cannot be empty.
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), static_cast<LONG>(std::max(newWidth, 1u)),
                                       -static_cast<LONG>(std::max(newHeight, 1u)), 1,
                                       static_cast<WORD>(m_bytesPerPixel * 8), BI_RGB, 0, 0, 0, 0, 0};
    auto* grey = reinterpret_cast<RGBQUAD*>(header.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(hdc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap) {
      if (!silent) ReportMessage(kMsgDibCreationFailed);
      Destroy();
      return finish(0);
    }
    m_bits = static_cast<BYTE*>(bits);
    m_memoryDc = CreateCompatibleDC(hdc);
    m_previous = m_memoryDc ? SelectObject(m_memoryDc, m_bitmap) : nullptr;
    if (!m_memoryDc || GetCurrentObject(m_memoryDc, OBJ_BITMAP) != m_bitmap) {
      if (!silent) ReportMessage(kMsgDisplayLowOnMemory);
      Destroy();
      return finish(0);
    }
    m_dibWidth = newWidth;
    m_dibHeight = newHeight;
    // Rows are padded to a multiple of 4 bytes, as DIBs require: 5 pixels of 3 bytes are 15, which
    // becomes 16.
    m_stride = (m_bytesPerPixel * static_cast<int>(std::max(newWidth, 1u)) + 3) & ~3;
    if (recreated) *recreated = TRUE;
  }
  // A new origin makes the old pixels stale even in a kept bitmap, so the caller is told the same
  // as after a rebuild.
  if (moved && recreated) *recreated = TRUE;
  m_visibleWidth = visibleWidth;
  m_visibleHeight = visibleHeight;
  m_originX = originX;
  m_originY = originY;
  m_fullWidth = fullWidth;
  m_fullHeight = fullHeight;
  return finish(1);
}

// The memory the picture is in: an open frame's surface for its owner.
PixelGeometry CDisplayBitmap::Geometry() const {
  return PixelGeometry{GetBits(),      GetStride(),     m_bytesPerPixel, m_fullWidth, m_fullHeight,
                       m_visibleWidth, m_visibleHeight, m_originX,       m_originY};
}

// Returns 1 when the copy was made and 0 when CopyPixels refused it; silent suppresses the
// message, not the result.
int CDisplayBitmap::CompositeFrom(const RECT& destination, const RECT& source, const CDisplayBitmap& bitmap,
                                  BOOL silent) {
  if (CopyPixels(Geometry(), destination, bitmap.Geometry(), source)) return 1;
  if (!silent) ReportMessage(kMsgInvalidImageOutput);
  return 0;
}


// Takes the same geometries and rectangles as CompositeFrom, but copies nothing.
bool CDisplayBitmap::CompositesUnscaled(const RECT& destination, const RECT& source, const CDisplayBitmap& bitmap,
                                        const RECT& area, POINT* origin) const {
  return UnscaledCopyOrigin(Geometry(), destination, bitmap.Geometry(), source, area, origin);
}
