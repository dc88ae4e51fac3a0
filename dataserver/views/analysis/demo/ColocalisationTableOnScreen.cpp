#include "dataserver/views/analysis/demo/ColocalisationTableOnScreen.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/MultilineText.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/views/analysis/HistogramScatterTableView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace demo {

namespace {

// The painter's fonts.
constexpr char kFace[] = "MS Sans Serif";
constexpr int kSize = 10;

// The box of the pixels that are not the background (right and bottom
// inclusive); right < 0 when there are none.
struct Ink {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  bool Any() const { return right >= 0; }
  std::string Show() const {
    return Any() ? "(" + std::to_string(left) + ", " + std::to_string(top) + ")-(" + std::to_string(right) + ", " +
                       std::to_string(bottom) + ")"
                 : "none";
  }
};

// The ink of the text drawn at (0, 0) in the font, black on white: what the
// text shows when nothing cuts it.
Ink TextInk(HFONT font, const std::string& text, bool lines) {
  HDC probe = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(probe, font);
  int w = 0, h = 0;
  MeasureMultilineText(probe, text.c_str(), &w, &h);
  ::SelectObject(probe, old);
  ::DeleteDC(probe);
  DibCanvas canvas(w + 8, h + 8);
  HDC dc = canvas.Dc();
  old = ::SelectObject(dc, font);
  ::SetBkColor(dc, RGB(255, 255, 255));
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::SetBkMode(dc, OPAQUE);
  const RECT all{0, 0, w + 8, h + 8};
  if (lines) DrawMultilineText(dc, 0, 0, all, text.c_str());
  else ::ExtTextOutA(dc, 0, 0, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  ::SelectObject(dc, old);
  canvas.FreeDc();
  Ink ink;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.At(x, y) != RGB(255, 255, 255)) ink.Add(x, y);
  return ink;
}

// The grab's ink inside an area of the pane, relative to an origin.
Ink GrabInk(const ScreenPicture& grab, HWND pane, const RECT& area, COLORREF background, POINT origin) {
  Ink ink;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x)
      if (grab.At(pane, x, y) != background) ink.Add(x - origin.x, y - origin.y);
  return ink;
}

bool Near(const Ink& a, const Ink& b) {
  return a.Any() && b.Any() && std::abs(a.left - b.left) <= 1 && std::abs(a.right - b.right) <= 1 &&
         std::abs(a.top - b.top) <= 1 && std::abs(a.bottom - b.bottom) <= 1;
}

bool Inside(int left, int top, int right, int bottom, const RECT& r) {
  return left >= r.left && top >= r.top && right <= r.right && bottom <= r.bottom;
}

std::string TitleOf(const CDiagramAxis* axis) {
  char* title = axis ? axis->GetTitleText(TRUE) : nullptr;
  std::string text = title ? title : "";
  StrFree(&title);
  return text;
}

std::vector<std::vector<std::string>> CellsOf(const CMeasurementTablePainter& painter) {
  char* text = nullptr;
  if (!painter.FormatAsText(&text)) return {};
  auto cells = CHistogramScatterTableView::SplitIntoCells(text);
  StrFree(&text);
  return cells;
}

struct Fonts {
  HFONT font = CreateFontByName(kFace, kSize);
  ~Fonts() { ::DeleteObject(font); }
};

// Checks every column wholly in view on a fresh grab; adds them to `seen`.
const char* CheckColumnsInView(CHistogramScatterTableView* table, std::set<int>* seen) {
  HWND pane = table->m_hWnd;
  ::RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(20);
  const CMeasurementTablePainter& painter = *table->GetPainter();
  const RECT area = table->TableArea();
  const auto cells = CellsOf(painter);
  if (cells.size() < 2) return "the table holds no row";
  ScreenPicture grab;
  if (!grab.ok()) return "no screen grab";
  Fonts fonts;
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, fonts.font);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const int header = painter.GetHeaderHeight(), rowHeight = painter.GetRowHeight();
  const int rows = std::min(painter.GetVisibleRowCount(), painter.GetEndRow() - painter.GetTopRow());
  if (static_cast<int>(cells.size()) < painter.GetEndRow() + 1) return "the table's text lacks rows";
  const char* failed = nullptr;
  int left = -painter.GetLeftOffset();
  for (int i = 0; i < painter.GetColumnCount() && !failed; ++i) {
    const int w = painter.GetColumnWidths()[static_cast<size_t>(i)];
    const RECT column{left, 0, left + w, area.bottom};
    left += w;
    if (column.left < 0 || column.right > area.right) continue;
    // The title, centred in the raised cell's inside.
    const std::string title = TitleOf(painter.GetColumnAxis(i));
    int tw = 0, th = 0;
    MeasureMultilineText(dc, title.c_str(), &tw, &th);
    const RECT inner{column.left + 1, 1, column.right - 1, header - 1};
    const POINT at{(inner.left + inner.right - tw) >> 1, inner.top + 3};
    const Ink want = TextInk(fonts.font, title, true), got = GrabInk(grab, pane, inner, face, at);
    const bool fits = Inside(at.x, at.y, at.x + tw, at.y + th, inner);
    if (!fits || !Near(want, got)) {
      std::printf("column %d \"%s\": extent %s, ink %s on the grab, %s wanted\n", i, title.c_str(),
                  fits ? "inside" : "OUTSIDE its cell", got.Show().c_str(), want.Show().c_str());
      failed = "a column's title is not drawn whole inside its column";
      break;
    }
    // Each shown value right-aligned with the column's widest, the block centred.
    const int pad = std::max(0, (w - painter.GetValueWidths()[static_cast<size_t>(i)]) / 2);
    for (int r = 0; r < rows && !failed; ++r) {
      const auto& row = cells[static_cast<size_t>(painter.GetTopRow() + r + 1)];
      const std::string value = static_cast<size_t>(i) < row.size() ? row[static_cast<size_t>(i)] : "";
      SIZE size{};
      ::GetTextExtentPoint32A(dc, value.c_str(), static_cast<int>(value.size()), &size);
      const int top = header + r * rowHeight;
      const RECT cell{column.left, top, column.right - 1, top + rowHeight - 1};
      const POINT v{cell.right - size.cx - pad, top};
      const Ink wantValue = TextInk(fonts.font, value, false), gotValue = GrabInk(grab, pane, cell, RGB(255, 255, 255), v);
      const bool valueFits = Inside(v.x, v.y, v.x + size.cx, v.y + size.cy, cell);
      if (!valueFits || !Near(wantValue, gotValue)) {
        std::printf("column %d row %d \"%s\": extent %s, ink %s on the grab, %s wanted\n", i, r, value.c_str(),
                    valueFits ? "inside" : "OUTSIDE its cell", gotValue.Show().c_str(), wantValue.Show().c_str());
        failed = "a value is not drawn whole inside its column";
      }
    }
    if (!failed) seen->insert(i);
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return failed;
}

// Pumps until the table's offset differs from `from` (or equals `to` when
// given); false after two seconds.
bool WaitForOffset(CHistogramScatterTableView* table, int from, int to = -1) {
  for (int i = 0; i < 200; ++i) {
    Pump();
    const int at = table->GetPainter()->GetLeftOffset();
    if (to >= 0 ? at == to : at != from) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

POINT OnScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(window, &p);
  return p;
}

}  // namespace

const char* CheckColocalisationTableOnScreen(CHistogramScatterTableView* table) {
  if (!table || !table->m_hWnd || !::IsWindowVisible(table->m_hWnd) || !table->GetPainter())
    return "no colocalisation table shown";
  CMeasurementTablePainter& painter = *table->GetPainter();
  const int columns = painter.GetColumnCount();
  const RECT area = table->TableArea();
  std::printf("colocalisation table: %d columns need %d pixels, the pane is %ld wide\n", columns,
              painter.GetTotalWidth(), static_cast<long>(area.right));
  std::set<int> seen;
  if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  HWND bar = table->GetColumnScrollBar();
  if (painter.GetTotalWidth() <= area.right) {
    if (bar && ::IsWindowVisible(bar)) return "a table that fits shows a column scroll bar";
  } else {
    if (!bar || !::IsWindowVisible(bar)) return "a table wider than its pane shows no column scroll bar";
    const bool desktop = yrel::platform::win::DesktopInputAvailable();
    std::printf("scrolling by the bar with %s\n", desktop ? "the display's synthetic input" : "posted bar messages");
    RECT client{};
    ::GetClientRect(bar, &client);
    const int arrow = client.bottom, mid = client.bottom / 2;
    const int last = painter.GetTotalWidth() - area.right;
    // Page by page: the track just left of the right arrow.
    for (int step = 0; painter.GetLeftOffset() < last; ++step) {
      if (step > 40) return "the column scroll bar does not reach the last column";
      const int from = painter.GetLeftOffset();
      const int x = client.right - arrow - 2;
      if (desktop) {
        if (!yrel::platform::win::DesktopClick(OnScreen(bar, x, mid))) return "the click on the scroll bar went nowhere";
      } else {
        ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, mid));
        ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, mid));
      }
      if (!WaitForOffset(table, from)) return "a click on the scroll bar's track did not scroll the columns";
      std::printf("offset %d of %d\n", painter.GetLeftOffset(), last);
      if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
    }
    if (!seen.count(columns - 1)) return "the last column is not shown whole at the end of the scroll bar";
    // The thumb, now at the right end, dragged back to the left end.
    const POINT thumb = OnScreen(bar, client.right - arrow - 3, mid), start = OnScreen(bar, 0, mid);
    const int from = painter.GetLeftOffset();
    if (desktop) {
      if (!yrel::platform::win::DesktopDrag(thumb, start)) return "the drag of the thumb went nowhere";
    } else {
      ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - arrow - 3, mid));
      ::SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, mid));
      ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(0, mid));
    }
    if (!WaitForOffset(table, from, 0)) return "dragging the thumb to the left end does not show the first column";
    std::printf("thumb dragged back: offset %d\n", painter.GetLeftOffset());
    if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  }
  if (static_cast<int>(seen.size()) != columns) {
    std::printf("%zu of %d columns seen whole\n", seen.size(), columns);
    return "not every column was shown whole";
  }
  std::printf("every title and value of the %d columns drawn whole\n", columns);
  return nullptr;
}

}  // namespace demo
