#pragma once
// One position of a revolver or filter set as the information object lists
// it: its display colour (0x00BBGGRR, red in the low byte) and its name.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

namespace stativo {

struct PositionEntry {
  LONG color = 0;
  CSafeString name;
};

}  // namespace stativo
