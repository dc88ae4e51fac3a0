#pragma once
// CScanRegionSet: the scan regions of a scan merged per plane: one merged
// mask for each run of planes that the same source regions cover, a table
// plane -> merged mask, and the rectangle of the merged mask made last.
//
// Owner: the image acquisition job. Threads: none of its own.
#include <vector>

#include "scan/parameters/RegionMask.h"
#include "scan/support/OwningPtrArray.h"

class CScanRegionSet {
 public:
  // Region masks in a list of their own (the parameter set's regions are
  // read through this too).
  using Masks = COwningPtrArray<CRegionMask>;

  void Clear();
  bool IsEmpty() const;  // true when every mask is empty
  int MaskCount() const { return masks_.GetSize(); }
  const CRegionMask* Mask(int i) const { return i >= 0 && i < masks_.GetSize() ? masks_.GetAt(i) : nullptr; }
  // Appends a copy; false when memory runs out.
  bool Add(const CRegionMask& mask);
  bool CopyFrom(const CScanRegionSet& other);
  bool Equals(const CScanRegionSet& other) const;

  // The bounding rectangle of all non-empty masks clipped to rect; false
  // when there is none or it is empty.
  bool BoundingBox(CRegionRect& rect) const;
  // The union of every non-empty mask valid for index.
  bool UnionForIndex(CRegionMask& out, int index) const;
  // The merged masks of source for planes 0 .. planes - 1.
  bool BuildPlanes(const CScanRegionSet& source, int planes);
  // Crops every mask to rect clipped to the set's rectangle.
  bool Clip(const CRegionRect& rect);
  // A row of the merged mask of a plane; null outside the table.
  const uint8_t* GetRow(int row, int plane) const;
  const CRegionMask* PlaneMask(int plane) const;

  const CRegionRect& Rect() const { return rect_; }
  int PlaneCount() const { return planeCount_; }

 private:
  Masks masks_;
  std::vector<int> planeMask_;
  int planeCount_ = 0;
  CRegionRect rect_;
};
