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

// What the system and the processor's identification report, and the three
// answers taken from it: nothing unless the architecture is x86 (x86-64
// counts) at level 5 or above and identification function 1 exists; then
// the family is bits 8 to 11 of the signature (extended family bits are not
// consulted) and MMX bit 23 of the feature flags.
struct ProcessorIdentification {
  bool x86 = false;
  int level = 0;                 // the system's processor level
  unsigned highestFunction = 0;  // of identification function 0
  unsigned signature = 0;        // EAX of function 1
  unsigned featureFlags = 0;     // EDX of function 1
};
struct ProcessorAnswers {
  int mmx = 0;
  int family6 = 0;
  int family15 = 0;
};
ProcessorAnswers DecodeProcessorIdentification(const ProcessorIdentification& id);

// A processor that HasMmx, IsProcessorFamily6 and IsProcessorFamily15 report
// instead of the detected one.
enum class ForcedProcessor { Detected, NoMmx, MmxFamily5, MmxFamily6, MmxFamily15 };
void ForceProcessorFeatures(ForcedProcessor processor);
