#pragma once
// The collection of the video switches (table "Ketra Video Switches"):
// each record becomes a CVideoSwitch on its CAN node.
#include "hardware/link/DeviceCollection.h"
#include "hardware/link/VideoSwitch.h"
#include "interfaces/hardware/IVideoSwitch.h"

namespace yrel::hardware {

struct VideoSwitchesTraits {
  static constexpr const char* kTable = "Ketra Video Switches";
  using CollectionInterface = IVideoSwitches;
  using ItemInterface = IVideoSwitch;
  using Object = CComObject<CVideoSwitch>;

  static Object* Create() {
    Object* item = nullptr;
    if (FAILED(Object::CreateInstance(&item))) return nullptr;
    item->AddRef();
    return item;
  }
  static bool Read(Object* item, const DeviceRecord& record, const BootContext& context) {
    return item->ReadFieldsData(record, context.dummyBoot);
  }
  static void Start(Object* item) { item->Init(); }
  static void Close(Object* item) { item->Close(); }
  static IVideoSwitch* Interface(Object* item) { return item; }
};

using CVideoSwitches = CDeviceCollection<VideoSwitchesTraits>;
using VideoSwitchesCollection = DeviceCollectionStep<VideoSwitchesTraits>;

}  // namespace yrel::hardware
