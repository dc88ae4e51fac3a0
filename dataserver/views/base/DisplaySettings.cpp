/*
 * Writes the engine's settings into the display's parameters, mostly straight into array slots
 * whose field names do not tell their use. The slot numbers here are therefore the agreement with
 * the code that reads them, and must change on both sides together. None of these setters asks for
 * a repaint itself.
 */
#include "dataserver/views/base/DisplaySettings.h"

#include "dataserver/display/ImageDisplay.h"

// The four axis reversals sit in m_axisGroupZoom in the order x, y, z, t.
void IDisplaySettings::SetReverseX(BOOL on) { if (m_display) m_display->Parameters().m_axisGroupZoom[0] = on ? 1 : 0; }
void IDisplaySettings::SetReverseY(BOOL on) { if (m_display) m_display->Parameters().m_axisGroupZoom[1] = on ? 1 : 0; }
void IDisplaySettings::SetReverseZ(BOOL on) { if (m_display) m_display->Parameters().m_axisGroupZoom[2] = on ? 1 : 0; }
void IDisplaySettings::SetReverseT(BOOL on) { if (m_display) m_display->Parameters().m_axisGroupZoom[3] = on ? 1 : 0; }
// The channel is stored unsigned, so -1 would be kept as 0xFFFFFFFF.
void IDisplaySettings::SetPairChannel1(int channel) { if (m_display) m_display->Parameters().m_words[0] = static_cast<DWORD>(channel); }
void IDisplaySettings::SetPairChannel2(int channel) { if (m_display) m_display->Parameters().m_words[1] = static_cast<DWORD>(channel); }
// The m_defaultRange array mixes two flags, in slots 0 and 1, with the low and high threshold, in
// slots 2 and 3.
void IDisplaySettings::SetMaskAsOverlay(BOOL on) { if (m_display) m_display->Parameters().m_defaultRange[0] = on ? 1 : 0; }
void IDisplaySettings::SetInvertRegion(BOOL on) { if (m_display) m_display->Parameters().m_defaultRange[1] = on ? 1 : 0; }
void IDisplaySettings::SetThresholdLow(int value) { if (m_display) m_display->Parameters().m_defaultRange[2] = value; }
void IDisplaySettings::SetThresholdHigh(int value) { if (m_display) m_display->Parameters().m_defaultRange[3] = value; }
void IDisplaySettings::SetShowLabels(BOOL on) { if (m_display) m_display->Parameters().m_reserved1 = on ? 1 : 0; }
void IDisplaySettings::SetLabelColorCount(int count) { if (m_display) m_display->Parameters().SetTableCount(count); }
void IDisplaySettings::SetLabelColor(int index, COLORREF colour) { if (m_display) m_display->Parameters().SetTableValue(index, colour); }
void IDisplaySettings::SetHideOverlays(BOOL on) { if (m_display) m_display->Parameters().m_hideOverlays = on ? 1 : 0; }
void IDisplaySettings::SetOverlayOnly(BOOL on) { if (m_display) m_display->SetOverlayOnly(on ? 1 : 0); }

BOOL IDisplaySettings::SetChannelThresholdLow(int channel, int value) {
  return m_display && m_display->Parameters().SetRangeFirst(channel, value) ? TRUE : FALSE;
}

BOOL IDisplaySettings::SetChannelThresholdHigh(int channel, int value) {
  return m_display && m_display->Parameters().SetRangeLast(channel, value) ? TRUE : FALSE;
}

BOOL IDisplaySettings::GetChannelThreshold(int channel, int* low, int* high) const {
  // Only a negative channel is refused; either output pointer may be null when the caller wants
  // just one threshold.
  if (!m_display || channel < 0) return FALSE;
  const CDisplayParameters& p = m_display->Parameters();
  if (low) *low = p.GetRangeFirst(channel);
  if (high) *high = p.GetRangeLast(channel);
  return TRUE;
}

BOOL IDisplaySettings::SetDefaultColor(int index, COLORREF colour) {
  // The colour is written straight into the array, so the index has to be checked here first.
  if (!m_display || index < 0 || index >= 10) return FALSE;
  m_display->Parameters().m_defaultColors[index] = colour;
  return TRUE;
}
