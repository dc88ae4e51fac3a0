// CPseudo3dRenderer::Render: the way of drawing (work bitmap, direct GDI or
// measuring), the layout of the three axes around the surface area, the
// projection, the frame and axes with their labels and titles, the surface
// (SurfaceRasterizer.h) and the cursor lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/drawing/Line2d.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramMessages.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/SurfaceRasterizer.h"
#include "platform/win/WinUser.h"

using gdi_scope::Owned;
using gdi_scope::Selection;

namespace {

// Rows above and below the work bitmap's picture that the filled surface
// may touch where its rounding runs a pixel past the box.
constexpr int kMargin = 4;

// A screen position kept in fractions, so that offsets and label centres are added up before
// anything is cut to whole pixels.
struct Point {
  double x, y;
};

// A null context or text counts as 0 by 0, so the caller needs no test of its own.
SIZE TextSize(HDC dc, const char* text) {
  SIZE size{0, 0};
  if (dc && text) GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

}  // namespace

// The state of one drawing, living on Render's stack. Render fills the contexts and rectangles,
// Layout adds the label room and the area, and DrawFrameAndAxes lends the region; the later steps
// rely on that order.
struct CPseudo3dRenderer::Scene {
  HDC target = nullptr;   // the caller's context; null when measuring
  HDC dc = nullptr;       // drawn into: the work bitmap's context or the target
  HDC measure = nullptr;  // text is measured here
  RECT work{};            // the drawing's rectangle in dc coordinates
  // One column and one row smaller than fullData in modes 1 to 3; the axes, the frame and the
  // projection use this one.
  RECT data{};            // the data rectangle as laid out
  RECT fullData{};        // as given: what the surface is drawn from
  const BYTE* samples = nullptr;
  int width = 0, height = 0, stride = 0;
  // Scale of fonts and margins: 1 for the screen, otherwise the smaller of the two label scales.
  double s = 1.0;
  const char* face = "MS Sans Serif";
  double pen = 1.0;
  BOOL silent = FALSE;
  DWORD quiet = 0;  // the silent bit of every message
  // True when GDI calls go straight to the target; there is no work bitmap then, and bits stays
  // null.
  bool direct = false;
  // Work bitmap: row t (0 the work rectangle's bottom row, upward) at bits + t × bitmapStride.
  BYTE* bits = nullptr;
  int bitmapStride = 0;
  // Layout.
  double labelOffset = 0;
  // Largest width and height among the titles and tick labels of the axes that are shown.
  int W = 0, T = 0;
  RECT area{};
  // Union of the label boxes drawn so far. Borrowed from DrawFrameAndAxes, which owns the handle.
  HRGN region = nullptr;
  int zLabelHeight = 0;

  void Report(DWORD code) const { ReportMessage(code | quiet); }
  bool Axes(const CPseudo3dRenderer& r) const { return r.m_showXYAxes || r.m_showZAxis; }
};

// Sets the current position from which LineToProjected goes on, so a polyline is one move followed
// by lines. A result of 0 means that there is no projection.
int CPseudo3dRenderer::MoveToProjected(BOOL silent, HDC dc, double x, double y, double z) const {
  (void)silent;
  if (!m_projection) return 0;
  MoveToEx(dc, TruncateToPixel(m_projection->ProjectX(x, y, z)), TruncateToPixel(m_projection->ProjectY(x, y, z)), nullptr);
  return 1;
}

int CPseudo3dRenderer::LineToProjected(BOOL silent, HDC dc, double x, double y, double z) const {
  (void)silent;
  if (!m_projection) return 0;
  LineTo(dc, TruncateToPixel(m_projection->ProjectX(x, y, z)), TruncateToPixel(m_projection->ProjectY(x, y, z)));
  return 1;
}

// Checks the input, picks the way of drawing, lays out, then paints frame, surface and cursor
// lines in that order. With a work bitmap the target is touched only by the final copy, so an
// earlier failure leaves it as it was; direct drawing paints as it goes.
int CPseudo3dRenderer::Render(HDC dc, RECT* targetRect, const RECT& dataRect, const BYTE* samples, int width,
                              int height, int stride, double labelScaleX, double labelScaleY, double penWidth,
                              BOOL silent) {
  Scene sc;
  sc.silent = silent;
  sc.quiet = silent ? kMessageSilent : 0;
  if (!EnsureProjection(FALSE)) return 0;
  if (!m_palette && !BuildPalette(nullptr)) {
    sc.Report(kMsgLowOnMemory);
    return 0;
  }
  // Ranges from stored settings: an empty intensity range draws nothing.
  const RECT& d = dataRect;
  // The data rectangle must lie inside the image because the drawing steps index the samples with
  // it. Measuring reads no samples, so they and the stride are tested only when there is a
  // context.
  if (!targetRect || m_zMax <= m_zMin || width <= 0 || height <= 0 || d.left < 0 || d.top < 0 || d.right > width ||
      d.bottom > height || d.left >= d.right || d.top >= d.bottom ||
      (dc && (!samples || stride < width))) {
    sc.Report(kMsgInvalid3dDiagram);
    return 0;
  }
  sc.target = dc;
  sc.samples = samples, sc.width = width, sc.height = height, sc.stride = stride;
  if (labelScaleX >= 0 && labelScaleY >= 0) {
    // The floor keeps the font size at 1 or more: 10 × 0.11 = 1.1, cut to 1, where a scale of 0.05
    // would give 0.
    sc.s = std::max(0.11, std::min(labelScaleX, labelScaleY));
    sc.face = "ARIAL";
  }
  sc.pen = penWidth >= 0 ? penWidth : 1.0;
  // The way of drawing.
  const bool vectorModes = m_surfaceMode == eSurfaceProfiles || m_surfaceMode == eSurfaceGrid ||
                           m_surfaceMode == eSurfaceOpenGl;
  if (dc) {
    const int technology = GetDeviceCaps(dc, TECHNOLOGY);
    // On these devices only the vector modes draw directly; filled surfaces and palette profiles
    // need pixels and go through the bitmap even on a printer.
    if (technology == DT_PLOTTER || technology == DT_RASPRINTER || technology == DT_METAFILE) {
      sc.direct = vectorModes;
    } else if (technology != DT_RASDISPLAY) {
      sc.Report(kMsgInvalid3dDiagram);
      return 0;
    }
  }
  gdi_scope::ScreenDC screen;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  // Holds references, so it frees whatever exists at the time of any return. The old bitmap goes
  // back first, because GDI does not delete a bitmap that is still selected. Being declared before
  // the pen and its selection, it runs after both are gone.
  struct Cleanup {
    HDC& memory;
    HBITMAP& bitmap;
    HGDIOBJ& old;
    ~Cleanup() {
      if (memory) {
        if (old) SelectObject(memory, old);
        DeleteDC(memory);  // gives the bitmap up
      }
      if (bitmap) DeleteObject(bitmap);
    }
  } cleanup{memory, bitmap, oldBitmap};
  const int targetWidth = targetRect->right - targetRect->left, targetHeight = targetRect->bottom - targetRect->top;
  if (!dc || sc.direct) {
    sc.dc = dc;
    // Text is measured on the screen both when measuring and when drawing directly, so with equal
    // scales the room asked for and the room laid out come from the same text sizes.
    sc.measure = screen.get();
    sc.work = *targetRect;
    if (!sc.measure) {
      sc.Report(kMsgLowOnMemory);
      return 0;
    }
    if (dc) FillRectFast(dc, *targetRect, m_backgroundColor);
  } else {
    if (targetWidth <= 0 || targetHeight <= 0) {
      sc.Report(kMsgInvalid3dDiagram);
      return 0;
    }
    // A 24-bit bottom-up bitmap with a few spare rows above and below the picture.
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), targetWidth, targetHeight + 2 * kMargin, 1, 24,
                                      BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    memory = CreateCompatibleDC(dc);
    bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0) : nullptr;
    oldBitmap = bitmap && pixels ? SelectObject(memory, bitmap) : nullptr;
    // Also confirms that the bitmap really sits in the memory context; otherwise the GDI calls
    // would miss the pixels that the rasterizer writes.
    if (!bitmap || !pixels || GetCurrentObject(memory, OBJ_BITMAP) != bitmap) {
      sc.Report(kMsgLowOnMemory);
      return 0;
    }
    // Rows of a 24-bit bitmap are padded to four bytes: 101 pixels take 303 bytes, and (303 + 3) &
    // ~3 = 304.
    sc.bitmapStride = (3 * targetWidth + 3) & ~3;
    BYTE* all = static_cast<BYTE*>(pixels);
    const BYTE b = GetBValue(m_backgroundColor), g = GetGValue(m_backgroundColor), r = GetRValue(m_backgroundColor);
    // Only the first row is coloured pixel by pixel, in the bitmap's blue, green, red order; the
    // loop after it copies that row upward, spare rows included.
    for (int x = 0; x < targetWidth; ++x) all[3 * x] = b, all[3 * x + 1] = g, all[3 * x + 2] = r;
    for (int y = 1; y < targetHeight + 2 * kMargin; ++y)
      std::memcpy(all + static_cast<size_t>(y) * sc.bitmapStride, all, static_cast<size_t>(sc.bitmapStride));
    // Skipping the lower spare rows makes t = 0 the bottom picture row, so rows down to t = -4
    // still lie in the bitmap. With the origin shift below, GDI row y and raster row t meet at t =
    // height - 1 - y: in a picture 100 rows high, y = 0 is t = 99.
    sc.bits = all + static_cast<size_t>(kMargin) * sc.bitmapStride;
    // GDI draws into the picture's rows, below the top spare rows.
    SetViewportOrgEx(memory, 0, kMargin, nullptr);
    sc.dc = sc.measure = memory;
    sc.work = RECT{0, 0, targetWidth, targetHeight};
  }
  // The surface keeps the exclusive edges. For columns 0 to 99, right is 100; the modes that join
  // samples by lines end at 99, and the layout has to end there too.
  sc.fullData = sc.data = dataRect;
  // Modes 1 to 3 lay the grid out to its last sample.
  if (m_surfaceMode == eSurfaceProfiles || m_surfaceMode == eSurfaceGrid || m_surfaceMode == eSurfacePaletteProfiles)
    --sc.data.right, --sc.data.bottom;
  // A direct pen narrower than 1 becomes width 0, which GDI draws one pixel wide; on the bitmap
  // anything below 2 becomes 1.
  const int penPixels = sc.direct ? static_cast<int>(sc.pen) : sc.pen >= 2 ? static_cast<int>(sc.pen) : 1;
  Owned<HPEN> pen(sc.dc ? CreatePen(PS_SOLID, penPixels, m_penColor) : nullptr);
  // Held by pointer so that the pen can be taken out of the memory context before the final copy.
  std::unique_ptr<Selection> penSelected;
  if (sc.dc) {
    if (pen.get()) penSelected = std::make_unique<Selection>(sc.dc, pen.get());
    if (!pen.get() || !penSelected->ok()) {
      sc.Report(kMsgLowOnMemory);
      return 0;
    }
  }
  // From here on the projection matches this target and data rectangle; measuring and all drawing
  // steps depend on it.
  if (!Layout(sc)) return 0;
  if (!dc) {
    // Measuring: the box's screen extent with the room of the axes.
    double xLow = 1e300, xHigh = -1e300, yLow = 1e300, yHigh = -1e300;
    // The extremes of a projected box lie on its corners, so these eight points are enough.
    for (const double x : {double(sc.data.left), double(sc.data.right)})
      for (const double y : {double(sc.data.top), double(sc.data.bottom)})
        for (const double z : {double(m_zMin), double(m_zMax)}) {
          const double px = m_projection->ProjectX(x, y, z), py = m_projection->ProjectY(x, y, z);
          xLow = std::min(xLow, px), xHigh = std::max(xHigh, px), yLow = std::min(yLow, py), yHigh = std::max(yHigh, py);
        }
    // Both ends are rounded down first, so negative coordinates behave like positive ones: -10.2
    // to 20.7 gives 20 - (-11) = 31.
    RECT size{0, 0, TruncateToPixel(std::floor(xHigh)) - TruncateToPixel(std::floor(xLow)),
              TruncateToPixel(std::floor(yHigh)) - TruncateToPixel(std::floor(yLow))};
    const int s5 = static_cast<int>(5 * sc.s);
    if (sc.Axes(*this)) {
      // The same margins that Layout takes off, left and right together: with W = 40, a scale of 1
      // and a label offset of 15, each side needs 60 and the width grows by 120. The height below
      // likewise repeats Layout's top and bottom insets.
      size.right += 2 * static_cast<int>(sc.W + 5 * sc.s + sc.labelOffset);
      size.bottom += static_cast<int>(sc.labelOffset) + 4 * sc.T + 2 * s5;
    } else {
      size.right += 2 * s5, size.bottom += 2 * s5;
    }
    *targetRect = size;
    return 1;
  }
  // The frame goes first so that the surface can cover the parts behind it; the cursor lines go
  // last, to stay visible on top of it.
  if (sc.Axes(*this) && !DrawFrameAndAxes(sc)) return 0;
  if (!DrawSurface(sc)) {
    sc.Report(kMsgLowOnMemory);
    return 0;
  }
  if (!DrawCursorLines(sc)) {
    sc.Report(kMsgLowOnMemory);
    return 0;
  }
  if (memory) {
    penSelected.reset();
    // The copy's source position is subject to the viewport origin as well. Without this reset the
    // 4 rows would count twice and the picture would be taken from 4 rows too low.
    SetViewportOrgEx(memory, 0, 0, nullptr);
    if (!BitBlt(dc, targetRect->left, targetRect->top, targetWidth, targetHeight, memory, 0, kMargin, SRCCOPY)) {
      sc.Report(kMsgLastSystemError);
      return 0;
    }
  }
  return 1;
}

// The first attempt is silent, since a lack of room for the axes is expected in small panes; only
// the second one, without axes, may report.
int CPseudo3dRenderer::RenderWithAxesIfRoom(HDC dc, RECT* targetRect, const RECT& dataRect, const BYTE* samples,
                                            int width, int height, int stride, double labelScaleX, double labelScaleY,
                                            double penWidth, BOOL silent) {
  const BOOL xy = m_showXYAxes, z = m_showZAxis;
  if (!xy && !z)
    return Render(dc, targetRect, dataRect, samples, width, height, stride, labelScaleX, labelScaleY, penWidth, silent);
  // Measuring overwrites the rectangle, so the second attempt needs the caller's values back.
  const RECT target = targetRect ? *targetRect : RECT{};
  if (Render(dc, targetRect, dataRect, samples, width, height, stride, labelScaleX, labelScaleY, penWidth, TRUE))
    return 1;
  // Whatever else failed fails again without the axes, and is told then.
  if (targetRect) *targetRect = target;
  // Render reads these members, so they are switched off just for the call and put back whatever
  // it returns.
  m_showXYAxes = m_showZAxis = FALSE;
  const int drawn =
      Render(dc, targetRect, dataRect, samples, width, height, stride, labelScaleX, labelScaleY, penWidth, silent);
  m_showXYAxes = xy, m_showZAxis = z;
  return drawn;
}

// Does nothing unless all three axes are set. Layout calls it before it creates any font, because
// the fonts take their size and face from here.
void CPseudo3dRenderer::SetUpAxes(const RECT& d, double labelScale, const char* face) {
  if (!m_xAxis || !m_yAxis || !m_zAxis) return;
  for (CDiagramAxis* axis : {m_xAxis.get(), m_yAxis.get(), m_zAxis.get()}) {
    axis->m_labelFontSize = axis->m_titleFontSize = static_cast<int>(10 * labelScale);
    axis->SetScreenFaceName(face);
  }
  const double dataWidth = d.right - d.left, dataHeight = d.bottom - d.top;
  // Clamped before the conversion: aspects from a settings file can make the ratio anything.
  auto ticks = [](double ratio) { return ratio >= 12 ? 12 : ratio >= 1 ? static_cast<int>(ratio) : 1; };
  // The longer side gets more ticks, in proportion to its length in the drawing: 200 by 100
  // samples at equal aspects give 36, held to 12, for x and 9 for y. A ratio that is not a number
  // fails both comparisons in the helper and gives 1.
  const int xTicks = dataHeight < 1 ? 12 : ticks(dataWidth * m_aspectX * 18 / dataHeight / m_aspectY);
  const int yTicks = dataWidth < 1 ? 12 : ticks(dataHeight * m_aspectY * 18 / dataWidth / m_aspectX);
  m_xAxis->SetTickCount(xTicks);
  // The axis runs in physical units, factor × sample + offset; DrawAxis inverts this to find where
  // a tick lies.
  m_xAxis->SetRange(m_unitFactorX * d.left + m_unitOffsetX, m_unitFactorX * d.right + m_unitOffsetX);
  m_yAxis->SetTickCount(yTicks);
  m_yAxis->SetRange(m_unitFactorY * d.top + m_unitOffsetY, m_unitFactorY * d.bottom + m_unitOffsetY);
  m_zAxis->SetTickCount(12);
  m_zAxis->SetRange(m_unitFactorZ * m_zMin + m_unitOffsetZ, m_unitFactorZ * m_zMax + m_unitOffsetZ);
}

// Splits the work rectangle into the surface area and the margins for titles and labels, then sets
// up the projection for that area. The frame, the axes and the measuring branch of Render use the
// sizes it leaves in the scene.
int CPseudo3dRenderer::Layout(Scene& sc) {
  const int s5 = static_cast<int>(5 * sc.s);
  const RECT& w = sc.work;
  const RECT& d = sc.data;
  if (!sc.Axes(*this)) {
    sc.area = RECT{w.left + s5, w.top + s5, w.right - s5, w.bottom - s5};
  } else {
    if (!m_xAxis || !m_yAxis || !m_zAxis) {
      sc.Report(kMsgInvalid3dDiagram);
      return 0;
    }
    CDiagramAxis* axes[3] = {m_xAxis.get(), m_yAxis.get(), m_zAxis.get()};
    SetUpAxes(d, sc.s, sc.face);
    SIZE titles[3], labels[3];
    for (int i = 0; i < 3; ++i) {
      Owned<HFONT> labelFont(axes[i]->CreateLabelFont()), titleFont(axes[i]->CreateTitleFont());
      if (!labelFont.get() || !titleFont.get()) {
        sc.Report(kMsgNoDrawingResources);
        return 0;
      }
      // The caption is handed over as a string of its own and has to be released with StrFree on
      // the way out.
      char* caption = axes[i]->GetCaption();
      if (!caption) {
        sc.Report(kMsgLowOnMemory);
        return 0;
      }
      {
        // The inner block puts the old font back before the label font is selected below.
        Selection font(sc.measure, titleFont.get());
        titles[i] = TextSize(sc.measure, caption);
      }
      StrFree(&caption);
      Selection font(sc.measure, labelFont.get());
      int lw = 0, lh = 0;
      axes[i]->MeasureTickLabels(sc.measure, &lw, &lh, nullptr);
      labels[i] = SIZE{lw, lh};
    }
    sc.zLabelHeight = labels[2].cy;
    // One and a half times the largest half side of the x and y labels: with the widest at 40 by
    // 12 this is 1.5 × 20 = 30 pixels. DrawAxis uses it as the length of the x and y tick marks.
    sc.labelOffset = m_showXYAxes ? 1.5 * std::max({labels[0].cx / 2.0, labels[0].cy / 2.0, labels[1].cx / 2.0,
                                                   labels[1].cy / 2.0})
                                  : 0.0;
    int W = 0, T = 0;
    for (int i = 0; i < 3; ++i) {
      // An axis that is switched off takes no room.
      if ((i < 2 && !m_showXYAxes) || (i == 2 && !m_showZAxis)) continue;
      W = std::max({W, static_cast<int>(titles[i].cx), static_cast<int>(labels[i].cx)});
      T = std::max({T, static_cast<int>(titles[i].cy), static_cast<int>(labels[i].cy)});
    }
    sc.W = W, sc.T = T;
    // With W = 40, T = 14, a label offset of 30 and a scale of 1, the insets are 75 at each side,
    // 33 at the top and 63 at the bottom. In a small target they can cross; if the projection
    // refuses the area, Layout fails and RenderWithAxesIfRoom draws without axes.
    sc.area = RECT{static_cast<LONG>(w.left + W + sc.labelOffset + s5), w.top + 2 * T + s5,
                   static_cast<LONG>(w.right - W - sc.labelOffset - s5),
                   static_cast<LONG>(w.bottom - 2 * T - sc.labelOffset - s5)};
  }
  const double diagonal = std::hypot(d.right - d.left, d.bottom - d.top);
  CSurfaceProjection& p = *m_projection;
  // The full intensity range is given a height relative to the data's diagonal, whatever the range
  // itself is: 300 by 400 samples have a diagonal of 500, and a height factor of 0.1 makes 500 ×
  // 0.1 × 0.75 = 37.5 sample units. Render has already ruled out an empty range, so the division
  // holds.
  if (!p.SetTargetRect(sc.area) || !p.SetZRange(m_zMin, m_zMax) || !p.SetXRange(d.left, d.right) ||
      !p.SetYRange(d.top, d.bottom) ||
      !p.SetScales(m_aspectX, m_aspectY, diagonal * m_heightFactor * 0.75 / (m_zMax - m_zMin))) {
    sc.Report(kMsgInvalid3dDiagram);
    return 0;
  }
  return 1;
}

// Draws the axes and the box behind the surface. The corners are listed in order round the base,
// so the neighbours of the back corner b are b - 1 and b + 1, and the two back walls meet at b.
int CPseudo3dRenderer::DrawFrameAndAxes(Scene& sc) {
  const CSurfaceProjection& p = *m_projection;
  const RECT& d = sc.data;
  const double cx[4] = {double(d.left), double(d.right), double(d.right), double(d.left)};
  const double cy[4] = {double(d.top), double(d.top), double(d.bottom), double(d.bottom)};
  // Becomes the corner highest on the screen, the one farthest back in a view from above.
  int b = 0;
  for (int i = 1; i < 4; ++i)
    if (p.ProjectY(cx[i], cy[i], 0) < p.ProjectY(cx[b], cy[b], 0)) b = i;
  // Wraps in both directions: for b = 0, b - 1 becomes corner 3.
  auto corner = [&](int k) { return (k % 4 + 4) % 4; };
  Owned<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  const int oldMode = SetBkMode(sc.dc, TRANSPARENT);
  const COLORREF oldText = SetTextColor(sc.dc, m_penColor);
  // Puts back only what was really changed, on the failure returns as well.
  struct Restore {
    HDC dc;
    int mode;
    COLORREF text;
    ~Restore() {
      if (mode) SetBkMode(dc, mode);
      if (text != CLR_INVALID) SetTextColor(dc, text);
    }
  } restore{sc.dc, oldMode, oldText};
  if (!region.get() || !oldMode || oldText == CLR_INVALID) {
    sc.Report(kMsgNoDrawingResources);
    return 0;
  }
  sc.region = region.get();
  const BOOL q = sc.silent;
  // The order decides who keeps a contested place: a z label that would overlap an x or y label is
  // left out.
  if (m_showXYAxes && (!DrawAxis(sc, 1) || !DrawAxis(sc, 2))) return 0;
  if (m_showZAxis) {
    if (!DrawAxis(sc, 3)) return 0;
    // Height lines along the two back walls at every z tick.
    const CDiagramAxis& z = *m_zAxis;
    const double step = z.GetTickStep();
    // A step of 0 would not advance the loop, and a factor of 0 would be divided by.
    if (step > 0 && z.GetCurrentFactor() != 0) {
      int guard = 0;
      // The small tolerance keeps the last tick when repeated adding has drifted just past the
      // maximum; the guard bounds the loop for extreme ranges.
      for (double v = z.GetFirstTick(); v <= z.GetScaleMaximum() + 0.001 * step && guard < 1000; v += step, ++guard) {
        // Takes a label value back to an intensity: with a current factor of 1000, a unit factor
        // of 0.5 and no offset, 64000 becomes 64 and then 128.
        const double h = (v / z.GetCurrentFactor() - m_unitOffsetZ) / m_unitFactorZ;
        MoveToProjected(q, sc.dc, cx[corner(b - 1)], cy[corner(b - 1)], h);
        LineToProjected(q, sc.dc, cx[b], cy[b], h);
        LineToProjected(q, sc.dc, cx[corner(b + 1)], cy[corner(b + 1)], h);
      }
    }
    if (m_showFrame) {
      for (const double h : {double(m_zMin), double(m_zMax)}) {
        MoveToProjected(q, sc.dc, cx[corner(b - 1)], cy[corner(b - 1)], h);
        LineToProjected(q, sc.dc, cx[b], cy[b], h);
        LineToProjected(q, sc.dc, cx[corner(b + 1)], cy[corner(b + 1)], h);
      }
      // The front corner gets no upright edge, which would otherwise stand before the surface.
      for (const int k : {b, corner(b + 1), corner(b - 1)}) {
        MoveToProjected(q, sc.dc, cx[k], cy[k], m_zMin);
        LineToProjected(q, sc.dc, cx[k], cy[k], m_zMax);
      }
    }
  }
  if (m_showFrame) {
    MoveToProjected(q, sc.dc, cx[b], cy[b], m_zMin);
    // The fourth step returns to b and closes the base.
    for (int k = 1; k <= 4; ++k) LineToProjected(q, sc.dc, cx[corner(b + k)], cy[corner(b + k)], m_zMin);
  }
  // The region is deleted when this function returns, so the scene must not keep its handle.
  sc.region = nullptr;
  return 1;
}

// A label that would touch one already drawn is left out, and this still counts as success; 0
// means a GDI failure. The count grows only for labels really drawn, which DrawAxis uses to notice
// a crowded z axis.
int CPseudo3dRenderer::DrawLabel(Scene& sc, const RECT& rect, const char* text, int* count) {
  if (sc.region) {
    if (RectInRegion(sc.region, &rect)) return 1;
    Owned<HRGN> box(CreateRectRgnIndirect(&rect));
    if (!box.get() || CombineRgn(sc.region, sc.region, box.get(), RGN_OR) == ERROR) return 0;
  }
  if (count) ++*count;
  TextOutA(sc.dc, rect.left, rect.top, text, static_cast<int>(std::strlen(text)));
  return 1;
}

// Draws the tick marks, labels and title of axis 1 (x), 2 (y) or 3 (z), and the z cursor's mark.
// It does not stroke the axis line itself. Layout must have run, as the label offset and the axis
// ranges come from there.
int CPseudo3dRenderer::DrawAxis(Scene& sc, int which) {
  if (!EnsureProjection(FALSE)) return 0;
  CDiagramAxis& axis = which == 1 ? *m_xAxis : which == 2 ? *m_yAxis : *m_zAxis;
  Owned<HFONT> labelFont(axis.CreateLabelFont()), titleFont(axis.CreateTitleFont());
  if (!labelFont.get() || !titleFont.get()) {
    sc.Report(kMsgNoDrawingResources);
    return 0;
  }
  const CSurfaceProjection& p = *m_projection;
  const RECT& d = sc.data;
  const double left = d.left, right = d.right, top = d.top, bottom = d.bottom;
  auto screen = [&](double x, double y, double z) { return Point{p.ProjectX(x, y, z), p.ProjectY(x, y, z)}; };
  const double centreX = p.ProjectX((left + right) / 2, (top + bottom) / 2, m_zMin);
  // The axis line from a to b in data units; the tick marks go along
  // (ox, oy) in data units, or (z) horizontally by the label height.
  double a[3] = {}, bEnd[3] = {};
  double ox = 0, oy = 0;
  bool labelLeft = false;
  if (which == 1) {
    // Of the two edges parallel to x, the one lower on the screen is taken, where the surface does
    // not rise in front of the labels. If both lie at the same height, the left one is.
    const double dy = p.ProjectY(0, top, 0) - p.ProjectY(0, bottom, 0);
    const double y0 = std::fabs(dy) < 1e-10 ? (p.ProjectX(0, top, 0) < p.ProjectX(0, bottom, 0) ? top : bottom)
                                            : (dy > 0 ? top : bottom);
    a[0] = left, a[1] = y0, bEnd[0] = right, bEnd[1] = y0;
    // Turns the mark length from pixels into rows, pointing away from the data: 30 pixels at a
    // unit length of 2 are 15 rows. The lower bound avoids a division by zero when rows are seen
    // end on.
    oy = (y0 == top ? -1 : 1) * sc.labelOffset / std::max(1e-9, p.YUnitLength());
  } else if (which == 2) {
    const double dy = p.ProjectY(left, 0, 0) - p.ProjectY(right, 0, 0);
    const double x0 = std::fabs(dy) < 1e-10 ? (p.ProjectX(left, 0, 0) < p.ProjectX(right, 0, 0) ? left : right)
                                            : (dy > 0 ? left : right);
    a[0] = x0, a[1] = top, bEnd[0] = x0, bEnd[1] = bottom;
    ox = (x0 == left ? -1 : 1) * sc.labelOffset / std::max(1e-9, p.XUnitLength());
  } else {
    double x0, y0;
    // Seen straight along one data axis, two pairs of corners coincide on the screen in x, so
    // leftmost and rightmost would be ambiguous. The first two cases therefore choose the
    // right-hand side and, of the pair there, the corner lower on the screen.
    if (std::fabs(p.ProjectX(0, top, 0) - p.ProjectX(0, bottom, 0)) < 1e-10) {
      x0 = p.ProjectX(left, 0, 0) > p.ProjectX(right, 0, 0) ? left : right;
      y0 = p.ProjectY(0, top, 0) > p.ProjectY(0, bottom, 0) ? top : bottom;
      labelLeft = false;
    } else if (std::fabs(p.ProjectX(left, 0, 0) - p.ProjectX(right, 0, 0)) < 1e-10) {
      x0 = p.ProjectY(left, 0, 0) > p.ProjectY(right, 0, 0) ? left : right;
      y0 = p.ProjectX(0, top, 0) > p.ProjectX(0, bottom, 0) ? top : bottom;
      labelLeft = false;
    } else {
      const double cxs[4] = {left, right, right, left}, cys[4] = {top, top, bottom, bottom};
      int lowX = 0, highX = 0;
      for (int i = 1; i < 4; ++i) {
        if (p.ProjectX(cxs[i], cys[i], 0) < p.ProjectX(cxs[lowX], cys[lowX], 0)) lowX = i;
        if (p.ProjectX(cxs[i], cys[i], 0) > p.ProjectX(cxs[highX], cys[highX], 0)) highX = i;
      }
      // In the general case the z axis stands on the outermost left or right corner, whichever is
      // lower on the screen, with its labels facing outward. On a tie the left one is used.
      const bool useRight = p.ProjectY(cxs[lowX], cys[lowX], 0) < p.ProjectY(cxs[highX], cys[highX], 0);
      const int c = useRight ? highX : lowX;
      x0 = cxs[c], y0 = cys[c];
      labelLeft = !useRight;
    }
    a[0] = bEnd[0] = x0, a[1] = bEnd[1] = y0, a[2] = m_zMin, bEnd[2] = m_zMax;
  }
  if (which != 3) a[2] = bEnd[2] = m_zMin;
  const Point A = screen(a[0], a[1], a[2]), B = screen(bEnd[0], bEnd[1], bEnd[2]);
  // For x and y the labels go to the side of the base's centre on which the edge lies.
  if (which != 3) labelLeft = (A.x + B.x) / 2 < centreX;
  CLine2d line;
  // Serves only to measure how far the labels reach and in which direction the title goes.
  line.Set(A.x, A.y, B.x, B.y);
  const double factor = which == 1 ? m_unitFactorX : which == 2 ? m_unitFactorY : m_unitFactorZ;
  const double offset = which == 1 ? m_unitOffsetX : which == 2 ? m_unitOffsetY : m_unitOffsetZ;
  const double current = axis.GetCurrentFactor() != 0 ? axis.GetCurrentFactor() : 1.0;
  double farthest = 0;
  int drawn = 0;
  int markLength = 0;
  {
    Selection font(sc.dc, labelFont.get());
    // Text is measured with the same font that draws it. If both contexts are one, null is passed
    // so that the font is not selected into it twice.
    Selection measured(sc.measure != sc.dc ? sc.measure : nullptr, labelFont.get());
    // Places a label of size (lw, lh) beyond the mark (e to m) and draws it.
    auto place = [&](const char* label, Point e, Point m, int lw, int lh) -> int {
      const double dx = m.x - e.x, dy = m.y - e.y;
      double centreX, centreY;
      // Finds which side of the label box faces the mark, so that the box just touches the mark's
      // end. A mark of (0, 10) and a 40 by 12 box put the centre 6 below the end; a mark of (10,
      // 2) puts it 20 to the right and 4 down.
      if (std::fabs(dy) * lw > std::fabs(dx) * lh) {
        const double sign = dy > 0 ? 1 : -1;
        centreY = m.y + sign * lh / 2.0;
        centreX = m.x + dx / std::fabs(dy) * lh / 2.0;
      } else if (dx != 0) {
        const double sign = dx > 0 ? 1 : -1;
        centreX = m.x + sign * lw / 2.0;
        centreY = m.y + dy / std::fabs(dx) * lw / 2.0;
      } else {
        // A mark without length gives no direction, so the label goes below it.
        centreX = m.x, centreY = m.y + lh / 2.0;
      }
      const RECT rect{TruncateToPixel(centreX - lw / 2.0), TruncateToPixel(centreY - lh / 2.0), TruncateToPixel(centreX - lw / 2.0) + lw,
                      TruncateToPixel(centreY - lh / 2.0) + lh};
      if (!DrawLabel(sc, rect, label, &drawn)) return 0;
      // Labels left out for overlap count here too, so the title's distance does not depend on
      // which of them were drawn.
      farthest = std::max(farthest, line.MaxDistance(rect));
      return 1;
    };
    for (int i = 0;; ++i) {
      char* label = axis.GetTickLabel(i);
      if (!label) break;
      const double v = axis.GetFirstTick() + i * axis.GetTickStep();
      // The inverse of the range set in SetUpAxes: from the label's number through the physical
      // value to the sample position.
      const double value = (v / current - offset) / factor;
      int lw = 0, lh = 0;
      axis.MeasureTickLabel(sc.measure, i, &lw, &lh);
      Point e{}, m{};
      if (which == 1) {
        e = screen(value, a[1], m_zMin), m = screen(value, a[1] + oy, m_zMin);
      } else if (which == 2) {
        e = screen(a[0], value, m_zMin), m = screen(a[0] + ox, value, m_zMin);
      } else {
        e = screen(a[0], a[1], value);
        // The z marks are level on the screen and as long as the label is high, whatever the turn
        // of the view.
        m = Point{e.x + (labelLeft ? -lh : lh), e.y};
        markLength = std::max(markLength, lh);
      }
      MoveToEx(sc.dc, TruncateToPixel(e.x), TruncateToPixel(e.y), nullptr);
      LineTo(sc.dc, TruncateToPixel(m.x), TruncateToPixel(m.y));
      const int ok = place(label, e, m, lw, lh);
      // Freed before the result is tested, so that the failure return does not leak it.
      StrFree(&label);
      if (!ok) {
        sc.Report(kMsgNoDrawingResources);
        return 0;
      }
    }
    // On a flat surface the z labels crowd together and only the first may find room, and one
    // number gives no scale.
    if (which == 3 && drawn == 1) {
      // One more try: the last tick's label beside the upper end of the z edge.
      int last = 0;
      while (axis.HasTick(last + 1)) ++last;
      if (char* label = axis.GetTickLabel(last)) {
        int lw = 0, lh = 0;
        axis.MeasureTickLabel(sc.measure, last, &lw, &lh);
        const int gap = std::max(markLength, lh);
        const int x = TruncateToPixel(B.x) + (labelLeft ? -gap - lw : gap);
        // The box ends at the height of the edge's upper end, clear of the marks. It still passes
        // the overlap test in DrawLabel and may be left out again.
        const RECT rect{x, TruncateToPixel(B.y) - lh, x + lw, TruncateToPixel(B.y)};
        const int ok = DrawLabel(sc, rect, label, &drawn);
        StrFree(&label);
        if (!ok) {
          sc.Report(kMsgNoDrawingResources);
          return 0;
        }
      }
    }
  }
  // The title beyond the farthest label, centred on the axis line.
  char* caption = axis.GetCaption();
  if (!caption) {
    sc.Report(kMsgLowOnMemory);
    return 0;
  }
  {
    Selection font(sc.dc, titleFont.get());
    Selection measured(sc.measure != sc.dc ? sc.measure : nullptr, titleFont.get());
    const SIZE size = TextSize(sc.measure, caption);
    double nx = line.NormalX(), ny = line.NormalY();
    // With the axis seen end on, the line has no normal, so the title moves level to the label
    // side.
    if (line.IsDegenerate()) nx = labelLeft ? -1 : 1, ny = 0;
    // The normal may point either way. For an upright line it is turned to the label side,
    // otherwise downward, away from the surface.
    if (std::fabs(ny) < 1e-9) nx = labelLeft ? -std::fabs(nx) : std::fabs(nx);
    else if (ny < 0) nx = -nx, ny = -ny;
    // Half the title's extent across the line is added, so that its near side, not its centre,
    // starts at the farthest label: 50 and an extent of 14 give 57.
    const double shift = farthest + line.Extent(RECT{0, 0, size.cx, size.cy}) / 2;
    const double midX = (A.x + B.x) / 2 + shift * nx, midY = (A.y + B.y) / 2 + shift * ny;
    RECT rect{TruncateToPixel(midX - size.cx / 2.0), TruncateToPixel(midY - size.cy / 2.0), 0, 0};
    rect.right = rect.left + size.cx, rect.bottom = rect.top + size.cy;
    const RECT& w = sc.work;
    // A title that would be cut off goes beside the upper end of the axis instead, two title
    // heights above it.
    if (rect.left < w.left || rect.top < w.top || rect.right > w.right || rect.bottom > w.bottom) {
      const Point upper = A.y < B.y ? A : B;
      rect.left = TruncateToPixel(upper.x) + (labelLeft ? -size.cy - size.cx : size.cy);
      rect.top = TruncateToPixel(upper.y) - 2 * size.cy;
    }
    // Drawn without DrawLabel, so a title is not dropped for overlapping a label and does not
    // block later ones.
    TextOutA(sc.dc, rect.left, rect.top, caption, static_cast<int>(std::strlen(caption)));
  }
  StrFree(&caption);
  if (which == 3 && m_cursorShown[2]) {
    Owned<HPEN> red(CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
    if (!red.get()) {
      sc.Report(kMsgNoDrawingResources);
      return 0;
    }
    // Declared after the pen, so the pen is deselected before it is deleted.
    Selection selected(sc.dc, red.get());
    const Point e = screen(a[0], a[1], m_cursorPosition[2]);
    const int length = sc.zLabelHeight;
    MoveToEx(sc.dc, TruncateToPixel(e.x), TruncateToPixel(e.y), nullptr);
    LineTo(sc.dc, TruncateToPixel(e.x + (labelLeft ? -length : length)), TruncateToPixel(e.y));
  }
  return 1;
}

// Traces the chosen row and column over the surface in red. The z cursor is not handled here;
// DrawAxis marks it on its axis.
int CPseudo3dRenderer::DrawCursorLines(Scene& sc) {
  if (!m_cursorShown[0] && !m_cursorShown[1]) return 1;
  Owned<HPEN> red(CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
  if (!red.get()) return 0;
  Selection selected(sc.dc, red.get());
  const int w = sc.width, h = sc.height;
  auto sample = [&](int x, int y) { return double(sc.samples[static_cast<size_t>(y) * sc.stride + x]); };
  const BOOL q = sc.silent;
  if (m_cursorShown[1]) {
    // Clamped because a stored position may lie outside the current image, and the row indexes the
    // samples.
    const int y = std::clamp(m_cursorPosition[1], 0, h - 1);
    // The line starts a tenth of the width before the image at intensity 0, follows the samples,
    // drops back to 0 and runs on as far behind it: for 200 columns, from -20 to 220. It spans the
    // whole image, not just the data rectangle.
    MoveToProjected(q, sc.dc, -static_cast<int>(0.1 * w), y, 0);
    LineToProjected(q, sc.dc, 0, y, 0);
    for (int i = 0; i < w; ++i) LineToProjected(q, sc.dc, i, y, sample(i, y));
    LineToProjected(q, sc.dc, w, y, 0);
    LineToProjected(q, sc.dc, static_cast<int>(1.1 * w), y, 0);
  }
  if (m_cursorShown[0]) {
    const int x = std::clamp(m_cursorPosition[0], 0, w - 1);
    MoveToProjected(q, sc.dc, x, -static_cast<int>(0.1 * h), 0);
    LineToProjected(q, sc.dc, x, 0, 0);
    for (int i = 0; i < h; ++i) LineToProjected(q, sc.dc, x, i, sample(x, i));
    LineToProjected(q, sc.dc, x, h, 0);
    LineToProjected(q, sc.dc, x, static_cast<int>(1.1 * h), 0);
  }
  return 1;
}

// Hands the full data rectangle to the rasterizer, with the work bitmap's pixels or a GDI context
// depending on the mode. A result of 0 is reported by Render as low memory.
int CPseudo3dRenderer::DrawSurface(Scene& sc) {
  CSurfaceRasterizer raster(*this, *m_projection);
  const RECT& full = sc.fullData;
  switch (m_surfaceMode) {
    case eSurfaceFilled:
      // This mode is not drawn directly, so the bitmap's pixels exist here; the margin tells how
      // many rows beyond the picture may be written.
      return raster.RenderFilledSurface(sc.work, full, sc.bits, sc.bitmapStride, kMargin, sc.samples, sc.stride,
                                        m_palette.get());
    case eSurfaceProfiles:
      // Plain profiles go out as vectors on printers, plotters and metafiles; on a screen they
      // share the raster way of the palette profiles.
      if (sc.direct) return raster.RenderProfilesGdi(sc.dc, full, sc.samples, sc.stride, sc.width, sc.height);
      [[fallthrough]];
    case eSurfacePaletteProfiles:
      return raster.RenderProfilesRaster(full, sc.work, sc.bits, sc.bitmapStride, sc.samples, sc.stride, sc.width,
                                         sc.height);
    // The grid uses GDI on both ways, since the context is either the target or the work bitmap's.
    case eSurfaceGrid: return raster.RenderGrid(sc.dc, full, sc.samples, sc.stride);
    // The lit mode adds no surface here and still succeeds, leaving the background, the axes and
    // the cursor lines.
    default: return 1;
  }
}
