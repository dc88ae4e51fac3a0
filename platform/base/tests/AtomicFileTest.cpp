/*
 * Exercises WriteFileAtomically against real folders under the program folder: a successful
 * replacement, failures that must leave the old state alone, and the permission bits of the
 * result. Each test works in a subfolder of its own, so leftovers of one do not disturb another's
 * checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/ProgramFolder.h"

namespace {

using yrel::platform::ProgramFolder;
using yrel::platform::WriteFileAtomically;

// Reads in binary so that every byte counts; a file that cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AtomicFile, ReplacesTheTargetWholeAndLeavesNothingBeside) {
  const std::string folder = ProgramFolder() + "/atomic";
  std::filesystem::create_directories(folder);
  const std::string target = folder + "/file.bin";
  std::ofstream(target) << "old contents";
  // The length is passed because the embedded zero would otherwise end the string after "new": 3 +
  // 1 + 5 = 9 bytes.
  const std::string bytes("new\0bytes", 9);
  ASSERT_TRUE(WriteFileAtomically(target, bytes));
  EXPECT_EQ(Contents(target), bytes);
  // A single entry in the folder means that no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(AtomicFile, AFailedReplaceKeepsThePreviousFile) {
  const std::string folder = ProgramFolder() + "/atomic-fail";
  std::filesystem::create_directories(folder + "/target");  // a folder cannot be written over
  std::ofstream(folder + "/target/inside") << "kept";
  EXPECT_FALSE(WriteFileAtomically(folder + "/target", std::string("x")));
  EXPECT_EQ(Contents(folder + "/target/inside"), "kept");
  EXPECT_FALSE(std::filesystem::exists(folder + "/target.part"));
  EXPECT_FALSE(WriteFileAtomically(folder + "/missing/file", std::string("x")));
}

// The replaced file keeps the old one's permission bits, and a new one gets
// what the umask leaves, however the temporary was made.
TEST(AtomicFile, TheReplacementKeepsTheOldModeOrTakesTheUmasks) {
  const std::string folder = ProgramFolder() + "/atomic-mode";
  std::filesystem::create_directories(folder);
  const struct {
    int oldMode;  // -1: no file before
    mode_t mask;
    int expected;
  } cases[] = {{-1, 022, 0644}, {-1, 077, 0600}, {-1, 002, 0664}, {0640, 022, 0640}, {0664, 077, 0664}, {0600, 0, 0600}};
  // The umask belongs to the whole process, so the earlier value is kept and put back after the
  // loop.
  const mode_t before = umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldMode) + " " + std::to_string(c.mask));
    const std::string target = folder + "/file.cfg";
    std::filesystem::remove(target);
    if (c.oldMode >= 0) {
      std::ofstream(target) << "old";
      // Set explicitly, since the mode at creation is filtered by whatever umask the previous case
      // left.
      chmod(target.c_str(), static_cast<mode_t>(c.oldMode));
    }
    umask(c.mask);
    ASSERT_TRUE(WriteFileAtomically(target, std::string("new")));
    struct stat info {};
    ASSERT_EQ(0, stat(target.c_str(), &info));
    // Drops the file type bits. With no old file, mask 077 turns 0666 into 0600; an old 0664 stays
    // 0664 under the same mask.
    EXPECT_EQ(c.expected, static_cast<int>(info.st_mode & 07777));
  }
  umask(before);
}

}  // namespace
