// Solid 1-pixel lines written into 32-bit rows without collecting their pixels.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/WorkerPool.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/gdi/ThinLines.h"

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

// Where a path's pixels go: written at once (rows and single pixels) or
// gathered (columns), as ThinLines does; or all gathered, to be written band
// by band with other paths.
struct DirectSink {
  const LineRows& rows;
  ColumnRuns& runs;
  void Span(int64_t x, int64_t y, int64_t n) const {
    int64_t at = rows.At(x, y);
    for (; n > 0; --n, at += 4) rows.Put(at);
  }
  void Pixel(int64_t at, int64_t, int64_t) const { rows.Put(at); }
  void Column(int64_t x, int64_t low, int64_t high) const { runs.Add(x, low, high); }
};

template <class Sink>
void ThinLine(const LineRows& rows, Sink& runs, POINT from, POINT to) {
  const int64_t dx = std::llabs(int64_t(to.x) - from.x), dy = std::llabs(int64_t(to.y) - from.y);
  const RECT& box = rows.box;
  int64_t first, last;
  if (dy == 0) {
    if (dx == 0 || from.y < box.top || from.y >= box.bottom) return;
    if (!StepsInside(from.x, to.x > from.x ? 1 : -1, dx, box.left, box.right, first, last)) return;
    // Steps first..last cover one run of x whichever way the line goes.
    runs.Span(to.x > from.x ? from.x + first : from.x - last, from.y, last - first + 1);
    return;
  }
  if (dx == 0) {
    if (from.x < box.left || from.x >= box.right) return;
    const int step = to.y > from.y ? 1 : -1;
    if (!StepsInside(from.y, step, dy, box.top, box.bottom, first, last)) return;
    const int64_t a = from.y + step * first, b = from.y + step * last;
    runs.Column(from.x, std::min(a, b), std::max(a, b));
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
      runs.Column(runX, std::min(runFrom, runTo), std::max(runFrom, runTo));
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
  int64_t at = rows.At(a, b), x = a;
  const int64_t alongMajor = stepMajor * 4, alongMinor = stepMinor * rows.rowStep;
  for (int64_t n = last - first + 1; n > 0; --n) {
    if (b >= lowMinor && b < highMinor) runs.Pixel(at, x, b);
    if (error > 0 || (error == 0 && tieSteps)) b += stepMinor, at += alongMinor, error -= 2 * major;
    error += 2 * minor;
    at += alongMajor, x += stepMajor;
  }
}

// Lines from points[0] through points[count - 1], all in one column, as
// one run of rows: together they cover every row between their lowest and
// highest point but the last point itself when it lies beyond all the
// others (a line leaves out its end pixel and one of length 0 draws
// nothing, so points repeating the last one do not count).
template <class Sink>
void ThinColumn(const LineRows& rows, Sink& runs, const POINT* points, size_t count) {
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
  if (low <= high) runs.Column(x, low, high);
}

// The lines of a path as ThinLines takes them: a run of points in one
// column as one run of rows, every other pair as a line.
template <class Sink>
void ThinPath(const LineRows& rows, Sink& runs, const POINT* points, size_t count) {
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
  DirectSink sink{rows, runs};
  ThinPath(rows, sink, points, count);
  runs.Write();
  return true;
}

}  // namespace yrel::platform::gdi

namespace yrel::platform::gdi {
namespace {

// The picture's rows, the rows of a band (about kBandBytes) and the number
// of bands.
struct BandLayout {
  int height, bandRows, bands;
};

BandLayout LayoutOf(const PixelSurface& surface) {
  const int height = surface.Height();
  const int bandRows = static_cast<int>(std::max<int64_t>(1, kBandBytes / std::max<int64_t>(1, surface.Stride())));
  return BandLayout{height, bandRows, (height + bandRows - 1) / bandRows};
}

// A run of one row or one column with its path's value and its place in
// path order: the part of the lines that gathered it, then its place there.
struct Placed {
  int x, y, n;  // columns x..x+n-1 of row y, or rows y..y+n-1 of column x
  bool column;
  uint8_t part;
  uint32_t pixel;
  int index;
  bool Before(const Placed& other) const { return part != other.part ? part < other.part : index < other.index; }
};

// The runs of a range of lines in path order, then put in the order of the
// band each starts in: band k's are placed[starts[k]..starts[k + 1]).
struct GatheredRuns {
  std::vector<Placed> runs, placed;
  std::vector<int> starts, next;
  const Placed* Band(int k) const { return placed.data() + starts[static_cast<size_t>(k)]; }
  const Placed* BandEnd(int k) const { return placed.data() + starts[static_cast<size_t>(k) + 1]; }
};

// Every pixel of several paths as runs of one row or one column, each with
// its path's value, in path order.
class BandedRuns {
 public:
  BandedRuns(std::vector<Placed>& runs, uint8_t part) : runs_(runs), part_(part) { runs_.clear(); }
  void Start(uint32_t pixel) { pixel_ = pixel; }
  void Span(int64_t x, int64_t y, int64_t n) { Add(int(x), int(y), int(n), false); }
  // A shallow line's pixels come along a row: neighbours join one run.
  void Pixel(int64_t, int64_t x, int64_t y) {
    if (!runs_.empty()) {
      Placed& back = runs_.back();
      if (!back.column && back.y == y && back.pixel == pixel_) {
        if (back.x + back.n == x) return void(++back.n);
        if (back.x - 1 == x) return void((--back.x, ++back.n));
      }
    }
    Add(int(x), int(y), 1, false);
  }
  void Column(int64_t x, int64_t low, int64_t high) { Add(int(x), int(low), int(high - low + 1), true); }

 private:
  void Add(int x, int y, int n, bool column) {
    runs_.push_back(Placed{x, y, n, column, part_, pixel_, static_cast<int>(runs_.size())});
  }

  std::vector<Placed>& runs_;
  const uint8_t part_;
  uint32_t pixel_ = 0;
};

// A part's runs by the band they start in, in path order within each band.
// The runs themselves, not their indices, go in band order: each band then
// reads its runs in one sweep.
void PlaceByBand(GatheredRuns& part, const BandLayout& layout) {
  const int bandRows = layout.bandRows;
  part.starts.assign(static_cast<size_t>(layout.bands) + 1, 0);
  for (const Placed& run : part.runs) ++part.starts[static_cast<size_t>(run.y / bandRows) + 1];
  for (size_t k = 0; k < static_cast<size_t>(layout.bands); ++k) part.starts[k + 1] += part.starts[k];
  part.placed.resize(part.runs.size());
  part.next.assign(part.starts.begin(), part.starts.end() - 1);
  for (const Placed& run : part.runs) part.placed[static_cast<size_t>(part.next[static_cast<size_t>(run.y / bandRows)]++)] = run;
}

struct BandBuffers {
  // One part of the lines each, in line order.
  std::vector<GatheredRuns> parts;
  // The runs reaching into a band from earlier ones, those reaching on from
  // it (the two swapped band by band), the band's fresh runs of all parts.
  std::vector<Placed> active, onward, fresh;
};

BandBuffers& KeptBands() {
  static thread_local BandBuffers kept;
  return kept;
}

// A band writer's own room.
struct WriterRoom {
  std::vector<Placed>& active;
  std::vector<Placed>& onward;
  std::vector<Placed>& fresh;
};

// Bands first..end-1: rows of the fill, then the parts of the runs in them,
// oldest first: a later path paints over an earlier one as it would drawn
// after it.
void WriteBandRange(PixelSurface& surface, const RECT& fill, uint32_t fillValue, const GatheredRuns* parts,
                    size_t partCount, const BandLayout& layout, int first, int end, const WriterRoom& room) {
  const ptrdiff_t stride = surface.Stride();
  BYTE* const row0 = surface.Row(0);
  const ptrdiff_t rowStep = surface.TopDown() ? stride : -stride;
  const int bandRows = layout.bandRows;
  std::vector<Placed>& active = room.active;
  std::vector<Placed>& onward = room.onward;
  std::vector<Placed>& fresh = room.fresh;
  // The columns from earlier bands reaching into the first, in path order:
  // each part's runs as gathered are in it, and the parts follow each other.
  active.clear();
  const int firstRow = first * bandRows;
  if (first > 0)
    for (size_t q = 0; q < partCount; ++q)
      for (const Placed& p : parts[q].runs)
        if (p.column && p.y < firstRow && p.y + p.n > firstRow) active.push_back(p);
  for (int k = first; k < end; ++k) {
    const int from = k * bandRows, to = std::min(from + bandRows, layout.height) - 1;
    for (int y = std::max<int>(from, fill.top); y <= std::min<int>(to, fill.bottom - 1); ++y)
      surface.FillSpan(y, fill.left, fill.right, fillValue);
    // The runs starting here, the parts one after the other, are in path order.
    const Placed* here = parts[0].Band(k);
    const Placed* stop = parts[0].BandEnd(k);
    if (partCount > 1) {
      fresh.clear();
      for (size_t q = 0; q < partCount; ++q) fresh.insert(fresh.end(), parts[q].Band(k), parts[q].BandEnd(k));
      here = fresh.data(), stop = here + fresh.size();
    }
    // Runs carried from earlier bands and those starting here, taken in path
    // order; those reaching on go, in the same order, to the next band's.
    onward.clear();
    auto put = [&](const Placed& p) {
      const uint32_t pixel = p.pixel;
      if (!p.column) {
        BYTE* at = row0 + p.y * rowStep + int64_t(p.x) * 4;
        for (int n = p.n; n > 0; --n, at += 4) std::memcpy(at, &pixel, 4);
        return;
      }
      const int last = p.y + p.n - 1, bottom = std::min(last, to);
      BYTE* at = row0 + std::max(p.y, from) * rowStep + int64_t(p.x) * 4;
      for (int y = std::max(p.y, from); y <= bottom; ++y, at += rowStep) std::memcpy(at, &pixel, 4);
      if (last > to) onward.push_back(p);
    };
    const Placed* carried = active.data();
    const Placed* const carriedEnd = carried + active.size();
    while (carried != carriedEnd && here != stop) put(here->Before(*carried) ? *here++ : *carried++);
    while (carried != carriedEnd) put(*carried++);
    while (here != stop) put(*here++);
    active.swap(onward);
  }
}

// Pictures of at least this many bytes and runs have their bands written by
// a few threads side by side, each a run of bands: bands share no rows, and
// a band's runs are written in the same order whoever writes it. The fill
// alone does not gain (it runs at the memory's pace); many graphs' runs do.
constexpr int64_t kBytesWrittenSideBySide = int64_t(1) << 20;
constexpr size_t kRunsWrittenSideBySide = 16384;
// This thread and every worker of the pool; a full-HD picture's 44 bands
// then go in 15 shares, three to a writer, the last one short.
constexpr int kBandWriters = 5;
constexpr int kFewestBandsEach = 3;

// The fill and the runs of the first `partCount` parts, band by band.
void WriteBands(PixelSurface& surface, const RECT& fill, uint32_t fillValue, BandBuffers& b, size_t partCount) {
  const BandLayout layout = LayoutOf(surface);
  const int bands = layout.bands;
  const GatheredRuns* parts = b.parts.data();
  size_t runs = 0;
  for (size_t q = 0; q < partCount; ++q) runs += parts[q].runs.size();
  const WriterRoom own{b.active, b.onward, b.fresh};
  const int writers = static_cast<int64_t>(layout.height) * surface.Stride() >= kBytesWrittenSideBySide &&
                              runs >= kRunsWrittenSideBySide
                          ? std::clamp(bands / kFewestBandsEach, 1, kBandWriters)
                          : 1;
  if (writers == 1) return WriteBandRange(surface, fill, fillValue, parts, partCount, layout, 0, bands, own);
  // Runs of kFewestBandsEach bands taken in turn by whichever writer is
  // free, this thread among them: a writer the machine starts late finds
  // less left to do instead of holding the picture up.
  const int chunks = (bands + kFewestBandsEach - 1) / kFewestBandsEach;
  std::atomic<int> next{0};
  auto writeChunk = [&](int c, const WriterRoom& room) {
    WriteBandRange(surface, fill, fillValue, parts, partCount, layout, c * kFewestBandsEach,
                   std::min(bands, (c + 1) * kFewestBandsEach), room);
  };
  // A writer that runs out of room leaves its run of bands to this thread,
  // which writes it again whole once the others are done.
  std::vector<char> failed(static_cast<size_t>(chunks), 0);
  auto write = [&](const WriterRoom& room) {
    for (int c; (c = next++) < chunks;) try {
        writeChunk(c, room);
      } catch (...) {
        failed[static_cast<size_t>(c)] = 1;
      }
  };
  // Workers of the process's pool lend a hand, each with room of its own;
  // this thread keeps its kept buffers.
  std::vector<std::vector<Placed>> room(static_cast<size_t>(3 * (writers - 1)));
  const std::thread::id self = std::this_thread::get_id();
  std::atomic<size_t> rooms{0};
  WorkerPool::Run(writers - 1, [&] {
    if (std::this_thread::get_id() == self) return write(own);
    const size_t t = rooms++;
    write(WriterRoom{room[3 * t], room[3 * t + 1], room[3 * t + 2]});
  });
  for (int c = 0; c < chunks; ++c)
    if (failed[static_cast<size_t>(c)]) writeChunk(c, own);
}

// Lines first..end-1 as runs into `part`, placed by band.
void GatherPart(const DeviceContext& dc, const ThinPolyline* lines, size_t first, size_t end, size_t partIndex,
                GatheredRuns& part) {
  PixelSurface& surface = *dc.surface;
  const RECT all{0, 0, surface.Width(), surface.Height()};
  const ptrdiff_t stride = surface.Stride();
  BandedRuns runs(part.runs, static_cast<uint8_t>(partIndex));
  std::vector<POINT> device;
  for (size_t i = first; i < end; ++i) {
    const ThinPolyline& line = lines[i];
    // The clip as a region of the box selected for the line: normalised, cut to the surface.
    const RECT box = dc.ToDevice(line.clip);
    const RECT clip{std::max(box.left, all.left), std::max(box.top, all.top), std::min(box.right, all.right),
                    std::min(box.bottom, all.bottom)};
    if (line.count < 2 || clip.left >= clip.right || clip.top >= clip.bottom) continue;
    device.resize(line.count);
    dc.ToDevice(line.points, line.count, device.data());
    const LineRows rows{surface.Row(0), surface.TopDown() ? stride : -stride, clip,
                        surface.ValueOf(line.colour) & 0xFFFFFF};
    runs.Start(rows.pixel);
    ThinPath(rows, runs, device.data(), device.size());
  }
  PlaceByBand(part, LayoutOf(surface));
}

// Paths of at least this many points in all, over two lines or more, are
// gathered and placed by band by a few threads side by side, each a range of
// whole lines on its own. A band's runs of the parts one after the other are
// the runs one pass gives, but for a shallow run that one pass would join
// with the previous part's last: written right after it, the pixels are the
// same. Fewer points are gathered sooner than helpers wake.
constexpr size_t kPointsGatheredSideBySide = 32768;
constexpr size_t kGatherers = 4;

// The runs of all lines into kept.parts; returns how many parts hold them.
size_t GatherRuns(const DeviceContext& dc, const ThinPolyline* lines, size_t count, BandBuffers& kept) {
  size_t points = 0;
  for (size_t i = 0; i < count; ++i) points += lines[i].count;
  const size_t parts = points >= kPointsGatheredSideBySide ? std::clamp<size_t>(count, 1, kGatherers) : 1;
  if (kept.parts.size() < parts) kept.parts.resize(parts);
  if (parts == 1) {
    GatherPart(dc, lines, 0, count, 0, kept.parts[0]);
    return 1;
  }
  // Ranges of lines of about as many points each, a line at least each.
  std::vector<size_t> ends(parts + 1, 0);
  for (size_t p = 1, i = 0, sum = 0; p < parts; ++p) {
    const size_t goal = points / parts * p;
    sum += lines[i++].count;
    while (i < count - (parts - p) && sum + lines[i].count / 2 < goal) sum += lines[i++].count;
    ends[p] = i;
  }
  ends[parts] = count;
  // A part whose gatherer runs out of room is gathered again by this thread
  // once the others are done.
  std::vector<char> failed(parts, 0);
  std::atomic<size_t> next{0};
  WorkerPool::Run(static_cast<int>(parts) - 1, [&] {
    for (size_t p; (p = next++) < parts;) try {
        GatherPart(dc, lines, ends[p], ends[p + 1], p, kept.parts[p]);
      } catch (...) {
        failed[p] = 1;
      }
  });
  for (size_t p = 0; p < parts; ++p)
    if (failed[p]) GatherPart(dc, lines, ends[p], ends[p + 1], p, kept.parts[p]);
  return parts;
}

bool Fits(const DeviceContext& dc) {
  const PixelSurface* surface = dc.surface.get();
  return !dc.recorder && surface && surface->BitsPerPixel() == 32 && !dc.Scaled() && !dc.state.clip &&
         dc.state.rop2 == R2_COPYPEN && surface->Width() <= kWalkReach && surface->Height() <= kWalkReach;
}

}  // namespace
}  // namespace yrel::platform::gdi

using namespace yrel::platform::gdi;

BOOL ThinPolylinesFit(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc && Fits(*dc);
}

BOOL FillAndThinPolylines(HDC hdc, const RECT& fill, COLORREF fillColour, const ThinPolyline* lines, size_t count) {
  auto dc = FindDc(hdc);
  if (!dc || !Fits(*dc) || (count && !lines)) return FALSE;
  PixelSurface& surface = *dc->surface;
  const RECT all{0, 0, surface.Width(), surface.Height()};
  // The fill as an opaque ExtTextOut paints it: corners mapped, cut to the surface.
  const POINT a = dc->ToDevice(fill.left, fill.top), b = dc->ToDevice(fill.right, fill.bottom);
  RECT area{std::max(a.x, all.left), std::max(a.y, all.top), std::min(b.x, all.right), std::min(b.y, all.bottom)};
  if (b.x <= a.x || b.y <= a.y || area.left >= area.right) area.bottom = area.top;
  BandBuffers& kept = KeptBands();
  const size_t parts = GatherRuns(*dc, lines, count, kept);
  WriteBands(surface, area, surface.ValueOf(fillColour), kept, parts);
  return TRUE;
}
