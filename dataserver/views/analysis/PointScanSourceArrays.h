#pragma once
// The point-scan sources a pane holds: one data source per channel of the
// recording and one time source. Series and table columns point at them,
// so a pane resizes them only after dropping its diagram or table.
//
// Owner: a point-scan pane. Threads: the user-interface thread.
#include <memory>
#include <vector>

#include "dataserver/views/analysis/PointScanDataSource.h"
#include "dataserver/views/analysis/PointScanTimeSource.h"

struct PointScanSourceArrays {
  // channels data sources and the time source; FALSE when memory runs out.
  BOOL Size(int channels);

  std::vector<std::unique_ptr<CPointScanDataSource>> data;
  std::unique_ptr<CPointScanTimeSource> time;
};
