#pragma once
// CPointerTableArray: the data server's second N-dimensional array, the base
// of the camera code's string array. Create makes one zeroed element block
// and, for two or more dimensions, tables of pointers so that the access
// root indexes like a nested C array (root[i][j]...[k] is the first element
// of an innermost row). Unlike CMultiDimArray it keeps its sizes innermost
// first (GetDimension(0) is the innermost size, 0 out of range) and frees
// through its virtual Free before every Create.
//
// Owner: whoever holds it; one thread. Ends with Free.
#include <cstddef>

class CPointerTableArray {
 public:
  CPointerTableArray() = default;
  virtual ~CPointerTableArray();
  CPointerTableArray(const CPointerTableArray&) = delete;
  CPointerTableArray& operator=(const CPointerTableArray&) = delete;

  // Sizes follow as int arguments, outermost first; the access root, or null
  // when memory runs out or a size is not positive (the array is then empty).
  void* Create(int elementSize, int dimensionCount, ...);
  virtual void Free();
  int GetDimension(int index) const;
  int GetDimensionCount() const { return m_dimensionCount; }
  void* GetAccessRoot() const { return m_root; }
  void* GetData() const { return m_block; }
  size_t GetElementSize() const { return m_elementSize; }

 private:
  int* m_sizes = nullptr;      // innermost first
  int m_dimensionCount = 0;
  size_t m_elementSize = 0;
  void* m_block = nullptr;     // the elements, zeroed
  void** m_tables = nullptr;   // every pointer table, outermost first, one block
  void* m_root = nullptr;
};
