#pragma once
// CImageWindowBars: the control bars and tool windows of one recording's
// image window. All views of the window share the one set: the views ask it
// to show or hide a bar or a tool window; showing a bar creates its window
// in the frame on first need, docks it (the scan information bar at the
// left, all others at the right), gives every bar one common length and
// moves the frame so that the image area keeps its place on the screen.
//
// Ownership: one per view manager, living as long as the document; the bar
// windows belong to the frame, the tool-window windows are destroyed at
// ForgetFrame. UI thread only.
#include "dataserver/document/ImageWindowBars.h"
#include <functional>
#include <memory>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/toolbars/window/DisplaySettingsOwner.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "platform/afx/FrameWnd.h"

class CRecordingViewStatusDialogBar;
class CDialogBarSelectDialogBar;
class CDisplayDialogBar;
class CZoomDialogBar;
class CChannelsDialogBar;
class CScanMeanOfRoiDialogBar;
class CSpectralRoiDialogBar;
class CPointScanDialogBar;
class CTopographyDialogBar;
class CRender3dDialogBar;
class CAspectRatioDialogBar;
class CGalleryDialogBar;
class CSliceDialogBar;
class COverlayDialogBar;
class COrthoDialogBar;
class CCutDialogBar;
class CPrintDialogBar;
class CLinscanDiagramDialogBar;
class CLinscanXyDialogBar;
class CPseudo3dDialogBar;
class CProfileDialogBar;
class CHistogramDialogBar;
class CIntensityProfileDialogBar;
class CMeanOfRoiDialogBar;
class CMeanOfLineDialogBar;


// The tool windows, each with its dialog template.
enum ImageToolWindow : int {
  kToolContrast, kToolThreshold, kToolRenderSeries, kToolTopoSeries, kToolPalette, kToolAnimation,
  kToolTopoRender, kToolRender3d, kToolChannelThreshold, kToolIntensityThreshold, kToolZThreshold,
  kToolFftFilter, kToolCount
};

inline constexpr DWORD kMsgCannotBuildToolbar = 0x14000D74u;  // "Can not build the toolbar for the new Window."
inline constexpr DWORD kMsgCannotBuildDialog = 0x14000D72u;   // "Can not build the dialog window."

class CImageWindowBars {
 public:
  // The window and rectangle (its client coordinates) image windows are kept in.
  using WorkArea = std::function<BOOL(HWND*, RECT*)>;
  // Where the bars and tool windows reach their recording and session.
  struct Links {
    IOptionsLink* options = nullptr;
    IImageDataLink* imageData = nullptr;
    IChannelColorLink* colors = nullptr;
  };

  CImageWindowBars();
  ~CImageWindowBars();
  CImageWindowBars(const CImageWindowBars&) = delete;
  CImageWindowBars& operator=(const CImageWindowBars&) = delete;

  // Connects the pipes, lets each bar define its buttons, presses the
  // selector's toggles the options ask for and makes the tool-window
  // objects; runs once (later calls answer the first result).
  BOOL Wire(const Links& links);
  // The frame the bar windows go into (null: none) and its work area.
  void SetFrame(CFrameWnd* frame, WorkArea workArea);
  // The frame is going: tool-window windows are destroyed, the bars leave
  // its layout and their windows go. Shown flags stay.
  void ForgetFrame();
  CFrameWnd* GetFrame() const;

  // While disabled, every show request hides.
  void SetBarsEnabled(BOOL enabled) { m_barsEnabled = enabled ? TRUE : FALSE; }
  BOOL GetBarsEnabled() const { return m_barsEnabled; }

  // Creates the bar's window when needed, shows or hides it and moves the
  // frame so that the pane keeps its place; FALSE without frame or bar, or
  // when the window cannot be made (reported).
  BOOL ShowControlBar(int bar, BOOL show);
  BOOL IsBarShown(int bar) const { return bar >= 0 && bar < kBarCount && m_shown[bar]; }
  // The largest natural height of the shown bars, given to every bar as its
  // docked length; 0 when none is shown.
  int EqualizeBarLengths();
  int GetCommonLength() const { return m_commonLength; }
  // The slice bar's first two slider positions; FALSE without its window.
  BOOL GetSliceRange(int* first, int* second) const;

  // Creates the tool window when needed and sets its requested condition;
  // FALSE without frame or when the window cannot be made (reported).
  BOOL ShowToolWindow(int tool, BOOL show);
  // The tool window's enabled condition (the current mode can use it).
  BOOL EnableToolWindow(int tool, BOOL enable);
  // Every tool window is owner-active while the focus lies in the frame, a
  // tool window or the channels bar's or histogram bar's pop-up.
  void UpdateToolWindowActivation();
  CImageToolDialog* GetToolWindow(int tool) const;
  // The owner interfaces the tool windows get before their windows are
  // made (kept by the bar set; the first one given stays).
  void SetToolOwner(std::unique_ptr<IDisplayToolOwner> owner);
  IDisplayToolOwner* GetToolOwner() const { return m_toolOwner.get(); }

  CDialogBarWithPipes* GetBar(int bar) const;
  CRecordingViewStatusDialogBar* StatusBar() const;
  CDialogBarSelectDialogBar* Select() const;
  CDisplayDialogBar* Display() const;
  CZoomDialogBar* Zoom() const;
  CChannelsDialogBar* Channels() const;
  CSliceDialogBar* Slice() const;
  COverlayDialogBar* Overlay() const;
  CAspectRatioDialogBar* AspectXZ() const;
  CAspectRatioDialogBar* AspectXT() const;
  CGalleryDialogBar* Gallery() const;
  CHistogramDialogBar* Histogram() const;

 private:
  BOOL CreateBarWindow(int bar);
  RECT PaneRect() const;
  void FitFrameAround(HWND workWindow, const RECT& work, const RECT& before, int length, int oldLength);

  std::unique_ptr<CDialogBarWithPipes> m_bars[kBarCount];
  BOOL m_shown[kBarCount] = {};
  std::unique_ptr<CImageToolDialog> m_tools[kToolCount];
  std::unique_ptr<IDisplayToolOwner> m_toolOwner;
  Links m_links;
  CFrameWnd* m_frame = nullptr;
  HWND m_frameWindow = nullptr;
  WorkArea m_workArea;
  int m_commonLength = 0;
  // The shift the last fit into the work area gave the frame, and the
  // frame's place after it: the next bar change takes the shift back while
  // the frame stays there.
  POINT m_fitShift{0, 0};
  RECT m_placedFrame{};
  BOOL m_barsEnabled = TRUE;
  int m_wired = -1;  // -1 not yet, else the result
};
