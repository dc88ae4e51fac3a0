/*
 * Builds the focus devices from the records of the device table at boot and tears them down at
 * shutdown. CreateObjects chooses a class through MakeDevice, fills the device from the current
 * record and hands it to FocusDevices(), then initialises the registered devices in a second pass
 * after the recordset is closed.
 */
#include "hardware/microscope/FocusCollection.h"

#include "hardware/microscope/FocusZM.h"

namespace yrel::hardware {

// The caller owns the result. A new kind needs a case here, or its records are reported as having
// no hardware type.
std::unique_ptr<CFocus> FocusCollection::MakeDevice(int kind) {
  switch (kind) {
    case CFocus::kFocus:
    case CFocus::kTolmarin:
    case CFocus::kFs:
    case CFocus::kQuorix: return std::make_unique<CFocus>();
    case CFocus::kZm:
    case CFocus::kZmExt: return std::make_unique<CFocusZM>();
    default: return nullptr;
  }
}

void FocusCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // This kind is passed over without a report; continue still runs NextRecord, so the loop index
    // and the record stay in step.
    if (kind == 504) continue;
    std::unique_ptr<CFocus> device = MakeDevice(kind);
    if (!device) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    device->AttachSystem(context.dummyBoot);
    device->ReadFieldsData(db);
    // Ownership moves into the registry, so the device must not be used through this pointer
    // afterwards.
    if (!FocusDevices().Add(std::move(device)))
      collection_.ReportError("Focus name used twice; the second record is not created.");
  }
  db.CloseRecordset();
  for (CFocusOle* device : FocusDevices().All()) device->Init();
}

void FocusCollection::DeleteCollection() {
  // Cleanup needs the devices still registered, so it runs before Clear.
  for (CFocusOle* device : FocusDevices().All()) device->Cleanup();
  FocusDevices().Clear();
}

}  // namespace yrel::hardware
