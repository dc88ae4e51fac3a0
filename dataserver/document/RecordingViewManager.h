#pragma once
// CRecordingViewManager: the part of a recording document that keeps one
// view per display mode, the current mode (internal numbers,
// RecordingViewModes.h), the hot spot, the tool-bar state and the event
// source of the image window.
//
// Ownership: embedded in the document, made and destroyed with it; it owns
// its view handles, the display all views share, the second display and its
// window part. While attached to an image window the window part makes the
// views (the frame's windows, which the frame deletes); otherwise views come
// from its factory on the first switch to their mode (the least views of
// RecordingModeView.h unless a factory is set). Threads: the main thread; the
// update lock is what other threads share with it.
#include <functional>
#include <memory>

#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/LinkedViewOptions.h"
#include "dataserver/document/RecordingModeView.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/document/RegionClipboard.h"
#include "dataserver/document/RegionUndoStore.h"
#include "dataserver/document/ViewBuffer.h"
#include "dataserver/document/ViewManagerLinks.h"
#include "interfaces/dataserver/IDarvo.h"
#include "platform/base/CriticalSection.h"

class CFrameWnd;

// Image-window events of enumDataserverEvents the manager fires.
enum ImageWindowEvent : LONG {
  kImageWindowEventFirst = eImageWindowLButtonMouseMoveEvent,  // these to the last can be switched off
  kImageWindowEventLast = eImageWindowLeftButtonUpEvent,
  kImageWindowDisplaySwitched = eImageWindowDisplaySwitched,
};

// Receives the image-window events (number, parameter).
class IImageWindowEventClient {
 public:
  virtual void OnImageWindowEvent(LONG event, LONG parameter) = 0;

 protected:
  ~IImageWindowEventClient() = default;
};

class CRecordingViewManager {
 public:
  using ViewFactory = std::function<std::unique_ptr<CRecordingModeView>(CRecordingDocument&, int viewMode)>;

  explicit CRecordingViewManager(CRecordingDocument& document);
  ~CRecordingViewManager();
  CRecordingViewManager(const CRecordingViewManager&) = delete;
  CRecordingViewManager& operator=(const CRecordingViewManager&) = delete;

  CRecordingDocument& GetDocument() const { return m_document; }

  // Views made after this come from the factory (null: the least views).
  void SetViewFactory(ViewFactory factory) { m_factory = std::move(factory); }

  // ---- modes ----
  int GetMode() const { return m_mode; }
  // The session root's display option, handed in before each switch for the views.
  void SetDisplayOption(DWORD option) { m_displayOption = option; }
  DWORD GetDisplayOption() const { return m_displayOption; }
  enumDisplayMode GetDisplayModeEnum() const { return DisplayModeEnumOf(m_mode); }
  // Makes the mode current, making its view on first use and showing it in
  // the attached window; the current mode again does nothing. FALSE for
  // numbers that are no mode or a view that cannot be made (the mode stays).
  BOOL SwitchMode(int viewMode, BOOL resize, BOOL keepFocus);
  // Forgets the current mode and switches to it again.
  BOOL ReshowCurrentMode();
  BOOL IsImageMode() const { return IsImageViewMode(m_mode); }
  BOOL IsGalleryMode() const { return m_mode == kViewModeGallery; }
  BOOL IsXYMode() const { return m_mode == kViewModeXY; }

  // ---- image window ----
  // Shows the document in the frame: bars, status bar and the mode's view.
  // FALSE (and nothing attached) when the frame has no window or a part fails.
  BOOL Attach(CFrameWnd* frame, int viewMode);
  // The window is going: its views are forgotten, the frame too.
  void Detach();
  // Opens a new image window in the mode (top-level or inside the program's
  // frame); FALSE without the image window code or for modes that open none.
  BOOL CreateImageWindow(int viewMode, BOOL topLevel, BOOL visible);
  // Shows the mode: in the attached window, else in a new one when the image
  // window code is installed (left hidden unless `visible`), else as a least view.
  BOOL ShowMode(int viewMode, BOOL topLevel, BOOL keepFocus, BOOL visible = TRUE);
  BOOL IsAttached() const { return m_part && m_part->GetFrame(); }
  CImageWindowPart* GetWindowPart() const { return m_part.get(); }
  // The mode's view made (hidden, the current mode stays) unless it exists;
  // null when it cannot be.
  CRecordingModeView* MakeViewIfMissing(int viewMode);
  // The view of a mode, null when it has none yet.
  CRecordingModeView* GetView(int viewMode) const {
    return IsViewMode(viewMode) ? m_views[viewMode].get() : nullptr;
  }
  // The lock the views hold around changes of zoom, scroll and display state.
  void BeginUpdate() { EnterCriticalSection(&m_updateLock); }
  void EndUpdate() { LeaveCriticalSection(&m_updateLock); }
  // Whether the document's data may be shown in the automation mode
  // (RecordingViewModeRules.cpp); a refusal is reported, silently when quiet.
  BOOL CanSwitchToEnumMode(LONG displayMode, BOOL quiet);
  // The rule with its messages, then the switch with resize, without focus.
  BOOL SwitchToEnumMode(LONG displayMode);
  BOOL SwitchToLinescanDiagram();
  // TRUE when a mode the request accepts is current, else the switch to its target.
  enum class ModeRequest {
    kLine,                     // 19, 20 -> 20
    kLineSelection,            // 20
    kTime,                     // 3-6, 19, 20 -> 3
    kTimeOrPoint,              // 3-6, 25 -> 3
    kPointScan,                // 25
    kImage,                    // 2, 14 (9, 10 when allowed) -> 2
    kHorizontalLineSelection,  // 22
    kPointSelection,           // 29
    kRangeSelection,           // 23
    kScanMeanOfRegions,        // 17
    kGallery,                  // 10
  };
  BOOL MakeSureModeShown(ModeRequest request, BOOL splitAllowed = FALSE, BOOL galleryAllowed = FALSE);
  // A preview document shows its image only.
  void SetRestrictedDocument(BOOL restricted) { m_restricted = restricted ? TRUE : FALSE; }
  BOOL IsRestrictedDocument() const { return m_restricted; }
  // Calculated result data were attached to the document.
  void SetResultDocument(BOOL result) { m_result = result ? TRUE : FALSE; }
  BOOL IsResultDocument() const { return m_result; }
  // The image window's mouse tool (0 none, 1 overlay drawing, 2 mouse
  // zoom, 3 section positioning, 4 drawing tools, 5 crop, 6 and 7 the two
  // region tools), set by the views.
  static constexpr int kRegionEditorMouseMode = 6, kFcsMarkerMouseMode = 7;
  // Leaving mode 6 tells the region editor up the region-mode-6 link.
  void SetMouseMode(int mode);
  int GetMouseMode() const { return m_mouseMode; }
  // The region of the last copy or cut, and what lies under the last paste.
  CRegionClipboard& RegionClipboard() { return m_regionClipboard; }
  CRegionUndoStore& RegionUndoStore() { return m_regionUndo; }
  // The options the views read: those set here (not owned), else the
  // session's through the document's options link, else the plain defaults.
  void SetViewOptions(const IRecordingViewOptions* options) { m_options = options; }
  const IRecordingViewOptions& GetViewOptions() const {
    if (m_options) return *m_options;
    return m_linkedOptions.IsConnected() ? static_cast<const IRecordingViewOptions&>(m_linkedOptions)
                                         : m_defaultOptions;
  }
  // Switches to the current mode again and lays the frame out; FALSE without
  // mode.
  BOOL RecalculateLayout();
  void ShowToolbars(BOOL show);
  BOOL GetToolbarsShown() const { return m_toolbarsShown; }
  // The modes that cannot follow a live scan.
  static bool FollowsScan(int viewMode);

  // ---- refresh ----
  void RefreshAfterScanStart();
  // After a change of scan jobs: the current view reads its samples again
  // and, as the recording may have changed its size, is told so.
  void OnCommand1771();
  // The current view (not in the modes that compute from a whole
  // recording) takes the recording's new size; then 205 fires.
  void OnRecordingSizeChanged();
  // The current view lays out its bars and status window again (not in
  // the modes 13, 18, 24, 26 and 27); with redraw it is repainted at once.
  void RecalcStatusBar(BOOL redraw);
  // Every view with a window is told that the document's state changed.
  void OnDocumentStateChanged();
  // Every view takes the session's time unit (seconds, minutes, hours).
  void SetTimeUnit(int unit);
  // The unit new views start with.
  int GetTimeUnit() const { return m_timeUnit; }
  // Passed to the current view; FALSE when no view takes it.
  BOOL OnCommand1003();
  // A scan job progressed (null: it has ended). Analysis modes go back to the
  // frame view (28 to the gallery) instead; modes that show no scan ignore it.
  void NotifyJobProgress(IBackgroundJob* job);
  BOOL RedrawImage();
  // The channels changed: every view with a window updates its channel
  // controls, the current one last; its result, or the brightness and
  // contrast window's refresh result while that window exists.
  BOOL UpdateChannels();
  // The same, and the view that is the frame's first pane fits the frame
  // to its image; the current view's result.
  BOOL UpdateChannelsAndFit();

  // ---- window images (24-bit bitmaps the caller deletes, or null) ----
  // The current view as displayed; null in the print preview.
  HBITMAP RenderCurrentView();
  // The size in metres of a pixel of that picture; FALSE when it has none.
  BOOL GetPicturePixelSize(double* x, double* y);
  // These need the XY view to be shown.
  HBITMAP RenderViewImage(int timePoint, int plane);
  HBITMAP RenderViewSecond();
  HBITMAP RenderViewSecondAt(int timePoint, int plane);
  // The gallery (mode 10 only) drawn into cx x cy, and the size of its
  // whole grid unzoomed; FALSE in other modes.
  HBITMAP RenderGallery(int cx, int cy);
  BOOL GetGallerySize(int* cx, int* cy);
  // The tool-window link's hand-over: the current view as displayed (not
  // in the print preview) or the XY view's image, given to the document
  // (TakeBitmap) and deleted; FALSE without a bitmap or when none is taken.
  BOOL HandOverViewBitmap();
  BOOL HandOverImageBitmap();

  // ---- views and displays ----
  CRecordingModeView* GetCurrentView() const;
  // The current view alone on the screen, in every mode but the intensity
  // profile (13) and the lambda-coded ones (26, 27); FALSE otherwise.
  BOOL ShowFullScreen();
  static BOOL ModeShowsFullScreen(int mode);
  // The session menu's commands on the current view: brightness and
  // contrast (3189), palette (3196) and animation (3188) windows, the
  // window's picture (4434) and its full-resolution image (4435) on the
  // clipboard, full screen (3191). Whether the view takes one now, and
  // running it (FALSE when it does not).
  BOOL CanRunMenuCommand(UINT command) const;
  BOOL RunMenuCommand(UINT command);
  // The XY view adds its test pattern to the overlay (command 3187, posted
  // to it); FALSE outside the XY mode or without its window.
  BOOL ShowTestGrid();
  // The display all views share, made on first use; null when it cannot be.
  CImageDisplay* GetImageDisplay();
  // The views' scratch memory, made on first use; null when it cannot be.
  CViewBuffer* GetViewBuffer();
  CImageDisplay* GetCurrentDisplay();
  void RefreshCurrentDisplay();
  CImageDisplay* GetSecondDisplay();
  void RefreshSecondDisplay();
  CFrameWnd* GetFrameWindow() const;

  // ---- mouse and hot spot (channel, time, plane, line, sample) ----
  BOOL GetCurrentMousePosition(LONG* channel, LONG* time, LONG* z, LONG* y, LONG* x) const;
  BOOL IsMousePointerOverWindow() const;
  // The shared display's position (time, plane, line, sample); the channel
  // is always 0. All 0 and FALSE while there is no display.
  BOOL GetHotSpot(LONG* channel, LONG* time, LONG* z, LONG* y, LONG* x) const;
  // Automation: the current view moves its hot spot there (within the
  // data); nothing happens without a current view.
  void SetHotSpot(LONG channel, LONG time, LONG z, LONG y, LONG x);

  // ---- events ----
  void SetEventClient(IImageWindowEventClient* client) { m_eventClient = client; }
  // Switches events 201-204 on or off (all start off); other numbers are ignored.
  void EnableImageWindowEvent(LONG event, BOOL enable);
  // FALSE for numbers other than 201-204.
  BOOL IsImageWindowEventEnabled(LONG event) const {
    return event >= kImageWindowEventFirst && event <= kImageWindowEventLast &&
           m_eventEnabled[event - kImageWindowEventFirst];
  }
  // TRUE when the client got it (events 201-204 switched off and no client: FALSE).
  BOOL FireImageWindowEvent(LONG event, LONG parameter);
  // Another view is shown: the region links tell the document, and event
  // 205 goes out.
  void OnDisplaySwitched();

  // ---- links (ViewManagerLinks.h) ----
  CViewManagerRegionEditorPart m_xRegionMode6Link{*this};
  CViewManagerFcsPositionPart m_xRegionMode7Link{*this};
  CViewManagerMeasurementPart m_xMeasurementLink{*this};
  CViewManagerToolWindowPart m_xToolWindowLink{*this};

 private:
  CRecordingDocument& m_document;
  ViewFactory m_factory;
  std::unique_ptr<CRecordingModeView> MakeView(int viewMode);
  void ForgetViews();
  // Calls update on every view with a window, the current one last; the
  // current view's result (FALSE without one).
  BOOL ForEachWindowedView(BOOL (CRecordingModeView::*update)());

  std::unique_ptr<CImageWindowPart> m_part;
  std::unique_ptr<CImageDisplay> m_display;
  std::unique_ptr<CViewBuffer> m_viewBuffer;
  std::unique_ptr<CRecordingModeView> m_views[kViewModeCount];
  int m_timeUnit = 0;
  std::unique_ptr<CImageDisplay> m_secondDisplay;
  CRITICAL_SECTION m_updateLock;
  int m_mode = kViewModeNone;
  DWORD m_displayOption = 0;
  BOOL m_toolbarsShown = TRUE;
  BOOL m_restricted = FALSE;
  BOOL m_result = FALSE;
  int m_mouseMode = 0;
  CRegionClipboard m_regionClipboard;
  CRegionUndoStore m_regionUndo;
  const IRecordingViewOptions* m_options = nullptr;
  CLinkedViewOptions m_linkedOptions;
  CRecordingViewOptions m_defaultOptions;
  BOOL m_eventEnabled[kImageWindowEventLast - kImageWindowEventFirst + 1] = {};
  IImageWindowEventClient* m_eventClient = nullptr;
};
