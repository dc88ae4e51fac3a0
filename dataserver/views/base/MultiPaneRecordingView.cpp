/*
 * Makes a view that holds several recording views as panes act as one view. Printing, metafile
 * recording, export, hit tests and status text are passed to the panes; where an index is given,
 * the panes' items are counted through in layout order to find the pane meant. Pictures of the
 * whole are composed from the pane windows' rectangles in this view's client coordinates, scaled
 * from their union into the target. The pane layout places the windows, and the mouse messages
 * drag its splitters, with the dragged node and the tracker rectangle kept from one message to the
 * next.
 */
#include "dataserver/views/base/MultiPaneRecordingView.h"

#include <algorithm>
#include <functional>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/views/base/MetafileClipboard.h"
#include "platform/afx/Dc.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CMultiPaneRecordingView, CRecordingViewWithZoom)

namespace {

// The commands of the overlay editor and the region tools the image pane handles.
bool IsImagePaneCommand(UINT id) {
  return (id >= 2411 && id <= 2440) || id == 3121 || id == 2200 || id == 1580 || id == 2612 || id == 2613 ||
         id == 2619 || id == 2629;
}

// The product is formed in 64 bits because metafile coordinates, at ten units a pixel, could
// overflow 32. An empty source span gives 0 instead of a division by zero.
LONG Scale(LONG value, LONG to, LONG from) { return from ? static_cast<LONG>(static_cast<long long>(value) * to / from) : 0; }

// Carries a pane's place within all over to rect. With all 0..400 wide and rect 50..850, a pane at
// 200..400 lands on 50 + 200 * 800 / 400 = 450 to 850. Both edges are scaled from the same origin,
// so panes that share an edge still share it after rounding.
RECT MapInto(const RECT& pane, const RECT& all, const RECT& rect) {
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  const LONG uw = all.right - all.left, uh = all.bottom - all.top;
  return RECT{rect.left + Scale(pane.left - all.left, w, uw), rect.top + Scale(pane.top - all.top, h, uh),
              rect.left + Scale(pane.right - all.left, w, uw), rect.top + Scale(pane.bottom - all.top, h, uh)};
}

}  // namespace

CMultiPaneRecordingView::~CMultiPaneRecordingView() = default;

// The dragged node belongs to the old layout, which the assignment deletes, so the drag is dropped
// first. The new layout's windows are not moved here; that happens at the next size message or
// FitFrameToImage.
void CMultiPaneRecordingView::SetPaneLayout(std::unique_ptr<CPaneLayout> layout) {
  m_dragged = nullptr;
  m_layout = std::move(layout);
}

void CMultiPaneRecordingView::RecalcPaneLayout(UINT, int cx, int cy) {
  if (m_layout) m_layout->MoveWindows(RECT{0, 0, cx, cy}, TRUE);
}

RECT CMultiPaneRecordingView::ImageArea() const {
  RECT area{};
  GetImageArea(&area);
  return area;
}

// Walks the layout by index until it returns no window; windows that are not recording views are
// skipped without ending the walk. The order is the one all item numbers here are counted in.
std::vector<CRecordingView*> CMultiPaneRecordingView::GetPaneViews(BOOL visibleOnly) const {
  std::vector<CRecordingView*> panes;
  if (!m_layout) return panes;
  for (int i = 0;; ++i) {
    CWnd* window = m_layout->GetWindowByIndex(i);
    if (!window) break;
    auto* view = dynamic_cast<CRecordingView*>(window);
    if (!view) continue;
    if (visibleOnly) {
      RECT r{};
      // IsWindowVisible also fails when a parent is hidden, so while this view is hidden no pane
      // counts as visible.
      if (!view->m_hWnd || !::IsWindowVisible(view->m_hWnd)) continue;
      ::GetWindowRect(view->m_hWnd, &r);
      if (r.right <= r.left || r.bottom <= r.top) continue;
    }
    panes.push_back(view);
  }
  return panes;
}

RECT CMultiPaneRecordingView::PaneUnion() const {
  RECT all{};
  for (CRecordingView* pane : GetPaneViews(TRUE)) {
    RECT r{};
    ::GetWindowRect(pane->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    if (::IsRectEmpty(&all)) all = r;
    else ::UnionRect(&all, &all, &r);
  }
  return all;
}

// Turns an item number of the whole view into a pane and that pane's own number by counting the
// layouts each pane accepts. If the first pane has 2 items and the second 3, item 3 is the second
// pane's item 1. The outputs are set only on success.
BOOL CMultiPaneRecordingView::FindPrintItem(int item, const RECT* asked, CRecordingView** pane, int* own) const {
  constexpr int kMaxPaneItems = 64;  // a pane claiming items without end stops here
  int count = 0;
  for (CRecordingView* p : GetPaneViews(TRUE)) {
    RECT window{};
    // Without an asked rectangle each pane is measured against its own window in this view's
    // client coordinates.
    if (!asked) {
      ::GetWindowRect(p->m_hWnd, &window);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&window), 2);
    }
    for (int j = 0; j < kMaxPaneItems; ++j) {
      RECT copy = asked ? *asked : window, scratch{};
      double sx = 1, sy = 1;
      int keep = 0, scaled = 0;
      if (!p->CalcPrintLayout(j, &copy, &scratch, &sx, &sy, &keep, &scaled)) break;
      if (count++ == item) {
        *pane = p;
        *own = j;
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL CMultiPaneRecordingView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                              double* scaleY, int* keepAspect, int* drawsScaled) {
  const RECT all = PaneUnion();
  CRecordingView* pane = nullptr;
  int own = 0;
  // The search offers every pane the whole printable rectangle, merely to count; the layout
  // returned is calculated below from the pane's share of it.
  if (!printable || ::IsRectEmpty(&all) || !FindPrintItem(item, printable, &pane, &own)) return FALSE;
  RECT window{};
  ::GetWindowRect(pane->m_hWnd, &window);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&window), 2);
  const RECT share = MapInto(window, all, *printable);
  return pane->CalcPrintLayout(own, &share, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

// The rectangle goes to the pane as it stands, not mapped to a share, because CalcPrintLayout has
// already placed the item within the page.
BOOL CMultiPaneRecordingView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  CRecordingView* pane = nullptr;
  int own = 0;
  return rect && FindPrintItem(item, rect, &pane, &own) && pane->DrawToMetafile(dc, own, rect, scaleX, scaleY);
}

BOOL CMultiPaneRecordingView::DrawPageItem(int item, CWnd* owner, int screenX, int screenY) {
  CRecordingView* pane = nullptr;
  int own = 0;
  return FindPrintItem(item, nullptr, &pane, &own) && pane->DrawPageItem(own, owner, screenX, screenY);
}

// The outputs are overwritten by each item counted on the way and hold the wanted item's values
// only when TRUE is returned. The inner loop has no limit of its own: it relies on each pane
// refusing an index past its last item.
BOOL CMultiPaneRecordingView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  int counted = 0;
  for (CRecordingView* pane : GetPaneViews(TRUE))
    for (int own = 0; pane->CalcMetafileExtent(own, rect, scale, flags); ++own, ++counted)
      if (counted == index) return TRUE;
  return FALSE;
}

// Only item 0 of each pane is asked for, and a pane that fails uses up no index: if the first of
// three panes fails, index 1 is the third pane.
BOOL CMultiPaneRecordingView::ExportImageItem(CParameterArchive* archive, int index, int* cx, int* cy,
                                              DWORD* flags) {
  int successes = 0;
  for (CRecordingView* pane : GetPaneViews(TRUE))
    if (pane->ExportImageItem(archive, 0, cx, cy, flags) && successes++ == index) return TRUE;
  return FALSE;
}

// Records every print item of the visible panes into one picture. The update lock is held from the
// listing of the panes until the copying is done, so each path through here must reach EndUpdate.
BOOL CMultiPaneRecordingView::CopyToClipboard() {
  BeginUpdate();
  const std::vector<CRecordingView*> panes = GetPaneViews(TRUE);
  const BOOL ok = PutPanesPicture(panes, [&](CDC& dc, const RECT& all, LONG, LONG) {
    for (CRecordingView* pane : panes) {
      RECT own = PaneRectIn(pane, m_hWnd);
      ::OffsetRect(&own, -all.left, -all.top);
      RECT part{};
      double sx = 1, sy = 1;
      int keep = 0, scaled = 0;
      for (int n = 0; pane->CalcPrintLayout(n, &own, &part, &sx, &sy, &keep, &scaled); ++n) {
        // Positions are in tenths of a pixel, and the item's scale shrinks or stretches only its
        // size, not its origin. A part at 20..120 with sx 0.5 starts at 200 and ends at 200 +
        // (1200 - 200) * 0.5 = 700.
        const LONG left = 10 * part.left, top = 10 * part.top;
        const RECT target{left, top, left + static_cast<LONG>((10 * part.right - left) * sx),
                          top + static_cast<LONG>((10 * part.bottom - top) * sy)};
        pane->DrawToMetafile(&dc, n, &target, 10 * sx, 10 * sy);
      }
    }
  });
  // By now PutPanesPicture has emptied, filled and closed the clipboard; doing this before it
  // would lose the data to that emptying.
  if (ok) CopyDataToClipboard();
  EndUpdate();
  return ok;
}

BOOL CMultiPaneRecordingView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CRecordingViewWithZoom::PreCreateWindow(cs)) return FALSE;
  // Without this style, drawing in this view is not clipped around its child windows, so whatever
  // it paints can also cover the panes.
  cs.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
  return TRUE;
}

// Returns the largest rectangle with the panes' proportions centred in rect. Panes of 400 x 300 in
// 1000 x 600 are limited by the height: the width becomes 600 * 400 / 300 = 800, placed at
// 100..900. Panes without an area give rect back unchanged.
RECT CMultiPaneRecordingView::FitProportions(const RECT& panes, const RECT& rect) {
  const LONG uw = panes.right - panes.left, uh = panes.bottom - panes.top;
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  RECT out = rect;
  if (uw <= 0 || uh <= 0) return out;
  if (static_cast<long long>(uw) * h < static_cast<long long>(uh) * w) {
    const LONG nw = Scale(h, uw, uh);
    out.left = (rect.left + rect.right - nw) / 2, out.right = (rect.left + rect.right + nw) / 2;
  } else {
    const LONG nh = Scale(w, uh, uw);
    out.top = (rect.top + rect.bottom - nh) / 2, out.bottom = (rect.top + rect.bottom + nh) / 2;
  }
  return out;
}

// The panes are windows that paint themselves, so only the splitters between them are drawn; with
// no visible pane the base class draws the view.
void CMultiPaneRecordingView::OnDraw(CDC* dc) {
  if (!m_layout || GetPaneViews(TRUE).empty()) {
    CRecordingViewWithZoom::OnDraw(dc);
    return;
  }
  m_layout->DrawSplitters(ImageArea(), dc->GetSafeHdc());
}

void CMultiPaneRecordingView::ReleaseModeResources() {
  CRecordingViewWithZoom::ReleaseModeResources();
  // Hidden panes are included, since they can hold resources too.
  for (CRecordingView* pane : GetPaneViews(FALSE)) pane->ReleaseModeResources();
}

BOOL CMultiPaneRecordingView::FitFrameToImage(BOOL redraw, int zoomStep, int zoomIndex) {
  // The base class is told not to redraw, so that the one redraw comes after the panes have been
  // moved to the new area.
  const BOOL fitted = CRecordingViewWithZoom::FitFrameToImage(FALSE, zoomStep, zoomIndex);
  if (m_layout && m_hWnd) {
    m_layout->MoveWindows(ImageArea(), TRUE);
    if (redraw) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  }
  return fitted;
}

// Works on the panes the caller lists, visible or not, and always keeps their proportions;
// DrawImageFitted takes the visible ones and may stretch them. The result tells that there was an
// area to draw, not that each pane succeeded.
BOOL CMultiPaneRecordingView::DrawPanesFitted(CDC* dc, const RECT* rect, const std::vector<CRecordingView*>& panes) {
  if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
  RECT all{};
  for (CRecordingView* pane : panes) {
    const RECT r = PaneRectIn(pane, m_hWnd);
    if (::IsRectEmpty(&all)) all = r;
    else ::UnionRect(&all, &all, &r);
  }
  if (::IsRectEmpty(&all)) return FALSE;
  const RECT target = FitProportions(all, *rect);
  for (CRecordingView* pane : panes) {
    const RECT share = MapPaneRect(PaneRectIn(pane, m_hWnd), all, target);
    pane->DrawImageFitted(dc, &share);
  }
  return TRUE;
}

BOOL CMultiPaneRecordingView::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
  const RECT all = PaneUnion();
  if (::IsRectEmpty(&all)) return FALSE;
  const RECT target = KeepsAspectRatioWhenFitted() ? FitProportions(all, *rect) : *rect;
  for (CRecordingView* pane : GetPaneViews(TRUE)) {
    RECT r{};
    ::GetWindowRect(pane->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    const RECT share = MapInto(r, all, target);
    pane->DrawImageFitted(dc, &share);
  }
  return TRUE;
}

// Composes the panes' own bitmaps on a white ground the size of the image area, as a 24-bit DIB or
// a bitmap compatible with the window. The caller owns the bitmap returned.
HBITMAP CMultiPaneRecordingView::RenderToBitmap(BOOL dib) {
  if (!m_hWnd) return nullptr;
  const RECT area = ImageArea();
  const int cx = std::max<LONG>(1, area.right), cy = std::max<LONG>(1, area.bottom);
  HDC window = ::GetDC(m_hWnd);
  if (!window) return nullptr;
  HBITMAP bitmap = nullptr;
  if (dib) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, cx, cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  } else {
    bitmap = CreateCompatibleBitmap(window, cx, cy);
  }
  HDC memory = bitmap ? CreateCompatibleDC(window) : nullptr;
  HDC source = memory ? CreateCompatibleDC(window) : nullptr;
  HGDIOBJ old = memory ? SelectObject(memory, bitmap) : nullptr;
  // Any of the steps above may have failed. The memory context is deleted before the bitmap
  // because GDI does not delete a bitmap that is still selected into a context.
  if (!bitmap || !memory || !source || !old) {
    if (source) DeleteDC(source);
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
    ::ReleaseDC(m_hWnd, window);
    return nullptr;
  }
  RECT all{0, 0, cx, cy};
  ::FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (CRecordingView* pane : GetPaneViews(TRUE)) {
    HBITMAP part = pane->RenderToBitmap(dib);
    if (!part) continue;
    BITMAP info{};
    GetObject(part, sizeof info, &info);
    RECT r{};
    ::GetWindowRect(pane->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // Centres the pane's bitmap on its window and cuts off what sticks out. For a window at
    // 100..300 and a bitmap 260 wide, x is 70, the part shown is 100..300, and copying starts at
    // column 30 of the bitmap. A smaller bitmap leaves white around it.
    const int x = (r.left + r.right - info.bmWidth) / 2, y = (r.top + r.bottom - info.bmHeight) / 2;
    RECT shown{}, placed{x, y, x + info.bmWidth, y + info.bmHeight};
    ::IntersectRect(&shown, &placed, &r);
    HGDIOBJ was = SelectObject(source, part);
    const BOOL copied = was && BitBlt(memory, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
                                      source, shown.left - x, shown.top - y, SRCCOPY);
    // The part must be out of the context before it can be deleted. A failed copy ends the loop,
    // and the bitmap is returned with the panes copied so far.
    if (was) SelectObject(source, was);
    DeleteObject(part);
    if (!copied) break;
  }
  // Takes the bitmap out of the context so that the caller can select it into one of its own.
  SelectObject(memory, old);
  DeleteDC(source);
  DeleteDC(memory);
  ::ReleaseDC(m_hWnd, window);
  return bitmap;
}

// The first pane that answers wins, hidden ones included; HitTest goes by the same rule.
BOOL CMultiPaneRecordingView::AppendStatusText(CSafeString* text) {
  for (CRecordingView* pane : GetPaneViews(FALSE))
    if (pane->AppendStatusText(text)) return TRUE;
  return FALSE;
}

BOOL CMultiPaneRecordingView::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  for (CRecordingView* pane : GetPaneViews(FALSE))
    if (pane->HitTest(pt, x, y, z, t, channel)) return TRUE;
  return FALSE;
}

// Starts a drag only when the point is on a splitter and its tracker could be drawn. Capture keeps
// the mouse messages coming when the pointer moves over a pane or out of the window.
void CMultiPaneRecordingView::OnSplitterDown(POINT pt) {
  if (!m_layout) return;
  CPaneLayout* node = m_layout->HitTestSplitter(this, pt, nullptr);
  RECT tracker{};
  if (!node || !m_layout->GetTrackRect(this, node, &tracker, &pt, nullptr)) return;
  if (!m_layout->InvertTrackRect(this, tracker)) return;
  m_dragged = node;
  m_tracker = tracker;
  ::SetCapture(m_hWnd);
}

void CMultiPaneRecordingView::OnSplitterMove(POINT pt, BOOL buttonDown) {
  if (!m_layout) return;
  // During a drag the node stays the one picked up, wherever the pointer is. If the button went
  // down off a splitter, m_dragged is null and nothing happens.
  CPaneLayout* node = buttonDown ? m_dragged : m_layout->HitTestSplitter(this, pt, nullptr);
  if (!node) return;
  int orientation = 0;
  m_layout->GetParentOrientation(&orientation, node);
  ::SetCursor(LoadCursor(nullptr, orientation == 0 ? IDC_SIZEWE : IDC_SIZENS));
  if (!buttonDown) return;
  RECT tracker{};
  // The tracker is drawn by inverting, so inverting the same rectangle again removes it. An
  // unchanged rectangle is left alone; otherwise the old one is removed before the new one is
  // drawn, and m_tracker must always match what is on the screen.
  if (!m_layout->GetTrackRect(this, node, &tracker, &pt, nullptr) || ::EqualRect(&tracker, &m_tracker)) return;
  m_layout->InvertTrackRect(this, m_tracker);
  m_tracker = tracker;
  m_layout->InvertTrackRect(this, m_tracker);
}

void CMultiPaneRecordingView::OnSplitterUp(POINT pt) {
  if (!m_layout || !m_dragged) return;
  CPaneLayout* node = m_dragged;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at once
  // and the drag should be over by then.
  m_dragged = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The tracker is removed before the panes move, while the pixels it inverted are still in place.
  m_layout->InvertTrackRect(this, m_tracker);
  m_tracker = RECT{};
  if (m_layout->ApplySplitterDrag(this, node, pt, nullptr)) {
    const RECT area = ImageArea();
    RecalcPaneLayout(0, area.right, area.bottom);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
}

LRESULT CMultiPaneRecordingView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to SHORT keep the sign: with the mouse captured, a point left of the view has a
  // negative x, and -5 would otherwise read as 65531.
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_SIZE: {
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      // The panes follow after the base class has handled the new size.
      RecalcPaneLayout(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased; with WS_CLIPCHILDREN off, erasing would paint over the
      // panes.
      return 1;
    case WM_DESTROY:
      // The layout destroys its windows here, ahead of the base class's own handling, and no drag
      // may outlive them.
      m_dragged = nullptr;
      if (m_layout) m_layout->DestroyWindows();
      break;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      OnSplitterDown(pt);
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      OnSplitterMove(pt, (wParam & MK_LBUTTON) != 0);
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      OnSplitterUp(pt);
      return result;
    }
    case WM_SETCURSOR:
      // OnSplitterMove sets the cursor; default handling would put the class cursor back at each
      // mouse move.
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd) return TRUE;
      break;
    case WM_COMMAND:
      if (IsImagePaneCommand(LOWORD(wParam))) {
        if (CRecordingView* pane = GetImagePaneView(); pane && pane->m_hWnd)
          return ::SendMessage(pane->m_hWnd, message, wParam, lParam);
        // Without an image pane these commands are swallowed and do not reach the base class.
        return 0;
      }
      break;
    default:
      break;
  }
  return CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
}

RECT CMultiPaneRecordingView::PaneRectIn(CWnd* pane, HWND view) {
  RECT r{};
  ::GetWindowRect(pane->m_hWnd, &r);
  ::MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT CMultiPaneRecordingView::MapPaneRect(const RECT& pane, const RECT& all, const RECT& rect) {
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  const LONG uw = all.right - all.left, uh = all.bottom - all.top;
  auto scale = [](LONG value, LONG to, LONG from) {
    return from ? static_cast<LONG>(static_cast<long long>(value) * to / from) : 0;
  };
  return RECT{rect.left + scale(pane.left - all.left, w, uw), rect.top + scale(pane.top - all.top, h, uh),
              rect.left + scale(pane.right - all.left, w, uw), rect.top + scale(pane.bottom - all.top, h, uh)};
}

RECT CMultiPaneRecordingView::UnionOfPanes(const std::vector<CRecordingView*>& panes) const {
  RECT all{};
  for (CRecordingView* pane : panes) {
    const RECT r = PaneRectIn(pane, m_hWnd);
    if (::IsRectEmpty(&all)) all = r;
    else ::UnionRect(&all, &all, &r);
  }
  return all;
}

// Records one metafile for the listed panes through draw, which gets their union in pixels and the
// extents in logical units. Panes without an area return FALSE with no message; a failure to
// record or to hand over is reported.
BOOL CMultiPaneRecordingView::PutPanesPicture(const std::vector<CRecordingView*>& panes,
                                              const std::function<void(CDC&, const RECT&, LONG, LONG)>& draw) {
  const RECT all = UnionOfPanes(panes);
  if (::IsRectEmpty(&all)) return FALSE;
  // Ten logical units a screen pixel.
  const LONG w = 10 * (all.right - all.left), h = 10 * (all.bottom - all.top);
  HMETAFILE metafile = nullptr;
  if (HDC metaDc = CreateMetaFileA(nullptr)) {
    SetMapMode(metaDc, MM_ANISOTROPIC);
    SetWindowOrgEx(metaDc, 0, 0, nullptr);
    SetWindowExtEx(metaDc, w, h, nullptr);
    CDC dc(metaDc);
    draw(dc, all, w, h);
    metafile = CloseMetaFile(metaDc);
  }
  // Takes a null metafile as a failure. The metafile is the clipboard's after a success and
  // already deleted after a failure, so it must not be touched again here.
  const BOOL ok = PutMetafileOnClipboard(m_hWnd, metafile, w, h);
  if (!ok) ReportMessage(kMsgLowOnMemory);
  return ok;
}

// Draws only item 0 of each pane, into its share of the picture: a pane 200 pixels from the
// union's left edge starts at 2000. The scale is passed on unchanged.
BOOL CMultiPaneRecordingView::CopyPanesToClipboard(const std::vector<CRecordingView*>& panes, double scale) {
  return PutPanesPicture(panes, [&](CDC& dc, const RECT& all, LONG w, LONG h) {
    for (CRecordingView* pane : panes) {
      const RECT share = MapPaneRect(PaneRectIn(pane, m_hWnd), all, RECT{0, 0, w, h});
      pane->DrawToMetafile(&dc, 0, &share, scale, scale);
    }
  });
}
