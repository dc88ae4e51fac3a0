#pragma once
// CRecordingViewDocInterface: the layer of every image-window view that binds
// it to its recording document and the document's view manager. It gives
// the view the manager's update lock, the stores it shows, the options the
// session set, the adapters through which it drives the display all views
// of the window share (display-mode word, positions, geometry of the
// recording) and the image window's display-mode and refresh commands.
//
// Ownership: a base only; the document, the manager and the display it is
// bound to outlive the view's window. Threads: the user-interface thread;
// what the manager's worker threads read changes only between BeginUpdate
// and EndUpdate.
#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/views/base/DisplayPosition.h"
#include "dataserver/views/base/DisplayRenderer.h"
#include "dataserver/views/base/DisplaySection.h"
#include "dataserver/views/base/DisplaySettings.h"
#include "dataserver/views/base/RecordingGeometry.h"
#include "dataserver/views/base/KqvScrollView.h"

class CImageDataStore;
class CImageDisplay;
class CImageWindowPart;
class CRecordingDocument;
class CRecordingViewManager;
class CViewBuffer;
class IRecordingViewOptions;

// "Internal program error.\nCan not create window \nNo access to pixel data."
inline constexpr DWORD kMsgCannotCreateViewNoPixels = 0x12000C9Du;

class CRecordingViewDocInterface : public CKqvScrollView, public IRecordingSource {
  DECLARE_DYNAMIC(CRecordingViewDocInterface)
 public:
  // Commands of the image window this layer takes.
  static constexpr UINT kRefreshAfterBrightness = 3038;
  static constexpr UINT kRefreshAfterPalette = 3044;
  static constexpr UINT kPaletteToMono = 2449;
  static constexpr UINT kPaletteToColour = 2448;
  // The internal display mode a display-mode button switches to; 0 for none.
  static int ModeOfCommand(UINT command);

  CRecordingViewDocInterface();

  CRecordingDocument* GetRecordingDocument() const;
  CRecordingViewManager* GetViewManager() const;
  // The manager's update lock; nothing without a document.
  void BeginUpdate() override;
  void EndUpdate() override;

  BOOL IsRestrictedDocument() const;
  BOOL IsResultDocument() const;
  BOOL CanScanToImage() const;
  // The store shown now, the document's second data set (the displayed
  // data: a background or overview image, the means of a region scan's
  // partner) and its third (the reference data); null when there is none.
  CImageDataStore* QueryRecording() const override;
  CImageDataStore* QueryRecordingData() const;
  virtual CImageDataStore* QueryReferenceData() const;

  // Measurements through the bound display, for the views' tools. The row
  // lengths and means of the recording over a rectangle of the section at
  // (time, plane), as the engine's ComputeRowMeans; 0 without data.
  int GetMeasureValues(int channel, int time, int plane, int left, int top, int right, int bottom, double* lengths,
                       double* means, BOOL silent) const;
  // The reference image's section at (x, y, z, t) through the channel's
  // display table moved up by `shift`, as the engine's
  // ExtractPlaneThroughTable (a block the caller frees); 0 without reference data.
  int CalcReferenceImage(BYTE** rows, int* width, int* height, int channel, int x, int y, int z, int t, int shift,
                         BOOL silent) const;
  // An 8-bit image of the reference data's displayed section, one channel
  // per reference channel, made in `target` or, for null, in a new store
  // whose use goes to the caller; null without reference data or on failure.
  CImageDataStore* CreateReferenceImage(CImageDataStore* target, BOOL silent) const;
  BOOL IsShowingRecording() const { return QueryRecording() && QueryRecordingData() == QueryRecording(); }
  // Lets go of what the mode holds when it is left or the window closes.
  virtual void ReleaseModeResources() { m_released = TRUE; }
  BOOL IsReleased() const { return m_released; }

  // The display the adapters drive: the manager's, or the one a view keeps
  // of its own (BindAdapters with it).
  CImageDisplay* GetBoundDisplay() const { return m_display; }
  void BindAdapters(CImageDisplay* display);
  const IRecordingGeometry& Geometry() const { return m_geometry; }
  IRecordingGeometry& Geometry() { return m_geometry; }
  // Bound to the manager's display on first use when the window has not
  // bound them yet.
  IDisplayMode& DisplayMode() {
    EnsureBound();
    return m_displayMode;
  }
  IDisplayPosition& DisplayPosition() {
    EnsureBound();
    return m_position;
  }
  IDisplaySection& DisplaySection() {
    EnsureBound();
    return m_section;
  }
  IDisplaySettings& DisplaySettings() {
    EnsureBound();
    return m_settings;
  }
  IDisplayRenderer& Renderer() {
    EnsureBound();
    return m_renderer;
  }
  // The options of the session (the manager's plain defaults without one).
  const IRecordingViewOptions& Options() const;

  // The image window's control bars, taken over from the window part when
  // the view's window is made (null for a bar the window does not have).
  CWnd* GetControlBar(int kind) const {
    return kind >= 0 && kind < kBarCount ? m_bars[kind] : nullptr;
  }
  template <class Bar>
  Bar* GetBar(int kind) const {
    return dynamic_cast<Bar*>(GetControlBar(kind));
  }
  // The window part hands a bar it made after the view (or a test its own).
  void BindControlBar(int kind, CWnd* bar) {
    if (kind >= 0 && kind < kBarCount) m_bars[kind] = bar;
  }
  // The tool windows and the status bar taken over with the bars.
  CImageToolDialog* GetToolWindow(int tool) const { return tool >= 0 && tool < kToolCount ? m_tools[tool] : nullptr; }
  CWnd* GetStatusBar() const { return m_statusBar; }
  // The view manager's scratch memory, taken over with them.
  CViewBuffer* GetViewBuffer() const { return m_viewBuffer; }

  // The manager's animation clock follows the animation tool window
  // (started while it plays, stopped otherwise); FALSE without a document
  // or that window.
  BOOL SyncAnimation();
  // Asks the manager to switch the window to an internal display mode.
  BOOL SwitchDisplayMode(int mode);
  // Whether view is the manager's current view; FALSE without a document.
  BOOL IsCurrentView(const CWnd* view) const;
  // A pane of a multi-pane view keeps the view it lies in the frame's
  // active view.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The display's image is made again and the view repainted (3038, 3044).
  void RefreshDisplayImage();
  // 2449, 2448: the palette switched mono on or off, when the options allow
  // it; the channel selector shows it (the recording's mono flag).
  void ApplyPaletteMono(BOOL mono);
  // The frame's title again, which ends with the palette's caption.
  void RefreshFrameTitle();

 private:
  void EnsureBound();
  // The window's bars, tool windows, status bar and the manager's view
  // buffer, every one of them; FALSE (nothing taken) when one is missing.
  BOOL TakeWindowParts(CRecordingViewManager& manager);
  CImageDataStore* SlotStore(int slot) const;

  CImageDisplay* m_display = nullptr;
  CWnd* m_bars[kBarCount] = {};
  CImageToolDialog* m_tools[kToolCount] = {};
  CWnd* m_statusBar = nullptr;
  CViewBuffer* m_viewBuffer = nullptr;
  IRecordingGeometry m_geometry;
  IDisplayMode m_displayMode;
  IDisplayPosition m_position;
  IDisplaySection m_section;
  IDisplaySettings m_settings;
  IDisplayRenderer m_renderer;
  BOOL m_released = FALSE;
};
