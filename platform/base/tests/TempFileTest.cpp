/*
 * Follows temporary files from the folder and the name to their removal, either at close or by a
 * list of deletions put off until a restart. Restarts are simulated: RunPendingDeletions takes a
 * boot id, so passing a different text from CurrentBootId plays the part of a later boot. The
 * tests create real files in the program folder and judge the outcome by whether a path still has
 * attributes. The last test also reads the list itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"
#include "platform/base/PendingDeletions.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/TempFile.h"

using namespace yrel::platform;

TEST(TempFile, TheTemporaryFolderIsTheProgramFoldersTemp) {
  char path[MAX_PATH];
  DWORD length = GetTempPath(sizeof path, path);
  // The returned length leaves out the NUL, and the path ends in a slash, so a file name can be
  // appended directly.
  EXPECT_EQ(std::string(path, length), ProgramFolder() + "/TEMP/");
  EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_DIRECTORY);
  char tiny[4];
  // When the buffer is too small the result is the size needed, with the NUL, hence one more than
  // the length above.
  EXPECT_EQ(GetTempPath(sizeof tiny, tiny), length + 1);
}

TEST(TempFile, NamesArePrefixedUniqueAndTakenOnDisk) {
  char folder[MAX_PATH];
  GetTempPath(sizeof folder, folder);
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char name[MAX_PATH];
    // With number 0 the function picks a number itself and creates the file, which reserves the
    // name. Just the first three letters of the prefix are used.
    UINT number = GetTempFileName(folder, "kqvextra", 0, name);
    ASSERT_NE(number, 0u);
    std::string text = name;
    char expected[16];
    snprintf(expected, sizeof expected, "kqv%X.tmp", number);
    EXPECT_EQ(text, std::string(folder) + expected);
    EXPECT_EQ(GetFileAttributes(name), FILE_ATTRIBUTE_NORMAL);
    names.insert(text);
  }
  EXPECT_EQ(names.size(), 20u);
  char formed[MAX_PATH];
  // A given number only forms the name, and no file is created. It appears as uppercase hex, and
  // the missing separator after the folder is added.
  EXPECT_EQ(GetTempFileName("C:\\TEMP", "ab", 0x1A2B, formed), 0x1A2Bu);
  EXPECT_STREQ(formed, "C:\\TEMP\\ab1A2B.tmp");
  EXPECT_EQ(GetFileAttributes(formed), INVALID_FILE_ATTRIBUTES);
  // Here a file would have to be created, so a folder that doesn't exist is an error.
  EXPECT_EQ(GetTempFileName("C:\\no such folder", "kqv", 0, formed), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST(TempFile, ADeleteOnCloseTemporaryFileVanishesWhenClosed) {
  char folder[MAX_PATH], name[MAX_PATH];
  GetTempPath(sizeof folder, folder);
  ASSERT_NE(GetTempFileName(folder, "kqv", 0, name), 0u);
  // GetTempFileName has already created the file, so CREATE_ALWAYS is needed; a mode that demands
  // a new file would fail.
  HANDLE file = CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFile(name));  // opened without FILE_SHARE_DELETE
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(file);
  EXPECT_EQ(GetFileAttributes(name), INVALID_FILE_ATTRIBUTES);
}

TEST(TempFile, FilesListedForDeletionGoAfterARestartUnlessStillOpen) {
  const std::string left = ProgramFolder() + "/left.tmp", held = ProgramFolder() + "/held.tmp";
  for (const std::string& path : {left, held}) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    // A null target asks for deletion instead of a move. The file stays until a run with a
    // different boot id.
    ASSERT_TRUE(MoveFileEx(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  }
  RunPendingDeletions(CurrentBootId());  // the same boot: nothing goes
  EXPECT_NE(GetFileAttributes(left.c_str()), INVALID_FILE_ATTRIBUTES);
  // Opened without FILE_SHARE_DELETE, so the next run can't remove this file.
  HANDLE holder = CreateFile(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  RunPendingDeletions("a later boot");
  EXPECT_EQ(GetFileAttributes(left.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributes(held.c_str()), INVALID_FILE_ATTRIBUTES);
  CloseHandle(holder);
  // Succeeds because the failed attempt kept the entry on the list; had it been dropped, the file
  // would stay for good.
  RunPendingDeletions("a later boot");
  EXPECT_EQ(GetFileAttributes(held.c_str()), INVALID_FILE_ATTRIBUTES);
  // A file that is already gone can't be listed.
  EXPECT_FALSE(MoveFileEx(left.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
}

// Temporary files closed and deleted in the same boot leave no entry behind:
// the list a process reads at its first temporary file stays short.
TEST(TempFile, TheListDropsFilesThatAreAlreadyGone) {
  DWORD error = ERROR_SUCCESS;
  const std::string list = SharedObjectFolder(&error) + "/pending-deletions";
  ASSERT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
  // Reads the list afresh on each call. A line matches if it ends in the path and has something
  // before it, so the check doesn't depend on what precedes the path.
  auto listed = [&](const std::string& path) {
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
      if (line.size() > path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) return true;
    return false;
  };
  const std::string gone = ProgramFolder() + "/gone.tmp", kept = ProgramFolder() + "/kept.tmp";
  for (const std::string& path : {gone, kept}) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(MoveFileEx(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  }
  ASSERT_TRUE(DeleteFile(gone.c_str()));
  // The boot is the same, so no file is deleted, but the entry whose file has gone is dropped.
  RunPendingDeletions(CurrentBootId());
  EXPECT_FALSE(listed(gone));
  EXPECT_TRUE(listed(kept)) << "a file still there waits for the restart";
  EXPECT_NE(GetFileAttributes(kept.c_str()), INVALID_FILE_ATTRIBUTES);
  RunPendingDeletions("a later boot");
  EXPECT_EQ(GetFileAttributes(kept.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(listed(kept));
}
