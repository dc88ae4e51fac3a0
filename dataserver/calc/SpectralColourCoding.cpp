/*
 * Reduces one plane and time point of a multi-channel image to red, green and blue by adding up
 * its channels with weights that depend on their position. ColourCodeSpectralPlane checks the
 * request, tables the weights and their totals, then goes line by line: read a band, turn its
 * samples into doubles, accumulate, divide by the totals and store in the source's sample type.
 * The finished planes wait in memory until the last source line has been read, and only then is
 * the target allocated and written.
 */
#include "dataserver/calc/SpectralColourCoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dataserver/image/ImageDataStore.h"

namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

// Blue, green and red weights of band `index` of `count`, spread evenly.
void BandWeights(int index, int count, double weights[3]) {
  // t runs from 0 for the first band to 1 for the last; a single band takes 0.5, which avoids a
  // division by zero and puts it wholly in green. With five bands, index 1 has t = 0.25 and so
  // blue 0.5, green 0.5, red 0.
  const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.5;
  weights[kBlue] = std::max(0.0, 1.0 - 2.0 * t);
  weights[kGreen] = 1.0 - std::fabs(2.0 * t - 1.0);
  weights[kRed] = std::max(0.0, 2.0 * t - 1.0);
}

double SampleAt(const BYTE* line, int type, size_t x) {
  switch (type) {
    case kImageType8Bit: return line[x];
    case kImageType12Bit:
    case kImageType16Bit: {
      WORD v;
      // Copied bytewise because a BYTE line promises no alignment for wider samples; 12-bit
      // samples take two bytes like 16-bit ones.
      std::memcpy(&v, line + 2 * x, 2);
      return v;
    }
    case kImageType32Bit: {
      DWORD v;
      std::memcpy(&v, line + 4 * x, 4);
      return v;
    }
    default: {
      float v;
      std::memcpy(&v, line + 4 * x, 4);
      return v;
    }
  }
}

void StoreSample(BYTE* line, int type, size_t x, double value) {
  const double top = type == kImageType8Bit ? 255.0 : type == kImageType12Bit ? 4095.0 : type == kImageType16Bit ? 65535.0 : 4294967295.0;
  if (type == kImageTypeFloat) {
    const float v = static_cast<float>(value);
    std::memcpy(line + 4 * x, &v, 4);
    return;
  }
  // Rounds half up, then clamps, so the casts below stay in range: in 12 bit, 4095.7 becomes 4096
  // and then 4095.
  const double rounded = std::clamp(std::floor(value + 0.5), 0.0, top);
  if (type == kImageType8Bit) line[x] = static_cast<BYTE>(rounded);
  else if (type == kImageType32Bit) {
    const DWORD v = static_cast<DWORD>(rounded);
    std::memcpy(line + 4 * x, &v, 4);
  } else {
    const WORD v = static_cast<WORD>(rounded);
    std::memcpy(line + 2 * x, &v, 2);
  }
}

bool Supported(int type) {
  return type == kImageType8Bit || type == kImageType12Bit || type == kImageType16Bit || type == kImageType32Bit ||
         type == kImageTypeFloat;
}

}  // namespace

BOOL ColourCodeSpectralPlane(CImageDataStore* target, CImageDataStore* source, int plane, int timePoint) {
  if (!target || !source || target == source || !source->HasData()) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  const int bands = static_cast<int>(g.m_nChannels);
  if (bands == 0 || plane < 0 || timePoint < 0 || static_cast<DWORD>(plane) >= g.m_nPlanes ||
      static_cast<DWORD>(timePoint) >= g.m_nTimePoints || g.m_nLines == 0 || g.m_nSamples == 0)
    return FALSE;
  const int type = g.GetChannelDataType(0);
  if (!Supported(type)) return FALSE;
  // One line buffer and one sample type serve all bands and the result, so a band of another type
  // is refused.
  for (int c = 1; c < bands; ++c)
    if (g.GetChannelDataType(c) != type) return FALSE;

  std::vector<double> weights(static_cast<size_t>(bands) * 3);
  double totals[3] = {0, 0, 0};
  for (int c = 0; c < bands; ++c) {
    BandWeights(c, bands, &weights[static_cast<size_t>(c) * 3]);
    for (int k = 0; k < 3; ++k) totals[k] += weights[static_cast<size_t>(c) * 3 + k];
  }

  const size_t samples = g.m_nSamples;
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(type));
  // The whole coded plane is made before the target is touched.
  std::vector<std::vector<BYTE>> coded(3, std::vector<BYTE>(samples * bytes * g.m_nLines));
  std::vector<BYTE> line(samples * bytes);
  std::vector<double> sums(samples * 3);
  for (DWORD y = 0; y < g.m_nLines; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int c = 0; c < bands; ++c) {
      if (!source->ReadLine(c, timePoint, plane, static_cast<int>(y), static_cast<int>(samples), type, line.data()))
        return FALSE;
      const double* w = &weights[static_cast<size_t>(c) * 3];
      for (size_t x = 0; x < samples; ++x) {
        const double v = SampleAt(line.data(), type, x);
        for (int k = 0; k < 3; ++k) sums[x * 3 + k] += v * w[k];
      }
    }
    // A colour that no band feeds has a total of 0 and is stored as 0. With two bands the weights
    // are pure blue and pure red, so green is that case.
    for (int k = 0; k < 3; ++k)
      for (size_t x = 0; x < samples; ++x)
        StoreSample(coded[k].data() + y * samples * bytes, type, x, totals[k] > 0 ? sums[x * 3 + k] / totals[k] : 0.0);
  }

  const int types[3] = {type, type, type};
  // Every read has succeeded by now; from here on the target changes.
  if (!target->Allocate(3, 1, 1, static_cast<int>(g.m_nLines), static_cast<int>(samples), types, -1, nullptr))
    return FALSE;
  for (int k = 0; k < 3; ++k)
    for (DWORD y = 0; y < g.m_nLines; ++y)
      if (!target->WriteLine(k, 0, 0, static_cast<int>(y), static_cast<int>(samples), type,
                             coded[k].data() + y * samples * bytes))
        return FALSE;
  return TRUE;
}
