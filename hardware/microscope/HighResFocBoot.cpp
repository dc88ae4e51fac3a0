/*
 * Builds the fine z drives from their database table, starts them and later takes them down.
 * Records become objects in a shared device map, and starting waits until the table is closed.
 */
#include "hardware/microscope/HighResFocBoot.h"

#include "hardware/microscope/HighResFocPiezo.h"

namespace yrel::hardware {

std::unique_ptr<CHighResFoc> HighResFocBoot::MakeDevice(long kind) {
  switch (kind) {
    case CHighResFoc::kZfin: return std::make_unique<CHighResFoc>();
    case CHighResFoc::kPiezoObjective:
    case CHighResFoc::kPiezoStage: return std::make_unique<CHighResFocPiezo>(kind);
    default: return nullptr;
  }
}

void HighResFocBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // This kind is skipped silently, while other unknown kinds are reported; the loop header still
    // advances the record.
    if (kind == 504) continue;
    std::unique_ptr<CHighResFoc> drive = MakeDevice(kind);
    if (!drive) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    drive->AttachSystem(context.dummyBoot);
    drive->ReadFieldsData(db);
    CHighResFocOle::Devices().Add(std::move(drive));
  }
  db.CloseRecordset();
  for (CHighResFocOle* drive : CHighResFocOle::Devices().All()) drive->Init();
}

void HighResFocBoot::DeleteCollection() {
  // Every drive leaves polling before the first one is destroyed by Clear.
  for (CHighResFocOle* drive : CHighResFocOle::Devices().All())
    if (auto* d = dynamic_cast<CHighResFoc*>(drive)) d->Release();
  CHighResFocOle::Devices().Clear();
}

}  // namespace yrel::hardware
