#include "hardware/detection/AmplifierCollection.h"

#include <memory>

#include "hardware/detection/Amplifier.h"

namespace yrel::hardware {

void AmplifierCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    if (kind == 504) continue;
    if (kind != 516) {  // "Amplifier"
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto amplifier = std::make_unique<CAmplifier>();
    amplifier->AttachSystem(context.dummyBoot);
    amplifier->ReadFieldsData(db);
    CAmplifierOle::Devices().Add(std::move(amplifier));
  }
  db.CloseRecordset();
  for (CAmplifierOle* amplifier : CAmplifierOle::Devices().All()) amplifier->Init();
}

}  // namespace yrel::hardware
