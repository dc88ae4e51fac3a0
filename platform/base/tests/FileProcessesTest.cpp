// Share modes and named mappings seen from a second process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/testing/TestChild.h"

using yrel::testing::RunTestChild;
using yrel::testing::TestChildArgument;

namespace {

const char kFile[] = "C:\\held by parent.dat";
const char kMapping[] = "C:/TEMP/kqv1.tmp";  // as mapping names are made from paths
constexpr size_t kMappingSize = 3 * 65536;

}  // namespace

// Child: what a second process may do with the file the parent holds.
TEST(FileProcessesChild, OpensTheHeldFile) {
  YREL_TEST_CHILD_ONLY();
  const bool expectRefusal = TestChildArgument() == "refused";
  HANDLE reader = CreateFile(kFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (expectRefusal) {
    ASSERT_EQ(reader, INVALID_HANDLE_VALUE);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    ASSERT_FALSE(DeleteFile(kFile));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  } else {
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    char text[8] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(reader, text, sizeof text, &got, nullptr));
    ASSERT_EQ(std::string(text, got), "parent");
    CloseHandle(reader);
  }
}

TEST(FileProcesses, AnOpenThatSharesNothingRefusesOtherProcessesUntilItCloses) {
  HANDLE file = CreateFile(kFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "parent", 6, &done, nullptr));
  EXPECT_EQ(RunTestChild("FileProcessesChild.OpensTheHeldFile", "refused"), 0);
  CloseHandle(file);
  EXPECT_EQ(RunTestChild("FileProcessesChild.OpensTheHeldFile", "allowed"), 0);
}

// Child: finds the parent's mapping by name, checks its pattern and answers.
TEST(FileProcessesChild, UsesTheNamedMapping) {
  YREL_TEST_CHILD_ONLY();
  if (TestChildArgument() == "gone") {
    ASSERT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, kMapping), nullptr);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    return;
  }
  HANDLE mapping = TestChildArgument() == "open"
                       ? OpenFileMapping(FILE_MAP_WRITE, FALSE, kMapping)
                       : CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kMapping);
  ASSERT_NE(mapping, nullptr);
  if (TestChildArgument() == "create") {
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  }
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 65536, 0));
  ASSERT_NE(view, nullptr);  // the parent's size holds, not the 4096 asked for here
  for (size_t i = 0; i < 2 * 65536; ++i) ASSERT_EQ(view[i], static_cast<unsigned char>((i + 65536) % 251));
  memcpy(view + 100, "child", 5);
  ASSERT_TRUE(UnmapViewOfFile(view));
  CloseHandle(mapping);
}

TEST(FileProcesses, ANamedMappingIsTheSameMemoryInAnotherProcess) {
  for (bool fileBacked : {false, true}) {
    SCOPED_TRACE(fileBacked ? "file-backed" : "anonymous");
    HANDLE file = INVALID_HANDLE_VALUE;
    if (fileBacked) {
      file = CreateFile("C:\\backing.tmp", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
    }
    HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, kMappingSize, kMapping);
    ASSERT_NE(mapping, nullptr);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    if (fileBacked) CloseHandle(file);  // the mapping keeps it open
    auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    for (size_t i = 0; i < kMappingSize; ++i) view[i] = static_cast<unsigned char>(i % 251);
    EXPECT_EQ(RunTestChild("FileProcessesChild.UsesTheNamedMapping", "open"), 0);
    EXPECT_EQ(memcmp(view + 65536 + 100, "child", 5), 0);
    memset(view + 65536 + 100, 0, 5);
    for (int i = 0; i < 5; ++i) view[65536 + 100 + i] = static_cast<unsigned char>((65536 + 100 + i) % 251);
    EXPECT_EQ(RunTestChild("FileProcessesChild.UsesTheNamedMapping", "create"), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_EQ(RunTestChild("FileProcessesChild.UsesTheNamedMapping", "gone"), 0);
  }
  EXPECT_EQ(GetFileAttributes("C:\\backing.tmp"), INVALID_FILE_ATTRIBUTES);
}
