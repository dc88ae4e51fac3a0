/*
 * Implements IStream over a shared byte vector with a position of its own. Reads and writes act on
 * the vector directly under the shared lock, so clones and the file's tree see a change at once.
 * The position may lie past the end: reading there yields nothing, and writing there grows the
 * vector.
 */
#include "platform/com/StreamObject.h"

#include <cstring>
#include <limits>

#include "platform/com/TaskMemory.h"

namespace yrel::com {

// Allocates one extra character for the terminator, so "ab" takes 3 * 2 = 6 bytes. Returns null
// when the allocation fails; otherwise the caller owns the block.
LPOLESTR TaskString(const std::u16string& text) {
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (out) std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
  return out;
}

StreamObject::StreamObject(std::shared_ptr<StreamBytes> data, std::shared_ptr<std::recursive_mutex> lock,
                           std::shared_ptr<void> owner, bool writable, std::u16string name, DWORD mode)
    : data_(std::move(data)),
      lock_(std::move(lock)),
      owner_(std::move(owner)),
      writable_(writable),
      name_(std::move(name)),
      mode_(mode) {}

STDMETHODIMP StreamObject::Read(void* buffer, ULONG count, ULONG* read) {
  if (!buffer && count) return STG_E_INVALIDPOINTER;
  std::lock_guard<std::recursive_mutex> guard(*lock_);
  const std::vector<BYTE>& bytes = data_->bytes;
  ULONG n = 0;
  // A short read is not an error: with 10 bytes, position 8 and count 5, n is 2, the position
  // becomes 10 and the result is S_FALSE. At or past the end n stays 0.
  if (position_ < bytes.size()) {
    ULONGLONG left = bytes.size() - position_;
    n = static_cast<ULONG>(left < count ? left : count);
    std::memcpy(buffer, bytes.data() + position_, n);
    position_ += n;
  }
  if (read) *read = n;
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP StreamObject::Write(const void* buffer, ULONG count, ULONG* written) {
  if (written) *written = 0;
  if (!buffer && count) return STG_E_INVALIDPOINTER;
  if (!writable_) return STG_E_ACCESSDENIED;
  std::lock_guard<std::recursive_mutex> guard(*lock_);
  std::vector<BYTE>& bytes = data_->bytes;
  ULONGLONG end = position_ + count;
  // Keeps the size within 32 bits, so it still fits the ULONG counts used by Write and CopyTo.
  if (end > std::numeric_limits<ULONG>::max()) return STG_E_MEDIUMFULL;
  try {
    // Growing fills any gap with zeros: with 4 bytes, position 10 and count 2, the size becomes 12
    // and bytes 4 to 9 are 0. If memory runs out, the bytes and the position stay as they were.
    if (end > bytes.size()) bytes.resize(static_cast<size_t>(end));
  } catch (const std::bad_alloc&) {
    return STG_E_MEDIUMFULL;
  }
  if (count) std::memcpy(bytes.data() + position_, buffer, count);
  position_ = end;
  if (written) *written = count;
  return S_OK;
}

STDMETHODIMP StreamObject::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  std::lock_guard<std::recursive_mutex> guard(*lock_);
  LONGLONG base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position_); break;
    case STREAM_SEEK_END: base = static_cast<LONGLONG>(data_->bytes.size()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  LONGLONG target = base + move.QuadPart;
  // Only a target before the start is refused, and the position then stays put. Going past the end
  // is allowed and does not change the size.
  if (target < 0) return STG_E_INVALIDFUNCTION;
  position_ = static_cast<ULONGLONG>(target);
  if (position) position->QuadPart = position_;
  return S_OK;
}

STDMETHODIMP StreamObject::SetSize(ULARGE_INTEGER size) {
  if (!writable_) return STG_E_ACCESSDENIED;
  if (size.QuadPart > std::numeric_limits<ULONG>::max()) return STG_E_MEDIUMFULL;
  std::lock_guard<std::recursive_mutex> guard(*lock_);
  try {
    // Added bytes are zero. The position is not moved, so after shrinking it may lie past the end.
    data_->bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return STG_E_MEDIUMFULL;
  }
  return S_OK;
}

STDMETHODIMP StreamObject::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                  ULARGE_INTEGER* written) {
  if (!target) return STG_E_INVALIDPOINTER;
  std::vector<BYTE> chunk;
  {
    // The bytes are copied out and the lock released before the target is called. Two streams
    // copying to each other from two threads thus never wait for each other's lock, and a target
    // sharing these bytes may resize them freely.
    std::lock_guard<std::recursive_mutex> guard(*lock_);
    const std::vector<BYTE>& bytes = data_->bytes;
    // Clamping a position past the end keeps the subtraction below from wrapping around; left is
    // then 0.
    size_t start = position_ < bytes.size() ? static_cast<size_t>(position_) : bytes.size();
    size_t left = bytes.size() - start;
    size_t n = count.QuadPart < left ? static_cast<size_t>(count.QuadPart) : left;
    chunk.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                 bytes.begin() + static_cast<std::ptrdiff_t>(start + n));
    // The source moves by what was read, whatever the target's Write returns later.
    position_ += n;
  }
  if (read) read->QuadPart = chunk.size();
  ULONG done = 0;
  HRESULT hr = target->Write(chunk.data(), static_cast<ULONG>(chunk.size()), &done);
  if (written) written->QuadPart = done;
  return hr;
}

// Writes are already in the shared bytes, so nothing is pending here; saving the file is up to the
// root storage.
STDMETHODIMP StreamObject::Commit(DWORD) { return S_OK; }

STDMETHODIMP StreamObject::Revert() { return S_OK; }

STDMETHODIMP StreamObject::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

STDMETHODIMP StreamObject::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

STDMETHODIMP StreamObject::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  std::lock_guard<std::recursive_mutex> guard(*lock_);
  // The class, times and state bits stay zero, as the stream object does not hold them.
  std::memset(stat, 0, sizeof *stat);
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = data_->bytes.size();
  stat->grfMode = mode_;
  if (!(flags & STATFLAG_NONAME)) stat->pwcsName = TaskString(name_);
  return S_OK;
}

STDMETHODIMP StreamObject::Clone(IStream** copy) {
  if (!copy) return STG_E_INVALIDPOINTER;
  std::lock_guard<std::recursive_mutex> guard(*lock_);
  auto* clone = new StreamObject(data_, lock_, owner_, writable_, name_, mode_);
  // A new object starts at 0, so the position is carried over by hand; from here on the two move
  // independently.
  clone->position_ = position_;
  *copy = clone;
  return S_OK;
}

}  // namespace yrel::com
