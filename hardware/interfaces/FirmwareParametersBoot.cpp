#include "hardware/interfaces/FirmwareParametersBoot.h"

#include <memory>

#include "hardware/interfaces/FirmwareParameter.h"

namespace yrel::hardware {

void FirmwareParametersBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    if (KindOfRecord(db, "Kind") == 504) continue;
    std::string kind;
    if (!db.ReadText("Kind", kind) || CFirmwareParameter::KindOf(kind) == 0) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto parameter = std::make_unique<CFirmwareParameter>();
    parameter->AttachSystem(context.dummyBoot);
    parameter->ReadFieldsData(db);
    CFirmwareParameterOle::Devices().Add(std::move(parameter));
  }
  db.CloseRecordset();
  for (CFirmwareParameterOle* parameter : CFirmwareParameterOle::Devices().All()) parameter->Init();
}

}  // namespace yrel::hardware
