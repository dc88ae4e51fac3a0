#pragma once
// Names of keys and values: the folded form under which they are compared,
// and the splitting of a key path into its names. Free functions, no state.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

// The upper-case form of a UTF-8 name, used for case-insensitive lookup
// (Unicode simple upper-case mapping); bytes that are not UTF-8 stay as
// they are.
std::string FoldKeyName(std::string_view name);

// Splits "a\b\c" into its names. A null or empty path has none; one trailing
// '\' is ignored. A leading '\' or an empty name inside the path gives
// ERROR_BAD_PATHNAME. "." and ".." are names like any other.
LONG SplitKeyPath(const char* path, std::vector<std::string>* names);

}  // namespace yrel::platform
