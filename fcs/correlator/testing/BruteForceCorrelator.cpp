/*
 * Computes reference correlation curves by counting photon pairs directly, on two lag grids. Both
 * grids first count pairs at short lags from the photon times, then bin the photons and multiply
 * bin counts at longer lags, doubling the bin width from stage to stage with Coarsen. Photon times
 * must be sorted, because the loops stop at the first photon past a limit and take the last
 * element as the newest.
 */
#include "fcs/correlator/testing/BruteForceCorrelator.h"

#include <algorithm>
#include <cmath>

namespace correlix::testing {
namespace {

// Sum over r < references of x[r] * y[r + lag].
double LagProduct(const std::vector<uint64_t>& x, const std::vector<uint64_t>& y, size_t references, size_t lag) {
  // y must reach index references + lag - 1; the callers choose their reference counts to keep to
  // that.
  long double s = 0;
  for (size_t r = 0; r < references; ++r) s += static_cast<long double>(x[r]) * y[r + lag];
  return static_cast<double>(s);
}

double Sum(const std::vector<uint64_t>& x, size_t from, size_t to) {
  long double s = 0;
  for (size_t r = from; r < to; ++r) s += x[r];
  return static_cast<double>(s);
}

std::vector<uint64_t> Coarsen(const std::vector<uint64_t>& x, size_t bins) {
  std::vector<uint64_t> out(bins);
  // Reads 2 * bins elements of x. Callers halve their group count first, so an odd group at the
  // end drops out: 5 groups become 2.
  for (size_t r = 0; r < bins; ++r) out[r] = x[2 * r] + x[2 * r + 1];
  return out;
}

}  // namespace

std::vector<uint64_t> BruteForceCorrelator::Bin(const std::vector<uint64_t>& times, int64_t offset, uint64_t width,
                                                size_t bins) {
  std::vector<uint64_t> n(bins, 0);
  for (uint64_t t : times) {
    // With offset -1 a photon at tick 0 would land at -1; it is put into bin 0 instead. Photons
    // past the last bin are dropped.
    const int64_t p = std::max<int64_t>(static_cast<int64_t>(t) + offset, 0);
    const uint64_t k = static_cast<uint64_t>(p) / width;
    if (k < bins) ++n[k];
  }
  return n;
}

Curve BruteForceCorrelator::PackedGrid(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, int stages,
                                       double f) {
  const bool cross = !b.empty();
  const std::vector<uint64_t>& target = cross ? b : a;
  Curve c;
  if (a.empty()) return c;
  // Engine positions start at -1; a window of 8192 ticks completes once every
  // channel has a photon beyond its end and margin.
  auto last = [](const std::vector<uint64_t>& t) { return static_cast<int64_t>(t.back()) - 1; };
  int64_t windows = INT64_MAX;
  // Needs the explicit 0, as integer division truncates toward zero: a last position of 5000 would
  // otherwise give one window. 8256 gives 1, 16448 gives 2.
  for (const auto* ch : {&a, &target}) windows = std::min<int64_t>(windows, last(*ch) >= 8256 ? (last(*ch) - 8256) / 8192 + 1 : 0);
  const bool targetBlocked = last(target) > 8192 * windows + 8255;
  // If the target already reaches past the next window, channel a held the windows back and
  // references run to that window's end; otherwise they stop 64 ticks before the target's last
  // photon, leaving room for 16 bins of 4 ticks.
  const int64_t limit = targetBlocked ? 8192 * (windows + 1) : last(target) - 64;
  const auto fine = Bin(target, -1, 4, static_cast<size_t>(last(target) / 4 + 32));
  uint64_t lin[17] = {};
  uint64_t refs = 0;
  int64_t lastRef = -1;
  for (uint64_t t : a) {
    const int64_t p = static_cast<int64_t>(t) - 1;
    if (p + 4 >= limit) break;
    // Lag k counts the k-th bin after the reference's own: position 10 lies in bin 2 and starts at
    // 14 / 4 = 3.
    for (int k = 1; k <= 16; ++k) lin[k] += fine[static_cast<size_t>((p + 4) / 4 + k - 1)];
    ++refs;
    lastRef = p;
  }
  const double time = static_cast<double>(lastRef + 1);
  const double na = static_cast<double>(refs), nb = cross ? static_cast<double>(b.size()) : na;
  // The 0.25 divides out the 4-tick bin, so uncorrelated photons give about 1: 1000 and 2000
  // photons in 1e6 ticks expect 8 pairs a lag, times 0.125.
  const double norm = na > 0 && nb > 0 ? time / (na * nb) * 0.25 : 0;
  for (int k = 1; k <= 16; ++k) {
    c.lagTimes.push_back(k * 4 / f);
    c.values.push_back(norm * static_cast<double>(lin[k]));
  }
  size_t groups = static_cast<size_t>(128 * windows);
  auto x = Bin(a, -1, 8, 8 * groups);
  auto y = cross ? Bin(b, -1, 8, 8 * groups) : x;
  // Two groups would leave 8 * 2 - 16 = 0 references. One window starts with 128 groups and so
  // allows six stages, down to 4 groups.
  for (int s = 0; s < stages && groups >= 3; ++s) {
    const size_t references = 8 * groups - 16;
    const double sa = Sum(x, 0, references), sb = Sum(y, 0, references);
    for (int i = 0; i < 8; ++i) {
      c.lagTimes.push_back((9 + i) * std::ldexp(8.0, s) / f);
      c.values.push_back(sa * sb != 0 ? references * LagProduct(x, y, references, 9 + i) / (sa * sb) : 0.0);
    }
    groups /= 2;
    x = Coarsen(x, 8 * groups);
    y = cross ? Coarsen(y, 8 * groups) : x;
  }
  return c;
}

Curve BruteForceCorrelator::PortableGrid(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b,
                                         uint32_t n, int stages, double f) {
  const bool cross = !b.empty();
  Curve c;
  if (a.empty()) return c;
  std::vector<uint64_t> s(n, 0);
  double time = 0, na = 0, nb = 0;
  if (!cross) {
    const uint64_t last = a.back();
    // Only photons with a full n ticks of data after them are references. For n = 4 and times 1,
    // 3, 10 these are 1 and 3, giving one pair at distance 2.
    for (size_t i = 0; i < a.size() && last - a[i] >= n; ++i) {
      for (size_t j = i + 1; j < a.size() && a[j] - a[i] < n; ++j) ++s[a[j] - a[i]];
      time = static_cast<double>(a[i]);
      na += 1;
    }
    nb = na;
  } else {
    const uint64_t lastB = b.back();
    for (uint64_t t : a) {
      if (t + n > lastB) break;
      // Starts strictly after t, so photons on the same tick are not counted and s[0] stays 0,
      // unlike in the auto case.
      for (auto it = std::upper_bound(b.begin(), b.end(), t); it != b.end() && *it - t < n; ++it) ++s[*it - t];
    }
    time = static_cast<double>(std::max(a.back(), b.back()));
    na = static_cast<double>(a.size());
    nb = static_cast<double>(b.size());
  }
  const double norm = na > 0 && nb > 0 ? time / (na * nb) : 0;
  for (uint32_t d = 0; d < n; ++d) {
    c.lagTimes.push_back((d + 1) / f);
    c.values.push_back(norm * static_cast<double>(s[d]));
  }
  // Bin k holds (k N, (k + 1) N]; the bin of the newest photon is still open.
  auto complete = [n](const std::vector<uint64_t>& t) { return static_cast<size_t>((t.back() - 1) / n); };
  size_t blocks = (cross ? std::min(complete(a), complete(b)) : complete(a)) / 4;
  auto x = Bin(a, -1, n, 4 * blocks);
  auto y = cross ? Bin(b, -1, n, 4 * blocks) : x;
  std::vector<double> multi;
  std::vector<double> multiLags;
  for (int st = 0; st < stages && blocks >= 2; ++st) {
    const size_t k = blocks - 1;
    // Sums skip the first four bins while the products use references from bin 0; both cover 4 * k
    // bins.
    const double sa = Sum(x, 4, 4 * blocks), sb = Sum(y, 4, 4 * blocks);
    // Later stages leave out lags 1 and 2, which equal lags 2 and 4 of the stage before. For n =
    // 100 the lags run 100 to 400, then 600 and 800.
    for (int lag = st == 0 ? 1 : 3; lag <= 4; ++lag) {
      multiLags.push_back(lag * std::ldexp(static_cast<double>(n), st) / f);
      multi.push_back(sa * sb != 0 ? 4.0 * k / (sa * sb) * LagProduct(x, y, 4 * k, lag) : 0.0);
    }
    blocks /= 2;
    x = Coarsen(x, 4 * blocks);
    y = cross ? Coarsen(y, 4 * blocks) : x;
  }
  // The first multiple-tau channel takes the place of the last linear one.
  c.lagTimes.pop_back();
  // Both points sit at a lag of n ticks. With fewer than 8 full bins no stage runs, and the curve
  // ends at n - 1 ticks.
  c.values.pop_back();
  c.lagTimes.insert(c.lagTimes.end(), multiLags.begin(), multiLags.end());
  c.values.insert(c.values.end(), multi.begin(), multi.end());
  return c;
}

}  // namespace correlix::testing
