/*
 * Turns the count rates of the current entry's two channels into a paletted image and paints it as
 * a square with two axes and a colour legend. BuildImage must succeed before anything but white is
 * drawn: it fills the image, copies it into a bitmap and makes the axes, and a failure on the way
 * undoes all three. Window painting, OnDraw and picture copying all end in Draw, which differs
 * between them in its scale. RefreshView ties the two halves together by building from the current
 * entry and repainting at once.
 */
#include "fcs/display/views/FcsCoincidenceDiagramView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/ui/ScanMapRendering.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsCoincidenceDiagramView, CFcsView)

namespace {

// Palette, 8-bit bottom-up header of the image.
struct PaletteInfo {
  // The colour table must follow the header directly, because the struct is passed to GDI as a
  // BITMAPINFO whose 256 colours are read from just behind the header.
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

void MakeInfo(const CFcsCoincidenceImage& image, PaletteInfo& info) {
  info = PaletteInfo{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = image.GetWidth();
  info.header.biHeight = image.GetHeight();
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biXPelsPerMeter = info.header.biYPelsPerMeter = 2953;
  info.header.biClrUsed = 256;
  for (int j = 0; j < 256; ++j) {
    const CFcsCoincidenceImage::Colour c = CFcsCoincidenceImage::PaletteEntry(j);
    info.colours[j] = RGBQUAD{c.blue, c.green, c.red, 0};
  }
}

void FillWhite(HDC dc, const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace

CFcsCoincidenceDiagramView::~CFcsCoincidenceDiagramView() { FreeBitmap(); }

// Drops the axes together with the bitmap, so IsReady turns false and Draw paints white. The image
// itself stays, which is why the failure paths in BuildImage clear it separately.
void CFcsCoincidenceDiagramView::FreeBitmap() {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_axes[0].reset();
  m_axes[1].reset();
}

BOOL CFcsCoincidenceDiagramView::BuildImage(IFcsData& data, int g, int repeat) {
  FreeBitmap();
  if (!m_image.Build(data, g, repeat)) return FALSE;
  PaletteInfo info;
  MakeInfo(m_image, info);
  void* bits = nullptr;
  m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!m_bitmap || !bits) {
    FreeBitmap();
    m_image.Clear();
    return FALSE;
  }
  // The pixels go over in one run without a step per row, so they must already have the row layout
  // of an 8-bit DIB, each row padded to a multiple of four bytes.
  std::copy(m_image.Pixels().begin(), m_image.Pixels().end(), static_cast<BYTE*>(bits));
  // Each channel's axis over its rates: kHz, 8 tick intervals, fonts of 9.
  for (int axis = 0; axis < 2; ++axis) {
    m_axes[axis].reset(new (std::nothrow) CDiagramAxis);
    CDiagramAxis* a = m_axes[axis].get();
    if (!a) {
      FreeBitmap();
      m_image.Clear();
      return FALSE;
    }
    a->SetUnitFactor(0, 0.001);
    a->SetUnitTextId(0, IDS_FCS_KHZ);
    a->SetAlternateUnitTextId(0, IDS_FCS_KHZ);
    a->ResetZoom();
    if (!a->SetTitleText(m_image.GetTitle(axis))) {
      FreeBitmap();
      m_image.Clear();
      return FALSE;
    }
    a->m_labelFontSize = a->m_titleFontSize = 9;
    a->SetTickCount(8);
    a->SetRange(m_image.GetMinimum(axis), m_image.GetMaximumRate(axis));
  }
  return TRUE;
}

BOOL CFcsCoincidenceDiagramView::Draw(HDC dc, const RECT& target, double scale) {
  // Without a context: into the window's own.
  if (!dc) {
    HWND window = GetSafeHwnd();
    HDC own = window ? ::GetDC(window) : nullptr;
    if (!own) return FALSE;
    const BOOL drawn = Draw(own, target, scale);
    ::ReleaseDC(window, own);
    return drawn;
  }
  const bool screen = scale < 0;
  const double s = screen ? 1.0 : scale;
  const int margin = static_cast<int>(60 * s);
  RECT inner{target.left + margin, target.top + margin, target.right - margin, target.bottom - margin};
  // Emptied before the first early return, so that after a failed drawing GetImageRect does not
  // report the square of an earlier one.
  m_square = RECT{};
  if (!IsReady() || inner.right <= inner.left || inner.bottom <= inner.top) {
    FillWhite(dc, target);
    return FALSE;
  }
  // A square, centred along the longer side; white around it.
  const int side = std::min(inner.right - inner.left, inner.bottom - inner.top);
  // Example: a 500 x 400 target at screen scale has margins of 60, leaving 380 x 280. The side is
  // 280 and the square runs from 110 to 390 across and from 60 to 340 down.
  RECT square{inner.left + (inner.right - inner.left - side) / 2, inner.top + (inner.bottom - inner.top - side) / 2, 0,
              0};
  square.right = square.left + side;
  square.bottom = square.top + side;
  // Four strips around the square instead of one fill of the target: the image covers the square
  // later, and leaving it out here avoids a white flash on each repaint.
  FillWhite(dc, RECT{target.left, target.top, target.right, square.top});
  FillWhite(dc, RECT{target.left, square.bottom, target.right, target.bottom});
  FillWhite(dc, RECT{target.left, square.top, square.left, square.bottom});
  FillWhite(dc, RECT{square.right, square.top, target.right, square.bottom});
  HFONT font = CreateFontA(-static_cast<int>(8 * s), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                           screen ? "MS Sans Serif" : "ARIAL");
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  SIZE line{};
  GetTextExtentPoint32A(dc, "0", 1, &line);
  const int lineHeight = std::max<int>(line.cy, 1);
  SetBkMode(dc, TRANSPARENT);
  // Both axes along the square, at the drawing's scale (negative: the
  // screen fonts).
  for (int axis = 0; axis < 2; ++axis) m_axes[axis]->SetFontScale(scale);
  if (!scan_map::DrawAxis(dc, *m_axes[0], square, false, TRUE) ||
      !scan_map::DrawAxis(dc, *m_axes[1], square, true, TRUE)) {
    // The font must be out of the context before it is deleted; GDI does not delete a selected
    // font properly.
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    FillWhite(dc, target);
    return FALSE;
  }
  // Legend in the margin right of the square: a box and a count per whole
  // count from the maximum down to 0, the title and the counts right-aligned
  // at the margin's right edge.
  const int box = static_cast<int>(25 * s), gap = static_cast<int>(5 * s);
  const int legendX = square.right + gap, legendRight = square.right + margin;
  int y = square.top + lineHeight * 3 / 2;
  CSafeString title;
  title.LoadString(IDS_FCS_FREQUENCY);
  const UINT oldAlign = SetTextAlign(dc, TA_RIGHT | TA_TOP);
  TextOutA(dc, legendRight, square.top, title, title.GetLength());
  const std::vector<int> entries = m_image.LegendEntries();
  // Runs down in step with the entries, so the first entry has to be the colour of the maximum;
  // the labels are wrong if the order of LegendEntries changes.
  int count = m_image.GetMaximum();
  for (int entry : entries) {
    const CFcsCoincidenceImage::Colour c = CFcsCoincidenceImage::PaletteEntry(entry);
    HBRUSH brush = CreateSolidBrush(RGB(c.red, c.green, c.blue));
    RECT cell{legendX, y, legendX + box, y + lineHeight};
    if (brush) {
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
    FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const CSafeString label = m_image.LegendLabel(count--);
    TextOutA(dc, legendRight, y, label, label.GetLength());
    y += lineHeight;
  }
  SetTextAlign(dc, oldAlign);
  // The image, lowest rates at the bottom left.
  PaletteInfo info;
  MakeInfo(m_image, info);
  // Stretching without blending keeps every pixel one of the palette's colours, so the image can
  // be compared with the legend boxes.
  SetStretchBltMode(dc, COLORONCOLOR);
  // Draws from the pixels and the palette, not from m_bitmap, so no memory context is needed. A
  // result of 0 means failure, and then the axes and legend already drawn are whitened too.
  const int drawn = StretchDIBits(dc, square.left, square.top, side, side, 0, 0, m_image.GetWidth(),
                                  m_image.GetHeight(), m_image.Pixels().data(),
                                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  if (drawn <= 0) {
    FillWhite(dc, target);
    return FALSE;
  }
  m_square = square;
  return TRUE;
}

void CFcsCoincidenceDiagramView::OnDraw(CDC* dc) {
  if (!dc || !GetSafeHwnd()) return;
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  Draw(dc->GetSafeHdc(), client, -1);
}

void CFcsCoincidenceDiagramView::RefreshView() {
  int g = -1, repeat = -1;
  // Without a current entry nothing is built and the previous image stays; the window is repainted
  // in either case.
  if (GetCurrentCorrelation(g, repeat) && g >= 0) BuildImage(*this, g, repeat);
  if (!m_hWnd) return;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

BOOL CFcsCoincidenceDiagramView::DrawPicture(HDC dc, int left, int top, int right, int bottom, double scaleX,
                                             double scaleY) {
  // The printer's or the picture's own background mode stays.
  const int mode = dc ? SetBkMode(dc, TRANSPARENT) : 0;
  const BOOL drawn = Draw(dc, RECT{left, top, right, bottom}, 0.8 * std::max(scaleX, scaleY));
  // SetBkMode answers 0 on failure or when there was no context, and then there is no mode to put
  // back.
  if (mode) SetBkMode(dc, mode);
  return drawn;
}

LRESULT CFcsCoincidenceDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      // A WM_PAINT may be sent with nothing to update. BeginPaint would then give a context
      // clipped to nothing, so the pane is drawn through a plain window context instead.
      if (::GetUpdateRect(m_hWnd, nullptr, FALSE)) {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Draw(dc, client, -1);
        ::EndPaint(m_hWnd, &ps);
      } else {
        HDC dc = ::GetDC(m_hWnd);
        Draw(dc, client, -1);
        ::ReleaseDC(m_hWnd, dc);
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kBuildCommand) {
        RefreshView();
        return 0;
      }
      break;
    default:
      break;
  }
  return CFcsView::WindowProc(message, wParam, lParam);
}
