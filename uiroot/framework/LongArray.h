#pragma once
// CLongArray: a growable array of 32-bit values in one C-heap block of exactly
// the count, reallocated in place. Every operation is virtual; results are 1
// for success and 0 for failure; GetAt answers the value (the default value
// out of range). No InsertAt.
//
// Owner: the object that embeds it; main thread only.
#include "platform/base/WinTypes.h"

namespace frontis {

class CLongArray {
 public:
  explicit CLongArray(LONG defaultValue = 0) : m_Default(defaultValue) {}
  CLongArray(const CLongArray&) = delete;
  CLongArray& operator=(const CLongArray&) = delete;
  virtual ~CLongArray();

  virtual int Create(int n);
  virtual int SetSize(int n);
  virtual int SetAtGrow(int i, LONG value);
  virtual int SetFromBuffer(const LONG* p, int n);
  virtual LONG GetAt(int i) const;
  virtual int RemoveAt(int i);
  virtual int Add(LONG value);
  virtual LONG RemoveLast();

  int GetCount() const { return m_nCount; }
  bool HasStorage() const { return m_pData != nullptr; }

 private:
  void FreeBlock();

  LONG* m_pData = nullptr;
  LONG m_Default;
  int m_nCount = 0;
};

}  // namespace frontis
