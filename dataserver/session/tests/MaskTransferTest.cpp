/*
 * Checks the size rules that bind image planes to a mask in CMaskTransfer, then the helpers that
 * convert variants, texts and 16-bit matrices. The plane test takes one transfer object through a
 * chain of states, so its expectations depend on the setters called before them and their order
 * matters. The helper tests are tables or single calls that share no state.
 */
#include "dataserver/session/MaskTransfer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/session/ConversionHelpers.h"
#include "platform/com/Bstr.h"

namespace {

using Block = CMaskTransfer::Block;

// One bit per pixel, rounded up to whole 32-bit words: width 33 needs two words, so 8 bytes. For
// 0x7FFFFFFF the rounding passes the range of a LONG, which is why the result is compared as
// int64_t. A negative width counts as empty.
TEST(MaskTransfer, MaskRowsArePaddedToThirtyTwoBits) {
  struct Case {
    LONG width;
    int64_t bytes;
  } cases[] = {{0, 0}, {1, 4}, {32, 4}, {33, 8}, {-1, 0}, {0x7FFFFFFF, 268435456}};
  for (const Case& c : cases) EXPECT_EQ(CMaskTransfer::MaskRowBytes(c.width), c.bytes) << c.width;
}

TEST(MaskTransfer, PlanesAndMaskMustFitTheirGeometry) {
  CMaskTransfer transfer;
  EXPECT_TRUE(transfer.IsIncomplete());
  EXPECT_FALSE(transfer.SetPlanes({}, 4, 2, 0, 0, {}));
  EXPECT_FALSE(transfer.SetPlanes({Block(8)}, 4, 2, 0, 0, {3})) << "type 3";
  // The type scales the size needed: 4 x 2 samples take 8 bytes as type 1 but 16 as type 2.
  EXPECT_FALSE(transfer.SetPlanes({Block(8)}, 4, 2, 0, 0, {2})) << "16-bit plane too small";
  // 0x10000 * 0x10000 is 2^32, which truncates to 0 in 32 bits; a check done there would accept
  // the 8-byte block.
  EXPECT_FALSE(transfer.SetPlanes({Block(8)}, 0x10000, 0x10000, 0, 0, {1})) << "the 64-bit product is checked";
  ASSERT_TRUE(transfer.SetPlanes({Block(8), Block(16)}, 4, 2, 7, 9, {1, 2}));
  EXPECT_TRUE(transfer.IsIncomplete()) << "planes only";
  EXPECT_EQ(transfer.GetPlaneCount(), 2);
  EXPECT_EQ(transfer.GetValue1(), 7);
  EXPECT_FALSE(transfer.SetMask(Block(4), 4, 2, 0, 0)) << "two rows of four bytes needed";
  EXPECT_FALSE(transfer.SetMask(Block(0), -1, 2, 0, 0));
  ASSERT_TRUE(transfer.SetMask(Block(8, 0xFF), 4, 2, 1, 2));
  EXPECT_FALSE(transfer.IsIncomplete());
  EXPECT_EQ(transfer.GetPlaneCount(), 2) << "a mask of the same size keeps the planes";
  // Planes of the same size keep the mask; of another size clear it.
  ASSERT_TRUE(transfer.SetPlanes({Block(8)}, 4, 2, 0, 0, {1}));
  EXPECT_EQ(transfer.GetMask().size(), 8u);
  ASSERT_TRUE(transfer.SetPlanes({Block(9)}, 3, 3, 0, 0, {1}));
  EXPECT_TRUE(transfer.GetMask().empty());
  EXPECT_EQ(transfer.GetWidth(), 3);
  // A mask of another size clears the planes.
  ASSERT_TRUE(transfer.SetMask(Block(4), 1, 1, 0, 0));
  EXPECT_EQ(transfer.GetPlaneCount(), 0);
  EXPECT_EQ(transfer.CopyMask(), transfer.GetMask());
  transfer.Clear();
  EXPECT_TRUE(transfer.IsIncomplete());
  EXPECT_EQ(transfer.GetWidth(), 0);
}

TEST(ConversionHelpers, VariantsConvertOnlyFromTheirNumericTypes) {
  struct Case {
    VARTYPE vt;
    double number;
    BOOL converts;
    LONG asLong;
  } cases[] = {{VT_I2, -3, TRUE, -3}, {VT_I4, 70000, TRUE, 70000}, {VT_R4, 2.75, TRUE, 2}, {VT_R8, -2.75, TRUE, -2},
               {VT_BSTR, 0, FALSE, 0}, {VT_BOOL, 0, FALSE, 0}, {VT_R8, 1e12, TRUE, 0}};
  for (const Case& c : cases) {
    VARIANT value;
    VariantInit(&value);
    value.vt = c.vt;
    if (c.vt == VT_I2) value.iVal = static_cast<SHORT>(c.number);
    if (c.vt == VT_I4) value.lVal = static_cast<LONG>(c.number);
    if (c.vt == VT_R4) value.fltVal = static_cast<float>(c.number);
    if (c.vt == VT_R8) value.dblVal = c.number;
    // The text reads as a number, yet a string variant must be refused rather than parsed.
    if (c.vt == VT_BSTR) value.bstrVal = yrel::com::BstrFromUtf8("1.5");
    double number = -1;
    EXPECT_EQ(VariantToDouble(&number, &value), c.converts) << c.vt;
    if (c.converts) {
      EXPECT_DOUBLE_EQ(number, c.number);
    }
    LONG whole = -1;
    // The bound only parts 1e12 from the small values in the table; it is not the exact limit of a
    // LONG.
    const BOOL longConverts = c.converts && std::abs(c.number) < 3e9;
    EXPECT_EQ(VariantToLong(&whole, &value), longConverts) << c.vt << " " << c.number;
    if (longConverts) {
      EXPECT_EQ(whole, c.asLong);
    }
    // Frees the string allocated for the VT_BSTR case.
    VariantClear(&value);
  }
  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  BOOL on = FALSE;
  EXPECT_TRUE(VariantToBool(&on, &flag));
  EXPECT_TRUE(on);
  double date = 0;
  EXPECT_FALSE(VariantToDate(&date, &flag));
}

TEST(ConversionHelpers, TextsAndMatrices) {
  // The length counts UTF-8 bytes, not characters: five letters, two bytes for the micro sign and
  // the space make 8.
  BSTR text = AnsiToBstr("micro\xC2\xB5 scope", 8);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "micro\xC2\xB5 ");
  SysFreeString(text);
  EXPECT_EQ(AnsiToNewBstr(nullptr), nullptr);
  int16_t** matrix = Alloc16BitMatrix(3, 5);
  ASSERT_NE(matrix, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) matrix[r][c] = static_cast<int16_t>(r * 5 + c);
  EXPECT_EQ(matrix[2][4], 14);
  // Rows lie back to back, so row 1 starts five elements after row 0.
  EXPECT_EQ(matrix[1] - matrix[0], 5);
  free(matrix);
  EXPECT_EQ(Alloc16BitMatrix(0, 5), nullptr);
  EXPECT_EQ(Alloc16BitMatrix(0x7FFFFFFF, 0x7FFFFFFF), nullptr);
}

}  // namespace
