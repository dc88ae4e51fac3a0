/*
 * Checks how the installed detectors and lasers select a guided mode configuration number. The
 * selection takes two predicates that answer whether a named device is present, so the table runs
 * it on plain sets; the last test asks through COM instead.
 */
#include "dataserver/databases/GuidedModeConfiguration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/com/Com.h"

namespace {

// Zero means that no configuration fits. More hardware doesn't always keep a match: Argon and
// HeNe1 give 1 with two detectors but 0 with three. Adding Enterprise to Ar/Kr and HeNe2 turns 4
// into 7.
TEST(GuidedModeConfiguration, DetectorsAndLasersPickTheDatabase) {
  struct Case {
    std::set<std::string> detectors, lasers;
    long number;
  } cases[] = {
      {{"Pmt1"}, {"Argon", "HeNe1"}, 0},
      {{"Pmt2", "Pmt3"}, {"Ar/Kr", "HeNe2"}, 0},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Ar/Kr", "HeNe2", "Enterprise"}, 7},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Ar/Kr", "HeNe2"}, 4},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Argon", "HeNe1", "HeNe2", "Enterprise"}, 6},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Argon", "HeNe1", "Enterprise"}, 5},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Argon", "HeNe1", "HeNe2"}, 3},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Argon", "HeNe1"}, 0},
      {{"Pmt1", "Pmt2", "Pmt3"}, {"Ar/Kr", "Argon"}, 0},
      {{"Pmt1", "Pmt2"}, {"Ar/Kr"}, 2},
      {{"Pmt1", "Pmt2"}, {"Argon", "HeNe1", "Enterprise"}, 9},
      {{"Pmt1", "Pmt2"}, {"Argon", "HeNe1", "HeNe2"}, 8},
      {{"Pmt1", "Pmt2"}, {"Argon", "HeNe1"}, 1},
      {{"Pmt1", "Pmt2"}, {"Argon", "HeNe2"}, 0},
  };
  for (const Case& c : cases) {
    const long number = GuidedModeConfigurationNumber([&](const char* n) { return c.detectors.count(n) > 0; },
                                                      [&](const char* n) { return c.lasers.count(n) > 0; });
    EXPECT_EQ(number, c.number) << c.detectors.size() << " detectors, " << c.lasers.size() << " lasers";
  }
}

TEST(GuidedModeConfiguration, WithoutTheHardwareServerTheNumberIsZero) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  // Starts at -1, so the zero must come from the call, which still reports S_OK.
  long number = -1;
  EXPECT_EQ(GetGuidedModeConfigurationNumber(number), S_OK);
  EXPECT_EQ(number, 0);
  CoUninitialize();
}

}  // namespace
