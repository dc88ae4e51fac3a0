/*
 * Saves and loads topo series setups as text files and keeps their mode in the profile. A setup
 * holds one set of position entries per mode, and GetModeSettings without an argument means the
 * set of the current mode, so the mode has to be chosen before entries are filled or checked. Save
 * writes that one set, and Load either takes over a whole file or leaves the setup as it was. In
 * memory the modes count 0, 1, 2, while files and profile store 0, 2, 3.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/TopoSeriesFile.h"
#include "dataserver/render3d/tests/RenderFileTest.h"

namespace {

// The exact text expected for a setup with one entry. Spellings such as Ligth and Azimut, the
// number of decimals, the tabs and the CRLF line ends are all part of the format, so tidying any
// of them makes the byte comparison fail.
const char kTurnAroundZ[] =
    "Gorm Kvist KQV 770 - Topo series property file = 1.000\r\n"
    "BEGIN ModeInformation 10000\r\n"
    "\tNumberProjections = 8\r\n"
    "\tFirstAngle = 0.000\r\n"
    "\tDifferenceAngle = 45.000\r\n"
    "\tMode = 0\r\n"
    "END\r\n"
    "BEGIN SizeInformation 10000\r\n"
    "\tListSize = 1\r\n"
    "END\r\n"
    "BEGIN List 10000\r\n"
    "\tBEGIN ListIndex0 10000\r\n"
    "\t\tRotation = 12.5000\r\n"
    "\t\tTilt = -30.2500\r\n"
    "\t\tHeight = 1.1250\r\n"
    "\t\tLigthAmbient = 0.250\r\n"
    "\t\tLigthAmbientColor = 255\r\n"
    "\t\tLigthDiffuse = 1.000\r\n"
    "\t\tLigthDiffuseColor = 16777215\r\n"
    "\t\tLigthSpecular = 1.000\r\n"
    "\t\tLigthSpecularColor = 16777215\r\n"
    "\t\tLigthDistance = 2.000\r\n"
    "\t\tLigthAzimut = 1.571\r\n"
    "\t\tLigthElongation = 0.000\r\n"
    "\t\tMaterialAmbient = 0.200\r\n"
    "\t\tMaterialAmbientColor = 255\r\n"
    "\t\tMaterialDiffuse = 0.000\r\n"
    "\t\tMaterialDiffuseColor = 0\r\n"
    "\t\tMaterialSpecular = 1.000\r\n"
    "\t\tMaterialSpecularColor = 65535\r\n"
    "\t\tMaterialEmission = 0.000\r\n"
    "\t\tMaterialEmissionColor = 0\r\n"
    "\t\tMaterialShininess = 0.750\r\n"
    "\t\tBackgroundColor = 16711680\r\n"
    "\t\tdProjectionAngle = 0.785\r\n"
    "\t\tdProjectionDistance = -0.500\r\n"
    "\tEND\r\n"
    "END\r\n";

// Makes an entry whose light distance follows its height, so entries differ in more than their
// angles. The background 0x00FF00 appears in a file as 65280, which the bad file cases search for.
CRender3dPropertiesEx Position(double tilt, double rotation, double height) {
  CRender3dPropertiesEx p;
  p.tilt = tilt, p.rotation = rotation, p.height = height;
  p.lightDistance = 1.0 + height, p.materialShininess = 0.5, p.backgroundColor = 0x00FF00;
  return p;
}

class TopoSeriesFiles : public RenderFileTest {
 protected:
  void SetUp() override {
    RenderFileTest::SetUp();
    // GetModeSettings is dereferenced without a check in the tests, so the sets have to exist
    // first.
    ASSERT_TRUE(setup.EnsureSettings());
  }
  // Fills the position list with n distinct entries. Entry i gets tilt 10 * i, rotation -20 * i
  // and height 1 + i, so entry 2 is 20, -40, 3. SyncFlags comes last because it has to see the
  // flag set just before.
  void MakeList(int n) {
    setup.mode = CTopoSeriesSetup::kPositionList;
    CTopoSeriesSettings* list = setup.GetModeSettings();
    for (int i = 0; i < n; ++i) list->Add(Position(10.0 * i, -20.0 * i, 1.0 + i));
    list->interpolateMaterial = 1;
    setup.SyncFlags();
  }
  CTopoSeriesSetup setup;
};

TEST_F(TopoSeriesFiles, ATurnFileIsWrittenByteForByteWithRotationAndTiltSwapped) {
  setup.numberProjections = 8, setup.differenceAngle = 45;
  CRender3dPropertiesEx& e = setup.GetModeSettings()->ElementAt(0);
  // The two angles trade names in the file: tilt 12.5 is written as Rotation = 12.5000 and
  // rotation -30.25 as Tilt = -30.2500. Load swaps them back, so a change to one side needs the
  // same change on the other.
  e.tilt = 12.5, e.rotation = -30.25, e.height = 1.125;  // first angle, second angle, height
  e.lightAmbientIntensity = 0.25, e.lightAmbientColor = 0xFF, e.lightDistance = 2;
  e.materialShininess = 0.75, e.backgroundColor = 0xFF0000, e.projectionDistance = -0.5;
  ASSERT_TRUE(CTopoSeriesFile::Save(ProgramPath("turn.t3d").c_str(), setup));
  // The file ends with a zero byte after the last line. It is added as a one-character string
  // because a zero inside a literal would end the text there.
  EXPECT_EQ(Bytes("turn.t3d"), std::string(kTurnAroundZ) + std::string(1, '\0'));

  // No EnsureSettings here: Load has to create the sets itself.
  CTopoSeriesSetup back;
  ASSERT_TRUE(CTopoSeriesFile::Load(ProgramPath("turn.t3d").c_str(), back));
  const CRender3dPropertiesEx& b = back.GetModeSettings()->ElementAt(0);
  EXPECT_DOUBLE_EQ(b.tilt, 12.5);  // the window's "Tilt" field shows what "Rotation" holds
  EXPECT_DOUBLE_EQ(b.rotation, -30.25);
  EXPECT_DOUBLE_EQ(b.height, 1.125);
  EXPECT_EQ(b.backgroundColor, 0xFF0000u);
  EXPECT_DOUBLE_EQ(b.projectionDistance, -0.5);
  EXPECT_EQ(back.numberProjections, 8);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TopoSeriesFiles, EachModeWritesItsStoredNumberAndItsEntries) {
  struct Case {
    LONG mode;
    const char* stored;
    // How many entries the file should list: one for a turn, two for start and end, and for the
    // position list as many as MakeList made.
    size_t entries;
    // Whether the interpolation flags are written, which is so for the position list alone.
    bool flags;
  };
  const Case cases[] = {{CTopoSeriesSetup::kTurnAroundZ, "\tMode = 0\r\n", 1, false},
                        {CTopoSeriesSetup::kStartAndEnd, "\tMode = 2\r\n", 2, false},
                        {CTopoSeriesSetup::kPositionList, "\tMode = 3\r\n", 4, true}};
  MakeList(4);
  for (const Case& c : cases) {
    // Only the mode changes between rounds. The four list entries stay in their own set and must
    // not show up in the other files.
    setup.mode = c.mode;
    ASSERT_TRUE(CTopoSeriesFile::Save(ProgramPath("mode.t3d").c_str(), setup));
    const std::string bytes = Bytes("mode.t3d");
    EXPECT_NE(bytes.find(c.stored), std::string::npos) << c.mode;
    EXPECT_NE(bytes.find("\tListSize = " + std::to_string(c.entries) + "\r\n"), std::string::npos) << c.mode;
    // With four entries ListIndex3 must be there and ListIndex4 must not. The space after the
    // number keeps ListIndex1 from matching ListIndex10.
    EXPECT_NE(bytes.find("ListIndex" + std::to_string(c.entries - 1) + " "), std::string::npos) << c.mode;
    EXPECT_EQ(bytes.find("ListIndex" + std::to_string(c.entries) + " "), std::string::npos) << c.mode;
    EXPECT_EQ(bytes.find("\tInterpolateMaterial = 1\r\n") != std::string::npos, c.flags) << c.mode;
  }
}

TEST_F(TopoSeriesFiles, AListFileResizesTheListAndItsFlagsReachEverySet) {
  MakeList(3);
  ASSERT_TRUE(CTopoSeriesFile::Save(ProgramPath("list.t3d").c_str(), setup));
  CTopoSeriesSetup back;
  ASSERT_TRUE(back.EnsureSettings());
  // The target already holds an entry, so a size of 3 after loading shows that the list was
  // replaced; appending would give 4.
  back.GetModeSettings(CTopoSeriesSetup::kPositionList)->Add(Position(1, 1, 1));
  ASSERT_TRUE(CTopoSeriesFile::Load(ProgramPath("list.t3d").c_str(), back));
  EXPECT_EQ(back.mode, CTopoSeriesSetup::kPositionList);
  const CTopoSeriesSettings* list = back.GetModeSettings();
  ASSERT_EQ(list->GetSize(), 3);
  EXPECT_DOUBLE_EQ(list->ElementAt(2).rotation, -40.0);
  EXPECT_DOUBLE_EQ(list->ElementAt(2).height, 3.0);
  // The file carries the flags once, but they are expected in the set of each mode and in the
  // current settings as well.
  for (LONG m : {0, 1, 2}) EXPECT_EQ(back.GetModeSettings(m)->interpolateMaterial, 1) << m;
  EXPECT_EQ(back.GetCurrentSettings()->interpolateMaterial, 1);
}

TEST_F(TopoSeriesFiles, AStartAndEndFileFillsOnlyItsTwoEntriesAndStopsFollowing) {
  MakeList(3);
  ASSERT_TRUE(CTopoSeriesFile::Save(ProgramPath("three.t3d").c_str(), setup));
  // Relabelling a list file gives a start and end file with one entry too many. Heights 1 and 2
  // are taken, and the third entry is dropped without an error.
  const std::string three = Replace(Bytes("three.t3d"), "Mode = 3", "Mode = 2");
  Write("ends3.t3d", three);
  CTopoSeriesSetup back;
  ASSERT_TRUE(CTopoSeriesFile::Load(ProgramPath("ends3.t3d").c_str(), back));
  EXPECT_EQ(back.mode, CTopoSeriesSetup::kStartAndEnd);
  EXPECT_FALSE(back.follow);
  const CTopoSeriesSettings* ends = back.GetModeSettings();
  ASSERT_EQ(ends->GetSize(), 2);
  EXPECT_DOUBLE_EQ(ends->ElementAt(0).height, 1.0);
  EXPECT_DOUBLE_EQ(ends->ElementAt(1).height, 2.0);
  // Entries go into the set of the file's own mode, so the position list stays empty.
  EXPECT_EQ(back.GetModeSettings(CTopoSeriesSetup::kPositionList)->GetSize(), 0);

  // One entry changes the start only.
  std::string one = Replace(three, "ListSize = 3", "ListSize = 1");
  // The blocks for entries 1 and 2 are still in the text, but a ListSize of 1 keeps them from
  // being read.
  Write("ends1.t3d", one);
  CTopoSeriesSetup onlyStart;
  onlyStart.EnsureSettings();
  // A recognisable end position. Its height of 7 must survive, where reading entry 1 would have
  // made it 2.
  onlyStart.GetModeSettings(CTopoSeriesSetup::kStartAndEnd)->ElementAt(1) = Position(5, 6, 7);
  ASSERT_TRUE(CTopoSeriesFile::Load(ProgramPath("ends1.t3d").c_str(), onlyStart));
  EXPECT_DOUBLE_EQ(onlyStart.GetModeSettings()->ElementAt(0).height, 1.0);
  EXPECT_DOUBLE_EQ(onlyStart.GetModeSettings()->ElementAt(1).height, 7.0);
}

// Stored numbers 1 and 4 belong to no mode. The load still succeeds, and the entry goes into the
// set of the mode that was current, here start and end. Note that 1 is a valid mode in memory but
// not in a file.
TEST_F(TopoSeriesFiles, AModeWithoutMeaningKeepsTheCurrentOne) {
  for (const char* mode : {"Mode = 1", "Mode = 4"}) {
    Write("odd.t3d", Replace(kTurnAroundZ, "Mode = 0", mode));
    CTopoSeriesSetup back;
    back.mode = CTopoSeriesSetup::kStartAndEnd;
    ASSERT_TRUE(CTopoSeriesFile::Load(ProgramPath("odd.t3d").c_str(), back)) << mode;
    EXPECT_EQ(back.mode, CTopoSeriesSetup::kStartAndEnd) << mode;
    EXPECT_DOUBLE_EQ(back.GetModeSettings()->ElementAt(0).tilt, 12.5) << mode;
  }
}

TEST_F(TopoSeriesFiles, ABadFileFailsWithItsMessageAndChangesNothing) {
  MakeList(2);
  ASSERT_TRUE(CTopoSeriesFile::Save(ProgramPath("good.t3d").c_str(), setup));
  const std::string good = Bytes("good.t3d");
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text is the good file with one thing removed or altered, so the search strings must match
  // what Save writes for MakeList(2). The space in "BEGIN List " keeps that case from hitting
  // BEGIN ListIndex0.
  const Case cases[] = {
      {"missing key", Replace(good, "\t\tMaterialEmission = 0.000\r\n", "")},
      {"missing colour", Replace(good, "\t\tBackgroundColor = 65280\r\n", "")},
      {"missing entry", Replace(good, "ListSize = 2", "ListSize = 3")},
      {"negative list", Replace(good, "ListSize = 2", "ListSize = -1")},
      {"list too long", Replace(good, "ListSize = 2", "ListSize = 1001")},
      {"missing flag", Replace(good, "\tInterpolateLight = 0\r\n", "")},
      {"no list block", Replace(good, "BEGIN List ", "BEGIN Lost ")},
      {"not a number", Replace(good, "Height = 1.0000", "Height = high")},
  };
  for (const Case& c : cases) {
    Write("bad.t3d", c.text);
    // A fresh target for each case, filled with values the file does not have, so that any partial
    // change shows.
    CTopoSeriesSetup current;
    current.EnsureSettings();
    current.numberProjections = 5;
    current.GetModeSettings(CTopoSeriesSetup::kPositionList)->Add(Position(7, 8, 9));
    const std::string path = ProgramPath("bad.t3d");
    EXPECT_FALSE(CTopoSeriesFile::Load(path.c_str(), current)) << c.what;
    // One message per failed load, the same for every kind of damage, with the path in front.
    EXPECT_EQ(Messages(), std::vector<std::string>{"\"" + path + "\"\nUnable to read from render-property-file."})
        << c.what;
    // The mode and the number of projections stand before the list in the file. Were Load to write
    // into the setup while reading, they would already be changed when a later key fails.
    EXPECT_EQ(current.mode, CTopoSeriesSetup::kTurnAroundZ) << c.what;
    EXPECT_EQ(current.numberProjections, 5) << c.what;
    const CTopoSeriesSettings* list = current.GetModeSettings(CTopoSeriesSetup::kPositionList);
    ASSERT_EQ(list->GetSize(), 1) << c.what;
    EXPECT_DOUBLE_EQ(list->ElementAt(0).height, 9.0) << c.what;
    EXPECT_EQ(list->interpolateMaterial, 0) << c.what;
  }
}

TEST_F(TopoSeriesFiles, TheProfileStoresTheModesAsZeroTwoAndThree) {
  // Indexed by the mode in memory: start and end is 1 there and is stored as 2, the position list
  // is 2 and is stored as 3.
  const LONG stored[] = {0, 2, 3};
  for (LONG mode = 0; mode < 3; ++mode) {
    setup.mode = mode;
    setup.SaveToProfile();
    EXPECT_EQ(GetProfileLong("TopoSeries", "Mode", -1, -1, 9), stored[mode]);
    CTopoSeriesSetup back;
    back.LoadFromProfile();
    EXPECT_EQ(back.mode, mode);
  }
  for (long odd : {1L, 4L}) {
    WriteProfileLong("TopoSeries", "Mode", odd);
    CTopoSeriesSetup back;
    // Set to the position list so that a wrong reading shows: taking 1 as a mode in memory would
    // give start and end, and falling back to the first mode would give 0.
    back.mode = CTopoSeriesSetup::kPositionList;
    back.LoadFromProfile();
    EXPECT_EQ(back.mode, CTopoSeriesSetup::kPositionList) << odd;
  }
}

}  // namespace
