#pragma once
// CCursorTooltip: a tip window that shows a line or a few lines of text next
// to the mouse cursor for an owner window. A 20 ms timer of the tip window
// shows it after the hover time and hides it after five seconds, when the
// cursor leaves the owner or when a mouse button goes down.
//
// A plain object owned by the window it serves (the wavelength slider); its
// window is made with the window functions and finds the object through its
// user data. UI thread only. Failures are silent: the calls answer FALSE.
#include "dataserver/foundation/SafeString.h"
#include "platform/win/WinUser.h"

class CCursorTooltip {
 public:
  CCursorTooltip() = default;
  ~CCursorTooltip();
  CCursorTooltip(const CCursorTooltip&) = delete;
  CCursorTooltip& operator=(const CCursorTooltip&) = delete;

  BOOL SetOwner(HWND owner);
  BOOL SetText(const char* text);
  void RequestReposition() { m_reposition = 1; }
  // Starts waiting for the hover; makes the window on first need.
  BOOL StartHover();
  // Places the tip below the cursor and shows it.
  BOOL ShowAtCursor();
  void Hide();

  // One step of the tip window's timer.
  void OnTimerStep();

  HWND GetTipWindow() const { return m_tip; }
  UINT_PTR GetTimer() const { return m_timer; }
  BOOL IsShownFlag() const { return m_shown; }
  const CSafeString& GetText() const { return m_text; }

  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriodMs = 20;
  static constexpr DWORD kShowTimeMs = 5001;  // a visible tip is hidden from here on

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HWND hwnd);
  void KillTimer();

  HWND m_tip = nullptr;
  HWND m_owner = nullptr;
  CSafeString m_text;
  UINT_PTR m_timer = 0;
  BOOL m_shown = 0;
  POINT m_anchor{-1000, -1000};  // screen position where the hover began
  DWORD m_tick = 0;              // ms of the clock when the hover began or the tip was shown
  BOOL m_textChanged = 1;
  BOOL m_reposition = 1;
};
