// Channel colours and names with their block; the time line's stamps,
// events, search, copies and its two blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/RecordingTimeLine.h"

namespace {

// The value is copied in the byte order of the host, so the expected blocks match only where int
// and double are little-endian, as the later single-byte patches of word 0 also assume.
void Append32(std::vector<BYTE>& b, int32_t v) {
  const auto* p = reinterpret_cast<const BYTE*>(&v);
  b.insert(b.end(), p, p + 4);
}
void AppendDouble(std::vector<BYTE>& b, double v) {
  const auto* p = reinterpret_cast<const BYTE*>(&v);
  b.insert(b.end(), p, p + 8);
}
// Copies the closing zero as well, so an empty text still adds one byte. The stored text lengths
// count that byte.
void AppendText(std::vector<BYTE>& b, const char* text) {
  b.insert(b.end(), text, text + std::strlen(text) + 1);
}
// Drops the result of GetChannelName and returns whatever the call left in the string, so a
// failure shows up as a wrong name rather than as an error.
std::string NameOf(const CChannelColorTable& t, int channel) {
  CSafeString s;
  t.GetChannelName(s, channel);
  return static_cast<const char*>(s);
}

// gtest builds a new fixture for each test, so each starts with a fresh table. The table is given
// up through DropUse, not delete.
struct ColorTableTest : ::testing::Test {
  void TearDown() override { table->DropUse(); }
  CChannelColorTable* table = new CChannelColorTable;
};

TEST_F(ColorTableTest, DefaultsAnswerForEveryChannel) {
  // The accepted channels run from 0 to 4096 inclusive. 4096 still answers the default white,
  // while 4097 and -1 lie outside and answer 0.
  const struct {
    int channel, colour;
  } defaults[] = {{0, 0x0000FF}, {1, 0x00FF00}, {2, 0xFF0000}, {3, 0xFFFFFF}, {4096, 0xFFFFFF}, {4097, 0}, {-1, 0}};
  for (const auto& d : defaults) EXPECT_EQ(table->GetChannelColor(d.channel), d.colour) << d.channel;
  EXPECT_EQ(NameOf(*table, 2), "Ch3");
  // Storing channel 5 in an empty table makes six entries. Slots 0 to 4 must be filled with their
  // defaults, not with 0, or channel 0 would turn from 0x0000FF to black.
  ASSERT_EQ(table->SetChannelColor(5, 0x123456), 1);
  EXPECT_EQ(table->GetColorCount(), 6);
  const int stored[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0x123456};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(table->GetChannelColor(c), stored[c]) << c;
  EXPECT_EQ(table->SetChannelColor(4097, 1), 0);
  ASSERT_EQ(table->SetChannelName(3, "GFP"), 1);
  EXPECT_EQ(table->GetNameCount(), 4);
  EXPECT_EQ(NameOf(*table, 1), "Ch2") << "empty slots below read as their default names";
  EXPECT_EQ(NameOf(*table, 3), "GFP");
  // A null name is stored as an empty one. That differs from a slot never named, which reads as
  // its default: slot 1 above gives "Ch2", slot 3 now gives "".
  table->SetChannelName(3, nullptr);
  EXPECT_EQ(NameOf(*table, 3), "");
  // Reset drops the stored colours and sets the single-channel flag from its argument: 1 turns it
  // on, 2 turns it off again.
  table->Reset(1);
  EXPECT_EQ(table->GetSingleChannel(), 1);
  EXPECT_EQ(table->GetColorCount(), 0);
  table->Reset(2);
  EXPECT_EQ(table->GetSingleChannel(), 0);
}

// The new name is the prefix, here "Ch", plus one more than the largest number found after that
// prefix. With Ch1, Ch2 and Ch7 the largest is 7, which gives Ch8. The maximum must not start from
// 0: Ch-5 and Ch-9 have -5 as their largest and give Ch-4. Only when nothing matches does the
// count begin at 1.
TEST_F(ColorTableTest, UniqueNamesCountOnlyPrefixAndNumber) {
  const struct {
    const char* name;
    std::vector<const char*> others;
    const char* want;
  } cases[] = {
      {"largest number plus one", {"Ch1", "Ch2", "Ch7"}, "Ch8"},
      {"bare prefix and letters do not count", {"Chx", "Ch", "Ch2"}, "Ch3"},
      {"no match", {"GFP", "DAPI"}, "Ch1"},
      {"default names count too", {nullptr, nullptr, "Ch5"}, "Ch6"},
      {"a negative number is the largest when alone", {"Ch-5", "GFP", "Ch-9"}, "Ch-4"},
  };
  for (const auto& c : cases) {
    // The cases share one table. Without clearing, "no match" would still find the Ch2 that the
    // case before left in slot 2.
    table->Clear();
    // A null entry leaves its slot unset instead of storing an empty name, so that slot reads as
    // its default.
    for (size_t i = 0; i < c.others.size(); ++i)
      if (c.others[i]) table->SetChannelName(static_cast<int>(i), c.others[i]);
    ASSERT_EQ(table->MakeUniqueChannelName(3, 3720), 1) << c.name;
    EXPECT_EQ(NameOf(*table, 3), c.want) << c.name;
  }
}

TEST_F(ColorTableTest, AUniqueNameWithAPrefixThatCannotBeLoadedIsRefused) {
  // The "1" is there to catch a failed load treated as an empty prefix: it would then count as
  // number 1, and slot 3 would become "2". A refusal has to leave "Cy5" in place.
  table->SetChannelName(0, "1");
  table->SetChannelName(3, "Cy5");
  for (int missing : {-1, 0x7FFF0}) {
    EXPECT_EQ(table->MakeUniqueChannelName(3, missing), 0) << missing;
    EXPECT_EQ(NameOf(*table, 3), "Cy5") << missing;
  }
}

TEST_F(ColorTableTest, TheBlockIsWrittenByteForByteAndDamageIsRefused) {
  table->SetChannelColor(1, 0x00FFFF);
  table->SetChannelName(0, "Gr\xC3\xBCn");  // UTF-8 in memory, Windows-1252 in the block
  table->SetSingleChannel(1);
  std::vector<BYTE> want;
  // Ten words make a header of 40 bytes. The words 40 and 48 are the offsets of the colours and of
  // the first name: two colours of 4 bytes each lie between them. The leading 0 is replaced by the
  // total once the size is known.
  for (int v : {0, 2, 1, 40, 48, 1, 0, 0, 0, 0}) Append32(want, v);
  // Only channel 1 was set. Colour 0 is in the block because storing channel 1 filled the slot
  // below it with its default.
  Append32(want, 0x0000FF), Append32(want, 0x00FFFF);
  // The length counts bytes after conversion, with the zero: four letters and the zero make 5. The
  // UTF-8 form would need 6.
  Append32(want, 5), AppendText(want, "Gr\xFCn");
  // 48 bytes up to the name, 4 for its length and 5 for its text give a total of 57.
  const int32_t total = static_cast<int32_t>(want.size());
  std::memcpy(want.data(), &total, 4);
  unsigned size = 0;
  BYTE* block = table->Serialize(&size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::vector<BYTE>(block, block + size), want);

  auto* read = new CChannelColorTable;
  ASSERT_EQ(read->Deserialize(block, size), 1);
  EXPECT_EQ(read->GetChannelColor(1), 0x00FFFF);
  EXPECT_EQ(NameOf(*read, 0), "Gr\xC3\xBCn");
  EXPECT_EQ(read->GetSingleChannel(), 1);
  std::vector<BYTE> unterminated = want;
  // The length of 5 still fits the block, so only a check of the last byte can notice the missing
  // zero.
  unterminated.back() = 'x';
  std::vector<BYTE> longName = want;
  // Byte 48 is the low byte of the name's length. The text starts at 52, so 60 bytes would run to
  // 112 in a block of 57.
  longName[48] = 60;
  std::vector<BYTE> shortTotal = want;
  // Claims 61 bytes where 57 are handed over.
  shortTotal[0] = static_cast<BYTE>(want.size() + 4);
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
  } damaged[] = {{"name without its zero", unterminated},
                 {"name beyond the block", longName},
                 {"total beyond the bytes", shortTotal},
                 {"shorter than the header", std::vector<BYTE>(20, 0)}};
  for (const auto& d : damaged) {
    // Puts a colour back before each load, so the zero counts below show that a refused block
    // empties the table instead of leaving the earlier contents.
    read->SetChannelColor(0, 1);
    EXPECT_EQ(read->Deserialize(d.bytes.data(), d.bytes.size()), 0) << d.name;
    EXPECT_EQ(read->GetColorCount(), 0) << d.name;
    EXPECT_EQ(read->GetNameCount(), 0) << d.name;
    EXPECT_EQ(read->GetSingleChannel(), 0) << d.name;
  }
  // The caller owns the block from Serialize and releases it with free.
  std::free(block);
  read->DropUse();
}

// ---- time line ----

TEST(RecordingTimeLineTest, EventsStayInTimeOrderAndTimesAreRelative) {
  CRecordingTimeLine line;
  EXPECT_EQ(line.AddEvent(5, kEventMarker, "first"), 0);
  EXPECT_EQ(line.AddEvent(1, kEventBleachStart, "a"), 0);
  // AddEvent returns the index at which the event was inserted. The order is now a at 1, first at
  // 5, second at 5, so a new event goes behind those of the same time.
  EXPECT_EQ(line.AddEvent(5, kEventMarker, "second"), 2) << "after events of equal time";
  CSafeString text;
  line.GetEventDescription(text, 1);
  EXPECT_STREQ(text, "first");
  // A bad index answers 1 and empties the text, which still held "first" from the call before.
  EXPECT_EQ(line.GetEventDescription(text, 7), 1);
  EXPECT_TRUE(text.IsEmpty());
  double* stamps = line.AllocateTimeStamps(3);
  ASSERT_NE(stamps, nullptr);
  // Raw times are relative to the first stamp, 100.0. The values used here are exact in binary, so
  // the differences can be compared with EXPECT_EQ.
  stamps[0] = 100.0, stamps[1] = 100.5, stamps[2] = 101.0;
  double v = 0;
  ASSERT_TRUE(line.GetTimeStamp(2, &v));
  EXPECT_EQ(v, 1.0);
  ASSERT_TRUE(line.GetTimeStampRaw(2, &v));
  EXPECT_EQ(v, 101.0);
  EXPECT_FALSE(line.GetTimeStamp(3, &v));
  // AddEvent takes the raw time. Reading it back as relative subtracts the first stamp: 100.75 -
  // 100.0 = 0.75.
  const int e = line.AddEvent(100.75, kEventTrigger, "t");
  EXPECT_EQ(line.GetEventTime(e), 0.75);
  EXPECT_EQ(line.GetEventTimeRaw(e), 100.75);
  EXPECT_EQ(line.GetEventTime(99), 0.0);
  ASSERT_TRUE(line.GetDuration(&v));
  EXPECT_EQ(v, 1.0);
  // The returned array belongs to the caller and is released with delete[]. Asking for more stamps
  // than the line holds, 4 of 3, yields null.
  std::unique_ptr<double[]> relative(line.GetRelativeTimeStamps(3));
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative[1], 0.5);
  EXPECT_EQ(line.GetRelativeTimeStamps(4), nullptr);
  EXPECT_EQ(line.AllocateTimeStamps(3), stamps) << "the same count keeps the array";
  EXPECT_EQ(stamps[1], 0.0) << "and zeroes it";
  EXPECT_EQ(line.AllocateTimeStamps(0), nullptr);
  EXPECT_EQ(line.GetStampCount(), 0);
  EXPECT_TRUE(line.RemoveEvent(0));
  // Four events were added and one was removed, so the valid indexes are 0 to 2 and 3 is just past
  // the end.
  EXPECT_FALSE(line.RemoveEvent(3));
  EXPECT_EQ(line.GetEventCount(), 3);
}

TEST(RecordingTimeLineTest, FindTimeIndexAndMonotonicStamps) {
  CRecordingTimeLine line;
  EXPECT_EQ(line.FindTimeIndex(3.0), 0) << "no stamps";
  // The time sought is relative to the first stamp. For 100.0, 100.5, 101.0 the value 0.7 lies
  // between 0.5 and 1.0 and gives index 1. Times outside the range give the first or last index,
  // yet three zero stamps give 0, not 2. In the last case the search ends where 1.0 is followed by
  // 0.5, so the 2.0 behind it is not reached.
  const struct {
    const char* name;
    std::vector<double> stamps;
    double t;
    int index;
  } finds[] = {
      {"between stamps", {100.0, 100.5, 101.0}, 0.7, 1},
      {"beyond the end", {100.0, 100.5, 101.0}, 5.0, 2},
      {"on a stamp", {100.0, 100.5, 101.0}, 0.5, 1},
      {"before the start", {100.0, 100.5, 101.0}, -1.0, 0},
      {"all zero", {0.0, 0.0, 0.0}, 2.0, 0},
      {"stamps going back stop the search", {0.0, 1.0, 0.5, 2.0}, 1.8, 1},
  };
  for (const auto& f : finds) {
    double* s = line.AllocateTimeStamps(static_cast<int>(f.stamps.size()));
    std::copy(f.stamps.begin(), f.stamps.end(), s);
    EXPECT_EQ(line.FindTimeIndex(f.t), f.index) << f.name;
  }
  const struct {
    std::vector<double> before, after;
  } monotonic[] = {
      {{10, 11, 9, 12}, {10, 11, 11, 11}},
      {{10, 9, 12}, {10, 10, 10}},
      {{1, 2, 2, 3}, {1, 2, 2, 3}},
  };
  for (const auto& m : monotonic) {
    double* s = line.AllocateTimeStamps(static_cast<int>(m.before.size()));
    std::copy(m.before.begin(), m.before.end(), s);
    EXPECT_EQ(line.MakeTimeStampsMonotonic(), 1);
    EXPECT_EQ(std::vector<double>(s, s + m.after.size()), m.after);
  }
}

TEST(RecordingTimeLineTest, CopyFromTakesEventsAndEveryStepthStamp) {
  CRecordingTimeLine source, copy;
  double* s = source.AllocateTimeStamps(10);
  for (int i = 0; i < 10; ++i) s[i] = i * 2.0;
  source.AddEvent(3.0, kEventMarker, "m");
  // This event must be gone after the first copy, since CopyFrom replaces the target's events
  // rather than adding to them.
  copy.AddEvent(1.0, kEventNone, "old");
  const struct {
    int first, last, step;
    std::vector<double> stamps;
  } cases[] = {
      {2, 8, 3, {4, 10, 16}},
      {0, -1, 4, {0, 8, 16}},
      {5, 5, 0, {10}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(copy.CopyFrom(source, c.first, c.last, c.step));
    ASSERT_EQ(copy.GetStampCount(), static_cast<int>(c.stamps.size()));
    for (size_t i = 0; i < c.stamps.size(); ++i) {
      double v = 0;
      copy.GetTimeStampRaw(static_cast<int>(i), &v);
      EXPECT_EQ(v, c.stamps[i]);
    }
    ASSERT_EQ(copy.GetEventCount(), 1);
    EXPECT_TRUE(copy.IsEventKind(0, kEventMarker));
  }
  // Ten stamps end at index 9. A last index of 12 is refused, not cut down to 9.
  EXPECT_FALSE(copy.CopyFrom(source, 3, 12, 1)) << "past the source's stamps";
}

TEST(RecordingTimeLineTest, BlocksRoundTripAndDamageIsRefused) {
  CRecordingTimeLine line, read;
  double* s = line.AllocateTimeStamps(10);
  for (int i = 0; i < 10; ++i) s[i] = 50.0 + i;
  line.AddEvent(51.5, kEventTrigger, "trigger");
  line.AddEvent(50.5, kEventBleachStop, "");
  line.AddEvent(52.0, 9, "odd kind");
  void* block = nullptr;
  unsigned size = 0;
  ASSERT_EQ(line.SerializeTimeStamps(&block, &size), 1);
  std::vector<BYTE> want;
  // Two words of header and ten doubles: 8 + 80 = 88 bytes.
  Append32(want, 88), Append32(want, 10);
  for (int i = 0; i < 10; ++i) AppendDouble(want, 50.0 + i);
  EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(block), static_cast<BYTE*>(block) + size), want);
  // The last argument is a step, so ten stamps read with step 3 leave four.
  ASSERT_EQ(read.DeserializeTimeStamps(block, size, 3), 1);
  ASSERT_EQ(read.GetStampCount(), 4);
  double v = 0;
  read.GetTimeStampRaw(3, &v);
  EXPECT_EQ(v, 59.0) << "stamps 0, 3, 6, 9";
  ASSERT_EQ(read.DeserializeTimeStamps(block, size - 1, 1), 0) << "the total beyond the bytes";
  EXPECT_EQ(read.GetStampCount(), 0);
  std::free(block);

  ASSERT_EQ(line.SerializeEvents(&block, &size), 1);
  want.clear();
  Append32(want, 0), Append32(want, 3);
  // A record is its length, the time, the kind and the text length, 4 + 8 + 4 + 4 = 20 bytes, and
  // then the text with its zero: 21, 28 and 29 bytes here. The event at 50.5 comes first although
  // it was added second. The unknown kind 9 is stored as -1 and reads back as kEventNone.
  Append32(want, 21), AppendDouble(want, 50.5), Append32(want, kEventBleachStop), Append32(want, 1), AppendText(want, "");
  Append32(want, 28), AppendDouble(want, 51.5), Append32(want, kEventTrigger), Append32(want, 8), AppendText(want, "trigger");
  Append32(want, 29), AppendDouble(want, 52.0), Append32(want, -1), Append32(want, 9), AppendText(want, "odd kind");
  // The total is 8 + 21 + 28 + 29 = 86, which fits in the low byte, so patching that byte is
  // enough.
  want[0] = static_cast<BYTE>(want.size());
  const std::vector<BYTE> events(static_cast<BYTE*>(block), static_cast<BYTE*>(block) + size);
  std::free(block);
  EXPECT_EQ(events, want);
  ASSERT_EQ(read.DeserializeEvents(events.data(), events.size()), 1);
  ASSERT_EQ(read.GetEventCount(), 3);
  EXPECT_TRUE(read.IsEventKind(1, kEventTrigger)) << "a trigger reads back as a trigger";
  EXPECT_TRUE(read.IsEventKind(2, kEventNone));

  std::vector<BYTE> badRecord = events;
  badRecord[8] = 40;  // first record longer than 20 + its text
  std::vector<BYTE> beyond = events;
  beyond[0] = static_cast<BYTE>(events.size() + 1);
  std::vector<BYTE> longText = events;
  // The first record starts at 8 and its text length lies at 24. 20 + 180 = 200 satisfies the rule
  // for one record, so only the comparison with the total of 86 can refuse it.
  longText[8] = 200, longText[24] = 180;  // consistent, but past the total
  std::vector<BYTE> hugeText = events;  // a text length whose record length would pass the int range
  // 0x7FFFFFFF + 20 wraps to 0x80000013 in 32 bits. A check that adds in int would find the two
  // lengths in agreement and accept the record.
  const int32_t largest = 0x7FFFFFFF, wrapped = static_cast<int32_t>(0x80000013u);
  std::memcpy(hugeText.data() + 24, &largest, 4);
  std::memcpy(hugeText.data() + 8, &wrapped, 4);
  for (const auto* bad : {&badRecord, &beyond, &longText, &hugeText}) {
    EXPECT_EQ(read.DeserializeEvents(bad->data(), bad->size()), 0);
  }
  // No bytes at all is a valid empty list, not damage. It mirrors the null block of size 0 that an
  // event-free line writes below.
  EXPECT_EQ(read.DeserializeEvents(nullptr, 0), 1);
  EXPECT_EQ(read.GetEventCount(), 0);
  CRecordingTimeLine empty;
  ASSERT_EQ(empty.SerializeEvents(&block, &size), 1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);
}

}  // namespace
