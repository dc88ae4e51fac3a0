// The light devices' texts from the database and "bin\collim.bin": a
// pinhole's size table description, a blanking description and the
// collimators' base data, each read from the same input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hardware/light/AOM.h"
#include "hardware/light/CollimBaseData.h"
#include "hardware/light/PinholeSizeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  yrel::hardware::PinholeSizeTable table;
  table.Build(text, 10.0, 1.0, 1499);
  table.Size(table.ValueFor(100.0, 1499));
  long value = 0;
  yrel::hardware::CAOM::LineValue(text, 1, value);
  yrel::hardware::CAOM::LineValue(text, 2, value);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  yrel::hardware::CollimBaseData::Section section;
  if (yrel::hardware::CollimBaseData::ReadSection(lines, "440762", section) ==
      yrel::hardware::CollimBaseData::Read::Found)
    for (long nm = section.First(); nm <= section.Last() && nm < section.First() + 100; ++nm)
      yrel::hardware::CollimBaseData::Interpolate(section, nm, true);
  return 0;
}
