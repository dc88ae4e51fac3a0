// yrel_fcs_shown_curves <grab.ppm> <file.fcs> [first | fit | coincidence]: whether a grab
// of an FCS measuring window draws the saved measurement's curves where their
// data put them (with "first" only those of the first entry, channel 1's
// trace and correlation, as a window with that entry current shows them).
// The file's text form gives the first cell's count-rate traces (one a
// channel) and correlation curves; the grab's diagram panes (between black
// lines from the window's left edge, each with a black x axis) are, from the
// top, the count rate over time and the correlation over the logarithm of
// the lag. Each curve is drawn in its own colour (channel 1 (192,192,0),
// channel 2 (0,192,192), the cross correlation (128,128,128)). One linear
// mapping of each diagram, found from the curves' pixels, must put at least
// 97 % of every curve's points on a curve pixel (one pixel apart, inside
// the plot or on its axis lines, which a curve at the scale's lower end is
// drawn over; a curve drawn later may cover it) and at least 20 % on one of
// its own colour.
// With "fit" the grab is of the fit view with the first entry current: its
// upper diagram draws that correlation (192,0,0) and, in green (0,128,0),
// the model of the entry's saved design fit over the fit range, the lower
// one the deviation of the correlation from that model, green too. One
// mapping found from both curves' pixels must put 97 % of the model's
// points on the fit curve, 97 % of the correlation's on a curve (20 % on
// its own colour), and the deviation's own mapping 97 % of the
// deviations on theirs, with zero inside the diagram and the deviations
// on both sides of it. With "coincidence", see CheckCoincidenceView.
// Prints what it found; exit code 0 only when every curve is drawn so.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/PpmPicture.h"

namespace {

using yrel::testing::ReadPpm;

struct Picture : yrel::testing::PpmPicture {
  bool Is(int x, int y, const unsigned char (&c)[3]) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
  }
};

struct Curve {
  std::vector<double> x, y;
};

// The tables of that name in the order the file holds them ("Name = rows
// columns" and a line a row).
std::vector<Curve> ReadTables(const char* path, const std::string& name, size_t wanted) {
  std::ifstream in(path, std::ios::binary);
  std::vector<Curve> tables;
  std::string line;
  while (tables.size() < wanted && std::getline(in, line)) {
    const size_t at = line.find(name + " = ");
    if (at == std::string::npos || line.find_first_not_of('\t') != at) continue;
    int rows = 0, columns = 0;
    std::istringstream head(line.substr(at + name.size() + 3));
    if (!(head >> rows >> columns) || columns != 2) continue;
    Curve curve;
    for (int r = 0; r < rows && std::getline(in, line); ++r) {
      std::istringstream row(line);
      double x = 0, y = 0;
      if (row >> x >> y) curve.x.push_back(x), curve.y.push_back(y);
    }
    tables.push_back(curve);
  }
  return tables;
}

// The "Key = value" lines of the first block that begins with the line
// <name> after the first line holding <after> (values as the file holds
// them, up to the block's end).
std::map<std::string, double> ReadBlock(const char* path, const std::string& after, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, double> values;
  std::string line;
  bool found = after.empty();
  while (std::getline(in, line)) {
    if (!found) {
      found = line.find(after) != std::string::npos;
      continue;
    }
    const size_t at = line.find_first_not_of('\t');
    if (at != std::string::npos && line.compare(at, name.size() + 1, name + " ") == 0) break;
  }
  const size_t depth = line.find_first_not_of('\t');
  while (std::getline(in, line)) {
    const size_t at = line.find_first_not_of('\t');
    if (at == std::string::npos) continue;
    if (at <= depth) break;
    const size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    values[line.substr(at, equals - at)] = std::strtod(line.c_str() + equals + 3, nullptr);
  }
  return values;
}

struct Colour {
  unsigned char c[3];
};

constexpr unsigned char kBlack[3] = {0, 0, 0};
const std::vector<Colour> kColours = {{{192, 192, 0}}, {{0, 192, 192}}, {{128, 128, 128}}};

struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;  // the plot inside the axes
};

// An axis pixel: black, or a curve drawn over the axis.
bool OnAxis(const Picture& p, int x, int y) {
  if (p.Is(x, y, kBlack)) return true;
  for (const Colour& c : kColours)
    if (p.Is(x, y, c.c)) return true;
  // The fit view's curves and its range markers, which cross the x axis.
  return p.Is(x, y, {192, 0, 0}) || p.Is(x, y, {0, 128, 0}) || p.Is(x, y, {0, 0, 255}) || p.Is(x, y, {255, 0, 0});
}

// The run of black pixels of a row from x.
int BlackRun(const Picture& p, int x, int y) {
  int n = 0;
  while (p.Is(x + n, y, kBlack)) ++n;
  return n;
}

// The run of axis pixels of a row from x, from a black one.
int AxisRun(const Picture& p, int x, int y) {
  if (!p.Is(x, y, kBlack)) return 0;
  int n = 0;
  while (OnAxis(p, x + n, y)) ++n;
  return n;
}

// The plot areas of the panes from the top (between black lines from the
// left edge, or between white rows in a picture of the diagrams alone): the x axis is a pane's longest black row run, the y axis the
// black column rising from its left end.
std::vector<Area> FindPlots(const Picture& p) {
  std::vector<int> borders{-1};
  for (int y = 0; y < p.height; ++y)
    if (BlackRun(p, 0, y) >= 200) borders.push_back(y);
  // The diagrams without their panes (a picture pasted from the clipboard)
  // have no borders: they lie apart between white rows.
  if (borders.size() == 1) {
    constexpr unsigned char kWhite[3] = {255, 255, 255};
    for (int y = 0; y < p.height; ++y) {
      int x = 0;
      while (x < p.width && p.Is(x, y, kWhite)) ++x;
      if (x == p.width) borders.push_back(y);
    }
  }
  borders.push_back(p.height);
  std::vector<Area> plots;
  for (size_t b = 0; b + 1 < borders.size(); ++b) {
    int best = 0, axisY = -1, axisX = -1;
    for (int y = borders[b] + 1; y < borders[b + 1]; ++y)
      for (int x = 0; x < p.width; ++x) {
        const int n = AxisRun(p, x, y);
        if (n > best) best = n, axisY = y, axisX = x;
        x += n;
      }
    if (best < 100) continue;
    // A y tick on the axis' row runs left of the y axis: the axis is the
    // tallest column rising near the run's start.
    int top = axisY, left = axisX;
    for (int x = axisX; x < axisX + 12 && x < axisX + best; ++x) {
      int rise = axisY;
      while (rise > borders[b] + 1 && OnAxis(p, x, rise - 1)) --rise;
      if (rise < top) top = rise, left = x;
    }
    best -= left - axisX;
    axisX = left;
    if (axisY - top < 50) continue;
    plots.push_back({axisX + 1, top, axisX + best - 1, axisY - 1});
  }
  return plots;
}

struct Mapping {
  double ax, bx, ay, by;  // pixel = a * value + b
};

struct Score {
  long anyColour = 0, ownColour = 0, points = 0;
};

// Whether a pixel lies in the plot or on its axes: a value at the lower end
// of an axis' scale lies on that axis' line, where its curve is drawn over it.
bool InPlot(const Area& a, int x, int y) { return x >= a.left - 1 && x <= a.right && y >= a.top && y <= a.bottom + 1; }

bool Near(const Picture& p, const Area& a, int x, int y, const unsigned char (&c)[3]) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      if (InPlot(a, u, v) && p.Is(u, v, c)) return true;
    }
  return false;
}

// Curve k is drawn in colour k.
Score Place(const Picture& p, const Area& a, const std::vector<Curve>& curves, const std::vector<Colour>& colours,
            const Mapping& m, const Curve& curve, size_t own) {
  Score s;
  for (size_t i = 0; i < curve.x.size(); ++i) {
    const int x = int(std::lround(m.ax * curve.x[i] + m.bx));
    const int y = int(std::lround(m.ay * curve.y[i] + m.by));
    ++s.points;
    bool any = false;
    for (size_t c = 0; c < curves.size() && !any; ++c) any = Near(p, a, x, y, colours[c].c);
    s.anyColour += any;
    s.ownColour += Near(p, a, x, y, colours[own].c);
  }
  return s;
}

long Hits(const Picture& p, const Area& a, const std::vector<Curve>& curves, const std::vector<Colour>& colours,
          const Mapping& m) {
  long hits = 0;
  for (size_t c = 0; c < curves.size(); ++c) hits += Place(p, a, curves, colours, m, curves[c], c).anyColour;
  return hits;
}

// The mapping: the curves' pixel extents against the data's, then each
// parameter moved while that puts more points on curve pixels.
Mapping Fit(const Picture& p, const Area& a, const std::vector<Curve>& curves, const std::vector<Colour>& colours) {
  int left = a.right, right = a.left, top = a.bottom, bottom = a.top;
  for (int y = a.top; y <= a.bottom + 1; ++y)
    for (int x = a.left - 1; x <= a.right; ++x)
      for (size_t c = 0; c < curves.size(); ++c)
        if (p.Is(x, y, colours[c].c)) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (const Curve& c : curves)
    for (size_t i = 0; i < c.x.size(); ++i)
      x0 = std::min(x0, c.x[i]), x1 = std::max(x1, c.x[i]), y0 = std::min(y0, c.y[i]), y1 = std::max(y1, c.y[i]);
  Mapping m{};
  m.ax = x1 > x0 ? (right - left) / (x1 - x0) : 1;
  m.bx = left - m.ax * x0;
  m.ay = y1 > y0 ? (top - bottom) / (y1 - y0) : 1;
  m.by = bottom - m.ay * y0;
  long best = Hits(p, a, curves, colours, m);
  // A curve that ends in a steep stroke (noise at the short lags) may put
  // its extreme pixels off its ends, and a spike may stretch its height:
  // first a coarse search of x's offset and scale with y's offset, then of
  // y's scale.
  Mapping guess = m;
  for (int shift = -20; shift <= 20; ++shift)
    for (int scale = -10; scale <= 10; ++scale)
      for (int lift = -15; lift <= 15; ++lift) {
        Mapping t = guess;
        t.ax = guess.ax * (1 + scale * 0.01);
        t.bx = guess.bx + shift + (guess.ax - t.ax) * x0;
        t.by = guess.by + lift;
        const long hits = Hits(p, a, curves, colours, t);
        if (hits > best) best = hits, m = t;
      }
  guess = m;
  for (int shift = -10; shift <= 10; ++shift)
    for (int scale = -10; scale <= 10; ++scale) {
      Mapping t = guess;
      t.ay = guess.ay * (1 + scale * 0.02);
      t.by = guess.by + shift + (guess.ay - t.ay) * y0;
      const long hits = Hits(p, a, curves, colours, t);
      if (hits > best) best = hits, m = t;
    }
  for (double step : {2.0, 1.0, 0.5, 0.25}) {
    for (bool better = true; better;) {
      better = false;
      for (int k = 0; k < 4; ++k)
        for (double sign : {-1.0, 1.0}) {
          Mapping t = m;
          // Pixel steps at the data's ends: offsets move both, scales one.
          if (k == 0) t.bx += sign * step;
          if (k == 1) t.ax += sign * step / (x1 - x0), t.bx -= sign * step / (x1 - x0) * x0;
          if (k == 2) t.by += sign * step;
          if (k == 3) t.ay += sign * step / (y1 - y0), t.by -= sign * step / (y1 - y0) * y0;
          const long hits = Hits(p, a, curves, colours, t);
          if (hits > best) best = hits, m = t, better = true;
        }
    }
  }
  return m;
}

// The model of the fit diagram at lag t (seconds) for the design fit's
// values as the file holds them (times and fractions in millionths).
double Model(const std::map<std::string, double>& f, double t) {
  auto v = [&](const char* key) { auto it = f.find(key); return it == f.end() ? 0.0 : it->second; };
  const int n = std::clamp(int(v("FitNumberComponents")), 0, 3);
  const double N = v("FitNumberParticles"), S = v("FitStructureParam");
  double sum = 0;
  for (int j = 1; j <= n; ++j) {
    const std::string k = std::to_string(j);
    const double tau = v(("FitDiffusionTime" + k).c_str()) * 1e-6, share = v(("FitFraction" + k).c_str()) * 1e-6;
    sum += share / ((1 + t / tau) * std::sqrt(1 + t / (S * S * tau)));
  }
  double triplet = 1;
  if (v("UseTriplet") != 0) {
    const double T = v("FitTripletFraction") * 1e-6, tauT = v("FitTripletLifetime") * 1e-6;
    triplet = 1 + T / (1 - T) * std::exp(-t / tauT);
  }
  return 1 + triplet * sum / N;
}

int CheckFitView(const Picture& grab, const char* file) {
  std::vector<Curve> correlations = ReadTables(file, "CorrelationArray", 1);
  const std::map<std::string, double> design = ReadBlock(file, "BEGIN Correlation0 ", "BEGIN DesignFitParameters");
  if (correlations.size() != 1 || design.count("FitNumberParticles") == 0 || design.count("SkipStart") == 0) {
    std::printf("%s: no first correlation with its design fit\n", file);
    return 2;
  }
  const Curve& g = correlations[0];
  const int n = int(g.x.size());
  const int start = int(design.at("SkipStart"));
  int end = int(design.at("SkipEnd"));
  if (end <= start) end = n - end;  // counted from the end
  end = std::min(end, n - 1);
  // Every point of the range, as the view draws them: the mapping's first
  // guess sets the data's extent against the drawn pixels', and with the
  // range's ends left out a largest deviation at its noisy first lags made
  // the guess too steep, from which the search found a wrong mapping.
  Curve measured, model, deviation;
  for (int i = 0; i < n; ++i) {
    if (!(g.x[i] > 0)) continue;
    measured.x.push_back(std::log10(g.x[i])), measured.y.push_back(g.y[i]);
    if (i < start || i > end) continue;
    const double at = Model(design, g.x[i] * 1e-5);  // the file keeps lags in 10 µs
    model.x.push_back(std::log10(g.x[i])), model.y.push_back(at);
    deviation.x.push_back(std::log10(g.x[i])), deviation.y.push_back(g.y[i] - at);
  }
  if (model.x.size() < 10) {
    std::printf("the design fit's range %d to %d holds %zu points\n", start, end, model.x.size());
    return 2;
  }
  const std::vector<Area> plots = FindPlots(grab);
  if (plots.size() < 2) {
    std::printf("the grab shows %zu diagrams, not the fit and its deviation\n", plots.size());
    return 1;
  }
  bool drawn = true;
  const std::vector<Colour> red{{{192, 0, 0}}}, green{{{0, 128, 0}}};
  // One mapping for both curves: the fit curve, drawn over the correlation,
  // covers most of it.
  const std::vector<Curve> both{measured, model};
  const std::vector<Colour> colours{red[0], green[0]};
  const Mapping m = Fit(grab, plots[0], both, colours);
  std::printf("fit diagram %d,%d to %d,%d: x = %.4g v + %.4g, y = %.4g v + %.4g\n", plots[0].left, plots[0].top,
              plots[0].right, plots[0].bottom, m.ax, m.bx, m.ay, m.by);
  const Score c = Place(grab, plots[0], both, colours, m, measured, 0);
  const Score f = Place(grab, plots[0], both, colours, m, model, 1);
  std::printf("  correlation: %ld points, %ld on a curve, %ld on its own colour\n  fit curve: %ld points of the "
              "model, %ld on it\n", c.points, c.anyColour, c.ownColour, f.points, f.ownColour);
  if (!(m.ay < 0) || c.anyColour * 100 < c.points * 97 || c.ownColour * 100 < c.points * 20 ||
      f.ownColour * 100 < f.points * 97)
    drawn = false, std::printf("  the fit curve is not drawn where the model puts it\n");
  const Area& a = plots[1];
  const Mapping d = Fit(grab, a, {deviation}, green);
  const Score s = Place(grab, a, {deviation}, green, d, deviation, 0);
  const double zero = d.by;
  size_t above = 0;
  for (double y : deviation.y) above += y > 0;
  std::printf("deviation diagram %d,%d to %d,%d: y = %.4g v + %.4g; %ld points, %ld on it, %zu of %zu above 0\n",
              a.left, a.top, a.right, a.bottom, d.ay, d.by, s.points, s.ownColour, above, deviation.y.size());
  if (!(d.ay < 0) || s.ownColour * 100 < s.points * 97 || zero < a.top || zero > a.bottom ||
      above * 5 < deviation.y.size() || above * 5 > deviation.y.size() * 4)
    drawn = false, std::printf("  the deviations are not drawn around zero where the data put them\n");
  return drawn ? 0 : 1;
}

// The coincidence picture's colour of palette entry j: black, then from
// blue through green and yellow to red at 3 sqrt(j / 256).
Colour PaletteColour(int j) {
  if (j <= 0) return {{0, 0, 0}};
  static const double stops[4][3] = {{0, 64, 255}, {0, 255, 0}, {250, 240, 0}, {255, 0, 0}};
  const double at = 3 * std::sqrt(j / 256.0);
  const int i = std::min(int(at), 2);
  Colour c{};
  for (int k = 0; k < 3; ++k) c.c[k] = (unsigned char)((i + 1 - at) * stops[i][k] + (at - i) * stops[i + 1][k]);
  return c;
}

// With "coincidence" the grab is of the coincidence view with the first
// entry current: the frequency picture of the first cell's two count-rate
// traces, built from the file's traces as the view builds it (bins of the
// rates between their least and largest, up to 256 a side, each bin's
// palette colour by its count against the largest), stretched into the
// square the picture fills. Every bin that holds samples must show its
// colour where it lies in the square, and nearly every coloured pixel of
// the square must lie on such a bin.
int CheckCoincidenceView(const Picture& grab, const char* file) {
  const std::vector<Curve> rates = ReadTables(file, "CountRateArray", 2);
  if (rates.size() != 2) {
    std::printf("%s: not the two count-rate traces\n", file);
    return 2;
  }
  const size_t n = std::min(rates[0].x.size(), rates[1].x.size());
  if (n < 100) {
    std::printf("%s: %zu samples, too few for a picture\n", file, n);
    return 2;
  }
  double low[2], high[2];
  int bins[2];
  const double dt = (rates[0].x[n - 1] - rates[0].x[0]) / double(n - 1), quantum = 1 / (2e7 * dt);
  for (int c = 0; c < 2; ++c) {
    low[c] = *std::min_element(rates[c].y.begin(), rates[c].y.begin() + long(n));
    high[c] = *std::max_element(rates[c].y.begin(), rates[c].y.begin() + long(n));
    const double steps = (high[c] - low[c]) / quantum;
    bins[c] = std::max(2, steps >= 256 ? 256 : int(steps - 1e-10));
  }
  std::vector<int> count(size_t(bins[0]) * size_t(bins[1]), 0);
  for (size_t i = 0; i < n; ++i) {
    int at[2];
    for (int c = 0; c < 2; ++c) {
      const double range = high[c] - low[c], scale = range < 1e-10 ? 0 : bins[c] / range;
      at[c] = std::min(int((rates[c].y[i] - low[c]) * scale), bins[c] - 1);
    }
    ++count[size_t(at[1]) * size_t(bins[0]) + size_t(at[0])];
  }
  const int most = std::max(1, *std::max_element(count.begin(), count.end()));
  auto colourOf = [&](int bx, int by) {
    if (bx < 0 || by < 0 || bx >= bins[0] || by >= bins[1]) return Colour{{0, 0, 0}};
    return PaletteColour(count[size_t(by) * size_t(bins[0]) + size_t(bx)] * 255 / most);
  };
  // The square: the rows whose longest run of palette colours is the
  // picture's width (ticks and labels lie apart, in white; the panes'
  // black borders run from the grab's edge).
  std::vector<Colour> palette;
  for (int j = 0; j < 256; ++j) palette.push_back(PaletteColour(j));
  auto inPalette = [&](int x, int y) {
    for (const Colour& c : palette)
      if (grab.Is(x, y, c.c)) return true;
    return false;
  };
  std::vector<std::pair<int, int>> runs(size_t(grab.height), {0, 0});
  int widest = 0;
  for (int y = 0; y < grab.height; ++y)
    for (int x = 0; x < grab.width;) {
      int e = x;
      while (e < grab.width && inPalette(e, y)) ++e;
      if (x == 0 || e == grab.width) {
        x = e + 1;
        continue;
      }
      if (e - x > runs[size_t(y)].second - runs[size_t(y)].first) runs[size_t(y)] = {x, e};
      widest = std::max(widest, e - x);
      x = e + 1;
    }
  std::vector<int> lefts, rights, rows;
  for (int y = 0; y < grab.height; ++y)
    if (runs[size_t(y)].second - runs[size_t(y)].first >= widest * 9 / 10 && widest >= 100) {
      lefts.push_back(runs[size_t(y)].first), rights.push_back(runs[size_t(y)].second - 1), rows.push_back(y);
    }
  if (rows.size() < 100) {
    std::printf("the grab shows no square picture (widest run %d)\n", widest);
    return 1;
  }
  std::sort(lefts.begin(), lefts.end());
  std::sort(rights.begin(), rights.end());
  const int left = lefts[lefts.size() / 2], right = rights[rights.size() / 2];
  const int top = rows.front(), bottom = rows.back();
  const int side = right - left + 1, tall = bottom - top + 1;
  // Bin of a pixel, the lowest rates at the bottom left; a pixel may show
  // a neighbour's colour where the stretch rounds.
  auto binX = [&](int x) { return (x - left) * bins[0] / side; };
  auto binY = [&](int y) { return bins[1] - 1 - (y - top) * bins[1] / tall; };
  auto shows = [&](int x, int y, const Colour& c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (grab.Is(x + dx, y + dy, c.c)) return true;
    return false;
  };
  long filled = 0, filledShown = 0, coloured = 0, colouredOnBins = 0;
  for (int by = 0; by < bins[1]; ++by)
    for (int bx = 0; bx < bins[0]; ++bx) {
      if (!count[size_t(by) * size_t(bins[0]) + size_t(bx)]) continue;
      ++filled;
      const int x = left + int((bx + 0.5) * side / bins[0]), y = top + int((bins[1] - 1 - by + 0.5) * tall / bins[1]);
      filledShown += shows(x, y, colourOf(bx, by));
    }
  for (int y = top + 1; y < bottom; ++y)
    for (int x = left + 1; x < right; ++x) {
      if (grab.Is(x, y, kBlack) || !inPalette(x, y)) continue;
      ++coloured;
      bool on = false;
      for (int dy = -1; dy <= 1 && !on; ++dy)
        for (int dx = -1; dx <= 1 && !on; ++dx) {
          const Colour want = colourOf(binX(x) + dx, binY(y) + dy);
          on = want.c[0] || want.c[1] || want.c[2] ? grab.Is(x, y, want.c) : false;
        }
      colouredOnBins += on;
    }
  std::printf("coincidence picture %d,%d to %d,%d: %d x %d bins, largest count %d; %ld bins with samples, %ld shown "
              "in their colour; %ld coloured pixels, %ld on such a bin\n",
              left, top, right, bottom, bins[0], bins[1], most, filled, filledShown, coloured, colouredOnBins);
  const bool drawn = filled > 0 && filledShown * 100 >= filled * 97 && coloured > 0 &&
                     colouredOnBins * 100 >= coloured * 97 && std::abs(side - tall) <= 2;
  if (!drawn) std::printf("  the picture is not the frequency of the two traces' rates\n");
  return drawn ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[3] : "";
  if (argc != 3 && !(argc == 4 && (mode == "first" || mode == "fit" || mode == "coincidence"))) {
    std::fprintf(stderr, "usage: %s <grab.ppm> <file.fcs> [first | fit | coincidence]\n", argv[0]);
    return 2;
  }
  Picture grab;
  if (!ReadPpm(argv[1], grab)) {
    std::printf("%s: not a colour grab\n", argv[1]);
    return 2;
  }
  if (mode == "fit") return CheckFitView(grab, argv[2]);
  if (mode == "coincidence") return CheckCoincidenceView(grab, argv[2]);
  std::vector<Curve> rates = ReadTables(argv[2], "CountRateArray", 2);
  std::vector<Curve> correlations = ReadTables(argv[2], "CorrelationArray", 3);
  for (Curve& c : correlations) {
    Curve positive;
    for (size_t i = 0; i < c.x.size(); ++i)
      if (c.x[i] > 0) positive.x.push_back(std::log10(c.x[i])), positive.y.push_back(c.y[i]);
    c = positive;
  }
  if (rates.size() != 2 || correlations.size() != 3) {
    std::printf("%s: not the two count-rate traces and three correlations\n", argv[2]);
    return 2;
  }
  if (argc == 4) rates.resize(1), correlations.resize(1);
  const std::vector<Area> plots = FindPlots(grab);
  if (plots.size() < 2) {
    std::printf("the grab shows %zu diagrams, not the count rate and the correlation\n", plots.size());
    return 1;
  }
  bool drawn = true;
  const char* names[2] = {"count rate", "correlation"};
  const std::vector<Curve>* data[2] = {&rates, &correlations};
  for (int d = 0; d < 2; ++d) {
    const Area& a = plots[size_t(d)];
    const Mapping m = Fit(grab, a, *data[d], kColours);
    std::printf("%s diagram %d,%d to %d,%d: x = %.4g v + %.4g, y = %.4g v + %.4g\n", names[d], a.left, a.top,
                a.right, a.bottom, m.ax, m.bx, m.ay, m.by);
    if (!(m.ay < 0)) drawn = false, std::printf("  the values do not rise upwards\n");
    for (size_t c = 0; c < data[d]->size(); ++c) {
      const Score s = Place(grab, a, *data[d], kColours, m, (*data[d])[c], c);
      const bool ok = s.points > 0 && s.anyColour * 100 >= s.points * 97 && s.ownColour * 100 >= s.points * 20;
      std::printf("  curve %zu: %ld points, %ld on a curve, %ld on its own colour%s\n", c + 1, s.points,
                  s.anyColour, s.ownColour, ok ? "" : ": not drawn where its data put it");
      drawn = drawn && ok;
    }
  }
  return drawn ? 0 : 1;
}
