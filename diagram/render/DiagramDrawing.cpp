// Drawing a whole diagram into a drawing context: background, grid, graphs
// with their symbols, connecting lines and splines, axes, annotation ticks,
// marker lines, marker table, heading, bottom text and legend.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/model/SplineCurve.h"
#include "diagram/render/ColumnThinning.h"
#include "diagram/render/DrawContext.h"
#include "diagram/render/PixelMapping.h"
#include "diagram/render/PixelPath.h"
#include "interfaces/plotwerk/PlotwerkTypes.h"
#include "platform/base/WorkerPool.h"

namespace {

constexpr int kChunk = 200;
// Stored Y values go in blocks of this many points, so that few columns are cut.
constexpr int kColumnBlock = 8192;
// Graphs thinned ahead side by side when they have this many points together.
constexpr long long kPointsMadeAhead = 1 << 19;
// This thread and every worker of the pool: ten graphs go in two rounds.
constexpr size_t kThreadsMakingAhead = 5;

int Scaled(double value, double factor) { return static_cast<int>(value * factor + 0.5); }

// A pixel coordinate as an int, kept far inside the int range.
int Pixel(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

// Pixels of n points of a graph from index `first`, X in out[0] and Y in
// out[1], rounded toward minus infinity.
HRESULT ChunkPixels(const CDataSet& x, const CDataSet& y, long long first, int n, bool logX, bool logY,
                    const AxisMapping& mx, const AxisMapping& my, int (&out)[2][kChunk]) {
  double values[2][kChunk];
  if (HRESULT failed = x.GetValues(static_cast<int>(first - x.GetStart()), n, values[0])) return failed;
  if (HRESULT failed = y.GetValues(static_cast<int>(first - y.GetStart()), n, values[1])) return failed;
  for (int axis = 0; axis < 2; ++axis) {
    const AxisMapping& m = axis == 0 ? mx : my;
    const double* v = values[axis];
    int* pixels = out[axis];
    if (axis == 0 ? logX : logY) {
      for (int i = 0; i < n; ++i)
        pixels[i] = FloorPixel(v[i] < 1e-100 ? m.offset - m.factor * 100 : m.offset + m.factor * std::log10(v[i]));
    } else {
      for (int i = 0; i < n; ++i) pixels[i] = FloorPixel(m.offset + m.factor * v[i]);
    }
  }
  return S_OK;
}

// The values of a data set without a callback, as GetValues gives them.
class ValueReader {
 public:
  explicit ValueReader(const CDataSet& set)
      : m_stored(set.StoredValues()), m_first(set.GetFirstValue()), m_distance(set.GetDistance()) {}
  // The pixels of n values from `index` on a linear axis, as MapPixels gives
  // them for the values GetValues hands out.
  void Pixels(int index, int n, const AxisMapping& m, int* out) const {
    if (m_stored)
      MapPixels(m_stored + index, n, m.offset, m.factor, out);
    else
      MapEquidistantPixels(index, n, m_first, m_distance, m.offset, m.factor, out);
  }

 private:
  const double* m_stored;
  double m_first, m_distance;
};

// The columns of the blocks of stored X values, found once for all the
// graphs drawn over them in one pass over the graphs; their values cannot
// change during it.
class StoredColumnsKept {
 public:
  StoredColumnsKept() : m_outer(Current()) { Current() = this; }
  ~StoredColumnsKept() { Current() = m_outer; }
  StoredColumnsKept(const StoredColumnsKept&) = delete;
  StoredColumnsKept& operator=(const StoredColumnsKept&) = delete;

  // This thread uses `kept`'s columns while it lives.
  class Shared {
   public:
    explicit Shared(StoredColumnsKept* kept) : m_outer(Current()) { Current() = kept; }
    ~Shared() { Current() = m_outer; }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

   private:
    StoredColumnsKept* m_outer;
  };

  // The columns of xs[0 .. n - 1] under this mapping, null when they go in
  // point by point; found anew outside a pass.
  static const StoredColumns* Of(const double* xs, int n, const AxisMapping& m, StoredColumns& local) {
    StoredColumnsKept* kept = Current();
    if (!kept) return local.Find(xs, n, m.offset, m.factor) ? &local : nullptr;
    Entry* found;
    {
      std::lock_guard<std::mutex> lock(kept->m_mutex);
      // Stays where it is as others are added. Keyed by the length too, so
      // that graphs of other lengths over the same X never change an entry
      // another thread is reading.
      found = &kept->m_entries[{xs, n}];
    }
    Entry& entry = *found;
    std::lock_guard<std::mutex> lock(entry.mutex);
    if (!entry.made || entry.offset != m.offset || entry.factor != m.factor) {
      entry.made = true, entry.offset = m.offset, entry.factor = m.factor;
      entry.found = entry.columns.Find(xs, n, m.offset, m.factor);
    }
    return entry.found ? &entry.columns : nullptr;
  }

 private:
  struct Entry {
    std::mutex mutex;  // held while the columns are found
    StoredColumns columns;
    bool made = false, found = false;
    double offset = 0, factor = 0;
  };
  struct BlockHash {
    size_t operator()(const std::pair<const double*, int>& b) const {
      return std::hash<const double*>()(b.first) ^ (static_cast<size_t>(b.second) * 0x9E3779B97F4A7C15u);
    }
  };
  static StoredColumnsKept*& Current() {
    static thread_local StoredColumnsKept* current = nullptr;
    return current;
  }
  StoredColumnsKept* m_outer;
  std::mutex m_mutex;  // over the map, as threads making graphs ahead share it
  std::unordered_map<std::pair<const double*, int>, Entry, BlockHash> m_entries;
};

// The points of a graph to draw, first .. last: all that X and Y share,
// narrowed to the plot's width for equidistant X on a linear axis; false
// when they share none.
bool GraphRange(const CDataSet& x, const CDataSet& y, bool logX, const AxisMapping& mx, const DiagramLayout& l,
                long long& first, long long& last) {
  first = y.GetStart(), last = static_cast<long long>(y.GetStart()) + y.GetSize();
  if (!logX && x.IsEquidistant() && std::fabs(mx.factor) > 1e-40 && std::fabs(x.GetDistance()) > 1e-40) {
    double u0 = (l.PlotLeft - mx.offset) / mx.factor, u1 = (l.PlotRight - mx.offset) / mx.factor;
    if (x.GetDistance() < 0) std::swap(u0, u1);
    auto index = [&](double v) { return static_cast<long long>(std::clamp(v, -4e18, 4e18)); };
    first = x.GetStart() + index((u0 - x.GetFirstValue()) / x.GetDistance());
    last = x.GetStart() + index((u1 - x.GetFirstValue()) / x.GetDistance() + 1.0);
  }
  const long long lowest = std::max<long long>(x.GetStart(), y.GetStart());
  const long long highest = std::min<long long>(static_cast<long long>(x.GetStart()) + x.GetSize() - 1,
                                                static_cast<long long>(y.GetStart()) + y.GetSize() - 1);
  first = std::min(std::max(first, lowest), highest);
  last = std::min(std::max(last, lowest), highest);
  return first <= last && lowest <= highest;
}

// A graph's thinned path: which graph, over which points, under which
// mappings, in which clip box and with which margin beyond it.
struct ThinnedGraph {
  struct Key {
    int pair;
    long long first, last;
    AxisMapping mx, my;
    bool clipped;
    int left, top, right, bottom, margin;
    bool operator==(const Key& o) const {
      return pair == o.pair && first == o.first && last == o.last && mx.offset == o.mx.offset &&
             mx.factor == o.mx.factor && my.offset == o.my.offset && my.factor == o.my.factor &&
             clipped == o.clipped && left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
             margin == o.margin;
    }
  };
  Key key;
  // The polylines as they go out: counts[k] points each, one after another.
  std::vector<int> xs, ys, counts;
  bool ready = false;
};

// The column spans of a graph's stored Y blocks of kColumnBlock points,
// made ahead; a block's are left empty when they could not be made.
using SpansMadeAhead = std::vector<std::vector<ColumnSpan>>;

// The points of graph key.pair from key.first to key.last, thinned, sent
// to emit(n, xs, ys) in polylines that share their end points. `spans`:
// the column spans of its blocks, made ahead, or null.
template <class Emit>
HRESULT ThinGraph(const CDataSet& x, const CDataSet& y, const ThinnedGraph::Key& key, bool logX, bool logY,
                  Emit emit, const SpansMadeAhead* spans = nullptr) {
  long long first = key.first;
  const long long last = key.last;
  const AxisMapping &mx = key.mx, &my = key.my;
  constexpr int kFlush = 4096;
  // Without a clip rectangle nothing is known to lie beyond an edge.
  CPixelPath path =
      key.clipped ? CPixelPath(key.left, key.top, key.right, key.bottom, key.margin) : CPixelPath();
  bool drawn = false;
  auto flush = [&]() -> HRESULT {
    if (path.Count() < 2) return S_OK;
    if (HRESULT failed = emit(path.Count(), path.Xs().data(), path.Ys().data())) return failed;
    drawn = true;
    path.KeepLast();
    return S_OK;
  };
  if (!logX && !logY) {
    // Linear axes: the values straight from the data sets, with the
    // arithmetic of GetValues and ChunkPixels.
    const ValueReader xs(x), ys(y);
    constexpr int kBlock = 256;
    int pixels[2][kBlock];
    // Columns go in whole: longer blocks cut fewer of them.
    const bool columns = y.StoredValues() != nullptr;
    const int block = columns ? kColumnBlock : kBlock;
    // A block keeps at most one point for each of its points.
    path.Reserve(kFlush + block + 4);
    StoredColumns local;
    for (long long i = first; i <= last; i += block) {
      const int n = static_cast<int>(std::min<long long>(last - i + 1, block));
      const int ix = static_cast<int>(i - x.GetStart()), iy = static_cast<int>(i - y.GetStart());
      if (columns && x.StoredValues()) {
        const double *vx = x.StoredValues() + ix, *vy = y.StoredValues() + iy;
        if (const StoredColumns* found = StoredColumnsKept::Of(vx, n, mx, local)) {
          const size_t b = static_cast<size_t>((i - first) / block);
          const bool made = spans && b < spans->size() && static_cast<int>((*spans)[b].size()) == found->Columns();
          found->Add(path, vx, vy, mx.offset, mx.factor, my.offset, my.factor, made ? (*spans)[b].data() : nullptr);
        } else {
          AddStoredPoints(path, vx, n, mx.offset, mx.factor, vy, my.offset, my.factor);
        }
      } else if (columns) {
        AddEquidistantColumns(path, ix, n, x.GetFirstValue(), x.GetDistance(), mx.offset, mx.factor,
                              y.StoredValues() + iy, my.offset, my.factor);
      } else {
        xs.Pixels(ix, n, mx, pixels[0]);
        ys.Pixels(iy, n, my, pixels[1]);
        path.AddAll(pixels[0], pixels[1], n);
      }
      if (path.Count() >= kFlush)
        if (HRESULT failed = flush()) return failed;
    }
  } else {
    int pixels[2][kChunk];
    for (bool start = true; first < last; start = false) {
      const int n = static_cast<int>(std::min<long long>(last - first + 1, kChunk));
      if (HRESULT failed = ChunkPixels(x, y, first, n, logX, logY, mx, my, pixels)) return failed;
      for (int i = start ? 0 : 1; i < n; ++i) path.Add(pixels[0][i], pixels[1][i]);
      if (path.Count() >= kFlush)
        if (HRESULT failed = flush()) return failed;
      first += n - 1;
    }
  }
  path.Finish();
  if (!drawn && path.Count() == 1) {
    // All points on one pixel: drawn as a line of length zero, as the plain points would be.
    const int xs[2] = {path.Xs()[0], path.Xs()[0]}, ys[2] = {path.Ys()[0], path.Ys()[0]};
    return emit(2, xs, ys);
  }
  return flush();
}

// Graphs made ahead, on a few threads side by side (reading their values
// is most of a long graph's cost, and one core does not read memory as fast
// as several), for one pass over the graphs; the pass sends each out in
// order when it comes to it. A graph's path does not depend on the others'.
class ThinnedGraphsReady {
 public:
  ThinnedGraphsReady() : m_outer(Current()) { Current() = this; }
  ~ThinnedGraphsReady() { Current() = m_outer; }
  ThinnedGraphsReady(const ThinnedGraphsReady&) = delete;
  ThinnedGraphsReady& operator=(const ThinnedGraphsReady&) = delete;

  // Makes `graphs` (their keys set) over the data sets `sets` (X, Y) of
  // each, on up to kThreadsMakingAhead threads, this one among them.
  void Make(std::vector<ThinnedGraph> graphs, const std::vector<std::pair<const CDataSet*, const CDataSet*>>& sets,
            StoredColumnsKept& kept) {
    m_graphs = std::move(graphs);
    // First the columns of the stored X blocks the graphs share, found once
    // each, the blocks shared out between the threads.
    struct Block {
      const double* xs;
      int n;
      AxisMapping mx;
      const double* ys;
    };
    std::vector<Block> blocks;
    std::vector<std::pair<const double*, std::pair<long long, long long>>> seen;  // X values, first, last
    for (size_t i = 0; i < m_graphs.size(); ++i) {
      const ThinnedGraph::Key& key = m_graphs[i].key;
      const CDataSet& x = *sets[i].first;
      const double* xs = x.StoredValues();
      const std::pair<const double*, std::pair<long long, long long>> run{xs, {key.first, key.last}};
      if (!xs || std::find(seen.begin(), seen.end(), run) != seen.end()) continue;
      seen.push_back(run);
      for (long long at = key.first; at <= key.last; at += kColumnBlock)
        blocks.push_back(Block{xs + (at - x.GetStart()),
                               static_cast<int>(std::min<long long>(key.last - at + 1, kColumnBlock)), key.mx,
                               sets[i].second->StoredValues() + (at - sets[i].second->GetStart())});
    }
    // One graph: its blocks' Y read side by side into column spans, block b
    // of the graph being blocks[b], then thinned by this thread from them in
    // one pass, as when it reads the values itself.
    const bool one = m_graphs.size() == 1 && sets[0].first->StoredValues();
    if (one) {
      // Worth the threads only when enough of its points lie in blocks whose
      // columns may be found (not zoomed in to a few points a column).
      long long dense = 0;
      for (const Block& block : blocks)
        if (StoredColumns::Dense(block.xs, block.n, block.mx.offset, block.mx.factor)) dense += block.n;
      if (dense < kPointsMadeAhead) {
        m_graphs.clear();  // drawn as it comes
        return;
      }
    }
    SpansMadeAhead spans(one ? blocks.size() : 0);
    const AxisMapping my = m_graphs[0].key.my;
    std::atomic<size_t> nextBlock{0}, next{0};
    auto work = [&] {
      StoredColumnsKept::Shared use(&kept);
      StoredColumns local;
      try {
        for (size_t b; (b = nextBlock++) < blocks.size();) {
          const StoredColumns* found = StoredColumnsKept::Of(blocks[b].xs, blocks[b].n, blocks[b].mx, local);
          if (!one || !found) continue;
          // Whole or not at all: a block left empty is read again as it comes.
          std::vector<ColumnSpan> made(found->Columns());
          found->Spans(blocks[b].ys, my.offset, my.factor, made.data());
          spans[b] = std::move(made);
        }
      } catch (...) {  // found again, or not, when the graphs come to them
      }
      for (size_t i; !one && (i = next++) < m_graphs.size();) Record(m_graphs[i], sets[i], nullptr);
    };
    // Workers of the process's pool lend a hand; if none is free, this
    // thread does it all.
    const size_t shares = std::max<size_t>(one ? blocks.size() : m_graphs.size(), 1);
    yrel::platform::WorkerPool::Run(static_cast<int>(std::min<size_t>(shares, kThreadsMakingAhead) - 1), work);
    if (one) Record(m_graphs[0], sets[0], &spans);
  }

  // Thins graph g and keeps its polylines; a graph that fails is drawn as it
  // comes instead.
  static void Record(ThinnedGraph& g, const std::pair<const CDataSet*, const CDataSet*>& set,
                     const SpansMadeAhead* spans) {
    try {
      g.ready = SUCCEEDED(ThinGraph(
          *set.first, *set.second, g.key, false, false,
          [&](int n, const int* xs, const int* ys) -> HRESULT {
            g.xs.insert(g.xs.end(), xs, xs + n);
            g.ys.insert(g.ys.end(), ys, ys + n);
            g.counts.push_back(n);
            return S_OK;
          },
          spans));
    } catch (...) {
      g.ready = false;
    }
  }

  // The graph made ahead for this key, or null.
  static const ThinnedGraph* Of(const ThinnedGraph::Key& key) {
    const ThinnedGraphsReady* ready = Current();
    if (!ready) return nullptr;
    for (const ThinnedGraph& g : ready->m_graphs)
      if (g.ready && g.key == key) return &g;
    return nullptr;
  }

 private:
  static ThinnedGraphsReady*& Current() {
    static thread_local ThinnedGraphsReady* current = nullptr;
    return current;
  }
  ThinnedGraphsReady* m_outer;
  std::vector<ThinnedGraph> m_graphs;
};

double Plotted(double v, bool logarithmic) { return logarithmic ? std::log10(std::max(v, 1e-100)) : v; }

}  // namespace

HRESULT CDiagramModel::DrawSymbol(CDrawContext& dc, int style, int x, int y, int h) const {
  auto line = [&](int x0, int y0, int x1, int y1) -> HRESULT {
    if (HRESULT failed = dc.MoveTo(x0, y0)) return failed;
    return dc.LineTo(x1, y1);
  };
  auto polygon = [&](std::initializer_list<int> xs, std::initializer_list<int> ys) {
    return dc.Polygon(static_cast<int>(xs.size()), std::data(xs), std::data(ys));
  };
  HRESULT r = S_OK;
  switch (style) {
    case ePlotwerkGraphStylePoint: return line(x, y, x, y);
    case ePlotwerkGraphStyleBox: return polygon({x - h, x + h, x + h, x - h}, {y - h, y - h, y + h, y + h});
    case ePlotwerkGraphStyleStar: {
      const int c = static_cast<int>(std::sqrt(2.0) * h);
      if ((r = line(x - c, y, x + c, y)) || (r = line(x, y - c, x, y + c))) return r;
      [[fallthrough]];
    }
    case ePlotwerkGraphStyleDiagonalCross:
      if ((r = line(x - h, y - h, x + h, y + h))) return r;
      return line(x + h, y - h, x - h, y + h);
    case ePlotwerkGraphStyleOrthogonalCross:
      if ((r = line(x - h, y, x + h, y))) return r;
      return line(x, y - h, x, y + h);
    case ePlotwerkGraphStyleTriangleUp: return polygon({x - h, x + h, x}, {y + h, y + h, y - h});
    case ePlotwerkGraphStyleTriangleDown: return polygon({x - h, x + h, x}, {y - h, y - h, y + h});
    case ePlotwerkGraphStyleBeamI:
      if ((r = line(x - h, y - h, x + h, y - h)) || (r = line(x - h, y + h, x + h, y + h))) return r;
      return line(x, y - h, x, y + h);
    case ePlotwerkGraphStyleBeamH:
      if ((r = line(x - h, y - h, x - h, y + h)) || (r = line(x + h, y - h, x + h, y + h))) return r;
      return line(x - h, y, x + h, y);
    default: return S_OK;
  }
}

HRESULT CDiagramModel::Draw(CDrawContext& dc, int left, int top, int right, int bottom, double textFactor,
                            double lineFactor, double markerTextFactor, bool fill) {
  DiagramLayout computed;
  if (HRESULT failed = Layout(dc, left, top, right, bottom, textFactor, lineFactor, markerTextFactor, &computed,
                              nullptr, nullptr))
    return failed;
  if (PlotRectangleFrozen) {
    computed.PlotLeft = m_layout.PlotLeft, computed.PlotTop = m_layout.PlotTop;
    computed.PlotRight = m_layout.PlotRight, computed.PlotBottom = m_layout.PlotBottom;
  }
  m_layout = computed;
  const DiagramLayout& l = m_layout;
  // The fill and the graphs' lines drawn together, band by band, while the
  // filled rows are in the cache (anything else drawn between comes after).
  struct Bands {
    CDrawContext& dc;
    ~Bands() { dc.EndBands(); }
  } bands{dc};
  if (fill) {
    dc.BeginBands();
    dc.SetBackColour(BackgroundColor);
    if (HRESULT failed = dc.FillRect(left, top, right, bottom)) return failed;
  }
  if (m_xSets.GetSize() == 0 && m_ySets.GetSize() == 0) return dc.EndBands();
  dc.SetClipRect(l.PlotLeft, l.PlotTop, l.PlotRight + 1, l.PlotBottom + 1);
  if (HRESULT failed = DrawGrid(dc, lineFactor)) return failed;
  if (HRESULT failed = DrawGraphs(dc, lineFactor)) return failed;
  if (HRESULT failed = dc.EndBands()) return failed;
  dc.SetClipRect(left, top, right, bottom);
  const LONG textBack = fill ? BackgroundColor : ColourNone;
  dc.SetBackColour(textBack);
  if (HRESULT failed = DrawAxisX(dc, textFactor, lineFactor)) return failed;
  if (HRESULT failed = DrawAxisY(dc, textFactor, lineFactor)) return failed;
  if (HRESULT failed = DrawAnnotations(dc, lineFactor)) return failed;
  if (HRESULT failed = DrawMarkers(dc, left, right, lineFactor)) return failed;
  if (HRESULT failed = DrawMarkerTable(dc, left, l.MarkerTableTop, right, l.MarkerTableBottom, markerTextFactor,
                                       lineFactor, fill))
    return failed;
  dc.SetBackColour(textBack);
  dc.SetWordWrap(false);
  if (!HeadingText.IsEmpty()) {
    dc.SetFontKind(HeadingFontKind);
    dc.SetFontHeight(Scaled(HeadingTextSize, textFactor));
    dc.SetTextColour(HeadingColor);
    dc.SetTextAlign(3);
    if (HRESULT failed = dc.DrawTextBlock(left, l.HeadingTop, right - left, l.HeadingBottom - l.HeadingTop, HeadingText))
      return failed;
  }
  if (!BottomText.IsEmpty()) {
    dc.SetFontKind(BottomTextFontKind);
    dc.SetFontHeight(Scaled(BottomTextSize, textFactor));
    dc.SetTextColour(BottomColor);
    dc.SetTextAlign(0);
    if (HRESULT failed =
            dc.DrawTextBlock(left, l.BottomTextTop, right - left, l.BottomTextBottom - l.BottomTextTop, BottomText))
      return failed;
  }
  return DrawLegend(dc, textFactor, lineFactor, left, l.LegendTop, right, l.LegendBottom, fill);
}

HRESULT CDiagramModel::DrawGrid(CDrawContext& dc, double lineFactor) {
  if (!GridVisible || GridColor == ColourNone) return S_OK;
  const DiagramLayout& l = m_layout;
  const AxisMapping mx = GetMappingX(l.PlotLeft, l.PlotRight), my = GetMappingY(l.PlotTop, l.PlotBottom);
  dc.SetLineColour(GridColor);
  dc.SetLineWidth(Scaled(GridLineWidth, lineFactor));
  auto line = [&](int x0, int y0, int x1, int y1) -> HRESULT {
    if (HRESULT failed = dc.MoveTo(x0, y0)) return failed;
    return dc.LineTo(x1, y1);
  };
  for (int k = 0; k < m_scaleY.GetTickCount(); ++k) {
    int y = Pixel(GetTickValueY(k) * my.factor + my.offset);
    if (HRESULT failed = line(l.PlotLeft + 1, y, l.PlotRight - 1, y)) return failed;
  }
  for (int k = 0; k < m_scaleX.GetTickCount(); ++k) {
    int x = Pixel(GetTickValueX(k) * mx.factor + mx.offset);
    if (HRESULT failed = line(x, l.PlotTop + 1, x, l.PlotBottom - 1)) return failed;
  }
  if (HRESULT failed = line(l.PlotLeft + 1, l.PlotTop, l.PlotRight, l.PlotTop)) return failed;
  return line(l.PlotRight, l.PlotTop, l.PlotRight, l.PlotBottom - 1);
}

HRESULT CDiagramModel::DrawGraphs(CDrawContext& dc, double lineFactor) {
  if (m_xSets.GetSize() == 0) return S_OK;
  const DiagramLayout& l = m_layout;
  const AxisMapping mx = GetMappingX(l.PlotLeft, l.PlotRight), my = GetMappingY(l.PlotTop, l.PlotBottom);
  StoredColumnsKept kept;
  ThinnedGraphsReady ready;
  if (m_thinnedPolylines && !m_scaleX.IsLogarithmic() && !m_scaleY.IsLogarithmic() && PairCount() > 0) {
    // The graphs DrawThinnedPolyline will thin with stored Y values, made
    // ahead side by side when there are enough of their points.
    std::vector<ThinnedGraph> graphs;
    std::vector<std::pair<const CDataSet*, const CDataSet*>> sets;
    long long points = 0;
    for (int pair = 0; pair < PairCount(); ++pair) {
      const CDataSet& x = GetDataSetX(PairX(pair));
      const CDataSet& y = GetDataSetY(PairY(pair));
      long long first, last;
      if (!y.GetConnect() || y.GetSplineX() || y.GetSplineY() || y.GetCallback() || x.GetCallback() ||
          !y.StoredValues() || !GraphRange(x, y, false, mx, l, first, last) || first == last)
        continue;
      ThinnedGraph graph;
      // The margin as DrawThinnedPolyline takes it from the pen DrawGraph sets.
      const int margin = std::max(Scaled(y.GetLineWidth(), lineFactor), 1) + 1;
      graph.key = ThinnedGraph::Key{pair, first, last, mx, my, dc.IsClipSet(), dc.ClipLeft(), dc.ClipTop(),
                                    dc.ClipRight(), dc.ClipBottom(), margin};
      graphs.push_back(std::move(graph));
      sets.emplace_back(&x, &y);
      points += last - first + 1;
    }
    // One graph only gains when its stored X has columns whose Y can be read ahead.
    const bool shared = graphs.size() > 1 || (graphs.size() == 1 && sets[0].first->StoredValues());
    if (shared && points >= kPointsMadeAhead && dc.PaintsPolylinesByCover())
      ready.Make(std::move(graphs), sets, kept);
  }
  for (int pair = 0; pair < PairCount(); ++pair)
    if (HRESULT failed = DrawGraph(dc, pair, lineFactor, mx, my)) return failed;
  return S_OK;
}

HRESULT CDiagramModel::DrawGraph(CDrawContext& dc, int pair, double lineFactor, const AxisMapping& mx,
                                 const AxisMapping& my) {
  const CDataSet& x = GetDataSetX(PairX(pair));
  const CDataSet& y = GetDataSetY(PairY(pair));
  long long first, last;
  if (!GraphRange(x, y, m_scaleX.IsLogarithmic(), mx, m_layout, first, last)) return S_OK;
  dc.SetLineColour(y.GetLineColor());
  dc.SetLineWidth(Scaled(y.GetLineWidth(), lineFactor));
  if (y.GetConnect()) {
    HRESULT drawn = y.GetSplineX() || y.GetSplineY() ? DrawSpline(dc, pair, mx, my)
                                                     : DrawPolyline(dc, pair, first, last, mx, my);
    if (drawn) return drawn;
    if (y.GetStyle() == ePlotwerkGraphStylePoint) return S_OK;
  }
  return DrawSymbols(dc, pair, first, last, lineFactor, mx, my);
}

HRESULT CDiagramModel::DrawPolyline(CDrawContext& dc, int pair, long long first, long long last,
                                    const AxisMapping& mx, const AxisMapping& my) {
  const CDataSet& x = GetDataSetX(PairX(pair));
  const CDataSet& y = GetDataSetY(PairY(pair));
  if (y.GetCallback()) return DrawMinMax(dc, pair, mx, my);
  if (first == last) return S_OK;
  // Values that cannot fail to come, so a failure cannot leave a picture
  // other than the point-by-point one.
  if (m_thinnedPolylines && !x.GetCallback() && dc.PaintsPolylinesByCover())
    return DrawThinnedPolyline(dc, pair, first, last, mx, my);
  int pixels[2][kChunk];
  while (first < last) {
    const int n = static_cast<int>(std::min<long long>(last - first + 1, kChunk));
    if (HRESULT failed = ChunkPixels(x, y, first, n, m_scaleX.IsLogarithmic(), m_scaleY.IsLogarithmic(), mx, my, pixels))
      return failed;
    if (HRESULT failed = dc.PolyCurve(1, n, pixels[0], pixels[1])) return failed;
    first += n - 1;
  }
  return S_OK;
}

// The same points as DrawPolyline sends, thinned on the way; the path goes
// out in long polylines that share their end points.
HRESULT CDiagramModel::DrawThinnedPolyline(CDrawContext& dc, int pair, long long first, long long last,
                                           const AxisMapping& mx, const AxisMapping& my) {
  const ThinnedGraph::Key key{pair, first, last, mx, my, dc.IsClipSet(), dc.ClipLeft(), dc.ClipTop(), dc.ClipRight(),
                              dc.ClipBottom(), std::max(dc.GetLineWidth(), 1) + 1};
  if (const ThinnedGraph* ready = ThinnedGraphsReady::Of(key)) {
    for (size_t k = 0, at = 0; k < ready->counts.size(); at += ready->counts[k++])
      if (HRESULT failed = dc.PolyCurve(1, ready->counts[k], ready->xs.data() + at, ready->ys.data() + at))
        return failed;
    return S_OK;
  }
  return ThinGraph(GetDataSetX(PairX(pair)), GetDataSetY(PairY(pair)), key, m_scaleX.IsLogarithmic(),
                   m_scaleY.IsLogarithmic(), [&](int n, const int* xs, const int* ys) { return dc.PolyCurve(1, n, xs, ys); });
}

HRESULT CDiagramModel::DrawMinMax(CDrawContext& dc, int pair, const AxisMapping& mx, const AxisMapping& my) {
  const CDataSet& x = GetDataSetX(PairX(pair));
  IPlotwerkDataCallback* callback = GetDataSetY(PairY(pair)).GetCallback();
  VARIANT_BOOL supported = VARIANT_FALSE;
  if (FAILED(callback->SupportsMinimumMaximumMode(&supported))) return RecordErrorFromObject(callback);
  if (!supported || std::fabs(mx.factor) <= 1e-20) return S_OK;
  const bool logX = m_scaleX.IsLogarithmic(), logY = m_scaleY.IsLogarithmic();
  auto valueAt = [&](int column) {
    double v = (column - mx.offset) / mx.factor;
    return logX ? std::pow(10.0, v) : v;
  };
  auto xPixel = [&](double v) { return Pixel(mx.offset + mx.factor * Plotted(v, logX)); };
  auto yPixel = [&](double v) { return Pixel(my.offset + my.factor * Plotted(v, logY)); };
  const int clipLeft = dc.ClipLeft(), clipRight = dc.ClipRight();
  bool placed = false;
  double px = 0, py = 0;
  VARIANT_BOOL present = VARIANT_FALSE;
  if (FAILED(callback->GetPrevious(valueAt(clipLeft), &px, &py, &present))) return RecordErrorFromObject(callback);
  if (present) {
    if (HRESULT failed = dc.MoveTo(xPixel(px), yPixel(py))) return failed;
    placed = true;
  }
  double minimumX = 0, maximumX = 0;
  if (HRESULT failed = x.GetMinimum(&minimumX)) return failed;
  if (HRESULT failed = x.GetMaximum(&maximumX)) return failed;
  for (int c = clipLeft; c < clipRight; ++c) {
    const double startX = valueAt(c);
    if (startX < minimumX) continue;
    if (startX >= maximumX) break;
    double startY, minimumY, maximumY, endY;
    if (FAILED(callback->GetMinimumMaximum(startX, valueAt(c + 1), &startY, &minimumY, &maximumY, &endY, &present)))
      return RecordErrorFromObject(callback);
    if (!present) continue;
    HRESULT r = placed ? dc.LineTo(c, yPixel(startY)) : dc.MoveTo(c, yPixel(startY));
    placed = true;
    if (r || (r = dc.LineTo(c, yPixel(minimumY))) || (r = dc.LineTo(c, yPixel(maximumY))) ||
        (r = dc.LineTo(c, yPixel(endY))))
      return r;
  }
  if (!placed) return S_OK;
  if (FAILED(callback->GetNext(valueAt(clipRight), &px, &py, &present))) return RecordErrorFromObject(callback);
  if (present) return dc.LineTo(xPixel(px), yPixel(py));
  return S_OK;
}

HRESULT CDiagramModel::DrawSpline(CDrawContext& dc, int pair, const AxisMapping& mx, const AxisMapping& my) {
  const int xj = PairX(pair), yj = PairY(pair);
  const CDataSet& y = GetDataSetY(yj);
  PairRange range = CommonPositions(GetDataSetX(xj), y);
  if (range.Count() < 1) return S_OK;
  if (range.Count() > INT32_MAX / 3) return RecordOutOfMemory();
  const int v = static_cast<int>(range.Count());
  CDynArray<double> xs, ys, steps;
  CDynArray<int> px, py;
  if (!xs.SetSize(3 * v - 2) || !ys.SetSize(3 * v - 2) || !steps.SetSize(std::max(v - 1, 1)) ||
      !px.SetSize(3 * v - 2) || !py.SetSize(3 * v - 2))
    return RecordOutOfMemory();
  for (int i = 0; i < v; ++i) {
    double a, b;
    if (HRESULT failed = GetPlotValueX(xj, range.first + i, &a)) return failed;
    if (HRESULT failed = GetPlotValueY(yj, range.first + i, &b)) return failed;
    xs.GetData()[i] = a * mx.factor + mx.offset;
    ys.GetData()[i] = b * my.factor + my.offset;
  }
  const bool sx = y.GetSplineX(), sy = y.GetSplineY();
  for (int i = 0; i + 1 < v; ++i) {
    double dx = xs.GetData()[i + 1] - xs.GetData()[i], dy = ys.GetData()[i + 1] - ys.GetData()[i];
    steps.GetData()[i] = sx && sy ? std::sqrt(dx * dx + dy * dy) : sx ? std::fabs(dy) : sy ? std::fabs(dx) : 1.0;
  }
  if (FAILED(BuildBezierChain(xs.GetData(), ys.GetData(), nullptr, xs.GetData(), ys.GetData(), nullptr,
                              steps.GetData(), v))) {
    ClearRecordedError();
    return DrawPolyline(dc, pair, range.first, range.end - 1, mx, my);
  }
  for (int i = 0; i < 3 * v - 2; ++i) px.GetData()[i] = Pixel(xs.GetData()[i]), py.GetData()[i] = Pixel(ys.GetData()[i]);
  return dc.PolyCurve(3, 3 * v - 2, px.GetData(), py.GetData());
}

HRESULT CDiagramModel::DrawSymbols(CDrawContext& dc, int pair, long long first, long long last, double lineFactor,
                                   const AxisMapping& mx, const AxisMapping& my) {
  const int xj = PairX(pair), yj = PairY(pair);
  const CDataSet& x = GetDataSetX(xj);
  const CDataSet& y = GetDataSetY(yj);
  dc.SetLineColour(y.GetLineColor());
  dc.SetLineWidth(Scaled(y.GetLineWidth(), lineFactor));
  dc.SetBackColour(y.GetFillColor());
  if (y.GetStyle() == ePlotwerkGraphStyleRectangle) {
    const long long endX = static_cast<long long>(x.GetStart()) + x.GetSize();
    for (long long i = first; i <= last; ++i) {
      double x0, x1, v;
      if (HRESULT failed = GetPlotValueX(xj, i, &x0)) return failed;
      if (i + 1 < endX) {
        if (HRESULT failed = GetPlotValueX(xj, i + 1, &x1)) return failed;
      } else if (x.GetSize() > 1) {
        double before;
        if (HRESULT failed = GetPlotValueX(xj, i - 1, &before)) return failed;
        x1 = 2 * x0 - before;
      } else {
        x1 = x0;
      }
      if (HRESULT failed = GetPlotValueY(yj, i, &v)) return failed;
      const int a = Pixel(x0 * mx.factor + mx.offset), c = Pixel(x1 * mx.factor + mx.offset);
      const int b = Pixel(v * my.factor + my.offset), d = Pixel(my.offset);
      const int xs[] = {a, c, c, a}, ys[] = {b, b, d, d};
      if (HRESULT failed = dc.Polygon(4, xs, ys)) return failed;
    }
    return S_OK;
  }
  const int h = static_cast<int>(std::max(y.GetLineWidth() / 2 + 2, 3) * lineFactor + 0.5);
  const bool clipped = dc.IsClipSet();
  const int clipLeft = dc.ClipLeft(), clipTop = dc.ClipTop(), clipRight = dc.ClipRight(), clipBottom = dc.ClipBottom();
  dc.ClearClipRect();
  HRESULT result = S_OK;
  for (long long i = first; i <= last && result == S_OK; ++i) {
    double vx, vy;
    if ((result = GetPlotValueX(xj, i, &vx)) || (result = GetPlotValueY(yj, i, &vy))) break;
    const int px = Pixel(vx * mx.factor + mx.offset), py = Pixel(vy * my.factor + my.offset);
    if (px + 1 >= clipLeft && px - 1 < clipRight && py + 1 >= clipTop && py - 1 < clipBottom)
      result = DrawSymbol(dc, y.GetStyle(), px, py, h);
  }
  if (clipped) dc.SetClipRect(clipLeft, clipTop, clipRight, clipBottom);
  return result;
}

HRESULT CDiagramModel::DrawAxisX(CDrawContext& dc, double textFactor, double lineFactor) {
  const DiagramLayout& l = m_layout;
  const CDiagramScale& scale = m_scaleX;
  dc.SetLineColour(scale.GetAxisColour());
  dc.SetLineWidth(Scaled(scale.GetLineWidth(), lineFactor));
  if (DrawScaleX) {
    dc.SetTextColour(scale.GetAxisColour() == ColourNegate ? 0 : scale.GetAxisColour());
    dc.SetFontKind(scale.GetFontKind());
    dc.SetWordWrap(false);
    dc.SetTextAlign(0);
    const AxisMapping mx = GetMappingX(l.PlotLeft, l.PlotRight);
    int h = 0;
    for (int k = 0; k < scale.GetTickCount(); ++k) {
      dc.SetFontHeight(Scaled(scale.GetTickTextSize(), textFactor));
      CSafeString label;
      if (HRESULT failed = scale.FormatTick(k, &label)) return failed;
      int w = 0;
      if (HRESULT failed = dc.MeasureTextBlock(&w, &h, label)) return failed;
      const int x = Pixel(GetTickValueX(k) * mx.factor + mx.offset);
      if (HRESULT failed = dc.DrawTextBlock(x - w / 2, l.PlotBottom + h, w, h, label)) return failed;
      if (HRESULT failed = dc.MoveTo(x, l.PlotBottom)) return failed;
      if (HRESULT failed = dc.LineTo(x, l.PlotBottom + h / 2)) return failed;
    }
    CSafeString title;
    if (HRESULT failed = scale.GetAxisTitle(&title)) return failed;
    dc.SetFontHeight(Scaled(scale.GetAxisNameTextSize(), textFactor));
    int tw = 0, th = 0;
    if (HRESULT failed = dc.MeasureTextBlock(&tw, &th, title)) return failed;
    if (!title.IsEmpty())
      if (HRESULT failed = dc.DrawTextBlock((l.PlotLeft - tw + l.PlotRight) / 2, l.PlotBottom + 2 * h, tw, th, title))
        return failed;
  }
  if (HRESULT failed = dc.MoveTo(l.PlotLeft, l.PlotBottom)) return failed;
  return dc.LineTo(l.PlotRight, l.PlotBottom);
}

HRESULT CDiagramModel::DrawAxisY(CDrawContext& dc, double textFactor, double lineFactor) {
  const DiagramLayout& l = m_layout;
  const CDiagramScale& scale = m_scaleY;
  dc.SetLineColour(scale.GetAxisColour());
  dc.SetLineWidth(Scaled(scale.GetLineWidth(), lineFactor));
  if (DrawScaleY) {
    dc.SetTextColour(scale.GetAxisColour() == ColourNegate ? 0 : scale.GetAxisColour());
    dc.SetFontKind(scale.GetFontKind());
    dc.SetWordWrap(false);
    dc.SetTextAlign(0);
    const AxisMapping my = GetMappingY(l.PlotTop, l.PlotBottom);
    int h = 0, widest = 0;
    for (int k = 0; k < scale.GetTickCount(); ++k) {
      dc.SetFontHeight(Scaled(scale.GetTickTextSize(), textFactor));
      CSafeString label;
      if (HRESULT failed = scale.FormatTick(k, &label)) return failed;
      int w = 0;
      if (HRESULT failed = dc.MeasureTextBlock(&w, &h, label)) return failed;
      widest = std::max(widest, w);
      const int y = Pixel(GetTickValueY(k) * my.factor + my.offset);
      if (HRESULT failed = dc.DrawTextBlock(l.PlotLeft - w - h, y - h / 2, w, h, label)) return failed;
      if (HRESULT failed = dc.MoveTo(l.PlotLeft, y)) return failed;
      if (HRESULT failed = dc.LineTo(l.PlotLeft - h / 2, y)) return failed;
    }
    CSafeString title;
    if (HRESULT failed = scale.GetAxisTitle(&title)) return failed;
    dc.SetFontHeight(Scaled(scale.GetAxisNameTextSize(), textFactor));
    int tw = 0, th = 0;
    if (HRESULT failed = dc.MeasureTextBlock(&tw, &th, title)) return failed;
    if (!title.IsEmpty())
      if (HRESULT failed = dc.DrawTextBlock(l.PlotLeft - widest - h, l.PlotTop - h / 2 - th, tw, th, title))
        return failed;
  }
  if (HRESULT failed = dc.MoveTo(l.PlotLeft, l.PlotTop)) return failed;
  return dc.LineTo(l.PlotLeft, l.PlotBottom);
}

HRESULT CDiagramModel::DrawAnnotations(CDrawContext& dc, double lineFactor) {
  const DiagramLayout& l = m_layout;
  const AxisMapping mx = GetMappingX(l.PlotLeft, l.PlotRight);
  for (int i = 0; i < m_annotations.GetSize(); ++i) {
    const CAnnotation& a = m_annotations.GetAt(i);
    int x = Pixel(Plotted(a.ValueX, m_scaleX.IsLogarithmic()) * mx.factor + mx.offset);
    if (x == l.PlotLeft) x = l.PlotLeft + 1;
    if (x == l.PlotRight) x = l.PlotRight - 1;
    if (x <= l.PlotLeft || x >= l.PlotRight) continue;
    dc.SetLineColour(a.Color);
    dc.SetLineWidth(Scaled(a.LineWidth, lineFactor));
    if (HRESULT failed = dc.MoveTo(x, l.PlotBottom)) return failed;
    if (HRESULT failed = dc.LineTo(x, static_cast<int>(0.05 * l.PlotTop + 0.95 * l.PlotBottom))) return failed;
  }
  return S_OK;
}

HRESULT CDiagramModel::DrawMarkers(CDrawContext& dc, int left, int right, double lineFactor) {
  const DiagramLayout& l = m_layout;
  const AxisMapping mx = GetMappingX(l.PlotLeft, l.PlotRight), my = GetMappingY(l.PlotTop, l.PlotBottom);
  auto contains = [](const CDataSet& set, LONG position) {
    return position >= set.GetStart() && static_cast<long long>(position) < static_cast<long long>(set.GetStart()) + set.GetSize();
  };
  for (int m = 0; m < m_markers.GetSize(); ++m) {
    const CMarker& marker = m_markers.GetAt(m);
    dc.SetLineColour(marker.Color);
    dc.SetLineWidth(Scaled(marker.LineWidth, lineFactor));
    if (marker.EnableVerticalLine) {
      const int from = marker.FullLength ? l.HeadingBottom : l.PlotTop;
      const int to = marker.FullLength ? l.BottomTextTop : l.PlotBottom;
      for (int s = 0; s < m_xSets.GetSize(); ++s) {
        if ((marker.DataSetX >= 0 && marker.DataSetX != s) || !contains(m_xSets.GetAt(s), marker.Position)) continue;
        double v;
        if (HRESULT failed = GetPlotValueX(s, marker.Position, &v)) return failed;
        int x = Pixel(v * mx.factor + mx.offset);
        if (m_scaleX.IsLogarithmic() && x == left - 1) x = left;
        if (x < left || x > right) continue;
        if (HRESULT failed = dc.MoveTo(x, from)) return failed;
        if (HRESULT failed = dc.LineTo(x, to)) return failed;
      }
    }
    if (marker.EnableHorizontalLine) {
      const int from = marker.FullLength ? left : l.PlotLeft;
      const int to = marker.FullLength ? right : l.PlotRight;
      for (int s = 0; s < m_ySets.GetSize(); ++s) {
        if ((marker.DataSetY >= 0 && marker.DataSetY != s) || !contains(m_ySets.GetAt(s), marker.Position)) continue;
        double v;
        if (HRESULT failed = GetPlotValueY(s, marker.Position, &v)) return failed;
        int y = Pixel(v * my.factor + my.offset);
        if (m_scaleY.IsLogarithmic() && y == l.HeadingBottom - 1) y = l.HeadingBottom;
        if (y < l.HeadingBottom || y > l.BottomTextTop) continue;
        if (HRESULT failed = dc.MoveTo(from, y)) return failed;
        if (HRESULT failed = dc.LineTo(to, y)) return failed;
      }
    }
  }
  return S_OK;
}
