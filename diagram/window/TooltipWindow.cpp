/*
 * Waits for the pointer to rest in a named area, then shows a text below it. TrackArea stores the
 * area and starts the timer; OnTimer does the rest, with m_armed marking a running watch, m_shown
 * a text already shown in this visit, and m_reference the start of the delay or, once shown, of
 * the display time.
 */
#include "diagram/window/TooltipWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"
#include "platform/com/HResult.h"
#include "platform/win/TimerClock.h"

double CTooltipWindow::GetTimeSeconds() {
  return static_cast<double>(yrel::platform::win::ClockNowMs()) / 1000.0;
}

HRESULT CTooltipWindow::SetText(const std::string& text) {
  if (text == m_text) return S_OK;
  m_text = text;
  if (IsVisible()) {
    // PopUp does nothing while the window is visible, so it is hidden first to be measured for the
    // new text.
    Hide();
    m_shown = false;
    if (!m_text.empty()) PopUp();
  }
  return S_OK;
}

POINT CTooltipWindow::Pointer() {
  return POINT{GetClientScreenX() + GetMouseX(), GetClientScreenY() + GetMouseY()};
}

bool CTooltipWindow::NoButtonDown() {
  return !IsKeyDown(KeyMouseLeft) && !IsKeyDown(KeyMouseMiddle) && !IsKeyDown(KeyMouseRight);
}

void CTooltipWindow::StopWatching() {
  SetTimerInterval(0);
  m_armed = false;
  m_shown = false;
}

HRESULT CTooltipWindow::TrackArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Calls while a watch runs change nothing, so repeated ones from mouse moves do not restart the
  // delay.
  if (m_shown || !NoButtonDown() || m_text.empty() || left >= right || top >= bottom || IsVisible() || m_armed)
    return S_OK;
  m_left = left, m_top = top, m_right = right, m_bottom = bottom;
  if (FAILED(SetKind(2)) || FAILED(CreateHandle()) || FAILED(SetTimerInterval(0.02))) return GetRecordedError();
  m_armed = true;
  m_reference = GetTimeSeconds();
  POINT p = Pointer();
  m_lastX = p.x, m_lastY = p.y;
  return S_OK;
}

HRESULT CTooltipWindow::OnTimer() {
  POINT p = Pointer();
  double now = GetTimeSeconds();
  if (IsVisible()) {
    if (InArea(p) && NoButtonDown()) {
      if (m_displayTime >= 0 && now - m_reference > m_displayTime) Hide();
    } else {
      Hide();
    }
    return S_OK;
  }
  // Hidden after being shown: it stays away until the pointer has left the area.
  if (m_shown) {
    if (!InArea(p)) StopWatching();
    return S_OK;
  }
  // With a tolerance of 4 and a last x of 100, 98 to 102 counts as resting; 103 starts the delay
  // afresh.
  if (p.x > m_lastX + m_toleranceWidth / 2 || p.x < m_lastX - m_toleranceWidth / 2 ||
      p.y > m_lastY + m_toleranceHeight / 2 || p.y < m_lastY - m_toleranceHeight / 2) {
    m_shown = false;
    m_reference = now;
    m_lastX = p.x, m_lastY = p.y;
    return S_OK;
  }
  if (InArea(p) && NoButtonDown()) {
    if (now - m_reference > m_showDelay) {
      if (FAILED(PopUp())) {
        SetTimerInterval(0);
        m_armed = false;
        ShowRecordedErrorsOnce();
      }
      m_reference = now;
      m_shown = true;
    }
    return S_OK;
  }
  StopWatching();
  return S_OK;
}

HRESULT CTooltipWindow::PopUp() {
  if (!GetHwnd()) return RecordError(E_UNEXPECTED);
  if (IsVisible()) return S_OK;
  int width = 0, height = 0;
  {
    CDrawContext context(static_cast<HANDLE>(GetHwnd()));
    context.SetFontHeight(10);
    if (FAILED(context.MeasureTextBlock(&width, &height, m_text.c_str()))) return GetRecordedError();
    context.Release();
  }
  int32_t cursorWidth = 0, cursorHeight = 0, hotspot = 0;
  if (FAILED(GetCursorMetrics(&cursorWidth, &cursorHeight, &hotspot))) return GetRecordedError();
  POINT p = Pointer();
  int32_t x = p.x, y = p.y + cursorHeight - hotspot;
  // The margins match OnPaint: a text 100 wide gets a window of 106, which less a 1 pixel border
  // and a 2 pixel inset on each side leaves 100.
  if (FAILED(Reposition(x, y, x + width + 6, y + height + 4)) || FAILED(KeepOnScreen()) || FAILED(SetVisible(true)))
    return GetRecordedError();
  return S_OK;
}

HRESULT CTooltipWindow::OnPaint() {
  CDrawContext context(static_cast<HANDLE>(GetHwnd()));
  context.SetBackColour(ColourTooltipBack);
  context.SetTextColour(ColourTooltipText);
  context.SetTextAlign(0);
  context.SetFontHeight(10);
  int w = GetClientWidth(), h = GetClientHeight();
  context.FillFrame(2, 1, w - 2, h, 0, 0, w, h);
  context.DrawTextBlock(2, 1, w - 2, h - 1, m_text.c_str());
  // The drawing calls above are not checked singly; this collects their error, before Release.
  HRESULT hr = context.TakeLastError();
  context.Release();
  return hr;
}
