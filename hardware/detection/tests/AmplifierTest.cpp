// Video amplifiers on their gain and offset DACs: the hardware values of
// gain and offset, the per-track corrections and the process-wide gain
// correction switch. Without the electronics unit the values are computed
// and kept, and nothing is sent.
#include <gtest/gtest.h>

#include <cmath>

#include "hardware/core/RegistrySettings.h"
#include "hardware/detection/Amplifier.h"
#include "hardware/detection/DacUnipolar.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IAmplifier.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Checks how a video amplifier turns gain and offset into DAC values, and what it does with
// per-track corrections, missing DACs and tracks outside its tables. The fixture first puts two
// DACs into the shared device map, because an amplifier finds them there by the names in its own
// record. Make then builds an amplifier from a record, and the tests read back the values it
// keeps. The gain correction switch is static, so a test that turns it off turns it on again
// before it ends.
MapRecord DacRecord(const std::string& name, const std::string& sub) {
  return MapRecord{{"ID Available", name},         {"Status", std::string()},
                   {"Control Voltage", std::string("CAN1")}, {"Control Voltage Subaddress", sub},
                   {"Control Reference", std::string("10")}, {"Resolution", 12L},
                   {"Voltage", 5.0},               {"Maximum Input", 4095L},
                   {"Minimum Input", 0L},          {"Maximum Voltage", 10.0},
                   {"Minimum Voltage", 0.0},       {"a0", 0.0},
                   {"a1", 1.0}};
}

MapRecord AmplifierRecord(double gain = 1.0) {
  return MapRecord{{"ID Available", std::string("Amp1")}, {"Status", std::string()},
                   {"Control Offset", std::string("OffsetRef")}, {"Control Gain", std::string("GainRef")},
                   {"Channel", 1L},                      {"Gain", gain},
                   {"Offset", 0.0},                      {"Minimum Offset", -1.0},
                   {"Maximum Offset", 1.0},              {"Minimum Gain", 1.0},
                   {"Maximum Gain", 1000.0}};
}

class AmplifierTest : public testing::CanBusFixture {
 protected:
  AmplifierTest() {
    for (auto [name, sub] : {std::pair{"GainRef", "4"}, std::pair{"OffsetRef", "5"}}) {
      auto dac = std::make_unique<CDACUnipolar>();
      dac->AttachSystem(false);
      dac->ReadFieldsData(DacRecord(name, sub));
      // Init comes last because it acts on the fields just read: it writes the start voltage of 5
      // V, which is the value 2048.
      dac->Init();
      CDACOle::Devices().Add(std::move(dac));
    }
  }
  // The device map outlives the fixture, so DACs left in it would still be there for the next
  // test.
  ~AmplifierTest() override { CDACOle::Devices().Clear(); }
  std::unique_ptr<CAmplifier> Make(const MapRecord& record) {
    auto amplifier = std::make_unique<CAmplifier>();
    amplifier->AttachSystem(false);
    amplifier->ReadFieldsData(record);
    amplifier->Init();
    return amplifier;
  }
};

// The gain value follows the logarithm, 4095 for a factor of ten, and the offset value falls
// linearly from 4095 at the minimum to 0 at the maximum. Both are cut to whole numbers: gain 2
// gives 4095 * 0.30103 = 1232.7, so 1232, and offset 0 gives 2047.5, so 2047. Gain 100 gives 8190,
// so GainValue does not hold its result to the DAC's maximum input of 4095.
TEST_F(AmplifierTest, HardwareValuesOfGainAndOffset) {
  auto amplifier = Make(AmplifierRecord());
  EXPECT_EQ(amplifier->StatusText(), "connected");
  struct Gain {
    double gain;
    int value;
  } gains[] = {{1.0, 0}, {10.0, 4095}, {100.0, 8190}, {2.0, int(4095 * std::log10(2.0))}};
  for (const Gain& g : gains) EXPECT_EQ(amplifier->GainValue(g.gain), g.value) << g.gain;
  struct Offset {
    double offset;
    int value;
  } offsets[] = {{1.0, 0}, {-1.0, 4095}, {0.0, 2047}};
  for (const Offset& o : offsets) EXPECT_EQ(amplifier->OffsetValue(o.offset), o.value) << o.offset;
}

TEST_F(AmplifierTest, PerTrackGainCorrectionFollowsTheSwitch) {
  auto amplifier = Make(AmplifierRecord());
  // Nothing is sent without the unit: the write answers false, the value stays.
  EXPECT_FALSE(amplifier->WriteGainCorrectionT(1, 2.0));
  EXPECT_EQ(amplifier->ReadGainCorrectionT(1), 2.0);
  CAmplifier::SetUseGainCorrection(true);
  // With the switch on, the track's correction multiplies the gain: 300 * 2 = 600, and 700 * 2 =
  // 1400 is held to 1000.
  amplifier->WriteGain(1, 300, 0);
  EXPECT_EQ(amplifier->EffectiveGain(1), 600);
  amplifier->WriteGain(1, 700, 0);
  EXPECT_EQ(amplifier->EffectiveGain(1), 1000);  // the maximum
  CAmplifier::SetUseGainCorrection(false);
  amplifier->WriteGain(1, 300, 0);
  EXPECT_EQ(amplifier->EffectiveGain(1), 300);
  // The offset depends on the effective gain.
  amplifier->WriteOffset(1, 150, 0);
  // The written offset is divided by the effective gain, which the last gain write left at 300:
  // 150 / 300 = 0.5.
  EXPECT_EQ(amplifier->EffectiveOffset(1), 0.5);
  CAmplifier::SetUseGainCorrection(true);
}

TEST_F(AmplifierTest, CorrectionsOfTracksOutsideTheTableAreRefused) {
  auto amplifier = Make(AmplifierRecord());
  EXPECT_EQ(amplifier->Tracks(), 8);  // without the unit's answer
  // With 8 tracks the last valid index is 7. Index 8 still lies inside the tables of 10 entries,
  // so reading it below gives the neutral 1.0 and 0.0, while index 12 lies outside them and gives
  // the marker values -1.0 and -1000.0.
  EXPECT_EQ(amplifier->ReadGainCorrectionT(12), -1.0);
  EXPECT_EQ(amplifier->ReadOffsetCorrectionT(12), -1000.0);
  for (int track : {-1, 8, 10}) {
    EXPECT_FALSE(amplifier->WriteGainCorrectionT(track, 3.0)) << track;
    EXPECT_FALSE(amplifier->WriteOffsetCorrectionT(track, 3.0)) << track;
  }
  EXPECT_EQ(amplifier->ReadGainCorrectionT(8), 1.0);
  EXPECT_EQ(amplifier->ReadOffsetCorrectionT(8), 0.0);
  // Gain and offset writes of a track outside the arrays do nothing.
  EXPECT_FALSE(amplifier->WriteGain(10, 5.0, 0));
  EXPECT_FALSE(amplifier->WriteOffset(-1, 5.0, 0));
}

// The unit's count is cut to 0..10, so that a loop over the tracks cannot leave the tables: 12
// becomes 10 and -3 becomes 0.
TEST(AmplifierTracks, TheUnitsTrackCountIsHeldToTheTables) {
  struct Case {
    long reported;
    int tracks;
  } cases[] = {{8, 8}, {10, 10}, {12, 10}, {1000, 10}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(CAmplifier::TrackCountOf(c.reported), c.tracks) << c.reported;
}

TEST_F(AmplifierTest, AStartGainBelowATenthStartsAtOne) {
  auto amplifier = Make(AmplifierRecord(0.05));
  for (int t = 0; t < amplifier->Tracks(); ++t) EXPECT_EQ(amplifier->EffectiveGain(t), 1.0) << t;
  EXPECT_EQ(amplifier->ReadGain(), 1.0);
}

TEST_F(AmplifierTest, AMissingDacLeavesTheAmplifierInaccessible) {
  MapRecord record = AmplifierRecord();
  record.Set("Control Gain", std::string("NoDac"));
  auto amplifier = Make(record);
  EXPECT_EQ(amplifier->StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  EXPECT_FALSE(amplifier->RebootDevice());
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CAmplifierColl::Reboot()"));
}

TEST_F(AmplifierTest, TheTwoArgumentGainWriteIsTheKindsUnoverriddenSlot) {
  auto amplifier = Make(AmplifierRecord());
  CAmplifierOle& kind = *amplifier;
  EXPECT_FALSE(kind.WriteGain(1, 300.0));
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CAmplifierColl::WriteGain()"));
  EXPECT_EQ(amplifier->EffectiveGain(1), 1.0) << "the gain is not written";
}

TEST_F(AmplifierTest, UpdateGainAndOffsetFromTheDacs) {
  auto amplifier = Make(AmplifierRecord());
  // Both DACs stand at 2048 after their start voltage, so this is GainValue and OffsetValue run
  // backwards: a gain of about 3.163 and an offset of about -0.00024.
  EXPECT_NEAR(amplifier->UpdateGain(), std::pow(10.0, 2048.0 / 4095), 1e-12);
  EXPECT_NEAR(amplifier->UpdateOffset(), 1.0 - 2.0 * 2048 / 4095, 1e-12);
}

TEST_F(AmplifierTest, TheSwitchIsLoadedOnceAndWrittenBack) {
  const CRegistrySettings user(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  CAmplifier::SetUseGainCorrection(false);
  {
    auto amplifier = Make(AmplifierRecord());
  }
  // The value -1 marks the switch as not loaded. Once the only amplifier is gone the 0 is in the
  // registry, and the next amplifier loads it from there.
  EXPECT_EQ(CAmplifier::UseGainCorrection(), -1);
  EXPECT_EQ(user.ReadLong("Ketra", "UseGainCorrection"), 0);
  auto amplifier = Make(AmplifierRecord());
  EXPECT_EQ(CAmplifier::UseGainCorrection(), 0);
  CAmplifier::SetUseGainCorrection(true);
}

}  // namespace
}  // namespace yrel::hardware
