// The filter parameter set: its profile values and its ".krn" kernel files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/operations/tests/OperationDialogSupport.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/ProgramFolder.h"

namespace {

// Each test gets an empty folder and an empty "Filter" profile section, so no value or file from
// another test can reach it. Write and Read work on raw bytes, which lets the tests compare line
// ends and the zero byte that ends a kernel file.
class FilterKernelFileTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // A null entry name deletes the whole section. CFilterParameters takes its start values from
    // there when constructed, so a mode saved by one test would otherwise show up in the next.
    AfxGetApp()->WriteProfileString("Filter", nullptr, nullptr);
    folder = yrel::platform::ProgramFolder() + "/KERNELTEST";
    // Clears what a run that ended before TearDown may have left; removing a folder that does not
    // exist is no error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    OperationDialogTest::TearDown();
  }
  std::string Write(const char* name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps "\r\n" and embedded zero bytes as given.
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
    return folder + "/" + name;
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  std::string folder;
};

TEST_F(FilterKernelFileTest, ProfileValuesReadWithTheirMappingAndRanges) {
  // Sizes are held to the odd numbers 3, 5 and 7: 6 reads as 5 and 4 as 3, while 9 and 1 stop at
  // the ends, 7 and 3. A stored mode of 7 is above the known ones and reads as kMedian, just as 3
  // does.
  struct Case {
    const char* mode;
    int expectedMode;
    const char* size;
    int expectedSize;
  } cases[] = {{"0", CFilterParameters::kUserDefined, "6", 5}, {"1", CFilterParameters::kLowpass, "9", 7},
               {"2", CFilterParameters::kSharpness, "1", 3},   {"3", CFilterParameters::kMedian, "4", 3},
               {"7", CFilterParameters::kMedian, "5", 5}};
  for (const Case& c : cases) {
    WriteProfileStringValue("Filter", "Mode", c.mode);
    WriteProfileStringValue("Filter", "KernelSizeX", c.size);
    // The constructor reads the profile, so the object has to be made after the two values are
    // written.
    CFilterParameters set;
    EXPECT_EQ(set.m_mode, c.expectedMode) << c.mode;
    EXPECT_EQ(set.m_sizeX, c.expectedSize) << c.size;
    EXPECT_EQ(set.m_sizeY, c.expectedSize);
  }
  CFilterParameters set;
  set.m_mode = CFilterParameters::kUserDefined;
  // m_user is a 7 x 7 grid stored row by row, so this is row 2, column 3, index 17.
  set.m_user[2 * 7 + 3] = -12;
  set.m_sharpnessDivisor = 9;
  ASSERT_TRUE(set.SaveToProfile());
  // The default of -1 differs from the expected 0, so an entry that was never written cannot pass
  // for kUserDefined.
  EXPECT_EQ(GetProfileLong("Filter", "Mode", -1, -9, 9), 0);
  CFilterParameters again;
  EXPECT_EQ(again.m_user[2 * 7 + 3], -12);
  EXPECT_EQ(again.m_sharpnessDivisor, 9);
  // A named kernel writes no mode.
  again.m_mode = CFilterParameters::kNamedKernel;
  // The first save left 0 here. Putting 2 in its place shows whether the second save touches the
  // entry at all.
  WriteProfileLong("Filter", "Mode", 2);
  again.SaveToProfile();
  EXPECT_EQ(GetProfileLong("Filter", "Mode", -1, -9, 9), 2);
}

TEST_F(FilterKernelFileTest, BuiltInKernelsAndTheSharpnessBonus) {
  CFilterParameters set;
  set.m_mode = CFilterParameters::kSharpness;
  set.m_sizeX = set.m_sizeY = 3;
  set.m_sharpnessDivisor = 2;
  // A smaller kernel sits in the middle of the 7 x 7 grid, so (3, 3) is the centre and a 3 x 3
  // kernel covers rows and columns 2 to 4. With -6 in all eight neighbours the sum around the
  // centre is -48, and the centre of 50 exceeds 48 by the divisor, 2.
  EXPECT_EQ(set.GetCoefficient(3, 3), 50);
  EXPECT_EQ(set.GetCoefficient(2, 2), -6);
  EXPECT_EQ(set.GetCoefficient(1, 1), 0);
  set.m_mode = CFilterParameters::kLowpass;
  set.m_sizeX = set.m_sizeY = 5;
  int sum = 0;
  // The sum runs over the whole grid and not just the inner 5 x 5 cells, so a stray coefficient in
  // the border would change it.
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) sum += set.GetCoefficient(r, c);
  EXPECT_EQ(sum, 90);
  set.m_mode = CFilterParameters::kMedian;
  EXPECT_EQ(set.GetCoefficient(3, 3), 0);
}

TEST_F(FilterKernelFileTest, AKernelFileRoundTripsAndIsWrittenAsTheFormatSays) {
  CFilterParameters set;
  set.m_name = "Edge";
  set.m_comment = "finds edges";
  set.m_sizeX = set.m_sizeY = 3;
  set.m_divisor = 4;
  set.m_factor = 2;
  set.m_offset = -7;
  set.m_subtract = 1;
  const int kernel[9] = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
  // Moves the 3 x 3 values to the middle of the grid. For i = 4 the index is (2 + 1) * 7 + 2 + 1 =
  // 24, which is row 3, column 3, so the 8 lands in the centre.
  for (int i = 0; i < 9; ++i) set.m_user[(2 + i / 3) * 7 + 2 + i % 3] = kernel[i];
  const std::string path = folder + "/edge.krn";
  ASSERT_TRUE(set.WriteKernelFile(path));
  // The keys differ from the member names: "div" holds m_divisor, "norm" m_factor and "abs"
  // m_subtract. The final zero byte is added as a counted string, because a plain literal would
  // end before it.
  const std::string expected = std::string("name        Edge\r\ncomment     finds edges\r\nxsize       3\r\nysize       3\r\n") +
                               "div         4\r\nnorm        2\r\noffset      -7\r\nabs         1\r\ncoefficients" +
                               "\r\n               -1    -1    -1 \r\n               -1     8    -1 " +
                               "\r\n               -1    -1    -1 \r\n" + std::string(1, '\0');
  EXPECT_EQ(Read(path), expected);
  CFilterParameters read;
  ASSERT_TRUE(read.ReadKernelFile(path, false));
  EXPECT_EQ(read.m_name, "Edge");
  EXPECT_EQ(read.m_comment, "finds edges");
  EXPECT_EQ(read.m_divisor, 4);
  EXPECT_EQ(read.m_factor, 2);
  EXPECT_EQ(read.m_offset, -7);
  EXPECT_EQ(read.m_subtract, 1);
  EXPECT_EQ(read.m_path, path);
  // All 49 cells are compared, not just the nine that were set, so a shifted kernel or leftovers
  // around it would be noticed.
  for (int i = 0; i < 49; ++i) EXPECT_EQ(read.m_user[i], set.m_user[i]) << i;
  EXPECT_TRUE(Shown().empty());
}

TEST_F(FilterKernelFileTest, BadKernelFilesAreRefusedOrClamped) {
  // size is m_sizeX after the read: 3 after a refusal, and also 3 for accepted kernels of 1 x 1
  // and 2 x 2. centre shows how far the coefficients got: in "too few numbers" the fifth value, 5,
  // is the middle of a 3 x 3 kernel, while "truncated rows" ends a row earlier and leaves 0. A
  // coefficient of 5000 is cut to 999, and text after a zero byte is ignored.
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
    int size;
    int centre;  // m_user at (3, 3)
  } cases[] = {
      {"sizes differ", "xsize 5\r\nysize 3\r\ncoefficients\r\n1 2 3\r\n", false, 3, 0},
      {"no sizes", "name x\r\ncoefficients\r\n1\r\n", false, 3, 0},
      {"no coefficients", "xsize 3\r\nysize 3\r\n", false, 3, 0},
      // Values read before the failure stay.
      {"too few numbers", "xsize 3\r\nysize 3\r\ncoefficients\r\n1 2 3\r\n4 5\r\n", false, 3, 5},
      {"truncated rows", "xsize 3\r\nysize 3\r\ncoefficients\r\n1 2 3\r\n", false, 3, 0},
      {"two by two", "xsize 2\r\nysize 2\r\ncoefficients\r\n 1 2\r\n 3 4\r\n", true, 3, 4},
      {"large values", "xsize 1\r\nysize 1\r\ndiv 2000\r\ncoefficients\r\n 5000\r\n", true, 3, 999},
      {"stops at zero", std::string("xsize 1\r\nysize 1\r\ncoefficients\r\n 6\r\n") + '\0' + "xsize 9", true, 3, 6},
  };
  for (const Case& c : cases) {
    const std::string path = Write("case.krn", c.text);
    CFilterParameters set;
    // No case expects 7, so a size the read left alone would be seen.
    set.m_sizeX = set.m_sizeY = 7;
    // Shown empties the list of messages as it returns them. This call drops older ones, so the
    // next holds just what this read reported.
    Shown();
    EXPECT_EQ(set.ReadKernelFile(path, false), c.accepted) << c.name;
    EXPECT_EQ(set.m_sizeX, c.size) << c.name;
    EXPECT_EQ(set.m_user[3 * 7 + 3], c.centre) << c.name;
    const auto shown = Shown();
    if (!c.accepted) {
      // Has to stop the test on failure, since the next check indexes the first element.
      ASSERT_EQ(shown.size(), 1u) << c.name;
      EXPECT_EQ(shown[0], "Can not interprete all informations in filter kernel file\n" + path + " ") << c.name;
    } else {
      EXPECT_TRUE(shown.empty()) << c.name;
    }
  }
  // The 2 x 2 kernel sits at rows and columns 2..3; "div" 2000 reads 1000.
  CFilterParameters two;
  two.ReadKernelFile(Write("two.krn", "xsize 2\r\nysize 2\r\ncoefficients\r\n 1 2\r\n 3 4\r\n"), true);
  EXPECT_EQ(two.m_user[2 * 7 + 2], 1);
  EXPECT_EQ(two.m_user[3 * 7 + 3], 4);
  // Row and column 4 belong to the 3 x 3 size the kernel is given but not to its 2 x 2 data, so
  // they hold zero.
  EXPECT_EQ(two.m_user[4 * 7 + 4], 0);
  CFilterParameters large;
  large.ReadKernelFile(Write("large.krn", "xsize 1\r\nysize 1\r\ndiv 2000\r\ncoefficients\r\n 5\r\n"), true);
  EXPECT_EQ(large.m_divisor, 1000);
  // A name on the last line without a line end is not taken.
  CFilterParameters unnamed;
  // The file is still accepted, because a name is optional; the sizes and the coefficients are
  // what a file must have.
  EXPECT_TRUE(unnamed.ReadKernelFile(Write("n.krn", "xsize 1\r\nysize 1\r\ncoefficients\r\n 5\r\nname last"), true));
  EXPECT_EQ(unnamed.m_name, "");
  // A missing file, silently and not.
  CFilterParameters missing;
  // The second argument suppresses the message but not the result, so callers still have to check
  // what is returned.
  EXPECT_FALSE(missing.ReadKernelFile(folder + "/none.krn", true));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(missing.ReadKernelFile(folder + "/none.krn", false));
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  // The message is built from the path, the failed step and the system's own error text, which
  // brings its own line end.
  EXPECT_EQ(shown[0], folder + "/none.krn\nCan not open file.\nThe system cannot find the file specified.\r\n");
  // A path that opens but cannot be read: a folder.
  std::filesystem::create_directories(folder + "/dir.krn");
  EXPECT_FALSE(missing.ReadKernelFile(folder + "/dir.krn", false));
  const auto unread = Shown();
  ASSERT_EQ(unread.size(), 1u);
  EXPECT_EQ(unread[0], folder + "/dir.krn\nUnable to read from filter kernel file.\nAccess is denied.\r\n");
  EXPECT_EQ(missing.m_sizeX, 3);
}

TEST_F(FilterKernelFileTest, TheCommentTakes99CharactersAndAbsIsClampedBeforeItCounts) {
  // The value is first limited to 0..1 and then taken as a flag. Testing for non-zero first would
  // turn -1 and -7 into 1 instead of 0.
  struct Case {
    const char* abs;
    int subtract;
  } cases[] = {{"-1", 0}, {"-7", 0}, {"0", 0}, {"1", 1}, {"5", 1}};
  const std::string comment(150, 'c');
  for (const Case& c : cases) {
    CFilterParameters set;
    // Starts at 1 so that the cases expecting 0 can pass only if the file's value was applied.
    set.m_subtract = 1;
    ASSERT_TRUE(set.ReadKernelFile(Write("abs.krn", "comment " + comment + "\r\nxsize 1\r\nysize 1\r\nabs " + c.abs +
                                                        "\r\ncoefficients\r\n 1\r\n"),
                                   true))
        << c.abs;
    EXPECT_EQ(set.m_subtract, c.subtract) << c.abs;
    EXPECT_EQ(set.m_comment, std::string(99, 'c')) << c.abs;
  }
}

TEST_F(FilterKernelFileTest, AKeyCountsOnlyAtTheStartOfALine) {
  // A search for the bare word would take the first match, such as "offset 55" inside the comment,
  // ahead of the real "offset -4" further down. Sizes or "coefficients" found only within another
  // key's text count as missing, and the file is refused.
  struct Case {
    const char* what;
    std::string text;
    bool accepted;
    int offset, divisor, centre;
    const char* comment;
  } cases[] = {
      {"a comment naming later keys", "name k\r\ncomment offset 55 div 9 xsize 5\r\nxsize 3\r\nysize 3\r\ndiv 2\r\n"
       "offset -4\r\ncoefficients\r\n 0 0 0\r\n 0 7 0\r\n 0 0 0\r\n", true, -4, 2, 7, "offset 55 div 9 xsize 5"},
      {"a key only inside a comment is missing", "comment with offset 12\r\nxsize 1\r\nysize 1\r\ncoefficients\r\n 3\r\n",
       true, 0, 1, 3, "with offset 12"},
      {"sizes only inside a name", "name xsize 3 ysize 3\r\ncoefficients\r\n 3\r\n", false, 0, 1, 0, ""},
      {"coefficients only inside a comment", "comment coefficients\r\nxsize 1\r\nysize 1\r\n 3\r\n", false, 0, 1, 0,
       "coefficients"},
  };
  for (const Case& c : cases) {
    CFilterParameters set;
    // These are the values expected where the file has no such key of its own, so an offset of 12
    // picked out of a comment would show as a difference.
    set.m_offset = 0, set.m_divisor = 1;
    EXPECT_EQ(set.ReadKernelFile(Write("keys.krn", c.text), true), c.accepted) << c.what;
    EXPECT_EQ(set.m_offset, c.offset) << c.what;
    EXPECT_EQ(set.m_divisor, c.divisor) << c.what;
    EXPECT_EQ(set.m_user[3 * 7 + 3], c.centre) << c.what;
    if (c.accepted) EXPECT_EQ(set.m_comment, c.comment) << c.what;
  }
}

TEST_F(FilterKernelFileTest, RewritingReplacesTheWholeFileAndAFailedWriteKeepsTheOldOne) {
  // If writing only covered the beginning of the old file, some of this filler could remain after
  // the kernel text.
  const std::string path = Write("long.krn", std::string(500, 'Q'));
  CFilterParameters set;
  set.m_name = "short";
  ASSERT_TRUE(set.WriteKernelFile(path));
  const std::string text = Read(path);
  EXPECT_EQ(text, set.KernelFileText());
  EXPECT_EQ(text.find('Q'), std::string::npos);
  // A folder that does not exist: reported, the size falls back to 3.
  set.m_sizeX = set.m_sizeY = 7;
  EXPECT_FALSE(set.WriteKernelFile(folder + "/missing/k.krn"));
  EXPECT_EQ(set.m_sizeX, 3);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], folder + "/missing/k.krn\nCan not open file.\nThe system cannot find the file specified.\r\n");
  // A file that opens but whose bytes cannot be written: the old file stays.
  std::filesystem::create_directories(path + ".part");
  // The failure before this set the size to 3, so it is changed again to make the second fallback
  // visible.
  set.m_sizeX = set.m_sizeY = 5;
  EXPECT_FALSE(set.WriteKernelFile(path));
  EXPECT_EQ(set.m_sizeX, 3);
  const auto unwritten = Shown();
  ASSERT_EQ(unwritten.size(), 1u);
  EXPECT_EQ(unwritten[0], path + "\nUnable to write to filter kernel file.\nAccess is denied.\r\n");
  EXPECT_EQ(Read(path), text);
  // A new file that cannot be written leaves nothing behind; silently.
  std::filesystem::create_directories(folder + "/new.krn.part");
  EXPECT_FALSE(set.WriteKernelFile(folder + "/new.krn", true));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(std::filesystem::exists(folder + "/new.krn"));
}

}  // namespace

namespace {

TEST_F(FilterKernelFileTest, MemoryRunningOutIsToldAndLeavesTheSizeAtThree) {
  // A valid 5 x 5 kernel, so the first refusal below can only come from the failed allocation; the
  // same file is accepted on the second try.
  const std::string path = Write("ok.krn", "xsize 5\r\nysize 5\r\ncoefficients\r\n1 1 1 1 1\r\n1 1 1 1 1\r\n"
                                           "1 1 1 1 1\r\n1 1 1 1 1\r\n1 1 1 1 1\r\n");
  CFilterParameters set;
  set.m_sizeX = set.m_sizeY = 7;
  Shown();
  // Arms a single failure at the place with this name. It is used up by the next read, which is
  // why the second read succeeds without any reset.
  yrel::platform::FailAllocations("FilterKernelFile", 1);
  EXPECT_FALSE(set.ReadKernelFile(path, false));
  EXPECT_EQ(set.m_sizeX, 3);
  EXPECT_EQ(Shown(), std::vector<std::string>{"System is low on memory."});
  EXPECT_TRUE(set.ReadKernelFile(path, false)) << "one failure only";
  EXPECT_EQ(set.m_sizeX, 5);
  // Armed again for the write. The size is 5 from the successful read, so the fall to 3 is visible
  // here too.
  yrel::platform::FailAllocations("FilterKernelFile", 1);
  EXPECT_FALSE(set.WriteKernelFile(folder + "/new.krn", true));
  EXPECT_EQ(set.m_sizeX, 3);
  EXPECT_TRUE(Shown().empty()) << "silently";
  EXPECT_FALSE(std::filesystem::exists(folder + "/new.krn"));
}

}  // namespace
