#pragma once
// Unpacking of raw grab-buffer lines into one plain line per image channel:
// oversampled pixels averaged, interleaved detector pairs split, camera
// words reduced to the image's sample width. Stateless kernels over caller
// buffers; they allocate nothing.
//
// Sample modes: 8 (bytes in, bytes out), 12 (12-bit words in and out), 16
// (full 16-bit words in, 12-bit words out).
#include "platform/base/WinTypes.h"

// out2 is written only for an interleaved pair. 0 (nothing written) for an
// unknown mode.
int UnpackDetectorLine(void* out1, void* out2, const void* source, int pixels, BOOL interleaved,
                       int samplesPerPixel, int mode);
// Camera words; with three components word 3i goes to outC, 3i+1 to outB and
// 3i+2 to outA. Modes 8 and 12 only.
int UnpackCameraLine(void* outA, void* outB, void* outC, const WORD* source, int pixels, BOOL threeComponents,
                     int mode);
