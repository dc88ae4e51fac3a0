#pragma once
// One detection channel of the automatic brightness and contrast run: its
// working photomultiplier gain, amplifier gain and offset with their
// limits, its target, and the step each scan pass takes from the range the
// channel's histogram covers. Gains stay within their limits after every
// step, so no voltage beyond the detector's range is ever sent; a camera
// channel's exposure likewise stays within the camera's range.
//
// Plain data and stateless functions; the worker owns the records.
#include <string>

#include "platform/base/WinTypes.h"

enum EAutoBcState : int {
  kAutoBcIdle = 0,         // not adjusted
  kAutoBcFinished = 1,
  kAutoBcGain = 2,         // adjusting the photomultiplier
  kAutoBcGainDone = 3,     // gain and offset next
  kAutoBcLastStep = 4,     // last gain and offset step
};

struct CAutoBcRecord {
  int state = kAutoBcIdle;
  bool backedOff = false;  // the last step lowered a saturated gain
  double gain = 0, gainMin = 0, gainMax = 0;  // the detector's voltage-to-gain unit
  double amplifierGain = 1, amplifierGainMin = 0, amplifierGainMax = 0;
  double amplifierOffset = 0, amplifierOffsetMin = 0, amplifierOffsetMax = 0;
  double level = 1;       // target of the histogram's upper end (0..1)
  double correction = 1;  // gain factor when the channel finishes
  std::string photomultiplier, amplifier;
  int track = 0, detector = 0, amplifierIndex = 0;
  int ratio = -1;  // ratio channel of a spectral (unmixing) channel
  double ratioFactor = 1, ratioOffset = 0;
  bool camera = false;  // a channel of a camera track: its exposure is adjusted
  double exposure = 0, exposureMin = 0, exposureMax = 0;  // seconds
};

// The occupied range of a histogram as fractions of its full range: a bin
// counts when it holds more than samples x 0.004 / bins, truncated, and at
// least one sample; low is always below high. FALSE for fewer than two
// bins or no samples.
BOOL HistogramRange(const DWORD* bins, int count, DWORD samples, double* low, double* high);

// One pass of a channel whose related channels span low .. high.
void StepAutoBcRecord(CAutoBcRecord& record, double low, double high, bool adjustAmplifierGain, bool spectral);

// One pass of a camera channel whose track's channels reach up to high:
// a bright enough image stretches the exposure to the full range, a dim one
// multiplies it by 25 (12-bit samples) or 5 until it passes 2 s or the
// camera's maximum. The exposure stays within the camera's limits.
void StepAutoBcExposure(CAutoBcRecord& record, double high, bool twelveBit);

// The exposure kept within the camera's limits.
void ClampAutoBcExposure(CAutoBcRecord& record);

// The gain kept within the detector's limits.
void ClampAutoBcGain(CAutoBcRecord& record);
