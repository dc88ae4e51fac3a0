/*
 * Creates the unit objects for the collection and passes each its record together with the boot's
 * dummy and ZOV settings.
 */
#include "hardware/link/YrelDsps.h"

namespace yrel::hardware {

YrelDspsTraits::Object* YrelDspsTraits::Create() {
  Object* item = nullptr;
  if (FAILED(Object::CreateInstance(&item))) return nullptr;
  // CreateInstance returns the object with a count of zero; this first reference passes to the
  // caller.
  item->AddRef();
  return item;
}

bool YrelDspsTraits::Read(Object* item, const DeviceRecord& record, const BootContext& context) {
  // Without system information the unit is read as non-ZOV.
  const bool zov = context.systemInfo && context.systemInfo->IsZOV();
  return item->ReadFieldsData(record, context.dummyBoot, zov);
}

}  // namespace yrel::hardware
