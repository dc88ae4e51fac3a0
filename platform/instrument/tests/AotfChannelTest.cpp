// The simulated AOTF: each channel passes the laser line of the frequency its
// RF driver line is driven at, and the driver keeps what was stored across
// starts in its memory file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/instrument/LightDeviceRows.h"
#include "platform/instrument/RfDriver.h"
#include "platform/instrument/SerialLine.h"
#include "platform/instrument/SpecimenSpectra.h"

namespace yrel::instrument {
namespace {

// Drives a line of a driver at a frequency and stores it, as the hardware
// server does through the serial protocol.
void Drive(RfDriver& driver, int line, double megahertz) {
  std::vector<std::string> answers;
  char value[32];
  std::snprintf(value, sizeof value, "%.3f\r", megahertz);
  for (const std::string& text : {std::string("x"), std::to_string(line) + "\r", std::string("f"), std::string(value),
                                  std::string("e")})
    driver.Receive(kRfDriverPort, text, answers);
}

double FrequencyOf(double nm) { return 405.0 * 140.0 / nm; }

TEST(AotfChannelTest, AChannelPassesTheLineOfTheFrequencyItsDriverLineIsDrivenAt) {
  SerialLines::Instance().Reset();
  // As delivered: 1 passes 405 nm, 2 488, 3 543, 4 458, 5 514, 6 none.
  const long delivered[] = {405, 488, 543, 458, 514, 0};
  for (long channel = 1; channel <= 6; ++channel)
    EXPECT_EQ(LaserLineOfAotfChannel(channel), delivered[channel - 1]) << "channel " << channel;
  auto driver = std::dynamic_pointer_cast<RfDriver>(SerialLines::Instance().Device(kRfDriverPort));
  ASSERT_TRUE(driver);
  // Channel 4 is on driver line 4, channel 3 on line 1, channel 6 on line 6.
  struct Case {
    int line;
    double megahertz;
    long channel, passes;
  } cases[] = {{4, FrequencyOf(514), 4, 514}, {1, FrequencyOf(488), 3, 488}, {6, FrequencyOf(405), 6, 405},
               {4, FrequencyOf(470), 4, 0}, {4, FrequencyOf(633), 4, 633}};
  for (const Case& c : cases) {
    Drive(*driver, c.line, c.megahertz);
    EXPECT_EQ(LaserLineOfAotfChannel(c.channel), c.passes) << c.megahertz << " MHz on line " << c.line;
    EXPECT_EQ(SpecimenSpectra::AotfChannelNm(int(c.channel - 1)), double(c.passes));
  }
  EXPECT_EQ(LaserLineOfAotfChannel(2), 488) << "a channel left alone passes its line";
  SerialLines::Instance().Reset();
}

TEST(AotfChannelTest, TheDriverKeepsWhatWasStoredAcrossStarts) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("aotf-memory-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
                               .string();
  std::filesystem::remove(file);
  const std::vector<double> start = AotfDriverStartFrequencies();
  {
    RfDriver driver(start);
    driver.SetMemoryFile(file);
    std::vector<std::string> answers;
    driver.Receive(kRfDriverPort, "s", answers);
    EXPECT_DOUBLE_EQ(driver.Frequency(4), start[3]) << "no memory yet: as delivered";
    Drive(driver, 4, FrequencyOf(514));
  }
  RfDriver again(start);
  again.SetMemoryFile(file);
  std::vector<std::string> answers;
  again.Receive(kRfDriverPort, "s", answers);
  EXPECT_NEAR(again.Frequency(4), FrequencyOf(514), 0.001);
  EXPECT_NEAR(again.Frequency(2), start[1], 0.001);
  // A frequency changed but not stored is lost at the next start.
  again.Receive(kRfDriverPort, "x", answers);
  again.Receive(kRfDriverPort, "2\r", answers);
  again.Receive(kRfDriverPort, "f", answers);
  again.Receive(kRfDriverPort, "99.000\r", answers);
  RfDriver third(start);
  third.SetMemoryFile(file);
  third.Receive(kRfDriverPort, "s", answers);
  EXPECT_NEAR(third.Frequency(2), start[1], 0.001);
  EXPECT_NEAR(third.Frequency(4), FrequencyOf(514), 0.001);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace yrel::instrument
