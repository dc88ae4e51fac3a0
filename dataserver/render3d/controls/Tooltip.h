#pragma once
// CTooltip: the hover help of the render window's own controls. The owning
// control forwards its mouse moves (OnMouseMove); once the mouse has rested
// over the owner for the system's hover time, a small topmost popup of
// class "Yrel3DTooltip" shows the text just below the cursor, kept inside
// the desktop. It hides when the mouse leaves the owner, a button goes
// down, the popup loses activation or capture, or after 5000 ms, and comes
// back only after the cursor left the owner. Times are GetTickCount's.
//
// Owner: embedded in its control; the popup, made on first use, lives until
// the object ends. Threads: the window thread only.
#include "dataserver/foundation/SafeString.h"
#include "platform/win/WinUser.h"

class CTooltip {
 public:
  static constexpr const char* kWindowClass = "Yrel3DTooltip";
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 20;
  static constexpr DWORD kShowLimitMs = 5000;

  CTooltip() = default;
  ~CTooltip();
  CTooltip(const CTooltip&) = delete;
  CTooltip& operator=(const CTooltip&) = delete;

  HRESULT SetOwner(HWND owner);
  HRESULT SetText(const char* text);
  HRESULT OnMouseMove();
  void Hide();
  HWND GetPopup() const { return m_window; }
  const char* GetText() const { return m_text; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT CreatePopup();
  void OnTimer();
  void StopTimer();
  HRESULT ShowAtCursor();
  void Paint(HDC dc);

  HWND m_window = nullptr;
  HWND m_owner = nullptr;
  CSafeString m_text;
  UINT_PTR m_timer = 0;
  BOOL m_shown = FALSE;
  int m_lastX = -1000;
  int m_lastY = -1000;
  DWORD m_lastTick = 0;
};
