#pragma once
// CMultiDimStringArray: an N-dimensional table of owned text cells on the
// pointer-table array; the frame-grabber drivers keep their camera names in
// one (row 0 the vendor name, row 1 the shown name).
//
// Owner: whoever holds it; one thread. Every cell's string is deleted by
// Free, by the next Create and by the destructor.
#include "dataserver/foundation/PointerTableArray.h"
#include "dataserver/foundation/SafeString.h"

class CMultiDimStringArray : public CPointerTableArray {
 public:
  CMultiDimStringArray() = default;
  ~CMultiDimStringArray() override;

  // Sizes outermost first (2 or 3 of them are used); the access root, or
  // null when memory ran out (cells made so far stay owned).
  void* Create(int dimensionCount, int size0, int size1 = 1, int size2 = 1);
  void Free() override;

  // The cell of a two-dimensional table; null out of range.
  CSafeString* Cell(int row, int column) const;

 private:
  void DeleteStrings();
};
