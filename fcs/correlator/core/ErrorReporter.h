#pragma once
// Error reporting of the correlator's interface members: every member first
// clears the thread's error information, and a failure sets it with the
// message text of its code (for 0x8000F001..0x8000F026 the text of the
// module's message table, Correlix.rc, the system's text otherwise), followed by ": " and a pending detail text
// when one was set. Any thread; the state is per thread.
#include <string>

#include "platform/com/HResult.h"

namespace correlix {

class ErrorReporter {
 public:
  // The description a failure with this code gets.
  static std::string MessageText(HRESULT hr);
  // Start of a member: no error information, no detail text.
  static void Clear();
  static void SetDetail(const std::string& detail);
  // Sets the thread's error information for hr and returns hr.
  static HRESULT Report(HRESULT hr);
};

}  // namespace correlix
