#pragma once
// CImageWindowManager: the window part of a recording's view manager. It
// makes the status bar in the attached frame, has the frame make the view of
// each mode, shows one view at a time in the frame's pane (keeping the others
// hidden with their zoom), sizes and places the window in its work area, and
// opens new image windows.
//
// Ownership: owned by the view manager; the frame, its views and its bars are
// windows the frame destroys, the status bar object is the part's. Threads:
// the user-interface thread.
#include <memory>

#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "platform/win/gdi/WinGdi.h"

class CRecordingViewStatusBar;
class CRecordingView;

inline constexpr DWORD kMsgCannotBuildStatusBar = 0x14000D73u;    // "Can not build the statusbar ..."
inline constexpr DWORD kMsgInvalidImageWindow = 0x12000CE0u;      // "Invalid parameter for create image window!"
inline constexpr DWORD kMsgCannotCreateViewWindow = 0x13000C9Bu;  // "Can not create the new view window."
inline constexpr UINT kImageWindowResource = 3217;

class CAnimationClock;
class CAnimateDialogSource;

class CImageWindowManager : public CImageWindowPart {
 public:
  explicit CImageWindowManager(CRecordingViewManager& manager);
  ~CImageWindowManager() override;

  BOOL Attach(CFrameWnd* frame) override;
  void Detach() override;
  CFrameWnd* GetFrame() const override;
  std::unique_ptr<CRecordingModeView> MakeView(int viewMode) override;
  void ShowView(CRecordingModeView* oldView, CRecordingModeView& newView, BOOL resize, BOOL keepFocus) override;
  BOOL CreateImageWindow(int viewMode, BOOL topLevel, BOOL visible) override;
  // Lives as long as the manager; its windows as long as the frame.
  CImageWindowBars* GetBars() override { return &m_bars; }
  void SetBarsEnabled(BOOL enabled) override { m_bars.SetBarsEnabled(enabled); }
  // The bar of the set; its window may not exist yet.
  CWnd* GetControlBar(int kind) const override;
  BOOL FitFrameToView(CWnd* view, const RECT& wanted) override;
  // Starts or stops the clock as the animation window plays (the clock is
  // made on the first call); FALSE without the animation window or when
  // the thread cannot be started.
  BOOL SyncAnimation() override;
  BOOL RefreshContrastWindow(BOOL* refreshed) override;
  void SetAnimationView(HWND view) override;
  CAnimationClock* GetAnimationClock() const { return m_clock; }
  // The tool-window requests of the document and the session.
  BOOL ShowToolWindow(ImageWindowTool tool, BOOL show) override;
  BOOL IsToolWindowEnabled(int index) const override;
  BOOL IsToolWindowRequested(int index) const override;

  // What the window's title ends with: the colour palette window's caption
  // of the image's palette. FALSE without that window.
  BOOL GetPaletteCaption(CSafeString& out);

  CRecordingViewStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  CWnd* GetStatusBarWindow() const override;
  // The mode a window being created opens in (kViewModeNone when none was asked).
  int TakePendingMode();
  // The window and rectangle (in its client coordinates) image windows are
  // placed in; FALSE without a frame.
  BOOL GetWorkArea(HWND* window, RECT* area) override;

 private:
  // The view the clock tells: the view shown in mode 2 or 9, else none.
  static HWND AnimationTarget(CRecordingView* view);
  // before: the old view's client area on the screen (its top-right corner
  // stays); frameBefore: the window's rectangle before a change of mode.
  void PlaceFrame(CRecordingView& view, const RECT& wanted, const RECT* before, const RECT* frameBefore = nullptr);
  // At opening, while the user options ask to remember the palette: the
  // palette remembered from the last choice goes into the image's palette
  // tables. A result document keeps the palette it was made with.
  void RestoreRememberedPalette();

  CRecordingViewManager& m_manager;
  CFrameWnd* m_frame = nullptr;
  HWND m_frameWindow = nullptr;
  std::unique_ptr<CRecordingViewStatusBar> m_statusBar;
  CImageWindowBars m_bars;
  bool m_firstPlacement = true;
  // The window's rectangle after the last placement and the move the fit
  // onto the work area gave it then.
  RECT m_placedFrame{};
  POINT m_fitShift{0, 0};
  int m_pendingMode = 0;
  // The animation window as the clock's source, and the clock (counted).
  std::unique_ptr<CAnimateDialogSource> m_animationSource;
  CAnimationClock* m_clock = nullptr;
};
