#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/ProgramFolder.h"

namespace {

using yrel::platform::ProgramFolder;
using yrel::platform::WriteFileAtomically;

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
  const std::string bytes("new\0bytes", 9);
  ASSERT_TRUE(WriteFileAtomically(target, bytes));
  EXPECT_EQ(Contents(target), bytes);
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

}  // namespace
