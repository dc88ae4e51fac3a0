#pragma once
// The boot's filter set step (table "Ketra Filtersets"): makes the filter
// wheels, gives each its filters from "Ketra Filters" and starts it; at
// shutdown the filters and sets go. Its automation is the collection
// object's IFiltersets.
#include "hardware/core/BootCollection.h"
#include "hardware/light/FiltersetsOle.h"

namespace yrel::hardware {

class FiltersetsBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Filtersets"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CFiltersetsOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CFiltersetsOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CFiltersetsOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CFiltersetsOle::Devices().Count(); }
  // Every set hears it; the coupled wheels that name the wheel follow it.
  void FollowWheel(long position, const std::string& wheel) override {
    for (CFiltersetsOle* set : CFiltersetsOle::Devices().All()) set->ChangeCoupledFilter(int(position), wheel);
  }

 private:
  CFiltersetsOle collection_;
};

}  // namespace yrel::hardware
