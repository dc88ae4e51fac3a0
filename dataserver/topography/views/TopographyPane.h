#pragma once
// CTopographyPane: the common part of the image and diagram panes of the
// topography display mode (the surface and table panes derive from the
// pseudo-3D and measurement table views). A pane is a child window of
// CTopographyView; it keeps what the view hands it after each computation
// (a copy of the parameter record, the fraction of valid points and the
// profile lines) and answers its natural size for the composite picture.
//
// Ownership: made and destroyed by the topography view (its child window).
// Threads: the user-interface thread only.
#include <vector>

#include "dataserver/topography/compute/TopographyParameters.h"
#include "dataserver/views/base/RecordingView.h"

class CTopographyView;

struct TopographyProfileLine {
  double startX = 0, startY = 0, endX = 0, endY = 0;  // height-map pixels
};

class CTopographyPane : public CRecordingView {
  DECLARE_DYNAMIC(CTopographyPane)
 public:
  CTopographyPane() = default;

  // The owning topography view (the parent window), or null.
  CTopographyView* GetTopographyView() const;

  void SetParameters(const TopographyParameters& parameters) { m_parameters = parameters; }
  const TopographyParameters& GetParameters() const { return m_parameters; }
  void SetValidFraction(double fraction) { m_validFraction = fraction; }
  double GetValidFraction() const { return m_validFraction; }
  // The list takes `count` lines (kept ones stay, new ones are (0, 0) -
  // (0, 0)); line `index` is stored, growing the list to index + 1 when
  // needed.
  virtual void SetProfileLine(int index, int count, const TopographyProfileLine& line);
  const std::vector<TopographyProfileLine>& GetProfileLines() const { return m_lines; }

  // The pane's natural size at the origin; FALSE when it has none.
  virtual BOOL GetPreferredSize(RECT* rect) const;

  void OnDraw(CDC* dc) override;

 protected:
  explicit CTopographyPane(SIZE preferred) : m_preferred(preferred) {}

 private:
  SIZE m_preferred{500, 200};
  TopographyParameters m_parameters;
  double m_validFraction = 0;
  std::vector<TopographyProfileLine> m_lines;
};
