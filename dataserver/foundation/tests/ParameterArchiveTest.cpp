/*
 * Writes parameters with CParameterArchive and reads them back, in the binary and in the text
 * form. One Exchange method serves both directions: StartWriting or StartReading decides whether a
 * call stores its variable or fills it, so the order of calls in Exchange is also the order of the
 * binary items. Tests shared by both forms come first and take the form as their parameter; after
 * them come the byte layout of the binary form, the lines and name search of the text form, and
 * lists of records. Written and StartReadingFrom carry the bytes from a writer to a reader.
 */
#include "dataserver/foundation/ParameterArchive.h"

#include "dataserver/foundation/RecordArray.h"

#include "platform/win/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns an empty string when the archive holds nothing; otherwise copies the bytes and frees the
// block that CopyBuffer allocated for the caller.
std::string Written(const CParameterArchive& archive) {
  DWORD length = 0;
  BYTE* bytes = archive.CopyBuffer(&length);
  if (!bytes) return {};
  std::string out(reinterpret_cast<const char*>(bytes), length);
  std::free(bytes);
  return out;
}

// Text is handed over without its closing NUL, so the reader has to find the end by the length.
// That takes one byte off, so bytes must not be empty in the text form. The binary form gets all
// bytes.
void StartReadingFrom(CParameterArchive& reader, BOOL text, const std::string& bytes) {
  reader.SetTextForm(text);
  reader.StartReading();
  ASSERT_TRUE(reader.SetBuffer(bytes.data(), static_cast<DWORD>(text ? bytes.size() - 1 : bytes.size())));
}

// A parameter set that describes itself once for both directions.
struct Settings {
  LONG count = 0;
  ULONG flags = 0;
  double spacing = 0.0;  // metres
  CSafeString title;
  double xs[3] = {}, ys[3] = {};
  LONG innerVersion = 0;
  LONG innerValue = 0;

  // The chain stops at the first item that fails, so TRUE means that all items went through and
  // both blocks were ended.
  BOOL Exchange(CParameterArchive& a) {
    // A local variable: when reading, the stored version replaces the 2 and is then dropped.
    LONG version = 2;
    // Spacing is stored in the text as micrometres with 3 decimals: 0.0001255 m times 1e6 is
    // written as "125.500 um", and reading undoes the factor.
    return a.BeginBlock("Settings", version) && a.ExchangeLong("Count", count) && a.ExchangeULong("Flags", flags) &&
           a.ExchangeDouble("Spacing", spacing, 3, 1e6, "um") && a.ExchangeString("Title", title) &&
           a.ExchangeTable("Curve", 2, 3, xs, 4, 1.0, ys, -6, 1.0) && a.BeginBlock("Inner", innerVersion) &&
           a.ExchangeLong("Value", innerValue) && a.EndBlock() && a.EndBlock();
  }
};

class ArchiveForms : public ::testing::TestWithParam<BOOL> {};

TEST_P(ArchiveForms, WhatIsWrittenReadsBackTheSame) {
  Settings out;
  out.count = -17;
  // Has the highest bit set, so it is above what a LONG holds and would come back changed if it
  // were treated as signed.
  out.flags = 0xF0000001u;
  out.spacing = 0.0001255;
  out.title.Assign("line one\r\nline two");
  for (int i = 0; i < 3; ++i) {
    // Multiples of 0.25 fit 4 decimals and 1000.5 to 1002.5 fit 6 significant digits, so the text
    // form loses nothing and both forms can be held to the same values.
    out.xs[i] = 0.25 * i;
    out.ys[i] = 1000.5 + i;
  }
  out.innerVersion = 0x1A;
  out.innerValue = 99;

  CParameterArchive writer;
  writer.SetTextForm(GetParam());
  writer.StartWriting();
  ASSERT_TRUE(out.Exchange(writer));
  const std::string bytes = Written(writer);

  CParameterArchive reader;
  StartReadingFrom(reader, GetParam(), bytes);
  Settings in;
  ASSERT_TRUE(in.Exchange(reader));
  EXPECT_EQ(out.count, in.count);
  EXPECT_EQ(out.flags, in.flags);
  // A tolerance instead of equality, since in the text form the value is scaled, rounded to 3
  // decimals and scaled back.
  EXPECT_NEAR(out.spacing, in.spacing, 1e-12);
  EXPECT_STREQ(out.title, in.title);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(out.xs[i], in.xs[i]);
    EXPECT_DOUBLE_EQ(out.ys[i], in.ys[i]);
  }
  EXPECT_EQ(0x1A, in.innerVersion);
  EXPECT_EQ(99, in.innerValue);
}

TEST_P(ArchiveForms, TravelsThroughAGlobalMemoryBlock) {
  Settings out;
  out.count = 5;
  out.title.Assign("clip");
  out.innerValue = -3;
  CParameterArchive writer;
  writer.SetTextForm(GetParam());
  writer.StartWriting();
  ASSERT_TRUE(out.Exchange(writer));
  HGLOBAL block = writer.CopyBufferToGlobal();
  ASSERT_NE(block, nullptr);
  const std::string bytes = Written(writer);
  ASSERT_EQ(GlobalSize(block), bytes.size());
  EXPECT_EQ(std::memcmp(GlobalLock(block), bytes.data(), bytes.size()), 0);
  GlobalUnlock(block);

  CParameterArchive reader;
  reader.SetTextForm(GetParam());
  reader.StartReading();
  ASSERT_TRUE(reader.SetBufferFromGlobal(block));
  // The block still belongs to the caller after SetBufferFromGlobal. Freeing it before the first
  // item is read shows that the reader works on its own copy.
  GlobalFree(block);
  Settings in;
  ASSERT_TRUE(in.Exchange(reader));
  EXPECT_EQ(in.count, 5);
  EXPECT_STREQ(in.title, "clip");
  EXPECT_EQ(in.innerValue, -3);
  CParameterArchive empty;
  empty.StartWriting();
  EXPECT_EQ(empty.CopyBufferToGlobal(), nullptr);
  EXPECT_FALSE(reader.SetBufferFromGlobal(nullptr));
}

// Tables enough to carry an archive through many growth steps, past the
// size from which its block is taken in large pages, with items between
// them, so that every step has bytes before and after it to keep.
struct GrownArchive {
  // In the binary form the columns alone take 8 tables times 2 columns times 100000 rows times 8
  // bytes, 12.8 million bytes, which is above the 8 MiB the test asks for.
  static constexpr int kTables = 8, kRows = 100000;
  std::vector<std::vector<double>> xs, ys;
  std::vector<LONG> marks;

  void Fill() {
    xs.assign(kTables, std::vector<double>(kRows));
    ys.assign(kTables, std::vector<double>(kRows));
    marks.resize(kTables);
    for (int t = 0; t < kTables; ++t) {
      marks[t] = 1000 * t + 7;
      for (int i = 0; i < kRows; ++i) {
        xs[t][i] = 1000000.0 * t + i;          // exact with 0 decimals
        // The remainder is at most 976, so the values run from 0 to 244 in steps of 0.25. The
        // factor 31 and the table number keep neighbouring rows and tables apart, so a shifted or
        // repeated stretch would be noticed.
        ys[t][i] = 0.25 * ((i * 31 + t) % 977);  // exact with 2 decimals
      }
    }
  }
  // Fill yields no negative number, so a -1 that is still there after reading marks a value that
  // was not read.
  void Clear() {
    xs.assign(kTables, std::vector<double>(kRows, -1.0));
    ys.assign(kTables, std::vector<double>(kRows, -1.0));
    marks.assign(kTables, -1);
  }
  BOOL Exchange(CParameterArchive& a) {
    LONG version = 1;
    if (!a.BeginBlock("Big", version)) return FALSE;
    for (int t = 0; t < kTables; ++t) {
      // The number in the name makes it unique, which the text form needs to find the right table.
      const std::string mark = "Mark" + std::to_string(t), table = "Table" + std::to_string(t);
      if (!a.ExchangeLong(mark.c_str(), marks[t]) ||
          !a.ExchangeTable(table.c_str(), 2, kRows, xs[t].data(), 0, 1.0, ys[t].data(), 2, 1.0)) {
        return FALSE;
      }
    }
    return a.EndBlock();
  }
};

TEST_P(ArchiveForms, AnArchiveGrownFarPastItsFirstBlockKeepsEveryItem) {
  GrownArchive out;
  out.Fill();
  CParameterArchive writer;
  writer.SetTextForm(GetParam());
  writer.StartWriting();
  ASSERT_TRUE(out.Exchange(writer));
  const std::string bytes = Written(writer);
  ASSERT_GT(bytes.size(), size_t{8} << 20);
  DWORD length = 0;
  // Points into the writer's own block, so the comparison below covers the bytes before they are
  // copied.
  const BYTE* own = writer.GetWrittenBytes(&length);
  ASSERT_EQ(length, bytes.size());
  EXPECT_EQ(std::memcmp(own, bytes.data(), bytes.size()), 0);

  // Read back from a copy, and from the writer's own block.
  CParameterArchive reader;
  StartReadingFrom(reader, GetParam(), bytes);
  for (CParameterArchive* from : {&reader, &writer}) {
    SCOPED_TRACE(from == &reader ? "copy" : "own block");
    // Turns the writer round: it now reads from the beginning of what it wrote, without any buffer
    // being handed over.
    if (from == &writer) writer.StartReading();
    GrownArchive in;
    in.Clear();
    ASSERT_TRUE(in.Exchange(*from));
    EXPECT_EQ(in.marks, out.marks);
    EXPECT_EQ(in.xs, out.xs);
    EXPECT_EQ(in.ys, out.ys);
  }

  // The large block goes with a new start; a small archive follows.
  writer.StartWriting();
  LONG value = 42;
  ASSERT_TRUE(writer.ExchangeLong("Value", value));
  const std::string small = Written(writer);
  EXPECT_LT(small.size(), 100u);
  CParameterArchive again;
  StartReadingFrom(again, GetParam(), small);
  LONG read = 0;
  ASSERT_TRUE(again.ExchangeLong("Value", read));
  EXPECT_EQ(read, 42);
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, ArchiveForms, ::testing::Values(FALSE, TRUE),
                         [](const auto& info) { return info.param ? "Text" : "Binary"; });

// Three items make up the 44 bytes. The block start takes 16: tag 32, byte count 8, version, block
// length. The long takes 12: tag 4, count 4, value. The double takes 16: tag 5, count 8, and 8
// bytes of value. No name is stored and the block's end adds no bytes.
TEST(ParameterArchiveBinary, ABlockWithALongAndADoubleIs44BytesAndRecordsItsLength) {
  CParameterArchive a;
  a.StartWriting();
  LONG version = 3, value = 7;
  double real = 1.5;
  ASSERT_TRUE(a.BeginBlock(nullptr, version));
  ASSERT_TRUE(a.ExchangeLong("x", value));
  ASSERT_TRUE(a.ExchangeDouble("y", real, 2, 1.0, nullptr));
  ASSERT_TRUE(a.EndBlock());
  const std::string bytes = Written(a);
  ASSERT_EQ(44u, bytes.size());
  const auto* words = reinterpret_cast<const uint32_t*>(bytes.data());
  EXPECT_EQ(32u, words[0]);
  EXPECT_EQ(8u, words[1]);
  EXPECT_EQ(3u, words[2]);
  // The length counts the whole block including its own start item. EndBlock fills it in, as the
  // size is not known when the block begins.
  EXPECT_EQ(44u, words[3]);
  EXPECT_EQ(4u, words[4]);
  EXPECT_EQ(4u, words[5]);
  EXPECT_EQ(7u, words[6]);
  EXPECT_EQ(5u, words[7]);
  EXPECT_EQ(8u, words[8]);
}

TEST(ParameterArchiveBinary, EndBlockSkipsItemsTheReaderDoesNotKnow) {
  CParameterArchive w;
  w.StartWriting();
  LONG version = 1, a = 1, extra = 2, after = 3;
  CSafeString note;
  note.Assign("newer field");
  ASSERT_TRUE(w.BeginBlock(nullptr, version) && w.ExchangeLong("a", a) && w.ExchangeLong("extra", extra) &&
              w.ExchangeString("note", note) && w.EndBlock() && w.ExchangeLong("after", after));
  CParameterArchive r;
  StartReadingFrom(r, FALSE, Written(w));
  LONG readVersion = 0, readA = 0, readAfter = 0;
  ASSERT_TRUE(r.BeginBlock(nullptr, readVersion));
  ASSERT_TRUE(r.ExchangeLong("a", readA));
  // The reader has taken only the first of three items. EndBlock jumps to the end by the block's
  // recorded length, so older readers can pass over items added later, and "after" is found next.
  ASSERT_TRUE(r.EndBlock());
  ASSERT_TRUE(r.ExchangeLong("after", readAfter));
  EXPECT_EQ(1, readA);
  EXPECT_EQ(3, readAfter);
}

// A refused item leaves the reading position where it was, so a caller may try another type. After
// four refusals the long is still there; once it is read the data is used up and the same call
// fails.
TEST(ParameterArchiveBinary, MismatchedItemsFailWithoutMoving) {
  CParameterArchive w;
  w.StartWriting();
  LONG value = 5;
  ASSERT_TRUE(w.ExchangeLong("v", value));
  const std::string bytes = Written(w);
  CParameterArchive r;
  StartReadingFrom(r, FALSE, bytes);
  double real = 0;
  CSafeString text;
  BYTE raw[3];
  EXPECT_FALSE(r.ExchangeDouble("v", real, 0, 1.0, nullptr));
  EXPECT_FALSE(r.ExchangeString("v", text));
  EXPECT_FALSE(r.ExchangeBinaryBytes(raw, 3));
  LONG readVersion = 0;
  EXPECT_FALSE(r.BeginBlock(nullptr, readVersion));
  LONG read = 0;
  EXPECT_TRUE(r.ExchangeLong("v", read));
  EXPECT_EQ(5, read);
  EXPECT_FALSE(r.ExchangeLong("v", read));  // nothing left
}

TEST(ParameterArchiveBinary, TruncatedDataAndOpenBlocksAreRefused) {
  CParameterArchive w;
  w.StartWriting();
  LONG version = 1, value = 5;
  ASSERT_TRUE(w.BeginBlock(nullptr, version) && w.ExchangeLong("v", value));
  const std::string open = Written(w);  // block length still -1
  CParameterArchive r;
  StartReadingFrom(r, FALSE, open);
  // A block that was not ended has no valid length, so it is refused at its start, before any item
  // inside it can be read.
  EXPECT_FALSE(r.BeginBlock(nullptr, version));
  ASSERT_TRUE(w.EndBlock());
  const std::string closed = Written(w);
  // The closed block has 16 bytes of start item and 12 of the long, 28 in all, and 26 are left.
  // The start item is whole, so BeginBlock succeeds; the long lacks two bytes, and the recorded
  // end lies behind the data, so the two calls after it fail.
  StartReadingFrom(r, FALSE, closed.substr(0, closed.size() - 2));
  ASSERT_TRUE(r.BeginBlock(nullptr, version));
  EXPECT_FALSE(r.ExchangeLong("v", value));
  EXPECT_FALSE(r.EndBlock());
}

TEST(ParameterArchiveBinary, BlobsAreLimitedTo4MiB) {
  for (DWORD size : {DWORD{4194304}, DWORD{4194305}}) {
    std::vector<BYTE> data(size, 0x5A);
    CParameterArchive w;
    w.StartWriting();
    void* block = data.data();
    DWORD count = size;
    // Both sizes are written without complaint: the limit is applied in reading, where a size
    // comes from data that may be damaged.
    ASSERT_TRUE(w.ExchangeBinaryBlob(&block, &count));
    CParameterArchive r;
    StartReadingFrom(r, FALSE, Written(w));
    // Starts with a heap block that is too small and passes the pointer by address, because the
    // call has to supply room for the blob. Whatever block the pointer names afterwards is the
    // caller's to free, also after a refusal.
    void* read = std::malloc(4);
    DWORD readCount = 0;
    const BOOL ok = r.ExchangeBinaryBlob(&read, &readCount);
    EXPECT_EQ(size <= CParameterArchive::kMaxBlob, ok != FALSE) << size;
    if (ok) {
      EXPECT_EQ(size, readCount);
      EXPECT_EQ(0x5A, static_cast<BYTE*>(read)[size - 1]);
    }
    std::free(read);
  }
}

TEST(ParameterArchiveBinary, BinaryOnlyCallsFailInTextForm) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  LONG l = 1;
  int i = 1;
  double d = 1;
  CSafeString s;
  BYTE bytes[2] = {};
  void* blob = nullptr;
  DWORD count = 0;
  EXPECT_FALSE(a.ExchangeBinaryLong(l));
  EXPECT_FALSE(a.ExchangeBinaryInt(i));
  EXPECT_FALSE(a.ExchangeBinaryDouble(d));
  EXPECT_FALSE(a.ExchangeBinaryString(s));
  EXPECT_FALSE(a.ExchangeBinaryBytes(bytes, 2));
  EXPECT_FALSE(a.ExchangeBinaryBlob(&blob, &count));
  // The refused calls left nothing in the buffer, so there is nothing to copy.
  EXPECT_EQ(nullptr, a.CopyBuffer(&count));
}

TEST(ParameterArchiveText, LinesAreIndentedOneTabPerOpenBlock) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  LONG version = 1, inner = 0x2B, value = 12;
  ULONG big = 4000000000u;
  double real = 0.0125;
  CSafeString text;
  text.Assign("two\nlines");
  // Block versions are written in hexadecimal, 0x2B as "2b", and a null name is simply left out of
  // the BEGIN line.
  ASSERT_TRUE(a.BeginBlock("Outer", version));
  ASSERT_TRUE(a.ExchangeLong("Value", value));
  ASSERT_TRUE(a.BeginBlock(nullptr, inner));
  ASSERT_TRUE(a.ExchangeULong("Big", big));
  // The factor is applied before rounding: 0.0125 times 1000 with 2 decimals is "12.50", followed
  // by the unit.
  ASSERT_TRUE(a.ExchangeDouble("Real", real, 2, 1000.0, "ms"));
  ASSERT_TRUE(a.ExchangeString("Text", text));
  ASSERT_TRUE(a.EndBlock());
  ASSERT_TRUE(a.EndBlock());
  const std::string expected =
      "BEGIN Outer 1\r\n"
      "\tValue = 12\r\n"
      "\tBEGIN 2b\r\n"
      "\t\tBig = 4000000000\r\n"
      "\t\tReal = 12.50 ms\r\n"
      "\t\tText = two\\nlines\r\n"
      "\tEND\r\n"
      "END\r\n";
  // The NUL is added as a string of length 1, since a C string literal would end before it.
  EXPECT_EQ(expected + std::string(1, '\0'), Written(a));
}

TEST(ParameterArchiveText, TablesWriteOneLinePerRowWithEachColumnsPrecision) {
  CParameterArchive a;
  a.SetTextForm(TRUE);
  a.StartWriting();
  double xs[2] = {1.0, 2.5}, ys[2] = {0.012345, 123456.0};
  // Column one has factor 10 and 1 decimal, so 2.5 becomes "25.0". Column two has 3 significant
  // digits, so 0.012345 becomes "0.0123" and 123456 becomes "1.23e+005" with a three-digit
  // exponent.
  ASSERT_TRUE(a.ExchangeTable("T", 2, 2, xs, 1, 10.0, ys, -3, 1.0));
  EXPECT_EQ(std::string("T = 2 2\r\n10.0 \t0.0123 \t\r\n25.0 \t1.23e+005 \t\r\n") + '\0', Written(a));
}

TEST(ParameterArchiveTables, WithoutAColumnOrWithAZeroFactorFailInBothFormsAndWriteOrReadNothing) {
  for (BOOL text : {TRUE, FALSE}) {
    CParameterArchive a;
    a.SetTextForm(text);
    a.StartWriting();
    double xs[1] = {1.0};
    EXPECT_FALSE(a.ExchangeTable("T", 1, 1, static_cast<double*>(nullptr), 2, 1.0)) << text;
    EXPECT_FALSE(a.ExchangeTable("T", 1, 1, xs, 2, 0.0)) << text;
    // Not exactly zero, but so close to it that it is refused like zero: reading has to undo the
    // factor.
    EXPECT_FALSE(a.ExchangeTable("T", 1, 1, xs, 2, -1e-51)) << text;
    DWORD length = 0;
    EXPECT_EQ(nullptr, a.CopyBuffer(&length)) << text;
    // A table that is there is not read with a zero factor either.
    ASSERT_TRUE(a.ExchangeTable("T", 1, 1, xs, 2, 1.0)) << text;
    a.StartReading();
    double read[1] = {-7.0};
    EXPECT_FALSE(a.ExchangeTable("T", 1, 1, read, 2, 0.0)) << text;
    EXPECT_EQ(read[0], -7.0) << text;
    // The same table reads well with a proper factor, so the refused attempt did not use it up,
    // which matters in the binary form, where items are read in sequence.
    ASSERT_TRUE(a.ExchangeTable("T", 1, 1, read, 2, 1.0)) << text;
    EXPECT_EQ(read[0], 1.0) << text;
  }
}

// Adds the closing NUL that a written text has, because StartReadingFrom takes the last byte off
// again.
std::string Text(const char* lines) { return std::string(lines) + '\0'; }

TEST(ParameterArchiveText, ItemsAreFoundByNameInAnyOrderButNotInsideNestedBlocks) {
  const std::string file = Text(
      "BEGIN Outer 1\r\n"
      "\tB = 2\r\n"
      "\tBEGIN Inner 1\r\n"
      "\t\tHidden = 5\r\n"
      "\tEND\r\n"
      "\tA = 1\r\n"
      "END\r\n");
  CParameterArchive r;
  StartReadingFrom(r, TRUE, file);
  LONG version = 0, a = 0, b = 0, hidden = -1;
  ASSERT_TRUE(r.BeginBlock("Outer", version));
  EXPECT_TRUE(r.ExchangeLong("A", a));
  EXPECT_TRUE(r.ExchangeLong("B", b));
  // The line is in the buffer, but one block deeper. Names are looked up at the level of the open
  // block, so Hidden is found after Inner is begun, and A is out of reach until Inner is ended.
  EXPECT_FALSE(r.ExchangeLong("Hidden", hidden));
  EXPECT_EQ(-1, hidden);
  EXPECT_EQ(1, a);
  EXPECT_EQ(2, b);
  ASSERT_TRUE(r.BeginBlock("Inner", version));
  EXPECT_TRUE(r.ExchangeLong("Hidden", hidden));
  EXPECT_FALSE(r.ExchangeLong("A", a));
  ASSERT_TRUE(r.EndBlock());
  EXPECT_TRUE(r.ExchangeLong("A", a));
  ASSERT_TRUE(r.EndBlock());
}

TEST(ParameterArchiveText, NamesMatchOnlyAsWholeWordsAtTheStartOfALine) {
  // Line one has a longer name that begins with the one asked for, line two has the word in the
  // middle, and line three is the match, without blanks around the equals sign.
  const std::string file = Text(
      "Valuex = 1\r\n"
      "Other = Value 3\r\n"
      "Value=4\r\n");
  CParameterArchive r;
  StartReadingFrom(r, TRUE, file);
  LONG value = 0;
  ASSERT_TRUE(r.ExchangeLong("Value", value));
  EXPECT_EQ(4, value);
}

// A missing long or double fails and keeps its variable, and so does a long whose text is no
// number. A missing unsigned long counts as success and keeps its value, and a missing string
// counts as success and is emptied.
TEST(ParameterArchiveText, MissingItemsFollowTheirTypesRules) {
  const std::string file = Text("Present = 5\r\nBad = x\r\n");
  CParameterArchive r;
  StartReadingFrom(r, TRUE, file);
  LONG l = 11;
  ULONG u = 12;
  double d = 13;
  CSafeString s;
  s.Assign("old");
  EXPECT_FALSE(r.ExchangeLong("Missing", l));
  EXPECT_FALSE(r.ExchangeLong("Bad", l));
  EXPECT_EQ(11, l);
  EXPECT_TRUE(r.ExchangeULong("Missing", u));
  EXPECT_EQ(12u, u);
  EXPECT_FALSE(r.ExchangeDouble("Missing", d, 1, 1.0, nullptr));
  EXPECT_EQ(13.0, d);
  EXPECT_TRUE(r.ExchangeString("Missing", s));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(ParameterArchiveText, ReservedItemsAreNeitherWrittenNorRead) {
  CParameterArchive w;
  w.SetTextForm(TRUE);
  w.StartWriting();
  LONG l = 5;
  double d = 1.0;
  CSafeString s;
  s.Assign("x");
  double col[1] = {1.0};
  // In the text form this name turns the call into a success without effect: nothing is written,
  // and in reading the variable keeps its value even if the text has such a line. The comparison
  // is case-sensitive, so "reserved" below is an ordinary missing item.
  ASSERT_TRUE(w.ExchangeLong("Reserved", l));
  ASSERT_TRUE(w.ExchangeDouble("Reserved", d, 2, 1.0, nullptr));
  ASSERT_TRUE(w.ExchangeString("Reserved", s));
  ASSERT_TRUE(w.ExchangeTable("Reserved", 1, 1, col, 2, 1.0));
  ASSERT_TRUE(w.ExchangeLong("Kept", l));
  EXPECT_EQ(Text("Kept = 5\r\n"), Written(w));

  CParameterArchive r;
  StartReadingFrom(r, TRUE, Text("Reserved = 9\r\n"));
  LONG read = 1;
  EXPECT_TRUE(r.ExchangeLong("Reserved", read));
  EXPECT_EQ(1, read);
  EXPECT_FALSE(r.ExchangeLong("reserved", read));
}

TEST(ParameterArchiveText, ReservedItemsAreExchangedInBinaryForm) {
  CParameterArchive w;
  w.StartWriting();
  LONG l = 5;
  // The binary form has no names to go by, so leaving the item out would shift all later ones. It
  // takes the usual 12 bytes: tag, byte count and value.
  ASSERT_TRUE(w.ExchangeLong("Reserved", l));
  EXPECT_EQ(12u, Written(w).size());
}

TEST(ParameterArchiveText, TableRowsMustBeCompleteAndMatchTheHeader) {
  struct Case {
    const char* file;
    bool ok;
  } cases[] = {
      {"T = 2 2\r\n1 \t2 \t\r\n3 \t4 \t\r\n", true},
      {"T = 2 2\r\n1 \t2 \t\r\n3 \t\r\n", false},
      {"T = 2 2\r\n1 \t2 \t\r\n", false},
      {"T = 3 2\r\n1 2\r\n3 4\r\n5 6\r\n", false},
      {"T = 2 2\r\n1.5e+000 2\r\n-3E-001 4\r\n", true},
  };
  for (const auto& c : cases) {
    CParameterArchive r;
    StartReadingFrom(r, TRUE, Text(c.file));
    double xs[2] = {-9, -9}, ys[2] = {-9, -9};
    EXPECT_EQ(c.ok, r.ExchangeTable("T", 2, 2, xs, 2, 1.0, ys, 2, 1.0) != FALSE) << c.file;
    if (!c.ok) {
      // The first rows of the failing cases are complete, yet none of their numbers arrives: the
      // columns are filled after all rows have been accepted, so a failure leaves the caller's
      // data as it was.
      EXPECT_EQ(-9, xs[0]) << c.file;
    } else {
      EXPECT_NE(-9, ys[1]) << c.file;
    }
  }
}

TEST(ParameterArchiveText, BlocksAreReadInWrittenOrderAndUnreadSiblingsStayBehind) {
  const std::string file = Text(
      "BEGIN First 1\r\n"
      "\tBEGIN Skipped 1\r\n"
      "\t\tV = 1\r\n"
      "\tEND\r\n"
      "\tW = 2\r\n"
      "END\r\n"
      "BEGIN Second 7\r\n"
      "\tV = 3\r\n"
      "END\r\n");
  CParameterArchive r;
  StartReadingFrom(r, TRUE, file);
  LONG version = 0, w = 0, v = 0;
  ASSERT_TRUE(r.BeginBlock("First", version));
  EXPECT_TRUE(r.ExchangeLong("W", w));
  ASSERT_TRUE(r.EndBlock());  // closes First even though Skipped was not read
  ASSERT_TRUE(r.BeginBlock("Second", version));
  EXPECT_EQ(7, version);
  // Gives 3, not the 1 of the V inside Skipped, so the search starts within Second and does not
  // reach back.
  EXPECT_TRUE(r.ExchangeLong("V", v));
  EXPECT_EQ(3, v);
  ASSERT_TRUE(r.EndBlock());
  EXPECT_FALSE(r.BeginBlock("Third", version));
}

}  // namespace

namespace {

// The smallest record a CRecordArray can exchange: one item, stored or filled by the same method.
struct OneValue {
  LONG value = 0;
  BOOL Exchange(CParameterArchive& a) { return a.ExchangeLong("Value", value); }
};

}  // namespace

TEST(RecordArrayArchive, ListsReadBackAndACountBeyondTheBytesLeftIsRefusedBeforeAnythingIsMade) {
  // Both runs write two records and differ in the stored count alone, so the second promises a
  // thousand million records with 24 bytes behind it.
  for (const LONG stored : {LONG{2}, LONG{1000000000}}) {
    CParameterArchive writer;
    writer.SetTextForm(FALSE);
    writer.StartWriting();
    LONG version = 0x10000;
    // The block, the count and the values are written by hand in the layout that the list's own
    // Exchange reads, which makes a false count possible.
    ASSERT_TRUE(writer.BeginBlock("List", version));
    LONG count = stored;
    ASSERT_TRUE(writer.ExchangeLong("Count", count));
    for (LONG i = 0; i < 2; ++i) {
      LONG value = 10 + i;
      ASSERT_TRUE(writer.ExchangeLong("Value", value));
    }
    ASSERT_TRUE(writer.EndBlock());
    CParameterArchive reader;
    StartReadingFrom(reader, FALSE, Written(writer));
    CRecordArray<OneValue> list;
    const int read = list.Exchange(reader, "List");
    if (stored == 2) {
      ASSERT_EQ(1, read);
      ASSERT_EQ(2, list.GetSize());
      EXPECT_EQ(11, list.GetAt(1).value);
    } else {
      // The count is held against the bytes that are left before any record is made, so a damaged
      // count costs no memory and the list stays empty.
      EXPECT_EQ(0, read) << "a damaged count";
      EXPECT_EQ(0, list.GetSize());
    }
  }
}
