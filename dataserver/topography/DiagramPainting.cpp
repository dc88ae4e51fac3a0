// CDiagramBase's layout and painting: the plot area from the label and
// caption sizes, background, grid, axes with ticks, labels and captions,
// and the x markers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramBase.h"
#include "dataserver/topography/DiagramMessages.h"
#include "dataserver/topography/TickLabelChoice.h"

using gdi_scope::Owned;
using gdi_scope::Selection;

namespace {

// Text colour, background mode and alignment, restored at the end.
// With keepColour the context's text colour stays, and the background mode
// becomes transparent only when transparentMode is set.
class TextState {
 public:
  TextState(HDC dc, COLORREF colour, bool keepColour = false, bool transparentMode = true)
      : m_dc(dc),
        m_colour(keepColour ? kUntouched : SetTextColor(dc, colour)),
        m_mode(transparentMode ? SetBkMode(dc, TRANSPARENT) : kUntouchedMode),
        m_align(SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP)) {}
  // Puts back only what the constructor changed: a failed call left nothing to restore, and an
  // untouched setting must not be overwritten with its placeholder.
  ~TextState() {
    if (m_colour != CLR_INVALID && m_colour != kUntouched) SetTextColor(m_dc, m_colour);
    if (m_mode && m_mode != kUntouchedMode) SetBkMode(m_dc, m_mode);
    if (m_align != GDI_ERROR) SetTextAlign(m_dc, m_align);
  }
  // A copy would restore the context a second time, at a moment when others may have changed it.
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;
  // An alignment that could not be set does not count as a failure.
  bool ok() const { return m_colour != CLR_INVALID && m_mode != 0; }

 private:
  // The placeholders must differ from the failure values, CLR_INVALID for the colour and 0 for the
  // mode, or ok() would report an untouched setting as an error.
  static constexpr COLORREF kUntouched = 0xFE000000u;
  static constexpr int kUntouchedMode = -1;
  HDC m_dc;
  COLORREF m_colour;
  int m_mode;
  UINT m_align;
};

SIZE Extent(HDC dc, const char* text) {
  SIZE size{0, 0};
  if (text) GetTextExtentSafe(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

void Text(HDC dc, int x, int y, const char* text) {
  if (text) TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// The caption of an axis and its size in the axis's title font (or the
// current one); false when the caption cannot be had.
bool Caption(HDC dc, CDiagramAxis& axis, HFONT font, SIZE* size) {
  // The caption text is freed here and only its size goes out; whoever draws it fetches it again.
  char* caption = axis.GetCaption();
  if (!caption) return false;
  Selection selected(dc, font);
  *size = Extent(dc, caption);
  StrFree(&caption);
  return true;
}

// A caption wider than its room is wrapped at its blanks: the lines to
// draw, as many words on each as the room holds (a word wider than the
// room on a line of its own).
std::vector<std::string> CaptionLines(HDC dc, const char* caption, int room) {
  const std::string text = caption ? caption : "";
  if (Extent(dc, text.c_str()).cx <= room) return {text};
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The joined line is measured as a whole, blank included. If the room holds "Distance from"
    // but not "Distance from start", the result is those two words on one line and "start" on the
    // next.
    if (!lines.empty() && Extent(dc, (lines.back() + " " + word).c_str()).cx <= room) lines.back() += " " + word;
    else if (!word.empty() || lines.empty()) lines.push_back(word);
    start = end + 1;
  }
  return lines;
}

// A tick's label: its text (owned), the tick's pixel, the label's box and
// whether it is a decade of a logarithmic axis and is drawn.
struct TickLabel {
  // The struct does not free this itself; DrawAxis does so for each label after drawing, kept or
  // not, so copies made by the vector do no harm.
  char* text;
  int at, x;  // the tick's pixel, where the text starts
  RECT box;   // of its number, blanks around it left off
  bool decade, kept;
};

}  // namespace

// A negative font scale means the screen face at its plain size; zero or more means the scaled
// face. The caller owns the font.
HFONT CDiagramBase::CreateDiagramFont() const {
  if (m_fontScale < 0) return CreateFontByName(m_screenFace, m_fontSize);
  return CreateFontByName(m_scaledFace, ScaledSize(m_fontScale, m_fontSize));
}

// The band is the lowest twentieth of the plot: from 100 to 300 it starts at 290. Strokes and tips
// both use it, so they agree on where a marker can be hit.
int CDiagramBase::MarkerBandTop(const RECT& plot) { return static_cast<int>(0.05 * plot.top + 0.95 * plot.bottom); }

int CDiagramBase::MarkerColumn(double x, const Mapping& mapping, const RECT& plot) const {
  // Zero and negative positions have no logarithm; they are treated as 1e-100, which is -100 in
  // decades and so normally far left.
  const double u = m_xAxis->m_logarithmic ? std::log10(x < 1e-100 ? 1e-100 : x) : x;
  const double pixel = mapping.Pixel(u);
  // Written as a negation so that a pixel that is not a number also ends here. DrawMarkers skips
  // plot.left, so such a marker is not drawn.
  if (!(pixel > -1e9 && pixel < 1e9)) return plot.left;  // far off the plot
  int column = static_cast<int>(pixel);
  // DrawMarkers leaves the edge columns out, so a marker exactly on an edge moves one pixel
  // inwards: with the plot starting at 60 it is drawn at 61.
  if (column == plot.left) ++column;
  else if (column == plot.right) --column;
  return column;
}

// Lays out and paints the whole diagram. Besides painting it records the drawn rectangle and the
// plot area, which the mouse methods and DrawPlotArea rely on afterwards. The rectangle passed in
// may come back larger.
BOOL CDiagramBase::Draw(HDC dc, RECT* rect, BOOL silent) {
  if (!dc || !rect) {
    Report(kMsgInvalidDiagram, silent);
    return FALSE;
  }
  Owned<HFONT> font(m_axisFonts ? nullptr : CreateDiagramFont());
  if (!m_axisFonts && !font.get()) {
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  Selection fontSelected(dc, font.get());
  // Taken before the layout, which may enlarge the caller's rectangle: labels and captions are to
  // be kept within the room really given.
  m_drawnRect = *rect;
  RECT plot{};
  // A fixed plot area skips the measuring, so the label sizes used by DrawAxis stay as they were.
  if (m_fixedPlotRectUsed)
    plot = m_fixedPlotRect;
  else if (!LayoutPlotArea(dc, rect, &plot, silent))
    return FALSE;
  m_plotRect = plot;
  const RECT& filled = m_backgroundFilled;
  // The filled area must cover the whole rectangle, as the layout left it, and must not be empty;
  // then filling again is skipped.
  const bool alreadyFilled = filled.left <= rect->left && filled.top <= rect->top && filled.right >= rect->right &&
                             filled.bottom >= rect->bottom && filled.right > filled.left && filled.bottom > filled.top;
  if (m_fillBackground && !IsMetafile(dc) && !alreadyFilled) {
    Owned<HBRUSH> brush(CreateSolidBrush(m_background));
    if (!brush.get()) {
      Report(kMsgLowOnMemory, silent);
      return FALSE;
    }
    FillRect(dc, rect, brush.get());
  }
  // Without a visible series on both axes, success means just the background: no grid and no axes
  // are drawn.
  if (FirstVisibleX() < 0 || FirstVisibleY() < 0) return TRUE;
  if (m_gridShown && !DrawGrid(dc, plot, silent)) return FALSE;
  // The order decides what covers what: bands are filled areas and would hide the curves if they
  // came later, while the cursor lines end up on top. The first step that fails stops the rest.
  return DrawXAxis(dc, plot, silent) && DrawYAxis(dc, plot, silent) && DrawBands(dc, plot, silent) &&
         DrawAllSeries(dc, plot, silent) &&
         DrawMarkers(dc, plot, silent) && DrawCursorLines(dc, plot, silent);
}

// Works out the plot area by taking room for captions and labels off the given rectangle, then
// fits it to the last x label and to equal scaling. The numbered steps build on one another: the
// margins need the label sizes measured first.
BOOL CDiagramBase::LayoutPlotArea(HDC dc, RECT* rect, RECT* plotOut, BOOL silent) {
  // Cleared first, so an axis that is not shown takes up no room.
  m_xLabelWidth = m_xLabelHeight = m_yLabelWidth = m_yLabelHeight = 0;
  if (!m_xAxis || !m_yAxis || !rect || !plotOut) return FALSE;
  CDiagramAxis& xAxis = *m_xAxis;
  CDiagramAxis& yAxis = *m_yAxis;
  const bool xShown = xAxis.m_shown, yShown = yAxis.m_shown;
  // Fonts are made for shown axes only, so the check below must not demand them of a hidden one.
  const bool xFonts = m_axisFonts && xShown, yFonts = m_axisFonts && yShown;
  Owned<HFONT> xLabelFont(xFonts ? xAxis.CreateLabelFont() : nullptr), xTitleFont(xFonts ? xAxis.CreateTitleFont() : nullptr);
  Owned<HFONT> yLabelFont(yFonts ? yAxis.CreateLabelFont() : nullptr), yTitleFont(yFonts ? yAxis.CreateTitleFont() : nullptr);
  if ((xFonts && (!xLabelFont.get() || !xTitleFont.get())) || (yFonts && (!yLabelFont.get() || !yTitleFont.get()))) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  // 1. The label sizes and slot counts.
  double xSlots = 0, ySlots = 0;
  if (xShown) {
    Selection selected(dc, xLabelFont.get());
    xAxis.MeasureTickLabels(dc, &m_xLabelWidth, &m_xLabelHeight, &xSlots);
  }
  if (yShown) {
    Selection selected(dc, yLabelFont.get());
    yAxis.MeasureTickLabels(dc, &m_yLabelWidth, &m_yLabelHeight, &ySlots);
  }
  // 2, 3. The captions.
  RECT plot = *rect;
  if (xShown && *xAxis.GetTitle()) {
    SIZE caption{};
    if (!Caption(dc, xAxis, xTitleFont.get(), &caption)) {
      Report(kMsgLowOnMemory, silent);
      return FALSE;
    }
    // The caption takes its own height and half a label's height as a gap: 16 and 12 pixels raise
    // the plot's bottom by 22.
    plot.bottom -= caption.cy + m_xLabelHeight / 2;
    if (m_leaveOutCrowdedLabels && caption.cx > rect->right - rect->left) {
      // Wrapped, it takes a line more for each break.
      char* text = xAxis.GetCaption();
      Selection selected(dc, xTitleFont.get());
      // The room is the same as in DrawAxis, so the lines counted here are the lines drawn there.
      // Three lines of 16 pixels take 32 more than the one already allowed for.
      const std::vector<std::string> lines = CaptionLines(dc, text, rect->right - rect->left);
      StrFree(&text);
      plot.bottom -= static_cast<LONG>(lines.size() - 1) * caption.cy;
    }
  }
  if (yShown && *yAxis.GetTitle()) {
    SIZE caption{};
    if (!Caption(dc, yAxis, yTitleFont.get(), &caption)) {
      Report(kMsgLowOnMemory, silent);
      return FALSE;
    }
    plot.top += caption.cy + m_yLabelHeight / 2;
  }
  // 4. Margins for the labels.
  const int xh = m_xLabelHeight, yh = m_yLabelHeight, yw = m_yLabelWidth;
  if (xShown && yShown) {
    // These margins match DrawAxis: x labels start one label height below the plot and y labels
    // end one height left of it. With heights of 12 and a y label width of 40, the left edge moves
    // by 58 and the bottom by 24.
    plot.top += xh / 2, plot.bottom -= 2 * xh, plot.right -= yh / 2, plot.left += (3 * yh) / 2 + yw;
  } else if (xShown) {
    plot.top += 3, plot.bottom -= 2 * xh, plot.right -= xh / 2;
  } else if (yShown) {
    plot.top += yh / 2, plot.bottom -= yh, plot.right -= 3, plot.left += (3 * yh) / 2 + yh;
  } else {
    InflateRect(&plot, -3, -3);
  }
  // 5. The last x label ends at the right edge.
  if (xShown) {
    // Ends as the index of the last tick, or stays -1 when the axis has none.
    int n = -1;
    while (xAxis.HasTick(n + 1)) ++n;
    if (n >= 0) {
      int w = 0, h = 0;
      {
        Selection selected(dc, xLabelFont.get());
        xAxis.MeasureTickLabel(dc, n, &w, &h);
      }
      const double v = xAxis.GetTickValue(n), s0 = xAxis.GetScaleMinimum(), s1 = xAxis.GetScaleMaximum();
      // A last tick at 0 or at the scale minimum itself cannot be stretched to the edge.
      if (std::fabs(v) < 1e-20 || std::fabs(v - s0) < 1e-20) {
        plot.right -= w / 2;
      } else {
        // Finds the right edge at which half of the last label still fits. With the plot from 50
        // to 450, a scale from 0 to 10, the last tick at 10 and a label 40 wide, it is 430 and the
        // label ends at 450. A last tick at 8 gives 525, so nothing changes.
        const double right = plot.left + (s1 - s0) / (v - s0) * (plot.right - w / 2 - plot.left);
        if (right < plot.right && right > -1e9) plot.right = static_cast<LONG>(right);
      }
    }
  }
  // 6. The y labels need their height times their slots: the rectangle grows
  // downwards, so a caller measuring the diagram learns the room it needs.
  // The plot stays in the rectangle it was given (a pane does not grow).
  if (yShown) {
    // The limit keeps the conversion to int in range when there are very many slots. Labels 12
    // high in 15 slots need 180; a plot 150 high makes the rectangle 30 longer.
    const int needed = static_cast<int>(std::min(1e9, m_yLabelHeight * ySlots));
    const int height = plot.bottom - plot.top;
    if (needed > height) rect->bottom += needed - height;
  }
  // 7. The x labels need one and a half times their width: it grows to the right.
  if (xShown) {
    const double needed = m_xLabelWidth * xSlots;
    const int wanted = static_cast<int>(std::min(1e9, 1.5 * needed));
    const int width = plot.right - plot.left;
    if (wanted > width) rect->right += wanted - width;
  }
  // 8. Equal scaling: one data unit the same number of pixels on both axes.
  const double xr = xAxis.GetScaleMaximum() - xAxis.GetScaleMinimum();
  const double yr = yAxis.GetScaleMaximum() - yAxis.GetScaleMinimum();
  // Both ranges serve as divisors below, so neither may be zero.
  if (m_equalScaling && xr > 0 && yr != 0) {
    const double W = plot.right - plot.left, H = plot.bottom - plot.top;
    // The axis with pixels to spare shrinks and is centred. With both ranges 10 and a plot 400 by
    // 200, the width becomes 200: a plot from 50 to 450 now runs from 150 to 350.
    if (yr * W > xr * H) {
      const int width = static_cast<int>(xr * H / yr);
      plot.left = (plot.left + plot.right - width) / 2;
      // Counted from the new left edge, so rounding in the centring cannot change the width.
      plot.right = plot.left + width;
    } else {
      const int height = static_cast<int>(yr * W / xr);
      plot.top = (plot.top + plot.bottom - height) / 2;
      plot.bottom = plot.top + height;
    }
  }
  *plotOut = plot;
  return TRUE;
}

BOOL CDiagramBase::DrawXAxis(HDC dc, const RECT& plot, BOOL silent) { return DrawAxis(dc, plot, false, silent); }

BOOL CDiagramBase::DrawYAxis(HDC dc, const RECT& plot, BOOL silent) { return DrawAxis(dc, plot, true, silent); }

// The x axis below the plot (labels centred under their ticks, the caption
// centred below them) or the y axis left of it (labels right-aligned before
// their ticks, the caption above the labels).
BOOL CDiagramBase::DrawAxis(HDC dc, const RECT& plot, bool vertical, BOOL silent) {
  CDiagramAxis* shownAxis = vertical ? m_yAxis.get() : m_xAxis.get();
  if (!shownAxis) return FALSE;
  CDiagramAxis& axis = *shownAxis;
  auto axisLine = [&] {
    if (vertical)
      DrawLineSegment(dc, plot.left, plot.top, plot.left, plot.bottom + 1);
    else
      DrawLineSegment(dc, plot.left, plot.bottom, plot.right + 1, plot.bottom);
  };
  if (!axis.m_shown) {
    // A hidden axis still gets its line, with the pen the context already has, as it is the plot's
    // left or bottom border.
    axisLine();
    return TRUE;
  }
  Owned<HPEN> pen(m_axisPens ? axis.CreateAxisPen() : CreatePen(PS_SOLID, AxisPenWidth(), m_foreground));
  Owned<HFONT> labelFont(m_axisFonts ? axis.CreateLabelFont() : nullptr);
  Owned<HFONT> titleFont(m_axisFonts ? axis.CreateTitleFont() : nullptr);
  if (!pen.get() || (m_axisFonts && (!labelFont.get() || !titleFont.get()))) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  // Declared after the pen and so undone before it: the pen must be out of the context when it is
  // deleted.
  Selection penSelected(dc, pen.get());
  // With axis pens the context's own text colour is kept, and the background turns transparent
  // only for an enhanced metafile.
  TextState text(dc, m_foreground, m_axisPens, !m_axisPens || GetObjectType(dc) == OBJ_ENHMETADC);
  if (!penSelected.ok() || !text.ok()) {
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  const Mapping map = vertical ? YMapping(plot) : XMapping(plot);
  const int h = vertical ? m_yLabelHeight : m_xLabelHeight;
  const bool crowdedOut = m_leaveOutCrowdedLabels != 0;
  const RECT& bounds = m_drawnRect;
  {
    // The block ends the label font's use before the title font is selected.
    Selection font(dc, labelFont.get());
    std::vector<TickLabel> labels;
    for (int i = 0;; ++i) {
      char* label = axis.GetTickLabel(i);
      // The first null label ends the loop, so the axis must number its labels without gaps.
      if (!label) break;
      const double value = axis.GetTickValue(i);
      const double pixel = map.TickPixel(value);
      // Ticks too far off to fit an int are left out, and so are those whose pixel is not a
      // number; their text is freed at once.
      if (pixel > -1e9 && pixel < 1e9) {
        const int at = static_cast<int>(pixel);
        const SIZE size = Extent(dc, label);
        // A y label 30 wide with h at 12 and the plot starting at 100 runs from 58 to 88, centred
        // on its tick's row.
        const POINT origin = vertical ? POINT{plot.left - size.cx - h, at - size.cy / 2}
                                      : POINT{at - size.cx / 2, plot.bottom + h};
        // On a logarithmic axis the tick values are exponents, so whole numbers are the decades: 2
        // is one, 2.301 is not.
        const bool decade = axis.m_logarithmic && std::fabs(value - std::round(value)) < 1e-6;
        int left = 0, right = size.cx;
        if (crowdedOut) {
          // What a reader sees of it: the label without the blanks around its number.
          const std::string text = label;
          const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
          // A label made of blanks alone gets an empty box, with both sides at its start.
          left = first == std::string::npos ? 0 : Extent(dc, text.substr(0, first).c_str()).cx;
          right = last == std::string::npos ? 0 : Extent(dc, text.substr(0, last + 1).c_str()).cx;
        }
        const RECT box{origin.x + left, origin.y, origin.x + right, origin.y + size.cy};
        // The text pointer passes to the list here. Without crowding control every label is kept
        // from the start.
        labels.push_back({label, at, origin.x, box, decade, !crowdedOut});
      } else {
        StrFree(&label);
      }
    }
    if (crowdedOut) {
      std::vector<TickLabelPlace> places;
      for (const TickLabel& label : labels) places.push_back({label.box, label.decade});
      const std::vector<bool> kept = UncrowdedTickLabels(places, bounds, vertical, h / 4);
      // The answers come in the order of the places, so both lists must stay in step.
      for (size_t i = 0; i < labels.size(); ++i) labels[i].kept = kept[i];
    }
    // Only the text depends on kept: a dropped label still has its tick mark, half a label height
    // long.
    for (TickLabel& label : labels) {
      if (label.kept) Text(dc, label.x, label.box.top, label.text);
      if (vertical)
        DrawLineSegment(dc, plot.left, label.at, plot.left - h / 2, label.at);
      else
        DrawLineSegment(dc, label.at, plot.bottom, label.at, plot.bottom + h / 2);
      StrFree(&label.text);
    }
  }
  axisLine();
  if (*axis.GetTitle()) {
    char* caption = axis.GetCaption();
    if (!caption) {
      Report(kMsgLowOnMemory, silent);
      return FALSE;
    }
    Selection font(dc, titleFont.get());
    const int room = bounds.right - bounds.left;
    // Only the x caption is wrapped, and only when crowded labels are left out, as the layout
    // reserves extra lines in just that case.
    const std::vector<std::string> lines =
        crowdedOut && !vertical ? CaptionLines(dc, caption, room) : std::vector<std::string>{caption};
    StrFree(&caption);
    // The x caption starts two label heights below the plot, right under labels that fill the
    // second of them. The y caption starts one and a half heights above the top: 82 for a top at
    // 100 and h at 12.
    int y = vertical ? plot.top - (3 * h) / 2 : plot.bottom + 2 * h;
    for (const std::string& line : lines) {
      const SIZE size = Extent(dc, line.c_str());
      int x = vertical ? plot.left - m_yLabelWidth - h : (plot.left + plot.right - size.cx) / 2;
      if (crowdedOut) x = std::max<int>(bounds.left, std::min<int>(x, bounds.right - size.cx));
      Text(dc, x, y, line.c_str());
      y += size.cy;
    }
  }
  return TRUE;
}

BOOL CDiagramBase::DrawGrid(HDC dc, const RECT& plot, BOOL silent) {
  if (!m_xAxis || !m_yAxis) return FALSE;
  const Mapping x = XMapping(plot), y = YMapping(plot);
  // Only a solid line of one pixel outside a metafile can be drawn as a filled bar; styles, wider
  // lines and metafiles take the pen.
  const bool withPen = m_gridPenStyle != PS_SOLID || m_gridPenWidth > 1 || IsMetafile(dc);
  Owned<HPEN> pen(withPen ? CreatePen(m_gridPenStyle, m_gridPenWidth, m_gridColour) : nullptr);
  Selection penSelected(dc, pen.get());
  COLORREF oldBack = CLR_INVALID;
  if (withPen) {
    if (!pen.get() || !penSelected.ok()) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
  } else {
    // ETO_OPAQUE fills with the background colour, so the grid colour is set as that for a while
    // and the old one is put back at the end.
    oldBack = SetBkColor(dc, m_gridColour);
    if (oldBack == CLR_INVALID) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
  }
  // A solid one-pixel line is an opaque rectangle without text.
  auto bar = [&](int left, int top, int right, int bottom) {
    const RECT r{left, top, right, bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  };
  for (int i = 0; m_yAxis->HasTick(i); ++i) {
    const double pixel = y.TickPixel(m_yAxis->GetTickValue(i));
    // A tick far off the plot is passed over without ending the loop, since later ones may be
    // visible.
    if (!(pixel > -1e9 && pixel < 1e9)) continue;
    const int row = static_cast<int>(pixel);
    if (withPen) DrawLineSegment(dc, plot.left, row, plot.right, row);
    else bar(plot.left, row, plot.right, row + 1);
  }
  for (int i = 0; m_xAxis->HasTick(i); ++i) {
    const double pixel = x.TickPixel(m_xAxis->GetTickValue(i));
    if (!(pixel > -1e9 && pixel < 1e9)) continue;
    const int column = static_cast<int>(pixel);
    if (withPen) DrawLineSegment(dc, column, plot.top, column, plot.bottom);
    else bar(column, plot.top, column + 1, plot.bottom);
  }
  if (withPen) {
    // Closes the frame at the top and right only; the left and bottom lines belong to the axes,
    // hence the start one pixel further right.
    MoveToEx(dc, plot.left + 1, plot.top, nullptr);
    LineTo(dc, plot.right, plot.top);
    LineTo(dc, plot.right, plot.bottom);
  } else {
    bar(plot.left + 1, plot.top, plot.right, plot.top + 1);
    bar(plot.right, plot.top, plot.right + 1, plot.bottom);
    SetBkColor(dc, oldBack);
  }
  return TRUE;
}

BOOL CDiagramBase::DrawMarkers(HDC dc, const RECT& plot, BOOL silent) {
  if (FirstVisibleX() < 0 || !m_xAxis) return FALSE;
  if (m_markers.GetCount() == 0) return TRUE;
  const Mapping map = XMapping(plot);
  // The scaled width is cut to whole pixels: a scale of 1.5 gives 4. A width of 0 still draws, as
  // CreatePen then makes a line of one pixel.
  const int width = m_lineScale >= 0 ? static_cast<int>(3 * m_lineScale) : 3;
  const int top = MarkerBandTop(plot);
  for (int i = 0; i < m_markers.GetCount(); ++i) {
    const DiagramMarker& marker = m_markers.GetAt(i);
    const int x = MarkerColumn(marker.x, map, plot);
    // MarkerColumn has already moved markers off the exact edges, so what is skipped here lies
    // outside the plot.
    if (x <= plot.left || x >= plot.right) continue;
    Owned<HPEN> pen(CreatePen(PS_SOLID, width, marker.colour));
    if (!pen.get()) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    Selection selected(dc, pen.get());
    DrawLineSegment(dc, x, plot.bottom, x, top);
  }
  return TRUE;
}

BOOL CDiagramBase::DrawBands(HDC dc, const RECT& plot, BOOL silent) {
  if (!HasBands() || !m_xAxis) return TRUE;
  const Mapping map = XMapping(plot);
  for (int i = 0; i < GetXSeriesCount(); ++i) {
    const CDiagramSeries& series = *m_xSeries[static_cast<size_t>(i)];
    for (int b = 0; b < series.GetBandCount(); ++b) {
      const CDiagramBand& band = *series.GetBand(b);
      auto column = [&](int index) {
        // The clamp keeps the conversion to int in range for band ends far outside the plot.
        int x = static_cast<int>(std::clamp(map.Pixel(GetXValue(i, index)), -1e9, 1e9));
        if (m_xAxis->m_logarithmic && x == plot.left - 1) x = plot.left;
        return x;
      };
      int x1 = column(band.m_first), x2 = column(band.m_last);
      // The ends can come out in reverse, so they are ordered before being compared with the plot.
      if (x1 > x2) std::swap(x1, x2);
      if (x2 < plot.left || x1 > plot.right) continue;
      // Cut to the plot: in one from 100 to 500, a band from 50 to 250 is filled from 100 to 250.
      const RECT strip{std::max<LONG>(x1, plot.left), plot.top, std::min<LONG>(x2, plot.right), plot.bottom};
      Owned<HBRUSH> brush(CreateSolidBrush(band.m_fillColour));
      Owned<HPEN> pen(CreatePen(band.m_penStyle, 1, 0));
      if (!brush.get() || !pen.get()) {
        Report(kMsgNoDrawingResources, silent);
        return FALSE;
      }
      FillRect(dc, &strip, brush.get());
      Selection selected(dc, pen.get());
      if (!selected.ok()) {
        Report(kMsgNoDrawingResources, silent);
        return FALSE;
      }
      // The outline follows the cut strip, so a band reaching past the plot is closed at the
      // plot's edge. It comes after the fill, which would otherwise cover its left and top lines.
      MoveToEx(dc, strip.left, strip.top, nullptr);
      LineTo(dc, strip.right, strip.top);
      LineTo(dc, strip.right, strip.bottom);
      LineTo(dc, strip.left, strip.bottom);
      LineTo(dc, strip.left, strip.top);
    }
  }
  return TRUE;
}
