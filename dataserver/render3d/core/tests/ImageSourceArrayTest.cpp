// The image source array over real images: default and spare elements,
// growth with copies of the default, moves on insert and removal.
#include <gtest/gtest.h>

#include "dataserver/render3d/core/ImageSourceArray.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

// Three phantoms differ in width (4, 5 and 6 samples), so a sample count alone tells which image
// an element reads. The array starts empty in each test.
class ImageSourceArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(a.Build(4, 4, 2, {PhantomChannel{}}));
    ASSERT_TRUE(b.Build(5, 4, 2, {PhantomChannel{}}));
    ASSERT_TRUE(c.Build(6, 4, 2, {PhantomChannel{}}));
    sa.Attach(a.Image());
    sb.Attach(b.Image());
    sc.Attach(c.Image());
  }
  // Members are destroyed in reverse order, so the array and the sources go before the images they
  // are attached to.
  VolumePhantom a, b, c;
  CImageSource sa, sb, sc;
  CImageSourceArray array;
};


TEST_F(ImageSourceArrayTest, IndicesOutOfRangeGiveTheDefault) {
  array.Default().Attach(a.Image());
  EXPECT_EQ(array.GetAt(-1), &array.Default());
  EXPECT_EQ(array.GetAt(0), &array.Default());
  ASSERT_TRUE(array.Append(&sb));
  // With one element the valid range is just 0; an index equal to the count already gives the
  // default.
  EXPECT_EQ(array.GetAt(1), &array.Default());
  EXPECT_EQ(array.GetAt(0)->GetObject(), b.Image());
  EXPECT_FALSE(array.SetAt(-1, &sc));
  EXPECT_FALSE(array.RemoveAt(1));
  // Refused inserts, sets and removals must leave the count at 1. Unlike SetAt, InsertAt does not
  // grow the array to reach a distant index.
  EXPECT_FALSE(array.InsertAt(3, &sc));
  EXPECT_EQ(array.GetCount(), 1);
}

TEST_F(ImageSourceArrayTest, SettingBeyondTheEndFillsWithCopiesOfTheDefault) {
  array.Default().Attach(a.Image());
  // On an empty array index 5 makes six elements: 0 to 4 are copies of the default and 5 takes sb.
  ASSERT_TRUE(array.SetAt(5, &sb));
  ASSERT_EQ(array.GetCount(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(array.GetAt(i)->GetObject(), a.Image()) << i;
    // The fillers are elements of their own, not pointers to the shared default.
    EXPECT_NE(array.GetAt(i), &array.Default());
  }
  EXPECT_EQ(array.GetAt(5)->GetObject(), b.Image());
  // The copies read the image.
  EXPECT_EQ(array.GetAt(2)->GetSamplesPerLine(), 4);
  EXPECT_EQ(array.GetAt(5)->GetSamplesPerLine(), 5);
  // Reset(0) returns false but still empties the array, so its result cannot be read as "nothing
  // changed".
  EXPECT_FALSE(array.Reset(0));
  EXPECT_EQ(array.GetCount(), 0);
  ASSERT_TRUE(array.Reset(3));
  EXPECT_EQ(array.GetAt(2)->GetObject(), a.Image());
}

TEST_F(ImageSourceArrayTest, InsertAndRemoveMoveTheOthers) {
  ASSERT_TRUE(array.Append(&sa));
  ASSERT_TRUE(array.InsertAt(0, &sb));
  ASSERT_EQ(array.GetCount(), 2);
  EXPECT_EQ(array.GetAt(0)->GetObject(), b.Image());
  EXPECT_EQ(array.GetAt(1)->GetObject(), a.Image());
  // The order b, a becomes b, c, a; removing index 0 afterwards leaves c, a.
  ASSERT_TRUE(array.InsertAt(1, &sc));
  EXPECT_EQ(array.GetAt(1)->GetObject(), c.Image());
  EXPECT_EQ(array.GetAt(2)->GetObject(), a.Image());
  EXPECT_EQ(array.GetAt(2)->GetSamplesPerLine(), 4);
  ASSERT_TRUE(array.RemoveAt(0));
  EXPECT_EQ(array.GetCount(), 2);
  EXPECT_EQ(array.GetAt(0)->GetObject(), c.Image());
  EXPECT_EQ(array.GetAt(1)->GetObject(), a.Image());
  const CImageSource* many[2] = {&sb, &sb};
  EXPECT_TRUE(array.SetMany(many, 2));
  EXPECT_EQ(array.GetAt(1)->GetObject(), b.Image());
  EXPECT_FALSE(array.SetMany(nullptr, 1));
}

TEST_F(ImageSourceArrayTest, PopLastMovesTheElementIntoTheSpare) {
  // Popping an empty array yields the default instead of null, and the count stays 0.
  EXPECT_EQ(array.PopLast(), &array.Default());
  EXPECT_EQ(array.GetCount(), 0);
  ASSERT_TRUE(array.Append(&sa));
  ASSERT_TRUE(array.Append(&sb));
  // The popped element remains attached and readable after the count has dropped; the test does
  // not free it.
  CImageSource* popped = array.PopLast();
  ASSERT_NE(popped, &array.Default());
  EXPECT_EQ(popped->GetObject(), b.Image());
  EXPECT_EQ(popped->GetSamplesPerLine(), 5);
  EXPECT_EQ(array.GetCount(), 1);
  EXPECT_EQ(array.PopLast()->GetObject(), a.Image());
  EXPECT_EQ(array.GetCount(), 0);
}
