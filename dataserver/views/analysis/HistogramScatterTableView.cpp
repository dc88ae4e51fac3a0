/*
 * Shows a colocalisation result as a table with one row for each pair of image region and scatter
 * region. BuildTable fills a new painter column by column, giving each column an axis for its
 * title, unit and decimals and a series for its values. Printing, metafiles and the text table do
 * not read the result again: they take the painter's text through Cells, so they follow what the
 * table shows. MeasureCells supplies column widths and row heights for both layout and drawing,
 * and needs the font selected beforehand.
 */
#include "dataserver/views/analysis/HistogramScatterTableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/TextBuffer.h"
#include "platform/afx/Dc.h"
#include "platform/win/gdi/WinGdi.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/topography/AreaAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CHistogramScatterTableView, CMeasurementTableView)

BOOL CHistogramScatterTableView::BuildTable(const ColocalisationResult& result) {
  CHistogramDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  // Recorded for the caller: OnInitialUpdate shows it, SetData does not.
  if (!bar) {
    RecordError(E_UNEXPECTED);
    return FALSE;
  }
  // The scroll position lives in the painter about to be replaced, so it is read first and put
  // back after the new layout.
  const int keptTop = m_painter ? m_painter->GetTopRow() : 0;
  const int keptLeft = m_painter ? m_painter->GetLeftOffset() : 0;
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  if (!painter) {
    ReportMessage(SilentIf(kMsgLowOnMemory, TRUE));
    return FALSE;
  }
  // Sixteen columns do not fit most panes: rather than cut their titles
  // and values the table keeps them whole and scrolls sideways.
  painter->SetKeepsTextsWhole(true);
  CSafeString first, second;
  m_owner->GetChannelName(bar->m_sourceChannel1, &first);
  m_owner->GetChannelName(bar->m_sourceChannel2, &second);
  const std::string a = static_cast<const char*>(first), b = static_cast<const char*>(second);
  // Scatter regions vary fastest: with 3 scatter regions, the second image region (j = 1) and the
  // third scatter region (k = 2) land in row 5.
  const int images = result.regions, scatters = result.records;
  const int rows = images * scatters;
  // Marks a coefficient that does not apply to a record, as distinct from a computed zero.
  constexpr double kNa = std::numeric_limits<double>::quiet_NaN();
  struct Column {
    std::string title;
    int decimals;
    double factor;  // unit slot 0; 0: an area axis
    int unit = 0;   // the unit text's string id, 0 for none
  };
  // The order here must match the fields array below, and the column numbers also drive
  // IsColumnShown and the rule for coefficients that do not apply. A new column has to be entered
  // in all of these places and in kColumns.
  const Column columns[kColumns] = {{"Scatter\nRegion", 0, 1.0},
                                    {"Image\nRegion", 0, 1.0},
                                    {"Number Pixels", 0, 1.0},
                                    {"Area", 2, 0.0},
                                    // The fraction of the pixels shown in per cent, to 0.1 %.
                                    {"Relative Area", 1, 100.0, kPercentUnit},
                                    {"Mean Intensity " + a, 1, 1.0},
                                    {"Mean Intensity " + b, 1, 1.0},
                                    {"Standard Deviation " + a, 1, 1.0},
                                    {"Standard Deviation " + b, 1, 1.0},
                                    {"Colocalization\nCoefficient " + a, 3, 1.0},
                                    {"Colocalization\nCoefficient " + b, 3, 1.0},
                                    {"Weighted Coloc.\nCoefficient " + a, 3, 1.0},
                                    {"Weighted Coloc.\nCoefficient " + b, 3, 1.0},
                                    {"Overlap\nCoefficient", 1, 1.0},
                                    {"Correlation\nR", 2, 1.0},
                                    {"Correlation\nR x R", 2, 1.0}};
  // One buffer serves all columns in turn, so each series has to take its values before the next
  // column overwrites them.
  std::vector<double> values(static_cast<size_t>(rows));
  BOOL ok = TRUE;
  for (int c = 0; ok && c < kColumns; ++c) {
    // A region column is shown only when there is more than one region of its kind.
    if (!IsColumnShown(c, images, scatters)) continue;
    for (int j = 0; j < images; ++j)
      for (int k = 0; k < scatters; ++k) {
        const int r = j * scatters + k;
        const size_t index = static_cast<size_t>(j) * scatters + k;
        // A result with fewer records than regions times scatters is filled up with default
        // records instead of being read past its end.
        const ColocalisationRecord& rec = index < result.table.size() ? result.table[index] : ColocalisationRecord{};
        const double fields[kColumns] = {double(k + 1),     double(j + 1),       double(rec.count),
                                         rec.area,          rec.countOfThresholded, rec.meanA,
                                         rec.meanB,         rec.deviationA,      rec.deviationB,
                                         rec.shareOfA,      rec.shareOfB,        rec.sumB,
                                         rec.sumA,          rec.overlap,         rec.correlation,
                                         rec.correlationSquared};
        double v = fields[c];
        // Columns 11 and 12 are the record's fields at 104 and 112.
        // The coefficients a record cannot give: 9 to 12 when its first
        // flag is 0, 13 to 15 only when its second flag is set as well.
        if (c > 8 && rec.isQuadrantRecord == 0 && (c < 13 || rec.quadrantMode != 0)) v = kNa;
        values[static_cast<size_t>(r)] = v;
      }
    // A factor of 0 is the mark for the area column, whose axis chooses its own unit; the other
    // columns get a plain value axis.
    CDiagramAxis* axis = columns[c].factor == 0.0 ? static_cast<CDiagramAxis*>(new (std::nothrow) CAreaAxis)
                                                   : new (std::nothrow) CValueAxis;
    auto* series = new (std::nothrow) CDiagramSeries;
    if (axis) {
      if (columns[c].factor != 0.0) {
        axis->SetUnitFactor(0, columns[c].factor);
        if (columns[c].unit) {
          axis->SetUnitTextId(0, columns[c].unit);
          axis->SetAlternateUnitTextId(0, columns[c].unit);
        }
        // The cells are shown in the unit the ticks choose: slot 0's factor.
        axis->UpdateTicks();
      }
      axis->m_labelDecimals = columns[c].decimals;
      axis->SetTitleText(columns[c].title.c_str());
      // The area axis needs a range that covers the largest value. If all areas are 0, the tiny
      // upper limit keeps the range from collapsing to 0 to 0.
      if (columns[c].factor == 0.0 && rows > 0) {
        double largest = 0;
        for (double v : values) largest = std::fmax(largest, v);
        axis->SetRange(0, largest > 0 ? largest : 1e-12);
        axis->ShowFullRange();
      }
    }
    // An empty table still gets its columns: a computed series of length 0 stands in where there
    // are no values to copy.
    ok = axis && series && (rows == 0 || series->SetDoubleValues(values.data(), rows, TRUE)) &&
         (rows > 0 || series->SetComputed(0, 1, 0));
    // On success the painter takes over both objects. Otherwise they are freed below, where
    // deleting a null pointer left by a failed allocation does nothing.
    if (ok) ok = painter->AddColumn(&series, axis, TRUE);
    if (!ok) {
      delete axis;
      delete series;
    }
  }
  m_painter = std::move(painter);
  if (!ok) {
    ReportMessage(SilentIf(kMsgLowOnMemory, TRUE));
    return FALSE;
  }
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_painter->Layout(RECT{0, 0, client.right, client.bottom}, TRUE)) {
      // The old top row is restored only if the new table still has it: row 5 of a table that now
      // has 3 rows is dropped and the view starts where the layout put it.
      if (keptTop < rows) m_painter->SetTopRow(keptTop);
      m_painter->SetLeftOffset(keptLeft);
    }
    LayoutAndUpdateScrollBar(TRUE);
  }
  return TRUE;
}

// Rebuilds the table and paints it at once, without waiting for a later paint message.
void CHistogramScatterTableView::SetData(const ColocalisationResult& result) {
  BuildTable(result);
  if (m_hWnd) {
    BeginUpdate();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    EndUpdate();
  }
}

// Tabs end cells and line breaks end rows, so "a\tb\r\nc" gives the rows a, b and c alone. The
// last cell is added after the loop, so empty text gives one row with one empty cell, and text
// ending in a break gets such a row at its end.
std::vector<std::vector<std::string>> CHistogramScatterTableView::SplitIntoCells(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string cell;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      rows.back().push_back(cell), cell.clear();
    } else if (c == '\r' || c == '\n') {
      // Two different break characters in sequence count as one break; two equal ones, such as
      // "\n\n", are two breaks with an empty row between them.
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
      rows.back().push_back(cell), cell.clear();
      rows.emplace_back();
    } else {
      cell += c;
    }
  }
  rows.back().push_back(cell);
  return rows;
}

std::vector<std::vector<std::string>> CHistogramScatterTableView::Cells() const {
  char* text = nullptr;
  // An empty result means there was no painter or no text; callers take that as failure. Any text,
  // even an empty one, gives at least one row.
  if (!m_painter || !m_painter->FormatAsText(&text)) return {};
  std::vector<std::vector<std::string>> cells = SplitIntoCells(text);
  // The text is released here, after the split has copied its parts.
  StrFree(&text);
  return cells;
}

// Each column is as wide as its widest cell and each row as high as its tallest. Rows may differ
// in length; the widths grow as longer ones turn up. The sizes hold only for the font selected in
// the device context.
void CHistogramScatterTableView::MeasureCells(HDC dc, const std::vector<std::vector<std::string>>& cells,
                                              std::vector<int>* widths, std::vector<int>* heights) {
  widths->clear(), heights->clear();
  for (const auto& row : cells) {
    int tallest = 0;
    for (size_t c = 0; c < row.size(); ++c) {
      SIZE size{};
      ::GetTextExtentPoint32A(dc, row[c].c_str(), static_cast<int>(row[c].size()), &size);
      // The text height is added to the width as the gap between columns: a cell 100 wide and 40
      // high asks for 140.
      if (widths->size() <= c) widths->resize(c + 1, 0);
      (*widths)[c] = std::max<int>((*widths)[c], size.cx + size.cy);
      tallest = std::max<int>(tallest, size.cy);
    }
    heights->push_back(tallest);
  }
}

// Measures the cells in a 40 unit font on the screen's device context and centres the table on the
// page. The scale and aspect outputs are not written, so they keep the caller's values.
BOOL CHistogramScatterTableView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double*, double*, int*, int*) {
  if (item != 0 || !page || !rect) return FALSE;
  const auto cells = Cells();
  if (cells.empty()) return FALSE;
  HDC screen = ::GetDC(nullptr);
  HFONT font = ::CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = screen && font ? ::SelectObject(screen, font) : nullptr;
  std::vector<int> widths, heights;
  if (screen) MeasureCells(screen, cells, &widths, &heights);
  // The old font goes back first, because GDI does not delete a font that is still selected.
  if (old) ::SelectObject(screen, old);
  if (font) ::DeleteObject(font);
  if (screen) ::ReleaseDC(nullptr, screen);
  LONG width = 0, height = 0;
  for (int w : widths) width += w;
  for (int h : heights) height += h;
  *rect = RECT{0, 0, width, height};
  // A table wider than the page would start left of it: width 1200 on a page from 0 to 1000 gives
  // -100, which is raised to the page's left edge below. The top is treated alike.
  const LONG x = static_cast<LONG>((page->left + page->right - width) * 0.5);
  const LONG y = static_cast<LONG>((page->top + page->bottom - height) * 0.5);
  ::OffsetRect(rect, std::max<LONG>(x, page->left), std::max<LONG>(y, page->top));
  return TRUE;
}

BOOL CHistogramScatterTableView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double, double scaleY) {
  if (item != 0 || !dc || !rect) return FALSE;
  const auto cells = Cells();
  if (cells.empty()) return FALSE;
  HDC hdc = dc->GetSafeHdc();
  const bool metafile = ::GetObjectType(hdc) == OBJ_ENHMETADC;
  // At a scale of 0.5 this gives 5 in an enhanced metafile and 15 elsewhere. The lower limit of 1
  // matters because a height of 0 would ask GDI for its default size.
  const int points = std::max(1, static_cast<int>(scaleY * (metafile ? 10 : 30)));
  HFONT font = ::CreateFontA(-points, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  if (!font) return FALSE;
  HGDIOBJ old = ::SelectObject(hdc, font);
  FillRectBrush(hdc, *rect, RGB(255, 255, 255));
  ::SetBkMode(hdc, TRANSPARENT);
  ::SetTextColor(hdc, RGB(0, 0, 0));
  std::vector<int> widths, heights;
  // Measured again with the font just selected, since the sizes found for the page layout belong
  // to another font height.
  MeasureCells(hdc, cells, &widths, &heights);
  int x = static_cast<int>(rect->left);
  for (size_t c = 0; c < widths.size(); ++c) {
    int y = static_cast<int>(rect->top);
    for (size_t r = 0; r < cells.size(); ++r) {
      // A row that is too short for this column draws nothing but still moves y on, so the rows
      // below stay aligned across the columns.
      if (c < cells[r].size()) ::TextOutA(hdc, x, y, cells[r][c].c_str(), static_cast<int>(cells[r][c].size()));
      y += heights[r];
    }
    x += widths[c];
  }
  ::SelectObject(hdc, old);
  ::DeleteObject(font);
  return TRUE;
}

// Copies the cells one to one, with row and column counted from 0. It stops at the first cell the
// table refuses, and the cells set before that remain in it.
BOOL CHistogramScatterTableView::GetScanInfoTable(CTextTable* table, int index) {
  if (index != 0 || !table) return FALSE;
  BeginUpdate();
  const auto cells = Cells();
  EndUpdate();
  if (cells.empty()) return FALSE;
  for (size_t r = 0; r < cells.size(); ++r)
    for (size_t c = 0; c < cells[r].size(); ++c)
      if (!table->SetAt(static_cast<int>(r), static_cast<int>(c), cells[r][c].c_str())) return FALSE;
  return TRUE;
}

void CHistogramScatterTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  // A default result gives the view a painter before any data arrives. The error recorded for a
  // missing bar is shown here, as the view is opened.
  if (!BuildTable(ColocalisationResult{})) ShowRecordedErrors();
  if (m_hWnd) ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
  // The painter is still null if the build gave up before creating one.
  if (m_painter) LayoutAndUpdateScrollBar(FALSE);
}
