/*
 * Turns a list of filter conditions into a parameterised query on the recordings table. A
 * condition's display name is looked up in one field table, which supplies the column and decides
 * how the typed value is converted. The query text receives a "?" while the converted value goes
 * to the end of `values`, so both stay in the same order. Connector, NOT and operator are compared
 * with fixed words before they are appended. A value that does not parse still leaves a complete
 * query, and the result code alone tells the caller not to run it.
 */
#include "dataserver/databases/imagedb/FilterQuery.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/OleDate.h"

namespace {

enum class ColumnKind { kText, kDate, kNumber, kYesNo, kNone };

struct FilterField {
  const char* name;
  const char* column;
  ColumnKind kind;
};

// The index is the field number that the functions below take and return. Entries with a column
// must stay in front, because BuildFilterQuery tells searchable fields by index alone.
const FilterField kFields[kFilterFieldCount] = {
    {"Name", "RecordingName", ColumnKind::kText},
    {"Description", "Description", ColumnKind::kText},
    {"User", "User", ColumnKind::kText},
    {"Scan Mode", "ScanMode", ColumnKind::kText},
    {"Date / Time", "Sample0Time", ColumnKind::kDate},
    {"# Planes ( z )", "PlanesPerStack", ColumnKind::kNumber},
    {"# Lines ( y )", "LinesPerPlane", ColumnKind::kNumber},
    {"# Samples ( x )", "SamplesPerLine", ColumnKind::kNumber},
    {"Z-Step", "SpacingPlane", ColumnKind::kNumber},
    {"Timeseries", "Timeseries", ColumnKind::kYesNo},
    {"Notes", nullptr, ColumnKind::kNone},
    {"12-bit", nullptr, ColumnKind::kNone},
    {"Number Channels", nullptr, ColumnKind::kNone},
};

const char* const kOperators[kFilterOperatorCount] = {"=", ">", "<", ">=", "<=", "<>"};

// Turns a null cell into an empty string, so that callers can dereference and compare it
// unchecked.
const char* Cell(const CTextTable* table, int line, int field) {
  const char* text = table->GetAt(line, field);
  return text ? text : "";
}

bool IsOperator(const char* text) {
  for (const char* op : kOperators)
    if (std::strcmp(op, text) == 0) return true;
  return false;
}

// The value as a pattern of the engine's LIKE: "*" and "?" stay wildcards,
// the other pattern characters ("#", "[") match themselves.
std::string LikePattern(const char* value) {
  std::string pattern;
  for (const char* p = value; *p; ++p) {
    // Brackets around a single character make the engine match it literally: "A#1*" becomes
    // "A[#]1*".
    if (*p == '#' || *p == '[')
      pattern.append("[").push_back(*p), pattern.push_back(']');
    else
      pattern.push_back(*p);
  }
  return pattern;
}

// Accepts blanks on both sides but no other rest: "12 " gives 12, while "12 nm" and a blank text
// fail. strtod also parses "inf" and "nan", which isfinite then refuses.
bool ReadNumber(const char* text, double& out) {
  while (*text == ' ') ++text;
  if (*text == 0) return false;
  char* end = nullptr;
  out = std::strtod(text, &end);
  while (end && *end == ' ') ++end;
  return end && *end == 0 && std::isfinite(out);
}

bool ReadDate(const char* text, double& out) {
  std::u16string wide;
  // The cast keeps bytes above 127 from being sign-extended when they are widened.
  for (const char* p = text; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
  DATE date = 0;
  if (FAILED(yrel::com::DateFromText(wide, &date))) return false;
  out = date;
  return true;
}

}  // namespace

const char* FilterFieldName(int field) { return field >= 0 && field < kFilterFieldCount ? kFields[field].name : nullptr; }

const char* FilterFieldColumn(int field) {
  return field >= 0 && field < kFilterFieldCount ? kFields[field].column : nullptr;
}

int FindFilterField(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kFilterFieldCount; ++i)
    if (strcasecmp(kFields[i].name, name) == 0) return i;
  return -1;
}

const char* FilterOperator(int index) {
  return index >= 0 && index < kFilterOperatorCount ? kOperators[index] : nullptr;
}

FilterQueryResult BuildFilterQuery(CSafeString& query, std::vector<COleVariant>& values,
                                   const CTextTable* conditions) {
  values.clear();
  if (!query.Assign(kWholeTableQuery)) return FilterQueryResult::kFailed;
  int count = conditions ? conditions->GetLineCount() : 0;
  if (count == 0) return FilterQueryResult::kBuilt;
  // The clause is collected apart from `query`, so a kFailed return inside the loop leaves the
  // whole-table text in place.
  std::string clause = " WHERE";
  bool runnable = true;
  for (int i = 0; i < count; ++i) {
    const char* connector = Cell(conditions, i, kConditionConnector);
    const char* negation = Cell(conditions, i, kConditionNot);
    const char* op = Cell(conditions, i, kConditionOperator);
    const char* value = Cell(conditions, i, kConditionValue);
    int field = FindFilterField(Cell(conditions, i, kConditionField));
    // Fields from index 10 on have a null column, which the append further down could not take.
    if (field < 0 || field >= kSearchableFieldCount) return FilterQueryResult::kFailed;
    // Only the fixed words ever enter the text.
    if (i > 0 && *connector && std::strcmp(connector, "AND") != 0 && std::strcmp(connector, "OR") != 0)
      return FilterQueryResult::kFailed;
    if (*negation && std::strcmp(negation, "NOT") != 0) return FilterQueryResult::kFailed;
    // A file's line without an operator reads as a condition the database
    // would reject: nothing is shown, as for any rejected filter.
    if (*op == 0) runnable = false;
    else if (!IsOperator(op)) return FilterQueryResult::kFailed;
    // The first condition's connector is dropped. "Name = a*" followed by "AND NOT Z-Step > 2"
    // gives " WHERE [RecordingName] LIKE ? AND NOT [SpacingPlane]>? ;".
    if (i > 0) clause.append(connector);
    clause.append(" ").append(negation);
    if (*negation) clause.append(" ");
    clause.append("[").append(kFields[field].column).append("]");
    switch (kFields[field].kind) {
      case ColumnKind::kText:
        // Wildcards count with "=" only; under another operator "*" and "?" are compared as typed.
        if (std::strcmp(op, "=") == 0 && std::strpbrk(value, "*?") != nullptr) {
          clause.append(" LIKE ?");
          values.emplace_back(LikePattern(value));
        } else {
          clause.append(op).append("?");
          values.emplace_back(std::string(value));
        }
        break;
      case ColumnKind::kDate: {
        double date = 0;
        // Once `runnable` is false the value is no longer parsed, but a placeholder and a zero
        // value are still added, which keeps their numbers equal.
        runnable = runnable && ReadDate(value, date);
        clause.append(op).append("?");
        values.emplace_back(date, VT_DATE);
        break;
      }
      case ColumnKind::kNumber: {
        double number = 0;
        runnable = runnable && ReadNumber(value, number);
        clause.append(op).append("?");
        values.emplace_back(number);
        break;
      }
      case ColumnKind::kYesNo: {
        bool yes = strcasecmp(value, "Yes") == 0;
        runnable = runnable && (yes || strcasecmp(value, "No") == 0);
        clause.append(op).append("?");
        // VT_BOOL stands for true as -1, not 1.
        values.emplace_back(static_cast<short>(yes ? -1 : 0), VT_BOOL);
        break;
      }
      case ColumnKind::kNone:
        return FilterQueryResult::kFailed;
    }
    clause.append(" ");
  }
  clause.append(";");
  if (!query.Append(clause.c_str())) return FilterQueryResult::kFailed;
  return runnable ? FilterQueryResult::kBuilt : FilterQueryResult::kNotRunnable;
}
