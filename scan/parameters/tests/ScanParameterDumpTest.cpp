// The three parameter dumps of one populated set over the full scan head of
// the hardware double, compared with their whole expected texts.
#include <gtest/gtest.h>

#include <string>

#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanParameterDump.h"
#include "scan/parameters/ScanParameterSet.h"

namespace {

// A cell of width characters (UTF-8 continuation bytes take no room).
std::string Cell(const std::string& text, size_t width = 15) {
  // Cuts or pads to width, counting characters and not bytes. A leading newline counts as one
  // character: "\nPinhole [µm]" has 13 characters in 14 bytes and gets two spaces.
  std::string cell;
  size_t characters = 0;
  for (char c : text) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    // Stops only where a new character begins, so the remaining bytes of the last accepted
    // character are still copied and no UTF-8 sequence is split.
    if (!continuation && characters == width) break;
    if (!continuation) ++characters;
    cell += c;
  }
  // The loop never counts past width, so this unsigned subtraction cannot wrap.
  return cell + std::string(width - characters, ' ');
}

// Joins cells with no separator. A text that begins with a newline starts a new row, and an empty
// text still fills its column with spaces.
std::string Cells(std::initializer_list<const char*> texts, size_t width = 15) {
  std::string row;
  for (const char* text : texts) row += Cell(text, width);
  return row;
}

// Ends without a newline, so whatever follows a rule in the expected texts has to bring its own.
const std::string S = "\n" + std::string(80, '-');

// The full head of the double: detector 0 DD0, 1 DD1, 9 ZOV0, 17 SPECT0;
// attenuator 1 is the 488 nm line; seven beam splitters.
class ScanParameterDumpTest : public AccessTest {
 protected:
  // The expected texts rest on these device positions, so they are checked before the set is
  // filled. A failed ASSERT leaves SetUp at once, and the test body is then not run.
  void SetUp() override {
    AccessTest::SetUp();
    ASSERT_EQ(model.GetDetectorIdentifier(9), 201);
    ASSERT_EQ(model.GetDetectorIdentifier(17), 601);
    ASSERT_DOUBLE_EQ(model.GetAttenuatorWavelength(1), 488e-9);
    ASSERT_EQ(model.GetNumberBeamSplitters(), 7);
    Populate();
  }
  void Populate() {
    set.SetScanDimensionX(256);
    set.SetScanDimensionY(128);
    set.SetScanDimensionZ(10);
    set.SetScanDimensionT(3);
    set.SetScanBitsPerSample(12);
    set.SetScanOffsetX(1e-6);
    set.SetScanOffsetY(-2e-6);
    set.SetScanOffsetZ(3e-6);
    set.SetScanZoomX(2.0);
    set.SetScanZoomY(2.5);
    set.SetScanScalingZ(0.5e-6);
    set.SetScanInterpolationY(2);
    set.SetScanRotation(12.5);
    set.SetScanObjective("Plan 10x");
    set.SetCameraFrameWidth(640);
    set.SetCameraFrameHeight(480);
    set.SetCameraBinning(2);
    set.SetCameraSuperSampling(3);
    set.SetCameraOffsetX(1.5);
    set.SetCameraOffsetY(2.5);
    set.SetScanTimeSeries(1);
    // The scan head expects "BiDirectional 1" for this 5: a nonzero value is shown as the flag 1.
    set.SetScanBiDirectional(5);
    set.SetScanPixelPeriod(2.56e-6);
    set.SetUseMaximumPossibleIntegrationTime(0);
    set.SetDefaultIntegrationTimeRatio(0.25);
    set.SetScanFilterSamplingNumber(4);
    set.SetScanFilterMode(eFilterModeLine);
    set.SetScanFilterMethod(eFilterMethodSum);
    set.SetScanStackBrightnessCorrection(1);
    set.SetPositionFirst(-5e-6);
    set.SetPositionLast(5e-6);

    ASSERT_TRUE(set.SetTrackCount(4, false));
    for (int t = 0; t < 4; ++t) {
      // Each track gets one entry per device of the model, so model indexes such as 9 and 17 are
      // valid in it. Tracks 2 and 3 are sized but not acquired and appear in no dump.
      set.SetDetectorCount(t, model.GetNumberDetectors(), false);
      set.SetAttenuatorCount(t, model.GetNumberAttenuators(), false);
      set.SetBeamSplitterCount(t, model.GetNumberBeamSplitters(), false);
    }
    set.SetTrackAcquire(0, 1);
    set.SetTrackAcquire(1, 1);  // no acquired detector: not used
    set.SetTrackZovCenterWavelength(0, 550e-9);
    set.SetFieldStop(0, 0.5);
    set.SetTubeLens(0, "1x");
    set.SetTransmittedLightLamp(0, 1);
    set.SetTransmittedLightLampIntensity(0, 0.5);
    set.SetReflectedLightLamp(0, 1);  // intensity not set: no line
    const int detectors[] = {0, 1, 9, 17};
    // The voltages follow the position in the array: detector 0 gets 500, detector 1 gets 510,
    // detector 9 gets 520 and detector 17 gets 530.
    for (int i = 0; i < 4; ++i) set.SetDetectorVoltage(0, detectors[i], 500.0 + 10 * i);
    // Detector 1 is left out. It still gets a column in the dumps, headed "Ratio Source", because
    // ratio 0 reads from it.
    for (int d : {0, 9, 17}) set.SetDetectorAcquire(0, d, 1);
    set.SetDetectorFilter(0, 0, "BP 505-530");
    set.SetDetectorVoltageFirst(0, 0, 400.0);
    set.SetDetectorVoltageLast(0, 0, 600.0);
    set.SetZovWavelengthCount(0, 9, 2, false);
    set.SetZovWavelengthStart(0, 9, 0, 500e-9);
    set.SetZovWavelengthEnd(0, 9, 0, 520e-9);
    set.SetZovWavelengthStart(0, 9, 1, 600e-9);
    set.SetZovWavelengthEnd(0, 9, 1, 650e-9);
    // One range more than detector 9 has, so the table needs a third wavelength row, in which ZOV0
    // shows 0.0-0.0 nm.
    set.SetZovWavelengthCount(0, 17, 3, false);
    for (int r = 0; r < 3; ++r) {
      // The ranges are 400 to 410, 420 to 430 and 440 to 450 nm.
      set.SetZovWavelengthStart(0, 17, r, (400 + 20 * r) * 1e-9);
      set.SetZovWavelengthEnd(0, 17, r, (410 + 20 * r) * 1e-9);
    }
    set.SetDetectorZovSpectralScanChannels(0, 17, 4);
    // Only attenuator 1 is switched on, so the dumps show a single column, 488 nm. Its three
    // transmissions differ: the scan dump shows 5 %, the stack dump 2 % and 8 %.
    set.SetAttenuatorOn(0, 1, 1);
    set.SetAttenuatorTransmission(0, 1, 0.05);
    set.SetAttenuatorTransmissionFirst(0, 1, 0.02);
    set.SetAttenuatorTransmissionLast(0, 1, 0.08);
    set.SetBeamSplitterFilter(0, 0, "HFT 488");

    // Ten ratios exist but only ratio 0 is marked as used, so the ratio table has one column.
    set.SetRatioCount(10, false);
    set.SetRatioUsed(0, 1);
    set.SetRatioType(0, eRatioRatio);
    // Fills the six constants the table lists, from 0.000 to 2.500.
    for (int k = 0; k < 6; ++k) set.SetRatioConstant(0, k, 0.5 * k);
    set.SetRatioChannelSource(0, 1, 1);  // source 2 is DD1 of track 0

    set.SetTimeSeriesStartEvent(eTimeSeriesDuration);
    set.SetTimeSeriesStartTime(2.5);
    set.SetTimeSeriesStartTriggerOut(3);
    // Stage 1 stays unused and is skipped. The headings keep the stage's own index, so the dump
    // goes from stage 0 to stage 2.
    set.SetTimeStageCount(3, false);
    set.SetTimeStageUsed(0, 1);
    set.SetTimeStageEndEvent(0, eTimeSeriesNumber);
    set.SetTimeStageTimeCycles(0, 7);
    set.SetTimeStageTimeInterval(0, 0.5);
    set.SetTimeStageBleachIndex(0, 0);
    set.SetTimeStageBleachOnly(0, 1);
    set.SetTimeStageUsed(2, 1);
    set.SetTimeStageEndEvent(2, eTimeSeriesClock);
    // An automation date counts days, with the time of day as the fraction: 0.75 of a day is 18
    // hours, shown as 18:00:00 without the day.
    set.SetTimeStageClockTime(2, 36526.75);
    set.SetTimeStageTriggerOut(2, 2);
    set.SetBleachCount(1, false);
    set.SetBleachAttenuatorCount(0, model.GetNumberAttenuators(), false);
    set.SetBleachAttenuatorOn(0, 1, 1);
    set.SetBleachAttenuatorTransmission(0, 1, 1.0);
    // Trigger and number both appear in the start line, as "Trigger 1, Cycles 5", though no start
    // event is set here.
    set.SetBleachTriggerIn(0, 1);
    set.SetBleachStartNumber(0, 5);
    set.SetBleachEndEvent(0, eTimeSeriesDuration);
    set.SetBleachDuration(0, 0.25);
    set.SetBleachRepeat(0, 2);
    set.SetBleachSpot(0, 1);
    set.SetBleachSpotX(0, 3e-6);
    set.SetBleachSpotY(0, 4e-6);
    set.SetBleachPositionZ(0, 2e-6);
    set.SetTimerCount(2, false);
    // Each timer leaves something at its default: timer 0 shows the interval 1.0000 that a new
    // timer has, and a trigger line of 0 shows as a dash.
    set.SetTimerTriggerIn(0, 1);
    set.SetTimerTriggerOut(1, 3);
    set.SetTimerTimeInterval(1, 2.5);
    set.SetMarkerCount(2, false);
    set.SetMarkerTriggerIn(1, 2);
    set.SetMarkerTriggerOut(1, 4);
  }
  // The three dumps share one signature, so the one to run comes in as a function pointer.
  // EXPECT_TRUE is used because an ASSERT needs a function returning void.
  std::string Dump(bool (*dump)(const CScanParameterSet&, const CScanHardwareModel*, CSafeString&)) {
    CSafeString text;
    EXPECT_TRUE(dump(set, &model, text));
    return std::string(text);
  }
  // The framework builds a new fixture for each test, so changes a test makes to this set do not
  // reach the others.
  CScanParameterSet set;
};

const std::string kScanHead =
    "\nImageSize     X: 256, Y: 128, Z: 10, T: 3\nBitsPerSample 12"
    "\nOffset        X: 1.00 µm, Y: -2.00 µm, Z: 3.00 µm\nZoom          X: 2.00, Y: 2.50"
    "\nScaling       Z: 0.500 µm\nInterpolation Y:2\nRotation      12.50°\nObjective     Plan 10x"
    "\nCamera        X: 640, Y: 480, Bin: 2, Sub: 3, OX: 1.5, OY: 2.5\nScanMode      FrameTimeseries"
    "\nBiDirectional 1\nPixelPeriod   2.56 µs [Integration ratio 25%]\nFilter        Line, Sum, 4";

TEST_F(ScanParameterDumpTest, TheScanDumpListsUsedTracksDetectorsAndRatios) {
  // Gain 1.00, offset 0.00 and pinhole 1000.00 are values Populate does not set. Track 0 is the
  // only track listed, and columns run in model order: DD0, DD1, ZOV0, SPECT0.
  const std::string expected =
      kScanHead + S + "\n T R A C K S " + S + "\nMultiplexType    Line" + S + "\n T R A C K 0 " + S +
      "\nCollimator 1         20\nCollimator 2         20\nZovCenterWavelength  550 nm"
      "\nField Stop           50.0 %\nTransmitted Light Lamp 1, 50.000000 %\nTube Lens            1x\n" +
      Cells({"\nDetectors", "DD0", "DD1", "ZOV0", "SPECT0"}) +
      Cells({"\nType", "Image Channel", "Ratio Source", "Image Channel", "Image Channel"}) +
      Cells({"\nVoltage", "500.00", "510.00", "520.00", "530.00"}) +
      Cells({"\nAmplGain", "1.00", "1.00", "1.00", "1.00"}) + Cells({"\nAmplOffset", "0.00", "0.00", "0.00", "0.00"}) +
      Cells({"\nPinhole [µm]", "1000.00", "1000.00", "1000.00", "1000.00"}) +
      Cells({"\nFilter", "BP 505-530", "", "", ""}) + Cells({"\nZovChans", "4", ""}) +
      Cells({"\nWavelength 1", "", "", "500.0-520.0 nm", "400.0-410.0 nm"}) +
      Cells({"\nWavelength 2", "", "", "600.0-650.0 nm", "420.0-430.0 nm"}) +
      Cells({"\nWavelength 3", "", "", "0.0-0.0 nm", "440.0-450.0 nm"}) + "\n" +
      Cells({"\nAttenuators", "488 nm", "\nTransmission", "5.00 %"}) + "\n" +
      Cells({"\nBeamSplitters", "MBS_DD", "DBS_DD1", "DBS_DD2", "DBS_DD3", "MBS_NDD", "DBS_NDDR", "DBS_NDDT"}) +
      Cells({"\nFilter", "HFT 488", "", "", "", "", "", ""}) + "\n" + S + "\n R A T I O S" + S +
      Cells({"\nType", "Ratio", "\nConstant 1", "0.000", "\nConstant 2", "0.500", "\nConstant 3", "1.000",
             "\nConstant 4", "1.500", "\nConstant 5", "2.000", "\nConstant 6", "2.500", "\nSource 1", "T0-DD0",
             "\nSource 2", "T0-DD1"}) +
      "\n";
  EXPECT_EQ(Dump(CScanParameterDump::DumpScan), expected);
}

TEST_F(ScanParameterDumpTest, ASetWithoutUsedTracksOrRatiosEndsAfterTheTrackHeading) {
  // Track 1 is still marked as acquired but has no acquired detector, so clearing track 0 leaves
  // no used track.
  set.SetTrackAcquire(0, 0);
  set.SetRatioUsed(0, 0);
  set.SetScanTimeSeries(0);
  // One sample means no filtering: the dump shows "None" although mode and method are still set to
  // line and sum.
  set.SetScanFilterSamplingNumber(1);
  set.SetScanTrackMultiplexType(eMultiplexTypeFrame);
  set.SetUseMaximumPossibleIntegrationTime(1);
  std::string head = kScanHead;
  // The lengths 15 and 12 must match the searched texts exactly. If the head no longer holds one
  // of them, find returns npos and replace throws, so the test fails instead of comparing a wrong
  // text.
  head.replace(head.find("FrameTimeseries"), 15, "Frame");
  head.replace(head.find("Line, Sum, 4"), 12, "None");
  EXPECT_EQ(Dump(CScanParameterDump::DumpScan), head + S + "\n T R A C K S " + S + "\nMultiplexType    Frame\n");
}

TEST_F(ScanParameterDumpTest, TheStackDumpListsFirstAndLastValues) {
  // Only DD0 had its first and last voltages set, 400 and 600; the other columns show the 100.00
  // they were created with. The text begins with a rule, as this dump has no scan head.
  const std::string expected =
      S + "\n S t a c k   B r i g h t n e s s   C o r r e c t i o n" + S +
      "\nEnabled:       1\nPosition1:     -5.000 µm\nPosition2:     5.000 µm" + S + "\n T R A C K 0 " + S + "\n" +
      Cells({"\nDetectors", "DD0", "DD1", "ZOV0", "SPECT0"}) +
      Cells({"\nType", "Image Channel", "Ratio Source", "Image Channel", "Image Channel"}) +
      Cells({"\nVoltage1", "400.00", "100.00", "100.00", "100.00"}) +
      Cells({"\nVoltage2", "600.00", "100.00", "100.00", "100.00"}) +
      Cells({"\nAmplGain1", "1.00", "1.00", "1.00", "1.00"}) + Cells({"\nAmplGain2", "1.00", "1.00", "1.00", "1.00"}) +
      Cells({"\nAmplOffset1", "0.00", "0.00", "0.00", "0.00"}) +
      Cells({"\nAmplOffset2", "0.00", "0.00", "0.00", "0.00"}) + "\n" +
      Cells({"\nAttenuators", "488 nm", "\nTransmission1", "2.00 %", "\nTransmission2", "8.00 %"}) + "\n";
  EXPECT_EQ(Dump(CScanParameterDump::DumpStackBrightnessCorrection), expected);
}

TEST_F(ScanParameterDumpTest, TheTimeSeriesDumpListsStagesBleachesTimersAndMarkers) {
  // Label cells are 15 characters wide, while the value columns use 12 for timers and 5 for
  // markers. Timer 0 and marker 1 sit in different columns, so a shifted value breaks the
  // comparison.
  const std::string expected =
      S + "\n T i m e s e r i e s" + S +
      "\nEnabled :           1\nTime Interval Is :  Inteval\nStart Event :       Duration 2.5000s"
      "\nStart Trigger Out : Trigger 3" +
      S + "\n S t a g e 0 " + S +
      "\n   End Event :      Cycles 7\n   Trigger Out :    None\n   Interval :       0.500000 s"
      "\n   Bleach Index :   \n   Bleach Only :    1" +
      S + "\n S t a g e 2 " + S +
      "\n   End Event :      Time 18:00:00\n   Trigger Out :    Trigger 2\n   Interval :       0.000000 s"
      "\n   Bleach Index :   -1\n   Bleach Only :    " +
      S + "\n B l e a c h 0 " + S +
      "\n   Start Event :       Trigger 1, Cycles 5\n   Start Trigger Out : -"
      "\n   End Event :         Duration 0.250000s\n   Repeat :            2"
      "\n   Spot position :    (3.00 µm, 4.00 µm)\n   position z :       2.00 µm\n   Attenuators  " +
      Cell("488 nm") + "\n   Transmission " + Cell("100.00 %") + S + "\n T i m e r s" + S + Cell("\nTimer") +
      Cells({"0", "1"}, 12) + Cell("\nInterval [s] ") + Cells({"1.0000", "2.5000"}, 12) + Cell("\nTriggerIn") +
      Cells({"1", "-"}, 12) + Cell("\nTriggerOut") + Cells({"-", "3"}, 12) + "\n" + S + "\n M a r k e r s" + S +
      Cell("\nMarker") + Cells({"0", "1"}, 5) + Cell("\nTriggerIn") + Cells({"-", "2"}, 5) + Cell("\nTriggerOut") +
      Cells({"-", "4"}, 5) + "\n";
  EXPECT_EQ(Dump(CScanParameterDump::DumpTimeSeries), expected);
}

TEST_F(ScanParameterDumpTest, WithoutAModelNoDumpIsMadeAndTheTextStays) {
  CSafeString text;
  // A known text is put in first, so the last check can tell an untouched output from one that was
  // cleared before the dump gave up.
  text.Assign("kept");
  EXPECT_FALSE(CScanParameterDump::DumpScan(set, nullptr, text));
  EXPECT_FALSE(CScanParameterDump::DumpStackBrightnessCorrection(set, nullptr, text));
  EXPECT_FALSE(CScanParameterDump::DumpTimeSeries(set, nullptr, text));
  EXPECT_STREQ(text, "kept");
}

}  // namespace
