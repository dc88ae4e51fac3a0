/*
 * Builds the detectors at boot, loads the settle times, then initialises the detectors. Both
 * tables are read through the same database client, so the first is closed before the second is
 * opened. Init comes last, when the settle times are stored and the detector list is complete.
 */
#include "hardware/detection/PhotoDetectorCollection.h"

#include <memory>

#include "hardware/core/ErrorReport.h"
#include "hardware/detection/Pmt.h"
#include "hardware/detection/PmtSettleTimes.h"

namespace yrel::hardware {

void PhotoDetectorCollection::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  long count = db.OpenDeviceTable(Name());
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    const int kind = KindOfRecord(db, "Kind");
    // Kind 504 is skipped without the report that other unlisted kinds get.
    if (kind == 504) continue;
    if (kind != 521 && kind != 522 && kind != 571) {  // "Diode", "PMT Side On", "ZOV32"
      collection_.ReportNoHardwareType(db);
      continue;
    }
    auto pmt = std::make_unique<CPmt>();
    pmt->AttachSystem(context.dummyBoot);
    pmt->ReadFieldsData(db);
    pmt->SetKind(kind, MessageText(kind));
    CPhotoDetectorOle::Devices().Add(std::move(pmt));
  }
  db.CloseRecordset();
  // Cleared first, so entries from an earlier run don't mix with those of the table.
  PmtSettleTimes::Clear();
  count = db.OpenDeviceTable("Calibration PmtTime");
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    // Declared inside the loop, so no value carries over from the previous record.
    long start = 0, target = 0, time = 0;
    db.ReadInt("U1", start);
    db.ReadInt("U2", target);
    db.ReadInt("Time", time);
    PmtSettleTimes::Store(start, target, time);
  }
  db.CloseRecordset();
  for (CPhotoDetectorOle* detector : CPhotoDetectorOle::Devices().All()) detector->Init();
}

}  // namespace yrel::hardware
