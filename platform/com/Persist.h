#pragma once
// Persistence of objects into a caller's stream or storage: IPersist (the
// class identity), IPersistStream (a stream, with a dirty flag),
// IPersistStreamInit (the same with a fresh start) and IPersistStorage (a structured storage). Any thread the
// object allows.
#include "platform/com/Storage.h"

struct IPersist : IUnknown {
  STDMETHOD(GetClassID)(CLSID* clsid) PURE;

 protected:
  ~IPersist() = default;
};
YREL_DECLARE_IID(IPersist, 0x0000010C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IPersistStream : IPersist {
  // S_OK when there are unsaved changes, S_FALSE otherwise.
  STDMETHOD(IsDirty)() PURE;
  STDMETHOD(Load)(IStream* stream) PURE;
  STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
  STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;

 protected:
  ~IPersistStream() = default;
};
YREL_DECLARE_IID(IPersistStream, 0x00000109, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IPersistStreamInit : IPersist {
  // S_OK when there are unsaved changes, S_FALSE otherwise.
  STDMETHOD(IsDirty)() PURE;
  STDMETHOD(Load)(IStream* stream) PURE;
  STDMETHOD(Save)(IStream* stream, BOOL clearDirty) PURE;
  STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) PURE;
  STDMETHOD(InitNew)() PURE;

 protected:
  ~IPersistStreamInit() = default;
};
YREL_DECLARE_IID(IPersistStreamInit, 0x7FD52380, 0x4E07, 0x101B, 0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13);

struct IPersistStorage : IPersist {
  STDMETHOD(IsDirty)() PURE;
  STDMETHOD(InitNew)(IStorage* storage) PURE;
  STDMETHOD(Load)(IStorage* storage) PURE;
  STDMETHOD(Save)(IStorage* storage, BOOL sameAsLoad) PURE;
  STDMETHOD(SaveCompleted)(IStorage* storage) PURE;
  STDMETHOD(HandsOffStorage)() PURE;

 protected:
  ~IPersistStorage() = default;
};
YREL_DECLARE_IID(IPersistStorage, 0x0000010A, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
