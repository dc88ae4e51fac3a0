#pragma once
// CPagedArrayArray: a growable array of paged arrays of pointers (the rows
// of a surface mesh). Elements are moved, never copied, when the block
// grows or shrinks; copying a source element into a slot copies its
// pointers (capacity 16384, or the source count when larger). A default
// element (empty) is answered for an index out of range and copied into new
// slots; a scratch element receives the element RemoveLast takes.
//
// Operations return 1 on success and 0 on failure without recording more
// than the paged arrays do. Owner: one object, one thread.
#include "dataserver/render3d/core/PagedArray.h"

class CPagedArrayArray {
 public:
  CPagedArrayArray() = default;
  ~CPagedArrayArray();
  CPagedArrayArray(const CPagedArrayArray&) = delete;
  CPagedArrayArray& operator=(const CPagedArrayArray&) = delete;

  // Destroys every element and frees the block; then `count` copies of the
  // default element (0 for a count <= 0).
  int Allocate(int count);
  int SetSize(int count);
  // The element at `index` becomes a copy of `source` (cleared for null or
  // empty), growing the size to index + 1 when needed.
  int SetAtGrow(int index, const CPagedArray* source);
  int SetFromBuffer(const CPagedArray* elements, int count);
  CPagedArray& GetAt(int index);
  CPagedArray& ElementAt(int index) { return GetAt(index); }
  int RemoveAt(int index);
  int InsertAt(int index, const CPagedArray* source);
  int Add(const CPagedArray* source) { return SetAtGrow(m_size, source); }
  CPagedArray& RemoveLast();

  int GetSize() const { return m_size; }
  CPagedArray* GetData() { return m_data; }
  const CPagedArray& DefaultElement() const { return m_default; }

 private:
  static bool CopyInto(CPagedArray& slot, const CPagedArray* source);
  void FreeBlock();

  CPagedArray* m_data = nullptr;
  int m_size = 0;
  int m_capacity = 0;
  CPagedArray m_default;
  CPagedArray m_scratch;
};
