#pragma once
// The collection of the video switches (table "Ketra Video Switches"):
// each record becomes a CVideoSwitch on its CAN node.
#include "hardware/link/DeviceCollection.h"
#include "hardware/link/VideoSwitch.h"
#include "interfaces/hardware/IVideoSwitch.h"

namespace yrel::hardware {

struct VideoSwitchesTraits : ComItemTraits<CComObject<CVideoSwitch>> {
  static constexpr const char* kTable = "Ketra Video Switches";
  static constexpr const CLSID* kClassId = &CLSID_VideoSwitches;
  using CollectionInterface = IVideoSwitches;
  using ItemInterface = IVideoSwitch;
  using Object = CComObject<CVideoSwitch>;

  static void Start(Object* item) { item->Init(); }
  static void Close(Object* item) { item->Close(); }
  static IVideoSwitch* Interface(Object* item) { return item; }
};

using CVideoSwitches = CDeviceCollection<VideoSwitchesTraits>;
using VideoSwitchesCollection = DeviceCollectionStep<VideoSwitchesTraits>;

}  // namespace yrel::hardware
