#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemInfo.h"

namespace {

HANDLE NewFile(const char* path, DWORD size, DWORD flags = 0) {
  HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, flags, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  std::string bytes(size, 'f');
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), size, &done, nullptr));
  return file;
}

LONGLONG SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  return size.QuadPart;
}

}  // namespace

TEST(FileMapping, TheAllocationGranularityIs64K) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_EQ(info.dwAllocationGranularity, 65536u);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
}

TEST(FileMapping, ViewsAreCheckedAgainstGranularityAccessAndSize) {
  HANDLE file = NewFile("C:\\view.dat", 3 * 65536);
  HANDLE readOnly = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(readOnly, nullptr);
  struct Case {
    DWORD access, offset;
    SIZE_T bytes;
    DWORD error;  // ERROR_SUCCESS: maps
  };
  const Case cases[] = {
      {FILE_MAP_READ, 0, 0, ERROR_SUCCESS},
      {FILE_MAP_READ, 65536, 65536, ERROR_SUCCESS},
      {FILE_MAP_READ, 4096, 10, ERROR_MAPPED_ALIGNMENT},
      {FILE_MAP_WRITE, 0, 10, ERROR_ACCESS_DENIED},
      {FILE_MAP_READ, 2 * 65536, 65537, ERROR_ACCESS_DENIED},
      {FILE_MAP_READ, 3 * 65536, 1, ERROR_ACCESS_DENIED},
      {FILE_MAP_COPY, 0, 10, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    void* view = MapViewOfFile(readOnly, c.access, 0, c.offset, c.bytes);
    EXPECT_EQ(view != nullptr, c.error == ERROR_SUCCESS);
    if (view) {
      EXPECT_TRUE(UnmapViewOfFile(view));
    } else {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  EXPECT_FALSE(UnmapViewOfFile(&file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  CloseHandle(readOnly);
  CloseHandle(file);
}

TEST(FileMapping, AReadWriteMappingLargerThanTheFileExtendsIt) {
  HANDLE file = NewFile("C:\\grow.dat", 100);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 210, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(SizeOf(file), 210);
  // While mapped the file is not cut shorter.
  SetFilePointer(file, 50, nullptr, FILE_BEGIN);
  EXPECT_FALSE(SetEndOfFile(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  CloseHandle(mapping);
  EXPECT_TRUE(SetEndOfFile(file));
  // Read-only mappings, and mappings of empty files, cannot do that.
  HANDLE empty = NewFile("C:\\empty.dat", 0);
  EXPECT_EQ(CreateFileMapping(empty, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  EXPECT_EQ(CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 4096, nullptr), nullptr);
  CloseHandle(empty);
  CloseHandle(file);
}

TEST(FileMapping, AViewOutlivesItsHandlesAndItsWritesReachTheFile) {
  HANDLE file = NewFile("C:\\late.tmp", 2 * 65536, FILE_FLAG_DELETE_ON_CLOSE);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 65536, 0));
  ASSERT_NE(view, nullptr);
  HANDLE reader = CreateFile("C:\\late.tmp", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(mapping);
  CloseHandle(file);
  memcpy(view + 7, "mapped", 6);
  EXPECT_TRUE(FlushViewOfFile(view + 7, 6));
  char text[6] = {};
  DWORD got = 0;
  OVERLAPPED at{};
  at.Offset = 65536 + 7;
  ASSERT_TRUE(ReadFile(reader, text, 6, &got, &at));
  EXPECT_EQ(std::string(text, got), "mapped");
  CloseHandle(reader);
  EXPECT_NE(GetFileAttributes("C:\\late.tmp"), INVALID_FILE_ATTRIBUTES);  // the view still holds it
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_EQ(GetFileAttributes("C:\\late.tmp"), INVALID_FILE_ATTRIBUTES);
}

TEST(FileMapping, ViewsBeyondFourGigabytesUseTheHighOffset) {
  HANDLE file = CreateFile("C:\\huge.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const ULONGLONG size = (5ull << 30);  // sparse
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                     static_cast<DWORD>(size), nullptr);
  ASSERT_NE(mapping, nullptr);
  const ULONGLONG offset = (4ull << 30) + 65536;
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 1, 65536, 65536));
  ASSERT_NE(view, nullptr);
  memcpy(view + 3, "far", 3);
  ASSERT_TRUE(UnmapViewOfFile(view));
  char text[3] = {};
  DWORD got = 0;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset + 3);
  at.OffsetHigh = static_cast<DWORD>((offset + 3) >> 32);
  ASSERT_TRUE(ReadFile(file, text, 3, &got, &at));
  EXPECT_EQ(std::string(text, got), "far");
  CloseHandle(mapping);
  CloseHandle(file);
}

TEST(FileMapping, TwoViewsOfOneMappingShareTheirBytes) {
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2 * 65536, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  auto* second = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 0));
  ASSERT_TRUE(whole && second);
  whole[65536 + 5] = 'x';
  EXPECT_EQ(second[5], 'x');
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  UnmapViewOfFile(whole);
  UnmapViewOfFile(second);
  CloseHandle(mapping);
}
