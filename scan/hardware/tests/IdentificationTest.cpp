// The identification walk against the hardware server double's default
// scan head and variations of it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scan/hardware/tests/IdentificationFixture.h"

namespace {

using yrel::hardware::testing::FakeDevice;

// Fixes the detector list that the other tests address by index, then checks one or two detectors
// from several identifier groups for their devices and channels.
TEST_F(IdentificationTest, TheDefaultScanHeadGivesItsDetectorsInTableOrder) {
  ASSERT_EQ(model.Identify(&ref), 1);
  // A position in this list is the detector index the getters take. The order is the table's, not
  // numeric: 501 sits at index 8, 201 to 208 at 9 to 16, 601 at 17 and 701 to 704 at 18 to 21.
  const std::vector<int> ids = {101, 102, 103, 104, 301, 302, 401, 402, 501, 201, 202,
                                203, 204, 205, 206, 207, 208, 601, 701, 702, 703, 704};
  ASSERT_EQ(model.GetNumberDetectors(), int(ids.size()));
  for (size_t d = 0; d < ids.size(); ++d) EXPECT_EQ(model.GetDetectorIdentifier(int(d)), ids[d]) << d;
  struct Row {
    int d;
    const char *pmt, *filterSet, *integrator, *pinhole;
    int video, image, spectral;
  } rows[] = {
      {0, "Pmt1", "EF1", "Integrator1", "PH1", 0, 1, 1},
      {3, "Pmt4", "EF4", "Integrator4", "PH4", 3, 1, 1},
      {4, "PmtD", "NDD_EF5", "IntegratorD", "", 4, 1, 1},
      {8, "PmtM", "EF5", "IntegratorM", "", 8, 1, 1},
      {9, "PmtZOV1", "", "IntegratorZOV", "PH1", 0, 1, 8},
      {17, "PmtZOV1", "", "IntegratorZOV", "PH1", 0, 8, 8},
      {18, "", "", "", "", -1, 1, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorPhotomultiplierName, row.d), row.pmt) << row.d;
    EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorFiltersetName, row.d), row.filterSet) << row.d;
    EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorIntegratorName, row.d), row.integrator) << row.d;
    EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorPinholeName, row.d), row.pinhole) << row.d;
    EXPECT_EQ(model.GetDetectorVideoChannel(row.d), row.video) << row.d;
    EXPECT_EQ(model.GetDetectorNumberImageChannels(row.d), row.image) << row.d;
    EXPECT_EQ(model.GetDetectorNumberSpectralChannels(row.d), row.spectral) << row.d;
  }
  EXPECT_DOUBLE_EQ(model.GetDetectorVoltageMax(0), 900);
  EXPECT_NEAR(model.GetDetectorPinholeDiameterMax(0), 1e-3, 1e-15);
  // Lengths are in metres, so the tolerance has to shrink with them: 10.7 nm is 1.07e-8, and a
  // tolerance of 1e-9 would let an error of almost 1 nm pass.
  EXPECT_NEAR(model.GetDetectorWavelengthBandWidth(9), 10.7e-9, 1e-20);
  EXPECT_DOUBLE_EQ(model.GetDetectorPixelTimeMin(0), 1e-6);
  EXPECT_EQ(model.GetNumberDetectorFilters(0), 3);
  EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorPinholeName, 4), "");
}

// Detectors on the same device get the same number, so equal numbers tell a caller that two
// detectors cannot be set independently there.
TEST_F(IdentificationTest, SharedDevicesShareTheirNumbers) {
  ASSERT_EQ(model.Identify(&ref), 1);
  // The spectral channels share one photomultiplier, one pinhole with Pmt1.
  for (int d = 10; d <= 17; ++d) {
    // Index 9 is detector 201; the loop covers 202 to 208 and also 601 at index 17.
    EXPECT_EQ(model.GetDetectorPhotomultiplierIndex(d), model.GetDetectorPhotomultiplierIndex(9));
    EXPECT_EQ(model.GetDetectorPinholeIndex(d), model.GetDetectorPinholeIndex(0));
  }
  EXPECT_NE(model.GetDetectorPhotomultiplierIndex(0), model.GetDetectorPhotomultiplierIndex(1));
  // Detectors without pinhole form one group.
  EXPECT_EQ(model.GetDetectorPinholeIndex(4), model.GetDetectorPinholeIndex(8));
  // Indexes 4, 8 and 18 are detectors 301, 501 and 701, so the group without a pinhole reaches
  // across identifier groups.
  EXPECT_EQ(model.GetDetectorPinholeIndex(4), model.GetDetectorPinholeIndex(18));
}

// PmtZOV1 carries detectors 201 to 208 and 601. Without it nine of the 22 detectors go, 13 stay,
// and the walk still succeeds.
TEST_F(IdentificationTest, ASpectralDetectorIsOptional) {
  server.RemoveDevice("pPhotoDetectors", "PmtZOV1");
  ASSERT_EQ(model.Identify(&ref), 1);
  EXPECT_EQ(model.GetNumberDetectorsOfType(200), 0);
  EXPECT_EQ(model.GetNumberDetectorsOfType(600), 0);
  EXPECT_EQ(model.GetNumberDetectors(), 13);
}

TEST_F(IdentificationTest, TheMonitorDiodeUsesChannel8OnlyWithoutTheSpectralBoard) {
  // Has to be answered before Identify, which reads the flag during the walk.
  server.FindDevice("pDsps", "Dsp1")->Answer("IsZovInterfaceBoard", "1");
  ASSERT_EQ(model.Identify(&ref), 1);
  EXPECT_EQ(model.IsZovInterfaceBoard(), 1);
  EXPECT_EQ(model.HasNoZovInterfaceBoard(), 0);
  EXPECT_EQ(model.GetNumberDetectorsPerTrack(), 8);
  // Index 8 is detector 501; with the double's default answers the same detector is on video
  // channel 8.
  EXPECT_EQ(model.GetDetectorVideoChannel(8), 4);
  EXPECT_EQ(Name(&CScanHardwareModel::GetVideoSwitchName), "VideoSwitch");
  EXPECT_NEAR(model.GetZovMaximumCenterWavelength(), 700e-9, 1e-18);
}

// Covers both steps of the fallback: first only the detector's own integrator is gone, then the
// spectral one as well.
TEST_F(IdentificationTest, AMissingIntegratorFallsBackToTheSpectralIntegrator) {
  server.RemoveDevice("pIntegrators", "IntegratorD");
  // A value of its own for the spectral integrator shows that the pixel time comes from the
  // fallback device along with the name.
  server.FindDevice("pIntegrators", "IntegratorZOV")->Answer("dMaxPixelTime", "0.5");
  ASSERT_EQ(model.Identify(&ref), 1);
  EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorIntegratorName, 4), "IntegratorZOV");
  EXPECT_DOUBLE_EQ(model.GetDetectorPixelTimeMax(4), 0.5);
  server.RemoveDevice("pIntegrators", "IntegratorZOV");
  // Identifying again on the same model replaces the earlier result. With neither integrator
  // present, detector 301 stays in the list with an empty integrator name and a time of 0.
  ASSERT_EQ(model.Identify(&ref), 1);
  EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorIntegratorName, 4), "");
  EXPECT_EQ(model.GetDetectorPixelTimeMax(4), 0.0);
}

TEST_F(IdentificationTest, BeamSplittersFollowTheirTableAndSkipRules) {
  ASSERT_EQ(model.Identify(&ref), 1);
  // Table order again, not numeric: 200 comes after 303, and 501 before 401. The index into this
  // list is what the splitter getters take.
  const int ids[] = {100, 301, 302, 303, 200, 501, 401};
  ASSERT_EQ(model.GetNumberBeamSplitters(), 7);
  for (int s = 0; s < 7; ++s) EXPECT_EQ(model.GetBeamSplitterIdentifier(s), ids[s]);
  // NT2 passes Pmt2 and Pmt3 (indexes 1, 2) only.
  ASSERT_EQ(model.GetNumberBeamSplitterDetectors(2), 2);
  EXPECT_EQ(model.GetBeamSplitterDetector(2, 0), 1);
  EXPECT_EQ(model.GetBeamSplitterDetector(2, 1), 2);
  // Coupled detectors are listed apart from the passed ones: splitter 302 at index 2 passes two
  // detectors and couples none, while 501 at index 5 couples six.
  EXPECT_EQ(model.GetNumberBeamSplitterCoupledDetectors(2), 0);
  EXPECT_EQ(model.GetNumberBeamSplitterCoupledDetectors(5), 6);
  EXPECT_EQ(model.IsBeamSplitterInFiberOutPath(0), 0) << "no fibre output";

  // Removing either pair of detectors leaves six of the seven splitters. The last case removes
  // nothing and only turns the fibre output on, which keeps all seven and flags the first.
  struct Case {
    const char* removed[2];
    int fiber;
    int splitters, fiberFlagOfFirst;
  } cases[] = {
      {{"NDD_Pmt6", "NDD_Pmt7"}, 0, 6, 0},
      {{"PmtD", "NDD_Pmt8"}, 0, 6, 0},
      {{nullptr, nullptr}, 1, 7, 1},
  };
  for (const Case& c : cases) {
    // A server of its own for each case, so that detectors removed in one case are present again
    // in the next.
    yrel::hardware::testing::FakeHardwareServer other;
    for (const char* name : c.removed)
      if (name) other.RemoveDevice("pPhotoDetectors", name);
    other.fiberOut = SHORT(c.fiber);
    CHardwareRef otherRef;
    ASSERT_EQ(otherRef.Attach(other.Document()), 1);
    CScanHardwareModel otherModel;
    ASSERT_EQ(otherModel.Identify(&otherRef), 1);
    EXPECT_EQ(otherModel.GetNumberBeamSplitters(), c.splitters);
    EXPECT_EQ(otherModel.IsBeamSplitterInFiberOutPath(0), c.fiberFlagOfFirst);
    EXPECT_EQ(otherModel.IsBeamSplitterInFiberOutPath(2), 0) << "NT2 is no fibre-output row";
  }
}

TEST_F(IdentificationTest, TheCameraGivesFourDetectorsAndItsModes) {
  ASSERT_EQ(model.Identify(&ref), 1);
  ASSERT_EQ(model.GetNumberCameras(), 1);
  EXPECT_EQ(Text(&CScanHardwareModel::GetCameraName, 0), "Kaltrix");
  EXPECT_DOUBLE_EQ(model.GetCameraMaximumExposureTime(0), 2.0);
  // Binning 2 halves the 1300 x 1030 frame to 650 x 515, and supersampling 2 doubles it to 2600 x
  // 2060. The index does not identify a mode by itself: the first and the last mode both have
  // index 0 and differ only in the rgb flag.
  struct Mode {
    int binning, supersampling, rgb, index, width, height;
    double intensity;
  } modes[] = {{1, 0, 0, 0, 1300, 1030, 1.0},
               {2, 0, 0, 1, 650, 515, 0.5},
               {1, 2, 0, 2, 2600, 2060, 1.0},
               {1, 0, 1, 0, 1300, 1030, 1.0}};
  ASSERT_EQ(model.GetCameraNumberModes(0), 4);
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(model.GetCameraModeBinning(0, m), modes[m].binning) << m;
    EXPECT_EQ(model.GetCameraModeSuperSampling(0, m), modes[m].supersampling) << m;
    EXPECT_EQ(model.GetCameraModeRGB(0, m), modes[m].rgb) << m;
    EXPECT_EQ(model.GetCameraModeIndex(0, m), modes[m].index) << m;
    EXPECT_EQ(model.GetCameraModeFrameWidth(0, m), modes[m].width) << m;
    EXPECT_EQ(model.GetCameraModeFrameHeight(0, m), modes[m].height) << m;
    EXPECT_DOUBLE_EQ(model.GetCameraModeIntensityFactor(0, m), modes[m].intensity) << m;
  }
  EXPECT_EQ(server.CountCalls("Kaltrix.put_ColorMode(1)"), 1) << "the camera stays in colour mode";
}

TEST_F(IdentificationTest, AttenuatorsTakeTheirRangeFromTuningOrSwitching) {
  ASSERT_EQ(model.Identify(&ref), 1);
  // Wavelengths in nanometres, scaled by 1e-9 below because the model answers in metres. A line
  // without a range has its own wavelength as both limits, as 458 and 488 do, while 514 spans 400
  // to 700 and 543 spans 530 to 560.
  struct Line {
    double nm, lowest, highest;
    int realtime, aom;
  } lines[] = {{458, 458, 458, 1, 1}, {488, 488, 488, 1, 2}, {514, 400, 700, 1, 3}, {543, 530, 560, 0, 4}};
  ASSERT_EQ(model.GetNumberAttenuators(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(model.GetAttenuatorWavelength(i), lines[i].nm * 1e-9, 1e-18) << i;
    EXPECT_NEAR(model.GetAttenuatorWavelengthMin(i), lines[i].lowest * 1e-9, 1e-18) << i;
    EXPECT_NEAR(model.GetAttenuatorWavelengthMax(i), lines[i].highest * 1e-9, 1e-18) << i;
    EXPECT_EQ(model.IsAttenuatorRealtimeControlled(i), lines[i].realtime) << i;
    EXPECT_EQ(model.GetAttenuatorAomNumber(i), lines[i].aom) << i;
  }
}

TEST_F(IdentificationTest, LasersScannersAndDacsAreRead) {
  ASSERT_EQ(model.Identify(&ref), 1);
  ASSERT_EQ(model.GetNumberLasers(), 2);
  EXPECT_EQ(model.GetNumberLaserWavelengths(0), 3);
  EXPECT_NEAR(model.GetLaserWavelength(0, 1), 488e-9, 1e-18);
  EXPECT_EQ(model.GetShutterFromLaser(0), 1) << "shutter names compare without case";
  EXPECT_EQ(model.GetShutterFromLaser(1), 0);
  EXPECT_EQ(model.IsLaserWavelengthChangeable(1), 1);
  // acos(0) is half of pi, so dividing by 90 turns degrees into radians: 10 degrees become about
  // 0.1745.
  EXPECT_NEAR(model.GetScannerMaximumAngle(0), 10 * std::acos(0.0) / 90, 1e-12);
  EXPECT_EQ(Text(&CScanHardwareModel::GetScannerName, 2), "ZFIN");
  EXPECT_EQ(model.GetMaximumScanSpeedIndex(), 7);
  EXPECT_EQ(model.GetZoomDacMaximum(1), 4000);
  EXPECT_EQ(model.GetOffsetDacMinimum(0), -2048);
  EXPECT_EQ(model.GetNumberShutters(), 3);
  EXPECT_EQ(model.GetNumberCollimators(), 3);
  EXPECT_EQ(model.GetNumberAmplifiers(), 4);
}

// A missing scanner does not fail the walk, but the two devices removed here are treated
// differently: ScannerX keeps its entry, ZFIN loses it.
TEST_F(IdentificationTest, AMissingScannerKeepsItsNameButNoLimits) {
  server.RemoveDevice("pScanner", "ScannerX");
  server.RemoveDevice("pHighResFoc", "ZFIN");
  ASSERT_EQ(model.Identify(&ref), 1);
  EXPECT_EQ(Text(&CScanHardwareModel::GetScannerName, 0), "ScannerX");
  EXPECT_EQ(model.GetScannerMaximumAngle(0), 0.0);
  // ScannerY was not removed, yet the speed is 0. With ScannerX present and ScannerY missing, the
  // report test gets the 9 that ScannerX answers.
  EXPECT_EQ(model.GetMaximumScanSpeedIndex(), 0);
  // The getter refuses index 2, so a caller has to check its result before using a Z scanner name.
  EXPECT_EQ(Text(&CScanHardwareModel::GetScannerName, 2), "<none>");
}

// A part that cannot be used shows as an empty name and does not fail the walk: the reflected
// light shutter is empty although Identify returned 1.
TEST_F(IdentificationTest, TheCameraBeamPathIsRead) {
  ASSERT_EQ(model.Identify(&ref), 1);
  EXPECT_EQ(Name(&CScanHardwareModel::GetCondensorRevolverName), "FW2");
  EXPECT_EQ(model.GetNumberCondensorRevolverFilters(), 5);
  EXPECT_EQ(Name(&CScanHardwareModel::GetCondensorFrontlensName), "Kondensor Frontlinse");
  EXPECT_DOUBLE_EQ(model.GetCondensorMaximumAperture(), 32);
  EXPECT_EQ(Name(&CScanHardwareModel::GetTubeLensRevolverName), "Tubelens");
  ASSERT_EQ(model.GetNumberTransmittedLightFilterSets(), 2);
  EXPECT_DOUBLE_EQ(model.GetTransmittedLightFilterTransmission(0, 2), 0.75);
  EXPECT_EQ(Name(&CScanHardwareModel::GetTransmittedLightShutterName), "Transmission Mirror");
  EXPECT_EQ(Name(&CScanHardwareModel::GetReflectedLightShutterName), "") << "not motorised";
  EXPECT_EQ(Name(&CScanHardwareModel::GetTransmittedLightLampName), "Halogen");
  EXPECT_EQ(model.IsTransmittedLightLampSwitchable(), 1);
  EXPECT_EQ(model.IsTransmittedLightLampIntensityAdjustable(), 1);
  EXPECT_EQ(model.IsReflectedLightLampIntensityAdjustable(), 0);
}

// An error is not the same as an absent device. Other tests remove devices and Identify still
// returns 1, whereas a call that fails on a device that is present makes it return 0.
TEST_F(IdentificationTest, AnyServerErrorFailsTheWalk) {
  struct Case {
    const char* kind;
    const char* device;
    const char* member;
  } cases[] = {
      {"pDsps", "Dsp1", "IsZovInterfaceBoard"}, {"pPhotoDetectors", "Pmt2", "dMaxVoltage"},
      {"pFilterSets", "EF3", "lPositionCount"}, {"pLaserLines", "", "lGetAOMNo"},
      {"pLasers", "HeNe", "strName"},           {"pLamps", "HBO", "lGetLampPossibilities"},
      {"pFilterSets", "FW2", "lKind"},          {"pCameras", "Kaltrix", "GetResolutionValues"},
  };
  for (const Case& c : cases) {
    yrel::hardware::testing::FakeHardwareServer other;
    // One failing member in an otherwise default double, so the result can only come from that
    // call. The cases spread over different device kinds, since each kind is read by calls of its
    // own.
    other.FindDevice(c.kind, c.device)->failures[c.member] = E_FAIL;
    CHardwareRef otherRef;
    ASSERT_EQ(otherRef.Attach(other.Document()), 1);
    CScanHardwareModel otherModel;
    EXPECT_EQ(otherModel.Identify(&otherRef), 0) << c.member;
  }
  // Here the getter on the document fails, not a member of a device. Attach still returns 1, so
  // the error surfaces only in Identify.
  for (const char* getter : {"pAmplifiers", "pSystemInfo", "pPhotoDetectors"}) {
    yrel::hardware::testing::FakeHardwareServer other;
    other.getterFailures[getter] = E_FAIL;
    other.failing.insert(getter);
    CHardwareRef otherRef;
    ASSERT_EQ(otherRef.Attach(other.Document()), 1);
    CScanHardwareModel otherModel;
    EXPECT_EQ(otherModel.Identify(&otherRef), 0) << getter;
  }
}

TEST_F(IdentificationTest, AFalseLineInfoOrMissingSystemInformationFailsTheWalk) {
  // The call itself succeeds and answers false, which counts as a failure just like an error code.
  server.FindDevice("pLaserLines", "")->Answer("bLineInfo(2)", "0");
  EXPECT_EQ(model.Identify(&ref), 0);
  yrel::hardware::testing::FakeHardwareServer other;
  other.answersIHardware = false;
  CHardwareRef empty;
  empty.Attach(other.Document());
  EXPECT_EQ(model.Identify(&empty), 0);
  // The model has been through two failed walks by now and lists no detectors.
  EXPECT_EQ(model.GetNumberDetectors(), 0);
  EXPECT_EQ(model.Identify(nullptr), 0);
}

TEST_F(IdentificationTest, RefreshRereadsFiltersLinesAndLasers) {
  ASSERT_EQ(model.Identify(&ref), 1);
  // Changed after Identify, so the new name and the new wavelength can reach the model only
  // through Refresh.
  server.FindDevice("pFilterSets", "EF1")->Filter(2, "New");
  server.FindDevice("pLasers", "Argon")->Answer("lWavelength(2)", "515");
  EXPECT_EQ(model.Refresh(&ref), 1);
  CSafeString name;
  // Filter positions count from 1 and filter indexes from 0, so position 2 is index 1. The laser
  // wavelengths below have no such shift: lWavelength(2) is index 2.
  ASSERT_TRUE(model.GetDetectorFilterName(0, 1, name));
  EXPECT_STREQ(name, "New");
  EXPECT_NEAR(model.GetLaserWavelength(0, 2), 515e-9, 1e-18);
  // A replaced wheel with another position count fails; detectors before it were re-read.
  server.FindDevice("pFilterSets", "EF1")->Filter(3, "Third");
  FakeDevice* ef2 = server.FindDevice("pFilterSets", "EF2");
  ef2->Answer("lPositionCount", "4").Filter(4, "Fourth");
  // A failed refresh is not rolled back. The model then holds a mix of new and old values, here
  // with the third filter of EF1 already renamed.
  EXPECT_EQ(model.Refresh(&ref), 0);
  ASSERT_TRUE(model.GetDetectorFilterName(0, 2, name));
  EXPECT_STREQ(name, "Third");
  // A changed number of laser lines fails too.
  ef2->Answer("lPositionCount", "3");
  // Puts EF2 back to three positions so that the next refresh succeeds; the failure after it can
  // then come only from the line count.
  ef2->children.erase("4");
  EXPECT_EQ(model.Refresh(&ref), 1);
  // Identify found four lines, so an answer of 3 no longer matches.
  server.FindDevice("pLaserLines", "")->Answer("lCount", "3");
  EXPECT_EQ(model.Refresh(&ref), 0);
}

// A wheel counts its filters, and a filter sits at the position its record
// gives: with filters at 1, 2 and 4 the count is 3 and position 3 is empty.
// Such a wheel is the same wheel at the next refresh; only another position
// count means it was replaced.
TEST_F(IdentificationTest, RefreshKeepsAWheelWithAnEmptyPosition) {
  FakeDevice* ef1 = server.FindDevice("pFilterSets", "EF1");
  // Leaves filters at positions 1, 2 and 4 while the wheel still answers a position count of 3.
  ef1->children.erase("3");
  ef1->Filter(4, "EF1-4");
  ASSERT_EQ(model.Identify(&ref), 1);
  // The count of 3 keeps position 4 out of reach, and the empty position 3 at the end gets no
  // entry, which leaves two filters.
  ASSERT_EQ(model.GetNumberDetectorFilters(0), 2);
  ef1->Filter(2, "Renamed");
  EXPECT_EQ(model.Refresh(&ref), 1);
  CSafeString name;
  ASSERT_TRUE(model.GetDetectorFilterName(0, 1, name));
  EXPECT_STREQ(name, "Renamed");
  // Two equals the number of filters the model holds, yet the refresh has to fail: the comparison
  // is with the position count of 3 seen by Identify, not with the filters found.
  ef1->Answer("lPositionCount", "2");
  EXPECT_EQ(model.Refresh(&ref), 0) << "a wheel of two positions is another wheel";
}

}  // namespace
