// A ".lut" palette file of either form, written to the test folder, loaded
// into palette tables and saved again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/PaletteFile.h"
#include "platform/base/ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = yrel::platform::ProgramFolder() + "/fuzz.lut";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(3);
  CPaletteFile file;
  file.SetPath("C:\\fuzz.lut");
  if (file.Load(tables, true)) {
    file.SetPath("C:\\fuzz-saved.lut");
    file.Save(tables);
  }
  tables->DropUse();
  return 0;
}
