/*
 * Brings a pane's sources to the channel count, keeping those it already has; a failed allocation
 * ends it with FALSE.
 */
#include "dataserver/views/analysis/PointScanSourceArrays.h"

#include <new>

BOOL PointScanSourceArrays::Size(int channels) {
  if (channels < 0) channels = 0;
  while (static_cast<int>(data.size()) < channels) {
    auto source = std::unique_ptr<CPointScanDataSource>(new (std::nothrow) CPointScanDataSource);
    if (!source) return FALSE;
    data.push_back(std::move(source));
  }
  // Drops surplus sources; growth is done above.
  data.resize(static_cast<size_t>(channels));
  if (!time) time.reset(new (std::nothrow) CPointScanTimeSource);
  return time != nullptr;
}
