// The lookup-table set: the 12-bit master with its derived 8-bit tables,
// identity checks, copies out and TIFF colour maps.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

// Exercises one lookup-table set per test: values go in as 8-bit tables or 16-bit colour maps and
// are read back in the other widths, which shows how the 12-bit master rounds and scales. The
// fixture creates the set and gives up its use after the test.
class ChannelLookupTablesTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    tables = new CChannelLookupTables;  // created with the fixture's one use
  }
  void TearDown() override {
    // The set is counted by uses, so the fixture drops its use and does not delete it.
    tables->DropUse();
    ReportingTest::TearDown();
  }
  CChannelLookupTables* tables = nullptr;
};

TEST_F(ChannelLookupTablesTest, NewChannelsAreIdentityAndCopiesFollowTheMaster) {
  // Channel -1 asks about all channels together; a fresh set answers yes.
  EXPECT_TRUE(tables->IsIdentity(-1));
  std::vector<BYTE> t8(256), t12(4096);
  std::vector<WORD> t16(4096);
  ASSERT_EQ(tables->GetTable8(2, t8.data(), 0), 1) << "the set grows to the channel";
  EXPECT_EQ(tables->GetChannelCount(), 3);
  ASSERT_EQ(tables->GetTable16(2, t16.data(), 0), 1);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(t16[i], i);
  std::vector<BYTE> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
  ASSERT_TRUE(tables->SetTable8(1, ramp.data()));
  // One changed channel is enough to make the answer for -1 false, while its neighbour 0 stays
  // identity.
  EXPECT_FALSE(tables->IsIdentity(1));
  EXPECT_FALSE(tables->IsIdentity(-1));
  EXPECT_TRUE(tables->IsIdentity(0));
  ASSERT_EQ(tables->GetTable8(1, t8.data(), 0), 1);
  EXPECT_EQ(t8, ramp) << "every 8-bit value survives the 12-bit master";
  ASSERT_EQ(tables->GetTable12To8(1, t12.data(), 0), 1);
  ASSERT_EQ(tables->GetTable16(1, t16.data(), 0), 1);
  for (int i = 0; i < 4096; ++i) {
    // The 12-bit input selects an 8-bit entry by its upper eight bits: input 0x123 uses entry 0x12
    // = 18, which holds 237.
    ASSERT_EQ(t12[i], ramp[i >> 4]);
    // Inputs 0x120 to 0x12F may thus give anything from 0xED0 to 0xEDF.
    ASSERT_EQ(t16[i] >> 4, ramp[i >> 4]) << "12-bit output within the 8-bit step";
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(ChannelLookupTablesTest, BadOutputsReportOnce) {
  EXPECT_EQ(tables->GetTable8(0, nullptr, 0), 0);
  std::vector<BYTE> t8(256);
  // Here -1 is refused, unlike in IsIdentity; each of the two refused calls leaves one message.
  EXPECT_EQ(tables->GetTable8(-1, t8.data(), 0), 0);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Invalid parameter for lookup table.");
}

TEST_F(ChannelLookupTablesTest, ColorMapsUseHighBytesWhenAnyIsSetAndComeBackTimes257) {
  std::vector<WORD> r(256), g(256), b(256);
  // All values are below 256, so every high byte is 0.
  for (int i = 0; i < 256; ++i) r[i] = static_cast<WORD>(i), g[i] = static_cast<WORD>(255 - i), b[i] = 7;
  ASSERT_TRUE(tables->SetFromColorMap(r.data(), g.data(), b.data()));
  std::vector<BYTE> t8(256);
  tables->GetTable8(1, t8.data(), 0);
  EXPECT_EQ(t8[0], 255) << "no high byte anywhere: low bytes";
  // A single high byte switches the reading over: blue entry 3 becomes 0x12 and entry 4, still 7,
  // becomes 0.
  b[3] = 0x1200;
  ASSERT_TRUE(tables->SetFromColorMap(r.data(), g.data(), b.data()));
  tables->GetTable8(2, t8.data(), 0);
  EXPECT_EQ(t8[3], 0x12);
  EXPECT_EQ(t8[4], 0);
  std::vector<WORD> out[3] = {std::vector<WORD>(256), std::vector<WORD>(256), std::vector<WORD>(256)};
  ASSERT_TRUE(tables->FillColorMap(out[0].data(), out[1].data(), out[2].data()));
  // Multiplying by 257 repeats the byte in both halves: 0x12 comes back as 0x1212.
  EXPECT_EQ(out[2][3], 0x12 * 257);
  // A null in one of the three maps is enough for refusal, in either direction.
  EXPECT_FALSE(tables->SetFromColorMap(nullptr, g.data(), b.data()));
  EXPECT_FALSE(tables->FillColorMap(out[0].data(), nullptr, out[2].data()));
}

}  // namespace
