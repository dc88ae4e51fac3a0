#include "hardware/interfaces/DioCollection.h"

#include <memory>

#include "hardware/interfaces/Dio.h"

namespace yrel::hardware {

void DioCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    if (kind == 504) continue;
    if (kind != 525) {  // "DIO"
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto port = std::make_unique<CDIO>();
    port->AttachSystem(context.dummyBoot);
    port->ReadFieldsData(db);
    CDIOOle::Devices().Add(std::move(port));
  }
  db.CloseRecordset();
  for (CDIOOle* port : CDIOOle::Devices().All()) port->Init();
}

}  // namespace yrel::hardware
