#include "hardware/detection/ScannerCollection.h"

#include <memory>

#include "hardware/detection/Scanner.h"

namespace yrel::hardware {

void ScannerCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    if (KindOfRecord(db, "Kind") == 504) continue;
    std::string kind;
    db.ReadText("Kind", kind);
    if (kind != "Galvo") {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto scanner = std::make_unique<CScanner>();
    scanner->AttachSystem(context.dummyBoot);
    scanner->ReadFieldsData(db);
    CScannerOle::Devices().Add(std::move(scanner));
  }
  db.CloseRecordset();
  for (CScannerOle* scanner : CScannerOle::Devices().All()) scanner->Init();
}

}  // namespace yrel::hardware
