#pragma once
// The file operations of the main window on Windows-style paths (the path
// layer maps them): existence, folders, copies, deletion and the read-only
// attribute. A failing copy or deletion throws FileError.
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
// Sets the read-only attribute (files here have no hidden attribute).
void MakeReadOnly(const std::string& path);
bool IsReadOnly(const std::string& path);

}  // namespace yrel::setarn::files
