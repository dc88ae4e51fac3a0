#pragma once
// CCurveTable: the table of diagram curves the count-rate display, the
// z-scan display and the diagram views fill: one column per curve (its
// axis gives title, value formatting and scale), one row per sample index
// over all curves. It lays its columns out in a rectangle (natural widths
// measured once with its fonts, then fitted to the width), draws a page of
// itself there and copies itself as tab-separated text.
//
// Owner: the view that shows it; it owns the axes and curves handed to it.
// Threads: the main thread.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "platform/base/WinTypes.h"

class CDiagramAxis;

class CCurveTable {
 public:
  CCurveTable();
  ~CCurveTable();
  CCurveTable(const CCurveTable&) = delete;
  CCurveTable& operator=(const CCurveTable&) = delete;

  // Takes both objects (the caller's axis pointer is cleared).
  BOOL AddColumn(CDiagramAxis*& axis, CDiagramCurve* curve, BOOL silent);
  // TRUE when the columns were measured and fitted to the rectangle.
  BOOL Layout(const RECT& rectangle, BOOL silent);
  // The header line and one line per index, tab-separated, CR LF ended.
  BOOL CopyAsText(CSafeString& text);
  // Draws the table into the rectangle as laid out there (laid out first
  // when it is not yet): white cells framed by grid lines, the titles
  // centred in the header, one page of rows from row firstRow (0 is the
  // first index) with each value right-aligned; a cell without a value
  // stays empty. FALSE after "Out of drawing resources.".
  BOOL Draw(HDC dc, const RECT& rectangle, int firstRow, BOOL silent);

  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetFittedWidth(int column) const;
  int GetNaturalWidth(int column) const;
  int GetHeaderHeight() const { return m_headerHeight; }
  int GetRowHeight() const { return m_rowHeight; }
  int GetRowsPerPage() const { return m_rowsPerPage; }
  int GetFirstIndex() const { return m_firstIndex; }
  int GetEndIndex() const { return m_endIndex; }

 private:
  struct Column {
    std::unique_ptr<CDiagramAxis> axis;
    std::unique_ptr<CDiagramCurve> curve;
  };
  BOOL Measure(BOOL silent);
  // The axis-formatted text of a value; empty on failure (ok cleared).
  std::string Format(const Column& column, double value, bool& ok) const;

  int m_headerHeight = 0, m_rowHeight = 0;
  std::vector<int> m_natural, m_fitted, m_headerWidths, m_valueWidths;
  std::vector<Column> m_columns;
  std::string m_headerFace = "MS Sans Serif", m_valueFace = "MS Sans Serif";  // at most 32 characters
  int m_headerSize = 10, m_valueSize = 10;
  int m_firstIndex = 0, m_endIndex = 0;
  int m_rowsPerPage = 0;
};
