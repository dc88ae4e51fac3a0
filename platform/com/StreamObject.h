#pragma once
// An IStream over bytes in memory: a memory stream of its own, or one stream
// of a compound file, whose bytes and lock it shares with the file's tree
// (the owner keeps that tree alive while the stream is open). Clones share
// the bytes and have their own position. Guarded by the shared lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/Storage.h"
#include "platform/com/UnknownImpl.h"

namespace yrel::com {

struct StreamBytes {
  std::vector<BYTE> bytes;
};

class StreamObject final : public UnknownImpl<IStream, ISequentialStream> {
 public:
  StreamObject(std::shared_ptr<StreamBytes> data, std::shared_ptr<std::recursive_mutex> lock,
               std::shared_ptr<void> owner, bool writable, std::u16string name, DWORD mode);

  STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override;
  STDMETHODIMP Write(const void* buffer, ULONG count, ULONG* written) override;
  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
  STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
  STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
  STDMETHODIMP Commit(DWORD flags) override;
  STDMETHODIMP Revert() override;
  STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
  STDMETHODIMP Stat(STATSTG* stat, DWORD flags) override;
  STDMETHODIMP Clone(IStream** copy) override;

 private:
  ~StreamObject() = default;
  std::shared_ptr<StreamBytes> data_;
  std::shared_ptr<std::recursive_mutex> lock_;
  std::shared_ptr<void> owner_;
  bool writable_;
  std::u16string name_;
  DWORD mode_;
  ULONGLONG position_ = 0;
};

// A new CoTaskMemAlloc copy of a name for STATSTG.
LPOLESTR TaskString(const std::u16string& text);

}  // namespace yrel::com
