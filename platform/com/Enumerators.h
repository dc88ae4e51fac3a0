#pragma once
// Enumerators over a snapshot: the items are copied (with a reference each)
// when the enumerator is made, so later changes of the source do not move it.
#include <vector>

#include "platform/com/ConnectionPoints.h"

namespace yrel::com {
// Takes over one reference of each item's interface.
HRESULT CreateConnectionEnum(std::vector<CONNECTDATA> items, IEnumConnections** out);
HRESULT CreateConnectionPointEnum(std::vector<IConnectionPoint*> items, IEnumConnectionPoints** out);
}  // namespace yrel::com
