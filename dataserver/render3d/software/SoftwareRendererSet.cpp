/*
 * Keeps one render object for each group of modes, made when a call first needs it and used again
 * afterwards. Render and Present both pass through EnsureRenderObject and then forward to the
 * object of the mode, with modes 0 and 1 sharing one. Render leaves its surface argument unused;
 * drawing is Present's part, and RenderToBitmap is a Present into the bitmap's own DC.
 */
#include "dataserver/render3d/software/SoftwareRendererSet.h"

#include <atomic>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/PassedError.h"
#include "dataserver/render3d/software/RendererFactoryTable.h"
#include "dataserver/render3d/software/ShadowProjectionRendererBase.h"
#include "dataserver/render3d/software/ShadowRendererBase.h"
#include "dataserver/render3d/software/SliceRenderer.h"
#include "dataserver/render3d/software/VoxelSurfaceRendererBase.h"
#include "platform/base/Clock.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
// One counter for all renderer sets of the process.
std::atomic<int> g_failingCreations{0};

// Uses up one refusal per attempt. It is asked only while an object is missing, so after a count
// of 1 the modes whose objects exist still work, and the next creation ends in out of memory.
bool CreationRefused() {
  if (g_failingCreations.load() <= 0) return false;
  g_failingCreations.fetch_sub(1);
  return true;
}

// A mode without a software object is refused by creation as not
// implemented; a frame asked of it is an unexpected call.
HRESULT RefusedMode(HRESULT created) { return created == E_NOTIMPL ? RecordError(E_UNEXPECTED) : created; }
}  // namespace

void CSoftwareRendererSet::FailNextCreations(int count) { g_failingCreations.store(count); }

// The set owns these objects. One that was never needed is null, on which delete does nothing.
CSoftwareRendererSet::~CSoftwareRendererSet() {
  delete m_shadowProjection;
  delete m_shadow;
  delete m_transparency;
  delete m_maximumProjection;
  delete m_voxelSurface;
}

HRESULT CSoftwareRendererSet::EnsureRenderObject(const CRenderPropertyData* settings) {
  if (!settings) return RecordError(E_INVALIDARG);
  // Sleep(0) gives up the rest of the time slice between tries, and every 1000th try waits 100 ms,
  // so a long wait does not keep a processor busy throughout.
  for (DWORD tries = 1; !m_lock.TryLockExclusive(); ++tries) Sleep(tries % 1000 == 0 ? 100 : 0);
  // Unlocks at each return below. It is set up only once the lock is held, so the return for null
  // settings above leaves the lock alone.
  struct Release {
    CSharedLock* lock;
    ~Release() { lock->UnlockExclusive(); }
  } release{&m_lock};
  const RendererFactoryRow* row = FindRendererFactory(settings->GetRenderMode());
  if (!row) return RecordError(E_NOTIMPL);
  // Asked at every call but used only for a creation; an object that exists stays the kind it was
  // made.
  const bool simd = row->wantsSimd() != 0;
  switch (row->group) {
    case RenderObjectGroup::ShadowProjection:
      // A refused or failed creation leaves the pointer null, so the next call tries again. The
      // other groups follow the same pattern.
      if (!m_shadowProjection) m_shadowProjection = CreationRefused() ? nullptr : row->makeShadowProjection(simd);
      return m_shadowProjection ? S_OK : RecordOutOfMemory();
    case RenderObjectGroup::Shadow:
      if (!m_shadow) m_shadow = CreationRefused() ? nullptr : row->makeShadow(simd);
      return m_shadow ? S_OK : RecordOutOfMemory();
    case RenderObjectGroup::Transparency:
      if (!m_transparency) m_transparency = CreationRefused() ? nullptr : row->makeSlice(simd);
      return m_transparency ? S_OK : RecordOutOfMemory();
    case RenderObjectGroup::MaximumProjection:
      if (!m_maximumProjection) m_maximumProjection = CreationRefused() ? nullptr : row->makeSlice(simd);
      return m_maximumProjection ? S_OK : RecordOutOfMemory();
    case RenderObjectGroup::VoxelSurface:
      if (!m_voxelSurface) m_voxelSurface = CreationRefused() ? nullptr : row->makeVoxelSurface(simd);
      return m_voxelSurface ? S_OK : RecordOutOfMemory();
  }
  return RecordError(E_UNEXPECTED);
}

HRESULT CSoftwareRendererSet::Render(IUnknown* dataSource, IUnknown* progress, CDibSurface*,
                                     const CRenderPropertyData* settings) {
  const HRESULT hr = EnsureRenderObject(settings);
  if (hr < 0) return RefusedMode(hr);
  // Only the object of the current mode is sure to exist here, hence the tests for null.
  if (m_shadowProjection) m_shadowProjection->SetWorkerCount(m_workers);
  if (m_transparency) m_transparency->SetWorkerCount(m_workers);
  if (m_maximumProjection) m_maximumProjection->SetWorkerCount(m_workers);
  // Relies on the factory table putting each mode in the group whose object is used here;
  // EnsureRenderObject has made only that one, and another may still be null.
  switch (settings->GetRenderMode()) {
    case 0: return m_shadowProjection->Render(dataSource, progress, settings, 0);
    case 1: return m_shadowProjection->Render(dataSource, progress, settings, 1);
    case 2: return m_shadow->Render(dataSource, progress, settings);
    case 3: return m_transparency->Render(dataSource, progress, settings);
    case 5: return m_maximumProjection->Render(dataSource, progress, settings);
    case 6: return m_voxelSurface->Render(dataSource, progress, settings);
    default: return RecordError(E_UNEXPECTED);
  }
}

// Creates a missing object as Render does. A slice renderer made here has no frame yet and paints
// just the background.
HRESULT CSoftwareRendererSet::Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings) {
  const HRESULT hr = EnsureRenderObject(settings);
  if (hr < 0) return RefusedMode(hr);
  switch (settings->GetRenderMode()) {
    case 0:
    case 1: return m_shadowProjection->Present(deviceContext, rectangle, settings);
    case 2: return m_shadow->Present(deviceContext, rectangle, settings);
    case 3: return m_transparency->Present(deviceContext, rectangle, settings);
    case 5: return m_maximumProjection->Present(deviceContext, rectangle, settings);
    case 6: return m_voxelSurface->Present(deviceContext, rectangle, settings);
    default: return RecordError(E_UNEXPECTED);
  }
}

HRESULT CSoftwareRendererSet::RenderToBitmap(CDibSurface* bitmap, const CRenderPropertyData* settings) {
  // Having nothing to draw into counts as success.
  if (!bitmap || !bitmap->GetBitmap()) return S_OK;
  // The surface's own memory DC: its bitmap can be selected into one DC only.
  HDC memory = bitmap->GetDC();
  if (!memory) return PassRecordedError(E_UNEXPECTED);
  HRESULT hr = Present(memory, RECT{0, 0, bitmap->GetWidth(), bitmap->GetHeight()}, settings);
  // GDI may hold drawing calls back in a batch. Flushing completes the bitmap's pixels before the
  // caller reads them directly, and is done after a failed Present too.
  GdiFlush();
  return hr < 0 ? PassRecordedError(hr) : S_OK;
}
