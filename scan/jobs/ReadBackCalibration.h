#pragma once
// CReadBackCalibration: the calibration that turns the scanners' raw
// read-back values into positions (an offset and a factor per axis, kept
// in the registry), the measured path it fills, and its resampling.
//
// Owner: the engine, made on first use. Threads: the scan worker fills the
// path and resamples; the automation clients read and set the values; no
// lock of its own.
#include <cstdint>

#include "scan/jobs/ReadBackResampler.h"

class CReadBackCalibration : public CReadBackResampler {
 public:
  static constexpr const char* kSettingsPath = "Registry\\User\\Software\\Gorm Kvist Pelm GmbH\\Ketra\\";

  // Reads the four values, each limited to its range.
  CReadBackCalibration();

  double GetOffsetX() const { return m_offsetX; }
  double GetOffsetY() const { return m_offsetY; }
  double GetFactorX() const { return m_factorX; }
  double GetFactorY() const { return m_factorY; }
  // Stored as given and written with 1 (offsets) or 2 (factors) decimals;
  // the range holds only when they are read again.
  void SetOffsetX(double value);
  void SetOffsetY(double value);
  void SetFactorX(double value);
  void SetFactorY(double value);

  // The path from count raw pairs (Y word, then X word; the low 12 bits
  // count, centred on 2048). FALSE for a negative count, no input or no memory.
  BOOL ConvertSamples(const uint16_t* raw, int count, double scaleY, double scaleX);
  // The first positions into a buffer of length positions, the rest zeroed.
  BOOL CopyPositions(CReadBackPosition* buffer, int length) const;

 private:
  double m_offsetX = 0.0, m_offsetY = 0.0, m_factorX = 1.0, m_factorY = 1.0;
};
