#pragma once
// CLinescanViewXY: the "Line Select" display mode. It shows the plane image
// of the recording's second store, on which the line of the next line scan
// is drawn and edited as an arrow (or a free-shape curve); the scan set-up
// asks for the line's centre, angle and length through the view's
// line-scan connector and hears of every accepted change. When the
// recording holds a line scan, the scanned line is placed on the image and
// the samples of the shown repetition are drawn along it.
//
// Coordinates: knots in pixels of the shown image; physical points in
// metres from the store's origin, turned by its rotation (degrees).
//
// Ownership: the view's window belongs to the image window; the connector
// is bound to the document's line-scan part while the view exists.
// Threads: the user-interface thread, except OnScanProgress, which draws
// inside the update bracket through the window's own device context.
#include <vector>

#include "dataserver/views/modes/RecordingViewXY.h"
#include "interfaces/dataserver/links/LineScanLink.h"

class CVectorOverlay;

class CLinescanViewXY;
class CLinscanXyDialogBar;

struct CLineScanSelection final : ILineScanLink {
  explicit CLineScanSelection(CLinescanViewXY& view) : m_view(view) {}
  LinkResult GetCenterX(LinkWord x) override;
  LinkResult GetCenterY(LinkWord y) override;
  LinkResult GetAngle(LinkWord degrees) override;
  LinkResult GetLength(LinkWord metres) override;
  LinkResult PlaceLine() override;
  LinkResult IsCurve() override;
  LinkResult IsStraightLine() override;
  CLinescanViewXY& m_view;
};

class CLinescanViewXY : public CRecordingViewXY {
  DECLARE_DYNCREATE(CLinescanViewXY)
 public:
  // The physical frame of a store: W samples x H lines of vx x vy metres,
  // origin (ox, oy), rotation r degrees.
  struct Frame {
    double W = 0, H = 0, vx = 0, vy = 0, ox = 0, oy = 0, r = 0;
    void ToPhysical(double px, double py, double* X, double* Y) const;
    void ToPixel(double X, double Y, double* px, double* py) const;
  };
  // A polyline drawn with the image (image pixels of the shown store).
  struct Drawing {
    std::vector<POINT> points;
    std::vector<double> x, y;  // the same points unrounded
    COLORREF colour = 0;
  };

  CLinescanViewXY();
  ~CLinescanViewXY() override;

  // The second store: the plane image the line is drawn on (made when missing).
  CImageDataStore* QueryRecording() const override;
  CImageDataStore* MainStore() const;
  CLinscanXyDialogBar* Bar() const;
  CLineScanSelection& Selection() { return m_selection; }
  static BOOL GetFrame(CImageDataStore* store, Frame* frame);

  // ---- the line through the connector ----
  BOOL GetCenter(double* x, double* y);
  BOOL GetAngle(double* degrees);
  BOOL GetLength(double* metres);
  BOOL PlaceLineFromRecording();
  BOOL SendCurve();
  BOOL IsCurveMode() const { return m_curve; }
  void GetAcceptedLine(double out[4]) const;

  // ---- what is drawn with the image ----
  // The profiles of the shown repetition along the line (or the bottom
  // edge for curve scans), then their frame; empty when nothing applies.
  BOOL ComputeProfileDrawings(std::vector<Drawing>* drawings);
  int GetTimePosition() const { return m_time; }

  void ApplyBarMode();
  void RedrawOverlayChange();
  void OnTimeSliderChanged();

  void OnInitialUpdate() override;
  void ResetModeAndDisplay() override;
  void OnDraw(CDC* dc) override;
  // The image fitted into a rectangle with its profiles over it, as the
  // window shows them: the picture printed and copied.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  void OnScanProgress(IBackgroundJob* job) override;
  // A recording of a new size shows where its line was scanned.
  void OnRecordingSizeChanged() override;
  void OnSlicePositions(int plane, int time, int lambda) override;
  int GetTimeCount() const override;
  // The plane image's samples and lines.
  BOOL GetImageSize(SIZE* samplesAndLines) const override;
  void HideModeBars() override;
  // No palette or animation; the line's bar only for a recording that can
  // still be scanned into.
  void UpdateControlBarButtons() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL ElementKnots(double* x0, double* y0, double* x1, double* y1) const;
  BOOL IsEditing() const;
  void ApplyViewingState();
  void SetDefaultLine();
  // The profile drawings over the image shown in `image` (device units).
  void DrawDrawings(HDC dc, const RECT& image);
  // Curve scans: the scanned path of the third store, and for curve-scan
  // recordings (kinds 8 and 9) the profiles along the image's bottom edge.
  BOOL CurveScanDrawings(std::vector<Drawing>* drawings);
  // The third store holds the scanned path of a curve (floats, one line).
  BOOL HasPathStore() const;
  // Where along the line scan's data a profile is sampled (X, Y, Z, T).
  void ProfileSpan(double from[4], double to[4]) const;
  CVectorOverlay* Overlay() const;

  CLineScanSelection m_selection{*this};
  unsigned m_lastA = 0, m_lastB = 0;
  double m_accepted[4] = {};
  BOOL m_curve = FALSE;
  BOOL m_pressed = FALSE;  // the last press inside the image was taken
  int m_time = 0;
};
