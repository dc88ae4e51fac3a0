// The parameter set: defaults and unset markers, counts, index checks,
// usage rules, track exchange, regions, positions and the complete copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/parameters/tests/PopulatedSet.h"

namespace {

// One field of the set itself, read through its getter as a double so that whole numbers and
// fractions share one table. The small integers used here convert exactly, so the tests can
// compare with plain equality.
struct ScalarCase {
  const char* name;
  std::function<double(const CScanParameterSet&)> get;
  double defaultValue;
  // Expected after Invalidate. The Camera rows are not compared with this column, because
  // Invalidate leaves those fields alone and the test checks them against their earlier readings.
  double unsetValue;
};

// The field name is turned into text for failure messages and pasted after Get for the call, so
// the row ScanZoomX calls GetScanZoomX and reports as "ScanZoomX". A misspelt row therefore fails
// to compile.
#define SCALAR(Name, def, unset) {#Name, [](const CScanParameterSet& s) { return double(s.Get##Name()); }, def, unset}

// The table is built on the first call and then shared. It keeps one fixed order, which the
// Invalidate test needs when it pairs row i with a reading saved earlier.
const std::vector<ScalarCase>& Scalars() {
  static const std::vector<ScalarCase> cases = {
      SCALAR(ScanDimensionX, 512, 0),
      SCALAR(ScanDimensionY, 512, 0),
      SCALAR(ScanDimensionZ, 1, 0),
      SCALAR(ScanDimensionT, 1, 0),
      SCALAR(ScanInterpolationY, 1, 0),
      SCALAR(ScanScalingZ, 0, -1.0),
      SCALAR(ScanRotation, 0, -10000.0),
      SCALAR(ScanOffsetX, 0, -10000.0),
      SCALAR(ScanOffsetY, 0, -10000.0),
      SCALAR(ScanOffsetZ, 0, -10000.0),
      SCALAR(ScanZoomX, 1.0, -10000.0),
      SCALAR(ScanZoomY, 1.0, -10000.0),
      SCALAR(ScanScanMode, 6, 0),
      SCALAR(ScanTimeSeries, 0, -10000),
      SCALAR(CameraBinning, 1, 1),
      SCALAR(CameraSuperSampling, 1, 1),
      SCALAR(CameraFrameWidth, 768, 768),
      SCALAR(CameraFrameHeight, 512, 512),
      SCALAR(CameraOffsetX, 0, 0),
      SCALAR(CameraOffsetY, 0, 0),
      SCALAR(ScanStackBrightnessCorrection, 0, -10000),
      SCALAR(PositionFirst, 0, 1e20),
      SCALAR(PositionLast, 0, 1e20),
      SCALAR(TimeSeriesIntervalIsTreatedAsPause, 0, -10000),
      SCALAR(ScanBiDirectional, 0, -10000),
      SCALAR(ScanTrackMultiplexType, 1, 0),
      SCALAR(ScanFilterMode, 0, 1),
      SCALAR(ScanFilterMethod, 1, 0),
      SCALAR(ScanFilterSamplingNumber, 1, -1),
      SCALAR(ScanPixelPeriod, 1e-6, -1.0),
      SCALAR(ScanBitsPerSample, 8, 0),
      SCALAR(TimeSeriesStartTriggerIn, 0, -1),
      SCALAR(TimeSeriesStartTriggerOut, 0, -1),
      SCALAR(TimeSeriesStartEvent, 1, 0),
      SCALAR(TimeSeriesStartTime, 0, -1.0),
      SCALAR(TimeSeriesStartClockTime, 0, -1.0),
      SCALAR(ScanFitFramesizeToRoi, 0, -10000),
      SCALAR(ScanUseScanRois, 1, -10000),
      SCALAR(UseMaximumPossibleIntegrationTime, 1, -1),
      SCALAR(DefaultIntegrationTimeRatio, 0.7, -10000.0),
  };
  return cases;
}

TEST(ScanParameterSet, ANewSetHoldsEveryDefaultAndNoElements) {
  CScanParameterSet set;
  // Equality is exact, so a fractional default must be held in double precision: 0.7 stored as a
  // float and widened again would no longer equal 0.7.
  for (const ScalarCase& c : Scalars()) EXPECT_EQ(c.get(set), c.defaultValue) << c.name;
  CSafeString objective;
  EXPECT_TRUE(set.GetScanObjective(objective));
  EXPECT_TRUE(objective.IsEmpty());
  EXPECT_EQ(set.GetTrackCount(), 0);
  EXPECT_EQ(set.GetRatioCount(), 0);
  EXPECT_EQ(set.GetMarkerCount() + set.GetTimerCount() + set.GetBleachCount() + set.GetTimeStageCount(), 0);
  EXPECT_EQ(set.GetScanRoiCount(), 0);
  // Asked after GetScanRoiCount on purpose: counting the regions of a new set must answer 0
  // without creating the list.
  EXPECT_EQ(set.FindScanRoiList(), nullptr) << "the region list is made on first use";
  EXPECT_EQ(set.GetScannerPositionCount(), 0);
}

TEST(ScanParameterSet, InvalidateSetsEveryUnsetMarkerButKeepsTheCameraFields) {
  CScanParameterSet set;
  yrel::scan::testing::Populate(set);
  // Readings in table order, taken between Populate and Invalidate. They are the only record of
  // what the camera fields held before the call.
  std::vector<double> before;
  for (const ScalarCase& c : Scalars()) before.push_back(c.get(set));
  set.Invalidate();
  for (size_t i = 0; i < Scalars().size(); ++i) {
    const ScalarCase& c = Scalars()[i];
    // A reverse search limited to position 0 can match only at the start, so this is a prefix
    // test. CameraBinning passes it, while a name with "Camera" further in would not.
    if (std::string(c.name).rfind("Camera", 0) == 0) EXPECT_EQ(c.get(set), before[i]) << c.name;
    else EXPECT_EQ(c.get(set), c.unsetValue) << c.name;
  }
  CSafeString objective;
  set.GetScanObjective(objective);
  EXPECT_TRUE(objective.IsEmpty());
  EXPECT_EQ(set.GetTrackCount(), 0);
  EXPECT_EQ(set.GetRatioCount() + set.GetMarkerCount() + set.GetTimerCount() + set.GetBleachCount() +
                set.GetTimeStageCount() + set.GetScannerPositionCount(),
            0);
  // Populate leaves regions in the set, so the list exists by now. A null pointer here would mean
  // that Invalidate had dropped the list object along with its contents.
  ASSERT_NE(set.FindScanRoiList(), nullptr) << "an existing list is emptied, not released";
  EXPECT_EQ(set.GetScanRoiCount(), 0);
}

// One element field: its reader, default and unset marker.
struct ElementCase {
  const char* name;
  // The reader asks for element 0 at each level, so one of every element must exist before it is
  // called.
  std::function<double(const CScanParameterSet&)> get;
  double defaultValue;
  double unsetValue;
};

// Run GrowOneOfEach before using these rows. A getter with an index outside its array answers 0,
// so on an empty set the rows that expect 0 would pass without reading any element.
std::vector<ElementCase> ElementCases() {
  using S = const CScanParameterSet&;
  // The unset marker depends on the field: -10000 for TrackAcquire, -1 for the ratio sources, 0
  // for RatioType. In DetectorAcquire, BleachEndEvent and TimeStageEndEvent it equals the default,
  // so those three rows cannot tell the two states apart. Ratio constants also differ among
  // themselves: number 2 starts at 1, numbers 1 and 33 at 0.
  return {
      {"TrackAcquire", [](S s) { return double(s.GetTrackAcquire(0)); }, 0, -10000},
      {"TrackCollimator1Position", [](S s) { return double(s.GetTrackCollimator1Position(0)); }, 20, -10000},
      {"TrackCollimator2Position", [](S s) { return double(s.GetTrackCollimator2Position(0)); }, 20, -10000},
      {"TrackZovCenterWavelength", [](S s) { return s.GetTrackZovCenterWavelength(0); }, 0, -10000.0},
      {"TrackCameraIntegrationTime", [](S s) { return s.GetTrackCameraIntegrationTime(0); }, 1.0, -10000.0},
      {"CondensorFrontlens", [](S s) { return double(s.GetCondensorFrontlens(0)); }, -1, -10000},
      {"FieldStop", [](S s) { return s.GetFieldStop(0); }, -1.0, -10000.0},
      {"CondensorAperture", [](S s) { return s.GetCondensorAperture(0); }, -1.0, -10000.0},
      {"FilterTransmission", [](S s) { return s.GetFilterTransmission(0); }, -1.0, -10000.0},
      {"TransmittedLightLamp", [](S s) { return double(s.GetTransmittedLightLamp(0)); }, -1, -10000},
      {"TransmittedLightLampIntensity", [](S s) { return s.GetTransmittedLightLampIntensity(0); }, -1.0, -10000.0},
      {"ReflectedLightLamp", [](S s) { return double(s.GetReflectedLightLamp(0)); }, -1, -10000},
      {"ReflectedLightLampIntensity", [](S s) { return s.GetReflectedLightLampIntensity(0); }, -1.0, -10000.0},
      {"DetectorAcquire", [](S s) { return double(s.GetDetectorAcquire(0, 0)); }, 0, 0},
      {"DetectorVoltage", [](S s) { return s.GetDetectorVoltage(0, 0); }, 100.0, -10000.0},
      {"DetectorVoltageFirst", [](S s) { return s.GetDetectorVoltageFirst(0, 0); }, 100.0, -10000.0},
      {"DetectorVoltageLast", [](S s) { return s.GetDetectorVoltageLast(0, 0); }, 100.0, -10000.0},
      {"DetectorAmplifierGain", [](S s) { return s.GetDetectorAmplifierGain(0, 0); }, 1.0, -10000.0},
      {"DetectorAmplifierGainFirst", [](S s) { return s.GetDetectorAmplifierGainFirst(0, 0); }, 1.0, -10000.0},
      {"DetectorAmplifierGainLast", [](S s) { return s.GetDetectorAmplifierGainLast(0, 0); }, 1.0, -10000.0},
      {"DetectorAmplifierOffset", [](S s) { return s.GetDetectorAmplifierOffset(0, 0); }, 0, -10000.0},
      {"DetectorAmplifierOffsetFirst", [](S s) { return s.GetDetectorAmplifierOffsetFirst(0, 0); }, 0, -10000.0},
      {"DetectorAmplifierOffsetLast", [](S s) { return s.GetDetectorAmplifierOffsetLast(0, 0); }, 0, -10000.0},
      {"DetectorPinholeDiameter", [](S s) { return s.GetDetectorPinholeDiameter(0, 0); }, 0.001, -10000.0},
      {"DetectorZovSpectralScanChannels", [](S s) { return double(s.GetDetectorZovSpectralScanChannels(0, 0)); }, 1,
       -10000},
      {"ZovWavelengthStart", [](S s) { return s.GetZovWavelengthStart(0, 0, 0); }, 0, -1.0},
      {"ZovWavelengthEnd", [](S s) { return s.GetZovWavelengthEnd(0, 0, 0); }, 1e-6, -1.0},
      {"AttenuatorOn", [](S s) { return double(s.GetAttenuatorOn(0, 0)); }, 0, -10000},
      {"AttenuatorTransmission", [](S s) { return s.GetAttenuatorTransmission(0, 0); }, 0.1, -1.0},
      {"AttenuatorTransmissionFirst", [](S s) { return s.GetAttenuatorTransmissionFirst(0, 0); }, 0.1, -1.0},
      {"AttenuatorTransmissionLast", [](S s) { return s.GetAttenuatorTransmissionLast(0, 0); }, 0.1, -1.0},
      {"RatioUsed", [](S s) { return double(s.GetRatioUsed(0)); }, 0, -10000},
      {"RatioType", [](S s) { return double(s.GetRatioType(0)); }, 2, 0},
      {"RatioConstant 1", [](S s) { return s.GetRatioConstant(0, 1); }, 0, -10000.0},
      {"RatioConstant 2", [](S s) { return s.GetRatioConstant(0, 2); }, 1.0, -10000.0},
      {"RatioConstant 33", [](S s) { return s.GetRatioConstant(0, 33); }, 0, -10000.0},
      {"RatioChannelSource", [](S s) { return double(s.GetRatioChannelSource(0, 1)); }, 0, -1},
      {"RatioTrackSource", [](S s) { return double(s.GetRatioTrackSource(0, 0)); }, 0, -1},
      {"RatioFirstImages", [](S s) { return double(s.GetRatioFirstImages(0, 1)); }, 0, -1},
      {"MarkerTriggerIn", [](S s) { return double(s.GetMarkerTriggerIn(0)); }, 0, -10000},
      {"MarkerTriggerOut", [](S s) { return double(s.GetMarkerTriggerOut(0)); }, 0, -10000},
      {"TimerTriggerIn", [](S s) { return double(s.GetTimerTriggerIn(0)); }, 0, -1},
      {"TimerTriggerOut", [](S s) { return double(s.GetTimerTriggerOut(0)); }, 0, -1},
      {"TimerTimeInterval", [](S s) { return s.GetTimerTimeInterval(0); }, 1.0, -1.0},
      {"BleachStartEvent", [](S s) { return double(s.GetBleachStartEvent(0)); }, 2, 0},
      {"BleachEndEvent", [](S s) { return double(s.GetBleachEndEvent(0)); }, 0, 0},
      {"BleachStartTime", [](S s) { return s.GetBleachStartTime(0); }, 0, -10000.0},
      {"BleachStartNumber", [](S s) { return double(s.GetBleachStartNumber(0)); }, 0, -10000},
      {"BleachDuration", [](S s) { return s.GetBleachDuration(0); }, 0, -10000.0},
      {"BleachCycles", [](S s) { return double(s.GetBleachCycles(0)); }, 1, -10000},
      {"BleachRepeat", [](S s) { return double(s.GetBleachRepeat(0)); }, 0, -10000},
      {"BleachSpot", [](S s) { return double(s.GetBleachSpot(0)); }, 0, -10000},
      {"BleachSpotX", [](S s) { return s.GetBleachSpotX(0); }, 0, -10000.0},
      {"BleachSpotY", [](S s) { return s.GetBleachSpotY(0); }, 0, -10000.0},
      {"BleachPositionZ", [](S s) { return s.GetBleachPositionZ(0); }, 0, -10000.0},
      {"BleachTriggerIn", [](S s) { return double(s.GetBleachTriggerIn(0)); }, 0, -10000},
      {"BleachTriggerOut", [](S s) { return double(s.GetBleachTriggerOut(0)); }, 0, -10000},
      {"TimeStageUsed", [](S s) { return double(s.GetTimeStageUsed(0)); }, 0, -10000},
      {"TimeStageEndEvent", [](S s) { return double(s.GetTimeStageEndEvent(0)); }, 0, 0},
      {"TimeStageTimeInterval", [](S s) { return s.GetTimeStageTimeInterval(0); }, 0, -10000.0},
      {"TimeStageDuration", [](S s) { return s.GetTimeStageDuration(0); }, 0, -10000.0},
      {"TimeStageClockTime", [](S s) { return s.GetTimeStageClockTime(0); }, 0, -10000.0},
      {"TimeStageTimeCycles", [](S s) { return double(s.GetTimeStageTimeCycles(0)); }, 1, -10000},
      {"TimeStageTriggerIn", [](S s) { return double(s.GetTimeStageTriggerIn(0)); }, 0, -10000},
      {"TimeStageTriggerOut", [](S s) { return double(s.GetTimeStageTriggerOut(0)); }, 0, -10000},
      {"TimeStageBleachIndex", [](S s) { return double(s.GetTimeStageBleachIndex(0)); }, -1, -10000},
      {"TimeStageBleachOnly", [](S s) { return double(s.GetTimeStageBleachOnly(0)); }, 0, -10000},
  };
}

// One of every element, grown with or without the unset flag.
void GrowOneOfEach(CScanParameterSet& set, bool unset) {
  // Parents come before their contents: the track first, then its detector, then that detector's
  // wavelength range. In another order the inner calls would address a missing parent and be
  // refused. A failed ASSERT leaves only this helper, not the test that called it, and it needs a
  // function returning void.
  ASSERT_TRUE(set.SetTrackCount(1, unset));
  ASSERT_TRUE(set.SetDetectorCount(0, 1, unset));
  ASSERT_TRUE(set.SetZovWavelengthCount(0, 0, 1, unset));
  ASSERT_TRUE(set.SetAttenuatorCount(0, 1, unset));
  ASSERT_TRUE(set.SetRatioCount(1, unset));
  ASSERT_TRUE(set.SetMarkerCount(1, unset));
  ASSERT_TRUE(set.SetTimerCount(1, unset));
  ASSERT_TRUE(set.SetBleachCount(1, unset));
  ASSERT_TRUE(set.SetTimeStageCount(1, unset));
}

TEST(ScanParameterSet, GrownElementsCarryTheirDefaults) {
  CScanParameterSet set;
  GrowOneOfEach(set, false);
  for (const ElementCase& c : ElementCases()) EXPECT_EQ(c.get(set), c.defaultValue) << c.name;
}

TEST(ScanParameterSet, ElementsGrownWithTheUnsetFlagCarryTheirUnsetMarkers) {
  CScanParameterSet set;
  // The track's own arrays are emptied by its unset state, so detectors and
  // the rest are grown after it.
  ASSERT_TRUE(set.SetTrackCount(1, true));
  // Checked before the helper runs, because the helper grows the detector array again and would
  // hide whether the unset state had emptied it.
  EXPECT_EQ(set.GetDetectorCount(0), 0);
  // The helper asks for one track a second time. The count is already 1, so no track is added and
  // the existing one keeps its markers while its detectors and attenuators are grown.
  GrowOneOfEach(set, true);
  for (const ElementCase& c : ElementCases()) EXPECT_EQ(c.get(set), c.unsetValue) << c.name;
}

// The flag concerns only the elements a call adds. Callers can therefore extend a partly filled
// set without losing the values already in it.
TEST(ScanParameterSet, GrowingWithTheUnsetFlagLeavesExistingElementsAlone) {
  CScanParameterSet set;
  ASSERT_TRUE(set.SetTrackCount(1, false));
  ASSERT_TRUE(set.SetDetectorCount(0, 1, false));
  ASSERT_TRUE(set.SetDetectorVoltage(0, 0, 550.0));
  // Going from one detector to three adds indices 1 and 2. Index 0 must keep its 550, and index 2
  // must start with the marker.
  ASSERT_TRUE(set.SetDetectorCount(0, 3, true));
  EXPECT_EQ(set.GetDetectorVoltage(0, 0), 550.0);
  EXPECT_EQ(set.GetDetectorVoltage(0, 2), -10000.0);
  // If this call also unset track 0, that track's detector array would be emptied, so the count of
  // 3 below shows that it was not touched.
  ASSERT_TRUE(set.SetTrackCount(2, true));
  EXPECT_EQ(set.GetDetectorCount(0), 3);
  EXPECT_EQ(set.GetTrackAcquire(1), -10000);
}

// Works on a detector alone, without a set around it. Unset writes the marker to the voltage and
// empties the wavelength ranges but keeps the filter name, so a name found afterwards does not
// prove that the detector's other fields are set.
TEST(ScanParameterSet, ADetectorFilterNameSurvivesTheUnsetState) {
  CScanDetector detector;
  detector.DetectorFilter.Assign("LP 560");
  detector.Ranges.SetSize(2);
  detector.Unset();
  EXPECT_STREQ(detector.DetectorFilter, "LP 560");
  EXPECT_EQ(detector.DetectorVoltage, -10000.0);
  EXPECT_EQ(detector.Ranges.GetSize(), 0);
}

// A negative count is taken as zero and reported as success, not as a bad argument. The detectors
// go first because, once the track is removed, track 0 has no detector array left to count.
TEST(ScanParameterSet, ResizingToZeroOrLessEmptiesAndSucceeds) {
  CScanParameterSet set;
  GrowOneOfEach(set, false);
  EXPECT_TRUE(set.SetDetectorCount(0, -3, false));
  EXPECT_EQ(set.GetDetectorCount(0), 0);
  EXPECT_TRUE(set.SetTrackCount(0, false));
  EXPECT_EQ(set.GetTrackCount(), 0);
}

TEST(ScanParameterSet, IndicesOutsideTheArraysReadZeroAndStoreNothing) {
  CScanParameterSet set;
  GrowOneOfEach(set, false);
  // GrowOneOfEach makes no beam splitters. With one present, the later calls with splitter index 1
  // fail because of that index and not because the array is empty.
  ASSERT_TRUE(set.SetBeamSplitterCount(0, 1, false));
  // A setter and a getter aimed at the same bad index. The setter must refuse, and the getter must
  // still answer zero afterwards.
  struct Case {
    const char* name;
    std::function<bool(CScanParameterSet&)> write;
    std::function<double(const CScanParameterSet&)> read;
  };
  // With one of each element, index 1 is the first one past the end. Ratio constants are accepted
  // up to 33 and ratio sources are 0 and 1, so 34 and 2 are the nearest refused values. The bleach
  // attenuator fails at index 0 already, since the helper grows none.
  const std::vector<Case> cases = {
      {"track", [](CScanParameterSet& s) { return s.SetTrackAcquire(1, 1); },
       [](const CScanParameterSet& s) { return double(s.GetTrackAcquire(1)); }},
      {"negative track", [](CScanParameterSet& s) { return s.SetTrackCollimator1Position(-1, 5); },
       [](const CScanParameterSet& s) { return double(s.GetTrackCollimator1Position(-1)); }},
      {"detector", [](CScanParameterSet& s) { return s.SetDetectorVoltage(0, 1, 5.0); },
       [](const CScanParameterSet& s) { return s.GetDetectorVoltage(0, 1); }},
      {"detector of a missing track", [](CScanParameterSet& s) { return s.SetDetectorVoltage(1, 0, 5.0); },
       [](const CScanParameterSet& s) { return s.GetDetectorVoltage(1, 0); }},
      {"range", [](CScanParameterSet& s) { return s.SetZovWavelengthStart(0, 0, 1, 5.0); },
       [](const CScanParameterSet& s) { return s.GetZovWavelengthStart(0, 0, 1); }},
      {"attenuator", [](CScanParameterSet& s) { return s.SetAttenuatorTransmission(0, 1, 0.5); },
       [](const CScanParameterSet& s) { return s.GetAttenuatorTransmission(0, 1); }},
      {"ratio", [](CScanParameterSet& s) { return s.SetRatioType(1, 3); },
       [](const CScanParameterSet& s) { return double(s.GetRatioType(1)); }},
      {"ratio constant 34", [](CScanParameterSet& s) { return s.SetRatioConstant(0, 34, 5.0); },
       [](const CScanParameterSet& s) { return s.GetRatioConstant(0, 34); }},
      {"ratio source 2", [](CScanParameterSet& s) { return s.SetRatioTrackSource(0, 2, 1); },
       [](const CScanParameterSet& s) { return double(s.GetRatioTrackSource(0, 2)); }},
      {"marker", [](CScanParameterSet& s) { return s.SetMarkerTriggerIn(1, 2); },
       [](const CScanParameterSet& s) { return double(s.GetMarkerTriggerIn(1)); }},
      {"timer", [](CScanParameterSet& s) { return s.SetTimerTimeInterval(1, 2.0); },
       [](const CScanParameterSet& s) { return s.GetTimerTimeInterval(1); }},
      {"bleach", [](CScanParameterSet& s) { return s.SetBleachCycles(1, 2); },
       [](const CScanParameterSet& s) { return double(s.GetBleachCycles(1)); }},
      {"bleach attenuator", [](CScanParameterSet& s) { return s.SetBleachAttenuatorOn(0, 0, 1); },
       [](const CScanParameterSet& s) { return double(s.GetBleachAttenuatorOn(0, 0)); }},
      {"stage", [](CScanParameterSet& s) { return s.SetTimeStageTimeCycles(1, 4); },
       [](const CScanParameterSet& s) { return double(s.GetTimeStageTimeCycles(1)); }},
  };
  // The write runs before the read, so a value stored in spite of the refusal would show up in the
  // second check.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.write(set)) << c.name;
    EXPECT_EQ(c.read(set), 0.0) << c.name;
  }
  // A count asked of a missing parent is -1, which keeps it apart from 0 for a parent that exists
  // but is empty. Code that loops up to a count simply does nothing for either.
  EXPECT_EQ(set.GetDetectorCount(1), -1);
  EXPECT_EQ(set.GetAttenuatorCount(1), -1);
  EXPECT_EQ(set.GetBeamSplitterCount(1), -1);
  EXPECT_EQ(set.GetZovWavelengthCount(0, 1), -1);
  EXPECT_EQ(set.GetBleachAttenuatorCount(1), -1);
  EXPECT_FALSE(set.SetDetectorCount(1, 2, false));
  CSafeString name;
  EXPECT_FALSE(set.GetBeamSplitterFilter(0, 1, name));
  EXPECT_FALSE(set.SetBeamSplitterFilter(0, 1, "x"));
  EXPECT_FALSE(set.GetDetectorFilter(1, 0, name));
  EXPECT_FALSE(set.SetTubeLens(2, "x"));
  EXPECT_EQ(set.GetTrackCount(), 1) << "no write grew an array";
  EXPECT_EQ(set.GetRatioCount(), 1);
}

// Both numbers go through the same call as the other constants. The two values differ in size and
// sign, so storing one in the other's place would be noticed.
TEST(ScanParameterSet, UnmixingGainAndOffsetAreKeptAsConstants32And33) {
  CScanParameterSet set;
  ASSERT_TRUE(set.SetRatioCount(1, false));
  ASSERT_TRUE(set.SetRatioConstant(0, 32, 1.5));
  ASSERT_TRUE(set.SetRatioConstant(0, 33, -2.0));
  EXPECT_EQ(set.GetRatioConstant(0, 32), 1.5);
  EXPECT_EQ(set.GetRatioConstant(0, 33), -2.0);
}

TEST(ScanParameterSet, NamesAreCopiedAndNullStoresTheEmptyText) {
  CScanParameterSet set;
  GrowOneOfEach(set, false);
  ASSERT_TRUE(set.SetBeamSplitterCount(0, 2, false));
  ASSERT_TRUE(set.SetScanObjective("Plan-Neofluar 10x/0.3"));
  CSafeString name;
  ASSERT_TRUE(set.GetScanObjective(name));
  EXPECT_STREQ(name, "Plan-Neofluar 10x/0.3");
  // Null follows a real name on purpose: a setter that ignored null would leave the old objective
  // in place and still look successful.
  ASSERT_TRUE(set.SetScanObjective(nullptr));
  // The variable still holds the old name here, so the getter has to overwrite it with the empty
  // text and not merely leave it as it is.
  set.GetScanObjective(name);
  EXPECT_STREQ(name, "");
  ASSERT_TRUE(set.SetBeamSplitterFilter(0, 1, "HFT 488"));
  ASSERT_TRUE(set.GetBeamSplitterFilter(0, 1, name));
  EXPECT_STREQ(name, "HFT 488");
  // Splitter 0 was never named. The empty result shows that writing splitter 1 did not reach its
  // neighbour, and that the getter replaces "HFT 488" left in the variable.
  ASSERT_TRUE(set.GetBeamSplitterFilter(0, 0, name));
  EXPECT_STREQ(name, "");
}

// A rank counts only acquired items, in index order. With tracks 1 and 3 acquired, rank 0 gives
// track 1, rank 1 gives track 3 and rank 2 gives -1.
TEST(ScanParameterSet, AcquiredTracksAndDetectorsAreCountedAndFoundByRank) {
  CScanParameterSet set;
  ASSERT_TRUE(set.SetTrackCount(4, false));
  set.SetTrackAcquire(1, 1);
  set.SetTrackAcquire(3, 1);
  EXPECT_EQ(set.GetTrackAcquireSize(), 2);
  EXPECT_EQ(set.GetTrackAcquireIndex(0), 1);
  EXPECT_EQ(set.GetTrackAcquireIndex(1), 3);
  EXPECT_EQ(set.GetTrackAcquireIndex(2), -1);
  EXPECT_EQ(set.GetTrackAcquireIndex(-1), -1);
  ASSERT_TRUE(set.SetDetectorCount(1, 3, false));
  // Only the last of three detectors is acquired, so rank 0 must skip two entries and return 2.
  set.SetDetectorAcquire(1, 2, 1);
  EXPECT_EQ(set.GetDetectorAcquireSize(1), 1);
  EXPECT_EQ(set.GetDetectorAcquireIndex(1, 0), 2);
  EXPECT_EQ(set.GetDetectorAcquireIndex(1, 1), -1);
  // Track 4 is past the four tracks. The size is then -1 and not 0, so a missing track differs
  // from one with nothing acquired.
  EXPECT_EQ(set.GetDetectorAcquireSize(4), -1);
  EXPECT_EQ(set.GetDetectorAcquireIndex(4, 0), -1);
}

// Three tracks of two detectors and four ratio channels, nothing acquired.
class UsageTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture, so no test sees another's flags. Ratio sources default
  // to 0, which names track 0 and channel 0; left like that, flagging any ratio would make track 0
  // used. Nine lies beyond the three tracks and two detectors.
  void SetUp() override {
    ASSERT_TRUE(set.SetTrackCount(3, false));
    for (int t = 0; t < 3; ++t) ASSERT_TRUE(set.SetDetectorCount(t, 2, false));
    ASSERT_TRUE(set.SetRatioCount(4, false));
    for (int r = 0; r < 4; ++r)
      for (int s = 0; s < 2; ++s) {
        // Sources that name nothing of interest: track 2, detector 1 is
        // never acquired, so only the sources a case sets matter.
        set.SetRatioTrackSource(r, s, 9);
        set.SetRatioChannelSource(r, s, 9);
      }
  }
  // Points source s (0 or 1) of ratio r at a channel. With a track of 0 or more the channel is a
  // detector of that track; with track -1 it is the number of another ratio, which is how the
  // chain tests link ratios.
  void Source(int r, int s, int track, int channel) {
    set.SetRatioTrackSource(r, s, track);
    set.SetRatioChannelSource(r, s, channel);
  }
  CScanParameterSet set;
};

TEST_F(UsageTest, ATrackNeedsAnAcquiredDetectorUnlessAUsedRatioReadsIt) {
  set.SetTrackAcquire(0, 1);
  // The track's own acquire flag is not enough: with no detector acquired there is nothing to read
  // from it.
  EXPECT_FALSE(set.IsTrackUsed(0));
  set.SetDetectorAcquire(0, 1, 1);
  EXPECT_TRUE(set.IsTrackUsed(0));
  EXPECT_TRUE(set.IsDetectorUsed(0, 1));
  EXPECT_FALSE(set.IsDetectorUsed(0, 0));
  EXPECT_FALSE(set.IsTrackUsed(1));
  // Ratio 2 now reads detector 0 of track 1. This has no effect until the ratio itself is flagged
  // as used two steps later.
  Source(2, 1, 1, 0);
  EXPECT_FALSE(set.IsTrackUsed(1)) << "the ratio is not used";
  set.SetRatioUsed(2, 1);
  EXPECT_TRUE(set.IsTrackUsed(1));
  // Neither track 1 nor its detector has an acquire flag. The use comes from ratio 2 alone, and it
  // covers just the detector that the ratio names, not detector 1 beside it.
  EXPECT_TRUE(set.IsDetectorUsed(1, 0));
  EXPECT_FALSE(set.IsDetectorUsed(1, 1));
  EXPECT_FALSE(set.IsTrackUsed(5));
  EXPECT_FALSE(set.IsDetectorUsed(0, 2));
}

TEST_F(UsageTest, AChainedRatioIsUsedAndCountsAsSourceOnly) {
  set.SetRatioUsed(1, 1);
  // Ratio 1, the flagged one, reads ratio 0. Ratio 0 becomes used without a flag of its own,
  // because its result is needed for ratio 1.
  Source(1, 0, -1, 0);
  EXPECT_TRUE(set.IsRatioUsed(0));
  EXPECT_TRUE(set.IsRatioSourceOnly(0));
  EXPECT_FALSE(set.IsRatioSourceOnly(1));
  // Ratios 0 and 1 both count as used in IsRatioUsed, but this count leaves out the one that
  // serves only as a source.
  EXPECT_EQ(set.GetUsedRatioCount(), 1);
  // A longer chain: 3 feeds 0, which feeds the used 1.
  Source(0, 1, -1, 3);
  // Use passes through ratio 0, which has no flag: 1 is flagged and reads 0, and 0 reads 3.
  EXPECT_TRUE(set.IsRatioUsed(3));
  EXPECT_FALSE(set.IsRatioSourceOnly(3)) << "only a flagged ratio makes a source-only channel";
  // A ratio source of channel 0 reaches its detector.
  Source(3, 0, 2, 1);
  // The walk takes three steps: ratio 1 reads 0, 0 reads 3, and 3 reads detector 1 of track 2.
  // That makes the detector and its track used although neither is acquired.
  EXPECT_TRUE(set.IsDetectorUsed(2, 1));
  EXPECT_TRUE(set.IsTrackUsed(2));
}

// Being read by another ratio does not make a ratio used; some flagged ratio must stand at the end
// of the chain. Here none is flagged, and the search has to stop when it comes back to a ratio it
// has already passed.
TEST_F(UsageTest, RatiosNamingEachOtherAreNotUsedAndTheQueryEnds) {
  Source(0, 0, -1, 1);
  Source(1, 0, -1, 0);
  Source(2, 1, -1, 2);  // names itself
  EXPECT_FALSE(set.IsRatioUsed(0));
  EXPECT_FALSE(set.IsRatioUsed(1));
  EXPECT_FALSE(set.IsRatioUsed(2));
  EXPECT_FALSE(set.IsTrackUsed(0));
  // A used channel that names the cycle makes both members used.
  set.SetRatioUsed(3, 1);
  // Flagged ratio 3 reads 1, and 1 reads 0, so both are used. Ratio 0 reads 1 again, so the loop
  // is still closed and the search must end here too.
  Source(3, 1, -1, 1);
  EXPECT_TRUE(set.IsRatioUsed(1));
  EXPECT_TRUE(set.IsRatioUsed(0));
}

TEST_F(UsageTest, ExchangingTracksSwapsTheTracksAndTheRatioSources) {
  set.SetTrackCollimator1Position(0, 10);
  set.SetTrackCollimator1Position(2, 30);
  set.SetDetectorVoltage(2, 1, 700.0);
  set.SetRatioUsed(0, 1);
  // Ratio 0 reads both tracks that will be exchanged, and ratio 1 reads the one that stays. Each
  // source must follow its track: 0 becomes 2, 2 becomes 0, and 1 remains 1.
  Source(0, 0, 0, 1);
  Source(0, 1, 2, 0);
  Source(1, 0, 1, 0);
  ASSERT_TRUE(set.ExchangeTracks(0, 2));
  EXPECT_EQ(set.GetTrackCollimator1Position(0), 30);
  EXPECT_EQ(set.GetTrackCollimator1Position(2), 10);
  // The detectors travel with their track: the voltage was written to track 2 and is found in
  // track 0.
  EXPECT_EQ(set.GetDetectorVoltage(0, 1), 700.0);
  EXPECT_EQ(set.GetRatioTrackSource(0, 0), 2);
  EXPECT_EQ(set.GetRatioTrackSource(0, 1), 0);
  EXPECT_EQ(set.GetRatioTrackSource(1, 0), 1);
  // Index 3 is one past the last track. Both indices must be checked before anything moves, or a
  // refusal could leave the tracks or the ratio sources half exchanged.
  EXPECT_FALSE(set.ExchangeTracks(0, 3));
  EXPECT_FALSE(set.ExchangeTracks(-1, 0));
  EXPECT_EQ(set.GetTrackCollimator1Position(0), 30) << "a refused exchange changes nothing";
  EXPECT_EQ(set.GetRatioTrackSource(0, 0), 2);
}

// Makes a mask buffer of the size the setters demand, with rows filled up to whole 32-bit words.
// The lowest bit is the leftmost pixel, so 0x05, binary 101, sets pixels 0 and 2. Width and height
// must be above zero, as the first byte is written unconditionally.
std::vector<uint8_t> MaskBits(int width, int height) {
  std::vector<uint8_t> bits(RegionMaskBytes(width, height), 0);
  bits[0] = 0x05;  // pixels 0 and 2 of the first row
  return bits;
}

TEST(ScanRegions, TheListGrowsWithEmptyMasksAndSettersStayInside) {
  CScanParameterSet set;
  EXPECT_EQ(set.GetScanRoiCount(), 0);
  ASSERT_TRUE(set.SetScanRoiCount(3));
  EXPECT_EQ(set.GetScanRoiCount(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(set.GetScanRoiMask(r)->IsEmpty());
  const std::vector<uint8_t> bits = MaskBits(40, 2);
  // Index 3 is one past three regions. The setter refuses and does not extend the list; only
  // SetScanRoiCount changes its length.
  EXPECT_FALSE(set.SetScanRoiMask(3, bits.data(), bits.size(), 0, 0, 40, 2, 0, 0));
  EXPECT_EQ(set.GetScanRoiCount(), 3);
  ASSERT_TRUE(set.SetScanRoiMask(1, bits.data(), bits.size(), 10, 20, 40, 2, 1, 5));
  const CRegionMask* mask = set.GetScanRoiMask(1);
  EXPECT_EQ(mask->Left(), 10);
  EXPECT_EQ(mask->Top(), 20);
  EXPECT_EQ(mask->Width(), 40);
  EXPECT_EQ(mask->LastPlane(), 5);
  // Contains takes positions relative to the mask's own corner: (0, 0) is inside although the mask
  // starts at 10, 20.
  EXPECT_TRUE(mask->Contains(0, 0));
  EXPECT_FALSE(mask->Contains(1, 0));
  EXPECT_TRUE(mask->Contains(2, 0));
  // Forty pixels need 40 bits, which take two 32-bit words or 8 bytes a row, so two rows make 16.
  EXPECT_EQ(mask->ByteCount(), 16u) << "two rows of two words";
  ASSERT_TRUE(set.SetScanRoiCount(0));
  EXPECT_EQ(set.GetScanRoiCount(), 0);
}

TEST(ScanRegions, MasksShorterThanTheirWordRowsAreRefusedWithoutReading) {
  struct Case {
    const char* name;
    int width, height, left, top;
    size_t size;
    // The expected answer of the setter. Surplus bytes are accepted, and so is a region without
    // width, which needs no bytes and leaves the mask empty.
    bool stored;
  };
  // Rows of whole bytes (5 for 40 pixels) are too short for rows of words (8).
  const Case cases[] = {
      {"exact", 40, 2, 0, 0, 16, true},       {"more bytes", 40, 2, 0, 0, 20, true},
      {"byte rows", 40, 2, 0, 0, 10, false},  {"one short", 40, 2, 0, 0, 15, false},
      {"negative left", 40, 2, -1, 0, 16, false}, {"no width", 0, 2, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    // A new set for each case, so a mask stored by one case cannot make a later refusal look like
    // a success.
    CScanParameterSet set;
    ASSERT_TRUE(set.SetScanRoiCount(1));
    // A buffer of exactly the size given, so a read beyond it is caught by
    // the sanitiser.
    std::vector<uint8_t> bits(c.size ? c.size : 1, 0xFF);
    // The size comes from the table and not from the vector. In the case without width the vector
    // still holds one byte, so the pointer is real while the stated size is 0.
    EXPECT_EQ(set.SetScanRoiMask(0, bits.data(), c.size, c.left, c.top, c.width, c.height, 0, 0), c.stored) << c.name;
    EXPECT_EQ(set.GetScanRoiMask(0)->IsEmpty(), !c.stored || c.width == 0) << c.name;
  }
}

TEST(ScanRegions, ABleachMaskCoversEveryPlaneAndNeedsItsWordRows) {
  CScanParameterSet set;
  ASSERT_TRUE(set.SetBleachCount(1, false));
  // A missing bleach gives a null pointer, while an existing bleach without a region gives an
  // empty mask object. Callers must check the pointer before asking IsEmpty.
  EXPECT_EQ(set.GetBleachRoiMask(1), nullptr);
  ASSERT_NE(set.GetBleachRoiMask(0), nullptr);
  EXPECT_TRUE(set.GetBleachRoiMask(0)->IsEmpty());
  const std::vector<uint8_t> bits = MaskBits(33, 3);
  // A width of 33 is one pixel more than a 32-bit word holds, so a row takes two words. Three rows
  // need 24 bytes, and 23 are refused.
  EXPECT_FALSE(set.SetBleachRoiMask(0, bits.data(), bits.size() - 1, 0, 0, 33, 3));
  ASSERT_TRUE(set.SetBleachRoiMask(0, bits.data(), bits.size(), 4, 5, 33, 3));
  EXPECT_EQ(set.GetBleachRoiMask(0)->FirstPlane(), 0);
  // The largest 32-bit signed number: with the first plane at 0, no plane index can fall outside
  // the range.
  EXPECT_EQ(set.GetBleachRoiMask(0)->LastPlane(), 2147483647);
  EXPECT_FALSE(set.SetBleachRoiMask(2, bits.data(), bits.size(), 0, 0, 33, 3));
}

TEST(ScannerPositions, AtLeastTwoPairsAreNeededAndAFailureKeepsTheOldOnes) {
  CScanParameterSet set;
  const double x[] = {1.0, 2.0, 3.0}, y[] = {-1.0, -2.0, -3.0};
  ASSERT_TRUE(set.SetScannerPositions(x, y, 3));
  EXPECT_EQ(set.GetScannerPositionCount(), 3);
  EXPECT_EQ(set.GetScannerPosition(2).x, 3.0);
  EXPECT_EQ(set.GetScannerPosition(2).y, -3.0);
  // The arrays are valid and only the count is too small. This refusal and the two for null arrays
  // must leave the three stored pairs in place, as the count below confirms.
  EXPECT_FALSE(set.SetScannerPositions(x, y, 1));
  EXPECT_FALSE(set.SetScannerPositions(nullptr, y, 3));
  EXPECT_FALSE(set.SetScannerPositions(x, nullptr, 3));
  EXPECT_EQ(set.GetScannerPositionCount(), 3);
  // Index 3 is past the last pair and reads as zero, so a zero coordinate alone does not show that
  // a position exists.
  EXPECT_EQ(set.GetScannerPosition(3).x, 0.0);
}

TEST(ScanParameterSetCopy, APopulatedSetIsCopiedWholeAndStaysIndependent) {
  CScanParameterSet source, copy;
  yrel::scan::testing::Populate(source);
  ASSERT_EQ(copy.CopyFrom(&source), 0);
  // Comparing the two descriptions checks the whole set at once, as far as Describe writes it out.
  EXPECT_EQ(yrel::scan::testing::Describe(copy), yrel::scan::testing::Describe(source));
  // The copy owns its elements.
  source.SetDetectorVoltage(0, 1, 1.0);
  source.SetScanRoiCount(0);
  EXPECT_NE(yrel::scan::testing::Describe(copy), yrel::scan::testing::Describe(source));
  EXPECT_EQ(copy.GetScanRoiCount(), 2);
}

TEST(ScanParameterSetCopy, RestoringASavedSetUndoesEveryChange) {
  CScanParameterSet edit, saved;
  yrel::scan::testing::Populate(edit);
  const std::string before = yrel::scan::testing::Describe(edit);
  ASSERT_EQ(saved.CopyFrom(&edit), 0);
  // The edits touch a plain field, a detector value, the length of an array, a mask and a flag.
  // Restoring must therefore bring back array sizes as well as values.
  edit.SetScanDimensionX(64);
  edit.SetDetectorVoltage(1, 0, 900.0);
  edit.SetTrackCount(2, false);
  edit.SetBleachRoiMask(0, nullptr, 0, 0, 0, 0, 0);
  edit.SetRatioUsed(0, 0);
  ASSERT_EQ(edit.CopyFrom(&saved), 0);
  EXPECT_EQ(yrel::scan::testing::Describe(edit), before);
}

TEST(ScanParameterSetCopy, ANullSourceChangesNothingAndSucceeds) {
  CScanParameterSet set;
  yrel::scan::testing::Populate(set);
  const std::string before = yrel::scan::testing::Describe(set);
  EXPECT_EQ(set.CopyFrom(nullptr), 0);
  // Here source and target are the same object. A copy that emptied its target before reading
  // would lose everything, so this call must leave the set as it was.
  EXPECT_EQ(set.CopyFrom(&set), 0);
  EXPECT_EQ(yrel::scan::testing::Describe(set), before);
}

}  // namespace
