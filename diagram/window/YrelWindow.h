#pragma once
// CYrelWindow: the base of every window the library draws itself. It owns
// one window of the class "YrelWindow", keeps its geometry and settings in a
// WindowState record that exists before the window and outlives it, and
// routes the window's messages to the virtual handlers below. Keyboard and
// mouse messages arrive translated into input events and key codes.
//
// Handlers set nothing to be handled; a handler that wants the default
// processing calls ClearHandled, one that wants its parent to see the
// message calls ForwardToParent. Failures are recorded for the thread and
// returned (0x80100001 for failed system calls).
//
// Threads: a window and its handlers run on the thread that created it; no
// lock of its own (the views take their object lock in their handlers).
#include <cstdint>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"
#include "platform/win/WinUser.h"

// Input events of OnInput.
enum : int32_t { InputDoubleClick = 0, InputMove = 1, InputPress = 2, InputRelease = 3 };

// Key codes of OnInput and IsKeyDown; any other code is the key itself.
enum : int32_t {
  KeyNone = 0x10000,
  KeyMouseLeft,
  KeyMouseMiddle,
  KeyMouseRight,
  KeyEscape,
  KeyBackspace,
  KeyTab,
  KeyReturn,
  KeyShift,
  KeyControl,
  KeyAlt,
  KeyLeft,
  KeyUp,
  KeyRight,
  KeyDown,
  KeyHome,
  KeyEnd,
  KeyPageUp,
  KeyPageDown,
  KeyInsert,
  KeyDelete,
  KeyF1,
  KeyF12 = KeyF1 + 11,
};

struct WindowState {
  HWND window = nullptr;
  HWND parent = nullptr;
  uint16_t controlId = 0;
  int32_t kind = 1;  // 1 standard, 2 tool pop-up
  CSafeString title;  // the window name given at creation
  bool handled = false;
  bool forwardToParent = false;
  UINT_PTR timer = 0;
  double timerInterval = 0;  // seconds
  RECT update{};             // the area to repaint during OnPaint
  RECT window_rect{};        // in the parent's client coordinates
  int32_t clientX = 0, clientY = 0;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t lastKeyDown = 0;
  LONG background = 0xFFFFFF;
  int32_t cursorType = -1;
  HCURSOR cursor = nullptr;
};

class CYrelWindow {
 public:
  static constexpr const char* kClassName = "YrelWindow";

  CYrelWindow() = default;
  virtual ~CYrelWindow();
  CYrelWindow(const CYrelWindow&) = delete;
  CYrelWindow& operator=(const CYrelWindow&) = delete;

  virtual HRESULT OnCreate();
  virtual HRESULT OnDestroy();
  virtual HRESULT OnSize();
  virtual HRESULT OnPaint();
  virtual HRESULT OnInput(int32_t event, int32_t key);
  virtual HRESULT OnTimer();
  virtual HRESULT OnActivate();
  virtual HRESULT OnDeactivate();
  virtual HRESULT OnCommand(uint32_t command, uint32_t code);
  virtual HRESULT OnSetCursor();
  virtual HRESULT OnDisplayChange();
  virtual void RefreshGeometry() {}

  virtual HRESULT CreateHandle();
  virtual HRESULT DestroyHandle();
  virtual int32_t GetLeft();
  virtual int32_t GetTop();
  virtual int32_t GetRight();
  virtual int32_t GetBottom();
  virtual int32_t GetWidth() { return GetRight() - GetLeft(); }
  virtual int32_t GetHeight() { return GetBottom() - GetTop(); }
  virtual int32_t GetClientScreenX();
  virtual int32_t GetClientScreenY();
  virtual int32_t GetClientWidth();
  virtual int32_t GetClientHeight();
  virtual int32_t GetFrameWidth();
  virtual int32_t GetFrameHeight();

  // The state record, made on first need; null (E_OUTOFMEMORY recorded)
  // without memory.
  WindowState* GetState();
  bool HasState() const { return m_state != nullptr; }
  HWND GetHwnd();
  HRESULT SetParentWindow(HWND parent);
  void SetControlId(uint16_t id);
  HRESULT SetKind(int32_t kind);
  HRESULT Reposition(int32_t left, int32_t top, int32_t right, int32_t bottom);
  HRESULT KeepOnScreen();
  HRESULT SetVisible(bool show);
  HRESULT Hide() { return SetVisible(false); }
  BOOL IsVisible();
  HRESULT Redraw();
  HRESULT SetTimerInterval(double seconds);
  void SetBackgroundColour(LONG colour);
  HRESULT SetCursorType(int32_t type);
  BOOL IsKeyDown(int32_t key);
  int32_t GetMouseX();
  int32_t GetMouseY();
  // The system's cursor size and the current cursor's hot spot height
  // scaled to it (0 without one).
  HRESULT GetCursorMetrics(int32_t* width, int32_t* height, int32_t* hotspotY);
  void ClearHandled() {
    if (m_state) m_state->handled = false;
  }
  void ForwardToParent() {
    if (m_state) m_state->forwardToParent = true;
  }

  // Keyboard and mouse messages into event and key; E_INVALIDARG (recorded)
  // for any other message.
  static HRESULT TranslateInput(UINT message, WPARAM wParam, int32_t* event, int32_t* key);
  // The key code of a virtual key or character.
  static int32_t KeyOf(WPARAM code);

 protected:
  // The window style and extended style the settings ask for (WS_CHILD
  // with a parent).
  void ComputeStyles(DWORD* style, DWORD* exStyle) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT ApplyStyles();
  static HRESULT RegisterWindowClass();
  POINT MousePoint();

  WindowState* m_state = nullptr;
};
