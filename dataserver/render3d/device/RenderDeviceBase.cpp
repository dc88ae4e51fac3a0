#include "dataserver/render3d/device/RenderDeviceBase.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"

CRenderDeviceBase::CRenderDeviceBase() { LockRenderLibrary(); }

CRenderDeviceBase::~CRenderDeviceBase() { UnlockRenderLibrary(); }

STDMETHODIMP CRenderDeviceBase::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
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
  const ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT CRenderDeviceBase::WindowBudget(LONG* bytes) {
  if (!m_window || !IsBound() || !bytes) return RecordError(E_UNEXPECTED);
  if (IsAccelerated()) return m_window->GetVideoMemoryBudget(bytes);
  *bytes = 0;
  return S_OK;
}
