/*
 * Holds the scan devices as fixed tables: detector rows tie a number to device names, and splitter
 * rows tie a filter set to detector numbers. AllScanDeviceNames flattens these and the smaller
 * tables into one list without blanks or repeats.
 */
#include "scan/hardware/ScanDeviceNames.h"

namespace yrel::scan::names {

// A blank string means that the row names no such device. Rows may share devices: 201 to 208 and
// 601 all name PmtZOV1, IntegratorZOV and PH1, and 701 to 704 name only Kaltrix.
const DetectorRow kDetectors[22] = {
    {101, "", "Pmt1", "EF1", "Integrator1", "PH1"},
    {102, "", "Pmt2", "EF2", "Integrator2", "PH2"},
    {103, "", "Pmt3", "EF3", "Integrator3", "PH3"},
    {104, "", "Pmt4", "EF4", "Integrator4", "PH4"},
    {301, "", "PmtD", "NDD_EF5", "IntegratorD", ""},
    {302, "", "NDD_Pmt8", "NDD_EF8", "Integrator8", ""},
    {401, "", "NDD_Pmt6", "NDD_EF6", "Integrator6", ""},
    {402, "", "NDD_Pmt7", "NDD_EF7", "Integrator7", ""},
    {501, "", "PmtM", "EF5", "IntegratorM", ""},
    {201, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {202, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {203, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {204, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {205, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {206, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {207, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {208, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {601, "", "PmtZOV1", "", "IntegratorZOV", "PH1"},
    {701, "Kaltrix", "", "", "", ""},
    {702, "Kaltrix", "", "", "", ""},
    {703, "Kaltrix", "", "", "", ""},
    {704, "Kaltrix", "", "", "", ""},
};

// The numbers in the lists are those of kDetectors rows, but the leading number is a separate
// series: 301 is NT1 here and PmtD there. The lists fit together: the two of NT2 and the eleven of
// NT3 make up the thirteen of NT1, HT adds 301, 302, 401 and 402, and FW1 adds 701 to 704 to
// those, leaving out only 501.
const SplitterRow kSplitters[7] = {
    {100, "HT", {101, 102, 103, 104, 201, 202, 203, 204, 205, 206, 207, 208, 601, 301, 302, 401, 402}, {}, true},
    {301, "NT1", {101, 102, 103, 104, 201, 202, 203, 204, 205, 206, 207, 208, 601}, {}, true},
    {302, "NT2", {102, 103}, {}, false},
    {303, "NT3", {101, 104, 201, 202, 203, 204, 205, 206, 207, 208, 601}, {}, true},
    {200, "FW1", {101, 102, 103, 104, 201, 202, 203, 204, 205, 206, 207, 208, 601, 301, 302, 401, 402, 701, 702, 703, 704},
     {}, false},
    {501, "NDD_NT1", {401, 402, 701, 702, 703, 704}, {401, 402, 701, 702, 703, 704}, false},
    {401, "NDD_NT2", {301, 302}, {301, 302}, false},
};

// Indexes 0 to 3 are the plain amplifiers and 4 to 11 the ZOV ones, so ZOVAmplifier1 sits at index
// 4.
const char* const kAmplifiers[12] = {"Amplifier1",    "Amplifier2",    "Amplifier3",    "Amplifier4",
                                   "ZOVAmplifier1", "ZOVAmplifier2", "ZOVAmplifier3", "ZOVAmplifier4",
                                   "ZOVAmplifier5", "ZOVAmplifier6", "ZOVAmplifier7", "ZOVAmplifier8"};
const char* const kMainShutters[3] = {"MainShutter1", "MainShutter2", "MainShutter3"};
// IR and UV are as short as a name may be for the lookups by name in CHardwareRef.
const char* const kCollimators[6] = {"IR/Vis", "UV/Vis", "IR", "NIR", "UV", "VIS"};
const char* const kScanners[2] = {"ScannerX", "ScannerY"};
const char* const kZScanners[3] = {"ZFIN", "PiezoObjective", "PiezoStage"};
const char* const kZoomDacs[2] = {"DAC350", "DAC360"};
const char* const kOffsetDacs[2] = {"DAC351", "DAC361"};
const char* const kTransmittedSets[3] = {"FW3", "FW4", "FWVirtual"};

// Names come out in order of first appearance. Row 101 adds Pmt1, EF1, Integrator1 and PH1; row
// 201 later adds just PmtZOV1 and IntegratorZOV, as PH1 is known. A new table has to be walked
// here too, or its names stay out of the list.
std::vector<std::string> AllScanDeviceNames() {
  std::vector<std::string> names;
  auto add = [&names](const char* name) {
    // Null is caught here because a std::string cannot be compared with it.
    if (!name || !*name) return;
    for (const std::string& known : names)
      if (known == name) return;
    names.emplace_back(name);
  };
  for (const DetectorRow& row : kDetectors)
    for (const char* name : {row.camera, row.detector, row.filterSet, row.integrator, row.pinhole}) add(name);
  for (const SplitterRow& row : kSplitters) add(row.filterSet);
  for (const char* name : kMainShutters) add(name);
  for (const char* name : kAmplifiers) add(name);
  for (const char* name : kCollimators) add(name);
  for (const char* name : kScanners) add(name);
  for (const char* name : kZScanners) add(name);
  for (const char* name : kZoomDacs) add(name);
  for (const char* name : kOffsetDacs) add(name);
  for (const char* name : kTransmittedSets) add(name);
  for (const char* name : {kDsp, kObjectiveRevolver, kFocusDrive, kVideoSwitch, kGratingServo, kFallbackIntegrator,
                           kCondenserRevolver, kCondenserFrontLens, kCondenserAperture, kFieldStop,
                           kTubeLensRevolver, kTransmittedLightShutter, kReflectedLightShutter})
    add(name);
  return names;
}

}  // namespace yrel::scan::names
