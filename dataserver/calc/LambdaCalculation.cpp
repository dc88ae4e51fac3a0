#include "dataserver/calc/LambdaCalculation.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

struct Plane {
  int channels = 0, lines = 0, samples = 0;
};

BOOL Fits(CImageDataStore* source, int plane, int time, Plane* out) {
  if (!source || !source->HasData()) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  if (!g.m_nChannels || !g.m_nLines || !g.m_nSamples) return FALSE;
  if (plane < 0 || time < 0 || plane >= static_cast<int>(g.m_nPlanes) || time >= static_cast<int>(g.m_nTimePoints))
    return FALSE;
  *out = Plane{static_cast<int>(g.m_nChannels), static_cast<int>(g.m_nLines), static_cast<int>(g.m_nSamples)};
  return TRUE;
}

double FullScale(int type) {
  switch (type) {
    case kImageType8Bit: return 255.0;
    case kImageType12Bit: return 4095.0;
    default: return 65535.0;
  }
}

// A line of 8-, 12- or 16-bit samples widened to words; FALSE for other types.
BOOL ReadWords(CImageDataStore* store, int type, int c, int time, int plane, int y, std::vector<WORD>& out,
               std::vector<BYTE>& bytes) {
  const int count = static_cast<int>(out.size());
  if (type == kImageType8Bit) {
    bytes.resize(out.size());
    if (!store->ReadLine(c, time, plane, y, count, type, bytes.data())) return FALSE;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return TRUE;
  }
  if (type != kImageType12Bit && type != kImageType16Bit) return FALSE;
  return store->ReadLine(c, time, plane, y, count, type, out.data()) ? TRUE : FALSE;
}

// Calls visit(line, channelOfMaximum, maximum) per line with per-sample arrays.
template <class Visit>
BOOL ForEachLineMaximum(CImageDataStore* source, int plane, int time, const Plane& p, Visit visit) {
  const CImageGeometry g = source->GetGeometry();
  std::vector<WORD> values(static_cast<size_t>(p.samples)), maximum(values.size());
  std::vector<BYTE> bytes;
  std::vector<int> argmax(values.size());
  for (int y = 0; y < p.lines; ++y) {
    std::fill(maximum.begin(), maximum.end(), 0);
    std::fill(argmax.begin(), argmax.end(), 0);
    for (int c = 0; c < p.channels; ++c) {
      if (!ReadWords(source, g.GetChannelDataType(c), c, time, plane, y, values, bytes)) return FALSE;
      for (size_t x = 0; x < values.size(); ++x)
        if (values[x] > maximum[x]) maximum[x] = values[x], argmax[x] = c;
    }
    if (!visit(y, argmax, maximum)) return FALSE;
  }
  return TRUE;
}

class CBuiltInLambdaCalculation final : public ILambdaCalculation {
 public:
  explicit CBuiltInLambdaCalculation(LambdaResult kind) : m_kind(kind) {}
  BOOL Calculate(CImageDataStore* source, int plane, int time, CImageDataStore* result) override {
    return m_kind == LambdaResult::kColorCode ? CalculateLambdaCode(source, plane, time, result)
                                              : CalculateLambdaMaximum(source, plane, time, result);
  }

 private:
  LambdaResult m_kind;
};

LambdaCalculationFactory& InstalledFactory() {
  static LambdaCalculationFactory factory;
  return factory;
}

}  // namespace

BOOL CalculateLambdaCode(CImageDataStore* source, int plane, int time, CImageDataStore* result) {
  Plane p;
  if (!result || !Fits(source, plane, time, &p)) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  std::vector<COLORREF> colours(static_cast<size_t>(p.channels));
  std::vector<double> scales(colours.size());
  for (int c = 0; c < p.channels; ++c) {
    double start = 0, end = 0;
    source->GetDetectionRange(c, start, end);
    colours[static_cast<size_t>(c)] = WavelengthColor((start + end) / 2);
    scales[static_cast<size_t>(c)] = FullScale(g.GetChannelDataType(c));
  }
  const int types[3] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  if (!result->Allocate(3, 1, 1, p.lines, p.samples, types, 0, nullptr)) return FALSE;
  if (CChannelColorTable* table = new (std::nothrow) CChannelColorTable) {
    table->SetChannelColor(0, RGB(255, 0, 0));
    table->SetChannelColor(1, RGB(0, 255, 0));
    table->SetChannelColor(2, RGB(0, 0, 255));
    result->SetChannelColorTable(table);
    table->DropUse();
  }
  std::vector<BYTE> rgb[3];
  for (auto& line : rgb) line.resize(static_cast<size_t>(p.samples));
  return ForEachLineMaximum(source, plane, time, p, [&](int y, const std::vector<int>& argmax, const std::vector<WORD>& maximum) {
    for (size_t x = 0; x < maximum.size(); ++x) {
      const size_t c = static_cast<size_t>(argmax[x]);
      const double brightness = std::min(1.0, maximum[x] / scales[c]);
      const COLORREF colour = colours[c];
      rgb[0][x] = static_cast<BYTE>(GetRValue(colour) * brightness + 0.5);
      rgb[1][x] = static_cast<BYTE>(GetGValue(colour) * brightness + 0.5);
      rgb[2][x] = static_cast<BYTE>(GetBValue(colour) * brightness + 0.5);
    }
    for (int k = 0; k < 3; ++k)
      if (!result->WriteLine(k, 0, 0, y, p.samples, kImageType8Bit, rgb[k].data())) return false;
    return true;
  });
}

BOOL CalculateLambdaMaximum(CImageDataStore* source, int plane, int time, CImageDataStore* result) {
  Plane p;
  if (!result || !Fits(source, plane, time, &p)) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  int type = g.GetChannelDataType(0);
  for (int c = 1; c < p.channels; ++c)
    if (g.GetChannelDataType(c) != type) type = kImageType16Bit;
  if (type != kImageType8Bit && type != kImageType12Bit) type = kImageType16Bit;
  if (!result->Allocate(1, 1, 1, p.lines, p.samples, &type, 0, nullptr)) return FALSE;
  std::vector<BYTE> bytes(static_cast<size_t>(p.samples));
  return ForEachLineMaximum(source, plane, time, p, [&](int y, const std::vector<int>&, const std::vector<WORD>& maximum) {
    if (type != kImageType8Bit) return result->WriteLine(0, 0, 0, y, p.samples, type, maximum.data()) != 0;
    std::copy(maximum.begin(), maximum.end(), bytes.begin());
    return result->WriteLine(0, 0, 0, y, p.samples, type, bytes.data()) != 0;
  });
}

BOOL ReadResultSample(CImageDataStore* result, int channel, int line, int sample, WORD* value) {
  if (!result || !value || !result->HasData()) return FALSE;
  const CImageGeometry g = result->GetGeometry();
  if (channel < 0 || channel >= static_cast<int>(g.m_nChannels) || line < 0 || line >= static_cast<int>(g.m_nLines) ||
      sample < 0 || sample >= static_cast<int>(g.m_nSamples))
    return FALSE;
  std::vector<WORD> words(static_cast<size_t>(sample) + 1);
  std::vector<BYTE> bytes;
  if (!ReadWords(result, g.GetChannelDataType(channel), channel, 0, 0, line, words, bytes)) return FALSE;
  *value = words.back();
  return TRUE;
}

void SetLambdaCalculationFactory(LambdaCalculationFactory factory) { InstalledFactory() = std::move(factory); }

std::unique_ptr<ILambdaCalculation> MakeLambdaCalculation(LambdaResult kind) {
  if (InstalledFactory()) return InstalledFactory()(kind);
  return std::unique_ptr<ILambdaCalculation>(new (std::nothrow) CBuiltInLambdaCalculation(kind));
}
