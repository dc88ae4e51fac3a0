#pragma once
// A swap file on the standard library's file streams: a view is a heap copy of
// its range, read when mapped and written back when its last use is released.
// The file is removed as soon as it is open, so nothing is left behind.
// Views of the same range are shared while in use, so two users of one line
// see the same bytes.
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/document/ImageSwapFile.h"

class CStreamSwapFile final : public CImageSwapFile {
 public:
  ~CStreamSwapFile() override;
  BOOL Create(ULONGLONG size, const char* preferredFolder) override;
  UINT MapRange(ULONGLONG offset, size_t count, BOOL write, BYTE** out) override;
  void ReleaseRange(UINT view) override;
  ULONGLONG Size() const override { return m_size; }
  // Bytes held by mapped views now (for memory-budget checks).
  size_t MappedBytes() const;

 private:
  struct View {
    std::vector<BYTE> bytes;
    ULONGLONG offset = 0;
    bool writable = false;
    int uses = 0;  // 0 = empty slot
  };
  bool WriteBack(const View& view);

  mutable std::mutex m_lock;
  std::fstream m_file;
  ULONGLONG m_size = 0;
  std::vector<View> m_views;
};
