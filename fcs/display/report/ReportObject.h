#pragma once
// CReportObject: an object embedded in a report document, covering a
// rectangle of character cells (width in columns, height in rows). The
// document creates it from a data handle, asks it for a copy of its data and
// lets it draw itself on screen and on the printed page.
//
// Owner: the report document's object table. Threads: the main thread.
#include "platform/base/WinTypes.h"

// The page layout of a print job: the body of the page (printer pixels),
// the printer cell, the grid of the page and the screen-to-printer scales.
struct ReportPageLayout {
  RECT page{0, 0, 0, 0};         // the physical page
  RECT destination{0, 0, 0, 0};  // where the page goes in the output context
  RECT body{0, 0, 0, 0};
  int cellWidth = 0, cellHeight = 0;  // printer pixels
  int columns = 0, lines = 0;         // per line, per page
  double scaleX = 1.0, scaleY = 1.0;
  int rowZeroTop = 0;                // top of row 0 (one cell above the body)
  int scalingX = 1, scalingY = 1;    // the printer's scaling factors
  int screenCellWidth = 8, screenCellHeight = 16;
};

class CReportObject {
 public:
  CReportObject() = default;
  CReportObject(const CReportObject&) = delete;
  CReportObject& operator=(const CReportObject&) = delete;
  virtual ~CReportObject() = default;

  // A new data handle with a copy of the data (the caller owns it).
  virtual HANDLE GetData() = 0;
  // Replaces the data by a copy of the handle's; 1 on success.
  virtual int SetData(HANDLE data) = 0;
  // 1 for pictures (Draw in pixels), 0 for tables (Draw in cells).
  virtual int IsPicture() const = 0;
  // Screen drawing; nonzero when the caller may go on.
  virtual int Draw(HDC dc, const RECT& clip, const RECT& object, int cellWidth, int cellHeight, HFONT font,
                   BOOL inverted) = 0;
  // Printed drawing into the context's mapping (a table's rectangles are in
  // cells of the layout, relative to the body); nonzero on success.
  virtual int Print(HDC dc, const ReportPageLayout& layout, const RECT& body, const RECT& object, int penWidth) = 0;
  // Tables only.
  virtual int SetSize(int rows, int columns) {
    (void)rows;
    (void)columns;
    return 0;
  }

  double m_width = 0.0;   // columns
  double m_height = 0.0;  // rows
};
