// The SCSI command interface is loaded by its Windows name; this library
// carries its entry points.
#include "platform/base/Module.h"

namespace {
struct AspiAlias {
  AspiAlias() { yrel::platform::RegisterLibraryAlias("wnaspi32.dll", "libyrel_instrument.so"); }
} g_alias;
}  // namespace
