#pragma once
// The processor checks that choose accelerated pixel kernels. The answers
// come from one query on first use and are kept for the process; any thread.
// Tests may force a processor (ForceProcessorFeatures) so that every variant
// runs on this machine.
#include "platform/base/WinTypes.h"

// The display engine's checks. Nonzero when the processor reports the MMX
// instruction set (bit 23 of the feature flags of identification function
// 1); nonzero for a sixth-generation processor (level 6) on an NT-family
// system. Both 0 off x86. Forcing (below) replaces them too.
int IsMmxAvailable();
int IsSixthGenerationProcessor();

// The render objects' checks: MMX, and the family number (bits 8 to 11 of
// identification function 1) being 6 or 15. An x86-64 processor counts as x86;
// other architectures report no feature.
int HasMmx();
int IsProcessorFamily6();
int IsProcessorFamily15();

// What the system and the processor's identification report, and the
// answers taken from it. Off x86 (x86-64 counts) nothing. A Windows 95-family
// system with a 386 or 486 reports nothing and never level 6; an NT-family
// system below level 5 reports nothing, at level 6 the sixth generation.
// MMX is bit 23 of the feature flags of function 1 when that function
// exists. The family is bits 8 to 11 of the signature (extended family bits
// are not consulted) with function 1, whatever the level a Windows 95-family
// system reports.
struct ProcessorIdentification {
  bool x86 = false;
  int level = 0;                 // the system's processor level
  unsigned highestFunction = 0;  // of identification function 0
  unsigned signature = 0;        // EAX of function 1
  unsigned featureFlags = 0;     // EDX of function 1
  bool windows95Family = false;  // the top bit of the system version
  unsigned processorType = 0;    // the system's processor type (386, 486, ...)
};
struct ProcessorAnswers {
  int mmx = 0;
  int family6 = 0;
  int family15 = 0;
  int level6 = 0;
};
ProcessorAnswers DecodeProcessorIdentification(const ProcessorIdentification& id);

// A processor that every check above reports instead of the detected one.
enum class ForcedProcessor { Detected, NoMmx, MmxFamily5, MmxFamily6, MmxFamily15 };
void ForceProcessorFeatures(ForcedProcessor processor);
