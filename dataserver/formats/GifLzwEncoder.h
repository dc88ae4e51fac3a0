#pragma once
// The GIF encoder's variable-length LZW coder for 8-bit indexes: a string's
// extension is found through a hash of (prefix, suffix), so neither a
// crowded code nor a table reset costs a scan. Codes are packed least
// significant bit first into 255-byte sub-blocks. One object per image, on
// the calling thread; its tables take about 150 KiB.
#include <cstdint>
#include <vector>

class CProgressThread;

class CGifLzwEncoder {
 public:
  CGifLzwEncoder();
  // Appends the minimum code size 8, the sub-blocks and the zero-length
  // block to `out`. The indexes are `rows` rows of `width` bytes in file
  // order; after each row the progress advances by the width and a stop
  // request ends the coding with -1. Else 1.
  int Encode(const uint8_t* indexes, uint32_t width, uint32_t rows, std::vector<uint8_t>& out,
             CProgressThread* progress);

 private:
  void Reset();
  int Find(int prefix, uint8_t suffix) const;
  void Add(int prefix, uint8_t suffix);
  void Emit(int code, std::vector<uint8_t>& out);
  void Flush(std::vector<uint8_t>& out);

  // Open addressing over (prefix << 8 | suffix); a slot belongs to the
  // current table only when its generation is the table's.
  std::vector<uint32_t> m_hashKey;
  std::vector<uint16_t> m_hashCode;
  std::vector<uint32_t> m_hashGeneration;
  uint32_t m_generation = 1;
  int m_next = 258;
  int m_width = 9;
  uint32_t m_bits = 0;  // pending bits, least significant first
  int m_bitCount = 0;
  uint8_t m_block[256] = {};
  int m_blockLength = 0;
};
