#pragma once
// The FCS display server's objects below its root, in memory, for the fake
// display server: measure parameters with their own beam path and sample
// carrier, and a method database of methods, sample carriers and beam paths
// found by name or position, added and deleted, each record a live object
// whose writes change the record.
#include <string>
#include <vector>

#include "fcs/display/testing/FakeFcsObject.h"

namespace yrel::fcs::testing {

// A beam path; a sample carrier whose "SampleDistribution" is one 32-bit
// flag per chamber; measure parameters owning one of each.
CComPtr<FakeFcsObject> MakeFakeBeamPath();
CComPtr<FakeFcsObject> MakeFakeSampleCarrier();
CComPtr<FakeFcsObject> MakeFakeMeasureParameters();
// The beam path and carrier inside measure parameters.
FakeFcsObject* FakeBeamPathOf(FakeFcsObject* parameters);
FakeFcsObject* FakeSampleCarrierOf(FakeFcsObject* parameters);
// Takes over every value of the source parameters, their beam path and carrier included.
void CopyFakeMeasureParameters(FakeFcsObject* target, FakeFcsObject* source);

class FakeFcsMethodDatabase {
 public:
  FakeFcsMethodDatabase();
  FakeFcsMethodDatabase(const FakeFcsMethodDatabase&) = delete;
  FakeFcsMethodDatabase& operator=(const FakeFcsMethodDatabase&) = delete;

  FakeFcsObject* Object() { return m_object; }
  // Records made by name, as a test sets the database up.
  FakeFcsObject* AddMethod(const std::string& name);
  FakeFcsObject* AddBeamPath(const std::string& name);
  FakeFcsObject* AddSampleCarrier(const std::string& name, LONG rows, LONG columns);
  // Stores a copy of the parameters as the method of their "MethodName"
  // (new or overwritten); false when refused.
  bool StoreMethod(FakeFcsObject* parameters);
  bool refuseStore = false;

 private:
  struct List {
    std::vector<CComPtr<FakeFcsObject>> records;
    int current = -1;
    FakeFcsObject* Current() const { return current >= 0 ? records[current].p : nullptr; }
  };
  static std::string NameOf(FakeFcsObject* record);
  static int Find(const List& list, const std::string& name);
  void Serve(List& list, DISPID moveIndex, DISPID move, DISPID moveSilent, DISPID count, DISPID name, DISPID add,
             DISPID remove, DISPID object, CComPtr<FakeFcsObject> (*make)());
  bool InUse(FakeFcsObject* beamPath) const;

  CComPtr<FakeFcsObject> m_object;
  List m_methods, m_carriers, m_beamPaths;
};

}  // namespace yrel::fcs::testing
