/*
 * Fills the module-wide map with one catalogue entry for each table record whose number is still
 * free.
 */
#include "hardware/microscope/PotentialObjCollection.h"

#include <memory>

#include "hardware/microscope/PotentialObjective.h"

namespace yrel::hardware {

void PotentialObjCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    auto entry = std::make_unique<CPotentialObjective>();
    entry->ReadFieldsData(db);
    if (!CPotentialObjOle::Devices().Add(std::move(entry)))
      catalogue_.ReportError("Objective catalogue number used twice; the second record is not read.");
  }
  db.CloseRecordset();
  // Init waits until the recordset is closed and walks the map, so a refused duplicate is not
  // initialised.
  for (CPotentialObjOle* entry : CPotentialObjOle::Devices().All()) entry->Init();
}

}  // namespace yrel::hardware
