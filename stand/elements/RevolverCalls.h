#pragma once
// What the objective revolver element's calls share: by-reference arguments
// for the revolver's out-parameters, the interface tables of its objects and
// a growable list append that reports a failed allocation.
#include <new>
#include <vector>

#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPotentialObjOle.h"
#include "platform/atl/AtlBase.h"

namespace stativo {

// A by-reference VARIANT of value; value must outlive the call.
inline CComVariant RefTo(LONG* value) {
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = value;
  return CComVariant(ref);
}
inline CComVariant RefTo(SHORT* value) {
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_I2;
  ref.piVal = value;
  return CComVariant(ref);
}

inline const yrel::com::DispatchInterface& ObjectiveTable() { return yrel::com::DispatchTableOf<IObjective>::Get(); }
inline const yrel::com::DispatchInterface& SoldTable() { return yrel::com::DispatchTableOf<ISalesObjectivOle>::Get(); }
inline const yrel::com::DispatchInterface& CatalogueTable() {
  return yrel::com::DispatchTableOf<IPotentialObjOle>::Get();
}

template <class T>
bool Append(std::vector<T>* list, const T& entry) {
  try {
    list->push_back(entry);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace stativo
