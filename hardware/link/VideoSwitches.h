#pragma once
// The collection of the video switches (table "Ketra Video Switches"). The
// switches are CAN devices, and this build has no CAN bus: every record is
// skipped, and the collection stands empty in the directory.
#include "hardware/link/DeviceCollection.h"
#include "interfaces/hardware/IVideoSwitch.h"

namespace yrel::hardware {

struct VideoSwitchesTraits {
  static constexpr const char* kTable = "Ketra Video Switches";
  using CollectionInterface = IVideoSwitches;
  using ItemInterface = IVideoSwitch;
  using Object = NotBuilt;
};

using CVideoSwitches = CDeviceCollection<VideoSwitchesTraits>;
using VideoSwitchesCollection = DeviceCollectionStep<VideoSwitchesTraits>;

}  // namespace yrel::hardware
