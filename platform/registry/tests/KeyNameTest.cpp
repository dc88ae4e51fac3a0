/*
 * Checks the two steps between a caller's text and a stored key: folding a name for comparison and
 * splitting a path into names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/registry/KeyName.h"

using yrel::platform::FoldKeyName;
using yrel::platform::SplitKeyPath;

TEST(KeyNames, FoldingMapsEachCaseToOneForm) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // ÷ and × lie 0x20 apart, as é and É do, so folding by a plain offset would wrongly join them.
  // The last two rows are not valid UTF-8 and must still fold to a stable result.
  const Case cases[] = {
      {"Software", "SOFTWARE", true},   {"µm", "µM", true},         {"Ÿ", "ÿ", true},
      {"Ĺ", "ĺ", true},                 {"Ž", "ž", true},           {"Ā", "ā", true},
      {"Σ", "ς", true},                 {"Ё", "ё", true},           {"a", "b", false},
      {"÷", "×", false},          {"ß", "SS", false},
      {"\xC0\x80", "\xC0\x80", true},   {"\xFF\xFE", "\xFF\xFE", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldKeyName(c.a) == FoldKeyName(c.b), c.same) << c.a << " / " << c.b;
  }
  EXPECT_EQ(FoldKeyName("ketra\\Database"), "KETRA\\DATABASE");
}

TEST(KeyNames, PathsSplitIntoNamesAndBadOnesAreRefused) {
  struct Case {
    const char* path;
    LONG error;
    std::vector<std::string> names;
  };
  // One trailing backslash is allowed, but an empty name before or between backslashes is not;
  // dots are ordinary names.
  const Case cases[] = {
      {nullptr, ERROR_SUCCESS, {}},
      {"", ERROR_SUCCESS, {}},
      {"One", ERROR_SUCCESS, {"One"}},
      {"Software\\Gorm Kvist Pelm GmbH\\Ketra\\", ERROR_SUCCESS, {"Software", "Gorm Kvist Pelm GmbH", "Ketra"}},
      {"..\\.", ERROR_SUCCESS, {"..", "."}},
      {"\\Root", ERROR_BAD_PATHNAME, {}},
      {"a\\\\b", ERROR_BAD_PATHNAME, {}},
      {"a\\\\", ERROR_BAD_PATHNAME, {}},
      {"\\", ERROR_BAD_PATHNAME, {}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that a successful split replaces old content, even for a null path.
    std::vector<std::string> names{"stale"};
    LONG error = SplitKeyPath(c.path, &names);
    EXPECT_EQ(error, c.error) << (c.path ? c.path : "(null)");
    if (error == ERROR_SUCCESS) {
      EXPECT_EQ(names, c.names) << c.path;
    }
  }
}
