#pragma once
// A raw photon file for the tests that open one: 0.2 s of photons, both
// channels together every 23 ticks and channel 1 alone in between, so
// both auto-correlations and the cross-correlation have curves.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "interfaces/hardware/FcsRawDataFormat.h"

namespace yrel::fcs::testing {

inline void WriteRawPhotonFile(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out.write(kFcsRawDataIdentification, kFcsRawDataIdentificationBytes);
  for (int i = 0; i < 4000000 / 23; ++i) {
    const uint16_t word = static_cast<uint16_t>((i % 2 ? 0x0300 : 0x0100) | 20);
    const char bytes[2] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
    out.write(bytes, 2);
  }
}

}  // namespace yrel::fcs::testing
