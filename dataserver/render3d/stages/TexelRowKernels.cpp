#include "dataserver/render3d/stages/TexelRowKernels.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Named, so that unity builds keep these apart from their neighbours' helpers.
namespace texel_rows {

constexpr int kMaxTwoByteSample = 4095;

// The plain loop: one texel at a time, every rule spelled out.

template <class T>
T SampleAt(const TexelRowSource& source, int i) {
  return static_cast<const T*>(source.samples)[static_cast<size_t>(i) * source.step];
}

template <class T>
int PlainIndex(T sample, int entries) {
  if constexpr (sizeof(T) == 1) {
    return sample < entries ? sample : entries - 1;
  } else {
    const int v = sample > kMaxTwoByteSample ? kMaxTwoByteSample : sample;
    return entries >= 4096 ? v : std::min(v >> 4, entries - 1);
  }
}

template <class T>
int PlainWeight(T sample) {
  return sizeof(T) == 1 ? sample : std::min<int>(sample, kMaxTwoByteSample);
}

template <class T>
BYTE PlainByte(T sample) {
  return static_cast<BYTE>(sizeof(T) == 1 ? sample : std::min<int>(sample, kMaxTwoByteSample) >> 4);
}

template <class T>
void PlainWrite(BYTE* out, int size, const TexelRowSource& source, int count) {
  for (int i = 0; i < count; ++i, out += size) {
    const T sample = SampleAt<T>(source, i);
    if (source.table) {
      std::memcpy(out, source.table + static_cast<size_t>(PlainIndex(sample, source.entries)) * size, size);
      continue;
    }
    const BYTE b = PlainByte(sample);
    for (int k = 0; k < size; ++k) out[k] = size == 2 && k == 1 ? 255 : b;
  }
}

template <class T>
void PlainAccumulate(int32_t* weights, int32_t* colours, bool add, const TexelRowSource& source, int count) {
  for (int i = 0; i < count; ++i) {
    const T sample = SampleAt<T>(source, i);
    int32_t weight, colour[4];
    if (source.table) {
      weight = PlainWeight(sample);
      const BYTE* entry = source.table + static_cast<size_t>(PlainIndex(sample, source.entries)) * 4;
      for (int k = 0; k < 4; ++k) colour[k] = weight * entry[k];
    } else {
      weight = PlainByte(sample);
      for (int k = 0; k < 4; ++k) colour[k] = weight * weight;
    }
    weights[i] = (add ? weights[i] : 0) + weight;
    for (int k = 0; k < 4; ++k) colours[4 * i + k] = (add ? colours[4 * i + k] : 0) + colour[k];
  }
}

// The row-wise kernels: the choices made once per row, loops without
// branches the compiler can unroll and vectorise.

// Table indices. Full tables (256 entries for one byte, 4096 for two) need
// only the clamp of two-byte samples.
template <class T, bool Full>
inline unsigned IndexOf(T sample, unsigned last) {
  if constexpr (sizeof(T) == 1) {
    if constexpr (Full) return sample;
    return sample < last ? sample : last;
  } else {
    const unsigned v = sample < kMaxTwoByteSample ? sample : kMaxTwoByteSample;
    if constexpr (Full) return v;
    const unsigned scaled = v >> 4;
    return scaled < last ? scaled : last;
  }
}

template <class T>
inline unsigned ByteOf(T sample) {
  if constexpr (sizeof(T) == 1) return sample;
  return (sample < kMaxTwoByteSample ? sample : kMaxTwoByteSample) >> 4;
}

// One-byte samples through a full one-byte table, 32 a step, where the
// processor has AVX2: byte shuffles of the table's sixteen 16-entry
// blocks, each block stored as its difference (xor) to the one before
// within its half of the table. Subtracting 16 per block walks the index
// below zero (bit 7 set: the shuffle gives 0) once past the sample's
// block, so the xor of the shuffles is the sample's entry; bit 7 of the
// sample picks the half. Returns the texels done (a multiple of 32).
__attribute__((target("avx2"))) int LookUpBytesWide(BYTE* out, const BYTE* in, const BYTE* table, int count) {
  __m256i blocks[2][8];
  for (int half = 0; half < 2; ++half)
    for (int k = 0; k < 8; ++k) {
      const BYTE* block = table + 128 * half + 16 * k;
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
      if (k) v = _mm_xor_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(block - 16)));
      blocks[half][k] = _mm256_broadcastsi128_si256(v);
    }
  const __m256i sixteen = _mm256_set1_epi8(16), top = _mm256_set1_epi8(static_cast<char>(0x80));
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    __m256i a = v, b = _mm256_xor_si256(v, top), lo = _mm256_setzero_si256(), hi = lo;
    for (int k = 0; k < 8; ++k) {
      lo = _mm256_xor_si256(lo, _mm256_shuffle_epi8(blocks[0][k], a));
      hi = _mm256_xor_si256(hi, _mm256_shuffle_epi8(blocks[1][k], b));
      a = _mm256_sub_epi8(a, sixteen), b = _mm256_sub_epi8(b, sixteen);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_blendv_epi8(lo, hi, v));
  }
  return i;
}

// Samples through a full table, 8 a step with AVX2 gathers: each lane
// reads the 4 bytes at its entry, moved back to stay inside the table at
// its end and shifted down by as much. Returns the texels done (a
// multiple of 8).
template <class T, int Size>
__attribute__((target("avx2"))) int LookUpGathered(BYTE* out, const T* in, const BYTE* table, int entries,
                                                   int count) {
  const __m256i largest = _mm256_set1_epi32(sizeof(T) == 1 ? 255 : kMaxTwoByteSample);
  const __m256i limit = _mm256_set1_epi32(entries * Size - 4);
  const __m256i low = _mm256_set1_epi32(Size == 1 ? 0xFF : 0xFFFF);
  const auto* base = reinterpret_cast<const int*>(table);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i index;
    if constexpr (sizeof(T) == 1)
      index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)));
    else
      index = _mm256_min_epu32(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i))),
                               largest);
    if constexpr (Size == 4) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_i32gather_epi32(base, index, 4));
      continue;
    }
    const __m256i offset = Size == 2 ? _mm256_slli_epi32(index, 1) : index;
    const __m256i inside = _mm256_min_epu32(offset, limit);
    const __m256i shift = _mm256_slli_epi32(_mm256_sub_epi32(offset, inside), 3);
    const __m256i v = _mm256_and_si256(_mm256_srlv_epi32(_mm256_i32gather_epi32(base, inside, 1), shift), low);
    // Lanes 0-3 and 4-7 packed within their halves, then the halves joined.
    const __m256i words = _mm256_packus_epi32(v, v);
    if constexpr (Size == 2) {
      const __m256i joined = _mm256_permute4x64_epi64(words, 0x08);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm256_castsi256_si128(joined));
    } else {
      const __m256i bytes = _mm256_packus_epi16(words, words);
      const __m256i joined = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(joined));
    }
  }
  return i;
}

bool g_wide = true;

bool WideLookUpAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available && g_wide;
}

template <class T, int Size, bool Full, bool Unit>
void LookUpRow(BYTE* __restrict out, const T* __restrict in, int step, const BYTE* __restrict table, int entries,
               int count) {
  const unsigned last = static_cast<unsigned>(entries - 1);
  int i = 0;
  if constexpr (sizeof(T) == 1 && Size == 1 && Full && Unit) {
    if (count >= 32 && WideLookUpAvailable()) i = LookUpBytesWide(out, in, table, count);
  } else if constexpr (Full && Unit) {
    if (count >= 8 && WideLookUpAvailable()) i = LookUpGathered<T, Size>(out, in, table, entries, count);
  }
  if constexpr (Size == 1) {
    // Eight texels a store: fewer stores for the loads to be checked
    // against.
    for (; i + 8 <= count; i += 8) {
      uint64_t eight = 0;
      for (int k = 0; k < 8; ++k) {
        const size_t at = Unit ? size_t(i + k) : size_t(i + k) * step;
        eight |= uint64_t(table[IndexOf<T, Full>(in[at], last)]) << (8 * k);
      }
      std::memcpy(out + i, &eight, 8);
    }
  }
  for (; i < count; ++i) {
    const unsigned index = IndexOf<T, Full>(in[Unit ? i : static_cast<size_t>(i) * step], last);
    if constexpr (Size == 1) {
      out[i] = table[index];
    } else if constexpr (Size == 2) {
      uint16_t v;
      std::memcpy(&v, table + 2 * index, 2);
      std::memcpy(out + 2 * i, &v, 2);
    } else {
      uint32_t v;
      std::memcpy(&v, table + 4 * index, 4);
      std::memcpy(out + 4 * i, &v, 4);
    }
  }
}

template <class T, int Size, bool Unit>
void BytesRow(BYTE* __restrict out, const T* __restrict in, int step, int count) {
  if constexpr (sizeof(T) == 1 && Size == 1 && Unit) {
    std::memcpy(out, in, count);
  } else {
    for (int i = 0; i < count; ++i) {
      const unsigned b = ByteOf(in[Unit ? i : static_cast<size_t>(i) * step]);
      if constexpr (Size == 1) {
        out[i] = static_cast<BYTE>(b);
      } else if constexpr (Size == 2) {
        out[2 * i] = static_cast<BYTE>(b), out[2 * i + 1] = 255;
      } else {
        const uint32_t v = b * 0x01010101u;
        std::memcpy(out + 4 * i, &v, 4);
      }
    }
  }
}

// The palette ramp of a full table computed instead of looked up: entry
// i = i x 255 / 256 (i - 1 above 0) for one-byte samples, i x 255 / 4096
// of the clamped sample for two-byte ones.
template <class T>
inline BYTE RampOf(T sample) {
  if constexpr (sizeof(T) == 1) return static_cast<BYTE>(sample - (sample != 0));
  return static_cast<BYTE>((IndexOf<T, true>(sample, 0) * 255u) >> 12);
}

template <class T>
__attribute__((target("avx2"))) int RampWide(BYTE* out, const T* in, int count) {
  int i = 0;
  if constexpr (sizeof(T) == 1) {
    const __m256i one = _mm256_set1_epi8(1);
    for (; i + 32 <= count; i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_subs_epu8(v, one));
    }
  } else {
    // (s x 16) x 255 / 65536 of s up to 4095, 16 texels a step.
    const __m256i largest = _mm256_set1_epi16(kMaxTwoByteSample), factor = _mm256_set1_epi16(255);
    for (; i + 16 <= count; i += 16) {
      const __m256i v = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), largest);
      const __m256i texels = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 4), factor);
      const __m256i bytes = _mm256_packus_epi16(texels, texels);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08)));
    }
  }
  return i;
}

template <class T>
void RampRow(BYTE* __restrict out, const T* __restrict in, int count) {
  int i = WideLookUpAvailable() ? RampWide(out, in, count) : 0;
  for (; i < count; ++i) out[i] = RampOf(in[i]);
}

// Byte k of entry i of fitted lines.
inline int32_t LineByte(const TexelLines& lines, int k, int32_t i) {
  const float y = std::fma(static_cast<float>(i), lines.scale[k], lines.offset[k]);
  return static_cast<int32_t>(std::min(std::max(y, 0.f), lines.top[k]));
}

// Entry i (below 4096) of byte k in its word form with scale m, shift t,
// added a and subtracted b, as the two-byte kernel works it out.
inline int WordLineOf(int i, int m, int t, int a, int b, int top) {
  const int h = static_cast<int>((16u * i * m) >> 16);
  return std::min(std::max(std::min(h + a, 65535) - b, 0) >> t, top);
}

// Eight samples in 32-bit lanes, two-byte ones clamped.
template <class T>
__attribute__((target("avx2"))) inline __m256i EightSamples(const T* in) {
  if constexpr (sizeof(T) == 1) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)));
  } else {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    return _mm256_cvtepu16_epi32(_mm_min_epu16(v, _mm_set1_epi16(kMaxTwoByteSample)));
  }
}

// How a channel's line adds to a colour sum: not at all (it gives 0), as
// the sample squared (a line of the sample itself, one-byte samples), or
// as the sample times its line's byte, clamped or (lines that stay within
// 0 .. top + 1 over their entries, as they do not fall) not.
enum class LineTerm : uint8_t { kNone, kSquare, kLine, kLineClamped };

template <class T>
LineTerm TermOf(const TexelLines& lines, int k) {
  const float scale = lines.scale[k], offset = lines.offset[k], top = lines.top[k];
  if (top == 0.f) return LineTerm::kNone;
  if (sizeof(T) == 1 && scale == 1.f && offset >= 0.f && offset < 1.f && top == 255.f) return LineTerm::kSquare;
  const float last = std::fma(static_cast<float>(sizeof(T) == 1 ? 255 : kMaxTwoByteSample), scale, offset);
  return offset >= 0.f && last < top + 1.f ? LineTerm::kLine : LineTerm::kLineClamped;
}

// One channel's 4-byte texels from its table's lines, eight a step, each
// byte as LineByte has it; the first three bytes once where they are the
// same line (grey). Returns the texels done (a multiple of eight).
// LineByte of eight samples.
__attribute__((target("avx2,fma"))) inline __m256i LineBytes(__m256 sf, __m256 scale, __m256 offset, __m256 top) {
  const __m256 y = _mm256_fmadd_ps(sf, scale, offset);
  return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(y, _mm256_setzero_ps()), top));
}

template <class T, bool Grey>
__attribute__((target("avx2,fma"))) int LinesRowOf(BYTE* out, const T* in, const TexelLines& lines, int count) {
  __m256 scale[4], offset[4], top[4];
  for (int k = 0; k < 4; ++k) {
    scale[k] = _mm256_set1_ps(lines.scale[k]), offset[k] = _mm256_set1_ps(lines.offset[k]);
    top[k] = _mm256_set1_ps(lines.top[k]);
  }
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1, 0, 0, 0, -1, 4, 4, 4,
                                          -1, 8, 8, 8, -1, 12, 12, 12, -1);
  const auto byte = [&](__m256 sf, int k) __attribute__((target("avx2,fma"))) {
    return LineBytes(sf, scale[k], offset[k], top[k]);
  };
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 sf = _mm256_cvtepi32_ps(EightSamples(in + i));
    const __m256i alpha = _mm256_slli_epi32(byte(sf, 3), 24);
    __m256i texels;
    if constexpr (Grey) {
      texels = _mm256_or_si256(_mm256_shuffle_epi8(byte(sf, 0), spread), alpha);
    } else {
      texels = _mm256_or_si256(_mm256_or_si256(byte(sf, 0), _mm256_slli_epi32(byte(sf, 1), 8)),
                               _mm256_or_si256(_mm256_slli_epi32(byte(sf, 2), 16), alpha));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(i)), texels);
  }
  return i;
}

template <class T>
int LinesRow(BYTE* out, const T* in, const TexelLines& lines, int count) {
  bool grey = true;
  for (int k = 1; k < 3; ++k)
    grey = grey && lines.scale[k] == lines.scale[0] && lines.offset[k] == lines.offset[0] && lines.top[k] == lines.top[0];
  return grey ? LinesRowOf<T, true>(out, in, lines, count) : LinesRowOf<T, false>(out, in, lines, count);
}

bool LinesAvailable() {
  static const bool fma = __builtin_cpu_supports("fma");
  return fma && WideLookUpAvailable();
}

template <class T, int Size, bool Unit>
void WriteRow(BYTE* out, const TexelRowSource& source, int count) {
  const T* in = static_cast<const T*>(source.samples);
  if (!source.table) return BytesRow<T, Size, Unit>(out, in, source.step, count);
  if constexpr (Size == 1 && Unit) {
    if (source.ramp && source.entries == (sizeof(T) == 1 ? 256 : 4096)) return RampRow<T>(out, in, count);
  }
  const bool full = source.entries >= (sizeof(T) == 1 ? 256 : 4096);
  if constexpr (Size == 4 && Unit) {
    if (full && source.lines && source.lines->entries >= (sizeof(T) == 1 ? 256 : 4096) && LinesAvailable()) {
      const int done = LinesRow<T>(out, in, *source.lines, count);
      if (done == count) return;
      out += 4 * static_cast<size_t>(done), in += done, count -= done;
    }
  }
  if (full) return LookUpRow<T, Size, true, Unit>(out, in, source.step, source.table, source.entries, count);
  LookUpRow<T, Size, false, Unit>(out, in, source.step, source.table, source.entries, count);
}

template <class T, int Size>
void WriteRowOfSize(BYTE* out, const TexelRowSource& source, int count) {
  if (source.step == 1) return WriteRow<T, Size, true>(out, source, count);
  WriteRow<T, Size, false>(out, source, count);
}

template <class T>
void WriteRowOfType(BYTE* out, int size, const TexelRowSource& source, int count) {
  if (size == 1) return WriteRowOfSize<T, 1>(out, source, count);
  if (size == 2) return WriteRowOfSize<T, 2>(out, source, count);
  WriteRowOfSize<T, 4>(out, source, count);
}

// Four colour sums at once: the entry's bytes widened to 16-bit lanes
// (each beside a zero) times the weight, summed pairwise by madd into 32
// bits; the weight is at most 4095, so the products are exact.
inline __m128i WeightedEntry(const BYTE* entry, int32_t weight) {
  int32_t bytes;
  std::memcpy(&bytes, entry, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
  return _mm_madd_epi16(lanes, _mm_set1_epi32(weight));
}

template <bool Add>
inline void Store(int32_t* weights, int32_t* colours, int i, int32_t weight, __m128i colour) {
  auto* at = reinterpret_cast<__m128i*>(colours + 4 * static_cast<size_t>(i));
  if constexpr (Add) {
    weights[i] += weight;
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), colour));
  } else {
    weights[i] = weight;
    _mm_storeu_si128(at, colour);
  }
}

// The pair of texels 2j, 2j + 1 of eight: their lanes repeated four times.
__attribute__((target("avx2"))) inline __m256i PairOf(__m256i eight, int j) {
  return _mm256_permutevar8x32_epi32(eight, _mm256_setr_epi32(2 * j, 2 * j, 2 * j, 2 * j, 2 * j + 1, 2 * j + 1,
                                                                  2 * j + 1, 2 * j + 1));
}

template <class T, bool Add, bool Full, bool Unit>
void AccumulateLookedUp(int32_t* __restrict weights, int32_t* __restrict colours, const T* __restrict in, int step,
                        const BYTE* __restrict table, int entries, int count) {
  const unsigned last = static_cast<unsigned>(entries - 1);
  for (int i = 0; i < count; ++i) {
    const T sample = in[Unit ? i : static_cast<size_t>(i) * step];
    const int32_t s = sizeof(T) == 1 ? sample : (sample < kMaxTwoByteSample ? sample : kMaxTwoByteSample);
    Store<Add>(weights, colours, i, s, WeightedEntry(table + 4 * IndexOf<T, Full>(sample, last), s));
  }
}

template <class T, bool Add, bool Unit>
void AccumulateBytes(int32_t* __restrict weights, int32_t* __restrict colours, const T* __restrict in, int step,
                     int count) {
  for (int i = 0; i < count; ++i) {
    const int32_t b = static_cast<int32_t>(ByteOf(in[Unit ? i : static_cast<size_t>(i) * step]));
    Store<Add>(weights, colours, i, b, _mm_set1_epi32(b * b));
  }
}

template <class T, bool Add, bool Unit>
void AccumulateRow(int32_t* weights, int32_t* colours, const TexelRowSource& source, int count) {
  const T* in = static_cast<const T*>(source.samples);
  if (!source.table) return AccumulateBytes<T, Add, Unit>(weights, colours, in, source.step, count);
  if (source.entries >= (sizeof(T) == 1 ? 256 : 4096))
    return AccumulateLookedUp<T, Add, true, Unit>(weights, colours, in, source.step, source.table, source.entries,
                                                  count);
  AccumulateLookedUp<T, Add, false, Unit>(weights, colours, in, source.step, source.table, source.entries, count);
}

template <class T, bool Add>
void AccumulateRowOfMode(int32_t* weights, int32_t* colours, const TexelRowSource& source, int count) {
  if (source.step == 1) return AccumulateRow<T, Add, true>(weights, colours, source, count);
  AccumulateRow<T, Add, false>(weights, colours, source, count);
}

template <class T>
void AccumulateRowOfType(int32_t* weights, int32_t* colours, bool add, const TexelRowSource& source, int count) {
  if (add) return AccumulateRowOfMode<T, true>(weights, colours, source, count);
  AccumulateRowOfMode<T, false>(weights, colours, source, count);
}

}  // namespace texel_rows

void UseWideTexelKernels(bool wide) { texel_rows::g_wide = wide; }

void WriteTexelRowPlain(BYTE* out, int size, const TexelRowSource& source, int count) {
  if (source.bytes == 1) return texel_rows::PlainWrite<uint8_t>(out, size, source, count);
  texel_rows::PlainWrite<uint16_t>(out, size, source, count);
}

void WriteTexelRow(BYTE* out, int size, const TexelRowSource& source, int count) {
  if (count <= 0) return;
  if (source.bytes == 1) return texel_rows::WriteRowOfType<uint8_t>(out, size, source, count);
  texel_rows::WriteRowOfType<uint16_t>(out, size, source, count);
}

void AccumulateTexelRowPlain(int32_t* weights, int32_t* colours, bool add, const TexelRowSource& source,
                             int count) {
  if (source.bytes == 1) return texel_rows::PlainAccumulate<uint8_t>(weights, colours, add, source, count);
  texel_rows::PlainAccumulate<uint16_t>(weights, colours, add, source, count);
}

void AccumulateTexelRow(int32_t* weights, int32_t* colours, bool add, const TexelRowSource& source, int count) {
  if (count <= 0) return;
  if (source.bytes == 1) return texel_rows::AccumulateRowOfType<uint8_t>(weights, colours, add, source, count);
  texel_rows::AccumulateRowOfType<uint16_t>(weights, colours, add, source, count);
}

void MixTexelRowPlain(BYTE* out, const int32_t* weights, const int32_t* colours, int count,
                      const int32_t* reciprocals, size_t limit) {
  for (int i = 0; i < count; ++i, out += 4) {
    const size_t sum = static_cast<size_t>(weights[i] < 0 ? 0 : weights[i]);
    const int64_t f = reciprocals[sum < limit ? sum : limit - 1];
    for (int k = 0; k < 4; ++k)
      out[k] = static_cast<BYTE>(std::min<int64_t>((f * colours[4 * i + k] + 2) >> 16, 255));
  }
}

namespace texel_rows {

// The largest limit whose weights times 255 fit 32 bits.
constexpr size_t kWideMixLimit = 0x7FFFFFFF / 255;

// Eight mixed texels a step with AVX2, where every weight lies below the
// limit and every colour sum within 0 .. 255 x its weight: then the
// product with the reciprocal (65536 / weight) stays below 2^24 and 32-bit
// lanes give the plain loop's bytes. Other groups of eight go to it.
__attribute__((target("avx2"))) int MixWide(BYTE* out, const int32_t* weights, const int32_t* colours, int count,
                                            const int32_t* reciprocals, size_t limit) {
  const __m256i last = _mm256_set1_epi32(static_cast<int>(limit - 1));
  const __m256i round = _mm256_set1_epi32(2);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
    bool inside = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(w, last), last)) == -1;
    if (!inside) {
      MixTexelRowPlain(out + 4 * static_cast<size_t>(i), weights + i, colours + 4 * static_cast<size_t>(i), 8,
                       reciprocals, limit);
      continue;
    }
    const __m256i f = _mm256_i32gather_epi32(reciprocals, w, 4);
    const __m256i bound = _mm256_mullo_epi32(w, _mm256_set1_epi32(255));
    __m256i r[4];
    __m256i within = _mm256_set1_epi32(-1);
    for (int j = 0; j < 4; ++j) {
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + 4 * static_cast<size_t>(i + 2 * j)));
      const __m256i b = PairOf(bound, j);
      within = _mm256_and_si256(within, _mm256_cmpeq_epi32(_mm256_max_epu32(c, b), b));
      r[j] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(c, PairOf(f, j)), round), 16);
    }
    if (_mm256_movemask_epi8(within) != -1) {
      MixTexelRowPlain(out + 4 * static_cast<size_t>(i), weights + i, colours + 4 * static_cast<size_t>(i), 8,
                       reciprocals, limit);
      continue;
    }
    // Per half: texels 0, 2, 4, 6 (low) and 1, 3, 5, 7 (high) as bytes.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(r[0], r[1]), _mm256_packus_epi32(r[2], r[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(i)),
                        _mm256_permutevar8x32_epi32(bytes, order));
  }
  return i;
}

// All channels of a mix at once, their sums in registers: one-byte or
// two-byte samples of every channel (all the same), every sample, full
// tables. Bytes of the table times their sample sum to at most 255 x the
// weight, so the products with 65536 / weight fit 32 bits.
template <class T, int N>
__attribute__((target("avx2"))) void MixRowsAtOnce(BYTE* out, const TexelRowSource* sources, int count,
                                                   const int32_t* reciprocals) {
  const T* in[N];
  const BYTE* table[N];
  for (int c = 0; c < N; ++c)
    in[c] = static_cast<const T*>(sources[c].samples), table[c] = sources[c].table;
  const __m128i round = _mm_set1_epi32(2);
  for (int i = 0; i < count; ++i) {
    __m128i colour = _mm_setzero_si128();
    int32_t weight = 0;
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
      const unsigned s = IndexOf<T, true>(in[c][i], 0);
      weight += static_cast<int32_t>(s);
      int32_t bytes;
      std::memcpy(&bytes, table[c] + 4 * static_cast<size_t>(s), 4);
      colour = _mm_add_epi32(colour, _mm_mullo_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)),
                                                     _mm_set1_epi32(static_cast<int32_t>(s))));
    }
    const __m128i f = _mm_set1_epi32(reciprocals[weight]);
    const __m128i r = _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi32(colour, f), round), 16);
    const __m128i words = _mm_packus_epi32(r, r);
    const int32_t texel = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + 4 * static_cast<size_t>(i), &texel, 4);
  }
}

// The same from the weighted tables: per texel one load of each channel's
// four colour sums, added; the products with the reciprocal as above.
template <class T, int N>
__attribute__((target("avx2"))) void MixWeightedRows(BYTE* out, const TexelRowSource* sources, int count,
                                                     const int32_t* reciprocals) {
  const T* in[N];
  const int32_t* weighted[N];
  for (int c = 0; c < N; ++c)
    in[c] = static_cast<const T*>(sources[c].samples), weighted[c] = sources[c].weighted;
  const __m128i round = _mm_set1_epi32(2);
  for (int i = 0; i < count; ++i) {
    unsigned s = IndexOf<T, true>(in[0][i], 0), weight = s;
    __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weighted[0] + 4 * static_cast<size_t>(s)));
#pragma GCC unroll 4
    for (int c = 1; c < N; ++c) {
      s = IndexOf<T, true>(in[c][i], 0), weight += s;
      colour = _mm_add_epi32(
          colour, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weighted[c] + 4 * static_cast<size_t>(s))));
    }
    const __m128i f = _mm_set1_epi32(reciprocals[weight]);
    const __m128i r = _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi32(colour, f), round), 16);
    const __m128i words = _mm_packus_epi32(r, r);
    const int32_t texel = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + 4 * static_cast<size_t>(i), &texel, 4);
  }
}

// Byte shuffles that take bits 16 to 23 of each 32-bit result to byte k
// of its texel (place[k]), or to bytes 0 to 2 (grey).
__attribute__((target("avx2"))) inline void TexelBytePlaces(__m256i place[4], __m256i* grey) {
  alignas(32) int8_t masks[5][32];
  for (int k = 0; k < 5; ++k)
    for (int b = 0; b < 32; ++b)
      masks[k][b] = (k < 4 ? (b & 3) == k : (b & 3) < 3) ? static_cast<int8_t>((b & ~3) + 2) : -1;
  for (int k = 0; k < 4; ++k) place[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(masks[k]));
  *grey = _mm256_load_si256(reinterpret_cast<const __m256i*>(masks[4]));
}

// Mixes of channels whose tables are lines, eight texels a step, all in
// single precision on whole numbers below 2^24, so that every step is
// exact: the samples, their lines' bytes (truncated), the products and
// their sums (at most 4 x 4095 x 255); the reciprocal 65536 / weight by a
// division (exact once truncated: the quotient lies at least 1 / weight
// from the next whole number, far more than its rounding); reciprocal x
// sum + 2 (at most 65536 x 255 + 2, as a sum is at most 255 x the
// weight), whose bits 16 to 23 are the texel's byte. Against sums in
// integer lanes this needs no conversion of each line's byte back to an
// integer and no integer multiplies, and runs faster.
// Grey: every channel's first three bytes are the same line, worked out
// once. Fixed0, Fixed1 (0 and up): the term of every channel's first and
// second sum is known when compiled, so the loop holds no tests of terms.
// Returns the texels done (a multiple of eight).
template <class T, int N, bool Grey, int Fixed0 = -1, int Fixed1 = -1>
__attribute__((target("avx2,fma"))) int MixLineRows(BYTE* out, const TexelRowSource* sources, int count) {
  constexpr int kSums = Grey ? 2 : 4;
  const T* in[N];
  LineTerm term[kSums][N];
  __m256 scale[kSums][N], offset[kSums][N], top[kSums][N];
  for (int c = 0; c < N; ++c) {
    in[c] = static_cast<const T*>(sources[c].samples);
    for (int g = 0; g < kSums; ++g) {
      const int k = Grey && g == 1 ? 3 : g;
      const TexelLines& lines = *sources[c].lines;
      term[g][c] = TermOf<T>(lines, k);
      scale[g][c] = _mm256_set1_ps(lines.scale[k]), offset[g][c] = _mm256_set1_ps(lines.offset[k]);
      top[g][c] = _mm256_set1_ps(lines.top[k]);
    }
  }
  const __m256 two = _mm256_set1_ps(2.f), numerator = _mm256_set1_ps(65536.f);
  constexpr int kTrunc = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
  __m256i place[4], grey;
  TexelBytePlaces(place, &grey);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256 s[N];
    s[0] = _mm256_cvtepi32_ps(EightSamples(in[0] + i));
    __m256 weight = s[0];
#pragma GCC unroll 4
    for (int c = 1; c < N; ++c)
      s[c] = _mm256_cvtepi32_ps(EightSamples(in[c] + i)), weight = _mm256_add_ps(weight, s[c]);
    // A weight of 0 (its sums 0 too) gives an infinite reciprocal and a
    // result that is not a number: its conversion, 0x80000000, has a byte
    // of 0 in bits 16 to 23, the plain loop's texel.
    const __m256 f = _mm256_round_ps(_mm256_div_ps(numerator, weight), kTrunc);
    __m256i r[kSums];
#pragma GCC unroll 4
    for (int g = 0; g < kSums; ++g) {
      __m256 sum = _mm256_setzero_ps();
#pragma GCC unroll 4
      for (int c = 0; c < N; ++c) {
        const LineTerm t = g == 0 && Fixed0 >= 0   ? static_cast<LineTerm>(Fixed0)
                           : g == 1 && Fixed1 >= 0 ? static_cast<LineTerm>(Fixed1)
                                                   : term[g][c];
        if (t == LineTerm::kNone) continue;
        if (t == LineTerm::kSquare) {
          sum = _mm256_fmadd_ps(s[c], s[c], sum);
          continue;
        }
        __m256 y = _mm256_fmadd_ps(s[c], scale[g][c], offset[g][c]);
        if (t == LineTerm::kLineClamped) y = _mm256_min_ps(_mm256_max_ps(y, _mm256_setzero_ps()), top[g][c]);
        sum = _mm256_fmadd_ps(s[c], _mm256_round_ps(y, kTrunc), sum);
      }
      r[g] = _mm256_cvttps_epi32(_mm256_fmadd_ps(f, sum, two));
    }
    __m256i texels;
    if constexpr (Grey) {
      texels = _mm256_or_si256(_mm256_shuffle_epi8(r[0], grey), _mm256_shuffle_epi8(r[1], place[3]));
    } else {
      texels = _mm256_or_si256(
          _mm256_or_si256(_mm256_shuffle_epi8(r[0], place[0]), _mm256_shuffle_epi8(r[1], place[1])),
          _mm256_or_si256(_mm256_shuffle_epi8(r[2], place[2]), _mm256_shuffle_epi8(r[3], place[3])));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(i)), texels);
  }
  return i;
}

// How a channel's line adds to a sum in MixWholeLineRows: not at all,
// as the sample squared (one-byte samples), or by its whole form (one-byte
// samples) or word form (two-byte ones): in full, or (refined, for loops
// made for known terms) with its add alone where it never rises above its
// top (kAdd), or with its subtraction alone (kSub).
enum class ByteTerm : int8_t { kNone, kSquare, kWhole, kAdd, kSub };

template <class T>
ByteTerm ByteTermOf(const TexelLines& lines, int k, bool refined = false) {
  if (lines.top[k] == 0.f) return ByteTerm::kNone;
  if (TermOf<T>(lines, k) == LineTerm::kSquare) return ByteTerm::kSquare;
  if (!refined) return ByteTerm::kWhole;
  const bool words = sizeof(T) == 2;
  const int add = words ? lines.wordAdd[k] : lines.add[k];
  const int sub = words ? lines.wordSub[k] : static_cast<uint16_t>(lines.sub[k]);
  if (add == 0) return ByteTerm::kSub;
  const int last = words ? WordLineOf(kMaxTwoByteSample, lines.wordScale[k], lines.wordShift[k], add, 0, 65535)
                         : std::min(255 * lines.whole[k] + add, 65535);
  return sub == 0 && last <= lines.top[k] ? ByteTerm::kAdd : ByteTerm::kWhole;
}

// Mixes of channels whose lines all have their whole form (one-byte
// samples) or word form (two-byte ones), sixteen texels a step in 16-bit
// lanes: the lines' bytes by a multiply and saturating adds (exact,
// FitWholeLine, FitWordLine); the samples (at most 4095) and bytes of two
// channels side by side per texel, so that one madd gives both products,
// summed, in 32 bits; the reciprocal by a division as in MixLineRows (a
// weight of 0 gives 0x80000000 times sums of 0), reciprocal x sum + 2
// below 2^24 with the texel's byte in bits 16 to 23. Halves of two-byte
// samples hold texels 0-3 and 8-11, 4-7 and 12-15, turned into order at
// the end; one-byte samples are spread into 0-3 and 4-7, 8-11 and 12-15
// as they are widened, so their texels need no turn. Fixed0, Fixed1 as in
// MixLineRows.
// Returns the texels done (a multiple of sixteen).
template <class T, int N, bool Grey, int Fixed0 = -1, int Fixed1 = -1>
__attribute__((target("avx2"))) int MixWholeLineRows(BYTE* out, const TexelRowSource* sources, int count) {
  constexpr int kSums = Grey ? 2 : 4, kPairs = (N + 1) / 2;
  constexpr bool kWords = sizeof(T) == 2;
  const T* in[N];
  ByteTerm term[kSums][N];
  __m256i scale[kSums][N], add[kSums][N], sub[kSums][N], top[kSums][N];
  __m128i shift[kSums][N];
  for (int c = 0; c < N; ++c) {
    in[c] = static_cast<const T*>(sources[c].samples);
    for (int g = 0; g < kSums; ++g) {
      const int k = Grey && g == 1 ? 3 : g;
      const TexelLines& lines = *sources[c].lines;
      term[g][c] = ByteTermOf<T>(lines, k);
      scale[g][c] = _mm256_set1_epi16(static_cast<int16_t>(kWords ? lines.wordScale[k] : lines.whole[k]));
      add[g][c] = _mm256_set1_epi16(static_cast<int16_t>(kWords ? lines.wordAdd[k] : lines.add[k]));
      sub[g][c] = _mm256_set1_epi16(static_cast<int16_t>(kWords ? lines.wordSub[k] : lines.sub[k]));
      top[g][c] = _mm256_set1_epi16(static_cast<int16_t>(lines.top[k]));
      shift[g][c] = _mm_cvtsi32_si128(kWords ? lines.wordShift[k] : 0);
    }
  }
  const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi32(2);
  const __m256i largest = _mm256_set1_epi16(kMaxTwoByteSample);
  const __m256 numerator = _mm256_set1_ps(65536.f);
  __m256i place[4], grey;
  TexelBytePlaces(place, &grey);
  const __m256i spread = _mm256_setr_epi8(0, -1, 1, -1, 2, -1, 3, -1, 8, -1, 9, -1, 10, -1, 11, -1, 4, -1, 5, -1, 6,
                                          -1, 7, -1, 12, -1, 13, -1, 14, -1, 15, -1);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m256i s[N], at[N];
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c) {
      if constexpr (kWords) {
        s[c] = _mm256_min_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[c] + i)), largest);
        at[c] = _mm256_slli_epi16(s[c], 4);
      } else {
        s[c] = _mm256_shuffle_epi8(
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in[c] + i))), spread);
        at[c] = s[c];
      }
    }
    __m256i weight = s[0];
#pragma GCC unroll 4
    for (int c = 1; c < N; ++c) weight = _mm256_add_epi16(weight, s[c]);
    // The samples of channels 2p, 2p + 1 side by side (the last alone).
    __m256i pairs[2][kPairs];
#pragma GCC unroll 2
    for (int p = 0; p < kPairs; ++p) {
      const __m256i second = 2 * p + 1 < N ? s[2 * p + 1] : zero;
      pairs[0][p] = _mm256_unpacklo_epi16(s[2 * p], second), pairs[1][p] = _mm256_unpackhi_epi16(s[2 * p], second);
    }
    __m256i f[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i w = h == 0 ? _mm256_unpacklo_epi16(weight, zero) : _mm256_unpackhi_epi16(weight, zero);
      f[h] = _mm256_cvttps_epi32(_mm256_div_ps(numerator, _mm256_cvtepi32_ps(w)));
    }
    __m256i r[2][kSums];
#pragma GCC unroll 4
    for (int g = 0; g < kSums; ++g) {
      __m256i y[N];
      bool squares = true;
#pragma GCC unroll 4
      for (int c = 0; c < N; ++c) {
        const ByteTerm t = g == 0 && Fixed0 >= 0   ? static_cast<ByteTerm>(Fixed0)
                           : g == 1 && Fixed1 >= 0 ? static_cast<ByteTerm>(Fixed1)
                                                   : term[g][c];
        squares = squares && t == ByteTerm::kSquare;
        if (t == ByteTerm::kNone || t == ByteTerm::kSquare) {
          y[c] = t == ByteTerm::kNone ? zero : s[c];
          continue;
        }
        __m256i v = kWords ? _mm256_mulhi_epu16(at[c], scale[g][c]) : _mm256_mullo_epi16(at[c], scale[g][c]);
        if (t != ByteTerm::kSub) v = _mm256_adds_epu16(v, add[g][c]);
        if (t != ByteTerm::kAdd) v = _mm256_subs_epu16(v, sub[g][c]);
        if constexpr (kWords) v = _mm256_srl_epi16(v, shift[g][c]);
        y[c] = t == ByteTerm::kAdd ? v : _mm256_min_epu16(v, top[g][c]);
      }
#pragma GCC unroll 2
      for (int h = 0; h < 2; ++h) {
        __m256i sum = zero;
#pragma GCC unroll 2
        for (int p = 0; p < kPairs; ++p) {
          __m256i b;
          if (squares) {
            b = pairs[h][p];
          } else {
            const __m256i second = 2 * p + 1 < N ? y[2 * p + 1] : zero;
            b = h == 0 ? _mm256_unpacklo_epi16(y[2 * p], second) : _mm256_unpackhi_epi16(y[2 * p], second);
          }
          sum = _mm256_add_epi32(sum, _mm256_madd_epi16(pairs[h][p], b));
        }
        r[h][g] = _mm256_add_epi32(_mm256_mullo_epi32(sum, f[h]), round);
      }
    }
    __m256i texels[2];
    for (int h = 0; h < 2; ++h) {
      if constexpr (Grey) {
        texels[h] = _mm256_or_si256(_mm256_shuffle_epi8(r[h][0], grey), _mm256_shuffle_epi8(r[h][1], place[3]));
      } else {
        texels[h] = _mm256_or_si256(
            _mm256_or_si256(_mm256_shuffle_epi8(r[h][0], place[0]), _mm256_shuffle_epi8(r[h][1], place[1])),
            _mm256_or_si256(_mm256_shuffle_epi8(r[h][2], place[2]), _mm256_shuffle_epi8(r[h][3], place[3])));
      }
    }
    BYTE* to = out + 4 * static_cast<size_t>(i);
    if constexpr (kWords) {
      const __m256i first = _mm256_permute2x128_si256(texels[0], texels[1], 0x20);
      texels[1] = _mm256_permute2x128_si256(texels[0], texels[1], 0x31), texels[0] = first;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), texels[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), texels[1]);
  }
  return i;
}

// MixWholeLineRows where every channel's lines have their whole or word
// form (or add nothing); 0 done where not.
template <class T, int N>
int MixWholeRows(BYTE* out, const TexelRowSource* sources, int count, bool grey) {
  for (int c = 0; c < N; ++c)
    for (int k = 0; k < 4; ++k) {
      const TexelLines& l = *sources[c].lines;
      if ((sizeof(T) == 1 ? l.whole[k] < 0 : l.wordShift[k] < 0) && l.top[k] != 0.f) return 0;
    }
  if (!grey) return MixWholeLineRows<T, N, false>(out, sources, count);
  // Loops made for the terms of every channel: the default looks' own,
  // else in full.
  ByteTerm first = ByteTermOf<T>(*sources[0].lines, 0, true), alpha = ByteTermOf<T>(*sources[0].lines, 3, true);
  bool same = true;
  for (int c = 1; c < N; ++c)
    same = same && ByteTermOf<T>(*sources[c].lines, 0, true) == first &&
           ByteTermOf<T>(*sources[c].lines, 3, true) == alpha;
  constexpr int kSquare = static_cast<int>(ByteTerm::kSquare), kWhole = static_cast<int>(ByteTerm::kWhole),
                kAdd = static_cast<int>(ByteTerm::kAdd), kSub = static_cast<int>(ByteTerm::kSub);
  if (same && alpha == ByteTerm::kSub) {
    if constexpr (sizeof(T) == 1)
      if (first == ByteTerm::kSquare) return MixWholeLineRows<T, N, true, kSquare, kSub>(out, sources, count);
    if constexpr (sizeof(T) == 2)
      if (first == ByteTerm::kAdd) return MixWholeLineRows<T, N, true, kAdd, kSub>(out, sources, count);
  }
  first = ByteTermOf<T>(*sources[0].lines, 0), alpha = ByteTermOf<T>(*sources[0].lines, 3);
  bool fixed = first != ByteTerm::kNone && alpha == ByteTerm::kWhole;
  for (int c = 1; c < N && fixed; ++c)
    fixed = ByteTermOf<T>(*sources[c].lines, 0) == first && ByteTermOf<T>(*sources[c].lines, 3) == alpha;
  if (!fixed) return MixWholeLineRows<T, N, true>(out, sources, count);
  if constexpr (sizeof(T) == 1)
    if (first == ByteTerm::kSquare) return MixWholeLineRows<T, N, true, kSquare, kWhole>(out, sources, count);
  return MixWholeLineRows<T, N, true, kWhole, kWhole>(out, sources, count);
}

template <class T, int N>
bool MixRowsOfLines(BYTE* out, const TexelRowSource* sources, int count, const int32_t* reciprocals) {
  bool grey = true;
  for (int c = 0; c < N; ++c) {
    const TexelLines& l = *sources[c].lines;
    for (int k = 1; k < 3; ++k)
      grey = grey && l.scale[k] == l.scale[0] && l.offset[k] == l.offset[0] && l.top[k] == l.top[0];
  }
  // Grey mixes whose channels all add their sums the same way (the
  // default white channels do) run a loop made for those terms.
  int fixed = grey ? 0 : -1;
  const LineTerm first = TermOf<T>(*sources[0].lines, 0), alpha = TermOf<T>(*sources[0].lines, 3);
  for (int c = 1; c < N && fixed == 0; ++c)
    if (TermOf<T>(*sources[c].lines, 0) != first || TermOf<T>(*sources[c].lines, 3) != alpha) fixed = -1;
  if (fixed == 0 && alpha != LineTerm::kLine && alpha != LineTerm::kLineClamped) fixed = -1;
  if (fixed == 0 && first == LineTerm::kNone) fixed = -1;
  using Loop = int (*)(BYTE*, const TexelRowSource*, int);
  constexpr int kSquare = static_cast<int>(LineTerm::kSquare), kLine = static_cast<int>(LineTerm::kLine),
                kClamped = static_cast<int>(LineTerm::kLineClamped);
  static constexpr Loop kFixed[3][2] = {
      {&MixLineRows<T, N, true, kSquare, kLine>, &MixLineRows<T, N, true, kSquare, kClamped>},
      {&MixLineRows<T, N, true, kLine, kLine>, &MixLineRows<T, N, true, kLine, kClamped>},
      {&MixLineRows<T, N, true, kClamped, kLine>, &MixLineRows<T, N, true, kClamped, kClamped>}};
  int done = 0;
  done = MixWholeRows<T, N>(out, sources, count, grey);
  if (done == count) return true;
  TexelRowSource after[N];
  for (int c = 0; c < N; ++c)
    after[c] = sources[c], after[c].samples = static_cast<const T*>(sources[c].samples) + done;
  BYTE* at = out + 4 * static_cast<size_t>(done);
  done += fixed == 0 ? kFixed[static_cast<int>(first) - kSquare][alpha == LineTerm::kLineClamped](at, after,
                                                                                                   count - done)
          : grey     ? MixLineRows<T, N, true>(at, after, count - done)
                     : MixLineRows<T, N, false>(at, after, count - done);
  if (done == count) return true;
  TexelRowSource rest[N];
  for (int c = 0; c < N; ++c)
    rest[c] = sources[c], rest[c].samples = static_cast<const T*>(sources[c].samples) + done;
  MixRowsAtOnce<T, N>(out + 4 * static_cast<size_t>(done), rest, count - done, reciprocals);
  return true;
}

template <class T>
bool MixRowsOfType(BYTE* out, const TexelRowSource* sources, int channels, int count, const int32_t* reciprocals) {
  bool weighted = true, lined = LinesAvailable();
  for (int c = 0; c < channels; ++c) {
    weighted = weighted && sources[c].weighted;
    lined = lined && sources[c].lines && sources[c].lines->entries >= (sizeof(T) == 1 ? 256 : 4096);
  }
  if (lined) {
    switch (channels) {
      case 2: return MixRowsOfLines<T, 2>(out, sources, count, reciprocals);
      case 3: return MixRowsOfLines<T, 3>(out, sources, count, reciprocals);
      case 4: return MixRowsOfLines<T, 4>(out, sources, count, reciprocals);
      default: return false;
    }
  }
  switch (channels * (weighted ? -1 : 1)) {
    case 2: return MixRowsAtOnce<T, 2>(out, sources, count, reciprocals), true;
    case 3: return MixRowsAtOnce<T, 3>(out, sources, count, reciprocals), true;
    case 4: return MixRowsAtOnce<T, 4>(out, sources, count, reciprocals), true;
    case -2: return MixWeightedRows<T, 2>(out, sources, count, reciprocals), true;
    case -3: return MixWeightedRows<T, 3>(out, sources, count, reciprocals), true;
    case -4: return MixWeightedRows<T, 4>(out, sources, count, reciprocals), true;
    default: return false;
  }
}

}  // namespace texel_rows

namespace texel_rows {

// Byte k of the entries as a line, if it is one: the bytes must not fall;
// the last is the top. A line y = i x scale + offset gives entry i's byte
// where it lies within it (below 1 for a 0, at or above the top for the
// top). Of the scales the least fine (a whole number, then halves, ...)
// for which some offset meets every entry, else the one with the most
// room (found by ternary search: the room is concave in the scale), with
// the offset in the middle of its room; the single precision lines are
// then checked entry by entry.
bool FitLine(TexelLines& lines, const BYTE* table, int entries, int k) {
  const auto v = [&](int i) { return static_cast<double>(table[4 * static_cast<size_t>(i) + k]); };
  for (int i = 1; i < entries; ++i)
    if (v(i) < v(i - 1)) return false;
  const double top = v(entries - 1);
  lines.top[k] = static_cast<float>(top);
  if (v(0) == top) {
    lines.scale[k] = 0.f, lines.offset[k] = static_cast<float>(top + 0.5);
    return top == 0 || LineByte(lines, k, 0) == top;
  }
  // The offsets that serve a scale: [low, high).
  const auto room = [&](double scale, double& low, double& high) {
    low = -1e300, high = 1e300;
    for (int i = 0; i < entries; ++i) {
      if (v(i) > 0) low = std::max(low, v(i) - scale * i);
      if (v(i) < top) high = std::min(high, v(i) + 1 - scale * i);
    }
    return high - low;
  };
  const auto exact = [&](double scale) {
    double low, high;
    if (room(scale, low, high) <= 0) return false;
    lines.scale[k] = static_cast<float>(scale), lines.offset[k] = static_cast<float>((low + high) / 2);
    for (int i = 0; i < entries; ++i)
      if (LineByte(lines, k, i) != v(i)) return false;
    return true;
  };
  // The slope lies within those of the first rise and the last step.
  int e1 = 0, e2 = 0;
  while (v(e1) == v(0)) ++e1;
  while (v(e2) < top) ++e2;
  double lo = std::max(0.0, (top - v(0) - 1) / (e2 - e1 + 1)), hi = 2 * (top + 1);
  for (double unit = 1; unit >= 1.0 / 4096; unit /= 2)
    if (const double scale = std::ceil(lo / unit) * unit; scale <= hi && exact(scale)) return true;
  double low, high;
  for (int step = 0; step < 200 && hi - lo > 1e-13; ++step) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    if (room(a, low, high) < room(b, low, high)) lo = a;
    else hi = b;
  }
  return exact((lo + hi) / 2);
}

// The whole form of byte k of fitted lines, if the first 256 entries
// follow it exactly, as the one-byte kernel works it out.
void FitWholeLine(TexelLines& lines, int k) {
  const float scale = lines.scale[k], top = lines.top[k];
  if (scale != std::floor(scale) || scale < 0.f || scale > 256.f || top > 255.f) return;
  const int b = static_cast<int>(std::floor(lines.offset[k]));
  if (b < -65535 || b > 255) return;
  const int whole = static_cast<int>(scale), add = b > 0 ? b : 0, sub = b < 0 ? -b : 0;
  for (int i = 0; i < 256; ++i) {
    const int y = std::max(std::min(i * whole + add, 65535) - sub, 0);
    if (std::min(y, static_cast<int>(top)) != LineByte(lines, k, i)) return;
  }
  lines.whole[k] = static_cast<int16_t>(whole), lines.add[k] = static_cast<int16_t>(add);
  lines.sub[k] = static_cast<int16_t>(static_cast<uint16_t>(sub));
}

// The word form of byte k of fitted lines, if the first 4096 entries
// follow one exactly: for each shift from the finest, the scales next to
// the line's, each with the adds that meet every entry (an interval), the
// first that does, checked entry by entry.
void FitWordLine(TexelLines& lines, int k) {
  const int top = static_cast<int>(lines.top[k]);
  if (top == 0 || lines.scale[k] < 0.f) return;
  int y[4096];
  for (int i = 0; i < 4096; ++i) y[i] = LineByte(lines, k, i);
  for (int t = 8; t >= 0; --t) {
    const int centre = static_cast<int>(std::lround(lines.scale[k] * std::ldexp(1.0, 12 + t)));
    for (int d = 0; d <= 32; ++d) {
      const int m = centre + (d & 1 ? -(d + 1) / 2 : d / 2);
      if (m < 1 || m > 65535) continue;
      // The adds c with (h + c) >> t = y: entries of 0 bound c from above
      // only (saturation), entries at the top from below only.
      int low = -65535, high = 65535;
      for (int i = 0; i < 4096 && low <= high; ++i) {
        const int h = static_cast<int>((16u * i * m) >> 16);
        if (y[i] < top) high = std::min(high, ((y[i] + 1) << t) - 1 - h);
        if (y[i] > 0) low = std::max(low, (y[i] << t) - h);
      }
      if (low > high) continue;
      const int a = low > 0 ? low : 0, b = low < 0 ? -low : 0;
      bool exact = true;
      for (int i = 0; i < 4096 && exact; ++i) exact = WordLineOf(i, m, t, a, b, top) == y[i];
      if (!exact) continue;
      lines.wordScale[k] = static_cast<uint16_t>(m), lines.wordShift[k] = static_cast<int8_t>(t);
      lines.wordAdd[k] = static_cast<uint16_t>(a), lines.wordSub[k] = static_cast<uint16_t>(b);
      return;
    }
  }
}

}  // namespace texel_rows

void TexelOfLines(BYTE* texel, const TexelLines& lines, int i) {
  for (int k = 0; k < 4; ++k) texel[k] = static_cast<BYTE>(texel_rows::LineByte(lines, k, i));
}

bool FitTexelLines(TexelLines* lines, const BYTE* table, int entries) {
  if (entries < 2 || entries > 65536) return false;
  TexelLines fitted;
  fitted.entries = entries;
  for (int k = 0; k < 4; ++k)
    if (!texel_rows::FitLine(fitted, table, entries, k)) return false;
  if (entries >= 256)
    for (int k = 0; k < 4; ++k) texel_rows::FitWholeLine(fitted, k);
  if (entries >= 4096)
    for (int k = 0; k < 4; ++k) texel_rows::FitWordLine(fitted, k);
  *lines = fitted;
  return true;
}

void WeighTable(int32_t* weighted, const BYTE* table, int entries) {
  for (int i = 0; i < entries; ++i)
    for (int k = 0; k < 4; ++k) weighted[4 * static_cast<size_t>(i) + k] = i * table[4 * static_cast<size_t>(i) + k];
}

bool MixTexelRowsAtOnce(BYTE* out, const TexelRowSource* sources, int channels, int count,
                        const int32_t* reciprocals, size_t limit) {
  if (channels < 1 || !texel_rows::WideLookUpAvailable()) return false;
  const int bytes = sources[0].bytes;
  for (int c = 0; c < channels; ++c) {
    const TexelRowSource& s = sources[c];
    if (s.bytes != bytes || s.step != 1 || !s.table || s.entries < (bytes == 1 ? 256 : 4096)) return false;
  }
  // Every weight sum must have its reciprocal.
  if (static_cast<size_t>(channels) * (bytes == 1 ? 255 : texel_rows::kMaxTwoByteSample) >= limit) return false;
  if (count <= 0) return true;
  if (bytes == 1) return texel_rows::MixRowsOfType<uint8_t>(out, sources, channels, count, reciprocals);
  return texel_rows::MixRowsOfType<uint16_t>(out, sources, channels, count, reciprocals);
}

void MixTexelRow(BYTE* out, const int32_t* weights, const int32_t* colours, int count, const int32_t* reciprocals,
                 size_t limit) {
  if (count >= 8 && limit >= 1 && limit <= texel_rows::kWideMixLimit && texel_rows::WideLookUpAvailable()) {
    const int done = texel_rows::MixWide(out, weights, colours, count, reciprocals, limit);
    out += 4 * static_cast<size_t>(done), weights += done, colours += 4 * static_cast<size_t>(done);
    count -= done;
  }
  // The products of the four sums with the reciprocal in 64 bits (two
  // lanes at a time), shifted, then saturated to bytes: for sums of 0 and
  // above exactly the plain loop's min(x, 255); negative sums go to it.
  const __m128i round = _mm_set1_epi64x(2);
  for (int i = 0; i < count; ++i) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + 4 * static_cast<size_t>(i)));
    const int32_t sum = weights[i];
    if (_mm_movemask_ps(_mm_castsi128_ps(c)) != 0) {
      MixTexelRowPlain(out + 4 * static_cast<size_t>(i), weights + i, colours + 4 * static_cast<size_t>(i), 1,
                       reciprocals, limit);
      continue;
    }
    const size_t index = static_cast<size_t>(sum < 0 ? 0 : sum);
    const int32_t reciprocal = reciprocals[index < limit ? index : limit - 1];
    if (reciprocal < 0) {
      MixTexelRowPlain(out + 4 * static_cast<size_t>(i), weights + i, colours + 4 * static_cast<size_t>(i), 1,
                       reciprocals, limit);
      continue;
    }
    const __m128i f = _mm_set1_epi32(reciprocal);
    const __m128i even = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(c, f), round), 16);
    const __m128i odd = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(c, 32), f), round), 16);
    // Lanes 0 and 2 of each hold the results (below 2^31).
    const __m128i four = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
    const __m128i words = _mm_packs_epi32(four, four);
    const int32_t texel = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + 4 * static_cast<size_t>(i), &texel, 4);
  }
}
