/*
 * Builds sensors from the device table, then starts them, and takes them down again in
 * DeleteCollection. Both steps work on the shared Devices() map.
 */
#include "hardware/microscope/TemperatureSensorBoot.h"

#include <memory>

#include "hardware/microscope/TemperatureSensor.h"

namespace yrel::hardware {

void TemperatureSensorBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    std::string kindText, status;
    long kind = 0;
    // Such a record is passed over without a report, unlike one whose kind text is missing or
    // unknown.
    if (db.ReadText("Status", status) && KindOfRecord(db, "Kind") == 504) continue;
    if (!db.ReadText("Kind", kindText) || !CTemperatureSensor::KindOf(kindText, kind)) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto sensor = std::make_unique<CTemperatureSensor>();
    sensor->AttachSystem(context.dummyBoot);
    sensor->ReadFieldsData(db);
    CTemperatureSensorOle::Devices().Add(std::move(sensor));
  }
  db.CloseRecordset();
  // Starting waits until the recordset is closed; a sensor whose Init fails keeps its entry in the
  // map.
  for (CTemperatureSensorOle* sensor : CTemperatureSensorOle::Devices().All()) sensor->Init();
}

void TemperatureSensorBoot::DeleteCollection() {
  for (CTemperatureSensorOle* sensor : CTemperatureSensorOle::Devices().All())
    if (auto* s = dynamic_cast<CTemperatureSensor*>(sensor)) s->Release();
  CTemperatureSensorOle::Devices().Clear();
}

}  // namespace yrel::hardware
