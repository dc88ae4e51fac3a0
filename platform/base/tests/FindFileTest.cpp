#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Directory.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

using yrel::platform::MatchesWildcard;

TEST(FindFile, WildcardsMatchWholeNamesIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*", "anything.txt", true},         {"*.*", "no_dot", true},
      {"*.tif", "Image.TIF", true},        {"*.tif", "image.tiff", false},
      {"*.tif", "tif", false},             {"PH?.POS", "ph1.pos", true},
      {"PH?.POS", "ph12.pos", false},      {"PH*.POS", "PH12.POS", true},
      {"a*b*c", "aXbYbZc", true},          {"a*b*c", "aXbYbZ", false},
      {"Guided.mdb", "GUIDED.MDB", true},  {"Guided.mdb", "Guided.mdbx", false},
      {"µm*", "µM_scale", true},           {"µm*", "um_scale", false}, {"?", "µ", true},
      {"*.lsm", ".lsm", true},             {"", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
  }
}

TEST(FindFile, FindsMatchingEntriesInOrderThenReportsNoMoreFiles) {
  ASSERT_TRUE(CreateDirectory("C:\\Scan", nullptr));
  for (const char* name : {"C:\\Scan\\b.LSM", "C:\\Scan\\A.lsm", "C:\\Scan\\c.txt"}) {
    CloseHandle(CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  }
  ASSERT_TRUE(CreateDirectory("C:\\Scan\\sub.lsm", nullptr));
  WIN32_FIND_DATA data{};
  HANDLE search = FindFirstFile("c:\\scan\\*.LSM", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<std::string> found = {data.cFileName};
  std::vector<DWORD> attributes = {data.dwFileAttributes};
  while (FindNextFile(search, &data)) {
    found.push_back(data.cFileName);
    attributes.push_back(data.dwFileAttributes);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(search));
  EXPECT_EQ(found, (std::vector<std::string>{"A.lsm", "b.LSM", "sub.lsm"}));
  EXPECT_EQ(attributes, (std::vector<DWORD>{FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_DIRECTORY}));

  // "." and ".." are found in a folder below the drive's root.
  search = FindFirstFile("C:\\Scan\\*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, ".");
  FindClose(search);

  EXPECT_EQ(FindFirstFile("C:\\Scan\\*.pic", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile("C:\\Nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(FindClose(search));
}

TEST(FindFile, ReportsTheHiddenAttributeAFileWasCreatedWith) {
  ASSERT_TRUE(CreateDirectory("C:\\Marked", nullptr));
  const struct {
    const char* name;
    DWORD created;
    DWORD found;
  } cases[] = {
      {"C:\\Marked\\a.dat", FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
      {"C:\\Marked\\b.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {"C:\\Marked\\c.dat", FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
  };
  for (const auto& c : cases) {
    HANDLE file = CreateFile(c.name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, c.created, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name;
    CloseHandle(file);
    EXPECT_EQ(GetFileAttributes(c.name), c.found) << c.name;
  }
  WIN32_FIND_DATA data{};
  HANDLE search = FindFirstFile("C:\\Marked\\*.dat", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<DWORD> found = {data.dwFileAttributes};
  while (FindNextFile(search, &data)) found.push_back(data.dwFileAttributes);
  FindClose(search);
  EXPECT_EQ(found, (std::vector<DWORD>{cases[0].found, cases[1].found, cases[2].found}));
  for (const auto& c : cases) {
    SetFileAttributes(c.name, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFile(c.name)) << c.name;
  }
  EXPECT_TRUE(RemoveDirectory("C:\\Marked"));
}
