/*
 * Picks the correlation engine for a new module and builds it. A forced choice comes before the
 * environment setting, and that before the processor test; each later source is asked only while
 * the answer is still Automatic.
 */
#include "fcs/correlator/core/EngineChoice.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "fcs/correlator/core/MmxCorrelation.h"
#include "fcs/correlator/core/PortableCorrelation.h"

namespace correlix {
namespace {
std::atomic<Engine> forced{Engine::Automatic};

Engine FromSetting() {
  const char* value = std::getenv("YREL_CORRELATION_ENGINE");
  if (value && std::strcmp(value, "packed") == 0) return Engine::Packed;
  // The match is exact, so a value such as "Packed" leaves the choice to the processor test.
  if (value && std::strcmp(value, "portable") == 0) return Engine::Portable;
  return Engine::Automatic;
}
}  // namespace

bool ProcessorHasMmx() {
  // The test runs once, on the first call; simultaneous first callers wait for its result.
  static const bool has = [] {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("mmx") != 0;
#else
    return false;
#endif
  }();
  return has;
}

void ForceEngine(Engine engine) { forced = engine; }

Engine ChosenEngine() {
  Engine e = forced.load();
  if (e == Engine::Automatic) e = FromSetting();
  if (e == Engine::Automatic) e = ProcessorHasMmx() ? Engine::Packed : Engine::Portable;
  return e;
}

std::unique_ptr<CorrBase> CreateEngine() {
  if (ChosenEngine() == Engine::Packed) return std::make_unique<MmxCorrelation>();
  return std::make_unique<PortableCorrelation>();
}

}  // namespace correlix
