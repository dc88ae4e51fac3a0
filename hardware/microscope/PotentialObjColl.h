#pragma once
// CPotentialObjColl: the objective catalogue (table "Potential Objective
// Lenses") and the base of its entries. The catalogue operations act on the
// module-wide map of entries; an entry's reads and writes of its columns are
// the entry's, and reaching them on the catalogue reports the base-class call.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CPotentialObjColl : public CKqvObject {
 public:
  static constexpr const char* kTable = "Potential Objective Lenses";
  static constexpr int kEventPotentialObjectives = 20;

  explicit CPotentialObjColl(std::string className = "CPotentialObjColl") : CKqvObject(std::move(className)) {
    SetTableName(kTable);
  }

  // A new record and entry under a catalogue number not yet taken.
  static bool AddObjective(const std::string& id);
  // The record and the entry of a catalogue number.
  static bool DeleteObjective(const std::string& id);
  // Every entry read again from the table; event 20 with their number.
  static bool RebootCatalogue();
  // Reads the table's records into the map; the number of entries.
  static long ReadCatalogue();

  virtual std::string ReadSummary();
  virtual double ReadMagnification();
  virtual double ReadAperture();
  virtual double ReadImmersionRefraction();
  virtual double ReadMaximumFreeWorkingDistance();
  virtual long ReadUVFitness();
  virtual long ReadScanFitness();
  virtual bool ReadCustomerAdded();
  virtual std::string ReadProducer();
  virtual bool WriteMagnification(double value);
  virtual bool WriteAperture(double value);
  virtual bool WriteImmersionRefraction(double value);
  virtual bool WriteMaximumFreeWorkingDistance(double value);
  virtual bool WriteUVFitness(long value);
  virtual bool WriteScanFitness(long value);
  virtual bool WriteCustomerAdded(bool value);
  virtual bool WriteSummary(const std::string& value);
  virtual bool WriteProducer(const std::string& value);
};

}  // namespace yrel::hardware
