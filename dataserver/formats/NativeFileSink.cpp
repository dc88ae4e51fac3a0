/*
 * Writes a save into a temporary file beside the target, then renames it over the target or
 * deletes it. Create comes first; WriteAt and Commit fail while no file is open. m_file and m_path
 * carry the state: Commit and Discard leave both empty, so the destructor's Discard does nothing
 * after a commit and removes the file of an abandoned save.
 */
#include "dataserver/formats/NativeFileSink.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Drives.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/base/TempFile.h"

namespace {

// Keeps the separator: "/data/a.kqv" gives "/data/", while a bare "a.kqv" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
}

}  // namespace

CNativeFileSink::~CNativeFileSink() { Discard(); }

bool CNativeFileSink::Create(const char* target) {
  Discard();
  m_target = target;
  char name[MAX_PATH];
  if (!GetTempFileNameA(FolderOf(m_target).c_str(), "kqv", 0, name)) return false;
  m_path = name;
  // GetTempFileNameA, called with 0, has already created the file to reserve its name;
  // CREATE_ALWAYS reopens that file, so a failure here has to delete it.
  m_file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_file == INVALID_HANDLE_VALUE) {
    m_file = nullptr;
    DeleteFileA(name);
    m_path.clear();
    return false;
  }
  return true;
}

bool CNativeFileSink::WriteAt(uint64_t offset, const void* data, size_t length) {
  if (!m_file) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN)) return false;
  const auto* p = static_cast<const BYTE*>(data);
  while (length > 0) {
    // WriteFile takes a 32-bit count, so long blocks go out in pieces of at most 1 GiB: 2.5 GiB
    // takes three.
    const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(m_file, p, chunk, &written, nullptr) || written != chunk) return false;
    p += chunk;
    length -= chunk;
  }
  return true;
}

bool CNativeFileSink::Commit() {
  if (!m_file) return false;
  const bool flushed = FlushFileBuffers(m_file) != FALSE;
  const bool closed = CloseHandle(m_file) != FALSE;
  m_file = nullptr;
  // The file takes the target's permission bits, or for a new one those of
  // the user's file-creation mask, not the temporary's private ones.
  std::string temporary, target;
  if (!flushed || !closed || !yrel::platform::ToPosixPath(m_path.c_str(), temporary) ||
      !yrel::platform::ToPosixPath(m_target.c_str(), target) ||
      !yrel::platform::CommitReplacement(temporary, target)) {
    DeleteFileA(m_path.c_str());
    m_path.clear();
    return false;
  }
  m_path.clear();
  return true;
}

void CNativeFileSink::Discard() {
  if (m_file) CloseHandle(m_file);
  m_file = nullptr;
  if (!m_path.empty()) DeleteFileA(m_path.c_str());
  m_path.clear();
}

// m_target outlives Commit and Discard, so this can still be asked after a failed save. A failed
// query counts as not full.
bool CNativeFileSink::VolumeFull() const {
  ULARGE_INTEGER free{}, total{}, totalFree{};
  return GetDiskFreeSpaceExA(FolderOf(m_target).c_str(), &free, &total, &totalFree) && totalFree.QuadPart == 0;
}
