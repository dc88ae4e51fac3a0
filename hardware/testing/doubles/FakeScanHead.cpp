// The default device tree of the hardware server double: a full scan head
// carrying every device name the scan controller looks for.
#include <string>

#include "hardware/testing/doubles/FakeHardwareServer.h"

namespace yrel::hardware::testing {
namespace {

// Position numbers start at 1, and each filter's name is the stem with its position.
// std::to_string writes six decimals, so the set EF1 carries EF1-1, EF1-2 and EF1-3 with 0.250000,
// 0.500000 and 0.750000.
void FilterSet(FakeHardwareServer& server, const std::string& name, int positions, const std::string& stem) {
  FakeDevice& set = server.AddDevice("pFilterSets", name);
  set.Answer("lPositionCount", std::to_string(positions)).Answer("lKind", "2");
  for (int p = 1; p <= positions; ++p) set.Filter(p, stem + std::to_string(p), std::to_string(0.25 * p));
}

// Channel, type and outputs are neighbouring ints that the compiler cannot tell apart, so keep
// their order at the calls: 1, 6, 8 makes input channel 1, type 6 and eight outputs. The voltage
// range is the same for all detectors.
void Detector(FakeHardwareServer& server, const std::string& name, int inputChannel, int type, int outputs,
              double bandwidth) {
  server.AddDevice("pPhotoDetectors", name)
      .Answer("dMinVoltage", "100")
      .Answer("dMaxVoltage", "900")
      .Answer("dSpectralBandwidth", std::to_string(bandwidth))
      .Answer("lOutputChannels", std::to_string(outputs))
      .Answer("lDetectorType", std::to_string(type))
      .Answer("lInputChannelNo", std::to_string(inputChannel));
}

void Integrator(FakeHardwareServer& server, const std::string& name) {
  server.AddDevice("pIntegrators", name).Answer("dMinPixelTime", "1e-06").Answer("dMaxPixelTime", "0.0001");
}

void Pinhole(FakeHardwareServer& server, const std::string& name) {
  server.AddDevice("pPinholes", name).Answer("dMinDiameter", "10").Answer("dMaxDiameter", "1000");
}

}  // namespace

// Clears first, so a second call gives the same tree instead of doubled names. Devices a test
// added or changed are lost, and pointers or references to them must not be used afterwards.
// Fields outside the tree, apart from fiberOut, keep their values.
void FakeHardwareServer::LoadDefaultScanHead() {
  devices.clear();
  fiberOut = 0;
  AddDevice("pDsps", "Dsp1").Answer("IsZovInterfaceBoard", "0");
  AddDevice("pVideoSwitches", "VideoSwitch");
  // Descanned photomultipliers with their emission filters, integrators and pinholes.
  for (int i = 1; i <= 4; ++i) {
    // One number ties a channel together: i = 3 gives Pmt3 on input channel 3, the set EF3 with
    // filters EF3-1 to EF3-3, Integrator3 and PH3.
    const std::string n = std::to_string(i);
    Detector(*this, "Pmt" + n, i, 1, 1, 0);
    FilterSet(*this, "EF" + n, 3, "EF" + n + "-");
    Integrator(*this, "Integrator" + n);
    Pinhole(*this, "PH" + n);
  }
  // Non-descanned detectors and the monitor diode.
  const struct {
    // The input channel does not identify a detector: PmtD and PmtM both have 5, and the spectral
    // detector shares 1 with Pmt1. The name and the type set them apart.
    const char *pmt, *filterSet, *integrator;
    int channel, type;
  } others[] = {{"PmtD", "NDD_EF5", "IntegratorD", 5, 3},  {"NDD_Pmt8", "NDD_EF8", "Integrator8", 8, 3},
                {"NDD_Pmt6", "NDD_EF6", "Integrator6", 6, 5}, {"NDD_Pmt7", "NDD_EF7", "Integrator7", 7, 5},
                {"PmtM", "EF5", "IntegratorM", 5, 2}};
  for (const auto& other : others) {
    Detector(*this, other.pmt, other.channel, other.type, 1, 0);
    // The stem must become a std::string before the dash can be added, as two C strings do not
    // concatenate: NDD_EF8 gives NDD_EF8-1 and NDD_EF8-2.
    FilterSet(*this, other.filterSet, 2, std::string(other.filterSet) + "-");
    Integrator(*this, other.integrator);
  }
  // The spectral detector.
  Detector(*this, "PmtZOV1", 1, 6, 8, 10.7);
  Integrator(*this, "IntegratorZOV");
  // The camera.
  AddDevice("pCameras", "Kaltrix")
      .Answer("Exposure", "0.0001,2,0.0001")
      .Answer("Resolutions", "1300x1030x0x1;650x515x1x2;2600x2060x2x1")
      .Answer("ColourResolutions", "1300x1030x0x1")
      .Answer("IsColorPossible", "1")
      .Answer("BinningMode", "1");
  // Beam splitters.
  for (const char* name : {"HT", "NT1", "NT2", "NT3", "FW1", "NDD_NT1", "NDD_NT2"}) FilterSet(*this, name, 4, name);
  for (int i = 1; i <= 4; ++i) {
    AddDevice("pAmplifiers", "Amplifier" + std::to_string(i))
        .Answer("dMinGain", "0.5")
        .Answer("dMaxGain", "4")
        .Answer("dMinOffset", "-1")
        .Answer("dMaxOffset", "1");
  }
  for (int i = 1; i <= 3; ++i) AddDevice("pSwitches", "MainShutter" + std::to_string(i));
  for (const char* name : {"IR/Vis", "UV/Vis", "VIS"}) AddDevice("pCollimators", name);
  // Laser lines: 458, 488 and 514 nm of the argon laser, 543 nm tunable.
  FakeDevice& lines = AddDevice("pLaserLines", "");
  // The count, the wavelength table and the loop bound must agree: indices run from 0 to 3 for the
  // four lines.
  lines.Answer("lCount", "4").Answer("lPossibleWavelengthMin", "400").Answer("lPossibleWavelengthMax", "700");
  const int wavelengths[] = {458, 488, 514, 543};
  for (int i = 0; i < 4; ++i) {
    const std::string index = std::to_string(i), nm = std::to_string(wavelengths[i]);
    // Some answers are keyed by index and others by wavelength, so a line needs both. For i = 2,
    // bLineInfo(2) answers 1, with 514 under #1 and Argon under #4, and lGetAOMNo(514) answers 3.
    lines.Answer("bLineInfo(" + index + ")", "1").Answer("bLineInfo(" + index + ")#1", nm);
    lines.Answer("bLineInfo(" + index + ")#4", i == 3 ? "HeNe" : "Argon");
    lines.Answer("lGetAttenuatorType(" + nm + ")", i == 3 ? "1" : "0");
    lines.Answer("lGetAOMNo(" + nm + ")", std::to_string(i + 1));
    lines.Answer("strChannelStatusFromIndex(" + index + ")", i == 2 ? "Switchable" : "fixed");
  }
  lines.Answer("bIsWavelengthTunable(543)", "1")
      .Answer("lGetTunableWavelengthMinimum(543)", "530")
      .Answer("lGetTunableWavelengthMaximum(543)", "560");
  // The names Argon and HeNe repeat the texts given under bLineInfo, and the line counts 3 and 1
  // add up to lCount. The shutter name differs in case from the switch MainShutter2, so only a
  // comparison that ignores case joins the two.
  AddDevice("pLasers", "Argon")
      .Answer("lLineCount", "3")
      .Answer("lWavelength(0)", "458")
      .Answer("lWavelength(1)", "488")
      .Answer("lWavelength(2)", "514")
      .Answer("strShutterName", "mainshutter2");
  AddDevice("pLasers", "HeNe").Answer("lLineCount", "1").Answer("lWavelength(0)", "543")
      .Answer("IsWavelengthChangeable", "1");
  AddDevice("pScanner", "ScannerX").Answer("dReadMaxAngle", "10").Answer("lReadMaxSpeed", "9")
      .Answer("dReadMaxFrequency", "1400");
  AddDevice("pScanner", "ScannerY").Answer("dReadMaxAngle", "8").Answer("lReadMaxSpeed", "7");
  AddDevice("pHighResFoc", "ZFIN");
  for (int i = 1; i <= 2; ++i) AddDevice("pAOMDrivers", "AOMDriver" + std::to_string(i));
  // DAC350 and DAC360 have positive ranges, DAC351 and DAC361 ranges that cross zero, and no two
  // ranges are equal.
  AddDevice("pDACs", "DAC350").Answer("lMinValue", "1").Answer("lMaxValue", "4095");
  AddDevice("pDACs", "DAC360").Answer("lMinValue", "1").Answer("lMaxValue", "4000");
  AddDevice("pDACs", "DAC351").Answer("lMinValue", "-2048").Answer("lMaxValue", "2047");
  AddDevice("pDACs", "DAC361").Answer("lMinValue", "-2000").Answer("lMaxValue", "2000");
  AddDevice("pServos", "GS1").Answer("dMinPosition", "400").Answer("dMaxPosition", "700");
  AddDevice("pServos", "KAB1").Answer("dMinPosition", "0").Answer("dMaxPosition", "32");
  AddDevice("pServos", "LFB1").Answer("dMinPosition", "1").Answer("dMaxPosition", "25");
  FilterSet(*this, "FW2", 5, "Cond");
  FilterSet(*this, "Tubelens", 2, "Tube");
  FilterSet(*this, "FW3", 3, "ND");
  FilterSet(*this, "FW4", 2, "Grey");
  AddDevice("pShutters", "Kondensor Frontlinse").Answer("bIsMotorized", "1");
  AddDevice("pShutters", "Transmission Mirror").Answer("bIsMotorized", "1");
  AddDevice("pShutters", "Shutter Auflicht").Answer("bIsMotorized", "0");
  AddDevice("pLamps", "Halogen").Answer("bIsReflectedLight", "0").Answer("lGetLampPossibilities", "19");
  AddDevice("pLamps", "HBO").Answer("bIsReflectedLight", "1").Answer("lGetLampPossibilities", "1");
  AddDevice("pObjectiveRevolvers", "OBJREV");
  AddDevice("pFocus", "Focus");
}

}  // namespace yrel::hardware::testing
