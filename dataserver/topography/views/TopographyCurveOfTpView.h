#pragma once
// CTopographyCurveOfTpView: the bearing-ratio pane ("Curve of tp") of the
// topography display mode: the material ratio curve of the height map (the
// share of valid pixels at or above each height, in percent, against the
// height), two cross-hair cursors on it with the read-out "Rdc" (their
// height difference) and "Rmr1", "Rmr2" (their ratios, the smaller first),
// and a green line at the bar's cut level. Always in cursor mode; every
// build shows the full ranges.
//
// A child window of CTopographyView (see CTopographyDiagramView). UI thread only.
#include "dataserver/topography/views/TopographyDiagramView.h"

class CTextTable;

class CTopographyCurveOfTpView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyCurveOfTpView)
 public:
  static constexpr COLORREF kCutLineColour = 0x00FF00;

  CTopographyCurveOfTpView() = default;

  BOOL BuildDiagram(BOOL resetZoom, BOOL resetCursors) override;
  void UpdateCurveColor() override;
  BOOL DrawDiagram(HDC dc, const RECT& rect) override;
  BOOL DrawDiagramDirect(HDC dc, const RECT& rect) override;
  BOOL DrawReadout(RECT* rect, HDC dc, BOOL measureOnly, double fontScale) override;
  // The read-out's twelve cells of row 0.
  BOOL GetCurveTexts(CTextTable* table) const;
  // The cut level (12-bit) of the bar's fill slider above the lower height
  // threshold; FALSE without the bar or the height thresholds.
  BOOL GetCutLevel(int* level) const;
  int GetFirstLevel() const { return m_firstLevel; }
  int GetLastLevel() const { return m_lastLevel; }

 private:
  BOOL DrawCutLine(HDC dc, const RECT& rect);

  int m_firstLevel = 0, m_lastLevel = 255;
};
