// Blanking devices and RF drivers of the default instrument: the blanking
// description, per-track blanking on the unit, the driver's power table,
// frequencies from wavelengths, the calibration records and the
// reprogramming of a driver that disagrees with the database.
#include <gtest/gtest.h>

#include <cmath>

#include "hardware/light/AOM.h"
#include "hardware/light/AOMDriver.h"
#include "hardware/light/tests/LightBoot.h"
#include "hardware/link/DspCommand.h"
#include "hardware/testing/MapRecord.h"
#include "platform/dao/Dao.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

TEST(AOMTest, EachBlankingLineTakesTheValueOfItsOwnEntry) {
  struct Case {
    const char* text;
    bool line1, line2;
    long value1, value2;
  } cases[] = {
      {"BL1=1", true, false, 1, 0},    {"BL2=0", false, true, 0, 0},  {"BL1=1,BL2=0", true, true, 1, 0},
      {"BL2=1 BL1=0", true, true, 0, 1}, {"BL1", true, false, 0, 0},  {"BL1 =3", true, false, 3, 0},
      {"", false, false, 0, 0},         {"none", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    long v1 = -7, v2 = -7;
    EXPECT_EQ(CAOM::LineValue(c.text, 1, v1), c.line1) << c.text;
    EXPECT_EQ(CAOM::LineValue(c.text, 2, v2), c.line2) << c.text;
    if (c.line1) EXPECT_EQ(v1, c.value1) << c.text;
    if (c.line2) EXPECT_EQ(v2, c.value2) << c.text;
  }
}

class AOMBootTest : public testing::LightBootFixture {
 protected:
  CAOM& Aom() { return *dynamic_cast<CAOM*>(CAOMColl::Devices().Find("AOTF1")); }
  CAOMDriver& Driver() { return *dynamic_cast<CAOMDriver*>(CAOMDriverOle::Devices().Find("AOTF Driver")); }
};

TEST_F(AOMBootTest, BlankingIsSetPerTrackOnTheUnitAndRemembered) {
  CAOM& aom = Aom();
  EXPECT_EQ(aom.Mode(), 1);
  EXPECT_EQ(aom.TrackCount(), 8);
  EXPECT_EQ(aom.GetAOMNo(), 1);
  // The boot blanked every track.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(aom.GetBlankingState(t), 0);
  EXPECT_EQ(aom.GetBlankingState(9), -2);
  EXPECT_TRUE(Call([&] { return aom.Blank(3, true); }));
  EXPECT_EQ(aom.GetBlankingState(3), 1);
  const auto bits = Sent(C_SET_AOTF_BITS);
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(bits[0][0], 3);
  // Ten states are kept; tracks outside them are refused.
  EXPECT_FALSE(aom.Blank(10, true));
  EXPECT_FALSE(aom.Blank(-1, true));
  EXPECT_EQ(aom.GetBlankingState(10), -2);
}

TEST(AOMDriverTest, PowerLevelsAndSettingsInterpolateBetweenThePoints) {
  CAOMDriver driver;
  driver.SetCalibrationPoint(0, -10.0, 10);
  driver.SetCalibrationPoint(1, 0.0, 50);
  const struct {
    double dBm;
    int power;
  } toPower[] = {{5.0, -1}, {-20.0, 10}, {-5.0, 30}, {-10.0, 10}, {0.0, 50}};
  for (const auto& c : toPower) EXPECT_EQ(driver.PowerFromDbm(c.dBm), c.power) << c.dBm;
  const struct {
    int power;
    double dBm;
  } toDbm[] = {{30, -5.0}, {60, -1.0}, {5, -10.0}, {50, 0.0}};
  for (const auto& c : toDbm) EXPECT_DOUBLE_EQ(driver.DbmFromPower(c.power), c.dBm) << c.power;
}

TEST(AOMDriverTest, TheFrequencyFallsWithTheInverseWavelength) {
  const struct {
    long lower;
    double maximum, nm, megahertz;
  } cases[] = {{458, 125.0, 500, 458 * 125.0 / 500}, {458, 125.0, 400, 125.0}, {458, 125.0, 458, 125.0},
               {0, 125.0, 0.5, 0.0},                 {0, 125.0, 600, 0.0}};
  for (const auto& c : cases) {
    CAOMDriver driver;
    driver.ReadFieldsData(MapRecord{{"Lower Wavelength", c.lower}, {"Maximum Frequency", c.maximum}});
    EXPECT_NEAR(driver.CalculateFrqFromWavelength(c.nm), c.megahertz, 1e-9) << c.nm;
  }
}

TEST(AOMDriverTest, ADriverThatNeverConnectedRefusesToSwitchAndStore) {
  testing::ErrorRecorder errors;
  CAOMDriver driver;
  EXPECT_FALSE(driver.SwitchWavelength(1, 110.0, -3.0));
  driver.dWriteFrequency(100.0);
  EXPECT_DOUBLE_EQ(driver.dReadFrequency(), 0.0) << "no command object: the stored value stays";
  EXPECT_FALSE(driver.bStoreAOMData(false));
  EXPECT_TRUE(errors.Contains("Error Store AOM Data"));
}

TEST_F(AOMBootTest, TheBootedDriverKnowsItsChannelsAndCalibration) {
  CAOMDriver& driver = Driver();
  EXPECT_EQ(driver.ChannelCount(), 3);
  EXPECT_EQ(driver.ChannelEntry(2).line, 2);
  // The channel of 488 nm is driven at that line's frequency.
  EXPECT_DOUBLE_EQ(driver.ChannelEntry(2).frequency, driver.CalculateFrqFromWavelength(488));
  EXPECT_EQ(driver.ChannelEntry(4).line, -1);
  EXPECT_EQ(driver.PowerFromDbm(-15.0), 55);
  EXPECT_EQ(driver.lReadMinWavelength(), 405);
  EXPECT_DOUBLE_EQ(driver.CalculateFrqFromWavelength(405), 140.0);
  // Nothing changed since the boot: nothing is stored.
  rf_->TakeReceived();
  EXPECT_TRUE(Call([&] { return driver.bStoreAOMData(true); }));
  EXPECT_TRUE(rf_->TakeReceived().empty());
  // Writing the PLL state leaves the one read.
  const short pll = driver.iReadPLLState();
  Call([&] { return driver.iWritePLLState(short(1 - pll)); });
  EXPECT_EQ(driver.iReadPLLState(), pll);
}

TEST_F(AOMBootTest, StoredFrequenciesFollowTheFirstPairOnly) {
  CAOMDriver& driver = Driver();
  ASSERT_TRUE(Call([&] { return driver.RestoreDB(488, 130.0, 633, 90.0); }));
  ASSERT_TRUE(Call([&] { return driver.StoreFreqInDB(488, 120.0, 0, 0.0); }));
  EXPECT_DOUBLE_EQ(driver.dReadMinFrequency(), 120.0);  // the maximum, as its slot answers
  EXPECT_NEAR(driver.dReadMaxFrequency(), 58560.0 / 633, 1e-9);
  CDaoDatabase database;
  database.Open(path_.c_str());
  CDaoRecordset records(&database);
  records.Open(dbOpenSnapshot, "SELECT * FROM [Calibration AOM Drivers]");
  EXPECT_EQ(long(COleVariant(records.GetFieldValue("Lower Wavelength")).lVal), 488);
  EXPECT_DOUBLE_EQ(COleVariant(records.GetFieldValue("Maximum Frequency")).dblVal, 120.0);
  EXPECT_NEAR(COleVariant(records.GetFieldValue("Minimum Frequency")).dblVal, 92.51, 0.01);
  records.Close();
  database.Close();
}

class AOMMismatchTest : public AOMBootTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    AOMBootTest::SetUp();
    Execute("UPDATE [Available AOTF Lines] SET [Frequency] = 117.25 WHERE [Channel] = 2");
    Boot();
  }
};

TEST_F(AOMMismatchTest, ADriverThatDisagreesWithTheDatabaseIsReprogrammedOnce) {
  EXPECT_DOUBLE_EQ(rf_->Frequency(2), 117.25);
  EXPECT_DOUBLE_EQ(rf_->Frequency(1), Driver().CalculateFrqFromWavelength(543)) << "the other lines stay";
  EXPECT_EQ(rf_->Stores(), 1);
  EXPECT_EQ(rf_->Power(2), Driver().PowerFromDbm(-3.0));
  const auto calls = platform::TakeUiCalls();
  int boxes = 0;
  for (const auto& call : calls)
    boxes += call.text == "The database has not the same wavelengths as the AOTF driver!\nThe wavelengths are now "
                          "switched.\n";
  EXPECT_EQ(boxes, 1);
}

// A driver that never answers ends its start with the error of an
// unreachable device; the boot goes on without it and nothing is asked.
class AOMSilentDriverTest : public AOMBootTest {
 protected:
  void SetUp() override {
    deferBoot_ = true;
    AOMBootTest::SetUp();
    rf_->SetFault(instrument::RfDriver::Fault::NoAnswer);
    Boot();
  }
};

TEST_F(AOMSilentDriverTest, TheBootEndsWithTheDriverUnreachable) {
  EXPECT_EQ(Driver().LastErrorCode(), 227 - 209);
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  EXPECT_EQ(rf_->Stores(), 0);
  EXPECT_TRUE(platform::TakeUiCalls().empty()) << "no box for a driver that never answered";
  EXPECT_NE(CLaserLines::Current(), nullptr) << "the boot went on to the laser lines";
}

}  // namespace
}  // namespace yrel::hardware
