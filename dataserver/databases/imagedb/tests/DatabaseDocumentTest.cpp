/*
 * Runs CDatabaseDocument against database files made by the base fixture, with a fake host in
 * place of the session. The tests add their rows before opening a document, then check its record
 * position, filters, selection, sizes, transfers, deletions and loading. The fixture's `answer` is
 * the reply to a question box, and Messages() hands over the texts shown since it was last called,
 * so each comparison covers one stretch of a test. The host records which recordings were opened,
 * which transfers were requested and which databases were refreshed. Document calls take the
 * Windows form of a path, while file checks use its POSIX form.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/ImageFilePlace.h"
#include "dataserver/databases/imagedb/testing/FakeDatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "platform/base/PathLayer.h"
#include "platform/win/GlobalMemory.h"

namespace {

namespace fs = std::filesystem;
using yrel::document::testing::RecordingTreeBuilder;

class DatabaseDocumentTest : public ImageDatabaseTest {
 protected:
  // The database must exist before its folder can be derived. `path` stays in Windows form for the
  // document, and `folder` is the POSIX parent directory that std::filesystem needs.
  void SetUp() override {
    ImageDatabaseTest::SetUp();
    path = MakeDatabase();
    folder = fs::path(Posix(path)).parent_path();
  }
  // A failed conversion is recorded as a test failure but does not stop the test; the caller then
  // gets whatever `out` holds.
  static std::string Posix(const std::string& p) {
    std::string out;
    EXPECT_TRUE(yrel::platform::ToPosixPath(p.c_str(), out)) << p;
    return out;
  }
  // Writes an image file of `bytes` bytes below the database's folder; answers its stored form.
  std::string Image(const std::string& name, size_t bytes) {
    // Creating a folder that already exists does no harm, so every call may repeat this.
    fs::create_directories(folder / "IMAGES");
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // a row names the file. An existing file of the same name is overwritten.
    std::ofstream(folder / "IMAGES" / name, std::ios::binary) << std::string(bytes, 'x');
    // Rows hold the folder as a placeholder with backslashes, not as the real location on disk.
    return "%DatabasePath%\\IMAGES\\" + name;
  }
  bool ImageExists(const std::string& name) { return fs::exists(folder / "IMAGES" / name); }
  // Rows named R1.. with image files of 100 * n bytes.
  std::vector<long> Rows(int n) {
    // The IDs come back in insertion order, so ids[i] belongs to record index i, whose image has
    // 100 * (i + 1) bytes: record 3 is "R4" with 400 bytes.
    std::vector<long> ids;
    for (int i = 1; i <= n; ++i)
      ids.push_back(AddRow(path, "R" + std::to_string(i), Image("r" + std::to_string(i) + ".kqv", 100 * i)));
    return ids;
  }
  // The caller owns the document, and the host only gets a raw pointer to it. A failed open is
  // recorded, yet the document is still returned.
  std::unique_ptr<CDatabaseDocument> Open() {
    auto doc = std::make_unique<CDatabaseDocument>();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    host.documents.push_back(doc.get());
    return doc;
  }

  std::string path;
  fs::path folder;
  // As a fixture member the host outlives the documents that the test bodies hold.
  FakeDatabaseDocumentHost host;
};

TEST_F(DatabaseDocumentTest, ReloadKeepsThePositionOrTakesTheNearestRecordBefore) {
  std::vector<long> ids = Rows(6);
  auto doc = Open();
  EXPECT_EQ(doc->GetRecordCount(), 6);
  EXPECT_EQ(doc->GetShownRecord(), 0);
  doc->SelectRecord(3);
  EXPECT_EQ(doc->GetCurrentRecordId(), ids[3]);
  // Passing -1 names no record, so the reload looks for the one that was current.
  ASSERT_TRUE(doc->Reload(-1));
  EXPECT_EQ(doc->GetShownRecord(), 3) << "the same record stays current";
  // The reply has to be set before DeleteChosen, which asks its question while it runs.
  answer = IDYES;
  doc->AttachSession(&host);
  doc->DeleteChosen();
  EXPECT_EQ(doc->GetRecordCount(), 5);
  // ids[3] is gone, so the reload settles on the highest remaining ID below it, ids[2], at index
  // 2.
  EXPECT_EQ(doc->GetCurrentRecordId(), ids[2]) << "the deleted record's predecessor";
  doc->SelectRecord(0);
  doc->DeleteChosen();
  EXPECT_EQ(doc->GetShownRecord(), 0);
  // No ID lies below the deleted ids[0], so the position falls back to index 0, which now holds
  // ids[1].
  EXPECT_EQ(doc->GetCurrentRecordId(), ids[1]) << "after deleting the first record, the new first";
  ASSERT_TRUE(doc->Reload(ids[5] + 100));
  EXPECT_EQ(doc->GetCurrentRecordId(), ids[5]) << "an ID beyond all gives the last record";
}

TEST_F(DatabaseDocumentTest, AnEmptyDatabaseHasNoCurrentRecord) {
  auto doc = Open();
  EXPECT_EQ(doc->GetRecordCount(), 0);
  EXPECT_EQ(doc->GetShownRecord(), -1);
  EXPECT_FALSE(doc->MoveToRecord(0));
  EXPECT_TRUE(doc->GetChosenRecords().empty());
  doc->AttachSession(&host);
  CDatabaseDocument::CommandStates s = doc->GetCommandStates();
  // Every command that needs a record, a filled copy list or something to filter is off;
  // refreshing needs none of these.
  EXPECT_FALSE(s.copy || s.load || s.subset || s.remove || s.reuse || s.filter || s.paste);
  EXPECT_TRUE(s.refresh);
  doc->DeleteChosen();
  // With no record chosen the deletion ends before its question, so no box appears at all.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DatabaseDocumentTest, FiltersSelectSubsetsAndABadFilterShowsNothingOrEverything) {
  Rows(4);
  auto doc = Open();
  struct Case {
    const char* what;
    const char* field;
    const char* op;
    const char* value;
    int count;
  };
  // Four rows, R1 to R4: "<>" R2 drops one and leaves 3, and "R?" matches all 4. A word compared
  // with a number field matches nothing, while an unknown field name makes the condition drop out,
  // so all 4 rows stay.
  const Case cases[] = {
      {"a runnable filter", "Name", "<>", "R2", 3},
      {"a wildcard", "Name", "=", "R?", 4},
      {"a number that is none shows nothing", "# Lines ( y )", "=", "many", 0},
      {"a field of another language shows everything", "Nom", "=", "R1", 4},
  };
  for (const Case& c : cases) {
    CTextTable conditions;
    conditions.SetAt(0, kConditionField, c.field);
    conditions.SetAt(0, kConditionOperator, c.op);
    conditions.SetAt(0, kConditionValue, c.value);
    ASSERT_TRUE(doc->SetFilterConditions(conditions)) << c.what;
    // The filter counts as on in all four cases, even where it could not be applied and the whole
    // table is shown.
    EXPECT_TRUE(doc->IsFilterOn());
    EXPECT_EQ(doc->GetRecordCount(), c.count) << c.what;
  }
  doc->SetFilterToggle(FALSE, TRUE);
  // The count is checked after a reload, which reads the rows again with the toggle released.
  ASSERT_TRUE(doc->Reload(-1));
  EXPECT_EQ(doc->GetRecordCount(), 4) << "the toggle released shows the whole table";
  // An empty condition table switches the filter off, and the call still succeeds.
  ASSERT_TRUE(doc->SetFilterConditions(CTextTable()));
  EXPECT_FALSE(doc->IsFilterOn());
}

TEST_F(DatabaseDocumentTest, ChosenRecordsFollowTheViewModeAndTheSelection) {
  Rows(5);
  auto doc = Open();
  // The shown record and the selection are separate states. Record 4 stays the shown one while
  // records 3 and 1 are selected below.
  doc->SelectRecord(4);
  doc->SetViewModeValue(CDatabaseDocument::kTableView);
  EXPECT_EQ(doc->GetChosenRecords(), std::vector<int>{4}) << "nothing selected: the shown record";
  ASSERT_TRUE(doc->SetRecordSelected(3));
  ASSERT_TRUE(doc->SetRecordSelected(1));
  // The chosen records come in ascending order, not in the order they were selected.
  EXPECT_EQ(doc->GetChosenRecords(), (std::vector<int>{1, 3}));
  EXPECT_EQ(doc->GetSelectedCount(), 2);
  // Record 1 is R2 with 200 bytes and record 3 is R4 with 400.
  EXPECT_EQ(doc->GetSelectionSize(), 200u + 400u);
  doc->SetViewModeValue(CDatabaseDocument::kFormView);
  EXPECT_EQ(doc->GetChosenRecords(), std::vector<int>{4}) << "form mode ignores the selection";
  EXPECT_EQ(doc->GetSelectedCount(), 0);
  // Form mode measures the shown record, R5 with 500 bytes.
  EXPECT_EQ(doc->GetSelectionSize(), 500u);
  doc->SetViewModeValue(CDatabaseDocument::kGalleryView);
  doc->ClearRecordSelected(1);
  EXPECT_EQ(doc->IsRecordSelected(1), 0);
  // Record 3 was selected before the switch to form mode, so that mode only hides the selection
  // and does not discard it.
  EXPECT_EQ(doc->IsRecordSelected(3), 1);
  EXPECT_EQ(doc->IsRecordSelected(99), 0);
  // Here -1 clears the whole selection, whereas other negative indexes, such as -2 below, are
  // refused.
  doc->ClearRecordSelected(-1);
  EXPECT_EQ(doc->GetSelectedCount(), 0);
  EXPECT_FALSE(doc->SetRecordSelected(-2));
}

TEST_F(DatabaseDocumentTest, SizesComeFromTheImageFilesAndAreLookedUpOnce) {
  Rows(3);
  AddRow(path, "no file", "%DatabasePath%\\IMAGES\\missing.kqv");
  auto doc = Open();
  EXPECT_EQ(doc->GetRecordFileSize(0), 100u);
  EXPECT_EQ(doc->GetRecordFileSize(2), 300u);
  EXPECT_EQ(doc->GetRecordFileSize(3), 0u);
  // Index 4 is one past the last of the four records. Both it and -1 answer 0 rather than fail.
  EXPECT_EQ(doc->GetRecordFileSize(4), 0u);
  EXPECT_EQ(doc->GetRecordFileSize(-1), 0u);
  // The total is 100 + 200 + 300 bytes of images, nothing for the missing file, plus the size of
  // the database file itself.
  EXPECT_EQ(doc->GetTotalSize(), 600u + fs::file_size(Posix(path)));
  // Cached until the next reload; a missing file is looked up again.
  std::ofstream(folder / "IMAGES" / "r1.kqv", std::ios::binary) << std::string(7, 'y');
  Image("missing.kqv", 42);
  EXPECT_EQ(doc->GetRecordFileSize(0), 100u);
  // The earlier answer of 0 for this record was not kept, so the file is found once it exists.
  EXPECT_EQ(doc->GetRecordFileSize(3), 42u);
  ASSERT_TRUE(doc->Reload(-1));
  // The reload drops the remembered sizes, so the 7 bytes written above are seen only now.
  EXPECT_EQ(doc->GetRecordFileSize(0), 7u);
  doc->SelectRecord(2);
  EXPECT_EQ(doc->GetCurrentRecordSize(), 300u);
  // The literal 3 relies on a new table numbering its rows from 1, which makes index 2 the row
  // with ID 3.
  EXPECT_EQ(doc->GetCurrentRecordId(), 3) << "size look-ups leave the shown record current";
}

TEST_F(DatabaseDocumentTest, TheDragPayloadNamesTheDatabaseAndTheChosenRecords) {
  std::vector<long> ids = Rows(4);
  auto doc = Open();
  doc->SetViewModeValue(CDatabaseDocument::kTableView);
  doc->SetRecordSelected(0);
  doc->SetRecordSelected(2);
  HGLOBAL block = doc->CreateClipboardData();
  ASSERT_NE(block, nullptr);
  const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block));
  // The bytes are copied so that they stay usable after the unlock and can be altered for the
  // refused payloads below.
  std::vector<BYTE> payload(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  // tag 2, length + 1, the text with its NUL; then tag 4 items of 4 bytes
  auto word = [&](size_t at) { return static_cast<uint32_t>(payload[at] | payload[at + 1] << 8 | payload[at + 2] << 16 | payload[at + 3] << 24); };
  // The 36 bytes are three header words (12) and 12 bytes for each of the two records. The check
  // is a lower bound because GlobalSize may report more than was requested.
  ASSERT_GE(payload.size(), 8 + path.size() + 1 + 36);
  EXPECT_EQ(word(0), 2u);
  EXPECT_EQ(word(4), path.size() + 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&payload[8])), path);
  // The text has any length, so this offset need not be a multiple of four; `word` therefore
  // builds each value from single bytes, lowest first.
  size_t at = 8 + path.size() + 1;
  EXPECT_EQ(word(at), 4u);
  EXPECT_EQ(word(at + 4), 4u);
  EXPECT_EQ(word(at + 8), 2u);
  // Entries start at at + 12 and are 12 bytes long, with the ID in the last four: at + 20 for the
  // first, at + 32 for the second.
  EXPECT_EQ(word(at + 20), static_cast<uint32_t>(ids[0]));
  EXPECT_EQ(word(at + 32), static_cast<uint32_t>(ids[2]));

  CSafeString source;
  std::vector<long> read;
  ASSERT_TRUE(CDatabaseDocument::ReadClipboardData(block, source, read));
  EXPECT_STREQ(source, path.c_str());
  EXPECT_EQ(read, (std::vector<long>{ids[0], ids[2]}));
  GlobalFree(block);

  // Payloads that are not whole are refused.
  const std::vector<std::vector<BYTE>> bad = {
      {},
      std::vector<BYTE>(payload.begin(), payload.end() - 4),
      [&] { auto p = payload; p[at + 8] = 0xFF, p[at + 9] = 0xFF, p[at + 10] = 0xFF, p[at + 11] = 0x7F; return p; }(),
      [&] { auto p = payload; p[at + 8] = 0; return p; }(),
  };
  // The four cases are an empty block, one cut short by four bytes, a count of 0x7FFFFFFF that the
  // block cannot hold, and a count of 0.
  for (const auto& p : bad) {
    // A movable block of size 0 would come back as a discarded handle, so the empty case uses a
    // single zero byte.
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, p.size() ? p.size() : 1);
    if (!p.empty()) std::memcpy(GlobalLock(b), p.data(), p.size()), GlobalUnlock(b);
    EXPECT_FALSE(CDatabaseDocument::ReadClipboardData(b, source, read));
    GlobalFree(b);
  }
}

TEST_F(DatabaseDocumentTest, DroppingRecordsHandsThemToTheTransferAndReloadsBothDatabases) {
  std::vector<long> ids = Rows(2);
  auto source = Open();
  std::string otherPath = MakeDatabase();
  auto target = std::make_unique<CDatabaseDocument>();
  // The target is opened by hand, because Open() works on the fixture's own database.
  ASSERT_TRUE(target->OnOpenDocument(otherPath.c_str()));
  target->AttachSession(&host);
  source->SelectRecord(1);
  HGLOBAL payload = source->CreateClipboardData();
  ASSERT_TRUE(target->PasteRecords(payload, TRUE));
  // Pasting does not take over the block; the caller frees it, whether the paste succeeds or not.
  GlobalFree(payload);
  ASSERT_EQ(host.transfers.size(), 1u);
  EXPECT_EQ(host.transfers[0].source, path);
  EXPECT_EQ(host.transfers[0].target, otherPath);
  EXPECT_EQ(host.transfers[0].ids, std::vector<long>{ids[1]});
  EXPECT_TRUE(host.transfers[0].move);
  // The receiving database is refreshed first, then the one the records came from.
  EXPECT_EQ(host.refreshed, (std::vector<std::string>{otherPath, path}));
  // Three bytes cannot even hold the first four-byte tag, so the paste fails, and the user sees
  // the low-memory message.
  HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3);
  EXPECT_FALSE(target->PasteRecords(junk, FALSE));
  GlobalFree(junk);
  EXPECT_EQ(Messages(), std::vector<std::string>{"System is low on memory."});
}

TEST_F(DatabaseDocumentTest, CopyFillsTheTransferListAndPasteEmptiesItIntoThisDatabase) {
  std::vector<long> ids = Rows(3);
  auto doc = Open();
  doc->CopyChosen();
  // The copy list belongs to the session, so copying before AttachSession only produces this
  // message.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Internal program error!\nSession root object not available!"});
  doc->AttachSession(&host);
  EXPECT_EQ(host.current, doc.get());
  EXPECT_FALSE(doc->GetCommandStates().paste);
  doc->SetViewModeValue(CDatabaseDocument::kTableView);
  doc->SetRecordSelected(1);
  doc->SetRecordSelected(2);
  doc->CopyChosen();
  ASSERT_EQ(host.list.size(), 2u);
  EXPECT_EQ(host.list[0].id, ids[1]);
  EXPECT_EQ(host.list[1].size, 300u);
  // Records 1 and 2 have 200 and 300 bytes.
  EXPECT_EQ(doc->GetCopyListSize(), 500u);
  EXPECT_TRUE(doc->GetCommandStates().paste);
  EXPECT_EQ(host.refreshed, std::vector<std::string>{""}) << "every window reloads";
  EXPECT_TRUE(doc->PasteFromList());
  EXPECT_EQ(host.pastedInto, std::vector<std::string>{path});
}

TEST_F(DatabaseDocumentTest, DeleteAsksAndRemovesRowsChildRowsAndOwnImageFiles) {
  RecordingTreeBuilder builder;
  builder.recording->SetName("Tree");
  builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  // Saving a recording with a track creates child rows, which AddRow's plain rows would not show
  // being removed.
  ASSERT_TRUE(builder.recording->SaveToDatabase(path.c_str()));
  long treeId = builder.recording->m_recordingId;
  // The saved row is pointed at a file below the database's folder, so that the deletion has an
  // image file of its own to remove.
  Execute(path, "UPDATE [Recordings] SET [SampleData] = ? WHERE [IDRecording] = ?",
          {COleVariant(Image("tree.kqv", 10)), COleVariant(treeId)});
  auto doc = Open();
  doc->AttachSession(&host);
  answer = IDNO;
  doc->DeleteChosen();
  std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Warning !\nDelete image \"Tree\".\nCorresponding database entries and image files will be deleted.\nContinue ?");
  // Answering no leaves the row in place.
  EXPECT_EQ(doc->GetRecordCount(), 1);
  answer = IDYES;
  doc->DeleteChosen();
  EXPECT_EQ(doc->GetRecordCount(), 0);
  EXPECT_FALSE(ImageExists("tree.kqv"));
  // The track table is read through a separate connection, since the document lists only
  // recordings.
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(path.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Tracks];"));
  EXPECT_EQ(access.GetRecordCount(), 0) << "the track rows went with the recording";
}

TEST_F(DatabaseDocumentTest, DeleteKeepsImageFilesOutsideTheFolderOrNamedByAnotherRow) {
  fs::create_directories(folder.parent_path() / "elsewhere");
  std::ofstream(folder.parent_path() / "elsewhere" / "outside.kqv") << "keep";
  std::string shared = Image("shared.kqv", 5);
  // This form starts with the database's folder, but the two ".." steps lead out of IMAGES and
  // then out of that folder. A check of the prefix alone would take the file for the database's
  // own.
  long escaping = AddRow(path, "escaping", "%DatabasePath%\\IMAGES\\..\\..\\elsewhere\\outside.kqv");
  long absolute = AddRow(path, "absolute", (folder.parent_path() / "elsewhere" / "outside.kqv").string());
  long first = AddRow(path, "first", shared);
  AddRow(path, "second", shared);
  long own = AddRow(path, "own", Image("own.kqv", 5));
  auto doc = Open();
  // Each row is deleted successfully; whether its image file goes too is decided separately.
  for (long id : {escaping, absolute, first, own}) EXPECT_TRUE(doc->DeleteRecordById(id)) << id;
  EXPECT_TRUE(fs::exists(folder.parent_path() / "elsewhere" / "outside.kqv"));
  EXPECT_TRUE(ImageExists("shared.kqv")) << "still named by the second row";
  EXPECT_FALSE(ImageExists("own.kqv"));
  EXPECT_FALSE(doc->DeleteRecordById(own)) << "a row that is gone";
  // This is the only message, so DeleteRecordById asks no question itself; the confirmation
  // belongs to DeleteChosen.
  EXPECT_EQ(Messages(), std::vector<std::string>{"No access to the database."});
}

TEST_F(DatabaseDocumentTest, AReadOnlyDatabaseRefusesDeletingAndKeepsItsFiles) {
  long id = Rows(1)[0];
  // The right to write is taken away before the open, because that is when the document finds out
  // what access it has.
  ASSERT_EQ(::chmod(Posix(path).c_str(), 0444), 0);
  auto doc = Open();
  EXPECT_FALSE(doc->DeleteRecordById(id));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Can not delete because only read access is allowed."});
  // The refusal comes before any file is touched, so row and image stay together.
  EXPECT_TRUE(ImageExists("r1.kqv"));
  EXPECT_EQ(doc->GetRecordCount(), 1);
  ::chmod(Posix(path).c_str(), 0644);
}

TEST_F(DatabaseDocumentTest, StartOptionsChooseTheFirstRecordAndTheView) {
  Rows(5);
  struct Case {
    long record, view;
    int shown;
    CDatabaseDocument::ViewMode mode;
  };
  // With five rows, record option 0 shows index 0, option 1 the middle index 2 and option 2 the
  // last index 4. View options 0, 1 and 2 give no view, table and gallery.
  const Case cases[] = {{0, 0, 0, CDatabaseDocument::kNoView},
                        {1, 1, 2, CDatabaseDocument::kTableView},
                        {2, 2, 4, CDatabaseDocument::kGalleryView}};
  for (const Case& c : cases) {
    host.startRecord = c.record;
    host.startView = c.view;
    auto doc = Open();
    // The start options are read from the host, so they take effect on attaching and not on
    // opening.
    doc->AttachSession(&host);
    EXPECT_EQ(doc->GetShownRecord(), c.shown);
    EXPECT_EQ(doc->GetViewMode(), c.mode);
  }
}

TEST_F(DatabaseDocumentTest, LoadOpensTheChosenRecordingsThroughTheSession) {
  std::vector<long> ids = Rows(3);
  auto doc = Open();
  EXPECT_FALSE(doc->LoadRecordAt(0, FALSE));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Internal program error!\nSession root object not available!"});
  doc->AttachSession(&host);
  doc->SetViewModeValue(CDatabaseDocument::kGalleryView);
  doc->SetRecordSelected(0);
  doc->SetRecordSelected(2);
  EXPECT_TRUE(doc->LoadChosen(TRUE));
  ASSERT_EQ(host.opened.size(), 2u);
  EXPECT_EQ(host.opened[0].id, ids[0]);
  EXPECT_EQ(host.opened[1].id, ids[2]);
  // The fake notes the reduction flag in `size`, so 1 is not a byte count; the file has 300 bytes.
  EXPECT_EQ(host.opened[1].size, 1u) << "with size reduction";
  host.openResult = FALSE;
  EXPECT_FALSE(doc->LoadChosen(FALSE));
  // Two records are still chosen, but only one more attempt is added to the earlier two.
  EXPECT_EQ(host.opened.size(), 3u) << "stops at the first failure";
  // Once the document has let go of its database, loading fails with a different message, although
  // the session is still attached.
  doc->ReleaseIfPath(path.c_str());
  EXPECT_FALSE(doc->LoadRecordAt(0, FALSE));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to get informations about the database. "});
}

TEST_F(DatabaseDocumentTest, TheDescriptionComesFromTheShownRow) {
  RecordingTreeBuilder builder;
  builder.recording->SetName("Described");
  builder.recording->SetScanMode("Line");
  builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  ASSERT_TRUE(builder.recording->SaveToDatabase(path.c_str()));
  auto doc = Open();
  CFastViewInformation* description = doc->GetDescription();
  ASSERT_NE(description, nullptr);
  EXPECT_STREQ(description->GetText(CFastViewInformation::kName), "Described");
  EXPECT_STREQ(description->GetText(CFastViewInformation::kScanMode), "Line");
  EXPECT_TRUE(doc->SetFieldText("Renamed", "RecordingName"));
  // Reloading before the read shows that the new name was stored in the table and not just held in
  // memory.
  ASSERT_TRUE(doc->Reload(-1));
  CSafeString name;
  EXPECT_TRUE(doc->GetFieldText(name, "RecordingName", ""));
  EXPECT_STREQ(name, "Renamed");
}

}  // namespace

namespace {

// The probe's answer for a user without rights of its own on the file (nobody).
int ProbeAsNobody(const std::string& path) {
  // A process that gives up root cannot take it back, so the change of user happens in a child and
  // the test keeps its rights for the cleanup.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. Status 100
    // reports that the change failed, and _exit keeps the child from running the test program's
    // exit handlers.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(static_cast<int>(CDatabaseDocument::ProbeFileAccess(path.c_str())));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The access value travels as the exit status, which carries only eight bits; -1 means the child
  // did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The open probes the file for writing without opening it: a file the
// process may only read opens read-only, one it may not read fails.
TEST_F(DatabaseDocumentTest, TheOpenProbesTheFileForWritingThenForReading) {
  Rows(1);
  EXPECT_EQ(CDatabaseDocument::ProbeFileAccess(path.c_str()), CDatabaseDocument::kWriteAccess);
  EXPECT_EQ(CDatabaseDocument::ProbeFileAccess((path + ".missing").c_str()), CDatabaseDocument::kNoAccess);
  // The two checks above run for any user; only the rest needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "another user's view needs a process that may change its user";
  // A folder every user may enter, holding a file of the owner's.
  // Not under TMPDIR, which may be a folder of the owner's alone.
  const fs::path open = fs::path("/tmp") / ("probe_" + std::to_string(::getpid()));
  // The process ID in the name keeps test runs going on at the same time apart.
  fs::create_directories(open);
  // The rights are set explicitly because the umask may have reduced them on creation. Without the
  // execute right for others, the child could not reach the file whatever the file's own mode.
  fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const std::string file = (open / "owned.mdb").string();
  std::ofstream(file) << "rows";
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_EQ(ProbeAsNobody(file), CDatabaseDocument::kReadAccess) << "readable by all, writable by its owner only";
  // With mode 0600 the child may neither write nor read, so both probes fail.
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ProbeAsNobody(file), CDatabaseDocument::kNoAccess);
  fs::remove_all(open);
}
