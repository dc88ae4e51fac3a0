#pragma once
// COwnedPtrArray<T>: an array of owned, separately allocated elements with a
// default element that GetAt answers outside the array. Elements are made
// empty (default-constructed) and copied with AssignArrayElement, so a
// string is assigned and a list of numbers copied value by value.
//
// Instances: CSafeStringArray (names), CDoubleArrayPtrArray (one list of
// reals per slot) and CRecordPtrArray (per-channel point-spread-function
// records of the deconvolution).
//
// Writers return 1, or 0 when memory runs out or an index is refused; an
// element handed to InsertAt stays the caller's when the insertion fails.
// Owner: whoever holds the array; it deletes its elements.
// Threads: none of its own; the owner guards an array shared between threads.
#include <new>
#include <vector>

#include "dataserver/foundation/ArrayList.h"
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"

template <class T>
class COwnedPtrArray {
 public:
  COwnedPtrArray() = default;
  COwnedPtrArray(const COwnedPtrArray&) = delete;
  COwnedPtrArray& operator=(const COwnedPtrArray&) = delete;
  virtual ~COwnedPtrArray() { DeleteAll(); }

  // n new empty elements in place of every element; 0 for n <= 0.
  virtual int SetSize(int n) {
    DeleteAll();
    if (n <= 0) return 0;
    return Resize(n);
  }
  virtual int Resize(int n) {
    if (n <= 0) {
      DeleteAll();
      return 1;
    }
    while (GetCount() > n) {
      delete m_items.back();
      m_items.pop_back();
    }
    while (GetCount() < n)
      if (!AppendNew()) return 0;
    return 1;
  }
  // A copy of every element of other; 0 when other is empty or memory runs out.
  virtual int CopyFrom(const COwnedPtrArray& other) {
    if (&other == this) return 1;
    if (!SetSize(other.GetCount())) return 0;
    for (int i = 0; i < GetCount(); ++i)
      if (!AssignArrayElement(*m_items[static_cast<size_t>(i)], *other.m_items[static_cast<size_t>(i)])) return 0;
    return 1;
  }
  virtual const T& GetAt(int i) const { return InRange(i) ? *m_items[static_cast<size_t>(i)] : m_default; }
  // Element i, the array grown with new empty elements up to it; null for i < 0.
  virtual T* ElementAt(int i) {
    if (i < 0) return nullptr;
    while (GetCount() <= i)
      if (!AppendNew()) return nullptr;
    return m_items[static_cast<size_t>(i)];
  }
  // Takes ownership of element at 0 <= i <= count.
  virtual int InsertAt(int i, T* element) {
    if (!element || i < 0 || i > GetCount()) return 0;
    try {
      m_items.insert(m_items.begin() + i, element);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return 1;
  }
  virtual T* InsertNew(int i) {
    T* element = new (std::nothrow) T();
    if (!element) return nullptr;
    if (!InsertAt(i, element)) {
      delete element;
      return nullptr;
    }
    return element;
  }
  virtual int RemoveAt(int i) {
    if (!InRange(i)) return 0;
    delete m_items[static_cast<size_t>(i)];
    m_items.erase(m_items.begin() + i);
    return 1;
  }

  int GetCount() const { return static_cast<int>(m_items.size()); }
  void RemoveAll() { DeleteAll(); }

 private:
  bool InRange(int i) const { return i >= 0 && i < GetCount(); }
  bool AppendNew() { return InsertNew(GetCount()) != nullptr; }
  void DeleteAll() {
    for (T* element : m_items) delete element;
    std::vector<T*>().swap(m_items);
  }

  std::vector<T*> m_items;
  T m_default{};
};

// One channel's point-spread-function data of the deconvolution: the
// channel name, the multiphoton ("NLO") flag, the excitation and emission
// wavelengths in metres and the pinhole diameter in Airy units.
struct CPsfChannelParameters {
  CSafeString name;
  LONG multiphoton = 0;
  double excitation = 6.33e-7;
  double emission = 6.33e-7;
  double pinhole = 1.0;
  // Every member; 0 when the name cannot be copied (nothing else changes).
  int CopyFrom(const CPsfChannelParameters& other) {
    if (&other == this) return 1;
    if (!name.Assign(other.name)) return 0;
    multiphoton = other.multiphoton, excitation = other.excitation, emission = other.emission, pinhole = other.pinhole;
    return 1;
  }
};

using CSafeStringArray = COwnedPtrArray<CSafeString>;
using CDoubleArrayPtrArray = COwnedPtrArray<CDoubleRow>;
using CRecordPtrArray = COwnedPtrArray<CPsfChannelParameters>;
