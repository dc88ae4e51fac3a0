#pragma once
// CMultiDimStringArray: an N-dimensional table of owned text cells on the
// pointer-table array; the frame-grabber drivers keep their camera names in
// one (row 0 the vendor name, row 1 the shown name).
//
// Owner: whoever holds it; one thread. Every cell's string is deleted by
// Free, by the next Create and by the destructor.
#include <type_traits>

#include "dataserver/foundation/PointerTableArray.h"
#include "dataserver/foundation/SafeString.h"

class CMultiDimStringArray : public CPointerTableArray {
 public:
  CMultiDimStringArray() = default;
  ~CMultiDimStringArray() override;

  // One size per dimension, outermost first; the access root (the cells
  // themselves for one dimension, else the top row table), or null when
  // memory ran out (cells made so far stay owned) or the count of sizes is
  // not the dimension count. The old table's strings go first.
  template <class... Sizes>
  void* Create(int dimensionCount, Sizes... sizes) {
    static_assert((std::is_convertible_v<Sizes, int> && ...), "sizes are whole numbers");
    if (dimensionCount != static_cast<int>(sizeof...(sizes))) {
      Free();
      return nullptr;
    }
    return FillStrings(CPointerTableArray::Create(sizeof(CSafeString*), dimensionCount, static_cast<int>(sizes)...));
  }
  void Free() override;

  // The cell of a two-dimensional table; null out of range.
  CSafeString* Cell(int row, int column) const;

 private:
  // A new empty string in every cell of the storage root belongs to; null
  // for no storage or when one cannot be made.
  void* FillStrings(void* root);
  void DeleteStrings();
};
