#pragma once
// CDatabaseFilterDialog ("Filter"): the window over CFilterConditionEditor
// in which the user composes the search conditions of a database window:
// field, operator, And/Or, Not and value make a condition that Add appends
// and Modify puts in place of the selected one; named condition sets are
// added to and removed from the filter folder's list and picked from it.
// Owner: the database document for one modal run; main thread only.
#include "dataserver/databases/imagedb/FilterConditionEditor.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/dialogs/ExtendedDialog.h"

class CDatabaseFilterDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CDatabaseFilterDialog)
 public:
  static constexpr UINT kTemplate = 3047;
  enum : int {
    kAnd = 1624, kOr = 1632, kNot = 1630, kFieldList = 1626, kOperatorList = 1631, kValueLabel = 1635,
    kValueEdit = 1634, kConditionList = 1627, kAdd = 1622, kModify = 1629, kDelete = 1625, kAddToList = 1623,
    kRemoveFromList = 1633, kFilterList = 1628,
  };

  // The filter folder (default: the program's "DBFILTER").
  explicit CDatabaseFilterDialog(const char* filterFolder = nullptr);

  BOOL SetConditions(const CTextTable& conditions) { return m_editor.SetConditions(conditions); }
  const CTextTable& GetConditions() const { return m_editor.GetConditions(); }
  CFilterConditionEditor& Editor() { return m_editor; }
  // A condition list entry as the list shows it (the first one without its connector).
  static std::string ConditionText(const CTextTable& conditions, int index);

  // The five columns of the owner-drawn condition list, measured in the
  // context's font: connector, "NOT", field, operator (each the widest of
  // its possible texts plus 10 pixels) and the value (1000 pixels).
  static void ConditionColumnWidths(HDC dc, int widths[kConditionFields]);
  // One condition of the list in its row: each column's text on one line,
  // opaque, in the highlight colours when selected, else black on white;
  // an empty text is a blank; the first condition's connector is not drawn.
  static void DrawConditionEntry(HDC dc, const RECT& row, const CTextTable& conditions, int index, BOOL selected);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  std::string ValueText() const;
  int Selected(int listId) const;
  void UpdateButtons();
  void FillConditionList();
  void FillFilterList();
  void AddToList();

  CFilterConditionEditor m_editor;
};
