#include "hardware/microscope/PotentialObjColl.h"

#include "hardware/core/HardwareEvents.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/microscope/PotentialObjective.h"
#include "platform/atl/CComVariant.h"

namespace yrel::hardware {
namespace {

// The table's requests, made through a catalogue object of its own.
CPotentialObjColl& Table() {
  static CPotentialObjColl* table = new CPotentialObjColl();
  return *table;
}

}  // namespace

long CPotentialObjColl::ReadCatalogue() {
  const long count = Table().OpenTable();
  for (long i = 0; i < count; ++i) {
    if (const DeviceRecord* record = CurrentRecord()) {
      auto entry = std::make_unique<CPotentialObjective>();
      entry->ReadFieldsData(*record);
      CPotentialObjOle::Devices().Add(std::move(entry));
    }
    Table().MoveNextRecord();
  }
  Table().CloseTable();
  for (CPotentialObjOle* entry : CPotentialObjOle::Devices().All()) entry->Init();
  return CPotentialObjOle::Devices().Count();
}

bool CPotentialObjColl::AddObjective(const std::string& id) {
  if (id.empty() || CPotentialObjOle::Devices().Find(id)) return false;
  const long count = Table().OpenTable();
  bool added = false;
  if (Table().AddRecord() && Table().WriteStringField("ID Potential", id) && Table().MoveToRecord(count)) {
    if (const DeviceRecord* record = CurrentRecord()) {
      auto entry = std::make_unique<CPotentialObjective>();
      entry->ReadFieldsData(*record);
      entry->Init();
      added = entry->Name() == id && CPotentialObjOle::Devices().Add(std::move(entry));
    }
  }
  Table().CloseTable();
  return added;
}

bool CPotentialObjColl::DeleteObjective(const std::string& id) {
  if (!CPotentialObjOle::Devices().Find(id)) return false;
  const long count = Table().OpenTable();
  bool found = false;
  for (long i = 0; i < count && !found; ++i) {
    std::string name;
    Table().ReadStringField(name, "ID Potential");
    if (name == id)
      found = Table().DeleteRecord();
    else
      Table().MoveNextRecord();
  }
  Table().CloseTable();
  if (found) CPotentialObjOle::Devices().Remove(id);
  return found;
}

bool CPotentialObjColl::RebootCatalogue() {
  CPotentialObjOle::Devices().Clear();
  const long count = ReadCatalogue();
  if (CHardwareSystem::Current())
    FireHardwareEvent(kEventPotentialObjectives, "POTENTIALOBJ", 0, CComVariant(LONG(count)));
  return true;
}

std::string CPotentialObjColl::ReadSummary() {
  ReportBaseClassCall("CPotentialObjColl", "ReadSummary");
  return {};
}

double CPotentialObjColl::ReadMagnification() {
  ReportBaseClassCall("CPotentialObjColl", "ReadMagnification");
  return 0.0;
}

double CPotentialObjColl::ReadAperture() {
  ReportBaseClassCall("CPotentialObjColl", "ReadAperture");
  return 0.0;
}

double CPotentialObjColl::ReadImmersionRefraction() {
  ReportBaseClassCall("CPotentialObjColl", "ReadImmersionRefraction");
  return 0.0;
}

double CPotentialObjColl::ReadMaximumFreeWorkingDistance() {
  ReportBaseClassCall("CPotentialObjColl", "ReadMaximumFreeWorkingDistance");
  return 0.0;
}

long CPotentialObjColl::ReadUVFitness() {
  ReportBaseClassCall("CPotentialObjColl", "ReadUVFitness");
  return 0;
}

long CPotentialObjColl::ReadScanFitness() {
  ReportBaseClassCall("CPotentialObjColl", "ReadScanFitness");
  return 0;
}

bool CPotentialObjColl::ReadCustomerAdded() {
  ReportBaseClassCall("CPotentialObjColl", "ReadCustomerAdded");
  return false;
}

std::string CPotentialObjColl::ReadProducer() {
  ReportBaseClassCall("CPotentialObjColl", "ReadProducer");
  return {};
}

bool CPotentialObjColl::WriteMagnification(double) {
  ReportBaseClassCall("CPotentialObjColl", "WriteMagnification");
  return false;
}

bool CPotentialObjColl::WriteAperture(double) {
  ReportBaseClassCall("CPotentialObjColl", "WriteAperture");
  return false;
}

bool CPotentialObjColl::WriteImmersionRefraction(double) {
  ReportBaseClassCall("CPotentialObjColl", "WriteImmersionRefraction");
  return false;
}

bool CPotentialObjColl::WriteMaximumFreeWorkingDistance(double) {
  ReportBaseClassCall("CPotentialObjColl", "WriteMaximumFreeWorkingDistance");
  return false;
}

bool CPotentialObjColl::WriteUVFitness(long) {
  ReportBaseClassCall("CPotentialObjColl", "WriteUVFitness");
  return false;
}

bool CPotentialObjColl::WriteScanFitness(long) {
  ReportBaseClassCall("CPotentialObjColl", "WriteScanFitness");
  return false;
}

bool CPotentialObjColl::WriteCustomerAdded(bool) {
  ReportBaseClassCall("CPotentialObjColl", "WriteCustomerAdded");
  return false;
}

bool CPotentialObjColl::WriteSummary(const std::string&) {
  ReportBaseClassCall("CPotentialObjColl", "WriteSummary");
  return false;
}

bool CPotentialObjColl::WriteProducer(const std::string&) {
  ReportBaseClassCall("CPotentialObjColl", "WriteProducer");
  return false;
}

}  // namespace yrel::hardware
