/*
 * Works out which stretch of time a point-scan diagram shows and the scroll bar that matches it.
 * IsFollowingNewest answers the question that RebuildRange and ModeRange take as `following`, and
 * the start of the resulting window is what ScrollBarFor expects. No state is kept between calls;
 * everything comes from the abscissa passed in, where fillLevel counts the time points received.
 */
#include "dataserver/views/analysis/PointScanAbscissa.h"

#include <algorithm>

namespace {

constexpr int kScrollUnits = 10000;

// The first time point whose time satisfies `pass`, or the count.
template <class Pass>
int FirstTimePoint(const PointScanAbscissa& a, Pass pass) {
  const int n = static_cast<int>(a.times.size());
  for (int i = 0; i < n; ++i)
    if (pass(a.times[static_cast<size_t>(i)])) return i;
  return n;
}

}  // namespace

double PointScanAbscissa::Time(int i) const {
  if (times.empty()) return 0.0;
  // With five times, index -1 gives the first and 9 the last, so window arithmetic that runs over
  // an end still yields a known time.
  return times[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(times.size()) - 1))];
}

int PointScanAbscissa::WindowLines() const {
  const int s = samplesPerLine > 0 ? samplesPerLine : 1;
  // Rounds up: 1000 samples at 300 per line need 4 lines. The minimum of 2 applies when the
  // samples fit on one line.
  return std::max(2, (Window() + s - 1) / s);
}

bool IsFollowingNewest(const PointScanAbscissa& a, double lastTime, double shownMaximum) {
  switch (a.mode) {
    case kAbscissaTimeRange:
      // Half a window of slack: at width 10 and last time 60, a window ending at 55 or later
      // counts as following.
      return lastTime - a.Width() / 2 <= shownMaximum;
    case kAbscissaSampleCount: {
      const int lines = a.WindowLines(), c = a.fillLevel;
      return lines < c && a.Time(c - lines / 2 - 1) <= shownMaximum;
    }
    default:
      return lastTime - 0.001 <= shownMaximum;
  }
}

AbscissaRange RebuildRange(const PointScanAbscissa& a, bool following, const AbscissaRange* old) {
  const int c = a.fillLevel;
  // Without data the axis still gets a range of non-zero length.
  if (c < 1) return {0.0, 1.0};
  AbscissaRange r{a.Time(0), a.Time(c - 1)};
  if (a.mode == kAbscissaTimeRange) {
    const double w = a.Width();
    if (following) {
      // Data shorter than the window stays at the left: with w = 10, data from 0 to 4 shows 0 to
      // 10, while data from 0 to 25 shows 15 to 25.
      if (r.start >= r.end - w)
        r.end = r.start + w;
      else
        r.start = r.end - w;
    } else if (old) {
      if (old->end > r.end) {
        // The data shrank: the window ends with it.
        r.start = r.end - w;
        if (r.start < 0) r = {0.0, w};
      } else {
        // The end is computed from the present width, so only the start of the old window is kept.
        r = {old->start, old->start + w};
      }
    } else {
      r = {0.0, w};
    }
  } else if (a.mode == kAbscissaSampleCount) {
    const int lines = a.WindowLines();
    if (lines < c) {
      if (following) {
        // With c = 100 and 10 lines the window runs from Time(89) to Time(99), ten line intervals.
        if (c - 1 >= lines) r.start = a.Time(c - lines - 1);
      } else {
        r = old ? *old : AbscissaRange{0.0, a.Time(lines)};
      }
    }
  }
  return r;
}

AbscissaRange ModeRange(const PointScanAbscissa& a, bool following, const AbscissaRange& old) {
  const int c = a.fillLevel;
  const double first = c < 1 ? 0.0 : a.Time(0);
  double end = c < 1 ? 1.0 : a.Time(c - 1);
  double start = first;
  if (a.mode == kAbscissaTimeRange) {
    const double w = a.Width();
    start = end - w;
    if (!following) {
      if (old.end > end) {
        start = end - w;
        if (start < 0) start = 0, end = w;
      } else {
        start = old.start, end = old.start + w;
      }
    } else if (end - w <= first) {
      start = first, end = first + w;
    }
  } else if (a.mode == kAbscissaSampleCount) {
    const long long s = std::max(1, a.samplesPerLine), n = a.Window(), total = s * c;
    const int lines = a.WindowLines();
    if (n < total) {
      if (following) {
        start = c - 1 >= lines ? a.Time(c - lines - 1) : first;
      } else {
        // The slack of 0.001 finds the line the old window started on despite rounding.
        const int i = FirstTimePoint(a, [&](double t) { return t > old.start - 0.001; });
        const int perLine = static_cast<int>(n / s);
        if (n + i * s < total) {
          start = a.Time(i), end = a.Time(i + perLine);
        } else if (total - 1 >= n) {
          start = a.Time(c - perLine - 1), end = a.Time(c - 1);
        }
      }
    }
  }
  return {start, end};
}

AbscissaScrollBar ScrollBarFor(const PointScanAbscissa& a, double shownMinimum) {
  AbscissaScrollBar bar;
  const int c = a.fillLevel;
  if (a.mode == kAbscissaTimeRange) {
    const double w = a.Width();
    const double total = c > 0 && !a.times.empty() ? a.Time(c - 1) - a.Time(0) : 0.0;
    if (total > w) {
      bar.shown = true, bar.maximum = kScrollUnits;
      // A window of 10 s in a scan of 40 s gives a page of 2500 out of 10000.
      bar.page = static_cast<int>(w * kScrollUnits / total);
      bar.position = static_cast<int>(shownMinimum * kScrollUnits / total);
    }
  } else if (a.mode == kAbscissaSampleCount) {
    const long long s = std::max(1, a.samplesPerLine), n = a.Window(), total = s * c;
    if (n < total) {
      bar.shown = true;
      const long long first = FirstTimePoint(a, [&](double t) { return t >= shownMinimum; }) * s;
      // Up to 10000 samples the bar counts samples directly; above that, values are scaled, so
      // 10000 of 40000 samples give a page of 2500. The products are formed in long long, where an
      // int could overflow.
      if (total <= kScrollUnits) {
        bar.maximum = static_cast<int>(total), bar.page = static_cast<int>(n), bar.position = static_cast<int>(first);
      } else {
        bar.maximum = kScrollUnits;
        bar.page = static_cast<int>(n * kScrollUnits / total);
        bar.position = static_cast<int>(first * kScrollUnits / total);
      }
    }
  }
  return bar;
}
