/*
 * Draws the 256 x 256 scatter diagram of two image channels with intensity axes, a frequency
 * legend and either quadrant lines or drawn regions on top, and turns mouse input on it into
 * thresholds or region masks. Window, fitted image and metafile output all pass through
 * DrawDiagram, where the sign of the scale tells screen (negative) from print (positive). A
 * drawing with a negative scale also records m_diagramRect; threshold picking and filling map
 * points through it and refuse while it is empty. Region planes hold 0x00 inside and 0xFF outside.
 * Edits compute no image mask here: they send or post a command to the parent window.
 */
#include "dataserver/views/analysis/HistogramScatterView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/print/PrintProperties.h"
#include "platform/afx/Dc.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CHistogramScatterView, CRecordingView)

namespace {

// Cells along each side of the diagram; the ink mask, the region planes and the overlay mapping
// share this 256 x 256 grid.
constexpr int kCells = 256;

// Keeps a font selected in a device context for the life of the object. The context must outlive
// it, and nested use must unwind in reverse order, which block scope gives.
struct SelectedFont {
  HDC dc;
  HFONT font;
  HGDIOBJ old;
  SelectedFont(HDC d, int points, BOOL print) : dc(d) {
    // Points become pixels at a fixed 96 per inch, so 9 points give 12 pixels. The minus sign asks
    // GDI for the character height, without the internal leading.
    font = ::CreateFontA(-points * 96 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                         print ? "Arial" : "MS Sans Serif");
    old = font ? ::SelectObject(dc, font) : nullptr;
  }
  // The old font goes back first: GDI must not delete a font that is still selected. When creation
  // failed, old is null and the context keeps the font it had.
  ~SelectedFont() {
    if (old) ::SelectObject(dc, old);
    if (font) ::DeleteObject(font);
  }
};

// Extent in the font currently selected, so callers select theirs first; a failing call leaves the
// zero size.
SIZE TextSize(HDC dc, const char* text) {
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

void TextAt(HDC dc, int x, int y, const char* text) { ::TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))); }

// The legend colour of frequency class t (0..255): black for 0, else the
// blue-green-yellow-red ramp over the square root of t / 256.
COLORREF LegendColor(int t) {
  if (t <= 0) return RGB(0, 0, 0);
  static constexpr int C[4][3] = {{0, 64, 255}, {0, 255, 0}, {250, 240, 0}, {255, 0, 0}};
  // The square root spreads the low classes over more of the ramp. For t = 64 the root is 0.5 and
  // s = 1.5, half way between colours 1 and 2: (125, 247, 0).
  const double s = 3.0 * std::sqrt(t / 256.0);
  // Colour w + 1 is read below, so w stops at 2, the last segment of the four-colour table.
  const int w = std::min(static_cast<int>(s), 2);
  int rgb[3];
  for (int k = 0; k < 3; ++k) rgb[k] = static_cast<int>((w + 1 - s) * C[w][k] + (s - w) * C[w + 1][k]);
  return RGB(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

// The allocation may give null instead of throwing, so each use of m_overlay tests it first.
CHistogramScatterView::CHistogramScatterView() : m_overlay(new (std::nothrow) CVectorOverlay) {}

// The overlay is let go through its own DropUse and not deleted directly.
CHistogramScatterView::~CHistogramScatterView() {
  if (m_overlay) m_overlay->DropUse();
}

void CHistogramScatterView::OnInitialUpdate() {
  CRecordingView::OnInitialUpdate();
  // Made once, after the base class has initialised; a repeated call keeps the existing display.
  // If allocation fails, PaintCells gives up for want of it.
  if (!m_display) m_display.reset(new (std::nothrow) CImageDisplay);
}

// MeasureAxes and DrawAxes both prepare their axis here, so the labels that were measured are the
// labels drawn. The ticks are updated last, once range, factor, zoom and font sizes are set.
void CHistogramScatterView::SetUpIntensityAxis(CValueAxis* axis, int maximum) {
  axis->SetRange(0, maximum);
  axis->SetUnitFactor(0, 1.0);
  axis->ResetZoom();
  axis->m_labelFontSize = axis->m_titleFontSize = 9;
  axis->UpdateTicks();
}

// Copies the ink mask to a packed array of 65536 bytes. A mask of any other size than 256 x 256,
// also one not made yet, is first replaced by a blank one of 0xFF, so a successful call guarantees
// that m_inkMask exists; FillInkMask relies on that.
BOOL CHistogramScatterView::GetInkMask(std::vector<BYTE>* bytes) {
  if (!bytes) return FALSE;
  if (m_inkMask.GetRows() != kCells || m_inkMask.GetColumns() != kCells) {
    if (!m_inkMask.Resize(kCells, kCells, 1, TRUE)) return FALSE;
    for (int r = 0; r < kCells; ++r) std::memset(m_inkMask.GetRow(r), 0xFF, kCells);
  }
  bytes->resize(static_cast<size_t>(kCells) * kCells);
  for (int r = 0; r < kCells; ++r) std::memcpy(bytes->data() + static_cast<size_t>(r) * kCells, m_inkMask.GetRow(r), kCells);
  return TRUE;
}

// Takes exactly 65536 packed bytes, row after row, the layout GetInkMask gives. Any other size is
// refused before the present mask is touched.
BOOL CHistogramScatterView::SetInkMask(const std::vector<BYTE>& bytes) {
  if (bytes.size() != static_cast<size_t>(kCells) * kCells || !m_inkMask.Resize(kCells, kCells, 1, TRUE)) return FALSE;
  for (int r = 0; r < kCells; ++r) std::memcpy(m_inkMask.GetRow(r), bytes.data() + static_cast<size_t>(r) * kCells, kCells);
  return TRUE;
}

// Yields the selected cells as a 256 x 256 plane. The bar's mask mode decides the source: with it
// on, the ink mask alone counts and the overlay's elements are ignored; with it off, the elements
// are rendered.
BOOL CHistogramScatterView::GetScatterRegion(CRowBuffer* plane) {
  if (!plane) return FALSE;
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (bar && bar->GetMaskModeFlag()) {
    std::vector<BYTE> ink;
    return GetInkMask(&ink) && plane->Resize(kCells, kCells, 1, TRUE) &&
           (std::memcpy(plane->GetData(), ink.data(), ink.size()), TRUE);
  }
  if (!m_overlay || m_overlay->GetElementCount() == 0) {
    if (!plane->Resize(kCells, kCells, 1, TRUE)) return FALSE;
    // Without elements nothing is selected: the whole plane is marked outside, and the call still
    // succeeds.
    std::memset(plane->GetData(), 0xFF, static_cast<size_t>(kCells) * kCells);
    return TRUE;
  }
  DWORD* bits = nullptr;
  RECT bounds{};
  // The mask is made in cell coordinates at zoom 1.0, so it does not depend on the size the
  // diagram has in the window.
  if (!m_overlay->MakeRoiMask(&bits, &bounds, RECT{0, 0, kCells, kCells}, -1, 1.0, FALSE) || !bits) return FALSE;
  const BOOL ok = RenderRegionMask(plane, reinterpret_cast<const BYTE*>(bits), bounds, TRUE);
  // The bits belong to this method once MakeRoiMask succeeds, and they are freed whether or not
  // the rendering worked.
  std::free(bits);
  return ok;
}

// Turns a window point into both lower thresholds as fractions from 0 to 1. It needs the threshold
// dialog and a diagram that has been drawn.
BOOL CHistogramScatterView::SetThresholdsFromPoint(int x, int y) {
  CScatterThresholdDialog* thresholds = m_owner ? m_owner->Thresholds() : nullptr;
  const RECT& d = m_diagramRect;
  if (!thresholds || d.right <= d.left || d.bottom <= d.top) return FALSE;
  // Multiplying by 256 before dividing keeps the cell exact in integers. With left = 100 and a
  // width of 512, x = 356 gives cell 128 and the threshold 128 / 255, about 0.502.
  int v = (x * 256 - static_cast<int>(d.left) * 256) / static_cast<int>(d.right - d.left);
  // Intensity grows upwards while y grows downwards. The extra 256 makes the lowest pixel row, y =
  // bottom - 1, cell 0.
  int w = (static_cast<int>(d.bottom) * 256 - y * 256 - 256) / static_cast<int>(d.bottom - d.top);
  // A point on the right or top edge stays at the square's last cell.
  v = std::clamp(v, 0, 255), w = std::clamp(w, 0, 255);
  thresholds->SetLowerThreshold(0, FALSE, v / 255.0);
  thresholds->SetLowerThreshold(1, FALSE, w / 255.0);
  return TRUE;
}

// Brings this view's own display up to date before each painting: it copies the shared parameters,
// then overrides mode, position and channels. The changes stay in the copy, so the owner's display
// keeps its settings.
void CHistogramScatterView::PrepareDisplay() {
  CImageDisplay* shared = m_owner ? m_owner->Display() : nullptr;
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!m_display || !shared) return;
  CDisplayParameters& p = m_display->Parameters();
  p.CopyFrom(shared->Parameters());
  const BOOL quadrant = m_owner->IsQuadrantMode();
  // A line scan's image is its samples over its planes: the x-z section.
  const DWORD section = Geometry().IsLineScan() ? 0x2001 : 0;
  // Only bit 0x800 survives from the shared mode; all other bits are set anew from the quadrant
  // and line scan state.
  p.m_displayMode = (p.m_displayMode & 0x800) | (quadrant ? 0x100 : 0x110) | section;
  p.m_sectionX = 0, p.m_sectionY = 0;
  p.m_sectionZ = m_owner->GetPlanePosition(), p.m_timeIndex = m_owner->GetTimePosition();
  if (bar) {
    p.m_words[0] = static_cast<DWORD>(bar->m_sourceChannel1);
    p.m_words[1] = static_cast<DWORD>(bar->m_sourceChannel2);
    p.m_defaultRange[1] = bar->IsInverseMask() ? 1 : 0;
    p.m_defaultColors[2] = bar->m_maskColors[2];
  }
}

// Renders the cells into a 256 x 256 bitmap and stretches that onto the diagram, so the cell
// contents are the same at every output size. Without a store or display it paints nothing and
// returns FALSE.
BOOL CHistogramScatterView::PaintCells(HDC dc, const RECT& diagram) {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!store || !m_display) return FALSE;
  PrepareDisplay();
  CDisplayBitmap bitmap;
  BOOL recreated = FALSE;
  if (!bitmap.PrepareExact(dc, 0, 0, kCells, kCells, kCells, kCells, &recreated)) return FALSE;
  // The region is shown in region mode only; the cells count the pixels the
  // image-region plane lets through.
  CRowBuffer region;
  // A plane is handed over in both modes. In quadrant mode, or when the region cannot be had, it
  // is all zero and set invisible; null remains only if even that buffer cannot be sized.
  CRowBuffer* regionPlane = nullptr;
  if (!m_owner->IsQuadrantMode() && GetScatterRegion(&region)) {
    // The engine marks cells whose region byte is non-zero; ours are 0x00 inside.
    for (int r = 0; r < region.GetRows(); ++r)
      for (int c = 0; c < region.GetColumns(); ++c) region.GetRow(r)[c] = region.GetRow(r)[c] ? 0 : 1;
    region.SetVisible(TRUE);
    regionPlane = &region;
  } else if (region.Resize(kCells, kCells, 1, TRUE)) {
    std::memset(region.GetData(), 0, static_cast<size_t>(kCells) * kCells);
    region.SetVisible(FALSE);
    regionPlane = &region;
  }
  if (!PaintImage(&bitmap, regionPlane, &m_imageRegion, store, &m_display->Parameters(), 1.0, TRUE)) return FALSE;
  return ::StretchBlt(dc, diagram.left, diagram.top, diagram.right - diagram.left, diagram.bottom - diagram.top,
                      bitmap.GetMemoryDC(), 0, 0, kCells, kCells, SRCCOPY) != 0;
}

// Axes, labels and legend take their ink from here, so they stay readable on both dark and light
// backgrounds.
COLORREF CHistogramScatterView::ForegroundColor() const {
  return IsDarkColor(m_background) ? RGB(0xCF, 0xCF, 0xCF) : RGB(0, 0, 0);
}

// Measures both axes before anything is placed: widest and tallest label, tick count and title
// height, in the font DrawAxes will use. FALSE means that bar, store or target is lacking, and no
// layout is possible.
BOOL CHistogramScatterView::MeasureAxes(HDC dc, int labelFontSize, double scale, AxisMargins* m) {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!bar || !store || !m) return FALSE;
  *m = AxisMargins{};
  SelectedFont font(dc, labelFontSize, scale > 0);
  const int channels[2] = {bar->m_sourceChannel1, bar->m_sourceChannel2};
  for (int axis = 0; axis < 2; ++axis) {
    // A 12-bit channel runs to 4096, any other to 256. DrawAxes chooses the maximum by the same
    // rule; the two must agree or the margins no longer fit the labels.
    const int maximum = store->GetGeometry().GetChannelDataType(channels[axis]) == kImageType12Bit ? 4096 : 256;
    CValueAxis ticks;
    SetUpIntensityAxis(&ticks, maximum);
    int widest = 0, tallest = 0, count = 0;
    // The axis ends the loop itself: the first index without a label gives null, and count then
    // equals the number of ticks.
    for (int i = 0;; ++i, ++count) {
      char* text = ticks.GetTickLabel(i);
      if (!text) break;
      const SIZE size = TextSize(dc, text);
      widest = std::max<int>(widest, size.cx), tallest = std::max<int>(tallest, size.cy);
      // Overwritten for each tick, so the last x label remains: its place as a fraction of the
      // axis and half its width, which both layout methods use for the overhang on the right.
      if (axis == 0) m->lastXAt = ticks.GetTickValue(i) / maximum, m->lastXHalf = size.cx / 2;
      // Each label is a string of its own that the caller has to free.
      StrFree(&text);
    }
    CSafeString name;
    m_owner->GetChannelName(channels[axis], &name);
    const std::string title = std::string("Intensity ") + static_cast<const char*>(name);
    const int titleHeight = TextSize(dc, title.c_str()).cy;
    if (axis == 0) m->wx = widest, m->hx = tallest, m->xTicks = count, m->xTitle = titleHeight;
    else m->wy = widest, m->hy = tallest, m->yTicks = count, m->yTitle = titleHeight;
  }
  return TRUE;
}

// Works outwards from a given diagram to the rectangle that also holds labels and titles.
RECT CHistogramScatterView::LayoutAroundDiagram(const RECT& d, const AxisMargins& m) {
  // With y labels 30 wide and 12 high, the left margin is 30 + 18 = 48 and the right one 6. With x
  // labels 12 high, 24 are added below before the title.
  RECT outer{d.left - (m.wy + 3 * m.hy / 2), d.top - m.hx / 2, d.right + m.hy / 2, d.bottom + 2 * m.hx};
  // The last x label, centred on its tick, stays inside.
  const LONG lastRight = d.left + static_cast<LONG>(m.lastXAt * (d.right - d.left)) + m.lastXHalf;
  outer.right = std::max(outer.right, lastRight);
  if (m.xTitle > 0) outer.bottom += m.hx / 2 + m.xTitle;
  if (m.yTitle > 0) outer.top -= m.yTitle + m.hy / 2;
  return outer;
}

// Works inwards, the counterpart of LayoutAroundDiagram: the margins come off the available
// rectangle. A rectangle too small for the labels is enlarged to the right and below, and the
// enlarged one is returned in outer, so the result can reach beyond what was available.
RECT CHistogramScatterView::LayoutInsideRect(const RECT& available, const AxisMargins& m, RECT* outer) {
  const int left = m.wy + 3 * m.hy / 2, top = m.hx / 2 + (m.yTitle > 0 ? m.yTitle + m.hy / 2 : 0),
            bottom = 2 * m.hx + (m.xTitle > 0 ? m.hx / 2 + m.xTitle : 0);
  RECT d{available.left + left, available.top + top, available.right - m.hy / 2, available.bottom - bottom};
  // The last x label's overhang beyond the diagram comes off its width.
  const LONG width = d.right - d.left;
  // Half a y label height is already kept free on the right; only the excess comes off. With a
  // width of 400, the last tick at 1.0, a half label of 12 and hy = 12, the overhang is 12 and the
  // diagram loses 6.
  const LONG overhang = static_cast<LONG>(m.lastXAt * width) + m.lastXHalf - width;
  if (overhang > m.hy / 2) d.right -= overhang - m.hy / 2;
  // Labels must not run into each other: each y tick needs one label height and each x tick one
  // and a half label widths. Nine x ticks with labels 30 wide need at least 405.
  const LONG minHeight = static_cast<LONG>(m.hy) * m.yTicks, minWidth = static_cast<LONG>(1.5 * m.wx * m.xTicks);
  RECT grown = available;
  if (d.bottom - d.top < minHeight) grown.bottom += minHeight - (d.bottom - d.top), d.bottom = d.top + minHeight;
  if (d.right - d.left < minWidth) grown.right += minWidth - (d.right - d.left), d.right = d.left + minWidth;
  if (outer) *outer = grown;
  return d;
}

// Draws ticks, labels, axis lines, threshold marks and titles around a diagram already laid out.
// Font size and the sign of scale must match those given to MeasureAxes.
void CHistogramScatterView::DrawAxes(HDC dc, const RECT& d, double scale, int fontSize) {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!bar || !store) return;
  CScatterThresholdDialog* thresholds = m_owner->Thresholds();
  SelectedFont font(dc, fontSize, scale > 0);
  const COLORREF ink = ForegroundColor();
  // The pen grows with the print scale from 2 upwards; a negative screen scale always gives a
  // width of 1.
  HPEN pen = ::CreatePen(PS_SOLID, scale >= 2 ? static_cast<int>(scale) : 1, ink);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ink);
  const int channels[2] = {bar->m_sourceChannel1, bar->m_sourceChannel2};
  int widestY = 0;
  for (int axis = 0; axis < 2; ++axis) {
    const int channel = channels[axis];
    const int maximum = store->GetGeometry().GetChannelDataType(channel) == kImageType12Bit ? 4096 : 256;
    // The ticks and labels are those of a value axis over the channel's intensities.
    CValueAxis ticks;
    SetUpIntensityAxis(&ticks, maximum);
    const SIZE label = TextSize(dc, "0");
    for (int i = 0;; ++i) {
      char* text = ticks.GetTickLabel(i);
      if (!text) break;
      const double value = ticks.GetTickValue(i);
      const SIZE size = TextSize(dc, text);
      if (axis == 0) {
        const int x = static_cast<int>(d.left + value * (d.right - d.left) / maximum);
        ::MoveToEx(dc, x, d.bottom, nullptr);
        ::LineTo(dc, x, d.bottom + label.cy / 2);
        TextAt(dc, x - size.cx / 2, d.bottom + label.cy / 2, text);
      } else {
        // Gathered while the y labels are drawn, because the y title below is placed to the left
        // of the widest one.
        widestY = std::max<int>(widestY, size.cx);
        const int y = static_cast<int>(d.bottom - value * (d.bottom - d.top) / maximum);
        ::MoveToEx(dc, d.left - 1, y, nullptr);
        ::LineTo(dc, d.left - 1 - label.cy / 2, y);
        TextAt(dc, d.left - 1 - label.cy / 2 - size.cx - 2, y - size.cy / 2, text);
      }
      StrFree(&text);
    }
    if (axis == 0) {
      ::MoveToEx(dc, d.left, d.bottom, nullptr);
      ::LineTo(dc, d.right + 1, d.bottom);
    } else {
      ::MoveToEx(dc, d.left - 1, d.top, nullptr);
      ::LineTo(dc, d.left - 1, d.bottom + 1);
    }
    if (thresholds) {
      // The threshold is a fraction of the highest intensity: 0.5 on a 12-bit channel gives 2047.
      // A threshold that comes to 0 gets no mark.
      const int at = static_cast<int>((maximum - 1) * thresholds->m_lower[axis]);
      if (at > 0) {
        HPEN red = ::CreatePen(PS_SOLID, 3, kThresholdTick);
        HGDIOBJ previous = ::SelectObject(dc, red);
        if (axis == 0) {
          // The product is formed in 64 bits, so a large print rectangle cannot overflow it. For
          // 2047 of 4096 on a diagram 256 wide the mark stands 127 to the right of the left edge.
          const int x = static_cast<int>(d.left + static_cast<long long>(at) * (d.right - d.left) / maximum);
          ::MoveToEx(dc, x, d.bottom, nullptr);
          ::LineTo(dc, x, d.bottom + label.cy);
        } else {
          const int y = static_cast<int>(d.bottom - static_cast<long long>(at) * (d.bottom - d.top) / maximum);
          ::MoveToEx(dc, d.left - 1, y, nullptr);
          ::LineTo(dc, d.left - 1 - label.cy, y);
        }
        ::SelectObject(dc, previous);
        ::DeleteObject(red);
      }
    }
    CSafeString name;
    m_owner->GetChannelName(channel, &name);
    const std::string title = std::string("Intensity ") + static_cast<const char*>(name);
    const SIZE size = TextSize(dc, title.c_str());
    if (axis == 0) TextAt(dc, (d.left + d.right - size.cx) / 2, d.bottom + 2 * label.cy, title.c_str());
    else TextAt(dc, d.left - widestY - label.cy, d.top - 3 * label.cy / 2, title.c_str());
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

// Fills the band from the bottom up: title, numbers, ticks, then the colour bar in what is left. A
// band with no height, or no width after 10 units come off each side, draws nothing and returns 0.
int CHistogramScatterView::DrawFrequencyLegend(HDC dc, const RECT& bandIn, int fontSize, double scale) {
  RECT band = bandIn;
  band.left += 10, band.right -= 10;
  if (band.right <= band.left || band.bottom <= band.top) return 0;
  SelectedFont font(dc, fontSize, scale > 0);
  const COLORREF ink = ForegroundColor();
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ink);
  const int line = TextSize(dc, "0").cy;
  const char* title = "Absolute Frequency";
  const SIZE titleSize = TextSize(dc, title);
  TextAt(dc, (band.left + band.right - titleSize.cx) / 2, band.bottom - line, title);
  const int numbersTop = band.bottom - 2 * line;
  // Marks 0, 50, up to 250 on a scale that ends at 255.
  for (int k = 0; k * 50 < 300; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", k * 50);
    const int x = static_cast<int>(band.left + static_cast<long long>(band.right - band.left) * k * 50 / 255);
    const SIZE size = TextSize(dc, text);
    // The first and last numbers are shifted inwards so that they stay in the band, while their
    // ticks keep the true position. The inner maximum keeps the bounds in order when a number is
    // wider than the band.
    const int left = std::clamp<int>(x - size.cx / 2, band.left, std::max<int>(band.left, band.right - size.cx));
    TextAt(dc, left, numbersTop, text);
    DrawLineColor(dc, x, numbersTop, x, numbersTop - line, 1, ink);
  }
  // The bar is painted after the ticks and covers their upper half. With a line of 16 the ticks
  // run from 32 to 48 above the band's bottom and the bar begins at 40, so 8 remain visible.
  const int barBottom = band.bottom - line - static_cast<int>(1.5 * line);
  for (int x = band.left; x < band.right; ++x) {
    const int t = (x - band.left) * 255 / (band.right - band.left);
    const RECT column{x, band.top, x + 1, barBottom};
    FillRectBrush(dc, column, LegendColor(t));
  }
  return 1;
}

// Draws the two threshold lines and numbers three of the quadrants. Rows count from the top, so a
// threshold t1 lies at row 255 - t1.
void CHistogramScatterView::DrawQuadrants(HDC dc, const RECT& d, int fontSize) {
  CScatterThresholdDialog* thresholds = m_owner ? m_owner->Thresholds() : nullptr;
  if (!thresholds) return;
  const int t0 = static_cast<int>(thresholds->m_lower[0] * 255), t1 = static_cast<int>(thresholds->m_lower[1] * 255);
  const double sx = double(d.right - d.left) / kCells, sy = double(d.bottom - d.top) / kCells;
  auto X = [&](int cell) { return static_cast<int>(d.left + cell * sx); };
  auto Y = [&](int cell) { return static_cast<int>(d.top + cell * sy); };
  DrawLineColor(dc, X(0), Y(255 - t1), X(255), Y(255 - t1), 1, kCrossHair);
  DrawLineColor(dc, X(t0), Y(0), X(t0), Y(255), 1, kCrossHair);
  SelectedFont font(dc, std::max(1, fontSize * 20 / 14), FALSE);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, kCrossHair);
  // With t0 = 100 and t1 = 50 the lines cross at column 100, row 205. Number 1 then stands at
  // (168, 221), lower right, 2 at (40, 93), upper left, and 3 at (168, 93), upper right; the lower
  // left quadrant has no number.
  TextAt(dc, X((t0 + 256) / 2 - 10), Y((512 - t1) / 2 - 10), "1");
  TextAt(dc, X(t0 / 2 - 10), Y((256 - t1) / 2 - 10), "2");
  TextAt(dc, X((t0 + 256) / 2 - 10), Y((256 - t1) / 2 - 10), "3");
}

// The one drawing path. With fit the diagram is adapted to rect; without it the diagram keeps 256
// units a side and is centred. FALSE can come after part of the drawing is done, so OnDraw then
// fills the client area again.
BOOL CHistogramScatterView::DrawDiagram(HDC dc, const RECT& rect, double scale, BOOL axes, BOOL fit) {
  if (!dc || !m_owner || !m_owner->Store()) return FALSE;
  // Only the size of scale counts here: 1 gives 14 points for the legend and 9 for the labels, 2
  // gives 28 and 18. The lower limit of 1 keeps a tiny scale from asking for a font of height 0.
  const int fontSize = std::max(1, static_cast<int>(std::fabs(scale) * 14));
  const int labelFontSize = static_cast<int>(fontSize * 9 / 14.0 + 0.5);
  int line = 0;
  {
    SelectedFont font(dc, fontSize, scale > 0);
    line = TextSize(dc, "0").cy;
  }
  AxisMargins margins;
  if (!MeasureAxes(dc, labelFontSize, scale, &margins)) return FALSE;
  RECT diagram{}, band{};
  if (fit) {
    // The legend takes the bottom four lines; the diagram what the axes leave of the rest.
    const RECT rest{rect.left, rect.top, rect.right, rect.bottom - 4 * line};
    RECT outer{};
    diagram = LayoutInsideRect(rest, margins, &outer);
    // The legend follows outer and not rect: when the labels forced the layout to grow, the band
    // moves down with it instead of covering the axis.
    band = RECT{outer.left, outer.bottom, outer.right, outer.bottom + 4 * line};
  } else {
    // One device unit a cell, the diagram with its axes and legend centred.
    const RECT at{0, 0, kCells, kCells};
    const RECT outer = LayoutAroundDiagram(at, margins);
    // Centres by the outer width, then takes off outer.left, which is negative. In a rect 600 wide
    // starting at 0, an outer width of 320 and left of -44 give dx = 140 + 44 = 184, and the outer
    // edge lands at 140.
    const LONG dx = rect.left + (rect.right - rect.left - (outer.right - outer.left)) / 2 - outer.left;
    const LONG dy = rect.top + (rect.bottom - rect.top - (outer.bottom - outer.top + 4 * line)) / 2 - outer.top;
    diagram = RECT{at.left + dx, at.top + dy, at.right + dx, at.bottom + dy};
    band = RECT{outer.left + dx, outer.bottom + dy, outer.right + dx, outer.bottom + dy + 4 * line};
  }
  // The order is what layers the picture: the background wipes everything, the cells replace the
  // diagram area, and lines or regions must come after the cells to stay visible.
  FillRectBrush(dc, rect, m_background);
  if (axes) DrawAxes(dc, diagram, scale, labelFontSize);
  if (DrawFrequencyLegend(dc, band, fontSize, scale) < 0) return FALSE;
  if (!PaintCells(dc, diagram)) return FALSE;
  if (m_owner->IsQuadrantMode()) {
    DrawQuadrants(dc, diagram, fontSize);
  } else if (m_overlay && m_overlay->GetElementCount() > 0) {
    // The mapping is set anew for each drawing, because the diagram's place and size depend on the
    // target.
    m_overlay->SetViewMapping(diagram, RECT{0, 0, kCells, kCells}, double(diagram.right - diagram.left) / kCells,
                              double(diagram.bottom - diagram.top) / kCells);
    m_overlay->Draw(dc);
  }
  // Mouse points are mapped through this rectangle, so a print drawing, with its positive scale,
  // must not replace it.
  if (scale < 0) m_diagramRect = diagram;
  return TRUE;
}

// The size at one unit a cell, measured on the screen with the same 14 and 9 point fonts that a
// scale of -1 gives. The rectangle starts at 0, so right and bottom are width and height.
BOOL CHistogramScatterView::GetPreferredRect(RECT* rect) {
  if (!rect) return FALSE;
  HDC screen = ::GetDC(nullptr);
  if (!screen) return FALSE;
  int line = 16, labelWidth = 32;
  {
    SelectedFont font(screen, 14, FALSE);
    line = TextSize(screen, "0").cy;
    labelWidth = TextSize(screen, "4096").cx;
  }
  AxisMargins margins;
  const BOOL measured = MeasureAxes(screen, 9, -1.0, &margins);
  ::ReleaseDC(nullptr, screen);
  // With a line of 16 and a label width of 32 this gives 328 x 400.
  if (!measured) {  // no channels yet: room for four-digit labels
    *rect = RECT{0, 0, labelWidth + 3 * line / 2 + kCells + line, kCells + 9 * line};
    return TRUE;
  }
  const RECT outer = LayoutAroundDiagram(RECT{0, 0, kCells, kCells}, margins);
  *rect = RECT{0, 0, outer.right - outer.left, outer.bottom - outer.top + 4 * line};
  return TRUE;
}

// Composes the whole client area in a memory bitmap and copies it in one step, so no half-drawn
// state shows. If the bitmap cannot be made, the window is left as it is.
void CHistogramScatterView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
  HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(dc->GetSafeHdc(), client.right, client.bottom) : nullptr;
  if (!bitmap) {
    if (memory) ::DeleteDC(memory);
    return;
  }
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  BeginUpdate();
  if (!DrawDiagram(memory, client, -1.0, TRUE, FALSE)) FillRectBrush(memory, client, m_background);
  EndUpdate();
  ::BitBlt(dc->GetSafeHdc(), 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
}

BOOL CHistogramScatterView::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return FALSE;
  // The square diagram takes a centred square; the longer side is cut equally on both ends.
  const LONG w = rect->right - rect->left, h = rect->bottom - rect->top, side = std::min(w, h);
  const RECT square{rect->left + (w - side) / 2, rect->top + (h - side) / 2, rect->left + (w - side) / 2 + side,
                    rect->top + (h - side) / 2 + side};
  BeginUpdate();
  const BOOL ok = DrawDiagram(dc->GetSafeHdc(), square, -1.0, TRUE, TRUE);
  EndUpdate();
  return ok;
}

// Finds the print scale and the centred position. The returned rectangle holds the unscaled size,
// while its offset is worked out from the scaled one.
BOOL CHistogramScatterView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                            int* keepAspect, int* drawsScaled) {
  if (item != 0 || !page || !rect || !scaleX || !scaleY) return FALSE;
  RECT preferred{};
  GetPreferredRect(&preferred);
  // The height used is the mean of preferred width and height: 328 x 400 becomes 328 x 364.
  const LONG w = preferred.right, h = preferred.bottom - (preferred.bottom - preferred.right) / 2;
  const LONG W = page->right - page->left, H = page->bottom - page->top;
  double scale = 1.0;
  if (w < W && h < H) {
    // Enlarges by whole factors only, the largest of 9 to 1 that fits. On a page of 1000 x 1400,
    // 328 x 364 takes 3 (984 x 1092). Since the size itself fits, 1 is always found.
    for (int n = 9; n >= 1; --n)
      if (n * w <= W && n * h <= H) {
        scale = n;
        break;
      }
  } else {
    while (scale > 0.25 && !(w * scale < W && h * scale < H)) scale -= 0.25;
  }
  *scaleX = *scaleY = scale;
  *rect = RECT{0, 0, w, h};
  ::OffsetRect(rect, static_cast<int>((page->left + page->right - w * scale) * 0.5),
               static_cast<int>((page->top + page->bottom - h * scale) * 0.5));
  if (keepAspect) *keepAspect = 1;
  if (drawsScaled) *drawsScaled = 0;
  return TRUE;
}

namespace {
// Loaded from the profile at each call, so a drawing uses the settings stored at that moment.
CPrintProperties ScatterPrintProperties() {
  CPrintProperties properties;
  properties.InitHistoScatter();
  properties.LoadFromProfile();
  return properties;
}
}  // namespace

// Turns the two print scales into the text scale of DrawDiagram: the smaller one, halved and
// multiplied by the font enlargement. Scales of 2 and 3 with an enlargement of 1 give 1.0, hence
// 14 point text.
BOOL CHistogramScatterView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect) return FALSE;
  // The texts enlarged by the scatter diagram's print property.
  const CPrintProperties properties = ScatterPrintProperties();
  BeginUpdate();
  const BOOL ok =
      DrawDiagram(dc->GetSafeHdc(), *rect, properties.GetFontEnlargement(0) * std::min(scaleX, scaleY) * 0.5, TRUE, TRUE);
  EndUpdate();
  return ok;
}

// Shows the print property menu for the single item at a screen point and passes on its result.
BOOL CHistogramScatterView::DrawPageItem(int item, CWnd* owner, int screenX, int screenY) {
  if (item != 0) return FALSE;
  CPrintProperties properties = ScatterPrintProperties();
  return properties.TrackMenu(owner ? owner->m_hWnd : nullptr, screenX, screenY);
}

// Repaints before it returns, unlike SetChannels and SetMaskColors, which only mark the window and
// let the next paint read the bar's new values.
void CHistogramScatterView::RedrawDiagram() {
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CHistogramScatterView::SetChannels() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CHistogramScatterView::SetMaskColors() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Translates the bar's active tool into the overlay's drawing mode. The tests run in order and a
// later match overrides an earlier one; with no tool active the mode is 0.
void CHistogramScatterView::UpdateDrawingMode() {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar || !m_overlay) return;
  int mode = 0;
  if (bar->IsSelectionTool()) mode = kOverlaySelect;
  if (bar->IsPolylineTool()) mode = kOverlayClosedPolyLine;
  if (bar->IsEllipseTool()) mode = kOverlayEllipse;
  if (bar->IsFloodFillTool()) mode = 13;
  if (bar->IsFreeShapeTool()) mode = kOverlayClosedBezier;
  if (bar->IsCircleTool()) mode = kOverlayCircle;
  if (bar->IsRectangleTool()) mode = kOverlayRectangle;
  if (bar->IsHorizontalRangeTool()) mode = 21;
  if (bar->IsVerticalRangeTool()) mode = 22;
  m_overlay->SetDrawingMode(mode, TRUE);
  // Drawing scatter regions is the window's region editing.
  if (m_owner->IsScatterMode() && !m_owner->IsQuadrantMode()) ResetControlBars(CRecordingViewWithOverlay::kDrawingMouseMode);
}

// Gives the overlay the bar's colour and line width, then marks the window for repainting.
void CHistogramScatterView::UpdateOverlayStyle() {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar || !m_overlay) return;
  m_overlay->SetColor(static_cast<int>(bar->GetDrawingColor()), TRUE);
  m_overlay->SetLineWidth(bar->GetLineWidth(), TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The two modes refresh through different commands: region mode asks for the image mask, quadrant
// mode for the quadrant mask. Both are sent, not posted, ahead of the immediate repaint.
void CHistogramScatterView::OnMaskModeChanged() {
  if (m_owner && m_owner->IsScatterMode() && !m_owner->IsQuadrantMode()) RequestImageMaskUpdate(FALSE);
  UpdateDrawingMode();
  if (m_owner && m_owner->IsQuadrantMode()) RequestQuadrantUpdate(FALSE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Acts in region mode only. The ink is blanked to 0xFF in place; a mask that was never made is
// left unmade, and the update is posted either way.
void CHistogramScatterView::OnClearMask() {
  if (!m_owner || !m_owner->IsScatterMode() || m_owner->IsQuadrantMode()) return;
  if (m_inkMask.GetRows() > 0)
    for (int r = 0; r < m_inkMask.GetRows(); ++r) std::memset(m_inkMask.GetRow(r), 0xFF, static_cast<size_t>(m_inkMask.GetColumns()));
  RequestImageMaskUpdate(TRUE);
}

void CHistogramScatterView::OnSelectionModeChanged() {
  UpdateDrawingMode();
  UpdateOverlayStyle();
  if (m_owner && m_owner->IsQuadrantMode()) RequestQuadrantUpdate(FALSE);
  else RequestImageMaskUpdate(FALSE);
}

void CHistogramScatterView::OnDeleteElements() {
  // Deleting regions is region editing: the window's other tools let go.
  ResetControlBars(CRecordingViewWithOverlay::kDrawingMouseMode);
  if (m_overlay) m_overlay->DeleteSelectedOrAll();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  RequestImageMaskUpdate(TRUE);
}

// Names the parent as the receiver and lends this view's m_updatePosted flag by address, so the
// flag has to live as long as the view.
void CHistogramScatterView::RequestImageMaskUpdate(BOOL post) {
  CHistogramView::RequestMaskUpdate(m_hWnd ? ::GetParent(m_hWnd) : nullptr, CHistogramView::kCmdImageMaskFromScatter,
                                    post, &m_updatePosted);
}

// Sending returns only after the parent has handled the command; posting returns at once and
// leaves it to the message loop. Without a parent nothing happens.
void CHistogramScatterView::RequestQuadrantUpdate(BOOL post) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent) return;
  if (post) ::PostMessage(parent, WM_COMMAND, CHistogramView::kCmdQuadrantMask, 0);
  else ::SendMessage(parent, WM_COMMAND, CHistogramView::kCmdQuadrantMask, 0);
}

BOOL CHistogramScatterView::IsFilling() const {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  return bar && bar->IsFloodFillTool();
}

// Fills the ink mask from a window point with 0x00, the inside value. It refuses unless mask mode
// is on, the overlay has at least one element and the point lies in the recorded diagram.
BOOL CHistogramScatterView::FillInkMask(int x, int y) {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar || !bar->GetMaskModeFlag() || !m_overlay || m_overlay->GetElementCount() == 0) return FALSE;
  const POINT p{x, y};
  if (::IsRectEmpty(&m_diagramRect) || !::PtInRect(&m_diagramRect, p)) return FALSE;
  std::vector<BYTE> ink;
  if (!GetInkMask(&ink)) return FALSE;  // makes the mask when there is none yet
  // The overlay maps the window point through the diagram it was last drawn in.
  m_overlay->SetViewMapping(m_diagramRect, RECT{0, 0, kCells, kCells},
                            double(m_diagramRect.right - m_diagramRect.left) / kCells,
                            double(m_diagramRect.bottom - m_diagramRect.top) / kCells);
  // The distance between rows is measured from the buffer, not taken to be 256. GetInkMask above
  // has made sure that rows 0 and 1 exist.
  const int stride = static_cast<int>(m_inkMask.GetRow(1) - m_inkMask.GetRow(0));
  return m_overlay->FloodFillMask(m_inkMask.GetData(), kCells, kCells, stride, 1.0, 0x00, 0xFF, p);
}

// Chooses between waiting for the new image mask and posting the request, by the size of the image
// shown: planes times samples for a line scan, lines times samples otherwise.
void CHistogramScatterView::AfterEdit() {
  CImageDataStore* store = m_owner ? m_owner->Store() : nullptr;
  if (!store) return;
  const CImageGeometry& g = store->GetGeometry();
  const long long pixels = static_cast<long long>(Geometry().IsLineScan() ? g.m_nPlanes : g.m_nLines) * g.m_nSamples;
  // Small images follow at once; large ones by a posted update, never
  // skipped; ink is always posted.
  CHistogramDialogBar* bar = m_owner->Bar();
  RequestImageMaskUpdate((bar && bar->GetMaskModeFlag()) || pixels > CHistogramView::kSynchronousScatterPixels);
}

// The statistics as lines of text with tab-separated fields; empty without a bar, which the
// clipboard copy takes as nothing to do.
std::string CHistogramScatterView::AreaValuesText() const {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!bar) return {};
  const HistogramScatterStatistics s = bar->GetScatterStatistics();
  const long sum = static_cast<long>(s.matching) + s.differing;
  // The share is cut to a whole percent and the other side is shown as 100 minus it, so the two
  // add up to 100: 2 matching and 1 differing give 66 % and 34 %. With no pixels both show 0.
  const long share = sum < 1 ? 0 : static_cast<long>(s.matching * 100.0 / sum);
  char text[512];
  const int c1 = bar->m_sourceChannel1 + 1, c2 = bar->m_sourceChannel2 + 1;
  char area[64];
  // The factors imply an area in square metres. Up to 1e-8, which is 10000 square micrometres, it
  // is shown in micrometres, above that in millimetres.
  if (s.area <= 1e-8) std::snprintf(area, sizeof area, "%.2f \xC2\xB5m x \xC2\xB5m", s.area * 1e12);
  else std::snprintf(area, sizeof area, "%.4f mm x mm", s.area * 1e6);
  std::snprintf(text, sizeof text,
                "Pixels match :\t%d (%ld %%)\r\nPixels differ :\t%d (%ld %%)\r\nArea :\t%s\r\nMean:\tCh%d :    %ld\r\n"
                "\tCh%d :    %ld\r\nStandard deviation :\tCh%d :    %ld\r\n\tCh%d :    %ld\r\n",
                s.matching, share, s.differing, sum < 1 ? 0L : 100 - share, area, c1, static_cast<long>(s.mean1), c2,
                static_cast<long>(s.mean2), c1, static_cast<long>(s.standardDeviation1), c2,
                static_cast<long>(s.standardDeviation2));
  return text;
}

void CHistogramScatterView::CopyAreaValuesToClipboard() {
  const std::string text = AreaValuesText();
  if (text.empty()) return;
  // The clipboard takes text only as a movable global block, and the size includes the closing
  // zero.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  void* bytes = block ? GlobalLock(block) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  BOOL handed = FALSE;
  if (::OpenClipboard(m_hWnd)) {
    // Emptying makes this window the clipboard's owner and must come before the data is set.
    handed = ::EmptyClipboard() && ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
  }
  // After a successful hand-over the system owns the block and it must not be freed here; in every
  // other case it is still ours.
  if (!handed) GlobalFree(block);
}

// Mouse handling has two separate paths: in quadrant mode a drag moves the thresholds, in region
// mode the overlay or the fill tool edits regions. Unhandled messages go to the base class.
LRESULT CHistogramScatterView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The signed casts matter while the mouse is captured: left of or above the window the
  // coordinates are negative and would otherwise read as values near 65535.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_ERASEBKGND:
      // OnDraw covers the whole client area, so erasing first would only cause flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // BeginPaint also validates the window, so it has to run even when OnDraw paints nothing;
      // otherwise WM_PAINT would keep coming.
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      CDC cdc(dc);
      OnDraw(&cdc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, WM_COMMAND, CHistogramView::kCmdScatterTarget, 0);
      m_dragging = FALSE;
      if (!m_owner || !m_owner->IsScatterMode()) return 0;
      const POINT p{x, y};
      if (m_owner->IsQuadrantMode()) {
        // Only a press inside the diagram starts a drag. Once it has started, points outside are
        // accepted too and are clamped to the edge cells.
        if (!::IsRectEmpty(&m_diagramRect) && ::PtInRect(&m_diagramRect, p) && SetThresholdsFromPoint(x, y)) {
          ::SetCapture(m_hWnd);
          m_dragging = TRUE;
          ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
          RequestQuadrantUpdate(FALSE);
        }
        return 0;
      }
      // The fill happens on the release; a press of the fill tool edits nothing.
      if (!m_overlay || IsFilling()) return 0;
      const int current = m_overlay->GetCurrentElementIndex();
      if (m_overlay->OnButtonDown(x, y)) {
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      // A press may select another element without changing any shape; the mask still has to
      // follow, by a posted request.
      if (m_overlay->GetCurrentElementIndex() != current) RequestImageMaskUpdate(TRUE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_dragging && (wParam & MK_LBUTTON)) {
        if (SetThresholdsFromPoint(x, y)) {
          ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
          RequestQuadrantUpdate(FALSE);
        }
      } else if (m_overlay && !IsFilling() && (wParam & MK_LBUTTON) && ::GetCapture() == m_hWnd) {
        if (m_overlay->OnMouseDrag(x, y)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      // Remembered before it is cleared: a threshold drag has already sent its update with each
      // move and needs no further step on release.
      const BOOL dragged = m_dragging;
      m_dragging = FALSE;
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      if (!dragged && m_owner && m_owner->IsScatterMode() && !m_owner->IsQuadrantMode() && m_overlay) {
        if (IsFilling()) {
          // A refused fill changed nothing, so it ends here: no repaint, no tool change and no
          // mask request.
          if (!FillInkMask(x, y)) return 0;
        } else {
          m_overlay->OnButtonUp(x, y);
        }
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        // A finished element (or fill) hands the bar back to selection.
        if (m_overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE)) {
          if (CHistogramDialogBar* bar = m_owner->Bar()) bar->SelectSelectionTool();
          UpdateDrawingMode();
        }
        // Comes last, after the overlay or ink has taken its final state, because the request may
        // be handled at once.
        AfterEdit();
      }
      return 0;
    }
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
