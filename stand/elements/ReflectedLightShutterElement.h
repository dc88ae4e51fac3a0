#pragma once
// CReflectedLightShutterElement (slot 11): the reflected-light shutter
// "Shutter Auflicht" (lValue 1 open, 2 closed). The open state (-1 unknown)
// follows the element's puts and the hardware server's announcements; gets
// read the shutter.
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CReflectedLightShutterElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "Shutter Auflicht";

  HRESULT GetKind(LONG* kind);
  HRESULT GetOpen(LONG* open);
  HRESULT SetOpen(LONG open);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  LONG kind_ = eMicroKindNotAvailable;
  LONG openState_ = -1;
};

}  // namespace stativo
