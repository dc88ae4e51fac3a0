#include "dataserver/databases/imagedb/DataBaseListView.h"

#include <algorithm>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/Controls.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace {

using I = CFastViewInformation;

// Column titles (string resources) in natural order.
const UINT kTitles[CDataBaseListView::kColumnCount] = {3769, 3744, 3770, 3743, 3779, 3766, 3777, 3778, 3774, 3773,
                                                       3771, 3742, 3768, 3758, 3772, 3776, 3775, 3767, 3780};
// Where a column's text comes from: a field (fieldName) or a description text.
struct Source {
  const char* field;
  int text;
};
const Source kSources[CDataBaseListView::kColumnCount] = {
    {"RecordingName", -1}, {"Description", -1}, {"Notes", -1}, {nullptr, I::kDate}, {nullptr, I::kScanMode},
    {nullptr, I::kDataDepth}, {nullptr, I::kStackSize1}, {nullptr, I::kStackSizeMicrons}, {nullptr, I::kPosition1},
    {nullptr, I::kPixelDistance1}, {nullptr, I::kObjective}, {nullptr, I::kBeamSplitterSummary},
    {nullptr, I::kLaserSummary}, {nullptr, I::kFilterSummary}, {nullptr, I::kPinholeSummary},
    {nullptr, I::kProcessingSummary}, {nullptr, I::kProcessedSize}, {nullptr, I::kStoredImagePath}, {"User", -1}};
constexpr long kVersionWithUser = 0x20003;
constexpr int kLineScroll = 10;
constexpr WORD kColumnMoveCursor = 1558;

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CDataBaseListView, CDatabaseRecordView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

int CDataBaseListView::Grid::IsRowSelected(int record) {
  CDatabaseDocument* doc = m_view->GetDatabaseDocument();
  return doc ? doc->IsRecordSelected(record) : 0;
}

int CDataBaseListView::Grid::SelectedCount() {
  CDatabaseDocument* doc = m_view->GetDatabaseDocument();
  return doc ? doc->GetSelectedCount() : 0;
}

CDataBaseListView::CDataBaseListView() : m_table(this) {}

CDataBaseListView::~CDataBaseListView() = default;

BOOL CDataBaseListView::AutoArrange() const {
  return m_document && m_document->GetHost() && m_document->GetHost()->IsListAutoArrange();
}

void CDataBaseListView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_dragDrop.Register(this);
  RemoveFrameMenu();
  if (m_table.GetColumnCount() == 0) FillRows();
  ApplyColumns();
  if (m_hWnd) {
    ::GetClientRect(m_hWnd, &m_area);
    ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
  }
  m_columnBarShown = m_rowBarShown = FALSE;
  LayoutWithBars();
}

void CDataBaseListView::RemoveFrameMenu() {
  // The window's commands are on its bars and its keys.
  CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr;
  HMENU menu = frame && frame->m_hWnd ? ::GetMenu(frame->m_hWnd) : nullptr;
  if (menu == nullptr) return;
  ::SetMenu(frame->m_hWnd, nullptr);
  // The frame would destroy its own menu again when it goes.
  if (frame->m_hMenuDefault == menu) frame->m_hMenuDefault = nullptr;
  ::DestroyMenu(menu);
}

void CDataBaseListView::Repaint() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CDataBaseListView::ApplyColumns() {
  CSafeString title;
  for (int c = 0; c < kColumnCount; ++c)
    if (!LoadModuleString(kTitles[c], title) || !m_table.Texts().SetAt(0, c, title)) {
      ReportMessage(kMsgLowOnMemory);
      return FALSE;
    }
  if (m_document == nullptr) return FALSE;
  m_table.Measure(TRUE);
  IDatabaseDocumentHost* host = m_document->GetHost();
  for (int c = 0; c < kColumnCount; ++c) m_table.SetColumnVisible(c, host ? host->IsListColumnShown(c) : TRUE);
  for (int p = 0; p < kColumnCount; ++p) {
    int column = host ? host->GetColumnDisplayOrder(p) : -1;
    m_table.SetDisplayEntry(p, column >= 0 && column < kColumnCount ? column : p);
  }
  if (AutoArrange()) {
    if (!m_table.AutoWidths(TRUE)) return FALSE;
  } else {
    for (int c = 0; c < kColumnCount; ++c) {
      int width = host ? host->GetListColumnWidth(c) : -1;
      m_table.SetColumnWidth(c, width < 0 ? 100 : width);
    }
  }
  LayoutWithBars();
  Repaint();
  return TRUE;
}

BOOL CDataBaseListView::FillRows() {
  if (!ApplyColumns()) return FALSE;
  m_table.Reset();
  m_rowIds.clear();
  int count = m_document ? m_document->GetRecordCount() : 0;
  BOOL ok = TRUE;
  for (int i = 1; ok && i <= count; ++i) {
    CFastViewInformation* description = nullptr;
    if (!m_document->MoveToRecord(i - 1) || (description = m_document->GetDescription()) == nullptr) {
      ok = FALSE;
      break;
    }
    m_rowIds.push_back(m_document->GetCurrentRecordId());
    for (int c = 0; c < kColumnCount; ++c) {
      CSafeString text;
      if (kSources[c].field) {
        bool user = c == kColumnCount - 1;
        if (!user || m_document->GetDatabaseVersion() > kVersionWithUser)
          m_document->GetFieldText(text, kSources[c].field, "");
      } else {
        text.Assign(description->GetText(static_cast<I::Text>(kSources[c].text)));
      }
      m_table.Texts().SetAt(i, c, text);
    }
  }
  if (m_document) m_document->MoveToRecord(m_document->GetShownRecord());
  return ApplyColumns() && ok;
}

BOOL CDataBaseListView::Refresh() {
  // The recording at the top as it was filled: the re-queried set may have other records at that index.
  long topId = -1;
  int top = m_table.GetFirstRow();
  if (top >= 0 && top < static_cast<int>(m_rowIds.size())) topId = m_rowIds[static_cast<size_t>(top)];
  m_table.Reset();
  BOOL ok = FillRows();
  if (topId != -1 && m_document) {
    int first = 0;
    for (int i = 0; i < m_document->GetRecordCount(); ++i) {
      if (!m_document->MoveToRecord(i)) break;
      long id = m_document->GetCurrentRecordId();
      if (id > topId) break;
      first = i;
    }
    m_document->MoveToRecord(m_document->GetShownRecord());
    m_table.SetFirstRow(first);
  }
  LayoutWithBars();
  Repaint();
  return ok;
}

void CDataBaseListView::SetCurrentRecord(int index) {
  m_table.SetFocusRow(index);
  LayoutWithBars();
  Repaint();
}

void CDataBaseListView::LayoutWithBars() {
  RECT area = m_area;
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  int records = m_table.GetRecordCount();
  bool columns = false, rows = false;
  m_table.ComputeLayout(area);
  if (m_table.GetTotalWidth() > area.right - area.left) {
    columns = true;
    if (m_table.GetRowsInView() < records + 1) {
      rows = true;
      area.right -= barWidth;
      area.bottom -= barHeight;
      m_table.ComputeLayout(area);
    } else {
      area.bottom -= barHeight;
      m_table.ComputeLayout(area);
      if (m_table.GetRowsInView() < records + 1) {
        rows = true;
        area.right -= barWidth;
        m_table.ComputeLayout(area);
      }
    }
  } else if (m_table.GetRowsInView() < records + 1) {
    rows = true;
    area.right -= barWidth;
    m_table.ComputeLayout(area);
    if (m_table.GetTotalWidth() > area.right - area.left) {
      columns = true;
      area.bottom -= barHeight;
      m_table.ComputeLayout(area);
    }
  }
  if (m_hWnd) {
    ::ShowScrollBar(m_hWnd, SB_HORZ, columns);
    ::ShowScrollBar(m_hWnd, SB_VERT, rows);
  }
  m_columnBarShown = columns, m_rowBarShown = rows;
  int width = area.right - area.left;
  if (m_table.GetTotalWidth() - m_table.GetOffset() < width) m_table.SetOffset(m_table.GetTotalWidth() - width);
  if ((m_table.GetRecordCount() - m_table.GetFirstRow()) < m_table.GetRowsPerPage())
    m_table.SetFirstRow(records + 1 - m_table.GetRowsPerPage());
  if (m_hWnd) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, records - 1);
    info.nPage = static_cast<UINT>(m_table.GetRowsPerPage());
    info.nPos = m_table.GetFirstRow();
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    info.nMax = m_table.GetTotalWidth() + width / 2;
    info.nPage = static_cast<UINT>(std::max(0, width));
    info.nPos = m_table.GetOffset();
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  }
}

void CDataBaseListView::OnSize(UINT, int cx, int cy) {
  if (m_inResize) return;
  m_inResize = TRUE;
  m_area = RECT{0, 0, cx + (m_rowBarShown ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                cy + (m_columnBarShown ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
  LayoutWithBars();
  m_inResize = FALSE;
}

void CDataBaseListView::OnDraw(CDC* dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  m_table.Draw(dc->GetSafeHdc(), client, TRUE);
}

void CDataBaseListView::OnVScroll(UINT code, UINT position, CWnd*) {
  int first = m_table.GetFirstRow(), page = m_table.GetRowsPerPage(), last = std::max(0, m_table.GetRecordCount() - 1);
  switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: first = static_cast<int>(position); break;
    default: return;
  }
  m_table.SetFirstRow(std::max(0, std::min(first, last)));
  if (m_hWnd) ::SetScrollPos(m_hWnd, SB_VERT, m_table.GetFirstRow(), TRUE);
  Repaint();
}

void CDataBaseListView::OnHScroll(UINT code, UINT position, CWnd*) {
  int width = m_area.right - m_area.left - (m_rowBarShown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  int offset = m_table.GetOffset(), top = m_table.GetTotalWidth() + width / 2;
  switch (code) {
    case SB_LINELEFT: offset -= kLineScroll; break;
    case SB_LINERIGHT: offset += kLineScroll; break;
    case SB_PAGELEFT: offset -= width; break;
    case SB_PAGERIGHT: offset += width; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: offset = static_cast<int>(position); break;
    default: return;
  }
  m_table.SetOffset(std::min(offset, top));
  if (m_hWnd) ::SetScrollPos(m_hWnd, SB_HORZ, m_table.GetOffset(), TRUE);
  Repaint();
}

void CDataBaseListView::DeselectAll() {
  if (m_document) m_document->ClearRecordSelected(-1);
}

void CDataBaseListView::SelectRange(int a, int b) {
  if (!m_document) return;
  for (int i = std::min(a, b); i <= std::max(a, b); ++i)
    if (!m_document->SetRecordSelected(i)) break;
}

void CDataBaseListView::MakeFocusCurrent() {
  if (m_document) m_document->SelectRecord(m_table.GetFocusRow());
}

void CDataBaseListView::ClickRow(int row, BOOL shift, BOOL control) {
  if (!m_document) return;
  if (!shift) {
    m_anchor = -1;
    if (!control) DeselectAll();
  } else if (m_anchor == -1) {
    m_anchor = m_table.GetFocusRow();
  }
  int before = m_table.GetFocusRow();
  m_table.SetFocusRow(row);
  bool changed = m_table.GetFocusRow() != before;
  m_addMode = FALSE;
  int focus = m_table.GetFocusRow();
  if (control) {
    if (m_anchor != -1)
      SelectRange(focus, m_anchor);
    else if (m_document->IsRecordSelected(focus))
      m_document->ClearRecordSelected(focus);
    else
      m_document->SetRecordSelected(focus);
  } else if (changed) {
    DeselectAll();
    if (m_anchor != -1) SelectRange(focus, m_anchor);
  }
  Repaint();
  if (changed) MakeFocusCurrent();
}

void CDataBaseListView::OnLButtonDown(UINT flags, CPoint point) {
  m_pressOnSelected = FALSE;
  if (m_table.BeginDrag(m_hWnd, point.x, point.y, AutoArrange()) || m_table.IsResizing() || m_table.GetMoveColumn()) {
    if (m_hWnd) ::SetCapture(m_hWnd);
    m_captured = TRUE;
    return;
  }
  int row = m_table.RowAt(point.x, point.y);
  if (row >= 0 && m_document) {
    row = std::min(row, m_table.GetRecordCount() - 1);
    if (m_document->IsRecordSelected(row))
      m_pressOnSelected = TRUE;
    else
      ClickRow(row, (flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0);
  }
  if (m_hWnd) ::SetCapture(m_hWnd);
  m_captured = TRUE;
}

void CDataBaseListView::OnMouseMove(UINT, CPoint point) {
  if (m_table.GetMoveColumn()) {
    if (HCURSOR move = ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kColumnMoveCursor))) ::SetCursor(move);
    return;
  }
  if (!AutoArrange() && m_table.TrackDrag(m_hWnd, point.x, point.y)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
  RECT client{};
  if (m_captured && m_hWnd && ::GetClientRect(m_hWnd, &client) &&
      (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom) &&
      !m_table.IsResizing()) {
    ::ReleaseCapture();
    m_captured = FALSE;
    m_pressOnSelected = FALSE;
    m_dragDrop.StartDrag(m_document);
  }
}

LRESULT CDataBaseListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Over a border and while a column is sized or moved the mouse move's
  // cursor stays; the class cursor would replace it on the next move.
  if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
    POINT at{};
    const bool overBorder = !AutoArrange() && ::GetCursorPos(&at) && ::ScreenToClient(m_hWnd, &at) &&
                            m_table.IsOverBorder(at.x);
    if (overBorder || m_table.IsResizing() || m_table.GetMoveColumn()) return TRUE;
  }
  return CDatabaseRecordView::WindowProc(message, wParam, lParam);
}

void CDataBaseListView::OnLButtonUp(UINT flags, CPoint point) {
  bool had = m_captured;
  if (m_hWnd) ::ReleaseCapture();
  m_captured = FALSE;
  if (!had) return;
  bool resizing = m_table.IsResizing() != 0, moving = m_table.GetMoveColumn() != 0;
  if ((resizing || moving) && m_table.EndDrag(m_hWnd, point.x)) {
    IDatabaseDocumentHost* host = m_document ? m_document->GetHost() : nullptr;
    if (host) {
      std::vector<int> order, widths;
      for (int p = 0; p < kColumnCount; ++p) order.push_back(m_table.GetDisplayEntry(p));
      for (int c = 0; c < kColumnCount; ++c) widths.push_back(m_table.GetColumnWidth(c));
      BOOL stored = host->SetColumnsDisplayOrder(order);
      stored = host->SetColumnsWidth(widths) || stored;
      if (stored) host->UpdateAllDatabaseViews();
    }
    Repaint();
    return;
  }
  if (m_pressOnSelected) {
    m_pressOnSelected = FALSE;
    int row = m_table.RowAt(point.x, point.y);
    if (row >= 0) ClickRow(std::min(row, m_table.GetRecordCount() - 1), (flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0);
  }
}

void CDataBaseListView::OnLButtonDblClk(UINT flags, CPoint point) {
  if ((flags & (MK_SHIFT | MK_CONTROL)) || !m_document) return;
  int row = m_table.RowAt(point.x, point.y);
  if (row < 0) return;
  row = std::min(row, m_table.GetRecordCount() - 1);
  if (row != m_table.GetFocusRow()) {
    m_table.SetFocusRow(row);
    DeselectAll();
  }
  m_document->LoadRecordAt(m_table.GetFocusRow(), FALSE);
  Repaint();
}

void CDataBaseListView::AfterFocusKey() {
  Repaint();
  MakeFocusCurrent();
  LayoutWithBars();
  if (m_anchor != -1) {
    if (!m_addMode) DeselectAll();
    SelectRange(m_table.GetFocusRow(), m_anchor);
    Repaint();
  }
}

void CDataBaseListView::OnKeyDown(UINT key, UINT, UINT) {
  BOOL shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
  if (PostDatabaseCommandKey(m_hWnd, key)) return;
  if (key == VK_F8 && shift) {
    m_addMode = !m_addMode;
    if (m_addMode && m_document) m_document->SetRecordSelected(m_table.GetFocusRow());
    Repaint();
    return;
  }
  if ((key == VK_RETURN || key == VK_SPACE)) {
    if (m_addMode && m_document) {
      int focus = m_table.GetFocusRow();
      if (m_document->IsRecordSelected(focus))
        m_document->ClearRecordSelected(focus);
      else
        m_document->SetRecordSelected(focus);
    }
    Repaint();
    return;
  }
  if (key == VK_LEFT || key == VK_RIGHT) {
    m_table.SetOffset(m_table.GetOffset() + (key == VK_LEFT ? -kLineScroll : kLineScroll));
    Repaint();
    LayoutWithBars();
    return;
  }
  bool navigation = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
  if (!navigation) return;
  if (!m_addMode) {
    if (!shift) {
      DeselectAll();
      m_anchor = -1;
    } else if (m_anchor == -1) {
      m_anchor = m_table.GetFocusRow();
    }
  }
  int focus = m_table.GetFocusRow(), page = std::max(1, m_table.GetRowsPerPage());
  int width = m_area.right - m_area.left;
  switch (key) {
    case VK_UP: m_table.SetFocusRow(focus - 1); break;
    case VK_DOWN: m_table.SetFocusRow(focus + 1); break;
    case VK_PRIOR:
      if (control) {
        m_table.SetOffset(m_table.GetOffset() - width);
      } else {
        m_table.SetFocusRow(focus - page);
      }
      break;
    case VK_NEXT:
      if (control)
        m_table.SetOffset(m_table.GetOffset() + width);
      else
        m_table.SetFocusRow(focus + page);
      break;
    case VK_HOME:
      if (control) m_table.SetFocusRow(0);
      else m_table.SetOffset(0);
      break;
    case VK_END:
      if (control) m_table.SetFocusRow(m_table.GetRecordCount() - 1);
      else m_table.SetOffset(m_table.GetTotalWidth());
      break;
  }
  AfterFocusKey();
}

