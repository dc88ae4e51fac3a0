#pragma once
// CProfileImageView: the image pane of the profile mode. The profile line
// is element 0 of the pane's overlay: a new line drawn replaces it, and
// every change while the line is dragged is sent to the profile view
// (2537) so that diagram and table follow it; the button-up is posted.
// The diagram's markers are kept here as distances along the line.
//
// Ownership: created by the profile view, a child of it. Threads: the
// user-interface thread.
#include <vector>

#include "dataserver/views/analysis/ProfileSampling.h"
#include "dataserver/views/modes/RecordingViewXY.h"

class CVectorOverlay;

class CProfileImageView : public CRecordingViewXY {
  DECLARE_DYNCREATE(CProfileImageView)
 public:
  static constexpr UINT kCmdLineChanged = 2537;

  CProfileImageView() = default;

  CVectorOverlay* Overlay() const;
  // Type and knots of element 0; FALSE without overlay or element.
  BOOL GetLineKnots(ProfileLine* line) const;
  void SetMarkers(BOOL show1, BOOL show2, double distance1, double distance2);
  BOOL IsMarker1Shown() const { return m_showMarker1; }
  BOOL IsMarker2Shown() const { return m_showMarker2; }
  double GetMarker1Distance() const { return m_distance1; }
  double GetMarker2Distance() const { return m_distance2; }
  void SetSlicePositions(int plane, int time) { m_plane = plane, m_time = time; }
  // The left button went down on the image and is not up yet.
  BOOL IsPressed() const { return m_pressed; }
  // Where the markers lie on the line, in image pixels: for poly-lines and
  // curves at the sample the distance falls on, for straight lines along
  // the line in physical length (whole pixels); both at -1000 for a
  // straight line of no length. FALSE without a line.
  BOOL GetMarkerPoints(POINT* marker1, POINT* marker2) const;

  // The profile drawn over the image ("Draw diagram in image"): one
  // poly-line per channel taking part and the box around them, in image
  // pixels. The box lies along the line clipped to the image, its short
  // side half the smaller image extent, centred on the image centre across
  // the line; the values rise away from the baseline towards the top of
  // the image. Empty for lines that are not straight or have no length
  // inside the image.
  struct Drawing {
    COLORREF colour = 0;
    std::vector<CDoublePoint> points;
  };
  std::vector<Drawing> DiagramInImage() const;

  void OnDraw(CDC* dc) override;
  // Into a metafile (the clipboard's copy): the pane's picture fitted with
  // its aspect; other devices as the image view prints.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RedrawDiagramInImage();
  void NotifyLineChanged(BOOL post);

  BOOL m_showMarker1 = FALSE, m_showMarker2 = FALSE;
  double m_distance1 = 0, m_distance2 = 0;
  // The image rectangle and the window pixels per knot unit across and down.
  BOOL KnotScale(RECT* image, double* sx, double* sy) const;
  void DrawPolylines(HDC dc, const std::vector<Drawing>& drawings) const;

  BOOL m_pressed = FALSE;
  int m_plane = 0, m_time = 0;
};
