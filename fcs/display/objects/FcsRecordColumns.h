#pragma once
// The value columns of a method's detail tables and the record members
// they hold (a text, a number, an integer, or the integer as a Boolean
// column): reading a row into a record, storing an automation value into a
// member, writing a member back to its column and handing it out. The
// beam path's and the measure parameters' lists share them.
#include <climits>
#include <initializer_list>
#include <strings.h>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/com/Bstr.h"
#include "platform/dao/OleVariant.h"

namespace yrel::fcs::columns {

template <class Record>
struct Column {
  const char* name;
  CSafeString Record::*text;
  double Record::*number;
  LONG Record::*integer;
  bool boolean;
  bool marksModified;
  LONG controller = 0;  // the controller's member that follows the value, 0 for none
};

template <class Record>
using Columns = std::initializer_list<Column<Record>>;

template <class Record>
const Column<Record>* FindColumn(const Columns<Record>& columns, const char* name) {
  for (const Column<Record>& column : columns)
    if (name && strcasecmp(column.name, name) == 0) return &column;
  return nullptr;
}

// Reads one column of the current detail row into the entry; FALSE when
// it cannot be read.
template <class Record>
inline BOOL ReadColumn(CDaoDatabaseAccess& access, const Column<Record>& column, Record& record) {
  if (column.text) return access.GetFieldString(record.*column.text, column.name, "");
  if (column.number) return access.GetFieldDouble(record.*column.number, column.name, 0, -1e300, 1e300);
  if (column.boolean) {
    BOOL flag = FALSE;
    if (!access.GetFieldBool(flag, column.name, FALSE)) return FALSE;
    record.*column.integer = flag ? 1 : 0;
    return TRUE;
  }
  long value = 0;
  if (!access.GetFieldLong(value, column.name, 0, LONG_MIN, LONG_MAX)) return FALSE;
  record.*column.integer = static_cast<LONG>(value);
  return TRUE;
}

// Reads the current detail row into a new entry; FALSE when a column
// cannot be read.
template <class Record>
inline BOOL ReadRow(CDaoDatabaseAccess& access, const Columns<Record>& columns, Record& record) {
  for (const Column<Record>& column : columns)
    if (!ReadColumn(access, column, record)) return FALSE;
  return TRUE;
}

template <class Record>
BOOL LoadRows(CDaoDatabaseAccess& access, const Columns<Record>& columns, CRecordArray<Record>& list) {
  list.SetCount(0);
  if (access.GetRecordCount() == 0) return TRUE;
  for (BOOL more = access.MoveFirst(TRUE); more; more = access.MoveNext(TRUE)) {
    Record record;
    if (!ReadRow(access, columns, record) || !list.Add(record)) return FALSE;
  }
  return TRUE;
}

// Stores the value in the entry's member; FALSE when it has no such form.
template <class Record>
BOOL StoreValue(const Column<Record>& column, Record& record, const COleVariant& value) {
  COleVariant converted;
  const VARTYPE kind = column.text ? VT_BSTR : column.number ? VT_R8 : VT_I4;
  if (FAILED(VariantChangeType(&converted, &value, 0, kind))) return FALSE;
  if (column.text) return (record.*column.text).Assign(yrel::com::BstrToUtf8(converted.bstrVal).c_str());
  if (column.number) record.*column.number = converted.dblVal;
  else record.*column.integer = column.boolean ? (converted.lVal != 0 ? 1 : 0) : converted.lVal;
  return TRUE;
}

template <class Record>
BOOL WriteValue(CDaoDatabaseAccess& access, const Column<Record>& column, const Record& record) {
  if (column.text) return access.SetFieldString(record.*column.text, column.name, TRUE);
  if (column.number) return access.SetFieldDouble(record.*column.number, column.name, TRUE);
  if (column.boolean) return access.SetFieldBool(record.*column.integer != 0, column.name, TRUE);
  return access.SetFieldLong(record.*column.integer, column.name, TRUE);
}

template <class Record>
COleVariant ValueOf(const Column<Record>& column, const Record& record) {
  if (column.text) return COleVariant(static_cast<const char*>(record.*column.text));
  if (column.number) return COleVariant(record.*column.number);
  if (column.boolean) return COleVariant(static_cast<short>(record.*column.integer ? -1 : 0), VT_BOOL);
  return COleVariant(static_cast<long>(record.*column.integer));
}


}  // namespace yrel::fcs::columns
