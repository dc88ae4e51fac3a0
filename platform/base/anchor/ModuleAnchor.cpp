#include "platform/base/Module.h"

// One per module (hidden), so YREL_THIS_MODULE names the module it is compiled into.
extern "C" __attribute__((visibility("hidden"))) const char yrel_module_anchor_ = 0;
