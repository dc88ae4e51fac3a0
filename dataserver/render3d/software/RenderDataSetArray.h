#pragma once
// CRenderDataSetArray: the growable array of render data sets that the mode
// 0/1 pass keeps, one per channel. Elements are whole objects, made, copied
// and moved through the data set's own operations; an index out of range
// reads the default element. Every operation reports failure as 0 and leaves
// the previous elements in place when an allocation fails.
//
// Owner: the render pass that builds it; one thread.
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
  virtual int InsertAt(int index, const CRenderDataSet* source);
  virtual int Add(const CRenderDataSet* source);
  virtual CRenderDataSet* RemoveLast();

  // The render driver's operations. Reset: n fresh elements (FALSE when out
  // of memory). Assign: copies of the other's elements (each its own
  // connection to the image). GetOrCreate: element i, the array grown with
  // fresh elements up to it; null for a negative index or out of memory.
  // InsertNew: a fresh element at 0..count; null outside or out of memory.
  // Swap: exchanges the elements of two arrays (the defaults stay).
  BOOL Reset(int n);
  BOOL Assign(const CRenderDataSetArray* other);
  CRenderDataSet* GetOrCreate(int index);
  CRenderDataSet* InsertNew(int index);
  void Swap(CRenderDataSetArray& other);

  void RemoveAll();
  int GetSize() const { return m_count; }
  CRenderDataSet* GetDefault() { return &m_default; }

  // Test seam: the next `count` block allocations fail.
  static void FailNextAllocations(int count);

 private:
  static CRenderDataSet* NewBlock(int n);

  CRenderDataSet* m_block = nullptr;
  CRenderDataSet m_default;
  CRenderDataSet m_removed;
  int m_count = 0;
};
