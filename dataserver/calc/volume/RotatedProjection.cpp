/*
 * Renders a rotated view of a stack by shifting its slices against each other, compositing them
 * into an accumulation line per output line and resampling that line to the view's width.
 * RenderRotatedProjection checks the stores and goes through the channels; RenderChannel does the
 * work for one. PlanProjectionView settles the geometry beforehand, and ScanReader brings the scan
 * lines, through caches for columns and swapped stacks. The compositing tables depend on the
 * plan's slice distance, so the plan comes first. The two process-wide switches are read when a
 * channel starts, and a channel under way keeps its choice.
 */
#include "dataserver/calc/volume/RotatedProjection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/volume/ProjectionCompositing.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

std::atomic<bool> g_plainLoops{false};
std::atomic<bool> g_columnCache{true};
// Output lines the fast form composites together about Y, and how many
// samples it composites before it lets go of the source's lock once.
constexpr int kGroupLines = 32;
constexpr long long kHoldSamples = 1 << 22;

// round with 0.499 / 0.501: the slice positions' rounding.
int Round499(double v) { return v >= 0 ? static_cast<int>(v + 0.499) : static_cast<int>(v - 0.501); }
int NearestInt(double v) { return static_cast<int>(std::lround(v)); }

// Reads the scan lines of a view from the source, one line at a time.
template <class T>
class ScanReader {
 public:
  // With both counts left at 0, Read fetches its lines one at a time. m_runLines and m_spanBlocks
  // are never set together, as one needs axis Y and the other X.
  ScanReader(CImageDataStore* source, int channel, int time, int axis, const CImageGeometry& g)
      : m_source(source), m_line(source), m_channel(channel), m_time(time), m_axis(axis), m_planes(static_cast<int>(g.m_nPlanes)),
        m_lines(static_cast<int>(g.m_nLines)), m_samples(static_cast<int>(g.m_nSamples)) {
    // About Y every output line visits every plane: a swapped stack is read
    // in runs of lines per plane, so each plane's view is mapped once a run.
    if (m_axis == kRotateAboutY && m_line.IsSwapped(channel, time, 0)) {
      // The bytes one output line needs from all planes: 100 planes of 1024 8-bit samples make
      // 102400. A run is as many such lines as the window holds, at least one.
      const size_t perLine = static_cast<size_t>(m_planes) * static_cast<size_t>(m_samples) * sizeof(T);
      m_runLines = static_cast<int>(std::clamp<size_t>(CKernelLine::kWindowBytes / perLine, 1, static_cast<size_t>(m_lines)));
    }
    // About X the column cache gathers whole blocks of columns, as many as
    // fit in twice a window (at least one).
    if (m_axis == kRotateAboutX && g_columnCache.load(std::memory_order_relaxed)) {
      constexpr size_t B = ProjectionDepth<T>::kBlock;
      const size_t perBlock = static_cast<size_t>(m_planes) * static_cast<size_t>(m_lines) * B * sizeof(T);
      m_spanBlocks = static_cast<int>(std::clamp<size_t>(2 * CKernelLine::kWindowBytes / perBlock, 1,
                                                         std::max<size_t>(1, static_cast<size_t>(m_samples) / B)));
    }
  }

  // The scan line of output `o` and slice `k` (c samples), valid until the
  // next call or Release; null when its line could not be mapped. A line of
  // a gathered cache or a column that cannot be mapped keeps what the cache
  // or the column held before.
  const T* Read(int o, int k) {
    if (m_runLines > 0) {
      const int run = o / m_runLines;
      if (run != m_cachedRun) GatherRun(run);
      // The last run may be shorter. count must come out as in GatherRun, since it is the stride
      // between planes in the cache.
      const int first = run * m_runLines, count = std::min(m_runLines, m_lines - first);
      return &m_cache[(static_cast<size_t>(k) * count + static_cast<size_t>(o - first)) * m_samples];
    }
    if (m_axis == kRotateAboutZ || m_axis == kRotateAboutY) {
      const int plane = m_axis == kRotateAboutZ ? o : k, line = m_axis == kRotateAboutZ ? k : o;
      if (const T* held = HeldLine(plane, line)) return held;
      return static_cast<const T*>(m_line.Get(m_channel, m_time, plane, line, false));
    }
    constexpr int B = ProjectionDepth<T>::kBlock;
    const int block = o / B;
    // Columns past the last whole block are read directly: with 100 samples and blocks of 16,
    // columns 96 to 99.
    if (m_spanBlocks > 0 && (block + 1) * B <= m_samples) {
      const int span = block / m_spanBlocks;
      if (span != m_cachedSpan) Gather(span);
      const int inSpan = block - span * m_spanBlocks;
      // The cache is ordered by block, plane, line and column, so neighbouring lines of a column
      // lie B samples apart. The loop below packs them into the contiguous scan line the
      // compositing loops expect.
      const T* column = &m_cache[((static_cast<size_t>(inSpan) * m_planes + static_cast<size_t>(k)) * m_lines) * B +
                                 static_cast<size_t>(o - block * B)];
      m_scan.resize(static_cast<size_t>(m_lines));
      for (int y = 0; y < m_lines; ++y) m_scan[static_cast<size_t>(y)] = column[static_cast<size_t>(y) * B];
      return m_scan.data();
    }
    m_scan.resize(static_cast<size_t>(m_lines));
    T* out = m_scan.data();
    for (int y = 0; y < m_lines; ++y) {
      const T* p = static_cast<const T*>(m_line.Get(m_channel, m_time, k, y, false));
      if (p) out[y] = p[o];
    }
    m_line.Release();
    return out;
  }
  // Takes the source's lock for the reads of a few output lines, so that
  // lines of planes in memory are read straight from their line tables;
  // Release lets go of it. Gathering caches (swapped stacks about Y, columns
  // about X) lock line by line instead.
  void Hold() {
    if (m_runLines > 0 || m_axis == kRotateAboutX) return;
    // When LockData gives null, m_held stays false and Read maps its lines through m_line.
    if (!m_held) m_root = m_source->LockData(&m_live), m_held = m_root != nullptr;
  }
  // Lets go of the line a Read left out.
  void Release() {
    m_line.Release();
    if (m_held) m_source->UnlockData();
    m_held = false;
  }
  ~ScanReader() { Release(); }

 private:
  // While held, a line of a plane in memory straight from its line table.
  const T* HeldLine(int plane, int line) const {
    // The bounds are those of the live geometry under the lock, not the copy taken by the
    // constructor, as the store may have changed before the lock was held.
    if (!m_held || plane < 0 || line < 0 || static_cast<DWORD>(m_channel) >= m_live->m_nChannels ||
        static_cast<DWORD>(m_time) >= m_live->m_nTimePoints || static_cast<DWORD>(plane) >= m_live->m_nPlanes ||
        static_cast<DWORD>(line) >= m_live->m_nLines || !m_root[m_channel])
      return nullptr;
    ImageWord* lines = CImageMemoryManager::LineArray(m_root, static_cast<size_t>(m_channel), static_cast<size_t>(m_time),
                                                      static_cast<size_t>(plane));
    // A plane in the swap file is not read from the line table; the null sends Read on to m_line.
    return CImageMemoryManager::SwapFileOf(lines) ? nullptr : reinterpret_cast<const T*>(lines[line]);
  }

  // Lines of the run of every plane, plane after plane, into the cache.
  void GatherRun(int run) {
    // Marked invalid first, so that a throwing resize cannot leave a changed cache passing for the
    // old run.
    m_cachedRun = -1;
    const int first = run * m_runLines, count = std::min(m_runLines, m_lines - first);
    const size_t bytes = sizeof(T) * static_cast<size_t>(m_samples);
    m_cache.resize(static_cast<size_t>(m_planes) * count * m_samples);
    for (int z = 0; z < m_planes; ++z)
      for (int y = 0; y < count; ++y) {
        const void* p = m_line.Get(m_channel, m_time, z, first + y, false);
        if (!p) continue;
        std::memcpy(&m_cache[(static_cast<size_t>(z) * count + y) * m_samples], p, bytes);
      }
    m_line.Release();
    m_cachedRun = run;
  }

  // The span's whole blocks of columns of every plane, each block
  // transposed into the cache plane after plane, line after line.
  void Gather(int span) {
    constexpr int B = ProjectionDepth<T>::kBlock;
    m_cachedSpan = -1;
    const int first = span * m_spanBlocks;
    const int blocks = std::min(m_spanBlocks, m_samples / B - first);
    const size_t perBlock = static_cast<size_t>(m_planes) * m_lines * B;
    m_cache.resize(perBlock * static_cast<size_t>(blocks));
    for (int z = 0; z < m_planes; ++z)
      for (int y = 0; y < m_lines; ++y) {
        const T* p = static_cast<const T*>(m_line.Get(m_channel, m_time, z, y, false));
        if (!p) continue;
        T* at = &m_cache[(static_cast<size_t>(z) * m_lines + y) * B];
        // One mapped line serves all blocks of the span; perBlock leads to the same plane and line
        // in the next block.
        for (int b = 0; b < blocks; ++b) std::memcpy(at + b * perBlock, p + (first + b) * B, sizeof(T) * B);
      }
    m_line.Release();
    m_cachedSpan = span;
  }

  CImageDataStore* m_source;
  ImageWord* m_root = nullptr;  // while held, with the live geometry
  const CImageGeometry* m_live = nullptr;
  bool m_held = false;
  CKernelLine m_line;
  int m_channel, m_time, m_axis, m_planes, m_lines, m_samples;
  int m_spanBlocks = 0, m_cachedSpan = -1;  // column cache: blocks per gathered span
  int m_runLines = 0, m_cachedRun = -1;  // runs of lines of a swapped stack about Y
  // m_cache holds either runs of lines or spans of columns; m_scan holds the single column last
  // handed out.
  std::vector<T> m_cache, m_scan;
};

// Renders one channel into a strip of the destination plane: 1 done, -1 stopped, 0 without memory
// or a usable plan, -2 for a strip outside the line. Each output line is composited, mirrored,
// brightened, stretched, compressed and written, in that order, because each step works on the
// result of the one before.
template <class T>
int RenderChannel(CImageDataStore* destination, int dt, int dc, int dz, int dx, int width, CImageDataStore* source,
                  int st, int sc, const VoxelSize& voxel, double angle, const CTransparencyParameters& transparency,
                  int axis, const std::vector<int>* lookup, CImageCalculation* job) {
  using D = ProjectionDepth<T>;
  const CImageGeometry g = source->GetGeometry(), gd = destination->GetGeometry();
  const int destinationLines = static_cast<int>(gd.m_nLines), destinationSamples = static_cast<int>(gd.m_nSamples);
  // The write lambda indexes by dx + x without a further check, so the strip has to fit here.
  if (dx < 0 || width < 1 || dx + width > destinationSamples) return -2;
  const ProjectionView v = PlanProjectionView(axis, angle, static_cast<int>(g.m_nPlanes), static_cast<int>(g.m_nLines),
                                              static_cast<int>(g.m_nSamples), voxel, width);
  if (v.slices < 1 || v.scanLength < 1 || v.accumulation < 1) return 0;
  const int K = v.slices, c = v.scanLength, Y = v.accumulation, M = width;
  try {
    ProjectionCompositing<T> k;
    BuildProjectionCompositing(k, transparency, v.distance);
    // Shifts rise or fall steadily with the slice, so their extremes are at the ends. P is the
    // room for samples that land before place 0.
    const int P = std::max({0, -v.shift.front(), -v.shift.back()});
    // Room for the spread of the shifts plus the scaled scan line, or for the view behind P, then
    // 10 more and a tenth. Shifts of -12 to 30, c 512, a step of 65535 and Y 600 give max(42 +
    // 511, 612) + 10 = 622, then 684.
    int size = std::max(std::abs(v.shift.back() - v.shift.front()) + static_cast<int>((static_cast<long long>(c) * v.sliceStep) / 65536),
                        P + Y) + 10;
    size += size / 10;
    std::vector<int> accumulation(static_cast<size_t>(size)), stretched(static_cast<size_t>(std::max(Y, M))),
        line(static_cast<size_t>(M)), previous(static_cast<size_t>(M));
    std::vector<T> scan(static_cast<size_t>(c));
    const bool fast = !g_plainLoops.load(std::memory_order_relaxed);
    const ScanPlacement placement = fast ? PlaceScanSamples(c, v.sliceStep) : ScanPlacement{};
    // About Y the slices of neighbouring output lines are neighbouring
    // lines of a plane: the fast form reads them together.
    const int group = fast && axis == kRotateAboutY ? kGroupLines : 1;
    std::vector<T> fastLines(fast ? static_cast<size_t>(size) * group : 0);
    ScanReader<T> reader(source, sc, st, axis, g);
    CKernelLine out(destination);
    std::vector<bool> written(static_cast<size_t>(destinationLines), false);
    int linesWritten = 0;  // the job's progress item
    // A destination line the swap file cannot give is left unwritten.
    auto write = [&](int y, const std::vector<int>& samples) {
      if (y < 0 || y >= destinationLines) return;
      T* p = static_cast<T*>(out.Get(dc, dt, dz, y, true));
      if (!p) return;
      // Touches just the strip, so the other half of a side-by-side pair stays as it is.
      for (int x = 0; x < M; ++x) p[dx + x] = static_cast<T>(samples[static_cast<size_t>(x)]);
      out.Release();
      if (!written[static_cast<size_t>(y)]) ++linesWritten;
      written[static_cast<size_t>(y)] = true;
    };
    if (job) {
      job->SetCurrentPlane(dz);
      job->SetCurrentChannel(dc);
    }
    const double progress = static_cast<double>(M) * destinationLines / std::max(1, v.outputs);
    int nextLine = 0;  // of the vertical stretch
    unsigned vertical = 0x8000;
    for (int o = 0; o < v.outputs; ++o) {
      if (job) job->m_currentItem = linesWritten;
      // A slice's scan line, mirrored and looked up as the view asks; a line
      // the swap file cannot give leaves the scan line as it was.
      auto scanLine = [&](int output, int slice) -> const T* {
        const T* samples = reader.Read(output, slice);
        if (!samples) return scan.data();
        // The reader's pointer is passed on uncopied and is good until the next read, so it must
        // be composited before another scan line is asked for.
        if (!v.mirrorScan && !lookup) return samples;
        if (v.mirrorScan)
          std::reverse_copy(samples, samples + c, scan.begin());
        else
          std::copy(samples, samples + c, scan.begin());
        // Works on the copy, which leaves the source as it was; the cut keeps the index inside a
        // table of kMaximum + 1 entries.
        if (lookup)
          for (T& s : scan) s = static_cast<T>((*lookup)[static_cast<size_t>(std::min<int>(s, D::kMaximum))]);
        return scan.data();
      };
      if (fast) {
        // The fast form composites a group of output lines slice by slice.
        if (o % group == 0) {
          const int count = std::min(group, v.outputs - o);
          std::fill(fastLines.begin(), fastLines.end(), T(0));
          reader.Hold();
          long long held = 0;  // samples composited under this hold
          for (int i = 0; i < K; ++i) {
            // With transparency the order counts, as later slices cover earlier ones; for the
            // plain maximum it makes no difference.
            const int slice = v.reverseSlices ? K - 1 - i : i;
            // For 32 lines of 1024 samples, 128 slices reach the limit exactly, so the hold is
            // renewed after 129.
            if (held > kHoldSamples) {
              // Others get the store between slices of a large stack.
              reader.Release();
              reader.Hold();
              held = 0;
            }
            held += static_cast<long long>(count) * c;
            for (int n = 0; n < count; ++n) {
              const T* samples = scanLine(o + n, slice);
              CompositeScanFast(k, fastLines.data() + static_cast<size_t>(n) * size, size, P,
                                v.shift[static_cast<size_t>(slice)], placement, samples, c);
            }
          }
          reader.Release();
        }
        ClampAccumulation(fastLines.data() + static_cast<size_t>(o % group) * size, accumulation.data(), size);
      } else {
        std::fill(accumulation.begin(), accumulation.end(), 0);
        for (int i = 0; i < K; ++i) {
          const int slice = v.reverseSlices ? K - 1 - i : i;
          const T* samples = scanLine(o, slice);
          CompositeScanPlain(k, accumulation.data(), size, P, v.shift[static_cast<size_t>(slice)], v.sliceStep,
                             samples, c);
        }
        reader.Release();
      }
      int* acc = accumulation.data() + P;
      const int available = size - P;
      if (v.mirrorAccumulation) std::reverse(acc, acc + std::min(Y, available));
      // Brightness applies to the composited value, not to the source samples that went into it.
      if (!k.brightness.empty())
        for (int i = 0; i < std::min(Y, available); ++i) acc[i] = k.brightness[static_cast<size_t>(acc[i])];
      const int* line0 = acc;
      if (v.stretch) {
        auto sample = [&](int i) { return i >= 0 && i < available ? acc[i] : 0; };
        int count = 0, read = v.stretchStart;
        unsigned a = 0;
        // At least 1, or the loop that fills a up to 65536 would never end.
        const unsigned step = static_cast<unsigned>(std::max(1, v.stretchStep));
        while (count < Y - 1) {
          const int current = sample(read), next = sample(read + 1);
          int n = 0;
          // n counts the output samples up to the next accumulation sample, and the last of them
          // reaches its value: from 10 to 40 with n = 4 come 10, 20, 30, 40.
          do {
            a += step;
            ++n;
          } while (a < 65536);
          a -= 65536;
          stretched[static_cast<size_t>(count++)] = current;
          if (n > 1) {
            const long long increment = (static_cast<long long>(next - current) << D::kStretchBits) / (n - 1);
            long long value = static_cast<long long>(current) << D::kStretchBits;
            for (int j = 1; j < n && count < Y - 1; ++j) {
              value += increment;
              stretched[static_cast<size_t>(count++)] = static_cast<int>(value >> D::kStretchBits);
            }
          }
          ++read;
        }
        // The loop stops one short, so the last place is filled on its own, without interpolation.
        stretched[static_cast<size_t>(Y - 1)] = sample(read);
        line0 = stretched.data();
      }
      // Accumulation samples that share a place overwrite each other and the last one stays. With
      // a step of 49151, samples 0 to 4 go to places 0, 1, 1, 2, 3. Places not reached stay 0.
      if (v.compress) {
        std::fill(line.begin(), line.end(), 0);
        int position = 0;
        unsigned a = 0x8000;
        for (int i = 0; i < Y && position < M; ++i) {
          line[static_cast<size_t>(position)] = line0[i];
          a += static_cast<unsigned>(v.compressStep);
          position += static_cast<int>(a >> 16);
          a &= 0xFFFF;
        }
      } else {
        for (int x = 0; x < M; ++x) line[static_cast<size_t>(x)] = x < Y ? line0[x] : 0;
      }
      if (axis == kRotateAboutZ && v.verticalStep != 65536) {
        if (o == 0) {
          write(nextLine++, line);
        } else {
          vertical += static_cast<unsigned>(v.verticalStep);
          // m is the number of lines this plane brings. For m = 3 the two in between get weights
          // 85 and 170 of 256, then the plane's own line follows; m = 0 writes none.
          const int m = static_cast<int>(vertical >> 16);
          vertical &= 0xFFFF;
          if (m > 0) {
            std::vector<int> between(static_cast<size_t>(M));
            for (int j = 1; j < m; ++j) {
              const int w = j * 256 / m;
              for (int x = 0; x < M; ++x)
                between[static_cast<size_t>(x)] = std::clamp(
                    (previous[static_cast<size_t>(x)] * (256 - w) + line[static_cast<size_t>(x)] * w) >> 8, 0,
                    D::kMaximum);
              write(nextLine++, between);
            }
            write(nextLine++, line);
          }
        }
        // Kept even when no line was written, so the next blend starts from the plane just before
        // it.
        previous = line;
      } else {
        write(o, line);
      }
      if (job) {
        if (job->WaitForStopRequest(0)) return -1;
        job->AddProgress(progress);
        job->NoteNewData(dz, dt);
      }
    }
    // Lines the view did not reach, or that could not be opened earlier, are set to 0 within the
    // strip.
    const std::vector<int> zeros(static_cast<size_t>(M), 0);
    for (int y = 0; y < destinationLines; ++y)
      if (!written[static_cast<size_t>(y)]) write(y, zeros);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

}  // namespace

void UsePlainProjectionLoops(bool plain) { g_plainLoops.store(plain, std::memory_order_relaxed); }
void UseProjectionColumnCache(bool cache) { g_columnCache.store(cache, std::memory_order_relaxed); }

// Opacity per sample value, on a scale where factor + 1 is opaque. With a ramp of 0 one of the
// first two cases applies to each value, so r never divides as 0. Threshold 0.25, ramp 0.5 and
// level 1 in 8-bit give t 31, r 63 and e 127, and value 62 gets 31 * 127 / 63 = 62.
std::vector<int> OpacityRamp(const CTransparencyParameters& p, bool twelveBit, double distance) {
  const int factor = twelveBit ? 2047 : 127, opaque = factor + 1, top = twelveBit ? 4095 : 255;
  std::vector<int> opacity(static_cast<size_t>(top) + 1, 0);
  const int t = static_cast<int>(p.m_threshold * factor), r = static_cast<int>(p.m_ramp * factor),
            e = static_cast<int>(p.m_maximumLevel * factor);
  for (int v = 0; v <= top; ++v) opacity[static_cast<size_t>(v)] = v < t ? 0 : v >= t + r ? e : (v * e - t * e) / r;
  // Adapts the opacity to the distance between slices along the view: 64 of 128 at distance 2
  // becomes (1 - 0.5 * 0.5) * 128 = 96.
  if (std::fabs(distance - 1) > 1e-10) {
    int before = -1, corrected = 0;
    for (int& a : opacity) {
      // Flat parts of the ramp share one value, so pow runs once per change; before keeps the
      // uncorrected value, as a is overwritten.
      if (a != before) {
        before = a;
        const double v = (1 - std::pow(1 - static_cast<double>(a) / opaque, distance)) * opaque + 0.5;
        corrected = std::clamp(static_cast<int>(v), 0, top);
      }
      a = corrected;
    }
  }
  return opacity;
}

std::vector<BYTE> CompositingTable8(const std::vector<int>& opacity, bool keepMaximum) {
  std::vector<BYTE> table(65536);
  for (int s = 0; s < 256; ++s) {
    const int a = opacity[static_cast<size_t>(s)];
    for (int d = 0; d < 256; ++d) {
      // The two products are truncated separately: s 200, d 100 and a 64 give 100 + 100 - 50 =
      // 150. The index order s * 256 + d must match Composite and CompositeScanFast.
      const int v = keepMaximum && d < s ? s : d + (s * a) / 128 - ((a * d) >> 7);
      table[static_cast<size_t>(s) * 256 + static_cast<size_t>(d)] = static_cast<BYTE>(std::clamp(v, 0, 255));
    }
  }
  return table;
}

bool VoxelSize::IsValid() const {
  // The lower bound keeps the voxel ratios from dividing by zero, and a NaN fails both
  // comparisons.
  auto ok = [](double v) { return v >= 1e-20 && v <= 1; };
  return ok(x) && ok(y) && ok(z);
}

ProjectionView PlanProjectionView(int axis, double angle, int planes, int lines, int samples, const VoxelSize& voxel,
                                  int width) {
  ProjectionView v;
  v.width = width;
  if (axis == kRotateAboutZ) {
    v.slices = lines, v.scanLength = samples, v.outputs = planes, v.ratio = voxel.y / voxel.x;
    v.verticalStep = NearestInt(voxel.z / voxel.x * 65536);
  } else if (axis == kRotateAboutY) {
    v.slices = planes, v.scanLength = samples, v.outputs = lines, v.ratio = voxel.z / voxel.x;
  } else if (axis == kRotateAboutX) {
    v.slices = planes, v.scanLength = lines, v.outputs = samples, v.ratio = voxel.z / voxel.x;
  } else {
    return ProjectionView{};
  }
  const double L = v.ratio;
  // fmod keeps the sign, so -30 needs the added turn to become 330. Comparing rounded tenths
  // treats an angle such as 89.97 as the quadrant's edge.
  double Q = std::fmod(angle, 360.0);
  if (Q < 0) Q += 360;
  const int S = static_cast<int>(10 * Q + 0.5);
  v.tenths = S;
  double working = Q;
  bool negate = false;
  // Each quadrant is folded onto 0 to 90 degrees, with flags that undo the folding later: 120
  // becomes 60 with the shear negated and the accumulation mirrored. 90 belongs to the first
  // branch and 270 to the last.
  if (S <= 900) {
    working = Q, v.reverseSlices = true;
  } else if (S <= 1800) {
    working = 180 - Q, negate = true, v.mirrorAccumulation = true;
  } else if (S <= 2699) {
    working = Q - 180, negate = true, v.mirrorScan = true;
  } else {
    working = 360 - Q, v.reverseSlices = true, v.mirrorAccumulation = v.mirrorScan = true;
  }
  const double theta = working * std::numbers::pi / 180;
  // The angle as it appears when slices lie one sample apart: ratio 3 turns 30 degrees into 60.
  // Multiples of 90 bypass tan, which has no finite value at 90.
  const double phi = S % 900 == 0 ? theta : std::atan(L * std::tan(theta));
  v.cosPhi = std::cos(phi);
  const double cosine = L >= 1 ? std::cos(phi) : std::cos(theta);
  const int M = width, c = v.scanLength, K = v.slices;
  // In steep views the slice step alone shortens the scan lines. Otherwise the step is a whole
  // fraction 1 / n and compression does the rest: cosine 0.45 gives n 2, expansion 0.9, a slice
  // step of 32768 and 1000 accumulation samples for a width of 900.
  if (v.cosPhi <= 0.4) {
    v.sliceStep = NearestInt(cosine * 65535), v.accumulation = M, v.expansion = 1, v.compress = false;
  } else {
    const int n = static_cast<int>(1 / cosine);
    v.expansion = cosine * n;
    v.sliceStep = NearestInt(65535.0 / n);
    v.compressStep = NearestInt(v.expansion * 65535);
    v.accumulation = NearestInt(M / v.expansion);
    v.compress = true;
  }
  const double E = v.expansion;
  const double along = L >= 1 ? phi : theta;
  const double centre = (M - c) / 2.0;
  // N centres the shortened scan line in the view; G is the shear from one slice to the next.
  const double N = ((1 - std::cos(along)) * (c - 1) / 2 + centre) / E;
  double G = std::sin(along) / E;
  if (L < 1) G *= L;
  if (negate) G = -G;
  v.shift.resize(static_cast<size_t>(std::max(K, 0)));
  // Before rounding, the shifts are symmetric about the middle slice. Round499 sends halves down
  // on both sides of zero: N 10, G 0.5 and 5 slices give 9, 9, 10, 10, 11.
  for (int k = 0; k < K; ++k) v.shift[static_cast<size_t>(k)] = Round499(N - G * (K - 1) / 2 + k * G);
  // At 90 and 270 degrees both cosines vanish, so the limit of their ratio, 1 / L, is used.
  const double F = S % 1800 == 900 ? 1 / L : std::cos(phi) / std::cos(theta);
  if (L >= 1) {
    v.stretchStep = NearestInt(F * 65535);
    // Begins reading where the kept part lies in the middle: F 1/3 of 600 samples starts at 200.
    v.stretchStart = static_cast<int>(((1 - F) * v.accumulation + 1) / 2);
    v.stretch = !(v.stretchStep == 65535 && v.stretchStart == 0);
  }
  // Comes to 1 for an unrotated view, where OpacityRamp leaves the opacities alone.
  v.distance = ((1 - v.cosPhi) * voxel.x / voxel.z + v.cosPhi) / E;
  return v;
}

int RenderRotatedProjection(CImageDataStore* destination, int dt, int firstDestination, int dz, int dx, int viewWidth,
                            CImageDataStore* source, int st, int firstSource, const VoxelSize& voxel, bool allChannels,
                            double angle, const CTransparencyParameters& transparency, int axis,
                            CChannelLookupTables* tables, CImageCalculation* job) {
  if (!destination || !source || !destination->HasData() || !source->HasData() || !voxel.IsValid()) return -2;
  const CImageGeometry gd = destination->GetGeometry(), gs = source->GetGeometry();
  const int width = viewWidth > 0 ? viewWidth : static_cast<int>(gd.m_nSamples);
  const int count = allChannels ? static_cast<int>(gd.m_nChannels) - firstDestination : 1;
  const bool lookUp = tables && !tables->IsIdentity(-1);
  for (int i = 0; i < count; ++i) {
    const int sc = firstSource + i, dc = firstDestination + i;
    if (sc < 0 || dc < 0 || static_cast<DWORD>(sc) >= gs.m_nChannels || static_cast<DWORD>(dc) >= gd.m_nChannels) return -2;
    const int type = gs.GetChannelDataType(sc);
    // RenderChannel reads and writes with one sample type, so both channels must have it.
    if (type != gd.GetChannelDataType(dc) || (type != kImageType8Bit && type != kImageType12Bit)) return -2;
    std::vector<int> lookup;
    try {
      if (lookUp) {
        if (type == kImageType8Bit) {
          BYTE table[256];
          // A table that cannot be fetched ends in 0, which ViewResult reports as low memory.
          if (!tables->GetTable8(sc, table, 0)) return 0;
          lookup.assign(table, table + 256);
        } else {
          std::vector<WORD> table(4096);
          if (!tables->GetTable16(sc, table.data(), 0)) return 0;
          lookup.assign(table.begin(), table.end());
        }
      }
    } catch (const std::bad_alloc&) {
      return 0;
    }
    const std::vector<int>* map = lookUp ? &lookup : nullptr;
    const int result = type == kImageType8Bit
                           ? RenderChannel<BYTE>(destination, dt, dc, dz, dx, width, source, st, sc, voxel, angle,
                                                 transparency, axis, map, job)
                           : RenderChannel<WORD>(destination, dt, dc, dz, dx, width, source, st, sc, voxel, angle,
                                                 transparency, axis, map, job);
    if (result != 1) return result;
  }
  return 1;
}
