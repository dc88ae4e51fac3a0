/*
 * Counts references and answers interface queries for a render device, and passes its video-memory
 * calls to the window it is bound to. A device that is not accelerated takes no part in the
 * budget: budget and use read 0, and bookings and returns succeed without reaching the window.
 * With no window set, the memory calls fail with E_UNEXPECTED.
 */
#include "dataserver/render3d/device/RenderDeviceBase.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"

CRenderDeviceBase::CRenderDeviceBase() { LockRenderLibrary(); }

CRenderDeviceBase::~CRenderDeviceBase() { UnlockRenderLibrary(); }

STDMETHODIMP CRenderDeviceBase::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // IUnknown is answered through the IRenderDevice base, so a client comparing IUnknown pointers
  // sees one identity.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRenderDevice)
    *object = static_cast<IRenderDevice*>(this);
  else if (riid == IID_ILastErrorSource)
    *object = static_cast<ILastErrorSource*>(this);
  else
    return *object = nullptr, E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CRenderDeviceBase::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CRenderDeviceBase::Release() {
  // The count is kept in a local because m_refs no longer exists after the delete.
  const ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT CRenderDeviceBase::WindowBudget(LONG* bytes) {
  // IsBound is tested first, since IsAccelerated may be asked only of a bound device.
  if (!m_window || !IsBound() || !bytes) return RecordError(E_UNEXPECTED);
  if (IsAccelerated()) return m_window->GetVideoMemoryBudget(bytes);
  *bytes = 0;
  return S_OK;
}

HRESULT CRenderDeviceBase::WindowMemoryInUse(LONG* bytes) {
  if (!m_window || !IsBound() || !bytes) return RecordError(E_UNEXPECTED);
  if (!IsAccelerated()) {
    *bytes = 0;
    return S_OK;
  }
  return m_window->GetVideoMemoryInUse(bytes);
}

HRESULT CRenderDeviceBase::WindowBook(LONG bytes, VARIANT_BOOL* overBudget) {
  if (!m_window || !IsBound()) return RecordError(E_UNEXPECTED);
  if (!overBudget) return RecordError(E_INVALIDARG);
  *overBudget = VARIANT_FALSE;
  if (!IsAccelerated()) return S_OK;
  BOOL pending = FALSE;
  const HRESULT hr = m_window->BookVideoMemory(bytes, &pending);
  *overBudget = pending ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

HRESULT CRenderDeviceBase::WindowReturn(LONG bytes) {
  if (!m_window || !IsBound()) return RecordError(E_UNEXPECTED);
  if (!IsAccelerated()) return S_OK;
  return m_window->ReturnVideoMemory(bytes);
}

HRESULT CRenderDeviceBase::WindowTrimRequest(LONG* bytes) {
  // Unlike the other memory calls, this needs only the window, not a bound or accelerated device.
  if (!m_window) return RecordError(E_UNEXPECTED);
  if (!bytes) return RecordError(E_INVALIDARG);
  *bytes = m_window->GetTrimRequest();
  return S_OK;
}
