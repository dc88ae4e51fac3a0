/*
 * Turns the counts of a two-axis scan into a palette picture and draws it as a map with axes,
 * legend and marker. The data runs from count rates to palette indices, and from the picture size
 * to a layout that the bitmap, both axes and the legend share. The same colour function fills the
 * bitmap palette and the legend boxes, so the two agree. Nothing is kept between calls, and GDI
 * objects created here are deselected before they are deleted.
 */
#include "fcs/display/ui/ScanMapRendering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/data/FcsMessages.h"

namespace scan_map {

// Interpolates linearly between four anchor colours, with the index under a square root so that
// low counts spread over more of the scale. Index 64 gives sqrt(64 / 256) = 0.5 and e = 1.5,
// halfway between anchors 1 and 2: (125, 247, 0) on the red-green scale.
COLORREF ColourOfIndex(int index, bool redGreen) {
  if (index <= 0) return RGB(255, 255, 255);
  static const int kRedGreen[4][3] = {{0, 64, 255}, {0, 255, 0}, {250, 240, 0}, {255, 0, 0}};
  static const int kRedBlue[4][3] = {{0, 255, 64}, {0, 0, 255}, {250, 0, 240}, {255, 0, 0}};
  const int (*anchor)[3] = redGreen ? kRedGreen : kRedBlue;
  // The cap at 255 over a divisor of 256 keeps e below 3, so g is at most 2 and anchor[g + 1]
  // stays inside the table.
  const double s = std::sqrt(std::min(index, 255) / 256.0), e = 3 * s;
  const int g = static_cast<int>(std::floor(e));
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = static_cast<int>((g + 1 - e) * anchor[g][k] + (e - g) * anchor[g + 1][k]);
  return RGB(c[0], c[1], c[2]);
}

Picture BuildPicture(const std::vector<double>& values, int n, int m, double maximum) {
  Picture p;
  // A scan with a single column or row still yields at least two of each; the cells without data
  // keep index 0, which is white.
  p.width = std::max(n, 2), p.height = std::max(m, 2);
  // Rounds up to the next multiple of 4, the row alignment a DIB requires: 5 columns give a stride
  // of 8. The padding columns stay white as well.
  p.stride = (p.width + 3) & ~3;
  p.indices.assign(static_cast<size_t>(p.stride) * static_cast<size_t>(p.height), 0);
  // The floor of 1 keeps the division below defined for a zero or negative maximum, and for a NaN,
  // which fails the comparison.
  const double top = maximum >= 1 ? maximum : 1;
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i) {
      // values may be shorter than n x m, for instance when only part of the points exist; the
      // cells beyond its end are skipped and stay white.
      const size_t k = static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i);
      if (i >= n || j >= m || k >= values.size()) continue;
      const double v = values[k];
      // Negative and non-finite counts are no counts.
      const double cell = std::isfinite(v) && v > 0 ? std::min(std::trunc(v), top) : 0.0;
      // Scales 0..top to 0..255 and rounds down. With a maximum of 1000, a rate of 500.7 is cut to
      // 500 and becomes index 127, while a rate of 3 gives 0.765 and so index 0, the same white as
      // no counts.
      p.indices[static_cast<size_t>(j) * static_cast<size_t>(p.stride) + static_cast<size_t>(i)] =
          static_cast<BYTE>(std::floor(255 / top * cell));
    }
  return p;
}

MapLayout LayoutMap(const RECT& picture, const Picture& p) {
  MapLayout l;
  // Leaves 55 units on each side for labels and captions, then cuts the longer side so that a
  // centred square remains.
  RECT s{picture.left + 55, picture.top + 55, picture.right - 55, picture.bottom - 55};
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (w > h) s.left += (w - h) / 2, s.right = s.left + h;
  else if (h > w) s.top += (h - w) / 2, s.bottom = s.top + w;
  l.square = s;
  l.legend = RECT{s.right, s.top, s.right + 60, picture.bottom};
  RECT image = s;
  // Integer division gives cells of a whole number of units. The height is tried first: a picture
  // of 510 x 410 has its square at 105..405 x 55..355, and 10 rows give c = 30. With a stride of
  // 12 the image starts at 405 - 360 = 45, which is above 30 and is accepted.
  int c = (s.bottom - s.top) / p.height;
  if (s.right - c * p.stride > 30) {
    image.left = s.right - c * p.stride;
  } else {
    // Too wide for that, so the cell size comes from the width and the image gives up height at
    // the top instead. Its bottom edge stays on the square's in both cases.
    c = (s.right - s.left) / p.stride;
    image.top = s.bottom - c * p.height;
  }
  l.cell = c;
  l.image = image;
  // Trims the padding columns off the right: 10 of 12 columns in 360 units leave 300, so the axes
  // and the marker refer to data columns alone.
  l.image.right = image.left + static_cast<LONG>(std::lround(static_cast<double>(p.width) / p.stride *
                                                             (image.right - image.left)));
  return l;
}

// Steps of a tenth of the maximum, converted to kHz in the same factor: 50000 counts per second
// give 50, 45, 40 and so on down to 0. DrawLegend relies on this order and count.
std::vector<std::string> LegendLabels(double maximum) {
  std::vector<std::string> labels;
  for (int l = 10; l >= 0; --l) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", maximum * 0.0001 * l);
    labels.push_back(text);
  }
  return labels;
}

std::string DataText(int direction, const std::vector<double>& values, int n, int m) {
  const char* plane = direction == 3 ? " x - y " : direction == 4 ? " x - z " : " y - z ";
  std::string text = std::string("3D ZScan Data for ") + plane + " : \n\n";
  // Row 0 is the bottom of the map, so the rows are written from the last to the first and the
  // text reads like the picture. Points missing from values are written as 0.
  for (int j = m - 1; j >= 0; --j) {
    for (int i = 0; i < n; ++i) {
      const size_t k = static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i);
      char value[48];
      std::snprintf(value, sizeof value, "%.4f\t", k < values.size() ? values[k] * 0.001 : 0.0);
      text += value;
    }
    text += "\n";
  }
  return text;
}

namespace {

SIZE Extent(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentSafe(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

}  // namespace

// Maps tick values linearly onto the edge of r. The dc gets its own pen, font and background mode
// back before the function returns.
BOOL DrawAxis(HDC dc, CDiagramAxis& axis, const RECT& r, bool vertical, BOOL silent) {
  HPEN pen = axis.CreateAxisPen();
  HFONT title = axis.CreateTitleFont(), label = axis.CreateLabelFont();
  // Any of the three may fail alone, so those that were created are deleted before leaving;
  // nothing has been selected into dc yet.
  if (!pen || !title || !label) {
    if (pen) DeleteObject(pen);
    if (title) DeleteObject(title);
    if (label) DeleteObject(label);
    ReportMessage(silent ? (kCategoryWindowResources | 28710 | kMessageSilent) : (kCategoryWindowResources | 28710));
    return FALSE;
  }
  HGDIOBJ oldPen = SelectObject(dc, pen), oldFont = SelectObject(dc, label);
  const bool metafile = IsMetafileDC(dc);
  const int oldMode = metafile ? SetBkMode(dc, TRANSPARENT) : 0;
  int w = 0, h = 0;
  double slots = 0;
  axis.MeasureTickLabels(dc, &w, &h, &slots);
  const double low = axis.GetScaleMinimum(), high = axis.GetScaleMaximum();
  // A scale whose ends coincide would divide by zero; with a span of 1 its ticks fall on the low
  // end of the edge.
  const double span = high - low != 0 ? high - low : 1;
  // The axis ends the list with a null label. Each label is a string this loop has to free.
  for (int i = 0;; ++i) {
    char* text = axis.GetTickLabel(i);
    if (!text) break;
    const double v = axis.GetTickValue(i);
    const SIZE size = Extent(dc, text);
    if (vertical) {
      // Device y grows downwards, so the value is subtracted from the bottom: on an edge from 0 to
      // 400 with a scale of 0..10, the value 2.5 lands at y = 300.
      const int y = static_cast<int>(r.bottom - (v - low) * (r.bottom - r.top) / span);
      TextOutA(dc, r.left - size.cx - h, y - size.cy / 2, text, static_cast<int>(std::strlen(text)));
      MoveToEx(dc, r.left, y, nullptr);
      LineTo(dc, r.left - h / 2, y);
    } else {
      const int x = static_cast<int>(r.left + (v - low) * (r.right - r.left) / span);
      TextOutA(dc, x - size.cx / 2, r.bottom + h, text, static_cast<int>(std::strlen(text)));
      MoveToEx(dc, x, r.bottom, nullptr);
      LineTo(dc, x, r.bottom + h / 2);
    }
    StrFree(&text);
  }
  if (vertical) {
    MoveToEx(dc, r.left, r.top, nullptr);
    // LineTo leaves out its end point, hence the one unit more here and in the horizontal case.
    LineTo(dc, r.left, r.bottom + 1);
  } else {
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.right + 1, r.bottom);
  }
  if (*axis.GetTitle()) {
    if (char* caption = axis.GetCaption()) {
      SelectObject(dc, title);
      const SIZE size = Extent(dc, caption);
      if (vertical) TextOutA(dc, r.left - w - h, r.top - 3 * h / 2, caption, static_cast<int>(std::strlen(caption)));
      else TextOutA(dc, (r.left + r.right - size.cx) / 2, r.bottom + 2 * h, caption, static_cast<int>(std::strlen(caption)));
      StrFree(&caption);
    }
  }
  if (metafile) SetBkMode(dc, oldMode);
  // GDI objects must not be deleted while selected, so the old font and pen go back first. This
  // also releases the title font if the caption selected it.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DeleteObject(label);
  DeleteObject(title);
  DeleteObject(pen);
  return TRUE;
}

namespace {

// Stacks eleven boxes, each one text line high, from the highest colour down to white, with the
// labels of LegendLabels beside them.
void DrawLegend(HDC dc, const RECT& legend, bool redGreen, double maximum) {
  HFONT font = CreateFontByName("MS Sans Serif", 8);
  HGDIOBJ old = SelectObject(dc, font);
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const SIZE line = Extent(dc, "Count Rate");
  RECT title{legend.left, legend.top - 3 * line.cy / 2, legend.right, legend.top - line.cy / 2};
  DrawTextA(dc, "Count Rate", -1, &title, DT_RIGHT | DT_SINGLELINE);
  char widest[32];
  // The top label is the largest value, so its width serves as the column width, and the right
  // alignment lines the digits up.
  std::snprintf(widest, sizeof widest, "%.0f", maximum * 0.001);
  const int labelWidth = Extent(dc, widest).cx;
  const std::vector<std::string> labels = LegendLabels(maximum);
  RECT box{legend.left + 5, legend.top, legend.left + 30, legend.top + line.cy};
  for (int l = 10; l >= 0; --l) {
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inside = box;
    InflateRect(&inside, -1, -1);
    // Steps of 25 run from 250 down to 0, so the top box is slightly short of the last palette
    // entry and the bottom one is the white of index 0.
    HBRUSH fill = CreateSolidBrush(ColourOfIndex(std::clamp(l * 25, 0, 255), redGreen));
    FillRect(dc, &inside, fill);
    DeleteObject(fill);
    RECT text{box.right + line.cy / 2, box.top, box.right + line.cy / 2 + labelWidth, box.bottom};
    DrawTextA(dc, labels[static_cast<size_t>(10 - l)].c_str(), -1, &text, DT_RIGHT | DT_SINGLELINE);
    OffsetRect(&box, 0, line.cy);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace

BOOL ComposeMap(HDC dc, const RECT& picture, const Picture& p, bool redGreen, CDiagramAxis& x, CDiagramAxis& y,
                double maximum, const POINT* marker, int n, int m, RECT* imageRect, BOOL silent) {
  // Draws from back to front: background, bitmap, axes, legend, marker. If an axis fails, the
  // function returns FALSE with the bitmap already drawn but no legend or marker.
  FillRect(dc, &picture, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const MapLayout l = LayoutMap(picture, p);
  // The picture: an 8-bit bottom-up DIB with the scale as its palette.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  // The width is the stride, so the rows match the bytes of p.indices exactly, and the positive
  // height makes the first row the bottom one. The palette is declared in full because BITMAPINFO
  // itself has room for one colour.
  info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), p.stride, p.height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
  for (int i = 0; i < 256; ++i) {
    const COLORREF c = ColourOfIndex(i, redGreen);
    // An RGBQUAD stores blue first, the reverse of a COLORREF, so the components are passed one by
    // one.
    info.colours[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
  }
  // Reaches to the square's right edge, past l.image, because the source includes the padding
  // columns; these come out white.
  const RECT full{l.image.left, l.image.top, l.square.right, l.square.bottom};
  // This mode drops or repeats pixels instead of combining them, so no colours appear that are not
  // on the scale.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, full.left, full.top, full.right - full.left, full.bottom - full.top, 0, 0, p.stride, p.height,
                p.indices.data(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  // Set before the axes are drawn, so the caller has it even when they fail.
  if (imageRect) *imageRect = l.image;
  x.SetFontScale(1.0), y.SetFontScale(1.0);
  x.m_penWidthScale = y.m_penWidthScale = 1.0;
  if (!DrawAxis(dc, x, l.image, false, silent) || !DrawAxis(dc, y, l.image, true, silent)) return FALSE;
  DrawLegend(dc, l.legend, redGreen, maximum);
  if (marker) {
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // Half a data cell: an image 400 wide with 10 columns gives 20 to each side of the marker. The
    // lower limit of 1 guards against a zero count.
    const int hx = static_cast<int>(std::lround((l.image.right - l.image.left) / (2.0 * std::max(n, 1))));
    const int hy = static_cast<int>(std::lround((l.image.bottom - l.image.top) / (2.0 * std::max(m, 1))));
    const RECT cell{marker->x - hx, marker->y - hy, marker->x + hx, marker->y + hy};
    FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    MoveToEx(dc, marker->x - 10, marker->y, nullptr);
    LineTo(dc, marker->x + 10, marker->y);
    MoveToEx(dc, marker->x, marker->y - 10, nullptr);
    LineTo(dc, marker->x, marker->y + 10);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  return TRUE;
}

}  // namespace scan_map
