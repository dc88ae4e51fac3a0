// OLE colours translated for drawing without a palette.
#include <gtest/gtest.h>

#include "platform/win/OleColor.h"
#include "platform/win/gdi/WinGdi.h"

// Each table row goes through OleTranslateColor with a null palette, and both the result code and
// the output are compared with the row.
TEST(OleColorTest, EachFormTranslatesOrIsRefused) {
  const struct {
    OLE_COLOR color;
    HRESULT result;
    COLORREF translated;  // kept as 0x12345678 on a refusal
  } cases[] = {
      {0x00336699, S_OK, 0x00336699},
      {0x02336699, S_OK, 0x00336699},
      {0x80000000 | COLOR_BACKGROUND, S_OK, RGB(58, 110, 165)},
      {0x80000000 | COLOR_WINDOW, S_OK, RGB(255, 255, 255)},
      {0x80000000 | COLOR_INFOBK, S_OK, RGB(255, 255, 225)},
      {0x80000000 | (COLOR_INFOBK + 1), E_INVALIDARG, 0x12345678},
      {0x01000003, E_INVALIDARG, 0x12345678},
      {0x12345678, E_INVALIDARG, 0x12345678},
      {0xFFFFFFFF, E_INVALIDARG, 0x12345678},
  };
  for (const auto& c : cases) {
    // Refilled for each row, so that an output left over from the row before cannot pass for an
    // untouched one.
    COLORREF out = 0x12345678;
    EXPECT_EQ(OleTranslateColor(c.color, nullptr, &out), c.result) << std::hex << c.color;
    EXPECT_EQ(out, c.translated) << std::hex << c.color;
  }
  // The colour is one the table accepts, so the refusal comes from the null output alone.
  EXPECT_EQ(OleTranslateColor(0x00336699, nullptr, nullptr), E_INVALIDARG);
}
