#pragma once
// CNamedMapping: one file mapping that another component created, opened
// by its name with write access and mapped as a whole. The view covers
// exactly the requested size, so a mapping smaller than that is refused.
// Owned by its result buffer set; one thread at a time.
#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CNamedMapping {
 public:
  CNamedMapping() = default;
  ~CNamedMapping() { Close(); }
  CNamedMapping(const CNamedMapping&) = delete;
  CNamedMapping& operator=(const CNamedMapping&) = delete;

  // Opens the mapping (a view under the same name and size is kept); false,
  // closed, for an empty name, a size of 0 or a mapping that is missing,
  // too small or cannot be mapped.
  bool Open(const std::string& name, uint64_t size);
  void Close();
  void* View() const { return view_; }
  const std::string& Name() const { return name_; }
  uint64_t Size() const { return size_; }

 private:
  std::string name_;
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
  uint64_t size_ = 0;  // bytes
};

}  // namespace yrel::hardware
