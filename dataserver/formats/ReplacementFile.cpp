/*
 * Reserves a temporary file in the target's folder, hands out its name to a writer, then either
 * renames it over the target or deletes it.
 */
#include "dataserver/formats/ReplacementFile.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"
#include "platform/base/TempFile.h"

namespace {

std::string FolderOf(const std::string& path) {
  // "out/a.tif" gives "out/" and a bare name gives "."; staying in the target's folder keeps the
  // later rename on one volume.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
}

}  // namespace

bool CReplacementFile::Create(const char* target) {
  Discard();
  if (!target || !*target) return false;
  m_target = target;
  char name[MAX_PATH];
  // With 0 as the unique number the call also creates the file, so later failures must delete it.
  if (!GetTempFileNameA(FolderOf(m_target).c_str(), "new", 0, name)) return false;
  m_path = name;
  if (!yrel::platform::ToPosixPath(name, m_posix)) {
    Discard();
    return false;
  }
  return true;
}

bool CReplacementFile::Commit() {
  if (m_path.empty()) return false;
  // The file takes the target's permission bits, or for a new one those of
  // the user's file-creation mask, not the temporary's private ones.
  std::string target;
  const bool moved = yrel::platform::ToPosixPath(m_target.c_str(), target) &&
                     yrel::platform::CommitReplacement(m_posix, target);
  if (!moved) {
    Discard();
    return false;
  }
  // Emptied so that the destructor's Discard finds nothing to delete.
  m_path.clear();
  m_posix.clear();
  return true;
}

void CReplacementFile::Discard() {
  if (!m_path.empty()) DeleteFileA(m_path.c_str());
  m_path.clear();
  m_posix.clear();
}
