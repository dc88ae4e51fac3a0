#include "fcs/correlator/ClassFactory.h"

namespace correlix {

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // An outer object can only ask for the inner IUnknown.
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  IUnknown* created = creator_(outer);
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
