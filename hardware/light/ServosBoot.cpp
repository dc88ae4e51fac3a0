#include "hardware/light/ServosBoot.h"

#include <memory>

#include "hardware/light/Servo.h"

namespace yrel::hardware {

void ServosBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    if (kind == 504) continue;
    std::string text;
    if (!db.ReadText("Kind", text) || text != "Servo") {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto servo = std::make_unique<CServo>();
    servo->AttachSystem(context.dummyBoot);
    servo->ReadFieldsData(db);
    CServoOle::Devices().Add(std::move(servo));
  }
  db.CloseRecordset();
  for (CServoOle* servo : CServoOle::Devices().All()) servo->Init();
}

}  // namespace yrel::hardware
