#pragma once
// CDestinationSlot: one destination index of the scan engine: the image type,
// the binding to the data server's image, the job the last scan start made
// for it and its channel map.
//
// Owner: the engine's destination list. Threads: under the engine's lock.
#include <memory>

#include "scan/destinations/DestinationImageBinding.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/jobs/ChannelMap.h"

struct CDestinationSlot {
  LONG type = 0;  // enumDestinationImageType
  std::unique_ptr<CDestinationImageBinding> binding;
  std::unique_ptr<CAcquisitionJob> job;
  std::unique_ptr<CChannelMap> channelMap;
};
