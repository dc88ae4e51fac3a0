#pragma once
// CRecordArray<Record>: the growable array of records copied by value
// (records may hold strings or other members with their own copies).
//
// An index out of range reads the default record, so readers never fail;
// writers return 1, or 0 when memory is missing (the array keeps its
// records). Inserting at or beyond the count sets the record at that index,
// filling the gap with default records.
//
// Owner: whoever holds the array; its records go with it.
// Threads: none of its own; the owner guards an array shared between threads.
#include <cstddef>
#include <new>
#include <vector>

template <class Record>
class CRecordArray {
 public:
  CRecordArray() = default;
  CRecordArray(const CRecordArray&) = delete;
  CRecordArray& operator=(const CRecordArray&) = delete;

  // Frees the storage; the count becomes 0.
  void RemoveAll() { std::vector<Record>().swap(m_records); }

  const Record& GetAt(int index) const { return InRange(index) ? m_records[index] : m_default; }

  int InsertAt(int index, const Record& record) {
    if (index < 0) return 0;
    try {
      if (index >= GetSize()) {
        m_records.resize(static_cast<size_t>(index) + 1, m_default);
        m_records[index] = record;
      } else {
        m_records.insert(m_records.begin() + index, record);
      }
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return 1;
  }

  int Add(const Record& record) { return InsertAt(GetSize(), record); }

  int GetSize() const { return static_cast<int>(m_records.size()); }

  // Owners that want another default record set it before filling.
  Record& DefaultRecord() { return m_default; }

 private:
  bool InRange(int index) const { return index >= 0 && index < GetSize(); }

  std::vector<Record> m_records;
  Record m_default{};
};
