#include "fcs/display/ui/FcsPaneViews.h"

#include <algorithm>

#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsTextExport.h"
#include "dataserver/dialogs/ImageFileDialog.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/Controls.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsCorrelationView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsFitView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsCoincidenceView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsDiagramPaneView, CFcsCorrelationView)
IMPLEMENT_DYNCREATE(CFcsTableView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsFitTableView, CFcsTableView)
IMPLEMENT_DYNCREATE(CFcsCoincidenceDiagramView, CFcsCoincidenceView)

namespace {

// The display bar with the mode's button down, and the table bar while
// its "Columns" button is.
void ShowModeBars(CFcsViewManager& manager, UINT modeCommand) {
  CFcsViewSelectDialogBar* select = manager.GetViewSelectBar();
  manager.ShowBar(select, TRUE);
  manager.ShowBar(manager.GetTableBar(), select && select->IsColumnsButtonDown());
  if (select) select->PressModeButton(modeCommand);
}

BOOL PreferredDiagramSize(CFcsViewManager* manager, RECT& size) {
  size = RECT{0, 0, 400, std::max(300, manager ? manager->GetBarHeight() : 0)};
  return TRUE;
}

}  // namespace

void CFcsCorrelationView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetCorrelationBar(), TRUE);
  ShowModeBars(*manager, kFcsCmdCorrelationMode);
}

void CFcsCorrelationView::OnLeaveDisplayMode() {
  if (CFcsViewManager* manager = GetViewManager()) manager->ShowBar(manager->GetCorrelationBar(), FALSE);
}

BOOL CFcsCorrelationView::GetPreferredSize(RECT& size) { return PreferredDiagramSize(GetViewManager(), size); }

void CFcsFitView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetCorrelationBar(), FALSE);
  ShowModeBars(*manager, kFcsCmdFitMode);
}

BOOL CFcsFitView::GetPreferredSize(RECT& size) { return PreferredDiagramSize(GetViewManager(), size); }

namespace {

// The heading strings of the result table's 25 columns.
constexpr UINT kResultHeadings[kResultColumnCount] = {549, 550, 551, 552, 553, 555, 556, 784, 750,
                                                      783, 557, 558, 560, 562, 559, 561, 563, 564,
                                                      817, 565, 566, 567, 568, 873, 881};

}  // namespace

CFcsResultTable* CFcsTableView::GetTable() const {
  CFcsViewManager* manager = GetViewManager();
  return manager ? manager->GetResultTable() : nullptr;
}

BOOL CFcsTableView::RebuildTable() {
  CFcsResultTable* table = GetTable();
  if (!table) return FALSE;
  CFcsModuleResources resources;  // the headings
  CFcsTableDialogBar* bar = GetViewManager()->GetTableBar();
  if (bar) {
    table->SetOrderByCorrelation(bar->IsOrderByCorrelation());
    table->SetHideUnusedRows(bar->IsHidingUnusedRows());
  }
  if (!table->SetSize(table->CountResultRows(), kResultColumnCount)) return FALSE;
  for (int c = 0; c < kResultColumnCount; ++c) table->SetHeading(c, kResultHeadings[c]);
  ApplyColumnVisibility();
  ApplyRowVisibility();
  ApplyTableColors();
  if (!table->MeasureColumns(TRUE)) return FALSE;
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
  int currentRow = table->GetDataRow(table->GetCurrentRow());
  int m = -1, r = -1;
  for (int row = 0; row < table->GetRowCount(); ++row) {
    const BOOL excluded = data && table->GetRowMeasurement(row, &m, &r) && data->GetExcluded(m, r);
    table->SetRowShown(row, !(hide && excluded));
  }
  // The current row stays on its entry while that is shown.
  const int displayRow = DisplayRowOf(currentRow);
  if (displayRow >= 0) table->SetCurrentRow(displayRow);
  return TRUE;
}

void CFcsTableView::UpdateRow(int record, int repetition) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!table) return;
  const int row = table->RowOfMeasurement(record, repetition);
  if (row < 0 || !table->SetRowFormatted(row, 0)) {
    RebuildTable();
    return;
  }
  table->SetRowShown(row, !(table->IsHidingUnusedRows() && data && data->GetExcluded(record, repetition)));
}

int CFcsTableView::DisplayRowOf(int dataRow) const {
  CFcsResultTable* table = GetTable();
  for (int displayRow = 0; table && displayRow < table->GetShownRowCount(); ++displayRow)
    if (table->GetDataRow(displayRow) == dataRow) return displayRow;
  return -1;
}

BOOL CFcsTableView::ApplyColumnVisibility() {
  CFcsResultTable* table = GetTable();
  CFcsTableDialogBar* bar = table ? GetViewManager()->GetTableBar() : nullptr;
  if (!table) return FALSE;
  for (int c = 0; c < table->GetColumnCount(); ++c)
    table->SetColumnShown(c, c != kResultOutliers && (bar ? bar->IsColumnShown(c) : TRUE));
  return bar != nullptr;
}

void CFcsTableView::ApplyTableColors() {
  CFcsResultTable* table = GetTable();
  CFcsTableDialogBar* bar = table ? GetViewManager()->GetTableBar() : nullptr;
  if (!bar) return;
  table->SetSelectionColour(bar->GetColour(kFcsSelectionColour));
  table->SetOutlierColour(bar->GetOutlierColour());
  table->SetFailedFitColour(bar->GetColour(kFcsUnsuccessfulFitColour));
  table->SetFixedParameterColour(bar->GetColour(kFcsFixedParameterColour));
}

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
    const int offset = table->GetScrollOffset();
    ApplyColumnVisibility();
    table->MeasureColumns(TRUE);
    table->Layout(TableArea());
    table->SetScrollOffset(offset);
    UpdateCheckBoxes();
  } else {
    if (command == kFcsCmdOrderByCorrelation) table->SetOrderByCorrelation(bar->IsOrderByCorrelation());
    else table->SetHideUnusedRows(bar->IsHidingUnusedRows());
    ApplyRowVisibility();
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
  return std::max(0, std::min(table->GetRowsPerPage(), table->GetShownRowCount() - table->GetFirstRow()));
}

void CFcsTableView::UpdateCheckBoxes() {
  CFcsResultTable* table = GetTable();
  if (!table || !m_hWnd) return;
  const int n = BoxesOnPage();
  if (m_boxes.GetCount() < n) {
    const int side = table->GetRowHeight();
    if (!m_boxes.Resize(n) || !m_boxes.CreateWindows(this, table->GetHeadingHeight(), side, side)) m_boxes.Clear();
  }
  SyncCheckBoxes();
}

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
    if (ticked == data->GetExcluded(m, r)) data->SetExcluded(m, r, !ticked);
  }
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
  if (!GetNamedTableText(text)) return;
  CSafeString name;
  GetMethodName(0, name);
  const std::string proposed = std::string(static_cast<const char*>(name)) + ".txt";
  CImageFileDialog dialog(FALSE, ".txt", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||", m_hWnd);
  if (dialog.DoModal() == IDOK) WriteTextFile(dialog.GetPathName().c_str(), text);
}

int CFcsTableView::OnMeasureProgress(IFcsJobStatus* job) {
  (void)job;
  CFcsResultTable* table = GetTable();
  if (!table) return 0;
  // The same rows with new results: formatted again when they are painted.
  if (table->GetColumnCount() == kResultColumnCount && table->GetRowCount() == table->CountResultRows()) {
    table->InvalidateFormatting();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
  }
  return RebuildTable();
}

void CFcsTableView::UpdateDisplayMode() { RebuildTable(); }

void CFcsTableView::OnDraw(CDC* dc) {
  CFcsResultTable* table = GetTable();
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC hdc = dc->GetSafeHdc();
  if (!table) {
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  const RECT area = TableArea();
  table->Layout(area);
  // The check box strip: button face above the first row and below the
  // last one; the boxes cover the rows between.
  const int shown = std::max(0, table->GetShownRowCount() - table->GetFirstRow());
  const LONG below = std::min<LONG>(client.bottom, table->GetHeadingHeight() + shown * table->GetRowHeight());
  const RECT top{client.left, client.top, area.left, std::min<LONG>(client.bottom, table->GetHeadingHeight())};
  const RECT bottom{client.left, below, area.left, client.bottom};
  FillRect(hdc, &top, GetSysColorBrush(COLOR_BTNFACE));
  if (bottom.top < bottom.bottom) FillRect(hdc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
  table->Paint(hdc, area, TRUE);
}

RECT CFcsTableView::TableArea() const {
  RECT area{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &area);
  if (CFcsResultTable* table = GetTable()) area.left = std::min(area.right, area.left + table->GetRowHeight());
  return area;
}

namespace {

BOOL KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void CFcsTableView::DeselectRows(int row) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!data) return;
  int m = -1, r = -1;
  if (row >= 0) {
    if (table->GetRowMeasurement(table->GetDataRow(row), &m, &r)) data->SetSelected(m, r, FALSE);
    return;
  }
  for (int i = 0; i < table->GetRowCount(); ++i)
    if (table->GetRowMeasurement(i, &m, &r)) data->SetSelected(m, r, FALSE);
}

void CFcsTableView::SelectRange(int row, int otherRow) {
  CFcsResultTable* table = GetTable();
  IFcsData* data = table ? table->GetSource() : nullptr;
  if (!data || !m_multiSelection) return;
  if (otherRow < 0) otherRow = row;
  int m = -1, r = -1;
  for (int i = std::min(row, otherRow); i <= std::max(row, otherRow); ++i)
    if (table->GetRowMeasurement(table->GetDataRow(i), &m, &r)) data->SetSelected(m, r, TRUE);
}

void CFcsTableView::SetCurrentRow(int row) {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  table->SetCurrentRow(row);
  int m = -1, r = -1;
  if (IFcsData* data = table->GetSource())
    if (table->GetRowMeasurement(table->GetDataRow(table->GetCurrentRow()), &m, &r)) data->SetCurrentCorrelation(m, r);
}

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
  if (!m_addMode) DeselectRows(-1);
  SelectRange(table->GetCurrentRow(), m_anchor);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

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
      if (!anySelected) SelectRange(table->GetCurrentRow(), -1);
    } else if (anySelected) {
      DeselectRows(-1);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      PostEntryChanged();
    }
  } else if (m_anchor < 0) {
    m_anchor = table->GetCurrentRow();
  }
  const int strip = TableArea().left;
  const int hit = x < strip || table->IsNearColumnBorder(x - strip) ? -1 : table->RowFromPoint(y);
  int changed = 0;
  ::SetCapture(m_hWnd);
  table->OnMouseDown(this, x, y, POINT{strip, 0}, &changed);
  if (hit >= 0) SetCurrentRow(hit);
  m_addMode = FALSE;
  const int current = table->GetCurrentRow();
  if (!ctrl) {
    if (hit < 0) return;
    DeselectRows(-1);
    if (m_anchor >= 0) SelectRange(current, m_anchor);
  } else if (m_anchor < 0) {
    if (isSelected(current)) DeselectRows(current);
    else SelectRange(current, -1);
  } else {
    SelectRange(current, m_anchor);
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  PostEntryChanged();
}

void CFcsTableView::PostEntryChanged() {
  if (HWND parent = ::GetParent(m_hWnd))
    ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(kEntryChangedCommand, 0), 0);
}

BOOL CFcsTableView::OnViewKeyDown(UINT key) {
  CFcsResultTable* table = GetTable();
  if (!table) return FALSE;
  const BOOL ctrl = KeyHeld(VK_CONTROL);
  const int current = table->GetCurrentRow();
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
      table->SetScrollOffset(key == VK_PRIOR ? offset - width : key == VK_NEXT ? offset + width
                             : key == VK_END ? table->GetTotalWidth() : 0);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      EndNavigation();
      return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
      table->SetScrollOffset(table->GetScrollOffset() + (key == VK_LEFT ? -10 : 10));
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      ::UpdateWindow(m_hWnd);
      return TRUE;
    case VK_UP:
    case VK_DOWN:
      BeginNavigation();
      row = current + (key == VK_UP ? -1 : 1);
      break;
    case VK_F8:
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
  EndNavigation();
  PostEntryChanged();
  return TRUE;
}

void CFcsTableView::Scroll(int code, int position) {
  CFcsResultTable* table = GetTable();
  if (!table) return;
  int first = table->GetFirstRow();
  const int page = std::max(1, table->GetShownRowCount() > 0 ? 10 : 1);
  if (code == SB_LINEUP) --first;
  else if (code == SB_LINEDOWN) ++first;
  else if (code == SB_PAGEUP) first -= page;
  else if (code == SB_PAGEDOWN) first += page;
  else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) first = position;
  table->SetFirstRow(first);
  SyncCheckBoxes();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CFcsTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CFcsResultTable* table = GetTable();
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  int changed = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!table) break;
      OnPress(x, y, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
      return 0;
    case WM_MOUSEMOVE:
      if (table) table->OnMouseMove(this, x, y, POINT{TableArea().left, 0});
      return 0;
    case WM_LBUTTONUP:
      if (!table) break;
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      if (table->OnMouseUp(this, x, y, POINT{TableArea().left, 0}, &changed)) {
        // What the table took (a width, an order) is kept.
        table->SaveColumnLayout();
        if (changed) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    case WM_SIZE: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      if (table) {
        table->Layout(TableArea());
        UpdateCheckBoxes();
      }
      return result;
    }
    case WM_KEYDOWN:
      if (OnViewKeyDown(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_VSCROLL:
      Scroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCopyTableCommand) {
        CopyTableText();
        return 0;
      }
      if (OnTableBarCommand(LOWORD(wParam))) return 0;
      if (LOWORD(wParam) == kUpdateCurrentRowCommand) {
        int g = -1, repeat = -1;
        if (table && table->GetSource() && table->GetSource()->GetCurrentCorrelation(g, repeat)) {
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
      break;
    default:
      break;
  }
  return CFcsView::WindowProc(message, wParam, lParam);
}

void CFcsCorrelationView::OnInitialUpdate() {
  CFcsView::OnInitialUpdate();
  if (m_table || !m_hWnd) return;
  CCreateContext context;
  context.m_pCurrentDoc = GetDocument();
  CView* pane = nullptr;
  if (!CreateResultTablePane(pane, this, &context)) {
    if (pane && !pane->GetSafeHwnd()) delete pane;
    return;
  }
  m_table = dynamic_cast<CFcsTableView*>(pane);
  if (m_table) {
    m_table->SetViewManager(GetViewManager());
    m_table->RebuildTable();
  }
  PlaceTable();
}

void CFcsCorrelationView::PlaceTable() {
  if (!m_table || !::IsWindow(m_table->GetSafeHwnd())) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int top = client.top + (client.bottom - client.top) / 2;
  ::MoveWindow(m_table->GetSafeHwnd(), client.left, top, client.right - client.left, client.bottom - top, TRUE);
}

int CFcsCorrelationView::OnMeasureProgress(IFcsJobStatus* job) {
  CFcsView::OnMeasureProgress(job);
  return m_table && ::IsWindow(m_table->GetSafeHwnd()) ? m_table->OnMeasureProgress(job) : 1;
}

void CFcsCorrelationView::UpdateDisplayMode() {
  if (m_table && ::IsWindow(m_table->GetSafeHwnd())) m_table->UpdateDisplayMode();
}

LRESULT CFcsCorrelationView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceTable();
  if (message == WM_DESTROY) m_table = nullptr;  // its window goes with this one
  return result;
}
