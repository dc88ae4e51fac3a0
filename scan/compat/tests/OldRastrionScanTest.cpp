// Scan operations and queries of the compatibility object against the
// engine double's scripted answers.
#include <cmath>

#include "interfaces/dataserver/RegionMask.h"
#include "platform/com/Bstr.h"
#include "scan/compat/tests/CompatFixture.h"

namespace {

using namespace compat_testing;

// Puts a 512 by 512 recording with zoom 1 into the object, with the scan mode and special code a
// test wants. The ASSERT sits in a void helper, so a failed store ends the helper but not the test
// that called it.
void StoreRecording(COldRastrion* object, int code, int special) {
  Recording r;
  r.SetInt(recording::SamplesPerLine, 512);
  r.SetInt(recording::LinesPerPlane, 512);
  r.SetInt(recording::ScanMode, code);
  r.SetInt(recording::SpecialScanMode, special);
  r.SetReal(recording::ZoomX, 1.0);
  r.SetReal(recording::ZoomY, 1.0);
  ByteVariant v(Bytes(r));
  ASSERT_EQ(object->RecordingSet(v.value), S_OK);
}

// Follows a scan code through StartScan: code and stored special code together choose the mode,
// the second argument chooses single (0) or continuous (-1), and a failed start shows in ok, not
// in the HRESULT.
TEST_F(CompatTest, StartScanTranslatesTheModeAndStartsTheScanKind) {
  StoreRecording(object, 5, 2);
  const LONG t = AddTrack(1);
  AddDetection(t, "Ch1");
  AddData(t, "Ch1");
  // The exact list compared below must hold nothing but what StartScan causes, so calls made
  // during the setup are dropped first.
  engine.calls.clear();
  VARIANT_BOOL ok = 0;
  // Code 3 replaces the stored 5, while the special code 2 from the recording still counts. That
  // pair is what selects the z scan on the fly.
  ASSERT_EQ(object->StartScan(3, 0, 0, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(Set().GetScanScanMode(), eScanModeZScanOnTheFly);
  EXPECT_EQ(object->StoredRecording().Int(recording::ScanMode), 3) << "the code is recorded";
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"ApplyScanSettings", "StartSingleScan"}));
  ASSERT_EQ(object->StartScan(11, -1, 0, &ok), S_OK);
  EXPECT_EQ(Set().GetScanScanMode(), eScanModeZScanOnTheFly) << "an unknown code leaves the mode";
  EXPECT_EQ(engine.calls.back(), "StartContinuousScan");
  // A start the engine refuses still returns S_OK and reports itself through ok = 0. A null ok
  // pointer, tried next, is E_FAIL.
  engine.failing.insert("StartContinuousScan");
  ASSERT_EQ(object->StartScan(4, -1, 0, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(object->StartScan(4, 0, 0, nullptr), E_FAIL);
  // RecordingGet returns the code StartScan recorded.
  EXPECT_EQ(object->StoredRecording().Int(recording::ScanMode), 4);
}

// GetEvents takes an inclusive first and last index and removes what it returns, so the later
// reads depend on how much the earlier ones took.
TEST_F(CompatTest, EventsAreCappedAtTheQueueAndAnInvertedRangeIsRefused) {
  // Queues (0.0, 0, 10, 0.0), (0.5, 1, 11, 1.5) and (1.0, 2, 12, 3.0), so each event can be told
  // from its neighbours by its values.
  for (int i = 0; i < 3; ++i) engine.events.push_back({0.5 * i, i, 10 + i, 1.5 * i});
  VARIANT out;
  EXPECT_EQ(object->GetEvents(5, 4, &out), E_INVALIDARG);
  EXPECT_EQ(object->GetEvents(0, 1, nullptr), E_FAIL);
  ASSERT_EQ(object->GetEvents(0, 1, &out), S_OK);
  std::vector<uint8_t> bytes = Returned(out);
  // Indexes 0 to 1 are two events of 24 bytes each.
  ASSERT_EQ(bytes.size(), 48u);
  int32_t kind, parameter;
  double time;
  // Offset 24 is the start of the second event: the time as a double at 0, the kind at 8 and the
  // parameter at 12. memcpy avoids reading the byte buffer through a misaligned or wrongly typed
  // pointer.
  std::memcpy(&time, bytes.data() + 24, 8);
  std::memcpy(&kind, bytes.data() + 24 + 8, 4);
  std::memcpy(&parameter, bytes.data() + 24 + 12, 4);
  EXPECT_EQ(time, 0.5);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(parameter, 11);
  // More asked than queued: only what is there, even for a huge range.
  ASSERT_EQ(object->GetEvents(0, 2147483647, &out), S_OK);
  // Two of the three events went out with the first read, which leaves one record of 24 bytes.
  EXPECT_EQ(Returned(out).size(), 24u);
  LONG count = -1;
  ASSERT_EQ(object->GetNumberEvents(&count), S_OK);
  EXPECT_EQ(count, 0);
  // The widest range: 2147483647 + 2147483648 + 1 is 2^32, which does not fit 32 bits, yet the
  // empty queue must still give 0 bytes. The minimum is written as a subtraction because
  // 2147483648 is not an int literal.
  ASSERT_EQ(object->GetEvents(-2147483647 - 1, 2147483647, &out), S_OK);
  EXPECT_EQ(Returned(out).size(), 0u);
}

TEST_F(CompatTest, AutoBrightnessContrastClearsOkFirstAndPicksTheTrack) {
  const LONG t = AddTrack(2);
  AddDetection(t, "Ch1");
  AddData(t, "Ch1");
  // Starts as true, so that the 0 after the failing call proves that ok was written before the
  // error return.
  VARIANT_BOOL ok = -1;
  engine.hasMap[0] = engine.hasMap[1] = true;
  engine.model = nullptr;
  EXPECT_EQ(object->StartAutoBC(0, 2, &ok), E_FAIL) << "no channel maps without a model";
  EXPECT_EQ(ok, 0);
  engine.model = &model;
  ASSERT_EQ(object->StartAutoBC(0, 2, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(engine.autoBcTrack, 1);
  EXPECT_EQ(engine.autoBcDetector, -1);
  // An acquired spectral detector makes it track 0.
  Set().SetDetectorAcquire(1, Detector("ChS"), 1);
  // The same arguments as before now reach track 0 instead of 1, so the difference comes from the
  // acquired detector alone.
  ASSERT_EQ(object->StartAutoBC(0, 2, &ok), S_OK);
  EXPECT_EQ(engine.autoBcTrack, 0);
  // An engine failure is told through ok = 0 with S_OK, unlike the missing model above, which is
  // E_FAIL.
  engine.failing.insert("StartAutoBrightnessContrast");
  ASSERT_EQ(object->StartAutoBC(0, 2, &ok), S_OK);
  EXPECT_EQ(ok, 0);
}

// A position is two doubles, x then y, so a count of n needs n * 16 bytes. Four would need 64 and
// the buffer has 48.
TEST_F(CompatTest, ScannerPositionsNeedSixteenBytesAPair) {
  const double pairs[] = {1.0, -1.0, 2.0, -2.0, 3.0, -3.0};
  std::vector<uint8_t> bytes(sizeof pairs);
  std::memcpy(bytes.data(), pairs, sizeof pairs);
  ByteVariant v(bytes);
  VARIANT_BOOL ok = 0;
  EXPECT_EQ(object->SetScannerPositions(v.value, 4, &ok), E_INVALIDARG) << "48 bytes hold three pairs";
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Set().GetScannerPositionCount(), 0);
  ASSERT_EQ(object->SetScannerPositions(v.value, 3, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  ASSERT_EQ(Set().GetScannerPositionCount(), 3);
  // Index 2 is the third pair, (3.0, -3.0), so its y is the last double of the buffer.
  EXPECT_EQ(Set().GetScannerPosition(2).y, -3.0);
  // The refused call must not have touched the timing, so one update is counted for the two calls
  // so far.
  EXPECT_EQ(engine.CountCalls("UpdateTiming"), 1);
  // One pair fits the buffer but is not accepted: the call succeeds with ok = 0 and the three
  // positions set before stay in place.
  ASSERT_EQ(object->SetScannerPositions(v.value, 1, &ok), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Set().GetScannerPositionCount(), 3);
}

TEST_F(CompatTest, RegionMasksNeedWholeWordRows) {
  VARIANT_BOOL ok = 0;
  // RegionMaskBytes gives the size with rows padded to whole words. A 40 pixel row fills 5 bytes,
  // which is not a whole number of words.
  std::vector<uint8_t> rows(RegionMaskBytes(40, 4), 0xFF);
  ByteVariant full(rows);
  ASSERT_EQ(object->SetRoi(2, 3, 40, 4, full.value, -1, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(Set().GetScanUseScanRois(), 1);
  EXPECT_EQ(Set().GetScanFitFramesizeToRoi(), 1);
  ASSERT_EQ(Set().GetScanRoiCount(), 1);
  EXPECT_EQ(Set().GetScanRoiMask(0)->Width(), 40);
  // Rows of whole bytes are too short.
  ByteVariant byteRows(std::vector<uint8_t>(5 * 4, 0xFF));
  EXPECT_EQ(object->SetBleachRoi(0, 0, 40, 4, byteRows.value, &ok), E_INVALIDARG);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(object->AddRoiToMeanOfRoisList(0, 0, 40, 4, byteRows.value, &ok), E_INVALIDARG);
  EXPECT_EQ(Set().GetScanRoiCount(), 1) << "the refused region is not added";
  ASSERT_EQ(object->AddRoiToMeanOfRoisList(0, 0, 40, 4, full.value, &ok), S_OK);
  EXPECT_EQ(Set().GetScanRoiCount(), 2);
  ASSERT_EQ(object->SetBleachRoi(1, 1, 40, 4, full.value, &ok), S_OK);
  // The bleach region ends at the largest int, so it is not limited to the plane of the current
  // scan.
  EXPECT_EQ(Set().GetBleachRoiMask(0)->LastPlane(), 2147483647);
  // A width of 0 switches regions off and still stores the fit flag.
  ASSERT_EQ(object->SetRoi(0, 0, 0, 4, full.value, 0, &ok), S_OK);
  EXPECT_EQ(Set().GetScanUseScanRois(), 0);
  EXPECT_EQ(Set().GetScanFitFramesizeToRoi(), 0);
  EXPECT_EQ(ok, -1);
  ASSERT_EQ(object->EmptyMeanOfRoisList(), S_OK);
  EXPECT_EQ(Set().GetScanRoiCount(), 0);
  // Four matches the calls that changed scan regions: the first SetRoi, the accepted add, the
  // SetRoi of width 0 and the emptying. The refused calls add nothing, and the one accepted bleach
  // region is applied separately.
  EXPECT_EQ(engine.CountCalls("ApplyRoiSettings"), 4);
  EXPECT_EQ(engine.CountCalls("ApplyBleachSettings"), 1);
}

// Runs the same calls three times: with a working engine, with each operation failing, and with no
// engine at all.
TEST_F(CompatTest, ForwardsWithoutOkReturnTheEnginesFailure) {
  // The operation is the engine's name for the call and goes into its failing set, so it can
  // differ from the method called: MarkerActivatedInUi reaches ActivateMarker.
  struct Case {
    const char* operation;
    std::function<HRESULT()> call;
  };
  const std::vector<Case> cases = {
      {"Halt", [&] { return object->Halt(); }},
      {"Finish", [&] { return object->Finish(); }},
      {"SendTriggerOut", [&] { return object->SendTriggerOut(2); }},
      {"EnableTriggerInEvent", [&] { return object->EnableTriggerInEvent(1, -1); }},
      {"ActivateMarker", [&] { return object->MarkerActivatedInUi(0); }},
      {"ActivateTimer", [&] { return object->TimeIntervalActivatedInUi(0); }},
      {"GetScanState", [&] {
         LONG state = -1;
         return object->GetScanState(&state);
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), S_OK) << c.operation;
  // All names are entered before the second round, which is why the S_OK round has to come first.
  for (const Case& c : cases) engine.failing.insert(c.operation);
  for (const Case& c : cases) EXPECT_EQ(c.call(), E_FAIL) << c.operation;
  EXPECT_EQ(engine.lastTrigger, 1);
  // The VARIANT_BOOL -1 passed to EnableTriggerInEvent arrives at the engine as true.
  EXPECT_TRUE(engine.lastTriggerEnable);
  // The lambdas use the object by reference, so they now run against it without an engine and must
  // report E_FAIL instead of following a null pointer.
  object->SetEngine(nullptr, nullptr);
  for (const Case& c : cases) EXPECT_EQ(c.call(), E_FAIL) << c.operation << " without engine";
}

// The out pointers passed here are valid, so E_FAIL comes from the members themselves and not from
// a null argument check.
TEST_F(CompatTest, TheMembersWithoutFunctionFail) {
  VARIANT empty;
  VariantInit(&empty);
  LONG value = 0;
  double real = 0;
  VARIANT_BOOL ok = 0;
  EXPECT_EQ(object->SetGrabBuffer(0, empty), E_FAIL);
  EXPECT_EQ(object->SetSecondaryGrabBuffer(0, empty), E_FAIL);
  EXPECT_EQ(object->SetTimeStampBuffer(empty), E_FAIL);
  EXPECT_EQ(object->ReleaseGrabBuffers(), E_FAIL);
  EXPECT_EQ(object->FinishAfterMean(), E_FAIL);
  EXPECT_EQ(object->RebootDsp(&ok), E_FAIL);
  EXPECT_EQ(object->ScanFieldXDACRange(&value), E_FAIL);
  EXPECT_EQ(object->ScanFieldYDACRange(&value), E_FAIL);
  EXPECT_EQ(object->GetCurrentAbsolutePositon(&real), E_FAIL);
  EXPECT_EQ(engine.calls, std::vector<std::string>{}) << "nothing reaches the engine";
}

TEST_F(CompatTest, ModeQueriesFollowTheScanMode) {
  // Several modes share one answer: 1, 2 and 6 all read as code 3 with special 0, so a mode cannot
  // be recovered from the two codes. Mode 4 gives 3 and 2, and mode 8 gives 4 and 2.
  const struct {
    int mode, code, special;
  } cases[] = {{1, 3, 0},  {2, 3, 0},  {3, 3, 1},  {4, 3, 2},  {5, 3, 3},  {6, 3, 0},  {7, 4, 1},  {8, 4, 2},
               {9, 4, 3},  {10, 8, 0}, {11, 9, 1}, {12, 9, 2}, {13, 9, 3}, {14, 7, 0}, {15, 10, 0}};
  for (const auto& c : cases) {
    // The mode is set directly in the settings, without a recording, so both answers have to be
    // derived from the current mode.
    Set().SetScanScanMode(c.mode);
    LONG code = -1, special = -1;
    ASSERT_EQ(object->GetScanMode(&code), S_OK);
    ASSERT_EQ(object->GetSpecialScanMode(&special), S_OK);
    EXPECT_EQ(code, c.code) << c.mode;
    EXPECT_EQ(special, c.special) << c.mode;
  }
}

// Spacings and travels are scripted in metres and the answers come in micrometres: 100 samples *
// 2e-6 is 200.0 and 50 lines * 3e-6 is 150.0.
TEST_F(CompatTest, ScanFieldQueriesUseTheScriptedGeometry) {
  Set().SetScanDimensionX(100);
  Set().SetScanDimensionY(50);
  Set().SetScanScanMode(eScanModeFrame);
  engine.geometry.spacingX = 2e-6;
  engine.geometry.spacingY = 3e-6;
  engine.geometry.travelX = 10e-6;
  engine.geometry.travelY = 20e-6;
  engine.geometry.rotationUsed = 90.0;
  double value = 0;
  ASSERT_EQ(object->GetScanfieldWidthZoom1(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 200.0);
  ASSERT_EQ(object->GetScanfieldHeightZoom1(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 150.0);
  // The zoom 1 queries ask the geometry for zoom 1 and no offset, whatever the settings hold.
  EXPECT_EQ(engine.lastGeometryRequest.zoomX, 1.0);
  EXPECT_EQ(engine.lastGeometryRequest.offsetX, 0.0);
  // Rotated a quarter turn: width takes the lines, height the samples.
  ASSERT_EQ(object->GetMaxScanfieldWidth(&value), S_OK);
  // 50 lines * 3 plus the x travel of 10 is 160, and the height below is 100 samples * 2 plus the
  // y travel of 20, 220. The quarter turn swaps the extents but not the travels.
  EXPECT_NEAR(value, 150.0 + 10.0, 1e-9);
  ASSERT_EQ(object->GetMaxScanfieldHeight(&value), S_OK);
  EXPECT_NEAR(value, 200.0 + 20.0, 1e-9);
  Set().SetScanScanMode(eScanModeLine);
  ASSERT_EQ(object->GetScanfieldHeightZoom1(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 3.0) << "one line";
  Set().SetScanScanMode(eScanModePoint);
  ASSERT_EQ(object->GetScanfieldWidthZoom1(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 10.0) << "the travel in point mode";
  // A geometry that cannot be computed is an error of the query itself, as there is no ok argument
  // to carry it.
  engine.failing.insert("ComputeScanGeometry");
  EXPECT_EQ(object->GetScanfieldWidthZoom1(&value), E_FAIL);
}

TEST_F(CompatTest, FrameTimeCountsRoiLinesAndInterpolation) {
  CHardwareAccess access;
  engine.access = &access;
  engine.lineTime = 0.002;
  // Lines and interpolation are set on the running settings, while the scan mode that picks the
  // formula is set through Set().
  engine.running.SetScanDimensionY(400);
  engine.running.SetScanInterpolationY(2);
  Set().SetScanScanMode(eScanModeFrame);
  double time = 0;
  ASSERT_EQ(object->TotalTimePerFrame(&time), S_OK);
  // 400 lines with interpolation 2 are 200 scanned lines, and 200 * 0.002 is 0.4.
  EXPECT_DOUBLE_EQ(time, 0.4);
  ASSERT_EQ(object->SetRoiLines(100), S_OK);
  ASSERT_EQ(object->TotalTimePerFrame(&time), S_OK);
  // The 100 region lines replace the 400 of the frame and are interpolated too: 100 / 2 * 0.002.
  EXPECT_DOUBLE_EQ(time, 0.1);
  Set().SetScanScanMode(eScanModeLine);
  ASSERT_EQ(object->TotalTimePerFrame(&time), S_OK);
  // Line mode takes one line time. Neither the region lines nor the interpolation set above enter
  // it.
  EXPECT_DOUBLE_EQ(time, 0.002);
  Set().SetScanScanMode(eScanModePoint);
  ASSERT_EQ(object->TotalTimePerFrame(&time), S_OK);
  EXPECT_DOUBLE_EQ(time, 0.002 / 500);
  // Excitation: samples over samples with turnaround, halved one way.
  Set().SetScanScanMode(eScanModeFrame);
  Set().SetScanDimensionX(512);
  engine.samplesIncludingTurnaround = 1024;
  engine.excitationFactor = 0.8;
  ASSERT_EQ(object->ExcitationTimePerFrame(&time), S_OK);
  // 512 of 1024 samples is 0.5, the frame time is still the 0.1 of the region lines, and with the
  // factor 0.8 and the halving this gives 0.02.
  EXPECT_DOUBLE_EQ(time, 0.5 * 0.1 * 0.8 / 2);
  engine.failing.insert("GetExcitationFactors");
  EXPECT_EQ(object->ExcitationTimePerFrame(&time), E_FAIL);
}

TEST_F(CompatTest, SplineSpeedsAreLoweredUntilThePathCanBeScanned) {
  engine.running.SetScanScanMode(eScanModeSpline);
  // The double's answers to successive path checks: 1 and 2 make the speed drop by one, 0 accepts
  // it. Starting at 9, the third check accepts 7.
  engine.splineChecks = {1, 2, 0};
  double time = 0;
  ASSERT_EQ(object->CalculateSampleObservationTime(9, 0, &time), S_OK);
  EXPECT_DOUBLE_EQ(time, 7e-6) << "speeds 9 and 8 are too fast";
  EXPECT_DOUBLE_EQ(Set().GetScanPixelPeriod(), 7e-6);
  // The answer 4 is not cured by a lower speed, so the calculation stops with E_FAIL.
  engine.splineChecks = {4};
  EXPECT_EQ(object->CalculateSampleObservationTime(9, 0, &time), E_FAIL);
  LONG speed = 0;
  ASSERT_EQ(object->ScanSpeed(5e-6, 0, &speed), S_OK);
  EXPECT_EQ(speed, 5);
}

// States 0, 2 and 3 pass unchanged and the other values tried, 7 and -1 among them, become 1.
TEST_F(CompatTest, ReadBackAnswersAreShapedForTheDataServer) {
  const struct {
    int core;
    LONG state;
  } states[] = {{0, 0}, {2, 2}, {3, 3}, {1, 1}, {7, 1}, {-1, 1}};
  for (const auto& c : states) {
    engine.readBackState = c.core;
    LONG state = -5;
    ASSERT_EQ(object->GetReadBackState(&state), S_OK);
    EXPECT_EQ(state, c.state) << c.core;
  }
  // The two channels are interleaved with the second one first, and n counts pairs, so n = 2 means
  // four values. The lists differ in length to show how the shorter one is filled up.
  engine.readBackFirst = {0x1FFF, 0x0123};
  engine.readBackSecond = {0x0456};
  LONG n = 0;
  VARIANT vector;
  ASSERT_EQ(object->GetReadBackVector(&n, &vector), S_OK);
  ASSERT_EQ(n, 2);
  ASSERT_EQ(vector.vt, VT_ARRAY | VT_UI2);
  uint16_t* values = nullptr;
  SafeArrayAccessData(vector.parray, reinterpret_cast<void**>(&values));
  EXPECT_EQ(values[0], 0x0456);
  EXPECT_EQ(values[1], 0x0FFF) << "low 12 bits";
  EXPECT_EQ(values[2], 0) << "a missing sample is 0";
  EXPECT_EQ(values[3], 0x0123);
  // The array must be unlocked before VariantClear, which cannot free a safe array that is still
  // locked.
  SafeArrayUnaccessData(vector.parray);
  VariantClear(&vector);
  EXPECT_EQ(object->GetReadBackVector(nullptr, &vector), E_INVALIDARG);
  VARIANT_BOOL ok = 0;
  ASSERT_EQ(object->StartReadBack(4, -1, &ok), S_OK);
  EXPECT_EQ(ok, 1) << "success is 1 here";
  EXPECT_EQ(engine.readBackAverage, 4);
  EXPECT_TRUE(engine.readBackContinuous);
  EXPECT_EQ(engine.CountCalls("StartAuxiliaryWorker"), 1);
  ASSERT_EQ(object->SetScannerReadBackFactorY(1.25), S_OK);
  double factor = 0;
  ASSERT_EQ(object->GetScannerReadBackFactorY(&factor), S_OK);
  EXPECT_EQ(factor, 1.25);
  EXPECT_EQ(object->GetScannerReadBackOffsetX(nullptr), E_INVALIDARG);
}

TEST_F(CompatTest, GrabbedBytesAreSplitIntoHalves) {
  // The low half has its top bit set, so it is negative as a LONG. The check casts it back to
  // unsigned to compare the bits.
  engine.bytesGrabbed = (uint64_t(3) << 32) | 0x80000001u;
  engine.scanning = true;
  LONG low = 0, high = 0;
  VARIANT_BOOL ok = 0;
  ASSERT_EQ(object->GetTotalNumberBytesGrabbed(&low, &high, &ok), S_OK);
  EXPECT_EQ(uint32_t(low), 0x80000001u);
  EXPECT_EQ(high, 3);
  EXPECT_EQ(ok, -1);
  VARIANT_BOOL bleaching = -1;
  engine.jobActive = true;
  ASSERT_EQ(object->IsBleaching(&bleaching), S_OK);
  EXPECT_EQ(bleaching, 0) << "a scan is not a bleach";
  // With the job still active and no scan running, the job counts as bleaching.
  engine.scanning = false;
  ASSERT_EQ(object->IsBleaching(&bleaching), S_OK);
  EXPECT_EQ(bleaching, -1);
}

TEST_F(CompatTest, AutoBcSettingsAreKeptPerChannelInPercent) {
  double value = 0;
  ASSERT_EQ(object->GetPmtGainProzent(2, &value), S_OK);
  // A channel that was not set yet answers 100 percent.
  EXPECT_EQ(value, 100.0);
  ASSERT_EQ(object->SetPmtGainProzent(250.0, 2), S_OK);
  ASSERT_EQ(object->GetPmtGainProzent(2, &value), S_OK);
  EXPECT_EQ(value, 250.0);
  ASSERT_EQ(object->GetPmtGainProzent(1, &value), S_OK);
  EXPECT_EQ(value, 100.0) << "another channel";
  ASSERT_EQ(object->SetPmtGainProzent(900.0, 2), S_OK);
  ASSERT_EQ(object->GetPmtGainProzent(2, &value), S_OK);
  EXPECT_EQ(value, 500.0) << "limited";
  ASSERT_EQ(object->SetAutoBcThresholdHigh(80.0, 0), S_OK);
  ASSERT_EQ(object->GetAutoBcThresholdHigh(0, &value), S_OK);
  EXPECT_EQ(value, 80.0);
  VARIANT_BOOL only = -1;
  // The nonzero 5 reads back as -1, so the flag is normalised to VARIANT_TRUE and not returned as
  // given.
  ASSERT_EQ(object->SetOnlyHVAutoBc(5), S_OK);
  ASSERT_EQ(object->GetOnlyHVAutoBc(&only), S_OK);
  EXPECT_EQ(only, -1);
}

TEST_F(CompatTest, NewRastrionIsThisObjectsDispatchAndMembersAnswerByDispid) {
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(object->NewRastrion(&dispatch), S_OK);
  // Both sides are compared as void pointers after the cast to IOldRastrion, because an object
  // with several bases can have a different address for each of them.
  ASSERT_EQ(static_cast<void*>(dispatch), static_cast<void*>(static_cast<IOldRastrion*>(object)));
  // DISPID 100 is GetScanMode; its result comes back through Invoke.
  Set().SetScanScanMode(eScanModeStackFocus);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  ASSERT_EQ(dispatch->Invoke(100, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 4);
  // NewRastrion hands out a reference of its own, which the caller has to give back.
  dispatch->Release();
}

}  // namespace
