#pragma once
// CNddFilterElement (slot 14): the NDD filter wheel "NDD_NT1", read and
// moved by filter name for the mode settings; it keeps nothing between
// calls.
#include "dataserver/foundation/SafeString.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CNddFilterElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "NDD_NT1";

  // The name is written only on success.
  HRESULT GetFilterName(CSafeString* name);
  // S_OK also when no filter has the name.
  HRESULT SetFilterName(const char* name);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;
};

}  // namespace stativo
