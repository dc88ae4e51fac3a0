#include "fcs/correlator/core/PhotonTimes.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORRELIX_HAS_WIDE_TIMES 1
#endif

namespace correlix {

#ifdef CORRELIX_HAS_WIDE_TIMES
namespace {

// Per channel bits of two words (bit s: the first word's slot s, bit 4 + s:
// the second's), the lanes of the pair's eight slot times that hold their
// photons, in slot order.
struct alignas(32) PairCompress {
  uint32_t lane[256][8];
  PairCompress() {
    for (int m = 0; m < 256; ++m) {
      int n = 0;
      for (int b = 0; b < 8; ++b)
        if (m & (1 << b)) lane[m][n++] = static_cast<uint32_t>(b);
      for (; n < 8; ++n) lane[m][n] = 0;
    }
  }
};

const PairCompress& PairTable() {
  static const PairCompress table;
  return table;
}

// Eight words: their slot-0 times from the block's running time, then the
// photons of each pair of words packed into the output.
__attribute__((target("avx2,bmi2"))) inline uint32_t* EightWords(const uint8_t* bytes, uint64_t bits,
                                                                 const PairCompress& c, __m256i& base,
                                                                 uint32_t* o) {
  const __m256i words = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
  // T + 3 per word, summed from the first word on.
  __m256i x = _mm256_add_epi32(_mm256_and_si256(words, _mm256_set1_epi32(0xFF)), _mm256_set1_epi32(3));
  x = _mm256_add_epi32(x, _mm256_slli_si256(x, 4));
  x = _mm256_add_epi32(x, _mm256_slli_si256(x, 8));
  const __m256i carry = _mm256_permutevar8x32_epi32(x, _mm256_set1_epi32(3));
  x = _mm256_add_epi32(x, _mm256_blend_epi32(_mm256_setzero_si256(), carry, 0xF0));
  // base holds the time before the eight words less 3, so base + x is each word's slot 0.
  const __m256i slot0 = _mm256_add_epi32(base, x);
  base = _mm256_add_epi32(base, _mm256_permutevar8x32_epi32(x, _mm256_set1_epi32(7)));
  uint64_t lo, hi;
  std::memcpy(&lo, bytes, sizeof lo);
  std::memcpy(&hi, bytes + 8, sizeof hi);
  const uint32_t mask = static_cast<uint32_t>(_pext_u64(lo, bits) | (_pext_u64(hi, bits) << 16));
  const __m256i slots = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
  for (int k = 0; k < 4; ++k) {
    const uint32_t m = (mask >> (8 * k)) & 0xFFu;
    // The pair's slot times: four of word 2k, then four of word 2k + 1.
    const __m256i pair = _mm256_setr_epi32(2 * k, 2 * k, 2 * k, 2 * k, 2 * k + 1, 2 * k + 1, 2 * k + 1, 2 * k + 1);
    const __m256i times = _mm256_add_epi32(_mm256_permutevar8x32_epi32(slot0, pair), slots);
    const __m256i lane = _mm256_load_si256(reinterpret_cast<const __m256i*>(c.lane[m]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_permutevar8x32_epi32(times, lane));
    o += __builtin_popcount(m);
  }
  return o;
}

__attribute__((target("avx2,bmi2"))) uint32_t* WideTimes(const uint8_t* bytes, size_t count, int ch, uint32_t* o,
                                                        uint32_t* time) {
  const PairCompress& c = PairTable();
  // The channel's slot bits in the pattern bytes, which are the odd bytes.
  const uint64_t bits = ch == 0 ? 0x5500550055005500ull : 0xAA00AA00AA00AA00ull;
  __m256i base = _mm256_set1_epi32(static_cast<int>(*time - 3));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) o = EightWords(bytes + 2 * i, bits, c, base, o);
  uint32_t end = static_cast<uint32_t>(_mm256_cvtsi256_si32(base)) + 3;
  if (i < count) {
    // The last words padded with empty ones, whose 3 ticks each are taken back.
    uint8_t last[16] = {};
    std::memcpy(last, bytes + 2 * i, 2 * (count - i));
    o = EightWords(last, bits, c, base, o);
    end = static_cast<uint32_t>(_mm256_cvtsi256_si32(base)) + 3 - 3 * static_cast<uint32_t>(8 - (count - i));
  }
  *time = end;
  return o;
}

}  // namespace

bool HasWideChannelTimes() {
  static const bool has = [] {
    __builtin_cpu_init();
    // AMD's families 15h and 17h run the bit extract in microcode, hundreds of
    // cycles a call: the word-by-word loop is faster there.
    const bool slowExtract = __builtin_cpu_is("amdfam15h") || __builtin_cpu_is("amdfam17h");
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") && !slowExtract;
  }();
  return has;
}

uint32_t* WideChannelTimes(const uint8_t* bytes, size_t count, int ch, uint32_t* out, uint32_t* time) {
  return WideTimes(bytes, count, ch, out, time);
}

#else

bool HasWideChannelTimes() { return false; }

uint32_t* WideChannelTimes(const uint8_t*, size_t, int, uint32_t* out, uint32_t*) { return out; }

#endif

}  // namespace correlix
