#pragma once
// COleFlurescence: one fluorophore of the fluorescence database, with its
// two excitation and two emission ranges (nanometres, 0 when unused). Made by
// the fluorescence collection without owner, so it has no lock and reaches
// no scan controller; its values are never written back to the database.
#include "dataserver/document/OleAndDatabaseCommandTarget.h"

class COleFlurescence : public COleAndDatabaseCommandTarget {
 public:
  COleFlurescence() : COleAndDatabaseCommandTarget(nullptr) {}

  // Column names of a fluorescence row, in field order after "Name".
  static const char* const kRangeColumns[8];

  CSafeString GetName() const { return m_name; }
  void SetName(const char* value);
  // index 0 to 7: excitation 1 from, to, excitation 2 from, to, emission 1
  // from, to, emission 2 from, to. Out of range: 0 / ignored.
  long GetRange(int index) const;
  void SetRange(int index, long value);

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  // Reads the current row; FALSE when access is null or "Name" cannot be read.
  BOOL ReadRecord(CDaoDatabaseAccess* access);

 private:
  CSafeString m_name;
  long m_ranges[8] = {};
};
