#include "dataserver/topography/compute/SurfaceParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/TopographyParameters.h"

namespace {
enum Field { kNameField = 1, kValueField = 2, kUnitField = 3, kFieldCount = 5 };

struct Scale {
  const char* unit;
  double factor;
  double thresholds[6];  // decimals 0..5 above each (HUGE_VAL: unused); below them the fine unit
};

// coarse unit with six thresholds, fine unit with four (else four decimals)
BOOL FormatWithUnits(CSafeString& text, CSafeString& unit, double value, const Scale& coarse, const Scale& fine) {
  static const char* const kFormats[] = {" %.0lf ", " %.1lf ", " %.2lf ", " %.3lf ", " %.4lf ", " %.5lf "};
  for (int i = 0; i < 6; ++i)
    if (value > coarse.thresholds[i])
      return text.Format(kFormats[i], value * coarse.factor) && unit.Assign(coarse.unit) ? TRUE : FALSE;
  int decimals = 4;
  for (int i = 0; i < 4; ++i)
    if (value > fine.thresholds[i]) {
      decimals = i;
      break;
    }
  return text.Format(kFormats[decimals], value * fine.factor) && unit.Assign(fine.unit) ? TRUE : FALSE;
}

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

BOOL FormatVolume(CSafeString& text, CSafeString& unit, double value) {
  return FormatWithUnits(text, unit, value, {"mm^3", 1e9, {1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11}},
                         {"\xC2\xB5m^3", 1e18, {1e-15, 1e-16, 1e-17, 1e-18}});
}
BOOL FormatArea(CSafeString& text, CSafeString& unit, double value) {
  return FormatWithUnits(text, unit, value, {"mm^2", 1e6, {1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8}},
                         {"\xC2\xB5m^2", 1e12, {1e-9, 1e-10, 1e-11, 1e-12}});
}
BOOL FormatLength(CSafeString& text, CSafeString& unit, double value) {
  return FormatWithUnits(text, unit, value, {"mm", 1e3, {0.1, 0.01, 1e-3, 1e-4, 1e-5, HUGE_VAL}},
                         {"\xC2\xB5m", 1e6, {1e-6, 1e-7, 1e-8, 1e-9}});
}

BOOL ComputeHeightStatistics(CImageDataStore* map, int channel, int cutLevel, HeightStatistics& s) {
  s = HeightStatistics{};
  int lines = 0, samples = 0;
  GetMapSize(map, lines, samples);
  if (lines < 1 || samples < 1) return FALSE;
  double dx, dy, lh;
  LineAndCellSizes(map, lines, dx, dy, lh);
  if (!(lh >= 1e-20)) return FALSE;
  DWORD* histogram = nullptr;
  int n = 0;
  if (!ComputeRegionHistogram(&histogram, &n, map, channel, 0, 0, 0, 0, 0, lines - 1, 0, samples - 1, TRUE))
    return FALSE;
  std::vector<double> h(histogram, histogram + n);
  std::free(histogram);
  const int c = cutLevel > 0 ? cutLevel - 1 : 0;
  s.z = c * lh;
  double N = 0;
  for (int k = 1; k < n; ++k) N += h[k];
  if (N == 0 || n < 2) return FALSE;  // no valid pixel: nothing to judge

  double V = 0, M = 0, above = 0;
  for (int k = 1; k <= std::min(c, n - 1); ++k) V += (c - k) * h[k] + std::floor(h[k] / 2);
  for (int k = c + 1; k < n; ++k) M += (k - c) * h[k] - std::floor(h[k] / 2), above += h[k];
  s.Vv = V * dx * dy * lh, s.Vm = M * dx * dy * lh;
  s.Au = above * dx * dy, s.mr = above / N;
  int kmin = 1, kmax = n - 1;
  while (kmin < n - 1 && h[kmin] == 0) ++kmin;
  while (kmax > 1 && h[kmax] == 0) --kmax;
  const double valid = double(lines) * samples - h[0];
  if (c < kmin) {
    s.mrz = 1;
  } else {
    const double denominator = valid * (c - kmin) + M - V;
    s.mrz = denominator > 0 ? M / denominator : 0;
  }
  if (kmax < c) {
    s.vrz = 1;
  } else {
    const double denominator = V - M + valid * (kmax - c);
    s.vrz = denominator > 0 ? V / denominator : 0;
  }
  double sum = 0;
  for (int k = 1; k < n; ++k) sum += k * h[k];
  const double m = sum / N;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  for (int k = 1; k < n; ++k) {
    if (!h[k]) continue;
    const double d = m - k;
    a1 += std::fabs(d) * h[k], a2 += d * d * h[k], a3 += d * d * d * h[k], a4 += d * d * d * d * h[k];
  }
  const double sq = std::sqrt(a2 / N);
  s.mean = m * lh, s.St = (kmax - kmin) * lh, s.Sp = (kmax - m) * lh, s.Sv = (m - kmin) * lh;
  s.Sa = a1 / N * lh, s.Sq = sq * lh;
  s.Ssk = a3 / (N * sq * sq * sq);
  s.Sku = a4 / (N * sq * sq * sq * sq);

  CHeightMapLines rows;
  if (!rows.Open(map, FALSE)) return FALSE;
  const int bl = std::max(1, static_cast<int>(0.2 * lines)), bs = std::max(1, static_cast<int>(0.2 * samples));
  double largest = 0, ranges = 0;
  int blocks = 0;
  for (int by = 0; by < lines; by += bl)
    for (int bx = 0; bx < samples; bx += bs) {
      int low = 0x10000, high = -1;
      for (int y = by; y < std::min(by + bl, lines); ++y)
        for (int x = bx; x < std::min(bx + bs, samples); ++x)
          if (const int v = rows.Row(y)[x]) low = std::min(low, v), high = std::max(high, v);
      if (high < 0) continue;
      largest = std::max(largest, double(high - low)), ranges += high - low, ++blocks;
    }
  s.Smax = largest * lh;
  s.Sz = blocks ? ranges / blocks * lh : 0;
  return TRUE;
}

BOOL ComputeDevelopedArea(CImageDataStore* map, int channel, double& ratio, double& area) {
  ratio = area = 0;
  if (channel != 0) return FALSE;
  CHeightMapLines rows;
  if (!rows.Open(map, FALSE)) return FALSE;
  const int lines = rows.Lines(), samples = rows.Samples();
  double dx, dy, lh;
  LineAndCellSizes(map, lines, dx, dy, lh);
  if (!(dx >= 1e-10) || !(dy >= 1e-10) || !(lh >= 1e-10)) return FALSE;
  std::vector<double> lx(8192), ly(8192);
  for (int d = -4096; d < 4096; ++d) {
    lx[d + 4096] = std::sqrt(dx * dx + (d * lh) * (d * lh));
    ly[d + 4096] = lines == 1 ? 0.0 : std::sqrt(dy * dy + (d * lh) * (d * lh));
  }
  // Each edge length is looked up once: the vertical edges of a row pair and
  // the horizontal edges of each row (a row's are the next cell row's top).
  std::vector<double> across(static_cast<size_t>(samples)), top(static_cast<size_t>(samples)),
      bottom(static_cast<size_t>(samples));
  auto horizontal = [&](const WORD* row, std::vector<double>& out) {
    for (int x = 0; x + 1 < samples; ++x) out[x] = lx[(row[x] & 0xFFF) - (row[x + 1] & 0xFFF) + 4096];
  };
  double sum = 0;
  long long cells = 0;
  if (lines > 1) horizontal(rows.Row(0), top);
  for (int y = 0; y + 1 < lines; ++y) {
    const WORD *upper = rows.Row(y), *lower = rows.Row(y + 1);
    horizontal(lower, bottom);
    for (int x = 0; x < samples; ++x) across[x] = ly[(upper[x] & 0xFFF) - (lower[x] & 0xFFF) + 4096];
    // Two chains of additions, even and odd cells, without branches.
    auto cell = [&](int x, double& chain) {
      const int valid = (upper[x] != 0) & (upper[x + 1] != 0) & (lower[x] != 0) & (lower[x + 1] != 0);
      chain += valid * ((across[x] + across[x + 1]) * (top[x] + bottom[x]));
      cells += valid;
    };
    double even = 0, odd = 0;
    int x = 0;
    for (; x + 2 < samples; x += 2) cell(x, even), cell(x + 1, odd);
    if (x + 1 < samples) cell(x, even);
    sum += (even + odd) / 4;
    top.swap(bottom);
  }
  area = sum;
  ratio = cells ? area / (cells * dx * dy) - 1 : 0;
  return TRUE;
}

void ComputeProfileStatistics(const double* v, int count, double limit, ProfileStatistics& s) {
  s = ProfileStatistics{};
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
  const int L = std::max(1, static_cast<int>(0.1 * count));
  double largest = 0, ranges = 0;
  int sections = 0;
  for (int start = 0; start < count - 1; start += L) {
    const int end = std::min(start + L, count - 1);
    double hi = -HUGE_VAL, lo = HUGE_VAL;
    for (int i = start; i < end; ++i)
      if (counts(v[i])) hi = std::max(hi, v[i]), lo = std::min(lo, v[i]);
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
  int rows = showHeights && showMaterial ? 23 : showHeights ? 12 : showMaterial ? 9 : 1;
  const int material = showHeights ? 14 : 0;
  const int settings = rows;
  int validRow = -1;
  if (p) {
    if (showSettings) rows += 5;
    // without the settings a blank row stands before the valid share
    if (showValid) validRow = showSettings ? rows : rows + 1, rows = validRow + 1;
  }
  if (!table.Clear() || !table.Resize(rows, kFieldCount)) return FALSE;
  HeightStatistics s;
  double ratio = 0, area = 0;
  if (!ComputeHeightStatistics(map, 0, cutLevel, s) || !ComputeDevelopedArea(map, 0, ratio, area)) return FALSE;
  int lines = 0, samples = 0;
  GetMapSize(map, lines, samples);
  const bool oneLine = lines == 1;
  const char v = ParameterNameVariant(p);
  const char* const um = "\xC2\xB5m";
  if (showHeights) {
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
      if (!text.Format("Gauss %ld", static_cast<long>(i >= 0 && i <= 8 ? GaussKernelSize(i) : 1))) return FALSE;
    } else {
      text.Assign(p->filter == kTopographyFilterFft ? "FFT" : "None");
    }
    if (!SetRow(table, t + 3, "Filter ", text, "")) return FALSE;
    const char* unit = "";
    const bool curved = std::fabs(p->curvature) > 1e-10;
    if (p->fitType == 2 || p->fitType == 3) {
      const char* shape = p->fitType == 2 ? "Cylinder" : "Sphere";
      if (curved) {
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
  ComputeProfileStatistics(values, count, limit, s);
  const char v = ParameterNameVariant(p);
  const char* const um = "\xC2\xB5m";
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
