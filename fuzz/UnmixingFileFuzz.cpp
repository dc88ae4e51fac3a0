// Unmixing parameter sets: ".umx" files (text form) and the blocks that
// recordings carry (binary form); the first byte chooses the form.
#include <cstddef>
#include <cstdint>

#include "dataserver/calc/SpectralDcvParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x7FFFFFFF) return 0;
  if (!(data[0] & 1)) {
    CSpectralDcvParameters set;
    set.ReadBinary(data + 1, size - 1);
    return 0;
  }
  CParameterArchive archive;
  archive.SetTextForm(data[0] & 1);
  archive.StartReading();
  if (!archive.SetBuffer(data + 1, static_cast<DWORD>(size - 1))) return 0;
  CSpectralDcvParameters set;
  set.Serialize(archive);
  return 0;
}
