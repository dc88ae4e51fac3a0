#pragma once
// CRecordArray<Record>: the growable array of records copied by value
// (records may hold strings or other members with their own copies).
//
// An index out of range reads the default record, so readers never fail;
// writers return 1, or 0 when memory is missing (the array keeps its
// records). Inserting at or beyond the count sets the record at that index,
// filling the gap with default records. The method lists of the FCS
// display server use the count and removal operations and exchange a list
// as one archive block.
//
// Owner: whoever holds the array; its records go with it.
// Threads: none of its own; the owner guards an array shared between threads.
#include <cstddef>

#include "platform/base/WinTypes.h"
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

  // The record at index, or null outside the array.
  Record* GetRecord(int index) { return InRange(index) ? &m_records[index] : nullptr; }
  const Record* GetRecord(int index) const { return InRange(index) ? &m_records[index] : nullptr; }

  // Grows with default records or drops the last ones until the count is
  // count; 0 frees the storage. 0 for a negative count or missing memory
  // (the records made so far stay).
  int SetCount(int count) {
    if (count < 0) return 0;
    if (count == 0) {
      RemoveAll();
      return 1;
    }
    if (count < GetSize()) {
      // The last record goes first, one at a time, as the list shortens.
      while (GetSize() > count) m_records.pop_back();
      return 1;
    }
    while (GetSize() < count)
      if (!Add(m_default)) return 0;
    return 1;
  }

  // Takes over every record of another array (by value); 0 when memory is
  // missing.
  int CopyFrom(const CRecordArray& from) {
    if (&from == this) return 1;
    if (!SetCount(from.GetSize())) return 0;
    for (int i = 0; i < from.GetSize(); ++i) m_records[i] = from.m_records[i];
    return 1;
  }

  // Removes the record at index (the later ones move down); 0 outside.
  int RemoveAt(int index) {
    if (!InRange(index)) return 0;
    m_records.erase(m_records.begin() + index);
    return 1;
  }

  // The list as one archive block (version 0x10000): "Count", then each
  // record's own entries (Record::Exchange). Reading makes the stored count
  // of records first.
  template <class Archive>
  int Exchange(Archive& archive, const char* blockName) {
    LONG version = 0x10000;
    if (!archive.BeginBlock(blockName, version)) return 0;
    LONG count = GetSize();
    if (!archive.ExchangeLong("Count", count)) return 0;
    // Every stored record takes bytes of its own: a count beyond what is left
    // to read comes from a damaged file and is refused before anything is made.
    if (!archive.IsWriting() && (count < 0 || static_cast<DWORD>(count) > archive.GetUnreadSize() || !SetCount(count)))
      return 0;
    for (Record& record : m_records)
      if (!record.Exchange(archive)) return 0;
    return archive.EndBlock() ? 1 : 0;
  }

  // Owners that want another default record set it before filling.
  Record& DefaultRecord() { return m_default; }

 private:
  bool InRange(int index) const { return index >= 0 && index < GetSize(); }

  std::vector<Record> m_records;
  Record m_default{};
};
