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
  ASSERT_EQ(a.Init(small.Image(), &settings, 0), S_OK);
  ASSERT_EQ(b.Init(large.Image(), &settings, 0), S_OK);
  CRenderDataSetArray array;
  ASSERT_EQ(array.Add(&a), 1);
  ASSERT_EQ(array.InsertAt(1, &b), 1);  // at the count: appends
  ASSERT_EQ(array.InsertAt(0, &b), 1);
  ASSERT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(0)->GetSizeX(), 9);
  EXPECT_EQ(array.GetAt(1)->GetSizeX(), 4);
  EXPECT_EQ(array.GetAt(2)->GetSizeX(), 9);
  ASSERT_EQ(array.GetAt(1)->GetRow(0, 0, 1, 2), S_OK);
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
  ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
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

}  // namespace
