/*
 * Reads and writes the mode word and the zoom terms directly in the parameters of the bound
 * display, so this class holds no copy that could go stale. Every call tests the display pointer
 * first, which makes the calls before Bind harmless. Among the setters here only SetMono asks the
 * display to make its pictures again.
 */
#include "dataserver/views/base/DisplayMode.h"

#include "dataserver/display/ImageDisplay.h"

void IDisplayMode::SetModeWord(DWORD value) {
  if (!m_display) return;
  DWORD& word = m_display->Parameters().m_displayMode;
  // The mono bit comes from the old word and is masked out of the value, so a view that changes
  // mode cannot switch it: 0x0801 set to 0x20F1 becomes 0x28F1.
  word = (word & kMonoBit) | (value & ~kMonoBit);
}

void IDisplayMode::SetModeWithPlane(DWORD value, int plane) {
  if (!m_display) return;
  SetModeWord(value);
  m_display->Parameters().SetPlane(plane);
}

DWORD IDisplayMode::GetModeWord() const { return m_display ? m_display->Parameters().m_displayMode : 0; }

void IDisplayMode::SetMono(BOOL mono) {
  if (!m_display) return;
  DWORD& word = m_display->Parameters().m_displayMode;
  const DWORD before = word;
  word = mono ? (word | kMonoBit) : (word & ~kMonoBit);
  // Setting the state that is already there leaves the word equal and spares the display from
  // making its pictures again.
  if (word != before) m_display->InvalidateAllBitmaps(m_display);
}

void IDisplayMode::SetFitToWindow(BOOL fit) {
  if (m_display) m_display->Parameters().SetFitToWindow(fit ? 1 : 0);
}

BOOL IDisplayMode::IsFitToWindow() const { return m_display && m_display->Parameters().m_fitToWindow; }

void IDisplayMode::SetZoomIndex(int exponent) {
  if (m_display) m_display->Parameters().SetZoomExponentTerm1(exponent);
}

int IDisplayMode::GetZoomIndex() const { return m_display ? m_display->Parameters().m_zoomTerms[0] : 0; }

void IDisplayMode::SetMagnification(int exponent) {
  if (m_display) m_display->Parameters().SetZoomExponentTerm2(exponent);
}

int IDisplayMode::GetMagnification() const { return m_display ? m_display->Parameters().m_zoomTerms[1] : 0; }

void IDisplayMode::SetMagnifierCentre(int x, int y) {
  if (m_display) m_display->Parameters().SetPan(x, y);
}

BOOL IDisplayMode::SetChannelColor(int channel, COLORREF colour) {
  return m_display && m_display->SetChannelColor(channel, colour) ? TRUE : FALSE;
}

COLORREF IDisplayMode::GetChannelColor(int channel) const {
  return m_display ? m_display->GetChannelColor(channel) : 0;
}
