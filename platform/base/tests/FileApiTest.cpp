/*
 * Checks the file calls against Windows behaviour: opening, sharing, transfers, pointers,
 * deletion, copying, attributes and times. The tests work on real files under C:\\, mostly through
 * the helpers Open, WriteWhole and ReadWhole. An open handle holds its share mode until it is
 * closed, so where a test closes a handle decides what the next call may do. Errors are read right
 * after the failing call, before another call can replace them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CrtPath.h"
#include "platform/base/Directory.h"
#include "platform/base/Drives.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"

namespace {

std::string InHome(const std::string& name) { return "C:\\" + name; }

// Leaves out the security and template arguments, which no test here needs. The caller owns the
// handle and must close it.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
  return CreateFile(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Replaces the whole contents. The open shares nothing, so it needs the file free of other
// handles, and the handle is closed before returning so that the next open is not refused.
void WriteWhole(const std::string& path, const std::string& text) {
  HANDLE file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  CloseHandle(file);
}

// Returns at most 4096 bytes, and "<missing>" when the open fails for whatever reason, so tables
// can compare a file's absence like its contents. It shares reading alone, so a handle with write
// access must be closed first.
std::string ReadWhole(const std::string& path) {
  HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string text(4096, '\0');
  DWORD got = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(file);
  text.resize(got);
  return text;
}

}  // namespace

// Each row uses its own file name, and the rows that need an earlier file write "old" into it.
// What is left afterwards tells opening, which keeps "old", from truncating, which leaves "".
TEST(OpenFile, DispositionsCreateOpenAndTruncateAsWindowsDoes) {
  struct Case {
    const char* name;
    bool existsBefore;
    DWORD disposition;
    bool opens;
    DWORD error;           // last error after the call
    const char* contents;  // afterwards
  };
  const Case cases[] = {
      {"new-missing", false, CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"new-existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {"always-missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {"always-existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"open-missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {"open-existing", true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {"openalways-missing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"openalways-existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"truncate-missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {"truncate-existing", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = InHome(c.name);
    if (c.existsBefore) WriteWhole(path, "old");
    HANDLE file = Open(path, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    // The error is compared on success too: ERROR_ALREADY_EXISTS is how CREATE_ALWAYS and
    // OPEN_ALWAYS report that the file was there before.
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    EXPECT_EQ(ReadWhole(path), c.contents);
  }
  EXPECT_EQ(Open("C:\\no such folder\\x", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Drive D: does not exist here, so a path on it cannot be opened.
  EXPECT_EQ(Open("D:\\x", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
}

// Two opens go together only if each one's access is covered by the other's share mode. The check
// runs both ways and does not depend on which handle came first.
TEST(OpenFile, ShareModesDecideWhetherASecondOpenIsAllowed) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool allowed;
  };
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  // In {W, SR, R, SR} the first handle allows the reading, but the second does not share the
  // writing already going on, so it is refused. The last row opens with no access at all, which
  // blocks nobody even though it shares nothing.
  const Case cases[] = {
      {R, SR, R, SR, true},           {R, SR, W, SR | SW, false},     {R, SR | SW, W, SR | SW, true},
      {W, SR, R, SR | SW, true},      {W, SR, R, SR, false},          {R, 0, R, SR | SW, false},
      {R | W, SR | SW, R | W, SR | SW, true}, {R, SR, R, 0, false},   {W, SW, W, SW, true},
      {0, 0, R | W, 0, true},
  };
  std::string path = InHome("shared.dat");
  WriteWhole(path, "data");
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    HANDLE first = Open(path, c.firstAccess, c.firstShare, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open(path, c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
    if (second == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
      CloseHandle(second);
    }
    CloseHandle(first);
  }
  // Closing the handle gives the file free again.
  HANDLE exclusive = Open(path, R | W, 0, OPEN_EXISTING);
  // Both opens share nothing, so the second one succeeds only if closing the first has released
  // its claim.
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  CloseHandle(exclusive);
  HANDLE again = Open(path, R | W, 0, OPEN_EXISTING);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

// Share modes must not be tied to flock on the file itself. Here another descriptor holds a shared
// flock, and the open must neither wait for it nor fail because of it.
TEST(OpenFile, AWholeFileLockOfAnotherLayerDoesNotStopAnOpen) {
  std::string path = InHome("database.dat");
  WriteWhole(path, "rows");
  // What a database layer holds while it has the file open.
  std::string posix;
  // flock and open are host calls, so the Windows path has to be translated first.
  ASSERT_TRUE(yrel::platform::ToPosixPath(path.c_str(), posix));
  const int held = open(posix.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_SH), 0);
  // The open runs on its own thread so that a blocked call shows as a timeout instead of hanging
  // the test run.
  auto opened = std::async(std::launch::async, [&] {
    HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return file != INVALID_HANDLE_VALUE;
  });
  // The result is taken before the lock is released; after that even a blocked open could finish
  // and look correct.
  const bool finished = opened.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  flock(held, LOCK_UN);  // lets a stuck open finish before the test ends
  close(held);
  ASSERT_TRUE(finished) << "the open waited for the other layer's lock";
  EXPECT_TRUE(opened.get());
}

// CREATE_ALWAYS empties an existing file, so the share check has to come before the truncation.
// Otherwise a refused open would already have destroyed the contents.
TEST(OpenFile, RefusedOpenLeavesTheFileUntruncated) {
  std::string path = InHome("keep.dat");
  WriteWhole(path, "precious");
  HANDLE holder = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The holder shares reading alone, so asking for write access is what gets the open refused.
  EXPECT_EQ(Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(holder);
  EXPECT_EQ(ReadWhole(path), "precious");
}

TEST(ReadWriteFile, PositionedTransfersUseTheOffsetAndMoveThePointerPastThem) {
  HANDLE file = Open(InHome("pos.dat"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
  OVERLAPPED at{};
  at.Offset = 4;
  // Two bytes at offset 4 turn the contents into "0123ab6789" and leave the pointer at 4 + 2 = 6.
  ASSERT_TRUE(WriteFile(file, "ab", 2, &done, &at));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 6u);
  char buffer[16] = {};
  at.Offset = 2;
  // Six bytes from offset 2 are "23ab67", and the pointer ends at 8. The offset comes from the
  // structure, not from the pointer, which stood at 6.
  ASSERT_TRUE(ReadFile(file, buffer, 6, &done, &at));
  EXPECT_EQ(std::string(buffer, done), "23ab67");
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 8u);
  // At the end a plain read gives 0 bytes; a positioned one past it fails.
  SetFilePointer(file, 0, nullptr, FILE_END);
  EXPECT_TRUE(ReadFile(file, buffer, 4, &done, nullptr));
  EXPECT_EQ(done, 0u);
  at.Offset = 50;
  EXPECT_FALSE(ReadFile(file, buffer, 4, &done, &at));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
  CloseHandle(file);
}

TEST(ReadWriteFile, AccessTheHandleLacksIsRefused) {
  std::string path = InHome("ro.dat");
  WriteWhole(path, "abc");
  HANDLE reader = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  DWORD done = 0;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Changing the length counts as writing, so a handle opened for reading cannot do it.
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseHandle(reader);
  char byte;
  // The handle is closed by now, and the error has to say so rather than speak of access.
  EXPECT_FALSE(ReadFile(reader, &byte, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Positions and sizes travel as two 32-bit halves in the older calls and as one 64-bit number in
// the Ex calls. The test takes the same value through both forms.
TEST(FilePointer, SixtyFourBitPositionsSizesAndEndOfFile) {
  HANDLE file = Open(InHome("big.dat"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The value is 0x140000003: the high half is 1 and the low half 0x40000003.
  const LONGLONG beyond4G = (5ll << 30) + 3;  // sparse: takes no disk space
  LONG high = static_cast<LONG>(beyond4G >> 32);
  EXPECT_EQ(SetFilePointer(file, static_cast<LONG>(beyond4G & 0xFFFFFFFF), &high, FILE_BEGIN),
            static_cast<DWORD>(beyond4G));
  EXPECT_EQ(high, 1);
  // The file is made as long as the pointer's position, so the seek beyond the end has to come
  // first.
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), static_cast<DWORD>(beyond4G));
  EXPECT_EQ(sizeHigh, 1u);
  LARGE_INTEGER size{}, move{}, position{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, beyond4G);
  move.QuadPart = -3;
  // Three bytes back from the end of (5 << 30) + 3 is exactly 5 << 30.
  ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_END));
  EXPECT_EQ(position.QuadPart, 5ll << 30);
  // Without a high part a position that does not fit 32 bits is refused.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // With no high part the distance is a signed 32-bit number, so -1 from the beginning lies before
  // the file and is refused.
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 2u);
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);
}

// Deletion belongs to the open file, not to one handle value: the duplicate keeps the file in
// place after the first handle is closed.
TEST(OpenFile, DeleteOnCloseRemovesTheFileWithTheLastHandle) {
  std::string path = InHome("gone.tmp");
  HANDLE file = Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW,
                     FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE duplicate = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS));
  CloseHandle(file);
  // The name must still be found while the duplicate is open.
  EXPECT_NE(GetFileAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
  CloseHandle(duplicate);
  EXPECT_EQ(GetFileAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// An open handle and the read-only attribute each stop a deletion, with different errors. The
// steps lift one obstacle at a time, so each error has a single cause.
TEST(FileNames, DeleteHonoursReadOnlyAndShareDelete) {
  std::string path = InHome("del.dat");
  WriteWhole(path, "x");
  HANDLE holder = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(DeleteFile(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(holder);
  // The holder is closed before this, so the refusals that follow come from the attribute and not
  // from sharing.
  ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes(path.c_str()), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(DeleteFile(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Open(path, GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // FILE_ATTRIBUTE_NORMAL stands for no special attribute, so setting it clears read-only and the
  // file can be deleted.
  ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFile(path.c_str()));
  EXPECT_FALSE(DeleteFile(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The steps build on one another: each refusal is followed by a check that the target still has
// its old text, and the later moves use what the earlier ones left behind.
TEST(FileNames, CopyAndMoveReplaceOnlyWhenAskedAndKeepTheTargetOnRefusal) {
  std::string a = InHome("a.txt"), b = InHome("b.txt"), c = InHome("sub\\c.txt");
  WriteWhole(a, "alpha");
  WriteWhole(b, "beta");
  // TRUE asks the copy to fail if the target exists.
  EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadWhole(b), "beta");
  // A holder that does not share writing keeps the target as it is.
  HANDLE holder = Open(b, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(holder);
  EXPECT_EQ(ReadWhole(b), "beta");
  EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
  EXPECT_EQ(ReadWhole(b), "alpha");

  // Plain MoveFile does not replace an existing target; that takes MOVEFILE_REPLACE_EXISTING.
  EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The folder "sub" is made further down, so at this point the target's parent is missing.
  EXPECT_FALSE(MoveFile(a.c_str(), c.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectory(InHome("sub").c_str(), nullptr));
  // After the copy both files hold "alpha", so new text is needed to show that the move really
  // replaced the target.
  WriteWhole(a, "again");
  EXPECT_TRUE(MoveFileEx(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadWhole(b), "again");
  EXPECT_EQ(GetFileAttributes(a.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(MoveFile(b.c_str(), c.c_str()));
  EXPECT_EQ(ReadWhole(c), "again");
  // A change of case alone renames the entry.
  EXPECT_TRUE(MoveFile(c.c_str(), InHome("SUB\\C.TXT").c_str()));
  // Reads by the host path with the new spelling of the file name; the folder, named "SUB" in the
  // move, is the existing "sub".
  EXPECT_EQ(ReadWhole(yrel::platform::ProgramFolder() + "/sub/C.TXT"), "again");
  EXPECT_EQ(GetFileAttributes(InHome("sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FileNames, AccessShortNamesAndDriveStrings) {
  std::string path = InHome("acc.dat");
  WriteWhole(path, "x");
  struct Case {
    const char* path;
    int mode;
    int result;
    int error;
  };
  // Mode 0 asks for existence, 2 for writing, 4 for reading and 6 for both. Mode 3 is no valid
  // combination and gives EINVAL, though the file exists.
  const Case cases[] = {
      {"C:\\acc.dat", 0, 0, 0},   {"C:\\ACC.DAT", 6, 0, 0},      {"C:\\missing", 0, -1, ENOENT},
      {"C:\\acc.dat", 3, -1, EINVAL}, {"C:\\", 4, 0, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row, because a successful call need not reset the errno left by an earlier
    // one.
    errno = 0;
    EXPECT_EQ(_access(c.path, c.mode), c.result) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
  }
  SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(_access(path.c_str(), 2), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_access(path.c_str(), 4), 0);

  char name[MAX_PATH];
  // The short name is the path itself. The call returns its length without the terminator, and 0
  // for a missing file.
  EXPECT_EQ(GetShortPathName(path.c_str(), name, sizeof name), path.size());
  EXPECT_EQ(std::string(name), path);
  EXPECT_EQ(GetShortPathName("C:\\missing", name, sizeof name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  char drives[8];
  // The list is "C:\\", its terminator and one more that ends the list: 5 bytes. Success returns
  // 4, without the final terminator; a buffer too small gets the full 5.
  EXPECT_EQ(GetLogicalDriveStrings(sizeof drives, drives), 4u);
  // Compares by length, since a plain string comparison would stop at the first terminator and
  // miss the second.
  EXPECT_EQ(std::string(drives, 5), std::string("C:\\\0", 5));
  EXPECT_EQ(GetLogicalDriveStrings(2, drives), 5u);
}

TEST(FileTimes, AccessAndWriteTimesAreReadAndSetThroughTheHandle) {
  WriteWhole(InHome("times.dat"), "t");
  HANDLE file = Open(InHome("times.dat"), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 1 March 2020 12:00:00.5 UTC and a day later, in 100-ns ticks since 1601.
  const ULONGLONG written = 132273360005000000ull, accessed = written + 864000000000ull;
  FILETIME write{static_cast<DWORD>(written), static_cast<DWORD>(written >> 32)};
  FILETIME access{static_cast<DWORD>(accessed), static_cast<DWORD>(accessed >> 32)};
  ASSERT_TRUE(SetFileTime(file, nullptr, &access, &write));
  FILETIME c{}, a{}, w{};
  ASSERT_TRUE(GetFileTime(file, &c, &a, &w));
  EXPECT_EQ(w.dwLowDateTime, write.dwLowDateTime);
  EXPECT_EQ(w.dwHighDateTime, write.dwHighDateTime);
  EXPECT_EQ(a.dwLowDateTime, access.dwLowDateTime);
  // A null time leaves that time as it is.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &access));
  // The write time now equals the old access time, while the access time has not moved. The
  // creation time is not wanted here, so its pointer may be null.
  ASSERT_TRUE(GetFileTime(file, nullptr, &a, &w));
  EXPECT_EQ(w.dwLowDateTime, access.dwLowDateTime);
  EXPECT_EQ(a.dwLowDateTime, access.dwLowDateTime);
  CloseHandle(file);
  HANDLE reading = Open(InHome("times.dat"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  // Setting times needs write access, which this handle lacks.
  EXPECT_FALSE(SetFileTime(reading, nullptr, nullptr, &write));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(reading);
  EXPECT_FALSE(GetFileTime(nullptr, &c, &a, &w));
}

// Each call replaces the whole set of attributes rather than adding to it, and
// FILE_ATTRIBUTE_NORMAL is read back when none is left.
TEST(FileNames, TheHiddenAttributeIsKeptBesideReadOnly) {
  const std::string path = InHome("hidden.dat");
  WriteWhole(path, "x");
  // The rows share one file, so each starts from the attributes the row before left. The last one
  // clears read-only, without which the deletion at the end would be refused.
  const struct {
    DWORD set;
    DWORD read;
  } cases[] = {
      {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},  // unhidden while read-only
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetFileAttributes(path.c_str(), c.set)) << c.set;
    EXPECT_EQ(GetFileAttributes(path.c_str()), c.read) << c.set;
  }
  EXPECT_TRUE(DeleteFile(path.c_str()));
}
