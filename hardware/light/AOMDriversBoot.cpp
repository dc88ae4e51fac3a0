/*
 * Builds the RF drivers in two passes: one over the table records, then one over the registry to
 * start them. All drivers are therefore registered before the first Init runs.
 */
#include "hardware/light/AOMDriversBoot.h"

#include <memory>

#include "hardware/light/AOMDriver.h"

namespace yrel::hardware {

void AOMDriversBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // This kind is passed over without a report; the loop header still moves to the next record.
    if (kind == 504) continue;
    if (kind != CAOMDriver::k1CKind && kind != CAOMDriver::knCKind) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto driver = std::make_unique<CAOMDriver>();
    driver->AttachSystem(context.dummyBoot);
    driver->ReadFieldsData(db);
    // Set after the fields are read, so the kind from the table has the last word.
    driver->SetHardwareKind(kind);
    CAOMDriverOle::Devices().Add(std::move(driver));
  }
  db.CloseRecordset();
  for (CAOMDriverOle* driver : CAOMDriverOle::Devices().All()) driver->Init();
}

}  // namespace yrel::hardware
