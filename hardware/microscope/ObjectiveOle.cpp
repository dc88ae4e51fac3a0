#include "hardware/microscope/ObjectiveOle.h"

#include <strings.h>

#include <cmath>

#include "hardware/core/HardwareSystem.h"
#include "hardware/microscope/ObjRevColl.h"
#include "hardware/microscope/ObjectiveDispatch.h"

namespace yrel::hardware {
namespace {

constexpr const char* kPlacements = "Available Objective Lenses";
constexpr const char* kFieldCorrection = "Field Correction";

struct Colour {
  const char* name;
  long value;  // 0x00BBGGRR
};
constexpr Colour kColours[] = {
    {"white", 0xFFFFFF},        {"dark gray", 0x404040},    {"gray", 0xC0C0C0},       {"black", 0x000000},
    {"light red", 0xC0C0FF},    {"red", 0x0000FF},          {"dark red", 0x000080},   {"light brown", 0x0080FF},
    {"brown", 0x0080FF},        {"dark brown", 0x0040C0},   {"light yellow", 0xC0FFFF}, {"yellow", 0x00FFFF},
    {"dark yellow", 0x008080},  {"light green", 0xC0FFC0},  {"green", 0x00FF00},     {"dark green", 0x008000},
    {"light cyan", 0xFFFFC0},   {"cyan", 0xFFFF00},         {"dark cyan", 0x808000},  {"light blue", 0xFFC0C0},
    {"blue", 0xFF0000},         {"dark blue", 0x800000},    {"light magenta", 0xFFC0FF}, {"magenta", 0xFF00FF},
    {"dark magenta", 0x800080},
};
constexpr long kNoColour = long(0x8000000F);

// The record of the position in the placements, when the table has the
// column; the database's current record then is it.
bool FindPlacement(long position) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system) return false;
  CDbThreadClient& db = system->Database();
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_I4;
  key.lVal = position;
  bool exists = false;
  if (db.FindRecord(kPlacements, "Revolver Position", key) && db.FieldExists(kFieldCorrection, &exists) && exists)
    return true;
  db.CloseRecordset();
  return false;
}

}  // namespace

CObjectiveOle::CObjectiveOle(const DeviceRecord& record, CObjRevColl* revolver)
    : CKqvObject("CObjectiveOle"), revolver_(revolver) {
  std::string name, summary, text;
  if (!record.ReadText("ID Available", name)) name.clear();
  if (!record.ReadText("Summary", summary)) summary.clear();
  SetIdentity(name, summary);
  long number = 0;
  double value = 0;
  auto integer = [&](const char* column) { return record.ReadInt(column, number) ? number : 0L; };
  auto real = [&](const char* column) { return record.ReadDouble(column, value) ? value : 0.0; };
  position_ = integer("Revolver Position");
  magnification_ = real("Magnification");
  aperture_ = real("Numerical Aperture");
  refraction_ = real("Immersion Medium Refractive Index");
  workingDistance_ = real("Free Working Distance");
  potentialId_ = record.ReadText("ID Potential", text) ? text : std::string();
  uvFitness_ = integer("UVFitness");
  scanFitness_ = integer("ScanFitness");
  colour_ = record.ReadText("Colour Code", text) ? text : std::string();
  fieldCorrection_ = record.ColumnExists(kFieldCorrection) ? real(kFieldCorrection) : 0.0;
  dispatch_ = MakeBoundDispatch<ObjectiveDispatch>(this);
}

CObjectiveOle::~CObjectiveOle() { DropBoundDispatch(dispatch_); }

IDispatch* CObjectiveOle::GetDispatch() const { return dispatch_; }

bool CObjectiveOle::IsActive() const { return revolver_ && revolver_->ReadPosition() == position_; }

double CObjectiveOle::ArcToLength(double arc) const {
  double microns = std::tan(arc) * 48000.0;
  if (magnification_ > 0.1) microns /= magnification_;
  return microns;
}

bool CObjectiveOle::ColourValue(long& colour) const {
  for (const Colour& c : kColours)
    if (strcasecmp(c.name, colour_.c_str()) == 0) {
      colour = c.value;
      return true;
    }
  colour = kNoColour;
  return false;
}

long CObjectiveOle::OptimalPixels(double zoom, double wavelengthNm) const {
  if (!(zoom > 0) || !(wavelengthNm > 0) || !(magnification_ > 0)) return 0;
  const double pixels = std::floor(aperture_ * 35.0448 / zoom / magnification_ / (wavelengthNm * 1e-6) + 0.5);
  // A tiny zoom or wavelength gives a count past the 32-bit answer: the largest one.
  if (!(pixels < 2147483647.0)) return pixels > 0 ? 2147483647L : 0;
  return pixels > 0 ? long(pixels) : 0;
}

bool CObjectiveOle::GetFieldCorrection(double& value) const {
  value = fieldCorrection_;
  if (!FindPlacement(position_)) return false;
  CHardwareSystem::Current()->Database().CloseRecordset();
  return true;
}

bool CObjectiveOle::SetFieldCorrection(double value) {
  fieldCorrection_ = value;
  if (!FindPlacement(position_)) return false;
  CDbThreadClient& db = CHardwareSystem::Current()->Database();
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  const bool written = db.SetFieldValue(kFieldCorrection, v);
  db.CloseRecordset();
  return written;
}

}  // namespace yrel::hardware
