#pragma once
// The new file a native save writes: created beside the target, written by
// position, then either committed (flushed and renamed over the target) or
// discarded (closed and deleted). Owned by one save.
#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

class CNativeFileSink {
 public:
  CNativeFileSink() = default;
  ~CNativeFileSink();
  CNativeFileSink(const CNativeFileSink&) = delete;
  CNativeFileSink& operator=(const CNativeFileSink&) = delete;

  // Creates the new file in the target's folder.
  bool Create(const char* target);
  bool WriteAt(uint64_t offset, const void* data, size_t length);
  // Flushes, closes and renames the new file over the target.
  bool Commit();
  // Closes and deletes the new file; nothing when there is none.
  void Discard();
  // Whether the target's volume has no free space left.
  bool VolumeFull() const;

 private:
  HANDLE m_file = nullptr;
  std::string m_target;
  std::string m_path;
};
