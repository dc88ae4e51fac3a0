#pragma once
// A colour grab as the test operator writes it: a binary PPM of 8-bit
// red, green, blue samples, row by row from the top.
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace yrel::testing {

struct PpmPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

inline bool ReadPpm(const char* path, PpmPicture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255 ||
      picture.width <= 0 || picture.height <= 0)
    return false;
  in.get();
  picture.rgb.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
  return bool(in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size())));
}

}  // namespace yrel::testing
