// The 12-bit colour tables of a paint: the display colour scaled over the
// 12-bit range with 255 reached at 4080 and held above it, and with a lookup
// table each sample taking the entry of its looked-up value.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

namespace ColorTablesCase {
namespace {

TEST(ColorTablesTest, TwelveBitEntriesScaleTheColourAndHoldAtFull) {
  struct Case {
    COLORREF color;
    unsigned sample;
    DWORD entry;
  } const cases[] = {
      {0xFFFFFF, 0, 0x000000},    {0xFFFFFF, 15, 0x000000},   {0xFFFFFF, 16, 0x010101},
      {0xFFFFFF, 2048, 0x808080}, {0xFFFFFF, 4080, 0xFFFFFF}, {0xFFFFFF, 4095, 0xFFFFFF},
      {0x0000FF, 4095, 0x0000FF}, {0x00FF00, 4095, 0x00FF00}, {0xFF0000, 4095, 0xFF0000},
      {0x000080, 4095, 0x000080}, {0x804020, 2048, 0x402010}, {0x000000, 4095, 0x000000},
  };
  for (const Case& c : cases) {
    DWORD* table = BuildByteColorTable12(c.color, nullptr, 0);
    ASSERT_NE(table, nullptr);
    // Entries are {blue, green, red, 0}: the colour's red byte lands in byte 2.
    const DWORD rgb = c.entry;
    const DWORD expected = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    EXPECT_EQ(table[c.sample], expected) << std::hex << "colour " << c.color << " sample " << std::dec << c.sample;
    for (unsigned i = 1; i < 4096; ++i)
      for (int byte = 0; byte < 3; ++byte)
        ASSERT_GE(table[i] >> (8 * byte) & 0xFF, table[i - 1] >> (8 * byte) & 0xFF) << "rising, sample " << i;
    ScratchFree(table);
  }
}

TEST(ColorTablesTest, TwelveBitEntriesThroughALookupTableAreTheEntriesOfTheLookedUpValues) {
  enginetest::TestStore s(1, 1, 1, 2, 2, kImageType12Bit, kStorageMemory, 5);
  CChannelLookupTables* lut = nullptr;
  ASSERT_TRUE(s.store()->GetLookupTables(&lut) && lut);
  std::vector<BYTE> falling(256);
  for (int i = 0; i < 256; ++i) falling[i] = static_cast<BYTE>(255 - i);
  lut->SetCurveFromTable8(0, falling.data());
  std::vector<WORD> master(4096);
  ASSERT_TRUE(lut->GetTable16(0, master.data(), 0));
  ASSERT_NE(master[0], master[4095]) << "the table is not the identity";
  for (COLORREF color : {0xFFFFFFu, 0x3080F0u}) {
    DWORD* looked = BuildByteColorTable12(color, lut, 0);
    DWORD* plain = BuildByteColorTable12(color, nullptr, 0);
    ASSERT_NE(looked, nullptr);
    ASSERT_NE(plain, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(looked[i], plain[master[i] & 0x0FFF]) << "sample " << i;
    ScratchFree(plain);
    ScratchFree(looked);
  }
  lut->DropUse();
}

}  // namespace
}  // namespace ColorTablesCase
