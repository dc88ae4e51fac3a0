#pragma once
// CMultiDimArray: a contiguous block of equally sized elements with any number
// of dimensions (row-major, the last dimension contiguous) and a row-pointer
// table so that the access root can be indexed like a nested C array.
// Storage comes from three virtual operations (allocate, initialise, free), so
// a derived class decides how new storage is filled (see CTypedArray).
//
// Owner: whoever holds the array; it frees its storage when destroyed or
// re-created. A derived class with its own FreeBlock calls Free in its own
// destructor (the base destructor can only reach the base FreeBlock). Threads: none of its own; the owner guards shared arrays.
// Failures: the create operations return 0 and leave the array empty.
#include <cstddef>
#include <cstring>

#include "dataserver/foundation/DynArray.h"

class CMultiDimArray {
 public:
  CMultiDimArray();
  CMultiDimArray(const CMultiDimArray&) = delete;
  CMultiDimArray& operator=(const CMultiDimArray&) = delete;

  virtual void* AllocateBlock(size_t count, size_t elementSize);
  virtual int ZeroBlock(void* block, size_t count, size_t elementSize);
  virtual void FreeBlock(void* block, size_t count, size_t elementSize);
  virtual ~CMultiDimArray();

  // Sizes of the dimensions follow as int arguments, outermost first.
  int Create(int elementSize, int dimensionCount, ...);
  int CreateFromDims(int elementSize, int dimensionCount, const int* dims);
  // As Create; an array whose dimensions change keeps the elements whose
  // indices lie inside both the old and the new dimensions.
  int Resize(int elementSize, int dimensionCount, ...);
  int ResizeFromDims(int elementSize, int dimensionCount, const int* dims);
  void Free();

  int GetDimension(int index) const { return m_dims.GetAt(index); }
  int GetDimensionCount() const { return m_dims.GetSize(); }
  size_t GetElementSize() const { return m_elementSize; }
  size_t GetElementCount() const;
  void* GetAccessRoot() const { return m_root; }
  void* GetData() const { return m_block; }

  void TakeOver(CMultiDimArray* other);
  int CopyFrom(const CMultiDimArray* other);

 protected:
  // Builds storage for the given dimensions into this array's fields.
  int Allocate(int elementSize, int dimensionCount, const int* dims);
  void ReleaseStorage();

  CDynArray<int> m_dims;          // outermost first
  CDynArray<void*> m_rows;        // row-pointer table, empty for one dimension
  void* m_block = nullptr;        // the elements
  void* m_root = nullptr;         // block for one dimension, else the row table
  size_t m_elementSize = 0;       // bytes per element
  size_t m_blockCount = 0;        // elements in the block
};

// CTypedArray<T>: a CMultiDimArray of T whose new storage is filled with a
// fill element when the fill flag is set (with a byte fill when every byte of
// the fill element is the same).
template <class T>
class CTypedArray : public CMultiDimArray {
 public:
  int ZeroBlock(void* block, size_t count, size_t elementSize) override;
  ~CTypedArray() override = default;

  T m_fill{};       // the fill element
  int m_doFill = 0; // 0: leave new storage as allocated
};

template <class T>
int CTypedArray<T>::ZeroBlock(void* block, size_t count, size_t elementSize) {
  if (!m_doFill || !block) return 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&m_fill);
  bool uniform = true;
  for (size_t i = 1; i < sizeof(T); ++i) uniform = uniform && bytes[i] == bytes[0];
  if (uniform) {
    std::memset(block, bytes[0], count * elementSize);
  } else {
    char* p = static_cast<char*>(block);
    for (size_t i = 0; i < count; ++i) std::memcpy(p + i * elementSize, &m_fill, sizeof(T) < elementSize ? sizeof(T) : elementSize);
  }
  return 1;
}

struct DarvoBytes128 {
  unsigned char bytes[128];
};
using CTypedArray8 = CTypedArray<unsigned char>;
using CTypedArray16 = CTypedArray<unsigned short>;
using CTypedArray32 = CTypedArray<unsigned int>;
using CTypedArray64 = CTypedArray<unsigned long long>;
using CTypedArray128 = CTypedArray<DarvoBytes128>;
