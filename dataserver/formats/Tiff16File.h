#pragma once
// A 16-bit TIFF mapped whole for reading, with its parsed header. Owned by
// one reading operation; unmapped with it.
#include "dataserver/foundation/TempFileMapping.h"
#include "dataserver/formats/Tiff16Header.h"

struct Tiff16File {
  CTempFileMapping mapping;
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  Tiff16Info info;

  // False when the file cannot be mapped (reported unless silent).
  bool Map(const char* fileName, BOOL silent);
  // The 16-bit sample `sample` (0..2) of pixel x in image row r.
  uint16_t Sample(uint64_t rowStart, uint32_t x, int sample) const;
  // Where image row r of sample plane `sample` starts; the rows were checked.
  uint64_t RowOf(uint32_t r, int sample) const;
};
