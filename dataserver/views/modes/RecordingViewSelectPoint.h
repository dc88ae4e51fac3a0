#pragma once
// CRecordingViewSelectPoint: the x-y image with a red crosshair at the
// selected point and, when the client asks, a green one at a second point.
// The user drags the nearer crosshair; at release the view reports through
// its selection interface, whose next delegate (link A) leads towards the
// client. Mode 29 of the image window.
//
// Ownership and threads: as CRecordingViewXY.
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/modes/SelectionGeometry.h"
#include "dataserver/views/modes/SelectionViewBars.h"
#include "interfaces/dataserver/links/PointSelectionLink.h"

class CRecordingViewSelectPoint;

// Slots 4 to 7: get and set the point and the second point in recording
// coordinates (a double as two words); slot 8 passes the report on.
struct CPointSelectionInterface final : IPointSelectionLink {
  explicit CPointSelectionInterface(CRecordingViewSelectPoint& view) : m_view(view) {}
  LinkResult Op4(LinkWord x, LinkWord y) override;
  LinkResult Op5(LinkWord xLow, LinkWord xHigh, LinkWord yLow, LinkWord yHigh) override;
  LinkResult Op6(LinkWord x, LinkWord y) override;
  LinkResult Op7(LinkWord xLow, LinkWord xHigh, LinkWord yLow, LinkWord yHigh, LinkWord show) override;
  CRecordingViewSelectPoint& m_view;
};

class CRecordingViewSelectPoint : public CRecordingViewXY {
  DECLARE_DYNCREATE(CRecordingViewSelectPoint)
 public:
  static constexpr COLORREF kPointColour = 0x0000FF;
  static constexpr COLORREF kSecondPointColour = 0x00FF00;
  static constexpr WORD kPointCursor = 1559;

  CRecordingViewSelectPoint() = default;
  ~CRecordingViewSelectPoint() override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void HideModeBars() override {}
  void UpdateControlBarButtons() override { ShowSelectionViewBars(*this, FALSE); }
  // No tool keeps the mouse here, not even zoom or drawing: drags move the
  // crosshairs only.
  void ResetModeAndDisplay() override {
    ResetControlBars(0);
    CRecordingViewWithOverlay::ResetModeAndDisplay();
  }

  BOOL GetSelectedPoint(double* x, double* y);
  BOOL SetSelectedPoint(double x, double y);
  BOOL GetSecondPoint(double* x, double* y);
  BOOL SetSecondPoint(double x, double y, BOOL show);
  // The report of a finished drag, passed to the next delegate.
  void OnSelectedPointChanged() { m_selection.Op8(); }

  POINT GetPoint(int which) const { return which == 2 ? m_point2 : m_point1; }
  BOOL IsSecondPointShown() const { return m_secondPoint; }
  int GetDragTarget() const { return m_drag; }
  CPointSelectionInterface& Selection() { return m_selection; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL Grid(PointGrid* grid) const;
  // The client point at the centre of a sample; FALSE without an image.
  BOOL SampleToClient(POINT sample, POINT* out) const;
  // The sample under pt, pt limited to the image first.
  BOOL ClientToSample(POINT pt, POINT* out);
  void Redraw();
  void OnButtonDown(POINT pt);
  void OnMove(POINT pt, BOOL buttonDown);
  void OnButtonUp();

  CPointSelectionInterface m_selection{*this};
  POINT m_point1{0, 0}, m_point2{0, 0};
  BOOL m_secondPoint = FALSE;
  int m_drag = 0;
};
