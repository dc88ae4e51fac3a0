#pragma once
// CRecordTable<Record>: the table of heap-allocated command records that a
// command group owns. A block of exactly `count` record pointers, an embedded
// default record (read for an index out of range) and the count. Removing an
// entry or destroying the table deletes its record. Every operation is
// virtual; results are 1 and 0, or a record and null; nothing throws.
//
// Owner: the command group; main thread only.
#include <new>

#include "uiroot/framework/ContainerMemory.h"

namespace frontis {

template <class Record>
class CRecordTable {
 public:
  CRecordTable() = default;
  CRecordTable(const CRecordTable&) = delete;
  CRecordTable& operator=(const CRecordTable&) = delete;
  virtual ~CRecordTable() { DeleteAll(); }

  virtual int Create(int n) {
    DeleteAll();
    if (n <= 0) return 0;
    m_ppRecords = NewBlock(n);
    if (!m_ppRecords) return 0;
    while (m_nCount < n) {
      Record* record = NewRecord();
      if (!record) return 0;
      m_ppRecords[m_nCount++] = record;
    }
    return 1;
  }

  virtual int SetSize(int n) {
    if (n == m_nCount) return 1;
    if (n <= 0) {
      DeleteAll();
      return 1;
    }
    if (n < m_nCount) {
      while (m_nCount > n) DeleteRecord(m_ppRecords[--m_nCount]);
      return 1;
    }
    Record** block = NewBlock(n);
    if (!block) return 0;
    for (int i = 0; i < m_nCount; ++i) block[i] = m_ppRecords[i];
    CContainerMemory::Free(m_ppRecords);
    m_ppRecords = block;
    while (m_nCount < n) {
      Record* record = NewRecord();
      if (!record) return 0;  // the records made so far stay
      m_ppRecords[m_nCount++] = record;
    }
    return 1;
  }

  virtual int CopyFrom(CRecordTable& other) {
    if (&other == this) return 1;
    DeleteAll();
    if (!Create(other.GetCount())) return 0;
    for (int i = 0; i < m_nCount; ++i) *m_ppRecords[i] = *other.GetAt(i);
    return 1;
  }

  virtual Record* GetAt(int i) { return i < 0 || i >= m_nCount ? &m_Default : m_ppRecords[i]; }

  virtual Record* GetAtGrow(int i) {
    if (i < 0) return nullptr;
    if (i >= m_nCount && !SetSize(i + 1)) return nullptr;
    return m_ppRecords[i];
  }

  virtual int InsertAt(int i, Record* record) {
    if (i < 0 || i > m_nCount) return 0;
    Record** block = NewBlock(m_nCount + 1);
    if (!block) return 0;
    for (int k = 0; k < i; ++k) block[k] = m_ppRecords[k];
    block[i] = record;
    for (int k = i; k < m_nCount; ++k) block[k + 1] = m_ppRecords[k];
    CContainerMemory::Free(m_ppRecords);
    m_ppRecords = block;
    ++m_nCount;
    return 1;
  }

  virtual Record* InsertNew(int i) {
    if (i < 0 || i > m_nCount) return nullptr;
    Record* record = NewRecord();
    if (!record) return nullptr;
    if (!InsertAt(i, record)) {
      DeleteRecord(record);
      return nullptr;
    }
    return record;
  }

  virtual int RemoveAt(int i) {
    if (i < 0 || i >= m_nCount) return 0;
    DeleteRecord(m_ppRecords[i]);
    for (int k = i + 1; k < m_nCount; ++k) m_ppRecords[k - 1] = m_ppRecords[k];
    --m_nCount;  // the pointer block stays
    return 1;
  }

  int GetCount() const { return m_nCount; }
  // Whether `record` is the embedded default record (what an index out of range reads).
  bool IsDefault(const Record* record) const { return record == &m_Default; }

 private:
  static Record** NewBlock(int n) {
    return static_cast<Record**>(CContainerMemory::Allocate(sizeof(Record*) * static_cast<size_t>(n)));
  }
  static Record* NewRecord() {
    void* memory = CContainerMemory::Allocate(sizeof(Record));
    return memory ? new (memory) Record() : nullptr;
  }
  static void DeleteRecord(Record* record) {
    if (!record) return;
    record->~Record();
    CContainerMemory::Free(record);
  }
  void DeleteAll() {
    for (int i = 0; i < m_nCount; ++i) DeleteRecord(m_ppRecords[i]);
    CContainerMemory::Free(m_ppRecords);
    m_ppRecords = nullptr;
    m_nCount = 0;
  }

  Record** m_ppRecords = nullptr;
  Record m_Default{};
  int m_nCount = 0;
};

}  // namespace frontis
