#pragma once
// CSharedBitmap: a bitmap shared between copies of a record (the export
// settings' picture). Copies share one holder and count it; the last copy
// let go deletes the bitmap. Every empty one shares a single static holder
// that is never counted, so empty records cost no allocation.
//
// Threads: copies may be made and let go on any thread (the count is
// interlocked); one copy is used by one thread at a time.
#include <atomic>

#include "platform/win/gdi/GdiTypes.h"

class CSharedBitmap {
 public:
  CSharedBitmap() noexcept;
  // Takes the bitmap over (null makes an empty one); when no holder can be
  // made the bitmap is deleted and the copy stays empty.
  explicit CSharedBitmap(HBITMAP bitmap);
  CSharedBitmap(const CSharedBitmap& other) noexcept;
  CSharedBitmap& operator=(const CSharedBitmap& other) noexcept;
  ~CSharedBitmap();

  // Lets go of the bitmap; the holder's last copy deletes it.
  void Release() noexcept;
  HBITMAP Get() const noexcept { return m_holder->bitmap; }
  bool IsEmpty() const noexcept { return m_holder->bitmap == nullptr; }
  // How many copies share the bitmap; 0 for an empty one.
  long UseCount() const noexcept;

 private:
  struct Holder {
    std::atomic<long> count;
    HBITMAP bitmap;
  };
  static Holder s_empty;
  void AddUse() const noexcept;

  Holder* m_holder;
};
