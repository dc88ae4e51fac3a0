#include "hardware/light/ShuttersBoot.h"

#include <memory>

#include "hardware/light/Shutter.h"
#include "hardware/light/ShutterFW.h"
#include "hardware/light/ShutterSwitch.h"

namespace yrel::hardware {

void ShuttersBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    std::unique_ptr<CShutterOle> shutter;
    switch (kind) {
      case 504: continue;
      case CShutterColl::kFilterwheel: shutter = std::make_unique<CShutterFW>(); break;
      case CShutterColl::kShutter:
      case CShutterColl::kSlider:
      case CShutterColl::kLampShutter: shutter = std::make_unique<CShutter>(kind); break;
      case CShutterColl::kSwitch: shutter = std::make_unique<CShutterSwitch>(); break;
      default: collection_.ReportNoHardwareType(db); continue;
    }
    shutter->AttachSystem(context.dummyBoot);
    shutter->ReadFieldsData(db);
    CShutterOle::Devices().Add(std::move(shutter));
  }
  db.CloseRecordset();
  for (CShutterOle* shutter : CShutterOle::Devices().All()) shutter->Init();
}

}  // namespace yrel::hardware
