#pragma once
// CRenderWindowFrame: the interactive 3D display behind the RenderWindow
// class: a window of class "YrelRenderWindow" holding two displays of the
// view's size, one visible at a time (the software display for render
// modes 0-3, 5 and 6, the hardware display, made on first need, for 4, 7
// and 8), and around them a strip of four thumb wheels (zoom and rotation
// about the three screen axes) and eight buttons (frame, axes, scaled axes,
// reset, animation, and the rotate, zoom and shift mouse modes). The user
// turns, zooms and shifts the object with mouse, wheels and buttons; a
// mouse flick in animation mode keeps it turning on the 40 ms timer. Every
// change edits the current settings and brings the displays up to date
// (Update: a new frame, a redraw or nothing, by the change analysis), and
// fires event 1; the displays' notifications are fired with their codes.
//
// Owner: the RenderWindow object (one frame at a time); the displays are
// reference counted and released at the end. Threads: everything on the
// thread that created the window; rendering on the displays' threads.
#include "dataserver/render3d/controls/AdjustControl.h"
#include "dataserver/render3d/controls/SimpleBitmapButton.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/windows/FrameChangeAnalysis.h"
#include "dataserver/render3d/windows/FrameLayout.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"
#include "dataserver/render3d/windows/SoftwareRenderDisplay.h"
#include "platform/com/Variant.h"

// Where the frame's events go (the owner's connection point).
class CRenderEventTarget {
 public:
  virtual HRESULT FireToSinks(DISPID id, UINT argumentCount, VARIANTARG* arguments) = 0;

 protected:
  ~CRenderEventTarget() = default;
};

class CRenderWindowFrame {
 public:
  static constexpr const char* kWindowClass = "YrelRenderWindow";
  static constexpr int kControlSize = CFrameLayout::kControlSize;
  // Child ids.
  enum : UINT {
    kHorizontalWheelId = 0,
    kVerticalWheelId = 1,
    kPerpendicularWheelId = 2,
    kZoomWheelId = 3,
    kFrameButtonId = 4,
    kAxesButtonId = 5,
    kScaledAxesButtonId = 6,
    kResetButtonId = 7,
    kAnimationButtonId = 8,
    kZoomModeId = 9,
    kRotateModeId = 10,
    kShiftModeId = 11,
    kSoftwareDisplayId = 12,
    kHardwareDisplayId = 13,
  };
  // Mouse modes.
  enum : LONG { kModeZoom = 9, kModeRotate = 10, kModeShift = 11 };
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 40;
  // The event of a change the user made.
  static constexpr LONG kEventChanged = 1;

  CRenderWindowFrame();
  virtual ~CRenderWindowFrame();
  CRenderWindowFrame(const CRenderWindowFrame&) = delete;
  CRenderWindowFrame& operator=(const CRenderWindowFrame&) = delete;

  HRESULT Create(HWND parent, UINT childId, IUnknown* progress);
  void DestroyWindows();
  HRESULT SetPosition(int left, int top, int right, int bottom, BOOL show);
  CRenderPropertyData* GetPropertyData() { return &m_current; }
  const CRenderPropertyData& GetAppliedData() const { return m_applied; }
  HRESULT SetImageSource(IUnknown* image);
  HRESULT GetViewSize(LONG* width, LONG* height);
  HRESULT Update(BOOL force, BOOL interactive, BOOL full);
  // The view drawn into the bitmap (centred on white); E_INVALIDARG for a
  // handle that is no bitmap, E_ABORT when the user aborted.
  HRESULT RenderToBitmap(HBITMAP bitmap);

  void SetBenchmarkDisplay(BOOL flag);
  void SetDetailsDisplay(BOOL flag);
  void SetUseDisplayLists(BOOL flag) { m_hardware->SetUseDisplayLists(flag); }
  void SetEnableTexturesIA(BOOL flag) { m_hardware->SetEnableTexturesIA(flag); }
  void SetEnablePaletteTextures(BOOL flag) { m_hardware->SetEnablePaletteTextures(flag); }
  void SetUseXyTexturesOnly(BOOL flag) { m_hardware->SetUseXyTexturesOnly(flag); }
  void SetEnable3DTextures(BOOL flag) { m_hardware->SetEnable3DTextures(flag); }
  void SetEnable3DTextureInterpolation(BOOL flag) { m_hardware->SetEnable3DTextureInterpolation(flag); }
  HRESULT GetVideoMemorySize(LONG* bytes) { return m_hardware->GetVideoMemorySize(bytes); }
  LONG SetVideoMemoryRatio(double ratio) { return m_hardware->SetVideoMemoryRatio(ratio); }
  BOOL GetBenchmarkDisplay() const { return m_benchmark; }
  BOOL GetDetailsDisplay() const { return m_details; }

  BOOL IsRendering();
  double GetLastRenderTime();
  LONG GetRendererValue(int index) { return m_hardware->GetStatistic(index); }
  CHardwareRenderWindow* GetHardwareDisplay() { return m_hardware; }
  CSoftwareRenderDisplay* GetSoftwareDisplay() { return m_software; }
  HWND GetWindow() const { return m_window; }

  void SetEventTarget(CRenderEventTarget* target) { m_target = target; }
  virtual HRESULT FireEvent(LONG code, LONG argument1, LONG argument2);

  // For tests and the owner: the controls and the layout in force.
  const CFrameLayout& GetLayout() const { return m_layout; }
  CAdjustControl& GetWheel(int wheel) { return m_wheels[wheel]; }
  CSimpleBitmapButton& GetButton(int button) { return m_buttons[button]; }
  LONG GetLeftDragMode() const { return m_mouseModes[0]; }
  const double* GetAnimationStep() const { return m_animation; }

  // The message handlers (window thread).
  LRESULT OnMouse(UINT message, WPARAM keys, int x, int y);
  void OnCommand(UINT id, UINT code);
  void OnTimer();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  int OnCreate(HWND window);
  void OnSize(int width, int height);
  void OnPaint(HDC dc);
  BOOL OnSetCursor();
  void SetCheckStates();
  LONG DragMode(WPARAM keys) const;
  LONG KeyMode() const;
  bool IsFrameEnabled() const;
  void ApplyZoom(double factor);
  void UpdateAfterChange(BOOL force, BOOL interactive, BOOL full);

  CRenderEventTarget* m_target = nullptr;
  HWND m_window = nullptr;
  CRenderPropertyData m_current;
  CRenderPropertyData m_applied;
  CImageSource m_image;
  IUnknown* m_imageObject = nullptr;  // the image source's host (its reference)
  // Another image since the last Update: its next frame is new and releases
  // what the displays kept of the old one.
  bool m_imageChanged = false;
  CProgressSink m_sink;
  CSoftwareRenderDisplay* m_software = nullptr;
  CHardwareRenderWindow* m_hardware = nullptr;
  BOOL m_moved = FALSE;
  int m_lastX = 0, m_lastY = 0;
  int m_pressX = 0, m_pressY = 0;
  // Left-drag, middle-drag, shift-drag and control-drag modes.
  LONG m_mouseModes[4] = {kModeRotate, kModeZoom, kModeShift, kModeZoom};
  LONG m_cursorMode = 0;
  CFrameLayout m_layout{};
  bool m_layoutNoRotation = false;  // the layout in force is that of modes 0 and 1
  CAdjustControl m_wheels[CFrameLayout::kWheelCount];
  CSimpleBitmapButton m_buttons[CFrameLayout::kButtonCount];
  UINT_PTR m_timer = 0;
  // Angle per step (degrees) and rotation axis x, y, z.
  double m_animation[4] = {0.0, 0.0, 0.0, 0.0};
  BOOL m_benchmark = FALSE;
  BOOL m_details = FALSE;
};
