// The mode records over a stand on the double and the settings store in the
// test home's registry: presets, apply, capture, store, restore, the
// camera-dependent preset, value formats, clamps and refused names.
#include <cstring>
#include <vector>

#include "platform/registry/Registry.h"
#include "stand/controller/ModeSettings.h"
#include "stand/controller/SettingsStore.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

// A raw value of a named settings, as the registry holds it.
struct RawValue {
  // The type stays REG_NONE and the data empty when the key or the value is missing, so a value
  // that was not written fails both comparisons.
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};
// Goes past the readers of CSettingsStore straight to the registry, so a test sees the type and
// the bytes as written and not what the store makes of them.
RawValue ReadRaw(const char* settings, const char* value) {
  RawValue raw;
  HKEY key = nullptr;
  const std::string path = std::string(CSettingsStore::kStoreKey) + "\\" + settings;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return raw;
  DWORD size = 0;
  // The call without a buffer gives the type and the size; the second one fills the buffer sized
  // from it.
  if (RegQueryValueExA(key, value, nullptr, &raw.type, nullptr, &size) == ERROR_SUCCESS) {
    raw.data.resize(size);
    RegQueryValueExA(key, value, nullptr, &raw.type, raw.data.data(), &size);
  }
  RegCloseKey(key);
  return raw;
}
// With zero set, the terminator counts as data, as in a REG_SZ value: "42.3" gives five bytes.
std::vector<BYTE> Bytes(const char* text, bool zero) {
  std::vector<BYTE> bytes(text, text + std::strlen(text));
  if (zero) bytes.push_back(0);
  return bytes;
}

class ModeSettings : public ElementTest {
 protected:
  // The tree goes first, so no name saved by an earlier test is found, and the devices are
  // complete before Build is called.
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, CSettingsStore::kStoreKey);
    Stand().AddStandardStand();
    Stand().AddStandardRevolver();
    Stand().AddFilterSet("FW9", 2, {});
    Devices::FilterSet* tube = Stand().FindFilterSet("Tubelens");
    // Positions count from 1, so "Lens KQV" is position 2 in the tests below.
    tube->filters = {{"Lens 1x"}, {"Lens KQV"}};
    Stand().FindFilterSet("NDD_NT1")->filters.push_back({"HAL Mirror"});
    Build();
  }
  Devices::Lamp& Hal() { return *Stand().FindLamp("HAL"); }
};

TEST_F(ModeSettings, EachModeStartsWithItsFlags) {
  struct Case {
    MicroscopeMode mode;
    MicroSetting setting;
    // As the tests below show, flag 1 is neither captured nor restored, flag 3 puts its preset and
    // ignores a capture, and flag 4 is captured but not put by ApplyAll.
    LONG flag;
  };
  const Case cases[] = {
      {eModeKQV, MicroSetting::HALLightLampOn, 3},       {eModeKQV, MicroSetting::TransLightFieldStop, 4},
      {eModeKQV, MicroSetting::CondensorFilter, 2},      {eModeKQV, MicroSetting::TubeLens, 3},
      {eModeFCS, MicroSetting::ReflectorTurret, 3},      {eModeFCS, MicroSetting::TubeLens, 0},
      {eModeFCS, MicroSetting::RefLightShutter, 4},      {eModeVIS, MicroSetting::HALLightLampOn, 2},
      {eModeVIS, MicroSetting::NDD1Filter, 0},           {eModeVIS, MicroSetting::TPmtShutter, 0},
      {eModeCamera, MicroSetting::CondensorAperture, 4}, {eModeCamera, MicroSetting::NDD1Filter, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(CModeSettings(c.mode).Flag(c.setting), c.flag) << c.mode;
  // The objective is frozen in all four modes, and a new record holds no value for it.
  for (MicroscopeMode mode : {eModeKQV, eModeFCS, eModeVIS, eModeCamera}) {
    CModeSettings record(mode);
    EXPECT_EQ(record.Flag(MicroSetting::ObjectiveRevolver), 1);
    EXPECT_TRUE(record.IsFrozen(MicroSetting::ObjectiveRevolver));
    EXPECT_FALSE(record.IsSet(MicroSetting::ObjectiveRevolver));
  }
}

TEST_F(ModeSettings, ApplyingANewKqvRecordPutsOnlyItsFivePresets) {
  // The lamp, the reflected-light shutter and FW4 start away from their presets, so the values
  // expected below must come from ApplyAll.
  Hal().on = 1;
  Stand().FindShutter("Shutter Auflicht")->value = 1;
  Stand().FindFilterSet("FW4")->position = 2;  // 50 percent
  CModeSettings record(eModeKQV);
  ASSERT_EQ(record.BindElementSet(&set), S_OK);
  record.ApplyAll();
  EXPECT_EQ(Hal().on, 0);
  EXPECT_EQ(Stand().FindShutter("Shutter Auflicht")->value, 2);  // closed
  EXPECT_EQ(Stand().FindFilterSet("Tubelens")->position, 2);     // "Lens KQV"
  EXPECT_EQ(Stand().FindShutter("Transmission Mirror")->value, 1);
  EXPECT_EQ(Stand().FindFilterSet("FW4")->position, 1);  // 100 percent
  // The counts are added up, so a single call under one of the four names is enough to fail.
  EXPECT_EQ(Calls("OBJREV.bSetByPosition") + Calls("LFB1.put") + Calls("KAB1.put") + Calls("FW1.bSet"), 0);
}

TEST_F(ModeSettings, TheFieldStopIsRememberedButPutBackOnlyWithFlagZeroOrTwo) {
  for (MicroscopeMode mode : {eModeKQV, eModeVIS}) {
    CModeSettings record(mode);
    record.BindElementSet(&set);
    // Captured at 20 and then moved to 10, the field stop has somewhere to go back to. eModeVIS
    // makes one put; eModeKQV, with flag 4, makes none although the value is set.
    Stand().FindServo("LFB1")->position = 20.0;
    ASSERT_TRUE(record.Capture(MicroSetting::TransLightFieldStop));
    EXPECT_TRUE(record.IsSet(MicroSetting::TransLightFieldStop)) << mode;
    Stand().FindServo("LFB1")->position = 10.0;
    // Clears the log so that only the calls of ApplyAll are counted.
    server.ClearCalls();
    record.ApplyAll();
    EXPECT_EQ(Calls("LFB1.put_dPosition"), mode == eModeVIS ? 1 : 0) << mode;
  }
}

TEST_F(ModeSettings, CaptureRemembersOnlyFlagsTwoAndFour) {
  CModeSettings record(eModeKQV);
  record.BindElementSet(&set);
  // The lamp is on while its preset is off, so a capture that overwrote a flag 3 setting would
  // show as 1.
  Hal().on = 1;
  Hal().k3200 = 1;
  record.CaptureAll();
  EXPECT_EQ(record.Stored(MicroSetting::HALLightLampOn).number, FALSE);  // flag 3 keeps its preset
  EXPECT_EQ(record.Stored(MicroSetting::HALLightLamp3200K).number, 1);   // flag 4
  EXPECT_FALSE(record.IsSet(MicroSetting::ObjectiveRevolver));           // flag 1
}

TEST_F(ModeSettings, TheCameraRecordShutsTheMirrorOnlyWithACamera) {
  for (LONG cameras : {1, 0}) {
    Stand().cameras = cameras;
    // The camera count is set before Create, so each round needs a set of its own. The record is
    // declared after it and is therefore destroyed first.
    CMicroElementSet local;
    ASSERT_EQ(local.Create(server.Document(), &settings, nullptr), S_OK);
    CModeSettings record(eModeCamera);
    EXPECT_EQ(record.BindElementSet(&local), S_OK);
    // Binding settles this preset: one camera gives TRUE, none gives FALSE.
    EXPECT_EQ(record.Stored(MicroSetting::TPmtShutter).number, cameras ? TRUE : FALSE) << cameras;
  }
  CModeSettings record(eModeCamera);
  EXPECT_EQ(record.BindElementSet(nullptr), E_UNEXPECTED);
}

TEST_F(ModeSettings, StoreWritesEveryValueInItsFormat) {
  CModeSettings record(eModeKQV);
  record.BindElementSet(&set);
  // The preset for this lamp is off, yet 1 is expected in the registry: StoreAll writes the state
  // of the stand, not the preset.
  Hal().on = 1;
  // Tells rounding from cutting off: one decimal place gives "42.3", where cutting would give
  // "42.2".
  Hal().intensity = 42.26;
  ASSERT_TRUE(record.StoreAll("Day"));
  struct Case {
    const char* value;
    DWORD type;
    std::vector<BYTE> data;
  };
  // The number is compared through its four bytes in memory, so the expected data follows the byte
  // order of the machine.
  const DWORD one = 1;
  const Case cases[] = {
      {"HALLampOn", REG_DWORD,
       std::vector<BYTE>(reinterpret_cast<const BYTE*>(&one), reinterpret_cast<const BYTE*>(&one) + 4)},
      {"HALLampIntensityPercent", REG_SZ, Bytes("42.3", true)},
      {"TransLightFilterTransmissionPercent", REG_SZ, Bytes("100.000", true)},
      {"ObjectiveRevolver", REG_SZ, Bytes("Plan-Apochromat 20x/0.8", true)},
      {"TubeLens", REG_SZ, Bytes("Lens 1x", true)},
  };
  for (const Case& c : cases) {
    const RawValue raw = ReadRaw("Day", c.value);
    EXPECT_EQ(raw.type, c.type) << c.value;
    EXPECT_EQ(raw.data, c.data) << c.value;
  }
  // A name string reads back exactly, so selecting by it finds the objective.
  CSafeString name;
  ASSERT_TRUE(CSettingsStore::ReadString("Day", "ObjectiveRevolver", "", &name));
  EXPECT_STREQ(name, "Plan-Apochromat 20x/0.8");
}

TEST_F(ModeSettings, StoreAllReportsAFailedRegistryWriteButNotAnAbsentElement) {
  CModeSettings record(eModeKQV);
  record.BindElementSet(&set);
  // An absent revolver makes Store return false but leaves writeFailed false, and StoreAll still
  // succeeds. Only a failed write counts against StoreAll.
  Stand().revolver.present = false;
  EXPECT_TRUE(record.StoreAll("Day"));
  bool writeFailed = false;
  EXPECT_FALSE(record.Store(MicroSetting::ObjectiveRevolver, &writeFailed));
  EXPECT_FALSE(writeFailed);
  EXPECT_FALSE(record.StoreAll("a\\b"));  // no key can be written for it
  // The lamp is present, so here the failure comes from the write, and writeFailed tells the two
  // cases apart.
  EXPECT_FALSE(record.Store(MicroSetting::HALLightLampOn, &writeFailed));
  EXPECT_TRUE(writeFailed);
}

TEST_F(ModeSettings, RestoreClampsAndDefaultsFlagTwoSettings) {
  // Each value is out of range or no number: 7 becomes 1, level 0 becomes 1, "abc" becomes 0.0 and
  // "250.5" becomes 100.0.
  CSettingsStore::WriteDword("Odd", "HALLampOn", 7);
  CSettingsStore::WriteDword("Odd", "HBOLampActiveLevel", 0);
  CSettingsStore::WriteString("Odd", "HALLampIntensityPercent", "abc");
  CSettingsStore::WriteString("Odd", "HBOLampIntensityPercent", "250.5");
  CSettingsStore::WriteString("Odd", "ObjectiveRevolver", "Achroplan 5x/0.12");
  CModeSettings record(eModeVIS);
  record.BindElementSet(&set);
  Hal().intensity = 40.0;
  // Starts at 2, so level 1 below shows that the clamped value reached the lamp.
  Stand().FindLamp("HBO")->level = 2;
  record.RestoreAll("Odd");
  EXPECT_EQ(Hal().on, 1);
  EXPECT_EQ(Stand().FindLamp("HBO")->level, 1);
  EXPECT_EQ(record.Stored(MicroSetting::HALLightLampIntensityPercent).real, 0.0);
  EXPECT_EQ(record.Stored(MicroSetting::HBOLightLampIntensityPercent).real, 100.0);
  EXPECT_EQ(Stand().revolver.current, 2);  // the objective has flag 1: never restored
}

TEST_F(ModeSettings, ReadGivesTheStoredValueOrTheStandsValue) {
  CModeSettings record(eModeKQV);
  record.BindElementSet(&set);
  CModeSettings::Value value;
  // Nothing was captured or applied, so the filter name comes from the stand, while the lamp below
  // answers with its preset.
  ASSERT_TRUE(record.Read(MicroSetting::NDD1Filter, &value));
  EXPECT_STREQ(value.text, "LP 505");
  ASSERT_TRUE(record.Read(MicroSetting::HALLightLampOn, &value));
  EXPECT_EQ(value.number, FALSE);
  // Without a read of the lamp, FALSE can only have come from the record.
  EXPECT_EQ(Calls("HAL.get_bOn"), 0);
}

// A name becomes part of a registry path, so separators, double dots and control characters are
// refused, as are null and the empty name. Spaces and brackets are allowed.
TEST(SettingsStore, NamesThatCouldAddressAnotherKeyAreRefused) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {{"Day", true},  {"Day 2 (FITC)", true}, {"", false},     {nullptr, false},     {"a\\b", false},
                        {"a/b", false}, {"..", false},          {"x..y", false}, {"tab\there", false}, {"\x7f", false}};
  for (const Case& c : cases) EXPECT_EQ(CSettingsStore::IsValidName(c.name), c.valid) << (c.name ? c.name : "null");
  // Writing and deleting refuse such names themselves; the caller need not ask IsValidName first.
  EXPECT_FALSE(CSettingsStore::WriteDword("a\\b", "HALLampOn", 1));
  EXPECT_FALSE(CSettingsStore::DeleteSettings("..\\.."));
}

TEST(SettingsStore, ReadingANameNeverSavedCreatesNothing) {
  // These tests run without the fixture and so clear the tree themselves.
  RegDeleteTreeA(HKEY_CURRENT_USER, CSettingsStore::kStoreKey);
  ASSERT_TRUE(CSettingsStore::WriteDword("Kept", "HALLampOn", 1));
  EXPECT_EQ(CSettingsStore::CountSettings(), 1);
  CSafeString text;
  EXPECT_FALSE(CSettingsStore::ReadString("Never", "MicroscopeMode", "x", &text));
  // The default reaches the text even though the call returns false.
  EXPECT_STREQ(text, "x");
  EXPECT_EQ(CSettingsStore::ReadDword("Never", "HALLampOn", 5, 0, 9), 5);
  EXPECT_EQ(CSettingsStore::ReadDouble("Never", "HALLampIntensityPercent", 2.5, 0, 100), 2.5);
  // Still one after three reads of "Never": a reader that created its key would make it two.
  EXPECT_EQ(CSettingsStore::CountSettings(), 1);
  EXPECT_TRUE(CSettingsStore::SettingsName(0, &text));
  EXPECT_STREQ(text, "Kept");
  EXPECT_FALSE(CSettingsStore::SettingsName(1, &text));
  // An index past the end empties the text, so "Kept" from the call before does not linger.
  EXPECT_STREQ(text, "");
}

TEST(SettingsStore, DeletingANameDeletesOnlyItsTree) {
  RegDeleteTreeA(HKEY_CURRENT_USER, CSettingsStore::kStoreKey);
  ASSERT_TRUE(CSettingsStore::WriteDword("A", "HALLampOn", 1));
  // "A" is the beginning of "AB", so a delete that matched by prefix would take both.
  ASSERT_TRUE(CSettingsStore::WriteDword("AB", "HALLampOn", 1));
  EXPECT_TRUE(CSettingsStore::DeleteSettings("A"));
  // The second delete finds no tree and reports false.
  EXPECT_FALSE(CSettingsStore::DeleteSettings("A"));
  EXPECT_EQ(CSettingsStore::CountSettings(), 1);
  // The default is 0, so the 1 must come from the registry.
  EXPECT_EQ(CSettingsStore::ReadDword("AB", "HALLampOn", 0, 0, 1), 1);
}

}  // namespace
}  // namespace stativo::testing
