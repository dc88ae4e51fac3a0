#include "dataserver/camera/drivers/SimPhaseStack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/MappedLine.h"

BOOL CSimPhaseStack::Allocate(int width, int height, int count, int type) {
  m_phases.clear();
  m_next = 0;
  if (m_mode == 0) return TRUE;
  // The combination is defined for 12-bit samples only.
  if (type != 12 || count != 3 || width <= 0 || height <= 0) return FALSE;
  try {
    m_phases.assign(3, std::vector<uint16_t>(static_cast<size_t>(width) * height, 0));
  } catch (const std::bad_alloc&) {
    m_phases.clear();
    return FALSE;
  }
  m_width = width, m_height = height, m_count = count, m_type = type;
  return TRUE;
}

namespace {

constexpr int kMaxSample = 4095;
// Sums of squared differences at or above 65536 * 256 give the largest sample.
constexpr uint32_t kSaturatedEntry = 65536;

// floor(16 * sqrt(entry)) of entry = sum / 256.
uint16_t SectionedValue(uint32_t sum) {
  const uint32_t entry = sum >> 8;
  return entry >= kSaturatedEntry ? kMaxSample : static_cast<uint16_t>(16.0 * std::sqrt(static_cast<double>(entry)));
}

uint16_t ThirdSample(const BYTE* c, int x) {
  uint16_t value;
  std::memcpy(&value, c + 2 * x, 2);
  return value;
}

#if defined(__SSE2__)
// Eight 16-bit samples limited to 4095 (SSE2 has no unsigned 16-bit minimum).
__m128i Limit(__m128i x) { return _mm_sub_epi16(x, _mm_subs_epu16(x, _mm_set1_epi16(kMaxSample))); }

// floor(sqrt(n)) of four n = 256 * entry: n is exact in float and the float
// root correctly rounded, so one step down corrects a root rounded up to the
// next whole number. Below 4096 the squares are exact too; above, the caller
// limits the root to 4095 anyway.
__m128i FloorRoot(__m128i n) {
  const __m128 nf = _mm_cvtepi32_ps(n);
  const __m128i k = _mm_cvttps_epi32(_mm_sqrt_ps(nf));
  const __m128 kf = _mm_cvtepi32_ps(k);
  const __m128i over = _mm_castps_si128(_mm_cmpgt_ps(_mm_mul_ps(kf, kf), nf));
  return _mm_add_epi32(k, over);  // the mask is -1 where the root was one too large
}

// floor(16 * sqrt(sum / 256)) limited to 4095 for eight sums: entries of
// 65536 and more have roots of 4096 and more.
__m128i SectionedValues(__m128i low, __m128i high) {
  const __m128i whole = _mm_set1_epi32(~0xFF);
  const __m128i roots = _mm_packs_epi32(FloorRoot(_mm_and_si128(low, whole)), FloorRoot(_mm_and_si128(high, whole)));
  return _mm_min_epi16(roots, _mm_set1_epi16(kMaxSample));
}
#endif

}  // namespace

void CSimPhaseStack::CombineRow(int mode, const uint16_t* a, const uint16_t* b, const BYTE* c, int count,
                                uint16_t* out) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; x + 8 <= count; x += 8) {
    const __m128i pa = Limit(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)));
    const __m128i pb = Limit(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
    const __m128i pc = Limit(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 2 * x)));
    __m128i value;
    if (mode == 2) {
      value = Limit(_mm_add_epi16(_mm_add_epi16(pa, pb), pc));  // at most 3 x 4095: no wrap
    } else {
      const __m128i ab = _mm_sub_epi16(pa, pb), bc = _mm_sub_epi16(pb, pc), ca = _mm_sub_epi16(pc, pa);
      const __m128i pairLow = _mm_unpacklo_epi16(ab, bc), pairHigh = _mm_unpackhi_epi16(ab, bc);
      const __m128i lastLow = _mm_unpacklo_epi16(ca, zero), lastHigh = _mm_unpackhi_epi16(ca, zero);
      const __m128i low = _mm_add_epi32(_mm_madd_epi16(pairLow, pairLow), _mm_madd_epi16(lastLow, lastLow));
      const __m128i high = _mm_add_epi32(_mm_madd_epi16(pairHigh, pairHigh), _mm_madd_epi16(lastHigh, lastHigh));
      value = SectionedValues(low, high);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), value);
  }
#endif
  for (; x < count; ++x) {
    const int pa = std::min<int>(a[x], kMaxSample), pb = std::min<int>(b[x], kMaxSample);
    const int pc = std::min<int>(ThirdSample(c, x), kMaxSample);
    if (mode == 2) {
      out[x] = static_cast<uint16_t>(std::min(pa + pb + pc, kMaxSample));
    } else {
      out[x] = SectionedValue(static_cast<uint32_t>((pa - pb) * (pa - pb) + (pb - pc) * (pb - pc) + (pc - pa) * (pc - pa)));
    }
  }
}

uint16_t CSimPhaseStack::CombinedSample(int mode, int a, int b, int c) {
  a = std::clamp(a, 0, 4095), b = std::clamp(b, 0, 4095), c = std::clamp(c, 0, 4095);
  if (mode == 2) return static_cast<uint16_t>(std::min(a + b + c, 4095));
  return SectionedValue(static_cast<uint32_t>((a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a)));
}

BOOL CSimPhaseStack::Process(CImageDataStore* store, const GrabFrame& frame) {
  if (m_mode == 0) return TRUE;
  if (m_next < m_count - 1) return AddPhase(frame);
  if (!store) return FALSE;
  return Combine(store, frame);
}

BOOL CSimPhaseStack::AddPhase(const GrabFrame& frame) {
  if (m_next >= static_cast<int>(m_phases.size()) || m_next >= m_count - 1 || !frame.data ||
      frame.bytesPerSample != 2)
    return FALSE;
  const CentredSpan rows = CentreSpan(frame.height, m_height), columns = CentreSpan(frame.width, m_width);
  std::vector<uint16_t>& phase = m_phases[static_cast<size_t>(m_next)];
  for (int i = 0; i < rows.count; ++i)
    std::memcpy(&phase[static_cast<size_t>(rows.target + i) * m_width + columns.target],
                frame.data + static_cast<size_t>(rows.source + i) * frame.pitch + columns.source * 2u,
                static_cast<size_t>(columns.count) * 2);
  ++m_next;
  return TRUE;
}

BOOL CSimPhaseStack::Combine(CImageDataStore* store, const GrabFrame& frame) {
  if (!store || !frame.data || frame.bytesPerSample != 2 || m_phases.size() < 2) return FALSE;
  const int mode = m_mode;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  if (!root) return FALSE;
  const int channel = store->GetCameraChannel(CImageDataStore::kCameraGrey);
  // The sample size of the channel written, not of the store's first channel.
  const int bytes = channel >= 0 ? geometry->GetChannelBytesPerSample(channel) : 0;
  BOOL ok = FALSE;
  if (channel >= 0 && static_cast<DWORD>(channel) < geometry->m_nChannels && root[channel] && bytes > 0) {
    const int lines = static_cast<int>(geometry->m_nLines), samples = static_cast<int>(geometry->m_nSamples);
    // The area where frame, store and stack, centred on one another, all lie.
    const int width = std::min({frame.width, samples, m_width});
    const int height = std::min({frame.height, lines, m_height});
    const int frameX = (frame.width - width) / 2, frameY = (frame.height - height) / 2;
    const int storeX = (samples - width) / 2, storeY = (lines - height) / 2;
    const int stackX = (m_width - width) / 2, stackY = (m_height - height) / 2;
    ImageWord* lineArray = CImageMemoryManager::LineArray(root, static_cast<size_t>(channel), 0, 0);
    const size_t lineBytes = static_cast<size_t>(samples) * bytes;
    std::vector<uint16_t> row16;
    ok = TRUE;
    for (int y = 0; y < lines && ok; ++y) {
      CMappedLine line(lineArray, static_cast<size_t>(y), 1, lineBytes, true);
      BYTE* to = line.Data();
      if (!to) {
        ok = FALSE;
        break;
      }
      const int row = y - storeY;
      if (row < 0 || row >= height) {
        std::memset(to, 0, lineBytes);
        continue;
      }
      // Only the margins beside the combined samples are cleared.
      std::memset(to, 0, static_cast<size_t>(storeX) * bytes);
      std::memset(to + static_cast<size_t>(storeX + width) * bytes, 0, static_cast<size_t>(samples - storeX - width) * bytes);
      const uint16_t* a = &m_phases[0][static_cast<size_t>(stackY + row) * m_width + stackX];
      const uint16_t* b = &m_phases[1][static_cast<size_t>(stackY + row) * m_width + stackX];
      const BYTE* c = frame.data + static_cast<size_t>(frameY + row) * frame.pitch + frameX * 2u;
      // 12-bit samples: larger words are taken as the largest sample.
      if (bytes == 2) {
        uint16_t* out16 = reinterpret_cast<uint16_t*>(to) + storeX;
        if (reinterpret_cast<uintptr_t>(out16) % alignof(uint16_t) == 0) {
          CombineRow(mode, a, b, c, width, out16);
          continue;
        }
      }
      row16.resize(static_cast<size_t>(width));
      CombineRow(mode, a, b, c, width, row16.data());
      for (int x = 0; x < width; ++x) {
        if (bytes == 2)
          std::memcpy(to + 2 * (storeX + x), &row16[static_cast<size_t>(x)], 2);
        else
          to[storeX + x] = static_cast<BYTE>(row16[static_cast<size_t>(x)] >> 4);
      }
    }
  }
  store->UnlockData();
  m_next = 0;
  return ok;
}
