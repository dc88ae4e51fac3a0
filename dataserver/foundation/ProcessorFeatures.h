#pragma once
// The processor checks that choose accelerated pixel kernels. The answers
// come from one query on first use and are kept for the process; any thread.
// Tests may force a processor (ForceProcessorFeatures) so that every variant
// runs on this machine.
#include "platform/base/WinTypes.h"

// Nonzero when the processor reports the MMX instruction set (bit 23 of the
// feature flags of identification function 1).
int IsMmxAvailable();
// Nonzero when the system reports processor level 6.
int IsProcessorLevel6();

// The render objects' checks: MMX, and the family number (bits 8 to 11 of
// identification function 1) being 6 or 15. An x86-64 processor counts as x86;
// other architectures report no feature.
int HasMmx();
int IsProcessorFamily6();
int IsProcessorFamily15();

// A processor that HasMmx, IsProcessorFamily6 and IsProcessorFamily15 report
// instead of the detected one.
enum class ForcedProcessor { Detected, NoMmx, MmxFamily5, MmxFamily6, MmxFamily15 };
void ForceProcessorFeatures(ForcedProcessor processor);
