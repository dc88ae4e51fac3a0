/*
 * Checks the export of a recording to the guided mode database and its reuse from there. The
 * fixture starts each test without a database file, installs a scripted answer for message boxes
 * and the export dialog, and reads the stored names back through a separate database connection. A
 * test sets up the recording, calls the session and then compares three things: the returned
 * result, the box texts gathered in `texts`, and the rows in the file. The answers must be
 * installed before the export call, because the dialog is answered from inside it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/databases/GuidedModeDatabase.h"
#include "dataserver/databases/SessionDatabases.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Dialogs.h"

namespace {

class GuidedModeExportTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    CSafeString dataPath;
    ASSERT_TRUE(GetGuidedModeDatabasePath(dataPath));
    ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, path));
    // A file left by an earlier run would add its names to StoredNames(), so it goes first.
    // Removing a file that does not exist is no error here.
    std::filesystem::remove(path);
  }
  void TearDown() override {
    // Gives back the reference held since the `new` in the member initialiser; the recording is
    // reference counted and is not deleted directly.
    recording->Release();
    ReportingTest::TearDown();
  }
  // Boxes get OK and are recorded; the export dialog gets `name` typed and `button` pressed.
  void Answer(const char* name, int button) {
    // `name` is captured as a pointer, so the string has to live until the export has run; the
    // callers pass literals or entries of literal tables. A later call replaces the script, which
    // is how a test first cancels and then confirms.
    yrel::platform::SetUiResponder([this, name, button](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        ::SetDlgItemTextA(call.window, 2274, name);
        answer.result = button;
      } else {
        texts.push_back(call.text);
      }
      return answer;
    });
  }
  // An empty result stands both for a table without rows and for a file that cannot be opened, so
  // a refused export passes whether or not it created the database.
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    CDaoDatabaseAccess access;
    if (!access.OpenForReading(path.c_str(), TRUE) || !access.OpenRecordset("SELECT * FROM [Recordings]")) return names;
    while (!access.IsEOF()) {
      CSafeString name;
      access.GetFieldString(name, "RecordingName", "");
      names.push_back(static_cast<const char*>(name));
      if (!access.MoveNext(TRUE)) break;
    }
    return names;
  }

  std::string path;
  std::vector<std::string> texts;
  COleRecording* recording = new COleRecording;
  CSessionDatabases session;
};

// Each expected reason must come in a box of its own and in this order: "Point" yields two boxes,
// first the one about spot mode and then the one naming "Mean of ROIs", while the other cases
// yield one.
TEST_F(GuidedModeExportTest, RecordingsThatCannotBeMethodsAreRefusedWithTheirReasons) {
  struct Case {
    const char* scanMode;
    long direction;
    BOOL scanInformation;
    std::vector<std::string> reasons;
  } cases[] = {
      {"Plane", 0, FALSE, {"no scan parameter infomation"}},
      {"meanofroi", 0, TRUE, {"\"Mean of ROIs\""}},
      {"Point", 0, TRUE, {"spot mode", "\"Mean of ROIs\""}},
      {"Plane", 1, TRUE, {"bi-directional"}},
  };
  for (const Case& c : cases) {
    texts.clear();
    // Should a refusal fail to stop the export, the dialog would be confirmed with the name
    // "never", and the check for an empty database after the loop would show it.
    Answer("never", IDOK);
    recording->SetScanMode(c.scanMode);
    recording->SetScanDirection(c.direction);
    EXPECT_FALSE(session.ExportToGuidedMode(recording, c.scanInformation, nullptr)) << c.scanMode;
    ASSERT_EQ(texts.size(), c.reasons.size()) << c.scanMode;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_NE(texts[i].find(c.reasons[i]), std::string::npos) << texts[i];
  }
  EXPECT_TRUE(StoredNames().empty());
}

// A bleach track bleaches only when acquired and using its bleach parameters;
// every default recording holds one that does not, and stays a method.
TEST_F(GuidedModeExportTest, OnlyABleachTrackThatBleachesKeepsARecordingFromBeingAMethod) {
  recording->SetScanMode("Plane");
  ASSERT_TRUE(recording->AddTrackWithDataChannel("Track", "Ch1"));
  ASSERT_TRUE(recording->AddTrackWithDataChannel("Bleach", "Ch1"));
  // Index 1 is the track added second; the refusal text is later searched for its name, "Bleach".
  auto* bleach = static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(1));
  ASSERT_NE(bleach, nullptr);
  bleach->SetIsBleachTrack(-1);
  bleach->SetAcquire(-1);
  bleach->SetUseBleachParameters(-1);
  Answer("never", IDOK);
  EXPECT_FALSE(session.ExportToGuidedMode(recording, TRUE, nullptr));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\"Bleach\""), std::string::npos) << texts[0];
  EXPECT_TRUE(StoredNames().empty());

  // Switched off, or acquired without its bleach parameters: exported.
  const char* names[] = {"Off", "Unused"};
  for (const char* name : names) {
    texts.clear();
    // The comparison is of pointers, which works because `name` is copied out of `names` itself.
    // "Off" gets acquire 0 with bleach parameters -1, "Unused" gets acquire -1 with bleach
    // parameters 0, so each case lacks exactly one of the two conditions.
    bleach->SetAcquire(name == names[0] ? 0 : -1);
    bleach->SetUseBleachParameters(name == names[0] ? -1 : 0);
    Answer(name, IDOK);
    EXPECT_TRUE(session.ExportToGuidedMode(recording, TRUE, nullptr)) << name;
    // The streamed front() is evaluated only when the expectation fails, and then there is an
    // entry to show.
    EXPECT_TRUE(texts.empty()) << texts.front();
  }
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Off", "Unused"}));
}

TEST_F(GuidedModeExportTest, AnExportedMethodIsStoredUnderTheGivenNameAndReusedKeepingTheObjective) {
  recording->SetScanMode("Plane");
  recording->SetName("Scan 1");
  recording->SetZoomX(2.5);
  recording->SetAvailableObjective("Plan 63x");
  // The cancelled round uses the same name as the confirmed one; the single "Nuclei" found
  // afterwards shows that cancelling stored nothing.
  Answer("Nuclei", IDCANCEL);
  EXPECT_FALSE(session.ExportToGuidedMode(recording, TRUE, nullptr));
  Answer("Nuclei", IDOK);
  ASSERT_TRUE(session.ExportToGuidedMode(recording, TRUE, nullptr));
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Nuclei"}));
  EXPECT_STREQ(recording->GetName(), "Scan 1") << "the source keeps its name";

  CGuidedModeDatabase* database = session.GetGuidedModeDatabase();
  ASSERT_TRUE(database->MoveToIndex(0));
  const long id = database->CurrentId();
  auto* current = new COleRecording;
  current->SetAvailableObjective("Plan 10x");
  current->SetZoomX(1.0);
  // The database holds one row, so id + 100 matches none and the reuse must report failure.
  EXPECT_FALSE(session.ReuseFromGuidedMode(current, id + 100));
  ASSERT_TRUE(session.ReuseFromGuidedMode(current, id));
  // The zoom of 1.0 gives way to the stored 2.5, while the objective set on the current recording
  // stays, although the method was stored with "Plan 63x".
  EXPECT_DOUBLE_EQ(current->GetZoomX(), 2.5);
  EXPECT_STREQ(current->GetAvailableObjective(), "Plan 10x");
  current->Release();
}

TEST_F(GuidedModeExportTest, TheExportDialogOffersTheSourcesNameDescriptionAndNotes) {
  recording->SetScanMode("Plane");
  recording->SetName("Scan 1");
  recording->SetDescription("Nuclei in blue");
  recording->SetNotes("Fixed in PFA");
  std::vector<std::string> shown;
  yrel::platform::SetUiResponder([&shown](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Dialog) {
      // The order of the ids fixes the order in `shown`: name, description, notes.
      for (int id : {2274, 2273, 2275}) {
        char text[300] = {};
        ::GetDlgItemTextA(call.window, id, text, sizeof text);
        shown.push_back(text);
      }
      answer.result = IDCANCEL;
    }
    return answer;
  });
  EXPECT_FALSE(session.ExportToGuidedMode(recording, TRUE, nullptr));
  EXPECT_EQ(shown, (std::vector<std::string>{"Scan 1", "Nuclei in blue", "Fixed in PFA"}));
  EXPECT_TRUE(StoredNames().empty());
}

// Stands for the session: the requests to let go of a database file.
struct ReleaseRequests final : IDatabaseOwnerLink {
  // The path arrives as an integer-sized word holding a char pointer. Its text is copied into a
  // string at once, so nothing depends on how long the caller keeps the buffer.
  LinkResult ReleaseDatabaseFile(LinkWord path) override {
    released.push_back(reinterpret_cast<const char*>(path));
    return 1;
  }
  std::vector<std::string> released;
};

// What the copy being stored asks of its owner while it is written.
BOOL AskOwnerWhileStored(COleRecording* recording, std::vector<BYTE>&) {
  recording->GetDatabaseOwnerLink()->ReleaseDatabaseFile(reinterpret_cast<LinkWord>("stored.mdb"));
  return TRUE;
}

TEST_F(GuidedModeExportTest, AStoredMethodKeepsTheImageSizesAndIsTheOnlyOneThatGetsAThumbnail) {
  ReleaseRequests owner;
  session.GetDatabaseOwnerLink()->m_linkA = &owner;
  recording->SetScanMode("Plane");
  recording->SetImageCounts(512, 256, 3, 2, 4);
  int rendered = 0;
  // Counts the calls and returns no picture; the export is expected to succeed all the same.
  auto render = [&rendered]() -> BYTE* {
    ++rendered;
    return nullptr;
  };
  struct Case {
    const char* name;
    long direction;
    int button;
    BOOL stored;
    int rendered;
  } cases[] = {
      {"refused", 1, IDOK, FALSE, 0},
      {"cancelled", 0, IDCANCEL, FALSE, 0},
      {"Sizes", 0, IDOK, TRUE, 1},
  };
  // The builder is a static setting that outlives the test, so the previous one is kept and put
  // back after the loop.
  const COleRecording::FastViewBuilder previous = COleRecording::SetFastViewBuilder(AskOwnerWhileStored);
  for (const Case& c : cases) {
    rendered = 0;
    recording->SetScanDirection(c.direction);
    Answer(c.name, c.button);
    EXPECT_EQ(session.ExportToGuidedMode(recording, TRUE, render), c.stored) << c.name;
    EXPECT_EQ(rendered, c.rendered) << c.name;
  }
  COleRecording::SetFastViewBuilder(previous);
  // Three exports but one request: neither the refused nor the cancelled round got as far as
  // writing a copy.
  EXPECT_EQ(owner.released, (std::vector<std::string>{"stored.mdb"}));
  ASSERT_EQ(StoredNames(), (std::vector<std::string>{"Sizes"}));
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.OpenForReading(path.c_str(), TRUE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings]"));
  const char* columns[] = {"ImagesWidth", "ImagesHeight", "ImagesNumberPlanes", "ImagesNumberStacks",
                           "ImagesNumberChannels"};
  // Same order as the arguments of SetImageCounts and as `columns`. The five sizes differ from
  // each other, so two swapped columns would be noticed.
  const long expected[] = {512, 256, 3, 2, 4};
  for (int i = 0; i < 5; ++i) {
    long value = 0;
    EXPECT_TRUE(access.GetFieldLong(value, columns[i], -1, LONG_MIN, LONG_MAX)) << columns[i];
    EXPECT_EQ(value, expected[i]) << columns[i];
  }
}

}  // namespace
