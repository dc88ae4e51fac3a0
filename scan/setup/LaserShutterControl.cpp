/*
 * Works out for each shutter whether a laser line behind it is needed and sends the switch when
 * that differs from the last state sent. The scanning and bleaching setters store their flag and
 * run the same update under the lock; Wanted combines the flags with the parameter set and the
 * hardware model. Attach must succeed first, as the setters and UpdateShutters return false
 * without a lock.
 */
#include "scan/setup/LaserShutterControl.h"

#include <cmath>

#include "platform/base/SectionLock.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"

// Attaches once; the pointers are kept but not owned, so their objects must outlive the use of
// this one. With sent_ empty, the first update sends closed states too.
bool CLaserShutterControl::Attach(const CScanParameterSet* set, CHardwareAccess* access,
                                  const CScanHardwareModel* model, CRITICAL_SECTION* lock) {
  if (set_ || !set || !access || !model || !lock) return false;
  set_ = set;
  access_ = access;
  model_ = model;
  lock_ = lock;
  sent_.clear();
  return true;
}

// The flag keeps its new value even when the update fails, so a later UpdateShutters still works
// towards it.
bool CLaserShutterControl::SetScanning(bool scanning) {
  if (!lock_) return false;
  yrel::platform::SectionLock held(*lock_);
  scanning_ = scanning;
  return UpdateLocked();
}

bool CLaserShutterControl::SetBleaching(bool bleaching) {
  if (!lock_) return false;
  yrel::platform::SectionLock held(*lock_);
  bleaching_ = bleaching;
  return UpdateLocked();
}

bool CLaserShutterControl::UpdateShutters() {
  if (!lock_) return false;
  yrel::platform::SectionLock held(*lock_);
  return UpdateLocked();
}

void CLaserShutterControl::ClearShutterState() { sent_.clear(); }

bool CLaserShutterControl::Wanted(int shutter) const {
  if (!scanning_ && !bleaching_) return false;
  const CScanParameterSet& set = *set_;
  // A bleach that waits for nothing keeps no shutter open while scanning.
  const bool bleachAttenuators =
      bleaching_ || !(set.GetBleachStartEvent(0) == eTimeSeriesNone && set.GetBleachTriggerIn(0) <= 0);
  // An attenuator counts for this shutter when a laser behind the shutter has a line at the
  // attenuator's wavelength. The 1e-9 tolerance is there because the two values are floating
  // point.
  for (int j = 0; j < model_->GetNumberAttenuators(); ++j) {
    bool behind = false;
    for (int laser = 0; laser < model_->GetNumberLasers() && !behind; ++laser) {
      if (model_->GetShutterFromLaser(laser) != shutter) continue;
      for (int line = 0; line < model_->GetNumberLaserWavelengths(laser); ++line)
        if (std::fabs(model_->GetLaserWavelength(laser, line) - model_->GetAttenuatorWavelength(j)) < 1e-9)
          behind = true;
    }
    if (!behind) continue;
    if (bleachAttenuators)
      for (int k = 0; k < set.GetBleachCount(); ++k)
        if (set.GetBleachAttenuatorOn(k, j)) return true;
    if (scanning_)
      for (int k = 0; k < set.GetTrackCount(); ++k)
        if (set.IsTrackUsed(k) && set.GetAttenuatorOn(k, j)) return true;
  }
  return false;
}

// Call with the lock held. A failure ends the loop: shutters already switched stay recorded, the
// later ones wait for the next update.
bool CLaserShutterControl::UpdateLocked() {
  if (!set_ || !access_ || !model_) return false;
  for (int s = 0; s < model_->GetNumberShutters(); ++s) {
    CSafeString name;
    if (!model_->GetShutterName(s, name)) continue;
    const int wanted = Wanted(s) ? 1 : 0;
    if (s < int(sent_.size()) && sent_[size_t(s)] == wanted) continue;
    try {
      if (!access_->ControlSwitch(name, wanted)) return false;
    } catch (const CHardwareComError&) {
      return false;  // the shutter's state stays as last sent
    }
    // Skipped shutters are filled with -1, which equals neither 0 nor 1, so they still get sent.
    // If shutter 2 is the first recorded, as open, sent_ becomes -1, -1, 1.
    if (s >= int(sent_.size())) sent_.resize(size_t(s) + 1, -1);
    sent_[size_t(s)] = wanted;
  }
  return true;
}
