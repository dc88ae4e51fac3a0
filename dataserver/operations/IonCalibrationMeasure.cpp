#include "dataserver/operations/IonCalibrationMeasure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "dataserver/display/engine/RegionMaskWorkers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

constexpr DWORD kMsgNoImageData = 0x10000D30u;         // "No access to image data!"
constexpr DWORD kMsgCannotMeasureType = 0x150013EFu;  // "Calibration values cannot be measured on 64-bit image data."
constexpr DWORD kMsgZeroDenominator = 0x150013F0u;    // "The mean intensity of the denominator channel is 0. ..."

// Reads rows of one channel in its own data type and widens them to doubles.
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
  // count values of the line into out (count at most the line's samples).
  bool Read(int time, int plane, int line, int count, double* out) {
    m_raw.resize(static_cast<size_t>(count) * static_cast<size_t>(m_bytes));
    if (!m_store->ReadLine(m_channel, time, plane, line, count, m_type, m_raw.data())) return false;
    const BYTE* raw = m_raw.data();
    switch (m_type) {
      case kImageType8Bit:
        for (int i = 0; i < count; ++i) out[i] = raw[i];
        break;
      case kImageType12Bit:
      case kImageType16Bit:
        for (int i = 0; i < count; ++i) out[i] = Load<WORD>(raw, i);
        break;
      case kImageType32Bit:
        for (int i = 0; i < count; ++i) out[i] = Load<DWORD>(raw, i);
        break;
      default:
        for (int i = 0; i < count; ++i) out[i] = Load<float>(raw, i);
        break;
    }
    return true;
  }

 private:
  template <class T>
  static double Load(const BYTE* raw, int i) {
    T value;
    std::memcpy(&value, raw + static_cast<size_t>(i) * sizeof(T), sizeof(T));
    return static_cast<double>(value);
  }
  CImageDataStore* m_store;
  int m_channel;
  int m_type = 0, m_bytes = 0, m_samples = 0, m_lines = 0, m_planes = 0, m_channels = 0, m_times = 0;
  std::vector<BYTE> m_raw;
};

// Walks the rows of a measurement: each row's values minus its background.
class CCalibrationRows {
 public:
  CCalibrationRows(CImageDataStore* store, const CalibrationPlane& at, CImageDataStore* background)
      : m_image(store, at.channel), m_at(at) {
    if (background && background->HasData()) m_background.emplace_back(background, at.channel);
    m_rows = at.xz ? m_image.Planes() : m_image.Lines();
    m_values.resize(static_cast<size_t>(m_image.Samples()));
    m_minus.resize(static_cast<size_t>(m_image.Samples()));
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
  // Row r as value - background; null when it cannot be read.
  const double* Row(int r) {
    const int plane = m_at.xz ? r : m_at.plane, line = m_at.xz ? 0 : r;
    if (!m_image.Read(m_at.time, plane, line, Samples(), m_values.data())) return nullptr;
    if (m_background.empty()) return m_values.data();
    CRowReader& b = m_background[0];
    // Plane 0 of the background for an x-y image, the same plane for an x-z image.
    const int backgroundPlane = plane - m_at.plane;
    const int count = std::min(Samples(), b.Samples());
    std::fill(m_minus.begin(), m_minus.end(), 0.0);
    if (b.Has(0, backgroundPlane, line) && !b.Read(0, backgroundPlane, line, count, m_minus.data()))
      std::fill(m_minus.begin(), m_minus.end(), 0.0);
    for (int x = 0; x < Samples(); ++x) m_values[static_cast<size_t>(x)] -= m_minus[static_cast<size_t>(x)];
    return m_values.data();
  }

 private:
  CRowReader m_image;
  std::vector<CRowReader> m_background;
  CalibrationPlane m_at;
  int m_rows = 0;
  std::vector<double> m_values, m_minus;
};

}  // namespace

BOOL MakeCalibrationMask(const CVectorOverlay& overlay, int samples, int rows, double aspectRatio,
                         CalibrationMask& mask) {
  if (samples < 1 || rows < 1) return FALSE;
  DWORD* bits = nullptr;
  RECT bounds{};
  const RECT boundary{0, 0, samples, rows};
  if (!overlay.MakeRoiMask(&bits, &bounds, boundary, -1, aspectRatio > 0 ? aspectRatio : 1.0, FALSE) || !bits)
    return FALSE;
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
  double sum = 0;
  size_t counted = 0;
  const int samples = rows.Samples();
  for (int r = 0; r < rows.Rows(); ++r) {
    const double* row = rows.Row(r);
    if (!row) return TRUE;  // unreadable: the mean stays 0
    const BYTE* inside = mask && r < mask->rows && mask->samples >= samples
                             ? mask->bytes.data() + static_cast<size_t>(r) * mask->samples
                             : nullptr;
    if (!inside) {
      for (int x = 0; x < samples; ++x) sum += row[x];
      counted += static_cast<size_t>(samples);
    } else {
      for (int x = 0; x < samples; ++x)
        if (inside[x] == 0) {
          sum += row[x];
          ++counted;
        }
    }
  }
  mean = counted ? sum / static_cast<double>(counted) : 0.0;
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
  IonCalibrationImage captured;
  try {
    captured.rows = rows.Rows(), captured.samples = rows.Samples();
    captured.values.resize(static_cast<size_t>(captured.rows) * static_cast<size_t>(captured.samples));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return FALSE;
  }
  captured.is12Bit = store->GetGeometry().GetChannelDataType(at.channel) == kImageType12Bit;
  constexpr double kLow = std::numeric_limits<std::int16_t>::min(), kHigh = std::numeric_limits<std::int16_t>::max();
  std::int16_t* out = captured.values.data();
  for (int r = 0; r < captured.rows; ++r) {
    const double* row = rows.Row(r);
    if (!row) return FALSE;
    for (int x = 0; x < captured.samples; ++x) *out++ = static_cast<std::int16_t>(std::clamp(row[x], kLow, kHigh));
  }
  image = std::move(captured);
  return TRUE;
}

BOOL CalibrationRatio(double numerator, double denominator, double& ratio) {
  if (!(denominator > 1e-6)) {
    ReportMessage(kMsgZeroDenominator);
    return FALSE;
  }
  ratio = numerator / denominator;
  return TRUE;
}
