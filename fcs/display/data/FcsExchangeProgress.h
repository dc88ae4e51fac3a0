#pragma once
// IFcsExchangeProgress: what the file sections ask of the job that reads or
// writes them (a file job, the fit job's auto-save): whether it was asked
// to stop, which cell it is at, and the correlations finished so far.
//
// Owner: the job. Threads: the job's own thread calls it.
#include "fcs/display/data/WorkQueue.h"

class IFcsExchangeProgress {
 public:
  virtual ~IFcsExchangeProgress() = default;
  // TRUE once the job was asked to stop; the exchange then ends silently.
  virtual BOOL IsExchangeStopRequested() = 0;
  // The step of one finished correlation (1 / the number of correlations).
  virtual void SetExchangeStep(double step) = 0;
  virtual void OnExchangeCell(LONG position, LONG kinetics, LONG repeat, LONG dataSet) = 0;
  // One correlation done: queued for the views, progress advanced by one
  // step. FALSE when the entry cannot be stored.
  virtual BOOL OnExchangeCorrelation(const FcsElement& element) = 0;
};
