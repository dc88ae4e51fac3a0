#pragma once
// The file operations of the main window on Windows-style paths (the path
// layer maps them): existence, folders, copies, deletion and the read-only
// and hidden attributes. A failing copy or deletion throws FileError.
#include <stdexcept>
#include <string>

namespace yrel::setarn::files {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
void CreateFolder(const std::string& path);
// Copies over an existing target.
void CopyOver(const std::string& from, const std::string& to);
// Deletes a file, also a read-only one; nothing when it is missing.
void Delete(const std::string& path);
// Renames over an existing target.
void Replace(const std::string& from, const std::string& to);
void ClearReadOnly(const std::string& path);
void MakeReadOnly(const std::string& path);
bool IsReadOnly(const std::string& path);
// The delivery copy's attributes: both read-only and hidden, or neither
// (the hidden bit goes first, as a hidden file takes no other change).
void MakeReadOnlyAndHidden(const std::string& path);
void ClearReadOnlyAndHidden(const std::string& path);
bool IsHidden(const std::string& path);

}  // namespace yrel::setarn::files
