#pragma once
// Writes structured-storage image files (".qfb") for tests and fuzz seeds:
// typed values into streams of a compound file.
#include <cstdint>
#include <string>
#include <vector>

namespace qfb_test {

// The bytes of typed values.
class Values {
 public:
  Values& Int(int32_t v);
  Values& Real(double v);
  Values& Text(const std::string& text);
  Values& Blob(const std::vector<uint8_t>& bytes);
  Values& Raw(const std::vector<uint8_t>& bytes);
  Values& Code(uint16_t code);
  // The pixel marker, the 24-byte block header and the rows.
  Values& Pixels(int32_t width, int32_t height, int32_t pixelType, int32_t bits, const std::vector<uint8_t>& rows);
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  void Put32(uint32_t v);
  std::vector<uint8_t> m_bytes;
};

struct QfbFile {
  std::vector<uint8_t> header;  // "Image/Contents"
  std::vector<uint8_t> scaling;  // "Image/Scaling/Contents"
  std::vector<std::vector<uint8_t>> items;  // "Image/Item(n)/Contents"
  std::vector<uint8_t> tags;  // "Tags", none when empty
};

// The header values of a file (version, type, two texts, sizes, pixel type,
// item count, bits); pixels may follow for a single-image file.
Values Header(int32_t type, int32_t width, int32_t height, int32_t planes, int32_t pixelType, int32_t items,
              int32_t bits, uint32_t version = 0x30001003u);
// Pixel sizes with one unit code for X and Y and one for Z.
Values Scaling(double x, double y, double z, int32_t lateralUnit, int32_t axialUnit);
// An item's values: eleven plain values, then at position 11 a coordinate
// blob when plane >= 0, then the pixels.
Values Item(int plane, int channel, int time);

bool WriteQfb(const std::string& path, const QfbFile& file);

}  // namespace qfb_test
