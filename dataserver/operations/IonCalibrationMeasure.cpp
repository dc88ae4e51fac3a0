#include "dataserver/operations/IonCalibrationMeasure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "dataserver/display/engine/RegionMaskWorkers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

constexpr DWORD kMsgNoImageData = 0x10000D30u;         // "No access to image data!"
constexpr DWORD kMsgCannotMeasureType = 0x150013EFu;  // "Calibration values cannot be measured on 64-bit image data."
constexpr DWORD kMsgZeroDenominator = 0x150013F0u;    // "The mean intensity of the denominator channel is 0. ..."

// Copies the sample out of the byte buffer rather than casting the pointer, which would break the
// aliasing and alignment rules for WORD, DWORD and float.
template <class T>
T LoadAt(const BYTE* raw, int i) {
  T value;
  std::memcpy(&value, raw + static_cast<size_t>(i) * sizeof(T), sizeof(T));
  return value;
}

// Calls work with a value of the sample type of a data-type code 1-5.
template <class Work>
void WithSampleType(int type, Work work) {
  // The value passed to work is a zero that only carries its type; work reads it through decltype.
  // 12-bit and 16-bit samples share WORD. Other codes end in the float case, so the type must have
  // passed CRowReader::Readable first.
  switch (type) {
    case kImageType8Bit: work(BYTE{}); break;
    case kImageType12Bit:
    case kImageType16Bit: work(WORD{}); break;
    case kImageType32Bit: work(DWORD{}); break;
    default: work(float{}); break;
  }
}

// Integer samples sum exactly in 64 bits; float samples in double.
template <class T>
using Sum = std::conditional_t<std::is_floating_point_v<T>, double, std::int64_t>;

// Reads rows of one channel in its own data type.
class CRowReader {
 public:
  CRowReader(CImageDataStore* store, int channel) : m_store(store), m_channel(channel) {
    const CImageGeometry g = store->GetGeometry();
    m_type = g.GetChannelDataType(channel);
    m_bytes = CImageGeometry::BytesPerSample(m_type);
    m_samples = static_cast<int>(g.m_nSamples);
    m_lines = static_cast<int>(g.m_nLines);
    m_planes = static_cast<int>(g.m_nPlanes);
    m_channels = static_cast<int>(g.m_nChannels);
    m_times = static_cast<int>(g.m_nTimePoints);
  }
  bool Readable() const { return m_type >= kImageType8Bit && m_type <= kImageTypeFloat && m_bytes > 0; }
  bool Has(int time, int plane, int line) const {
    return m_channel >= 0 && m_channel < m_channels && time >= 0 && time < m_times && plane >= 0 &&
           plane < m_planes && line >= 0 && line < m_lines;
  }
  int Samples() const { return m_samples; }
  int Lines() const { return m_lines; }
  int Planes() const { return m_planes; }
  int Type() const { return m_type; }
  // count samples of the line in the channel's type; null when unreadable.
  const BYTE* Read(int time, int plane, int line, int count) {
    // The buffer is reused, so a returned row lasts only until the next Read of this reader. Image
    // and background have a reader each, which lets a caller hold one row of both at the same
    // time.
    m_raw.resize(static_cast<size_t>(count) * static_cast<size_t>(m_bytes));
    if (!m_store->ReadLine(m_channel, time, plane, line, count, m_type, m_raw.data())) return nullptr;
    return m_raw.data();
  }

 private:
  CImageDataStore* m_store;
  int m_channel;
  int m_type = 0, m_bytes = 0, m_samples = 0, m_lines = 0, m_planes = 0, m_channels = 0, m_times = 0;
  std::vector<BYTE> m_raw;
};

// The rows of a measurement: the image's and its background's samples.
class CCalibrationRows {
 public:
  CCalibrationRows(CImageDataStore* store, const CalibrationPlane& at, CImageDataStore* background)
      : m_image(store, at.channel), m_at(at) {
    // A background without data counts as no background. The vector holds no reader or one, since
    // a CRowReader cannot be constructed without a store. The background is read in the image's
    // channel number.
    if (background && background->HasData()) m_background.emplace_back(background, at.channel);
    m_rows = at.xz ? m_image.Planes() : m_image.Lines();
  }
  // FALSE after reporting when the image cannot be measured.
  BOOL Check() const {
    if (!m_image.Readable() || (!m_background.empty() && !m_background[0].Readable())) {
      const bool wide = m_image.Type() == kImageType64Bit ||
                        (!m_background.empty() && m_background[0].Type() == kImageType64Bit);
      ReportMessage(wide ? kMsgCannotMeasureType : kMsgNoImageData);
      return FALSE;
    }
    if (!m_image.Has(m_at.time, m_at.xz ? 0 : m_at.plane, 0)) {
      ReportMessage(kMsgNoImageData);
      return FALSE;
    }
    return TRUE;
  }
  int Rows() const { return m_rows; }
  int Samples() const { return m_image.Samples(); }
  int ImageType() const { return m_image.Type(); }
  int BackgroundType() const { return m_background.empty() ? kImageTypeNone : m_background[0].Type(); }
  // Row r of the image; null when it cannot be read.
  const BYTE* Image(int r) {
    return m_image.Read(m_at.time, m_at.xz ? r : m_at.plane, m_at.xz ? 0 : r, Samples());
  }
  // Row r of the background (plane 0 for an x-y image, the same plane for
  // an x-z one) with its sample count; null without one.
  const BYTE* Background(int r, int& count) {
    count = 0;
    if (m_background.empty()) return nullptr;
    CRowReader& b = m_background[0];
    const int plane = m_at.xz ? r : 0, line = m_at.xz ? 0 : r;
    if (!b.Has(0, plane, line)) return nullptr;
    count = std::min(Samples(), b.Samples());
    const BYTE* row = b.Read(0, plane, line, count);
    if (!row) count = 0;
    return row;
  }

 private:
  CRowReader m_image;
  std::vector<CRowReader> m_background;
  CalibrationPlane m_at;
  int m_rows = 0;
};

// Adds the samples whose mask byte is 0 (all without a mask).
template <class T>
void AddRow(const BYTE* raw, int count, const BYTE* mask, Sum<T>& sum, size_t* counted) {
  // Mask bytes 0, 255, 0 over the samples 10, 20, 30 give a sum of 40 and a count of 2. A null
  // counted leaves the count alone, as for background rows, whose pixels the image row has already
  // counted.
  Sum<T> s = 0;
  if (!mask) {
    for (int x = 0; x < count; ++x) s += LoadAt<T>(raw, x);
    if (counted) *counted += static_cast<size_t>(count);
  } else {
    size_t n = 0;
    for (int x = 0; x < count; ++x) {
      const bool inside = mask[x] == 0;
      s += inside ? LoadAt<T>(raw, x) : T{};
      n += inside;
    }
    if (counted) *counted += n;
  }
  sum += s;
}

// One captured row: value - background, saturated to 16 bits signed.
template <class T, class B>
void CaptureRow(const BYTE* raw, const BYTE* background, int backgroundCount, int count, std::int16_t* out) {
  // The difference is formed in a signed type wide enough for both operands: int for 8 to 16 bits,
  // 64 bits once a DWORD takes part, double once a float does. So 10 - 30 stays -20, and 40000 -
  // 100 = 39900 is stored as 32767.
  constexpr bool kFloat = std::is_floating_point_v<T> || std::is_floating_point_v<B>;
  constexpr bool kNarrow = sizeof(T) <= 2 && sizeof(B) <= 2;
  using Wide = std::conditional_t<kFloat, double, std::conditional_t<kNarrow, int, std::int64_t>>;
  const int split = std::min(backgroundCount, count);
  for (int x = 0; x < split; ++x) {
    const Wide v = static_cast<Wide>(LoadAt<T>(raw, x)) - static_cast<Wide>(LoadAt<B>(background, x));
    out[x] = static_cast<std::int16_t>(std::clamp<Wide>(v, -32768, 32767));
  }
  for (int x = split; x < count; ++x)
    out[x] = static_cast<std::int16_t>(std::clamp<Wide>(static_cast<Wide>(LoadAt<T>(raw, x)), -32768, 32767));
}

}  // namespace

BOOL MakeCalibrationMask(const CVectorOverlay& overlay, int samples, int rows, double aspectRatio,
                         CalibrationMask& mask) {
  if (samples < 1 || rows < 1) return FALSE;
  DWORD* bits = nullptr;
  RECT bounds{};
  const RECT boundary{0, 0, samples, rows};
  // On success the overlay hands over a malloc'ed bitmap, which the normal and the exception path
  // below both free. An aspect ratio of 0 or less counts as 1.
  if (!overlay.MakeRoiMask(&bits, &bounds, boundary, -1, aspectRatio > 0 ? aspectRatio : 1.0, FALSE) || !bits)
    return FALSE;
  // Built in a local and moved at the end, so the caller's mask keeps its old content on failure.
  CalibrationMask made;
  try {
    made.rows = rows, made.samples = samples;
    made.bytes.assign(static_cast<size_t>(rows) * static_cast<size_t>(samples), 255);
    std::vector<BYTE*> table(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) table[static_cast<size_t>(r)] = made.bytes.data() + static_cast<size_t>(r) * samples;
    const int ok = ExpandMaskToBytemap(table.data(), samples, rows, reinterpret_cast<const BYTE*>(bits), bounds, 0);
    std::free(bits);
    if (!ok) return FALSE;
  } catch (const std::bad_alloc&) {
    std::free(bits);
    return FALSE;
  }
  mask = std::move(made);
  return TRUE;
}

BOOL MeasureMeanIntensity(CImageDataStore* store, const CalibrationPlane& at, CImageDataStore* background,
                          const CalibrationMask* mask, double& mean) {
  mean = 0;
  if (!store || !store->HasData()) {
    ReportMessage(kMsgNoImageData);
    return FALSE;
  }
  CCalibrationRows rows(store, at, background);
  if (!rows.Check()) return FALSE;
  const int samples = rows.Samples();
  // Both sums run over the whole plane and are divided once by the number of image pixels: pixels
  // 100 and 200 over backgrounds 10 and 30 give (300 - 40) / 2 = 130.
  double total = 0;  // sum of values minus sum of their backgrounds
  size_t counted = 0;
  for (int r = 0; r < rows.Rows(); ++r) {
    const BYTE* image = rows.Image(r);
    if (!image) return TRUE;  // unreadable: the mean stays 0
    // A row beyond the mask's rows counts every pixel.
    const BYTE* inside = mask && r < mask->rows && mask->samples >= samples
                             ? mask->bytes.data() + static_cast<size_t>(r) * mask->samples
                             : nullptr;
    WithSampleType(rows.ImageType(), [&](auto type) {
      Sum<decltype(type)> sum = 0;
      AddRow<decltype(type)>(image, samples, inside, sum, &counted);
      total += static_cast<double>(sum);
    });
    int count = 0;
    if (const BYTE* minus = rows.Background(r, count)) {
      WithSampleType(rows.BackgroundType(), [&](auto type) {
        Sum<decltype(type)> sum = 0;
        // The image row's mask serves the background too; count never exceeds samples, so the mask
        // row is long enough.
        AddRow<decltype(type)>(minus, count, inside, sum, nullptr);
        total -= static_cast<double>(sum);
      });
    }
  }
  mean = counted ? total / static_cast<double>(counted) : 0.0;
  return TRUE;
}

BOOL CaptureCalibrationImage(CImageDataStore* store, const CalibrationPlane& at, CImageDataStore* background,
                             IonCalibrationImage& image) {
  if (!store || !store->HasData()) {
    ReportMessage(kMsgNoImageData);
    return FALSE;
  }
  CCalibrationRows rows(store, at, background);
  if (!rows.Check()) return FALSE;
  // Filled as a local, so that a row that cannot be read leaves the caller's image as it was.
  IonCalibrationImage captured;
  try {
    captured.rows = rows.Rows(), captured.samples = rows.Samples();
    captured.values.resize(static_cast<size_t>(captured.rows) * static_cast<size_t>(captured.samples));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return FALSE;
  }
  captured.is12Bit = store->GetGeometry().GetChannelDataType(at.channel) == kImageType12Bit;
  // Without a background a type is still needed to choose the CaptureRow instance. 8-bit serves as
  // filler: the count passed is 0, so no background sample is read.
  const int backgroundType = rows.BackgroundType() == kImageTypeNone ? kImageType8Bit : rows.BackgroundType();
  for (int r = 0; r < captured.rows; ++r) {
    const BYTE* raw = rows.Image(r);
    if (!raw) return FALSE;
    int count = 0;
    const BYTE* minus = rows.Background(r, count);
    std::int16_t* out = captured.values.data() + static_cast<size_t>(r) * captured.samples;
    WithSampleType(rows.ImageType(), [&](auto type) {
      WithSampleType(backgroundType, [&](auto backgroundSample) {
        CaptureRow<decltype(type), decltype(backgroundSample)>(raw, minus, minus ? count : 0, captured.samples, out);
      });
    });
  }
  image = std::move(captured);
  return TRUE;
}

BOOL CalibrationRatio(double numerator, double denominator, double& ratio) {
  // Written as a negated comparison so that a NaN is refused as well. A mean pushed to 0 or below
  // by the background is refused too, and ratio keeps its value.
  if (!(denominator > 1e-6)) {
    ReportMessage(kMsgZeroDenominator);
    return FALSE;
  }
  ratio = numerator / denominator;
  return TRUE;
}
