#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "platform/base/LastError.h"

TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD seenByOther = 1;
  std::thread([&] { seenByOther = GetLastError(); SetLastError(ERROR_DISK_FULL); }).join();
  EXPECT_EQ(seenByOther, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(LastError, PosixErrorsMapToWin32Codes) {
  struct Case { int posix; DWORD win32; } cases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {ENOSPC, ERROR_DISK_FULL},
      {EEXIST, ERROR_ALREADY_EXISTS}, {EINVAL, ERROR_INVALID_PARAMETER}};
  for (const Case& c : cases) EXPECT_EQ(yrel::platform::ErrorFromErrno(c.posix), c.win32) << c.posix;
}
