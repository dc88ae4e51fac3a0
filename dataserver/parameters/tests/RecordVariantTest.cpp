/*
 * Packs bytes into a VARIANT that holds a safe array of VT_UI1 and gets them out again, either by
 * TakeByteArray, which empties the variant and returns a buffer the caller frees, or by
 * CopyByteArray, which fills a buffer of the caller's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dataserver/parameters/RecordVariant.h"

TEST(RecordVariant, BytesMadeIntoAVariantComeBackWhole) {
  const BYTE bytes[] = {1, 2, 3, 0, 255};
  VARIANT v;
  ASSERT_TRUE(MakeByteArrayVariant(&v, bytes, 5));
  EXPECT_EQ(v.vt, VT_ARRAY | VT_UI1);
  long length = 0;
  BYTE* taken = TakeByteArray(&v, &length, TRUE);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(std::vector<BYTE>(taken, taken + length), std::vector<BYTE>(bytes, bytes + 5));
  EXPECT_EQ(v.vt, VT_EMPTY);
  std::free(taken);
}

TEST(RecordVariant, CopyOfAShortRecordFailsAndLeavesTheBufferAlone) {
  struct Case {
    long sent, wanted;
    bool ok;
  };
  // A longer record passes and its surplus is dropped: 29 bytes sent for 28 wanted fill all 28
  // with 7. With 27 sent nothing is copied and the buffer keeps its 1s.
  for (Case c : {Case{28, 28, true}, Case{29, 28, true}, Case{27, 28, false}, Case{1, 8, false}}) {
    std::vector<BYTE> sent(c.sent, 7);
    VARIANT v;
    ASSERT_TRUE(MakeByteArrayVariant(&v, sent.data(), c.sent));
    std::vector<BYTE> buffer(c.wanted, 1);
    EXPECT_EQ(CopyByteArray(&v, buffer.data(), c.wanted) != FALSE, c.ok) << c.sent;
    EXPECT_EQ(buffer, std::vector<BYTE>(c.wanted, c.ok ? 7 : 1)) << c.sent;
  }
}

TEST(RecordVariant, OnlyAOneDimensionalByteArrayFromZeroIsTaken) {
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 5;
  // Preset to a wrong value to show that a refusal writes 0.
  long length = 9;
  EXPECT_EQ(TakeByteArray(&number, &length, TRUE), nullptr);
  EXPECT_EQ(length, 0);

  // The lower bound is 1 instead of 0, which alone gets this byte array refused.
  SAFEARRAY* shifted = SafeArrayCreateVector(VT_UI1, 1, 4);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = shifted;
  EXPECT_EQ(TakeByteArray(&v, &length, FALSE), nullptr);
  EXPECT_EQ(v.vt, VT_EMPTY) << "a refused array is destroyed";

  VARIANT longs;
  VariantInit(&longs);
  longs.vt = VT_ARRAY | VT_I4;
  longs.parray = SafeArrayCreateVector(VT_I4, 0, 4);
  ASSERT_NE(longs.parray, nullptr);
  EXPECT_EQ(TakeByteArray(&longs, &length, FALSE), nullptr);
  EXPECT_EQ(longs.vt, VT_EMPTY) << "an array of another type is destroyed too";
  EXPECT_EQ(longs.parray, nullptr);
  EXPECT_FALSE(ClearByteArrayVariant(nullptr));
  EXPECT_FALSE(MakeByteArrayVariant(&v, nullptr, 3));
}
