// The dye tree control's cell metrics, painting and scroll bars.
#include <algorithm>
#include <climits>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/databases/KqvDyeTreeControl.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"

namespace {

// Measuring and drawing both use this face and size, so the boxes computed by TextWidth fit the
// text that Paint draws.
constexpr char kFontFace[] = "MS Sans Serif";
constexpr int kFontSize = 8;
constexpr int kLeftMargin = 4;
constexpr COLORREF kLineColor = RGB(127, 127, 127);

// The control's bitmaps for one paint, deleted at its end.
class Bitmaps {
 public:
  Bitmaps() {
    // One handle is stored per id in kIds order, a failed load as null; Get relies on equal
    // indexes in both arrays and Complete looks for the nulls.
    for (UINT id : kIds) handles_.push_back(LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(id)));
  }
  ~Bitmaps() {
    for (HBITMAP bitmap : handles_)
      if (bitmap) ::DeleteObject(bitmap);
  }
  Bitmaps(const Bitmaps&) = delete;
  Bitmaps& operator=(const Bitmaps&) = delete;
  bool Complete() const { return std::find(handles_.begin(), handles_.end(), nullptr) == handles_.end(); }
  HBITMAP Get(UINT id) const {
    for (size_t i = 0; i < std::size(kIds); ++i)
      if (kIds[i] == id) return handles_[i];
    return nullptr;
  }

 private:
  static constexpr UINT kIds[] = {kBitmapDye,          kBitmapFolderClosed, kBitmapDyeGreyed,
                                  kBitmapFolderOpen,   kBitmapMinus,        kBitmapPlus,
                                  kBitmapFolderClosedGreyed, kBitmapFolderOpenGreyed, kBitmapDatabase};
  std::vector<HBITMAP> handles_;
};

// For a dye the expanded flag is not looked at; for a folder it picks the open or closed picture
// before greyed picks the variant.
UINT SymbolOf(const CDyeTreeNode& node) {
  if (node.isDye) return node.greyed ? kBitmapDyeGreyed : kBitmapDye;
  if (node.expanded) return node.greyed ? kBitmapFolderOpenGreyed : kBitmapFolderOpen;
  return node.greyed ? kBitmapFolderClosedGreyed : kBitmapFolderClosed;
}

// Every second pixel along the longer direction.
void DottedLine(HDC dc, int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  // Zero steps means both ends coincide: one pixel is set and the divisions below are skipped.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  // From (10,0) to (10,5) there are 5 steps, so the pixels at y 0, 2 and 4 are set; the end point
  // itself is hit only when the step count is even.
  for (int i = 0; i <= steps; i += 2) {
    const int x = steps ? x1 + dx * i / steps : x1;
    const int y = steps ? y1 + dy * i / steps : y1;
    ::SetPixel(dc, x, y, kLineColor);
  }
}

int CentreX(const RECT& r) { return (r.left + r.right) / 2; }
int CentreY(const RECT& r) { return (r.top + r.bottom) / 2; }

// Whether a node has a sibling after it in the drawing order (sub-folders
// first, then dyes).
bool HasLaterSibling(const CDyeTreeNode* node) {
  const CDyeTreeNode* parent = node->parent;
  if (!parent) return false;
  // The flag survives the change of pass, so the last sub-folder still counts as having a later
  // sibling when its parent also holds a dye.
  bool after = false;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < parent->GetChildCount(); ++i) {
      const CDyeTreeNode* child = parent->GetChild(i);
      // Pass 0 skips the dyes and pass 1 skips the folders.
      if ((pass == 0) != !child->isDye) continue;
      if (after) return true;
      if (child == node) after = true;
    }
  return false;
}

}  // namespace

// Loads and measures the bitmaps anew on each call and takes the largest width and height among
// them and the letter C. On FALSE the metrics may be partly filled, so callers must not use them.
BOOL CKqvDyeTreeControl::GetMetrics(Metrics& metrics) {
  metrics = Metrics{};
  for (UINT id : {kBitmapDye, kBitmapFolderClosed, kBitmapFolderOpen, kBitmapPlus, kBitmapMinus}) {
    RECT r{};
    HBITMAP bitmap = LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(id));
    const BOOL measured = bitmap && GetBitmapRect(bitmap, &r);
    if (bitmap) ::DeleteObject(bitmap);
    if (!measured) return FALSE;
    metrics.width = std::max<int>(metrics.width, r.right - r.left);
    metrics.height = std::max<int>(metrics.height, r.bottom - r.top);
  }
  RECT c{};
  if (!MeasureTextInWindow("C", this, &c, kFontFace, kFontSize)) return FALSE;
  metrics.width = std::max<int>(metrics.width, c.right - c.left);
  metrics.height = std::max<int>(metrics.height, c.bottom - c.top);
  // Adds 2 or 3 pixels so that the row height is even: a height of 16 gives 18, one of 13 gives
  // 16. The cell width grows by the same amount.
  metrics.rowHeight = (metrics.height + 3) & ~1;
  metrics.cellWidth = metrics.width + (metrics.rowHeight - metrics.height);
  return TRUE;
}

int CKqvDyeTreeControl::RowHeight() {
  Metrics metrics;
  // 0 stands for failed metrics; OnSize tests for it before it divides.
  return GetMetrics(metrics) ? metrics.rowHeight : 0;
}

int CKqvDyeTreeControl::CellWidth() {
  Metrics metrics;
  return GetMetrics(metrics) ? metrics.cellWidth : 0;
}

CKqvDyeTreeControl::Cells CKqvDyeTreeControl::CellsOf(const Metrics& metrics, int depth, int top) {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  // With a cell width of 18 and no scrolling, the root (depth 0) has its symbol at 4 to 22 and its
  // expander cell left of the margin. A node at depth 1 has its expander at 4 to 22, so a child's
  // expander column lies under its parent's symbol, which is what lets Paint join the lines.
  const int left = client.left + kLeftMargin + (depth - 1) * metrics.cellWidth - m_horizontalOffset;
  const int bottom = top + metrics.rowHeight;
  Cells cells;
  cells.expander = RECT{left, top, left + metrics.cellWidth, bottom};
  cells.symbol = RECT{left + metrics.cellWidth, top, left + 2 * metrics.cellWidth, bottom};
  const int indent = (depth - 1) * metrics.cellWidth - m_horizontalOffset;
  cells.text = RECT{cells.symbol.right, top, client.right + indent, bottom};
  return cells;
}

int CKqvDyeTreeControl::TextWidth(const char* text) {
  if (!text || !*text) return 0;
  RECT r{};
  return MeasureTextInWindow(text, this, &r, kFontFace, kFontSize) ? r.right - r.left : 0;
}

CDyeTreeNode* CKqvDyeTreeControl::HitTest(CPoint point, int& part) {
  part = -1;
  Metrics metrics;
  CDyeTreeIterator rows;
  // Uses the same iterator, metrics and CellsOf as Paint, so a click meets what was drawn. Change
  // the row arithmetic in both places together.
  if (!GetMetrics(metrics) || metrics.rowHeight <= 0 || !rows.BeginVisible(&m_root)) return nullptr;
  int row = 0;
  for (CDyeTreeNode* node = rows.Next(); node; node = rows.Next(), ++row) {
    // Rows above the top one must still be stepped through, because the iterator supplies the
    // depth and the row number is counted here.
    if (row < m_topRow) continue;
    // Lets one row beyond the full page through, the one that may be cut off at the bottom edge.
    if (row > m_topRow + m_rowsPerPage) break;
    const Cells cells = CellsOf(metrics, rows.GetDepth(), (row - m_topRow) * metrics.rowHeight);
    // The root and dyes have no expander, so a click in that column of their row matches nothing
    // and leaves part at -1.
    if (!node->isDye && node->parent && ::PtInRect(&cells.expander, point)) {
      part = kHitExpander;
      return node;
    }
    if (::PtInRect(&cells.symbol, point)) {
      part = kHitSymbol;
      return node;
    }
    if (::PtInRect(&cells.text, point)) {
      part = kHitText;
      return node;
    }
  }
  return nullptr;
}

// Reports the background as erased, so the window does not flicker; Paint fills it in the memory
// bitmap instead.
BOOL CKqvDyeTreeControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CKqvDyeTreeControl::OnPaint() {
  PAINTSTRUCT ps;
  HDC window = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // A client area without width or height gets no memory DC, and the steps below are then skipped,
  // but BeginPaint is still matched by EndPaint.
  HDC memory = window && width > 0 && height > 0 ? ::CreateCompatibleDC(window) : nullptr;
  HBITMAP canvas = memory ? ::CreateCompatibleBitmap(window, width, height) : nullptr;
  if (canvas) {
    HGDIOBJ old = ::SelectObject(memory, canvas);
    Paint(memory, client);
    ::BitBlt(window, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
  }
  // The canvas has been deselected above by restoring the old bitmap; GDI does not delete a bitmap
  // that is selected into a DC.
  if (canvas) ::DeleteObject(canvas);
  if (memory) ::DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

void CKqvDyeTreeControl::Paint(HDC dc, const RECT& client) {
  Bitmaps bitmaps;
  Metrics metrics;
  CDyeTreeIterator rows;
  if (!bitmaps.Complete() || !GetMetrics(metrics) || !rows.BeginVisible(&m_root)) return;
  FillRectFast(dc, client, ::GetSysColor(COLOR_WINDOW));
  const bool anySelected = HasSelection();
  // Entry d - 1 holds the y at which the vertical line to the next node of depth d starts.
  // Starting at client.top makes the line come in from the top edge when the parent or previous
  // sibling is scrolled out of view.
  std::vector<int> lastY(static_cast<size_t>(m_root.Depth()) + 2, client.top);
  int row = 0;
  CDyeTreeNode* node = rows.Next();
  for (; node; node = rows.Next(), ++row) {
    if (row < m_topRow) continue;
    if (row > m_topRow + m_rowsPerPage) break;
    const int depth = rows.GetDepth();
    const Cells cells = CellsOf(metrics, depth, client.top + (row - m_topRow) * metrics.rowHeight);
    if (depth == 0) {
      DrawBitmapCentered(dc, bitmaps.Get(kBitmapDatabase), cells.symbol, kNoColor);
    } else {
      const int x = CentreX(cells.expander), y = CentreY(cells.expander);
      // First the vertical piece from the previous sibling or parent, then the horizontal piece to
      // the symbol. The box and the symbol are drawn afterwards and cover the line ends.
      DottedLine(dc, x, lastY[depth - 1], x, y);
      lastY[depth - 1] = y;
      DottedLine(dc, x, y, CentreX(cells.symbol), y);
      if (!node->isDye && node->GetChildCount() > 0) {
        HBITMAP box = bitmaps.Get(node->expanded ? kBitmapMinus : kBitmapPlus);
        DrawBitmapCentered(dc, box, cells.expander, kNoColor);
        // The line to the next sibling starts below the box, not across it.
        RECT size{};
        // For a box 9 pixels high centred at y 50 this gives 50 - 4 + 9 = 55, the first pixel
        // below it.
        if (GetBitmapRect(box, &size)) lastY[depth - 1] = y - size.bottom / 2 + size.bottom;
      }
      // The stub leads from the symbol's centre down to the row's end, where the first child's
      // line takes over through lastY[depth].
      if (!node->isDye && node->expanded) {
        DottedLine(dc, CentreX(cells.symbol), CentreY(cells.symbol), CentreX(cells.symbol), cells.symbol.bottom);
        lastY[depth] = cells.symbol.bottom;
      }
      DrawBitmapCentered(dc, bitmaps.Get(SymbolOf(*node)), cells.symbol, kNoColor);
    }
    // The root draws no stub; its children's line simply starts under its symbol.
    if (depth == 0 && node->expanded) lastY[0] = cells.symbol.bottom;
    if (!node->name.IsEmpty()) {
      COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), back = ::GetSysColor(COLOR_WINDOW);
      // Grey wins over selection. The current node is highlighted only while nothing is selected;
      // otherwise it shows just the focus rectangle.
      if (node->greyed) {
        text = ::GetSysColor(COLOR_GRAYTEXT);
      } else if (node->selected || node->IsInsideSelected() || (node == m_pCurrent && !anySelected)) {
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = ::GetSysColor(COLOR_HIGHLIGHT);
      }
      // The 4 extra pixels leave 2 on each side of the centred text.
      RECT box{cells.text.left, cells.text.top, cells.text.left + TextWidth(node->name) + 4, cells.text.bottom};
      DrawTextWithFontName(m_hWnd, dc, node->name, &box, kFontFace, kFontSize, DT_CENTER, text, back, 0);
      if (node == m_pCurrent) ::DrawFocusRect(dc, &box);
    }
  }
  // Lines of subtrees that go on below the drawn rows reach the bottom edge.
  if (node) {
    const int depth = rows.GetDepth();
    const CDyeTreeNode* chain = node;
    for (int level = depth; level >= 1 && chain; --level, chain = chain->parent) {
      // The undrawn node itself still needs its line at its own depth. Its ancestors precede it in
      // the walk, so their column continues only if another sibling follows them.
      if (level != depth && !HasLaterSibling(chain)) continue;
      const Cells cells = CellsOf(metrics, level, client.top);
      DottedLine(dc, CentreX(cells.expander), lastY[level - 1], CentreX(cells.expander), client.bottom);
    }
  }
}

BOOL CKqvDyeTreeControl::UpdateScrollBars() {
  if (!m_hWnd) return TRUE;
  const int count = GetVisibleRowCount();
  // With 20 rows and 8 per page, a top row of 15 becomes 12; with 5 rows the result is -3, which
  // the next line raises to 0.
  if (m_topRow + m_rowsPerPage > count) m_topRow = count - m_rowsPerPage;
  if (m_topRow < 0) m_topRow = 0;
  SCROLLINFO vertical{};
  vertical.cbSize = sizeof vertical;
  vertical.fMask = SIF_ALL;
  vertical.nMin = 0;
  // The scroll bar's maximum is inclusive, hence the last row's index and not the count.
  vertical.nMax = count > 0 ? count - 1 : 0;
  vertical.nPage = static_cast<UINT>(m_rowsPerPage);
  vertical.nPos = m_topRow;
  ::SetScrollInfo(m_hWnd, SB_VERT, &vertical, TRUE);

  Metrics metrics;
  if (!GetMetrics(metrics)) return TRUE;
  const int expanderLeft = kLeftMargin;
  // Right edge of a symbol at depth 1, as CellsOf places it without scrolling; the loop adds one
  // cell width per further depth. With a cell width of 18, a name 50 wide at depth 2 ends at 4 +
  // 36 + 18 + 50 = 108.
  const int symbolRight = expanderLeft + 2 * metrics.cellWidth;
  int widest = 0;
  CDyeTreeIterator all;
  if (!all.BeginAll(&m_root)) return FALSE;
  for (CDyeTreeNode* node = all.Next(); node; node = all.Next())
    widest = std::max(widest, symbolRight + metrics.cellWidth * (all.GetDepth() - 1) + TextWidth(node->name));
  RECT client{};
  GetClientRect(&client);
  const int range = widest + 8 - expanderLeft;
  const int clientWidth = client.right - client.left;
  // Pulls the offset back when the window has grown or the content has shrunk; a window wider than
  // the content gives a negative value, which becomes 0.
  if (range - clientWidth < m_horizontalOffset) m_horizontalOffset = range - clientWidth;
  if (m_horizontalOffset < 0) m_horizontalOffset = 0;
  SCROLLINFO horizontal{};
  horizontal.cbSize = sizeof horizontal;
  horizontal.fMask = SIF_ALL;
  horizontal.nMin = 0;
  horizontal.nMax = range;
  horizontal.nPage = static_cast<UINT>(std::max(clientWidth, 0));
  horizontal.nPos = m_horizontalOffset;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &horizontal, TRUE);
  return TRUE;
}

namespace {

// The new position of a scroll code, clamped to the bar; the old one when the code keeps it.
int ScrolledPosition(HWND hwnd, int bar, UINT code, UINT track) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(hwnd, bar, &info);
  const int page = static_cast<int>(info.nPage);
  // 64 bits, so that adding a page to a large position cannot overflow.
  long long position = info.nPos;
  switch (code) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK: position = static_cast<int>(track); break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = INT_MAX; break;
    // Other codes, such as the end of a scroll, keep the present position.
    default: break;
  }
  // With a maximum of 19 and a page of 8 the highest position is 12, the same limit
  // UpdateScrollBars sets for the top row.
  const long long highest = static_cast<long long>(info.nMax) - page + 1;
  position = std::min(position, highest);
  // The lower limit is applied last, so a page larger than the range ends at the minimum and not
  // at a negative position.
  position = std::max<long long>(position, info.nMin);
  return static_cast<int>(position);
}

}  // namespace

void CKqvDyeTreeControl::ScrollUpDown(UINT code, UINT position) {
  const int next = ScrolledPosition(m_hWnd, SB_VERT, code, position);
  // Without a change there is nothing to repaint, for instance when scrolling on at the end of the
  // bar.
  if (next == m_topRow) return;
  m_topRow = next;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // Sets the position alone; range and page stay as UpdateScrollBars left them.
  info.fMask = SIF_POS;
  info.nPos = next;
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  Invalidate(FALSE);
}

void CKqvDyeTreeControl::ScrollLeftRight(UINT code, UINT position) {
  const int next = ScrolledPosition(m_hWnd, SB_HORZ, code, position);
  if (next == m_horizontalOffset) return;
  // Counted in pixels, so a line step moves the picture by one pixel here but by one row in
  // ScrollUpDown.
  m_horizontalOffset = next;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = next;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  Invalidate(FALSE);
}

void CKqvDyeTreeControl::OnVScroll(UINT code, UINT position, CWnd*) { ScrollUpDown(code, position); }

void CKqvDyeTreeControl::OnHScroll(UINT code, UINT position, CWnd*) { ScrollLeftRight(code, position); }

void CKqvDyeTreeControl::OnSize(UINT, int, int cy) {
  const int rowHeight = RowHeight();
  // Counts full rows only: a height of 100 with rows of 18 gives 5, and Paint draws the cut-off
  // sixth as well. It must be set before UpdateScrollBars, which uses it as the page size; failed
  // metrics keep the old value.
  if (rowHeight > 0) m_rowsPerPage = cy / rowHeight;
  Notify(kDyeTreeChanged);
  UpdateScrollBars();
}
