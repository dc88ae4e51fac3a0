#pragma once
// CScanRoiList: the scan regions of a parameter set; a read outside the list
// gives the list's own empty mask. Owned by its parameter set.
#include "scan/parameters/RegionMask.h"
#include "scan/support/OwningPtrArray.h"

class CScanRoiList : public COwningPtrArray<CRegionMask> {
 public:
  // Resizes to other's count and copies every mask; false when one fails.
  bool CopyMasks(const CScanRoiList& other) {
    if (&other == this) return true;
    if (!SetSize(other.GetSize())) return false;
    for (int i = 0; i < other.GetSize(); ++i) {
      CRegionMask* mask = GetOrCreate(i);
      if (!mask || !mask->CopyFrom(*other.GetAt(i))) return false;
    }
    return true;
  }
};
