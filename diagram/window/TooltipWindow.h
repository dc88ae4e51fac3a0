#pragma once
// CTooltipWindow: a small text pop-up beside the pointer while the pointer
// rests over an area its owner names. TrackArea arms it (a hidden tool
// window polling the pointer every 20 ms); it appears after the show delay,
// goes after the display time (negative: never), on a button press or when
// the pointer leaves, and the watching ends when the pointer leaves the
// area. Times come from the platform's clock, so tests drive it with the
// test clock.
// Threads: the owning view's window thread.
#include <string>

#include "diagram/window/YrelWindow.h"

class CTooltipWindow : public CYrelWindow {
 public:
  CTooltipWindow() = default;
  ~CTooltipWindow() override = default;

  HRESULT SetText(const std::string& text);
  void SetShowDelay(double seconds) { m_showDelay = seconds; }
  void SetDisplayTime(double seconds) { m_displayTime = seconds; }
  // The area in screen coordinates, right and bottom exclusive.
  HRESULT TrackArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
  HRESULT PopUp();
  static double GetTimeSeconds();

  HRESULT OnPaint() override;
  HRESULT OnTimer() override;
  HRESULT OnDeactivate() override { return Hide(); }

  bool IsArmed() const { return m_armed; }

 private:
  POINT Pointer();
  bool InArea(POINT p) const { return p.x >= m_left && p.x < m_right && p.y >= m_top && p.y < m_bottom; }
  bool NoButtonDown();
  void StopWatching();

  std::string m_text;
  double m_showDelay = 0.4;
  double m_displayTime = 5.0;
  double m_reference = 0;
  int32_t m_toleranceWidth = 4, m_toleranceHeight = 4;
  int32_t m_lastX = 0, m_lastY = 0;
  int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  bool m_armed = false;
  bool m_shown = false;
};
