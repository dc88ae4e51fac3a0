#pragma once
// The search filter's conditions and the query made of them. A condition
// list is a CTextTable with one line per condition and five fields:
// connector ("AND", "OR" or empty), "NOT" or empty, the field's display
// name, the operator ("=", ">", "<", ">=", "<=", "<>") and the value as
// typed. Values never enter the query text: each becomes a bound value of
// its column's type. Pure functions; any thread.
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/dao/Dao.h"

enum { kConditionConnector = 0, kConditionNot, kConditionField, kConditionOperator, kConditionValue, kConditionFields };

// The thirteen fields the filter dialog knows; the first ten have a column
// of "Recordings" and can be searched.
constexpr int kFilterFieldCount = 13;
constexpr int kSearchableFieldCount = 10;
const char* FilterFieldName(int field);    // display name, null outside 0..12
const char* FilterFieldColumn(int field);  // column, null for fields without one
// The field of a display name (case-insensitive), -1 when none.
int FindFilterField(const char* name);

constexpr int kFilterOperatorCount = 6;
const char* FilterOperator(int index);  // "=", ">", "<", ">=", "<=", "<>"

enum class FilterQueryResult {
  kBuilt,        // query and values made
  kFailed,       // an unknown field or connector or operator, or no memory: use the whole table
  kNotRunnable,  // a value that is no literal of its column's type: show nothing
};

constexpr const char* kWholeTableQuery = "Select * From [Recordings]";
constexpr const char* kEmptyQuery = "Select * From [Recordings] WHERE [IDRecording] = 0;";

// The whole-table query without conditions; otherwise the same with a WHERE
// clause whose values are bound ("?", in order in `values`). A text "="
// with "*" or "?" in its value becomes the engine's LIKE, the value its
// pattern (the engine's other pattern characters kept literal).
FilterQueryResult BuildFilterQuery(CSafeString& query, std::vector<COleVariant>& values,
                                   const CTextTable* conditions);
