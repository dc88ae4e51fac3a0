/*
 * Builds a two-dimensional histogram of two channels' count rates, where a pixel tells how often a
 * pair of rates occurred together. Build reads both traces, sizes the bins, counts the sample
 * pairs and scales the counts to bytes from 0 to 255. PaletteEntry turns such a byte into a
 * colour, and the legend methods use the same scaling by m_maximum, so legend and image agree.
 */
#include "fcs/display/ui/FcsCoincidenceImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsDataInterface.h"

namespace {

constexpr double kTickFrequency = 20000000.0;
constexpr CFcsCoincidenceImage::Colour kStops[4] = {{0, 64, 255}, {0, 255, 0}, {250, 240, 0}, {255, 0, 0}};

// Owns the arrays GetCountRate hands out and frees them on every return from Build.
struct Trace {
  double* values = nullptr;
  double* times = nullptr;
  double* marks = nullptr;
  int n = 0;
  ~Trace() {
    delete[] values;
    delete[] times;
    delete[] marks;
  }
};

// The bin count of a range: 256 at most, at least 2.
int Bins(double range, double quantum) {
  const double quotient = range / quantum;
  // The limit is tested before the cast, so a huge quotient can't overflow int. A quotient of 10.5
  // gives 10 bins, an exact 10 gives 9, and 0 gives 2.
  const int bins = quotient >= 256 ? 256 : static_cast<int>(quotient - 1e-10);
  return std::max(bins, 2);
}

}  // namespace

CFcsCoincidenceImage::Colour CFcsCoincidenceImage::PaletteEntry(int j) {
  if (j <= 0) return {0, 0, 0};
  // The square root spreads the low counts over more of the palette. For j = 64, p is 3 * 0.5 =
  // 1.5 and i is 1, so the colour lies halfway between stops 1 and 2: {125, 247, 0}. Limiting i to
  // 2 keeps i + 1 inside the four stops.
  const double p = 3 * std::sqrt(std::min(j, 255) / 256.0);
  const int i = std::min(static_cast<int>(p), 2);
  auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>((i + 1 - p) * a + (p - i) * b); };
  return {mix(kStops[i].red, kStops[i + 1].red), mix(kStops[i].green, kStops[i + 1].green),
          mix(kStops[i].blue, kStops[i + 1].blue)};
}

void CFcsCoincidenceImage::Clear() {
  m_width = m_height = 0;
  m_maximum = 1;
  m_pixels.clear();
}

BOOL CFcsCoincidenceImage::Build(IFcsData& data, int g, int repeat) {
  // Clearing first leaves an empty image if a later check fails.
  Clear();
  // The cut marks play no part: they are not copied out.
  Trace first, second;
  first.n = data.GetCountRate(g, repeat, 0, &first.values, &first.times, nullptr);
  second.n = data.GetCountRate(g, repeat, 1, &second.values, &second.times, nullptr);
  // Samples are paired by index, so the longer trace's tail is ignored. Two samples are the least
  // that give an interval.
  const int n = std::min(first.n, second.n);
  if (n < 2) return FALSE;
  const Trace* traces[2] = {&first, &second};
  for (int a = 0; a < 2; ++a) {
    // On locals: the members could alias the values.
    double low = 1e50, high = -1e50;
    const double* values = traces[a]->values;
    for (int i = 0; i < n; ++i) {
      low = values[i] < low ? values[i] : low;
      high = values[i] > high ? values[i] : high;
    }
    m_minimum[a] = low;
    m_maximumRate[a] = high;
  }
  const double interval = (first.times[n - 1] - first.times[0]) / (n - 1);
  if (interval < 1e-10) return FALSE;
  // A longer interval gives a finer quantum and so more bins. An interval of 0.001 gives 0.00005,
  // and a range of 0.00512 then makes 102 bins.
  const double quantum = 1 / (kTickFrequency * interval);
  const int width = Bins(m_maximumRate[0] - m_minimum[0], quantum);
  const int height = Bins(m_maximumRate[1] - m_minimum[1], quantum);
  double scale[2];
  for (int a = 0; a < 2; ++a) {
    const double range = m_maximumRate[a] - m_minimum[a];
    // A constant channel has no range to divide by; scale 0 puts all its samples in bin 0.
    scale[a] = range < 1e-10 ? 0 : (a == 0 ? width : height) / range;
  }
  // Rows are padded to a multiple of 4 bytes, as Windows bitmaps need: width 5 gives stride 8.
  // Pixels must be addressed by stride, not by width.
  const int stride = (width + 3) & ~3;
  std::vector<int> bins(static_cast<size_t>(stride) * height, 0);
  for (int i = 0; i < n; ++i) {
    // The highest rate would land one past the last bin and is moved back into it.
    const int x = std::min(static_cast<int>((first.values[i] - m_minimum[0]) * scale[0]), width - 1);
    const int y = std::min(static_cast<int>((second.values[i] - m_minimum[1]) * scale[1]), height - 1);
    ++bins[static_cast<size_t>(std::max(y, 0)) * stride + std::max(x, 0)];
  }
  m_maximum = std::max(1, *std::max_element(bins.begin(), bins.end()));
  m_pixels.resize(bins.size());
  // With a maximum of 10, a count of 3 becomes 765 / 10 = 76.
  for (size_t i = 0; i < bins.size(); ++i) m_pixels[i] = static_cast<BYTE>(bins[i] * 255 / m_maximum);
  m_width = width;
  m_height = height;
  // Titles: "Count Rate" and the beam path's channel names.
  IFcsRunParameters* parameters = data.GetMeasureParameters(g);
  for (int a = 0; a < 2; ++a) {
    CSafeString name;
    if (parameters) parameters->GetDetectionChannelName(a, name);
    // A channel without a usable name gets its numbered default.
    if (name.IsEmpty() || name.Compare(" ") == 0) name.LoadString(a == 0 ? IDS_FCS_CHANNEL_1 : IDS_FCS_CHANNEL_2);
    m_title[a].LoadString(IDS_FCS_COUNT_RATE);
    m_title[a].Append(" ");
    m_title[a].Append(name);
  }
  return TRUE;
}

std::vector<int> CFcsCoincidenceImage::LegendEntries() const {
  std::vector<int> entries;
  // Runs from the highest count down to 0, one entry per count. m_maximum is at least 1, also
  // after Clear, so the division holds.
  for (int count = m_maximum; count >= 0; --count) entries.push_back(std::clamp(count * 255 / m_maximum, 0, 255));
  return entries;
}

CSafeString CFcsCoincidenceImage::LegendLabel(int count) const {
  const int digits = static_cast<int>(std::to_string(m_maximum).size());
  CSafeString label;
  // Pads to the width of the largest count, so labels align right: with a maximum of 120, 7
  // becomes two blanks and "7".
  label.Format("%*.*lf", digits, 0, static_cast<double>(count));
  return label;
}
