// The image sizes a scan of a recording allocates, with and without regions.
#include <gtest/gtest.h>

#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// The builder base makes the recording before this constructor body runs and releases it after the
// test. The framework builds a new fixture for each test, so sizes, regions and tracks set in one
// test never reach another.
class ScanImageSize : public ::testing::Test, protected RecordingTreeBuilder {
 protected:
  ScanImageSize() {
    recording->SetSamplesPerLine(256);
    recording->SetLinesPerPlane(128);
    recording->SetPlanesPerVolume(40);
    recording->SetStacksPerRecord(3);
    // -1 is the automation true. With the time series off the recording counts one stack whatever
    // number is stored, and the 3 would not show.
    recording->SetTimeSeries(-1);
    recording->SetCameraFrameWidth(640);
    recording->SetCameraFrameHeight(480);
  }
  // One enabled rectangle whose mask covers x 11..19 and y 21..39.
  void Region() {
    const OverlayPoint corners[] = {{10, 20}, {20, 40}};
    recording->GetRoiOverlay()->AddElement(kOverlayRectangle, corners, 2);
  }
  void FitToRegions(bool fit) {
    recording->SetUseROIs(fit ? -1 : 0);
    recording->SetFitFramesizeToROIs(fit ? -1 : 0);
  }
};

TEST_F(ScanImageSize, TheFrameFollowsTheScanModeAndTheDetectors) {
  struct Case {
    const char* detector;
    const char* mode;
    long width, height, planes, stacks;
  };
  // Ch1 takes the frame from samples and lines, TV from the camera's 640 by 480, and Mine gives 0
  // by 0 while planes and stacks still count. ReadBack answers 512 samples and one stack, although
  // 256 and 3 are set.
  for (Case c : {Case{"Ch1", "Plane", 256, 128, 1, 3}, Case{"Ch1", "Stack", 256, 128, 40, 3},
                 Case{"Ch1", "Line", 256, 1, 1, 3}, Case{"Ch1", "ReadBack", 512, 1, 1, 1},
                 Case{"Ch1", "MeanOfRoi", 1, 1, 1, 3}, Case{"TV", "Plane", 640, 480, 1, 3},
                 Case{"TV", "MeanOfRoi", 1, 1, 1, 3}, Case{"Mine", "Plane", 0, 0, 1, 3}}) {
    // A fresh recording drops the previous case's track, whose detector would otherwise still be
    // there. It also returns to the starting frame, so the fixture's sizes have to be set again.
    Reset();
    recording->SetSamplesPerLine(256);
    recording->SetLinesPerPlane(128);
    recording->SetPlanesPerVolume(40);
    recording->SetStacksPerRecord(3);
    recording->SetTimeSeries(-1);
    recording->SetCameraFrameWidth(640);
    recording->SetCameraFrameHeight(480);
    Track(1, {{c.detector, true}}, {});
    recording->SetScanMode(c.mode);
    EXPECT_EQ(recording->GetScanImageWidth(), c.width) << c.detector << " " << c.mode;
    EXPECT_EQ(recording->GetScanImageHeight(), c.height) << c.detector << " " << c.mode;
    EXPECT_EQ(recording->GetScanImagePlanes(), c.planes) << c.detector << " " << c.mode;
    EXPECT_EQ(recording->GetScanImageStacks(), c.stacks) << c.detector << " " << c.mode;
  }
}

TEST_F(ScanImageSize, APointScanAsksTheScanControllerForItsSamples) {
  Track(1, {{"Ch1", true}}, {});
  recording->SetScanMode("Point");
  EXPECT_EQ(recording->GetScanImageWidth(), 0) << "no scan controller";
  // A point scan doubles the stacks: 2 * 3 = 6.
  EXPECT_EQ(recording->GetScanImageStacks(), 6);
  yrel::scan::testing::FakeOldRastrion controller;
  yrel::hardware::testing::FakeHardwareServer server;
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  EXPECT_EQ(recording->GetScanImageWidth(), 500);
  // A failed query gives 0, as with no controller, and not the 500 read just before.
  controller.failing.insert("GetPixelsXForPointScan");
  EXPECT_EQ(recording->GetScanImageWidth(), 0);
  // The controller and server are locals that end with this body, while the recording lives until
  // the fixture is torn down, so it has to let go of them first.
  recording->Disconnect();
}

TEST_F(ScanImageSize, RegionsShrinkTheFrameOnlyWhenAskedTo) {
  Track(1, {{"Ch1", true}}, {});
  Region();
  struct Case {
    const char* mode;
    bool fit;
    long width, height, left, top, roiWidth, roiHeight;
  };
  // The corners (10, 20) and (20, 40) give a fitted frame of 20 - 10 = 10 by 40 - 20 = 20 at left
  // 10, top 20. A line scan ignores the fit. MeanOfRoi stays one pixel, and only its region frame
  // follows.
  for (Case c : {Case{"Plane", false, 256, 128, 0, 0, 256, 128}, Case{"Plane", true, 10, 20, 10, 20, 10, 20},
                 Case{"Stack", true, 10, 20, 10, 20, 10, 20}, Case{"Line", true, 256, 1, 0, 0, 256, 1},
                 Case{"MeanOfRoi", true, 1, 1, 10, 20, 10, 20}, Case{"MeanOfRoi", false, 1, 1, 0, 0, 256, 128}}) {
    recording->SetScanMode(c.mode);
    FitToRegions(c.fit);
    EXPECT_EQ(recording->GetScanImageWidth(), c.width) << c.mode << " " << c.fit;
    EXPECT_EQ(recording->GetScanImageHeight(), c.height) << c.mode << " " << c.fit;
    EXPECT_EQ(recording->GetRoiFrameLeft(), c.left) << c.mode << " " << c.fit;
    EXPECT_EQ(recording->GetRoiFrameTop(), c.top) << c.mode << " " << c.fit;
    EXPECT_EQ(recording->GetRoiFrameWidth(), c.roiWidth) << c.mode << " " << c.fit;
    EXPECT_EQ(recording->GetRoiFrameHeight(), c.roiHeight) << c.mode << " " << c.fit;
  }
  recording->SetScanMode("Plane");
  recording->GetRoiOverlay()->SetElementEnabled(0, FALSE);
  EXPECT_EQ(recording->GetScanImageWidth(), 256) << "no enabled region";
  EXPECT_EQ(recording->GetRoiFrameLeft(), 0);
}

TEST_F(ScanImageSize, AZScanFitsItsPlanesToTheRegionsScaledBySpacing) {
  Track(1, {{"Ch1", true}}, {});
  Region();
  FitToRegions(true);
  recording->SetScanMode("ZScan");
  recording->SetPlaneSpacing(2.0);  // sample spacing 1.0: rows count half
  // Only y is scaled by the spacings; the width keeps its full 20 - 10 = 10 samples.
  EXPECT_EQ(recording->GetScanImageWidth(), 10);
  EXPECT_EQ(recording->GetScanImagePlanes(), 10) << "the inside of y 20..40 at half scale, 10..19, not 20 rows";
  EXPECT_EQ(recording->GetScanImageHeight(), 1);
}

}  // namespace
