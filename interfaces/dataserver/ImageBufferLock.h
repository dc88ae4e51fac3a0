#pragma once
// The image data bridge's custom interface: locks one line, or the line table
// of one plane, into a numbered slot for direct access, and gives the slot
// back. A locked slot holds the image's lock for the locking thread until that
// thread releases it; other threads wait for whole lines or planes.
#include "platform/com/Unknown.h"

struct IImageBufferLock : IUnknown {
  // bWrite is 0 or -1; on failure *slot is -1 and *line null.
  STDMETHOD(LockLine)(LONG channel, LONG timePoint, LONG plane, LONG line, SHORT bWrite, LONG* slot, void** address) PURE;
  STDMETHOD(LockPlaneLines)(LONG channel, LONG timePoint, LONG plane, SHORT bWrite, LONG* slot, void*** lineTable) PURE;
  // Only the thread that locked a slot can release it.
  STDMETHOD(ReleaseBuffer)(LONG slot) PURE;

 protected:
  ~IImageBufferLock() = default;
};
YREL_DECLARE_IID(IImageBufferLock, 0xEAF97E54, 0x2C98, 0x4DF5, 0xA2, 0x86, 0x2F, 0xC6, 0x26, 0x81, 0xAE, 0xB1);
