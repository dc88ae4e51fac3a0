/*
 * Keeps one diagram for a pane and serves its painting, printing and mouse input from it. Derived
 * panes supply BuildDiagram and, where they have one, a read-out; the diagram is built on first
 * need and replaced through SetDiagram, which also gives it the view's mouse mode. Screen painting
 * goes through PaintArea into an off-screen bitmap, metafile output through DrawDiagramDirect.
 * Both store font and line scales in the same diagram, so each path has to set its own before it
 * measures or draws. Cursor changes are posted to the parent window, which can then ask for the
 * values.
 */
#include "dataserver/topography/views/TopographyDiagramView.h"

#include <algorithm>
#include <cmath>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/views/TopographyView.h"
#include "dataserver/views/print/PrintProperties.h"
#include "platform/afx/Dc.h"
#include "platform/base/MulDiv.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CTopographyDiagramView, CTopographyPane)

namespace {

// An off-screen bitmap of a size, selected into a memory context of dc.
struct MemoryCanvas {
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  bool selected = false;
  // Stops at the first failure and leaves the later members unset; ok() and the destructor rely on
  // that.
  MemoryCanvas(HDC dc, int cx, int cy) {
    if (cx <= 0 || cy <= 0 || !(memory = ::CreateCompatibleDC(dc))) return;
    if (!(bitmap = ::CreateCompatibleBitmap(dc, cx, cy))) return;
    old = ::SelectObject(memory, bitmap);
    selected = true;
  }
  bool ok() const { return memory && bitmap && selected; }
  ~MemoryCanvas() {
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    if (selected && old) ::SelectObject(memory, old);
    if (bitmap) ::DeleteObject(bitmap);
    if (memory) ::DeleteDC(memory);
  }
};

int Truncate(double v) { return static_cast<int>(v); }

}  // namespace

CTopographyDiagramView::CTopographyDiagramView() : CTopographyPane(SIZE{kDefaultWidth, kDefaultHeight}) {}

CTopographyDiagramView::~CTopographyDiagramView() = default;

BOOL CTopographyDiagramView::BuildDiagram(BOOL, BOOL) { return FALSE; }

BOOL CTopographyDiagramView::DrawCursorTable(HDC, RECT*, BOOL, double, BOOL) { return TRUE; }

// FALSE stands for a pane without a read-out; the painting and size code then reserves no height
// for one.
BOOL CTopographyDiagramView::DrawReadout(RECT*, HDC, BOOL, double) { return FALSE; }

// Destroys the previous diagram, so pointers to its series or axes end here. The new one does not
// know the view's mouse mode until ApplyMouseMode has run.
void CTopographyDiagramView::SetDiagram(std::unique_ptr<CDiagram> diagram) {
  m_diagram = std::move(diagram);
  ApplyMouseMode();
}

BOOL CTopographyDiagramView::InstallDiagram(std::unique_ptr<CDiagram> diagram) {
  if (!diagram) {
    SetDiagram(nullptr);
    return FALSE;
  }
  diagram->m_cursor1XLine = diagram->m_cursor2XLine = IsCursorModeOn();
  SetDiagram(std::move(diagram));
  // The new diagram may hold other cursor values, so the parent is told as after a drag.
  if (IsCursorModeOn()) PostCursorsChanged();
  return TRUE;
}

CTopographyDialogBar* CTopographyDiagramView::Bar() const {
  CTopographyView* view = GetTopographyView();
  return view ? view->Bar() : nullptr;
}

CZThresholdDialog* CTopographyDiagramView::HeightThresholds() const {
  CTopographyView* view = GetTopographyView();
  return view ? view->HeightThresholds() : nullptr;
}

CImageDataStore* CTopographyDiagramView::HeightMap() const {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  // A map without data counts as none, so callers need just one null test.
  return map && map->HasData() ? map : nullptr;
}

BOOL CTopographyDiagramView::EnsureDiagram() { return m_diagram || BuildDiagram(TRUE, TRUE); }

// ---- what the topography view calls ----

BOOL CTopographyDiagramView::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  // Measuring may have to build the diagram first, which the const signature does not allow
  // directly.
  auto* self = const_cast<CTopographyDiagramView*>(this);
  if (!m_diagram) self->BuildDiagram(TRUE, TRUE);
  if (!m_diagram) {
    *rect = RECT{0, 0, kDefaultWidth, kDefaultHeight};
    return TRUE;
  }
  // Printing may have left its own scales in the diagram; -1.0 is what the screen paths use.
  m_diagram->SetFontScale(-1.0);
  m_diagram->SetLineScale(-1.0);
  RECT minimum{};
  HDC screen = ::GetDC(nullptr);
  // The preferred size is one and a half times the minimum: 200 by 120 gives 300 by 180.
  const BOOL measured = m_diagram->MeasureMinimumSize(screen, &minimum, TRUE);
  if (screen) ::ReleaseDC(nullptr, screen);
  if (!measured) return FALSE;
  *rect = RECT{0, 0, Truncate((minimum.right - minimum.left) * 1.5), Truncate((minimum.bottom - minimum.top) * 1.5)};
  return TRUE;
}

BOOL CTopographyDiagramView::GetPreferredSizeWithReadout(RECT* rect) {
  if (!GetPreferredSize(rect)) return FALSE;
  if (!m_diagram) return TRUE;
  // A pane without a read-out adds nothing (it does not fail the size).
  RECT box{};
  // Measures without a device context. Just the height grows; a read-out wider than the diagram
  // does not widen the result.
  if (DrawReadout(&box, nullptr, TRUE, -1.0)) rect->bottom += box.bottom - box.top;
  return TRUE;
}

void CTopographyDiagramView::SetProfileLine(int index, int count, const TopographyProfileLine& line) {
  CTopographyPane::SetProfileLine(index, count, line);
  BuildDiagram(TRUE, FALSE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Asks the build to keep zoom and cursors, and leaves the painting to the next WM_PAINT.
void CTopographyDiagramView::Refresh() {
  BuildDiagram(FALSE, FALSE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Unlike Refresh, this resets the zoom and paints before it returns.
void CTopographyDiagramView::RebuildAndRedraw() {
  BuildDiagram(TRUE, FALSE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The next paint builds anew with zoom and cursors reset, since nothing is left to take them from.
void CTopographyDiagramView::DiscardDiagram() {
  m_diagram.reset();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CTopographyDiagramView::GetCursorValues(BOOL* cursor1Shown, BOOL* cursor2Shown, double* x1, double* x2) {
  if (!EnsureDiagram()) return FALSE;
  CDiagramSeries* x = m_diagram->GetXSeries(0);
  if (!x) return FALSE;
  const BOOL on = IsCursorModeOn();
  // Both cursors follow the one mode, and any output pointer may be null.
  if (cursor1Shown) *cursor1Shown = on;
  if (cursor2Shown) *cursor2Shown = on;
  if (x1) *x1 = x->GetValue(m_diagram->GetCursor1());
  if (x2) *x2 = x->GetValue(m_diagram->GetCursor2());
  return TRUE;
}

void CTopographyDiagramView::PostCursorsChanged() {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  // Posted, not sent, so the parent reacts after the current mouse or build step is over. The
  // window handle tells it which pane changed.
  if (parent) ::PostMessage(parent, WM_COMMAND, kCmdCursorsChanged, reinterpret_cast<LPARAM>(m_hWnd));
}

void CTopographyDiagramView::SetMouseMode(int mode) {
  m_mouseMode = mode >= 0 && mode <= 2 ? mode : 0;
  ApplyMouseMode();
}

void CTopographyDiagramView::ApplyMouseMode() {
  // The view's modes 0 to 2 are 1 to 3 in the diagram.
  if (m_diagram) m_diagram->m_mouseMode = m_mouseMode + 1;
}

// ---- painting ----

BOOL CTopographyDiagramView::DrawDiagram(HDC dc, const RECT& rect) {
  if (!m_diagram || !dc) return FALSE;
  // Colours are set before every draw, so a changed background needs no rebuild.
  m_diagram->SetBackground(TRUE, m_background);
  m_diagram->SetForegroundColor(IsDarkColor(m_background) ? kDarkForeground : RGB(0, 0, 0));
  UpdateCurveColor();
  return m_diagram->DrawBuffered(dc, rect, TRUE);
}

BOOL CTopographyDiagramView::DrawDiagramDirect(HDC dc, const RECT& rect) {
  if (!m_diagram || !dc) return FALSE;
  m_diagram->SetBackground(TRUE, m_background);
  m_diagram->SetForegroundColor(IsDarkColor(m_background) ? kDarkForeground : RGB(0, 0, 0));
  UpdateCurveColor();
  // Draw takes a pointer it may write through; the caller's rectangle is const.
  RECT target = rect;
  return m_diagram->Draw(dc, &target, TRUE);
}

// Only the size of area is used, while target gives the place in dc. Diagram and read-out are
// composed in memory and copied in one step, which avoids flicker.
BOOL CTopographyDiagramView::PaintArea(HDC dc, const RECT& area, const RECT& target) {
  if (!m_diagram) BuildDiagram(TRUE, TRUE);
  const int cx = area.right - area.left, cy = area.bottom - area.top;
  bool ok = false;
  if (m_diagram && dc) {
    m_diagram->SetFontScale(-1.0);
    m_diagram->SetLineScale(-1.0);
    MemoryCanvas canvas(dc, cx, cy);
    if (canvas.ok()) {
      const RECT local{0, 0, cx, cy};
      FillRectFast(canvas.memory, local, m_background);
      RECT box{};
      if (!DrawReadout(&box, nullptr, TRUE, -1.0)) box = RECT{};
      RECT minimum{};
      if (m_diagram->MeasureMinimumSize(canvas.memory, &minimum, TRUE)) {
        const int boxHeight = box.bottom - box.top;
        // With a height of 300, a read-out of 40 and a diagram minimum of 280, top is max(260,
        // 280) = 280; the read-out then runs to 320 and the bitmap cuts off its last 20 rows.
        int top = cy - boxHeight;
        // The read-out never covers the diagram's minimum height.
        top = std::max(top, static_cast<int>(minimum.bottom - minimum.top));
        DrawDiagram(canvas.memory, RECT{0, 0, cx, top});
        RECT readout{0, top, cx, top + boxHeight};
        if (boxHeight > 0) DrawReadout(&readout, canvas.memory, FALSE, -1.0);
        ok = ::BitBlt(dc, target.left, target.top, cx, cy, canvas.memory, 0, 0, SRCCOPY) != 0;
      }
    }
  }
  // Since WM_ERASEBKGND erases nothing, a failed paint has to cover the old pixels itself.
  if (!ok && dc) FillRectFast(dc, target, m_background);
  return ok ? TRUE : FALSE;
}

void CTopographyDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT area{};
  GetImageArea(&area);
  PaintArea(dc->GetSafeHdc(), area, area);
}

BOOL CTopographyDiagramView::DrawIntoRect(HDC dc, const RECT& rect) { return PaintArea(dc, rect, rect); }

BOOL CTopographyDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawIntoRect(dc->GetSafeHdc(), *rect);
}

// ---- print items: 0 the diagram, 1 the read-out ----

BOOL CTopographyDiagramView::LayoutForPrint(const RECT& page, RECT* area, RECT* readout) const {
  RECT image{};
  const_cast<CTopographyDiagramView*>(this)->GetImageArea(&image);
  ::OffsetRect(&image, -image.left, -image.top);
  RECT box{};
  if (!const_cast<CTopographyDiagramView*>(this)->DrawReadout(&box, nullptr, TRUE, -1.0)) box = RECT{};
  // The read-out is placed directly below the image, at its left edge, and the union of both is
  // what gets fitted to the page.
  box = RECT{0, image.bottom, box.right - box.left, image.bottom + box.bottom - box.top};
  RECT content{};
  ::UnionRect(&content, &image, &box);
  const LONG cw = content.right - content.left, ch = content.bottom - content.top;
  const LONG pw = page.right - page.left, ph = page.bottom - page.top;
  if (cw <= 0 || ch <= 0 || pw <= 0 || ph <= 0) return FALSE;
  RECT shrunk = page;
  // Compares the aspect ratios by cross products in 64 bits, as page units could overflow a LONG.
  // Content of 400 by 300 on a page of 2000 by 1000 gives 600000 > 400000: the height limits, w is
  // 1333 and left is 333.
  if (static_cast<long long>(pw) * ch > static_cast<long long>(ph) * cw) {
    const LONG w = static_cast<LONG>(static_cast<long long>(ph) * cw / ch);
    shrunk.left = (page.left + page.right - w) / 2, shrunk.right = shrunk.left + w;
  } else {
    const LONG h = static_cast<LONG>(static_cast<long long>(pw) * ch / cw);
    shrunk.top = (page.top + page.bottom - h) / 2, shrunk.bottom = shrunk.top + h;
  }
  // Edges are mapped, not sizes, so the image's bottom and the read-out's top, equal before, stay
  // equal after rounding.
  auto map = [&](const RECT& r) {
    const LONG sw = shrunk.right - shrunk.left, sh = shrunk.bottom - shrunk.top;
    return RECT{shrunk.left + MulDiv(r.left, sw, cw), shrunk.top + MulDiv(r.top, sh, ch),
                shrunk.left + MulDiv(r.right, sw, cw), shrunk.top + MulDiv(r.bottom, sh, ch)};
  };
  *area = map(image);
  *readout = map(box);
  return TRUE;
}

BOOL CTopographyDiagramView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                             double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item < 0 || item > 1 || !printable || !rect || !scaleX || !scaleY || !Bar()) return FALSE;
  RECT area{}, box{};
  if (!LayoutForPrint(*printable, &area, &box)) return FALSE;
  if (drawsScaled) *drawsScaled = 1;
  if (item == 0) {
    if (!EnsureDiagram()) return FALSE;
    RECT preferred{};
    if (!GetPreferredSize(&preferred)) return FALSE;
    const LONG w = preferred.right - preferred.left, h = preferred.bottom - preferred.top;
    if (w > 0 && h > 0) {
      // The smaller ratio lets both sides fit: 400 by 250 on 2000 by 1500 gives min(5, 6) = 5. The
      // rectangle keeps its unscaled size and is moved by half the space left over, here 0 and
      // 125.
      const double s = std::min(static_cast<double>(printable->right - printable->left) / w,
                                static_cast<double>(printable->bottom - printable->top) / h);
      *scaleX = *scaleY = s;
    }
    if (drawsScaled) *drawsScaled = 0;
    if (keepAspect) *keepAspect = 1;
    *rect = RECT{0, 0, w, h};
    ::OffsetRect(rect, Truncate((printable->left + printable->right - w * *scaleX) / 2),
                 Truncate((printable->top + printable->bottom - h * *scaleY) / 2));
    return TRUE;
  }
  RECT measured{};
  if (!DrawReadout(&measured, nullptr, TRUE, -1.0)) return FALSE;
  RECT image{};
  GetImageArea(&image);
  const double contentWidth = std::max<LONG>(image.right - image.left, measured.right - measured.left);
  // A printable width of 2000 over a content width of 400 gives 5 * 0.1 = 0.5.
  double s = contentWidth > 0 ? (printable->right - printable->left) / contentWidth * 0.1 : 0;
  // Keeps the divisions below defined when a width is zero.
  if (s < 1e-20) s = 1.0;
  *scaleX = *scaleY = s;
  *rect = box;
  // Dividing by the scale cancels it later: a box 200 wide becomes 400 at scale 0.5, which prints
  // as 200 again.
  rect->right = rect->left + Truncate((box.right - box.left) / s);
  rect->bottom = rect->top + Truncate((box.bottom - box.top) / s);
  ::OffsetRect(rect, Truncate((printable->left + printable->right - rect->right * s) / 2), 0);
  if (keepAspect) *keepAspect = 1;
  return TRUE;
}

BOOL CTopographyDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (!dc || !rect) return FALSE;
  HDC target = dc->GetSafeHdc();
  if (item == 1) {
    RECT box = *rect;
    return DrawReadout(&box, target, FALSE, scaleX * 8);
  }
  if (item != 0 || !EnsureDiagram()) return FALSE;
  // Texts and lines enlarged by the stored print property.
  const CPrintProperties* properties = GetPrintProperties();
  const double s = std::min(scaleX, scaleY) * 0.5 * (properties ? properties->GetFontEnlargement(0) : 1.0);
  // These scales stay in the diagram after printing; GetPreferredSize and PaintArea set theirs
  // back to -1.0.
  m_diagram->SetFontScale(s);
  m_diagram->SetLineScale(s);
  RECT diagram = *rect;
  if (IsCursorModeOn()) {
    RECT table = *rect;
    table.bottom -= 2;
    if (DrawCursorTable(target, &table, FALSE, s, TRUE)) diagram.top = table.bottom;
  }
  return DrawDiagramDirect(target, diagram);
}

BOOL CTopographyDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  if (!rect) return FALSE;
  if (index == 0) {
    RECT preferred{};
    if (!GetPreferredSize(&preferred)) return FALSE;
    RECT area{};
    GetImageArea(&area);
    // Ten times the larger of the window area and the preferred size, matching the scale of 10
    // reported below: 500 against 600 gives 6000.
    area.right = 10 * std::max(area.right, preferred.right);
    area.bottom = 10 * std::max(area.bottom, preferred.bottom);
    *rect = area;
    if (scale) *scale = 10.0;
    if (flags) *flags = 0;
    return TRUE;
  }
  RECT box{};
  if (index != 1 || !DrawReadout(&box, nullptr, TRUE, -1.0)) return FALSE;
  // The box started at zero, so scaling right and bottom scales its size; 200 by 20 becomes 2400
  // by 200.
  box.right *= 12;
  box.bottom *= 10;
  *rect = box;
  if (scale) *scale = 1.0;
  if (flags) *flags = 0;
  return TRUE;
}

BOOL CTopographyDiagramView::DrawPageItem(int item, CWnd* owner, int screenX, int screenY) {
  // Just the diagram has a properties menu; for another item the result is FALSE.
  CPrintProperties* properties = item == 0 ? GetPrintProperties() : nullptr;
  return properties && properties->TrackMenu(owner ? owner->m_hWnd : nullptr, screenX, screenY);
}

// Created and initialised on first use, then loaded from the profile on every call, so values
// stored in between take effect. Null when the allocation fails.
CPrintProperties* CTopographyDiagramView::GetPrintProperties() {
  if (!m_printProperties) {
    m_printProperties.reset(new (std::nothrow) CPrintProperties);
    if (!m_printProperties) return nullptr;
    InitPrintProperties(*m_printProperties);
  }
  m_printProperties->LoadFromProfile();
  return m_printProperties.get();
}

void CTopographyDiagramView::InitPrintProperties(CPrintProperties& properties) const { properties.InitTopoDiagram(); }

// ---- mouse ----

LRESULT CTopographyDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: with the mouse captured, a point left of the window arrives as 0xFFFB
  // and must read -5, not 65531.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    // Reports the background as erased, because painting covers the whole area itself.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CTopographyPane::WindowProc(message, wParam, lParam);
      if (!EnsureDiagram()) return result;
      // Capture keeps the moves and the button-up coming when the drag leaves the window.
      if (m_diagram->OnButtonDown(x, y)) {
        ::SetCapture(m_hWnd);
        if (m_mouseMode != 0) {
          ::InvalidateRect(m_hWnd, nullptr, FALSE);
          PostCursorsChanged();
        } else {
          m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        }
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CTopographyPane::WindowProc(message, wParam, lParam);
      if (!(wParam & MK_LBUTTON) || !EnsureDiagram()) return result;
      // The rectangle is drawn at its old place before the move and at its new place after it. The
      // first call answers the one made by the previous message, so the order around OnMouseMove
      // matters.
      if (m_mouseMode == 0) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      const BOOL moved = m_diagram->OnMouseMove(x, y);
      if (m_mouseMode != 0 && moved) {
        PostCursorsChanged();
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
      if (m_mouseMode == 0) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      return result;
    }
    case WM_LBUTTONUP: {
      // Released before the base class sees the message, and only if this window holds the
      // capture.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CTopographyPane::WindowProc(message, wParam, lParam);
      if (!EnsureDiagram()) return result;
      if (m_mouseMode == 0) m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      if (m_diagram->OnButtonUp(x, y)) {
        PostCursorsChanged();
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
      return result;
    }
    case WM_SETCURSOR: {
      // Near a cursor line the diagram has chosen the shape; during a drag it stays.
      if (LOWORD(lParam) == HTCLIENT && m_diagram) {
        // For this message lParam carries a hit-test code, not a position, so the point is fetched
        // and converted here.
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(m_hWnd, &at);
        // The drag tests come first, so SetCursorShape is not called while the button is down.
        // Returning 1 ends the handling before the base class can set another shape.
        if (::GetCapture() == m_hWnd || (::GetKeyState(VK_LBUTTON) & 0x8000) || m_diagram->SetCursorShape(at.x, at.y))
          return 1;
      }
      ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
      return 1;
    }
    case WM_RBUTTONDOWN: {
      const LRESULT result = CTopographyPane::WindowProc(message, wParam, lParam);
      // In mode 0 a right click undoes the zoom by a rebuild with the zoom reset; the cursors are
      // asked to stay.
      if (m_mouseMode == 0) {
        BuildDiagram(TRUE, FALSE);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return result;
    }
    default: break;
  }
  return CTopographyPane::WindowProc(message, wParam, lParam);
}
