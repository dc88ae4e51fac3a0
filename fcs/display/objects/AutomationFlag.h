#pragma once
// A flag as the automation faces hand it out: -1 for set, 0 for clear.
#include "platform/base/WinTypes.h"

inline SHORT AutomationFlag(BOOL value) { return value ? -1 : 0; }
