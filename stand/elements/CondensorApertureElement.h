#pragma once
// CCondensorApertureElement (slot 6): the condenser aperture diaphragm, in the servo's units ("KAB1").
#include "stand/elements/ServoDiaphragmElement.h"

namespace stativo {

class CCondensorApertureElement : public CServoDiaphragmElement {
 public:
  static constexpr const char* kDeviceName = "KAB1";
  CCondensorApertureElement(CMicroElementSet* set, IDispatch* document)
      : CServoDiaphragmElement(set, document, {kDeviceName, MicroSetting::CondensorAperture, eMicroEventCondensorAperture, false}) {}
};

}  // namespace stativo
