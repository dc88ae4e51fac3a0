/*
 * Tests the scan information block on its own, without an image file or a recording object. Trees
 * of tagged items are written to bytes and read back, and blocks assembled entry by entry show how
 * the reader treats older units, second names for a value, missing ends, unknown tags, wrong sizes
 * and cut-off data. Further tests hold the tag table to its own rules and pin the written bytes,
 * down to text lengths and zero padding.
 */
#include "dataserver/formats/ScanInfoBlock.h"

#include <gtest/gtest.h>

#include <functional>

#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ScanInfoTags.h"

using namespace scan_info;
using Bytes = std::vector<uint8_t>;

namespace {

// Every written tag of the item's kind with a value of its type.
CScanInfoItem Filled(uint32_t kind, int seed) {
  CScanInfoItem item(kind);
  size_t count = 0;
  const ScanInfoTag* tags = ScanInfoTagsOf(kind, count);
  for (size_t i = 0; i < count; ++i) {
    const ScanInfoTag& t = tags[i];
    if (t.flags) continue;
    const int v = seed * 100 + static_cast<int>(i);
    switch (t.kind) {
      case kScanInfoText: item.SetText(t.tag, std::string(t.property) + " " + std::to_string(v) + " \xC2\xB5m"); break;
      case kScanInfoInteger: item.SetInteger(t.tag, v - 50); break;
      case kScanInfoBoolean: item.SetBoolean(t.tag, v % 2 == 0); break;
      default: item.SetDouble(t.tag, v * 0.5); break;
    }
  }
  // The second name lies 0x12 above the first, or 0x18 for 0x70000008, which leads to 0x70000020.
  // Both need the same value, because the reader lets the later entry win.
  if (kind == kDetectionChannel)  // one value under two names
    for (uint32_t tag : {0x70000004u, 0x70000006u, 0x70000008u}) item.SetDouble(tag + (tag == 0x70000008u ? 0x18 : 0x12), item.Double(tag));
  return item;
}

CScanInfoItem Recording() {
  CScanInfoItem r = Filled(kRecording, 1);
  r.Collection(kLasers).push_back(Filled(kLaser, 2));
  CScanInfoItem track = Filled(kTrack, 3);
  track.SetDouble(0x40000019, 0.25);  // microseconds times 1e6 stay exact
  track.Collection(kDetectionChannels).push_back(Filled(kDetectionChannel, 4));
  track.Collection(kBeamSplitters).push_back(Filled(kBeamSplitter, 5));
  // Asking for the collection creates it. The first track thus has an empty list and the second
  // track none, and the equality after reading back depends on this difference being kept.
  track.Collection(kIlluminationChannels);
  track.Collection(kDataChannels).push_back(Filled(kDataChannel, 6));
  r.Collection(kTracks).push_back(track);
  r.Collection(kTracks).push_back(Filled(kTrack, 7));
  r.Collection(kMarkers).push_back(Filled(kMarker, 8));
  r.Collection(kMarkers).push_back(Filled(kMarker, 9));
  return r;
}

class Block {
 public:
  Block& Level(uint32_t tag) { return Head(tag, 0, 0); }
  // A size other than 4 produces a malformed entry on purpose: the payload is as long as declared,
  // with zeros after the fourth byte, so the entries behind it stay readable.
  Block& Int(uint32_t tag, int32_t v, uint32_t size = 4) {
    Head(tag, 4, size);
    for (uint32_t i = 0; i < size; ++i) m_b.push_back(i < 4 ? static_cast<uint8_t>(v >> (8 * i)) : 0);
    return *this;
  }
  // A size below 8 cuts the number off, and a larger one repeats its bytes, so the payload matches
  // the declared size here too.
  Block& Dbl(uint32_t tag, double v, uint32_t size = 8) {
    Head(tag, 5, size);
    uint8_t b[8];
    PutLe(b, v);
    for (uint32_t i = 0; i < size; ++i) m_b.push_back(b[i % 8]);
    return *this;
  }
  Block& Text(uint32_t tag, const std::string& s) {
    Head(tag, 2, static_cast<uint32_t>(s.size() + 2));
    m_b.insert(m_b.end(), s.begin(), s.end());
    m_b.push_back(0), m_b.push_back(0);
    return *this;
  }
  const Bytes& bytes() const { return m_b; }

 private:
  Block& Head(uint32_t tag, uint32_t type, uint32_t size) {
    uint8_t h[12];
    PutLe(h, tag), PutLe(h + 4, type), PutLe(h + 8, size);
    m_b.insert(m_b.end(), h, h + 12);
    return *this;
  }
  Bytes m_b;
};

// Returns the item after a failed reading as well, so that a test can look at what was kept.
CScanInfoItem Read(const Bytes& b, bool expect = true) {
  CScanInfoItem r(kRecording);
  EXPECT_EQ(ReadScanInformation(b.data(), b.size(), r), expect);
  return r;
}

}  // namespace

TEST(ScanInfoTags, EveryTagBelongsToItsItemOnce) {
  for (uint32_t kind : {kRecording, kLaser, kTrack, kDetectionChannel, kBeamSplitter, kIlluminationChannel, kDataChannel,
                        kTimer, kMarker}) {
    size_t count = 0;
    const ScanInfoTag* tags = ScanInfoTagsOf(kind, count);
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(ScanInfoItemOf(tags[i].tag), kind);
      // Compares addresses, not contents: if a tag stood in the table twice, the lookup could
      // return just one of the two entries and the other would fail here.
      EXPECT_EQ(FindScanInfoTag(kind, tags[i].tag), &tags[i]);
    }
  }
  EXPECT_EQ(FindScanInfoTag(kTrack, 0x70000003), nullptr);
}

TEST(ScanInfoBlock, ReadsBackWhatItWrote) {
  const CScanInfoItem r = Recording();
  const Bytes b = WriteScanInformation(r);
  // The block is padded with zeros to a multiple of 256 bytes, which the reader has to pass over.
  EXPECT_EQ(b.size() % 256, 0u);
  const CScanInfoItem back = Read(b);
  EXPECT_TRUE(back == r);
  EXPECT_DOUBLE_EQ(back.FindCollection(kTracks)->at(0).Double(0x40000019), 0.25);
}

TEST(ScanInfoBlock, TextsTakeTheirLengthPlusTwoAndEmptyOnesNothing) {
  CScanInfoItem r(kRecording);
  r.SetText(0x10000001, "ab\xC2\xB5");  // three Windows-1252 bytes
  const Bytes b = WriteScanInformation(r);
  // Bytes 0 to 11 are the recording's start entry. The text's entry has its tag at 12, type at 16,
  // size at 20 and payload from 24 to 28; the next entry follows at 29 without alignment.
  EXPECT_EQ(GetLe<uint32_t>(b.data() + 12), 0x10000001u);
  EXPECT_EQ(GetLe<uint32_t>(b.data() + 16), 2u);
  EXPECT_EQ(GetLe<uint32_t>(b.data() + 20), 5u);
  EXPECT_EQ(Bytes(b.begin() + 24, b.begin() + 29), (Bytes{'a', 'b', 0xB5, 0, 0}));
  EXPECT_EQ(GetLe<uint32_t>(b.data() + 29), 0x10000009u);  // the next entry: no entry for empty 0x10000002..8
}

TEST(ScanInfoBlock, AbsentCollectionsWriteNoLevelAndEmptyOnesStartAndEnd) {
  CScanInfoItem r(kRecording);
  r.Collection(kTracks);
  const Bytes b = WriteScanInformation(r);
  std::vector<uint32_t> levels;
  size_t cursor = 0;
  ScanInfoEntry e;
  // An entry with tag 0 and type 0 is the padding, which ends the walk. The cursor has then moved
  // past those 12 bytes, so the zero check below steps back by 12.
  while (ReadScanInfoEntry(b.data(), b.size(), cursor, e) && !(e.tag == 0 && e.type == 0))
    if (e.type == 0) levels.push_back(e.tag);
  EXPECT_EQ(levels, (std::vector<uint32_t>{kRecording, kTracks, kEnd, kEnd}));
  for (size_t i = cursor - 12; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

struct ReadCase {
  const char* name;
  Block block;
  std::function<void(const CScanInfoItem&)> check;
};

class ScanInfoReading : public ::testing::TestWithParam<ReadCase> {};

// Read also expects success, so unknown tags, wrong sizes and a foreign first tag have to pass
// without an error.
TEST_P(ScanInfoReading, AppliesTheBlockAsTheDictionarySays) { GetParam().check(Read(GetParam().block.bytes())); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanInfoReading,
    ::testing::Values(
        ReadCase{"StopsAtTheRecordingEnd",
                 Block().Level(kRecording).Int(0x10000009, 3).Level(kEnd).Int(0x10000009, 4),
                 [](const CScanInfoItem& r) { EXPECT_EQ(r.Integer(0x10000009), 3); }},
        ReadCase{"AnotherFirstTagChangesNothing", Block().Level(kTracks).Int(0x10000009, 3).Level(kEnd),
                 [](const CScanInfoItem& r) { EXPECT_TRUE(r.Values().empty()); }},
        ReadCase{"SizeMismatchGivesZero",
                 Block().Level(kRecording).Int(0x10000009, 3, 8).Dbl(0x10000016, 2.5, 4).Level(kEnd),
                 [](const CScanInfoItem& r) {
                   // The entries declare 8 bytes for an integer and 4 for a double. The integer's
                   // tag still counts as present, but its value is 0 and not the 3 in the payload.
                   EXPECT_TRUE(r.Has(0x10000009));
                   EXPECT_EQ(r.Integer(0x10000009), 0);
                   EXPECT_EQ(r.Double(0x10000016), 0.0);
                 }},
        ReadCase{"PixelTimesOfBothGenerations",
                 Block().Level(kRecording).Level(kTracks).Level(kTrack).Dbl(0x40000019, 1.6).Level(kEnd)
                     .Level(kTrack).Dbl(0x40000007, 7).Level(kEnd).Level(kEnd).Level(kEnd),
                 [](const CScanInfoItem& r) {
                   const auto& t = *r.FindCollection(kTracks);
                   ASSERT_EQ(t.size(), 2u);
                   // Both units end up in seconds under 0x40000019: 1.6 microseconds become
                   // 0.0000016, and the older tag's 7 becomes 0.00001.
                   EXPECT_DOUBLE_EQ(t[0].Double(0x40000019), 0.0000016);
                   EXPECT_DOUBLE_EQ(t[1].Double(0x40000019), 0.00001);
                 }},
        ReadCase{"DataChannelsStartAcquiredAndSkipWrittenOnlyTags",
                 Block().Level(kRecording).Level(kTracks).Level(kTrack).Level(kDataChannels).Level(kDataChannel)
                     .Int(0xD0000012, 5).Text(0xD0000001, "ChS1").Level(kEnd).Level(kEnd).Level(kEnd).Level(kEnd)
                     .Level(kEnd),
                 [](const CScanInfoItem& r) {
                   const CScanInfoItem& d = r.FindCollection(kTracks)->at(0).FindCollection(kDataChannels)->at(0);
                   // No entry gave this value: a data channel starts with -1 here, so a block that
                   // lacks the tag leaves the channel acquired.
                   EXPECT_EQ(d.Integer(0xD0000017), -1);
                   EXPECT_FALSE(d.Has(0xD0000012));
                   EXPECT_EQ(d.Text(0xD0000001), "ChS1");
                 }},
        ReadCase{"TheLaterOfTwoNamesWins",
                 Block().Level(kRecording).Level(kTracks).Level(kTrack).Level(kDetectionChannels)
                     .Level(kDetectionChannel).Dbl(0x70000004, 2.0).Dbl(0x70000016, 3.0).Level(kEnd).Level(kEnd)
                     .Level(kEnd).Level(kEnd).Level(kEnd),
                 [](const CScanInfoItem& r) {
                   const CScanInfoItem& d =
                       r.FindCollection(kTracks)->at(0).FindCollection(kDetectionChannels)->at(0);
                   // The 3.0 was stored under 0x70000016 but is found under the first name, where
                   // it replaced the 2.0 read before it.
                   EXPECT_EQ(d.Double(0x70000004), 3.0);
                 }},
        ReadCase{"MarkersWithoutItemEnds",
                 Block().Level(kRecording).Level(kMarkers).Level(kMarker).Text(0x14000001, "a").Level(kMarker)
                     .Text(0x12000001, "b").Level(kEnd).Int(0x10000009, 6).Level(kEnd),
                 [](const CScanInfoItem& r) {
                   const auto& m = *r.FindCollection(kMarkers);
                   ASSERT_EQ(m.size(), 2u);
                   EXPECT_EQ(m[0].Text(0x14000001), "a");
                   // This text came in under 0x12000001 and is kept under the marker's own tag
                   // 0x14000001.
                   EXPECT_EQ(m[1].Text(0x14000001), "b");
                   EXPECT_EQ(r.Integer(0x10000009), 6);  // read at the recording level
                 }},
        ReadCase{"UnknownTagsAndLevelsAreSkipped",
                 Block().Level(kRecording).Int(0x1000FFFF, 1).Level(0x15000000).Int(0x10000009, 2).Level(kEnd)
                     .Int(0x1000000C, 3).Level(kEnd),
                 [](const CScanInfoItem& r) {
                   // An unknown level opens nothing, so the entry inside it is applied to the
                   // recording.
                   EXPECT_EQ(r.Integer(0x10000009), 2);
                   EXPECT_EQ(r.Integer(0x1000000C), 0);  // the unknown level's end closed the recording
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanInfoBlock, ABlockCutShortFailsKeepingWhatWasRead) {
  Bytes b = Block().Level(kRecording).Int(0x10000009, 3).Text(0x10000001, "long name").Level(kEnd).bytes();
  // The block has 63 bytes: 12 for the start, 16 for the integer, 23 for the text and 12 for the
  // end. Cutting 20 leaves 43, so the text's header is complete but just 3 of its 11 payload bytes
  // remain.
  b.resize(b.size() - 20);
  const CScanInfoItem r = Read(b, false);
  EXPECT_EQ(r.Integer(0x10000009), 3);
  EXPECT_FALSE(r.Has(0x10000001));
  Bytes huge = Block().Level(kRecording).bytes();
  const Bytes head = Block().Int(0x10000009, 0).bytes();
  // Takes tag and type from a proper entry and leaves its size out, so that 0xFFFFFFFF can follow.
  // Added to the position 24 in 32 bits, this size would wrap round to 23 and seem to fit.
  huge.insert(huge.end(), head.begin(), head.begin() + 8);
  for (int i = 0; i < 4; ++i) huge.push_back(0xFF);  // a size past the block
  Read(huge, false);
}

