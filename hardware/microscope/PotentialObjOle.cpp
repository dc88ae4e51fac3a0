/*
 * Ties each catalogue object to an automation object for its lifetime and holds the map they all
 * share.
 */
#include "hardware/microscope/PotentialObjOle.h"

#include "hardware/microscope/PotentialObjDispatch.h"

namespace yrel::hardware {

CPotentialObjOle::CPotentialObjOle(std::string className) : CPotentialObjColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<PotentialObjDispatch>(this);
}

CPotentialObjOle::~CPotentialObjOle() { DropBoundDispatch(dispatch_); }

IDispatch* CPotentialObjOle::GetDispatch() const { return dispatch_; }

NamedDevices<CPotentialObjOle>& CPotentialObjOle::Devices() {
  // Created on first use and not deleted at exit, so static teardown destroys no entries;
  // PotentialObjCollection::DeleteCollection empties it.
  static NamedDevices<CPotentialObjOle>* devices = new NamedDevices<CPotentialObjOle>();
  return *devices;
}

CPotentialObjOle* CPotentialObjOle::FindBySummary(const std::string& summary) {
  for (CPotentialObjOle* entry : Devices().All())
    if (entry->Summary() == summary) return entry;
  return nullptr;
}

}  // namespace yrel::hardware
