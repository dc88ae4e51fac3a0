#include "hardware/light/CmdRevolver.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CCmdRevolver";
}

bool CCmdRevolver::ReadPositionCount(int&) { return ReportBaseClassCall(kClass, "ReadPositionCount"), false; }
bool CCmdRevolver::ReadPosition(int&) { return ReportBaseClassCall(kClass, "ReadPosition"), false; }
bool CCmdRevolver::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CCmdRevolver::IsMoveBitSet(long) { return ReportBaseClassCall(kClass, "IsMoveBitSet"), false; }
bool CCmdRevolver::SelectPosition(int) { return ReportBaseClassCall(kClass, "SelectPosition"), false; }

}  // namespace yrel::hardware
