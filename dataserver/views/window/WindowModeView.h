#pragma once
// CWindowModeView: the view manager's handle on a view window of the image
// window. The window deletes its view; the handle looks at the view only
// while the window exists, and is dropped by Detach.
#include "dataserver/document/RecordingModeView.h"

class CRecordingView;

class CWindowModeView : public CRecordingModeView {
 public:
  CWindowModeView(CRecordingDocument& document, int viewMode, CRecordingView* view);

  // The view while its window exists, else null.
  CRecordingView* GetView() const;
  CWnd* GetViewWindow() const override;
  void Redraw() override;
  // The view takes the display's new drawing too (its paste frame goes).
  void RefreshDisplay() override;
  // The view's status-bar command (3013), which each view lays out its own way.
  void RecalcStatusBar() override;
  // The view's hit test at the cursor's place now.
  BOOL HitTestCursor(LONG position[5]) override;
  // The view's own hot spot while its window exists.
  BOOL SetHotSpot(LONG channel, LONG time, LONG z, LONG y, LONG x) override;
  // The view's channel update (and refit) while its window exists.
  BOOL UpdateChannelControls() override;
  BOOL RefitIfMainPane() override;
  // The view's sinks while its window exists.
  IRoiEditorLink* GetModeSinkA() override;
  IFcsPositionLink* GetModeSinkB() override;
  IMeasurementLink* GetMeasurementSink() override;
  // The print preview takes the view shown before it as its source and
  // refuses the switch without one; other views take any switch.
  BOOL TakeSource(CRecordingModeView* previous) override;
  // The print preview prints its page; other views do not print.
  BOOL Print() override;
  BOOL OnViewCommand(UINT command) override;
  BOOL ShowFullScreen() override;
  // The tool windows follow the buttons the view enabled for its mode on
  // the selection bar, the copies its copy button.
  BOOL CanRunMenuCommand(UINT command) override;
  BOOL RunMenuCommand(UINT command) override;
  // The view updates its status line, which redraws what the job delivered.
  void OnJobProgress(IBackgroundJob* job) override;
  // The view's own size change (when its counts changed) and time unit
  // while its window exists.
  void OnRecordingSizeChanged() override;
  void SetTimeUnit(int unit) override;
  HBITMAP RenderToBitmap() override;
  BOOL GetPicturePixelSize(double* x, double* y) override;
  // The x-y view's window and image bitmaps at a position, and its image bitmap.
  HBITMAP RenderImage(int timePoint, int plane) override;
  HBITMAP RenderSecond() override;
  HBITMAP RenderSecondAt(int timePoint, int plane) override;
  // The gallery view's picture of a size, and its whole size.
  HBITMAP RenderGallery(int cx, int cy) override;
  BOOL GetGallerySize(int* cx, int* cy) override;

 private:
  CRecordingView* m_view;
  HWND m_window;
};
