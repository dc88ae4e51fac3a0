#pragma once
// CReflectedLightApertureElement (slot 12): the reflected-light aperture diaphragm, in the servo's units ("RAB1").
#include "stand/elements/ServoDiaphragmElement.h"

namespace stativo {

class CReflectedLightApertureElement : public CServoDiaphragmElement {
 public:
  static constexpr const char* kDeviceName = "RAB1";
  CReflectedLightApertureElement(CMicroElementSet* set, IDispatch* document)
      : CServoDiaphragmElement(set, document, {kDeviceName, MicroSetting::RefLightAperture, eMicroEventRefLightAperture, false}) {}
  HRESULT GetAperture(double* position) { return GetServoValue(position); }
  HRESULT SetAperture(double position) { return SetServoValue(position); }
};

}  // namespace stativo
