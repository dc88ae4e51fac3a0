/*
 * Checks functions that manage text through a char* slot, which may be null, point to the shared
 * g_emptyText or own a buffer. The functions replace the pointer as needed, and StrFree accepts
 * all three states and leaves null. The other tests cover duplicating, comparing, bounded
 * formatting and texts from resources.
 */
#include "dataserver/foundation/TextBuffer.h"

#include <gtest/gtest.h>

TEST(TextBuffer, SlotsAreNullSharedEmptyOrOwned) {
  char* slot = nullptr;
  StrSetEmpty(&slot);
  EXPECT_EQ(slot, g_emptyText);
  // The append has to give the slot a buffer of its own; writing through the old pointer would
  // change the empty text for every other user.
  ASSERT_TRUE(StrAppend(&slot, "abc"));
  EXPECT_NE(slot, g_emptyText);
  EXPECT_STREQ(slot, "abc");
  EXPECT_STREQ(g_emptyText, "");
  ASSERT_TRUE(StrAppend(&slot, "de"));
  EXPECT_STREQ(slot, "abcde");
  EXPECT_TRUE(StrAppend(&slot, nullptr));
  EXPECT_STREQ(slot, "abcde");
  StrFree(&slot);
  StrFree(&slot);  // twice is harmless
  EXPECT_EQ(slot, nullptr);
  ASSERT_TRUE(StrAssign(&slot, nullptr));
  EXPECT_EQ(slot, g_emptyText);
  ASSERT_TRUE(StrAssign(&slot, "x"));
  EXPECT_STREQ(slot, "x");
  // Allocated with new[] because the slot takes the buffer over, so the test does not delete it
  // itself.
  char* buffer = new char[4]{'y', 0, 0, 0};
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  EXPECT_TRUE(StrAttachLocked(&slot, buffer, &lock));
  EXPECT_EQ(slot, buffer);
  EXPECT_FALSE(StrAttachLocked(&slot, nullptr, &lock));
  DeleteCriticalSection(&lock);
  ASSERT_TRUE(StrAllocate(&slot, 0));
  EXPECT_STREQ(slot, "");
  StrFree(&slot);
}

// A count of -1 takes the whole text and a count past the end stops at the terminator. Null gives
// an empty text, never a null pointer.
struct DuplicateCase {
  const char* text;
  int n;
  const char* expected;
};

class DuplicateTest : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateTest, CopiesTheFirstBytes) {
  char* copy = StrDuplicateN(GetParam().text, GetParam().n);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, GetParam().expected);
  StrFree(&copy);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateTest,
                         ::testing::Values(DuplicateCase{"abcdef", 3, "abc"}, DuplicateCase{"abcdef", -1, "abcdef"},
                                           DuplicateCase{"ab", 5, "ab"}, DuplicateCase{nullptr, 4, ""},
                                           DuplicateCase{nullptr, -1, ""}));

TEST(TextBuffer, DuplicateOfNullIsTheSharedEmptyText) {
  char* copy = StrDuplicate(nullptr);
  EXPECT_EQ(copy, g_emptyText);
  // The pointer is not from the heap here, so StrFree has to recognise it and only reset the slot.
  StrFree(&copy);
  copy = StrDuplicate("q");
  EXPECT_STREQ(copy, "q");
  StrFree(&copy);
}

// The size includes the terminator: "abc" fits in 4 bytes, 3 leave "ab", and 1 leaves room for the
// terminator alone. A cut text is still terminated.
struct FormatCase {
  int size;
  const char* expected;
  BOOL fitted;
};

class BoundedFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BoundedFormatTest, CutsAndSaysSo) {
  char buffer[16];
  EXPECT_EQ(FormatToBuffer(buffer, GetParam().size, "%s", "abc"), GetParam().fitted);
  EXPECT_STREQ(buffer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoundedFormatTest,
                         ::testing::Values(FormatCase{3, "ab", FALSE}, FormatCase{4, "abc", TRUE},
                                           FormatCase{1, "", FALSE}));

TEST(TextBuffer, EqualityAndEmptiness) {
  EXPECT_TRUE(StrEqual("Abc", "aBC", TRUE));
  EXPECT_FALSE(StrEqual("Abc", "aBC", FALSE));
  // Null does not equal a text, though IsEmptyText treats it like "". A single blank counts as
  // text.
  EXPECT_FALSE(StrEqual(nullptr, "a", TRUE));
  EXPECT_TRUE(IsEmptyText(nullptr));
  EXPECT_TRUE(IsEmptyText(""));
  EXPECT_FALSE(IsEmptyText(" "));
  EXPECT_FALSE(FormatToBuffer(nullptr, 4, "x"));
}

TEST(TextBuffer, ResourceStringsLoadAndFormat) {
  char* text = LoadResourceString(3357);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "System is low on memory.");
  StrFree(&text);
  EXPECT_EQ(LoadResourceString(65000), nullptr);
  char* slot = nullptr;
  ASSERT_TRUE(StrFormatResource(&slot, 3225, "C:\\x"));
  EXPECT_STREQ(slot, "Can not create directory \"C:\\x\".");
  // A failed load drops the text that was there and leaves the slot null, unlike a failed
  // StrAttachLocked.
  EXPECT_FALSE(StrFormatResource(&slot, 65000));
  EXPECT_EQ(slot, nullptr);
  ASSERT_TRUE(StrAppendResourceString(&slot, 4051));
  EXPECT_STREQ(slot, "Scanning");
  StrFree(&slot);
  // With a null slot, size 0 sets no limit and the buffer is made to fit.
  ASSERT_TRUE(StrFormatAlloc(&slot, 0, "%d-%s", 7, "x"));
  EXPECT_STREQ(slot, "7-x");
  StrFree(&slot);
  // The limit of 3 includes the terminator, leaving "lo". False means cut, not empty: the slot
  // owns a buffer that has to be freed.
  ASSERT_FALSE(StrFormatAlloc(&slot, 3, "%s", "long"));
  EXPECT_STREQ(slot, "lo");
  StrFree(&slot);
}

TEST(TextBuffer, AGivenBufferOfSizeZeroTakesNoText) {
  char given[8] = "abc";
  char* slot = given;
  // A slot that already points somewhere is taken as the caller's buffer, and the size is its
  // room. Zero then means no room rather than no limit, so text and pointer stay as they were.
  EXPECT_FALSE(StrFormatAlloc(&slot, 0, "%s", "much longer than eight"));
  EXPECT_EQ(slot, given);
  EXPECT_STREQ(given, "abc");
  // Seven digits and the terminator fill the 8 bytes exactly. The slot still points to the local
  // array, so it must not go to StrFree.
  EXPECT_TRUE(StrFormatAlloc(&slot, 8, "%d", 1234567));
  EXPECT_STREQ(given, "1234567");
}
