#pragma once
// CRingScanDestination: a memory destination whose time point, plane and
// line indices wrap around its geometry, so a continuous writer never runs
// past the end. Same owner and thread rules as CMemoryScanDestination.
#include "scan/destinations/MemoryScanDestination.h"

class CRingScanDestination : public CMemoryScanDestination {
 public:
  void* LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line, BOOL write) override;
};
