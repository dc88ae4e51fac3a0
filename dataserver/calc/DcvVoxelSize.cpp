/*
 * Reads voxel sizes from the store at each call and converts them from metres to micrometres, so a
 * later change in the store shows at once. The object holds a use of its store and an application
 * lock for its whole life.
 */
#include "dataserver/calc/DcvVoxelSize.h"

#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/OleLock.h"

CDcvVoxelSize::CDcvVoxelSize(CImageDataStore* store) : m_store(store) {
  AfxOleLockApp();
  if (m_store) m_store->AddRef();
}

CDcvVoxelSize::~CDcvVoxelSize() {
  if (m_store) m_store->Release();
  AfxOleUnlockApp();
}

STDMETHODIMP CDcvVoxelSize::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDcvVoxelSize)) {
    *object = static_cast<IDcvVoxelSize*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDcvVoxelSize::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CDcvVoxelSize::Release() {
  const LONG left = --m_refs;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CDcvVoxelSize::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return E_NOTIMPL;
}

STDMETHODIMP CDcvVoxelSize::GetVoxelSize(LONG axis, DOUBLE* micrometres) {
  if (!micrometres) return E_POINTER;
  if (!m_store || axis < 0 || axis > 2) return E_FAIL;
  double size[3];
  // All three sizes are read in one call and the axis picks one: a Z size of 5e-7 is answered as
  // 0.5 for axis 2.
  m_store->GetVoxelSize(size[0], size[1], size[2]);
  *micrometres = size[axis] * 1e6;
  return S_OK;
}

STDMETHODIMP CDcvVoxelSize::CheckVoxelSize(LONG axis, DOUBLE micrometres) {
  DOUBLE actual = 0;
  if (FAILED(GetVoxelSize(axis, &actual))) return E_FAIL;
  // The comparison is exact, with no tolerance, so a caller's rounded value does not match. A bad
  // axis or a null store also ends in E_FAIL.
  return actual == micrometres ? S_OK : E_FAIL;
}

STDMETHODIMP CDcvVoxelSize::GetConstant50(LONG* value) {
  if (!value) return E_POINTER;
  if (!m_store) return E_FAIL;
  *value = 76;
  return S_OK;
}
