// The rules of the driver interface as one table over the three drivers,
// each opened on its simulated board.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataserver/camera/drivers/Dt3152Grabber.h"
#include "dataserver/camera/drivers/MeteorIIGrabber.h"
#include "dataserver/camera/drivers/PcisdigGrabber.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/instrument/CioDacDevice.h"
#include "platform/instrument/SerialCamera.h"

namespace {

struct DriverRow {
  const char* name;
  std::function<CFrameGrabber*()> make;
  const char* camera;
  int cameras, channels, bits, exposures, width, height;
  BOOL gain, autoGain, sim;
  double firstExposure, lastExposure;
};

class DriverTableTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    yrel::instrument::SerialCamera::Instance().Reset();
    yrel::instrument::CioDac::Instance().Reset();
  }
};

TEST_F(DriverTableTest, EveryDriverKeepsTheInterfacesRules) {
  const DriverRow rows[] = {
      {"Matrox Meteor-II", [] { return new CMeteorIIGrabber(); }, "CCIR", 6, 4, 8, 1, 768, 576, TRUE, TRUE, FALSE,
       0.04, 0.04},
      {"Data Translation DT3152", [] { return new CDt3152Grabber(); }, "RS170", 2, 4, 8, 1, 640, 480, FALSE, FALSE,
       FALSE, 0.04, 0.04},
      {"Matrix Vision PCISDIG", [] { return new CPcisdigGrabber(); }, "Hamamatsu C4742-95", 1, 1, 12, 28, 1280, 1024,
       FALSE, FALSE, TRUE, 0.0001, 10.0},
  };
  for (const DriverRow& row : rows) {
    SCOPED_TRACE(row.name);
    CFrameGrabber* d = row.make();
    CSafeString text;
    ASSERT_TRUE(d->GetName(text));
    EXPECT_STREQ(text, row.name);
    EXPECT_FALSE(d->Open("No Such Camera"));
    ASSERT_TRUE(d->Open(row.camera));
    EXPECT_EQ(d->GetCameraCount(), row.cameras);
    EXPECT_TRUE(d->GetCameraName(row.cameras - 1, text));
    EXPECT_FALSE(d->GetCameraName(row.cameras, text));
    EXPECT_FALSE(d->GetCameraName(-1, text));
    EXPECT_TRUE(d->GetChannelName(row.channels - 1, row.camera, text));
    EXPECT_FALSE(d->GetChannelName(row.channels, row.camera, text)) << "one past the last input";
    EXPECT_EQ(d->GetBitsPerSample(), row.bits);
    EXPECT_EQ(d->GetExposureTimeCount(), row.exposures);
    EXPECT_EQ(d->GetExposureTime(-1), row.firstExposure);
    EXPECT_EQ(d->GetExposureTime(row.exposures), row.lastExposure);
    EXPECT_EQ(d->GetSensorWidth(), row.width);
    EXPECT_EQ(d->GetSensorHeight(), row.height);
    EXPECT_EQ(d->HasGain(), row.gain);
    EXPECT_EQ(d->HasAutoGain(), row.autoGain);
    EXPECT_EQ(d->HasSimMode(), row.sim);
    EXPECT_TRUE(d->HasBrightnessContrast());
    EXPECT_TRUE(d->HasBinning());
    EXPECT_FALSE(d->HasLevels());
    EXPECT_FALSE(d->HasColourBalance());
    EXPECT_EQ(d->GetPixelWidth(), 1e-6);
    EXPECT_EQ(d->GetPixelHeight(), 1e-6);
    // The window rules.
    d->SetFrameWidth(100000);
    EXPECT_EQ(d->GetFrameWidth(), row.width);
    EXPECT_EQ(d->GetOffsetX(), 0);
    d->SetOffsetX(50);
    EXPECT_EQ(d->GetOffsetX(), 0) << "a full-width window cannot move";
    d->SetFrameWidth(row.width - 101);
    d->SetOffsetX(-1000);
    EXPECT_EQ(d->GetOffsetX(), -50);
    d->SetOffsetX(1000);
    EXPECT_EQ(d->GetOffsetX(), 51);
    EXPECT_EQ(d->SetBinningX(0), 1);
    EXPECT_EQ(d->SetBinningY(17), 16);
    d->SetContrast(2.0);
    EXPECT_EQ(d->GetContrast(), 1.0);
    d->SetBrightness(-1.0);
    EXPECT_EQ(d->GetBrightness(), 0.0);
    // The Meteor-II stores its levels, a negative one as 255; the others keep 0 and 255.
    const bool storesLevels = std::string(row.name) == "Matrox Meteor-II";
    EXPECT_EQ(d->GetMinLevel(), 0);
    EXPECT_EQ(d->GetMaxLevel(), 255);
    d->SetMinLevel(7);
    d->SetMaxLevel(200);
    EXPECT_EQ(d->GetMinLevel(), storesLevels ? 7 : 0);
    EXPECT_EQ(d->GetMaxLevel(), storesLevels ? 200 : 255);
    d->SetMinLevel(-1);
    d->SetMaxLevel(256);
    EXPECT_EQ(d->GetMinLevel(), storesLevels ? 255 : 0);
    EXPECT_EQ(d->GetMaxLevel(), 255);
    d->Close();
    EXPECT_EQ(d->Release(), 0);
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

}  // namespace
