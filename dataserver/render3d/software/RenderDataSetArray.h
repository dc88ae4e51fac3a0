#pragma once
// CRenderDataSetArray: the growable array of render data sets, one per
// channel, of the render passes. It holds pointers to data sets that it
// creates and deletes itself (the pointer table sized for exactly the
// count); an index out of range reads the embedded default element. The
// copying operations make, copy and move elements through the data set's
// own operations; the taking form of InsertAt adopts a data set whole.
// Every operation reports failure as 0 and leaves the array consistent
// (the count says how many elements are valid).
//
// Owner: the render pass that builds it; one thread.
#include <memory>

#include "dataserver/render3d/stages/RenderDataSet.h"

class CRenderDataSetArray {
 public:
  CRenderDataSetArray() = default;
  virtual ~CRenderDataSetArray();
  CRenderDataSetArray(const CRenderDataSetArray&) = delete;
  CRenderDataSetArray& operator=(const CRenderDataSetArray&) = delete;

  virtual int SetSize(int n);
  virtual int Resize(int n);
  virtual int SetAtGrow(int index, const CRenderDataSet* source);
  virtual int SetFromArray(const CRenderDataSet* block, int n);
  virtual CRenderDataSet* GetAt(int index);
  virtual CRenderDataSet* ElementAt(int index);
  virtual int RemoveAt(int index);
  // A copy of the source at 0..count (the elements from there move up).
  virtual int InsertAt(int index, const CRenderDataSet* source);
  virtual int Add(const CRenderDataSet* source);
  virtual CRenderDataSet* RemoveLast();

  // The render driver's operations. Reset: n fresh elements (FALSE when out
  // of memory; the count says how many were made). Assign: copies of the
  // other's elements (each its own connection to the image). GetOrCreate:
  // element i, the array grown with fresh elements up to it; null for a
  // negative index or out of memory. InsertAt (taking): the data set itself
  // becomes element i of 0..count, GetAt(i) answers it and the array deletes
  // it; on FALSE (index outside, out of memory, null) it stays the caller's.
  // InsertNew: a fresh element at 0..count; null outside or out of memory.
  // Swap: exchanges the elements of two arrays (the defaults stay).
  BOOL Reset(int n);
  BOOL Assign(const CRenderDataSetArray* other);
  CRenderDataSet* GetOrCreate(int index);
  BOOL InsertAt(int index, std::unique_ptr<CRenderDataSet>&& dataSet);
  CRenderDataSet* InsertNew(int index);
  void Swap(CRenderDataSetArray& other);

  void RemoveAll();
  int GetSize() const { return m_count; }
  CRenderDataSet* GetDefault() { return &m_default; }

  // Test seam: after `skip` that pass, the next `count` allocations (pointer
  // tables and data sets) fail.
  static void FailNextAllocations(int count, int skip = 0);

 private:
  static CRenderDataSet** NewTable(int n);
  static CRenderDataSet* NewItem();
  // Grows the table to n entries (n > count) and fills it with fresh items;
  // out of memory keeps those made so far.
  bool Grow(int n);
  // Deletes the items from the last down to position n; count n.
  void Truncate(int n);
  // Puts the item at index (0..count) into a table one entry longer.
  bool Insert(int index, CRenderDataSet* item);

  CRenderDataSet** m_items = nullptr;
  CRenderDataSet m_default;
  CRenderDataSet m_removed;
  int m_count = 0;
};
