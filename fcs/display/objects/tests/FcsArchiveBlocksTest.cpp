// The method blocks of the parameter archive in their text form: the lines
// and units of the measure parameters, their beam path and sample carrier,
// a block of the older version, and list blocks that are malformed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
