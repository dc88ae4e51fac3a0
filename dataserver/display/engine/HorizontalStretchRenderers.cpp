#include <cstring>
#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchComposer.h"
#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/display/engine/StretchLineReader.h"
#include "dataserver/display/engine/StretchRowPlans.h"
#include "dataserver/display/engine/StretchWindow.h"

using namespace stretchwindow;

namespace {

struct HWindow {
  int srcW = 0, srcH = 0, revH = 0, revV = 0;
  DWORD step = 0;
  long long C = 0;
  Range window;  // stretched columns
  Range cols;    // source columns (clip)
  Range rows;    // source rows
};

// 1 ready, 2 nothing to draw, 0 bad pair.
int Prepare(const StretchRenderArgs& a, HWindow* w) {
  if (ClearIfEmpty(a)) return 2;
  if (!ResolveStretchAxesH(&w->srcW, &w->srcH, &w->revH, &w->revV, a.axisPair, *a.geometry, a.reverseX, a.reverseY,
                           a.reverseZ, a.reverseT, a.halfSize))
    return 0;
  if (a.dstBytesPerPixel != 3 && a.dstBytesPerPixel != 4) return 2;
  w->step = StretchStep(a.stretch);
  w->C = w->srcW > 0 ? 1 + StretchedStart(w->srcW - 1, w->step) : 0;
  const long long c = w->revH ? w->C - a.dstWidth - a.scrollX : a.scrollX;
  w->window = Range{c, c + a.dstWidth}.Meet(0, w->C);
  w->cols = Range{0, w->srcW};
  if (a.clipRect) w->cols = w->cols.Meet(a.clipRect->left, static_cast<long long>(a.clipRect->right) + 1);
  const long long r0 = w->revV ? a.scrollY : static_cast<long long>(w->srcH) - a.dstHeight - a.scrollY;
  w->rows = Range{r0, r0 + a.dstHeight}.Meet(0, w->srcH);
  if (a.clipRect) {
    const int h = a.halfSize ? 1 : 0;
    w->rows = w->rows.Meet(a.clipRect->top >> h, a.clipRect->bottom >> h);
  }
  return w->window.Size() > 0 && w->cols.Size() > 0 && w->rows.Size() > 0 ? 1 : 2;
}

BYTE* PixelAt(const StretchRenderArgs& a, const HWindow& w, long long u, long long m) {
  const long long row = w.revV ? m - a.scrollY : w.srcH - 1 - m - a.scrollY;
  const long long column = (w.revH ? w.C - 1 - u : u) - a.scrollX;
  return a.dstBits + row * a.dstStride + column * a.dstBytesPerPixel;
}

int RenderColumnsAlongRows(const StretchRenderArgs& a, const HWindow& w);

// Column by column: each stretched column from the current source column toward the next.
int RenderByColumns(const StretchRenderArgs& a, StretchMember member) {
  HWindow w;
  const int prepared = Prepare(a, &w);
  if (prepared != 1) return prepared == 2 ? 1 : 0;
  if (member == kStretchMix && UseAcceleratedKernels()) {
    const int done = RenderColumnsAlongRows(a, w);
    if (done >= 0) return done;
  }
  const int h = kAxes[a.axisPair][0], v = kAxes[a.axisPair][1];
  const int position[4] = {Position(a, 0), Position(a, 1), Position(a, 2), Position(a, 3)};
  const int slots = member == kStretchThree ? 3 : a.slotCount;
  const int n = static_cast<int>(w.rows.Size());
  CStretchLineReader reader(a.lineTable, v, h, position, static_cast<int>(w.rows.lo), n,
                            a.halfSize ? CStretchLineReader::kPairsAlong : CStretchLineReader::kNoPairs, slots);
  CScratchBlock accumulator(StretchAccumulatorBytes(member, n), StretchAccumulatorBytes(member, n) > 0);
  // Composed columns wait in `packed` and go to the target a row of them at a
  // time: the target's rows lie a stride apart, so column by column every
  // pixel would take a cache line of its own.
  constexpr int kBatch = 16;
  CScratchBlock packed(static_cast<size_t>(n) * 3 * kBatch);
  BYTE* pending[kBatch];
  int waiting = 0;
  const auto flush = [&] {
    for (int k = 0; k < n; ++k)
      for (int b = 0; b < waiting; ++b) {
        const BYTE* from = packed.Get() + (static_cast<size_t>(b) * n + k) * 3;
        BYTE* to = pending[b] + static_cast<size_t>(k) * a.dstStride;
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
      }
    waiting = 0;
  };
  if (!reader.Ready() || !packed || (StretchAccumulatorBytes(member, n) && !accumulator)) return 0;
  std::vector<const void*> cur(static_cast<size_t>(slots)), nxt(static_cast<size_t>(slots));
  // Packed in the order of rising memory rows: source rows upward unless the vertical axis runs top-down.
  const bool reversed = !w.revV;
  const long long topRow = w.revV ? w.rows.lo : w.rows.hi - 1;
  const CStretchMixRamps ramps(a, member);
  for (long long j = w.cols.lo; j < w.cols.hi; ++j) {
    const long long start = StretchedStart(j, w.step);
    const long long run = RunOf(j, w.srcW, w.step);
    if (start >= w.window.hi) break;
    if (run <= 0 || start + run <= w.window.lo) continue;
    const long long jn = j + 1 < w.cols.hi ? j + 1 : j;
    for (int s = 0; s < slots; ++s) {
      if (!StretchSlotUsed(a, member, s)) continue;
      cur[s] = reader.Line(s, a.slotChannels[s], a.slotTypes[s], static_cast<int>(j), static_cast<int>(jn));
      nxt[s] = reader.Line(s, a.slotChannels[s], a.slotTypes[s], static_cast<int>(jn), static_cast<int>(j));
      if (!cur[s] || !nxt[s]) {
        flush();
        return 0;
      }
    }
    for (long long k = 0; k < run; ++k) {
      const long long u = start + k;
      if (u < w.window.lo) continue;
      if (u >= w.window.hi) break;
      // A column the member draws nothing into keeps the target's pixels.
      if (!ComposeStretchLine(a, member, cur.data(), nxt.data(), static_cast<int>(k * 256 / run), n,
                              packed.Get() + static_cast<size_t>(waiting) * n * 3, 3, reversed, accumulator.Get(),
                              ramps.Of()))
        continue;
      pending[waiting++] = PixelAt(a, w, u, topRow);
      if (waiting == kBatch) flush();
    }
  }
  flush();
  return 1;
}

constexpr int kDirectSlots = 8;

// The used colour-mix slots; false for more than the direct mix takes.
bool DirectSlots(const StretchRenderArgs& a, int* used, int* count) {
  *count = 0;
  for (int s = 0; s < a.slotCount; ++s) {
    if (!StretchSlotUsed(a, kStretchMix, s)) continue;
    if (*count == kDirectSlots) return false;
    used[(*count)++] = s;
  }
  return true;
}

// The colour mix row by row along kept plans (stretched columns u0 .. u1 - 1
// from the reader's lines), the slots mixed straight into the pixels; the
// renderer's result, -1 for no scratch.
int MixRowsAlongPlan(const StretchRenderArgs& a, const HWindow& w, CStretchLineReader& reader, WORD* acc,
                     CStretchRowPlans& plans) {
  int used[kDirectSlots], count = 0;
  if (!DirectSlots(a, used, &count)) return -1;
  const StretchExpandPlan& plan = plans.Plan();
  const int samples = plans.Samples();
  const long long u0 = plans.U0(), u1 = plans.U1();
  const int n = plan.n;
  const int bpp = a.dstBytesPerPixel;
  const CStretchMixRamps ramps(a, kStretchMix);
  // Slots that are all ramps fetch their samples by shuffles where the plan's
  // groups allow, for the rows of each sample size among them.
  bool allRamps = count > 0, sizes[2] = {false, false};
  for (int k = 0; k < count; ++k) {
    allRamps = allRamps && ramps.Of()[used[k]];
    sizes[a.slotTypes[used[k]] == kImageType12Bit] = true;
  }
  // Groups of sixteen each within 16 bytes (a stretching factor) take one
  // window a group, all of them or none; else groups whose lanes each lie
  // within 32 bytes (shrinking to a third or so) take two windows a group,
  // all of them or none; else the groups that can are shuffled.
  const StretchNearPlan* nears[2] = {nullptr, nullptr};
  const StretchShufflePlan* fars[2] = {nullptr, nullptr};
  const StretchShufflePlan* shuffle[2] = {nullptr, nullptr};
  bool near = allRamps && n >= 16;
  for (int words = 0; words < 2; ++words)
    if (sizes[words]) near = near && (nears[words] = plans.Near(words != 0)) != nullptr;
  bool far = !near && allRamps && n >= 16;
  for (int words = 0; words < 2; ++words)
    if (sizes[words]) far = far && (fars[words] = plans.Far(words != 0)) != nullptr;
  int shuffled = 0;
  for (int words = 0; words < 2 && !near && !far && allRamps; ++words) {
    int groups = 0;
    if (sizes[words]) shuffle[words] = plans.Shuffle(words != 0, &groups);
    shuffled += groups;
  }
  // A sample size present without its plan (no memory) leaves the shuffles out.
  if ((sizes[0] && !shuffle[0]) || (sizes[1] && !shuffle[1])) shuffled = 0;
  const bool shuffling = !near && !far && shuffled > 0;
  // Shuffles read inside the samples, and so do the plan's own fetches of
  // the groups left to it, unless a gather of bytes (four from each
  // sample's start) reaches past the end: then the store's line is copied.
  bool gathersInside = n >= 16;
  for (int g = 0; 8 * g + 8 <= n && gathersInside; ++g)
    if (plan.groupBase[g] == kPlanGather && sizes[0] && plan.to[8 * g + 7] + 3 >= samples) gathersInside = false;
  const bool inPlace = near || far || (shuffling && gathersInside);
  // Sampled columns far apart are gathered group by group; picking them into
  // a packed row once per slot and row leaves the mix plain loads.
  const bool packed = !near && !far && !shuffling && plan.still && plan.spread && count > 0;
  CScratchBlock rows(static_cast<size_t>(count) * n * sizeof(WORD), packed);
  if (packed && !rows) return -1;
  StretchMixSlot slots[kDirectSlots], picked[kDirectSlots];
  for (long long m = w.rows.lo; m < w.rows.hi; ++m) {
    for (int k = 0; k < count; ++k) {
      const int s = used[k];
      // The packed road reads each sampled sample once, so it picks them from the store's line uncopied.
      const void* line =
          packed || inPlace ? reader.InPlace(a.slotChannels[s], a.slotTypes[s], static_cast<int>(m)) : nullptr;
      if (!line) line = reader.Line(s, a.slotChannels[s], a.slotTypes[s], static_cast<int>(m));
      if (!line) return 0;
      slots[k] = {line, line, static_cast<const WORD*>(a.slotTables[s]), a.slotTypes[s] == kImageType12Bit,
                  ramps.Of()[s]};
      if (packed) {
        WORD* row = rows.Get<WORD>() + static_cast<size_t>(k) * n;
        PackPlannedSamples(row, line, slots[k].words, plan);
        picked[k] = {row, row, slots[k].table, slots[k].words, slots[k].ramp};
      }
    }
    BYTE* px = PixelAt(a, w, w.revH ? u1 - 1 : u0, m);
    const int done = !count ? 0
                     : near ? MixNearSlots(px, bpp, w.revH != 0, slots, count, plan, nears[0], nears[1])
                     : far  ? MixFarSlots(px, bpp, w.revH != 0, slots, count, plan, fars[0], fars[1])
                     : shuffling ? MixShuffledSlots(px, bpp, w.revH != 0, slots, count, plan, shuffle[0], shuffle[1])
                     : packed    ? MixStretchSlots(px, bpp, w.revH != 0, picked, count, 0, n)
                                 : MixExpandedSlots(px, bpp, w.revH != 0, slots, count, plan);
    const int rest = n - done;
    if (rest > 0) {
      std::memset(acc, 0, static_cast<size_t>(rest) * 3 * sizeof(WORD));
      for (int k = 0; k < count; ++k) AddPlannedMix(acc, slots[k].s0, slots[k].words, slots[k].table, plan, done, rest);
      BYTE* out = w.revH ? px : px + static_cast<size_t>(done) * bpp;
      if (w.revH)
        bpp == 3 ? StoreMixMirrored24(out, acc + 3 * rest, rest) : StoreMixMirrored32(out, acc + 3 * rest, rest);
      else
        bpp == 3 ? StoreMix24(out, acc, rest) : StoreMix32(out, acc, rest);
    }
    if (a.paletteTable) ApplyPaletteTable(px, px, a.paletteTable, n, bpp);
  }
  return 1;
}

// The source columns i .. j whose runs reach into the window, from the
// stretched column h0 (expanded columns in all), the window's columns
// u0 .. u1 - 1 they give, and the run table with its end mark after j.
// 1 found, 2 nothing to draw, 0 no run table.
struct RowSpan {
  long long i = 0, j = 0, h0 = 0, expanded = 0, u0 = 0, u1 = 0;
  DWORD inverse = 0;
};
int FindRowSpan(const StretchRenderArgs& a, const HWindow& w, DWORD* runs, RowSpan* span) {
  if (!BuildStretchRunTable(*a.geometry, a.stretch, a.axisPair, &span->inverse, runs)) return 0;
  auto runOf = [&](long long k) { return k == w.srcW - 1 ? 1LL : static_cast<long long>(runs[k]); };
  long long i = w.cols.lo;
  while (i < w.cols.hi && StretchedStart(i, w.step) + runOf(i) <= w.window.lo) ++i;
  if (i >= w.cols.hi) return 2;
  long long j = i;
  while (j + 1 < w.cols.hi && StretchedStart(j, w.step) + runOf(j) < w.window.hi) ++j;
  runs[j] = kRunEndMark;
  const long long h0 = StretchedStart(i, w.step);
  long long expanded = 1;
  for (long long k = i; k < j; ++k) expanded += runOf(k);
  span->i = i, span->j = j, span->h0 = h0, span->expanded = expanded;
  span->u0 = std::max(w.window.lo, h0), span->u1 = std::min(w.window.hi, h0 + expanded);
  return span->u1 > span->u0 ? 1 : 2;
}

// The run table of a window's rows, in scratch memory, and their span in it.
struct RowRuns {
  explicit RowRuns(const HWindow& w) : table(static_cast<size_t>(w.srcW + 1) * sizeof(DWORD)) {}
  DWORD* Runs() const { return table.Get<DWORD>(); }
  // As FindRowSpan; 0 also without scratch memory.
  int Find(const StretchRenderArgs& a, const HWindow& w) { return table ? FindRowSpan(a, w, Runs(), &span) : 0; }
  CScratchBlock table;
  RowSpan span;
};

// The colour mix along an expansion plan of the run table, the plans kept
// while the stretch and window stay as they are. -1 where no plan can be
// made (the caller walks the run table row by row), else the renderer's
// result.
int RenderMixAlongPlan(const StretchRenderArgs& a, const HWindow& w) {
  int used[kDirectSlots], count = 0;
  if (!DirectSlots(a, used, &count)) return -1;
  const CStretchRowPlans::Key key{{w.srcW, w.step, w.cols.lo, w.cols.hi, w.window.lo, w.window.hi}};
  CStretchRowPlans* kept = ThreadRowPlans(false, key);
  if (!kept) return -1;
  CStretchRowPlans& plans = *kept;
  if (!plans.Holds(key)) {
    RowRuns rows(w);
    const int found = rows.Find(a, w);
    if (found != 1) return found == 2 ? 1 : 0;
    const RowSpan& span = rows.span;
    const DWORD* runs = rows.Runs();
    const int n = static_cast<int>(span.u1 - span.u0), samples = static_cast<int>(span.j - span.i + 1);
    int* ints = plans.Start(key, n);
    StretchExpandPlan plan;
    if (!ints || !BuildStretchExpandPlan(&plan, ints, runs + span.i, span.inverse, samples,
                                         static_cast<int>(span.u0 - span.h0), n))
      return -1;
    plans.Keep(plan, samples, span.i, span.u0, span.u1);
  }
  const int hAxis = kAxes[a.axisPair][0], vAxis = kAxes[a.axisPair][1];
  const int position[4] = {Position(a, 0), Position(a, 1), Position(a, 2), Position(a, 3)};
  CStretchLineReader reader(a.lineTable, hAxis, vAxis, position, static_cast<int>(plans.First()), plans.Samples(),
                            a.halfSize ? CStretchLineReader::kPairsAcross : CStretchLineReader::kNoPairs, a.slotCount);
  CScratchBlock accumulator(static_cast<size_t>(plans.Plan().n) * 3 * sizeof(WORD));
  if (!reader.Ready() || !accumulator) return 0;
  return MixRowsAlongPlan(a, w, reader, accumulator.Get<WORD>(), plans);
}

// The column walk's colour mix a row at a time: stretched column u, the
// t-th of source column j's run, interpolates from j toward the next
// column by weight t * 256 / run, which is the plan weight (t * 256 / run)
// << 8 on the rows' 16.16 scale; so every target row is one plan's mix of
// a source row along the stretched axis (in half size a row of pair
// averages, as the row form reads them). -1 where the column walk must draw
// (more slots than the direct mix takes, no scratch).
int RenderColumnsAlongRows(const StretchRenderArgs& a, const HWindow& w) {
  int used[kDirectSlots], count = 0;
  if (!DirectSlots(a, used, &count)) return -1;
  long long j0 = w.cols.lo;
  while (j0 < w.cols.hi &&
         (RunOf(j0, w.srcW, w.step) <= 0 || StretchedStart(j0, w.step) + RunOf(j0, w.srcW, w.step) <= w.window.lo))
    ++j0;
  if (j0 >= w.cols.hi || StretchedStart(j0, w.step) >= w.window.hi) return 1;
  long long j1 = j0;
  while (j1 + 1 < w.cols.hi && StretchedStart(j1 + 1, w.step) < w.window.hi) ++j1;
  const long long u0 = std::max(w.window.lo, StretchedStart(j0, w.step));
  const long long u1 = std::min(w.window.hi, StretchedStart(j1, w.step) + RunOf(j1, w.srcW, w.step));
  if (u1 <= u0) return 1;
  const int n = static_cast<int>(u1 - u0);
  const int samples = static_cast<int>((j1 + 1 < w.cols.hi ? j1 + 1 : j1) - j0 + 1);
  const CStretchRowPlans::Key key{{w.srcW, w.step, w.cols.lo, w.cols.hi, w.window.lo, w.window.hi}};
  CStretchRowPlans* kept = ThreadRowPlans(true, key);
  if (!kept) return -1;
  CStretchRowPlans& plans = *kept;
  if (!plans.Holds(key)) {
    int* ints = plans.Start(key, n);
    if (!ints) return -1;
    const size_t size = static_cast<size_t>(n);
    StretchExpandPlan plan{ints, ints + size, ints + 2 * size, ints + 3 * size, n, true, false};
    for (long long j = j0; j <= j1; ++j) {
      const long long start = StretchedStart(j, w.step), run = RunOf(j, w.srcW, w.step);
      const int next = static_cast<int>((j + 1 < w.cols.hi ? j + 1 : j) - j0);
      for (long long t = 0; t < run; ++t) {
        const long long u = start + t;
        if (u < u0 || u >= u1) continue;
        plan.from[u - u0] = static_cast<int>(j - j0);
        plan.to[u - u0] = next;
        plan.weight[u - u0] = static_cast<int>(t * 256 / run) << 8;
      }
    }
    FinishStretchExpandPlan(&plan, samples);
    plans.Keep(plan, samples, j0, u0, u1);
  }
  CScratchBlock accumulator(static_cast<size_t>(n) * 3 * sizeof(WORD));
  if (!accumulator) return -1;
  const int h = kAxes[a.axisPair][0], v = kAxes[a.axisPair][1];
  const int position[4] = {Position(a, 0), Position(a, 1), Position(a, 2), Position(a, 3)};
  CStretchLineReader reader(a.lineTable, h, v, position, static_cast<int>(j0), samples,
                            a.halfSize ? CStretchLineReader::kPairsAcross : CStretchLineReader::kNoPairs, a.slotCount);
  if (!reader.Ready()) return 0;
  return MixRowsAlongPlan(a, w, reader, accumulator.Get<WORD>(), plans);
}

// Row by row: every source row expanded along the run table.
int RenderByRows(const StretchRenderArgs& a, StretchMember member) {
  HWindow w;
  const int prepared = Prepare(a, &w);
  if (prepared != 1) return prepared == 2 ? 1 : 0;
  if (member == kStretchMix && UseAcceleratedKernels()) {
    const int done = RenderMixAlongPlan(a, w);
    if (done >= 0) return done;
  }
  RowRuns rows(w);
  const int found = rows.Find(a, w);
  if (found != 1) return found == 2 ? 1 : 0;
  const RowSpan& span = rows.span;
  const DWORD* runs = rows.Runs();
  const long long i = span.i, j = span.j, h0 = span.h0, expanded = span.expanded, u0 = span.u0, u1 = span.u1;
  const DWORD inverse = span.inverse;
  const int n = static_cast<int>(u1 - u0);
  const int e = static_cast<int>(expanded);
  const int hAxis = kAxes[a.axisPair][0], vAxis = kAxes[a.axisPair][1];
  const int position[4] = {Position(a, 0), Position(a, 1), Position(a, 2), Position(a, 3)};
  const int slots = member == kStretchThree ? 3 : a.slotCount;
  CStretchLineReader reader(a.lineTable, hAxis, vAxis, position, static_cast<int>(i), static_cast<int>(j - i + 1),
                            a.halfSize ? CStretchLineReader::kPairsAcross : CStretchLineReader::kNoPairs, slots);
  const size_t accBytes = member == kStretchMix ? static_cast<size_t>(e) * 3 * sizeof(WORD)
                          : member == kStretchSum ? static_cast<size_t>(e) * sizeof(DWORD)
                                                  : static_cast<size_t>(e) * 3;
  CScratchBlock accumulator(accBytes);
  if (!reader.Ready() || !accumulator) return 0;
  const int bpp = a.dstBytesPerPixel;
  const DWORD* from = runs + i;
  const long long skip = u0 - h0;
  for (long long m = w.rows.lo; m < w.rows.hi; ++m) {
    std::memset(accumulator.Get(), 0, accBytes);
    for (int s = 0; s < slots; ++s) {
      if (!StretchSlotUsed(a, member, s)) continue;
      const void* line = reader.Line(s, a.slotChannels[s], a.slotTypes[s], static_cast<int>(m));
      if (!line) return 0;
      const bool words = a.slotTypes[s] == kImageType12Bit;
      const void* t = a.slotTables ? a.slotTables[s] : nullptr;
      if (member == kStretchMix) {
        auto* acc = accumulator.Get<WORD>();
        words ? ExpandMix16(acc, static_cast<const WORD*>(line), static_cast<const WORD*>(t), from, inverse)
              : ExpandMix8(acc, static_cast<const BYTE*>(line), static_cast<const WORD*>(t), from, inverse);
      } else if (member == kStretchSum) {
        auto* acc = accumulator.Get<DWORD>();
        words ? ExpandSum16(acc, static_cast<const WORD*>(line), static_cast<const BYTE*>(t), from, inverse)
              : ExpandSum8(acc, static_cast<const BYTE*>(line), static_cast<const BYTE*>(t), from, inverse);
      } else {
        BYTE* lane = accumulator.Get() + (2 - s);
        words ? ExpandComponent16To24(lane, static_cast<const WORD*>(line), static_cast<const BYTE*>(t), from, inverse)
              : ExpandComponent8To24(lane, static_cast<const BYTE*>(line), static_cast<const BYTE*>(t), from, inverse);
      }
    }
    BYTE* px = PixelAt(a, w, w.revH ? u1 - 1 : u0, m);
    if (member == kStretchMix) {
      const WORD* acc = accumulator.Get<WORD>() + 3 * skip;
      if (w.revH)
        bpp == 3 ? StoreMixMirrored24(px, acc + 3 * n, n) : StoreMixMirrored32(px, acc + 3 * n, n);
      else
        bpp == 3 ? StoreMix24(px, acc, n) : StoreMix32(px, acc, n);
      if (a.paletteTable) ApplyPaletteTable(px, px, a.paletteTable, n, bpp);
    } else if (member == kStretchSum) {
      const DWORD* acc = accumulator.Get<DWORD>() + skip;
      if (w.revH)
        bpp == 3 ? StoreSumMirrored24(px, acc + n, a.paletteTable, n) : StoreSumMirrored32(px, acc + n, a.paletteTable, n);
      else
        bpp == 3 ? StoreSum24(px, acc, a.paletteTable, n) : StoreSum32(px, acc, a.paletteTable, n);
    } else {
      const BYTE* row = accumulator.Get() + 3 * skip;
      for (int k = 0; k < n; ++k) {
        const BYTE* s = row + 3 * (w.revH ? n - 1 - k : k);
        BYTE* d = px + static_cast<size_t>(k) * bpp;
        for (int c = 0; c < 3; ++c) d[c] = a.paletteTable ? a.paletteTable[s[c] * 4 + c] : s[c];
      }
    }
  }
  return 1;
}

int CountUsed(const StretchRenderArgs& a, int* slot) {
  int used = 0;
  for (int s = 0; s < a.slotCount; ++s)
    if (StretchSlotUsed(a, kStretchSum, s)) ++used, *slot = s;
  return used;
}

}  // namespace

int RenderHStretchColourMixByColumns(const StretchRenderArgs& a) { return RenderByColumns(a, kStretchMix); }
int RenderHStretchSingleChannelByColumns(const StretchRenderArgs& a) { return RenderByColumns(a, kStretchSingle); }
int RenderHStretchThreeChannelByColumns(const StretchRenderArgs& a) { return RenderByColumns(a, kStretchThree); }
int RenderHStretchChannelSumByColumns(const StretchRenderArgs& a) {
  int slot = -1;
  if (!a.paletteTable && CountUsed(a, &slot) == 1) {
    StretchRenderArgs one = a;
    one.slotTypes = a.slotTypes + slot;
    one.slotChannels = a.slotChannels + slot;
    one.slotTables = a.slotTables ? a.slotTables + slot : nullptr;
    one.slotCount = 1;
    if (RenderHStretchSingleChannelByColumns(one)) return 1;
  }
  return RenderByColumns(a, kStretchSum);
}
int RenderHStretchColourMix(const StretchRenderArgs& a) { return RenderByRows(a, kStretchMix); }
int RenderHStretchChannelSum(const StretchRenderArgs& a) { return RenderByRows(a, kStretchSum); }
int RenderHStretchThreeChannel(const StretchRenderArgs& a) { return RenderByRows(a, kStretchThree); }
