#pragma once
// A file handle closed when the holder goes.
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

class CScopedFileHandle {
 public:
  explicit CScopedFileHandle(HANDLE handle) : m_handle(handle) {}
  ~CScopedFileHandle() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  CScopedFileHandle(const CScopedFileHandle&) = delete;
  CScopedFileHandle& operator=(const CScopedFileHandle&) = delete;
  HANDLE Get() const { return m_handle; }
  bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};
