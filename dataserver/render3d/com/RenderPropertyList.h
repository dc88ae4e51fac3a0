#pragma once
// CRenderPropertyList: the ordered key frames of a render series, an owned
// block of render settings records with a template for new entries and for
// reads out of range, and a spare record that PopLast fills.
//
// Growing always allocates a new block and moves every entry into it, so a
// pointer to an entry is valid only until the next Resize, Reset, InsertAt
// or SetAt beyond the end. Shrinking keeps the block and lowers the count.
// Out of memory shows as false; the caller records it.
//
// Owner: the series data that embeds it. No lock of its own: the owning
// series' lock guards it.
#include "dataserver/render3d/core/RenderPropertyData.h"

class CRenderPropertyList {
 public:
  CRenderPropertyList() = default;
  CRenderPropertyList(const CRenderPropertyList&) = delete;
  CRenderPropertyList& operator=(const CRenderPropertyList&) = delete;
  virtual ~CRenderPropertyList();

  // A fresh block of n copies of the template; false for n <= 0 (the list
  // is then empty) and when memory runs out.
  virtual bool Reset(int n);
  // To n entries (n >= 0); new ones copy the template. False, the list
  // unchanged, when memory runs out.
  virtual bool Resize(int n);
  // Entry i := a copy of record, growing the list to i + 1 first.
  virtual bool SetAt(int i, const CRenderPropertyData& record);
  // SetAt(i, records[i]) for i < n; entries beyond n stay.
  virtual bool SetAll(const CRenderPropertyData* records, int n);
  // Entry i, or the template outside 0..count-1 (never null).
  virtual CRenderPropertyData* GetAt(int i);
  virtual const CRenderPropertyData* GetAt(int i) const;
  virtual bool RemoveAt(int i);
  virtual bool InsertAt(int i, const CRenderPropertyData& record);
  virtual bool Append(const CRenderPropertyData& record);
  // Moves the last entry into the spare and returns it; the template when
  // the list is empty.
  virtual CRenderPropertyData* PopLast();

  // Exchanges the entries (not the template and spare) with other.
  void Swap(CRenderPropertyList& other);

  int GetCount() const { return m_count; }
  bool HasBlock() const { return m_entries != nullptr; }
  CRenderPropertyData& Template() { return m_template; }

 private:
  void FreeBlock();
  // Whether record is one of the entries in use.
  bool Holds(const CRenderPropertyData& record) const;

  CRenderPropertyData* m_entries = nullptr;
  CRenderPropertyData m_template;
  CRenderPropertyData m_spare;
  int m_count = 0;
};
