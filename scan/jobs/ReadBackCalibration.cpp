/*
 * Converts raw scanner read-back words into positions with an offset and a factor per axis. The
 * constructor loads the four values from the registry, and each setter updates the member and
 * writes it back at once. Conversion fills the path held by the base class, whose resampling table
 * is thereby outdated.
 */
#include "scan/jobs/ReadBackCalibration.h"

#include <algorithm>
#include <cstring>

#include "dataserver/foundation/RegistryPath.h"

namespace {
constexpr const char* kOffsetX = "ReadBackOffsetX";
constexpr const char* kOffsetY = "ReadBackOffsetY";
constexpr const char* kFactorX = "ReadBackFactorX";
constexpr const char* kFactorY = "ReadBackFactorY";
constexpr double kOffsetLimit = 10000.0;
constexpr double kFactorMinimum = 0.01, kFactorMaximum = 100.0;

CRegistryPath Settings() {
  CRegistryPath settings;
  settings.SetBasePath(CReadBackCalibration::kSettingsPath);
  return settings;
}
}  // namespace

CReadBackCalibration::CReadBackCalibration() {
  const CRegistryPath settings = Settings();
  // The key is made on first use, so the values have their place.
  if (HKEY key = settings.OpenKey(nullptr)) RegCloseKey(key);
  // The defaults, offset 0 and factor 1, leave the centred sample values unchanged.
  m_offsetX = settings.ReadDouble(nullptr, kOffsetX, 0.0, -kOffsetLimit, kOffsetLimit);
  m_offsetY = settings.ReadDouble(nullptr, kOffsetY, 0.0, -kOffsetLimit, kOffsetLimit);
  m_factorX = settings.ReadDouble(nullptr, kFactorX, 1.0, kFactorMinimum, kFactorMaximum);
  m_factorY = settings.ReadDouble(nullptr, kFactorY, 1.0, kFactorMinimum, kFactorMaximum);
}

void CReadBackCalibration::SetOffsetX(double value) {
  m_offsetX = value;
  Settings().WriteDouble(nullptr, kOffsetX, value, 1);
}
void CReadBackCalibration::SetOffsetY(double value) {
  m_offsetY = value;
  Settings().WriteDouble(nullptr, kOffsetY, value, 1);
}
void CReadBackCalibration::SetFactorX(double value) {
  m_factorX = value;
  Settings().WriteDouble(nullptr, kFactorX, value, 2);
}
void CReadBackCalibration::SetFactorY(double value) {
  m_factorY = value;
  Settings().WriteDouble(nullptr, kFactorY, value, 2);
}

BOOL CReadBackCalibration::ConvertSamples(const uint16_t* raw, int count, double scaleY, double scaleX) {
  // SizePath comes last, so a bad argument leaves the existing path untouched. It also marks the
  // path as changed, without which the next resampling would use a table built for the old
  // positions.
  if (count < 0 || !raw || !SizePath(count)) return FALSE;
  CReadBackPosition* path = Path();
  for (int k = 0; k < count; ++k) {
    // A raw word of 2148 becomes 100; with offset 5, factor 2 and scale 0.5 the position is 0.5 *
    // (5 + 200) = 102.5. The offset is therefore in raw units and is scaled too.
    const int y = int(raw[2 * k] & 0xFFF) - 2048, x = int(raw[2 * k + 1] & 0xFFF) - 2048;
    path[k].y = float(scaleY * (m_offsetY + m_factorY * y));
    path[k].x = float(scaleX * (m_offsetX + m_factorX * x));
  }
  return TRUE;
}

BOOL CReadBackCalibration::CopyPositions(CReadBackPosition* buffer, int length) const {
  if (length < 0 || !buffer) return FALSE;
  const int copied = std::min(GetPositionCount(), length);
  if (copied > 0) std::memcpy(buffer, Path(), sizeof(CReadBackPosition) * size_t(copied));
  // Three positions in a buffer of five leave the last two zeroed; an empty path zeroes the whole
  // buffer.
  std::memset(buffer + copied, 0, sizeof(CReadBackPosition) * size_t(length - copied));
  return TRUE;
}
