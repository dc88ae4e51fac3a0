#pragma once
// CPotentialObjOle: the catalogue's automation layer: its IPotentialObjOle
// object and the module-wide map of entries by catalogue number.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/PotentialObjColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class PotentialObjDispatch;

class CPotentialObjOle : public CPotentialObjColl {
 public:
  explicit CPotentialObjOle(std::string className = "CPotentialObjOle");
  ~CPotentialObjOle() override;
  CPotentialObjOle(const CPotentialObjOle&) = delete;
  CPotentialObjOle& operator=(const CPotentialObjOle&) = delete;

  BOOL Init() override { return TRUE; }
  // The catalogue's reboot, from whichever object is asked.
  bool RebootDevice() { return RebootCatalogue(); }
  // The first entry (map order) whose summary is the text, or null.
  static CPotentialObjOle* FindBySummary(const std::string& summary);

  IDispatch* GetDispatch() const;
  static NamedDevices<CPotentialObjOle>& Devices();

 private:
  PotentialObjDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
