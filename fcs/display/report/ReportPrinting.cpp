// Printing and print preview of CReportEditor: the page layout from the
// printer, one page into any context (the printer's page or the preview's
// rectangle), print jobs of page ranges and the preview's geometry.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fcs/display/report/ReportEditor.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The output mapping of a page: printer pixels of the page scaled to the
// destination and moved there.
struct PageMapping {
  double sx = 1, sy = 1;
  int dx = 0, dy = 0;
  // Scales first and shifts afterwards: with sx 0.1 and dx 50, page pixel 1000 lands on 150.
  int X(double x) const { return static_cast<int>(std::lround(x * sx)) + dx; }
  int Y(double y) const { return static_cast<int>(std::lround(y * sy)) + dy; }
};

// Window (0, 0)-(wx, wy) onto the page rectangle at (left, top) of size
// (vx, vy) printer pixels.
void MapOnto(HDC dc, const PageMapping& m, int wx, int wy, double left, double top, double vx, double vy) {
  // The mode has to be set first, because the extents are ignored in MM_TEXT. Extents are kept at
  // 1 or more since a zero extent is not accepted.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, std::max(wx, 1), std::max(wy, 1), nullptr);
  SetViewportOrgEx(dc, m.X(left), m.Y(top), nullptr);
  SetViewportExtEx(dc, std::max(1, static_cast<int>(std::lround(vx * m.sx))),
                   std::max(1, static_cast<int>(std::lround(vy * m.sy))), nullptr);
}

}  // namespace

void CReportEditor::SetPrintOutput(const char* path) { m_printOutput = path ? path : ""; }

// Derives the page grid from one measured character per context: margins, then columns, cell size
// and lines. The screen character is measured in the editor's font, the printer's in whatever font
// is selected in its context. The layout is filled in only after the measurements succeed;
// failures all return kReportLowOnMemory.
int CReportEditor::ComputePageLayout(ReportPageLayout& layout, HDC screen, HDC printer) {
  if (!screen || !printer) return kReportLowOnMemory;
  HFONT font = m_font ? m_font : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  HGDIOBJ previous = font ? SelectObject(screen, font) : nullptr;
  if (!previous) return kReportLowOnMemory;
  SIZE screenC{}, printerC{};
  const BOOL measured = GetTextExtentPoint32A(screen, "C", 1, &screenC);
  // Restored before the checks below, so a failed measurement also leaves the screen context with
  // its own font.
  SelectObject(screen, previous);
  if (!measured || !GetTextExtentPoint32A(printer, "C", 1, &printerC) || screenC.cx <= 0 || screenC.cy <= 0 ||
      printerC.cx <= 0 || printerC.cy <= 0)
    return kReportLowOnMemory;
  const double screenAspectX = std::max(GetDeviceCaps(screen, ASPECTX), 1);
  const double screenAspectY = std::max(GetDeviceCaps(screen, ASPECTY), 1);
  const double printerAspectX = std::max(GetDeviceCaps(printer, ASPECTX), 1);
  const double printerAspectY = std::max(GetDeviceCaps(printer, ASPECTY), 1);
  const int resolutionX = GetDeviceCaps(printer, HORZRES), resolutionY = GetDeviceCaps(printer, VERTRES);
  RECT page{0, 0, resolutionX, resolutionY}, printable = page;
  POINT size{}, offset{};
  // Without this escape the printable area serves as the whole page. With it, the printable area
  // is shifted by the printing offset, so both rectangles count from the corner of the physical
  // sheet.
  if (Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &size) > 0) {
    page = RECT{0, 0, size.x, size.y};
    if (Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = POINT{0, 0};
    OffsetRect(&printable, offset.x, offset.y);
  }
  // The margins are 8 cells left, 5 right and 3 above and below, counted from the sheet's edge but
  // never reaching outside the printable area. With a 60 pixel cell, a sheet 5100 wide and a
  // printable range of 100 to 5000, the body runs from 480 to 4800.
  RECT body{std::max<LONG>(printable.left, page.left + 8 * printerC.cx),
            std::max<LONG>(printable.top, page.top + 3 * printerC.cy),
            std::min<LONG>(printable.right, page.right - 5 * printerC.cx),
            std::min<LONG>(printable.bottom, page.bottom - 3 * printerC.cy)};
  body.left = std::min(body.left, page.right);
  body.top = std::min(body.top, page.bottom);
  // Spare width that does not make a full column is spread over the cells as far as it yields
  // whole pixels, and the rest is cut from the body: 2050 pixels with a 100 pixel character give
  // 20 columns of 102 and a body of 2040.
  const int columns = std::max(1, static_cast<int>((body.right - body.left) / printerC.cx));
  const int cellWidth = std::max(1, static_cast<int>((body.right - body.left) / columns));
  body.right = body.left + columns * cellWidth;
  // The height follows the screen cell's proportions, not the printer font's, so the page looks
  // like the screen. An 8 by 16 screen cell and square pixels turn a width of 60 into a height of
  // 120; the aspect terms correct for pixels that are not square.
  const int cellHeight = std::max(
      1, static_cast<int>(cellWidth * (static_cast<double>(screenC.cy) / screenC.cx) * (screenAspectY / screenAspectX) *
                          (printerAspectX / printerAspectY)));
  // Line n of the body, counted from 0, starts at rowZeroTop + (n + 1) * cellHeight. With a body
  // from 360 to 6240 and cells of 120, rowZeroTop is 240 and 49 lines fit.
  const int rowZeroTop = body.top - cellHeight;
  const int lines = std::max(1, static_cast<int>((body.bottom - rowZeroTop - cellHeight) / cellHeight));
  body.bottom = rowZeroTop + cellHeight * (lines + 1);
  layout.page = page;
  layout.destination = page;
  layout.body = body;
  layout.cellWidth = cellWidth;
  layout.cellHeight = cellHeight;
  layout.columns = columns;
  layout.lines = lines;
  layout.scaleX = static_cast<double>(cellWidth) / screenC.cx;
  layout.scaleY = static_cast<double>(cellHeight) / screenC.cy;
  layout.rowZeroTop = rowZeroTop;
  layout.screenCellWidth = screenC.cx;
  layout.screenCellHeight = screenC.cy;
  layout.scalingX = layout.scalingY = 1;
  int query = GETSCALINGFACTOR;
  POINT factor{};
  if (Escape(printer, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr) > 0 &&
      Escape(printer, GETSCALINGFACTOR, 0, nullptr, &factor) > 0) {
    // The factor is an exponent of two, so 1 means a scale of 2. The clamp keeps the shift within
    // the range of an int; a driver without the escape keeps the scale of 1.
    layout.scalingX = 1 << std::clamp<int>(factor.x, 0, 16);
    layout.scalingY = 1 << std::clamp<int>(factor.y, 0, 16);
  }
  // Besides the layout, the call updates these two ratios, which GetPreviewPageRect needs to keep
  // the sheet's shape on screen.
  m_aspectX = printerAspectX / screenAspectX;
  m_aspectY = printerAspectY / screenAspectY;
  return kReportOk;
}

// Adopts the printer's grid for the document and turns the preview to the caret's page. A null
// printer counts as success and keeps the current grid.
int CReportEditor::SetPrinter(HWND window, HDC printer) {
  if (!printer) return kReportOk;
  HDC screen = GetDC(window);
  if (!screen) return kReportLowOnMemory;
  ReportPageLayout layout;
  const int result = ComputePageLayout(layout, screen, printer);
  ReleaseDC(window, screen);
  // The layout was computed into a local, so on failure the stored layout, grid and page numbers
  // stay as they were.
  if (result != kReportOk) return result;
  m_layout = layout;
  m_columnsPerLine = layout.columns;
  m_linesPerPage = layout.lines;
  // Page numbers depend on m_linesPerPage, so this comes after the grid is stored and before pages
  // are counted.
  NumberPages(0);
  m_previewPages = std::max(GetPageCount(), 1);
  const int caretRow = std::clamp(m_caret.row, 0, std::max(m_rowCount - 1, 0));
  // Rows carry page numbers from 1, while m_previewPage counts from 0.
  m_previewPage = std::clamp(GetRowPage(caretRow) - 1, 0, m_previewPages - 1);
  return kReportOk;
}

// Draws the rows numbered with this page (from 1), placing each by a running body line, counter.
// The rows must already be numbered for layout.lines, because output stops after that many lines.
// The caller picks the target through layout.destination, and the context's state is restored at
// the end.
int CReportEditor::PrintPage(HDC dc, int page, int pageCount, const ReportPageLayout& layout) {
  (void)pageCount;
  if (!dc || m_rowCount <= 0) return kReportLowOnMemory;
  // Rows after the last one with content are not visited.
  int contentEnd = 0;
  GetPageCount(&contentEnd);
  PageMapping m;
  const double pageWidth = std::max<LONG>(layout.page.right - layout.page.left, 1);
  const double pageHeight = std::max<LONG>(layout.page.bottom - layout.page.top, 1);
  // For the printer the destination equals the page, so the scale is 1 and the shift 0. The
  // preview passes a smaller rectangle: a page 5000 pixels wide shown on 500 gives 0.1.
  m.sx = (layout.destination.right - layout.destination.left) / pageWidth;
  m.sy = (layout.destination.bottom - layout.destination.top) / pageHeight;
  m.dx = layout.destination.left - layout.page.left;
  m.dy = layout.destination.top - layout.page.top;
  const RECT clip{static_cast<LONG>(m.X(layout.body.left / static_cast<double>(layout.scalingX))),
                  static_cast<LONG>(m.Y(layout.body.top / static_cast<double>(layout.scalingY))),
                  static_cast<LONG>(m.X(layout.body.right / static_cast<double>(layout.scalingX)) + 1),
                  static_cast<LONG>(m.Y(layout.body.bottom / static_cast<double>(layout.scalingY)) + 2)};
  // The size is in printer pixels, which are the units of textMapping, so the same font shrinks
  // with the page in the preview and its characters stay on the grid.
  HFONT font = CreateFontA(layout.cellHeight, layout.cellWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY, 5, "Courier New");
  if (!font) return kReportLowOnMemory;
  const int saved = SaveDC(dc);
  if (!saved) {
    DeleteObject(font);
    return kReportLowOnMemory;
  }
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const int textWidth = layout.cellWidth * layout.columns, textHeight = layout.lines * layout.cellHeight;
  // Puts the origin at the top left of the body with one unit per printer pixel, so a row's y is
  // simply its line times the cell height.
  auto textMapping = [&] {
    MapOnto(dc, m, textWidth, textHeight, layout.body.left, layout.rowZeroTop + layout.cellHeight, textWidth,
            textHeight);
  };
  int row = 0;
  while (row < m_rowCount && GetRowPage(row) < page) ++row;
  int counter = 0;
  for (; row < m_rowCount && row < contentEnd && GetRowPage(row) == page && counter < layout.lines;) {
    const int length = GetRowLength(row);
    // Text rows hold at least CR LF and continuation rows have length 0, so a length of 1 is a
    // page break. It uses up a line but prints nothing.
    if (length == 1) {
      ++counter;
      ++row;
      continue;
    }
    int first = row, end = row + 1;
    if (!GetRowGroupIfObject(row, &first, &end)) {
      const char* bytes = GetRowBytes(row);
      if (bytes) {
        textMapping();
        // Text beyond the last column of the page is cut off.
        TextOutA(dc, 0, counter * layout.cellHeight, bytes, std::min(GetRowTextLength(row), layout.columns));
      }
      ++counter;
      ++row;
      continue;
    }
    // An object row group, drawn from its first row (a group that began
    // on an earlier page from the first body row).
    counter -= row - first;
    const char* bytes = GetRowBytes(first);
    // The counter now stands at the group's first row and can be negative: a group starting 10
    // rows before this page gives -10. Adding its 25 rows after drawing leaves 15, the next free
    // line.
    const int groupRows = end - first;
    int column = 0;
    for (int b = 0; bytes && b < GetRowTextLength(first);) {
      // Blanks advance byte and column by one each, but a record advances the column by the
      // object's width and the byte by the record length. After two blanks, a 10 column object and
      // another blank, the next object starts at column 13. Skipping the record whole also keeps
      // descriptor bytes equal to 17 from being taken for a start mark.
      if (bytes[b] != kReportObjectStart) {
        ++column;
        ++b;
        continue;
      }
      const ReportObjectDescriptor descriptor = CReportEditor::ReadRecord(bytes + b);
      const int objectColumns = GetObjectColumns(descriptor);
      CReportObject* object = descriptor.object;
      if (object) {
        // IntersectClipRect can only narrow the clip, so each object gets its own saved state;
        // otherwise the next one would be cut to this one's area.
        SaveDC(dc);
        // The clip is given in the context's own pixels.
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        if (object->IsPicture()) {
          const double left = layout.body.left + column * layout.cellWidth;
          // Uses the exact width, not whole columns: 10.5 columns of 8 screen pixels at a scale of
          // 7.5 make 630 printer pixels.
          const double right = left + object->m_width * layout.screenCellWidth * layout.scaleX;
          const double top = layout.rowZeroTop + (std::max(counter, 0) + 1) * layout.cellHeight;
          const double bottom = top + object->m_height * layout.screenCellHeight * layout.scaleY;
          RECT area{m.X(left), m.Y(top), m.X(right), m.Y(bottom)}, cut{};
          IntersectRect(&cut, &area, &clip);
          IntersectClipRect(dc, cut.left, cut.top, cut.right, cut.bottom);
          const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
          // The clip stays where it was set when the mapping changes, so it is set in pixels first
          // and the picture's own mapping follows.
          MapOnto(dc, m, w, h, left, top, w, h);
          const RECT picture{0, 0, w, h};
          object->Print(dc, layout, layout.body, picture, 0);
        } else {
          // The table keeps its full extent, including a negative top line; only the clip is cut
          // down to the cells on this page.
          const RECT table{column, counter, column + objectColumns, counter + GetObjectRows(descriptor)};
          const RECT body{0, 0, layout.columns, layout.lines};
          RECT cells{};
          IntersectRect(&cells, &table, &body);
          // A clip rectangle excludes its right and bottom edges, so the extra pixel lets lines
          // drawn on those edges through.
          const RECT area{m.X(layout.body.left + cells.left * layout.cellWidth),
                          m.Y(layout.rowZeroTop + (cells.top + 1) * layout.cellHeight),
                          m.X(layout.body.left + cells.right * layout.cellWidth) + 1,
                          m.Y(layout.rowZeroTop + (cells.bottom + 1) * layout.cellHeight) + 1};
          IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
          textMapping();
          // The pen is 16 percent of the cell width, rounded down: 9 pixels for a cell of 60.
          object->Print(dc, layout, body, table, static_cast<int>(layout.cellWidth * 0.16));
        }
        RestoreDC(dc, -1);
        SelectObject(dc, font);
      }
      column += objectColumns;
      b += kReportObjectRecordLength;
    }
    counter += groupRows;
    row = end;
  }
  // Also deselects the font, which has to happen before it is deleted.
  RestoreDC(dc, saved);
  DeleteObject(font);
  return kReportOk;
}

// Lays the pages out for the given printer and renumbers the document if its grid differs from the
// current one. That changes the document's page numbers beyond the job, while m_layout, used by
// the preview, is left alone.
int CReportEditor::PrintPages(HWND window, HDC printer, const char* jobName, int printed, int lastPage) {
  if (!printer) return kReportPrinterInit;
  HDC screen = GetDC(window);
  if (!screen) return kReportLowOnMemory;
  ReportPageLayout layout;
  int result = ComputePageLayout(layout, screen, printer);
  ReleaseDC(window, screen);
  if (result != kReportOk) return result;
  if (layout.lines != m_linesPerPage || layout.columns != m_columnsPerLine) {
    m_columnsPerLine = layout.columns;
    m_linesPerPage = layout.lines;
    NumberPages(0);
  }
  // Counted after the renumbering, which can change the number of pages.
  const int pages = GetPageCount();
  // With 3 pages already printed the job starts at page 4; a last page past the end is lowered to
  // the page count.
  const int from = std::max(printed, 0) + 1, to = std::min(lastPage, pages);
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = jobName ? jobName : "";
  info.lpszOutput = m_printOutput.c_str();
  if (StartDocA(printer, &info) <= 0) return kReportPrinterInit;
  bool complete = true;
  for (int page = from; page <= to; ++page) {
    if (StartPage(printer) <= 0) {
      complete = false;
      break;
    }
    const int printedPage = PrintPage(printer, page, pages, layout);
    // The first error is kept and the job goes on, so a page that failed to draw is still ended
    // properly.
    if (printedPage != kReportOk && result == kReportOk) result = printedPage;
    if (EndPage(printer) <= 0) {
      complete = false;
      break;
    }
  }
  // The job ends with the pages printed so far; a file that cannot be
  // written is reported.
  if (EndDoc(printer) <= 0 && result == kReportOk) result = kReportSpoolerError;
  // An error recorded earlier takes precedence over the general code.
  if (!complete && result == kReportOk) result = kReportPrinterGeneral;
  return result;
}

int CReportEditor::PrintAll(HWND window, HDC printer, const char* jobName) {
  // The limit only has to exceed the page count, since PrintPages lowers it.
  return PrintPages(window, printer, jobName, 0, 1 << 30);
}

// Finds the largest rectangle with the sheet's proportions inside the client area less 20 pixels
// per side, and centres it. With square pixels, a client of 800 by 600 and a page of 4000 by 5600
// give a scale of 0.1 and a sheet of 400 by 560 at (200, 20).
void CReportEditor::GetPreviewPageRect(HWND window, RECT& page) {
  RECT client{0, 0, 0, 0};
  if (window) GetClientRect(window, &client);
  // The minimum leaves at least 360 by 260 after the inset, so a tiny or null window still gives a
  // usable scale.
  client.right = std::max<LONG>(client.right, client.left + 400);
  client.bottom = std::max<LONG>(client.bottom, client.top + 300);
  InflateRect(&client, -20, -20);
  const double pageWidth = std::max<LONG>(m_layout.page.right - m_layout.page.left, 1) * m_aspectX;
  const double pageHeight = std::max<LONG>(m_layout.page.bottom - m_layout.page.top, 1) * m_aspectY;
  const double width = client.right - client.left, height = client.bottom - client.top;
  const double scale = std::min(width / pageWidth, height / pageHeight);
  const int w = static_cast<int>(pageWidth * scale), h = static_cast<int>(pageHeight * scale);
  page.left = client.left + (static_cast<int>(width) - w) / 2;
  page.top = client.top + (static_cast<int>(height) - h) / 2;
  page.right = page.left + w;
  page.bottom = page.top + h;
}

int CReportEditor::PaintPreview(HWND window, HDC dc) {
  if (!dc) return kReportLowOnMemory;
  RECT client{0, 0, 0, 0}, page{};
  if (window) GetClientRect(window, &client);
  GetPreviewPageRect(window, page);
  HBRUSH workspace = GetSysColorBrush(COLOR_APPWORKSPACE);
  // Just the surroundings are filled here; the sheet itself is covered by the Rectangle below.
  // Strips without area are skipped.
  const RECT strips[4] = {{client.left, client.top, client.right, page.top},
                          {client.left, page.bottom, client.right, client.bottom},
                          {client.left, page.top, page.left, page.bottom},
                          {page.right, page.top, client.right, page.bottom}};
  for (const RECT& strip : strips)
    if (strip.right > strip.left && strip.bottom > strip.top) FillRect(dc, &strip, workspace);
  HPEN frame = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
  HPEN shadow = CreatePen(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
  // Either pen may have been created without the other, so each is checked before it is deleted.
  if (!frame || !shadow) {
    if (frame) DeleteObject(frame);
    if (shadow) DeleteObject(shadow);
    return kReportLowOnMemory;
  }
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, page.left, page.top, page.right, page.bottom);
  SelectObject(dc, shadow);
  MoveToEx(dc, page.right + 1, page.top + 3, nullptr);
  LineTo(dc, page.right + 1, page.bottom + 1);
  MoveToEx(dc, page.left + 3, page.bottom + 1, nullptr);
  LineTo(dc, page.right + 1, page.bottom + 1);
  // The pens must be out of the context before they are deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(frame);
  DeleteObject(shadow);
  ReportPageLayout layout = m_layout;
  // The inset keeps the page off the frame. It is set in a copy, so m_layout keeps its own
  // destination.
  layout.destination = RECT{page.left + 1, page.top + 1, page.right - 2, page.bottom - 2};
  return PrintPage(dc, m_previewPage + 1, GetPageCount(), layout);
}

void CReportEditor::UpdatePreviewScrollBar(HWND window) {
  if (!window) return;
  m_previewPages = std::max(GetPageCount(), 1);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // With a page size of 1, the highest scroll position is the last page's index: 5 pages give
  // positions 0 to 4.
  info.nMax = m_previewPages - 1;
  info.nPage = 1;
  info.nPos = m_previewPage;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  ShowScrollBar(window, SB_VERT, m_previewPages > 1);
}

void CReportEditor::SetPreviewPage(int page) {
  // Counts anew because edits may have changed the number of pages since the last call; the
  // requested page, from 0, is then limited to those that exist.
  m_previewPages = std::max(GetPageCount(), 1);
  m_previewPage = std::clamp(page, 0, m_previewPages - 1);
}
