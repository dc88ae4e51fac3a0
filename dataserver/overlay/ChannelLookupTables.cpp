/*
 * Holds the display mapping of each channel and turns it into lookup tables with 8-bit or 12-bit
 * output. The table mode chooses which stored shape counts (curve, palette, ramp, knots or gamma),
 * and brightness and contrast are then applied as a slope and an offset. An empty list means that
 * its channels all have the default, and lists are made when first written. Changes to a shape, a
 * level or the mode empty the caches, and the next table request rebuilds them through BuildCaches
 * and Build. One recursive lock covers the state, so public methods can call each other. Serialize
 * and Deserialize carry the settings, not the tables, as a block of tagged sections.
 */
#include "dataserver/overlay/ChannelLookupTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "dataserver/foundation/CurveNumerics.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"

namespace {
constexpr DWORD kMsgInvalidLookupTable = 0x12000CEDu;  // "Invalid parameter for lookup table."
// Five 32-bit fields and the ten user values: 15 * 4 = 60 bytes.
constexpr size_t kHeaderSize = 60;
using Hold = std::lock_guard<std::recursive_mutex>;

// Reports and returns 0, so a method can report and fail in one return statement. LowOnMemory
// works the same way.
int Invalid() {
  ReportMessage(kMsgInvalidLookupTable);
  return 0;
}
int LowOnMemory() {
  ReportMessage(kMsgLowOnMemory);
  return 0;
}
// Little-endian block fields at any alignment (the system is x86-64).
template <class T>
T GetLe(const BYTE* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void PutLe(BYTE* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Slope and offsets (8-bit and 12-bit output) of a channel's brightness and
// contrast. The spline builder takes the 8-bit offset for either output.
struct Mapping {
  // An output value is offset + slope * shape value. The defaults leave the shape as it is, which
  // is what a raw table needs.
  double slope = 1, offset8 = 0, offset12 = 0;
};
}  // namespace

// The distance is cut to a whole number, so (0,0) to (1,1) counts as 1. Near-equal distances
// therefore tie, and callers that compare with < keep the first one.
double KnotDistance(int x1, int y1, int x2, int y2) {
  const double dx = x1 - x2, dy = y1 - y2;
  return std::trunc(std::sqrt(dx * dx + dy * dy));
}

double PointSegmentDistance(int ax, int ay, int bx, int by, int px, int py) {
  auto length = [](long long dx, long long dy) { return std::sqrt(static_cast<double>(dx * dx + dy * dy)); };
  // A segment of no length would make the division at the end divide by zero.
  if (ax == bx && ay == by) return length(px - ax, py - ay);
  // A negative dot product means that the point lies before end a, so that end is nearest; the
  // next test does the same for end b.
  if (static_cast<long long>(px - ax) * (bx - ax) + static_cast<long long>(py - ay) * (by - ay) < 0)
    return length(px - ax, py - ay);
  if (static_cast<long long>(px - bx) * (ax - bx) + static_cast<long long>(py - by) * (ay - by) < 0)
    return length(px - bx, py - by);
  // Twice the area of the triangle a, b, p; divided by the length of a-b it gives the height. For
  // a (0,0), b (10,0) and p (5,3) this is |-30| / 10 = 3.
  const long long cross = static_cast<long long>(ax) * (ay - by) + static_cast<long long>(ay) * (bx - ax) +
                          static_cast<long long>(by - ay) * px + static_cast<long long>(ax - bx) * py;
  return std::fabs(static_cast<double>(cross)) / length(bx - ax, by - ay);
}

CChannelLookupTables::Curve CChannelLookupTables::IdentityCurve(bool scaled) {
  Curve c;
  // The scaled form differs in its last entry alone, which is 4096 instead of 4095. Build shifts
  // it right by 4, giving 256 instead of 255, so a 16-bit table ends at 4095 after clamping where
  // the plain form ends at 255 * 16 = 4080.
  for (int i = 0; i < 4096; ++i) c[i] = static_cast<WORD>(scaled ? i * 4096 / 4095 : i);
  return c;
}

CChannelLookupTables::Knots CChannelLookupTables::DefaultKnots(int count) {
  Knots k(static_cast<size_t>(std::max(count, 0)));
  // Spaces the knots evenly along the diagonal: five of them sit at 0, 63, 127, 191 and 255. A
  // single knot goes to 0, which avoids dividing by count - 1 = 0.
  for (int j = 0; j < count; ++j) k[j].x = k[j].y = count > 1 ? 255 * j / (count - 1) : 0;
  return k;
}

// BuildCaches takes a cache whose size equals the channel count as current. A change to anything
// Build reads must therefore empty the caches, or old tables would still be handed out.
void CChannelLookupTables::DropCaches() {
  Hold hold(m_lock);
  m_cache8.clear();
  m_cache12.clear();
  m_cache16.clear();
}

// Puts back the defaults of three channels and five knots. The table mode and the user values are
// left alone; Deserialize sets the mode itself when it fails.
void CChannelLookupTables::Clear() {
  Hold hold(m_lock);
  DropCaches();
  m_knots.clear();
  m_ranges.clear();
  m_curves.clear();
  m_gamma.clear();
  m_brightness.clear();
  m_contrast.clear();
  m_knotCount = 5;
  m_shapeFlag = 0;
  // The palette curves stay, in step with the three channels.
  if (!m_paletteCurves.empty()) m_paletteCurves.resize(3, IdentityCurve(true));
  m_channels = 3;
}

// Drops curves, gamma, brightness and contrast. Ranges, knots, palette curves, channel count and
// mode stay.
void CChannelLookupTables::ResetLevels() {
  Hold hold(m_lock);
  DropCaches();
  m_curves.clear();
  m_gamma.clear();
  m_brightness.clear();
  m_contrast.clear();
}

int CChannelLookupTables::SetChannelCount(int count) {
  Hold hold(m_lock);
  if (count == m_channels) return 1;
  DropCaches();
  const size_t n = static_cast<size_t>(std::max(count, 0));
  // Copies a list to the new length: channels that remain keep their values and added ones get the
  // fill. Gamma {1, 2, 1} taken from 3 to 5 channels becomes {1, 2, 1, 1, 1}. An empty list stays
  // empty, as it already stands for the defaults at whatever length.
  auto resized = [n](const auto& from, auto fill) {
    std::remove_cvref_t<decltype(from)> to;
    if (from.empty() || n == 0) return to;
    to.reserve(n);
    to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(n, from.size())));
    to.resize(n, fill);
    return to;
  };
  try {
    // Everything is made before anything is replaced.
    auto gamma = resized(m_gamma, 1.0);
    auto brightness = resized(m_brightness, 0.5);
    auto contrast = resized(m_contrast, 0.5);
    auto curves = resized(m_curves, IdentityCurve(true));
    auto palette = resized(m_paletteCurves, IdentityCurve(true));
    auto ranges = resized(m_ranges, Range{{0, 0}, {255, 255}});
    auto knots = resized(m_knots, DefaultKnots(m_knotCount));
    // The swaps cannot throw, so the lists change length together or not at all. Build and the
    // getters index them by channel and depend on that.
    m_gamma.swap(gamma);
    m_brightness.swap(brightness);
    m_contrast.swap(contrast);
    m_curves.swap(curves);
    m_paletteCurves.swap(palette);
    m_ranges.swap(ranges);
    m_knots.swap(knots);
  } catch (const std::bad_alloc&) {
    return LowOnMemory();
  }
  m_channels = count;
  return 1;
}

int CChannelLookupTables::GetChannelCount() const {
  Hold hold(m_lock);
  return m_channels;
}

int CChannelLookupTables::GetKnotCount() const {
  Hold hold(m_lock);
  return m_knotCount;
}

int CChannelLookupTables::GetTableMode() const {
  Hold hold(m_lock);
  return m_mode;
}

// The shapes of the other modes are kept, so switching back brings the earlier shape back. Build
// treats a mode it has no case for like the levels mode.
void CChannelLookupTables::SetTableMode(int mode) {
  Hold hold(m_lock);
  DropCaches();
  m_mode = mode;
}

int CChannelLookupTables::GetShapeFlag() const {
  Hold hold(m_lock);
  return m_shapeFlag;
}

void CChannelLookupTables::SetShapeFlag(int flag) {
  Hold hold(m_lock);
  // No DropCaches here, because Build does not read this flag.
  m_shapeFlag = flag;
}

bool CChannelLookupTables::HasPaletteCurves() const {
  Hold hold(m_lock);
  return !m_paletteCurves.empty();
}

int CChannelLookupTables::SetKnotCount(int count) {
  Hold hold(m_lock);
  if (count > kMaxKnots) return Invalid();
  DropCaches();
  // With no lists yet the number is just recorded; EnsureKnots makes lists of that length when one
  // is needed.
  if (m_knots.empty() || count == m_knotCount) {
    m_knotCount = count;
    return 1;
  }
  if (count <= 1) {
    // Fewer than two knots make no shape: the lists go, the number stays.
    m_knots.clear();
    m_knotCount = count;
    return 1;
  }
  // The work is done on copies that are swapped in at the end. Room is reserved up front, so the
  // inserts below do not allocate and a shortage of memory can show up here alone, with the old
  // lists untouched.
  std::vector<Knots> lists;
  try {
    lists = m_knots;
    for (Knots& k : lists) k.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return LowOnMemory();
  }
  for (Knots& k : lists) {
    // Adds one knot per round, in the middle of the longest segment. A list that exists has at
    // least two knots, since counts below two remove the lists, so there is a segment to split.
    while (static_cast<int>(k.size()) < count) {
      const int m = static_cast<int>(k.size());
      int n = 0;
      double best = 0;
      for (int s = 0; s + 1 < m; ++s) {
        const double d = KnotDistance(k[s].x, k[s].y, k[s + 1].x, k[s + 1].y);
        if (d > best) best = d, n = s;
      }
      const Point mid{static_cast<int>((k[n].x + k[n + 1].x) * 0.5), static_cast<int>((k[n].y + k[n + 1].y) * 0.5)};
      k.insert(k.begin() + n + 1, mid);
      // Neighbours one apart in x leave no column between them, and the new knot lands on the left
      // one. With x values 0, 10, 11, 255 and the longest segment between 10 and 11, the midpoint
      // is 10; the loop below moves the old 10 to 9, giving 0, 9, 10, 11, 255.
      if (k[n + 1].x > k[n].x && k[n + 1].x < k[n + 2].x) continue;
      if (k[n + 1].x < n + 1) k[n + 1].x = n + 1;
      for (int i = n; i >= 1; --i)
        if (k[i].x >= k[i + 1].x) k[i].x = k[i + 1].x - 1;
      // Leaves one column for each knot to the right, the last of them at 255. Both loops leave
      // out the first and the last knot, so the ends keep their x.
      if (k[n + 1].x > 256 + n - m) k[n + 1].x = 256 + n - m;
      for (int i = n + 2; i <= m - 1; ++i)
        if (k[i].x <= k[i - 1].x) k[i].x = k[i - 1].x + 1;
    }
    // Removes the inner knot whose two neighbours are closest together; the end knots are not
    // candidates. Going from five default knots to four, the neighbour distances are 179, 181 and
    // 181, so the knot at 63 goes and 0, 127, 191, 255 remain.
    while (static_cast<int>(k.size()) > count) {
      const int m = static_cast<int>(k.size());
      int d = 0;
      double best = 1e10;
      for (int i = 0; i <= m - 3; ++i) {
        const double dist = KnotDistance(k[i].x, k[i].y, k[i + 2].x, k[i + 2].y);
        if (dist < best) best = dist, d = i;
      }
      k.erase(k.begin() + d + 1);
    }
  }
  m_knots.swap(lists);
  m_knotCount = count;
  return 1;
}

void CChannelLookupTables::ResetShape(int channel) {
  Hold hold(m_lock);
  DropCaches();
  // A channel that is not valid, such as -1, stands for all channels. Just the list of the current
  // mode is reset, and an empty list needs nothing.
  const int first = ValidChannel(channel) ? channel : 0, last = ValidChannel(channel) ? channel : m_channels - 1;
  for (int c = first; c <= last; ++c) {
    if (m_mode == kRamp && !m_ranges.empty()) m_ranges[c] = Range{{0, 0}, {255, 255}};
    if ((m_mode == kPolyline || m_mode == kSpline) && !m_knots.empty()) m_knots[c] = DefaultKnots(m_knotCount);
  }
}

// Gives 1 when there is nothing to make as well, and 0 without a report when memory runs out; the
// callers report it.
int CChannelLookupTables::EnsureRanges() {
  Hold hold(m_lock);
  if (!m_ranges.empty() || m_channels < 1) return 1;
  try {
    m_ranges.assign(static_cast<size_t>(m_channels), Range{{0, 0}, {255, 255}});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CChannelLookupTables::EnsureKnots() {
  Hold hold(m_lock);
  // Below two knots no lists are made and the result is still 1, so callers must test m_knots for
  // empty afterwards.
  if (!m_knots.empty() || m_channels < 1 || m_knotCount < 2) return 1;
  try {
    m_knots.assign(static_cast<size_t>(m_channels), DefaultKnots(m_knotCount));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Gives all channels the mean shape of the current mode. Coordinates are cut to whole numbers: y
// values 10, 20 and 25 become 55 / 3 = 18. Brightness and contrast are not averaged.
void CChannelLookupTables::AverageChannels() {
  Hold hold(m_lock);
  if (m_channels < 1) return;
  DropCaches();
  const long long n = m_channels;
  if (m_mode == kRamp && !m_ranges.empty()) {
    long long s[4] = {};
    for (const Range& r : m_ranges) s[0] += r.p0.x, s[1] += r.p0.y, s[2] += r.p1.x, s[3] += r.p1.y;
    for (Range& r : m_ranges)
      r = Range{{static_cast<int>(s[0] / n), static_cast<int>(s[1] / n)},
                {static_cast<int>(s[2] / n), static_cast<int>(s[3] / n)}};
  } else if ((m_mode == kPolyline || m_mode == kSpline) && !m_knots.empty()) {
    // SetKnotCount resizes all the lists together, so the length of the first one holds for the
    // rest. Where x rises by at least 1 per knot in each list, the sums rise by at least n and the
    // means stay strictly ascending.
    const size_t k = m_knots[0].size();
    for (size_t j = 0; j < k; ++j) {
      long long sx = 0, sy = 0;
      for (const Knots& list : m_knots) sx += list[j].x, sy += list[j].y;
      for (Knots& list : m_knots) list[j] = Point{static_cast<int>(sx / n), static_cast<int>(sy / n)};
    }
  } else if (m_mode == kGamma && !m_gamma.empty()) {
    const double mean = Mean(m_gamma, 1.0);
    std::fill(m_gamma.begin(), m_gamma.end(), mean);
  }
}

// ---- levels ----

int CChannelLookupTables::SetLevel(std::vector<double>& values, double fallback, int channel, double value) {
  // Shared by the three level setters. The first write creates the list with the fallback, so
  // setting one channel leaves the others at their default. A channel that is not valid sets them
  // all. Values are stored unchecked; Build limits brightness and contrast when it uses them.
  Hold hold(m_lock);
  if (m_channels <= 0) return Invalid();
  DropCaches();
  if (values.empty()) {
    try {
      values.assign(static_cast<size_t>(m_channels), fallback);
    } catch (const std::bad_alloc&) {
      return LowOnMemory();
    }
  }
  if (ValidChannel(channel))
    values[static_cast<size_t>(channel)] = value;
  else
    std::fill(values.begin(), values.end(), value);
  return 1;
}

double CChannelLookupTables::Mean(const std::vector<double>& values, double fallback) {
  if (values.empty()) return fallback;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

int CChannelLookupTables::SetBrightness(int channel, double value) { return SetLevel(m_brightness, 0.5, channel, value); }
// The cap limits the slope that Build derives to 0.5 / (1 - 0.99) = 50.
int CChannelLookupTables::SetContrast(int channel, double value) {
  return SetLevel(m_contrast, 0.5, channel, value > 0.99 ? 0.99 : value);
}
int CChannelLookupTables::SetGamma(int channel, double value) { return SetLevel(m_gamma, 1.0, channel, value); }

// A channel that is not valid gets the mean over all channels, the counterpart of setting them all
// through SetLevel. GetContrast and GetGamma follow the same rule.
double CChannelLookupTables::GetBrightness(int channel) const {
  Hold hold(m_lock);
  if (m_brightness.empty() || m_channels <= 0) return 0.5;
  return ValidChannel(channel) ? m_brightness[channel] : Mean(m_brightness, 0.5);
}
double CChannelLookupTables::GetContrast(int channel) const {
  Hold hold(m_lock);
  if (m_contrast.empty() || m_channels <= 0) return 0.5;
  return ValidChannel(channel) ? m_contrast[channel] : Mean(m_contrast, 0.5);
}
double CChannelLookupTables::GetGamma(int channel) const {
  Hold hold(m_lock);
  if (m_gamma.empty() || m_channels <= 0) return 1.0;
  return ValidChannel(channel) ? m_gamma[channel] : Mean(m_gamma, 1.0);
}

// ---- shapes ----

void CChannelLookupTables::FixKnotOrder(Knots& k, int index) const {
  // Restores strictly rising x values after knot `index` has moved, giving way to the moved knot.
  // The floor of `index` leaves a column for each knot on its left, and the cap does so for those
  // on its right. From 0, 63, 127, 191, 255, moving knot 2 to 200 gives 0, 63, 200, 201, 255, and
  // moving it to 0 gives 0, 1, 2, 191, 255.
  const int count = static_cast<int>(k.size());
  if (k[index].x < index) k[index].x = index;
  for (int i = index - 1; i >= 1; --i)
    if (k[i].x >= k[i + 1].x) k[i].x = k[i + 1].x - 1;
  if (k[index].x > index - count + 256) k[index].x = index - count + 256;
  for (int i = index + 1; i <= count - 2; ++i)
    if (k[i].x <= k[i - 1].x) k[i].x = k[i - 1].x + 1;
}

// What a knot means depends on the mode, so the mode must be set first; Deserialize relies on this
// when it replays stored points. Coordinates are pulled into 0..255 rather than rejected.
int CChannelLookupTables::SetKnot(int channel, int index, int x, int y) {
  Hold hold(m_lock);
  if (!ValidChannel(channel)) return Invalid();
  x = Clamp(x, 0, 255);
  y = Clamp(y, 0, 255);
  if (m_mode == kRamp) {
    if (index != 0 && index != 1) return Invalid();
    if (!EnsureRanges()) return LowOnMemory();
    DropCaches();
    Range& r = m_ranges[channel];
    if (index == 0) {
      r.p0 = {x, y};
      // The other end is dragged along so that p0.x <= p1.x holds. Equal x values are allowed and
      // make a step.
      if (r.p1.x < r.p0.x) r.p1.x = r.p0.x;
    } else {
      r.p1 = {x, y};
      if (r.p0.x > r.p1.x) r.p0.x = r.p1.x;
    }
    return 1;
  }
  if (m_mode == kPolyline || m_mode == kSpline) {
    if (index < 0 || index >= m_knotCount) return Invalid();
    if (!EnsureKnots()) return LowOnMemory();
    if (m_knots.empty() || index >= static_cast<int>(m_knots[channel].size())) return Invalid();
    DropCaches();
    Knots& k = m_knots[channel];
    // The end knots take a new y but keep their x, so the shape goes on spanning the whole input
    // range.
    if (index > 0 && index < static_cast<int>(k.size()) - 1) k[index].x = x;
    k[index].y = y;
    FixKnotOrder(k, index);
    return 1;
  }
  if (m_mode == kGamma) {
    // An x of 255 would divide by log(1) = 0, and a 0 would take the logarithm of zero.
    x = Clamp(x, 1, 254);
    y = Clamp(y, 1, 254);
    if (m_gamma.empty()) {
      try {
        m_gamma.assign(static_cast<size_t>(m_channels), 1.0);
      } catch (const std::bad_alloc&) {
        return LowOnMemory();
      }
    }
    DropCaches();
    // Solves y = x^g for g, so that the curve runs through the given point: x = 127, y = 64 gives
    // about 1.98. The index plays no part in this mode.
    m_gamma[channel] = std::log(y / 255.0) / std::log(x / 255.0);
    return 1;
  }
  // Levels and palette modes have no knots to move.
  return Invalid();
}

int CChannelLookupTables::GetKnot(int channel, int index, int out[2]) const {
  Hold hold(m_lock);
  if (!out || index < 0 || m_channels <= 0) return 0;
  // A channel that is not valid reads channel 0 here, unlike in SetKnot, which rejects it.
  if (!ValidChannel(channel)) channel = 0;
  if (m_mode == kRamp && index <= 1) {
    if (m_ranges.empty()) {
      out[0] = out[1] = 255 * index;
    } else {
      const Point& p = index == 0 ? m_ranges[channel].p0 : m_ranges[channel].p1;
      out[0] = p.x, out[1] = p.y;
    }
    return 1;
  }
  if ((m_mode == kPolyline || m_mode == kSpline) && index < m_knotCount) {
    if (m_knots.empty() || index >= static_cast<int>(m_knots[channel].size())) {
      // Works out the same position as DefaultKnots without making the lists, which a const method
      // could not store.
      const int v = m_knotCount > 1 ? 255 * index / (m_knotCount - 1) : 0;
      out[0] = out[1] = v;
    } else {
      out[0] = m_knots[channel][index].x, out[1] = m_knots[channel][index].y;
    }
    return 1;
  }
  return 0;
}

int CChannelLookupTables::HitTestKnot(int channel, int x, int y, int* index, double* distance) {
  Hold hold(m_lock);
  // Set before the checks, so a caller that passed a pointer sees a huge distance on failure too.
  if (distance) *distance = 1e10;
  if (m_channels < 1) return 0;
  if (!ValidChannel(channel) || !index || !distance) return Invalid();
  std::vector<Point> points;
  if (m_mode == kRamp) {
    if (!EnsureRanges()) return LowOnMemory();
    points = {m_ranges[channel].p0, m_ranges[channel].p1};
  } else if (m_mode == kPolyline || m_mode == kSpline) {
    if (!EnsureKnots()) return LowOnMemory();
    if (m_knots.empty()) return 0;
    points = m_knots[channel];
  } else {
    return 0;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = KnotDistance(points[i].x, points[i].y, x, y);
    // Strictly smaller, so the lower index wins a tie. There is no limit on the distance; the
    // caller decides what counts as a hit.
    if (d < *distance) *distance = d, *index = static_cast<int>(i);
  }
  return points.empty() ? 0 : 1;
}

double CChannelLookupTables::DistanceToCurve(int channel, int x, int y) {
  Hold hold(m_lock);
  if (!ValidChannel(channel)) {
    Invalid();
    return 1e10;
  }
  double best = 1e10;
  auto segment = [&](int ax, int ay, int bx, int by) { best = std::min(best, PointSegmentDistance(ax, ay, bx, by, x, y)); };
  if (m_mode == kRamp && !m_ranges.empty()) {
    const Range& r = m_ranges[channel];
    // A ramp is drawn as three pieces: flat up to p0, sloping to p1, then flat to 255.
    segment(0, r.p0.y, r.p0.x, r.p0.y);
    segment(r.p0.x, r.p0.y, r.p1.x, r.p1.y);
    segment(r.p1.x, r.p1.y, 255, r.p1.y);
  } else if (m_mode == kPolyline && !m_knots.empty()) {
    const Knots& k = m_knots[channel];
    for (size_t i = 0; i + 1 < k.size(); ++i) segment(k[i].x, k[i].y, k[i + 1].x, k[i + 1].y);
  } else if (m_mode == kSpline) {
    BYTE t[256];
    // A spline has no segments of its own, so the raw 8-bit table is measured as 255 short lines.
    // Raw leaves out brightness and contrast, in line with the other two modes, which measure the
    // stored points.
    if (!Build(k8, channel, true, t)) {
      LowOnMemory();
      return 1e10;
    }
    for (int i = 0; i < 255; ++i) segment(i, t[i], i + 1, t[i + 1]);
  }
  return best;
}

int CChannelLookupTables::GetUserValue(int index) const {
  Hold hold(m_lock);
  return index >= 0 && index < 10 ? m_user[index] : 0;
}

// The ten values are kept and stored in the block but do not affect the tables, so the caches
// stay. An index outside 0..9 is ignored.
void CChannelLookupTables::SetUserValue(int index, int value) {
  Hold hold(m_lock);
  if (index >= 0 && index < 10) m_user[index] = value;
}

// ---- curves and palettes ----

bool CChannelLookupTables::NewCurves(std::vector<Curve>& curves) {
  // Fills an empty list with plain identity curves for all channels, so that one channel can be
  // written; a list with content is left alone. Callers report a failure.
  try {
    if (curves.empty()) curves.assign(static_cast<size_t>(m_channels), IdentityCurve(false));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int CChannelLookupTables::SetCurveFromTable8(int channel, const BYTE* table) {
  Hold hold(m_lock);
  if (!table || !ValidChannel(channel)) return Invalid();
  if (!NewCurves(m_curves)) return LowOnMemory();
  DropCaches();
  // Each 8-bit entry covers 16 curve positions and is scaled by 16. table[10] = 200 fills
  // positions 160..175 with 3200, and Build gets 3200 >> 4 = 200 back.
  for (int k = 0; k < 4096; ++k) m_curves[channel][k] = static_cast<WORD>(table[k / 16] * 16);
  return 1;
}

int CChannelLookupTables::SetCurve(int channel, const WORD* curve) {
  Hold hold(m_lock);
  if (!curve || channel < 0) return Invalid();
  // Writing past the last channel raises the channel count, which extends the other lists that
  // exist as well.
  if (channel >= m_channels && !SetChannelCount(channel + 1)) return 0;
  if (!NewCurves(m_curves)) return LowOnMemory();
  DropCaches();
  std::memcpy(m_curves[channel].data(), curve, sizeof(Curve));
  return 1;
}

// Stores the table twice, as the level curve and as the palette curve. The second copy survives
// ResetLevels and later level changes, and ApplyPaletteCurves restores from it. The first call
// also checks the arguments and empties the caches.
int CChannelLookupTables::SetPaletteChannel(int channel, const BYTE* table) {
  Hold hold(m_lock);
  if (!SetCurveFromTable8(channel, table)) return 0;
  if (!NewCurves(m_paletteCurves)) return LowOnMemory();
  for (int k = 0; k < 4096; ++k) m_paletteCurves[channel][k] = static_cast<WORD>(table[k / 16] * 16);
  return 1;
}

int CChannelLookupTables::SetRgbPalette(const BYTE* red, const BYTE* green, const BYTE* blue) {
  if (!red || !green || !blue) return 0;
  Hold hold(m_lock);
  // The count comes first because SetPaletteChannel rejects channels that do not exist yet.
  if (!SetChannelCount(3)) return 0;
  const BYTE* in[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c)
    if (!SetPaletteChannel(c, in[c])) return 0;
  SetTableMode(kPalette);
  return 1;
}

int CChannelLookupTables::SetRgbPalette16(const WORD* red, const WORD* green, const WORD* blue) {
  if (!red || !green || !blue) return 0;
  const WORD* in[3] = {red, green, blue};
  // Some palettes hold 8-bit values in their 16-bit entries. One entry above 255 in any of the
  // three maps makes all of them use the high byte, so the colours stay on one scale: 0xFF00
  // becomes 255, while 200 stays 200 if nothing exceeds 255.
  bool high = false;
  for (const WORD* map : in)
    for (int i = 0; i < 256; ++i) high = high || (map[i] >> 8) != 0;
  BYTE tables[3][256];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) tables[c][i] = static_cast<BYTE>(high ? in[c][i] >> 8 : in[c][i] & 0xFF);
  return SetRgbPalette(tables[0], tables[1], tables[2]);
}

int CChannelLookupTables::GetRgbPalette(BYTE* red, BYTE* green, BYTE* blue) {
  if (!red || !green || !blue) return 0;
  Hold hold(m_lock);
  // These are the finished tables, with brightness and contrast applied. CopyTable raises the
  // channel count when there are fewer than three, so this getter can change the object.
  return GetTable8(0, red, 0) && GetTable8(1, green, 0) && GetTable8(2, blue, 0);
}

int CChannelLookupTables::GetRgbPalette16(WORD* red, WORD* green, WORD* blue) {
  BYTE t[3][256];
  if (!red || !green || !blue || !GetRgbPalette(t[0], t[1], t[2])) return 0;
  WORD* out[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) out[c][i] = static_cast<WORD>(t[c][i] * 257);
  return 1;
}

// Switches to palette mode and copies the kept palette curves over the level curves. Without
// palette curves the levels go back to their defaults instead.
void CChannelLookupTables::ApplyPaletteCurves() {
  Hold hold(m_lock);
  SetTableMode(kPalette);
  if (m_paletteCurves.empty()) {
    ResetLevels();
    return;
  }
  const std::vector<Curve> palette = m_paletteCurves;
  for (int c = 0; c < m_channels && c < static_cast<int>(palette.size()); ++c) SetCurve(c, palette[c].data());
}

// ---- tables ----

void CChannelLookupTables::GammaPowers(size_t channel, double* powers) const {
  // Fills powers[j] with (j / 4095)^g. The logarithms do not depend on the gamma, so one table is
  // built on first use and shared by all objects.
  const double g = m_gamma.size() > channel ? m_gamma[channel] : 1.0;
  // x^g as exp(g ln x) over a table of ln(j / 4095), the ends exact.
  static const std::vector<double> logs = [] {
    std::vector<double> l(4096);
    for (int j = 1; j < 4096; ++j) l[j] = std::log(j / 4095.0);
    return l;
  }();
  // The logarithm of 0 does not exist, so this entry comes from pow: 0 for a positive gamma, 1 for
  // gamma 0.
  powers[0] = std::pow(0.0, g);
  for (int j = 1; j < 4095; ++j) powers[j] = std::exp(g * logs[j]);
  powers[4095] = 1.0;
}

// Computes one table from the stored settings without touching the caches; the caller holds the
// lock. k8 writes 256 bytes, k12 4096 bytes, and k16 4096 words in 0..4095, and `out` must have
// that room. `powers` may be null and matters for gamma with 4096 entries alone.
bool CChannelLookupTables::Build(Kind kind, int channel, bool raw, void* out, const double* powers) const {
  if (!out || channel >= m_channels) {
    Invalid();
    return false;
  }
  if (channel < 0) channel = 0;
  const size_t c = static_cast<size_t>(channel);
  Mapping map;
  if (!raw) {
    // A stored value that is no number, or beyond any slider, stays finite here.
    const auto usable = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e3, 1e3) : 0.5; };
    const double contrast = m_contrast.empty() ? 0.5 : usable(m_contrast[c]);
    const double brightness = m_brightness.empty() ? 0.5 : usable(m_brightness[c]);
    // Contrast 0.5 gives slope 1 and 0.75 gives slope 2. The fixed slope above 0.995 keeps the
    // divisor from reaching zero or turning negative.
    map.slope = contrast > 0.995 ? 10000 : 0.5 / (1 - contrast);
    // The second term keeps the middle in place: with slope 2 the offset is -128, and 128 maps to
    // 2 * 128 - 128 = 128. Brightness 0.75 adds 0.25 * 512 = 128. The 12-bit offset does the same
    // around 2048.
    map.offset8 = (brightness - 0.5) * 512 + (1 - map.slope) * 128;
    map.offset12 = (brightness - 0.5) * 8192 + (1 - map.slope) * 2048;
  }
  const bool wide = kind == k16;
  const int entries = kind == k8 ? 256 : 4096, top = wide ? 4095 : 255;
  const double offset = wide ? map.offset12 : map.offset8;
  auto put = [&](int i, double v) {
    // Clamped as a double: a stored brightness or contrast far out of range
    // (or not a number) gives an end of the range, not an undefined cast.
    const double x = offset + map.slope * v;
    // Written as !(x > 0) because a comparison with a NaN is false; x <= 0 would let it through to
    // the cast.
    const int value = !(x > 0) ? 0 : x >= top ? top : static_cast<int>(x);
    if (wide)
      static_cast<WORD*>(out)[i] = static_cast<WORD>(value);
    else
      static_cast<BYTE*>(out)[i] = static_cast<BYTE>(value);
  };
  // 8-bit position of entry i.
  auto position = [&](int i) { return kind == k8 ? i : i / 16; };
  // 8-bit shape values are widened for 12-bit output.
  const double widen = wide ? 16 : 1;
  auto fromCurve = [&](const Curve& curve) {
    for (int i = 0; i < entries; ++i) {
      // Curves hold 12-bit values, and the shift brings them down to 8 bits. Widened again for
      // 16-bit output, they move in steps of 16.
      const int v = curve[kind == k8 ? 16 * i : i] >> 4;
      put(i, v * widen);
    }
  };
  auto identity = [&] {
    // For 16-bit output the entry is its own index at full resolution, without the steps of 16
    // that a curve gives.
    for (int i = 0; i < entries; ++i) put(i, kind == k8 ? i : kind == k12 ? i / 16 : i);
  };
  switch (m_mode) {
    case kPalette:
      if (m_paletteCurves.size() > c) return fromCurve(m_paletteCurves[c]), true;
      return identity(), true;
    case kRamp: {
      if (m_ranges.size() <= c) return identity(), true;
      const Range& r = m_ranges[c];
      for (int i = 0; i < entries; ++i) {
        const int p = position(i);
        double v = r.p1.y;
        // The division is reached only for p0.x <= p < p1.x, so the divisor is at least 1. With
        // both ends at 100, input 99 gives p0.y and 100 gives p1.y.
        if (p < r.p0.x)
          v = r.p0.y;
        else if (p < r.p1.x)
          v = r.p0.y + static_cast<double>(r.p1.y - r.p0.y) * (p - r.p0.x) / (r.p1.x - r.p0.x);
        put(i, v * widen);
      }
      return true;
    }
    case kPolyline: {
      if (m_knots.size() <= c || m_knots[c].size() < 2) return identity(), true;
      const Knots& k = m_knots[c];
      // One index runs through all segments. A segment whose knots share an x gets no entries, so
      // its zero width is never divided by. Entries at or past the last knot take that knot's y.
      int i = 0;
      for (size_t n = 0; n + 1 < k.size(); ++n)
        for (; i < entries && position(i) < k[n + 1].x; ++i)
          put(i, (k[n].y + static_cast<double>(k[n + 1].y - k[n].y) * (position(i) - k[n].x) / (k[n + 1].x - k[n].x)) *
                     widen);
      for (; i < entries; ++i) put(i, k.back().y * widen);
      return true;
    }
    case kSpline: {
      if (m_knots.size() <= c || m_knots[c].size() < 2) return identity(), true;
      const Knots& k = m_knots[c];
      // Two knots make a straight line, computed per entry rather than per 8-bit position, so the
      // wide table has no steps: y 0 to 255 gives entry 4095 the value 0 + 255 * 4095 / 255 =
      // 4095.
      if (k.size() == 2) {
        const double y0 = k[0].y, dy = k[1].y - k[0].y;
        for (int i = 0; i < entries; ++i)
          put(i, kind == k8 ? y0 + dy * i / 255 : kind == k12 ? y0 + dy * i / 4095 : 16 * y0 + dy * i / 255);
        return true;
      }
      std::vector<CLutKnot> knots(k.size());
      for (size_t j = 0; j < k.size(); ++j) knots[j] = CLutKnot{k[j].x, k[j].y};
      // The builder receives the slope and offset and writes into `out` itself, so these values do
      // not pass through put.
      if (!BuildSplineLut(kind != k8, wide, out, static_cast<int>(knots.size()), knots.data(), map.slope, map.offset8)) {
        LowOnMemory();
        return false;
      }
      return true;
    }
    case kGamma: {
      const double g = m_gamma.size() > c ? m_gamma[c] : 1.0;
      if (kind == k8) {
        for (int i = 0; i < 256; ++i) put(i, std::pow(i / 255.0, g) * 255);
        return true;
      }
      std::array<double, 4096> own;
      // BuildCaches hands the powers in when it makes both wide tables; a single table computes
      // its own.
      if (!powers) {
        GammaPowers(c, own.data());
        powers = own.data();
      }
      const double top = wide ? 4095 : 255;
      for (int j = 0; j < 4095; ++j) put(j, powers[j] * top);
      put(4095, top);
      return true;
    }
    default:
      if (m_curves.size() > c) return fromCurve(m_curves[c]), true;
      return identity(), true;
  }
}

// Fills the requested cache for all channels if its size shows that it is out of date. Tables are
// built in a local vector and swapped in when complete, so a failure leaves no half-filled cache.
// The caller holds the lock.
bool CChannelLookupTables::BuildCaches(Kind kind) {
  const size_t n = static_cast<size_t>(std::max(m_channels, 0));
  try {
    // Taken when both wide caches are missing, the state after DropCaches. Asking for one then
    // makes the other as well.
    if (m_mode == kGamma && kind != k8 && m_cache12.size() != n && m_cache16.size() != n) {
      // The 12-bit and 16-bit tables share their powers, the costly part.
      std::vector<std::array<BYTE, 4096>> cache12(n);
      std::vector<Curve> cache16(n);
      std::vector<double> powers(4096);
      for (size_t c = 0; c < n; ++c) {
        GammaPowers(c, powers.data());
        if (!Build(k12, static_cast<int>(c), false, cache12[c].data(), powers.data()) ||
            !Build(k16, static_cast<int>(c), false, cache16[c].data(), powers.data()))
          return false;
      }
      m_cache12.swap(cache12);
      m_cache16.swap(cache16);
    } else if (kind == k8 && m_cache8.size() != n) {
      std::vector<std::array<BYTE, 256>> cache(n);
      for (size_t c = 0; c < n; ++c)
        if (!Build(k8, static_cast<int>(c), false, cache[c].data())) return false;
      m_cache8.swap(cache);
    } else if (kind == k12 && m_cache12.size() != n) {
      std::vector<std::array<BYTE, 4096>> cache(n);
      for (size_t c = 0; c < n; ++c)
        if (!Build(k12, static_cast<int>(c), false, cache[c].data())) return false;
      m_cache12.swap(cache);
    } else if (kind == k16 && m_cache16.size() != n) {
      std::vector<Curve> cache(n);
      for (size_t c = 0; c < n; ++c)
        if (!Build(k16, static_cast<int>(c), false, cache[c].data())) return false;
      m_cache16.swap(cache);
    }
  } catch (const std::bad_alloc&) {
    LowOnMemory();
    return false;
  }
  return true;
}

// The way to a whole table for the three getters. A negative channel reads channel 0, and one past
// the end raises the channel count, so the cache index below is in range. Raw tables are built
// straight into `out` and not cached.
int CChannelLookupTables::CopyTable(Kind kind, int channel, void* out, int raw) {
  if (!out) return Invalid();
  Hold hold(m_lock);
  if (channel < 0) channel = 0;
  if (channel >= m_channels && !SetChannelCount(channel + 1)) return 0;
  if (raw) return Build(kind, channel, true, out) ? 1 : 0;
  if (!BuildCaches(kind)) return 0;
  const size_t c = static_cast<size_t>(channel);
  if (kind == k8) std::memcpy(out, m_cache8[c].data(), 256);
  if (kind == k12) std::memcpy(out, m_cache12[c].data(), 4096);
  if (kind == k16) std::memcpy(out, m_cache16[c].data(), sizeof(Curve));
  return 1;
}

int CChannelLookupTables::GetTable8(int channel, BYTE* out, int raw) { return CopyTable(k8, channel, out, raw); }
int CChannelLookupTables::GetTable12(int channel, BYTE* out, int raw) { return CopyTable(k12, channel, out, raw); }
int CChannelLookupTables::GetTable16(int channel, WORD* out, int raw) { return CopyTable(k16, channel, out, raw); }

unsigned CChannelLookupTables::LookUp8(int channel, unsigned value) {
  Hold hold(m_lock);
  // A channel that is not valid passes the value through as it is. Otherwise an index above the
  // table is read at its last entry: 300 is looked up as 255.
  if (!ValidChannel(channel)) return value;
  if (value > 255) value = 255;
  if (!BuildCaches(k8)) return value;
  return m_cache8[static_cast<size_t>(channel)][value];
}

unsigned CChannelLookupTables::LookUp16(int channel, unsigned value) {
  Hold hold(m_lock);
  if (!ValidChannel(channel)) return value;
  if (value > 4095) value = 4095;
  if (!BuildCaches(k16)) return value;
  return m_cache16[static_cast<size_t>(channel)][value];
}

// Checks the levels and the shape of the current mode alone; shapes stored for other modes do not
// count. -1 asks for all channels, and with no channels the answer is true.
bool CChannelLookupTables::IsIdentity(int channel) const {
  Hold hold(m_lock);
  if (channel != -1 && !ValidChannel(channel)) return false;
  // Accepts both forms that IdentityCurve makes, the plain one and the one ending in 4096.
  auto identityCurve = [](const Curve& curve) {
    bool plain = true, scaled = true;
    for (int i = 0; i < 4096 && (plain || scaled); ++i) {
      plain = plain && curve[i] == i;
      scaled = scaled && curve[i] == i * 4096 / 4095;
    }
    return plain || scaled;
  };
  auto unchanged = [&](size_t c) {
    auto near = [](const std::vector<double>& v, size_t i, double centre, double tolerance) {
      // A missing entry counts as the default. A NaN fails both comparisons and so counts as
      // changed.
      return v.size() <= i || (v[i] >= centre - tolerance && v[i] <= centre + tolerance);
    };
    if (!near(m_brightness, c, 0.5, 0.001) || !near(m_contrast, c, 0.5, 0.001)) return false;
    switch (m_mode) {
      case kGamma: return near(m_gamma, c, 1.0, 0.002);
      case kRamp:
        return m_ranges.size() <= c || (m_ranges[c].p0.x == 0 && m_ranges[c].p0.y == 0 && m_ranges[c].p1.x == 255 &&
                                        m_ranges[c].p1.y == 255);
      case kPolyline:
      case kSpline:
        if (m_knots.size() > c)
          for (const Point& p : m_knots[c])
            if (p.x != p.y) return false;
        return true;
      case kPalette: return m_paletteCurves.size() <= c || identityCurve(m_paletteCurves[c]);
      default: return m_curves.size() <= c || identityCurve(m_curves[c]);
    }
  };
  if (channel >= 0) return unchanged(static_cast<size_t>(channel));
  for (int c = 0; c < m_channels; ++c)
    if (!unchanged(static_cast<size_t>(c))) return false;
  return true;
}

// ---- the lookup-table block ----

BYTE* CChannelLookupTables::Serialize(unsigned* size) const {
  // Adds up the size first and then writes the sections in the same order; a new section must be
  // added in both places. Each has a tag, a size that includes these eight bytes, and its data.
  // Lists that are empty get no section. Palette curves have none either, but the level curves
  // that SetPaletteChannel writes beside them do.
  Hold hold(m_lock);
  const size_t n = static_cast<size_t>(std::max(m_channels, 0));
  const bool knots = !m_knots.empty() && n > 0;
  const size_t k = knots ? m_knots[0].size() : 0;
  // The extra 4 bytes are the zero tag at the end. Three channels with gamma alone take 64 + 8 * 3
  // + 8 = 96 bytes.
  size_t total = kHeaderSize + 4, sections = 0;
  auto count = [&](bool present, size_t length) {
    if (present) total += length, ++sections;
  };
  count(!m_gamma.empty(), 8 * n + 8);
  count(!m_brightness.empty(), 8 * n + 8);
  count(!m_contrast.empty(), 8 * n + 8);
  count(!m_ranges.empty(), 16 * n + 8);
  count(knots, 8 * k * n + 12);
  count(!m_curves.empty(), 8192 * n + 8);
  auto* block = static_cast<BYTE*>(std::malloc(total));
  if (!block) return nullptr;
  BYTE* at = block;
  auto put32 = [&](int32_t v) { PutLe(at, v), at += 4; };
  auto putDouble = [&](double v) { PutLe(at, v), at += 8; };
  put32(static_cast<int32_t>(total));
  put32(static_cast<int32_t>(sections));
  put32(m_channels);
  put32(m_mode);
  put32(m_shapeFlag);
  for (int v : m_user) put32(v);
  auto doubles = [&](int tag, const std::vector<double>& values) {
    if (values.empty()) return;
    put32(tag);
    put32(static_cast<int32_t>(8 * n + 8));
    for (double v : values) putDouble(v);
  };
  doubles(1, m_gamma);
  doubles(2, m_brightness);
  doubles(3, m_contrast);
  if (!m_ranges.empty()) {
    put32(4);
    put32(static_cast<int32_t>(16 * n + 8));
    for (const Range& r : m_ranges) put32(r.p0.x), put32(r.p0.y), put32(r.p1.x), put32(r.p1.y);
  }
  if (knots) {
    put32(5);
    put32(static_cast<int32_t>(8 * k * n + 12));
    put32(static_cast<int32_t>(k));
    for (const Knots& list : m_knots)
      for (const Point& p : list) put32(p.x), put32(p.y);
  }
  if (!m_curves.empty()) {
    put32(6);
    put32(static_cast<int32_t>(8192 * n + 8));
    for (const Curve& curve : m_curves)
      for (WORD v : curve) PutLe(at, v), at += 2;
  }
  put32(0);
  if (size) *size = static_cast<unsigned>(total);
  return block;
}

// Starts from a cleared object, so sections that are absent mean defaults, and replays most of the
// data through the setters, which bring the values into range again. A failure at any point leaves
// the cleared state in levels mode.
int CChannelLookupTables::Deserialize(const void* data, size_t length) {
  Hold hold(m_lock);
  const auto* block = static_cast<const BYTE*>(data);
  auto fail = [&] {
    Clear();
    DropCaches();
    m_mode = kLevels;
    return 0;
  };
  Clear();
  if (!block || length < kHeaderSize) return fail();
  const uint32_t total = GetLe<uint32_t>(block);
  if (total < kHeaderSize || total > length) return fail();
  const int32_t sections = GetLe<int32_t>(block + 4), channels = GetLe<int32_t>(block + 8);
  const int32_t mode = GetLe<int32_t>(block + 12);
  if (channels < 0 || channels > 4097) return fail();
  // Set before the sections are read, because their expected sizes and the setters depend on the
  // channel count.
  if (!SetChannelCount(channels)) return fail();
  m_shapeFlag = GetLe<int32_t>(block + 16);
  for (int i = 0; i < 10; ++i) m_user[i] = GetLe<int32_t>(block + 20 + 4 * i);
  const uint64_t n = static_cast<uint64_t>(channels);
  size_t at = kHeaderSize;
  for (int32_t s = 0; s < sections; ++s) {
    // Cannot wrap: each section's size is checked against `left` before `at` moves on by it.
    const size_t left = total - at;
    if (left < 4) return fail();
    const int32_t tag = GetLe<int32_t>(block + at);
    if (tag <= 0 || left < 8) return fail();
    const uint32_t size = GetLe<uint32_t>(block + at + 4);
    const BYTE* p = block + at + 8;
    // The expected size is computed in 64 bits, so a large channel count cannot overflow it into a
    // match.
    auto need = [&](uint64_t expected) { return size == expected && size <= left; };
    if (tag >= 1 && tag <= 3) {
      if (!need(8 * n + 8)) return fail();
      for (int c = 0; c < channels; ++c) {
        const double v = GetLe<double>(p + 8 * c);
        const int ok = tag == 1 ? SetGamma(c, v) : tag == 2 ? SetBrightness(c, v) : SetContrast(c, v);
        if (!ok) return fail();
      }
    } else if (tag == 4) {
      if (!need(16 * n + 8)) return fail();
      // SetKnot acts by mode, so the mode is switched to suit the section; the stored mode is put
      // in place after the loop.
      m_mode = kRamp;
      for (int c = 0; c < channels; ++c) {
        const BYTE* r = p + 16 * c;
        if (!SetKnot(c, 0, GetLe<int32_t>(r), GetLe<int32_t>(r + 4)) ||
            !SetKnot(c, 1, GetLe<int32_t>(r + 8), GetLe<int32_t>(r + 12)))
          return fail();
      }
    } else if (tag == 5) {
      // The knot count lies behind the tag and the size, so 12 bytes must be there before it is
      // read.
      if (left <= 11) return fail();
      const int32_t k = GetLe<int32_t>(p);
      if (k < 0 || k > kMaxKnots || !need(8 * static_cast<uint64_t>(k) * n + 12)) return fail();
      // Polyline and spline share the same knot lists, so either mode would do for loading them.
      m_mode = kPolyline;
      if (!SetKnotCount(k)) return fail();
      for (int c = 0; c < channels && k >= 2; ++c)
        for (int j = 0; j < k; ++j) {
          const BYTE* q = p + 4 + 8 * (static_cast<size_t>(c) * k + j);
          // Going from left to right reproduces a rising list exactly: SetKnot may push knots on
          // the right out of the way, but those are overwritten in turn.
          if (!SetKnot(c, j, GetLe<int32_t>(q), GetLe<int32_t>(q + 4))) return fail();
        }
    } else if (tag == 6) {
      if (!need(8192 * n + 8)) return fail();
      try {
        m_curves.assign(static_cast<size_t>(channels), Curve{});
      } catch (const std::bad_alloc&) {
        return fail();
      }
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 4096; ++i) m_curves[c][i] = GetLe<uint16_t>(p + 8192 * c + 2 * i);
    } else {
      // An unknown section is stepped over.
      if (size < 8 || size > left) return fail();
    }
    at += size;
  }
  DropCaches();
  // Set last, because the ramp and knot sections use m_mode while loading. A stored mode outside
  // kRamp..kGamma becomes kLevels.
  m_mode = mode >= kRamp && mode <= kGamma ? mode : kLevels;
  return 1;
}
