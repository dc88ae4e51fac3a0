/*
 * Tables of cases pin down three path helpers. A path is one or more non-empty names joined by
 * backslashes, at most 255 characters in all. Containment ignores letter case and counts whole
 * names only, so "ab" is not under "a". The list of parents runs from the top name down to the
 * path itself, which is its last entry.
 */
#include "dataserver/databases/dyedb/core/FolderPath.h"

#include <gtest/gtest.h>

namespace yrel::dyedb {
namespace {

TEST(FolderPath, AcceptsOnlyPathsWithoutEmptyNames) {
  struct Case {
    std::string path;
    bool valid;
  } cases[] = {
      {"Cyanines", true},        {"Cyanines\\Cy5", true}, {"a\\b\\c", true},
      {"", false},               {"\\Cyanines", false},   {"Cyanines\\", false},
      {"a\\\\b", false},         {"\\", false},           {std::string(255, 'x'), true},
      {std::string(256, 'x'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidFolderPath(c.path), c.valid) << c.path;
}

TEST(FolderPath, BelowMeansTheFolderOrAFolderUnderIt) {
  struct Case {
    const char* path;
    const char* folder;
    bool below;
  } cases[] = {
      {"a", "a", true},       {"A\\b", "a", true},   {"a\\b\\c", "a\\B", true},
      {"ab", "a", false},     {"a", "a\\b", false},  {"b\\a", "a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameOrBelow(c.path, c.folder), c.below) << c.path << " in " << c.folder;
}

TEST(FolderPath, ParentsComeTopFirst) {
  EXPECT_EQ(PathAndParents("a\\b\\c"), (std::vector<std::string>{"a", "a\\b", "a\\b\\c"}));
  EXPECT_EQ(PathAndParents("top"), (std::vector<std::string>{"top"}));
}

}  // namespace
}  // namespace yrel::dyedb
