// The user name: the account's, copied whole or the size needed reported.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "platform/base/LastError.h"
#include "platform/base/UserName.h"
#include "platform/base/WinError.h"

TEST(UserName, IsTheAccountsNameWithTheSizeNeededForSmallBuffers) {
  const std::string account = getpwuid(geteuid())->pw_name;
  char buffer[255] = {};
  DWORD size = sizeof buffer;
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(std::string(buffer), account);
  // On success the size counts the terminator too: a name of four characters gives 5.
  EXPECT_EQ(size, account.size() + 1);

  // One byte has room for the terminator alone, so any non-empty name is refused. The x shows
  // whether the buffer was touched, and the size still reports what is needed.
  char small[1] = {'x'};
  size = 1;
  EXPECT_FALSE(GetUserNameA(small, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, account.size() + 1);
  EXPECT_EQ(small[0], 'x') << "nothing is written into a buffer that is too small";

  EXPECT_FALSE(GetUserNameA(buffer, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
