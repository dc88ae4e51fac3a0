#include "dataserver/foundation/ProcessorFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "platform/base/SystemInfo.h"

namespace {

struct Features {
  int mmx = 0;
  int level6 = 0;
};

Features Query() {
  Features f;
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  f.level6 = info.wProcessorLevel == 6 ? 1 : 0;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d) && a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) f.mmx = (d >> 23) & 1;
#endif
  return f;
}

const Features& Cached() {
  static const Features features = Query();
  return features;
}

}  // namespace

int IsMmxAvailable() { return Cached().mmx; }
int IsProcessorLevel6() { return Cached().level6; }
