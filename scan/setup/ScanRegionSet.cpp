/*
 * Keeps a list of region masks and, once planes are built, a map from each plane to the mask it
 * uses. BuildPlanes merges the masks of a source set plane by plane, and neighbouring planes
 * covered by the same masks share one result. Clip then narrows those masks to a rectangle, and
 * PlaneMask and GetRow read them through the map.
 */
#include "scan/setup/ScanRegionSet.h"

#include <algorithm>
#include <new>

namespace {

CRegionRect Intersect(const CRegionRect& a, const CRegionRect& b) {
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  CRegionRect r{std::max(a.x, b.x), std::max(a.y, b.y), 0, 0};
  // Rectangles that do not overlap give size 0, never a negative one.
  r.width = std::max(right - r.x, 0);
  r.height = std::max(bottom - r.y, 0);
  return r;
}

}  // namespace

void CScanRegionSet::Clear() {
  masks_.SetSize(0);
  planeMask_.clear();
  planeCount_ = 0;
  rect_ = {};
}

bool CScanRegionSet::IsEmpty() const {
  for (int i = 0; i < masks_.GetSize(); ++i)
    if (!masks_.GetAt(i)->IsEmpty()) return false;
  return true;
}

bool CScanRegionSet::Add(const CRegionMask& mask) {
  CRegionMask* added = masks_.InsertNew(masks_.GetSize());
  return added && added->CopyFrom(mask);
}

bool CScanRegionSet::CopyFrom(const CScanRegionSet& other) {
  // Clear would otherwise wipe the source before it is copied.
  if (&other == this) return true;
  Clear();
  for (int i = 0; i < other.masks_.GetSize(); ++i)
    if (!Add(*other.masks_.GetAt(i))) return false;
  try {
    planeMask_ = other.planeMask_;
  } catch (const std::bad_alloc&) {
    return false;
  }
  planeCount_ = other.planeCount_;
  rect_ = other.rect_;
  return true;
}

bool CScanRegionSet::Equals(const CScanRegionSet& other) const {
  if (masks_.GetSize() != other.masks_.GetSize() || planeMask_ != other.planeMask_) return false;
  // Masks are compared by position, so the same masks in another order count as different.
  for (int i = 0; i < masks_.GetSize(); ++i)
    if (!masks_.GetAt(i)->Equals(*other.masks_.GetAt(i))) return false;
  return true;
}

bool CScanRegionSet::BoundingBox(CRegionRect& rect) const {
  CRegionRect box;
  for (int i = 0; i < masks_.GetSize(); ++i) masks_.GetAt(i)->ExtendRect(box);
  if (box.IsEmpty()) return false;
  // On entry rect is the limit, on success the result: a limit of 0,0 with size 512x512 and a box
  // at 500,10 with size 50x20 give 500,10 with size 12x20. On failure rect is unchanged.
  box = Intersect(box, rect);
  if (box.IsEmpty()) return false;
  rect = box;
  return true;
}

bool CScanRegionSet::UnionForIndex(CRegionMask& out, int index) const {
  out.Empty();
  for (int i = 0; i < masks_.GetSize(); ++i) {
    // A separate mask takes the result because out is itself an operand of the union.
    CRegionMask merged;
    if (!merged.Union(out, *masks_.GetAt(i), index) || !out.CopyFrom(merged)) return false;
  }
  return true;
}

bool CScanRegionSet::BuildPlanes(const CScanRegionSet& source, int planes) {
  // Clears this set first, so source must be a different object.
  Clear();
  try {
    planeMask_.assign(size_t(planes > 0 ? planes : 0), -1);
    std::vector<char> marks, previous;
    for (int z = 0; z < planes; ++z) {
      marks.assign(size_t(source.masks_.GetSize()), 0);
      for (int i = 0; i < source.masks_.GetSize(); ++i) marks[size_t(i)] = source.masks_.GetAt(i)->CoversPlane(z);
      // Example: planes 0 to 2 covered by mask A and plane 3 by A and B give the map 0, 0, 0, 1
      // with two stored masks. A combination that returns after a different one gets a new mask.
      if (z > 0 && marks == previous) {
        planeMask_[size_t(z)] = planeMask_[size_t(z - 1)];
        continue;
      }
      CRegionMask merged;
      if (!source.UnionForIndex(merged, z) || !Add(merged)) return false;
      planeMask_[size_t(z)] = masks_.GetSize() - 1;
      rect_ = merged.Frame();
      previous = marks;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  planeCount_ = planes > 0 ? planes : 0;
  return true;
}

bool CScanRegionSet::Clip(const CRegionRect& wanted) {
  // Limited to the current rectangle, so repeated clipping can only shrink the area.
  const CRegionRect rect = Intersect(wanted, rect_);
  if (rect.x == rect_.x && rect.y == rect_.y && rect.width == rect_.width && rect.height == rect_.height) return true;
  for (int i = 0; i < masks_.GetSize(); ++i)
    if (!masks_.GetOrCreate(i)->Crop(rect)) return false;
  rect_ = rect;
  return true;
}

const CRegionMask* CScanRegionSet::PlaneMask(int plane) const {
  if (plane < 0 || plane >= int(planeMask_.size())) return nullptr;
  return Mask(planeMask_[size_t(plane)]);
}

const uint8_t* CScanRegionSet::GetRow(int row, int plane) const {
  const CRegionMask* mask = PlaneMask(plane);
  return mask ? mask->Row(row) : nullptr;
}
