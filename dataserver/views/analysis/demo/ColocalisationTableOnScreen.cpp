/*
 * Pixels of a screen grab are compared with where the table's painter says each text belongs and
 * with the same text drawn alone on a canvas. `CheckColumnsInView` does this for the columns
 * wholly in view and records those that pass in a set; both public checks call it after each
 * change they make by mouse. The first check scrolls through a wide table and ends at offset 0,
 * which the second needs as its start. The second leaves its selection and column order in the
 * table. Failures travel up as a text, null meaning success.
 */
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
#include "platform/base/Module.h"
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
  // The start values lie beyond any pixel, so the first `Add` sets the edges. As `right` never
  // falls below -1, ink lying wholly left of the origin counts as none.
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
  // The canvas needs its size before it exists, so the text is first measured in a throwaway
  // context.
  HDC probe = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(probe, font);
  int w = 0, h = 0;
  MeasureMultilineText(probe, text.c_str(), &w, &h);
  ::SelectObject(probe, old);
  ::DeleteDC(probe);
  // The 8 spare pixels leave room for glyphs that reach past their measured extent.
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
  // Whatever differs from the background is ink, so a stray line, a neighbour's text or a wrong
  // background colour widens the box and fails the comparison.
  Ink ink;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x)
      if (grab.At(pane, x, y) != background) ink.Add(x - origin.x, y - origin.y);
  return ink;
}

// Each edge may differ by one pixel: a left edge of 3 matches 4 but not 5. Two empty boxes do not
// match, so an empty title or value fails the check.
bool Near(const Ink& a, const Ink& b) {
  return a.Any() && b.Any() && std::abs(a.left - b.left) <= 1 && std::abs(a.right - b.right) <= 1 &&
         std::abs(a.top - b.top) <= 1 && std::abs(a.bottom - b.bottom) <= 1;
}

// The far edges are compared with <= because both the extent's and the rectangle's right and
// bottom are exclusive.
bool Inside(int left, int top, int right, int bottom, const RECT& r) {
  return left >= r.left && top >= r.top && right <= r.right && bottom <= r.bottom;
}

std::string TitleOf(const CDiagramAxis* axis) {
  char* title = axis ? axis->GetTitleText(TRUE) : nullptr;
  std::string text = title ? title : "";
  // The title is the caller's to free; `text` holds its own copy by then.
  StrFree(&title);
  return text;
}

// Row 0 holds the titles and table row n is at index n + 1; within a row the cells follow the
// columns' positions on the screen. The result is empty when the painter gives no text.
std::vector<std::vector<std::string>> CellsOf(const CMeasurementTablePainter& painter) {
  char* text = nullptr;
  if (!painter.FormatAsText(&text)) return {};
  auto cells = CHistogramScatterTableView::SplitIntoCells(text);
  StrFree(&text);
  return cells;
}

// The font must be out of every device context before this goes out of scope, or DeleteObject
// fails.
struct Fonts {
  HFONT font = CreateFontByName(kFace, kSize);
  ~Fonts() { ::DeleteObject(font); }
};

// Checks every column wholly in view on a fresh grab; adds them to `seen`.
const char* CheckColumnsInView(CHistogramScatterTableView* table, std::set<int>* seen) {
  HWND pane = table->m_hWnd;
  ::RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The forced repaint and the pumping come before the grab, so that the screen shows the state
  // the painter is asked about below.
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
  // Near the table's end fewer rows remain than fit: with 10 visible, top row 5 and end row 8,
  // only 3 are checked.
  const int rows = std::min(painter.GetVisibleRowCount(), painter.GetEndRow() - painter.GetTopRow());
  // The extra row is the titles'. This guards the indexing into `cells` below.
  if (static_cast<int>(cells.size()) < painter.GetEndRow() + 1) return "the table's text lacks rows";
  const char* failed = nullptr;
  // Client x of the first column; an offset of 120 puts it at -120.
  int left = -painter.GetLeftOffset();
  for (int i = 0; i < painter.GetColumnCount() && !failed; ++i) {
    const int w = painter.GetColumnWidths()[static_cast<size_t>(i)];
    const RECT column{left, 0, left + w, area.bottom};
    // Advanced before the skip below, so that columns out of view still push the following ones to
    // their place.
    left += w;
    // A column cut by the pane's edge is neither a failure nor seen; the caller has to scroll to
    // it.
    if (column.left < 0 || column.right > area.right) continue;
    // The title, centred in the raised cell's inside.
    const std::string title = TitleOf(painter.GetColumnAxis(painter.GetColumnAt(i)));
    int tw = 0, th = 0;
    MeasureMultilineText(dc, title.c_str(), &tw, &th);
    // One pixel is left off on each side so that the raised cell's edges are not taken for ink.
    const RECT inner{column.left + 1, 1, column.right - 1, header - 1};
    // With the inside from 1 to 79 and a title 50 wide, the text starts at (80 - 50) >> 1 = 15.
    // The shift also rounds downwards when the title is wider than the cell and the difference is
    // negative.
    const POINT at{(inner.left + inner.right - tw) >> 1, inner.top + 3};
    const Ink want = TextInk(fonts.font, title, true), got = GrabInk(grab, pane, inner, face, at);
    // Two separate tests: the extent shows whether the text has room, the ink whether it was
    // really drawn there uncut.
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
      // A row with too few cells gives an empty value, which `Near` rejects.
      const std::string value = static_cast<size_t>(i) < row.size() ? row[static_cast<size_t>(i)] : "";
      SIZE size{};
      ::GetTextExtentPoint32A(dc, value.c_str(), static_cast<int>(value.size()), &size);
      const int top = header + r * rowHeight;
      const RECT cell{column.left, top, column.right - 1, top + rowHeight - 1};
      const POINT v{cell.right - size.cx - pad, top};
      // The selected row on the selection colour, the others on white.
      const bool selected = painter.GetTopRow() + r == painter.GetSelectedRow();
      // The colour has to match the row's state, otherwise the whole cell would count as ink.
      const COLORREF back = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
      const Ink wantValue = TextInk(fonts.font, value, false), gotValue = GrabInk(grab, pane, cell, back, v);
      const bool valueFits = Inside(v.x, v.y, v.x + size.cx, v.y + size.cy, cell);
      if (!valueFits || !Near(wantValue, gotValue)) {
        std::printf("column %d row %d%s \"%s\": extent %s, ink %s on the grab, %s wanted\n", i, r,
                    selected ? " (selected)" : "", value.c_str(),
                    valueFits ? "inside" : "OUTSIDE its cell", gotValue.Show().c_str(), wantValue.Show().c_str());
        failed = "a value is not drawn whole inside its column";
      }
    }
    // Only a column whose title and shown values all passed gets here unfailed.
    if (!failed) seen->insert(i);
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return failed;
}

// Pumps until the table's offset differs from `from` (or equals `to` when
// given); false after two seconds.
bool WaitForOffset(CHistogramScatterTableView* table, int from, int to = -1) {
  // 200 rounds with a 10 millisecond sleep make the two seconds. A negative `to` means that any
  // change from `from` will do.
  for (int i = 0; i < 200; ++i) {
    Pump();
    const int at = table->GetPainter()->GetLeftOffset();
    if (to >= 0 ? at == to : at != from) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The synthetic input takes screen coordinates, while the layout here is reckoned in client ones.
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
  // Gathers positions over all scroll offsets; a column seen at several of them counts once.
  std::set<int> seen;
  if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  HWND bar = table->GetColumnScrollBar();
  if (painter.GetTotalWidth() <= area.right) {
    if (bar && ::IsWindowVisible(bar)) return "a table that fits shows a column scroll bar";
  } else {
    if (!bar || !::IsWindowVisible(bar)) return "a table wider than its pane shows no column scroll bar";
    // Without synthetic input the same presses go to the bar as messages, so the scrolling is
    // exercised either way.
    const bool desktop = yrel::platform::win::DesktopInputAvailable();
    std::printf("scrolling by the bar with %s\n", desktop ? "the display's synthetic input" : "posted bar messages");
    RECT client{};
    ::GetClientRect(bar, &client);
    // The arrow buttons are taken to be as wide as the bar is high: on a bar 200 wide and 16 high
    // the click below falls at x = 200 - 16 - 2 = 182.
    const int arrow = client.bottom, mid = client.bottom / 2;
    // The largest offset: 900 pixels of columns in a pane 640 wide scroll by up to 260.
    const int last = painter.GetTotalWidth() - area.right;
    // Page by page: the track just left of the right arrow.
    for (int step = 0; painter.GetLeftOffset() < last; ++step) {
      // Ends the loop after 41 clicks if the offset creeps without reaching the end.
      if (step > 40) return "the column scroll bar does not reach the last column";
      // Read before the click, as the wait below looks for a change from this value.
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
      // Checked at each stop, not just at the end, because the middle columns may be whole in view
      // only here.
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
    // Any movement is not enough here: the offset has to come to exactly 0.
    if (!WaitForOffset(table, from, 0)) return "dragging the thumb to the left end does not show the first column";
    std::printf("thumb dragged back: offset %d\n", painter.GetLeftOffset());
    if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  }
  // A column wider than the pane can never be wholly in view, so it fails here as well.
  if (static_cast<int>(seen.size()) != columns) {
    std::printf("%zu of %d columns seen whole\n", seen.size(), columns);
    return "not every column was shown whole";
  }
  std::printf("every title and value of the %d columns drawn whole\n", columns);
  return nullptr;
}

namespace {

// The left edge (client x) of the column at a position.
int ColumnX(const CMeasurementTablePainter& painter, int position) {
  // The position may equal the column count, which gives the right edge of the last column;
  // likewise position 5 gives the right edge of the fifth.
  int x = -painter.GetLeftOffset();
  for (int i = 0; i < position; ++i) x += painter.GetColumnWidths()[static_cast<size_t>(i)];
  return x;
}

// The hot spot counts too: two cursors with equal pixels but different hot spots are different.
bool SamePicture(const yrel::platform::win::PointerPicture& a, const yrel::platform::win::PointerPicture& b) {
  return a.width == b.width && a.height == b.height && a.xHot == b.xHot && a.yHot == b.yHot && a.pixels == b.pixels;
}

// The pointer's picture a moment after it came to rest (the program sets the
// cursor as the move reaches it).
bool PointerNow(yrel::platform::win::PointerPicture* picture) {
  // About 300 milliseconds, pumped in small steps because the table can only set its cursor while
  // its messages are being handled.
  for (int i = 0; i < 30; ++i) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return yrel::platform::win::DesktopPointer(picture);
}

}  // namespace

const char* CheckColocalisationTableMouse(CHistogramScatterTableView* table) {
  using namespace yrel::platform::win;
  if (!table || !table->GetPainter()) return "no colocalisation table shown";
  // A display without synthetic input counts as passed, with a printed note, so a null result
  // alone does not prove that the mouse was tried.
  if (!DesktopInputAvailable()) {
    std::printf("no synthetic input on this display: the table's mouse handling is not checked\n");
    return nullptr;
  }
  CMeasurementTablePainter& painter = *table->GetPainter();
  HWND pane = table->m_hWnd;
  const RECT area = table->TableArea();
  const int header = painter.GetHeaderHeight(), rowHeight = painter.GetRowHeight();
  if (painter.GetLeftOffset() != 0) return "the table is not scrolled back to its first column";
  // The steps below drag the third column onto the fifth, so five must be in reach without
  // scrolling.
  if (painter.GetColumnCount() < 5 || ColumnX(painter, 5) > area.right) return "the first five columns are not in view";
  const int rows = std::min(painter.GetVisibleRowCount(), painter.GetEndRow() - painter.GetTopRow());
  if (rows < 2) return "fewer than two rows in view";
  std::set<int> seen;

  // A click into a cell of the second row shown selects that row: it is drawn
  // on the selection colour, every value whole.
  const int row = painter.GetTopRow() + 1;
  // The middle of the third column in the second row shown: with a header of 20 and rows of 16, y
  // is 20 + 16 + 8 = 44.
  const POINT cell = OnScreen(pane, ColumnX(painter, 2) + painter.GetColumnWidths()[2] / 2,
                              header + rowHeight + rowHeight / 2);
  if (!DesktopPointTo(cell)) return "the pointer does not reach the table";
  PointerPicture arrow;
  // This picture of the resting pointer is what the pointer during the title drag is later
  // compared with.
  if (!PointerNow(&arrow)) return "the desktop shows no pointer over the table";
  if (!DesktopClick(cell)) return "the click into the table went nowhere";
  Pump(20);
  std::printf("clicked row %d: row %d selected\n", row, painter.GetSelectedRow());
  if (painter.GetSelectedRow() != row) return "a click into a cell does not select its row";
  if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  int highlighted = 0;
  const COLORREF selection = ::GetSysColor(COLOR_HIGHLIGHT);
  {
    ScreenPicture grab;
    // Samples one line, a pixel below the second row's top, and adds 1 for each pixel in the
    // selection colour. Any text or rule crossing the line lowers the count, which is why half the
    // width is enough below.
    for (int x = 0; x < ColumnX(painter, 5); ++x) highlighted += grab.At(pane, x, header + rowHeight + 1) == selection;
    for (int x = 0; x < ColumnX(painter, 5); ++x)
      if (grab.At(pane, x, header + 1) == selection || grab.At(pane, x, header + 2 * rowHeight + 1) == selection)
        return "a row that is not selected shows the selection colour";
  }
  std::printf("the selected row shows the selection colour on %d of %d pixels of its first line\n", highlighted,
              ColumnX(painter, 5));
  if (highlighted < ColumnX(painter, 5) / 2) return "the selected row is not drawn on the selection colour";

  // The border after the third column dragged to 10 pixels, then a double
  // click on it: the column is as wide as its title and values need again.
  const int border = ColumnX(painter, 3), left = ColumnX(painter, 2);
  // The border is gripped at the height of the first row, away from the titles, where a drag moves
  // a column instead.
  if (!DesktopDrag(OnScreen(pane, border, header + rowHeight / 2), OnScreen(pane, left + 10, header + rowHeight / 2)))
    return "the drag of a column border went nowhere";
  Pump(20);
  std::printf("border dragged: the column is %d pixels wide\n", painter.GetColumnWidths()[2]);
  if (painter.GetColumnWidths()[2] != 10) return "a dragged border does not set its column's width";
  const POINT fit = OnScreen(pane, left + 10, header + rowHeight / 2);
  // Two clicks at one point with no pumping between them, so that they fall within the system's
  // double-click time.
  if (!DesktopClick(fit) || !DesktopClick(fit)) return "the double click on the border went nowhere";
  Pump(20);
  std::printf("border double-clicked: the column is %d pixels wide, %d needed\n", painter.GetColumnWidths()[2],
              painter.NeededWidth(2));
  if (painter.GetColumnWidths()[2] != painter.NeededWidth(2))
    return "a double click on a border does not fit the column to its texts";
  // Position 2 is already in the set from the check after the row click; without clearing, the
  // test below would pass on that old entry.
  seen.clear();
  if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  if (!seen.count(2)) return "the fitted column does not show its title and values whole";

  // The third column's title dragged onto the fifth column: while the button
  // is held over the titles the pointer is the column-move cursor; released,
  // the column is the fifth, on the screen and in the table's text.
  const int moved = painter.GetColumnAt(2);
  const std::string title = CellsOf(painter)[0][2];
  const POINT from = OnScreen(pane, ColumnX(painter, 2) + painter.GetColumnWidths()[2] / 2, header / 2);
  const POINT to = OnScreen(pane, ColumnX(painter, 4) + painter.GetColumnWidths()[4] / 2, header / 2);
  // Press, move and release are separate steps here because the cursor has to be looked at while
  // the button is down.
  if (!DesktopPress(from) || !DesktopMoveHeld(from, to)) return "the drag of a title went nowhere";
  PointerPicture held;
  const bool pictured = PointerNow(&held);
  const HCURSOR moveCursor = ::LoadCursorA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(1558));
  // Handles can be compared because LoadCursor returns the existing handle for a cursor resource
  // that is already loaded.
  const bool isMove = moveCursor && ::GetCursor() == moveCursor;
  const bool otherPicture = pictured && !SamePicture(held, arrow);
  // The button is released before the cursor results are judged, so neither of those failures
  // leaves it held down on the desktop.
  DesktopRelease();
  Pump(20);
  std::printf("title held over the fifth column: %s cursor, the desktop pointer %s\n",
              isMove ? "the column-move" : "another", otherPicture ? "changed" : "unchanged");
  if (!isMove) return "a title dragged with the button held does not show the column-move cursor";
  if (!otherPicture) return "the desktop pointer does not change over a dragged title";
  const auto cells = CellsOf(painter);
  std::printf("after the move the fifth title is \"%s\", \"%s\" wanted\n", cells[0][4].c_str(), title.c_str());
  // The painter's order and the exported text must agree on the move; the identity also settles
  // the case of two columns with the same title.
  if (painter.GetColumnAt(4) != moved || cells[0][4] != title) return "a title dragged onto another column does not move its column";
  seen.clear();
  if (const char* failed = CheckColumnsInView(table, &seen)) return failed;
  // All five positions are asked for, so a neighbour that the move leaves cut or pushes out of
  // view fails too.
  for (int i = 0; i < 5; ++i)
    if (!seen.count(i)) return "a moved column is not drawn whole in its new place";
  std::printf("row selected, column fitted by a double click and moved by its title\n");
  return nullptr;
}

}  // namespace demo
