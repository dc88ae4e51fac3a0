// A parameter archive in either form, read with a fixed exchange sequence.
#include <cstddef>
#include <cstdint>

#include "fuzz/ArchiveSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  CParameterArchive archive;
  archive.SetTextForm(data[0] & 1);
  if (!archive.SetBuffer(data + 1, static_cast<DWORD>(size - 1))) return 0;
  archive.StartReading();
  fuzz::ExchangeSequence(archive);
  return 0;
}
