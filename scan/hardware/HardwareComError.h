#pragma once
// CHardwareComError: the one exception of the scan controller. A failing
// HRESULT of a hardware-server collection member, item lookup or
// dispatch-only device member leaves the call as this exception, carrying
// the HRESULT, the member called and the server's error information. The
// callers that run under a COM method (identification, refresh, the engine)
// catch it; it never crosses a COM method.
#include <stdexcept>
#include <string>

#include "platform/com/HResult.h"

class CHardwareComError : public std::runtime_error {
 public:
  CHardwareComError(HRESULT hr, std::string member, std::string source = {}, std::string description = {});

  HRESULT Error() const { return hr_; }
  const std::string& Member() const { return member_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  HRESULT hr_;
  std::string member_, source_, description_;
};
