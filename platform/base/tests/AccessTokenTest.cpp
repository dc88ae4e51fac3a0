/*
 * Checks token group queries and SID comparison by looking for the Administrators SID in the
 * process token. Most of the table-driven work goes through one helper, which asks for the size,
 * fetches the block and walks it. An override object swaps in a made-up group list for one case at
 * a time, while the root test reads the groups of the real process. The remaining tests cover the
 * absent thread token and refused arguments.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "platform/base/AccessToken.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace {

using yrel::platform::TokenGroup;

// Holds the replaced group list for one scope. The destructor passes nullopt, so a later test does
// not inherit this list.
struct TokenGroupsOverride {
  explicit TokenGroupsOverride(std::vector<TokenGroup> groups) { yrel::platform::SetTokenGroupsForTesting(groups); }
  ~TokenGroupsOverride() { yrel::platform::SetTokenGroupsForTesting(std::nullopt); }
};

// Reads the token's groups the two-call way and tells whether the
// Administrators SID is among the enabled ones.
bool TokenHasEnabledAdministrators() {
  HANDLE token = nullptr;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD size = 0;
  // With no buffer the call has to fail, yet it still stores the needed byte count in size, which
  // the block below is allocated from.
  EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> block(size);
  EXPECT_TRUE(GetTokenInformation(token, TokenGroups, block.data(), size, &size));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID admins = nullptr;
  EXPECT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                       0, &admins));
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(block.data());
  bool found = false;
  for (DWORD i = 0; i < groups->GroupCount; ++i)
    if ((groups->Groups[i].Attributes & SE_GROUP_ENABLED) && IsValidSid(groups->Groups[i].Sid) &&
        EqualSid(groups->Groups[i].Sid, admins))
      found = true;
  FreeSid(admins);
  EXPECT_TRUE(CloseHandle(token));
  return found;
}

TEST(AccessToken, TheGroupListIsReadAtTheSizeTheTokenAsksFor) {
  struct Case {
    const char* name;
    // A group is an authority, its subauthorities and optional attributes. Cases that leave the
    // attributes out count as enabled; the disabled case passes SE_GROUP_MANDATORY alone, without
    // the enabled bit.
    std::vector<TokenGroup> groups;
    bool admin;
  } cases[] = {
      {"no groups", {}, false},
      {"administrators alone", {{5, {32, 544}}}, true},
      {"users only", {{5, {32, 545}}, {5, {21, 1000}}}, false},
      {"administrators after twenty others", {}, true},
      {"administrators disabled", {{5, {32, 544}, SE_GROUP_MANDATORY}}, false},
      {"another authority", {{1, {32, 544}}}, false},
      {"a longer SID with the same start", {{5, {32, 544, 1}}}, false},
  };
  // Index 3 ties this loop to the table's order. The Administrators SID is added last, so it is
  // found only if the whole, longer list is returned.
  for (int i = 0; i < 21; ++i) cases[3].groups.push_back({5, {21, static_cast<DWORD>(100 + i)}});
  cases[3].groups.push_back({5, {32, 544}});
  for (const Case& c : cases) {
    TokenGroupsOverride override(c.groups);
    EXPECT_EQ(TokenHasEnabledAdministrators(), c.admin) << c.name;
  }
}

TEST(AccessToken, TheProcessTokenCountsRootAsAdministrator) {
  // Only a root run can make this claim; under other users the groups depend on the account.
  if (geteuid() == 0) {
    EXPECT_TRUE(TokenHasEnabledAdministrators());
  }
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD size = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  EXPECT_GT(size, 0u);  // the effective group at least
  CloseHandle(token);
}

TEST(AccessToken, ThreadsHaveNoTokenOfTheirOwn) {
  // Starts as a non-null value so that the check below proves the failed call cleared it.
  HANDLE token = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenThreadToken(nullptr, TOKEN_QUERY, TRUE, &token));
  EXPECT_EQ(token, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
}

TEST(AccessToken, BadHandlesAndSidsAreRefused) {
  DWORD size = 0;
  BYTE block[64];
  EXPECT_FALSE(GetTokenInformation(nullptr, TokenGroups, block, sizeof(block), &size));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID sid = nullptr;
  // A SID with no subauthorities is refused, so there is nothing to free here.
  EXPECT_FALSE(AllocateAndInitializeSid(&nt, 0, 0, 0, 0, 0, 0, 0, 0, 0, &sid));
  EXPECT_FALSE(IsValidSid(nullptr));
  // Two null SIDs do not count as equal, even though the pointers match.
  EXPECT_FALSE(EqualSid(nullptr, nullptr));
}

}  // namespace
