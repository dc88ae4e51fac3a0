// Palette files of both forms, their size rules and entries, the atomic
// save, and the built-in palettes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/PaletteFile.h"
#include "platform/base/LastError.h"
#include "platform/testing/TestHome.h"

namespace {

// The result of mkdir is ignored because the folder may already be there from another test; the
// tests share it and keep apart by file name.
std::string Folder() {
  const std::string folder = yrel::testing::TestHome() + "/PALETTE";
  mkdir(folder.c_str(), 0755);
  return folder;
}
// The unnamed stream closes at the end of the statement, so the bytes are written out before the
// caller opens the file. Opening for output also empties a longer earlier file.
void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::vector<BYTE> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// A current-form file: name, then red, green and blue entries from `entry`.
template <class F>
std::vector<BYTE> CurrentForm(const std::string& name, F entry) {
  // The constructor takes a pointer range, the 41 bytes of the header. With the 4 length bytes and
  // the zero after the name, 46 bytes plus the name come before the first entry.
  std::vector<BYTE> b(CPaletteFile::kHeader, CPaletteFile::kHeader + 41);
  const uint32_t length = static_cast<uint32_t>(name.size());
  // The length is copied in memory order, low byte first on a little-endian machine, and does not
  // count the closing zero.
  b.insert(b.end(), reinterpret_cast<const BYTE*>(&length), reinterpret_cast<const BYTE*>(&length) + 4);
  b.insert(b.end(), name.begin(), name.end());
  b.push_back(0);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 4096; ++i) {
      const WORD v = entry(c, i);
      b.push_back(static_cast<BYTE>(v & 0xFF));
      b.push_back(static_cast<BYTE>(v >> 8));
    }
  return b;
}

class PaletteFileTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // Three channels match the red, green and blue tables of a palette file. The object is given
    // up through DropUse in TearDown, not deleted.
    tables = new CChannelLookupTables;
    tables->SetChannelCount(3);
  }
  void TearDown() override {
    tables->DropUse();
    ReportingTest::TearDown();
  }
  std::vector<int> Table8(int channel) {
    BYTE t[256];
    tables->GetTable8(channel, t, 0);
    return {t, t + 256};
  }
  CChannelLookupTables* tables = nullptr;
};

TEST_F(PaletteFileTest, BothFormsLoadAndDamagedFilesAreRefused) {
  const std::string folder = Folder();
  auto identity = [](int, int i) { return static_cast<WORD>(i); };
  std::vector<BYTE> older(768);
  // Three runs of 256 bytes, each 0 at entry 0 and falling after it: entry 1 is 254, entry 255 is
  // 0.
  for (int i = 0; i < 768; ++i) older[i] = static_cast<BYTE>(i % 256 == 0 ? 0 : 255 - i % 256);
  std::vector<BYTE> highEntry = CurrentForm("x", identity);
  // Offset 46 + 1 skips the front part with its one-letter name, 2 * 8192 the red and green
  // tables, and 2 * 77 the blue entries before number 77. The value is one above 4095, the last
  // index of a 4096-entry table, and this single entry is enough to have the file refused.
  highEntry[46 + 1 + 2 * 8192 + 2 * 77] = 0x00, highEntry[46 + 1 + 2 * 8192 + 2 * 77 + 1] = 0x10;  // 4096
  std::vector<BYTE> tooShort = CurrentForm("ab", identity);
  // One byte short of the full size, 24623 instead of 24624, is refused, while the 10 extra bytes
  // added below are accepted.
  tooShort.pop_back();
  std::vector<BYTE> trailing = CurrentForm("trail", [](int c, int i) { return static_cast<WORD>(c == 1 ? 4095 - i : i); });
  trailing.insert(trailing.end(), 10, 0xEE);
  const struct {
    const char* file;
    std::vector<BYTE> bytes;
    bool loads;
    const char* name;
  } cases[] = {
      {"plain.lut", CurrentForm("", identity), true, ""},
      {"named.lut", CurrentForm("Fire", identity), true, "Fire"},
      {"trailing.lut", trailing, true, "trail"},
      {"Old Palette.lut", older, true, "Old Palette"},
      {"high.lut", highEntry, false, nullptr},
      {"short.lut", tooShort, false, nullptr},
      {"small.lut", std::vector<BYTE>(700, 1), false, nullptr},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/" + c.file;
    WriteBytes(path, c.bytes);
    CPaletteFile file;
    EXPECT_EQ(file.Open(path.c_str()), c.loads) << c.file;
    EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << c.file << ": opening is silent";
    ASSERT_TRUE(file.SetPath(path.c_str()));
    // Undoes what the case before loaded, so that a refused file is seen to leave the tables
    // alone.
    tables->ResetLevels();
    EXPECT_EQ(file.Load(tables, false), c.loads) << c.file;
    const auto calls = yrel::platform::TakeUiCalls();
    if (!c.loads) {
      ASSERT_EQ(calls.size(), 1u) << c.file;
      EXPECT_NE(calls[0].text.find("is not a valid KQV color palette file."), std::string::npos) << calls[0].text;
      EXPECT_EQ(Table8(0), Table8(2)) << c.file << ": the tables stay identities";
      continue;
    }
    EXPECT_TRUE(calls.empty()) << c.file;
    EXPECT_STREQ(file.GetName(), c.name) << c.file;
  }
  // The loaded tables: the trailing file's green is falling, the older form's tables are its bytes.
  CPaletteFile trail;
  trail.SetPath((folder + "/trailing.lut").c_str());
  ASSERT_TRUE(trail.Load(tables, true));
  EXPECT_EQ(Table8(1)[0], 255);
  EXPECT_EQ(Table8(0)[200], 200);
  CPaletteFile old;
  old.SetPath((folder + "/Old Palette.lut").c_str());
  ASSERT_TRUE(old.Load(tables, true));
  // Blue starts at byte 512 of the older file, so its entry 1 is byte 513: 255 - 513 % 256 = 254.
  EXPECT_EQ(Table8(2)[1], 254);
  CPaletteFile missing;
  EXPECT_FALSE(missing.Load(tables, false));
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u) << "no path";
  // A file that is not there: the path, the text and the system's reason.
  SetLastError(0);
  CPaletteFile absent;
  const std::string absentPath = folder + "/absent.lut";
  absent.SetPath(absentPath.c_str());
  EXPECT_FALSE(absent.Load(tables, false));
  const auto absentCalls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(absentCalls.size(), 1u);
  EXPECT_EQ(absentCalls[0].text, absentPath + "\nCan not open file.\nThe system cannot find the file specified.\r\n");
}

TEST_F(PaletteFileTest, SaveWritesTheCurrentFormAtomicallyAndReadsBack) {
  const std::string path = Folder() + "/saved.lut";
  // A changed contrast keeps the saved tables from being plain identities. Channel -1 has to reach
  // all three alike, because the expected file below repeats channel 1's table for every colour.
  tables->SetContrast(-1, 0.75);
  CPaletteFile file;
  file.SetPath(path.c_str());
  file.SetName("Steep");
  ASSERT_TRUE(file.Save(tables));
  const std::vector<BYTE> bytes = ReadBytes(path);
  // 41 header + 4 length + 5 name + 1 zero + 3 * 4096 * 2 entry bytes = 24627.
  ASSERT_EQ(bytes.size(), 24622u + 5) << "exactly 24622 + L bytes";
  WORD want[4096];
  tables->GetTable16(1, want, 0);
  const auto expected = CurrentForm("Steep", [&](int, int i) { return want[i]; });
  EXPECT_EQ(bytes, expected);

  // A longer previous file is replaced whole.
  std::vector<BYTE> longer = bytes;
  longer.resize(40000, 0xAB);
  WriteBytes(path, longer);
  ASSERT_TRUE(file.Save(tables));
  // The size has to show this, not a load: a file with stale bytes at its end would still load.
  EXPECT_EQ(ReadBytes(path).size(), bytes.size());

  auto* read = new CChannelLookupTables;
  read->SetChannelCount(3);
  CPaletteFile again;
  again.SetPath(path.c_str());
  ASSERT_TRUE(again.Load(read, false));
  EXPECT_STREQ(again.GetName(), "Steep");
  BYTE a[256], b[256];
  for (int c = 0; c < 3; ++c) {
    tables->GetTable8(c, a, 0), read->GetTable8(c, b, 0);
    EXPECT_EQ(std::memcmp(a, b, 256), 0) << "channel " << c;
  }
  read->DropUse();

  // A file that cannot be opened for writing is reported as such.
  CPaletteFile nowhere;
  const std::string nowherePath = yrel::testing::TestHome() + "/no such folder/x.lut";
  nowhere.SetPath(nowherePath.c_str());
  EXPECT_FALSE(nowhere.Save(tables));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // A missing folder gives the system's text for a path, where a missing file in an existing
  // folder gives the text for a file.
  EXPECT_EQ(calls[0].text, nowherePath + "\nCan not open file.\nThe system cannot find the path specified.\r\n");
  EXPECT_FALSE(CPaletteFile().Save(tables));
}

TEST(PalettePresetTest, TheBuiltInPalettesHaveTheirValues) {
  BYTE r[256], g[256], b[256];
  BuildPresetPalette(0, r, g, b);
  EXPECT_EQ(std::vector<int>({r[0], g[0], b[0]}), std::vector<int>({0, 0, 255}));
  EXPECT_EQ(std::vector<int>({r[255], g[255], b[255]}), std::vector<int>({255, 0, 0}));
  EXPECT_EQ(std::vector<int>({r[100], g[100], b[100]}), std::vector<int>({100, 100, 100}));
  BuildPresetPalette(1, r, g, b);
  // Red climbs up to entry 102, green up to 204 and blue up to 255. The first two gain 255 / 102 =
  // 2.5 an entry, so entry 1 rounds up to 3 and entry 2 is 5; blue gains 255 / 51 = 5.
  const struct {
    int i, red, green, blue;
  } glow[] = {{0, 0, 0, 0}, {1, 3, 0, 0}, {2, 5, 0, 0}, {102, 255, 0, 0}, {103, 255, 3, 0},
              {104, 255, 5, 0}, {204, 255, 255, 0}, {205, 255, 255, 5}, {255, 255, 255, 255}};
  for (const auto& e : glow) {
    EXPECT_EQ(r[e.i], e.red) << e.i;
    EXPECT_EQ(g[e.i], e.green) << e.i;
    EXPECT_EQ(b[e.i], e.blue) << e.i;
  }
  BuildPresetPalette(2, r, g, b);
  EXPECT_EQ(std::vector<int>({r[0], g[0], b[0]}), std::vector<int>({0, 0, 175}));
  EXPECT_EQ(std::vector<int>({r[16], g[16], b[16]}), std::vector<int>({0, 0, 215}));
  EXPECT_EQ(std::vector<int>({r[255], g[255], b[255]}), std::vector<int>({177, 0, 0}));

  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(3);
  ASSERT_EQ(SetRainbowPalette(tables), 1);
  BYTE t[256];
  tables->GetTable8(2, t, 0);
  EXPECT_EQ(t[16], 215) << "the preset reaches the adjustable curves";
  EXPECT_EQ(SetGlowScalePalette(nullptr), 0);
  tables->DropUse();
}

}  // namespace
