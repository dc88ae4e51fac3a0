#pragma once
// Folder paths of the dye database: names from the top joined with a
// backslash, no leading, trailing or doubled backslash. Like the database's
// texts, paths compare without regard to (ASCII) case.
#include <string>
#include <string_view>
#include <vector>

namespace yrel::dyedb {

// The longest path and name the database holds, in bytes.
inline constexpr size_t kMaxNameLength = 255;

bool IsValidFolderPath(std::string_view path);
// A dye name: not empty, no longer than kMaxNameLength.
bool IsValidDyeName(std::string_view name);
bool SamePath(std::string_view a, std::string_view b);
// True when `path` is `folder` or lies below it.
bool IsSameOrBelow(std::string_view path, std::string_view folder);
// The path and every folder above it, the top first ("a", "a\b", "a\b\c").
std::vector<std::string> PathAndParents(std::string_view path);

}  // namespace yrel::dyedb
