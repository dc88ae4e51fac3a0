#pragma once
// "Method Selection": every method of the FCS method database with its
// category, beam path, modification time, user and status, sortable by any
// column. "Select" makes a method the one to measure, "Delete" removes one
// (not the measurement dialog's), "Info" shows its details. The list's rows
// keep only the method's index; their texts come from the dialog's arrays.
//
// Ownership: made on the stack for one modal run. Threads: the host's main
// thread.
#include <vector>

#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/dialogs/MethodDetailsReport.h"
#include "platform/afx/ListCtrl.h"

// The list of the dialog: it remembers the row changed last and its
// method, keeps a focused row selected and sorts by a column.
class CMethodListCtrl : public CListCtrl {
 public:
  static constexpr UINT kSelectMessage = 1026;  // posted to the parent on a double click

  void Reset();
  // An item-change notification of the list.
  void OnItemChanged(const NMLISTVIEW& change);
  // The first sort by a column goes from A to Z (times newest first), the
  // next by the same column the other way.
  void SortByColumn(int column);
  // Clears every selection; no row or method is current afterwards.
  void ClearSelection();
  int FindMethodRow(int method) const;

  void SetNotify(BOOL on) { m_notify = on; }
  int CurrentItem() const { return m_currentItem; }
  int CurrentMethod() const { return m_currentMethod; }
  int SortColumn() const { return m_sortColumn; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The row whose band holds y, -1 none; right tells whether x lies to the
  // right of the last column.
  int RowAt(int x, int y, bool& right) const;

  BOOL m_notify = FALSE;
  int m_currentItem = -1;
  int m_currentMethod = -1;
  int m_sortColumn = -1;
};

class CMethodSelectionDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 194;
  static constexpr int kList = 1211;
  static constexpr int kColumnCount = 6;

  // The methods in database order, one entry per method in each array.
  struct Methods {
    std::vector<CString> names, categories, beamPaths, users, statuses;
    std::vector<DATE> modified;
  };

  explicit CMethodSelectionDlg(CWnd* parent = nullptr);
  ~CMethodSelectionDlg() override;

  void LoadMethods();
  BOOL SelectMethod();
  BOOL DeleteMethod();
  BOOL ShowInfo();

  const Methods& GetMethods() const { return m_methods; }
  LONG MethodCount() const { return m_count; }
  const CString& SelectedName() const { return m_selectedName; }
  CMethodListCtrl& List() { return m_list; }
  // A column's text of a method as the list shows it.
  CString ColumnText(int method, int column) const;
  // The column widths the next dialog starts with.
  static int ColumnWidth(int column);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClickSelect() { SelectMethod(); }
  void OnClickDelete() { DeleteMethod(); }
  void OnClickInfo() { ShowInfo(); }
  DECLARE_EVENTSINK_MAP()

 private:
  // The current method's name, or a box when none is current or the
  // database does not hold it.
  BOOL CurrentMethodInDatabase(CString& name);

  CString m_selectedName;
  LONG m_count = 0;
  Methods m_methods;
  CMethodListCtrl m_list;
};
