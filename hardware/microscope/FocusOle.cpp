/*
 * Binds an automation object to the focus device for the device's lifetime and, when the position
 * correction changes, drives the focus back to the corrected position it remembered at init.
 */
#include "hardware/microscope/FocusOle.h"

#include <cmath>

#include "hardware/microscope/FocusDispatch.h"

namespace yrel::hardware {

CFocusOle::CFocusOle(std::string className) : CFocusColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<FocusDispatch>(this);
}

CFocusOle::~CFocusOle() { DropBoundDispatch(dispatch_); }

IDispatch* CFocusOle::GetDispatch() const { return dispatch_; }

NamedDevices<CFocusOle>& CFocusOle::Devices() {
  static NamedDevices<CFocusOle>* devices = new NamedDevices<CFocusOle>();
  return *devices;
}

bool CFocusOle::CorrectFocusPosition(double correction, bool init) {
  if (init) {
    correction_ = correction;
    Update();
    rememberedCorrected_ = ReadPosition(true);
    return true;
  }
  const double position = ReadPosition(true);
  // A change smaller than one step is ignored and the old correction stays. Otherwise the position
  // read before the change decides: 1060 against a remembered 1000 is 60 um apart, over the 50
  // allowed, so no move is made.
  if (ReadStep() > std::abs(correction_ - correction)) return true;
  correction_ = correction;
  if (std::abs(position - rememberedCorrected_) > kCorrectionDrift) {
    ReportError("Focus correction not initialized");
    return false;
  }
  return MoveToPosCorr(rememberedCorrected_);
}

}  // namespace yrel::hardware
