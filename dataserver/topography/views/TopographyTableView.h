#pragma once
// CTopographyTableView: the table pane of the topography display mode: the
// heights along the profile lines as numbers, one row per sample, a
// "Distance" column and one height column per line ("z", or "z 1", "z 2",
// ...), in micrometres; scrolled, copied and saved as text by the
// measurement table pane it derives from.
//
// A child window of CTopographyView; owns its painter (through the base)
// and its line list. UI thread only.
#include <vector>

#include "dataserver/topography/views/TopographyPane.h"
#include "dataserver/views/analysis/MeasurementTableView.h"

class CTopographyTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CTopographyTableView)
 public:
  static constexpr int kDefaultWidth = 300, kDefaultHeight = 80;

  CTopographyTableView() = default;

  // As the diagram panes' (the list takes count lines, index stored), then
  // the table is built and redrawn.
  void SetProfileLine(int index, int count, const TopographyProfileLine& line);
  const std::vector<TopographyProfileLine>& GetProfileLines() const { return m_lines; }
  BOOL BuildTable(BOOL silent);
  void Refresh();
  BOOL GetPreferredSize(RECT* rect) const;
  BOOL SaveTableAsText() { return SaveTable(); }

  void OnInitialUpdate() override;

 private:
  std::vector<TopographyProfileLine> m_lines;
};
