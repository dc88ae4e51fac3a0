// A shared library with resources of its own, for the per-module lookups.
#include "platform/base/Module.h"

extern "C" HMODULE ResourceProbeModule() { return YREL_THIS_MODULE(); }
