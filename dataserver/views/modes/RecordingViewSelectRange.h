#pragma once
// CRecordingViewSelectRange: the image with three horizontal lines along its
// vertical axis (z for z-scans, else y): red lower and upper bounds of a
// range and a green current position. The user drags the nearest line; at
// release the view reports through its selection interface, whose next
// delegate (link A) leads towards the client. Images far wider than high
// are stretched to square. Mode 23 of the image window.
//
// Ownership and threads: as CRecordingViewXY.
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/modes/SelectionViewBars.h"
#include "interfaces/dataserver/links/RangeSelectionLink.h"

class CRecordingViewSelectRange;

// Slots 4 to 6 read the upper, lower and current positions, 7 to 9 set them
// (a double as two words); slot 10 passes the report on.
struct CRangeSelectionInterface final : IRangeSelectionLink {
  explicit CRangeSelectionInterface(CRecordingViewSelectRange& view) : m_view(view) {}
  LinkResult Op4(LinkWord value) override;
  LinkResult Op5(LinkWord value) override;
  LinkResult Op6(LinkWord value) override;
  LinkResult Op7(LinkWord low, LinkWord high) override;
  LinkResult Op8(LinkWord low, LinkWord high) override;
  LinkResult Op9(LinkWord low, LinkWord high) override;
  CRecordingViewSelectRange& m_view;
};

class CRecordingViewSelectRange : public CRecordingViewXY {
  DECLARE_DYNCREATE(CRecordingViewSelectRange)
 public:
  static constexpr COLORREF kBoundColour = 0x0000FF;
  static constexpr COLORREF kCurrentColour = 0x00FF00;
  static constexpr WORD kLineCursor = 1562;
  static constexpr int kCatchDistance = 20;
  enum Target { kNone = 0, kLower = 1, kUpper = 2, kCurrent = 3 };

  CRecordingViewSelectRange() = default;
  ~CRecordingViewSelectRange() override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void HideModeBars() override {}
  void UpdateControlBarButtons() override { ShowSelectionViewBars(*this, TRUE); }
  // No tool keeps the mouse here, not even zoom or drawing: drags move the
  // selection only.
  void ResetModeAndDisplay() override {
    ResetControlBars(0);
    CRecordingViewWithOverlay::ResetModeAndDisplay();
  }
  // The image extent with the vertical stretch.
  BOOL GetContentExtent(SIZE* out) const override;

  BOOL GetUpperPosition(double* value) const;
  BOOL GetLowerPosition(double* value) const;
  BOOL GetCurrentPosition(double* value) const;
  BOOL SetUpperPosition(double value);
  BOOL SetLowerPosition(double value);
  BOOL SetCurrentPosition(double value);
  void OnRangeChanged() { m_selection.Op10(); }

  double GetVerticalStretch() const;
  int GetDragTarget() const { return m_drag; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The axis in use: count, step and origin; FALSE without data.
  BOOL Axis(int* count, double* step, double* origin) const;
  double Clamp(double value) const;
  // Window row of a position and the position of a window row.
  BOOL RowOf(double position, LONG* row) const;
  BOOL PositionAt(LONG row, double* position) const;
  double& PositionOf(int target);
  void Redraw();
  // The line a press at pt catches, kNone for none.
  int LineNear(POINT pt, int distance) const;

  CRangeSelectionInterface m_selection{*this};
  double m_lower = 0, m_upper = 0, m_current = 0;
  int m_drag = kNone;
};
