/*
 * Builds the status objects in two passes: records are read and added to the shared device list
 * first, and the objects are started once the recordset is closed, since Init reads a table of its
 * own.
 */
#include "hardware/interfaces/StatusCollection.h"

#include <memory>

#include "hardware/interfaces/Status.h"

namespace yrel::hardware {

void StatusCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Skipped without a report, unlike other foreign kinds; the loop header still moves to the
    // next record.
    if (kind == 504) continue;
    if (kind != 537) {  // "Status"
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto status = std::make_unique<CStatus>();
    status->AttachSystem(context.dummyBoot);
    status->ReadFieldsData(db);
    CStatusOle::Devices().Add(std::move(status));
  }
  db.CloseRecordset();
  for (CStatusOle* status : CStatusOle::Devices().All()) status->Init();
}

}  // namespace yrel::hardware
