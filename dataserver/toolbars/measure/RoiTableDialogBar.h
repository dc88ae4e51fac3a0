#pragma once
// CRoiTableDialogBar: what the region bars of the measurement displays share:
// the region lists of the ROIS folder in a list box with "Add" and "Remove"
// (and the regions used during the scan as a first line), the table of five
// region rows with a check box per region and a scroll bar, and the region
// colour rule ("Auto" gives every region the automatic colour of its index).
//
// The regions are the elements of the view's overlay, which the bar only
// refers to and changes directly; it tells the view by posting commands.
// The view hands the block of the scan regions to SetScanRoiList, which
// takes it over. The view tells the bar about every edit of the regions
// through OnOverlayChanged, which therefore counts as a change.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include <cstddef>
#include <string>

#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/tools/RoiListCatalogue.h"
#include "platform/afx/Button.h"
#include "platform/afx/ListBox.h"
#include "platform/afx/ScrollBar.h"

class CVectorOverlay;

enum : int {
  kCmdRoiAddList = 2195,
  kCmdRoiRemoveList = 2202,
  kRoiListBox = 2615,
  kRoiFirstRowCheck = 2606,
  kRoiScrollBar = 2620,
  kCmdRoiShownChanged = 2616,
  kCmdRoiShownChangedAfter = 2618,
  kCmdRoiSelection = 2439,
  kCmdRoiRectangle = 2437,
  kCmdRoiFreeShape = 2414,
  kCmdRoiEllipse = 2419,
  kCmdRoiCircle = 2411,
  kCmdRoiPolyline = 2415,
  kCmdRoiCrossHair = 2443,
  kCmdRoiDelete = 2418,
  kCmdRoiLineWidth = 2257,
  kCmdRoiColor = 2254,
  kCmdRoiShowTable = 2271,
  kCmdRoiCopyTable = 2268,
  kCmdRoiSaveTable = 2269,
};

class CRoiTableDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNAMIC(CRoiTableDialogBar)
 public:
  static constexpr int kRows = 5;
  static constexpr int kMaxValueColumns = 6;

  CRoiTableDialogBar() = default;
  ~CRoiTableDialogBar() override;

  virtual void SetOverlay(CVectorOverlay* overlay);
  CVectorOverlay* GetOverlay() const { return m_overlay; }
  // Takes over a malloc'ed region block (none: no scan line) and refills the list box.
  void SetScanRoiList(BYTE* block, size_t size);
  BOOL HasScanRoiList() const { return m_scanBlock != nullptr; }
  // Updates the table after the view changed the regions; the regions count as modified.
  void OnOverlayChanged();
  // Rebuilds the catalogue and refills the list box; 0 when the list box
  // cannot be filled.
  int RefreshRoiListBox();
  void LoadSelectedRoiList();
  // FALSE when the regions could not be saved (reported); a cancelled name counts as done.
  BOOL AddRoiList();
  // Deletes the selected list's file at once; a failed delete is reported.
  void RemoveRoiList();
  void UpdateListButtons();
  void UpdateScrollBar();
  void OnVScroll(UINT code, UINT position, CWnd* control) override;

  int GetFirstVisibleRow() const { return m_firstRow; }
  BOOL IsModified() const { return m_modified; }
  const CRoiListCatalogue& Catalogue() const { return m_catalogue; }
  // The text of a value cell (column 0..3 centre x, centre y, size x, size
  // y); " " for a row without region or a region without geometry.
  virtual std::string CellText(int row, int column) const;
  // The shape image of a row's region, 0 when none.
  int RowTypeImage(int row) const;
  // Paints the five rows into the context (bar coordinates).
  void PaintRows(HDC dc);

  CKqvToolbarControl m_listToolbar;
  CListBox m_listBox;
  CButton m_rowChecks[kRows];
  CScrollBar m_scroll;
  BOOL m_tableAvailable = 1;

  // Layout (bar client coordinates), filled by the subclass's CalcLayout.
  RECT m_listRect{}, m_listToolbarRect{}, m_scrollRect{};
  RECT m_checkRects[kRows]{}, m_typeRects[kRows]{}, m_valueRects[kRows][kMaxValueColumns]{};

 protected:
  // Adds "Add" and "Remove" to the list toolbar.
  BOOL AddListButtons();
  // Adds a drawing-tool button: the shape image of its command, or the caption.
  // With the module's bitmap `picture` when it has one; with `pictureOnly`
  // the caption shows only where there is no image.
  static BOOL AddToolButton(CKqvToolbarControl& toolbar, int id, const char* caption, int style, int state,
                            int picture = 0, bool pictureOnly = false);
  // Lays the bar out for its client size again: the owner measures the bar
  // with other sizes between two WM_SIZE.
  void LayoutToClient();
  // Makes the list toolbar, list box, scroll bar and row check boxes.
  BOOL CreateRegionControls();
  // Places the list box, list toolbar, check boxes and scroll bar at their rectangles.
  void PlaceRegionControls();
  virtual int ValueColumns() const { return 4; }
  // Whether "Add" without an overlay says memory is low; otherwise it fails quietly.
  virtual bool ReportsAddWithoutOverlay() const { return true; }
  // Whether a cross hair shows its image in the type column.
  virtual bool ShowsCrossHairType() const { return true; }
  // The row check boxes: state and number of every shown region.
  virtual void RefreshRowChecks();
  // Shows and enables the row controls as the element count asks; the
  // subclass adds its own inside the same deferred pass.
  void UpdateRowControls();
  virtual void UpdateExtraRowControls() {}
  void RepaintTable();
  virtual void PaintTable(HDC dc) { PaintRows(dc); }

  // Colours every region: -1 ("Auto") each by its index, else all alike.
  void ApplyRegionColor(COLORREF color);
  // Before a new region is drawn: its colour is the automatic one of the
  // present count ("Auto"), or the chosen one.
  void PrepareNewRegionColor(COLORREF color);
  void Post(int id) { m_helper.ForwardCommand(this, id, 0, FALSE); }
  void EnableTableButtons(CKqvToolbarControl& table, BOOL enable);

  void OnAddCommand() { AddRoiList(); }
  void OnRemoveCommand() { RemoveRoiList(); }
  void OnListSelection() { LoadSelectedRoiList(); }
  void OnRowCheckCommand(UINT id) { OnRowCheck(static_cast<int>(id) - kRoiFirstRowCheck); }
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void OnRowCheck(int row);
  // The catalogue entry of a list box line; null for the scan line or none.
  CRoiListFile* EntryOfLine(int line) const;
  int ElementCount() const;

  CRoiListCatalogue m_catalogue;
  CVectorOverlay* m_overlay = nullptr;
  BYTE* m_scanBlock = nullptr;
  size_t m_scanBlockSize = 0;
  int m_firstRow = 0;
  BOOL m_modified = 0;
};
