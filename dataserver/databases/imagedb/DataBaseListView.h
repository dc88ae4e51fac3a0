#pragma once
// CDataBaseListView: the table form of an image database window: one row
// per record, 19 columns of texts about each recording (shown, ordered and
// sized by the user options), both scroll bars, and extended-list selection
// by keys and mouse (focus row, anchor, add mode). The grid is a
// CDatabaseTable; records are selected through the document.
// Owner: its frame (the window deletes itself); main thread only.
#include <vector>

#include "dataserver/databases/imagedb/DatabaseRecordView.h"
#include "dataserver/databases/imagedb/DatabaseTable.h"

class CDatabaseDocument;

class CDataBaseListView : public CDatabaseRecordView {
 public:
  static constexpr int kColumnCount = 19;

  CDataBaseListView();
  ~CDataBaseListView() override;

  void SetCurrentRecord(int index) override;
  void RefreshRecords() override { Refresh(); }
  BOOL Refresh();
  BOOL FillRows();
  BOOL ApplyColumns();
  CDatabaseTable& Table() { return m_table; }
  int GetAnchor() const { return m_anchor; }
  BOOL IsAddMode() const { return m_addMode; }
  BOOL IsRowBarShown() const { return m_rowBarShown; }
  BOOL IsColumnBarShown() const { return m_columnBarShown; }

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnVScroll(UINT code, UINT position, CWnd* bar);
  void OnHScroll(UINT code, UINT position, CWnd* bar);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  class Grid : public CDatabaseTable {
   public:
    explicit Grid(CDataBaseListView* view) : m_view(view) {}
    void Relayout() override { m_view->LayoutWithBars(); }
    int IsRowSelected(int record) override;
    int SelectedCount() override;

   private:
    CDataBaseListView* m_view;
  };

  void LayoutWithBars();
  // Takes the parent frame's menu away and destroys it.
  void RemoveFrameMenu();
  void Repaint();
  void SelectRange(int a, int b);
  void DeselectAll();
  // Moves the focus for a click at a row; the shared rule of button down and up.
  void ClickRow(int row, BOOL shift, BOOL control);
  void MakeFocusCurrent();
  void AfterFocusKey();
  BOOL AutoArrange() const;

  Grid m_table;
  BOOL m_addMode = FALSE;
  int m_anchor = -1;
  BOOL m_pressOnSelected = FALSE;
  BOOL m_columnBarShown = FALSE, m_rowBarShown = FALSE;
  BOOL m_inResize = FALSE;
  BOOL m_captured = FALSE;
  RECT m_area{0, 0, 0, 0};
  std::vector<long> m_rowIds;  // IDRecording of each row as filled
};
