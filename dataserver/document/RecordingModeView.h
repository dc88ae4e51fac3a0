#pragma once
// CRecordingModeView: what the view manager needs of the view of one display
// mode. The least form keeps its mouse position, draws on the display the
// manager's views share and redraws through the document's framework views; the display-mode views derive from it and
// replace what they draw (the manager's view factory makes them).
//
// Ownership: the view manager owns one per mode. Threads: the main thread.
#include <algorithm>
#include <memory>

#include "platform/base/WinTypes.h"

class CImageDisplay;
class CWnd;
class IBackgroundJob;
class CRecordingDocument;
struct IRoiEditorLink;
struct IFcsPositionLink;
struct IMeasurementLink;

class CRecordingModeView {
 public:
  CRecordingModeView(CRecordingDocument& document, int viewMode);
  virtual ~CRecordingModeView();
  CRecordingModeView(const CRecordingModeView&) = delete;
  CRecordingModeView& operator=(const CRecordingModeView&) = delete;

  int GetViewMode() const { return m_viewMode; }
  // The window of the view while it exists; null for views without one.
  virtual CWnd* GetViewWindow() const { return nullptr; }
  CRecordingDocument& GetDocument() const { return m_document; }

  // The display of the document's views, made on first use; null when it cannot be made.
  CImageDisplay* GetDisplay();
  // Drops what the display drew, so the next paint reads the samples again.
  virtual void RefreshDisplay();
  // Invalidates and repaints at once.
  virtual void Redraw();
  // Prints the document; FALSE for views that do not print.
  virtual BOOL Print() { return FALSE; }
  // The manager is about to show this view in place of `previous` (null:
  // none); FALSE refuses the switch. Views that need a source take it here.
  virtual BOOL TakeSource(CRecordingModeView* /*previous*/) { return TRUE; }
  // A command the manager passes on; FALSE when the view does not take it.
  virtual BOOL OnViewCommand(UINT) { return FALSE; }
  // Shows the view's image alone on the screen; FALSE when it cannot.
  virtual BOOL ShowFullScreen() { return FALSE; }
  // The session menu's display commands (the tool windows, copies of the
  // window's picture): whether the view takes one now, and running it.
  virtual BOOL CanRunMenuCommand(UINT) { return FALSE; }
  virtual BOOL RunMenuCommand(UINT) { return FALSE; }
  // A running job delivered into the document (null: the job has ended);
  // the view refreshes its status and what the scan wrote.
  virtual void OnJobProgress(IBackgroundJob*) {}
  // The recording changed its size; the view shows it anew.
  virtual void OnRecordingSizeChanged() {}
  // The view lays out its mode's bars and status window again.
  virtual void RecalcStatusBar() {}
  // The document's state changed (its modified flag); no view acts on it yet.
  virtual void OnDocumentStateChanged() {}
  // The session's time unit (0 seconds, 1 minutes, 2 hours) for the views
  // that show times.
  virtual void SetTimeUnit(int) {}

  // Renderings for window-image export: 24-bit bitmaps the caller deletes,
  // null from views that do not render (the least views render nothing).
  // The view as displayed, with its overlays.
  virtual HBITMAP RenderToBitmap() { return nullptr; }
  // The size in metres of one pixel of RenderToBitmap's picture (and of
  // RenderImage's); FALSE where its pixels have no one size.
  virtual BOOL GetPicturePixelSize(double* /*x*/, double* /*y*/) { return FALSE; }
  // The image of a time point and plane as the view shows it.
  virtual HBITMAP RenderImage(int /*timePoint*/, int /*plane*/) { return nullptr; }
  // The second kind: a section of the view area drawn on white.
  virtual HBITMAP RenderSecond() { return nullptr; }
  virtual HBITMAP RenderSecondAt(int /*timePoint*/, int /*plane*/) { return nullptr; }
  // The gallery drawn into cx x cy, and the size its whole grid has unzoomed.
  virtual HBITMAP RenderGallery(int /*cx*/, int /*cy*/) { return nullptr; }
  virtual BOOL GetGallerySize(int* /*cx*/, int* /*cy*/) { return FALSE; }

  // The view's ends of the view manager's region and measurement links:
  // mode sink A (the region editor, mouse mode 6), mode sink B (the FCS
  // position markers, mouse mode 7) and the measurement sink; null for
  // views without them.
  virtual IRoiEditorLink* GetModeSinkA() { return nullptr; }
  virtual IFcsPositionLink* GetModeSinkB() { return nullptr; }
  virtual IMeasurementLink* GetMeasurementSink() { return nullptr; }

  // The channels changed: the view's channel controls and display follow
  // (FALSE from views without a window); the refit form also fits the frame
  // to the image when the view is the frame's first pane.
  virtual BOOL UpdateChannelControls() { return FALSE; }
  virtual BOOL RefitIfMainPane() { return FALSE; }

  // The view moves its hot spot (channel, time, plane, line, sample) there.
  // The least form moves the shared display's position as it stands; FALSE
  // without a display.
  virtual BOOL SetHotSpot(LONG channel, LONG time, LONG z, LONG y, LONG x);

  // The image position (channel, time, plane, line, sample) under the
  // mouse cursor now; FALSE when the cursor is not over image data. A view
  // without a window answers the position its owner set last.
  virtual BOOL HitTestCursor(LONG position[5]) {
    std::copy(m_mouse, m_mouse + 5, position);
    return TRUE;
  }
  void SetMousePosition(const LONG position[5]) { std::copy(position, position + 5, m_mouse); }

 private:
  CRecordingDocument& m_document;
  const int m_viewMode;
  LONG m_mouse[5] = {};
};

// The print preview without an image window: the document's framework
// view prints with the printing flag set.
class CLeastPrintPreviewView : public CRecordingModeView {
 public:
  explicit CLeastPrintPreviewView(CRecordingDocument& document);
  BOOL Print() override;
};
