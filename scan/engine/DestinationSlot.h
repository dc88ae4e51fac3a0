#pragma once
// CDestinationSlot: one destination index of the scan engine: the image type,
// the binding to the data server's image, the job the last scan start made
// for it and its channel map.
//
// Owner: the engine's destination list; the job belongs to the job group of
// the start that made it and is forgotten here when that group goes or the
// slot is emptied. Threads: under the engine's lock.
#include <memory>

#include "scan/destinations/DestinationImageBinding.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/jobs/ChannelMap.h"

struct CDestinationSlot {
  LONG type = 0;  // enumDestinationImageType
  std::unique_ptr<CDestinationImageBinding> binding;
  CAcquisitionJob* job = nullptr;
  std::unique_ptr<CChannelMap> channelMap;
};
