#pragma once
// CTransmissionMirrorElement (slot 15): the transmission mirror, the
// two-position shutter "Transmission Mirror" (lValue 1 for 1, 2 for 0). The
// state cache (-1 unknown) holds the state last written or announced; a read
// of the device does not fill it.
#include "stand/elements/MicroElement.h"

namespace stativo {

class CTransmissionMirrorElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "Transmission Mirror";

  HRESULT GetMirrorState(LONG* state);
  HRESULT SetMirrorState(LONG state);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 private:
  LONG state_ = -1;
};

}  // namespace stativo
