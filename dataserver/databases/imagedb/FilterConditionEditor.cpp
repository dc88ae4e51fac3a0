/*
 * Keeps a list of search conditions and a list of filter files. The choices of field, operator,
 * And/Or and Not are set first; AddCondition and ModifyCondition then combine them with a value
 * into one row of m_conditions. The filter list mirrors the folder and is rebuilt from disk by
 * AddToList and RemoveFromList, so an entry number is good only until the next rebuild.
 */
#include "dataserver/databases/imagedb/FilterConditionEditor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dataserver/databases/imagedb/FilterFile.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"

namespace {

// The whole text must be a number: "12a" stops at the a and is refused. strtol reports overflow
// through errno, which therefore has to be cleared first.
bool IntegerIn(const char* text, long low, long high) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  return errno == 0 && end && *end == 0 && value >= low && value <= high;
}

// NaN fails both comparisons and so is refused.
bool NumberIn(const char* text, double low, double high) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  return end && *end == 0 && value >= low && value <= high;
}

// Keeps the separator: "C:\data\a.dfl" gives "C:\data\", and a bare file name gives an empty
// folder.
std::string FolderOf(const char* filePath) {
  std::string path = filePath ? filePath : "";
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

CFilterConditionEditor::CFilterConditionEditor(const char* folder) {
  if (folder && *folder) {
    m_folder.Assign(folder);
  } else {
    CSafeString file;
    if (GetDefaultDatabaseFilterPath(file)) m_folder.Assign(FolderOf(file).c_str());
  }
  // File names are appended directly later, so the folder must end in a separator. An empty folder
  // stays empty, which FillFilterList and AddToList test for.
  if (!m_folder.IsEmpty()) {
    char last = static_cast<const char*>(m_folder)[m_folder.GetLength() - 1];
    if (last != '\\' && last != '/') m_folder.Append("\\");
  }
}

// A field not listed here takes any text, even none; 9 and 11 need one of the letters Y or N
// somewhere, in either case.
BOOL CFilterConditionEditor::IsValueAccepted(const char* value) const {
  switch (m_field) {
    case 5: case 6: case 7: return IntegerIn(value, 1, 1000000);
    case 8: return NumberIn(value, 0, 100000000);
    case 9: case 11: return value && std::strpbrk(value, "YNyn") != nullptr;
    case 12: return IntegerIn(value, 1, 8);
    default: return TRUE;
  }
}

const char* CFilterConditionEditor::ValueLabel(int field) {
  switch (field) {
    case 0: case 1: case 2: case 3: return "&Value ( Text max. 50 characters )";
    case 4: return "&Value ( Date / Time \"mm/dd/yy hh:mm:ss\" )";
    case 5: case 6: case 7: case 8: return "&Value ( Number )";
    case 9: case 11: return "&Value ( Boolean \"Yes\" or \"No\" )";
    case 10: return "&Value ( Memo max 65535 characters )";
    case 12: return "&Value ( Number \"1..8\" )";
    default: return "&Value";
  }
}

CFilterConditionEditor::ButtonStates CFilterConditionEditor::GetButtonStates(const char* value, int selectedCondition,
                                                                             int selectedFilter) const {
  bool passes = IsValueAccepted(value) != 0;
  bool selected = selectedCondition >= 0 && selectedCondition < m_conditions.GetLineCount();
  // The values fill ButtonStates by position: add, modify, remove, addToList, removeFromList.
  // Modify needs both a selected row and an accepted value.
  return {passes, selected && passes, selected, m_conditions.GetLineCount() > 0,
          selectedFilter >= 0 && selectedFilter < static_cast<int>(m_filters.size())};
}

BOOL CFilterConditionEditor::StoreCondition(int index, const char* value) {
  // Row 0 has no connector even with Or chosen, since nothing precedes it.
  const char* connector = index == 0 ? "" : m_or ? "OR" : "AND";
  return m_conditions.SetAt(index, kConditionConnector, connector) &&
         m_conditions.SetAt(index, kConditionNot, m_not ? "NOT" : "") &&
         m_conditions.SetAt(index, kConditionField, FilterFieldName(m_field)) &&
         m_conditions.SetAt(index, kConditionOperator, FilterOperator(m_operator)) &&
         m_conditions.SetAt(index, kConditionValue, value ? value : "");
}

BOOL CFilterConditionEditor::AddCondition(const char* value) {
  if (FilterFieldName(m_field) == nullptr || FilterOperator(m_operator) == nullptr) return FALSE;
  int index = m_conditions.GetLineCount();
  if (StoreCondition(index, value)) return TRUE;
  // StoreCondition stops at the first cell that fails, so the new row may exist in part.
  m_conditions.RemoveLine(index);
  return FALSE;
}

BOOL CFilterConditionEditor::ModifyCondition(int index, const char* value) {
  if (index < 0 || index >= m_conditions.GetLineCount() || FilterFieldName(m_field) == nullptr ||
      FilterOperator(m_operator) == nullptr)
    return FALSE;
  return StoreCondition(index, value);
}

BOOL CFilterConditionEditor::DeleteCondition(int index) {
  return index >= 0 && index < m_conditions.GetLineCount() && m_conditions.RemoveLine(index);
}

// Uses the choices as they stand; once a condition exists, a typed value is ignored and the result
// is TRUE.
BOOL CFilterConditionEditor::Accept(const char* value) {
  if (value && *value && m_conditions.GetLineCount() == 0) return AddCondition(value);
  return TRUE;
}

void CFilterConditionEditor::FillFilterList() {
  m_filters.clear();
  if (m_folder.IsEmpty()) return;
  std::string pattern = std::string(m_folder) + "*.dfl";
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // In a do-while, continue still runs the FindNextFileA test, so the search moves on.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string path = std::string(m_folder) + found.cFileName;
    CSafeString name;
    if (ReadFilterFile(path.c_str(), name, TRUE)) m_filters.push_back({std::string(name), path});
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

BOOL CFilterConditionEditor::AddToList(const char* name) {
  CSafeString path;
  std::string inFolder = std::string(m_folder) + "filter.dfl";
  if (m_folder.IsEmpty() || !MakeUniqueFileName(path, inFolder.c_str(), ".dfl", name)) {
    ReportMessage(kMsgFilterNoFileName);
    return FALSE;
  }
  BOOL ok = WriteFilterFile(path, name, &m_conditions);
  if (!ok) DeleteFileA(path);
  FillFilterList();
  return ok;
}

BOOL CFilterConditionEditor::RemoveFromList(int entry) {
  if (entry < 0 || entry >= static_cast<int>(m_filters.size())) return FALSE;
  BOOL ok = DeleteFileA(m_filters[static_cast<size_t>(entry)].path.c_str());
  // Refilled even when the deletion failed, so the list shows what is on disk.
  FillFilterList();
  return ok;
}

BOOL CFilterConditionEditor::PickFromList(int entry) {
  if (entry < 0 || entry >= static_cast<int>(m_filters.size())) return FALSE;
  CSafeString name;
  std::unique_ptr<CTextTable> read = ReadFilterFile(m_filters[static_cast<size_t>(entry)].path.c_str(), name, FALSE);
  if (!read) return FALSE;
  // Reached only after a successful read, so an unreadable file leaves the edited conditions as
  // they were.
  if (!m_conditions.CopyFrom(read.get())) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  return TRUE;
}
