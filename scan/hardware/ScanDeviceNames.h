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

// The single names: signal processor, objective revolver, focus drive and
// the other devices looked up by one name.
extern const char* const kSingleNames[14];

// Every name above, once.
std::vector<std::string> AllScanDeviceNames();

}  // namespace yrel::scan::names
