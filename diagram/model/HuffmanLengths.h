#pragma once
// Canonical Huffman codes of the deflate writer: code lengths from symbol
// frequencies, limited to a maximum length, and the codes of those lengths.
#include <cstdint>

namespace huffman_lengths {

// Fills lengths[0..count) for the frequencies. At least two symbols get a
// code (unused ones are added at the lowest indices), so that every code
// is complete as strict decoders want. No length exceeds limit.
void Build(const uint32_t* frequencies, int count, int limit, uint8_t* lengths);

// The canonical codes of RFC 1951 for the lengths (0: no code).
void Codes(const uint8_t* lengths, int count, uint16_t* codes);

}  // namespace huffman_lengths
