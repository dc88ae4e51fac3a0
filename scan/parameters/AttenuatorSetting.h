#pragma once
// CAttenuatorSetting: one laser attenuator of a track or a bleach; the
// transmissions are fractions 0..1 (first and last for the stack brightness
// correction). Plain value, copied by bytes.
struct CAttenuatorSetting {
  int AttenuatorOn = 0;
  double AttenuatorTransmission = 0.1;
  double AttenuatorTransmissionFirst = 0.1;
  double AttenuatorTransmissionLast = 0.1;

  void Unset() {
    AttenuatorOn = -10000;
    AttenuatorTransmission = -1.0;
    AttenuatorTransmissionFirst = -1.0;
    AttenuatorTransmissionLast = -1.0;
  }
};
