#pragma once
// CIntensityProfileViewXT: the line-time image of the intensity profile
// view with its overlay, whose element 0, a rectangle, is the selection. A
// changed overlay posts command 3009 to the view; a finished rectangle
// brings the selection mode back.
//
// Ownership: created by CIntensityProfileView, a child of that view.
// Threads: the user-interface thread.
#include "dataserver/views/analysis/TimeImageRectangle.h"
#include "dataserver/views/modes/RecordingViewXT.h"

class CIntensityProfileView;

class CIntensityProfileViewXT : public CRecordingViewXT {
  DECLARE_DYNCREATE(CIntensityProfileViewXT)
 public:
  static constexpr DWORD kModeWord = 0x2142;

  CIntensityProfileViewXT() = default;
  void SetOwner(CIntensityProfileView* owner) { m_owner = owner; }

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  // On a metafile the shown image stretched into the item, aspect kept;
  // elsewhere the time images' printing; the selection rectangle with it.
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  BOOL SelectImageCell(int index) override;
  void UpdateDrawingMode();
  int GetDrawingMode() const { return m_drawingMode; }
  void RedrawOverlayChange();

 protected:
  // The selection rectangle over the image cell.
  void AfterCellDrawn(HDC dc, int index, const RECT& cell) override;
  // In rectangle mode a press inside the image draws a new rectangle.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CIntensityProfileView* m_owner = nullptr;
  CTimeImageRectangle m_rectangle;
  int m_drawingMode = 0;
};
