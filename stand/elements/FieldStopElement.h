#pragma once
// CFieldStopElement (slot 5): the transmitted-light field stop, in percent of the servo's travel ("LFB1").
#include "stand/elements/ServoDiaphragmElement.h"

namespace stativo {

class CFieldStopElement : public CServoDiaphragmElement {
 public:
  static constexpr const char* kDeviceName = "LFB1";
  CFieldStopElement(CMicroElementSet* set, IDispatch* document)
      : CServoDiaphragmElement(set, document, {kDeviceName, MicroSetting::TransLightFieldStop, eMicroEventTransLightFieldStop, true}) {}
};

}  // namespace stativo
