/*
 * Checks how packed databases are expanded to files, from named resources and from blocks in
 * memory. A block is a size followed by LZW codes, and the tests build good and damaged ones to
 * show that a target file is written or replaced only if the whole content comes out. Each test
 * works in a folder named after itself.
 */
#include "dataserver/databases/PackedDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/formats/LzwCodec.h"
#include "platform/base/FileApi.h"
#include "platform/testing/TestHome.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the unpacked size as four bytes, lowest first, and the LZW codes behind it: 100000 is
// 0x186A0 and becomes A0 86 01 00. The buffer starts with ample room for the codes and is cut to
// the length actually used.
std::vector<uint8_t> Packed(const std::string& bytes) {
  std::vector<uint8_t> block(4 + 2 * bytes.size() + 64);
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(size >> (8 * i));
  CLzwEncoderTables tables;
  EXPECT_TRUE(tables.Prepare());
  const size_t codes = LzwEncode(tables, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), block.data() + 4,
                                 block.size() - 4);
  EXPECT_GT(codes, 0u);
  block.resize(4 + codes);
  return block;
}

class PackedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(yrel::testing::TestHome()) / "packed" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is removed but not created, so a test that writes a file without creating it also
    // checks that missing folders are made.
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(PackedDatabaseTest, AResourceIsExpandedIntoANewFolder) {
  const fs::path path = folder / "GUIDED" / "Fluor.mdb";
  ASSERT_TRUE(WriteDatabaseFromResource(nullptr, "good", path.c_str()));
  EXPECT_EQ(Contents(path), "A");
}

TEST_F(PackedDatabaseTest, BadResourcesWriteNoFile) {
  const fs::path path = folder / "dye.mdb";
  for (const char* name : {"SHORT", "broken", "missing"}) {
    EXPECT_FALSE(WriteDatabaseFromResource(nullptr, name, path.c_str())) << name;
    EXPECT_FALSE(fs::exists(path)) << name;
  }
}

TEST_F(PackedDatabaseTest, ABlockReplacesAFileOnlyWhenItExpandsWhole) {
  const fs::path path = folder / "db.mdb";
  std::string bytes(100000, '\0');
  // Since 7 and 251 have no common factor, each run of 251 bytes holds every value from 0 to 250
  // once. The repetition gives the encoder something to pack, and a shifted or lost byte shows in
  // the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) % 251);
  const std::vector<uint8_t> block = Packed(bytes);
  ASSERT_TRUE(WriteDatabaseFromBlock(block.data(), block.size(), path.c_str()));
  EXPECT_EQ(Contents(path), bytes);

  // A cut stream or a wrong size keeps the good file.
  std::vector<uint8_t> cut(block.begin(), block.begin() + block.size() / 2);
  EXPECT_FALSE(WriteDatabaseFromBlock(cut.data(), cut.size(), path.c_str()));
  std::vector<uint8_t> wrongSize = block;
  // Flips the lowest bit of the size: A0 becomes A1, so the block promises 100001 bytes while its
  // codes yield 100000.
  wrongSize[0] ^= 1;
  EXPECT_FALSE(WriteDatabaseFromBlock(wrongSize.data(), wrongSize.size(), path.c_str()));
  EXPECT_EQ(Contents(path), bytes);
  // No partly written neighbour may remain after the failed attempts.
  EXPECT_FALSE(fs::exists(path.string() + ".new"));
}

TEST_F(PackedDatabaseTest, EveryShippedDatabaseExpandsWithItsTables) {
  struct Case {
    std::string resource;
    const char* table;
    const char* column;
  };
  std::vector<Case> cases = {{"FluorescenceDatabase", "Fluorescence", "Emission 2 to"},
                             {"DyeDatabase", "Folders", "Path"},
                             {"EmptyUserDatabase", "Recordings", "Thumbnail"}};
  // Ten guided mode databases, numbered 0 to 9, join the three named ones.
  for (int number = 0; number <= 9; ++number)
    cases.push_back({"GuidedModeDatabase" + std::to_string(number), "Recordings", "Thumbnail"});
  for (const Case& c : cases) {
    const fs::path path = folder / (c.resource + ".mdb");
    ASSERT_TRUE(WriteDatabaseFromResource(nullptr, c.resource.c_str(), path.c_str())) << c.resource;
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.OpenForReading(path.c_str(), TRUE)) << c.resource;
    EXPECT_TRUE(access.TableExists(c.table)) << c.resource;
    // Selecting one named column fails if the table lacks it, so this checks the layout and not
    // just that the file opens.
    EXPECT_TRUE(access.OpenRecordset(("SELECT [" + std::string(c.column) + "] FROM [" + c.table + "]").c_str()))
        << c.resource;
  }
}

TEST_F(PackedDatabaseTest, AnExistingFileKeepsItsContentsAndIsMadeWritable) {
  const fs::path path = folder / "kept.mdb";
  fs::create_directories(folder);
  for (bool readOnly : {false, true}) {
    { std::ofstream(path) << "mine"; }
    // Takes the write permission away after the stream's own block has closed the file. The call
    // below must give it back without touching the contents.
    if (readOnly) fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(ProvideDatabaseFile(path.c_str(), "good")) << readOnly;
    EXPECT_EQ(Contents(path), "mine") << readOnly;
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << readOnly;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write) << readOnly;
  }
  // With the file gone, the same call has to create it from the resource, whose content is the
  // single letter A.
  fs::remove(path);
  EXPECT_TRUE(ProvideDatabaseFile(path.c_str(), "good"));
  EXPECT_EQ(Contents(path), "A");
}

}  // namespace
