/*
 * Ties a filter set to its automation object, made in the constructor and dropped in the
 * destructor.
 */
#include "hardware/light/FiltersetsOle.h"

#include "hardware/light/FiltersetsDispatch.h"

namespace yrel::hardware {

CFiltersetsOle::CFiltersetsOle(std::string className) : CFiltersetsColl(std::move(className)) {
  dispatch_ = MakeBoundDispatch<FiltersetsDispatch>(this);
}

CFiltersetsOle::~CFiltersetsOle() { DropBoundDispatch(dispatch_); }

IDispatch* CFiltersetsOle::GetDispatch() const { return dispatch_; }

NamedDevices<CFiltersetsOle>& CFiltersetsOle::Devices() {
  // Never deleted, so the map outlasts the destructors of static objects at exit.
  static NamedDevices<CFiltersetsOle>* devices = new NamedDevices<CFiltersetsOle>();
  return *devices;
}

}  // namespace yrel::hardware
