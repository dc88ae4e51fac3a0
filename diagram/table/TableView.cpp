/*
 * Connects a table to its window, scroll bars and event sink. A change enters through Update,
 * which measures, lays out or redraws; measuring always goes on to layout, since new sizes can
 * alter which bars are needed. Requests from other threads wait in m_pending until OnPaint
 * collects them. The handlers that change the table compare its state before and after under the
 * lock, then send events once the lock is released. LayoutLocked is the part that expects its
 * caller to hold the lock already.
 */
#include "diagram/table/TableView.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"

CTableView::CTableView() { m_horizontalBar.m_vertical = false; }

CTableView::~CTableView() { DestroyHandle(); }

// The children go before the window that is their parent. The destructor calls this too, while the
// member windows still exist.
HRESULT CTableView::DestroyHandle() {
  m_verticalBar.DestroyHandle();
  m_horizontalBar.DestroyHandle();
  m_corner.DestroyHandle();
  return CYrelWindow::DestroyHandle();
}

void CTableView::Notify(DISPID event) {
  if (m_eventSink) m_eventSink->OnEvent(event, 0, nullptr);
}

HRESULT CTableView::OnCreate() {
  m_verticalBar.SetControlId(kVerticalBarId);
  m_horizontalBar.SetControlId(kHorizontalBarId);
  HWND self = GetHwnd();
  // Each child needs its parent before its handle is created, hence the separate loop ahead of the
  // CreateHandle calls.
  for (CYrelWindow* child : {static_cast<CYrelWindow*>(&m_verticalBar), static_cast<CYrelWindow*>(&m_horizontalBar),
                             &m_corner})
    if (HRESULT hr = child->SetParentWindow(self); FAILED(hr)) return hr;
  m_corner.SetBackgroundColour(ColourButtonFace);
  if (HRESULT hr = m_verticalBar.CreateHandle(); FAILED(hr)) return hr;
  if (HRESULT hr = m_horizontalBar.CreateHandle(); FAILED(hr)) return hr;
  if (HRESULT hr = m_corner.CreateHandle(); FAILED(hr)) return hr;
  // The corner is always shown; Layout gives it no size without both bars.
  return m_corner.SetVisible(true);
}

bool CTableView::OnWindowThread() {
  HWND hwnd = GetHwnd();
  // Without a window there is no owning thread, so any caller counts as being on it and Update
  // works directly.
  return !hwnd || GetWindowThreadProcessId(hwnd, nullptr) == yrel::platform::CurrentQueueThreadId();
}

HRESULT CTableView::Update(Follow what) {
  if (!OnWindowThread()) {
    int asked = static_cast<int>(what), now = m_pending.load();
    // Raises m_pending to the stronger of the two requests and never lowers it: with Recalculate
    // (3) waiting, a Layout (2) ends the loop at once. A failed exchange reloads now, so the
    // comparison is repeated with the current value.
    while (now < asked && !m_pending.compare_exchange_weak(now, asked)) {
    }
    // Comes after the request is stored, so that the paint it causes finds it.
    InvalidateRect(GetHwnd(), nullptr, FALSE);
    return S_OK;
  }
  if (what == Follow::Recalculate)
    if (HRESULT hr = Recalculate(); FAILED(hr)) return hr;
  if (what == Follow::Layout)
    if (HRESULT hr = Layout(); FAILED(hr)) return hr;
  return Redraw();
}

HRESULT CTableView::OnPaint() {
  // What other threads asked for runs here, on the window's thread.
  const int pending = m_pending.exchange(0);
  if (pending == static_cast<int>(Follow::Recalculate))
    if (HRESULT hr = Recalculate(); FAILED(hr)) return hr;
  if (pending == static_cast<int>(Follow::Layout))
    if (HRESULT hr = Layout(); FAILED(hr)) return hr;
  // Locked only here because Recalculate and Layout above take the same lock exclusive themselves.
  CSharedLockGuard hold(m_lock);
  CDrawContext dc(static_cast<HANDLE>(GetHwnd()));
  HRESULT hr = m_table.Draw(dc);
  dc.Release();
  return hr;
}

HRESULT CTableView::DrawToDevice(HANDLE destination, LONG left, LONG top, LONG width, LONG height) {
  // Exclusive although it only draws, because the table's client rectangle is replaced for the
  // duration.
  CExclusiveLockGuard hold(m_lock);
  CDrawContext dc(destination);
  HRESULT hr = S_OK;
  if (m_table.RowHeight <= 0) hr = m_table.CalculateExtents(dc);
  const RECT kept{m_table.ClientLeft, m_table.ClientTop, m_table.ClientRight, m_table.ClientBottom};
  if (SUCCEEDED(hr)) {
    m_table.SetClientRect(left, top, left + width, top + height);
    hr = m_table.Draw(dc);
    // Runs whether or not Draw succeeded, so the window's own rectangle is put back in either
    // case.
    m_table.SetClientRect(kept.left, kept.top, kept.right, kept.bottom);
  }
  dc.Release();
  return hr;
}

HRESULT CTableView::LayoutLocked() {
  if (!GetHwnd()) return S_OK;
  const LONG w = GetClientWidth(), h = GetClientHeight();
  LONG w2 = w, h2 = h;
  bool vertical = false, horizontal = false;
  // One bar takes room that can make the other necessary, hence the second pass. With a client 200
  // wide, columns totalling 195 and too many rows, a vertical bar of 17 leaves 183; the second
  // pass then finds that a horizontal bar is needed as well.
  for (int pass = 0; pass < 2; ++pass) {
    m_table.SetClientRect(0, 0, w2, h2);
    vertical = m_table.FullyVisibleRowCount() < m_table.GetNumberDisplayRows();
    horizontal = m_table.ClientRight - m_table.ClientLeft < m_table.GetTotalWidth();
    w2 = vertical ? w - CScrollBarControl::GetVerticalScrollBarWidth() : w;
    h2 = horizontal ? h - CScrollBarControl::GetHorizontalScrollBarHeight() : h;
  }
  // With no horizontal bar the user could not scroll back, so a leftover offset is dropped.
  if (!horizontal) m_table.SetHorizontalOffset(0);
  // The last pass measured with the previous pass's size; this sets the final one.
  m_table.SetClientRect(0, 0, w2, h2);
  // The first visible row is brought back into the new range.
  m_table.SetFirstVisibleRow(m_table.GetFirstVisibleRow());
  if (HRESULT hr = m_horizontalBar.SetVisible(horizontal); FAILED(hr)) return hr;
  CTable::ScrollInfo info = m_table.GetHorizontalScrollInfo();
  m_horizontalBar.SetRange(info.minimum, info.maximum, info.page, info.position);
  // Reposition is given left, top, right and bottom edges, not a width and height.
  if (HRESULT hr = m_horizontalBar.Reposition(0, h2, w2, h); FAILED(hr)) return hr;
  if (HRESULT hr = m_verticalBar.SetVisible(vertical); FAILED(hr)) return hr;
  info = m_table.GetVerticalScrollInfo();
  m_verticalBar.SetRange(info.minimum, info.maximum, info.page, info.position);
  if (HRESULT hr = m_verticalBar.Reposition(w2, 0, w, h2); FAILED(hr)) return hr;
  return m_corner.Reposition(w2, h2, w, h);
}

HRESULT CTableView::Layout() {
  LONG first = 0, offset = 0;
  HRESULT hr;
  {
    CExclusiveLockGuard hold(m_lock);
    first = m_table.GetFirstVisibleRow();
    offset = m_table.GetHorizontalOffset();
    hr = LayoutLocked();
    if (SUCCEEDED(hr)) {
      // From here first and offset no longer hold positions but whether they changed, which is
      // needed after the lock is gone.
      first = first != m_table.GetFirstVisibleRow();
      offset = offset != m_table.GetHorizontalOffset();
    }
  }
  if (FAILED(hr)) return hr;
  if (first) Notify(kYrelTableFirstVisibleRowChanged);
  if (offset) Notify(kYrelTableHorizontalOffsetChanged);
  return S_OK;
}

HRESULT CTableView::Recalculate() {
  {
    CExclusiveLockGuard hold(m_lock);
    // With no window yet, the measuring context is made from a null handle.
    CDrawContext dc(GetHwnd() ? static_cast<HANDLE>(GetHwnd()) : nullptr);
    HRESULT hr = m_table.CalculateExtents(dc);
    dc.Release();
    if (FAILED(hr)) return hr;
  }
  // Called outside the block above because Layout takes the lock itself.
  return Layout();
}

HRESULT CTableView::OnInput(int32_t event, int32_t key) {
  const LONG x = GetMouseX(), y = GetMouseY();
  LONG first = 0, offset = 0, current = 0, total = 0;
  bool pressed = false, released = false;
  HRESULT hr = S_OK;
  {
    CExclusiveLockGuard hold(m_lock);
    first = m_table.GetFirstVisibleRow();
    offset = m_table.GetHorizontalOffset();
    current = m_table.GetCurrentDataRow();
    total = m_table.GetTotalWidth();
    CDrawContext dc(static_cast<HANDLE>(GetHwnd()));
    if (event == InputPress && key == KeyMouseLeft) {
      hr = m_table.OnButtonDown(dc, x, y);
      pressed = true;
    } else if (event == InputRelease && key == KeyMouseLeft) {
      hr = m_table.OnButtonUp(dc, x);
      released = true;
    } else if (event == InputMove && IsKeyDown(KeyMouseLeft)) {
      hr = m_table.OnMouseMove(dc, x);
    } else if (event == InputDoubleClick && IsKeyDown(KeyMouseLeft)) {
      hr = m_table.OnDoubleClick(dc, x, y);
    }
    dc.Release();
    first = first != m_table.GetFirstVisibleRow();
    offset = offset != m_table.GetHorizontalOffset();
    // A row change is reported only for a press, and a width change is acted on only for a
    // release, when a border drag takes effect.
    current = pressed && current != m_table.GetCurrentDataRow();
    total = released && total != m_table.GetTotalWidth();
  }
  if (FAILED(hr)) return hr;
  if (first) Notify(kYrelTableFirstVisibleRowChanged);
  if (offset) Notify(kYrelTableHorizontalOffsetChanged);
  if (current) Notify(kYrelTableCurrentRowChanged);
  // A new total width can make a bar necessary or superfluous, so the bars are fitted again.
  if (total) return Layout();
  return S_OK;
}

HRESULT CTableView::OnCommand(uint32_t command, uint32_t) {
  // The low 16 bits carry the control id; commands from other controls are marked as not handled.
  const uint16_t id = static_cast<uint16_t>(command & 0xFFFF);
  if (id != kVerticalBarId && id != kHorizontalBarId) {
    ClearHandled();
    return S_OK;
  }
  CScrollBarControl& bar = id == kVerticalBarId ? m_verticalBar : m_horizontalBar;
  {
    CExclusiveLockGuard hold(m_lock);
    LONG minimum, maximum, page, position;
    if (HRESULT hr = bar.GetRange(&minimum, &maximum, &page, &position); FAILED(hr)) return hr;
    // The bar has already moved, so its position is read and passed to the table rather than the
    // reverse.
    if (id == kVerticalBarId) m_table.SetFirstVisibleRow(position);
    else m_table.SetHorizontalOffset(position);
  }
  Notify(id == kVerticalBarId ? kYrelTableFirstVisibleRowChanged : kYrelTableHorizontalOffsetChanged);
  return Redraw();
}

HRESULT CTableView::OnSetCursor() {
  // Only the hit test needs the table; the cursor is set after the shared lock is released.
  LONG area;
  {
    CSharedLockGuard hold(m_lock);
    area = m_table.HitTest(GetMouseX(), GetMouseY());
  }
  return SetCursorType(area == CTable::kHitHeading ? 3 : area == CTable::kHitBorder ? 6 : 0);
}
