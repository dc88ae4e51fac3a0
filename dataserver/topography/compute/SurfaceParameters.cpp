/*
 * Turns a height map or a profile into roughness figures and lays them out as rows of text.
 * ComputeMapParameters opens the map once; ScanMap splits its rows into bands, each with its own
 * BandScan, and merges them into a histogram, block ranges and a developed area. FinishStatistics
 * works from that merged scan alone and does not go back to the pixels. Level 0 means "no height"
 * throughout and is kept out of the figures. The table builders size the table first, then
 * compute, then format row by row, and give up at the first failure.
 */
#include "dataserver/topography/compute/SurfaceParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/TopographyParameters.h"

namespace {
enum Field { kNameField = 1, kValueField = 2, kUnitField = 3, kFieldCount = 5 };

// One display unit. A value in SI units is multiplied by `factor` for display, but the thresholds
// are compared with the unscaled value and must fall from entry to entry.
struct Scale {
  const char* unit;
  double factor;
  double thresholds[6];  // decimals 0..5 above each (HUGE_VAL: unused); below them the fine unit
};

// coarse unit with six thresholds, fine unit with four (else four decimals)
BOOL FormatWithUnits(CSafeString& text, CSafeString& unit, double value, const Scale& coarse, const Scale& fine) {
  static const char* const kFormats[] = {" %.0lf ", " %.1lf ", " %.2lf ", " %.3lf ", " %.4lf ", " %.5lf "};
  // The index of the first threshold exceeded is the number of decimals. As a length, 0.0025 m
  // passes 0.1 and 0.01, exceeds 1e-3 at index 2 and prints as 2.50 mm.
  for (int i = 0; i < 6; ++i)
    if (value > coarse.thresholds[i])
      return text.Format(kFormats[i], value * coarse.factor) && unit.Assign(coarse.unit) ? TRUE : FALSE;
  // Reached by small, zero and negative values; a value that exceeds none of the fine thresholds
  // keeps four decimals, so 0 prints as 0.0000 in the fine unit.
  int decimals = 4;
  // Fine scales list four thresholds and leave the other two entries zero, so the loop stops at
  // four.
  for (int i = 0; i < 4; ++i)
    if (value > fine.thresholds[i]) {
      decimals = i;
      break;
    }
  return text.Format(kFormats[decimals], value * fine.factor) && unit.Assign(fine.unit) ? TRUE : FALSE;
}

// A single line has no extent in y, so dy becomes 1. Volumes then come out as areas and areas as
// lengths, which is why the areal table picks its formatters by the line count. `lh` is the height
// of one level.
void LineAndCellSizes(CImageDataStore* map, int lines, double& dx, double& dy, double& lh) {
  dx = map->GetVoxelSizeX();
  dy = lines == 1 ? 1.0 : map->GetVoxelSizeY();
  lh = map->GetIntensityFactor(0) / kHeightTopLevel;
}

BOOL SetRow(CTextTable& table, int row, const char* name, const char* value, const char* unit) {
  return table.SetAt(row, kNameField, name) && table.SetAt(row, kValueField, value) &&
                 table.SetAt(row, kUnitField, unit)
             ? TRUE
             : FALSE;
}

BOOL SetNumberRow(CTextTable& table, int row, const char* name, const char* format, double value, const char* unit) {
  CSafeString text;
  if (!text.Format(format, value)) return FALSE;
  return SetRow(table, row, name, text, unit);
}

// "RSa", "WSa" or "PSa" from the variant letter and the rest of the name.
CSafeString Named(char variant, const char* rest) {
  CSafeString name;
  name.Format("%c%s", variant, rest);
  return name;
}
}  // namespace

// C2 B5 is the UTF-8 micro sign. A hex escape swallows hex digits that follow it; the "m" is not
// one, so the literal needs no split here.
BOOL FormatVolume(CSafeString& text, CSafeString& unit, double value) {
  return FormatWithUnits(text, unit, value, {"mm^3", 1e9, {1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11}},
                         {"\xC2\xB5m^3", 1e18, {1e-15, 1e-16, 1e-17, 1e-18}});
}
BOOL FormatArea(CSafeString& text, CSafeString& unit, double value) {
  return FormatWithUnits(text, unit, value, {"mm^2", 1e6, {1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8}},
                         {"\xC2\xB5m^2", 1e12, {1e-9, 1e-10, 1e-11, 1e-12}});
}
// HUGE_VAL is exceeded by no finite value, so lengths of 1e-5 m and less go to the fine unit: 5e-6
// m prints as 5 with no decimals.
BOOL FormatLength(CSafeString& text, CSafeString& unit, double value) {
  return FormatWithUnits(text, unit, value, {"mm", 1e3, {0.1, 0.01, 1e-3, 1e-4, 1e-5, HUGE_VAL}},
                         {"\xC2\xB5m", 1e6, {1e-6, 1e-7, 1e-8, 1e-9}});
}

namespace {
// What the parameters need of a map, from one pass over its rows: the
// level histogram, the level range of each block of the fifths and the
// developed area of the cells with four valid pixels.
struct MapScan {
  std::vector<double> histogram;  // kLevels entries
  double largestRange = 0, rangeSum = 0;
  // Counts only blocks with at least one valid pixel; it is the divisor of the mean block range.
  int blocks = 0;
  double area = 0;
  long long cells = 0;
};

// Levels are masked with 0xFFF before they index a histogram, so this size covers each possible
// index.
constexpr int kLevels = 4096;

// The edge lengths of a level difference -4096..4095 (index + 4096).
struct EdgeLengths {
  // Two tables, because the horizontal and vertical pixel sizes may differ.
  std::vector<double> x, y;
};

// What one band of rows adds to a scan.
struct BandScan {
  std::vector<DWORD> counts;  // four interleaved counters per level
  // A low of kLevels together with a high of 0 marks a block in which this band has seen no valid
  // pixel.
  std::vector<short> low, high;  // per block (block row by block column); high 0: no valid pixel
  double area = 0;
  long long cells = 0;
  // Set only at the very end of ScanBand, so a band that ran out of memory is noticed by ScanMap.
  bool ok = false;
};

// Rows y0..y1-1: their histogram and the level ranges of their parts of
// the blocks when `statistics`, and with `lengths` the cells whose top row
// lies in the band.
void ScanBand(const CHeightMapLines& rows, int y0, int y1, bool statistics, const EdgeLengths* lengths,
              BandScan& out) {
  const int lines = rows.Lines(), samples = rows.Samples();
  // Block sides are a fifth of the map rounded down, at least 1, so a remainder makes an extra
  // narrow block: 512 samples give blocks of 102 and a sixth one only 2 wide.
  const int bl = std::max(1, static_cast<int>(0.2 * lines)), bs = std::max(1, static_cast<int>(0.2 * samples));
  const int blockColumns = (samples + bs - 1) / bs, blockRows = (lines + bl - 1) / bl;
  // horizontal edge lengths of the rows above and below the cells, vertical ones between them
  std::vector<double> top, bottom, vertical;
  try {
    if (statistics) {
      out.counts.assign(4 * static_cast<size_t>(kLevels), 0);
      // signed, so that the loops vectorise
      out.low.assign(static_cast<size_t>(blockRows) * blockColumns, short(kLevels));
      out.high.assign(static_cast<size_t>(blockRows) * blockColumns, short(0));
    }
    if (lengths)
      for (auto* edges : {&top, &bottom, &vertical}) edges->resize(static_cast<size_t>(samples));
  } catch (const std::bad_alloc&) {
    return;
  }
  // The pointers are moved to the middle of the tables so that a level difference indexes them
  // directly, negative ones included: lx[-5] is entry 4091. Masked levels differ by at most 4095,
  // which stays inside the 8192 entries.
  const double* __restrict lx = lengths ? lengths->x.data() + 4096 : nullptr;
  const double* __restrict ly = lengths ? lengths->y.data() + 4096 : nullptr;
  const bool cellsWanted = lengths && lines > 1;
  // Fills `top` for the first row of the band; from then on each row inherits it from the row
  // before through the swap at the end of the loop.
  if (cellsWanted) {
    const WORD* row = rows.Row(y0);
    for (int x = 0; x + 1 < samples; ++x) top[x] = lx[(row[x] & 0xFFF) - (row[x + 1] & 0xFFF)];
  }
  for (int y = y0; y < y1; ++y) {
    const WORD* __restrict row = rows.Row(y);
    if (statistics) {
      // four counters per level: equal neighbours do not wait for each other's increment
      DWORD* __restrict c = out.counts.data();
      int x = 0;
      for (; x + 4 <= samples; x += 4)
        ++c[(row[x] & 0xFFF) * 4], ++c[(row[x + 1] & 0xFFF) * 4 + 1], ++c[(row[x + 2] & 0xFFF) * 4 + 2],
            ++c[(row[x + 3] & 0xFFF) * 4 + 3];
      // The remaining zero to three samples go to the first counter, which is harmless because the
      // four are added up in the merge.
      for (; x < samples; ++x) ++c[(row[x] & 0xFFF) * 4];
      // A block row may be split between two bands. Each band therefore keeps ranges for the whole
      // block grid, and ScanMap joins the parts.
      short* low = &out.low[static_cast<size_t>(y / bl) * blockColumns];
      short* high = &out.high[static_cast<size_t>(y / bl) * blockColumns];
      for (int b = 0; b < blockColumns; ++b) {
        const int x0 = b * bs, x1 = std::min(samples, x0 + bs);
        short lo = low[b], hi = high[b];
        for (int i = x0; i < x1; ++i) {
          const short v = static_cast<short>(row[i] & 0xFFF);
          // A pixel without height is replaced by kLevels for the minimum, so it cannot pull the
          // low to 0; for the maximum its 0 has no effect.
          lo = std::min(lo, v ? v : short(kLevels)), hi = std::max(hi, v);
        }
        low[b] = lo, high[b] = hi;
      }
    }
    // Only the last row of the map has no cells below it. The last row of a band reads the first
    // row of the next one, so cells on a band border are counted exactly once.
    if (!cellsWanted || y + 1 == lines) continue;
    // The cells between this row and the next: each edge length is looked
    // up once (a row's horizontal edges are the next cell row's top), then
    // the cells are summed, without a test per cell when no pixel of the
    // two rows lacks a height.
    const WORD* __restrict lower = rows.Row(y + 1);
    // Fetched again for each row, since the swap below exchanges the buffers behind `top` and
    // `bottom`.
    const double* __restrict t = top.data();
    double* __restrict b = bottom.data();
    double* __restrict v = vertical.data();
    unsigned holes = 0;
    for (int x = 0; x + 1 < samples; ++x) {
      const int l = lower[x] & 0xFFF;
      b[x] = lx[l - (lower[x + 1] & 0xFFF)];
      v[x] = ly[(row[x] & 0xFFF) - l];
    }
    // A row has one more vertical edge than it has cells; the loop above stops before it.
    v[samples - 1] = ly[(row[samples - 1] & 0xFFF) - (lower[samples - 1] & 0xFFF)];
    for (int x = 0; x < samples; ++x) holes |= (row[x] == 0) | (lower[x] == 0);
    double sum = 0;
    if (!holes) {
#pragma omp simd reduction(+ : sum)
      // A cell's area is its mean vertical edge times its mean horizontal edge. The two halvings
      // are left out here and made up by the division by 4 after the row: a flat cell with edges
      // of 1 gives (1 + 1) * (1 + 1) / 4 = 1.
      for (int x = 0; x < samples - 1; ++x) sum += (v[x] + v[x + 1]) * (t[x] + b[x]);
      out.cells += samples - 1;
    } else {
      long long cells = 0;
      for (int x = 0; x + 1 < samples; ++x) {
        // Bitwise operators evaluate all four tests without branching. One missing corner drops
        // the whole cell from both the area and the cell count.
        const int valid = (row[x] != 0) & (row[x + 1] != 0) & (lower[x] != 0) & (lower[x + 1] != 0);
        sum += valid ? (v[x] + v[x + 1]) * (t[x] + b[x]) : 0.0;
        cells += valid;
      }
      out.cells += cells;
    }
    out.area += sum / 4;
    // The lower edges of this cell row are the upper edges of the next; swapping the vectors
    // exchanges the buffers without copying.
    top.swap(bottom);
  }
  out.ok = true;
}

// The whole map, in bands of rows on a few threads when it is large.
BOOL ScanMap(const CHeightMapLines& rows, bool statistics, const EdgeLengths* lengths, MapScan& out) {
  const int lines = rows.Lines(), samples = rows.Samples();
  const long long pixels = static_cast<long long>(lines) * samples;
  const int count = BandCount(pixels, lines);
  std::vector<BandScan> bands;
  try {
    bands.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Each band writes only its own entry of `bands`, so the bands need no lock among themselves.
  ForEachBand(count, lines, [&](int band, int y0, int y1) { ScanBand(rows, y0, y1, statistics, lengths, bands[band]); });
  for (const BandScan& band : bands) {
    // A failure here may leave `out` partly summed; the caller then discards the scan.
    if (!band.ok) return FALSE;
    out.area += band.area, out.cells += band.cells;
  }
  if (statistics) {
    std::vector<double>& h = out.histogram;
    h.assign(kLevels, 0.0);
    for (const BandScan& band : bands) {
      const DWORD* c = band.counts.data();
      // The first counter is converted before the addition, so the sum is formed in double and
      // cannot wrap around as a DWORD.
      for (int k = 0; k < kLevels; ++k) h[k] += double(c[4 * k]) + c[4 * k + 1] + c[4 * k + 2] + c[4 * k + 3];
    }
    // The block grid depends on the map size and not on the band, so index b means the same block
    // in all bands.
    const BandScan& first = bands[0];
    for (size_t b = 0; b < first.low.size(); ++b) {
      int lo = first.low[b], hi = first.high[b];
      for (const BandScan& band : bands) lo = std::min<int>(lo, band.low[b]), hi = std::max<int>(hi, band.high[b]);
      if (hi == 0) continue;  // no valid pixel
      out.largestRange = std::max(out.largestRange, double(hi - lo)), out.rangeSum += hi - lo, ++out.blocks;
    }
  }
  return TRUE;
}

// The statistics from the histogram and the block ranges of a scan.
BOOL FinishStatistics(const MapScan& scan, int lines, int samples, double dx, double dy, double lh, int cutLevel,
                      HeightStatistics& s) {
  const std::vector<double>& h = scan.histogram;
  const int n = static_cast<int>(h.size());
  // The cut level counts from 1: 101 cuts at level 100, while 0 and negative values cut at level
  // 0.
  const int c = cutLevel > 0 ? cutLevel - 1 : 0;
  s.z = c * lh;
  double N = 0;
  // Starts at 1 to leave out the pixels without height.
  for (int k = 1; k < n; ++k) N += h[k];
  if (N == 0 || n < 2) return FALSE;  // no valid pixel: nothing to judge

  double V = 0, M = 0, above = 0;
  // V is the empty space below the cut and M the material above it, in pixel-levels. Each pixel's
  // surface is taken half a level below its level, with the half rounded down per level. With c =
  // 10, three pixels at level 8 add 2 * 3 + 1 = 7 to V, and three at level 13 add 3 * 3 - 1 = 8 to
  // M.
  for (int k = 1; k <= std::min(c, n - 1); ++k) V += (c - k) * h[k] + std::floor(h[k] / 2);
  for (int k = c + 1; k < n; ++k) M += (k - c) * h[k] - std::floor(h[k] / 2), above += h[k];
  s.Vv = V * dx * dy * lh, s.Vm = M * dx * dy * lh;
  s.Au = above * dx * dy, s.mr = above / N;
  // At least one level above 0 is occupied at this point, so both searches end on an occupied
  // level.
  int kmin = 1, kmax = n - 1;
  while (kmin < n - 1 && h[kmin] == 0) ++kmin;
  while (kmax > 1 && h[kmax] == 0) --kmax;
  const double valid = double(lines) * samples - h[0];
  if (c < kmin) {
    s.mrz = 1;
  } else {
    // The denominator is all material above the lowest occupied level. Two pixels at 5 and two at
    // 9 with c = 7 give V = 5 and M = 3, so it is 4 * 2 + 3 - 5 = 6 and the ratio is 0.5. A cut
    // below the lowest level has all material above it, hence the 1.
    const double denominator = valid * (c - kmin) + M - V;
    s.mrz = denominator > 0 ? M / denominator : 0;
  }
  if (kmax < c) {
    s.vrz = 1;
  } else {
    // The counterpart for the empty space below the highest occupied level; in the same example 5
    // - 3 + 4 * 2 = 10, again a ratio of 0.5.
    const double denominator = V - M + valid * (kmax - c);
    s.vrz = denominator > 0 ? V / denominator : 0;
  }
  double sum = 0;
  for (int k = 1; k < n; ++k) sum += k * h[k];
  const double m = sum / N;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  // A second pass, because the moments are taken about the mean, which must be known first.
  for (int k = 1; k < n; ++k) {
    if (!h[k]) continue;
    const double d = m - k;
    a1 += std::fabs(d) * h[k], a2 += d * d * h[k], a3 += d * d * d * h[k], a4 += d * d * d * d * h[k];
  }
  // Still in levels. Ssk and Sku are pure ratios, so they use it unscaled, while the lengths are
  // multiplied by `lh`.
  const double sq = std::sqrt(a2 / N);
  s.mean = m * lh, s.St = (kmax - kmin) * lh, s.Sp = (kmax - m) * lh, s.Sv = (m - kmin) * lh;
  s.Sa = a1 / N * lh, s.Sq = sq * lh;
  s.Ssk = a3 / (N * sq * sq * sq);
  s.Sku = a4 / (N * sq * sq * sq * sq);
  s.Smax = scan.largestRange * lh;
  s.Sz = scan.blocks ? scan.rangeSum / scan.blocks * lh : 0;
  return TRUE;
}

// The statistics (when `s`) and the developed area (when `ratio` and
// `area`) of channel `channel`, both from one pass over the map.
BOOL ComputeMapParameters(CImageDataStore* map, int channel, int cutLevel, HeightStatistics* s, double* ratio,
                          double* area) {
  // Results are cleared before any check, so a failed call leaves no old figures behind. `ratio`
  // and `area` are given together or not at all.
  if (s) *s = HeightStatistics{};
  if (area) *ratio = *area = 0;
  int lines = 0, samples = 0;
  GetMapSize(map, lines, samples);
  if (lines < 1 || samples < 1) return FALSE;
  double dx, dy, lh;
  LineAndCellSizes(map, lines, dx, dy, lh);
  // The negated comparisons here and in the next check also reject NaN, which a plain "less than"
  // would let through.
  if (s && !(lh >= 1e-20)) return FALSE;
  if (area && (channel != 0 || !(dx >= 1e-10) || !(dy >= 1e-10) || !(lh >= 1e-10))) return FALSE;
  CHeightMapLines rows;
  if (!rows.Open(map, FALSE, kImageType12Bit, channel)) return FALSE;
  EdgeLengths lengths;
  if (area) {
    try {
      lengths.x.resize(8192), lengths.y.resize(8192);
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    // Each possible level difference gets its edge length once, so the scan needs no square roots.
    // With dx = 4 and a height difference of 3 the edge is 5.
    for (int d = -4096; d < 4096; ++d) {
      lengths.x[d + 4096] = std::sqrt(dx * dx + (d * lh) * (d * lh));
      lengths.y[d + 4096] = lines == 1 ? 0.0 : std::sqrt(dy * dy + (d * lh) * (d * lh));
    }
  }
  MapScan scan;
  if (!ScanMap(rows, s != nullptr, area ? &lengths : nullptr, scan)) return FALSE;
  // The remaining work needs only the scan, so the rows are given up before it.
  rows.Release();
  if (s && !FinishStatistics(scan, lines, samples, dx, dy, lh, cutLevel, *s)) return FALSE;
  // The ratio compares with the projected area of the counted cells alone, so holes do not lower
  // it: 100 cells of size 1 x 1 with a developed area of 105 give 0.05.
  if (area) {
    *area = scan.area;
    *ratio = scan.cells ? scan.area / (scan.cells * dx * dy) - 1 : 0;
  }
  return TRUE;
}
}  // namespace

BOOL ComputeHeightStatistics(CImageDataStore* map, int channel, int cutLevel, HeightStatistics& s) {
  return ComputeMapParameters(map, channel, cutLevel, &s, nullptr, nullptr);
}

BOOL ComputeDevelopedArea(CImageDataStore* map, int channel, double& ratio, double& area) {
  return ComputeMapParameters(map, channel, 0, nullptr, &ratio, &area);
}

void ComputeProfileStatistics(const double* v, int count, double limit, ProfileStatistics& s) {
  s = ProfileStatistics{};
  // NaN fails both comparisons and is left out as well.
  auto counts = [&](double value) { return value > 0 && value < limit; };
  double sum = 0, high = -HUGE_VAL, low = HUGE_VAL;
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (counts(v[i])) sum += v[i], ++n, high = std::max(high, v[i]), low = std::min(low, v[i]);
  if (!n) return;
  const double mean = sum / n;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  for (int i = 0; i < count; ++i) {
    if (!counts(v[i])) continue;
    const double d = mean - v[i];
    a1 += std::fabs(d), a2 += d * d, a3 += d * d * d, a4 += d * d * d * d;
  }
  s.mean = mean, s.Rt = high - low, s.Rp = high - mean, s.Rv = mean - low;
  s.Ra = a1 / n, s.Rq = std::sqrt(a2 / n);
  s.Rsk = a3 / (n * s.Rq * s.Rq * s.Rq);
  s.Rku = a4 / (n * s.Rq * s.Rq * s.Rq * s.Rq);
  // A section is a tenth of the profile rounded down, at least one value. With 25 values it is 2
  // long, so there can be more than ten sections.
  const int L = std::max(1, static_cast<int>(0.1 * count));
  double largest = 0, ranges = 0;
  int sections = 0;
  for (int start = 0; start < count - 1; start += L) {
    const int end = std::min(start + L, count - 1);
    double hi = -HUGE_VAL, lo = HUGE_VAL;
    for (int i = start; i < end; ++i)
      if (counts(v[i])) hi = std::max(hi, v[i]), lo = std::min(lo, v[i]);
    // The infinities are still in place when no value of the section counted; such a section must
    // not enter the mean.
    if (hi < lo) continue;
    largest = std::max(largest, hi - lo), ranges += hi - lo, ++sections;
  }
  s.Rmax = largest;
  s.Rz = sections ? ranges / sections : 0;
}

char ParameterNameVariant(const TopographyParameters* p) {
  if (!p || p->filter != kTopographyFilterFft) return 'P';
  return p->fftHighpass ? 'R' : 'W';
}

BOOL BuildArealParameterTable(CTextTable& table, CImageDataStore* map, int cutLevel, BOOL showHeights,
                              BOOL showMaterial, BOOL showSettings, BOOL showValid, double validFraction,
                              const TopographyParameters* p) {
  // Heights take rows 0 to 11 and material 9 rows from row 14, with two blank rows between them;
  // alone, material starts at row 0. With neither, one row remains.
  int rows = showHeights && showMaterial ? 23 : showHeights ? 12 : showMaterial ? 9 : 1;
  const int material = showHeights ? 14 : 0;
  const int settings = rows;
  int validRow = -1;
  if (p) {
    // Four settings rows preceded by a blank one. With both blocks and the settings, the valid
    // share lands in row 28 of 29; without the settings, in row 24 of 25.
    if (showSettings) rows += 5;
    // without the settings a blank row stands before the valid share
    if (showValid) validRow = showSettings ? rows : rows + 1, rows = validRow + 1;
  }
  if (!table.Clear() || !table.Resize(rows, kFieldCount)) return FALSE;
  HeightStatistics s;
  double ratio = 0, area = 0;
  // Statistics and developed area come from a single pass over the map. On failure the table keeps
  // its new size but has no text.
  if (!ComputeMapParameters(map, 0, cutLevel, &s, &ratio, &area)) return FALSE;
  int lines = 0, samples = 0;
  GetMapSize(map, lines, samples);
  const bool oneLine = lines == 1;
  const char v = ParameterNameVariant(p);
  const char* const um = "\xC2\xB5m";
  if (showHeights) {
    // Rows 5 and 9 are left out on purpose as blank separators, so the row numbers must stay
    // explicit.
    const struct {
      int row;
      const char* name;
      double value;
      const char* unit;
    } heights[] = {{0, "Sc", s.mean * 1e6, um}, {1, "Sa", s.Sa * 1e6, um},   {2, "Sq", s.Sq * 1e6, um},
                   {3, "Ssk", s.Ssk, ""},        {4, "Sku", s.Sku, ""},       {6, "Sp", s.Sp * 1e6, um},
                   {7, "Sv", s.Sv * 1e6, um},    {8, "St", s.St * 1e6, um},   {10, "Sz", s.Sz * 1e6, um},
                   {11, "Smax", s.Smax * 1e6, um}};
    for (const auto& r : heights)
      if (!SetNumberRow(table, r.row, Named(v, r.name), " %.3lf ", r.value, r.unit)) return FALSE;
  }
  if (showMaterial) {
    const int o = material;
    CSafeString text, unit;
    // `text` and `unit` are shared by the calls and overwritten each time; SetRow receives them
    // only after formatting has succeeded.
    auto formatted = [&](int row, const char* name, BOOL (*format)(CSafeString&, CSafeString&, double), double value) {
      return format(text, unit, value) && SetRow(table, row, name, text, unit);
    };
    if (!SetNumberRow(table, o, "Z", " %.1lf ", s.z * 1e6, um)) return FALSE;
    if (!formatted(o + 1, "Vm(z)", oneLine ? FormatArea : FormatVolume, s.Vm)) return FALSE;
    if (!formatted(o + 2, "Vv(z)", oneLine ? FormatArea : FormatVolume, s.Vv)) return FALSE;
    if (!SetNumberRow(table, o + 3, Named(v, "Smr(z)"), " %.3lf ", s.mrz * 100, "%")) return FALSE;
    if (!SetNumberRow(table, o + 4, Named(v, "Svr(z)"), " %.3lf ", s.vrz * 100, "%")) return FALSE;
    if (!formatted(o + 5, "Au", oneLine ? FormatLength : FormatArea, s.Au)) return FALSE;
    if (!SetNumberRow(table, o + 6, Named(v, "Smr"), " %.3lf ", s.mr * 100, "%")) return FALSE;
    if (!SetNumberRow(table, o + 7, Named(v, "Sdr"), " %.3lf ", ratio * 100, "%")) return FALSE;
    if (!formatted(o + 8, Named(v, "Sda"), oneLine ? FormatLength : FormatArea, area)) return FALSE;
  }
  if (p && showSettings) {
    const int t = settings;
    // When several flags are set, the first in this order decides the text; with none set it is
    // the plain maximum.
    const char* mode = p->modeFirstMaximum ? "First maximum"
                       : p->modeLastMaximum ? "Last maximum"
                       : p->modeFirst       ? "First"
                       : p->modeLast        ? "Last"
                       : p->modeCenter      ? "Center"
                                            : "Maximum";
    CSafeString text;
    if (!SetRow(table, t + 1, "Mode ", mode, "")) return FALSE;
    if (!text.Format(" %.0lf-%.0lf ", p->thresholdLow * p->intensityScale + 1,
                     p->thresholdHigh * p->intensityScale + 1) ||
        !SetRow(table, t + 2, "Threshold ", text, ""))
      return FALSE;
    if (p->filter == kTopographyFilterMedian) {
      text.Assign("Median");
    } else if (p->filter == kTopographyFilterGauss) {
      const LONG i = p->gaussSizeIndex;
      // The index is checked before the kernel lookup; anything outside 0..8 prints as size 1.
      if (!text.Format("Gauss %ld", static_cast<long>(i >= 0 && i <= 8 ? GaussKernelSize(i) : 1))) return FALSE;
    } else {
      text.Assign(p->filter == kTopographyFilterFft ? "FFT" : "None");
    }
    if (!SetRow(table, t + 3, "Filter ", text, "")) return FALSE;
    const char* unit = "";
    // Guards the division below: with almost no curvature only the shape's name is shown, without
    // a radius or unit.
    const bool curved = std::fabs(p->curvature) > 1e-10;
    if (p->fitType == 2 || p->fitType == 3) {
      const char* shape = p->fitType == 2 ? "Cylinder" : "Sphere";
      if (curved) {
        // The sign of the curvature is dropped, and 1000 converts the radius from metres: a
        // curvature of 2 prints as R = 500.000 mm.
        if (!text.Format("%s R = %.3lf ", shape, 1000 / std::fabs(p->curvature))) return FALSE;
        unit = "mm";
      } else {
        text.Assign(shape);
      }
    } else {
      text.Assign(p->fitType == 1 ? "Plane" : "None");
    }
    if (!SetRow(table, t + 4, "Fit ", text, unit)) return FALSE;
  }
  if (validRow >= 0 && !SetNumberRow(table, validRow, "Valid ", "%.1lf", validFraction * 100, "%")) return FALSE;
  return TRUE;
}

BOOL BuildProfileParameterTable(CTextTable& table, const double* values, int count,
                                const TopographyParameters* p, double limit) {
  if (!table.Clear() || !table.Resize(12, kFieldCount)) return FALSE;
  ProfileStatistics s;
  // Reports no failure: a profile in which no value counts gives a table of zeros.
  ComputeProfileStatistics(values, count, limit, s);
  const char v = ParameterNameVariant(p);
  const char* const um = "\xC2\xB5m";
  // The variant letter completes the names, so "a" becomes "Ra" for a high-pass FFT. Rows 5 and 9
  // stay blank, as in the areal table.
  const struct {
    int row;
    const char* name;
    double value;
    const char* unit;
  } rows[] = {{0, "c", s.mean * 1e6, um}, {1, "a", s.Ra * 1e6, um}, {2, "q", s.Rq * 1e6, um},
              {3, "sk", s.Rsk, ""},       {4, "ku", s.Rku, ""},     {6, "p", s.Rp * 1e6, um},
              {7, "v", s.Rv * 1e6, um},   {8, "t", s.Rt * 1e6, um}, {10, "z", s.Rz * 1e6, um},
              {11, "max", s.Rmax * 1e6, um}};
  for (const auto& r : rows)
    if (!SetNumberRow(table, r.row, Named(v, r.name), " %.3lf ", r.value, r.unit)) return FALSE;
  return TRUE;
}
