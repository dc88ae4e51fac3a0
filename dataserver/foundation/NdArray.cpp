/*
 * Builds an N-dimensional array from an element block and, above one dimension, a separate block
 * of row pointers into it. Create gathers its arguments for CreateFromDims, which releases the old
 * storage, then allocates, zeroes and links the new through the virtual operations. The fields are
 * shared by all these steps, and Release returns them to the empty state.
 */
#include "dataserver/foundation/NdArray.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataserver/foundation/RowPointerTable.h"

CNdArray::~CNdArray() { CNdArray::Release(); }

void* CNdArray::AllocateBlock(size_t bytes) {
  // The size is recorded in 32 bits, so larger blocks are refused. An override must set m_block as
  // well, because CreateFromDims tests the returned pointer but links the rows to the field.
  if (bytes > UINT32_MAX) return nullptr;
  m_block = std::malloc(bytes);
  m_blockBytes = m_block ? static_cast<uint32_t>(bytes) : 0;
  return m_block;
}

int CNdArray::ZeroBlock() {
  if (m_block) std::memset(m_block, 0, m_blockBytes);
  return 1;
}

void CNdArray::FreeBlock(void* block) { std::free(block); }

void CNdArray::Release() {
  if (m_block) FreeBlock(m_block);
  std::free(m_tables);
  std::free(m_dims);
  m_root = nullptr;
  m_tables = nullptr;
  m_block = nullptr;
  m_blockBytes = 0;
  m_dimensionCount = 0;
  m_dims = nullptr;
}

void* CNdArray::Create(int elementSize, int dimensionCount, ...) {
  std::vector<int> dims;
  va_list args;
  va_start(args, dimensionCount);
  for (int i = 0; i < dimensionCount; ++i) dims.push_back(va_arg(args, int));
  va_end(args);
  return CreateFromDims(elementSize, dimensionCount, dims.data());
}

void* CNdArray::CreateFromDims(int elementSize, int dimensionCount, const int* dims) {
  Release();  // a refused request still leaves the array empty
  if (dimensionCount <= 0 || !dims || elementSize <= 0) return nullptr;
  for (int i = 0; i < dimensionCount; ++i) {
    if (dims[i] <= 0) return nullptr;
  }
  auto* innermostFirst = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(dimensionCount)));
  if (!innermostFirst) {
    OnFailure();
    return nullptr;
  }
  // Sizes 3, 5 are stored as 5, 3, so GetDimension(0) gives 5.
  for (int i = 0; i < dimensionCount; ++i) innermostFirst[i] = dims[dimensionCount - 1 - i];

  const size_t bytes = darvo::BlockBytes(darvo::ElementCount(dims, dimensionCount), static_cast<size_t>(elementSize));
  bool built = AllocateBlock(bytes) && ZeroBlock();
  if (built && dimensionCount > 1) {
    const size_t pointers = darvo::RowPointerCount(dims, dimensionCount);
    m_tables = static_cast<void**>(std::malloc(darvo::BlockBytes(pointers, sizeof(void*))));
    built = m_tables != nullptr;
    if (built) darvo::FillRowPointers(m_tables, dims, dimensionCount, m_block, static_cast<size_t>(elementSize));
  }
  if (!built) {
    // OnFailure runs before Release, so an override still sees the partly built fields. The
    // dimension list is not yet in m_dims, so it is freed separately.
    OnFailure();
    Release();
    std::free(innermostFirst);
    return nullptr;
  }
  m_root = dimensionCount > 1 ? static_cast<void*>(m_tables) : m_block;
  m_dims = innermostFirst;
  m_dimensionCount = dimensionCount;
  return m_root;
}

int CNdArray::GetDimension(int index) const {
  if (!m_dims || index < 0 || index >= m_dimensionCount) return 0;
  return m_dims[index];
}
