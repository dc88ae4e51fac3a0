/*
 * Checks BSTR allocation, reallocation and UTF-8 conversion, then the behaviour when allocations
 * are made to fail. Lengths are examined both through the Sys functions and in the raw memory
 * around the pointer. Failures are armed with FailBstrAllocations, which counts down on the
 * calling thread, so the number armed has to match the allocations a test then attempts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/com/Com.h"
#include "platform/com/testing/BstrFault.h"

TEST(Bstr, KeepsItsLengthBeforeTheCharactersAndEndsWithZero) {
  BSTR s = SysAllocString(u"Darvo");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 5u);
  EXPECT_EQ(SysStringByteLen(s), 10u);
  UINT32 prefix;
  // The four bytes before the first character hold the length in bytes without the terminator: 5
  // characters of 2 bytes give 10.
  std::memcpy(&prefix, reinterpret_cast<BYTE*>(s) - 4, 4);
  EXPECT_EQ(prefix, 10u);
  EXPECT_EQ(s[5], 0);
  SysFreeString(s);
}

TEST(Bstr, HoldsEmbeddedZerosAndOddByteCounts) {
  const OLECHAR text[] = {u'a', 0, u'b'};
  BSTR s = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(yrel::com::BstrView(s), std::u16string_view(text, 3));
  SysFreeString(s);
  BSTR bytes = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(bytes), 3u);
  // Three bytes hold only one whole 16-bit character, so the character count rounds down; the
  // comparison below also covers a zero after the odd byte.
  EXPECT_EQ(SysStringLen(bytes), 1u);
  EXPECT_EQ(std::memcmp(bytes, "abc\0", 4), 0);
  SysFreeString(bytes);
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_EQ(yrel::com::BstrToUtf8(nullptr), "");
}

TEST(Bstr, ReallocationReplacesTheContent) {
  BSTR s = SysAllocString(u"old");
  ASSERT_TRUE(SysReAllocString(&s, u"longer text"));
  EXPECT_EQ(yrel::com::BstrView(s), u"longer text");
  ASSERT_TRUE(SysReAllocStringLen(&s, s, 6)) << "the source may be the target itself";
  EXPECT_EQ(yrel::com::BstrView(s), u"longer");
  SysFreeString(s);
}

TEST(Bstr, ConvertsUtf8BothWays) {
  const char* texts[] = {"", "plain", "\xC2\xB5m", "\xE2\x82\xAC 5", "\xF0\x9F\x94\xAC"};
  for (const char* text : texts) {
    BSTR s = yrel::com::BstrFromUtf8(text);
    EXPECT_EQ(yrel::com::BstrToUtf8(s), text);
    SysFreeString(s);
  }
  BSTR micro = yrel::com::BstrFromUtf8("\xC2\xB5");
  EXPECT_EQ(SysStringLen(micro), 1u);
  EXPECT_EQ(micro[0], 0xB5);
  SysFreeString(micro);
  // The literal is split because a hex escape takes every hex digit that follows it, and b is one.
  // The invalid byte becomes a single U+FFFD.
  BSTR broken = yrel::com::BstrFromUtf8("a\xFF" "b");
  EXPECT_EQ(yrel::com::BstrView(broken), u"a\uFFFDb");
  SysFreeString(broken);
}

TEST(Bstr, AnAllocationThatFailsGivesNullAndKeepsTheOldText) {
  BSTR kept = SysAllocString(u"kept");
  // Four failures for the four attempts below, the reallocation included; a fifth attempt has to
  // succeed.
  yrel::com::testing::FailBstrAllocations(4);
  EXPECT_EQ(SysAllocString(u"a"), nullptr);
  EXPECT_EQ(SysAllocStringLen(u"ab", 2), nullptr);
  EXPECT_EQ(yrel::com::BstrFromUtf8(""), nullptr) << "an empty text is an allocation too";
  EXPECT_FALSE(SysReAllocString(&kept, u"new"));
  EXPECT_EQ(yrel::com::BstrToUtf8(kept), "kept");
  // The count is used up: allocations work again.
  BSTR fresh = SysAllocStringByteLen("xy", 2);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(SysStringByteLen(fresh), 2u);
  SysFreeString(fresh);
  yrel::com::testing::FailBstrAllocations(5);
  yrel::com::testing::FailBstrAllocations(0);
  EXPECT_TRUE(SysReAllocString(&kept, u"new")) << "0 ends the fault";
  EXPECT_EQ(yrel::com::BstrToUtf8(kept), "new");
  SysFreeString(kept);
}

// The fault is the arming thread's: another thread's allocations neither
// fail nor use it up, so a test's armed call cannot lose it to a worker.
TEST(Bstr, AnArmedFaultIsTheArmingThreadsOnly) {
  yrel::com::testing::FailBstrAllocations(1);
  bool otherGotOne = false;
  std::thread other([&] {
    BSTR text = SysAllocString(u"other");
    otherGotOne = text != nullptr;
    SysFreeString(text);
  });
  // Joining first makes sure the other thread allocated while the fault was still armed here.
  other.join();
  EXPECT_TRUE(otherGotOne);
  EXPECT_EQ(SysAllocString(u"mine"), nullptr) << "the other thread took the fault";
  BSTR after = SysAllocString(u"after");
  EXPECT_NE(after, nullptr);
  SysFreeString(after);
}
