#pragma once
// The tables of the deflate format shared by the compressed stream reader and
// writer, and the Adler-32 checksum of the zlib stream around it.
#include <cstddef>
#include <cstdint>

namespace deflate_format {

constexpr int kMaxBits = 15;
constexpr int kLiteralCodes = 288;    // including the two unused length codes
constexpr int kLengthSymbolsUsed = 286;
constexpr int kDistanceCodes = 30;
constexpr int kCodeLengthCodes = 19;
constexpr int kEndOfBlock = 256;
constexpr int kWindowSize = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;

// Lengths of the symbols 257..285.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The fixed code's literal/length lengths: 0-143 8 bits, 144-255 9, 256-279 7, 280-287 8.
inline int FixedLiteralLength(int symbol) {
  return symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
}

// Adler-32 of RFC 1950; starts at 1.
class CAdler32 {
 public:
  void Update(const uint8_t* bytes, size_t count) {
    constexpr uint32_t kBase = 65521;
    while (count > 0) {
      size_t run = count < 5552 ? count : 5552;  // no overflow before the modulo
      count -= run;
      while (run-- > 0) {
        m_a += *bytes++;
        m_b += m_a;
      }
      m_a %= kBase;
      m_b %= kBase;
    }
  }
  uint32_t Value() const { return (m_b << 16) | m_a; }

 private:
  uint32_t m_a = 1;
  uint32_t m_b = 0;
};

}  // namespace deflate_format
