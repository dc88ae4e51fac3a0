#pragma once
// The simulated camera: the 36 "Photometrics" entry points of the camera
// library with C linkage, plus test hooks. A snap exposes for the exposure
// time on the platform's clock, then writes a 12-bit pattern into the buffer
// line by line (the pixel counter follows) and counts the image.
#include <cstdint>

#define YREL_CAMERA_EXPORT extern "C" __attribute__((visibility("default")))
// Every entry point has one signature: two machine words in, in call order
// (unused ones 0; buffers as addresses), one out.
#define YREL_CAMERA_ENTRY(name) YREL_CAMERA_EXPORT intptr_t name([[maybe_unused]] intptr_t first, [[maybe_unused]] intptr_t second)

// Test hooks, found with GetProcAddress.
enum SimulatedCameraFault { kCameraNoFault = 0, kCameraRefusesInit = 1, kCameraStalls = 2 };
YREL_CAMERA_EXPORT void SimulatedCameraSetFault(int fault);
// The pattern value of a pixel of image number `image` (from 0).
YREL_CAMERA_EXPORT int SimulatedCameraPattern(int x, int y, int image);
// Restores the defaults (stops any acquisition).
YREL_CAMERA_EXPORT void SimulatedCameraReset();
