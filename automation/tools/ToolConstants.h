#pragma once
// Numbers the tool functions share: the host's own events they raise and
// the power-changeability flags of a hardware laser.
#include "platform/base/WinTypes.h"

namespace kqv::tools {

constexpr LONG kEventDataChanged = 1002;
constexpr LONG kEventMacroButtonChanged = 1003;
constexpr LONG kEventMicroscopeConfigButtonChanged = 1008;
constexpr LONG kEventMicroStateChanged = 1020;

constexpr LONG kPowerInPercent = 1;
constexpr LONG kPowerInMilliwatt = 2;
constexpr LONG kPumpPowerInMilliwatt = 8;

}  // namespace kqv::tools
