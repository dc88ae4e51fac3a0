/*
 * Expands GIF LZW data into one index byte per pixel. Decode gathers the bytes of length-prefixed
 * sub-blocks into a bit buffer, least significant bit first, and cuts codes from it, so a code may
 * straddle two sub-blocks. An accepted code is unwound through the prefix and suffix tables onto a
 * stack and popped into the output; while there is room, the previous code plus this string's
 * first byte becomes a new entry.
 */
#include "dataserver/formats/GifLzwDecoder.h"

#include "dataserver/foundation/ProgressThread.h"

namespace {

constexpr int kTableSize = 4096;

}  // namespace

CGifLzwDecoder::CGifLzwDecoder() : m_suffix(kTableSize, 0), m_prefix(kTableSize, kTableSize), m_stack(kTableSize) {}

int CGifLzwDecoder::Decode(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& indexes,
                           size_t& used, CProgressThread* progress, CWorkerThread* stopSource) {
  indexes.clear();
  used = 0;
  if (length < 1) return 0;
  const int minimum = data[0];
  if (minimum < 1 || minimum > 8) return 0;
  // With a minimum of 8, clear is 256, end is 257, the first free code is 258 and codes start 9
  // bits wide.
  const int clear = 1 << minimum, end = clear + 1;
  int next = clear + 2, width = minimum + 1, previous = -1;
  uint8_t previousFirst = 0;
  for (int code = 0; code < clear; ++code) {
    m_suffix[code] = static_cast<uint8_t>(code);
    m_prefix[code] = kTableSize;
  }
  uint32_t bits = 0;
  int bitCount = 0;
  size_t at = 1;
  for (;;) {
    if (at >= length) return 0;
    const size_t block = data[at++];
    if (block == 0) break;
    if (at + block > length) return 0;
    const size_t before = indexes.size();
    for (size_t i = 0; i < block; ++i) {
      bits |= static_cast<uint32_t>(data[at + i]) << bitCount;
      bitCount += 8;
      while (bitCount >= width) {
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        if (code == end) {
          // Sub-blocks after the end code are passed over up to the terminator.
          used = at + block;
          while (used < length && data[used] != 0 && used + 1 + data[used] <= length) used += 1 + data[used];
          if (used < length && data[used] == 0) ++used;
          return 1;
        }
        if (code == clear) {
          next = clear + 2;
          width = minimum + 1;
          previous = -1;
          continue;
        }
        // A code equal to next names the entry this step is about to add: the previous string plus
        // its own first byte. After code 65, code 258 yields 65 65. Larger codes have no entry
        // yet.
        if (code > next || (code == next && previous < 0)) return 0;
        if (previous < 0 && code >= clear) return 0;
        // The code's string, last byte first, on the stack.
        int depth = 0;
        int c = code;
        if (code == next) {
          m_stack[depth++] = previousFirst;
          c = previous;
        }
        while (c >= clear) {
          // One stack slot stays free for the root byte pushed after the loop.
          if (depth >= kTableSize - 1 || c >= kTableSize) return 0;
          m_stack[depth++] = m_suffix[c];
          c = m_prefix[c];
        }
        m_stack[depth++] = static_cast<uint8_t>(c);
        const uint8_t first = static_cast<uint8_t>(c);
        while (depth > 0) {
          --depth;
          // Bytes past the limit are dropped, but the table keeps growing so that later codes
          // still parse and the end of the data is found.
          if (indexes.size() < limit) indexes.push_back(m_stack[depth]);
        }
        if (previous >= 0 && next < kTableSize) {
          m_prefix[next] = static_cast<uint16_t>(previous);
          m_suffix[next] = first;
          ++next;
          // Adding entry 511 makes next 512, so the following code is read with 10 bits. At 12
          // bits the width stays until a clear code.
          if (next == (1 << width) && width < 12) ++width;
        }
        previous = code;
        previousFirst = first;
      }
    }
    at += block;
    if (stopSource && stopSource->WaitForStopRequest(0)) return -1;
    if (progress) progress->AddProgress(static_cast<double>(indexes.size() - before));
  }
  // Data that ends at the terminator without an end code also succeeds, so 1 does not promise
  // `limit` indexes.
  used = at;
  return 1;
}
