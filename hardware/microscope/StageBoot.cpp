/*
 * Builds the stages in two passes, first filling the map from the device table and then calling
 * Init on its entries, so each Init here runs with the recordset closed.
 */
#include "hardware/microscope/StageBoot.h"

#include <memory>

#include "hardware/microscope/Stage.h"

namespace yrel::hardware {

void StageBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Passed over without a report, unlike other unknown kinds; continue still reaches NextRecord
    // in the loop header.
    if (kind == 504) continue;
    if (kind != CStage::kMotorised && kind != CStage::kPiezo) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto stage = std::make_unique<CStage>();
    stage->AttachSystem(context.dummyBoot);
    stage->ReadFieldsData(db);
    CStageOle::Devices().Add(std::move(stage));
  }
  db.CloseRecordset();
  for (CStageOle* stage : CStageOle::Devices().All()) stage->Init();
}

void StageBoot::DeleteCollection() {
  CStageOle::DeleteAllMarks();
  for (CStageOle* stage : CStageOle::Devices().All())
    if (auto* s = dynamic_cast<CStage*>(stage)) s->Release();
  // Comes last, since the map owns the stages released above.
  CStageOle::Devices().Clear();
}

}  // namespace yrel::hardware
