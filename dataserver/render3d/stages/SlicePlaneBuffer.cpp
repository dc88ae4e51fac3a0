/*
 * Fills planes of 1-byte or 2-byte samples with a region of an image plane turned on its diagonal:
 * the source's x runs down the rows and its y along the columns. One of the two Init methods has
 * to come first; it attaches the image and gives each loaded channel a plane. LoadPlane then locks
 * the source, narrows samples wider than 16 bits, and passes the lines either to Transpose at full
 * resolution or to Reduce when a step is above 1. GetRow and GetRowPointers give access to the
 * result, and Swap exchanges it with another buffer.
 */
#include "dataserver/render3d/stages/SlicePlaneBuffer.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/stages/RenderDataSet.h"

namespace {

// Shared by all buffers and read at each transposition, so a change takes effect with the next
// call.
std::atomic<bool> g_plainLoop{false};

// The transposition kernel's operands, patched into the holder's copy
// before every call: the row stride and the step over eight rows.
struct TransposeOperands {
  int stride, stride8;
};
const TransposeOperands kTransposeTemplate{0x77777777, 0x77777777};

template <class T>
T Held(T v) {
  return sizeof(T) == 2 && v > CSlicePlaneBuffer::kLargestSample ? static_cast<T>(CSlicePlaneBuffer::kLargestSample)
                                                                : v;
}

template <class T>
void PlainTranspose(const void* const* lines, int x0, int y0, int n, int m, void* const* target) {
  // Reaches each row through its own pointer, so unlike the kernel it needs no contiguous plane.
  for (int j = 0; j < m; ++j) {
    const T* line = static_cast<const T*>(lines[y0 + j]) + x0;
    for (int i = 0; i < n; ++i) static_cast<T*>(target[i])[j] = Held(line[i]);
  }
}

// Groups of eight lines by eight x positions transposed in registers (the
// rest sample by sample); the plane is contiguous with the patched row
// stride. Two-byte samples are held to 4095 as they are stored.
#if defined(__SSE2__)
inline void Transpose8x8(const BYTE* const* l, int i, BYTE* out, int stride) {
  __m128i a[8];
  for (int k = 0; k < 8; ++k) a[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l[k] + i));
  const __m128i b0 = _mm_unpacklo_epi8(a[0], a[1]), b1 = _mm_unpacklo_epi8(a[2], a[3]);
  const __m128i b2 = _mm_unpacklo_epi8(a[4], a[5]), b3 = _mm_unpacklo_epi8(a[6], a[7]);
  const __m128i c0 = _mm_unpacklo_epi16(b0, b1), c1 = _mm_unpackhi_epi16(b0, b1);
  const __m128i c2 = _mm_unpacklo_epi16(b2, b3), c3 = _mm_unpackhi_epi16(b2, b3);
  const __m128i d[4] = {_mm_unpacklo_epi32(c0, c2), _mm_unpackhi_epi32(c0, c2), _mm_unpacklo_epi32(c1, c3),
                        _mm_unpackhi_epi32(c1, c3)};
  for (int k = 0; k < 4; ++k) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<size_t>(2 * k) * stride), d[k]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<size_t>(2 * k + 1) * stride), _mm_srli_si128(d[k], 8));
  }
}

inline void Transpose8x8(const WORD* const* l, int i, WORD* out, int stride) {
  const __m128i largest = _mm_set1_epi16(static_cast<short>(CSlicePlaneBuffer::kLargestSample));
  __m128i a[8];
  for (int k = 0; k < 8; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l[k] + i));
    // SSE2 has no unsigned 16-bit minimum. The saturating difference is 0 up to 4095, so 100 stays
    // 100; for 5000 it is 905, and 5000 - 905 = 4095.
    a[k] = _mm_sub_epi16(v, _mm_subs_epu16(v, largest));  // min(v, 4095)
  }
  const __m128i b0 = _mm_unpacklo_epi16(a[0], a[1]), b1 = _mm_unpackhi_epi16(a[0], a[1]);
  const __m128i b2 = _mm_unpacklo_epi16(a[2], a[3]), b3 = _mm_unpackhi_epi16(a[2], a[3]);
  const __m128i b4 = _mm_unpacklo_epi16(a[4], a[5]), b5 = _mm_unpackhi_epi16(a[4], a[5]);
  const __m128i b6 = _mm_unpacklo_epi16(a[6], a[7]), b7 = _mm_unpackhi_epi16(a[6], a[7]);
  const __m128i c0 = _mm_unpacklo_epi32(b0, b2), c1 = _mm_unpackhi_epi32(b0, b2);
  const __m128i c2 = _mm_unpacklo_epi32(b1, b3), c3 = _mm_unpackhi_epi32(b1, b3);
  const __m128i c4 = _mm_unpacklo_epi32(b4, b6), c5 = _mm_unpackhi_epi32(b4, b6);
  const __m128i c6 = _mm_unpacklo_epi32(b5, b7), c7 = _mm_unpackhi_epi32(b5, b7);
  const __m128i d[8] = {_mm_unpacklo_epi64(c0, c4), _mm_unpackhi_epi64(c0, c4), _mm_unpacklo_epi64(c1, c5),
                        _mm_unpackhi_epi64(c1, c5), _mm_unpacklo_epi64(c2, c6), _mm_unpackhi_epi64(c2, c6),
                        _mm_unpacklo_epi64(c3, c7), _mm_unpackhi_epi64(c3, c7)};
  for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(k) * stride), d[k]);
}
#else
template <class T>
inline void Transpose8x8(const T* const* l, int i, T* out, int stride) {
  for (int g = 0; g < 8; ++g)
    for (int k = 0; k < 8; ++k) out[static_cast<size_t>(g) * stride + k] = Held(l[k][i + g]);
}
#endif

// Lines this far ahead are fetched while a group is transposed: a band's
// lines are a plane's stride apart, which the processor does not foresee.
constexpr int kFetchAhead = 32;

template <class T>
void KernelTranspose(const TransposeOperands& ops, const void* const* lines, int x0, int y0, int n, int m,
                     void* const* target) {
  T* const base = static_cast<T*>(target[0]);
  // Offset of the region's last byte in a line; needs n of at least 1, which LoadPlane ensures
  // before it calls Transpose.
  const size_t span = static_cast<size_t>(n) * sizeof(T) - 1;
  for (int j = 0; j < kFetchAhead && j < m; ++j) {
    const char* at = static_cast<const char*>(lines[y0 + j]) + static_cast<size_t>(x0) * sizeof(T);
    __builtin_prefetch(at);
    __builtin_prefetch(at + span);
  }
  int j = 0;
  for (; j + 8 <= m; j += 8) {
    const T* l[8];
    for (int k = 0; k < 8; ++k) l[k] = static_cast<const T*>(lines[y0 + j + k]) + x0;
    for (int k = j + kFetchAhead; k < j + kFetchAhead + 8 && k < m; ++k) {
      const char* at = static_cast<const char*>(lines[y0 + k]) + static_cast<size_t>(x0) * sizeof(T);
      __builtin_prefetch(at);
      __builtin_prefetch(at + span);
    }
    T* out = base + j;
    int i = 0;
    // Eight source lines become eight columns, so out moves down eight rows for each step in x
    // while j stays fixed. With n = 13 the x positions 0 to 7 go through the registers and 8 to 12
    // through the loop below.
    for (; i + 8 <= n; i += 8, out += ops.stride8) Transpose8x8(l, i, out, ops.stride);
    for (; i < n; ++i) {
      T* row = base + static_cast<size_t>(i) * ops.stride + j;
      for (int k = 0; k < 8; ++k) row[k] = Held(l[k][i]);
    }
  }
  for (; j < m; ++j) {
    const T* line = static_cast<const T*>(lines[y0 + j]) + x0;
    for (int i = 0; i < n; ++i) base[static_cast<size_t>(i) * ops.stride + j] = Held(line[i]);
  }
}

template <class T>
void Reduce(const void* const* const* tables, int planes, int x0, int y0, int n, int m, int sx, int sy,
            bool averaging, void* const* target) {
  const int count = sx * sy * planes;
  // Dividing once and shifting later replaces a division per sample. For a 2 x 2 block in one
  // plane f is 16384, and a sum of 401 gives 100: the fraction is dropped.
  const uint64_t f = static_cast<uint64_t>(65536 / count);
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) {
      // x0 and y0 count blocks, not source samples: with x0 = 10 and sx = 4, target row 2 starts
      // at source x 48.
      const int x = (x0 + i) * sx, y = (y0 + j) * sy;
      uint64_t value;
      if (!averaging) {
        value = static_cast<const T*>(tables[0][y])[x];
      } else {
        uint64_t sum = 0;
        for (int k = 0; k < planes; ++k)
          for (int b = 0; b < sy; ++b) {
            const T* line = static_cast<const T*>(tables[k][y + b]) + x;
            for (int a = 0; a < sx; ++a) sum += line[a];
          }
        value = (f * sum) >> 16;
      }
      // The limit is applied to the mean, not to the samples: 0 and 8190 average to 4095, where
      // limiting first would give 2047.
      static_cast<T*>(target[i])[j] = Held(static_cast<T>(value > 0xFFFF ? 0xFFFF : value));
    }
}

// Lines first .. first + count - 1 of a channel wider than 16 bits narrowed
// into scratch lines (0..4095); the table, indexed like the source's, points
// at them. False when memory runs out.
bool NarrowLines(const void* const* source, int type, int first, int count, int samples, std::vector<WORD>& scratch,
                 std::vector<const void*>& table) {
  try {
    scratch.resize(static_cast<size_t>(count) * samples);
    // Entries before first stay null and must not be read. The others point into scratch, which
    // has to outlive the table and keep its size.
    table.assign(static_cast<size_t>(first + count), nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    WORD* out = scratch.data() + static_cast<size_t>(i) * samples;
    NarrowSamples(out, source[first + i], type, 1, samples);
    table[static_cast<size_t>(first + i)] = out;
  }
  return true;
}

HRESULT Recorded() {
  // A failure without a recorded error still comes back negative, so callers can test the sign
  // alone.
  const HRESULT recorded = GetRecordedError();
  return recorded < 0 ? recorded : RecordError(E_UNEXPECTED);
}

}  // namespace

void CSlicePlaneBuffer::UsePlainLoop(bool plain) { g_plainLoop.store(plain); }

CSlicePlaneBuffer::~CSlicePlaneBuffer() { delete[] m_phaseSources; }

HRESULT CSlicePlaneBuffer::Attach(IUnknown* image, int columns, int rows, int sx, int sy, int sz, BOOL averaging,
                                  int* channels) {
  if (columns < 1 || rows < 1 || sx < 1 || sy < 1 || sz < 1 || !image) return RecordError(E_INVALIDARG);
  m_source.Attach(image);
  if (!m_source.Connect()) return Recorded();
  *channels = m_source.GetChannelCount();
  if (*channels < 0) return Recorded();
  // An index of -1 means that the channel has no plane. Resetting the indexes here makes GetRow
  // return null for channels that InitChannel then leaves out.
  if (!m_byteIndex.CreateOrEmpty(*channels) || !m_shortIndex.CreateOrEmpty(*channels) ||
      !m_rowPointers.CreateOrEmpty(*channels))
    return RecordOutOfMemory();
  for (int c = 0; c < *channels; ++c) {
    *m_byteIndex.ElementAt(c) = -1;
    *m_shortIndex.ElementAt(c) = -1;
    *m_rowPointers.ElementAt(c) = nullptr;
  }
  m_sx = sx, m_sy = sy, m_sz = sz;
  m_averaging = averaging;
  m_rows = rows, m_columns = columns;
  delete[] m_phaseSources;
  m_phaseSources = nullptr;
  m_phaseCount = 0;
  // Averaging over sz planes needs them locked at the same time, so each gets a source of its own.
  // With all steps at 1 there is nothing to average and LoadPlane works on m_source alone.
  if (averaging && (sx > 1 || sy > 1 || sz > 1)) {
    m_phaseSources = new (std::nothrow) CImageSource[static_cast<size_t>(sz)];
    if (!m_phaseSources || !m_sums.CreateOrEmpty(rows)) return RecordOutOfMemory();
    m_phaseCount = sz;
    for (int k = 0; k < sz; ++k) m_phaseSources[k].Attach(image);
  }
  return S_OK;
}

HRESULT CSlicePlaneBuffer::InitChannel(IUnknown* image, int columns, int rows, int channel, int sx, int sy, int sz,
                                       BOOL averaging) {
  int channels = 0;
  HRESULT hr = Attach(image, columns, rows, sx, sy, sz, averaging, &channels);
  if (hr < 0) return hr;
  if (channel < 0 || channel >= channels) return RecordError(E_INVALIDARG);
  const int bytes = m_source.GetBytesPerSample(channel);
  if (bytes == 0) return Recorded();
  m_bytePlanes.Free();
  m_shortPlanes.Free();
  const int ok = bytes == 1 ? m_bytePlanes.Create(1, 3, 1, rows, columns) : m_shortPlanes.Create(2, 3, 1, rows, columns);
  if (!ok) return RecordOutOfMemory();
  *(bytes == 1 ? m_byteIndex : m_shortIndex).ElementAt(channel) = 0;
  return S_OK;
}

HRESULT CSlicePlaneBuffer::InitAllChannels(IUnknown* image, int columns, int rows, int sx, int sy, int sz,
                                           BOOL averaging) {
  int channels = 0;
  HRESULT hr = Attach(image, columns, rows, sx, sy, sz, averaging, &channels);
  if (hr < 0) return hr;
  int bytePlanes = 0, shortPlanes = 0;
  for (int c = 0; c < channels; ++c) {
    const int bytes = m_source.GetBytesPerSample(c);
    // Planes are numbered separately for each size: channels of 1, 2 and 1 bytes get byte plane 0,
    // short plane 0 and byte plane 1.
    if (bytes == 0) return Recorded();
    *(bytes == 1 ? m_byteIndex : m_shortIndex).ElementAt(c) = bytes == 1 ? bytePlanes++ : shortPlanes++;
  }
  m_bytePlanes.Free();
  m_shortPlanes.Free();
  if (bytePlanes > 0 && !m_bytePlanes.Create(1, 3, bytePlanes, rows, columns)) return RecordOutOfMemory();
  if (shortPlanes > 0 && !m_shortPlanes.Create(2, 3, shortPlanes, rows, columns)) return RecordOutOfMemory();
  return S_OK;
}

void* CSlicePlaneBuffer::GetRow(int channel, int row) const {
  if (row < 0 || row >= m_rows) return nullptr;
  const int b = m_byteIndex.GetAt(channel), s = m_shortIndex.GetAt(channel);
  if (channel >= 0 && channel < m_byteIndex.GetSize() && b >= 0)
    return static_cast<BYTE***>(m_bytePlanes.GetAccessRoot())[b][row];
  if (channel >= 0 && channel < m_shortIndex.GetSize() && s >= 0)
    return static_cast<WORD***>(m_shortPlanes.GetAccessRoot())[s][row];
  return nullptr;
}

void** CSlicePlaneBuffer::GetRowPointers(int row) {
  // The array belongs to the buffer and is overwritten by the next call; channels without a plane,
  // and a row out of range, give null.
  for (int c = 0; c < m_rowPointers.GetSize(); ++c) *m_rowPointers.ElementAt(c) = GetRow(c, row);
  return m_rowPointers.GetData();
}

void CSlicePlaneBuffer::Swap(CSlicePlaneBuffer& other) {
  // Only the samples and what describes their layout change sides. The image, the steps and the
  // phase sources stay, so each buffer goes on loading from its own image.
  CTypedArray<BYTE> bytes;
  bytes.TakeOver(&m_bytePlanes);
  m_bytePlanes.TakeOver(&other.m_bytePlanes);
  other.m_bytePlanes.TakeOver(&bytes);
  CTypedArray<WORD> shorts;
  shorts.TakeOver(&m_shortPlanes);
  m_shortPlanes.TakeOver(&other.m_shortPlanes);
  other.m_shortPlanes.TakeOver(&shorts);
  CDynArray<int>* pairs[2][2] = {{&m_byteIndex, &other.m_byteIndex}, {&m_shortIndex, &other.m_shortIndex}};
  for (auto& pair : pairs) {
    CDynArray<int> kept;
    kept.CopyFrom(*pair[0]);
    pair[0]->CopyFrom(*pair[1]);
    pair[1]->CopyFrom(kept);
  }
  CDynArray<void*> pointers;
  pointers.CopyFrom(m_rowPointers);
  m_rowPointers.CopyFrom(other.m_rowPointers);
  other.m_rowPointers.CopyFrom(pointers);
  std::swap(m_rows, other.m_rows);
  std::swap(m_columns, other.m_columns);
}

void CSlicePlaneBuffer::Transpose(const void* const* lines, int x0, int y0, int n, int m, int bytes,
                                  void* const* target) {
  CVirtualBlock& block = bytes == 1 ? m_byteKernel : m_shortKernel;
  void* copy = nullptr;
  // Without a copy, for whatever reason, the plain loop does the work and gives the same samples.
  if (HasMmx() && !g_plainLoop.load()) copy = block.GetExecutableCopy(&kTransposeTemplate, &kTransposeTemplate + 1);
  if (!copy) {
    if (bytes == 1) PlainTranspose<BYTE>(lines, x0, y0, n, m, target);
    else PlainTranspose<WORD>(lines, x0, y0, n, m, target);
    return;
  }
  // Strides count samples, not bytes: 512 columns give 512 and 4096. The operands live in this
  // buffer's block, so two threads must not transpose through one buffer at the same time.
  PatchOperand(copy, &TransposeOperands::stride, m_columns);
  PatchOperand(copy, &TransposeOperands::stride8, 8 * m_columns);
  const TransposeOperands& ops = *static_cast<const TransposeOperands*>(copy);
  if (bytes == 1) KernelTranspose<BYTE>(ops, lines, x0, y0, n, m, target);
  else KernelTranspose<WORD>(ops, lines, x0, y0, n, m, target);
}

HRESULT CSlicePlaneBuffer::LoadPlane(int x0, int y0, int z, int time, int channel) {
  void* first = GetRow(channel, 0);
  if (!first) return RecordError(E_UNEXPECTED);
  if (x0 < 0 || y0 < 0 || z < 0) return RecordError(E_INVALIDARG);
  const int bytes = m_byteIndex.GetAt(channel) >= 0 ? 1 : 2;
  // The plane's row table.
  void* const* target = bytes == 1
                            ? reinterpret_cast<void* const*>(static_cast<BYTE***>(m_bytePlanes.GetAccessRoot())[m_byteIndex.GetAt(channel)])
                            : reinterpret_cast<void* const*>(static_cast<WORD***>(m_shortPlanes.GetAccessRoot())[m_shortIndex.GetAt(channel)]);
  const int dataType = m_source.GetDataType(channel);
  // Samples wider than 16 bits are narrowed to 0..4095 as the data set does.
  const bool wide = dataType > 3;
  const int X = m_source.GetSamplesPerLine(), Y = m_source.GetLineCount();
  if (m_sx > 1 || m_sy > 1 || m_sz > 1) {
    // Only whole blocks count, so no block reaches past the image: X = 1000 with step 3 has 333 of
    // them, and from x0 = 300 at most 33 remain. The source's x fills rows, hence the limit by
    // m_rows.
    const int n = m_rows < X / m_sx - x0 ? m_rows : X / m_sx - x0;
    const int m = m_columns < Y / m_sy - y0 ? m_columns : Y / m_sy - y0;
    if (n <= 0 || m <= 0) return S_OK;
    const bool averaging = m_averaging && m_phaseSources;
    const int planes = averaging ? m_sz : 1;
    const void* const* tables[64];
    const void* const** heap = planes > 64 ? new (std::nothrow) const void* const*[static_cast<size_t>(planes)] : nullptr;
    if (planes > 64 && !heap) return RecordOutOfMemory();
    const void* const** use = heap ? heap : tables;
    HRESULT hr = S_OK;
    std::vector<std::vector<WORD>> scratch;
    std::vector<std::vector<const void*>> narrowed;
    if (wide) {
      try {
        scratch.resize(static_cast<size_t>(planes));
        narrowed.resize(static_cast<size_t>(planes));
      } catch (const std::bad_alloc&) {
        hr = RecordOutOfMemory();
      }
    }
    for (int k = 0; k < planes && hr >= 0; ++k) {
      CImageSource& source = averaging ? m_phaseSources[k] : m_source;
      // Buffer plane z covers source planes from z * m_sz onward: z = 5 with step 4 locks 20 to
      // 23. Without averaging only the first is read.
      use[k] = source.LockPlane(channel, time, z * m_sz + k, CImageSource::kRead, dataType);
      if (!use[k]) {
        hr = Recorded();
      } else if (wide) {
        const int first = y0 * m_sy, count = m * m_sy;
        if (!NarrowLines(use[k], dataType, first, count, X, scratch[k], narrowed[k])) hr = RecordOutOfMemory();
        else use[k] = narrowed[k].data();
      }
    }
    if (hr >= 0) {
      if (bytes == 1) Reduce<BYTE>(use, planes, x0, y0, n, m, m_sx, m_sy, averaging, target);
      else Reduce<WORD>(use, planes, x0, y0, n, m, m_sx, m_sy, averaging, target);
    }
    // The locks last until Reduce is done, because its tables point into the locked lines unless
    // these were narrowed.
    for (int k = 0; k < planes; ++k) (averaging ? m_phaseSources[k] : m_source).Unlock();
    delete[] heap;
    return hr;
  }
  // Near the image's edge only n rows and m columns are written, and a region wholly outside is no
  // error; the rest of the plane keeps its former samples.
  const int n = m_rows < X - x0 ? m_rows : X - x0;
  const int m = m_columns < Y - y0 ? m_columns : Y - y0;
  if (n <= 0 || m <= 0) return S_OK;
  void** lines = m_source.LockPlane(channel, time, z, CImageSource::kRead, dataType);
  if (!lines) return Recorded();
  if (wide) {
    std::vector<WORD> scratch;
    std::vector<const void*> narrowed;
    if (!NarrowLines(lines, dataType, y0, m, X, scratch, narrowed)) {
      m_source.Unlock();
      return RecordOutOfMemory();
    }
    Transpose(narrowed.data(), x0, y0, n, m, bytes, target);
    m_source.Unlock();
    return S_OK;
  }
  Transpose(lines, x0, y0, n, m, bytes, target);
  m_source.Unlock();
  return S_OK;
}
