/*
 * Tests moving and copying recordings between two real image databases, with TransferRecordings,
 * CRecordingTransferList and CFileCopyDialog working on real files. A test fills the source
 * through Store, runs a transfer, then reads rows back through Column and files through Contents
 * and Expanded. Cancelling is made repeatable by dialogs that hand out their own worker, which
 * stops at a fixed block and waits there. Messages() empties the record of message boxes, so each
 * call covers only what was shown since the one before.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/FileCopyDialog.h"
#include "dataserver/databases/imagedb/RecordingTransferList.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "platform/base/PathLayer.h"

namespace {

namespace fs = std::filesystem;
using yrel::document::testing::RecordingTreeBuilder;

// Turns a path as the databases store it into one the standard file functions accept. A path that
// cannot be converted marks the test as failed but does not end it.
std::string Posix(const std::string& p) {
  std::string out;
  EXPECT_TRUE(yrel::platform::ToPosixPath(p.c_str(), out)) << p;
  return out;
}

// Reads in binary mode so that two files compare byte for byte; a file that cannot be opened reads
// as an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(Posix(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy that presses Cancel after its second block and waits there until stopped.
class CancelAfterTwoBlocks : public CFileCopyDialog {
  class Worker : public CFileCopyWorker {
   public:
    explicit Worker(CFileCopyDialog* dialog) : m_dialog(dialog) {}

   protected:
    void OnBlockCopied(ULONGLONG) override {
      // The wait holds the worker inside the copy until the stop request arrives. Without it the
      // remaining blocks could be written before the cancel is seen, and the outcome would depend
      // on timing.
      if (GetBlockCount() == 2) {
        m_dialog->Cancel();
        WaitForStopRequest(20000);
      }
    }

   private:
    CFileCopyDialog* m_dialog;
  };

 protected:
  CFileCopyWorker* MakeWorker() override { return new Worker(this); }
};

// A copy whose worker presses the window's Cancel button after its second
// block; the window's texts are noted when it appears.
class CancelButtonAfterTwoBlocks : public CFileCopyDialog {
  class Worker : public CFileCopyWorker {
   public:
    explicit Worker(CancelButtonAfterTwoBlocks* dialog) : m_dialog(dialog) {}

   protected:
    void OnBlockCopied(ULONGLONG) override {
      // The press is posted, not sent: posting returns at once, so the worker can go on to wait
      // while the window handles the button. OnWindowShown must have stored the window by then.
      if (GetBlockCount() == 2) {
        ::PostMessageA(m_dialog->window, WM_COMMAND, IDCANCEL, 0);
        WaitForStopRequest(20000);
      }
    }

   private:
    CancelButtonAfterTwoBlocks* m_dialog;
  };

 public:
  HWND window = nullptr;
  std::string title, caption;

 protected:
  CFileCopyWorker* MakeWorker() override { return new Worker(this); }
  // The texts are taken here because the window no longer exists once the copy has ended. The
  // worker also needs the handle kept here.
  void OnWindowShown(HWND shown) override {
    window = shown;
    char text[256] = {};
    ::GetWindowTextA(shown, text, sizeof text);
    title = text;
    ::GetDlgItemTextA(shown, kCaptionText, text, sizeof text);
    caption = text;
  }
};

// Gives each test a fresh source and target database and keeps the image file paths in the order
// of the Store calls, so images[0] belongs to the first recording stored.
class RecordingTransfer : public ImageDatabaseTest {
 protected:
  void SetUp() override {
    ImageDatabaseTest::SetUp();
    source = MakeDatabase();
    target = MakeDatabase();
  }
  // A recording with one track stored in the source, its image file beside the database.
  long Store(const std::string& name, size_t bytes) {
    RecordingTreeBuilder builder;
    builder.recording->SetName(name.c_str());
    builder.recording->SetScanMode("Plane");
    builder.Track(1, {{"Ch1", true}}, {{"Ch1", true}});
    fs::path folder = fs::path(Posix(source)).parent_path() / "SOURCEIMAGES";
    fs::create_directories(folder);
    // Files are numbered 1.kqv, 2.kqv and so on, unlike the recording names, so a target file
    // called Cells.kqv shows that the transfer chose the name from the recording.
    std::string file = (folder / (std::to_string(++files) + ".kqv")).string();
    std::string data(bytes, '\0');
    // The file number shifts the pattern: file 1 starts with the bytes 1, 8, 15 and file 2 with 2,
    // 9, 16. Mixed-up images therefore do not compare equal.
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>(i * 7 + files);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the recording is saved and transferred.
    std::ofstream(file, std::ios::binary) << data;
    builder.recording->SetSampleDataPath(source.c_str(), file.c_str());
    EXPECT_TRUE(builder.recording->SaveToDatabase(source.c_str()));
    images.push_back(file);
    return builder.recording->m_recordingId;
  }
  // Reads one column of all rows through a newly opened access, so it sees what the database
  // holds. Sorting by the first column gives the expected lists a fixed order.
  std::vector<std::string> Column(const std::string& path, const char* column, const char* table = "Recordings") {
    CDaoDatabaseAccess access;
    EXPECT_TRUE(access.Open(path.c_str(), FALSE));
    EXPECT_TRUE(access.OpenRecordset((std::string("SELECT * FROM [") + table + "] ORDER BY 1;").c_str()));
    std::vector<std::string> values;
    // Counting leaves the record set at its end, so each row has to be reached with MoveTo before
    // its text is read.
    for (int i = 0; i < access.GetRecordCount(); ++i) {
      access.MoveTo(i, TRUE);
      CSafeString text;
      access.GetFieldString(text, column, "");
      values.push_back(static_cast<const char*>(text));
    }
    return values;
  }
  // Resolves a stored path that begins with %DatabasePath% against the given database. The result
  // is still in the database's path form and needs Posix before a file function can use it.
  std::string Expanded(const std::string& stored, const std::string& database) {
    CSafeString out;
    EXPECT_TRUE(COleRecording::ExpandDatabasePath(out, stored.c_str(), database.c_str()));
    return static_cast<const char*>(out);
  }

  std::string source, target;
  std::vector<std::string> images;
  int files = 0;
  CFileCopyDialog copier;
};

TEST_F(RecordingTransfer, PastingCopiesRowsTreesDescriptionsAndImageFiles) {
  // The second image is one byte longer than a block of 262144 bytes, so its copy has to join two
  // blocks correctly.
  long a = Store("Cells", 1000), b = Store("Nuclei", 262145);
  CRecordingTransferList list;
  ASSERT_EQ(list.Add(source.c_str(), a, 1000), 1);
  ASSERT_EQ(list.Add(source.c_str(), b, 262145), 1);
  // The total is the sum of the sizes given to Add: 1000 + 262145 = 263145.
  EXPECT_EQ(list.GetTotalSize(), 263145u);
  ASSERT_EQ(list.PasteInto(target.c_str(), copier, TRUE), 1);
  EXPECT_EQ(Column(target, "RecordingName"), (std::vector<std::string>{"Cells", "Nuclei"}));
  std::vector<std::string> stored = Column(target, "SampleData");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], "%DatabasePath%\\IMAGES\\Cells.kqv");
  EXPECT_EQ(Contents(Expanded(stored[0], target)), Contents(images[0]));
  EXPECT_EQ(Contents(Expanded(stored[1], target)), Contents(images[1]));
  EXPECT_EQ(Column(target, "Name", "Tracks").size(), 2u) << "each recording brings its track";
  struct stat from {}, to {};
  ASSERT_EQ(::stat(images[1].c_str(), &from), 0);
  ASSERT_EQ(::stat(Posix(Expanded(stored[1], target)).c_str(), &to), 0);
  EXPECT_EQ(from.st_mtim.tv_sec, to.st_mtim.tv_sec) << "the copy keeps the write time";
  // Dividing by 100 compares in steps of 100 nanoseconds, the resolution of Windows file times;
  // finer digits may be lost in the copy.
  EXPECT_EQ(from.st_mtim.tv_nsec / 100, to.st_mtim.tv_nsec / 100);
  CDaoDatabaseAccess access;
  ASSERT_TRUE(access.Open(target.c_str(), FALSE));
  ASSERT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings];"));
  ASSERT_TRUE(access.MoveTo(0, FALSE));
  std::vector<BYTE> blob;
  EXPECT_TRUE(access.GetFieldBinary(blob, "FastViewInformation")) << "the copy carries its description";
  EXPECT_EQ(Column(source, "RecordingName").size(), 2u) << "a paste leaves the source";

  CRecordingTransferList empty;
  // An empty list pastes successfully and silently, while a missing target path fails. The single
  // message expected below belongs to the second call.
  EXPECT_EQ(empty.PasteInto(target.c_str(), copier, TRUE), 1);
  EXPECT_EQ(empty.PasteInto("", copier, TRUE), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Could not paste into database,\nNo Database Pathname was specified."});
}

TEST_F(RecordingTransfer, BlocksAreAtMostAQuarterMebibyte) {
  struct Case {
    size_t bytes;
    int blocks;
  };
  // The sizes lie around the block limit: 262144 bytes fit one block, one byte more needs a
  // second, 786433 bytes need four, and an empty file has no block at all.
  const Case cases[] = {{262144, 1}, {262145, 2}, {0, 0}, {3 * 262144 + 1, 4}};
  for (const Case& c : cases) {
    std::string from = Posix(source) + ".block", to = Posix(source) + ".copy";
    std::ofstream(from, std::ios::binary) << std::string(c.bytes, 'b');
    class Counting : public CFileCopyDialog {
     public:
      int blocks = -1;
      class Worker : public CFileCopyWorker {
       public:
        explicit Worker(Counting* d) : m_d(d) {}
        void OnBlockCopied(ULONGLONG) override { m_d->blocks = GetBlockCount(); }
        Counting* m_d;
      };
      CFileCopyWorker* MakeWorker() override {
        // Starting from -1 and setting 0 here tells an empty file, whose worker ran without
        // copying a block, from a copy that never made a worker.
        blocks = 0;
        return new Worker(this);
      }
    } counting;
    ASSERT_TRUE(counting.Copy(from.c_str(), to.c_str(), "blocks"));
    EXPECT_EQ(counting.blocks, c.blocks) << c.bytes;
    EXPECT_EQ(fs::file_size(to), c.bytes);
    // An empty file leaves the progress at 0.0 even though its copy succeeds.
    EXPECT_DOUBLE_EQ(counting.GetProgress(), c.bytes ? 1.0 : 0.0);
    fs::remove(to);
  }
}

TEST_F(RecordingTransfer, ACancelledCopyLeavesNoPartialFileAndStopsTheTransfer) {
  // First fits in one block and completes, Second has five and is cancelled after two, and Third
  // is never begun.
  long a = Store("First", 100), b = Store("Second", 5 * 262144), c = Store("Third", 100);
  CancelAfterTwoBlocks cancelling;
  // The first flag asks for a move. The last one, when FALSE, puts the image files directly beside
  // the target database instead of in its IMAGES folder.
  EXPECT_EQ(TransferRecordings(target.c_str(), source.c_str(), {a, b, c}, TRUE, cancelling, FALSE), 0);
  EXPECT_EQ(Column(target, "RecordingName"), std::vector<std::string>{"First"}) << "copied records stay";
  fs::path targetFolder = fs::path(Posix(target)).parent_path();
  EXPECT_FALSE(fs::exists(targetFolder / "Second.kqv")) << "no partial or claimed file";
  EXPECT_EQ(Column(source, "RecordingName").size(), 3u) << "a stopped move deletes nothing";
  EXPECT_TRUE(Messages().empty()) << "a cancel is no failure";
}

TEST_F(RecordingTransfer, TheCopyingWindowShowsTheRecordingAndItsCancelButtonStopsTheCopy) {
  // Four blocks with the cancel after the second leave the progress strictly between 0 and 1,
  // which the last two checks rely on.
  long a = Store("Big one", 4 * 262144);
  CancelButtonAfterTwoBlocks dialog;
  EXPECT_EQ(TransferRecordings(target.c_str(), source.c_str(), {a}, FALSE, dialog, FALSE), 0);
  EXPECT_EQ(dialog.title, "Copying...");
  EXPECT_EQ(dialog.caption, "Big one");
  EXPECT_FALSE(::IsWindow(dialog.window)) << "the window closes with the copy";
  EXPECT_TRUE(Column(target, "RecordingName").empty());
  EXPECT_GT(dialog.GetProgress(), 0.0);
  EXPECT_LT(dialog.GetProgress(), 1.0);
}

TEST_F(RecordingTransfer, AFailedCopyIsReportedAndAMoveThenDeletesNothing) {
  std::vector<long> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(Store("R" + std::to_string(i), 10));
  // Only the image file of R2 goes; its row stays, so the transfer reaches the third recording and
  // fails there. R0 and R1 are already in the target by then, and R3 and R4 are not tried.
  fs::remove(images[2]);
  EXPECT_EQ(TransferRecordings(target.c_str(), source.c_str(), ids, TRUE, copier, TRUE), 0);
  std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  // Finding the text at position 0 makes this a prefix test; whatever follows the source path in
  // the message is left open.
  EXPECT_EQ(shown[0].rfind("Can not copy data file from \n\"" + images[2] + "\"", 0), 0u) << shown[0];
  EXPECT_EQ(Column(target, "RecordingName"), (std::vector<std::string>{"R0", "R1"}));
  // Even R0 and R1, whose copies succeeded, keep their source rows: a move deletes only after
  // every copy has worked.
  EXPECT_EQ(Column(source, "RecordingName").size(), 5u);
  EXPECT_TRUE(fs::exists(images[0]));
  EXPECT_FALSE(fs::exists(fs::path(Posix(target)).parent_path() / "IMAGES" / "R2.kqv"));
}

TEST_F(RecordingTransfer, AMoveDeletesTheSourceRecordsAndTheirFilesAfterAllCopies) {
  long a = Store("Moved A", 10), b = Store("Moved B", 10);
  // The source files must lie in the source database's folder tree to be removed.
  ASSERT_EQ(TransferRecordings(target.c_str(), source.c_str(), {a, b}, TRUE, copier, TRUE), 1);
  EXPECT_TRUE(Column(source, "RecordingName").empty());
  EXPECT_TRUE(Column(source, "Name", "Tracks").empty());
  EXPECT_FALSE(fs::exists(images[0]));
  EXPECT_FALSE(fs::exists(images[1]));
  EXPECT_EQ(Column(target, "RecordingName").size(), 2u);
  // A transfer without ids returns 0 and shows the pathname message, unlike pasting an empty list,
  // which returns 1.
  EXPECT_EQ(TransferRecordings(target.c_str(), source.c_str(), {}, FALSE, copier, TRUE), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Could not paste into database,\nNo Database Pathname was specified."});
}

TEST_F(RecordingTransfer, TheNewFileNameIsMadeFromTheRecordingNameWithoutItsPathCharacters) {
  long a = Store("..\\..\\evil:name*?", 10);
  ASSERT_EQ(TransferRecordings(target.c_str(), source.c_str(), {a}, FALSE, copier, FALSE), 1);
  std::vector<std::string> stored = Column(target, "SampleData");
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_EQ(stored[0].rfind("%DatabasePath%\\", 0), 0u) << stored[0];
  std::string name = stored[0].substr(15);
  EXPECT_EQ(name.find_first_of("\\/:*?"), std::string::npos) << name;
  EXPECT_EQ(name.find(".."), std::string::npos) << name;
  EXPECT_TRUE(fs::exists(fs::path(Posix(target)).parent_path() / name));
}

}  // namespace
