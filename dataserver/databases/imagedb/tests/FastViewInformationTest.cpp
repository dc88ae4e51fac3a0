/*
 * Checks the record that sums up a recording for quick display: its packing into a binary blob and
 * back, its formatted texts, and the choice between a stored blob and a rebuild from the
 * recording. The blob tests fill a record by hand, call Serialize, then inspect the bytes or
 * damage a copy before ParseBlob reads them. The database tests save a recording tree, change
 * columns of its row where a test needs them, and fill the record from the tree or the row.
 * Columns have to be changed before the tree is loaded again, because the texts are made from the
 * loaded tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "platform/com/OleDate.h"

namespace {

using I = CFastViewInformation;
using yrel::document::testing::RecordingTreeBuilder;

// Copies four bytes in the machine's own byte order; memcpy is used because an offset need not be
// aligned for a uint32_t. There is no bounds check, so the caller must keep at + 4 within the
// vector.
uint32_t Word(const std::vector<BYTE>& b, size_t at) {
  uint32_t w = 0;
  std::memcpy(&w, b.data() + at, 4);
  return w;
}

// Overwrites four bytes in place and never grows the vector, so the blob keeps its size and just
// the chosen field is damaged.
void PutWord(std::vector<BYTE>& b, size_t at, uint32_t w) { std::memcpy(b.data() + at, &w, 4); }

// A record with every text, number and a few cells set.
void FillByHand(I& r) {
  // The loop stops before kBeamSplitterSummary: that text is not set by hand, yet it is expected
  // after parsing, put together from the beam splitter cells. The enum value goes into the text,
  // so kDescription holds "text 2".
  for (int t = I::kName; t < I::kBeamSplitterSummary; ++t) r.SetText(static_cast<I::Text>(t), ("text " + std::to_string(t)).c_str());
  // Replaces one of the numbered texts with a path that starts with a placeholder, so that parsing
  // has something to resolve against the folder of the database.
  r.SetText(I::kStoredImagePath, "%DatabasePath%\\images\\a.kqv");
  for (int n = 0; n < I::kNumberCount; ++n) r.SetNumber(static_cast<I::Number>(n), 100 + n);
  // Halves are exact in binary floating point, which lets the tests compare the values with
  // EXPECT_EQ after the round trip.
  for (int v = 0; v < I::kValueCount; ++v) r.SetValue(static_cast<I::Value>(v), 0.5 + v);
  // SetAt takes the row first, while GetBeamSplitterCell takes the column first: the cell set at
  // (1, 0) here is read back as (0, 1).
  r.GetTable(I::kBeamSplitters)->SetAt(0, 0, "MBS : A");
  r.GetTable(I::kBeamSplitters)->SetAt(1, 0, "DBS : B");
  r.GetTable(I::kBeamSplitters)->SetAt(0, 1, "MBS : C");
  r.GetTable(I::kPinholes)->SetAt(0, 0, "Ch1 : 96 µm");
}

// Directory entry index of an id.
size_t EntryOf(const std::vector<BYTE>& blob, uint32_t id) {
  // Walks the 20-byte entries from the directory offset in word 0 up to the data offset in word 1
  // and returns the first match. Table cells share one id, so for id 23 this is the cell at column
  // 0, row 0. Zero can mean "not found" because the header occupies that offset.
  for (size_t at = Word(blob, 0); at + 20 <= Word(blob, 4); at += 20)
    if (Word(blob, at) == id) return at;
  return 0;
}

TEST(DescriptionBlob, HasTheDocumentedLayoutAndReadsBackWhole) {
  I r;
  FillByHand(r);
  ASSERT_TRUE(r.Serialize());
  const std::vector<BYTE>& blob = r.Blob();
  // The header is ten words, 40 bytes: the directory offset, the data offset and eight words of
  // zero. An entry holds id, size, offset, column and row at +0, +4, +8, +12 and +16. With 41
  // entries the directory takes 820 bytes and the data starts at 860.
  EXPECT_EQ(Word(blob, 0), 40u);
  uint32_t data = Word(blob, 4);
  size_t directory = data - 40;
  EXPECT_EQ(directory % 20, 0u);
  // ids 1-22, 27-29, 30-40, four cells, the end entry
  EXPECT_EQ(directory / 20, 22u + 3 + 11 + 4 + 1);
  for (size_t at = 8; at < 40; at += 4) EXPECT_EQ(Word(blob, at), 0u);
  uint32_t dataLength = 0;
  for (size_t at = 40; at < data; at += 20) dataLength += Word(blob, at + 4);
  // The constant 50 is the 40-byte header plus ten zero bytes that close the blob after the data.
  EXPECT_EQ(blob.size(), 50 + directory + dataLength);
  for (size_t at = blob.size() - 10; at < blob.size(); ++at) EXPECT_EQ(blob[at], 0);
  // Writing order and the cells' column and row.
  EXPECT_EQ(Word(blob, 40), 1u);
  // The three beam splitter cells lie in consecutive entries, column by column: (0,0), (0,1),
  // (1,0) as column and row. That is why the checks below step by 20 and 40 bytes from the first
  // one.
  size_t cell = EntryOf(blob, 23);
  ASSERT_NE(cell, 0u);
  EXPECT_EQ(Word(blob, cell + 12), 0u);
  EXPECT_EQ(Word(blob, cell + 20 + 16), 1u) << "second cell of column 0 is row 1";
  EXPECT_EQ(Word(blob, cell + 40 + 12), 1u) << "then column 1";
  size_t width = EntryOf(blob, 30);
  EXPECT_EQ(Word(blob, width + 4), 4u);
  // An entry's offset counts from the start of the data area, not of the blob, so the data offset
  // has to be added before the value can be read.
  EXPECT_EQ(Word(blob, data + Word(blob, width + 8)), 100u);

  I back;
  // The database path supplies the folder for the placeholder: "%DatabasePath%\images\a.kqv" with
  // "C:\db\images.mdb" becomes "C:\db\images\a.kqv".
  ASSERT_TRUE(back.ParseBlob(blob.data(), blob.size(), "C:\\db\\images.mdb"));
  for (int t = I::kName; t < I::kBeamSplitterSummary; ++t)
    EXPECT_STREQ(back.GetText(static_cast<I::Text>(t)), r.GetText(static_cast<I::Text>(t))) << t;
  EXPECT_STREQ(back.GetText(I::kImagePath), "C:\\db\\images\\a.kqv");
  for (int n = 0; n < I::kNumberCount; ++n) EXPECT_EQ(back.GetNumber(static_cast<I::Number>(n)), 100 + n);
  for (int v = 0; v < I::kValueCount; ++v) EXPECT_EQ(back.GetValue(static_cast<I::Value>(v)), 0.5 + v);
  EXPECT_STREQ(back.GetBeamSplitterCell(0, 1), "DBS : B");
  EXPECT_STREQ(back.GetBeamSplitterCell(1, 0), "MBS : C");
  // A cell that was not set comes back as a null pointer, not as an empty string, so callers have
  // to test for it before they use the text.
  EXPECT_EQ(back.GetBeamSplitterCell(1, 1), nullptr);
  EXPECT_EQ(back.GetLaserCell(0, 0), nullptr);
  EXPECT_STREQ(back.GetPinholeCell(0, 0), "Ch1 : 96 µm");
  EXPECT_STREQ(back.GetText(I::kBeamSplitterSummary), "T1 : MBS : A ,      DBS : B   T2 : MBS : C");
  EXPECT_EQ(back.Blob(), blob) << "the parsed record serialises to the same bytes";
  long length = 0;
  // The caller owns the returned buffer and releases it with std::free, not with delete[].
  BYTE* copy = back.CopyBlob(length);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::vector<BYTE>(copy, copy + length), blob);
  std::free(copy);
}

TEST(DescriptionBlob, DamagedBlobsAreRejectedOrKeepWhatIsSound) {
  I r;
  FillByHand(r);
  ASSERT_TRUE(r.Serialize());
  const std::vector<BYTE> good = r.Blob();
  const size_t data = Word(good, 4);

  // The header still names the old data offset, which now lies 20 bytes past the end of the
  // shortened blob. The parse has to fail as a whole and leave the record's texts empty.
  std::vector<BYTE> noEnd(good.begin(), good.begin() + data);  // the directory without its end entry
  noEnd.resize(data - 20);
  I a;
  EXPECT_FALSE(a.ParseBlob(noEnd.data(), noEnd.size(), "db.mdb"));
  EXPECT_STREQ(a.GetText(I::kName), "");

  std::vector<BYTE> badText = good;  // "Name" points far outside
  // In an entry, +8 is the data offset and +4 the size. EntryOf must find the id here, since a
  // result of 0 would make the write hit the header instead.
  PutWord(badText, EntryOf(badText, 1) + 8, 0x7FFFFFF0u);
  PutWord(badText, EntryOf(badText, 3) + 4, 0xFFFFFFFFu);  // "Notes" with a size beyond the blob
  std::vector<BYTE> badNumber = badText;
  PutWord(badNumber, EntryOf(badNumber, 31) + 4, 2);           // height with a wrong size
  PutWord(badNumber, EntryOf(badNumber, 32) + 8, 0x7FFFFFF0u);  // planes outside the blob
  // Read as a signed number this offset is -8. A 32-bit sum with the data offset would wrap to 8
  // bytes before the data, which is inside the blob, so comparing the wrapped sum with the blob
  // size would not notice it.
  PutWord(badNumber, EntryOf(badNumber, 36) + 8, 0xFFFFFFF8u);  // nutation at a negative offset
  PutWord(badNumber, EntryOf(badNumber, 23) + 12, 0x40000000u);  // a cell at an absurd column
  I b;
  // Damage inside single entries does not fail the parse. The affected item keeps its unset value,
  // "" for a text and -1 for a number or value, while its neighbours are still read, including the
  // second cell of the table whose first cell has the absurd column.
  ASSERT_TRUE(b.ParseBlob(badNumber.data(), badNumber.size(), "db.mdb"));
  EXPECT_STREQ(b.GetText(I::kName), "");
  EXPECT_STREQ(b.GetText(I::kNotes), "");
  EXPECT_STREQ(b.GetText(I::kDescription), "text 2");
  EXPECT_EQ(b.GetNumber(I::kWidth), 100);
  EXPECT_EQ(b.GetNumber(I::kHeight), -1);
  EXPECT_EQ(b.GetNumber(I::kPlanes), -1);
  EXPECT_EQ(b.GetValue(I::kRotation), 0.5);
  EXPECT_EQ(b.GetValue(I::kNutation), -1.0);
  EXPECT_STREQ(b.GetBeamSplitterCell(0, 1), "DBS : B");

  // Too short in three ways: no bytes at all, less than a header, and a header with no directory
  // behind it.
  const std::vector<std::vector<BYTE>> rejected = {
      {}, std::vector<BYTE>(15, 0), std::vector<BYTE>(good.begin(), good.begin() + 40)};
  for (const auto& blob : rejected) EXPECT_FALSE(I().ParseBlob(blob.data(), blob.size(), "db.mdb"));
  std::vector<BYTE> badHeader = good;
  // The directory offset must lie behind the header and before the end of the blob; the two cases
  // try the blob's own size and then 0.
  PutWord(badHeader, 0, static_cast<uint32_t>(good.size()));
  EXPECT_FALSE(I().ParseBlob(badHeader.data(), badHeader.size(), "db.mdb"));
  PutWord(badHeader, 0, 0);
  EXPECT_FALSE(I().ParseBlob(badHeader.data(), badHeader.size(), "db.mdb"));
}

TEST(DescriptionBlob, RandomDamageNeverReadsOutsideTheBlob) {
  I r;
  FillByHand(r);
  ASSERT_TRUE(r.Serialize());
  const std::vector<BYTE> good = r.Blob();
  // The fixed seed gives the same 3000 blobs in every run, so a failing round can be repeated.
  std::mt19937 random(42);
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<BYTE> blob = good;
    int changes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < changes; ++i) blob[random() % blob.size()] = static_cast<BYTE>(random());
    // Every fifth round also cuts the blob to a random shorter length, which may be 0.
    if (round % 5 == 0) blob.resize(random() % blob.size());
    // Exactly sized heap copies let the sanitizer see any read past the end.
    std::unique_ptr<BYTE[]> exact(new BYTE[blob.size() + (blob.empty() ? 1 : 0)]);
    // An empty blob still gets a buffer of one byte, so the parser receives a real pointer
    // together with the length 0.
    std::memcpy(exact.get(), blob.data(), blob.size());
    I back;
    // Rejecting a damaged blob is as good a result as parsing it; what counts is that no read
    // leaves the buffer and that an accepted blob leaves the record with bytes of its own.
    if (back.ParseBlob(exact.get(), blob.size(), "db.mdb")) {
      ++parsed;
      EXPECT_FALSE(back.Blob().empty());
    }
  }
  EXPECT_GT(parsed, 0) << "small damage in texts still parses";
}

class DescriptionOfStoredRecordings : public ImageDatabaseTest {
 protected:
  // Saves the recording into a new database, sets row columns the tree does not carry, and loads it again.
  std::string Store(RecordingTreeBuilder& builder, long& id) {
    std::string path = MakeDatabase();
    EXPECT_TRUE(builder.recording->SaveToDatabase(path.c_str()));
    // The id is known only after the save, and both the UPDATE and the reload need it.
    id = builder.recording->m_recordingId;
    DATE date = 0;
    yrel::com::DateFromText(u"2026-03-07 14:05:09", &date);
    // The values are bound by position: date, image path, id. Their order has to follow the
    // question marks in the statement.
    Execute(path,
            "UPDATE [Recordings] SET [Sample0Time] = ?, [ImagesWidth] = 512, [ImagesHeight] = 256,"
            " [ImagesNumberPlanes] = 10, [ImagesNumberStacks] = 1, [ImagesNumberChannels] = 2,"
            " [SpacingSample] = 0.2, [SpacingLine] = 0.25, [SpacingPlane] = 1.0, [Sample0X] = 1.26,"
            " [Sample0Y] = -2.5, [Sample0Z] = 30, [SampleData] = ? WHERE [IDRecording] = ?",
            {COleVariant(date, VT_DATE), COleVariant(std::string("%DatabasePath%\\IMAGES\\cells.kqv")), COleVariant(id)});
    // The tree is dropped before loading, so what the tests see afterwards comes from the row with
    // its changed columns and not from the setters called earlier.
    builder.Reset();
    EXPECT_TRUE(builder.recording->LoadFromDatabase(path.c_str(), id, TRUE));
    return path;
  }
};

TEST_F(DescriptionOfStoredRecordings, TextsDescribeTheStoredRecording) {
  RecordingTreeBuilder builder;
  builder.recording->SetName("Cells");
  builder.recording->SetScanMode("Stack");
  builder.recording->SetSamplesPerLine(512);
  builder.recording->SetLinesPerPlane(256);
  builder.recording->SetPlanesPerVolume(10);
  // Three stacks are set on the recording, while the row gets one image stack. The scan mode text
  // therefore says "3 stacks", and the size texts, which go by the image counts, name no stacks.
  builder.recording->SetStacksPerRecord(3);
  builder.recording->SetTimeSeries(-1);
  COleTrack* t1 = builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  COleTrack* t2 = builder.Track(2, {{"Ch2", true}}, {{"Ch2", true}});
  static_cast<COleDataChannel*>(t1->DataChannels()->GetItemAt(0))->SetBitsPerSample(12);
  static_cast<COleDataChannel*>(t2->DataChannels()->GetItemAt(0))->SetBitsPerSample(8);
  // One time on each side of one second, since the text changes its unit there: 1.5 becomes "1.50
  // s" and 0.25 becomes "250 ms".
  t1->SetSampleObservationTime(1.5);
  t2->SetSampleObservationTime(0.25);
  long id = 0;
  std::string path = Store(builder, id);

  I r;
  ASSERT_TRUE(r.FillFromRecording(builder.recording));
  EXPECT_STREQ(r.GetText(I::kName), "Cells");
  EXPECT_STREQ(r.GetText(I::kDate), "03/07/2026 , 02:05:09 PM");
  EXPECT_STREQ(r.GetText(I::kDateShort), "03/07/2026 02:05 PM");
  EXPECT_STREQ(r.GetText(I::kDateLong), "Saturday  ,  03 / 07 / 2026  ,  02 : 05 : 09   PM");
  EXPECT_STREQ(r.GetText(I::kScanMode), "Stack, time series, 3 stacks, multi track");
  EXPECT_STREQ(r.GetText(I::kDataDepth), "Ch1-1 : 12 bit  Ch2-2 : 8 bit  ");
  EXPECT_STREQ(r.GetText(I::kPixelTime), "T1: 1.50 s T2: 250 ms ");
  // Positions are rounded to one decimal, so 1.26 is shown as 1.3; the pixel distances below have
  // two.
  EXPECT_STREQ(r.GetText(I::kPosition2), "x: 1.3 µm , y: -2.5 µm , z: 30.0 µm");
  EXPECT_STREQ(r.GetText(I::kPixelDistance3), "0.20 µm x 0.25 µm x 1.00 µm");
  EXPECT_STREQ(r.GetText(I::kStackSize2), "512 x 256 x 10");
  // The extents are 512 x 0.2 = 102.4 and 256 x 0.25 = 64.0, but (10 - 1) x 1.0 = 9.0 in depth,
  // because the text counts the gaps between planes. The number kExtentZ is 10 x 1.0 = 10.0.
  EXPECT_STREQ(r.GetText(I::kStackSizeWithMicrons), "512 x 256 x 10     ,     102.4 µm x 64.0 µm x 9.0 µm");
  EXPECT_STREQ(r.GetText(I::kStackSizeMicrons), "102.4 µm x 64.0 µm x 9.0 µm ");
  EXPECT_STREQ(r.GetText(I::kProcessedSize), "512 x 256 x 10 , 2 Channels");
  EXPECT_STREQ(r.GetText(I::kGalleryFormat), "512 x 256 x 10\n2 Channels");
  EXPECT_STREQ(r.GetText(I::kShortSize), "512 x 256 x 10 , 2 Ch");
  EXPECT_EQ(r.GetValue(I::kExtentZ), 10.0) << "the number keeps all planes, the texts planes - 1";
  EXPECT_STREQ(r.GetText(I::kStoredImagePath), "%DatabasePath%\\IMAGES\\cells.kqv");
  CSafeString whole, drive, dir, name, ext;
  whole.Assign(path.c_str());
  whole.SplitPath(&drive, &dir, &name, &ext);
  // The expected path is built from the drive and folder of the database, without its file name,
  // followed by what stands behind the placeholder.
  EXPECT_EQ(std::string(r.GetText(I::kImagePath)), std::string(drive) + std::string(dir) + "IMAGES\\cells.kqv");
  // FillFromRecording also serialises the record, with no separate call to Serialize.
  EXPECT_FALSE(r.Blob().empty());
}

TEST_F(DescriptionOfStoredRecordings, ARowReadsItsBlobOrRebuildsFromTheRecording) {
  RecordingTreeBuilder builder;
  builder.recording->SetName("Blobbed");
  builder.recording->SetScanMode("Plane");
  builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  long id = 0;
  std::string path = Store(builder, id);
  I made;
  ASSERT_TRUE(made.FillFromRecording(builder.recording));
  // The stored blob claims another name, so a read of the blob is told from a rebuild.
  made.SetText(I::kName, "from the blob");
  // The blob made by FillFromRecording still holds the old name, so the record is serialised again
  // before its bytes are stored.
  ASSERT_TRUE(made.Serialize());
  {
    // The scope closes this access before the cases open the same database again.
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.Open(path.c_str(), FALSE));
    ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
    ASSERT_TRUE(access.MoveTo(0, FALSE));
    ASSERT_TRUE(access.SetFieldBinary(made.Blob().data(), static_cast<long>(made.Blob().size()), "FastViewInformation", TRUE));
  }
  struct Case {
    long version;
    bool damage;
    const char* name;
  };
  // Version 1.5 is the lowest tried here that uses the blob, and 1.4 rebuilds from the recording.
  // The damaged case has to stay last, because it overwrites the stored blob for good.
  const Case cases[] = {{MakeDatabaseVersion(3, 3), false, "from the blob"},
                        {MakeDatabaseVersion(1, 5), false, "from the blob"},
                        {MakeDatabaseVersion(1, 4), false, "Blobbed"},
                        {MakeDatabaseVersion(3, 3), true, "Blobbed"}};
  for (const Case& c : cases) {
    // Thirty bytes of 7 make a directory offset of 0x07070707, far past the end. The blob is
    // rejected and the row is rebuilt, so LoadFromRow still succeeds.
    if (c.damage) Execute(path, "UPDATE [Recordings] SET [FastViewInformation] = ?", {COleVariant(std::vector<BYTE>(30, 7))});
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.Open(path.c_str(), FALSE));
    ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
    ASSERT_TRUE(access.MoveTo(0, FALSE));
    I r;
    ASSERT_TRUE(r.LoadFromRow(path.c_str(), &access, c.version, "FastViewInformation")) << c.version;
    EXPECT_STREQ(r.GetText(I::kName), c.name) << c.version << " " << c.damage;
    EXPECT_STREQ(r.GetText(I::kScanMode), "Plane");
  }
  I r;
  CDaoDatabaseAccess access;
  // Without a field name or a database path the call fails; the access is not even opened for
  // these two.
  EXPECT_FALSE(r.LoadFromRow(path.c_str(), &access, 0, nullptr));
  EXPECT_FALSE(r.LoadFromRow(nullptr, &access, 0, "FastViewInformation"));
}

TEST(SizeTexts, ChannelAndStackCountsChooseTheirForms) {
  struct Case {
    const char* mode;
    long w, h, z, t, c;
    const char* processed;
    const char* gallery;
    const char* shortSize;
  };
  // A single plane drops the depth and a single stack drops the stack part, while the channel
  // count is always shown. In the ROI mode the width counts ROIs and the height counts stacks, so
  // 3 x 20 reads "3 ROIs , 20 Stacks". Comparison is exact, down to the blank before " 4 Stacks"
  // in one gallery text.
  const Case cases[] = {
      {"Plane", 512, 512, 1, 1, 1, "512 x 512 , 1 Channel", "512 x 512\n1 Channel", "512 x 512 , 1 Ch"},
      {"Plane", 512, 512, 1, 5, 3, "512 x 512 , 3 Channels , 5 Stacks", "512 x 512\n3 Channels\n5 Stacks",
       "512 x 512 , 3 Ch , 5 St"},
      {"Stack", 64, 32, 8, 4, 1, "64 x 32 x 8 , 1 Channel , 4 Stacks", "64 x 32 x 8\n1 Channel\n 4 Stacks",
       "64 x 32 x 8 , 1 Ch , 4 St"},
      {"Stack", 64, 32, 8, 4, 2, "64 x 32 x 8 , 2 Channels , 4 Stacks", "64 x 32 x 8\n2 Channels\n4 Stacks",
       "64 x 32 x 8 , 2 Ch , 4 St"},
      {"StackMeanOfRoi", 3, 20, 1, 1, 1, "1 Channel , 3 ROIs , 20 Stacks ", "1 Channel , 3 ROIs , 20 Stacks ",
       "1 Ch , 3 ROIs , 20 St"},
  };
  for (const Case& c : cases) {
    std::string path = yrel::dao::testing::NewTestDatabasePath("sizes");
    yrel::dao::testing::BuildDatabase(path, RecordingDatabaseScript());
    RecordingTreeBuilder builder;
    builder.recording->SetScanMode(c.mode);
    builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
    ASSERT_TRUE(builder.recording->SaveToDatabase(path.c_str()));
    long id = builder.recording->m_recordingId;
    {
      // The access is closed at the end of this scope, before the recording is loaded from the
      // changed row.
      CDaoDatabaseAccess access;
      ASSERT_TRUE(access.Open(path.c_str(), FALSE));
      access.Database()->Execute(
          "UPDATE [Recordings] SET [ImagesWidth] = ?, [ImagesHeight] = ?, [ImagesNumberPlanes] = ?,"
          " [ImagesNumberStacks] = ?, [ImagesNumberChannels] = ?",
          {COleVariant(c.w), COleVariant(c.h), COleVariant(c.z), COleVariant(c.t), COleVariant(c.c)});
    }
    builder.Reset();
    ASSERT_TRUE(builder.recording->LoadFromDatabase(path.c_str(), id, TRUE));
    I r;
    ASSERT_TRUE(r.FillFromRecording(builder.recording));
    EXPECT_STREQ(r.GetText(I::kProcessedSize), c.processed) << c.mode;
    EXPECT_STREQ(r.GetText(I::kGalleryFormat), c.gallery) << c.mode;
    EXPECT_STREQ(r.GetText(I::kShortSize), c.shortSize) << c.mode;
  }
}

}  // namespace

namespace {

// Unlike Store, nothing here writes image counts into the row, so the record has to take them from
// the header of the image file.
TEST_F(DescriptionOfStoredRecordings, MissingImageCountsAreReadFromTheImageFilesHeader) {
  namespace fs = std::filesystem;
  std::string path = MakeDatabase();
  const std::string file = (fs::path(path).parent_path() / "counted.kqv").string();
  {
    auto* store = new CImageDataStore;
    const int types[2] = {kImageType8Bit, kImageType8Bit};
    // The arguments are channels, stacks, planes, height and width, as the expected row {32, 16,
    // 4, 3, 2} shows in reverse.
    ASSERT_TRUE(store->Allocate(2, 3, 4, 16, 32, types, -1, nullptr));
    CNativeImageWriter writer;
    ASSERT_EQ(writer.WriteImages(file.c_str(), store, nullptr, nullptr, nullptr, FALSE), 1);
    // The store is given up through Release rather than delete.
    store->Release();
  }
  struct Case {
    bool fileThere;
    long width, height, planes, stacks, channels;
  };
  const Case cases[] = {{true, 32, 16, 4, 3, 2}, {false, -1, -1, -1, -1, -1}};
  for (const Case& c : cases) {
    RecordingTreeBuilder builder;
    builder.recording->SetScanMode("Stack");
    builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
    // The second case names a file that does not exist; the counts then stay at -1.
    const std::string image = c.fileThere ? file : file + ".gone";
    ASSERT_TRUE(builder.recording->SetSampleDataPath(path.c_str(), image.c_str()));
    ASSERT_TRUE(builder.recording->SaveToDatabase(path.c_str())) << "the stored path resolves against it";
    I d;
    d.FillFromRecording(builder.recording);
    EXPECT_EQ(d.GetNumber(I::kWidth), c.width) << c.fileThere;
    EXPECT_EQ(d.GetNumber(I::kHeight), c.height);
    EXPECT_EQ(d.GetNumber(I::kPlanes), c.planes);
    EXPECT_EQ(d.GetNumber(I::kStacks), c.stacks);
    EXPECT_EQ(d.GetNumber(I::kChannels), c.channels);
  }
  // Covers both cases, so the missing file must not raise a message either.
  EXPECT_TRUE(Messages().empty()) << "the header is read silently";
}

}  // namespace
