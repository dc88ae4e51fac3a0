// Solid 1-pixel lines written into 32-bit rows without collecting their pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PixelSurface.h"

namespace yrel::platform::gdi {

namespace {

// Beyond this the collected walk drops pixels; surfaces up to it lose none.
constexpr int64_t kWalkReach = int64_t(1) << 17;

struct LineRows {
  BYTE* row0;         // the row at y = 0
  ptrdiff_t rowStep;  // bytes from one y to the next (negative bottom-up)
  RECT box;           // clip, inside the surface
  uint32_t pixel;

  // Byte offsets from row0: a walk may start with its minor coordinate
  // outside the rows, and only what is inside is written.
  int64_t At(int64_t x, int64_t y) const { return y * rowStep + x * 4; }
  void Put(int64_t at) const { std::memcpy(row0 + at, &pixel, 4); }
};

// Steps [first, last] of a walk from `start` by `step` that stay in [low, high).
bool StepsInside(int64_t start, int step, int64_t steps, int64_t low, int64_t high, int64_t& first, int64_t& last) {
  first = 0, last = steps - 1;
  if (step > 0) first = std::max(first, low - start), last = std::min(last, high - 1 - start);
  else first = std::max(first, start - (high - 1)), last = std::min(last, start - low);
  return first <= last;
}

// Runs of rows in one column, gathered over a whole path and written a band
// of rows at a time: a steep graph's columns each cross hundreds of rows,
// and a band's rows stay in the cache while the columns across it are
// written. One pen, one value: the order pixels are written in does not
// change the picture.
class ColumnRuns {
 public:
  explicit ColumnRuns(const LineRows& rows) : rows_(rows), kept_(Kept()), runs_(kept_.runs) { runs_.clear(); }
  // Rows low..high (inside the box) of column x.
  void Add(int64_t x, int64_t low, int64_t high) {
    runs_.push_back(Run{static_cast<int>(x), static_cast<int>(low), static_cast<int>(high)});
    pixels_ += high - low + 1;
  }
  void Write() const;

 private:
  struct Run {
    int x, low, high;
  };
  // The rows of a run in [from, to], one by one; the rows' fields held
  // apart, as the pixel stores may alias them.
  void Put(const Run& run, int from, int to) const {
    BYTE* at = rows_.row0 + rows_.At(run.x, from);
    const ptrdiff_t step = rows_.rowStep;
    const uint32_t pixel = rows_.pixel;
    for (int y = from; y <= to; ++y, at += step) std::memcpy(at, &pixel, 4);
  }
  // Kept from one path to the next, so that no path allocates.
  struct Buffers {
    std::vector<Run> runs;
    std::vector<int> starts, order, active;
  };
  static Buffers& Kept() {
    static thread_local Buffers kept;
    return kept;
  }

  const LineRows& rows_;
  Buffers& kept_;
  std::vector<Run>& runs_;
  int64_t pixels_ = 0;
};

// About this many bytes of rows a band: well inside a core's cache.
constexpr int64_t kBandBytes = int64_t(192) << 10;

void ColumnRuns::Write() const {
  const int top = rows_.box.top, bottom = rows_.box.bottom;
  const int64_t rowBytes = std::max<int64_t>(1, std::llabs(rows_.rowStep));
  const int bandRows = static_cast<int>(std::max<int64_t>(1, kBandBytes / rowBytes));
  const int bands = (bottom - top + bandRows - 1) / bandRows;
  // Short runs of neighbouring columns share their rows' cache lines as
  // they come; only runs as long as a band on the whole gain from the order.
  if (bands <= 1 || runs_.size() < 16 || pixels_ < bandRows * static_cast<int64_t>(runs_.size())) {
    for (const Run& run : runs_) Put(run, run.low, run.high);
    return;
  }
  // The runs by the band they start in, in path order within each band;
  // each band writes the runs that reach into it, oldest first.
  std::vector<int>& starts = kept_.starts;
  std::vector<int>& order = kept_.order;
  std::vector<int>& active = kept_.active;
  starts.assign(static_cast<size_t>(bands) + 1, 0);
  for (const Run& run : runs_) ++starts[(run.low - top) / bandRows + 1];
  for (int b = 0; b < bands; ++b) starts[b + 1] += starts[b];
  order.resize(runs_.size());
  active.assign(starts.begin(), starts.end() - 1);  // first as each band's next place in order
  for (size_t i = 0; i < runs_.size(); ++i) order[active[(runs_[i].low - top) / bandRows]++] = static_cast<int>(i);
  active.clear();
  for (int b = 0; b < bands; ++b) {
    const int from = top + b * bandRows, to = std::min(from + bandRows, bottom) - 1;
    active.insert(active.end(), order.begin() + starts[b], order.begin() + starts[b + 1]);
    size_t kept = 0;
    for (int index : active) {
      const Run& run = runs_[index];
      Put(run, std::max(run.low, from), std::min(run.high, to));
      if (run.high > to) active[kept++] = index;
    }
    active.resize(kept);
  }
}

void ThinLine(const LineRows& rows, ColumnRuns& runs, POINT from, POINT to) {
  const int64_t dx = std::llabs(int64_t(to.x) - from.x), dy = std::llabs(int64_t(to.y) - from.y);
  const RECT& box = rows.box;
  int64_t first, last;
  if (dy == 0) {
    if (dx == 0 || from.y < box.top || from.y >= box.bottom) return;
    if (!StepsInside(from.x, to.x > from.x ? 1 : -1, dx, box.left, box.right, first, last)) return;
    // Steps first..last cover one run of x whichever way the line goes.
    const int64_t a = to.x > from.x ? from.x + first : from.x - last;
    int64_t at = rows.At(a, from.y);
    for (int64_t n = last - first + 1; n > 0; --n, at += 4) rows.Put(at);
    return;
  }
  if (dx == 0) {
    if (from.x < box.left || from.x >= box.right) return;
    const int step = to.y > from.y ? 1 : -1;
    if (!StepsInside(from.y, step, dy, box.top, box.bottom, first, last)) return;
    const int64_t a = from.y + step * first, b = from.y + step * last;
    runs.Add(from.x, std::min(a, b), std::max(a, b));
    return;
  }
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int64_t major0 = xMajor ? from.x : from.y, minor0 = xMajor ? from.y : from.x;
  const int stepMajor = (xMajor ? to.x > from.x : to.y > from.y) ? 1 : -1;
  const int stepMinor = (xMajor ? to.y > from.y : to.x > from.x) ? 1 : -1;
  const int64_t lowMinor = xMajor ? box.top : box.left, highMinor = xMajor ? box.bottom : box.right;
  if (!StepsInside(major0, stepMajor, major, xMajor ? box.left : box.top,
                   xMajor ? box.right : box.bottom, first, last))
    return;
  // Minor steps taken before step `first`: first * minor / major rounded to
  // nearest, a tie rounded up only when the major coordinate grows.
  const __int128 twice = __int128(2) * first * minor + major - (stepMajor > 0 ? 0 : 1);
  const int64_t taken = int64_t(twice / (__int128(2) * major));
  int64_t error = int64_t(__int128(2) * minor * (first + 1) - major - __int128(2) * major * taken);
  int64_t b = minor0 + stepMinor * taken;
  const int64_t a = major0 + stepMajor * first;
  const bool tieSteps = stepMajor > 0;
  if (!xMajor) {
    // Steep: the walk's pixels come as runs of rows in one column each.
    int64_t y = a, runX = 0, runFrom = 0;
    bool open = false;
    auto close = [&] {
      const int64_t runTo = y - stepMajor;
      runs.Add(runX, std::min(runFrom, runTo), std::max(runFrom, runTo));
      open = false;
    };
    for (int64_t n = last - first + 1; n > 0; --n, y += stepMajor) {
      const bool inside = b >= lowMinor && b < highMinor;
      if (open && (!inside || b != runX)) close();
      if (inside && !open) runX = b, runFrom = y, open = true;
      if (error > 0 || (error == 0 && tieSteps)) b += stepMinor, error -= 2 * major;
      error += 2 * minor;
    }
    if (open) close();
    return;
  }
  int64_t at = rows.At(a, b);
  const int64_t alongMajor = stepMajor * 4, alongMinor = stepMinor * rows.rowStep;
  for (int64_t n = last - first + 1; n > 0; --n) {
    if (b >= lowMinor && b < highMinor) rows.Put(at);
    if (error > 0 || (error == 0 && tieSteps)) b += stepMinor, at += alongMinor, error -= 2 * major;
    error += 2 * minor;
    at += alongMajor;
  }
}

// Lines from points[0] through points[count - 1], all in one column, as
// one run of rows: together they cover every row between their lowest and
// highest point but the last point itself when it lies beyond all the
// others (a line leaves out its end pixel and one of length 0 draws
// nothing, so points repeating the last one do not count).
void ThinColumn(const LineRows& rows, ColumnRuns& runs, const POINT* points, size_t count) {
  const RECT& box = rows.box;
  const int64_t x = points[0].x, end = points[count - 1].y;
  if (x < box.left || x >= box.right) return;
  size_t n = count - 1;
  while (n > 0 && points[n - 1].y == end) --n;
  if (n == 0) return;
  int64_t low = points[0].y, high = points[0].y;
  for (size_t i = 1; i < n; ++i) low = std::min<int64_t>(low, points[i].y), high = std::max<int64_t>(high, points[i].y);
  if (end > high) high = end - 1;
  if (end < low) low = end + 1;
  low = std::max<int64_t>(low, box.top), high = std::min<int64_t>(high, box.bottom - 1);
  if (low <= high) runs.Add(x, low, high);
}

}  // namespace

bool Painter::ThinLines(const POINT* points, size_t count, const PenObject& pen) {
  if (!surface_ || surface_->BitsPerPixel() != 32 || rop2_ != R2_COPYPEN) return false;
  if ((pen.log.lopnStyle & PS_STYLE_MASK) != PS_SOLID) return false;
  if (pen.log.lopnWidth.x > 1 && std::max(1, dc_.LengthX(pen.log.lopnWidth.x)) > 1) return false;
  if (surface_->Width() > kWalkReach || surface_->Height() > kWalkReach) return false;
  const auto& bands = clip_->Bands();
  if (bands.size() != 1 || bands[0].spans.size() != 1) return false;
  const ptrdiff_t stride = surface_->Stride();
  const LineRows rows{surface_->Row(0), surface_->TopDown() ? stride : -stride, clip_->Box(),
                  surface_->ValueOf(pen.log.lopnColor) & 0xFFFFFF};
  // A thinned graph's columns go up and down over the same rows several
  // times: each column's rows are written once.
  ColumnRuns runs(rows);
  for (size_t i = 0; i + 1 < count;) {
    size_t last = i + 1;
    while (last + 1 < count && points[last + 1].x == points[i].x) ++last;
    if (points[last].x == points[i].x && last > i + 1) {
      ThinColumn(rows, runs, points + i, last - i + 1);
      i = last;
      continue;
    }
    ThinLine(rows, runs, points[i], points[i + 1]);
    ++i;
  }
  runs.Write();
  return true;
}

}  // namespace yrel::platform::gdi
