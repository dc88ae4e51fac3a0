/*
 * Checks a growable list of render property records that owns one block of entries plus a template
 * record. The template serves both as the filler for new entries and as the answer to reads
 * outside the list, so reads never give null. Most tests tag records with a render mode and
 * compare the sequence of modes after every change. HasBlock shows when the storage is held and
 * when it is freed.
 */
#include "dataserver/render3d/com/RenderPropertyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record of the mode with the shininess of channel 1.
struct Record {
  Record(LONG mode, double shininess) {
    data.SetRenderMode(mode);
    data.SetShininess(1, shininess);
  }
  // Lets a temporary Record be passed where the list takes a property record. The temporary dies
  // at the end of the full expression, so the list must copy it, lists included.
  operator const CRenderPropertyData&() const { return data; }
  CRenderPropertyData data;
};

// Render modes of the entries in order.
std::vector<LONG> Modes(const CRenderPropertyList& list) {
  std::vector<LONG> modes;
  for (int i = 0; i < list.GetCount(); ++i) modes.push_back(list.GetAt(i)->GetRenderMode());
  return modes;
}

TEST(RenderPropertyList, ReadsOutsideTheListGiveTheTemplate) {
  CRenderPropertyList list;
  list.Template().SetRenderMode(6);
  // Index 0 of an empty list is already outside it.
  EXPECT_EQ(list.GetAt(0), &list.Template());
  ASSERT_TRUE(list.Resize(2));
  const CRenderPropertyList& constant = list;
  for (int i : {-1, 2, 100}) {
    EXPECT_EQ(list.GetAt(i), &list.Template()) << i;
    EXPECT_EQ(constant.GetAt(i), &list.Template()) << i;
  }
  EXPECT_NE(list.GetAt(1), &list.Template());
  // The new entries are copies of the template: equal in content, but at an address of their own.
  EXPECT_EQ(list.GetAt(1)->GetRenderMode(), 6);
}

TEST(RenderPropertyList, ResetAndResize) {
  CRenderPropertyList list;
  list.Template().SetRenderMode(3);
  // Reset and Resize judge zero differently: Reset(0) returns false, while Resize(0) returns true.
  EXPECT_FALSE(list.Reset(0));
  EXPECT_FALSE(list.HasBlock());
  EXPECT_TRUE(list.Reset(3));
  EXPECT_EQ(Modes(list), (std::vector<LONG>{3, 3, 3}));
  // A refused count still empties the list: the three entries are gone afterwards, and the block
  // with them.
  EXPECT_FALSE(list.Reset(-2));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.HasBlock());
  EXPECT_TRUE(list.Resize(0));
  EXPECT_FALSE(list.Resize(-1));
  ASSERT_TRUE(list.SetAt(0, Record(1, 4.0)));
  ASSERT_TRUE(list.Resize(3));
  // Growing keeps entry 0 and fills only positions 1 and 2 from the template.
  EXPECT_EQ(Modes(list), (std::vector<LONG>{1, 3, 3}));
  EXPECT_DOUBLE_EQ(list.GetAt(0)->GetShininess(1), 4.0);  // moved with its lists
  EXPECT_TRUE(list.Resize(1));
  EXPECT_TRUE(list.HasBlock());  // shrinking keeps the block
  EXPECT_EQ(Modes(list), (std::vector<LONG>{1}));
  EXPECT_TRUE(list.Resize(0));
  EXPECT_FALSE(list.HasBlock());
}

TEST(RenderPropertyList, SetAtBeyondTheEndFillsWithTheTemplate) {
  CRenderPropertyList list;
  list.Template().SetRenderMode(2);
  EXPECT_FALSE(list.SetAt(-1, Record(5, 1)));
  ASSERT_TRUE(list.SetAt(5, Record(5, 2.5)));
  // Storing at 5 in an empty list creates positions 0 to 4 from the template first.
  EXPECT_EQ(Modes(list), (std::vector<LONG>{2, 2, 2, 2, 2, 5}));
  EXPECT_DOUBLE_EQ(list.GetAt(5)->GetShininess(1), 2.5);
  // An entry of the list itself copied past the end survives the growth.
  ASSERT_TRUE(list.SetAt(7, *list.GetAt(5)));
  // Position 6 was skipped and takes the template's mode 2; position 7 holds the copy of entry 5.
  EXPECT_EQ(Modes(list), (std::vector<LONG>{2, 2, 2, 2, 2, 5, 2, 5}));
  EXPECT_DOUBLE_EQ(list.GetAt(7)->GetShininess(1), 2.5);
}

TEST(RenderPropertyList, SetAllAppendInsertRemovePop) {
  CRenderPropertyList list;
  CRenderPropertyData records[3];
  for (int i = 0; i < 3; ++i) records[i].SetRenderMode(i + 1);
  EXPECT_FALSE(list.SetAll(nullptr, 3));
  ASSERT_TRUE(list.SetAll(records, 3));
  ASSERT_TRUE(list.Append(Record(8, 0)));
  EXPECT_EQ(Modes(list), (std::vector<LONG>{1, 2, 3, 8}));
  ASSERT_TRUE(list.SetAll(records, 2));  // entries beyond 2 stay
  EXPECT_EQ(Modes(list), (std::vector<LONG>{1, 2, 3, 8}));

  // Valid positions run from 0 to the count inclusive. With four entries 5 is refused, and with
  // six entries 6 appends. The cases build on one another, so their order matters.
  struct InsertCase {
    int at;
    LONG mode;
    bool ok;
    std::vector<LONG> after;
  } inserts[] = {{-1, 7, false, {1, 2, 3, 8}}, {5, 7, false, {1, 2, 3, 8}}, {0, 7, true, {7, 1, 2, 3, 8}},
                 {2, 6, true, {7, 1, 6, 2, 3, 8}}, {6, 4, true, {7, 1, 6, 2, 3, 8, 4}}};
  for (const InsertCase& c : inserts) {
    EXPECT_EQ(list.InsertAt(c.at, Record(c.mode, 0)), c.ok) << c.at;
    EXPECT_EQ(Modes(list), c.after) << c.at;
  }
  // Entry 4 has mode 3 and is itself moved by the insertion at 1. The list has to insert the value
  // it had before the shift.
  ASSERT_TRUE(list.InsertAt(1, *list.GetAt(4)));  // from inside the list
  EXPECT_EQ(Modes(list), (std::vector<LONG>{7, 3, 1, 6, 2, 3, 8, 4}));

  EXPECT_FALSE(list.RemoveAt(-1));
  EXPECT_FALSE(list.RemoveAt(8));
  ASSERT_TRUE(list.RemoveAt(0));
  // Counted after the first removal: position 3 of {3, 1, 6, 2, 3, 8, 4} is the 2.
  ASSERT_TRUE(list.RemoveAt(3));
  EXPECT_EQ(Modes(list), (std::vector<LONG>{3, 1, 6, 3, 8, 4}));

  // The popped record is no longer counted but can still be read through the returned pointer.
  CRenderPropertyData* last = list.PopLast();
  EXPECT_EQ(last->GetRenderMode(), 4);
  EXPECT_NE(last, &list.Template());
  EXPECT_EQ(list.GetCount(), 5);
}

TEST(RenderPropertyList, EmptyingFreesTheBlockAndPopOfEmptyGivesTheTemplate) {
  CRenderPropertyList list;
  EXPECT_EQ(list.PopLast(), &list.Template());
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_TRUE(list.Append(Record(1, 3.0)));
  ASSERT_TRUE(list.RemoveAt(0));
  EXPECT_FALSE(list.HasBlock());
  ASSERT_TRUE(list.Append(Record(5, 3.0)));
  // Popping the only entry frees the block, yet the record and its channel list stay readable, so
  // the pointer cannot lead into that block.
  CRenderPropertyData* spare = list.PopLast();
  EXPECT_EQ(spare->GetRenderMode(), 5);
  EXPECT_DOUBLE_EQ(spare->GetShininess(1), 3.0);
  EXPECT_FALSE(list.HasBlock());
}

TEST(RenderPropertyList, SwapExchangesTheEntries) {
  // Different lengths, so that the counts must change sides along with the entries.
  CRenderPropertyList a, b;
  ASSERT_TRUE(a.Append(Record(1, 0)));
  ASSERT_TRUE(b.Append(Record(2, 0)));
  ASSERT_TRUE(b.Append(Record(3, 0)));
  a.Swap(b);
  EXPECT_EQ(Modes(a), (std::vector<LONG>{2, 3}));
  EXPECT_EQ(Modes(b), (std::vector<LONG>{1}));
}

}  // namespace
