/*
 * Builds small databases from SQL scripts and checks which rows of markers, timers and lasers are
 * written and read for a given recording and database version. A test calls Make, which creates a
 * file and opens it through the fixture's access object, then passes that object with a version
 * and a recording number to ReadRecords or WriteRecords. The version is a plain argument, so a
 * test may read it from the file or make one up.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/tests/ParameterTreeSupport.h"
#include "platform/dao/testing/DaoFixture.h"

using namespace yrel::dao::testing;

namespace {

// Has no Version table, so on its own it stands for a file whose version reads as 0. The final
// semicolon lets WithVersion append further statements.
const char* const kTables =
    "CREATE TABLE [Recordings] ([IDRecording] COUNTER PRIMARY KEY, [Name] TEXT(50));"
    "CREATE TABLE [Lasers] ([IDLaser] COUNTER PRIMARY KEY, [IDRecording] LONG, [IdAvailableLaser] TEXT(50),"
    " [Power] DOUBLE, [Acquire] YESNO);"
    "CREATE TABLE [Markers] ([IDMarker] COUNTER PRIMARY KEY, [IDRecording] LONG, [Description] TEXT(255),"
    " [Name] TEXT(50), [TriggerIn] TEXT(50), [TriggerOut] TEXT(50));"
    "CREATE TABLE [Timers] ([IDTimer] COUNTER PRIMARY KEY, [IDRecording] LONG, [Name] TEXT(50),"
    " [Description] TEXT(255), [TriggerIn] TEXT(50), [TriggerOut] TEXT(50), [TimeInterval] DOUBLE,"
    " [ActivationTime] DOUBLE, [ActivationNumber] LONG);";

// The insert names the minor column first, so minor is also the first value. ReadDatabaseVersion
// returns the pair packed, with major above the low 16 bits: major 3 and minor 1 give 0x00030001.
std::string WithVersion(long major, long minor) {
  return std::string(kTables) + "CREATE TABLE [Version] ([ID] COUNTER PRIMARY KEY, [Version Minor] LONG," +
         " [Version Major] LONG); INSERT INTO [Version] ([Version Minor], [Version Major]) VALUES (" +
         std::to_string(minor) + ", " + std::to_string(major) + ")";
}

class ParameterRows : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves only Make, not the test that called it. The version test opens the
  // same access object again for each script.
  void Make(const std::string& script) {
    path_ = NewTestDatabasePath("parameters");
    BuildDatabase(path_, script);
    ASSERT_TRUE(access.Open(path_.c_str(), TRUE));
  }
  // Outlives the collections, which are locals of the test bodies and are given its address.
  TreeTop top;
  CDaoDatabaseAccess access;
  std::string path_;
};

TEST_F(ParameterRows, VersionComesFromTheVersionTable) {
  struct Case {
    std::string script;
    long version;
  };
  // Version 0 has two causes here: no Version table at all, and a Version table without a row.
  for (const Case& c : {Case{kTables, 0}, Case{WithVersion(3, 1), 0x00030001}, Case{WithVersion(3, 3), 0x00030003},
                        Case{WithVersion(1, 7), 0x00010007},
                        Case{"CREATE TABLE [Version] ([Version Minor] LONG, [Version Major] LONG)", 0}}) {
    Make(c.script);
    EXPECT_EQ(ReadDatabaseVersion(&access), c.version) << c.script;
  }
  EXPECT_EQ(ReadDatabaseVersion(nullptr), 0);
}

TEST_F(ParameterRows, MarkersTimersAndLasersComeBackFromTheirRows) {
  Make(WithVersion(3, 3));
  const long version = ReadDatabaseVersion(&access);
  COleMarkers markers(&top);
  COleTimers timers(&top);
  COleLasers lasers(&top);
  auto* marker = static_cast<COleMarker*>(markers.AddNewItem());
  marker->SetName("Drug");
  marker->SetTriggerIn("Trigger2");
  auto* timer = static_cast<COleTimer*>(timers.AddNewItem());
  timer->SetName("Wait");
  timer->SetTimeInterval(2.5);
  timer->SetActivationNumber(7);
  auto* used = static_cast<COleLaser*>(lasers.AddNewItem());
  used->SetIdAvailableLaser("Argon/2");
  used->SetPower(0.25);
  used->SetAcquire(-1);
  static_cast<COleLaser*>(lasers.AddNewItem())->SetIdAvailableLaser("HeNe1");  // not acquired

  // The same items are stored under two recordings, so the tables hold rows for 4 and for 5.
  // Reading 5 has to select by IDRecording: without that, markersBack would count 2 instead of 1.
  for (long recording : {4L, 5L}) {
    ASSERT_TRUE(markers.WriteRecords(&access, version, recording));
    ASSERT_TRUE(timers.WriteRecords(&access, version, recording));
    ASSERT_TRUE(lasers.WriteRecords(&access, version, recording));
  }

  COleMarkers markersBack(&top);
  COleTimers timersBack(&top);
  COleLasers lasersBack(&top);
  ASSERT_TRUE(markersBack.ReadRecords(&access, version, 5));
  ASSERT_TRUE(timersBack.ReadRecords(&access, version, 5));
  ASSERT_TRUE(lasersBack.ReadRecords(&access, version, 5));
  ASSERT_EQ(markersBack.GetCount(), 1);
  ASSERT_EQ(timersBack.GetCount(), 1);
  ASSERT_EQ(lasersBack.GetCount(), 1) << "a laser that is not acquired leaves no row";
  auto* m = static_cast<COleMarker*>(markersBack.GetItemAt(0));
  EXPECT_STREQ(m->GetName(), "Drug");
  EXPECT_STREQ(m->GetTriggerIn(), "Trigger2");
  EXPECT_STREQ(m->GetDescription(), " ") << "an empty text is stored as one blank";
  auto* t = static_cast<COleTimer*>(timersBack.GetItemAt(0));
  EXPECT_EQ(t->GetTimeInterval(), 2.5);
  EXPECT_EQ(t->GetActivationNumber(), 7);
  // The test never sets this value: a timer written without an activation time comes back with -1,
  // not 0.
  EXPECT_EQ(t->GetActivationTime(), -1.0);
  auto* l = static_cast<COleLaser*>(lasersBack.GetItemAt(0));
  EXPECT_STREQ(l->GetIdAvailableLaser(), "Argon/2");
  EXPECT_EQ(l->GetPower(), 0.25);
  EXPECT_EQ(l->GetAcquire(), -1);
}

TEST_F(ParameterRows, OlderVersionsHaveNoRowsOfTheLaterTables) {
  Make(WithVersion(1, 5));
  const long version = ReadDatabaseVersion(&access);
  // The rows go in by SQL, past the collections, so they exist and the refusal of the timers comes
  // from the version, not from an empty table.
  access.Database()->Execute("INSERT INTO [Timers] ([IDRecording], [Name]) VALUES (1, 'T')");
  access.Database()->Execute("INSERT INTO [Lasers] ([IDRecording], [IdAvailableLaser], [Power], [Acquire]) VALUES (1, 'L', 0.5, -1)");
  COleTimers timers(&top);
  COleLasers lasers(&top);
  EXPECT_FALSE(timers.ReadRecords(&access, version, 1)) << "timers need version 1.6";
  EXPECT_EQ(timers.GetCount(), 0);
  EXPECT_TRUE(lasers.ReadRecords(&access, version, 1)) << "lasers are read from 1.4 on";
  EXPECT_EQ(lasers.GetCount(), 1);
  // The laser row is still there and the file still says 1.5; the version passed in decides.
  EXPECT_FALSE(lasers.ReadRecords(&access, MakeDatabaseVersion(1, 3), 1));
}

TEST_F(ParameterRows, ARowWithAMissingColumnIsReadButReportedIncomplete) {
  // Lacks Description, TriggerIn and TriggerOut. FALSE from the read therefore does not mean an
  // empty collection: the item is kept with the columns that were found.
  Make("CREATE TABLE [Markers] ([IDMarker] COUNTER PRIMARY KEY, [IDRecording] LONG, [Name] TEXT(50));"
       "INSERT INTO [Markers] ([IDRecording], [Name]) VALUES (2, 'Only')");
  COleMarkers markers(&top);
  EXPECT_FALSE(markers.ReadRecords(&access, MakeDatabaseVersion(3, 3), 2));
  ASSERT_EQ(markers.GetCount(), 1);
  EXPECT_STREQ(static_cast<COleMarker*>(markers.GetItemAt(0))->GetName(), "Only");
  EXPECT_FALSE(markers.WriteRecords(&access, MakeDatabaseVersion(3, 3), 2)) << "a column it cannot write fails";
}

}  // namespace
