#pragma once
// CStoredPicture: what every render object keeps to present its last frame:
// the lock under which a render stores its images and a present reads them,
// the present mutex that keeps two Present calls on one object apart, the
// surface the present pass warps onto, and the count of warps (a repaint
// that reuses the surface does not count).
//
// CPresentHold is a present pass's hold of it: the present mutex, then a
// shared hold of the lock, tried again with a zero sleep and 100 ms on every
// 1000th refusal; both are given back when the hold ends.
#include <atomic>
#include <mutex>

#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "platform/base/Clock.h"

struct CStoredPicture {
  CSharedLock lock;
  std::mutex presentMutex;
  CDibSurface surface;
  std::atomic<long> warps{0};

  // The picture before the first render: the surface freed, the rectangle
  // filled with the background.
  HRESULT PresentBackground(HDC deviceContext, const RECT& rectangle, COLORREF background) {
    surface.Release();
    return surface.Paint(deviceContext, rectangle, 0, 0, ResolveColor(background));
  }
};

class CPresentHold {
 public:
  explicit CPresentHold(CStoredPicture& picture) : m_presenting(picture.presentMutex), m_lock(picture.lock) {
    for (DWORD tries = 1; !m_lock.TryLockShared(); ++tries) Sleep(tries % 1000 == 0 ? 100 : 0);
  }
  ~CPresentHold() { m_lock.UnlockShared(); }
  CPresentHold(const CPresentHold&) = delete;
  CPresentHold& operator=(const CPresentHold&) = delete;

 private:
  std::lock_guard<std::mutex> m_presenting;
  CSharedLock& m_lock;
};
