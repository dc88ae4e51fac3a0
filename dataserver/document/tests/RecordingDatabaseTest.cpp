/*
 * Runs recordings through real database files: save, load, delete, version defaults, path handling
 * and upgrade. Each test that needs a file builds one from an SQL script, often the shared schema
 * with its version row or a column edited, and then works on it through the recording or the
 * upgrade function. Results are checked by loading into a second recording, so that nothing left
 * in memory can pass for stored data, or by counting table rows. The row id that a save leaves in
 * the recording is the key for the later load or delete.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/document/DatabaseAccess.h"
#include "dataserver/document/OleDataChannel.h"
#include "dataserver/document/OleDataChannels.h"
#include "dataserver/document/OleDetectionChannel.h"
#include "dataserver/document/OleDetectionChannels.h"
#include "dataserver/document/OleRecording.h"
#include "dataserver/document/OleTimer.h"
#include "dataserver/document/OleTimers.h"
#include "dataserver/document/OleTrack.h"
#include "dataserver/document/OleTracks.h"
#include "dataserver/document/RecordingDatabaseVersion.h"
#include "dataserver/document/tests/RecordingTestSchema.h"
#include "platform/dao/testing/DaoFixture.h"

using namespace yrel::dao::testing;

namespace {

class RecordingDatabase : public ::testing::Test {
 protected:
  RecordingDatabase() : recording(new COleRecording) {}
  ~RecordingDatabase() override { recording->Release(); }
  std::string Make(const std::string& script) {
    std::string path = NewTestDatabasePath("recordings");
    BuildDatabase(path, script);
    return path;
  }
  // Opens its own connection on each call, so it counts what is stored in the file and not what a
  // recording holds. A failing MoveNext ends the loop, which might otherwise never reach the end
  // of the set.
  long Rows(const std::string& path, const char* table) {
    CDaoDatabaseAccess access;
    EXPECT_TRUE(access.Open(path.c_str(), TRUE));
    access.OpenRecordset((std::string("SELECT * FROM [") + table + "];").c_str());
    long n = 0;
    while (!access.IsEOF()) {
      ++n;
      if (!access.MoveNext(TRUE)) break;
    }
    return n;
  }
  // Makes 8 tracks with 2 detection and 2 data channels each, plus one timer. The numbers encode
  // the position, so a swapped or lost row shows: the last track (t = 7, d = 1) has gain 10 * 7 +
  // 1 = 71 and MMF index 2 * 7 + 1 = 15.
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
  EXPECT_GT(recording->m_recordingId, 0);
  EXPECT_EQ(std::string(recording->GetDatabasePath()), path);

  COleRecording* back = new COleRecording;
  ASSERT_TRUE(back->LoadFromDatabase(path.c_str(), recording->m_recordingId, TRUE));
  EXPECT_STREQ(back->GetName(), "Cells");
  EXPECT_EQ(back->GetPlanesPerVolume(), 24);
  EXPECT_EQ(back->GetZoomX(), 2.0);
  // BuildTree sets zoom X but not zoom Y, so this is the untouched default making the round trip.
  EXPECT_EQ(back->GetZoomY(), 1.0);
  ASSERT_EQ(back->GetTrackList()->GetCount(), 8);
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
  // Cuts the column out of the script that creates the tables. The search text must match the
  // schema exactly, comma included, or find returns npos and replace throws.
  schema.replace(schema.find(", [Spectrum] MEMO"), std::string(", [Spectrum] MEMO").size(), "");
  std::string path = Make(schema);
  BuildTree(*recording);
  EXPECT_FALSE(recording->SaveToDatabase(path.c_str()));
  // The save has to be all or nothing: rows of tables that could be written before the failure
  // must be gone as well, not just those of the table that failed.
  for (const char* table : {"Recordings", "Tracks", "DetectionChannels", "DataChannels", "Timers"})
    EXPECT_EQ(Rows(path, table), 0) << table;
  EXPECT_TRUE(std::string(recording->GetDatabasePath()).empty()) << "the recording does not claim the database";
}

TEST_F(RecordingDatabase, DeletingARecordingDeletesItsTree) {
  std::string path = Make(RecordingTestSchema());
  BuildTree(*recording);
  ASSERT_TRUE(recording->SaveToDatabase(path.c_str()));
  // A second recording with one track and no channels shares the file. After the delete its two
  // rows must be the ones left, which shows that the delete goes by recording id and does not
  // empty the tables.
  COleRecording* other = new COleRecording;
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

TEST_F(RecordingDatabase, EachVersionLoadsWithItsDefaults) {
  // The row inserted below is the same for each case, so the differences come from the version
  // alone. Version 1.3 ignores the stored zoom 3 and gives -1, and takes its mode from Type
  // ('Plane') instead of ScanMode ('Stack'). The stored interpolation 2 counts from 3.0 on, and
  // the stored frame width 640 from 3.1 on; before that the defaults 1 and 768 apply.
  struct Case {
    long major, minor;
    double zoom;
    long frameWidth, interpolation;
    const char* mode;
    long tracks;
  };
  for (const Case& c : {Case{1, 3, -1.0, 768, 1, "Plane", 1}, Case{1, 5, 3.0, 768, 1, "Stack", 1},
                        Case{2, 8, 3.0, 768, 1, "Stack", 1}, Case{3, 0, 3.0, 768, 2, "Stack", 1},
                        Case{3, 1, 3.0, 640, 2, "Stack", 1}, Case{3, 3, 3.0, 640, 2, "Stack", 1}}) {
    std::string schema = RecordingTestSchema();
    std::string current = "VALUES (3, 3)";
    // The version row holds the minor number first, so 2.8 is written as VALUES (8, 2).
    schema.replace(schema.find(current), current.size(),
                   "VALUES (" + std::to_string(c.minor) + ", " + std::to_string(c.major) + ")");
    // The recording is the first row of its table and is expected to get id 1, which both the
    // track's IDRecording and the load below rely on.
    schema +=
        ";INSERT INTO [Recordings] ([RecordingName], [ZoomX], [ZoomY], [CameraFrameWidth], [InterpolationY],"
        " [ScanMode], [Type]) VALUES ('Old', 3, 0, 640, 2, 'Stack', 'Plane');"
        "INSERT INTO [Tracks] ([IDRecording], [TrackName], [SampleObservationTime]) VALUES (1, 'T', 2)";
    std::string path = Make(schema);
    COleRecording* r = new COleRecording;
    ASSERT_TRUE(r->LoadFromDatabase(path.c_str(), 1, TRUE)) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetZoomX(), c.zoom) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetZoomY(), c.zoom) << "a zoom Y below 0.01 takes zoom X";
    EXPECT_EQ(r->GetCameraFrameWidth(), c.frameWidth) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetInterpolationY(), c.interpolation) << c.major << "." << c.minor;
    EXPECT_STREQ(r->GetScanMode(), c.mode) << c.major << "." << c.minor;
    EXPECT_EQ(r->GetTrackList()->GetCount(), c.tracks) << c.major << "." << c.minor;
    r->Release();
  }
}

// Orders 1 and 3 come back as 1 and 2. Ratio operands refer to tracks by order minus one, so a
// reference to the moved track has to change from 2 to 1 along with it, while the reference 0 to
// the first track stays.
TEST_F(RecordingDatabase, LoadedTracksGetGaplessMultiplexOrders) {
  std::string path = Make(RecordingTestSchema());
  auto* first = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  first->SetMultiplexOrder(1);
  auto* third = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  third->SetMultiplexOrder(3);
  auto* ratio = static_cast<COleDataChannel*>(first->DataChannels()->AddNewItem());
  ratio->SetRatioType(eRatioDivide);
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
  // An image below the database's folder is stored with a placeholder for that folder, so it is
  // found again when the database and its images move together: /data/db/ becomes /moved/. An
  // image outside the folder, or one set without a database path, keeps its full path and resolves
  // to itself.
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
  // An empty path cannot be resolved and is reported as a failure, not as an empty result.
  CSafeString out;
  EXPECT_FALSE(recording->ResolveDatabasePath(out, "", "/moved/user.mdb"));
}

TEST_F(RecordingDatabase, AnOldDatabaseIsUpgradedBesideItselfKeepingABackup) {
  std::string schema = RecordingTestSchema();
  // 13 is the length of the replaced text. With the minor number first, this makes the database
  // version 1.5.
  schema.replace(schema.find("VALUES (3, 3)"), 13, "VALUES (5, 1)");
  schema +=
      ";INSERT INTO [Recordings] ([RecordingName], [ZoomX]) VALUES ('First', 2);"
      "INSERT INTO [Recordings] ([RecordingName], [ZoomX]) VALUES ('Second', 4);"
      "INSERT INTO [Tracks] ([IDRecording], [TrackName], [SampleObservationTime], [Acquire])"
      " VALUES (2, 'T', 3, -1)";
  std::string path = Make(schema);
  long id = 2;
  ASSERT_TRUE(UpgradeDatabase(path.c_str(), id));
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  EXPECT_EQ(ReadDatabaseVersion(&access), MakeDatabaseVersion(3, 3));
  access.Close();
  EXPECT_EQ(Rows(path, "Tracks"), 1);
  EXPECT_EQ(Rows(path, "Recordings"), 2);
  COleRecording* second = new COleRecording;
  ASSERT_TRUE(second->LoadFromDatabase(path.c_str(), id, TRUE));
  EXPECT_STREQ(second->GetName(), "Second");
  EXPECT_EQ(second->GetZoomX(), 4.0);
  ASSERT_EQ(second->GetTrackList()->GetCount(), 1);
  // The stored 3 must come back as 3e-6 / 0.7, about 4.29e-6: the upgrade converts this value and
  // does not just copy it.
  EXPECT_DOUBLE_EQ(static_cast<COleTrack*>(second->GetTrackList()->GetItemAt(0))->GetSampleObservationTime(),
                   3e-6 / 0.7);
  second->Release();
  CDaoDatabaseAccess backup;
  // The backup sits beside the database under the same name plus .bak and must still carry the old
  // version, 1.5.
  ASSERT_TRUE(backup.Open((path + ".bak").c_str(), TRUE));
  EXPECT_EQ(ReadDatabaseVersion(&backup), MakeDatabaseVersion(1, 5));
}

TEST_F(RecordingDatabase, AFailedUpgradeLeavesTheOldDatabase) {
  // A database with a version row and no other table gives the upgrade nothing to read recordings
  // from. It must fail and leave a file that still opens under the old name and reads as version
  // 1.2.
  std::string path = Make("CREATE TABLE [Version] ([Version Minor] LONG, [Version Major] LONG);"
                          "INSERT INTO [Version] VALUES (2, 1)");
  long id = 1;
  EXPECT_FALSE(UpgradeDatabase(path.c_str(), id));
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), TRUE));
  EXPECT_EQ(ReadDatabaseVersion(&access), MakeDatabaseVersion(1, 2));
}

TEST_F(RecordingDatabase, AnOlderDatabaseIsNotWrittenOver) {
  std::string schema = RecordingTestSchema();
  // This is version 3.1. Such a database can be loaded, as the version test above shows, but a
  // save into anything older than the current 3.3 is refused before a row is left in it.
  schema.replace(schema.find("VALUES (3, 3)"), 13, "VALUES (1, 3)");
  std::string path = Make(schema);
  BuildTree(*recording);
  EXPECT_FALSE(recording->SaveToDatabase(path.c_str()));
  EXPECT_EQ(Rows(path, "Recordings"), 0);
}

}  // namespace
