/*
 * Attaches to a mapping that already exists and holds at most one: Open drops the old one before
 * it tries the next, and each way out leaves the object either fully open or fully closed.
 */
#include "hardware/fcs/NamedMapping.h"

#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"

namespace yrel::hardware {

bool CNamedMapping::Open(const std::string& name, uint64_t size) {
  if (name.empty() || size == 0) {
    Close();
    return false;
  }
  if (view_ && name == name_ && size == size_) return true;
  Close();
  mapping_ = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name.c_str());
  if (!mapping_) return false;
  view_ = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, SIZE_T(size));
  if (!view_) {
    // The mapping handle is already open here and must be released too.
    Close();
    return false;
  }
  name_ = name;
  size_ = size;
  return true;
}

void CNamedMapping::Close() {
  if (view_) UnmapViewOfFile(view_);
  if (mapping_) CloseHandle(mapping_);
  view_ = nullptr;
  mapping_ = nullptr;
  name_.clear();
  size_ = 0;
}

}  // namespace yrel::hardware
