/*
 * Switches the live displays and keeps the acquisition in step with them. Each enabling call
 * changes the accumulator's cells and then runs UpdateDisplayAcquisition, which starts the
 * acquisition while a display is on and otherwise stops it, unless a run or sequence still needs
 * it. The correlation kinds go through Finish, which also sets up the display correlator's
 * modules.
 */
#include "hardware/fcs/FcsLiveDisplay.h"

#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsDetectionPath.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/fcs/FcsMotion.h"
#include "hardware/fcs/FcsSequences.h"
#include "platform/base/SectionLock.h"

namespace yrel::hardware {

using Display = CFcsDisplayAccumulator::Display;

CFcsLiveDisplay::CFcsLiveDisplay(CFcsController& controller) : c_(controller) {
  InitializeCriticalSection(&countRateLock_);
}

CFcsLiveDisplay::~CFcsLiveDisplay() { DeleteCriticalSection(&countRateLock_); }

void CFcsLiveDisplay::ClearLatches() {
  latches_[0] = 0;
  latches_[1] = 0;
}

bool CFcsLiveDisplay::EnableCountRateDetection(long channel, bool enable) {
  platform::SectionLock lock(countRateLock_);
  if (channel == 0 || channel == 1) {
    // Already latched in this acquisition: the display is on.
    if (latches_[channel] && enable) return true;
    if (enable) ++latches_[channel];
  }
  bool started = true;
  if (accumulator_.IsOn(Display::CountRate, channel) != enable) {
    if (!accumulator_.SetOn(Display::CountRate, channel, enable))
      c_.Report("Unable to enable countrate display - Low on memory?");
    started = UpdateDisplayAcquisition();
  }
  // Drops the latches of both channels, so the next enable checks the display again instead of
  // returning early.
  if (!enable && !c_.Measurement().StartPending()) ClearLatches();
  return started;
}

bool CFcsLiveDisplay::Finish(bool cells, const char* message) {
  const bool configured = cells && accumulator_.ConfigureCorrelator();
  if (configured) return UpdateDisplayAcquisition();
  c_.Report(message);
  // Done after a failure too, because the cells may have changed; the caller still gets false.
  UpdateDisplayAcquisition();
  return false;
}

bool CFcsLiveDisplay::EnableCorrelationDisplay(long channel, bool enable) {
  if (accumulator_.IsOn(Display::Correlation, channel) == enable) return true;
  return Finish(accumulator_.SetOn(Display::Correlation, channel, enable),
                "Unable to enable correlation display - Low on memory?");
}

bool CFcsLiveDisplay::EnableCountsPerMoleculeDisplay(long channel, bool enable) {
  if (accumulator_.IsOn(Display::CountsPerMolecule, channel) == enable) return true;
  return Finish(accumulator_.SetOn(Display::CountsPerMolecule, channel, enable),
                "Unable to enable counts per molecule display - Low on memory?");
}

bool CFcsLiveDisplay::EnableCrossCorrelationDisplay(long a, long b, bool enable) {
  if (accumulator_.IsPairOn(a, b) == enable) return true;
  return Finish(accumulator_.SetPairOn(a, b, enable), "Unable to enable cross correlation display - Low on memory?");
}

bool CFcsLiveDisplay::UpdateDisplayAcquisition() {
  if (!c_.Motion().StartTemperatureMonitor()) return false;
  CFcsMeasurement& measurement = c_.Measurement();
  EnterCriticalSection(&c_.MainLock());
  // The detector channels follow the displays only while no run or sequence has claimed them.
  if (!measurement.RunActive() && !c_.Sequences().Active()) {
    c_.Detection().SetChannelInUse(0, accumulator_.UsesChannel(0));
    c_.Detection().SetChannelInUse(1, accumulator_.UsesChannel(1));
    c_.Detection().ApplyChannelFilterSets();
  }
  if (accumulator_.AnyOn()) {
    // Released before StartAcquisition, which may wait up to 10 s for an ending acquisition
    // thread, and that thread takes this lock on its way out.
    LeaveCriticalSection(&c_.MainLock());
    measurement.SetCountRateMode(true);
    if (!measurement.RunActive()) c_.Illumination().SetBleachActive(false);
    if (measurement.StartAcquisition(true)) return true;
    c_.Report("Unable to start FCS measure");
    return false;
  }
  const bool busy = measurement.RunActive() || c_.Sequences().Active();
  LeaveCriticalSection(&c_.MainLock());
  if (busy) return true;
  measurement.StopDisplayAcquisition();
  return true;
}

void CFcsLiveDisplay::SetCountRateAverageTime(double seconds) {
  platform::SectionLock lock(c_.MainLock());
  // One second is 2e7 / 800000 = 25 intervals; 0.03 s is 0.75 and is cut to 0. The range test
  // keeps the cast defined: negative, huge and NaN times also give 0.
  const double n = 2e7 * seconds / double(CFcsDisplayAccumulator::kIntervalTicks);
  accumulator_.SetAverageIntervals(n > 0 && n < 4e9 ? uint32_t(n) : 0);
}

}  // namespace yrel::hardware
