#pragma once
// Test hooks of the simulated digital frame grabber, found with
// GetProcAddress in "mvsdig32.DLL".
#include "platform/instrument/camera/sdig/SdigApi.h"

#define YREL_SDIG_EXPORT extern "C" __attribute__((visibility("default")))

enum SimulatedSdigFault {
  kSdigNoFault = 0,
  kSdigNoDevice = 1,     // mvOpenDevice answers null
  kSdigDeviceError = 2,  // the device reports error 17 "board not found"
  kSdigOneFrame = 3,     // frame memory for one frame only
  kSdigNoMemory = 4,     // none
  kSdigStalls = 5,       // an acquisition never ends
};
YREL_SDIG_EXPORT void SimulatedSdigSetFault(int fault);
// "start 0 offset 0", "stop", "params", "table 15 0 32768", ... one per line; cleared.
YREL_SDIG_EXPORT int SimulatedSdigLog(char* text, int size);
YREL_SDIG_EXPORT void SimulatedSdigReset();
// The picture of the board: 12-bit samples. Without structured illumination
// the sensor model; with the pattern's analog output on, an unpatterned
// background plus an in-focus layer striped with a period of three steps,
// its phase following the output's position (4000 per step by default).
YREL_SDIG_EXPORT int SimulatedSdigBackground(int x, int y);
YREL_SDIG_EXPORT int SimulatedSdigInFocus(int x, int y);
