#pragma once
// CReportTable: a result table in a report document: column headings of
// one or more lines (CR LF, LF CR, CR or LF between them), single-line cell
// texts and one alignment per column (0 left, 1 right, 2 centred). Its size
// is in character cells: a column is its widest text plus 2. Its data handle
// is a movable global memory block holding the table in the parameter
// archive's text form.
//
// Owner: the report document, or the builder that fills it before insertion.
// Threads: the main thread.
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/report/ReportObject.h"

class CParameterArchive;

class CReportTable : public CReportObject {
 public:
  CReportTable() = default;

  HANDLE GetData() override;
  int SetData(HANDLE block) override;
  int IsPicture() const override { return 0; }
  int Draw(HDC dc, const RECT& clip, const RECT& object, int cellWidth, int cellHeight, HFONT font,
           BOOL inverted) override;
  int Print(HDC dc, const ReportPageLayout& layout, const RECT& body, const RECT& object, int penWidth) override;
  // A new size empties every cell; a new column count also the headings
  // (alignments become centred). 0 and an empty table when memory runs out.
  int SetSize(int rows, int columns) override;

  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_columns; }
  int SetHeading(int column, const char* text);
  const char* GetHeading(int column) const;
  int SetCell(int row, int column, const char* text);
  const char* GetCell(int row, int column) const;
  int SetAlignment(int column, int alignment);
  int GetAlignment(int column) const;
  // Line `line` of a heading (empty when there is none).
  CSafeString GetHeadingLine(int column, int line) const;
  int GetHeadingWidth(int column) const;
  int GetHeadingLines() const;
  int GetMaxCellLength(int column) const;
  int GetColumnWidth(int column) const;
  // Writes or reads the table ("Rows", "Columns", "Heading[i]", "Align[i]",
  // "String[r][c]"); FALSE unless every entry was exchanged.
  BOOL Serialize(CParameterArchive& archive);
  // The target gets the columns and rows of the range [first, end).
  int CopyRange(CReportTable& target, int firstColumn, int firstRow, int endColumn, int endRow) const;

  // Lines of a text and the length of its longest line (CR LF, LF CR, CR
  // and LF each end a line).
  static int CountTextLines(const char* text);
  static int LongestLineLength(const char* text);

 private:
  bool IsCell(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }
  // Draws the table lines from `firstLine` (headings first) and the
  // characters from `firstColumn` on, in cells of the given pixel size.
  void DrawContent(HDC dc, int firstLine, int firstColumn, int lines, int cellWidth, int cellHeight);

  int m_columns = 0;
  int m_rows = 0;
  std::vector<CSafeString> m_headings;
  std::vector<CSafeString> m_cells;  // row by row
  std::vector<int> m_alignments;
};
