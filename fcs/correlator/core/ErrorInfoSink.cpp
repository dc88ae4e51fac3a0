#include "fcs/correlator/core/ErrorInfoSink.h"

namespace correlix {
namespace {
thread_local std::string description;
}

void ClearThreadErrorInfo() { description.clear(); }
void SetThreadErrorInfo(const std::string& text) { description = text; }
std::string ThreadErrorDescription() { return description; }

}  // namespace correlix
