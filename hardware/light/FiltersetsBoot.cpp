/*
 * Turns the records of the filter set table into registered filter wheels, then has each wheel
 * load its own filters.
 */
#include "hardware/light/FiltersetsBoot.h"

#include <memory>

#include "hardware/light/FilterRevolver.h"

namespace yrel::hardware {

void FiltersetsBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    if (kind == 504) continue;
    if (kind != CFilterRevolver::kWheel && kind != CFilterRevolver::kCoupledWheel) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto set = std::make_unique<CFilterRevolver>(kind);
    set->AttachSystem(context.dummyBoot);
    set->ReadFieldsData(db);
    CFiltersetsOle::Devices().Add(std::move(set));
  }
  db.CloseRecordset();
  // The filters come from another table through the same db, so this waits until the set records
  // are read and the recordset is closed.
  for (CFiltersetsOle* set : CFiltersetsOle::Devices().All())
    if (auto* wheel = dynamic_cast<CFilterRevolver*>(set)) wheel->CreateFilters(db);
}

}  // namespace yrel::hardware
