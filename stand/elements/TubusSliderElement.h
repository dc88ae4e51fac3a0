#pragma once
// CTubusSliderElement (slot 1): the microscope mode the hardware server
// derives from its mode sliders, and how the mode can be changed. It asks
// the hardware server on every call; its needs-initialisation flag stays 1
// and serves as an enabled flag. Every system state event (eEventState)
// raises the mode read afresh, or the previous one again when the hardware
// server cannot tell it.
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CTubusSliderElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;

  HRESULT GetKind(LONG* kind);
  // Leaves mode unchanged when the hardware server cannot tell the state;
  // E_UNEXPECTED for a state without a mode.
  HRESULT GetMode(LONG* mode);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 private:
  LONG kind_ = eMicroKindNotAvailable;
  LONG fallbackMode_ = eModeError;
  LONG lastMode_ = eModeError;
};

}  // namespace stativo
