#include <gtest/gtest.h>

#include "configtool/tools/IsAdmin.h"
#include "platform/base/AccessToken.h"

namespace {

using yrel::platform::TokenGroup;

TEST(IsAdministrator, OnlyAnEnabledAdministratorsGroupCounts) {
  struct Case {
    const char* name;
    std::vector<TokenGroup> groups;
    bool admin;
  } cases[] = {
      {"no groups at all", {}, false},
      {"administrators", {{5, {21, 1000}}, {5, {32, 544}}}, true},
      {"users", {{5, {32, 545}}}, false},
      {"administrators present but disabled", {{5, {32, 544}, SE_GROUP_MANDATORY}}, false},
  };
  for (const Case& c : cases) {
    yrel::platform::SetTokenGroupsForTesting(c.groups);
    EXPECT_EQ(yrel::setarn::mIsAdmin::IsAdministrator(), c.admin) << c.name;
  }
  std::vector<TokenGroup> many;
  for (DWORD gid = 0; gid < 24; ++gid) many.push_back({5, {21, gid}});
  many.push_back({5, {32, 544}});
  yrel::platform::SetTokenGroupsForTesting(many);
  EXPECT_TRUE(yrel::setarn::mIsAdmin::IsAdministrator());
  yrel::platform::SetTokenGroupsForTesting(std::nullopt);
}

}  // namespace
