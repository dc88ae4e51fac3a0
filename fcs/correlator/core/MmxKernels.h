#pragma once
// The packed engine's inner loops, each with its plain loop beside it: the
// plain form states the sums, the others are what the engine runs, and all
// give the same results for every input.
#include <cstddef>
#include <cstdint>

namespace correlix {

// How AccumulateLags forms its products. Automatic picks by the bins; a
// path whose bounds the bins pass falls back to Wide.
enum class LagPath {
  Automatic,
  Wide,     // 64-bit products, bin by bin
  Lanes32,  // 32-bit lanes over every group of 8 reference bins
  Listed,   // 32-bit lanes over the groups with a photon only
  Lanes16,  // 16-bit products summed pairwise into 32-bit lanes
};

// For a window of count + 16 bins of B (count a multiple of 8) and count
// reference bins of A: g[i] += sum over r < count of a[r] * b[r + 9 + i] for
// the lags i = 0..7; *sumA and *sumB receive the sums of a[0..count) and
// b[0..count). b may equal a.
void AccumulateLags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g, uint64_t* sumA, uint64_t* sumB,
                    LagPath path = LagPath::Automatic);
void AccumulateLagsPlain(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g, uint64_t* sumA,
                         uint64_t* sumB);

// out[k] = in[2k] + in[2k + 1] for k < n: bins merged pairwise into bins of
// twice the width.
void PairSums(const uint32_t* in, size_t n, uint32_t* out);
void PairSumsPlain(const uint32_t* in, size_t n, uint32_t* out);
// The same from 16-bit bins.
void PairSums(const uint16_t* in, size_t n, uint32_t* out);
void PairSumsPlain(const uint16_t* in, size_t n, uint32_t* out);

}  // namespace correlix
