#pragma once
// Base of the objects an image data store shares with views and calculations:
// created with one use (the creator's), each holder adds one and drops it; the
// last drop deletes the object. Uses change with interlocked operations, from
// any thread.
#include "platform/base/Interlocked.h"

class CCountedObject {
 public:
  CCountedObject() = default;
  CCountedObject(const CCountedObject&) = delete;
  CCountedObject& operator=(const CCountedObject&) = delete;

  LONG AddUse() { return InterlockedIncrement(&m_uses); }
  // Deletes the object at zero; returns the remaining uses.
  LONG DropUse() {
    const LONG left = InterlockedDecrement(&m_uses);
    if (left == 0) delete this;
    return left;
  }
  LONG UseCount() const { return m_uses; }

 protected:
  virtual ~CCountedObject() = default;

 private:
  volatile LONG m_uses = 1;
};
