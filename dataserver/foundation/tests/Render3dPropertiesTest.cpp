/*
 * Checks that a set of 3D view properties survives copying, both as an element of a growing array
 * and through CopyFrom. Each test fills one object with distinct values and compares the fields of
 * the copy one by one, so a field that was left out or swapped shows up.
 */
#include "dataserver/foundation/Render3dProperties.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/DynObjectArray.h"

TEST(Render3dPropertiesEx, KeyFramesAreStoredAsWholeCopies) {
  CRender3dPropertiesEx frame;
  frame.lightAzimuth = 30;
  frame.materialShininess = 12.5;
  frame.backgroundColor = 0x00102030;
  frame.projectionDistance = 4;
  frame.tilt = -10;
  frame.rotation = 45;
  frame.height = 0.25;
  CDynObjectArray<CRender3dPropertiesEx> keyFrames;
  ASSERT_TRUE(keyFrames.Add(frame));
  // One element is present, so storing at index 3 grows the array to 4 and leaves indexes 1 and 2
  // as default elements.
  ASSERT_TRUE(keyFrames.SetAtGrow(3, frame));
  frame.tilt = 99;  // the stored copies keep their own values
  const CRender3dPropertiesEx& stored = keyFrames.GetAt(3);
  EXPECT_EQ(keyFrames.GetSize(), 4);
  EXPECT_DOUBLE_EQ(stored.lightAzimuth, 30);
  EXPECT_DOUBLE_EQ(stored.materialShininess, 12.5);
  EXPECT_EQ(stored.backgroundColor, 0x00102030u);
  EXPECT_DOUBLE_EQ(stored.projectionDistance, 4);
  EXPECT_DOUBLE_EQ(stored.tilt, -10);
  EXPECT_DOUBLE_EQ(stored.rotation, 45);
  EXPECT_DOUBLE_EQ(stored.height, 0.25);
  EXPECT_DOUBLE_EQ(keyFrames.GetAt(1).tilt, 0);  // the default element in between
}

TEST(Render3dPropertiesEx, TheNullTolerantCopyTakesEverythingAndANullSourceChangesNothing) {
  CRender3dPropertiesEx source;
  source.lightAzimuth = 12, source.backgroundColor = 0x00445566, source.tilt = 3, source.rotation = -7, source.height = 2;
  CRender3dPropertiesEx copy;
  EXPECT_EQ(copy.CopyFrom(&source), 1);
  EXPECT_DOUBLE_EQ(copy.lightAzimuth, 12);
  EXPECT_EQ(copy.backgroundColor, 0x00445566u);
  EXPECT_DOUBLE_EQ(copy.tilt, 3);
  EXPECT_DOUBLE_EQ(copy.rotation, -7);
  EXPECT_DOUBLE_EQ(copy.height, 2);
  const CRender3dPropertiesEx* none = nullptr;
  // A null source also returns 1, so the result does not tell whether something was copied.
  EXPECT_EQ(copy.CopyFrom(none), 1);
  EXPECT_DOUBLE_EQ(copy.rotation, -7);
  EXPECT_DOUBLE_EQ(copy.lightAzimuth, 12);
}
