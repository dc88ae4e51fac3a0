#pragma once
// Online ratio kernels: one output line computed pixel by pixel from two
// source lines of the same width (8-bit bytes or 12-bit words) with the ratio
// channel's constants, and one float value of the same formulas. Results above full scale clamp to it, below 1 (or not
// a number) give 0, the rest round half to even.
#include "platform/base/WinTypes.h"

// Kernel indices of the ratio types Subtract (1) .. Ref (5).
enum { kRatioKernelSubtract, kRatioKernelDivide, kRatioKernelRatio, kRatioKernelHill, kRatioKernelRef };

// 0 for a kernel index outside 0 .. 4, a width other than 8 or 12, or
// pixels < 0 (nothing written); 1 otherwise.
int ComputeRatioLine(void* out, const void* s1, const void* s2, int pixels, double c0, double c1, double c2,
                     double c3, double c4, double c5, int kernel, int bits);
// One value of the same formulas, not clamped (0 where the divisor is too
// small); 0 (nothing written) for a kernel index outside 0 .. 4.
int ComputeRatioValue(float* out, float s1, float s2, double c0, double c1, double c2, double c3, double c4,
                      double c5, int kernel);
// The kernel index of an enumRatioType value; -1 for a type without kernel.
int RatioKernelForType(int ratioType);
