#pragma once
// The device names a scan head of this family can carry: the contract
// between the hardware configuration database and the scan controller. A
// device not configured under one of these names does not exist for the
// scan controller.
#include <initializer_list>
#include <string>
#include <vector>

namespace yrel::scan::names {

struct DetectorRow {
  int identifier;  // enumDetectorIdentifier
  const char *camera, *detector, *filterSet, *integrator, *pinhole;
};

struct SplitterRow {
  int identifier;  // enumBeamSplitterIdentifier
  const char* filterSet;
  std::initializer_list<int> passed, coupled;  // detector identifiers
  bool fibreOutput;
};

extern const DetectorRow kDetectors[22];
extern const SplitterRow kSplitters[7];
extern const char* const kAmplifiers[12];
extern const char* const kMainShutters[3];
extern const char* const kCollimators[6];
extern const char* const kScanners[2];
extern const char* const kZScanners[3];
extern const char* const kZoomDacs[2];
extern const char* const kOffsetDacs[2];
extern const char* const kTransmittedSets[3];

// The single names.
inline constexpr const char* kDsp = "Dsp1";
inline constexpr const char* kObjectiveRevolver = "OBJREV";
inline constexpr const char* kFocusDrive = "Focus";
inline constexpr const char* kVideoSwitch = "VideoSwitch";
inline constexpr const char* kGratingServo = "GS1";
inline constexpr const char* kFallbackIntegrator = "IntegratorZOV";
inline constexpr const char* kCondenserRevolver = "FW2";
inline constexpr const char* kCondenserFrontLens = "Kondensor Frontlinse";
inline constexpr const char* kCondenserAperture = "KAB1";
inline constexpr const char* kFieldStop = "LFB1";
inline constexpr const char* kTubeLensRevolver = "Tubelens";
inline constexpr const char* kTransmittedLightShutter = "Transmission Mirror";
inline constexpr const char* kReflectedLightShutter = "Shutter Auflicht";
// The laser-line status text of a switchable line.
inline constexpr const char* kSwitchableLine = "switchable";

// Every name above, once.
std::vector<std::string> AllScanDeviceNames();

}  // namespace yrel::scan::names
