/*
 * Turns a lambda stack into a picture by finding, for each pixel, the highest intensity among the
 * shown channels and the channel it came from. Both calculations first call PrepareLambdaResult,
 * which shapes the result and fills a LambdaExtent, and then check the sample types with
 * CommonType. ForEachLineMaximum walks that extent and hands each finished line to a callback,
 * which converts and writes it. The result is allocated before the types are checked, so it exists
 * even when there is nothing to compute. MakeLambdaCalculation wraps the two functions in an
 * object unless a factory is installed.
 */
#include "dataserver/calc/LambdaCalculation.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

// A line of 8-, 12- or 16-bit samples widened to words; FALSE for other types.
BOOL ReadWords(CImageDataStore* store, int type, int c, int time, int plane, int y, std::vector<WORD>& out,
               std::vector<BYTE>& bytes) {
  // The caller sets the number of samples by sizing the output beforehand.
  const int count = static_cast<int>(out.size());
  if (type == kImageType8Bit) {
    // 8-bit samples need a byte buffer of their own before widening. The caller passes it in so
    // that it is reused from line to line.
    bytes.resize(out.size());
    if (!store->ReadLine(c, time, plane, y, count, type, bytes.data())) return FALSE;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return TRUE;
  }
  if (type != kImageType12Bit && type != kImageType16Bit) return FALSE;
  return store->ReadLine(c, time, plane, y, count, type, out.data()) ? TRUE : FALSE;
}

// Scan kinds whose planes are single lines (x-z and line-time images).
bool IsLinePerPlane(int kind) { return kind == 1 || kind == 5 || kind == 9 || kind == 10; }

// The shared set-up: the extent (planes and lines the picture covers), the
// result's shape, calibration and channel colours, the progress reset and
// the channels shown in a colour.
struct LambdaExtent {
  // Source plane firstPlane + p becomes result plane p. For plane 7 of an ordinary stack,
  // firstPlane is 7 and planes is 1, so the picture lands in plane 0.
  int firstPlane = 0, planes = 1, lines = 0, samples = 0;
  std::vector<int> channels;  // taking part, in channel order
};

BOOL PrepareLambdaResult(CImageDataStore* result, CImageDataStore* source, int plane, int time, int channels,
                         int type, const COLORREF* colours, CProgressThread* progress, LambdaExtent& e) {
  if (!result || !source || !source->HasData() || plane < 0 || time < 0) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  if (!g.m_nChannels || !g.m_nLines || !g.m_nSamples) return FALSE;
  const bool linePerPlane = IsLinePerPlane(source->GetImageKind());
  // With one line per plane the requested plane does not select anything, so it is checked against
  // the plane count only in the other branch.
  if (linePerPlane) {
    e.firstPlane = 0, e.planes = static_cast<int>(g.m_nPlanes), e.lines = 1;
  } else {
    e.firstPlane = plane, e.planes = 1, e.lines = static_cast<int>(g.m_nLines);
    if (plane >= static_cast<int>(g.m_nPlanes)) return FALSE;
  }
  if (time >= static_cast<int>(g.m_nTimePoints)) return FALSE;
  e.samples = static_cast<int>(g.m_nSamples);
  double x = 0, y = 0, z = 0;
  source->GetVoxelSize(x, y, z);
  result->SetVoxelSize(x, y, z);
  if (linePerPlane) result->SetImageKind(1);
  std::vector<int> types(static_cast<size_t>(channels), type);
  if (!result->Allocate(channels, 1, e.planes, e.lines, e.samples, types.data(), 0, nullptr)) return FALSE;
  // If the table cannot be allocated, the result goes without channel colours and the calculation
  // continues. DropUse gives up this function's own use after the table has been handed over.
  if (CChannelColorTable* table = new (std::nothrow) CChannelColorTable) {
    for (int c = 0; c < channels; ++c) table->SetChannelColor(c, static_cast<int>(colours[c]));
    table->SetSingleChannel(0);
    result->SetChannelColorTable(table);
    table->DropUse();
  }
  if (progress) progress->SetScale(1.0, TRUE);
  // Without a colour table all channels take part; with one, a channel whose colour is 0 (black)
  // is left out.
  CChannelColorTable* shown = nullptr;
  source->GetChannelColorTable(&shown);
  for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c)
    if (!shown || shown->GetChannelColor(c) != 0) e.channels.push_back(c);
  if (shown) shown->DropUse();
  return TRUE;
}

// Calls visit(plane index, line, channel + 1 of the maximum (0: none), maximum) for every line of the extent.
template <class Visit>
BOOL ForEachLineMaximum(CImageDataStore* source, int time, int type, const LambdaExtent& e,
                        CProgressThread* progress, Visit visit) {
  std::vector<WORD> values(static_cast<size_t>(e.samples)), maximum(values.size());
  std::vector<BYTE> bytes;
  std::vector<int> argmax(values.size());
  // Each line adds an equal share, so the shares sum to 1: 512 lines in one plane add 1/512 each.
  const double step = 1.0 / (static_cast<double>(e.lines) * e.planes);
  for (int p = 0; p < e.planes; ++p)
    for (int y = 0; y < e.lines; ++y) {
      // Both buffers are reused and must start at zero for each line. A pixel that is 0 in all
      // channels keeps argmax 0, meaning no channel.
      std::fill(maximum.begin(), maximum.end(), 0);
      std::fill(argmax.begin(), argmax.end(), 0);
      for (int c : e.channels) {
        if (!ReadWords(source, type, c, time, e.firstPlane + p, y, values, bytes)) return FALSE;
        // The strict comparison keeps the earlier channel on a tie: values 90, 120, 120 in
        // channels 0 to 2 give maximum 120 and argmax 2, which is channel 1.
        for (size_t x = 0; x < values.size(); ++x)
          if (values[x] > maximum[x]) maximum[x] = values[x], argmax[x] = c + 1;
      }
      if (!visit(p, y, argmax, maximum)) return FALSE;
      if (progress) {
        progress->m_currentItem = p * e.lines + y;  // the line of the extent just done
        progress->AddProgress(step);
      }
    }
  return TRUE;
}

// Channel 0 decides: 8- or 12-bit, which every channel must share (else 0);
// any other type of channel 0 gives -1 (nothing to compute).
int CommonType(const CImageGeometry& g) {
  const int type = g.GetChannelDataType(0);
  if (type != kImageType8Bit && type != kImageType12Bit) return -1;
  for (DWORD c = 1; c < g.m_nChannels; ++c)
    if (g.GetChannelDataType(static_cast<int>(c)) != type) return 0;
  return type;
}

// Adapts the two free functions to the interface; the kind is fixed at construction.
class CBuiltInLambdaCalculation final : public ILambdaCalculation {
 public:
  explicit CBuiltInLambdaCalculation(LambdaResult kind) : m_kind(kind) {}
  BOOL Calculate(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                 CProgressThread* progress) override {
    return m_kind == LambdaResult::kColorCode ? CalculateLambdaCode(source, plane, time, result, progress)
                                              : CalculateLambdaMaximum(source, plane, time, result, progress);
  }

 private:
  LambdaResult m_kind;
};

// A static inside a function is built on first use, so the factory can be set or asked for during
// the start-up of other modules. It starts empty, which selects the built-in calculations.
LambdaCalculationFactory& InstalledFactory() {
  static LambdaCalculationFactory factory;
  return factory;
}

}  // namespace

// Fills result channels 0, 1 and 2 with red, green and blue. On differing channel types it returns
// FALSE with the result already allocated.
BOOL CalculateLambdaCode(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                         CProgressThread* progress) {
  static const COLORREF kRgb[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  LambdaExtent e;
  if (!PrepareLambdaResult(result, source, plane, time, 3, kImageType8Bit, kRgb, progress, e)) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  const int type = CommonType(g);
  if (type == 0) return FALSE;  // channels of differing widths
  if (type < 0) return TRUE;    // no 8- or 12-bit data: the picture stays black
  // Entry 0 black; entry c + 1 the colour of channel c's centre wavelength.
  std::vector<COLORREF> colours(g.m_nChannels + 1, 0);
  // A band from 500 to 520 takes the colour of 510. The shift by one matches argmax, where 0 is
  // kept for no channel.
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    double start = 0, end = 0;
    source->GetDetectionRange(static_cast<int>(c), start, end);
    colours[c + 1] = WavelengthColor((start + end) / 2);
  }
  // Dividing by the full sample range scales the colour by brightness. The quotient is rounded
  // down, so full intensity gives 254: 255 * 255 >> 8 for 8-bit and 255 * 4095 >> 12 for 12-bit.
  const int shift = type == kImageType8Bit ? 8 : 12;
  std::vector<BYTE> rgb[3];
  for (auto& line : rgb) line.resize(static_cast<size_t>(e.samples));
  return ForEachLineMaximum(source, time, type, e, progress,
                            [&](int p, int y, const std::vector<int>& argmax, const std::vector<WORD>& maximum) {
    for (size_t x = 0; x < maximum.size(); ++x) {
      const COLORREF colour = colours[static_cast<size_t>(argmax[x])];
      rgb[0][x] = static_cast<BYTE>((GetRValue(colour) * maximum[x]) >> shift);
      rgb[1][x] = static_cast<BYTE>((GetGValue(colour) * maximum[x]) >> shift);
      rgb[2][x] = static_cast<BYTE>((GetBValue(colour) * maximum[x]) >> shift);
    }
    for (int k = 0; k < 3; ++k)
      if (!result->WriteLine(k, 0, p, y, e.samples, kImageType8Bit, rgb[k].data())) return false;
    return true;
  });
}

BOOL CalculateLambdaMaximum(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                            CProgressThread* progress) {
  static const COLORREF kWhite[1] = {RGB(255, 255, 255)};
  // Tested here as well as in PrepareLambdaResult, because the geometry is needed first to learn
  // the result's sample type.
  if (!source || !source->HasData()) return FALSE;
  const CImageGeometry g = source->GetGeometry();
  const int first = g.GetChannelDataType(0);
  LambdaExtent e;
  if (!PrepareLambdaResult(result, source, plane, time, 1, first, kWhite, progress, e)) return FALSE;
  const int type = CommonType(g);
  if (type == 0) return FALSE;
  if (type < 0) return TRUE;
  std::vector<BYTE> bytes(static_cast<size_t>(e.samples));
  return ForEachLineMaximum(source, time, type, e, progress,
                            [&](int p, int y, const std::vector<int>&, const std::vector<WORD>& maximum) {
    // 12-bit maxima are already in words and are written directly. 8-bit ones are narrowed to
    // bytes first, which loses nothing because they were widened from bytes.
    if (type != kImageType8Bit) return result->WriteLine(0, 0, p, y, e.samples, type, maximum.data()) != 0;
    std::copy(maximum.begin(), maximum.end(), bytes.begin());
    return result->WriteLine(0, 0, p, y, e.samples, type, bytes.data()) != 0;
  });
}

BOOL ReadResultSample(CImageDataStore* result, int channel, int line, int sample, WORD* value) {
  if (!result || !value || !result->HasData()) return FALSE;
  const CImageGeometry g = result->GetGeometry();
  if (channel < 0 || channel >= static_cast<int>(g.m_nChannels) || line < 0 || line >= static_cast<int>(g.m_nLines) ||
      sample < 0 || sample >= static_cast<int>(g.m_nSamples))
    return FALSE;
  // Reads the line from its start up to the wanted sample and takes the last word: sample 5 reads
  // 6 values. Time and plane are fixed at 0.
  std::vector<WORD> words(static_cast<size_t>(sample) + 1);
  std::vector<BYTE> bytes;
  if (!ReadWords(result, g.GetChannelDataType(channel), channel, 0, 0, line, words, bytes)) return FALSE;
  *value = words.back();
  return TRUE;
}

// Affects calculations made from now on; objects already handed out keep working as they are.
void SetLambdaCalculationFactory(LambdaCalculationFactory factory) { InstalledFactory() = std::move(factory); }

// The pointer may be null, from an installed factory or when memory runs out; CLambdaWorker then
// fails its requests.
std::unique_ptr<ILambdaCalculation> MakeLambdaCalculation(LambdaResult kind) {
  if (InstalledFactory()) return InstalledFactory()(kind);
  return std::unique_ptr<ILambdaCalculation>(new (std::nothrow) CBuiltInLambdaCalculation(kind));
}
