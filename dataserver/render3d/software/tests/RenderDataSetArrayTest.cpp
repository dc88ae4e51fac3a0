/*
 * Drives an array of render data sets through growth, insertion, removal, copying and swapping,
 * and checks which set then sits where. Phantoms of different widths mark the sets: GetSizeX tells
 * them apart and reads 0 for a set without a volume, while GetRow followed by GetByteTable shows
 * that a set still reaches its samples. FailNextAllocations makes coming allocations fail, so it
 * stands directly before the call it is meant for. The last test follows ownership through the
 * image's reference count.
 */
#include "dataserver/render3d/software/RenderDataSetArray.h"

#include <cstring>
#include <memory>
#include <utility>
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
  // The result is 0 for a size of 0 and 1 for a size of 3, so it is not the new size, and a 0 here
  // goes with an array that is empty as asked.
  EXPECT_EQ(array.SetSize(0), 0);
  EXPECT_EQ(array.GetSize(), 0);
  ASSERT_EQ(array.SetSize(3), 1);
  // Reading at -1 or at the count yields the default element, not null, so callers must compare
  // with GetDefault to notice a bad index.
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
  // Inserting in front moves the others up: the order is now b, a, b, with the widths 9, 4, 9.
  ASSERT_EQ(array.InsertAt(0, &b), 1);
  ASSERT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(0)->GetSizeX(), 9);
  EXPECT_EQ(array.GetAt(1)->GetSizeX(), 4);
  EXPECT_EQ(array.GetAt(2)->GetSizeX(), 9);
  // GetRow names the slice before the row, while Value takes x, y, z: this is row 2 of slice 1,
  // and entry 3 is its last sample.
  ASSERT_EQ(array.GetAt(1)->GetRow(0, 0, 1, 2), S_OK);
  EXPECT_EQ(static_cast<const BYTE*>(array.GetAt(1)->GetByteTable())[3], small.Value(0, 3, 2, 1));
  // The count itself is no valid index for removal, though it is one for insertion.
  EXPECT_EQ(array.RemoveAt(3), 0);
  ASSERT_EQ(array.RemoveAt(0), 1);
  EXPECT_EQ(array.GetAt(0)->GetSizeX(), 4);
  // The removed set is handed back and can still be read after it has left the array.
  CRenderDataSet* removed = array.RemoveLast();
  EXPECT_EQ(removed->GetSizeX(), 9);
  EXPECT_EQ(array.GetSize(), 1);
  ASSERT_EQ(array.RemoveAt(0), 1);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetAt(0), array.GetDefault());
  // On an empty array the result is the default element, not null, so a loop that waits for null
  // would not end.
  EXPECT_EQ(array.RemoveLast(), array.GetDefault());
}

TEST_F(RenderDataSetArrayTest, AFailedGrowthKeepsTheElements) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(5, 2, 2, {PhantomChannel{PhantomChannel::RampX}}));
  CRenderPropertyData settings;
  CRenderDataSet set;
  ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
  CRenderDataSetArray array;
  // Setting index 1 of an empty array grows it to two elements, with the set in the second.
  ASSERT_EQ(array.SetAtGrow(1, &set), 1);
  CRenderDataSetArray::FailNextAllocations(1);
  // Index 4 would need five elements. The failed allocation is reported as 0, and the two old
  // elements stay in place.
  EXPECT_EQ(array.SetAtGrow(4, &set), 0);
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetAt(1)->GetSizeX(), 5);
  // Refused for their arguments: a negative index, a null source, and an insertion at 5 where the
  // count is 2.
  EXPECT_EQ(array.SetAtGrow(-1, &set), 0);
  EXPECT_EQ(array.SetFromArray(nullptr, 1), 0);
  EXPECT_EQ(array.InsertAt(5, &set), 0);
}

TEST_F(RenderDataSetArrayTest, TheDriversOperationsResetCopyGrowInsertAndSwap) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(6, 3, 2, {PhantomChannel{PhantomChannel::RampX}}));
  CRenderPropertyData settings;
  CRenderDataSetArray array;
  // GetOrCreate(3) on an empty array makes four fresh sets.
  ASSERT_NE(array.GetOrCreate(3), nullptr);
  EXPECT_EQ(array.GetSize(), 4);
  // A negative index gives null here, unlike GetAt, which gives the default element.
  EXPECT_EQ(array.GetOrCreate(-1), nullptr);
  EXPECT_EQ(array.GetOrCreate(1), array.GetAt(1));
  // Only element 2 gets a volume, so its width of 6 marks it through the copying and moving below.
  ASSERT_EQ(array.GetAt(2)->Init(phantom.Image(), &settings, 0), S_OK);
  // Assign: each element its own copy, reading the same samples.
  CRenderDataSetArray copy;
  ASSERT_TRUE(copy.Assign(&array));
  ASSERT_EQ(copy.GetSize(), 4);
  EXPECT_NE(copy.GetAt(2), array.GetAt(2));
  ASSERT_EQ(copy.GetAt(2)->GetRow(0, 0, 1, 2), S_OK);
  EXPECT_EQ(static_cast<const BYTE*>(copy.GetAt(2)->GetByteTable())[5], phantom.Value(0, 5, 2, 1));
  EXPECT_EQ(copy.GetAt(0)->GetSizeX(), 0);
  // InsertNew at 0..count only.
  EXPECT_EQ(array.InsertNew(5), nullptr);
  // Index 4 equals the count, so this appends; the insertion at 0 further down shifts all five
  // elements.
  CRenderDataSet* fresh = array.InsertNew(4);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(array.GetSize(), 5);
  EXPECT_EQ(fresh->GetSizeX(), 0);
  ASSERT_NE(array.InsertNew(0), nullptr);
  EXPECT_EQ(array.GetAt(3)->GetSizeX(), 6);  // the initialised set moved up by one
  // Swap: the elements change arrays.
  array.Swap(copy);
  // The copy had four sets, and the array had six after its two insertions.
  EXPECT_EQ(array.GetSize(), 4);
  EXPECT_EQ(copy.GetSize(), 6);
  EXPECT_EQ(array.GetAt(2)->GetSizeX(), 6);
  // Reset: fresh sets; 0 and -1 leave the array empty.
  ASSERT_TRUE(array.Reset(2));
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetAt(1)->GetSizeX(), 0);
  EXPECT_TRUE(array.Reset(0));
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_TRUE(array.Reset(-1));
  CRenderDataSetArray::FailNextAllocations(1);
  EXPECT_FALSE(array.Reset(3));
  EXPECT_EQ(array.GetSize(), 0);
  // The very first allocation fails, so no element is added and the size stays 6.
  CRenderDataSetArray::FailNextAllocations(1);
  EXPECT_EQ(copy.GetOrCreate(9), nullptr);
  EXPECT_EQ(copy.GetSize(), 6);
}

TEST_F(RenderDataSetArrayTest, GrowingPastTheMemoryKeepsTheSetsMadeSoFar) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(5, 2, 2, {PhantomChannel{PhantomChannel::RampX}}));
  CRenderPropertyData settings;
  // From two sets to seven: the table and two fresh sets are made, the third
  // fails.
  struct Case {
    const char* name;
    // True grows through GetOrCreate(6), false through Resize(7); both ask for seven elements.
    bool byIndex;
  } cases[] = {{"Resize", false}, {"GetOrCreate", true}};
  for (const Case& c : cases) {
    CRenderDataSetArray array;
    ASSERT_EQ(array.Resize(2), 1) << c.name;
    ASSERT_EQ(array.GetAt(1)->Init(phantom.Image(), &settings, 0), S_OK) << c.name;
    // The address is kept to show that growth leaves the set object itself in place, not an equal
    // copy of it.
    CRenderDataSet* kept = array.GetAt(1);
    // Three allocations succeed and the fourth fails: the table, then elements 2 and 3, then
    // element 4.
    CRenderDataSetArray::FailNextAllocations(1, 3);
    if (c.byIndex)
      EXPECT_EQ(array.GetOrCreate(6), nullptr) << c.name;
    else
      EXPECT_EQ(array.Resize(7), 0) << c.name;
    // The failed call still leaves the array larger than before, at 4 and not 2, so a caller must
    // read the size again after a failure.
    ASSERT_EQ(array.GetSize(), 4) << c.name;
    EXPECT_EQ(array.GetAt(1), kept) << c.name;
    EXPECT_EQ(kept->GetSizeX(), 5) << c.name;
    for (int i = 2; i < 4; ++i) {
      EXPECT_NE(array.GetAt(i), array.GetDefault()) << c.name << i;
      EXPECT_EQ(array.GetAt(i)->GetSizeX(), 0) << c.name << i;
    }
    EXPECT_EQ(array.GetAt(4), array.GetDefault()) << c.name;
    // The array stays usable: a later growth completes it.
    ASSERT_NE(array.GetOrCreate(6), nullptr) << c.name;
    EXPECT_EQ(array.GetSize(), 7) << c.name;
    EXPECT_EQ(array.GetAt(1), kept) << c.name;
  }
}

// The references the image holds now (a probe's AddRef and Release).
ULONG References(IUnknown* image) {
  image->AddRef();
  return image->Release();
}

TEST_F(RenderDataSetArrayTest, TheTakingInsertAdoptsTheDataSetItselfOrLeavesItToTheCaller) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(7, 3, 2, {PhantomChannel{PhantomChannel::RampX}}));
  CRenderPropertyData settings;
  // Taken before any set is initialised from the image, as the baseline for the check at the end.
  const ULONG unheld = References(phantom.Image());
  {
    // The inner scope destroys the array, and with it its sets, before the last count is taken.
    CRenderDataSetArray array;
    ASSERT_EQ(array.SetSize(2), 1);
    auto made = std::make_unique<CRenderDataSet>();
    ASSERT_EQ(made->Init(phantom.Image(), &settings, 0), S_OK);
    // The plain pointer identifies the set after the smart pointer has given it up.
    CRenderDataSet* raw = made.get();
    // Refused: the index past the count, a null set, memory running out.
    // The caller keeps the set and the array is unchanged.
    EXPECT_FALSE(array.InsertAt(3, std::move(made)));
    // Passing the same pointer again works because std::move only permits the taking, and a
    // refused call leaves the pointer as it was.
    EXPECT_FALSE(array.InsertAt(-1, std::move(made)));
    std::unique_ptr<CRenderDataSet> none;
    EXPECT_FALSE(array.InsertAt(0, std::move(none)));
    CRenderDataSetArray::FailNextAllocations(1);
    EXPECT_FALSE(array.InsertAt(0, std::move(made)));
    ASSERT_EQ(made.get(), raw);
    EXPECT_EQ(array.GetSize(), 2);
    // Taken: the element is the set itself, and stays so as the array
    // grows, inserts before it and removes around it.
    CRenderDataSet* before0 = array.GetAt(0);
    // The addresses of the neighbours are noted so that the order check covers them as well as the
    // adopted set.
    CRenderDataSet* before1 = array.GetAt(1);
    ASSERT_TRUE(array.InsertAt(1, std::move(made)));
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(array.GetSize(), 3);
    const CRenderDataSet* order[] = {before0, raw, before1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(array.GetAt(i), order[i]) << i;
    // The set moves from 1 to 2 here, growth to seven elements leaves it there, and the two
    // removals at the front bring it to 0.
    ASSERT_NE(array.InsertNew(0), nullptr);
    ASSERT_NE(array.GetOrCreate(6), nullptr);
    EXPECT_EQ(array.GetAt(2), raw);
    ASSERT_EQ(array.RemoveAt(0), 1);
    ASSERT_EQ(array.RemoveAt(0), 1);
    ASSERT_EQ(array.GetAt(0), raw);
    // It reads its volume in place.
    ASSERT_EQ(raw->GetRow(0, 0, 1, 2), S_OK);
    EXPECT_EQ(static_cast<const BYTE*>(raw->GetByteTable())[4], phantom.Value(0, 4, 2, 1));
    raw->ReleaseRow();
    // Appending at the count takes as well.
    auto appended = std::make_unique<CRenderDataSet>();
    ASSERT_EQ(appended->Init(phantom.Image(), &settings, 0), S_OK);
    CRenderDataSet* last = appended.get();
    ASSERT_TRUE(array.InsertAt(array.GetSize(), std::move(appended)));
    EXPECT_EQ(array.GetAt(array.GetSize() - 1), last);
    // The sets hold references while the array lives; without this check the final comparison
    // would also pass if they held none.
    EXPECT_GT(References(phantom.Image()), unheld);
  }
  // The array deleted the sets it took: their hold on the image is gone.
  EXPECT_EQ(References(phantom.Image()), unheld);
}

}  // namespace
