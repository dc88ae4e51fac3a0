#pragma once
// Where the correlator's error descriptions go: the calling thread's COM
// error information.
#include <string>

namespace correlix {

void ClearThreadErrorInfo();
void SetThreadErrorInfo(const std::string& description);
// The description of the thread's error information, empty when none is set.
std::string ThreadErrorDescription();

}  // namespace correlix
