#include "dataserver/render3d/stages/TexelRowKernels.h"

#include <algorithm>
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
void PlainAccumulate(int32_t* acc, size_t stride, bool add, const TexelRowSource& source, int count) {
  for (int i = 0; i < count; ++i) {
    const T sample = SampleAt<T>(source, i);
    int32_t values[5];
    if (source.table) {
      values[0] = PlainWeight(sample);
      const BYTE* entry = source.table + static_cast<size_t>(PlainIndex(sample, source.entries)) * 4;
      for (int k = 0; k < 4; ++k) values[k + 1] = values[0] * entry[k];
    } else {
      values[0] = PlainByte(sample);
      for (int k = 0; k < 4; ++k) values[k + 1] = values[0] * values[0];
    }
    for (int k = 0; k < 5; ++k) acc[k * stride + i] = (add ? acc[k * stride + i] : 0) + values[k];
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

template <class T, int Size, bool Full, bool Unit>
void LookUpRow(BYTE* __restrict out, const T* __restrict in, int step, const BYTE* __restrict table, int entries,
               int count) {
  const unsigned last = static_cast<unsigned>(entries - 1);
  int i = 0;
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

template <class T, int Size, bool Unit>
void WriteRow(BYTE* out, const TexelRowSource& source, int count) {
  const T* in = static_cast<const T*>(source.samples);
  if (!source.table) return BytesRow<T, Size, Unit>(out, in, source.step, count);
  const bool full = source.entries >= (sizeof(T) == 1 ? 256 : 4096);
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

template <class T, bool Add, bool Full, bool Unit>
void AccumulateLookedUp(int32_t* __restrict acc, size_t stride, const T* __restrict in, int step,
                        const BYTE* __restrict table, int entries, int count) {
  const unsigned last = static_cast<unsigned>(entries - 1);
  int32_t* __restrict w = acc;
  int32_t* __restrict c0 = acc + stride;
  int32_t* __restrict c1 = acc + 2 * stride;
  int32_t* __restrict c2 = acc + 3 * stride;
  int32_t* __restrict c3 = acc + 4 * stride;
  for (int i = 0; i < count; ++i) {
    const T sample = in[Unit ? i : static_cast<size_t>(i) * step];
    const int32_t s = sizeof(T) == 1 ? sample : (sample < kMaxTwoByteSample ? sample : kMaxTwoByteSample);
    const BYTE* entry = table + 4 * IndexOf<T, Full>(sample, last);
    if constexpr (Add) {
      w[i] += s, c0[i] += s * entry[0], c1[i] += s * entry[1], c2[i] += s * entry[2], c3[i] += s * entry[3];
    } else {
      w[i] = s, c0[i] = s * entry[0], c1[i] = s * entry[1], c2[i] = s * entry[2], c3[i] = s * entry[3];
    }
  }
}

template <class T, bool Add, bool Unit>
void AccumulateBytes(int32_t* __restrict acc, size_t stride, const T* __restrict in, int step, int count) {
  int32_t* __restrict w = acc;
  int32_t* __restrict c0 = acc + stride;
  int32_t* __restrict c1 = acc + 2 * stride;
  int32_t* __restrict c2 = acc + 3 * stride;
  int32_t* __restrict c3 = acc + 4 * stride;
  for (int i = 0; i < count; ++i) {
    const int32_t b = static_cast<int32_t>(ByteOf(in[Unit ? i : static_cast<size_t>(i) * step]));
    const int32_t v = b * b;
    if constexpr (Add) {
      w[i] += b, c0[i] += v, c1[i] += v, c2[i] += v, c3[i] += v;
    } else {
      w[i] = b, c0[i] = v, c1[i] = v, c2[i] = v, c3[i] = v;
    }
  }
}

template <class T, bool Add, bool Unit>
void AccumulateRow(int32_t* acc, size_t stride, const TexelRowSource& source, int count) {
  const T* in = static_cast<const T*>(source.samples);
  if (!source.table) return AccumulateBytes<T, Add, Unit>(acc, stride, in, source.step, count);
  if (source.entries >= (sizeof(T) == 1 ? 256 : 4096))
    return AccumulateLookedUp<T, Add, true, Unit>(acc, stride, in, source.step, source.table, source.entries, count);
  AccumulateLookedUp<T, Add, false, Unit>(acc, stride, in, source.step, source.table, source.entries, count);
}

template <class T, bool Add>
void AccumulateRowOfMode(int32_t* acc, size_t stride, const TexelRowSource& source, int count) {
  if (source.step == 1) return AccumulateRow<T, Add, true>(acc, stride, source, count);
  AccumulateRow<T, Add, false>(acc, stride, source, count);
}

template <class T>
void AccumulateRowOfType(int32_t* acc, size_t stride, bool add, const TexelRowSource& source, int count) {
  if (add) return AccumulateRowOfMode<T, true>(acc, stride, source, count);
  AccumulateRowOfMode<T, false>(acc, stride, source, count);
}

}  // namespace texel_rows

void WriteTexelRowPlain(BYTE* out, int size, const TexelRowSource& source, int count) {
  if (source.bytes == 1) return texel_rows::PlainWrite<uint8_t>(out, size, source, count);
  texel_rows::PlainWrite<uint16_t>(out, size, source, count);
}

void WriteTexelRow(BYTE* out, int size, const TexelRowSource& source, int count) {
  if (count <= 0) return;
  if (source.bytes == 1) return texel_rows::WriteRowOfType<uint8_t>(out, size, source, count);
  texel_rows::WriteRowOfType<uint16_t>(out, size, source, count);
}

void AccumulateTexelRowPlain(int32_t* accumulators, size_t stride, bool add, const TexelRowSource& source,
                             int count) {
  if (source.bytes == 1) return texel_rows::PlainAccumulate<uint8_t>(accumulators, stride, add, source, count);
  texel_rows::PlainAccumulate<uint16_t>(accumulators, stride, add, source, count);
}

void AccumulateTexelRow(int32_t* accumulators, size_t stride, bool add, const TexelRowSource& source, int count) {
  if (count <= 0) return;
  if (source.bytes == 1) return texel_rows::AccumulateRowOfType<uint8_t>(accumulators, stride, add, source, count);
  texel_rows::AccumulateRowOfType<uint16_t>(accumulators, stride, add, source, count);
}

void MixTexelRowPlain(BYTE* out, const int32_t* accumulators, size_t stride, int count, const int32_t* reciprocals,
                      size_t limit) {
  for (int i = 0; i < count; ++i, out += 4) {
    const size_t sum = static_cast<size_t>(accumulators[i] < 0 ? 0 : accumulators[i]);
    const int64_t f = reciprocals[sum < limit ? sum : limit - 1];
    for (int k = 0; k < 4; ++k)
      out[k] = static_cast<BYTE>(std::min<int64_t>((f * accumulators[(k + 1) * stride + i] + 2) >> 16, 255));
  }
}

void MixTexelRow(BYTE* out, const int32_t* accumulators, size_t stride, int count, const int32_t* reciprocals,
                 size_t limit) {
  const int32_t* __restrict w = accumulators;
  const int32_t* __restrict c0 = accumulators + stride;
  const int32_t* __restrict c1 = accumulators + 2 * stride;
  const int32_t* __restrict c2 = accumulators + 3 * stride;
  const int32_t* __restrict c3 = accumulators + 4 * stride;
  const size_t last = limit - 1;
  for (int i = 0; i < count; ++i) {
    const size_t sum = static_cast<size_t>(w[i] < 0 ? 0 : w[i]);
    const int64_t f = reciprocals[sum < last ? sum : last];
    const auto channel = [f](int32_t v) -> uint32_t {
      return static_cast<BYTE>(std::min<int64_t>((f * v + 2) >> 16, 255));
    };
    const uint32_t texel = channel(c0[i]) | channel(c1[i]) << 8 | channel(c2[i]) << 16 | channel(c3[i]) << 24;
    std::memcpy(out + 4 * static_cast<size_t>(i), &texel, 4);
  }
}
