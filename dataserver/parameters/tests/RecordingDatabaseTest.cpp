/*
 * Checks how recordings are saved to, loaded from, moved between, deleted from and upgraded in
 * database files, and how thumbnails and image file names are made. Most tests build a file from
 * an SQL script, often altered to give an older version or to lack a column, and run one operation
 * on it. They then judge the result by counting rows or by loading it into a second recording, so
 * that values held in memory cannot hide a bad write. Message boxes are answered and recorded
 * through the platform's UI script, which has to be cleared again because it is shared by the
 * process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "dataserver/parameters/tests/RecordingTestSchema.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::dao::testing;

namespace {

class RecordingDatabase : public ::testing::Test {
 protected:
  RecordingDatabase() : recording(new COleRecording) {}
  ~RecordingDatabase() override { recording->Release(); }
  // Callers pass the test schema, a changed copy of it or a small script of their own; the
  // returned path names the new file.
  std::string Make(const std::string& script) {
    std::string path = NewTestDatabasePath("recordings");
    BuildDatabase(path, script);
    return path;
  }
  // Counts by walking the recordset through its own connection, so it reports what is in the file
  // and not what a recording believes it wrote.
  long Rows(const std::string& path, const char* table) {
    CDaoDatabaseAccess access;
    EXPECT_TRUE(access.Open(path.c_str(), TRUE));
    access.OpenRecordset((std::string("SELECT * FROM [") + table + "];").c_str());
    long n = 0;
    while (!access.IsEOF()) {
      ++n;
      // A failed move ends the count; without this the loop could stay on the same row for ever.
      if (!access.MoveNext(TRUE)) break;
    }
    return n;
  }
  // Fills a recording with 8 tracks, 16 detection channels, 16 data channels and one timer, so
  // each child table gets rows.
  void BuildTree(COleRecording& r) {
    r.SetName("Cells");
    r.SetScanMode("Stack");
    r.SetPlanesPerVolume(24);
    r.SetZoomX(2.0);
    r.SetNotes("");
    for (int t = 0; t < 8; ++t) {
      auto* track = static_cast<COleTrack*>(r.GetTrackList()->AddNewItem());
      track->SetName(("Track " + std::to_string(t + 1)).c_str());
      track->SetMultiplexOrder(t + 1);
      for (int d = 0; d < 2; ++d) {
        // Gains and indices tell every channel apart: track 7, channel 1 gets gain 10 * 7 + 1 = 71
        // and index 2 * 7 + 1 = 15. A child loaded under the wrong parent would show a wrong
        // number.
        static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem())->SetDetectorGainABC1(10.0 * t + d);
        static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem())->SetMMFIndex(2 * t + d);
      }
    }
    static_cast<COleTimer*>(r.GetTimerList()->AddNewItem())->SetTimeInterval(30.0);
  }

  COleRecording* recording;
};

TEST_F(RecordingDatabase, ARecordingIsSavedAndLoadedWithItsWholeTree) {
  std::string path = Make(RecordingTestSchema());
  BuildTree(*recording);
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));
  // Saving gives the recording the id of its row, which later loads and deletes use.
  EXPECT_GT(recording->m_recordingId, 0);
  EXPECT_EQ(std::string(recording->GetDatabasePath()), path);

  COleRecording* back = new COleRecording;
  ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), recording->m_recordingId, TRUE));
  EXPECT_STREQ(back->GetName(), "Cells");
  EXPECT_EQ(back->GetPlanesPerVolume(), 24);
  EXPECT_EQ(back->GetZoomX(), 2.0);
  // BuildTree sets no zoom Y, so this is the value a new recording starts with.
  EXPECT_EQ(back->GetZoomY(), 1.0);
  ASSERT_EQ(back->GetTrackList()->GetCount(), 8);
  // The last track and its second channels are checked, because they come out right only if the
  // order and the parent links of the whole tree survive.
  auto* last = static_cast<COleTrack*>(back->GetTrackList()->GetItemAt(7));
  EXPECT_STREQ(last->GetName(), "Track 8");
  ASSERT_EQ(last->DetectionChannels()->GetCount(), 2);
  EXPECT_EQ(static_cast<COleDetectionChannel*>(last->DetectionChannels()->GetItemAt(1))->GetDetectorGainABC1(), 71.0);
  EXPECT_EQ(static_cast<COleDataChannel*>(last->DataChannels()->GetItemAt(1))->GetMMFIndex(), 15);
  ASSERT_EQ(back->GetTimerList()->GetCount(), 1);
  EXPECT_EQ(static_cast<COleTimer*>(back->GetTimerList()->GetItemAt(0))->GetTimeInterval(), 30.0);
  back->Release();
}

TEST_F(RecordingDatabase, AFailedWriteLeavesNothingBehind) {
  // The data channels here lack the spectrum column: the last rows of the tree cannot be written.
  std::string schema = RecordingTestSchema();
  // The recording, its tracks and other children fit this schema, so the save gets some way before
  // it fails; that is what puts the rollback to the test.
  schema.replace(schema.find(", [Spectrum] MEMO"), std::string(", [Spectrum] MEMO").size(), "");
  std::string path = Make(schema);
  BuildTree(*recording);
  EXPECT_FALSE(recording->SaveToDatabase(path.c_str()));
  // Each table has to be empty, including those whose rows could be written.
  for (const char* table : {"Recordings", "Tracks", "DetectionChannels", "DataChannels", "Timers"})
    EXPECT_EQ(Rows(path, table), 0) << table;
  EXPECT_TRUE(std::string(recording->GetDatabasePath()).empty()) << "the recording does not claim the database";
}

TEST_F(RecordingDatabase, DeletingARecordingDeletesItsTree) {
  std::string path = Make(RecordingTestSchema());
  BuildTree(*recording);
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));
  COleRecording* other = new COleRecording;
  // The second recording has one track and no channels or timers, so after the delete one track
  // row may remain, while the other child tables have to be empty.
  other->GetTrackList()->AddNewItem();
  ASSERT_TRUE(other->SaveToDatabase(path.c_str()));
  ASSERT_TRUE(recording->DeleteFromDatabase(path.c_str(), recording->m_recordingId));
  EXPECT_EQ(Rows(path, "Recordings"), 1);
  EXPECT_EQ(Rows(path, "Tracks"), 1);
  EXPECT_EQ(Rows(path, "DetectionChannels"), 0);
  EXPECT_EQ(Rows(path, "Timers"), 0);
  EXPECT_FALSE(recording->DeleteFromDatabase(path.c_str(), recording->m_recordingId)) << "no such row any more";
  other->Release();
}

// One and the same row is read under six version numbers; the version alone decides which columns
// are believed and which are replaced by defaults.
TEST_F(RecordingDatabase, EachVersionLoadsWithItsDefaults) {
  struct Case {
    long major, minor;
    double zoom;
    long frameWidth, interpolation;
    const char* mode;
    long tracks;
  };
  // The row holds zoom 3, width 640, interpolation 2 and mode Stack. Version 1.3 ignores the zoom,
  // giving -1, and yields Plane, as in the Type column; 1.5 takes the zoom and the Stack mode; 3.0
  // also takes the interpolation, and 3.1 the frame width.
  for (const Case& c : {Case{1, 3, -1.0, 768, 1, "Plane", 1}, Case{1, 5, 3.0, 768, 1, "Stack", 1},
                        Case{2, 8, 3.0, 768, 1, "Stack", 1}, Case{3, 0, 3.0, 768, 2, "Stack", 1},
                        Case{3, 1, 3.0, 640, 2, "Stack", 1}, Case{3, 3, 3.0, 640, 2, "Stack", 1}}) {
    std::string schema = RecordingTestSchema();
    std::string current = "VALUES (3, 3)";
    // The minor number comes first in the Version row, so version 1.5 is written as VALUES (5, 1).
    schema.replace(schema.find(current), current.size(),
                   "VALUES (" + std::to_string(c.minor) + ", " + std::to_string(c.major) + ")");
    // The leading semicolon ends the schema's last statement before more are added.
    schema +=
        ";INSERT INTO [Recordings] ([RecordingName], [ZoomX], [ZoomY], [CameraFrameWidth], [InterpolationY],"
        " [ScanMode], [Type]) VALUES ('Old', 3, 0, 640, 2, 'Stack', 'Plane');"
        "INSERT INTO [Tracks] ([IDRecording], [TrackName], [SampleObservationTime]) VALUES (1, 'T', 2)";
    std::string path = Make(schema);
    COleRecording* r = new COleRecording;
    ASSERT_TRUE(r->LoadFromDatabase(path.c_str(), 1, TRUE)) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetZoomX(), c.zoom) << c.major << "." << c.minor;
    // The stored zoom Y is 0, so it follows whatever zoom X became, including the -1 of version
    // 1.3.
    EXPECT_EQ(r->GetZoomY(), c.zoom) << "a zoom Y below 0.01 takes zoom X";
    EXPECT_EQ(r->GetCameraFrameWidth(), c.frameWidth) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetInterpolationY(), c.interpolation) << c.major << "." << c.minor;
    EXPECT_STREQ(r->GetScanMode(), c.mode) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetTrackList()->GetCount(), c.tracks) << c.major << "." << c.minor;
    r->Release();
  }
}

// Orders 1 and 3 are closed up to 1 and 2 on loading, and ratio operands that point at a
// renumbered track have to change with it.
TEST_F(RecordingDatabase, LoadedTracksGetGaplessMultiplexOrders) {
  std::string path = Make(RecordingTestSchema());
  auto* first = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  first->SetMultiplexOrder(1);
  auto* third = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  third->SetMultiplexOrder(3);
  auto* ratio = static_cast<COleDataChannel*>(first->DataChannels()->AddNewItem());
  ratio->SetRatioType(eRatioDivide);
  // Ratio operands hold the multiplex order minus one: 2 means order 3, and after loading the same
  // track has order 2 and the operand 1.
  ratio->SetRatioTrack1(2);  // the track of order 3
  ratio->SetRatioTrack2(0);
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));
  COleRecording* back = new COleRecording;
  ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), recording->m_recordingId, TRUE));
  ASSERT_NE(back->GetTrackByMultiplexOrder(2), nullptr);
  EXPECT_EQ(back->GetTrackByMultiplexOrder(3), nullptr);
  auto* moved = static_cast<COleDataChannel*>(back->GetTrackByMultiplexOrder(1)->DataChannels()->GetItemAt(0));
  EXPECT_EQ(moved->GetRatioTrack1(), 1) << "the reference follows its track";
  EXPECT_EQ(moved->GetRatioTrack2(), 0);
  back->Release();
}

TEST_F(RecordingDatabase, ImagePathsBelowTheDatabaseAreKeptRelativeToIt) {
  struct Case {
    const char* database;
    const char* image;
    const char* stored;
    const char* resolvedElsewhere;
  };
  // The first image lies below the database's folder, so that folder is replaced by the
  // placeholder and later resolves to the folder of whichever database is given. An image
  // elsewhere, or an empty database path, leaves the image path as it is.
  for (const Case& c : {Case{"/data/db/user.mdb", "/data/db/IMAGES/a.kqv", "%DatabasePath%\\IMAGES/a.kqv",
                             "/moved/IMAGES/a.kqv"},
                        Case{"/data/db/user.mdb", "/other/b.kqv", "/other/b.kqv", "/other/b.kqv"},
                        Case{"", "/data/db/c.kqv", "/data/db/c.kqv", "/data/db/c.kqv"}}) {
    ASSERT_TRUE(recording->SetSampleDataPath(c.database, c.image));
    EXPECT_STREQ(recording->GetSampleData(), c.stored) << c.image;
    CSafeString resolved;
    ASSERT_TRUE(recording->ResolveDatabasePath(resolved, recording->GetSampleData(), "/moved/user.mdb"));
    EXPECT_STREQ(resolved, c.resolvedElsewhere) << c.image;
  }
  CSafeString out;
  // An empty stored path is reported as a failure, whereas a path without the exact placeholder
  // succeeds and comes back unchanged.
  EXPECT_FALSE(recording->ResolveDatabasePath(out, "", "/moved/user.mdb"));
  ASSERT_TRUE(recording->ResolveDatabasePath(out, "%databasepath%\\IMAGES\\a.kqv", "/moved/user.mdb"));
  EXPECT_STREQ(out, "%databasepath%\\IMAGES\\a.kqv") << "the prefix is compared with its letter case";
}

// The LineSelect mode is turned into Line on its way into the file; the other two modes show that
// the rest pass through unchanged.
TEST_F(RecordingDatabase, ALineSelectionIsStoredAsALineScan) {
  std::string path = Make(RecordingTestSchema());
  struct Case {
    const char* mode;
    const char* stored;
  };
  for (Case c : {Case{"LineSelect", "Line"}, Case{"Line", "Line"}, Case{"Stack", "Stack"}}) {
    recording->SetScanMode(c.mode);
    ASSERT_TRUE(recording->SaveToDatabase(path.c_str())) << c.mode;
    COleRecording* back = new COleRecording;
    // The id is read after each save, so the row loaded is the one just written.
    ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), recording->m_recordingId, TRUE));
    EXPECT_STREQ(back->GetScanMode(), c.stored) << c.mode;
    back->Release();
  }
}

TEST_F(RecordingDatabase, AnOldDatabaseIsUpgradedBesideItselfKeepingABackup) {
  std::string schema = RecordingTestSchema();
  // 13 is the length of the text replaced; the new text makes the file version 1.5, minor number
  // first.
  schema.replace(schema.find("VALUES (3, 3)"), 13, "VALUES (5, 1)");
  schema +=
      ";INSERT INTO [Recordings] ([RecordingName], [ZoomX]) VALUES ('First', 2);"
      "INSERT INTO [Recordings] ([RecordingName], [ZoomX]) VALUES ('Second', 4);"
      "INSERT INTO [Tracks] ([IDRecording], [TrackName], [SampleObservationTime], [Acquire])"
      " VALUES (2, 'T', 3, -1)";
  std::string path = Make(schema);
  // The second row is chosen so that a mix-up with the first would show in the name and the zoom.
  long id = 2;
  ASSERT_TRUE(recording->UpgradeDatabase(path.c_str(), id));
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  // The upgraded file stands under the old path, so callers need not learn a new name.
  EXPECT_EQ(ReadDatabaseVersion(&access), MakeDatabaseVersion(3, 3));
  access.Close();
  EXPECT_EQ(Rows(path, "Tracks"), 1);
  EXPECT_EQ(Rows(path, "Recordings"), 2);
  COleRecording* second = new COleRecording;
  // Uses the id variable that was handed to the upgrade, because a conversion can number the rows
  // anew.
  ASSERT_TRUE(second->LoadFromDatabase(path.c_str(), id, TRUE));
  EXPECT_STREQ(second->GetName(), "Second");
  EXPECT_EQ(second->GetZoomX(), 4.0);
  ASSERT_EQ(second->GetTrackList()->GetCount(), 1);
  // The upgrade converts the value as well as copying it: the stored 3 becomes 3e-6 / 0.7, about
  // 4.29e-6.
  EXPECT_DOUBLE_EQ(static_cast<COleTrack*>(second->GetTrackList()->GetItemAt(0))->GetSampleObservationTime(),
                   3e-6 / 0.7);
  second->Release();
  CDaoDatabaseAccess backup;
  // The backup's name is the full file name with .bak added, and the file still has its old
  // version.
  ASSERT_TRUE(backup.Open((path + ".bak").c_str(), TRUE));
  EXPECT_EQ(ReadDatabaseVersion(&backup), MakeDatabaseVersion(1, 5));
}

TEST_F(RecordingDatabase, ANewUserDatabaseHasVersion33WithADescriptionAndADateColumn) {
  const std::string path = NewTestDatabasePath("newuser");
  ASSERT_TRUE(CreateEmptyUserDatabase(path.c_str()));
  CDaoDatabase database;
  database.Open(path.c_str());
  CDaoTableDef table(&database);
  table.Open("Version");
  std::vector<short> types;
  for (short i = 0; i < table.GetFieldCount(); ++i) {
    CDaoFieldInfo info;
    table.GetFieldInfo(i, info);
    types.push_back(info.m_nType);
  }
  // The comparison covers the number of columns, their types and their order, so adding or moving
  // a column in the Version table fails here.
  EXPECT_EQ(types, (std::vector<short>{dbLong, dbText, dbDate, dbLong, dbLong}));
  CDaoFieldInfo first;
  table.GetFieldInfo(0, first);
  EXPECT_TRUE(first.m_lAttributes & dbAutoIncrField) << "an AutoNumber identifier";
  table.Close();
  database.Close();
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  // The version is packed into one number with 16 bits for each part, so 3.3 reads as 0x00030003.
  EXPECT_EQ(ReadDatabaseVersion(&access), 0x00030003);
}

TEST_F(RecordingDatabase, AFailedUpgradeLeavesTheOldDatabase) {
  // The file has a Version table of 1.2 and nothing else, so there are no recordings to convert
  // and the upgrade has to fail.
  std::string path = Make("CREATE TABLE [Version] ([Version Minor] LONG, [Version Major] LONG);"
                          "INSERT INTO [Version] VALUES (2, 1)");
  long id = 1;
  EXPECT_FALSE(recording->UpgradeDatabase(path.c_str(), id));
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  // The file is still at its path and still says 1.2: a failed upgrade must not have replaced it.
  EXPECT_EQ(ReadDatabaseVersion(&access), MakeDatabaseVersion(1, 2));
}

// What an upgrade tells the user: a file in a folder it cannot write to, an
// old file it cannot read (named), an old row that lacks a column (reported
// as it is copied).
TEST_F(RecordingDatabase, AnUpgradeReportsWhatStopsItAndTheRowsItCopiesIncomplete) {
  CDarvoApp app;
  std::string withoutNotes = RecordingTestSchema();
  const std::string notes = " [Notes] MEMO,";
  // Without the Notes column the old row can still be copied, so this upgrade succeeds and gives a
  // warning.
  withoutNotes.replace(withoutNotes.find(notes), notes.size(), "");
  withoutNotes.replace(withoutNotes.find("VALUES (3, 3)"), 13, "VALUES (5, 1)");
  withoutNotes += ";INSERT INTO [Recordings] ([RecordingName]) VALUES ('Old')";
  struct Case {
    std::string script;  // empty: a database in a folder that is not there
    BOOL upgraded;
    std::string shown;  // how the text shown begins; %s is the database file
  } cases[] = {
      {"", FALSE, "Can not construct a name for the temporary file\nfor database conversion."},
      {"CREATE TABLE [Version] ([Version Minor] LONG, [Version Major] LONG); INSERT INTO [Version] VALUES (2, 1)",
       FALSE, "Unable to open database. \n%s"},
      {withoutNotes, TRUE,
       "Warning !\nThe recordset does not contain all expected informations.\nReuse of parameters for scanning "
       "will probably not work."},
  };
  for (const Case& c : cases) {
    // An empty script stands for a path in a folder that is not created, so no file can be made
    // beside it.
    const std::string path = c.script.empty() ? NewTestDatabasePath("absent") + ".folder/old.mdb" : Make(c.script);
    std::string shown = c.shown;
    if (const size_t at = shown.find("%s"); at != std::string::npos) shown.replace(at, 2, path);
    // Each box is shown while the wait cursor stands.
    const HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    std::vector<std::pair<std::string, bool>> shownWaiting;
    // The responder runs while a box is up, the one moment at which the cursor during the box can
    // be seen. It notes the text and the cursor, then gives a default answer.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      shownWaiting.emplace_back(call.text, ::GetCursor() == wait);
      return yrel::platform::UiAnswer{};
    });
    long id = 1;
    EXPECT_EQ(recording->UpgradeDatabase(path.c_str(), id), c.upgraded) << shown;
    // The responder refers to locals of this loop pass, so it has to be removed before they go out
    // of scope.
    yrel::platform::ClearUiScript();
    // Looks for a box whose text begins with the expected words, since other text may follow and
    // other boxes may have been shown.
    auto found = std::find_if(shownWaiting.begin(), shownWaiting.end(),
                              [&](const auto& box) { return box.first.rfind(shown, 0) == 0; });
    ASSERT_NE(found, shownWaiting.end()) << shown << " among " << shownWaiting.size();
    EXPECT_TRUE(found->second) << shown;
    EXPECT_NE(::GetCursor(), wait) << "the cursor before the upgrade is back";
  }
}

// A row without a start time gets the time it is read at, not what the
// recording held before.
TEST_F(RecordingDatabase, ARowWithoutAStartTimeGetsTheCurrentTime) {
  std::string schema = RecordingTestSchema();
  const std::string column = " [Sample0Time] DATETIME,";
  schema.replace(schema.find(column), column.size(), "");
  schema += ";INSERT INTO [Recordings] ([RecordingName]) VALUES ('Undated')";
  const std::string path = Make(schema);
  // An old date is put into the recording first; if loading merely skipped the absent column,
  // 1000.0 would remain and the check would fail.
  recording->SetSample0Date(1000.0);
  ASSERT_TRUE(recording->LoadFromDatabase(path.c_str(), 1, TRUE));
  // Dates count in days, so 1 / (24 * 3600) is a second and the tolerance is five seconds.
  EXPECT_NEAR(recording->GetSample0Date(), COleRecording::CurrentDate(), 1.0 / (24 * 3600) * 5);
}

TEST_F(RecordingDatabase, SavingIntoAnOlderDatabaseConvertsItWhenTheUserAgrees) {
  CDarvoApp app;
  // Both answers run on a fresh file of version 3.2: No has to leave it as it was, Yes has to
  // convert it and then save.
  for (int answer : {IDNO, IDYES}) {
    std::string schema = RecordingTestSchema();
    schema.replace(schema.find("VALUES (3, 3)"), 13, "VALUES (2, 3)");
    schema += ";INSERT INTO [Recordings] ([RecordingName]) VALUES ('Earlier')";
    std::string path = Make(schema);
    // A new recording for each pass, so that the path and id of the previous pass do not carry
    // over; the destructor releases the last one.
    recording->Release();
    recording = new COleRecording;
    BuildTree(*recording);
    // Set to a value that differs from the FALSE used when it is read back, so the check at the
    // end shows that the column was written.
    recording->SetLimitedZRangeForRois(TRUE);
    // Empties the record of boxes, so the count below covers this save alone.
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{answer, {}, 0, 0}});
    // Refusing the conversion makes the save fail; the recording is not written in the old format
    // instead.
    EXPECT_EQ(recording->SaveToDatabase(path.c_str()), answer == IDYES) << answer;
    auto calls = yrel::platform::TakeUiCalls();
    // Converting copies the earlier row, whose empty columns are reported.
    ASSERT_EQ(calls.size(), answer == IDYES ? 2u : 1u);
    EXPECT_NE(calls[0].text.find("was generated with an older program version"), std::string::npos);
    if (answer == IDYES) {
      EXPECT_EQ(calls[1].text,
                "Warning !\nThe recordset does not contain all expected informations.\nReuse of parameters for "
                "scanning will probably not work.");
    }
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.Open(path.c_str(), TRUE));
    EXPECT_EQ(ReadDatabaseVersion(&access), answer == IDYES ? MakeDatabaseVersion(3, 3) : MakeDatabaseVersion(3, 2));
    access.Close();
    // After Yes there are the copied row Earlier and the new one, so 2; after No just Earlier.
    EXPECT_EQ(Rows(path, "Recordings"), answer == IDYES ? 2 : 1) << answer;
    if (answer == IDYES) {
      COleRecording* back = new COleRecording;
      ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), recording->m_recordingId, TRUE));
      EXPECT_EQ(back->GetTrackList()->GetCount(), 8);
      CDaoDatabaseAccess row;
      ASSERT_TRUE(row.Open(path.c_str(), TRUE));
      ASSERT_TRUE(row.OpenRecordset("SELECT * FROM [Recordings] WHERE [RecordingName] = 'Cells';"));
      BOOL limited = FALSE;
      // Reads the column directly from the file rather than through a loaded recording.
      ASSERT_TRUE(row.GetFieldBool(limited, "LimitedZRangeForROIs", FALSE));
      EXPECT_TRUE(limited) << "written with the converted file's columns";
      back->Release();
    }
  }
  yrel::platform::ClearUiScript();
}

TEST_F(RecordingDatabase, AMovedRecordingLeavesNoRowInItsOldDatabase) {
  std::string from = Make(RecordingTestSchema()), to = Make(RecordingTestSchema());
  BuildTree(*recording);
  ASSERT_TRUE(recording->SaveToDatabase(from.c_str()));
  // The third argument asks for a move: the row is written to the new database and the old one is
  // deleted with its tree.
  ASSERT_TRUE(recording->SaveToDatabase(to.c_str(), nullptr, TRUE));
  EXPECT_EQ(Rows(from, "Recordings"), 0);
  EXPECT_EQ(Rows(from, "Tracks"), 0) << "the tree goes with its row";
  EXPECT_EQ(Rows(to, "Recordings"), 1);
  EXPECT_EQ(std::string(recording->GetDatabasePath()), to);
  // Saving back without that argument is a plain copy, and the recording's row in the other file
  // stays.
  ASSERT_TRUE(recording->SaveToDatabase(from.c_str()));
  EXPECT_EQ(Rows(to, "Recordings"), 1) << "a copy without moveRecord keeps the old row";
}

// Saving over the recording's own row: the row and its id stay, its values
// and its tree are the new ones, and no other row appears.
TEST_F(RecordingDatabase, SavingOverItsOwnRowKeepsTheRowAndItsId) {
  std::string path = Make(RecordingTestSchema());
  BuildTree(*recording);
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));
  const long id = recording->m_recordingId;
  ASSERT_GT(id, 0);
  recording->SetName("Renamed");
  // The tree shrinks from 8 tracks to 1 while the timer stays, so the row counts show whether old
  // children were removed: 9 track rows or 2 timer rows would mean that the new tree was added to
  // the old.
  recording->GetTrackList()->RemoveAll();
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetName("Only");
  track->SetMultiplexOrder(1);
  // A move onto the recording's own database must not end by deleting the row it has just written.
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str(), nullptr, TRUE));
  EXPECT_EQ(recording->m_recordingId, id);
  EXPECT_EQ(Rows(path, "Recordings"), 1);
  EXPECT_EQ(Rows(path, "Tracks"), 1) << "the tree is written anew, not added to";
  EXPECT_EQ(Rows(path, "Timers"), 1);
  COleRecording* back = new COleRecording;
  ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), id, TRUE));
  EXPECT_STREQ(back->GetName(), "Renamed");
  ASSERT_EQ(back->GetTrackList()->GetCount(), 1);
  EXPECT_STREQ(static_cast<COleTrack*>(back->GetTrackList()->GetItemAt(0))->GetName(), "Only");
  back->Release();
}

// A write that fails part-way (a track row the database cannot take: its
// table lacks the name column) leaves the old row with its old tree: the
// overwrite is one transaction.
TEST_F(RecordingDatabase, AnOverwriteThatFailsPartWayLeavesTheOldRowAsItWas) {
  std::string schema = RecordingTestSchema();
  const std::string column = " [TrackName] TEXT(50),";
  // Checked first, because erasing at npos would throw instead of giving a clear failure.
  ASSERT_NE(schema.find(column), std::string::npos);
  schema.erase(schema.find(column), column.size());
  std::string path = Make(schema);
  recording->SetName("Cells");
  static_cast<COleTimer*>(recording->GetTimerList()->AddNewItem())->SetTimeInterval(30.0);
  // This save succeeds despite the absent column, because the recording has no tracks yet.
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));
  const long id = recording->m_recordingId;
  recording->SetName("Replacement");
  // The replacement has no timer but has a track, so the one timer row found later can only be
  // from the old tree, put back by the rollback.
  recording->GetTimerList()->RemoveAll();
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetName("Refused");
  track->SetMultiplexOrder(1);
  // Supplies an answer for a message box, so that a report of the failed write does not hold up
  // the test.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK, {}, 0, 0}});
  EXPECT_FALSE(recording->SaveToDatabase(path.c_str(), nullptr, TRUE));
  yrel::platform::ClearUiScript();
  EXPECT_EQ(Rows(path, "Recordings"), 1);
  EXPECT_EQ(Rows(path, "Tracks"), 0);
  EXPECT_EQ(Rows(path, "Timers"), 1) << "the old tree is back";
  COleRecording* back = new COleRecording;
  ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), id, TRUE));
  // The name is back to Cells too, so the main row's update was undone along with its children.
  EXPECT_STREQ(back->GetName(), "Cells");
  back->Release();
}

// The description blob the image database's builder makes is stored with the row.
TEST_F(RecordingDatabase, TheBuildersDescriptionIsStoredWithTheRow) {
  std::string path = Make(RecordingTestSchema());
  // The builder is a static hook shared by all recordings, and setting it returns the one before.
  // This one makes the blob from the recording's name, which is easy to recognise in the file.
  const auto previous = COleRecording::SetFastViewBuilder([](COleRecording* r, std::vector<BYTE>& blob) -> BOOL {
    const std::string name = static_cast<const char*>(r->GetName());
    blob.assign(name.begin(), name.end());
    return TRUE;
  });
  recording->SetName("Described");
  const BOOL saved = recording->SaveToDatabase(path.c_str());
  // Restored before the result is asserted, because a failing ASSERT returns at once and would
  // leave the test's builder in place for later tests.
  COleRecording::SetFastViewBuilder(previous);
  ASSERT_TRUE(saved);
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
  std::vector<BYTE> blob;
  ASSERT_TRUE(access.GetFieldBinary(blob, "FastViewInformation"));
  EXPECT_EQ(std::string(blob.begin(), blob.end()), "Described");
}

// The moved recording has number 2 in the old database, and the conversion of the target turns the
// target's row 2 into row 1. Applying that change to the old database would delete its row 1,
// Other, so the delete there has to use the number 2.
TEST_F(RecordingDatabase, MovingIntoAConvertedDatabaseDeletesTheRightOldRow) {
  CDarvoApp app;
  std::string from = Make(RecordingTestSchema());
  COleRecording* other = new COleRecording;
  other->SetName("Other");
  ASSERT_TRUE(other->SaveToDatabase(from.c_str()));  // row 1 of the old database
  recording->SetName("Moved");
  ASSERT_TRUE(recording->SaveToDatabase(from.c_str()));  // row 2
  std::string schema = RecordingTestSchema();
  schema.replace(schema.find("VALUES (3, 3)"), 13, "VALUES (2, 3)");
  // Rows 2 and 3 there become rows 1 and 2 when converted.
  schema += ";INSERT INTO [Recordings] ([RecordingName]) VALUES ('Gone');"
            "INSERT INTO [Recordings] ([RecordingName]) VALUES ('B2');"
            "INSERT INTO [Recordings] ([RecordingName]) VALUES ('B3');"
            "DELETE FROM [Recordings] WHERE [RecordingName] = 'Gone'";
  std::string to = Make(schema);
  // Agrees to the conversion of the 3.2 target.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES, {}, 0, 0}});
  ASSERT_TRUE(recording->SaveToDatabase(to.c_str(), nullptr, TRUE));
  yrel::platform::ClearUiScript();
  EXPECT_EQ(Rows(from, "Recordings"), 1);
  COleRecording* left = new COleRecording;
  // Loads by Other's id, so this fails if the wrong row was deleted even though the row count
  // would still be 1.
  ASSERT_TRUE(left->LoadFromDatabase(from.c_str(), other->m_recordingId, TRUE));
  EXPECT_STREQ(left->GetName(), "Other") << "the moved recording's own row went, not the one with its new number";
  // B2 and B3 from the conversion and the moved recording make 3.
  EXPECT_EQ(Rows(to, "Recordings"), 3);
  left->Release();
  other->Release();
}

TEST_F(RecordingDatabase, AnOldRowsSampleSizeBecomesEveryImageChannelsType) {
  // 8 and 12 are bits per sample: 8 fit into one byte, 12 need two.
  for (long size : {8, 12}) {
    std::string schema = RecordingTestSchema();
    // Version 1.3, where the mode comes out as the Plane of the Type column.
    schema.replace(schema.find("VALUES (3, 3)"), 13, "VALUES (3, 1)");
    schema += ";INSERT INTO [Recordings] ([Type], [SampleSize], [ZoomX]) VALUES ('Plane', " + std::to_string(size) +
              ", 4);INSERT INTO [Tracks] ([IDRecording], [MultiplexOrder], [Acquire]) VALUES (1, 1, -1);"
              // Data channels of such rows belong to the recording.
              "ALTER TABLE [DataChannels] ADD COLUMN [IDRecording] LONG;"
              "INSERT INTO [DataChannels] ([IDRecording], [Name], [BitsPerSample]) VALUES (1, 'Ch1', 8);"
              "INSERT INTO [DataChannels] ([IDRecording], [Name], [BitsPerSample]) VALUES (1, 'Ch2', 8)";
    std::string path = Make(schema);
    COleRecording* r = new COleRecording;
    ASSERT_TRUE(r->LoadFromDatabase(path.c_str(), 1, TRUE));
    EXPECT_STREQ(r->GetScanMode(), "Plane");
    // The row's ZoomX of 4 has no influence here; a file this old gives -1.
    EXPECT_EQ(r->GetZoomZ(), -1.0);
    // Both channel rows say 8 bits, so the 2 bytes expected for size 12 can come only from the
    // recording's SampleSize.
    for (long n = 0; n < 2; ++n) EXPECT_EQ(r->GetChannelBytesPerSample(n), size == 12 ? 2 : 1) << size << " " << n;
    r->Release();
  }
}

TEST_F(RecordingDatabase, AThumbnailIsStoredAsAnEmbeddedPictureAndReadBack) {
  // The smallest picture the code needs: the letters BM and the file size 70 in bytes 2 to 5, low
  // byte first. The other bytes are a filler that shows whether the content survives.
  std::vector<BYTE> bmp(70, 0x5A);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[2] = 70;
  bmp[3] = bmp[4] = bmp[5] = 0;
  std::vector<BYTE> column = MakeThumbnailColumn(bmp.data());
  // 77 bytes stand before the picture and 13 after it, 90 in all, so this column has 160 bytes.
  ASSERT_EQ(column.size(), bmp.size() + 90);
  struct Field {
    size_t at;
    std::vector<BYTE> bytes;
  };
  // Pins the stored bytes at fixed offsets. The picture's size stands at 73 and the picture begins
  // at 77; with 70 bytes it ends at 147, where the closing block starts.
  for (const Field& f : {Field{0, {0x15, 0x1C, 46, 0, 2, 0, 0, 0, 19, 0, 7, 0, 20, 0, 39, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
                         Field{20, {'P', 'a', 'i', 'n', 't', 'b', 'r', 'u', 's', 'h', ' ', 'P'}},
                         Field{39, {'P', 'B', 'r', 'u', 's', 'h', 0, 1, 5, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0}},
                         Field{73, {70, 0, 0, 0, 'B', 'M'}},
                         Field{147, {1, 5, 0, 0, 0, 0, 0, 0, 0xAA, 0, 0, 0, 0}}})
    for (size_t i = 0; i < f.bytes.size(); ++i) EXPECT_EQ(column[f.at + i], f.bytes[i]) << f.at + i;
  // Unpacking has to give the picture alone, without the blocks around it.
  EXPECT_EQ(ThumbnailFromColumn(column), bmp);

  std::string path = Make(RecordingTestSchema());
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str(), bmp.data()));
  // The buffer returned belongs to the caller, who frees it with free, not delete.
  BYTE* back = ReadThumbnail(path.c_str(), recording->m_recordingId);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::vector<BYTE>(back, back + 70), bmp);
  std::free(back);
  COleRecording* other = new COleRecording;
  ASSERT_TRUE(other->SaveToDatabase(path.c_str()));
  // A row saved without a picture gives a null pointer, so callers have to test the result before
  // they use it.
  EXPECT_EQ(ReadThumbnail(path.c_str(), other->m_recordingId), nullptr) << "no thumbnail given";
  other->Release();
}

// Each case spoils one byte of a good column, so each check is tried by itself; a refusal is an
// empty vector.
TEST_F(RecordingDatabase, ThumbnailColumnsThatAreNoWholePictureAreRefused) {
  std::vector<BYTE> bmp(40, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  // The size's other three bytes are already 0, so the picture says it is 40 bytes long and the
  // column has 130.
  bmp[2] = 40;
  const std::vector<BYTE> good = MakeThumbnailColumn(bmp.data());
  struct Case {
    const char* name;
    size_t at;
    BYTE value;
  };
  // Byte 74 is the second byte of the stored size, so a 1 there makes 40 + 256 = 296, more than
  // the column holds. Byte 79 is the picture's own size; 41 is one more than the 40 bytes present.
  for (Case c : {Case{"signature", 0, 0x16}, Case{"format", 50, 1}, Case{"native size beyond the block", 74, 1},
                 Case{"not a BMP", 77, 'X'}, Case{"BMP larger than its data", 79, 41}}) {
    std::vector<BYTE> bad = good;
    bad[c.at] = c.value;
    EXPECT_TRUE(ThumbnailFromColumn(bad).empty()) << c.name;
  }
  // 60 bytes end before offset 77, where the picture would begin.
  std::vector<BYTE> cut(good.begin(), good.begin() + 60);
  EXPECT_TRUE(ThumbnailFromColumn(cut).empty()) << "cut short";
  // Packing refuses input that does not begin with BM, again with an empty vector.
  EXPECT_TRUE(MakeThumbnailColumn(reinterpret_cast<const BYTE*>("no picture here")).empty());
}

TEST_F(RecordingDatabase, UniqueImageFileNamesAreNumberedBelowTheDatabase) {
  std::string database = NewTestDatabasePath("names");
  // Keeps the final slash, so the expected names can be added directly.
  std::string folder = database.substr(0, database.find_last_of('/') + 1);
  struct Case {
    const char* name;
    BOOL images;
    const char* expected;
  };
  // Characters not allowed in file names are dropped, then a number is added if the name is taken:
  // Cell:1 gives Cell1, then Cell11 and Cell12, where the last digit is the counter. The third
  // argument decides whether the file goes into IMAGES or beside the database.
  for (Case c : {Case{"Cell:1", TRUE, "IMAGES/Cell1.kqv"}, Case{"Cell:1", TRUE, "IMAGES/Cell11.kqv"},
                 Case{"Cell:1", TRUE, "IMAGES/Cell12.kqv"}, Case{"a/b", FALSE, "ab.kqv"},
                 Case{"a/b", FALSE, "ab1.kqv"}}) {
    CSafeString out;
    // The test creates no file between the calls, so each call itself has to leave its name taken
    // for the next one to get another.
    ASSERT_TRUE(MakeUniqueImageFileName(out, c.name, database.c_str(), c.images)) << c.name;
    std::string got(out);
    // Either separator is accepted; the comparison is made with forward slashes.
    for (char& ch : got)
      if (ch == '\\') ch = '/';
    EXPECT_EQ(got, folder + c.expected) << c.name;
  }
}

}  // namespace
