/*
 * Converts between attenuation in percent and servo position, and keeps for each track the servo
 * value to go to when that track is switched on. WriteAttenuation clamps and converts,
 * WritePosition moves the servo or only stores the value, and SetOnOff later sends the stored
 * value or the off value. All tracks share one servo, so switching one off moves it for the others
 * too. Init has to find the servo and load the curve first, and AfterCalibration derives the off
 * value from that calibration.
 */
#include "hardware/light/AttenuatorServo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "hardware/light/LaserOle.h"
#include "hardware/light/ServoOle.h"

namespace yrel::hardware {

CAttenuatorServo::CAttenuatorServo() : CAttenuatorChannelOle("CAttenuatorServo") {
  SetHardwareKind(kServoKind);
  // -1 marks a track that has no servo value yet.
  value_.fill(-1);
}

BOOL CAttenuatorServo::ReadFieldsData(const DeviceRecord& record) {
  ReadCommonFields(record, "Control Attenuation");
  std::string text;
  if (record.ReadText("Available Attenuator Channels.ID Available", text)) SetIdentity(text, Summary());
  ReadSharedFields(record, true);
  laserName_ = record.ReadText("Ketra Wavelength.ID Available", text) ? text : std::string();
  aomOff_ = record.ReadText("AOM Off", text) ? std::strtol(text.c_str(), nullptr, 10) : 0;
  return TRUE;
}

BOOL CAttenuatorServo::Init() {
  accessible_ = false;
  SetState(200);
  servo_ = CServoOle::Devices().Find(attenuationControl_);
  if (servo_) {
    LoadCurve();
    if (!IsLineCalibrated()) {
      char text[64];
      std::snprintf(text, sizeof text, "%dnm is not calibrated", wavelength_);
      ReportError(text);
    }
    // Track 0 is off at this point after construction or Reboot, so this stores the servo value
    // for zero percent and does not command a move.
    if (WriteAttenuation(0, 0.0, 0.0, 0)) {
      SetState(201);
      accessible_ = true;
    }
  } else {
    ReportErrorCode(227);
  }
  AfterCalibration();
  return accessible_ ? TRUE : FALSE;
}

// An uncalibrated line scales linearly over the servo's range: with a maximum position of 4000, 25
// percent gives 1000. A calibrated line inverts the curve if it is valid and uses the polynomial
// otherwise.
double CAttenuatorServo::PositionFor(double percent) {
  if (!IsLineCalibrated()) return servo_ ? servo_->ReadMaxPosition() * percent * 0.01 : 0.0;
  if (curve_.IsValid()) {
    double x = 0;
    if (curve_.GetX(percent, x)) return x;
    ReportError("Calibration Error");
    return 0.0;
  }
  return ControlFromPolynomial(percent);
}

double CAttenuatorServo::AttenuationFor(double p) {
  if (!IsLineCalibrated()) return servo_ && servo_->ReadMaxPosition() != 0 ? p / servo_->ReadMaxPosition() * 100 : 0.0;
  // Relies on position rising with attenuation: outside the positions of the two limits the limit
  // itself is the answer, so curve and polynomial are asked only between them.
  if (p < PositionFor(minAttenuation_)) return minAttenuation_;
  if (p > PositionFor(maxAttenuation_)) return maxAttenuation_;
  if (curve_.IsValid()) {
    double y = 0;
    if (curve_.GetY(p, y)) return y;
    ReportError("Calibration Error");
    return 0.0;
  }
  return AttenuationFromPolynomial(p);
}

bool CAttenuatorServo::WriteAttenuation(int track, double percent, double, int) {
  return WritePosition(track, PositionFor(Clamp(percent)));
}

bool CAttenuatorServo::WriteAttenuationWithIncr(int track, double percent, double increment, double) {
  if (std::fabs(increment) > 1e-10) ReportError("Do not send a Increment to Kaltor");
  return WriteAttenuation(track, percent, 0.0, 0);
}

bool CAttenuatorServo::WritePosition(int track, double p) {
  if (track < 0 || track >= kTracks) return false;
  bool result = true;
  if (servo_) {
    // Only a track that is on moves the servo. After a move the target reported by the servo is
    // kept, so switching the track off and on again returns to it.
    if (on_[size_t(track)]) {
      int target = 0;
      result = servo_->WritePosition(p) && servo_->ReadTargetValue(target);
      if (result) value_[size_t(track)] = target;
    } else {
      value_[size_t(track)] = servo_->lPositionToValue(p);
    }
  }
  SetTrackAttenuation(track, AttenuationFor(p));
  return result;
}

bool CAttenuatorServo::SetOnOff(int track, bool on) {
  if (track < 0 || track >= kTracks) return false;
  bool result = true;
  if (servo_) {
    // A track already on is not sent again, while switching off sends the off value even if the
    // track was off before.
    if (on && !on_[size_t(track)])
      result = servo_->WriteValue(value_[size_t(track)]);
    else if (!on)
      result = servo_->WriteValue(off_);
  }
  if (track != 4) lastOn_ = on;
  on_[size_t(track)] = on;
  if (on) {
    if (!laser_) laser_ = CLaserOle::Devices().Find(laserName_);
    if (laser_ && laser_->IsSimulated()) laser_->SelectMode(1);
  }
  return result;
}

bool CAttenuatorServo::IsOn() {
  return std::any_of(on_.begin(), on_.end(), [](bool on) { return on; });
}

double CAttenuatorServo::ReadPosition() {
  double p = -1000.0;
  if (servo_) servo_->ReadPosition(p);
  return servo_ ? p : -1000.0;
}

double CAttenuatorServo::MaxValue() { return servo_ ? servo_->ReadMaxPosition() : 0.0; }

// The off value is never below the servo minimum. With a closed position of 600, an aomOff_ of 3
// gives 600 / 3 = 200 and one of 50 gives 600 - 50 = 550; zero takes the minimum itself.
void CAttenuatorServo::AfterCalibration() {
  const int base = servo_ ? servo_->ReadMinValue() : 2;
  const int closed = int(PositionFor(0));
  if (aomOff_ == 0) {
    off_ = base;
  } else {
    const int t = aomOff_ < 10 ? closed / int(aomOff_) : closed - int(aomOff_);
    off_ = t > base ? t : base;
  }
}

double CAttenuatorServo::UpdateAttenuation() {
  if (!servo_) return 0.0;
  double p = 0;
  servo_->ReadPosition(p);
  double a = AttenuationFor(p);
  if (PositionFor(minAttenuation_) > p) a = minAttenuation_;
  if (PositionFor(maxAttenuation_) < p) a = maxAttenuation_;
  SetTrackAttenuation(1, a);
  // The on state of track 1 is inferred from the position read: an attenuation above the lower
  // limit counts as on.
  on_[1] = attenuation_[1] > minAttenuation_;
  int value = 0;
  if (servo_->ReadValue(value)) value_[1] = value;
  return attenuation_[1];
}

bool CAttenuatorServo::IsBusy() { return servo_ && servo_->IsBusy(); }

// Clears the on states before Init, whose first write would otherwise move the servo.
bool CAttenuatorServo::Reboot() {
  if (OpenSelection({{"Available Attenuator Channels.ID Available", Name()}}) > 0)
    if (const DeviceRecord* record = CurrentRecord()) ReadFieldsData(*record);
  CloseTable();
  lastOn_ = false;
  on_.fill(false);
  value_.fill(-1);
  laser_ = nullptr;
  return Init() != FALSE;
}

}  // namespace yrel::hardware
