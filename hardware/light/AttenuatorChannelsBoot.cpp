/*
 * Turns the records of the channel table into devices in two passes: the first makes, fills and
 * registers one object per usable record, the second initialises them once the recordset is
 * closed.
 */
#include "hardware/light/AttenuatorChannelsBoot.h"

#include <memory>

#include "hardware/light/AttenuatorChannel.h"
#include "hardware/light/AttenuatorFW.h"
#include "hardware/light/AttenuatorServo.h"

namespace yrel::hardware {

void AttenuatorChannelsBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    long channel = 0;
    // A line that is on no channel is skipped like one not to be used.
    if (kind == 504 || !db.ReadInt("Channel No", channel) || channel == 0) continue;
    // Stays null for a kind outside the three below; such a record is reported and skipped, and
    // the loop header still moves to the next one.
    std::unique_ptr<CAttenuatorChannelOle> device;
    if (kind == CAttenuatorChannels::kFilterwheelKind)
      device = std::make_unique<CAttenuatorFW>();
    else if (kind == CAttenuatorChannels::kServoKind)
      device = std::make_unique<CAttenuatorServo>();
    else if (kind == CAttenuatorChannels::kAotfKind)
      device = std::make_unique<CAttenuatorChannel>();
    if (!device) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    device->AttachSystem(context.dummyBoot);
    device->ReadFieldsData(db);
    CAttenuatorChannelOle::Devices().Add(std::move(device));
  }
  db.CloseRecordset();
  // The result of Init is not used here: a filter wheel or servo channel that fails stays
  // registered with Accessible() false.
  for (CAttenuatorChannelOle* device : CAttenuatorChannelOle::Devices().All()) device->Init();
}

}  // namespace yrel::hardware
