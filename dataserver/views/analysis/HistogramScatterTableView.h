#pragma once
// CHistogramScatterTableView: the colocalisation table of the histogram
// view in scatter mode: one row per pair of an image region (outer) and a
// scatter region or quadrant (inner) with the pixel count, area, relative
// area, means and standard deviations of both source channels, the
// colocalisation and weighted colocalisation coefficients, the overlap
// coefficient and the correlation R and R x R. Coefficients a record marks
// unavailable show "n.a.". The table keeps every title and value whole: a
// pane too narrow for its columns scrolls them sideways; the first shown
// row and the sideways offset survive a new result.
//
// Ownership: created by CHistogramView::CreatePanes; it replaces its
// painter whole for every result. Threads: the user-interface thread.
#include <string>
#include <vector>

#include "dataserver/views/analysis/MeasurementTableView.h"

class CHistogramView;
struct ColocalisationResult;

class CHistogramScatterTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CHistogramScatterTableView)
 public:
  static constexpr int kColumns = 16;
  static constexpr int kPercentUnit = 4281;  // "%"
  // Columns 0 and 1 number the scatter and image regions; each is shown only
  // when there is more than one region of its kind.
  static bool IsColumnShown(int column, int imageRegions, int scatterRegions) {
    return column == 0 ? scatterRegions > 1 : column == 1 ? imageRegions > 1 : true;
  }

  CHistogramScatterTableView() = default;

  void SetOwner(CHistogramView* owner) { m_owner = owner; }
  // A new painter from the result (an empty one: the header only).
  BOOL BuildTable(const ColocalisationResult& result);
  void SetData(const ColocalisationResult& result);

  // The table text as cells: a tab ends a cell, a line end (CR LF, LF CR,
  // CR or LF) a row, the end of the text the last cell; text that ends
  // with a line end gives one more row of one empty cell.
  static std::vector<std::vector<std::string>> SplitIntoCells(const std::string& text);
  // Print item 0 only: the cells measured at 40 points, centred on the page.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // The cells column after column at trunc(scaleY x 10) points on metafiles,
  // trunc(scaleY x 30) elsewhere.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

  // Part 0 only: the table's cells (SplitIntoCells) at (row, column).
  BOOL GetScanInfoTable(CTextTable* table, int index) override;

  void OnInitialUpdate() override;

 private:
  // Each column's width (widest cell width plus height) and each row's height.
  static void MeasureCells(HDC dc, const std::vector<std::vector<std::string>>& cells, std::vector<int>* widths,
                           std::vector<int>* heights);
  std::vector<std::vector<std::string>> Cells() const;

  CHistogramView* m_owner = nullptr;
};
