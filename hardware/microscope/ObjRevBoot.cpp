/*
 * Makes, starts and ends the objective revolvers kept in CObjRevOle::Devices(). CreateObjects
 * fills the map from the device table first and starts the revolvers after that. At the end
 * StopActivity must come before DeleteCollection, so that no mover still uses the focus.
 */
#include "hardware/microscope/ObjRevBoot.h"

#include <memory>

#include "hardware/microscope/ObjectivRevolver.h"

namespace yrel::hardware {

void ObjRevBoot::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Records of this kind are passed over without a report, other foreign kinds with one. The
    // loop's own step still moves to the next record after continue.
    if (kind == 504) continue;
    if (kind != CObjectivRevolver::kKind) {
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto revolver = std::make_unique<CObjectivRevolver>();
    revolver->AttachSystem(context.dummyBoot);
    revolver->ReadFieldsData(db);
    CObjRevOle::Devices().Add(std::move(revolver));
  }
  // Closed before the second loop, because the revolvers' CreateObjects opens its own tables on
  // the same db.
  db.CloseRecordset();
  for (CObjRevOle* revolver : CObjRevOle::Devices().All())
    if (auto* r = dynamic_cast<CObjectivRevolver*>(revolver)) r->CreateObjects(db);
}

void ObjRevBoot::StopActivity() {
  // A move still running after the release's wait uses the focus until it
  // ends: the focus goes only after that.
  for (CObjRevOle* revolver : CObjRevOle::Devices().All())
    if (auto* r = dynamic_cast<CObjectivRevolver*>(revolver)) {
      // Release waits a limited time for the mover; JoinMover then waits without limit for a move
      // that outlasted it.
      r->Release();
      r->JoinMover();
    }
}

void ObjRevBoot::DeleteCollection() {
  // After StopActivity this Release finds polling off and the mover joined, and returns at once.
  for (CObjRevOle* revolver : CObjRevOle::Devices().All())
    if (auto* r = dynamic_cast<CObjectivRevolver*>(revolver)) r->Release();
  CObjRevOle::Devices().Clear();
}

}  // namespace yrel::hardware
