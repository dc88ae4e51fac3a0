/*
 * Feeds CSystemInfo with text records built in memory and checks what it derives from them:
 * version, units present, stand family, firmware texts and stand mismatches. Firmware queries go
 * to fake callbacks that count their calls, so a test can also show that no unit was asked. The
 * last tests read and write calibration offsets in a database file, which the fixture creates and
 * extends before its client attaches.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "hardware/core/DbThreadClient.h"
#include "hardware/core/SystemInfo.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/testing/TestHome.h"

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
  // The typed reads fail for whatever column is asked, even one that ColumnExists reports, so
  // numeric and boolean fields of the object under test get no value from this record.
  bool ReadDouble(const char*, double&) const override { return false; }
  bool ReadInt(const char*, long&) const override { return false; }
  bool ReadBool(const char*, bool&) const override { return false; }

 private:
  std::map<std::string, std::string> columns_;
};

// Major and minor compare as whole numbers: 2.10 is above 2.8, although it would be smaller as a
// decimal. A part that cannot be read spoils the pair, so "2.x" gives -1, 0. A third part is left
// out of DatabaseVersion but still counts in the comparison: "2.8.5" reports 2, 8 and is above
// 2.8, while "2.8.0" and "2.8.x" are not.
TEST(SystemInfo, VersionNamesCompareAsNumbers) {
  struct Case {
    const char* name;
    int major, minor;
    bool above28;
  } cases[] = {
      {"2.81", 2, 81, true}, {"2.8", 2, 8, false},  {"2.10", 2, 10, true}, {"3", 3, 0, true},
      {"2.7", 2, 7, false},  {"2.81.5", 2, 81, true}, {"abc", -1, 0, false}, {"", -1, 0, false},
      {"2.x", -1, 0, false}, {"2.8.5", 2, 8, true}, {"2.8.0", 2, 8, false}, {"2.8.x", 2, 8, false},
      {"-1.9", -1, 0, false},
  };
  for (const auto& c : cases) {
    CSystemInfo info;
    info.Read(TextRecord(std::map<std::string, std::string>{{"Version Name", c.name}}));
    EXPECT_EQ(info.DatabaseVersion(), std::make_pair(c.major, c.minor)) << c.name;
    EXPECT_EQ(info.DatabaseVersionAbove(2, 8), c.above28) << c.name;
  }
}

// An empty identity or "none" in either case means the unit is absent, and combi needs both units.
// The side port is expected for version "S2.81" but not for a lone lower-case "s"; ZOV is found
// inside the scan unit text.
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

// With no columns at all the version must be the unreadable one, major -1, and not 0, which could
// pass for a real number.
TEST(SystemInfo, AMissingRecordGivesNothingPresent) {
  CSystemInfo info;
  info.Read(TextRecord(std::map<std::string, std::string>{}));
  EXPECT_FALSE(info.IsKQV());
  EXPECT_FALSE(info.IsFCS());
  EXPECT_EQ(info.Channels(), 0);
  EXPECT_EQ(info.DatabaseVersion().first, -1);
}

}  // namespace

namespace {

// The record is a temporary that is gone when Read returns, so later answers must rest on what the
// object took over during Read.
std::unique_ptr<CSystemInfo> Described(std::map<std::string, std::string> columns) {
  auto info = std::make_unique<CSystemInfo>();
  info->Read(TextRecord(std::move(columns)));
  return info;
}

// A short name selects a default member of its family: "Ulvi" also counts as Fosk and "Drav" as
// Quil, whereas "UlviktonKasp" and "dravinelzarn" select the other member. Family names match in
// lower case too, but the FS mark does not: "Tolmarin fs" is a Tolmarin without FS.
TEST(SystemInfo, StandFamiliesFollowTheStandType) {
  struct Case {
    const char* stand;
    bool ulvi, fosk, kasp, drav, quil, zarn, tolmarin, vexa, velmoral, fs, ext;
  } cases[] = {
      {"Ulvi", true, true, false, false, false, false, false, false, false, false, false},
      {"UlviktonKasp", true, false, true, false, false, false, false, false, false, false, false},
      {"dravinelzarn", false, false, false, true, false, true, false, false, false, false, false},
      {"Drav", false, false, false, true, true, false, false, false, false, false, false},
      {"TolmarinVexa FS", false, false, false, false, false, false, true, true, false, true, false},
      {"Tolmarin fs", false, false, false, false, false, false, true, false, false, false, false},
      {"Velmoral Ext", false, false, false, false, false, false, false, false, true, false, true},
      {"", false, false, false, false, false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    const auto info = Described({{"ID Stand", c.stand}});
    EXPECT_EQ(info->IsUlvi(), c.ulvi) << c.stand;
    EXPECT_EQ(info->IsUlviktonFosk(), c.fosk) << c.stand;
    EXPECT_EQ(info->IsUlviktonKasp(), c.kasp) << c.stand;
    EXPECT_EQ(info->IsDravinel(), c.drav) << c.stand;
    EXPECT_EQ(info->IsDravinelQuil(), c.quil) << c.stand;
    EXPECT_EQ(info->IsDravinelZarn(), c.zarn) << c.stand;
    EXPECT_EQ(info->IsTolmarin(), c.tolmarin) << c.stand;
    EXPECT_EQ(info->IsTolmarinVexa(), c.vexa) << c.stand;
    EXPECT_EQ(info->IsVelmoral(), c.velmoral) << c.stand;
    EXPECT_EQ(info->IsFS(), c.fs) << c.stand;
    EXPECT_EQ(info->IsExtFocus(), c.ext) << c.stand;
  }
}

// Only the whole text "none", in either case, means no stand; "none2" merely begins with it and
// counts as described.
TEST(SystemInfo, TheStandIsDescribedUnlessEmptyOrNone) {
  const struct {
    const char* stand;
    bool described;
  } cases[] = {{"Ulvi", true}, {"", false}, {"none", false}, {"NONE", false}, {"none2", true}};
  for (const auto& c : cases) EXPECT_EQ(Described({{"ID Stand", c.stand}})->IsStandDescribed(), c.described) << c.stand;
}

// "SORVANE" must not match, so that test respects case. The two Kaltor tests look at different
// columns, laser module and scan unit; each record fills just one of them, and the other test has
// to stay false.
TEST(SystemInfo, IdentityTestsAreCaseAwareWhereTheyShouldBe) {
  const auto sorvane = Described({{"ID Available", "Sorvane 2"}, {"ID Laser Module", "kaltor VIS"}});
  EXPECT_TRUE(sorvane->IsSorvane());
  EXPECT_TRUE(sorvane->IsKaltorLaserModule());
  EXPECT_FALSE(sorvane->IsKaltor());
  const auto other = Described({{"ID Available", "SORVANE"}, {"ID Scan Unit", "Kaltor"}});
  EXPECT_FALSE(other->IsSorvane());
  EXPECT_FALSE(other->IsKaltorLaserModule());
  EXPECT_TRUE(other->IsKaltor());
}

// Firmware sources that answer from tables and count the bus traffic.
struct FakeUnits {
  std::map<std::string, std::string> nodes;
  std::string dsp, info0, info5;
  bool hasDsp = true, hasBoard = true;
  int traffic = 0;
  // The callbacks capture this object by pointer, so it must outlive the sources it hands out.
  // Each call counts as traffic, including one that fails.
  yrel::hardware::FirmwareSources Sources() {
    yrel::hardware::FirmwareSources s;
    s.dsp = [this](std::string& text) {
      ++traffic;
      // The text is filled in even when the answer is false, so a caller that ignores the result
      // would show this text instead of its fallback.
      text = dsp;
      return hasDsp;
    };
    s.boardInfo = [this](int type, std::string& text) {
      ++traffic;
      // A type other than 0 or 5 yields "?", which would show up in the assembled version if the
      // wrong board information were requested.
      text = type == 0 ? info0 : type == 5 ? info5 : "?";
      return hasBoard;
    };
    s.canNode = [this](const std::string& node, std::string& text) {
      ++traffic;
      auto it = nodes.find(node);
      if (it == nodes.end()) return false;
      text = it->second;
      return true;
    };
    return s;
  }
};

// Unit names match regardless of case. C44 joins board information 0 and 5, "V2.050" and "-A",
// into "V2.050-A". Focus is read from CANF, but on an FS stand from CANO, the node that also
// answers for FCS; Dl and NDD1 share CANK. An unknown or empty unit name gives the fallback text.
TEST(SystemInfo, FirmwareVersionsComeFromTheUnitsNodes) {
  FakeUnits units;
  units.dsp = "DSP 4.1";
  units.info0 = "V2.050";
  units.info5 = "-A";
  units.nodes = {{"CANH", "PHLV 3.0"}, {"CANF", "focus 1"}, {"CANO", "fcs 2"},  {"CANI", "scan 5"},
                 {"CANJ", "lm 6"},     {"CANK", "k 7"},     {"CANL", "l 8"},    {"CANM", "m 9"},
                 {"CANB", "b 10"},     {"CANA", "a 11"},    {"CANN", "stage 12"}};
  const struct {
    const char* stand;
    const char* unit;
    const char* version;
  } cases[] = {
      {"Ulvi", "dsp", "DSP 4.1"},      {"Ulvi", "C44", "V2.050-A"},   {"Ulvi", "STAND", "PHLV 3.0"},
      {"Ulvi", "Focus", "focus 1"},    {"Tolmarin FS", "focus", "fcs 2"}, {"Ulvi", "ScanUnit", "scan 5"},
      {"Ulvi", "lasermodul", "lm 6"},  {"Ulvi", "Dl", "k 7"},         {"Ulvi", "NDD1", "k 7"},
      {"Ulvi", "NDD2", "l 8"},         {"Ulvi", "NDD3", "m 9"},       {"Ulvi", "NDD4", "b 10"},
      {"Ulvi", "Brivolt", "a 11"},     {"Ulvi", "Stage", "stage 12"}, {"Ulvi", "FCS", "fcs 2"},
      {"Ulvi", "Laser", "Not implemented"}, {"Ulvi", "", "Not implemented"},
  };
  for (const auto& c : cases) {
    const auto info = Described({{"ID Stand", c.stand}});
    EXPECT_EQ(info->FirmwareVersion(c.unit, units.Sources()), c.version) << c.stand << " " << c.unit;
  }
}

// The node table stays empty, so the CAN lookups fail along with the DSP and the board, and each
// unit has to end at the fallback text.
TEST(SystemInfo, MissingUnitsLeaveNotImplemented) {
  FakeUnits units;
  units.hasDsp = false;
  units.hasBoard = false;
  const auto info = Described({{"ID Stand", "Ulvi"}});
  for (const char* unit : {"Dsp", "C44", "Stand", "Focus", "NDD3"})
    EXPECT_EQ(info->FirmwareVersion(unit, units.Sources()), "Not implemented") << unit;
  // Sources without any callback assigned must lead to the same text and not to a call through an
  // empty one.
  EXPECT_EQ(info->FirmwareVersion("Dsp", yrel::hardware::FirmwareSources{}), "Not implemented");
}

TEST(SystemInfo, AnFsStandAnswersWithoutBusTraffic) {
  FakeUnits units;
  // This node would answer if asked, so the fixed text together with a count of zero shows that
  // the stand type alone decided.
  units.nodes = {{"CANH", "PHSF 1.0"}};
  const auto info = Described({{"ID Stand", "Tolmarin FS"}});
  EXPECT_EQ(info->FirmwareVersion("stand", units.Sources()), "Tolmarin FS without firmware");
  EXPECT_EQ(units.traffic, 0);
}

// The report names the family in the database record, not the stand that answered. An Ulvi record
// conflicts with PHSF firmware and a Drav record with PHLV. UlviktonKasp accepts PHSF, and a text
// too short to hold either mark, such as "PHS", reports nothing.
TEST(SystemInfo, TheStandCheckNamesTheStandTheDatabaseIsFor) {
  const struct {
    const char* stand;
    const char* firmware;
    const char* report;
  } cases[] = {
      {"ulvi", "PHSF 1.2", "Database is for Ulvikton!"}, {"DRAV", "PHLV", "Database is for Dravinel!"},
      {"Ulvi", "PHLV 1.2", ""},  {"Drav", "PHSF 1.2", ""}, {"UlviktonKasp", "PHSF", ""},
      {"Ulvi", "PHS", ""},       {"Ulvi", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Described({{"ID Stand", c.stand}})->StandMismatch(c.firmware), c.report) << c.stand << c.firmware;
}

}  // namespace

namespace {

// The order in SetUp matters: the file is written, extended and closed through DAO before the
// client gets its path and attaches. A failed assertion there ends the setup, and the test body
// does not run.
class SystemInfoDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::testing::TestHome() + "/Database/SystemInfo.mdb";
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    {
      CDaoDatabase database;
      database.Open(path_.c_str());
      const char* insert =
          "INSERT INTO [Available Systems] ([ID Available], [FCS Calibration Offset X], [FCS Calibration Offset Y], "
          "[FCS Calibration Offset Z]) VALUES (?, ?, ?, ?)";
      // Two rows share one identity to make the lookup ambiguous. Their offsets are all nonzero,
      // so an answer of 0 cannot have come from either row.
      database.Execute(insert, {COleVariant("Twice"), COleVariant(1.0), COleVariant(2.0), COleVariant(3.0)});
      database.Execute(insert, {COleVariant("Twice"), COleVariant(4.0), COleVariant(5.0), COleVariant(6.0)});
      database.Close();
    }
    client_.SetDatabasePath(path_);
    ASSERT_TRUE(client_.Attach());
  }
  std::string path_;
  yrel::hardware::CDbThreadClient client_;
};

// The axis letter matches in either case, and an unknown or empty axis falls back to X: "W" gives
// 0.12e-6, the same as "x".
TEST_F(SystemInfoDatabaseTest, FcsOffsetsComeFromTheSystemsOnlyRow) {
  auto info = Described({{"ID Available", "YREL simulated confocal"}});
  const struct {
    const char* axis;
    double offset;
  } axes[] = {{"x", 0.12e-6}, {"Y", -0.08e-6}, {"z", 0.35e-6}, {"W", 0.12e-6}, {"", 0.12e-6}};
  for (const auto& a : axes) EXPECT_DOUBLE_EQ(info->GetFcsCalibrationOffset(client_, a.axis), a.offset) << a.axis;

  ASSERT_TRUE(info->SetFcsCalibrationOffset(client_, "Z", 1.5));
  // The kept value is read without the client, so this shows that a successful write also updates
  // the object's own copy.
  EXPECT_DOUBLE_EQ(info->KeptFcsOffset("z"), 1.5);
  // A second object has no value kept from the write, so the 1.5 it reports must come from the
  // database. Y is read as well to show that writing Z left its neighbour alone.
  auto again = Described({{"ID Available", "YREL simulated confocal"}});
  EXPECT_DOUBLE_EQ(again->GetFcsCalibrationOffset(client_, "Z"), 1.5);
  EXPECT_DOUBLE_EQ(again->GetFcsCalibrationOffset(client_, "Y"), -0.08e-6);
}

// Two matching rows, an unknown name and an empty one are treated alike: reading gives 0, writing
// is refused, and the refused 9.0 is not kept in the object either.
TEST_F(SystemInfoDatabaseTest, NoOrSeveralRowsGiveZeroAndWriteNothing) {
  for (const char* system : {"Twice", "Unknown", ""}) {
    auto info = Described({{"ID Available", system}});
    EXPECT_EQ(info->GetFcsCalibrationOffset(client_, "X"), 0.0) << system;
    EXPECT_FALSE(info->SetFcsCalibrationOffset(client_, "X", 9.0)) << system;
    EXPECT_EQ(info->KeptFcsOffset("X"), 0.0) << system;
  }
  long matches = 0;
  // The search leaves the client on a matching row, which the following read uses. X is still 1.0
  // there, so the refused write did not reach that row.
  ASSERT_TRUE(client_.FindRecord("Available Systems", "ID Available", COleVariant("Twice"), &matches));
  EXPECT_EQ(matches, 2);
  double x = 0;
  ASSERT_TRUE(client_.ReadDouble("FCS Calibration Offset X", x));
  EXPECT_EQ(x, 1.0);
}

}  // namespace
