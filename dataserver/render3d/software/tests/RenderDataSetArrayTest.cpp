#include "dataserver/render3d/software/RenderDataSetArray.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/image/tests/StoreTestSupport.h"

namespace {

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

class RenderDataSetArrayTest : public StoreTest {};

TEST_F(RenderDataSetArrayTest, OutOfRangeIndicesReadTheDefaultElement) {
  CRenderDataSetArray array;
  EXPECT_EQ(array.SetSize(0), 0);
  EXPECT_EQ(array.GetSize(), 0);
  ASSERT_EQ(array.SetSize(3), 1);
  EXPECT_EQ(array.GetAt(-1), array.GetDefault());
  EXPECT_EQ(array.GetAt(3), array.GetDefault());
  EXPECT_NE(array.GetAt(2), array.GetDefault());
  EXPECT_EQ(array.ElementAt(1), array.GetAt(1));
}

TEST_F(RenderDataSetArrayTest, ElementsKeepTheirVolumeThroughGrowthInsertionAndRemoval) {
  VolumePhantom small, large;
  ASSERT_TRUE(small.Build(4, 3, 2, {PhantomChannel{PhantomChannel::RampX}}));
  ASSERT_TRUE(large.Build(9, 3, 2, {PhantomChannel{PhantomChannel::RampX}}));
  CRenderPropertyData settings;
  CRenderDataSet a, b;
  ASSERT_EQ(a.Load(small.Image(), &settings, 0), S_OK);
  ASSERT_EQ(b.Load(large.Image(), &settings, 0), S_OK);
  CRenderDataSetArray array;
  ASSERT_EQ(array.Add(&a), 1);
  ASSERT_EQ(array.InsertAt(1, &b), 1);  // at the count: appends
  ASSERT_EQ(array.InsertAt(0, &b), 1);
  ASSERT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(0)->GetSizeX(), 9);
  EXPECT_EQ(array.GetAt(1)->GetSizeX(), 4);
  EXPECT_EQ(array.GetAt(2)->GetSizeX(), 9);
  ASSERT_EQ(array.GetAt(1)->LoadRow(0, 0, 1, 2), S_OK);
  EXPECT_EQ(static_cast<const BYTE*>(array.GetAt(1)->GetByteTable())[3], small.Value(0, 3, 2, 1));
  EXPECT_EQ(array.RemoveAt(3), 0);
  ASSERT_EQ(array.RemoveAt(0), 1);
  EXPECT_EQ(array.GetAt(0)->GetSizeX(), 4);
  CRenderDataSet* removed = array.RemoveLast();
  EXPECT_EQ(removed->GetSizeX(), 9);
  EXPECT_EQ(array.GetSize(), 1);
  ASSERT_EQ(array.RemoveAt(0), 1);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetAt(0), array.GetDefault());
  EXPECT_EQ(array.RemoveLast(), array.GetDefault());
}

TEST_F(RenderDataSetArrayTest, AFailedGrowthKeepsTheElements) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(5, 2, 2, {PhantomChannel{PhantomChannel::RampX}}));
  CRenderPropertyData settings;
  CRenderDataSet set;
  ASSERT_EQ(set.Load(phantom.Image(), &settings, 0), S_OK);
  CRenderDataSetArray array;
  ASSERT_EQ(array.SetAtGrow(1, &set), 1);
  CRenderDataSetArray::FailNextAllocations(1);
  EXPECT_EQ(array.SetAtGrow(4, &set), 0);
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetAt(1)->GetSizeX(), 5);
  EXPECT_EQ(array.SetAtGrow(-1, &set), 0);
  EXPECT_EQ(array.SetFromArray(nullptr, 1), 0);
  EXPECT_EQ(array.InsertAt(5, &set), 0);
}

struct ReductionCase {
  const char* name;
  int step, skip, bits;
};

// Rows read through the data set against the stored samples, reduced.
TEST_F(RenderDataSetArrayTest, RowsAreReducedAveragedOrSkippedAndDeepSamplesClamped) {
  const ReductionCase cases[] = {{"8-bit full", 1, 0, 8},  {"8-bit averaged", 2, 0, 8}, {"8-bit skipped", 2, 1, 8},
                                 {"12-bit averaged", 3, 0, 12}, {"16-bit clamped", 1, 0, 16}};
  for (const ReductionCase& c : cases) {
    SCOPED_TRACE(c.name);
    VolumePhantom phantom;
    PhantomChannel noise{PhantomChannel::Noise};
    noise.bits = c.bits;
    ASSERT_TRUE(phantom.Build(12, 7, 6, {noise}));
    CRenderPropertyData settings;
    settings.SetStepX(c.step), settings.SetStepY(c.step), settings.SetStepZ(c.step);
    settings.SetSubsampleBySkipping(c.skip);
    CRenderDataSet set;
    ASSERT_EQ(set.Load(phantom.Image(), &settings, 1), S_OK);
    EXPECT_EQ(set.GetSizeX(), 12 / c.step);
    EXPECT_EQ(set.GetDataType(0), c.bits == 8 ? 1 : 2);
    bool sawClamp = false;
    for (int z = 0; z < set.GetSizeZ(); ++z)
      for (int y = 0; y < set.GetSizeY(); ++y) {
        ASSERT_EQ(set.LoadRow(0, 0, z, y), S_OK);
        for (int x = 0; x < set.GetSizeX(); ++x) {
          long sum = 0, n = 0;
          const int cell = c.skip ? 1 : c.step;
          for (int dz = 0; dz < cell; ++dz)
            for (int dy = 0; dy < cell; ++dy)
              for (int dx = 0; dx < cell; ++dx) sum += phantom.Value(0, x * c.step + dx, y * c.step + dy, z * c.step + dz), ++n;
          long expected = sum / n;
          if (c.bits != 8 && expected > 4095) expected = 4095, sawClamp = true;
          const int got = c.bits == 8 ? static_cast<const BYTE*>(set.GetByteTable())[x]
                                      : static_cast<const WORD*>(set.GetByteTable())[x];
          ASSERT_EQ(got, expected) << x << "," << y << "," << z;
        }
      }
    if (c.bits == 16) { EXPECT_TRUE(sawClamp); }
  }
}

TEST_F(RenderDataSetArrayTest, RowsOutsideTheVolumeAreRefused) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(4, 4, 4, {PhantomChannel{}}));
  CRenderPropertyData settings;
  CRenderDataSet set;
  ASSERT_EQ(set.Load(phantom.Image(), &settings, 0), S_OK);
  EXPECT_EQ(set.LoadRow(0, 0, 4, 0), E_UNEXPECTED);
  EXPECT_EQ(set.LoadRow(1, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(set.GetByteTable(), nullptr);
  EXPECT_EQ(set.Load(nullptr, &settings, 0), E_INVALIDARG);
}

}  // namespace

namespace {

TEST_F(RenderDataSetArrayTest, WholeSlicesHoldTheRowsOfLoadRow) {
  for (int step : {1, 2})
    for (int bits : {8, 16}) {
      SCOPED_TRACE(testing::Message() << "step " << step << ", " << bits << " bits");
      VolumePhantom phantom;
      PhantomChannel noise{PhantomChannel::Noise};
      noise.bits = bits;
      ASSERT_TRUE(phantom.Build(9, 6, 4, {noise}));
      CRenderPropertyData settings;
      settings.SetStepY(step);
      CRenderDataSet set;
      ASSERT_EQ(set.Load(phantom.Image(), &settings, 0), S_OK);
      const int bytes = bits == 8 ? 1 : 2;
      const size_t row = static_cast<size_t>(set.GetSizeX()) * bytes;
      std::vector<BYTE> slice(row * set.GetSizeY());
      for (int z = 0; z < set.GetSizeZ(); ++z) {
        ASSERT_EQ(set.LoadSlice(0, 0, z, slice.data()), S_OK);
        for (int y = 0; y < set.GetSizeY(); ++y) {
          ASSERT_EQ(set.LoadRow(0, 0, z, y), S_OK);
          ASSERT_EQ(std::memcmp(slice.data() + y * row, set.GetByteTable(), row), 0) << z << "," << y;
        }
      }
      EXPECT_EQ(set.LoadSlice(0, 0, 4, slice.data()), E_UNEXPECTED);
    }
}

}  // namespace
