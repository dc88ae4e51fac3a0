/*
 * Tests compound files, streams in memory and the conversion of OLE 1 objects into storages. Most
 * storage tests create a storage, fill streams in it, release everything and open it again, so
 * that what they read has passed through the file. Releases matter here: a direct-mode storage
 * reaches the file when it is released, whereas a transacted one needs Commit first. Storages
 * created without a name stay in memory and are used where the file does not matter. Files on disk
 * go into the test home folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/com/OleStream.h"
#include "platform/com/Storage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/testing/TestHome.h"

namespace {

std::u16string PathIn(const char* name) {
  return yrel::com::Utf8ToUtf16(yrel::testing::TestHome() + "/" + name);
}

// Reads the whole stream from its start, wherever its position was, and leaves the position at the
// end. A read shorter than the buffer ends the loop: 5000 bytes take 714 full reads of 7 and a
// last one of 2. When the size is a multiple of 7, one further read brings nothing and ends it.
std::string ReadAll(IStream* stream) {
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::string out;
  char buffer[7];  // odd size: reads end inside the data
  ULONG n = 0;
  while (stream->Read(buffer, sizeof buffer, &n) == S_OK || n > 0) {
    out.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  return out;
}

// Returns void because gtest's fatal assertions need it; a failure here leaves only this helper,
// and the calling test goes on.
void WriteText(IStream* stream, const std::string& text) {
  ULONG written = 0;
  ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
  ASSERT_EQ(written, text.size());
}

DEFINE_GUID(CLSID_Project, 0x1A2B3C4D, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x00);
// Neither mode includes STGM_TRANSACTED, so storages opened with them are in direct mode unless a
// test adds that flag.
const DWORD kWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
const DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

TEST(Storage, ACompoundFileKeepsItsStreamsStoragesAndClasses) {
  const std::u16string path = PathIn("project.qvb");
  // The compound file format keeps streams under 4096 bytes in a shared mini stream and larger
  // ones in sectors of their own, so "header" and this text cover both layouts.
  const std::string big(5000, 'x');  // beyond the small-stream size
  {
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kWrite | STGM_CREATE, 0, &root), S_OK);
    ASSERT_EQ(WriteClassStg(root, CLSID_Project), S_OK);
    IStream* contents = nullptr;
    ASSERT_EQ(root->CreateStream(u"Contents", kWrite, 0, 0, &contents), S_OK);
    WriteText(contents, "header");
    contents->Release();
    IStorage* macros = nullptr;
    ASSERT_EQ(root->CreateStorage(u"Macros", kWrite, 0, 0, &macros), S_OK);
    IStream* native = nullptr;
    // The name begins with the control character 1; the escape ends there because O is not a hex
    // digit.
    ASSERT_EQ(macros->CreateStream(u"\x01Ole10Native", kWrite, 0, 0, &native), S_OK);
    WriteText(native, big);
    native->Release();
    macros->Release();
    root->Release();  // direct mode: written on release
  }
  EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);

  IStorage* root = nullptr;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kRead, nullptr, 0, &root), S_OK);
  CLSID clsid;
  ASSERT_EQ(ReadClassStg(root, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Project);
  IStream* contents = nullptr;
  ASSERT_EQ(root->OpenStream(u"CONTENTS", nullptr, kRead, 0, &contents), S_OK);  // names fold case
  EXPECT_EQ(ReadAll(contents), "header");
  contents->Release();
  IStorage* macros = nullptr;
  ASSERT_EQ(root->OpenStorage(u"Macros", nullptr, kRead, nullptr, 0, &macros), S_OK);
  IStream* native = nullptr;
  ASSERT_EQ(macros->OpenStream(u"\x01Ole10Native", nullptr, kRead, 0, &native), S_OK);
  EXPECT_EQ(ReadAll(native), big);
  native->Release();
  macros->Release();

  IEnumSTATSTG* elements = nullptr;
  ASSERT_EQ(root->EnumElements(0, nullptr, 0, &elements), S_OK);
  std::vector<std::pair<std::u16string, DWORD>> seen;
  STATSTG stat;
  while (elements->Next(1, &stat, nullptr) == S_OK) {
    // The name is copied into the list before it is freed, as the caller owns each pwcsName that
    // Next hands out.
    seen.emplace_back(stat.pwcsName, stat.type);
    CoTaskMemFree(stat.pwcsName);
  }
  elements->Release();
  // Sorted so that the comparison does not depend on the order in which the storage lists its
  // elements.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<std::u16string, DWORD>>{{u"Contents", STGTY_STREAM},
                                                                 {u"Macros", STGTY_STORAGE}}));
  root->Release();
}

TEST(Storage, OpeningAndNamingFailuresAreReported) {
  const std::u16string missing = PathIn("missing.qvb");
  const std::u16string text = PathIn("notes.txt");
  std::ofstream(yrel::com::Utf16ToUtf8(text)) << "plain text, no compound file";
  IStorage* storage = nullptr;
  EXPECT_EQ(StgOpenStorage(missing.c_str(), nullptr, kRead, nullptr, 0, &storage), STG_E_FILENOTFOUND);
  EXPECT_EQ(StgIsStorageFile(missing.c_str()), STG_E_FILENOTFOUND);
  // An existing file that is not a compound file gives this code on opening, not a format error,
  // while StgIsStorageFile answers S_FALSE.
  EXPECT_EQ(StgOpenStorage(text.c_str(), nullptr, kRead, nullptr, 0, &storage), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(StgIsStorageFile(text.c_str()), S_FALSE);
  // Without STGM_CREATE an existing file is not replaced.
  EXPECT_EQ(StgCreateDocfile(text.c_str(), kWrite, 0, &storage), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(storage, nullptr);

  ASSERT_EQ(StgCreateDocfile(nullptr, kWrite, 0, &storage), S_OK);  // in memory
  IStream* stream = nullptr;
  struct Case {
    const char16_t* name;
    HRESULT hr;
  };
  // The cases run in order on one storage: "contents" is refused only because "Contents" was
  // created just before it and names fold case. The long name has 34 characters, above the
  // format's limit of 31.
  const Case cases[] = {
      {u"a/b", STG_E_INVALIDNAME}, {u"a\\b", STG_E_INVALIDNAME}, {u"x!", STG_E_INVALIDNAME},
      {u"", STG_E_INVALIDNAME},    {u"0123456789012345678901234567890123", STG_E_INVALIDNAME},
      {u"Contents", S_OK},         {u"contents", STG_E_FILEALREADYEXISTS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storage->CreateStream(c.name, kWrite, 0, 0, &stream), c.hr) << yrel::com::Utf16ToUtf8(c.name);
    if (stream) stream->Release();
    // Reset so that a refused name in the next round does not release the previous stream again.
    stream = nullptr;
  }
  EXPECT_EQ(storage->CreateStream(u"contents", kWrite | STGM_CREATE, 0, 0, &stream), S_OK);  // replaces
  stream->Release();
  EXPECT_EQ(storage->OpenStream(u"Other", nullptr, kRead, 0, &stream), STG_E_FILENOTFOUND);
  EXPECT_EQ(storage->DestroyElement(u"Other"), STG_E_FILENOTFOUND);
  EXPECT_EQ(storage->RenameElement(u"contents", u"Renamed"), S_OK);
  EXPECT_EQ(storage->OpenStream(u"Renamed", nullptr, kRead, 0, &stream), S_OK);
  stream->Release();
  EXPECT_EQ(storage->DestroyElement(u"Renamed"), S_OK);
  EXPECT_EQ(storage->OpenStream(u"Renamed", nullptr, kRead, 0, &stream), STG_E_FILENOTFOUND);
  storage->Release();
}

TEST(Storage, AReadOnlyFileRefusesChanges) {
  const std::u16string path = PathIn("readonly.qvb");
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kWrite, 0, &storage), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream(u"Data", kWrite, 0, 0, &stream), S_OK);
  WriteText(stream, "keep");
  stream->Release();
  storage->Release();

  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kRead, nullptr, 0, &storage), S_OK);
  EXPECT_EQ(storage->CreateStream(u"More", kWrite, 0, 0, &stream), STG_E_ACCESSDENIED);
  // The storage's mode limits its elements: a stream cannot be opened for writing in a storage
  // opened for reading.
  EXPECT_EQ(storage->OpenStream(u"Data", nullptr, kWrite, 0, &stream), STG_E_ACCESSDENIED);
  EXPECT_EQ(storage->DestroyElement(u"Data"), STG_E_ACCESSDENIED);
  ASSERT_EQ(storage->OpenStream(u"Data", nullptr, kRead, 0, &stream), S_OK);
  ULONG written = 0;
  EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
  // Reading the text back shows that the refused write changed nothing.
  EXPECT_EQ(ReadAll(stream), "keep");
  stream->Release();
  storage->Release();
}

TEST(Storage, TransactedChangesReachTheFileOnlyOnCommit) {
  const std::u16string path = PathIn("transacted.qvb");
  IStorage* storage = nullptr;
  // Creates an empty compound file first, because the transacted opens below need an existing one.
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kWrite, 0, &storage), S_OK);
  storage->Release();

  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kWrite | STGM_TRANSACTED, nullptr, 0, &storage), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream(u"Draft", kWrite, 0, 0, &stream), S_OK);
  stream->Release();
  storage->Release();  // no commit
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kWrite | STGM_TRANSACTED, nullptr, 0, &storage), S_OK);
  // The released storage was never committed, so its new stream did not reach the file.
  EXPECT_EQ(storage->OpenStream(u"Draft", nullptr, kRead, 0, &stream), STG_E_FILENOTFOUND);

  ASSERT_EQ(storage->CreateStream(u"Final", kWrite, 0, 0, &stream), S_OK);
  stream->Release();
  // The commit has to come before the release, which on its own discards the changes.
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage->Release();
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kRead, nullptr, 0, &storage), S_OK);
  EXPECT_EQ(storage->OpenStream(u"Final", nullptr, kRead, 0, &stream), S_OK);
  stream->Release();
  storage->Release();
}

TEST(Storage, WindowsPathsNameFilesInTheProgramFolder) {
  IStorage* storage = nullptr;
  // The drive and the backslash do not become part of the file name: the file appears as
  // windows-path.qvb directly in the test home folder.
  ASSERT_EQ(StgCreateDocfile(u"C:\\windows-path.qvb", kWrite, 0, &storage), S_OK);
  storage->Release();
  EXPECT_TRUE(std::filesystem::exists(yrel::testing::TestHome() + "/windows-path.qvb"));
}

TEST(Storage, CopyToCarriesEveryElementToAnotherStorage) {
  IStorage* from = nullptr;
  IStorage* to = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kWrite, 0, &from), S_OK);
  ASSERT_EQ(StgCreateDocfile(nullptr, kWrite, 0, &to), S_OK);
  IStorage* inner = nullptr;
  ASSERT_EQ(from->CreateStorage(u"Inner", kWrite, 0, 0, &inner), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(inner->CreateStream(u"S", kWrite, 0, 0, &stream), S_OK);
  WriteText(stream, "nested");
  stream->Release();
  inner->Release();
  // Zero and the null pointers exclude nothing. The stream lies one storage down, so the copy has
  // to descend into nested storages. The pointers inner and stream were released above and are
  // reused for the copies.
  ASSERT_EQ(from->CopyTo(0, nullptr, nullptr, to), S_OK);
  ASSERT_EQ(to->OpenStorage(u"Inner", nullptr, kRead, nullptr, 0, &inner), S_OK);
  ASSERT_EQ(inner->OpenStream(u"S", nullptr, kRead, 0, &stream), S_OK);
  EXPECT_EQ(ReadAll(stream), "nested");
  stream->Release();
  inner->Release();
  from->Release();
  to->Release();
}

TEST(MemoryStream, ReadsWritesSeeksAndClones) {
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  WriteText(stream, "hello world");
  LARGE_INTEGER move;
  move.QuadPart = -5;
  ULARGE_INTEGER position;
  ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
  // "hello world" has 11 bytes, so 5 back from the end is position 6.
  EXPECT_EQ(position.QuadPart, 6u);
  move.QuadPart = -1;
  // A position before the start is refused and the old one stays, as the clone shows by starting
  // at 6.
  EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);

  IStream* clone = nullptr;
  ASSERT_EQ(stream->Clone(&clone), S_OK);
  char word[5];
  ULONG n = 0;
  // A clone begins at the position the original has when it is cloned, and moves on its own from
  // there.
  ASSERT_EQ(clone->Read(word, 5, &n), S_OK);
  EXPECT_EQ(std::string(word, n), "world");
  WriteText(clone, "!");  // shared bytes, own position
  EXPECT_EQ(ReadAll(stream), "hello world!");

  IStream* copy = SHCreateMemStream(nullptr, 0);
  ASSERT_NE(copy, nullptr);
  move.QuadPart = 6;
  stream->Seek(move, STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER count, read, written;
  count.QuadPart = 100;
  // The copy starts at the current position and stops at the end: 12 bytes from position 6 give 6,
  // although 100 were asked for.
  ASSERT_EQ(stream->CopyTo(copy, count, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 6u);
  EXPECT_EQ(ReadAll(copy), "world!");

  ULARGE_INTEGER size;
  size.QuadPart = 5;
  // The clone shares the bytes, so it sees the cut to 5 as well.
  ASSERT_EQ(stream->SetSize(size), S_OK);
  STATSTG stat;
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 5u);
  EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
  EXPECT_EQ(ReadAll(clone), "hello");

  int global = 0;
  IStream* refused = nullptr;
  // Only a null handle is accepted; a memory block supplied by the caller is refused.
  EXPECT_EQ(CreateStreamOnHGlobal(&global, TRUE, &refused), E_INVALIDARG);
  copy->Release();
  clone->Release();
  stream->Release();
}

}  // namespace

namespace {

// An OLE 1 stream read from bytes in memory.
struct ByteOleStream : OLESTREAM {
  explicit ByteOleStream(std::string data) : bytes(std::move(data)) {
    // One static table serves all instances. Its second entry, for writing, is null because these
    // streams are only read.
    static OLESTREAMVTBL table{&ByteOleStream::GetBytes, nullptr};
    lpstbl = &table;
  }
  static DWORD GetBytes(LPOLESTREAM stream, void* buffer, DWORD count) {
    auto* self = static_cast<ByteOleStream*>(stream);
    // The position never passes the size, so the subtraction cannot wrap. Near the end fewer bytes
    // than requested are returned, which is how the reader notices a record that was cut short.
    DWORD n = static_cast<DWORD>(std::min<size_t>(count, self->bytes.size() - self->position));
    std::memcpy(buffer, self->bytes.data() + self->position, n);
    self->position += n;
    return n;
  }
  std::string bytes;
  size_t position = 0;
};

// Lowest byte first, whatever the machine's byte order: 0x501 becomes 01 05 00 00.
std::string Word(DWORD v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
// The length counts the terminating zero: "PBrush" is preceded by 7, and an empty name is a length
// of 1 and a single zero byte.
std::string Name(const std::string& text) { return Word(static_cast<DWORD>(text.size() + 1)) + text + '\0'; }

TEST(OleStream, AnEmbeddedObjectBecomesItsNativeStream) {
  const std::string native = "BM-bitmap-bytes";
  struct Case {
    const char* what;
    std::string record;
    HRESULT hr;
  };
  // The second word is the kind of object, 2 for embedded and 1 for linked. Three names follow,
  // then the data's length and the data.
  const std::string good = Word(0x501) + Word(2) + Name("PBrush") + Name("") + Name("") +
                           Word(static_cast<DWORD>(native.size())) + native;
  // The cut record announces 15 data bytes but holds 12, so reading fails; the absurd name length
  // is refused as a format error before the missing bytes count as a failed read.
  const Case cases[] = {
      {"embedded object", good, S_OK},
      {"linked object", Word(0x501) + Word(1) + Name("PBrush"), CONVERT10_E_OLESTREAM_FMT},
      {"cut short", good.substr(0, good.size() - 3), CONVERT10_E_OLESTREAM_GET},
      {"absurd name length", Word(0x501) + Word(2) + Word(0x7FFFFFFF), CONVERT10_E_OLESTREAM_FMT},
  };
  for (const Case& c : cases) {
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(nullptr, kWrite | STGM_DELETEONRELEASE, 0, &storage), S_OK);
    ByteOleStream stream(c.record);
    EXPECT_EQ(OleConvertOLESTREAMToIStorage(&stream, storage, nullptr), c.hr) << c.what;
    if (c.hr == S_OK) {
      IStream* out = nullptr;
      ASSERT_EQ(storage->OpenStream(u"\x01Ole10Native", nullptr, kRead, 0, &out), S_OK);
      // The native stream keeps the four-byte length in front of the data, 19 bytes in all.
      EXPECT_EQ(ReadAll(out), Word(static_cast<DWORD>(native.size())) + native);
      out->Release();
    }
    storage->Release();
  }
}

// A saved storage file (the user-interface configuration) keeps the mode of
// the file it replaces, or takes the umask's when it is new.
TEST(Storage, ASavedFileKeepsTheOldModeOrTakesTheUmasks) {
  const std::u16string path = PathIn("modes.cfg");
  const std::string posix = yrel::com::Utf16ToUtf8(path);
  const struct {
    int oldMode;  // -1: no file before
    mode_t mask;
    int expected;
  } cases[] = {{-1, 022, 0644}, {-1, 027, 0640}, {0644, 077, 0644}, {0660, 022, 0660}};
  // The mask belongs to the whole process, and umask returns the previous one, which is put back
  // at the end.
  const mode_t before = umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldMode) + " " + std::to_string(c.mask));
    // Removes the file of the previous case, whose mode would otherwise be carried over.
    std::filesystem::remove(posix);
    umask(022);
    if (c.oldMode >= 0) {
      IStorage* old = nullptr;
      ASSERT_EQ(StgCreateDocfile(path.c_str(), kWrite | STGM_CREATE, 0, &old), S_OK);
      old->Release();
      // Sets the mode exactly, since chmod is not subject to the mask.
      chmod(posix.c_str(), static_cast<mode_t>(c.oldMode));
    }
    // Stays in force until the root is released, because a direct-mode storage is written only
    // then.
    umask(c.mask);
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kWrite | STGM_CREATE, 0, &root), S_OK);
    IStream* contents = nullptr;
    ASSERT_EQ(root->CreateStream(u"Contents", kWrite, 0, 0, &contents), S_OK);
    WriteText(contents, "saved");
    contents->Release();
    root->Release();
    // The keyword struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(0, stat(posix.c_str(), &info));
    EXPECT_EQ(c.expected, static_cast<int>(info.st_mode & 07777));
  }
  umask(before);
}

}  // namespace
