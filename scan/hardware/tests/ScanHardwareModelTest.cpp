// The scan hardware model's getters and rules, on models identified from
// the hardware server double.
#include <gtest/gtest.h>

#include "scan/hardware/tests/IdentificationFixture.h"

namespace {

// Empty does not mean zero throughout: tracks, detectors per track and the half pixels have
// defaults that hold before any identification.
TEST(ScanHardwareModel, ANeverIdentifiedModelIsEmpty) {
  CScanHardwareModel model;
  EXPECT_EQ(model.GetNumberDetectors(), 0);
  EXPECT_EQ(model.GetNumberBeamSplitters(), 0);
  // Still 0 without any identification, so a 0 here does not prove that the board is present.
  EXPECT_EQ(model.HasNoZovInterfaceBoard(), 0);
  EXPECT_EQ(model.GetNumberTracks(), 4);
  EXPECT_EQ(model.GetNumberDetectorsPerTrack(), 4);
  EXPECT_EQ(model.GetPointScanHalfPixelsX(), 500);
  CSafeString name;
  // Preset text shows that the getter clears the string and still returns 1, instead of leaving
  // old text behind.
  name.Assign("kept");
  EXPECT_EQ(model.GetDspName(name), 1);
  EXPECT_STREQ(name, "");
}

TEST(ScanHardwareModel, DistinctNamesGetNumbersOfTheirFirstOccurrence) {
  CStringList names;
  for (const char* text : {"EF1", "", "EF1", "ef1", "", "EF2"}) {
    CSafeString s;
    s.Assign(text);
    names.Add(s);
  }
  CDynArray<int> numbers;
  ASSERT_TRUE(CScanHardwareModel::AssignGroupIndices(names, numbers));
  // EF1 gets 0, the empty name 1, and the second EF1 0 again. ef1 differs in case and gets 2, the
  // second empty name repeats 1, and EF2 gets 3.
  const int expected[] = {0, 1, 0, 2, 1, 3};
  ASSERT_EQ(numbers.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers.GetAt(i), expected[i]) << i;
}

TEST_F(IdentificationTest, GettersOutsideTheirListsGiveDefaults) {
  ASSERT_EQ(model.Identify(&ref), 1);
  const int detectors = model.GetNumberDetectors();
  // The number of detectors is itself the first index past the end.
  for (int d : {-1, detectors, detectors + 5}) {
    EXPECT_EQ(model.GetDetectorIdentifier(d), 0);
    EXPECT_EQ(model.GetDetectorVoltageMax(d), 0.0);
    EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorPhotomultiplierName, d), "<none>");
    EXPECT_EQ(model.GetNumberDetectorFilters(d), 0);
    EXPECT_EQ(model.GetDetectorType(d), 0);
  }
  // The default is -1 here, as 0 is a valid detector index.
  EXPECT_EQ(model.GetBeamSplitterDetector(0, model.GetNumberBeamSplitterDetectors(0)), -1);
  EXPECT_EQ(model.GetBeamSplitterDetector(-1, 0), -1);
  EXPECT_EQ(model.GetNumberBeamSplitterCoupledDetectors(99), 0);
  EXPECT_EQ(model.GetCameraModeBinning(0, 99), 0);
  EXPECT_EQ(model.GetCameraModeBinning(5, 0), 0);
  CSafeString name;
  EXPECT_EQ(model.GetDetectorFilterName(0, model.GetNumberDetectorFilters(0), name), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(model.GetShutterFromAttenuator(i), 0);
    EXPECT_EQ(model.GetCollimatorFromLaser(i), 0);
  }
}

TEST_F(IdentificationTest, DetectorsAreFoundByIdentifierOrType) {
  ASSERT_EQ(model.Identify(&ref), 1);
  // No detector has identifier 200, so the search falls back to the type and gives the first
  // detector of that type, 201.
  const int first = model.DetectorIndexFromIdentifier(200);
  ASSERT_GE(first, 0);
  EXPECT_EQ(model.GetDetectorIdentifier(first), 201);
  // The type count takes only the type itself: 201 is an identifier and matches nothing.
  EXPECT_EQ(model.GetNumberDetectorsOfType(201), 0);
  EXPECT_EQ(model.GetNumberDetectorsOfType(200), 8);
  EXPECT_EQ(model.DetectorIndexFromIdentifier(999), -1);
  EXPECT_EQ(model.BeamSplitterIndexFromIdentifier(300), -1) << "no fallback to types for beam splitters";
  EXPECT_EQ(model.GetBeamSplitterIdentifier(model.BeamSplitterIndexFromIdentifier(303)), 303);
}

TEST_F(IdentificationTest, AMissingFilterPositionLeavesAnEmptyEntryBeforeTheNextFilter) {
  yrel::hardware::testing::FakeDevice* set = server.FindDevice("pFilterSets", "EF1");
  set->children.erase("2");
  // Four positions with filters at 1 and 3 only. The gap at 2 becomes an empty entry so that Late
  // keeps index 2, while the empty position 4 at the end adds none, giving three entries.
  set->Answer("lPositionCount", "4");
  set->children.erase("3");
  set->Filter(3, "Late");
  ASSERT_EQ(model.Identify(&ref), 1);
  ASSERT_EQ(model.GetNumberDetectorFilters(0), 3);
  EXPECT_EQ(Text(&CScanHardwareModel::GetDetectorPhotomultiplierName, 0), "Pmt1");
  CSafeString name;
  EXPECT_EQ(model.GetDetectorFilterName(0, 1, name), 1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(model.GetDetectorFilterName(0, 2, name), 1);
  EXPECT_STREQ(name, "Late");
  EXPECT_EQ(model.GetDetectorFilterName(0, 3, name), 0);
}

}  // namespace
