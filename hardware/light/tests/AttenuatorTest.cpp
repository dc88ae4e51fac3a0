// Attenuator channels of the default instrument: control voltages from
// attenuation (uncalibrated, polynomial, a measured curve), stack ramps,
// the DAC range, per-track on states, the laser lines a channel can carry,
// switching a switchable channel in the database, calibration, and the
// filter-wheel and servo kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "hardware/core/HardwareEvents.h"
#include "hardware/detection/DacOle.h"
#include "hardware/light/AttenuatorChannel.h"
#include "hardware/light/AttenuatorFW.h"
#include "hardware/light/AttenuatorServo.h"
#include "hardware/light/tests/LightBoot.h"
#include "hardware/link/DspCommand.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IAttenuatorChannel.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ILaserLines.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

class LineEvents : public HardwareEventSink {
 public:
  LineEvents() { previous_ = SetHardwareEventSink(this); }
  ~LineEvents() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& value) override {
    if (event == eEventLaserline && property == 1 && value.vt == VT_I4) fired.push_back({object, value.lVal});
  }
  std::vector<std::pair<std::string, long>> fired;

 private:
  HardwareEventSink* previous_;
};

class AttenuatorTest : public testing::LightBootFixture {
 protected:
  CAttenuatorChannel& Channel(const char* name = "Line 488") {
    return *dynamic_cast<CAttenuatorChannel*>(CAttenuatorChannelOle::Devices().Find(name));
  }
  long Value(double volts) { return CDACOle::Devices().Find("AOTFDac")->CalcValueFromVoltage(volts); }
  // The unit's DAC commands: track, channel, value, increment (1/256).
  std::vector<std::vector<long>> Dacs() {
    std::vector<std::vector<long>> dacs;
    for (const auto& c : Sent(C_SET_AOTF_DAC)) dacs.push_back({c[0], c[1], c[2], c[3]});
    ClearLog();
    return dacs;
  }
  std::string Text(const char* sql) {
    CDaoDatabase database;
    database.Open(path_.c_str());
    CDaoRecordset records(&database);
    records.Open(dbOpenSnapshot, sql);
    std::string text;
    for (; !records.IsEOF(); records.MoveNext()) {
      COleVariant v = records.GetFieldValue(short(0));
      COleVariant w = records.GetFieldValue(short(1));
      VariantChangeType(&v, &v, 0, VT_BSTR);
      VariantChangeType(&w, &w, 0, VT_BSTR);
      text += yrel::com::BstrToUtf8(v.bstrVal) + "=" + yrel::com::BstrToUtf8(w.bstrVal) + ";";
    }
    records.Close();
    database.Close();
    return text;
  }
};

TEST_F(AttenuatorTest, ThePolynomialGivesTheVoltageAndTheDacRangeHolds) {
  CAttenuatorChannel& c = Channel();
  ASSERT_TRUE(c.IsLineCalibrated());
  EXPECT_DOUBLE_EQ(c.VoltageFor(0), 0.0);
  EXPECT_DOUBLE_EQ(c.VoltageFor(100), 10.0) << "the maximum is the DAC's maximum";
  EXPECT_DOUBLE_EQ(c.VoltageFor(30), 9 * 0.3 + 0.09);
  EXPECT_DOUBLE_EQ(c.AttenuationFor(2.0), 100 * (0.11 * 2 - 0.001 * 4));
  EXPECT_TRUE(Call([&] { return c.WriteAttenuation(2, 30, 0, 0); }));
  EXPECT_EQ(Dacs(), (std::vector<std::vector<long>>{{2, 1, Value(2.79), 0}}));
  EXPECT_EQ(c.LastDacValue(2), Value(2.79));
  // The same value again sends nothing but keeps the attenuation.
  EXPECT_TRUE(Call([&] { return c.WriteAttenuation(2, 30.0001, 0, 0); }));
  EXPECT_TRUE(Dacs().empty());
  EXPECT_NEAR(c.TrackAttenuation(2), c.AttenuationFor(c.ReadVoltage()), 1e-9);
  // A stack ramp beyond the maximum starts above it and is held to the DAC's
  // range with its increment (two sections above 100 %).
  errors.Clear();
  EXPECT_TRUE(Call([&] { return c.WriteAttenuation(0, 120, 10, 4); }));
  const double dv = (c.VoltageFor(160) - std::max(c.VoltageFor(0), c.VoltageFor(100))) / 4;
  const double dn = (Value(10.0) - Value(0.0)) * dv / 10.0;
  EXPECT_EQ(Dacs(), (std::vector<std::vector<long>>{{0, 1, 4095, long(std::floor(dn * 256 + 0.5))}}));
  EXPECT_TRUE(errors.Contains("WriteVoltage() failed! Output Value to AOM wrong!"));
  // Tracks outside the per-track arrays are refused.
  EXPECT_FALSE(c.WriteVoltage(8, 1.0, 0.0));
  EXPECT_FALSE(c.SetOnOff(-1, true));
}

TEST_F(AttenuatorTest, SwitchingTrackFourLeavesTheLastOnStateAlone) {
  CAttenuatorChannel& c = Channel();
  EXPECT_TRUE(Call([&] { return c.SetOnOff(4, true); }));
  EXPECT_TRUE(c.IsOnTrack(4));
  EXPECT_FALSE(c.LastOnState());
  EXPECT_TRUE(Call([&] { return c.SetOnOff(1, true); }));
  EXPECT_TRUE(c.LastOnState());
  EXPECT_TRUE(c.IsOn());
  EXPECT_EQ(Sent(C_SET_AOTF_BITS).size(), 2u);
}

TEST_F(AttenuatorTest, TheLinesOfAChannelComeFromTheDatabase) {
  CAttenuatorChannel& c = Channel();
  EXPECT_EQ(c.GetChannelKind(2), "switchable");
  EXPECT_EQ(c.GetChannelKind(1), "fixed");
  EXPECT_EQ(c.GetChannelKind(9), "");
  EXPECT_EQ(c.WavelengthsPerChannel(2), 3);
  EXPECT_EQ(c.WavelengthsPerChannel(1), 1);
  // 458 (free), 488 (channel 2), 514 (free) in table order, counted from the end.
  const struct {
    int index, nm;
  } cases[] = {{0, 514}, {1, 488}, {2, 458}, {5, 514}, {-1, 514}};
  for (const auto& k : cases) EXPECT_EQ(c.WavelengthFromChannelIndex(2, k.index), k.nm) << k.index;
  EXPECT_EQ(c.WavelengthFromChannelIndex(1, 0), 405);
  EXPECT_EQ(c.WavelengthFromChannelIndex(7, 0), 0);
}

TEST_F(AttenuatorTest, ASwitchableChannelMovesToAnotherLineOfTheDatabase) {
  LineEvents events;
  CComQIPtr<IAttenuatorChannel> face(Channel().GetDispatch());
  ASSERT_TRUE(face);
  SHORT ok = 0;
  ASSERT_EQ(Call([&] { return face->SwitchWavelength(488, &ok); }), S_OK);
  EXPECT_EQ(ok, 1) << "the present line";
  rf_->TakeReceived();
  ASSERT_EQ(Call([&] { return face->SwitchWavelength(514, &ok); }), S_OK);
  EXPECT_EQ(ok, 1);
  CAttenuatorChannel& c = Channel();  // kept under its first name
  EXPECT_EQ(c.Name(), "Line 514");
  EXPECT_EQ(c.GetWavelength(), 514);
  EXPECT_EQ(c.StatusText(), "connected");
  EXPECT_EQ(Text("SELECT [ID Available], [Channel No] FROM [Available Attenuator Channels] "
                 "WHERE [Wavelength] IN (488, 514)"),
            "Line 488=0;Line 514=2;");
  for (int track = 0; track < 4; ++track) EXPECT_EQ(Lines().Block(track).entries[1].wavelength, 514);
  // The present line answers TRUE and is told as well.
  EXPECT_EQ(events.fired, (std::vector<std::pair<std::string, long>>{{"Line 488", 488}, {"Line 514", 514}}));
  // The driver selected the channel's line and got its frequency.
  const auto sent = rf_->TakeReceived();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], "x");
  EXPECT_EQ(sent[1], "2\r");
  ASSERT_EQ(Call([&] { return face->SwitchWavelength(633, &ok); }), S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(errors.Contains("New Laserline not in DB found"));
}

TEST_F(AttenuatorTest, CoefficientsAreCheckedAndWrittenToTheCalibrationRecord) {
  CAttenuatorChannel& c = Channel();
  EXPECT_DOUBLE_EQ(c.GetCoefficient(2, 1), 9.0);
  EXPECT_DOUBLE_EQ(c.GetCoefficient(1, 11), 0.0);
  EXPECT_TRUE(errors.Contains("Wrong Index of Coefficient"));
  EXPECT_DOUBLE_EQ(c.GetCoefficient(3, 1), 0.0);
  EXPECT_TRUE(errors.Contains("Wrong Set of Coefficients"));
  EXPECT_TRUE(Call([&] { return c.SetCoefficient(2, 3, 0.5); }));
  EXPECT_DOUBLE_EQ(c.GetCoefficient(2, 3), 0.5);
  EXPECT_EQ(Text("SELECT [Wavelength], [b3] FROM [Calibration Attenuator Channels] WHERE [Wavelength] = 488"),
            "488=0.5;");
}

TEST_F(AttenuatorTest, AMeasuredCurveReplacesThePolynomialAndIsSaved) {
  CComQIPtr<IAttenuatorChannel> face(Channel().GetDispatch());
  const std::string file = yrel::testing::TestHome() + "/bin/Line488.cal";
  std::filesystem::remove(file);
  SHORT ok = 0;
  LONG result = 9;
  ASSERT_EQ(face->bAddMeasuredData(0.0, 0.0, &ok), S_OK);
  ASSERT_EQ(Call([&] { return face->lCalibrate(1.0, &result); }), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(errors.Texts(), std::vector<std::string>{"not enough measured points"});
  for (double v = 1.0; v <= 10.0; v += 1.0) ASSERT_EQ(face->bAddMeasuredData(v, v * 10.0, &ok), S_OK);
  ASSERT_EQ(Call([&] { return face->lCalibrate(1.0, &result); }), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_NEAR(Channel().VoltageFor(40), 4.0, 1e-9) << "the measured line is linear";
  // A reboot loads the file again.
  EXPECT_TRUE(Call([&] { return Channel().Reboot(); }));
  EXPECT_TRUE(Channel().Curve().IsValid());
  face->ClearCalibrationData();
  EXPECT_FALSE(Channel().Curve().IsValid());
}

class UncalibratedTest : public AttenuatorTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    AttenuatorTest::SetUp();
    Execute("UPDATE [Calibration Attenuator Channels] SET [a2] = 0, [b2] = 0.5 WHERE [Wavelength] = 488");
    Boot();
  }
};

TEST_F(UncalibratedTest, AnUncalibratedLineScalesTheDacLinearly) {
  CAttenuatorChannel& c = Channel();
  EXPECT_FALSE(c.IsLineCalibrated());
  EXPECT_TRUE(errors.Contains("488nm is not calibrated"));
  EXPECT_TRUE(Call([&] { return c.WriteAttenuation(0, 50, 0, 0); }));
  EXPECT_EQ(Dacs(), (std::vector<std::vector<long>>{{0, 1, Value(5.0), 0}}));
}

class InstalledCurveTest : public AttenuatorTest {
 protected:
  void SetUp() override {
    keepCurves_ = true;
    AttenuatorTest::SetUp();
  }
};

TEST_F(InstalledCurveTest, TheInstalledCurveOfALineSetsItsVoltage) {
  CAttenuatorChannel& c = Channel();
  ASSERT_TRUE(c.Curve().IsValid());
  EXPECT_DOUBLE_EQ(c.VoltageFor(45), 5.0);
  const double volts = 2.0 + (30.0 - 12.0) * 3.0 / 33.0;  // between 2 V (12 %) and 5 V (45 %)
  EXPECT_NEAR(c.VoltageFor(30), volts, 1e-12);
  EXPECT_TRUE(Call([&] { return c.WriteAttenuation(1, 30, 0, 0); }));
  EXPECT_EQ(Dacs(), (std::vector<std::vector<long>>{{1, 1, Value(volts), 0}}));
  EXPECT_FALSE(Channel("Line 405").Curve().IsValid()) << "only 488 nm has a curve";
}

class OtherKindsTest : public AttenuatorTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    AttenuatorTest::SetUp();
    Execute("INSERT INTO [Available Attenuator Channels] ([ID Available], [Channel No], [Wavelength], [Not Include], "
            "[ID Available AOM], [Calibration Wavelength], [Laser]) VALUES ('Line 633', 4, 633, 0, '', 633, '')");
    Execute("INSERT INTO [Calibration Attenuator Channels] ([Wavelength]) VALUES (633)");
    // Channel 4 is a filter wheel here instead of the instrument's AOTF channel.
    Execute("DELETE FROM [Available AOTF Lines] WHERE [Channel] = 4");
    Execute("INSERT INTO [Available AOTF Lines] ([Channel], [Kind], [Status], [Control Attenuation], "
            "[Maximum Attenuation], [Minimum Attenuation], [Kind of Wavelength Change]) "
            "VALUES (4, 'Filterwheel', '', 'EF1', 100, 0, 'fixed')");
    Boot();
  }
};

TEST_F(OtherKindsTest, AFilterWheelChannelPicksTheClosestNeutralFilter) {
  auto* c = dynamic_cast<CAttenuatorFW*>(CAttenuatorChannelOle::Devices().Find("Line 633"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->StatusText(), "connected");
  EXPECT_TRUE(Call([&] { return c->WriteAttenuation(0, 25, 0, 0); }));
  EXPECT_NEAR(c->TrackAttenuation(1), 10.0, 1e-9) << "NF 10% is closest to 25 %";
  EXPECT_TRUE(Call([&] { return c->WriteAttenuation(0, 88, 0, 0); }));
  EXPECT_GT(c->TrackAttenuation(1), 80.0);
  EXPECT_EQ(Lines().AttenuatorType(633), eTypeFilterwheel);
  EXPECT_DOUBLE_EQ(Lines().ChannelVoltage(633), -1000.0);
}

TEST(AttenuatorServoTest, TheOffValueFollowsTheAomOffNumber) {
  const struct {
    const char* aomOff;
    int off;
  } cases[] = {{"3", 33}, {"150", 2}, {"0", 2}, {"20", 80}, {"60", 40}};
  for (const auto& k : cases) {
    CAttenuatorServo servo;
    // Without a system the line counts as calibrated: P(0) is b0.
    servo.ReadFieldsData(MapRecord{{"AOM Off", std::string(k.aomOff)}, {"b0", 100.7}, {"Maximum Attenuation", 100.0}});
    servo.AfterCalibration();
    EXPECT_EQ(servo.OffValue(), k.off) << k.aomOff;
  }
}

}  // namespace
}  // namespace yrel::hardware
