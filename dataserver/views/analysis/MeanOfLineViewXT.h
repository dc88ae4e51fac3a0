#pragma once
// CMeanOfLineViewXT: the time image of the mean-of-line view (samples
// across, time down, with the threshold marking) and its overlay, whose
// element 0, a rectangle, is the view's selection. A changed overlay posts
// command 3010 to the view; a finished rectangle brings the selection mode
// back.
//
// Ownership: created by CMeanOfLineView::CreatePanes, a child of that view.
// Threads: the user-interface thread.
#include "dataserver/views/analysis/TimeImageRectangle.h"
#include "dataserver/views/modes/RecordingViewXT.h"

class CMeanOfLineView;
class CVectorOverlay;

class CMeanOfLineViewXT : public CRecordingViewXT {
  DECLARE_DYNCREATE(CMeanOfLineViewXT)
 public:
  // The time image with the threshold marking (the mode flag kept).
  static constexpr DWORD kModeWord = 0x2132;

  CMeanOfLineViewXT();
  void SetOwner(CMeanOfLineView* owner) { m_owner = owner; }

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  BOOL SelectImageCell(int index) override;
  // Selection mode 1, rectangle drawing 10, neither 0.
  void ApplyDrawingMode();
  int GetDrawingMode() const { return m_drawingMode; }
  // The bar's thresholds become the display's (one pair per channel) and
  // the bar's threshold channel is marked.
  BOOL ApplyThresholds();
  BOOL ApplyThresholdColors();
  // After a change of the overlay: 3010 to the view when it changed; a
  // finished drawing brings the selection mode back; redrawn.
  void RedrawOverlayChange();

 protected:
  // The selection rectangle over the image cell.
  void AfterCellDrawn(HDC dc, int index, const RECT& cell) override;
  // In rectangle mode a press inside the image draws a new rectangle.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The marks of the bar's threshold channel for the display's time image.
  void MarkThresholds();

  CMeanOfLineView* m_owner = nullptr;
  CTimeImageRectangle m_rectangle;
  int m_drawingMode = 0;
};
