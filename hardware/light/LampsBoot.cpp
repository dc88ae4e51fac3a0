#include "hardware/light/LampsBoot.h"

#include <memory>

#include "hardware/light/Lamp.h"

namespace yrel::hardware {

void LampsBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const long kind = KindOfRecord(db, "Kind");
    switch (kind) {
      case 504: continue;
      case CLampColl::kHalogen:
      case CLampColl::kTolmarin:
      case CLampColl::kBrivolt:
      case CLampColl::kVelmoral: break;
      default: collection_.ReportNoHardwareType(db); continue;
    }
    auto lamp = std::make_unique<CLamp>(kind);
    lamp->AttachSystem(context.dummyBoot);
    lamp->ReadFieldsData(db);
    CLampOle::Devices().Add(std::move(lamp));
  }
  db.CloseRecordset();
  for (CLampOle* lamp : CLampOle::Devices().All()) lamp->Init();
}

void LampsBoot::DeleteCollection() {
  for (CLampOle* lamp : CLampOle::Devices().All()) {
    lamp->UnregisterFromPolling();
    lamp->WriteLampRemote(false);
  }
  CLampOle::Devices().Clear();
}

}  // namespace yrel::hardware
