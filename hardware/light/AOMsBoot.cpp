/*
 * Fills the registry of blanking devices from the table and starts them once the recordset is
 * closed. Records of an unknown kind are reported and skipped, so one of them doesn't stop the
 * rest.
 */
#include "hardware/light/AOMsBoot.h"

#include <memory>

#include "hardware/light/AOM.h"

namespace yrel::hardware {

void AOMsBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    if (kind == 504) continue;
    if (kind != CAOM::kFilterwheelKind && kind != CAOM::kServoKind && kind != CAOM::kAotfKind) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    // One class serves all three kinds, so the kind is given at construction, before the fields
    // are read.
    auto device = std::make_unique<CAOM>(kind);
    device->AttachSystem(context.dummyBoot);
    device->ReadFieldsData(db);
    CAOMColl::Devices().Add(std::move(device));
  }
  db.CloseRecordset();
  for (CAOMColl* device : CAOMColl::Devices().All()) device->Init();
}

}  // namespace yrel::hardware
