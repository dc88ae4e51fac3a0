#pragma once
// CCondensorFrontLensElement (slot 7): the condenser's swing-in front lens,
// the two-position shutter "Kondensor Frontlinse" (1 in, 2 out). Nothing is
// cached.
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CCondensorFrontLensElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "Kondensor Frontlinse";

  HRESULT GetKind(LONG* kind);
  HRESULT GetFrontLensIn(LONG* in);
  HRESULT SetFrontLensIn(LONG in);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  LONG kind_ = eMicroKindNotAvailable;
  LONG lastRaised_ = 0;  // raised again when the state cannot be read
};

}  // namespace stativo
