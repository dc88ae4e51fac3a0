// Track, channel and recording records applied to the current parameter
// set, with the core calls they lead to.
#include "scan/compat/tests/CompatFixture.h"

namespace {

using namespace compat_testing;

// The cases bracket the limit: 488.5 is 0.5 nm from 488 and 543.9 is 0.9 nm from 543, so both
// match, while 489.5 is 1.5 nm away and matches nothing.
TEST_F(CompatTest, LaserLinesMatchWithinOneNanometre) {
  const struct {
    double nanometres;
    int attenuator;  // -1: no line
  } cases[] = {{488.0, 1}, {488.5, 1}, {489.5, -1}, {457.2, 0}, {543.9, 3}, {600.0, -1}};
  for (const auto& c : cases) {
    // Each pass starts without record tracks, so AddTrack(1) is linked to parameter-set track 0
    // again. SetUp does not run between cases, so the loop below also checks that a line switched
    // on by the previous case is off.
    object->TracksDeleteAll(nullptr);
    const LONG t = AddTrack(1);
    AddLight(t, c.nanometres, 20.0);
    for (int a = 0; a < model.GetNumberAttenuators(); ++a) {
      EXPECT_EQ(Set().GetAttenuatorOn(0, a), a == c.attenuator ? 1 : 0) << c.nanometres << " attenuator " << a;
      if (a == c.attenuator) {
        // Percent becomes a fraction: 20 gives 0.2, and the first and last powers of 10 and 40
        // from AddLight give 0.1 and 0.4.
        EXPECT_DOUBLE_EQ(Set().GetAttenuatorTransmission(0, a), 0.2);
        EXPECT_DOUBLE_EQ(Set().GetAttenuatorTransmissionFirst(0, a), 0.1);
        EXPECT_DOUBLE_EQ(Set().GetAttenuatorTransmissionLast(0, a), 0.4);
      }
    }
  }
}

TEST_F(CompatTest, DetectionRecordsBecomeTheLinkedTracksDetectors) {
  const LONG t = AddTrack(2);  // parameter-set track 1
  AddDetection(t, "Ch2", 650.0);
  AddData(t, "Ch2");
  AddDetection(t, "Ch3", 400.0);  // no data channel: not acquired
  const int d2 = Detector("Ch2"), d3 = Detector("Ch3");
  EXPECT_EQ(Set().GetTrackAcquire(1), 1);
  EXPECT_EQ(Set().GetTrackAcquire(0), 0) << "no record track is linked to track 0";
  EXPECT_EQ(Set().GetDetectorAcquire(1, d2), 1);
  EXPECT_EQ(Set().GetDetectorAcquire(1, d3), 0);
  EXPECT_EQ(Set().GetDetectorVoltage(1, d2), 650.0);
  // The voltage reaches the set even for a detector that does not acquire.
  EXPECT_EQ(Set().GetDetectorVoltage(1, d3), 400.0);
  EXPECT_EQ(Set().GetDetectorAmplifierGain(1, d2), 1.5);
  EXPECT_EQ(Set().GetDetectorAmplifierOffset(1, d2), -0.2);
  EXPECT_DOUBLE_EQ(Set().GetDetectorPinholeDiameter(1, d2), 80e-6);
  CSafeString filter;
  ASSERT_TRUE(Set().GetDetectorFilter(1, d2, filter));
  EXPECT_STREQ(filter, "BP 505-530");
  EXPECT_DOUBLE_EQ(Set().GetScanPixelPeriod(), 2e-6);
  EXPECT_GT(engine.CountCalls("ApplyDetectorSettings"), 0);
  // The detector values come back through the record.
  VARIANT out;
  // Changes the set but not the record. The record was sent with 650, so reading 700 proves that
  // DetectionChannelGet takes the value from the set.
  Set().SetDetectorVoltage(1, d2, 700.0);
  ASSERT_EQ(object->DetectionChannelGet(t, 0, &out), S_OK);
  const std::vector<uint8_t> bytes = Returned(out);
  double voltage;
  std::memcpy(&voltage, bytes.data() + detection::DetectorGain, 8);
  EXPECT_EQ(voltage, 700.0);
}

TEST_F(CompatTest, SpecialAndBleachTracksAreNotLinkedToParameterSetTracks) {
  // The multiplex order would fit parameter-set track 0; it is the name that keeps this track
  // unlinked.
  AddTrack(1, true, "Ratio1");
  EXPECT_EQ(object->FindRecordTrack(0), -1);
  const LONG bleach = AddTrack(1, true, "Bleach1");
  Track record;
  record.SetInt(track::MultiplexOrder, 1);
  record.SetInt(track::IsBleachTrack, 1);
  record.SetInt(track::Acquire, 1);
  record.SetInt(track::UseBleachParameters, 1);
  record.SetInt(track::TriggerIn, 2);
  record.SetInt(track::BleachCount, 25);
  record.SetInt(track::BleachRepeat, 3);
  record.SetReal(track::BleachPositionZ, 4.0);
  SetTrack(bleach, record);
  EXPECT_EQ(object->FindRecordTrack(0), -1);
  EXPECT_EQ(object->FindBleachTrack(), bleach);
  // With IsBleachTrack set, this light goes to the bleach attenuators: 514 nm is the third laser
  // line, attenuator 2, and 100 percent becomes 1.0.
  AddLight(bleach, 514.0, 100.0);
  EXPECT_EQ(Set().GetTimeStageBleachIndex(0), 0);
  EXPECT_EQ(Set().GetBleachStartEvent(0), eTimeSeriesTrigger);
  EXPECT_EQ(Set().GetBleachCycles(0), 25);
  EXPECT_EQ(Set().GetBleachRepeat(0), 3);
  EXPECT_DOUBLE_EQ(Set().GetBleachPositionZ(0), -4e-6) << "the sign is inverted";
  EXPECT_EQ(Set().GetBleachAttenuatorOn(0, 2), 1);
  EXPECT_DOUBLE_EQ(Set().GetBleachAttenuatorTransmission(0, 2), 1.0);
  EXPECT_GT(engine.CountCalls("ApplyBleachSettings"), 0);
}

TEST_F(CompatTest, ALampRecordBeforeALaserRecordEndsWithBothLampsOff) {
  const LONG t = AddTrack(1);
  CSafeString lamp;
  // The model may have no transmitted light lamp. The lamp-on checks are then skipped, while the
  // checks at the end hold either way.
  const bool hasLamp = model.GetTransmittedLightLampName(lamp) && !lamp.IsEmpty();
  // A wavelength of 0.0 is near no laser line, so the record can take effect only as a lamp.
  AddLight(t, 0.0, 50.0, true, hasLamp ? static_cast<const char*>(lamp) : "Halogen");
  if (hasLamp) {
    EXPECT_EQ(Set().GetTransmittedLightLamp(0), 1);
    EXPECT_DOUBLE_EQ(Set().GetTransmittedLightLampIntensity(0), 0.5);
  }
  // The order matters: the laser record comes after the lamp record and leaves both lamps off,
  // although the lamp record is still in the track.
  AddLight(t, 488.0, 10.0);
  EXPECT_EQ(Set().GetTransmittedLightLamp(0), 0);
  EXPECT_EQ(Set().GetReflectedLightLamp(0), 0);
}

TEST_F(CompatTest, UnmixingTakesTheFirstRatiosAndOtherRatiosFollowInRecordOrder) {
  const LONG t = AddTrack(1);
  AddDetection(t, "Ch1");
  AddData(t, "Ch1");
  // Names a source that does not exist yet. The checks below hold because ratio numbers and
  // sources are worked out again when the next record is set, not once and for good at this call.
  AddData(t, "Ratio A", true, 1, 1, "Ch1", "Unmixed 1");
  AddData(t, "Unmixed 1", true, 6, 2, "Ch1", "Ch2");
  // Unmixing first: ratio 0; the divide ratio second: ratio 1.
  EXPECT_EQ(Set().GetRatioType(0), eRatioUnmix);
  EXPECT_EQ(Set().GetRatioConstant(0, 5), 1.25);
  EXPECT_EQ(Set().GetRatioConstant(0, 32), 3.0) << "unmixing gain kept";
  EXPECT_EQ(Set().GetRatioConstant(0, 33), -4.0) << "unmixing offset kept";
  EXPECT_EQ(Set().GetRatioChannelSource(0, 1), Detector("Ch2"));
  EXPECT_EQ(Set().GetRatioType(1), eRatioDivide);
  // A detector source is a pair of parameter-set track and detector index. An unmixed source has
  // track -1 and an index among the unmixed names, here 0 for "Unmixed 1".
  EXPECT_EQ(Set().GetRatioTrackSource(1, 0), 0);
  EXPECT_EQ(Set().GetRatioChannelSource(1, 0), Detector("Ch1"));
  EXPECT_EQ(Set().GetRatioTrackSource(1, 1), -1) << "an unmixed channel is a ratio source";
  EXPECT_EQ(Set().GetRatioChannelSource(1, 1), 0) << "its place in the unmixed names";
  EXPECT_EQ(Set().GetRatioUsed(1), 1);
  for (int r = 2; r < 10; ++r) EXPECT_EQ(Set().GetRatioUsed(r), 0);
  // The unmixing gain and offset come back through the data channel.
  Set().SetRatioConstant(0, 32, 7.5);
  VARIANT out;
  // Channel 2 is the third data record, "Unmixed 1", held in ratio 0. It was sent with a gain of
  // 3.0, so 7.5 can come only from the set.
  ASSERT_EQ(object->DataChannelGet(t, 2, &out), S_OK);
  const std::vector<uint8_t> bytes = Returned(out);
  double gain;
  std::memcpy(&gain, bytes.data() + data::UnmixGain, 8);
  EXPECT_EQ(gain, 7.5);
}

TEST_F(CompatTest, RatiosBeyondTheRatioArrayGetNoIndexAndNoImageChannel) {
  // Leaves one place for two ratios: "First" takes ratio 0 and "Second" finds none. The array is
  // not enlarged for it, as the count check shows.
  Set().SetRatioCount(1, false);
  const LONG t = AddTrack(1);
  AddDetection(t, "Ch1");
  AddData(t, "Ch1", true, 0, 0);
  AddData(t, "First", true, 3, 1, "Ch1", "Ch1");
  AddData(t, "Second", true, 3, 2, "Ch1", "Ch1");
  EXPECT_EQ(Set().GetRatioCount(), 1);
  EXPECT_EQ(Set().GetRatioType(0), eRatioRatio);
  ASSERT_EQ(object->MapChannelsToImages(), 1);
  const CChannelMap& map = engine.maps[0];
  ASSERT_EQ(map.GetRowCount(), 2) << "the left-out channel has no entry";
  EXPECT_TRUE(map.GetEnabled(0));
  EXPECT_EQ(map.GetKind(0), CChannelMap::kKindDetector);
  EXPECT_EQ(map.GetDetector(0), Detector("Ch1"));
  EXPECT_EQ(map.GetTrack(0), 0);
  EXPECT_EQ(map.GetKind(1), CChannelMap::kKindRatio);
  EXPECT_EQ(map.GetRatio(1), 0);
  EXPECT_FALSE(map.IsDefault());
}

TEST_F(CompatTest, ChannelMapsCountRatiosThatDoNotAcquire) {
  const LONG t = AddTrack(1);
  AddDetection(t, "Ch1");
  // Takes ratio 0 although it does not acquire, so "Ratio B" becomes ratio 1. It gets no row in
  // the map.
  AddData(t, "Idle ratio", false, 3, 5, "Ch1", "Ch1");
  AddData(t, "Ratio B", true, 3, 1, "Ch1", "Ch1");
  AddData(t, "Ch1", true, 0, 0);
  ASSERT_EQ(object->MapChannelsToImages(), 1);
  const CChannelMap& map = engine.maps[1];
  // Rows follow MMFIndex, not record order: "Ch1" was added last but has index 0, so row 1 is
  // "Ratio B".
  ASSERT_EQ(map.GetRowCount(), 2);
  EXPECT_EQ(map.GetRatio(1), 1) << "the idle ratio counts";
}

TEST_F(CompatTest, TheHardwareLockHoldsRecordsBackUntilItIsReleased) {
  const LONG t = AddTrack(1);
  // -1 is VARIANT_TRUE. While the lock is held, records are accepted but not applied; releasing it
  // brings them into the set.
  ASSERT_EQ(object->LockHardware(-1), S_OK);
  EXPECT_TRUE(object->HardwareLocked());
  EXPECT_EQ(engine.lockValue, 1);
  AddDetection(t, "Ch1", 812.0);
  AddData(t, "Ch1");
  EXPECT_NE(Set().GetDetectorVoltage(0, Detector("Ch1")), 812.0);
  ASSERT_EQ(object->LockHardware(-1), S_OK);
  EXPECT_EQ(engine.CountCalls("LockHardware(1)"), 1) << "a second lock changes nothing";
  // One release ends the lock although it was asked for twice: lock requests are not counted.
  ASSERT_EQ(object->LockHardware(0), S_OK);
  EXPECT_EQ(Set().GetDetectorVoltage(0, Detector("Ch1")), 812.0);
  EXPECT_EQ(engine.lockValue, 0) << "the saved token is handed back";
}

// Lengths are in micrometres, while the parameter set uses metres. Some values are changed on the
// way in: with 200e-6 of travel, Sample0Y -500 becomes -100, and the 771 by 513 camera frame
// becomes 768 by 512. SpecialScanMode is not set, which with ScanMode 3 gives a frame scan.
Recording BaseRecording() {
  Recording r;
  r.SetInt(recording::SamplesPerLine, 256);
  r.SetInt(recording::LinesPerPlane, 128);
  r.SetInt(recording::PlanesPerVolume, 5);
  r.SetInt(recording::StacksPerRecord, 2);
  r.SetInt(recording::InterpolationY, 1);
  r.SetReal(recording::SpacingPlane, 0.5);
  r.SetReal(recording::Rotation, 10.0);
  r.SetReal(recording::Sample0X, 30.0);
  r.SetReal(recording::Sample0Y, -500.0);
  r.SetReal(recording::ZoomX, 2.0);
  r.SetReal(recording::ZoomY, 2.0);
  r.SetName(recording::AvailableObjective, "Plan 10x");
  r.SetInt(recording::ScanMode, 3);
  r.SetInt(recording::CameraSuperSampling, 1);
  r.SetInt(recording::CameraFrameWidth, 771);
  r.SetInt(recording::CameraFrameHeight, 513);
  return r;
}

TEST_F(CompatTest, ARecordingSetsTheGeometryOnlyWhenItChanged) {
  engine.geometry.travelX = 200e-6;  // offsets limited to +-100 um
  engine.geometry.travelY = 200e-6;
  Recording r = BaseRecording();
  ByteVariant v(Bytes(r));
  ASSERT_EQ(object->RecordingSet(v.value), S_OK);
  EXPECT_EQ(Set().GetScanDimensionX(), 256);
  EXPECT_EQ(Set().GetScanDimensionY(), 128);
  EXPECT_EQ(Set().GetScanScanMode(), eScanModeFrame);
  EXPECT_DOUBLE_EQ(Set().GetScanScalingZ(), 0.5e-6);
  EXPECT_DOUBLE_EQ(Set().GetScanOffsetX(), 30e-6);
  EXPECT_DOUBLE_EQ(Set().GetScanOffsetY(), -100e-6) << "limited to half the travel";
  EXPECT_EQ(Set().GetCameraFrameWidth(), 768);
  EXPECT_EQ(Set().GetCameraFrameHeight(), 512);
  CSafeString objective;
  Set().GetScanObjective(objective);
  EXPECT_STREQ(objective, "Plan 10x");
  EXPECT_EQ(engine.lastGeometryRequest.samples, 256);
  // Against the unset first record every group changed: geometry, the
  // brightness correction switch and the time series each apply the scan.
  EXPECT_EQ(engine.CountCalls("ApplyScanSettings"), 3);
  EXPECT_EQ(engine.CountCalls("ApplyAttenuatorSettings"), 1) << "the mode changed from the unset record";
  // The limited value is written back to the stored record, still in micrometres, and the next
  // recording is compared with it.
  EXPECT_EQ(object->StoredRecording().Real(recording::Sample0Y), -100.0);
  engine.calls.clear();
  // The same record again (as stored, already limited) changes nothing.
  r.SetReal(recording::Sample0Y, -100.0);
  r.SetInt(recording::CameraFrameWidth, 768);
  r.SetInt(recording::CameraFrameHeight, 512);
  ByteVariant same(Bytes(r));
  ASSERT_EQ(object->RecordingSet(same.value), S_OK);
  EXPECT_EQ(engine.calls, std::vector<std::string>{});
  // The objective compares without regard to case.
  r.SetName(recording::AvailableObjective, "PLAN 10X");
  ByteVariant upper(Bytes(r));
  ASSERT_EQ(object->RecordingSet(upper.value), S_OK);
  EXPECT_EQ(engine.CountCalls("ApplyScanSettings"), 0);
}

TEST_F(CompatTest, WithoutOffsetTravelTheOriginStaysInTheMiddle) {
  // Travels as the set-up gives them when the field is wider than the
  // offset DACs' room (or the scan head has no offset DACs).
  const struct {
    double travel, given, kept;
  } cases[] = {{-624.6e-6, -3.5, 0.0}, {-624.6e-6, 20.0, 0.0}, {0.0, 5.0, 0.0}, {200e-6, -3.5, -3.5}, {200e-6, 150.0, 100.0}};
  // The limit is half the travel: 200e-6 m allows 100 micrometres either way, so 150 becomes 100
  // and -3.5 stays. A zero or negative travel leaves no room, and the offset becomes 0.
  for (const auto& c : cases) {
    engine.geometry.travelX = c.travel;
    engine.geometry.travelY = c.travel;
    Recording r = BaseRecording();
    r.SetReal(recording::Sample0X, c.given);
    // Y gets the opposite sign, so one case checks both ends of the range: 150 gives 100 in X and
    // -100 in Y.
    r.SetReal(recording::Sample0Y, -c.given);
    ByteVariant v(Bytes(r));
    ASSERT_EQ(object->RecordingSet(v.value), S_OK);
    EXPECT_DOUBLE_EQ(object->StoredRecording().Real(recording::Sample0X), c.kept) << c.travel << " " << c.given;
    // Negating a kept 0.0 gives -0.0; adding 0.0 turns that into plain 0.0.
    EXPECT_DOUBLE_EQ(object->StoredRecording().Real(recording::Sample0Y), -c.kept + 0.0) << c.travel << " " << c.given;
    EXPECT_DOUBLE_EQ(Set().GetScanOffsetX(), c.kept * 1e-6) << c.travel << " " << c.given;
  }
}

TEST_F(CompatTest, ScanModeCodesTranslateWithTheSpecialMode) {
  const struct {
    int code, special, mode;
  } cases[] = {{1, 0, 1},  {2, 3, 2},  {3, 0, 6},  {3, 1, 3},  {3, 2, 4},  {3, 3, 5},  {3, 7, -1},
               {4, 0, 7},  {4, 2, 8},  {4, 3, 9},  {5, 2, 6},  {6, 3, 9},  {7, 0, 14}, {8, 1, 10},
               {9, 0, 11}, {9, 2, 12}, {9, 3, 13}, {10, 0, 15}, {11, 0, -1}, {0, 0, -1}};
  // The result is -1 when the pair has no mode, as for code 3 with special mode 7 and for codes 0
  // and 11.
  for (const auto& c : cases) EXPECT_EQ(COldRastrion::ScanModeFromCode(c.code, c.special), c.mode) << c.code << "/" << c.special;
  // An unknown code makes a recording a frame scan.
  Recording r = BaseRecording();
  r.SetInt(recording::ScanMode, 11);
  ByteVariant v(Bytes(r));
  ASSERT_EQ(object->RecordingSet(v.value), S_OK);
  EXPECT_EQ(Set().GetScanScanMode(), eScanModeFrame);
}

TEST_F(CompatTest, ARecordingKeepsTheScanModeOnlyForCodeThreeOutsideTheSpecialModes) {
  const struct {
    int code, special, mode;
  } cases[] = {{3, 7, eScanModeStackOnTheFly}, {3, -1, eScanModeStackOnTheFly}, {3, 2, eScanModeZScanOnTheFly},
               {11, 0, eScanModeFrame},          {0, 2, eScanModeFrame}};
  for (const auto& c : cases) {
    // Starting from a stack scan tells keeping the mode from falling back: 3/7 and 3/-1 leave
    // eScanModeStackOnTheFly, 3/2 sets its own mode, and 11/0 and 0/2 go to eScanModeFrame. From a
    // frame scan, the first and last outcomes would look the same.
    Recording before = BaseRecording();
    before.SetInt(recording::ScanMode, 4);
    before.SetInt(recording::SpecialScanMode, 2);
    ByteVariant first(Bytes(before));
    ASSERT_EQ(object->RecordingSet(first.value), S_OK);
    ASSERT_EQ(Set().GetScanScanMode(), eScanModeStackOnTheFly);
    Recording r = BaseRecording();
    r.SetInt(recording::ScanMode, c.code);
    r.SetInt(recording::SpecialScanMode, c.special);
    ByteVariant v(Bytes(r));
    ASSERT_EQ(object->RecordingSet(v.value), S_OK);
    EXPECT_EQ(Set().GetScanScanMode(), c.mode) << c.code << "/" << c.special;
  }
}

TEST_F(CompatTest, TimeSeriesFieldsGoToTheStartAndTheFirstStage) {
  Recording r = BaseRecording();
  // Start fields belong to the time series as a whole, stop fields to stage 0, which SetUp has
  // created. Event code 4 becomes eTimeSeriesClock and code 1 becomes eTimeSeriesTrigger.
  r.SetInt(recording::StartScanEvent, 4);
  r.SetInt(recording::StopScanEvent, 1);
  r.SetInt(recording::StartScanTriggerIn, 2);
  r.SetInt(recording::StopScanTriggerIn, 3);
  r.SetReal(recording::StartScanTime, 36526.5);
  r.SetInt(recording::TimeSeries, 1);
  ByteVariant v(Bytes(r));
  ASSERT_EQ(object->RecordingSet(v.value), S_OK);
  EXPECT_EQ(Set().GetTimeSeriesStartEvent(), eTimeSeriesClock);
  EXPECT_EQ(Set().GetTimeStageEndEvent(0), eTimeSeriesTrigger);
  EXPECT_EQ(Set().GetTimeSeriesStartTriggerIn(), 2);
  EXPECT_EQ(Set().GetTimeStageTriggerIn(0), 3);
  EXPECT_EQ(Set().GetTimeSeriesStartClockTime(), 36526.5);
  EXPECT_EQ(Set().GetScanTimeSeries(), 1);
  EXPECT_EQ(engine.CountCalls("ApplyMultiplexSettings"), 1);
  EXPECT_GE(engine.CountCalls("ApplyTimeSeriesSettings"), 1);
}

TEST_F(CompatTest, RecordingGetComputesSpacingsOrKeepsThemWithoutACameraPixelSize) {
  CHardwareAccess access;
  // RecordingGet fails without hardware access, as the last check shows, so this test supplies one
  // built on the model that SetUp identified.
  ASSERT_TRUE(access.Initialize(&ref, &model));
  engine.access = &access;
  engine.geometry.spacingX = 0.25e-6;
  engine.geometry.spacingY = 0.5e-6;
  // Differs from the 10.0 in BaseRecording, so the 0.0 read back cannot be the recorded value.
  engine.geometry.rotationUsed = 0.0;
  Recording r = BaseRecording();
  ByteVariant v(Bytes(r));
  ASSERT_EQ(object->RecordingSet(v.value), S_OK);
  VARIANT out;
  ASSERT_EQ(object->RecordingGet(&out), S_OK);
  std::vector<uint8_t> bytes = Returned(out);
  double x, y, rotation;
  std::memcpy(&x, bytes.data() + recording::SpacingSample, 8);
  std::memcpy(&y, bytes.data() + recording::SpacingLine, 8);
  std::memcpy(&rotation, bytes.data() + recording::Rotation, 8);
  EXPECT_DOUBLE_EQ(x, 0.25);
  EXPECT_DOUBLE_EQ(y, 0.5);
  EXPECT_EQ(rotation, 0.0) << "the rotation the core used";
  // Only camera tracks in use, and no camera to ask: the spacings stay.
  const LONG t = AddTrack(1);
  AddDetection(t, "Ch1");
  AddData(t, "Ch1");
  // The record track of order 1 is linked to parameter-set track 0, so this makes the one track in
  // use a camera track.
  engine.cameraTracks = {0};
  // A newly computed spacing would read 9.0; the 0.25 expected below is the one kept from the
  // first call.
  engine.geometry.spacingX = 9e-6;
  ASSERT_EQ(object->RecordingGet(&out), S_OK);
  bytes = Returned(out);
  std::memcpy(&x, bytes.data() + recording::SpacingSample, 8);
  EXPECT_DOUBLE_EQ(x, 0.25);
  // Also drops the pointer to the local access before that goes out of scope, since engine lives
  // longer.
  engine.access = nullptr;
  EXPECT_EQ(object->RecordingGet(&out), E_FAIL);
}

}  // namespace
