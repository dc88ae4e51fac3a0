// The rules every driver shares: the frame window on the sensor, binning,
// levels and picture values; the centred frame copy and the line tables into
// grab memory.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/camera/GrabFrameCopy.h"
#include "dataserver/camera/GrabLineTable.h"
#include "dataserver/camera/testing/TestFrameGrabber.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

struct DriverHandle {
  CFrameGrabber* driver;
  explicit DriverHandle(CFrameGrabber* d) : driver(d) {}
  ~DriverHandle() { driver->Release(); }
  CFrameGrabber* operator->() const { return driver; }
};

TEST(FrameGrabberRulesTest, TheFrameWindowStaysOnTheSensor) {
  struct Step {
    const char* what;
    int width, height, offsetX, offsetY;  // set in this order; -1 leaves it
    int expectWidth, expectOffsetX, minX, maxX;
  } steps[] = {
      {"wider than the sensor", 5000, -1, -1, -1, 768, 0, 0, 0},
      {"full width cannot move", -1, -1, 40, -1, 768, 0, 0, 0},
      {"a narrower window moves", 500, -1, 100, -1, 500, 100, -134, 134},
      {"to its right limit", -1, -1, 1000, -1, 500, 134, -134, 134},
      {"to its left limit", -1, -1, -1000, -1, 500, -134, -134, 134},
      {"odd difference", 501, -1, 1000, -1, 501, 134, -133, 134},
      {"widening pulls the offset back", 700, -1, -1, -1, 700, 34, -34, 34},
  };
  DriverHandle driver(new CTestFrameGrabber(768, 576, FALSE, 8));
  EXPECT_EQ(driver->GetFrameWidth(), 768) << "cut to the sensor when it became known";
  EXPECT_EQ(driver->GetFrameHeight(), 576);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.width >= 0) driver->SetFrameWidth(s.width);
    if (s.offsetX != -1) driver->SetOffsetX(s.offsetX);
    EXPECT_EQ(driver->GetFrameWidth(), s.expectWidth);
    EXPECT_EQ(driver->GetOffsetX(), s.expectOffsetX);
    EXPECT_EQ(driver->GetMinOffsetX(), s.minX);
    EXPECT_EQ(driver->GetMaxOffsetX(), s.maxX);
  }
  driver->SetFrameHeight(100);
  driver->SetOffsetY(-9999);
  EXPECT_EQ(driver->GetOffsetY(), -238);
  driver->SetOffsetY(9999);
  EXPECT_EQ(driver->GetOffsetY(), 238);
}

TEST(FrameGrabberRulesTest, BinningLevelsAndPictureValuesAreClamped) {
  DriverHandle driver(new CTestFrameGrabber(64, 64, FALSE, 8));
  const struct {
    int value, stored;
  } binnings[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {16, 16}, {17, 16}};
  for (const auto& b : binnings) {
    EXPECT_EQ(driver->SetBinningX(b.value), b.stored) << b.value;
    EXPECT_EQ(driver->GetBinningX(), b.stored);
    EXPECT_EQ(driver->SetBinningY(b.value), b.stored);
  }
  const struct {
    int value, level;
  } levels[] = {{-1, 255}, {-70000, 255}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {70000, 255}};
  for (const auto& l : levels) EXPECT_EQ(CFrameGrabberCommon::ClampLevel(l.value), l.level) << l.value;
  const struct {
    double value, stored;
  } units[] = {{-0.5, 0.0}, {0.25, 0.25}, {1.5, 1.0}, {0.0 / 0.0, 0.0}};
  for (const auto& u : units) {
    driver->SetContrast(u.value);
    driver->SetBrightness(u.value);
    EXPECT_EQ(driver->GetContrast(), u.stored);
    EXPECT_EQ(driver->GetBrightness(), u.stored);
  }
  EXPECT_EQ(driver->GetHue(), 0.5);
  EXPECT_EQ(driver->GetExposureTime(-1), 0.04);
  EXPECT_EQ(driver->GetExposureTime(driver->GetExposureTimeCount()), 0.04);
  CSafeString name;
  EXPECT_TRUE(driver->GetChannelName(0, nullptr, name));
  EXPECT_STREQ(name, "Channel 1");
  EXPECT_FALSE(driver->GetChannelName(1, nullptr, name));
  EXPECT_TRUE(driver->SelectChannel("Channel 1"));
  EXPECT_FALSE(driver->SelectChannel("Channel 2"));
  EXPECT_TRUE(driver->GetCameraName(0, name));
  EXPECT_STREQ(name, "Test Camera");
  EXPECT_FALSE(driver->GetCameraName(1, name));
  EXPECT_TRUE(driver->SelectCamera("Test Camera"));
  EXPECT_FALSE(driver->SelectCamera("Other"));
}

TEST(FrameGrabberRulesTest, AReleaseAtCountOneDeletesAndAnAddedReferenceKeepsTheDriver) {
  auto* driver = new CTestFrameGrabber(8, 8, FALSE, 8);
  EXPECT_EQ(driver->AddRef(), 2);
  EXPECT_EQ(driver->Release(), 1);
  EXPECT_EQ(driver->Release(), 0);
}

class GrabStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = new CImageDataStore();
    const int types[2] = {1, 2};
    ASSERT_TRUE(store->Allocate(2, 1, 1, 4, 6, types, 0, nullptr));
    for (int y = 0; y < 4; ++y) {
      std::vector<BYTE> line(6, static_cast<BYTE>(0xA0 + y));
      store->WriteLine(0, 0, 0, y, 6, 1, line.data());
    }
  }
  void TearDown() override { store->Release(); }
  std::vector<BYTE> Line(int y) {
    std::vector<BYTE> line(6);
    store->ReadLine(0, 0, 0, y, 6, 1, line.data());
    return line;
  }
  CImageDataStore* store = nullptr;
};

TEST_F(GrabStoreTest, AFrameIsCentredInTheStoreCroppedOrSurroundedByZeros) {
  // A 2 x 2 frame: centred with zeros around.
  const BYTE small[4] = {1, 2, 3, 4};
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(CopyGrabFrame(root, *geometry, 0, GrabFrame{small, 2, 2, 2, 1}));
  EXPECT_FALSE(CopyGrabFrame(root, *geometry, 1, GrabFrame{small, 2, 2, 2, 1})) << "a 16-bit channel";
  EXPECT_FALSE(CopyGrabFrame(root, *geometry, 2, GrabFrame{small, 2, 2, 2, 1})) << "no such channel";
  store->UnlockData();
  EXPECT_EQ(Line(0), std::vector<BYTE>(6, 0));
  EXPECT_EQ(Line(1), (std::vector<BYTE>{0, 0, 1, 2, 0, 0}));
  EXPECT_EQ(Line(2), (std::vector<BYTE>{0, 0, 3, 4, 0, 0}));
  EXPECT_EQ(Line(3), std::vector<BYTE>(6, 0));

  // An 8 x 6 frame: its middle 6 x 4.
  std::vector<BYTE> large(48);
  for (int i = 0; i < 48; ++i) large[i] = static_cast<BYTE>(i);
  root = store->LockData(&geometry);
  ASSERT_TRUE(CopyGrabFrame(root, *geometry, 0, GrabFrame{large.data(), 8, 6, 8, 1}));
  store->UnlockData();
  EXPECT_EQ(Line(0), (std::vector<BYTE>{9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(Line(3), (std::vector<BYTE>{33, 34, 35, 36, 37, 38}));
}

TEST_F(GrabStoreTest, ALineTablePointsIntoGrabMemoryUntilRestoredOnEveryPath) {
  std::vector<BYTE> grab(6 * 2, 7);
  const std::vector<BYTE> own = Line(0);
  for (int path = 0; path < 2; ++path) {
    SCOPED_TRACE(path == 0 ? "restored" : "guard ends");
    {
      CGrabLineTable table;
      const CImageGeometry* geometry = nullptr;
      ImageWord* root = store->LockData(&geometry);
      ASSERT_TRUE(table.Install(store, root, *geometry, 0, GrabFrame{grab.data(), 6, 2, 6, 1}));
      store->UnlockData();
      EXPECT_EQ(Line(0), own) << "lines outside the frame keep theirs";
      EXPECT_EQ(Line(1), std::vector<BYTE>(6, 7));
      EXPECT_EQ(Line(2), std::vector<BYTE>(6, 7));
      grab[6] = 9;
      EXPECT_EQ(Line(2)[0], 9) << "no copy: the store reads the grab memory";
      grab[6] = 7;
      if (path == 0) table.Restore();
    }
    EXPECT_EQ(Line(1), std::vector<BYTE>(6, 0xA1));
    EXPECT_EQ(Line(2), std::vector<BYTE>(6, 0xA2));
  }
  // A narrower frame cannot be shown in place.
  CGrabLineTable table;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  EXPECT_FALSE(table.Install(store, root, *geometry, 0, GrabFrame{grab.data(), 4, 2, 4, 1}));
  store->UnlockData();
  EXPECT_FALSE(table.IsInstalled());
}

TEST_F(GrabStoreTest, ATableOfAReplacedLineTreeIsNotWrittenBack) {
  std::vector<BYTE> grab(6 * 4, 7);
  CGrabLineTable table;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  ASSERT_TRUE(table.Install(store, root, *geometry, 0, GrabFrame{grab.data(), 6, 4, 6, 1}));
  store->UnlockData();
  const int types[2] = {1, 1};
  ASSERT_TRUE(store->Resize(2, types, 3, 6));
  table.Restore();
  EXPECT_EQ(store->GetGeometry().m_nLines, 3u);
}

}  // namespace
