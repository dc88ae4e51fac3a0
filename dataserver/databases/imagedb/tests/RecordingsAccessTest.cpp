/*
 * Tests CDaoDatabaseAccess against real database files: counting and positioning, read-only files,
 * the way column values are stored and read back, and a second access built on an open one. Rows
 * come from AddRow, which opens the file itself, before the access under test is opened. Message
 * boxes count as part of the behaviour, and since Messages() empties their record, its calls must
 * follow the step they check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"

namespace {

class RecordingsAccess : public ImageDatabaseTest {};

TEST_F(RecordingsAccess, CountsOnceAndMovesToAnyRecordByIndex) {
  std::string path = MakeDatabase();
  std::vector<long> ids;
  for (int i = 0; i < 7; ++i) ids.push_back(AddRow(path, "R" + std::to_string(i)));
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  // The sort makes record index i match ids[i]; without it the order of the rows would not be
  // fixed.
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings] ORDER BY [IDRecording];"));
  EXPECT_EQ(access.GetRecordCount(), 7);
  // Has to be checked before the first MoveTo, which takes the record set away from the end.
  EXPECT_TRUE(access.IsEOF()) << "the count walk ends at the end";
  // The indexes jump to the last record, back to the first, then forward and back again, so moves
  // in both directions are covered.
  for (int index : {6, 0, 3, 5, 1}) {
    ASSERT_TRUE(access.MoveTo(index, FALSE));
    long id = 0;
    access.GetFieldLong(id, "IDRecording", 0, 0, 0x7FFFFFFF);
    EXPECT_EQ(id, ids[index]);
  }
  // Seven records have the indexes 0 to 6, so 7 is the first one past the end. Both refused moves
  // return FALSE without a message box.
  EXPECT_FALSE(access.MoveTo(7, FALSE));
  EXPECT_FALSE(access.MoveTo(-1, FALSE));
  EXPECT_TRUE(Messages().empty());
  // A row added through the record set makes it count again.
  ASSERT_TRUE(access.AddNew());
  access.SetFieldString("new", "RecordingName");
  ASSERT_TRUE(access.Update());
  EXPECT_EQ(access.GetRecordCount(), 8);
  ASSERT_TRUE(access.MoveLast(FALSE));
  EXPECT_FALSE(access.MoveNext(FALSE)) << "MoveNext on the last record stays there";
  // Reading the name after the refused MoveNext proves that the position is still on the added
  // row.
  CSafeString name;
  access.GetFieldString(name, "RecordingName", "");
  EXPECT_STREQ(name, "new");
}

TEST_F(RecordingsAccess, AnEmptyTableCountsZeroAndHasNoRecordZero) {
  std::string path = MakeDatabase();
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
  EXPECT_EQ(access.GetRecordCount(), 0);
  EXPECT_FALSE(access.MoveTo(0, FALSE));
  EXPECT_FALSE(access.MoveLast(TRUE));
  EXPECT_TRUE(Messages().empty());
  // An access that was never opened answers like an empty one: count 0, no record to move to, no
  // update, and no failure beyond the return value.
  CDaoDatabaseAccess closed;
  EXPECT_EQ(closed.GetRecordCount(), 0);
  EXPECT_FALSE(closed.MoveTo(0, FALSE));
  EXPECT_FALSE(closed.CanUpdate());
}

TEST_F(RecordingsAccess, AFileWithTheReadOnlyAttributeOpensForReadingOnly) {
  std::string path = MakeDatabase();
  AddRow(path, "kept");
  // Mode 0444 takes away the write permission, which is how the read-only attribute appears here.
  // Opening must still succeed, and only the changes are refused.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
  EXPECT_FALSE(access.CanUpdate());
  EXPECT_FALSE(access.DeleteAll());
  EXPECT_FALSE(access.SetFieldVariant(COleVariant(std::string("x")), "RecordingName", TRUE, TRUE));
  // The first access is closed before the permission is given back, so the second one judges the
  // file afresh.
  access.Close();
  ::chmod(path.c_str(), 0644);
  CDaoDatabaseAccess again;
  ASSERT_TRUE(again.Open(path.c_str(), FALSE));
  ASSERT_TRUE(again.OpenRecordset("SELECT * FROM [Recordings];"));
  // The row is still there, so the refused DeleteAll removed nothing.
  EXPECT_EQ(again.GetRecordCount(), 1);
  EXPECT_TRUE(again.CanUpdate());
}

TEST_F(RecordingsAccess, ColumnsKeepTheirValuesAndConventions) {
  std::string path = MakeDatabase();
  AddRow(path, "row");
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
  ASSERT_TRUE(access.MoveTo(0, FALSE));
  // An empty text is stored as one blank.
  ASSERT_TRUE(access.SetFieldString("", "Description", TRUE));
  // The zeros inside the data show that the length, not a terminating zero, decides how much is
  // stored.
  const BYTE blob[5] = {1, 0, 2, 0, 3};
  ASSERT_TRUE(access.SetFieldBlob(blob, 5, "FastViewInformation", TRUE));
  ASSERT_TRUE(access.SetFieldVariant(COleVariant(std::string("by variant")), "Notes", TRUE, FALSE));
  // A string variant whose pointer is null is stored as a database null, as the raw read below
  // shows.
  COleVariant nullText;
  nullText.vt = VT_BSTR;
  nullText.bstrVal = nullptr;
  ASSERT_TRUE(access.SetFieldVariant(nullText, "User", TRUE, FALSE));

  // A second access reads the values back, so they come from the database and not from the record
  // set that wrote them.
  CDaoDatabaseAccess reader;
  ASSERT_TRUE(reader.Open(path.c_str(), FALSE));
  ASSERT_TRUE(reader.OpenRecordset("SELECT * FROM [Recordings];"));
  ASSERT_TRUE(reader.MoveTo(0, FALSE));
  CSafeString text;
  EXPECT_TRUE(reader.GetFieldString(text, "Description", "d"));
  EXPECT_STREQ(text, " ");
  std::unique_ptr<BYTE[]> back;
  long length = -1;
  ASSERT_TRUE(reader.GetFieldBlob(back, length, "FastViewInformation"));
  ASSERT_EQ(length, 5);
  // Reading six bytes is within the buffer, because GetFieldBlob allocates one more than the
  // length it reports. The raw column also holds six, so the reported length is the stored size
  // less one.
  EXPECT_EQ(std::vector<BYTE>(back.get(), back.get() + 6), (std::vector<BYTE>{1, 0, 2, 0, 3, 0}))
      << "the five bytes and a spare zero";
  COleVariant raw;
  ASSERT_TRUE(reader.GetFieldVariant(raw, "FastViewInformation", FALSE));
  EXPECT_EQ(yrel::dao::VariantBytes(raw).size(), 6u) << "stored one byte longer";
  ASSERT_TRUE(reader.GetFieldVariant(raw, "User", FALSE));
  EXPECT_EQ(raw.vt, VT_NULL);
  EXPECT_TRUE(reader.GetFieldString(text, "User", "default")) << "a null text reads as an empty one";
  EXPECT_STREQ(text, "");
  long number = 0;
  // AddRow never sets this column, so it is null. The call returns FALSE and hands out the default
  // 7, whereas a null text counts as read and ignores its default.
  EXPECT_FALSE(reader.GetFieldLong(number, "SamplesPerLine", 7, 0, 10)) << "a null number is no number";
  EXPECT_EQ(number, 7);
  EXPECT_TRUE(reader.GetFieldString(text, "Notes", ""));
  EXPECT_STREQ(text, "by variant");
  // With FALSE as last argument a missing column shows a message box; with TRUE the same failure
  // stays silent.
  EXPECT_FALSE(reader.GetFieldVariant(raw, "NoSuchColumn", FALSE));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Database access error "});
  EXPECT_FALSE(reader.GetFieldVariant(raw, "NoSuchColumn", TRUE));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RecordingsAccess, ASecondQueryBesideTheOwnerReportsMissingColumnsOnlyWhenItsOwnerAsks) {
  std::string path = MakeDatabase();
  AddRow(path, "row");
  CDaoDatabaseAccess owner;
  ASSERT_TRUE(owner.Open(path.c_str(), TRUE));
  // Set before the second access is made, so the next check proves that the flag is not taken over
  // from the owner.
  owner.m_bReportMissingFields = TRUE;
  CDaoDatabaseAccess second(owner);
  EXPECT_FALSE(second.m_bReportMissingFields);
  EXPECT_STREQ(second.GetPath(), path.c_str());
  // The second access opens its record set without an Open of its own; it works on the database
  // its owner has open.
  ASSERT_TRUE(second.OpenRecordset("SELECT * FROM [Recordings];"));
  ASSERT_TRUE(second.MoveTo(0, FALSE));
  long number = 0;
  // The default 3 is handed out although the column does not exist, and no message appears while
  // the flag is off.
  EXPECT_FALSE(second.GetFieldLong(number, "NoSuchColumn", 3, 0, 10));
  EXPECT_EQ(number, 3);
  EXPECT_TRUE(Messages().empty());
  second.m_bReportMissingFields = TRUE;
  EXPECT_FALSE(second.GetFieldLong(number, "NoSuchColumn", 3, 0, 10));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to read from column \"NoSuchColumn\" in database!"});
}

}  // namespace
