#pragma once
// CFiltersetsOle: the filter set kind with its automation face
// IFiltersets; as an object of its own, the collection's. The sets live in
// Devices(), the process-wide map by name.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/FiltersetsColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class FiltersetsDispatch;

class CFiltersetsOle : public CFiltersetsColl {
 public:
  explicit CFiltersetsOle(std::string className = "CFilterSetsColl");
  ~CFiltersetsOle() override;
  CFiltersetsOle(const CFiltersetsOle&) = delete;
  CFiltersetsOle& operator=(const CFiltersetsOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CFiltersetsOle>& Devices();

 private:
  FiltersetsDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
