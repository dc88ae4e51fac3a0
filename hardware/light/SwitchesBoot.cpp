#include "hardware/light/SwitchesBoot.h"

#include <memory>

#include "hardware/light/ServoSwitch.h"

namespace yrel::hardware {

void SwitchesBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    if (KindOfRecord(db, "Kind") == 504) continue;
    std::string kind;
    std::unique_ptr<CSwitch> device;
    if (db.ReadText("Kind", kind) && kind == "Servo")
      device = std::make_unique<CServoSwitch>();
    else if (kind == "Relais")
      device = std::make_unique<CSwitch>();
    if (!device) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    device->AttachSystem(context.dummyBoot);
    device->ReadFieldsData(db);
    CSwitchOle::Devices().Add(std::move(device));
  }
  db.CloseRecordset();
  for (CSwitchOle* device : CSwitchOle::Devices().All()) device->Init();
}

}  // namespace yrel::hardware
