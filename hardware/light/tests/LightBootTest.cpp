// The light devices of the default database booted on the simulated
// instrument: what connects, a laser line switched on in a track at a
// power, and the laser lines' standby rule, holds and ranges.
#include <gtest/gtest.h>

#include "hardware/detection/DacOle.h"
#include "hardware/light/AOM.h"
#include "hardware/light/AOMDriver.h"
#include "hardware/light/AttenuatorChannel.h"
#include "hardware/light/CollimOle.h"
#include "hardware/light/PinholeOle.h"
#include "hardware/light/LaserOle.h"
#include "hardware/light/tests/LightBoot.h"
#include "hardware/link/DspCommand.h"
#include "interfaces/hardware/ILaserLines.h"

namespace yrel::hardware {
namespace {

class LightBootTest : public testing::LightBootFixture {
 protected:
  CLaserOle& Laser(const char* name) { return *CLaserOle::Devices().Find(name); }
  int State(const char* name) {
    int state = -1;
    Laser(name).ReadState(state, false);
    return state;
  }
  // On at half power: an argon tube at no power reads as standby.
  void On(const char* name) {
    Call([&] { return Laser(name).SelectMode(1) && Laser(name).SetPowerPerc(50); });
  }
  void Put(long track, long nm, bool on) {
    Call([&] {
      Lines().PutbChannelOn(track, nm, on);
      return true;
    });
  }
};

TEST_F(LightBootTest, EveryLightDeviceOfTheDefaultInstrumentConnects) {
  std::vector<CKqvObject*> devices;
  for (auto* d : CLaserOle::Devices().All()) devices.push_back(d);
  for (auto* d : CAOMColl::Devices().All()) devices.push_back(d);
  for (auto* d : CAttenuatorChannelOle::Devices().All()) devices.push_back(d);
  for (auto* d : CAOMDriverOle::Devices().All()) devices.push_back(d);
  for (auto* d : CPinholeOle::Devices().All()) devices.push_back(d);
  for (auto* d : CCollimOle::Devices().All()) devices.push_back(d);
  // Collimators: the scan unit's, the FCS unit's and the visible one its beam paths name.
  EXPECT_EQ(devices.size(), 3u + 1u + 3u + 1u + 6u + 3u);
  for (CKqvObject* d : devices) EXPECT_EQ(d->StatusText(), "connected") << d->Name();
  EXPECT_EQ(errors.Texts(), std::vector<std::string>{});
  CComQIPtr<ILaserLines> lines(CollectionDispatch("Laserlines").p);
  ASSERT_TRUE(lines);
  LONG count = 0, type = 7;
  ASSERT_EQ(lines->lCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(lines->lGetAttenuatorType(488, &type), S_OK);
  EXPECT_EQ(type, eTypeAOTF);
  ASSERT_EQ(lines->lGetAttenuatorType(633, &type), S_OK);
  EXPECT_EQ(type, -1);
  // The driver starts with the database's frequencies: nothing reprogrammed.
  EXPECT_EQ(rf_->Stores(), 0);
}

TEST_F(LightBootTest, ALineSwitchedOnInATrackWakesItsLaserAndReachesTheUnit) {
  On("Argon");
  ASSERT_EQ(State("Argon"), 1);
  // No line of the argon laser is used in any track: it goes to standby.
  Put(0, 488, false);
  EXPECT_EQ(State("Argon"), 2);
  ClearLog();
  CComQIPtr<ILaserLines> lines(CollectionDispatch("Laserlines").p);
  SHORT ok = 0;
  ASSERT_EQ(Call([&] { return lines->bPutChannelPowerPerc(1, 488, 50.0, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(Call([&] { return lines->PutbChannelOn(1, 488, 1); }), S_OK);
  EXPECT_EQ(State("Argon"), 1);
  // 488 nm is on channel 2 (the unit's AOTF channel 1); its polynomial
  // gives 9 * 0.5 + 1 * 0.25 volts for 50 %.
  CDACOle* scale = CDACOle::Devices().Find("AOTFDac");
  ASSERT_NE(scale, nullptr);
  const long value = scale->CalcValueFromVoltage(9 * 0.5 + 0.25);
  const auto dacs = Sent(C_SET_AOTF_DAC);
  ASSERT_EQ(dacs.size(), 1u);
  EXPECT_EQ(std::vector<long>(dacs[0].begin(), dacs[0].begin() + 4), (std::vector<long>{1, 1, value, 0}));
  const auto enables = Sent(C_SET_AOTF_BITS);
  ASSERT_FALSE(enables.empty());
  EXPECT_EQ(enables.back()[0], 1);
  EXPECT_TRUE(Lines().Block(1).entries[1].on);
  EXPECT_DOUBLE_EQ(Lines().Block(1).entries[1].power, 50.0);
}

TEST_F(LightBootTest, ALaserStaysOutOfStandbyWhileAnyTrackUsesOrHoldsOneOfItsLines) {
  On("Argon");
  Put(0, 488, true);
  Put(3, 488, true);
  Put(0, 488, false);
  EXPECT_EQ(State("Argon"), 1) << "still on in track 3";
  // Two holds given out, then every line off: the holds keep it on.
  EXPECT_EQ(Lines().HoldLineReady(0, 488, true), 1);
  EXPECT_EQ(Lines().HoldLineReady(0, 488, true), 2);
  Put(3, 488, false);
  EXPECT_EQ(State("Argon"), 1);
  EXPECT_EQ(Lines().HoldLineReady(1, 488, false), 1);
  EXPECT_EQ(Lines().HoldLineReady(2, 488, false), 2);
  Put(3, 488, false);
  EXPECT_EQ(State("Argon"), 2);
  // A wavelength no channel carries holds nothing; five handles fit a block.
  EXPECT_EQ(Lines().HoldLineReady(0, 633, true), 0);
  for (short h = 3; h <= 5; ++h) EXPECT_EQ(Lines().HoldLineReady(0, 488, false), h);
  EXPECT_EQ(Lines().HoldLineReady(0, 488, true), 0);
  EXPECT_EQ(Lines().HoldLineReady(6, 488, true), 0);
}

TEST_F(LightBootTest, TheRangesFollowTheShortestAndLongestLines) {
  // 405 nm is below the ultraviolet threshold, 543 nm below the infrared one.
  EXPECT_TRUE(Lines().IsUv());
  EXPECT_FALSE(Lines().IsIr());
  EXPECT_EQ(Lines().DeviceType(), eUvDevice);
  EXPECT_EQ(Lines().PossibleWavelengthMin(), 300);
  EXPECT_EQ(Lines().PossibleWavelengthMax(), 700);
  Lines().SetEntryWavelength(0, 2, 800);
  EXPECT_EQ(Lines().DeviceType(), eUvIrDevice);
  EXPECT_EQ(Lines().PossibleWavelengthMax(), 1100);
}

TEST_F(LightBootTest, AomBlankingGoesThroughItsNumber) {
  long state = 5;
  EXPECT_TRUE(Lines().GetAOMBlankingState(0, 0, state));
  EXPECT_EQ(state, 5) << "number 0: nothing written";
  EXPECT_FALSE(Lines().GetAOMBlankingState(0, 2, state));
  EXPECT_TRUE(Lines().EnableAOM(0, 0, true));
  ClearLog();
  EXPECT_TRUE(Call([&] { return Lines().EnableAOM(2, 1, false); }));
  EXPECT_TRUE(Lines().GetAOMBlankingState(2, 1, state));
  EXPECT_EQ(state, 1);
  EXPECT_FALSE(Sent(C_SET_AOTF_BITS).empty());
}

// An instrument whose attenuator channel table lists none: the collection
// is there, and with no channel every driver's data is stored.
class NoChannelLightTest : public LightBootTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    LightBootTest::SetUp();
    Execute("DELETE FROM [Ketra Attenuator Channels]");
    Boot();
  }
};

TEST_F(NoChannelLightTest, AnEmptyChannelCollectionStoresTheDriverDataOfNone) {
  CComQIPtr<ILaserLines> lines(CollectionDispatch("Laserlines").p);
  ASSERT_TRUE(lines);
  LONG count = -1;
  ASSERT_EQ(lines->lCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  SHORT stored = 0;
  ASSERT_EQ(lines->bStoreAOMData(&stored), S_OK);
  EXPECT_NE(stored, 0);
}

// The 488 nm channel's RF line tunes: tuning moves the line in the tracks
// the unit has (8), and the two blocks past them stay empty.
class TunableLightTest : public LightBootTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    LightBootTest::SetUp();
    Execute("UPDATE [Available AOTF Lines] SET [Kind of Wavelength Change] = ? WHERE [Channel] = 2", {"tunable"});
    Boot();
  }
};

TEST_F(TunableLightTest, TuningMovesTheLineInEveryTrackOfTheUnitOnly) {
  ASSERT_EQ(Lines().NumberOfTracks(), 8);
  ASSERT_EQ(Lines().Block(0).entries[1].wavelength, 488);
  EXPECT_TRUE(Call([&] { return Lines().TuneWavelength(488, 490); }));
  for (int t = 0; t < 8; ++t) EXPECT_EQ(Lines().Block(t).entries[1].wavelength, 490) << "track " << t;
  for (int t = 8; t < CLaserLines::kTrackBlocks; ++t)
    EXPECT_EQ(Lines().Block(t).entries[1].wavelength, 0) << "block " << t;
  EXPECT_EQ(Lines().Block(0).entries[0].wavelength, 405) << "the other lines stay";
  EXPECT_FALSE(Call([&] { return Lines().TuneWavelength(633, 640); })) << "no channel carries 633 nm";
}

class KaltorLightTest : public LightBootTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    LightBootTest::SetUp();
    Execute("UPDATE [Ketra System] SET [ID Laser Module] = ?", {"KALTOR"});
    Boot();
  }
};

TEST_F(KaltorLightTest, OnlyTheActiveTrackIsSentAndAnUnusedLaserIsSwitchedOff) {
  On("Argon");
  Lines().SetTracks(1, 1);
  ClearLog();
  Put(3, 488, true);
  EXPECT_TRUE(Call([&] { return Lines().PutChannelPowerPerc(3, 488, 20.0); }));
  EXPECT_TRUE(Sent(C_SET_AOTF_DAC).empty()) << "track 3 is only recorded";
  EXPECT_TRUE(Lines().Block(3).entries[1].on);
  Call([&] {
    Lines().SetTracks(1, 3);
    return true;
  });
  // Every line of track 3 goes out with its stored power; 488 nm is the
  // unit's AOTF channel 1.
  const long value = CDACOle::Devices().Find("AOTFDac")->CalcValueFromVoltage(9 * 0.2 + 0.04);
  const auto dacs = Sent(C_SET_AOTF_DAC);
  ASSERT_EQ(dacs.size(), 3u);
  for (const auto& dac : dacs) {
    EXPECT_EQ(dac[0], 3);
    EXPECT_EQ(dac[2], dac[1] == 1 ? value : 0);
  }
  Put(3, 488, false);
  EXPECT_EQ(State("Argon"), 0);
}

}  // namespace
}  // namespace yrel::hardware
