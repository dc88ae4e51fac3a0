#include "fcs/correlator/ClassFactory.h"

namespace correlix {

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  IUnknown* created = creator_();
  if (!created) return E_OUTOFMEMORY;
  const HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
  correlix::LockServer(lock != FALSE);
  return S_OK;
}

}  // namespace correlix
