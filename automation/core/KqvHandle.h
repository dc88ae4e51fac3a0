#pragma once
// CKqvHandle<T>: the 32-bit id under which an automation object hands
// itself out to another object of its kind (a document's GetRecordingDoc, a
// recording's GetRecording, a track's GetTrack). The id is a checked entry
// of the process-wide handle table, tagged by T: FromId answers the object
// only for a live id of kind T, so a stale, foreign or made-up id is refused.
//
// Owner: the object it names, as a member; its end removes the entry.
// Threads: the host's main thread.
#include <cstdint>
#include <memory>

#include "platform/base/KernelObject.h"

template <class T>
class CKqvHandle {
 public:
  CKqvHandle() = default;
  CKqvHandle(const CKqvHandle&) = delete;
  CKqvHandle& operator=(const CKqvHandle&) = delete;
  ~CKqvHandle() {
    if (id_) yrel::platform::RemoveHandle(AsHandle(id_));
  }

  // The id of self, made on first use; 0 when the table cannot give one
  // that fits 32 bits.
  DWORD Id(T* self) {
    if (id_) return id_;
    HANDLE handle = yrel::platform::InsertHandle(std::make_shared<Entry>(self));
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || value > 0xFFFFFFFFu) {
      yrel::platform::RemoveHandle(handle);
      return 0;
    }
    id_ = static_cast<DWORD>(value);
    return id_;
  }
  // The live object of kind T behind id, or null.
  static T* FromId(LONG id) {
    if (!id) return nullptr;
    auto entry = yrel::platform::LookupHandleAs<Entry>(AsHandle(static_cast<DWORD>(id)));
    return entry ? entry->object : nullptr;
  }

 private:
  struct Entry : yrel::platform::KernelObject {
    explicit Entry(T* object) : object(object) {}
    T* object;
  };
  static HANDLE AsHandle(DWORD id) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(id)); }

  DWORD id_ = 0;
};
