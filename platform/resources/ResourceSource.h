#pragma once
// The C++ source that carries a script's resources into its module: the
// bytes of each resource and a registration (platform/base/Resources.h) made
// when the module is loaded.
#include <string>

#include "platform/resources/ResourceScript.h"

namespace yrel::resources {

std::string ResourceSource(const Script& script, const std::string& scriptPath);

}  // namespace yrel::resources
