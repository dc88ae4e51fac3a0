#pragma once
// CRecordingViewSelectHorizontalLine: the image with a red horizontal line
// at the selected image line, which the user drags; at release the view
// reports through its selection interface, whose next delegate (link A)
// leads towards the client. Mode 22 of the image window.
//
// Ownership and threads: as CRecordingViewXY.
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/modes/SelectionGeometry.h"
#include "dataserver/views/modes/SelectionViewBars.h"
#include "interfaces/dataserver/links/LineSelectionLink.h"

class CRecordingViewSelectHorizontalLine;

// Slot 4 reads and slot 5 sets the line's centre in recording coordinates
// (a double as two words); slot 6 passes the report on.
struct CLineSelectionInterface final : ILineSelectionLink {
  explicit CLineSelectionInterface(CRecordingViewSelectHorizontalLine& view) : m_view(view) {}
  LinkResult Op4(LinkWord x, LinkWord y) override;
  LinkResult Op5(LinkWord xLow, LinkWord xHigh, LinkWord yLow, LinkWord yHigh) override;
  CRecordingViewSelectHorizontalLine& m_view;
};

class CRecordingViewSelectHorizontalLine : public CRecordingViewXY {
  DECLARE_DYNCREATE(CRecordingViewSelectHorizontalLine)
 public:
  static constexpr COLORREF kLineColour = 0x0000FF;
  static constexpr WORD kLineCursor = 1562;
  // How far from the line (window pixels) a press still catches it.
  static constexpr int kCatchDistance = 20;

  CRecordingViewSelectHorizontalLine() = default;
  ~CRecordingViewSelectHorizontalLine() override;

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void HideModeBars() override {}
  void UpdateControlBarButtons() override { ShowSelectionViewBars(*this, FALSE); }
  // No tool keeps the mouse here, not even zoom or drawing: drags move the
  // selection only.
  void ResetModeAndDisplay() override {
    ResetControlBars(0);
    CRecordingViewWithOverlay::ResetModeAndDisplay();
  }

  BOOL GetSelectedLinePosition(double* x, double* y);
  BOOL SetSelectedLinePosition(double x, double y);
  void OnSelectedLineChanged() { m_selection.Op6(); }
  int GetSelectedLine() const { return m_line; }
  BOOL IsDragging() const { return m_dragging; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL Axis(LineAxis* axis) const;
  // The window row at the middle of image line `line`.
  BOOL LineRow(int line, LONG* y) const;
  // The image line under pt, pt limited to the image first.
  BOOL LineUnder(POINT pt, int* line);
  BOOL NearLine(POINT pt, int distance) const;

  CLineSelectionInterface m_selection{*this};
  int m_line = 0;
  BOOL m_dragging = FALSE;
};
