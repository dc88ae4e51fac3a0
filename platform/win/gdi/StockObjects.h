#pragma once
// Stock pens, brushes and fonts, made once and never deleted. Internal.
#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::gdi {

HGDIOBJ StockHandle(int index);

}  // namespace yrel::platform::gdi
