#pragma once
// CTopographyIsoLinesView: the 2D pane (row 1) of the topography display
// mode. So far it keeps what the view hands it (the parameters, the valid
// fraction, the profile lines and the profile pane's two markers) and
// paints its background; the height-map image with iso-lines, legend,
// parameter table, line tool and tilt are not there yet.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyIsoLinesView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyIsoLinesView)
 public:
  CTopographyIsoLinesView() : CTopographyPane(SIZE{256, 256}) {}

  // The profile pane's cursors: shown flags and distances (metres) along
  // the first profile line; redrawn at once.
  void SetMarkers(BOOL shown1, BOOL shown2, double distance1, double distance2);
  BOOL IsMarkerShown(int marker) const { return marker == 0 ? m_shown[0] : m_shown[1]; }
  double GetMarkerDistance(int marker) const { return marker == 0 ? m_distance[0] : m_distance[1]; }

 private:
  BOOL m_shown[2] = {};
  double m_distance[2] = {};
};
