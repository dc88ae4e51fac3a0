#pragma once
// CNdArray: the plain N-dimensional array: one contiguous element block and,
// for two or more dimensions, one block of pointer tables so that the access
// root is indexed once per dimension, outermost first. Derived classes replace
// the allocation operations; the dimension list is kept innermost first.
//
// Owner: whoever holds the array; Release (also from the destructor) frees it.
// A derived class with its own FreeBlock calls Release in its own destructor.
// Threads: none of its own. Failures: Create returns null, the array empty.
#include <cstddef>
#include <cstdint>

class CNdArray {
 public:
  CNdArray() = default;
  CNdArray(const CNdArray&) = delete;
  CNdArray& operator=(const CNdArray&) = delete;

  // Dimensions in call order (outermost first); returns the access root.
  virtual void* CreateFromDims(int elementSize, int dimensionCount, const int* dims);
  // Allocates the element block of the given size and records it.
  virtual void* AllocateBlock(size_t bytes);
  virtual int ZeroBlock();
  virtual void FreeBlock(void* block);
  // Called when a build fails; does nothing here.
  virtual void OnFailure() {}
  virtual ~CNdArray();
  virtual void Release();

  // Sizes follow as int arguments, outermost first.
  void* Create(int elementSize, int dimensionCount, ...);

  // The size of a dimension counted from the innermost (0 = the last size
  // given to Create), 0 out of range.
  int GetDimension(int index) const;
  int GetDimensionCount() const { return m_dimensionCount; }
  void* GetAccessRoot() const { return m_root; }
  void* GetData() const { return m_block; }
  uint32_t GetBlockBytes() const { return m_blockBytes; }

 protected:
  void* m_root = nullptr;         // block for one dimension, else m_tables
  void** m_tables = nullptr;      // pointer tables, null for one dimension
  void* m_block = nullptr;        // the elements
  uint32_t m_blockBytes = 0;      // bytes in m_block
  int m_dimensionCount = 0;
  int* m_dims = nullptr;          // innermost first
};
