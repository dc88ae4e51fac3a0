/*
 * Shows a measurement table in a child window and turns resize, scroll, mouse and export requests
 * into calls on the painter, which holds widths, offsets and selection. LayoutAndUpdateScrollBar
 * lays the table out, decides on the column bar and then sets the bars from the painter. Scrolling
 * runs the other way: the new position goes to the painter, then to the bar, and the window is
 * invalidated. Copying and saving take the text between BeginUpdate and EndUpdate and then work on
 * that copy. UpdateColumnScrollBar and ColumnWidthsChanged use the painter unchecked, so their
 * callers test it first.
 */
#include "dataserver/views/analysis/MeasurementTableView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "platform/afx/Dc.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/LastError.h"
#include "platform/base/Module.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNAMIC(CMeasurementTableView, CRecordingView)

namespace {

// A file that cannot be made is reported as the file mapping reports it.
constexpr DWORD kMsgCannotOpenFile = 0x13100CA5u;  // "%s\nCan not open file." and the system's text
constexpr WORD kColumnMoveCursor = 1558;
constexpr char kTextFilter[] = "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The table's text (with its zero), or empty after FormatAsText failed.
bool TableText(const CMeasurementTablePainter* painter, std::string* out) {
  char* text = nullptr;
  if (!painter || !painter->FormatAsText(&text)) return false;
  // The zero counts towards the string's size, so text.size() is the byte count for both the
  // clipboard block and the file: "ab" gives 3.
  out->assign(text, std::strlen(text) + 1);
  StrFree(&text);
  return true;
}

}  // namespace

CMeasurementTableView::CMeasurementTableView() = default;
CMeasurementTableView::~CMeasurementTableView() = default;

// The previous painter is destroyed here, so a pointer taken earlier from GetPainter must not be
// used after this call.
void CMeasurementTableView::SetPainter(std::unique_ptr<CMeasurementTablePainter> painter) {
  m_painter = std::move(painter);
}

RECT CMeasurementTableView::TableArea() const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  if (m_columnBar && ::IsWindowVisible(m_columnBar)) {
    RECT bar{};
    ::GetWindowRect(m_columnBar, &bar);
    // Only the bottom moves: a client 300 high with a bar 17 high leaves 283. The max keeps a pane
    // lower than the bar at height 0 instead of a negative one.
    client.bottom = std::max<LONG>(client.top, client.bottom - (bar.bottom - bar.top));
  }
  return client;
}

// Expects the painter to be laid out to the whole client area already, since the pane width
// compared here comes from that layout.
void CMeasurementTableView::UpdateColumnScrollBar(const RECT& client, BOOL redraw) {
  // The widths depend on the pane's width only, so the bar's height does
  // not change whether it is needed.
  const bool wider = m_painter->GetTotalWidth() > m_painter->GetPaneWidth();
  const int height = ::GetSystemMetrics(SM_CYHSCROLL);
  // The bar is created once, on first need, and afterwards only shown or hidden. It starts with no
  // size because MoveWindow places it below.
  if (wider && !m_columnBar)
    m_columnBar = ::CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, m_hWnd, nullptr, nullptr, nullptr);
  if (!m_columnBar) return;
  if (!wider) {
    ::ShowWindow(m_columnBar, SW_HIDE);
    // With the bar hidden, the caller's layout to the whole client area still fits, so no second
    // one is needed here.
    return;
  }
  ::MoveWindow(m_columnBar, 0, std::max<LONG>(0, client.bottom - height), client.right, height, redraw);
  ::ShowWindow(m_columnBar, SW_SHOW);
  // The layout comes before the sync, so that the scroll info read from the painter belongs to the
  // reduced area.
  m_painter->Layout(RECT{0, 0, client.right, std::max<LONG>(0, client.bottom - height)}, TRUE);
  SyncColumnScrollBar(redraw);
}

void CMeasurementTableView::ColumnWidthsChanged() {
  // The widths stay as the user made them: the bar follows them without a new layout.
  const bool wider = m_painter->GetTotalWidth() > m_painter->GetPaneWidth();
  if (wider && !m_columnBar) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int height = ::GetSystemMetrics(SM_CYHSCROLL);
    // Created at its final place and size, because no MoveWindow follows on this path.
    m_columnBar = ::CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_HORZ, 0, std::max<LONG>(0, client.bottom - height),
                                    client.right, height, m_hWnd, nullptr, nullptr, nullptr);
  }
  if (!m_columnBar) return;
  ::ShowWindow(m_columnBar, wider ? SW_SHOW : SW_HIDE);
  SyncColumnScrollBar(TRUE);
}

void CMeasurementTableView::SyncColumnScrollBar(BOOL redraw) {
  if (!m_painter || !m_columnBar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  m_painter->GetHorizontalScrollInfo(&info);
  // Set after the painter has filled the structure, so range, page and position all reach the bar
  // whatever mask the painter left.
  info.fMask = SIF_ALL;
  ::SetScrollInfo(m_columnBar, SB_CTL, &info, redraw);
}

BOOL CMeasurementTableView::LayoutAndUpdateScrollBar(BOOL redraw) {
  if (!m_painter || !m_hWnd) return FALSE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The first pass over the whole client area yields the widths that decide whether the column bar
  // is needed. The second pass below uses the area that remains once that is settled.
  BOOL laid = m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE);
  if (laid) {
    UpdateColumnScrollBar(client, redraw);
    const RECT area = TableArea();
    laid = m_painter->Layout(RECT{0, 0, area.right, area.bottom}, TRUE);
  }
  // The structure starts from the bar's present values, so a field the painter does not write
  // keeps its current setting.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  m_painter->GetScrollInfo(&info);
  // SIF_DISABLENOSCROLL greys the bar when all rows fit instead of removing it. A bar that came
  // and went would change the client width and so outdate the layout just made.
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, redraw);
  return laid;
}

BOOL CMeasurementTableView::GetTableExtent(RECT* rect) const {
  if (!rect) return FALSE;
  *rect = RECT{};
  if (!m_painter) return FALSE;
  // The extent is measured on a screen context, so this also works before the pane has a window.
  HDC screen = ::GetDC(nullptr);
  const BOOL ok = m_painter->GetExtent(screen, rect);
  if (screen) ::ReleaseDC(nullptr, screen);
  return ok;
}

bool CMeasurementTableView::TableTextUnderUpdate(std::string* out) {
  // The recording's update lock: the text is taken while no job changes what the table shows.
  BeginUpdate();
  // The result is held in a local so that EndUpdate also runs when no text could be taken.
  const bool taken = TableText(m_painter.get(), out);
  EndUpdate();
  return taken;
}

// The block belongs to this method until SetClipboardData succeeds; from then on the system owns
// it and it must not be freed or written here.
BOOL CMeasurementTableView::CopyTable() {
  std::string text;
  if (!TableTextUnderUpdate(&text)) return FALSE;
  // The clipboard needs movable memory, hence the lock and unlock around the copy.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size());
  void* bytes = block ? GlobalLock(block) : nullptr;
  if (!bytes) {
    // A block that cannot be had is reported, not passed over in silence.
    if (block) GlobalFree(block);
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  std::memcpy(bytes, text.data(), text.size());
  GlobalUnlock(block);
  BOOL handed = FALSE;
  if (::OpenClipboard(m_hWnd)) {
    // EmptyClipboard has to come first: it makes this window the clipboard's owner and drops the
    // old formats, which would otherwise stay beside the new text.
    handed = ::EmptyClipboard() && ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
  }
  // Reached with a false result when the clipboard could not be opened, emptied or filled; in each
  // case the block is still ours to free.
  if (!handed) {
    GlobalFree(block);
    ReportMessage(kMsgLowOnMemory);
  }
  return handed;
}

BOOL CMeasurementTableView::SaveTable() {
  std::string text;
  // Taking the text first means no dialog appears when there is no table to save. SaveTableTo
  // takes it again, so the file holds the table as it stands after the dialog closes.
  if (!TableTextUnderUpdate(&text)) return FALSE;
  // The data server's file dialog: centred, the other windows disabled while it runs.
  CImageFileDialog dialog(FALSE, ".txt", ".txt", OFN_HIDEREADONLY, kTextFilter, m_hWnd);
  if (dialog.DoModal() != IDOK) return FALSE;
  return SaveTableTo(dialog.GetPathName().c_str());
}

BOOL CMeasurementTableView::SaveTableTo(const char* path) {
  std::string text;
  if (!path || !TableTextUnderUpdate(&text)) return FALSE;
  std::string posix;
  if (!yrel::platform::ToPosixPath(path, posix)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The text and its terminating zero, written beside the target and renamed over it.
  if (!yrel::platform::WriteFileAtomically(posix, text.data(), text.size())) {
    // The cause of a failed write is in errno, while system message texts go by the last-error
    // value. It is carried over at once, before another call can change errno.
    yrel::platform::SetLastErrorFromErrno();
    ReportMessage(kMsgCannotOpenFile, path);
    return FALSE;
  }
  return TRUE;
}

// To be called before the painter is replaced; without a painter `had` stays false and
// LayoutKeepingTopRow restores nothing.
CMeasurementTableView::ScrollState CMeasurementTableView::GetScrollState() const {
  ScrollState state;
  if (m_painter) state = {true, m_painter->GetFirstRow(), m_painter->GetEndRow(), m_painter->GetTopRow()};
  return state;
}

void CMeasurementTableView::LayoutKeepingTopRow(const ScrollState& old) {
  if (!m_painter || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // With an old range of 0 to 40 and top row 12, a new table of the same range gets row 12 back,
  // while one ending at 41 keeps the top row it has after Layout. The scroll bars are not set
  // here.
  if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE) && old.had &&
      m_painter->GetFirstRow() == old.first && m_painter->GetEndRow() == old.end)
    m_painter->SetTopRow(old.top);
}

// The caller gives up axis and series whatever the result and must not delete them afterwards.
// Either may be null: the other is then deleted and FALSE returned. AddColumn gets the address of
// the series pointer, so the delete acts on whatever value it left there.
BOOL CMeasurementTableView::AddColumnOrDelete(CMeasurementTablePainter* painter, CDiagramAxis* axis,
                                              CDiagramSeries* series, BOOL silent) {
  if (painter && axis && series && painter->AddColumn(&series, axis, silent)) return TRUE;
  delete axis;
  delete series;
  return FALSE;
}

void CMeasurementTableView::PaintTable(HDC dc) {
  if (!m_painter || !dc) return;
  // The same area as in the layout, so the table is not drawn under the column bar.
  const RECT area = TableArea();
  m_painter->Paint(dc, RECT{0, 0, area.right, area.bottom}, TRUE);
}

void CMeasurementTableView::OnDraw(CDC* dc) {
  if (!dc) return;
  if (m_painter) {
    PaintTable(dc->GetSafeHdc());
    return;
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

BOOL CMeasurementTableView::NextScrollPosition(int code, int thumb, int* position) const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  int at = info.nPos;
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    // Line and page steps stop at the ends of the range: with a range of 0 to 99 and a page of 20,
    // a page down from 90 gives 99, not 110.
    case SB_LINEUP: at = std::max(info.nMin, at - 1); break;
    case SB_LINEDOWN: at = std::min(info.nMax, at + 1); break;
    case SB_PAGEUP: at = std::max(info.nMin, at - page); break;
    case SB_PAGEDOWN: at = std::min(info.nMax, at + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = thumb; break;
    // Codes such as SB_ENDSCROLL end here with *position untouched, so the caller neither scrolls
    // nor repaints.
    default: return FALSE;
  }
  *position = at;
  return TRUE;
}

void CMeasurementTableView::OnHorizontalScroll(int code, int thumb) {
  if (!m_painter || !m_columnBar) return;
  // Offsets are in pixels and a page is one pane width: from offset 25 in a pane 400 wide, a line
  // right asks for 35 and a page right for 425.
  const int at = m_painter->GetLeftOffset(), page = m_painter->GetPaneWidth();
  int next = at;
  switch (code) {
    case SB_LINELEFT: next = at - kColumnLineStep; break;
    case SB_LINERIGHT: next = at + kColumnLineStep; break;
    case SB_PAGELEFT: next = at - page; break;
    case SB_PAGERIGHT: next = at + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    case SB_LEFT: next = 0; break;
    // The whole width lies beyond the last useful offset. The painter brings it back, which is why
    // the bar is set from the offset read afterwards and not from `next`.
    case SB_RIGHT: next = m_painter->GetTotalWidth(); break;
    default: return;
  }
  // The painter holds the offset within the table.
  m_painter->SetLeftOffset(next);
  ::SetScrollPos(m_columnBar, SB_CTL, m_painter->GetLeftOffset(), TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CMeasurementTableView::OnVerticalScroll(int code, int thumb) {
  int position = 0;
  if (!m_painter || !NextScrollPosition(code, thumb, &position)) return;
  m_painter->SetTopRow(position);
  ::SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CMeasurementTableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: while the mouse is captured it may be left of or above the pane, and
  // 0xFFFB must read as -5. The values mean a position only for mouse messages.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_SIZE:
      if (m_painter) LayoutAndUpdateScrollBar(TRUE);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so no separate fill comes before each paint and makes
      // the table flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      if (m_painter) {
        BeginUpdate();
        PaintTable(dc);
        EndUpdate();
      } else ::FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_VSCROLL:
      OnVerticalScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    case WM_HSCROLL:
      // Messages from another control or a window's own bar carry a different handle or none and
      // go on to the base class.
      if (m_columnBar && reinterpret_cast<HWND>(lParam) == m_columnBar) {
        OnHorizontalScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && m_painter) {
        // For this message lParam holds a hit-test code and a message number, not a position, so
        // the cursor is asked for and converted to client coordinates.
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(m_hWnd, &at);
        // Over a border the sizing cursor; over the titles the cursor the
        // last move chose stays (the column-move cursor while one is held).
        switch (m_painter->HitTest(at.x, at.y)) {
          case CMeasurementTablePainter::kBorderZone:
            ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
            return TRUE;
          case CMeasurementTablePainter::kHeaderZone:
            // TRUE ends the cursor handling; the default handling would put the class cursor back
            // over the one chosen in WM_MOUSEMOVE.
            return TRUE;
          default:
            break;
        }
      }
      break;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_painter) return result;
      // The selection is compared before and after the press, so a click that leaves it alone
      // costs no repaint.
      const int selected = m_painter->GetSelectedRow();
      // With the capture, a drag still gets its moves and its button release when the mouse leaves
      // the pane.
      if (m_painter->Press(m_hWnd, x, y)) ::SetCapture(m_hWnd);
      if (m_painter->GetSelectedRow() != selected) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_painter) return result;
      const bool held = (wParam & MK_LBUTTON) != 0;
      if (held) m_painter->Drag(m_hWnd, x, y);
      const int zone = m_painter->HitTest(x, y);
      if (zone == CMeasurementTablePainter::kBorderZone) ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
      else if (held && zone == CMeasurementTablePainter::kHeaderZone)
        if (HCURSOR move = ::LoadCursorA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(kColumnMoveCursor))) ::SetCursor(move);
      return result;
    }
    case WM_LBUTTONUP: {
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_painter && m_painter->Release(m_hWnd, x, y)) {
        // The bar is settled before the repaint because its visibility decides the area TableArea
        // returns for painting.
        ColumnWidthsChanged();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
      return result;
    }
    case WM_LBUTTONDBLCLK: {
      // Only a pane without a painter passes the double click to the base class.
      if (!m_painter) break;
      const int selected = m_painter->GetSelectedRow();
      if (m_painter->DoubleClick(m_hWnd, x, y)) {
        // The fitted column may make the table wider or narrower than the pane.
        ColumnWidthsChanged();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      } else if (m_painter->GetSelectedRow() != selected) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    }
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
