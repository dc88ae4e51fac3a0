#pragma once
// CiLN: the interface kind "LNControl". It reads no columns, has no kind
// text or state, and never initialises: every operation is the base's.
#include "hardware/interfaces/InterfacesOle.h"

namespace yrel::hardware {

class CiLN : public CInterfacesOle {
 public:
  CiLN() : CInterfacesOle("CiLN") {}
  BOOL ReadFieldsData(const DeviceRecord&) override { return TRUE; }
  BOOL Init() override { return FALSE; }
};

}  // namespace yrel::hardware
