/*
 * Turns the curves of a mean-of-line job into a diagram and paints it on the screen, into a
 * metafile or fitted to a given area. BuildDiagram reads time stamps and curves under the job's
 * lock and replaces m_diagram; drawing then goes through PrepareColours, which sets scales,
 * colours and series styles afresh, and DrawLegend, which takes a strip off the bottom before the
 * diagram fills the rest. The owner view decides what is shown: the channels, means or lengths,
 * one diagram or one per channel. Mouse zooms go to the owner, which hands them back to its panes
 * through SetTimeRange and ResetZoom.
 */
#include "dataserver/views/analysis/MeanOfLineDiagramView.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/MetricLengthAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/PrintItemFit.h"
#include "dataserver/views/analysis/MeanOfLineView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/jobs/MeanOfLineJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CMeanOfLineDiagramView, CRecordingView)

namespace {

// Handed out by a channel's rank among the switched-on ones; the ninth channel starts over with
// the first code.
constexpr int kSymbols[8] = {1, 2, 3, 5, 6, 7, 8, 9};
constexpr COLORREF kLightText = RGB(207, 207, 207);

}  // namespace

// Both tests run for each value, so the first one can set both ends: 3, 1, 5 from 1e20 and 1e-20
// gives 1 and 5. Zeros alone leave max at 1e-20. Once min is NaN no later number replaces it,
// because a comparison with NaN is false. A null array changes nothing.
void CMeanOfLineDiagramView::UpdateMinMax(double* min, double* max, const double* values, int count) {
  for (int i = 0; values && i < count; ++i) {
    const double v = values[i];
    if (v < *min || v != v) *min = v;
    if (v > *max) *max = v;
  }
}

CMeanOfLineDiagramView::CMeanOfLineDiagramView() = default;
CMeanOfLineDiagramView::~CMeanOfLineDiagramView() { m_tip.CloseTip(); }

// In per-channel mode this is the pane's own channel, even while that channel is switched off.
std::vector<int> CMeanOfLineDiagramView::SeriesChannels() const {
  if (!m_owner) return {};
  if (m_owner->IsPerChannel()) return {m_channel};
  return m_owner->ChannelsOn();
}

BOOL CMeanOfLineDiagramView::BuildDiagram(CMeanOfLineJob* job, BOOL silent) {
  // Dropped first, so every FALSE return below leaves the pane without a diagram; the new one is
  // built in a local and moved in only when it is complete.
  m_diagram.reset();
  if (!job || !m_owner) return FALSE;
  job->Lock();
  // Unlocks on every return path. The line range and the curves are read under one lock so that
  // they belong to the same result.
  struct Unlocker {
    CMeanOfLineJob* job;
    ~Unlocker() { job->Unlock(); }
  } unlocker{job};
  CImageDataStore* store = m_owner->Store();
  if (!m_owner->Bar() || !store || m_owner->GetChannelCount() < 1 || store->GetGeometry().m_nTimePoints < 1)
    return FALSE;
  std::unique_ptr<double[]> stamps(store->CreateTimeStampArray());
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  if (!stamps) return lowMemory();
  // A half-open range of time points: first 2 and end 5 take the stamps 2, 3 and 4, so n is 3 and
  // the axis ends at stamps[end - 1].
  const int first = job->GetResultFirstLine(), end = job->GetResultEndLine();
  if (!job->HasResult() || first >= end) return FALSE;
  const int n = end - first;
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  // Time labels of a narrow pane would run together ("0.00.51.0").
  diagram->m_leaveOutCrowdedLabels = TRUE;
  auto* timeAxis = new (std::nothrow) CTimeAxis;
  if (!timeAxis) return lowMemory();
  timeAxis->SetRange(stamps[first], stamps[end - 1]);
  timeAxis->ShowFullRange();
  timeAxis->SetTitle(kTimeTitle);
  timeAxis->m_labelFontSize = timeAxis->m_titleFontSize = 9;
  diagram->SetXAxis(timeAxis);
  auto* x = new (std::nothrow) CDiagramSeries;
  // A series belongs to the diagram only once it has been added, so until then a failure has to
  // delete it here; deleting null does nothing.
  if (!x || !x->SetDoubleValues(stamps.get() + first, n, TRUE)) {
    delete x;
    return lowMemory();
  }
  x->SetVisible(TRUE);
  if (!diagram->AddXSeries(x, TRUE)) {
    delete x;
    return lowMemory();
  }
  const BOOL length = m_owner->IsLengthMode();
  CSafeString heading;
  heading.LoadString(length ? kLengthTitle : kIntensityText);
  std::string title = static_cast<const char*>(heading);
  if (m_owner->IsPerChannel()) {
    CSafeString name;
    m_owner->GetChannelName(m_channel, &name);
    title += std::string(" ") + static_cast<const char*>(name);
  }
  double min = 1e20, max = 1e-20;
  for (int c : SeriesChannels()) {
    int count = 0;
    std::unique_ptr<double[]> values = job->CopyCurve(c, &count);
    // A channel without a curve (unreadable data) is left out.
    if (!values) continue;
    UpdateMinMax(&min, &max, values.get(), count);
    auto* y = new (std::nothrow) CDiagramSeries;
    if (!y || !y->SetDoubleValues(values.get(), count, TRUE)) {
      delete y;
      return lowMemory();
    }
    y->SetVisible(TRUE);
    if (!diagram->AddYSeries(y, TRUE)) {
      delete y;
      return lowMemory();
    }
  }
  // Comes after the curves because the length axis spans their joint minimum and maximum.
  // Intensities get a fixed range by data type, 0 to 256 or 0 to 4096, whatever the curves hold.
  CDiagramAxis* valueAxis = length ? static_cast<CDiagramAxis*>(new (std::nothrow) CMetricLengthAxis)
                                   : new (std::nothrow) CValueAxis;
  if (!valueAxis) return lowMemory();
  if (length) {
    valueAxis->SetRange(min, max);
    valueAxis->ShowFullRangeExtended();
  } else {
    valueAxis->SetRange(0, store->GetLargestDataType() == kImageType8Bit ? 256 : 4096);
    valueAxis->ShowFullRange();
  }
  valueAxis->SetTitleText(title.c_str());
  valueAxis->SetTickCount(6);
  if (length) valueAxis->ShowFullRangeExtended();
  valueAxis->m_labelFontSize = valueAxis->m_titleFontSize = 9;
  diagram->SetYAxis(valueAxis);
  CEventMarkerTip::FillDiagramMarkers(diagram.get(), store);
  // ApplySeriesStyles works on m_diagram, so the move has to come before it.
  m_diagram = std::move(diagram);
  ApplySeriesStyles();
  return TRUE;
}

// The pane is repainted even when the build fails, so that the curves of an earlier result do not
// stay on the screen.
void CMeanOfLineDiagramView::RebuildDiagram(CMeanOfLineJob* job) {
  BuildDiagram(job, TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Black when symbols are in use or there is no owner. Otherwise the channel's display colour, at
// half strength on a light background, where a bright line would be hard to see.
COLORREF CMeanOfLineDiagramView::GetSeriesColor(int channel) const {
  if (!m_owner || m_owner->UsesSymbols()) return 0;
  return ScaleColor(IsDarkColor(m_owner->GetBackgroundColor()) ? 1.0 : 0.5, m_owner->GetChannelColor(channel));
}

int CMeanOfLineDiagramView::GetSeriesLineStyle(int) const { return 1; }

// With channels 0, 2 and 5 on, channel 2 has rank 1 and gets kSymbols[1]; rank 9 wraps round to
// the same entry. A channel that is off is not found, its rank then equals the list's size and it
// gets no symbol.
int CMeanOfLineDiagramView::GetSeriesSymbol(int channel) const {
  if (!m_owner || !m_owner->UsesSymbols() || m_owner->IsPerChannel()) return CDiagramSeries::kNoSymbol;
  const std::vector<int> on = m_owner->ChannelsOn();
  const auto rank = std::find(on.begin(), on.end(), channel) - on.begin();
  return rank < static_cast<long>(on.size()) ? kSymbols[rank % 8] : CDiagramSeries::kNoSymbol;
}

void CMeanOfLineDiagramView::ApplySeriesStyles() {
  if (!m_diagram || !m_owner) return;
  // Series k belongs to the k-th channel that has a curve.
  int k = 0;
  CMeanOfLineJob* job = m_owner->GetJob();
  for (int c : SeriesChannels()) {
    int count = 0;
    // k moves on only for a channel with a curve, because BuildDiagram adds series only for those:
    // with channels 0, 1 and 2 on and no curve for 1, channel 2 styles series 1. Without a job
    // nothing is skipped.
    if (job && !job->CopyCurve(c, &count)) continue;
    if (CDiagramSeries* s = m_diagram->GetYSeries(k++))
      s->SetStyle(GetSeriesSymbol(c), GetSeriesColor(c), m_diagram->GetBackgroundColor(), 1, PS_SOLID, TRUE);
  }
}

// Both outputs are set before the early returns: with fewer than two channels on, or one diagram
// per channel, the legend measures empty and the diagram keeps the whole rectangle. Every entry is
// a cell as wide as the widest text plus the line sample, so texts of 40 and 55 pixels with a
// sample of 30 give cells of 85 and a legend of 170.
BOOL CMeanOfLineDiagramView::DrawLegend(HDC dc, const RECT& rect, RECT* measure, RECT* diagram, double fontScale) {
  if (diagram) *diagram = rect;
  if (measure) *measure = RECT{};
  if (!m_diagram || !m_owner || m_owner->IsPerChannel()) return TRUE;
  const std::vector<int> on = m_owner->ChannelsOn();
  if (on.size() < 2) return TRUE;
  const double s = fontScale >= 0 ? fontScale : 1.0;
  HFONT font = fontScale >= 0 ? CreateFontByName("Arial", std::max(1, static_cast<int>(8 * fontScale)))
                              : CreateFontByName("MS Sans Serif", 8);
  if (!font) return FALSE;
  // Measuring may come without a device context (GetPreferredSize passes null); the screen's then
  // serves for the text sizes and is released at the end.
  HDC measureDc = dc ? dc : ::GetDC(nullptr);
  HGDIOBJ old = SelectObject(measureDc, font);
  RECT sample{};
  CDiagram::GetLegendSampleSize(&sample, s);
  std::vector<std::string> texts;
  int textWidth = 0, height = sample.bottom;
  for (int c : on) {
    CSafeString name;
    m_owner->GetChannelName(c, &name);
    texts.push_back(std::string("  ") + static_cast<const char*>(name) + " : ");
    SIZE t{};
    GetTextExtentSafe(measureDc, texts.back().c_str(), static_cast<int>(texts.back().size()), &t);
    textWidth = std::max<int>(textWidth, t.cx);
    height = std::max<int>(height, t.cy);
  }
  const int cell = textWidth + sample.right;
  BOOL ok = TRUE;
  if (measure) {
    *measure = RECT{0, 0, cell * static_cast<LONG>(on.size()), height};
  } else if (dc) {
    const COLORREF background = m_diagram->GetBackgroundColor();
    const COLORREF text = IsDarkColor(background) ? kLightText : RGB(0, 0, 0);
    const RECT row{rect.left, rect.bottom - height, rect.right, rect.bottom};
    ok = FillRectFast(dc, row, background);
    const COLORREF oldText = SetTextColor(dc, text), oldBack = SetBkColor(dc, background);
    for (size_t k = 0; k < texts.size(); ++k) {
      const LONG left = rect.left + static_cast<LONG>(k) * cell;
      RECT at{left, row.top, left + textWidth, row.bottom};
      ExtTextOutA(dc, at.left, at.top, ETO_OPAQUE | ETO_CLIPPED, &at, texts[k].c_str(),
                  static_cast<UINT>(texts[k].size()), nullptr);
      // The call stands before "&& ok" so that the remaining samples are still drawn after one has
      // failed.
      ok = m_diagram->DrawLegendSample(dc, s, RECT{at.right, row.top, at.right + sample.right, row.bottom},
                                       static_cast<int>(k), TRUE) && ok;
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  // Clamped at the top: a rectangle 8 high with a legend of 12 leaves the diagram an empty area,
  // not an inverted one.
  if (diagram) *diagram = RECT{rect.left, rect.top, rect.right, std::max<LONG>(rect.top, rect.bottom - height)};
  // The font has to be out of the device context before DeleteObject, because GDI does not delete
  // a selected font.
  SelectObject(measureDc, old);
  if (!dc) ::ReleaseDC(nullptr, measureDc);
  DeleteObject(font);
  return ok;
}

// The two value limits are ignored, so a zoom in one pane moves the time range of the others while
// they keep their own value axes. The visible limits are plain fields, so the ticks must be
// updated after they are set.
void CMeanOfLineDiagramView::SetTimeRange(double min, double max, double, double) {
  if (m_diagram && m_diagram->GetXAxis()) {
    CDiagramAxis* axis = m_diagram->GetXAxis();
    axis->m_visibleMinimum = min;
    axis->m_visibleMaximum = max;
    axis->UpdateTicks();
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMeanOfLineDiagramView::ResetZoom() {
  if (m_diagram) m_diagram->ShowFullRanges();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Needs m_diagram; the callers check it. Screen and print share one diagram object and a print
// leaves its scales in it, so each drawing path calls this first; -1.0 brings back the screen's
// scale.
void CMeanOfLineDiagramView::PrepareColours(double scale) {
  m_diagram->SetFontScale(scale);
  m_diagram->SetLineScale(scale);
  const COLORREF background = m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? kLightText : RGB(0, 0, 0));
  ApplySeriesStyles();
}

// Fills the area even without a diagram, since WM_ERASEBKGND leaves the background to this method.
// FALSE then says that only background was painted.
BOOL CMeanOfLineDiagramView::DrawInto(HDC dc, const RECT& rect) {
  const COLORREF background = m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
  if (!m_diagram) {
    FillRectBrush(dc, rect, background);
    return FALSE;
  }
  PrepareColours(-1.0);
  RECT plot = rect;
  if (!DrawLegend(dc, rect, nullptr, &plot, -1.0)) return FALSE;
  return m_diagram->DrawBuffered(dc, plot, TRUE);
}

// Without a diagram the default of 280 by 180 stands. Otherwise the diagram's minimum width grows
// by a fifth, then the legend may widen it and adds its height: a minimum of 200 by 150 with a
// legend of 260 by 14 gives 260 by 164. The limit of 300 is applied last, so it caps a wide legend
// too.
BOOL CMeanOfLineDiagramView::GetPreferredSize(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, 280, 180};
  if (!m_diagram) return TRUE;
  PrepareColours(-1.0);
  RECT measured{};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return FALSE;
  LONG width = static_cast<LONG>((measured.right - measured.left) * 1.2), height = measured.bottom - measured.top;
  RECT legend{};
  if (!DrawLegend(nullptr, RECT{0, 0, width, height}, &legend, nullptr, -1.0)) return FALSE;
  width = std::max<LONG>(width, legend.right);
  height += legend.bottom;
  *rect = RECT{0, 0, std::min<LONG>(width, 300), height};
  return TRUE;
}

void CMeanOfLineDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  DrawInto(dc->GetSafeHdc(), client);
}

BOOL CMeanOfLineDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && DrawInto(dc->GetSafeHdc(), *rect);
}

BOOL CMeanOfLineDiagramView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                             int* keepAspect, int* drawsScaled) {
  if (item != 0 || !page) return FALSE;
  RECT preferred{};
  if (!GetPreferredSize(&preferred)) return FALSE;
  return FitPrintItemToPage(preferred, *page, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CMeanOfLineDiagramView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT preferred{};
  if (index != 0 || !GetPreferredSize(&preferred)) return FALSE;
  return DiagramPictureExtent(m_hWnd, preferred, 10, rect, scale, flags);
}

BOOL CMeanOfLineDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect || !m_diagram) return FALSE;
  // One scale serves both directions, so text and lines keep their proportions, and half of the
  // smaller one is used: 4 and 6 give 2.
  const double s = std::min(scaleX, scaleY) * 0.5;
  PrepareColours(s);
  RECT plot = *rect;
  if (!DrawLegend(dc->GetSafeHdc(), *rect, nullptr, &plot, s)) return FALSE;
  return m_diagram->Draw(dc->GetSafeHdc(), &plot, TRUE);
}

LRESULT CMeanOfLineDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Signed, because with the mouse captured the pointer may be left of or above the window: a low
  // word of 65531 means -5.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      DrawInto(dc, client);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    // Reports the background as erased without touching it; DrawInto paints it, which avoids
    // flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      m_zooming = m_diagram && m_diagram->OnButtonDown(x, y);
      // The capture keeps mouse messages coming when the pointer leaves the window, so a release
      // of the button outside still ends the zoom.
      if (m_zooming) {
        ::SetCapture(m_hWnd);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram) return result;
      if (!(wParam & MK_LBUTTON)) m_tip.UpdateDiagramTip(this, m_diagram.get(), static_cast<UINT>(wParam), x, y);
      else if (m_zooming) {
        // The order matters: the first call still works with the old corner, the second with the
        // one OnMouseMove has just set.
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
        // The new limits are read from this pane's axes and go to the owner, which calls
        // SetTimeRange on its diagram panes, this one included, and so repaints it. Without an
        // owner the pane repaints itself.
        if (m_diagram->OnButtonUp(x, y) && m_diagram->GetXAxis() && m_diagram->GetYAxis()) {
          const CDiagramAxis* ax = m_diagram->GetXAxis();
          const CDiagramAxis* ay = m_diagram->GetYAxis();
          if (m_owner)
            m_owner->SetDiagramTimeRange(ax->GetVisibleMinimum(), ax->GetVisibleMaximum(), ay->GetVisibleMinimum(),
                                         ay->GetVisibleMaximum());
          else ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
      }
      m_zooming = FALSE;
      return result;
    }
    case WM_RBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (!m_diagram) return result;
      // This pane shows its full ranges first; the owner then has its diagram panes do the same
      // through ResetZoom.
      m_diagram->ShowFullRanges();
      if (m_owner && m_diagram->GetXAxis() && m_diagram->GetYAxis()) m_owner->ResetDiagramZoom();
      else ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    // The destructor closes the tip as well, so CloseTip has to bear a second call.
    case WM_DESTROY: m_tip.CloseTip(); break;
    default: break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
