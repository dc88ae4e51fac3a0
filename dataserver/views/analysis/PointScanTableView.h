#pragma once
// CPointScanTableView: the table pane of the point-scan mode: the time and
// the intensity of every shown channel, one row per sample or per group of
// averaged samples, over the whole scan or the time range selected in the
// diagrams. The rows are read on demand through the point-scan sources;
// the scroll bar is scaled to at most about 10000 units, and copies and
// saves are refused above an estimated 10 MB of text.
//
// Ownership: created by the point-scan view; the pane owns its sources and
// its painter, whose columns point at the sources (the painter goes first
// at every build). Threads: the user-interface thread.
#include <memory>
#include <vector>

#include "dataserver/views/analysis/MeasurementTableView.h"
#include "dataserver/views/analysis/PointScanSourceArrays.h"

class CPointScanTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CPointScanTableView)
 public:
  static constexpr int kMaxScrollUnits = 10000;
  static constexpr long long kMaxTextBytes = 10485760;

  CPointScanTableView() = default;

  // The time points received so far.
  void SetFillLevel(int lines) { m_fillLevel = lines; }
  int GetFillLevel() const { return m_fillLevel; }
  // Samples per row, from the point-scan bar (below 1: 1).
  void SetAveragingFactor(int factor) { m_factor = factor < 1 ? 1 : factor; }
  int GetAveragingFactor() const { return m_factor; }
  BOOL BuildTable(BOOL silent);
  void Rebuild();
  // The samples at the two times become the selection.
  void SelectTimeRange(double minimum, double maximum);
  void ClearSelection();
  int GetFirstSample() const { return m_first < 0 ? 0 : m_first; }
  int GetLastSample() const;
  int GetRowCount() const;
  int GetRowsPerScrollUnit() const { return m_rowsPerUnit; }
  // Refused (message 3439) above 10 MB of estimated text.
  BOOL CopyToClipboard();
  BOOL SaveAsText();
  // The estimate the refusal uses: rows x (channels + 1) x 12.
  long long EstimatedTextBytes() const;

  void OnInitialUpdate() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // FALSE, after the box, when the text would be too large.
  BOOL CheckTextSize();
  void UpdateScaledScrollBar(BOOL redraw);
  void OnScaledScroll(int code, int thumb);

  int m_fillLevel = 0;
  int m_rowsPerUnit = 1;
  PointScanSourceArrays m_sources;
  int m_first = -1;
  int m_last = -1;
  int m_factor = 1;
};
