/*
 * Finds devices in the system object's tables by name or index and casts each hit to the class
 * wanted, so that a missing object and one of another class both come back as null. Beam path
 * devices go through Find and FindNoCase, which forgive a difference in case; stages are looked up
 * by exact key. The electronics unit is the exception: it is handed out as a COM interface with an
 * HRESULT, and a source set by SetUnitSource takes precedence over the system object.
 */
#include "hardware/fcs/FcsDevices.h"

#include <strings.h>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/detection/DacOle.h"
#include "hardware/light/CollimColl.h"
#include "hardware/light/FiltersetsColl.h"
#include "hardware/light/LaserLines.h"
#include "hardware/light/PinholeColl.h"
#include "hardware/light/SwitchColl.h"
#include "hardware/microscope/FocusColl.h"
#include "hardware/microscope/ObjRevColl.h"
#include "hardware/microscope/StageColl.h"
#include "hardware/microscope/TemperatureSensorColl.h"

namespace yrel::hardware {
namespace {

// By name, else the first object whose name equals it without regard to case.
CKqvObject* FindNoCase(const char* table, const std::string& name) {
  CHardwareSystem* system = CHardwareSystem::Current();
  if (!system || !CFcsDevices::Named(name)) return nullptr;
  // The exact name goes first, so that of two names differing only in case the one asked for is
  // found, whatever its place in the table.
  if (CKqvObject* exact = system->FindObjectByName(table, name)) return exact;
  // The first index without an object ends the walk, so it relies on a table without gaps.
  for (long i = 0;; ++i) {
    CKqvObject* object = system->FindObjectByIndex(table, i);
    if (!object) return nullptr;
    if (strcasecmp(object->Name().c_str(), name.c_str()) == 0) return object;
  }
}

template <class Device>
Device* Find(const char* table, const std::string& name) {
  return dynamic_cast<Device*>(FindNoCase(table, name));
}

}  // namespace

CHardwareSystem* CFcsDevices::System() { return CHardwareSystem::Current(); }

const CSystemInfo* CFcsDevices::SystemInfo() {
  CHardwareSystem* system = System();
  return system ? system->SystemInfo() : nullptr;
}

// The current laser lines are asked for only while a system object exists.
CLaserLines* CFcsDevices::LaserLines() { return System() ? CLaserLines::Current() : nullptr; }

CStageColl* CFcsDevices::Stage(const std::string& name) {
  // Stage keys are exact ("StageP" is the piezo stage).
  CHardwareSystem* system = System();
  return system && !name.empty() ? dynamic_cast<CStageColl*>(system->FindObjectByName("Ketra Stage", name)) : nullptr;
}

CStageColl* CFcsDevices::StageByIndex(long index) {
  CHardwareSystem* system = System();
  return system ? dynamic_cast<CStageColl*>(system->FindObjectByIndex("Ketra Stage", index)) : nullptr;
}

CFocusColl* CFcsDevices::Focus() {
  CHardwareSystem* system = System();
  return system ? dynamic_cast<CFocusColl*>(system->FindObjectByIndex("Ketra Focus", 0)) : nullptr;
}

CPinholeColl* CFcsDevices::Pinhole(const std::string& name) { return Find<CPinholeColl>("Ketra Pinholes", name); }
CFiltersetsColl* CFcsDevices::FilterSet(const std::string& name) {
  return Find<CFiltersetsColl>("Ketra Filtersets", name);
}
CSwitchColl* CFcsDevices::Switch(const std::string& name) { return Find<CSwitchColl>("Ketra Switches", name); }
CCollimColl* CFcsDevices::Collimator(const std::string& name) {
  return Find<CCollimColl>("Ketra Collimators", name);
}
CDACOle* CFcsDevices::Dac(const std::string& name) { return Find<CDACOle>("Ketra DACs", name); }
CTemperatureSensorColl* CFcsDevices::TemperatureSensor() {
  return Find<CTemperatureSensorColl>("Ketra Temperature Sensors", "FCS Temperature Sensor");
}
CObjRevColl* CFcsDevices::ObjectiveRevolver() { return Find<CObjRevColl>("Ketra ObjectivRevolvers", "OBJREV"); }

bool CFcsDevices::InError(const CKqvObject* device) {
  // Null counts as an error, so callers can pass a lookup's result straight in. State code 2 or a
  // last error other than zero is enough by itself.
  return !device || device->StateCode() == 2 || device->LastErrorCode() != 0;
}

HRESULT CFcsDevices::Unit(IYrelDsp** unit) const {
  if (!unit) return E_POINTER;
  *unit = nullptr;
  // A source that was set answers alone: its result is passed on as it is, and a failure does not
  // fall back to the system object.
  if (unitSource_) return unitSource_(unit);
  CHardwareSystem* system = System();
  if (!system) return E_FAIL;
  const HRESULT hr = system->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(unit));
  // Success without a pointer is turned into E_FAIL, so S_OK from the system object's path means
  // that *unit can be used.
  return SUCCEEDED(hr) && *unit ? S_OK : E_FAIL;
}

}  // namespace yrel::hardware
