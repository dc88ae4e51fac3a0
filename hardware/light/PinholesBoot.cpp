#include "hardware/light/PinholesBoot.h"

#include <memory>
#include <new>

#include "hardware/light/Pinhole.h"

namespace yrel::hardware {

void PinholesBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  if (count == 0) collection_.ReportError("Servo collection for pinholes is empty (DB query error ?)");
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    if (kind == 504) continue;
    if (kind != CPinholeColl::kPinholeKind && kind != CPinholeColl::kKaltorPinholeKind) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    std::unique_ptr<CPinhole> pinhole;
    try {
      pinhole = std::make_unique<CPinhole>(kind);
    } catch (const std::bad_alloc&) {
      collection_.ReportError("Create Pinhole : no memory");
      continue;
    }
    pinhole->AttachSystem(context.dummyBoot);
    // A record without a name makes no pinhole.
    if (!pinhole->ReadFieldsData(db)) continue;
    CPinholeOle::Devices().Add(std::move(pinhole));
  }
  db.CloseRecordset();
  for (CPinholeOle* pinhole : CPinholeOle::Devices().All()) pinhole->Init();
}

bool PinholesBoot::WriteFieldsToDatabase(const std::string& name) {
  CPinholeOle* pinhole = CPinholeOle::Devices().Find(name);
  if (!pinhole || pinhole->SelectByAvailableId(name) == 0) return false;
  const bool ok = pinhole->WriteStringField("Status", pinhole->StatusText());
  pinhole->CloseTable();
  return ok;
}

}  // namespace yrel::hardware
