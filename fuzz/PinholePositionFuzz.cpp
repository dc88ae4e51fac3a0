// A pinhole's position file ("bin\<name>.pos"): every line parsed, a key
// looked up and a position stored back into it.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "hardware/light/PinholePositionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(".pos");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  yrel::hardware::PinholePositionFile file(path);
  yrel::hardware::PinholePositionFile::Position last;
  file.Find(132, &last);
  file.HasKey(last.key);
  file.Store({last.key, last.x, last.y, last.z});
  return 0;
}
