#pragma once
// CImageWindowPart: what a view manager needs of its image window: the frame
// it is attached to, the views the frame makes per mode, showing one of them
// and opening new windows. The image window code installs the process-wide
// factory at start-up; without one a manager keeps its least views.
//
// Ownership: one per view manager, made on the manager's first need and
// deleted with it. Threads: the user-interface thread.
#include <functional>
#include <memory>

#include "platform/base/WinTypes.h"

class CFrameWnd;
class CImageWindowBars;
class CWnd;
class CRecordingModeView;
class CRecordingViewManager;

// The tool windows the document's tool-window requests show.
enum ImageWindowTool : int { kImageToolAnimation, kImageToolPalette, kImageToolContrast };

class CImageWindowPart {
 public:
  using Factory = std::function<std::unique_ptr<CImageWindowPart>(CRecordingViewManager&)>;

  virtual ~CImageWindowPart() = default;

  // Installs the factory every manager uses from now on (null: none).
  static void SetFactory(Factory factory);
  static std::unique_ptr<CImageWindowPart> Make(CRecordingViewManager& manager);

  // Makes the bars and status bar in the frame; FALSE on failure (the part
  // then holds no frame).
  virtual BOOL Attach(CFrameWnd* frame) = 0;
  // Stops the clock, destroys the windows of views and tool windows and the
  // status bar, and forgets the frame.
  virtual void Detach() = 0;
  // The attached frame with a window; null while detached.
  virtual CFrameWnd* GetFrame() const = 0;
  // A handle on a new view of the mode made by the frame; null on failure.
  virtual std::unique_ptr<CRecordingModeView> MakeView(int viewMode) = 0;
  // Shows the new view in place of the old one (null: the first view).
  virtual void ShowView(CRecordingModeView* oldView, CRecordingModeView& newView, BOOL resize, BOOL keepFocus) = 0;
  // Opens a new image window on the manager's document in the mode.
  virtual BOOL CreateImageWindow(int viewMode, BOOL topLevel, BOOL visible) = 0;
  // The window's control bars and tool windows; null when it has none.
  virtual CImageWindowBars* GetBars() { return nullptr; }
  // While disabled every bar stays hidden.
  virtual void SetBarsEnabled(BOOL) {}
  // The window's control bar of a kind (ImageWindowBars.h); null when it has none.
  virtual CWnd* GetControlBar(int /*kind*/) const { return nullptr; }
  // The window's status bar; null when it has none.
  virtual CWnd* GetStatusBarWindow() const { return nullptr; }
  // Sizes and places the frame so that the view's client area gets the
  // wanted size, keeping the view's top-right corner; FALSE when it cannot.
  virtual BOOL FitFrameToView(CWnd* /*view*/, const RECT& /*wanted*/) { return FALSE; }
  // The window and rectangle (its client coordinates) the frame is placed
  // in; FALSE without a frame.
  virtual BOOL GetWorkArea(HWND* /*window*/, RECT* /*area*/) { return FALSE; }
  // The animation clock follows the animation tool window: stopped while
  // it does not play, started when it plays. FALSE without that window.
  virtual BOOL SyncAnimation() { return FALSE; }
  // While the brightness and contrast window exists it reloads its values
  // (their result in refreshed) and TRUE is returned; FALSE without it.
  virtual BOOL RefreshContrastWindow(BOOL* /*refreshed*/) { return FALSE; }
  // Shows or hides a tool window (made when needed); FALSE when it cannot.
  virtual BOOL ShowToolWindow(ImageWindowTool /*tool*/, BOOL /*show*/) { return FALSE; }
  // Whether the animation, colour palette, brightness and contrast,
  // topography rendering and 3D rendering windows (index 0-4) are enabled;
  // whether the animation, brightness and contrast (twice: no query
  // reports the palette), topography rendering and 3D rendering windows
  // are requested. FALSE for a window that does not exist or another index.
  virtual BOOL IsToolWindowEnabled(int /*index*/) const { return FALSE; }
  virtual BOOL IsToolWindowRequested(int /*index*/) const { return FALSE; }
  // The view the clock tells about new positions: the current one in modes
  // 2 and 9, none in other modes.
  virtual void SetAnimationView(HWND /*view*/) {}
};
