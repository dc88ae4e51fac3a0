#pragma once
// CTextTable: a table of texts addressed by (line, field), with the tab-
// separated text form used for export and clipboard text of measurement
// tables. Every text and array lives in one private pool, so Clear frees a
// table of any size at once.
// Owner: its user; not guarded.
#include <memory>
#include <memory_resource>

#include "dataserver/foundation/SafeString.h"

class CTextTable {
 public:
  CTextTable() = default;
  virtual ~CTextTable();
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;

  virtual int Clear();
  int SetAt(int line, int field, const char* text);
  const char* GetAt(int line, int field) const;
  int GetString(CSafeString& out, int line, int field) const;
  int EnsureSize(int line, int field);
  int Resize(int lines, int fields);
  void SetLineCount(int lines);
  int RemoveLine(int line);
  int CopyFrom(const CTextTable* other);
  int SplitLineBreaks();
  int ToText(CSafeString& out) const;
  int FromText(const char* text);

  int GetLineCount() const { return m_lines; }
  int GetFieldCount() const { return m_fields; }

 private:
  char* CopyText(const char* text);
  void FreeText(char*& text);
  void FreeLines(int field, int from, int to);
  char** NewArray(int lines);

  int m_lines = 0;
  int m_fields = 0;
  int m_arrayLines = 0;  // cells per field array (arrays keep their size when lines shrink)
  int m_tableFields = 0; // entries of the field table
  std::unique_ptr<std::pmr::unsynchronized_pool_resource> m_heap;
  char*** m_table = nullptr;
};
