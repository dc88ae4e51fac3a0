/*
 * Lays out, draws and drags the panes of a split view by walking one recursive tree. Calls that
 * take a path descend to a node or its pane entry and change stored state without moving windows;
 * MoveWindows and DrawSplitters later turn that state into rectangles through GetChildRect. For a
 * drag, HitTestSplitter returns the node that names the bar, GetTrackRect and InvertTrackRect
 * serve the tracking bar, and ApplySplitterDrag rewrites the weights, which the next MoveWindows
 * applies.
 */
#include "dataserver/display/PaneLayout.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kMsgBadPanePath = 3282;  // "Internal program error, building splitter windows."

// The caller must pass at least as many int indices as its depth says, and keeps va_start and
// va_end to itself.
std::vector<int> ReadPath(int depth, va_list args) {
  std::vector<int> path;
  for (int i = 0; i < depth; ++i) path.push_back(va_arg(args, int));
  return path;
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

int CPaneLayout::ReportBadPath() const {
  if (m_messages.badPath) return ReportMessage(m_messages.badPath), 0;
  return ReportInternalError(kMsgBadPanePath);
}

int CPaneLayout::ReportLowMemory() const {
  if (m_messages.lowMemory) return ReportMessage(m_messages.lowMemory), 0;
  return ReportOutOfMemory();
}

CPaneLayout::~CPaneLayout() {
  for (Pane& pane : m_panes) delete pane.node;
}

// Follows only the first depth indices, so Entry can stop one short and reach the holder. Depth 0
// answers this node itself; an index into a leaf fails.
CPaneLayout* CPaneLayout::Descend(const std::vector<int>& path, size_t depth, bool silent) {
  CPaneLayout* node = this;
  for (size_t i = 0; i < depth; ++i) {
    if (!node->m_inner || path[i] < 0 || path[i] >= node->GetChildCount()) {
      if (!silent) ReportBadPath();
      return nullptr;
    }
    node = node->m_panes[path[i]].node;
  }
  return node;
}

// Splits a leaf or changes the pane count of an inner node, whose first count panes keep their
// nodes and settings. Going from 2 to 4 adds panes 2 and 3, which start hidden with weight 1.0.
int CPaneLayout::Split(int orientation, int count, int depth, va_list args) {
  if (depth < 0) return ReportBadPath();
  std::vector<int> path = ReadPath(depth, args);
  CPaneLayout* node = Descend(path, path.size(), false);
  if (!node) return 0;
  if (count <= 0) return ReportBadPath();
  // A Pane does not delete its node, so surplus nodes must go before resize drops the entries that
  // point to them.
  for (int i = count; i < node->GetChildCount(); ++i) delete node->m_panes[i].node;
  if (node->GetChildCount() > count) node->m_panes.resize(count);
  try {
    // Reserving first means push_back cannot throw later, when a fresh node is held only by the
    // local pane and would leak.
    node->m_panes.reserve(count);
    while (node->GetChildCount() < count) {
      Pane pane;
      pane.node = new CPaneLayout(m_messages);
      node->m_panes.push_back(pane);
    }
  } catch (const std::bad_alloc&) {
    node->m_inner = true;
    return ReportLowMemory();
  }
  node->m_orientation = orientation;
  node->m_inner = true;
  return 1;
}

int CPaneLayout::SplitIntoColumns(int count, int depth, ...) {
  va_list args;
  va_start(args, depth);
  int result = Split(0, count, depth, args);
  va_end(args);
  return result;
}

int CPaneLayout::SplitIntoRows(int count, int depth, ...) {
  va_list args;
  va_start(args, depth);
  int result = Split(1, count, depth, args);
  va_end(args);
  return result;
}

int CPaneLayout::SetPaneWindow(CWnd* window, int depth, ...) {
  if (depth < 0) return ReportBadPath();
  va_list args;
  va_start(args, depth);
  std::vector<int> path = ReadPath(depth, args);
  va_end(args);
  CPaneLayout* node = Descend(path, path.size(), false);
  if (!node) return 0;
  if (node->m_inner) return ReportBadPath();
  node->m_window = window;
  return 1;
}

int CPaneLayout::GetPaneWindow(CWnd** window, int depth, ...) {
  if (depth < 0) return ReportBadPath();
  va_list args;
  va_start(args, depth);
  std::vector<int> path = ReadPath(depth, args);
  va_end(args);
  CPaneLayout* node = Descend(path, path.size(), false);
  if (!node) return 0;
  if (node->m_inner) return ReportBadPath();
  if (window) *window = node->m_window;
  return node->m_window ? 1 : 0;
}

// Visibility, weight and fixed size live in the parent's entry; the root has none, so depth must
// be at least 1. The pointer goes into the holder's vector and must not be kept across a split of
// that node.
CPaneLayout::Pane* CPaneLayout::Entry(int depth, va_list args) {
  if (depth < 1) {
    ReportBadPath();
    return nullptr;
  }
  std::vector<int> path = ReadPath(depth, args);
  CPaneLayout* node = Descend(path, path.size() - 1, false);
  if (!node) return nullptr;
  const int last = path.back();
  if (!node->m_inner || last < 0 || last >= node->GetChildCount()) {
    ReportBadPath();
    return nullptr;
  }
  return &node->m_panes[last];
}

int CPaneLayout::IsPaneVisible(int* visible, int depth, ...) {
  va_list args;
  va_start(args, depth);
  Pane* pane = Entry(depth, args);
  va_end(args);
  if (!pane) return 0;
  if (visible) *visible = pane->visible;
  return 1;
}

// Only sets the flag; windows follow at the next MoveWindows. Once a pane has been split, layout
// ignores its flag and looks at the leaves below.
int CPaneLayout::ShowPane(int visible, int depth, ...) {
  va_list args;
  va_start(args, depth);
  Pane* pane = Entry(depth, args);
  va_end(args);
  if (!pane) return 0;
  pane->visible = visible;
  return 1;
}

int CPaneLayout::SetPaneWeight(double weight, int depth, ...) {
  va_list args;
  va_start(args, depth);
  Pane* pane = Entry(depth, args);
  va_end(args);
  if (!pane) return 0;
  pane->weight = weight;
  return 1;
}

int CPaneLayout::GetPaneWeight(double* weight, int depth, ...) {
  va_list args;
  va_start(args, depth);
  Pane* pane = Entry(depth, args);
  va_end(args);
  if (!pane) return 0;
  if (weight) *weight = pane->weight;
  return 1;
}

// Zero in both means no fixed size; zero along the parent's axis leaves the pane sized by weight.
int CPaneLayout::SetPaneFixedSize(int width, int height, int depth, ...) {
  va_list args;
  va_start(args, depth);
  Pane* pane = Entry(depth, args);
  va_end(args);
  if (!pane) return 0;
  pane->fixed = RECT{0, 0, width, height};
  return 1;
}

int CPaneLayout::GetSplitterGap(int* gap, int depth, ...) {
  if (depth < 1 || !gap) return 0;
  va_list args;
  va_start(args, depth);
  std::vector<int> path = ReadPath(depth, args);
  va_end(args);
  CPaneLayout* node = Descend(path, path.size() - 1, true);
  if (!node) return 0;
  *gap = node->Gap();
  return 1;
}

void CPaneLayout::CollectWindows(std::vector<CWnd*>& out) {
  if (!m_inner) {
    if (m_window) out.push_back(m_window);
    return;
  }
  for (Pane& pane : m_panes) pane.node->CollectWindows(out);
}

CWnd* CPaneLayout::GetWindowByIndex(int n) {
  std::vector<CWnd*> windows;
  CollectWindows(windows);
  return n >= 0 && n < static_cast<int>(windows.size()) ? windows[n] : nullptr;
}

// A negative i asks whether any child is visible. An inner child is visible when some leaf under
// it is, so hiding all its leaves frees its space as well.
int CPaneLayout::IsChildVisible(int i) const {
  if (i < 0) {
    for (int j = 0; j < GetChildCount(); ++j)
      if (IsChildVisible(j)) return 1;
    return 0;
  }
  if (!m_inner || i >= GetChildCount()) return 0;
  const CPaneLayout* child = m_panes[i].node;
  if (!child->m_inner) return m_panes[i].visible;
  return child->IsChildVisible(-1);
}

int CPaneLayout::VisibleCount() const {
  int count = 0;
  for (int i = 0; i < GetChildCount(); ++i) count += IsChildVisible(i) ? 1 : 0;
  return count;
}

// A leaf gives its stored size; an inner child has a fixed size only if every visible pane under
// it does. Sizes and gaps add up along the child's axis and the largest counts across: columns of
// 100x50 and 60x80 with a gap of 8 give 168x80.
BOOL CPaneLayout::GetFixedExtent(int i, int* width, int* height) const {
  *width = *height = 0;
  if (!IsChildVisible(i)) return FALSE;
  const CPaneLayout* child = m_panes[i].node;
  if (!child->m_inner) {
    const RECT& f = m_panes[i].fixed;
    if (f.right <= 0 && f.bottom <= 0) return FALSE;
    *width = f.right, *height = f.bottom;
    return TRUE;
  }
  int along = 0, across = 0, visible = 0;
  for (int j = 0; j < child->GetChildCount(); ++j) {
    if (!child->IsChildVisible(j)) continue;
    int w = 0, h = 0;
    if (!child->GetFixedExtent(j, &w, &h)) return FALSE;
    const int a = child->m_orientation == 0 ? w : h, c = child->m_orientation == 0 ? h : w;
    along += a;
    across = std::max(across, c);
    ++visible;
  }
  if (!visible) return FALSE;
  along += (visible - 1) * child->Gap();
  *width = child->m_orientation == 0 ? along : across;
  *height = child->m_orientation == 0 ? across : along;
  return TRUE;
}

int CPaneLayout::FixedAlong(int i) const {
  int w = 0, h = 0;
  if (!GetFixedExtent(i, &w, &h)) return 0;
  const int size = m_orientation == 0 ? w : h;
  return size > 0 ? size : 0;
}

double CPaneLayout::VisibleWeightSum() {
  double sum = 0;
  for (int i = 0; i < GetChildCount(); ++i)
    if (IsChildVisible(i)) sum += m_panes[i].weight;
  // Layout divides by this sum, so equal weights are written back, which means that even a
  // rectangle query can change the tree. Hidden panes keep their weights.
  if (sum < 1e-20) {
    sum = 0;
    for (int i = 0; i < GetChildCount(); ++i)
      if (IsChildVisible(i)) m_panes[i].weight = 1.0, sum += 1.0;
  }
  return sum;
}

int CPaneLayout::NextVisible(int i) const {
  for (int j = i + 1; j < GetChildCount(); ++j)
    if (IsChildVisible(j)) return j;
  return -1;
}

// Fixed panes take their size first and the rest divide what remains by weight. Take a parent from
// 0 to 316, gap 8, and three columns of weight 1, 1 and 2, the first fixed at 60: gaps take 16,
// 240 is left for a weight of 3, and the panes span 0 to 60, 68 to 148 and 156 to 316.
int CPaneLayout::GetChildRect(int i, const RECT& parent, RECT* out) {
  *out = RECT{0, 0, 0, 0};
  if (!m_inner || i < 0 || i >= GetChildCount() || !IsChildVisible(i)) return 0;
  const int visible = VisibleCount();
  if (visible == 1) {
    *out = parent;
    return 1;
  }
  double sum = VisibleWeightSum();
  int fixedTotal = 0;
  for (int j = 0; j < GetChildCount(); ++j) {
    if (!IsChildVisible(j)) continue;
    if (int size = FixedAlong(j)) fixedTotal += size, sum -= m_panes[j].weight;
  }
  const bool columns = m_orientation == 0;
  const int extent = columns ? parent.right - parent.left : parent.bottom - parent.top;
  const int gaps = (visible - 1) * Gap();
  const int available = fixedTotal <= 0 ? extent - gaps : (extent < fixedTotal ? 0 : extent - gaps - fixedTotal);
  // A share of the weighted space; none when no weight is left to share it.
  auto share = [&](int j) { return sum > 1e-20 ? static_cast<int>(m_panes[j].weight / sum * available) : 0; };
  auto size = [&](int j) {
    if (int fixed = FixedAlong(j)) return fixed;
    return share(j);
  };
  int position = columns ? parent.left : parent.top;
  for (int j = 0; j < i; ++j)
    if (IsChildVisible(j)) position += size(j) + Gap();
  // The last visible pane runs to the parent's edge, even if fixed, and so absorbs the pixels lost
  // by truncating the shares.
  const int end = NextVisible(i) < 0 ? (columns ? parent.right : parent.bottom) : position + size(i);
  *out = columns ? RECT{position, parent.top, end, parent.bottom} : RECT{parent.left, position, parent.right, end};
  return 1;
}

int CPaneLayout::GetSplitterRect(int i, const RECT& parent, RECT* out) {
  *out = RECT{0, 0, 0, 0};
  if (!m_inner || i < 0 || i >= GetChildCount() || !IsChildVisible(i)) return 0;
  if (VisibleCount() < 2 || NextVisible(i) < 0) return 0;
  RECT child;
  if (!GetChildRect(i, parent, &child)) return 0;
  const bool columns = m_orientation == 0;
  // The child's own span (the last one would reach the edge) ends where the bar starts.
  const int start = columns ? child.right : child.bottom;
  *out = columns ? RECT{start, parent.top, start + Gap(), parent.bottom}
                 : RECT{parent.left, start, parent.right, start + Gap()};
  return 1;
}

void CPaneLayout::MoveWindows(const RECT& rect, BOOL show) {
  if (m_inner) {
    for (int i = 0; i < GetChildCount(); ++i) {
      RECT child;
      // For a hidden child ok is 0 and the rectangle is empty, but the walk goes on so that the
      // windows below it get hidden.
      const int ok = GetChildRect(i, rect, &child);
      m_panes[i].node->MoveWindows(child, show && ok);
    }
    return;
  }
  if (!m_window || !::IsWindow(m_window->GetSafeHwnd())) return;
  if (!show) {
    m_window->ShowWindow(SW_HIDE);
    return;
  }
  m_window->ShowWindow(SW_SHOW);
  m_window->MoveWindow(&rect, TRUE);
}

void CPaneLayout::DestroyWindows() {
  std::vector<CWnd*> windows;
  CollectWindows(windows);
  for (CWnd* window : windows)
    if (::IsWindow(window->GetSafeHwnd())) ::DestroyWindow(window->GetSafeHwnd());
}

// Paints five strips across the bar's thickness. A bar from 100 to 108 has edges 100, 101, 102,
// 106, 107 and 108, so the face gets the middle 4 pixels. At a thickness of 3 the face strip would
// run backwards and is skipped, and the shadow covers the highlight.
void CPaneLayout::DrawBar(HDC dc, const RECT& bar) const {
  const COLORREF colours[5] = {RGB(0, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE),
                               GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0)};
  const bool vertical = m_orientation == 0;
  const int a = vertical ? bar.left : bar.top, b = vertical ? bar.right : bar.bottom;
  const int edges[6] = {a, a + 1, a + 2, b - 2, b - 1, b};
  const COLORREF old = GetBkColor(dc);
  for (int s = 0; s < 5; ++s) {
    if (edges[s + 1] <= edges[s]) continue;
    RECT strip = vertical ? RECT{edges[s], bar.top, edges[s + 1], bar.bottom}
                          : RECT{bar.left, edges[s], bar.right, edges[s + 1]};
    SetBkColor(dc, colours[s]);
    // With ETO_OPAQUE and no text this fills the strip with the background colour, so no brush is
    // needed.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &strip, nullptr, 0, nullptr);
  }
  SetBkColor(dc, old);
}

void CPaneLayout::DrawSplitters(const RECT& rect, HDC dc) {
  if (!m_inner || GetChildCount() < 2) return;
  for (int i = 0; i < GetChildCount(); ++i) {
    RECT child;
    if (GetChildRect(i, rect, &child)) m_panes[i].node->DrawSplitters(child, dc);
  }
  for (int i = 0; i + 1 < GetChildCount(); ++i) {
    RECT bar;
    if (GetSplitterRect(i, rect, &bar)) DrawBar(dc, bar);
  }
}

RECT CPaneLayout::ClientRect(CWnd* window, const RECT* rect) {
  RECT r{0, 0, 0, 0};
  if (rect)
    r = *rect;
  else if (window)
    window->GetClientRect(&r);
  return r;
}

CPaneLayout* CPaneLayout::HitTestSplitter(CWnd* window, POINT point, const RECT* rect) {
  const RECT r = ClientRect(window, rect);
  if (!m_inner) return nullptr;
  for (int i = 0; i < GetChildCount(); ++i) {
    RECT bar;
    if (GetSplitterRect(i, r, &bar) && PtInRect(&bar, point)) return m_panes[i].node;
  }
  for (int i = 0; i < GetChildCount(); ++i) {
    RECT child;
    if (!GetChildRect(i, r, &child)) continue;
    if (CPaneLayout* hit = m_panes[i].node->HitTestSplitter(window, point, &child)) return hit;
  }
  return nullptr;
}

bool CPaneLayout::FindHolder(CPaneLayout* child, const RECT& rect, CPaneLayout** holder, RECT* holderRect,
                             int* index) {
  if (!m_inner) return false;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (m_panes[i].node != child) continue;
    *holder = this, *holderRect = rect, *index = i;
    return true;
  }
  for (int i = 0; i < GetChildCount(); ++i) {
    RECT r;
    // A hidden child yields an empty rectangle but is still searched, so GetParentOrientation can
    // start from an empty area.
    GetChildRect(i, rect, &r);
    if (m_panes[i].node->FindHolder(child, r, holder, holderRect, index)) return true;
  }
  return false;
}

int CPaneLayout::GetTrackRect(CWnd* window, CPaneLayout* child, RECT* out, const POINT* point, const RECT* rect) {
  if (!out) return 0;
  *out = RECT{0, 0, 0, 0};
  CPaneLayout* holder = nullptr;
  RECT area;
  int index = -1;
  if (!FindHolder(child, ClientRect(window, rect), &holder, &area, &index)) return 0;
  RECT bar;
  if (!point) {
    if (!holder->GetSplitterRect(index, area, &bar)) return 0;
  } else {
    const int gap = holder->Gap();
    if (holder->m_orientation == 0) {
      int start = point->x - gap / 2;
      // The far limit is applied before the near one, so a node narrower than the gap pins the bar
      // to its left edge and IntersectRect trims the overhang. In an area of 0 to 300 with gap 8,
      // a point at 298 gives 294, pulled back to 292.
      start = std::max(std::min(start, static_cast<int>(area.right) - gap), static_cast<int>(area.left));
      bar = RECT{start, area.top, start + gap, area.bottom};
    } else {
      int start = point->y - gap / 2;
      start = std::max(std::min(start, static_cast<int>(area.bottom) - gap), static_cast<int>(area.top));
      bar = RECT{area.left, start, area.right, start + gap};
    }
  }
  IntersectRect(out, &bar, &area);
  return IsEmptyRect(*out) ? 0 : 1;
}

// PATINVERT XORs the pattern in, so a second call with the same rectangle restores the pixels,
// provided nothing was repainted in between. The rectangle is in the window's client coordinates.
int CPaneLayout::InvertTrackRect(CWnd* window, const RECT& r) {
  if (!window) return 0;
  HDC dc = ::GetDC(window->GetSafeHwnd());
  if (!dc) return 0;
  // A checkerboard, rows word-aligned.
  static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  int result = 0;
  if (HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, kPattern)) {
    if (HBRUSH brush = CreatePatternBrush(bitmap)) {
      if (HGDIOBJ old = SelectObject(dc, brush)) {
        result = PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT) ? 1 : 0;
        // The brush must be out of the device context before it is deleted.
        SelectObject(dc, old);
      }
      DeleteObject(brush);
    }
    DeleteObject(bitmap);
  }
  ::ReleaseDC(window->GetSafeHwnd(), dc);
  return result;
}

// Moves weight between the pane before the bar and the next visible one, keeping the total. Two
// columns of weight 1 in 0 to 208 with gap 8 put the bar at 100; a drop at 134 starts it at 130,
// so delta is -30 / 200 * 2 = -0.3 and the weights become 1.3 and 0.7.
int CPaneLayout::ApplySplitterDrag(CWnd* window, CPaneLayout* child, POINT point, const RECT* rect) {
  const RECT r = ClientRect(window, rect);
  CPaneLayout* node = nullptr;
  RECT area;
  int c = -1;
  if (!FindHolder(child, r, &node, &area, &c)) return 0;
  if (!node->IsChildVisible(c) || node->VisibleCount() < 2) return 0;
  std::vector<Pane>& panes = node->m_panes;
  const int count = node->GetChildCount();
  const double sum = node->VisibleWeightSum();
  const int visible = node->VisibleCount();
  RECT moved, current;
  // Both positions must be taken before the weights change, since the current bar is computed from
  // them.
  if (!GetTrackRect(window, child, &moved, &point, &r) || !GetTrackRect(window, child, &current, nullptr, &r))
    return 0;
  const bool columns = node->m_orientation == 0;
  const int extent = (columns ? area.right - area.left : area.bottom - area.top) - (visible - 1) * node->Gap();
  if (extent < 1) return 0;
  const int oldStart = columns ? current.left : current.top, newStart = columns ? moved.left : moved.top;
  const double delta = static_cast<double>(oldStart - newStart) / extent * sum;
  panes[c].weight -= delta;
  if (int next = node->NextVisible(c); next >= 0) panes[next].weight += delta;
  auto previousVisible = [&](int i) {
    for (int j = i - 1; j >= 0; --j)
      if (node->IsChildVisible(j)) return j;
    return -1;
  };
  // Hands a negative weight to a neighbour and leaves zero, so the sum holds; with no visible
  // neighbour nothing changes.
  auto pushInto = [&](int from, int to) {
    if (to < 0) return;
    panes[to].weight += panes[from].weight;
    panes[from].weight = 0;
  };
  // A bar dragged past a whole pane leaves a deficit, passed on in the drag direction first:
  // weights 1, 1, 1 with delta -1.5 become 2.5, -0.5, 1 and then 2.5, 0, 0.5.
  const bool forward = newStart > oldStart;
  if (forward)
    for (int j = c + 1; j <= count - 2; ++j)
      if (node->IsChildVisible(j) && panes[j].weight < 0) pushInto(j, node->NextVisible(j));
  // Brings back a deficit that reached the last pane. With three equal columns in 0 to 316 and gap
  // 8 the first bar can go to 308, giving 3.08, -1.08, 1; the pass above leaves -0.08 in the last
  // pane, and this one carries it to the first, ending at 3, 0, 0.
  for (int j = forward ? count - 1 : c; j >= 1; --j)
    if (node->IsChildVisible(j) && panes[j].weight < 0) pushInto(j, previousVisible(j));
  for (int j = 0; j <= count - 2; ++j)
    if (node->IsChildVisible(j) && panes[j].weight < 0) pushInto(j, node->NextVisible(j));
  return 1;
}

int CPaneLayout::GetParentOrientation(int* orientation, CPaneLayout* child) {
  CPaneLayout* holder = nullptr;
  RECT area{0, 0, 0, 0};
  int index = -1;
  if (!FindHolder(child, area, &holder, &area, &index)) return 0;
  if (orientation) *orientation = holder->m_orientation;
  return 1;
}
