#pragma once
// CRecordingView: the base of the image window's views. It is bound to its
// recording document and the document's view manager, keeps the zoom index
// (-4 to 6, display zoom 2^index) and the fit-to-window flag, gives the frame
// the size its image wants, and answers the view manager's requests; a plain
// one draws a white background.
//
// Ownership: made by its frame (CreateView) and deleted when its window is
// destroyed; the view manager holds a handle only. Threads: the
// user-interface thread; zoom changes run under the manager's update lock.
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ViewBarRules.h"
#include "platform/afx/ScrollView.h"
#include "platform/base/CriticalSection.h"

class CRecordingDocument;
class CRecordingViewManager;
class IScanJob;

class CRecordingView : public CScrollView {
  DECLARE_DYNCREATE(CRecordingView)
 public:
  static constexpr int kMinZoomIndex = -4;
  static constexpr int kMaxZoomIndex = 6;
  static constexpr int kAutomaticZoom = -1000;

  CRecordingView();
  ~CRecordingView() override;

  CRecordingDocument* GetRecordingDocument() const;
  CRecordingViewManager* GetViewManager() const;
  void BeginUpdate();
  void EndUpdate();

  // ---- what the view manager asks ----
  virtual void ClearScrollSizes();
  // The client size the view wants for the image at the zoom, which it takes
  // (kAutomaticZoom: the fit index when at least 1, else 0); FALSE when the
  // frame cannot be sized (no frame, minimised, maximised, fitting, no data).
  virtual BOOL CalcFrameRect(RECT* out, int zoomStep, int zoomIndex);
  // Leaving the mode: its own bar goes (RecordingViewBars.cpp).
  virtual void HideModeBars();
  // Entering the mode: buttons and bars as the mode and recording ask.
  virtual void UpdateControlBarButtons();
  virtual void ResetModeAndDisplay() {}
  // The display takes the recording's channel colours (its channel colour
  // table), so each channel is drawn in its own colour.
  void RefreshChannelColors();
  // Lets go of what the mode holds before the window closes.
  virtual void ReleaseModeResources() { m_released = TRUE; }
  BOOL IsReleased() const { return m_released; }
  int GetHorizontalBarHeight() const;
  int GetVerticalBarWidth() const;
  // The 100 ms tick of the frame: the status line.
  virtual void OnTick() { UpdateStatusLine(); }
  // Shows "Ready" with the image's description, or the running job's text,
  // progress and alert with "Stop", in the frame's status bar. A running
  // job that delivered new samples gets OnScanProgress (job); once it has
  // finished, OnScanProgress (null) is called one time.
  void UpdateStatusLine();
  // A running scan delivered samples (job), or the scan ended (null). The
  // base does nothing.
  virtual void OnScanProgress(IScanJob*) {}
  BOOL IsScanFinished() const { return m_scanFinished; }
  BOOL HasInitialUpdate() const { return m_initialUpdateDone; }
  // Cleared when the window is being destroyed, inside the view lock.
  BOOL IsAlive() const { return m_alive; }
  void LockView() { EnterCriticalSection(&m_viewLock); }
  void UnlockView() { LeaveCriticalSection(&m_viewLock); }

  // ---- zoom ----
  int GetZoomIndex() const { return m_zoomIndex; }
  // Clamped to -4..6; FALSE when nothing changed.
  BOOL SetZoomIndex(int index);
  double GetDisplayZoom() const;
  BOOL IsFitToWindow() const { return m_fitToWindow; }
  void SetFitToWindow(BOOL fit);
  // The smallest index from -4 whose image exceeds the smaller screen
  // side at 2^(index + 3), at most 2; -4 without data.
  int GetFitZoomIndex() const;
  // The image (samples x lines at the zoom) and where it lies in the client
  // area (fitted and centred, or scrolled); FALSE without data.
  virtual BOOL GetImageSize(SIZE* samplesAndLines) const;
  BOOL GetImageExtent(SIZE* out) const;
  // What the view lays out in its window at the zoom: the image; views of
  // several images their whole grid.
  virtual BOOL GetContentExtent(SIZE* out) const { return GetImageExtent(out); }
  BOOL CalcImageRect(RECT* out) const;

  // The image alone, fitted and centred into the rectangle of the target;
  // FALSE when the view has no image to draw (the base).
  virtual BOOL DrawImageFitted(CDC*, const RECT*) { return FALSE; }
  // The visible part of the image as a bitmap the caller deletes (a 24-bit
  // DIB section when dib, else one compatible with the window); null from
  // views that do not render.
  virtual HBITMAP RenderToBitmap(BOOL /*dib*/) { return nullptr; }
  // The largest rectangle of the image's aspect centred in the area.
  static RECT FitImageInto(SIZE image, const RECT& area);

  // ---- full screen ----
  // The view's full-screen window (not owned: it deletes itself); it is
  // destroyed with the view and forgotten when it sends command 1866.
  void SetFullScreenWindow(CWnd* window) { m_fullScreen = window; }
  CWnd* GetFullScreenWindow() const { return m_fullScreen; }
  static constexpr UINT kFullScreenEnded = 1866;

  // ---- animation ----
  // Posted by the animation clock: wParam plane, lParam time.
  static constexpr UINT kAnimationPositionMessage = 0x8000 + 0x164;
  // The animation moved to plane and time: drawn at once. Base: nothing.
  virtual void OnAnimationPosition(int, int) {}

  // ---- bars and tool windows of the image window (RecordingViewBars.cpp) ----
  // The internal display mode the view shows; set by the window that makes it.
  void SetViewMode(int mode) { m_viewMode = mode; }
  int GetViewMode() const { return m_viewMode; }
  // The window's bar set; null without document or image window.
  CImageWindowBars* GetBars() const;
  // 0 without document or image window.
  BOOL ShowBar(int bar, BOOL show);
  BOOL ShowToolWindow(int tool, BOOL show);
  // Asks the view manager for an internal display mode (resize, focus).
  BOOL SwitchDisplayMode(int mode);
  // What the bar rules read from the recording.
  ViewBarTraits GetBarTraits() const;
  void EnableToolButton(ToolButton button, BOOL flag);
  void EnableChannelsButton(BOOL flag) { EnableToolButton(ToolButton::kChannels, flag); }
  void EnableZoomButton(BOOL flag) { EnableToolButton(ToolButton::kZoom, flag); }
  void EnableContrastButton(BOOL flag) { EnableToolButton(ToolButton::kContrast, flag); }
  void EnablePaletteButton(BOOL flag) { EnableToolButton(ToolButton::kPalette, flag); }
  void EnableOverlayButton(BOOL flag) { EnableToolButton(ToolButton::kOverlay, flag); }
  void EnableSliceButton(BOOL flag) { EnableToolButton(ToolButton::kSlice, flag); }
  void EnableScanInfoButton(BOOL flag) { EnableToolButton(ToolButton::kScanInfo, flag); }
  void EnableAnimateButton(BOOL flag) { EnableToolButton(ToolButton::kAnimate, flag); }
  void EnableReuseButton(BOOL flag) { EnableToolButton(ToolButton::kReuse, flag); }
  void EnableCropButton(BOOL flag) { EnableToolButton(ToolButton::kCrop, flag); }
  void EnableCopyButton(BOOL flag) { EnableToolButton(ToolButton::kCopy, flag); }
  void EnableSaveToDatabaseButton(BOOL flag) { EnableToolButton(ToolButton::kSave, flag); }
  void EnableSaveToNewRecordButton(BOOL flag) { EnableToolButton(ToolButton::kSaveNew, flag); }
  void EnableAnimateDialog(BOOL flag);
  void EnableToolWindowA(BOOL flag) { EnableToolWindow(kToolPalette, flag); }
  void EnableToolWindowB(BOOL flag) { EnableToolWindow(kToolContrast, flag); }
  void EnableToolWindow(int tool, BOOL flag);
  void ShowDisplayBar(BOOL flag) { ShowBar(kBarSelect, flag); }
  void ShowScanInfoBar(BOOL flag) { ShowBar(kBarDisplay, flag); }
  void ShowGalleryBar(BOOL flag) { ShowBar(kBarGallery, flag); }
  void ShowPrintBar(BOOL flag) { ShowBar(kBarPrint, flag); }
  // The aspect-ratio bars as the recording asks (x-z for z sections, x-t for
  // line time series).
  void ShowModeBars(BOOL flag);
  void ShowAspectButtons(BOOL flag);
  // These need their toggle down on the selector (1725 on the display bar).
  void ShowOverlayBar(BOOL flag);
  void ShowZoomBar(BOOL flag);
  void ShowChannelsBar(BOOL flag);
  void ShowStatusWindow(BOOL flag);
  // Slider ranges from the counts; a slider shows when asked and its count
  // exceeds 1; the bar shows when asked and the slice toggle is down.
  void UpdateSliceBar(BOOL show, BOOL showPlane, BOOL showTime, BOOL showLambda, BOOL plane, BOOL time,
                      BOOL lambda);
  void PressDisplayModeButton(int command);
  // Shows and enables the display-mode buttons the recording offers.
  void UpdateDisplayModeButtons();
  // The commands of the bars the base handles; FALSE for others.
  virtual BOOL OnBarCommand(UINT command);
  // The slice bar's sliders moved to plane, time and spectral channel. Base:
  // nothing.
  virtual void OnSlicePositions(int /*plane*/, int /*time*/, int /*lambda*/) {}
  // The aspect-ratio bars' values become the recording's z or time scale.
  void ApplyAspectBars();
  // The zoom bar follows the view's zoom and fit.
  void SyncZoomBar();
  // Commands routed by the frame (the bars post theirs to it) reach the
  // view's window first, so mode views handle them as their own.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void UpdateScrollSizes();
  // Fills the client area around the image rectangle white (all of it without data).
  void PaintBackground(CDC* dc);

 private:
  CRITICAL_SECTION m_viewLock;
  int m_viewMode = 0;
  bool m_routingCommand = false, m_commandFellThrough = false;
  BOOL m_fallThroughResult = FALSE;
  CWnd* m_fullScreen = nullptr;
  BOOL m_alive = TRUE;
  BOOL m_scanFinished = FALSE;
  BOOL m_initialUpdateDone = FALSE;
  int m_zoomIndex = 0;
  BOOL m_fitToWindow = FALSE;
  BOOL m_released = FALSE;
};
