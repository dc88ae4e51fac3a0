#pragma once
// Swap storage of one image memory block (storage mode 2): a file of the
// block's size whose byte ranges are mapped on demand and released again.
// Owned by the memory manager's block table entry; MapRange and ReleaseRange
// may be called from any thread (the store's image lock serialises sample
// access, the implementation guards its own view table).
#include <functional>
#include <memory>

#include "platform/base/WinTypes.h"

class CImageSwapFile {
 public:
  virtual ~CImageSwapFile() = default;
  // Makes the file of `size` bytes, in the preferred folder when given.
  virtual BOOL Create(ULONGLONG size, const char* preferredFolder) = 0;
  // Maps [offset, offset + count); returns the view number (0 on failure) and
  // the address of the byte at offset. Each call counts one use of the view.
  virtual UINT MapRange(ULONGLONG offset, size_t count, BOOL write, BYTE** out) = 0;
  // One use less; at zero a writable view is written back to the file.
  virtual void ReleaseRange(UINT view) = 0;
  virtual ULONGLONG Size() const = 0;
};

using ImageSwapFileFactory = std::function<std::unique_ptr<CImageSwapFile>()>;
// The factory of swap files for new blocks; returns the previous one.
ImageSwapFileFactory SetImageSwapFileFactory(ImageSwapFileFactory factory);
std::unique_ptr<CImageSwapFile> CreateImageSwapFile();
