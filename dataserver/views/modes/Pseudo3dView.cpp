/*
 * Shows one image plane as a height surface that the user turns, tips and scales with three scroll
 * bars or by dragging. OnInitialUpdate builds the bars, the OpenGL surface and the renderer in
 * that order; bar positions then pass through HandToRenderer, which converts them to angles and a
 * height percentage. A paint fetches the plane with ExtractSurface and gives it to the renderer.
 * In OpenGL mode the picture belongs to a child window painted through WM_DRAWITEM, while the
 * other modes paint in OnDraw. The Set methods store a setting in the view, pass it to the
 * renderer if there is one, and redraw.
 */
#include "dataserver/views/modes/Pseudo3dView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/render3d/OpenGlSurface.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/volume/Pseudo3dDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/gl/Pseudo3dGlRendering.h"
#include "dataserver/topography/SurfaceRenderer.h"
#include "dataserver/topography/ValueAxis.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CPseudo3dView, CRecordingView)

namespace {

constexpr DWORD kMsgLowMemory = kMsgLowOnMemory;                // "System is low on memory."
constexpr DWORD kMsgNoDrawingResources = 0x13000D5Cu;            // "Out of drawing resources."
constexpr DWORD kMsgNoRenderWindow = 0x13000D3Fu;                // "Can not initialize the rendering window."
// Added to a message code when the caller of CreateRenderer asks for a silent failure.
constexpr DWORD kSilent = 0x200000;

// Bar ranges: minimum, maximum, page, initial position.
struct BarRange {
  int minimum, maximum, page, initial;
  // Highest position a user can scroll to, since Windows keeps a whole page inside the range.
  // Turning ends at 209 - 30 + 1 = 180, tipping at 89 - 10 + 1 = 80 and height at 99 - 10 + 1 =
  // 90. Changing a page size therefore also changes the reachable angles.
  int Last() const { return maximum - page + 1; }
};
constexpr BarRange kTurning{-180, 209, 30, 30};
constexpr BarRange kTipping{0, 89, 10, 70};
constexpr BarRange kHeight{0, 99, 10, 80};

// Label bitmaps of the three bars.
constexpr UINT kHeightLabel = 1015, kTippingLabel = 1020, kTurningLabel = 1023;

// An id that is neither the turning nor the tipping bar gets the height range.
const BarRange& RangeOf(UINT bar) {
  return bar == CPseudo3dView::kTurningBar ? kTurning : bar == CPseudo3dView::kTippingBar ? kTipping : kHeight;
}

void FillWhite(HDC dc, const RECT& rect) {
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(dc, &rect, white);
  DeleteObject(white);
}

// Inverted rectangles count as empty too, so a layout squeezed below zero is treated like none.
BOOL IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

CPseudo3dView::CPseudo3dView() = default;

CPseudo3dView::~CPseudo3dView() { CloseValueTip(); }

// The tip window can be destroyed without the view being told, which leaves m_tipWindow pointing
// at nothing. The handle is therefore kept beside the pointer and tested first; use this method
// rather than m_tipWindow.
CAnnotationWindow* CPseudo3dView::GetValueTipWindow() const {
  return m_tipHwnd && ::IsWindow(m_tipHwnd) ? m_tipWindow : nullptr;
}

// Shows m_valueTip beside the bar, so the caller sets that text first. A tip that is still open is
// updated in place, and a new window is made just when there is none or its update fails.
void CPseudo3dView::ShowValueTip(UINT id) {
  CScrollBar* scroll = GetBar(id);
  if (!scroll || !scroll->GetSafeHwnd() || !m_hWnd) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  RECT bar{};
  ::GetWindowRect(scroll->GetSafeHwnd(), &bar);
  // The vertical bars' tip ends right of the height bar, above the cursor;
  // the turning bar's sits left of the cursor, over the bar's bottom.
  const BOOL vertical = id != kTurningBar;
  // With the cursor at x 300 and the turning bar ending at y 500, the anchor is (270, 520).
  POINT anchor{cursor.x - 30, bar.bottom + 20};
  if (vertical) {
    RECT height{};
    // The tipping bar lies left of the height bar, so both vertical bars measure from the height
    // bar's right edge and their tips line up in one column.
    if (m_heightBar && m_heightBar->GetSafeHwnd()) ::GetWindowRect(m_heightBar->GetSafeHwnd(), &height);
    anchor = POINT{(m_heightBar && m_heightBar->GetSafeHwnd() ? height.right : bar.right) + 40, cursor.y - 30};
  }
  if (CAnnotationWindow* tip = GetValueTipWindow(); tip && tip->Update(m_valueTip.c_str(), anchor.x, anchor.y, vertical))
    return;
  CloseValueTip();
  auto* tip = new (std::nothrow) CAnnotationWindow;
  if (!tip) return;
  if (!tip->Show(this, m_valueTip.c_str(), anchor.x, anchor.y, vertical, 0)) {
    // Without a window handle nothing else would free the object. Once a window exists, the object
    // is not deleted here, nor is it deleted in CloseValueTip, which just destroys the window.
    if (!tip->m_hWnd) delete tip;
    return;
  }
  m_tipWindow = tip, m_tipHwnd = tip->m_hWnd;
}

// Can be called with no tip open. Both members are cleared together, because GetValueTipWindow
// trusts the pointer as long as the handle is a live window.
void CPseudo3dView::CloseValueTip() {
  if (CAnnotationWindow* tip = GetValueTipWindow()) tip->DestroyWindow();
  m_tipWindow = nullptr, m_tipHwnd = nullptr;
}

// Deleter of m_glSurface: the view gives up its scene and its one reference instead of deleting
// the object.
void CPseudo3dView::ReleaseGlSurface::operator()(CPseudo3dGlSurface* surface) const {
  // A worker still drawing holds its own reference and scene.
  surface->ReleaseScene();
  surface->Release();
}

COpenGlSurface* CPseudo3dView::GetOpenGlWindow() const { return m_glSurface ? &m_glSurface->Window() : nullptr; }

// Keeps a copy in the view, so properties set before the surface exists are not lost; the drawing
// methods pass the copy on again before they render.
void CPseudo3dView::SetRenderProperties(const CRender3dPropertiesEx& properties) {
  m_renderProperties.CopyFrom(properties);
  if (m_glSurface) {
    m_glSurface->Window().SetRenderProperties(m_renderProperties);
    m_glSurface->SetRenderProperties(&m_renderProperties);
  }
}

// Null when the window has no bars or the bar found under that id is of another type, so callers
// test the result.
CPseudo3dDialogBar* CPseudo3dView::Pseudo3dBar() const {
  CImageWindowBars* bars = GetBars();
  return bars ? dynamic_cast<CPseudo3dDialogBar*>(bars->GetBar(kBarPseudo3d)) : nullptr;
}

CScrollBar* CPseudo3dView::GetBar(UINT id) const {
  if (id == kHeightBar) return m_heightBar.get();
  if (id == kTippingBar) return m_tippingBar.get();
  if (id == kTurningBar) return m_turningBar.get();
  return nullptr;
}

// Number of rows in the displayed plane: time points for a line scan, planes for a z scan,
// otherwise lines. It is 0 without a store.
int CPseudo3dView::DisplayedHeight() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store) return 0;
  const CImageGeometry g = store->GetGeometry();
  // The geometry's kinds, not the document's: they take in the variant
  // kinds and the x-z time series.
  const IRecordingGeometry& shape = Geometry();
  if (shape.IsLineScan()) return static_cast<int>(g.m_nTimePoints);
  if (shape.IsZScan() || shape.IsZScanTimeSeries()) return static_cast<int>(g.m_nPlanes);
  return static_cast<int>(g.m_nLines);
}

// Each step needs the one before it, and a failed step returns early. The view can thus live on
// with no renderer or no surface, which is why the other methods test both pointers.
void CPseudo3dView::OnInitialUpdate() {
  m_rendererKind = static_cast<int>(GetProfileLong("Render3D", "Renderer", m_rendererKind, 0, 1));
  {
    CRecordingDocument* document = GetRecordingDocument();
    CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
    const int samples = store ? static_cast<int>(store->GetGeometry().m_nSamples) : 0;
    // About one grid line per 50 samples of the longer side, kept within 1 to 20: 512 samples give
    // 10, 30 give 0 and are raised to 1, 2048 give 40 and are cut to 20. It must be set before
    // CreateRenderer, since InstallRenderer copies it.
    m_gridStep = std::clamp(std::max(samples, DisplayedHeight()) / 50, 1, 20);
  }
  CRecordingView::OnInitialUpdate();
  if (!CreateBars()) return;
  m_glSurface.reset(new (std::nothrow) CPseudo3dGlSurface);
  if (!m_glSurface) {
    ReportMessage(kMsgLowMemory);
    return;
  }
  // The creation flags have to be set before CreateSurface makes the window. The hardware flag is
  // added for renderer kind 1.
  m_glSurface->Window().SetCreationFlags(COpenGlSurface::kSurfaceFlags + (m_rendererKind == 1 ? COpenGlSurface::kHardware : 0));
  if (!m_glSurface->Window().CreateSurface(this, kOpenGlWindow)) {
    ReportMessage(kMsgNoRenderWindow);
    return;
  }
  if (!CreateRenderer(FALSE)) return;
  // The new bars stood at position 0 when CreateRenderer handed their positions to the renderer.
  // Now they get their ranges and initial positions, and ApplyAngleBars below must run again so
  // that picture and bars agree.
  for (UINT id : {kTurningBar, kTippingBar, kHeightBar}) {
    const BarRange& range = RangeOf(id);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, range.minimum, range.maximum,
                    static_cast<UINT>(range.page), range.initial, 0};
    GetBar(id)->SetScrollInfo(&info, TRUE);
  }
  ApplyAngleBars();
  RECT client{};
  GetClientRect(&client);
  // The bars and the OpenGL window were created with placeholder sizes; this first layout gives
  // them their places.
  RecalcLayout(client.right, client.bottom);
  m_renderer->SetPanY(0);
  m_renderer->SetPanX(0);
}

// Creates the bars as child windows of the view, with a dummy size until RecalcLayout moves them.
// On failure the bars made so far stay, and the failing one is left null or reset to null, so
// GetBar never returns a bar whose creation failed.
BOOL CPseudo3dView::CreateBars() {
  const RECT small{0, 0, 10, 10};
  struct Bar {
    std::unique_ptr<CScrollBar>* bar;
    DWORD style;
    UINT id;
  } bars[] = {{&m_heightBar, SBS_VERT, kHeightBar},
              {&m_tippingBar, SBS_VERT, kTippingBar},
              {&m_turningBar, SBS_HORZ, kTurningBar}};
  for (const Bar& b : bars) {
    b.bar->reset(new (std::nothrow) CScrollBar);
    if (!*b.bar) {
      ReportMessage(kMsgLowMemory);
      return FALSE;
    }
    if (!(*b.bar)->Create(b.style | WS_VISIBLE, small, this, b.id)) {
      b.bar->reset();
      ReportMessage(kMsgNoDrawingResources);
      return FALSE;
    }
    // Each bar is named by the string of its id ("Height", "Tiping", "Turning").
    if (const char* name = FindModuleString(b.id)) ::SetWindowTextA((*b.bar)->GetSafeHwnd(), name);
  }
  return TRUE;
}

// Builds a renderer with three new axes from the geometry of the main store. The old renderer goes
// first, so a failure leaves the view with none. Without a store the axes are built from a default
// geometry.
BOOL CPseudo3dView::CreateRenderer(BOOL silent) {
  m_renderer.reset();
  const DWORD failure = kMsgLowMemory + (silent ? kSilent : 0);
  std::unique_ptr<CPseudo3dRenderer> renderer(new (std::nothrow) CPseudo3dRenderer);
  std::unique_ptr<CValueAxis> values(new (std::nothrow) CValueAxis), y(new (std::nothrow) CValueAxis),
      x(new (std::nothrow) CValueAxis);
  // All four allocations are tested together; the smart pointers free those that succeeded if one
  // did not.
  if (!renderer || !values || !y || !x) {
    ReportMessage(failure);
    return FALSE;
  }
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  const CImageGeometry g = store ? store->GetGeometry() : CImageGeometry();
  const double lines = static_cast<double>(g.m_nLines), samples = static_cast<double>(g.m_nSamples);
  values->SetRange(0, 256);
  // 12-bit data: the displayed 8-bit heights are labelled 0..4096.
  if (store && g.m_nChannels > 0 && g.GetChannelDataType(0) == kImageType12Bit) values->SetUnitFactor(0, 16);
  values->ResetZoom();
  values->SetTitle(3861u);  // "Intensity"
  y->SetRange(0, lines);
  y->SetTitle(4097u);  // "y"
  x->SetRange(0, samples);
  x->SetTitle(4096u);  // "x"
  // The axes are released into the renderer, so from here on the view must not delete them.
  renderer->SetZAxis(values.release());
  renderer->SetYAxis(y.release());
  renderer->SetXAxis(x.release());
  return InstallRenderer(std::move(renderer));
}

// Replaces the renderer and gives the new one the surface mode, grid step and bar positions the
// view holds. Palette, fill level and cursor are not passed on here; ResetDisplay sets the palette
// again. A null argument leaves the present renderer in place.
BOOL CPseudo3dView::InstallRenderer(std::unique_ptr<CPseudo3dRenderer> renderer) {
  if (!renderer) return FALSE;
  m_renderer = std::move(renderer);
  m_renderer->SetSurfaceMode(CPseudo3dRenderer::ModeOfCommand(m_diagramMode));
  m_renderer->m_gridStepX = m_renderer->m_gridStepY = m_gridStep;
  ApplyAngleBars();
  return TRUE;
}

// The one place where bar positions become renderer values. Position 0 is the top of a vertical
// bar, so tipping and height are inverted to make up mean more: tipping position 70 is a tip angle
// of 20 degrees, and height position 80 is 20 percent. Turning positions are degrees already.
void CPseudo3dView::HandToRenderer(UINT bar, int position) {
  if (!m_renderer) return;
  if (bar == kTurningBar) m_renderer->SetTurnAngle(TRUE, position);
  if (bar == kTippingBar) m_renderer->SetTipAngle(TRUE, 90 - position);
  if (bar == kHeightBar) m_renderer->SetHeightPercent(100 - position);
}

void CPseudo3dView::ApplyAngleBars() {
  double turning = 0, tipping = 0, height = 0;
  GetAnglePositions(&turning, &tipping, &height);
  HandToRenderer(kTurningBar, static_cast<int>(turning));
  HandToRenderer(kTippingBar, static_cast<int>(tipping));
  HandToRenderer(kHeightBar, static_cast<int>(height));
}

// Returns bar positions, not angles, in the same units SetAnglePositions takes, so a saved set can
// be put back unchanged. A bar without a window yields its initial position, and null pointers are
// skipped.
void CPseudo3dView::GetAnglePositions(double* turning, double* tipping, double* height) const {
  auto position = [](const std::unique_ptr<CScrollBar>& bar, int fallback) {
    return bar && bar->GetSafeHwnd() ? bar->GetScrollPos() : fallback;
  };
  if (turning) *turning = position(m_turningBar, kTurning.initial);
  if (tipping) *tipping = position(m_tippingBar, kTipping.initial);
  if (height) *height = position(m_heightBar, kHeight.initial);
}

// Fractions are cut off and each value is limited to what its bar can reach, so a turning of 200
// becomes 180. The renderer gets the position even when the bar is missing, and the picture is
// redrawn once, after all three.
void CPseudo3dView::SetAnglePositions(double turning, double tipping, double height) {
  const double values[3] = {turning, tipping, height};
  const UINT bars[3] = {kTurningBar, kTippingBar, kHeightBar};
  for (int i = 0; i < 3; ++i) {
    const BarRange& range = RangeOf(bars[i]);
    const int position = std::clamp(static_cast<int>(values[i]), range.minimum, range.Last());
    if (CScrollBar* bar = GetBar(bars[i]); bar && bar->GetSafeHwnd()) bar->SetScrollPos(position, TRUE);
    HandToRenderer(bars[i], position);
  }
  RedrawNow();
}

// Divides the client area into the image, two vertical bars at the right, a horizontal bar at the
// bottom, their labels and the corner. With 17-pixel bars, a 400 by 300 client gives an image of
// 366 by 283, the height bar from x 383 to 400 and the tipping bar from 366 to 383.
void CPseudo3dView::RecalcLayout(int cx, int cy) {
  // The minimum keeps the bar and image rectangles from turning inside out in a tiny pane.
  cx = std::max(cx, 100);
  cy = std::max(cy, 100);
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  if (!m_barsShown) {
    m_imageRect = RECT{0, 0, cx, cy};
    // Empty rectangles tell PaintCornerAndLabels to paint nothing while the bars are hidden.
    for (RECT& label : m_labels) label = RECT{0, 0, 0, 0};
    m_cornerBox = RECT{0, 0, 0, 0};
  } else {
    m_imageRect = RECT{0, 0, cx - 2 * v, cy - h};
    const RECT heightBar{cx - v, 2 * h, cx, cy - h}, tippingBar{cx - 2 * v, 2 * h, cx - v, cy - h},
        turningBar{2 * v, cy - h, cx - 2 * v, cy};
    // The order height, tipping, turning must match the bitmap table in PaintCornerAndLabels.
    m_labels[0] = RECT{cx - v, 0, cx, 2 * h};
    m_labels[1] = RECT{cx - 2 * v, 0, cx - v, 2 * h};
    m_labels[2] = RECT{0, cy - h, 2 * v, cy};
    m_cornerBox = RECT{cx - 2 * v, cy - h, cx, cy};
    if (m_heightBar && m_heightBar->GetSafeHwnd()) m_heightBar->MoveWindow(&heightBar, TRUE);
    if (m_tippingBar && m_tippingBar->GetSafeHwnd()) m_tippingBar->MoveWindow(&tippingBar, TRUE);
    if (m_turningBar && m_turningBar->GetSafeHwnd()) m_turningBar->MoveWindow(&turningBar, TRUE);
  }
  // Must come before the OpenGL window is moved, since that window takes the adjusted rectangle.
  AdjustImageRect(&m_imageRect);
  if (m_glSurface)
    m_glSurface->Window().MoveTo(m_imageRect, m_renderer && m_renderer->GetSurfaceMode() == CPseudo3dRenderer::eSurfaceOpenGl);
}

void CPseudo3dView::ShowAngleBars(BOOL show) {
  // RecalcLayout reads this flag, so it is set before the new layout is made.
  m_barsShown = show ? TRUE : FALSE;
  for (UINT id : {kHeightBar, kTippingBar, kTurningBar})
    if (CScrollBar* bar = GetBar(id); bar && bar->GetSafeHwnd()) bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  RECT client{};
  GetClientRect(&client);
  RecalcLayout(client.right, client.bottom);
}

void CPseudo3dView::OnSize(UINT type, int cx, int cy) {
  // A minimised window reports no useful size, so the last layout is kept.
  if (type != SIZE_MINIMIZED) RecalcLayout(cx, cy);
}

// The part of the plane to draw, here the whole of it. ExtractSurface limits the result to the
// plane.
void CPseudo3dView::GetDataRect(RECT* rect, int width, int height) {
  if (rect) *rect = RECT{0, 0, width, height};
}

// Fetches the current channel, plane and time as 8-bit display values, one byte per sample and
// *width bytes per row. On success the caller owns *data and frees it with delete[]; when the
// method fails after its argument test, *data is null.
BOOL CPseudo3dView::GetSurfaceData(BYTE** data, int* width, int* height) {
  if (!data || !width || !height) return FALSE;
  *data = nullptr;
  CRecordingDocument* document = GetRecordingDocument();
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!display || !store) return FALSE;
  BYTE* block = nullptr;
  if (!ExtractDisplayPlane(&block, width, height, &display->Parameters(), store, m_channel, 0, 0, m_plane, m_time,
                           m_tableOffset, TRUE) ||
      !block)
    return FALSE;
  // The engine's block is the caller's to free with free(); the view's
  // callers free with delete[].
  const size_t size = static_cast<size_t>(*width) * static_cast<size_t>(*height);
  BYTE* copy = new (std::nothrow) BYTE[size ? size : 1];
  if (copy) std::copy(block, block + size, copy);
  std::free(block);
  *data = copy;
  // A failed copy is reported as a failure, after the engine's block has been freed.
  return copy != nullptr;
}

// Picks light lines on a dark background and dark lines on a light one. It uses m_renderer
// untested, so callers check it first.
void CPseudo3dView::ApplyColours() {
  const COLORREF background = GetBackgroundColour();
  const BOOL dark = IsDarkColor(background);
  m_renderer->SetBackgroundColor(background);
  m_renderer->SetPenColor(dark ? 0xCFCFCF : 0);
  if (dark)
    m_renderer->SetSurfaceColors(0x7F7F7F, 0x3F3F3F);
  else
    m_renderer->SetSurfaceColors(0, 0xCFCFCF);
}

// Fills the surface with samples, size and data rectangle; the samples are freed with the Surface.
// Returns FALSE when nothing is left to draw.
BOOL CPseudo3dView::ExtractSurface(Surface& surface) {
  BYTE* data = nullptr;
  if (!GetSurfaceData(&data, &surface.width, &surface.height)) return FALSE;
  surface.data.reset(data);
  RECT& r = surface.dataRect;
  GetDataRect(&r, surface.width, surface.height);
  // Left is limited before right, and right is then kept at or beyond left, so the rectangle can
  // become empty but never inverted. In a plane 512 wide, 600 to 700 becomes 512 to 512 and the
  // last test rejects it.
  r.left = std::clamp<LONG>(r.left, 0, surface.width);
  r.right = std::clamp<LONG>(r.right, r.left, surface.width);
  r.top = std::clamp<LONG>(r.top, 0, surface.height);
  r.bottom = std::clamp<LONG>(r.bottom, r.top, surface.height);
  return surface.data && r.right > r.left && r.bottom > r.top;
}

BOOL CPseudo3dView::DrawSurface(HDC dc, const RECT& rect) {
  if (!m_renderer || !dc) return FALSE;
  Surface surface;
  return ExtractSurface(surface) && DrawSurface(dc, rect, surface);
}

// Draws samples that are already extracted into any device context, for screen or bitmap alike. It
// returns FALSE when there is nothing to draw or the renderer fails, and callers then fill the
// area themselves.
BOOL CPseudo3dView::DrawSurface(HDC dc, const RECT& rect, const Surface& surface, double labelScaleX,
                                double labelScaleY, double penWidth) {
  if (!m_renderer || !dc) return FALSE;
  const RECT& dataRect = surface.dataRect;
  if (dataRect.right <= dataRect.left || dataRect.bottom <= dataRect.top) return FALSE;
  m_renderer->SetPixelAspect(m_aspectRatio);
  ApplyColours();
  const BYTE* samples = surface.data.get();
  if (m_renderer->GetSurfaceMode() == CPseudo3dRenderer::eSurfaceOpenGl) {
    // An installed surface renderer draws instead of the view's own surface.
    if (GetSurfaceRenderer() || !m_glSurface)
      return m_renderer->RenderLit(dc, rect, dataRect, samples, surface.width, surface.height, surface.width,
                                   SurfaceLighting{&m_renderProperties, nullptr});
    m_glSurface->SetRenderProperties(&m_renderProperties);
    return RenderOpenGlToDc(*m_renderer, *m_glSurface, dc, rect, dataRect, samples, surface.width, surface.height,
                            surface.width, labelScaleX, labelScaleY);
  }
  // A pane too small for the axes' labels (the size an image window opens
  // at) shows the surface alone rather than nothing; the axes come back
  // once the pane has room for them.
  RECT target = rect;
  return m_renderer->RenderWithAxesIfRoom(dc, &target, dataRect, samples, surface.width, surface.height, surface.width,
                                          labelScaleX, labelScaleY, penWidth, TRUE)
             ? TRUE
             : FALSE;
}

// Draws the OpenGL picture for a memory device context. It fails before extracting any data when
// the OpenGL libraries cannot be loaded.
BOOL CPseudo3dView::DrawOffScreen(HDC dc, const RECT& rect, double labelScaleX, double labelScaleY, double penWidth) {
  COpenGlSurface offScreen;
  offScreen.SetRenderProperties(m_renderProperties);
  if (!offScreen.LoadLibraries() || !m_renderer) return FALSE;
  Surface surface;
  return ExtractSurface(surface) && DrawSurface(dc, rect, surface, labelScaleX, labelScaleY, penWidth);
}

// Before the first layout m_imageRect is empty; the client area less the room for the bars then
// stands in for it.
RECT CPseudo3dView::EffectiveImageRect() {
  if (!IsEmpty(m_imageRect)) return m_imageRect;
  RECT area{};
  GetClientRect(&area);
  area.right -= 2 * GetSystemMetrics(SM_CXVSCROLL);
  area.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  return area;
}

void CPseudo3dView::PaintCornerAndLabels(CDC* dc) {
  HDC hdc = dc->GetSafeHdc();
  if (!IsEmpty(m_cornerBox)) {
    // System colour brushes and stock brushes belong to Windows, so neither is deleted.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(hdc, &m_cornerBox, face ? face : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  }
  const UINT bitmaps[3] = {kHeightLabel, kTippingLabel, kTurningLabel};
  for (int i = 0; i < 3; ++i)
    if (!IsEmpty(m_labels[i])) DrawResourceBitmap(hdc, bitmaps[i], m_labels[i], nullptr, FALSE, TRUE);
}

// The background is never erased, so a failed drawing has to be covered with white or old pixels
// would remain. In OpenGL mode on a window's device context the image area is left alone, because
// the child window paints itself through OnDrawItem.
void CPseudo3dView::OnDraw(CDC* dc) {
  if (!dc) return;
  HDC hdc = dc->GetSafeHdc();
  const RECT rect = EffectiveImageRect();
  if (m_renderer && m_diagramMode != kOpenGl) {
    if (!DrawSurface(hdc, rect)) FillWhite(hdc, rect);
  } else if (m_renderer && GetObjectType(hdc) == OBJ_MEMDC) {
    // A bitmap of the view: the OpenGL surface is rendered off screen.
    if (!DrawOffScreen(hdc, rect)) FillWhite(hdc, rect);
  } else if (!m_renderer) {
    FillWhite(hdc, rect);
  }
  PaintCornerAndLabels(dc);
}

// Paints the OpenGL child window on its WM_DRAWITEM. Items of other controls are ignored, as are
// requests that arrive while the renderer is in another mode.
void CPseudo3dView::OnDrawItem(const DRAWITEMSTRUCT* item) {
  if (!item || item->CtlID != kOpenGlWindow) return;
  if (!m_renderer || m_renderer->GetSurfaceMode() != CPseudo3dRenderer::eSurfaceOpenGl) return;
  if (m_glSurface) m_glSurface->Window().SetRenderProperties(m_renderProperties);
  if (m_glSurface && !GetSurfaceRenderer()) {
    // The surface draws into its own window with its own context.
    Surface surface;
    m_renderer->SetPixelAspect(m_aspectRatio);
    ApplyColours();
    m_glSurface->SetRenderProperties(&m_renderProperties);
    if (!ExtractSurface(surface) ||
        !RenderOpenGl(*m_renderer, *m_glSurface, item->rcItem, surface.dataRect, surface.data.get(), surface.width,
                      surface.height, surface.width))
      FillWhite(item->hDC, item->rcItem);
    return;
  }
  // Reached when a surface renderer is installed or the view has no surface of its own; the
  // picture then goes through the item's device context.
  if (!DrawSurface(item->hDC, item->rcItem)) FillWhite(item->hDC, item->rcItem);
}

// Paints at once instead of waiting for the message loop, so the picture follows a bar or a drag.
// In OpenGL mode the child window holds the picture, and the view itself is not invalidated.
void CPseudo3dView::RedrawNow() {
  if (!GetSafeHwnd()) return;
  if (m_diagramMode == kOpenGl && m_glSurface) {
    m_glSurface->Window().InvalidateSurface();
    if (m_glSurface->Window().GetSafeHwnd()) m_glSurface->Window().UpdateWindow();
    return;
  }
  Invalidate(FALSE);
  UpdateWindow();
}

// Relies on the mode ids being one unbroken run from kFilled to kOpenGl; ids outside it are
// ignored. The mode is stored first because RedrawNow uses it to choose the window to repaint.
void CPseudo3dView::SetDiagramMode(UINT id) {
  if (id < kFilled || id > kOpenGl) return;
  m_diagramMode = id;
  if (m_renderer) m_renderer->SetSurfaceMode(CPseudo3dRenderer::ModeOfCommand(id));
  if (m_glSurface) m_glSurface->Window().Show(id == kOpenGl);
  RedrawNow();
  // The refresh case of OnCommand calls none of the Set methods, so this call cannot loop.
  OnCommand(kCmdRefresh, 0);
}

void CPseudo3dView::SetGridStep(int step) {
  m_gridStep = step;
  if (m_renderer) m_renderer->m_gridStepX = m_renderer->m_gridStepY = step;
  RedrawNow();
  OnCommand(kCmdRefresh, 0);
}

void CPseudo3dView::SetSourceChannel(int channel) {
  m_channel = channel;
  RedrawNow();
  OnCommand(kCmdRefresh, 0);
}

// Any id other than rainbow and six-step selects the monochrome palette, including 0. The id is
// remembered even without a renderer, and ResetDisplay applies it later.
void CPseudo3dView::SetPaletteMode(UINT id) {
  if (m_renderer) {
    if (id == kPaletteRainbow)
      m_renderer->SetRainbowPalette();
    else if (id == kPaletteSixStep)
      m_renderer->SetSixStepPalette();
    else
      m_renderer->SetMonochromePalette();
  }
  m_palette = id;
  RedrawNow();
  OnCommand(kCmdRefresh, 0);
}

void CPseudo3dView::SetFillLevel(double level) {
  if (m_renderer) m_renderer->SetFillLevel(level);
  RedrawNow();
  OnCommand(kCmdRefresh, 0);
}

// Does not redraw, unlike the other Set methods; the change shows with the next paint.
void CPseudo3dView::SetAxisOptions(int axis, int first, int second) {
  if (m_renderer) m_renderer->SetCursor(axis, first, second);
}

void CPseudo3dView::SetSlicePositions(int plane, int time, int lambda) {
  m_plane = plane;
  m_time = time;
  CRecordingDocument* document = GetRecordingDocument();
  // In a spectral recording the lambda slider chooses the channel. In other recordings the value
  // is ignored and the channel comes from the pseudo-3D bar.
  if (document && document->IsSpectral()) m_channel = lambda;
  RedrawNow();
}

BOOL CPseudo3dView::UpdateChannelControls() {
  if (!CRecordingView::UpdateChannelControls()) return FALSE;
  ResetDisplay();
  RedrawNow();
  ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(kCmdRefresh, 0), 0);
  return TRUE;
}

// Brings the bars, the sliders and the renderer in line with the recording and the settings kept
// in the view. It stops after the base class's part when the store has no data yet.
void CPseudo3dView::ResetDisplay() {
  CRecordingView::ResetDisplay();
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const BOOL lambda = document->IsSpectral();
  if (CPseudo3dDialogBar* bar = Pseudo3dBar()) {
    // A spectral recording offers one entry here, because its channel is chosen with the lambda
    // slider.
    bar->SetChannelCount(lambda ? 1 : static_cast<int>(store->GetGeometry().m_nChannels));
    bar->SetDisplayMode(static_cast<int>(m_diagramMode));
    bar->SetLineDistance(m_gridStep);
    if (m_palette) bar->SetPalette(static_cast<int>(m_palette));
  }
  CImageWindowBars* bars = GetBars();
  CSliceDialogBar* slices = bars ? bars->Slice() : nullptr;
  if (slices) {
    // Sliders count from 0, so 10 planes give 0 to 9, and a count of 0 still gives the valid range
    // 0 to 0.
    slices->SetFirstSliderRange(0, std::max(GetPlaneCount() - 1, 0));
    slices->SetSecondSliderRange(0, std::max(GetTimeCount() - 1, 0));
    slices->SetThirdSliderRange(0, std::max(GetLambdaCount() - 1, 0));
  }
  SetDiagramMode(m_diagramMode);
  SetGridStep(m_gridStep);
  SetSourceChannel(m_channel);
  SetPaletteMode(m_palette);
  // The positions are read after the ranges were set. This also runs after SetSourceChannel, so in
  // a spectral recording the slider's lambda replaces the stored channel.
  if (slices) SetSlicePositions(slices->GetFirstSliderPos(), slices->GetSecondSliderPos(), slices->GetThirdSliderPos());
  const IRecordingGeometry& shape = Geometry();
  DisplayMode().SetModeWord(shape.IsLineScan()                                 ? kLineScanModeWord
                            : shape.IsZScan() || shape.IsZScanTimeSeries() ? kZScanModeWord
                                                                             : 0);
  Renderer().Invalidate();
}

// Turns a scroll code into a new position, then updates the tip, the bar and the renderer in turn.
// The bar does not move by itself, so the position has to be written back.
void CPseudo3dView::OnBarScroll(CScrollBar* bar, UINT code, int position) {
  if (!bar) return;
  const UINT id = bar == m_turningBar.get() ? kTurningBar : bar == m_tippingBar.get() ? kTippingBar : kHeightBar;
  const BarRange& range = RangeOf(id);
  int pos = bar->GetScrollPos();
  switch (code) {
    case SB_LINEUP: pos = std::max(pos - 1, range.minimum); break;
    case SB_PAGEUP: pos = std::max(pos - range.page, range.minimum); break;
    // Line and page steps stop at Last(), not at the range's maximum: a page down from height
    // position 85 ends at 90, not 95.
    case SB_LINEDOWN: pos = std::min(pos + 1, range.Last()); break;
    case SB_PAGEDOWN: pos = std::min(pos + range.page, range.Last()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = position; break;
    // The user has let go: the position was already handled by the codes before it, and just the
    // tip is left to remove.
    case SB_ENDSCROLL:
      m_valueTip.clear();
      CloseValueTip();
      return;
    default: return;
  }
  char text[32];
  // The tip shows what HandToRenderer passes on, not the raw position: height position 80 reads
  // 20%, and tipping position 70 reads 20 degrees. Change the two together.
  if (id == kHeightBar)
    std::snprintf(text, sizeof text, "  %ld%%  ", static_cast<long>(100 - pos));
  else
    std::snprintf(text, sizeof text, "  %ld\xC2\xB0  ", static_cast<long>(id == kTippingBar ? 90 - pos : pos));
  m_valueTip = text;
  ShowValueTip(id);
  bar->SetScrollPos(pos, TRUE);
  HandToRenderer(id, pos);
  if (!m_renderer) return;
  // A new angle puts the picture back in the centre; a new height keeps the user's panning.
  if (id != kHeightBar) {
    m_renderer->SetPanY(0);
    m_renderer->SetPanX(0);
  }
  OnViewAnglesChanged();
  RedrawNow();
}

void CPseudo3dView::OnMouseMove(UINT flags, POINT pt) {
  // Ends a drag whose button release never reached the view.
  if (!(flags & MK_LBUTTON)) m_dragging = FALSE;
  if (!m_dragging) return;
  BOOL changed = FALSE;
  const int dx = m_anchor.x - pt.x;
  // Four pixels sideways turn by one degree. Just the pixels used are taken off the anchor, so
  // slow movement adds up: from anchor 100 to x 90, dx is 10, the turn is 2 degrees, the anchor
  // moves to 92 and 2 pixels carry over.
  if (dx > 4 || dx < -4) {
    const int steps = dx / 4;
    m_anchor.x -= steps * 4;
    int turning = m_turningBar ? m_turningBar->GetScrollPos() : kTurning.initial;
    // Turning wraps by full circles, so a drag can go round without end, whereas the bar stops at
    // its ends.
    turning += steps;
    while (turning > kTurningLast) turning -= 360;
    while (turning < kTurningFirst) turning += 360;
    if (m_turningBar) m_turningBar->SetScrollPos(turning, TRUE);
    HandToRenderer(kTurningBar, turning);
    if (m_renderer) {
      m_renderer->SetPanY(0);
      m_renderer->SetPanX(0);
    }
    OnViewAnglesChanged();
    changed = TRUE;
  }
  const int dy = m_anchor.y - pt.y;
  // Ten pixels make one tipping step, with the rest carried over in the same way. Moving up 25
  // pixels from position 70 gives 72, a tip angle of 18 degrees.
  if (dy > 10 || dy < -10) {
    const int steps = dy / 10;
    m_anchor.y -= steps * 10;
    int tipping = m_tippingBar ? m_tippingBar->GetScrollPos() : kTipping.initial;
    // Tipping does not wrap; it stops at the ends of the bar.
    tipping = std::clamp(tipping + steps, 0, kTippingLast);
    if (m_tippingBar) m_tippingBar->SetScrollPos(tipping, TRUE);
    HandToRenderer(kTippingBar, tipping);
    if (m_renderer) {
      m_renderer->SetPanY(0);
      m_renderer->SetPanX(0);
    }
    OnViewAnglesChanged();
    changed = TRUE;
  }
  // One redraw serves both directions when the pointer moved diagonally.
  if (changed && m_renderer) RedrawNow();
}

// Pans the picture by a small step, or a larger one with Shift held. It uses m_renderer untested;
// WindowProc calls it just when there is a renderer.
void CPseudo3dView::OnKeyDown(UINT key) {
  const double step = (GetKeyState(VK_SHIFT) & 0x8000) ? 0.05 : 0.02;
  switch (key) {
    case VK_LEFT: m_renderer->SetPanX(m_renderer->GetPanX() - step); break;
    case VK_RIGHT: m_renderer->SetPanX(m_renderer->GetPanX() + step); break;
    case VK_UP: m_renderer->SetPanY(m_renderer->GetPanY() - step); break;
    case VK_DOWN: m_renderer->SetPanY(m_renderer->GetPanY() + step); break;
    default: return;
  }
  RedrawNow();
}

void CPseudo3dView::UpdateControlBarButtons() {
  // The measurement and topography panes built on this view keep their own mode's rules.
  if (GetViewMode() != kViewModePseudo3d) {
    CRecordingView::UpdateControlBarButtons();
    return;
  }
  // Without bars there is nothing to enable or show.
  if (!GetBars()) return;
  EnableChannelsButton(FALSE);
  EnableZoomButton(FALSE);
  EnableSliceButton(TRUE);
  EnableOverlayButton(FALSE);
  EnableContrastButton(TRUE);
  EnablePaletteButton(FALSE);
  EnableAnimateButton(FALSE);
  EnableCropButton(FALSE);
  EnableCopyButton(TRUE);
  EnableScanInfoButton(TRUE);
  EnableReuseButton(TRUE);
  EnableSaveToDatabaseButton(TRUE);
  EnableSaveToNewRecordButton(TRUE);
  UpdateDisplayModeButtons();
  ShowZoomBar(FALSE);
  ShowChannelsBar(FALSE);
  ShowOverlayBar(FALSE);
  ShowModeBars(FALSE);
  ShowStatusWindow(FALSE);
  ShowDisplayBar(TRUE);
  ShowScanInfoBar(TRUE);
  UpdateSliceBar(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
  ShowBar(kBarPseudo3d, TRUE);
  EnableToolWindowB(TRUE);
  EnableToolWindowA(FALSE);
  EnableAnimateDialog(FALSE);
  PressDisplayModeButton(kDisplayModeButton);
}

void CPseudo3dView::ReleaseModeResources() {
  // The window is destroyed explicitly because dropping the view's reference need not end the
  // surface: a worker still drawing may hold another. The base class releases its part last.
  if (m_glSurface) {
    if (m_glSurface->Window().GetSafeHwnd()) m_glSurface->Window().DestroyWindow();
    m_glSurface.reset();
  }
  CRecordingView::ReleaseModeResources();
}

// TRUE means the command was handled. Ids not listed here go to the base class.
BOOL CPseudo3dView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case kFilled:
    case kHorizontalGrid:
    case kProfile:
      SetDiagramMode(id);
      return TRUE;
    case kPaletteMono:
    case kPaletteRainbow:
    case kPaletteSixStep:
      SetPaletteMode(id);
      return TRUE;
    case kCmdRefresh:
      // Marks the OpenGL picture as out of date without forcing a paint; the other modes need
      // nothing here.
      if (m_diagramMode == kOpenGl && m_glSurface) m_glSurface->Window().InvalidateSurface();
      return TRUE;
    case kCmdGridA:
    case kCmdGridB:
    case kCmdSourceChannel: {
      // The pseudo-3D bar's grid value and channel.
      CPseudo3dDialogBar* bar = Pseudo3dBar();
      if (!bar) return TRUE;
      if (id != kCmdSourceChannel) {
        SetGridStep(bar->GetLineDistance());
      } else {
        CRecordingDocument* document = GetRecordingDocument();
        // The bar's channel choice is skipped for spectral recordings, where SetSlicePositions
        // sets the channel.
        if (!document || !document->IsSpectral()) SetSourceChannel(bar->GetChannelSelection());
      }
      return TRUE;
    }
    default:
      return CRecordingView::OnCommand(wParam, lParam);
  }
}

LRESULT CPseudo3dView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the erase as done, which avoids flicker; OnDraw covers the areas itself.
      return TRUE;
    case WM_SIZE:
      // The base class handles the size first, so the layout made by OnSize is the one that stays.
      CRecordingView::WindowProc(message, wParam, lParam);
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // A scroll message from a control carries the control's handle. Messages without a handle,
      // or from a control other than the three bars, go on to the base class.
      HWND from = reinterpret_cast<HWND>(lParam);
      for (UINT id : {kHeightBar, kTippingBar, kTurningBar}) {
        CScrollBar* bar = GetBar(id);
        if (bar && from && bar->GetSafeHwnd() == from) {
          // The position is read as a signed 16-bit number, since turning goes down to -180.
          OnBarScroll(bar, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
          return 0;
        }
      }
      break;
    }
    case WM_DRAWITEM:
      OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      // Coordinates are signed: with the mouse captured, the pointer can leave the window to the
      // left or top and report negative values. The capture keeps the drag going out there.
      m_anchor = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      m_dragging = TRUE;
      SetFocus();
      ::SetCapture(m_hWnd);
      return 0;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      m_dragging = FALSE;
      return 0;
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnMouseMove(static_cast<UINT>(wParam), POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return result;
    }
    case WM_KEYDOWN:
      // Keys are swallowed while there is no renderer, which keeps OnKeyDown from using a null
      // pointer.
      if (!m_renderer) return 0;
      if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN) {
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
      }
      break;
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
