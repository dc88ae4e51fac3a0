#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hardware/core/SystemInfo.h"

using yrel::hardware::CSystemInfo;

namespace {

// A record of text columns only.
class TextRecord : public yrel::hardware::DeviceRecord {
 public:
  explicit TextRecord(std::map<std::string, std::string> columns) : columns_(std::move(columns)) {}
  bool ColumnExists(const char* column) const override { return columns_.count(column) != 0; }
  bool ReadText(const char* column, std::string& value) const override {
    auto it = columns_.find(column);
    if (it == columns_.end()) return false;
    value = it->second;
    return true;
  }
  bool ReadDouble(const char*, double&) const override { return false; }
  bool ReadInt(const char*, long&) const override { return false; }
  bool ReadBool(const char*, bool&) const override { return false; }

 private:
  std::map<std::string, std::string> columns_;
};

TEST(SystemInfo, VersionNamesCompareAsNumbers) {
  struct Case {
    const char* name;
    int major, minor;
    bool above28;
  } cases[] = {
      {"2.81", 2, 81, true}, {"2.8", 2, 8, false},  {"2.10", 2, 10, true}, {"3", 3, 0, true},
      {"2.7", 2, 7, false},  {"2.81.5", 2, 81, true}, {"abc", -1, 0, false}, {"", -1, 0, false},
      {"2.x", -1, 0, false},
  };
  for (const auto& c : cases) {
    CSystemInfo info;
    info.Read(TextRecord(std::map<std::string, std::string>{{"Version Name", c.name}}));
    EXPECT_EQ(info.DatabaseVersion(), std::make_pair(c.major, c.minor)) << c.name;
    EXPECT_EQ(info.DatabaseVersionAbove(2, 8), c.above28) << c.name;
  }
}

TEST(SystemInfo, UnitTestsFollowTheIdentities) {
  struct Case {
    const char* scanUnit;
    const char* fcsUnit;
    const char* version;
    bool kqv, fcs, combi, side, zov;
  } cases[] = {
      {"KQV7 ZOV", "none", "S2.81", true, false, false, true, true},
      {"NONE", "FCS2", "2.81", false, true, false, false, false},
      {"KQV7", "FCS2", "2.81", true, true, true, false, false},
      {"", "", "s", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    CSystemInfo info;
    info.Read(TextRecord(std::map<std::string, std::string>{
        {"ID Scan Unit", c.scanUnit}, {"ID FCS Unit", c.fcsUnit}, {"Version Name", c.version}}));
    EXPECT_EQ(info.IsKQV(), c.kqv) << c.scanUnit;
    EXPECT_EQ(info.IsFCS(), c.fcs) << c.fcsUnit;
    EXPECT_EQ(info.IsCombi(), c.combi);
    EXPECT_EQ(info.IsSidePort(), c.side);
    EXPECT_EQ(info.IsZOV(), c.zov);
  }
}

TEST(SystemInfo, AMissingRecordGivesNothingPresent) {
  CSystemInfo info;
  info.Read(TextRecord(std::map<std::string, std::string>{}));
  EXPECT_FALSE(info.IsKQV());
  EXPECT_FALSE(info.IsFCS());
  EXPECT_EQ(info.Channels(), 0);
  EXPECT_EQ(info.DatabaseVersion().first, -1);
}

}  // namespace
