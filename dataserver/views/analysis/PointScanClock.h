#pragma once
// The time of each sample of a point scan. Sample k lies in line k / S
// (S samples per line, one line per time point); the samples of lines 2p
// and 2p + 1 lie on one straight line through the stamps of the two lines.
// A line whose pair has no later stamp (an odd line count, or a pair the
// scan has not stamped yet) runs on at the last known line interval, so a
// time is never taken from a missing stamp and never runs backwards.
//
// A value type over a time line it does not own. Threads: the time line
// guards its stamps; the clock itself is read-only after Set.
class CImageDataStore;
class CRecordingTimeLine;

class CPointScanClock {
 public:
  // lines: the lines that count (the fill level); samples: S.
  void Set(CRecordingTimeLine* timeLine, int samples, int lines, double interval) {
    m_timeLine = timeLine, m_samples = samples, m_lines = lines, m_interval = interval;
  }
  // From the store's geometry: S, its time points (fewer under a line
  // limit of 0 or more) and its interval.
  void Bind(CImageDataStore* store, CRecordingTimeLine* timeLine, int lineLimit);
  int Samples() const { return m_samples; }
  int Lines() const { return m_lines; }
  bool IsValid() const { return m_timeLine && m_samples > 0; }

  // Stamp of line i relative to the first; false past the counted lines.
  bool Stamp(int line, double* time) const;
  // Seconds per sample along pair p; false without the pair's first stamp.
  bool PairSlope(int pair, double* slope) const;
  // t(k); false without the stamp of its pair.
  bool TimeOfSample(long long sample, double* time) const;
  // The sample of pair p at `time` (T(2p) <= time), held inside the pair's
  // two lines and the counted lines.
  long long SampleInPair(int pair, double time) const;
  // Inverse of TimeOfSample: the sample whose time span holds `time`, or
  // -1. `hint` is the pair found last; it is read and updated.
  long long IndexAtTime(double time, int* hint) const;

 private:
  // The pair p in [0, pairs) with T(2p) <= time < T(2p + 2), or -1.
  int FindPair(double time, int pairs, int hint) const;
  bool Holds(int pair, double time) const;

  CRecordingTimeLine* m_timeLine = nullptr;
  int m_samples = 0;
  int m_lines = 0;
  double m_interval = 0;  // the store's time per line: the interval of last resort
};
