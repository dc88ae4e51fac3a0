/*
 * Fills the collimator registry from the device table, starts its members and empties it again at
 * shutdown.
 */
#include "hardware/light/CollimatorsBoot.h"

#include <memory>

#include "hardware/light/Collim.h"
#include "hardware/light/CollimBaseData.h"

namespace yrel::hardware {

void CollimatorsBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Records of this kind are passed over without a report, unlike unknown kinds below.
    if (kind == 504) continue;
    if (kind != CCollim::kVisKind && kind != CCollim::kUvKind && kind != CCollim::kNirKind &&
        kind != CCollim::kIrKind) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto collimator = std::make_unique<CCollim>(kind);
    collimator->AttachSystem(context.dummyBoot);
    collimator->ReadFieldsData(db);
    // The registry takes ownership of the collimator.
    CCollimOle::Devices().Add(std::move(collimator));
  }
  db.CloseRecordset();
  if (CCollimOle::Devices().Count() == 0) return;
  // Init runs in a second pass, once the table is closed, the registry complete and the base data
  // loaded.
  CCollim::LoadBaseData();
  for (CCollimOle* collimator : CCollimOle::Devices().All()) collimator->Init();
}

void CollimatorsBoot::DeleteCollection() {
  CCollimOle::Devices().Clear();
  // The base data is process-wide, so it would outlive the collimators if it were not emptied
  // here.
  CollimBaseData::Store({});
  CollimBaseData::SetPath({});
}

void CollimatorsBoot::RefreshObjectiveData() {
  if (CCollimOle::Devices().Count() > 0) CCollim::LoadBaseData();
}

}  // namespace yrel::hardware
