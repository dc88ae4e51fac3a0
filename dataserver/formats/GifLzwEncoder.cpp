/*
 * Compresses rows of 8-bit indexes into GIF LZW data. Encode grows the current string, held as the
 * code omega, for as long as Find knows its extension; otherwise it emits omega, records the
 * longer string with Add and starts again from the last byte. Emit packs codes into m_block, and
 * Flush moves that block to the output behind its length byte.
 */
#include "dataserver/formats/GifLzwEncoder.h"

#include "dataserver/foundation/ProgressThread.h"

namespace {

constexpr int kClear = 256, kEnd = 257, kFirst = 258, kTableSize = 4096;
constexpr uint32_t kHashSlots = 16384;  // four times the table: short probes

// Keeps the top 14 bits of the 32-bit product, which gives a slot from 0 to 16383.
uint32_t HashOf(uint32_t key) { return (key * 2654435761u) >> 18; }

int BitLength(int code) {
  int bits = 0;
  while (code >> bits) ++bits;
  return bits;
}

}  // namespace

CGifLzwEncoder::CGifLzwEncoder()
    : m_hashKey(kHashSlots, 0),
      m_hashCode(kHashSlots, 0),
      m_hashGeneration(kHashSlots, 0) {}

void CGifLzwEncoder::Reset() {
  // A new generation makes every slot filled for the previous table count as empty, without
  // touching the arrays.
  ++m_generation;
  m_next = kFirst;
  m_width = 9;
}

int CGifLzwEncoder::Find(int prefix, uint8_t suffix) const {
  const uint32_t key = static_cast<uint32_t>(prefix) << 8 | suffix;
  for (uint32_t slot = HashOf(key);; slot = (slot + 1) & (kHashSlots - 1)) {
    // A slot of another generation ends the probe. One is always met, since a table has at most
    // 3838 entries (codes 258 to 4095).
    if (m_hashGeneration[slot] != m_generation) return -1;
    if (m_hashKey[slot] == key) return m_hashCode[slot];
  }
}

void CGifLzwEncoder::Add(int prefix, uint8_t suffix) {
  const uint32_t key = static_cast<uint32_t>(prefix) << 8 | suffix;
  uint32_t slot = HashOf(key);
  while (m_hashGeneration[slot] == m_generation) slot = (slot + 1) & (kHashSlots - 1);
  m_hashGeneration[slot] = m_generation;
  m_hashKey[slot] = key;
  m_hashCode[slot] = static_cast<uint16_t>(m_next);
  // The width follows the code just assigned: adding 511 keeps 9 bits, adding 512 makes the next
  // code 10 bits wide.
  m_width = BitLength(m_next);
  ++m_next;
}

void CGifLzwEncoder::Emit(int code, std::vector<uint8_t>& out) {
  m_bits |= static_cast<uint32_t>(code) << m_bitCount;
  m_bitCount += m_width;
  while (m_bitCount >= 8) {
    m_block[1 + m_blockLength++] = static_cast<uint8_t>(m_bits);
    m_bits >>= 8;
    m_bitCount -= 8;
    if (m_blockLength == 255) Flush(out);
  }
}

void CGifLzwEncoder::Flush(std::vector<uint8_t>& out) {
  if (m_blockLength == 0) return;
  m_block[0] = static_cast<uint8_t>(m_blockLength);
  out.insert(out.end(), m_block, m_block + 1 + m_blockLength);
  m_blockLength = 0;
}

int CGifLzwEncoder::Encode(const uint8_t* indexes, uint32_t width, uint32_t rows, std::vector<uint8_t>& out,
                           CProgressThread* progress) {
  Reset();
  m_bits = 0;
  m_bitCount = 0;
  m_blockLength = 0;
  out.push_back(8);
  Emit(kClear, out);
  int omega = -1;
  for (uint32_t row = 0; row < rows; ++row) {
    const uint8_t* p = indexes + static_cast<size_t>(row) * width;
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t k = p[x];
      if (omega < 0) {
        omega = k;
        continue;
      }
      const int found = Find(omega, k);
      if (found >= 0) {
        omega = found;
      } else if (m_next == kTableSize) {
        // Both codes must go out before Reset, while the width is still 12; the decoder returns to
        // 9 bits only after it has read the clear code.
        Emit(omega, out);
        Emit(kClear, out);
        Reset();
        omega = k;
      } else {
        Emit(omega, out);
        Add(omega, k);
        omega = k;
      }
    }
    if (progress) {
      progress->AddProgress(width);
      // A stopped run leaves the sub-blocks flushed so far in `out`, without a terminator.
      if (progress->WaitForStopRequest(0)) return -1;
    }
  }
  if (omega >= 0) Emit(omega, out);
  Emit(kEnd, out);
  if (m_bitCount > 0) {
    // There is room for this last partial byte, because Emit flushes as soon as the block holds
    // 255.
    m_block[1 + m_blockLength++] = static_cast<uint8_t>(m_bits);
    m_bits = 0;
    m_bitCount = 0;
  }
  Flush(out);
  out.push_back(0);
  return 1;
}
