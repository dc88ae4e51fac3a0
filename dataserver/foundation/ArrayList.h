#pragma once
// CArrayList<Element>: a list of variable-length elements (double arrays,
// two-dimensional arrays) with a default element, which every new element
// copies and which GetAt answers outside the list, and a spare element,
// which receives the element RemoveLast takes off.
//
// SetSize makes a fresh list of copies of the default element; Resize keeps
// the elements that stay (shrinking only lowers the count, so a later growth
// makes new copies of the default element there). An element that changes
// place (growth, removal, insertion, RemoveLast) hands its storage over; only
// sources and the default element are copied. Writers return 1, or 0 when
// memory runs out or an index is refused.
//
// Instances: CDoubleArrayList (rows of doubles), CMultiDimArrayList
// (two-dimensional arrays filled with 0.0) and CShortArrayList (arrays of
// 16-bit samples filled with a 16-bit value).
//
// Owner: whoever holds the list; its elements go with it.
// Threads: none of its own; the owner guards a list shared between threads.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "platform/base/WinTypes.h"

template <class Element>
class CArrayList {
 public:
  CArrayList() = default;
  CArrayList(const CArrayList&) = delete;
  CArrayList& operator=(const CArrayList&) = delete;
  virtual ~CArrayList() = default;

  // n copies of the default element in place of every element; 0 for n <= 0.
  virtual int SetSize(int n) { return n > 0 ? m_items.Create(n) : (m_items.SetSize(0), 0); }
  // n > count: new copies of the default element appended.
  virtual int Resize(int n) { return m_items.SetSize(n); }
  // Element i becomes a copy of source; the list grows to i + 1 first.
  virtual int SetAt(int i, const Element& source) { return m_items.SetAtGrow(i, source); }
  virtual int SetAll(const Element* sources, int n) {
    if (!sources) return 0;
    for (int i = 0; i < n; ++i)
      if (!SetAt(i, sources[i])) return 0;
    return 1;
  }
  virtual const Element& GetAt(int i) const { return m_items.GetAt(i); }
  virtual Element& GetAt(int i) { return m_items.GetAt(i); }
  virtual int RemoveAt(int i) { return m_items.RemoveAt(i); }
  // i == count appends; 0 for i < 0 or i > count.
  virtual int InsertAt(int i, const Element& source) { return m_items.InsertAt(i, source); }
  virtual int Add(const Element& source) { return SetAt(GetCount(), source); }
  // The last element, moved into the spare element; the default element
  // when the list is empty. An emptied list frees its element array.
  virtual Element& RemoveLast() { return m_items.Pop(); }

  void RemoveAll() { m_items.SetSize(0); }
  int GetCount() const { return m_items.GetSize(); }
  Element& DefaultElement() { return m_items.DefaultElement(); }
  // Whether the list holds an element array (also after shrinking).
  bool HasStorage() const { return m_items.HasStorage(); }

 private:
  CDynObjectArray<Element> m_items;
};

// A two-dimensional array whose new storage is filled with the element's
// fill value (filling on), copied whole by CopyFrom.
template <class T>
class CFilledArray : public CTypedArray<T> {
 public:
  CFilledArray() { this->m_doFill = 1; }
  ~CFilledArray() override { this->Free(); }
  int CopyFrom(const CFilledArray& other) {
    if (&other == this) return 1;
    return CMultiDimArray::CopyFrom(&other);
  }
  // The other's storage and dimensions, the other left empty; 0 (and the
  // other untouched) when the row table cannot be made.
  int TakeOverFrom(CFilledArray& other) {
    if (&other == this) return 1;
    this->TakeOver(&other);
    return other.GetDimensionCount() == 0 ? 1 : 0;
  }
};

// A row of doubles that AssignArrayElement copies value by value.
class CDoubleRow : public CDynArray<double> {
 public:
  int CopyFrom(const CDoubleRow& other) { return CDynArray<double>::CopyFrom(other); }
  // The other's value buffer, the other left empty.
  int TakeOverFrom(CDoubleRow& other) {
    TakeBlockFrom(other);
    return 1;
  }
};

using CDoubleArrayList = CArrayList<CDoubleRow>;
using CMultiDimArrayList = CArrayList<CFilledArray<double>>;
using CShortArrayList = CArrayList<CFilledArray<WORD>>;
