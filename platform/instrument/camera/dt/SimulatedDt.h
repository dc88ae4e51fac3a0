#pragma once
// Test hooks of the simulated monochrome frame grabber, found with
// GetProcAddress in "OLFG32.DLL".
#include "platform/instrument/camera/dt/DtApi.h"

#define YREL_DT_EXPORT extern "C" __attribute__((visibility("default")))

enum SimulatedDtFault {
  kDtNoFault = 0,
  kDtNoDevice = 1,   // OlImgOpenDevice fails
  kDtOneFrame = 2,   // board memory for one built-in frame
  kDtNoFrame = 3,    // none
};
YREL_DT_EXPORT void SimulatedDtSetFault(int fault);
YREL_DT_EXPORT int SimulatedDtLog(char* text, int size);  // and clears it
YREL_DT_EXPORT void SimulatedDtReset();
// Built-in frames are 768 x 576 bytes; an acquisition fills the whole frame
// from the sensor model, 8 bits, one sample per sensor pixel.
constexpr int kDtFrameWidth = 768, kDtFrameHeight = 576;
