#pragma once
// A file that a library writes by name: reserved beside its target under a
// new name, renamed over the target by Commit, and deleted when it is not
// committed, so a failed or cancelled write keeps the previous file and
// leaves no partial one. Owned by one write, on one thread.
#include <string>

class CReplacementFile {
 public:
  CReplacementFile() = default;
  ~CReplacementFile() { Discard(); }
  CReplacementFile(const CReplacementFile&) = delete;
  CReplacementFile& operator=(const CReplacementFile&) = delete;

  bool Create(const char* target);
  // The file-system path of the new file, for the library's open.
  const std::string& PosixPath() const { return m_posix; }
  // Its path as the file calls take it.
  const std::string& Path() const { return m_path; }
  bool Commit();
  void Discard();

 private:
  std::string m_target;
  std::string m_path;
  std::string m_posix;
};
