#pragma once
// CAutomationLinks: the automation host's objects a command group works on:
// the seven the root hands over (application, entry object, FCS object,
// tools, information, constants, options; each a counted reference or null)
// and what is fetched from them: the current recording, the hardware and its
// scan control. The tool and option objects are reached by late binding.
//
// Owner: the command group it is a base of. Main thread only. Released with
// the group (or by a new hand-over).
#include "interfaces/automation/IFcs.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/automation/IKqvConstants.h"
#include "interfaces/automation/IKqvHardware.h"
#include "interfaces/automation/IKqvInfo.h"

namespace frontis {

class CAutomationLinks {
 public:
  CAutomationLinks() = default;
  CAutomationLinks(const CAutomationLinks&) = delete;
  CAutomationLinks& operator=(const CAutomationLinks&) = delete;
  virtual ~CAutomationLinks();

  // Keeps the seven objects, then fetches the recording, the hardware and
  // its scan control; answers the first failure.
  virtual HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                       IKqvInfo* info, IKqvConstants* constants, IDispatch* options);

  IKqvApplication* Application() const { return application_; }
  IKqv* Kqv() const { return kqv_; }
  IFcs* Fcs() const { return fcs_; }
  IDispatch* Tools() const { return tools_; }
  IKqvInfo* Info() const { return info_; }
  IKqvConstants* Constants() const { return constants_; }
  IDispatch* Options() const { return options_; }
  IDispatch* Recording() const { return recording_; }
  IKqvHardware* Hardware() const { return hardware_; }
  IDispatch* ScanControl() const { return scanControl_; }

 protected:
  void ReleaseAutomationObjects();

 private:
  IKqvApplication* application_ = nullptr;
  IKqv* kqv_ = nullptr;
  IFcs* fcs_ = nullptr;
  IDispatch* tools_ = nullptr;
  IKqvInfo* info_ = nullptr;
  IKqvConstants* constants_ = nullptr;
  IDispatch* options_ = nullptr;
  IDispatch* recording_ = nullptr;
  IKqvHardware* hardware_ = nullptr;
  IDispatch* scanControl_ = nullptr;
};

}  // namespace frontis
