/*
 * Maps named and temporary files into memory and checks which bytes the returned pointer covers,
 * how far a file grows, and whether it is still there after closing. Sizes and existence are read
 * back through separate Win32 calls rather than from the mapping object. The two mapping classes
 * differ in how they fail: CTempFileMapping shows a message unless told to be silent, while
 * CMappedFile leaves the error in the registry.
 */
#include "dataserver/foundation/TempFileMapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MappedFile.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

using yrel::platform::TakeUiCalls;

namespace {

// Byte i holds the low eight bits of i, so the first mapped byte tells at which offset a range
// starts. A failed ASSERT leaves only this function, and the calling test goes on.
void MakeFile(const char* path, size_t bytes) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::string data(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>(i);
  DWORD written = 0;
  WriteFile(file, data.data(), static_cast<DWORD>(bytes), &written, nullptr);
  CloseHandle(file);
}

// Gives 0 for a file that cannot be opened as well as for an empty one; Exists tells them apart.
// Sharing for reading and writing lets it open a file that another handle still has open for
// writing.
ULONGLONG SizeOf(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  CloseHandle(file);
  return static_cast<ULONGLONG>(size.QuadPart);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

struct RangeCase {
  uint64_t offset;
  uint64_t size;
  uint64_t length;    // of the range
  uint64_t fileSize;  // after opening for writing
};

class NamedBlockTest : public ReportingTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(NamedBlockTest, RangeRunsToTheEndAndIsAtLeastTheSize) {
  yrel::testing::RemovedAtEnd removed{"C:\\named.bin"};
  MakeFile("C:\\named.bin", 100);
  CTempFileMapping block;
  auto* data = static_cast<unsigned char*>(
      block.Open("C:\\named.bin", TRUE, TRUE, FALSE, FALSE, GetParam().offset, GetParam().size, FALSE));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(block.GetLength(), GetParam().length);
  // Windows maps views only from multiples of the allocation granularity, so offsets such as 40
  // and 33 need an adjusted pointer. Past byte 100 there is no original content to compare.
  if (GetParam().offset < 100) EXPECT_EQ(data[0], static_cast<unsigned char>(GetParam().offset));
  EXPECT_TRUE(block.Contains(data, GetParam().length));
  EXPECT_FALSE(block.Contains(data, GetParam().length + 1));
  // The byte before the range is outside, even where the underlying view has to begin earlier.
  EXPECT_FALSE(block.Contains(data - 1, 1));
  block.Close();
  EXPECT_EQ(SizeOf("C:\\named.bin"), GetParam().fileSize);
  EXPECT_TRUE(Exists("C:\\named.bin"));
  EXPECT_TRUE(TakeUiCalls().empty());
}

// Offset 40 leaves 100 - 40 = 60 bytes, more than the 10 asked for, so the range is 60 and the
// file stays at 100. From 33, 80 bytes need 33 + 80 = 113, so the file grows. Offset 200 starts
// past the end and grows it to 210, and size 0 means everything up to the end.
INSTANTIATE_TEST_SUITE_P(Ranges, NamedBlockTest,
                         ::testing::Values(RangeCase{40, 10, 60, 100}, RangeCase{200, 10, 10, 210},
                                           RangeCase{0, 0, 100, 100}, RangeCase{33, 80, 80, 113}));

TEST_F(ReportingTest, TemporaryBlockLivesInTheProgramsTempFolderUntilClosed) {
  CTempFileMapping block;
  auto* data = static_cast<char*>(block.Open(nullptr, TRUE, TRUE, FALSE, FALSE, 0, 10 << 20, FALSE));
  ASSERT_NE(data, nullptr);
  // Copied before Close, which clears the path in the block.
  std::string path(block.GetPath());
  EXPECT_EQ(path.rfind("C:\\TEMP\\kqv", 0), 0u) << path;
  // Touching the last of the 10 MiB shows that the whole range is backed by the file.
  data[(10 << 20) - 1] = 'z';
  EXPECT_TRUE(Exists(path.c_str()));
  block.Close();
  EXPECT_FALSE(Exists(path.c_str()));
  EXPECT_TRUE(block.GetPath().IsEmpty());
}

TEST_F(ReportingTest, MissingFileIsReportedUnlessSilent) {
  CTempFileMapping block;
  EXPECT_EQ(block.Open("C:\\absent.bin", TRUE, FALSE, FALSE, FALSE, 0, 0, TRUE), nullptr);
  EXPECT_TRUE(TakeUiCalls().empty());
  EXPECT_EQ(block.Open("C:\\absent.bin", TRUE, FALSE, FALSE, FALSE, 0, 0, FALSE), nullptr);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The message consists of the path, the operation that failed and the system's own text, which
  // brings the final line break.
  EXPECT_EQ(calls[0].text, "C:\\absent.bin\nCan not open file.\nThe system cannot find the file specified.\r\n");
}

TEST_F(ReportingTest, CloseAndDeleteRemovesANamedFile) {
  yrel::testing::RemovedAtEnd removed{"C:\\gone.bin"};  // should the test fail
  MakeFile("C:\\gone.bin", 10);
  CTempFileMapping block;
  ASSERT_NE(block.Open("C:\\gone.bin", TRUE, FALSE, FALSE, FALSE, 0, 0, FALSE), nullptr);
  // Close alone keeps a named file, so deleting one has to be asked for.
  block.CloseAndDelete();
  EXPECT_FALSE(Exists("C:\\gone.bin"));
}

TEST_F(ReportingTest, OffsetsBeyondFourGigabytesAreKept) {
  CTempFileMapping block;
  // The offset needs more than 32 bits, and the 64-bit 5 keeps the shift from overflowing an int.
  const uint64_t offset = (uint64_t{5} << 30) + 12345;  // a sparse file
  yrel::testing::RemovedAtEnd removed{"C:\\big.bin"};  // should the test fail
  auto* data = static_cast<char*>(block.Open("C:\\big.bin", TRUE, TRUE, FALSE, TRUE, offset, 16, FALSE));
  ASSERT_NE(data, nullptr);
  // Four bytes include the terminator, which the string comparison after reopening depends on.
  std::memcpy(data, "far", 4);
  block.Close();
  EXPECT_EQ(SizeOf("C:\\big.bin"), offset + 16);
  // Size 0 from this offset maps the 16 bytes left up to the end of the file.
  ASSERT_NE(block.Open("C:\\big.bin", TRUE, FALSE, FALSE, FALSE, offset, 0, FALSE), nullptr);
  EXPECT_STREQ(static_cast<const char*>(block.GetData()), "far");
  block.CloseAndDelete();
}

TEST_F(ReportingTest, MappedFileRecordsInsteadOfReporting) {
  CMappedFile file;
  // The parameter list has no silent flag, since nothing is shown to the user in any case.
  EXPECT_EQ(file.Open("C:\\absent.bin", TRUE, FALSE, FALSE, FALSE, 0, 0), nullptr);
  EXPECT_TRUE(TakeUiCalls().empty());
  EXPECT_EQ(GetRecordedError(), static_cast<HRESULT>(0x8010000E));
  ClearRecordedError();
  auto* data = static_cast<char*>(file.Open(nullptr, TRUE, TRUE, FALSE, FALSE, 0, 4096));
  ASSERT_NE(data, nullptr);
  std::string path(file.GetPath());
  EXPECT_NE(path.find("TEMP\\kqv"), std::string::npos) << path;
  file.Close();
  EXPECT_FALSE(Exists(path.c_str()));
}
