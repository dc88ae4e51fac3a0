#pragma once
// The key a resource is filed under: "#<number>" for an integer resource
// (MAKEINTRESOURCE), else the name in upper case (names ignore case). Internal.
#include <string>

#include "platform/win/WinUser.h"

namespace yrel::platform {

std::string ResourceKey(LPCSTR name);

}  // namespace yrel::platform
