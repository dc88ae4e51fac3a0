// Integrators: range codes and gain corrections by integration time, the
// pixel-time calculations, and the DigiPot table file with its corrupt
// variants, on a digital port of the simulated CAN node.
#include <gtest/gtest.h>

#include <sstream>

#include "hardware/detection/DigiPotTable.h"
#include "hardware/detection/Integrator.h"
#include "hardware/interfaces/Dio.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Checks how an integrator turns an integration time into a range code on a digital port and into
// a gain correction, and how a DigiPot table is read from text and searched by time. The fixture
// puts the port into the shared device map, where the integrators find it by name.
// WriteIntegrationTime picks the code, which Port reads back from the simulated node, and sets the
// correction. The table tests build their input with DigiPotText, which writes for each row a
// time, a blank line and 36 values of the form row * 100 + index.
std::string DigiPotText(const std::vector<std::string>& times, int valuesOfLastRow = 36) {
  std::string text;
  for (size_t r = 0; r < times.size(); ++r) {
    text += times[r] + "\n\n";
    const int values = r + 1 == times.size() ? valuesOfLastRow : 36;
    for (int i = 0; i < values; ++i) text += std::to_string(int(r) * 100 + i) + "\n";
  }
  return text;
}

class IntegratorTest : public testing::CanBusFixture {
 protected:
  IntegratorTest() {
    auto port = std::make_unique<CDIO>();
    port->AttachSystem(false);
    port->ReadFieldsData(MapRecord{{"ID Available", std::string("DetectorPort")}, {"Status", std::string()},
                                   {"Control", std::string("CAN1")},             {"Control Subaddress", std::string("9")},
                                   {"Resolution", 16L},                          {"Minimum", 0L},
                                   {"Maximum", 65535L},                          {"Read Write", std::string("RW")}});
    port->Init();
    CDIOOle::Devices().Add(std::move(port));
  }
  ~IntegratorTest() override { CDIOOle::Devices().Clear(); }
  std::unique_ptr<CIntegrator> Make(long kind, const char* kindText, long defaultMode = 0) {
    auto integrator = std::make_unique<CIntegrator>();
    integrator->AttachSystem(false);
    integrator->SetKind(kind, kindText);
    integrator->ReadFieldsData(MapRecord{{"ID Available", std::string("Int1")},
                                         {"Status", std::string()},
                                         {"Kind", std::string(kindText)},
                                         {"Control DIO", std::string("DetectorPort")},
                                         {"Default Mode", defaultMode},
                                         {"Clock", 40.0},
                                         {"Input Channel No", 1L}});
    integrator->Init();
    return integrator;
  }
  long Port() { return gateway().Register('A', "CB", 9); }
};

// The same time gives different codes by kind. In the cases here 553 uses the code one below that
// of 526, while 554 clears one bit of four: 14, 13, 11 and 7 are 1110, 1101, 1011 and 0111 for 2,
// 5, 20 and 100 microseconds.
TEST_F(IntegratorTest, RangeCodesByKindAndTime) {
  struct Case {
    long kind;
    const char* text;
    double seconds;
    long mode;
  } cases[] = {
      {526, "Integrator", 2e-6, 9},      {526, "Integrator", 5e-6, 10},   {526, "Integrator", 20e-6, 11},
      {526, "Integrator", 100e-6, 12},   {526, "Integrator", 3e-7, 4},    {553, "IntegratorM", 2e-6, 8},
      {553, "IntegratorM", 100e-6, 11},  {553, "IntegratorM", 3e-7, 3},   {554, "IntegratorZOV", 2e-6, 14},
      {554, "IntegratorZOV", 5e-6, 13},  {554, "IntegratorZOV", 20e-6, 11}, {554, "IntegratorZOV", 100e-6, 7},
  };
  for (const Case& c : cases) {
    auto integrator = Make(c.kind, c.text);
    integrator->WriteIntegrationTime(c.seconds);
    long mode = 0;
    integrator->ReadMode(mode);
    EXPECT_EQ(mode, c.mode) << c.text << " " << c.seconds;
    EXPECT_EQ(Port(), c.mode & 15) << c.text << " " << c.seconds;
  }
}

TEST_F(IntegratorTest, GainCorrectionAndLimits) {
  auto integrator = Make(526, "Integrator");
  EXPECT_TRUE(integrator->WriteIntegrationTime(5e-6));
  double correction = 0, seconds = 0;
  integrator->ReadGainCorrection(correction);
  // The correction is the reciprocal of the time in microseconds over a coefficient: 9.92 / 5 =
  // 1.984.
  EXPECT_NEAR(correction, 1 / (5 / 9.92), 1e-12);
  // 200 microseconds is over the limit. The error is reported, but a time is still set: the
  // longest allowed, 140 microseconds.
  integrator->WriteIntegrationTime(2e-4);
  EXPECT_TRUE(errors.Contains("Integration Time too long"));
  integrator->ReadIntegrationTime(seconds);
  EXPECT_NEAR(seconds, 1.4e-4, 1e-15);
  auto m = Make(553, "IntegratorM");
  m->WriteIntegrationTime(3e-7);
  m->ReadGainCorrection(correction);
  EXPECT_EQ(correction, 1.0);  // s0
  // A coefficient of 0 gives no correction instead of a division by zero.
  const double zero[9] = {3.6, 0, 0, 0, 32.6, 0, 97.68, 0, 1.0};
  // The coefficients are replaced before the time is written again. The same 5 microseconds gave
  // 1.984 above, so the 1.0 below comes from the zeroed coefficient.
  integrator->WriteCalibrationData(zero);
  integrator->WriteIntegrationTime(5e-6);
  integrator->ReadGainCorrection(correction);
  EXPECT_EQ(correction, 1.0);
}

TEST_F(IntegratorTest, TheFreezeBitKeepsEverything) {
  auto integrator = Make(526, "Integrator", CIntegrator::kFreezeGainBit | 9);
  double before = 0, correction = 0;
  integrator->ReadIntegrationTime(before);
  // With the freeze bit a time write answers true and changes nothing, so the return value does
  // not show whether the time was taken. The calculation at the end of this test gives 1.0, where
  // an integrator without the bit gives about 1.653 for the same arguments.
  EXPECT_TRUE(integrator->WriteIntegrationTime(5e-6));
  double after = 0;
  integrator->ReadIntegrationTime(after);
  EXPECT_EQ(after, before);
  integrator->ReadGainCorrection(correction);
  EXPECT_EQ(correction, 1.0);
  EXPECT_EQ(integrator->_CalcGainCorrection(1e-5, 60), 1.0);
}

TEST_F(IntegratorTest, PixelTimeCalculations) {
  auto integrator = Make(526, "Integrator");
  EXPECT_EQ(integrator->_lTimeSwitchLevels(), 3);
  EXPECT_EQ(integrator->_dTimeSwitchLevel(2), 32.0);
  // The three switch levels have the indexes 0 to 2; an index outside gives 0.0.
  EXPECT_EQ(integrator->_dTimeSwitchLevel(3), 0.0);
  EXPECT_EQ(integrator->_dTimeSwitchLevel(-1), 0.0);
  struct Case {
    double pixel, percent;
    const char* report;
  } errorsCases[] = {{1e-5, 50, "Observation percent too low"},
                     {1e-5, 100, "Observation percent too high"},
                     {1e-3, 60, "Integration Time too long"},
                     {5e-7, 60, "Integration Time too short"}};
  for (const Case& c : errorsCases) {
    // The integration time is the pixel time multiplied by the observed percent: 1e-3 s at 60
    // percent is 600 microseconds, too long, and 5e-7 s is 0.3 microseconds, too short. Unlike
    // WriteIntegrationTime with its 200 microseconds, the calculation does not move the time to a
    // limit but returns -1.0.
    EXPECT_EQ(integrator->_CalcGainCorrection(c.pixel, c.percent), -1.0) << c.report;
    EXPECT_TRUE(errors.Contains(c.report)) << c.report;
  }
  EXPECT_NEAR(integrator->_CalcGainCorrection(1e-5, 60), 1 / (6 / 9.92), 1e-12);
  // The entries are given with the longer time first, and the lookup still works by rising time:
  // below 1 microsecond the 70 holds, above 2 the 80, and 1.5 lies half-way at 75.
  integrator->SetObservationTable({{2e-6, 80}, {1e-6, 70}});
  EXPECT_EQ(integrator->ObservationPercent(0.5e-6), 70);
  EXPECT_EQ(integrator->ObservationPercent(1.5e-6), 75);
  EXPECT_EQ(integrator->ObservationPercent(9e-6), 80);
  // 40 MHz: N = floor(1e-5 * 1e7 * 1.00055) = 100 periods; 80 % observed.
  EXPECT_NEAR(integrator->_CalcOptimalPixelObservationPerc(1e-5), 80.0, 1e-9);
  EXPECT_EQ(integrator->_dMinPixelTime(), 6.4e-7);
  EXPECT_GT(integrator->_dMaxPixelTime(), 0.0);
}

// Rows read before a fault still count in Rows(), but Loaded() is false, so a row count above 0
// does not prove a loaded table. A time of 150 microseconds is refused as too long and 0.3 as too
// short. Rows after the 24th are dropped without making the table corrupt.
TEST_F(IntegratorTest, DigiPotFiles) {
  struct Case {
    const char* name;
    std::string text;
    DigiPotTable::Result result;
    int rows;
  } cases[] = {
      {"three rows", DigiPotText({"1", "2", "4"}), DigiPotTable::Result::Loaded, 3},
      {"comma as point", DigiPotText({"1,5"}), DigiPotTable::Result::Loaded, 1},
      {"second row too long", DigiPotText({"1", "150"}), DigiPotTable::Result::Corrupt, 1},
      {"first row too short", DigiPotText({"0.3"}), DigiPotTable::Result::Corrupt, 0},
      {"cut inside a row", DigiPotText({"1", "2"}, 20), DigiPotTable::Result::Corrupt, 1},
      {"empty", "\n\n", DigiPotTable::Result::Empty, 0},
      {"more than 24 rows", DigiPotText(std::vector<std::string>(26, "5")), DigiPotTable::Result::Loaded, 24},
  };
  for (const Case& c : cases) {
    DigiPotTable table;
    std::istringstream in(c.text);
    EXPECT_EQ(table.Parse(in), c.result) << c.name;
    EXPECT_EQ(table.Rows(), c.rows) << c.name;
    EXPECT_EQ(table.Loaded(), c.result == DigiPotTable::Result::Loaded) << c.name;
  }
  DigiPotTable table;
  std::istringstream in(DigiPotText({"1", "2", "4"}));
  table.Parse(in);
  // Value and Time count rows from 0, so this is 1 * 100 + 35. InterpolateRow and FindNearestRow
  // count them from 1.
  EXPECT_EQ(table.Value(1, 35), 135);
  EXPECT_EQ(table.Time(0), 1.0);
}

TEST_F(IntegratorTest, DigiPotRowSelection) {
  DigiPotTable table;
  std::istringstream in(DigiPotText({"1", "2", "4"}));
  table.Parse(in);
  // 3 microseconds lies half-way between row 2 at 2 and row 3 at 4, which gives row 2 and 50
  // percent. FindNearestRow meets a tie there and takes the later row. Times outside the table get
  // the first or last row with 0 percent.
  EXPECT_EQ(table.InterpolateRow(3e-6), (std::pair<int, int>{2, 50}));
  EXPECT_EQ(table.FindNearestRow(3e-6), 3);
  EXPECT_EQ(table.FindNearestRow(1.4e-6), 1);
  EXPECT_EQ(table.FindNearestRow(0.5e-6), 1);
  EXPECT_EQ(table.InterpolateRow(0.5e-6), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(table.InterpolateRow(2e-6), (std::pair<int, int>{2, 0}));  // 100 % is the next row
  EXPECT_EQ(table.InterpolateRow(9e-6), (std::pair<int, int>{3, 0}));
  DigiPotTable missing;
  EXPECT_EQ(missing.Load("/nonexistent/DigiPotTable.bin"), DigiPotTable::Result::Missing);
  // Without a loaded table the answer is still row 1, so a caller cannot tell from it that the
  // file is missing.
  EXPECT_EQ(missing.FindNearestRow(3e-6), 1);
}

TEST_F(IntegratorTest, ADetectorPortThatIsMissingLeavesTheIntegratorInaccessible) {
  CDIOOle::Devices().Clear();
  auto integrator = Make(526, "Integrator");
  EXPECT_EQ(integrator->StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  EXPECT_FALSE(integrator->WriteMode(9));
}

}  // namespace
}  // namespace yrel::hardware
