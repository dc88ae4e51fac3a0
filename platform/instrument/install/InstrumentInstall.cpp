/*
 * Puts the files, database edits and registry values of a simulated instrument in place.
 * InstallSimulatedInstrument writes the files first, then the machine-wide database path, and ends
 * with WriteFirstLaserExitTime. PrepareProgramFolder edits the database that the install step
 * wrote, so it has to run after it. A failing step ends the work with false, and what was written
 * before it stays.
 */
#include "platform/instrument/install/InstrumentInstall.h"

#include <cstring>
#include <ctime>

#include "platform/base/WinError.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/InstrumentFiles.h"
#include "platform/registry/Registry.h"

namespace yrel::instrument {

bool WriteFirstLaserExitTime() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // Without buffers the query only asks whether the value exists; a recorded exit time is kept and
  // ERROR_SUCCESS is the result. Any other status leads to a write, whose own status then decides.
  LSTATUS status = RegQueryValueExA(key, "KqvExitTime", nullptr, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H %M", &local);
    // The size counts the terminating zero, which REG_SZ data should include.
    status = RegSetValueExA(key, "KqvExitTime", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>(std::strlen(text) + 1));
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool InstallSimulatedInstrument(const std::string& programFolder, DatabaseLayout layout) {
  const std::string database = programFolder + "/Database/KetraHardware.mdb";
  const bool spectral = layout == DatabaseLayout::kSpectralDetector;
  // The || chain stops at the first writer that fails, so the registry is touched only once all
  // files are written. The spectral flag goes to both the program file and the database, which
  // keeps the two in agreement. kHardwareDefault, for instance, passes false, kDefaultStand, false
  // and false.
  if (!WriteDefaultProgramFile(programFolder + "/bin/YrelDsp.out", spectral) ||
      !WriteDefaultDigiPotTable(programFolder + "/bin/DigiPotTable.bin") || !WriteDefaultLightFiles(programFolder) ||
      !WriteDefaultScannerCalibration(programFolder + "/bin") ||
      !WriteDefaultHardwareDatabase(database, kDefaultProgramFile,
                                    layout == DatabaseLayout::kLightManagerStand ? kLightManagerStand : kDefaultStand,
                                    spectral, layout == DatabaseLayout::kLineChoices))
    return false;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Database", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // The server reads the path as the original installation wrote it.
  const std::string path = "C:\\Database\\KetraHardware.mdb";
  const LSTATUS status = RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                        static_cast<DWORD>(path.size()));
  RegCloseKey(key);
  return status == ERROR_SUCCESS && WriteFirstLaserExitTime();
}

bool PrepareProgramFolder(const std::string& programFolder) {
  try {
    CDaoDatabase database;
    database.Open((programFolder + "/Database/KetraHardware.mdb").c_str());
    // Setting the same status again changes nothing, so a repeated run is harmless here.
    for (const char* slider : {"Vis Slider", "Side Port Slider"})
      database.Execute("UPDATE [Ketra Shutters] SET [Status] = 'Dummy' WHERE [ID Available] = ?",
                       {COleVariant(slider)});
    database.Close();
  } catch (CDaoException* e) {
    // DAO exceptions are thrown by pointer, and the handler frees them through Delete.
    e->Delete();
    return false;
  }
  HKEY key = nullptr;
  // This key is per user, unlike the machine-wide keys above, so the boot mode applies to the
  // account that runs the installation.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\UI", 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // A mode the user chose at a log-in stays.
  LSTATUS status = RegQueryValueExA(key, "LastBootMode", nullptr, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) {
    const DWORD online = 1;
    status = RegSetValueExA(key, "LastBootMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&online), sizeof online);
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace yrel::instrument
