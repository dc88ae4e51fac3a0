/*
 * Checks that environment variables are set, found, expanded and removed as Windows does it, with
 * names compared without regard to case. The variables belong to the whole process, so values set
 * in one test stay for later ones unless removed. The computer name is a special case that falls
 * back to the host name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/base/Environment.h"
#include "platform/base/LastError.h"

namespace {

// The returned size counts the terminator, so one is taken off to get the text. The expansion must
// fit the 256 bytes.
std::string Expand(const char* text) {
  char buffer[256];
  DWORD needed = ExpandEnvironmentStrings(text, buffer, sizeof buffer);
  return needed ? std::string(buffer, needed - 1) : "<failed>";
}

}  // namespace

TEST(Environment, VariablesAreFoundWithoutRegardToCase) {
  ASSERT_TRUE(SetEnvironmentVariable("YrelDataPath", "C:\\Data"));
  char value[16];
  EXPECT_EQ(GetEnvironmentVariable("YRELDATAPATH", value, sizeof value), 7u);
  EXPECT_STREQ(value, "C:\\Data");
  char tiny[4];
  // The value has 7 characters; a buffer too small gets the size with the terminator, 8.
  EXPECT_EQ(GetEnvironmentVariable("yreldatapath", tiny, sizeof tiny), 8u);
  // Setting through another case replaces the one variable.
  ASSERT_TRUE(SetEnvironmentVariable("YRELDATAPATH", "D"));
  EXPECT_EQ(GetEnvironmentVariable("YrelDataPath", value, sizeof value), 1u);
  // A null value removes the variable, whereas an empty one, as in the expansion test, keeps it
  // set.
  ASSERT_TRUE(SetEnvironmentVariable("yreldatapath", nullptr));
  EXPECT_EQ(GetEnvironmentVariable("YrelDataPath", value, sizeof value), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
}

TEST(Environment, ExpansionReplacesSetNamesAndKeepsTheRest) {
  ASSERT_TRUE(SetEnvironmentVariable("YrelRoot", "C:\\Yrel"));
  ASSERT_TRUE(SetEnvironmentVariable("YrelEmpty", ""));
  struct Case {
    const char* text;
    const char* expanded;
  };
  // A name that is not set stays with its percent signs. In "100% sure %YrelRoot%" the text
  // between the first two signs names nothing, so the second sign must still be able to open
  // YrelRoot.
  const Case cases[] = {
      {"%YrelRoot%\\bin", "C:\\Yrel\\bin"},
      {"%yrelroot%%YRELROOT%", "C:\\YrelC:\\Yrel"},
      {"%DatabasePath%\\x.mdb", "%DatabasePath%\\x.mdb"},
      {"100% sure %YrelRoot%", "100% sure C:\\Yrel"},
      {"[%YrelEmpty%]", "[]"},
      {"%%", "%%"},
      {"50%", "50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
  char small[4];
  EXPECT_EQ(ExpandEnvironmentStrings("%YrelRoot%", small, sizeof small), 8u);
}

TEST(Environment, TheComputerNameIsTheHostNameUnlessTheEnvironmentSetsIt) {
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  // An override inherited from the environment would hide the host name, so it is removed first.
  SetEnvironmentVariable("COMPUTERNAME", nullptr);
  char value[256] = {};
  EXPECT_EQ(GetEnvironmentVariable("ComputerName", value, sizeof value), std::string(host).size());
  EXPECT_STREQ(value, host);
  ASSERT_TRUE(SetEnvironmentVariable("COMPUTERNAME", "WORKSTATION7"));
  EXPECT_EQ(GetEnvironmentVariable("COMPUTERNAME", value, sizeof value), 12u);
  EXPECT_STREQ(value, "WORKSTATION7");
  SetEnvironmentVariable("COMPUTERNAME", nullptr);
}
