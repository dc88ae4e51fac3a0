/*
 * Builds the integrators at boot in two passes: a table record of an accepted kind becomes a
 * CIntegrator in the shared device list, and Init runs over that list once the table is closed.
 */
#include "hardware/detection/IntegratorCollection.h"

#include <memory>

#include "hardware/core/ErrorReport.h"
#include "hardware/detection/Integrator.h"

namespace yrel::hardware {

void IntegratorCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Kind 504 is passed over without a report; continue still reaches NextRecord in the loop
    // header.
    if (kind == 504) continue;
    if (kind != 526 && kind != 553 && kind != 554) {  // "Integrator", "IntegratorM", "IntegratorZOV"
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto integrator = std::make_unique<CIntegrator>();
    integrator->AttachSystem(context.dummyBoot);
    // The kind is set before the fields are read, so IsSpectral() already holds during
    // ReadFieldsData.
    integrator->SetKind(kind, MessageText(kind));
    integrator->ReadFieldsData(db);
    CIntegratorOle::Devices().Add(std::move(integrator));
  }
  db.CloseRecordset();
  for (CIntegratorOle* integrator : CIntegratorOle::Devices().All()) integrator->Init();
}

}  // namespace yrel::hardware
