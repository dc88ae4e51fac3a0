/*
 * Stores recordings in database files and reads them back through guided mode database objects, by
 * direct calls and by dispatch id as a macro would. The fixture deletes the default file before
 * each test, so a test first has it provided and then fills it with Store, whose identifiers serve
 * as expected values. An object is either the session's own, working on the default file, or one
 * opened for reading on a given path, which must leave the file unchanged. Moving to a row comes
 * before reading its name, recording or picture, and a failed move leaves no current row.
 */
#include "dataserver/databases/GuidedModeDatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/databases/SessionDatabases.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"
#include "platform/base/PathLayer.h"
#include "platform/testing/TestHome.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

namespace fs = std::filesystem;

// The whole file as bytes, for comparing before and after; a file that can't be opened gives an
// empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts by stepping through the table. -1 means that the file or the table can't be opened, so 0
// proves that the table exists and is empty.
long Rows(const std::string& path, const char* table) {
  CDaoDatabaseAccess access;
  if (!access.OpenForReading(path.c_str(), TRUE) ||
      !access.OpenRecordset((std::string("SELECT * FROM [") + table + "]").c_str()))
    return -1;
  long n = 0;
  // When the step off a row fails, that row still counts: failing on the third row, with n at 2,
  // gives 3.
  for (; !access.IsEOF(); ++n)
    if (!access.MoveNext(TRUE)) return n + 1;
  return n;
}

class GuidedModeDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSafeString dataPath;
    ASSERT_TRUE(GetGuidedModeDatabasePath(dataPath));
    // The product's path is translated to a path of the host, which the std::filesystem calls
    // need.
    ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, defaultPath));
    fs::remove(defaultPath);
  }
  // Writes recordings named by `names` (each with one track) into the
  // database at `path`; their identifiers in order.
  std::vector<long> Store(const std::string& path, const std::vector<std::string>& names) {
    std::vector<long> ids;
    for (const std::string& name : names) {
      auto* recording = new COleRecording;
      recording->SetName(name.c_str());
      recording->SetDescription((name + " method").c_str());
      // One track per recording, so the Tracks table is expected to have as many rows as
      // Recordings.
      recording->GetTrackList()->AddNewItem();
      EXPECT_TRUE(recording->SaveToDatabase(path.c_str())) << name;
      // The identifier is read after saving and before the reference is given up.
      ids.push_back(recording->m_recordingId);
      recording->Release();
    }
    return ids;
  }
  // A default database with three methods.
  std::vector<long> DefaultWithMethods() {
    CSafeString file;
    // SetUp removed the file, so it has to be provided before Store can write into it.
    EXPECT_TRUE(database->ProvideFile(file));
    return Store(defaultPath, {"Green", "Red", "Blue"});
  }

  // The object is reference counted, so the test gives up its reference instead of deleting it.
  void TearDown() override { database->ExternalRelease(); }

  std::string defaultPath;  // POSIX
  CGuidedModeDatabase* database = new CGuidedModeDatabase;
};

// A database file that holds no recordings: moving to a row says so with its path.
class GuidedModeDatabaseReportTest : public ReportingTest {};

TEST_F(GuidedModeDatabaseReportTest, AFileWithoutRecordingsIsReportedWhenARowIsSought) {
  std::vector<std::string> texts;
  // Message boxes are answered with OK at once and their texts kept, so the test doesn't wait for
  // a user.
  yrel::platform::SetUiResponder([&texts](const yrel::platform::UiCall& call) {
    texts.push_back(call.text);
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    return answer;
  });
  const std::string path = yrel::testing::TestHome() + "/reading/fluorophores.mdb";
  fs::remove(path);
  // A valid database, but of fluorescence data: it opens, and only the search for recordings
  // fails.
  ASSERT_TRUE(ProvideDatabaseFile(path.c_str(), "FluorescenceDatabase"));
  CSessionDatabases session;
  CGuidedModeDatabase* reading = session.OpenDatabaseForReading(path.c_str());
  ASSERT_NE(reading, nullptr);
  struct Case {
    const char* move;
    bool byId;
  } cases[] = {{"by index", false}, {"by id", true}};
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison below also shows that a move reports exactly once.
    texts.clear();
    EXPECT_FALSE(c.byId ? reading->MoveToId(1) : reading->MoveToIndex(0)) << c.move;
    EXPECT_EQ(reading->CurrentId(), 0) << c.move;
    EXPECT_EQ(texts, (std::vector<std::string>{"Unable to open database. \n" + path})) << c.move;
  }
  reading->ExternalRelease();
}

TEST_F(GuidedModeDatabaseTest, AMissingDefaultFileIsWrittenFromThePackedDatabase) {
  COleDispatchDriver driver(database->GetIDispatch(TRUE));
  CString name;
  driver.InvokeHelper(7, DISPATCH_METHOD, VT_BSTR, &name, nullptr);
  EXPECT_FALSE(name.IsEmpty());
  EXPECT_TRUE(fs::exists(defaultPath));
  // Zero, not -1: the unpacked file has the Recordings table, without rows.
  EXPECT_EQ(Rows(defaultPath, "Recordings"), 0);
}

TEST_F(GuidedModeDatabaseTest, MovingByIndexAndIdMakesARowCurrent) {
  const std::vector<long> ids = DefaultWithMethods();
  struct Case {
    bool byId;
    long argument;
    long id;
    const char* name;
  } cases[] = {
      {false, 0, ids[0], "Green"}, {false, 2, ids[2], "Blue"}, {false, 3, 0, ""},       {false, -1, 0, ""},
      {true, ids[1], ids[1], "Red"}, {true, ids[2] + 100, 0, ""}, {false, 1, ids[1], "Red"},
  };
  // The cases run on one object in order, so a good move after failed ones shows that it recovers.
  // Indexes start at 0: with three rows, 2 is the last and 3 and -1 are outside.
  for (const Case& c : cases) {
    const BOOL moved = c.byId ? database->MoveToId(c.argument) : database->MoveToIndex(c.argument);
    // An expected identifier of 0 also stands for a failed move, after which name and description
    // must be empty.
    EXPECT_EQ(moved, c.id != 0) << c.argument;
    EXPECT_EQ(database->CurrentId(), c.id) << c.argument;
    EXPECT_STREQ(database->CurrentName(), c.name) << c.argument;
    EXPECT_STREQ(database->CurrentDescription(), *c.name ? (std::string(c.name) + " method").c_str() : "");
  }
}

TEST_F(GuidedModeDatabaseTest, TheCurrentRecordingIsLoadedOncePerRow) {
  const std::vector<long> ids = DefaultWithMethods();
  // Rows exist, but none is current before the first move.
  EXPECT_EQ(database->CurrentRecording(), nullptr);
  ASSERT_TRUE(database->MoveToId(ids[1]));
  COleRecording* red = database->CurrentRecording();
  ASSERT_NE(red, nullptr);
  EXPECT_STREQ(red->GetName(), "Red");
  EXPECT_EQ(red->GetTrackList()->GetCount(), 1);
  // The same pointer comes back while the row stays current, so changes made to the object are not
  // lost to a reload.
  EXPECT_EQ(database->CurrentRecording(), red);
  ASSERT_TRUE(database->MoveToId(ids[0]));
  COleRecording* green = database->CurrentRecording();
  ASSERT_NE(green, nullptr);
  // The move must drop the kept recording, or this would still answer "Red".
  EXPECT_STREQ(green->GetName(), "Green");
}

TEST_F(GuidedModeDatabaseTest, DeletingTakesTheRecordingWithItsTree) {
  const std::vector<long> ids = DefaultWithMethods();
  EXPECT_FALSE(database->DeleteCurrent()) << "no current row";
  ASSERT_TRUE(database->MoveToIndex(1));
  // Loads the recording first, so the delete also has to let go of a kept object.
  ASSERT_NE(database->CurrentRecording(), nullptr);
  EXPECT_TRUE(database->DeleteCurrent());
  // The deleted row is no current record any more.
  EXPECT_EQ(database->CurrentId(), 0);
  EXPECT_EQ(database->CurrentRecording(), nullptr);
  EXPECT_EQ(Rows(defaultPath, "Recordings"), 2);
  // Each recording had one track: three tracks less the deleted one leave two, so none is
  // orphaned.
  EXPECT_EQ(Rows(defaultPath, "Tracks"), 2);
  EXPECT_FALSE(database->MoveToId(ids[1]));
  EXPECT_FALSE(database->DeleteCurrent());
}

TEST_F(GuidedModeDatabaseTest, AFileOpenedForReadingIsNeverMadeOrChanged) {
  CSessionDatabases session;
  EXPECT_EQ(session.OpenDatabaseForReading(nullptr), nullptr);
  EXPECT_EQ(session.OpenDatabaseForReading(""), nullptr);
  const std::string missing = yrel::testing::TestHome() + "/reading/none.mdb";
  CGuidedModeDatabase* absent = session.OpenDatabaseForReading(missing.c_str());
  // Opening gives an object even for a missing file; the failure shows at the first move, and no
  // file is created.
  ASSERT_NE(absent, nullptr);
  EXPECT_FALSE(absent->MoveToIndex(0));
  EXPECT_FALSE(fs::exists(missing));
  absent->ExternalRelease();

  CSafeString file;
  // Provides the default file, which Store needs below.
  ASSERT_TRUE(session.GetGuidedModeDatabaseFile(file));
  const std::vector<long> ids = Store(defaultPath, {"Green", "Red"});
  const std::string copy = yrel::testing::TestHome() + "/reading/methods.mdb";
  fs::create_directories(fs::path(copy).parent_path());
  fs::copy_file(defaultPath, copy, fs::copy_options::overwrite_existing);
  // The second round takes away write permission from the same copy, so reading has to work
  // without it.
  for (bool readOnly : {false, true}) {
    if (readOnly) fs::permissions(copy, fs::perms::owner_write, fs::perm_options::remove);
    const std::string before = Contents(copy);
    CGuidedModeDatabase* reading = session.OpenDatabaseForReading(copy.c_str());
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(reading->MoveToId(ids[1])) << readOnly;
    ASSERT_NE(reading->CurrentRecording(), nullptr) << readOnly;
    EXPECT_STREQ(reading->CurrentRecording()->GetName(), "Red");
    // A current row exists here, so the refusal comes from opening for reading, not from a missing
    // row.
    EXPECT_FALSE(reading->DeleteCurrent()) << readOnly;
    reading->ExternalRelease();
    // Compared byte by byte, since row counts alone would miss a change that keeps the number of
    // rows.
    EXPECT_EQ(Contents(copy), before) << readOnly;
    EXPECT_EQ(Rows(copy, "Recordings"), 2) << readOnly;
    // The permission is checked too: a read-only file must not be made writable just to read it.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::owner_write,
              readOnly ? fs::perms::none : fs::perms::owner_write);
  }
}

TEST_F(GuidedModeDatabaseTest, TheSessionKeepsOneGuidedModeDatabase) {
  CSessionDatabases session;
  CGuidedModeDatabase* first = session.GetGuidedModeDatabase();
  // The second request returns the same object, not a new one on the same file.
  EXPECT_EQ(session.GetGuidedModeDatabase(), first);
  CSafeString file;
  EXPECT_TRUE(session.GetGuidedModeDatabaseFile(file));
  EXPECT_TRUE(fs::exists(defaultPath));
}

// Stands for the session: the database-owner requests that reach it.
struct OwnerRequests final : IDatabaseOwnerLink {
  // The path arrives as a pointer in an integer and is copied into a string at once. Answering 1
  // lets the caller tell a request that arrived from one that reached no one, which gives 0.
  LinkResult ReleaseDatabaseFile(LinkWord path) override {
    released.push_back(reinterpret_cast<const char*>(path));
    return 1;
  }
  LinkResult DatabaseFileReplaced(LinkWord path) override {
    replaced.push_back(reinterpret_cast<const char*>(path));
    return 1;
  }
  std::vector<std::string> released, replaced;
};

// A loaded method's requests to let go of a database file, or that it was
// replaced, go through its database and the session's holder to the session,
// from the session's database and from one opened for reading alike; once
// the holder went they reach no one.
TEST_F(GuidedModeDatabaseTest, ALoadedRecordingsOwnerRequestsReachTheSession) {
  const std::vector<long> ids = DefaultWithMethods();
  // Declared outside the block, so it outlives the session that links to it.
  OwnerRequests owner;
  CGuidedModeDatabase* reading = nullptr;
  COleRecording* held = nullptr;
  {
    CSessionDatabases session;
    session.GetDatabaseOwnerLink()->m_linkA = &owner;
    reading = session.OpenDatabaseForReading(defaultPath.c_str());
    ASSERT_NE(reading, nullptr);
    CGuidedModeDatabase* databases[] = {session.GetGuidedModeDatabase(), reading};
    for (CGuidedModeDatabase* database : databases) {
      ASSERT_TRUE(database->MoveToId(ids[1]));
      COleRecording* recording = database->CurrentRecording();
      ASSERT_NE(recording, nullptr);
      EXPECT_EQ(recording->GetDatabaseOwnerLink()->ReleaseDatabaseFile(reinterpret_cast<LinkWord>("a.mdb")), 1);
      EXPECT_EQ(recording->GetDatabaseOwnerLink()->DatabaseFileReplaced(reinterpret_cast<LinkWord>("b.mdb")), 1);
    }
    // The recording is borrowed from `reading`, which outlives the session, so it can still be
    // asked after the block.
    held = reading->CurrentRecording();
  }
  EXPECT_EQ(owner.released, (std::vector<std::string>{"a.mdb", "a.mdb"}));
  EXPECT_EQ(owner.replaced, (std::vector<std::string>{"b.mdb", "b.mdb"}));
  // The session is gone, so the request must end with 0 instead of following a dead link; the next
  // line shows that the owner got nothing new.
  EXPECT_EQ(held->GetDatabaseOwnerLink()->ReleaseDatabaseFile(reinterpret_cast<LinkWord>("c.mdb")), 0);
  EXPECT_EQ(owner.released.size(), 2u);
  // Released last, because `held` belongs to it.
  reading->ExternalRelease();
}

// A method is loaded whole from either database: its tracks' multiplex
// orders close their gaps and it knows the file it came from.
TEST_F(GuidedModeDatabaseTest, AMethodIsLoadedWholeFromTheSessionsDatabaseAndFromOneOpenedForReading) {
  CSafeString file;
  ASSERT_TRUE(database->ProvideFile(file));
  auto* method = new COleRecording;
  method->SetName("Gaps");
  for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(method->AddTrackWithDataChannel(name, "Ch1"));
  // Orders with gaps: 1, 3, 5 must come back as 1, 2, 3.
  const long stored[] = {1, 3, 5};
  for (long i = 0; i < 3; ++i)
    static_cast<COleTrack*>(method->GetTrackList()->GetItemAt(i))->SetMultiplexOrder(stored[i]);
  ASSERT_TRUE(method->SaveToDatabase(defaultPath.c_str()));
  const long id = method->m_recordingId;
  method->Release();
  const std::string copy = yrel::testing::TestHome() + "/reading/gaps.mdb";
  fs::create_directories(fs::path(copy).parent_path());
  // Copied after saving, so both files hold the method under the same identifier.
  fs::copy_file(defaultPath, copy, fs::copy_options::overwrite_existing);

  CSessionDatabases session;
  struct Case {
    const char* kind;
    CGuidedModeDatabase* database;
    std::string file;
  } cases[] = {
      {"session", session.GetGuidedModeDatabase(), static_cast<const char*>(file)},
      {"reading", session.OpenDatabaseForReading(copy.c_str()), copy},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.database->MoveToId(id)) << c.kind;
    COleRecording* loaded = c.database->CurrentRecording();
    ASSERT_NE(loaded, nullptr) << c.kind;
    ASSERT_EQ(loaded->GetTrackList()->GetCount(), 3) << c.kind;
    // The position plus one is the expected order, so the tracks must also keep their sequence.
    for (long i = 0; i < 3; ++i)
      EXPECT_EQ(static_cast<COleTrack*>(loaded->GetTrackList()->GetItemAt(i))->GetMultiplexOrder(), i + 1)
          << c.kind << " track " << i;
    EXPECT_STREQ(loaded->GetDatabasePath(), c.file.c_str()) << c.kind;
  }
  // Only this one was handed to the caller; the other belongs to the session.
  cases[1].database->ExternalRelease();
}

TEST_F(GuidedModeDatabaseTest, EachDatabaseLocksTheApplicationWhileItLives) {
  // The fixture's own database already counts here, so the test compares differences, not absolute
  // numbers.
  const long held = AfxOleGetLockCount();
  auto* database = new CGuidedModeDatabase();
  EXPECT_EQ(AfxOleGetLockCount(), held + 1);
  {
    CSessionDatabases session;
    session.GetGuidedModeDatabase();
    CGuidedModeDatabase* reading = session.OpenDatabaseForReading(defaultPath.c_str());
    ASSERT_NE(reading, nullptr);
    // Three more than at the start: the local database, the session's and the one opened for
    // reading.
    EXPECT_EQ(AfxOleGetLockCount(), held + 3);
    reading->ExternalRelease();
  }
  EXPECT_EQ(AfxOleGetLockCount(), held + 1) << "the session's own database goes with it";
  database->ExternalRelease();
  EXPECT_EQ(AfxOleGetLockCount(), held);
}

TEST_F(GuidedModeDatabaseTest, TheAutomationMembersAnswerByDispatchId) {
  const std::vector<long> ids = DefaultWithMethods();
  COleDispatchDriver driver(database->GetIDispatch(TRUE));
  short moved = 0;
  // Describes one 32-bit argument. InvokeHelper takes variable arguments, so each value is cast to
  // LONG to have exactly that size.
  static const BYTE kLong[] = VTS_I4;
  // Member 2 moves by index and 3 by identifier; 4, 5 and 6 answer the current row's identifier,
  // name and description. Index 2 is the third row, "Blue".
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_I2, &moved, kLong, static_cast<LONG>(2));
  EXPECT_EQ(moved, -1);
  LONG id = 0;
  driver.InvokeHelper(4, DISPATCH_METHOD, VT_I4, &id, nullptr);
  EXPECT_EQ(id, ids[2]);
  CString name, description;
  driver.InvokeHelper(5, DISPATCH_METHOD, VT_BSTR, &name, nullptr);
  driver.InvokeHelper(6, DISPATCH_METHOD, VT_BSTR, &description, nullptr);
  EXPECT_STREQ(static_cast<LPCSTR>(name), "Blue");
  EXPECT_STREQ(static_cast<LPCSTR>(description), "Blue method");
  // No row has this identifier, so the answer is 0 and no row stays current.
  driver.InvokeHelper(3, DISPATCH_METHOD, VT_I2, &moved, kLong, static_cast<LONG>(ids[2] + 7));
  EXPECT_EQ(moved, 0);
  // Without a current row this member answers 0 as well.
  driver.InvokeHelper(8, DISPATCH_METHOD, VT_I2, &moved, nullptr);
  EXPECT_EQ(moved, 0);
}

// A macro goes on from the database to the current recording's parameters,
// reading them by name.
TEST_F(GuidedModeDatabaseTest, TheCurrentRecordingAnswersAMacroByName) {
  DefaultWithMethods();
  COleDispatchDriver driver(database->GetIDispatch(TRUE));
  static const BYTE kLong[] = VTS_I4;
  struct Case {
    LONG index;
    const char* name;  // null: no row, no recording
  } cases[] = {{1, "Red"}, {2, "Blue"}, {5, nullptr}, {0, "Green"}};
  // The failing index stands before a good one, so the last case shows that a recording is handed
  // out again after a null.
  for (const Case& c : cases) {
    short moved = 0;
    driver.InvokeHelper(2, DISPATCH_METHOD, VT_I2, &moved, kLong, c.index);
    LPDISPATCH recording = nullptr;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_DISPATCH, &recording, nullptr);
    if (!c.name) {
      EXPECT_EQ(recording, nullptr) << c.index;
      continue;
    }
    ASSERT_NE(recording, nullptr) << c.index;
    COleDispatchDriver parameters(recording);  // takes the reference handed out
    for (const char* member : {"Name", "Description"}) {
      // GetIDsOfNames wants wide characters; the string is allocated here and has to be freed
      // after the lookup.
      OLECHAR* wide = yrel::com::BstrFromUtf8(member);
      DISPID dispid = DISPID_UNKNOWN;
      EXPECT_EQ(recording->GetIDsOfNames(IID_NULL, &wide, 1, 0, &dispid), S_OK) << member;
      SysFreeString(wide);
      CString value;
      parameters.GetProperty(dispid, VT_BSTR, &value);
      // For "Red" the expected values are "Red" and "Red method", as Store wrote them.
      const std::string expected = std::string(c.name) + (std::string(member) == "Name" ? "" : " method");
      EXPECT_STREQ(static_cast<LPCSTR>(value), expected.c_str()) << c.index << " " << member;
    }
  }
}

}  // namespace

namespace {

// A bottom-up 24-bit BMP file of `width` by `height`, all one colour.
std::vector<BYTE> BmpFile(int width, int height, BYTE red, BYTE green, BYTE blue) {
  // BMP rows are padded to a multiple of four bytes: 6 pixels take 18 bytes and become 20.
  const int stride = (width * 3 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header; 6 by 4 pixels give 54 + 80 = 134.
  const DWORD size = 54 + stride * height;
  std::vector<BYTE> file(size, 0);
  // Copied bytewise because the fields at 2, 10 and so on aren't aligned to four bytes.
  auto put32 = [&](size_t at, DWORD v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<DWORD>(width));
  // A positive height means that the rows are stored from the bottom up.
  put32(22, static_cast<DWORD>(height));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A pixel is stored as blue, green, red; the padding at the end of a row stays zero.
      BYTE* p = &file[54 + y * stride + x * 3];
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  return file;
}

// Pixels in hundredths of a millimetre, 2540 to the inch, for the screen's resolution along one
// axis. Half the divisor is added to round: 6 pixels at 96 dpi are 158.75 and give 159.
LONG Himetric(int pixels, int index) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return (pixels * 2540 + dpi / 2) / dpi;
}

}  // namespace

TEST_F(GuidedModeDatabaseTest, ThePictureIsTheCurrentRowsThumbnail) {
  CSafeString file;
  ASSERT_TRUE(database->ProvideFile(file));
  // Three different channel values, so a swap of red and blue would show in the pixel check.
  const std::vector<BYTE> bmp = BmpFile(6, 4, 200, 10, 30);
  auto* withThumbnail = new COleRecording;
  withThumbnail->SetName("Pictured");
  withThumbnail->GetTrackList()->AddNewItem();
  ASSERT_TRUE(withThumbnail->SaveToDatabase(defaultPath.c_str(), bmp.data()));
  // Kept before the release, since the row is sought by this identifier later.
  const long pictured = withThumbnail->m_recordingId;
  withThumbnail->Release();
  const long plain = Store(defaultPath, {"Plain"})[0];

  COleDispatchDriver driver(database->GetIDispatch(TRUE));
  static const BYTE kLong[] = VTS_I4;
  short moved = 0;
  driver.InvokeHelper(3, DISPATCH_METHOD, VT_I2, &moved, kLong, static_cast<LONG>(pictured));
  ASSERT_EQ(moved, -1);
  LPDISPATCH picture = nullptr;
  driver.InvokeHelper(9, DISPATCH_METHOD, VT_DISPATCH, &picture, nullptr);
  ASSERT_NE(picture, nullptr);
  // The driver takes over the reference, so the picture lives through the checks and is released
  // with it.
  COleDispatchDriver pictureDriver(picture);
  LONG width = 0, height = 0, handle = 0;
  short type = 0;
  // The standard dispatch ids of an OLE picture: 0 is the handle, 3 the type, 4 the width and 5
  // the height.
  pictureDriver.GetProperty(4, VT_I4, &width);
  pictureDriver.GetProperty(5, VT_I4, &height);
  pictureDriver.GetProperty(3, VT_I2, &type);
  pictureDriver.GetProperty(0, VT_I4, &handle);
  EXPECT_EQ(width, Himetric(6, LOGPIXELSX));
  EXPECT_EQ(height, Himetric(4, LOGPIXELSY));
  // Type 1 is a bitmap.
  EXPECT_EQ(type, 1);
  // The handle is the thumbnail's bitmap, with its pixels.
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(static_cast<ULONG>(handle)));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The last pixel of a 6 by 4 picture, so size and row layout have to be right as well as the
  // colour.
  EXPECT_EQ(GetPixel(dc, 5, 3), RGB(200, 10, 30));
  // The bitmap belongs to the picture and is taken out of the device context before that is
  // deleted.
  SelectObject(dc, old);
  DeleteDC(dc);

  driver.InvokeHelper(3, DISPATCH_METHOD, VT_I2, &moved, kLong, static_cast<LONG>(plain));
  ASSERT_EQ(moved, -1);
  // Starts as a non-null value, so the null must be written by the call. This row was stored
  // without a thumbnail.
  LPDISPATCH none = reinterpret_cast<LPDISPATCH>(1);
  driver.InvokeHelper(9, DISPATCH_METHOD, VT_DISPATCH, &none, nullptr);
  EXPECT_EQ(none, nullptr);
  // Index 9 is outside the two rows, so the move fails and leaves none current.
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_I2, &moved, kLong, static_cast<LONG>(9));
  none = reinterpret_cast<LPDISPATCH>(1);
  driver.InvokeHelper(9, DISPATCH_METHOD, VT_DISPATCH, &none, nullptr);
  EXPECT_EQ(none, nullptr) << "no current row";
}
