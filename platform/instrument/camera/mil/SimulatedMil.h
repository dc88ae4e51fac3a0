#pragma once
// Test hooks of the simulated imaging library, found with GetProcAddress.
#include "platform/instrument/camera/mil/MilApi.h"

#define YREL_MIL_EXPORT extern "C" __attribute__((visibility("default")))

enum SimulatedMilFault {
  kMilNoFault = 0,
  kMilNoSystem = 1,       // MsysAlloc answers 0
  kMilNoDigitizer = 2,    // MdigAlloc answers 0
  kMilOneBuffer = 3,      // board memory for one frame buffer only
  kMilNoBuffer = 4,       // none
};
YREL_MIL_EXPORT void SimulatedMilSetFault(int fault);
// The call log, one "Name(arguments)" per line, and its clearing.
YREL_MIL_EXPORT int SimulatedMilLog(char* text, int size);
YREL_MIL_EXPORT void SimulatedMilReset();
// Frames grabbed since the reset.
YREL_MIL_EXPORT int SimulatedMilFrames();
