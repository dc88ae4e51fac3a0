/*
 * Keeps one C-heap block and its count in step, with a null block whenever the array is empty.
 * SetFromBuffer and Add go through SetAt, which grows the block through SetSize, so running out of
 * memory reaches the caller as false on these paths. RemoveLast likewise goes through RemoveAt.
 */
#include "uiroot/beampath/PointArray.h"

#include <cstdlib>

namespace frontis {

CPointArray::~CPointArray() { Free(); }

void CPointArray::Free() {
  std::free(data_);
  data_ = nullptr;
  count_ = 0;
}

bool CPointArray::Allocate(int n) {
  Free();
  if (n <= 0) return false;
  auto* block = static_cast<DyeSpectrumPoint*>(std::malloc(sizeof(DyeSpectrumPoint) * static_cast<size_t>(n)));
  if (!block) return false;
  for (int i = 0; i < n; ++i) block[i] = default_;
  data_ = block;
  count_ = n;
  return true;
}

bool CPointArray::SetSize(int n) {
  if (n < 0) return false;
  if (n == 0) {
    Free();
    return true;
  }
  auto* block =
      static_cast<DyeSpectrumPoint*>(std::realloc(data_, sizeof(DyeSpectrumPoint) * static_cast<size_t>(n)));
  // A failed realloc leaves the old block valid, so data_ and count_ change only after this check.
  if (!block) return false;
  for (int i = count_; i < n; ++i) block[i] = default_;
  data_ = block;
  count_ = n;
  return true;
}

bool CPointArray::SetAt(int index, const DyeSpectrumPoint& point) {
  if (index < 0) return false;
  const DyeSpectrumPoint value = point;  // the point may live in the buffer that grows
  if (index >= count_ && !SetSize(index + 1)) return false;
  data_[index] = value;
  return true;
}

bool CPointArray::SetFromBuffer(const DyeSpectrumPoint* points, int n) {
  if (!points) return false;
  // With n of 0 or less the loop does not run and the answer is true. Points past n from an
  // earlier fill stay.
  for (int i = 0; i < n; ++i)
    if (!SetAt(i, points[i])) return false;
  return true;
}

DyeSpectrumPoint CPointArray::GetAt(int index) const {
  return index < 0 || index >= count_ ? default_ : data_[index];
}

bool CPointArray::RemoveAt(int index) {
  if (index < 0 || index >= count_) return false;
  // Freeing on the last point keeps a count of 0 paired with a null block.
  if (count_ == 1) {
    Free();
    return true;
  }
  for (int i = index + 1; i < count_; ++i) data_[i - 1] = data_[i];
  --count_;
  return true;
}

bool CPointArray::Add(const DyeSpectrumPoint& point) { return SetAt(count_, point); }

DyeSpectrumPoint CPointArray::RemoveLast() {
  if (count_ == 0) return default_;
  const DyeSpectrumPoint last = data_[count_ - 1];
  RemoveAt(count_ - 1);
  return last;
}

}  // namespace frontis
