#pragma once
// CPointScanTimeSource: the time (seconds from the first stamp) of each
// value of a point scan, the x values of a diagram series or the time
// column of a table beside a CPointScanDataSource bound alike: value i is
// the time of sample first + i * step.
//
// Owner: the point-scan view's panes; the store must outlive the binding.
// Threads: the user-interface thread.
#include "dataserver/topography/DiagramDataSource.h"
#include "dataserver/views/analysis/PointScanClock.h"

class CImageDataStore;
class CRecordingTimeLine;

class CPointScanTimeSource : public CDiagramDataSource {
 public:
  CPointScanTimeSource() = default;
  CPointScanTimeSource(const CPointScanTimeSource&) = delete;
  CPointScanTimeSource& operator=(const CPointScanTimeSource&) = delete;

  // Always 1; unbound (null store) answers 0.0 everywhere.
  BOOL Bind(CImageDataStore* store, int first, int lineLimit, int step);
  // Null: the default state.
  BOOL CopyFrom(const CPointScanTimeSource* other);

  double GetValue(int index) override;
  double GetMinimum() override { return 0.0; }
  // The latest stamp of the counted lines; 0.0 without stamps.
  double GetMaximum() override;
  int HasColumnQueries() override { return 0; }
  int GetPointBefore(double, double*, double*) override { return 0; }
  int GetPointAfter(double, double*, double*) override { return 0; }
  int QueryColumn(double, double, double*, double*, double*, double*) override { return 0; }

  CImageDataStore* GetStore() const { return m_store; }
  CRecordingTimeLine* GetTimeLine() const { return m_timeLine; }
  int GetFirst() const { return m_first; }
  int GetLineLimit() const { return m_lineLimit; }
  int GetStep() const { return m_step; }

 private:
  CRecordingTimeLine* m_timeLine = nullptr;
  CImageDataStore* m_store = nullptr;
  int m_first = -1;
  int m_lineLimit = -1;
  int m_step = 1;
  CPointScanClock m_clock;
};
