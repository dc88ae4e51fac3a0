/*
 * Checks file mappings and their views: limits on offset, size and access, growth of the file,
 * lifetime, sharing and prefetching. The usual path is a file handle, a mapping made from it, then
 * one or more views. A view keeps what it needs alive after both handles are closed, so the order
 * of closing and unmapping is part of what is tested. Offsets of views must be multiples of 64K,
 * and tests read through a file handle to see what a view wrote.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemInfo.h"

namespace {

// Fills the file with 'f', so untouched bytes can be recognised later. The handle shares reading
// alone, its pointer is left at the end, and the caller must close it.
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
  // The file has 196608 bytes. A length of 0 maps to the end; 65537 bytes from 131072 go one byte
  // too far, and offset 196608 is already the end. Offset 4096 is a page boundary but no multiple
  // of 65536. A copy view is allowed on a read-only mapping because its writes stay private.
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
  // The address is valid memory but not a mapped view, and must be refused without unmapping
  // anything.
  EXPECT_FALSE(UnmapViewOfFile(&file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  CloseHandle(readOnly);
  CloseHandle(file);
}

TEST(FileMapping, AReadWriteMappingLargerThanTheFileExtendsIt) {
  HANDLE file = NewFile("C:\\grow.dat", 100);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 210, nullptr);
  ASSERT_NE(mapping, nullptr);
  // The length of 210 exceeds the file's 100 bytes, so creating the mapping already extends it,
  // before any view exists.
  EXPECT_EQ(SizeOf(file), 210);
  // While mapped the file is not cut shorter.
  SetFilePointer(file, 50, nullptr, FILE_BEGIN);
  EXPECT_FALSE(SetEndOfFile(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  CloseHandle(mapping);
  // The pointer still stands at 50, so once the mapping is gone the same call succeeds and cuts
  // the file to 50 bytes.
  EXPECT_TRUE(SetEndOfFile(file));
  // Read-only mappings, and mappings of empty files, cannot do that.
  HANDLE empty = NewFile("C:\\empty.dat", 0);
  EXPECT_EQ(CreateFileMapping(empty, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  // The file now has 50 bytes; a mapping of 4096 would need it to grow, which a read-only one may
  // not do.
  EXPECT_EQ(CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 4096, nullptr), nullptr);
  CloseHandle(empty);
  CloseHandle(file);
}

TEST(FileMapping, AViewOutlivesItsHandlesAndItsWritesReachTheFile) {
  HANDLE file = NewFile("C:\\late.tmp", 2 * 65536, FILE_FLAG_DELETE_ON_CLOSE);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  // Offset 65536 with length 0 gives the second half of the file.
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 65536, 0));
  ASSERT_NE(view, nullptr);
  // The first handle has write access and deletes on close, so the reader has to share both. It is
  // opened now because it will be the way to read the file after that handle is closed.
  HANDLE reader = CreateFile("C:\\late.tmp", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(mapping);
  CloseHandle(file);
  // Both handles are closed by now; the view alone has to carry the write to the file.
  memcpy(view + 7, "mapped", 6);
  EXPECT_TRUE(FlushViewOfFile(view + 7, 6));
  char text[6] = {};
  DWORD got = 0;
  OVERLAPPED at{};
  at.Offset = 65536 + 7;
  // Byte 7 of the view is byte 65536 + 7 of the file, as the view begins at 65536.
  ASSERT_TRUE(ReadFile(reader, text, 6, &got, &at));
  EXPECT_EQ(std::string(text, got), "mapped");
  CloseHandle(reader);
  EXPECT_NE(GetFileAttributes("C:\\late.tmp"), INVALID_FILE_ATTRIBUTES);  // the view still holds it
  // The view is the last holder, so unmapping it is what finally deletes the file.
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_EQ(GetFileAttributes("C:\\late.tmp"), INVALID_FILE_ATTRIBUTES);
}

TEST(FileMapping, ViewsBeyondFourGigabytesUseTheHighOffset) {
  HANDLE file = CreateFile("C:\\huge.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const ULONGLONG size = (5ull << 30);  // sparse
  // 5 GiB splits into a high half of 1 and a low half of 0x40000000. The new file is empty, so the
  // mapping also extends it.
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                     static_cast<DWORD>(size), nullptr);
  ASSERT_NE(mapping, nullptr);
  const ULONGLONG offset = (4ull << 30) + 65536;
  // High half 1 and low half 65536 make 4 GiB + 65536. If the high half were dropped, the view
  // would land at 65536 and the read below would not find the text.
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
  // INVALID_HANDLE_VALUE asks for memory without a file behind it.
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2 * 65536, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  auto* second = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 0));
  ASSERT_TRUE(whole && second);
  // The second view starts at 65536, so byte 65536 + 5 of the whole is its byte 5.
  whole[65536 + 5] = 'x';
  EXPECT_EQ(second[5], 'x');
  // Without a file there is no length to take over, so a size of 0 is refused.
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  UnmapViewOfFile(whole);
  UnmapViewOfFile(second);
  CloseHandle(mapping);
}

namespace FileMappingPrefetch {
namespace {

// Prefetching a view brings its pages in (writable shared ones in large
// units where the system has them); the view's bytes, its sharing with
// other views and the file, and its unmapping stay as they were.
TEST(FileMapping, PrefetchedViewsKeepTheirBytesTheirSharingAndUnmapWhole) {
  // 6303801 bytes, a multiple of neither 4096 nor 2 MiB, so the last page is partly filled and
  // whole large units cannot cover the file exactly.
  const DWORD size = (6u << 20) + 12345;
  HANDLE file = NewFile("C:\\prefetch.dat", size, FILE_FLAG_DELETE_ON_CLOSE);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  auto* reader = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  auto* copy = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 0));
  ASSERT_TRUE(whole && reader && copy);
  // Ordinary heap memory goes in beside the views, to show that a range outside any mapping is
  // accepted and left unchanged.
  std::string heap(100000, 'h');
  WIN32_MEMORY_RANGE_ENTRY ranges[] = {{whole, size}, {const_cast<char*>(reader), size}, {copy, size},
                                       {heap.data(), heap.size()}};
  ASSERT_TRUE(PrefetchVirtualMemory(GetCurrentProcess(), 4, ranges, 0));
  EXPECT_EQ(heap, std::string(100000, 'h'));

  size_t unchanged = 0;
  // Samples the first byte of each page; the rounded-up division gives 1540 pages, the partial
  // last one included.
  for (DWORD i = 0; i < size; i += 4096) unchanged += whole[i] == 'f' && reader[i] == 'f' && copy[i] == 'f';
  EXPECT_EQ(unchanged, (size + 4095) / 4096);
  // Letters repeat after 26 pages, so a page that ends up in its neighbour's place is noticed:
  // page 0 gives 'A', page 3 gives 'D'.
  auto mark = [](DWORD i) { return static_cast<char>('A' + (i / 4096) % 26); };
  for (DWORD i = 0; i < size; i += 4096) whole[i] = mark(i);
  whole[size - 1] = 'z';
  copy[0] = 'c';  // private to the copy
  size_t seen = 0;
  for (DWORD i = 0; i < size; i += 4096) seen += reader[i] == mark(i);
  EXPECT_EQ(seen, (size + 4095) / 4096);
  EXPECT_EQ(reader[size - 1], 'z');
  // The copy wrote 'c' at this place, and the reader must not see it.
  EXPECT_EQ(reader[0], 'A');
  ASSERT_TRUE(FlushViewOfFile(whole, 0));
  // Spread over the file: the start, the 2 MiB mark, one page past 4 MiB, and the last byte, which
  // holds 'z' instead of a page mark.
  for (DWORD at : {DWORD{0}, DWORD{2u << 20}, DWORD{4u << 20} + 4096, size - 1}) {
    char byte = 0;
    DWORD got = 0;
    OVERLAPPED where{};
    where.Offset = at;
    ASSERT_TRUE(ReadFile(file, &byte, 1, &got, &where));
    EXPECT_EQ(byte, at == size - 1 ? 'z' : mark(at)) << at;
  }

  // The view goes whole: nothing is left mapped in its range.
  ASSERT_TRUE(UnmapViewOfFile(whole));
  // MAP_FIXED_NOREPLACE fails if anything is still mapped in the range, so getting exactly this
  // address proves that all of it was released.
  void* free = mmap(whole, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  EXPECT_EQ(free, static_cast<void*>(whole)) << errno;
  // The probe must go as well, or it would keep the range occupied.
  if (free != MAP_FAILED) munmap(free, size);
  auto* again = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(again, nullptr);
  // A fresh view shows the marks, so the bytes outlived the view that wrote them.
  EXPECT_EQ(again[4096 * 3], mark(4096 * 3));
  UnmapViewOfFile(again);
  UnmapViewOfFile(reader);
  UnmapViewOfFile(copy);
  CloseHandle(mapping);
  CloseHandle(file);
}

}  // namespace
}  // namespace FileMappingPrefetch
