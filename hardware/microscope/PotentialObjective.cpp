/*
 * Keeps one catalogue entry in memory in step with its database record. ReadFieldsData fills the
 * members from the current record; each Write method sends its column through WriteColumn first
 * and changes the member only when that succeeds, so a failed write leaves the old value readable.
 */
#include "hardware/microscope/PotentialObjective.h"

#include "platform/atl/CComVariant.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// A text column's value; an empty text clears the column.
CComVariant TextValue(const std::string& text) {
  // The variant is filled by hand and owns the new BSTR, which its destructor frees.
  CComVariant value;
  if (text.empty()) {
    value.vt = VT_NULL;
  } else {
    value.vt = VT_BSTR;
    value.bstrVal = yrel::com::BstrFromUtf8(text);
  }
  return value;
}

}  // namespace

// Does not fail on missing columns: texts become empty, numbers 0 and the flag false. Reload
// therefore leaves no value from an earlier read behind.
BOOL CPotentialObjective::ReadFieldsData(const DeviceRecord& record) {
  std::string id, summary;
  if (!record.ReadText("ID Potential", id)) id.clear();
  if (!record.ReadText("Summary", summary)) summary.clear();
  SetIdentity(id, summary);
  auto number = [&record](const char* column) {
    double value = 0;
    return record.ReadDouble(column, value) ? value : 0.0;
  };
  auto whole = [&record](const char* column) {
    long value = 0;
    return record.ReadInt(column, value) ? value : 0L;
  };
  magnification_ = number("Magnification");
  aperture_ = number("Numerical Aperture");
  immersion_ = number("Immersion Medium Refractive Index");
  freeWorkingDistance_ = number("Free Working Distance");
  uvFitness_ = whole("UVFitness");
  scanFitness_ = whole("ScanFitness");
  bool added = false;
  customerAdded_ = record.ReadBool("Customer Added", added) && added;
  if (!record.ReadText("Producer", producer_)) producer_.clear();
  return TRUE;
}

// Walks the table from its start and compares ID Potential with Name(). The cursor moves on only
// past records that do not match, so the write lands on the entry's own record. An empty table
// gives false, and the table is closed on either outcome.
bool CPotentialObjective::WriteColumn(const std::string& column, const VARIANT& value) {
  const long count = OpenTable();
  bool found = false;
  for (long i = 0; i < count && !found; ++i) {
    std::string id;
    ReadStringField(id, "ID Potential");
    if (id == Name())
      found = WriteField(column, value);
    else
      MoveNextRecord();
  }
  CloseTable();
  return found;
}

bool CPotentialObjective::WriteMagnification(double value) {
  if (!WriteColumn("Magnification", CComVariant(value))) return false;
  magnification_ = value;
  return true;
}

bool CPotentialObjective::WriteAperture(double value) {
  if (!WriteColumn("Numerical Aperture", CComVariant(value))) return false;
  aperture_ = value;
  return true;
}

bool CPotentialObjective::WriteImmersionRefraction(double value) {
  if (!WriteColumn("Immersion Medium Refractive Index", CComVariant(value))) return false;
  immersion_ = value;
  return true;
}

bool CPotentialObjective::WriteMaximumFreeWorkingDistance(double value) {
  if (!WriteColumn("Free Working Distance", CComVariant(value))) return false;
  freeWorkingDistance_ = value;
  return true;
}

bool CPotentialObjective::WriteUVFitness(long value) {
  if (!WriteColumn("UVFitness", CComVariant(LONG(value)))) return false;
  uvFitness_ = value;
  return true;
}

bool CPotentialObjective::WriteScanFitness(long value) {
  if (!WriteColumn("ScanFitness", CComVariant(LONG(value)))) return false;
  scanFitness_ = value;
  return true;
}

bool CPotentialObjective::WriteCustomerAdded(bool value) {
  CComVariant flag;
  flag.vt = VT_BOOL;
  // VARIANT_TRUE is -1, so a plain bool with its 1 would not be the same value.
  flag.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  if (!WriteColumn("Customer Added", flag)) return false;
  customerAdded_ = value;
  return true;
}

bool CPotentialObjective::WriteSummary(const std::string& value) {
  if (!WriteColumn("Summary", TextValue(value))) return false;
  // The name stays as it was, because it is both the key in the map and what WriteColumn searches
  // for.
  SetIdentity(Name(), value);
  return true;
}

bool CPotentialObjective::WriteProducer(const std::string& value) {
  if (!WriteColumn("Producer", TextValue(value))) return false;
  producer_ = value;
  return true;
}

}  // namespace yrel::hardware
