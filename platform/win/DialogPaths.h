#pragma once
// What the file and print dialogs ask of a path the user typed, in the
// program's path form or the system's.
#include <string>

namespace yrel::platform::win {

bool IsFolder(const std::string& path);
bool Exists(const std::string& path);
// The folder above `path`, in its own spelling ("/" stays "/").
std::string ParentOf(std::string path);

}  // namespace yrel::platform::win
