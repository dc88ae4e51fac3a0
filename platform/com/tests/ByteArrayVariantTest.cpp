// Byte blocks in VARIANTs: made as one-dimensional unsigned-byte arrays
// from index 0, and cleared only where they hold such an array.
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/ByteArrayVariant.h"
#include "platform/com/SafeArray.h"

namespace ByteArrayVariantTests {
namespace {

// Copies the array's bytes out while its data is accessed. The count is upper + 1 because the
// lower bound is 0: 12 bytes have upper bound 11, and an empty array has -1 and gives an empty
// vector. A failed access gives an empty vector too.
std::vector<BYTE> Held(const VARIANT& v) {
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(v.parray, &data))) return {};
  LONG upper = -2;
  SafeArrayGetUBound(v.parray, 1, &upper);
  std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + upper + 1);
  SafeArrayUnaccessData(v.parray);
  return bytes;
}

TEST(ByteArrayVariant, HoldsTheBlockFromIndexZeroOrNothingWhenItCannotBeFilled) {
  const BYTE distribution[] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  // A null block is acceptable only with a count of 0, which still makes a real array without
  // elements; null with a count of 4 has nothing to copy from and is refused.
  const struct {
    const BYTE* bytes;
    ULONG count;
    bool made;
  } cases[] = {{distribution, 12, true}, {distribution, 1, true}, {distribution, 0, true}, {nullptr, 0, true},
               {nullptr, 4, false}};
  for (const auto& c : cases) {
    VARIANT v;
    v.vt = VT_I4, v.lVal = 7;  // whatever was there before is not kept
    ASSERT_EQ(MakeByteArrayVariant(&v, c.bytes, c.count), c.made ? TRUE : FALSE) << c.count;
    if (!c.made) {
      EXPECT_EQ(v.vt, VT_EMPTY) << "a block that cannot be filled leaves nothing";
      continue;
    }
    ASSERT_EQ(v.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
    LONG lower = -1;
    ASSERT_EQ(SafeArrayGetLBound(v.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(Held(v), std::vector<BYTE>(c.bytes, c.bytes + c.count));
    EXPECT_TRUE(ClearByteArrayVariant(&v));
    EXPECT_EQ(v.vt, VT_EMPTY);
    // The pointer is reset along with the type, so the cleared variant keeps no address of the
    // destroyed array.
    EXPECT_EQ(v.parray, nullptr);
  }
  EXPECT_FALSE(MakeByteArrayVariant(nullptr, distribution, 4));
}

TEST(ByteArrayVariant, ClearingEmptiesAnyVariantButFreesOnlyByteArrays) {
  VARIANT number;
  number.vt = VT_I4, number.lVal = 12;
  EXPECT_TRUE(ClearByteArrayVariant(&number));
  EXPECT_EQ(number.vt, VT_EMPTY);

  // An array of another element type is not this routine's to destroy.
  VARIANT longs;
  longs.vt = VT_ARRAY | VT_I4;
  longs.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  // Clearing resets the variant, so the array's address is kept aside. The later SafeArrayDestroy
  // both shows that the array survived and releases it.
  SAFEARRAY* kept = longs.parray;
  EXPECT_TRUE(ClearByteArrayVariant(&longs));
  EXPECT_EQ(longs.vt, VT_EMPTY);
  EXPECT_EQ(SafeArrayDestroy(kept), S_OK) << "the array is still alive and the caller's";

  EXPECT_FALSE(ClearByteArrayVariant(nullptr));
}

}  // namespace
}  // namespace ByteArrayVariantTests
