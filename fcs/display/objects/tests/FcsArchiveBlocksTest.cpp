// The method blocks of the parameter archive in their text form: the lines
// and units of the measure parameters, their beam path and sample carrier,
// a block of the older version, and list blocks that are malformed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"

namespace {

std::string WriteText(CFcsMeasureParameters& parameters) {
  CParameterArchive out;
  out.SetTextForm(TRUE);
  out.StartWriting();
  EXPECT_TRUE(parameters.Exchange(out));
  DWORD length = 0;
  BYTE* bytes = out.CopyBuffer(&length);
  std::string text(reinterpret_cast<const char*>(bytes), length);
  std::free(bytes);
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

BOOL ReadText(CFcsMeasureParameters& parameters, const std::string& text) {
  CParameterArchive in;
  in.SetTextForm(TRUE);
  EXPECT_TRUE(in.SetBuffer(reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1)));
  in.StartReading();
  return parameters.Exchange(in);
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

void FillForFile(CFcsMeasureParameters& p) {
  p.MeasureTime = 1.0;
  p.m_correlations.SetCount(1);
  p.m_correlations.GetRecord(0)->FitDiffusionTime1 = 0.0005;
  p.m_correlations.GetRecord(0)->FitFraction1 = 0.25;
  p.m_pinholeDiameters.SetCount(1);
  p.m_pinholeDiameters.GetRecord(0)->PinholeName.Assign("FCS_PH1");
  p.m_pinholeDiameters.GetRecord(0)->PinholeDiameter = 4e-05;
  p.m_attenuatorPowers.SetCount(1);
  p.m_attenuatorPowers.GetRecord(0)->AttenuatorWavelength = 4.88e-07;
  p.m_attenuatorPowers.GetRecord(0)->AttenuatorRelativeHighBleachPower = 0.5;
  p.m_lasers.SetCount(2);
  p.m_lasers.GetRecord(0)->LaserName.Assign("Argon");
  CFcsBeamPath* path = p.EnsureBeamPath();
  path->m_detectors.SetCount(1);
  path->m_detectors.GetRecord(0)->PinholeDiameter = 0.0000404;
  path->m_attenuators.SetCount(1);
  path->m_attenuators.GetRecord(0)->Wavelength = 0.000000488;
  CFcsSampleCarrier* carrier = p.EnsureSampleCarrier();
  carrier->SetGrid(2, 4);
  carrier->m_rowGap = carrier->m_columnGap = 0.011;
}

TEST(FcsArchiveBlocks, TheTextFormWritesEachValueInItsUnitAndReadsItBack) {
  CFcsMeasureParameters source;
  FillForFile(source);
  const std::string text = WriteText(source);
  const char* const lines[] = {
      "BEGIN MeasureParameters 10001", "MeasureTime = 1.00 s", "FitDiffusionTime1 = 500.000 \xC2\xB5s",
      // The fractions keep the unit and the scale of the times.
      "FitFraction1 = 250000.000 \xC2\xB5s", "DetectorPinholeDiameter = 40.000 \xC2\xB5m",
      // The beam path's pinhole keeps its three decimals.
      "DetectorPinholeDiameter = 40.400 \xC2\xB5m", "AttenuatorWavelength = 488 nm", "BEGIN SampleCarrier 10000",
      "RowGap = 11.000000 mm", "NumberSamplePositions = 0", "SampleDistribution = 8 1", "SamplePositions = 0 3",
      "AutoSaveAutoSaveFitResults = 1", "AttenuatorRelativeHighBleachPower = 0.500"};
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("Reserved"), std::string::npos);

  CFcsMeasureParameters read;
  ASSERT_TRUE(ReadText(read, text));
  EXPECT_DOUBLE_EQ(read.m_correlations.GetRecord(0)->FitDiffusionTime1, 0.0005);
  EXPECT_DOUBLE_EQ(read.m_correlations.GetRecord(0)->FitFraction1, 0.25);
  EXPECT_NEAR(read.m_pinholeDiameters.GetRecord(0)->PinholeDiameter, 4e-05, 1e-15);
  EXPECT_NEAR(read.FindBeamPath()->m_detectors.GetRecord(0)->PinholeDiameter, 0.0000404, 1e-15);
  EXPECT_NEAR(read.m_attenuatorPowers.GetRecord(0)->AttenuatorWavelength, 4.88e-07, 1e-18);
  EXPECT_EQ(read.m_lasers.GetSize(), 2);
  EXPECT_EQ(read.FindSampleCarrier()->GetRows(), 2);
}

TEST(FcsArchiveBlocks, ABlockOfTheOlderVersionSetsTheLaterSwitchesToTheirDefaults) {
  CFcsMeasureParameters source;
  FillForFile(source);
  std::string text = WriteText(source);
  Replace(text, "BEGIN MeasureParameters 10001", "BEGIN MeasureParameters 10000");
  CFcsMeasureParameters read;
  read.AOTFFactor = 7;
  read.AutoCut = TRUE;
  read.EnableAdditionalLaserShutter = TRUE;
  read.HigherLaserPowerBleachMode = TRUE;
  ASSERT_TRUE(ReadText(read, text));
  EXPECT_EQ(read.AOTFFactor, 1);
  EXPECT_FALSE(read.AutoCut);
  EXPECT_FALSE(read.EnableAdditionalLaserShutter);
  EXPECT_FALSE(read.HigherLaserPowerBleachMode);
}

TEST(FcsArchiveBlocks, AMalformedListBlockIsRefusedAndLeavesTheListAsItWas) {
  CFcsMeasureParameters source;
  FillForFile(source);
  const std::string good = WriteText(source);
  struct Case {
    const char* name;
    std::string from, to;
  };
  const Case cases[] = {
      {"negative count", "BEGIN Lasers 10000\r\n\t\tCount = 2", "BEGIN Lasers 10000\r\n\t\tCount = -1"},
      {"more entries announced than held", "BEGIN Lasers 10000\r\n\t\tCount = 2", "BEGIN Lasers 10000\r\n\t\tCount = 3"},
      {"a huge count", "BEGIN Lasers 10000\r\n\t\tCount = 2", "BEGIN Lasers 10000\r\n\t\tCount = 2147483647"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    Replace(text, c.from, c.to);
    CFcsMeasureParameters read;
    read.m_lasers.SetCount(1);
    read.m_lasers.GetRecord(0)->LaserName.Assign("kept");
    EXPECT_FALSE(ReadText(read, text)) << c.name;
    ASSERT_EQ(read.m_lasers.GetSize(), 1) << c.name << ": nothing half read";
    EXPECT_STREQ(read.m_lasers.GetRecord(0)->LaserName, "kept") << c.name;
  }
}

// The carrier's binary block: the chamber flags and the usages are integer
// tables, the positions a table of doubles, read back in that order.
TEST(FcsArchiveBlocks, TheCarriersFlagsAndUsagesAreIntegerTablesAndItsPositionsDoubles) {
  CFcsSampleCarrier carrier;
  ASSERT_TRUE(carrier.SetGrid(2, 4));
  for (LONG chamber : {1, 6}) ASSERT_TRUE(carrier.SetSampleInChamber(chamber, TRUE));
  carrier.SetUseFreePositions(TRUE);
  ASSERT_TRUE(carrier.SetNumberSamplePositions(2));
  ASSERT_TRUE(carrier.SetSamplePosition(0, 0.001, 0.002, 0.003));
  ASSERT_TRUE(carrier.SetSamplePosition(1, 0.004, 0.005, 0.006));
  ASSERT_TRUE(carrier.SetPositionUsage(1, 0));
  CParameterArchive out;
  out.StartWriting();
  ASSERT_TRUE(carrier.Serialize(out));
  DWORD length = 0;
  const BYTE* bytes = out.GetWrittenBytes(&length);
  ASSERT_TRUE(bytes);

  CParameterArchive in;
  ASSERT_TRUE(in.SetBuffer(bytes, length));
  in.StartReading();
  LONG version = 0, rows = 0, columns = 0, count = 0;
  ULONG use = 0;
  CSafeString name;
  double value = 0;
  ASSERT_TRUE(in.BeginBlock("SampleCarrier", version));
  ASSERT_TRUE(in.ExchangeString("SampleCarrierName", name));
  for (const char* key : {"ReferencePositionX", "ReferencePositionY"})
    ASSERT_TRUE(in.ExchangeDouble(key, value, 6, 1000.0, "mm")) << key;
  ASSERT_TRUE(in.ExchangeLong("Rows", rows));
  ASSERT_TRUE(in.ExchangeLong("Columns", columns));
  for (const char* key : {"RowGap", "ColumnGap"}) ASSERT_TRUE(in.ExchangeDouble(key, value, 6, 1000.0, "mm")) << key;
  ASSERT_TRUE(in.ExchangeLong("NumberSamplePositions", count));
  ASSERT_TRUE(in.ExchangeULong("KqvPositions", use));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(use, 1u);
  LONG flags[8] = {}, usage[2] = {};
  double x[2] = {}, y[2] = {}, z[2] = {};
  ASSERT_TRUE(in.ExchangeLongTable("SampleDistribution", 1, 8, flags));
  ASSERT_TRUE(in.ExchangeTable("SamplePositions", 3, 2, x, 6, 1000.0, y, 6, 1000.0, z, 6, 1000.0));
  ASSERT_TRUE(in.ExchangeLongTable("SamplePositionsUsage", 1, 2, usage));
  EXPECT_EQ(std::vector<LONG>(flags, flags + 8), (std::vector<LONG>{0, 1, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(std::vector<LONG>(usage, usage + 2), (std::vector<LONG>{1, 0}));
  EXPECT_DOUBLE_EQ(x[1], 0.004);
  EXPECT_DOUBLE_EQ(z[0], 0.003);

  // And the carrier reads its own block back whole.
  CFcsSampleCarrier read;
  CParameterArchive again;
  ASSERT_TRUE(again.SetBuffer(bytes, length));
  again.StartReading();
  ASSERT_TRUE(read.Serialize(again));
  EXPECT_EQ(read.CountMarkedChambers(), 2);
  EXPECT_TRUE(read.GetSampleInChamber(6));
  EXPECT_EQ(read.GetPositionUsage(0), 1);
  EXPECT_EQ(read.GetPositionUsage(1), 0);
  EXPECT_DOUBLE_EQ(read.GetSamplePositionY(1), 0.005);
}

// A chamber flag is kept as the block holds it, and written back so.
TEST(FcsArchiveBlocks, AChamberFlagIsKeptAsRead) {
  CFcsMeasureParameters source;
  FillForFile(source);
  source.EnsureSampleCarrier()->SetSampleInChamber(2, TRUE);
  std::string text = WriteText(source);
  Replace(text, "SampleDistribution = 8 1\r\n\t\t0 \t\r\n\t\t0 \t\r\n\t\t1 \t",
          "SampleDistribution = 8 1\r\n\t\t0 \t\r\n\t\t0 \t\r\n\t\t2 \t");
  CFcsMeasureParameters read;
  ASSERT_TRUE(ReadText(read, text));
  EXPECT_TRUE(read.FindSampleCarrier()->GetSampleInChamber(2));
  const std::string again = WriteText(read);
  EXPECT_NE(again.find("SampleDistribution = 8 1\r\n\t\t0 \t\r\n\t\t0 \t\r\n\t\t2 \t\r\n\t\t0 \t"), std::string::npos)
      << again.substr(again.find("SampleDistribution"), 80);
}

// A method name read is stored as a set one ("|" becomes "I"), and stays
// when a later entry of the block cannot be read.
TEST(FcsArchiveBlocks, AMethodNameReadIsNormalizedAndKeptWhenALaterEntryFails) {
  CFcsMeasureParameters source;
  FillForFile(source);
  std::string text = WriteText(source);
  const size_t at = text.find("MethodName = ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find("\r\n", at) - at, "MethodName = FCS|Dye\xC2\xB2");
  struct Case {
    const char* name;
    bool broken;
  };
  for (const Case c : {Case{"whole block", false}, Case{"method date unreadable", true}}) {
    std::string read = text;
    if (c.broken) Replace(read, "MethodDate = ", "MethodDate = never ");
    CFcsMeasureParameters parameters;
    ASSERT_TRUE(parameters.SetMethodName("before"));
    EXPECT_EQ(ReadText(parameters, read), c.broken ? FALSE : TRUE) << c.name;
    EXPECT_STREQ(parameters.GetMethodNameText(), "FCSIDye2") << c.name;
  }
}

}  // namespace
