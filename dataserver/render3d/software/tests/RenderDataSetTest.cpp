// The render data set's geometry: reduced voxel sizes, refused steps and
// twelve-bit clamping of reduced rows.
#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/RenderDataSet.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

// Loads phantom volumes into a render data set and checks the sizes it derives from the image and
// the steps, as well as the samples it hands out. Each test builds a phantom, puts the steps into
// a settings object, since Load takes them from there, and then queries the set. A refused Load
// must also leave its code in the recorded error, so the test of refused steps clears that error
// around its cases.
TEST(RenderDataSet, VoxelSizesAreTheImagesTimesTheSteps) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}, 1e-7, 2e-7, 4e-7));
  CRenderPropertyData settings;
  settings.SetStepX(2), settings.SetStepZ(4);
  CRenderDataSet set;
  ASSERT_EQ(set.Load(phantom.Image(), &settings, 0), S_OK);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeX(false), 2e-7);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeY(false), 2e-7);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeZ(false), 16e-7);
  // Passing true gives sizes relative to the reduced X size: 16e-7 / 2e-7 makes Z 8, although the
  // image's own ratio is 4.
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeX(true), 1.0);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeY(true), 1.0);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeZ(true), 8.0);
  EXPECT_EQ(set.GetSizeX(), 4);
  EXPECT_EQ(set.GetSizeZ(), 2);
}

TEST(RenderDataSet, AStepAboveItsSideIsRefused) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 4, 2, {PhantomChannel{}}));
  struct Case {
    int x, y, z;
    HRESULT expected;
  };
  // A step equal to its side still loads. Each refused case exceeds one side by one and leaves the
  // other steps at 1.
  for (const Case& c : {Case{8, 4, 2, S_OK}, Case{9, 1, 1, E_INVALIDARG}, Case{1, 5, 1, E_INVALIDARG},
                        Case{1, 1, 3, E_INVALIDARG}}) {
    CRenderPropertyData settings;
    settings.SetStepX(c.x), settings.SetStepY(c.y), settings.SetStepZ(c.z);
    CRenderDataSet set;
    // Without this, a code left by the previous case could satisfy the check below.
    ClearRecordedError();
    EXPECT_EQ(set.Load(phantom.Image(), &settings, 0), c.expected) << c.x << " " << c.y << " " << c.z;
    if (c.expected < 0) EXPECT_EQ(GetRecordedError(), c.expected);
  }
  ClearRecordedError();
}

TEST(RenderDataSet, SixteenBitSamplesReadAsTwelveBitsWhetherReducedOrNot) {
  VolumePhantom phantom;
  PhantomChannel full;
  full.shape = PhantomChannel::Constant;
  full.bits = 16;
  ASSERT_TRUE(phantom.Build(4, 4, 4, {full}));
  ASSERT_EQ(phantom.Value(0, 0, 0, 0), 65535);
  // Step 3 doesn't divide the side of 4, so an uneven reduction is covered too.
  for (int step : {1, 2, 3}) {
    CRenderPropertyData settings;
    settings.SetStepX(step), settings.SetStepY(step), settings.SetStepZ(step);
    CRenderDataSet set;
    ASSERT_EQ(set.Load(phantom.Image(), &settings, 0), S_OK);
    ASSERT_EQ(set.LoadRow(0, 0, 0, 0), S_OK);
    EXPECT_EQ(set.GetDataType(0), 2);
    EXPECT_EQ(static_cast<const WORD*>(set.GetByteTable())[0], 4095) << "step " << step;
  }
}
