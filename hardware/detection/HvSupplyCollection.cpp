/*
 * Makes the supplies from their table in one pass and starts them in a second, once the recordset
 * is closed; Init looks up DACs by name, so those have to exist by then.
 */
#include "hardware/detection/HvSupplyCollection.h"

#include <memory>

#include "hardware/detection/HvSupply.h"

namespace yrel::hardware {

void HvSupplyCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  // NextRecord stands in the loop header so that the skipped records advance too.
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    if (KindOfRecord(db, "Kind") == 504) continue;
    std::string kind;
    db.ReadText("Kind", kind);
    if (kind != "HVModule1") {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto supply = std::make_unique<CHVSupply>();
    supply->AttachSystem(context.dummyBoot);
    supply->ReadFieldsData(db);
    CHVSupplyOle::Devices().Add(std::move(supply));
  }
  db.CloseRecordset();
  for (CHVSupplyOle* supply : CHVSupplyOle::Devices().All()) supply->Init();
}

}  // namespace yrel::hardware
