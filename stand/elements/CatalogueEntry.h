#pragma once
// One objective of the maintenance lists: its display name and the catalogue
// number by which the hardware server knows it.
#include "dataserver/foundation/SafeString.h"

namespace stativo {

struct CatalogueEntry {
  CSafeString name;
  CSafeString id;
};

}  // namespace stativo
