// What an installation of the simulated instrument leaves for the lasers:
// the laser that comes up at boot goes off at exit, and the exit time a
// running laser counts its hours from is there before the first boot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace {

using yrel::dao::VariantText;
using yrel::instrument::DatabaseLayout;

constexpr const char* kKetraKey = "Software\\Gorm Kvist Pelm GmbH\\Ketra";

std::string ExitTime() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKetraKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char text[64] = {};
  DWORD size = sizeof text - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(key, "KqvExitTime", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : std::string();
}

void SetExitTime(const char* text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKetraKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  if (text)
    RegSetValueExA(key, "KqvExitTime", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
  else
    RegDeleteValueA(key, "KqvExitTime");
  RegCloseKey(key);
}

std::string Folder(const std::string& name) { return yrel::testing::TestHome() + "/" + name; }

bool Yes(const COleVariant& value) { return value.vt == VT_BOOL && value.boolVal != 0; }

// The exit time is read as a laser reads it at boot: five numbers, day first.
TEST(InstrumentInstall, TheFirstInstallationWritesTheExitTimeAndAReinstallationKeepsTheLastExit) {
  SetExitTime(nullptr);
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(Folder("first")));
  const std::time_t after = std::time(nullptr);
  const std::string written = ExitTime();
  std::tm then{};
  ASSERT_EQ(std::sscanf(written.c_str(), "%d.%d.%d %d %d", &then.tm_mday, &then.tm_mon, &then.tm_year, &then.tm_hour,
                        &then.tm_min),
            5)
      << written;
  then.tm_mon -= 1;
  then.tm_year -= 1900;
  then.tm_isdst = -1;
  const std::time_t minute = std::mktime(&then);
  // The minute of the installation, to the minute.
  EXPECT_LE(minute, after) << written;
  EXPECT_GT(minute, before - 60) << written;
  EXPECT_EQ(written.size(), std::string("05.03.2004 17 42").size()) << "two digits each but the year";

  // A later exit, as a laser writes it, stays through a new installation.
  SetExitTime("05.03.2004 17 42");
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(Folder("again")));
  EXPECT_EQ(ExitTime(), "05.03.2004 17 42");
}

// In every layout a program boots on, each laser whose mains come on at
// boot is switched off at exit (so the exit leaves no laser running to warn
// of), and the argon laser is one of them: the lines the default recording
// scans with are lit from boot.
TEST(InstrumentInstall, EveryLaserOnFromBootGoesOffAtExit) {
  const struct {
    DatabaseLayout layout;
    const char* folder;
  } layouts[] = {{DatabaseLayout::kHardwareDefault, "default"},
                 {DatabaseLayout::kLightManagerStand, "light-manager"},
                 {DatabaseLayout::kSpectralDetector, "spectral"},
                 {DatabaseLayout::kLineChoices, "line-choices"}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.folder);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(Folder(l.folder), l.layout));
    CDaoDatabase database;
    database.Open((Folder(l.folder) + "/Database/KetraHardware.mdb").c_str());
    std::map<std::string, std::string> initial;  // relay -> position set at boot
    CDaoRecordset relays(&database);
    relays.Open(dbOpenSnapshot, "Ketra Switches");
    for (; !relays.IsEOF(); relays.MoveNext())
      initial[VariantText(relays.GetFieldValue("ID Available"))] = VariantText(relays.GetFieldValue("Initial Position"));
    relays.Close();
    std::map<std::string, bool> onFromBoot;
    CDaoRecordset lasers(&database);
    lasers.Open(dbOpenSnapshot, "Ketra Lasers");
    for (; !lasers.IsEOF(); lasers.MoveNext()) {
      const std::string name = VariantText(lasers.GetFieldValue("ID Available"));
      const std::string mains = VariantText(lasers.GetFieldValue("Control"));
      onFromBoot[name] = initial.count(mains) && initial[mains] == "on";
      if (onFromBoot[name]) EXPECT_TRUE(Yes(lasers.GetFieldValue("Laser Off On Exit"))) << name;
    }
    lasers.Close();
    database.Close();
    EXPECT_TRUE(onFromBoot["Argon"]);
  }
}

}  // namespace
