#pragma once
// CPointScanDataSource: the intensities of one channel of a point scan, read
// on demand for a diagram series or a table column. Value i is sample
// first + i * step (through the channel's display table), or with a step
// above 1 the raw mean of the step samples from there. The source holds one
// line of samples; the diagram draws long scans column by column from its
// time lookup and range statistics.
//
// Owner: the point-scan view's panes, in their source arrays; the store
// must outlive the binding. Threads: the user-interface thread; the scan
// writes the store under its own lock meanwhile.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/topography/DiagramDataSource.h"
#include "dataserver/views/analysis/PointScanClock.h"

class CImageDataStore;
class CRecordingTimeLine;

class CPointScanDataSource : public CDiagramDataSource {
 public:
  CPointScanDataSource() = default;
  CPointScanDataSource(const CPointScanDataSource&) = delete;
  CPointScanDataSource& operator=(const CPointScanDataSource&) = delete;

  // first -1: from sample 0; lineLimit -1: every time point, else only that
  // many lines count (a filling scan). FALSE without store, time line or
  // samples, or when the line buffer cannot be had.
  BOOL Bind(CImageDataStore* store, int channel, int first, int lineLimit, int step);
  // Null: the default state. FALSE when the buffer cannot be copied.
  BOOL CopyFrom(const CPointScanDataSource* other);
  // Takes over the other's buffer; null: the default state.
  void MoveFrom(CPointScanDataSource* other);

  double GetValue(int index) override;
  double GetMinimum() override { return 0.0; }
  // The range of the channel's data type.
  double GetMaximum() override;
  int HasRangeQueries() { return 1; }
  // The last sample before the one at `time`.
  int GetSampleBefore(double time, double* t, double* value);
  // The sample at `time`, or the next one after it.
  int GetSampleFrom(double time, double* t, double* value);
  // Raw first, minimum, maximum and last of the samples from time1 to time2.
  int GetRangeStatistics(double time1, double time2, double* first, double* minimum, double* maximum, double* last);
  // The sample whose time span holds `time`; 0 before the start; -1 when
  // unbound or past every stamp.
  int IndexAtTime(double time);
  // The raw mean of samples first .. end - 1 of the counted lines; 0.0 when
  // there are none.
  double Mean(int first, int end);

  // The series' names of the queries above.
  int HasColumnQueries() override { return HasRangeQueries(); }
  int GetPointBefore(double x, double* pointX, double* pointY) override { return GetSampleBefore(x, pointX, pointY); }
  int GetPointAfter(double x, double* pointX, double* pointY) override { return GetSampleFrom(x, pointX, pointY); }
  int QueryColumn(double x0, double x1, double* first, double* extreme1, double* extreme2, double* last) override {
    return GetRangeStatistics(x0, x1, first, extreme1, extreme2, last);
  }

  CImageDataStore* GetStore() const { return m_store; }
  int GetChannel() const { return m_channel; }
  int GetFirst() const { return m_first; }
  int GetLineLimit() const { return m_lineLimit; }
  int GetStep() const { return m_step; }
  int GetSamplesPerLine() const { return m_samples; }
  int GetCachedLine() const { return m_cachedLine; }
  int GetHint() const { return m_hint; }
  // Samples of the counted lines.
  long long GetSampleCount() const { return static_cast<long long>(m_clock.Lines()) * m_clock.Samples(); }
  const CPointScanClock& Clock() const { return m_clock; }

 private:
  void Reset();
  void CopyMembers(const CPointScanDataSource& other);
  // The display value of sample k through the cached line.
  bool SampleValue(long long sample, double* value);
  bool LoadLine(int line);
  // Raw samples [first, end) line by line, to `visit` (begin, end) as bytes or words.
  template <class Visit>
  bool ReadRaw(long long first, long long end, Visit visit);

  CRecordingTimeLine* m_timeLine = nullptr;
  CImageDataStore* m_store = nullptr;
  int m_first = -1;
  int m_lineLimit = -1;
  int m_step = 1;
  int m_channel = 0;
  int m_cachedLine = -1;
  int m_samples = 1;
  int m_hint = 0;
  CDynArray<int> m_line;
  // Bound geometry: the lines that count and the channel's data type.
  int m_dataType = 0;
  CPointScanClock m_clock;
};
