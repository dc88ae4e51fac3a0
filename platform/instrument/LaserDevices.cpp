// The lasers' devices on the CAN nodes: the argon laser's power output,
// tube current input and run relay, the mains relays of the helium-neon and
// diode lasers, the digital output of the laser warning light and the
// AOTF's scale and power relay.
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {

std::vector<CanDeviceEntry> LaserCanDevices() {
  using K = CanDeviceKind;
  return {
      {"DAC411", K::Dac, 'A', 50, "Power control of the argon laser", 12, 10.0, 0.1, 0.0, 10.0, 0, 4095},
      // Reads 1 V, the tube current of 10 A of a running argon tube.
      {"ADCLaser", K::Adc, 'A', 51, "Tube current of the argon laser", 12, 10.0, 0.0, 0.0, 10.0, 0, 4095, 410},
      {"REL9", K::Relay, 'H', 3, "Run relay of the argon laser", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
      {"HeNeMains", K::Relay, 'H', 4, "Mains relay of the helium-neon laser", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, "off"},
      {"DiodeMains", K::Relay, 'H', 5, "Mains relay of the diode laser", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, "off"},
      {"REG100", K::Dio, 'A', 52, "Laser warning light", 0, 0, 0, 0, 0, 0, 1},
      // The AOTF's amplitude scale (the values go to the electronics unit) and its power relay.
      {"AOTFDac", K::Dac, 'A', 53, "Amplitude scale of the AOTF channels", 12, 10.0, 0.0, 0.0, 10.0, 0, 4095},
      {"AOTFPower", K::Relay, 'H', 6, "Power relay of the AOTF", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, "off"},
  };
}

std::vector<CanDeviceEntry> LineChoiceCanDevices() {
  using K = CanDeviceKind;
  return {{"HeNe633Mains", K::Relay, 'H', 7, "Mains relay of the red helium-neon laser", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
           "off"}};
}

}  // namespace yrel::instrument
