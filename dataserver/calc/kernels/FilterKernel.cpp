#include "dataserver/calc/kernels/FilterKernel.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"

namespace {
inline WORD MedianOfThree(WORD a, WORD b, WORD c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }
}  // namespace

int FilterSection(const CFilterParameters* p, CProgressThread* job, int time, int channel, int plane,
                  CImageDataStore* output, CImageDataStore* input) {
  const CImageGeometry gi = input->GetGeometry(), go = output->GetGeometry();
  const int type = gi.GetChannelDataType(channel), outType = go.GetChannelDataType(channel);
  if ((type != kImageType8Bit && type != kImageType12Bit) || (outType != kImageType8Bit && outType != kImageType12Bit))
    return -2;
  const int width = static_cast<int>(std::min(gi.m_nSamples, go.m_nSamples));
  const int height = static_cast<int>(std::min(gi.m_nLines, go.m_nLines));
  const int mode = p->m_mode;
  int kw = 3, kh = 3;
  if (mode == CFilterParameters::kLowpass) {
    if (p->m_sizeX != p->m_sizeY || (p->m_sizeX != 3 && p->m_sizeX != 5 && p->m_sizeX != 7)) return -2;
    kw = kh = p->m_sizeX;
  } else if (mode == kFilterBoxMean) {
    kw = std::max(1, p->m_sizeX), kh = std::max(1, p->m_sizeY);
  } else if (mode != CFilterParameters::kMedian) {
    return -2;
  }
  const int bx = (kw - 1) / 2, by = (kh - 1) / 2;
  const int maximum = outType == kImageType8Bit ? 0xFF : 0xFFF;
  const double progressPerRow = static_cast<double>(go.m_nLines) * go.m_nSamples / std::max(1, height);
  try {
    const int padded = width + kw - 1;
    std::vector<std::vector<WORD>> ring(static_cast<size_t>(kh), std::vector<WORD>(static_cast<size_t>(padded)));
    std::vector<WORD> out(static_cast<size_t>(width)), column(static_cast<size_t>(padded));
    std::vector<int> coefficients;
    int sum = 0;
    if (mode == CFilterParameters::kLowpass) {
      const int first = (CFilterParameters::kGrid - kw) / 2;
      for (int r = 0; r < kh; ++r)
        for (int c = 0; c < kw; ++c) {
          coefficients.push_back(CFilterParameters::BuiltInCoefficient(CFilterParameters::kLowpass, kw, first + r, first + c));
          sum += coefficients.back();
        }
      if (sum <= 0) return -2;
    }
    // Source row `row` (clamped) into ring slot row mod kh.
    int nextRow = -by;
    auto load = [&](int row) {
      std::vector<WORD>& slot = ring[static_cast<size_t>((row + by + kh) % kh)];
      const int y = std::clamp(row, 0, height - 1);
      if (!input->ReadLine(channel, time, plane, y, width, kImageType12Bit, slot.data() + bx)) return false;
      if (type == kImageType8Bit) {  // ReadLine widens 8-bit samples by 16; keep their own range
        for (int x = 0; x < width; ++x) slot[bx + x] = static_cast<WORD>(slot[bx + x] >> 4);
      }
      std::fill(slot.begin(), slot.begin() + bx, slot[bx]);
      std::fill(slot.begin() + bx + width, slot.end(), slot[bx + width - 1]);
      return true;
    };
    for (; nextRow < by; ++nextRow)
      if (!load(nextRow)) return -2;
    const int unit = type == kImageType8Bit && outType == kImageType12Bit ? 16 : 1;
    for (int y = 0; y < height; ++y) {
      if (!load(nextRow++)) return -2;
      auto row = [&](int dy) -> const std::vector<WORD>& { return ring[static_cast<size_t>((y + dy + by + kh) % kh)]; };
      if (mode == CFilterParameters::kMedian) {
        const auto &a = row(-1), &b = row(0), &c = row(1);
        for (int x = 0; x < padded; ++x) column[x] = MedianOfThree(a[x], b[x], c[x]);
        for (int x = 0; x < width; ++x) out[x] = MedianOfThree(column[x], column[x + 1], column[x + 2]);
      } else if (mode == kFilterBoxMean) {
        const unsigned long long reciprocal = (1ULL << 32) / (static_cast<unsigned long long>(kw) * kh);
        std::vector<unsigned> sums(static_cast<size_t>(width), 0);
        for (int dy = -by; dy <= kh - 1 - by; ++dy) {
          const auto& r = row(dy);
          unsigned running = 0;
          for (int x = 0; x < kw; ++x) running += r[x];
          for (int x = 0; x < width; ++x) {
            sums[x] += running;
            if (x + kw < padded) running += r[x + kw] - r[x];
          }
        }
        for (int x = 0; x < width; ++x) out[x] = static_cast<WORD>((sums[x] * reciprocal) >> 32);
      } else {
        for (int x = 0; x < width; ++x) {
          long long s = 0;
          for (int r = 0; r < kh; ++r) {
            const auto& source = row(r - by);
            for (int c = 0; c < kw; ++c) s += static_cast<long long>(coefficients[r * kw + c]) * source[x + c];
          }
          out[x] = static_cast<WORD>((s + sum / 2) / sum);
        }
      }
      for (int x = 0; x < width; ++x) {
        int v = out[x] * unit;
        if (outType == kImageType8Bit && type == kImageType12Bit) v >>= 4;
        out[x] = static_cast<WORD>(std::clamp(v, 0, maximum));
      }
      if (outType == kImageType8Bit) {
        std::vector<BYTE> bytes(out.begin(), out.end());
        if (!output->WriteLine(channel, time, plane, y, width, kImageType8Bit, bytes.data())) return -2;
      } else if (!output->WriteLine(channel, time, plane, y, width, kImageType12Bit, out.data())) {
        return -2;
      }
      if (job) {
        job->m_currentItem = y;
        if (job->WaitForStopRequest(0)) return -1;
        job->AddProgress(progressPerRow);
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int ApplyImageFilter(const CFilterParameters* request, CProgressThread* job, int, CImageDataStore* output,
                     CImageDataStore* input) {
  if (!request || !output || !input || !output->HasData() || !input->HasData()) return -2;
  if (request->m_xz) return -2;
  const CImageGeometry gi = input->GetGeometry(), go = output->GetGeometry();
  const int channels = static_cast<int>(std::min(gi.m_nChannels, go.m_nChannels));
  const int times = static_cast<int>(std::min(gi.m_nTimePoints, go.m_nTimePoints));
  const int planes = static_cast<int>(std::min(gi.m_nPlanes, go.m_nPlanes));
  int first = 0, last = channels - 1;
  if (request->m_sourceChannel < static_cast<int>(gi.m_nChannels)) {
    if (request->m_sourceChannel < 0 || request->m_sourceChannel >= static_cast<int>(go.m_nChannels)) return -2;
    first = last = request->m_sourceChannel;
  }
  for (int t = 0; t < times; ++t)
    for (int z = 0; z < planes; ++z)
      for (int c = first; c <= last; ++c) {
        const int result = FilterSection(request, job, t, c, z, output, input);
        if (result != 1) return result;
      }
  return 1;
}
