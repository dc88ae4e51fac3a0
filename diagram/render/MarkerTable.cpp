// The marker value table of a diagram: data-set values at chosen markers.
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/render/DrawContext.h"
#include "diagram/render/StringGrid.h"

namespace {

// Turns the marker displays into a grid of texts, then sizes or draws that grid. Measuring and
// drawing each build the grid anew and share the cell measurement, so both must set the same font,
// height and word wrap before it for their sizes to agree. An empty grid ends either one with
// success and nothing drawn. Sizes are rounded to the nearest pixel here, halves upwards, for
// values that are not negative.
int Scaled(double value, double factor) { return static_cast<int>(value * factor + 0.5); }

// Kept apart because the callers treat them differently: running out of memory is reported, a
// failed measurement ends in S_OK.
enum class Cells { Measured, MeasureFailed, OutOfMemory };

// Column widths and row heights of the table's texts, and the pad (the
// height of "C"). A failed measurement ends the table early without error.
Cells MeasureCells(CDrawContext& dc, const CStringGrid& table, CDynArray<int>& widths, CDynArray<int>& heights,
                   int* pad) {
  if (!widths.CreateOrEmpty(table.Columns()) || !heights.CreateOrEmpty(table.Rows())) return Cells::OutOfMemory;
  for (int i = 0; i < table.Rows(); ++i)
    for (int j = 0; j < table.Columns(); ++j) {
      int w = 0, h = 0;
      if (FAILED(dc.MeasureTextBlock(&w, &h, table.Cell(i, j)))) return Cells::MeasureFailed;
      widths.GetData()[j] = std::max(widths.GetAt(j), w);
      heights.GetData()[i] = std::max(heights.GetAt(i), h);
    }
  int w = 0;
  return SUCCEEDED(dc.MeasureText("C", 1, &w, pad)) ? Cells::Measured : Cells::MeasureFailed;
}

// Ends the table early: a failed measurement is not reported.
HRESULT EndEarly(CDrawContext& dc, Cells cells) {
  if (cells == Cells::OutOfMemory) return RecordOutOfMemory();
  dc.TakeLastError();
  ClearRecordedError();
  return S_OK;
}

}  // namespace

// Row 0 holds the display names and column 0 the set names, X sets before Y sets; cell (0, 0) is
// not filled. The table stays empty when there are no sets, no displays or no display with a line
// marker, and callers must test for that. After a failure it may be partly filled.
HRESULT CDiagramModel::BuildMarkerTable(CStringGrid& table) const {
  table.Resize(0, 0);
  const int nX = m_xSets.GetSize(), nY = m_ySets.GetSize();
  if (nX + nY == 0 || m_markerDisplays.GetSize() == 0) return S_OK;
  // The range test comes first, so an index outside the marker list counts as having no line.
  auto markerHasLine = [&](LONG index) {
    return index >= 0 && index < m_markers.GetSize() && m_markers.GetAt(index).HasLine();
  };
  // Indexes into the displays, in order: if displays 0 and 2 qualify, they become columns 1 and 2.
  std::vector<int> shown;
  for (int e = 0; e < m_markerDisplays.GetSize(); ++e) {
    const CMarkerDisplay& entry = m_markerDisplays.GetAt(e);
    if (markerHasLine(entry.Add) || markerHasLine(entry.Subtract)) shown.push_back(e);
  }
  if (shown.empty()) return S_OK;
  if (!table.Resize(1 + nX + nY, 1 + static_cast<int>(shown.size()))) return RecordOutOfMemory();
  for (size_t j = 0; j < shown.size(); ++j) table.SetCell(0, static_cast<int>(j + 1), m_markerDisplays.GetAt(shown[j]).Name);
  for (int r = 0; r < nX + nY; ++r) {
    const bool isX = r < nX;
    const CDataSet& set = isX ? m_xSets.GetAt(r) : m_ySets.GetAt(r - nX);
    const CDiagramScale& scale = isX ? m_scaleX : m_scaleY;
    table.SetCell(r + 1, 0, set.Name());
    for (size_t j = 0; j < shown.size(); ++j) {
      const CMarkerDisplay& entry = m_markerDisplays.GetAt(shown[j]);
      auto valueAt = [&](LONG marker, double* value, bool* present) -> HRESULT {
        *present = false;
        // An X set takes its value only from a marker with a line, a Y set from any existing
        // marker. One display can therefore show a difference in a Y row and a single value in an
        // X row.
        bool qualifies = isX ? markerHasLine(marker) : marker >= 0 && marker < m_markers.GetSize();
        if (!qualifies) return S_OK;
        // Positions count from the set's start: start 10 and size 5 give marker 12 the index 2,
        // while marker 15 gives 5 and has no value. The cast widens the subtraction so that
        // distant operands do not overflow.
        long long index = static_cast<long long>(m_markers.GetAt(marker).Position) - set.GetStart();
        if (index < 0 || index >= set.GetSize()) return S_OK;
        *present = true;
        return set.GetValue(static_cast<int>(index), value);
      };
      double add = 0, subtract = 0;
      bool hasAdd = false, hasSubtract = false;
      if (HRESULT failed = valueAt(entry.Add, &add, &hasAdd)) return failed;
      if (HRESULT failed = valueAt(entry.Subtract, &subtract, &hasSubtract)) return failed;
      // Leaves the cell unset, which keeps a missing value distinct from a difference of 0.
      if (!hasAdd && !hasSubtract) continue;
      CSafeString text;
      // A missing side counts as 0: 7.5 and 2 give 5.5, but with only the subtracted marker
      // present the result is -2.
      if (HRESULT failed = scale.FormatValueAtResolution((hasAdd ? add : 0) - (hasSubtract ? subtract : 0), &text))
        return failed;
      const char* unit = scale.GetSelectedUnitName();
      if (unit && *unit && (!text.Append(" ") || !text.Append(unit))) return RecordOutOfMemory();
      table.SetCell(r + 1, static_cast<int>(j + 1), text);
    }
  }
  return S_OK;
}

// Both results stay 0, with S_OK, for an empty table or a failed measurement.
HRESULT CDiagramModel::MeasureMarkerTable(CDrawContext& dc, double markerTextFactor, double lineFactor, int* width,
                                          int* height) const {
  *width = *height = 0;
  CStringGrid table;
  if (HRESULT failed = BuildMarkerTable(table)) return failed;
  if (table.IsEmpty()) return S_OK;
  // A small factor can round the line to 0; the spacing between cells stays at least one pixel.
  const int g = std::max(1, Scaled(MarkerGridLineWidth, lineFactor));
  dc.SetFontKind(MarkerTableFontKind);
  dc.SetFontHeight(Scaled(MarkerTextSize, markerTextFactor));
  dc.SetWordWrap(false);
  CDynArray<int> widths, heights;
  int pad = 0;
  if (Cells cells = MeasureCells(dc, table, widths, heights, &pad); cells != Cells::Measured)
    return EndEarly(dc, cells);
  // One line more than there are cells, for the outer edges. Texts 40 and 30 wide with pad 10 and
  // g 1 give 3 + 50 + 40 = 93.
  int w = g * (table.Columns() + 1), h = g * (table.Rows() + 1);
  for (int j = 0; j < widths.GetSize(); ++j) w += widths.GetAt(j) + pad;
  for (int i = 0; i < heights.GetSize(); ++i) h += heights.GetAt(i);
  *width = w;
  *height = h;
  return S_OK;
}

// The bottom edge is not used, and right can only widen the table: one that needs more room runs
// past it.
HRESULT CDiagramModel::DrawMarkerTable(CDrawContext& dc, int left, int top, int right, int, double markerTextFactor,
                                       double lineFactor, bool fill) const {
  CStringGrid table;
  if (HRESULT failed = BuildMarkerTable(table)) return failed;
  if (table.IsEmpty()) return S_OK;
  const int penWidth = Scaled(MarkerGridLineWidth, lineFactor);
  const int g = std::max(1, penWidth);
  dc.SetLineColour(MarkerGridColor);
  dc.SetLineWidth(penWidth);
  dc.SetFontKind(MarkerTableFontKind);
  dc.SetFontHeight(Scaled(MarkerTextSize, markerTextFactor));
  dc.SetTextAlign(4);
  dc.SetWordWrap(false);
  dc.SetBackColour(fill ? BackgroundColor : ColourNone);
  CDynArray<int> widths, heights;
  int pad = 0;
  if (Cells cells = MeasureCells(dc, table, widths, heights, &pad); cells != Cells::Measured)
    return EndEarly(dc, cells);
  int* cw = widths.GetData();
  const int columns = table.Columns();
  int total = g * (columns + 1);
  for (int j = 0; j < columns; ++j) cw[j] += pad, total += cw[j];
  // Spare width is shared equally and the last column takes the remainder, so the table ends
  // exactly at right: 10 spare pixels over 3 columns add 3, 3 and 4. A table that is not empty has
  // at least two columns, so the division is defined.
  if (total < right - left) {
    const int d = right - left - total;
    for (int j = 0; j < columns; ++j) cw[j] += d / columns;
    cw[columns - 1] += d - (d / columns) * columns;
  }
  // Moves the frame's left and top edges into the gap before the cell. With g 1, t is 1 and the
  // right coordinate of one frame equals the left one of the next.
  const int t = (g + 1) / 2;
  int y = top + g;
  for (int i = 0; i < table.Rows(); ++i) {
    int x = left + g;
    for (int j = 0; j < table.Columns(); ++j) {
      const int rh = heights.GetAt(i);
      if (HRESULT failed = dc.DrawTextBlock(x, y, cw[j], rh, table.Cell(i, j))) return failed;
      if (HRESULT failed = dc.FrameRect(x - t, y - t, x + cw[j], y + rh)) return failed;
      x += g + cw[j];
    }
    y += g + heights.GetAt(i);
  }
  return S_OK;
}
