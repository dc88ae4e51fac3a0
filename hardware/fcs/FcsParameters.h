#pragma once
// What the FCS controller is told to measure: the measure parameter block,
// the sample carrier and the description lists of the FCS beam path. The
// controller keeps one live copy that its properties write and takes a run
// copy of the block, the carrier and the correlation list at every start.
// Units: seconds, metres (positions, wavelengths, diameters), pinhole
// positions in drive steps. Plain data; the controller guards it.
#include <memory>
#include <string>
#include <vector>

namespace yrel::hardware {

struct FcsMeasureParameters {
  long workingDirection = 0;       // chamber order: 0 rows, 1 columns, 2 and 3 meandering
  long kinetics = 0;               // 1 or 0
  double kineticsMeasureDuration = 0;
  long kineticsCount = 0;
  long kineticsType = 0;           // 0 equal, 1 linear, 2 geometric pauses
  double measureTime = 0;          // per repeat
  double bleachTime = 0;
  long measureRepeatCount = 0;
  long baseLineCorrection = 0;     // 1 or 0
  long autoCutRightHigh = 13, autoCutLeftHigh = 20, autoCutRightLow = 18, autoCutLeftLow = 20;
  long autoCut = 0;                // 1 or 0
  long additionalLaserShutter = 0; // 1 or 0
  long higherLaserPowerBleachMode = 0;  // the 16-bit value as given
  long aotfFactor = 1;             // index of the step-DAC voltage
};

struct FcsCarrier {
  double referenceX = 0, referenceY = 0;  // stage position of chamber (0, 0)
  long rows = 0, columns = 0;
  double rowGap = 0, columnGap = 0;
  long usePositionArrays = 0;  // 1 or 0
  std::vector<long> distribution;  // 1 or 0 per chamber, row * columns + column
  std::vector<double> x, y, z;     // position arrays

  // Whether chamber (row, column) is marked in use.
  bool InUse(long row, long column) const;
  // Positions of a run over the carrier: the chambers in use among the first
  // rows x columns, or the entries of the position arrays.
  long PositionCount() const;
};

struct FcsDetector {
  std::string pinholeName;
  double pinholeDiameter = 0;                       // metres
  double pinholeX = 0, pinholeY = 0, pinholeZ = 0;  // drive steps
  std::string filterSet, filterName;
};

struct FcsChannelFilterSet {
  std::string name;
  long inUse = 0;       // set by the controller for the run, adjustment, scan or display
  long blocked = 0;     // the wheel stands at its block position
  long savedInUse = 0;  // kept while the high bleach power blocks every detector
  long saved = 0;
};

struct FcsAttenuator {
  double wavelength = 0;               // metres
  double relativePower = 0;            // fractions
  double relativeHighBleachPower = 0;
  long acquire = 0;                    // 1 or 0
};

struct FcsBeamSplitter {
  std::string filterSet, filter;
};

struct FcsCollimator {
  std::string name;
  long position = 0;
};

struct FcsCorrelation {
  long channelA = 0, channelB = 0;  // detectors 1 and 2, 0 none
  // Channel A > 0: an auto-correlation of A (B = 0) or a cross-correlation.
  bool Active() const { return channelA > 0; }
  bool Names(long detector) const { return channelA == detector || channelB == detector; }
};

template <class Record>
using FcsList = std::vector<std::unique_ptr<Record>>;

// Grows a list with default records or shrinks it from the end; 0 frees it.
// A negative count or a failed allocation answers false and keeps the
// records made so far.
template <class Record>
bool ResizeFcsList(FcsList<Record>& list, long count) {
  if (count < 0) return false;
  try {
    while (long(list.size()) < count) list.push_back(std::make_unique<Record>());
  } catch (...) {
    return false;
  }
  while (long(list.size()) > count) list.pop_back();
  if (count == 0) FcsList<Record>().swap(list);
  return true;
}

// The record at index, or null outside the list.
template <class Record>
Record* FcsListEntry(const FcsList<Record>& list, long index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

struct FcsBeamPath {
  FcsList<FcsDetector> detectors;
  FcsList<FcsChannelFilterSet> channelFilterSets;
  FcsList<FcsAttenuator> attenuators;
  FcsList<FcsBeamSplitter> beamSplitters;
  FcsList<FcsCollimator> collimators;
  FcsList<FcsCorrelation> correlations;
};

// The active correlations of a list, in list order.
std::vector<FcsCorrelation> ActiveCorrelations(const std::vector<FcsCorrelation>& list);

}  // namespace yrel::hardware
