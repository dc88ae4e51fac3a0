/*
 * Walks a COM map in order and answers with the first matching entry.
 */
#include "platform/atl/CComObject.h"

HRESULT CComObjectRootBase::InternalQueryInterface(void* object, const yrel::atl::InterfaceMapEntry* entries,
                                                   REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!entries || !entries->iid) return E_NOINTERFACE;
  for (const yrel::atl::InterfaceMapEntry* e = entries; e->iid; ++e) {
    // The first entry also answers IID_IUnknown, whatever its own IID, so repeated queries on one
    // object give one identity pointer.
    if (*e->iid == iid || (iid == IID_IUnknown && e == entries)) {
      if (e->query) {
        if (iid == IID_IUnknown) return E_NOINTERFACE;  // a map must not begin with an aggregate
        // The inner object adds the reference itself.
        return e->query(object, iid, out);
      }
      IUnknown* found = e->cast(object);
      found->AddRef();
      *out = found;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}
