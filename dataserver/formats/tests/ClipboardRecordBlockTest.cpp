/*
 * Checks that a block of chained records carries a metafile, a parameter archive and a text table
 * across the Windows clipboard, and that a block with a bad size field is treated as holding no
 * records. The first test appends the three kinds, gives the block to the clipboard, attaches a
 * copy to a second object and reads the records back by index. The second test attaches raw blocks
 * built by hand. Memory ownership leaves through Detach, while attached handles stay with the
 * tests, which free them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using Values = CClipboardRecordBlock::Values;

HENHMETAFILE Picture() {
  // The frame is in hundredths of a millimetre, so this picture is 20 mm by 10 mm. The caller owns
  // the returned handle and must delete it.
  const RECT frame{0, 0, 2000, 1000};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Rectangle(dc, 10, 10, 60, 40);
  return CloseEnhMetaFile(dc);
}

std::vector<BYTE> Bits(HENHMETAFILE metafile) {
  // The first call, with no buffer, returns the size and the second fills the vector. Two
  // metafiles have to be compared by these bytes, as equal pictures still have different handles.
  std::vector<BYTE> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
  return bits;
}

// Puts a block on the process clipboard and takes a copy of it back.
HGLOBAL ThroughClipboard(CClipboardRecordBlock& block) {
  EXPECT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // After a successful SetClipboardData the system owns the memory, so the block gives it up
  // through Detach.
  EXPECT_NE(SetClipboardData(block.GetFormat(), block.Detach()), nullptr);
  CloseClipboard();
  EXPECT_TRUE(OpenClipboard(nullptr));
  // GetClipboardData returns a handle that still belongs to the clipboard, so it is copied before
  // the clipboard is closed. The caller frees the copy.
  HGLOBAL copy = yrel::platform::CopyGlobalBlock(static_cast<HGLOBAL>(GetClipboardData(block.GetFormat())));
  CloseClipboard();
  return copy;
}

class ClipboardRecords : public ReportingTest {};

}  // namespace

TEST_F(ClipboardRecords, EveryKindTravelsThroughTheClipboardAndBack) {
  CClipboardRecordBlock block;
  EXPECT_TRUE(block.IsEmpty());
  char name[64] = {};
  ASSERT_GT(GetClipboardFormatNameA(block.GetFormat(), name, sizeof name), 0);
  EXPECT_STREQ(name, "KQV770 Image Data");

  HENHMETAFILE picture = Picture();
  ASSERT_TRUE(block.AppendMetafile(picture, Values{200, 100, -1, -1, 7}));
  const BYTE* first = block.GetRecord(0);
  ASSERT_NE(first, nullptr);
  // A record starts with its total size, 48 header bytes plus the payload, followed by its kind at
  // offset 4.
  EXPECT_EQ(GetLe<uint32_t>(first), Bits(picture).size() + 48);
  EXPECT_EQ(GetLe<int32_t>(first + 4), CClipboardRecordBlock::eMetafile);
  EXPECT_EQ(GetLe<int32_t>(first + 28), 48);
  EXPECT_EQ(block.GetRecord(-1), first + GetLe<uint32_t>(first)) << "the end follows the record";
  EXPECT_TRUE(block.IsMissing(1));
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  LONG value = 42;
  ASSERT_TRUE(archive.ExchangeLong("Answer", value));
  ASSERT_TRUE(block.AppendArchive(archive, Values{1, 2, 3, 4, 5}));
  CTextTable table;
  ASSERT_TRUE(table.SetAt(0, 0, "Channel"));
  ASSERT_TRUE(table.SetAt(0, 1, "Mean"));
  ASSERT_TRUE(table.SetAt(1, 0, "Ch1"));
  ASSERT_TRUE(table.SetAt(1, 1, "12.5"));
  ASSERT_TRUE(block.AppendTextTable(table, Values{30, 40, 60, 80, 9}));
  EXPECT_FALSE(block.IsMissing(2));
  EXPECT_TRUE(block.IsMissing(3));

  CClipboardRecordBlock pasted;
  HGLOBAL copy = ThroughClipboard(block);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(block.IsEmpty()) << "the block went to the clipboard";
  pasted.Attach(copy);
  Values v;
  HENHMETAFILE back = nullptr;
  ASSERT_TRUE(pasted.GetMetafile(0, &back, &v));
  EXPECT_EQ(Bits(back), Bits(picture));
  EXPECT_EQ(v.width, 200);
  EXPECT_EQ(v.scaledWidth, -1) << "no scale stays as stored";
  EXPECT_EQ(v.tag, 7);
  CParameterArchive read;
  read.SetTextForm(TRUE);
  ASSERT_TRUE(pasted.GetArchive(1, read, &v));
  // The archive is filled from the record first and then switched to reading; text form is set to
  // match the writing side.
  read.StartReading();
  LONG answer = 0;
  ASSERT_TRUE(read.ExchangeLong("Answer", answer));
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(v.scaledHeight, 4);
  CTextTable readTable;
  ASSERT_TRUE(pasted.GetTextTable(2, readTable, &v));
  EXPECT_STREQ(readTable.GetAt(1, 1), "12.5");
  EXPECT_EQ(v.tag, 9);
  HENHMETAFILE wrong = nullptr;
  EXPECT_FALSE(pasted.GetMetafile(2, &wrong, &v)) << "a table is no metafile";
  EXPECT_FALSE(pasted.Reserve(10)) << "a borrowed block is only read";
  DeleteEnhMetaFile(back);
  DeleteEnhMetaFile(picture);
  GlobalFree(copy);
}

TEST_F(ClipboardRecords, CraftedBlocksEndTheWalk) {
  struct Case {
    const char* name;
    uint32_t size;  // of the first record
    size_t blockBytes;
  } cases[] = {{"size below the header", 20, 200}, {"size past the block", 5000, 200}, {"size zero", 0, 200},
               {"block shorter than a header", 48, 30}};
  for (const Case& c : cases) {
    // GHND memory is movable and zero-filled: it needs GlobalLock to get a pointer, and bytes not
    // set below read as 0.
    HGLOBAL block = GlobalAlloc(GHND, c.blockBytes);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    // Size and kind take 8 bytes, so even the 30-byte block gets a valid kind and is rejected for
    // its length alone.
    if (c.blockBytes >= 8) {
      PutLe<uint32_t>(bytes, c.size);
      PutLe<int32_t>(bytes + 4, CClipboardRecordBlock::eTextTable);
    }
    GlobalUnlock(block);
    CClipboardRecordBlock records;
    records.Attach(block);
    EXPECT_TRUE(records.IsMissing(0)) << c.name;
    EXPECT_TRUE(records.IsEmpty()) << c.name;
    EXPECT_EQ(records.GetRecord(-1), nullptr) << c.name << ": no end of chain found";
    CTextTable table;
    EXPECT_FALSE(records.GetTextTable(0, table, nullptr)) << c.name;
    // Detaching before the free keeps the object from holding a handle that no longer exists.
    records.Detach();
    GlobalFree(block);
  }
  CClipboardRecordBlock empty;
  EXPECT_FALSE(empty.AppendMetafile(nullptr, Values{})) << "no picture";
  CParameterArchive nothing;
  EXPECT_FALSE(empty.AppendArchive(nothing, Values{})) << "nothing written";
  EXPECT_TRUE(empty.IsEmpty());
}
