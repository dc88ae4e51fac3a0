#include "dataserver/camera/FrameGrabberCommon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double CFrameGrabberCommon::ClampUnit(double value) {
  if (!(value >= 0.0)) return 0.0;  // NaN too
  return std::min(value, 1.0);
}

// Read as unsigned, so a negative level is above 255 too.
int CFrameGrabberCommon::ClampLevel(int value) { return static_cast<unsigned>(value) > 255u ? 255 : value; }

BOOL CFrameGrabberCommon::EnsureCameraTable() {
  if (m_cameraNames.GetData() && m_cameraNames.GetDimension(0) == m_cameraCount) return TRUE;
  if (!m_cameraNames.Create(2, 2, m_cameraCount)) return FALSE;
  return BuildCameraTable();
}

BOOL CFrameGrabberCommon::GetCameraName(int index, CSafeString& out) {
  if (index < 0 || index >= m_cameraCount || !EnsureCameraTable()) return FALSE;
  const CSafeString* name = m_cameraNames.Cell(1, index);
  return name && out.Assign(*name) ? TRUE : FALSE;
}

BOOL CFrameGrabberCommon::GetChannelName(int index, const char*, CSafeString& out) {
  if (index < 0 || index >= m_channelCount) return FALSE;
  return out.Format("Channel %ld", static_cast<long>(index + 1)) ? TRUE : FALSE;
}

BOOL CFrameGrabberCommon::SelectCamera(const char* name) {
  if (!name || !EnsureCameraTable()) return FALSE;
  for (int k = 0; k < m_cameraCount; ++k) {
    const CSafeString* shown = m_cameraNames.Cell(1, k);
    if (shown && std::strcmp(*shown, name) == 0) return m_format.Assign(*m_cameraNames.Cell(0, k)) ? TRUE : FALSE;
  }
  return FALSE;
}

int CFrameGrabberCommon::FindChannel(const char* name, int count) const {
  if (!name) return -1;
  CSafeString text;
  for (int k = 0; k < count; ++k)
    if (text.Format("Channel %ld", static_cast<long>(k + 1)) && std::strcmp(text, name) == 0) return k;
  return -1;
}

void CFrameGrabberCommon::SetOffsetX(int value) {
  const int d = m_sensorWidth - m_frameWidth;
  m_offsetX = value;
  if (value + d / 2 < 0) m_offsetX = -(d / 2);
  if (m_sensorWidth < m_frameWidth + d / 2 + m_offsetX) m_offsetX = d - d / 2;
  OnWindowChanged();
}

void CFrameGrabberCommon::SetOffsetY(int value) {
  const int d = m_sensorHeight - m_frameHeight;
  m_offsetY = value;
  if (value + d / 2 < 0) m_offsetY = -(d / 2);
  if (m_sensorHeight < m_frameHeight + d / 2 + m_offsetY) m_offsetY = d - d / 2;
  OnWindowChanged();
}

void CFrameGrabberCommon::SetFrameWidth(int value) {
  m_frameWidth = std::min(value, m_sensorWidth);
  const int c = (m_sensorWidth - m_frameWidth) / 2;
  if (m_offsetX + c < 0) m_offsetX = -c;
  if (m_sensorWidth < c + m_offsetX + m_frameWidth) m_offsetX = m_sensorWidth - m_frameWidth - c;
  OnWindowChanged();
}

void CFrameGrabberCommon::SetFrameHeight(int value) {
  m_frameHeight = std::min(value, m_sensorHeight);
  const int c = (m_sensorHeight - m_frameHeight) / 2;
  if (m_offsetY + c < 0) m_offsetY = -c;
  if (m_sensorHeight < c + m_offsetY + m_frameHeight) m_offsetY = m_sensorHeight - m_frameHeight - c;
  OnWindowChanged();
}

int CFrameGrabberCommon::SetBinningX(int value) { return m_binningX = std::clamp(value, 1, 16); }
int CFrameGrabberCommon::SetBinningY(int value) { return m_binningY = std::clamp(value, 1, 16); }

void CFrameGrabberCommon::FitWindowToSensor() {
  m_frameWidth = std::min(m_frameWidth, m_sensorWidth);
  m_frameHeight = std::min(m_frameHeight, m_sensorHeight);
  SetOffsetX(m_offsetX);
  SetOffsetY(m_offsetY);
}
