/*
 * Holds the simulated instrument's hardware as constant tables, one per kind of part, for code
 * that lists or looks up devices. A table is a function-local static, built on the first call and
 * returned by reference, so no start-up order is needed and pointers into it stay valid until the
 * program ends. The tables refer to each other by plain text and node letters: a filter row names
 * its wheel, a detector names its DAC, a flap switch names its servo. A rename therefore has to be
 * made on both sides. The parts of the spectral and non-descanned detectors stand in lists of
 * their own.
 */
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {

// The letter is the key that rows of the other tables use to name their node, so it must be unique
// here and across NddCanNodes. CanNodeOf turns it back into the full record; 'O', for example,
// gives CANO, the bus of the stage and the FCS wheels.
const std::vector<CanNodeEntry>& CanNodes() {
  static const std::vector<CanNodeEntry> nodes = {
      {"CAN1", 'A', "PAYREL DET 1.20", "CAN node of the detection electronics"},
      {"CAN2", 'V', "PVYREL VID 1.05", "CAN node of the video switches"},
      {"CANH", 'H', "PHLV STAND 3.10", "CAN node of the microscope stand"},
      {"CANI", 'I', "PIYREL KQV 2.00", "CAN node of the scan unit"},
      {"CANO", 'O', "POYREL STAGE 1.10", "CAN bus of the motorised devices"},
      {"CANL", 'L', "PLYREL LAMP 1.00", "CAN node of the arc lamp's supply"},
  };
  return nodes;
}

// The lamp sits behind node 'L', the CANL record of CanNodes. That same node also carries the
// second non-descanned detector chain.
const std::vector<LampEntry>& Lamps() {
  static const std::vector<LampEntry> lamps = {
      {"HBO", "Brivolt2", 'L', 120, true, "Mercury arc lamp of the reflected light"},
  };
  return lamps;
}

// The drive shares node 'A' with the detection electronics, although it belongs to the stand by
// its description.
const std::vector<FocusDriveEntry>& FocusDrives() {
  static const std::vector<FocusDriveEntry> drives = {
      {"Focus", "Focus", 'A', "Focus drive of the stand", 0.05, 100.0, 20.0},
  };
  return drives;
}

// The stage's letter 'O' leads to CANO, the bus that the FCS unit's wheels, shutters and step DAC
// also use.
const std::vector<StageEntry>& Stages() {
  static const std::vector<StageEntry> stages = {
      {"Stage", 'O', "Motorised XY stage", 0.1},
  };
  return stages;
}

// Both sensors are on node 'A'. The first row leaves out the closing flag and so takes the type's
// default, while the FCS sensor sets it to false explicitly.
const std::vector<TemperatureNodeEntry>& TemperatureNodes() {
  static const std::vector<TemperatureNodeEntry> sensors = {
      {"APD Temperature", 'A', 3, 71, "Temperature of the photon counting detector"},
      {"FCS Temperature Sensor", 'A', 6, 71, "Temperature of the FCS detectors", false},
  };
  return sensors;
}

// A servo's position is a linear map of its raw value: offset plus factor times value. The
// collimator has offset -10.0 and factor 0.01, so raw 0 gives -10.0, raw 1000 gives 0.0 and raw
// 2000 gives 10.0. The physical limits in a row must agree with its raw limits under this map, so
// change them together.
const std::vector<ServoEntry>& Servos() {
  // The table is joined inside an initialiser so that it can be const afterwards. No element is
  // added or moved later, which keeps references to single servos valid.
  static const std::vector<ServoEntry> servos = [] {
    std::vector<ServoEntry> all = {
      {"Servo1", "ServoF", 'H', 1, 0, 1000, 500, 0.0, 0.01, 0.0, 10.0, 5, 3000, true, 1000.0,
       "Field stop of the stand"},
      {"Servo2", "ServoF", 'H', 2, 0, 1000, 0, 0.0, 0.01, 0.0, 10.0, 0, 3000, false, 1000.0,
       "Aperture stop of the stand"},
      {"FlapServo", "ServoF", 'H', 3, 0, 100, 0, 0.0, 1.0, 0.0, 100.0, 0, 2000, false, 1000.0,
       "Drive of the fluorescence flap"},
      {"LFB1", "ServoF", 'H', 4, 0, 1000, 1000, 0.0, 0.01, 0.0, 10.0, 0, 3000, true, 1000.0,
       "Field stop of the reflected light"},
      {"CollimatorDrive", "ServoKQV", 'I', 9, 0, 2000, 1000, -10.0, 0.01, -10.0, 10.0, 0, 4000, false, 2000.0,
       "Collimator lens drive of the scan unit"},
    };
    // The pinhole and FCS servos follow the fixed ones in the same table. Both functions run while
    // this static is still being initialised, so neither may call Servos: entering the
    // initialisation again from the same thread is undefined behaviour.
    for (const ServoEntry& servo : PinholeServos()) all.push_back(servo);
    for (const ServoEntry& servo : FcsServos()) all.push_back(servo);
    return all;
  }();
  return servos;
}

// After the node letter come the number on the node and the count of positions. The count limits
// the positions Filters may use: FCS_EF2 has 10 and its last filter sits at 9. The numbers are not
// unique on a node across tables, since 'H' 4 is both HT here and LFB1 in Servos, so a lookup
// needs the kind of device as well.
const std::vector<RevolverEntry>& Revolvers() {
  static const std::vector<RevolverEntry> revolvers = {
      {"HT", 'H', 4, 8, 1, false, "Main beam splitter turret"},
      {"EF1", 'H', 5, 8, 1, true, "Emission filter wheel"},
      {"Tubelens", 'H', 6, 2, 1, false, "Tube lens changer"},
      // The stand's splitters towards the eyepiece and the TV port, each with mirror positions.
      {"Eyepiece Splitter", 'H', 11, 4, 1, false, "Splitter turret towards the eyepiece"},
      {"TV Splitter", 'H', 12, 4, 1, false, "Splitter turret towards the TV port"},
      {"FW2", 'H', 13, 6, 1, false, "Reflector turret of the reflected light"},
      // The FCS unit's wheels: the detectors' emission filters, its beam
      // splitter and the two additional attenuation wheels.
      {"FCS_EF1", 'O', 1, 8, 1, false, "Emission filters of FCS detector 1"},
      {"FCS_EF2", 'O', 2, 10, 1, false, "Emission filters of FCS detector 2"},
      {"FCS_MBS1", 'O', 3, 4, 1, false, "Beam splitters of the FCS unit"},
      // The splitters the FCS display server describes the unit by: the main
      // one before the detectors and the dichroic one between them.
      {"FCS_MBS", 'O', 6, 8, 1, false, "Main beam splitter of the FCS unit"},
      {"FCS_DBS", 'O', 7, 6, 1, false, "Dichroic splitter between the FCS detectors"},
      {"AF1", 'O', 4, 5, 1, false, "Additional attenuation wheel of the blue lines"},
      {"AF2", 'O', 5, 4, 1, false, "Additional attenuation wheel of the green and red lines"},
  };
  return revolvers;
}

// Objectives are kept apart from the filter wheels, and no row of Filters names this revolver. Its
// six positions match the six wheel factors, parfocal values and parfocal signs in
// FirmwareParameters, so a change in the count touches those rows too.
const std::vector<RevolverEntry>& ObjectiveRevolvers() {
  static const std::vector<RevolverEntry> revolvers = {
      {"OBJREV", 'H', 1, 6, 1, false, "Objective revolver of the stand"},
  };
  return revolvers;
}

// The first column must equal a name in Revolvers. Next come the filter's running number on that
// wheel and the position it occupies, which differ where positions are left free: LP 560 on
// FCS_EF1 is filter 2 at position 3. The wavelengths follow, with 0 where none applies, so LP 560
// has just a lower edge and KP 685 just an upper one. The factor after them goes from 0.0 for a
// mirror or black plate to 1.0 for an open position; NF 10% has 0.1.
const std::vector<FilterEntry>& Filters() {
  // A filter that is fitted on two FCS wheels repeats its closing number, as BP 505-530 does with
  // 490101, but its place differs: position 1 on FCS_EF1 and position 3 on FCS_EF2. A position is
  // therefore meaningful just together with its wheel.
  static const std::vector<FilterEntry> filters = {
      {"HT", "HFT 488/543/633", 1, 1, 543, 488, 633, 0.9, "HFT", "460301"},
      {"HT", "HFT 405", 2, 3, 0, 405, 0, 0.9, "HFT UV", "460302"},
      {"HT", "Mirror", 3, 5, 0, 0, 0, 0.0, "", "460303"},
      {"HT", "Plate", 4, 7, 0, 0, 0, 0.3, "", "460304"},
      {"EF1", "BP 500-550", 1, 1, 525, 500, 550, 0.85, "BP", "470101"},
      {"EF1", "LP 560", 2, 3, 0, 560, 0, 0.9, "LP", "470102"},
      {"EF1", "KP 685", 3, 5, 0, 0, 685, 0.9, "KP", "470103"},
      {"EF1", "NF 10%", 4, 7, 0, 0, 0, 0.1, "NF", "470104"},
      {"Eyepiece Splitter", "None", 1, 1, 0, 0, 0, 1.0, "", "460401"},
      {"Eyepiece Splitter", "Mirror", 2, 2, 0, 0, 0, 0.0, "", "460402"},
      {"Eyepiece Splitter", "NFT 545", 3, 3, 0, 545, 0, 0.9, "NFT", "460403"},
      {"Eyepiece Splitter", "Plate", 4, 4, 0, 0, 0, 0.3, "", "460404"},
      {"TV Splitter", "Mirror", 1, 1, 0, 0, 0, 0.0, "", "460411"},
      {"TV Splitter", "NFT 635", 2, 2, 0, 635, 0, 0.9, "NFT", "460412"},
      {"TV Splitter", "Mirror 50%", 3, 3, 0, 0, 0, 0.5, "", "460413"},
      {"TV Splitter", "None", 4, 4, 0, 0, 0, 1.0, "", "460414"},
      {"Tubelens", "Lens 1x", 1, 1, 0, 0, 0, 1.0, "", "480001"},
      {"Tubelens", "Lens KQV", 2, 2, 0, 0, 0, 1.0, "", "480002"},
      {"FW2", "Reflector FITC", 1, 1, 520, 450, 590, 0.8, "BP", "481001"},
      {"FW2", "Reflector Rhodamine", 2, 2, 600, 546, 650, 0.8, "BP", "481002"},
      {"FW2", "Reflector DAPI", 3, 3, 460, 365, 500, 0.7, "BP", "481003"},
      // The wheels of the FCS detectors hold their filters at every other
      // position, so a detector is blocked between them.
      {"FCS_EF1", "BP 505-530", 1, 1, 517, 505, 530, 0.85, "BP", "490101"},
      {"FCS_EF1", "LP 560", 2, 3, 0, 560, 0, 0.9, "LP", "490102"},
      {"FCS_EF1", "BP 530-600", 3, 5, 565, 530, 600, 0.85, "BP", "490103"},
      {"FCS_EF1", "LP 650", 4, 7, 0, 650, 0, 0.9, "LP", "490104"},
      {"FCS_EF2", "LP 650", 1, 1, 0, 650, 0, 0.9, "LP", "490104"},
      {"FCS_EF2", "BP 505-530", 2, 3, 517, 505, 530, 0.85, "BP", "490101"},
      {"FCS_EF2", "LP 560", 3, 5, 0, 560, 0, 0.9, "LP", "490102"},
      {"FCS_EF2", "BP 530-600", 4, 7, 565, 530, 600, 0.85, "BP", "490103"},
      {"FCS_EF2", "BP 505-550", 5, 9, 527, 505, 550, 0.85, "BP", "490105"},
      {"FCS_MBS1", "HFT 488/543", 1, 1, 0, 488, 543, 0.9, "HFT", "490201"},
      {"FCS_MBS1", "HFT 488/633", 2, 3, 0, 488, 633, 0.9, "HFT", "490202"},
      {"FCS_MBS", "HFT 488/543", 1, 1, 0, 488, 543, 0.9, "HFT", "490201"},
      {"FCS_MBS", "HFT 488/633", 2, 2, 0, 488, 633, 0.9, "HFT", "490202"},
      // The splitters of the demonstration methods' beam paths.
      {"FCS_MBS", "MBS 458", 3, 3, 0, 458, 0, 0.9, "HFT", "490205"},
      {"FCS_MBS", "MBS 488", 4, 4, 0, 488, 0, 0.9, "HFT", "490206"},
      {"FCS_MBS", "MBS 514", 5, 5, 0, 514, 0, 0.9, "HFT", "490207"},
      {"FCS_MBS", "MBS 633", 6, 6, 0, 633, 0, 0.9, "HFT", "490208"},
      {"FCS_MBS", "MBS 488/633", 7, 7, 0, 488, 633, 0.9, "HFT", "490209"},
      {"FCS_DBS", "NFT 545", 1, 1, 0, 545, 0, 0.9, "NFT", "490203"},
      {"FCS_DBS", "NFT 635", 2, 2, 0, 635, 0, 0.9, "NFT", "490204"},
      {"FCS_DBS", "Mirror", 3, 3, 0, 0, 0, 0.0, "", "490210"},
      {"FCS_DBS", "Plate", 4, 4, 0, 0, 0, 0.3, "", "490211"},
      {"FCS_DBS", "DBS 635", 5, 5, 0, 635, 0, 0.9, "NFT", "490212"},
      // The additional wheels: open, closed, and a grey filter per blue line.
      {"AF1", "None", 1, 1, 0, 0, 0, 1.0, "", "490301"},
      {"AF1", "Black plate", 2, 2, 0, 0, 0, 0.0, "", "490302"},
      {"AF1", "ND 457", 3, 3, 457, 450, 465, 0.1, "NF", "490303"},
      {"AF1", "ND 488", 4, 4, 488, 480, 495, 0.1, "NF", "490304"},
      {"AF1", "ND 514", 5, 5, 514, 505, 520, 0.1, "NF", "490305"},
      {"AF2", "None", 1, 1, 0, 0, 0, 1.0, "", "490311"},
      {"AF2", "Black plate", 2, 2, 0, 0, 0, 0.0, "", "490312"},
      {"AF2", "Black plate 1", 3, 3, 0, 0, 0, 0.0, "", "490313"},
      {"AF2", "Black plate 2", 4, 4, 0, 0, 0, 0.0, "", "490314"},
  };
  return filters;
}

// The sliders of the stand, its lamp shutter, the scan unit's shutter and
// the main shutter on the laser's mains relay.
const std::vector<ShutterEntry>& Shutters() {
  // The numbers on node 'H' continue those of the revolvers: 7 to 10 and 14 here, 4 to 6 and 11 to
  // 13 there. Main Shutter names the relay ArgonMains from CanDevices in place of a CAN node and
  // has letter 0. CanNodeOf finds no node for 0 and returns null, so code that resolves shutters
  // by letter has to treat this row separately.
  static const std::vector<ShutterEntry> shutters = {
      {"Tubus Slider", "Slider", "CANH", 'H', 7, 2, 1, 2, 1, true, "Tube slider of the stand"},
      {"Vis Slider", "Slider", "CANH", 'H', 8, 2, 1, 2, 2, true, "Visual observation slider"},
      {"Side Port Slider", "Slider", "CANH", 'H', 9, 3, 1, 2, 1, true, "Side port slider"},
      {"HAL Shutter", "FL Mode", "CANH", 'H', 10, 2, 1, 2, 1, false, "Shutter of the halogen lamp"},
      {"Shutter Auflicht", "Shutter", "CANH", 'H', 14, 2, 1, 2, 2, false, "Shutter of the reflected light"},
      {"KQV Shutter", "Shutter", "CANI", 'I', 3, 2, 1, 2, 2, false, "Laser shutter of the scan unit"},
      {"Main Shutter", "Switch", "ArgonMains", 0, 0, 2, 1, 2, 2, false, "Main shutter"},
  };
  return shutters;
}

// The flap has no CAN address of its own. It works through FlapServo in Servos, and its two
// values, 100 and 0, are the ends of that servo's raw range, so a narrower servo range would put
// one of them out of reach.
const std::vector<ServoSwitchEntry>& ServoSwitches() {
  static const std::vector<ServoSwitchEntry> switches = {
      {"FluorescenceFlap", "FlapServo", 100, 0, "off", "Flap in the fluorescence light path"},
  };
  return switches;
}

// Each row gives a parameter's address on node 'H' as a module number and two further numbers,
// then its number format and limits. The objective rows are regular: the middle number is 6 for
// wheel factors, 7 for parfocal values and 8 for signs, and the last one is the objective
// position. Parfocal Value 3 is thus 1, 7, 3. The values run from 0 to 5000, so a correction's
// direction has to come from the matching sign row.
const std::vector<FirmwareParameterEntry>& FirmwareParameters() {
  static const std::vector<FirmwareParameterEntry> parameters = {
      {"Parfocal Enable Flag", "Firmware Parameter Stativ", 'H', 1, 2, 5, 10, 3, 0, 1, 1, 0, 1, false,
       "Parfocality of the objectives"},
      {"Line Frequency", "Firmware Parameter Stativ", 'H', 2, 1, 7, 10, 0, 100, 2000, 1000, 100, 2000, false,
       "Mains frequency of the lamp supply"},
      {"Offset Servo 1", "Firmware Parameter Stativ", 'H', 1, 3, 1, 16, 4, -2000, 2000, 0, 0, 0xFFFF, false,
       "Zero offset of servo 1"},
      // The stand's light manager (2 on, 1 off): reached without a module.
      {"Lightmanager", "", 'H', -1, 64, 6, 16, 2, 1, 2, 2, 1, 2, false, "Light manager of the stand"},
      {"Kaltor Line Shift", "Firmware Parameter Kaltor", 'H', 3, 4, 2, 16, 4, 0, 0xFFFF, 12, 0, 0xFFFF, true,
       "Line shift of the scan unit"},
      // The objective revolver's focus knob factors and parfocal corrections.
      {"Wheel Factor 1", "Firmware Parameter Stativ", 'H', 1, 6, 1, 10, 0, 1, 99, 10, 1, 99, false,
       "Focus knob factor at objective position 1"},
      {"Wheel Factor 2", "Firmware Parameter Stativ", 'H', 1, 6, 2, 10, 0, 1, 99, 10, 1, 99, false,
       "Focus knob factor at objective position 2"},
      {"Wheel Factor 3", "Firmware Parameter Stativ", 'H', 1, 6, 3, 10, 0, 1, 99, 10, 1, 99, false,
       "Focus knob factor at objective position 3"},
      {"Wheel Factor 4", "Firmware Parameter Stativ", 'H', 1, 6, 4, 10, 0, 1, 99, 10, 1, 99, false,
       "Focus knob factor at objective position 4"},
      {"Wheel Factor 5", "Firmware Parameter Stativ", 'H', 1, 6, 5, 10, 0, 1, 99, 10, 1, 99, false,
       "Focus knob factor at objective position 5"},
      {"Wheel Factor 6", "Firmware Parameter Stativ", 'H', 1, 6, 6, 10, 0, 1, 99, 10, 1, 99, false,
       "Focus knob factor at objective position 6"},
      {"Parfocal Value 1", "Firmware Parameter Stativ", 'H', 1, 7, 1, 10, 0, 0, 5000, 0, 0, 5000, false,
       "Parfocal correction at objective position 1"},
      {"Parfocal Value 2", "Firmware Parameter Stativ", 'H', 1, 7, 2, 10, 0, 0, 5000, 0, 0, 5000, false,
       "Parfocal correction at objective position 2"},
      {"Parfocal Value 3", "Firmware Parameter Stativ", 'H', 1, 7, 3, 10, 0, 0, 5000, 0, 0, 5000, false,
       "Parfocal correction at objective position 3"},
      {"Parfocal Value 4", "Firmware Parameter Stativ", 'H', 1, 7, 4, 10, 0, 0, 5000, 0, 0, 5000, false,
       "Parfocal correction at objective position 4"},
      {"Parfocal Value 5", "Firmware Parameter Stativ", 'H', 1, 7, 5, 10, 0, 0, 5000, 0, 0, 5000, false,
       "Parfocal correction at objective position 5"},
      {"Parfocal Value 6", "Firmware Parameter Stativ", 'H', 1, 7, 6, 10, 0, 0, 5000, 0, 0, 5000, false,
       "Parfocal correction at objective position 6"},
      {"Parfocal Sign 1", "Firmware Parameter Stativ", 'H', 1, 8, 1, 10, 0, 0, 1, 0, 0, 1, false,
       "Sign of the parfocal correction at objective position 1"},
      {"Parfocal Sign 2", "Firmware Parameter Stativ", 'H', 1, 8, 2, 10, 0, 0, 1, 0, 0, 1, false,
       "Sign of the parfocal correction at objective position 2"},
      {"Parfocal Sign 3", "Firmware Parameter Stativ", 'H', 1, 8, 3, 10, 0, 0, 1, 0, 0, 1, false,
       "Sign of the parfocal correction at objective position 3"},
      {"Parfocal Sign 4", "Firmware Parameter Stativ", 'H', 1, 8, 4, 10, 0, 0, 1, 0, 0, 1, false,
       "Sign of the parfocal correction at objective position 4"},
      {"Parfocal Sign 5", "Firmware Parameter Stativ", 'H', 1, 8, 5, 10, 0, 0, 1, 0, 0, 1, false,
       "Sign of the parfocal correction at objective position 5"},
      {"Parfocal Sign 6", "Firmware Parameter Stativ", 'H', 1, 8, 6, 10, 0, 0, 1, 0, 0, 1, false,
       "Sign of the parfocal correction at objective position 6"},
  };
  return parameters;
}

// Rows are positional, and a row that stops early takes the defaults for the rest: HV1 ends with
// its power-on value 655, GainRef stops before it. The raw maximum follows the resolution, 4095
// for 12 bits and 255 for 8 bits. A relay has 0 to 1 instead.
const std::vector<CanDeviceEntry>& CanDevices() {
  using K = CanDeviceKind;
  // Fixed devices come first, then the DigiPot DACs, then the lasers' devices. Number 6 on node
  // 'A' is not used by the fixed rows or the DigiPots; SpectralCanDevices has its supply there.
  static const std::vector<CanDeviceEntry> devices = [] {
    std::vector<CanDeviceEntry> all = {
      // High-voltage supplies of the three detectors, amplifier gain and
      // offset references, the DigiPot correction and a monitoring ADC.
      // The supplies' registers power on at 200 V out, the detectors'
      // minimum (the specimen's reference gain).
      {"HV1", K::Dac, 'A', 1, "High voltage of channel 1", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095, 655},
      {"HV2", K::Dac, 'A', 2, "High voltage of channel 2", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095, 655},
      {"HV3", K::Dac, 'A', 3, "High voltage of the transmitted-light channel", 12, 10.0, 4.0, 0.0, 10.0, 0, 4095,
       655},
      {"GainRef", K::Dac, 'A', 4, "Amplifier gain reference", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095},
      {"OffsetRef", K::Dac, 'A', 5, "Amplifier offset reference", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095},
      {"HVMonitor", K::Adc, 'A', 7, "High voltage monitor", 12, 10.0, 0.0, 0.0, 10.0, 0, 4095, 2048},
      {"SpectralReg", K::SpectralRegister, 'A', 8, "Spectral register", 16, 1.0, 0.0, 0.0, 1.0, 0, 65535, 0x1234},
      {"DetectorPort", K::Dio, 'A', 9, "Digital port of the detectors", 0, 0, 0, 0, 0, 0, 0xFFFF},
      {"DetectorStatus", K::Status, 'A', 10, "Status signals of the detectors", 0, 0, 0, 0, 0, 0, 255, 0x05},
      {"VideoSwitch", K::VideoSwitch, 'V', 0, "Video routing of the detector signals"},
      // The argon laser's mains come on at boot: the program has no switch
      // for it, and its lines light the scans.
      {"ArgonMains", K::Relay, 'H', 1, "Mains relay of the argon laser", 0, 0, 0, 0, 0, 0, 1, 0, 0, 500, "on"},
      {"LampRelay", K::Relay, 'H', 2, "Relay of the transmitted-light lamp", 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, ""},
      // The FCS unit's main shutters, its camera and laser-module mirrors
      // and the step DAC of its attenuation.
      {"MainShutter1", K::Relay, 'O', 1, "Main shutter of the visible lines", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, "off"},
      {"MainShutter2", K::Relay, 'O', 2, "Main shutter of the other lines", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, "off"},
      {"FCS_CMIR", K::Relay, 'O', 3, "Mirror to the camera of the FCS unit", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, "off"},
      {"FCS_BMIR", K::Relay, 'O', 4, "Laser-module mirror between scan and FCS unit", 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
       ""},
      {"DAC413", K::Dac, 'O', 5, "Step DAC of the FCS attenuation", 12, 10.0, 0.0, 0.0, 10.0, 0, 4095},
    };
    // The 36 DigiPot DACs that correct the spectral detector's channel
    // offsets, at sub-addresses 11-46.
    static const std::vector<std::string> names = [] {
      // The names are built completely before a pointer to one is taken, because a growing vector
      // may move its strings and leave earlier c_str pointers dangling. Being static, the list
      // also outlives the device entries that are given those pointers.
      std::vector<std::string> list;
      for (int i = 1; i <= kDigiPotDacs; ++i) list.push_back("DACOffsetCorr" + std::to_string(i));
      return list;
    }();
    // The index starts at 0 but the names at 1, so i = 0 gives DACOffsetCorr1 at 11 and i = 35
    // gives DACOffsetCorr36 at 46. The start of 11 follows directly on DetectorStatus at 10; a new
    // device on node 'A' has to avoid this block.
    for (int i = 0; i < kDigiPotDacs; ++i)
      all.push_back({names[size_t(i)].c_str(), K::Dac, 'A', 11 + i, "DigiPot offset correction", 8, 5.0, 2.5, 0.0,
                     5.0, 0, 255});
    // LaserCanDevices runs during this table's initialisation, so it must not call CanDevices
    // itself.
    for (const CanDeviceEntry& device : LaserCanDevices()) all.push_back(device);
    return all;
  }();
  return devices;
}

// The fifth column names the high-voltage DAC and must match a row of CanDevices, here HV1 to HV3.
// The supplies' range of 200 to 1000 V begins where those DACs power on, so a detector starts at
// its minimum. The channel numbers are 1, 2 and 5, not consecutive, so a row's index cannot stand
// in for its channel.
const std::vector<DetectorEntry>& Detectors() {
  static const std::vector<DetectorEntry> detectors = {
      {"Pmt1", "PMT Side On", "Intern", "HVS1", "HV1", "Spectral channel 1", 1, 200, 1000, 6.0, 500, 350},
      {"Pmt2", "PMT Side On", "Intern", "HVS2", "HV2", "Spectral channel 2", 2, 200, 1000, 6.0, 500, 350},
      {"PmtD", "PMT Side On", "Transmission", "HVS3", "HV3", "Transmitted light", 5, 200, 1000, 5.0, 450, 450},
  };
  return detectors;
}

// This detector is not part of Detectors, and its DAC, HVZ, is not in CanDevices but in
// SpectralCanDevices. An instrument with the spectral unit needs both additions together, or the
// detector names a DAC that its device list does not have.
const DetectorEntry& SpectralDetector() {
  static const DetectorEntry detector{"PmtZOV1", "ZOV32", "ZOV", "HVSZ", "HVZ", "Spectral detector",
                                      0, 200, 1000, 6.0, 500, kSpectralBandNm};
  return detector;
}

// The supply has the same scaling and power-on value as HV1, so the spectral detector also starts
// at its 200 V minimum.
const std::vector<CanDeviceEntry>& SpectralCanDevices() {
  static const std::vector<CanDeviceEntry> devices = {
      {"HVZ", CanDeviceKind::Dac, 'A', 6, "High voltage of the spectral detector", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095,
       655},
  };
  return devices;
}

// The grating is left out of Servos, so code that walks that table does not meet it.
const ServoEntry& GratingServo() {
  // 0.1 nm per value from 350 nm; values 500-3500 put the centre from 400 to 700 nm.
  static const ServoEntry servo{"GS1", "ServoKQV", 'I', 40, 500, 3500, 2000, 350.0, 0.1, 400.0, 700.0, 0, 3000, false,
                                20000.0, "Grating of the spectral detector"};
  return servo;
}

// A chain starts with a complete detector record, followed by its reference DAC, amplifier,
// integrator, port register and node letter. NDD1 reuses the name PmtD and channel 5 from
// Detectors but has another supply, HVSupply5 with DAC511 instead of HVS3 with HV3. A search by
// name alone over both tables therefore meets two different records.
const std::vector<NddChainEntry>& NddChains() {
  // Channels 5 to 8 of the electronics; the transmission PMT is NDD1's
  // detector.
  static const std::vector<NddChainEntry> chains = {
      {{"PmtD", "PMT Side On", "NDD", "HVSupply5", "DAC511", "Non-descanned detector NDD1", 5, 200, 1000, 5.0, 450,
        450},
       "DAC521", "Amplifier5", "IntegratorD", "REG530", 'K'},
      {{"NDD_Pmt6", "PMT Side On", "NDD", "HVSupply6", "DAC611", "Non-descanned detector NDD2", 6, 200, 1000, 5.0,
        450, 450},
       "DAC621", "Amplifier6", "Integrator6", "REG630", 'L'},
      {{"NDD_Pmt7", "PMT Side On", "NDD", "HVSupply7", "DAC711", "Non-descanned detector NDD3", 7, 200, 1000, 5.0,
        450, 450},
       "DAC721", "Amplifier7", "Integrator7", "REG730", 'M'},
      {{"NDD_Pmt8", "PMT Side On", "NDD", "HVSupply8", "DAC811", "Non-descanned detector NDD4", 8, 200, 1000, 5.0,
        450, 450},
       "DAC821", "Amplifier8", "Integrator8", "REG830", 'B'},
  };
  return chains;
}

// Four chains need just three extra nodes: NDD2 is on 'L', which CanNodes already lists as CANL. A
// second record for 'L' would never be returned by CanNodeOf, which takes the first match.
const std::vector<CanNodeEntry>& NddCanNodes() {
  static const std::vector<CanNodeEntry> nodes = {
      {"CANK", 'K', "PKYREL NDD 1.00", "CAN node of the detector NDD1"},
      {"CANM", 'M', "PMYREL NDD 1.00", "CAN node of the detector NDD3"},
      {"CANB", 'B', "PBYREL NDD 1.00", "CAN node of the detector NDD4"},
  };
  return nodes;
}

// The list is derived from NddChains, so a new chain gets its CAN devices without an edit here;
// its node letter must still be in CanNodes or NddCanNodes. With four chains of three devices it
// has 12 entries, in chain order.
const std::vector<CanDeviceEntry>& NddCanDevices() {
  static const std::vector<CanDeviceEntry> devices = [] {
    using K = CanDeviceKind;
    std::vector<CanDeviceEntry> all;
    // Every chain uses the same three sub-addresses, and the node letter keeps them apart. Two
    // chains on one node would therefore collide.
    for (const NddChainEntry& chain : NddChains()) {
      // The supply's register powers on at 200 V out, as the confocal ones.
      all.push_back({chain.detector.dac, K::Dac, chain.node, kNddSupplySubAddress,
                     "High voltage of a non-descanned detector", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095, 655});
      // The reference gives no power-on value, unlike the supply above it, and so takes the type's
      // default.
      all.push_back({chain.referenceDac, K::Dac, chain.node, kNddReferenceSubAddress,
                     "Amplifier reference of a non-descanned detector", 12, 10.0, 5.0, 0.0, 10.0, 0, 4095});
      // The port is a plain 16-bit register with a maximum of 0xFFFF, so its resolution and
      // voltage columns stay 0.
      all.push_back({chain.port, K::Dio, chain.node, kNddPortSubAddress,
                     "Integrator register of a non-descanned detector", 0, 0, 0, 0, 0, 0, 0xFFFF});
    }
    return all;
  }();
  return devices;
}

// Finds a node's record by its letter, case-sensitive, over both node lists. The pointer leads
// into a static table, so the caller must not free it and may keep it.
const CanNodeEntry* CanNodeOf(char letter) {
  // The main list goes first, so 'L' is answered here with CANL, also when the letter comes from
  // the NDD2 chain.
  for (const CanNodeEntry& node : CanNodes())
    if (node.letter == letter) return &node;
  // Reached for letters the main list lacks: 'K', for example, passes all of CanNodes and is found
  // here as CANK.
  for (const CanNodeEntry& node : NddCanNodes())
    if (node.letter == letter) return &node;
  // An unknown letter, including the 0 of Main Shutter, ends here, so callers have to test the
  // result before using it.
  return nullptr;
}

}  // namespace yrel::instrument
