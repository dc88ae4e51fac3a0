/*
 * Picks the key by the VARIANT's type tag without converting: the text "3" is a name, not index 3.
 */
#include "hardware/core/CollectionItem.h"

#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// The index is not range-checked here; negative values pass through to the collection.
CollectionItemKey ByIndex(long index) { return {CollectionItemKey::kIndex, index, {}}; }
CollectionItemKey ByName(BSTR name) { return {CollectionItemKey::kName, 0, yrel::com::BstrToUtf8(name)}; }

}  // namespace

CollectionItemKey SelectCollectionItem(const VARIANT& which) {
  switch (which.vt) {
    case VT_I2: return ByIndex(which.iVal);
    case VT_I4: return ByIndex(which.lVal);
    // A null reference selects nothing.
    case VT_I2 | VT_BYREF: return which.piVal ? ByIndex(*which.piVal) : CollectionItemKey{};
    case VT_BSTR: return ByName(which.bstrVal);
    case VT_BSTR | VT_BYREF: return which.pbstrVal ? ByName(*which.pbstrVal) : CollectionItemKey{};
    default: return {};
  }
}

}  // namespace yrel::hardware
