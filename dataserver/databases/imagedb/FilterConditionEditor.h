#pragma once
// CFilterConditionEditor: what the search filter dialog edits, without its
// window: the condition list, the chosen field, operator and And/Or and Not
// choices, the value check that enables Add and Modify, and the list of
// filter files in the filter folder with adding, removing and picking one.
// Owner: the filter dialog (one per run, working on a copy of the
// document's conditions); main thread only.
#include <string>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/SafeString.h"

class CFilterConditionEditor {
 public:
  struct FilterEntry {
    std::string name, path;
  };
  struct ButtonStates {
    bool add, modify, remove, addToList, removeFromList;
  };

  // The filter folder holding the ".dfl" files (default: the program's "DBFILTER").
  explicit CFilterConditionEditor(const char* folder = nullptr);

  BOOL SetConditions(const CTextTable& conditions) { return m_conditions.CopyFrom(&conditions) != 0; }
  const CTextTable& GetConditions() const { return m_conditions; }
  void ChooseField(int field) { m_field = field; }
  void ChooseOperator(int index) { m_operator = index; }
  void SetOr(BOOL on) { m_or = on; }
  void SetNot(BOOL on) { m_not = on; }
  // Whether the value suits the chosen field (numbers, Yes/No, channel counts).
  BOOL IsValueAccepted(const char* value) const;
  // The value label for a field.
  static const char* ValueLabel(int field);
  ButtonStates GetButtonStates(const char* value, int selectedCondition, int selectedFilter) const;

  // Appends the condition the choices make with this value; FALSE (and nothing added) on failure.
  BOOL AddCondition(const char* value);
  BOOL ModifyCondition(int index, const char* value);
  BOOL DeleteCondition(int index);
  // OK: a typed value without any condition yet becomes the first condition.
  BOOL Accept(const char* value);

  // Reads every filter file of the folder silently; those that do not read are left out.
  void FillFilterList();
  const std::vector<FilterEntry>& GetFilterList() const { return m_filters; }
  // Writes the conditions as a new filter file named after `name` ("Unable to write filter data." when no file name can be made).
  BOOL AddToList(const char* name);
  BOOL RemoveFromList(int entry);
  // The entry's conditions replace the edited ones (reported when the file does not read).
  BOOL PickFromList(int entry);

 private:
  BOOL StoreCondition(int index, const char* value);

  CSafeString m_folder;
  CTextTable m_conditions;
  std::vector<FilterEntry> m_filters;
  int m_field = 0, m_operator = 0;
  BOOL m_or = FALSE, m_not = FALSE;
};
