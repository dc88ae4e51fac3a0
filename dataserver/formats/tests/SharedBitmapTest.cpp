/*
 * Counts the owners of one real GDI bitmap through copying, assignment, self-assignment and
 * release, and asks GDI itself whether the handle is still alive. Empty objects are tested apart,
 * because they report a count of 0 however they are copied or released.
 */
#include "dataserver/formats/SharedBitmap.h"

#include <gtest/gtest.h>

#include "platform/win/gdi/WinGdi.h"

namespace {

// The width of a live bitmap; 0 once it is deleted.
long WidthOf(HBITMAP bitmap) {
  BITMAP info{};
  // GetObjectA returns 0 for a deleted handle, so a zero width stands for a dead bitmap.
  return GetObjectA(bitmap, sizeof info, &info) ? info.bmWidth : 0;
}

TEST(SharedBitmap, CopiesShareTheBitmapAndTheLastOneLetGoDeletesIt) {
  HBITMAP bitmap = CreateBitmap(5, 3, 1, 32, nullptr);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(WidthOf(bitmap), 5);
  CSharedBitmap first(bitmap);
  EXPECT_EQ(first.UseCount(), 1);
  {
    CSharedBitmap second = first;
    CSharedBitmap third;
    third = second;
    EXPECT_EQ(first.UseCount(), 3);
    EXPECT_EQ(third.Get(), bitmap);
    first.Release();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.UseCount(), 2);
    EXPECT_EQ(WidthOf(bitmap), 5) << "two copies still hold it";
    third = third;
    EXPECT_EQ(third.UseCount(), 2);
    // Assigning an empty temporary gives up the old share as Release does, from 2 to 1.
    second = CSharedBitmap();
    EXPECT_EQ(third.UseCount(), 1);
    EXPECT_EQ(WidthOf(bitmap), 5);
  }
  EXPECT_EQ(WidthOf(bitmap), 0) << "the last copy deleted it";
}

TEST(SharedBitmap, EmptyOnesShareOneHolderThatIsNeverCounted) {
  CSharedBitmap none, alsoNone(nullptr);
  CSharedBitmap copy = none;
  copy = alsoNone;
  for (const CSharedBitmap* empty : {&none, &alsoNone, &copy}) {
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(empty->Get(), nullptr);
    EXPECT_EQ(empty->UseCount(), 0);
  }
  copy.Release();
  copy.Release();
  EXPECT_EQ(none.UseCount(), 0);
}

}  // namespace
