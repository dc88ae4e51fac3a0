#pragma once
// The collection of the electronics unit objects (table "Ketra Dsps"),
// created by the boot. Each usable record becomes a CYrelDsp that reads its
// record; every unit starts once all are read; the shutdown closes and drops
// them. Clients reach it as pDsps of IHardware.
#include "hardware/link/DeviceCollection.h"
#include "hardware/link/YrelDsp.h"
#include "interfaces/hardware/IYrelDsp.h"

namespace yrel::hardware {

struct YrelDspsTraits {
  static constexpr const char* kTable = "Ketra Dsps";
  static constexpr const CLSID* kClassId = &CLSID_YrelDsps;
  using CollectionInterface = IYrelDsps;
  using ItemInterface = IYrelDsp;
  using Object = CComObject<CYrelDsp>;

  static Object* Create();
  static bool Read(Object* item, const DeviceRecord& record, const BootContext& context);
  static void Start(Object* item) { item->Init(); }
  static void Close(Object* item) { item->Close(); }
  static IYrelDsp* Interface(Object* item) { return item; }
};

using CYrelDsps = CDeviceCollection<YrelDspsTraits>;
using YrelDspsCollection = DeviceCollectionStep<YrelDspsTraits>;

}  // namespace yrel::hardware
