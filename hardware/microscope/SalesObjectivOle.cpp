/*
 * Holds a favourite objective as read once from its record and can copy it into the record of a
 * revolver position. The constructor takes all values, so later calls need no access to the
 * favourites table; SetOnPosition opens the other table through the current hardware system.
 */
#include "hardware/microscope/SalesObjectivOle.h"

#include "hardware/core/HardwareSystem.h"
#include "hardware/microscope/SalesObjectivDispatch.h"
#include "platform/atl/CComVariant.h"

namespace yrel::hardware {

CSalesObjectivOle::CSalesObjectivOle(const DeviceRecord& record, CObjRevColl* revolver)
    : CKqvObject("CSalesObjectivOle"), revolver_(revolver) {
  std::string id, summary;
  if (!record.ReadText("ID Potential", id)) id.clear();
  if (!record.ReadText("Summary", summary)) summary.clear();
  potentialId_ = id;
  // The summary serves as name as well, and SetOnPosition later writes it as ID Available.
  SetIdentity(summary, summary);
  double value = 0;
  // The result of the read decides, so an unreadable column gives 0 and not the previous column's
  // number.
  auto real = [&](const char* column) { return record.ReadDouble(column, value) ? value : 0.0; };
  magnification_ = real("Magnification");
  aperture_ = real("Numerical Aperture");
  coverglass_ = real("Coverglass Thickness Maximum");
  long number = 0;
  focusSpeed_ = record.ReadInt("Focus Speed", number) ? number : 0;
  dispatch_ = MakeBoundDispatch<SalesObjectivDispatch>(this);
}

CSalesObjectivOle::~CSalesObjectivOle() { DropBoundDispatch(dispatch_); }

IDispatch* CSalesObjectivOle::GetDispatch() const { return dispatch_; }

bool CSalesObjectivOle::SetOnPosition(long position) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system) return false;
  CDbThreadClient& db = system->Database();
  if (!db.FindRecord("Available Objective Lenses", "Revolver Position", CComVariant(LONG(position)))) return false;
  // The chain stops at the first field that fails, and the fields after it are not written.
  bool ok = db.SetFieldValue("ID Available", CComVariant(Name().c_str())) &&
            db.SetFieldValue("ID Potential", CComVariant(potentialId_.c_str())) &&
            db.SetFieldValue("Magnification", CComVariant(magnification_)) &&
            db.SetFieldValue("Numerical Aperture", CComVariant(aperture_)) &&
            db.SetFieldValue("Coverglass Thickness", CComVariant(coverglass_));
  bool exists = false;
  // The column is optional: a table without it still counts as success.
  if (ok && db.FieldExists("Field Correction", &exists) && exists)
    ok = db.SetFieldValue("Field Correction", CComVariant(0.0));
  db.CloseRecordset();
  return ok;
}

}  // namespace yrel::hardware
