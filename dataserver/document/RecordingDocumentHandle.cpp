// Checked ids of recording documents: an entry of the process-wide handle
// table points back at the document while it lives.
#include <cstdint>
#include <memory>

#include "dataserver/document/RecordingDocument.h"
#include "platform/base/KernelObject.h"

namespace {

// Holds a plain pointer, so an entry does not keep its document alive. The type is what
// LookupHandleAs asks for when FromHandleId resolves an id.
class RecordingHandle : public yrel::platform::KernelObject {
 public:
  explicit RecordingHandle(CRecordingDocument* document) : document(document) {}
  CRecordingDocument* document;
};

}  // namespace

// Makes the table entry on the first call and answers the same id from then on. A result of 0
// means no id; nothing is stored then, so the next call tries again.
DWORD CRecordingDocument::GetHandleId() {
  if (m_handleId) return m_handleId;
  HANDLE handle = yrel::platform::InsertHandle(std::make_shared<RecordingHandle>(this));
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  // The id must fit a DWORD and convert back to the same handle. A value such as 0x100000000 would
  // be cut to 0, so its entry is taken out again.
  if (value == 0 || value > 0xFFFFFFFFu) {
    yrel::platform::RemoveHandle(handle);
    return 0;
  }
  m_handleId = static_cast<DWORD>(value);
  return m_handleId;
}

CRecordingDocument* CRecordingDocument::FromHandleId(DWORD id) {
  if (!id) return nullptr;
  auto entry = yrel::platform::LookupHandleAs<RecordingHandle>(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(id)));
  return entry ? entry->document : nullptr;
}

// Has to run before the document is destroyed, or FromHandleId would hand out a dangling pointer.
// A second call does nothing, and a later GetHandleId inserts a new entry.
void CRecordingDocument::ReleaseHandleId() {
  if (!m_handleId) return;
  yrel::platform::RemoveHandle(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(m_handleId)));
  m_handleId = 0;
}
