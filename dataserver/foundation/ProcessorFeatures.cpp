/*
 * Reduces what the system and CPUID report about the processor to a few flags, from which the
 * feature checks answer. A check asks Current, which gives a fixed set while a processor is forced
 * and otherwise the set that Cached obtained from Query on first use. Decoding works on plain
 * values and touches no hardware; Query gathers them.
 */
#include "dataserver/foundation/ProcessorFeatures.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "platform/base/SystemInfo.h"

namespace {

struct Features {
  int mmx = 0;
  int level6 = 0;
  int family = 0;
};

Features Query() {
  Features f;
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  ProcessorIdentification id;
  id.level = info.wProcessorLevel;
  id.processorType = info.dwProcessorType;
  // This system is of the NT family.
#if defined(__x86_64__) || defined(__i386__)
  id.x86 = info.u.s.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ||
           info.u.s.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  unsigned a = 0, b = 0, c = 0, d = 0;
  // __get_cpuid returns 0 for a function the processor lacks; the fields then keep their zeros and
  // decoding reports no MMX and no family.
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    id.highestFunction = a;
    if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) id.signature = a, id.featureFlags = d;
  }
#endif
  const ProcessorAnswers answers = DecodeProcessorIdentification(id);
  f.mmx = answers.mmx;
  f.level6 = answers.level6;
  // Families other than 6 and 15 become 0, so both family checks then answer 0.
  f.family = answers.family6 ? 6 : answers.family15 ? 15 : 0;
  return f;
}

const Features& Cached() {
  // Initialisation of a local static is thread-safe, so concurrent first callers share one query.
  static const Features features = Query();
  return features;
}

std::atomic<int> g_forced{static_cast<int>(ForcedProcessor::Detected)};

Features Current() {
  switch (static_cast<ForcedProcessor>(g_forced.load(std::memory_order_relaxed))) {
    case ForcedProcessor::NoMmx: return Features{0, 0, 6};
    case ForcedProcessor::MmxFamily5: return Features{1, 0, 5};
    case ForcedProcessor::MmxFamily6: return Features{1, 1, 6};
    case ForcedProcessor::MmxFamily15: return Features{1, 0, 15};
    case ForcedProcessor::Detected: break;
  }
  return Cached();
}

}  // namespace

ProcessorAnswers DecodeProcessorIdentification(const ProcessorIdentification& id) {
  ProcessorAnswers a;
  if (!id.x86) return a;
  if (id.windows95Family) {
    if (id.processorType == 386 || id.processorType == 486) return a;
  } else {
    if (id.level < 5) return a;
    // Comes before the test of function 1, so a level 6 system keeps this answer even without
    // identification data.
    a.level6 = id.level == 6 ? 1 : 0;
  }
  if (id.highestFunction < 1) return a;
  a.mmx = (id.featureFlags >> 23) & 1;
  // Signature 0x306A9 shifted by 8 gives 0x306, whose low four bits are 6.
  const unsigned family = (id.signature >> 8) & 0xF;
  a.family6 = family == 6 ? 1 : 0;
  a.family15 = family == 15 ? 1 : 0;
  return a;
}

int IsMmxAvailable() { return Current().mmx; }
int IsSixthGenerationProcessor() { return Current().level6; }

int HasMmx() { return Current().mmx; }
int IsProcessorFamily6() { return Current().family == 6 ? 1 : 0; }
int IsProcessorFamily15() { return Current().family == 15 ? 1 : 0; }

void ForceProcessorFeatures(ForcedProcessor processor) {
  g_forced.store(static_cast<int>(processor), std::memory_order_relaxed);
}
