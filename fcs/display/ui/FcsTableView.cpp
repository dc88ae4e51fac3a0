/*
 * Shows the result table in a window and turns mouse, keyboard, scroll and command messages into
 * changes of the table and of the measurement data. The table belongs to the view manager and is
 * fetched through GetTable for each call; the selection, the current entry and the exclusion flags
 * live in its IFcsData source. WindowProc hands input to methods such as OnPress, OnViewKeyDown
 * and Scroll, and UpdateLayout then settles scroll bars, offsets and check boxes. The check boxes
 * are child windows in a strip left of the table, so they have to be synchronised whenever the
 * first row or the set of shown rows changes. Display rows and data rows are different numberings,
 * and GetDataRow and DisplayRowOf convert between them.
 */
#include "fcs/display/ui/FcsTableView.h"

#include <algorithm>
#include <string>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/data/WorkQueue.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsTextExport.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsTableView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsFitTableView, CFcsTableView)

namespace {

// The module's cursor of a column being moved.
constexpr UINT kColumnMoveCursor = 8010;

}  // namespace

namespace {

// The heading strings of the result table's 25 columns.
constexpr UINT kResultHeadings[kResultColumnCount] = {549, 550, 551, 552, 553, 555, 556, 784, 750,
                                                      783, 557, 558, 560, 562, 559, 561, 563, 564,
                                                      817, 565, 566, 567, 568, 873, 881};

}  // namespace

// Null while the view has no manager or the manager has no table. The pointer is not cached, so
// callers test it each time.
CFcsResultTable* CFcsTableView::GetTable() const {
  CFcsViewManager* manager = GetViewManager();
  return manager ? manager->GetResultTable() : nullptr;
}

// Resizes and refills the table from the data, then applies columns, rows and colours. FALSE means
// there is no table or a step such as SetSize or the measuring failed. It does not decide on
// scroll bars; callers that may have changed the number of rows run UpdateLayout afterwards.
BOOL CFcsTableView::RebuildTable() {
  CFcsResultTable* table = GetTable();
  if (!table) return FALSE;
  // Has to stay in scope until the SetHeading calls below have loaded their strings by id.
  CFcsModuleResources resources;  // the headings
  CFcsTableDialogBar* bar = GetViewManager()->GetTableBar();
  // The row options go in before the rows are counted and filtered: ApplyRowVisibility reads the
  // hide option back from the table, not from the bar.
  if (bar) {
    table->SetOrderByCorrelation(bar->IsOrderByCorrelation());
    table->SetHideUnusedRows(bar->IsHidingUnusedRows());
  }
  // Has to be taken before SetSize, which changes the column count and would make this test false
  // every time.
  const bool newColumns = table->GetColumnCount() != kResultColumnCount;
  if (!table->SetSize(table->CountResultRows(), kResultColumnCount)) return FALSE;
  for (int c = 0; c < kResultColumnCount; ++c) table->SetHeading(c, kResultHeadings[c]);
  // New columns got their widths before they had headings: measured again
  // now, so that every heading fits its column unless the user's stored
  // width says otherwise.
  if (newColumns && !table->LoadColumnLayout()) return FALSE;
  ApplyColumnVisibility();
  ApplyRowVisibility();
  ApplyTableColors();
  // Measured after the columns to show are known, and before the layout below, which works with
  // the resulting heights and widths.
  if (!table->MeasureColumns(TRUE)) return FALSE;
  // Without a window the table is still filled; only layout, boxes and repainting are left out.
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    table->Layout(TableArea());
    UpdateCheckBoxes();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  return TRUE;
}

BOOL CFcsTableView::ApplyRowVisibility() {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!table) return FALSE;
  const BOOL hide = table->IsHidingUnusedRows();
  // Remembered as a data row, because display positions shift when rows are hidden. With rows 0, 1
  // and 2 shown and row 2 current, hiding row 1 makes data row 2 display row 1, and that becomes
  // the current row. If the row itself was hidden, DisplayRowOf gives -1 and the current position
  // is left alone.
  int currentRow = table->GetDataRow(table->GetCurrentRow());
  int m = -1, r = -1;
  for (int row = 0; row < table->GetRowCount(); ++row)
    table->SetRowShown(row, table->GetRowMeasurement(row, &m, &r) && IsRowEntryShown(m, r, hide));
  // The current row stays on its entry while that is shown.
  const int displayRow = DisplayRowOf(currentRow);
  if (displayRow >= 0) table->SetCurrentRow(displayRow);
  return TRUE;
}

// Refreshes one entry without rebuilding: clearing the formatted mark makes the table format the
// row again when it is next painted. An entry that has no row yet leads to a full RebuildTable.
// Layout and repainting are left to the caller.
void CFcsTableView::UpdateRow(int record, int repetition) {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  const int row = table->RowOfMeasurement(record, repetition);
  if (row < 0 || !table->SetRowFormatted(row, 0)) {
    RebuildTable();
    return;
  }
  table->SetRowShown(row, IsRowEntryShown(record, repetition, table->IsHidingUnusedRows()));
}

BOOL CFcsTableView::IsRowEntryShown(int record, int repetition, BOOL hideUnused) const {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  // Measured (started) entries only, the excluded ones not while unused rows are hidden.
  return data && data->IsMeasured(record, repetition) && !(hideUnused && data->GetExcluded(record, repetition));
}

// Linear search over the shown rows; -1 for a row that is hidden or does not exist, and for the -1
// that GetDataRow returns past the end.
int CFcsTableView::DisplayRowOf(int dataRow) const {
  CFcsResultTable* table = GetTable();
  for (int displayRow = 0; table && displayRow < table->GetShownRowCount(); ++displayRow)
    if (table->GetDataRow(displayRow) == dataRow) return displayRow;
  return -1;
}

// Without a bar every column except the outliers is shown, and the result is FALSE. The table is
// not measured here, so callers do that next.
BOOL CFcsTableView::ApplyColumnVisibility() {
  CFcsResultTable* table = GetTable();
  CFcsTableDialogBar* bar = table ? GetViewManager()->GetTableBar() : nullptr;
  if (!table) return FALSE;
  for (int c = 0; c < table->GetColumnCount(); ++c)
    table->SetColumnShown(c, c != kResultOutliers && (bar ? bar->IsColumnShown(c) : TRUE));
  return bar != nullptr;
}

// Without a bar the table keeps the colours it has.
void CFcsTableView::ApplyTableColors() {
  CFcsResultTable* table = GetTable();
  CFcsTableDialogBar* bar = table ? GetViewManager()->GetTableBar() : nullptr;
  if (!bar) return;
  table->SetSelectionColour(bar->GetColour(kFcsSelectionColour));
  table->SetOutlierColour(bar->GetOutlierColour());
  table->SetFailedFitColour(bar->GetColour(kFcsUnsuccessfulFitColour));
  table->SetFixedParameterColour(bar->GetColour(kFcsFixedParameterColour));
}

// Tells whether the command is one of the bar's five, not whether anything changed, so WindowProc
// stops looking even when there is no bar. The new values are read from the bar's getters, which
// means the bar has to have handled the click first.
BOOL CFcsTableView::OnTableBarCommand(UINT command) {
  CFcsResultTable* table = GetTable();
  CFcsTableDialogBar* bar = table ? GetViewManager()->GetTableBar() : nullptr;
  if (command != kFcsCmdColumnFlags && command != kFcsCmdResultColumnFlags && command != kFcsCmdColours &&
      command != kFcsCmdOrderByCorrelation && command != kFcsCmdHideUnusedRows)
    return FALSE;
  if (!bar) return TRUE;
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  if (command == kFcsCmdColours) {
    ApplyTableColors();
  } else if (command == kFcsCmdColumnFlags || command == kFcsCmdResultColumnFlags) {
    // The offset is put back after the columns have been changed and measured, so the view stays
    // where the user scrolled. UpdateLayout then pulls it in if the table has become too narrow
    // for it.
    const int offset = table->GetScrollOffset();
    ApplyColumnVisibility();
    table->MeasureColumns(TRUE);
    table->SetScrollOffset(offset);
    // Fewer or more columns may need the left-right bar no longer, or again.
    UpdateLayout();
  } else {
    if (command == kFcsCmdOrderByCorrelation) table->SetOrderByCorrelation(bar->IsOrderByCorrelation());
    else table->SetHideUnusedRows(bar->IsHidingUnusedRows());
    ApplyRowVisibility();
    // In a new order the same row number can stand for another entry, and ApplyRowVisibility only
    // holds on to the row number. The row is therefore looked up again from the data's current
    // entry.
    int g = -1, repeat = -1;
    if (IFcsData* data = table->GetSource())
      if (data->GetCurrentCorrelation(g, repeat)) {
        const int displayRow = DisplayRowOf(table->RowOfMeasurement(g, repeat));
        if (displayRow >= 0) table->SetCurrentRow(displayRow);
      }
    table->Layout(TableArea());
    UpdateCheckBoxes();
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return TRUE;
}

int CFcsTableView::BoxesOnPage() const {
  CFcsResultTable* table = GetTable();
  if (!table) return 0;
  // Only rows wholly in view get a box, and only as many as remain from the first row on: with 10
  // rows per page, 25 shown and row 20 first, that is 5. The outer max covers a first row past the
  // end.
  return std::max(0, std::min(table->GetRowsPerPage(), table->GetShownRowCount() - table->GetFirstRow()));
}

// Relies on a preceding Layout, since the number of boxes comes from the rows per page computed
// there.
void CFcsTableView::UpdateCheckBoxes() {
  CFcsResultTable* table = GetTable();
  if (!table || !m_hWnd) return;
  const int n = BoxesOnPage();
  // The set of boxes only grows here; surplus ones are hidden by SyncCheckBoxes. If creating them
  // fails, all are dropped, the view works without boxes, and the next call tries again.
  if (m_boxes.GetCount() < n) {
    const int side = table->GetRowHeight();
    if (!m_boxes.Resize(n) || !m_boxes.CreateWindows(this, table->GetHeadingHeight(), side, side)) m_boxes.Clear();
  }
  SyncCheckBoxes();
}

// Box i stands for display row first row + i, so the same window serves different entries as the
// table scrolls. A tick means that the entry is used, that is, not excluded.
void CFcsTableView::SyncCheckBoxes() {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!table) return;
  const int n = BoxesOnPage();
  for (int i = 0; i < m_boxes.GetCount(); ++i) {
    HWND box = m_boxes.GetButton(i)->GetSafeHwnd();
    if (!box) continue;
    ::ShowWindow(box, i < n ? SW_SHOW : SW_HIDE);
    int m = -1, r = -1;
    if (i < n && table->GetRowMeasurement(table->GetDataRow(table->GetFirstRow() + i), &m, &r))
      ::SendMessageA(box, BM_SETCHECK, data && data->GetExcluded(m, r) ? BST_UNCHECKED : BST_CHECKED, 0);
  }
}

// The command does not say which box was clicked, so each visible box is compared with its entry.
// This works only if the boxes matched the data before the click, which SyncCheckBoxes ensures
// after scrolling and layout.
void CFcsTableView::CheckBoxClicked() {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!data) return;
  const int n = std::min(BoxesOnPage(), m_boxes.GetCount());
  for (int i = 0; i < n; ++i) {
    HWND box = m_boxes.GetButton(i)->GetSafeHwnd();
    int m = -1, r = -1;
    if (!box || !table->GetRowMeasurement(table->GetDataRow(table->GetFirstRow() + i), &m, &r)) continue;
    const BOOL ticked = ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // Tick and exclusion are opposites, so equal values mark the box that changed. An entry in use
    // whose box is now clear gives 0 == 0 and is excluded; a ticked box on such an entry gives 1
    // against 0 and is passed over. The comparison needs GetExcluded to return exactly 0 or 1.
    if (ticked != data->GetExcluded(m, r)) continue;
    data->SetExcluded(m, r, !ticked);
    if (auto* document = dynamic_cast<IFcsFrameDocument*>(GetDocument())) document->OnEntryExcludedChanged(m, r);
  }
  // Only after the loop: hiding a row earlier would shift the display rows under the boxes still
  // to be compared.
  ApplyRowVisibility();
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    table->Layout(TableArea());
  }
  UpdateCheckBoxes();
  PostEntryChanged();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CFcsTableView::GetTableText(CSafeString& text) {
  CFcsResultTable* table = GetTable();
  return table && table->GetText(text);
}

BOOL CFcsTableView::ExportTable(CReportTable& report, BOOL currentOnly, BOOL selectedOnly) {
  CFcsResultTable* table = GetTable();
  return table && table->ExportToReportTable(report, currentOnly, selectedOnly);
}

// Puts the method name on a line of its own above the table text. Copying and saving both use it,
// so they give the same text; it leaves the argument untouched when the table yields none.
BOOL CFcsTableView::GetNamedTableText(std::string& text) {
  CSafeString table, name;
  if (!GetTableText(table)) return FALSE;
  GetMethodName(0, name);
  text = std::string(static_cast<const char*>(name)) + "\r\n" + static_cast<const char*>(table);
  return TRUE;
}

BOOL CFcsTableView::CopyTableText() {
  std::string text;
  return GetNamedTableText(text) && CopyTextToClipboard(m_hWnd, text);
}

void CFcsTableView::SaveTableText() {
  std::string text;
  // The text is made before the dialog opens, so no file name is asked for when there is nothing
  // to write.
  if (!GetNamedTableText(text)) return;
  CSafeString name;
  GetMethodName(0, name);
  // The method's name may hold characters no file name can ("Ch1/Ch2").
  const std::string proposed = std::string(static_cast<const char*>(PlainFileName(name))) + ".txt";
  CImageFileDialog dialog(FALSE, ".txt", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||", m_hWnd);
  if (dialog.DoModal() == IDOK) WriteTextFile(dialog.GetPathName().c_str(), text, false);
}

BOOL CFcsTableView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // With handlerInfo set the framework only asks who would handle the command, so nothing may run
  // and the base class answers. Otherwise the command counts as handled even if the copying
  // failed.
  if (code == CN_COMMAND && !handlerInfo && id == kCopyTableCommand) return CopyTableText(), TRUE;
  if (code == CN_COMMAND && !handlerInfo && id == kSaveTableCommand) return SaveTableText(), TRUE;
  return CFcsView::OnCmdMsg(id, code, extra, handlerInfo);
}

// Called with a running job, or with none to bring the table up to date. Returns 0 when there is
// no table or it could not be rebuilt, else 1. Rows are refreshed first; then either the final
// layout is made or the selection is moved to the entries being measured.
int CFcsTableView::OnMeasureProgress(IFcsJobStatus* job) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!table) return 0;
  // The same rows with new results: formatted again when they are painted.
  if (table->GetColumnCount() == kResultColumnCount && table->GetRowCount() == table->CountResultRows())
    table->InvalidateFormatting();
  else if (!RebuildTable())
    return 0;
  FcsElement element;
  int g = -1;
  // Takes announcements until none are left, so several finished elements are handled in one call.
  // Elements that have no global index are dropped.
  while (job && job->TakeAnnouncedElement(element))
    if (data && data->GetGlobalIndex(g, element.dataSet, element.position, element.kinetics, element.correlation))
      UpdateRow(g, element.repeat);
  // No job is treated like a finished one, so below this block job is never null.
  if (!job || job->IsDone()) {
    // A job that ended may leave announcements nobody took (the averages a
    // fast fit ends with): every measured entry's row is shown now.
    ApplyRowVisibility();
    UpdateLayout();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
  }
  // The selection follows the measurement: the entries it measures now.
  DeselectRows(-1);
  if (data && job->GetCurrentElement(element)) {
    int channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
    data->GetDataSetDimensions(element.dataSet, channels, correlations, repeats, kinetics, positions);
    // A negative correlation stands for all correlations of the element: with four of them the
    // loop runs from 0 to 3, otherwise just once.
    const int from = element.correlation < 0 ? 0 : element.correlation;
    const int to = element.correlation < 0 ? correlations - 1 : element.correlation;
    for (int c = from; c <= to; ++c) {
      if (!data->GetGlobalIndex(g, element.dataSet, element.position, element.kinetics, c)) continue;
      const int displayRow = DisplayRowOf(table->RowOfMeasurement(g, element.repeat));
      // Entries without a shown row are neither selected nor made current. Where several rows
      // qualify, the last one ends up as the current row.
      if (displayRow < 0) continue;
      data->SetSelected(g, element.repeat, TRUE);
      // The row and the data's current entry both follow, so that the
      // panes of the current entry show the element being measured.
      SetCurrentRow(displayRow);
    }
  }
  UpdateModeButtons();
  UpdateLayout();
  // UpdateWindow paints at once instead of leaving the repaint until the message queue is
  // otherwise empty.
  if (m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
  PostEntryChanged();
  return 1;
}


void CFcsTableView::OnDraw(CDC* dc) {
  CFcsResultTable* table = GetTable();
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC hdc = dc->GetSafeHdc();
  // WM_ERASEBKGND is answered without erasing, so this method has to fill the whole client area
  // itself, even when there is no table.
  if (!table) {
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  const RECT area = TableArea();
  table->Layout(area);
  // The check box strip: button face above the first row and below the
  // last one; the boxes cover the rows between.
  const int shown = std::max(0, table->GetShownRowCount() - table->GetFirstRow());
  // End of the last shown row, limited to the window: a heading of 40 pixels and 5 rows of 16 give
  // 120, and the strip is filled with button face from there down.
  const LONG below = std::min<LONG>(client.bottom, table->GetHeadingHeight() + shown * table->GetRowHeight());
  const RECT top{client.left, client.top, area.left, std::min<LONG>(client.bottom, table->GetHeadingHeight())};
  const RECT bottom{client.left, below, area.left, client.bottom};
  FillRect(hdc, &top, GetSysColorBrush(COLOR_BTNFACE));
  if (bottom.top < bottom.bottom) FillRect(hdc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
  // Rows are formatted while they are painted, and a long cell text can widen its column. The
  // width from before shows whether that happened; the posted command comes back through
  // WindowProc to UpdateLayout.
  const int width = table->GetTotalWidth();
  table->Paint(hdc, area, TRUE);
  // A column the painted rows widened changes the scroll bars: after the painting.
  if (table->GetTotalWidth() != width) ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(kLayoutCommand, 0), 0);
}

// With a full area of 800 by 600, both bars 17 pixels wide and rows 16 high, the table gets x from
// 16 to 783 and y from 0 to 583. The strip is as wide as a row is high, which makes the check
// boxes square.
RECT CFcsTableView::TableArea() const {
  // The full area less the shown bars, right of the check-box strip.
  RECT area = m_fullArea;
  // Before the first WM_SIZE the full area is empty, and the client rectangle stands in for it.
  if (area.right <= area.left && m_hWnd) ::GetClientRect(m_hWnd, &area);
  if (m_horizontalBar) area.bottom = std::max(area.top, area.bottom - ::GetSystemMetrics(SM_CYHSCROLL));
  if (m_verticalBar) area.right = std::max(area.left, area.right - ::GetSystemMetrics(SM_CXVSCROLL));
  if (CFcsResultTable* table = GetTable()) area.left = std::min(area.right, area.left + table->GetRowHeight());
  return area;
}

namespace {

// The high bit means the key is down; the low bit, a toggle state, is masked out.
BOOL KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

// Takes a display row, or a negative value for all rows.
void CFcsTableView::DeselectRows(int row) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!data) return;
  int m = -1, r = -1;
  if (row >= 0) {
    if (table->GetRowMeasurement(table->GetDataRow(row), &m, &r)) data->SetSelected(m, r, FALSE);
    return;
  }
  // Runs over the data rows, not the display rows, so that hidden entries do not stay selected
  // unseen.
  for (int i = 0; i < table->GetRowCount(); ++i)
    if (table->GetRowMeasurement(i, &m, &r)) data->SetSelected(m, r, FALSE);
}

// Adds the rows between the two display rows, in either order, and clears nothing; a negative
// second row means the first one alone. Does nothing unless several rows may be selected.
void CFcsTableView::SelectRange(int row, int otherRow) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!data || !m_multiSelection) return;
  if (otherRow < 0) otherRow = row;
  int m = -1, r = -1;
  for (int i = std::min(row, otherRow); i <= std::max(row, otherRow); ++i)
    if (table->GetRowMeasurement(table->GetDataRow(i), &m, &r)) data->SetSelected(m, r, TRUE);
}

// Moves the table's current row and the data's current entry together; calling the table's own
// SetCurrentRow would leave the data behind.
void CFcsTableView::SetCurrentRow(int row) {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  table->SetCurrentRow(row);
  int m = -1, r = -1;
  if (IFcsData* data = table->GetSource())
    if (table->GetRowMeasurement(table->GetDataRow(table->GetCurrentRow()), &m, &r)) data->SetCurrentCorrelation(m, r);
}

// Runs before the current row moves, and EndNavigation after it. The first move with Shift held
// records the row it starts from as the anchor, and later ones keep it; a move without Shift
// clears selection and anchor. In add mode the selection is left as it is.
void CFcsTableView::BeginNavigation() {
  CFcsResultTable* table = GetTable();
  if (!table || m_addMode) return;
  if (!m_multiSelection || !KeyHeld(VK_SHIFT)) {
    DeselectRows(-1);
    m_anchor = -1;
  } else if (m_anchor < 0) {
    m_anchor = table->GetCurrentRow();
  }
}

void CFcsTableView::EndNavigation() {
  CFcsResultTable* table = GetTable();
  if (!table || !m_multiSelection || m_anchor < 0) return;
  // Clearing first lets the range shrink as well as grow. From row 3, Shift+Down twice selects 3
  // to 5, and one Shift+Up then leaves 3 to 4.
  if (!m_addMode) DeselectRows(-1);
  SelectRange(table->GetCurrentRow(), m_anchor);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Needs a table; WindowProc tests for one before calling. The selection state from before the
// click is dealt with first, then the table sees the press, then the row that was hit is selected.
void CFcsTableView::OnPress(int x, int y, BOOL shift, BOOL ctrl) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table->GetSource();
  int m = -1, r = -1;
  auto isSelected = [&](int displayRow) {
    return data && table->GetRowMeasurement(table->GetDataRow(displayRow), &m, &r) && data->GetSelected(m, r);
  };
  BOOL anySelected = FALSE;
  for (int row = 0; row < table->GetShownRowCount() && !anySelected; ++row) anySelected = isSelected(row);
  if (!m_multiSelection || !shift) {
    m_anchor = -1;
    if (ctrl) {
      // A Ctrl click adds to the selection. When nothing is selected yet, the current row counts
      // as its first member, so it stays in alongside the row clicked next.
      if (!anySelected) SelectRange(table->GetCurrentRow(), -1);
    } else if (anySelected) {
      DeselectRows(-1);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      PostEntryChanged();
    }
  } else if (m_anchor < 0) {
    // Must be taken before the click moves the current row, as this is the fixed end of the Shift
    // range.
    m_anchor = table->GetCurrentRow();
  }
  const int strip = TableArea().left;
  // A press in the check box strip or on a column border hits no row, so starting to resize a
  // column does not change the current row.
  const int hit = x < strip || table->IsNearColumnBorder(x - strip) ? -1 : table->RowFromPoint(y);
  int changed = 0;
  ::SetCapture(m_hWnd);
  table->OnMouseDown(this, x, y, POINT{strip, 0}, &changed);
  if (hit >= 0) SetCurrentRow(hit);
  m_addMode = FALSE;
  const int current = table->GetCurrentRow();
  if (!ctrl) {
    // Nothing was hit, so the selection and the current entry stay as they are now.
    if (hit < 0) return;
    DeselectRows(-1);
    // Only a Shift click has an anchor here. A plain click leaves no row selected and has just
    // moved the current row.
    if (m_anchor >= 0) SelectRange(current, m_anchor);
  } else if (m_anchor < 0) {
    if (isSelected(current)) DeselectRows(current);
    else SelectRange(current, -1);
  } else {
    // Ctrl and Shift together add the range without clearing the rows already selected.
    SelectRange(current, m_anchor);
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  PostEntryChanged();
}

// Posted rather than sent, so the parent reacts after the present message has been dealt with.
// Without a parent nothing happens.
void CFcsTableView::PostEntryChanged() {
  if (HWND parent = ::GetParent(m_hWnd))
    ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(kEntryChangedCommand, 0), 0);
}

// TRUE means the key is used up; FALSE lets WindowProc pass it to the base class. Keys that move
// the current row leave the switch by break and share the steps at the end, while the others
// return from their case.
BOOL CFcsTableView::OnViewKeyDown(UINT key) {
  CFcsResultTable* table = GetTable();
  if (!table) return FALSE;
  const BOOL ctrl = KeyHeld(VK_CONTROL);
  const int current = table->GetCurrentRow();
  // At least 1, so that the page keys still move when not even one row fits the window.
  const int page = std::max(1, table->GetRowsPerPage());
  int row = current;
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      if (m_addMode) {
        int m = -1, r = -1;
        if (IFcsData* data = table->GetSource())
          if (table->GetRowMeasurement(table->GetDataRow(current), &m, &r)) data->SetSelected(m, r, !data->GetSelected(m, r));
      }
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME: {
      BeginNavigation();
      // Page Up and Page Down move by rows unless Ctrl is held; Home and End do so only with Ctrl.
      // The remaining combinations scroll sideways.
      const BOOL rows = key == VK_PRIOR || key == VK_NEXT ? !ctrl : ctrl;
      if (rows) {
        if (key == VK_PRIOR) row = current - page;
        else if (key == VK_NEXT) row = current + page;
        else row = key == VK_END ? table->GetShownRowCount() - 1 : 0;
        break;
      }
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      const int width = client.right - client.left;
      const int offset = table->GetScrollOffset();
      // The values asked for may lie before the start or beyond the end; the UpdateLayout below
      // limits how far right the offset can stay.
      table->SetScrollOffset(key == VK_PRIOR ? offset - width : key == VK_NEXT ? offset + width
                             : key == VK_END ? table->GetTotalWidth() : 0);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      UpdateLayout();
      EndNavigation();
      return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
      table->SetScrollOffset(table->GetScrollOffset() + (key == VK_LEFT ? -10 : 10));
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      UpdateLayout();
      return TRUE;
    case VK_UP:
    case VK_DOWN:
      BeginNavigation();
      row = current + (key == VK_UP ? -1 : 1);
      break;
    case VK_F8:
      // Shift+F8 switches add mode, in which moving the current row keeps the selection and Space
      // or Enter toggles a single row. Switching it on selects the current row. The key is still
      // passed on to the base class.
      if (!KeyHeld(VK_SHIFT)) return FALSE;
      m_addMode = !m_addMode;
      if (m_addMode) SelectRange(current, -1);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      return FALSE;
    default:
      return FALSE;
  }
  SetCurrentRow(row);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
  UpdateLayout();
  EndNavigation();
  PostEntryChanged();
  return TRUE;
}

// Moves the first visible row only; the current row and the selection stay. Codes not listed leave
// the first row as it is.
void CFcsTableView::Scroll(int code, int position) {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  const int page = std::max(1, table->GetRowsPerPage());
  int first = table->GetFirstRow();
  if (code == SB_LINEUP) --first;
  else if (code == SB_LINEDOWN) ++first;
  else if (code == SB_PAGEUP) first -= page;
  else if (code == SB_PAGEDOWN) first += page;
  else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) first = position;
  // The last possible first row still fills a page: 25 shown rows at 10 per page stop at 15.
  table->SetFirstRow(std::clamp(first, 0, std::max(0, table->GetShownRowCount() - page)));
  // Each box now stands for another entry and needs that entry's tick.
  SyncCheckBoxes();
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS};
  info.nPos = table->GetFirstRow();
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFcsTableView::ScrollHorizontally(int code, int position) {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  const RECT area = TableArea();
  // Kept at 1 or more, since the area can be empty in a very small window.
  const int width = std::max<int>(1, area.right - area.left);
  int offset = table->GetScrollOffset();
  if (code == SB_LINELEFT) offset -= 10;
  else if (code == SB_LINERIGHT) offset += 10;
  else if (code == SB_PAGELEFT) offset -= width;
  else if (code == SB_PAGERIGHT) offset += width;
  else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) offset = position;
  // The range ends half a width beyond the table.
  table->SetScrollOffset(std::clamp(offset, 0, std::max(0, table->GetTotalWidth() - width / 2)));
  // SIF_POS alone leaves the range and page set by UpdateLayout in place.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS};
  info.nPos = table->GetScrollOffset();
  ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The size reported excludes the bars on display, so their thickness is added back: a width of 783
// beside a 17 pixel bar gives a full width of 800. TableArea takes it off again.
void CFcsTableView::OnSize(int cx, int cy) {
  if (m_resizing) return;
  m_fullArea = RECT{0, 0, cx, cy};
  if (m_horizontalBar) m_fullArea.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
  if (m_verticalBar) m_fullArea.right += ::GetSystemMetrics(SM_CXVSCROLL);
  UpdateLayout();
}

// Decides which scroll bars are needed, shows them, lays the table out in what is left, and
// corrects the scroll positions. It is run after changes to rows, widths or window size.
void CFcsTableView::UpdateLayout() {
  if (!m_hWnd) return;
  // Called from a thread other than the window's, it only posts a layout command to the parent and
  // leaves table and window untouched.
  if (::GetWindowThreadProcessId(m_hWnd, nullptr) != yrel::platform::CurrentQueueThreadId()) {
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(kLayoutCommand, 0), 0);
    return;
  }
  CFcsResultTable* table = GetTable();
  BOOL horizontal = FALSE, vertical = FALSE;
  if (table) {
    if (m_fullArea.right <= m_fullArea.left && !m_horizontalBar && !m_verticalBar) ::GetClientRect(m_hWnd, &m_fullArea);
    RECT r = m_fullArea;
    r.left = std::min(r.right, r.left + table->GetRowHeight());
    table->Layout(r);
    const int fit = table->GetRowsPerPage(), shown = table->GetShownRowCount(), width = table->GetTotalWidth();
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL), barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    // Each bar takes room that may make the other necessary. If 20 rows just fit but the table is
    // too wide, the horizontal bar hides part of the last row, so rows per page has to be computed
    // again before deciding on the vertical one.
    if (r.right - r.left < width) {
      horizontal = TRUE;
      r.bottom -= barHeight;
      table->Layout(r);
      vertical = table->GetRowsPerPage() < shown;
      if (vertical) r.right -= barWidth;
    } else if (fit < shown) {
      vertical = TRUE;
      r.right -= barWidth;
      // The other way round: a table 590 wide fits an area of 600, but not the 583 left beside a
      // 17 pixel bar.
      horizontal = r.right - r.left < width;
      if (horizontal) r.bottom -= barHeight;
    }
  }
  if (horizontal != m_horizontalBar || vertical != m_verticalBar) {
    // The bars change the client area: that WM_SIZE is this layout's own.
    m_resizing = TRUE;
    ::ShowScrollBar(m_hWnd, SB_HORZ, horizontal);
    ::ShowScrollBar(m_hWnd, SB_VERT, vertical);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // OnSize ignored the size messages sent meanwhile. It would have added the bar sizes by the
    // old flags, which are updated only on the next line.
    m_resizing = FALSE;
    m_horizontalBar = horizontal, m_verticalBar = vertical;
  }
  if (!table) return;
  const RECT r = TableArea();
  const int width = static_cast<int>(r.right - r.left);
  // The trial layouts above used other rectangles, so the final one has to be made again before
  // boxes and positions rely on it.
  table->Layout(r);
  UpdateCheckBoxes();
  const int total = table->GetTotalWidth();
  // A table narrower than the area is not scrolled at all. Otherwise the limit is the one in
  // ScrollHorizontally: total 900, width 600 and offset 700 give 900 < 1000, and the offset
  // becomes 600.
  if (total < width) table->SetScrollOffset(0);
  else if (total < table->GetScrollOffset() + width / 2) table->SetScrollOffset(total - width / 2);
  // When rows have disappeared, the first row moves back so that the page is full again: 12 shown,
  // 10 per page and first row 5 give first row 2. The boxes were set for the old first row and are
  // matched again.
  if (table->GetShownRowCount() < table->GetFirstRow() + table->GetRowsPerPage()) {
    table->SetFirstRow(std::max(0, table->GetShownRowCount() - table->GetRowsPerPage()));
    SyncCheckBoxes();
  }
  SCROLLINFO rows{}, shownRows{sizeof(SCROLLINFO), SIF_ALL};
  table->GetScrollInfo(&rows, TRUE);
  rows.cbSize = sizeof(SCROLLINFO);
  ::GetScrollInfo(m_hWnd, SB_VERT, &shownRows);
  // The vertical bar is set only when a value differs, which saves redrawing it on each layout.
  if (shownRows.nMin != rows.nMin || shownRows.nMax != rows.nMax || shownRows.nPage != rows.nPage ||
      shownRows.nPos != rows.nPos)
    ::SetScrollInfo(m_hWnd, SB_VERT, &rows, TRUE);
  SCROLLINFO across{};
  table->GetScrollInfo(&across, FALSE);
  across.cbSize = sizeof(SCROLLINFO);
  // Extends the range by the half width that ScrollHorizontally allows beyond the table, so the
  // thumb can reach that position.
  across.nMax += width / 2;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &across, TRUE);
}

// Returns TRUE when the table claims the cursor at this point. During a drag that holds even if
// the cursor could not be loaded; the present one then stays.
BOOL CFcsTableView::SetTableCursor(int x, int y) {
  CFcsResultTable* table = GetTable();
  (void)y;
  if (!table) return FALSE;
  if (table->IsColumnDragInProgress()) {
    // The module's column-move cursor, where the module has one.
    CFcsModuleResources resources;
    if (HCURSOR move = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kColumnMoveCursor))) ::SetCursor(move);
    return TRUE;
  }
  if (table->IsNearColumnBorder(x - TableArea().left)) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return FALSE;
}

void CFcsTableView::OnInitialUpdate() {
  CFcsView::OnInitialUpdate();
  if (!GetTable()) return;
  RebuildTable();
  UpdateLayout();
}

void CFcsTableView::RefreshView() {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  // With single selection, marks left in the data are cleared on each refresh.
  if (!m_multiSelection) DeselectRows(-1);
  RebuildTable();
  int g = -1, repeat = -1;
  // The table follows the data here. The table's own SetCurrentRow is used so that nothing is
  // written back to the data's current entry.
  if (IFcsData* data = table->GetSource(); data && data->GetCurrentCorrelation(g, repeat)) {
    const int displayRow = DisplayRowOf(table->RowOfMeasurement(g, repeat));
    if (displayRow >= 0) table->SetCurrentRow(displayRow);
  }
  UpdateLayout();
}

void CFcsTableView::RefreshDisplay() {
  CFcsView::RefreshDisplay();
  ReactivateView();
}

void CFcsTableView::ReactivateView() {
  if (!GetTable()) return;
  RebuildTable();
  PostEntryChanged();
  UpdateModeButtons();
  UpdateLayout();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFcsTableView::RestartView() {
  OnEnterDisplayMode();
  if (!GetTable()) return;
  RebuildTable();
  PostEntryChanged();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CFcsTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CFcsResultTable* table = GetTable();
  // Read as signed values: while the mouse is captured, positions left of or above the window are
  // negative. They have a meaning only for the mouse messages below.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  int changed = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!table) break;
      OnPress(x, y, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
      return 0;
    case WM_MOUSEMOVE:
      // The base class goes first, so that the table's tracking and cursor have the last word.
      CFcsView::WindowProc(message, wParam, lParam);
      if (table) {
        table->OnMouseMove(this, x, y, POINT{TableArea().left, 0});
        SetTableCursor(x, y);
      }
      return 0;
    case WM_SETCURSOR:
      // This message carries a hit code instead of a position, so the mouse is asked for directly.
      // Returning TRUE keeps default handling from replacing the cursor that SetTableCursor chose
      // on the last mouse move.
      if (table && LOWORD(lParam) == HTCLIENT) {
        POINT p{};
        ::GetCursorPos(&p);
        ::ScreenToClient(m_hWnd, &p);
        if (table->IsColumnDragInProgress() || table->IsNearColumnBorder(p.x - TableArea().left)) return TRUE;
      }
      break;
    case WM_LBUTTONUP:
      if (!table) break;
      // Ends the capture begun in OnPress, which brings the button release here even when it
      // happens outside the window.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      table->OnMouseUp(this, x, y, POINT{TableArea().left, 0}, &changed);
      UpdateLayout();
      if (changed) {
        // What the table took (a width, an order) is kept.
        table->SaveColumnLayout();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!table) break;
      // Double clicks in the check box strip are not the table's.
      if (x >= TableArea().left && table->OnDoubleClick(x, POINT{TableArea().left, 0})) {
        UpdateLayout();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, as OnDraw covers the whole client area; erasing first
      // would flicker.
      return TRUE;
    case WM_SIZE: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_KEYDOWN:
      if (OnViewKeyDown(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_VSCROLL:
      Scroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_HSCROLL:
      ScrollHorizontally(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCopyTableCommand) {
        CopyTableText();
        return 0;
      }
      // Tried before the view's own remaining commands; it answers FALSE for ids that are not the
      // bar's.
      if (OnTableBarCommand(LOWORD(wParam))) return 0;
      if (LOWORD(wParam) == kUpdateCurrentRowCommand) {
        int g = -1, repeat = -1;
        if (table && table->GetSource() && table->GetSource()->GetCurrentCorrelation(g, repeat)) {
          // The entry may have been shown or hidden by this, so the layout and the ticks are
          // brought up to date before the repaint.
          UpdateRow(g, repeat);
          table->Layout(TableArea());
          SyncCheckBoxes();
          ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
      }
      if (LOWORD(wParam) == kCheckBoxCommand) {
        CheckBoxClicked();
        return 0;
      }
      if (LOWORD(wParam) == kSaveTableCommand) {
        SaveTableText();
        return 0;
      }
      // Posted by OnDraw when painting has widened a column.
      if (LOWORD(wParam) == kLayoutCommand) {
        UpdateLayout();
        return 0;
      }
      break;
    default:
      break;
  }
  return CFcsView::WindowProc(message, wParam, lParam);
}

