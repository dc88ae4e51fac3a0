/*
 * Holds an array of any number of dimensions as one contiguous block of elements, last index
 * fastest. From two dimensions up, a table of row pointers lies over the block and m_root points
 * at the table; with one dimension m_root is the block itself. Create and Resize read their sizes
 * into a vector and go on to the FromDims versions, which build through Allocate. TakeOver moves a
 * block between objects, and Resize relies on it to keep the old contents until the new storage
 * stands.
 */
#include "dataserver/foundation/MultiDimArray.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/RowPointerTable.h"

namespace {

// Each size is read as an int, so callers must pass exactly dimensionCount ints; another type
// there, such as size_t, would be misread.
std::vector<int> ReadDims(int dimensionCount, va_list args) {
  std::vector<int> dims;
  for (int i = 0; i < dimensionCount; ++i) dims.push_back(va_arg(args, int));
  return dims;
}

// Copies the elements whose indices lie inside both shapes, one innermost row
// at a time.
void CopyOverlap(const char* from, const int* fromDims, char* to, const int* toDims, int dimensionCount,
                 size_t elementSize) {
  // The outer indices count like an odometer while whole innermost rows are copied. From 2 x 3 to
  // 3 x 2, rowBytes covers 2 elements, and row 1 is read at element 3 and written at element 2.
  // With one dimension there is no outer index, so a single copy ends the loop.
  const int last = dimensionCount - 1;
  const size_t rowBytes = static_cast<size_t>(std::min(fromDims[last], toDims[last])) * elementSize;
  std::vector<int> index(static_cast<size_t>(dimensionCount), 0);
  for (;;) {
    for (int d = 0; d < last; ++d) {
      if (index[d] >= std::min(fromDims[d], toDims[d])) return;
    }
    size_t fromOffset = 0, toOffset = 0;
    for (int d = 0; d < last; ++d) {
      fromOffset = fromOffset * static_cast<size_t>(fromDims[d]) + static_cast<size_t>(index[d]);
      toOffset = toOffset * static_cast<size_t>(toDims[d]) + static_cast<size_t>(index[d]);
    }
    fromOffset *= static_cast<size_t>(fromDims[last]) * elementSize;
    toOffset *= static_cast<size_t>(toDims[last]) * elementSize;
    std::memcpy(to + toOffset, from + fromOffset, rowBytes);
    int d = last - 1;
    for (; d >= 0; --d) {
      if (++index[d] < std::min(fromDims[d], toDims[d])) break;
      index[d] = 0;
    }
    if (d < 0) return;
  }
}

}  // namespace

CMultiDimArray::CMultiDimArray() = default;

CMultiDimArray::~CMultiDimArray() { ReleaseStorage(); }

void* CMultiDimArray::AllocateBlock(size_t count, size_t elementSize) {
  return std::malloc(darvo::BlockBytes(count, elementSize));
}

int CMultiDimArray::ZeroBlock(void* block, size_t count, size_t elementSize) {
  std::memset(block, 0, count * elementSize);
  return 1;
}

void CMultiDimArray::FreeBlock(void* block, size_t, size_t) { std::free(block); }

size_t CMultiDimArray::GetElementCount() const { return m_blockCount; }

// FreeBlock is given the count and element size, so they are reset only after it. The dimensions
// stay; Free clears those too.
void CMultiDimArray::ReleaseStorage() {
  if (m_block) FreeBlock(m_block, m_blockCount, m_elementSize);
  m_block = nullptr;
  m_blockCount = 0;
  m_rows.Free();
  m_root = nullptr;
  m_elementSize = 0;
}

void CMultiDimArray::Free() {
  ReleaseStorage();
  m_dims.Free();
}

// A failure can leave a block without a row table, and CreateFromDims cleans that up with Free. No
// dimensions count as success here, though CreateFromDims refuses them earlier.
int CMultiDimArray::Allocate(int elementSize, int dimensionCount, const int* dims) {
  ReleaseStorage();
  if (dimensionCount <= 0) return 1;
  if (elementSize <= 0) return 0;
  for (int i = 0; i < dimensionCount; ++i) {
    if (dims[i] <= 0) return 0;
  }
  m_elementSize = static_cast<size_t>(elementSize);
  const size_t count = darvo::ElementCount(dims, dimensionCount);
  void* block = AllocateBlock(count, m_elementSize);
  if (!block) return 0;
  // Stored before the steps that can still fail, so that Free finds the block and releases it.
  m_block = block;
  m_blockCount = count;
  if (!ZeroBlock(block, count, m_elementSize)) return 0;
  if (dimensionCount == 1) {
    m_root = m_block;
    return 1;
  }
  const size_t pointers = darvo::RowPointerCount(dims, dimensionCount);
  // The table's SetSize takes an int, so a larger pointer count is refused before the cast could
  // cut it.
  if (pointers > size_t(INT_MAX) || !m_rows.SetSize(static_cast<int>(pointers))) return 0;
  darvo::FillRowPointers(m_rows.GetData(), dims, dimensionCount, m_block, m_elementSize);
  m_root = m_rows.GetData();
  return 1;
}

int CMultiDimArray::Create(int elementSize, int dimensionCount, ...) {
  va_list args;
  va_start(args, dimensionCount);
  std::vector<int> dims = ReadDims(dimensionCount, args);
  va_end(args);
  return CreateFromDims(elementSize, dimensionCount, dims.data());
}

// The array is emptied before dims is read, so dims must not point into its own m_dims. On failure
// it stays empty.
int CMultiDimArray::CreateFromDims(int elementSize, int dimensionCount, const int* dims) {
  Free();
  if (dimensionCount <= 0 || !dims) return 0;
  if (!Allocate(elementSize, dimensionCount, dims) || !m_dims.SetFromBuffer(dims, dimensionCount)) {
    Free();
    return 0;
  }
  if (dimensionCount == 1) m_root = m_block;
  return 1;
}

int CMultiDimArray::Resize(int elementSize, int dimensionCount, ...) {
  va_list args;
  va_start(args, dimensionCount);
  std::vector<int> dims = ReadDims(dimensionCount, args);
  va_end(args);
  return ResizeFromDims(elementSize, dimensionCount, dims.data());
}

int CMultiDimArray::ResizeFromDims(int elementSize, int dimensionCount, const int* dims) {
  // Without a block, or with another element size, there is nothing to carry over: the array is
  // created anew and old contents are dropped.
  if (!m_block || static_cast<size_t>(elementSize) != m_elementSize) {
    return CreateFromDims(elementSize, dimensionCount, dims);
  }
  if (dimensionCount == m_dims.GetSize() &&
      std::memcmp(dims, m_dims.GetData(), sizeof(int) * static_cast<size_t>(dimensionCount)) == 0) {
    return 1;
  }
  // The old storage moves aside; the new one comes from this object's own
  // allocator, and a failure puts the old one back.
  CMultiDimArray old;
  old.TakeOver(this);
  if (!CreateFromDims(elementSize, dimensionCount, dims)) {
    TakeOver(&old);
    return 0;
  }
  // Elements are carried over only when the number of dimensions is the same; otherwise the new
  // block keeps just what ZeroBlock wrote.
  if (old.GetDimensionCount() == dimensionCount) {
    CopyOverlap(static_cast<const char*>(old.m_block), old.m_dims.GetData(), static_cast<char*>(m_block), dims,
                dimensionCount, m_elementSize);
  }
  // The old block came from this object's allocator, so this object frees it, and clearing the
  // pointer keeps old's destructor from freeing it again.
  FreeBlock(old.m_block, old.m_blockCount, old.m_elementSize);
  old.m_block = nullptr;
  return 1;
}

void CMultiDimArray::TakeOver(CMultiDimArray* other) {
  Free();
  if (!other || other == this) return;
  // The row table points into itself, so it is rebuilt rather than copied.
  const int dimensionCount = other->GetDimensionCount();
  const size_t pointers = darvo::RowPointerCount(other->m_dims.GetData(), dimensionCount);
  // Both allocations come before the block changes hands, so if one fails, other still owns its
  // storage and this array is empty.
  if (!m_dims.CopyFrom(other->m_dims) || (pointers > 0 && !m_rows.SetSize(static_cast<int>(pointers)))) {
    Free();
    return;
  }
  m_block = other->m_block;
  m_blockCount = other->m_blockCount;
  m_elementSize = other->m_elementSize;
  if (pointers > 0) {
    darvo::FillRowPointers(m_rows.GetData(), m_dims.GetData(), dimensionCount, m_block, m_elementSize);
    m_root = m_rows.GetData();
  } else {
    m_root = m_block;
  }
  // Cleared before Free, which would otherwise release the block that now belongs to this array.
  other->m_block = nullptr;
  other->m_blockCount = 0;
  other->Free();
}

int CMultiDimArray::CopyFrom(const CMultiDimArray* other) {
  Free();
  if (!other || other->GetDimensionCount() == 0) return 1;
  if (!CreateFromDims(static_cast<int>(other->m_elementSize), other->GetDimensionCount(), other->m_dims.GetData())) {
    return 0;
  }
  // Only the elements are copied, byte by byte, so they must be of a type that allows it. The row
  // pointers were already built by CreateFromDims for the new block.
  std::memcpy(m_block, other->m_block, m_blockCount * m_elementSize);
  return 1;
}
