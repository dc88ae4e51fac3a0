#pragma once
// The entry points of the camera control library as this system calls
// them, under their plain symbol names (the loader maps the library's
// decorated names, "_VornInit@0", to these). 32-bit values are int32_t;
// frames and buffers are pointers; white balances are doubles. Results are
// 0 for success unless a comment says otherwise.
#include <cstdint>

extern "C" {

struct KaltrixRect {
  int32_t left, top, right, bottom;  // sensor pixels
};

// Called by an acquisition with a notification type and the caller's
// context; a non-zero answer for types 1 and 2 aborts the acquisition.
typedef int32_t (*KaltrixNotify)(int32_t, int32_t, int32_t type, void* context);
// Called when a black reference has been calculated.
typedef int32_t (*KaltrixCompletion)();

typedef int32_t (*KaltrixVoid)();
typedef int32_t (*KaltrixInt)(int32_t);
typedef int32_t (*KaltrixIntInt)(int32_t, int32_t);
typedef int32_t (*KaltrixPointer)(void*);
typedef int32_t (*KaltrixResolutionValues)(int32_t index, int32_t* width, int32_t* height, int32_t* kind);
typedef int32_t (*KaltrixRectCall)(KaltrixRect*);
typedef int32_t (*KaltrixAcquisition)(void* target, int32_t bytes, int32_t more);
typedef int32_t (*KaltrixAcquisitionEx)(void* target, int32_t bytes, KaltrixNotify notify, void* context);
typedef int32_t (*KaltrixThreeInts)(int32_t* minimum, int32_t* maximum, int32_t* step);
typedef int32_t (*KaltrixFastReady)(void* target, int32_t bytes, int32_t more);
typedef int32_t (*KaltrixBlackRef)(KaltrixCompletion done);
typedef int32_t (*KaltrixThreeDoubles)(double red, double green, double blue);
typedef int32_t (*KaltrixThreeDoublesOut)(double* red, double* green, double* blue);
typedef int32_t (*KaltrixSize)(int32_t* width, int32_t* height);
}
