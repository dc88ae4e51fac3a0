/*
 * Converts z positions to DAC counts and sends them to the electronics unit found by Init. dac_
 * holds the last count set and is the base for relative moves and position queries, so it changes
 * only after a successful send or in simulation.
 */
#include "hardware/microscope/CmdZfin200.h"

#include <algorithm>

#include "platform/base/Clock.h"

namespace yrel::hardware {

bool CCmdZfin200::Init(long, long) {
  // The whole DAC span is usable whatever the record's linear range says.
  dacMin_ = 0;
  dacMax_ = kFullScale;
  accessible_ = false;
  if (dsp_) dsp_->Release();
  dsp_ = FindUnit();
  if (!dsp_) {
    ReportError("No DSP found");
    return false;
  }
  if (!simulated_) accessible_ = true;
  return true;
}

bool CCmdZfin200::MoveZfin(long position) {
  long dac = kMiddle - position;
  if (dac == dac_) return true;
  const long wanted = dac;
  dac = std::clamp(dac, dacMin_, dacMax_);
  // A position out of range still moves to the end of the span but returns false: 3000 asks for
  // count -953 and goes to 0.
  const bool clamped = dac != wanted;
  if (simulated_) {
    dac_ = dac;
    return !clamped;
  }
  if (!dsp_) return false;
  // Count 4000 is sent as 4010, then 4000; at 4095 there is no room above, so one send is enough.
  const long pre = std::min(dac + kApproach, kFullScale);
  if (pre != dac) {
    if (FAILED(dsp_->SetZfinPosition(LONG(pre)))) return false;
    Sleep(10);
  }
  if (FAILED(dsp_->SetZfinPosition(LONG(dac)))) return false;
  dac_ = dac;
  return !clamped;
}

bool CCmdZfin200::MoveZfinRel(long difference) { return MoveZfin(GetZfinPosition() + difference); }

double CCmdZfin200::GetZfinStep(bool zoom) { return zoom ? double(zoom_) / kFullScale : 1.0; }

bool CCmdZfin200::SetZoomValue(long zoom) {
  zoom_ = std::clamp(zoom, 1L, kFullScale);
  if (!dsp_) return false;
  if (simulated_) return true;
  return SUCCEEDED(dsp_->SetScanZoom(2, LONG(zoom_)));
}

bool CCmdZfin200::SetConfigration(double range, double acceleration, double retardation) {
  // Takes its own reference to the unit and releases it again, leaving dsp_ as it is.
  IYrelDsp* unit = FindUnit();
  if (!unit) return false;
  const bool ok = simulated_ || SUCCEEDED(unit->SetZfinSpecific(FLOAT(range), FLOAT(acceleration), FLOAT(retardation)));
  unit->Release();
  return ok;
}

}  // namespace yrel::hardware
