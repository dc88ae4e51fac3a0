/*
 * Draws the curve of one slice of a line-time image and lets the user zoom into it with the mouse.
 * BuildDiagram asks the owner for the slice and fills a new diagram with one x series and one y
 * series. Painting, printing and fitted drawing then use that same diagram, so each sets its own
 * font and line scales first and applies the current colours just before drawing. A diagram
 * without an x axis stands for "nothing to show", and the drawing paths test for it.
 */
#include "dataserver/views/analysis/IntensityProfileDiagramView.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/views/analysis/PrintItemFit.h"
#include "dataserver/views/analysis/IntensityProfileView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CIntensityProfileDiagramView, CRecordingView)

CIntensityProfileDiagramView::CIntensityProfileDiagramView() = default;
// Defaulted here rather than in the header because the unique_ptr needs the complete CDiagram to
// delete it, and the header only forward-declares that class.
CIntensityProfileDiagramView::~CIntensityProfileDiagramView() = default;

// The old diagram goes first, so a return before the new one is installed leaves none at all. The
// new one is installed before the slice is checked; an empty slice therefore leaves a diagram
// without axes, which DrawInto paints as a white area.
BOOL CIntensityProfileDiagramView::BuildDiagram(BOOL silent) {
  m_diagram.reset();
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!store || !m_owner->Bar()) return FALSE;
  auto lowMemory = [&] {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  };
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  if (!diagram) return lowMemory();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  IntensityProfileSlice slice;
  const BOOL read = m_owner->GetSlice(&slice);
  // An empty range leaves the diagram without axes and series.
  m_diagram = std::move(diagram);
  if (!read || slice.Empty() || slice.values.empty()) return FALSE;
  int n = static_cast<int>(slice.values.size());
  CDiagramAxis* xAxis = nullptr;
  // Axes and series are raw pointers until the diagram takes them, so each failure path deletes
  // just those not yet handed over.
  auto* x = new (std::nothrow) CDiagramSeries;
  if (!x) return lowMemory();
  // With timeStart 10 and timeEnd 19 the range holds 19 - 10 + 1 = 10 points. The smaller of this
  // and the number of values wins, so x and y get equal lengths. Both bounds index slice.times
  // directly, so it must reach at least timeEnd.
  if (!slice.timeSlice) {
    // One value per time point from time start to time end, both kept.
    n = std::min(n, slice.timeEnd - slice.timeStart + 1);
    xAxis = new (std::nothrow) CTimeAxis;
    if (xAxis) {
      xAxis->SetRange(slice.times[static_cast<size_t>(slice.timeStart)], slice.times[static_cast<size_t>(slice.timeEnd)]);
      xAxis->SetTitle(kTimeTitle);
    }
    if (!x->SetDoubleValues(slice.times.data() + slice.timeStart, n, TRUE)) {
      delete x;
      delete xAxis;
      return lowMemory();
    }
  } else {
    // The line bounds are turned into distances through the sample count. With n = 100, lineStart
    // 50, lineEnd 150 and step 0.5, d is 100, from is 100 * 50 / 100 * 0.5 = 25 and to is 75; the
    // series then starts at 25 and advances by 0.5. Equal bounds would make d zero.
    const double d = slice.lineEnd - slice.lineStart, s = slice.step;
    const double from = n * slice.lineStart / d * s, to = n * slice.lineEnd / d * s;
    xAxis = new (std::nothrow) CLengthAxis;
    if (xAxis) {
      xAxis->SetRange(from, to);
      xAxis->SetTitleText("Distance");
    }
    x->SetComputed(from, s, n);
  }
  if (!xAxis) {
    delete x;
    return lowMemory();
  }
  xAxis->ResetZoom();
  xAxis->m_labelFontSize = xAxis->m_titleFontSize = 9;
  m_diagram->SetXAxis(xAxis);
  auto* yAxis = new (std::nothrow) CValueAxis;
  auto* y = new (std::nothrow) CDiagramSeries;
  // The x axis already belongs to the diagram here, but the x series does not, so x is deleted
  // along with the two new objects.
  if (!yAxis || !y || !y->SetIntValues(slice.values.data(), n, TRUE)) {
    delete yAxis;
    delete y;
    delete x;
    return lowMemory();
  }
  yAxis->SetRange(0, slice.dataType == kImageType8Bit ? 256 : 4096);
  yAxis->ResetZoom();
  yAxis->SetTitleText("Intensity");
  yAxis->SetTickCount(6);
  yAxis->m_labelFontSize = yAxis->m_titleFontSize = 9;
  m_diagram->SetYAxis(yAxis);
  x->SetVisible(TRUE);
  y->SetVisible(TRUE);
  if (!m_diagram->AddXSeries(x, TRUE)) {
    delete x;
    delete y;
    return lowMemory();
  }
  // The diagram holds x by now; only y is still ours to delete.
  if (!m_diagram->AddYSeries(y, TRUE)) {
    delete y;
    return lowMemory();
  }
  // Built at half intensity; painting gives it the shade of the view's background.
  m_diagram->GetYSeries(0)->SetStyle(CDiagramSeries::kNoSymbol,
                                     ScaleColor(0.5, m_owner->GetChannelColor(m_owner->Bar()->m_currentChannel)),
                                     m_owner->GetBackgroundColor(), 1, PS_SOLID, TRUE);
  return TRUE;
}

// The repaint follows even a failed build, so that the previous curve does not stay on screen.
// Without a window only the diagram is renewed.
void CIntensityProfileDiagramView::Rebuild() {
  BuildDiagram(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CIntensityProfileDiagramView::ApplyChannelColor() {
  if (!m_diagram || !m_owner || !m_owner->Bar()) return;
  // A diagram built from an empty slice has no y series, hence the test. On a dark background the
  // channel colour keeps its full intensity; on a light one it is halved to stand out.
  if (CDiagramSeries* y = m_diagram->GetYSeries(0)) {
    const COLORREF background = m_owner->GetBackgroundColor();
    y->SetStyle(CDiagramSeries::kNoSymbol,
                ScaleColor(IsDarkColor(background) ? 1.0 : 0.5, m_owner->GetChannelColor(m_owner->Bar()->m_currentChannel)),
                background, 1, PS_SOLID, TRUE);
  }
}

// Uses m_diagram unchecked, so callers must have tested it. Without an owner the background is
// white and the text black, and the curve keeps its style.
void CIntensityProfileDiagramView::ApplyViewColors() {
  const COLORREF background = m_owner ? m_owner->GetBackgroundColor() : RGB(255, 255, 255);
  m_diagram->SetBackground(TRUE, background);
  m_diagram->SetForegroundColor(IsDarkColor(background) ? RGB(207, 207, 207) : RGB(0, 0, 0));
  ApplyChannelColor();
}

BOOL CIntensityProfileDiagramView::DrawInto(HDC dc, const RECT& rect) {
  if (!m_diagram || !m_diagram->GetXAxis()) {
    FillRectBrush(dc, rect, RGB(255, 255, 255));
    return FALSE;
  }
  // DrawToMetafile leaves its print scales in this same diagram, so both are set again for every
  // screen drawing.
  m_diagram->SetFontScale(-1.0);
  m_diagram->SetLineScale(-1.0);
  ApplyViewColors();
  return m_diagram->DrawBuffered(dc, rect, TRUE);
}

// Without a curve the answer is a fixed 240 x 180. Otherwise the measured width grows by a fifth
// up to a limit of 300, while the height stays as measured: a width of 280 gives 336 and is cut to
// 300.
BOOL CIntensityProfileDiagramView::GetPreferredSize(RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, 240, 180};
  if (!m_diagram || !m_diagram->GetXAxis()) return TRUE;
  m_diagram->SetFontScale(-1.0);
  RECT measured{};
  if (!m_diagram->MeasureMinimumSize(nullptr, &measured, TRUE)) return FALSE;
  *rect = RECT{0, 0, std::min<LONG>(static_cast<LONG>((measured.right - measured.left) * 1.2), 300),
               measured.bottom - measured.top};
  return TRUE;
}

void CIntensityProfileDiagramView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  DrawInto(dc->GetSafeHdc(), client);
}

BOOL CIntensityProfileDiagramView::DrawImageFitted(CDC* dc, const RECT* rect) {
  return dc && rect && m_diagram && DrawInto(dc->GetSafeHdc(), *rect);
}

BOOL CIntensityProfileDiagramView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX,
                                                   double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item != 0 || !page) return FALSE;
  RECT preferred{};
  if (!GetPreferredSize(&preferred)) return FALSE;
  return FitPrintItemToPage(preferred, *page, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CIntensityProfileDiagramView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect || !m_diagram || !m_diagram->GetXAxis()) return FALSE;
  // The smaller scale serves both directions, so text and lines are not distorted: scales of 4 and
  // 6 give 0.5 * 4 = 2.
  const double s = 0.5 * std::min(scaleX, scaleY);
  m_diagram->SetFontScale(s);
  m_diagram->SetLineScale(s);
  ApplyViewColors();
  RECT r = *rect;
  return m_diagram->Draw(dc->GetSafeHdc(), &r, TRUE);
}

LRESULT CIntensityProfileDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to SHORT keep the sign. While the mouse is captured, a position left of or above the
  // window is negative, and 0xFFFB must read as -5, not 65531.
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
    // Reports the background as erased, which avoids flicker, since DrawInto covers the client
    // area itself.
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // A drag starts only when there is a curve and the diagram accepts the point; the later
      // mouse messages rely on m_zooming for that.
      m_zooming = m_diagram && m_diagram->GetXAxis() && m_diagram->OnButtonDown(x, y);
      if (m_zooming) {
        ::SetCapture(m_hWnd);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_zooming && (wParam & MK_LBUTTON)) {
        // The rectangle is drawn once at its old position and once at the new one, so OnMouseMove
        // has to stay between the two calls.
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        m_diagram->OnMouseMove(x, y);
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
      }
      return result;
    }
    case WM_LBUTTONUP: {
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_zooming) {
        m_diagram->DrawZoomRectangle(m_hWnd, nullptr);
        // Only a release that the diagram reports as a change needs a repaint. The rectangle call
        // comes before it, while the drag's last position still holds.
        if (m_diagram->OnButtonUp(x, y)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      m_zooming = FALSE;
      return result;
    }
    case WM_RBUTTONDOWN: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      if (m_diagram) {
        // A right click leaves the zoom and shows the full ranges again.
        m_diagram->ShowFullRanges();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return result;
    }
    default: break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
