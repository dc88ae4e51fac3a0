// Tracks, attenuators, beam splitters and the transmitted-light filters of
// the scan set-up on the hardware double.
#include <cstdio>

#include "scan/setup/tests/ApplyFixture.h"

namespace {

// Most tests first apply a whole set and then change one thing, so that the trace shows just that
// change. Lines empties the trace with each call, as Sent does.
class ScanSetupTracksTest : public ApplyFixture {
 protected:
  ScanSetupTracksTest() {
    // 458 and 488 nm share the first modulator.
    server.FindDevice("pLaserLines", "")->Answer("lGetAOMNo(488)", "1");
    // Every filter set accepts moves both by filter and by position, so a wheel that stays still
    // in a test was held back by the set-up and not by the double.
    for (yrel::hardware::testing::FakeDevice& set : server.devices["pFilterSets"]) set.Answer("bSetByFilterID", "1").Answer("bSetByPosition", "1");
  }
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Trace())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

TEST_F(ScanSetupTracksTest, AModulatorIsOnWhenOneOfItsAttenuatorsIsOn) {
  // The test rests on both attenuators sharing a modulator; with separate ones the checks below
  // would say nothing about combining them.
  ASSERT_EQ(model.GetAttenuatorAomNumber(0), model.GetAttenuatorAomNumber(1));
  CScanParameterSet& set = setup.EditSet();
  // The attenuators disagree on purpose. Sending each one's own state would put a 0 for the shared
  // modulator into the trace, which the second search rules out.
  set.SetAttenuatorOn(0, 0, 0);
  set.SetAttenuatorOn(0, 1, 1);
  ASSERT_TRUE(setup.ApplyAll());
  const std::vector<std::string> aoms = Lines("EnableAom");
  // The trace line ends in a space after the state, and the searches compare whole lines, so the
  // space belongs to the text.
  const std::string first = "EnableAom Track0 Number" + std::to_string(model.GetAttenuatorAomNumber(0)) + " -> ";
  EXPECT_NE(std::find(aoms.begin(), aoms.end(), first + "1 "), aoms.end());
  EXPECT_EQ(std::find(aoms.begin(), aoms.end(), first + "0 "), aoms.end());
  // Switching the other one on keeps the modulator on: nothing to send.
  set.SetAttenuatorOn(0, 0, 1);
  ASSERT_TRUE(setup.ApplyAll());
  const std::vector<std::string> ops = Sent();
  EXPECT_EQ(Count(ops, "EnableAom"), 0);
  EXPECT_EQ(Count(ops, "ControlAttenuator"), 1) << Joined(ops);
}

TEST_F(ScanSetupTracksTest, TheTransmittedFiltersTakeTheClosestProductOfAllCombinations) {
  ASSERT_EQ(model.GetNumberTransmittedLightFilterSets(), 2);
  // FW3: 0.25, 0.5, 0.75; FW4: 0.25, 0.5.
  struct Case {
    // The six products are 0.0625, 0.125 twice, 0.1875, 0.25 and 0.375. For 0.2 the nearest is
    // 0.1875, off by 0.0125 against 0.05 for 0.25. In the tie at 0.125 ND2 with Grey1 beats ND1
    // with Grey2, so FW3 varies fastest in the search and a later equal product does not replace
    // the first.
    double wanted;
    const char *first, *second;
  } cases[] = {
      {0.2, "ND3", "Grey1"},     // 0.1875
      {0.125, "ND2", "Grey1"},   // 0.125 twice: the first found
      {0.3, "ND2", "Grey2"},     // 0.25
      {0.9, "ND3", "Grey2"},     // 0.375, the largest
      {0.01, "ND1", "Grey1"},    // 0.0625, the smallest
  };
  CScanParameterSet& set = setup.EditSet();
  set.SetTransmittedLightLamp(0, 1);
  for (const Case& c : cases) {
    set.SetFilterTransmission(0, c.wanted);
    ASSERT_TRUE(setup.ApplyAll()) << c.wanted;
    // Both wheels are sent when the wanted value changes, even if one keeps its filter: Grey2 goes
    // out again between 0.3 and 0.9.
    EXPECT_EQ(Lines("ControlFilterSet FW"),
              (std::vector<std::string>{std::string("ControlFilterSet FW3 -> ") + c.first,
                                        std::string("ControlFilterSet FW4 -> ") + c.second}))
        << c.wanted;
  }
  // Compared with the last case, 0.01, the wanted value moves by 0.00005, too little to count as a
  // change.
  set.SetFilterTransmission(0, 0.01 + 0.00005);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Lines("ControlFilterSet FW").empty()) << "within the stand's tolerance";
}

TEST_F(ScanSetupTracksTest, PinholesAndRatioConstantsChangeAloneAndTheCurrentSetFollows) {
  ASSERT_TRUE(setup.ApplyAll());
  Sent();
  setup.EditSet().SetDetectorPinholeDiameter(0, 0, 150e-6);
  ASSERT_TRUE(setup.ApplyDetectors());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ControlPinholeDiameter"}));
  setup.EditSet().SetRatioType(1, 3);
  setup.EditSet().SetRatioConstant(1, 33, 2.5);
  ASSERT_TRUE(setup.ApplyRatios());
  // Ratios have no device behind them; applying them changes the running set and nothing else.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(setup.RunningSet().GetRatioType(1), 3);
  EXPECT_EQ(setup.RunningSet().GetRatioConstant(1, 33), 2.5);
  // Answers the state before the call: 0 when the lock is taken and 1 when it is released below.
  EXPECT_EQ(setup.LockRatios(1), 0);
  setup.EditSet().SetRatioConstant(1, 33, 4.0);
  // Succeeds although the lock holds the change back, so the answer does not tell whether the
  // running set took it.
  ASSERT_TRUE(setup.ApplyRatios());
  EXPECT_EQ(setup.RunningSet().GetRatioConstant(1, 33), 2.5) << "held by the lock";
  EXPECT_EQ(setup.LockRatios(0), 1);
  // Releasing the lock brings in the waiting 4.0 without another ApplyRatios.
  EXPECT_EQ(setup.RunningSet().GetRatioConstant(1, 33), 4.0);
}

TEST_F(ScanSetupTracksTest, AWheelCarryingDetectorFiltersMovesOnlyToAPositionThatFitsThemAll) {
  const int splitter = model.BeamSplitterIndexFromIdentifier(401);
  const int first = model.DetectorIndexFromIdentifier(301), second = model.DetectorIndexFromIdentifier(302);
  ASSERT_GE(splitter, 0);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  // The splitter and two detectors use one wheel, so a position is right only if it suits all
  // three. Asking for index 0 on the first detector and index 1 on the others leaves no such
  // position.
  ASSERT_EQ(model.GetNumberBeamSplitterCoupledDetectors(splitter), 2);
  CSafeString wheel, firstSecondFilter, secondSecondFilter, splitterSecond;
  model.GetBeamSplitterFiltersetName(splitter, wheel);
  model.GetDetectorFilterName(first, 1, firstSecondFilter);
  model.GetDetectorFilterName(second, 1, secondSecondFilter);
  model.GetBeamSplitterFilterName(splitter, 1, splitterSecond);
  CScanParameterSet& set = setup.EditSet();
  set.SetDetectorAcquire(0, first, 1);
  set.SetDetectorFilter(0, second, secondSecondFilter);
  set.SetBeamSplitterFilter(0, splitter, splitterSecond);
  // The first detector asks for a filter the wheel does not hold there.
  CSafeString firstFirstFilter;
  model.GetDetectorFilterName(first, 0, firstFirstFilter);
  set.SetDetectorFilter(0, first, firstFirstFilter);
  // The apply succeeds while the wheel stays put; an unmet combination is not reported as a
  // failure.
  ASSERT_TRUE(setup.ApplyAll());
  const std::string prefix = "ControlFilterSet " + std::string(wheel);
  EXPECT_TRUE(Lines(prefix).empty()) << "no position fits every coupled detector";
  // Now it fits position 1: one move, then the pinholes go back to their places.
  set.SetDetectorFilter(0, first, firstSecondFilter);
  ASSERT_TRUE(setup.ApplyAll());
  const std::vector<std::string> trace = Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), prefix + " -> 1"), trace.end());
  // The order matters: the pinholes are put back only once the wheel has moved.
  EXPECT_TRUE(InOrder(Operations(trace), {"ControlFilterSet", "MovePinholeToStoredXYZPositions"}));
  EXPECT_EQ(setup.Snapshot().GetBeamSplitterFilter(splitter), std::string(splitterSecond));
  // A single move updates two entries of the snapshot, the splitter's filter and the detector's
  // emission filter. If either were left stale, the apply below would send the wheel again.
  EXPECT_EQ(setup.Snapshot().GetEmissionFilter(model.GetDetectorFiltersetIndex(first)), std::string(firstSecondFilter));
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
