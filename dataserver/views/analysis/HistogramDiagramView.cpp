/*
 * Turns one channel's histogram into a diagram and serves it to the screen, the printer, metafiles
 * and the mouse. Rebuild and SetData both fill a HistogramData and go through BuildDiagram, which
 * reads the bar's options through the owner, reduces the bins to m_curve and replaces m_diagram.
 * The drawing paths all end in Draw, which sets scales and colours on that one shared diagram just
 * before drawing it. While there is no diagram, painting falls back to the plain background.
 * WindowProc adds the rubber-band zoom, whose visible ranges a later build can carry over.
 */
#include "dataserver/views/analysis/HistogramDiagramView.h"

#include "dataserver/views/analysis/PrintItemFit.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/DiagramText.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/print/PrintProperties.h"
#include "platform/afx/Dc.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CHistogramDiagramView, CRecordingView)

CHistogramDiagramView::CHistogramDiagramView() {
  // Starting values come from the profile; SetScaling later replaces both members without storing
  // them or rebuilding the diagram.
  m_scalingMode = static_cast<int>(GetProfileLong("Histogram", "ScalingMode", 0, 0, 3));
  m_scalingMaximum = GetProfileDouble("Histogram", "ScalingMaximum", 1000.0, 0.0, 1e10);
}

// Defined here because the header only forward-declares CDiagram and CPrintProperties, and their
// unique_ptr members need the complete types to delete them.
CHistogramDiagramView::~CHistogramDiagramView() = default;

void CHistogramDiagramView::SetChannel(int index) {
  m_channel = index;
  Rebuild();
}

// Computes the histogram anew for the planes the sliders show, or for plane 0 and time 0 without a
// slice bar. It leaves resetZoom at its default TRUE and bins at null, which is why the "Reset
// diagram zoom" command needs nothing more than this call.
void CHistogramDiagramView::Rebuild() {
  HistogramData data;
  CSliceDialogBar* slice = m_owner ? m_owner->Slice() : nullptr;
  data.plane = slice ? slice->GetFirstSliderPos() : 0;
  data.time = slice ? slice->GetSecondSliderPos() : 0;
  // A rebuild reports its errors aloud, while SetData keeps the silent default.
  data.silent = FALSE;
  BuildDiagram(data);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The bins are only borrowed for the call: BuildDiagram copies the shown counts into the curve and
// does not free a caller's array. Passing null bins makes the pane compute its own.
void CHistogramDiagramView::SetData(BOOL resetZoom, const DWORD* bins, int count, int plane, int time, int channel,
                                    long long sharedMaximum) {
  m_channel = channel;
  HistogramData data;
  data.sharedMaximum = sharedMaximum;
  data.resetZoom = resetZoom;
  data.bins = bins;
  data.count = count;
  data.plane = plane;
  data.time = time;
  BuildDiagram(data);
  // UpdateWindow paints at once instead of waiting for the queue to run empty, so each set of data
  // handed over becomes visible.
  if (m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
}

HistogramOptions CHistogramDiagramView::Options() const {
  HistogramOptions options;
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!bar || !store) return options;
  options.step = m_owner->GetStep();
  options.ignoreBlack = bar->IsSkipBlack();
  options.ignoreHighest = bar->IsSkipWhite();
  options.ignoreLowest4 = bar->IsSkipLowest4Percent();
  // One factor is widened first so that the product is formed in 64 bits.
  options.pixelsPerPlane = static_cast<long long>(store->GetGeometry().m_nSamples) * store->GetGeometry().m_nLines;
  return options;
}

void CHistogramDiagramView::SetCurveColor(COLORREF colour) {
  BeginUpdate();
  if (colour != m_curveColor) {
    m_curveColor = colour;
    // The existing series is recoloured in place, so a colour change needs no new histogram. Draw
    // sets the style again at each paint, because the shade also depends on the background.
    if (CDiagramSeries* y = m_diagram ? m_diagram->GetYSeries(0) : nullptr) y->SetSimpleStyle(colour, 1, PS_SOLID);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  EndUpdate();
}

// Builds the whole diagram in a local object and installs it as the last step. Bins come from the
// caller or from the owner's ComputeHistogram. The order matters: curve first, since texts, axes
// and series are derived from it, and the kept zoom last, since setting up the new axes would
// overwrite it.
BOOL CHistogramDiagramView::BuildDiagram(const HistogramData& data) {
  BeginUpdate();
  // The destructor pairs BeginUpdate with EndUpdate on every one of the returns below.
  struct Bracket {
    CHistogramDiagramView* v;
    ~Bracket() { v->EndUpdate(); }
  } bracket{this};
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!bar || !store || !m_owner->Display()) {
    ReportMessage(SilentIf(kMsgThreadAbnormalEnd, data.silent));
    return FALSE;
  }
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, data.silent));
    return FALSE;
  };
  const CImageGeometry& g = store->GetGeometry();
  const HistogramOptions options = Options();
  // When the owner shows one channel at a time, its current spectral index decides and the pane's
  // own channel number is not used.
  const int channel = m_owner->ShowsOneChannelAtATime() ? m_owner->GetSpectralIndex() : m_channel;
  // The shared top of the frequency axis: the largest maximum of all channels.
  long long shared = std::max(0LL, data.sharedMaximum);
  // A negative maximum means the caller has none, so the channels are counted here, each with the
  // same ignore options as the curve itself. With maxima of 300, 1200 and 800 all panes get a top
  // of 1200 and their bars can be compared.
  if (m_scalingMode == CHistogramView::kScalingShared && data.sharedMaximum < 0) {
    for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c) {
      if (m_owner->ShowsOneChannelAtATime() && c != channel) continue;
      DWORD* bins = nullptr;
      int count = 0;
      if (!m_owner->ComputeHistogram(c, data.plane, data.time, &bins, &count)) break;
      HistogramCurve curve;
      if (MakeHistogramCurve(bins, count, options, &curve)) shared = std::max(shared, curve.maximum);
      std::free(bins);
    }
  }
  // Set only when the pane computes the bins itself, so the free below releases that array and
  // does nothing for a caller's.
  DWORD* own = nullptr;
  int count = data.count;
  const DWORD* bins = data.bins;
  if (!bins) {
    if (!m_owner->ComputeHistogram(channel, data.plane, data.time, &own, &count)) return FALSE;
    bins = own;
  }
  HistogramCurve curve;
  const BOOL made = MakeHistogramCurve(bins, count, options, &curve);
  std::free(own);
  if (!made) return lowMemory();
  m_curve = curve;
  // The visible ranges a user zoomed to are kept across the rebuild unless
  // the zoom is reset; an axis showing its whole range shows the new one,
  // so that the bars reach the counts the text names (a scan's later frame
  // counts more than its first).
  double keep[4] = {};
  // The old ranges must be read now, while m_diagram is still the previous diagram.
  const bool kept = !data.resetZoom && m_diagram && m_diagram->GetXAxis() && m_diagram->GetYAxis();
  auto zoomed = [](const CDiagramAxis* axis) {
    return axis->m_visibleMinimum != axis->GetFullMinimum() || axis->m_visibleMaximum != axis->GetFullMaximum();
  };
  // The axes are judged separately: a zoom along the intensities is kept while an unzoomed
  // frequency axis still follows the new counts.
  const bool keepX = kept && zoomed(m_diagram->GetXAxis()), keepY = kept && zoomed(m_diagram->GetYAxis());
  if (kept) {
    keep[0] = m_diagram->GetXAxis()->m_visibleMinimum, keep[1] = m_diagram->GetXAxis()->m_visibleMaximum;
    keep[2] = m_diagram->GetYAxis()->m_visibleMinimum, keep[3] = m_diagram->GetYAxis()->m_visibleMaximum;
  }
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  for (const std::string& line : {curve.MaximumText(options), curve.RangeText(options)}) {
    auto* text = new (std::nothrow) CDiagramText;
    if (!text) return lowMemory();
    text->SetFont("MS Sans Serif", 9);
    // A successful AddHeaderText takes the text over, so it is deleted here only on failure. The
    // series below follow the same pattern.
    if (!text->SetText(line.c_str(), DT_LEFT) || !diagram->AddHeaderText(text, TRUE)) {
      delete text;
      return lowMemory();
    }
  }
  auto* xAxis = new (std::nothrow) CValueAxis;
  if (!xAxis) return lowMemory();
  // The range is in bins: 8-bit data at step 4 gives 0 to 64, which the factor of 4 below labels
  // as 0 to 256.
  xAxis->SetRange(0, (g.GetChannelDataType(channel) == kImageType12Bit ? 4096.0 : 256.0) / options.step);
  // The axis counts bins; its labels read intensities.
  xAxis->SetUnitFactor(0, options.step);
  xAxis->ResetZoom();
  xAxis->SetTitleText("Intensity");
  xAxis->m_labelFontSize = xAxis->m_titleFontSize = 9;
  diagram->SetXAxis(xAxis);
  auto* yAxis = new (std::nothrow) CValueAxis;
  if (!yAxis) return lowMemory();
  if (m_scalingMode == CHistogramView::kScalingFixed) {
    yAxis->SetRange(0, static_cast<int>(m_scalingMaximum));
    yAxis->ShowFullRange();
  } else {
    // In the shared mode the top is the maximum of all channels, otherwise that of this curve
    // alone.
    yAxis->SetRange(0, static_cast<double>(m_scalingMode == CHistogramView::kScalingShared ? shared : curve.maximum));
    yAxis->ResetZoom();
  }
  CSafeString name;
  m_owner->GetChannelName(channel, &name);
  yAxis->SetTitleText((std::string("Absolute Frequency ") + static_cast<const char*>(name)).c_str());
  yAxis->SetTickCount(6);
  yAxis->m_labelFontSize = yAxis->m_titleFontSize = 9;
  diagram->SetYAxis(yAxis);
  auto* x = new (std::nothrow) CDiagramSeries;
  // The x values are bin numbers computed from a start and a spacing of 1. Starting at 1 when
  // black is ignored matches curve.firstBin, so the curve does not slide to the left by one bin.
  if (!x || !x->SetComputed(options.ignoreBlack ? 1.0 : 0.0, 1.0, static_cast<int>(curve.counts.size()))) {
    delete x;
    return lowMemory();
  }
  x->SetVisible(TRUE);
  if (!diagram->AddXSeries(x, TRUE)) {
    delete x;
    return lowMemory();
  }
  auto* y = new (std::nothrow) CDiagramSeries;
  if (!y || !y->SetIntValues(curve.counts.data(), static_cast<int>(curve.counts.size()), TRUE)) {
    delete y;
    return lowMemory();
  }
  y->SetSimpleStyle(m_curveColor, 1, PS_SOLID);
  y->SetVisible(TRUE);
  if (!diagram->AddYSeries(y, TRUE)) {
    delete y;
    return lowMemory();
  }
  // Writing the visible limits directly leaves the full range at its new value; the ticks then
  // have to be worked out again for the visible part.
  if (keepX) {
    diagram->GetXAxis()->m_visibleMinimum = keep[0], diagram->GetXAxis()->m_visibleMaximum = keep[1];
    diagram->GetXAxis()->UpdateTicks();
  }
  if (keepY) {
    diagram->GetYAxis()->m_visibleMinimum = keep[2], diagram->GetYAxis()->m_visibleMaximum = keep[3];
    diagram->GetYAxis()->UpdateTicks();
  }
  // Failures above return before this move, so the previous diagram stays in place until a
  // complete one exists.
  m_diagram = std::move(diagram);
  return TRUE;
}

COLORREF CHistogramDiagramView::Background() const {
  return m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
}

// A negative scale selects the buffered drawing used for the window, while print and metafile
// callers pass a positive one. Font and line scales stay set in the diagram, so each call sets
// both again.
BOOL CHistogramDiagramView::Draw(HDC dc, const RECT& rect, double scale, double lineScale) {
  if (!m_diagram || !dc) return FALSE;
  const COLORREF background = Background();
  m_diagram->SetFontScale(scale);
  m_diagram->SetLineScale(lineScale == 0 ? scale : lineScale);
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? RGB(207, 207, 207) : RGB(0, 0, 0));
  // Curves on light backgrounds at half brightness.
  if (CDiagramSeries* y = m_diagram->GetYSeries(0))
    y->SetSimpleStyle(IsDarkColor(background) ? m_curveColor : ScaleColor(0.5, m_curveColor), 1, PS_SOLID);
  RECT target = rect;
  return scale < 0 ? m_diagram->DrawBuffered(dc, rect, TRUE) : m_diagram->Draw(dc, &target, TRUE);
}

BOOL CHistogramDiagramView::GetPreferredRect(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{};
  if (!m_diagram) return FALSE;
  // Measures with the same font scale that window drawing uses, since a previous print may have
  // left another one in the diagram.
  m_diagram->SetFontScale(-1.0);
  RECT measured{};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return FALSE;
  *rect = RECT{0, 0, std::min<LONG>(measured.right - measured.left, 400), measured.bottom - measured.top};
  return TRUE;
}

// Translates the point to an index among the shown bins and words that bin's count. Outside the
// plot rectangle, or where the diagram finds no index, it returns FALSE and leaves the text alone.
BOOL CHistogramDiagramView::StatusTextAt(int x, int y, CSafeString* text) {
  if (!text || !m_diagram || !m_diagram->GetYSeries(0)) return FALSE;
  const RECT& plot = m_diagram->GetPlotRect();
  const POINT p{x, y};
  if (!::PtInRect(&plot, p)) return FALSE;
  const int index = m_diagram->GetIndexAtPoint(x, y, TRUE);
  if (index < 0) return FALSE;
  // The series begins at the first shown bin, so its index is shifted back to a real bin number.
  const long pos = index + m_curve.firstBin;
  const double v = m_diagram->GetYSeries(0)->GetValue(index);
  const int step = m_owner ? m_owner->GetStep() : 1;
  if (step == 1) return text->Format(", Frequency (%ld) %.0lf", pos, v);
  // A wider bin is named by its intensities: bin 3 at step 4 covers 12 to 15.
  return text->Format(", Frequency (%ld-%ld) %.0lf", pos * step, step * (pos + 1) - 1, v);
}

BOOL CHistogramDiagramView::AppendStatusText(CSafeString* text) {
  CSafeString own;
  // Relies on WindowProc having stored the last mouse position in client coordinates.
  return text && StatusTextAt(m_mouse.x, m_mouse.y, &own) && text->Append(own);
}

void CHistogramDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!Draw(dc->GetSafeHdc(), client, -1.0)) FillRectBrush(dc->GetSafeHdc(), client, Background());
}

BOOL CHistogramDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && Draw(dc->GetSafeHdc(), *rect, -1.0);
}

// Fits the preferred size into the page with one factor for both directions. The rectangle keeps
// its unscaled size and only its corner is placed for the scaled picture: 400 x 300 on a page of
// 800 x 900 gives a factor of 2 and a corner at 0, 150.
BOOL CHistogramDiagramView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                            double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item != 0 || !printable || !rect || !scaleX || !scaleY) return FALSE;
  RECT preferred{};
  if (!GetPreferredRect(&preferred)) return FALSE;
  const LONG w = preferred.right, h = preferred.bottom;
  if (w <= 0 || h <= 0) return FALSE;
  const double s = std::min(double(printable->right - printable->left) / w, double(printable->bottom - printable->top) / h);
  *scaleX = *scaleY = s;
  *rect = preferred;
  ::OffsetRect(rect, static_cast<int>((printable->left + printable->right - w * s) / 2),
               static_cast<int>((printable->top + printable->bottom - h * s) / 2));
  if (keepAspect) *keepAspect = 0;
  if (drawsScaled) *drawsScaled = 1;
  return TRUE;
}

// The object is created at first use and may be null when memory is short, so callers check it. It
// stays owned by the view.
CPrintProperties* CHistogramDiagramView::GetPrintProperties() {
  if (!m_printProperties) {
    m_printProperties.reset(new (std::nothrow) CPrintProperties);
    if (!m_printProperties) return nullptr;
    m_printProperties->InitHistoDiagram();
  }
  // Every channel's pane shares the section: what one pane's menu stored holds for all.
  m_printProperties->LoadFromProfile();
  return m_printProperties.get();
}

BOOL CHistogramDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect) return FALSE;
  // The texts enlarged by the histogram diagrams' print property; lines at the scale.
  const CPrintProperties* properties = GetPrintProperties();
  const double s = std::min(scaleX, scaleY);
  // With scales 2 and 3 and an enlargement of 1, texts are drawn at 1 and lines at 2.
  return Draw(dc->GetSafeHdc(), *rect, (properties ? properties->GetFontEnlargement(0) : 1.0) * s * 0.5, s);
}

BOOL CHistogramDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT preferred{};
  if (index != 0) return FALSE;
  // On failure the rectangle is left empty, and the extent is then worked out from that.
  GetPreferredRect(&preferred);
  return DiagramPictureExtent(m_hWnd, preferred, 1, rect, scale, flags);
}

BOOL CHistogramDiagramView::DrawPageItem(int item, CWnd* owner, int screenX, int screenY) {
  CPrintProperties* properties = item == 0 ? GetPrintProperties() : nullptr;
  return properties && properties->TrackMenu(owner ? owner->m_hWnd : nullptr, screenX, screenY);
}

LRESULT CHistogramDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts through SHORT keep the sign: with the mouse captured, a drag beyond the left or top
  // edge gives negative coordinates.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      if (!Draw(dc, client, -1.0)) FillRectBrush(dc, client, Background());
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the erase as done, because painting covers the whole client area itself; erasing
      // first would flicker.
      return TRUE;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      m_zooming = FALSE;
      // The diagram decides whether a zoom may start at this point. Only then is the mouse
      // captured, so that the drag is followed outside the window as well.
      if (m_diagram && m_diagram->OnButtonDown(x, y)) {
        ::SetCapture(m_hWnd);
        m_zooming = TRUE;
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      // Stored before the base class runs, because AppendStatusText reads it.
      m_mouse = POINT{x, y};
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram && m_zooming && (wParam & MK_LBUTTON)) {
        // The first call still sees the rectangle's old corner and the second the new one, so the
        // move has to stay between them.
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        m_diagram->OnMouseMove(x, y);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_LBUTTONUP: {
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram && m_zooming) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        // A repaint is needed only when the diagram reports that the released rectangle changed
        // its view.
        if (m_diagram->OnButtonUp(x, y)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      m_zooming = FALSE;
      return result;
    }
    case WM_RBUTTONUP: {
      HMENU menu = ::CreatePopupMenu();
      if (!menu) {
        ReportMessage(kMsgLowOnMemory);
        return 0;
      }
      ::AppendMenuA(menu, MF_STRING, kCmdResetZoom, "Reset diagram zoom");
      ::AppendMenuA(menu, MF_STRING, CHistogramView::kCmdScaling, "Scaling");
      POINT at{x, y};
      ::ClientToScreen(m_hWnd, &at);
      // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command; dismissing
      // it gives 0, which matches neither branch. Scaling concerns all panes and is posted to the
      // parent.
      const UINT chosen = static_cast<UINT>(
          ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
      ::DestroyMenu(menu);
      if (chosen == kCmdResetZoom) Rebuild();
      else if (chosen == CHistogramView::kCmdScaling && ::GetParent(m_hWnd))
        ::PostMessage(::GetParent(m_hWnd), WM_COMMAND, CHistogramView::kCmdScaling, 0);
      return 0;
    }
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
