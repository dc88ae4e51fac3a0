#pragma once
// Which object a collection's item member selects by its VARIANT argument:
// a 16-bit or 32-bit integer (a 16-bit one also by reference) selects by
// index, a text (also by reference) by name; any other type, a 32-bit
// integer by reference included, selects nothing. Shared by every
// collection's item member.
#include <string>

#include "platform/com/Variant.h"

namespace yrel::hardware {

struct CollectionItemKey {
  enum Kind { kNone, kIndex, kName } kind = kNone;
  long index = 0;
  std::string name;
};

CollectionItemKey SelectCollectionItem(const VARIANT& which);

}  // namespace yrel::hardware
