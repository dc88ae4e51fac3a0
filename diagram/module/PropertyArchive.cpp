/*
 * Writes and reads tagged items and nested blocks through the virtual Read, Write and Seek of a
 * derived archive. Each serialise method branches on the loading flag, and both branches must keep
 * the same layout, because the reader checks what the writer put down. Blocks form a stack in
 * m_blocks: BeginBlock pushes a position and EndBlock pops it, so the calls must pair up. The mode
 * has to be set before the first item, since setting it rewinds.
 */
#include "diagram/module/PropertyArchive.h"

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/base/Cp1252.h"

namespace {
// Stands in a block's size field until EndBlock fills in the real size; finding it on loading
// means the block was never closed.
constexpr LONG kOpenBlock = -1;
constexpr LONG kBlockHeader = 8;
}  // namespace

void CPropertyArchive::Reset() {
  Seek(0);
  m_blocks.SetSize(0);
}

void CPropertyArchive::SetLoading() {
  m_loading = true;
  Reset();
}

void CPropertyArchive::SetStoring() {
  m_loading = false;
  Reset();
}

// Leaves the direction as it was. Called after items were written, it would rewind and let later
// ones overwrite them.
void CPropertyArchive::SetTagged() { Reset(); }

HRESULT CPropertyArchive::ReadHeader(LONG tag, LONG size) {
  LONG header[2] = {};
  if (HRESULT hr = Read(header, sizeof header); FAILED(hr)) return hr;
  // Both fields must match exactly; a number saved as a double is not converted when an integer is
  // asked for.
  if (header[0] != tag || header[1] != size) return RecordError(kPlotwerkErrInvalidFormat);
  return S_OK;
}

HRESULT CPropertyArchive::SerializeLong(LONG* value) {
  if (!m_loading) {
    if (HRESULT hr = WriteLong(kTagInteger); FAILED(hr)) return hr;
    if (HRESULT hr = WriteLong(4); FAILED(hr)) return hr;
    return WriteLong(*value);
  }
  if (HRESULT hr = ReadHeader(kTagInteger, 4); FAILED(hr)) return hr;
  // Read into a local first, so a failure leaves the caller's value unchanged.
  LONG read = 0;
  if (HRESULT hr = Read(&read, 4); FAILED(hr)) return hr;
  *value = read;
  return S_OK;
}

HRESULT CPropertyArchive::SerializeDouble(double* value) {
  if (!m_loading) {
    if (HRESULT hr = WriteLong(kTagDouble); FAILED(hr)) return hr;
    if (HRESULT hr = WriteLong(8); FAILED(hr)) return hr;
    return Write(value, 8);
  }
  if (HRESULT hr = ReadHeader(kTagDouble, 8); FAILED(hr)) return hr;
  double read = 0;
  if (HRESULT hr = Read(&read, 8); FAILED(hr)) return hr;
  *value = read;
  return S_OK;
}

HRESULT CPropertyArchive::SerializeString(CSafeString* text) {
  if (!m_loading) {
    const std::string bytes = yrel::platform::Utf8ToCp1252(static_cast<const char*>(*text));
    std::vector<char> payload(bytes.begin(), bytes.end());
    // The stored count includes the two zero bytes: "abc" gives a payload of 5.
    payload.resize(payload.size() + 2, 0);
    if (HRESULT hr = WriteLong(kTagString); FAILED(hr)) return hr;
    if (HRESULT hr = WriteLong(static_cast<LONG>(payload.size())); FAILED(hr)) return hr;
    return Write(payload.data(), static_cast<LONG>(payload.size()));
  }
  LONG header[2] = {};
  if (HRESULT hr = Read(header, sizeof header); FAILED(hr)) return hr;
  if (header[0] != kTagString || header[1] < 1) return RecordError(kPlotwerkErrInvalidFormat);
  const LONG count = header[1];
  // Checked before allocating, so a damaged count cannot ask for far more memory than the archive
  // has data.
  if (static_cast<long long>(GetSize()) < static_cast<long long>(GetPosition()) + count)
    return RecordError(kPlotwerkErrEndOfFile);
  std::vector<char> payload;
  try {
    // The added zero byte ends the text even when the payload has no terminator of its own.
    payload.assign(static_cast<size_t>(count) + 1, 0);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  if (HRESULT hr = Read(payload.data(), count); FAILED(hr)) return hr;
  const std::string utf8 = yrel::platform::Cp1252ToUtf8(payload.data());
  if (utf8.empty()) {
    text->Empty();
    return S_OK;
  }
  return text->Assign(utf8.c_str()) ? S_OK : RecordOutOfMemory();
}

HRESULT CPropertyArchive::BeginBlock(LONG* value) {
  if (!m_loading) {
    // The header's start is remembered, because the size is known only when the block closes.
    if (!m_blocks.Add(GetPosition())) return RecordOutOfMemory();
    if (HRESULT hr = WriteLong(*value); FAILED(hr)) return hr;
    return WriteLong(kOpenBlock);
  }
  LONG header[2] = {};
  if (HRESULT hr = Read(header, sizeof header); FAILED(hr)) return hr;
  const LONG size = header[1];
  if (size == kOpenBlock || size < kBlockHeader) return RecordError(kPlotwerkErrInvalidFormat);
  // The stated size includes the header that was just read. A block at 0 holding one integer takes
  // 8 + 12 = 20 bytes; after its header the position is 8, and 8 + 20 - 8 gives the end, 20.
  const long long end = static_cast<long long>(GetPosition()) + size - kBlockHeader;
  if (end > GetSize()) return RecordError(kPlotwerkErrEndOfFile);
  if (!m_blocks.Add(static_cast<LONG>(end))) return RecordOutOfMemory();
  *value = header[0];
  return S_OK;
}

HRESULT CPropertyArchive::EndBlock() {
  const int count = m_blocks.GetSize();
  if (count == 0) return RecordError(kPlotwerkErrInvalidFormat);
  const LONG mark = m_blocks.GetAt(count - 1);
  m_blocks.SetSize(count - 1);
  if (m_loading) {
    if (GetSize() < mark) return RecordError(kPlotwerkErrEndOfFile);
    // Moves to the block's end however many of its items were read, so the next item starts at the
    // right place.
    return Seek(mark);
  }
  const LONG end = GetPosition();
  // The size field lies 4 bytes into the header, behind the block value. The position must then
  // return to the end, or the next item would overwrite the block's first one.
  if (HRESULT hr = Seek(mark + 4); FAILED(hr)) return hr;
  if (HRESULT hr = WriteLong(end - mark); FAILED(hr)) return hr;
  return Seek(end);
}
