// Writes the simulated instrument's configuration database and program file
// into a program folder and points the hardware server's database path at it.
#include <cstdio>
#include <string>

#include "platform/base/WinError.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/registry/Registry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string database = folder + "/Database/KetraHardware.mdb";
  if (!yrel::instrument::WriteDefaultProgramFile(folder + "/bin/YrelDsp.out") ||
      !yrel::instrument::WriteDefaultHardwareDatabase(database, yrel::instrument::kDefaultProgramFile)) {
    std::fprintf(stderr, "cannot write the instrument files into %s\n", folder.c_str());
    return 1;
  }
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Gorm Kvist Pelm GmbH\\Ketra\\Database", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  const std::string path = "C:\\Database\\KetraHardware.mdb";
  const LSTATUS status = RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                        static_cast<DWORD>(path.size()));
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : 1;
}
