#pragma once
// Which correlation engine a new module builds. The processor test picks the
// packed engine when the processor has 64-bit packed-integer instructions;
// the setting YREL_CORRELATION_ENGINE ("packed" or "portable") or
// ForceEngine overrides it. Read when a module is created; any thread.
#include <memory>

#include "fcs/correlator/core/CorrBase.h"

namespace correlix {

enum class Engine { Automatic, Packed, Portable };

bool ProcessorHasMmx();
// Overrides the setting and the processor test for modules created from now
// on; Automatic returns to them.
void ForceEngine(Engine engine);
Engine ChosenEngine();
std::unique_ptr<CorrBase> CreateEngine();

}  // namespace correlix
