#pragma once
// CMicroscopeLinks: the stand controller and its four sub-objects, for the
// command groups that work on the stand. A new controller replaces the old
// one; a null controller leaves the group without one.
//
// Owner: the command group it is a base of. Main thread only.
#include "interfaces/stand/Stativo.h"

namespace frontis {

class CMicroscopeLinks {
 public:
  CMicroscopeLinks() = default;
  CMicroscopeLinks(const CMicroscopeLinks&) = delete;
  CMicroscopeLinks& operator=(const CMicroscopeLinks&) = delete;
  virtual ~CMicroscopeLinks();

  // Releases what was held, keeps the controller and fetches its
  // information, control, maintenance and settings objects; the first
  // failure is answered.
  virtual HRESULT SetMicroscopeController(IMicroscopeController* controller);

  IMicroscopeController* Controller() const { return controller_; }
  IMicroscopeInfo* MicroscopeInfo() const { return info_; }
  IMicroscopeCtl* MicroscopeCtl() const { return ctl_; }
  IMicroscopeMaintain* MicroscopeMaintain() const { return maintain_; }
  IMicroscopeSettings* MicroscopeSettings() const { return settings_; }

 private:
  void ReleaseController();

  IMicroscopeController* controller_ = nullptr;
  IMicroscopeInfo* info_ = nullptr;
  IMicroscopeCtl* ctl_ = nullptr;
  IMicroscopeMaintain* maintain_ = nullptr;
  IMicroscopeSettings* settings_ = nullptr;
};

}  // namespace frontis
